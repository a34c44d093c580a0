#pragma once
// Sales orders (PEDIDO) on their road: the number reserved when a sale starts, the totals
// with the seller's commission and the royalty, the confirmation that completes the row,
// the commission and royalty entries and the stock a paid sale takes, the change of a sale,
// its delivery and its deletion with the money and stock it moved.
//
// Every operation of several writes runs in one transaction (inside the caller's when one
// is open); a statement the database refuses throws SqlError and leaves nothing written.
//
//   const int n = Pedidos::reservarNumero();             // placeholder row, number taken atomically
//   ItensPedido::adicionar(n, codigo, qtd, preco);       // items go in as they are entered
//   const Pedidos::Totais t = Pedidos::calcular(ItensPedido::listar(n), perc, percRoy);
//   if (Pedidos::confirmar(n, dados, checarTalao) == Pedidos::Confirmacao::Feita) { ... payment ... }
//   Pedidos::concluirVendaPaga(n, dados, t, gerencial);  // entries and stock, once paid

#include "Estoque.h"
#include "ItensPedido.h"
#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Pedidos {

// The seller key that stands for "no seller" (the system's default employee).
inline const QString SemVendedor = QStringLiteral("000.000.000-00");
// The order key of a seller combo's choice: empty and SemVendedor are both "none".
bool temVendedor(const QString& idFuncionario);

// ---- numbers
// A new order's number, taken atomically (two workstations never get the same one) and
// written at once as a row holding only the key. Placeholders of abandoned sales stay, so
// the number is always above every order in the table. Commits by itself unless a
// transaction is open.
int reservarNumero(Database& db = Database::session());
// The highest order number (0 for an empty table).
int maiorNumero(Database& db = Database::session());

// ---- totals
struct Totais {
    Money total;      // Σ QTD × VALOR
    Money comissao;   // total − real (zero without a seller)
    Money royalty;    // PERC_ROY / 100 × total (zero without a holder)
    Money real;       // Σ (QTD × VALOR − QTD × VALOR × p / 100)
    Money valorReal() const { return real - royalty; }
};
// percComissao: the seller's percentage, nullopt without a seller; percRoyalty: PERC_ROY,
// nullopt without a royalty holder. Four decimals, each item's share added in turn.
Totais calcular(const QList<ItemPedido>& itens, std::optional<Money> percComissao, std::optional<Money> percRoyalty);

// ---- the order row
struct DadosPedido {
    int talao = 0;
    QDate data;
    QDate entrega;
    QChar formaPag = u'A';     // 'A' "Venda 1", 'V' "Venda 2"
    QString idFuncionario;     // empty or SemVendedor: no seller
    QString idFornecedor;      // empty: no royalty holder
    QString obs;
    Money comissao;            // the seller's percentage used
    bool crediario = false;
    QString codCliente;        // the customer's running code (pre-sale), empty for none
    bool entregue = false;     // ENTREGA_AUTO
    // The sale's record is its fiscal coupon ("Gerencial"): its "Realizou Venda" audit row is
    // written with the coupon once it was printed (concluirVendaPaga), not at confirmation,
    // so a coupon that failed leaves none.
    bool cupomFiscal = false;
};

// Whether another order of that date already uses the booklet number (0 is never counted;
// the order itself is left out, so a sale confirmed again after its payment was abandoned
// isn't refused by its own number).
bool talaoUsado(int talao, const QDate& data, int excetoPedido, Database& db = Database::session());

enum class Confirmacao { Feita, TalaoUsado };

// Completes a new sale's row and writes the audit row "Realizou Venda de Código -> n" (for a
// fiscal-coupon sale the coupon writes it).
// checarTalao: the booklet numbers are in use (USAR_TALAO 'S'); the check and the write are
// serialised, so two workstations can't both take one number on one day.
Confirmacao confirmar(int idPedido, const DadosPedido& d, bool checarTalao, Database& db = Database::session());

// The change of an existing sale: the row's booklet, dates, price table, seller, royalty
// holder, remarks and percentage, and the sale's open commission entries: they go to the
// new seller with the new description and value (a paid entry is left as it was; with no
// seller left the open entries are annulled). No entry is created for a sale without one.
Confirmacao alterar(int idPedido, const DadosPedido& d, const Money& valorComissao, bool checarTalao,
                    Database& db = Database::session());

// "COMISSÃO DE VENDA (5,00 %)".
QString descricaoComissao(const Money& percentual);
inline const QString DescricaoDireitos = QStringLiteral("PAGAMENTO DE DIREITOS");

// The commission and royalty entries of a paid sale (each only when its amount isn't
// zero), due on the sale's date; then, for a counter sale (gerencial false), each item's
// quantity off the ESTOQUE counter of its own colour and fabric row. One transaction.
void concluirVendaPaga(int idPedido, const DadosPedido& d, const Totais& t, bool gerencial,
                       Database& db = Database::session());

// ---- stock of an item
// The ESTOQUE row an order item sells from: its own colour and fabric colour, or the
// defaults when none was chosen.
ItemEstoque estoqueDoItem(const ItemPedido& i);
// The counter a sale from this order lowers for the item's own colour and fabric row
// (SALDO when gerencial, else ESTOQUE), less what the order's other items on that row take.
// nullopt: the item doesn't exist.
std::optional<int> estoqueLivre(int codGeral, bool gerencial, Database& db = Database::session());
// The item's summed counters over every colour and fabric row (the stock shown while a
// line is typed); nullopt when the item has no stock row.
struct EstoqueItem {
    int estoque = 0;
    int saldo = 0;
};
std::optional<EstoqueItem> estoqueTotal(const CodigoItem& item, Database& db = Database::session());
// The summed counter of one colour (and fabric, when given) of an item.
int estoqueCor(const CodigoItem& item, int idCor, std::optional<int> idEstofado, bool gerencial,
               Database& db = Database::session());

// ---- the sales list
struct FiltroLista {
    enum Campo { Todos, Codigo, DataVenda, DataEntrega, Valor, Representante } campo = Todos;
    int codigo = 0;
    QDate data;
    Money valor;
    QString idFuncionario;
};
// The completed sales (those with a receivable), not deleted, by date and number. Columns:
// ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, ID_FORNECEDOR, OBS,
// ENTREGUE, VALOR_TOTAL, COMISSAO, TALAO, REPRESENTANTE (the seller's name).
ListQuery lista(const FiltroLista& f = {});
// One row of that list (nullopt when the sale isn't listed).
struct LinhaVenda {
    int idPedido = 0;
    QDate data, entrega;
    QChar formaPag = u'A';
    QString idFuncionario, idFornecedor, obs, entregue;
    Money valorTotal, comissao;
    int talao = 0;
};
std::optional<LinhaVenda> linha(int idPedido, Database& db = Database::session());

// Whether the sale may be deleted: none of its lines was settled on another day than hoje,
// unless the open register received it (a register kept open past midnight keeps its sales).
bool podeExcluir(int idPedido, const QDate& hoje, Database& db = Database::session());

// Delivery: DATA_ENTREGA and ENTREGUE 'S', with the audit row
// "Registrou Entrega de Venda de Código -> n(dd/mm/yyyy)".
void registrarEntrega(int idPedido, const QDate& data, Database& db = Database::session());

enum class Exclusao { Feita, Recusada, JaExcluida };
// Deletes a sale in one transaction: its store-credit history rows with what the credit desk
// wrote beside its instalments (Crediario::desfazerDaVenda), each payment line with
// the money it moved (cash back out through ControleCaixa, a card's balance or its own
// automatic withdrawal, a cheque and the cheque balance), the receivable marked deleted,
// the items back on ESTOQUE, the order marked in ANULACAO and the audit row "Excluiu Venda
// de Código -> n". A line settled on an earlier day stays as that day's entry and its money
// leaves today's register with a withdrawal row (CadReceber::estornarPagamento). When the
// register refuses to give the cash back, or a cheque of the sale was already cleared, passed
// on, returned or deleted in the cheque register (the user is told which, by its number), or
// the desk's writings can't be taken back (the user is told why), nothing at all is changed:
// Recusada. The customer's status is recomputed. A sale already deleted (by another workstation, or
// reversed at the register) is left as it is: JaExcluida.
Exclusao excluir(int idPedido, Database& db = Database::session());

// Why a deleted sale can't come back from the recycle bin, or empty when it can. Deleting or
// reversing a sale put its items back in stock and undid its payments; bringing the order
// back would show a sale whose goods and money are not there. A sale with neither items nor
// a receivable (a number reserved and given up) may come back.
QString recusaRestauracao(const QString& chave, Database& db = Database::session());
inline const QString TextoVendaDesfeita =
    QStringLiteral("Venda Excluída com seu Estoque e seus Pagamentos Desfeitos! Para Refazê-la, Lance uma Nova Venda.");
// Gives the recycle bin the rule above.
void registrarNaLixeira();

} // namespace Pedidos

namespace PreVendas {

// A pre-sale row for the order; its number is the one its own insert got.
int registrar(int idPedido, QChar tipo, const Money& desconto, const Money& valor, const QString& obs,
              Database& db = Database::session());
// The customer has an instalment that counts, due before hoje and not settled.
bool clienteEmAtraso(const QString& idCliente, const QDate& hoje, Database& db = Database::session());

struct Ultima {
    int idPrevenda = 0;
    int idVenda = 0;
    Money valor, desconto;
    QChar tipo;
    QString vendedor;
};
// The last pre-sale (highest number); nullopt when there is none.
std::optional<Ultima> ultima(Database& db = Database::session());
// "Última Pré-Venda Realizada\r\rCódigo: …" as F8 shows it.
QString textoUltima(const Ultima& u);

} // namespace PreVendas

class QObject;

// What the order form hands to the pre-sale dialog ("TFrmPreVenda", created by name), and
// what it gets back.
struct DadosPreVenda {
    int idPedido = 0;
    Money total;
    QString obs;
    QString idCliente;   // the customer chosen on the order form
    // ---- out
    int idPrevenda = 0;  // the pre-sale recorded (0: none)
    QChar tipo;          // 'A' or 'C'
};
void definirPreVenda(QObject* dialogo, DadosPreVenda* dados);
DadosPreVenda* preVenda(const QObject* dialogo);
