/*
 * Tests the chat history screen TFrmChat. With the session's MOVIMENTOS flag set, the screen lists
 * every message oldest first, with the grid on the newest. Without the flag it lists only the
 * logged-in user's own conversations and offers no filters. Further tests drive the filter panel
 * by user or by day and switch modes with the arrow keys, and open the screen by name. init fixes
 * the clock at 10:00 on dia3, so the date filter starts on that day; each test builds its own
 * TestDatabase and fixture, and cleanup resets the clock, the modal opener and the session.
 */
#include "Clock.h"
#include "Dialogs.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitChat.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Replaces the session: the login, plus the MOVIMENTOS flag that decides whether the screen shows
// every message.
void sessao(const QString& login, bool financeiro)
{
    Sessao& s = Sessao::atual();
    s.limpar();
    s.usuario = login;
    s.MOVIMENTOS = financeiro;
}

void usuario(const QString& login)
{
    // The login is bound as a value, so "D'AVILA" goes in with its apostrophe intact.
    Sql("INSERT INTO USUARIO (LOGIN) VALUES (:L)").bind("L", login).exec();
}

// Adds one chat row with bound values; lida "N" (the default) marks it unread and "S" read.
void mensagem(const QString& de, const QString& para, const QDate& data, const QTime& hora, const QString& texto,
              const QString& lida = "N")
{
    Sql("INSERT INTO CHAT (ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM, DATA, HORA, LIDA) VALUES (:E, :R, :M, :D, :H, :L)")
        .bind("E", de)
        .bind("R", para)
        .bind("M", texto)
        .bind("D", data)
        .bind("H", hora)
        .bind("L", lida)
        .exec();
}

// dia3 is also the day the fixed clock reports as today.
const QDate dia1(2024, 3, 4), dia2(2024, 3, 5), dia3(2024, 3, 6);

// Messages written out of order over three days; one login carries an apostrophe, one user
// was deleted, two messages share a second, one went to its own sender.
void fixture()
{
    usuario("MARIA");
    usuario("D'AVILA");
    usuario("JOSE");
    // JOSE is placed in ANULACAO, yet the tests expect him both in the login list and in his own
    // history.
    Sql("INSERT INTO ANULACAO (ID_USUARIO) SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'JOSE'").exec();
    // Sorted by day, then time, the oldest is "A>M 1-18" on dia1. On dia2 come the two 08:00
    // messages in insertion order, then 09:30, 11:00 and 15:00, and "J>D 3-07" comes last.
    mensagem("MARIA", "JOSE", dia2, QTime(15, 0), "M>J 2-15");
    mensagem("JOSE", "MARIA", dia2, QTime(9, 30), "J>M 2-0930", "S");
    mensagem("ADMIN", "MARIA", dia1, QTime(18, 0), "A>M 1-18", "S");
    mensagem("D'AVILA", "ADMIN", dia2, QTime(11, 0), "D>A 2-11");
    mensagem("MARIA", "MARIA", dia2, QTime(8, 0), "M>M a");
    mensagem("MARIA", "MARIA", dia2, QTime(8, 0), "M>M b");
    mensagem("JOSE", "D'AVILA", dia3, QTime(7, 0), "J>D 3-07");
}

QStringList mensagens(const RowModel* m)
{
    QStringList out;
    // Collects the MENSAGEM column in the model's row order, which is the order the grid shows.
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->texto(r, "MENSAGEM");
    return out;
}

// The grid stands on the newest message after every opening of the list.
bool naUltima(TFrmChat& f)
{
    // An empty model never counts as standing on the last row, so callers check this only when
    // messages are expected.
    return f.modelo()->rowCount() > 0 && f.grade()->currentIndex().row() == f.modelo()->rowCount() - 1;
}

int linhasDeLog()
{
    // Counts LOG rows directly, to show that using the screen writes no audit entry.
    Sql q("SELECT COUNT(*) AS N FROM LOG");
    q.exec();
    q.next();
    return q.integer("N");
}

} // namespace

class TstHistoricoChat : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sessao("ADMIN", true);
        Clock::setFixed(QDateTime(dia3, QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::reset();
        setModalOpener({});
        Sessao::atual().limpar();
    }

    void financeiroSeesEveryMessageOldestFirstStandingOnTheNewest()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmChat f;
        mostrar(f);
        QCOMPARE(f.windowTitle(), QString("Histórico de Chat"));
        // True because init logged in ADMIN with the financeiro flag.
        QVERIFY(f.mostraTodas());
        QCOMPARE(mensagens(f.modelo()),
                 (QStringList{"A>M 1-18", "M>M a", "M>M b", "J>M 2-0930", "D>A 2-11", "M>J 2-15", "J>D 3-07"}));
        QVERIFY(naUltima(f));

        QStringList titulos;
        for (int c = 0; c < f.modelo()->columnCount(); ++c)
            titulos << f.modelo()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Data", "Hora", "Enviado de", "Enviado Para", "Mensagem", "Recebida?"}));
        // The date is shown day first, then month, then the four-digit year; the time is shown
        // with seconds.
        QCOMPARE(f.modelo()->texto(0, "DATA"), QString("04/03/2024"));
        QCOMPARE(f.modelo()->texto(0, "HORA"), QString("18:00:00"));
        QCOMPARE(f.modelo()->texto(0, "ID_USUARIO_ENVIO"), QString("ADMIN"));
        QCOMPARE(f.modelo()->texto(0, "ID_USUARIO_RECEB"), QString("MARIA"));
        QCOMPARE(f.modelo()->texto(0, "LIDA"), QString("S"));
        // Row 6 is the newest message, "J>D 3-07", which was inserted unread.
        QCOMPARE(f.modelo()->texto(6, "LIDA"), QString("N"));

        auto* filtros = achar<QPushButton>(&f, "JvXPButton1");
        QCOMPARE(filtros->text(), QString("Filtros"));
        QVERIFY(filtros->isVisible());
        // The panel stays hidden until Filtros is clicked.
        QVERIFY(!achar<QFrame>(&f, "PanelFiltros")->isVisible());
        QCOMPARE(achar<QPushButton>(&f, "JvXPButton6")->text(), QString("Sair"));
        QStringList menu;
        for (QAction* a : achar<QMenuBar>(&f, "MainMenu1")->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"ATALHOS:", "|| Sair - (Ctrl + X) ||"}));
        QCOMPARE(achar<QAction>(&f, "Sair1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));

        // Reading the history writes nothing; Sair closes it.
        QCOMPARE(linhasDeLog(), 0);
        QVERIFY(d.texts().isEmpty());
        achar<QPushButton>(&f, "JvXPButton6")->click();
        QVERIFY(!f.isVisible());
        // Leaving through Sair closes the dialog as Rejected.
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }

    void withoutFinanceiroOnlyOnesOwnConversationsAndNoFilters_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("sent, received and to oneself")
            << "MARIA" << QStringList{"A>M 1-18", "M>M a", "M>M b", "J>M 2-0930", "M>J 2-15"};
        QTest::newRow("login with an apostrophe") << "D'AVILA" << QStringList{"D>A 2-11", "J>D 3-07"};
        QTest::newRow("a deleted user still sees his own") << "JOSE" << QStringList{"J>M 2-0930", "M>J 2-15", "J>D 3-07"};
        // PEDRO has no USUARIO row and no messages, so the list is empty.
        QTest::newRow("no conversation") << "PEDRO" << QStringList{};
    }
    void withoutFinanceiroOnlyOnesOwnConversationsAndNoFilters()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, esperadas);
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        sessao(login, false);
        TFrmChat f;
        mostrar(f);
        QVERIFY(!f.mostraTodas());
        QCOMPARE(mensagens(f.modelo()), esperadas);
        // The empty case has no row to stand on.
        if (!esperadas.isEmpty())
            QVERIFY(naUltima(f));
        QVERIFY(!achar<QPushButton>(&f, "JvXPButton1")->isVisible());
        // The panel cannot be reached some other way either.
        f.Filtros();
        // Calling Filtros directly also leaves the panel hidden for a user without the flag.
        QVERIFY(!achar<QFrame>(&f, "PanelFiltros")->isVisible());
        f.Localizar();
        // Localizar keeps the same restricted list.
        QCOMPARE(mensagens(f.modelo()), esperadas);
        QVERIFY(d.texts().isEmpty());
    }

    void filterByUserOrDayWithTheArrowKeysSwitching()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmChat f;
        mostrar(f);
        auto* painel = achar<QFrame>(&f, "PanelFiltros");
        auto* rbUsuario = achar<QRadioButton>(&f, "RadioButton1");
        auto* rbData = achar<QRadioButton>(&f, "RadioButton2");
        auto* cb = achar<QComboBox>(&f, "cbFiltroUsuario");
        auto* dt = achar<QDateEdit>(&f, "edtFiltroData");
        auto* filtros = achar<QPushButton>(&f, "JvXPButton1");
        auto* aplicar = achar<QPushButton>(&f, "JvXPButton5");
        QCOMPARE(rbUsuario->text(), QString("Usuário"));
        QCOMPARE(rbData->text(), QString("Data"));
        QCOMPARE(achar<QLabel>(&f, "lblFiltros")->text(), QString("Filtros"));

        // "Filtros": the panel in user mode, the login box empty, holding every login.
        filtros->click();
        QVERIFY(painel->isVisible());
        QVERIFY(rbUsuario->isChecked());
        QVERIFY(cb->isVisible());
        QVERIFY(!dt->isVisible());
        QVERIFY(cb->hasFocus());
        // An index of -1 means no login is selected when the panel opens.
        QCOMPARE(cb->currentIndex(), -1);
        QStringList logins;
        for (int i = 0; i < cb->count(); ++i)
            logins << cb->itemText(i);
        // The list is in alphabetical order and includes ADMIN, which fixture never inserts.
        QCOMPARE(logins, (QStringList{"ADMIN", "D'AVILA", "JOSE", "MARIA"})); // deleted users too

        // An empty login box lists nothing, and the panel hides.
        aplicar->click();
        // With no login chosen, the filter matches no message and the grid is empty.
        QCOMPARE(f.modelo()->rowCount(), 0);
        QVERIFY(!painel->isVisible());

        // A login: what it sent or received, the login compared as a value, apostrophe and all.
        filtros->click();
        cb->setCurrentIndex(cb->findText("D'AVILA"));
        aplicar->click();
        QCOMPARE(mensagens(f.modelo()), (QStringList{"D>A 2-11", "J>D 3-07"}));
        QVERIFY(naUltima(f));
        filtros->click();
        cb->setCurrentIndex(cb->findText("ADMIN"));
        QTest::keyClick(cb, Qt::Key_Return); // Enter applies as well
        // ADMIN's conversations: "A>M 1-18", which ADMIN sent, and "D>A 2-11", which ADMIN
        // received.
        QCOMPARE(mensagens(f.modelo()), (QStringList{"A>M 1-18", "D>A 2-11"}));
        QVERIFY(!painel->isVisible());

        // Down in the login box switches to the date, which starts on today; Up goes back.
        filtros->click();
        cb->setCurrentIndex(cb->findText("MARIA"));
        QTest::keyClick(cb, Qt::Key_Down);
        QVERIFY(rbData->isChecked());
        QVERIFY(dt->isVisible());
        QVERIFY(!cb->isVisible());
        QVERIFY(dt->hasFocus());
        // The date starts on the clock's fixed day, dia3.
        QCOMPARE(dt->date(), dia3);
        QCOMPARE(cb->currentText(), QString("MARIA")); // the login box is left as it was
        QTest::keyClick(dt, Qt::Key_Up);
        QVERIFY(rbUsuario->isChecked());
        QVERIFY(cb->isVisible());
        QVERIFY(!dt->isVisible());
        // Going back to user mode clears the login, so "MARIA" is gone.
        QCOMPARE(cb->currentIndex(), -1); // user mode empties the login box again

        // A day: that day's messages of every login, by time, same-second ones in order.
        rbData->click();
        QCOMPARE(dt->date(), dia3);
        dt->setDate(dia2);
        aplicar->click();
        // All five dia2 messages, whatever the login; the two 08:00 ones keep their insertion
        // order.
        QCOMPARE(mensagens(f.modelo()), (QStringList{"M>M a", "M>M b", "J>M 2-0930", "D>A 2-11", "M>J 2-15"}));
        QVERIFY(naUltima(f));
        QVERIFY(!painel->isVisible());
        // "Filtros" always reopens in user mode.
        filtros->click();
        QVERIFY(rbUsuario->isChecked());
        QVERIFY(!dt->isVisible());

        // The "x", and Esc, hide the panel without applying anything.
        auto* x = achar<QLabel>(&f, "Label2");
        QCOMPARE(x->text(), QString("x"));
        QTest::mouseClick(x, Qt::LeftButton);
        QVERIFY(!painel->isVisible());
        filtros->click();
        QTest::keyClick(cb, Qt::Key_Escape);
        QVERIFY(!painel->isVisible());
        QVERIFY(f.isVisible());
        // Still the five rows of the last day filter, because closing the panel without applying
        // leaves the list as it was.
        QCOMPARE(f.modelo()->rowCount(), 5);
        QCOMPARE(linhasDeLog(), 0);
        QVERIFY(d.texts().isEmpty());

        // Ctrl+X closes the screen.
        QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
        // Ctrl+X fires the Sair1 shortcut checked earlier.
        QVERIFY(!f.isVisible());
    }

    void openedByNameFromTheMainWindow()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        registrarTelasFerramentas();
        QString nome, titulo;
        int linhas = -1;
        setModalOpener([&](QDialog* tela) -> int {
            mostrar(*tela);
            nome = tela->objectName();
            titulo = tela->windowTitle();
            // Counts rows only when the opened dialog really is a TFrmChat; otherwise linhas stays
            // at -1 and the comparison fails.
            if (auto* chat = qobject_cast<TFrmChat*>(tela))
                linhas = chat->modelo()->rowCount();
            return QDialog::Rejected;
        });
        QVERIFY(abrirTela("TFrmChat"));
        QCOMPARE(nome, QString("FrmChat"));
        QCOMPARE(titulo, QString("Histórico de Chat"));
        // All seven messages, because init's session has the financeiro flag.
        QCOMPARE(linhas, 7);
    }
};

// Runs each private slot in turn, with init before and cleanup after each one; the _data slot
// feeds its rows to the test of the same name.
QTEST_MAIN(TstHistoricoChat)
#include "tst_historicochat.moc"
