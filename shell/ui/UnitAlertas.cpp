/*
 * Alert list screens: one dialog class configured by TipoAlerta, with the grid layout from gradeDe
 * and the title, filters, key field and date field from the alert's definition. On first show it
 * loads the full list and logs the access. Filtros opens a panel of radio filters with a text edit
 * and, for some types, a date box; Localizar runs Alertas::pesquisar and reloads the grid.
 * ReapontarGrid keeps the selected row across reloads by saving its key in Aux before loading and
 * finding it again afterwards. Each type is registered under its definition's screen name.
 */
#include "UnitAlertas.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "Helpers.h"
#include "Money.h"
#include "Sessao.h"
#include "Telas.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using C = ColunaGrade;

// Grid columns of each list, in the order of its sort combo ("Ordenar Por" sorts by the
// column whose index is the combo's). Columns after those are hidden (the row's key).
struct Grade {
    // colunas holds every grid column; visiveis is how many of the first ones are shown and
    // offered in the sort combo.
    QList<ColunaGrade> colunas;
    int visiveis;
};

Grade gradeDe(TipoAlerta tipo)
{
    switch (tipo) {
    case TipoAlerta::Pagar:
        // The "atraso" and "inicio" columns have no database field; their text comes from the
        // calculation set on the model in the constructor.
        return {{{"ID_PAGAR", "Código", C::Inteiro, 70},
                 {"DESCRICAO", "Descrição", C::Texto, 260},
                 {"VALOR_PARC", "Valor a Pagar", C::Dinheiro, 100},
                 {"DATA_VENC", "Vencimento", C::Data, 90},
                 {"atraso", "Saldo de dias", C::Calculada, 180},
                 {"FORNECEDOR", "Fornecedor", C::Texto, 250}},
                6};
    case TipoAlerta::Receber:
        return {{{"ID_RECEBER", "Código", C::Inteiro, 70},
                 {"DESCRICAO", "Descrição", C::Texto, 260},
                 {"VALOR_PARC", "Valor a Receber", C::Dinheiro, 100},
                 {"DATA_VENC", "Vencimento", C::Data, 90},
                 {"atraso", "Saldo de dias", C::Calculada, 180},
                 {"CLIENTE", "Cliente", C::Texto, 250}},
                6};
    case TipoAlerta::Cheques:
        return {{{"COD_GERAL_CHEQUE", "Código", C::Inteiro, 70},
                 {"DATA_EMISSAO", "Data de Emissão", C::Data, 100},
                 {"PREDATADO", "Vencimento", C::Data, 90},
                 {"TIPO_CHEQUE", "Emitido/Recebido", C::Texto, 110},
                 {"ID_CONTA", "Nº da Conta", C::Texto, 90},
                 {"ID_CHEQUE", "Nº do Cheque", C::Inteiro, 90},
                 {"BANCO", "Banco", C::Texto, 160},
                 {"VALOR", "Valor", C::Dinheiro, 100},
                 {"atraso", "Saldo de dias", C::Calculada, 180}},
                9};
    case TipoAlerta::FinalEstoque:
        return {{{"ID_MATERIA", "Código", C::Inteiro, 70},
                 {"DESCRICAO", "Descrição", C::Texto, 380},
                 {"QTD_ESTOQUE", "Estoque", C::Quantidade, 110},
                 {"AVISAR", "Avisar Restando", C::Quantidade, 120}},
                4};
    case TipoAlerta::EntregaPedido:
        return {{{"ID_PEDIDO", "Código", C::Inteiro, 70},
                 {"DATA_PEDIDO", "Data do Pedido", C::Data, 110},
                 {"DATA_ENTREGA", "Previsão da Entrega", C::Data, 130},
                 {"atraso", "Saldo de dias", C::Calculada, 200}},
                4};
    // This is the only list with a column beyond visiveis: the 7th column, COD_GERAL_F_P, is
    // hidden and left out of the sort combo.
    case TipoAlerta::PagFuncionarios:
        return {{{"NOME", "Funcionário", C::Texto, 220},
                 {"DESCRICAO", "Descrição", C::Texto, 240},
                 {"TIPO", "+/-", C::Texto, 40},
                 {"VALOR", "Valor", C::Dinheiro, 100},
                 {"DATA_VENC", "Vencimento", C::Data, 90},
                 {"atraso", "Saldo de dias", C::Calculada, 180},
                 {"COD_GERAL_F_P", "Código", C::Inteiro, 70}},
                6};
    case TipoAlerta::Producao:
        return {{{"ID_REPASSE", "Código", C::Inteiro, 70},
                 {"DATA", "Início", C::Data, 100},
                 {"inicio", "Início da Produção", C::Calculada, 220}},
                3};
    }
    // A value outside the cases gives a grid with no columns.
    return {};
}

QString nomeObjeto(const QString& classe)
{
    // TFrmPagarConsulta -> FrmPagarConsulta (the name of the form's live instance)
    return classe.startsWith(u'T') ? classe.mid(1) : classe;
}

} // namespace

TFrmAlertaConsulta::TFrmAlertaConsulta(TipoAlerta tipo, QWidget* parent)
    : QDialog(parent)
    , m_tipo(tipo)
{
    const Alertas::DefinicaoAlerta& def = definicao();
    setObjectName(nomeObjeto(def.tela));
    setWindowTitle(def.titulo);
    resize(900, 560);

    auto* layout = new QVBoxLayout(this);

    // Menu: the first item is inert, the others carry the keys.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    // Each action goes on both the menu and the dialog, so its key works while any widget of the
    // window has focus.
    auto acao = [&](const char* nome, const QString& texto, const QKeySequence& tecla, void (TFrmAlertaConsulta::*slot)()) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        addAction(a);
    };
    acao("actFiltros", QStringLiteral("|| Filtros - (F3) ||"), QKeySequence(Qt::Key_F3), &TFrmAlertaConsulta::Filtros);
    acao("actSair", QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), &TFrmAlertaConsulta::Sair);
    layout->setMenuBar(menu);

    auto* titulo = new QLabel(def.titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    layout->addWidget(titulo);

    const Grade grade = gradeDe(tipo);

    // Buttons: filters, sort, leave.
    auto* botoes = new QHBoxLayout;
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* btnFiltros = botao("btnFiltros", QStringLiteral("Filtros"));
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmAlertaConsulta::Filtros);
    auto* btnOrdenar = botao("btnOrdenar", QStringLiteral("Ordenar Por"));
    connect(btnOrdenar, &QPushButton::clicked, this, &TFrmAlertaConsulta::Ordenar);
    m_cbOrdem = new QComboBox(this);
    m_cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    // Combo item c is grid column c; Ordenar relies on this match.
    for (int c = 0; c < grade.visiveis; ++c)
        m_cbOrdem->addItem(grade.colunas[c].titulo);
    auto* btnSair = botao("btnSair", QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmAlertaConsulta::Sair);
    botoes->addWidget(btnFiltros);
    botoes->addStretch();
    botoes->addWidget(btnOrdenar);
    botoes->addWidget(m_cbOrdem);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    // Filter panel, hidden until asked for.
    m_pnlFiltros = new QFrame(this);
    m_pnlFiltros->setObjectName(QStringLiteral("pnlFiltros"));
    m_pnlFiltros->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QHBoxLayout(m_pnlFiltros);
    auto* lblFiltros = new QLabel(QStringLiteral("Filtros:"), m_pnlFiltros);
    lblFiltros->setObjectName(QStringLiteral("lblFiltros"));
    fl->addWidget(lblFiltros);
    for (int i = 0; i < def.filtros.size(); ++i) {
        auto* rb = new QRadioButton(def.filtros[i].titulo, m_pnlFiltros);
        rb->setObjectName(def.filtros[i].nome);
        // The radio's index is captured, so a click picks the filter definition at that index.
        connect(rb, &QRadioButton::clicked, this, [this, i] { escolherFiltro(i); });
        m_radios << rb;
        fl->addWidget(rb);
    }
    m_edit = new QLineEdit(m_pnlFiltros);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMaxLength(90);
    // Every edit is turned into upper case, keeping the cursor where it was.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_edit->cursorPosition();
        m_edit->setText(t.toUpper());
        m_edit->setCursorPosition(pos);
    });
    m_edit->installEventFilter(this);
    fl->addWidget(m_edit, 1);
    // The date box exists only for types whose definition has a date filter. Otherwise m_data
    // stays nullptr, which escolherFiltro and Localizar test.
    if (def.temFiltroData) {
        m_data = new QDateEdit(m_pnlFiltros);
        m_data->setObjectName(QStringLiteral("edtFiltroData"));
        m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_data->setCalendarPopup(true);
        m_data->setDate(Clock::today());
        m_data->installEventFilter(this);
        m_data->hide();
        fl->addWidget(m_data, 1);
    }
    auto* localizar = new QPushButton(QStringLiteral("..."), m_pnlFiltros);
    localizar->setObjectName(QStringLiteral("btnLocalizar"));
    localizar->setAutoDefault(false);
    connect(localizar, &QPushButton::clicked, this, &TFrmAlertaConsulta::Localizar);
    fl->addWidget(localizar);
    auto* fechar = new QToolButton(m_pnlFiltros);
    fechar->setObjectName(QStringLiteral("lblFechar"));
    fechar->setText(QStringLiteral("x"));
    fechar->setToolTip(QStringLiteral("Fechar Consulta"));
    fechar->setAutoRaise(true);
    // The "x" only hides the panel; the grid keeps its current rows.
    connect(fechar, &QToolButton::clicked, m_pnlFiltros, &QWidget::hide);
    fl->addWidget(fechar);
    m_pnlFiltros->hide();
    layout->addWidget(m_pnlFiltros);

    // Grid, with the days column calculated for every row.
    m_modelo = new RowModel(this);
    m_modelo->setColunas(grade.colunas);
    if (!def.campoDias.isEmpty()) {
        const QString campoData = def.campoData;
        // The days text of a row is computed from that row's date field. campoData is copied into
        // the lambda, so it does not depend on def.
        m_modelo->setCalculo(def.campoDias, [this, campoData](int row) {
            return Alertas::textoDias(m_tipo, m_modelo->valor(row, campoData).toDate());
        });
    }
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setToolTip(QStringLiteral("Mais Opções -> Botão Direito do Mouse"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    for (int c = 0; c < grade.colunas.size(); ++c) {
        m_grade->setColumnWidth(c, m_modelo->colunas()[c].largura);
        // Columns from visiveis on are hidden but still loaded, so their values can be read.
        m_grade->setColumnHidden(c, c >= grade.visiveis);
    }
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // A right click shows the actions added to the grid, here only the "show all" item.
    m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* todas = new QAction(def.itemMostrarTodas, m_grade);
    todas->setObjectName(QStringLiteral("actMostrarTodas"));
    connect(todas, &QAction::triggered, this, &TFrmAlertaConsulta::MostrarTodas);
    m_grade->addAction(todas);
    layout->addWidget(m_grade, 1);

    aplicarHabitos(this, false);
}

void TFrmAlertaConsulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_aberta makes the list load and the access log happen on the first show only, not each time
    // the dialog is shown again.
    if (m_aberta)
        return;
    m_aberta = true;
    aplicarFundo(this);
    try {
        abrirLista();
        // The access is logged only when the load succeeded, since an exception skips this line.
        RegistrarLog(definicao().textoAcesso);
    } catch (const SqlError& err) {
        showError(err.message());
    }
    m_grade->setFocus();
}

void TFrmAlertaConsulta::abrirLista()
{
    // AntesAbrir saves the selected row's key, the model reloads, and DepoisAbrir selects that key
    // again.
    ReapontarGrid(QStringLiteral("AntesAbrir"));
    try {
        m_modelo->carregar(Alertas::consultar(m_tipo));
    } catch (...) {
        // On failure Aux is cleared, because AntesAbrir fills Aux only while it is empty and would
        // otherwise keep a stale key. The exception is then passed on.
        Aux.clear();
        throw;
    }
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
}

void TFrmAlertaConsulta::MostrarTodas()
{
    try {
        abrirLista();
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

int TFrmAlertaConsulta::linhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString TFrmAlertaConsulta::chaveAtual() const
{
    const int r = linhaAtual();
    return r < 0 ? QString() : m_modelo->valor(r, definicao().campoChave).toString();
}

void TFrmAlertaConsulta::ReapontarGrid(const QString& param)
{
    if (param == QLatin1String("AntesAbrir")) {
        // A key already in Aux is kept, so a pending key is not overwritten.
        if (Aux.isEmpty())
            Aux = chaveAtual();
    } else if (param == QLatin1String("DepoisAbrir")) {
        // For example, if key "15" was saved and the reloaded list has it at row 3, row 3 is
        // selected and scrolled to. Without it the first row is selected; an empty list selects
        // nothing. Aux is emptied either way.
        const int r = m_modelo->linhaDaChave(definicao().campoChave, Aux);
        if (r >= 0) {
            m_grade->selectRow(r);
            m_grade->scrollTo(m_modelo->index(r, 0));
        } else if (m_modelo->rowCount() > 0) {
            m_grade->selectRow(0);
        }
        Aux.clear();
    }
}

void TFrmAlertaConsulta::Filtros()
{
    m_pnlFiltros->show();
    // Opening the filters always starts on the first filter.
    escolherFiltro(0);
}

int TFrmAlertaConsulta::filtroEscolhido() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return i;
    return -1;
}

bool TFrmAlertaConsulta::escolhaValor() const
{
    const int i = filtroEscolhido();
    // True only when the chosen filter searches by amount; with no radio checked it is false.
    return i >= 0 && definicao().filtros[i].busca == Alertas::Busca::Valor;
}

void TFrmAlertaConsulta::escolherFiltro(int i)
{
    if (i < 0 || i >= m_radios.size())
        return;
    m_radios[i]->setChecked(true);
    if (!m_data) {
        // Without a date picker every choice starts from an empty text.
        m_edit->clear();
        m_edit->setFocus();
    } else if (definicao().filtros[i].busca == Alertas::Busca::Data) {
        m_edit->hide();
        // Each switch to a date filter resets the box to today.
        m_data->setDate(Clock::today());
        m_data->show();
        m_data->setFocus();
    } else {
        // The text keeps what was typed before.
        m_data->hide();
        m_edit->show();
        m_edit->setFocus();
    }
}

void TFrmAlertaConsulta::Localizar()
{
    const Alertas::DefinicaoAlerta& def = definicao();
    int i = filtroEscolhido();
    // With no radio checked, the first filter is used.
    if (i < 0)
        i = 0;
    const QString texto = m_edit->text();
    const QDate data = m_data ? m_data->date() : QDate();

    ReapontarGrid(QStringLiteral("AntesAbrir"));
    try {
        const std::optional<Sql> q = Alertas::pesquisar(m_tipo, i, texto.trimmed(), data);
        // An empty optional means the text is not valid for this filter. A message is shown, the
        // grid is left untouched and the panel stays open.
        if (!q) {
            Aux.clear();
            showMessage(QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, def.filtros[i].titulo));
            return;
        }
        m_modelo->carregar(*q);
    } catch (const SqlError& err) {
        Aux.clear();
        showError(err.message());
        return;
    }
    // The panel is hidden only after a successful search.
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
    m_pnlFiltros->hide();
    m_grade->setFocus();
    try {
        // The log entry uses the text as typed, not the trimmed text that was searched.
        RegistrarLog(def.textoBusca + def.filtros[i].titulo + QStringLiteral(" -> ") + texto);
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

void TFrmAlertaConsulta::Ordenar()
{
    int coluna = m_cbOrdem->currentIndex();
    // An index of -1 (an empty combo) or one beyond the model's columns does nothing.
    if (coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    // The days column follows its date (later dates have fewer days).
    if (m_modelo->colunas()[coluna].tipo == ColunaGrade::Calculada)
        coluna = m_modelo->colunaDoCampo(definicao().campoData);
    const QString chave = chaveAtual();
    // When OrdenaDataSetGrid returns false, the selection is left as it was.
    if (!m_modelo->OrdenaDataSetGrid(coluna))
        return;
    // The row that was selected before the sort is found again by its key.
    const int r = m_modelo->linhaDaChave(definicao().campoChave, chave);
    if (r >= 0)
        m_grade->selectRow(r);
    else if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);
}

bool TFrmAlertaConsulta::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_edit || o == m_data) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                Localizar();
                return true;
            }
            if (k == Qt::Key_Escape) {
                m_pnlFiltros->hide();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // An amount is typed without its separators…
            if (o == m_edit && escolhaValor())
                m_edit->setText(qev::TiraPontoTracoBarra(m_edit->text()));
            break;
        case QEvent::FocusOut:
            // …and shown '#,##0.00' when the edit is left ("0,00" when empty).
            if (o == m_edit && escolhaValor()) {
                // A text that Money::parse rejects is left as typed.
                if (const std::optional<Money> v = Money::parse(m_edit->text()))
                    m_edit->setText(v->format());
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

TFrmAlertaConsulta* criarTelaAlerta(TipoAlerta tipo, QWidget* parent)
{
    switch (tipo) {
    // Each type has its own subclass, built here.
    case TipoAlerta::Pagar: return new TFrmPagarConsulta(parent);
    case TipoAlerta::Receber: return new TFrmReceberConsulta(parent);
    case TipoAlerta::Cheques: return new TFrmChequesConsulta(parent);
    case TipoAlerta::FinalEstoque: return new TFrmFinalEstoqueConsulta(parent);
    case TipoAlerta::EntregaPedido: return new TFrmEntregaPedidoConsulta(parent);
    case TipoAlerta::PagFuncionarios: return new TFrmPagFuncionariosConsulta(parent);
    case TipoAlerta::Producao: return new TFrmProducaoConsulta(parent);
    }
    // Reached only for a value outside the listed cases; the base class is built then.
    return new TFrmAlertaConsulta(tipo, parent);
}

void registrarTelasAlertas()
{
    for (TipoAlerta t : Alertas::todos())
        registrarTela(Alertas::definicao(t).tela, [t](QWidget* p) -> QDialog* { return criarTelaAlerta(t, p); });
}
