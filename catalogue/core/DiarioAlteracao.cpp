#include "DiarioAlteracao.h"

#include <stdexcept>

DiarioAlteracao::DiarioAlteracao(Database& db)
    : m_db(db)
{
}

DiarioAlteracao::~DiarioAlteracao()
{
    if (m_entradas.isEmpty() || !m_db.isOpen())
        return;
    try {
        encerrar();
    } catch (...) {
        // A journal row left behind is harmless: no session reads another's rows.
    }
}

void DiarioAlteracao::registrar(int id, const QString& tipo, const std::function<void()>& junto,
                                std::optional<Money> valor)
{
    if (m_db.inTransaction())
        throw std::logic_error("DiarioAlteracao::registrar runs its own transaction");
    {
        Transaction tx(m_db);
        if (junto)
            junto();
        Sql ins(QStringLiteral("INSERT INTO AUX_ALTERACAO (ID, TIPO, VALOR) VALUES (:ID, :TIPO, :VALOR)"), m_db);
        ins.bind(QStringLiteral("ID"), id);
        if (tipo.isEmpty())
            ins.bindNull(QStringLiteral("TIPO"));
        else
            ins.bind(QStringLiteral("TIPO"), tipo);
        if (valor)
            ins.bind(QStringLiteral("VALOR"), *valor);
        else
            ins.bindNull(QStringLiteral("VALOR"), QMetaType::Double);
        ins.exec();
        tx.commit();
    }
    // VALOR holds two decimals: remember it as the table holds it.
    m_entradas.append({id, tipo, valor ? std::optional<Money>(valor->rounded(2)) : std::nullopt});
}

QList<int> DiarioAlteracao::chaves(const QString& tipo) const
{
    QList<int> out;
    for (const EntradaDiario& e : m_entradas)
        if (e.tipo == tipo)
            out << e.id;
    return out;
}

void DiarioAlteracao::encerrar()
{
    if (m_entradas.isEmpty())
        return;
    Transaction tx(m_db);
    for (const EntradaDiario& e : std::as_const(m_entradas)) {
        // Rows carry no session: delete one row equal to each entry. Another session's equal
        // row, if any, is indistinguishable and stays counted for that session.
        QString texto = QStringLiteral("DELETE FROM AUX_ALTERACAO WHERE ID = :ID");
        texto += e.tipo.isEmpty() ? QStringLiteral(" AND TIPO IS NULL") : QStringLiteral(" AND TIPO = :TIPO");
        texto += e.valor ? QStringLiteral(" AND VALOR = :VALOR") : QStringLiteral(" AND VALOR IS NULL");
        texto += QStringLiteral(" ROWS 1");
        Sql del(texto, m_db);
        del.bind(QStringLiteral("ID"), e.id);
        if (!e.tipo.isEmpty())
            del.bind(QStringLiteral("TIPO"), e.tipo);
        if (e.valor)
            del.bind(QStringLiteral("VALOR"), *e.valor);
        del.exec();
    }
    tx.commit();
    m_entradas.clear();
}
