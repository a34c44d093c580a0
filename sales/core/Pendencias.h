#pragma once
// Customer pendencies (PENDENCIA): what the store still owes a customer after a sale, with its
// date, ticked off once done. Deleted pendencies go to the recycle bin (ANULACAO.ID_PENDENCIA).
// Each write and its audit row go together in one transaction.

#include "Sql.h"

#include <QDate>
#include <QString>

namespace Pendencias {

struct Dados {
    QString idCliente;
    QString descricao;
    QDate data;
};

// The list: every pendency not in the recycle bin, by key, with the customer's name (empty
// when the customer is gone). Columns ID_PENDENCIA, CLIENTE, DESCRICAO, DATA, CONCLUIDO, ID_CLIENTE.
Sql lista(Database& db = Database::session());

// The customers a pendency may name, every one: a SELECT of the key as CHAVE and the name as
// ORDEM, for a pick list read a page at a time.
QString clientes();

// `nomeCliente` is the name the screen shows, for the audit row. Returns the new key.
int incluir(const Dados& d, const QString& nomeCliente, Database& db = Database::session());
void alterar(int id, const Dados& d, const QString& nomeCliente, Database& db = Database::session());
void excluir(int id, Database& db = Database::session());
// Marks the pendency done; false when it already was (or is gone).
bool concluir(int id, const QString& idCliente, Database& db = Database::session());

} // namespace Pendencias
