/*
 * Writes catalogue, order, batch and stock rows straight into the test database through Sql, and
 * reads stock back as text for comparisons. Each builder whose table has a generated key returns
 * it through the statement's RETURNING clause. Decimal quantities are passed as text and parsed
 * with Money::fromDecimalText, so a test writes them as "2,5" the way a form would. The three
 * recipe helpers share one builder that places a fixed table and owner column into the statement.
 */
#pragma once
// Small catalogue and order fixtures for the production tests.

#include "Money.h"
#include "Sql.h"
#include "TestHelpers.h"

#include <QDate>

namespace fx {

// `estoque` is decimal text parsed by Money::fromDecimalText; its value() is bound as QTD_ESTOQUE.
// The unit is always 'UN' and AVISAR is always 0.
inline int materia(const char* descricao, const char* estoque)
{
    Sql q("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, :Q, 'UN', 0) RETURNING ID_MATERIA");
    q.bind("D", descricao).bind("Q", Money::fromDecimalText(QLatin1String(estoque)).value()).exec();
    q.next();
    return q.integer("ID_MATERIA");
}

// The defaults give no units per box, MACARRAO 'N' and an empty reference. Sale prices are fixed
// at 100 and 120, and EXCLUIDO is always 'N'.
inline int produto(const char* descricao, int unidadesCaixa = 0, const char* macarrao = "N", const char* ref = "")
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, UNIDADES_CAIXA, MACARRAO, EXCLUIDO) "
          "VALUES (:D, :R, 100, 120, :U, :M, 'N') RETURNING ID_PRODUTO");
    q.bind("D", descricao).bind("R", ref).bind("U", unidadesCaixa).bind("M", macarrao).exec();
    q.next();
    return q.integer("ID_PRODUTO");
}

inline int conjunto(const char* descricao)
{
    // The prices are fixed at 900 and 1000, and the reference is left empty.
    Sql q("INSERT INTO CONJUNTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, '', 900, 1000) RETURNING ID_CONJUNTO");
    q.bind("D", descricao).exec();
    q.next();
    return q.integer("ID_CONJUNTO");
}

inline int cor(const char* nome, const char* sigla)
{
    Sql q("INSERT INTO COR (COR, SIGLA) VALUES (:D, :S) RETURNING ID_COR");
    q.bind("D", nome).bind("S", sigla).exec();
    q.next();
    return q.integer("ID_COR");
}

inline int estofado(const char* nome, const char* sigla)
{
    // The fabric colour's name goes into a column named COR, as in the COR table.
    Sql q("INSERT INTO ESTOFADO (COR, SIGLA) VALUES (:D, :S) RETURNING ID_ESTOFADO");
    q.bind("D", nome).bind("S", sigla).exec();
    q.next();
    return q.integer("ID_ESTOFADO");
}

inline void componente(int conj, int prod, int n)
{
    // `n` is stored as DURACAO of the product within the set.
    Sql("INSERT INTO PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO) VALUES (:C, :P, :N)").bind("C", conj).bind("P", prod).bind("N", n).exec();
}

// A recipe row; the table and owner column come from the fixed calls below.
inline void receita(const char* tabela, const char* dono, int chave, int mat, const char* duracao)
{
    // comNomes puts `tabela` in %1 and `dono` in %2. Only the three fixed calls below supply these
    // names. The duration is decimal text parsed like a stock quantity.
    Sql(comNomes("INSERT INTO %1 (%2, ID_MATERIA, DURACAO) VALUES (:C, :M, :Q)", {tabela, dono}))
        .bind("C", chave)
        .bind("M", mat)
        .bind("Q", Money::fromDecimalText(QLatin1String(duracao)).value())
        .exec();
}
inline void receitaProduto(int p, int m, const char* d) { receita("MATERIA_PRODUTO", "ID_PRODUTO", p, m, d); }
inline void receitaCor(int c, int m, const char* d) { receita("MATERIA_COR", "ID_COR", c, m, d); }
inline void receitaEstofado(int e, int m, const char* d) { receita("MATERIA_ESTOFADO", "ID_ESTOFADO", e, m, d); }

inline void pedido(int id, const QDate& data)
{
    // The order key is given by the test rather than generated, and only the date is written.
    Sql("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (:I, :D)").bind("I", id).bind("D", data).exec();
}

// An order item; a colour or fabric colour of 0 is left NULL, as the order form leaves it.
inline void itemPedido(int ped, int prod, int conj, int qtd, int c = 0, int e = 0)
{
    Sql q("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
          "VALUES (:PED, :P, :C, :Q, 10, :COR, :EST)");
    q.bind("PED", ped).bind("Q", qtd);
    // A 0 is bound as a typed NULL, not 0. An item normally names either a product or a set, so
    // one of the two is usually NULL.
    if (prod) q.bind("P", prod); else q.bindNull("P", QMetaType::Int);
    if (conj) q.bind("C", conj); else q.bindNull("C", QMetaType::Int);
    if (c) q.bind("COR", c); else q.bindNull("COR", QMetaType::Int);
    if (e) q.bind("EST", e); else q.bindNull("EST", QMetaType::Int);
    q.exec();
}

// A batch row and its items, written directly.
inline void repasse(int id, const QDate& data, const char* concluido = "N")
{
    // REPASSADO is always 'N'. CONCLUIDO is 'N' unless the test passes "S".
    Sql("INSERT INTO REPASSE (ID_REPASSE, DATA, CONCLUIDO, REPASSADO) VALUES (:I, :D, :C, 'N')")
        .bind("I", id).bind("D", data).bind("C", concluido).exec();
}

inline void itemRepasse(int rep, int ped, int prod, int conj, int qtd, int c = 0, int e = 0)
{
    // Unlike itemPedido, every key is bound as given, 0 included. A colour or fabric colour of 0
    // is therefore stored as 0, the REPASSE_PEDIDO convention for none.
    Sql("INSERT INTO REPASSE_PEDIDO (ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
        "VALUES (:R, :PED, :P, :C, :Q, :COR, :EST)")
        .bind("R", rep).bind("PED", ped).bind("P", prod).bind("C", conj).bind("Q", qtd).bind("COR", c).bind("EST", e).exec();
}

inline QString estoqueMateria(int id)
{
    Sql q("SELECT QTD_ESTOQUE FROM MATERIA WHERE ID_MATERIA = :I");
    q.bind("I", id).exec();
    q.next();
    // The stock is formatted with three decimals, so a test compares it against text such as
    // "12,500".
    return q.money("QTD_ESTOQUE").format(3);
}

// "ESTOQUE|SALDO" of a stock row, or "none".
inline QString estoque(int prod, int conj, int c, int e)
{
    // COALESCE lets 0 match a NULL product or set column. Colour and fabric colour are compared
    // directly, so a stock row with NULL there is never found.
    Sql q("SELECT ESTOQUE, SALDO FROM ESTOQUE WHERE COALESCE(ID_PRODUTO, 0) = :P AND COALESCE(ID_CONJUNTO, 0) = :C "
          "AND ID_COR = :COR AND ID_ESTOFADO = :EST");
    q.bind("P", prod).bind("C", conj).bind("COR", c).bind("EST", e).exec();
    if (!q.next())
        return QStringLiteral("none");
    // ESTOQUE 5 and SALDO 3 give "5|3".
    return QString::number(q.integer("ESTOQUE")) + u'|' + QString::number(q.integer("SALDO"));
}

} // namespace fx
