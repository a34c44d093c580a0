#pragma once
// Suppliers (FORNECEDOR), who are also the royalty holders: the register's rules. The key is
// the document number with its punctuation, a CPF "000.000.000-00" or a CNPJ
// "00.000.000/0000-00". A supplier is deleted by a mark in ANULACAO.ID_FORNECEDOR; the key
// stays taken. "000.000.000-00" is the system's own default supplier.
//
// Other screens reach the register through the screens registered by name:
//   "TFrmFornecedores"    the supplier list (a chooser's "Fornecedores" button opens it, then
//                         reloads its own chooser from escolhas()).

#include "Sql.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace Fornecedores {

inline const QString Padrao = QStringLiteral("000.000.000-00");

// The columns the editor writes, in its order (TIPO_PESSOA … CONTA); ID_FORNECEDOR among them.
const QStringList& colunasCadastro();
// Width of each of those text columns.
int tamanho(const QString& coluna);

// One supplier's values by column (texts).
using Dados = QHash<QString, QString>;

// Whether any row, deleted ones included, has this key.
bool existe(const QString& chave, Database& db = Database::session());
// The whole row; empty when there is none.
Dados ler(const QString& chave, Database& db = Database::session());
// The name of a supplier (deleted ones too); empty when there is none.
QString nome(const QString& chave, Database& db = Database::session());

class ChaveDuplicada : public std::runtime_error {
public:
    ChaveDuplicada() : std::runtime_error("duplicate supplier key") {}
};

// Inserts a supplier with its audit row in one transaction. Throws ChaveDuplicada, SqlError.
void incluir(const Dados& d, Database& db = Database::session());
// Updates the supplier known by chaveAntiga. When the key changes, every row that names the
// supplier follows it in the same transaction: payables, royalty entries, purchase requests,
// orders, the cheques issued to it and the parameters' default royalty holder.
// `lido` is the supplier as the screen read it (ler): the save lands only on that record, as
// it was read; empty, only its key and that it is not deleted are asked.
// Throws ChaveDuplicada, SqlError; RegistroAusente (nothing written) when the supplier was
// re-keyed, deleted or changed at another workstation, or its key given to another one.
void alterar(const QString& chaveAntiga, const Dados& d, const Dados& lido = {}, Database& db = Database::session());
// Marks the supplier deleted with its audit row; false (nothing written) for the default
// supplier. Throws SqlError; RegistroAusente (nothing written) when no supplier has the key
// any more, RegistroJaExcluido when it is deleted already.
bool excluir(const QString& chave, const QString& nome, Database& db = Database::session());

// How a supplier is found and deleted, for the shared rule of the writes by key.
const Cadastro& cadastro();

// ---- choosers of other screens
struct Escolha {
    QString chave;
    QString nome;
    QString fantasia;
};
// Suppliers not deleted, by name (or by trade name when porFantasia).
QList<Escolha> escolhas(bool porFantasia = false, Database& db = Database::session());
// Every supplier, deleted ones included, by name (the supplier report's chooser).
QList<Escolha> todos(Database& db = Database::session());

// ---- the list
enum class Mostrar { PorNome, PorCodigo, Fisicas, Juridicas };
ListQuery lista(Mostrar m = Mostrar::PorNome);

struct CampoBusca {
    QString radio;   // objectName of its radio button
    QString titulo;  // its caption
    QString coluna;
};
// The search panel's fields, in its order.
const QList<CampoBusca>& camposBusca();
// Suppliers not deleted whose field contains the text (bound, matched literally), by name.
ListQuery pesquisa(int campo, const QString& texto);

// ---- the report: every supplier (deleted ones included), or the one asked, by name.
Sql relatorio(const QString& chave, Database& db = Database::session());

} // namespace Fornecedores
