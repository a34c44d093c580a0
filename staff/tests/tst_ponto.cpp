// The time-clock punch: free punches alternating, scheduled slots filled oldest first and
// never twice, the break rule on date and time, the password and the card, and the photo
// kept under the row's own key (or the punch kept without it when the camera fails).

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPonto.h"
#include "TestDatabase.h"
#include "UnitCadPonto.h"
#include "UnitCaptura.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace fixtures;

namespace {

// The fixed day all tests run on. init pins the clock to 08:00 of it, and scheduled slots and
// expected rows are built from it.
const QDate Hoje(2026, 3, 10);

// A stand-in camera that lets something happen while the photo is being taken.
class FonteComEvento : public FonteSimulada {
public:
    // An empty function is accepted; iniciar then skips it and only starts the base source.
    explicit FonteComEvento(std::function<void()> f) : m_f(std::move(f)) {}
    // Runs the callback before the base source starts, so whatever it does lands while the punch
    // form is taking its photo.
    bool iniciar(QString* erro) override
    {
        if (m_f)
            m_f();
        // The base simulated source decides whether starting succeeded, so the callback cannot
        // make the camera fail.
        return FonteSimulada::iniciar(erro);
    }

private:
    std::function<void()> m_f;
};

// A stand-in camera whose first picture arrives some time after it starts (never, with -1).
class FonteAtrasada : public FonteCaptura {
public:
    // m_ms is the delay in milliseconds before the one frame. Any negative value means no frame is
    // ever sent.
    explicit FonteAtrasada(int ms) : m_ms(ms) {}
    // Always reports success, so the capture form sees a working camera and can only notice
    // silence through its first-frame wait.
    bool iniciar(QString*) override
    {
        // With m_ms at 50, a single-shot timer fires 50 ms after start and delivers one 64x48 dark
        // blue frame. Because the timer is bound to this object, it never fires after the source
        // is destroyed.
        if (m_ms >= 0)
            QTimer::singleShot(m_ms, this, [this] {
                m_imagem = QImage(64, 48, QImage::Format_RGB32);
                m_imagem.fill(Qt::darkBlue);
                emit quadroNovo();
            });
        return true;
    }
    // Clearing the image makes quadro() return a null image once capture stops.
    void parar() override { m_imagem = QImage(); }
    QImage quadro() const override { return m_imagem; }

private:
    int m_ms;
    QImage m_imagem;
};

} // namespace

// Each slot builds its own TestDatabase, so rows never carry over between tests. Process-wide
// state such as the clock, the session flags and the capture hooks is set in init and undone in
// cleanup.
class TstPonto : public QObject {
    Q_OBJECT
private slots:
    // Sets every right, then turns off full access and kiosk mode so each test starts as an
    // ordinary user. It pins the clock at 08:00 on Hoje and points ORVALITH_HOME at m_pasta, so
    // photos are written under the temporary folder.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().ACESSO_TOTAL = false;
        Sessao::atual().ModoPonto = false;
        Clock::setFixed(QDateTime(Hoje, QTime(8, 0)));
        qputenv("ORVALITH_HOME", m_pasta.path().toUtf8());
    }
    // The capture source factory, the first-frame wait and the clock are global. Restoring them
    // here keeps one test's camera or time from leaking into the next.
    void cleanup()
    {
        definirFonteCaptura({});
        TFrmCaptura::definirEsperaPrimeiroQuadro(TFrmCaptura::EsperaPrimeiroQuadroPadrao);
        Clock::reset();
    }

    // Free mode, where configurarPonto gets false: the punch type comes from the employee's last
    // punch, not from any schedule.
    void livreAlternaEntradaESaida()
    {
        TestDatabase t;
        configurarPonto(false);
        funcionario({Ana, "ANA"});
        // The first punch of the day has no earlier row, so it is an Entrada. Each later one flips
        // the previous type.
        const Ponto::Registro r1 = bater(Ana, "08:00");
        const Ponto::Registro r2 = bater(Ana, "12:00");
        const Ponto::Registro r3 = bater(Ana, "13:00");
        QCOMPARE((QStringList{r1.tipo, r2.tipo, r3.tipo}), (QStringList{"Entrada", "Saída", "Entrada"}));
        // Free punches store midnight as HORA_DEFINIDA, today as DATA_DEFINIDA and the real time
        // in HORA, with N in both flag columns.
        QCOMPARE(linhasDe("SELECT TIPO, HORA_DEFINIDA, DATA_DEFINIDA, HORA, MARCACAO_AUTO, ABONADO FROM PONTO ORDER BY ID_PONTO"),
                 (QStringList{"E|00:00:00.000|2026-03-10|08:00:00.000|N|N", "S|00:00:00.000|2026-03-10|12:00:00.000|N|N",
                              "E|00:00:00.000|2026-03-10|13:00:00.000|N|N"}));
        // The log names the type, the new row's key and the employee.
        QCOMPARE(logs().last(), "Registrou Ponto de Entrada -> " + QString::number(r3.id) + " (ANA)");
    }

    void agendadoPreencheAMaisAntiga()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        // Yesterday's 18:00 exit is older than today's 08:00 entry, so the 07:58 punch fills it
        // and takes its type S rather than alternating.
        const int ontem = vaga(Ana, Hoje.addDays(-1), "18:00", "S");
        const int e1 = vaga(Ana, Hoje, "08:00", "E");
        const Ponto::Registro r = bater(Ana, "07:58");
        QCOMPARE(r.id, ontem);
        QCOMPARE(r.tipo, QString("Saída"));
        // The filled slot keeps its type and gets the real date and time of the punch.
        QCOMPARE(ponto(ontem), QString("10/03/2026 07:58:00|S||N|N"));
        QCOMPARE(bater(Ana, "08:01").id, e1);
        const int antes = logs().size();
        // Both slots are now filled, so the third punch finds none, reports semVaga and writes no
        // log line.
        QVERIFY(bater(Ana, "08:02").semVaga);
        QCOMPARE(logs().size(), antes);
    }

    void duasEstacoesDuasVagas()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const int e1 = vaga(Ana, Hoje, "08:00", "E");
        const int s1 = vaga(Ana, Hoje, "12:00", "S");
        // A second connection to the same database, acting as another workstation.
        auto outra = t.openAnother("outra");
        const Ponto::Registro a = bater(Ana, "08:00");
        // Both workstations punch at 08:00. The second one must take the next open slot, s1,
        // instead of refilling e1.
        const Ponto::Registro b = bater(Ana, "08:00", Hoje, *outra);
        QCOMPARE(a.id, e1);
        QCOMPARE(b.id, s1);
        // Exactly two rows carry a DATA, so no slot was written twice.
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTO WHERE DATA IS NOT NULL"), 2);
    }

    // Free mode: a workstation whose transaction began before another one's punch committed
    // would read no earlier row and write a second entry; the employee's lock refuses it, and
    // its retry writes the exit.
    void duasEstacoesNoPontoLivre()
    {
        TestDatabase t;
        configurarPonto(false);
        funcionario({Ana, "ANA"});
        auto outra = t.openAnother("outra");
        Ponto::Registro a;
        {
            // The other workstation's transaction opens before Ana's first punch commits, so its
            // snapshot holds no earlier row.
            Transaction segunda(*outra);
            a = bater(Ana, "08:00");
            try {
                // Inside that stale transaction the punch would write a second Entrada. It must
                // fail with a conflict instead.
                bater(Ana, "08:00", Hoje, *outra);
                QFAIL("the second workstation should wait for the first one's punch");
            } catch (const SqlError& e) {
                QVERIFY2(e.isConflict(), qPrintable(e.databaseText()));
            }
        }
        // The transaction has closed, so the retry sees the committed Entrada and writes a Saída.
        const Ponto::Registro b = bater(Ana, "08:00", Hoje, *outra);
        QCOMPARE(a.tipo, QString("Entrada"));
        QCOMPARE(b.tipo, QString("Saída"));
        QCOMPARE(linhasDe("SELECT TIPO FROM PONTO ORDER BY ID_PONTO"), (QStringList{"E", "S"}));
    }

    // The entry recorded is never earlier than two hours after the exit before it. For example, an
    // exit at 12:00 and an entry punched at 13:10 give 14:00, while 14:05 stays 14:05. An exit at
    // 23:00 and an entry at 23:30 give 01:00 of the next day, so the date moves to 11/03.
    void intervalo_data()
    {
        QTest::addColumn<QString>("saida");     // the exit before (punched at its scheduled time)
        QTest::addColumn<QString>("marcada");   // the entry punched
        QTest::addColumn<QString>("gravada");
        QTest::newRow("antes de 2h") << "12:00" << "13:10" << "10/03/2026 14:00:00";
        QTest::newRow("depois de 2h") << "12:00" << "14:05" << "10/03/2026 14:05:00";
        QTest::newRow("exatamente 2h") << "12:00" << "14:00" << "10/03/2026 14:00:00";
        QTest::newRow("passa da meia-noite") << "23:00" << "23:30" << "11/03/2026 01:00:00";
    }
    void intervalo()
    {
        QFETCH(QString, saida);
        QFETCH(QString, marcada);
        QFETCH(QString, gravada);
        TestDatabase t;
        // The second flag is set in every test that exercises the two-hour rule.
        configurarPonto(true, true);
        funcionario({Ana, "ANA"});
        vaga(Ana, Hoje, "08:00", "E");
        vaga(Ana, Hoje, saida.toLatin1(), "S");
        const int e2 = vaga(Ana, Hoje, "14:00", "E");
        bater(Ana, "08:00");
        // The exit is punched at exactly its scheduled time, so the exit time the rule measures
        // from is the one in the data row.
        bater(Ana, saida.toLatin1());
        const Ponto::Registro r = bater(Ana, marcada.toLatin1());
        // The punch still fills the 14:00 slot; only its recorded date and time are moved.
        QCOMPARE(r.id, e2);
        QCOMPARE(r.data.toString("dd/MM/yyyy") + ' ' + r.hora.toString("HH:mm:ss"), gravada);
        // The stored row matches the returned record, date included, even after the midnight
        // crossing.
        QCOMPARE(ponto(e2).section('|', 0, 0), gravada);
    }

    // With the rule on, an exit punched early, at 09:00, is stored as punched. The rule moves
    // entries only.
    void intervaloNaoMexeNaSaida()
    {
        TestDatabase t;
        configurarPonto(true, true);
        funcionario({Ana, "ANA"});
        vaga(Ana, Hoje, "08:00", "E");
        const int s1 = vaga(Ana, Hoje, "12:00", "S");
        bater(Ana, "08:00");
        bater(Ana, "09:00");
        QCOMPARE(ponto(s1).section('|', 0, 0), QString("10/03/2026 09:00:00"));
    }

    // A full-access user types 13:10 after a 12:00 exit and still gets 14:00. The rule is checked
    // against the last punch, not against the clock.
    void horaDigitadaContraAUltimaMarcacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(true, true);
        funcionario({Ana, "ANA"});
        vaga(Ana, Hoje, "08:00", "E");
        vaga(Ana, Hoje, "12:00", "S");
        const int e2 = vaga(Ana, Hoje, "14:00", "E");
        bater(Ana, "08:00");
        bater(Ana, "12:00");
        // The clock is moved to 16:00 so that only the typed hour, not the system time, can
        // explain the 14:00 result.
        Clock::setFixed(QDateTime(Hoje, QTime(16, 0)));
        Sessao::atual().ACESSO_TOTAL = true;
        TFrmCadPonto f(ModoCadPonto{"I"});
        mostrar(f);
        auto* chk = achar<QCheckBox>(&f, "chkAtualizarHora");
        QVERIFY(chk->isEnabled());
        // Unchecking the box lets the typed time replace the system time for this punch.
        chk->setChecked(false);
        achar<QTimeEdit>(&f, "edtHoraSistema")->setTime(QTime(13, 10));
        auto* cb = achar<QComboBox>(&f, "cbFunc");
        cb->setCurrentIndex(cb->findData(Ana));
        // Before confirming, the form already shows the key of the slot the punch will fill.
        QCOMPARE(achar<QLabel>(&f, "lblCodPonto")->text(), QString::number(e2));
        clicar(&f, "btnConfirmar");
        QCOMPARE(ponto(e2).section('|', 0, 0), QString("10/03/2026 14:00:00"));
        QVERIFY(achar<QLabel>(&f, "lblDetalhesPonto")->text().contains("Hora: 14:00:00"));
        // The dialog closes accepted after a punch made on the form in this mode.
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // init clears ACESSO_TOTAL, so both the checkbox and the time edit stay disabled and the hour
    // cannot be typed.
    void semAcessoTotalNaoDigitaHora()
    {
        TestDatabase t;
        funcionario({Ana, "ANA"});
        TFrmCadPonto f(ModoCadPonto{"I"});
        QVERIFY(!achar<QCheckBox>(&f, "chkAtualizarHora")->isEnabled());
        QVERIFY(!achar<QTimeEdit>(&f, "edtHoraSistema")->isEnabled());
    }

    void senha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(false);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        senhaPonto(Ana, "abc1");
        TFrmCadPonto f(ModoCadPonto{"I", true});
        mostrar(f);
        auto* cb = achar<QComboBox>(&f, "cbFunc");
        auto* senha = caixa(&f, "edtSenha");
        cb->setCurrentIndex(cb->findData(Ana));
        QTest::keyClicks(senha, "abc2");
        // The box uppercases what is typed. The later "abc1" reads ABC1 and still matches the
        // password registered as "abc1".
        QCOMPARE(senha->text(), QString("ABC2"));
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.messages(), QStringList{"Senha do Funcionário Inválida!"});
        // A wrong password writes no row.
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTO"), 0);
        senha->clear();
        QTest::keyClicks(senha, "abc1");
        clicar(&f, "btnConfirmar");
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTO WHERE ID_FUNCIONARIO = :K", {{"K", Ana}}), 1);
        // No password registered: an empty box passes, anything typed doesn't.
        cb->setCurrentIndex(cb->findData(Bruno));
        QTest::keyClicks(senha, "X");
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.messages().last(), QString("Senha do Funcionário Inválida!"));
        senha->clear();
        clicar(&f, "btnConfirmar");
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTO WHERE ID_FUNCIONARIO = :K", {{"K", Bruno}}), 1);
        // No employee chosen.
        cb->setCurrentIndex(0);
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.messages().last(), QString("Funcionário Inválido!"));
    }

    void cartao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(false);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO", "0,00", "0,00", false, true}); // dismissed
        senhaPonto(Ana, "abc1");
        // The form built with AUTO opens in card mode but reports the insert operation I.
        TFrmCadPonto f(ModoCadPonto{"AUTO", true});
        mostrar(f);
        QVERIFY(f.modoCartao());
        QCOMPARE(f.OP(), QString("I"));
        auto* cb = achar<QComboBox>(&f, "cbFunc");
        QVERIFY(cb->isEditable());
        // Types a code into the editable combo and presses Return, the way a card reader sends it.
        auto ler = [&](const QString& codigo) {
            cb->setFocus();
            QTest::keyClicks(cb->lineEdit(), codigo);
            QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
        };
        ler("0529982247");            // partial code
        ler("011144477735");          // a dismissed employee's code
        QCOMPARE(d.messages(), (QStringList{"Funcionário Inválido!", "Funcionário Inválido!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTO"), 0);
        ler("052998224725");          // the card stands for the password
        // The same card read again, in free mode, writes the Saída.
        ler("052998224725");
        QCOMPARE(linhasDe("SELECT TIPO FROM PONTO ORDER BY ID_PONTO"), (QStringList{"E", "S"}));
        QVERIFY(f.isVisible());        // the kiosk waits for the next card
        // The combo is emptied after each punch so the next card starts clean.
        QCOMPARE(cb->currentText(), QString());
        QVERIFY(achar<QLabel>(&f, "lblDetalhesPonto")->text().contains("Tipo: Saída"));
    }

    void fotoComAChaveDaLinha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // The third flag is set only in the tests that take a photo.
        configurarPonto(false, false, true);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        auto outra = t.openAnother("outra");
        // While Ana's photo is taken another workstation punches Bruno, taking the key the
        // screen showed.
        definirFonteCaptura([&] {
            // The factory is called for each capture. Its start callback punches Bruno on the
            // other connection with a default Config.
            return std::make_unique<FonteComEvento>([&] {
                Ponto::Pedido p;
                p.funcionario = Bruno;
                p.nome = "BRUNO";
                p.data = Hoje;
                p.hora = QTime(8, 0);
                Ponto::registrar(p, Ponto::Config{}, *outra);
            });
        });
        TFrmCadPonto f(ModoCadPonto{"I"});
        mostrar(f);
        // The key the form predicted. Bruno's punch consumes it, so Ana's row must end up with a
        // different one.
        const int previsto = achar<QLabel>(&f, "lblCodPonto")->text().toInt();
        auto* cb = achar<QComboBox>(&f, "cbFunc");
        cb->setCurrentIndex(cb->findData(Ana));
        clicar(&f, "btnConfirmar");
        // contar returns the single value the query yields, here Ana's row key.
        const int id = contar("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = :K", {{"K", Ana}});
        QVERIFY(id != previsto);
        // The photo path is built from the key actually written: img/pnt/<id>.jpg under
        // ORVALITH_HOME.
        const QString esperado = QDir(m_pasta.path()).filePath("img/pnt/" + QString::number(id) + ".jpg");
        QCOMPARE(linhasDe("SELECT FOTO FROM PONTO WHERE ID_PONTO = :ID", {{"ID", id}}), QStringList{esperado});
        QVERIFY(!QImage(esperado).isNull());
        // Only that one file exists, so nothing was saved under the predicted key.
        QCOMPARE(QDir(m_pasta.path() + "/img/pnt").entryList(QDir::Files), QStringList{QString::number(id) + ".jpg"});
        QCOMPARE(logs().last(), "Registrou Ponto de Entrada -> " + QString::number(id) + " (ANA)");
    }

    void cameraFalhaNaoPrendeOQuiosque()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(false, false, true);
        funcionario({Ana, "ANA"});
        // The simulated source is given a file that does not exist, so starting the camera fails.
        definirFonteCaptura([] { return std::make_unique<FonteSimulada>("/nao/existe.png"); });
        TFrmCadPonto f(ModoCadPonto{"AUTO", true});
        mostrar(f);
        // Opening the card kiosk sets FotoOculta in the session.
        QVERIFY(Sessao::atual().FotoOculta);
        auto* cb = achar<QComboBox>(&f, "cbFunc");
        QTest::keyClicks(cb->lineEdit(), "052998224725");
        QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
        // The punch is written with FOTO null, no message box appears, and the kiosk stays open
        // and ready for the next card.
        QCOMPARE(linhasDe("SELECT TIPO, FOTO FROM PONTO"), QStringList{"E|null"});
        QVERIFY(logs().last().startsWith("Registrou Ponto de Entrada -> "));
        QCOMPARE(d.messages(), QStringList{});
        QVERIFY(achar<QLabel>(&f, "lblDetalhesPonto")->text().contains("Marcação Efetuada com Sucesso!"));
        QVERIFY(f.isVisible());
        QCOMPARE(cb->currentText(), QString());
    }

    // The punch's photo waits for the camera's first picture; a camera that sends none in time
    // leaves the punch without photo, and the one punching is told (on the kiosk's confirmation
    // panel, or in a box as the book's form closes).
    void fotoEsperaOPrimeiroQuadro()
    {
        const QString semFoto = "Marcação Registrada sem Foto: a Câmera não Enviou Imagem!";
        const struct {
            int atraso;
            bool quiosque;
            bool comFoto;
        } casos[] = {{50, true, true}, {300, false, true}, {-1, true, false}, {-1, false, false}};
        // The first-frame wait is raised to 1000 ms for this test; cleanup restores the default.
        TFrmCaptura::definirEsperaPrimeiroQuadro(1000);
        for (const auto& c : casos) {
            // Each case builds its own database and dialog script inside the loop, so cases don't
            // share rows or messages.
            TestDatabase t;
            ScriptedDialogs d;
            configurarPonto(false, false, true);
            funcionario({Ana, "ANA"});
            definirFonteCaptura([&] { return std::make_unique<FonteAtrasada>(c.atraso); });
            TFrmCadPonto f(c.quiosque ? ModoCadPonto{"AUTO", true} : ModoCadPonto{"I"});
            mostrar(f);
            auto* cb = achar<QComboBox>(&f, "cbFunc");
            if (c.quiosque) {
                QTest::keyClicks(cb->lineEdit(), "052998224725");
                QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
            } else {
                cb->setCurrentIndex(cb->findData(Ana));
                clicar(&f, "btnConfirmar");
            }
            // There is only one row, so contar yields its key.
            const int id = contar("SELECT ID_PONTO FROM PONTO");
            QVERIFY(id > 0);
            const QString foto = QDir(m_pasta.path()).filePath("img/pnt/" + QString::number(id) + ".jpg");
            QCOMPARE(linhasDe("SELECT FOTO FROM PONTO"), QStringList{c.comFoto ? foto : "null"});
            QCOMPARE(QImage(foto).isNull(), !c.comFoto);
            QVERIFY(logs().last().startsWith("Registrou Ponto de Entrada -> "));
            const QString painel = achar<QLabel>(&f, "lblDetalhesPonto")->text();
            // A message box appears only on the book's form when the photo is missing. The kiosk
            // shows that warning on its panel instead.
            QCOMPARE(d.messages(), c.comFoto || c.quiosque ? QStringList{} : QStringList{semFoto});
            if (c.quiosque) {
                QVERIFY(painel.contains("Marcação Efetuada com Sucesso!"));
                QCOMPARE(painel.contains(semFoto), !c.comFoto);
            }
            // The photo folder is removed so a later case reusing the same key cannot pass on an
            // earlier case's file.
            QDir(m_pasta.path() + "/img/pnt").removeRecursively();
        }
    }

    void sairDoQuiosque()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Sessao::atual().ModoPonto = true;
        {
            TFrmCadPonto f(ModoCadPonto{"AUTO", true});
            mostrar(f);
            // Answering no to the exit question keeps the kiosk open. Answering yes closes it and
            // shows the shutdown message once.
            d.answer(false);
            clicar(&f, "btnCancelar");
            QVERIFY(f.isVisible());
            d.answer(true);
            clicar(&f, "btnCancelar");
            QVERIFY(!f.isVisible());
            QCOMPARE(d.messages(), QStringList{"Modo \"Marcação de Ponto\" Encerrado! O Sistema será Finalizado!"});
        }
        // Once the form is gone, FotoOculta is false again.
        QVERIFY(!Sessao::atual().FotoOculta);
    }

private:
    // Created once with the test object and shared by every slot as ORVALITH_HOME.
    QTemporaryDir m_pasta;
};

QTEST_MAIN(TstPonto)
#include "tst_ponto.moc"
