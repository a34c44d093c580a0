// The internal chat: sending, the unread list each login sees, marking received messages
// read, and the main window's chat panel and icons driven by the one-second timer.

#include "Chat.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "TrabalhoDeFundo.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QThread>
#include <QtTest>

namespace {

// Fixed instant used for the clock and the message times. It prints as "10/03/2026 às 09:15:30",
// and addSecs(60) prints as 09:16:30.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(9, 15, 30));

// Inserts a user and returns the ID the database generates. The insert is committed before
// returning, so the user is visible outside the transaction.
int usuario(const QString& login)
{
    Transaction tx;
    Sql q("INSERT INTO USUARIO (LOGIN) VALUES (:L) RETURNING ID_USUARIO");
    q.bind("L", login).exec();
    q.next();
    const int id = q.integer("ID_USUARIO");
    tx.commit();
    return id;
}

// Returns the LIDA flag ("S" or "N") of the first row with that text, or "(nenhuma)" when no row
// matches, so a missing message is not mistaken for an unread one.
QString lida(const QString& mensagem)
{
    Sql q("SELECT LIDA FROM CHAT WHERE MENSAGEM = :M");
    q.bind("M", mensagem).exec();
    return q.next() ? q.text("LIDA") : QString("(nenhuma)");
}

int contarChat()
{
    Sql q("SELECT COUNT(*) AS N FROM CHAT");
    q.exec();
    q.next();
    return q.integer("N");
}

} // namespace

class TstChat : public QObject {
    Q_OBJECT

private slots:
    // Before each test the session is cleared and logged in as ADMIN, and the clock is fixed, so
    // every timestamp in the expected texts is predictable.
    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
        Clock::setFixed(kAgora);
    }
    void cleanup()
    {
        // The clock and the modal opener are restored because relogioEHistorico replaces both.
        Clock::reset();
        setModalOpener({});
    }

    void enviarLerEMarcar()
    {
        TestDatabase t;
        Chat::enviar("ADMIN", "MARIA", "Reunião às 10h", kAgora);
        Chat::enviar("MARIA", "ADMIN", "Ok, estarei lá", kAgora.addSecs(60));
        Chat::enviar("JOSE", "MARIA", "Outro assunto", kAgora.addSecs(90));

        // Both ADMIN and MARIA have unread messages in each direction. PEDRO neither sent nor
        // received any message.
        QVERIFY(Chat::temNaoLidas("ADMIN"));
        QVERIFY(Chat::temNaoLidas("MARIA"));
        QVERIFY(!Chat::temNaoLidas("PEDRO"));

        // ADMIN sees what it sent and what it received, not the others' messages.
        QCOMPARE(Chat::textoMensagens(Chat::naoLidas("ADMIN"), "ADMIN"),
                 QString("Enviada para: MARIA, 10/03/2026 às 09:15:30\n          Reunião às 10h\n"
                         "Recebida de: MARIA, 10/03/2026 às 09:16:30\n          Ok, estarei lá\n"));

        // MARIA hides the panel: what she received becomes read, what she sent stays unread.
        QCOMPARE(Chat::marcarLidas("MARIA"), 2);
        // The count of 2 is the two messages MARIA received, from ADMIN and from JOSE. The message
        // she sent keeps "N".
        QCOMPARE(lida("Reunião às 10h"), QString("S"));
        QCOMPARE(lida("Outro assunto"), QString("S"));
        QCOMPARE(lida("Ok, estarei lá"), QString("N"));
        QVERIFY(!Chat::temNaoLidas("MARIA"));
        // ADMIN's sent message drops out of ADMIN's list once MARIA has read it.
        QCOMPARE(Chat::textoMensagens(Chat::naoLidas("ADMIN"), "ADMIN"),
                 QString("Recebida de: MARIA, 10/03/2026 às 09:16:30\n          Ok, estarei lá\n"));
        // Marking again returns 0, because nothing addressed to MARIA is left unread.
        QCOMPARE(Chat::marcarLidas("MARIA"), 0);
    }

    void mensagemParaSiMesmoApareceDuasVezes()
    {
        TestDatabase t;
        Chat::enviar("ADMIN", "ADMIN", "lembrete", kAgora);
        QCOMPARE(Chat::textoMensagens(Chat::naoLidas("ADMIN"), "ADMIN"),
                 QString("Enviada para: ADMIN, 10/03/2026 às 09:15:30\n          lembrete\n"
                         "Recebida de: ADMIN, 10/03/2026 às 09:15:30\n          lembrete\n"));
    }

    void textosComAspasELimite()
    {
        TestDatabase t;
        // An apostrophe is just a character.
        Chat::enviar("ADMIN", "MARIA", "D'Ávila ligou; sofá 2'' pronto", kAgora);
        // Single and doubled apostrophes are stored as typed and found by exact text.
        QCOMPARE(lida("D'Ávila ligou; sofá 2'' pronto"), QString("N"));
        // 250 characters fit; 251 are refused by the database and nothing is sent.
        Chat::enviar("ADMIN", "MARIA", QString(250, 'x'), kAgora);
        // The count of 2 shows that the refused 251-character send left no row.
        QVERIFY_THROWS_EXCEPTION(SqlError, Chat::enviar("ADMIN", "MARIA", QString(251, 'x'), kAgora));
        QCOMPARE(contarChat(), 2);
    }

    void loginsAtivosSemExcluidos()
    {
        TestDatabase t;
        usuario("ZULMIRA");
        const int excluido = usuario("BETO");
        usuario("CARLA");
        Sql("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:U)").bind("U", excluido).exec();
        // BETO is left out because his ID is in ANULACAO. The list is sorted by login, and it
        // includes ADMIN even though ADMIN is not inserted here.
        QCOMPARE(Chat::loginsAtivos(), (QStringList{"ADMIN", "CARLA", "ZULMIRA"}));
    }

    // ---------------------------------------------------------------- the chat panel

    void painelEnviaEEsconde()
    {
        TestDatabase t;
        tParametros().carregar();
        usuario("MARIA");
        ScriptedDialogs dlg;
        TFrmQEV f;
        // With nothing unread for ADMIN, Image7 is shown and Image6 is hidden. A received message
        // later swaps them.
        QVERIFY(!f.Image7->isHidden());
        QVERIFY(f.Image6->isHidden());

        f.Image7Click();
        QVERIFY(!f.Panel5->isHidden());
        // The two entries are the active logins, ADMIN and MARIA. No recipient is chosen at first.
        QCOMPARE(f.cbFiltroUsuario->count(), 2);
        QCOMPARE(f.cbFiltroUsuario->currentIndex(), -1);

        // Refusals, in order.
        f.Memo2->setPlainText("Olá");
        // The recipient is checked before the text. Neither refusal stores anything, as contarChat
        // confirms.
        f.Button3->click();
        QCOMPARE(dlg.last(), QString("Selecione o Destinatário da Mensagem!"));
        f.cbFiltroUsuario->setCurrentIndex(f.cbFiltroUsuario->findText("MARIA"));
        f.Memo2->clear();
        f.Button3->click();
        QCOMPARE(dlg.last(), QString("Digite a Mensagem a ser enviada!"));
        QCOMPARE(contarChat(), 0);

        f.Memo2->setPlainText("Olá, Maria");
        f.Button3->click();
        QCOMPARE(lida("Olá, Maria"), QString("N"));
        // The sent message is shown in the same format that textoMensagens produces.
        QCOMPARE(f.Memo1->toPlainText(), QString("Enviada para: MARIA, 10/03/2026 às 09:15:30\n          Olá, Maria\n"));
        QVERIFY(f.Memo2->toPlainText().isEmpty());
        // Sending raised no dialog beyond the two refusals.
        QCOMPARE(dlg.messages().size(), 2);

        // A message sent to ADMIN: the next tick shows the large icon and refills the open panel.
        // The tick asks on a thread and connection of its own.
        Chat::enviar("MARIA", "ADMIN", "Recebido!", kAgora.addSecs(30));
        QThread* onde = nullptr;
        // The hook records which thread runs the "chat" job.
        TrabalhoDeFundo::antesDeTrabalhar() = [&onde](const QString& nome) {
            if (nome == QLatin1String("chat"))
                onde = QThread::currentThread();
        };
        // Waits for any job already running, then fires a tick and waits for its job. The hook is
        // then cleared so later ticks are not recorded.
        QTRY_VERIFY(!f.chatEmAndamento());
        f.Timer1Timer();
        QTRY_VERIFY(!f.chatEmAndamento());
        TrabalhoDeFundo::antesDeTrabalhar() = nullptr;
        // The job ran on a thread other than the test's own thread.
        QVERIFY(onde && onde != QThread::currentThread());
        QVERIFY(f.Image7->isHidden());
        QVERIFY(!f.Image6->isHidden());
        // The message was sent 30 seconds after kAgora, so it shows 09:16:00.
        QVERIFY(f.Memo1->toPlainText().contains("Recebida de: MARIA, 10/03/2026 às 09:16:00\n          Recebido!\n"));

        // "Esconder e Limpar Recebidas": received messages read, panel cleared and hidden.
        f.Button2->click();
        QVERIFY(f.Panel5->isHidden());
        QVERIFY(f.Memo1->toPlainText().isEmpty());
        QCOMPARE(f.cbFiltroUsuario->currentIndex(), -1);
        QCOMPARE(lida("Recebido!"), QString("S"));
        // Only ADMIN's received messages are marked. The message ADMIN sent stays unread until
        // MARIA marks hers.
        QCOMPARE(lida("Olá, Maria"), QString("N")); // MARIA hasn't read it yet
        QTRY_VERIFY(!f.chatEmAndamento());
        f.Timer1Timer();
        QTRY_VERIFY(!f.chatEmAndamento());
        // The next tick finds nothing unread for ADMIN, so the icons return to their first state.
        QVERIFY(!f.Image7->isHidden());
        QVERIFY(f.Image6->isHidden());
    }

    void mensagemRecusadaPeloBancoEMostrada()
    {
        TestDatabase t;
        tParametros().carregar();
        usuario("MARIA");
        ScriptedDialogs dlg;
        TFrmQEV f;
        f.Image6Click();
        f.cbFiltroUsuario->setCurrentIndex(f.cbFiltroUsuario->findText("MARIA"));
        f.Memo2->setPlainText(QString(251, 'y'));
        f.Button3->click();
        QCOMPARE(dlg.messages().size(), 1);
        QCOMPARE(dlg.shown().first().kind, MessageKind::Error);
        QCOMPARE(contarChat(), 0);
        QCOMPARE(f.Memo2->toPlainText().size(), 251); // kept for correction
    }

    void relogioEHistorico()
    {
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        // The time is changed after the form is built, and the tick copies it into status panels 0
        // and 1.
        Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
        f.Timer1Timer();
        QCOMPARE(f.painel(0), QString("31/12/2026"));
        QCOMPARE(f.painel(1), QString("23:59:58"));
        // The timer is the session's one-second clock.
        QCOMPARE(f.Timer1->interval(), 1000);
        QVERIFY(f.Timer1->isActive());

        // "Ver Histórico" opens the history screen once it exists.
        QVERIFY(!f.Button4->isEnabled());
        registrarTela("TFrmChat", [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName("TFrmChat");
            return d;
        });
        f.Timer1Timer();
        QVERIFY(f.Button4->isEnabled());
        QString aberta;
        // The opener records which dialog was asked for and returns Rejected, so nothing blocks
        // the test.
        setModalOpener([&](QDialog* d) {
            aberta = d->objectName();
            return int(QDialog::Rejected);
        });
        f.Button4->click();
        QCOMPARE(aberta, QString("TFrmChat"));
    }
};

QTEST_MAIN(TstChat)
#include "tst_chat.moc"
