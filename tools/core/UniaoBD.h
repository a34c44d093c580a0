#pragma once
// The union of two installations' databases.
//
// The source installation exports its sales data into one text file,
// exportacaobd<ddmmyyyy>.orvalith4 (see ArquivoFixo.h for the encoding): eight sections, each a
// marker line followed by one fixed-width line per row of its table, in this order:
//
//   [PEDIDOS]                            orders with a date (285 characters)
//   [ITENS DOS PEDIDOS]                  order items (53)
//   [CONTAS A RECEBER]                   receivables with a value (247)
//   [DETALHE DAS CONTAS A RECEBER]       instalments and payment lines (110)
//   [CHEQUES]                            cheques (519)
//   [ENTREGA DE PRODUTOS]                production batches (17)
//   [DETALHE DAS ENTREGAS DE PRODUTOS]   batch items (40)
//   [CLIENTES]                           customers (2663)
//
// The target installation imports the first three sections: the orders under new numbers
// from the order generator, their items on those numbers, and the receivables under new keys,
// each pointing to its order's new number. The whole file is checked before anything is
// written; then every row and one audit row go in one transaction.

#include "ArquivoFixo.h"
#include "Sql.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace UniaoBD {

struct Secao {
    QString marcador;        // "[PEDIDOS]"
    QString consulta;        // the export's complete SELECT: the layout's columns, in its order
    ArquivoFixo::Layout layout;
};

// The eight sections, in the file's order.
const QVector<Secao>& secoes();

// The longest record of any section, as laid out.
int maiorRegistro();

// The longest line a file may hold: the sections the import doesn't read write a value too
// wide for its field whole (a long customer note), so their lines may pass their width.
inline constexpr int LinhaMaxima = 1 << 20;

// <pasta>/exportacaobd<ddmmyyyy>.orvalith4 for that day.
QString nomeArquivo(const QString& pasta, const QDate& dia);

struct ResultadoExportacao {
    bool ok = false;
    QString arquivo;
    QString erro;           // why nothing was written
    QVector<int> linhas;    // rows written per section
};

// Writes the file for today (Clock) into `pasta`, replacing one of the same name only when
// the new one is complete. A value too wide for its field in the sections the import reads
// (orders, items, receivables) refuses the whole export; in the other sections it is written
// whole and moves the fields after it.
ResultadoExportacao exportar(const QString& pasta, Database& db = Database::session());

// ---- import

struct Pedido {
    int linha = 0;            // line number in the file
    int chaveArquivo = 0;     // the order's number in the source database
    QVector<QVariant> campos; // as read by the section's layout
};

struct Item {
    int linha = 0;
    QVector<QVariant> campos;
};

struct Receber {
    int linha = 0;
    QVector<QVariant> campos;
};

// Sections 1 to 3 of a file, checked.
struct Conteudo {
    QVector<Pedido> pedidos;
    QVector<Item> itens;          // of orders in the file
    QVector<Receber> receber;     // of orders in the file, of no order (NULL) or of order 0
    int itensDeFora = 0;          // items of orders the file doesn't hold (scratch lines, placeholders)
    int receberDeFora = 0;        // receivables of such orders
    QByteArray resumo;            // SHA-256 of the file's bytes, hex
};

// Reads and checks a whole file: the first line "[PEDIDOS]", the other seven markers in
// order, each record of sections 1 to 3 of its exact length with every field of its kind,
// each order number once, the records of sections 4 to 8 at least their width, at least one
// customer, and the last line ended; no NUL byte and no line longer than LinhaMaxima anywhere.
// nullopt with the reason (naming the line and the field) in *erro.
std::optional<Conteudo> lerArquivo(const QByteArray& bytes, QString* erro = nullptr);

// What the file names that this database lacks: products, sets, colours, fabric colours,
// customers (by key and by code), employees and suppliers, one text each ("Produto 12").
QStringList faltantes(const Conteudo& c, Database& db = Database::session());

// When a file with this digest was imported before: the day of its audit row.
std::optional<QDate> importadoEm(const QByteArray& resumo, Database& db = Database::session());

struct ResultadoImportacao {
    int pedidos = 0, itens = 0, receber = 0;
    int primeiroPedido = 0;   // the new number of the file's first order
};

// Writes the orders, items and receivables and the audit row in one transaction (throws
// SqlError, and nothing stays written, when the database refuses any of it).
ResultadoImportacao gravar(const Conteudo& c, Database& db = Database::session());

// The audit text of an import ("… (arquivo <digest>)").
QString textoLog(const ResultadoImportacao& r, const QByteArray& resumo);

} // namespace UniaoBD
