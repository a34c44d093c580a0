#include "Clock.h"
#include "Dialogs.h"
#include "LogConsulta.h"
#include "ReportPreview.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitLog.h"
#include "UnitRelLog.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

void usuario(const QString& login)
{
    Sql("INSERT INTO USUARIO (LOGIN) VALUES (:L)").bind("L", login).exec();
}

void log(const QString& usuario, const QDate& data, const QTime& hora, const QString& operacao)
{
    Sql("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (:U, :O, :D, :H)")
        .bind("U", usuario)
        .bind("O", operacao)
        .bind("D", data)
        .bind("H", hora)
        .exec();
}

const QDate dia1(2024, 3, 4), dia2(2024, 3, 5), dia3(2024, 3, 6);

// Rows written out of order, over three days and three users (one deleted, one whose login
// carries an apostrophe).
void fixture()
{
    usuario("MARIA");
    usuario("D'AVILA");
    usuario("JOSE");
    Sql("INSERT INTO ANULACAO (ID_USUARIO) SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'JOSE'").exec();
    log("MARIA", dia2, QTime(15, 0), "M2-15");
    log("JOSE", dia2, QTime(9, 30), "J2-0930");
    log("MARIA", dia1, QTime(18, 0), "M1-18");
    log("D'AVILA", dia2, QTime(11, 0), "A2-11");
    log("MARIA", dia2, QTime(8, 0), "M2-08");
    log("JOSE", dia3, QTime(7, 0), "J3-07");
}

QStringList operacoes(const RowModel* m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->texto(r, "OPERACAO");
    return out;
}

} // namespace

class TstLog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Sessao::atual().usuario = "ADMIN";
        Sessao::atual().IMPRIME = true;
        Clock::setFixed(QDateTime(dia3, QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::reset();
        setModalOpener({});
        setReportViewer({});
    }

    void viewerListsEveryRowByDateAndTime()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmLog f;
        mostrar(f);
        QCOMPARE(f.windowTitle(), QString("Log de Registro"));
        QCOMPARE(operacoes(f.modelo()), (QStringList{"M1-18", "M2-08", "J2-0930", "A2-11", "M2-15", "J3-07"}));
        QCOMPARE(f.modelo()->headerData(0, Qt::Horizontal).toString(), QString("Data"));
        QCOMPARE(f.modelo()->headerData(3, Qt::Horizontal).toString(), QString("Operação"));
        QCOMPARE(f.modelo()->texto(0, "DATA"), QString("04/03/2024"));
        QCOMPARE(f.modelo()->texto(0, "HORA"), QString("18:00:00"));
        QVERIFY(!achar<QFrame>(&f, "PanelFiltros")->isVisible());

        // "Ordenar Por" sorts by the grid column the combo names.
        auto* ordem = achar<QComboBox>(&f, "cbOrdem");
        QCOMPARE(ordem->currentText(), QString("Data"));
        ordem->setCurrentIndex(ordem->findText("Usuário"));
        achar<QPushButton>(&f, "btnOrdenar")->click();
        QCOMPARE(f.modelo()->texto(0, "USUARIO"), QString("D'AVILA"));
        QCOMPARE(f.modelo()->texto(5, "USUARIO"), QString("MARIA"));
        ordem->setCurrentIndex(ordem->findText("Hora"));
        achar<QPushButton>(&f, "btnOrdenar")->click();
        QCOMPARE(operacoes(f.modelo()).first(), QString("J3-07"));
        QCOMPARE(operacoes(f.modelo()).last(), QString("M1-18"));
    }

    void filterByDayOrUserWithTheArrowKeysSwitching()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmLog f;
        mostrar(f);
        auto* painel = achar<QFrame>(&f, "PanelFiltros");
        auto* rbUsuario = achar<QRadioButton>(&f, "rbUsuario");
        auto* rbData = achar<QRadioButton>(&f, "rbData");
        auto* cb = achar<QComboBox>(&f, "cbFiltroUsuario");
        auto* dt = achar<QDateEdit>(&f, "dtpFiltroData");

        achar<QPushButton>(&f, "btnFiltros")->click();
        QVERIFY(painel->isVisible());
        QVERIFY(rbUsuario->isChecked());
        QVERIFY(cb->isVisible());
        QVERIFY(!dt->isVisible());
        QVERIFY(cb->hasFocus());
        QCOMPARE(cb->currentIndex(), -1);
        QStringList logins;
        for (int i = 0; i < cb->count(); ++i)
            logins << cb->itemText(i);
        QCOMPARE(logins, (QStringList{"ADMIN", "D'AVILA", "JOSE", "MARIA"})); // deleted users too

        // Down in the user choice switches to the date, which starts on today.
        QTest::keyClick(cb, Qt::Key_Down);
        QVERIFY(rbData->isChecked());
        QCOMPARE(cb->currentIndex(), -1);
        QVERIFY(dt->isVisible());
        QVERIFY(!cb->isVisible());
        QVERIFY(dt->hasFocus());
        QCOMPARE(dt->date(), dia3);
        // Up goes back, without changing the date.
        QTest::keyClick(dt, Qt::Key_Up);
        QVERIFY(rbUsuario->isChecked());
        QVERIFY(cb->isVisible());
        QCOMPARE(dt->date(), dia3);
        QTest::keyClick(cb, Qt::Key_Down);

        // A day: that day's rows of every user, in time order; Enter searches.
        dt->setDate(dia2);
        QTest::keyClick(dt, Qt::Key_Return);
        QCOMPARE(operacoes(f.modelo()), (QStringList{"M2-08", "J2-0930", "A2-11", "M2-15"}));
        QVERIFY(!painel->isVisible());

        // A user: the login is compared as a value, apostrophe and all.
        achar<QPushButton>(&f, "btnFiltros")->click();
        QVERIFY(rbUsuario->isChecked());
        cb->setCurrentIndex(cb->findText("D'AVILA"));
        achar<QPushButton>(&f, "btnLocalizar")->click();
        QCOMPARE(operacoes(f.modelo()), QStringList{"A2-11"});
        achar<QPushButton>(&f, "btnFiltros")->click();
        cb->setCurrentIndex(cb->findText("MARIA"));
        achar<QPushButton>(&f, "btnLocalizar")->click();
        QCOMPARE(operacoes(f.modelo()), (QStringList{"M1-18", "M2-08", "M2-15"}));

        // No user chosen finds the rows without a user: none.
        achar<QPushButton>(&f, "btnFiltros")->click();
        achar<QPushButton>(&f, "btnLocalizar")->click();
        QCOMPARE(f.modelo()->rowCount(), 0);

        // Esc, or the "x", hides the panel without searching; the viewer writes nothing.
        achar<QPushButton>(&f, "btnFiltros")->click();
        QTest::keyClick(cb, Qt::Key_Escape);
        QVERIFY(!painel->isVisible());
        QVERIFY(f.isVisible());
        achar<QPushButton>(&f, "btnFiltros")->click();
        auto* x = achar<QLabel>(&f, "lblFechar");
        QCOMPARE(x->toolTip(), QString("Fechar Consulta"));
        QTest::mouseClick(x, Qt::LeftButton);
        QVERIFY(!painel->isVisible());
        Sql n("SELECT COUNT(*) AS N FROM LOG");
        n.exec();
        n.next();
        QCOMPARE(n.integer("N"), 6);
    }

    // A long log opens on its first rows while the whole is read: the first look is the
    // report's first n lines, in its order (rows of the same second in the order written), no
    // count; the report built with a first look is the one built without, for everyone or one user.
    void primeiraVistaDoLog()
    {
        TestDatabase t;
        fixture();
        log("MARIA", dia2, QTime(15, 0), "M2-15b");
        for (const std::optional<QString>& usuario : {std::optional<QString>(), std::optional<QString>("MARIA")}) {
            ReportContent sem;
            LogConsulta::montarRelatorio(sem, usuario);
            QStringList todas;
            for (const ReportLine& l : sem.lines)
                todas << l.cells.value(3);
            QCOMPARE(todas, usuario ? (QStringList{"M1-18", "M2-08", "M2-15", "M2-15b"})
                                    : (QStringList{"M1-18", "M2-08", "J2-0930", "A2-11", "M2-15", "M2-15b", "J3-07"}));
            for (int primeiras : {1, 3, int(todas.size()) - 1, int(todas.size()), 50}) {
                const QString caso = QString("%1 %2").arg(usuario.value_or("todos")).arg(primeiras);
                QList<ReportContent> vistas;
                ReportContent r;
                r.title = "Relatório de Log de Registro";
                LogConsulta::montarRelatorio(r, usuario, Database::session(), [&](const ReportContent& v) { vistas << v; },
                                             primeiras);
                QVERIFY2(r.lines.size() == sem.lines.size() && r.summary == sem.summary, qPrintable(caso));
                for (int i = 0; i < r.lines.size(); ++i)
                    QVERIFY2(r.lines[i].cells == sem.lines[i].cells, qPrintable(caso));
                QVERIFY2(vistas.size() == (primeiras <= todas.size() ? 1 : 0), qPrintable(caso));
                if (vistas.isEmpty())
                    continue;
                QCOMPARE(int(vistas[0].lines.size()), primeiras);
                for (int i = 0; i < primeiras; ++i)
                    QVERIFY2(vistas[0].lines[i].cells == sem.lines[i].cells, qPrintable(caso));
                QVERIFY2(vistas[0].summary.isEmpty(), qPrintable(caso));
                QCOMPARE(vistas[0].title, r.title);
                QCOMPARE(vistas[0].columns.size(), 4);
            }
        }
    }

    void reportOfAllUsersOrOne()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        usuario("PEDRO");
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmRelLog rel;
        mostrar(rel);
        QCOMPARE(rel.windowTitle(), QString("Relatório - Log de Registro"));
        auto* cb = achar<QComboBox>(&rel, "cbUsuarios");
        QCOMPARE(cb->currentText(), QString("T O D O S   O S   U S U Á R I O S"));
        QVERIFY(cb->findText("JOSE") > 0); // deleted users stay in the choice

        // Everyone: the printing's own row is among them, so the report is never empty.
        rel.Imprimir();
        QCOMPARE(vistos.size(), 1);
        const ReportContent& r = vistos[0];
        QCOMPARE(r.title, QString("Relatório de Log de Registro"));
        QCOMPARE(r.filter, QString("T O D O S   O S   U S U Á R I O S")); // printed in parentheses
        QCOMPARE(r.columns.size(), 4);
        QCOMPARE(r.columns[0].caption, QString("DATA"));
        QCOMPARE(r.columns[2].caption, QString("USUÁRIO"));
        QCOMPARE(r.columns[3].caption, QString("AÇÃO"));
        QCOMPARE(r.detailCount(), 7);
        QCOMPARE(r.lines[0].cells, (QStringList{"04/03/2024", "18:00:00", "MARIA", "M1-18"}));
        QCOMPARE(r.lines[6].cells, (QStringList{"06/03/2024", "10:00:00", "ADMIN", "Imprimiu Relatório de Log de Registro"}));
        QCOMPARE(r.summary, QStringList{"TOTAL DE LOGs: 7"});

        // One user, by Enter in the choice; a second printing counts from zero again.
        cb->setCurrentIndex(cb->findText("MARIA"));
        QTest::keyClick(cb, Qt::Key_Return);
        rel.Imprimir();
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(vistos[2].filter, QString("MARIA"));
        QCOMPARE(vistos[2].detailCount(), 3);
        QCOMPARE(vistos[2].summary, QStringList{"TOTAL DE LOGs: 3"});
        QCOMPARE(vistos[1].summary, vistos[2].summary);

        // A user without rows: told, and no preview.
        cb->setCurrentIndex(cb->findText("PEDRO"));
        rel.Imprimir();
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(d.messages(), QStringList{"Nenhum Registro Encontrado!"});
        Sql q("SELECT COUNT(*) AS N FROM LOG WHERE OPERACAO = 'Imprimiu Relatório de Log de Registro'");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 4);

        // Esc in the choice leaves.
        QTest::keyClick(cb, Qt::Key_Escape);
        QVERIFY(!rel.isVisible());
    }
};

QTEST_MAIN(TstLog)
#include "tst_log.moc"
