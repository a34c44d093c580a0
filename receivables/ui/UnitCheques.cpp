/*
 * Cheque control list: a ListForm over the cheques, with a computed situation column that colours
 * each row, a "show only" picker that swaps the base query, and a filter panel whose input box
 * changes with the chosen field. Selecting a row runs linhaMudou. It asks Cheques::acoes what the
 * row's state allows and enables the step buttons and detail captions to match. Depositing and
 * passing on first open a small destination box, confirmed by Enter or OK through
 * ConfirmarDestino; the other steps ask yes or no and run at once. After each step the list is
 * reopened and the row rule applied again.
 */
#include "UnitCheques.h"

#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Helpers.h"
#include "Permissoes.h"
#include "QuantidadeEdit.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "UnitCadCheques.h"
#include "UnitRelCheques.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Row and legend colours: corDaSituacao and the legend captions use the same three, so the two
// stay matched.
const QColor Vermelho(255, 34, 34);      // "Atrasado ou Devolvido"
const QColor Amarelo(243, 255, 164);     // "A Compensar"
const QColor Verde(159, 255, 159);       // "Compensado ou Repassado"

// Maps the auxStatus text to its row colour; Depositado shares the yellow of A Compensar, and any
// other text, empty included, gives a default QColor.
QColor corDaSituacao(const QString& s)
{
    if (s == QLatin1String("Atrasado") || s == QLatin1String("Devolvido"))
        return Vermelho;
    if (s == QLatin1String("A Compensar") || s == QLatin1String("Depositado"))
        return Amarelo;
    if (s == QLatin1String("Compensado") || s == QLatin1String("Repassado"))
        return Verde;
    return {};
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    return botaoTela(pai, QString::fromLatin1(nome), texto);
}

// A caption painted in the given colour: autoFillBackground makes the label fill itself with its
// Window palette colour.
QLabel* legenda(QWidget* pai, const QString& texto, const QColor& cor)
{
    auto* l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, cor);
    l->setPalette(p);
    return l;
}

// Cell values arrive as QVariant; the text is trimmed so blank padded fields read as empty.
QString campoTexto(const QVariant& v) { return v.toString().trimmed(); }

} // namespace

TFrmCheques::TFrmCheques(QWidget* parent)
    : ListForm(QStringLiteral("FrmCheques"), QStringLiteral("Controle de Cheques"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Incluir (F2)");
    t.alterar = QStringLiteral("Alterar (Insert)");
    t.excluir = QStringLiteral("Excluir (Delete)");
    t.filtros = QStringLiteral("Filtros (F3)");
    t.sair = QStringLiteral("Fechar (Ctrl + X)");
    t.menuSair = QStringLiteral("|| Fechar - (Ctrl + X) ||");
    // Twenty-one columns: the first fifteen are shown, and the six from COD_GERAL_CHEQUE on are
    // raw fields that registroAtual reads and montarTela hides from index 15.
    montar({{"auxStatus", "Situação", ColunaGrade::Calculada, 90},
            {"DATA_EMISSAO", "Data de Emissão", ColunaGrade::Data, 90},
            {"PREDATADO", "Pré-Datado Para", ColunaGrade::Data, 90},
            {"TIPO", "Emitido / Recebido", ColunaGrade::Texto, 90},
            {"VALOR", "Valor do Cheque", ColunaGrade::Dinheiro, 100},
            {"ID_CONTA", "Núm. da Conta", ColunaGrade::Texto, 90},
            {"ID_CHEQUE", "Núm. do Cheque", ColunaGrade::Inteiro, 90},
            {"BANCO", "Banco", ColunaGrade::Texto, 150},
            {"CLIENTE", "Cliente", ColunaGrade::Texto, 200},
            {"FORNECEDOR", "Fornecedor", ColunaGrade::Texto, 200},
            {"CONSUMIDOR", "Consumidor Final", ColunaGrade::Texto, 150},
            {"DATA_COMPENSACAO", "Data de Compensação", ColunaGrade::Data, 100},
            {"HISTORICO", "Histórico do Cheque", ColunaGrade::Texto, 200},
            {"REPASSADO", "Repassado Para", ColunaGrade::Texto, 200},
            {"TITULAR", "Titular", ColunaGrade::Texto, 200},
            {"COD_GERAL_CHEQUE", "COD_GERAL_CHEQUE", ColunaGrade::Inteiro, 10},
            {"SITUACAO", "SITUACAO", ColunaGrade::Texto, 10},
            {"TIPO_CHEQUE", "TIPO_CHEQUE", ColunaGrade::Texto, 10},
            {"DEPOSITADO", "DEPOSITADO", ColunaGrade::Texto, 10},
            {"DEVOLVIDO", "DEVOLVIDO", ColunaGrade::Data, 10},
            {"EXCLUIDO", "EXCLUIDO", ColunaGrade::Texto, 10}},
           QStringLiteral("COD_GERAL_CHEQUE"), t,
           {{"Data de Emissão", "DATA_EMISSAO"}, {"Pré-datado Para", "PREDATADO"}, {"Emitido/Recebido", "TIPO"},
            {"Valor do Cheque", "VALOR"}, {"Nº da Conta", "ID_CONTA"}, {"Nº do Cheque", "ID_CHEQUE"},
            {"Banco", "BANCO"}, {"Cliente", "CLIENTE"}, {"Fornecedor", "FORNECEDOR"},
            {"Consumidor Final", "CONSUMIDOR"}, {"Data de Compensação", "DATA_COMPENSACAO"},
            {"Histórico", "HISTORICO"}, {"Repassado para", "REPASSADO"}, {"Titular", "TITULAR"}},
           QStringLiteral("ORD_CHEQUES"),
           {{"rbValor", "Valor do Cheque"}, {"rbNumCheque", "Núm. do Cheque"}, {"rbNumConta", "Núm. da Conta"},
            {"rbBanco", "Banco"}, {"rbDataCompensacao", "Data de Compensação"}, {"rbDataEmissao", "Data de Emissão"},
            {"rbPredatado", "Pré-Datado Para"}, {"rbCliente", "Cliente"}, {"rbFornecedor", "Fornecedor"},
            {"rbTitular", "Titular"}},
           50, true);
    // auxStatus is worked out per row from the first letter of SITUACAO; an empty SITUACAO passes
    // a null QChar to textoSituacao.
    modelo()->setCalculo(QStringLiteral("auxStatus"), [this](int r) {
        const QString s = modelo()->texto(r, QStringLiteral("SITUACAO"));
        return Cheques::textoSituacao(s.isEmpty() ? QChar() : s.at(0));
    });
    // The list opens on all cheques; carregarLista reopens whatever m_consulta holds.
    m_consulta = Cheques::lista(Cheques::Mostrar::Todos);
    montarTela();
}

void TFrmCheques::montarTela()
{
    // Index 15 is COD_GERAL_CHEQUE in the column list given to montar; a shown column inserted
    // before it would shift which columns get hidden.
    for (int c = 15; c < modelo()->columnCount(); ++c)
        grade()->setColumnHidden(c, true);
    // Each row's colour comes from its computed situation text through corDaSituacao.
    grade()->setItemDelegate(new ColorirPorLinha(
        [this](int r) { return corDaSituacao(modelo()->texto(r, QStringLiteral("auxStatus"))); }, grade()));
    enterComoDuploClique(grade());
    btnExcluir = findChild<QPushButton*>(QStringLiteral("btnExcluir"));

    // "Mostrar Apenas"
    auto* lblMostrar = new QLabel(QStringLiteral("Mostrar Apenas"), this);
    cbMostrar = new QComboBox(this);
    cbMostrar->setObjectName(QStringLiteral("cbMostrar"));
    cbMostrar->addItems(Cheques::itensMostrar());
    connect(cbMostrar, &QComboBox::currentIndexChanged, this, &TFrmCheques::mostrarApenas);
    // The picker and its caption go just before the bar's last item.
    const int antesDoSair = barraBotoes()->count() - 1;
    barraBotoes()->insertWidget(antesDoSair, lblMostrar);
    barraBotoes()->insertWidget(antesDoSair + 1, cbMostrar);

    // The filter panel's date and pick boxes, shown by the option chosen.
    QHBoxLayout* fl = linhaBusca();
    edtDataFiltro = new QDateEdit(painelFiltros());
    edtDataFiltro->setObjectName(QStringLiteral("edtDataFiltro"));
    edtDataFiltro->setCalendarPopup(true);
    edtDataFiltro->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbClienteFiltro = new ComboBusca(painelFiltros());
    cbClienteFiltro->setObjectName(QStringLiteral("cbClienteFiltro"));
    cbFornecedorFiltro = new QComboBox(painelFiltros());
    cbFornecedorFiltro->setObjectName(QStringLiteral("cbFornecedorFiltro"));
    // The three extra inputs sit right after the text box; entradaDoFiltro shows only the one that
    // fits the chosen field.
    const int posEdit = fl->indexOf(edtFiltro());
    fl->insertWidget(posEdit + 1, edtDataFiltro, 1);
    fl->insertWidget(posEdit + 2, cbClienteFiltro, 1);
    fl->insertWidget(posEdit + 3, cbFornecedorFiltro, 1);
    for (QWidget* w : {static_cast<QWidget*>(edtDataFiltro), static_cast<QWidget*>(cbClienteFiltro),
                       static_cast<QWidget*>(cbFornecedorFiltro)}) {
        w->hide();
        // Filtered so eventFilter can handle their Enter, Escape and arrow keys.
        w->installEventFilter(this);
    }
    edtFiltro()->installEventFilter(this);
    for (QRadioButton* rb : painelFiltros()->findChildren<QRadioButton*>())
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                entradaDoFiltro();
        });

    // Bottom panel: the steps of a cheque's life, what the selected one went through, legend.
    auto* pnlInferior = new QFrame(this);
    pnlInferior->setObjectName(QStringLiteral("pnlInferior"));
    auto* il = new QHBoxLayout(pnlInferior);
    btnDepositar = botao(pnlInferior, "btnDepositar", QStringLiteral("Depositar Cheque (F5)"));
    btnRepassar = botao(pnlInferior, "btnRepassar", QStringLiteral("Repassar Cheque (F8)"));
    btnCompensar = botao(pnlInferior, "btnCompensar", QStringLiteral("Compensar Cheque (F4)"));
    btnDevolver = botao(pnlInferior, "btnDevolver", QStringLiteral("Devolver Cheque (F6)"));
    btnRegularizar = botao(pnlInferior, "btnRegularizar", QStringLiteral("Regularizar Situação "));
    connect(btnDepositar, &QPushButton::clicked, this, &TFrmCheques::Depositar);
    connect(btnRepassar, &QPushButton::clicked, this, &TFrmCheques::Repassar);
    connect(btnCompensar, &QPushButton::clicked, this, &TFrmCheques::Compensar);
    connect(btnDevolver, &QPushButton::clicked, this, &TFrmCheques::Devolver);
    connect(btnRegularizar, &QPushButton::clicked, this, &TFrmCheques::Regularizar);
    for (QPushButton* b : {btnDepositar, btnRepassar, btnCompensar, btnDevolver, btnRegularizar}) {
        // All start disabled; linhaMudou enables them from the selected cheque's state.
        b->setEnabled(false);
        il->addWidget(b);
    }
    // F8 opens its box only when the button could be pressed; F4 also clears a received cheque
    // still in hand, never one already cleared, returned or deleted.
    auto tecla = [this](const char* nome, const QKeySequence& k, void (TFrmCheques::*slot)()) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(k);
        // With WindowShortcut the key works anywhere in this window.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    tecla("actCompensar", QKeySequence(Qt::Key_F4), &TFrmCheques::CompensarPelaTecla);
    tecla("actRepassar", QKeySequence(Qt::Key_F8), &TFrmCheques::Repassar);

    pnlValores = new QFrame(pnlInferior);
    pnlValores->setObjectName(QStringLiteral("pnlValores"));
    auto* vl = new QVBoxLayout(pnlValores);
    auto valor = [&](const char* nome) {
        auto* l = new QLabel(pnlValores);
        l->setObjectName(QString::fromLatin1(nome));
        // Each detail caption starts hidden and linhaMudou shows it only when it has a value.
        l->hide();
        vl->addWidget(l);
        return l;
    };
    lblDepositado = valor("lblDepositado");
    lblRepassado = valor("lblRepassado");
    lblCompensado = valor("lblCompensado");
    lblDevolvido = valor("lblDevolvido");
    il->addWidget(pnlValores, 1);
    auto* leg = new QVBoxLayout;
    leg->addWidget(legenda(pnlInferior, QStringLiteral("Atrasado ou Devolvido"), Vermelho));
    leg->addWidget(legenda(pnlInferior, QStringLiteral("A Compensar"), Amarelo));
    leg->addWidget(legenda(pnlInferior, QStringLiteral("Compensado ou Repassado"), Verde));
    il->addLayout(leg);
    layoutPrincipal()->addWidget(pnlInferior);

    // The deposit / pass-on box.
    pnlDestino = new QFrame(this);
    pnlDestino->setObjectName(QStringLiteral("pnlDestino"));
    pnlDestino->setFrameShape(QFrame::StyledPanel);
    auto* dl = new QHBoxLayout(pnlDestino);
    lblDestino = new QLabel(pnlDestino);
    lblDestino->setObjectName(QStringLiteral("lblDestino"));
    edtDestino = new QLineEdit(pnlDestino);
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    edtDestino->setMaxLength(Cheques::TamanhoDestino);
    maiusculas(edtDestino);
    edtDestino->installEventFilter(this);
    auto* ok = botao(pnlDestino, "btnOkDestino", QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &TFrmCheques::ConfirmarDestino);
    auto* cancela = botao(pnlDestino, "btnCancelarDestino", QStringLiteral("x"));
    // The x only hides the box; nothing is written.
    connect(cancela, &QPushButton::clicked, pnlDestino, &QWidget::hide);
    dl->addWidget(lblDestino);
    dl->addWidget(edtDestino, 1);
    dl->addWidget(ok);
    dl->addWidget(cancela);
    pnlDestino->hide();
    layoutPrincipal()->addWidget(pnlDestino);

    // A new current row reapplies the row rule.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linhaMudou(); });
    // After a reset the row rule runs from a zero-length timer, once control returns to the event
    // loop, rather than inside the reset signal.
    connect(modelo(), &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { linhaMudou(); }); });

    // A failure while reading customers or suppliers is shown and the form still opens, with those
    // filter lists possibly incomplete.
    try {
        // The customers, many, are read a page at a time as the list is scrolled or a name typed.
        ListaBusca l;
        l.select = Cheques::clientesDoFiltro();
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")); };
        l.linhaVazia = true;
        cbClienteFiltro->abrir(l);
        // The supplier list starts with an empty item whose data is an empty string.
        cbFornecedorFiltro->addItem(QString(), QString());
        for (const Cheques::Pessoa& p : Cheques::contrapartes(true, false))
            cbFornecedorFiltro->addItem(p.nome, p.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCheques::carregarLista()
{
    modelo()->abrir(m_consulta);
}

void TFrmCheques::mostrarApenas(int indice)
{
    // A cleared combo reports -1; any index outside the picker's items is ignored.
    if (indice < 0 || indice >= Cheques::itensMostrar().size())
        return;
    m_consulta = Cheques::lista(Cheques::Mostrar(indice));
    reabrir();
}

int TFrmCheques::codigoAtual() const
{
    const int r = linhaAtual();
    // 0 means no row is selected.
    return r < 0 ? 0 : modelo()->inteiro(r, QStringLiteral("COD_GERAL_CHEQUE"));
}

std::optional<Cheques::Registro> TFrmCheques::registroAtual() const
{
    const int r = linhaAtual();
    if (r < 0)
        return std::nullopt;
    const RowModel* m = modelo();
    Cheques::Registro c;
    c.codigo = m->inteiro(r, QStringLiteral("COD_GERAL_CHEQUE"));
    const QString tipo = campoTexto(m->valor(r, QStringLiteral("TIPO_CHEQUE")));
    // A blank type or situation becomes a space, so acoes always receives a character.
    c.tipo = tipo.isEmpty() ? QChar(u' ') : tipo.at(0);
    const QString sit = campoTexto(m->valor(r, QStringLiteral("SITUACAO")));
    c.situacao = sit.isEmpty() ? QChar(u' ') : sit.at(0);
    c.compensacao = m->valor(r, QStringLiteral("DATA_COMPENSACAO")).toDate();
    c.devolvido = m->valor(r, QStringLiteral("DEVOLVIDO")).toDate();
    c.depositado = campoTexto(m->valor(r, QStringLiteral("DEPOSITADO")));
    c.repassado = campoTexto(m->valor(r, QStringLiteral("REPASSADO")));
    // Only the text S marks a deleted cheque.
    c.excluido = campoTexto(m->valor(r, QStringLiteral("EXCLUIDO"))) == QLatin1String("S");
    return c;
}

// The row rule: the commands the selected cheque's state allows, and what it went through.
void TFrmCheques::linhaMudou()
{
    const std::optional<Cheques::Registro> r = registroAtual();
    // With no row selected the buttons follow a default-constructed Acoes.
    const Cheques::Acoes a = r ? Cheques::acoes(*r) : Cheques::Acoes{};
    btnCompensar->setEnabled(a.compensar);
    btnDevolver->setEnabled(a.devolver);
    btnDepositar->setEnabled(a.depositar);
    btnRepassar->setEnabled(a.repassar);
    btnRegularizar->setEnabled(a.regularizar);
    // Delete needs both the screen permission, asked with whether the list has rows, and the
    // cheque's own rule.
    const PermissoesTela p = PermissaoTela(modelo()->rowCount() > 0);
    btnExcluir->setEnabled(p.excluir && a.excluir);

    auto mostrar = [](QLabel* l, const QString& rotulo, const QString& valor) {
        // A caption is visible only when it has a value; its text is the label, a space and the
        // value.
        l->setVisible(!valor.isEmpty());
        l->setText(rotulo + QLatin1Char(' ') + valor);
    };
    auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    mostrar(lblDepositado, QStringLiteral("Depositado:"), r ? r->depositado : QString());
    mostrar(lblRepassado, QStringLiteral("Repassado:"), r ? r->repassado : QString());
    // A passed-on cheque carries the day it was passed on as its clearing date.
    mostrar(lblCompensado, QStringLiteral("Compensado:"), r && r->repassado.isEmpty() ? data(r->compensacao) : QString());
    mostrar(lblDevolvido, QStringLiteral("Devolvido:"), r ? data(r->devolvido) : QString());
}

void TFrmCheques::aposOperacao()
{
    reabrir();
    linhaMudou();
}

// Shared by the steps that need only a yes: it checks the button itself, so a call while the
// button is disabled or with no row does nothing. The operation's result is not checked, and the
// list is reopened either way.
void TFrmCheques::perguntarEExecutar(QPushButton* botao, const QString& pergunta, bool (*operacao)(int, Database&))
{
    const int k = codigoAtual();
    if (!botao->isEnabled() || k <= 0 || !askYesNo(pergunta))
        return;
    operacao(k, Database::session());
    aposOperacao();
}

void TFrmCheques::Compensar()
{
    perguntarEExecutar(btnCompensar, QStringLiteral("Deseja Realmente Registrar a Compensação do Cheque Selecionado?"),
                       &Cheques::compensar);
}

// F4 skips the button state and asks acoes for compensarPelaTecla instead.
void TFrmCheques::CompensarPelaTecla()
{
    const std::optional<Cheques::Registro> r = registroAtual();
    if (!r || r->codigo <= 0 || !Cheques::acoes(*r).compensarPelaTecla
        || !askYesNo(QStringLiteral("Deseja Realmente Registrar a Compensação do Cheque Selecionado?")))
        return;
    Cheques::compensar(r->codigo, Database::session());
    aposOperacao();
}

void TFrmCheques::Devolver()
{
    perguntarEExecutar(btnDevolver, QStringLiteral("Deseja Realmente Registrar a Devolução do Cheque Selecionado?"),
                       &Cheques::devolver);
}

void TFrmCheques::Regularizar()
{
    perguntarEExecutar(btnRegularizar, QStringLiteral("Deseja Realmente Registrar a Regularização do Cheque Selecionado?"),
                       &Cheques::regularizar);
}

void TFrmCheques::abrirDestino(const QString& rotulo)
{
    lblDestino->setText(rotulo);
    edtDestino->clear();
    pnlDestino->show();
    edtDestino->setFocus();
}

void TFrmCheques::Depositar()
{
    // Deposit and pass-on open the same destination box; the caption chosen here later decides
    // which step ConfirmarDestino runs.
    if (btnDepositar->isEnabled() && codigoAtual() > 0)
        abrirDestino(QStringLiteral("Depositar:"));
}

void TFrmCheques::Repassar()
{
    if (btnRepassar->isEnabled() && codigoAtual() > 0)
        abrirDestino(QStringLiteral("Repassar Para:"));
}

void TFrmCheques::ConfirmarDestino()
{
    const int k = codigoAtual();
    // Ignored when no row is selected or the box is already closed.
    if (k <= 0 || !pnlDestino->isVisible())
        return;
    // The text is taken before the box is cleared and hidden.
    const QString texto = edtDestino->text();
    edtDestino->clear();
    pnlDestino->hide();
    // The step is picked by the caption abrirDestino wrote, so this string must match the one
    // Repassar passes.
    if (lblDestino->text() == QLatin1String("Repassar Para:"))
        Cheques::repassar(k, texto);
    else
        Cheques::depositar(k, texto);
    aposOperacao();
}

bool TFrmCheques::abrirEditor()
{
    // OP "I" opens the editor for a new cheque with code 0; any other mode edits the selected one.
    TFrmCadCheques editor(OP, OP == QLatin1String("I") ? 0 : codigoAtual(), this);
    openModal(&editor);
    if (editor.codigoGravado > 0)
        Aux = QString::number(editor.codigoGravado);
    // True when the editor was not cancelled or has saved a cheque.
    return !editor.cancelado() || editor.codigoGravado > 0;
}

bool TFrmCheques::excluirRegistro(int linha)
{
    const int k = modelo()->inteiro(linha, QStringLiteral("COD_GERAL_CHEQUE"));
    // With no code or a "no" answer, nothing is deleted and false is returned.
    if (k <= 0 || !askYesNo(QStringLiteral("Deseja Realmente Excluir esse Cheque?")))
        return false;
    return Cheques::excluir(k);
}

void TFrmCheques::entradaDoFiltro()
{
    const auto c = Cheques::Campo(filtroEscolhido());
    const bool data = c == Cheques::Campo::DataCompensacao || c == Cheques::Campo::DataEmissao
        || c == Cheques::Campo::Predatado;
    edtFiltro()->setVisible(!data && c != Cheques::Campo::Cliente && c != Cheques::Campo::Fornecedor);
    edtDataFiltro->setVisible(data);
    cbClienteFiltro->setVisible(c == Cheques::Campo::Cliente);
    cbFornecedorFiltro->setVisible(c == Cheques::Campo::Fornecedor);
    // The clearing date starts at today; the other two date fields keep whatever date the box last
    // held.
    if (data && c == Cheques::Campo::DataCompensacao)
        edtDataFiltro->setDate(Clock::today());
    QWidget* foco = data ? static_cast<QWidget*>(edtDataFiltro)
        : c == Cheques::Campo::Cliente ? static_cast<QWidget*>(cbClienteFiltro)
        : c == Cheques::Campo::Fornecedor ? static_cast<QWidget*>(cbFornecedorFiltro)
                                        : static_cast<QWidget*>(edtFiltro());
    // Focus moves from a zero-length timer, after the option change in progress has been handled.
    QTimer::singleShot(0, foco, [foco] { foco->setFocus(); });
}

void TFrmCheques::pesquisar(int opcao, const QString& texto)
{
    const auto c = Cheques::Campo(opcao);
    QVariant valor;
    switch (c) {
    case Cheques::Campo::Valor:
        // Empty text leaves valor null.
        if (!texto.isEmpty()) {
            const std::optional<Money> m = Money::parse(texto);
            if (m) {
                valor = QVariant::fromValue(*m);
            } else if (texto.contains(QRegularExpression(QStringLiteral("^[0-9.]+(,[0-9]*)?$")))) {
                valor = texto; // a number beyond any amount: nothing is found
            } else {
                showMessage(QStringLiteral("Valor do Cheque Inválido!"));
                return;
            }
        }
        break;
    case Cheques::Campo::Numero:
        if (!texto.isEmpty()) {
            const std::optional<int> n = Cheques::numeroCheque(texto);
            if (n) {
                valor = *n;
            } else if (QString(texto).remove(u' ').contains(QRegularExpression(QStringLiteral("^[0-9]+$")))) {
                valor = texto; // digits beyond any cheque's number: nothing is found
            } else {
                showMessage(Cheques::NumeroInvalido);
                return;
            }
        }
        break;
    case Cheques::Campo::DataCompensacao:
    case Cheques::Campo::DataEmissao:
    // Date fields search by the date box, not by the typed text.
    case Cheques::Campo::Predatado: valor = edtDataFiltro->date(); break;
    // Customer and supplier search by the chosen item's data; the empty supplier item gives an
    // empty string.
    case Cheques::Campo::Cliente: valor = cbClienteFiltro->currentData().toString(); break;
    case Cheques::Campo::Fornecedor: valor = cbFornecedorFiltro->currentData().toString(); break;
    default: valor = texto; break;
    }
    // m_consulta now holds the search, which carregarLista will reopen.
    m_consulta = Cheques::pesquisa(c, valor);
    modelo()->abrir(m_consulta);
}

bool TFrmCheques::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Both the main and the keypad Enter keys count.
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // Enter in the destination box confirms it and Escape closes it; both keys are consumed.
        if (o == edtDestino && enter) {
            ConfirmarDestino();
            return true;
        }
        if (o == edtDestino && k == Qt::Key_Escape) {
            pnlDestino->hide();
            return true;
        }
        if (o == edtDataFiltro || o == cbClienteFiltro || o == cbFornecedorFiltro) {
            if (enter) {
                // Enter in a date or pick box clicks the panel's btnLocalizar when one exists, and
                // is consumed either way.
                if (auto* b = painelFiltros()->findChild<QPushButton*>(QStringLiteral("btnLocalizar")))
                    b->click();
                return true;
            }
            if (k == Qt::Key_Escape) {
                // Escape closes the whole filter panel.
                painelFiltros()->hide();
                return true;
            }
            // In the date box, as in the text box, the arrows move to the previous or next
            // option; "Titular" (the last) is reached only by clicking.
            if (o == edtDataFiltro && (k == Qt::Key_Up || k == Qt::Key_Down)) {
                const int passo = k == Qt::Key_Down ? 1 : -1;
                // A step is taken only while the target index stays below Titular's, so Down never
                // lands on it.
                if (filtroEscolhido() + passo < int(Cheques::Campo::Titular))
                    moverFiltro(passo);
                return true;
            }
        }
    }
    // The value option: the box drops its points while typed in and shows the amount after.
    if (o == edtFiltro() && Cheques::Campo(filtroEscolhido()) == Cheques::Campo::Valor) {
        if (e->type() == QEvent::FocusIn)
            edtFiltro()->setText(qev::TiraPontoTracoBarra(edtFiltro()->text()));
        else if (e->type() == QEvent::FocusOut) {
            // Left empty it reads "0,00", which then looks for the cheques of value zero.
            const QString t = edtFiltro()->text().trimmed();
            const std::optional<Money> m = t.isEmpty() ? std::optional<Money>(Money()) : Money::parse(t);
            // Text that does not parse as an amount is left as typed.
            if (m)
                edtFiltro()->setText(m->format());
        }
    }
    // Events not consumed above, the focus events included, go on to ListForm.
    return ListForm::eventFilter(o, e);
}

void registrarTelasCheques()
{
    // The list and report screens are registered by class name, each with a factory taking the
    // parent widget.
    registrarTela(QStringLiteral("TFrmCheques"), [](QWidget* p) { return new TFrmCheques(p); });
    registrarTela(QStringLiteral("TFrmRelCheques"), [](QWidget* p) { return new TFrmRelCheques(p); });
}
