// Opening a cash register: the amounts carried over from the previous register, the shift
// number, the dialog's texts and checks, one open register at most (also with two
// workstations at once), and the session's gate sending CAIXA and NORMA workstations to
// the opening while no register is open.

#include "AberturaCaixa.h"
#include "Clock.h"
#include "DespachoPC.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitCadCaixa.h"
#include "UnitCaixa.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

// init pins the clock to this date and time, so the opening date, its time and the "today" checks
// are deterministic.
const QDate kHoje(2026, 3, 10);
const QTime kAgora(9, 15, 30);

// A nullptr gives nullopt, which inserir binds as NULL. Other text is parsed as typed, e.g.
// "1.500,00".
std::optional<Money> m(const char* texto)
{
    if (!texto)
        return std::nullopt;
    return *Money::parse(QString::fromUtf8(texto));
}

// A register as an earlier day left it. Amounts as typed ("1.500,00"); nullptr is NULL.
// fecha: its closing date, invalid for an open register.
struct Registro {
    QDate abert;
    int turno = 1;
    QDate fecha;
    // The positional initialisers in the cases follow this field order: closing value, ATUAL, then
    // the Visa, Mastercard, Hipercard and cheque balances.
    const char* valorFecha = "0";
    const char* atual = "0";
    const char* cartao = "0";
    const char* master = "0";
    const char* hiper = "0";
    const char* cheque = "0";
};

// Writes one register as user MARIA, opened at 08:00 with VALOR_ABERT 0, and returns its key read
// through RETURNING.
int inserir(const Registro& r, Database& db = Database::session())
{
    Transaction tx(db);
    Sql q("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
          "ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
          "VALUES (:DA, :HA, :T, 'MARIA', 0, :A, :C, :M, :HI, :CH, :DF, :HF, :VF) RETURNING ID_CAIXA",
          db);
    // Binds each amount, or NULL where the text was nullptr.
    auto valor = [&](const char* nome, const char* texto) {
        if (auto v = m(texto))
            q.bind(nome, *v);
        else
            q.bindNull(nome);
    };
    q.bind("DA", r.abert).bind("HA", QTime(8, 0)).bind("T", r.turno);
    valor("A", r.atual);
    valor("C", r.cartao);
    valor("M", r.master);
    valor("HI", r.hiper);
    valor("CH", r.cheque);
    valor("VF", r.valorFecha);
    // The closing time is 18:00 only for a closed register. An open one binds invalid date and
    // time, which abertos() and AberturaCaixa::ler count as open.
    q.bind("DF", r.fecha).bind("HF", r.fecha.isValid() ? QTime(18, 0) : QTime());
    q.exec();
    q.next();
    const int id = q.integer("ID_CAIXA");
    tx.commit();
    return id;
}

// Used to check that at most one register is ever open.
int abertos() { return contar("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"); }

// The open register as written: the five amounts shown as on screen.
struct Aberto {
    int id = 0, turno = 0;
    QDate data;
    QTime hora;
    QString usuario, valorAbert;
    QStringList valores;
};

// Returns an Aberto with id 0 when no register is open; otherwise it reads the first open row.
Aberto registroAberto()
{
    Sql q("SELECT * FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    Aberto a;
    if (!q.next())
        return a;
    a.id = q.integer("ID_CAIXA");
    a.turno = q.integer("TURNO");
    a.data = q.date("DATA_ABERT");
    a.hora = q.time("HORA_ABERT");
    a.usuario = q.text("USUARIO");
    a.valorAbert = q.money("VALOR_ABERT").format();
    // Columns in the same order as kCaixas, so the two lists compare position by position.
    for (const char* c : {"ATUAL", "ATUAL_CARTAO", "ATUAL_MASTER", "ATUAL_HIPER", "ATUAL_CHEQUE"})
        a.valores << q.money(c).format();
    return a;
}

// Screen order of the five balances: cash, Visa, Mastercard, Hipercard, cheque.
const char* const kCaixas[] = {"edtValorDinheiro", "edtValorVisa", "edtValorMaster", "edtValorHiper", "edtValorCheque"};

QStringList mostrados(QWidget* ed)
{
    QStringList out;
    for (const char* nome : kCaixas)
        out << achar<QLineEdit>(ed, nome)->text();
    return out;
}

// The cash register screen as the gate shows it: the cashier opens a register from it
// ("Abrir Caixa") while none is open, then leaves it.
bool telaDoCaixa(QDialog* dlg)
{
    // Returns true for the cash screen so the caller can reject it; any other dialog is left to
    // the caller.
    if (!qobject_cast<TFrmCaixa*>(dlg))
        return false;
    // Clicks Abrir only when no register is open, so a gate that shows the screen again opens no
    // second register.
    if (!AberturaCaixa::haCaixaAberto())
        clicar(dlg, "btnAbrir");
    return true;
}

} // namespace

class TstAberturaCaixa : public QObject {
    Q_OBJECT

private slots:
    // Each test starts as ADMIN with the inclusion right, which confirming an opening needs, at
    // the fixed clock time.
    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
        Sessao::atual().INCLUI = true;
        Clock::setFixed(QDateTime(kHoje, kAgora));
        TFrmQEV::telas() = TelasSessao{};
    }
    // Removing the modal opener makes later tests open dialogs normally again.
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
        TFrmQEV::telas() = TelasSessao{};
    }

    // The very first register: every amount 0,00, key 1, shift 1; the dialog's texts.
    void primeiroCaixa()
    {
        // Each test gets its own fresh database.
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadCaixa ed("I");
        mostrar(ed);
        QCOMPARE(ed.objectName(), QString("FrmCadCaixa"));
        QCOMPARE(ed.windowTitle(), QString("Nova Abertura"));
        QCOMPARE(achar<QLabel>(&ed, "lblTitulo")->text(), QString("Nova Abertura"));
        QCOMPARE(achar<QAction>(&ed, "actConfirmar")->text(), QString("|| Confirmar Abertura  - (F10) ||"));
        QCOMPARE(achar<QAction>(&ed, "actCancelar")->text(), QString("|| Cancelar Abertura - (F12) ||"));
        QCOMPARE(achar<QPushButton>(&ed, "btnConfirmar")->text(), QString("Confirmar"));
        QCOMPARE(achar<QPushButton>(&ed, "btnCancelar")->text(), QString("Cancelar"));
        QStringList legendas;
        for (auto* l : ed.findChildren<QLabel*>())
            legendas << l->text();
        for (const char* legenda : {"Dinheiro na Abertura: R$", "Cartão Visa na Abertura: R$", "Cartão Mastercard na Abertura: R$",
                                    "Cartão Hipercard na Abertura: R$", "Cheque na Abertura: R$"})
            QVERIFY2(legendas.contains(QString::fromUtf8(legenda)), legenda);
        QCOMPARE(achar<QDateEdit>(&ed, "edtDataAbert")->date(), kHoje);
        // With no earlier register all five balances start at 0,00, and the fields are read-only.
        QCOMPARE(mostrados(&ed), QStringList(5, "0,00"));
        for (const char* nome : kCaixas)
            QVERIFY2(achar<QLineEdit>(&ed, nome)->isReadOnly(), nome);

        // Confirming records the register under key 1, shift 1, with the clock's date and time and
        // the user ADMIN.
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages(), QStringList{"Caixa Aberto com Sucesso!"});
        QCOMPARE(ed.result(), int(QDialog::Accepted));
        QCOMPARE(ed.caixaAberto(), 1);
        const Aberto a = registroAberto();
        QCOMPARE(a.id, 1);
        QCOMPARE(a.turno, 1);
        QCOMPARE(a.data, kHoje);
        QCOMPARE(a.hora, kAgora);
        QCOMPARE(a.usuario, QString("ADMIN"));
        QCOMPARE(a.valorAbert, QString("0,00"));
        QCOMPARE(a.valores, QStringList(5, "0,00"));

        // Exactly one LOG row is written for the opening.
        Sql log("SELECT USUARIO, OPERACAO, DATA, HORA FROM LOG");
        log.exec();
        QVERIFY(log.next());
        QCOMPARE(log.text("OPERACAO"), QString("Registrou Abertura do Caixa"));
        QCOMPARE(log.text("USUARIO"), QString("ADMIN"));
        QCOMPARE(log.date("DATA"), kHoje);
        QVERIFY(!log.next());
    }

    // The new register carries the previous one's card and cheque balances, and as cash its
    // closing balance less those four; the shift counts the closed registers of the day.
    void valoresDoCaixaAnterior()
    {
        const QDate ontem = kHoje.addDays(-1);
        struct Caso {
            const char* nome;
            std::vector<Registro> anteriores; // in order of their keys
            QStringList esperados;            // cash, Visa, Mastercard, Hipercard, cheque
            QString valorAbert;
            int turno;
        };
        // Worked example for the first case: cash = closing 1.500,00 − (Visa 100,00 + Mastercard
        // 50,50 + Hipercard 0 + cheque 200,00) = 1.149,50. The shift is 2 because one register
        // closed today. VALOR_ABERT takes the previous closing value.
        const Caso casos[] = {
            {"closed by the cash desk, second shift of the day",
             {{kHoje, 1, kHoje, "1.500,00", "900,00", "100,00", "50,50", "0", "200,00"}},
             {"1.149,50", "100,00", "50,50", "0,00", "200,00"}, "1.500,00", 2},
            {"closed by the start-up gate: the cash carried is its ATUAL",
             {{ontem, 1, ontem, "400,00", "300,00", "20,00", "0", "5,00", "75,00"}},
             {"300,00", "20,00", "0,00", "5,00", "75,00"}, "400,00", 1},
            {"the highest key, not the latest date",
             {{kHoje, 1, kHoje, "10,00"}, {ontem, 1, ontem, "50,00"}},
             {"50,00", "0,00", "0,00", "0,00", "0,00"}, "50,00", 2},
            {"a deleted shift: one more than the highest remaining",
             {{kHoje, 1, kHoje, "1,00"}, {kHoje, 3, kHoje, "7,00"}},
             {"7,00", "0,00", "0,00", "0,00", "0,00"}, "7,00", 4},
            {"negative cash is carried with its sign",
             {{ontem, 1, ontem, "100,00", "0", "150,00"}},
             {"-50,00", "150,00", "0,00", "0,00", "0,00"}, "100,00", 1},
            {"NULL columns count as zero",
             {{ontem, 1, ontem, "80,00", nullptr, nullptr, nullptr, nullptr, nullptr}},
             {"80,00", "0,00", "0,00", "0,00", "0,00"}, "80,00", 1},
            {"a closing with no closing value",
             {{ontem, 1, ontem, nullptr, "5,00", "10,00"}},
             {"-10,00", "10,00", "0,00", "0,00", "0,00"}, "0,00", 1},
            {"thousands",
             {{ontem, 2, ontem, "12.345,67", "0", "1.000,00"}},
             {"11.345,67", "1.000,00", "0,00", "0,00", "0,00"}, "12.345,67", 1},
        };
        // Each case gets its own database. The opener records what the dialog shows before
        // confirming it.
        for (const Caso& c : casos) {
            TestDatabase t;
            ScriptedDialogs d;
            for (const Registro& r : c.anteriores)
                inserir(r);
            QStringList naTela;
            setModalOpener([&](QDialog* dlg) {
                naTela = mostrados(dlg);
                achar<QPushButton>(dlg, "btnConfirmar")->click();
                return dlg->result();
            });
            TFrmCadCaixa ed("I");
            openModal(&ed);
            // The shown amounts and the stored amounts must both match the expected list.
            QVERIFY2(naTela == c.esperados, qPrintable(QString("%1: %2").arg(c.nome, naTela.join(" | "))));
            QCOMPARE(d.messages(), QStringList{"Caixa Aberto com Sucesso!"});
            const Aberto a = registroAberto();
            QVERIFY2(a.valores == c.esperados, c.nome);
            QVERIFY2(a.valorAbert == c.valorAbert, qPrintable(QString("%1: %2").arg(c.nome, a.valorAbert)));
            QVERIFY2(a.turno == c.turno, qPrintable(QString("%1: %2").arg(c.nome).arg(a.turno)));
            // The new key is one past the registers inserted for the case.
            QCOMPARE(a.id, int(c.anteriores.size()) + 1);
        }
    }

    // A date other than today is refused: the message is shown, focus returns to the date, and the
    // dialog stays open with nothing written.
    void dataDiferenteDeHojeRecusada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadCaixa ed("I");
        mostrar(ed);
        auto* data = achar<QDateEdit>(&ed, "edtDataAbert");
        // Both yesterday and tomorrow are tried, each with the message list cleared first.
        for (const QDate& outra : {kHoje.addDays(-1), kHoje.addDays(1)}) {
            d.clear();
            data->setDate(outra);
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QCOMPARE(d.messages(), QStringList{"Data de Abertura Inválida!"});
            QCOMPARE(ed.focusWidget(), static_cast<QWidget*>(data));
            QVERIFY(ed.isVisible());
        }
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 0);
        QVERIFY(logs().isEmpty());
        // The same dialog then succeeds with today's date, so the date alone caused the refusal.
        data->setDate(kHoje);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("Caixa Aberto com Sucesso!"));
        QCOMPARE(abertos(), 1);
    }

    // Cancelling writes no register and no log, and shows no message.
    void cancelarNaoGrava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadCaixa ed("I");
        mostrar(ed);
        achar<QPushButton>(&ed, "btnCancelar")->click();
        QVERIFY(ed.cancelado());
        QCOMPARE(ed.result(), int(QDialog::Rejected));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 0);
        QVERIFY(logs().isEmpty());
        QVERIFY(d.shown().isEmpty());
    }

    // Only a user with the inclusion right opens a register: without it the screen's "Abrir
    // Caixa" and F2 are disabled, and the dialog opened by its name refuses to confirm.
    void semDireitoDeIncluirNaoAbre()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        Sessao::atual().INCLUI = false;
        QStringList abertas;
        // Any dialog opened while the right is missing is recorded and rejected, so an empty list
        // proves nothing opened.
        setModalOpener([&](QDialog* dlg) {
            abertas << dlg->objectName();
            return int(QDialog::Rejected);
        });
        {
            TFrmCaixa c;
            mostrar(c);
            QVERIFY(!achar<QPushButton>(&c, "btnAbrir")->isEnabled());
            QVERIFY(!achar<QAction>(&c, "actAbrir")->isEnabled());
            // Neither the direct slot call nor F2 opens the opening dialog while the action is
            // disabled.
            c.btnAbrirClick();
            QTest::keyClick(&c, Qt::Key_F2);
            QVERIFY(abertas.isEmpty());
        }
        TFrmCadCaixa ed("I");
        mostrar(ed);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages(), QStringList{"Usuário sem Permissão para Abrir Caixa!"});
        QVERIFY(ed.isVisible());
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 0);
        QVERIFY(logs().isEmpty());

        // Granting the right lets the same dialog confirm.
        Sessao::atual().INCLUI = true;
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("Caixa Aberto com Sucesso!"));
        QCOMPARE(abertos(), 1);
    }

    // One open register at most: refused while one is open, also when another workstation
    // opened it while this dialog was on the screen.
    void segundoCaixaAbertoRecusado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // A closed register of two days ago carries 30,00 in cash to the dialog.
        inserir({kHoje.addDays(-2), 1, kHoje.addDays(-2), "30,00"});
        TFrmCadCaixa ed("I");
        mostrar(ed);
        QCOMPARE(mostrados(&ed).value(0), QString("30,00"));

        // A second connection opens today's register while this dialog is still on screen,
        // carrying the same 30,00.
        auto outra = t.openAnother("estacao-2");
        const AberturaCaixa::Abertura la = AberturaCaixa::abrir(kHoje, *outra);
        QVERIFY(la.aberto);
        QCOMPARE(la.valores.dinheiro.format(), QString("30,00"));

        // Confirming here is refused and rejected. Only the other workstation's register and log
        // exist.
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages(), QStringList{"Primeiro Finalize o Caixa que se Encontra Aberto em Outra Data!"});
        QCOMPARE(ed.result(), int(QDialog::Rejected));
        QCOMPARE(ed.caixaAberto(), 0);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 2);
        QCOMPARE(abertos(), 1);
        QCOMPARE(logs(), QStringList{"Registrou Abertura do Caixa"}); // the other workstation's

        // The core alone says the same and writes nothing; inside a caller's transaction the
        // refusal leaves the caller's own work standing.
        {
            // The core call inside a caller's transaction returns not-open with key 0, yet the
            // caller's "antes" log commits.
            Transaction tx;
            RegistrarLog("antes");
            const AberturaCaixa::Abertura aqui = AberturaCaixa::abrir(kHoje);
            QVERIFY(!aqui.aberto);
            QCOMPARE(aqui.idCaixa, 0);
            tx.commit();
        }
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 2);
        QCOMPARE(logs(), (QStringList{"Registrou Abertura do Caixa", "antes"}));
    }

    // Two workstations confirm at the same moment: the second waits for the first. When the
    // first commits, the second finds its register and opens none; when the first gives up,
    // the second opens the register itself.
    void duasEstacoesAoMesmoTempo_data()
    {
        // The four rows combine an earlier closed register or none with the first workstation
        // committing or giving up.
        QTest::addColumn<bool>("comAnterior");
        QTest::addColumn<bool>("primeiraDesiste");
        QTest::newRow("first register ever") << false << false;
        QTest::newRow("after a closed register") << true << false;
        QTest::newRow("first register ever, the first gives up") << false << true;
        QTest::newRow("after a closed register, the first gives up") << true << true;
    }
    void duasEstacoesAoMesmoTempo()
    {
        QFETCH(bool, comAnterior);
        QFETCH(bool, primeiraDesiste);
        TestDatabase t;
        ScriptedDialogs d;
        if (comAnterior)
            inserir({kHoje.addDays(-1), 1, kHoje.addDays(-1), "120,00", "100,00", "20,00"});
        const QString path = t.path();

        // A opens inside a transaction it keeps uncommitted, so its lock holds B back.
        auto a = std::make_unique<Transaction>();
        const AberturaCaixa::Abertura deA = AberturaCaixa::abrir(kHoje);
        QVERIFY(deA.aberto);

        AberturaCaixa::Abertura deB;
        QString erroB;
        // B runs on its own connection in a thread. Errors are captured as text because QVERIFY
        // cannot fail from that thread.
        QThread* b = QThread::create([&] {
            Database outra("estacao-b");
            QString e;
            if (!outra.open(ConnectionSettings::load(QString(), path), &e)) {
                erroB = e;
                return;
            }
            try {
                deB = AberturaCaixa::abrir(kHoje, outra);
            } catch (const SqlError& err) {
                erroB = err.message();
            }
        });
        b->start();
        // After half a second B must still be blocked on A's lock.
        QTest::qWait(500);
        QVERIFY(b->isRunning()); // held by A's lock
        // Destroying the transaction uncommitted makes A give up.
        if (primeiraDesiste)
            a.reset();
        else
            a->commit();
        QVERIFY(b->wait(30000));
        delete b;
        QVERIFY2(erroB.isEmpty(), qPrintable(erroB));
        // B opens a register only when A gave up; either way exactly one is open with one log.
        QCOMPARE(deB.aberto, primeiraDesiste);
        QCOMPARE(abertos(), 1);
        QCOMPARE(logs(), QStringList{"Registrou Abertura do Caixa"});
        const Aberto r = registroAberto();
        QCOMPARE(r.id, primeiraDesiste ? deB.idCaixa : deA.idCaixa);
        // With an earlier register: closing 120,00 − Visa 20,00 gives 100,00 cash and 20,00 Visa;
        // otherwise both are 0,00.
        QCOMPARE(r.valores.value(0), QString(comAnterior ? "100,00" : "0,00"));
        QCOMPARE(r.valores.value(1), QString(comAnterior ? "20,00" : "0,00"));
    }

    // The alter mode shows the chosen register and saves nothing.
    void modoAlterarMostraORegistro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const QDate ontem = kHoje.addDays(-1);
        // An open register of yesterday whose VALOR_ABERT is changed to 500 after insert. The
        // alter mode shows that 500,00 as cash, not ATUAL's 800,00.
        const int id = inserir({ontem, 1, QDate(), nullptr, "800,00", "10,00", "20,00", "30,00", "40,00"});
        Sql("UPDATE CAIXA SET VALOR_ABERT = 500 WHERE ID_CAIXA = :ID").bind("ID", id).exec();
        const auto reg = AberturaCaixa::ler(id);
        QVERIFY(reg);
        QVERIFY(reg->aberto);
        QCOMPARE(reg->usuario, QString("MARIA"));

        TFrmCadCaixa ed("A", *reg);
        mostrar(ed);
        QCOMPARE(ed.windowTitle(), QString("Alterar Caixa"));
        QVERIFY(achar<QFrame>(&ed, "pnlCampos")->isEnabled());
        QCOMPARE(achar<QDateEdit>(&ed, "edtDataAbert")->date(), ontem);
        QCOMPARE(mostrados(&ed), (QStringList{"500,00", "10,00", "20,00", "30,00", "40,00"}));
        QCOMPARE(ed.focusWidget(), static_cast<QWidget*>(achar<QLineEdit>(&ed, "edtValorDinheiro")));

        // In alter mode only the register's own date is accepted; today is refused.
        achar<QDateEdit>(&ed, "edtDataAbert")->setDate(kHoje);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages(), QStringList{"Data de Abertura Inválida!"});
        achar<QDateEdit>(&ed, "edtDataAbert")->setDate(ontem);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // Confirming with the right date adds no message, row or log.
        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(ed.result(), int(QDialog::Accepted));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CAIXA"), 1);
        QVERIFY(logs().isEmpty());
    }

    // ------------------------------------------------------------- the session's gate

    // CAIXA and NORMA workstations are sent to the opening while no register is open; VENDA
    // and CREDI never are, nor the time-clock kiosk; a user with full access on a CAIXA
    // workstation passes the gate as CAIXA.
    void portaoPedeAberturaPorTipoDePC_data()
    {
        QTest::addColumn<QString>("tipoPC");
        QTest::addColumn<bool>("acessoTotal");
        QTest::addColumn<bool>("modoPonto");
        QTest::addColumn<bool>("pede");
        QTest::newRow("NORMA") << "NORMA" << false << false << true;
        QTest::newRow("CAIXA") << "CAIXA" << false << false << true;
        QTest::newRow("CAIXA, full access") << "CAIXA" << true << false << true;
        QTest::newRow("VENDA") << "VENDA" << false << false << false;
        QTest::newRow("CREDI") << "CREDI" << false << false << false;
        // NORMA in time-clock mode is never asked to open a register.
        QTest::newRow("NORMA, time clock") << "NORMA" << false << true << false;
    }
    void portaoPedeAberturaPorTipoDePC()
    {
        QFETCH(QString, tipoPC);
        QFETCH(bool, acessoTotal);
        QFETCH(bool, modoPonto);
        QFETCH(bool, pede);
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        registrarTelasVendas();
        Sessao& s = Sessao::atual();
        s.auxTipoPC = tipoPC;
        s.ACESSO_TOTAL = acessoTotal;
        s.ModoPonto = modoPonto;
        int aberturas = 0;
        // The cash screen, and any dialog other than the opening, is rejected. The opening is
        // counted and confirmed, even when it is opened from within the cash screen.
        setModalOpener([&](QDialog* dlg) {
            if (telaDoCaixa(dlg) || !qobject_cast<TFrmCadCaixa*>(dlg))
                return int(QDialog::Rejected);
            ++aberturas;
            achar<QPushButton>(dlg, "btnConfirmar")->click();
            return dlg->result();
        });

        // Through the main window, as the session runs it.
        TFrmQEV f;
        // Runs the dispatch through the main window, as the session does.
        f.Despachar();
        QCOMPARE(aberturas, pede ? 1 : 0);
        QCOMPARE(d.messages().contains("Necessário Abrir o Caixa para Funcionamento do Sistema!"), pede);
        QCOMPARE(abertos(), pede ? 1 : 0);
        if (pede) {
            QCOMPARE(d.messages().mid(0, 2), (QStringList{"Necessário Abrir o Caixa para Funcionamento do Sistema!", "Caixa Aberto com Sucesso!"}));
            QCOMPARE(f.despacho.Abriu, 1);
            // With full access the session's type ends as NORMA; otherwise it is left as it was.
            QCOMPARE(s.auxTipoPC, QString(acessoTotal ? "NORMA" : tipoPC));
        }
    }

    // Closing the opening without a register: the next dispatch asks again; once a register
    // is open the gate is passed for good.
    void portaoInsisteAteAbrir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        registrarTelasVendas();
        Sessao::atual().auxTipoPC = "NORMA";
        // The first dispatch cancels the opening; the second confirms it.
        bool confirmar = false;
        int aberturas = 0;
        setModalOpener([&](QDialog* dlg) {
            if (telaDoCaixa(dlg))
                return int(QDialog::Rejected);
            ++aberturas;
            achar<QPushButton>(dlg, confirmar ? "btnConfirmar" : "btnCancelar")->click();
            return dlg->result();
        });
        DespachoPC despacho;
        despacho.executar(TFrmQEV::telas().despacho, Sessao::atual());
        // A cancelled opening leaves no register, yet the dispatch still counts Abriu as 1.
        QCOMPARE(aberturas, 1);
        QCOMPARE(despacho.Abriu, 1);
        QCOMPARE(abertos(), 0);

        confirmar = true;
        despacho.executar(TFrmQEV::telas().despacho, Sessao::atual());
        QCOMPARE(aberturas, 2);
        QCOMPARE(d.messages(), (QStringList{"Necessário Abrir o Caixa para Funcionamento do Sistema!",
                                            "Necessário Abrir o Caixa para Funcionamento do Sistema!",
                                            "Caixa Aberto com Sucesso!"}));
        QCOMPARE(abertos(), 1);

        // Once a register is open, the third dispatch shows no opening and no new message; Abriu
        // is 2 by then.
        despacho.executar(TFrmQEV::telas().despacho, Sessao::atual());
        QCOMPARE(despacho.Abriu, 2);
        QCOMPARE(aberturas, 2);
        QCOMPARE(d.messages().size(), 3);
    }

    // A register left open yesterday is closed by the gate with the sum of its balances, and
    // the new register carries those balances over.
    void portaoFechaOCaixaDeOntemEAbreOutro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        registrarTelasVendas();
        Sessao::atual().auxTipoPC = "NORMA";
        // Yesterday's open register holds ATUAL 250,00, Visa 30,00 and cheque 20,00. The gate
        // closes it with their sum, 300,00, which becomes the new VALOR_ABERT, while cash is
        // 300,00 − 30,00 − 20,00 = 250,00.
        const int ontem = inserir({kHoje.addDays(-1), 1, QDate(), nullptr, "250,00", "30,00", "0", "0", "20,00"});
        setModalOpener([&](QDialog* dlg) {
            if (telaDoCaixa(dlg))
                return int(QDialog::Rejected);
            achar<QPushButton>(dlg, "btnConfirmar")->click();
            return dlg->result();
        });
        DespachoPC despacho;
        despacho.executar(TFrmQEV::telas().despacho, Sessao::atual());
        QCOMPARE(logs(), (QStringList{"Caixa Fechado Automáticamente!", "Registrou Abertura do Caixa"}));
        QCOMPARE(d.messages().mid(1), (QStringList{"Necessário Abrir o Caixa para Funcionamento do Sistema!", "Caixa Aberto com Sucesso!"}));
        const auto velho = AberturaCaixa::ler(ontem);
        QVERIFY(velho && !velho->aberto);
        const Aberto novo = registroAberto();
        // The new key follows the old one, and the shift restarts at 1 on the new day.
        QCOMPARE(novo.id, ontem + 1);
        QCOMPARE(novo.turno, 1);
        QCOMPARE(novo.valores, (QStringList{"250,00", "30,00", "0,00", "0,00", "20,00"}));
        QCOMPARE(novo.valorAbert, QString("300,00"));
    }

    // The dispatch opens the cash-register screen, with or without an open register.
    void despachoAbreATelaDoCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        registrarTelasVendas();
        QStringList abertas;
        setModalOpener([&](QDialog* dlg) {
            abertas << dlg->objectName();
            return int(QDialog::Rejected);
        });
        // The dispatch opens FrmCaixa both before and after a register is open, with no message
        // either time.
        QVERIFY(abrirCaixaDoDespacho());
        inserir({kHoje, 1, QDate()});
        QVERIFY(abrirCaixaDoDespacho());
        QCOMPARE(abertas, (QStringList{"FrmCaixa", "FrmCaixa"}));
        QVERIFY(d.messages().isEmpty());
    }
};

// Runs the test class as its own executable.
QTEST_MAIN(TstAberturaCaixa)
#include "tst_aberturacaixa.moc"
