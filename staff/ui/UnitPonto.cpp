/*
 * Builds the "Livro de Ponto" dialog: a ribbon of actions, three hidden panels (filter, excuse,
 * holiday) and a grid of time-clock rows held in a RowModel and shown through a proxy that filters
 * by row class. Ponto::classificar reduces each row to a class letter. The legend entry for that
 * letter gives the row's colour and its item in "Exibir na Tela". Every correction checks the
 * ALTERA right, calls Ponto and then recarregar, which reloads with the last filter (m_ultimo) and
 * tries to keep the same ID_PONTO selected. An event filter maps Enter and Esc in the grid and
 * panel fields to these actions.
 */
#include "UnitPonto.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "Ribbon.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadPonto.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One status class: its letter from Ponto::classificar, the text of its legend label, the text of
// its "Exibir na Tela" item and the row colour. An invalid colour means no colour.
struct Legenda {
    QChar classe;
    const char* texto;   // the legend
    const char* exibir;  // the item of "Exibir na Tela"
    QColor cor;
};

// The legend list is built once, as a function-local static. Its order is also the order of the
// chkListExibir items, and JvXPButton9Click depends on that when it maps checked items back to
// class letters by index.
const QList<Legenda>& legendas()
{
    static const QList<Legenda> l = {
        {u'O', "OK", "OK", QColor(159, 255, 159)},
        {u'E', "Hora Extra", "Hora Extra", QColor(111, 111, 255)},
        {u'A', "Atraso ou Saída Antecipada", "Atraso ou Saída Antecipada", QColor(243, 255, 164)},
        {u'F', "Falta", "Falta", QColor(255, 34, 34)},
        {u'J', "Abonado", "Abono", QColor(255, 128, 64)},
        {u' ', "Sem Marcação", "Sem Marcação", QColor()},
    };
    return l;
}

// Rows shown by class.
class FiltroClasses : public QSortFilterProxyModel {
public:
    // The accept predicate receives the source row number, since the proxy filters rows of its
    // source model.
    FiltroClasses(std::function<bool(int)> aceita, QObject* pai) : QSortFilterProxyModel(pai), m_aceita(std::move(aceita)) {}
    void atualizar() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex&) const override { return m_aceita(linha); }

private:
    std::function<bool(int)> m_aceita;
};

// Date field in dd/MM/yyyy with a calendar popup, starting on Clock::today().
QDateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(Clock::today());
    return d;
}

// Time as HH:mm:ss, or an empty string when the value is null or not a valid time.
QString hms(const QVariant& v)
{
    const QTime t = v.toTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// Date as dd/MM/yyyy, or an empty string when the value is null or not a valid date.
QString dma(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TFrmPonto::TFrmPonto(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPonto"));
    setWindowTitle(QStringLiteral("Livro de Ponto"));
    resize(1000, 600);
    // The configuration is read once here and reused by every call to classe.
    m_cfg = Ponto::Config::ler();
    auto* layout = new QVBoxLayout(this);

    // ---- ribbon
    auto* ribbon = new Ribbon(this);
    ribbon->setObjectName(QStringLiteral("Ribbon"));
    QWidget* acoes = ribbon->adicionarAba(QStringLiteral("tabAcoes"), QStringLiteral("<<< Ações >>>"));
    RibbonGrupo* tipos = ribbon->adicionarGrupo(acoes, QStringLiteral("grpTipos"), QStringLiteral("Tipos de Marcação"));
    JvXPButton1 = tipos->adicionarBotao(QStringLiteral("JvXPButton1"), QStringLiteral("Manual"));
    JvXPButton3 = tipos->adicionarBotao(QStringLiteral("JvXPButton3"), QStringLiteral("Automática"));
    RibbonGrupo* correcao = ribbon->adicionarGrupo(acoes, QStringLiteral("grpCorrecao"), QStringLiteral("Correção"));
    JvXPButton7 = correcao->adicionarBotao(QStringLiteral("JvXPButton7"), QStringLiteral("Limpar Marcação"));
    JvXPButton8 = correcao->adicionarBotao(QStringLiteral("JvXPButton8"), QStringLiteral("Abonar"));
    JvXPButton13 = correcao->adicionarBotao(QStringLiteral("JvXPButton13"), QStringLiteral("Registrar Falta"));
    JvXPButton14 = correcao->adicionarBotao(QStringLiteral("JvXPButton14"), QStringLiteral("Feriado"));
    RibbonGrupo* relatorios = ribbon->adicionarGrupo(acoes, QStringLiteral("grpRelatorios"), QStringLiteral("Relatórios"));
    btnImprimir = relatorios->adicionarBotao(QStringLiteral("btnImprimir"), QStringLiteral("Relatório"));
    RibbonGrupo* sair = ribbon->adicionarGrupo(acoes, QStringLiteral("grpSair"), QStringLiteral("Sair"));
    QToolButton* fechar = sair->adicionarBotao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    QWidget* exibir = ribbon->adicionarAba(QStringLiteral("tabExibir"), QStringLiteral("<<< Exibir >>>"));
    RibbonGrupo* consulta = ribbon->adicionarGrupo(exibir, QStringLiteral("grpConsulta"), QStringLiteral("Consulta"));
    JvXPButton5 = consulta->adicionarBotao(QStringLiteral("JvXPButton5"), QStringLiteral("Consulta Rápida"));
    RibbonGrupo* naTela = ribbon->adicionarGrupo(exibir, QStringLiteral("grpExibir"), QStringLiteral("Exibir na Tela"));
    chkListExibir = new QListWidget(naTela);
    chkListExibir->setObjectName(QStringLiteral("chkListExibir"));
    // One checkable item per legend, in legend order, all checked at first.
    for (const Legenda& l : legendas()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(l.exibir), chkListExibir);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    chkListExibir->setMaximumHeight(110);
    naTela->layout()->addWidget(chkListExibir);
    JvXPButton9 = naTela->adicionarBotao(QStringLiteral("JvXPButton9"), QStringLiteral("OK"));
    QToolButton* todos = naTela->adicionarBotao(QStringLiteral("btnMarcarTodos"), QStringLiteral("Marcar Todos"));
    QToolButton* nenhum = naTela->adicionarBotao(QStringLiteral("btnMarcarNenhum"), QStringLiteral("Marcar Nenhum"));

    QWidget* abaLegendas = ribbon->adicionarAba(QStringLiteral("tabLegendas"), QStringLiteral("<<< Legendas >>>"));
    RibbonGrupo* legenda = ribbon->adicionarGrupo(abaLegendas, QStringLiteral("grpLegenda"), QStringLiteral("Legenda"));
    for (const Legenda& l : legendas()) {
        auto* r = new QLabel(QString::fromUtf8(l.texto), legenda);
        r->setAutoFillBackground(true);
        // The "Sem Marcação" entry has an invalid colour, so its label keeps the default
        // background.
        if (l.cor.isValid())
            r->setStyleSheet(QStringLiteral("background: %1; padding: 2px;").arg(l.cor.name()));
        legenda->layout()->addWidget(r);
    }
    layout->addWidget(ribbon);

    // Each panel closes with its "x", as with Esc in its fields.
    auto fecharCom = [this](QFrame* painel, const char* nome) {
        // autoDefault is off so that Enter in the dialog does not trigger this button. The width
        // is the advance of "x" plus 16 pixels of padding.
        auto* x = new QPushButton(QStringLiteral("x"), painel);
        x->setObjectName(QLatin1String(nome));
        x->setToolTip(QStringLiteral("Cancelar"));
        x->setAutoDefault(false);
        x->setFixedWidth(x->fontMetrics().horizontalAdvance(QStringLiteral("x")) + 16);
        // The button only hides its panel. No state set by the panel's opener is undone.
        connect(x, &QPushButton::clicked, painel, &QWidget::hide);
        return x;
    };

    // ---- filter panel
    PanelFiltros = new QFrame(this);
    PanelFiltros->setObjectName(QStringLiteral("PanelFiltros"));
    PanelFiltros->setFrameShape(QFrame::StyledPanel);
    auto* filtros = new QHBoxLayout(PanelFiltros);
    rbFuncionario = new QRadioButton(QStringLiteral("Funcionário"), PanelFiltros);
    rbFuncionario->setObjectName(QStringLiteral("rbFuncionario"));
    rbData = new QRadioButton(QStringLiteral("Data"), PanelFiltros);
    rbData->setObjectName(QStringLiteral("rbData"));
    // Date is the filter mode the panel starts in, so the employee combo starts disabled (see the
    // setEnabled call after the wiring).
    rbData->setChecked(true);
    cbFiltroFuncionario = new QComboBox(PanelFiltros);
    cbFiltroFuncionario->setObjectName(QStringLiteral("cbFiltroFuncionario"));
    cbFiltroFuncionario->setMinimumWidth(260);
    edtDataFiltro = campoData(PanelFiltros, "edtDataFiltro");
    JvXPButton6 = new QPushButton(QStringLiteral("Filtrar"), PanelFiltros);
    JvXPButton6->setObjectName(QStringLiteral("JvXPButton6"));
    JvXPButton6->setAutoDefault(false);
    filtros->addWidget(rbFuncionario);
    filtros->addWidget(cbFiltroFuncionario);
    filtros->addWidget(rbData);
    filtros->addWidget(edtDataFiltro);
    filtros->addWidget(JvXPButton6);
    filtros->addWidget(fecharCom(PanelFiltros, "btnFecharFiltros"));
    PanelFiltros->hide();
    layout->addWidget(PanelFiltros);

    // ---- excuse panel
    PanelAbono = new QFrame(this);
    PanelAbono->setObjectName(QStringLiteral("PanelAbono"));
    PanelAbono->setFrameShape(QFrame::StyledPanel);
    auto* abono = new QGridLayout(PanelAbono);
    abono->addWidget(new QLabel(QStringLiteral("<b>Abonar Marcação</b>"), PanelAbono), 0, 0, 1, 3);
    abono->addWidget(fecharCom(PanelAbono, "btnFecharAbono"), 0, 3, Qt::AlignRight);
    auto rotulo = [&](const char* nome) {
        auto* l = new QLabel(PanelAbono);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblAbonoFuncionario = rotulo("lblAbonoFuncionario");
    lblAbonoDefinida = rotulo("lblAbonoDefinida");
    lblAbonoMarcacao = rotulo("lblAbonoMarcacao");
    lblAbonoObs = rotulo("lblAbonoObs");
    abono->addWidget(new QLabel(QStringLiteral("Funcionário:"), PanelAbono), 1, 0);
    abono->addWidget(lblAbonoFuncionario, 1, 1, 1, 3);
    abono->addWidget(new QLabel(QStringLiteral("Data Definida:"), PanelAbono), 2, 0);
    abono->addWidget(lblAbonoDefinida, 2, 1);
    abono->addWidget(new QLabel(QStringLiteral("Data Marcação:"), PanelAbono), 2, 2);
    abono->addWidget(lblAbonoMarcacao, 2, 3);
    abono->addWidget(new QLabel(QStringLiteral("Observação:"), PanelAbono), 3, 0);
    abono->addWidget(lblAbonoObs, 3, 1, 1, 3);
    edtJustificativa = new QLineEdit(PanelAbono);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->setMaxLength(250);
    // textEdited fires only for user edits, not for the setText below, so this does not recurse.
    // The cursor is saved and restored because setText moves it to the end.
    connect(edtJustificativa, &QLineEdit::textEdited, edtJustificativa, [this](const QString& t) {
        const int pos = edtJustificativa->cursorPosition();
        edtJustificativa->setText(t.toUpper());
        edtJustificativa->setCursorPosition(pos);
    });
    abono->addWidget(new QLabel(QStringLiteral("Justificativa:"), PanelAbono), 4, 0);
    abono->addWidget(edtJustificativa, 4, 1, 1, 3);
    auto* motivos = new QHBoxLayout;
    rbFerias = new QRadioButton(QStringLiteral("Férias"), PanelAbono);
    rbFerias->setObjectName(QStringLiteral("rbFerias"));
    rbEsqueceu = new QRadioButton(QStringLiteral("Esqueceu de Marcar"), PanelAbono);
    rbEsqueceu->setObjectName(QStringLiteral("rbEsqueceu"));
    rbFolga = new QRadioButton(QStringLiteral("Folga"), PanelAbono);
    rbFolga->setObjectName(QStringLiteral("rbFolga"));
    // Choosing a reason fills the justification with the button's text in upper case, which
    // replaces anything typed before.
    for (QRadioButton* r : {rbFerias, rbEsqueceu, rbFolga}) {
        motivos->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, r] { edtJustificativa->setText(r->text().toUpper()); });
    }
    abono->addLayout(motivos, 5, 0, 1, 4);
    auto* escopo = new QHBoxLayout;
    // This wrapper widget keeps the two scope buttons in a separate exclusive group, apart from
    // the three reason buttons.
    auto* grupoEscopo = new QWidget(PanelAbono);
    auto* ge = new QHBoxLayout(grupoEscopo);
    ge->setContentsMargins(0, 0, 0, 0);
    rbApenasSelecionada = new QRadioButton(QStringLiteral("Apenas Selecionada"), grupoEscopo);
    rbApenasSelecionada->setObjectName(QStringLiteral("rbApenasSelecionada"));
    rbPorPeriodo = new QRadioButton(QStringLiteral("Por Período"), grupoEscopo);
    rbPorPeriodo->setObjectName(QStringLiteral("rbPorPeriodo"));
    ge->addWidget(rbApenasSelecionada);
    ge->addWidget(rbPorPeriodo);
    escopo->addWidget(grupoEscopo);
    edtDe = campoData(PanelAbono, "edtDe");
    edtAte = campoData(PanelAbono, "edtAte");
    escopo->addWidget(new QLabel(QStringLiteral("De:"), PanelAbono));
    escopo->addWidget(edtDe);
    escopo->addWidget(new QLabel(QStringLiteral("Até:"), PanelAbono));
    escopo->addWidget(edtAte);
    abono->addLayout(escopo, 6, 0, 1, 4);
    btnConfirmarAbono = new QPushButton(QStringLiteral("Confirmar"), PanelAbono);
    btnConfirmarAbono->setObjectName(QStringLiteral("btnConfirmarAbono"));
    btnConfirmarAbono->setAutoDefault(false);
    abono->addWidget(btnConfirmarAbono, 7, 3);
    // The date range only applies to a period excuse, so its fields are enabled only while "Por
    // Período" is checked.
    connect(rbPorPeriodo, &QRadioButton::toggled, this, [this](bool periodo) {
        edtDe->setEnabled(periodo);
        edtAte->setEnabled(periodo);
    });
    PanelAbono->hide();
    layout->addWidget(PanelAbono);

    // ---- holiday panel
    PanelFeriado = new QFrame(this);
    PanelFeriado->setObjectName(QStringLiteral("PanelFeriado"));
    PanelFeriado->setFrameShape(QFrame::StyledPanel);
    auto* feriado = new QHBoxLayout(PanelFeriado);
    feriado->addWidget(new QLabel(QStringLiteral("Data do Feriado:"), PanelFeriado));
    edtDataFeriado = campoData(PanelFeriado, "edtDataFeriado");
    feriado->addWidget(edtDataFeriado);
    btnFeriado = new QPushButton(QStringLiteral("Registrar Feriado"), PanelFeriado);
    btnFeriado->setObjectName(QStringLiteral("btnFeriado"));
    btnFeriado->setAutoDefault(false);
    feriado->addWidget(btnFeriado);
    feriado->addStretch();
    feriado->addWidget(fecharCom(PanelFeriado, "btnFecharFeriado"));
    PanelFeriado->hide();
    layout->addWidget(PanelFeriado);

    // ---- the list
    m_modelo = new RowModel(this);
    using C = ColunaGrade;
    // A width of 0 marks a column that is hidden in the grid but still readable by name from the
    // model.
    m_modelo->setColunas({{"ID_PONTO", "Código", C::Inteiro, 60},
                          {"NOME", "Funcionário", C::Texto, 220},
                          {"DATA_DEFINIDA", "Data Definida", C::Data, 90},
                          {"HORA_DEFINIDA", "Hora Definida", C::Hora, 80},
                          {"tp", "Entrada/Saída", C::Calculada, 80},
                          {"DATA", "Data Marcação", C::Data, 90},
                          {"HORA", "Hora Marcação", C::Hora, 80},
                          {"OBS", "Observações", C::Texto, 220},
                          {"USUARIO", "Usuário", C::Texto, 80},
                          {"ABONADO", "Abonado?", C::Texto, 60},
                          // read by the status class and the corrections, not shown
                          {"TIPO", "TIPO", C::Texto, 0},
                          {"MARCACAO_AUTO", "MARCACAO_AUTO", C::Texto, 0},
                          {"ID_FUNCIONARIO", "ID_FUNCIONARIO", C::Texto, 0}});
    // Any TIPO other than "E", including an empty one, shows as "Saída".
    m_modelo->setCalculo(QStringLiteral("tp"), [this](int r) {
        return texto(r, QStringLiteral("TIPO")) == QLatin1String("E") ? QStringLiteral("Entrada") : QStringLiteral("Saída");
    });
    // A row passes only when its class letter is in m_exibir, which JvXPButton9Click rebuilds from
    // the checked items.
    m_filtro = new FiltroClasses([this](int r) { return m_exibir.contains(classe(r)); }, this);
    m_filtro->setSourceModel(m_modelo);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_filtro);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column widths and hidden columns come from the same column list, so the view lines up with
    // the model's columns by index.
    for (int i = 0; i < m_modelo->colunas().size(); ++i) {
        DBGrid1->setColumnWidth(i, m_modelo->colunas()[i].largura);
        DBGrid1->setColumnHidden(i, m_modelo->colunas()[i].largura == 0);
    }
    DBGrid1->setItemDelegate(new ColorirPorLinha(
        [this](int linha) {
            // The delegate is given a proxy row, so the row is mapped to the source before it is
            // classified. An unmappable row counts as ' ', which has no colour.
            const QModelIndex i = m_filtro->mapToSource(m_filtro->index(linha, 0));
            const QChar k = i.isValid() ? classe(i.row()) : u' ';
            for (const Legenda& l : legendas())
                if (l.classe == k)
                    return l.cor;
            return QColor();
        },
        DBGrid1));
    layout->addWidget(DBGrid1, 1);
    // The grid's Enter and printable keys are handled in eventFilter.
    DBGrid1->installEventFilter(this);

    // ---- wiring
    connect(JvXPButton1, &QToolButton::clicked, this, &TFrmPonto::JvXPButton1Click);
    connect(JvXPButton3, &QToolButton::clicked, this, &TFrmPonto::JvXPButton3Click);
    connect(JvXPButton7, &QToolButton::clicked, this, &TFrmPonto::JvXPButton7Click);
    connect(JvXPButton8, &QToolButton::clicked, this, &TFrmPonto::JvXPButton8Click);
    connect(JvXPButton13, &QToolButton::clicked, this, &TFrmPonto::JvXPButton13Click);
    connect(JvXPButton14, &QToolButton::clicked, this, &TFrmPonto::JvXPButton14Click);
    connect(btnImprimir, &QToolButton::clicked, this, &TFrmPonto::btnImprimirClick);
    connect(JvXPButton5, &QToolButton::clicked, this, &TFrmPonto::JvXPButton5Click);
    connect(JvXPButton9, &QToolButton::clicked, this, &TFrmPonto::JvXPButton9Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &TFrmPonto::JvXPButton6Click);
    connect(btnConfirmarAbono, &QPushButton::clicked, this, &TFrmPonto::confirmarAbono);
    connect(btnFeriado, &QPushButton::clicked, this, &TFrmPonto::registrarFeriado);
    connect(fechar, &QToolButton::clicked, this, &QDialog::accept);
    connect(todos, &QToolButton::clicked, this, [this] {
        for (int i = 0; i < chkListExibir->count(); ++i)
            chkListExibir->item(i)->setCheckState(Qt::Checked);
    });
    connect(nenhum, &QToolButton::clicked, this, [this] {
        for (int i = 0; i < chkListExibir->count(); ++i)
            chkListExibir->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmPonto::verPonto);
    // The list of active employees is reloaded every time the employee mode is switched on, and no
    // entry is selected, so Filtrar does nothing until one is chosen. Errors are shown and leave
    // the combo empty. Switching back to date mode resets the date to today.
    connect(rbFuncionario, &QRadioButton::toggled, this, [this](bool funcionario) {
        cbFiltroFuncionario->setEnabled(funcionario);
        edtDataFiltro->setEnabled(!funcionario);
        if (funcionario) {
            cbFiltroFuncionario->clear();
            try {
                for (const Ponto::Funcionario& f : Ponto::ativos())
                    cbFiltroFuncionario->addItem(f.nome, f.chave);
            } catch (const SqlError& e) {
                showError(e.message());
            }
            cbFiltroFuncionario->setCurrentIndex(-1);
        } else {
            edtDataFiltro->setDate(Clock::today());
        }
    });
    // The toggled handler has not run for the initial Date choice, so the combo is disabled here
    // by hand.
    cbFiltroFuncionario->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(cbFiltroFuncionario), static_cast<QWidget*>(edtDataFiltro),
                       static_cast<QWidget*>(edtJustificativa), static_cast<QWidget*>(edtDataFeriado)})
        w->installEventFilter(this);

    // ---- showing
    const Sessao& s = Sessao::atual();
    // Printing is allowed by the REL_PONTO_FUNCIONARIO parameter or by full access.
    btnImprimir->setEnabled(tParametros().flag(QStringLiteral("REL_PONTO_FUNCIONARIO")) || s.ACESSO_TOTAL);
    for (QToolButton* b : {JvXPButton7, JvXPButton8, JvXPButton13, JvXPButton14})
        b->setEnabled(s.ALTERA);
    // On VENDA and CREDI machines only automatic marking, the display options and closing stay
    // visible. Hiding JvXPButton1 also turns off the grid's type-to-add shortcut in eventFilter.
    if (s.auxTipoPC == QLatin1String("VENDA") || s.auxTipoPC == QLatin1String("CREDI")) {
        for (QToolButton* b : {JvXPButton1, JvXPButton8, JvXPButton7, JvXPButton5, JvXPButton13, JvXPButton14, btnImprimir})
            b->hide();
    }
    aplicarHabitos(this, false);
    // The first load shows today's rows, because m_ultimo starts as a date filter on today.
    m_ultimo.dia = Clock::today();
    recarregar();
}

void TFrmPonto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

QString TFrmPonto::texto(int r, const QString& campo) const
{
    return m_modelo->valor(r, campo).toString();
}

// The row's fields are copied into a Ponto::Linha before it is classified. Null times become
// midnight. Both times are rebuilt from hour, minute and second to drop milliseconds, so
// 08:00:00.500 is compared as 08:00:00.
QChar TFrmPonto::classe(int r) const
{
    Ponto::Linha l;
    l.tipo = texto(r, QStringLiteral("TIPO"));
    l.horaDefinida = m_modelo->valor(r, QStringLiteral("HORA_DEFINIDA")).toTime();
    if (!l.horaDefinida.isValid())
        l.horaDefinida = QTime(0, 0);
    l.data = m_modelo->valor(r, QStringLiteral("DATA")).toDate();
    l.hora = m_modelo->valor(r, QStringLiteral("HORA")).toTime();
    if (!l.hora.isValid())
        l.hora = QTime(0, 0);
    l.hora = QTime(l.hora.hour(), l.hora.minute(), l.hora.second());
    l.horaDefinida = QTime(l.horaDefinida.hour(), l.horaDefinida.minute(), l.horaDefinida.second());
    l.marcacaoAuto = texto(r, QStringLiteral("MARCACAO_AUTO"));
    l.abonado = texto(r, QStringLiteral("ABONADO"));
    return Ponto::classificar(l, m_cfg);
}

// Maps the grid's current proxy index to a model row. Returns -1 when nothing is current.
int TFrmPonto::linhaModeloAtual() const
{
    const QModelIndex i = m_filtro->mapToSource(DBGrid1->currentIndex());
    return i.isValid() ? i.row() : -1;
}

// Returns 0 when no row is current. Callers treat 0 as "no record".
int TFrmPonto::idAtual() const
{
    const int r = linhaModeloAtual();
    return r < 0 ? 0 : m_modelo->inteiro(r, QStringLiteral("ID_PONTO"));
}

// Fails when the ID is not in the model or when the proxy hides its row. Either way the selection
// is left unchanged.
bool TFrmPonto::irPara(int id)
{
    const int r = m_modelo->linhaDaChave(QStringLiteral("ID_PONTO"), QString::number(id));
    const QModelIndex i = r < 0 ? QModelIndex() : m_filtro->mapFromSource(m_modelo->index(r, 0));
    if (!i.isValid())
        return false;
    DBGrid1->setCurrentIndex(i);
    return true;
}

void TFrmPonto::recarregar()
{
    // The ID is taken before reopening, because reopening the model drops the current index.
    const int id = idAtual();
    try {
        // On a database error the message is shown and the grid is still refiltered and reselected
        // below.
        m_modelo->abrir(Ponto::lista(m_ultimo));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    m_filtro->invalidate();
    // If there was no selection, or the previous ID is no longer visible, the first visible row is
    // selected. With no visible rows nothing is selected.
    if (!(id && irPara(id)) && m_filtro->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_filtro->index(0, 0));
}

bool TFrmPonto::podeCorrigir()
{
    return confereDireito(Sessao::atual().ALTERA, QStringLiteral("Alterar Marcações de Ponto"));
}

void TFrmPonto::abrirMarcacao(const QString& op, bool automatica, int id)
{
    {
        // The editor is scoped so that it is destroyed after its modal run and before the list
        // reloads.
        TFrmCadPonto f(ModoCadPonto{op, automatica, id}, this);
        openModal(&f);
    }
    // The list reloads after every editor run, whether or not anything was saved.
    recarregar();
}

void TFrmPonto::JvXPButton1Click()
{
    abrirMarcacao(QStringLiteral("I"), false);
}

void TFrmPonto::JvXPButton3Click()
{
    abrirMarcacao(QStringLiteral("AUTO"), true);
}

void TFrmPonto::verPonto()
{
    // Does nothing when no row is current (id 0).
    if (const int id = idAtual())
        abrirMarcacao(QStringLiteral("V"), false, id);
}

void TFrmPonto::JvXPButton7Click()
{
    if (!podeCorrigir())
        return;
    const int r = linhaModeloAtual();
    // Only a row that already has a mark date can be cleared. Rows still waiting for a mark are
    // refused.
    if (r < 0 || !m_modelo->valor(r, QStringLiteral("DATA")).toDate().isValid()) {
        showError(QStringLiteral("Esta marcação não pode ser limpada!"));
        return;
    }
    const QString id = texto(r, QStringLiteral("ID_PONTO"));
    if (!askYesNo(QStringLiteral("(Aviso: A próxima marcação desse funcionário será registrada nesse código!)\n"
                                 "Deseja realmente limpar esta marcação?\n     Código: ")
                  + id + QStringLiteral("\n     ") + texto(r, QStringLiteral("NOME")) + QStringLiteral("\n     ")
                  + m_modelo->texto(r, QStringLiteral("tp")) + QStringLiteral(" - ") + dma(m_modelo->valor(r, QStringLiteral("DATA")))
                  + u' ' + hms(m_modelo->valor(r, QStringLiteral("HORA")))))
        return;
    try {
        // The success message appears only when limpar returns true. The list reloads in every
        // case, including after an error.
        if (Ponto::limpar(id.toInt()))
            showMessage(QStringLiteral("Limpeza realizada com sucesso, as informações serão atualizadas!"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    recarregar();
}

void TFrmPonto::JvXPButton8Click()
{
    if (!podeCorrigir())
        return;
    const int r = linhaModeloAtual();
    // No current row is treated as class ' ', which is refused below.
    const QChar k = r < 0 ? u' ' : classe(r);
    // Only absence (F), overtime (E) and late or early (A) rows can be excused.
    if (k != u'F' && k != u'E' && k != u'A') {
        showError(QStringLiteral("Esta marcação não pode ser abonada!"));
        return;
    }
    lblAbonoFuncionario->setText(texto(r, QStringLiteral("NOME")));
    lblAbonoDefinida->setText(dma(m_modelo->valor(r, QStringLiteral("DATA_DEFINIDA"))) + QStringLiteral("  ")
                              + hms(m_modelo->valor(r, QStringLiteral("HORA_DEFINIDA"))));
    lblAbonoMarcacao->setText(dma(m_modelo->valor(r, QStringLiteral("DATA"))) + QStringLiteral("  ")
                              + hms(m_modelo->valor(r, QStringLiteral("HORA"))));
    lblAbonoObs->setText(texto(r, QStringLiteral("OBS")));
    edtJustificativa->clear();
    // autoExclusive is turned off for a moment because an exclusive group will not let its checked
    // button be unchecked. This leaves all three reasons clear.
    for (QRadioButton* b : {rbFerias, rbEsqueceu, rbFolga}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // If this button was already checked, no toggled signal fires, so the date fields are disabled
    // explicitly below as well.
    rbApenasSelecionada->setChecked(true);
    edtDe->setDate(Clock::today());
    edtAte->setDate(Clock::today());
    edtDe->setEnabled(false);
    edtAte->setEnabled(false);
    PanelAbono->show();
    edtJustificativa->setFocus();
}

void TFrmPonto::confirmarAbono()
{
    if (!podeCorrigir())
        return;
    // Uses the row that is current when confirming, which can differ from the row whose details
    // were loaded into the panel if the grid selection changed in between.
    const int r = linhaModeloAtual();
    if (r < 0)
        return;
    const int id = m_modelo->inteiro(r, QStringLiteral("ID_PONTO"));
    const QString usuario = Sessao::atual().usuario;
    try {
        // A period excuse sends the employee's ID_FUNCIONARIO and the De/Até dates. Otherwise only
        // the current ID_PONTO is excused. Both use the current session user.
        if (rbPorPeriodo->isChecked())
            Ponto::abonarPeriodo(id, texto(r, QStringLiteral("ID_FUNCIONARIO")), edtDe->date(), edtAte->date(),
                                 edtJustificativa->text(), usuario);
        else
            Ponto::abonar(id, edtJustificativa->text(), usuario);
        showMessage(QStringLiteral("Abono realizado com sucesso, as informações serão atualizadas!"));
    } catch (const SqlError& e) {
        showError(e.message());
        // On error the panel stays open with its inputs, and no reload happens.
        return;
    }
    recarregar();
    PanelAbono->hide();
}

void TFrmPonto::JvXPButton13Click()
{
    if (!podeCorrigir())
        return;
    const int r = linhaModeloAtual();
    // Absence can only be registered on a row with no mark date, the reverse of the rule for
    // clearing.
    if (r < 0 || m_modelo->valor(r, QStringLiteral("DATA")).toDate().isValid()) {
        showError(QStringLiteral("Impossível Registrar Falta Nessa Marcação!"));
        return;
    }
    const QString id = texto(r, QStringLiteral("ID_PONTO"));
    if (!askYesNo(QStringLiteral("Deseja realmente Registrar Falta nessa marcação?\n     Código: ") + id
                  + QStringLiteral("\n     ") + texto(r, QStringLiteral("NOME")) + QStringLiteral("\n     ")
                  + m_modelo->texto(r, QStringLiteral("tp")) + QStringLiteral(" - ")
                  + dma(m_modelo->valor(r, QStringLiteral("DATA_DEFINIDA"))) + u' '
                  + hms(m_modelo->valor(r, QStringLiteral("HORA_DEFINIDA")))))
        return;
    try {
        // As with clearing, the message depends on the return value and the reload happens
        // regardless.
        if (Ponto::registrarFalta(id.toInt(), Sessao::atual().usuario))
            showMessage(QStringLiteral("Registro realizado com sucesso, as informações serão atualizadas!"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    recarregar();
}

void TFrmPonto::JvXPButton14Click()
{
    if (!podeCorrigir())
        return;
    edtDataFeriado->setDate(Clock::today());
    PanelFeriado->show();
    edtDataFeriado->setFocus();
}

// The rights check is repeated here because Enter in the date field reaches this method through
// eventFilter, not only through the button.
void TFrmPonto::registrarFeriado()
{
    if (!podeCorrigir())
        return;
    const QDate dia = edtDataFeriado->date();
    if (!askYesNo(QStringLiteral("Deseja realmente Registrar Feriado nesta Data (") + dia.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(") ?\n\nCUIDADO: TODOS OS FUNCIONÁRIOS SERÃO ABONADOS!")))
        return;
    try {
        Ponto::registrarFeriado(dia, Sessao::atual().usuario);
        showMessage(QStringLiteral("Registro realizado com sucesso, as informações serão atualizadas!"));
    } catch (const SqlError& e) {
        showError(e.message());
        // After a failure the panel stays open so the date can be retried.
        return;
    }
    recarregar();
    PanelFeriado->hide();
}

void TFrmPonto::btnImprimirClick()
{
    // Respects the session and PC-type rules applied in the constructor.
    if (!btnImprimir->isEnabled() || btnImprimir->isHidden())
        return;
    // The report screen opens only if it has been registered. Otherwise an informational message
    // is shown.
    if (!telaRegistrada(QStringLiteral("TFrmRelPonto"))) {
        showMessage(QStringLiteral("O Relatório de Ponto ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    abrirTela(QStringLiteral("TFrmRelPonto"), this);
}

void TFrmPonto::JvXPButton5Click()
{
    // Opens the panel in employee mode. If that mode was already checked, toggled does not fire
    // and the combo keeps its earlier list and selection.
    rbFuncionario->setChecked(true);
    PanelFiltros->show();
    cbFiltroFuncionario->setFocus();
}

void TFrmPonto::JvXPButton6Click()
{
    // Exactly one criterion is set: the employee's key or the chosen day.
    Ponto::Filtro f;
    if (rbFuncionario->isChecked()) {
        f.funcionario = cbFiltroFuncionario->currentData().toString();
        // A filter with no employee chosen is ignored, and the panel stays open.
        if (f.funcionario.isEmpty())
            return;
    } else {
        f.dia = edtDataFiltro->date();
    }
    // The filter is remembered so that later reloads after corrections keep showing the same rows.
    m_ultimo = f;
    recarregar();
    PanelFiltros->hide();
}

void TFrmPonto::JvXPButton9Click()
{
    m_exibir.clear();
    // Item i maps to legend i because both come from the same legendas() order. The bound on both
    // counts keeps the index in range.
    for (int i = 0; i < chkListExibir->count() && i < legendas().size(); ++i)
        if (chkListExibir->item(i)->checkState() == Qt::Checked)
            m_exibir += legendas()[i].classe;
    // A full reload from the database follows, not just a refilter of the rows already loaded.
    recarregar();
}

bool TFrmPonto::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes the key. Esc in a panel field therefore only hides that panel and
    // does not reach the dialog, where it would close the window.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == DBGrid1) {
            if (enter) {
                verPonto();
                return true;
            }
            // Any printable key in the grid starts a manual marking, unless that action is hidden
            // for this PC type.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !JvXPButton1->isHidden()) {
                JvXPButton1Click();
                return true;
            }
        } else if (o == cbFiltroFuncionario || o == edtDataFiltro) {
            if (enter) {
                JvXPButton6Click();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                PanelFiltros->hide();
                return true;
            }
        } else if (o == edtJustificativa) {
            if (enter) {
                confirmarAbono();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                PanelAbono->hide();
                return true;
            }
        } else if (o == edtDataFeriado) {
            if (enter) {
                registrarFeriado();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                PanelFeriado->hide();
                return true;
            }
        }
    }
    // Any other event, and keys not handled above, pass on to the base handling.
    return QDialog::eventFilter(o, e);
}
