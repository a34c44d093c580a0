/*
 * Edits one cheque in new, alter or view mode. The Emitido/Recebido radios decide which
 * counterparty box is live: aplicarTipo enables the supplier list for emitted cheques or the paged
 * customer list for received ones, empties the other and selects the stored counterparty through
 * escolher. carregar fills the form from Cheques::ler when altering or viewing. Confirmar
 * validates and records through Cheques::alterar or Cheques::incluirAvulso, setting codigoGravado,
 * and after a new cheque limparParaOutro can reset the form for the next one.
 */
#include "UnitCadCheques.h"

#include "Cheques.h"
#include "Clientes.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmCadCheques::TFrmCadCheques(const QString& op, int codigo, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadCheques"), op, parent)
    , m_codigo(codigo)
{
    definirTitulos(QStringLiteral("Novo Cheque"), QStringLiteral("Alterar Cheque"), QStringLiteral("Ver Cheque"));
    definirMenu(QStringLiteral("|| Confirmar Cheque  - (F10) ||"), QStringLiteral("|| Cancelar Cheque - (F12) ||"));

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(Panel1);
    rbEmitido = new QRadioButton(QStringLiteral("Emitido"), Panel1);
    rbEmitido->setObjectName(QStringLiteral("rbEmitido"));
    rbRecebido = new QRadioButton(QStringLiteral("Recebido"), Panel1);
    rbRecebido->setObjectName(QStringLiteral("rbRecebido"));
    pl->addWidget(rbEmitido);
    pl->addWidget(rbRecebido);
    pl->addStretch();
    layoutPrincipal()->insertWidget(1, Panel1);
    connect(rbEmitido, &QRadioButton::clicked, this, &TFrmCadCheques::aplicarTipo);
    connect(rbRecebido, &QRadioButton::clicked, this, &TFrmCadCheques::aplicarTipo);
    // The radios are filtered so typed letters can switch the kind (see eventFilter).
    rbEmitido->installEventFilter(this);
    rbRecebido->installEventFilter(this);

    auto* g = new QGridLayout(painelCampos());
    int linha = 0;
    // Each helper appends a label and its box as the next grid row; colocar returns the label so a
    // caller can keep it.
    auto colocar = [&](const QString& rotulo, QWidget* w) {
        auto* l = new QLabel(rotulo, painelCampos());
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha++, 1);
        return l;
    };
    auto data = [&](const char* nome, const QString& rotulo) {
        auto* e = new QDateEdit(painelCampos());
        e->setObjectName(QString::fromLatin1(nome));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        colocar(rotulo, e);
        return e;
    };
    auto texto = [&](const char* nome, const QString& rotulo, int tamanho) {
        auto* e = new QLineEdit(painelCampos());
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        maiusculas(e);
        colocar(rotulo, e);
        return e;
    };
    // The template parameter picks the box class, so one helper builds both the customer and
    // supplier boxes; it is called through operator() with the class given explicitly.
    auto combo = [&]<class Combo = QComboBox>(const char* nome, const QString& rotulo) {
        auto* c = new Combo(painelCampos());
        c->setObjectName(QString::fromLatin1(nome));
        colocar(rotulo, c);
        return c;
    };
    edtDataEmissao = data("edtDataEmissao", QStringLiteral("Emissão/Recebimento:"));
    edtPredatado = data("edtPredatado", QStringLiteral("Pré-Datado Para:"));
    edtNumConta = texto("edtNumConta", QStringLiteral("Núm. da Conta:"), 10);
    edtNumCheque = texto("edtNumCheque", QStringLiteral("Núm. do Cheque:"), 10);
    edtBanco = texto("edtBanco", QStringLiteral("Banco:"), 50);
    cbCliente = combo.operator()<ComboBusca>("cbCliente", QStringLiteral("Cliente:"));
    cbFornecedor = combo.operator()<ComboMedida>("cbFornecedor", QStringLiteral("Fornecedor:"));
    edtTitular = texto("edtTitular", QStringLiteral("Titular:"), 90);
    edtValor = new DinheiroEdit(painelCampos());
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaxLength(18);
    edtValor->setText(QStringLiteral("0,00"));
    colocar(QStringLiteral("Valor do Cheque:    R$"), edtValor);
    edtHistorico = texto("edtHistorico", QStringLiteral("Histórico:"), 100);
    edtDataCompensacao = data("edtDataCompensacao", QStringLiteral("Data de Compensação:"));
    // Takes the label of the row just added, which is why this line must stay right after the
    // compensation date box is created.
    lblDataCompensacao = qobject_cast<QLabel*>(g->itemAtPosition(linha - 1, 0)->widget());
    lblDataCompensacao->setObjectName(QStringLiteral("lblDataCompensacao"));
    // The compensation date is never edited here; carregar shows it only when viewing a cheque
    // that has one.
    edtDataCompensacao->setEnabled(false);
    edtDataCompensacao->hide();
    lblDataCompensacao->hide();
    edtTitular->installEventFilter(this);

    // Both pick lists hold every customer and supplier, deleted ones included, so that an
    // old cheque still shows its counterparty. The customers, many, are read a page at a time
    // as the list is scrolled or a name typed.
    cbFornecedor->addItem(QString(), QString());
    try {
        ListaBusca l;
        l.select = Clientes::todosParaEscolha();
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")); };
        l.linhaVazia = true;
        cbCliente->abrir(l);
        // The supplier box had a blank item added first, so index 0 means no counterparty there,
        // as with linhaVazia in the customer list.
        for (const Cheques::Pessoa& p : Cheques::contrapartes(true, true))
            cbFornecedor->addItem(p.nome, p.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }

    // Both dates default to today; carregar overwrites them only with valid stored dates.
    edtDataEmissao->setDate(Clock::today());
    edtPredatado->setDate(Clock::today());
    // A new cheque starts as received, which enables the customer box.
    if (OP() == QLatin1String("I")) {
        rbRecebido->setChecked(true);
        aplicarTipo();
    } else {
        carregar();
    }
    finalizar();
    // In view mode the radios are disabled after finalizar, and eventFilter also ignores their
    // keys.
    if (OP() == QLatin1String("V")) {
        rbEmitido->setEnabled(false);
        rbRecebido->setEnabled(false);
    }
    edtDataEmissao->setFocus();
}

void TFrmCadCheques::carregar()
{
    std::optional<Cheques::Registro> r;
    try {
        // A failed read is reported and, like a missing cheque, leaves the form with its defaults.
        r = Cheques::ler(m_codigo);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (!r)
        return;
    // Kept before aplicarTipo runs, because aplicarTipo selects this key in the live box when not
    // inserting.
    m_contraparteOriginal = r->contraparte;
    (r->tipo == u'E' ? rbEmitido : rbRecebido)->setChecked(r->tipo == u'E' || r->tipo == u'R');
    aplicarTipo();
    if (r->emissao.isValid())
        edtDataEmissao->setDate(r->emissao);
    if (r->predatado.isValid())
        edtPredatado->setDate(r->predatado);
    edtNumCheque->setText(QString::number(r->numero));
    edtNumConta->setText(r->conta);
    edtBanco->setText(r->banco);
    edtHistorico->setText(r->historico);
    edtTitular->setText(r->titular);
    edtValor->setValor(r->valor);
    if (OP() == QLatin1String("V") && r->compensacao.isValid()) {
        edtDataCompensacao->setDate(r->compensacao);
        edtDataCompensacao->show();
        lblDataCompensacao->show();
    }
}

QComboBox* TFrmCadCheques::contraparteAtiva() const
{
    if (rbEmitido->isChecked())
        return cbFornecedor;
    if (rbRecebido->isChecked())
        return cbCliente;
    return nullptr;
}

void TFrmCadCheques::escolher(QComboBox* cb, const QString& chave)
{
    // The customer box is paged, so a key is found through escolherChave, which can query and
    // throw; on failure it falls back to the blank row.
    if (cb == cbCliente) {
        // An unknown key leaves the box empty, as in the supplier box.
        try {
            cbCliente->escolherChave(chave);
        } catch (const SqlError& e) {
            cbCliente->setCurrentIndex(0);
            showError(e.message());
        }
        return;
    }
    // An empty or unknown key selects the blank item at index 0.
    const int i = chave.isEmpty() ? 0 : cb->findData(chave);
    cb->setCurrentIndex(i < 0 ? 0 : i);
}

void TFrmCadCheques::aplicarTipo()
{
    QComboBox* ativa = contraparteAtiva();
    // cbCliente is cast to QComboBox* so both pointers share one type in the initializer list.
    for (QComboBox* cb : {static_cast<QComboBox*>(cbCliente), cbFornecedor}) {
        cb->setEnabled(cb == ativa);
        if (cb != ativa)
            cb->setCurrentIndex(0);
    }
    if (ativa)
        escolher(ativa, OP() == QLatin1String("I") ? QString() : m_contraparteOriginal);
}

void TFrmCadCheques::preencherTitular()
{
    QComboBox* ativa = contraparteAtiva();
    // Index 0 is the blank item, so the holder is filled only when the box is empty and a real
    // counterparty is chosen, in uppercase like the typed text boxes.
    if (edtTitular->text().trimmed().isEmpty() && ativa && ativa->currentIndex() > 0)
        edtTitular->setText(ativa->currentText().toUpper());
}

bool TFrmCadCheques::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the holder box fills it from the counterparty, without consuming the event.
    if (o == edtTitular && e->type() == QEvent::FocusOut)
        preencherTitular();
    if (e->type() == QEvent::KeyPress && (o == rbEmitido || o == rbRecebido) && OP() != QLatin1String("V")) {
        const QString t = static_cast<QKeyEvent*>(e)->text().toUpper();
        // On "Emitido" only E and R choose; on "Recebido" a typed character re-applies the
        // checked type. Moving on (Tab, Enter) keeps a counterparty already changed.
        const bool tecla = !t.isEmpty() && t.at(0).isPrint();
        // Example: typing e on Emitido gives t "E", checks Emitido and re-applies the type; Tab
        // gives no printable text, so tecla is false and the counterparty stays as changed.
        if (o == rbEmitido && t == QLatin1String("E"))
            rbEmitido->setChecked(true);
        else if (o == rbEmitido && t == QLatin1String("R"))
            rbRecebido->setChecked(true);
        if (tecla && (o == rbRecebido || t == QLatin1String("E") || t == QLatin1String("R")))
            aplicarTipo();
    }
    return EditForm::eventFilter(o, e);
}

void TFrmCadCheques::Confirmar()
{
    if (OP() == QLatin1String("V"))
        return;
    // The holder is filled first, so a cheque confirmed without leaving that box still gets one.
    preencherTitular();
    if (!rbEmitido->isChecked() && !rbRecebido->isChecked()) {
        falha(rbEmitido, QStringLiteral("Especifique se o Cheque foi Emitido ou Recebido!"));
        return;
    }
    if (edtNumCheque->text().trimmed().isEmpty()) {
        falha(edtNumCheque, Cheques::NumeroInvalido);
        return;
    }
    if (edtNumConta->text().trimmed().isEmpty()) {
        falha(edtNumConta, QStringLiteral("Número da Conta Inválido!"));
        return;
    }
    if (edtBanco->text().trimmed().isEmpty()) {
        falha(edtBanco, QStringLiteral("Banco do Cheque Inválido!"));
        return;
    }
    const std::optional<Money> valor = edtValor->valor();
    // Empty text, text that does not parse and zero or negative amounts are all refused.
    if (edtValor->text().trimmed().isEmpty() || !valor || *valor <= Money()) {
        falha(edtValor, QStringLiteral("Valor do Cheque Inválido!"));
        return;
    }
    // The number column holds digits only: letters are refused here, never sent.
    const std::optional<int> numero = Cheques::numeroCheque(edtNumCheque->text());
    if (!numero) {
        falha(edtNumCheque, Cheques::NumeroInvalido);
        return;
    }

    Cheques::Cheque c;
    c.conta = edtNumConta->text().trimmed();
    c.numero = *numero;
    c.banco = edtBanco->text();
    c.valor = *valor;
    c.emissao = edtDataEmissao->date();
    c.predatado = edtPredatado->date();
    c.historico = edtHistorico->text();
    c.titular = edtTitular->text();
    c.tipo = rbEmitido->isChecked() ? QLatin1Char('E') : QLatin1Char('R');
    QComboBox* ativa = contraparteAtiva();
    c.contraparte = ativa ? ativa->currentData().toString() : QString();

    if (OP() == QLatin1String("A")) {
        // A failed alteration keeps the form open with codigoGravado unchanged.
        if (Cheques::alterar(m_codigo, c)) {
            codigoGravado = m_codigo;
            concluir();
        }
        return;
    }

    // The customer's name is passed only for a received cheque with a real customer chosen;
    // otherwise it is empty.
    const QString nomeCliente = c.tipo == u'R' && cbCliente->currentIndex() > 0 ? cbCliente->currentText() : QString();
    const int codigo = Cheques::incluirAvulso(c, nomeCliente);
    // Zero means nothing was recorded; the form stays open with the focus on the account number.
    if (codigo == 0) {
        edtNumConta->setFocus();
        return;
    }
    codigoGravado = codigo;
    // Yes keeps the dialog open for another cheque, while codigoGravado holds the one just
    // recorded.
    if (askYesNo(QStringLiteral("Cheque Cadastrado com Sucesso! Deseja Cadastrar Outro Cheque?")))
        limparParaOutro();
    else
        concluir();
}

void TFrmCadCheques::limparParaOutro()
{
    edtDataEmissao->setDate(Clock::today());
    edtPredatado->setDate(Clock::today());
    // Neither kind chosen: the next cheque says which it is.
    rbEmitido->setAutoExclusive(false);
    rbRecebido->setAutoExclusive(false);
    rbEmitido->setChecked(false);
    rbRecebido->setChecked(false);
    rbEmitido->setAutoExclusive(true);
    rbRecebido->setAutoExclusive(true);
    for (QLineEdit* e : {edtNumCheque, edtNumConta, edtBanco, edtHistorico, edtTitular})
        e->clear();
    edtValor->clear();
    // Index 0 is the blank row of both counterparty lists.
    cbCliente->setCurrentIndex(0);
    cbFornecedor->setCurrentIndex(0);
    rbEmitido->setFocus();
}
