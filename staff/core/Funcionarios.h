#pragma once
// Employees (FUNCIONARIO): the register's rules, shared by the staff screens and by whoever
// reads the employee register (sales, production cells, the time clock).
//
// The key is the CPF as typed ("000.000.000-00"); the editor may change it, and then every
// row that names the employee follows it in the same transaction. COD_FUNCIONARIO is the
// four-digit running code, taken when the row is written. Employees are never removed:
// dismissal sets DEMITIDO 'S'. "000.000.000-00" is the system's default employee and is
// neither altered nor dismissed.

#include "Money.h"
#include "PesquisaTexto.h"
#include "Sql.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace Funcionarios {

inline const QString Padrao = QStringLiteral("000.000.000-00");

// The columns the editor writes, in its order. SENHA_PONTO holds the password as typed
// (it is stored hashed); COD_FUNCIONARIO and DEMITIDO are the register's own.
const QStringList& colunasCadastro();

// One employee's values by column: texts as QString, dates as QDate (invalid: NULL), times
// as QTime, money and percentages as Money.
using Dados = QHash<QString, QVariant>;

// The eleven digits of a CPF key (dots and dash removed): the name of the photo file.
QString digitos(const QString& chave);

// The code a new employee would take now ("0001" on an empty register); shown by the editor,
// incluir() takes the real one.
QString proximoCodigo(Database& db = Database::session());

bool existe(const QString& chave, Database& db = Database::session());
// The whole row (SENHA_PONTO left out); empty when there is none.
Dados ler(const QString& chave, Database& db = Database::session());

class ChaveDuplicada : public std::runtime_error {
public:
    ChaveDuplicada() : std::runtime_error("duplicate employee key") {}
};
class CodigosEsgotados : public std::runtime_error {
public:
    CodigosEsgotados() : std::runtime_error("employee codes exhausted") {}
};

// Inserts a new employee (active) with its audit row, in one transaction; returns the code
// taken: the greatest plus one, under a lock so two workstations never take the same one.
// Throws ChaveDuplicada, CodigosEsgotados (past "9999") or SqlError.
QString incluir(Dados d, Database& db = Database::session());

// Rewrites the employee known by chaveAntiga. An empty SENHA_PONTO keeps the stored one.
// When the key changed, every row naming the employee (payment lines, punches, orders, the
// alternative orders, customers' salesman, production cells, recycle-bin marks) follows it.
// One transaction with the audit row. `lido` is the employee as the screen read it (ler): the
// save lands only on that record, as it was read; empty, only its key and that it is not
// dismissed are asked. Throws ChaveDuplicada or SqlError; RegistroAusente (nothing written)
// when the employee was re-keyed, dismissed or changed at another workstation, or its key
// given to another one.
void alterar(const QString& chaveAntiga, Dados d, const Dados& lido = {}, Database& db = Database::session());

// Dismissal: DEMITIDO 'S' and the audit row; false for the default employee. Throws
// RegistroAusente when no employee has the key any more, RegistroJaExcluido when the employee
// is dismissed already (nothing written).
bool demitir(const QString& chave, const QString& nome, Database& db = Database::session());

// How an employee is found and dismissed, for the shared rule of the writes by key.
const Cadastro& cadastro();

// Whether the typed time-clock password is the employee's (compared upper-cased).
bool senhaConfere(const QString& chave, const QString& senha, Database& db = Database::session());

// ---- the list

// The searches of the list, in the order of its filter panel.
struct CampoBusca {
    QString titulo;
    QString radio;
    QString coluna;
    bool dinheiro = false;   // an amount: equal to the typed value, read as '1.234,56'
};
const QList<CampoBusca>& camposBusca();
inline constexpr int TamanhoBusca = 90;

// The active (demitidos false) or dismissed employees, by name; a search narrows them.
// A money search whose text is not an amount throws std::invalid_argument.
ListQuery lista(bool demitidos, int campo = -1, const QString& texto = {});

// ---- pick lists

struct Escolha {
    QString chave;
    QString nome;
};
// Active employees by name (the default one included only when asked).
QList<Escolha> ativos(bool comPadrao = false, Database& db = Database::session());
// Active salesmen by name.
QList<Escolha> vendedoresAtivos(Database& db = Database::session());

// ---- the editor's financial history

// The employee's payment lines not annulled, by due date then payment date.
Sql historico(const QString& chave, Database& db = Database::session());

struct Totais {
    Money aPagar;   // unpaid credits less unpaid discounts
    Money pago;     // the same over the paid lines
};
Totais totaisHistorico(const QString& chave, Database& db = Database::session());

} // namespace Funcionarios
