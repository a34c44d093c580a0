/*
 * Edits one supplier: a new one ('I'), an alteration ('A') or a view ('V'). A person-type pair of
 * radio buttons sits above a data panel of line edits, and `m_textos` holds those edits keyed by
 * their table column. Choosing a type sets the captions and the document mask and enables the
 * panel. Leaving the document or the registration box checks it when the parameters ask for that,
 * and the results are kept in `Doc` and `Doc2`. `Confirmar` uses those flags again, runs its
 * checks in a fixed order, builds the record from `m_textos`, refuses a key that already exists,
 * and then includes or alters the supplier.
 */
#include "UnitCadFornecedores.h"

#include "CamposMascarados.h"
#include "Dialogs.h"
#include "Fornecedores.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "ValidaDocumentos.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Puts punctuation into a bare digit string by its length: 11 digits such as "12345678901" become
// "123.456.789-01", and 14 digits such as "12345678000190" become "12.345.678/0001-90". Any other
// length gives an empty string.
QString formatarDocumento(const QString& d)
{
    if (d.size() == 11)
        return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return {};
}

// Shown both when the existence check finds the key and when including or altering throws
// `ChaveDuplicada`.
const QString Duplicada = QStringLiteral("Este CPF/CNPJ Já Está Cadastrado ou Já Foi Excluído do Sistema!");

} // namespace

// `montar` has to run before `carregar`, because loading writes into the radio buttons, labels and
// boxes that `montar` creates.
TFrmCadFornecedores::TFrmCadFornecedores(const QString& op, const QString& chave, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadFornecedores"), op, parent)
    , m_chaveOriginal(chave)
{
    definirTitulos(QStringLiteral("Novo Fornecedor"), QStringLiteral("Alterar Fornecedor"), QStringLiteral("Ver Fornecedor"));
    definirMenu(QStringLiteral("|| Confirmar Fornecedor - (F10) ||"), QStringLiteral("|| Cancelar - (F12) ||"));
    resize(820, 520);
    montar();
    finalizar();
    carregar();
}

TFrmCadFornecedores::~TFrmCadFornecedores()
{
    soltarCampos();
}

void TFrmCadFornecedores::montar()
{
    auto* raiz = new QVBoxLayout(painelCampos());
    pnlTipo = new QFrame(painelCampos());
    pnlTipo->setObjectName(QStringLiteral("pnlTipo"));
    auto* tl = new QHBoxLayout(pnlTipo);
    rbPF = new QRadioButton(QStringLiteral("Pessoa Física"), pnlTipo);
    rbPF->setObjectName(QStringLiteral("rbPF"));
    rbPJ = new QRadioButton(QStringLiteral("Pessoa Jurídica"), pnlTipo);
    rbPJ->setObjectName(QStringLiteral("rbPJ"));
    connect(rbPF, &QRadioButton::clicked, this, [this] { escolherTipo(u'F'); });
    connect(rbPJ, &QRadioButton::clicked, this, [this] { escolherTipo(u'J'); });
    // The filter lets the F and J keys pick the type while either radio button has focus; see
    // `eventFilter`.
    rbPF->installEventFilter(this);
    rbPJ->installEventFilter(this);
    semConferenciaRumoA({rbPF, rbPJ});
    tl->addWidget(rbPF);
    tl->addWidget(rbPJ);
    tl->addStretch();
    raiz->addWidget(pnlTipo);

    pnlDados = new QFrame(painelCampos());
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    // The panel stays disabled until a type is chosen. `escolherTipo` enables it, and both
    // `eventFilter` and `Confirmar` ignore the form while it is disabled.
    pnlDados->setEnabled(false);
    auto* g = new QGridLayout(pnlDados);
    int n = 0;
    // Lays the fields out two to a grid row: the n-th field goes to row n/2, its label to column
    // (n%2)*2 and its box one column right, so n=3 lands in row 1, columns 2 and 3. The label
    // takes the box's name with the first three letters replaced by "lbl" ("edtNome" becomes
    // "lblNome"). Only unmasked boxes get the column's length and upper case. Every box is
    // registered under its column and filtered, so leaving it reaches `eventFilter`.
    auto campo = [&](const char* nome, const QString& rotulo, const char* coluna, const QString& mascara = {}) {
        QLineEdit* e = CamposMascarados::novaCaixa(pnlDados, mascara);
        e->setObjectName(QString::fromLatin1(nome));
        if (mascara.isEmpty()) {
            e->setMaxLength(Fornecedores::tamanho(QString::fromLatin1(coluna)));
            maiusculas(e);
        }
        auto* l = new QLabel(rotulo, pnlDados);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nome).mid(3));
        g->addWidget(l, n / 2, (n % 2) * 2);
        g->addWidget(e, n / 2, (n % 2) * 2 + 1);
        ++n;
        m_textos.insert(QString::fromLatin1(coluna), e);
        e->installEventFilter(this);
        return e;
    };
    // Starts under the CPF mask; `escolherTipo` swaps the mask to match the chosen type.
    edtCpf_Cnpj = campo("edtCpf_Cnpj", QStringLiteral("CNPJ/CPF:"), "ID_FORNECEDOR", CamposMascarados::Cpf);
    // Found by the "lbl" name that `campo` gave the label, because `escolherTipo` rewrites this
    // caption.
    lblCpf_Cnpj = pnlDados->findChild<QLabel*>(QStringLiteral("lblCpf_Cnpj"));
    campo("edtNome", QStringLiteral("Fornecedor:"), "NOME");
    lblNome = pnlDados->findChild<QLabel*>(QStringLiteral("lblNome"));
    campo("edtRG_InscEst", QStringLiteral("RG:"), "RG_INSC_EST");
    lblRG_InscEst = pnlDados->findChild<QLabel*>(QStringLiteral("lblRG_InscEst"));
    campo("edtNomeFantasia", QStringLiteral("Nome Fantasia:"), "NOME_FANTASIA");
    campo("edtContato", QStringLiteral("Contato:"), "CONTATO");
    campo("edtFone1", QStringLiteral("Telefone (1):"), "FONE_1", CamposMascarados::Fone);
    campo("edtFax", QStringLiteral("Fax:"), "FAX", CamposMascarados::Fone);
    campo("edtRamal", QStringLiteral("Ramal:"), "RAMAL");
    campo("edtEndereco", QStringLiteral("Endereço:"), "ENDERECO");
    campo("edtBairro", QStringLiteral("Bairro:"), "COMPLEMENTO");
    campo("edtCidade", QStringLiteral("Cidade:"), "CIDADE");
    campo("edtUF", QStringLiteral("Estado:"), "ESTADO");
    campo("edtCEP", QStringLiteral("CEP:"), "CEP", CamposMascarados::Cep);
    campo("edtObs", QStringLiteral("Observações:"), "OBSERVACAO");
    campo("edtBanco", QStringLiteral("Banco:"), "BANCO");
    campo("edtAgencia", QStringLiteral("Agência:"), "AGENCIA");
    campo("edtConta", QStringLiteral("Conta:"), "CONTA");
    chkPagarRoy = new QCheckBox(QStringLiteral("Pagar Royalties"), pnlDados);
    chkPagarRoy->setObjectName(QStringLiteral("chkPagarRoy"));
    // There are 17 fields, which fill rows 0 to 8, so the check box goes to row 9 under the box
    // column.
    g->addWidget(chkPagarRoy, n / 2 + 1, 1);
    raiz->addWidget(pnlDados, 1);
}

QChar TFrmCadFornecedores::tipo() const
{
    // Reports 'F' whenever 'J' is not checked, including after `limparParaOutro` has left neither
    // button checked.
    return rbPJ->isChecked() ? u'J' : u'F';
}

// Sets both buttons explicitly because this is also reached from the F/J keys and from loading,
// not only from a click. Clearing the document box drops anything typed under the other mask.
void TFrmCadFornecedores::escolherTipo(QChar t)
{
    const bool pj = t == u'J';
    rbPJ->setChecked(pj);
    rbPF->setChecked(!pj);
    lblNome->setText(pj ? QStringLiteral("Razão Social:") : QStringLiteral("Nome:"));
    lblCpf_Cnpj->setText(pj ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
    lblRG_InscEst->setText(pj ? QStringLiteral("Inscrição Estadual:") : QStringLiteral("RG:"));
    edtCpf_Cnpj->setInputMask(pj ? CamposMascarados::Cnpj : CamposMascarados::Cpf);
    edtCpf_Cnpj->clear();
    pnlDados->setEnabled(true);
    edtCpf_Cnpj->setFocus();
}

// Keeps only the digits, so a masked "123.456.789-01" gives "12345678901".
QString TFrmCadFornecedores::digitosDocumento() const
{
    QString d;
    for (const QChar c : edtCpf_Cnpj->text())
        if (c.isDigit())
            d += c;
    return d;
}

QString TFrmCadFornecedores::documentoDigitado() const
{
    const QString d = digitosDocumento();
    // Returns the formatted number only when the digit count matches the type (14 for 'J', 11 for
    // 'F'); a CPF with 10 digits typed gives an empty string.
    return d.size() == (tipo() == u'J' ? 14 : 11) ? formatarDocumento(d) : QString();
}

bool TFrmCadFornecedores::documentoValido() const
{
    const QString d = digitosDocumento();
    return tipo() == u'J' ? qev::Valida_CNPJ(d) : qev::Valida_CPF(d);
}

bool TFrmCadFornecedores::inscricaoValida() const
{
    return qev::ChkInscEstadual(texto("RG_INSC_EST")->text(), texto("ESTADO")->text());
}

void TFrmCadFornecedores::sairDocumento()
{
    // `Doc` is set before the blank test, so a blank box leaves it false without raising a
    // message.
    if (!tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ")))
        return;
    Doc = documentoValido();
    // A document not yet typed is no wrong one: the form may be filled in another order, and
    // the confirmation refuses it if it is still blank then.
    if (!CamposMascarados::temDigito(edtCpf_Cnpj->text()))
        return;
    if (!Doc)
        showMessage(tipo() == u'J' ? QStringLiteral("CNPJ Inválido!") : QStringLiteral("CPF Inválido!"));
}

void TFrmCadFornecedores::sairInscricao()
{
    // A registration not yet typed is judged on confirmation, not on leaving its box.
    if (!tParametros().flag(QStringLiteral("VERIF_IE")) || texto("ESTADO")->text().trimmed().isEmpty() || tipo() != u'J'
        || texto("RG_INSC_EST")->text().trimmed().isEmpty())
        return;
    // The result is kept for `Confirmar`, which takes it over unless the type, registration or
    // state changed after loading.
    Doc2 = inscricaoValida();
    if (!Doc2)
        showMessage(QStringLiteral("Inscrição Estadual Inválida!"));
}

// Leaving a box is acted on only while the data panel is enabled. On a radio button, F or J picks
// the type and the event is consumed (true), so the key goes no further. Every other event goes on
// to `EditForm`.
bool TFrmCadFornecedores::eventFilter(QObject* o, QEvent* e)
{
    if (saindoDaCaixa(e) && pnlDados->isEnabled()) {
        if (o == edtCpf_Cnpj)
            sairDocumento();
        else if (o == texto("RG_INSC_EST") || o == texto("ESTADO"))
            sairInscricao();
    } else if (e->type() == QEvent::KeyPress && (o == rbPF || o == rbPJ)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_F || k == Qt::Key_J) {
            escolherTipo(k == Qt::Key_J ? u'J' : u'F');
            return true;
        }
    }
    return EditForm::eventFilter(o, e);
}

void TFrmCadFornecedores::carregar()
{
    // For a new supplier the type comes from PADRAO_CNPJ: "N" gives 'F', and any other value gives
    // 'J'.
    if (OP() == QLatin1String("I")) {
        escolherTipo(tParametros().text(QStringLiteral("PADRAO_CNPJ")) == QLatin1String("N") ? u'F' : u'J');
        return;
    }
    if (OP() != QLatin1String("A") && OP() != QLatin1String("V"))
        return;
    Fornecedores::Dados d;
    try {
        // The record as read is kept in `m_lido` and passed to `Fornecedores::alterar` with the
        // new data.
        d = Fornecedores::ler(m_chaveOriginal);
        m_lido = d;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // A stored supplier counts as valid until its number, type, registration or state is changed;
    // `Confirmar` re-judges only what changed.
    Doc = Doc2 = true;
    // The type is chosen before the boxes are filled, because choosing it clears the document box.
    escolherTipo(d.value(QStringLiteral("TIPO_PESSOA")) == QLatin1String("J") ? u'J' : u'F');
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        mostrarGuardado(it.value(), d.value(it.key()));
    chkPagarRoy->setChecked(d.value(QStringLiteral("PAGAR_ROY")) == QLatin1String("S"));
    // Recorded after the boxes are filled and trimmed, so `Confirmar` compares like with like.
    m_rgLido = texto("RG_INSC_EST")->text().trimmed();
    m_ufLido = texto("ESTADO")->text().trimmed();
    m_tipoLido = tipo();
    texto("NOME")->setFocus();
    // While viewing, the type cannot be switched, since switching would clear the shown document.
    if (OP() == QLatin1String("V"))
        pnlTipo->setEnabled(false);
}

void TFrmCadFornecedores::limparParaOutro()
{
    for (QLineEdit* e : std::as_const(m_textos))
        e->clear();
    lblNome->setText(QStringLiteral("Fornecedor:"));
    lblCpf_Cnpj->setText(QStringLiteral("CNPJ/CPF:"));
    Doc = Doc2 = false;
    pnlDados->setEnabled(false);
    // Auto-exclusion is turned off for the moment because Qt will not uncheck the checked button
    // of an exclusive group; the pair then starts with neither button chosen.
    for (QRadioButton* r : {rbPF, rbPJ}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    rbPF->setFocus();
}

void TFrmCadFornecedores::Confirmar()
{
    // Does nothing when viewing or when no type has been chosen yet (the panel is still disabled).
    if ((OP() != QLatin1String("I") && OP() != QLatin1String("A")) || !pnlDados->isEnabled())
        return;
    const bool verifDoc = tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ"));
    const bool verifIE = tParametros().flag(QStringLiteral("VERIF_IE"));
    const bool pj = tipo() == u'J';
    // A partly typed number counts as none.
    const QString chave = documentoDigitado();
    // When an alteration leaves the number as it was read, the key equals `m_chaveOriginal`. Such
    // a key is neither re-validated nor looked up as a duplicate.
    const bool chaveMudou = OP() == QLatin1String("I") || chave != m_chaveOriginal;
    const QString rg = texto("RG_INSC_EST")->text().trimmed();
    // The checks look at the boxes as they are now, not only as they were when last left.
    // A number or a registration the alteration left as it was read keeps the judgement it
    // had, so a supplier stored before the checks were asked for can still be changed.
    if (chaveMudou)
        Doc = documentoValido();
    if (!pj)
        Doc2 = true;
    else if (OP() == QLatin1String("I") || tipo() != m_tipoLido || rg != m_rgLido
             || texto("ESTADO")->text().trimmed() != m_ufLido)
        Doc2 = inscricaoValida();
    if (texto("NOME")->text().trimmed().isEmpty()) {
        falha(texto("NOME"), QStringLiteral("Fornecedor Inválido!"));
        return;
    }
    // An empty key (a number typed only in part) is refused even when VERIF_CPF_CNPJ is off.
    if (chave.isEmpty() || (verifDoc && !Doc)) {
        falha(edtCpf_Cnpj, pj ? QStringLiteral("CNPJ Inválido!") : QStringLiteral("CPF Inválido!"));
        return;
    }
    if (!pj && rg.isEmpty()) {
        falha(texto("RG_INSC_EST"), QStringLiteral("Número do R.G. Inválido!"));
        return;
    }
    // A legal person reaches this check with an empty registration too, since the RG check above
    // covers only a natural person. Validity itself counts only when VERIF_IE is on.
    if (rg.isEmpty() || (verifIE && pj && !Doc2)) {
        falha(texto("RG_INSC_EST"), QStringLiteral("Inscrição Estadual Inválida!"));
        return;
    }
    if (verifIE && texto("ESTADO")->text().trimmed().isEmpty()) {
        falha(texto("ESTADO"), QStringLiteral("Estado Inválido!"));
        return;
    }
    Fornecedores::Dados d;
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        d.insert(it.key(), it.value()->inputMask().isEmpty() ? it.value()->text().trimmed() : CamposMascarados::valor(it.value()));
    // Overwrites the entry the loop took from the document box with the formatted key.
    d.insert(QStringLiteral("ID_FORNECEDOR"), chave);
    d.insert(QStringLiteral("TIPO_PESSOA"), QString(tipo()));
    d.insert(QStringLiteral("PAGAR_ROY"), chkPagarRoy->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    try {
        // The early lookup and the `ChaveDuplicada` catch both end in the same message on the
        // document box.
        if (chaveMudou && Fornecedores::existe(chave)) {
            falha(edtCpf_Cnpj, Duplicada);
            return;
        }
        if (OP() == QLatin1String("I"))
            Fornecedores::incluir(d);
        else
            Fornecedores::alterar(m_chaveOriginal, d, m_lido);
    } catch (const Fornecedores::ChaveDuplicada&) {
        falha(edtCpf_Cnpj, Duplicada);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Set before the form closes or clears, so the caller can select the saved supplier.
    chaveGravada = chave;
    if (OP() == QLatin1String("A")) {
        showMessage(QStringLiteral("Fornecedor Alterado com Sucesso!"));
        concluir();
        return;
    }
    // Answering yes keeps the form open in 'I' mode with every box cleared and no type chosen.
    if (askYesNo(QStringLiteral("Fornecedor Cadastrado com Sucesso! Deseja Cadastrar Outro Fornecedor?")))
        limparParaOutro();
    else
        concluir();
}
