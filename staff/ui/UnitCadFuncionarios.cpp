/*
 * Provides the employee edit form. It builds four tabs of boxes, then either shows the next code
 * (insert) or loads a stored employee (alter, view). On confirm it validates the boxes and saves
 * through Funcionarios, keeping the photo files in step through m_fotos. m_textos and m_horas map
 * column names to their boxes: carregar fills the boxes through them and Confirmar reads them
 * back, so a column registered there is both loaded and saved. Captured photos are only staged
 * until the row is saved; reject puts them back when the form was not confirmed.
 */
#include "UnitCadFuncionarios.h"

#include "CamposMascarados.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Funcionarios.h"
#include "Helpers.h"
#include "PaginaCampos.h"
#include "ParamIni.h"
#include "QuantidadeEdit.h"
#include "RowModel.h"
#include "Sessao.h"
#include "UnitCaptura.h"
#include "ValidaDocumentos.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Every S/N flag column is written through this. carregar tests the read value against "S", so any
// other stored value shows as unchecked.
QString sn(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// The code handles op "I" (insert), "A" (alter) and "V" (view). chave is the stored CPF key:
// carregar reads with it, and Confirmar compares against it to tell whether the CPF changed.
TFrmCadFuncionarios::TFrmCadFuncionarios(const QString& op, const QString& chave, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadFuncionarios"), op, parent)
    , m_chaveOriginal(chave)
    , m_fotos(programFolder(), QStringLiteral("img/func"))
{
    definirTitulos(QStringLiteral("Novo Funcionário"), QStringLiteral("Alterar Funcionário"), QStringLiteral("Ver Funcionário"));
    definirMenu(QStringLiteral("|| Confirmar - (F10) ||"), QStringLiteral("|| Cancelar - (F12) ||"));
    resize(1024, 700);
    montar();
    finalizar();
    // Viewing: the tabs stay open, so the financial history can be looked at.
    verSoLeitura({PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet1")),
                  PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet2")),
                  PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet3"))});
    // Runs last because it fills and enables boxes that montar created and that the read-only
    // setup above has already handled.
    carregar();
}

TFrmCadFuncionarios::~TFrmCadFuncionarios()
{
    soltarCampos();
}

void TFrmCadFuncionarios::montar()
{
    auto* raiz = new QVBoxLayout(painelCampos());
    PageControl1 = new QTabWidget(painelCampos());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    using Pagina = PaginaCampos;
    // Each Pagina pairs a tab widget (w) with its grid (g). colocar puts a label and its field on
    // one row of that grid.
    auto pagina = [this](const char* nome, const QString& titulo) { return PaginaCampos::nova(PageControl1, nome, titulo); };
    auto colocar = [](Pagina& p, QWidget* rotulo, QWidget* campo) { p.colocar(rotulo, campo); };
    // A masked box keeps its mask and gets neither a length cap nor uppercase. An unmasked box is
    // capped at tamanho characters and forced to uppercase. Every box is registered in m_textos
    // under its column, which is the only way carregar and Confirmar find it.
    auto textoEm = [&](Pagina& p, const char* nome, const QString& rotulo, const char* coluna, int tamanho,
                       const QString& mascara = {}) {
        QLineEdit* e = CamposMascarados::novaCaixa(p.w, mascara);
        e->setObjectName(QString::fromLatin1(nome));
        if (mascara.isEmpty()) {
            e->setMaxLength(tamanho);
            maiusculas(e);
        }
        colocar(p, new QLabel(rotulo, p.w), e);
        m_textos.insert(QString::fromLatin1(coluna), e);
        return e;
    };
    auto dinheiro = [&](Pagina& p, const char* nome, const QString& rotulo) {
        auto* e = new DinheiroEdit(p.w);
        e->setObjectName(QString::fromLatin1(nome));
        e->setText(QStringLiteral("0,00"));
        colocar(p, new QLabel(rotulo, p.w), e);
        return e;
    };
    auto data = [&](Pagina& p, const char* nome, const QString& rotulo) {
        auto* e = new DataEdit(p.w);
        e->setObjectName(QString::fromLatin1(nome));
        colocar(p, new QLabel(rotulo, p.w), e);
        return e;
    };

    // ---- Dados Necessários
    Pagina p1 = pagina("TabSheet1", QStringLiteral("Dados Necessários"));
    auto* dados = new QWidget(p1.w);
    p1.g->addWidget(dados, 0, 0);
    // A nested grid holds the fields, so the photo column can sit beside them at cell (0, 1) of
    // the tab's grid.
    Pagina dn{dados, new QGridLayout(dados)};
    lblCodFuncionario = new QLabel(dados);
    lblCodFuncionario->setObjectName(QStringLiteral("lblCodFuncionario"));
    colocar(dn, new QLabel(QStringLiteral("CÓDIGO DO FUNCIONÁRIO:"), dados), lblCodFuncionario);
    edtCPF = textoEm(dn, "edtCPF", QStringLiteral("CPF:"), "ID_FUNCIONARIO", 14, CamposMascarados::Cpf);
    // The filter lets eventFilter notice when focus leaves the CPF box and run sairCpf.
    edtCPF->installEventFilter(this);
    textoEm(dn, "edtNome", QStringLiteral("Nome:"), "NOME", 90);
    // The punch tab's label copies the name only when editing of the name finishes, not on every
    // keystroke.
    connect(texto("NOME"), &QLineEdit::editingFinished, this, [this] { lblFuncionarioPonto->setText(texto("NOME")->text()); });
    textoEm(dn, "edtRG", QStringLiteral("RG:"), "RG", 20);
    // The form opens on the name, so Enter goes from the name to the CPF and on to the RG
    // (in the order of the boxes on the page it never came back to the CPF).
    setTabOrder(texto("NOME"), edtCPF);
    setTabOrder(edtCPF, texto("RG"));
    textoEm(dn, "edtPIS", QStringLiteral("PIS:"), "PIS", 20);
    textoEm(dn, "edtCTPS", QStringLiteral("CTPS:"), "CTPS", 10);
    textoEm(dn, "edtSerie", QStringLiteral("Série:"), "SERIE", 10);
    textoEm(dn, "edtEndereco", QStringLiteral("Endereço:"), "ENDERECO", 100);
    textoEm(dn, "edtBairro", QStringLiteral("Bairro:"), "COMPLEMENTO", 20);
    textoEm(dn, "edtCidade", QStringLiteral("Cidade:"), "CIDADE", 30);
    textoEm(dn, "edtEstado", QStringLiteral("Estado:"), "ESTADO", 2);
    textoEm(dn, "edtCEP", QStringLiteral("CEP:"), "CEP", 9, CamposMascarados::Cep);
    textoEm(dn, "edtFone1", QStringLiteral("Telefone (1):"), "FONE", 13, CamposMascarados::Fone);
    textoEm(dn, "edtFone2", QStringLiteral("Telefone (2):"), "FONE_2", 13, CamposMascarados::Fone);
    textoEm(dn, "edtAgencia", QStringLiteral("Agência:"), "AGENCIA", 10);
    textoEm(dn, "edtConta", QStringLiteral("Núm. Conta:"), "CONTA", 10);
    chkVendedor = new QCheckBox(QStringLiteral("Vendedor"), dados);
    chkVendedor->setObjectName(QStringLiteral("chkVendedor"));
    colocar(dn, new QLabel(dados), chkVendedor);
    edtComissao = dinheiro(dn, "edtComissao", QStringLiteral("Comissão (%):"));
    // The commission box stays disabled until "Vendedor" is clicked. The signal is clicked, which
    // setChecked does not emit, so carregar sets this box's state itself.
    edtComissao->setEnabled(false);
    connect(chkVendedor, &QCheckBox::clicked, this, &TFrmCadFuncionarios::vendedor);
    edtSalario = dinheiro(dn, "edtSalario", QStringLiteral("Salário Base R$:"));
    edtInss = dinheiro(dn, "edtInss", QStringLiteral("Desconto INSS (%):"));
    edtComissao->setColuna(QStringLiteral("FUNCIONARIO"), QStringLiteral("COMISSAO"));
    edtSalario->setColuna(QStringLiteral("FUNCIONARIO"), QStringLiteral("SALARIO_BASE"));
    edtInss->setColuna(QStringLiteral("FUNCIONARIO"), QStringLiteral("INSS"));
    textoEm(dn, "edtNomeCracha", QStringLiteral("Nome no Crachá:"), "NOME_CRACHA", 16);
    textoEm(dn, "edtFuncao", QStringLiteral("Função:"), "FUNCAO", 16);
    edtDataAdmissao = data(dn, "edtDataAdmissao", QStringLiteral("Admissão:"));
    edtAssCarteira = data(dn, "edtAssCarteira", QStringLiteral("Ass. Carteira:"));
    edtDataDemissao = data(dn, "edtDataDemissao", QStringLiteral("Demissão:"));
    textoEm(dn, "edtMotivoDemissao", QStringLiteral("Motivo da Demissão:"), "MOTIVO_DEMISSAO", 50);
    textoEm(dn, "edtObs", QStringLiteral("Observações:"), "OBSERVACAO", 250);

    auto* fotoCol = new QVBoxLayout;
    Foto = new QLabel(p1.w);
    Foto->setObjectName(QStringLiteral("Foto"));
    Foto->setFixedSize(200, 200);
    Foto->setAlignment(Qt::AlignCenter);
    Foto->setFrameShape(QFrame::Box);
    btnAlterarImg = new QPushButton(QStringLiteral("Capturar Foto"), p1.w);
    btnAlterarImg->setObjectName(QStringLiteral("btnAlterarImg"));
    btnAlterarImg->setAutoDefault(false);
    // Both photo buttons start disabled. sairCpf and carregar enable them once a full CPF or a
    // stored photo exists.
    btnAlterarImg->setEnabled(false);
    btnExcluirImg = new QPushButton(QStringLiteral("Excluir Foto"), p1.w);
    btnExcluirImg->setObjectName(QStringLiteral("btnExcluirImg"));
    btnExcluirImg->setAutoDefault(false);
    btnExcluirImg->setEnabled(false);
    connect(btnAlterarImg, &QPushButton::clicked, this, &TFrmCadFuncionarios::CapturarFoto);
    connect(btnExcluirImg, &QPushButton::clicked, this, &TFrmCadFuncionarios::ExcluirFoto);
    fotoCol->addWidget(Foto);
    fotoCol->addWidget(btnAlterarImg);
    fotoCol->addWidget(btnExcluirImg);
    fotoCol->addStretch();
    p1.g->addLayout(fotoCol, 0, 1);

    // ---- Dados de Marcação de Ponto
    Pagina p2 = pagina("TabSheet2", QStringLiteral("Dados de Marcação de Ponto"));
    lblFuncionarioPonto = new QLabel(p2.w);
    lblFuncionarioPonto->setObjectName(QStringLiteral("lblFuncionarioPonto"));
    colocar(p2, new QLabel(p2.w), lblFuncionarioPonto);
    colocar(p2, new QLabel(p2.w), new QLabel(p2.w));
    chkSolicitaPonto = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto"), p2.w);
    chkSolicitaPonto->setObjectName(QStringLiteral("chkSolicitaPonto"));
    colocar(p2, new QLabel(p2.w), chkSolicitaPonto);
    edtSenhaPonto = new QLineEdit(p2.w);
    edtSenhaPonto->setObjectName(QStringLiteral("edtSenhaPonto"));
    edtSenhaPonto->setEchoMode(QLineEdit::Password);
    edtSenhaPonto->setMaxLength(10);
    colocar(p2, new QLabel(QStringLiteral("Senha:"), p2.w), edtSenhaPonto);
    // Every time box shows HH:mm:ss, starts at 00:00:00 and is registered in m_horas under its
    // column for loading and saving.
    auto hora = [&](const char* nome, const QString& rotulo, const char* coluna) {
        auto* e = new QTimeEdit(p2.w);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        e->setTime(QTime(0, 0));
        colocar(p2, new QLabel(rotulo, p2.w), e);
        m_horas.insert(QString::fromLatin1(coluna), e);
        return e;
    };
    hora("edtCargaDia", QStringLiteral("Carga Horária Diária:"), "CARGA_HORARIA_DIA");
    colocar(p2, new QLabel(p2.w), new QLabel(p2.w));
    // This makes six boxes. For example, t = 2 gives edtTurno2Ent and edtTurno2Sai, saved to
    // TURNO_2_ENT and TURNO_2_SAI.
    for (int t = 1; t <= 3; ++t) {
        const QByteArray n = QByteArray::number(t);
        hora(("edtTurno" + n + "Ent").constData(), QStringLiteral("Turno %1 - Entrada:").arg(t), ("TURNO_" + n + "_ENT").constData());
        hora(("edtTurno" + n + "Sai").constData(), QStringLiteral("Turno %1 - Saída:").arg(t), ("TURNO_" + n + "_SAI").constData());
    }
    chkSolicitaPontoSab = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto aos Sábados"), p2.w);
    chkSolicitaPontoSab->setObjectName(QStringLiteral("chkSolicitaPontoSab"));
    colocar(p2, new QLabel(p2.w), chkSolicitaPontoSab);
    hora("edtCargaSab", QStringLiteral("Carga Horária aos Sábados:"), "CARGA_HORARIA_SAB");
    chkSolicitaPontoDom = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto aos Domingos"), p2.w);
    chkSolicitaPontoDom->setObjectName(QStringLiteral("chkSolicitaPontoDom"));
    colocar(p2, new QLabel(p2.w), chkSolicitaPontoDom);
    hora("edtCargaDom", QStringLiteral("Carga Horária aos Domingos:"), "CARGA_HORARIA_DOM");
    // toggled is emitted by setChecked as well as by clicks, so the schedule rules also run when
    // carregar sets the checks.
    connect(chkSolicitaPonto, &QCheckBox::toggled, this, &TFrmCadFuncionarios::solicitaPonto);
    // Each weekend check enables only its own workload box, and zeroes that box when it is
    // unchecked. coluna points at a string literal, so capturing the pointer stays valid for the
    // form's life.
    auto fimDeSemana = [this](QCheckBox* c, const char* coluna) {
        connect(c, &QCheckBox::toggled, this, [this, coluna](bool marcado) {
            QTimeEdit* e = m_horas.value(QString::fromLatin1(coluna));
            e->setEnabled(marcado);
            if (!marcado)
                e->setTime(QTime(0, 0));
        });
    };
    fimDeSemana(chkSolicitaPontoSab, "CARGA_HORARIA_SAB");
    fimDeSemana(chkSolicitaPontoDom, "CARGA_HORARIA_DOM");
    // The main check starts unchecked and setChecked would emit nothing, so the disabled, zeroed
    // state is applied directly.
    solicitaPonto(false);

    // ---- Histórico de Marcação de Ponto (no content)
    pagina("TabSheet3", QStringLiteral("Histórico de Marcação de Ponto"));

    // ---- Histórico Financeiro
    Pagina p4 = pagina("TabSheet4", QStringLiteral("Histórico Financeiro"));
    DBGridHistoricoFinanc = new QTableView(p4.w);
    DBGridHistoricoFinanc->setObjectName(QStringLiteral("DBGridHistoricoFinanc"));
    m_historico = new RowModel(this);
    using C = ColunaGrade;
    m_historico->setColunas({{"COD_GERAL_F_P", "Cód. Pag.", C::Inteiro, 70},
                             {"ID_FUNCIONARIO_PAGAMENTO", "Cód. Funcionário", C::Texto, 110},
                             {"NOME", "Funcionário", C::Texto, 200},
                             {"DATA_VENC", "Vencimento", C::Data, 85},
                             {"DATA_PAG", "Pagamento", C::Data, 85},
                             {"TIPO", "Tipo (+/-)", C::Texto, 60},
                             {"DESCRICAO", "Descrição", C::Texto, 220},
                             {"VALOR", "Valor", C::Dinheiro, 90}});
    DBGridHistoricoFinanc->setModel(m_historico);
    DBGridHistoricoFinanc->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridHistoricoFinanc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QColor atrasado(0xFF, 0x4A, 0x4A), aVencer(0xFF, 0xFF, 0x80), ok(0xAE, 0xFF, 0xAE);
    // Rows are colored as follows. A row with a valid DATA_PAG is green whatever its due date. An
    // unpaid row is red only when its due date is strictly before today. Every other row is
    // yellow, including a row with no due date. For example, an unpaid row due today is yellow;
    // the same row due yesterday is red.
    DBGridHistoricoFinanc->setItemDelegate(new ColorirPorLinha(
        [this, atrasado, aVencer, ok](int linha) {
            const QDate pag = m_historico->valor(linha, QStringLiteral("DATA_PAG")).toDate();
            const QDate venc = m_historico->valor(linha, QStringLiteral("DATA_VENC")).toDate();
            if (pag.isValid())
                return ok;
            if (venc.isValid() && venc < Clock::today())
                return atrasado;
            return aVencer;
        },
        DBGridHistoricoFinanc));
    p4.g->addWidget(DBGridHistoricoFinanc, 0, 0, 1, 2);
    auto* legenda = new QHBoxLayout;
    // The legend uses the same three colors as the row delegate above, so the two must be changed
    // together.
    for (const auto& [texto, cor] : {std::pair{QStringLiteral("Pagamento Atrasado"), atrasado},
                                     std::pair{QStringLiteral("Pagamento Programado a Vencer"), aVencer},
                                     std::pair{QStringLiteral("Pagamento OK"), ok}}) {
        auto* forma = new QFrame(p4.w);
        forma->setFixedSize(16, 16);
        forma->setStyleSheet(QStringLiteral("background: %1;").arg(cor.name()));
        legenda->addWidget(forma);
        legenda->addWidget(new QLabel(texto, p4.w));
    }
    legenda->addStretch();
    p4.g->addLayout(legenda, 2, 0, 1, 2);
    lblTotalAPagar = new QLabel(p4.w);
    lblTotalAPagar->setObjectName(QStringLiteral("lblTotalAPagar"));
    lblTotalPago = new QLabel(p4.w);
    lblTotalPago->setObjectName(QStringLiteral("lblTotalPago"));
    p4.g->addWidget(lblTotalAPagar, 1, 0);
    p4.g->addWidget(lblTotalPago, 1, 1);
}

// Unchecking resets the commission text to 0,00 and moves focus to the salary. Confirmar also
// saves a zero commission whenever the box is unchecked.
void TFrmCadFuncionarios::vendedor(bool marcado)
{
    edtComissao->setEnabled(marcado);
    if (marcado) {
        edtComissao->setFocus();
    } else {
        edtComissao->setText(QStringLiteral("0,00"));
        edtSalario->setFocus();
    }
}

// Every time box except the two weekend workloads follows the main check. The weekend checks are
// enabled only with the main one and are cleared when it goes off. Clearing them emits toggled,
// which also zeroes their boxes. A weekend workload box is enabled only when both its check and
// the main check are on. Turning the main check off zeroes every time, so 00:00:00 is what gets
// saved.
void TFrmCadFuncionarios::solicitaPonto(bool marcado)
{
    for (auto it = m_horas.cbegin(); it != m_horas.cend(); ++it) {
        if (it.key() == QLatin1String("CARGA_HORARIA_SAB") || it.key() == QLatin1String("CARGA_HORARIA_DOM"))
            continue;
        it.value()->setEnabled(marcado);
        if (!marcado)
            it.value()->setTime(QTime(0, 0));
    }
    chkSolicitaPontoSab->setEnabled(marcado);
    chkSolicitaPontoDom->setEnabled(marcado);
    if (!marcado) {
        chkSolicitaPontoSab->setChecked(false);
        chkSolicitaPontoDom->setChecked(false);
    }
    m_horas.value(QStringLiteral("CARGA_HORARIA_SAB"))->setEnabled(marcado && chkSolicitaPontoSab->isChecked());
    m_horas.value(QStringLiteral("CARGA_HORARIA_DOM"))->setEnabled(marcado && chkSolicitaPontoDom->isChecked());
    if (!marcado) {
        m_horas.value(QStringLiteral("CARGA_HORARIA_SAB"))->setTime(QTime(0, 0));
        m_horas.value(QStringLiteral("CARGA_HORARIA_DOM"))->setTime(QTime(0, 0));
    }
}

// Only digits are kept, so the mask's punctuation and blank places drop out.
QString TFrmCadFuncionarios::digitosCpf() const
{
    QString d;
    for (const QChar c : edtCPF->text())
        if (c.isDigit())
            d += c;
    return d;
}

// Exactly 11 digits are formatted; anything else gives an empty string. For example, 12345678901
// becomes 123.456.789-01. Confirmar and CapturarFoto treat an empty result as no CPF.
QString TFrmCadFuncionarios::cpfDigitado() const
{
    const QString d = digitosCpf();
    if (d.size() != 11)
        return {};
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// m_fotoMostrada records the file on display. It is cleared when that file cannot be loaded, so it
// is empty whenever the placeholder shows. Confirmar saves it as the photo, and carregar enables
// deletion only when it is not empty. If even the placeholder fails to load, the label is left
// blank.
void TFrmCadFuncionarios::mostrarFoto(const QString& caminho)
{
    m_fotoMostrada = caminho;
    QPixmap p(caminho.isEmpty() ? m_fotos.semFoto() : caminho);
    if (p.isNull() && !caminho.isEmpty()) {
        m_fotoMostrada.clear();
        p = QPixmap(m_fotos.semFoto());
    }
    if (p.isNull())
        Foto->clear();
    else
        Foto->setPixmap(p.scaled(Foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCadFuncionarios::sairCpf()
{
    // A CPF not yet typed is no wrong CPF: the form may be filled in another order, and the
    // confirmation refuses it if it is still blank then.
    if (tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ")) && CamposMascarados::temDigito(edtCPF->text())) {
        // A valid CPF enables capture except in view mode. An invalid one disables capture, drops
        // the shown photo and tells the user, with Doc recording the result.
        if (qev::Valida_CPF(digitosCpf())) {
            Doc = true;
            btnAlterarImg->setEnabled(OP() != QLatin1String("V"));
        } else {
            Doc = false;
            btnAlterarImg->setEnabled(false);
            mostrarFoto({});
            showMessage(QStringLiteral("CPF Inválido!"));
        }
    } else {
        // The photo files are named after the whole CPF.
        const bool completa = !cpfDigitado().isEmpty();
        btnAlterarImg->setEnabled(completa && OP() != QLatin1String("V"));
        if (!completa)
            mostrarFoto({});
    }
}

bool TFrmCadFuncionarios::eventFilter(QObject* o, QEvent* e)
{
    // sairCpf runs as focus leaves the CPF box. The event then still goes to the base filter,
    // whose answer is returned, so the event is not consumed here.
    if (o == edtCPF && saindoDaCaixa(e))
        sairCpf();
    return EditForm::eventFilter(o, e);
}

// The grid and both totals come from Funcionarios. On an SQL error the user sees the message, and
// the grid and labels keep what they had. Insert passes an empty key.
void TFrmCadFuncionarios::carregarHistorico(const QString& chave)
{
    try {
        Sql q = Funcionarios::historico(chave);
        m_historico->carregar(q);
        const Funcionarios::Totais t = Funcionarios::totaisHistorico(chave);
        lblTotalAPagar->setText(QStringLiteral("Valor Total a Pagar ou Descontar: R$ ") + t.aPagar.format());
        lblTotalPago->setText(QStringLiteral("Valor Total Pago ou Descontado: R$ ") + t.pago.format());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCadFuncionarios::carregar()
{
    // On insert nothing is read: the next code is shown (an SQL error is only reported), with the
    // placeholder photo and the history loaded for an empty key.
    if (OP() == QLatin1String("I")) {
        try {
            lblCodFuncionario->setText(Funcionarios::proximoCodigo());
        } catch (const SqlError& e) {
            showError(e.message());
        }
        mostrarFoto({});
        carregarHistorico(QString());
        texto("NOME")->setFocus();
        return;
    }
    // Any mode other than I, A or V leaves the form empty.
    if (OP() != QLatin1String("A") && OP() != QLatin1String("V"))
        return;
    Funcionarios::Dados d;
    try {
        d = Funcionarios::ler(m_chaveOriginal);
        // The row as read is kept, because alterar receives it along with the new values.
        m_lido = d;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    lblCodFuncionario->setText(d.value("COD_FUNCIONARIO").toString());
    // Each registered text box is filled from its column. Time boxes get 00:00:00 when the stored
    // value is not a valid time.
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        mostrarGuardado(it.value(), d.value(it.key()).toString());
    for (auto it = m_horas.cbegin(); it != m_horas.cend(); ++it) {
        const QTime t = d.value(it.key()).toTime();
        it.value()->setTime(t.isValid() ? t : QTime(0, 0));
    }
    edtSalario->setValor(d.value("SALARIO_BASE").value<Money>());
    edtInss->setValor(d.value("INSS").value<Money>());
    edtComissao->setValor(d.value("COMISSAO").value<Money>());
    edtDataAdmissao->setData(d.value("DATA_ADMISSAO").toDate());
    edtAssCarteira->setData(d.value("ASS_CARTEIRA").toDate());
    edtDataDemissao->setData(d.value("DATA_DEMISSAO").toDate());
    const bool vend = d.value("REPRESENTANTE").toString() == QLatin1String("S");
    chkVendedor->setChecked(vend);
    // setChecked does not emit clicked, so vendedor does not run here and the commission box's
    // state is set directly.
    edtComissao->setEnabled(vend);
    // The schedule's boxes run their rules with the stored times put back after.
    QHash<QString, QTime> horas;
    for (auto it = m_horas.cbegin(); it != m_horas.cend(); ++it)
        horas.insert(it.key(), it.value()->time());
    chkSolicitaPonto->setChecked(d.value("SOLICITA_PONTO").toString() == QLatin1String("S"));
    // Called directly because an unchecked box set to false emits nothing. When it does run,
    // solicitaPonto(false) zeroes every time, which is why the stored times were saved just above.
    solicitaPonto(chkSolicitaPonto->isChecked());
    chkSolicitaPontoSab->setChecked(chkSolicitaPonto->isChecked() && d.value("SOLICITA_PONTO_SAB").toString() == QLatin1String("S"));
    chkSolicitaPontoDom->setChecked(chkSolicitaPonto->isChecked() && d.value("SOLICITA_PONTO_DOM").toString() == QLatin1String("S"));
    // Times go back only into enabled boxes. A weekend workload whose check is off therefore stays
    // at 00:00:00, even if a nonzero value was stored.
    for (auto it = horas.cbegin(); it != horas.cend(); ++it)
        if (m_horas.value(it.key())->isEnabled())
            m_horas.value(it.key())->setTime(it.value());
    lblFuncionarioPonto->setText(d.value("NOME").toString());
    // A stored photo is shown only from this program's own photo folder; anything else, or a
    // file that can't be read, shows the placeholder.
    const QString foto = d.value("FOTO").toString();
    mostrarFoto(m_fotos.caminhoSeguro(foto));
    // Deletion is offered only in alter mode, and only when a real photo, not the placeholder, is
    // showing.
    btnExcluirImg->setEnabled(!m_fotoMostrada.isEmpty() && OP() == QLatin1String("A"));
    btnAlterarImg->setEnabled(OP() == QLatin1String("A"));
    // A stored CPF counts as checked until sairCpf (alter only) or Confirmar checks it again.
    Doc = true;
    // Opening to alter checks the stored CPF once, as leaving its box does: an invalid one
    // (from an import) is told now and must be put right before the employee is saved.
    if (OP() == QLatin1String("A"))
        sairCpf();
    carregarHistorico(m_chaveOriginal);
    texto("NOME")->setFocus();
}

void TFrmCadFuncionarios::CapturarFoto()
{
    // Capture needs a full 11-digit CPF. The camera writes <digits>.bmp in the program folder,
    // which is converted to .jpg and handed to m_fotos. A cancelled dialog, or a failed capture or
    // conversion, leaves the shown photo as it was.
    const QString d = Funcionarios::digitos(cpfDigitado());
    if (d.isEmpty())
        return;
    const QString base = QDir(programFolder()).filePath(d);
    TFrmCaptura captura(this);
    captura.Camera->FichierImage = base + QStringLiteral(".bmp");
    if (openModal(&captura) != QDialog::Accepted)
        return;
    if (!captura.Camera->CaptureImageDisque() || !qev::ConverteParaJpeg(base))
        return;
    // The capture is only staged here. reject rolls it back, and Confirmar commits it after the
    // row is saved.
    if (m_fotos.guardarCaptura(d, base + QStringLiteral(".jpg"))) {
        mostrarFoto(m_fotos.atual(d));
        btnExcluirImg->setEnabled(true);
    }
}

void TFrmCadFuncionarios::ExcluirFoto()
{
    // Only the display changes now. Because m_fotoMostrada becomes empty, the files are dealt with
    // at Confirmar, through m_fotos.gravar with that empty path.
    mostrarFoto({});
    btnExcluirImg->setEnabled(false);
}

void TFrmCadFuncionarios::reject()
{
    // Cancel puts the photo files back as they were when the form opened.
    if (!confirmado())
        m_fotos.cancelar();
    EditForm::reject();
}

void TFrmCadFuncionarios::Confirmar()
{
    // View mode and any other op save nothing.
    if (OP() != QLatin1String("I") && OP() != QLatin1String("A"))
        return;
    const bool verifDoc = tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ"));
    const QString cpf = cpfDigitado();
    // On insert the duplicate check always runs. On alter it runs only when the formatted CPF
    // differs from the key the form was opened with.
    const bool cpfMudou = OP() == QLatin1String("I") || cpf != m_chaveOriginal;
    // The box as it is now: typed, or as read (and checked) when the form opened.
    Doc = qev::Valida_CPF(digitosCpf());

    // The checks run in this order: name, CPF, salary, RG, amounts, duplicate. The first one that
    // fails switches to the first tab, marks its box through falha and stops the save.
    if (texto("NOME")->text().trimmed().isEmpty()) {
        PageControl1->setCurrentIndex(0);
        falha(texto("NOME"), QStringLiteral("Funcionário Inválido!"));
        return;
    }
    // A blank or partial CPF always fails. Check-digit validity counts only when VERIF_CPF_CNPJ is
    // set.
    if (!CamposMascarados::temDigito(edtCPF->text()) || cpf.isEmpty() || (verifDoc && !Doc)) {
        PageControl1->setCurrentIndex(0);
        falha(edtCPF, QStringLiteral("CPF Inválido!"));
        return;
    }
    if (edtSalario->text().trimmed().isEmpty()) {
        PageControl1->setCurrentIndex(0);
        falha(edtSalario, QStringLiteral("Salário Inválido!"));
        return;
    }
    if (texto("RG")->text().trimmed().isEmpty()) {
        PageControl1->setCurrentIndex(0);
        falha(texto("RG"), QStringLiteral("Número do R.G. Inválido!"));
        return;
    }
    // Amounts that don't read as numbers stop the save.
    for (DinheiroEdit* m : {edtSalario, edtInss, edtComissao}) {
        // A box with text that valor() cannot read fails. A blank box passes and is saved as a
        // default Money.
        if (!m->text().trimmed().isEmpty() && !m->valor()) {
            PageControl1->setCurrentIndex(0);
            falha(m, QStringLiteral("'%1' não é um valor válido!").arg(m->text()));
            return;
        }
    }
    const QString duplicado =
        QStringLiteral("O Funcionário com este CPF Já Está Cadastrado ou Já Foi Excluído do Sistema!");
    try {
        // This check happens before the write, but ChaveDuplicada is also caught from incluir and
        // alterar below, with the same message.
        if (cpfMudou && Funcionarios::existe(cpf)) {
            PageControl1->setCurrentIndex(0);
            falha(edtCPF, duplicado);
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }

    Funcionarios::Dados d;
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        d.insert(it.key(), it.value()->inputMask().isEmpty() ? it.value()->text() : CamposMascarados::valor(it.value()));
    for (auto it = m_horas.cbegin(); it != m_horas.cend(); ++it)
        d.insert(it.key(), it.value()->time());
    // This replaces the value collected for edtCPF's column with the formatted CPF, which is also
    // the key used for the duplicate check.
    d.insert("ID_FUNCIONARIO", cpf);
    d.insert("SENHA_PONTO", edtSenhaPonto->text());
    d.insert("SALARIO_BASE", QVariant::fromValue(edtSalario->valor().value_or(Money())));
    d.insert("INSS", QVariant::fromValue(edtInss->valor().value_or(Money())));
    // The commission is stored as zero whenever the seller box is unchecked, whatever the
    // commission box holds.
    d.insert("COMISSAO", QVariant::fromValue(chkVendedor->isChecked() ? edtComissao->valor().value_or(Money()) : Money()));
    d.insert("REPRESENTANTE", sn(chkVendedor->isChecked()));
    d.insert("SOLICITA_PONTO", sn(chkSolicitaPonto->isChecked()));
    d.insert("SOLICITA_PONTO_SAB", sn(chkSolicitaPontoSab->isChecked()));
    d.insert("SOLICITA_PONTO_DOM", sn(chkSolicitaPontoDom->isChecked()));
    d.insert("DATA_ADMISSAO", edtDataAdmissao->data());
    d.insert("ASS_CARTEIRA", edtAssCarteira->data());
    d.insert("DATA_DEMISSAO", edtDataDemissao->data());
    // The row names the photo file of its CPF; the picture shown is written there once the
    // row is saved, so a refused write leaves the files as they were.
    const QString digitos = Funcionarios::digitos(cpf);
    d.insert("FOTO", m_fotos.atual(digitos));

    const QString nome = texto("NOME")->text();
    QString codigo = lblCodFuncionario->text();
    try {
        // incluir returns the new code shown in the message. alterar finds the row by the original
        // key and receives the row as read.
        if (OP() == QLatin1String("I"))
            codigo = Funcionarios::incluir(d);
        else
            Funcionarios::alterar(m_chaveOriginal, d, m_lido);
    } catch (const Funcionarios::ChaveDuplicada&) {
        PageControl1->setCurrentIndex(0);
        falha(edtCPF, duplicado);
        return;
    } catch (const Funcionarios::CodigosEsgotados&) {
        showMessage(QStringLiteral("Não Há Mais Códigos de Funcionário Disponíveis!"));
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The photo files change only after the database write succeeded: every failure above returns
    // before this point.
    m_fotos.gravar(digitos, m_fotoMostrada);
    m_fotos.confirmar(digitos);
    // A changed CPF takes the photo with it: the old name goes.
    const QString antigos = Funcionarios::digitos(m_chaveOriginal);
    if (OP() == QLatin1String("A") && antigos != digitos && !antigos.isEmpty())
        QFile::remove(m_fotos.atual(antigos));
    // The saved key, which may be a new CPF, is recorded once everything above has succeeded.
    chaveGravada = cpf;
    lblCodFuncionario->setText(codigo);
    showMessage(QStringLiteral("Operação Executada com Sucesso!\n")
                + (OP() == QLatin1String("I") ? QStringLiteral("---(CADASTRO DE FUNCIONÁRIO)---")
                                              : QStringLiteral("---(ALTERAÇÂO DE FUNCIONÁRIO)---"))
                + QStringLiteral("\n    Código: ") + codigo + QStringLiteral("\n    Nome: ") + nome + u'\n');
    concluir();
}
