/*
 * Tests the parameters editor TFrmParametros against the PARAMETROS row of a test database. The
 * helpers write that row directly (definir binds text, integer, time or NULL; definirDinheiro
 * binds money parsed from Brazilian notation), read it back (linha, texto, fotografia) and read
 * the LOG audit rows, while entrar fakes a session that holds the PARAMETROS right. Most tests
 * seed the row, build a form, change widgets found by object name, save through atualizar, and
 * then compare the row, the audit rows and the messages captured by ScriptedDialogs. cleanup
 * empties the injectable hooks and the session, so no test carries state into the next.
 */
#include "Dialogs.h"
#include "Helpers.h"
#include "ParametrosEdicao.h"
#include "PasswordHash.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitParametros.h"
#include "ValidaDocumentos.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// A CNPJ with right check digits, and the same with its last digit changed.
const QString kCnpjValido = "11.222.333/0001-81";
const QString kCnpjInvalido = "11.222.333/0001-82";

// Every flag column and its check box.
const QList<QPair<QString, QString>> kFlags = {
    {"VERIF_AUTO", "JvCheckBox2"},
    {"VERIF_CPF_CNPJ", "JvCheckBox3"},
    {"UTILIZA_GAVETA", "JvCheckBox1"},
    {"UTILIZA_CUPOM", "JvCheckBox4"},
    {"VERIF_IE", "JvCheckBox5"},
    {"LOGORELLARGO", "JvCheckBox6"},
    {"CALCULOPRAZO", "JvCheckBox7"},
    {"LINHA_EXTRA", "JvCheckBox8"},
    {"UTILIZA_FISCAL", "JvCheckBox9"},
    {"FECHA_SENHA", "JvCheckBox10"},
    {"LOGO_PRINCIPAL", "JvCheckBox11"},
    {"HINTBALAO", "JvCheckBox12"},
    {"FOTO_PONTO", "JvCheckBox13"},
    {"UTILIZAR_PRODUCAO", "JvCheckBox14"},
    {"RETIRADA_AUTO", "JvCheckBox15"},
    {"USAR_TALAO", "JvCheckBox16"},
    {"SALDO_DEVEDOR_AUTOMATICO", "JvCheckBox17"},
    {"USAR_ACESSO_ESPECIAL", "JvCheckBox18"},
    {"IMPRIMIR_NOTA_VENDA", "JvCheckBox19"},
    {"PONTO_DEFINIDO", "JvCheckBox20"},
    {"IMPRIMIR_COMPROVANTES", "JvCheckBox21"},
    {"IMPRIMIR_2COMPROVANTES", "JvCheckBox22"},
    {"CHEQUE_CREDIARIO", "JvCheckBox23"},
    {"CONTROLE_FISCAL", "JvCheckBox24"},
    {"CAIXA_COM_CREDIARIO", "JvCheckBox25"},
    {"PADRAO_CNPJ", "JvCheckBox26"},
    {"PERGUNTAR_COMPROVANTES", "JvCheckBox27"},
    {"INTERVALO_PONTO", "JvCheckBox28"},
    {"NOME_FANTASIA_CLIENTE", "JvCheckBox29"},
    {"APENAS_ESTOQUE_GERAL", "JvCheckBox30"},
    {"TRAVAR_COMISSAO", "JvCheckBox31"},
    {"INVERTER_RAZAO_FANTASIA", "JvCheckBox32"},
    {"REL_PONTO_FUNCIONARIO", "JvCheckBox33"},
    {"UNIDADES_CAIXA", "JvCheckBox34"},
    {"LOGO_LARGO", "JvCheckBox35"},
    {"FECHA_APOS_IMPRIMIR", "JvCheckBox36"},
    {"OPCAO_IMPRIMIR_CAIXA", "JvCheckBox37"},
    {"TRAVAR_ESTOQUE", "JvCheckBox38"},
    {"ENTREGA_AUTO", "JvCheckBox39"},
    {"PADRAO_PARC_COM_ENTRADA", "JvCheckBox40"},
    {"ESTOQUE_CREDIARIO", "JvCheckBox41"},
    {"USAR_ANALISE_LUCROS", "JvCheckBox42"},
    {"SER_FILIAL", "JvCheckBox43"},
    {"PRECOS_MATRIZ", "JvCheckBox44"},
    {"ALTERAR_PRECOS", "JvCheckBox45"},
};

// Clears the session and then sets only the login and the PARAMETROS right; no password is checked
// and entrar itself writes no audit row.
void entrar(const QString& login)
{
    Sessao::atual().limpar();
    Sessao::atual().usuario = login;
    Sessao::atual().PARAMETROS = true;
}

// Sets columns of the single row (names from the test's own lists).
void definir(const QString& coluna, const QVariant& valor)
{
    // There is no WHERE clause, so the update reaches every row of PARAMETROS, which the tests
    // treat as one row.
    Sql q(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna})); // identifiers from the test's own list
    // The QVariant's type picks the binding: QTime and int keep their types, a null QVariant binds
    // NULL, and anything else, a C string included, binds as text. So definir("DATAFOLHAPAG", 10)
    // stores an integer while definir("CLIENTE_ATRASO", "15") stores text.
    if (valor.metaType().id() == QMetaType::QTime)
        q.bind("V", valor.toTime());
    else if (valor.metaType().id() == QMetaType::Int)
        q.bind("V", valor.toInt());
    else if (valor.isNull())
        q.bindNull("V");
    else
        q.bind("V", valor.toString());
    q.exec();
}

// Money::parse reads Brazilian notation, such as "1.234,56" or "297,5". Its result is dereferenced
// straight away, so callers pass only texts that parse.
void definirDinheiro(const QString& coluna, const QString& texto)
{
    // identifiers from the test's own list
    Sql(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna})).bind("V", *Money::parse(texto)).exec();
}

// Writes 'S' or 'N' into each column listed in kFlags.
void todasAsFlags(bool s)
{
    for (const auto& [coluna, caixa] : kFlags)
        definir(coluna, s ? "S" : "N");
}

// Returns the query already positioned on its first row, so callers can read columns at once; only
// that first row is ever seen.
Sql linha()
{
    Sql q("SELECT * FROM PARAMETROS");
    q.exec();
    q.next();
    return q;
}

QString texto(const QString& coluna) { return linha().text(coluna); }

// The audit rows as "user|text", oldest first.
QStringList logsComUsuario()
{
    Sql q("SELECT USUARIO, OPERACAO FROM LOG ORDER BY ID_LOG");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("USUARIO") + "|" + q.text("OPERACAO");
    return out;
}

// Saves by clicking the screen's own button, the path a user takes.
void atualizar(TFrmParametros& f) { achar<QPushButton>(&f, "btnAtualizar")->click(); }

// Every column as text, for comparing the whole row.
QMap<QString, QString> fotografia()
{
    Sql q = linha();
    QMap<QString, QString> m;
    for (const QString& c : q.columns())
        m.insert(c, q.isNull(c) ? "<NULL>" : q.value(c).toString());
    return m;
}

// A row with something in every column the editor shows.
void linhaCompleta()
{
    // Of the four suppliers, the first two pay royalties, the third does not, and the fourth pays
    // but is placed in ANULACAO; the editor's royalty list must show just the first two.
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('12.345.678/0001-95', 'ZULEIDE DESIGN', 'S')").exec();
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('111.444.777-35', 'ARTUR ESTOFADOS', 'S')").exec();
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('222.333.444-05', 'BRUNO MADEIRAS', 'N')").exec();
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('333.444.555-10', 'AAA EXCLUIDO', 'S')").exec();
    Sql("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('333.444.555-10')").exec();

    // Apostrophes, accents, commas and full stops in these values check that texts come back
    // unchanged.
    definir("EMPRESA", "MÓVEIS D'OURO LTDA");
    definir("NOME_FANTASIA", "D'OURO");
    definir("CNPJ", kCnpjValido);
    definir("MUNICIPIO", "BENTO GONÇALVES");
    definir("ENDERECO", "RUA DAS ACÁCIAS, 100");
    definir("ESTADO", "RS");
    definir("FONE1", "(54)3452-1000");
    definir("FONE2", "(54)3452-2000");
    definir("LOGO", "/srv/orvalith/img/logo da loja.jpg");
    definir("EMAIL", "contato@douro.com.br");
    definir("SLOGAN", "Conforto, qualidade e preço justo.");
    // MODELO_IMG is stored as the text "2", which selects index 2 of ComboBox1.
    definir("MODELO_IMG", "2");
    // DATAFOLHAPAG and AVISO_CLIENTES are bound as integers, while CLIENTE_ATRASO is bound as
    // text.
    definir("DATAFOLHAPAG", 10);
    definir("AVISO_CLIENTES", 30);
    definir("CLIENTE_ATRASO", "15");
    definir("ALIQUOTA_PADRAO", "FF");
    definir("PROXY_END", "10.0.0.1");
    definir("PROXY_PORTA", "3128");
    // PADRAO_DIREITOS holds the ID_FORNECEDOR of the first supplier, so the royalty combo opens on
    // that supplier.
    definir("PADRAO_DIREITOS", "12.345.678/0001-95");
    definir("INFORMACOES", "PIX NA CHAVE CNPJ.\nHORÁRIO: 8H ÀS 18H");
    definir("COBRANCA_PADRAO", "Prezado(a), sua parcela venceu. Compareça à loja, por favor.");
    definir("COBRANCA_PADRAO_2", "Segundo aviso: d'água, vírgulas, pontos.");
    definir("TOLERANCIA_PONTO", QTime(0, 10, 0));
    definir("TOLERANCIA_ATRASO", QTime(0, 5, 30));
    definir("HORA_ENVIO_ESTOQUE", QTime(18, 30, 0));
    definir("HORA_RECEB_ESTOQUE", QTime(7, 45, 15));
    // Money values in Brazilian notation; the editor shows them with two decimals, so "297,5"
    // appears as "297,50" and "0" as "0,00".
    definirDinheiro("IMPRESSAOLARGURA", "210");
    definirDinheiro("IMPRESSAOCOMPRIMENTO", "297,5");
    definirDinheiro("LARGURA2", "80");
    definirDinheiro("COMPRIMENTO2", "0");
    definirDinheiro("PERC_ROY", "3,5");
    definirDinheiro("TAXA_JUROS", "2,99");
    definirDinheiro("MULTA_ATRASO", "2");
    definirDinheiro("JUROS_VENDA", "1.234,56");
    definirDinheiro("LIMITE_DESCONTO", "10,25");
    // Both passwords are stored as hashes of upper-case texts, so salvarSemMexerMantemALinha can
    // check that an untouched save keeps the hashes.
    definir("SENHA_FECHAR", PasswordHash::make("FECHA"));
    definir("ACESSO_ESPECIAL", PasswordHash::make("CHEFE"));
}

} // namespace

class TstParametros : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Empty functions undo the modal opener, the logo chooser and the save hook that some
        // tests replace.
        setModalOpener({});
        setEscolhaArquivoLogo({});
        ParametrosEdicao::aoSalvarParametros({});
        Sessao::atual().limpar();
    }

    // The editor knows every column of the table, in the table's order, and its flag
    // list is the flag table above.
    void conheceTodasAsColunas()
    {
        TestDatabase t;
        // The names come from SELECT * on the row, so the order compared is the table's own.
        QStringList doBanco = linha().columns();
        QStringList doEditor;
        for (const auto& c : ParametrosEdicao::colunas())
            doEditor << c.nome;
        QCOMPARE(doEditor, doBanco);
        // The table has 86 columns in all.
        QCOMPARE(doBanco.size(), 86);

        QStringList flags;
        for (const auto& [coluna, caixa] : kFlags)
            flags << coluna;
        QStringList doTipo = ParametrosEdicao::colunasDoTipo(ParametrosEdicao::Tipo::Flag);
        // Both lists are sorted before comparing, since only which columns are flags matters here,
        // not their order.
        flags.sort();
        doTipo.sort();
        QCOMPARE(doTipo, flags);

        // Everything but the four columns the program keeps itself is written.
        QStringList naoGravadas;
        for (const QString& c : doBanco)
            if (!ParametrosEdicao::colunasGravadas().contains(c))
                naoGravadas << c;
        QCOMPARE(naoGravadas, (QStringList{"ID_PARAMETROS", "SCRIPT", "RETIRAR_CHEQUE_AUTO", "ULTIMA_VERSAO"}));
        // removeDuplicates returns how many entries it removed; 0 means the list of written
        // columns repeats none.
        QCOMPARE(ParametrosEdicao::colunasGravadas().removeDuplicates(), 0);
    }

    void abreMostrandoALinha()
    {
        TestDatabase t;
        linhaCompleta();
        entrar("ADMIN");
        TFrmParametros f;
        QVERIFY(f.carregado());
        QCOMPARE(f.windowTitle(), QString("Parâmetros"));

        const QList<QPair<QString, QString>> textos = {
            {"Edit1", "MÓVEIS D'OURO LTDA"},
            {"edtNomeFantasia", "D'OURO"},
            {"MaskEdit1", kCnpjValido},
            {"Edit3", "RUA DAS ACÁCIAS, 100"},
            {"Edit4", "BENTO GONÇALVES"},
            {"Edit5", "RS"},
            {"MaskEdit2", "(54)3452-1000"},
            {"MaskEdit3", "(54)3452-2000"},
            {"edtEmail", "contato@douro.com.br"},
            {"edtSlogan", "Conforto, qualidade e preço justo."},
            {"JvFilenameEdit1", "/srv/orvalith/img/logo da loja.jpg"},
            {"edtLargura", "210,00"},
            {"edtComprimento", "297,50"},
            {"edtlargura2", "80,00"},
            {"edtComprimento2", "0,00"},
            {"edtPercRoy", "3,50"},
            {"edtTaxaJuros", "2,99"},
            {"edtMulta", "2,00"},
            {"edtTaxaJurosFinanc", "1.234,56"},
            {"edtLimiteDesconto", "10,25"},
            {"edtDataFolhaPag", "10"},
            {"edtAvisoCliente", "30"},
            {"edtClienteAtraso", "15"},
            {"edtAliquotaPadrao", "FF"},
            {"edtProxyEnd", "10.0.0.1"},
            {"edtProxyPorta", "3128"},
            // The stored passwords are never shown.
            {"edtSenha", ""},
            {"edtAcessoEspecial", ""},
        };
        // Appending the widget's name to both sides makes a failing comparison report which box
        // was wrong.
        for (const auto& [nome, esperado] : textos)
            QCOMPARE(achar<QLineEdit>(&f, nome)->text() + " <- " + nome, esperado + " <- " + nome);

        QCOMPARE(achar<QPlainTextEdit>(&f, "Memo1")->toPlainText(), QString("PIX NA CHAVE CNPJ.\nHORÁRIO: 8H ÀS 18H"));
        QCOMPARE(achar<QPlainTextEdit>(&f, "Memo2")->toPlainText(),
                 QString("Prezado(a), sua parcela venceu. Compareça à loja, por favor."));
        QCOMPARE(achar<QPlainTextEdit>(&f, "Memo3")->toPlainText(), QString("Segundo aviso: d'água, vírgulas, pontos."));
        QCOMPARE(achar<QTimeEdit>(&f, "edtHoraEntra1")->time(), QTime(0, 10, 0));
        QCOMPARE(achar<QTimeEdit>(&f, "edtTolAtraso")->time(), QTime(0, 5, 30));
        QCOMPARE(achar<QTimeEdit>(&f, "edtEnvioEstoque")->time(), QTime(18, 30, 0));
        QCOMPARE(achar<QTimeEdit>(&f, "edtRecebEstoque")->time(), QTime(7, 45, 15));
        auto* modelo = achar<QComboBox>(&f, "ComboBox1");
        // Index 2 comes from MODELO_IMG stored as "2".
        QCOMPARE(modelo->currentIndex(), 2);
        QCOMPARE(modelo->currentText(), QString("Exclusivo Empresa"));

        // Royalty holders: the empty choice first, then the holders not deleted, by name.
        auto* roy = achar<QComboBox>(&f, "cbRoyalties");
        QStringList itens;
        for (int i = 0; i < roy->count(); ++i)
            itens << roy->itemText(i);
        // The supplier whose PAGAR_ROY is 'N' and the one listed in ANULACAO are absent, and the
        // name order puts the second supplier inserted ahead of the first.
        QCOMPARE(itens, (QStringList{"N E N H U M     D I R E I T O     S E L E C I O N A D O", "ARTUR ESTOFADOS",
                                     "ZULEIDE DESIGN"}));
        // This entry is selected because its ID matches PADRAO_DIREITOS.
        QCOMPARE(roy->currentText(), QString("ZULEIDE DESIGN"));

        // The nine tabs; the support tab is there but hidden from everyone but ZELADOR.
        auto* abas = achar<QTabWidget>(&f, "PageControl1");
        QStringList nomes;
        for (int i = 0; i < abas->count(); ++i)
            nomes << abas->tabText(i);
        QCOMPARE(nomes, (QStringList{"Empresariais", "Opcionais", "Impressão", "Configurações", "Aparência",
                                     "Opcionais 2", "Suporte", "Opcionais 3", "Internet"}));
        // Index 6 holds the page TabSheet7, which abaSuporte looks up by that name.
        QCOMPARE(abas->widget(6)->objectName(), QString("TabSheet7"));
        QCOMPARE(achar<QPushButton>(&f, "btnAtualizar")->text(), QString("Atualizar"));
        QCOMPARE(achar<QPushButton>(&f, "btnFechar")->text(), QString("Fechar"));
    }

    // Saving an untouched screen writes back exactly what was there: texts, money,
    // times, memos, the royalty key and the password hashes.
    void salvarSemMexerMantemALinha()
    {
        TestDatabase t;
        linhaCompleta();
        // Every flag is set to 'S', so a save that turned any of them to 'N' shows up in the
        // snapshot.
        todasAsFlags(true);
        entrar("ADMIN");
        const auto antes = fotografia();
        ScriptedDialogs d;
        TFrmParametros f;
        // Nothing on the screen is changed before saving.
        atualizar(f);
        QCOMPARE(d.messages(), QStringList{"Parâmetros Atualizados com Sucesso!"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const auto depois = fotografia();
        // The loop runs over the snapshot taken before the save, so each column is checked, the
        // two password hashes included even though the screen shows their boxes empty.
        for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
            QCOMPARE(depois.value(it.key()) + " <- " + it.key(), it.value() + " <- " + it.key());
    }

    void flagIdaEVolta_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("caixa");
        // One data row per flag, named after its column.
        for (const auto& [coluna, caixa] : kFlags)
            QTest::newRow(qPrintable(coluna)) << coluna << caixa;
    }

    // Each flag column is shown by its own box, and the box writes it back.
    void flagIdaEVolta()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, caixa);
        TestDatabase t;
        definir("CNPJ", kCnpjValido);
        // All flags are off except the one under test, so exactly one box should be ticked.
        todasAsFlags(false);
        definir(coluna, "S");
        entrar("ADMIN");
        ScriptedDialogs d;
        {
            TFrmParametros f;
            QVERIFY(achar<QCheckBox>(&f, caixa)->isChecked());
            // Ticked boxes are counted over the whole form, not just kFlags, so no other box may
            // show this column as ticked.
            int marcadas = 0;
            for (auto* c : f.findChildren<QCheckBox*>())
                marcadas += c->isChecked();
            QCOMPARE(marcadas, 1);
            achar<QCheckBox>(&f, caixa)->setChecked(false);
            atualizar(f);
        }
        QCOMPARE(texto(coluna), QString("N"));
        {
            TFrmParametros f;
            QVERIFY(!achar<QCheckBox>(&f, caixa)->isChecked());
            achar<QCheckBox>(&f, caixa)->setChecked(true);
            atualizar(f);
        }
        Sql q = linha();
        // After the round trip the flag under test is 'S' and every other flag must still be 'N'.
        for (const auto& [c, cx] : kFlags)
            QCOMPARE(q.text(c) + " <- " + c, QString(c == coluna ? "S" : "N") + " <- " + c);
    }

    // Anything but 'S' loads as unticked and is saved as 'N'.
    void flagDiferenteDeSEhNao()
    {
        TestDatabase t;
        // A lower-case 's' and a NULL both differ from 'S'.
        definir("UTILIZA_FISCAL", "s");
        definir("LOGO_LARGO", QVariant());
        entrar("ADMIN");
        ScriptedDialogs d;
        TFrmParametros f;
        QVERIFY(!achar<QCheckBox>(&f, "JvCheckBox9")->isChecked());
        QVERIFY(!achar<QCheckBox>(&f, "JvCheckBox35")->isChecked());
        atualizar(f);
        QCOMPARE(texto("UTILIZA_FISCAL"), QString("N"));
        QCOMPARE(texto("LOGO_LARGO"), QString("N"));
    }

    void numeroIdaEVolta_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado"); // the stored number, as '#,##0.00'
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("PERC_ROY") << "PERC_ROY" << "edtPercRoy" << "12,34" << "12,34" << "12,34";
        QTest::newRow("TAXA_JUROS maximum") << "TAXA_JUROS" << "edtTaxaJuros" << "9.999.999,99" << "9.999.999,99" << "9.999.999,99";
        // Digits typed without thousand separators are accepted and come back with them:
        // 1234567,89 shows as 1.234.567,89.
        QTest::newRow("TAXA_JUROS plain digits") << "TAXA_JUROS" << "edtTaxaJuros" << "1234567,89" << "1.234.567,89" << "1.234.567,89";
        QTest::newRow("JUROS_VENDA cent") << "JUROS_VENDA" << "edtTaxaJurosFinanc" << "0,01" << "0,01" << "0,01";
        QTest::newRow("MULTA_ATRASO whole") << "MULTA_ATRASO" << "edtMulta" << "2" << "2,00" << "2,00";
        // An empty box is saved as 0.
        QTest::newRow("LIMITE_DESCONTO empty is 0") << "LIMITE_DESCONTO" << "edtLimiteDesconto" << "" << "0,00" << "0,00";
        // A third decimal is rounded to two places, so 7,125 becomes 7,13.
        QTest::newRow("LIMITE_DESCONTO third decimal rounds") << "LIMITE_DESCONTO" << "edtLimiteDesconto" << "7,125" << "7,13" << "7,13";
        QTest::newRow("IMPRESSAOLARGURA") << "IMPRESSAOLARGURA" << "edtLargura" << "215,9" << "215,90" << "215,90";
        QTest::newRow("IMPRESSAOCOMPRIMENTO") << "IMPRESSAOCOMPRIMENTO" << "edtComprimento" << "279,4" << "279,40" << "279,40";
        QTest::newRow("LARGURA2 zero") << "LARGURA2" << "edtlargura2" << "0" << "0,00" << "0,00";
        QTest::newRow("COMPRIMENTO2") << "COMPRIMENTO2" << "edtComprimento2" << "1.000,5" << "1.000,50" << "1.000,50";
    }

    void numeroIdaEVolta()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        {
            TFrmParametros f;
            achar<QLineEdit>(&f, caixa)->setText(digitado);
            atualizar(f);
        }
        QCOMPARE(d.messages(), QStringList{"Parâmetros Atualizados com Sucesso!"});
        // money().format() writes the stored value in the same '#,##0.00' form the gravado column
        // uses.
        QCOMPARE(linha().money(coluna).format(), gravado);
        // A new form reads back what the previous one saved.
        TFrmParametros f;
        QCOMPARE(achar<QLineEdit>(&f, caixa)->text(), mostrado);
    }

    // What is typed is what is saved, or the save is refused naming the box by its caption
    // (its page brought forward, nothing written): a number beyond its column, a payroll day
    // that is not a day of the month. Digits typed past a box's old length are kept.
    void numeroQueNaoCabe_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("recusa");   // empty: saved
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("gravado");
        // %1 is the box's caption and %2 the largest value it accepts.
        const QString maior = "O valor informado em \"%1\" é maior do que o campo aceita: o máximo é %2!";
        const QString dia = "O dia informado em \"Data de Cálculo de Folha de Pagamento Mensal\" não é um dia do mês: "
                            "informe um dia de 1 a 31!";
        // The five money boxes share the limit 9.999.999,99; 10000000 is one cent above it, so
        // each is refused.
        QTest::newRow("juros") << "edtTaxaJuros" << "10000000" << maior.arg("Juros Crediário a.m. (%)", "9.999.999,99") << "" << "";
        QTest::newRow("desconto") << "edtLimiteDesconto" << "10000000"
                                  << maior.arg("Limite de Desconto Permitido para Vendedores", "9.999.999,99") << "" << "";
        QTest::newRow("royalties") << "edtPercRoy" << "10000000" << maior.arg("Percentual de Pagamento de Direitos", "9.999.999,99")
                                   << "" << "";
        QTest::newRow("financiamento") << "edtTaxaJurosFinanc" << "10000000"
                                       << maior.arg("Juros Financiamento a.m. (%)", "9.999.999,99") << "" << "";
        QTest::newRow("multa") << "edtMulta" << "10000000" << maior.arg("Multa por Atraso (%)", "9.999.999,99") << "" << "";
        // The payroll day must lie between 1 and 31: 99, 0 and 123 are refused, while 31 and "01"
        // are saved as 31 and 1.
        QTest::newRow("dia 99") << "edtDataFolhaPag" << "99" << dia << "" << "";
        QTest::newRow("dia 0") << "edtDataFolhaPag" << "0" << dia << "" << "";
        QTest::newRow("dia 123") << "edtDataFolhaPag" << "123" << dia << "" << "";
        QTest::newRow("dia 31") << "edtDataFolhaPag" << "31" << "" << "DATAFOLHAPAG" << "31";
        QTest::newRow("dia 1") << "edtDataFolhaPag" << "01" << "" << "DATAFOLHAPAG" << "1";
        QTest::newRow("aviso de seis dígitos") << "edtAvisoCliente" << "123456" << "" << "AVISO_CLIENTES" << "123456";
        // AVISO_CLIENTES accepts up to 2147483647, the largest 32-bit signed integer, and
        // 2147483648 is one past it.
        QTest::newRow("aviso além do inteiro") << "edtAvisoCliente" << "2147483648"
                                               << maior.arg("Avisar se não vender ao cliente em um período de", "2147483647") << ""
                                               << "";
        // CLIENTE_ATRASO takes at most 999: 1000 is refused while 999 is saved as the text "999".
        QTest::newRow("atraso de quatro dígitos") << "edtClienteAtraso" << "1000"
                                                  << maior.arg("Classificar Cliente como Atrasado Apos Atraso de", "999") << ""
                                                  << "";
        QTest::newRow("atraso de três") << "edtClienteAtraso" << "999" << "" << "CLIENTE_ATRASO" << "999";
    }
    void numeroQueNaoCabe()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, recusa);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        TestDatabase t;
        entrar("ADMIN");
        const auto antes = fotografia();
        ScriptedDialogs d;
        TFrmParametros f;
        auto* box = achar<QLineEdit>(&f, caixa);
        box->clear();
        // The box is emptied and then typed into key by key, as a user would; the next check shows
        // every key reached it.
        QTest::keyClicks(box, digitado);
        QCOMPARE(box->text(), digitado);
        atualizar(f);
        // An empty recusa marks a row that is expected to save.
        if (recusa.isEmpty()) {
            QCOMPARE(d.messages(), QStringList{"Parâmetros Atualizados com Sucesso!"});
            QCOMPARE(linha().value(coluna).toString(), gravado);
            return;
        }
        QCOMPARE(d.messages(), QStringList{recusa});
        QVERIFY(f.result() != QDialog::Accepted);
        // The page that holds the refused box is brought forward.
        QVERIFY(achar<QTabWidget>(&f, "PageControl1")->currentWidget()->isAncestorOf(box));
        // On refusal the whole row is unchanged.
        QCOMPARE(fotografia(), antes);
    }

    // Whole numbers, texts of digits and times.
    void inteirosEHoras()
    {
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        {
            TFrmParametros f;
            // An empty "Todo dia" stores 0.
            achar<QLineEdit>(&f, "edtDataFolhaPag")->setText("");
            achar<QLineEdit>(&f, "edtAvisoCliente")->setText("45");
            achar<QLineEdit>(&f, "edtClienteAtraso")->setText("7");
            achar<QTimeEdit>(&f, "edtHoraEntra1")->setTime(QTime(0, 15, 0));
            achar<QTimeEdit>(&f, "edtTolAtraso")->setTime(QTime(0, 3, 20));
            achar<QTimeEdit>(&f, "edtEnvioEstoque")->setTime(QTime(23, 59, 59));
            achar<QTimeEdit>(&f, "edtRecebEstoque")->setTime(QTime(6, 0, 1));
            // Index 1 is stored in MODELO_IMG as the text "1".
            achar<QComboBox>(&f, "ComboBox1")->setCurrentIndex(1);
            atualizar(f);
        }
        Sql q = linha();
        // The empty day is stored as 0, not as NULL.
        QVERIFY(!q.isNull("DATAFOLHAPAG"));
        QCOMPARE(q.integer("DATAFOLHAPAG"), 0);
        QCOMPARE(q.integer("AVISO_CLIENTES"), 45);
        QCOMPARE(q.text("CLIENTE_ATRASO"), QString("7"));
        QCOMPARE(q.time("TOLERANCIA_PONTO"), QTime(0, 15, 0));
        QCOMPARE(q.time("TOLERANCIA_ATRASO"), QTime(0, 3, 20));
        QCOMPARE(q.time("HORA_ENVIO_ESTOQUE"), QTime(23, 59, 59));
        QCOMPARE(q.time("HORA_RECEB_ESTOQUE"), QTime(6, 0, 1));
        QCOMPARE(q.text("MODELO_IMG"), QString("1"));
        {
            TFrmParametros f;
            // A stored 0 shows as "0", not as an empty box.
            QCOMPARE(achar<QLineEdit>(&f, "edtDataFolhaPag")->text(), QString("0"));
            achar<QLineEdit>(&f, "edtDataFolhaPag")->setText("31");
            atualizar(f);
        }
        QCOMPARE(linha().integer("DATAFOLHAPAG"), 31);
    }

    // Texts are stored exactly as typed, apostrophes, commas and full stops included;
    // the masked edits keep their mask, and hold nothing when no digit was typed.
    void textosComoDigitados()
    {
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        const QString cobranca = "Sr(a). cliente, sua parcela de R$ 1.234,56 venceu; pague-a já. D'Ávila & Cia.";
        {
            TFrmParametros f;
            achar<QLineEdit>(&f, "Edit1")->setText("ESTOFADOS SANT'ANA");
            // Only digits are typed and the mask adds the punctuation, so 12345678000195 is stored
            // as 12.345.678/0001-95.
            achar<QLineEdit>(&f, "MaskEdit1")->setText("12345678000195");
            achar<QLineEdit>(&f, "MaskEdit2")->setText("5433334444");
            // An emptied masked edit is stored as an empty text.
            achar<QLineEdit>(&f, "MaskEdit3")->setText("");
            achar<QPlainTextEdit>(&f, "Memo2")->setPlainText(cobranca);
            achar<QPlainTextEdit>(&f, "Memo3")->setPlainText("linha 1\nlinha 2");
            achar<QLineEdit>(&f, "edtProxyEnd")->setText("proxy.local");
            achar<QLineEdit>(&f, "edtProxyPorta")->setText("8080");
            atualizar(f);
        }
        Sql q = linha();
        QCOMPARE(q.text("EMPRESA"), QString("ESTOFADOS SANT'ANA"));
        QCOMPARE(q.text("CNPJ"), QString("12.345.678/0001-95"));
        QCOMPARE(q.text("FONE1"), QString("(54)3333-4444"));
        QCOMPARE(q.text("FONE2"), QString(""));
        QCOMPARE(q.text("COBRANCA_PADRAO"), cobranca);
        QCOMPARE(q.text("COBRANCA_PADRAO_2"), QString("linha 1\nlinha 2"));
        QCOMPARE(q.text("PROXY_END"), QString("proxy.local"));
        QCOMPARE(q.text("PROXY_PORTA"), QString("8080"));
    }

    // What is typed into "Informações:", "Alíquota Padrão" and the passwords is upper case.
    void maiusculasAoDigitar()
    {
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        TFrmParametros f;
        auto* memo = achar<QPlainTextEdit>(&f, "Memo1");
        memo->clear();
        // keyClicks sends each key as typed input, which is the case the upper-casing covers.
        QTest::keyClicks(memo, "pix: abc");
        QCOMPARE(memo->toPlainText(), QString("PIX: ABC"));
        auto* aliq = achar<QLineEdit>(&f, "edtAliquotaPadrao");
        aliq->clear();
        QTest::keyClicks(aliq, "ff");
        QCOMPARE(aliq->text(), QString("FF"));
        auto* acesso = achar<QLineEdit>(&f, "edtAcessoEspecial");
        QTest::keyClicks(acesso, "chefe");
        QCOMPARE(acesso->text(), QString("CHEFE"));
    }

    void royaltyPadrao()
    {
        TestDatabase t;
        Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('12.345.678/0001-95', 'ZULEIDE DESIGN', 'S')").exec();
        entrar("ADMIN");
        ScriptedDialogs d;
        {
            TFrmParametros f;
            auto* roy = achar<QComboBox>(&f, "cbRoyalties");
            // Index 0 is the empty choice.
            QCOMPARE(roy->currentIndex(), 0);
            roy->setCurrentIndex(roy->findText("ZULEIDE DESIGN"));
            atualizar(f);
        }
        // The supplier's ID, not its name, is what gets stored.
        QCOMPARE(texto("PADRAO_DIREITOS"), QString("12.345.678/0001-95"));
        {
            // A holder sent to the recycle bin is no longer offered: the empty choice shows.
            Sql("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('12.345.678/0001-95')").exec();
            TFrmParametros f;
            QCOMPARE(achar<QComboBox>(&f, "cbRoyalties")->currentIndex(), 0);
            atualizar(f);
        }
        // The empty choice is stored as '0'.
        QCOMPARE(texto("PADRAO_DIREITOS"), QString("0"));
    }

    void cnpj_data()
    {
        QTest::addColumn<QString>("verificarGuardado");
        QTest::addColumn<bool>("caixaMarcada");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("aceito");
        // caixaMarcada is the state the test gives JvCheckBox3 before saving, and aceito tells
        // whether the save goes through.
        QTest::newRow("checked, valid") << "S" << true << kCnpjValido << true;
        QTest::newRow("checked, invalid") << "S" << true << kCnpjInvalido << false;
        QTest::newRow("checked, empty") << "S" << true << "" << false;
        // The stored flag counts, not the box as the user left it.
        QTest::newRow("stored S, box unticked, invalid") << "S" << false << kCnpjInvalido << false;
        QTest::newRow("stored N, box ticked, invalid") << "N" << true << kCnpjInvalido << true;
        QTest::newRow("not checked, empty") << "N" << false << "" << true;
    }

    void cnpj()
    {
        QFETCH(QString, verificarGuardado);
        QFETCH(bool, caixaMarcada);
        QFETCH(QString, cnpj);
        QFETCH(bool, aceito);
        // Both constants are first checked against qev::Valida_CNPJ itself, so a failure here
        // points at the data, not at the screen.
        QVERIFY(qev::Valida_CNPJ(qev::TiraPontoTracoBarra(kCnpjValido)));
        QVERIFY(!qev::Valida_CNPJ(qev::TiraPontoTracoBarra(kCnpjInvalido)));
        TestDatabase t;
        definir("VERIF_CPF_CNPJ", verificarGuardado);
        definir("EMPRESA", "ANTES");
        entrar("ADMIN");
        ScriptedDialogs d;
        TFrmParametros f;
        achar<QCheckBox>(&f, "JvCheckBox3")->setChecked(caixaMarcada);
        achar<QLineEdit>(&f, "MaskEdit1")->setText(cnpj);
        achar<QLineEdit>(&f, "Edit1")->setText("DEPOIS");
        // Another tab is brought forward, so the refusal's switch back to tab 0 can be seen.
        achar<QTabWidget>(&f, "PageControl1")->setCurrentIndex(3);
        atualizar(f);
        if (aceito) {
            QCOMPARE(d.messages(), QStringList{"Parâmetros Atualizados com Sucesso!"});
            QCOMPARE(texto("EMPRESA"), QString("DEPOIS"));
            // On acceptance the box's state, not the stored flag, is what gets saved.
            QCOMPARE(texto("VERIF_CPF_CNPJ"), QString(caixaMarcada ? "S" : "N"));
        } else {
            QCOMPARE(d.messages(), QStringList{"CNPJ Inválido!"});
            QCOMPARE(texto("EMPRESA"), QString("ANTES"));
            // A refused save writes no audit row.
            QCOMPARE(logsComUsuario(), QStringList());
            QCOMPARE(f.result(), int(QDialog::Rejected));
            // Back on the company tab, where the CNPJ is.
            QCOMPARE(achar<QTabWidget>(&f, "PageControl1")->currentIndex(), 0);
        }
    }

    // After a save with the box unticked, the next opening takes any CNPJ.
    void cnpjDepoisDeDesligarAVerificacao()
    {
        TestDatabase t;
        definir("VERIF_CPF_CNPJ", "S");
        definir("CNPJ", kCnpjValido);
        entrar("ADMIN");
        ScriptedDialogs d;
        {
            TFrmParametros f;
            achar<QCheckBox>(&f, "JvCheckBox3")->setChecked(false);
            // This save stores VERIF_CPF_CNPJ as 'N'.
            atualizar(f);
        }
        {
            TFrmParametros f;
            achar<QLineEdit>(&f, "MaskEdit1")->setText(kCnpjInvalido);
            // The invalid CNPJ now saves, because the check follows the flag stored by the earlier
            // save.
            atualizar(f);
        }
        QCOMPARE(d.messages(), (QStringList{"Parâmetros Atualizados com Sucesso!", "Parâmetros Atualizados com Sucesso!"}));
        QCOMPARE(texto("CNPJ"), kCnpjInvalido);
    }

    void senhas()
    {
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        Sql q0 = linha();
        // Both password columns start out NULL in the test database.
        QVERIFY(q0.isNull("SENHA_FECHAR"));
        QVERIFY(q0.isNull("ACESSO_ESPECIAL"));
        {
            // Empty boxes keep nothing stored as nothing.
            TFrmParametros f;
            atualizar(f);
        }
        QVERIFY(linha().isNull("SENHA_FECHAR"));
        QVERIFY(linha().isNull("ACESSO_ESPECIAL"));
        {
            TFrmParametros f;
            auto* senha = achar<QLineEdit>(&f, "edtSenha");
            // Both passwords are typed unseen.
            QCOMPARE(senha->echoMode(), QLineEdit::Password);
            QCOMPARE(achar<QLineEdit>(&f, "edtAcessoEspecial")->echoMode(), QLineEdit::Password);
            // The exit password is typed only while "Solicitar Senha para Fechar o Sistema" is ticked.
            QVERIFY(!senha->isEnabled());
            achar<QCheckBox>(&f, "JvCheckBox10")->setChecked(true);
            QVERIFY(senha->isEnabled());
            // Typed in lower case; the stored hash verifies only the upper-case form.
            QTest::keyClicks(senha, "sair123");
            achar<QLineEdit>(&f, "edtAcessoEspecial")->setText("chefe");
            atualizar(f);
        }
        const QString fechar = texto("SENHA_FECHAR");
        const QString acesso = texto("ACESSO_ESPECIAL");
        QVERIFY(PasswordHash::looksHashed(fechar));
        QVERIFY(PasswordHash::verify("SAIR123", fechar));
        QVERIFY(!PasswordHash::verify("sair123", fechar));
        QVERIFY(PasswordHash::looksHashed(acesso));
        QVERIFY(PasswordHash::verify("CHEFE", acesso));
        // The stored value does not contain the password as plain text.
        QVERIFY(!fechar.contains("SAIR123"));
        {
            // The stored hash is not shown, and empty boxes keep it.
            TFrmParametros f;
            QCOMPARE(achar<QLineEdit>(&f, "edtSenha")->text(), QString());
            // The box is enabled now because FECHA_SENHA was saved as 'S' through JvCheckBox10.
            QVERIFY(achar<QLineEdit>(&f, "edtSenha")->isEnabled());
            QCOMPARE(achar<QLineEdit>(&f, "edtAcessoEspecial")->text(), QString());
            atualizar(f);
        }
        QCOMPARE(texto("SENHA_FECHAR"), fechar);
        QCOMPARE(texto("ACESSO_ESPECIAL"), acesso);
        {
            // A new one replaces it.
            TFrmParametros f;
            achar<QLineEdit>(&f, "edtAcessoEspecial")->setText("NOVA");
            atualizar(f);
        }
        // Changing only ACESSO_ESPECIAL leaves the hash in SENHA_FECHAR as it was.
        QCOMPARE(texto("SENHA_FECHAR"), fechar);
        QVERIFY(PasswordHash::verify("NOVA", texto("ACESSO_ESPECIAL")));
        QVERIFY(!PasswordHash::verify("CHEFE", texto("ACESSO_ESPECIAL")));
    }

    void abaSuporte_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("ZELADOR") << "ZELADOR" << true;
        QTest::newRow("ADMIN") << "ADMIN" << false;
        QTest::newRow("another login") << "MARIA" << false;
    }

    // Only ZELADOR sees the support tab; anyone's save keeps its four flags as they were.
    void abaSuporte()
    {
        QFETCH(QString, login);
        QFETCH(bool, visivel);
        TestDatabase t;
        definir("USAR_ANALISE_LUCROS", "S");
        definir("SER_FILIAL", "S");
        definir("PRECOS_MATRIZ", "N");
        // The four flags get a mix of 'S' and 'N', so a save that reset any of them would show.
        definir("ALTERAR_PRECOS", "S");
        entrar(login);
        ScriptedDialogs d;
        TFrmParametros f;
        auto* abas = achar<QTabWidget>(&f, "PageControl1");
        const int i = abas->indexOf(achar<QWidget>(&f, "TabSheet7"));
        // The tab is hidden while its page stays in the widget (see abreMostrandoALinha); every
        // other tab stays visible.
        QCOMPARE(abas->isTabVisible(i), visivel);
        for (int j = 0; j < abas->count(); ++j)
            if (j != i)
                QVERIFY(abas->isTabVisible(j));
        // A save made while the tab is hidden must still leave its four values unchanged.
        atualizar(f);
        Sql q = linha();
        QCOMPARE(q.text("USAR_ANALISE_LUCROS"), QString("S"));
        QCOMPARE(q.text("SER_FILIAL"), QString("S"));
        QCOMPARE(q.text("PRECOS_MATRIZ"), QString("N"));
        QCOMPARE(q.text("ALTERAR_PRECOS"), QString("S"));
    }

    // The save writes its audit row, refreshes the session's copy of the row and then
    // runs the main window's hook.
    void auditoriaECache()
    {
        TestDatabase t;
        entrar("ADMIN");
        // The session's copy is loaded before the form opens, so its refresh after the save can be
        // seen.
        tParametros().carregar();
        ScriptedDialogs d;
        int chamadas = 0;
        QString vistoPeloGancho;
        ParametrosEdicao::aoSalvarParametros([&] {
            ++chamadas;
            // Reading the session's copy inside the hook shows it was already refreshed when the
            // hook ran.
            vistoPeloGancho = tParametros().text("NOME_FANTASIA");
        });
        TFrmParametros f;
        achar<QLineEdit>(&f, "edtNomeFantasia")->setText("LOJA NOVA");
        atualizar(f);
        // Exactly one audit row, carrying the session's login.
        QCOMPARE(logsComUsuario(), QStringList{"ADMIN|Atualizou Parâmetros"});
        QCOMPARE(d.messages(), QStringList{"Parâmetros Atualizados com Sucesso!"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(tParametros().text("NOME_FANTASIA"), QString("LOJA NOVA"));
        QCOMPARE(chamadas, 1);
        QCOMPARE(vistoPeloGancho, QString("LOJA NOVA"));
    }

    // A value the database refuses: its message, nothing written, no audit row, the
    // screen stays open.
    void recusaDoBanco()
    {
        TestDatabase t;
        definir("EMPRESA", "ANTES");
        entrar("ADMIN");
        ScriptedDialogs d;
        int chamadas = 0;
        ParametrosEdicao::aoSalvarParametros([&] { ++chamadas; });
        TFrmParametros f;
        achar<QLineEdit>(&f, "Edit1")->setText("DEPOIS");
        // A logo path of 125 characters ('/', 120 'x' and ".jpg"), which the database refuses in
        // this test.
        achar<QLineEdit>(&f, "JvFilenameEdit1")->setText("/" + QString(120, u'x') + ".jpg");
        atualizar(f);
        // Exactly one message is shown, of the error kind, and it is not the success text.
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(d.shown().first().kind, MessageKind::Error);
        QVERIFY(!d.messages().contains("Parâmetros Atualizados com Sucesso!"));
        QCOMPARE(texto("EMPRESA"), QString("ANTES"));
        QCOMPARE(logsComUsuario(), QStringList());
        // The hook did not run.
        QCOMPARE(chamadas, 0);
        QVERIFY(f.result() != QDialog::Accepted);
    }

    void fecharNaoGrava()
    {
        TestDatabase t;
        definir("EMPRESA", "ANTES");
        entrar("ADMIN");
        ScriptedDialogs d;
        TFrmParametros f;
        achar<QLineEdit>(&f, "Edit1")->setText("DEPOIS");
        // Closing drops the edit: nothing is written, no audit row is added and no message
        // appears.
        achar<QPushButton>(&f, "btnFechar")->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(texto("EMPRESA"), QString("ANTES"));
        QCOMPARE(logsComUsuario(), QStringList());
        QVERIFY(d.texts().isEmpty());
    }

    void logotipo()
    {
        TestDatabase t;
        entrar("ADMIN");
        ScriptedDialogs d;
        QString atualVisto;
        // The chooser is given the box's current path and returns the path to use.
        setEscolhaArquivoLogo([&](QWidget*, const QString& atual) {
            atualVisto = atual;
            return QString("/srv/loja/img/logo nova.jpg");
        });
        TFrmParametros f;
        auto* edit = achar<QLineEdit>(&f, "JvFilenameEdit1");
        edit->setText("/antigo.bmp");
        achar<QToolButton>(&f, "btnLogo")->click();
        QCOMPARE(atualVisto, QString("/antigo.bmp"));
        QCOMPARE(edit->text(), QString("/srv/loja/img/logo nova.jpg"));
        // Giving up in the dialog keeps the path.
        setEscolhaArquivoLogo([](QWidget*, const QString&) { return QString(); });
        achar<QToolButton>(&f, "btnLogo")->click();
        QCOMPARE(edit->text(), QString("/srv/loja/img/logo nova.jpg"));
        // A path typed between quotation marks loses them.
        edit->setText("\"C:\\Minhas Imagens\\logo.jpg\"");
        // The quotation marks are stripped on editingFinished, emitted here by hand.
        emit edit->editingFinished();
        QCOMPARE(edit->text(), QString("C:\\Minhas Imagens\\logo.jpg"));
        atualizar(f);
        QCOMPARE(texto("LOGO"), QString("C:\\Minhas Imagens\\logo.jpg"));
    }

    void abertaPeloNome()
    {
        TestDatabase t;
        entrar("ADMIN");
        // Registering lets abrirTela open the screen by its class name.
        registrarTelaParametros();
        QVERIFY(telaRegistrada("TFrmParametros"));
        QString aberta;
        // The opener takes the place of running the dialog modally: it records the dialog's object
        // name and title and answers Rejected.
        setModalOpener([&](QDialog* tela) {
            aberta = tela->objectName() + "|" + tela->windowTitle();
            return int(QDialog::Rejected);
        });
        QVERIFY(abrirTela("TFrmParametros"));
        // The object name is the class name without its leading T.
        QCOMPARE(aberta, QString("FrmParametros|Parâmetros"));
    }

    // Without the PARAMETROS right the screen doesn't open by its name, and a screen made
    // directly saves nothing: the row, the audit and the cached parameters stay as they were.
    void semDireitoNadaMuda()
    {
        TestDatabase t;
        entrar("ADMIN");
        // The right that entrar granted is taken away again.
        Sessao::atual().PARAMETROS = false;
        registrarTelaParametros();
        tParametros().carregar();
        bool aberta = false;
        setModalOpener([&](QDialog*) {
            aberta = true;
            return int(QDialog::Rejected);
        });
        ScriptedDialogs d;
        // abrirTela refuses, the opener is never called, and the refusal message is shown.
        QVERIFY(!abrirTela("TFrmParametros"));
        QVERIFY(!aberta);
        QCOMPARE(d.messages(), QStringList{"Usuário sem Permissão para Acessar Parâmetros!"});

        d.clear();
        const auto antes = fotografia();
        // Built directly, bypassing abrirTela's check, so the save must check the right itself.
        TFrmParametros f;
        f.show();
        achar<QLineEdit>(&f, "Edit1")->setText("OUTRA EMPRESA");
        achar<QLineEdit>(&f, "edtAcessoEspecial")->setText("INVASOR");
        atualizar(f);
        QCOMPARE(d.messages(), QStringList{"Usuário sem Permissão para Alterar Parâmetros!"});
        QCOMPARE(fotografia(), antes);
        QVERIFY(logsComUsuario().isEmpty());
        QVERIFY(f.isVisible());
        // The session's copy still holds the old company name.
        QCOMPARE(tParametros().text("EMPRESA"), antes.value("EMPRESA"));
    }
};

QTEST_MAIN(TstParametros)
#include "tst_parametros.moc"
