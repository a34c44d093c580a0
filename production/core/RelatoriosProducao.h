#pragma once
// What the production sheets of a batch, its travel route and the batches report read.
//
// The sheets read the batch through the database's SP_CONS_PRODUCAO_ procedures (orders
// broken into their items, sets into their products for painting and upholstery), summed per
// product (and colour or fabric colour) here; items in the catalogue's 'XXXXX' colour or fabric
// colour are not painted or upholstered. Printing the sheets hands the batch over to the
// factory (marcarRepassado), only once they were all produced.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

namespace RelatoriosProducao {

// General list (products to make, sets broken into their products).
struct LinhaGeral {
    int idProduto = 0;
    QString referencia;
    QString descricao;
    int qtd = 0;
    int unidadesCaixa = 0;
    // Whole boxes and loose pieces; both 0 when the product is not sold in boxes.
    int caixas() const { return unidadesCaixa > 0 ? qtd / unidadesCaixa : 0; }
    int pecas() const { return unidadesCaixa > 0 ? qtd % unidadesCaixa : 0; }
};
QList<LinhaGeral> geral(int repasse, Database& db = Database::session());

// Sets to assemble.
struct LinhaConjunto {
    int idConjunto = 0;
    QString descricao;
    int qtd = 0;
};
QList<LinhaConjunto> conjuntos(int repasse, Database& db = Database::session());

// Painting and upholstery lists: per product and colour (or fabric colour), by product.
struct LinhaAcabamento {
    int idProduto = 0;
    QString descricao;
    int qtd = 0;
    QString sigla;   // the colour's or fabric colour's abbreviation, "XXXXX" without one
};
enum class Acabamento {
    Pintura,             // SP_CONS_PRODUCAO_PINTURA
    Estofado,            // SP_CONS_PRODUCAO_ESTOFADO
    EstofadoSemMacarrao, // SP_CONS_PRODUCAO_ESTOFADO_SEP
    Macarrao,            // SP_CONS_PRODUCAO_MACARRAO
};
QList<LinhaAcabamento> acabamento(int repasse, Acabamento qual, Database& db = Database::session());

// Travel route: one row per receivable of each order of the batch, by city and order.
struct LinhaRota {
    QString cidade;       // CIDADE + "-" + ESTADO
    int idPedido = 0;
    QString nomeFantasia;
    QString endereco;
    Money valor;
};
QList<LinhaRota> rota(int repasse, Database& db = Database::session());

// The batch handed over: REPASSADO = 'S' with the audit row, in one transaction.
void marcarRepassado(int repasse, bool producao, Database& db = Database::session());

// The batches report ----------------------------------------------------------------------

enum class OpcaoRelatorio { Todas, Concluidas, NaoConcluidas };
struct LinhaRelatorio {
    int id = 0;
    QDate data;
    bool concluido = false;
};
QList<LinhaRelatorio> relatorio(OpcaoRelatorio opcao, Database& db = Database::session());

// "SALDO DE DIAS": days from the batch's start to today.
QString saldoDeDias(const QDate& data, const QDate& hoje);

} // namespace RelatoriosProducao
