/*
 * Caches the PARAMETROS row as a map from upper-cased column name to value. carregar fills the
 * map, and every typed reader goes through value(). Names are upper-cased on write and on read, so
 * lookups ignore case.
 */
#include "Parametros.h"

#include <QDebug>

void Parametros::carregar(Database& db)
{
    Sql q(QStringLiteral("SELECT * FROM PARAMETROS"), db);
    q.exec();
    QHash<QString, QVariant> valores;
    const QStringList colunas = q.columns();
    // Only the first row is read. With no row, every column is still inserted as a null value, so
    // has() is true and no warning is given.
    const bool temLinha = q.next();
    for (const QString& c : colunas) {
        QVariant v = temLinha ? q.value(c) : QVariant();
        // Text blobs (INFORMACOES, COBRANCA_PADRAO …) may come over as bytes.
        if (v.metaType().id() == QMetaType::QByteArray)
            v = QString::fromUtf8(v.toByteArray());
        valores.insert(c.toUpper(), v);
    }
    // The map is filled in a local and swapped in only at the end, so a SqlError from the query
    // leaves the old cache untouched.
    m_valores = std::move(valores);
    m_carregado = true;
}

void Parametros::limpar()
{
    m_valores.clear();
    m_carregado = false;
}

QVariant Parametros::value(const QString& coluna) const
{
    const auto it = m_valores.constFind(coluna.toUpper());
    if (it == m_valores.constEnd()) {
        // Before carregar, a missing column is silent because there is nothing yet to compare it
        // against.
        if (m_carregado)
            qWarning("PARAMETROS has no column %s", qPrintable(coluna));
        return {};
    }
    return it.value();
}

QString Parametros::text(const QString& coluna) const
{
    const QVariant v = value(coluna);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Sql::toMoney(v).toDecimalText();
    return v.toString();
}

int Parametros::integer(const QString& coluna) const
{
    const QVariant v = value(coluna);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // Text is trimmed before conversion: " 12 " gives 12, and "abc" gives 0.
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return v.toInt();
}

Money Parametros::money(const QString& coluna) const
{
    return Sql::toMoney(value(coluna));
}

QTime Parametros::time(const QString& coluna) const
{
    return value(coluna).toTime();
}

void Parametros::set(const QString& coluna, const QVariant& valor)
{
    // Adds the key even when it wasn't loaded, so has() then becomes true.
    m_valores.insert(coluna.toUpper(), valor);
}
