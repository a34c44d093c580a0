#pragma once
// The fiscal coupon of a sale and the printer's daily routines.
//
// A coupon goes to the printer call by call: open, one call per item, the discount, the
// payment, the footer. The first call the printer refuses stops it: a coupon already open
// is cancelled on the printer, nothing is sold, SALDO is not touched and the caller is told
// which code stopped it. Only a coupon printed to its end is recorded (CUPOM_FISCAL) and
// takes its items off SALDO, in one transaction with its audit row.
//
// Cancelling the last coupon (on the printer, then here) puts the items of the coupon the
// printer cancelled back on SALDO and annuls its sale (ANULACAO), so its commission and
// royalty entries drop out.

#include "Estoque.h"
#include "ImpressoraFiscal.h"
#include "Money.h"
#include "Sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace CupomFiscal {

// Columns of the printer's fields.
inline constexpr int LarguraCodigo = 13;
inline constexpr int LarguraDescricao = 29;
inline constexpr int LarguraRodape = 48;

// One item as the coupon panel shows it and the printer receives it.
struct Item {
    QString tipo;          // "C" a set, "P" a product
    int chave = 0;
    QString descricao;
    QString referencia;
    int qtd = 0;
    Money valor;           // unit price
    QString aliquota;      // SIT_TRIBUT of the product or set (empty when it has none)
    int idCor = 0, idEstofado = 0;
    Money total() const { return valor.times(qint64(qtd)); }
    // The ESTOQUE row the item sells from.
    ItemEstoque estoque() const
    {
        return tipo == QLatin1String("C") ? ItemEstoque::conjunto(chave, idCor, idEstofado)
                                          : ItemEstoque::produto(chave, idCor, idEstofado);
    }
};

// The order's items, in the order they were entered.
QList<Item> itens(int idPedido, Database& db = Database::session());

// The kinds of payment of the coupon panel, in its order, and the short names the printer
// receives for them ("Dinheiro", "Visa", "Mastercard", "Hipercard", "Cheque").
const QStringList& formasPagamento();
const QStringList& nomesImpressora();

// percentual: total = subtotal × (1 − desconto ÷ 100); otherwise total = subtotal − desconto.
Money totalComDesconto(const Money& subtotal, const Money& desconto, bool percentual);

// The footer: "CPF/CNPJ: ", "CLIENTE: " and "END.: " lines for the boxes that aren't empty,
// an empty line and "Obrigado, Volte Sempre!", each padded to 48 columns (a longer line is
// neither padded nor cut).
QString rodape(const QString& cpfCnpj, const QString& nome, const QString& endereco);
// Whether the printer prints the text as it is: every character in its code page
// (Windows-1252); any other would come out as '?'.
bool imprimivel(const QString& texto);

struct Dados {
    int idPedido = 0;
    bool percentual = true;
    Money desconto;
    QString totalTexto;    // the total as shown ("225,00")
    Money total;
    int formaPagamento = 0; // index into formasPagamento()
    QString cpfCnpj, nome, endereco;
    // What completes the sale (its commission and royalty entries), recorded in the coupon's
    // own transaction so a sale is never left half done. Empty: nothing more.
    std::function<void()> concluirVenda;
};

// The order form hands the fiscal screen (created by name) what completes its sale; the
// function must outlive the screen's modal run. nullptr when nothing was handed.
void definirConclusaoVenda(QObject* tela, const std::function<void()>* concluir);
const std::function<void()>* conclusaoVenda(const QObject* tela);

struct Resultado {
    bool emitido = false;
    int codigo = 1;        // the code that stopped the coupon (1 when printed)
    QString funcao;        // the call that answered it
    int idCupom = 0;
};

// Prints the coupon and, when it was printed to its end, records it, lowers SALDO and
// completes the sale (Dados::concluirVenda) in one transaction.
// `mostrar` receives the code of each call (the screen shows its message).
Resultado emitir(ImpressoraFiscal& impressora, const Dados& d, const std::function<void(int)>& mostrar,
                 Database& db = Database::session());

enum class Cancelamento { Feito, SemCupom, Recusado };
struct ResultadoCancelamento {
    Cancelamento situacao = Cancelamento::Recusado;
    int codigo = 1;        // the printer's answer
    int idPedido = 0;      // the sale whose coupon was cancelled (Feito)
};
// Cancels the last coupon on the printer; when it agreed, the last coupon recorded (the one
// the printer cancelled, whichever workstation printed it) is marked cancelled, its items go
// back on SALDO, its sale is annulled, and the audit row is written, in one transaction.
// SemCupom: that coupon was cancelled already, or none was recorded; nothing changes.
ResultadoCancelamento cancelarUltimo(ImpressoraFiscal& impressora, Database& db = Database::session());

} // namespace CupomFiscal
