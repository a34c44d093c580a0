// The main window's session: the start after login (parameters, version and script checks,
// pictures, status bar, overdue marks), the PC-type dispatch with its cash-register gate,
// exit with the close password, log-off.

#include "Clock.h"
#include "DespachoPC.h"
#include "Dialogs.h"
#include "InicioSessao.h"
#include "AtualizacaoBanco.h"
#include "OutraEstacao.h"
#include "ParametrosEdicao.h"
#include "PasswordHash.h"
#include "PlanoConsulta.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitAcesso.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <optional>

namespace {

// Fixed day every test runs on: init pins the clock to it at 09:15:00, so due dates, register
// dates and the status-bar panels are all worked out from 10/03/2026.
const QDate kHoje(2026, 3, 10);

// Writes one column of PARAMETROS with no WHERE, so every row gets it. The column name is spliced
// into the text and the value is bound: a null QVariant binds NULL, an int QVariant binds as an
// integer (SCRIPT 231), and anything else binds as text, so "2.5" reaches TAXA_JUROS as a string.
void parametro(const QString& coluna, const QVariant& valor)
{
    // identifiers from the test's own list
    Sql q(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna}));
    // The null check comes first, so a null value never reaches the type test below.
    if (valor.isNull())
        q.bindNull("V");
    else if (valor.metaType().id() == QMetaType::Int)
        q.bind("V", valor.toInt());
    else
        q.bind("V", valor.toString());
    q.exec();
}

// Inserts a register still open (no closing date) for the given day and user, opened at 08:00 with
// 50,00. Current cash and card come from the arguments; master, hiper and cheque are fixed at
// 1,25, 0 and 100. An automatic close therefore sums to atual + cartao + 101,25, for example 10,50
// + 5,25 + 101,25 = 117,00. Every amount must parse, because each Money::parse result is
// dereferenced.
int abreCaixa(const QDate& dia, const QString& usuario, const char* atual = "0", const char* cartao = "0")
{
    // The insert is committed before the id is returned.
    Transaction tx;
    Sql q("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
          "VALUES (:D, :H, :U, :V, :A, :C, :M, :HI, :CH) RETURNING ID_CAIXA");
    q.bind("D", dia).bind("H", QTime(8, 0)).bind("U", usuario).bind("V", *Money::parse("50,00"))
        .bind("A", *Money::parse(atual)).bind("C", *Money::parse(cartao)).bind("M", *Money::parse("1,25"))
        .bind("HI", *Money::parse("0")).bind("CH", *Money::parse("100")).exec();
    q.next();
    const int id = q.integer("ID_CAIXA");
    tx.commit();
    return id;
}

// Screens of the dispatch that count how often they were opened.
struct Contadores {
    // One count per dispatch screen, raised each time its hook runs.
    int caixa = 0, preVenda = 0, crediario = 0, ponto = 0, alertas = 0;
    // Builds the dispatch hooks as lambdas that capture this, so the Contadores must outlive every
    // use of the returned value. They are listed positionally, so their order has to match
    // TelasDespacho's: register, pre-sale, credit, time clock, alerts. Every screen hook reports
    // true; the alerts hook returns nothing.
    TelasDespacho telas()
    {
        return {[this] { ++caixa; return true; }, [this] { ++preVenda; return true; },
                [this] { ++crediario; return true; }, [this] { ++ponto; return true; }, [this] { ++alertas; }};
    }
};

// Opens every modal screen as the user would: the login is answered with login and password.
void loginAutomatico(const QString& login, const QString& senha, bool aceitar = true)
{
    // Captures by value, so the opener keeps login and password after this function returns. Any
    // dialog that is not the login form is rejected at once, and cleanup removes the opener.
    setModalOpener([=](QDialog* d) {
        auto* a = qobject_cast<TFrmAcesso*>(d);
        if (!a)
            return int(QDialog::Rejected);
        // With aceitar false, JvXPButton2 is clicked instead. loginCanceladoEncerra uses this path
        // to make the start end before anything loads.
        if (!aceitar) {
            a->JvXPButton2->click();
            return a->result();
        }
        // The user is set as combo text and the password typed, then JvXPButton1 is clicked. The
        // dialog's own result decides whether the login counts.
        a->cbUsuario->setCurrentText(login);
        a->JvEdit2->setText(senha);
        a->JvXPButton1->click();
        return a->result();
    });
}

} // namespace

// Each slot below is one test. m_pasta lives as long as the test object and serves as the
// program's home folder for the whole run.
class TstSessao : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;

private slots:
    // Runs once, before the first test: points the home environment variable at the temporary
    // folder.
    void initTestCase() { qputenv("ORVALITH_HOME", QFile::encodeName(m_pasta.path())); }

    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().auxTipoPC = "NORMA";
        Clock::setFixed(QDateTime(kHoje, QTime(9, 15, 0)));
        QCoreApplication::setApplicationVersion("4.0.0.9");
        TFrmQEV::telas() = TelasSessao{};
    }
    // The opener and the screen hooks may capture a finished test's locals by reference (vezes,
    // dia, backupCom), so both are cleared here before the next test can call them.
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
        TFrmQEV::telas() = TelasSessao{};
    }

    // ---------------------------------------------------------------- session start

    void inicioDaSessao()
    {
        // Each test builds its own database, so rows written here never reach another test.
        TestDatabase t;
        parametro("NOME_FANTASIA", "Estofados Aurora");
        parametro("LOGO_PRINCIPAL", "S");
        // An open register for today by ADMIN: the gate finds it, shows the notice below and
        // leaves Abriu at 2.
        abreCaixa(kHoje, "ADMIN");
        ScriptedDialogs dlg;
        Contadores c;
        TFrmQEV::telas().despacho = c.telas();
        loginAutomatico("ADMIN", TestDatabase::adminPassword());

        // Constructing the window makes it the global FrmQEV. FormShow runs the whole start and
        // returns true only when the session goes on.
        TFrmQEV f;
        QCOMPARE(FrmQEV, &f);
        QVERIFY(f.FormShow());
        QVERIFY(!f.encerrada());
        QCOMPARE(f.JvLabel5->text(), QString("ADMIN"));
        QCOMPARE(f.JvLabel4->text(), QString("Estofados Aurora"));
        // Panels 0 and 1 come from the fixed clock; panel 5 is not checked here.
        QCOMPARE(f.painel(0), QString("10/03/2026"));
        QCOMPARE(f.painel(1), QString("09:15:00"));
        QCOMPARE(f.painel(2), QString("EMPRESA: Estofados Aurora"));
        QCOMPARE(f.painel(3), QString("USUÁRIO: ADMIN"));
        QCOMPARE(f.painel(4), QString("Versão: 4.0.0.9"));
        QCOMPARE(f.painel(6), QStringLiteral("BD: Script %1").arg(AtualizacaoBanco::NivelScript));
        QVERIFY(!f.Panel2->isHidden());
        QCOMPARE(Sessao::atual().Data_Abertura, kHoje);
        QVERIFY(tParametros().carregado());
        QCOMPARE(tParametros().text("ULTIMA_VERSAO"), QString("4.0.0.9"));
        Sql q("SELECT ULTIMA_VERSAO FROM PARAMETROS");
        q.exec();
        q.next();
        QCOMPARE(q.text("ULTIMA_VERSAO"), QString("4.0.0.9"));
        // The dispatch ran: the register of today was found.
        QCOMPARE(f.despacho.Abriu, 2);
        QCOMPARE(dlg.messages(), QStringList{"AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se não for você, Favor Registrar o Fechamento do Caixa!"});
        // contaLog counts the LOG rows with that operation, so the start wrote exactly one.
        QCOMPARE(contaLog("Acessou o Sistema"), 1);

        // A save on the parameters screen reaches the open main window: the trade name, the
        // logo panel and the notice in panel 2, without another session start.
        parametro("NOME_FANTASIA", "Estofados Boreal");
        parametro("LOGO_PRINCIPAL", "N");
        // The saved parameters reach the window through the global FrmQEV set when f was
        // constructed.
        ParametrosEdicao::aplicarParametrosSalvos();
        QCOMPARE(f.JvLabel4->text(), QString("Estofados Boreal"));
        QVERIFY(f.Panel2->isHidden());
        QCOMPARE(f.painel(2), ParametrosEdicao::avisoParametrosSalvos());
        QVERIFY(!f.encerrada());
    }

    // A cancelled login stops the start before the parameters load and before anything is written
    // to LOG.
    void loginCanceladoEncerra()
    {
        TestDatabase t;
        loginAutomatico("", "", false);
        TFrmQEV f;
        QVERIFY(!f.FormShow());
        QVERIFY(f.encerrada());
        QVERIFY(!tParametros().carregado());
        Sql q("SELECT COUNT(*) AS N FROM LOG");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 0);
    }

    void scriptAbaixoDoMinimoEncerra()
    {
        TestDatabase t;
        // A SCRIPT level the start refuses. The check runs before the version is recorded and
        // before the dispatch, which the NULL version and zero register opens below confirm.
        parametro("SCRIPT", 231);
        ScriptedDialogs dlg;
        Contadores c;
        TFrmQEV::telas().despacho = c.telas();
        loginAutomatico("ADMIN", TestDatabase::adminPassword());
        TFrmQEV f;
        QVERIFY(!f.FormShow());
        QVERIFY(f.encerrada());
        QCOMPARE(dlg.messages(), QStringList{"Versão do Banco de Dados desatualizado, para atualização, Entre em contato com a Brevanti!"});
        // Nothing further ran: no version recorded, no dispatch.
        Sql q("SELECT ULTIMA_VERSAO FROM PARAMETROS");
        q.exec();
        q.next();
        QVERIFY(q.isNull("ULTIMA_VERSAO"));
        QCOMPARE(c.caixa, 0);
    }

    void programaMaisVelhoEncerra()
    {
        TestDatabase t;
        parametro("ULTIMA_VERSAO", "4.0.0.10");
        ScriptedDialogs dlg;
        loginAutomatico("ADMIN", TestDatabase::adminPassword());
        TFrmQEV f;
        QVERIFY(!f.FormShow());
        QCOMPARE(dlg.messages().value(0), QString("A Versão Mais Atual Utilizada recentemente foi a 4.0.0.10 - Atualize a Versão desta Máquina!"));
        // No updater in this program folder: said so.
        QCOMPARE(dlg.messages().size(), 2);
        QVERIFY(dlg.messages()[1].startsWith("O atualizador (Tervalume) não foi encontrado na pasta "));
        Sql q("SELECT ULTIMA_VERSAO FROM PARAMETROS");
        q.exec();
        q.next();
        QCOMPARE(q.text("ULTIMA_VERSAO"), QString("4.0.0.10"));
    }

    void comparaVersoes_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("registrada");
        QTest::addColumn<int>("sinal");
        QTest::newRow("build menor") << "4.0.0.9" << "4.0.0.10" << -1;
        QTest::newRow("iguais") << "4.0.0.9" << "4.0.0.9" << 0;
        QTest::newRow("menor mais nova que release") << "4.1.0.0" << "4.0.10.1" << 1;
        QTest::newRow("partes que faltam") << "4.1" << "4.1.0.0" << 0;
        QTest::newRow("traço e barra") << "4.0.1-0" << "4.0.1.0" << 1;
        QTest::newRow("maior") << "5.0.0.0" << "4.9.9.9" << 1;
    }
    void comparaVersoes()
    {
        QFETCH(QString, programa);
        QFETCH(QString, registrada);
        QFETCH(int, sinal);
        const int r = InicioSessao::comparaVersoes(programa, registrada);
        // Only the sign is checked; (r > 0) - (r < 0) maps any result to -1, 0 or 1.
        QCOMPARE((r > 0) - (r < 0), sinal);
    }

    // Writes an executable shell script in the Atualizador folder that creates marca when run.
    // Only an older program makes verificaVersao start it, and that happens asynchronously, so the
    // file is polled for up to five seconds.
    void atualizadorExternoIniciado()
    {
        TestDatabase t;
        QTemporaryDir pasta;
        QDir().mkpath(pasta.filePath("Atualizador"));
        const QString marca = pasta.filePath("iniciado.txt");
        QFile script(pasta.filePath("Atualizador/Tervalume"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho ok > '" + marca + "'\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        parametro("ULTIMA_VERSAO", "4.0.1.0");
        Parametros p;
        p.carregar();
        ScriptedDialogs dlg;
        QVERIFY(InicioSessao::verificaVersao(p, "4.0.1.0", pasta.path()));
        QVERIFY(InicioSessao::verificaVersao(p, "4.0.2.0", pasta.path()));
        QVERIFY(dlg.messages().isEmpty());
        QVERIFY(!InicioSessao::verificaVersao(p, "4.0.0.9", pasta.path()));
        QCOMPARE(dlg.messages().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marca), 5000);
    }

    // Writes PNG data under the file names carregaImagens reads, at three distinct sizes so each
    // loaded picture can be told apart by its size.
    void imagensPrincipaisELogo()
    {
        TestDatabase t;
        QTemporaryDir pasta;
        QDir().mkpath(pasta.filePath("img"));
        const auto grava = [&](const QString& nome, QSize tam) {
            QImage img(tam, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(pasta.filePath(nome), "PNG"));
        };
        grava("img/Orvalith4.jpg", {40, 30});
        grava("img/Orvalith4_Tela.jpg", {20, 10});
        grava("img/logo.png", {11, 7});
        // With MODELO_IMG "1", the two img/ pictures become the main and the default picture. LOGO
        // is taken relative to the folder passed in.
        parametro("MODELO_IMG", "1");
        parametro("LOGO", "img/logo.png");
        Parametros p;
        p.carregar();
        Sessao s;
        QVERIFY(InicioSessao::carregaImagens(p, pasta.path(), s));
        QCOMPARE(s.imgPrincipal.size(), QSize(40, 30));
        QCOMPARE(s.imgPadrao.size(), QSize(20, 10));
        QCOMPARE(s.imgLogo.size(), QSize(11, 7));

        // A logo that can't be loaded, and exclusive pictures that are missing, leave what's there.
        parametro("MODELO_IMG", "2");
        parametro("LOGO", "/nao/existe.png");
        p.carregar();
        QVERIFY(!InicioSessao::carregaImagens(p, pasta.path(), s));
        QCOMPARE(s.imgPrincipal.size(), QSize(40, 30));
        QCOMPARE(s.imgLogo.size(), QSize(11, 7));

        // '0': the built-in pictures.
        parametro("MODELO_IMG", "0");
        p.carregar();
        InicioSessao::carregaImagens(p, pasta.path(), s);
        QCOMPARE(s.imgPrincipal.size(), QSize(1024, 640));
    }

    // tParametros is a cache that each accessor reads by column: flag for S/N values, money parsed
    // from text ("2.5" compares equal to 2,5), time, integer. The fixture's defaults supply
    // UTILIZAR_PRODUCAO, SCRIPT and TOLERANCIA_PONTO. A NULL SENHA_FECHAR reads as an empty
    // string.
    void parametrosEmCache()
    {
        TestDatabase t;
        parametro("NOME_FANTASIA", "Loja");
        parametro("TAXA_JUROS", "2.5");
        tParametros().carregar();
        QCOMPARE(tParametros().text("NOME_FANTASIA"), QString("Loja"));
        QVERIFY(tParametros().flag("UTILIZAR_PRODUCAO"));
        QVERIFY(!tParametros().flag("RETIRADA_AUTO"));
        QCOMPARE(tParametros().integer("SCRIPT"), AtualizacaoBanco::NivelScript);
        QCOMPARE(tParametros().money("TAXA_JUROS"), *Money::parse("2,5"));
        QCOMPARE(tParametros().time("TOLERANCIA_PONTO"), QTime(0, 5, 0));
        QCOMPARE(tParametros().text("SENHA_FECHAR"), QString());
        // The cache holds until it is reloaded.
        parametro("NOME_FANTASIA", "Outra");
        QCOMPARE(tParametros().text("NOME_FANTASIA"), QString("Loja"));
        tParametros().carregar();
        QCOMPARE(tParametros().text("NOME_FANTASIA"), QString("Outra"));
    }

    // The overdue marks, customer by customer, against what the session start marked before
    // they were one statement: the customers still 'V' among those the open lines already due
    // name (read here as it read them). The grace of CLIENTE_ATRASO moves the day back; one
    // that is negative or not a number counts as none.
    void atrasadosMarcados_data()
    {
        // Position i of situacoes is customer i+1's SITUACAO after marking, with '-' for NULL.
        // With no grace the cutoff is today, so customers 1, 4, 5 and 6 become A. With "3" the
        // cutoff is 07/03: only customer 5 (due 06/03) is earlier, and customer 6 (due 07/03)
        // stays V.
        QTest::addColumn<QString>("atraso");
        QTest::addColumn<QString>("situacoes");
        //                                 customers 01..18 (NULL as '-')
        QTest::newRow("sem carência") << "0" << "AVVAAAOA-VAVVAAVAA";
        QTest::newRow("três dias") << "3" << "VVVVAVOA-VAVVAAVAA";
        // A negative grace is clamped to zero and a non-number reads as zero, so both rows match
        // the no-grace row.
        QTest::newRow("negativa") << "-3" << "AVVAAAOA-VAVVAAVAA";
        QTest::newRow("não é número") << "x" << "AVVAAAOA-VAVVAAVAA";
    }
    void atrasadosMarcados()
    {
        QFETCH(QString, atraso);
        QFETCH(QString, situacoes);
        TestDatabase t;
        // A customer, then each receivable of theirs with its lines: days from today to the
        // due date (nullopt: no due date) and whether the line is settled.
        struct Linha {
            // nullopt becomes a NULL due date; baixada gives the line a settlement date 40 days
            // back.
            std::optional<int> vence;
            bool baixada = false;
        };
        const auto cliente = [](int n, const char* situacao) {
            // Ids are zero-padded to two digits, so ordering by ID_CLIENTE follows customer number
            // and string position i maps to customer i+1. NOME reuses the id.
            const QString id = QStringLiteral("111.111.111-%1").arg(n, 2, 10, QChar(u'0'));
            Sql q("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES (:ID, :ID, :S)");
            q.bind("ID", id);
            if (situacao)
                q.bind("S", situacao);
            else
                q.bindNull("S");
            q.exec();
            return id;
        };
        // Adds a receivable with SITUACAO 'V' and the given EXCLUIDO flag, plus one detail line
        // per Linha, all in one transaction. It returns the receivable's id, still readable from r
        // after the loop.
        const auto conta = [](const QString& id, const QList<Linha>& linhas, const char* excluido = "N") {
            Transaction tx;
            Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO, EXCLUIDO) VALUES (:ID, 'V', :E) RETURNING ID_RECEBER");
            r.bind("ID", id).bind("E", excluido).exec();
            r.next();
            for (const Linha& l : linhas) {
                Sql d("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC, DATA_BAIXA) VALUES (:R, :V, :B)");
                d.bind("R", r.integer("ID_RECEBER"));
                if (l.vence)
                    d.bind("V", kHoje.addDays(*l.vence));
                else
                    d.bindNull("V", QMetaType::QDate);
                if (l.baixada)
                    d.bind("B", kHoje.addDays(-40));
                else
                    d.bindNull("B", QMetaType::QDate);
                d.exec();
            }
            tx.commit();
            return r.integer("ID_RECEBER");
        };
        // Each call below sets up one case, and its expected letter sits at the matching position
        // of the situacoes strings.
        conta(cliente(1, "V"), {{-1}});                       // due yesterday
        conta(cliente(2, "V"), {{0}});                        // due today: not late yet
        conta(cliente(3, "V"), {{-30, true}});                // settled
        conta(cliente(4, "V"), {{-2}});
        conta(cliente(5, "V"), {{-4}});                       // late even with three days' grace
        conta(cliente(6, "V"), {{-3}});                       // on the grace's last day
        conta(cliente(7, "O"), {{-10}});                      // only 'V' is marked
        conta(cliente(8, "A"), {{-10}});
        conta(cliente(9, nullptr), {{-10}});
        {
            const QString c = cliente(10, "V");               // a settled receivable and one due later
            conta(c, {{-10, true}});
            conta(c, {{5}});
        }
        conta(cliente(11, "V"), {{-10}}, "S");               // a deleted receivable's open line counts
        conta(cliente(12, "V"), {{std::nullopt}});            // no due date
        cliente(13, "V");                                     // no receivable
        {
            const QString c = cliente(14, "V");               // requested, not settled
            const int r = conta(c, {{-10}});
            // A payment date without a settlement date leaves the line open, so customer 14 is
            // marked.
            Sql("UPDATE RECEBER_DETALHE SET DATA_PAG = :D WHERE ID_RECEBER = :R").bind("D", kHoje).bind("R", r).exec();
        }
        {
            const QString c = cliente(15, "V");               // one open line among settled ones
            conta(c, {{-20, true}, {-10, true}});
            // The -5 line is the only open one that is due, and it alone makes customer 15
            // overdue.
            conta(c, {{-30, true}, {-5}, {20}});
        }
        {
            // A receivable moved to another customer takes its open line with it; a line
            // settled and opened again is open.
            const QString de = cliente(16, "V");
            const QString para = cliente(17, "V");
            const int r = conta(de, {{-10}});
            // The line now belongs to customer 17, who is marked, while customer 16 stays V.
            Sql("UPDATE RECEBER SET ID_CLIENTE = :C WHERE ID_RECEBER = :R").bind("C", para).bind("R", r).exec();
            const int r2 = conta(cliente(18, "V"), {{-10, true}});
            // Clearing DATA_BAIXA reopens customer 18's line, so it counts as due 10 days back.
            Sql("UPDATE RECEBER_DETALHE SET DATA_BAIXA = NULL WHERE ID_RECEBER = :R").bind("R", r2).exec();
        }
        // Cheques all start 'V'. Only cheque 1 is predated before today and not cleared, which
        // gives the expected "AVV" and one marked cheque.
        const auto cheque = [](int numero, const QDate& pre, bool compensado) {
            Sql q("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, PREDATADO, DATA_COMPENSACAO, SITUACAO) VALUES ('1', :N, 'B', :P, :C, 'V')");
            q.bind("N", numero).bind("P", pre);
            if (compensado)
                q.bind("C", pre);
            else
                q.bindNull("C", QMetaType::QDate);
            q.exec();
        };
        cheque(1, kHoje.addDays(-1), false);
        cheque(2, kHoje, false);
        cheque(3, kHoje.addDays(-5), true);

        // Concatenates the first column of every row into one string, '-' for NULL, in the query's
        // order.
        const auto letras = [](const QString& sql) {
            Sql q(sql);
            q.exec();
            QString r;
            while (q.next())
                r += q.isNull(0) ? QStringLiteral("-") : q.text(0);
            return r;
        };
        // Runs a query with :DATA bound and returns its first column as strings.
        const auto chaves = [](const QString& sql, const QDate& dia) {
            Sql q(sql);
            q.bind("DATA", dia).exec();
            QStringList r;
            while (q.next())
                r << q.text(0);
            return r;
        };
        // What the session start marked before: the overdue open lines' customers still 'V'.
        bool numero = false;
        // toInt returns 0 for "x" and clearing numero, and std::max clamps "-3" to 0, so the
        // reference cutoff matches the rule marcaAtrasados is expected to keep.
        const int dias = std::max(0, atraso.toInt(&numero));
        // Reference set: distinct customers still 'V' with an open line due before the cutoff,
        // whatever the receivable's EXCLUIDO flag.
        const QStringList antes = chaves("SELECT DISTINCT R.ID_CLIENTE FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                         "JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE WHERE D.DATA_BAIXA IS NULL "
                                         "AND D.DATA_VENC < :DATA AND C.SITUACAO = 'V' ORDER BY 1",
                                         kHoje.addDays(-dias));
        const QString clientes = "SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE STARTING WITH '111.111.111-' ORDER BY ID_CLIENTE";
        // Snapshot of statuses before marking, used to tell which customers changed from V to A.
        const QString vinhamEmDia = letras(clientes);

        const InicioSessao::Marcas m = InicioSessao::marcaAtrasados(kHoje, atraso);
        QCOMPARE(letras(clientes), situacoes);
        QStringList marcados;
        // Customers that went from V to A must be exactly the reference set, and m.clientes must
        // count them.
        for (int i = 0; i < situacoes.size(); ++i)
            if (vinhamEmDia.at(i) == u'V' && situacoes.at(i) == u'A')
                marcados << QStringLiteral("111.111.111-%1").arg(i + 1, 2, 10, QChar(u'0'));
        QCOMPARE(marcados, antes);
        QCOMPARE(m.clientes, int(antes.size()));
        QCOMPARE(letras("SELECT SITUACAO FROM CHEQUE ORDER BY ID_CHEQUE"), QString("AVV"));
        QCOMPARE(m.cheques, 1);
        // A later login finds nothing more to mark.
        QCOMPARE(InicioSessao::marcaAtrasados(kHoje, atraso).clientes, 0);

        // Neither statement reads the settled history nor the customers already marked: the
        // customers still 'V' by their status, each one's open lines due by customer and day,
        // the cheques still to clear.
        const QString plano = planoDaConsulta(InicioSessao::comandoClientesAtrasados());
        QVERIFY2(plano.contains("C INDEX (IX_CLIENTE_SITUACAO)"), qPrintable(plano));
        QVERIFY2(plano.contains("P INDEX (IX_PARCELA_ABERTA_CLI_VENC)"), qPrintable(plano));
        QVERIFY2(!plano.contains("NATURAL"), qPrintable(plano));
        const QString cheques = planoDaConsulta(InicioSessao::comandoChequesAtrasados());
        QVERIFY2(cheques.contains("INDEX (IX_CHEQUE_SITUACAO)"), qPrintable(cheques));
        QVERIFY2(!cheques.contains("PREDATADO") && !cheques.contains("COMPENSACAO"), qPrintable(cheques));
    }

    // The debt roll-up runs at the session start only with SALDO_DEVEDOR_AUTOMATICO 'S', on
    // today's date, and before the overdue marks: an instalment it rolled into the debt
    // balance no longer makes its customer overdue.
    void saldoDevedorAntesDosAtrasados_data()
    {
        // With "S" the roll-up runs once, settles the instalment and the customer stays V. With
        // "N" it never runs, and the instalment five days overdue with no grace marks the customer
        // A.
        QTest::addColumn<QString>("automatico");
        QTest::addColumn<int>("chamadas");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("S") << "S" << 1 << "V";
        QTest::newRow("N") << "N" << 0 << "A";
    }
    void saldoDevedorAntesDosAtrasados()
    {
        QFETCH(QString, automatico);
        QFETCH(int, chamadas);
        QFETCH(QString, situacao);
        TestDatabase t;
        parametro("SALDO_DEVEDOR_AUTOMATICO", automatico);
        parametro("CLIENTE_ATRASO", "0");
        abreCaixa(kHoje, "ADMIN");
        Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES ('111.111.111-11', 'A', 'V')").exec();
        Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO) VALUES ('111.111.111-11', 'V') RETURNING ID_RECEBER");
        r.exec();
        r.next();
        Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC) VALUES (:R, :V)").bind("R", r.integer("ID_RECEBER")).bind("V", kHoje.addDays(-5)).exec();
        int vezes = 0;
        QDate dia;
        // The hook captures vezes and dia by reference; cleanup clears it before those locals are
        // gone.
        TFrmQEV::telas().saldoDevedor = [&](const QDate& d) {
            ++vezes;
            dia = d;
            // What the roll-up does to the instalment: closed on its due date.
            Sql("UPDATE RECEBER_DETALHE SET DATA_BAIXA = DATA_VENC, DATA_PAG = DATA_VENC").exec();
        };
        ScriptedDialogs dlg;
        Contadores c;
        TFrmQEV::telas().despacho = c.telas();
        loginAutomatico("ADMIN", TestDatabase::adminPassword());
        TFrmQEV f;
        QVERIFY(f.FormShow());
        QCOMPARE(vezes, chamadas);
        if (chamadas)
            QCOMPARE(dia, kHoje);
        // The marks run apart from FormShow, so the status is read only once they finish.
        QTRY_VERIFY(!f.atrasadosEmAndamento());
        Sql q("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11'");
        q.exec();
        q.next();
        QCOMPARE(q.text(0), situacao);
    }

    // The session start leaves the overdue marks to a thread of their own: another workstation
    // holding a customer's row does not hold the window, which is the user's at once; the
    // mark lands once the row is let go, and the alerts tree is counted again for the
    // cheque marked meanwhile.
    void loginNaoEsperaAsMarcas()
    {
        // One overdue customer and one overdue cheque, committed before another connection locks
        // the customer.
        TestDatabase t;
        parametro("CLIENTE_ATRASO", "0");
        abreCaixa(kHoje, "ADMIN");
        {
            Transaction tx;
            Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES ('111.111.111-11', 'A', 'V')").exec();
            Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO) VALUES ('111.111.111-11', 'V') RETURNING ID_RECEBER");
            r.exec();
            r.next();
            Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC) VALUES (:R, :V)").bind("R", r.integer("ID_RECEBER")).bind("V", kHoje.addDays(-5)).exec();
            Sql("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, PREDATADO, SITUACAO) VALUES ('1', 1, 'B', :P, 'V')").bind("P", kHoje.addDays(-1)).exec();
            tx.commit();
        }
        std::atomic<bool> segurando{false}, soltar{false};
        // Runs on another connection: it updates the customer row, signals segurando, and keeps
        // the transaction open until soltar.
        OutraEstacao b(t.path(), [&](Database& db) {
            Transaction tx(db);
            Sql("UPDATE CLIENTE SET NOME = 'B' WHERE ID_CLIENTE = '111.111.111-11'", db).exec();
            segurando = true;
            while (!soltar)
                QThread::msleep(5);
            tx.commit();
        });
        QTRY_VERIFY(segurando);

        ScriptedDialogs dlg;
        Contadores c;
        TFrmQEV::telas().despacho = c.telas();
        loginAutomatico("ADMIN", TestDatabase::adminPassword());
        TFrmQEV f;
        // The start completes, dispatch included, while the marks still wait on the locked row.
        QVERIFY(f.FormShow());
        QCOMPARE(f.despacho.Abriu, 2);
        QVERIFY(f.atrasadosEmAndamento());
        const auto situacoes = [] {
            // RDB$DATABASE returns one row, so this yields the customer's status followed by the
            // cheque's.
            Sql q("SELECT (SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11') || (SELECT SITUACAO FROM CHEQUE) "
                  "FROM RDB$DATABASE");
            q.exec();
            q.next();
            return q.text(0);
        };
        // Neither change is visible yet, cheque included, though the cheque row is not locked.
        QCOMPARE(situacoes(), QString("VV"));
        QTRY_VERIFY(!f.alertasEmAndamento());
        // Releasing the row lets the other connection commit; terminar returns true once it
        // finishes.
        soltar = true;
        QVERIFY(b.terminar());
        QTRY_VERIFY_WITH_TIMEOUT(!f.atrasadosEmAndamento(), 15000);
        QCOMPARE(situacoes(), QString("AA"));
        QTRY_VERIFY(!f.alertasEmAndamento());
        // The alerts tree is rebuilt after the marks, so the cheque marked meanwhile is counted.
        QVERIFY2(f.TreeView1->findItems("Cheques Atrasados (1)", Qt::MatchStartsWith).size() == 1, qPrintable(dlg.texts().join('\n')));
        QVERIFY2(dlg.shown().size() == 1, qPrintable(dlg.texts().join('\n')));   // the register's notice alone
    }

    // Two workstations starting together mark the same customers and cheques: the second
    // waits for the first and starts without an error.
    void atrasadosComDuasEstacoes()
    {
        // Setup committed first, so both connections see the same overdue customer and cheque.
        TestDatabase t;
        Transaction tx0;
        Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES ('111.111.111-11', 'A', 'V')").exec();
        Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO) VALUES ('111.111.111-11', 'V') RETURNING ID_RECEBER");
        r.exec();
        r.next();
        Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC) VALUES (:R, :V)").bind("R", r.integer("ID_RECEBER")).bind("V", kHoje.addDays(-5)).exec();
        Sql("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, PREDATADO, SITUACAO) VALUES ('1', 1, 'B', :P, 'V')").bind("P", kHoje.addDays(-1)).exec();
        tx0.commit();

        // Transaction a keeps this connection's marks uncommitted, so the other connection's run
        // waits on the same rows. After half a second it must still be running.
        Transaction a;
        InicioSessao::marcaAtrasados(kHoje, "0");
        OutraEstacao b(t.path(), [](Database& db) { InicioSessao::marcaAtrasados(kHoje, "0", db); });
        QTest::qWait(500);
        QVERIFY(b.rodando());
        // Once a commits, the waiting run finishes with no error, and both rows read A.
        a.commit();
        QVERIFY(b.terminar());
        QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        Sql q("SELECT (SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11') || (SELECT SITUACAO FROM CHEQUE) FROM RDB$DATABASE");
        q.exec();
        q.next();
        QCOMPARE(q.text(0), QString("AA"));
    }

    // ULTIMA_VERSAO is written under a lock: a workstation with an older program starting
    // while a newer one records its version does not put the older one back, and ends.
    void versaoRegistradaComDuasEstacoes()
    {
        TestDatabase t;
        parametro("ULTIMA_VERSAO", "4.0.1.0");
        Parametros p;
        p.carregar();
        QVERIFY(InicioSessao::verificaVersao(p, "4.0.1.0", QString()));

        Transaction a;
        Parametros pa;
        QVERIFY(InicioSessao::registraVersao(pa, "4.0.2.0"));
        bool registrou = true;
        OutraEstacao b(t.path(), [&](Database& db) { registrou = InicioSessao::registraVersao(p, "4.0.1.0", db); });
        QTest::qWait(500);
        QVERIFY(b.rodando());
        a.commit();
        QVERIFY(b.terminar());
        QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        QVERIFY(!registrou);
        QCOMPARE(p.text("ULTIMA_VERSAO"), QString("4.0.2.0"));
        Sql q("SELECT ULTIMA_VERSAO FROM PARAMETROS");
        q.exec();
        q.next();
        QCOMPARE(q.text("ULTIMA_VERSAO"), QString("4.0.2.0"));
        // The older one is now told, as at any start.
        ScriptedDialogs dlg;
        QVERIFY(!InicioSessao::verificaVersao(p, "4.0.1.0", QString()));
        QCOMPARE(dlg.messages().value(0), QString("A Versão Mais Atual Utilizada recentemente foi a 4.0.2.0 - Atualize a Versão desta Máquina!"));
        // The same or a newer program goes on, and the same version is not written again.
        QVERIFY(InicioSessao::registraVersao(p, "4.0.2.0"));
        QVERIFY(InicioSessao::registraVersao(p, "4.1.0.0"));
        QCOMPARE(p.text("ULTIMA_VERSAO"), QString("4.1.0.0"));
    }

    // ---------------------------------------------------------------- dispatch and cash-register gate

    void caixaDeOutroDiaFechadoAutomaticamente()
    {
        // Yesterday's register by MARIA is left open while the session user is ADMIN. The dispatch
        // closes it on its opening day at 00:00 with the summed value and logs the close under
        // ADMIN with today's date. It then demands a new register: the screen opens once, Abriu is
        // 1 and executar returns false.
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().usuario = "ADMIN";
        const int id = abreCaixa(kHoje.addDays(-1), "MARIA", "10,50", "5,25");
        ScriptedDialogs dlg;
        Contadores c;
        DespachoPC d;
        QVERIFY(!d.executar(c.telas(), Sessao::atual()));
        QCOMPARE(dlg.messages(), (QStringList{
                                      "O Caixe se encontra Aberto em uma data Diferente de Hoje, ele será fechado "
                                      "Automáticamente agora!\nRealize uma Nova Abertura para Utilizar o Sistema!",
                                      "Necessário Abrir o Caixa para Funcionamento do Sistema!",
                                  }));
        QCOMPARE(c.caixa, 1);
        QCOMPARE(d.Abriu, 1);
        Sql q("SELECT DATA_FECHA, HORA_FECHA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :ID");
        q.bind("ID", id).exec();
        q.next();
        QCOMPARE(q.date("DATA_FECHA"), kHoje.addDays(-1));
        QCOMPARE(q.time("HORA_FECHA"), QTime(0, 0, 0));
        QCOMPARE(q.money("VALOR_FECHA"), *Money::parse("117,00")); // 10,50 + 5,25 + 1,25 + 0 + 100
        Sql l("SELECT USUARIO, DATA, HORA FROM LOG WHERE OPERACAO = 'Caixa Fechado Automáticamente!'");
        l.exec();
        QCOMPARE(l.rowCount(), 1);
        l.next();
        QCOMPARE(l.text("USUARIO"), QString("ADMIN"));
        QCOMPARE(l.date("DATA"), kHoje);

        // Still none open: the next dispatch sends the user to the register again.
        dlg.clear();
        // No register was opened, so the gate opens the register screen again and Abriu stays 1.
        d.executar(c.telas(), Sessao::atual());
        QCOMPARE(dlg.messages(), QStringList{"Necessário Abrir o Caixa para Funcionamento do Sistema!"});
        QCOMPARE(c.caixa, 2);
        QCOMPARE(d.Abriu, 1);
        // Once a register is open, the gate lets the user through.
        abreCaixa(kHoje, "ADMIN");
        dlg.clear();
        d.executar(c.telas(), Sessao::atual());
        QVERIFY(dlg.messages().isEmpty());
        QCOMPARE(d.Abriu, 2);
        QCOMPARE(c.caixa, 2);
    }

    // Two workstations starting together find yesterday's register open: it is closed once,
    // with one audit row, and neither start fails.
    void caixaDeOutroDiaFechadoPorDuasEstacoes()
    {
        // a holds the first close uncommitted. The second connection's close waits, then finds the
        // register closed and returns false with no error, so a single audit row is written.
        TestDatabase t;
        Sessao::atual().usuario = "ADMIN";
        const int id = abreCaixa(kHoje.addDays(-1), "MARIA", "10,50", "5,25");
        Transaction a;
        QVERIFY(DespachoPC::fechaCaixaDeOutroDia(id));
        bool fechouB = true;
        OutraEstacao b(t.path(), [&](Database& db) { fechouB = DespachoPC::fechaCaixaDeOutroDia(id, db); });
        QTest::qWait(500);
        QVERIFY(b.rodando());
        a.commit();
        QVERIFY(b.terminar());
        QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        QVERIFY(!fechouB);
        Sql q("SELECT DATA_FECHA, HORA_FECHA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :ID");
        q.bind("ID", id).exec();
        q.next();
        QCOMPARE(q.date("DATA_FECHA"), kHoje.addDays(-1));
        QCOMPARE(q.time("HORA_FECHA"), QTime(0, 0, 0));
        QCOMPARE(q.money("VALOR_FECHA"), *Money::parse("117,00")); // 10,50 + 5,25 + 1,25 + 0 + 100
        QCOMPARE(contaLog("Caixa Fechado Automáticamente!"), 1);
        // Already closed: a later call changes nothing and writes nothing.
        QVERIFY(!DespachoPC::fechaCaixaDeOutroDia(id));
        QCOMPARE(contaLog("Caixa Fechado Automáticamente!"), 1);
    }

    // One register open today and one from yesterday: the gate treats them as none and demands the
    // register screen. Neither is closed automatically, so both remain open.
    void doisCaixasAbertosContamComoNenhum()
    {
        TestDatabase t;
        tParametros().carregar();
        abreCaixa(kHoje, "MARIA");
        abreCaixa(kHoje.addDays(-1), "JOAO");
        ScriptedDialogs dlg;
        Contadores c;
        DespachoPC d;
        d.executar(c.telas(), Sessao::atual());
        QCOMPARE(dlg.messages(), QStringList{"Necessário Abrir o Caixa para Funcionamento do Sistema!"});
        QCOMPARE(c.caixa, 1);
        Sql q("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 2);
    }

    // telas holds the open counts of register, pre-sale, credit and time clock, in that order.
    // dedicada is executar's return value, and tipoDepois is the PC type left in the session.
    // CAIXA with full access behaves as NORMA and is rewritten to it; time-clock mode opens only
    // the clock screen.
    void despachoPorTipoDePC_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("total");
        QTest::addColumn<bool>("ponto");
        QTest::addColumn<QString>("telas");  // caixa, preVenda, crediario, ponto opened
        QTest::addColumn<bool>("dedicada");
        QTest::addColumn<QString>("tipoDepois");
        QTest::newRow("NORMA") << "NORMA" << false << false << "0000" << false << "NORMA";
        QTest::newRow("CAIXA") << "CAIXA" << false << false << "1000" << true << "CAIXA";
        QTest::newRow("VENDA") << "VENDA" << false << false << "0100" << true << "VENDA";
        QTest::newRow("CREDI") << "CREDI" << false << false << "0010" << true << "CREDI";
        QTest::newRow("CAIXA com acesso total") << "CAIXA" << true << false << "0000" << false << "NORMA";
        QTest::newRow("ponto") << "NORMA" << false << true << "0001" << true << "NORMA";
    }
    void despachoPorTipoDePC()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, total);
        QFETCH(bool, ponto);
        QFETCH(QString, telas);
        QFETCH(bool, dedicada);
        QFETCH(QString, tipoDepois);
        TestDatabase t;
        tParametros().carregar();
        // An open register for today, so wherever the gate runs it passes with Abriu 2 and one
        // notice.
        abreCaixa(kHoje, "ADMIN"); // the gate passes where it runs
        Sessao& s = Sessao::atual();
        s.auxTipoPC = tipo;
        s.ACESSO_TOTAL = total;
        s.ModoPonto = ponto;
        ScriptedDialogs dlg;
        Contadores c;
        DespachoPC d;
        QCOMPARE(d.executar(c.telas(), s), dedicada);
        QCOMPARE(QString("%1%2%3%4").arg(c.caixa).arg(c.preVenda).arg(c.crediario).arg(c.ponto), telas);
        QCOMPARE(s.auxTipoPC, tipoDepois);
        // The gate runs on CAIXA and NORMA only, and not in time-clock mode.
        const bool portao = (tipo == "CAIXA" || tipo == "NORMA") && !ponto;
        QCOMPARE(d.Abriu, portao ? 2 : 0);
        QCOMPARE(dlg.messages().size(), portao ? 1 : 0);
    }

    // ADMIN has full access, so the first dispatch turns VENDA into NORMA. With access off and
    // VENDA set again, Despachar runs with no hooks installed, since init cleared them, and the
    // message names the pre-sale screen as missing.
    void telaQueNaoExisteAvisa()
    {
        TestDatabase t;
        Sessao::atual().auxTipoPC = "VENDA";
        ScriptedDialogs dlg;
        loginAutomatico("ADMIN", TestDatabase::adminPassword());
        TFrmQEV f;
        QVERIFY(f.FormShow());
        // Full access works as NORMA after the first dispatch; with VENDA and no access the stub speaks.
        QCOMPARE(Sessao::atual().auxTipoPC, QString("NORMA"));

        Sessao::atual().ACESSO_TOTAL = false;
        Sessao::atual().auxTipoPC = "VENDA";
        dlg.clear();
        f.Despachar();
        QCOMPARE(dlg.messages(), QStringList{"A tela de Pré-Venda ainda não está disponível nesta versão do Orvalith 4."});
    }

    // ---------------------------------------------------------------- exit and log-off

    void sairComSenhaDeFechamento_data()
    {
        // The close password is stored either as a hash or as plain text; typing "segredo" must
        // match both.
        QTest::addColumn<QString>("guardada");
        QTest::newRow("hash") << PasswordHash::make("SEGREDO");
        QTest::newRow("texto de antes") << "SEGREDO";
    }
    void sairComSenhaDeFechamento()
    {
        QFETCH(QString, guardada);
        TestDatabase t;
        parametro("FECHA_SENHA", "S");
        parametro("SENHA_FECHAR", guardada);
        tParametros().carregar();
        Sessao::atual().usuario = "ADMIN";
        ScriptedDialogs dlg;
        TFrmQEV f;

        // Refusing the confirmation leaves the password panel hidden.
        dlg.answer(false);
        f.SairdoTarvelle1Click();
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Sair do Sistema?"});
        QVERIFY(f.PanelSenhaFechar->isHidden());

        dlg.clear();
        dlg.answer(true);
        f.SairdoTarvelle1Click();
        QVERIFY(!f.PanelSenhaFechar->isHidden());
        QTest::keyClicks(f.edtSenha, "errada");
        // The field upper-cases what is typed, so "errada" becomes "ERRADA" and "segredo" matches
        // SEGREDO.
        QCOMPARE(f.edtSenha->text(), QString("ERRADA"));
        // A wrong password shows one message and clears the field; the session goes on and nothing
        // is logged.
        f.JvXPButton15->click();
        QCOMPARE(dlg.messages(), QStringList{"Senha Incorreta!"});
        QVERIFY(f.edtSenha->text().isEmpty());
        QVERIFY(!f.encerrada());
        QCOMPARE(contaLog("Saiu do Sistema"), 0);

        // Esc hides the panel; the session goes on.
        QTest::keyClick(f.edtSenha, Qt::Key_Escape);
        QVERIFY(f.PanelSenhaFechar->isHidden());
        QVERIFY(!f.encerrada());

        dlg.clear();
        dlg.answer(true);
        f.SairdoTarvelle1Click();
        QVERIFY(f.edtSenha->text().isEmpty());
        QTest::keyClicks(f.edtSenha, "segredo");
        // Return submits like the button. A right password ends the session without restart and
        // logs the exit once.
        QTest::keyClick(f.edtSenha, Qt::Key_Return);
        QVERIFY(dlg.messages().isEmpty());
        QVERIFY(f.encerrada());
        QVERIFY(!f.reiniciarAoSair());
        QCOMPARE(contaLog("Saiu do Sistema"), 1);
    }

    // FECHA_SENHA keeps its fixture value, and the workstation is named SERVIDOR. Confirming the
    // exit runs the backup hook, which records RealizarBackup as "S", then ends the session.
    void sairSemSenhaNoServidorFazBackup()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().usuario = "ADMIN";
        Sessao::atual().auxNomePC = "SERVIDOR";
        QString backupCom;
        TFrmQEV::telas().backup = [&] { backupCom = Sessao::atual().RealizarBackup; };
        ScriptedDialogs dlg;
        dlg.answer(true);
        TFrmQEV f;
        f.SairdoTarvelle1Click();
        QCOMPARE(backupCom, QString("S"));
        QVERIFY(f.encerrada());
        QCOMPARE(contaLog("Saiu do Sistema"), 1);
    }

    void logOffReinicia()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().usuario = "ADMIN";
        ScriptedDialogs dlg;
        TFrmQEV f;
        dlg.answer(false);
        // Refusing the log-off question keeps the session and writes nothing.
        f.ExecutarLogOff1Click();
        QVERIFY(!f.encerrada());
        QCOMPARE(contaLog("Efetuou LogOff..."), 0);
        dlg.answer(true);
        f.ExecutarLogOff1Click();
        // Questions accumulate across both calls, so the second confirmation is at index 1.
        // Log-off differs from exit in reiniciarAoSair being true.
        QCOMPARE(dlg.questions().value(1), QString("Deseja Realmente Fazer LogOff do Sistema...?"));
        QVERIFY(f.encerrada());
        QVERIFY(f.reiniciarAoSair());
        QCOMPARE(contaLog("Efetuou LogOff..."), 1);
    }
};

// QTEST_MAIN provides main and the application object. The moc include is needed because TstSessao
// is declared with Q_OBJECT in this .cpp.
QTEST_MAIN(TstSessao)
#include "tst_sessao.moc"
