#pragma once
// The parameters editor's data: the single PARAMETROS row read column by column, the
// company CNPJ check, the passwords, and the save (one UPDATE of every edited column with
// its audit row, in one transaction). The screen is TFrmParametros (shell/ui/UnitParametros.h).

#include "Money.h"
#include "Sql.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>

namespace ParametrosEdicao {

// How a column is kept and written.
enum class Tipo {
    Texto,   // VARCHAR, written as typed
    Flag,    // one letter: 'S' yes, anything else no; written 'S' or 'N'
    Numero,  // NUMERIC(9,2)
    Inteiro, // INTEGER
    Hora,    // TIME
    Memo,    // BLOB SUB_TYPE TEXT
    Senha,   // a salted hash (PasswordHash), never shown
    Sistema, // kept by the program itself: never written by the editor
};

struct Coluna {
    QString nome;
    Tipo tipo;
};

// Every column of PARAMETROS, in the table's order.
const QList<Coluna>& colunas();
// The kind of a column; Sistema for a column the editor doesn't know.
Tipo tipo(const QString& coluna);
// The columns of a kind, in the table's order.
QStringList colunasDoTipo(Tipo t);
// The columns the save writes, in the order of its statement: every column but the
// key, the schema level, the last program version and the unused RETIRAR_CHEQUE_AUTO.
QStringList colunasGravadas();

// The row, keyed by column. A column never set reads as empty, 'N', zero, 00:00:00.
class Linha {
public:
    QString texto(const QString& coluna) const;   // texts, flags, memos, password hashes; NULL reads ""
    bool flag(const QString& coluna) const;       // true exactly when the column holds 'S'
    Money numero(const QString& coluna) const;    // NULL reads as zero
    int inteiro(const QString& coluna) const;     // NULL reads as 0
    QTime hora(const QString& coluna) const;      // NULL reads as 00:00:00
    bool nulo(const QString& coluna) const;

    void setTexto(const QString& coluna, const QString& v);
    void setFlag(const QString& coluna, bool v);
    void setNumero(const QString& coluna, const Money& v);
    void setInteiro(const QString& coluna, int v);
    void setHora(const QString& coluna, const QTime& v);
    void setNulo(const QString& coluna);

private:
    QHash<QString, QVariant> m_valores; // Numero as its units (qint64)
};

// "SELECT * FROM PARAMETROS": its first row, or nullopt when the table has none.
// Throws SqlError.
std::optional<Linha> carregar(Database& db = Database::session());

// The royalty holders for the default choice: key and name of the suppliers with
// PAGAR_ROY 'S' whose key is not in the recycle bin, by name. Throws SqlError.
QList<QPair<QString, QString>> royalties(Database& db = Database::session());

// The company CNPJ passes when the row as it was loaded doesn't ask for document checks
// (VERIF_CPF_CNPJ other than 'S'), or when its digits, without '.', '-' and '/', are a
// valid CNPJ. The stored flag counts, not the box as the user left it.
bool cnpjAceito(const Linha& carregada, const QString& cnpj);

// What a password column stores after the screen: an empty box keeps what was stored,
// a typed one is stored as the salted hash of its upper-case text (the screens compare
// PasswordHash::verify(typed.toUpper(), stored)).
QString senhaGravada(const QString& digitada, const QString& guardada);

// Rewrites the row with every column of colunasGravadas() and writes the audit row
// "Atualizou Parâmetros", all in one transaction. Money is held to two decimals; a
// password column left empty stays NULL. Throws SqlError (nothing is then written).
void salvar(const Linha& linha, Database& db = Database::session());

// After a save: the session's cached row (tParametros) is read again, then the hook set
// with aoSalvarParametros runs (the main window re-applies the pictures, logo and status
// bar and shows avisoParametrosSalvos() in panel 2 of its status bar). Throws SqlError.
void aplicarParametrosSalvos();
// The main window's hook run by aplicarParametrosSalvos(); an empty one removes it.
void aoSalvarParametros(std::function<void()> hook);

// What the "Informações" buttons (the credit desk's, the register's) show: the store's notes
// written here, or that none were.
QString informacoesDaLoja();

// Texts of the editor.
inline QString msgCnpjInvalido() { return QStringLiteral("CNPJ Inválido!"); }
inline QString msgAtualizados() { return QStringLiteral("Parâmetros Atualizados com Sucesso!"); }
inline QString logAtualizou() { return QStringLiteral("Atualizou Parâmetros"); }
// The notice of status-bar panel 2 after a save, until the row is next opened.
inline QString avisoParametrosSalvos()
{
    return QStringLiteral("Parâmetros Atualizados! As outras estações os recebem no próximo acesso.");
}

} // namespace ParametrosEdicao
