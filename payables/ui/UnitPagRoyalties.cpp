/*
 * Royalty payments list. It shows the grid of entries in m_ordem's order and two captions with
 * what the current row's supplier has to pay and has paid in the month of the row's due date. A
 * button pays that month. linhaMudou keeps m_fornecedor and m_mes in step with the current row; it
 * reruns on every row change and after the permissions are applied. EfetuarPagamento pays only
 * while both are set. The filter options are supplier, month, description and value, in the order
 * that titulosFiltro, the radios and pesquisar's switch share.
 */
#include "UnitPagRoyalties.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "UnitCadPagRoyalties.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Titles of the four filter options; each index means the same option in the radios given to
// montar, in pesquisar's switch and in the search log.
const QStringList& titulosFiltro()
{
    static const QStringList t = {QStringLiteral("Fornecedor"), QStringLiteral("Mês"), QStringLiteral("Descrição"),
                                  QStringLiteral("Valor")};
    return t;
}

} // namespace

TFrmPagRoyalties::TFrmPagRoyalties(QWidget* parent)
    : ListForm(QStringLiteral("FrmPagRoyalties"), QStringLiteral("Pagamento de Royalties"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Novo Pagamento");
    t.alterar = QStringLiteral("Alterar Pagamento");
    t.excluir = QStringLiteral("Excluir Pagamento");
    t.menuIncluir = QStringLiteral("|| Novo Pagamento - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Pagamento - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Pagamento - (Delete) ||");
    using C = ColunaGrade;
    const QList<ColunaGrade> colunas = {
        {"COD_GERAL_ROY_P", "Cód. Pag.", C::Inteiro, 70}, {"ID_FORNECEDOR", "Cód. Fornecedor", C::Texto, 130},
        {"NOME", "Fornecedor", C::Texto, 220},            {"DATA_VENC", "Vencimento", C::Data, 90},
        {"DATA_PAG", "Pagamento", C::Data, 90},           {"TIPO", "Tipo (+/-)", C::Texto, 60},
        {"DESCRICAO", "Descrição", C::Texto, 260},        {"VALOR", "Valor", C::Dinheiro, 100},
        {"ID_PEDIDO", "Pedido", C::Inteiro, 70},
    };
    // Eight sort options are offered; the Pedido column is shown in the grid but cannot be sorted
    // on.
    const QList<OpcaoOrdem> ordens = {
        {QStringLiteral("Cód. Pág."), QStringLiteral("COD_GERAL_ROY_P")},
        {QStringLiteral("Cód. Fornecedor"), QStringLiteral("ID_FORNECEDOR")},
        {QStringLiteral("Fornecedor"), QStringLiteral("NOME")},
        {QStringLiteral("Vencimento"), QStringLiteral("DATA_VENC")},
        {QStringLiteral("Pagamento"), QStringLiteral("DATA_PAG")},
        {QStringLiteral("Tipo (+/-)"), QStringLiteral("TIPO")},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
        {QStringLiteral("Valor"), QStringLiteral("VALOR")}};
    montar(colunas, QStringLiteral("COD_GERAL_ROY_P"), t, ordens, QStringLiteral("ORD_PAG_ROYALTIES"),
           {{"rbFornecedor", titulosFiltro()[0]}, {"rbMes", titulosFiltro()[1]}, {"rbDescricao", titulosFiltro()[2]},
            {"rbValor", titulosFiltro()[3]}},
           90);
    enterComoDuploClique(grade());

    // The month totals of the current row and the payment of that month.
    auto* totais = new QHBoxLayout;
    lblTotalAPagar = new QLabel(this);
    lblTotalAPagar->setObjectName(QStringLiteral("lblTotalAPagar"));
    lblTotalPago = new QLabel(this);
    lblTotalPago->setObjectName(QStringLiteral("lblTotalPago"));
    for (QLabel* l : {lblTotalAPagar, lblTotalPago})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totais->addWidget(lblTotalAPagar);
    totais->addSpacing(24);
    totais->addWidget(lblTotalPago);
    totais->addStretch();
    layoutPrincipal()->addLayout(totais);

    btnEfetuarPagamento = new QPushButton(QStringLiteral("Efetuar Pagamento"), this);
    btnEfetuarPagamento->setObjectName(QStringLiteral("btnEfetuarPagamento"));
    btnEfetuarPagamento->setAutoDefault(false);
    // Stays disabled until linhaMudou finds a row whose month has something to pay.
    btnEfetuarPagamento->setEnabled(false);
    connect(btnEfetuarPagamento, &QPushButton::clicked, this, &TFrmPagRoyalties::EfetuarPagamento);
    barraBotoes()->insertWidget(3, btnEfetuarPagamento);
    // Every change of current row refreshes the captions and the button.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmPagRoyalties::linhaMudou);

    // Pop-up orders.
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto acao = [this](const char* nome, const QString& texto, Royalties::Ordem o) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, o] { mostrar(o); });
        grade()->addAction(a);
    };
    acao("actMostrarPorVencimento", QStringLiteral("Mostrar Todos  - Organizar Por Data de Vencimento"),
         Royalties::Ordem::VencimentoNome);
    acao("actMostrarPorNome", QStringLiteral("Mostrar Todos  - Organizar Por Ordem Alfabética"),
         Royalties::Ordem::NomeVencimento);

    // Only the value filter (index 3) is reformatted when the box is left, and only when
    // Money::parse accepts the text; anything else stays as typed.
    connect(edtFiltro(), &QLineEdit::editingFinished, this, [this] {
        // The value filter shows money.
        if (filtroEscolhido() == 3) {
            const std::optional<Money> m = Money::parse(edtFiltro()->text());
            if (m)
                edtFiltro()->setText(m->format());
        }
    });
}

// m_ordem is what carregarLista reads, so it is set before MostrarTodos is asked to show
// everything.
void TFrmPagRoyalties::mostrar(Royalties::Ordem o)
{
    m_ordem = o;
    MostrarTodos(true);
}

void TFrmPagRoyalties::carregarLista()
{
    modelo()->abrir(Royalties::lista(m_ordem));
}

bool TFrmPagRoyalties::abrirEditor()
{
    // An insert passes code 0; alter and view need a current row and pass its COD_GERAL_ROY_P.
    int codigo = 0;
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        codigo = modelo()->inteiro(r, QStringLiteral("COD_GERAL_ROY_P"));
    }
    TFrmCadPagRoyalties editor(OP, codigo, this);
    openModal(&editor);
    return editor.confirmado();
}

bool TFrmPagRoyalties::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Pagamento?")))
        return false;
    // An entry counts as paid when DATA_PAG holds a valid date; a null or invalid date counts as
    // unpaid.
    const QVariant paga = modelo()->valor(linha, QStringLiteral("DATA_PAG"));
    const std::optional<Money> devolvido = Royalties::excluir(modelo()->inteiro(linha, QStringLiteral("COD_GERAL_ROY_P")),
                                                              !paga.isNull() && paga.toDate().isValid());
    // An empty result is taken as no deletion, so false is returned.
    if (!devolvido)
        return false;
    // A zero amount still counts as deleted, only without the register message.
    if (!devolvido->isZero())
        showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    return true;
}

void TFrmPagRoyalties::pesquisar(int opcao, const QString& texto)
{
    // Options outside 0..3 are clamped, so anything above 3 falls to the value search.
    const int i = qBound(0, opcao, 3);
    switch (i) {
    case 0:
        modelo()->abrir(Royalties::pesquisa(Royalties::Filtro::Fornecedor, texto));
        break;
    case 1: {
        // Text that mesDigitado rejects is reported. A result of 0 reloads the full list, and any
        // other month, for example 3, lists only that month's entries.
        const std::optional<int> mes = Royalties::mesDigitado(texto);
        if (!mes) {
            showMessage(QStringLiteral("Mês Inválido! Digite um número de 1 a 12."));
            return;
        }
        if (*mes == 0)
            carregarLista();
        else
            modelo()->abrir(Royalties::pesquisa(Royalties::Filtro::Mes, *mes));
        break;
    }
    case 2:
        modelo()->abrir(Royalties::pesquisa(Royalties::Filtro::Descricao, texto));
        break;
    default: {
        if (texto.isEmpty()) {
            carregarLista();
            break;
        }
        const std::optional<Money> m = Money::parse(texto);
        if (!m) {
            showMessage(QStringLiteral("Valor Inválido!"));
            return;
        }
        // The parsed value is searched rounded to two decimal places.
        modelo()->abrir(Royalties::pesquisa(Royalties::Filtro::Valor, QVariant::fromValue(m->rounded(2))));
        break;
    }
    }
    // Only the supplier and month searches are written to the log; description and value searches
    // are not.
    if (i <= 1)
        RegistrarLog(QStringLiteral("Tentou Localizar Pagamento de Royaltie de ") + titulosFiltro()[i] + QStringLiteral(" -> ")
                     + texto);
}

void TFrmPagRoyalties::aplicarPermissoes()
{
    // After the base permissions, the captions and button are recomputed so the button also
    // follows the user's INCLUI right.
    ListForm::aplicarPermissoes();
    linhaMudou();
}

void TFrmPagRoyalties::linhaMudou()
{
    // State is reset first, so a row without a valid due date, or a failed query, ends with empty
    // captions and a disabled button.
    const int r = linhaAtual();
    m_fornecedor.clear();
    m_mes = 0;
    Royalties::Totais t;
    if (r >= 0) {
        const QDate venc = modelo()->valor(r, QStringLiteral("DATA_VENC")).toDate();
        m_fornecedor = modelo()->texto(r, QStringLiteral("ID_FORNECEDOR"));
        // The month comes from the due date alone, and the year plays no part. For example, a row
        // due on 15 March gives m_mes 3 and the totals for that supplier in month 3; no valid date
        // gives 0.
        m_mes = venc.isValid() ? venc.month() : 0;
        if (m_mes > 0) {
            try {
                t = Royalties::totais(m_fornecedor, m_mes);
            } catch (const SqlError& e) {
                showError(e.message());
                // A failed query falls into the cleared state below instead of leaving stale
                // totals.
                m_mes = 0;
            }
        }
    }
    if (m_mes == 0) {
        // No current row: nothing to show, nothing to pay.
        m_fornecedor.clear();
        lblTotalAPagar->clear();
        lblTotalPago->clear();
        btnEfetuarPagamento->setEnabled(false);
        return;
    }
    lblTotalAPagar->setText(Royalties::legendaAPagar(m_mes, t.aPagar));
    lblTotalPago->setText(Royalties::legendaPago(m_mes, t.pago));
    // Paying needs the INCLUI right and a non-zero amount to pay for that month.
    btnEfetuarPagamento->setEnabled(Sessao::atual().INCLUI && !t.aPagar.isZero());
}

void TFrmPagRoyalties::EfetuarPagamento()
{
    const int r = linhaAtual();
    // Everything linhaMudou set up is checked again, since this public slot can be called while
    // the button is disabled.
    if (!btnEfetuarPagamento->isEnabled() || r < 0 || m_fornecedor.isEmpty() || m_mes == 0)
        return;
    if (!confereDireito(Sessao::atual().INCLUI, QStringLiteral("Incluir")))
        return;
    try {
        const std::optional<Money> pago
            = Royalties::pagarMes(m_fornecedor, m_mes, modelo()->inteiro(r, QStringLiteral("COD_GERAL_ROY_P")));
        // No result or a zero amount ends without the success message.
        if (pago && !pago->isZero())
            showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // The list reopens whether the payment went through, paid nothing or failed.
    reabrir();
}
