#pragma once
// Order items (PRODUTO_CONJUNTO_PEDIDO): the lines of a sales order, each one product or one
// set, with its quantity, unit value, colour and fabric colour. Order number 0 is never an
// order: it holds the production-cost editor's scratch lines.
//
// Item codes are typed and printed as "P" + product key and "C" + set key. A product deleted
// by the product list (EXCLUIDO = 'S') or sitting in the recycle bin, and a set in the recycle
// bin, can't be put on an order.
//
// Every function runs inside the caller's Transaction when one is open (the order form adds,
// colours and removes items as part of its own operations), otherwise in one of its own.
// Errors of the database throw SqlError; a refused item code throws ItemRecusado.
//
//   const LeituraCodigo l = ItensPedido::resolver(edtCodProd->text());
//   if (!l) { showMessage("Item Inexistente!"); return; }
//   const int item = ItensPedido::adicionar(pedido, l.item->codigo, qtd, preco);
//   ItensPedido::definirCor(item, idCor);          // std::nullopt: none chosen
//   ItensPedido::definirEstofado(item, idEstofado);
//   for (const ItemPedido& i : ItensPedido::listar(pedido)) total += i.total();

#include "Money.h"
#include "Sql.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

enum class TipoItem { Produto, Conjunto };

// "P12" or "C7". A key of 0 means no item (rows whose parents are both empty or 0).
struct CodigoItem {
    TipoItem tipo = TipoItem::Produto;
    int chave = 0;

    bool valido() const { return chave > 0; }
    QChar letra() const { return tipo == TipoItem::Conjunto ? u'C' : u'P'; }
    QString texto() const { return QString(letra()) + QString::number(chave); }
    // The column of PRODUTO_CONJUNTO_PEDIDO (and CALCULO_CUSTO, ESTOQUE …) that holds the key.
    QString coluna() const
    {
        return tipo == TipoItem::Conjunto ? QStringLiteral("ID_CONJUNTO") : QStringLiteral("ID_PRODUTO");
    }
    bool operator==(const CodigoItem&) const = default;

    static CodigoItem produto(int chave) { return {TipoItem::Produto, chave}; }
    static CodigoItem conjunto(int chave) { return {TipoItem::Conjunto, chave}; }
};

// A live product or set of the catalogue, as the item lookups show it.
struct ItemCatalogo {
    CodigoItem codigo;
    QString descricao;
    QString referencia;
    Money valorVenda;      // "Venda 1"
    Money valorVarejo;     // "Venda 2"
    int unidadesCaixa = 0; // 0 for a set
    int carrego = 0;       // stock figure of the product and set lists
};

enum class RecusaCodigo {
    Nenhuma,
    TextoInvalido, // not "P" or "C" followed by a key
    Inexistente,   // no product or set has that key
    Excluido,      // deleted (EXCLUIDO = 'S' or in the recycle bin)
};

struct LeituraCodigo {
    std::optional<ItemCatalogo> item;
    RecusaCodigo recusa = RecusaCodigo::Nenhuma;
    explicit operator bool() const { return item.has_value(); }
};

class ItemRecusado : public std::runtime_error {
public:
    explicit ItemRecusado(RecusaCodigo motivo)
        : std::runtime_error("item recusado")
        , m_motivo(motivo)
    {
    }
    RecusaCodigo motivo() const { return m_motivo; }

private:
    RecusaCodigo m_motivo;
};

// One row of PRODUTO_CONJUNTO_PEDIDO with what the item lists show of it.
struct ItemPedido {
    int codGeral = 0;               // COD_GERAL_P_C_P
    int idPedido = 0;
    CodigoItem codigo;              // a set when ID_CONJUNTO is filled, else a product
    int qtd = 0;
    std::optional<Money> valor;     // unit value (the cost editor's lines have none)
    std::optional<int> idCor;       // nullopt: none chosen (NULL or 0)
    std::optional<int> idEstofado;  // nullopt: none chosen (NULL or 0)

    QString descricao;              // of the set or product
    QString referencia;
    QString siglaCor;               // COR.SIGLA of the colour, empty without one
    QString siglaEstofado;          // ESTOFADO.SIGLA of the fabric colour
    int unidadesCaixa = 0;          // the product's pieces per box; 0 for a set

    // QTD × VALOR.
    Money total() const { return valor ? valor->times(qint64(qtd)) : Money(); }
    // Boxes and loose pieces of box mode; both 0 without units per box.
    int caixas() const { return unidadesCaixa > 0 ? qtd / unidadesCaixa : 0; }
    int pecas() const { return unidadesCaixa > 0 ? qtd % unidadesCaixa : 0; }
};

namespace ItensPedido {

// The order number that holds the production-cost editor's scratch lines.
inline constexpr int PedidoRascunho = 0;

// "P" or "C" followed by a positive key (digits only, at most nine): the code, nothing
// looked up. Anything else, lower-case letters and blanks included, gives std::nullopt.
std::optional<CodigoItem> lerCodigo(const QString& texto);

// The live product or set with that code; std::nullopt when no such record exists or it
// was deleted.
std::optional<ItemCatalogo> buscar(const CodigoItem& codigo);

// Reads a code and looks it up, telling why it was refused.
LeituraCodigo resolver(const QString& texto);

// The "R" + reference code: the one product whose REFERENCIA is `referencia`, or failing
// that the one set; std::nullopt when neither table has exactly one.
std::optional<CodigoItem> porReferencia(const QString& referencia);

// The live products or sets by description, for the item lookups. Columns:
// ID, DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, UNIDADES_CAIXA (0 for sets).
Sql catalogo(TipoItem tipo);
// The same items read straight into their records (the order form's description box).
QList<ItemCatalogo> descricoes(TipoItem tipo);
// The same as a list that streams (RowModel::abrir), in the same order.
ListQuery listaCatalogo(TipoItem tipo);

// Writes one item under the order and returns its COD_GERAL_P_C_P. The code must name a
// live product or set (ItemRecusado otherwise). `valor` empty writes no unit value; colour
// and fabric colour empty leave the columns NULL, as does the parent the line doesn't use.
int adicionar(int idPedido, const CodigoItem& codigo, int qtd, std::optional<Money> valor,
              std::optional<int> idCor = std::nullopt, std::optional<int> idEstofado = std::nullopt);

// The colour or fabric colour of one item (std::nullopt writes NULL).
void definirCor(int codGeral, std::optional<int> idCor);
void definirEstofado(int codGeral, std::optional<int> idEstofado);

// Deletes one item; false when it wasn't there.
bool remover(int codGeral);
// Deletes every item of an order (a sale abandoned before it was completed); the count.
int removerDoPedido(int idPedido);

// The items of an order in the order they were written (the last is the newest).
// Columns: COD_GERAL_P_C_P, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, VALOR, ID_COR,
// ID_ESTOFADO, TIPO ('C', 'P' or empty), CODIGO, DESCRICAO, REFERENCIA, UNIDADES_CAIXA,
// SIGLA_COR, SIGLA_ESTOFADO, TOTAL (QTD × VALOR).
Sql consultar(int idPedido);
// The same, only the items of `chaves` (no rows when it is empty).
Sql consultar(int idPedido, const QList<int>& chaves);
QList<ItemPedido> listar(int idPedido);
// The items of a statement consultar() returned, from its current row on.
QList<ItemPedido> listar(Sql& itens);
// Turns the current row of consultar() into an item.
ItemPedido lerLinha(const Sql& q);
std::optional<ItemPedido> item(int codGeral);

// Copies every item of one order into another (product or set, quantity, unit value,
// colour, fabric colour, as they are); rows naming neither a product nor a set are
// skipped. Returns the new items' keys in order.
QList<int> copiar(int origem, int destino);
// Moves every item of an order to another (a pre-sale picked up into a new order).
int transferir(int origem, int destino);

// The colours and fabric colours in which the item is made (COR_PRODUTO / COR_ESTOFADO),
// by key. Columns: ID_COR, COR, SIGLA / ID_ESTOFADO, COR, SIGLA.
Sql cores(const CodigoItem& codigo);
Sql estofados(const CodigoItem& codigo);
// The 'XXXXX' rows that stand for no colour and no fabric colour.
std::optional<int> semCor();
std::optional<int> semEstofado();

} // namespace ItensPedido
