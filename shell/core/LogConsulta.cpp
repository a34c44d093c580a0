#include "LogConsulta.h"

namespace LogConsulta {

namespace {
const QString colunas = QStringLiteral("SELECT ID_LOG, USUARIO, OPERACAO, DATA, HORA FROM LOG ");
// Rows written in the same second keep the order they were written in.
const QString ordemLista = QStringLiteral("DATA, HORA, ID_LOG");
const QString ordem = QStringLiteral(" ORDER BY ") + ordemLista;
} // namespace

ListQuery lista()
{
    return {colunas, {}, ordemLista};
}

ListQuery listaPorUsuario(const QString& usuario)
{
    const QString u = usuario.isNull() ? QStringLiteral("") : usuario;
    return {colunas + QStringLiteral("WHERE USUARIO = :U"), [u](Sql& q) { q.bind(QStringLiteral("U"), u); }, ordemLista};
}

ListQuery listaPorData(const QDate& data)
{
    return {colunas + QStringLiteral("WHERE DATA = :D"), [data](Sql& q) { q.bind(QStringLiteral("D"), data); }, ordemLista};
}

Sql todos(Database& db)
{
    Sql q(colunas + ordem, db);
    q.exec();
    return q;
}

Sql porUsuario(const QString& usuario, Database& db)
{
    Sql q(colunas + QStringLiteral("WHERE USUARIO = :U") + ordem, db);
    q.bind(QStringLiteral("U"), usuario.isNull() ? QStringLiteral("") : usuario).exec();
    return q;
}

Sql porData(const QDate& data)
{
    Sql q(colunas + QStringLiteral("WHERE DATA = :D") + ordem);
    q.bind(QStringLiteral("D"), data).exec();
    return q;
}

Sql logins()
{
    Sql q(QStringLiteral("SELECT LOGIN FROM USUARIO ORDER BY LOGIN"));
    q.exec();
    return q;
}

Sql usuarios()
{
    Sql q(QStringLiteral("SELECT ID_USUARIO, LOGIN FROM USUARIO ORDER BY LOGIN"));
    q.exec();
    return q;
}

Sql relatorio(const std::optional<QString>& usuario, Database& db)
{
    if (!usuario)
        return todos(db);
    return porUsuario(*usuario, db);
}

namespace {

// The report's first `quantas` rows: the same rows and order as relatorio(), which the index on
// the order gives at once.
Sql primeirasDoRelatorio(const std::optional<QString>& usuario, int quantas, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST (:PRIMEIRAS)") + colunas.mid(int(QStringLiteral("SELECT").size()))
              + (usuario ? QStringLiteral("WHERE USUARIO = :U") : QString()) + ordem,
          db);
    q.bind(QStringLiteral("PRIMEIRAS"), quantas);
    if (usuario)
        q.bind(QStringLiteral("U"), usuario->isNull() ? QStringLiteral("") : *usuario);
    q.exec();
    return q;
}

// The rows read into the report's lines; how many.
int linhas(ReportContent& r, Sql& q)
{
    int n = 0;
    for (; q.next(); ++n)
        r.addDetail({q.date(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy")),
                     q.time(QStringLiteral("HORA")).toString(QStringLiteral("HH:mm:ss")), q.text(QStringLiteral("USUARIO")),
                     q.text(QStringLiteral("OPERACAO"))});
    return n;
}

} // namespace

void montarRelatorio(ReportContent& r, const std::optional<QString>& usuario, Database& db,
                     const std::function<void(const ReportContent&)>& primeiraVista, int linhasDaVista)
{
    r.columns = {{QStringLiteral("DATA"), 1.2, Qt::AlignLeft},
                 {QStringLiteral("HORA"), 1, Qt::AlignLeft},
                 {QStringLiteral("USUÁRIO"), 1.3, Qt::AlignLeft},
                 {QStringLiteral("AÇÃO"), 7, Qt::AlignLeft}};
    // A long log: its first rows are shown at once while the whole is read, both reads on one
    // snapshot. A log that fits in them is the report itself.
    std::optional<Transaction> tx;
    bool inteiro = false;
    if (primeiraVista && linhasDaVista > 0) {
        tx.emplace(db);
        ReportContent vista = r;
        Sql q = primeirasDoRelatorio(usuario, linhasDaVista, db);
        inteiro = linhas(vista, q) < linhasDaVista;
        if (inteiro)
            r = std::move(vista);
        else
            primeiraVista(vista);
    }
    if (!inteiro) {
        Sql q = relatorio(usuario, db);
        linhas(r, q);
    }
    if (tx)
        tx->commit();
    r.summary = {QStringLiteral("TOTAL DE LOGs: ") + QString::number(r.detailCount())};
}

} // namespace LogConsulta
