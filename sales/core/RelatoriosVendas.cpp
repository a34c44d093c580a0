#include "RelatoriosVendas.h"

#include "Anulacoes.h"
#include "Receber.h"

#include <QHash>

#include <algorithm>

namespace RelatoriosVendas {

namespace {

QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

Sql periodo(const QString& texto, const QDate& de, const QDate& ate, Database& db)
{
    Sql q(texto, db);
    q.bind(QStringLiteral("DATA1"), de).bind(QStringLiteral("DATA2"), ate);
    return q;
}

// A sale counts once in each report: it has a receivable and is not in the recycle bin.
QString vendaValida()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AND ")
        + Anulacoes::naoAnulado("P.ID_PEDIDO");
}

QString tipoVenda(const QString& crediario)
{
    if (crediario == QLatin1String("S"))
        return QStringLiteral("C");
    if (crediario == QLatin1String("N"))
        return QStringLiteral("N");
    return {};
}

// The product lines of the period's sales, with the order's discount and receivable total and
// the line's product (NULL: a sale without a product line, read only by the first looks, which
// count the sales they read). `pedidos` and `produtos` are where the sales and the products
// come from: the tables, or the first of them read along an index.
QString itensVendas(const QString& ordem, const QString& pedidos = QStringLiteral("PEDIDO P"),
                    const QString& produtos = QStringLiteral("PRODUTO PD"), bool vendasSemItens = false)
{
    const QString junta = vendasSemItens ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" JOIN ");
    return QStringLiteral(
               "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.FORMA_PAG, P.CREDIARIO, P.ID_FUNCIONARIO, F.COD_FUNCIONARIO, F.NOME, "
               "PCP.ID_PRODUTO, PCP.QTD, PCP.VALOR, PD.DESCRICAO, PD.CUSTO, "
               "(SELECT SUM(R.DESCONTO) FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AS DESCONTO, "
               "(SELECT SUM(R.VALOR) FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AS VALOR_RECEBER, PD.ID_PRODUTO "
               "FROM ") + pedidos + junta + QStringLiteral("PRODUTO_CONJUNTO_PEDIDO PCP ON PCP.ID_PEDIDO = P.ID_PEDIDO")
        + junta + produtos + QStringLiteral(" ON PD.ID_PRODUTO = PCP.ID_PRODUTO "
               "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO "
               "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
        + vendaValida() + QStringLiteral(" ORDER BY ") + ordem;
}

} // namespace

Money valorComDesconto(const Money& unitario, const Money& desconto, const Money& totalReceber)
{
    if (totalReceber.isZero())
        return unitario;
    const Money razao = desconto.dividedBy(totalReceber);
    return unitario - unitario.times(razao);
}

Money percentualLucro(const Money& venda, const Money& custo)
{
    const Money base = custo.isZero() ? Money::fromReais(1) : custo;
    return venda.times(Money::fromReais(100)).dividedBy(base) - Money::fromReais(100);
}

QString sqlGeral(bool primeiras)
{
    // The sales in their order, each with its receivables: one row per receivable, those of a
    // sale one after the other, with what its lines still owe (not settled with money, a request
    // not settled and what the debt balance holds included), and on each row what the accounts
    // the sale's instalments left still owe (a remainder, the debt a returned cheque reopened),
    // counted once for the sale. The period's sales are found
    // through the date index and read in the order they are stored, their receivables with
    // them, and sorted once before the salesman and the customer are joined ("+ 0": not walked
    // along the date index, which reads the sales' pages in its own order). The first rows
    // alone are read along the index on the date and the key, which gives them at once.
    return (primeiras ? QStringLiteral("SELECT FIRST (:PRIMEIRAS) ") : QStringLiteral("SELECT "))
        + QStringLiteral(
               "P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, F.NOME, R.ID_RECEBER, R.VALOR, R.DESCONTO, C.ID_CLIENTE, "
               "C.NOME, (SELECT SUM(RD.VALOR) FROM RECEBER_DETALHE RD WHERE RD.ID_RECEBER = R.ID_RECEBER AND ")
        + Receber::sqlDevida(QStringLiteral("RD"), QStringLiteral("R"))
        + QStringLiteral("), (SELECT SUM(RD.VALOR) FROM RECEBER R2 JOIN RECEBER_DETALHE RD ON RD.ID_RECEBER = R2.ID_RECEBER "
                         "WHERE ") + Receber::sqlDeixadaPelaVenda(QStringLiteral("R2"), QStringLiteral("P.ID_PEDIDO"))
        + QStringLiteral(" AND R2.EXCLUIDO IS DISTINCT FROM 'S' AND ") + Receber::sqlDevida(QStringLiteral("RD"), QStringLiteral("R2"))
        + QStringLiteral(") "
               "FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
               "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO AND F.REPRESENTANTE = 'S' "
               "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
               "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
        + Anulacoes::naoAnulado(QStringLiteral("P.ID_PEDIDO"))
        + (primeiras ? QStringLiteral(" ORDER BY P.DATA_PEDIDO, P.ID_PEDIDO") : QStringLiteral(" ORDER BY P.DATA_PEDIDO + 0, P.ID_PEDIDO"));
}

namespace {

// The general report's lines: a year of sales at a big store is kept as each sale's figures,
// and a line's texts are written only when it is drawn or read.
class VendasGeral final : public ReportRows {
public:
    struct Venda {
        int id = 0;
        int vendedor = -1;            // in `vendedores`; -1: none
        QDate data, entrega;
        Money valor, aPagar;
        QString cliente;
    };
    QList<Venda> vendas;
    QStringList vendedores;

    qsizetype count() const override { return vendas.size(); }
    QStringList cells(qsizetype row) const override
    {
        const Venda& v = vendas.at(row);
        return {QString::number(v.id), vendedores.value(v.vendedor), v.valor.format(), data(v.data), data(v.entrega),
                v.cliente, v.aPagar.format()};
    }
};

// The rows go straight into the sales, never held twice. A sale's line adds up its
// receivables: their values less their discounts, what their lines still owe (with what
// the accounts its instalments left owe, once), and the customer of the first of them (by
// key) whose customer is on the register.
class LeituraGeral {
public:
    std::shared_ptr<VendasGeral> linhas = std::make_shared<VendasGeral>();
    Money total, pagar;
    qsizetype lidas = 0;              // rows read

    void linha(const Sql& l)
    {
        ++lidas;
        const int id = l.integer(0);
        if (!m_lida || id != m_v.id) {
            fechar();
            m_v = VendasGeral::Venda();
            m_lida = true;
            m_receberDoCliente = 0;
            m_v.id = id;
            m_v.data = l.date(1);
            m_v.entrega = l.date(2);
            const QString vendedor = l.text(3);
            if (!vendedor.isEmpty()) {
                auto it = m_vendedores.constFind(vendedor);
                if (it == m_vendedores.constEnd()) {
                    it = m_vendedores.insert(vendedor, int(linhas->vendedores.size()));
                    linhas->vendedores.append(vendedor);
                }
                m_v.vendedor = *it;
            }
            m_v.aPagar = l.money(10);
        }
        m_v.valor += l.money(5) - l.money(6);
        m_v.aPagar += l.money(9);
        const int receber = l.integer(4);
        if (!l.isNull(7) && (m_receberDoCliente == 0 || receber < m_receberDoCliente)) {
            m_receberDoCliente = receber;
            m_v.cliente = l.text(8);
        }
    }
    // The sale being read is whole (its last row was read).
    void fechar()
    {
        if (!m_lida)
            return;
        m_lida = false;
        total += m_v.valor;
        pagar += m_v.aPagar;
        linhas->vendas.append(std::move(m_v));
    }
    void montar(ReportContent& r) const
    {
        r.addRows(linhas);
        // Each sum under its own column.
        r.totals = {{QStringLiteral("TOTAL R$"), QString(), total.format(), QString(), QString(), QString(), pagar.format()}};
    }

private:
    VendasGeral::Venda m_v;
    bool m_lida = false;
    int m_receberDoCliente = 0;       // 0: no receivable with a registered customer yet
    QHash<QString, int> m_vendedores; // the few salesmen's names, each kept once
};

} // namespace

void geral(ReportContent& r, const QDate& de, const QDate& ate, Database& db,
           const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    r.columns = {{QStringLiteral("CÓDIGO"), 0.8},         {QStringLiteral("VENDEDOR"), 2.0},
                 {QStringLiteral("VALOR R$"), 1.1, Qt::AlignRight}, {QStringLiteral("DATA PEDIDO"), 1.1},
                 {QStringLiteral("ENTREGA"), 1.1},        {QStringLiteral("CLIENTE"), 2.6},
                 {QStringLiteral("À PAGAR R$"), 1.1, Qt::AlignRight}};
    if (!primeiraVista || linhasDaVista < 1) {
        LeituraGeral leitura;
        periodo(sqlGeral(false), de, ate, db).forEach([&](const Sql& l) { leitura.linha(l); });
        leitura.fechar();
        leitura.montar(r);
        return;
    }
    // The first sales are read at once along the index and shown while the whole period is
    // read and sorted, both reads on one snapshot. A period that fits in the first read is
    // the report itself.
    Transaction tx(db);
    LeituraGeral primeiras;
    Sql q = periodo(sqlGeral(true), de, ate, db);
    q.bind(QStringLiteral("PRIMEIRAS"), linhasDaVista);
    q.forEach([&](const Sql& l) { primeiras.linha(l); });
    if (primeiras.lidas < linhasDaVista) {
        primeiras.fechar();
        primeiras.montar(r);
        tx.commit();
        return;
    }
    // The last sale read may have more receivables after the cut: it is left for the whole read.
    if (!primeiras.linhas->vendas.isEmpty()) {
        ReportContent vista = r;
        vista.addRows(primeiras.linhas);
        primeiraVista(vista);
    }
    LeituraGeral leitura;
    periodo(sqlGeral(false), de, ate, db).forEach([&](const Sql& l) { leitura.linha(l); });
    leitura.fechar();
    leitura.montar(r);
    tx.commit();
}

namespace {

enum class Agrupamento { Vendedor, Produto };

// The texts a year's item lines repeat, each kept once.
struct TextosItens {
    QStringList descricoes;           // the products'
    QHash<int, int> doProduto;        // product key -> its description in `descricoes`
    QStringList formas;               // the sales' price tables (FORMA_PAG)
};

// One product line of a sale as the item reports keep it: its figures, its texts written when
// the line is drawn.
struct ItemVendido {
    int pedido = 0;
    int descricao = 0;                // in TextosItens::descricoes
    int qtd = 0;
    qint16 forma = 0;                 // in TextosItens::formas
    char tipo = 0;                    // 'C' store credit, 'N' normal, 0 neither
    QDate data;
    Money unitario;                   // net of the sale's share of discount
    Money custo;                      // the product's cost today
};

QString letraDoTipo(char tipo) { return tipo ? QString(QLatin1Char(tipo)) : QString(); }

// A group's lines (a salesman's or a product's).
class ItensVendidos final : public ReportRows {
public:
    ItensVendidos(Agrupamento a, std::shared_ptr<const TextosItens> t) : m_a(a), m_t(std::move(t)) {}
    QList<ItemVendido> itens;

    qsizetype count() const override { return itens.size(); }
    QStringList cells(qsizetype row) const override
    {
        const ItemVendido& i = itens.at(row);
        const QString forma = m_t->formas.value(i.forma);
        const Money total = i.unitario.times(i.qtd);
        if (m_a == Agrupamento::Vendedor)
            return {QString::number(i.pedido), data(i.data), forma, letraDoTipo(i.tipo), m_t->descricoes.value(i.descricao),
                    i.unitario.format(), QString::number(i.qtd), total.format()};
        const Money custoTotal = i.custo.times(i.qtd);
        const QString tabela = forma == QLatin1String("A") ? QStringLiteral("1")
            : forma == QLatin1String("V")                  ? QStringLiteral("2")
                                                           : QString();
        return {QString::number(i.pedido), data(i.data), tabela, letraDoTipo(i.tipo), i.custo.format(), QString::number(i.qtd),
                i.unitario.format(), custoTotal.format(), total.format(), (total - custoTotal).format(),
                percentualLucro(total, custoTotal).format()};
    }

private:
    Agrupamento m_a;
    std::shared_ptr<const TextosItens> m_t;
};

// The rows of the item statement go straight into their groups, never held as texts. By
// salesman, the lines of a sale whose salesman is not on the register are left out, as the
// salesman heads the group.
class LeituraItens {
public:
    explicit LeituraItens(Agrupamento a) : m_a(a) {}

    qsizetype linhas = 0;             // lines kept

    void linha(const Sql& l)
    {
        if (l.isNull(14))
            return; // a sale without a product line (first looks only)
        if (m_a == Agrupamento::Vendedor && l.isNull(5) && l.isNull(6))
            return; // no such employee
        const QString chave = m_a == Agrupamento::Vendedor ? l.text(4) : QString();
        const int produto = l.integer(7);
        if (m_grupos.isEmpty() || (m_a == Agrupamento::Vendedor ? chave != m_chave : produto != m_produto)) {
            m_chave = chave;
            m_produto = produto;
            Grupo g;
            g.cabecalho = m_a == Agrupamento::Vendedor
                ? QStringLiteral("Vendedor: ") + l.text(5) + QStringLiteral(" - ") + l.text(6)
                : QStringLiteral("Produto: ") + l.text(10);
            g.itens = std::make_shared<ItensVendidos>(m_a, m_textos);
            m_grupos.append(std::move(g));
        }
        ItemVendido i;
        i.pedido = l.integer(0);
        i.data = l.date(1);
        i.qtd = l.integer(8);
        i.custo = l.money(11);
        i.unitario = valorComDesconto(l.money(9), l.money(12), l.money(13));
        auto d = m_textos->doProduto.constFind(produto);
        if (d == m_textos->doProduto.constEnd()) {
            d = m_textos->doProduto.insert(produto, int(m_textos->descricoes.size()));
            m_textos->descricoes.append(l.text(10));
        }
        i.descricao = *d;
        const QString forma = l.text(2);
        qsizetype f = m_textos->formas.indexOf(forma);
        if (f < 0) {
            f = m_textos->formas.size();
            m_textos->formas.append(forma);
        }
        i.forma = qint16(f);
        const QString tipo = tipoVenda(l.text(3));
        i.tipo = tipo.isEmpty() ? 0 : char(tipo.at(0).toLatin1());
        Grupo& g = m_grupos.last();
        g.venda += i.unitario.times(i.qtd);
        g.custo += i.custo.times(i.qtd);
        g.itens->itens.append(i);
        ++linhas;
    }

    // The groups into the report, each with its totals; `ultimoInteiro` false: the last group
    // may go on after what was read, and gets no totals. `inteira`: the report's own totals
    // and legend too.
    void montar(ReportContent& r, bool inteira, bool ultimoInteiro = true) const
    {
        Money custo, venda;
        for (qsizetype n = 0; n < m_grupos.size(); ++n) {
            const Grupo& g = m_grupos.at(n);
            r.addGroupHeader(g.cabecalho);
            r.addRows(g.itens);
            if (n + 1 < m_grupos.size() || ultimoInteiro)
                r.addGroupTotals(m_a == Agrupamento::Vendedor
                                     ? soValorTotal(QStringLiteral("TOTAL DO VENDEDOR: R$"), g.venda)
                                     : linhaTotais(QStringLiteral("TOTAL DO PRODUTO: R$"), g.custo, g.venda));
            custo += g.custo;
            venda += g.venda;
        }
        if (!inteira)
            return;
        if (m_a == Agrupamento::Vendedor) {
            r.totals = {soValorTotal(QStringLiteral("TOTAL GERAL EM VENDAS: R$"), venda)};
            r.summary = {QStringLiteral("Legenda"),
                         QStringLiteral("TP = Tabela de Preço (V = Varejo / A = Atacado)"),
                         QStringLiteral("TV = Tipo de Venda (C = Crediário / N = Venda Normal)")};
        } else {
            r.totals = {linhaTotais(QStringLiteral("TOTAL GERAL: R$"), custo, venda)};
            r.summary = {QStringLiteral("Legenda"),
                         QStringLiteral("TP = Tabela de Preço (1 = Tabela 1 / 2 = Tabela 2)"),
                         QStringLiteral("TV = Tipo de Venda (C = Crediário / N = Venda Normal)")};
        }
    }

private:
    struct Grupo {
        QString cabecalho;
        std::shared_ptr<ItensVendidos> itens;
        Money venda, custo;
    };
    // A total under the "Valor Total" column.
    static QStringList soValorTotal(const QString& rotulo, const Money& v)
    {
        return {rotulo, QString(), QString(), QString(), QString(), QString(), QString(), v.format()};
    }
    // Cost, sale and difference under their total columns, the markup under "Perc %".
    static QStringList linhaTotais(const QString& rotulo, const Money& c, const Money& v)
    {
        return {rotulo,     QString(), QString(), QString(), QString(),  QString(),
                QString(),  c.format(), v.format(), (v - c).format(), percentualLucro(v, c).format()};
    }

    Agrupamento m_a;
    std::shared_ptr<TextosItens> m_textos = std::make_shared<TextosItens>();
    QList<Grupo> m_grupos;
    QString m_chave;
    int m_produto = 0;
};

// The item report read whole, sorted by the statement.
void itensInteiros(ReportContent& r, Agrupamento a, const QDate& de, const QDate& ate, Database& db)
{
    LeituraItens leitura(a);
    periodo(itensVendas(a == Agrupamento::Vendedor
                            ? QStringLiteral("P.ID_FUNCIONARIO, P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P")
                            : QStringLiteral("PD.DESCRICAO, PCP.ID_PRODUTO, P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P")),
            de, ate, db)
        .forEach([&](const Sql& l) { leitura.linha(l); });
    leitura.montar(r, true);
}

// The first look at the report by salesman: the salesmen taken one by one in the report's order
// (the next one found along the index on the sale's salesman), each one's first sales read
// along the index on the date and the key, until `linhas` lines are read. True when every
// salesman was read whole: what was read is the report itself.
bool primeirosVendedores(LeituraItens& vista, bool& ultimoInteiro, const QDate& de, const QDate& ate, int linhas,
                         Database& db)
{
    const QString pedidos = QStringLiteral(
        "(SELECT FIRST (:PRIMEIRAS) P.ID_PEDIDO, P.DATA_PEDIDO, P.FORMA_PAG, P.CREDIARIO, P.ID_FUNCIONARIO "
        "FROM PEDIDO P WHERE P.ID_FUNCIONARIO = :VENDEDOR AND P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
        + vendaValida() + QStringLiteral(" ORDER BY P.DATA_PEDIDO, P.ID_PEDIDO) P");
    const QString sqlItens = itensVendas(QStringLiteral("P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P"), pedidos,
                                         QStringLiteral("PRODUTO PD"), true);
    QString vendedor;
    ultimoInteiro = true;
    for (int tentados = 0; tentados < 40 && vista.linhas < linhas; ++tentados) {
        Sql proximo(QStringLiteral("SELECT FIRST 1 P.ID_FUNCIONARIO FROM PEDIDO P WHERE P.DATA_PEDIDO >= :DATA1 "
                                   "AND P.DATA_PEDIDO <= :DATA2 AND P.ID_FUNCIONARIO ")
                        + (tentados == 0 ? QStringLiteral("IS NOT NULL") : QStringLiteral("> :DEPOIS"))
                        + QStringLiteral(" ORDER BY P.ID_FUNCIONARIO"),
                    db);
        proximo.bind(QStringLiteral("DATA1"), de).bind(QStringLiteral("DATA2"), ate);
        if (tentados > 0)
            proximo.bind(QStringLiteral("DEPOIS"), vendedor);
        if (!proximo.exec().next())
            return true;
        vendedor = proximo.text(0);
        const int primeiras = int(std::max<qsizetype>(1, linhas - vista.linhas));
        Sql q = periodo(sqlItens, de, ate, db);
        q.bind(QStringLiteral("PRIMEIRAS"), primeiras).bind(QStringLiteral("VENDEDOR"), vendedor);
        int vendas = 0, pedido = 0;
        bool semCadastro = false;
        q.forEach([&](const Sql& l) {
            if (vendas == 0 || l.integer(0) != pedido) {
                ++vendas;
                pedido = l.integer(0);
            }
            semCadastro = l.isNull(5) && l.isNull(6);
            vista.linha(l);
        });
        // A salesman not on the register is no group, however many sales he has.
        if (vendas >= primeiras && !semCadastro) {
            ultimoInteiro = false;
            return false;
        }
    }
    return false;
}

// The first look at the profit analysis: the products in the report's order, a few at a time
// along the index on the description and the key, each one's lines of the period read whole
// (along the index on the line's product), until `linhas` lines are read. True when every
// product was read: what was read is the report itself.
bool primeirosProdutos(LeituraItens& vista, const QDate& de, const QDate& ate, int linhas, Database& db)
{
    const QString produtos = QStringLiteral(
        "(SELECT FIRST (:PRODUTOS) SKIP (:PULAR) PD.ID_PRODUTO, PD.DESCRICAO, PD.CUSTO FROM PRODUTO PD "
        "ORDER BY PD.DESCRICAO, PD.ID_PRODUTO) PD");
    const QString sqlItens = itensVendas(QStringLiteral("PD.DESCRICAO, PD.ID_PRODUTO, P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P"),
                                         QStringLiteral("PEDIDO P"), produtos);
    Sql quantos(QStringLiteral("SELECT COUNT(*) FROM PRODUTO"), db);
    const qint64 cadastrados = quantos.exec().next() ? quantos.int64(0) : 0;
    qint64 lidos = 0;
    // A few products at first (some 8 lines each); a catalogue whose first products sold
    // little in the period is walked in growing steps, up to 63 times the first.
    int janela = std::clamp(linhas / 8, 1, 50);
    for (int passo = 0; passo < 6 && vista.linhas < linhas; ++passo, janela *= 2) {
        if (lidos >= cadastrados)
            return true;
        Sql q = periodo(sqlItens, de, ate, db);
        q.bind(QStringLiteral("PRODUTOS"), janela).bind(QStringLiteral("PULAR"), lidos);
        q.forEach([&](const Sql& l) { vista.linha(l); });
        lidos += janela;
    }
    return lidos >= cadastrados;
}

// An item report, with a first look when asked (see geral), both reads on one snapshot.
void itens(ReportContent& r, Agrupamento a, const QDate& de, const QDate& ate, Database& db,
           const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    if (!primeiraVista || linhasDaVista < 1) {
        itensInteiros(r, a, de, ate, db);
        return;
    }
    Transaction tx(db);
    LeituraItens vista(a);
    bool ultimoInteiro = true;
    const bool tudo = a == Agrupamento::Vendedor ? primeirosVendedores(vista, ultimoInteiro, de, ate, linhasDaVista, db)
                                                 : primeirosProdutos(vista, de, ate, linhasDaVista, db);
    if (tudo) {
        vista.montar(r, true);
        tx.commit();
        return;
    }
    if (vista.linhas > 0) {
        ReportContent primeiras = r;
        vista.montar(primeiras, false, ultimoInteiro);
        primeiraVista(primeiras);
    }
    itensInteiros(r, a, de, ate, db);
    tx.commit();
}

} // namespace

void porVendedor(ReportContent& r, const QDate& de, const QDate& ate, Database& db,
                 const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    r.columns = {{QStringLiteral("Cód. Venda"), 0.8}, {QStringLiteral("Data Venda"), 1.0},
                 {QStringLiteral("TP"), 0.3},         {QStringLiteral("TV"), 0.3},
                 {QStringLiteral("Produto"), 3.0},    {QStringLiteral("Valor Unit."), 1.0, Qt::AlignRight},
                 {QStringLiteral("Qtd."), 0.5, Qt::AlignRight}, {QStringLiteral("Valor Total"), 1.1, Qt::AlignRight}};
    // Only sales with a salesman on the register are listed, as the salesman heads the group.
    itens(r, Agrupamento::Vendedor, de, ate, db, primeiraVista, linhasDaVista);
}

void analiseLucros(ReportContent& r, const QDate& de, const QDate& ate, Database& db,
                   const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    r.columns = {{QStringLiteral("Cód. Venda"), 0.8},      {QStringLiteral("Data Venda"), 1.0},
                 {QStringLiteral("TP"), 0.3},              {QStringLiteral("TV"), 0.3},
                 {QStringLiteral("Custo Unit."), 1.0, Qt::AlignRight}, {QStringLiteral("Qtd."), 0.5, Qt::AlignRight},
                 {QStringLiteral("Valor Venda Unit."), 1.1, Qt::AlignRight}, {QStringLiteral("Custo Total"), 1.0, Qt::AlignRight},
                 {QStringLiteral("Valor Venda Total"), 1.1, Qt::AlignRight}, {QStringLiteral("Diferença"), 1.0, Qt::AlignRight},
                 {QStringLiteral("Perc %"), 0.8, Qt::AlignRight}};
    itens(r, Agrupamento::Produto, de, ate, db, primeiraVista, linhasDaVista);
}

void descontos(ReportContent& r, const QDate& de, const QDate& ate, Database& db)
{
    r.columns = {{QStringLiteral("VALOR R$"), 1.0, Qt::AlignRight}, {QStringLiteral("DATA DESCONTO"), 1.1},
                 {QStringLiteral("CLIENTE"), 3.5}, {QStringLiteral("USUÁRIO"), 1.2}};
    Sql q = periodo(QStringLiteral("SELECT H.VALOR, H.DATA, C.NOME, H.USUARIO FROM HISTORICO_CREDIARIO H "
                                   "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = H.ID_CLIENTE "
                                   "WHERE H.DESCRICAO = 'Desconto Autorizado' AND H.DATA >= :DATA1 AND H.DATA <= :DATA2 "
                                   "ORDER BY H.DATA, H.ID_HISTORICO"),
                    de, ate, db);
    q.exec();
    Money total;
    while (q.next()) {
        const Money v = q.money(0);
        total += v;
        r.addDetail({v.format(), data(q.date(1)), q.text(2), q.text(3)});
    }
    r.summary = {QStringLiteral("TOTAL R$ ") + total.format()};
}

void ranking(ReportContent& r, Ranking qual, const QDate& de, const QDate& ate, Database& db,
             const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    // Each statement gives ID, DESCRICAO, QTD and VALOR, grouped by the first two, the
    // greatest value first. A line's value is its quantity times its unit value. The sales'
    // figures are added up by key alone and the names joined to the few sums after (a year's
    // rows sorted with a name on each took three times as long).
    const QString ordena = QStringLiteral(" ORDER BY 4 DESC, 3 DESC, 2");
    const QString agrupa = QStringLiteral(" GROUP BY 1, 2") + ordena;
    const QString pedidoValido = QStringLiteral(" AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO");
    QString sql;
    QStringList titulos;
    switch (qual) {
    case Ranking::Clientes:
        sql = QStringLiteral("SELECT X.ID_CLIENTE, C.NOME, X.N, X.V FROM (SELECT R.ID_CLIENTE, COUNT(*) AS N, SUM(R.VALOR) AS V "
                             "FROM RECEBER R JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + QStringLiteral(" GROUP BY 1) X JOIN CLIENTE C ON C.ID_CLIENTE = X.ID_CLIENTE") + ordena;
        titulos = {QStringLiteral("CNPJ / CPF"), QStringLiteral("NOME"), QStringLiteral("PEDIDOS"), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Fornecedores:
        // A raw-material purchase keeps the key of its payable. A purchase deleted to the
        // recycle bin, or whose payable was deleted, is left out, as deleted sales are.
        sql = QStringLiteral("SELECT P.ID_FORNECEDOR, F.NOME, COUNT(*), SUM(P.VALOR) FROM PAGAR P "
                             "JOIN ENTRADA_MATERIA EM ON EM.ID_PAGAR = P.ID_PAGAR "
                             "JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                             "WHERE EM.DATA >= :DATA1 AND EM.DATA <= :DATA2 AND P.EXCLUIDO = 'N' "
                             "AND NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_ENTRADA = EM.ID_ENTRADA_MATERIA "
                             "AND A.TIPO_ENTRADA = 'M')")
            + agrupa;
        titulos = {QStringLiteral("CNPJ / CPF"), QStringLiteral("NOME"), QStringLiteral("COMPRAS"), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Representantes:
        sql = QStringLiteral("SELECT X.ID_FUNCIONARIO, F.NOME, X.N, X.V FROM (SELECT P.ID_FUNCIONARIO, COUNT(*) AS N, "
                             "SUM(R.VALOR) AS V FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + QStringLiteral(" GROUP BY 1) X JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = X.ID_FUNCIONARIO") + ordena;
        titulos = {QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("VENDAS"), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Materias:
        sql = QStringLiteral("SELECT ID, DESCRICAO, SUM(QTD), SUM(VALOR) FROM SP_CONS_CONSUMO_MATERIA(:T1, :T2)") + agrupa;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("MATÉRIA"), QStringLiteral("VEZES UTIL."), QStringLiteral("UNIDADES UTIL.")};
        break;
    case Ranking::Produtos:
        sql = QStringLiteral("SELECT 'P' || X.ID_PRODUTO, PD.DESCRICAO, X.Q, X.V FROM (SELECT PCP.ID_PRODUTO, SUM(PCP.QTD) AS Q, "
                             "SUM(PCP.QTD * PCP.VALOR) AS V FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + QStringLiteral(" GROUP BY 1) X JOIN PRODUTO PD ON PD.ID_PRODUTO = X.ID_PRODUTO") + ordena;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("PRODUTO"), QStringLiteral("VEZES VEND."), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Conjuntos:
        sql = QStringLiteral("SELECT 'C' || X.ID_CONJUNTO, C.DESCRICAO, X.Q, X.V FROM (SELECT PCP.ID_CONJUNTO, SUM(PCP.QTD) AS Q, "
                             "SUM(PCP.QTD * PCP.VALOR) AS V FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + QStringLiteral(" GROUP BY 1) X JOIN CONJUNTO C ON C.ID_CONJUNTO = X.ID_CONJUNTO") + ordena;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("CONJUNTO"), QStringLiteral("VEZES VEND."), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::ConjuntosDesagrupados:
        sql = QStringLiteral("SELECT 'P' || X.ID_PRODUTO, PD.DESCRICAO, X.Q, X.V FROM (SELECT PC.ID_PRODUTO, "
                             "SUM(PCP.QTD * PC.DURACAO) AS Q, SUM(CAST(0 AS NUMERIC(15,2))) AS V "
                             "FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = PCP.ID_CONJUNTO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + QStringLiteral(" GROUP BY 1) X JOIN PRODUTO PD ON PD.ID_PRODUTO = X.ID_PRODUTO") + ordena;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("PRODUTO"), QStringLiteral("VEZES VEND."), QStringLiteral("VALOR TOTAL R$")};
        break;
    }
    r.columns = {{titulos[0], 1.4}, {titulos[1], 3.5}, {titulos[2], 1.0, Qt::AlignRight}, {titulos[3], 1.2, Qt::AlignRight}};
    Sql q(sql, db);
    if (qual == Ranking::Materias)
        q.bind(QStringLiteral("T1"), de.toString(Qt::ISODate)).bind(QStringLiteral("T2"), ate.toString(Qt::ISODate));
    else
        q.bind(QStringLiteral("DATA1"), de).bind(QStringLiteral("DATA2"), ate);
    qint64 totalQtd = 0;
    Money total;
    const bool tresCasas = qual == Ranking::Materias;
    q.forEach([&](const Sql& l) {
        const qint64 qtd = l.int64(2);
        const Money valor = l.money(3).rounded(2);
        totalQtd += qtd;
        total += valor;
        r.addDetail({l.text(0), l.text(1), tresCasas ? Money::fromReais(qtd).format(3) : QString::number(qtd), valor.format()});
        // The first lines are the ranking's top: shown while the rest is fetched.
        if (primeiraVista && r.lines.size() == linhasDaVista)
            primeiraVista(r);
    });
    r.totals = {{QStringLiteral("TOTAL -->"), QString(), QString::number(totalQtd), total.format()}};
}

std::array<qint64, 12> vendasPorMes(int ano, Database& db)
{
    std::array<qint64, 12> out{};
    Sql q(QStringLiteral("SELECT EXTRACT(MONTH FROM P.DATA_PEDIDO), COUNT(*) FROM PEDIDO P "
                         "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
              + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" GROUP BY 1"),
          db);
    q.bind(QStringLiteral("DATA1"), QDate(ano, 1, 1)).bind(QStringLiteral("DATA2"), QDate(ano, 12, 31)).exec();
    while (q.next()) {
        const int mes = q.integer(0);
        if (mes >= 1 && mes <= 12)
            out[mes - 1] = q.int64(1);
    }
    return out;
}

std::array<Money, 12> valoresPorMes(int ano, Database& db)
{
    std::array<Money, 12> out{};
    Sql q(QStringLiteral("SELECT EXTRACT(MONTH FROM P.DATA_PEDIDO), SUM(R.VALOR) FROM PEDIDO P "
                         "JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                         "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
              + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" AND ") + Anulacoes::naoAnulado("R.ID_RECEBER")
              + QStringLiteral(" GROUP BY 1"),
          db);
    q.bind(QStringLiteral("DATA1"), QDate(ano, 1, 1)).bind(QStringLiteral("DATA2"), QDate(ano, 12, 31)).exec();
    while (q.next()) {
        const int mes = q.integer(0);
        if (mes >= 1 && mes <= 12)
            out[mes - 1] = q.money(1);
    }
    return out;
}

} // namespace RelatoriosVendas
