#pragma once
// Text searches of every list and report filter. Use these, never a LIKE of your own:
//
//   CondicaoSql c = contemTexto(QStringLiteral("P.DESCRICAO"), textoDigitado);
//   Sql q(QStringLiteral("SELECT ... WHERE ") + c.texto + QStringLiteral(" ORDER BY ..."));
//   c.aplicar(q);
//   q.exec();
//
// What every search built here does:
// - the typed text is bound, never part of the statement;
// - it is found anywhere in the column ('%text%'), whatever the case on either side
//   ("agua" finds "ESPUMA D33 D'AGUA");
// - '%', '_' and '\' in the text match themselves (LIKE ... ESCAPE '\');
// - the bound value is cast to a text wide enough for any search box, so a text as long as
//   its box (or as the column) never overflows the parameter ("string right truncation");
//   a text whose pattern is wider than any VARCHAR can be (8191 characters) finds nothing.
//
// The column is an identifier or expression chosen by the program (e.g. "P.DESCRICAO", or
// "CAST(ID_MATERIA AS VARCHAR(11))" to search digits in a key), never anything typed.

#include "Sql.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A piece of a WHERE clause with its own bound values.
struct CondicaoSql {
    QString texto;                              // e.g. "(UPPER(DESCRICAO) LIKE CAST(:F0 ...) ESCAPE '\')"
    QVector<QPair<QString, QString>> valores;   // placeholder name -> value
    bool vazia() const { return texto.isEmpty(); }
    void aplicar(Sql& q) const;
};

// The text found anywhere in `coluna`. `parametro` names the placeholder (unique within the
// statement). The text is used as given: trimming and "an empty box is the whole list" are
// the caller's (an empty text matches every non-NULL value).
CondicaoSql contemTexto(const QString& coluna, const QString& texto, const QString& parametro = QStringLiteral("BUSCA"));

// The text found anywhere in any of the columns (joined with OR, one placeholder).
CondicaoSql contemTexto(const QStringList& colunas, const QString& texto,
                        const QString& parametro = QStringLiteral("BUSCA"));

// The text equal to the whole value of `coluna` (an account or code typed in full), bound as
// typed. As with contemTexto the parameter is cast wide: a text longer than the column finds
// nothing (no row can hold it) instead of overflowing the parameter.
CondicaoSql igualTexto(const QString& coluna, const QString& texto, const QString& parametro = QStringLiteral("BUSCA"));

// The LIKE pattern of a search: the text upper-cased, its '\', '%' and '_' escaped with '\',
// between '%' signs. For tests and for callers that must bind it themselves.
QString padraoContem(const QString& texto);
