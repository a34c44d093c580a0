/*
 * Customer list screen that opens on a start panel of category buttons and switches to a coloured,
 * sortable grid once a selection loads. A category button goes through escolherCategoria, which
 * for SPCPeriodo or Cobranca first shows a panel asking for a period or a day count, and then, via
 * a one-second single-shot timer, reaches processar, which builds a Clientes::Selecao and hands it
 * to carregarSelecao. A successful load stores the selection in m_selecao, which carregarLista
 * reruns and imprimir passes to the report. mostrarLista then hides the start panel and shows the
 * commands. Deleting asks for a reason in a panel and finishes in confirmarExclusao, and Recuperar
 * brings a deleted customer back; both reload through recarregarAposMudanca.
 */
#include "UnitClientes.h"
#include "UnitCadReceber.h"
#include "UnitCrediario.h"

#include "ClientesNaTela.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadClientes.h"
#include "UnitCheques.h"
#include "UnitReceber.h"
#include "UnitRelReceber.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using Clientes::Categoria;

namespace {


// Idle status text; processar and carregarSelecao's callers put it back whenever a run is rejected
// or finds nothing.
const QString SelecioneOpcao = QStringLiteral("  ---  Selecione uma Opção  ---");
const QString NenhumRegistro = QStringLiteral("Nenhum registro encontrado!");

// One entry per category, tying its start button, captions and pop-up item together; contada says
// whether contarCategorias appends a count to the button caption.
struct DefCategoria {
    Categoria c;
    const char* botao;       // objectName of the start button
    const char* titulo;      // its caption
    const char* processo;    // process text
    const char* menu;        // pop-up item
    bool contada;
};

// Table order is the order of the start-panel buttons and of the pop-up items; SPCPeriodo and
// Cobranca are not counted, since both need a parameter first.
const QList<DefCategoria>& categorias()
{
    static const QList<DefCategoria> c = {
        {Categoria::Todos, "btnTodos", "Todos os clientes", "Processo: Todos os clientes", "Mostrar Todos os Clientes", true},
        {Categoria::Fisicas, "btnFisicas", "Apenas pessoas físicas", "Processo: Apenas pessoas físicas",
         "Mostra Somente Pessoas Físicas", true},
        {Categoria::Juridicas, "btnJuridicas", "Apenas pessoas jurídicas", "Processo: Apenas pessoas jurídicas",
         "Mostrar Somente Pessoas Jurídicas", true},
        {Categoria::EmDia, "btnEmDia", "Apenas clientes em dia", "Processo: Apenas clientes em dia",
         "Mostrar Somente Clientes OK", true},
        {Categoria::EmAtraso, "btnEmAtraso", "Apenas clientes em atraso", "Processo: Apenas clientes em atraso",
         "Mostrar Somente Clientes com Dívidas Atrasadas", true},
        {Categoria::SPC, "btnSPC", "Apenas clientes no SPC - (Todos)", "Processo: Apenas clientes no SPC - (Todos)",
         "Mostrar Apenas Clientes no SPC - (Todos)", true},
        {Categoria::Inativos, "btnInativos", "Apenas Clientes Inativos", "Processo: Apenas clientes inativos",
         "Mostrar Apenas Clientes Inativos", true},
        {Categoria::SPCPeriodo, "btnSPCPeriodo", "Apenas clientes no SPC - (No período)",
         "Processo: Apenas clientes no SPC - (No período)", "Mostrar Apenas Clientes no SPC - (No Período)", false},
        {Categoria::Cobranca, "btnCobranca", "Apenas Clientes para Cobrança", "Processo: Apenas clientes para cobrança",
         "Mostrar Apenas Clientes Para Cobrança", false},
    };
    return c;
}

// Linear lookup by category.
const DefCategoria& definicao(Categoria c)
{
    for (const DefCategoria& d : categorias())
        if (d.c == c)
            return d;
    return categorias().first();
}

// Row colour of a payment state.
QColor corDaSituacao(const QString& s)
{
    // The strings are the texts of the auxStatus column. Any other text, including an empty one,
    // gives a default-constructed, invalid QColor. The legend calls this same function, so its
    // swatches match the rows.
    if (s == QLatin1String("Atraso"))
        return QColor(0xFF, 0x5B, 0x5B);
    if (s == QLatin1String("A Vencer"))
        return QColor(0xF3, 0xFF, 0xA4);
    if (s == QLatin1String("OK"))
        return QColor(0x9F, 0xFF, 0x9F);
    if (s == QLatin1String("SPC"))
        return QColor(0xFF, 0x22, 0x22);
    if (s == QLatin1String("CANCELADO"))
        return QColor(0xC0, 0xC0, 0xC0);
    return {};
}

// autoDefault is off so that a button receiving focus does not become the default button that
// Enter presses.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The column order matters: montarTela hides indexes 7 to 9 (EXCLUIDO, SPC, SITUACAO) and toggles
// index 4 (NOME_FANTASIA) by position, so reordering the list breaks both.
TFrmClientes::TFrmClientes(QWidget* parent)
    : ListForm(QStringLiteral("FrmClientes"), QStringLiteral("Clientes"), parent)
{
    TextosLista t = TextosLista::comAtalhos();
    QList<OpcaoFiltro> filtros;
    int i = 0;
    // One search option per search field, named rbCampo0, rbCampo1 and so on; the option index is
    // what pesquisar receives as opcao and uses as the field number.
    for (const Clientes::CampoBusca& c : Clientes::camposBusca())
        filtros.append({QStringLiteral("rbCampo%1").arg(i++), c.titulo});
    montar({{"auxStatus", "Situação", ColunaGrade::Calculada, 90},
            {"COD_CLIENTE", "Código", ColunaGrade::Texto, 60},
            {"ID_CLIENTE", "CPF / CNPJ", ColunaGrade::Texto, 140},
            {"NOME", "Nome / Razão Social", ColunaGrade::Texto, 300},
            {"NOME_FANTASIA", "Nome Fantasia", ColunaGrade::Texto, 200},
            {"CONTATO", "Contato", ColunaGrade::Texto, 140},
            {"FONE_1", "Telefone (1)", ColunaGrade::Texto, 110},
            {"EXCLUIDO", "EXCLUIDO", ColunaGrade::Texto, 10},
            {"SPC", "SPC", ColunaGrade::Texto, 10},
            {"SITUACAO", "SITUACAO", ColunaGrade::Texto, 10}},
           QStringLiteral("ID_CLIENTE"), t,
           // Each entry sorts the column it names.
           {{"--------------------", ""}, {"Código", "COD_CLIENTE"}, {"CPF / CNPJ", "ID_CLIENTE"},
            {"Nome / Razão Social", "NOME"}, {"Contato", "CONTATO"}, {"Telefone (1)", "FONE_1"}},
           QStringLiteral("ORD_CLIENTES"), filtros, Clientes::TamanhoBusca, true);
    definirFiltroInicial(1);
    // auxStatus is computed per row from the three hidden columns, and the row colouring reads its
    // text.
    modelo()->setCalculo(QStringLiteral("auxStatus"), [this](int r) {
        return Clientes::auxStatus(modelo()->texto(r, QStringLiteral("EXCLUIDO")), modelo()->texto(r, QStringLiteral("SPC")),
                                   modelo()->texto(r, QStringLiteral("SITUACAO")));
    });
    montarTela();
}

TFrmClientes::~TFrmClientes() = default;

void TFrmClientes::montarTela()
{
    // These are EXCLUIDO, SPC and SITUACAO, which only feed auxStatus and the deleted test.
    for (int c = 7; c <= 9; ++c)
        grade()->setColumnHidden(c, true);
    const RowModel* m = modelo();
    // The delegate asks corDaSituacao for each row's colour; it captures the model pointer, so the
    // model must outlive the grid.
    grade()->setItemDelegate(new ColorirPorLinha(
        [m](int linha) { return corDaSituacao(m->texto(linha, QStringLiteral("auxStatus"))); }, grade()));
    grade()->setToolTip(QStringLiteral("     Botão Direito do Mouse -> Mais Opções\n---------------\n     Dois Cliques -> Ver Detalhes"));
    // If the parameter cannot be read, the exception is swallowed and the trade-name column keeps
    // its current visibility.
    try {
        grade()->setColumnHidden(4, !tParametros().flag(QStringLiteral("NOME_FANTASIA_CLIENTE")));
    } catch (...) {
    }
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linhaMudou(); });
    // After a reset, linhaMudou is deferred to the event loop, so it runs once the reset has
    // finished rather than inside it.
    connect(modelo(), &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { linhaMudou(); }); });

    // The commands, shown once a list is on screen.
    for (int i = 0; i < barraBotoes()->count(); ++i)
        if (QWidget* w = barraBotoes()->itemAt(i)->widget())
            m_comandos << w;
    // Recuperar is inserted after m_comandos was filled, so it is not in that list; linhaMudou
    // alone decides whether it shows.
    btnRecuperar = botao(this, "btnRecuperar", QStringLiteral("Recuperar"));
    connect(btnRecuperar, &QPushButton::clicked, this, &TFrmClientes::Recuperar);
    barraBotoes()->insertWidget(3, btnRecuperar);
    btnRecuperar->hide();
    // The grid belongs to the commands too: it stays hidden while the start panel is up.
    m_comandos << grade();

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    // Bold at 1.3 times the size; the same font is reused for the "Início" label.
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblTitulo->setFont(f);
    layoutPrincipal()->insertWidget(0, lblTitulo);

    // Start panel.
    pnlInicio = new QFrame(this);
    pnlInicio->setObjectName(QStringLiteral("pnlInicio"));
    pnlInicio->setFrameShape(QFrame::StyledPanel);
    auto* li = new QVBoxLayout(pnlInicio);
    auto* inicio = new QLabel(QStringLiteral("Início"), pnlInicio);
    inicio->setFont(f);
    li->addWidget(inicio);
    lblStatus = new QLabel(SelecioneOpcao, pnlInicio);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblProcesso = new QLabel(QStringLiteral("Processo"), pnlInicio);
    lblProcesso->setObjectName(QStringLiteral("lblProcesso"));
    auto* barra = new QProgressBar(pnlInicio);
    barra->setObjectName(QStringLiteral("pbProcesso"));
    // A 0..0 range makes QProgressBar show a busy indicator instead of a percentage.
    barra->setRange(0, 0);
    barra->hide();
    li->addWidget(lblStatus);
    li->addWidget(lblProcesso);
    li->addWidget(barra);
    // Each button is stored by its category number, so contarCategorias can rewrite its caption.
    for (const DefCategoria& d : categorias()) {
        auto* b = new QCommandLinkButton(QString::fromUtf8(d.titulo), pnlInicio);
        b->setObjectName(QString::fromLatin1(d.botao));
        b->setAutoDefault(false);
        const Categoria c = d.c;
        connect(b, &QPushButton::clicked, this, [this, c] { escolherCategoria(c); });
        m_botoesCategoria.insert(int(c), b);
        li->addWidget(b);
    }
    auto* localizar = new QCommandLinkButton(QStringLiteral("Localizar cliente (F3)"), pnlInicio);
    localizar->setAutoDefault(false);
    localizar->setObjectName(QStringLiteral("btnLocalizarInicio"));
    connect(localizar, &QPushButton::clicked, this, &ListForm::Filtros);
    auto* incluir = new QCommandLinkButton(QStringLiteral("Incluir cliente (F2)"), pnlInicio);
    incluir->setAutoDefault(false);
    incluir->setObjectName(QStringLiteral("btnIncluirInicio"));
    connect(incluir, &QPushButton::clicked, this, &ListForm::Incluir);
    auto* fechar = new QCommandLinkButton(QStringLiteral("Fechar Tela (Ctrl + X)"), pnlInicio);
    fechar->setAutoDefault(false);
    fechar->setObjectName(QStringLiteral("btnFecharInicio"));
    connect(fechar, &QPushButton::clicked, this, &ListForm::Sair);
    li->addWidget(localizar);
    li->addWidget(incluir);
    li->addWidget(fechar);
    layoutPrincipal()->insertWidget(1, pnlInicio, 1);

    // SPC period and collection day count, asked before their category runs.
    pnlPeriodo = new QFrame(this);
    pnlPeriodo->setObjectName(QStringLiteral("pnlPeriodo"));
    auto* lp = new QHBoxLayout(pnlPeriodo);
    edtDe = new QDateEdit(pnlPeriodo);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtDe->setCalendarPopup(true);
    edtAte = new QDateEdit(pnlPeriodo);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    edtAte->setCalendarPopup(true);
    auto* okPeriodo = botao(pnlPeriodo, "btnOkPeriodo", QStringLiteral("OK"));
    lp->addWidget(new QLabel(QStringLiteral("De"), pnlPeriodo));
    lp->addWidget(edtDe);
    lp->addWidget(new QLabel(QStringLiteral("Até"), pnlPeriodo));
    lp->addWidget(edtAte);
    lp->addWidget(okPeriodo);
    // OK only hides the panel and starts the timer; processar reads the dates afterwards.
    connect(okPeriodo, &QPushButton::clicked, this, [this] {
        pnlPeriodo->hide();
        tmrProcesso->start();
    });
    pnlPeriodo->hide();
    layoutPrincipal()->insertWidget(2, pnlPeriodo);

    pnlCobranca = new QFrame(this);
    pnlCobranca->setObjectName(QStringLiteral("pnlCobranca"));
    auto* lc = new QHBoxLayout(pnlCobranca);
    edtDias = new QLineEdit(pnlCobranca);
    edtDias->setObjectName(QStringLiteral("edtDias"));
    edtDias->setMaximumWidth(60);
    somenteAlgarismos(edtDias, 4);
    auto* okCobranca = botao(pnlCobranca, "btnOkCobranca", QStringLiteral("OK"));
    lc->addWidget(new QLabel(QStringLiteral("Atrasado a mais de"), pnlCobranca));
    lc->addWidget(edtDias);
    lc->addWidget(new QLabel(QStringLiteral("dias"), pnlCobranca));
    lc->addWidget(okCobranca);
    // OK and Enter in the day field run the same step.
    auto okDias = [this] {
        pnlCobranca->hide();
        tmrProcesso->start();
    };
    connect(okCobranca, &QPushButton::clicked, this, okDias);
    connect(edtDias, &QLineEdit::returnPressed, this, okDias);
    pnlCobranca->hide();
    layoutPrincipal()->insertWidget(3, pnlCobranca);

    // Deletion reason.
    pnlMotivo = new QFrame(this);
    pnlMotivo->setObjectName(QStringLiteral("pnlMotivo"));
    pnlMotivo->setFrameShape(QFrame::StyledPanel);
    auto* lm = new QHBoxLayout(pnlMotivo);
    mmMotivo = new QPlainTextEdit(pnlMotivo);
    mmMotivo->setObjectName(QStringLiteral("mmMotivo"));
    mmMotivo->setMaximumHeight(70);
    // Keeps the reason upper-case as it is typed. The signal blocker stops setPlainText from
    // re-entering this slot. setPlainText also resets the cursor, so the old position is put back,
    // bounded by the text length.
    connect(mmMotivo, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmMotivo->toPlainText();
        if (t != t.toUpper()) {
            QTextCursor c = mmMotivo->textCursor();
            const int pos = c.position();
            const QSignalBlocker b(mmMotivo);
            mmMotivo->setPlainText(t.toUpper());
            c = mmMotivo->textCursor();
            c.setPosition(qMin(pos, int(t.size())));
            mmMotivo->setTextCursor(c);
        }
    });
    auto* okMotivo = botao(pnlMotivo, "btnOkMotivo", QStringLiteral("OK"));
    auto* fecharMotivo = botao(pnlMotivo, "btnFecharMotivo", QStringLiteral("x"));
    lm->addWidget(new QLabel(QStringLiteral("Motivo:"), pnlMotivo));
    lm->addWidget(mmMotivo, 1);
    lm->addWidget(okMotivo);
    lm->addWidget(fecharMotivo);
    // OK finishes the deletion; "x" only hides the panel, which leaves m_excluindoChave as it was.
    connect(okMotivo, &QPushButton::clicked, this, &TFrmClientes::confirmarExclusao);
    connect(fecharMotivo, &QPushButton::clicked, pnlMotivo, &QWidget::hide);
    pnlMotivo->hide();
    layoutPrincipal()->addWidget(pnlMotivo);

    // Legend.
    pnlLegenda = new QFrame(this);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    auto* ll = new QHBoxLayout(pnlLegenda);
    const QList<QPair<QString, QString>> legenda = {{"OK", "Cliente OK"},
                                                    {"A Vencer", "Cliente com Dívida(s) a Vencer"},
                                                    {"Atraso", "Cliente com Dívida(s) Atrasada(s)"},
                                                    {"SPC", "SPC"}};
    for (const auto& [situacao, texto] : legenda) {
        auto* forma = new QFrame(pnlLegenda);
        forma->setFixedSize(16, 16);
        forma->setStyleSheet(QStringLiteral("background: %1;").arg(corDaSituacao(situacao).name()));
        ll->addWidget(forma);
        ll->addWidget(new QLabel(texto, pnlLegenda));
    }
    ll->addStretch();
    layoutPrincipal()->addWidget(pnlLegenda);
    m_comandos << pnlLegenda;

    // Pop-up menu: the categories at once.
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const DefCategoria& d : categorias()) {
        auto* a = new QAction(QString::fromUtf8(d.menu), grade());
        // The action name is "act" followed by the button name without its "btn" prefix, for
        // example btnEmDia becomes actEmDia.
        a->setObjectName(QStringLiteral("act") + QString::fromLatin1(d.botao).mid(3));
        const Categoria c = d.c;
        connect(a, &QAction::triggered, this, [this, c] { mostrarCategoria(c); });
        // The period item is hidden, as on the start panel it asks for its dates first.
        a->setVisible(c != Categoria::SPCPeriodo);
        grade()->addAction(a);
    }

    // A single shot after one second: the "Aguarde" status and the busy bar are on screen during
    // that wait, before processar runs the query.
    tmrProcesso = new QTimer(this);
    tmrProcesso->setObjectName(QStringLiteral("tmrProcesso"));
    tmrProcesso->setSingleShot(true);
    tmrProcesso->setInterval(1000);
    connect(tmrProcesso, &QTimer::timeout, this, &TFrmClientes::processar);

    // The commands stay hidden until mostrarLista shows a list.
    for (QWidget* w : m_comandos)
        w->hide();
    lblTitulo->setText(QStringLiteral("Clientes"));
    contarCategorias();
}

void TFrmClientes::contarCategorias()
{
    try {
        for (const DefCategoria& d : categorias()) {
            if (!d.contada)
                continue;
            m_botoesCategoria.value(int(d.c))->setText(QString::fromUtf8(d.titulo) + QStringLiteral(" - (")
                                                       + QString::number(Clientes::contar(d.c)) + u')');
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// The current title, which imprimir passes on to the report.
QString TFrmClientes::tituloLista() const
{
    return lblTitulo->text();
}

// Stores the category for processar. SPCPeriodo opens the period panel with both dates set to
// today, and Cobranca opens the day-count panel set to 0; both then wait for OK. Every other
// category starts the timer at once.
void TFrmClientes::escolherCategoria(Categoria c)
{
    m_pendente = c;
    lblProcesso->setText(QString::fromUtf8(definicao(c).processo));
    lblStatus->setText(QStringLiteral("  ---  Aguarde, Processando Informações  ---"));
    findChild<QProgressBar*>(QStringLiteral("pbProcesso"))->show();
    if (c == Categoria::SPCPeriodo) {
        edtDe->setDate(Clock::today());
        edtAte->setDate(Clock::today());
        pnlPeriodo->show();
        edtDe->setFocus();
        return;
    }
    if (c == Categoria::Cobranca) {
        edtDias->setText(QStringLiteral("0"));
        pnlCobranca->show();
        edtDias->setFocus();
        edtDias->selectAll();
        return;
    }
    tmrProcesso->start();
}

// Stopping the timer covers calls that do not come from its timeout. The busy bar is hidden before
// any check, so an early return also clears it.
void TFrmClientes::processar()
{
    tmrProcesso->stop();
    findChild<QProgressBar*>(QStringLiteral("pbProcesso"))->hide();
    Clientes::Selecao s;
    s.categoria = m_pendente;
    if (m_pendente == Categoria::SPCPeriodo) {
        s.de = edtDe->date();
        s.ate = edtAte->date();
    } else if (m_pendente == Categoria::Cobranca) {
        bool ok = false;
        // An empty or non-numeric day count is rejected and the panel status is reset; nothing is
        // loaded.
        const int dias = edtDias->text().trimmed().toInt(&ok);
        if (!ok) {
            showError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(edtDias->text()));
            lblStatus->setText(SelecioneOpcao);
            lblProcesso->setText(QStringLiteral("Processo"));
            return;
        }
        // Customers overdue before this limit are selected: 30 gives today minus 30 days, and the
        // default 0 gives today.
        s.limite = Clock::today().addDays(-dias);
    }
    if (!carregarSelecao(s, QString::fromUtf8(definicao(m_pendente).processo))) {
        lblStatus->setText(SelecioneOpcao);
        lblProcesso->setText(QStringLiteral("Processo"));
    }
}

// Entry from the pop-up, used once a list may be on screen. Categories other than Cobranca load at
// once, with no timer or progress bar. Before any list is shown, Cobranca takes the start-panel
// route instead.
void TFrmClientes::mostrarCategoria(Categoria c)
{
    if (c == Categoria::Cobranca && !m_listaMostrada) {
        escolherCategoria(c);
        return;
    }
    // m_pendente is set so that, after the day count, processar runs Cobranca.
    m_pendente = c;
    if (c == Categoria::Cobranca) {
        // From the pop-up the day count is asked first as well.
        edtDias->setText(QStringLiteral("0"));
        pnlCobranca->show();
        edtDias->setFocus();
        edtDias->selectAll();
        return;
    }
    Clientes::Selecao s;
    s.categoria = c;
    carregarSelecao(s, QString::fromUtf8(definicao(c).processo));
}

// Aux is saved so that an empty result or an SQL error restores it, leaving the previous row
// choice intact. m_selecao changes only on success, so carregarLista keeps rerunning the last
// selection that found rows.
bool TFrmClientes::carregarSelecao(const Clientes::Selecao& s, const QString& processo)
{
    const QString auxAntes = Aux;
    try {
        ReapontarGrid(QStringLiteral("AntesAbrir"));
        // The list opens in the user's order with its first page; an empty selection keeps
        // what was shown.
        prepararOrdem();
        if (!modelo()->abrirSeHouver(Clientes::lista(s))) {
            Aux = auxAntes;
            showMessage(NenhumRegistro);
            return false;
        }
        m_selecao = s;
        m_temSelecao = true;
        aplicarOrdem();
        ReapontarGrid(QStringLiteral("DepoisAbrir"));
    } catch (const SqlError& e) {
        Aux = auxAntes;
        showError(e.message());
        return false;
    }
    // The process text and the title are updated only after the list has loaded.
    m_processo = processo;
    mostrarLista(QStringLiteral("Clientes -> ") + processo);
    return true;
}

// Switches from the start panel to the list: the title is set, the commands are shown, the
// permissions are reapplied to them, the Recuperar state follows the current row, and focus goes
// to the grid.
void TFrmClientes::mostrarLista(const QString& titulo)
{
    lblTitulo->setText(titulo);
    pnlInicio->hide();
    for (QWidget* w : m_comandos)
        w->show();
    m_listaMostrada = true;
    aplicarPermissoes();
    linhaMudou();
    grade()->setFocus();
}

// With no selection yet, the model is cleared instead of queried; otherwise the stored selection
// is run again, for example after an edit.
void TFrmClientes::carregarLista()
{
    if (!m_temSelecao) {
        modelo()->limpar();
        return;
    }
    modelo()->abrir(Clientes::lista(m_selecao));
}

// The built-in consumer customer is recognised by its key and cannot be altered or deleted.
bool TFrmClientes::ehConsumidorFinal(int linha) const
{
    return modelo()->texto(linha, QStringLiteral("ID_CLIENTE")) == Clientes::ConsumidorFinal;
}

// Inclusion ("I") opens the editor with an empty key; any other operation needs a current row.
// Once the editor confirms, Aux holds the saved key so the reload lands on it, and the counts are
// refreshed because the save may move the customer between categories.
bool TFrmClientes::abrirEditor()
{
    const int r = linhaAtual();
    QString chave;
    if (OP != QLatin1String("I")) {
        if (r < 0)
            return false;
        if (ehConsumidorFinal(r)) {
            showMessage(QStringLiteral("Impossível Alterar Esse Cliente - Padrão do Sistema!"));
            return false;
        }
        chave = modelo()->texto(r, QStringLiteral("ID_CLIENTE"));
    }
    TFrmCadClientes editor(OP, chave, this);
    openModal(&editor);
    if (!editor.confirmado())
        return false;
    // The list stands on the customer just saved.
    Aux = editor.chaveGravada;
    contarCategorias();
    return true;
}

// This always returns false: it only checks the row, asks, remembers the key and name, and opens
// the reason panel. The deletion itself happens later in confirmarExclusao, so the row may change
// meanwhile without affecting which customer is deleted.
bool TFrmClientes::excluirRegistro(int linha)
{
    if (ehConsumidorFinal(linha)) {
        showMessage(QStringLiteral("Impossível Excluir Esse Cliente - Padrão do Sistema!"));
        return false;
    }
    // A deleted customer (the inactive ones, a search) is not deleted again: "Recuperar" is its way.
    if (modelo()->texto(linha, QStringLiteral("EXCLUIDO")) == QLatin1String("S")) {
        showMessage(RegistroJaExcluido::Texto);
        return false;
    }
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Cliente?")))
        return false;
    m_excluindoChave = modelo()->texto(linha, QStringLiteral("ID_CLIENTE"));
    m_excluindoNome = modelo()->texto(linha, QStringLiteral("NOME"));
    mmMotivo->clear();
    pnlMotivo->show();
    mmMotivo->setFocus();
    return false;
}

// An empty key means no deletion is pending. Selecting the customer before
// ReapontarGrid("Exclusao") lets the list move to its neighbour afterwards.
void TFrmClientes::confirmarExclusao()
{
    if (m_excluindoChave.isEmpty())
        return;
    // Standing on the customer being deleted: the list then moves to its neighbour.
    selecionarChave(m_excluindoChave);
    ReapontarGrid(QStringLiteral("Exclusao"));
    try {
        Clientes::excluir(m_excluindoChave, m_excluindoNome, mmMotivo->toPlainText());
    } catch (const RegistroAusente& e) {
        // Re-keyed or deleted at another workstation: nothing to delete; the list catches up.
        showError(e.message());
        m_excluindoChave.clear();
        pnlMotivo->hide();
        Aux.clear();
        recarregarAposMudanca();
        return;
    } catch (const SqlError& e) {
        Aux.clear();
        showError(e.message());
        return;
    }
    m_excluindoChave.clear();
    pnlMotivo->hide();
    recarregarAposMudanca();
    showMessage(QStringLiteral("Cliente Excluído com Sucesso!"));
}

// After a delete or a recovery: the list, its row, the buttons and the category counts.
void TFrmClientes::recarregarAposMudanca()
{
    try {
        carregarLista();
        aplicarOrdem();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Runs even when the reload failed, so the row, buttons and counts always follow whatever the
    // model now holds.
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
    aplicarPermissoes();
    linhaMudou();
    contarCategorias();
}

// Same guards as the button: a current row, the delete right, and EXCLUIDO = "S". A double-click
// or a stale button therefore does nothing on an active customer.
void TFrmClientes::Recuperar()
{
    const int r = linhaAtual();
    // Recovering takes the same right as deleting.
    if (r < 0 || !PermissaoTela(true).excluir || modelo()->texto(r, QStringLiteral("EXCLUIDO")) != QLatin1String("S"))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Recuperar esse Cliente? (Isso o Tornará Ativo Novamente)")))
        return;
    const QString chave = modelo()->texto(r, QStringLiteral("ID_CLIENTE"));
    ReapontarGrid(QStringLiteral("Exclusao"));
    try {
        Clientes::recuperar(chave, modelo()->texto(r, QStringLiteral("NOME")));
    } catch (const RegistroAusente& e) {
        showError(e.message());
        recarregarAposMudanca();
        return;
    } catch (const SqlError& e) {
        // Nothing was recovered: say so, and never that it succeeded.
        showError(e.message());
        // Nothing changed, so the row is repositioned without reloading.
        ReapontarGrid(QStringLiteral("DepoisAbrir"));
        return;
    }
    recarregarAposMudanca();
    showMessage(QStringLiteral("Cliente Recuperado com Sucesso!"));
}

// Recuperar is visible only while a list is shown and the current row is deleted; it is enabled by
// the delete right.
void TFrmClientes::linhaMudou()
{
    const int r = linhaAtual();
    const bool excluido = r >= 0 && modelo()->texto(r, QStringLiteral("EXCLUIDO")) == QLatin1String("S");
    btnRecuperar->setVisible(m_listaMostrada && excluido);
    btnRecuperar->setEnabled(PermissaoTela(true).excluir);
}

// The option is clamped to the field range, so -1 gives 0 and a value past the end gives the last
// field. The text is upper-cased and cut to TamanhoBusca, then logged before the query.
void TFrmClientes::pesquisar(int opcao, const QString& texto)
{
    const int campo = qBound(0, opcao, int(Clientes::camposBusca().size()) - 1);
    Clientes::Selecao s;
    s.categoria = Categoria::Busca;
    s.campo = campo;
    s.texto = texto.toUpper().left(Clientes::TamanhoBusca);
    RegistrarLog(QStringLiteral("Tentou Localizar Cliente de ") + Clientes::camposBusca()[campo].titulo
                 + QStringLiteral(" -> ") + s.texto);
    const QString titulo = QStringLiteral("Clientes -> Localizar Cliente (") + s.texto + u')';
    // Before the list is shown, a search that finds nothing leaves the start panel.
    if (!m_listaMostrada) {
        if (!modelo()->abrirSeHouver(Clientes::lista(s))) {
            showMessage(NenhumRegistro);
            return;
        }
    } else {
        modelo()->abrir(Clientes::lista(s));
    }
    m_selecao = s;
    m_temSelecao = true;
    if (modelo()->rowCount() > 0) {
        mostrarLista(titulo);
    } else {
        showMessage(NenhumRegistro);
        lblTitulo->setText(titulo);
    }
}

// The report is created by its registered name and dropped if none exists. ClientesNaTela carries
// the current customer and, only while a list is shown, its title and selection, through a dynamic
// property. The unique_ptr deletes the dialog after the modal closes.
void TFrmClientes::imprimir()
{
    std::unique_ptr<QDialog> rel(criarTela(QStringLiteral("TFrmRelClientes"), this));
    if (!rel)
        return;
    ClientesNaTela h;
    const int r = linhaAtual();
    if (r >= 0)
        h.cliente = modelo()->texto(r, QStringLiteral("ID_CLIENTE"));
    h.listaMostrada = m_listaMostrada;
    if (m_listaMostrada) {
        h.titulo = tituloLista();
        h.selecao = m_selecao;
    }
    rel->setProperty(ClientesNaTela::propriedade, QVariant::fromValue(h));
    openModal(rel.get());
}
