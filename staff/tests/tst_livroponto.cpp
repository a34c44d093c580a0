// The time-clock book: the status class of a row, the four corrections with their audit
// rows (a cleared slot is filled again, a period excuse leaves OK rows and closes open
// slots, a holiday excuses its absences and, through the daily closing, its slots still
// open), the right they need, and the reduced book of a sales terminal.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPonto.h"
#include "PlanoConsulta.h"
#include "PontoDiario.h"
#include "RowModel.h"
#include "TestDatabase.h"
#include "UnitPonto.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace fixtures;

namespace {

// The fixed day every row is dated on; init freezes the clock at 09:00 on it, so "today" in the
// book and in the daily closing of Hoje.addDays(1) is this date.
const QDate Hoje(2026, 3, 10);

// Builds one row dated Hoje from text values, the times going through h; by default it was punched
// by hand ("N") and is not excused ("N"), the two flags classificar reads besides the times.
Ponto::Linha linha(const char* tipo, const char* definida, const char* marcada, const char* autom = "N",
                   const char* abonado = "N")
{
    Ponto::Linha l;
    l.tipo = QString::fromLatin1(tipo);
    l.horaDefinida = h(definida);
    l.data = Hoje;
    l.hora = h(marcada);
    l.marcacaoAuto = QString::fromLatin1(autom);
    l.abonado = QString::fromLatin1(abonado);
    return l;
}

} // namespace

class TstLivroPonto : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: every right granted, a normal terminal (terminalDeVendas switches to
    // "VENDA"), ACESSO_TOTAL off (relatorioSoComPermissao starts from it), and the clock fixed, so
    // each test begins from the same session.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().auxTipoPC = QStringLiteral("NORMA");
        Sessao::atual().ACESSO_TOTAL = false;
        Clock::setFixed(QDateTime(Hoje, QTime(9, 0)));
    }
    // Undoes what a test may leave behind: the modal opener is emptied and the clock released, so
    // a frozen time or a scripted opener can't reach the next test.
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
    }

    // With tolPonto 10 and tolAtraso 15 minutes the rows expect: an entry within 10 minutes of its
    // schedule either way is O, earlier than that E, later than 15 A, and between 10 and 15 late
    // no class. An exit before its schedule is A, up to 10 minutes after O, later E. An excused
    // row is J. For example, 08:12 against 08:00 is 12 minutes late: past 10, not past 15, so ' '.
    void classes_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("definida");
        QTest::addColumn<QString>("marcada");
        QTest::addColumn<QString>("autom");
        QTest::addColumn<QString>("abonado");
        QTest::addColumn<QString>("classe");
        QTest::newRow("entrada 07:55") << "E" << "08:00" << "07:55" << "N" << "N" << "O";
        QTest::newRow("entrada 07:50") << "E" << "08:00" << "07:50" << "N" << "N" << "O";
        QTest::newRow("entrada 07:45") << "E" << "08:00" << "07:45" << "N" << "N" << "E";
        QTest::newRow("entrada 08:05") << "E" << "08:00" << "08:05" << "N" << "N" << "O";
        // Later than the punch tolerance but within the lateness tolerance: no class.
        QTest::newRow("entrada 08:12") << "E" << "08:00" << "08:12" << "N" << "N" << " ";
        QTest::newRow("entrada 08:20") << "E" << "08:00" << "08:20" << "N" << "N" << "A";
        // On each tolerance's boundary: exactly at it is within it, a second past it is not.
        QTest::newRow("entrada 08:10 (no limite do ponto)") << "E" << "08:00" << "08:10" << "N" << "N" << "O";
        QTest::newRow("entrada 08:10:01") << "E" << "08:00" << "08:10:01" << "N" << "N" << " ";
        QTest::newRow("entrada 08:15 (no limite do atraso)") << "E" << "08:00" << "08:15" << "N" << "N" << " ";
        QTest::newRow("entrada 08:15:01") << "E" << "08:00" << "08:15:01" << "N" << "N" << "A";
        QTest::newRow("entrada 07:49:59") << "E" << "08:00" << "07:49:59" << "N" << "N" << "E";
        QTest::newRow("entrada 08:00") << "E" << "08:00" << "08:00" << "N" << "N" << "O";
        QTest::newRow("saída 18:00") << "S" << "18:00" << "18:00" << "N" << "N" << "O";
        QTest::newRow("saída 17:59:59") << "S" << "18:00" << "17:59:59" << "N" << "N" << "A";
        QTest::newRow("saída 18:10:01") << "S" << "18:00" << "18:10:01" << "N" << "N" << "E";
        QTest::newRow("saída 17:59") << "S" << "18:00" << "17:59" << "N" << "N" << "A";
        QTest::newRow("saída 18:10") << "S" << "18:00" << "18:10" << "N" << "N" << "O";
        QTest::newRow("saída 18:30") << "S" << "18:00" << "18:30" << "N" << "N" << "E";
        QTest::newRow("abonada") << "E" << "08:00" << "09:30" << "N" << "S" << "J";
        // An automatic row at its scheduled time is an absence; the same flag with a time 30
        // minutes off (the last row) gets no class.
        QTest::newRow("falta") << "E" << "08:00" << "08:00" << "S" << "N" << "F";
        // A free punch has no schedule: it is classed against 00:00:00.
        QTest::newRow("livre") << "E" << "00:00" << "10:47" << "N" << "N" << "A";
        QTest::newRow("saída livre") << "S" << "00:00" << "19:02" << "N" << "N" << "E";
        QTest::newRow("livre abonada") << "E" << "00:00" << "10:47" << "N" << "S" << "J";
        QTest::newRow("fechada fora do horário") << "E" << "08:00" << "08:30" << "S" << "N" << " ";
    }
    void classes()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, definida);
        QFETCH(QString, marcada);
        QFETCH(QString, autom);
        QFETCH(QString, abonado);
        QFETCH(QString, classe);
        // Only the two tolerances are set; every row of the table is classed against these same 10
        // and 15 minutes.
        Ponto::Config c;
        c.tolPonto = QTime(0, 10);
        c.tolAtraso = QTime(0, 15);
        const QChar k = Ponto::classificar(linha(tipo.toLatin1(), definida.toLatin1(), marcada.toLatin1(), autom.toLatin1(),
                                                 abonado.toLatin1()),
                                           c);
        QCOMPARE(QString(k), classe);
        // The same row with a null date, a slot not yet punched, must get no class whatever its
        // times, so classificar's date check comes before any time rule.
        Ponto::Linha aberta = linha(tipo.toLatin1(), definida.toLatin1(), marcada.toLatin1());
        aberta.data = QDate();
        QCOMPARE(Ponto::classificar(aberta, c), QChar(u' '));
    }

    // Two slots filled by two punches; clearing the entry must turn it back into an open slot that
    // the next punch of the day takes again.
    void limparDevolveAVaga()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const int e1 = vaga(Ana, Hoje, "08:00", "E");
        const int s1 = vaga(Ana, Hoje, "12:00", "S");
        bater(Ana, "08:00");
        bater(Ana, "12:00");
        QVERIFY(Ponto::limpar(e1));
        QCOMPARE(ponto(e1), QString("aberta|E|||"));
        // A second clear on the now empty slot reports failure instead of writing again.
        QVERIFY(!Ponto::limpar(e1));   // nothing punched there any more
        // The 12:30 punch lands in e1, the only open slot left, while s1 keeps its 12:00 punch.
        QCOMPARE(bater(Ana, "12:30").id, e1);
        QCOMPARE(ponto(s1).section('|', 0, 0), QString("10/03/2026 12:00:00"));
        // One audit row per clear that succeeded; the refused second clear writes none.
        QCOMPARE(contaLog("Limpeza de Marcação - Código " + QString::number(e1)), 1);
    }

    // Ana's rows of yesterday (on time, early exit, absence), her open slot today and one
    // tomorrow, and Bruno's late row yesterday; the excuse covers Ana from yesterday to today,
    // started from the absence row.
    void abonoPorPeriodo()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const QDate ontem = Hoje.addDays(-1);
        const int ok = batida(Ana, ontem, "08:00", "E", "08:02", "N", "N", "CHEGOU COM CHUVA");
        const int cedo = batida(Ana, ontem, "12:00", "S", "11:00");
        const int falta = batida(Ana, ontem, "14:00", "E", "14:00", "S", "N", Ponto::ObsFalta);
        const int aberta = vaga(Ana, Hoje, "08:00", "E");
        const int fora = vaga(Ana, Hoje.addDays(1), "08:00", "E");
        funcionario({Bruno, "BRUNO"});
        const int outro = batida(Bruno, ontem, "08:00", "E", "08:40");
        // The first argument is the selected row: the audit row below is written under its code.
        const int n = Ponto::abonarPeriodo(falta, Ana, ontem, Hoje, "FÉRIAS", "ADMIN");
        // Four rows: the three of yesterday and today's slot; tomorrow's slot and Bruno's row lie
        // outside the period or the employee.
        QCOMPARE(n, 4);
        // Every row of the period, whatever its class.
        QCOMPARE(ponto(ok), QString("09/03/2026 08:02:00|E|FÉRIAS|S|N"));
        QCOMPARE(ponto(cedo), QString("09/03/2026 11:00:00|S|FÉRIAS|S|N"));
        QCOMPARE(ponto(falta), QString("09/03/2026 14:00:00|E|FÉRIAS|S|S"));
        // The open slot is closed at its scheduled 08:00 and marked automatic ("S" in the last
        // field), besides being excused; the rows already punched keep their own times and flags.
        QCOMPARE(ponto(aberta), QString("10/03/2026 08:00:00|E|FÉRIAS|S|S"));
        QCOMPARE(ponto(fora), QString("aberta|E|||"));
        QCOMPARE(ponto(outro), QString("09/03/2026 08:40:00|E||N|N"));
        // The daily closing of tomorrow leaves the excused slot as it is.
        PontoDiario::verificar(Hoje.addDays(1), "ADMIN");
        QCOMPARE(ponto(aberta), QString("10/03/2026 08:00:00|E|FÉRIAS|S|S"));
        QCOMPARE(contaLog("Abonou Marcação de Funcionário - Código: " + QString::number(falta)), 1);
    }

    // A holiday in the past excuses only its absence rows; a holiday today leaves its slots open
    // and lets the daily closing excuse those still unpunched.
    void feriado()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const QDate ontem = Hoje.addDays(-1);
        const int passada = batida(Ana, ontem, "08:00", "E", "08:00", "S", "N", Ponto::ObsFalta);
        const int batidaOntem = batida(Ana, ontem, "12:00", "S", "12:00");
        const int hoje = vaga(Ana, Hoje, "08:00", "E");
        const int trabalhou = vaga(Ana, Hoje, "12:00", "S");
        Ponto::registrarFeriado(ontem, "ADMIN");
        // The absence row becomes excused with observation FERIADO, while the real 12:00 punch of
        // the same day keeps no observation and stays unexcused.
        QCOMPARE(ponto(passada), QString("09/03/2026 08:00:00|E|FERIADO|S|S"));
        QCOMPARE(ponto(batidaOntem), QString("09/03/2026 12:00:00|S||N|N"));
        // Today's holiday: its slots stay open for whoever works it, and the closing of the
        // day excuses the ones nobody punched.
        Ponto::registrarFeriado(Hoje, "ADMIN");
        QCOMPARE(ponto(hoje), QString("aberta|E|||"));
        // The open slot still takes a punch on the holiday; Ana works it at 08:00.
        QCOMPARE(bater(Ana, "08:00").id, hoje);
        PontoDiario::verificar(Hoje.addDays(1), "ADMIN");
        // The closing of the next day fills the unpunched 12:00 slot as an automatic, excused
        // FERIADO row.
        QCOMPARE(ponto(trabalhou), QString("10/03/2026 12:00:00|S|FERIADO|S|S"));
        // The slot Ana punched by hand stays unexcused after the closing.
        QCOMPARE(ponto(hoje).section('|', 3, 3), QString("N"));
        QCOMPARE(contaLog("Registro de Feriado - Dia 10/03/2026"), 1);
        // One FERIADO row per registered date: yesterday and today.
        QCOMPARE(contar("SELECT COUNT(*) FROM FERIADO"), 2);
    }

    // Registering an absence through the book's button works only on an open slot; excusing works
    // only on F, E or A rows; and the "Exibir na Tela" list filters the grid by class.
    void faltaEAbonoNoLivro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const int e1 = vaga(Ana, Hoje, "08:00", "E");
        const int s1 = batida(Ana, Hoje, "12:00", "S", "11:00");
        TFrmPonto livro;
        mostrar(livro);
        QVERIFY(livro.irPara(s1));
        // s1 was punched at 11:00, so the absence is refused with a message instead of a question.
        livro.JvXPButton13Click();
        QCOMPARE(d.last(), QString("Impossível Registrar Falta Nessa Marcação!"));
        QVERIFY(livro.irPara(e1));
        livro.JvXPButton13Click();
        // The question names the row's code, the employee and the slot's kind and time; only its
        // start is checked.
        QVERIFY(d.questions().last().startsWith("Deseja realmente Registrar Falta nessa marcação?\n     Código: "
                                                + QString::number(e1) + "\n     ANA\n     Entrada - 10/03/2026 08:00:00"));
        // The absence closes the slot at 08:00 with ObsFalta, unexcused and automatic, which
        // classificar reads as F.
        QCOMPARE(ponto(e1), QString("10/03/2026 08:00:00|E|" + Ponto::ObsFalta + "|N|S"));
        QVERIFY(livro.irPara(e1));
        QCOMPARE(livro.classe(livro.modelo()->linhaDaChave("ID_PONTO", QString::number(e1))), QChar(u'F'));
        // Excusing the selected row; only F, E and A rows may be.
        livro.JvXPButton8Click();
        QVERIFY(achar<QFrame>(&livro, "PanelAbono")->isVisible());
        // Its "x" closes it without excusing anything.
        clicar(&livro, "btnFecharAbono");
        QVERIFY(!achar<QFrame>(&livro, "PanelAbono")->isVisible());
        QCOMPARE(ponto(e1), QString("10/03/2026 08:00:00|E|" + Ponto::ObsFalta + "|N|S"));
        livro.JvXPButton8Click();
        QVERIFY(achar<QFrame>(&livro, "PanelAbono")->isVisible());
        achar<QRadioButton>(&livro, "rbEsqueceu")->click();
        // Choosing the "esqueceu" option fills the justification field with its standard text,
        // which is then written as the observation.
        QCOMPARE(achar<QLineEdit>(&livro, "edtJustificativa")->text(), QString("ESQUECEU DE MARCAR"));
        clicar(&livro, "btnConfirmarAbono");
        QCOMPARE(ponto(e1), QString("10/03/2026 08:00:00|E|ESQUECEU DE MARCAR|S|S"));
        QVERIFY(livro.irPara(e1));
        livro.JvXPButton8Click();
        // After the excuse the row is J, a class that can't be excused again.
        QCOMPARE(d.last(), QString("Esta marcação não pode ser abonada!"));
        // "Exibir na Tela": only the ticked classes are listed.
        auto* exibir = achar<QListWidget>(&livro, "chkListExibir");
        // The fifth entry of the list is the excused class; unticking it and refreshing with
        // JvXPButton9 drops e1 (now J) and keeps s1 (an early exit, A).
        exibir->item(4)->setCheckState(Qt::Unchecked);   // "Abono"
        livro.JvXPButton9Click();
        QVERIFY(!livro.irPara(e1));
        QVERIFY(livro.irPara(s1));
        QCOMPARE(achar<QTableView>(&livro, "DBGrid1")->model()->rowCount(), 1);
    }

    // Rights are taken away after the row exists: the four editing buttons are disabled, and
    // calling their handlers directly still refuses with a message and writes nothing.
    void semDireitoDeAlterar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        const int e1 = batida(Ana, Hoje, "08:00", "E", "08:00");
        todosOsDireitos(false);
        TFrmPonto livro;
        mostrar(livro);
        QVERIFY(livro.irPara(e1));
        for (const char* b : {"JvXPButton7", "JvXPButton8", "JvXPButton13", "JvXPButton14"})
            QVERIFY(!achar<QToolButton>(&livro, b)->isEnabled());
        livro.JvXPButton7Click();
        livro.registrarFeriado();
        // One refusal per call: the clear of JvXPButton7 and the holiday.
        QCOMPARE(d.messages(), (QStringList{"Usuário sem Permissão para Alterar Marcações de Ponto!",
                                            "Usuário sem Permissão para Alterar Marcações de Ponto!"}));
        QCOMPARE(ponto(e1).section('|', 0, 0), QString("10/03/2026 08:00:00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM FERIADO"), 0);
    }

    // On a sales terminal the book is reduced: seven buttons are hidden and JvXPButton3 stays
    // visible; QVERIFY2 names the button that failed.
    void terminalDeVendas()
    {
        TestDatabase t;
        Sessao::atual().auxTipoPC = QStringLiteral("VENDA");
        TFrmPonto livro;
        for (const char* b : {"JvXPButton1", "JvXPButton8", "JvXPButton7", "JvXPButton5", "JvXPButton13", "JvXPButton14",
                              "btnImprimir"})
            QVERIFY2(achar<QToolButton>(&livro, b)->isHidden(), b);
        QVERIFY(!achar<QToolButton>(&livro, "JvXPButton3")->isHidden());
    }

    // btnImprimir follows ACESSO_TOTAL, not the rights granted in init; the inner scope destroys
    // the first book before the flag changes, and a book built after the flag is set enables the
    // button.
    void relatorioSoComPermissao()
    {
        TestDatabase t;
        configurarPonto(true);
        {
            TFrmPonto livro;
            QVERIFY(!achar<QToolButton>(&livro, "btnImprimir")->isEnabled());
        }
        Sessao::atual().ACESSO_TOTAL = true;
        TFrmPonto livro;
        QVERIFY(achar<QToolButton>(&livro, "btnImprimir")->isEnabled());
    }

    // The book of a day finds its rows through the indexes of both dates, not by reading
    // the whole time clock.
    void livroDoDiaPelosIndices()
    {
        TestDatabase t;
        // A list of everyone's rows for Hoje: empty employee, Hoje's date.
        const ListQuery l = Ponto::lista({QString(), Hoje});
        const QString plano = planoDaConsulta(l.select + " ORDER BY " + l.order);
        // The "," or ")" after IX_PONTO_DATA keeps IX_PONTO_DATA_DEFINIDA from counting as that
        // index; "P NATURAL" in the plan would mean a full read of the time clock table.
        QVERIFY2(plano.contains("IX_PONTO_DATA_DEFINIDA")
                     && (plano.contains("IX_PONTO_DATA,") || plano.contains("IX_PONTO_DATA)")
                         || plano.contains("IX_PONTO_FUNCIONARIO_DATA"))
                     && !plano.contains("P NATURAL"),
                 qPrintable(plano));
    }

    void filtroPorFuncionario()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        batida(Ana, Hoje.addDays(-3), "08:00", "E", "08:00");
        batida(Bruno, Hoje, "08:00", "E", "08:00");
        TFrmPonto livro;
        mostrar(livro);
        auto* grade = achar<QTableView>(&livro, "DBGrid1");
        // At first only today's rows are listed: Bruno's, not Ana's of three days ago.
        QCOMPARE(grade->model()->rowCount(), 1);   // today's rows
        livro.JvXPButton5Click();
        auto* cb = achar<QComboBox>(&livro, "cbFiltroFuncionario");
        // The combo's items carry the employee key as data, so Ana is found by her key;
        // JvXPButton6 then applies the filter, which lists Ana's older row, with the name in
        // column 1.
        cb->setCurrentIndex(cb->findData(Ana));
        livro.JvXPButton6Click();
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QString("ANA"));
    }
};

QTEST_MAIN(TstLivroPonto)
#include "tst_livroponto.moc"
