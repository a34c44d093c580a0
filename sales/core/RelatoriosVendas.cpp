#include "RelatoriosVendas.h"

#include "Anulacoes.h"
#include "Receber.h"

#include <QHash>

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

// The product lines of the period's sales, with the order's discount and receivable total.
QString itensVendas(const QString& ordem)
{
    return QStringLiteral(
               "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.FORMA_PAG, P.CREDIARIO, P.ID_FUNCIONARIO, F.COD_FUNCIONARIO, F.NOME, "
               "PCP.ID_PRODUTO, PCP.QTD, PCP.VALOR, PD.DESCRICAO, PD.CUSTO, "
               "(SELECT SUM(R.DESCONTO) FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AS DESCONTO, "
               "(SELECT SUM(R.VALOR) FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AS VALOR_RECEBER "
               "FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON PCP.ID_PEDIDO = P.ID_PEDIDO "
               "JOIN PRODUTO PD ON PD.ID_PRODUTO = PCP.ID_PRODUTO "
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

void porVendedor(ReportContent& r, const QDate& de, const QDate& ate, Database& db)
{
    r.columns = {{QStringLiteral("Cód. Venda"), 0.8}, {QStringLiteral("Data Venda"), 1.0},
                 {QStringLiteral("TP"), 0.3},         {QStringLiteral("TV"), 0.3},
                 {QStringLiteral("Produto"), 3.0},    {QStringLiteral("Valor Unit."), 1.0, Qt::AlignRight},
                 {QStringLiteral("Qtd."), 0.5, Qt::AlignRight}, {QStringLiteral("Valor Total"), 1.1, Qt::AlignRight}};
    // Only sales with a salesman on the register are listed, as the salesman heads the group.
    Sql q = periodo(itensVendas(QStringLiteral("P.ID_FUNCIONARIO, P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P")), de,
                    ate, db);
    q.exec();
    Money totalVendedor, totalGeral;
    QString atual;
    bool primeiro = true;
    // A total under the "Valor Total" column.
    auto soValorTotal = [](const QString& rotulo, const Money& v) {
        return QStringList{rotulo, QString(), QString(), QString(), QString(), QString(), QString(), v.format()};
    };
    auto rodape = [&] {
        r.addGroupTotals(soValorTotal(QStringLiteral("TOTAL DO VENDEDOR: R$"), totalVendedor));
        totalVendedor = Money();
    };
    while (q.next()) {
        if (q.isNull(5) && q.isNull(6))
            continue; // no such employee
        const QString vendedor = q.text(4);
        if (primeiro || vendedor != atual) {
            if (!primeiro)
                rodape();
            primeiro = false;
            atual = vendedor;
            r.addGroupHeader(QStringLiteral("Vendedor: ") + q.text(5) + QStringLiteral(" - ") + q.text(6));
        }
        const Money unit = valorComDesconto(q.money(9), q.money(12), q.money(13));
        const int qtd = q.integer(8);
        const Money total = unit.times(qtd);
        totalVendedor += total;
        totalGeral += total;
        r.addDetail({QString::number(q.integer(0)), data(q.date(1)), q.text(2), tipoVenda(q.text(3)), q.text(10),
                     unit.format(), QString::number(qtd), total.format()});
    }
    if (!primeiro)
        rodape();
    r.totals = {soValorTotal(QStringLiteral("TOTAL GERAL EM VENDAS: R$"), totalGeral)};
    r.summary = {QStringLiteral("Legenda"),
                 QStringLiteral("TP = Tabela de Preço (V = Varejo / A = Atacado)"),
                 QStringLiteral("TV = Tipo de Venda (C = Crediário / N = Venda Normal)")};
}

void analiseLucros(ReportContent& r, const QDate& de, const QDate& ate, Database& db)
{
    r.columns = {{QStringLiteral("Cód. Venda"), 0.8},      {QStringLiteral("Data Venda"), 1.0},
                 {QStringLiteral("TP"), 0.3},              {QStringLiteral("TV"), 0.3},
                 {QStringLiteral("Custo Unit."), 1.0, Qt::AlignRight}, {QStringLiteral("Qtd."), 0.5, Qt::AlignRight},
                 {QStringLiteral("Valor Venda Unit."), 1.1, Qt::AlignRight}, {QStringLiteral("Custo Total"), 1.0, Qt::AlignRight},
                 {QStringLiteral("Valor Venda Total"), 1.1, Qt::AlignRight}, {QStringLiteral("Diferença"), 1.0, Qt::AlignRight},
                 {QStringLiteral("Perc %"), 0.8, Qt::AlignRight}};
    Sql q = periodo(itensVendas(QStringLiteral("PD.DESCRICAO, PCP.ID_PRODUTO, P.DATA_PEDIDO, P.ID_PEDIDO, PCP.COD_GERAL_P_C_P")),
                    de, ate, db);
    q.exec();
    Money pCusto, pVenda, pDif, tCusto, tVenda, tDif;
    int atual = 0;
    bool primeiro = true;
    // Cost, sale and difference under their total columns, the markup under "Perc %".
    auto linhaTotais = [](const QString& rotulo, const Money& c, const Money& v, const Money& d) {
        return QStringList{rotulo,     QString(), QString(), QString(), QString(), QString(), QString(),
                           c.format(), v.format(), d.format(), percentualLucro(v, c).format()};
    };
    auto rodape = [&] {
        r.addGroupTotals(linhaTotais(QStringLiteral("TOTAL DO PRODUTO: R$"), pCusto, pVenda, pDif));
        tCusto += pCusto;
        tVenda += pVenda;
        tDif += pDif;
        pCusto = pVenda = pDif = Money();
    };
    while (q.next()) {
        const int produto = q.integer(7);
        if (primeiro || produto != atual) {
            if (!primeiro)
                rodape();
            primeiro = false;
            atual = produto;
            r.addGroupHeader(QStringLiteral("Produto: ") + q.text(10));
        }
        const int qtd = q.integer(8);
        const Money custo = q.money(11); // the product's cost today
        const Money unit = valorComDesconto(q.money(9), q.money(12), q.money(13));
        const Money total = unit.times(qtd);
        const Money custoTotal = custo.times(qtd);
        const Money dif = total - custoTotal;
        pCusto += custoTotal;
        pVenda += total;
        pDif += dif;
        const QString forma = q.text(2);
        const QString tabela = forma == QLatin1String("A") ? QStringLiteral("1")
            : forma == QLatin1String("V")                  ? QStringLiteral("2")
                                                           : QString();
        r.addDetail({QString::number(q.integer(0)), data(q.date(1)), tabela, tipoVenda(q.text(3)), custo.format(),
                     QString::number(qtd), unit.format(), custoTotal.format(), total.format(), dif.format(),
                     percentualLucro(total, custoTotal).format()});
    }
    if (!primeiro)
        rodape();
    r.totals = {linhaTotais(QStringLiteral("TOTAL GERAL: R$"), tCusto, tVenda, tDif)};
    r.summary = {QStringLiteral("Legenda"),
                 QStringLiteral("TP = Tabela de Preço (1 = Tabela 1 / 2 = Tabela 2)"),
                 QStringLiteral("TV = Tipo de Venda (C = Crediário / N = Venda Normal)")};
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

void ranking(ReportContent& r, Ranking qual, const QDate& de, const QDate& ate, Database& db)
{
    // Each statement gives ID, DESCRICAO, QTD and VALOR, grouped by the first two, the
    // greatest value first. A line's value is its quantity times its unit value.
    const QString agrupa = QStringLiteral(" GROUP BY 1, 2 ORDER BY 4 DESC, 3 DESC, 2");
    const QString pedidoValido = QStringLiteral(" AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO");
    QString sql;
    QStringList titulos;
    switch (qual) {
    case Ranking::Clientes:
        sql = QStringLiteral("SELECT R.ID_CLIENTE, C.NOME, COUNT(*), SUM(R.VALOR) FROM RECEBER R "
                             "JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + agrupa;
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
        sql = QStringLiteral("SELECT P.ID_FUNCIONARIO, F.NOME, COUNT(*), SUM(R.VALOR) FROM PEDIDO P "
                             "JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + agrupa;
        titulos = {QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("VENDAS"), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Materias:
        sql = QStringLiteral("SELECT ID, DESCRICAO, SUM(QTD), SUM(VALOR) FROM SP_CONS_CONSUMO_MATERIA(:T1, :T2)") + agrupa;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("MATÉRIA"), QStringLiteral("VEZES UTIL."), QStringLiteral("UNIDADES UTIL.")};
        break;
    case Ranking::Produtos:
        sql = QStringLiteral("SELECT 'P' || PCP.ID_PRODUTO, PD.DESCRICAO, SUM(PCP.QTD), SUM(PCP.QTD * PCP.VALOR) "
                             "FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "JOIN PRODUTO PD ON PD.ID_PRODUTO = PCP.ID_PRODUTO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + agrupa;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("PRODUTO"), QStringLiteral("VEZES VEND."), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::Conjuntos:
        sql = QStringLiteral("SELECT 'C' || PCP.ID_CONJUNTO, C.DESCRICAO, SUM(PCP.QTD), SUM(PCP.QTD * PCP.VALOR) "
                             "FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "JOIN CONJUNTO C ON C.ID_CONJUNTO = PCP.ID_CONJUNTO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + agrupa;
        titulos = {QStringLiteral("CÓDIGO"), QStringLiteral("CONJUNTO"), QStringLiteral("VEZES VEND."), QStringLiteral("VALOR TOTAL R$")};
        break;
    case Ranking::ConjuntosDesagrupados:
        sql = QStringLiteral("SELECT 'P' || PC.ID_PRODUTO, PD.DESCRICAO, SUM(PCP.QTD * PC.DURACAO), SUM(CAST(0 AS NUMERIC(15,2))) "
                             "FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                             "JOIN PRODUTO_CONJUNTO PC ON PC.ID_CONJUNTO = PCP.ID_CONJUNTO "
                             "JOIN PRODUTO PD ON PD.ID_PRODUTO = PC.ID_PRODUTO "
                             "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2")
            + pedidoValido + agrupa;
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
