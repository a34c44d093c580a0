/*
 * Shows the registers and the day of the selected one, and runs the cashier's commands. montar
 * builds the grids, the balance panel, the command rows and the shortcuts once. showEvent applies
 * the session's rights and calls abrirCaixas, which reloads the register list, selects its newest
 * row and calls selecionar. selecionar reads the balances and both movement lists on a background
 * worker; each read gets a number, and a reply is dropped once a later read has been asked for.
 * mostrarExtrato fills the panel and grids. Most commands open another dialog modally and call
 * abrirCaixas afterwards, so the screen always reflects the database.
 */
#include "UnitCaixa.h"

#include "ParametrosEdicao.h"
#include "AberturaCaixa.h"
#include "Caixa.h"
#include "Clock.h"
#include "ControleCaixa.h"
#include "ControlesVendas.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasDedicadas.h"
#include "TelaLeitura.h"
#include "UnitCadCaixa.h"
#include "UnitQEV.h"
#include "UnitRetiraDinheiro.h"
#include "UnitVendasInacabadas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>

#include <memory>

using ControlesVendas::botao;
using ControlesVendas::grade;

namespace {

// Puts the currency sign before Money::format's text. Only the balance panel uses it; the
// statement line under the grids shows bare format() text.
QString rs(const Money& m) { return QStringLiteral("R$ ") + m.format(); }

// Both movement grids use these columns, and only the value column's title differs. IDENTIFICADOR
// and FORMA_PAG have no title and zero width, and montar hides them as columns 4 and 5, so
// reordering this list breaks that hiding. The reversal handlers read IDENTIFICADOR and the first
// three characters of TIPO.
QList<ColunaGrade> colunasMovimento(const QString& tituloValor)
{
    return {{QStringLiteral("TIPO"), QStringLiteral("Histórico"), ColunaGrade::Texto, 420},
            {QStringLiteral("DATA_MOV"), QStringLiteral("Data da Movimentação"), ColunaGrade::Data, 120},
            {QStringLiteral("VALOR"), tituloValor, ColunaGrade::Dinheiro, 100},
            {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 90},
            {QStringLiteral("IDENTIFICADOR"), QString(), ColunaGrade::Texto, 0},
            {QStringLiteral("FORMA_PAG"), QString(), ColunaGrade::Texto, 0}};
}

// An empty label with an object name, so it can be found by name; the text is set later by
// Timer1Timer, mostrarExtrato and selecionar.
QLabel* rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// The action belongs to the dialog and is added to it, so its key works anywhere in the window
// with WindowShortcut context, even for actions that appear in no menu (F1, F3, F5).
QAction* atalho(QDialog* tela, const char* nome, const QString& texto, const QKeySequence& tecla)
{
    auto* a = new QAction(texto, tela);
    a->setObjectName(QLatin1String(nome));
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WindowShortcut);
    tela->addAction(a);
    return a;
}

// A button's command runs only while the button can be pressed.
bool pode(const QPushButton* b) { return !b->isHidden() && b->isEnabled(); }

} // namespace

// montar builds every widget and connection before the first resize.
TFrmCaixa::TFrmCaixa(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCaixa"));
    setWindowTitle(QStringLiteral("Caixa"));
    montar();
    // The cashier's whole screen: it opens as large as the screen allows (the opener bounds
    // it), so that every column of the three grids is in view.
    resize(1280, 800);
}

// Builds the screen top-down: shortcuts, caption, register grid and balance panel, two command
// rows, the day's two movement grids, and the statement line. Then it wires the signals and the
// clock. Nothing is read from the database here; that waits for showEvent.
void TFrmCaixa::montar()
{
    auto* raiz = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // A disabled action serves as a text label at the head of the menu bar.
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    actAbrir = atalho(this, "actAbrir", QStringLiteral("|| Abrir  - (F2) ||"), QKeySequence(Qt::Key_F2));
    actAlterar = atalho(this, "actAlterar", QStringLiteral("|| Alterar - (Insert) ||"), QKeySequence(Qt::Key_Insert));
    actExcluir = atalho(this, "actExcluir", QStringLiteral("|| Excluir - (Delete) ||"), QKeySequence(Qt::Key_Delete));
    actSair = atalho(this, "actSair", QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X));
    for (QAction* a : {actAbrir, actAlterar, actExcluir, actSair})
        menu->addAction(a);
    raiz->setMenuBar(menu);
    // F2 goes through pode like the button, so it does nothing while "Abrir Caixa" is disabled.
    // Insert, Delete and Ctrl+X go straight to their slots; AlterarClick and ExcluirClick check
    // the session's rights themselves.
    connect(actAbrir, &QAction::triggered, this, [this] {
        if (pode(btnAbrir))
            btnAbrirClick();
    });
    connect(actAlterar, &QAction::triggered, this, &TFrmCaixa::AlterarClick);
    connect(actExcluir, &QAction::triggered, this, &TFrmCaixa::ExcluirClick);
    connect(actSair, &QAction::triggered, this, &TFrmCaixa::btnSairClick);
    // Hidden commands: keys of their own, acting only while their buttons can be pressed.
    connect(atalho(this, "actVenda", QStringLiteral("Realizar Venda"), QKeySequence(Qt::Key_F1)), &QAction::triggered, this, [this] {
        if (pode(btnVenda))
            btnVendaClick();
    });
    connect(atalho(this, "actBaixa", QStringLiteral("Baixa de Pagamentos"), QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
            [this] {
                if (pode(btnBaixa))
                    btnBaixaClick();
            });
    // F5 has no button guard: it always empties the pre-sale box and focuses it.
    connect(atalho(this, "actPreVenda", QStringLiteral("Pré-Venda"), QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
            &TFrmCaixa::PreVendaF5);

    lblCaption = rotulo(this, "lblCaption");
    // A bold font three points larger, reused for the day's title and the four statement labels.
    QFont f = lblCaption->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblCaption->setFont(f);
    raiz->addWidget(lblCaption);

    // registers and balances
    auto* topo = new QHBoxLayout;
    tCaixa = new RowModel(this);
    tCaixa->setColunas({{QStringLiteral("DATA_ABERT"), QStringLiteral("Data de Abertura"), ColunaGrade::Data, 100},
                        {QStringLiteral("HORA_ABERT"), QStringLiteral("Hora de Abertura"), ColunaGrade::Hora, 90},
                        {QStringLiteral("TURNO"), QStringLiteral("Turno"), ColunaGrade::Inteiro, 50},
                        {QStringLiteral("DATA_FECHA"), QStringLiteral("Data de Fechamento"), ColunaGrade::Data, 110},
                        {QStringLiteral("HORA_FECHA"), QStringLiteral("Hora de Fechamento"), ColunaGrade::Hora, 110},
                        {QStringLiteral("VALOR_ABERT"), QStringLiteral("Saldo na Abertura"), ColunaGrade::Dinheiro, 110},
                        {QStringLiteral("VALOR_FECHA"), QStringLiteral("Saldo no Fechamento"), ColunaGrade::Dinheiro, 120},
                        {QStringLiteral("USUARIO"), QStringLiteral("Responsável"), ColunaGrade::Texto, 90},
                        {QStringLiteral("ID_CAIXA"), QString(), ColunaGrade::Inteiro, 0}});
    dbgCaixa = grade(this, "dbgCaixa", tCaixa);
    // Column 8 is ID_CAIXA, matched by position in the list above. It is hidden from view, but
    // caixaSelecionado still reads it by name.
    dbgCaixa->setColumnHidden(8, true);
    dbgCaixa->horizontalHeader()->setStretchLastSection(true);
    // Right-click menu on the register grid; its action reloads the list through abrirCaixas.
    auto* mostrarTodos = new QAction(QStringLiteral("Mostrar Todos  - Organizar Por Código"), dbgCaixa);
    mostrarTodos->setObjectName(QStringLiteral("actMostrarTodos"));
    dbgCaixa->addAction(mostrarTodos);
    dbgCaixa->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mostrarTodos, &QAction::triggered, this, &TFrmCaixa::MostrarTodos);
    topo->addWidget(dbgCaixa, 1);

    auto* painel = new QGroupBox(QStringLiteral("Saldo Atual Detalhado do Caixa"), this);
    painel->setObjectName(QStringLiteral("pnlSaldos"));
    auto* ls = new QVBoxLayout(painel);
    lblSaldoAtual = rotulo(painel, "lblSaldoAtual");
    // The total in bold, at the size of the lines under it: the panel keeps the width of
    // its card line, so that the register grid beside it keeps every column in view.
    QFont negrito = lblSaldoAtual->font();
    negrito.setBold(true);
    lblSaldoAtual->setFont(negrito);
    lblDinheiro = rotulo(painel, "lblDinheiro");
    lblCartoes = rotulo(painel, "lblCartoes");
    lblVisa = rotulo(painel, "lblVisa");
    lblMaster = rotulo(painel, "lblMaster");
    lblHiper = rotulo(painel, "lblHiper");
    lblCheque = rotulo(painel, "lblCheque");
    for (QLabel* l : {lblSaldoAtual, lblDinheiro, lblCartoes, lblVisa, lblMaster, lblHiper, lblCheque})
        ls->addWidget(l);
    // As wide as the largest of its lines at millions, each on one line: the panel keeps its
    // width as the day's figures grow.
    painel->setFixedWidth(
        std::max(lblCartoes->fontMetrics().horizontalAdvance(QStringLiteral("Total em Cartões de Crédito  -  R$ 9.999.999,99")),
                 lblSaldoAtual->fontMetrics().horizontalAdvance(QStringLiteral("Saldo Atual do Caixa  -  R$ 9.999.999,99")))
        + 40);
    topo->addWidget(painel, 0);
    raiz->addLayout(topo, 2);

    // commands
    auto* cmds = new QHBoxLayout;
    btnAbrir = botao(this, cmds, "btnAbrir", QStringLiteral("Abrir Caixa"));
    btnFechar = botao(this, cmds, "btnFechar", QStringLiteral("Fechar Movimento"));
    btnOperacoes = botao(this, cmds, "btnOperacoes", QStringLiteral("Operações Financeiras"));
    btnVenda = botao(this, cmds, "btnVenda", QStringLiteral("(F1) - Realizar Venda"));
    btnBaixa = botao(this, cmds, "btnBaixa", QStringLiteral("(F3) - Baixa de Crediário"));
    btnCrediario = botao(this, cmds, "btnCrediario", QStringLiteral("Crediário"));
    cmds->addWidget(new QLabel(QStringLiteral("(F5) Pré-Venda:"), this));
    edtPreVenda = new QLineEdit(this);
    edtPreVenda->setObjectName(QStringLiteral("edtPreVenda"));
    // At most nine characters, so any all-digit entry fits an int when edtPreVendaEnter parses it:
    // 999999999 is below 2147483647.
    edtPreVenda->setMaxLength(9);
    edtPreVenda->setMaximumWidth(90);
    cmds->addWidget(edtPreVenda);
    cmds->addStretch(1);
    raiz->addLayout(cmds);
    // A second row, so that the screen fits a 1280-pixel screen with every caption whole.
    auto* cmds2 = new QHBoxLayout;
    btnInformacoes = botao(this, cmds2, "btnInformacoes", QStringLiteral("Informações"));
    btnEspelho = botao(this, cmds2, "btnEspelho", QStringLiteral("Espelho do Movimento Diário"));
    cmds2->addStretch(1);
    btnLogOff = botao(this, cmds2, "btnLogOff", QStringLiteral("LogOff..."));
    btnSair = botao(this, cmds2, "btnSair", QStringLiteral("Sair"));
    raiz->addLayout(cmds2);

    // the day
    lblMovimentacoes = rotulo(this, "lblMovimentacoes");
    lblMovimentacoes->setFont(f);
    raiz->addWidget(lblMovimentacoes);
    auto* listas = new QHBoxLayout;
    auto* le = new QVBoxLayout;
    tMov = new RowModel(this);
    tMov->setColunas(colunasMovimento(QStringLiteral("Entrada (R$)")));
    dbgMov = grade(this, "dbgMov", tMov);
    // Hides IDENTIFICADOR and FORMA_PAG, the fifth and sixth entries of colunasMovimento.
    dbgMov->setColumnHidden(4, true);
    dbgMov->setColumnHidden(5, true);
    ControlesVendas::primeiraColunaElastica(dbgMov);
    le->addWidget(dbgMov);
    btnEstornar = botao(this, le, "btnEstornar", QStringLiteral("Estornar"));
    btnEstornar->setToolTip(QStringLiteral("Estonar Entrada"));
    listas->addLayout(le);
    auto* lsai = new QVBoxLayout;
    tSaidas = new RowModel(this);
    tSaidas->setColunas(colunasMovimento(QStringLiteral("Saída (R$)")));
    dbgSaidas = grade(this, "dbgSaidas", tSaidas);
    dbgSaidas->setColumnHidden(4, true);
    dbgSaidas->setColumnHidden(5, true);
    ControlesVendas::primeiraColunaElastica(dbgSaidas);
    lsai->addWidget(dbgSaidas);
    btnRemoverRetirada = botao(this, lsai, "btnRemoverRetirada", QStringLiteral("Remover"));
    btnRemoverRetirada->setToolTip(QStringLiteral("Remover Retirada"));
    listas->addLayout(lsai);
    raiz->addLayout(listas, 3);

    lblSaldoAnterior = rotulo(this, "lblSaldoAnterior");
    lblEntradas = rotulo(this, "lblEntradas");
    lblSaidas = rotulo(this, "lblSaidas");
    lblSaldoFinal = rotulo(this, "lblSaldoFinal");
    for (QLabel* l : {lblSaldoAnterior, lblEntradas, lblSaidas, lblSaldoFinal})
        l->setFont(f);
    auto* extrato = ControlesVendas::linhaDoExtrato(this, lblSaldoAnterior, lblEntradas, lblSaidas, lblSaldoFinal);
    raiz->addLayout(extrato);

    connect(btnAbrir, &QPushButton::clicked, this, &TFrmCaixa::btnAbrirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmCaixa::btnFecharClick);
    connect(btnOperacoes, &QPushButton::clicked, this, &TFrmCaixa::btnOperacoesClick);
    connect(btnVenda, &QPushButton::clicked, this, &TFrmCaixa::btnVendaClick);
    connect(btnBaixa, &QPushButton::clicked, this, &TFrmCaixa::btnBaixaClick);
    connect(btnCrediario, &QPushButton::clicked, this, &TFrmCaixa::btnCrediarioClick);
    connect(btnInformacoes, &QPushButton::clicked, this, &TFrmCaixa::btnInformacoesClick);
    connect(btnEspelho, &QPushButton::clicked, this, &TFrmCaixa::btnEspelhoClick);
    connect(btnEstornar, &QPushButton::clicked, this, &TFrmCaixa::btnEstornarClick);
    connect(btnRemoverRetirada, &QPushButton::clicked, this, &TFrmCaixa::btnRemoverRetiradaClick);
    connect(btnLogOff, &QPushButton::clicked, this, &TFrmCaixa::btnLogOffClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmCaixa::btnSairClick);
    // A change of register row starts a read, except while abrirCaixas is reloading. Resetting the
    // model and setting the current row would otherwise start reads that abrirCaixas's own single
    // call to selecionar makes redundant.
    connect(dbgCaixa->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_carregando)
            selecionar();
    });
    // A change of movement row only decides again which of the reversal buttons show.
    connect(dbgMov->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmCaixa::atualizarBotoesMovimento);
    connect(dbgSaidas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmCaixa::atualizarBotoesMovimento);
    // The filter catches Enter in the pre-sale box; see eventFilter.
    edtPreVenda->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmCaixa::Timer1Timer);
    // Fills the caption once now, so it is not empty before the first tick. The timer itself
    // starts only in showEvent and stops in done.
    Timer1Timer();
    aplicarHabitos(this, false);
}

// Runs its setup on the first show only, guarded by m_aberto; a later show neither reloads nor
// rereads the rights.
void TFrmCaixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    const Sessao& s = Sessao::atual();
    // Rights are taken from the current session at the time of the first show. btnAbrirClick
    // checks INCLUI again, so calling the public slot directly also respects it.
    btnAbrir->setEnabled(s.INCLUI);
    actAbrir->setEnabled(s.INCLUI);
    actAlterar->setEnabled(s.ALTERA);
    actExcluir->setEnabled(s.EXCLUI);
    // Without the financial right only the most recent register is seen.
    dbgCaixa->setEnabled(s.MOVIMENTOS);
    // The credit desk button depends on a stored parameter, not on a user right.
    btnCrediario->setEnabled(tParametros().flag(QStringLiteral("CAIXA_COM_CREDIARIO")));
    Timer1->start();
    abrirCaixas();
}

void TFrmCaixa::done(int r)
{
    // Stops the clock before the dialog closes, so no tick rewrites the caption of a closed
    // screen.
    Timer1->stop();
    QDialog::done(r);
    // The session's gate looks at the register again (a dedicated workstation's dispatch
    // reopens this screen by itself).
    if (FrmQEV && !FrmQEV->encerrada())
        QTimer::singleShot(0, FrmQEV, [] {
            if (FrmQEV && !FrmQEV->encerrada())
                FrmQEV->ControleMouse();
        });
}

void TFrmCaixa::Timer1Timer()
{
    // The caption shows the session user, the date as dd/MM/yyyy and the time as hh:mm:ss,
    // refreshed once a second.
    const QDateTime agora = Clock::now();
    lblCaption->setText(QStringLiteral("Caixa - (") + Sessao::atual().usuario + QStringLiteral(") - ")
                        + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                        + agora.time().toString(QStringLiteral("hh:mm:ss")));
}

int TFrmCaixa::caixaSelecionado() const
{
    // With no current index the row is -1, which gives 0, the "none" key.
    const int r = dbgCaixa->currentIndex().row();
    return r >= 0 ? tCaixa->inteiro(r, QStringLiteral("ID_CAIXA")) : 0;
}

bool TFrmCaixa::selecionadoAberto() const
{
    const int r = dbgCaixa->currentIndex().row();
    // A register counts as open when its closing date is null; with no current row it is not open.
    return r >= 0 && tCaixa->valor(r, QStringLiteral("DATA_FECHA")).isNull();
}

// ------------------------------------------------------------------ the register list

void TFrmCaixa::abrirCaixas()
{
    // Raised before the query so that selection changes during the load start no reads. On an SQL
    // error it is lowered and the old statement stays on screen, since selecionar is not called.
    m_carregando = true;
    try {
        // Without the financial right the list holds the most recent register alone: the
        // earlier days are not to be seen, whichever way the grid is reached.
        const QString colunas = QStringLiteral("ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, DATA_FECHA, HORA_FECHA, VALOR_ABERT, "
                                               "VALOR_FECHA, USUARIO FROM CAIXA");
        // With MOVIMENTOS every register comes in ascending key order; without it, FIRST 1 with
        // descending order gives the newest alone. Either way the last row is the newest: keys
        // 1..5 ascending put key 5 at row 4, and a single row is row 0.
        Sql q(Sessao::atual().MOVIMENTOS ? QStringLiteral("SELECT ") + colunas + QStringLiteral(" ORDER BY ID_CAIXA")
                                         : QStringLiteral("SELECT FIRST 1 ") + colunas + QStringLiteral(" ORDER BY ID_CAIXA DESC"));
        q.exec();
        tCaixa->carregar(q);
    } catch (const SqlError& e) {
        m_carregando = false;
        showError(e.message());
        return;
    }
    // An empty list leaves no current row, so selecionar sees key 0 and shows an empty statement.
    if (tCaixa->rowCount() > 0)
        dbgCaixa->setCurrentIndex(tCaixa->index(tCaixa->rowCount() - 1, 0));
    m_carregando = false;
    // The only read started by a reload, after m_carregando is lowered.
    selecionar();
}

void TFrmCaixa::MostrarTodos() { abrirCaixas(); }

// What the screen shows of one register, read on the reading thread.
struct TFrmCaixa::Leitura {
    // 0 when no register is selected; mostrarExtrato then leaves m_caixaMostrado as it was.
    int idCaixa = 0;
    Caixa::Saldos saldos;
    // Empty when Caixa::cabecalho finds no header for the register. The lists are then not read,
    // and mostrarExtrato clears the grids.
    std::optional<Caixa::Extrato> extrato;
    RowModel::Lidas entradas, saidas;
    Money totalEntradas, totalSaidas;
    // Set when any step of the read threw. The panel still shows whatever balances were read, but
    // the statement is zeroed and the grids cleared.
    QString erro;
};

namespace {

// The statement's list of one side, made into its grid's cells (the grid's columns, copied:
// the screen may be gone before the read ends), and its total.
void lerLista(const QString& sql, const Caixa::Extrato& e, const QList<ColunaGrade>& colunas, Database& db,
              RowModel::Lidas& linhas, Money& total)
{
    // Caixa::vincular binds the header's values into the query before it runs. The loop adds every
    // row's VALOR into total with +=, so the caller must pass a zero total; Leitura's defaults are
    // zero. A model of its own, built from the copied columns, turns the rows into cells without
    // touching the screen's models from the worker.
    Sql q(sql, db);
    Caixa::vincular(q, e);
    q.exec();
    while (q.next())
        total += q.money(QStringLiteral("VALOR"));
    RowModel modelo;
    modelo.setColunas(colunas);
    linhas = modelo.ler(q);
}

} // namespace

void TFrmCaixa::selecionar()
{
    // The register key and its open state decide which command buttons show, before any read
    // starts.
    const int id = caixaSelecionado();
    const bool aberto = id > 0 && selecionadoAberto();
    for (QPushButton* b : {btnFechar, btnOperacoes, btnVenda, btnBaixa, btnEspelho})
        b->setVisible(aberto);
    // Each call gets a new number. Only the reply whose number still equals m_extratoPedido is
    // shown, and lendo() stays true until then.
    const int pedido = ++m_extratoPedido;
    auto leitura = std::make_shared<Leitura>();
    leitura->idCaixa = id;
    // No register: the empty Leitura is shown at once, which zeroes the panel and clears the
    // grids, and nothing runs on the worker.
    if (id <= 0) {
        m_extratoMostrado = pedido;
        mostrarExtrato(*leitura);
        return;
    }
    // Another register's movements are not left on screen while this one's are read; the
    // same register's stay until they are read again. Nothing is undone from the grids
    // meanwhile.
    if (id != m_caixaMostrado) {
        m_caixaMostrado = 0;
        for (QLabel* l : {lblSaldoAtual, lblDinheiro, lblCartoes, lblVisa, lblMaster, lblHiper, lblCheque, lblMovimentacoes,
                          lblSaldoAnterior, lblEntradas, lblSaidas, lblSaldoFinal})
            l->clear();
        tMov->limpar();
        tSaidas->limpar();
    }
    // While the read is pending, lendo() is true, so this hides both reversal buttons.
    atualizarBotoesMovimento();
    // The balances and both lists in one snapshot of the database.
    auto ler = [leitura, id, mov = tMov->colunas(), saidas = tSaidas->colunas()](Database& db) {
        try {
            // One transaction around the balances, the header and both lists. On SqlError only the
            // message is kept, and tx is left without commit.
            Transaction tx(db);
            leitura->saldos = Caixa::saldos(id, db);
            leitura->extrato = Caixa::cabecalho(id, db);
            if (leitura->extrato) {
                lerLista(Caixa::sqlEntradasDoCaixa(), *leitura->extrato, mov, db, leitura->entradas, leitura->totalEntradas);
                lerLista(Caixa::sqlSaidasDoCaixa(), *leitura->extrato, saidas, db, leitura->saidas, leitura->totalSaidas);
            }
            tx.commit();
        } catch (const SqlError& e) {
            leitura->erro = e.message();
        }
    };
    // Example: clicking registers 3 then 4 quickly asks for reads 7 and 8; reply 7 finds
    // m_extratoPedido at 8 and is dropped, and the screen keeps reading until reply 8 is shown.
    // When semConexao is set, the same lambda runs here, synchronously, on the session's
    // connection before the result is shown.
    m_leitura.rodar(Database::session(), QStringLiteral("Caixa"), this, ler, [this, leitura, pedido, ler](bool semConexao, const QString&) {
        if (pedido != m_extratoPedido)
            return;   // a later read is on its way
        // No second connection to be had (the server's limit, say): read on this one.
        if (semConexao)
            ler(Database::session());
        m_extratoMostrado = pedido;
        if (!leitura->erro.isEmpty())
            showError(leitura->erro);
        mostrarExtrato(*leitura);
    });
}

void TFrmCaixa::mostrarExtrato(const Leitura& l)
{
    // The panel is filled from saldos every time, even after an error; with no register the values
    // are Money's defaults.
    const ValoresCaixa& v = l.saldos.valores;
    lblSaldoAtual->setText(QStringLiteral("Saldo Atual do Caixa  -  ") + rs(l.saldos.total));
    lblDinheiro->setText(QStringLiteral("Dinheiro  -  ") + rs(v.dinheiro));
    // The card line is the sum of the three card kinds: Visa 100, Mastercard 50 and Hipercard 25
    // show 175.
    lblCartoes->setText(QStringLiteral("Total em Cartões de Crédito  -  ") + rs(v.visa + v.master + v.hiper));
    lblVisa->setText(QStringLiteral("Visa  -  ") + rs(v.visa));
    lblMaster->setText(QStringLiteral("Mastercard  -  ") + rs(v.master));
    lblHiper->setText(QStringLiteral("Hipercard  -  ") + rs(v.hiper));
    lblCheque->setText(QStringLiteral("Cheque  -  ") + rs(v.cheque));
    // Zeroed first, so a failed read or a missing header shows zeros in the statement line rather
    // than the previous register's figures.
    SaldoAnterior = TotalEntradas = TotalSaidas = Money();
    if (l.extrato && l.erro.isEmpty()) {
        lblMovimentacoes->setText(l.extrato->titulo());
        SaldoAnterior = l.extrato->saldoAnterior;
        TotalEntradas = l.totalEntradas;
        TotalSaidas = l.totalSaidas;
        tMov->carregar(l.entradas);
        tSaidas->carregar(l.saidas);
    } else {
        lblMovimentacoes->clear();
        tMov->limpar();
        tSaidas->limpar();
    }
    // Recorded only for a real register, so selecionar knows whose movements the grids hold and
    // keeps them on screen while the same register is read again.
    if (l.idCaixa > 0)
        m_caixaMostrado = l.idCaixa;
    lblSaldoAnterior->setText(SaldoAnterior.format());
    lblEntradas->setText(TotalEntradas.format());
    lblSaidas->setText(TotalSaidas.format());
    // Previous balance plus entries minus exits: 500 + 300 - 120 shows 680.
    lblSaldoFinal->setText((SaldoAnterior + TotalEntradas - TotalSaidas).format());
    // The first row of each list becomes current, so the buttons reflect a real row.
    if (tMov->rowCount() > 0)
        dbgMov->setCurrentIndex(tMov->index(0, 0));
    if (tSaidas->rowCount() > 0)
        dbgSaidas->setCurrentIndex(tSaidas->index(0, 0));
    atualizarBotoesMovimento();
}

void TFrmCaixa::atualizarBotoesMovimento()
{
    // A movement is undone only from the statement as last read.
    const bool aberto = caixaSelecionado() > 0 && selecionadoAberto() && !lendo();
    const int re = dbgMov->currentIndex().row();
    // The first three characters of TIPO decide which actions are possible. A grid with no current
    // row gives empty text, which hides the button.
    const QString te = re >= 0 ? tMov->texto(re, QStringLiteral("TIPO")).left(3) : QString();
    // "Estornar" shows for the three prefixes btnEstornarClick asks about; "Remover" on the exits
    // side shows only for "(R)".
    btnEstornar->setVisible(aberto && (te == QLatin1String("(R)") || te == QLatin1String("(P)") || te == QLatin1String("(V)")));
    const int rs = dbgSaidas->currentIndex().row();
    const QString ts = rs >= 0 ? tSaidas->texto(rs, QStringLiteral("TIPO")).left(3) : QString();
    btnRemoverRetirada->setVisible(aberto && ts == QLatin1String("(R)"));
}

// ------------------------------------------------------------------ opening, showing, deleting, closing

void TFrmCaixa::btnAbrirClick()
{
    // The public slot checks the right itself, whatever called it.
    if (!Sessao::atual().INCLUI)
        return;
    try {
        // Opening is refused while any register is still open. An SQL error here also stops the
        // opening.
        if (AberturaCaixa::haCaixaAberto()) {
            showMessage(QStringLiteral("Primeiro Finalize o Caixa que se Encontra Aberto em Outra Data!"));
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The opening dialog gets mode "I" and an empty record.
    OP = QStringLiteral("I");
    TFrmCadCaixa abertura(OP, {}, this);
    openModal(&abertura);
    // A positive key means the dialog opened a register. The list is reloaded before the
    // unfinished sales are shown, and again after, so the grids reflect whatever was finished or
    // reversed there. On success OP keeps "I"; on cancel it is emptied.
    if (abertura.caixaAberto() > 0) {
        abrirCaixas();
        // A sale cut short before this register opened is shown now, to be finished or reversed.
        mostrarVendasInacabadas(this);
        abrirCaixas();
    } else {
        OP.clear();
    }
}

void TFrmCaixa::AlterarClick()
{
    if (!Sessao::atual().ALTERA)
        return;
    // No selected register means nothing to alter; no message is shown.
    const int id = caixaSelecionado();
    if (id <= 0)
        return;
    try {
        // An empty result means the register was not found, and the slot returns silently.
        const std::optional<RegistroCaixa> c = AberturaCaixa::ler(id);
        if (!c)
            return;
        OP = QStringLiteral("A");
        TFrmCadCaixa alterar(OP, *c, this);
        // OP keeps "A" only when the dialog was accepted.
        if (openModal(&alterar) != QDialog::Accepted)
            OP.clear();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCaixa::ExcluirClick()
{
    // The right is checked through confereDireito, given the action's name.
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Excluir Caixa")))
        return;
    const int id = caixaSelecionado();
    if (id <= 0)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Movimentação?")))
        return;
    try {
        // The list is reloaded only when the deletion was done; every outcome's text comes from
        // Caixa::mensagem.
        const Caixa::Exclusao r = Caixa::excluir(id);
        if (r == Caixa::Exclusao::Feita)
            abrirCaixas();
        showMessage(Caixa::mensagem(r));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCaixa::btnFecharClick()
{
    // Acts only while the button can be pressed and the selected register is open.
    if (!pode(btnFechar) || !selecionadoAberto())
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Fechar Este Turno de Caixa?")))
        return;
    try {
        // Caixa::fechar takes no key. The list is reloaded before its outcome is checked, so the
        // grid shows the new state either way.
        const Caixa::Fechamento f = Caixa::fechar();
        abrirCaixas();
        if (!f.feito) {
            // Not closed: the user is told there is no open register, and the screen stays.
            avisarResultadoCaixa(ResultadoCaixa::SemCaixaAberto);
            return;
        }
        showMessage(QStringLiteral("Operações Concluídas com Sucesso! O Sistema será agora Finalizado!"));
        RegistrarLog(QStringLiteral("Saiu do Sistema"));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Reached only after a successful close; an SQL error returns before it.
    encerrarPrograma();
}

void TFrmCaixa::encerrarPrograma()
{
    // When the session form exists, a server session first sets RealizarBackup to "S" and runs the
    // backup, and then the session is ended. The dialog is accepted in every case, which goes
    // through done.
    if (FrmQEV) {
        Sessao& s = Sessao::atual();
        if (s.ehServidor()) {
            s.RealizarBackup = QStringLiteral("S");
            FrmQEV->Backup1Click();
        }
        FrmQEV->EncerrarSessao();
    }
    accept();
}

// ------------------------------------------------------------------ other screens

bool TFrmCaixa::abrirPorNome(const QString& nome, const QString& tela)
{
    // An unregistered name shows a message built from the caption passed as tela, and returns
    // false.
    if (!telaRegistrada(nome)) {
        showMessage(tela + QStringLiteral(" ainda não está disponível nesta versão do Orvalith 4."));
        return false;
    }
    try {
        // An SQL error is shown, but the list is still reloaded, and true is returned whenever the
        // name is registered.
        abrirTela(nome, this);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    abrirCaixas();
    return true;
}

void TFrmCaixa::btnOperacoesClick()
{
    if (!pode(btnOperacoes))
        return;
    TFrmRetiraDinheiro operacoes(this);
    openModal(&operacoes);
    // Reloaded after the dialog closes, whatever was done there.
    abrirCaixas();
}

void TFrmCaixa::btnVendaClick()
{
    if (!pode(btnVenda))
        return;
    try {
        // criarTela returns null when no screen is registered under the name. The unique_ptr
        // deletes the dialog once its modal run ends.
        std::unique_ptr<QDialog> pedido(criarTela(QStringLiteral("TFrmCadPedidos"), this));
        if (!pedido) {
            showMessage(QStringLiteral("A tela de Vendas ainda não está disponível nesta versão do Orvalith 4."));
            return;
        }
        // The sale form is configured only through dynamic properties: mode "I", and a marker that
        // it was started at the register.
        pedido->setProperty("OP", QStringLiteral("I"));
        // Started at the register: the form closes after its sale.
        pedido->setProperty("Caixa", QStringLiteral("Sim"));
        openModal(pedido.get());
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Reached after an SQL error too, but not when the form is missing.
    abrirCaixas();
}

void TFrmCaixa::btnBaixaClick()
{
    if (pode(btnBaixa))
        abrirPorNome(QStringLiteral("TFrmBaixas"), QStringLiteral("A tela de Baixa de Crediário"));
}

void TFrmCaixa::btnCrediarioClick()
{
    if (pode(btnCrediario))
        abrirPorNome(QStringLiteral("TFrmCrediario"), QStringLiteral("A tela do Crediário"));
}

void TFrmCaixa::PreVendaF5()
{
    edtPreVenda->clear();
    edtPreVenda->setFocus();
}

void TFrmCaixa::edtPreVendaEnter()
{
    // Surrounding spaces are ignored. An empty box returns at once, without clearing or
    // refocusing.
    const QString numero = edtPreVenda->text().trimmed();
    if (numero.isEmpty())
        return;
    try {
        // No matching pre-sale of the cash kind gives an empty result and a message; the list is
        // not reloaded in that case.
        const std::optional<int> pedidoPre = Caixa::pedidoDaPreVenda(numero);
        if (!pedidoPre) {
            showMessage(QStringLiteral("Pré-Venda do Tipo À Vista Não Encontrada!"));
        } else {
            std::unique_ptr<QDialog> pedido(criarTela(QStringLiteral("TFrmCadPedidos"), this));
            if (pedido) {
                pedido->setProperty("OP", QStringLiteral("I"));
                // The number is passed as its integer value: " 0042 " is trimmed to "0042" and
                // passed as "42".
                pedido->setProperty("auxPrevenda", QString::number(numero.toInt()));
                pedido->setProperty("auxPedidoPreVenda", *pedidoPre);
                openModal(pedido.get());
            }
            // Reloaded even when no sale form is registered, in which case nothing is opened and
            // no message is shown.
            abrirCaixas();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // After every attempt the box is emptied and focused again, ready for the next number.
    edtPreVenda->clear();
    edtPreVenda->setFocus();
}

void TFrmCaixa::btnInformacoesClick() { showMessage(ParametrosEdicao::informacoesDaLoja()); }

void TFrmCaixa::btnEspelhoClick()
{
    // abrirRelMovFinanceiroDeHoje returning false is taken to mean the report is unavailable.
    if (pode(btnEspelho) && !abrirRelMovFinanceiroDeHoje(this))
        showMessage(QStringLiteral("O Espelho do Movimento Diário ainda não está disponível nesta versão do Orvalith 4."));
}

// ------------------------------------------------------------------ reversals

void TFrmCaixa::estornar(const std::function<Caixa::Estorno()>& operacao)
{
    try {
        // The operation runs synchronously inside the try. Outcomes other than the three named
        // ones show no message.
        const Caixa::Estorno e = operacao();
        if (e == Caixa::Estorno::Feito)
            showMessage(QStringLiteral("Operação Realizada com Sucesso!"));
        else if (e == Caixa::Estorno::NaoEncontrado)
            showMessage(QStringLiteral("Movimentação não encontrada! Ela pode ter sido alterada em outra estação."));
        else if (e == Caixa::Estorno::SemCaixaAberto)
            avisarResultadoCaixa(ResultadoCaixa::SemCaixaAberto);
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // Reloads in every case, after an SQL error too, so the grids show what the database now
    // holds.
    abrirCaixas();
}

void TFrmCaixa::btnEstornarClick()
{
    const int r = dbgMov->currentIndex().row();
    // The button's state and the register's open state are checked again at click time.
    if (!pode(btnEstornar) || r < 0 || !selecionadoAberto())
        return;
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Estornar Movimentações do Caixa")))
        return;
    // The kind comes from TIPO's first three characters and the key from the hidden IDENTIFICADOR
    // column; an empty key reads as 0.
    const QString tipo = tMov->texto(r, QStringLiteral("TIPO")).left(3);
    const int id = tMov->texto(r, QStringLiteral("IDENTIFICADOR")).toInt();
    QString pergunta;
    // The question is chosen by kind: a TIPO starting with "(P)" asks about a parcel payment. Any
    // other prefix returns without a message.
    if (tipo == QLatin1String("(R)"))
        pergunta = QStringLiteral("Deseja Realmente Excluir Essa Reposição?");
    else if (tipo == QLatin1String("(P)"))
        pergunta = QStringLiteral("Deseja Realmente Estornar o Recebimento desta Parcela?");
    else if (tipo == QLatin1String("(V)"))
        pergunta = QStringLiteral("Deseja Realmente Estornar esta Venda?");
    else
        return;
    // A row another operation wrote is refused at once, saying where it is undone.
    if (tipo == QLatin1String("(R)") && recusadaAqui(false, id))
        return;
    if (!askYesNo(pergunta))
        return;
    // The lambda captures tipo and id by reference, which holds because estornar calls it before
    // this slot returns.
    estornar([&] { return Caixa::estornarEntrada(tipo, id); });
}

void TFrmCaixa::btnRemoverRetiradaClick()
{
    const int r = dbgSaidas->currentIndex().row();
    if (!pode(btnRemoverRetirada) || r < 0 || !selecionadoAberto())
        return;
    // On the exits side only "(R)" rows can be removed; other rows return silently.
    if (tSaidas->texto(r, QStringLiteral("TIPO")).left(3) != QLatin1String("(R)"))
        return;
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Remover Retiradas do Caixa")))
        return;
    const int id = tSaidas->texto(r, QStringLiteral("IDENTIFICADOR")).toInt();
    // Every removal is checked for another origin, while on the entries side only "(R)" rows are.
    if (recusadaAqui(true, id))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir Essa Retirada?")))
        return;
    // Runs through the same reporting and reload path as entry reversals.
    estornar([&] { return Caixa::removerRetirada(id); });
}

bool TFrmCaixa::recusadaAqui(bool saida, int id)
{
    QString onde;
    try {
        // Text naming where the row is undone, or empty when it may be undone here.
        onde = Caixa::desfeitaEmOutraTela(saida, id);
    } catch (const SqlError& e) {
        // A failed check counts as a refusal, so nothing is undone without it.
        showError(e.message());
        return true;
    }
    if (onde.isEmpty())
        return false;
    showMessage(onde);
    return true;
}

// ------------------------------------------------------------------ leaving

void TFrmCaixa::btnLogOffClick()
{
    // Closes the screen only when logOffDaTela returns true.
    if (logOffDaTela())
        accept();
}

void TFrmCaixa::btnSairClick()
{
    // The screen closes only when sairDaTelaDedicada allows it.
    if (sairDaTelaDedicada(QStringLiteral("CAIXA"), QStringLiteral("Caixa"), false))
        accept();
}

bool TFrmCaixa::eventFilter(QObject* o, QEvent* e)
{
    // Return and Enter in the pre-sale box run the pick-up and are consumed, so the key goes no
    // further. All other events take the normal path.
    if (o == edtPreVenda && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            edtPreVendaEnter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void registrarTelaCaixa()
{
    // Registers both screens under these names; each factory builds a new screen with the parent
    // it is given.
    registrarTela(QStringLiteral("TFrmCaixa"), [](QWidget* p) { return new TFrmCaixa(p); });
    registrarTela(QStringLiteral("TFrmRetiraDinheiro"), [](QWidget* p) { return new TFrmRetiraDinheiro(p); });
}
