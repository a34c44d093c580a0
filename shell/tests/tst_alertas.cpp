#include "Alertas.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitAlertas.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

const QDate Hoje(2024, 3, 15);

void preparar()
{
    Clock::setFixed(QDateTime(Hoje, QTime(9, 30, 0)));
    Sessao::atual().usuario = QStringLiteral("ADMIN");
}

// ---- fixture rows (explicit keys; dates relative to Hoje)

void fornecedor(const QString& id, const QString& nome)
{
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES (:I, :N)").bind("I", id).bind("N", nome).exec();
}

void cliente(const QString& id, const QString& nome)
{
    Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES (:I, :N)").bind("I", id).bind("N", nome).exec();
}

void funcionario(const QString& id, const QString& nome)
{
    Sql("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES (:I, :N, 'N')").bind("I", id).bind("N", nome).exec();
}

void anular(const char* coluna, const QVariant& chave)
{
    // identifiers from the test's own list
    Sql q(comNomes("INSERT INTO ANULACAO (%1) VALUES (:K)", {QString::fromLatin1(coluna)}));
    if (chave.typeId() == QMetaType::QString)
        q.bind("K", chave.toString());
    else
        q.bind("K", chave.toInt());
    q.exec();
}

// A payable with one instalment.
void pagar(int id, const QString& descricao, const QString& valor, const QDate& venc, const QString& excluido = "N",
           const QDate& pago = {}, const QString& idFornecedor = "11.111.111/0001-11")
{
    Sql("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) VALUES (:I, :D, :V, :F, :E)")
        .bind("I", id).bind("D", descricao).bind("V", *Money::parse(valor)).bind("F", idFornecedor).bind("E", excluido)
        .exec();
    Sql("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC, DATA_PAG) VALUES (:I, :V, :VE, :P)")
        .bind("I", id).bind("V", *Money::parse(valor)).bind("VE", venc).bind("P", pago).exec();
}

// A receivable with one instalment: paid and settled on `pago`, or only requested at the
// credit desk on `solicitada`.
void receber(int id, const QString& descricao, const QString& valor, const QDate& venc, const QString& excluido = "N",
             const QDate& pago = {}, const QDate& solicitada = {})
{
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, EXCLUIDO) VALUES (:I, :D, :V, '111.111.111-11', :E)")
        .bind("I", id).bind("D", descricao).bind("V", *Money::parse(valor)).bind("E", excluido).exec();
    Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA) VALUES (:I, :V, :VE, :P, :B)")
        .bind("I", id).bind("V", *Money::parse(valor)).bind("VE", venc)
        .bind("P", pago.isValid() ? pago : solicitada).bind("B", pago).exec();
}

void cheque(int cod, const QDate& emissao, const QDate& predatado, const QString& excluido = "N",
            const QDate& compensacao = {})
{
    Sql("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR, DATA_EMISSAO, PREDATADO, "
        "DATA_COMPENSACAO, TIPO_CHEQUE, EXCLUIDO) VALUES (:C, '1234-5', :N, 'BANCO DO BRASIL', 100, :E, :P, :DC, 'R', :X)")
        .bind("C", cod).bind("N", cod + 1000).bind("E", emissao).bind("P", predatado).bind("DC", compensacao)
        .bind("X", excluido).exec();
}

void materia(int id, const QString& descricao, const QString& qtd, const QString& avisar)
{
    Sql("INSERT INTO MATERIA (ID_MATERIA, DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:I, :D, :Q, 'UN', :A)")
        .bind("I", id).bind("D", descricao).bind("Q", *Money::parse(qtd)).bind("A", *Money::parse(avisar)).exec();
}

// An order; entregue empty leaves the column unset, as a confirmed sale does.
void pedido(int id, const QDate& dataPedido, const QDate& entrega, const QString& entregue = {})
{
    Sql q("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, ENTREGUE) VALUES (:I, :DP, :DE, :EN)");
    q.bind("I", id).bind("DP", dataPedido).bind("DE", entrega);
    if (entregue.isEmpty())
        q.bindNull("EN");
    else
        q.bind("EN", entregue);
    q.exec();
}

// An employee payment line; idPedido < 0 leaves ID_PEDIDO NULL.
void pagamento(int cod, const QString& funcionario, const QString& descricao, const QString& valor, const QDate& venc,
               int idPedido = 0, const QString& tipo = "+")
{
    Sql q("INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, "
          "ID_PEDIDO) VALUES (:C, :F, :V, :T, :D, :VA, :P)");
    q.bind("C", cod).bind("F", funcionario).bind("V", venc).bind("T", tipo).bind("D", descricao)
        .bind("VA", *Money::parse(valor));
    if (idPedido < 0)
        q.bindNull("P", QMetaType::Int);
    else
        q.bind("P", idPedido);
    q.exec();
}

void repasse(int id, const QDate& data, const QString& concluido = "N")
{
    Sql("INSERT INTO REPASSE (ID_REPASSE, DATA, REPASSADO, CONCLUIDO) VALUES (:I, :D, 'N', :C)")
        .bind("I", id).bind("D", data).bind("C", concluido).exec();
}

// A screen shown as its caller shows it (its list opened and its audit row written).
std::unique_ptr<TFrmAlertaConsulta> mostrar(TipoAlerta tipo)
{
    std::unique_ptr<TFrmAlertaConsulta> f(criarTelaAlerta(tipo));
    f->show();
    return f;
}

QStringList coluna(TFrmAlertaConsulta& f, const QString& campo)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, campo);
    return out;
}

// The whole fixture used by the counting tests: for each list some rows that alert and
// some that must not (paid, not yet due, cleared, deleted by flag or by ANULACAO).
void fixtureCompleta()
{
    fornecedor("11.111.111/0001-11", "MADEIREIRA SUL");
    cliente("111.111.111-11", "JOAO DA SILVA");
    funcionario("222.222.222-22", "MARIA SOUZA");

    pagar(1, "ALUGUEL", "1.500,00", Hoje.addDays(-10));
    pagar(2, "ENERGIA", "320,00", Hoje);
    pagar(3, "AGUA", "80,00", Hoje.addDays(5));                              // not due yet
    pagar(4, "TELEFONE", "90,00", Hoje.addDays(-2), "N", Hoje.addDays(-1));  // paid
    pagar(5, "EXCLUIDA", "50,00", Hoje.addDays(-3), "S");                    // deleted by its flag
    pagar(6, "ANULADA", "60,00", Hoje.addDays(-3));
    anular("ID_PAGAR", 6);

    receber(1, "(VENDA)", "700,00", Hoje.addDays(-1));
    receber(2, "(CREDIÁRIO)", "100,00", Hoje.addDays(3));                    // not due yet
    receber(3, "EXCLUIDA", "40,00", Hoje.addDays(-4), "S");
    receber(4, "ANULADA", "45,00", Hoje.addDays(-4));
    anular("ID_RECEBER", 4);
    receber(5, "PAGA", "45,00", Hoje.addDays(-4), "N", Hoje);
    receber(6, "SOLICITADA", "30,00", Hoje.addDays(-2), "N", {}, Hoje);     // not settled: still due

    cheque(1, Hoje.addDays(-20), Hoje.addDays(3));
    cheque(2, Hoje.addDays(-30), Hoje.addDays(-5));
    cheque(3, Hoje.addDays(-30), Hoje.addDays(-5), "S");                     // deleted by its flag
    cheque(4, Hoje.addDays(-30), Hoje.addDays(-5), "N", Hoje.addDays(-1));   // cleared
    cheque(5, Hoje.addDays(-30), Hoje.addDays(-5));
    anular("COD_GERAL_CHEQUE", 5);

    materia(1, "ESPUMA D33", "1,000", "2,000");
    materia(2, "TECIDO SUEDE", "2,000", "2,000");
    materia(3, "PREGO", "50,000", "2,000");                                  // plenty
    materia(4, "COLA", "0,000", "1,000");
    anular("ID_MATERIA", 4);

    pedido(1, Hoje.addDays(-10), Hoje.addDays(-2));                          // ENTREGUE unset
    pedido(2, Hoje.addDays(-5), Hoje.addDays(4), "N");
    pedido(3, Hoje.addDays(-5), Hoje.addDays(-1), "S");                      // delivered
    pedido(4, Hoje.addDays(-5), Hoje.addDays(-1));
    anular("ID_PEDIDO", 4);
    pedido(5, {}, {});                                                       // a number never confirmed

    pagamento(1, "222.222.222-22", "FOLHA DE PAGAMENTO MENSAL", "1.800,00", Hoje.addDays(-5));
    pagamento(2, "222.222.222-22", "COMISSAO VENDA 1", "35,00", Hoje, 1);
    pagamento(3, "222.222.222-22", "VALE", "100,00", Hoje.addDays(-1), -1, "-"); // no sale: NULL
    pagamento(4, "222.222.222-22", "COMISSAO VENDA 4", "20,00", Hoje, 4);     // of a deleted sale
    pagamento(5, "222.222.222-22", "ANULADO", "20,00", Hoje);
    anular("COD_GERAL_F_P", 5);
    pagamento(6, "222.222.222-22", "FUTURO", "20,00", Hoje.addDays(10));     // not due yet

    repasse(1, Hoje.addDays(-7));
    repasse(2, Hoje);
    repasse(3, Hoje.addDays(-7), "S");                                       // concluded
    repasse(4, Hoje.addDays(-7));
    anular("ID_REPASSE", 4);
}

} // namespace

class TstAlertas : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Clock::reset();
    }

    // The days column: d = today - date; the production list words its own.
    void textosDosDias_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("deslocamento");
        QTest::addColumn<QString>("texto");
        const int pagar = int(TipoAlerta::Pagar), producao = int(TipoAlerta::Producao);
        QTest::newRow("vence hoje") << pagar << 0 << "Prazo para Hoje";
        QTest::newRow("venceu ontem") << pagar << -1 << "Atraso de 1 dia(s)";
        QTest::newRow("vence em tres dias") << pagar << 3 << "Resta(m) 3 dia(s) de Prazo";
        QTest::newRow("venceu ha um ano") << pagar << -366 << "Atraso de 366 dia(s)";
        QTest::newRow("producao de hoje") << producao << 0 << "Iniciada Hoje";
        QTest::newRow("producao de 7 dias") << producao << -7 << "Inciciada a 7 dia(s) atrás";
        QTest::newRow("producao futura") << producao << 2 << "Resta(m) 2 dia(s) de Prazo";
    }
    void textosDosDias()
    {
        QFETCH(int, tipo);
        QFETCH(int, deslocamento);
        QFETCH(QString, texto);
        QCOMPARE(Alertas::textoDias(TipoAlerta(tipo), Hoje.addDays(deslocamento), Hoje), texto);
        // No date: no number of days at all.
        QCOMPARE(Alertas::textoDias(TipoAlerta(tipo), QDate(), Hoje), QString());
    }

    // Through the screens: instalments due today and yesterday, a cheque three days ahead.
    void diasNaGrade()
    {
        TestDatabase t;
        preparar();
        cliente("111.111.111-11", "JOAO DA SILVA");
        receber(1, "ONTEM", "10,00", Hoje.addDays(-1));
        receber(2, "HOJE", "20,00", Hoje);
        receber(3, "AMANHA", "30,00", Hoje.addDays(1)); // not listed: not yet due
        cheque(7, Hoje.addDays(-2), Hoje.addDays(3));

        auto r = mostrar(TipoAlerta::Receber);
        QCOMPARE(coluna(*r, "DESCRICAO"), QStringList({"ONTEM", "HOJE"}));
        QCOMPARE(coluna(*r, "atraso"), QStringList({"Atraso de 1 dia(s)", "Prazo para Hoje"}));
        QCOMPARE(coluna(*r, "CLIENTE"), QStringList({"JOAO DA SILVA", "JOAO DA SILVA"}));
        QCOMPARE(coluna(*r, "VALOR_PARC"), QStringList({"10,00", "20,00"}));

        auto c = mostrar(TipoAlerta::Cheques);
        QCOMPARE(coluna(*c, "atraso"), QStringList{"Resta(m) 3 dia(s) de Prazo"});

        // The grid's column titles follow the sort combo, item for item.
        auto* combo = achar<QComboBox>(c.get(), "cbOrdem");
        QStringList titulos;
        for (int i = 0; i < combo->count(); ++i) {
            titulos << combo->itemText(i);
            QCOMPARE(c->modelo()->headerData(i, Qt::Horizontal).toString(), combo->itemText(i));
        }
        QCOMPARE(titulos, QStringList({"Código", "Data de Emissão", "Vencimento", "Emitido/Recebido", "Nº da Conta",
                                       "Nº do Cheque", "Banco", "Valor", "Saldo de dias"}));
    }

    // Rows without a date (a cheque without its pre-dated day, an order without a delivery
    // forecast, a batch without a start) show an empty days text, not a huge delay.
    void linhaSemData()
    {
        TestDatabase t;
        preparar();
        cheque(1, Hoje.addDays(-1), {});
        pedido(1, Hoje.addDays(-1), {});
        repasse(1, {});

        auto c = mostrar(TipoAlerta::Cheques);
        QCOMPARE(coluna(*c, "atraso"), QStringList{""});
        auto p = mostrar(TipoAlerta::EntregaPedido);
        QCOMPARE(coluna(*p, "atraso"), QStringList{""});
        auto r = mostrar(TipoAlerta::Producao);
        QCOMPARE(coluna(*r, "inicio"), QStringList{""});
    }

    // A value is searched as a number: '1.234,56' finds 1234.56 and nothing that merely
    // contains its digits; the audit row names the choice and the text as typed.
    void buscaPorValor()
    {
        TestDatabase t;
        preparar();
        fornecedor("11.111.111/0001-11", "MADEIREIRA SUL");
        pagar(1, "ALUGUEL", "1.234,56", Hoje.addDays(-1));
        pagar(2, "MADEIRA", "11.234,56", Hoje.addDays(-1));
        pagar(3, "PREGOS", "1.234,50", Hoje.addDays(-1));
        pagar(4, "COLA", "234,56", Hoje);

        auto f = mostrar(TipoAlerta::Pagar);
        QCOMPARE(f->modelo()->rowCount(), 4);
        ScriptedDialogs d;
        achar<QPushButton>(f.get(), "btnFiltros")->click();
        QVERIFY(achar<QFrame>(f.get(), "pnlFiltros")->isVisible());
        QVERIFY(achar<QRadioButton>(f.get(), "rbCodigo")->isChecked());
        achar<QRadioButton>(f.get(), "rbValor")->click();
        auto* edit = achar<QLineEdit>(f.get(), "Edit1");
        edit->setText("1.234,56");
        QTest::keyClick(edit, Qt::Key_Return);

        QCOMPARE(coluna(*f, "DESCRICAO"), QStringList{"ALUGUEL"});
        QCOMPARE(coluna(*f, "VALOR_PARC"), QStringList{"1.234,56"});
        QVERIFY(!achar<QFrame>(f.get(), "pnlFiltros")->isVisible());
        QCOMPARE(logs(), QStringList({"Acessou Consulta de Contas a Pagar Atrasadas",
                                      "Tentou Localizar Conta a Pagar Atrasada de Valor da Parcela -> 1.234,56"}));
        QVERIFY(d.texts().isEmpty());

        // Text that is no amount: told so, the list stays as it was, nothing is logged.
        achar<QPushButton>(f.get(), "btnFiltros")->click();
        achar<QRadioButton>(f.get(), "rbValor")->click();
        edit->setText("ABC");
        achar<QPushButton>(f.get(), "btnLocalizar")->click();
        QCOMPARE(d.texts(), QStringList{"'ABC' não é um valor válido para Valor da Parcela!"});
        QCOMPARE(coluna(*f, "DESCRICAO"), QStringList{"ALUGUEL"});
        QCOMPARE(logs().size(), 2);

        // The pop-up item brings every row back.
        achar<QAction>(f.get(), "actMostrarTodas")->trigger();
        QCOMPARE(f->modelo()->rowCount(), 4);

        // An amount loses its separators while it is typed and is shown '#,##0.00' when the
        // edit is left ("0,00" when empty).
        f->Filtros();
        achar<QRadioButton>(f.get(), "rbValor")->click();
        edit->setText("1234,5");
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(edit, &sai);
        QCOMPARE(edit->text(), QString("1.234,50"));
        QFocusEvent entra(QEvent::FocusIn);
        QApplication::sendEvent(edit, &entra);
        QCOMPARE(edit->text(), QString("1234,50"));
        edit->clear();
        QApplication::sendEvent(edit, &sai);
        QCOMPARE(edit->text(), QString("0,00"));
    }

    // Text searches go in bound: quotes and LIKE wildcards are just characters.
    void buscaPorTexto()
    {
        TestDatabase t;
        preparar();
        fornecedor("11.111.111/0001-11", "MADEIREIRA SUL");
        pagar(1, "D'AVILA 100%", "10,00", Hoje);
        pagar(2, "D'AVILA 1000", "10,00", Hoje);
        pagar(12, "OUTRA", "10,00", Hoje);

        auto f = mostrar(TipoAlerta::Pagar);
        ScriptedDialogs d;
        auto buscar = [&](const char* radio, const QString& texto) {
            f->Filtros();
            achar<QRadioButton>(f.get(), radio)->click();
            achar<QLineEdit>(f.get(), "Edit1")->setText(texto);
            f->Localizar();
            return coluna(*f, "ID_PAGAR");
        };
        QCOMPARE(buscar("rbConta", "D'AVILA"), QStringList({"1", "2"}));
        QCOMPARE(buscar("rbConta", "100%"), QStringList{"1"});
        QCOMPARE(buscar("rbConta", "' OR '1'='1"), QStringList{});
        QCOMPARE(buscar("rbConta", "d'avila 100"), QStringList({"1", "2"})); // any case
        QCOMPARE(buscar("rbConta", "_"), QStringList{});
        QCOMPARE(buscar("rbConta", QString(90, u'%')), QStringList{}); // as long as the box
        QCOMPARE(buscar("rbCodigo", "1"), QStringList({"1", "12"})); // the digits anywhere in the key
        QCOMPARE(buscar("rbCodigo", "X"), QStringList{});
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(logs().last(), QString("Tentou Localizar Conta a Pagar Atrasada de Código -> X"));
    }

    // The lists with a date picker: the text choice shows the edit keeping its text, the
    // date choice shows the picker on today and searches that day.
    void buscaPorData()
    {
        TestDatabase t;
        preparar();
        cheque(1, Hoje.addDays(-3), Hoje.addDays(1));
        cheque(2, Hoje, Hoje.addDays(2));
        cheque(3, Hoje, Hoje.addDays(-2));

        auto f = mostrar(TipoAlerta::Cheques);
        auto* edit = achar<QLineEdit>(f.get(), "Edit1");
        auto* data = achar<QDateEdit>(f.get(), "edtFiltroData");
        edit->setText("12");
        f->Filtros();
        QVERIFY(achar<QRadioButton>(f.get(), "rbCodigo")->isChecked());
        QVERIFY(edit->isVisible());
        QVERIFY(!data->isVisible());
        QCOMPARE(edit->text(), QString("12"));

        achar<QRadioButton>(f.get(), "rbDataEmissao")->click();
        QVERIFY(!edit->isVisible());
        QVERIFY(data->isVisible());
        QCOMPARE(data->date(), Hoje);
        QTest::keyClick(data, Qt::Key_Return);
        QStringList codigos = coluna(*f, "COD_GERAL_CHEQUE");
        codigos.sort();
        QCOMPARE(codigos, QStringList({"2", "3"}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Cheque Não Compensado de Data de Emissão -> 12"));
    }

    // The name choice of the employee payments finds the employee's name as well as the
    // description.
    void buscaPorNomeDoFuncionario()
    {
        TestDatabase t;
        preparar();
        funcionario("222.222.222-22", "MARIA SOUZA");
        funcionario("333.333.333-33", "JOSE LIMA");
        pagamento(1, "222.222.222-22", "FOLHA DE PAGAMENTO MENSAL", "1.800,00", Hoje);
        pagamento(2, "333.333.333-33", "ADIANTAMENTO MARIA", "50,00", Hoje);
        pagamento(3, "333.333.333-33", "FOLHA DE PAGAMENTO MENSAL", "1.500,00", Hoje);

        auto f = mostrar(TipoAlerta::PagFuncionarios);
        f->Filtros();
        achar<QRadioButton>(f.get(), "rbNome")->click();
        achar<QLineEdit>(f.get(), "Edit1")->setText("MARIA");
        f->Localizar();
        QStringList cods = coluna(*f, "COD_GERAL_F_P");
        cods.sort();
        QCOMPARE(cods, QStringList({"1", "2"}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Pagamento de Funcionário Atrasado de Nome do Funcionário -> MARIA"));

        f->Filtros();
        achar<QRadioButton>(f.get(), "rbCPF")->click();
        achar<QLineEdit>(f.get(), "Edit1")->setText("333.333.333-33");
        f->Localizar();
        cods = coluna(*f, "COD_GERAL_F_P");
        cods.sort();
        QCOMPARE(cods, QStringList({"2", "3"}));
    }

    // Each screen, shown, writes its access text; created hidden and only opened (as the
    // pending-items notice does), none writes anything.
    void auditoriaAoMostrar()
    {
        TestDatabase t;
        preparar();
        fixtureCompleta();

        for (TipoAlerta k : Alertas::todos()) {
            std::unique_ptr<TFrmAlertaConsulta> f(criarTelaAlerta(k));
            f->abrirLista();
            QVERIFY(f->modelo()->rowCount() > 0);
        }
        QVERIFY(!Alertas::textoAvisoPendencias().isEmpty());
        QCOMPARE(logs(), QStringList{});

        const QStringList esperados = {"Acessou Consulta de Contas a Pagar Atrasadas",
                                       "Acessou Consulta de Contas a Receber Atrasadas",
                                       "Acessou Consulta de Cheques",
                                       "Acessou Consulta de Final de Estoque de Matéria-Prima",
                                       "Acessou Consulta de Entrega de Pedidos",
                                       "Acessou Consulta de Pagamento de Funcionários Atrasados",
                                       "Acessou Consulta de Repasse de Produção"};
        const QStringList titulos = {"Consulta - Contas a Pagar no Dia e Atrasadas",
                                     "Consulta - Contas a Receber no Dia e Atrasadas",
                                     "Consulta - Cheques a Compensar no Dia e Não Compensados",
                                     "Consulta - Final de Estoque (Matéria-Prima)",
                                     "Consulta - Entrega de Pedidos (Pendentes)",
                                     "Consulta - Pagamento de Funcionários para o Dia e Atrasados",
                                     "Consulta - Produção (Não Concluída)"};
        QStringList vistos;
        for (TipoAlerta k : Alertas::todos()) {
            auto f = mostrar(k);
            vistos << f->windowTitle();
            QCOMPARE(achar<QLabel>(f.get(), "lblTitulo")->text(), f->windowTitle());
            f->hide();
            f->show(); // shown again: the list is already open, no second row
        }
        QCOMPARE(vistos, titulos);
        QCOMPARE(logs(), esperados);
    }

    // Entries deleted by their flag or recorded in ANULACAO don't alert; paid, cleared,
    // delivered, concluded and not-yet-due ones neither. An order whose delivery flag was
    // never set does alert, and so does a payment line without a sale.
    void excluidosNaoAlertam()
    {
        TestDatabase t;
        preparar();
        fixtureCompleta();

        auto ids = [](TipoAlerta k, const QString& campo) {
            auto f = mostrar(k);
            QStringList l = coluna(*f, campo);
            l.sort();
            return l;
        };
        QCOMPARE(ids(TipoAlerta::Pagar, "ID_PAGAR"), QStringList({"1", "2"}));
        QCOMPARE(ids(TipoAlerta::Receber, "ID_RECEBER"), QStringList({"1", "6"}));
        QCOMPARE(ids(TipoAlerta::Cheques, "COD_GERAL_CHEQUE"), QStringList({"1", "2"}));
        QCOMPARE(ids(TipoAlerta::FinalEstoque, "ID_MATERIA"), QStringList({"1", "2"}));
        QCOMPARE(ids(TipoAlerta::EntregaPedido, "ID_PEDIDO"), QStringList({"1", "2"}));
        QCOMPARE(ids(TipoAlerta::PagFuncionarios, "COD_GERAL_F_P"), QStringList({"1", "2", "3"}));
        QCOMPARE(ids(TipoAlerta::Producao, "ID_REPASSE"), QStringList({"1", "2"}));

        // The supplier's name comes only from suppliers that are not annulled.
        auto p = mostrar(TipoAlerta::Pagar);
        QCOMPARE(coluna(*p, "FORNECEDOR"), QStringList({"MADEIREIRA SUL", "MADEIREIRA SUL"}));
        anular("ID_FORNECEDOR", "11.111.111/0001-11");
        p->MostrarTodas();
        QCOMPARE(coluna(*p, "FORNECEDOR"), QStringList({"", ""}));
    }

    // The counts the pending-items notice uses are the rows the screens list, and the
    // notice reads them in its order with its texts.
    void contagensConferem()
    {
        TestDatabase t;
        preparar();
        fixtureCompleta();

        const QList<int> esperado = {2, 2, 2, 2, 2, 3, 2};
        QList<int> contados, listados;
        for (TipoAlerta k : Alertas::todos()) {
            contados << Alertas::contarAlerta(k);
            listados << mostrar(k)->modelo()->rowCount();
        }
        QCOMPARE(contados, esperado);
        QCOMPARE(listados, esperado);
        const int linhasLog = logs().size(); // the seven screens' access rows
        QCOMPARE(linhasLog, 7);

        const QString aviso("AVISO --> Existe(m) (2) CONTAS A PAGAR para Hoje ou Atrasada(s)!\n"
                            "AVISO --> Existe(m) (2) CONTAS A RECEBER para Hoje ou Atrasada(s)!\n"
                            "AVISO --> Existe(m) (2) CHEQUES NÃO COMPENSADOS para Hoje ou Atrasado(s)!\n"
                            "AVISO --> Existe(m) (2) MATERIA(S)-PRIMA em Final de Estoque!\n"
                            "AVISO --> Existe(m) (2) ENTREGA(S) DE PEDIDO Programadas ou Atrasada(s)!\n"
                            "AVISO --> Existe(m) (3) PAGAMENTO(S) DE FUNCIONÁRIO para Hoje ou Atrasado(s)!\n"
                            "AVISO --> Existe(m) (2) PRODUÇÃO(ÕES) em Andamento não Concluída(s)!");
        QCOMPARE(Alertas::textoAvisoPendencias(), aviso);

        // The notice shows one box when something is pending, and none when nothing is.
        ScriptedDialogs d;
        Alertas::AlertasLembretes();
        QCOMPARE(d.messages(), QStringList{aviso});
        d.clear();
        Clock::setFixed(QDateTime(Hoje.addYears(-1), QTime(9, 0))); // a year ago nothing was due…
        Sql("DELETE FROM CHEQUE").exec();                            // …and the rest is gone
        Sql("DELETE FROM MATERIA").exec();
        Sql("DELETE FROM PEDIDO").exec();
        Sql("DELETE FROM REPASSE").exec();
        Alertas::AlertasLembretes();
        QVERIFY(d.messages().isEmpty());
        QCOMPARE(logs().size(), linhasLog); // counting writes no audit row
    }

    // "Ordenar Por" sorts by the column the combo names; the days column by its date.
    void ordenar()
    {
        TestDatabase t;
        preparar();
        repasse(1, Hoje.addDays(-1));
        repasse(2, Hoje.addDays(-9));
        repasse(3, Hoje.addDays(-4));

        auto f = mostrar(TipoAlerta::Producao);
        QCOMPARE(coluna(*f, "ID_REPASSE"), QStringList({"1", "2", "3"}));
        auto* combo = achar<QComboBox>(f.get(), "cbOrdem");
        combo->setCurrentIndex(1); // "Início"
        achar<QPushButton>(f.get(), "btnOrdenar")->click();
        QCOMPARE(coluna(*f, "ID_REPASSE"), QStringList({"2", "3", "1"}));
        combo->setCurrentIndex(2); // "Início da Produção": by the start date
        f->Ordenar();
        QCOMPARE(coluna(*f, "inicio"),
                 QStringList({"Inciciada a 1 dia(s) atrás", "Inciciada a 4 dia(s) atrás", "Inciciada a 9 dia(s) atrás"}));
    }

    void registradas()
    {
        registrarTelasAlertas();
        for (const char* nome : {"TFrmPagarConsulta", "TFrmReceberConsulta", "TFrmChequesConsulta", "TFrmFinalEstoqueConsulta",
                                 "TFrmEntregaPedidoConsulta", "TFrmPagFuncionariosConsulta", "TFrmProducaoConsulta"})
            QVERIFY2(telaRegistrada(QString::fromLatin1(nome)), nome);
        std::unique_ptr<TFrmAlertaConsulta> f(criarTelaAlerta(TipoAlerta::FinalEstoque));
        QVERIFY(qobject_cast<TFrmFinalEstoqueConsulta*>(f.get()));
        QCOMPARE(f->objectName(), QString("FrmFinalEstoqueConsulta"));
    }
};

QTEST_MAIN(TstAlertas)
#include "tst_alertas.moc"
