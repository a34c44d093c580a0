#pragma once
// The store-credit desk's papers: the collection letter ("Carta de Cobrança") and the account
// statement ("Extrato de Conta"), built as report content from the customer's instalments as
// the desk lists them, with the late interest owed today. The desk prints them
// (receivables/ui); the store logo is the caller's.

#include "Crediario.h"
#include "Report.h"

#include <QDateTime>

namespace Crediario {

// One instalment as the papers print it.
struct LinhaPapel {
    QString parcela;        // "2/10"
    QDate vencimento;
    Money valor;
    QDate pagamento;        // the request's date (empty: no request)
    QDate baixa;            // the settlement's date
    Money juros;            // late interest up to today (none once requested)
    Money total;            // valor + juros
    QString forma;          // the request's payment kind
    QString talao;          // the request's booklet number ("" without a request)
};
// The customer's instalments as the desk lists them with the filter, by due date.
QList<LinhaPapel> linhasPapel(const QString& idCliente, Filtro filtro, const Money& taxaMensal, const QDate& hoje,
                              Database& db = Database::session());

// What the papers print of the customer.
struct ClientePapel {
    QString codigo, nome, nomeFantasia, endereco, bairro, fone1, fone2, fax, cidade, estado, cep;
};
ClientePapel clientePapel(const QString& idCliente, Database& db = Database::session());

// The collection letter: the store's heading and address, the customer, one line per open
// instalment of `linhas` (settled ones are left out whatever the list shows), the totals of
// value, interest and value with interest, the message as typed and the signature line. On
// the parameters' page size (IMPRESSAOLARGURA x IMPRESSAOCOMPRIMENTO).
ReportContent cartaCobranca(const ClientePapel& c, const QList<LinhaPapel>& linhas, const QString& mensagem,
                            const QDateTime& agora);

enum class OpcaoExtrato { VencerEAtrasados, Vencer, Atrasados };
// The statement of the instalments of `linhas` the option keeps (due today or later; due
// before today), with the request columns: what is requested counts in "VALOR TOTAL R$", the
// rest in the remaining totals. The payment kind and the booklet come from the requested
// instalments listed. On an A4 page.
ReportContent extratoConta(const ClientePapel& c, const QList<LinhaPapel>& linhas, OpcaoExtrato opcao,
                           const QDateTime& agora, const QString& login);

// "DINHEIRO", "VISA", "MASTERCARD", "HIPERCARD", "CHEQUE" for the payment kinds; other texts
// in capitals as they are.
QString formaEmMaiusculas(const QString& forma);

} // namespace Crediario
