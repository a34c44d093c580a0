// The time-clock report: a day's shifts paired entry with exit, the time each row counts by
// its class, the workload of the weekday, the balances, lateness and overtime sums, the
// totals past 99 hours, "Completo", and "Imprimir Todos os Funcionários" going on past an
// employee without rows and stopping where the user cancels.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPonto.h"
#include "Funcionarios.h"
#include "ReportPreview.h"
#include "TestDatabase.h"
#include "UnitRelPonto.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace fixtures;

namespace {

const QDate Segunda(2026, 3, 9);

// A day of four punches at the given times against 08:00 / 12:00 / 14:00 / 18:00.
void dia(const QDate& d, const char* e1 = "08:00", const char* s1 = "12:00", const char* e2 = "14:00",
         const char* s2 = "18:00")
{
    batida(Ana, d, "08:00", "E", e1);
    batida(Ana, d, "12:00", "S", s1);
    batida(Ana, d, "14:00", "E", e2);
    batida(Ana, d, "18:00", "S", s2);
}

Ponto::RelatorioFuncionario rel(bool completo = false, const QDate& de = Segunda, const QDate& ate = Segunda)
{
    return Ponto::relatorio(Ana, de, ate, completo, Ponto::Config::ler());
}

// Everything a report holds, a line per day and one of totals.
QStringList texto(const Ponto::RelatorioFuncionario& r)
{
    QStringList out{r.chave + u'|' + r.nome};
    for (const Ponto::Dia& d : r.dias) {
        QStringList l{d.data.toString(Qt::ISODate)};
        for (const Ponto::Turno& t : d.turnos)
            l << t.texto << QString::number(t.segundos);
        l << QString::number(d.total) << QString::number(d.carga) << d.saldo;
        out << l.join(u'|');
    }
    out << QStringList{QString::number(r.aTrabalhar), QString::number(r.trabalhadas), QString::number(r.atrasos),
                       QString::number(r.extras), r.saldo()}
               .join(u'|');
    return out;
}

} // namespace

class TstRelPonto : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Segunda, QTime(9, 0)));
    }
    void cleanup()
    {
        setReportViewer({});
        ReportForm::antesDeMontar() = nullptr;
        Clock::reset();
    }

    void diaCompleto_data()
    {
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("s2");
        QTest::addColumn<QString>("turno1");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("atrasos");
        QTest::addColumn<QString>("extras");
        QTest::newRow("no horário") << "08:00" << "18:00" << "04:00:00" << "08:00:00" << "+ 00:00:00" << "00:00:00" << "00:00:00";
        // Exactly at the lateness tolerance (00:15) is on time; a second past it is late.
        // Within the lateness tolerance (past the punch tolerance) the entry has no class and
        // counts from its scheduled time.
        QTest::newRow("atraso tolerado") << "08:12" << "18:00" << "04:00:00" << "08:00:00" << "+ 00:00:00" << "00:00:00" << "00:00:00";
        QTest::newRow("no limite do atraso") << "08:15" << "18:00" << "04:00:00" << "08:00:00" << "+ 00:00:00" << "00:00:00" << "00:00:00";
        QTest::newRow("um segundo além") << "08:15:01" << "18:00" << "03:44:59" << "07:44:59" << "- 00:15:01" << "00:15:01" << "00:00:00";
        QTest::newRow("entrada atrasada") << "08:30" << "18:00" << "03:30:00" << "07:30:00" << "- 00:30:00" << "00:30:00" << "00:00:00";
        QTest::newRow("saída tarde") << "08:00" << "18:30" << "04:00:00" << "08:30:00" << "+ 00:30:00" << "00:00:00" << "00:30:00";
        QTest::newRow("entrada cedo") << "07:30" << "18:00" << "04:30:00" << "08:30:00" << "+ 00:30:00" << "00:00:00" << "00:30:00";
    }
    void diaCompleto()
    {
        QFETCH(QString, e1);
        QFETCH(QString, s2);
        QFETCH(QString, turno1);
        QFETCH(QString, total);
        QFETCH(QString, saldo);
        QFETCH(QString, atrasos);
        QFETCH(QString, extras);
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "08:00");
        dia(Segunda, e1.toLatin1(), "12:00", "14:00", s2.toLatin1());
        const auto r = rel();
        QCOMPARE(r.dias.size(), 1);
        const Ponto::Dia& d = r.dias.first();
        QCOMPARE(Ponto::SecsToHMS(d.turnos[0].segundos), turno1);
        QCOMPARE(Ponto::SecsToHMS(d.total), total);
        QCOMPARE(d.saldo, saldo);
        QCOMPARE(r.saldo(), saldo);
        QCOMPARE(Ponto::SecsToHMS(r.atrasos), atrasos);
        QCOMPARE(Ponto::SecsToHMS(r.extras), extras);
        QCOMPARE(d.turnos[2].texto, QString("-----"));
    }

    void textosDoDia()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "08:00");
        dia(Segunda, "08:30");
        const Ponto::Dia d = rel().dias.first();
        QCOMPARE(d.turnos[0].texto, QString("08:30:00 (ENTRADA - ATRASO OU SAÍDA ANT.) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
        QCOMPARE(Ponto::diaDaSemana(d.data), QString("Segunda-Feira"));
        QCOMPARE(rel(false, Segunda.addDays(1), Segunda.addDays(1)).dias.size(), 0);
        dia(Segunda.addDays(1), "08:12");
        const Ponto::Dia tolerado = rel(false, Segunda.addDays(1), Segunda.addDays(1)).dias.first();
        QCOMPARE(tolerado.turnos[0].texto, QString("08:12:00 (ENTRADA - ) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
        const Ponto::Dia c = rel(true).dias.first();
        QCOMPARE(c.turnos[0].texto, QString("08:00:00 (ENTRADA - MARCAÇÃO OK) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
        QCOMPARE(Ponto::SecsToHMS(c.total), QString("08:00:00"));
    }

    void faltasECompleto()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "04:00");
        batida(Ana, Segunda, "08:00", "E", "08:00", "S", "N", Ponto::ObsFalta);
        batida(Ana, Segunda, "12:00", "S", "12:00", "S", "N", Ponto::ObsFalta);
        const Ponto::Dia d = rel().dias.first();
        QCOMPARE(d.turnos[0].texto, QString("08:00:00 (ENTRADA - FALTA) / 12:00:00 (SAÍDA - FALTA)"));
        QCOMPARE(d.total, qint64(0));
        QCOMPARE(d.saldo, QString("- 04:00:00"));
        const Ponto::Dia c = rel(true).dias.first();
        QCOMPARE(c.turnos[0].texto, QString("08:00:00 (ENTRADA - MARCAÇÃO OK) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
        QCOMPARE(Ponto::SecsToHMS(c.total), QString("04:00:00"));
    }

    // A day's rows make its shifts two at a time, in the order they were written, whatever
    // their kinds.
    void turnosDeDuasEmDuasMarcacoes()
    {
        TestDatabase t;
        configurarPonto(false);
        funcionario({Ana, "ANA"});   // no workload registered
        batida(Ana, Segunda, "00:00", "E", "08:00");
        batida(Ana, Segunda, "00:00", "E", "14:00");
        batida(Ana, Segunda, "00:00", "S", "18:00");
        const Ponto::Dia d = rel().dias.first();
        // A free punch is classed against 00:00:00, but it counts by its own time and adds
        // nothing to lateness or overtime.
        QCOMPARE(d.turnos[0].texto,
                 QString("08:00:00 (ENTRADA - ATRASO OU SAÍDA ANT.) / 14:00:00 (ENTRADA - ATRASO OU SAÍDA ANT.)"));
        QCOMPARE(Ponto::SecsToHMS(d.turnos[0].segundos), QString("06:00:00"));
        QCOMPARE(d.turnos[1].texto, QString("18:00:00 (SAÍDA - HORA EXTRA) / "));
        QCOMPARE(d.turnos[1].segundos, qint64(0));
        QCOMPARE(d.turnos[2].texto, QString("-----"));
        QCOMPARE(Ponto::SecsToHMS(d.total), QString("06:00:00"));
        QCOMPARE(d.carga, qint64(0));
        QCOMPARE(d.saldo, QString("+ 06:00:00"));
        const auto r = rel();
        QCOMPARE(r.atrasos, qint64(0));
        QCOMPARE(r.extras, qint64(0));
        // Free punches keep their own time, also with "Completo".
        QCOMPARE(Ponto::SecsToHMS(rel(true).dias.first().total), QString("06:00:00"));
    }

    // The free clock after a missed exit: Monday's last exit was never punched, so Tuesday's
    // punches come out exit, entry, exit, entry, and Tuesday still counts its eight hours.
    void pontoLivreDepoisDeUmaSaidaEsquecida()
    {
        TestDatabase t;
        configurarPonto(false);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "08:00");
        const QDate terca = Segunda.addDays(1);
        for (const char* h : {"08:00", "12:00", "14:00"})
            bater(Ana, h, Segunda);
        QStringList tipos;
        for (const char* h : {"08:00", "12:00", "14:00", "18:00"})
            tipos << bater(Ana, h, terca).tipo;
        QCOMPARE(tipos, (QStringList{"Saída", "Entrada", "Saída", "Entrada"}));
        const auto r = rel(false, Segunda, terca);
        QCOMPARE(r.dias.size(), 2);
        const Ponto::Dia& seg = r.dias[0];
        QCOMPARE(Ponto::SecsToHMS(seg.turnos[0].segundos), QString("04:00:00"));
        QCOMPARE(seg.turnos[1].texto, QString("14:00:00 (ENTRADA - ATRASO OU SAÍDA ANT.) / "));
        QCOMPARE(seg.turnos[1].segundos, qint64(0));
        QCOMPARE(seg.saldo, QString("- 04:00:00"));
        const Ponto::Dia& ter = r.dias[1];
        QCOMPARE(ter.turnos[0].texto, QString("08:00:00 (SAÍDA - HORA EXTRA) / 12:00:00 (ENTRADA - ATRASO OU SAÍDA ANT.)"));
        QCOMPARE(Ponto::SecsToHMS(ter.turnos[0].segundos), QString("04:00:00"));
        QCOMPARE(Ponto::SecsToHMS(ter.turnos[1].segundos), QString("04:00:00"));
        QCOMPARE(ter.saldo, QString("+ 00:00:00"));
        QCOMPARE(Ponto::SecsToHMS(r.trabalhadas), QString("12:00:00"));
        QCOMPARE(Ponto::SecsToHMS(r.aTrabalhar), QString("16:00:00"));
        QCOMPARE(r.saldo(), QString("- 04:00:00"));
    }

    void abonoContaOHorarioDefinido()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        batida(Ana, Segunda, "08:00", "E", "09:30", "N", "S", "MÉDICO");
        batida(Ana, Segunda, "12:00", "S", "12:00");
        const Ponto::Dia d = rel().dias.first();
        QCOMPARE(d.turnos[0].texto, QString("09:30:00 (ENTRADA - ABONADO(MÉDICO)) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
        QCOMPARE(Ponto::SecsToHMS(d.total), QString("04:00:00"));
    }

    void cargaDoSabado()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "08:00", "04:00");
        const QDate sabado(2026, 3, 14);
        batida(Ana, sabado, "08:00", "E", "08:00");
        batida(Ana, sabado, "12:00", "S", "12:00");
        const auto r = rel(false, sabado, sabado);
        QCOMPARE(Ponto::diaDaSemana(sabado), QString("Sábado"));
        QCOMPARE(Ponto::SecsToHMS(r.dias.first().carga), QString("04:00:00"));
        QCOMPARE(r.saldo(), QString("+ 00:00:00"));
    }

    void duzentasHoras()
    {
        TestDatabase t;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        cargaHoraria(Ana, "08:00", "08:00", "08:00");
        for (int i = 0; i < 25; ++i)
            dia(QDate(2026, 3, 1).addDays(i));
        const auto r = rel(false, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(r.dias.size(), 25);
        QCOMPARE(Ponto::SecsToHMS(r.trabalhadas), QString("200:00:00"));
        QCOMPARE(Ponto::SecsToHMS(r.aTrabalhar), QString("200:00:00"));
    }

    // Every employee's report read at once is each one's own report, in the employee box's
    // order: rows of other employees, days and periods kept apart, an employee without rows
    // there with no day, the dismissed left out, equal names in key order, the last one's last
    // day there.
    void todosDeUmaVez_data()
    {
        QTest::addColumn<bool>("completo");
        QTest::newRow("marcações") << false;
        QTest::newRow("completo") << true;
    }
    void todosDeUmaVez()
    {
        QFETCH(bool, completo);
        TestDatabase t;
        configurarPonto(true);
        funcionario({Bruno, "ANA"});
        funcionario({Ana, "ANA"});
        funcionario({Carla, "CARLA"});
        funcionario({"222.222.222-22", "DORA"});
        funcionario({"333.333.333-33", "ELIAS", "0,00", "0,00", false, true});   // dismissed
        cargaHoraria(Ana, "08:00", "04:00");
        cargaHoraria(Bruno, "06:00");
        const QDate sabado(2026, 3, 14);
        dia(Segunda, "08:30");
        dia(Segunda.addDays(1), "08:12", "11:00");
        batida(Ana, sabado, "08:00", "E", "08:00", "S", "N", Ponto::ObsFalta);
        batida(Ana, sabado, "12:00", "S", "12:00", "S", "S", "FÉRIAS");
        batida(Ana, Segunda.addDays(-1), "08:00", "E", "08:00");   // before the period
        vaga(Ana, Segunda.addDays(2), "08:00", "E");                // an open slot
        for (const QString& f : {Bruno, QString("333.333.333-33")}) {
            batida(f, Segunda, "08:00", "E", "07:40");
            batida(f, Segunda, "12:00", "S", "12:30");
        }
        batida("444.444.444-44", Segunda, "08:00", "E", "08:00");   // a key of no employee
        // The last in name order has rows up to the period's last day: that day is closed only
        // after the statement's last row.
        const QString zelia = QStringLiteral("555.555.555-55");
        funcionario({zelia, "ZÉLIA"});
        for (const QDate& d : {Segunda.addDays(3), sabado.addDays(1)}) {
            batida(zelia, d, "08:00", "E", "08:05");
            batida(zelia, d, "12:00", "S", "12:00");
        }
        const Ponto::Config c = Ponto::Config::ler();
        const QDate ate = sabado.addDays(1);

        QStringList umAUm, deUmaVez;
        for (const Ponto::Funcionario& f : Ponto::ativos())
            umAUm << texto(Ponto::relatorio(f.chave, Segunda, ate, completo, c));
        for (const Ponto::RelatorioFuncionario& r : Ponto::relatorios(Segunda, ate, completo, c))
            deUmaVez << texto(r);
        QCOMPARE(deUmaVez, umAUm);
        QStringList dias;   // each employee's key and days, in the box's order
        for (const Ponto::RelatorioFuncionario& r : Ponto::relatorios(Segunda, ate, completo, c))
            if (r.chave != Funcionarios::Padrao)
                dias << r.chave + u' ' + QString::number(r.dias.size());
        QCOMPARE(dias, (QStringList{Bruno + " 1", Ana + " 3", Carla + " 0", "222.222.222-22 0", zelia + " 2"}));
    }

    void tela()
    {
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        cargaHoraria(Ana, "08:00");
        dia(Segunda, "08:30");
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmRelPonto f;
        QCOMPARE(achar<QPushButton>(&f, "btnSair")->text(), QString("Fechar"));
        achar<QDateEdit>(&f, "edtData1")->setDate(Segunda);
        achar<QDateEdit>(&f, "edtData2")->setDate(Segunda);
        // Enter in the employee box prints only a name chosen: nothing is told or written.
        QTest::keyClick(achar<QComboBox>(&f, "cbFuncionarios"), Qt::Key_Return);
        QVERIFY(d.messages().isEmpty());
        QVERIFY(logs().isEmpty());
        clicar(&f, "btnImprimir");
        QCOMPARE(d.messages(), QStringList{"Selecione um funcionário!"});
        QCOMPARE(logs().last(), QString("Imprimiu Relatório de Ponto - ()"));
        d.clear();
        clicar(&f, "JvXPButton1");   // every employee: ANA, then the others, without rows
        const int semLinhas = achar<QComboBox>(&f, "cbFuncionarios")->count() - 1;
        QVERIFY(semLinhas >= 1);
        QCOMPARE(d.messages(), QStringList(semLinhas, "Nenhum registro encontrado!"));
        QCOMPARE(vistos.size(), 1);
        const ReportContent& r = vistos.first();
        QCOMPARE(r.title, QString("Relatório de Ponto"));
        QCOMPARE(r.filterLine(), QString("(ANA)   (De: 09/03/2026   Até: 09/03/2026)"));
        QCOMPARE(r.lines[1].cells, (QStringList{"09/03/2026 Segunda-Feira",
                                                "08:30:00 (ENTRADA - ATRASO OU SAÍDA ANT.) / 12:00:00 (SAÍDA - MARCAÇÃO OK)",
                                                "03:30:00"}));
        QStringList rodape;
        for (const ReportLine& l : r.lines)
            if (l.kind == ReportLine::GroupFooter)
                rodape << l.cells.first();
        QVERIFY(rodape.contains("Saldo de Horas:  - 00:30:00"));
        QVERIFY(rodape.contains("Tempo Total de Atrasos: 00:30:00"));
        QVERIFY(rodape.contains("Tempo Total de Extras: 00:00:00"));
        QCOMPARE(r.summary.last(), QString("Saldo de Horas:  - 00:30:00"));
        QVERIFY(logs().contains("Imprimiu Relatório de Ponto - (ANA)"));
        QVERIFY(logs().contains("Imprimiu Relatório de Ponto - (BRUNO)"));
        // Totals alone still print.
        achar<QCheckBox>(&f, "chkApenasTotais")->setChecked(true);
        auto* cb = achar<QComboBox>(&f, "cbFuncionarios");
        cb->setCurrentIndex(cb->findData(Ana));
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(vistos.last().detailCount(), 0);
    }

    // "Imprimir Todos os Funcionários" reads off the window's thread, the bar with "Cancelar"
    // showing; cancelled there (by "Cancelar" or Esc) nothing is printed nor written, and
    // cancelled in an employee's report the round stops: no other employee is printed or
    // logged, nothing is told.
    void todosCancelado_data()
    {
        QTest::addColumn<int>("montagem");   // 1: the reading of every employee, 2: ANA's report
        QTest::addColumn<bool>("esc");
        QTest::newRow("na leitura, Cancelar") << 1 << false;
        QTest::newRow("na leitura, Esc") << 1 << true;
        QTest::newRow("no primeiro, Cancelar") << 2 << false;
        QTest::newRow("no primeiro, Esc") << 2 << true;
    }
    void todosCancelado()
    {
        QFETCH(int, montagem);
        QFETCH(bool, esc);
        TestDatabase t;
        ScriptedDialogs d;
        configurarPonto(true);
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        dia(Segunda, "08:30");
        int vistos = 0;
        setReportViewer([&](const ReportContent&) { ++vistos; });
        TFrmRelPonto f;
        f.show();
        achar<QDateEdit>(&f, "edtData1")->setDate(Segunda);
        achar<QDateEdit>(&f, "edtData2")->setDate(Segunda);
        std::atomic<int> montagens{0};
        std::atomic<bool> solta{false}, presa{false};
        ReportForm::antesDeMontar() = [&] {
            if (++montagens != montagem)
                return;
            presa = true;
            QElapsedTimer espera;
            espera.start();
            while (!solta && espera.elapsed() < 60000)
                QThread::msleep(5);
        };
        bool barraVista = false;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, this, [&] {
            auto* barra = f.findChild<QProgressDialog*>(QStringLiteral("barraRelatorio"));
            if (!presa || barraVista || !barra || !barra->isVisible())
                return;
            barraVista = true;
            QCOMPARE(barra->labelText(), QStringLiteral("Lendo os registros do relatório..."));
            if (esc)
                QTest::keyClick(barra, Qt::Key_Escape);
            else
                barra->findChild<QPushButton*>()->click();
        });
        relogio.start(20);
        clicar(&f, "JvXPButton1");
        relogio.stop();
        solta = true;
        TrabalhoDeFundo::aguardarTodos();
        QVERIFY(barraVista);
        QVERIFY(!f.montando());
        QCOMPARE(montagens.load(), montagem);
        QCOMPARE(vistos, 0);
        QCOMPARE(d.texts(), QStringList());
        QCOMPARE(logs(), montagem == 1 ? QStringList() : QStringList{"Imprimiu Relatório de Ponto - (ANA)"});
        QVERIFY(f.isVisible());

        // Asked again, the round goes to its end.
        ReportForm::antesDeMontar() = nullptr;
        clicar(&f, "JvXPButton1");
        QCOMPARE(vistos, 1);
        QVERIFY(logs().contains("Imprimiu Relatório de Ponto - (BRUNO)"));
    }
};

QTEST_MAIN(TstRelPonto)
#include "tst_relponto.moc"
