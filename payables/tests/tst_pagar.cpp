// Payable entry: the automatic plan, issued cheques, payments out of the register taking
// effect only at Confirm (all or nothing), the status rule, and two workstations at once.

#include "AberturaCaixa.h"
#include "AtualizacaoBanco.h"
#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPagar.h"
#include "Pagar.h"
#include "QuantidadeEdit.h"
#include "RelMovimentoFinanceiro.h"
#include "DataEdit.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPagar.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QFrame>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace fixtures;

namespace {

const QDate Hoje(2025, 1, 15);

void juros(const char* taxa)
{
    executar("UPDATE PARAMETROS SET JUROS_VENDA = :J", {{"J", QVariant::fromValue(m(taxa))}});
    tParametros().carregar();
}

// The payable's instalments (not those kept out of it as their register's exit).
QString parcelas(int id)
{
    return linhasDe("SELECT VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO FROM PAGAR_DETALHE WHERE ID_PAGAR = :K "
                    "AND FORA_DA_CONTA IS NULL ORDER BY DATA_VENC, ID_PAGAR_DETALHE",
                    {{"K", id}})
        .join(" ; ");
}

void escolherFornecedor(TFrmCadPagar& f, const QString& chave = Forn)
{
    auto* cb = achar<QComboBox>(&f, "cbFornecedor");
    cb->setCurrentIndex(cb->findData(chave));
}

// A new payable typed into the form: description, total and supplier.
void cabecalho(TFrmCadPagar& f, const QString& descricao, const QString& total)
{
    caixa(&f, "edtDescricao")->setText(descricao);
    caixa(&f, "edtValorTotal")->setText(total);
    escolherFornecedor(f);
}

void parcela(TFrmCadPagar& f, const QString& valor, const QDate& venc)
{
    achar<DataEdit>(&f, "edtVencimento")->setData(venc);
    caixa(&f, "edtValorParcela")->setText(valor);
    f.Adicionar();
}

QStringList coluna(TFrmCadPagar& f, int c)
{
    auto* g = achar<QTableWidget>(&f, "dbgDetalhe");
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, c)->text();
    return out;
}

// A register's statement: previous balance, entries, exits, current balance.
QString extratoDoCaixa(int idCaixa)
{
    const std::optional<Caixa::Extrato> e = Caixa::extrato(idCaixa);
    if (!e)
        return "sem caixa";
    return QStringList{e->saldoAnterior.format(), e->totalEntradas.format(), e->totalSaidas.format(), e->saldoAtual().format()}
        .join('|');
}

QString fechamento(int idCaixa)
{
    Sql q("SELECT VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :K");
    q.bind("K", idCaixa).exec();
    return q.next() ? q.money(0).format() : QString();
}

// The current balance of the financial movement of a period.
QString saldoDoPeriodo(const QDate& de, const QDate& ate)
{
    RelMovimentoFinanceiro::Filtro f;
    f.de = de;
    f.ate = ate;
    return (RelMovimentoFinanceiro::saldoAnterior(de) + RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::entradas(f))
            - RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::saidas(f)))
        .format();
}

// The register of `dia`, opened at 09:00 on the 1.000,00 of the day before's.
int caixaDoDia(const QDate& dia)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
             "VALUES (:D, '08:00:00', 1, 'MARIA', 0, 0, 0, 0, 0, 0, :D, '18:00:00', 1000)",
             {{"D", dia.addDays(-1)}});
    Clock::setFixed(QDateTime(dia, QTime(9, 0)));
    return AberturaCaixa::abrir(dia).idCaixa;
}

// The open register closed at 18:00 of the day before `dia`, and the register of `dia` opened
// at 08:00 (0 when there was none to close).
int caixaSeguinte(const QDate& dia)
{
    Clock::setFixed(QDateTime(dia.addDays(-1), QTime(18, 0)));
    if (!Caixa::fechar().feito)
        return 0;
    Clock::setFixed(QDateTime(dia, QTime(8, 0)));
    return AberturaCaixa::abrir(dia).idCaixa;
}

} // namespace

class TstPagar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Sessao::atual().usuario = "JOANA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
    }

    // The plan: interest from today to n months after the first date; instalments of the
    // total over n in cents, the last one taking what the rounding left so that the footer
    // reads the plan's total; instalment i due the first date plus i − 1 months (a 31st stays
    // the 31st, or the month's last day); a first date before today is allowed (an old bill
    // entered late).
    void plano_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QDate>("primeiro"); // null: today, as the panel opens
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("jurosExato");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("datas");
        // 1.000,00 × 2 % / 30 × 90 days = 60,00; 1.060,00 / 3 = 353,333…
        QTest::newRow("15/01/2025: 90 dias") << QDate(2025, 1, 15) << "1.000,00" << "2" << QDate() << 3 << "60,00" << "60"
                                              << "1.060,00" << "15/03/2025" << QStringList{"353,33", "353,33", "353,34"}
                                              << QStringList{"15/01/2025", "15/02/2025", "15/03/2025"};
        // 92 days: 61,3333; 1.061,3333 / 3 = 353,7777…
        QTest::newRow("10/06/2024: 92 dias") << QDate(2024, 6, 10) << "1.000,00" << "2" << QDate() << 3 << "61,33"
                                              << "61,3333" << "1.061,33" << "10/08/2024"
                                              << QStringList{"353,78", "353,78", "353,77"}
                                              << QStringList{"10/06/2024", "10/07/2024", "10/08/2024"};
        // 31/01 to 30/04 is 89 days: 59,3333; the 31st gives 28/02, then 31/03 again.
        QTest::newRow("31/01/2025: fim de mês") << QDate(2025, 1, 31) << "1.000,00" << "2" << QDate() << 3 << "59,33"
                                                << "59,3333" << "1.059,33" << "31/03/2025"
                                                << QStringList{"353,11", "353,11", "353,11"}
                                                << QStringList{"31/01/2025", "28/02/2025", "31/03/2025"};
        // 10/01/2028 to 31/05/2028 is 142 days: 2.500,00 × 2,5 % / 30 × 142 = 295,8333; the
        // 31st of January gives 29/02 of the leap year, then 31/03 and 30/04.
        QTest::newRow("2028: quatro a partir de 31/01")
            << QDate(2028, 1, 10) << "2.500,00" << "2,5" << QDate(2028, 1, 31) << 4 << "295,83" << "295,8333" << "2.795,83"
            << "30/04/2028" << QStringList{"698,96", "698,96", "698,96", "698,95"}
            << QStringList{"31/01/2028", "29/02/2028", "31/03/2028", "30/04/2028"};
        // First date a month ago: 15/01 to 15/03 is 59 days: 39,3333; 1.039,3333 / 3 = 346,444…
        QTest::newRow("primeira vencida") << QDate(2025, 1, 15) << "1.000,00" << "2" << QDate(2024, 12, 15) << 3 << "39,33"
                                          << "39,3333" << "1.039,33" << "15/02/2025"
                                          << QStringList{"346,44", "346,44", "346,45"}
                                          << QStringList{"15/12/2024", "15/01/2025", "15/02/2025"};
        // A plan wholly in the past carries no interest.
        QTest::newRow("todas vencidas") << QDate(2025, 1, 15) << "1.000,00" << "2" << QDate(2024, 6, 15) << 2 << "0,00"
                                        << "0" << "1.000,00" << "15/07/2024" << QStringList{"500,00", "500,00"}
                                        << QStringList{"15/06/2024", "15/07/2024"};
    }
    void plano()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, valor);
        QFETCH(QString, taxa);
        QFETCH(QDate, primeiro);
        QFETCH(int, n);
        QFETCH(QString, juros);
        QFETCH(QString, jurosExato);
        QFETCH(QString, total);
        QFETCH(QString, ultima);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, datas);
        TestDatabase t;
        ScriptedDialogs d;
        Clock::setFixed(QDateTime(hoje, QTime(11, 10, 12)));
        ::juros(taxa.toUtf8().constData());
        fornecedor();
        TFrmCadPagar f("I", 0);
        cabecalho(f, "MADEIRA", valor);
        f.ParcelamentoAutomatico();
        QCOMPARE(caixa(&f, "edtValorParcelar")->text(), valor);
        QCOMPARE(caixa(&f, "edtTaxaJuros")->text(), m(taxa.toUtf8().constData()).format());
        QCOMPARE(achar<DataEdit>(&f, "edtPrimeiroVenc")->data(), hoje);
        if (primeiro.isValid())
            achar<DataEdit>(&f, "edtPrimeiroVenc")->setData(primeiro);
        caixa(&f, "edtNumParcelas")->setText(QString::number(n));
        QCOMPARE(achar<QLabel>(&f, "lblValorJuros")->text(), juros);
        QCOMPARE(achar<QLabel>(&f, "lblValorTotalParcelamento")->text(), total);
        QCOMPARE(achar<QLabel>(&f, "lblValorParcela")->text(), valores.first());
        QCOMPARE(achar<QLabel>(&f, "lblUltimaPrestacao")->text(), ultima);
        f.ConcluirParcelamento();
        QCOMPARE(d.messages(), QStringList());
        QCOMPARE(coluna(f, 4), valores);
        QCOMPARE(coluna(f, 1), datas);
        QCOMPARE(achar<QLabel>(&f, "lblTotalDetalhe")->text(), "Total Incluso no Detalhe >> R$ " + total);
        const Pagar::Plano p = Pagar::calcularPlano(*Money::parse(valor), *Money::parse(taxa), n,
                                                    primeiro.isValid() ? primeiro : hoje, hoje);
        QCOMPARE(p.juros, m(jurosExato.toUtf8().constData()));
    }

    // The interest is held to four decimals, a tie going to the even digit: 0,15 × 1 % / 30
    // a day is 0,00005 a day.
    void planoJurosEmpate()
    {
        const QDate primeiro(2025, 1, 15);
        // 1 day: 0,00005 -> 0,0000; 3 days: 0,00015 -> 0,0002; 5 days: 0,00025 -> 0,0002.
        for (const auto& [dias, juros] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{5, 2}}) {
            const QDate hoje = primeiro.addMonths(1).addDays(-dias);
            QCOMPARE(Pagar::calcularPlano(m("0,15"), m("1"), 1, primeiro, hoje).juros, Money::fromUnits(juros));
        }
    }

    void planoComCheques()
    {
        TestDatabase t;
        ScriptedDialogs d;
        juros("0");
        fornecedor();
        TFrmCadPagar f("I", 0);
        cabecalho(f, "MADEIRA", "300,00");
        achar<QCheckBox>(&f, "chkEmitirCheque")->setChecked(true);
        caixa(&f, "edtConta")->setText("4455");
        caixa(&f, "edtNumCheque")->setText("101");
        caixa(&f, "edtBanco")->setText("BANCO");
        f.ParcelamentoAutomatico();
        caixa(&f, "edtNumParcelas")->setText("3");
        f.ConcluirParcelamento();
        QCOMPARE(coluna(f, 3), (QStringList{"101", "102", "103"}));
        QCOMPARE(coluna(f, 7), (QStringList{"MADEIRAS SUL", "MADEIRAS SUL", "MADEIRAS SUL"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0); // nothing written before Confirm
        d.answer(false);
        f.Confirmar();
        QCOMPARE(linhasDe("SELECT ID_CONTA, ID_CHEQUE, VALOR, ID_FORNECEDOR_CLIENTE, TRIM(TIPO_CHEQUE), PREDATADO, HISTORICO "
                          "FROM CHEQUE ORDER BY ID_CHEQUE"),
                 (QStringList{"4455|101|100|11.222.333/0001-81|E|2025-01-15|CHEQUE RELACIONADO A CONTA A PAGAR",
                              "4455|102|100|11.222.333/0001-81|E|2025-02-15|CHEQUE RELACIONADO A CONTA A PAGAR",
                              "4455|103|100|11.222.333/0001-81|E|2025-03-15|CHEQUE RELACIONADO A CONTA A PAGAR"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE COD_GERAL_CHEQUE IS NOT NULL"), 3);

        // A number already used anywhere in the plan refuses the whole plan.
        TestDatabase t2;
        ScriptedDialogs d2;
        fornecedor();
        executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, TIPO_CHEQUE) VALUES ('4455', 102, 'B', 'R')", {});
        TFrmCadPagar g("I", 0);
        cabecalho(g, "MADEIRA", "300,00");
        achar<QCheckBox>(&g, "chkEmitirCheque")->setChecked(true);
        caixa(&g, "edtConta")->setText("4455");
        caixa(&g, "edtNumCheque")->setText("101");
        caixa(&g, "edtBanco")->setText("BANCO");
        g.ParcelamentoAutomatico();
        caixa(&g, "edtNumParcelas")->setText("3");
        g.ConcluirParcelamento();
        QCOMPARE(d2.messages(), QStringList{"Este Cheque Já Existe!"});
        QCOMPARE(achar<QTableWidget>(&g, "dbgDetalhe")->rowCount(), 0);
    }

    void adicionarRecusa_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem valor") << "" << false << "" << "" << "" << "Valor da Parcela Inválido!";
        QTest::newRow("valor zero") << "0,00" << false << "" << "" << "" << "Valor da Parcela Inválido!";
        QTest::newRow("valor não numérico") << "1x" << false << "" << "" << "" << "Valor da Parcela Inválido!";
        QTest::newRow("valor grande demais") << "99.999.999.999.999,99" << false << "" << "" << ""
                                             << "Valor da Parcela Inválido!";
        QTest::newRow("sem número") << "10" << true << "" << "1" << "B" << "Número do Cheque Inválido!";
        QTest::newRow("número com letras") << "10" << true << "12A" << "1" << "B" << "Número do Cheque Inválido!";
        QTest::newRow("número grande demais") << "10" << true << "9999999999" << "1" << "B" << "Número do Cheque Inválido!";
        QTest::newRow("sem conta") << "10" << true << "5" << "" << "B" << "Número da Conta Inválido!";
        QTest::newRow("sem banco") << "10" << true << "5" << "1" << "" << "Banco do Cheque Inválido!";
    }
    void adicionarRecusa()
    {
        QFETCH(QString, valor);
        QFETCH(bool, cheque);
        QFETCH(QString, numero);
        QFETCH(QString, conta);
        QFETCH(QString, banco);
        QFETCH(QString, esperado);
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadPagar f("I", 0);
        achar<QCheckBox>(&f, "chkEmitirCheque")->setChecked(cheque);
        caixa(&f, "edtNumCheque")->setText(numero);
        caixa(&f, "edtConta")->setText(conta);
        caixa(&f, "edtBanco")->setText(banco);
        parcela(f, valor, Hoje);
        QCOMPARE(d.messages(), QStringList{esperado});
        QCOMPARE(achar<QTableWidget>(&f, "dbgDetalhe")->rowCount(), 0);
    }

    void confirmarVerificacoes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        TFrmCadPagar f("I", 0);
        f.Confirmar();
        caixa(&f, "edtDescricao")->setText("LUZ");
        f.Confirmar();
        caixa(&f, "edtValorTotal")->setText("80,00");
        f.Confirmar();
        parcela(f, "80,00", Hoje);
        f.Confirmar();
        QCOMPARE(d.messages(), (QStringList{"Descrição da Despesa à Pagar Inválida!", "Valor Total da Despesa Inválido!",
                                            "Adicione a Forma de Pagamento no Detalhe", "Fornecedor Inválido!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE"), 0);
        // The code shown is the key the payable gets.
        const int codigo = achar<QLabel>(&f, "lblCodigo")->text().toInt();
        escolherFornecedor(f);
        d.answer(false);
        f.Confirmar();
        QCOMPARE(linhasDe("SELECT ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, TRIM(SITUACAO), TRIM(EXCLUIDO) FROM PAGAR"),
                 QStringList{QString::number(codigo) + "|LUZ|80|11.222.333/0001-81|V|N"});
        QCOMPARE(contaLog("Incluiu Conta a Pagar de Valor -> R$ 80,00 (LUZ)"), 1);
        QCOMPARE(contaLog("Incluiu Detalhe de Pagamento de Conta a Pagar de Valor -> R$ 80,00 (LUZ)"), 1);
    }

    void pagamento_data()
    {
        QTest::addColumn<QString>("dinheiro");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<QString>("caixaDepois");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("linhas");
        QTest::newRow("F4 e confirmar") << "500,00" << true << "350,00" << QStringList{"Conta Alterada com Sucesso!"}
                                        << "150|2025-01-15|2025-01-15|Dinheiro|JOANA";
        QTest::newRow("F4 e cancelar") << "500,00" << false << "500,00" << QStringList{} << "150|2025-01-15|null|null|null";
        QTest::newRow("saldo insuficiente") << "100,00" << true << "100,00" << QStringList{"Saldo Insuficiente no CAIXA!"}
                                            << "150|2025-01-15|null|null|null";
    }
    void pagamento()
    {
        QFETCH(QString, dinheiro);
        QFETCH(bool, confirmar);
        QFETCH(QString, caixaDepois);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, linhas);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, dinheiro.toUtf8().constData());
        pagar(7, "ALUGUEL", {{"150", Hoje, {}}});
        const int logsAntes = logs().size();
        TFrmCadPagar f("A", 7);
        QCOMPARE(caixa(&f, "edtDescricao")->text(), QString("ALUGUEL"));
        QVERIFY(achar<QPushButton>(&f, "btnPagar")->isEnabled());
        f.RegistrarPagamento();
        QCOMPARE(coluna(f, 0), QStringList{"OK"});
        QVERIFY(!achar<QPushButton>(&f, "btnPagar")->isEnabled());
        caixa(&f, "edtValorTotal")->setText("150,00");
        if (confirmar)
            f.Confirmar();
        else
            f.Cancelar();
        QCOMPARE(d.messages(), mensagens);
        QCOMPARE(caixa(), caixaDepois);
        QCOMPARE(parcelas(7), linhas);
        if (caixaDepois == dinheiro) {
            QCOMPARE(linhasDe("SELECT VALOR, TRIM(SITUACAO) FROM PAGAR"), QStringList{"0|V"});
            QVERIFY(logs().size() <= logsAntes + 1);
            QVERIFY(!f.confirmado());
        } else {
            QCOMPARE(linhasDe("SELECT VALOR, TRIM(SITUACAO) FROM PAGAR"), QStringList{"150|O"});
            QCOMPARE(contaLog("Registrou Pagamento de Conta a Pagar de Valor -> R$ 150,00 (ALUGUEL)"), 1);
        }
    }

    void pagamentoComCheque()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "500");
        TFrmCadPagar f("I", 0);
        cabecalho(f, "COLA", "150,00");
        achar<QCheckBox>(&f, "chkEmitirCheque")->setChecked(true);
        caixa(&f, "edtConta")->setText("77");
        caixa(&f, "edtNumCheque")->setText("101");
        caixa(&f, "edtBanco")->setText("BANCO");
        parcela(f, "150,00", Hoje.addDays(10));
        f.RegistrarPagamento();
        d.answer(false);
        f.Confirmar();
        QCOMPARE(caixa(), QString("350,00"));
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, USUARIO FROM RET_CAIXA"),
                 QStringList{"150|PAGAMENTO DE CHEQUE N.º 101 (BANCO) A MADEIRAS SUL|Dinheiro|JOANA"});
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO), DATA_COMPENSACAO FROM CHEQUE"), QStringList{"O|2025-01-15"});
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM PAGAR"), QStringList{"O"});
        // The day statement counts the cheque payment once, by its withdrawal.
        QCOMPARE(extrato(Hoje), caixa());
    }

    void situacao_data()
    {
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<bool>("paga");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("todas pagas") << Hoje.addDays(-3) << true << "O";
        QTest::newRow("vencida ontem") << Hoje.addDays(-1) << false << "A";
        QTest::newRow("vence hoje") << Hoje << false << "V";
    }
    void situacao()
    {
        QFETCH(QDate, vencimento);
        QFETCH(bool, paga);
        QFETCH(QString, situacao);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(3, "AGUA", {{"40", Hoje.addDays(5), Hoje.addDays(-1)}, {"40", vencimento, paga ? Hoje : QDate()}});
        executar("UPDATE PAGAR SET SITUACAO = 'A'", {});
        TFrmCadPagar f("A", 3);
        caixa(&f, "edtValorTotal")->setText("80,00");
        f.Confirmar();
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM PAGAR"), QStringList{situacao});
    }

    // The editor's own status of each instalment, on the boundary: due yesterday is late,
    // due today is not, paid is OK whatever its date; the colour goes with the text.
    void situacaoMostrada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(6, "ALUGUEL", {{"10", Hoje.addDays(-2), Hoje.addDays(-3)}, {"20", Hoje.addDays(-1), {}},
                             {"30", Hoje, {}}, {"40", Hoje.addDays(1), {}}, {"50", Hoje.addDays(5), Hoje}});
        for (const QTime hora : {QTime(0, 0), QTime(23, 59, 59)}) {
            Clock::setFixed(QDateTime(Hoje, hora));
            TFrmCadPagar f("A", 6);
            QCOMPARE(coluna(f, 0), (QStringList{"OK", "Atraso", "A Vencer", "A Vencer", "OK"}));
            auto* g = achar<QTableWidget>(&f, "dbgDetalhe");
            QCOMPARE(g->item(1, 0)->background().color(), QColor(0xFF, 0x4A, 0x4A));
            QCOMPARE(g->item(2, 0)->background().color(), QColor(0xFF, 0xFF, 0x80));
            QCOMPARE(g->item(4, 0)->background().color(), QColor(0x80, 0xFF, 0x80));
        }
    }

    // F2 opens the plan (its menu item is kept out of the menu, not hidden); a payable opened
    // to alter has today as due date, so an instalment can be added; viewing keeps the
    // instalments scrollable with everything else shut; the supplier's open list shows key,
    // name and trade name.
    // Typed as at the keyboard, into whatever has the focus once the form shows: the form
    // opens on its description, so no word typed goes to a button.
    void digitadoAoAbrir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        TFrmCadPagar f("I", 0);
        mostrar(f);
        QTest::keyClicks(nullptr, "COMPRA DE TECIDO SUEDE");
        QCOMPARE(caixa(&f, "edtDescricao")->text(), QString("COMPRA DE TECIDO SUEDE"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QTest::keyClicks(nullptr, "350");
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("350,00"));
        // From the supplier on to the next field, past the "Fornecedores" button beside it
        // (Ctrl+F opens the list).
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbFornecedor"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edtVencimento"));
        QCOMPARE(d.texts(), QStringList());
    }

    void atalhosEModos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, NOME_FANTASIA, TIPO_PESSOA, PAGAR_ROY) "
                 "VALUES ('22.333.444/0001-90', 'ESTOFADOS NORTE LTDA', 'NORTE', 'J', 'N')", {});
        {
            TFrmCadPagar f("I", 0);
            mostrar(f);
            cabecalho(f, "MADEIRA", "100,00");
            QTest::keyClick(&f, Qt::Key_F2);
            QVERIFY(achar<QFrame>(&f, "pnlParcelamento")->isVisible());
            QCOMPARE(caixa(&f, "edtValorParcelar")->text(), QString("100,00"));
            auto* cb = achar<QComboBox>(&f, "cbFornecedor");
            const int i = cb->findData(QString("22.333.444/0001-90"));
            QCOMPARE(cb->itemText(i), QString("ESTOFADOS NORTE LTDA"));
            QCOMPARE(cb->itemData(i, Qt::UserRole + 1).toString(), QString("22.333.444/0001-90/ESTOFADOS NORTE LTDA/NORTE"));
            cb->setCurrentIndex(i);
            QCOMPARE(cb->currentText(), QString("ESTOFADOS NORTE LTDA"));
            QStyleOptionViewItem opcao;
            opcao.initFrom(cb->view());
            QVERIFY(cb->view()->itemDelegate()->sizeHint(opcao, cb->model()->index(i, 0)).width()
                    > cb->view()->fontMetrics().horizontalAdvance("ESTOFADOS NORTE LTDA"));
        }
        QList<P> vinte;
        for (int i = 0; i < 30; ++i)
            vinte << P{"10", Hoje.addMonths(i), {}};
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO, SITUACAO) "
                 "VALUES (8, 'LEASING', 300, :F, 'N', 'V')",
                 {{"F", Forn}});
        for (const P& x : vinte)
            executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC) VALUES (8, 10, :V)", {{"V", x.vencimento}});
        {
            TFrmCadPagar f("A", 8);
            QCOMPARE(achar<DataEdit>(&f, "edtVencimento")->data(), Hoje);
            caixa(&f, "edtValorParcela")->setText("5,00");
            f.Adicionar();
            QCOMPARE(d.messages(), QStringList());
            QCOMPARE(achar<QTableWidget>(&f, "dbgDetalhe")->rowCount(), 31);
        }
        {
            TFrmCadPagar f("V", 8);
            mostrar(f);
            auto* g = achar<QTableWidget>(&f, "dbgDetalhe");
            QVERIFY(g->isEnabled());
            g->setFocus();
            QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(g->currentRow(), 29);
            for (const char* nome : {"edtDescricao", "edtValorTotal", "edtVencimento", "edtValorParcela"})
                QVERIFY2(!caixa(&f, nome)->isEnabled(), nome);
            QVERIFY(!achar<QComboBox>(&f, "cbFornecedor")->isEnabled());
            QVERIFY(!achar<QPushButton>(&f, "btnPagar")->isEnabled());
            QVERIFY(!achar<QPushButton>(&f, "btnConfirmar")->isEnabled());
            QTest::keyClick(&f, Qt::Key_F2);
            QVERIFY(!achar<QFrame>(&f, "pnlParcelamento")->isVisible());
            QTest::keyClick(&f, Qt::Key_F4);
            QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE DATA_PAG IS NOT NULL"), 0);
        }
    }

    void removerParcelas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "100");
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, TIPO_CHEQUE) VALUES (50, '1', 9, 'B', 'E')", {});
        pagar(4, "GAS", {{"30", Hoje.addDays(-40), Hoje.addDays(-30)}, {"20", Hoje.addDays(3), {}}});
        executar("UPDATE PAGAR_DETALHE SET COD_GERAL_CHEQUE = 50 WHERE VALOR = 20", {});
        TFrmCadPagar f("A", 4);
        caixa(&f, "edtValorTotal")->setText("50,00");
        f.Remover(); // the paid one of an earlier day
        f.Remover(); // the one with a cheque
        QCOMPARE(achar<QTableWidget>(&f, "dbgDetalhe")->rowCount(), 0);
        parcela(f, "50,00", Hoje);
        f.Confirmar();
        QCOMPARE(d.messages(), QStringList{"Conta Alterada com Sucesso!"});
        QCOMPARE(caixa(), QString("130,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        QCOMPARE(parcelas(4), QString("50|2025-01-15|null|null|null"));
        // the payment of an earlier day stays that day's exit, out of the payable
        QCOMPARE(linhasDe("SELECT VALOR, DATA_PAG, TRIM(FORA_DA_CONTA) FROM PAGAR_DETALHE WHERE ID_PAGAR = 4 "
                          "AND FORA_DA_CONTA IS NOT NULL"),
                 QStringList{"30|2024-12-16|S"});
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM ADIC_CAIXA"),
                 QStringList{"30|DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º 4 (GAS)|Dinheiro"});
        QCOMPARE(extrato(Hoje), QString("130,00"));
    }

    // A payable of 500,00 whose first instalment (300,00) is paid in cash or by an issued cheque
    // in register A (1.000,00 before it, 700,00 after); then the payable is deleted, or the paid
    // instalment removed in an alteration, in A itself or in B of the next day. A payment stays
    // its register's exit whatever happens to its payable later: a closed register's statement
    // read again ends on its closing, the money comes back as B's entry, and every period ends
    // on the drawer. Done in A, payment and return both leave A's day (a cheque's withdrawal and
    // its return stay). The instalment kept for A's statement is no longer the payable's.
    void pagamentoFicaNoCaixa_data()
    {
        QTest::addColumn<bool>("exclusao");      // the payable deleted; else the paid instalment removed
        QTest::addColumn<bool>("outroCaixa");    // in B of the next day; else in A
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<QString>("extratoA");   // A's statement once closed
        QTest::addColumn<QString>("extratoB");
        for (const bool exclusao : {true, false})
            for (const bool cheque : {false, true}) {
                const QString porta = QString(exclusao ? "exclusão" : "remoção da parcela") + (cheque ? ", cheque" : ", dinheiro");
                QTest::addRow("%s, no mesmo caixa", qPrintable(porta))
                    << exclusao << false << cheque
                    << (cheque ? "1.000,00|300,00|300,00|1.000,00" : "1.000,00|0,00|0,00|1.000,00") << QString();
                QTest::addRow("%s, no caixa seguinte", qPrintable(porta))
                    << exclusao << true << cheque << "1.000,00|0,00|300,00|700,00" << "700,00|300,00|0,00|1.000,00";
            }
    }
    void pagamentoFicaNoCaixa()
    {
        QFETCH(bool, exclusao);
        QFETCH(bool, outroCaixa);
        QFETCH(bool, cheque);
        QFETCH(QString, extratoA);
        QFETCH(QString, extratoB);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const QDate d1 = Hoje, d2 = Hoje.addDays(1);
        const int a = caixaDoDia(d1);
        QVERIFY(a > 0);
        Pagar::Lancamento l = Pagar::Lancamento::novo();
        l.adicionar({m("300"), d1, cheque ? std::optional<Pagar::Cheque>(Pagar::Cheque{"77", 101, "BANCO", "LOJA"}) : std::nullopt});
        l.adicionar({m("200"), d1.addDays(30), {}});
        QVERIFY(l.pagar(0));
        const int id = l.confirmar({"MADEIRA", m("500"), Forn});
        QCOMPARE(caixa(), QString("700,00"));

        int b = 0;
        if (outroCaixa) {
            b = caixaSeguinte(d2);
            QVERIFY(b > 0);
            QCOMPARE(fechamento(a), QString("700,00"));
        }
        const QDate dia = outroCaixa ? d2 : d1;
        Clock::setFixed(QDateTime(dia, QTime(10, 0)));
        if (exclusao) {
            const std::optional<QList<Money>> devolvidos = Pagar::excluir(id, 1);
            QVERIFY(devolvidos && devolvidos->size() == 1 && devolvidos->first() == m("300"));
        } else {
            Pagar::Lancamento x = Pagar::Lancamento::existente(id);
            QCOMPARE(x.parcelas().size(), 2);
            QVERIFY(x.parcelas().at(0).paga());
            x.remover(0);
            x.confirmar({"MADEIRA", m("200"), Forn});
            // the payable is its open instalment alone, in every reader
            QCOMPARE(parcelas(id), QString("200|2025-02-14|null|null|null"));
            QCOMPARE(Pagar::Lancamento::existente(id).parcelas().size(), 1);
            QCOMPARE(Pagar::situacaoPagar(id), QChar(u'V'));
            QCOMPARE(Pagar::relatorio(d1.addDays(-60), d1.addDays(60), Pagar::SelecaoRelatorio::Todas, dia).linhas.size(), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K AND FORA_DA_CONTA = 'S'", {{"K", id}}),
                     outroCaixa && !cheque ? 1 : 0);
            // deleted afterwards, it has nothing more to give back (the list shows no paid
            // instalment: the one taken out is no longer the payable's)
            const std::optional<QList<Money>> devolvidos = Pagar::excluir(id, 0);
            QVERIFY(devolvidos && devolvidos->isEmpty());
        }
        QCOMPARE(caixa(), QString("1.000,00"));
        Clock::setFixed(QDateTime(dia, QTime(18, 0)));
        QVERIFY(Caixa::fechar().feito);

        QCOMPARE(extratoDoCaixa(a), extratoA);
        QCOMPARE(fechamento(a), extratoA.section('|', 3, 3));
        QCOMPARE(saldoDoPeriodo(d1, d1), fechamento(a));
        if (outroCaixa) {
            QCOMPARE(extratoDoCaixa(b), extratoB);
            QCOMPARE(fechamento(b), QString("1.000,00"));
            QCOMPARE(saldoDoPeriodo(d2, d2), QString("1.000,00"));
            QCOMPARE(saldoDoPeriodo(d1, d2), QString("1.000,00"));
        }
    }

    // Payables an earlier version deleted: LUZ (300,00 paid in A) deleted in B gave its money
    // back by B's entry and left A's statement 300,00 above its closing; AGUA paid and deleted
    // in B itself left B's day with its money. The upgrade marks LUZ's instalment alone, and
    // each register's statement ends on its closing again.
    void exclusaoAntesDaAtualizacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const QDate d1 = Hoje, d2 = Hoje.addDays(1);
        auto pagarAgora = [](const char* descricao, const char* valor) {
            Pagar::Lancamento l = Pagar::Lancamento::novo();
            l.adicionar({m(valor), Clock::today(), {}});
            l.pagar(0);
            return l.confirmar({descricao, m(valor), Forn});
        };
        const int a = caixaDoDia(d1);
        const int luz = pagarAgora("LUZ", "300");
        const int b = caixaSeguinte(d2);
        QVERIFY(Pagar::excluir(luz, 1));
        QVERIFY(Pagar::excluir(pagarAgora("AGUA", "50"), 1));
        Clock::setFixed(QDateTime(d2, QTime(18, 0)));
        QVERIFY(Caixa::fechar().feito);
        QCOMPARE(fechamento(a), QString("700,00"));
        QCOMPARE(fechamento(b), QString("1.000,00"));

        QSqlDatabase h = t.db().handle();
        h.transaction();
        QSqlQuery q(h);
        QVERIFY2(q.exec("ALTER TABLE PAGAR_DETALHE DROP FORA_DA_CONTA"), qPrintable(q.lastError().text()));
        q.finish();
        QVERIFY(h.commit());
        executar("UPDATE PARAMETROS SET SCRIPT = 262", {});
        const AtualizacaoBanco::Resultado r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(linhasDe("SELECT P.DESCRICAO, TRIM(D.FORA_DA_CONTA) FROM PAGAR_DETALHE D JOIN PAGAR P ON P.ID_PAGAR = D.ID_PAGAR "
                          "ORDER BY P.ID_PAGAR"),
                 (QStringList{"LUZ|S", "AGUA|null"}));
        QCOMPARE(extratoDoCaixa(a), QString("1.000,00|0,00|300,00|700,00"));
        QCOMPARE(extratoDoCaixa(b), QString("700,00|300,00|0,00|1.000,00"));
        QCOMPARE(saldoDoPeriodo(d1, d1), QString("700,00"));
        QCOMPARE(saldoDoPeriodo(d1, d2), QString("1.000,00"));
    }

    void semCaixaNadaMuda()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        TFrmCadPagar f("I", 0);
        cabecalho(f, "LUZ", "10,00");
        parcela(f, "10,00", Hoje);
        f.RegistrarPagamento();
        f.Confirmar();
        QCOMPARE(d.messages(), QStringList{"Não há CAIXA aberto! Nenhuma movimentação foi feita."});
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE"), 0);
        QVERIFY(!f.confirmado());
    }

    void duasEstacoes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "500");
        // Two new payables prepared at once keep their own codes and instalments.
        Pagar::Lancamento a = Pagar::Lancamento::novo();
        Pagar::Lancamento b = Pagar::Lancamento::novo();
        QVERIFY(a.id() != b.id());
        a.adicionar({m("10"), Hoje, {}});
        b.adicionar({m("20"), Hoje, {}});
        b.adicionar({m("25"), Hoje, {}});
        QCOMPARE(b.confirmar({"B", m("45"), Forn}), b.id());
        QCOMPARE(a.confirmar({"A", m("10"), Forn}), a.id());
        QCOMPARE(parcelas(a.id()), QString("10|2025-01-15|null|null|null"));
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K", {{"K", b.id()}}), 2);

        // One instalment paid on both: the cash moves once, and the second is refused.
        Pagar::Lancamento x = Pagar::Lancamento::existente(a.id());
        Pagar::Lancamento y = Pagar::Lancamento::existente(a.id());
        QVERIFY(x.pagar(0));
        QVERIFY(y.pagar(0));
        x.confirmar({"A", m("10"), Forn});
        QVERIFY_THROWS_EXCEPTION(RegistroAusente, y.confirmar({"A", m("10"), Forn}));
        QCOMPARE(caixa(), QString("490,00"));
        QCOMPARE(contaLog("Registrou Pagamento de Conta a Pagar de Valor -> R$ 10,00 (A)"), 1);
        QCOMPARE(extrato(Hoje), caixa());
    }

    void entregaDeCompra()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        int visto = 0;
        EntregaCompra e{"(COMPRA DE PRODUTO)", m("90"), [&](int id, Database& db) {
                            visto = id;
                            Sql("INSERT INTO ENTRADA_PRODUTO (DATA, ID_PAGAR) VALUES ('2025-01-15', :P)", db).bind("P", id).exec();
                        }};
        TFrmCadPagar f("I", 0, nullptr, &e);
        QVERIFY(!caixa(&f, "edtDescricao")->isEnabled());
        QVERIFY(!caixa(&f, "edtValorTotal")->isEnabled());
        QVERIFY(!achar<QPushButton>(&f, "btnCancelar")->isEnabled());
        escolherFornecedor(f);
        parcela(f, "90,00", Hoje);
        f.Confirmar();
        QVERIFY(f.confirmado());
        QCOMPARE(d.questions(), QStringList());
        QVERIFY(e.idPagar > 0);
        QCOMPARE(visto, e.idPagar);
        QCOMPARE(contar("SELECT COUNT(*) FROM ENTRADA_PRODUTO WHERE ID_PAGAR = :P", {{"P", e.idPagar}}), 1);
        QCOMPARE(linhasDe("SELECT DESCRICAO, VALOR FROM PAGAR"), QStringList{"(COMPRA DE PRODUTO)|90"});
    }
};

QTEST_MAIN(TstPagar)
#include "tst_pagar.moc"
