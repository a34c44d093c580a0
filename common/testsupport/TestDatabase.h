#pragma once
// A fresh database for every test case: the schema is applied once per test program into
// a template file, and each case gets its own copy of it, opened as the session connection.

#include "Sql.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestDatabase {
public:
    // Copies the template (made on first use) and opens it as Database::session().
    TestDatabase();
    ~TestDatabase();

    Database& db() { return *m_db; }
    QString path() const { return m_path; }
    QString folder() const;
    // A second, independent connection to the same file (another workstation).
    std::unique_ptr<Database> openAnother(const QString& name);

    static QString adminPassword() { return QStringLiteral("SENHA-DE-TESTE"); }
    static QString templatePath();

private:
    QString m_path;
    std::unique_ptr<Database> m_db;
};
