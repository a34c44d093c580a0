// Receivables browser: what it lists and finds, the row rules on the buttons and their keys,
// the entry form opened in its mode, and deletion giving back exactly the money the
// receivable's lines brought into the open register.

#include "Cheques.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ListaReceber.h"
#include "Parametros.h"
#include "Receber.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitReceber.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

const QDate Hoje(2026, 6, 15);
const QString Cli = "111.111.111-11";

void cliente(const QString& chave, const QString& nome, const QString& situacao = "O")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, SITUACAO, EXCLUIDO) VALUES (:K, :N, :C, :S, 'N')",
             {{"K", chave}, {"N", nome}, {"C", chave.left(4)}, {"S", situacao}});
}

void receber(int id, const QString& descricao, const QString& valor, const QVariant& pedido = QVariant(QMetaType(QMetaType::Int)),
             const QString& crediario = "N", const QString& situacao = "V", const QString& idCliente = Cli)
{
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, SITUACAO) "
             "VALUES (:R, :D, :V, :C, :P, :CR, :S)",
             {{"R", id}, {"D", descricao}, {"V", QVariant::fromValue(*Money::parse(valor))}, {"C", idCliente},
              {"P", pedido}, {"CR", crediario}, {"S", situacao}});
}

// A line; paid (and settled) on `baixa` when it is valid.
void linha(int id, const QString& valor, const QDate& venc, const QDate& baixa = {}, const QString& forma = {},
           int cheque = 0)
{
    const QVariant b = baixa.isValid() ? QVariant(baixa) : QVariant(QMetaType(QMetaType::QDate));
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, COD_GERAL_CHEQUE) "
             "VALUES (:R, :V, :DV, :DP, :DB, :F, :CH)",
             {{"R", id}, {"V", QVariant::fromValue(*Money::parse(valor))}, {"DV", venc}, {"DP", b}, {"DB", b},
              {"F", forma.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(forma)},
              {"CH", cheque ? QVariant(cheque) : QVariant(QMetaType(QMetaType::Int))}});
}

void cheque(int cod, int numero, const QString& valor)
{
    executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR) VALUES (:K, '123', :N, 'BANCO X', :V)",
             {{"K", cod}, {"N", numero}, {"V", QVariant::fromValue(*Money::parse(valor))}});
}

void caixa(const QString& atual, const QString& cartao = "0", const QString& chq = "0")
{
    executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
             "VALUES (1, :D, :A, :C, 0, 0, :Q)",
             {{"D", Hoje}, {"A", QVariant::fromValue(*Money::parse(atual))},
              {"C", QVariant::fromValue(*Money::parse(cartao))}, {"Q", QVariant::fromValue(*Money::parse(chq))}});
}

QString saldos()
{
    return linhasDe("SELECT ATUAL, ATUAL_CARTAO, ATUAL_CHEQUE FROM CAIXA").join(';');
}

void retiradaAuto(bool sim)
{
    executar("UPDATE PARAMETROS SET RETIRADA_AUTO = :S", {{"S", sim ? "S" : "N"}});
    tParametros().carregar();
}

QStringList codigos(TFrmReceber& f)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, "ID_RECEBER");
    return out;
}

bool habilitado(TFrmReceber& f, const char* nome)
{
    return achar<QPushButton>(&f, nome)->isEnabled();
}

} // namespace

class TstListaReceber : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    // The worked example: 80,00 in cash and 20,00 by cheque paid today. Each leaves the
    // register, the cheque and the lines go, the header is flagged, the status recomputed.
    void exclusaoDevolveODinheiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        retiradaAuto(false);
        cliente(Cli, "MARIA");
        caixa("500", "0", "20");
        cheque(9, 555, "20");
        receber(1, "CONSERTO DE SOFA", "100", {}, "N", "A");
        linha(1, "80", Hoje, Hoje, Receber::Dinheiro);
        linha(1, "20", Hoje, Hoje, Receber::Cheque, 9);
        linha(1, "50", Hoje.addDays(-3));       // overdue, open: the customer is 'A'
        receber(2, "OUTRA CONTA", "30");
        linha(2, "30", Hoje.addDays(10));       // open, not yet due
        executar("UPDATE CLIENTE SET SITUACAO = 'A' WHERE ID_CLIENTE = :K", {{"K", Cli}});

        TFrmReceber f;
        mostrar(f);
        QCOMPARE(codigos(f), (QStringList{"1", "2"}));
        QVERIFY(f.selecionarChave("1"));
        QVERIFY(habilitado(f, "btnExcluir"));
        d.answer(true);
        clicar(&f, "btnExcluir");
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir essa Conta a Receber?"});
        QCOMPARE(d.messages(), QStringList{"Conta Excluída com Sucesso!"});
        QCOMPARE(saldos(), QString("420|0|0"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER = 1"), 0);
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = 1"), QStringList{"S|O"});
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", Cli}}), QStringList{"V"});
        QCOMPARE(contaLog("Excluiu Conta a Receber de Código -> 1 (CONSERTO DE SOFA)"), 1);
        QCOMPARE(codigos(f), QStringList{"2"});
        QCOMPARE(f.chaveAtual(), QString("2"));
    }

    // Cards: with automatic withdrawal the receipt's own withdrawal row goes and the card
    // balance stays; without it (or when no such row exists) the balance gives the value back.
    void exclusaoDeCartao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        cliente(Cli, "MARIA");
        caixa("0", "300");
        retiradaAuto(true);
        receber(1, "VISA AUTO", "150");
        linha(1, "150", Hoje, Hoje, Receber::CartaoVisa);
        // The receipt's withdrawal, and others that are not it.
        const int propria = Receber::registrarRetirada(Money::fromReais(150), Receber::RetiradaAutomatica, Receber::CartaoVisa);
        Receber::registrarRetirada(Money::fromReais(150), Receber::RetiradaAutomatica, Receber::CartaoMastercard);
        Receber::registrarRetirada(Money::fromReais(150), "SANGRIA", Receber::CartaoVisa);
        QCOMPARE(ListaReceber::excluir(1), ListaReceber::Exclusao::Excluida);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA WHERE ID_RET_CAIXA = :K", {{"K", propria}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 2);
        QCOMPARE(linhasDe("SELECT ATUAL_CARTAO FROM CAIXA"), QStringList{"300"});

        // No withdrawal of that receipt: the money is still in the card balance.
        receber(2, "VISA SEM RETIRADA", "40");
        linha(2, "40", Hoje, Hoje, Receber::CartaoVisa);
        QCOMPARE(ListaReceber::excluir(2), ListaReceber::Exclusao::Excluida);
        QCOMPARE(linhasDe("SELECT ATUAL_CARTAO FROM CAIXA"), QStringList{"260"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 2);

        retiradaAuto(false);
        receber(3, "VISA", "60");
        linha(3, "60", Hoje, Hoje, Receber::CartaoVisa);
        linha(3, "25", Hoje.addDays(30));       // not paid: moves nothing
        QCOMPARE(ListaReceber::excluir(3), ListaReceber::Exclusao::Excluida);
        QCOMPARE(linhasDe("SELECT ATUAL_CARTAO FROM CAIXA"), QStringList{"200"});
        // Deleted already (another workstation): nothing moves twice.
        QCOMPARE(ListaReceber::excluir(3), ListaReceber::Exclusao::NaoEncontrada);
        QCOMPARE(linhasDe("SELECT ATUAL_CARTAO FROM CAIXA"), QStringList{"200"});
    }

    // A register that can't give the money back stops the whole deletion.
    void caixaRecusaNadaMuda()
    {
        TestDatabase t;
        ScriptedDialogs d;
        retiradaAuto(false);
        cliente(Cli, "MARIA");
        caixa("50", "0", "20");
        cheque(9, 555, "20");
        receber(1, "CONTA", "100");
        linha(1, "20", Hoje, Hoje, Receber::Cheque, 9);
        linha(1, "80", Hoje, Hoje, Receber::Dinheiro);
        TFrmReceber f;
        mostrar(f);
        d.answer(true);
        clicar(&f, "btnExcluir");
        QCOMPARE(d.messages(), QStringList{"Saldo Insuficiente no CAIXA!"});
        QCOMPARE(saldos(), QString("50|0|20"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 2);
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM RECEBER"), QStringList{"N"});
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Excluiu'"), 0);
        QCOMPARE(codigos(f), QStringList{"1"});

        // No open register: a card line can't go back either.
        executar("UPDATE CAIXA SET DATA_FECHA = :D", {{"D", Hoje}});
        receber(2, "CARTAO", "10");
        linha(2, "10", Hoje, Hoje, Receber::CartaoHipercard);
        d.clear();
        QCOMPARE(ListaReceber::excluir(2), ListaReceber::Exclusao::CaixaRecusou);
        QCOMPARE(d.messages(), QStringList{"Não há CAIXA aberto! Nenhuma movimentação foi feita."});
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM RECEBER WHERE ID_RECEBER = 2"), QStringList{"N"});
    }

    // A cheque the cheque register cleared (or passed on, returned, deleted) has already left
    // the cheque balance there: the receivable it paid is not deleted, and nothing moves.
    void chequeForaDoCaixaNaoSaiDeNovo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        retiradaAuto(false);
        cliente(Cli, "MARIA");
        caixa("100", "0", "20");
        cheque(9, 555, "20");
        executar("UPDATE CHEQUE SET TIPO_CHEQUE = 'R', SITUACAO = 'V', EXCLUIDO = 'N', ID_FORNECEDOR_CLIENTE = :K",
                 {{"K", Cli}});
        receber(1, "CONTA EM CHEQUE", "20");
        linha(1, "20", Hoje, Hoje, Receber::Cheque, 9);
        QVERIFY(Cheques::depositar(9, "BANCO X"));
        QVERIFY(Cheques::compensar(9));                  // deposited, then cleared: cheque 20 -> cash 120
        QCOMPARE(saldos(), QString("120|0|0"));

        TFrmReceber f;
        mostrar(f);
        QVERIFY(f.selecionarChave("1"));
        d.clear();
        clicar(&f, "btnExcluir");
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Excluir essa Conta a Receber?", Cheques::ForaDoCaixa}));
        QCOMPARE(saldos(), QString("120|0|0"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM RECEBER"), QStringList{"N"});

        // A cheque still in hand goes back out of the cheque balance as before.
        cheque(10, 556, "30");
        executar("UPDATE CHEQUE SET TIPO_CHEQUE = 'R', SITUACAO = 'V', EXCLUIDO = 'N' WHERE COD_GERAL_CHEQUE = 10", {});
        executar("UPDATE CAIXA SET ATUAL_CHEQUE = 30", {});
        receber(2, "OUTRO CHEQUE", "30");
        linha(2, "30", Hoje, Hoje, Receber::Cheque, 10);
        QCOMPARE(ListaReceber::excluir(2), ListaReceber::Exclusao::Excluida);
        QCOMPARE(saldos(), QString("120|0|0"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE WHERE COD_GERAL_CHEQUE = 10"), 0);
    }

    // The row rules hold for the button, the Delete key and the menu item alike, and so do
    // the rights; "Registrar Recebimento" and its P key likewise.
    void regrasDaLinhaETeclas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        cliente(Cli, "MARIA");
        caixa("500");
        receber(1, "DE UMA VENDA", "100", 40, "N", "O");
        linha(1, "100", Hoje, Hoje, Receber::Dinheiro);
        receber(2, "PAGA ONTEM", "50", {}, "N", "O");
        linha(2, "50", Hoje.addDays(-1), Hoje.addDays(-1), Receber::Dinheiro);
        receber(3, "ABERTA", "70", {}, "N", "V");
        linha(3, "70", Hoje.addDays(5));

        TFrmReceber f;
        mostrar(f);
        auto* excluir = f.findChild<QAction*>("actExcluir");
        for (const char* chave : {"1", "2"}) {
            QVERIFY(f.selecionarChave(chave));
            QVERIFY(!habilitado(f, "btnExcluir"));
            QVERIFY(!excluir->isEnabled());
            QVERIFY(!habilitado(f, "btnRegistrar"));   // nothing open
            QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_Delete);
            QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_P);
            excluir->trigger();
        }
        // The P key runs whatever the button shows: asked, and with no line to pay nothing opens.
        const QString pergunta = "Deseja Registrar o Recebimento desta Conta?";
        QCOMPARE(d.texts(), (QStringList{pergunta, pergunta}));
        d.clear();
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE EXCLUIDO = 'S'"), 0);
        QCOMPARE(linhasDe("SELECT ATUAL FROM CAIXA"), QStringList{"500"});

        // A deletable row, without the delete right: the key does nothing either.
        QVERIFY(f.selecionarChave("3"));
        QVERIFY(habilitado(f, "btnExcluir"));
        QVERIFY(habilitado(f, "btnRegistrar"));
        Sessao::atual().EXCLUI = false;
        f.reabrir();
        QVERIFY(!habilitado(f, "btnExcluir"));
        QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_Delete);
        QCOMPARE(d.texts(), QStringList{});
        // Without the include right, no payment is registered by button or key, and the key
        // says which right is missing; with it but without the right to alter (the payment is
        // registered in the entry form opened to alter), likewise, before anything is asked.
        Sessao::atual().INCLUI = false;
        f.reabrir();
        QVERIFY(!habilitado(f, "btnRegistrar"));
        QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_P);
        QCOMPARE(d.texts(), QStringList{"Usuário sem Permissão para Incluir!"});
        d.clear();
        Sessao::atual().INCLUI = true;
        Sessao::atual().ALTERA = false;
        f.reabrir();
        QVERIFY(habilitado(f, "btnRegistrar"));
        clicar(&f, "btnRegistrar");
        QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_P);
        QCOMPARE(d.texts(), (QStringList{"Usuário sem Permissão para Alterar!", "Usuário sem Permissão para Alterar!"}));
        d.clear();
        Sessao::atual().ALTERA = true;

        // With the right back, the Delete key deletes as the button does.
        Sessao::atual().EXCLUI = Sessao::atual().INCLUI = true;
        f.reabrir();
        QCOMPARE(f.chaveAtual(), QString("3"));
        QTest::keyClick(achar<QTableView>(&f, "dbgPrin"), Qt::Key_Delete);
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Excluir essa Conta a Receber?", "Conta Excluída com Sucesso!"}));
        QCOMPARE(codigos(f), (QStringList{"1", "2"}));

        // The rule is checked again when deleting: a sale's receivable is refused.
        QCOMPARE(ListaReceber::excluir(1), ListaReceber::Exclusao::Recusada);
        QCOMPARE(ListaReceber::excluir(2), ListaReceber::Exclusao::Recusada);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER IN (1, 2)"), 2);
    }

    // The entry form opens by its name with its mode and receivable; new receivables come
    // from sales; "Registrar Recebimento" opens it only for a receivable with a line to pay.
    void formularioDeEntrada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        cliente(Cli, "MARIA");
        receber(1, "PAGA", "10", {}, "N", "V");
        linha(1, "10", Hoje, Hoje, Receber::Dinheiro);
        receber(2, "A PAGAR", "20", {}, "N", "V");
        linha(2, "20", Hoje.addDays(3));
        registrarTela("TFrmCadReceber", [](QWidget* p) {
            auto* dlg = new QDialog(p);
            dlg->setObjectName("FrmCadReceber");
            return dlg;
        });
        Roteiro roteiro;
        QStringList modos;
        roteiro.telas["FrmCadReceber"] = [&](QDialog* dlg) {
            modos << dlg->property("OP").toString() + ":" + dlg->property("idReceber").toString();
            dlg->setProperty("confirmado", true);
        };
        TFrmReceber f;
        mostrar(f);
        f.selecionarChave("2");
        auto* grade = achar<QTableView>(&f, "dbgPrin");
        emit grade->doubleClicked(f.modelo()->index(f.linhaAtual(), 1));
        clicar(&f, "btnAlterar");
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(modos, (QStringList{"V:2", "A:2", "V:2"}));
        QCOMPARE(f.chaveAtual(), QString("2"));

        clicar(&f, "btnIncluir");
        QCOMPARE(d.messages(), QStringList{"As Contas a Receber são Automáticamente lançadas após a realização de uma Venda!"});
        QCOMPARE(modos.size(), 3);

        // All paid: the question, then nothing.
        f.selecionarChave("1");
        d.clear();
        d.answer(true);
        clicar(&f, "btnRegistrar");
        QCOMPARE(d.questions(), QStringList{"Deseja Registrar o Recebimento desta Conta?"});
        QCOMPARE(modos.size(), 3);
        f.selecionarChave("2");
        d.answer(true);
        QTest::keyClick(grade, Qt::Key_P);
        QCOMPARE(modos.last(), QString("A:2"));
    }

    // "Apenas Contas Recebidas" are those money came in for; a line rolled into the debt
    // balance or closed by a refinancing is no receipt, a request not settled is still to
    // receive, and so is a line the debt balance still holds.
    void recebidasSoComDinheiro()
    {
        TestDatabase t;
        cliente(Cli, "MARIA");
        cliente("222.222.222-22", "JOSE");
        executar("UPDATE CLIENTE SET RESTANTE = 100, DATA_SALDO = :D WHERE ID_CLIENTE = '222.222.222-22'",
                 {{"D", Hoje.addDays(-40)}});
        receber(1, "PAGA", "10");
        linha(1, "10", Hoje, Hoje, Receber::Dinheiro);
        receber(2, "ROLADA E REFINANCIADA", "100", 0, "S");
        linha(2, "100", Hoje.addDays(-40), Hoje.addDays(-40), Receber::DividaRestante);
        receber(3, "REFINANCIADA", "100", 0, "S");
        linha(3, "100", Hoje.addDays(-40), Hoje.addDays(-40), Receber::Refinanciamento);
        receber(4, "SOLICITADA", "100", 0, "S");
        linha(4, "100", Hoje.addDays(-2));
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :H, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER = 4", {{"H", Hoje}});
        receber(5, "NO SALDO DEVEDOR", "100", 0, "S", "V", "222.222.222-22");
        linha(5, "100", Hoje.addDays(-40), Hoje.addDays(-40), Receber::DividaRestante);
        executar("UPDATE RECEBER_DETALHE SET SALDO_DEVEDOR = 'S' WHERE ID_RECEBER = 5", {});
        TFrmReceber f;
        mostrar(f);
        f.mostrarVisao(ListaReceber::Visao::Recebidas);
        QCOMPARE(codigos(f), QStringList{"1"});
        f.mostrarVisao(ListaReceber::Visao::AReceber);
        QCOMPARE(codigos(f), (QStringList{"4", "5"}));
    }

    // The normal list, the pop-up views and the filter panel's searches.
    void listasEBuscas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        cliente(Cli, "MARIA");
        cliente("222.222.222-22", "JOSE");
        receber(1, "CONSERTO 100% COURO", "1234,56", {}, "N", "V");
        linha(1, "1234,56", Hoje, Hoje, Receber::Dinheiro);
        receber(2, "(CREDIÁRIO)", "300", 0, "S", "A", "222.222.222-22");
        linha(2, "300", Hoje.addDays(-2));
        receber(3, "OUTRA", "10", {}, "N", "O");
        executar("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_RECEBER = 3", {});
        executar("INSERT INTO RECEBER (ID_RECEBER) VALUES (4)", {});   // still being entered

        TFrmReceber f;
        mostrar(f);
        QCOMPARE(codigos(f), QStringList{"1"});
        QCOMPARE(f.modelo()->texto(0, "auxStatus"), QString("A Vencer"));
        QCOMPARE(f.modelo()->texto(0, "CLIENTE"), QString("MARIA"));
        f.mostrarVisao(ListaReceber::Visao::Todas);
        QCOMPARE(codigos(f), (QStringList{"1", "2"}));
        f.mostrarVisao(ListaReceber::Visao::Recebidas);
        QCOMPARE(codigos(f), QStringList{"1"});
        f.findChild<QAction*>("actAReceber")->trigger();
        QCOMPARE(codigos(f), QStringList{"2"});
        QCOMPARE(f.modelo()->texto(0, "auxStatus"), QString("Atraso"));

        auto buscar = [&](const char* opcao, const QString& texto) {
            clicar(&f, "btnFiltros");
            achar<QRadioButton>(&f, opcao)->click();
            auto* e = caixa(&f, "edtFiltro");
            e->setText(texto);
            QTest::keyClick(e, Qt::Key_Return);
            return codigos(f);
        };
        clicar(&f, "btnFiltros");
        QVERIFY(achar<QRadioButton>(&f, "rbCodigo")->isChecked());
        QCOMPARE(buscar("rbValor", "1.234,56"), QStringList{"1"});
        QCOMPARE(buscar("rbValor", "0,00"), (QStringList{"1", "2"}));
        QCOMPARE(buscar("rbCodigo", "2"), QStringList{"2"});
        QCOMPARE(buscar("rbCodigo", "X"), QStringList{});
        QCOMPARE(buscar("rbDescricao", "100%"), QStringList{"1"});
        QCOMPARE(buscar("rbDescricao", ""), (QStringList{"1", "2"}));
        // The "0,00" the value option leaves in the box lists everything under the others too.
        QCOMPARE(buscar("rbCodigo", "0,00"), (QStringList{"1", "2"}));
        QCOMPARE(buscar("rbDescricao", "0,00"), (QStringList{"1", "2"}));
        clicar(&f, "btnFiltros");
        achar<QRadioButton>(&f, "rbCliente")->click();
        auto* cb = achar<QComboBox>(&f, "cbClientes");
        QVERIFY(cb->isVisible());
        cb->setCurrentIndex(cb->findData("222.222.222-22"));
        clicar(&f, "btnLocalizar");
        QCOMPARE(codigos(f), QStringList{"2"});
        QCOMPARE(contaLog("Tentou Localizar Conta a Receber de Valor -> 1.234,56"), 1);
        QCOMPARE(contaLog("Tentou Localizar Conta a Receber de Cliente -> JOSE"), 1);
        QCOMPARE(contaLog("Tentou Localizar Conta a Receber de Descrição da Conta -> 100%"), 1);
    }
};

QTEST_MAIN(TstListaReceber)
#include "tst_listareceber.moc"
