#include "AberturaCaixa.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Sessao.h"

namespace AberturaCaixa {

namespace {

const QString kAuditoria = QStringLiteral("Registrou Abertura do Caixa");

int ultimaChave(Database& db)
{
    Sql q(QStringLiteral("SELECT MAX(ID_CAIXA) AS ID_CAIXA FROM CAIXA"), db);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("ID_CAIXA")); // NULL (no register) reads as 0
}

// The closing figures of one register turned into the next register's opening amounts.
std::optional<ValoresCaixa> fechamentoDe(int idCaixa, Database& db)
{
    Sql q(QStringLiteral("SELECT VALOR_FECHA, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE "
                         "FROM CAIXA WHERE ID_CAIXA = :ID"),
          db);
    q.bind(QStringLiteral("ID"), idCaixa).exec();
    if (!q.next())
        return std::nullopt;
    ValoresCaixa v;
    v.visa = q.money(QStringLiteral("ATUAL_CARTAO"));
    v.master = q.money(QStringLiteral("ATUAL_MASTER"));
    v.hiper = q.money(QStringLiteral("ATUAL_HIPER"));
    v.cheque = q.money(QStringLiteral("ATUAL_CHEQUE"));
    v.dinheiro = q.money(QStringLiteral("VALOR_FECHA")) - v.visa - v.master - v.hiper - v.cheque;
    return v;
}

Abertura abrirUmaVez(const QDate& dataAbertura, Database& db)
{
    Abertura r;
    Transaction tx(db);
    // A refusal ends the transaction normally: inside a caller's transaction, an abandoned
    // one would undo the caller's work too.
    if (haCaixaAberto(db)) {
        tx.commit();
        return r;
    }

    // Whoever opens a register first writes the previous register's row (a write that
    // changes nothing), so two openings never overlap: the second waits for the first, then
    // the database refuses its write (the row changed under it), and the opening is tried
    // again and finds the new register. A plain SELECT … WITH LOCK doesn't do: once the
    // first has committed, the second takes the lock without a conflict.
    const int anterior = ultimaChave(db);
    std::optional<ValoresCaixa> carregados;
    if (anterior > 0
        && Sql(QStringLiteral("UPDATE CAIXA SET ID_CAIXA = ID_CAIXA WHERE ID_CAIXA = :ID"), db)
                   .bind(QStringLiteral("ID"), anterior)
                   .exec()
                   .rowsAffected()
               > 0)
        carregados = fechamentoDe(anterior, db);
    if (!carregados) {
        // No register yet: the parameters row stands in.
        Sql(QStringLiteral("UPDATE PARAMETROS SET ID_PARAMETROS = ID_PARAMETROS"), db).exec();
        carregados = ValoresCaixa{};
    }
    // Looked at again once the row is held: a register committed in between is seen now.
    if (haCaixaAberto(db)) {
        tx.commit();
        return r;
    }

    r.valores = *carregados;
    r.turno = proximoTurno(dataAbertura, db);
    const QTime agora = Clock::time();
    Sql ins(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ATUAL, VALOR_ABERT, "
                           "ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
                           "VALUES (:DATA, :HORA, :TURNO, :USUARIO, :ATUAL, :VALOR_ABERT, "
                           ":CARTAO, :MASTER, :HIPER, :CHEQUE) RETURNING ID_CAIXA"),
            db);
    ins.bind(QStringLiteral("DATA"), dataAbertura)
        .bind(QStringLiteral("HORA"), QTime(agora.hour(), agora.minute(), agora.second()))
        .bind(QStringLiteral("TURNO"), r.turno)
        .bind(QStringLiteral("USUARIO"), Sessao::atual().usuario.left(10))
        .bind(QStringLiteral("ATUAL"), r.valores.dinheiro)
        .bind(QStringLiteral("VALOR_ABERT"), r.valores.total())
        .bind(QStringLiteral("CARTAO"), r.valores.visa)
        .bind(QStringLiteral("MASTER"), r.valores.master)
        .bind(QStringLiteral("HIPER"), r.valores.hiper)
        .bind(QStringLiteral("CHEQUE"), r.valores.cheque)
        .exec();
    ins.next();
    r.idCaixa = ins.integer(QStringLiteral("ID_CAIXA"));
    RegistrarLog(kAuditoria, db);
    tx.commit();
    r.aberto = true;
    return r;
}

} // namespace

ValoresCaixa valoresAnteriores(Database& db)
{
    const int anterior = ultimaChave(db);
    if (anterior <= 0)
        return {};
    return fechamentoDe(anterior, db).value_or(ValoresCaixa{});
}

bool haCaixaAberto(Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    q.exec();
    return !q.isEmpty();
}

int proximoTurno(const QDate& dataAbertura, Database& db)
{
    Sql q(QStringLiteral("SELECT MAX(TURNO) AS TURNO FROM CAIXA WHERE DATA_FECHA IS NOT NULL AND DATA_ABERT = :DATA"), db);
    q.bind(QStringLiteral("DATA"), dataAbertura).exec();
    q.next();
    return q.integer(QStringLiteral("TURNO")) + 1;
}

std::optional<RegistroCaixa> ler(int idCaixa, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
                         "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA FROM CAIXA WHERE ID_CAIXA = :ID"),
          db);
    q.bind(QStringLiteral("ID"), idCaixa).exec();
    if (!q.next())
        return std::nullopt;
    RegistroCaixa c;
    c.id = q.integer(QStringLiteral("ID_CAIXA"));
    c.dataAbert = q.date(QStringLiteral("DATA_ABERT"));
    c.horaAbert = q.time(QStringLiteral("HORA_ABERT"));
    c.turno = q.integer(QStringLiteral("TURNO"));
    c.usuario = q.text(QStringLiteral("USUARIO"));
    c.valorAbert = q.money(QStringLiteral("VALOR_ABERT"));
    c.atual.dinheiro = q.money(QStringLiteral("ATUAL"));
    c.atual.visa = q.money(QStringLiteral("ATUAL_CARTAO"));
    c.atual.master = q.money(QStringLiteral("ATUAL_MASTER"));
    c.atual.hiper = q.money(QStringLiteral("ATUAL_HIPER"));
    c.atual.cheque = q.money(QStringLiteral("ATUAL_CHEQUE"));
    c.aberto = q.isNull(QStringLiteral("DATA_FECHA"));
    return c;
}

Abertura abrir(const QDate& dataAbertura, Database& db)
{
    // A lock refused because another workstation changed the locked row since this
    // transaction began: alone, we simply look again (and then find its register open).
    return retryOnConflict(QStringLiteral("O CAIXA não foi aberto"), [&] { return abrirUmaVez(dataAbertura, db); }, db);
}

} // namespace AberturaCaixa
