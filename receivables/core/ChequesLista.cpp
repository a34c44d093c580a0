// The cheque list's reading: the customers and suppliers of its boxes, what "Mostrar Apenas"
// shows and the searches of its filter panel. The cheques' records and their operations are
// Cheques.cpp.

#include "Cheques.h"

#include "PesquisaTexto.h"

#include <functional>

namespace Cheques {

// Both branches alias the key column to CHAVE, so one reading loop serves customers and suppliers
// alike.
QList<Pessoa> contrapartes(bool fornecedores, bool todos, Database& db)
{
    QString sql = fornecedores ? QStringLiteral("SELECT T.ID_FORNECEDOR AS CHAVE, T.NOME FROM FORNECEDOR T")
                               : QStringLiteral("SELECT T.ID_CLIENTE AS CHAVE, T.NOME FROM CLIENTE T");
    if (!todos)
        sql += fornecedores ? QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_FORNECEDOR = T.ID_FORNECEDOR)")
                            : QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_CLIENTE = T.ID_CLIENTE)");
    sql += QStringLiteral(" ORDER BY T.NOME");
    Sql q(sql, db);
    q.exec();
    QList<Pessoa> out;
    while (q.next())
        out.append({q.text(QStringLiteral("CHAVE")), q.text(QStringLiteral("NOME"))});
    return out;
}

// Returns the SQL text only: nothing runs here, and the text has no ORDER BY and no parameters to
// bind.
QString clientesDoFiltro()
{
    return QStringLiteral("SELECT T.ID_CLIENTE AS CHAVE, T.NOME AS ORDEM FROM CLIENTE T "
                          "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_CLIENTE = T.ID_CLIENTE)");
}

namespace {

// Every column of the list; the WHERE clause is the caller's.
const QString SelectLista = QStringLiteral(
    "SELECT C.COD_GERAL_CHEQUE, C.SITUACAO, C.DATA_EMISSAO, C.PREDATADO, "
    "CASE WHEN C.TIPO_CHEQUE = 'R' THEN 'Recebido' ELSE 'Emitido' END AS TIPO, "
    "C.VALOR, C.ID_CONTA, C.ID_CHEQUE, C.BANCO, CL.NOME AS CLIENTE, F.NOME AS FORNECEDOR, "
    "(SELECT FIRST 1 R.CONSUMIDOR FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
    " WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE AND R.CONSUMIDOR IS NOT NULL) AS CONSUMIDOR, "
    "C.DATA_COMPENSACAO, C.HISTORICO, C.REPASSADO, C.TITULAR, C.TIPO_CHEQUE, C.DEPOSITADO, C.DEVOLVIDO, "
    "C.EXCLUIDO, C.ID_FORNECEDOR_CLIENTE "
    "FROM CHEQUE C "
    "LEFT JOIN CLIENTE CL ON CL.ID_CLIENTE = C.ID_FORNECEDOR_CLIENTE "
    "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = C.ID_FORNECEDOR_CLIENTE ");
// The cheque key breaks ties between cheques of the same emission date, so their order never
// changes from one reading to the next.
const QString OrdemLista = QStringLiteral("C.DATA_EMISSAO, C.COD_GERAL_CHEQUE");

// Keeps the WHERE condition, the ordering and the parameter binding apart in the ListQuery; a call
// with no binder gets one that binds nothing.
ListQuery consulta(const QString& onde, std::function<void(Sql&)> bind = {})
{
    ListQuery q;
    // SelectLista ends in a space, so "WHERE " can follow it directly.
    q.select = SelectLista + QStringLiteral("WHERE ") + onde;
    // An empty std::function throws when called, so a no-op takes its place and q.bind can always
    // be called.
    q.bind = bind ? std::move(bind) : [](Sql&) {};
    q.order = OrdemLista;
    return q;
}

} // namespace

const QStringList& itensMostrar()
{
    // Built once; item i is the text of the i-th Mostrar value.
    static const QStringList itens{QStringLiteral("Todos"),       QStringLiteral("Emitidos"),
                                   QStringLiteral("Recebidos"),   QStringLiteral("A Compensar"),
                                   QStringLiteral("Compensados"), QStringLiteral("Depositados"),
                                   QStringLiteral("Devolvidos"),  QStringLiteral("Repassados"),
                                   QStringLiteral("Atrasados"),   QStringLiteral("Excluidos")};
    return itens;
}

// Every choice but Excluidos hides deleted cheques, while Excluidos shows only deleted ones,
// whatever their SITUACAO.
ListQuery lista(Mostrar m)
{
    switch (m) {
    case Mostrar::Todos: return consulta(QStringLiteral("C.EXCLUIDO = 'N'"));
    case Mostrar::Emitidos: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.TIPO_CHEQUE = 'E'"));
    case Mostrar::Recebidos: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.TIPO_CHEQUE = 'R'"));
    case Mostrar::ACompensar: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'V'"));
    case Mostrar::Compensados: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'O'"));
    case Mostrar::Depositados: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'D'"));
    case Mostrar::Devolvidos: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'S'"));
    case Mostrar::Repassados: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'R'"));
    case Mostrar::Atrasados: return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND C.SITUACAO = 'A'"));
    case Mostrar::Excluidos: return consulta(QStringLiteral("C.EXCLUIDO = 'S'"));
    }
    return consulta(QStringLiteral("C.EXCLUIDO = 'N'"));
}

ListQuery pesquisa(Campo c, const QVariant& valor)
{
    // Only a null variant or a string of nothing but blanks counts as empty: "   " lists every
    // cheque not deleted, while an Int 0 still searches for number 0.
    const bool vazio = valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
    if (vazio)
        return lista(Mostrar::Todos);
    auto igual = [&](const QString& coluna) {
        // The binder captures valor by value because it runs later, after pesquisa has returned.
        return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND ") + coluna + QStringLiteral(" = :V"), [valor](Sql& q) {
            if (valor.metaType() == QMetaType::fromType<Money>())
                q.bind(QStringLiteral("V"), valor.value<Money>());
            else if (valor.typeId() == QMetaType::Int)
                q.bind(QStringLiteral("V"), valor.toInt());
            else if (valor.typeId() == QMetaType::QDate)
                q.bind(QStringLiteral("V"), valor.toDate());
            else
                q.bind(QStringLiteral("V"), valor.toString());
        });
    };
    // What no cheque can hold (an amount or a number beyond any there can be, an account
    // longer than the column) finds nothing, as any value no cheque has.
    auto nenhum = [] { return consulta(QStringLiteral("1 = 0")); };
    // The call names ::igualTexto because this lambda's own name hides the free function; cond is
    // copied into the binder for the same reason valor is.
    auto igualTexto = [&](const QString& coluna) {
        const CondicaoSql cond = ::igualTexto(coluna, valor.toString().trimmed(), QStringLiteral("V"));
        return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND ") + cond.texto, [cond](Sql& q) { cond.aplicar(q); });
    };
    auto contem = [&](const QString& coluna) {
        const CondicaoSql cond = contemTexto(coluna, valor.toString().trimmed(), QStringLiteral("V"));
        return consulta(QStringLiteral("C.EXCLUIDO = 'N' AND ") + cond.texto, [cond](Sql& q) { cond.aplicar(q); });
    };
    switch (c) {
    case Campo::Valor:
        // A typed amount that arrives as a QString, say "12,50", is no Money and finds nothing
        // instead of being compared as text.
        if (valor.metaType() != QMetaType::fromType<Money>())
            return nenhum();
        return igual(QStringLiteral("C.VALOR"));
    case Campo::Numero:
        if (valor.typeId() != QMetaType::Int)
            return nenhum();
        return igual(QStringLiteral("C.ID_CHEQUE"));
    case Campo::Conta: return igualTexto(QStringLiteral("C.ID_CONTA"));
    case Campo::Banco: return contem(QStringLiteral("C.BANCO"));
    case Campo::Titular: return contem(QStringLiteral("C.TITULAR"));
    case Campo::DataCompensacao: return igual(QStringLiteral("C.DATA_COMPENSACAO"));
    case Campo::DataEmissao: return igual(QStringLiteral("C.DATA_EMISSAO"));
    case Campo::Predatado: return igual(QStringLiteral("C.PREDATADO"));
    case Campo::Cliente:
    // Both search the same column and add no condition on TIPO_CHEQUE, so a key finds that
    // person's received and emitted cheques alike.
    case Campo::Fornecedor: return igual(QStringLiteral("C.ID_FORNECEDOR_CLIENTE"));
    }
    // Reached only for a value outside the enum.
    return lista(Mostrar::Todos);
}

} // namespace Cheques
