#pragma once
// Brings a database made by an earlier version of the schema up to this program's: run at
// every start, right after the connection opens.
//
// Indexes: schema/850_indexes.sql is built into the program, and every index it declares
// that the database lacks is created (each in its own transaction; one that another
// workstation created meanwhile counts as done). New databases get the same script from
// schema/. To add an index, add its CREATE INDEX line to that script — nothing else.
//
// Script level (PARAMETROS.SCRIPT): raised to NivelScript once every index is there. A
// database below the lowest level this program accepts (Sessao::VersaoBDEXE) is not ours to
// change and is left alone; the login tells the user. A step that is not an index (a new
// table or column) raises NivelScript here and in schema/900_rows_shell.sql, and runs in
// atualizar() only for databases below its level.

#include "Sql.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace AtualizacaoBanco {

// The level that new databases are made with and that a start brings older ones to.
// 233: the indexes. 234: the lock rows' table TRAVA (schema/015_locks.sql). 235: the table of
// store-credit payment requests SOLICITACAO_BAIXA (schema/036_solicitacoes.sql). 236-250:
// reserved for the steps of the subsystems still being built;
// a level without a step of its own only marks the database as seen by this program.
// 252: every receivable's status letter checked once against its open lines.
// 253: RET_CAIXA.ORIGEM and ADIC_CAIXA.ORIGEM, the operation that wrote a register movement;
// the table VENDA_EM_PAGAMENTO of sales between confirmation and payment.
// 254: RECEBER.FORA_DO_EXTRATO, set once on the receivables of sales an older program deleted
// while keeping their settled lines (their registers closed without them).
// 255: RECEBER.ID_PEDIDO_ORIGEM and HISTORICO_CREDIARIO.ID_PEDIDO_ORIGEM, the sale behind what
// the store-credit desk writes beside an instalment; older rows tied to it where certain.
// 256: the table PARCELA_ABERTA (schema/038_parcelas_abertas.sql), each open receivable line's
// customer and due date kept by triggers, filled once from the lines already there.
// 257: the table RECEBER_EM_LANCAMENTO (schema/039_receber_em_lancamento.sql), the receivables
// being entered on their own and the attachment filling each.
// 258: the marks of 254 taken back from sales this program deleted on a later day after their
// card payment had been withdrawn automatically.
// 259: FUNCIONARIO_PAGAMENTO.NOME_FUNCIONARIO (schema/075_pagamentos_nome.sql), each payment
// line's employee name kept by triggers, filled once on the lines already there.
// 260: RECEBER_DETALHE.SALDO_DEVEDOR, the mark of an instalment the customer's debt balance
// holds; set once on the rolled lines already there that the balance still holds.
// 261: ID_CAIXA on RECEBER_DETALHE, ADIC_CAIXA, RET_CAIXA and PAGAR_DETALHE, the register each
// movement of money was written into; the rows already there assigned once by the registers'
// opening and closing instants.
// 262: the phone columns widened to VARCHAR(14), a mobile's eleven digits "(31)99999-8888".
// 263: PAGAR_DETALHE.FORA_DA_CONTA, the paid instalments taken out of their payable in a later
// register (kept as their register's exits); set once on those of payables deleted so before.
constexpr int NivelScript = 263;

struct Indice {
    QString nome;      // as the database stores it (upper case)
    QString comando;   // its CREATE INDEX statement
};

// The indexes of the built-in index script, in its order.
const QList<Indice>& indicesDoEsquema();

// Those of them the database lacks.
QStringList indicesFaltando(Database& db);

struct Resultado {
    bool ok = false;
    int nivelAntes = 0;
    int nivelDepois = 0;
    QStringList criados;  // indexes created by this run
    QString erro;         // why it stopped (ok false)
};

// Creates the missing indexes and raises the level. Never throws; on a failure the level
// stays where it was and the next start tries again.
Resultado atualizar(Database& db = Database::session());

} // namespace AtualizacaoBanco
