// Whether another workstation's connection is alive, asked of the database's own locks.
//
// A connection that must be seen alive inserts the lock row "CONEXAO <its attachment> <n>"
// (n is 0 or 1) into TRAVA in a transaction of its own on its own attachment, and keeps that
// transaction open, never committing it, until the connection closes. Whoever asks inserts
// both rows in one transaction that does not wait: a row still held by a live transaction
// refuses it at once; a transaction whose attachment died was undone with it (the server
// undoes a lost client's, the embedded engine those of a process that is gone), and both rows
// go in, which the asker rolls back. Every login sees the same, whatever its rights; nothing
// is ever left in TRAVA.
//
// An open transaction keeps the database from clearing every row version written after it
// began, so the mark moves every few seconds to a new transaction under the other row, taken
// before the old one ends. An asker that took one row first holds it until it is done: the
// move waits for it, so the asker still finds the other row held.

#include "Sql.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QStringList>
#include <QTimer>

#include "FirebirdStatus.h"

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

// How often the mark moves to a new transaction (milliseconds).
std::atomic<int> g_renovacaoMs{15000};

// A live transaction's row refused ours: a lock that could not be had without waiting, or the
// key it holds.
bool recusadoPorOutra(const ISC_STATUS* st)
{
    for (int i = 0; i + 1 < ISC_STATUS_LENGTH && st[i] != isc_arg_end; i += 2) {
        if (st[i] != isc_arg_gds)
            continue;
        switch (st[i + 1]) {
        case isc_lock_conflict:
        case isc_deadlock:
        case isc_update_conflict:
        case isc_unique_key_violation:
        case isc_no_dup:
            return true;
        default:
            break;
        }
    }
    return false;
}

isc_db_handle anexo(Database& db)
{
    if (!db.isOpen())
        throw SqlError(QStringLiteral("Sem conexão com o banco de dados."));
    const QVariant h = db.handle().driver()->handle();
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw SqlError(QStringLiteral("Sem conexão com o banco de dados."));
    return *static_cast<const isc_db_handle*>(h.constData());
}

// Starts a transaction on the attachment: read committed, writing, waiting or not.
isc_tr_handle iniciar(isc_db_handle& banco, bool esperar, ISC_STATUS* st)
{
    const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                        char(esperar ? isc_tpb_wait : isc_tpb_nowait)};
    isc_tr_handle tr = 0;
    if (isc_start_transaction(st, &tr, 1, &banco, short(sizeof tpb), tpb))
        return 0;
    return tr;
}

void desfazer(isc_tr_handle& tr)
{
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, &tr);   // a connection already lost has nothing left to undo
    tr = 0;
}

// Inserts the lock row `nome` in `tr`, the name bound as the statement's one parameter.
bool inserir(isc_db_handle& banco, isc_tr_handle& tr, QByteArray nome, ISC_STATUS* st)
{
    std::unique_ptr<XSQLDA, decltype(&std::free)> da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1))), &std::free);
    da->version = SQLDA_VERSION1;
    da->sqln = 1;
    da->sqld = 1;
    XSQLVAR& v = da->sqlvar[0];
    v.sqltype = SQL_TEXT;
    v.sqllen = short(nome.size());
    v.sqldata = nome.data();
    return isc_dsql_execute_immediate(st, &banco, &tr, 0, "INSERT INTO TRAVA (NOME) VALUES (?)", SQL_DIALECT_V6, da.get()) == 0;
}

QByteArray nomeDaMarca(qint64 conexao, int n)
{
    return QByteArrayLiteral("CONEXAO ") + QByteArray::number(conexao) + ' ' + QByteArray::number(n);
}

} // namespace

struct Database::MarcaViva {
    isc_tr_handle tr = 0;
    int n = 0;               // which of the two rows it holds
    qint64 conexao = 0;      // this connection's CURRENT_CONNECTION
    std::unique_ptr<QTimer> renovacao;
};

void Database::marcarViva()
{
    if (m_marca)
        return;
    isc_db_handle banco = anexo(*this);
    Sql q(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), *this);
    q.exec();
    q.next();
    const qint64 conexao = q.int64(0);
    ISC_STATUS_ARRAY st{};
    // Waiting: an asker's row of the same name lives only for an instant.
    isc_tr_handle tr = iniciar(banco, true, st);
    if (!tr)
        throw SqlError::fromDatabase(textoDoStatusFirebird(st));
    if (!inserir(banco, tr, nomeDaMarca(conexao, 0), st)) {
        const QString erro = textoDoStatusFirebird(st);
        desfazer(tr);
        throw SqlError::fromDatabase(erro);
    }
    m_marca = new MarcaViva;
    m_marca->tr = tr;
    m_marca->conexao = conexao;
    m_marca->renovacao = std::make_unique<QTimer>();
    m_marca->renovacao->setInterval(g_renovacaoMs.load());
    QObject::connect(m_marca->renovacao.get(), &QTimer::timeout, [this] { renovarMarca(); });
    m_marca->renovacao->start();
}

void Database::setRenovacaoMarcaMs(int ms)
{
    g_renovacaoMs.store(ms);
}

void Database::renovarMarca()
{
    if (!m_marca || !isOpen())
        return;
    isc_db_handle banco = 0;
    try {
        banco = anexo(*this);
    } catch (const SqlError&) {
        return;
    }
    ISC_STATUS_ARRAY st{};
    isc_tr_handle nova = iniciar(banco, true, st);
    if (!nova)
        return;
    const int outra = 1 - m_marca->n;
    if (!inserir(banco, nova, nomeDaMarca(m_marca->conexao, outra), st)) {
        desfazer(nova);
        return;
    }
    desfazer(m_marca->tr);
    m_marca->tr = nova;
    m_marca->n = outra;
}

void Database::liberarMarca()
{
    if (!m_marca)
        return;
    desfazer(m_marca->tr);
    delete m_marca;
    m_marca = nullptr;
}

bool Database::conexaoViva(qint64 conexao)
{
    if (conexao <= 0)
        return false;
    isc_db_handle banco = anexo(*this);
    ISC_STATUS_ARRAY st{};
    isc_tr_handle tr = iniciar(banco, false, st);
    if (!tr)
        throw SqlError::fromDatabase(textoDoStatusFirebird(st));
    // Both rows in one transaction: the first one taken is held while the second is tried.
    bool viva = false;
    QString erro;
    for (int n = 0; n < 2 && !viva && erro.isEmpty(); ++n) {
        if (inserir(banco, tr, nomeDaMarca(conexao, n), st))
            continue;
        if (recusadoPorOutra(st))
            viva = true;
        else
            erro = textoDoStatusFirebird(st);
    }
    desfazer(tr);
    if (!erro.isEmpty())
        throw SqlError::fromDatabase(erro);
    return viva;
}
