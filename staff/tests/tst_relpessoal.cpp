// Payroll and employee reports: the payroll row from the month's lines of the chosen year,
// the "not generated" refusal, the salesman's and royalty holder's statements, the payment
// list's total, and the badge with its placeholder photo and card-code barcode.

#include "Clock.h"
#include "Code128.h"
#include "Cracha.h"
#include "Dialogs.h"
#include "FixturesPessoal.h"
#include "RelatoriosPessoal.h"
#include "ReportPreview.h"
#include "TestDatabase.h"
#include "UnitRelFolhaPagamento.h"
#include "UnitRelFuncionarios.h"
#include "UnitRelPagarFuncionarios.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// Created in initTestCase and deleted in cleanupTestCase, so home() is valid only between them.
QTemporaryDir* g_home = nullptr;
QString home() { return g_home->path(); }

// Keeps only Detail lines, each joined with '|', so headers, footers and summaries stay out of the
// comparisons.
QStringList detalhes(const ReportContent& r)
{
    QStringList out;
    for (const ReportLine& l : r.lines)
        if (l.kind == ReportLine::Detail)
            out << l.cells.join(u'|');
    return out;
}

// Inserts a client keyed and named by the same string, an order dated 2026-03-02 with the given
// commission, and a receivable that shares the order's key. Money values come from text through
// m().
void pedido(int id, const QString& cliente, const char* valor, const char* comissao)
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA) VALUES (:K, :N, 'F')", {{"K", cliente}, {"N", cliente}});
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, COMISSAO) VALUES (:P, '2026-03-02', :C)",
             {{"P", id}, {"C", QVariant::fromValue(m(comissao))}});
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, ID_CLIENTE, VALOR, DESCRICAO) VALUES (:P, :P, :K, :V, 'VENDA')",
             {{"P", id}, {"K", cliente}, {"V", QVariant::fromValue(m(valor))}});
}

} // namespace

class TstRelPessoal : public QObject {
    Q_OBJECT
private slots:
    // Also writes a white 16x16 nofoto.jpg, which the badge uses when an employee's photo is
    // missing.
    void initTestCase()
    {
        g_home = new QTemporaryDir;
        qputenv("ORVALITH_HOME", home().toUtf8());
        QDir(home()).mkpath("img/func");
        QImage branco(16, 16, QImage::Format_RGB32);
        branco.fill(Qt::white);
        branco.save(home() + "/img/nofoto.jpg", "JPG");
    }
    void cleanupTestCase() { delete g_home; }
    // The clock is fixed in April 2026, so March is a past month. The viewer is replaced by one
    // that does nothing, so printing opens no window.
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        setReportViewer([](const ReportContent&) {});
    }
    // Restores the global viewer, modal opener and clock so they don't leak into the next test.
    void cleanup()
    {
        setReportViewer({});
        setModalOpener({});
        Clock::reset();
    }

    void folhaDasLinhasDoMes()
    {
        TestDatabase t;
        // March yields gross 1.500,00, extras 200,00, discounts 100,00 and INSS 165,00, so net is
        // 1500 + 200 - 100 - 165 = 1.435,00.
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        linha(Ana, QDate(2026, 3, 5), "-", "DESCONTO MENSAL INSS", "165,00");
        linha(Ana, QDate(2026, 3, 8), "+", "HORA EXTRA", "200,00");
        linha(Ana, QDate(2026, 3, 9), "-", "VALE", "100,00");
        // The March 2025 line is outside the chosen year and counts for nothing.
        linha(Ana, QDate(2025, 3, 9), "+", "MARÇO PASSADO", "999,00");
        const auto conferir = [] {
            const QList<RelatoriosPessoal::LinhaFolha> f = RelatoriosPessoal::folha(3, 2026);
            QCOMPARE(f.size(), 1);
            QCOMPARE(f[0].nome, QString("ANA"));
            QCOMPARE(f[0].bruto.format(), QString("1.500,00"));
            QCOMPARE(f[0].extras.format(), QString("200,00"));
            QCOMPARE(f[0].descontos.format(), QString("100,00"));
            QCOMPARE(f[0].inss.format(), QString("165,00"));
            QCOMPARE(f[0].liquido.format(), QString("1.435,00"));
        };
        conferir();
        // Raising SALARIO_BASE to 1600 leaves the same result, so gross comes from the month's
        // salary line, not from the register.
        executar("UPDATE FUNCIONARIO SET SALARIO_BASE = 1600", {});
        conferir();
        // semFolha lists employees with no salary line in the month. Ana has one in March but none
        // in April.
        QVERIFY(RelatoriosPessoal::semFolha(3, 2026).isEmpty());
        QCOMPARE(RelatoriosPessoal::semFolha(4, 2026), QStringList{"ANA"});
    }

    // Annulled lines and lines of an annulled order stay out; an employee without lines in
    // the month shows zeros; salesmen, the dismissed and the default employee are not listed;
    // each employee gets only his own lines.
    void folhaDeixaDeForaAnuladasEMostraQuemNaoTemLinhas()
    {
        TestDatabase t;
        funcionario({Ana, "ANA", "1.500,00"});
        funcionario({Bruno, "BRUNO", "1.000,00"});
        funcionario({Carla, "CARLA", "900,00", "0,00", true});
        funcionario({"222.333.444-05", "DORA", "900,00", "0,00", false, true});
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        linha(Ana, QDate(2026, 3, 31), "+", "HORA EXTRA", "40,00", {}, -1);
        // The 70,00 extra is annulled by its own key, leaving 40,00 of extras.
        const int anulada = linha(Ana, QDate(2026, 3, 6), "+", "HORA EXTRA", "70,00");
        // This discount belongs to order 12, which is annulled below, leaving 10,00 of discounts.
        linha(Ana, QDate(2026, 3, 7), "-", "VALE", "25,00", {}, 12);
        linha(Ana, QDate(2026, 3, 8), "-", "VALE", "10,00", {}, 13);
        // An April line, outside March, so it adds nothing.
        linha(Ana, QDate(2026, 4, 1), "+", "HORA EXTRA", "500,00");
        linha(Carla, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "900,00");
        executar("INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)", {{"K", anulada}});
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (12)", {});
        const QList<RelatoriosPessoal::LinhaFolha> f = RelatoriosPessoal::folha(3, 2026);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0].nome, QString("ANA"));
        QCOMPARE(f[0].bruto.format(), QString("1.500,00"));
        QCOMPARE(f[0].extras.format(), QString("40,00"));
        QCOMPARE(f[0].descontos.format(), QString("10,00"));
        // Net is 1500 + 40 - 10 = 1.530,00. Carla and Dora are absent, which gives the size of 2.
        QCOMPARE(f[0].liquido.format(), QString("1.530,00"));
        QCOMPARE(f[1].nome, QString("BRUNO"));
        for (const Money& v : {f[1].bruto, f[1].extras, f[1].descontos, f[1].inss, f[1].liquido})
            QCOMPARE(v.format(), QString("0,00"));
    }

    void telaDaFolha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        funcionario({Bruno, "BRUNO", "1.000,00"});
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        linha(Ana, QDate(2026, 3, 5), "-", "DESCONTO MENSAL INSS", "165,00");
        linha(Bruno, QDate(2025, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.000,00");
        TFrmRelFolhaPagamento rel(nullptr);
        // The year starts at the clock's year, 2026.
        QCOMPARE(rel.edtAno->value(), 2026);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // Printing with no month chosen is refused.
        QCOMPARE(d.messages().last(), QString("Selecione o Mês para Pagamento"));
        // Index 3 is March, which the report spells out with spaces between the letters.
        rel.cbMes->setCurrentIndex(3);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // Bruno's salary line is last year's: this March is not generated.
        QCOMPARE(d.messages().last(), QString("A Folha de Pagamento Referente a M A R Ç O Ainda não se encontra Gerada!"));
        // Both refused attempts are still logged as prints.
        QCOMPARE(contaLog("Imprimiu Relatório de Folha de Pagamento Mensal"), 2);
        linha(Bruno, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.000,00");
        achar<QPushButton>(&rel, "btnImprimir")->click();
        const ReportContent& r = rel.ultimoRelatorio();
        QCOMPARE(r.filter, QString("M A R Ç O   /   2026"));
        // The columns are name, gross, extras, discounts, INSS, net and a signature line. Ana's
        // net is 1500 - 165 = 1.335,00.
        QCOMPARE(detalhes(r), (QStringList{"ANA|1.500,00|0,00|0,00|165,00|1.335,00|______________________",
                                           "BRUNO|1.000,00|0,00|0,00|0,00|1.000,00|______________________"}));
        // The totals add both rows: gross 2.500,00, INSS 165,00, net 2.335,00.
        QCOMPARE(r.summary, QStringList{"T O T A L -->   2.500,00   0,00   0,00   165,00   2.335,00"});
    }

    void extratoDoVendedor()
    {
        TestDatabase t;
        funcionario({Ana, "ANA", "0,00", "0,00", true});
        pedido(10, "JOSE", "350,00", "5,00");
        pedido(11, "MARIA", "200,00", "5,00");
        // The commission for order 10: 5 % of 350,00 is 17,50.
        linha(Ana, QDate(2026, 3, 14), "+", "COMISSÃO DE VENDA (5,00 %)", "17,50", {}, 10);
        linha(Ana, QDate(2026, 3, 15), "+", "COMISSÃO DE VENDA (5,00 %)", "10,00", {}, 11);
        const int apagada = linha(Ana, QDate(2026, 3, 16), "+", "COMISSÃO DE VENDA (5,00 %)", "10,00", {}, 10);
        linha(Ana, QDate(2026, 3, 20), "+", "PRÊMIO", "50,00");
        linha(Ana, QDate(2026, 3, 21), "-", "VALE", "30,00");
        // Order 11 is annulled, which drops MARIA's commission. The third line is annulled by its
        // own key.
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (11)", {});
        executar("INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)", {{"K", apagada}});
        const RelatoriosPessoal::Extrato e = RelatoriosPessoal::vendedor(Ana, 3, 2026);
        QCOMPARE(e.creditos.size(), 2);
        QCOMPARE(e.creditos[0].cliente, QString("JOSE"));
        QCOMPARE(e.creditos[0].valorPedido.format(), QString("350,00"));
        QCOMPARE(e.creditos[0].percentual.format(), QString("5,00"));
        // A credit with no order carries its description in the cliente field.
        QCOMPARE(e.creditos[1].cliente, QString("PRÊMIO"));
        QVERIFY(!e.creditos[1].temPedido);
        QCOMPARE(e.descontos.size(), 1);
        // The total is 17,50 + 50,00 - 30,00 = 37,50.
        QCOMPARE(e.total().format(), QString("37,50"));
    }

    // The two statements as the screen prints them: a salesman's commission of an order, a
    // credit of no order and a discount; a royalty line at the royalty rate of the parameters.
    void telaDosExtratos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "0,00", "0,00", true});
        pedido(10, "JOSE", "350,00", "5,00");
        linha(Ana, QDate(2026, 3, 14), "+", "COMISSÃO DE VENDA (5,00 %)", "17,50", {}, 10);
        linha(Ana, QDate(2026, 3, 20), "+", "PRÊMIO", "50,00");
        linha(Ana, QDate(2026, 3, 21), "-", "VALE", "30,00");
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES ('11.222.333/0001-81', 'AUTOR', 'J', 'S')",
                 {});
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) VALUES "
                 "('11.222.333/0001-81', '2026-03-14', '+', 'PAGAMENTO DE DIREITOS', 7, 10)",
                 {});
        // The royalty rate becomes 2. carregar reloads the parameters so the report sees the
        // change.
        executar("UPDATE PARAMETROS SET PERC_ROY = 2", {});
        tParametros().carregar();
        TFrmRelFolhaPagamento rel(nullptr);
        rel.cbMes->setCurrentIndex(3);
        rel.rbVendedores->setChecked(true);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // The salesman report needs a salesman to be chosen.
        QCOMPARE(d.messages().last(), QString("Selecione o Vendedor para Impressão"));
        rel.cbRepresentante->setCurrentIndex(rel.cbRepresentante->findData(Ana));
        achar<QPushButton>(&rel, "btnImprimir")->click();
        const ReportContent& v = rel.ultimoRelatorio();
        QCOMPARE(v.title, QString("Relatório de Pagamentos de Vendedores"));
        QCOMPARE(v.filter, QString("M A R Ç O/2026 - ANA"));
        // The order row shows the order, client, value, rate and commission. The credit with no
        // order leaves those fields blank. The debit shows its date.
        QCOMPARE(detalhes(v), (QStringList{"10|JOSE|350,00|5,00|17,50", "|PRÊMIO|||50,00", "21/03/2026|VALE|||30,00"}));
        QStringList rodapes;
        for (const ReportLine& l : v.lines)
            if (l.kind == ReportLine::GroupFooter)
                rodapes << l.cells.join(u'|');
        // The credits subtotal shows the order value, 350,00, and 17,50 + 50,00 = 67,50. The
        // debits subtotal is 30,00.
        QCOMPARE(rodapes, (QStringList{"Subtotal - Créditos -> R$ 350,00   67,50", "Subtotal - Débitos -> R$ 30,00"}));
        QCOMPARE(v.summary, QStringList{"VALOR TOTAL A RECEBER: R$ 37,50   ANA"});

        rel.rbDireitos->setChecked(true);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(d.messages().last(), QString("Selecione o Direito para Impressão!"));
        rel.cbDireito->setCurrentIndex(1);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        const ReportContent& r = rel.ultimoRelatorio();
        QCOMPARE(r.title, QString("Relatório de Pagamentos de Direitos"));
        // The rate 2,00 comes from PERC_ROY. The 7,00 is the VALOR stored on the royalty row.
        QCOMPARE(detalhes(r), QStringList{"10|JOSE|350,00|2,00|7,00"});
        QCOMPARE(r.summary, QStringList{"VALOR TOTAL A RECEBER: R$ 7,00   AUTOR"});
        // A month without lines prints nothing.
        rel.cbMes->setCurrentIndex(4);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));
    }

    void extratoDeDireitos()
    {
        TestDatabase t;
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES ('11.222.333/0001-81', 'AUTOR', 'J', 'S')",
                 {});
        pedido(10, "JOSE", "350,00", "5,00");
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) VALUES "
                 "('11.222.333/0001-81', '2026-03-14', '+', 'PAGAMENTO DE DIREITOS', 7, 10)",
                 {});
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) VALUES "
                 "('11.222.333/0001-81', '2026-03-15', '+', 'ACERTO', 12.5, 0)",
                 {});
        // The royalty as written when the sale was made (2 % of 350,00), which is what paying
        // the month pays, even after the store's percentage changed.
        executar("UPDATE PARAMETROS SET PERC_ROY = 3", {});
        tParametros().carregar();
        const RelatoriosPessoal::Extrato e = RelatoriosPessoal::direitos("11.222.333/0001-81", 3, 2026);
        QCOMPARE(e.creditos.size(), 2);
        QCOMPARE(e.creditos[0].valor.format(), QString("7,00"));
        // The line with ID_PEDIDO 0 still counts as a credit.
        QCOMPARE(e.creditos[1].valor.format(), QString("12,50"));
        // 7,00 + 12,50 = 19,50. Changing PERC_ROY to 3 does not recompute the stored values.
        QCOMPARE(e.total().format(), QString("19,50"));
        // The one supplier inserted is the only holder listed.
        QCOMPARE(RelatoriosPessoal::detentoresDireitos().size(), 1);
    }

    void listaDePagamentos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "CRÉDITO", "100,00", QDate(2026, 3, 6));
        linha(Ana, QDate(2026, 3, 6), "-", "DESCONTO", "30,00");
        TFrmRelPagarFuncionarios rel(nullptr);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // The default view adds the credit and subtracts the discount: 100,00 - 30,00 = 70,00.
        QCOMPARE(rel.ultimoRelatorio().summary, QStringList{"VALOR TOTAL DOS PAGAMENTOS R$ 70,00"});
        rel.cbPag->setCurrentIndex(2);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // Index 2 lists only the discount, so the total goes negative.
        QCOMPARE(detalhes(rel.ultimoRelatorio()), QStringList{"ANA|06/03/2026||-|DESCONTO|30,00"});
        QCOMPARE(rel.ultimoRelatorio().summary, QStringList{"VALOR TOTAL DOS PAGAMENTOS R$ -30,00"});
        // Each click logs one print.
        QCOMPARE(contaLog("Imprimiu Relatório de Pagamentos de Funcionários"), 2);
    }

    void cracha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.000,00"});
        executar("UPDATE FUNCIONARIO SET FOTO = :F, NOME_CRACHA = 'ANINHA', FUNCAO = 'COSTUREIRA'",
                 {{"F", home() + "/img/func/nao-existe.jpg"}});
        // The photo path points at a missing file, so the badge falls back to the nofoto.jpg
        // written in initTestCase.
        Cracha::Dados c{Ana, "ANA", "12345", "ANINHA", "COSTUREIRA", home() + "/img/func/nao-existe.jpg"};
        const Cracha::Imagem i = Cracha::desenhar(home(), c);
        QCOMPARE(i.codigo, QString("052998224725"));
        QCOMPARE(QFileInfo(i.foto).fileName(), QString("nofoto.jpg"));
        QVERIFY(!i.frente.isNull());
        // The back carries the bars of that code.
        QVERIFY(encodeCode128(i.codigo).has_value());
        int escuros = 0;
        // Samples one row at 65 % of the back's height; for a back 100 pixels tall that is row 65.
        // Pixels with lightness under 60 are counted as dark bars.
        const int y = int(i.verso.height() * 0.65);
        for (int x = 0; x < i.verso.width(); ++x)
            if (QColor(i.verso.pixel(x, y)).lightness() < 60)
                ++escuros;
        // More than 20 dark pixels on that row show that bars were drawn, not just text.
        QVERIFY(escuros > 20);

        TFrmRelFuncionarios rel(nullptr);
        rel.escolherFuncionario(Ana);
        rel.rbApenasCracha->setChecked(true);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // The badge-only print yields a single Image line.
        QCOMPARE(rel.ultimoRelatorio().lines.size(), 1);
        QCOMPARE(rel.ultimoRelatorio().lines[0].kind, ReportLine::Image);
        rel.rbApenasCadastro->setChecked(true);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // The register print includes the CPF among its detail rows.
        QVERIFY(detalhes(rel.ultimoRelatorio()).contains("CPF:|529.982.247-25"));
        // Both prints are logged under the same text.
        QCOMPARE(contaLog("Imprimiu Relatório de Funcionários"), 2);
    }
};

QTEST_MAIN(TstRelPessoal)
#include "tst_relpessoal.moc"
