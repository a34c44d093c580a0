#include "TestDatabase.h"

#include "DatabaseCreator.h"
#include "FirebirdEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvalith-test-XXXXXX"));
    return dir;
}

QString makeTemplate()
{
    QString error;
    if (!scratch().isValid())
        qFatal("no scratch folder for test databases");
    // Tests may be pointed at a server by ORVALITH_TEST_SERVER=host (the file then lives there).
    if (!FirebirdEnv::prepare(scratch().path(), &error))
        qFatal("%s", qPrintable(error));
    const QString path = scratch().filePath(QStringLiteral("modelo.fdb"));
    ConnectionSettings s = ConnectionSettings::load(QString(), path);
    if (!DatabaseCreator::create(s, TestDatabase::adminPassword(), &error))
        qFatal("could not create the test database: %s", qPrintable(error));
    return path;
}

int g_counter = 0;

} // namespace

QString TestDatabase::templatePath()
{
    static const QString path = makeTemplate();
    return path;
}

TestDatabase::TestDatabase()
{
    // A statement that waits on another connection gives up after a minute (or
    // ORVALITH_TESTE_ESPERA_S seconds) and fails saying so, instead of hanging the test until
    // the test framework's own limit ends the whole program.
    bool temLimite = false;
    const int limite = qEnvironmentVariableIntValue("ORVALITH_TESTE_ESPERA_S", &temLimite);
    Database::limitarEsperas(temLimite ? limite : 60);
    const QString tpl = templatePath();
    m_path = scratch().filePath(QStringLiteral("caso-%1.fdb").arg(++g_counter));
    QFile::remove(m_path);
    if (!QFile::copy(tpl, m_path))
        qFatal("could not copy the test database");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_db = std::make_unique<Database>(QStringLiteral("Conexao"));
    QString error;
    if (!m_db->open(ConnectionSettings::load(QString(), m_path), &error))
        qFatal("could not open the test database: %s", qPrintable(error));
    Database::setSession(m_db.get());
}

TestDatabase::~TestDatabase()
{
    if (Database::hasSession() && &Database::session() == m_db.get())
        Database::setSession(nullptr);
    m_db.reset();
    QFile::remove(m_path);
}

QString TestDatabase::folder() const
{
    return scratch().path();
}

std::unique_ptr<Database> TestDatabase::openAnother(const QString& name)
{
    auto other = std::make_unique<Database>(name);
    QString error;
    if (!other->open(ConnectionSettings::load(QString(), m_path), &error))
        qFatal("could not open a second connection: %s", qPrintable(error));
    return other;
}
