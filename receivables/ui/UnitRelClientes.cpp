/*
 * Sets up the customer report's options and two ways of printing. One is the regular report,
 * filtered by the chosen customer, salesman and city; the other is the list of customers that a
 * browser hands over. The constructor fills the three combos from the database. The hand-off
 * arrives later as a dynamic property, which event() reads to preselect the customer and to show
 * the extra button. montar and ImprimirTela both copy what they need into a lambda that builds the
 * report without touching the widgets.
 */
#include "UnitRelClientes.h"

#include "Clientes.h"
#include "ClientesNaTela.h"
#include "ComboBusca.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "RelatorioClientes.h"
#include "ReportPreview.h"

#include <QCheckBox>
#include <QDynamicPropertyChangeEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The city and the state of an entry of the city list.
constexpr int PapelCidade = Qt::UserRole + 1;
// City and state are stored in their own item roles, so montar reads them separately instead of
// splitting the "city-state" display text.
constexpr int PapelEstado = Qt::UserRole + 2;
} // namespace

TFrmRelClientes::TFrmRelClientes(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelClientes"), QStringLiteral("Relatório - Clientes"), QStringLiteral("Clientes"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    auto* grupo = new QGroupBox(QStringLiteral("  Opções:  "), painelOpcoes());
    auto* g = new QVBoxLayout(grupo);
    l->addWidget(grupo);
    // A template lambda: it makes a plain QComboBox by default, or a ComboBusca when called as
    // operator()<ComboBusca>, and puts a label above each combo.
    auto combo = [&]<class Combo = QComboBox>(const char* nome, const QString& rotulo) {
        auto* c = new Combo(grupo);
        c->setObjectName(QString::fromLatin1(nome));
        g->addWidget(new QLabel(rotulo, grupo));
        g->addWidget(c);
        return c;
    };
    cbCliente = combo.operator()<ComboBusca>("cbCliente", QStringLiteral("Cliente"));
    cbRepresentante = combo("cbRepresentante", QStringLiteral("Vendedor Responsável"));
    cbCidades = combo.operator()<ComboBusca>("cbCidades", QStringLiteral("Cidade"));
    chkResumido = new QCheckBox(QStringLiteral("Imprimir Relatório Resumido"), grupo);
    chkResumido->setObjectName(QStringLiteral("chkResumido"));
    chkClientesPorCidade = new QCheckBox(QStringLiteral("Relatório de Clientes por Cidade"), grupo);
    chkClientesPorCidade->setObjectName(QStringLiteral("chkClientesPorCidade"));
    chkClientesPorCidade->setEnabled(false);
    // The by-city option is usable only while chkResumido is checked. Unchecking the summary also
    // clears it, so escolherLayout never gets the by-city flag without the summary.
    connect(chkResumido, &QCheckBox::toggled, this, [this](bool on) {
        chkClientesPorCidade->setEnabled(on);
        if (!on)
            chkClientesPorCidade->setChecked(false);
    });
    g->addWidget(chkResumido);
    g->addWidget(chkClientesPorCidade);
    JvXPButton1 = new QPushButton(QStringLiteral("Imprimir Clientes Mostrados na TELA"), grupo);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    // The button stays hidden until a hand-off says a list is on screen. It is not auto-default,
    // so it does not become the default button when it gets focus.
    JvXPButton1->setAutoDefault(false);
    JvXPButton1->hide();
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmRelClientes::ImprimirTela);
    g->addWidget(JvXPButton1);
    l->addStretch();

    // The first row carries an empty key, so montar's vendedor filter comes out empty when every
    // salesman is wanted.
    cbRepresentante->addItem(todosVendedores(), QString());
    try {
        // Every customer, deleted ones included, by name, read a page at a time as the list is
        // scrolled or a name typed.
        ListaBusca lc;
        lc.select = Clientes::todosParaEscolha();
        lc.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")); };
        lc.linhaVazia = true;
        lc.textoVazio = todosClientes();
        cbCliente->abrir(lc);
        for (const Clientes::Escolha& v : Clientes::vendedores())
            cbRepresentante->addItem(v.nome, v.chave);
        // The customers' cities with their state, read a page at a time like the customers.
        ListaBusca cidades;
        cidades.select = RelatorioClientes::cidades();
        cidades.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")) + u'-' + q.text(QStringLiteral("ESTADO")); };
        cidades.papeis = [](const Sql& q, QMap<int, QVariant>& p) {
            p[PapelCidade] = q.text(QStringLiteral("ORDEM"));
            p[PapelEstado] = q.text(QStringLiteral("ESTADO"));
        };
        cidades.linhaVazia = true;
        cidades.textoVazio = todasCidades();
        cidades.chaveVazia = QVariant();
        cbCidades->abrir(cidades);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    imprimirComEnter(cbCliente);
    finalizar();
}

void TFrmRelClientes::escolherCliente(const QString& chave)
{
    try {
        cbCliente->escolherChave(chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmRelClientes::event(QEvent* e)
{
    // The browser's hand-off arrives as a property set before the report is opened.
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == ClientesNaTela::propriedade) {
        // A non-empty customer key is selected, and the screen-print button is shown only when a
        // list came with the hand-off. The event is then still passed to ReportForm::event.
        const ClientesNaTela h = naTela();
        if (!h.cliente.isEmpty())
            escolherCliente(h.cliente);
        JvXPButton1->setVisible(h.listaMostrada);
    }
    return ReportForm::event(e);
}

ClientesNaTela TFrmRelClientes::naTela() const
{
    // When the property was never set, the QVariant is invalid and value() returns a
    // default-constructed ClientesNaTela.
    return property(ClientesNaTela::propriedade).value<ClientesNaTela>();
}

ReportForm::Montador TFrmRelClientes::montar()
{
    RelatorioClientes::Filtro f;
    f.cliente = cbCliente->currentData().toString();
    f.vendedor = cbRepresentante->currentData().toString();
    // Index 0 is the "all cities" row. Only a real city turns on porCidade and reads the city and
    // state from their roles.
    if (cbCidades->currentIndex() > 0) {
        f.porCidade = true;
        f.cidade = cbCidades->currentData(PapelCidade).toString();
        f.estado = cbCidades->currentData(PapelEstado).toString();
    }
    const auto layout = RelatorioClientes::escolherLayout(chkResumido->isChecked(), chkClientesPorCidade->isChecked());
    // The customer combo's display text becomes the header subtitle: "T O D O S   O S   C L I E N
    // T E S" when no customer is chosen.
    const QString filtro = cbCliente->currentText();
    return [f, layout, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, RelatorioClientes::titulo(layout), filtro);
        RelatorioClientes::montar(r, layout, f, m.db, m.primeiraVista);
        return true;
    };
}

void TFrmRelClientes::ImprimirTela()
{
    // Does nothing while a report is being built, when printing is not allowed, or when no list
    // was handed over; the slot can be called even while the button is hidden.
    if (montando() || !podeImprimir())
        return;
    const ClientesNaTela h = naTela();
    if (!h.listaMostrada)
        return;
    try {
        // The list on screen may be a whole store's customers: built as every report is, off
        // the window's thread.
        const Clientes::Selecao selecao = h.selecao;
        const QString titulo = h.titulo;
        // Today is fixed at the moment of the click and passed to montarTela together with the
        // selection and the title.
        const QDate hoje = Clock::today();
        ReportContent r;
        Montagem::Saida saida;
        const bool feito = construir(
            [selecao, titulo, hoje](ReportContent& r, Montagem& m) {
                m.cabecalho(r, RelatorioClientes::titulo(RelatorioClientes::Layout::Tela), titulo);
                // The designed page, not the parameters' size.
                r.pageMillimetres = QSizeF();
                RelatorioClientes::montarTela(r, selecao, hoje, m.db);
                return true;
            },
            r, saida);
        if (feito)
            mostrarRelatorio(r);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
