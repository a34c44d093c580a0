#pragma once
// The sweep of every text box (Varredura.cpp): one test object per subsystem, which sweeps
// the screens that subsystem registers. Each subsystem's test program (tst_textos.cpp, built
// once per subsystem) runs one of them, so ctest runs the subsystems side by side.

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

class TstTextos : public QObject {
    Q_OBJECT
public:
    // `subsistema`: shell, catalogue, receivables, tools, sales, payables, production, staff;
    // a subsystem whose sweep is long is shared among `partes` programs, this one sweeping
    // part `parte` (1 to `partes`) of its screens.
    explicit TstTextos(const QString& subsistema, int parte = 1, int partes = 1);

private slots:
    void initTestCase();
    void varredura_data();
    void varredura();
    void cleanupTestCase();

private:
    QString m_subsistema;
    int m_parte;
    int m_partes;
    QStringList m_telas;
    QTimer m_vigia;
    QTemporaryDir m_pastaPrograma;
};
