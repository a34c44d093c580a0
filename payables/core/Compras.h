#pragma once
// Purchases of finished products (ENTRADA_PRODUTO / ITENS_ENTRADA_PRODUTO) and of raw
// materials (ENTRADA_MATERIA / ITENS_ENTRADA_MATERIA): their lines, totals and unit costs,
// the writes of a new purchase, of an alteration and of a deletion, and the lists.
//
// A new purchase's key is reserved from its generator when its editor opens; its lines are
// written under that key as they are added (no stock yet). Confirming it is one operation,
// run inside the payable's transaction (the payable entry form's EntregaCompra): the stock
// of every line, the header linked to the payable just created and the audit row.
//
// An alteration writes nothing until it is confirmed: the lines added and removed on the
// screen are kept there, and its confirmation is one transaction with the lines, their
// stock (in for a line added, back out for a line removed), the header and the audit rows.
// Cancelling it leaves lines, stock and payable as they were. The payable is never
// rewritten by it: its instalments may be paid already, so the user corrects it by hand
// and is told when its value no longer matches the purchase's total.
//
// Both kinds share ANULACAO.ID_ENTRADA for their deletion; ANULACAO.TIPO_ENTRADA tells them
// apart ('P' products, 'M' raw materials).

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace Compras {

enum class Tipo { Produto, Materia };

// The kind's letter in ANULACAO.TIPO_ENTRADA.
QString letraAnulacao(Tipo t);

// Texts of each kind.
QString descricaoPagar(Tipo t);     // "(COMPRA DE PRODUTO)" / "(COMPRA DE MATÉRIA-PRIMA)"
QString nome(Tipo t);               // "Produto" / "Matéria-Prima" (as in "Compra de Produto")

inline const QString SemItens = QStringLiteral("Adicione os Itens Comprados");
inline const QString QuantidadeInvalida = QStringLiteral("Quantidade Inválida");
inline const QString ValorInvalido = QStringLiteral("Valor Inválido");
inline const QString NotaInvalida = QStringLiteral("Número da Nota Fiscal Inválido!");
inline const QString EfetuePagamento = QStringLiteral("Efetue Agora a Forma de Pagamento desta Compra!");
inline const QString AtualizePagamento = QStringLiteral("Atualize Agora a Forma de Pagamento desta Compra!");
// Told when an alteration is confirmed on a purchase another workstation deleted meanwhile.
inline const QString ExcluidaEmOutraEstacao =
    QStringLiteral("Esta Compra foi Excluída em Outra Estação! Nada foi Alterado.");
inline const QString PagarInexistente =
    QStringLiteral("A Conta a Pagar desta Compra foi Excluída ou Não Existe: Nenhuma Conta a Pagar Será Aberta!");

// ---- boxes, pieces and quantity of a product line
// Pieces of `caixas` boxes of `porCaixa` and `pecas` single pieces.
qint64 quantidadeDe(qint64 caixas, qint64 pecas, int porCaixa);
// Whole boxes and the pieces left over; both 0 when the product isn't boxed (porCaixa 0).
std::pair<qint64, qint64> caixasPecas(qint64 quantidade, int porCaixa);

// ---- what a user types
// A line's quantity: above zero and within its column; products in whole pieces,
// materials to three decimals. nullopt when it isn't one.
std::optional<Money> lerQuantidade(Tipo t, const QString& texto);
// A line's value: above zero and within its column.
std::optional<Money> lerValor(const QString& texto);
// The invoice number: a whole number from 0 that fits its column; blank is 0.
std::optional<int> lerNota(const QString& texto);

// ---- lines
struct Linha {
    int codigo = 0;          // COD_GERAL_I_E_P / COD_GERAL_I_E_M
    int idItem = 0;          // ID_PRODUTO / ID_MATERIA
    QString referencia;      // products only
    QString descricao;
    QString unidade;         // UN_MEDIDA
    int unidadesCaixa = 0;   // products only
    Money qtd;
    Money valor;
};
QList<Linha> linhas(Tipo t, int idEntrada, Database& db = Database::session());

// Lines plus freight plus charges.
Money total(const QList<Linha>& l, const Money& frete, const Money& encargos);
// (value + freight ÷ n + charges ÷ n) ÷ quantity, to four decimals; 0 for a zero quantity.
Money custoUnitario(const Linha& l, int n, const Money& frete, const Money& encargos);

// What the item chooser offers: every product (deleted ones included) as "REFERENCIA/DESCRICAO",
// every raw material as "code/DESCRICAO", by description.
struct Escolha {
    int id = 0;
    QString texto;
    QString referencia;      // products
    QString descricao;
    int unidadesCaixa = 0;   // products
    Money custo;             // products: unit cost
    QString unidade;         // UN_MEDIDA
};
QList<Escolha> escolhas(Tipo t);

// Reserves the key of a new purchase (its generator moves on at once).
int reservarCodigo(Tipo t, Database& db = Database::session());

// Writes a line of a new purchase (no stock moves until the purchase is confirmed).
// Returns the line's key. Throws SqlError.
int adicionarLinha(Tipo t, int idEntrada, int idItem, const Money& qtd, const Money& valor);
// Deletes a line of a new purchase. False when the line was gone already.
bool removerLinha(Tipo t, int codigo);
// Deletes the lines of a new purchase that was abandoned.
void descartar(Tipo t, int idEntrada);

struct Cabecalho {
    QDate data;
    Money frete;
    Money encargos;
    int nota = 0;
};

// A stored purchase's header; nullopt when there is none.
std::optional<Cabecalho> ler(Tipo t, int idEntrada);

// A new purchase, inside the payable's transaction: every line's quantity into stock (a
// product's on its default colour and fabric row, created when missing), the header under
// the reserved key linked to idPagar (a raw-material purchase also marks its payable's
// ID_ENTRADA_MATERIA) and the audit row with the total.
void gravarNova(Tipo t, int idEntrada, const Cabecalho& c, int idPagar, const Money& total, Database& db);

// An alteration confirmed, in one transaction: the lines removed are deleted and their
// quantity leaves stock, each with an audit row naming it; the lines added (codigo 0) are
// written and their quantity goes into stock (their codigo is not used); the header is updated; and the alteration's
// audit row (textoValor: what follows "de Valor R$ -> " in it). A line removed meanwhile by
// another workstation's alteration is skipped, so its stock moves once. A purchase deleted
// meanwhile is not altered: SqlError(ExcluidaEmOutraEstacao), nothing written.
void alterar(Tipo t, int idEntrada, const Cabecalho& c, const QList<Linha>& adicionadas, const QList<Linha>& removidas,
             const QString& textoValor);

// The audit text of a line removed from a stored purchase.
QString textoLinhaRemovida(Tipo t, int idEntrada, const Linha& l);

// The payable of a stored purchase, when it still exists and isn't deleted; else 0.
int pagarDaCompra(Tipo t, int idEntrada);
// A payable's value (PAGAR.VALOR); nullopt when it has none.
std::optional<Money> valorDoPagar(int idPagar);
// What the user is told when the purchase's payable no longer matches its total.
QString pagarNaoConfere(const Money& totalCompra, const Money& valorPagar);

// Soft delete with its audit row, in one transaction; false when it was deleted already.
bool excluir(Tipo t, int idEntrada);

// ---- lists
// Columns: ID_ENTRADA (the purchase's key), ID_PAGAR, DATA, FRETE, ENCARGOS, NOTA_FISCAL,
// NOME (the supplier). Purchases not deleted whose payable and supplier exist.
enum class Ordem { Data, Codigo, Alfabetica };
ListQuery lista(Tipo t, Ordem o = Ordem::Data);

enum class Filtro { Data, CodigoItem, Item, Quantidade, Valor };
// Purchases with a line whose item key, quantity or value equals the number typed, or whose
// item's description holds the text; by date. nullopt when a number was asked and the text
// isn't one.
std::optional<ListQuery> pesquisa(Tipo t, Filtro f, const QString& texto);
// Purchases of a day.
ListQuery pesquisaData(Tipo t, const QDate& dia);

} // namespace Compras
