#pragma once
// The recycle bin: the deleted records of one kind at a time, and their restore.
//
// Most records are deleted by a row in ANULACAO holding the record's key in the column of its
// kind; every list shows those marked records, and a restore deletes one mark.
// Customers, products and employees are deleted (or dismissed) by a flag column of their own
// (EXCLUIDO / DEMITIDO) instead: a record with its flag set is not listed and cannot be restored
// here, even when it also carries an old mark (removing the mark would not bring it back).
// Receivables, payables and cheques also carry an EXCLUIDO flag, but their deletion moved money
// and removed lines; their lists show only the ANULACAO marks.

#include "Sql.h"

#include <QList>
#include <QString>

#include <functional>

namespace Anulacoes {

enum class Lista {
    Clientes,
    Usuarios,
    Materias,
    Funcionarios,
    Compras,
    Cores,
    PagamentoFuncionarios,
    Fornecedores,
    Caixa,
    Cheques,
    Pagar,
    Receber,
    Pedidos,
    Conjuntos,
    Repasse,
    Produtos,
};

struct Definicao {
    Lista lista;
    QString titulo;          // caption of its radio button
    QString nome;            // objectName of its radio button
    QString tabela;
    QString colunaChave;     // first column of the list
    QString colunaDescricao; // second column
    QString colunaAnulacao;  // column of ANULACAO that marks this kind
    bool chaveTexto = false; // a text key (CPF / CNPJ), else an integer
    QString colunaFlag;      // flag column that deletes this kind by itself ('S'), or empty
    QString colunaTipo;      // third column telling two kinds of one list apart, or empty
};

// Purchases: raw-material and product purchases share ANULACAO.ID_ENTRADA and are told apart
// by ANULACAO.TIPO_ENTRADA ('M' / 'P'). The "Compras" list holds both, its third column TIPO
// naming the kind as below; a restore names the kind with the key.
inline const QString CompraMateria = QStringLiteral("Matéria-Prima");
inline const QString CompraProduto = QStringLiteral("Produto");

// The condition that leaves out the records marked in ANULACAO, for a list's WHERE (or a
// join's ON): NOT EXISTS over the bin's column, which the database answers from that column's
// index with one probe per listed row. `chave` is the record's key as the statement names it,
// qualified by its alias or table ("P.ID_PRODUTO", "COR.ID_COR": a bare name would be read
// as the bin's own column); `coluna` is the bin's column, by default the key's own name.
// Both are names from the code, never typed text, and must be plain names (anything else
// stops the program). For raw materials listed as M, the condition of naoAnulado("M.ID_MATERIA")
// goes in the statement's WHERE.
QString naoAnulado(const QString& chave, const QString& coluna = {});
inline QString naoAnulado(const char* chave, const char* coluna = nullptr)
{
    return naoAnulado(QString::fromLatin1(chave), coluna ? QString::fromLatin1(coluna) : QString());
}

// The same for a column that links to a record and holds 0 (or NULL) for "none": a row
// without a link is never left out, whatever the bin holds.
QString vinculoNaoAnulado(const QString& chave, const QString& coluna = {});
inline QString vinculoNaoAnulado(const char* chave, const char* coluna = nullptr)
{
    return vinculoNaoAnulado(QString::fromLatin1(chave), coluna ? QString::fromLatin1(coluna) : QString());
}

// The sixteen lists, in the order of the screen's radio buttons.
const QList<Definicao>& definicoes();
const Definicao& definicao(Lista lista);

// The deleted rows of a kind: key column first, then its description column, by key.
Sql listar(Lista lista);

// The audit text of a restore: "Restaurou Informação -> (<key column>-<key>)"; a purchase
// names its own kind's key column (ID_ENTRADA_MATERIA / ID_ENTRADA_PRODUTO).
QString textoRestauracao(Lista lista, const QString& chave, const QString& tipo = {});

// A record the bin keeps for good: an employee payment line that was paid (its deletion gave
// the register its money back; bringing it back paid would leave the register wrong).
bool restauracaoBloqueada(Lista lista, const QString& chave);
inline const QString TextoRestauracaoBloqueada =
    QStringLiteral("Pagamento Já Efetuado! Apenas Pagamentos em Aberto Podem Ser Restaurados.");

// A subsystem's own reason to keep a deleted record of a list in the bin (its deletion undid
// what a restore can't bring back): the message to show, or empty when it may come back. The
// subsystem that deletes the records registers it once, when its screens are registered.
using RegraRestauracao = std::function<QString(const QString& chave)>;
void registrarRegraRestauracao(Lista lista, RegraRestauracao regra);

// Why the record can't be restored (the paid employee payment line above, or the rule its
// subsystem registered), or empty when it can.
QString recusaRestauracao(Lista lista, const QString& chave);

// Restores one deletion of the record: deletes its first ANULACAO mark (the lowest
// ID_ANULACAO) and writes the audit row, in one transaction. A record marked twice stays
// deleted until its second restore. Returns false, writing nothing, when the record has no
// mark (restored meanwhile elsewhere), is deleted by its own flag or is kept for good
// (restauracaoBloqueada, recusaRestauracao).
// Throws SqlError.
// A purchase is restored by its key and its kind (CompraMateria / CompraProduto): the other
// kind's purchase of the same key stays deleted.
bool restaurar(Lista lista, const QString& chave, const QString& tipo = {});

} // namespace Anulacoes
