#pragma once
// tParametros: the cached single row of PARAMETROS (the installation's settings).
// Loaded once after login and reloaded only when the parameters screen saves; every other
// screen reads this copy instead of the table.
//
//   tParametros().text("NOME_FANTASIA")        "" when NULL
//   tParametros().flag("UTILIZAR_PRODUCAO")     true exactly when the column holds 'S'
//   tParametros().integer("SCRIPT"), .money("TAXA_JUROS"), .time("TOLERANCIA_PONTO")
//
// Asking for a column the table doesn't have is a mistake in the caller: it reads as
// empty and is reported with qWarning.

#include "Money.h"
#include "Sql.h"

#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>

class Parametros {
public:
    // Reads "SELECT * FROM PARAMETROS" into the cache (throws SqlError). A table without
    // its row leaves every column empty.
    void carregar(Database& db = Database::session());
    bool carregado() const { return m_carregado; }
    void limpar();

    bool has(const QString& coluna) const { return m_valores.contains(coluna.toUpper()); }
    QVariant value(const QString& coluna) const;
    QString text(const QString& coluna) const;
    bool flag(const QString& coluna) const { return text(coluna) == QLatin1String("S"); }
    int integer(const QString& coluna) const;
    Money money(const QString& coluna) const;
    QTime time(const QString& coluna) const;

    // Keeps the cache in step after this program wrote a column itself.
    void set(const QString& coluna, const QVariant& valor);

private:
    QHash<QString, QVariant> m_valores;
    bool m_carregado = false;
};
