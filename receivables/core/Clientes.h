#pragma once
// Customers (CLIENTE): the register's rules. The key is the formatted CPF ("000.000.000-00")
// or CNPJ ("00.000.000/0000-00"); COD_CLIENTE is the four-digit running code; a customer is
// never removed, only marked deleted with a reason and made active again; the final consumer
// "000.000.000-00" is the system's own and is not altered or deleted here.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace Clientes {

inline const QString ConsumidorFinal = QStringLiteral("000.000.000-00");

// The columns the edit form writes on every save, in its order (TIPO_PESSOA … AVAL_END_TRABALHO).
const QStringList& colunasCadastro();

// One customer's values by column: texts as QString, dates as QDate (an invalid or null date
// is stored empty), money as Money. Columns outside colunasCadastro() are ignored.
using Dados = QHash<QString, QVariant>;

// The digits of a key ('.', '-' and '/' removed): the name of the customer's photo files.
QString digitos(const QString& chave);
// Eleven digits as "000.000.000-00", fourteen as "00.000.000/0000-00"; anything else as it is.
QString formatarChave(const QString& digitos);

// The code a new customer would take now: the greatest code plus one, four digits ("0001"
// on an empty register). Shown when the editor opens; incluir() takes the real one.
QString proximoCodigo(Database& db = Database::session());

// Whether any row (deleted ones included) has this key.
bool existe(const QString& chave, Database& db = Database::session());

// The whole row of a customer; empty when there is none.
Dados ler(const QString& chave, Database& db = Database::session());

// The key is already taken (by an active or a deleted customer).
class ChaveDuplicada : public std::runtime_error {
public:
    ChaveDuplicada() : std::runtime_error("duplicate customer key") {}
};
// No four-digit code is left.
class CodigosEsgotados : public std::runtime_error {
public:
    CodigosEsgotados() : std::runtime_error("customer codes exhausted") {}
};

// Inserts a new customer with its audit row in one transaction and gives the running code it
// took: the greatest code plus one at that moment (a code two workstations take at the same
// time goes to one of them; the other takes the next). Throws ChaveDuplicada, CodigosEsgotados
// or SqlError.
QString incluir(Dados d, Database& db = Database::session());

// Updates the customer known by chaveAntiga; when the key changed, every row that refers to
// the customer follows it (receivables, store-credit history, received cheques, collection
// contacts, pending items, recycle-bin marks and the guarantor of other customers), all in one
// transaction with the audit row. COD_CLIENTE and USUARIO keep their stored values.
// `lido` is the customer as the screen read it (ler): the save lands only on that record, as
// it was read; empty, only its key and that it is not deleted are asked.
// Throws ChaveDuplicada or SqlError; RegistroAusente (nothing written) when no customer has
// chaveAntiga any more (re-keyed at another workstation), or it was deleted or changed there,
// or its key was given to another customer.
void alterar(const QString& chaveAntiga, Dados d, const Dados& lido = {}, Database& db = Database::session());

// Soft delete with its reason, and recovery (the reason stays). Each writes its audit row;
// RegistroAusente (nothing written) when the customer is no longer there to delete or recover
// (re-keyed, or recovered already, at another workstation); a deletion of a customer deleted
// already throws RegistroJaExcluido.
void excluir(const QString& chave, const QString& nome, const QString& motivo, Database& db = Database::session());
void recuperar(const QString& chave, const QString& nome, Database& db = Database::session());

// How a customer is found and deleted, for the shared rule of the writes by key.
const Cadastro& cadastro();

// The payment state shown in the lists: "CANCELADO" for a deleted customer, else "SPC" for one
// listed with the credit bureau, else "Atraso" / "A Vencer" / "OK" by SITUACAO 'A' / 'V' / 'O'.
QString auxStatus(const QString& excluido, const QString& spc, const QString& situacao);

// A pick list's entries: key and name.
struct Escolha {
    QString chave;
    QString nome;
};
// Salesmen (employees with REPRESENTANTE 'S' not in the recycle bin), by name.
QList<Escolha> vendedores(Database& db = Database::session());
// Customers that can stand as guarantor, those not in the recycle bin: a SELECT of the key as
// CHAVE and the name as ORDEM, for a pick list read a page at a time.
QString avalistas();
// Every customer, deleted ones included, as the same kind of list: for screens that show a
// stored customer whatever became of it.
QString todosParaEscolha();

// ---- the browser's selections

enum class Categoria { Todos, Fisicas, Juridicas, EmDia, EmAtraso, SPC, Inativos, SPCPeriodo, Cobranca, Busca };

// The fields of the search, in the order of the search panel.
struct CampoBusca {
    QString titulo;
    QString coluna;
};
const QList<CampoBusca>& camposBusca();
inline constexpr int TamanhoBusca = 90;

struct Selecao {
    Categoria categoria = Categoria::Todos;
    QDate de, ate;          // SPCPeriodo: INCLUSAO_SPC from … to, inclusive
    QDate limite;           // Cobranca: instalments due on or before this date
    int campo = 1;          // Busca: index into camposBusca()
    QString texto;          // Busca: found anywhere in the field (upper case, at most TamanhoBusca)
};

// The customers of a selection (list columns plus EXCLUIDO, SPC, SITUACAO). "Todos" and the
// search come by name; the others in the database's order unless porNome.
ListQuery lista(const Selecao& s, bool porNome = false);
// The same, read at once.
Sql consultar(const Selecao& s, bool porNome = false, Database& db = Database::session());
// The start panel's counts (the first seven categories).
int contar(Categoria c, Database& db = Database::session());

// ---- reports

// The overdue store-credit debt of each customer who has any: instalments not settled, due
// before `hoje`, store credit and still counted, summed per key, plus the customer's debt
// balance (where the rolled-up ones went).
QHash<QString, Money> dividaAtrasada(const QDate& hoje, Database& db = Database::session());

} // namespace Clientes
