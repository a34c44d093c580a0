// The stock lists read the catalogue in key order from its index, product by product (set by
// set), instead of sorting every stock row first. Each must give exactly the lines, columns
// and order of a plain join sorted as a whole, in its own order and sorted by a grid column:
// products and sets without stock rows, deleted and binned ones, equal descriptions, equal
// counters, equal and missing colour names, rows of the other kind and empty counters.

#include "Conjuntos.h"
#include "PlanoConsulta.h"
#include "Produtos.h"
#include "TestDatabase.h"

#include <QtTest>

namespace {

void exec(const QString& sql) { Sql(sql).exec(); }

void cor(const char* tabela, int id, const char* nome)
{
    Sql(qstrcmp(tabela, "COR") == 0 ? QString("INSERT INTO COR VALUES (:K, :N, NULL)")
                                    : QString("INSERT INTO ESTOFADO VALUES (:K, :N, NULL)"))
        .bind("K", id)
        .bind("N", nome)
        .exec();
}

void produto(int id, const char* descricao, const char* excluido = "N")
{
    Sql q("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, AVISAR, REFERENCIA, EXCLUIDO, CUSTO) "
          "VALUES (:K, :D, :V, 2, 1, :R, :E, 3)");
    q.bind("K", id).bind("D", descricao).bind("V", Money::fromUnits(qint64(id) * 10000 + 5000)).bind("R", QString::number(id));
    if (excluido)
        q.bind("E", excluido);
    else
        q.bindNull("E");
    q.exec();
}

void conjunto(int id, const char* descricao)
{
    Sql("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, AVISAR, REFERENCIA) "
        "VALUES (:K, :D, :V, 4, 0, :R)")
        .bind("K", id)
        .bind("D", descricao)
        .bind("V", Money::fromUnits(qint64(id) * 10000 + 2500))
        .bind("R", QString::number(id))
        .exec();
}

// A stock row; "NULL" stands for an empty column.
void estoque(const char* produto, const char* conjunto, const char* cor, const char* estofado, const char* qtd,
             const char* saldo)
{
    Sql q("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
          "VALUES (:P, :C, :COR, :E, :Q, :S)");
    const std::pair<const char*, const char*> valores[] = {{"P", produto}, {"C", conjunto}, {"COR", cor},
                                                           {"E", estofado}, {"Q", qtd},     {"S", saldo}};
    for (const auto& [nome, v] : valores) {
        if (qstrcmp(v, "NULL") == 0)
            q.bindNull(nome, QMetaType::Int);
        else
            q.bind(nome, QByteArray(v).toInt());
    }
    q.exec();
}

// Products 501.., sets 601.., colours 700.., fabric colours 800..
void catalogo()
{
    cor("COR", 701, "AZUL");
    cor("COR", 702, "AZUL"); // the same name twice
    cor("COR", 703, "BRANCO");
    cor("ESTOFADO", 801, "LISO");
    cor("ESTOFADO", 802, "XADREZ");

    produto(501, "SOFA");
    estoque("501", "0", "703", "801", "1", "2");
    estoque("501", "0", "701", "802", "3", "2");    // same counter, colour name first
    estoque("501", "0", "702", "801", "4", "2");    // same colour name, fabric name first
    estoque("501", "NULL", "999", "801", "5", "0"); // unknown colour, set column empty
    estoque("501", "0", "NULL", "NULL", "NULL", "NULL");
    estoque("501", "0", "701", "801", "7", "-3");
    produto(502, "SOFA"); // equal description
    estoque("502", "0", "701", "801", "1", "9");
    produto(503, "SEM ESTOQUE");
    produto(504, "APAGADO", "S");
    estoque("504", "0", "701", "801", "1", "1");
    produto(505, "SO DE CONJUNTO");
    estoque("505", "601", "701", "801", "1", "1"); // names both: neither list's row
    produto(506, "CADEIRA");
    estoque("506", "0", "703", "802", "2", "5");
    estoque("506", "0", "703", "801", "2", "5");
    produto(507, "NULO", nullptr);
    estoque("507", "0", "701", "801", "0", "0");

    conjunto(601, "SALA");
    estoque("0", "601", "703", "801", "1", "1");
    estoque("NULL", "601", "701", "802", "2", "1");
    estoque("0", "601", "999", "999", "3", "0");
    conjunto(602, "SALA"); // equal description
    estoque("0", "602", "701", "801", "NULL", "NULL");
    conjunto(603, "SEM ESTOQUE");
    conjunto(604, "NA LIXEIRA");
    estoque("0", "604", "701", "801", "1", "1");
    exec("INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (604)");
}

// Every line with every column, NULL marked, in the statement's order.
QStringList ler(const QString& sql, const std::function<void(Sql&)>& bind = {})
{
    Sql q(sql);
    if (bind)
        bind(q);
    q.exec();
    QStringList out;
    const int n = q.columns().size();
    out << q.columns().join('|');
    while (q.next()) {
        QStringList celulas;
        for (int c = 0; c < n; ++c)
            celulas << (q.isNull(c) ? QString("<null>") : q.value(c).toString());
        out << celulas.join('|');
    }
    return out;
}

// The list as its model opens it: in its own order, or by a column with its tie-break.
QStringList ler(const ListQuery& l, int coluna = 0)
{
    QString sql = l.select + " ORDER BY ";
    if (coluna > 0)
        sql += QString::number(coluna) + ", " + (l.tieBreak.isEmpty() ? l.order : l.tieBreak);
    else
        sql += l.order;
    return ler(sql, l.bind);
}

// The reference statements are whole literals: the words of the search go in bound.
#define PRODUTOS_POR_COR \
    "SELECT P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.AVISAR, P.VALOR_VAREJO, " \
    "E.ID_COR, E.ID_ESTOFADO, COALESCE(E.SALDO, 0) AS SALDO, " \
    "C.COR AS COR_PRODUTO, S.COR AS COR_ESTOFADO, " \
    "P.PAGAR_ROY, P.REFERENCIA, P.SIT_TRIBUT, COALESCE(E.ESTOQUE, 0) AS ESTOQUE, " \
    "P.UN_MEDIDA, P.UNIDADES_CAIXA, P.MACARRAO, P.CUSTO " \
    "FROM PRODUTO P JOIN ESTOQUE E ON E.ID_PRODUTO = P.ID_PRODUTO AND COALESCE(E.ID_CONJUNTO, 0) = 0 " \
    "LEFT JOIN COR C ON C.ID_COR = E.ID_COR LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO " \
    "WHERE COALESCE(P.EXCLUIDO, 'N') = 'N'"
#define ORDEM_PRODUTOS " ORDER BY P.ID_PRODUTO, 8, C.COR, S.COR"
const char* produtosPorCorOrdenados = PRODUTOS_POR_COR ORDEM_PRODUTOS;
const char* produtosPorCorBusca = PRODUTOS_POR_COR " AND UPPER(P.DESCRICAO) LIKE :BUSCA" ORDEM_PRODUTOS;
// Sorted by a grid column (its position in the result), ties in the list's order.
const struct {
    int coluna;
    const char* texto;
} produtosPorCorPorColuna[] = {
    {2, PRODUTOS_POR_COR " ORDER BY 2, P.ID_PRODUTO, 8, C.COR, S.COR"},
    {8, PRODUTOS_POR_COR " ORDER BY 8, P.ID_PRODUTO, 8, C.COR, S.COR"},
    {9, PRODUTOS_POR_COR " ORDER BY 9, P.ID_PRODUTO, 8, C.COR, S.COR"},
    {14, PRODUTOS_POR_COR " ORDER BY 14, P.ID_PRODUTO, 8, C.COR, S.COR"},
};

#define CONJUNTOS_POR_COR \
    "SELECT C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, E.ID_COR, E.ID_ESTOFADO, " \
    "COALESCE(E.SALDO, 0) AS SALDO, CO.COR AS COR_CONJUNTO, ES.COR AS COR_ESTOFADO, C.REFERENCIA, C.SIT_TRIBUT, " \
    "COALESCE(E.ESTOQUE, 0) AS ESTOQUE " \
    "FROM ESTOQUE E JOIN CONJUNTO C ON C.ID_CONJUNTO = E.ID_CONJUNTO " \
    "LEFT JOIN COR CO ON CO.ID_COR = E.ID_COR LEFT JOIN ESTOFADO ES ON ES.ID_ESTOFADO = E.ID_ESTOFADO " \
    "WHERE COALESCE(E.ID_PRODUTO, 0) = 0 " \
    "AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CONJUNTO = C.ID_CONJUNTO)"
#define ORDEM_CONJUNTOS " ORDER BY C.ID_CONJUNTO, 8, CO.COR, ES.COR"
const struct {
    int coluna;
    const char* texto;
} conjuntosPorCorPorColuna[] = {
    {2, CONJUNTOS_POR_COR " ORDER BY 2, C.ID_CONJUNTO, 8, CO.COR, ES.COR"},
    {8, CONJUNTOS_POR_COR " ORDER BY 8, C.ID_CONJUNTO, 8, CO.COR, ES.COR"},
    {9, CONJUNTOS_POR_COR " ORDER BY 9, C.ID_CONJUNTO, 8, CO.COR, ES.COR"},
};

// The summary of every set, and of one set (its key bound).
#define CONJUNTOS_RESUMO_INICIO \
    "SELECT * FROM (SELECT C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, " \
    "0 AS ID_COR, 0 AS ID_ESTOFADO, SUM(COALESCE(E.SALDO, 0)) AS SALDO, " \
    "CAST('-' AS VARCHAR(20)) AS COR_CONJUNTO, CAST('-' AS VARCHAR(20)) AS COR_ESTOFADO, " \
    "C.REFERENCIA, C.SIT_TRIBUT, SUM(COALESCE(E.ESTOQUE, 0)) AS ESTOQUE " \
    "FROM CONJUNTO C JOIN ESTOQUE E ON E.ID_CONJUNTO = C.ID_CONJUNTO AND COALESCE(E.ID_PRODUTO, 0) = 0 " \
    "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_CONJUNTO = C.ID_CONJUNTO) "
#define CONJUNTOS_RESUMO_FIM \
    "GROUP BY C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, C.REFERENCIA, C.SIT_TRIBUT) L"
const char* conjuntosResumo = CONJUNTOS_RESUMO_INICIO " " CONJUNTOS_RESUMO_FIM " ORDER BY ID_CONJUNTO";
const char* conjuntosResumoPorDescricao = CONJUNTOS_RESUMO_INICIO " " CONJUNTOS_RESUMO_FIM " ORDER BY 2, ID_CONJUNTO";
const char* conjuntoResumo = CONJUNTOS_RESUMO_INICIO " AND C.ID_CONJUNTO = :K " CONJUNTOS_RESUMO_FIM " ORDER BY ID_CONJUNTO";

} // namespace

class TstListasEstoque : public QObject {
    Q_OBJECT

private slots:
    void produtosPorCorComoAJuncaoOrdenada()
    {
        TestDatabase t;
        catalogo();
        Produtos::FiltroLista f;
        f.forma = Produtos::Forma::PorCor;
        const ListQuery l = *Produtos::lista(f);
        const QStringList esperado = ler(produtosPorCorOrdenados);
        // The header, the default product's row, 501's six rows, 502, 506's two and 507.
        QCOMPARE(esperado.size(), 1 + 11);
        QCOMPARE(ler(l), esperado);
        // Sorted by description, by counter and by colour name: ties in the list's order.
        for (const auto& c : produtosPorCorPorColuna)
            QCOMPARE(ler(l, c.coluna), ler(c.texto));

        // A search by words of the description reads the same way.
        f.texto = "sofa";
        const ListQuery busca = *Produtos::lista(f);
        QCOMPARE(ler(busca), ler(produtosPorCorBusca,
                                 [](Sql& q) { q.bind("BUSCA", "%SOFA%"); }));
        QCOMPARE(ler(busca).size(), 1 + 7);
    }

    void conjuntosComoAJuncaoOrdenada()
    {
        TestDatabase t;
        catalogo();
        const ListQuery porCor = RegistroConjuntos::listaPorCor();
        const QStringList esperado = ler(CONJUNTOS_POR_COR ORDEM_CONJUNTOS);
        QCOMPARE(esperado.size(), 1 + 4);
        QCOMPARE(ler(porCor), esperado);
        for (const auto& c : conjuntosPorCorPorColuna)
            QCOMPARE(ler(porCor, c.coluna), ler(c.texto));

        // The summary: one line per set with stock rows, counters summed (empty ones as 0).
        const ListQuery resumo = RegistroConjuntos::lista();
        const QStringList somados = ler(conjuntosResumo);
        QCOMPARE(somados.size(), 1 + 2);
        QCOMPARE(ler(resumo), somados);
        QCOMPARE(ler(resumo, 2), ler(conjuntosResumoPorDescricao));
        const ListQuery codigo = *RegistroConjuntos::busca(RegistroConjuntos::Busca::Codigo, "602");
        QCOMPARE(ler(codigo), ler(conjuntoResumo,
                                  [](Sql& q) { q.bind("K", 602); }));
        QCOMPARE(ler(codigo).size(), 2);
    }

    // Their first lines come from the key's index: no sort of the stock rows.
    void lidasPeloIndiceDaChave()
    {
        TestDatabase t;
        Produtos::FiltroLista f;
        f.forma = Produtos::Forma::PorCor;
        const ListQuery produtos = *Produtos::lista(f);
        const QString p = planoDaConsulta(produtos.select + " ORDER BY " + produtos.order);
        QVERIFY2(p.contains("P ORDER PK_PRODUTO") && !p.contains("SORT"), qPrintable(p));
        f.texto = "SOFA";
        const ListQuery busca = *Produtos::lista(f);
        const QString b = planoDaConsulta(busca.select + " ORDER BY " + busca.order);
        QVERIFY2(b.contains("P ORDER PK_PRODUTO") && !b.contains("SORT"), qPrintable(b));
        for (const ListQuery& l : {RegistroConjuntos::listaPorCor(), RegistroConjuntos::lista()}) {
            const QString c = planoDaConsulta(l.select + " ORDER BY " + l.order);
            QVERIFY2(c.contains("C ORDER PK_CONJUNTO") && !c.contains("SORT"), qPrintable(c));
        }
    }
};

QTEST_GUILESS_MAIN(TstListasEstoque)
#include "tst_listas_estoque.moc"
