#pragma once
// Purchase requests to suppliers (SOL_COMPRA / ITENS_SOL_COMPRA) and the catalogue of
// requestable items (ITENS_FORNECEDORES), which grows as new texts are used.
//
// A new request's key is reserved when its editor opens and its lines are written under it
// as they are added; confirming writes the request row under that key; cancelling deletes
// the lines. Deleting a request removes its rows outright.

#include "Money.h"
#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace SolCompras {

inline const QString ItemQuantidade = QStringLiteral("Informe o Item com a Quantidade Pretendida!");
inline const QString SemItens = QStringLiteral("Informe os Itens Solicitados!");
inline const QString SemFornecedor = QStringLiteral("Informe o Fornecedor Desejado!");
inline const QString PerguntaNovoItem =
    QStringLiteral("Esse Item não foi Utilizado ainda, Deseja Cadastrá-lo no sistema Agora?");

struct Item {
    int id = 0;
    QString descricao;
};
// The catalogue, by description.
QList<Item> itens();
// The catalogue item whose text equals the text upper-cased, if any.
std::optional<int> itemPorDescricao(const QString& texto);

// A quantity: a whole number above zero that fits its column.
std::optional<int> lerQuantidade(const QString& texto);

int reservarCodigo(Database& db = Database::session());

struct Linha {
    int codigo = 0;
    int idItem = 0;
    QString descricao;
    int qtd = 0;
};
QList<Linha> linhas(int idSol, Database& db = Database::session());

// Writes a line of an item already in the catalogue.
void adicionar(int idSol, int idItem, int qtd);
// Registers the text in the catalogue (or takes the item another workstation registered
// meanwhile) and writes its line, in one transaction. Returns the item's key.
int cadastrarEAdicionar(int idSol, const QString& texto, int qtd);
void remover(int codigo);
void descartar(int idSol);

// Writes the request under its reserved key dated today, with its audit row.
void confirmar(int idSol, const QString& idFornecedor, const QString& obs);
// Deletes the request and its lines with the audit row, in one transaction; false when it
// was gone already.
bool excluir(int idSol);

// Columns ID_SOL_COMPRA, DATA_SOL, NOME (the supplier, blank when deleted), OBS.
ListQuery lista();

// The printed request: supplier in the page header, the store's name, address, phones and
// e-mail and the request's date once at the start, one line per item, the observations in
// the footer of every page. Page header fields (company, logo, printing date) are the
// caller's.
struct Impressao {
    QString fornecedor;
    QDate data;
    QString obs;
    QList<Linha> linhas;
};
std::optional<Impressao> ler(int idSol);
void montarRelatorio(ReportContent& r, const Impressao& s);

} // namespace SolCompras
