// Every printout of the program needs the right to print reports: every report screen that is
// registered, and the printing commands of the other screens (the sale note, the production
// sheets and the trip route, the cost calculation, the customers shown on screen, the time
// clock of every employee, the collection letter and the account statement, the purchase
// request). Without the right the user is told which right is missing, and nothing is written,
// shown or printed; with it the refusal never comes.

#include "AberturaCaixa.h"
#include "ClientesNaTela.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ReportForm.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TrabalhoDeFundo.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

#include <memory>

namespace {

const QString Recusa = QStringLiteral("Usuário sem Permissão para Imprimir Relatórios!");

// The printing commands outside the report screens: the screen and its slot, and the radio
// button that chooses the printed option first (if any).
struct Comando {
    const char* tela;
    const char* slot;
    const char* opcao;
};
const Comando Comandos[] = {
    {"TFrmRelNotaPedido", "btnImprimirClick", nullptr},
    {"TFrmRelRepasseProducao", "Imprimir", nullptr},
    {"TFrmRelRepasseProducao", "RotaViagem", nullptr},
    {"TFrmCalculoCustos", "ImprimirCalculo", nullptr},
    {"TFrmRelClientes", "ImprimirTela", nullptr},
    {"TFrmRelPonto", "JvXPButton1Click", nullptr},
    {"TFrmCrediario", "JvXPButton17Click", "rbCarta"},
    {"TFrmCrediario", "Button3Click", nullptr},
    {"TFrmSolCompra", "Imprimir", nullptr},
};

// The printing commands of report screens besides Imprimir that build a report from the
// database: the screen, its slot, and what it needs to print (nullptr: nothing).
struct ComandoDeRelatorio {
    const char* tela;
    const char* slot;
    void (*preparar)(QDialog*);
};
const ComandoDeRelatorio ComandosDeRelatorio[] = {
    // The customer browser hands over the list on its screen.
    {"TFrmRelClientes", "ImprimirTela",
     [](QDialog* dlg) {
         ClientesNaTela h;
         h.listaMostrada = true;
         h.titulo = QStringLiteral("Clientes -> Processo: Todos os clientes");
         dlg->setProperty(ClientesNaTela::propriedade, QVariant::fromValue(h));
     }},
    {"TFrmRelPonto", "JvXPButton1Click", nullptr},
};

} // namespace

class TstImprimir : public QObject {
    Q_OBJECT

    int m_mostrados = 0;

private slots:
    void initTestCase()
    {
        registrarTelasDoPrograma();
    }
    void init()
    {
        m_mostrados = 0;
        setReportViewer([this](const ReportContent&) { ++m_mostrados; });
        setReportPrinter([this](const ReportContent&) { ++m_mostrados; });
        setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
    }
    void cleanup()
    {
        setReportViewer({});
        setReportPrinter({});
        setModalOpener({});
    }

    // Every report screen, printed as its Imprimir button prints, without and with the right.
    void relatorios()
    {
        int relatorios = 0;
        for (const QString& tela : telasRegistradas()) {
            for (const bool direito : {false, true}) {
                const QString caso = tela + (direito ? QStringLiteral(" com o direito") : QStringLiteral(" sem o direito"));
                TestDatabase banco;
                entrarComTodosOsDireitos();
                AberturaCaixa::abrir(Clock::today());
                ScriptedDialogs d;
                m_mostrados = 0;
                std::unique_ptr<QDialog> dlg(criarTela(tela));
                auto* rel = qobject_cast<ReportForm*>(dlg.get());
                if (!rel)
                    break;   // not a report screen
                if (!direito)
                    ++relatorios;
                Sessao::atual().IMPRIME = direito;
                const int logs = contar("SELECT COUNT(*) FROM LOG");
                d.clear();
                rel->Imprimir();
                if (!direito) {
                    QVERIFY2(d.texts() == QStringList{Recusa}, qPrintable(caso + ": " + d.texts().join(u'|')));
                    QVERIFY2(contar("SELECT COUNT(*) FROM LOG") == logs, qPrintable(caso));
                    QVERIFY2(m_mostrados == 0, qPrintable(caso));
                } else {
                    QVERIFY2(!d.texts().contains(Recusa), qPrintable(caso + ": " + d.texts().join(u'|')));
                    // The audit row of the print is written.
                    QVERIFY2(contar("SELECT COUNT(*) FROM LOG") > logs, qPrintable(caso));
                }
            }
        }
        // The walk reached the report screens (a registry that lost them would pass unseen).
        QVERIFY(relatorios > 0);
    }

    // Every report screen builds its report on a thread of its own, the window's thread going on
    // meanwhile; what it built is what the preview gets.
    void relatoriosForaDaJanela()
    {
        QStringList naJanela, fora;
        for (const QString& tela : telasRegistradas()) {
            TestDatabase banco;
            entrarComTodosOsDireitos();
            AberturaCaixa::abrir(Clock::today());
            ScriptedDialogs d;
            std::unique_ptr<QDialog> dlg(criarTela(tela));
            auto* rel = qobject_cast<ReportForm*>(dlg.get());
            if (!rel)
                continue;
            QThread* onde = nullptr;
            ReportForm::antesDeMontar() = [&onde] { onde = QThread::currentThread(); };
            rel->Imprimir();
            ReportForm::antesDeMontar() = nullptr;
            if (!onde)
                continue;   // stopped before building (a box to fill in first)
            (onde == QThread::currentThread() ? naJanela : fora) << tela;
        }
        QVERIFY2(naJanela.isEmpty(), qPrintable(naJanela.join(u' ')));
        // The walk reached the report screens.
        QVERIFY2(fora.size() >= 15, qPrintable(fora.join(u' ')));

        // The screens' other printing commands build off the window's thread too: each one
        // builds at least once, never on the window's thread.
        for (const ComandoDeRelatorio& c : ComandosDeRelatorio) {
            const QString caso = QLatin1String(c.tela) + QStringLiteral("::") + QLatin1String(c.slot);
            TestDatabase banco;
            entrarComTodosOsDireitos();
            AberturaCaixa::abrir(Clock::today());
            ScriptedDialogs d;
            std::unique_ptr<QDialog> dlg(criarTela(QString::fromLatin1(c.tela)));
            QVERIFY2(qobject_cast<ReportForm*>(dlg.get()), qPrintable(caso));
            if (c.preparar)
                c.preparar(dlg.get());
            std::atomic<int> montagens{0}, naJanelaDoComando{0};
            ReportForm::antesDeMontar() = [&] {
                ++montagens;
                if (QThread::currentThread() == qApp->thread())
                    ++naJanelaDoComando;
            };
            QVERIFY2(QMetaObject::invokeMethod(dlg.get(), c.slot, Qt::DirectConnection), qPrintable(caso));
            ReportForm::antesDeMontar() = nullptr;
            QVERIFY2(montagens > 0 && naJanelaDoComando == 0,
                     qPrintable(caso + QStringLiteral(": %1 montagens, %2 na janela").arg(montagens.load()).arg(naJanelaDoComando.load())));
        }
    }

    // While the rows are read the window answers, and a bar with "Cancelar" shows; "Cancelar"
    // or Esc stops the report: nothing is shown, no message, and the screen stays open. The
    // build, held meanwhile, ends on its own and its content is dropped.
    void cancelarAMontagem_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelarAMontagem()
    {
        QFETCH(bool, esc);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        ScriptedDialogs d;
        std::unique_ptr<QDialog> dlg(criarTela(QStringLiteral("TFrmRelPedidos")));
        auto* rel = qobject_cast<ReportForm*>(dlg.get());
        QVERIFY(rel);
        rel->show();
        std::atomic<bool> solta{false};
        std::atomic<bool> comecou{false};
        ReportForm::antesDeMontar() = [&] {
            comecou = true;
            QElapsedTimer t;
            t.start();
            while (!solta && t.elapsed() < 60000)
                QThread::msleep(5);
        };
        int tiques = 0;
        bool barraVista = false;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, this, [&] {
            ++tiques;
            auto* barra = rel->findChild<QProgressDialog*>(QStringLiteral("barraRelatorio"));
            if (!barra || !barra->isVisible() || !comecou)
                return;
            barraVista = true;
            if (esc) {
                QTest::keyClick(barra, Qt::Key_Escape);
            } else {
                auto* cancelar = barra->findChild<QPushButton*>();
                QVERIFY(cancelar);
                QCOMPARE(cancelar->text(), QStringLiteral("Cancelar"));
                cancelar->click();
            }
        });
        relogio.start(20);
        d.clear();
        rel->Imprimir();
        relogio.stop();
        QVERIFY(barraVista);
        QVERIFY(tiques > 5);
        QVERIFY(!rel->montando());
        QCOMPARE(m_mostrados, 0);
        QCOMPARE(d.texts(), QStringList());
        QVERIFY(rel->isVisible());
        solta = true;
        TrabalhoDeFundo::aguardarTodos();
        QTest::qWait(50);
        QCOMPARE(m_mostrados, 0);
        ReportForm::antesDeMontar() = nullptr;

        // Printed again, it builds to its end (an empty period says so).
        rel->Imprimir();
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Nenhum Registro Encontrado!")});
    }

    // The long reports' screens open the program's preview on a first look at the report while
    // the whole is read, and the preview then takes the whole report: a log, a customer list, a
    // day of instalments due and a month of cash entries longer than a first look.
    void primeiraVistaDosRelatoriosLongos_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<int>("linhas");   // the whole report's detail lines at least
        QTest::newRow("log") << "TFrmRelLog" << 450;
        QTest::newRow("clientes") << "TFrmRelClientes" << 150 * 30;
        QTest::newRow("contas a receber") << "TFrmRelReceber" << 450;
        QTest::newRow("movimento financeiro") << "TFrmRelMovFinanceiro" << 450;
        QTest::newRow("os mais mais") << "TFrmRelOsMaisMais" << 450;
    }
    void primeiraVistaDosRelatoriosLongos()
    {
        QFETCH(QString, tela);
        QFETCH(int, linhas);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        const QDate hoje(2026, 3, 14);
        Clock::setFixed(QDateTime(hoje, QTime(9, 0)));
        const auto relogio = qScopeGuard([] { Clock::reset(); });
        {
            Transaction tx;
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES ('111.111.111-11', 'MARIA', '0001')", {});
            executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, CREDIARIO, EXCLUIDO) "
                     "VALUES (1, 'VENDA', 450, '111.111.111-11', 'N', 'N')", {});
            for (int i = 0; i < 450; ++i) {
                executar("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ANA', :O, :D, '08:00:00')",
                         {{"O", QString("OPERAÇÃO %1").arg(i)}, {"D", hoje}});
                executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (1, 1, :D)", {{"D", hoje}});
                executar("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO) "
                         "VALUES (:D, '09:00:00', 1, 'TROCO', 'Dinheiro', 'ANA', 0)", {{"D", QDate(2026, 3, 1)}});
                // A sale of the day to a customer of its own: the ranking of customers.
                executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES (:K, :N, :C)",
                         {{"K", QString("R%1").arg(i)}, {"N", QString("COMPRADOR %1").arg(i, 3, 10, QChar('0'))},
                          {"C", QString::number(5000 + i)}});
                executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (:P, :D)", {{"P", 100 + i}, {"D", hoje}});
                executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO) "
                         "VALUES (:P, 'VENDA', :V, :K, :P, 'N', 'N')",
                         {{"P", 100 + i}, {"V", 10 + i}, {"K", QString("R%1").arg(i)}});
                if (i < 150)
                    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES (:K, :N, :C)",
                             {{"K", QString("C%1").arg(i)}, {"N", QString("CLIENTE %1").arg(i, 3, 10, QChar('0'))},
                              {"C", QString::number(1000 + i)}});
            }
            tx.commit();
        }
        ScriptedDialogs d;
        setReportViewer({});   // the program's own preview
        setModalOpener({});
        std::atomic<int> vistas{0};
        ReportForm::depoisDaPrimeiraVista() = [&] { ++vistas; };
        const auto limpar = qScopeGuard([] { ReportForm::depoisDaPrimeiraVista() = nullptr; });
        std::unique_ptr<QDialog> dlg(criarTela(tela));
        auto* rel = qobject_cast<ReportForm*>(dlg.get());
        QVERIFY(rel);
        rel->show();
        // The preview is closed once it holds the whole report.
        QTimer fechar;
        connect(&fechar, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<VisualizacaoRelatorio*>(w); v && v->isVisible() && !v->lendo())
                    v->reject();
        });
        fechar.start(10);
        rel->Imprimir();
        fechar.stop();
        QCOMPARE(vistas.load(), 1);
        QVERIFY(rel->ultimoRelatorio().detailCount() >= linhas);
        QCOMPARE(d.texts(), QStringList());
    }

    void comandos_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<bool>("direito");
        for (const Comando& c : Comandos)
            for (bool direito : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1::%2 %3").arg(QLatin1String(c.tela), QLatin1String(c.slot),
                                                                             direito ? QStringLiteral("com o direito")
                                                                                     : QStringLiteral("sem o direito"))))
                    << QString::fromLatin1(c.tela) << QString::fromLatin1(c.slot) << QString::fromLatin1(c.opcao)
                    << direito;
    }

    void comandos()
    {
        QFETCH(QString, tela);
        QFETCH(QString, slot);
        QFETCH(QString, opcao);
        QFETCH(bool, direito);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Clock::today());
        ScriptedDialogs d;
        std::unique_ptr<QDialog> dlg(criarTela(tela));
        QVERIFY(dlg);
        if (!opcao.isEmpty()) {
            auto* rb = dlg->findChild<QRadioButton*>(opcao);
            QVERIFY(rb);
            rb->setChecked(true);
        }
        Sessao::atual().IMPRIME = direito;
        const int logs = contar("SELECT COUNT(*) FROM LOG");
        const int cobrancas = contar("SELECT COUNT(*) FROM COBRANCA");
        d.clear();
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), qPrintable(slot), Qt::DirectConnection));
        if (!direito) {
            QCOMPARE(d.texts(), QStringList{Recusa});
            QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logs);
            QCOMPARE(contar("SELECT COUNT(*) FROM COBRANCA"), cobrancas);
            QCOMPARE(m_mostrados, 0);
        } else {
            QVERIFY2(!d.texts().contains(Recusa), qPrintable(d.texts().join(u'|')));
        }
    }
};

QTEST_MAIN(TstImprimir)
#include "tst_imprimir.moc"
