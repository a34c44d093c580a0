#include "Sql.h"

#include "SqlInterno.h"

#include "FalhaInjetada.h"
#include "FimPedido.h"
#include "SqlTempo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <ibase.h>

using namespace SqlInterno;

namespace {

// The time spent in the SQL layer: a call into it counts when no other call of it is running
// on the thread (a statement's own transaction is inside the statement's time).
std::atomic<qint64> g_nsNoBanco{0};
thread_local int t_chamadas = 0;

} // namespace

// ---- test fault injection (see FalhaInjetada.h): inert unless ORVALITH_FALHA_NO_COMANDO is set
namespace {
int g_falhaPontos = 0;
int g_falhaAlvo = -1; // -1: not read yet; 0: never kill

int alvoDaFalha()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVALITH_FALHA_NO_COMANDO", &ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

// One more point of the operation: a statement that ran, or a commit about to be made.
void SqlInterno::pontoDeFalha()
{
    if (g_falhaAlvo < 0)
        g_falhaAlvo = alvoDaFalha();
    if (++g_falhaPontos == g_falhaAlvo)
        std::raise(SIGKILL);
}

namespace {

// What a statement does, by its first word (or two): a write (INSERT, UPDATE, DELETE, MERGE), a
// procedure run by EXECUTE PROCEDURE, a definition (CREATE, ALTER, DROP, RECREATE) or anything
// else. Read without building any text: it is asked on every run of a statement.
enum class Verbo { Outro, Escrita, Procedimento, Definicao };

bool palavra(QStringView texto, qsizetype& i, QLatin1String p)
{
    if (texto.size() - i < p.size() || texto.mid(i, p.size()).compare(p, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype fim = i + p.size();
    if (fim < texto.size() && (texto[fim].isLetterOrNumber() || texto[fim] == u'_'))
        return false;
    i = fim;
    return true;
}

Verbo verboDe(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "MERGE"}) {
        qsizetype j = i;
        if (palavra(texto, j, QLatin1String(w)))
            return Verbo::Escrita;
    }
    for (const char* w : {"CREATE", "ALTER", "DROP", "RECREATE"}) {
        qsizetype j = i;
        if (palavra(texto, j, QLatin1String(w)))
            return Verbo::Definicao;
    }
    qsizetype j = i;
    if (palavra(texto, j, QLatin1String("EXECUTE"))) {
        const qsizetype depois = j;
        while (j < texto.size() && texto[j].isSpace())
            ++j;
        if (j > depois && palavra(texto, j, QLatin1String("PROCEDURE")))
            return Verbo::Procedimento;
    }
    return Verbo::Outro;
}

} // namespace

QString SqlInterno::dbMessage(const QSqlError& e)
{
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.text().trimmed();
    return m;
}

// ---- tests: the longest a statement may run (Database::limitarEsperas)
namespace {
std::atomic<int> g_limiteEsperaS{0};

struct EmCurso {
    isc_db_handle banco = 0;
    QString texto;            // as the statement was written: made readable only when told
    QElapsedTimer desde;
    bool cancelado = false;   // under g_emCursoMutex
};
std::mutex g_emCursoMutex;
QList<EmCurso*> g_emCurso;

// Cancels, from a thread of its own, every statement that has run past the limit: the engine
// ends the wait of the attachment it runs on (fb_cancel_operation is meant to be called from
// another thread).
void vigiarEsperas()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int limite = g_limiteEsperaS.load();
        if (limite <= 0)
            continue;
        const std::lock_guard<std::mutex> trava(g_emCursoMutex);
        for (EmCurso* e : std::as_const(g_emCurso)) {
            if (e->cancelado || e->desde.elapsed() < qint64(limite) * 1000)
                continue;
            e->cancelado = true;
            std::fprintf(stderr, "statement still running after %d s (a lock another connection holds?), cancelled: %s\n",
                         limite, e->texto.simplified().left(300).toUtf8().constData());
            std::fflush(stderr);
            ISC_STATUS_ARRAY st{};
            fb_cancel_operation(st, &e->banco, fb_cancel_raise);
        }
    }
}

// While it lives, the statement it names is watched (only when a limit is set).
// The engine's handle of a connection, asked of the driver once per connection opened (a
// statement on a connection this thread used last asks nothing).
std::atomic<quint64> g_aberturas{0};   // connections opened or closed so far
std::atomic<quint64> g_definicoes{0};  // definitions (CREATE, ALTER, DROP…) run so far
isc_db_handle bancoDe(Database& db)
{
    thread_local const Database* t_db = nullptr;
    thread_local quint64 t_abertura = 0;
    thread_local isc_db_handle t_banco = 0;
    const quint64 abertura = g_aberturas.load(std::memory_order_relaxed);
    if (t_db == &db && t_abertura == abertura)
        return t_banco;
    const QSqlDatabase h = db.handle();
    const QVariant v = h.driver() ? h.driver()->handle() : QVariant();
    t_db = &db;
    t_abertura = abertura;
    t_banco = v.isValid() && v.metaType().sizeOf() == int(sizeof(isc_db_handle)) ? *static_cast<const isc_db_handle*>(v.constData()) : 0;
    return t_banco;
}

class VigiaEspera {
public:
    VigiaEspera(Database& db, const QString& texto)
    {
        if (g_limiteEsperaS.load() <= 0)
            return;
        const isc_db_handle banco = bancoDe(db);
        if (!banco)
            return;
        m_e = std::make_unique<EmCurso>();
        m_e->banco = banco;
        m_e->texto = texto;
        m_e->desde.start();
        const std::lock_guard<std::mutex> trava(g_emCursoMutex);
        g_emCurso.append(m_e.get());
    }
    ~VigiaEspera()
    {
        if (!m_e)
            return;
        const std::lock_guard<std::mutex> trava(g_emCursoMutex);
        g_emCurso.removeOne(m_e.get());
    }
    VigiaEspera(const VigiaEspera&) = delete;
    VigiaEspera& operator=(const VigiaEspera&) = delete;

    bool cancelado() const
    {
        if (!m_e)
            return false;
        const std::lock_guard<std::mutex> trava(g_emCursoMutex);
        return m_e->cancelado;
    }

private:
    std::unique_ptr<EmCurso> m_e;
};
} // namespace

SqlInterno::NoBanco::NoBanco()
{
    if (t_chamadas++ == 0)
        t.start();
}

SqlInterno::NoBanco::~NoBanco()
{
    if (--t_chamadas == 0)
        g_nsNoBanco.fetch_add(t.nsecsElapsed(), std::memory_order_relaxed);
}

void SqlInterno::contarAbertura()
{
    ++g_aberturas;
}

void Database::limitarEsperas(int segundos)
{
    static std::once_flag iniciado;
    if (segundos > 0)
        std::call_once(iniciado, [] { std::thread(vigiarEsperas).detach(); });
    g_limiteEsperaS.store(qMax(0, segundos));
}

namespace {
// The engine's words when another transaction's change stands in the way: waiting on it
// ended in a deadlock or an update conflict, or a lock could not be had.
bool conflictText(const QString& m)
{
    static const char* const marks[] = {"deadlock", "update conflicts with concurrent update",
                                        "concurrent transaction number", "lock conflict on no wait",
                                        "lock time-out on wait"};
    for (const char* mark : marks)
        if (m.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    return false;
}

QString conflictMessage(const QString& naoFeito)
{
    return (naoFeito.isEmpty() ? QStringLiteral("A operação não foi feita") : naoFeito)
        + QStringLiteral(": outro computador está alterando os mesmos dados neste momento. Tente novamente.");
}
} // namespace

const QString RegistroAusente::Texto =
    QStringLiteral("Este Registro foi Alterado ou Excluído em Outra Estação! Nada foi Gravado.");

RegistroAusente::RegistroAusente()
    : SqlError(Texto)
{
}

RegistroAusente::RegistroAusente(const QString& texto)
    : SqlError(texto)
{
}

Sql& Sql::exigirLinha()
{
    if (m_affected == 0)
        throw RegistroAusente();
    return *this;
}

const QString RegistroJaExcluido::Texto = QStringLiteral("Este Registro já foi Excluído! Nada foi Gravado.");

RegistroJaExcluido::RegistroJaExcluido()
    : RegistroAusente(Texto)
{
}

namespace {

Sql& ligarChave(Sql& q, const QVariant& chave)
{
    if (chave.typeId() == QMetaType::Int || chave.typeId() == QMetaType::LongLong)
        return q.bind(QStringLiteral("K"), chave.toLongLong());
    return q.bind(QStringLiteral("K"), chave.toString());
}

} // namespace

void exigirRegistro(const Cadastro& c, const QVariant& chave, Escrita escrita, Database& db)
{
    Sql linha(c.leitura, db);
    ligarChave(linha, chave).exec();
    if (!linha.next())
        throw RegistroAusente();
    bool excluido = linha.text(0).trimmed() == QLatin1String("S");
    if (!excluido && !c.anulacao.isEmpty()) {
        Sql marca(c.anulacao, db);
        ligarChave(marca, chave).exec();
        excluido = marca.next();
    }
    if (!excluido || escrita == Escrita::AlterarExcluido)
        return;
    if (escrita == Escrita::Excluir)
        throw RegistroJaExcluido();
    throw RegistroAusente();
}

SqlError::SqlError(const QString& message, const QString& sql)
    : std::runtime_error((conflictText(message) ? conflictMessage({}) : message).toStdString())
    , m_message(QString::fromStdString(std::runtime_error::what()))
    , m_sql(sql)
    , m_databaseText(message)
    , m_conflict(conflictText(message))
{
}

SqlError SqlError::fromDatabase(const QString& databaseText, const QString& sql)
{
    SqlError e(databaseText, sql);
    if (!e.m_conflict) {
        e.m_message = userMessage(databaseText);
        static_cast<std::runtime_error&>(e) = std::runtime_error(e.m_message.toStdString());
    }
    return e;
}

QString SqlError::userMessage(const QString& databaseText)
{
    if (conflictText(databaseText))
        return conflictMessage({});
    const auto tem = [&](const char* marca) { return databaseText.contains(QLatin1String(marca), Qt::CaseInsensitive); };
    const QString naoFeita = QStringLiteral("A operação não foi feita: ");
    if (tem("numeric overflow") || tem("arithmetic exception") || tem("numeric value is out of range")
        || tem("string right truncation") || tem("string truncation"))
        return naoFeita + QStringLiteral("um dos valores informados é grande demais para o seu campo. Confira os valores e tente novamente!");
    if (tem("PRIMARY or UNIQUE KEY") || tem("unique key") || tem("duplicate value"))
        return naoFeita + QStringLiteral("já existe um registro com esses dados!");
    if (tem("FOREIGN KEY"))
        return naoFeita + QStringLiteral("o registro está ligado a outros registros do sistema!");
    if (tem("*** null ***") || tem("null value") || tem("NOT NULL"))
        return naoFeita + QStringLiteral("falta um valor obrigatório!");
    if (tem("conversion error") || tem("Cannot transliterate") || tem("Malformed string") || tem("transliteration"))
        return naoFeita + QStringLiteral("um dos valores informados não pôde ser gravado como está. Confira os valores e tente novamente!");
    if (tem("connection") || tem("network") || tem("shutdown") || tem("Unable to complete network request"))
        return naoFeita + QStringLiteral("a ligação com o banco de dados foi perdida!");
    return naoFeita + QStringLiteral("o banco de dados recusou o comando!");
}

SqlError SqlError::conflict(const QString& naoFeito)
{
    SqlError e(conflictMessage(naoFeito));
    e.m_conflict = true;
    return e;
}

void FalhaInjetada::recomecar()
{
    g_falhaPontos = 0;
    g_falhaAlvo = alvoDaFalha();
}

int FalhaInjetada::pontos()
{
    return g_falhaPontos;
}

// ---------------------------------------------------------------- Sql

Sql::Sql(const QString& text, Database& db)
    : m_db(db)
    , m_text(text)
{
    // Find the :name placeholders outside quoted texts, quoted names and comments.
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(text[i] == u'*' && text[i + 1] == u'/')) ++i;
            i += 2;
        } else if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_')) ++j;
            const QString name = text.mid(i + 1, j - i - 1).toUpper();
            m_names << name;
            m_nameStart << i;
            m_nameLen << (j - i);
            m_bound.insert(name, Bound{});
            i = j;
        } else {
            ++i;
        }
    }
}

Sql& Sql::bindValue(const QString& name, const QVariant& v, bool isMoney)
{
    // The names are mostly written as the statement holds them (upper case, no colon).
    auto it = m_bound.find(name);
    if (it == m_bound.end())
        it = m_bound.find(name.startsWith(u':') ? name.mid(1).toUpper() : name.toUpper());
    if (it == m_bound.end())
        throw SqlError(QStringLiteral("Parâmetro desconhecido: %1").arg(name), m_text);
    it->value = v;
    it->money = isMoney;
    it->set = true;
    return *this;
}

Sql& Sql::bind(const QString& name, const QString& v) { return bindValue(name, v.isNull() ? QString(QLatin1String("")) : v); }
Sql& Sql::bind(const QString& name, int v) { return bindValue(name, v); }
Sql& Sql::bind(const QString& name, qint64 v) { return bindValue(name, QVariant::fromValue<qlonglong>(v)); }
Sql& Sql::bind(const QString& name, const Money& v) { return bindValue(name, v.toDecimalText(), true); }
Sql& Sql::bind(const QString& name, const QDate& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QDate); }
Sql& Sql::bind(const QString& name, const QTime& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QTime); }
Sql& Sql::bind(const QString& name, const QDateTime& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QDateTime); }
Sql& Sql::bind(const QString& name, const QByteArray& v) { return bindValue(name, v); }

Sql& Sql::bindNull(const QString& name, QMetaType::Type type)
{
    return bindValue(name, QVariant(QMetaType(type)));
}

QString Sql::positionalText()
{
    // Money goes over as decimal text and is turned into a number by the database itself,
    // so that no amount passes through floating point in the driver.
    QVector<bool> money(m_names.size());
    for (int k = 0; k < m_names.size(); ++k)
        money[k] = m_bound[m_names[k]].money;
    if (!m_positional.isEmpty() && money == m_positionalMoney)
        return m_positional;
    QString sql;
    int last = 0;
    for (int k = 0; k < m_names.size(); ++k) {
        sql += QStringView(m_text).mid(last, m_nameStart[k] - last);
        sql += money[k] ? QStringLiteral("CAST(CAST(? AS VARCHAR(40)) AS NUMERIC(18,4))") : QStringLiteral("?");
        last = m_nameStart[k] + m_nameLen[k];
    }
    sql += QStringView(m_text).mid(last);
    m_positional = sql;
    m_positionalMoney = money;
    return sql;
}

Sql& Sql::exec()
{
    run(nullptr);
    return *this;
}

void Sql::forEach(const std::function<void(const Sql&)>& porLinha)
{
    run(&porLinha);
    m_rows.clear();
    m_pos = -1;
}

void Sql::run(const std::function<void(const Sql&)>* porLinha)
{
    const NoBanco noBanco;
    // Every placeholder must have a value.
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        if (!it->set)
            throw SqlError(QStringLiteral("Parâmetro sem valor: :%1").arg(it.key()), m_text);

    const QString sql = positionalText();

    m_rows.clear();
    m_columns.reset();
    m_pos = -1;
    m_affected = 0;

    const Verbo verbo = verboDe(m_text);

    Transaction tx(m_db);
    {
        QString error;
        QSqlQuery* q = m_db.prepared(sql, &error);
        if (!q)
            throw SqlError::fromDatabase(error, m_text);
        // Statements run for each row may fill the cache of prepared statements and empty it:
        // this one stays alive until its rows are read.
        const auto emUso = m_db.m_prepared.value(sql);
        for (int k = 0; k < m_names.size(); ++k)
            q->bindValue(k, m_bound[m_names[k]].value);
        const VigiaEspera vigia(m_db, m_text);
        if (!q->exec()) {
            const QString msg = dbMessage(q->lastError());
            m_db.dropPrepared(sql);
            if (vigia.cancelado())
                throw SqlError(QStringLiteral("gave up after %1 s: the statement was still running (waiting on a lock another "
                                              "connection holds?): %2 [%3]")
                                   .arg(g_limiteEsperaS.load())
                                   .arg(m_text.simplified(), msg),
                               m_text);
            throw SqlError::fromDatabase(msg, m_text);
        }
        pontoDeFalha();
        const bool isWrite = verbo == Verbo::Escrita;
        if (isWrite)
            m_affected = q->numRowsAffected();
        if (q->isSelect()) {
            m_columns = m_db.columnsOf(sql, *q);
            const int cols = m_columns->names.size();
            // A write's RETURNING, like EXECUTE PROCEDURE, gives one row; the driver would
            // hand that row over again on every fetch.
            const bool oneRow = isWrite || verbo == Verbo::Procedimento;
            if (porLinha) {
                // One row at a time, in the same place.
                m_rows.resize(1);
                m_rows[0].resize(cols);
                m_pos = 0;
                bool lida = false;
                while ((!oneRow || !lida) && q->next()) {
                    QVector<QVariant>& r = m_rows[0];
                    for (int c = 0; c < cols; ++c)
                        r[c] = q->value(c);
                    lida = true;
                    (*porLinha)(*this);
                }
            } else {
                while ((!oneRow || m_rows.isEmpty()) && q->next()) {
                    QVector<QVariant> r(cols);
                    for (int c = 0; c < cols; ++c)
                        r[c] = q->value(c);
                    m_rows.append(std::move(r));
                }
            }
            // A row the database could not give (a value that doesn't convert, say) ends the
            // fetching with an error, never as the end of the rows.
            if (q->lastError().isValid()) {
                const QString msg = dbMessage(q->lastError());
                q->finish();
                m_db.dropPrepared(sql);
                throw SqlError::fromDatabase(msg, m_text);
            }
        }
        q->finish();
        if (verbo == Verbo::Definicao) {
            m_db.m_columns.clear();
            ++g_definicoes;
        }
    }
    tx.commit();
}

std::unique_ptr<SqlCursor> Sql::openCursor()
{
    const NoBanco noBanco;
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        if (!it->set)
            throw SqlError(QStringLiteral("Parâmetro sem valor: :%1").arg(it.key()), m_text);
    std::unique_ptr<SqlCursor> c(new SqlCursor(m_db, m_text));
    if (m_db.inTransaction()) {
        c->m_all = std::make_unique<Sql>(*this);
        c->m_all->exec();
        c->m_columns = c->m_all->m_columns ? c->m_all->m_columns : std::make_shared<const SqlColumns>();
        return c;
    }
    const QSqlDatabase handle = m_db.handle();
    if (!handle.isOpen())
        throw SqlError(QStringLiteral("Sem conexão com o banco de dados."));
    const QString sql = positionalText();
    // No transaction of ours is open, so the driver gives the statement a transaction of
    // its own, which lives as long as the query.
    auto q = std::make_unique<QSqlQuery>(handle);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        throw SqlError::fromDatabase(dbMessage(q->lastError()), m_text);
    for (int k = 0; k < m_names.size(); ++k)
        q->bindValue(k, m_bound[m_names[k]].value);
    if (!q->exec())
        throw SqlError::fromDatabase(dbMessage(q->lastError()), m_text);
    pontoDeFalha();
    if (!q->isSelect())
        throw SqlError(QStringLiteral("Somente consultas abrem um cursor."), m_text);
    c->m_columns = m_db.columnsOf(sql, *q);
    c->m_query = std::move(q);
    return c;
}

bool Sql::next()
{
    if (m_pos + 1 >= m_rows.size()) {
        m_pos = m_rows.size();
        return false;
    }
    ++m_pos;
    return true;
}

bool Sql::first()
{
    m_pos = -1;
    return next();
}

bool Sql::seek(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_pos = row;
    return true;
}

QStringList Sql::columns() const
{
    return m_columns ? m_columns->names : QStringList();
}

int SqlColumns::indexOf(const QString& column) const
{
    auto it = index.constFind(column);
    if (it != index.constEnd())
        return *it;
    it = index.constFind(column.toUpper());
    return it != index.constEnd() ? *it : -1;
}

int Sql::indexOf(const QString& column) const
{
    return m_columns ? m_columns->indexOf(column) : -1;
}

int Sql::columnIndex(const QString& column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw SqlError(QStringLiteral("Coluna desconhecida: %1").arg(column), m_text);
    return i;
}

namespace {

// A NUMERIC comes from the driver as a double (the stored scaled integer times a power of
// ten); rounding it to four decimals restores the exact amount.
Money moneyOfDouble(double d)
{
    return Money::fromUnits(std::llround(d * double(Money::Scale)));
}

// What callers have always read from value() for a NUMERIC column: its text.
QVariant numericAsText(const QVariant& v)
{
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(v.toString());
}

QString cellText(const QVariant& v, bool isText)
{
    if (v.isNull())
        return {};
    QString s = v.toString();
    if (isText) {
        // CHAR columns come back padded with blanks. Read through at() so that an unpadded
        // text keeps sharing the driver's copy.
        qsizetype e = s.size();
        while (e > 0 && s.at(e - 1) == u' ') --e;
        if (e < s.size())
            s.truncate(e);
    }
    return s;
}

qint64 cellInt64(const QVariant& v, bool numeric)
{
    if (v.isNull())
        return 0;
    const int tipo = v.typeId();
    if (!numeric) {
        // The driver's integer columns, read where they stand (no conversion machinery).
        if (tipo == QMetaType::Int)
            return *static_cast<const int*>(v.constData());
        if (tipo == QMetaType::LongLong)
            return *static_cast<const qint64*>(v.constData());
    }
    if (numeric || tipo == QMetaType::QString)
        return Sql::toMoney(v).units() / Money::Scale;
    return v.toLongLong();
}

} // namespace

const QVariant& Sql::cell(int column) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw SqlError(QStringLiteral("Nenhuma linha corrente."), m_text);
    if (column < 0 || column >= m_rows[m_pos].size())
        throw SqlError(QStringLiteral("Coluna fora do resultado."), m_text);
    return m_rows[m_pos][column];
}

QVariant Sql::value(int column) const
{
    const QVariant& v = cell(column);
    return m_columns->numeric[column] ? numericAsText(v) : v;
}

bool Sql::isNull(int column) const { return cell(column).isNull(); }
QString Sql::text(int column) const { return cellText(cell(column), m_columns->text[column]); }
int Sql::integer(int column) const { return int(cellInt64(cell(column), m_columns->numeric[column])); }
qint64 Sql::int64(int column) const { return cellInt64(cell(column), m_columns->numeric[column]); }
Money Sql::money(int column) const { return toMoney(cell(column)); }

QVariant Sql::value(const QString& column) const { return value(columnIndex(column)); }
bool Sql::isNull(const QString& column) const { return isNull(columnIndex(column)); }
QString Sql::text(const QString& column) const { return text(columnIndex(column)); }
int Sql::integer(const QString& column) const { return integer(columnIndex(column)); }
qint64 Sql::int64(const QString& column) const { return int64(columnIndex(column)); }

Money Sql::toMoney(const QVariant& v)
{
    if (v.isNull())
        return Money();
    switch (v.typeId()) {
    case QMetaType::Double:
        // How the driver hands over a NUMERIC: read where it stands.
        return moneyOfDouble(*static_cast<const double*>(v.constData()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return Money::fromReais(v.toLongLong());
    case QMetaType::Float:
        return moneyOfDouble(v.toDouble());
    default:
        return Money::fromDecimalText(v.toString()).value_or(Money());
    }
}

Money Sql::money(const QString& column) const { return money(columnIndex(column)); }
QDate Sql::date(const QString& column) const { return date(columnIndex(column)); }
QTime Sql::time(const QString& column) const { return time(columnIndex(column)); }
QDateTime Sql::dateTime(const QString& column) const { return dateTime(columnIndex(column)); }
QByteArray Sql::bytes(const QString& column) const { return bytes(columnIndex(column)); }

// ---------------------------------------------------------------- SqlCursor

SqlCursor::SqlCursor(Database& db, const QString& text)
    : m_db(&db)
    , m_text(text)
{
    m_db->m_cursors.insert(this);
}

SqlCursor::~SqlCursor()
{
    close();
}

void SqlCursor::close()
{
    m_query.reset();
    m_all.reset();
    m_atEnd = true;
    m_row.clear();
    if (m_db) {
        m_db->m_cursors.remove(this);
        m_db = nullptr;
    }
}

bool SqlCursor::next()
{
    const NoBanco noBanco;
    if (m_atEnd)
        return false;
    const bool mais = m_all ? m_all->next() : (m_query && m_query->next());
    if (!mais) {
        const QSqlError e = (!m_all && m_query) ? m_query->lastError() : QSqlError();
        m_atEnd = true;
        m_row.clear();
        // The end of the rows ends the read transaction too.
        m_query.reset();
        if (e.isValid())
            throw SqlError::fromDatabase(dbMessage(e), m_text);
        return false;
    }
    const int n = m_columns->names.size();
    m_row.resize(n);
    for (int c = 0; c < n; ++c)
        m_row[c] = m_all ? m_all->cell(c) : m_query->value(c);
    ++m_read;
    return true;
}

static const QVariant& cursorCell(const QVector<QVariant>& row, int column, const QString& text)
{
    if (column < 0 || column >= row.size())
        throw SqlError(QStringLiteral("Coluna fora do resultado."), text);
    return row[column];
}

QVariant SqlCursor::value(int column) const
{
    const QVariant& v = cursorCell(m_row, column, m_text);
    return m_columns->numeric[column] ? numericAsText(v) : v;
}

bool SqlCursor::isNull(int column) const { return cursorCell(m_row, column, m_text).isNull(); }
QString SqlCursor::text(int column) const { return cellText(cursorCell(m_row, column, m_text), m_columns->text[column]); }
Money SqlCursor::money(int column) const { return Sql::toMoney(cursorCell(m_row, column, m_text)); }
int SqlCursor::integer(int column) const { return int(cellInt64(cursorCell(m_row, column, m_text), m_columns->numeric[column])); }

namespace {

// The generators this thread found in the catalogue of the connection it used last, while no
// connection has opened or closed and no definition has run since.
QSet<QString>& geradoresConhecidos(const Database& db)
{
    thread_local const Database* t_db = nullptr;
    thread_local quint64 t_abertura = 0, t_definicoes = 0;
    thread_local QSet<QString> t_geradores;
    const quint64 abertura = g_aberturas.load(std::memory_order_relaxed);
    const quint64 definicoes = g_definicoes.load(std::memory_order_relaxed);
    if (t_db != &db || t_abertura != abertura || t_definicoes != definicoes) {
        t_db = &db;
        t_abertura = abertura;
        t_definicoes = definicoes;
        t_geradores.clear();
    }
    return t_geradores;
}

} // namespace

qint64 nextKey(const QString& generator, Database& db)
{
    // A generator's name can't be bound; it must name one that exists, letters, digits and '_'.
    for (QChar c : generator)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw SqlError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    const QString nome = generator.toUpper();
    // Looked up once per connection until a definition runs: a sale or a purchase takes
    // several keys, each otherwise one more statement.
    QSet<QString>& conhecidos = geradoresConhecidos(db);
    if (!conhecidos.contains(nome)) {
        Sql check(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME"), db);
        check.bind(QStringLiteral("NOME"), nome).exec();
        check.next();
        if (check.integer(QStringLiteral("N")) != 1)
            throw SqlError(QStringLiteral("Gerador inexistente: %1").arg(generator));
        conhecidos.insert(nome);
    }
    const QString text = QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", 1) AS K FROM RDB$DATABASE");
    Sql q(text, db);
    q.exec();
    q.next();
    return q.int64(QStringLiteral("K"));
}

qint64 SqlTempo::nanossegundos()
{
    return g_nsNoBanco.load(std::memory_order_relaxed);
}
