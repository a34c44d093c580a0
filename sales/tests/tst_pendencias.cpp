// Customer pendencies: new, change, view, delete to the recycle bin and conclusion, with the
// edit form's refusals and the audit rows; and the alternative sales list.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPapel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitNovoPedidos.h"
#include "UnitPendencias.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QTest>

using namespace papel;

namespace {

const QDate kHoje(2026, 3, 14);

// The edit form as the user fills it: date, customer by name, description; then Confirmar.
std::function<void(QDialog*)> preencher(const QDate& data, const QString& cliente, const QString& descricao)
{
    // The lambda copies data, cliente and descricao, so the returned function can be stored in
    // r.telas and run after preencher has returned; the customer is picked by its shown text, and
    // if findText finds no match it returns -1, which leaves the combo with no current item.
    return [=](QDialog* d) {
        achar<QDateEdit>(d, "edtData")->setDate(data);
        auto* cb = achar<QComboBox>(d, "cbCliente");
        cb->setCurrentIndex(cb->findText(cliente));
        caixa(d, "edtDescricao")->setText(descricao);
        // Confirmar is clicked last so the form's checks see all three fields already set.
        clicar(d, "btnConfirmar");
    };
}

// One PENDENCIA row read straight from the table, so the test checks what was stored rather than
// what the list model shows.
struct Pendencia {
    QString cliente, descricao, concluido;
    QDate data;
};

Pendencia ler(int id)
{
    Sql q("SELECT ID_CLIENTE, DESCRICAO, CONCLUIDO, DATA FROM PENDENCIA WHERE ID_PENDENCIA = :I");
    q.bind("I", id).exec();
    q.next();
    // Columns are read by position, so the SELECT order must match the field order of Pendencia:
    // cliente, descricao, concluido, data.
    return {q.text(0), q.text(1), q.text(2), q.date(3)};
}

} // namespace

class TstPendencias : public QObject {
    Q_OBJECT

private slots:
    // The screens are registered once for the whole case so criarTela can later build
    // TFrmNovoPedidos by its class name.
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        inicioDoTeste(kHoje);
    }
    void cleanup() { Clock::reset(); }

    void incluirAlterarConcluirExcluir()
    {
        TestDatabase t;
        tParametros().carregar();
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        ScriptedDialogs d;
        Dialogs::install(&d);
        // While r lives, each dialog the form opens is handed to the function stored in r.telas
        // under its object name, and its name is recorded in r.abertas.
        Roteiro r;
        TFrmPendencias f;
        mostrar(f);
        QCOMPARE(f.modelo()->rowCount(), 0);
        QVERIFY(!achar<QPushButton>(&f, "btnRegistrarConclusao")->isEnabled());

        // Refusals leave the form open; then a pendency, and "No" to another one.
        r.telas["FrmCadPendencias"] = [](QDialog* e) {
            // The first Confirmar, with nothing filled, gives "Cliente Inválido!"; the second,
            // with an empty description, gives "Descrição da Pendência Inválida!"; each refusal
            // keeps the same dialog open, so only the third fill is saved.
            clicar(e, "btnConfirmar");
            preencher(kHoje.addDays(-2), "MARIA DA SILVA", "")(e);
            preencher(kHoje.addDays(-2), "MARIA DA SILVA", "TROCAR PÉ DA MESA, ENTREGAR 2 ALMOFADAS.")(e);
        };
        // No to the "include another" question stops Incluir from opening the editor a second
        // time.
        d.answer(false);
        f.Incluir();
        QCOMPARE(d.messages(), (QStringList{"Cliente Inválido!", "Descrição da Pendência Inválida!"}));
        QCOMPARE(d.questions(), QStringList{"Pendência Incluída com Sucesso! Deseja Incluir Outra Pendência?"});
        QCOMPARE(f.modelo()->rowCount(), 1);
        const int id = f.modelo()->inteiro(0, "ID_PENDENCIA");
        QCOMPARE(f.modelo()->texto(0, "CLIENTE"), QString("MARIA DA SILVA"));
        const Pendencia p = ler(id);
        QCOMPARE(p.descricao, QString("TROCAR PÉ DA MESA, ENTREGAR 2 ALMOFADAS."));
        QCOMPARE(p.concluido, QString("N"));
        QCOMPARE(p.data, kHoje.addDays(-2));
        // The expected log text has two spaces before the parenthesis, unlike the change log
        // below; contaLog needs the exact text.
        QCOMPARE(contaLog("Incluiu Pendência com Cliente  (MARIA DA SILVA)"), 1);

        // View, cancel, then change: the editor opens for change.
        QStringList modos;
        // One handler serves both View and Change: an enabled Confirmar records "A", a disabled
        // one "V"; Cancelar closes without saving.
        r.telas["FrmCadPendencias"] = [&](QDialog* e) {
            QCOMPARE(achar<QComboBox>(e, "cbCliente")->currentText(), QString("MARIA DA SILVA"));
            QCOMPARE(caixa(e, "edtDescricao")->text(), QString("TROCAR PÉ DA MESA, ENTREGAR 2 ALMOFADAS."));
            modos << (achar<QWidget>(e, "btnConfirmar")->isEnabled() ? "A" : "V");
            clicar(e, "btnCancelar");
        };
        f.Ver();
        f.Alterar();
        QCOMPARE(modos, (QStringList{"V", "A"}));
        // Clearing the recorded texts makes each later comparison see only the messages of the
        // next action.
        d.clear();
        r.telas["FrmCadPendencias"] = preencher(kHoje, "MARIA DA SILVA", "D'AVILA VAI BUSCAR");
        f.Alterar();
        QCOMPARE(d.messages(), QStringList{"Pendência Atualizada com Sucesso!"});
        QCOMPARE(ler(id).descricao, QString("D'AVILA VAI BUSCAR"));
        QCOMPARE(ler(id).concluido, QString("N"));
        QCOMPARE(contaLog("Atualizou Pendência com Cliente (MARIA DA SILVA)"), 1);

        d.clear();
        // The conclusion button is disabled on an empty list, enabled for this selected open
        // pendency, and disabled again once it is concluded.
        QVERIFY(f.selecionarChave(QString::number(id)));
        QVERIFY(achar<QPushButton>(&f, "btnRegistrarConclusao")->isEnabled());
        f.RegistrarConclusao();
        QCOMPARE(d.messages(), QStringList{"Pendência Registrada como Concluída!"});
        QCOMPARE(ler(id).concluido, QString("S"));
        QCOMPARE(contaLog(QString("Registrou Conclusão de Pendência de Código -> %1(222.222.222-22)").arg(id)), 1);
        QVERIFY(!achar<QPushButton>(&f, "btnRegistrarConclusao")->isEnabled());

        d.clear();
        // Yes confirms the delete question; the deleted pendency leaves one ANULACAO row holding
        // its id.
        d.answer(true);
        f.Excluir();
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir essa Pendência?"});
        QCOMPARE(d.messages(), QStringList{"Pendência Excluída com Sucesso!"});
        QCOMPARE(f.modelo()->rowCount(), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PENDENCIA = :I", {{"I", id}}), 1);
        QCOMPARE(contaLog(QString("Excluiu Pendência com Cliente de Código -> %1").arg(id)), 1);
        // d is detached before it goes out of scope at the end of the function.
        Dialogs::install(nullptr);
    }

    void clienteRemovido()
    {
        TestDatabase t;
        tParametros().carregar();
        // No CLIENTE row is inserted for this id, yet the pendency still lists, with an empty
        // CLIENTE column.
        executar("INSERT INTO PENDENCIA (ID_CLIENTE, DESCRICAO, DATA, CONCLUIDO) VALUES ('999.999.999-99', 'X', :D, 'N')",
                 {{"D", kHoje}});
        TFrmPendencias f;
        mostrar(f);
        QCOMPARE(f.modelo()->rowCount(), 1);
        QCOMPARE(f.modelo()->texto(0, "CLIENTE"), QString());
    }

    // The alternative list shows its own table and starts a new sale in the order form; it
    // neither changes nor deletes its rows.
    void listaAlternativa()
    {
        TestDatabase t;
        tParametros().carregar();
        executar("INSERT INTO NOVOPEDIDO (ID_NOVOPEDIDO, DATA_PEDIDO, CONDICAO, COMPRADOR) VALUES (2, :D, '30/60', 'JOAO')",
                 {{"D", kHoje}});
        executar("INSERT INTO NOVOPEDIDO (ID_NOVOPEDIDO, DATA_PEDIDO, CONDICAO, COMPRADOR) VALUES (1, :D, 'A VISTA', 'ANA')",
                 {{"D", kHoje.addDays(1)}});
        ScriptedDialogs d;
        Dialogs::install(&d);
        Roteiro r;
        // The order form played by a stand-in: the test reads the mode it was given.
        registrarTela("TFrmCadPedidos", [](QWidget* p) {
            // The factory returns a bare QDialog named FrmCadPedidos, so the handler in r.telas
            // matches it by name and reads only the OP property it was given.
            auto* d = new QDialog(p);
            d->setObjectName("FrmCadPedidos");
            return d;
        });
        QString modo;
        r.telas["FrmCadPedidos"] = [&](QDialog* p) { modo = p->property("OP").toString(); };
        std::unique_ptr<QDialog> f(criarTela("TFrmNovoPedidos"));
        // The cast relies on the screens registered in initTestCase making criarTela return a
        // TFrmNovoPedidos for this name; f owns it.
        auto* lista = static_cast<TFrmNovoPedidos*>(f.get());
        mostrar(*lista);
        QCOMPARE(lista->modelo()->rowCount(), 2);
        QVERIFY(!achar<QPushButton>(lista, "btnExcluir")->isEnabled());
        QVERIFY(!achar<QPushButton>(lista, "btnAlterar")->isEnabled());
        // Excluir, like its disabled button, does nothing here: no question and no message is
        // shown.
        lista->Excluir();
        QVERIFY(d.texts().isEmpty());
        lista->Incluir();
        QCOMPARE(r.abertas.last(), QString("FrmCadPedidos"));
        QCOMPARE(modo, QString("I"));
        Dialogs::install(nullptr);
    }
};

QTEST_MAIN(TstPendencias)
#include "tst_pendencias.moc"
