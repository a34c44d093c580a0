// The fiscal printer through the simulated device: the coupon of a sale call by call in the
// journal, a refused call stopping the coupon with nothing sold, the coupon from the order
// form, cancelling the last coupon, the daily routines and the tax rates, the parameter that
// turns the printer off, and an older database gaining the coupons' table.

#include "AtualizacaoBanco.h"
#include "Clock.h"
#include "CupomFiscal.h"
#include "Dialogs.h"
#include "ImpressoraFiscal.h"
#include "ItensPedido.h"
#include "Pedidos.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "UnitCadPedidos.h"
#include "UnitRotinasFiscais.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kHoje(2026, 3, 14);

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

void parametro(const char* coluna, const QVariant& v) { tParametros().set(QString::fromLatin1(coluna), v); }

// A product or a set with its price and tax code.
int item(const char* insercao, const QString& desc, const char* preco, const QString& aliquota)
{
    Sql q(insercao);
    Transaction tx;
    q.bind("D", desc).bind("V", m(preco)).bind("A", aliquota).exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    return id;
}
int produto(const QString& desc, const char* preco, const QString& aliquota)
{
    return item("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, SIT_TRIBUT) VALUES (:D, :V, :V, :A) "
                "RETURNING ID_PRODUTO",
                desc, preco, aliquota);
}
int conjunto(const QString& desc, const char* preco, const QString& aliquota)
{
    return item("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, SIT_TRIBUT) VALUES (:D, :V, :V, :A) "
                "RETURNING ID_CONJUNTO",
                desc, preco, aliquota);
}

void linhaEstoque(int p, int c, int cor, int est, int qtd)
{
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, :J, :C, :E, :Q, :Q)",
             {{"P", p}, {"J", c}, {"C", cor}, {"E", est}, {"Q", qtd}});
}

// The stock row's counters (ESTOQUE|SALDO) of a product ("ID_PRODUTO") or a set ("ID_CONJUNTO").
QString contadores(const QString& coluna, int chave, int cor, int est)
{
    const char* porProduto = "SELECT ESTOQUE, SALDO FROM ESTOQUE WHERE ID_PRODUTO = :K AND ID_COR = :C AND ID_ESTOFADO = :E";
    const char* porConjunto = "SELECT ESTOQUE, SALDO FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_COR = :C AND ID_ESTOFADO = :E";
    if (coluna != "ID_PRODUTO" && coluna != "ID_CONJUNTO")
        falharTeste(QStringLiteral("unknown stock key column"));
    return linhasDe(coluna == "ID_PRODUTO" ? porProduto : porConjunto, {{"K", chave}, {"C", cor}, {"E", est}}).join(u';');
}

// The sale of the coupon: a sofa (40-character description) twice at 100,00 in blue linen
// and a set at 50,00 without colour; 250,00 in all.
struct Venda {
    int pedido = 0, sofa = 0, jogo = 0, azul = 0, linho = 0;
};

Venda venda()
{
    Venda v;
    v.sofa = produto("SOFA RETRATIL TRES LUGARES COURO MARROM X", "100,00", "FF");
    v.jogo = conjunto("JOGO DE CADEIRAS", "50,00", "T1");
    v.azul = novaCor("AZUL");
    v.linho = novoEstofado("LINHO");
    linhaEstoque(v.sofa, 0, v.azul, v.linho, 10);
    linhaEstoque(0, v.jogo, 1, 1, 4);
    v.pedido = Pedidos::reservarNumero();
    ItensPedido::adicionar(v.pedido, CodigoItem::produto(v.sofa), 2, m("100,00"), v.azul, v.linho);
    ItensPedido::adicionar(v.pedido, CodigoItem::conjunto(v.jogo), 1, m("50,00"));
    return v;
}

// The screen as the order form hands it the sale, shown.
void entregarVenda(TFrmRotinasFiscais& f, const Venda& v)
{
    f.setProperty("pedido", v.pedido);
    f.setProperty("subTotal", "250,00");
    mostrar(f);
}

// The journal's lines, each without its time of day.
QStringList diario(const ImpressoraSimulada& p)
{
    const std::optional<QStringList> l = TextFile1252::readLines(p.arquivoDoDia());
    QStringList out;
    for (const QString& s : l.value_or(QStringList()))
        out << s.mid(9);
    return out;
}

} // namespace

class TstCupomFiscal : public QObject {
    Q_OBJECT

    QTemporaryDir m_pasta;
    ImpressoraSimulada* m_impressora = nullptr;

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().auxTipoPC = "NORMA";
        Sessao::atual().auxNomePC = "CAIXA1";
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        QDir(m_pasta.path()).removeRecursively();
        auto p = std::make_unique<ImpressoraSimulada>(m_pasta.filePath("fiscal"));
        m_impressora = p.get();
        definirImpressoraFiscal(std::move(p));
    }
    void cleanup()
    {
        setModalOpener({});
        definirImpressoraFiscal(nullptr);
        Clock::reset();
    }

    // The footer: each line to 48 columns, the empty line and the thanks; a line longer than
    // 48 goes whole.
    void rodape()
    {
        const QString vazia(48, u' ');
        const QString obrigado = QString("Obrigado, Volte Sempre!").leftJustified(48);
        QCOMPARE(CupomFiscal::rodape({}, {}, {}), vazia + obrigado);
        QCOMPARE(CupomFiscal::rodape("123.456.789-09", {}, {}),
                 "CPF/CNPJ: 123.456.789-09" + QString(24, u' ') + vazia + obrigado);
        const QString longo = "END.: " + QString(50, u'X');
        QCOMPARE(CupomFiscal::rodape({}, "ANA", QString(50, u'X')),
                 QString("CLIENTE: ANA").leftJustified(48) + longo + vazia + obrigado);
    }

    // A coupon of two items with 10 % off: 250,00 becomes 225,00, every call reaches the
    // printer with its arguments, SALDO falls for the sold rows (ESTOQUE stays), the coupon
    // is recorded and the screen accepts (the sale is paid).
    void cupomComDesconto()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, ENDERECO, EXCLUIDO) VALUES ('123.456.789-09', 'MARIA DA SILVA', 'RUA DAS FLORES, 10', 'N')", {});
        const Venda v = venda();
        ScriptedDialogs dlg;

        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        QVERIFY(achar<QWidget>(&f, "pnlCupom")->isVisible());
        QVERIFY(achar<QPushButton>(&f, "btnConfirmar")->isEnabled());
        QCOMPARE(caixa(&f, "edtSubTotal")->text(), QString("250,00"));
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("250,00"));
        auto* cb = achar<QComboBox>(&f, "cbCliente");
        QCOMPARE(cb->itemText(0), QString("NENHUM CLIENTE SELECIONADO"));
        const int maria = cb->findData("123.456.789-09");
        QCOMPARE(cb->itemText(maria), QString("123.456.789-09/MARIA DA SILVA"));
        cb->setCurrentIndex(maria);
        emit cb->activated(maria);
        QCOMPARE(caixa(&f, "edtEmNome")->text(), QString("MARIA DA SILVA"));
        QCOMPARE(caixa(&f, "edtCpf")->text(), QString("123.456.789-09"));
        QCOMPARE(caixa(&f, "edtEndereco")->text(), QString("RUA DAS FLORES, 10"));

        QTest::keyClicks(caixa(&f, "edtDesconto"), "10");
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("225,00"));
        achar<QRadioButton>(&f, "rbValor")->click();
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("240,00"));
        achar<QRadioButton>(&f, "rbPercent")->click();
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("225,00"));
        achar<QRadioButton>(&f, "rbForma1")->click();   // Visa

        dlg.clear();
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.questions(), QStringList{"Emitir Cupom Fiscal?"});
        QCOMPARE(dlg.messages(), QStringList());
        QCOMPARE(f.result(), int(QDialog::Accepted));

        const QString rod = QString("CPF/CNPJ: 123.456.789-09").leftJustified(48) + QString("CLIENTE: MARIA DA SILVA").leftJustified(48)
                            + QString("END.: RUA DAS FLORES, 10").leftJustified(48) + QString(48, u' ')
                            + QString("Obrigado, Volte Sempre!").leftJustified(48);
        QCOMPARE(diario(*m_impressora),
                 (QStringList{
                     "AbreCupom(\"\") = 1",
                     QString("VendeItem(\"%1\", \"SOFA RETRATIL TRES LUGARES CO\", \"FF\", \"I\", \"2\", 2, \"100,00\", \"%\", \"0,00\") = 1").arg(v.sofa),
                     QString("VendeItem(\"%1\", \"JOGO DE CADEIRAS\", \"T1\", \"I\", \"1\", 2, \"50,00\", \"%\", \"0,00\") = 1").arg(v.jogo),
                     "IniciaFechamentoCupom(\"D\", \"%\", \"10,00\") = 1",
                     "EfetuaFormaPagamentoDescricaoForma(\"Visa\", \"225,00\", \"\") = 1",
                     "TerminaFechamentoCupom(\"" + rod + "\") = 1",
                 }));
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|8"));
        QCOMPARE(contadores("ID_CONJUNTO", v.jogo, 1, 1), QString("4|3"));
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, FORMA_PAG, USUARIO, NOME_PC, CANCELADO FROM CUPOM_FISCAL WHERE VALOR = 225"),
                 QStringList{QString("%1|Visa|%2|CAIXA1|N").arg(v.pedido).arg(Sessao::atual().usuario)});
        QCOMPARE(contaLog(QString("Emitiu Cupom Fiscal da Venda de Código -> %1").arg(v.pedido)), 1);
    }

    // A discount typed and then erased: the total stays while typing, the box reads "0,00"
    // when left, and the coupon is paid at the subtotal, as the discount on screen says.
    void descontoApagado()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        const Venda v = venda();
        ScriptedDialogs dlg;
        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        QLineEdit* desconto = caixa(&f, "edtDesconto");
        QTest::keyClicks(desconto, "10");
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("225,00"));
        QTest::keyClick(desconto, Qt::Key_Backspace);
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("247,50"));
        QTest::keyClick(desconto, Qt::Key_Backspace);
        QCOMPARE(desconto->text(), QString());
        QCOMPARE(caixa(&f, "edtValorTotal")->text(), QString("247,50"));
        clicar(&f, "btnConfirmar");
        QCOMPARE(desconto->text(), QString("0,00"));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const QStringList d = diario(*m_impressora);
        QVERIFY(d.contains("IniciaFechamentoCupom(\"D\", \"%\", \"0,00\") = 1"));
        QVERIFY(d.contains("EfetuaFormaPagamentoDescricaoForma(\"Dinheiro\", \"250,00\", \"\") = 1"));
        QCOMPARE(linhasDe("SELECT VALOR FROM CUPOM_FISCAL"), QStringList{"250"});

        // leaving an emptied discount box shows "0,00" and the total follows it
        TFrmRotinasFiscais g;
        entregarVenda(g, v);
        QLineEdit* d2 = caixa(&g, "edtDesconto");
        d2->setFocus();
        QTest::keyClicks(d2, "10");
        QTest::keyClick(d2, Qt::Key_Backspace);
        QTest::keyClick(d2, Qt::Key_Backspace);
        QCOMPARE(caixa(&g, "edtValorTotal")->text(), QString("247,50"));
        QFocusEvent fora(QEvent::FocusOut);
        QCoreApplication::sendEvent(d2, &fora);
        QCOMPARE(d2->text(), QString("0,00"));
        QCOMPARE(caixa(&g, "edtValorTotal")->text(), QString("250,00"));
    }

    // A footer character the printer can't print (outside its code page) is refused, naming
    // the box, before anything is printed; accented Portuguese goes through.
    void rodapeForaDaImpressora()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        const Venda v = venda();
        ScriptedDialogs dlg;
        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        caixa(&f, "edtEndereco")->setText(QString::fromUtf8("RUA 日本"));
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.messages(), QStringList{"O campo \"Endereço:\" tem caracteres que a Impressora Fiscal não imprime!"});
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(caixa(&f, "edtEndereco")));
        QCOMPARE(diario(*m_impressora), QStringList());
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|10"));
        caixa(&f, "edtEndereco")->setText(QString::fromUtf8("AV. JOÃO PESSOA, 1º ANDAR"));
        dlg.clear();
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.messages(), QStringList());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(diario(*m_impressora).last().contains(QString::fromUtf8("END.: AV. JOÃO PESSOA, 1º ANDAR")));
    }

    // A call the printer refuses stops the coupon: its message, nothing more sent but the
    // cancellation of a coupon already open, SALDO unchanged, no record, the screen stays.
    void recusaParaOCupom_data()
    {
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("chamadas");
        QTest::newRow("desligada") << "AbreCupom" << -6 << "Impressora Desligada ou Desconectada" << QStringList{"AbreCupom"};
        QTest::newRow("aliquota") << "VendeItem" << -3 << "Alíquota não programada !"
                                  << QStringList{"AbreCupom", "VendeItem", "CancelaCupom"};
        QTest::newRow("pagamento") << "EfetuaFormaPagamentoDescricaoForma" << -24 << "Forma de pagamento não programada."
                                   << QStringList{"AbreCupom", "VendeItem", "VendeItem", "IniciaFechamentoCupom",
                                                  "EfetuaFormaPagamentoDescricaoForma", "CancelaCupom"};
        QTest::newRow("sem mensagem") << "TerminaFechamentoCupom" << -27 << QString()
                                      << QStringList{"AbreCupom", "VendeItem", "VendeItem", "IniciaFechamentoCupom",
                                                     "EfetuaFormaPagamentoDescricaoForma", "TerminaFechamentoCupom", "CancelaCupom"};
    }
    void recusaParaOCupom()
    {
        QFETCH(QString, funcao);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, chamadas);
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        const Venda v = venda();
        m_impressora->responder(funcao, codigo);
        ScriptedDialogs dlg;

        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        dlg.clear();
        clicar(&f, "btnConfirmar");
        QStringList esperadas;
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        esperadas << "O Cupom Fiscal não foi emitido! Nenhum item foi vendido.";
        QCOMPARE(dlg.messages(), esperadas);
        QCOMPARE(f.iRetorno, codigo);
        QVERIFY(f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QStringList feitas;
        for (const QString& l : diario(*m_impressora))
            feitas << l.section(u'(', 0, 0);
        QCOMPARE(feitas, chamadas);
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|10"));
        QCOMPARE(contadores("ID_CONJUNTO", v.jogo, 1, 1), QString("4|4"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CUPOM_FISCAL"), 0);
    }

    // From the order form: "Gerencial" ticked, the coupon printed, the sale completes (its
    // commission written, SALDO lowered, ESTOQUE untouched) and the form goes on to the next
    // sale. With the printer off the sale is not paid and stays on screen.
    void cupomDoPedido_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::newRow("impressa") << 1;
        QTest::newRow("desligada") << -6;
    }
    void cupomDoPedido()
    {
        QFETCH(int, codigo);
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        parametro("USAR_TALAO", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        parametro("TRAVAR_ESTOQUE", "N");
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('111.111.111-11', 'VENDEDOR', 'S', 5, 'N', '0007')", {});
        const int sofa = produto("SOFA", "100,00", "FF");
        linhaEstoque(sofa, 0, 1, 1, 5);
        m_impressora->responder("AbreCupom", codigo);
        ScriptedDialogs dlg;
        Roteiro roteiro;
        int vezes = 0;
        roteiro.telas["FrmRotinasFiscais"] = [&](QDialog* d) {
            ++vezes;
            QCOMPARE(d->property("subTotal").toString(), QString("200,00"));
            QCOMPARE(caixa(d, "edtSubTotal")->text(), QString("200,00"));
            QTest::keyClicks(caixa(d, "edtDesconto"), "10");
            clicar(d, "btnConfirmar");
        };

        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        const int pedido = f.auxCodigo;
        caixa(&f, "edtCodVendedor")->setText("7");
        QTest::keyClick(caixa(&f, "edtCodVendedor"), Qt::Key_Return);
        achar<QCheckBox>(&f, "chkFiscal")->setChecked(true);
        caixa(&f, "edtCodProd")->setText("P" + QString::number(sofa));
        caixa(&f, "edtQtd")->setText("2");
        clicar(&f, "btnAdic");
        if (achar<QWidget>(&f, "pnlCor")->isVisible()) {
            clicar(&f, "btnSemCor");
            clicar(&f, "btnSemEstofado");
        }
        clicar(&f, "btnConfirmar");
        QCOMPARE(vezes, 1);
        if (codigo == 1) {
            QCOMPARE(f.vendasConcluidas(), 1);
            QVERIFY(f.auxCodigo != pedido);
            QCOMPARE(contadores("ID_PRODUTO", sofa, 1, 1), QString("5|3"));
            QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM CUPOM_FISCAL WHERE ID_PEDIDO = :P", {{"P", pedido}}), 1);
            QCOMPARE(contaLog(QString("Realizou Venda de Código -> %1").arg(pedido)), 1);
        } else {
            QVERIFY(dlg.contains("Impressora Desligada ou Desconectada"));
            // the coupon failed: no sale was made, and the audit says none
            QCOMPARE(contaLog(QString("Realizou Venda de Código -> %1").arg(pedido)), 0);
            QCOMPARE(f.vendasConcluidas(), 0);
            QCOMPARE(f.auxCodigo, pedido);
            QCOMPARE(contadores("ID_PRODUTO", sofa, 1, 1), QString("5|5"));
            QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 0);
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
            QCOMPARE(contar("SELECT COUNT(*) FROM CUPOM_FISCAL"), 0);
        }
        f.reject();
    }

    // Cancelling the last coupon needs EXCLUI; it puts the items back on SALDO once, annuls
    // the sale and writes its audit row; a second cancellation finds nothing to put back and
    // says so. The coupon the printer cancels is the last one printed, whichever workstation
    // printed it: cancelled from CAIXA2, the coupon CAIXA1 printed comes back.
    void cancelarUltimoCupom()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        const Venda v = venda();
        CupomFiscal::Dados d;
        d.idPedido = v.pedido;
        d.totalTexto = "250,00";
        d.total = m("250,00");
        // an older coupon of another workstation, already behind this one
        executar("INSERT INTO CUPOM_FISCAL (ID_PEDIDO, NOME_PC, CANCELADO) VALUES (999, 'CAIXA2', 'N')", {});
        QVERIFY(CupomFiscal::emitir(*m_impressora, d, [](int) {}).emitido);
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|8"));
        Sessao::atual().auxNomePC = "CAIXA2";
        ScriptedDialogs dlg;
        TFrmRotinasFiscais f;
        mostrar(f);
        QVERIFY(!achar<QWidget>(&f, "pnlCupom")->isVisible());

        todosOsDireitos(false);
        clicar(&f, "btnCancelarCupom");
        QCOMPARE(dlg.texts(), QStringList{"Usuário sem Permissão para Cancelar o Último Cupom Fiscal!"});
        QVERIFY(!diario(*m_impressora).last().startsWith("CancelaCupom"));

        todosOsDireitos(true);
        dlg.clear();
        dlg.answer(false);
        clicar(&f, "btnCancelarCupom");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Cancelar o Último Cupom Emitido?"});
        QVERIFY(!diario(*m_impressora).last().startsWith("CancelaCupom"));

        dlg.clear();
        clicar(&f, "btnCancelarCupom");
        QCOMPARE(diario(*m_impressora).last(), QString("CancelaCupom() = 1"));
        QCOMPARE(dlg.messages(), QStringList{QString("Cupom Fiscal da Venda %1 Cancelado! Os itens voltaram ao estoque.").arg(v.pedido)});
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|10"));
        QCOMPARE(contadores("ID_CONJUNTO", v.jogo, 1, 1), QString("4|4"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}), 1);
        QCOMPARE(contaLog(QString("Cancelou Cupom Fiscal da Venda de Código -> %1").arg(v.pedido)), 1);

        dlg.clear();
        clicar(&f, "btnCancelarCupom");
        QCOMPARE(dlg.messages(), QStringList{"Nenhum Cupom Fiscal de Venda a Cancelar foi Encontrado! O Estoque não foi Alterado."});
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|10"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM CUPOM_FISCAL WHERE NOME_PC = 'CAIXA2' AND CANCELADO = 'N'"), 1);

        // the printer refuses: nothing here changes
        m_impressora->responder(-1);
        dlg.clear();
        clicar(&f, "btnCancelarCupom");
        QCOMPARE(dlg.messages(), QStringList{"Erro de Execução na Função. Verifique!"});
    }

    // X reading, Z reduction (after its question), the tax rates programmed through the
    // dialog and read back in the printer's 79 places.
    void rotinasDiarias()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        roteiro.telas["FrmAliquotas"] = [](QDialog* d) {
            QTest::keyClicks(caixa(d, "edtAliquota"), "1800");
            achar<QRadioButton>(d, "rbISS")->click();
            clicar(d, "btnConfirmar");
        };
        TFrmRotinasFiscais f;
        mostrar(f);
        clicar(&f, "btnLeituraX");
        dlg.answer(false);
        clicar(&f, "btnReducaoZ");
        QCOMPARE(dlg.questions(), QStringList{"A Redução Z impossibilitará novas impressões de Cupons Fiscais Hoje!\n\nContinua ?"});
        clicar(&f, "btnNovaAliquota");
        QCOMPARE(roteiro.abertas, QStringList{"FrmAliquotas"});
        dlg.clear();
        clicar(&f, "btnConsultarAliquotas");
        QCOMPARE(dlg.messages(), QStringList{"Alíquotas Programadas:\n\n" + QString("1800").leftJustified(79)});
        clicar(&f, "btnReducaoZ");
        QCOMPARE(diario(*m_impressora), (QStringList{"LeituraX() = 1", "ProgramaAliquota(\"18,00\", 1) = 1",
                                                     "RetornoAliquotas(\"" + QString(79, u' ') + "\") = 1",
                                                     "ReducaoZ(\"\", \"\") = 1"}));
        // the printer off: its message, no list
        m_impressora->responder(-6);
        dlg.clear();
        clicar(&f, "btnConsultarAliquotas");
        QCOMPARE(dlg.messages(), QStringList{"Impressora Desligada ou Desconectada"});
    }

    // Without the fiscal printer in the parameters the X reading and the Z reduction do
    // nothing; the tax rates, the cancellation and the coupon the order form offered still
    // reach the printer (a sale ticked "Gerencial" is paid by its coupon).
    void semImpressoraFiscal_data()
    {
        QTest::addColumn<QVariant>("utiliza");
        QTest::newRow("N") << QVariant("N");
        QTest::newRow("empty") << QVariant(QMetaType::fromType<QString>());
    }
    void semImpressoraFiscal()
    {
        QFETCH(QVariant, utiliza);
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", utiliza);
        const Venda v = venda();
        ScriptedDialogs dlg;
        Roteiro roteiro;
        roteiro.telas["FrmAliquotas"] = [](QDialog* d) {
            QTest::keyClicks(caixa(d, "edtAliquota"), "1700");
            clicar(d, "btnConfirmar");
        };
        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        for (const char* b : {"btnLeituraX", "btnReducaoZ"})
            QVERIFY2(!achar<QPushButton>(&f, b)->isEnabled(), b);
        for (const char* b : {"btnConsultarAliquotas", "btnNovaAliquota", "btnCancelarCupom"})
            QVERIFY2(achar<QPushButton>(&f, b)->isEnabled(), b);
        f.LeituraX();
        f.ReducaoZ();
        QCOMPARE(diario(*m_impressora), QStringList());
        QVERIFY(dlg.texts().isEmpty());
        clicar(&f, "btnNovaAliquota");
        QCOMPARE(diario(*m_impressora), QStringList{"ProgramaAliquota(\"17,00\", 0) = 1"});

        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.questions(), QStringList{"Emitir Cupom Fiscal?"});
        QCOMPARE(dlg.messages(), QStringList());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(diario(*m_impressora).last().left(23), QString("TerminaFechamentoCupom("));
        QCOMPARE(contadores("ID_PRODUTO", v.sofa, v.azul, v.linho), QString("10|8"));
        QCOMPARE(contar("SELECT COUNT(*) FROM CUPOM_FISCAL WHERE ID_PEDIDO = :P", {{"P", v.pedido}}), 1);
    }

    // "Cancelar" closes the panel without printing; the screen stays on its routines.
    void cancelarPainel()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZA_FISCAL", "S");
        const Venda v = venda();
        ScriptedDialogs dlg;
        TFrmRotinasFiscais f;
        entregarVenda(f, v);
        clicar(&f, "btnCancelar");
        QVERIFY(!achar<QWidget>(&f, "pnlCupom")->isVisible());
        QVERIFY(!achar<QPushButton>(&f, "btnConfirmar")->isEnabled());
        QVERIFY(f.isVisible());
        QCOMPARE(diario(*m_impressora), QStringList());
    }

    // A database from before the coupons' table gets it on start.
    void bancoAntigoGanhaTabela()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("DROP TABLE CUPOM_FISCAL"));
            q.finish();
            QVERIFY(h.commit());
        }
        Sql("UPDATE PARAMETROS SET SCRIPT = 237").exec();
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        executar("INSERT INTO CUPOM_FISCAL (ID_PEDIDO, NOME_PC) VALUES (1, 'X')", {});
        QCOMPARE(linhasDe("SELECT ID_CUPOM, CANCELADO FROM CUPOM_FISCAL"), QStringList{"1|N"});
    }
};

QTEST_MAIN(TstCupomFiscal)
#include "tst_cupomfiscal.moc"
