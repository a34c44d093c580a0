/*
 * Tests the company register screens and the stock exchange between companies over FTP. It drives
 * the list form and its editor through their widgets, then checks the database rows, the audit log
 * and the dialog texts that result. Each slot builds its own TestDatabase and ScriptedDialogs:
 * queued answers settle the Yes/No questions, and the recorded texts are compared word for word.
 * Modal editors run through setModalOpener, whose callback gets the dialog, fills it and returns
 * its result in place of exec(). The exchange tests start a local FTP server and point the program
 * at it through environment variables that AmbienteFtp holds for the slot's lifetime.
 */
#include "Clock.h"
#include "Dependencia.h"
#include "Dialogs.h"
#include "Empresas.h"
#include "FtpTestServer.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "TrocaEstoque.h"
#include "UnitCadEmpresas.h"
#include "UnitEmpresas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exact notice shown before a send starts. The exchange tests compare whole dialog lists
// against it, so any change to the screen's wording must be mirrored here.
const QString InicioEnvio = QStringLiteral(
    "Será Iniciado Agora o Envio de Atualização do Estoque para as Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");
// The exact notice shown before a receive starts, compared in the same way by the receive checks.
const QString InicioRecebimento = QStringLiteral(
    "Será Iniciado Agora o Recebimento de Atualização do Estoque das Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");

// Writes the company row straight into the table with a chosen key, bypassing Empresas::incluir,
// so no audit row appears and each test fixes its own IDs. The two flags are read back later as S
// or N. Returns the id so a call can be used inline.
int empresa(int id, const QString& nome, const QString& pasta, bool propria, bool matriz = false)
{
    Sql("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (:I, :N, :F, :P, :M)")
        .bind("I", id).bind("N", nome).bind("F", pasta).bindFlag("P", propria).bindFlag("M", matriz).exec();
    return id;
}

// Collects one field from every model row in display order, so a single comparison checks both the
// content and the sort of the list.
QStringList coluna(TFrmEmpresas& f, const QString& campo)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, campo);
    return out;
}

// The FTP account and the program's folder come from the environment, as on a workstation.
class AmbienteFtp {
public:
    // Loopback host plus the given port. With a free port that nothing listens on, the connection
    // fails, which is what the failure test relies on. The home folder is where the local copy of
    // the sent file lands.
    AmbienteFtp(int porta, const QString& pasta)
    {
        qputenv("ORVALITH_FTP_HOST", "127.0.0.1");
        qputenv("ORVALITH_FTP_PORT", QByteArray::number(porta));
        qputenv("ORVALITH_FTP_USER", FtpTestServer::User);
        qputenv("ORVALITH_FTP_PASSWORD", FtpTestServer::Password);
        qputenv("ORVALITH_HOME", pasta.toUtf8());
    }
    // Unsets all five variables, so a later slot cannot reach a server that has already stopped.
    ~AmbienteFtp()
    {
        for (const char* v : {"ORVALITH_FTP_HOST", "ORVALITH_FTP_PORT", "ORVALITH_FTP_USER", "ORVALITH_FTP_PASSWORD",
                              "ORVALITH_HOME"})
            qunsetenv(v);
    }
};

} // namespace

class TstEmpresas : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot. It starts from an empty session and grants every right, so buttons
    // are enabled unless a test drops a right. It also freezes the clock, making the stamps that
    // send and receive write predictable.
    void init()
    {
        Sessao::atual() = Sessao{};
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    }
    // The opener and progress hooks capture the finished slot's locals by reference. Clearing them
    // here keeps a later slot from calling into lambdas whose captures are gone.
    void cleanup()
    {
        setModalOpener({});
        TFrmEmpresas::definirIndicadorProgresso({});
        Clock::reset();
    }

    // A company deleted at another workstation: altering or deleting it again writes nothing,
    // no audit row, and says so.
    void excluidaEmOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // The row is created through Empresas and then deleted behind its back, as another
        // workstation would do.
        const int id = Empresas::incluir({"FILIAL", "filial", false, false});
        executar("DELETE FROM EMPRESA WHERE ID_EMPRESA = :K", {{"K", id}});
        // The log is counted before the attempts, so the comparison below proves that neither
        // failing call added an audit row.
        const int logs = contar("SELECT COUNT(*) FROM LOG");
        QVERIFY_THROWS_EXCEPTION(RegistroAusente, Empresas::alterar(id, {"FILIAL 2", "filial", false, false}));
        QVERIFY_THROWS_EXCEPTION(RegistroAusente, Empresas::excluir(id, "FILIAL"));
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logs);
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA WHERE ID_EMPRESA = :K", {{"K", id}}), 0);
    }

    void newAlterViewDelete()
    {
        TestDatabase t;
        ScriptedDialogs d;
        TFrmEmpresas lista;
        mostrar(lista);
        QCOMPARE(lista.windowTitle(), QString("Empresas"));
        QStringList titulos;
        for (int c = 0; c < lista.modelo()->columnCount(); ++c)
            titulos << lista.modelo()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, QStringList({"Código", "Nome", "Identificacao", "Data Última Atualização",
                                       "Hora Última Atualização", "Matriz (S/N)", "Própria (S/N)"}));
        QCOMPARE(achar<QPushButton>(&lista, "btnIncluir")->text(), QString("Nova Empresa"));
        QCOMPARE(achar<QPushButton>(&lista, "btnAlterar")->text(), QString("Alterar Empresa"));
        QCOMPARE(achar<QPushButton>(&lista, "btnExcluir")->text(), QString("Excluir Empresa"));
        QCOMPARE(achar<QPushButton>(&lista, "btnFiltros")->text(), QString("Filtros"));
        QCOMPARE(achar<QPushButton>(&lista, "btnSair")->text(), QString("Sair"));

        // New, twice in one opening: Yes clears the fields and the boxes for another store.
        QString titulo;
        QStringList aposSim;
        // Queues Yes, so confirming saves the first store and keeps the editor open for another.
        // It then records the fields, types the second store and answers No, so the editor closes
        // and its result goes back to the list.
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            auto* nome = achar<QLineEdit>(ed, "edtNome");
            auto* ident = achar<QLineEdit>(ed, "edtIdentificacao");
            QTest::keyClicks(nome, "loja centro");
            QTest::keyClicks(ident, "Centro");
            achar<QCheckBox>(ed, "chkMatriz")->setChecked(true);
            achar<QCheckBox>(ed, "chkPropria")->setChecked(true);
            d.answer(true);
            achar<QPushButton>(ed, "btnConfirmar")->click();
            // After Yes the fields are empty and the boxes unchecked, giving {"", "", "0", "0"}.
            // The second keyClicks therefore types into empty fields rather than appending.
            aposSim << nome->text() << ident->text()
                    << QString::number(achar<QCheckBox>(ed, "chkMatriz")->isChecked())
                    << QString::number(achar<QCheckBox>(ed, "chkPropria")->isChecked());
            QTest::keyClicks(nome, "filial norte");
            QTest::keyClicks(ident, "norte");
            d.answer(false);
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnIncluir")->click();
        QCOMPARE(titulo, QString("Nova Empresa"));
        QCOMPARE(aposSim, QStringList({"", "", "0", "0"}));
        QCOMPARE(d.questions(), QStringList({"Empresa Cadastrada com Sucesso! Deseja Cadastrar Outra Empresa?",
                                             "Empresa Cadastrada com Sucesso! Deseja Cadastrar Outra Empresa?"}));
        // Traces the case rules: "loja centro" is stored as LOJA CENTRO and "Centro" as centro.
        // The second store is N/N because the boxes were cleared by Yes.
        QCOMPARE(linhasDe("SELECT NOME, IDENTIFICACAO, TRIM(MATRIZ), TRIM(PROPRIA) FROM EMPRESA ORDER BY ID_EMPRESA"),
                 QStringList({"LOJA CENTRO|centro|S|S", "FILIAL NORTE|norte|N|N"}));
        QCOMPARE(logs(), QStringList({"Incluiu Empresa -> (LOJA CENTRO)", "Incluiu Empresa -> (FILIAL NORTE)"}));
        // The list sorts by name, so FILIAL NORTE is row 0 and LOJA CENTRO row 1. The keys are
        // read from the model rather than assumed.
        QCOMPARE(coluna(lista, "NOME"), QStringList({"FILIAL NORTE", "LOJA CENTRO"})); // by name
        const int norte = lista.modelo()->inteiro(0, "ID_EMPRESA");
        const int centro = lista.modelo()->inteiro(1, "ID_EMPRESA");

        // Alter the current row: its values come in, the four columns go out.
        lista.grade()->selectRow(1);
        QStringList mostrados;
        // Records what the editor shows for the current row, renames the store and clears Matriz
        // before confirming.
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            auto* nome = achar<QLineEdit>(ed, "edtNome");
            mostrados << nome->text() << achar<QLineEdit>(ed, "edtIdentificacao")->text()
                      << QString::number(achar<QCheckBox>(ed, "chkMatriz")->isChecked())
                      << QString::number(achar<QCheckBox>(ed, "chkPropria")->isChecked());
            nome->setText("LOJA CENTRO II");
            achar<QCheckBox>(ed, "chkMatriz")->setChecked(false);
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnAlterar")->click();
        QCOMPARE(titulo, QString("Alterar Empresa"));
        // The editor receives the stored values: the identification already lower-cased and both
        // flags set.
        QCOMPARE(mostrados, QStringList({"LOJA CENTRO", "centro", "1", "1"}));
        QCOMPARE(d.messages().last(), QString("Empresa Alterada com Sucesso!"));
        QCOMPARE(logs().last(), QString("Alterou Empresa -> (LOJA CENTRO II)"));
        QCOMPARE(linhasDe("SELECT NOME, IDENTIFICACAO, TRIM(MATRIZ), TRIM(PROPRIA) FROM EMPRESA WHERE ID_EMPRESA = :K", {{"K", centro}}),
                 QStringList({"LOJA CENTRO II|centro|N|S"}));
        // After the alteration the list is refreshed and its current row still points at the
        // altered record.
        QCOMPARE(lista.modelo()->texto(lista.linhaAtual(), "NOME"), QString("LOJA CENTRO II"));

        // View by double click: everything read-only; Cancel empties OP.
        bool painel = true, confirmar = true;
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            painel = achar<QFrame>(ed, "pnlCampos")->isEnabled();
            confirmar = achar<QPushButton>(ed, "btnConfirmar")->isEnabled();
            achar<QPushButton>(ed, "btnCancelar")->click();
            return ed->result();
        });
        // Emits the grid's signal directly, as a double click would, which opens the editor in
        // view mode.
        emit lista.grade()->doubleClicked(lista.modelo()->index(0, 1));
        QCOMPARE(titulo, QString("Ver Empresa"));
        QVERIFY(!painel);
        QVERIFY(!confirmar);
        QCOMPARE(lista.OP, QString());

        // Delete: No keeps it; Yes deletes the row itself, its copy rows stay.
        Sql("INSERT INTO INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:E, 1, 1, 1, 2, 2)")
            .bind("E", norte).exec();
        const int logsAntes = logs().size();
        lista.grade()->selectRow(0);
        d.answer(false);
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(d.questions().last(), QString("Deseja Realmente Excluir esse Cliente?"));
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA"), 2);
        // Answering No deletes nothing and logs nothing.
        QCOMPARE(logs().size(), logsAntes);

        lista.grade()->selectRow(0);
        d.answer(true);
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(d.messages().last(), QString("Empresa Excluída com Sucesso!"));
        // The delete log carries both the code and the name, for example "Excluiu Empresa de
        // Código -> 2 (FILIAL NORTE)" when norte is 2.
        QCOMPARE(logs().last(), QString("Excluiu Empresa de Código -> %1 (FILIAL NORTE)").arg(norte));
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA WHERE ID_EMPRESA = :K", {{"K", norte}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = :K", {{"K", norte}}), 1);
        QCOMPARE(coluna(lista, "NOME"), QStringList({"LOJA CENTRO II"}));
        // With row 0 gone, the remaining store becomes the current row.
        QCOMPARE(lista.modelo()->texto(lista.linhaAtual(), "NOME"), QString("LOJA CENTRO II"));
    }

    void editorValidation()
    {
        TestDatabase t;
        ScriptedDialogs d;
        empresa(50, "LOJA CENTRO", "centro", true);
        // The editor is opened on its own in the "I" mode, which gives the "Nova Empresa" title,
        // with no list behind it.
        TFrmCadEmpresas ed("I", {});
        mostrar(ed);
        QCOMPARE(ed.windowTitle(), QString("Nova Empresa"));
        auto* nome = achar<QLineEdit>(&ed, "edtNome");
        auto* ident = achar<QLineEdit>(&ed, "edtIdentificacao");
        QCOMPARE(nome->maxLength(), 50);
        QCOMPARE(ident->maxLength(), 50);
        // Sets both fields and clears earlier dialogs. It queues No so a success does not start
        // another entry, calls the Confirmar slot by name and returns the first dialog text, or an
        // empty string if none was shown.
        auto confirmar = [&](const QString& n, const QString& i) {
            nome->setText(n);
            ident->setText(i);
            d.clear();
            d.answer(false);
            QMetaObject::invokeMethod(&ed, "Confirmar");
            return d.texts().value(0);
        };
        // A name of only spaces counts as empty, and the focus returns to the field that failed.
        QCOMPARE(confirmar("   ", "sul"), QString("Empresa Inválida!"));
        QCOMPARE(ed.focusWidget(), nome);
        QCOMPARE(confirmar("FILIAL SUL", ""), QString("Identificação Inválida!"));
        QCOMPARE(ed.focusWidget(), ident);
        // The identification names one folder on the server, nothing above or below it.
        for (const QString& ruim : {QString("sul/norte"), QString(".."), QString("a\\b")})
            QCOMPARE(confirmar("FILIAL SUL", ruim), QString("Identificação Inválida!"));
        // Only the seeded row remains, and the refusals wrote no audit rows.
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA"), 1);
        QVERIFY(logs().isEmpty());
        // No duplicate check: a second store of the same name goes in.
        QCOMPARE(confirmar("LOJA CENTRO", "centro2"), QString("Empresa Cadastrada com Sucesso! Deseja Cadastrar Outra Empresa?"));
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA WHERE NOME = 'LOJA CENTRO'"), 2);
        // chaveIncluida returns the key given to the row just saved; the query's single value is
        // that key.
        QCOMPARE(ed.chaveIncluida(), contar("SELECT ID_EMPRESA FROM EMPRESA WHERE IDENTIFICACAO = 'centro2'"));

        // F12 cancels without writing.
        TFrmCadEmpresas outro("I", {});
        mostrar(outro);
        achar<QLineEdit>(&outro, "edtNome")->setText("NADA");
        // F12 closes the editor as cancelled before anything is saved.
        QTest::keyClick(&outro, Qt::Key_F12);
        QVERIFY(outro.cancelado());
        QCOMPARE(contar("SELECT COUNT(*) FROM EMPRESA WHERE NOME = 'NADA'"), 0);
    }

    void filterAndContextMenu()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Keys are out of name order, so the two sorts differ: by name 7, 5, 2 (ARMAZÉM, LOJA
        // 1000, LOJA CENTRO), and by code 2, 5, 7.
        empresa(7, "ARMAZÉM 100% NORTE", "armazem", false);
        empresa(2, "LOJA CENTRO", "centro", true);
        empresa(5, "LOJA 1000", "mil", false);
        TFrmEmpresas lista;
        mostrar(lista);
        QCOMPARE(coluna(lista, "ID_EMPRESA"), QStringList({"7", "5", "2"}));

        lista.grade()->selectRow(0);
        // The sort commands are actions on the grid's context menu, found by object name.
        achar<QAction>(lista.grade(), "actMostrarPorCodigo")->trigger();
        QCOMPARE(coluna(lista, "ID_EMPRESA"), QStringList({"2", "5", "7"}));
        achar<QAction>(lista.grade(), "actMostrarPorNome")->trigger();
        QCOMPARE(coluna(lista, "ID_EMPRESA"), QStringList({"7", "5", "2"}));

        achar<QPushButton>(&lista, "btnFiltros")->click();
        QCOMPARE(achar<QRadioButton>(&lista, "rbEmpresa")->text(), QString("Empresa"));
        auto* edt = achar<QLineEdit>(&lista, "edtFiltro");
        // Lower-case "loja" matches the upper-case names. The log shows the term upper-cased.
        QTest::keyClicks(edt, "loja");
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(coluna(lista, "NOME"), QStringList({"LOJA 1000", "LOJA CENTRO"}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Empresa de Empresa -> LOJA"));
        QVERIFY(!achar<QFrame>(&lista, "pnlFiltros")->isVisible());

        // What is typed is taken as it is: '%' is no wildcard.
        achar<QPushButton>(&lista, "btnFiltros")->click();
        // LOJA 1000 would also match if '%' were a wildcard. Only ARMAZÉM 100% NORTE is listed,
        // and the log shows the field started empty when the panel reopened.
        QTest::keyClicks(edt, "100%");
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(coluna(lista, "NOME"), QStringList({"ARMAZÉM 100% NORTE"}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Empresa de Empresa -> 100%"));

        // Esc closes the panel without searching.
        achar<QPushButton>(&lista, "btnFiltros")->click();
        QTest::keyClicks(edt, "X");
        QTest::keyClick(edt, Qt::Key_Escape);
        QVERIFY(!achar<QFrame>(&lista, "pnlFiltros")->isVisible());
        // Only the two searches are logged; Esc added nothing.
        QCOMPARE(logs().size(), 2);
    }

    void rightsGateTheButtons()
    {
        TestDatabase t;
        ScriptedDialogs d;
        empresa(1, "LOJA CENTRO", "centro", true);
        struct Caso { bool inclui, altera; };
        // Each combination gets a fresh list. Send follows INCLUI and receive follows ALTERA.
        // Delete stays off in all four because only these two rights are granted.
        for (const Caso c : {Caso{true, true}, Caso{false, true}, Caso{true, false}, Caso{false, false}}) {
            todosOsDireitos(false);
            Sessao::atual().INCLUI = c.inclui;
            Sessao::atual().ALTERA = c.altera;
            TFrmEmpresas lista;
            mostrar(lista);
            QCOMPARE(achar<QPushButton>(&lista, "btnIncluir")->isEnabled(), c.inclui);
            QCOMPARE(achar<QPushButton>(&lista, "btnAlterar")->isEnabled(), c.altera);
            QVERIFY(!achar<QPushButton>(&lista, "btnExcluir")->isEnabled());
            QCOMPARE(achar<QPushButton>(&lista, "btnEnviarDados")->isEnabled(), c.inclui);
            QCOMPARE(achar<QPushButton>(&lista, "btnReceberDados")->isEnabled(), c.altera);
            // The commands themselves do nothing without the right.
            if (!c.inclui)
                lista.EnviarDados();
            if (!c.altera)
                lista.ReceberDados();
            QVERIFY2(d.texts().isEmpty(), qPrintable(d.texts().join('\n')));
        }
        // An empty list leaves alter and delete off whatever the rights.
        Sql("DELETE FROM EMPRESA").exec();
        todosOsDireitos(true);
        TFrmEmpresas vazia;
        mostrar(vazia);
        QVERIFY(achar<QPushButton>(&vazia, "btnIncluir")->isEnabled());
        QVERIFY(!achar<QPushButton>(&vazia, "btnAlterar")->isEnabled());
        QVERIFY(!achar<QPushButton>(&vazia, "btnExcluir")->isEnabled());
    }

    void sendAndReceiveFromTheScreen()
    {
        FtpTestServer servidor;
        // Without a local FTP server the slot is skipped rather than failed.
        if (!servidor.start())
            ORV_SKIP_MISSING("no local FTP server: " + servidor.why());
        QTemporaryDir pastaPrograma;
        AmbienteFtp ambiente(servidor.port(), pastaPrograma.path());

        // The main window's gauge hook sees the transfer as well as the screen's bar.
        QList<EtapaTroca> etapas;
        qint64 ultimoFeito = -1, ultimoTotal = -1;
        // Keeps each phase once, in order, by dropping repeats of the last one, and keeps the
        // latest done and total counts.
        TFrmEmpresas::definirIndicadorProgresso([&](EtapaTroca e, qint64 feito, qint64 total) {
            if (etapas.isEmpty() || etapas.last() != e)
                etapas << e;
            ultimoFeito = feito;
            ultimoTotal = total;
        });

        {
            // The head office sends.
            TestDatabase a;
            // The inner scope's database is the sending workstation. It is destroyed before the
            // receiving database below is built, and both share one FTP server.
            ScriptedDialogs d;
            // Company 3 is this database's own company and the head office; 5 is a branch.
            empresa(3, "LOJA CENTRO", "centro", true, true);
            empresa(5, "FILIAL SUL", "sul", false);
            Sql("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
                "VALUES (2, 'SOFÁ 3 LUGARES', 1234.56, 1500, 700, 'N')").exec();
            // The negative SALDO of -3 must reach the receiver unchanged.
            Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (2, 0, 1, 1, 5, -3)").exec();
            TFrmEmpresas lista;
            mostrar(lista);
            achar<QPushButton>(&lista, "btnEnviarDados")->click();
            QCOMPARE(d.texts(), QStringList({InicioEnvio, "Arquivo Enviado com Sucesso!"}));
            QCOMPARE(etapas, QList<EtapaTroca>({EtapaTroca::Montando, EtapaTroca::Enviando}));
            QVERIFY(ultimoTotal > 0);
            // A finished transfer reports done equal to total, and the screen's bar ends full.
            QCOMPARE(ultimoFeito, ultimoTotal);
            auto* barra = achar<QProgressBar>(&lista, "Gauge1");
            QVERIFY(barra->maximum() > 0);
            QCOMPARE(barra->value(), barra->maximum());
            QVERIFY(achar<QPushButton>(&lista, "btnEnviarDados")->isEnabled());
            // The remote folder is named after the sender's identification, "centro".
            QFile remoto(servidor.root() + "/integracao/orvalith/centro/envioestoque.orvalith4");
            QVERIFY(remoto.open(QIODevice::ReadOnly));
            // The file starts with the fixed clock's date and time, each on a CRLF-terminated
            // line, followed by fixed-width fields that begin with the sender's code 3.
            QVERIFY(remoto.readAll().startsWith("07/03/2026\r\n09:05:03\r\n3    1    "));
            QVERIFY(QFile::exists(pastaPrograma.filePath("envioestoque.orvalith4")));
        }

        // The branch receives into its copy tables; the list shows the stamp at once.
        TestDatabase b;
        ScriptedDialogs d;
        // The same two companies, seen from the branch: 5 is its own company and 3 is still the
        // head office.
        empresa(5, "FILIAL SUL", "sul", true);
        empresa(3, "LOJA CENTRO", "centro", false, true);
        etapas.clear();
        TFrmEmpresas lista;
        mostrar(lista);
        // Before receiving, the sender's row has no update stamp.
        QCOMPARE(lista.modelo()->texto(0, "DATA_ULT_ATU"), QString());
        achar<QPushButton>(&lista, "btnReceberDados")->click();
        QCOMPARE(d.texts(), QStringList({InicioRecebimento, "Estoque para Consulta Atualizado com Sucesso!"}));
        QCOMPARE(etapas, QList<EtapaTroca>({EtapaTroca::Recebendo, EtapaTroca::Importando}));
        // Rows are stored under the sender's code 3. Product 1 was not inserted by this slot, so
        // it came from the sending database's initial contents.
        QCOMPARE(linhasDe("SELECT ID_EMPRESA, ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO "
                          "FROM INTEGRACAO_PRODUTO ORDER BY ID_PRODUTO"),
                 QStringList({"3|1|PRODUTO PADRÃO|0|0|0|N", "3|2|SOFÁ 3 LUGARES|1234.56|1500|700|N"}));
        QCOMPARE(linhasDe("SELECT ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM INTEGRACAO_ESTOQUE "
                          "WHERE ID_PRODUTO = 2"),
                 QStringList({"3|2|1|1|5|-3"}));
        // The list is sorted by name, so the row holding LOJA CENTRO is looked up rather than
        // assumed.
        const int linhaCentro = lista.modelo()->texto(0, "NOME") == "LOJA CENTRO" ? 0 : 1;
        QCOMPARE(lista.modelo()->texto(linhaCentro, "DATA_ULT_ATU"), QString("07/03/2026"));
        QCOMPARE(lista.modelo()->texto(linhaCentro, "HORA_ULT_ATU"), QString("09:05:03"));
        QCOMPARE(logs().last(), QString("Recebeu Atualização do Estoque da Empresa de Código -> 3 (LOJA CENTRO)"));
        auto* barra = achar<QProgressBar>(&lista, "Gauge1");
        QCOMPARE(barra->value(), barra->maximum());

        // The main window's own command runs the same exchange through the hook.
        d.clear();
        etapas.clear();
        // The main window's receive. The count of 2 afterwards shows that a second receive
        // replaces the copy rather than adding to it.
        QVERIFY(ReceberDadosEstoque());
        QCOMPARE(d.texts(), QStringList({InicioRecebimento, "Estoque para Consulta Atualizado com Sucesso!"}));
        QCOMPARE(etapas, QList<EtapaTroca>({EtapaTroca::Recebendo, EtapaTroca::Importando}));
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = 3"), 2); // one copy
    }

    void connectionFailureFromTheScreen()
    {
        QTemporaryDir pastaPrograma;
        // freePort gives a port with no server behind it, so every transfer fails at connection.
        AmbienteFtp ambiente(FtpTestServer::freePort(), pastaPrograma.path());
        TestDatabase t;
        ScriptedDialogs d;
        empresa(3, "LOJA CENTRO", "centro", true);
        empresa(5, "FILIAL SUL", "sul", false);
        TFrmEmpresas lista;
        mostrar(lista);
        achar<QPushButton>(&lista, "btnEnviarDados")->click();
        QCOMPARE(d.texts(), QStringList({InicioEnvio, "Erro de Conexão com o FTP!"}));
        d.clear();
        // The main window's send returns false and shows the same two texts as the button.
        QVERIFY(!EnviarDadosEstoque());
        QCOMPARE(d.texts(), QStringList({InicioEnvio, "Erro de Conexão com o FTP!"}));
        d.clear();
        achar<QPushButton>(&lista, "btnReceberDados")->click();
        // A failed receive reports its error in different words from a failed send.
        QCOMPARE(d.texts(), QStringList({InicioRecebimento, "Erro de conexão com a Internet!"}));
        // No busy bar is left behind.
        QVERIFY(achar<QProgressBar>(&lista, "Gauge1")->maximum() > 0);
        QVERIFY(achar<QPushButton>(&lista, "btnEnviarDados")->isEnabled());
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_PRODUTO"), 0);
    }

    void screensAreRegisteredByName()
    {
        registrarTelasEmpresas();
        QVERIFY(telaRegistrada("TFrmEmpresas"));
        QVERIFY(telaRegistrada("TFrmConsultaEstoque"));
        // The stores button is the support login's.
        Sessao s;
        // The button is visible for the ZELADOR login and not for ADMIN.
        s.usuario = "ZELADOR";
        QVERIFY(Empresas::botaoEmpresasVisivel(s));
        s.usuario = "ADMIN";
        QVERIFY(!Empresas::botaoEmpresasVisivel(s));
    }
};

QTEST_MAIN(TstEmpresas)
#include "tst_empresas.moc"
