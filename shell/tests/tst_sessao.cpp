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
#include <QtTest>

namespace {

const QDate kHoje(2026, 3, 10);

void parametro(const QString& coluna, const QVariant& valor)
{
    // identifiers from the test's own list
    Sql q(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna}));
    if (valor.isNull())
        q.bindNull("V");
    else if (valor.metaType().id() == QMetaType::Int)
        q.bind("V", valor.toInt());
    else
        q.bind("V", valor.toString());
    q.exec();
}

int abreCaixa(const QDate& dia, const QString& usuario, const char* atual = "0", const char* cartao = "0")
{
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
    int caixa = 0, preVenda = 0, crediario = 0, ponto = 0, alertas = 0;
    TelasDespacho telas()
    {
        return {[this] { ++caixa; return true; }, [this] { ++preVenda; return true; },
                [this] { ++crediario; return true; }, [this] { ++ponto; return true; }, [this] { ++alertas; }};
    }
};

// Opens every modal screen as the user would: the login is answered with login and password.
void loginAutomatico(const QString& login, const QString& senha, bool aceitar = true)
{
    setModalOpener([=](QDialog* d) {
        auto* a = qobject_cast<TFrmAcesso*>(d);
        if (!a)
            return int(QDialog::Rejected);
        if (!aceitar) {
            a->JvXPButton2->click();
            return a->result();
        }
        a->cbUsuario->setCurrentText(login);
        a->JvEdit2->setText(senha);
        a->JvXPButton1->click();
        return a->result();
    });
}

} // namespace

class TstSessao : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;

private slots:
    void initTestCase() { qputenv("ORVALITH_HOME", QFile::encodeName(m_pasta.path())); }

    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().auxTipoPC = "NORMA";
        Clock::setFixed(QDateTime(kHoje, QTime(9, 15, 0)));
        QCoreApplication::setApplicationVersion("4.0.0.9");
        TFrmQEV::telas() = TelasSessao{};
    }
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
        TFrmQEV::telas() = TelasSessao{};
    }

    // ---------------------------------------------------------------- session start

    void inicioDaSessao()
    {
        TestDatabase t;
        parametro("NOME_FANTASIA", "Estofados Aurora");
        parametro("LOGO_PRINCIPAL", "S");
        abreCaixa(kHoje, "ADMIN");
        ScriptedDialogs dlg;
        Contadores c;
        TFrmQEV::telas().despacho = c.telas();
        loginAutomatico("ADMIN", TestDatabase::adminPassword());

        TFrmQEV f;
        QCOMPARE(FrmQEV, &f);
        QVERIFY(f.FormShow());
        QVERIFY(!f.encerrada());
        QCOMPARE(f.JvLabel5->text(), QString("ADMIN"));
        QCOMPARE(f.JvLabel4->text(), QString("Estofados Aurora"));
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
        QCOMPARE(contaLog("Acessou o Sistema"), 1);

        // A save on the parameters screen reaches the open main window: the trade name, the
        // logo panel and the notice in panel 2, without another session start.
        parametro("NOME_FANTASIA", "Estofados Boreal");
        parametro("LOGO_PRINCIPAL", "N");
        ParametrosEdicao::aplicarParametrosSalvos();
        QCOMPARE(f.JvLabel4->text(), QString("Estofados Boreal"));
        QVERIFY(f.Panel2->isHidden());
        QCOMPARE(f.painel(2), ParametrosEdicao::avisoParametrosSalvos());
        QVERIFY(!f.encerrada());
    }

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
        QCOMPARE((r > 0) - (r < 0), sinal);
    }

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

    void atrasadosMarcados()
    {
        TestDatabase t;
        // Customers: one with an instalment due yesterday, one due today, one already settled,
        // one due 2 days ago (but CLIENTE_ATRASO gives 3 days of grace in the second pass).
        const auto cliente = [](const QString& id, const QDate& venc, bool baixada) {
            Transaction tx;
            Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES (:ID, :N, 'V')").bind("ID", id).bind("N", id).exec();
            Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO) VALUES (:ID, 'V') RETURNING ID_RECEBER");
            r.bind("ID", id).exec();
            r.next();
            Sql d("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC, DATA_BAIXA) VALUES (:R, :V, :B)");
            d.bind("R", r.integer("ID_RECEBER")).bind("V", venc);
            if (baixada)
                d.bind("B", venc);
            else
                d.bindNull("B", QMetaType::QDate);
            d.exec();
            tx.commit();
        };
        cliente("111.111.111-11", kHoje.addDays(-1), false);
        cliente("222.222.222-22", kHoje, false);
        cliente("333.333.333-33", kHoje.addDays(-30), true);
        cliente("444.444.444-44", kHoje.addDays(-2), false);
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

        const auto situacoes = [](const QString& sql) {
            Sql q(sql);
            q.exec();
            QString r;
            while (q.next())
                r += q.text("SITUACAO");
            return r;
        };
        InicioSessao::marcaAtrasados(kHoje, "3");
        QCOMPARE(situacoes("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"), QString("VVVV"));
        QCOMPARE(situacoes("SELECT SITUACAO FROM CHEQUE ORDER BY ID_CHEQUE"), QString("AVV"));
        InicioSessao::marcaAtrasados(kHoje, "0");
        QCOMPARE(situacoes("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"), QString("AVVA"));

        // Neither statement reads the settled history: the customers come from the open
        // instalments already due, the cheques from those still to clear.
        const QString clientes = planoDaConsulta(InicioSessao::consultaClientesAtrasados());
        QVERIFY2(clientes.contains("D INDEX (IX_RECEBER_DETALHE_ABERTA_VENC)"), qPrintable(clientes));
        QVERIFY2(!clientes.contains("NATURAL"), qPrintable(clientes));
        const QString cheques = planoDaConsulta(InicioSessao::comandoChequesAtrasados());
        QVERIFY2(cheques.contains("INDEX (IX_CHEQUE_SITUACAO)"), qPrintable(cheques));
        QVERIFY2(!cheques.contains("PREDATADO") && !cheques.contains("COMPENSACAO"), qPrintable(cheques));

        // A negative grace, or one that is not a number, counts as none: the instalment due
        // today (222) is not late yet.
        for (const char* atraso : {"-3", "x"}) {
            Sql("UPDATE CLIENTE SET SITUACAO = 'V'").exec();
            InicioSessao::marcaAtrasados(kHoje, atraso);
            QCOMPARE(situacoes("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"), QString("AVVA"));
        }
    }

    // The debt roll-up runs at the session start only with SALDO_DEVEDOR_AUTOMATICO 'S', on
    // today's date, and before the overdue marks: an instalment it rolled into the debt
    // balance no longer makes its customer overdue.
    void saldoDevedorAntesDosAtrasados_data()
    {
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
        Sql q("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11'");
        q.exec();
        q.next();
        QCOMPARE(q.text(0), situacao);
    }

    // Two workstations starting together mark the same customers and cheques: the second
    // waits for the first and starts without an error.
    void atrasadosComDuasEstacoes()
    {
        TestDatabase t;
        Transaction tx0;
        Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, SITUACAO) VALUES ('111.111.111-11', 'A', 'V')").exec();
        Sql r("INSERT INTO RECEBER (ID_CLIENTE, SITUACAO) VALUES ('111.111.111-11', 'V') RETURNING ID_RECEBER");
        r.exec();
        r.next();
        Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, DATA_VENC) VALUES (:R, :V)").bind("R", r.integer("ID_RECEBER")).bind("V", kHoje.addDays(-5)).exec();
        Sql("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, PREDATADO, SITUACAO) VALUES ('1', 1, 'B', :P, 'V')").bind("P", kHoje.addDays(-1)).exec();
        tx0.commit();

        Transaction a;
        InicioSessao::marcaAtrasados(kHoje, "0");
        OutraEstacao b(t.path(), [](Database& db) { InicioSessao::marcaAtrasados(kHoje, "0", db); });
        QTest::qWait(500);
        QVERIFY(b.rodando());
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

        dlg.answer(false);
        f.SairdoTarvelle1Click();
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Sair do Sistema?"});
        QVERIFY(f.PanelSenhaFechar->isHidden());

        dlg.clear();
        dlg.answer(true);
        f.SairdoTarvelle1Click();
        QVERIFY(!f.PanelSenhaFechar->isHidden());
        QTest::keyClicks(f.edtSenha, "errada");
        QCOMPARE(f.edtSenha->text(), QString("ERRADA"));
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
        QTest::keyClick(f.edtSenha, Qt::Key_Return);
        QVERIFY(dlg.messages().isEmpty());
        QVERIFY(f.encerrada());
        QVERIFY(!f.reiniciarAoSair());
        QCOMPARE(contaLog("Saiu do Sistema"), 1);
    }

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
        f.ExecutarLogOff1Click();
        QVERIFY(!f.encerrada());
        QCOMPARE(contaLog("Efetuou LogOff..."), 0);
        dlg.answer(true);
        f.ExecutarLogOff1Click();
        QCOMPARE(dlg.questions().value(1), QString("Deseja Realmente Fazer LogOff do Sistema...?"));
        QVERIFY(f.encerrada());
        QVERIFY(f.reiniciarAoSair());
        QCOMPARE(contaLog("Efetuou LogOff..."), 1);
    }
};

QTEST_MAIN(TstSessao)
#include "tst_sessao.moc"
