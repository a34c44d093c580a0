/*
 * Applies every change to the finished-stock counters of ESTOQUE. The public events are one-line
 * wrappers. Relative events go through mover, which adds a signed delta to one counter;
 * adjustments go through definir, which sets the counters given. Both check the item, pick the row
 * condition with condicao and bind its key with chave. They then run an UPDATE and insert a row
 * when none matched, all inside a Transaction that retryOnConflict reruns. ler sums the matching
 * rows, and the caption and visibility helpers touch no stock.
 */
#include "Estoque.h"

#include "Concurrency.h"
#include "Sessao.h"

#include <stdexcept>

namespace Estoque {

namespace {

// The counter mover changes: Estoque is the ESTOQUE column, Saldo the SALDO column.
enum class Contador { Estoque, Saldo };

// Alone (outside a caller's transaction) a change met by another workstation's is retried.
const QString naoAlterado = QStringLiteral("O estoque não foi alterado");

// The row of an item. A product's row has ID_CONJUNTO 0 and a set's row ID_PRODUTO 0;
// rows written by older tools may hold NULL there, which means the same.
const QString condicaoProduto = QStringLiteral(
    "ID_PRODUTO = :PAI AND COALESCE(ID_CONJUNTO, 0) = 0 AND ID_COR = :COR AND ID_ESTOFADO = :ESTOFADO");
const QString condicaoConjunto = QStringLiteral(
    "ID_CONJUNTO = :PAI AND COALESCE(ID_PRODUTO, 0) = 0 AND ID_COR = :COR AND ID_ESTOFADO = :ESTOFADO");

// Runs before any SQL, so an item with no parent, two parents, or a missing colour never reaches
// the table.
void conferir(const ItemEstoque& item)
{
    if (!item.valido())
        throw std::invalid_argument("item de estoque sem produto ou conjunto, cor e estofado");
}

const QString& condicao(const ItemEstoque& item)
{
    // A positive idConjunto selects the set condition; items with both keys set never get here
    // because conferir rejects them first.
    return item.idConjunto > 0 ? condicaoConjunto : condicaoProduto;
}

Sql& chave(Sql& q, const ItemEstoque& item)
{
    // PAI takes the same parent key that condicao chose. For example, conjunto(7, 3, 2) binds PAI
    // 7, COR 3 and ESTOFADO 2 against ID_CONJUNTO.
    return q.bind(QStringLiteral("PAI"), item.idConjunto > 0 ? item.idConjunto : item.idProduto)
        .bind(QStringLiteral("COR"), item.idCor)
        .bind(QStringLiteral("ESTOFADO"), item.idEstofado);
}

// The unused parent column is written as 0 rather than NULL, so rows inserted here match condicao
// directly.
void inserir(const ItemEstoque& item, int estoque, int saldo)
{
    Sql(QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                       "VALUES (:P, :C, :COR, :ESTOFADO, :E, :S)"))
        .bind(QStringLiteral("P"), item.idConjunto > 0 ? 0 : item.idProduto)
        .bind(QStringLiteral("C"), item.idConjunto > 0 ? item.idConjunto : 0)
        .bind(QStringLiteral("COR"), item.idCor)
        .bind(QStringLiteral("ESTOFADO"), item.idEstofado)
        .bind(QStringLiteral("E"), estoque)
        .bind(QStringLiteral("S"), saldo)
        .exec();
}

// Adds delta to one counter of the row; inserts the row when it is missing.
// ROWS 1: should an old database hold the row twice, the change is made once.
void mover(const ItemEstoque& item, Contador contador, int delta)
{
    conferir(item);
    // COALESCE treats a NULL counter as 0, so adding 5 to a NULL ESTOQUE gives 5 instead of NULL.
    const QString set = contador == Contador::Estoque ? QStringLiteral("ESTOQUE = COALESCE(ESTOQUE, 0) + :Q")
                                                      : QStringLiteral("SALDO = COALESCE(SALDO, 0) + :Q");
    // The whole transaction sits inside the lambda, so every retry starts afresh with the UPDATE
    // and any insert together.
    retryOnConflict(naoAlterado, [&] {
        Transaction tx;
        Sql up(QStringLiteral("UPDATE ESTOQUE SET ") + set + QStringLiteral(" WHERE ") + condicao(item)
               + QStringLiteral(" ROWS 1"));
        chave(up, item).bind(QStringLiteral("Q"), delta).exec();
        // When no row matched, the row is created holding delta in the moved counter. For example,
        // venda of 2 on a missing row inserts ESTOQUE -2 and SALDO 0.
        if (up.rowsAffected() == 0) {
            if (contador == Contador::Estoque)
                inserir(item, delta, 0);
            else
                inserir(item, 0, delta);
        }
        tx.commit();
    });
}

// Sets the counters given; inserts the row when it is missing (the other counter 0).
void definir(const ItemEstoque& item, const int* estoque, const int* saldo)
{
    conferir(item);
    // Only the counters given go into SET. Every caller in this file passes at least one pointer.
    QStringList sets;
    if (estoque)
        sets << QStringLiteral("ESTOQUE = :E");
    if (saldo)
        sets << QStringLiteral("SALDO = :S");
    retryOnConflict(naoAlterado, [&] {
        Transaction tx;
        Sql up(QStringLiteral("UPDATE ESTOQUE SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
               + condicao(item) + QStringLiteral(" ROWS 1"));
        chave(up, item);
        if (estoque)
            up.bind(QStringLiteral("E"), *estoque);
        if (saldo)
            up.bind(QStringLiteral("S"), *saldo);
        up.exec();
        // For a missing row, a counter not given is inserted as 0. For example, ajusteSaldo(item,
        // 4) inserts ESTOQUE 0 and SALDO 4.
        if (up.rowsAffected() == 0)
            inserir(item, estoque ? *estoque : 0, saldo ? *saldo : 0);
        tx.commit();
    });
}

} // namespace

// Callers pass a positive qtd, and the sign of each event is applied here, so venda(item, 3) adds
// -3 to ESTOQUE.
void venda(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, -qtd); }
void vendaCupomFiscal(const ItemEstoque& item, int qtd) { mover(item, Contador::Saldo, -qtd); }
void cupomFiscalCancelado(const ItemEstoque& item, int qtd) { mover(item, Contador::Saldo, qtd); }
void vendaDoPedido(const ItemEstoque& item, int qtd, bool gerencial)
{
    mover(item, gerencial ? Contador::Saldo : Contador::Estoque, -qtd);
}
void pedidoExcluido(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, qtd); }
void vendaCancelada(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, qtd); }
void vendaEstornada(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, qtd); }
void compra(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, qtd); }
void compraDesfeita(const ItemEstoque& item, int qtd) { mover(item, Contador::Estoque, -qtd); }
void producaoConcluida(const ItemEstoque& item, int qtd) { mover(item, Contador::Saldo, qtd); }

void ajuste(const ItemEstoque& item, int estoque, int saldo) { definir(item, &estoque, &saldo); }
void ajusteSaldo(const ItemEstoque& item, int saldo) { definir(item, nullptr, &saldo); }
void ajusteEstoque(const ItemEstoque& item, int estoque) { definir(item, &estoque, nullptr); }
void estoqueInicial(const ItemEstoque& item, int estoque, int saldo) { definir(item, &estoque, &saldo); }
// A delta of 0 leaves an existing row unchanged but takes the same insert path, so a missing row
// appears with both counters 0.
void garantirLinha(const ItemEstoque& item) { mover(item, Contador::Estoque, 0); }

ContadoresEstoque ler(const ItemEstoque& item)
{
    conferir(item);
    // COUNT tells whether the row exists, and SUM merges duplicate rows. With no matching row, N
    // is 0 and existe is false.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N, SUM(COALESCE(ESTOQUE, 0)) AS E, SUM(COALESCE(SALDO, 0)) AS S "
                         "FROM ESTOQUE WHERE ")
          + condicao(item));
    chave(q, item).exec();
    q.next();
    ContadoresEstoque c;
    c.existe = q.integer(QStringLiteral("N")) > 0;
    c.estoque = q.integer(QStringLiteral("E"));
    c.saldo = q.integer(QStringLiteral("S"));
    return c;
}

int disponivel(const ItemEstoque& item, bool gerencial)
{
    const ContadoresEstoque c = ler(item);
    return gerencial ? c.saldo : c.estoque;
}

bool mostraGerencial(const Sessao& s)
{
    // SALDO is visible only when the session has MOVIMENTOS and the parameter is exactly "N". Any
    // other value, including an empty one, hides it.
    return s.MOVIMENTOS && s.tParametros.text(QStringLiteral("APENAS_ESTOQUE_GERAL")) == QLatin1String("N");
}

bool mostraGerencial() { return mostraGerencial(Sessao::atual()); }

LegendasEstoque legendasProdutos() { return {QStringLiteral("Estoque"), QStringLiteral("Gerencial")}; }
// In the set list the captions swap: SALDO carries "Estoque" and ESTOQUE gets the dashes.
LegendasEstoque legendasConjuntos() { return {QStringLiteral("----------"), QStringLiteral("Estoque")}; }

} // namespace Estoque
