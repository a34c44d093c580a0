// Customer editor: the confirm checks in their order, insert and alteration with the key
// change, a faithful round trip of every box, and the photo captured through the capture form.

#include "Clientes.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "OutraEstacao.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadClientes.h"
#include "UnitCaptura.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Owned by the test case: created in initTestCase and deleted in cleanupTestCase, so home() and
// everything built on it may be used only between those two slots.
QTemporaryDir* g_home = nullptr;

QString home() { return g_home->path(); }

// Writes a 16×16 JPEG filled with one colour. It makes the white placeholder, a customer's stored
// photo, and each frame the simulated camera hands to the capture form.
void jpeg(const QString& caminho, QColor cor)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(cor);
    img.save(caminho, "JPG");
}

// Compares only the centre pixel (8,8), and allows each channel to differ by less than 20, because
// JPEG compression moves colours slightly. For example, a saved pure red read back as 252,1,0
// still matches Qt::red, while white against red fails on green and blue.
bool corParecida(const QString& caminho, QColor cor)
{
    const QColor c = QImage(caminho).pixelColor(8, 8);
    return qAbs(c.red() - cor.red()) < 20 && qAbs(c.green() - cor.green()) < 20 && qAbs(c.blue() - cor.blue()) < 20;
}

// Reloads the session's parameters first, so these three settings replace values in a freshly read
// copy. PADRAO_CNPJ defaults to "N", a new customer as a natural person, for the tests that don't
// look at the default type.
void parametros(const QString& verifDoc, const QString& verifIE, const QString& padraoCnpj = "N")
{
    tParametros().carregar();
    tParametros().set("VERIF_CPF_CNPJ", verifDoc);
    tParametros().set("VERIF_IE", verifIE);
    tParametros().set("PADRAO_CNPJ", padraoCnpj);
}

// Sets the text directly, without keystrokes. Whatever the box formats or filters while typing is
// bypassed here, and the tests that need it type with QTest::keyClicks instead.
void digitar(QWidget* ed, const char* nome, const QString& texto)
{
    achar<QLineEdit>(ed, nome)->setText(texto);
}

// Every column of one customer row, so a before-and-after comparison catches a change to any
// field, not only the ones a test names.
QStringList linhaCliente(const QString& chave)
{
    return linhasDe("SELECT * FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", chave}});
}

} // namespace

class TstCadClientes : public QObject {
    Q_OBJECT
private slots:
    // The program is pointed at the temporary folder through ORVALITH_HOME. There it finds img/cli
    // for customer photos and img/nofoto.jpg, the placeholder. Several tests rely on the
    // placeholder being white to tell it apart from red, green and blue photos.
    void initTestCase()
    {
        g_home = new QTemporaryDir;
        qputenv("ORVALITH_HOME", home().toUtf8());
        QDir(home()).mkpath("img/cli");
        jpeg(home() + "/img/nofoto.jpg", Qt::white);
    }
    void cleanupTestCase() { delete g_home; }
    // The clock is fixed on 15/06/2026, so the registration date written on insert is predictable
    // ("2026-06-15" in incluirGravaETudoVoltaIgual).
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    // Removes the capture hooks and every file in img/cli. Otherwise one test's photos would reach
    // the next, and the tests that compare the folder's listing exactly would fail.
    void cleanup()
    {
        setModalOpener({});
        definirFonteCaptura({});
        Clock::reset();
        for (const QString& f : QDir(home() + "/img/cli").entryList(QDir::Files))
            QFile::remove(home() + "/img/cli/" + f);
    }

    // The PADRAO_CNPJ value and the person type the new-customer form must open with. Only "N"
    // gives a natural person; "S" and an empty value both give a legal entity.
    void abreComOTipoPadrao_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<bool>("pj");
        QTest::newRow("N: pessoa física") << "N" << false;
        QTest::newRow("S: pessoa jurídica") << "S" << true;
        QTest::newRow("vazio: pessoa jurídica") << "" << true;
    }
    void abreComOTipoPadrao()
    {
        QFETCH(QString, padrao);
        QFETCH(bool, pj);
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "N", padrao);
        // With the highest customer code set to 0041, the code the form proposes for a new
        // customer is expected to be 0042, one past it.
        executar("UPDATE CLIENTE SET COD_CLIENTE = '0041' WHERE ID_CLIENTE = '000.000.000-00'", {});
        TFrmCadClientes ed("I", {}, nullptr);
        QCOMPARE(achar<QRadioButton>(&ed, "rbPJ")->isChecked(), pj);
        QCOMPARE(achar<QLabel>(&ed, "lblCpf_Cnpj")->text(), pj ? QString("CNPJ:") : QString("CPF:"));
        QCOMPARE(achar<QLabel>(&ed, "lblRG_InscEst")->text(), pj ? QString("Inscrição Estadual:") : QString("RG:"));
        QCOMPARE(achar<QLabel>(&ed, "lblCodCliente")->text(), QString("0042"));
        QCOMPARE(achar<QLabel>(&ed, "lblUsuario")->text(), QString("ADMIN"));
        QCOMPARE(ed.windowTitle(), QString("Novo Cliente"));
    }

    // Rows with a number each pass every earlier check and fail only the numbered one, with its
    // message and the box that must get the focus. This pins the order in which Confirm checks.
    // Rows without a number must pass every check, and their empty focus column marks success.
    void verificacoesEmOrdem_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("verifDoc");
        QTest::addColumn<QString>("verifIE");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("rg");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const QString ok = "Operação Executada com Sucesso!";
        const QString dup = "Este CPF/CNPJ Já Está Cadastrado ou Já Foi Excluído do Sistema!";
        QTest::newRow("1 nome antes de tudo") << "F" << "N" << "S" << "" << "" << "" << "" << "Cliente Inválido!" << "edtNome";
        QTest::newRow("2 cpf com dígito errado") << "F" << "S" << "N" << "ANA" << "12345678900" << "1" << "" << "CPF Inválido!" << "edtCpf_Cnpj";
        QTest::newRow("3 cpf vazio sem verificar") << "F" << "N" << "N" << "ANA" << "" << "1" << "" << "CPF Inválido!" << "edtCpf_Cnpj";
        QTest::newRow("3 cpf incompleto sem verificar") << "F" << "N" << "N" << "ANA" << "123" << "1" << "" << "CPF Inválido!" << "edtCpf_Cnpj";
        // With VERIF_CPF_CNPJ off, a complete CPF with a wrong check digit is accepted. An empty
        // or short one is still refused (the two rows numbered 3).
        QTest::newRow("cpf qualquer sem verificar") << "F" << "N" << "N" << "ANA" << "12345678900" << "1" << "" << ok << "";
        QTest::newRow("4 cnpj com dígito errado") << "J" << "S" << "N" << "ACME" << "11222333000100" << "" << "" << "CNPJ Inválido!" << "edtCpf_Cnpj";
        QTest::newRow("5 cnpj vazio sem verificar") << "J" << "N" << "N" << "ACME" << "" << "" << "" << "CNPJ Inválido!" << "edtCpf_Cnpj";
        QTest::newRow("6 rg vazio") << "F" << "S" << "S" << "ANA" << "12345678909" << "" << "" << "Número do R.G. Inválido!" << "edtRG_InscEst";
        QTest::newRow("7 inscrição inválida") << "J" << "S" << "S" << "ACME" << "11222333000181" << "123" << "SP" << "Inscrição Estadual Inválida!" << "edtRG_InscEst";
        QTest::newRow("8 inscrição vazia sem verificar") << "J" << "N" << "N" << "ACME" << "11222333000181" << "" << "" << "Inscrição Estadual Inválida!" << "edtRG_InscEst";
        QTest::newRow("isento passa") << "J" << "S" << "S" << "ACME" << "11222333000181" << "ISENTO" << "SP" << ok << "";
        QTest::newRow("9 estado vazio") << "F" << "S" << "S" << "ANA" << "12345678909" << "1" << "" << "Estado Inválido!" << "edtUF";
        // The key of the deleted customer inserted below. It is refused as a duplicate even though
        // that row is marked EXCLUIDO = 'S'.
        QTest::newRow("10 chave de excluído") << "F" << "S" << "N" << "ANA" << "11144477735" << "1" << "" << dup << "edtCpf_Cnpj";
    }
    void verificacoesEmOrdem()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, verifDoc);
        QFETCH(QString, verifIE);
        QFETCH(QString, nome);
        QFETCH(QString, chave);
        QFETCH(QString, rg);
        QFETCH(QString, uf);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TestDatabase t;
        ScriptedDialogs d;
        parametros(verifDoc, verifIE);
        // A deleted customer whose key the last row types, to show that deleted rows still count
        // for the duplicate check.
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, EXCLUIDO) VALUES ('111.444.777-35', 'EX', 'S')", {});
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        if (tipo == "J")
            achar<QRadioButton>(&ed, "rbPJ")->click();
        digitar(&ed, "edtNome", nome);
        digitar(&ed, "edtCpf_Cnpj", chave);
        digitar(&ed, "edtRG_InscEst", rg);
        digitar(&ed, "edtUF", uf);
        // The row count before Confirm, so the test can tell whether exactly one customer was
        // added or none.
        const int antes = contar("SELECT COUNT(*) FROM CLIENTE");
        // The name typed last: the key box was left before Confirm.
        achar<QLineEdit>(&ed, "edtNome")->setFocus();
        // Dialogs shown while the form was opened are dropped, so only Confirm's messages are
        // checked.
        d.clear();
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(!d.messages().isEmpty());
        QVERIFY2(d.messages().first().startsWith(mensagem), qPrintable(d.messages().first()));
        // An empty focus means success: one row more and the form confirmed. Otherwise only the
        // one message appears, nothing is written, the form stays open, and the focus is on the
        // box that failed.
        if (foco.isEmpty()) {
            QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE"), antes + 1);
            QVERIFY(ed.confirmado());
        } else {
            QCOMPARE(d.messages().size(), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE"), antes);
            QVERIFY(ed.isVisible());
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        }
    }

    void incluirGravaETudoVoltaIgual()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // CPF checking is on, so the valid key 123.456.789-09 typed as bare digits must pass.
        parametros("S", "N");
        {
            TFrmCadClientes ed("I", {}, nullptr);
            mostrar(ed);
            achar<QRadioButton>(&ed, "rbPF")->click();
            // The key, phone, postcode and spouse's CPF are typed as bare digits. The expected row
            // below has them stored formatted, for example 3133334444 as (31)3333-4444 and
            // 30140071 as 30140-071.
            digitar(&ed, "edtCpf_Cnpj", "12345678909");
            digitar(&ed, "edtNome", "ANA D'ÁVILA");
            digitar(&ed, "edtRG_InscEst", "MG123");
            digitar(&ed, "edtFone1", "3133334444");
            digitar(&ed, "edtCEP", "30140071");
            digitar(&ed, "edtCpfdoConjuge", "52998224725");
            // 29/02/1980 is a leap day, so the date edit must accept it and store 1980-02-29.
            achar<DataEdit>(&ed, "edtDataNasc")->setData(QDate(1980, 2, 29));
            achar<DinheiroEdit>(&ed, "edtLimiteCredito")->setText("1.500,00");
            achar<DinheiroEdit>(&ed, "edtAluguel")->setText("700,50");
            achar<QCheckBox>(&ed, "chkSPC")->setChecked(true);
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            // The success message carries the customer's code and name exactly as saved, including
            // the apostrophe and accented letter in the name.
            QCOMPARE(d.messages(), QStringList{"Operação Executada com Sucesso!\n---(CADASTRO DE CLIENTE)---\n    Código: 0001\n"
                                               "    Nome: ANA D'ÁVILA\n"});
        }
        // The expected row maps "1.500,00" to 1500 and "700,50" to 700.5. Untouched dates are null
        // and the registration date is the fixed clock's day. The photo path lies inside img/cli,
        // named after the key's digits.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO_PESSOA), NOME, FONE_1, CEP, CPF_CONJUGE, DATA_NASCIMENTO, DATA_EXPED, INCLUSAO_SPC, "
                          "LIMITE, ALUGUEL, TRIM(SPC), USUARIO, TRIM(COD_CLIENTE), DATA_CADASTRO, ID_FUNCIONARIO, FONE_2, FOTO "
                          "FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"F|ANA D'ÁVILA|(31)3333-4444|30140-071|529.982.247-25|1980-02-29|null|null|1500|700.5|S|ADMIN|0001|"
                             "2026-06-15|null||"
                             + QDir(home()).filePath("img/cli/12345678909.jpg")});
        // Exactly one audit row for the insert, naming the formatted key and the name.
        QCOMPARE(logs(), QStringList{"Incluiu Cliente de CPF / CNPJ -> 123.456.789-09 (ANA D'ÁVILA)"});
        // Without a captured photo the placeholder was saved as the photo.
        QVERIFY(corParecida(home() + "/img/cli/12345678909.jpg", Qt::white));

        // Opened and confirmed unchanged, the row stays exactly as it was.
        const QStringList antes = linhaCliente("123.456.789-09");
        d.clear();
        {
            // "A" opens the same key for alteration. Confirming without touching anything must
            // rewrite every column with the value it already had.
            TFrmCadClientes ed("A", "123.456.789-09", nullptr);
            mostrar(ed);
            QCOMPARE(ed.windowTitle(), QString("Alterar Cliente"));
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QCOMPARE(d.messages().size(), 1);
            QVERIFY(d.messages().first().contains("---(ALTERAÇÂO DE CLIENTE)---"));
        }
        QCOMPARE(linhaCliente("123.456.789-09"), antes);
    }

    // A date that is not on the calendar, or an amount its column can't hold, is refused with
    // the box named and the focus on it; nothing is written. A blank date stays allowed.
    void caixaForaDoCampoRecusada_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString data = QStringLiteral("A data informada em \"%1\" não existe no calendário: digite o dia, o mês e o ano "
                                            "de uma data válida (dd/mm/aaaa)!");
        const QString grande = QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita: o máximo é 9.999.999,99!");
        QTest::newRow("nascimento 31/02") << "edtDataNasc" << "31022026" << data.arg("Nascimento");
        QTest::newRow("nascimento 00/00/0000") << "edtDataNasc" << "00000000" << data.arg("Nascimento");
        QTest::newRow("expedição 31/04") << "edtDataExped" << "31042026" << data.arg("Data da Expedição");
        QTest::newRow("expedição pela metade") << "edtDataExped" << "1204" << data.arg("Data da Expedição");
        QTest::newRow("limite 99.999.999,99") << "edtLimiteCredito" << "99999999,99" << grande.arg("Limite de Crédito");
        QTest::newRow("renda 99.999.999,99") << "edtRenda" << "99.999.999,99" << grande.arg("Renda");
        QTest::newRow("aluguel 10.000.000,00") << "edtAluguel" << "10000000" << grande.arg("Valor do Aluguel");
    }
    void caixaForaDoCampoRecusada()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "N");
        // Counted before the form opens, to prove the refused Confirm wrote nothing.
        const QStringList antes = linhasDe("SELECT COUNT(*) FROM CLIENTE");
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        achar<QRadioButton>(&ed, "rbPF")->click();
        digitar(&ed, "edtCpf_Cnpj", "12345678909");
        digitar(&ed, "edtNome", "ANA");
        digitar(&ed, "edtRG_InscEst", "MG123");
        auto* box = achar<QLineEdit>(&ed, qPrintable(caixa));
        box->setFocus();
        box->selectAll();
        // For a date box, setText leaves the eight digits exactly as written. Any other value,
        // including the four-digit half date, is typed key by key.
        if (qobject_cast<DataEdit*>(box) && valor.size() == 8)
            box->setText(valor);   // left so by typing its parts apart: eight digits in a row are refused as typed
        else
            QTest::keyClicks(box, valor);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // Exactly one message, naming the box's label, with the form still open and the focus on
        // the offending box.
        QCOMPARE(d.messages(), QStringList{mensagem});
        QVERIFY(!ed.confirmado());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(linhasDe("SELECT COUNT(*) FROM CLIENTE"), antes);
        QCOMPARE(logs(), QStringList{});

        // Mended, the same form saves; the largest amount the column holds is taken as it is.
        d.clear();
        // Mending: a date box is cleared, since a blank date is allowed, and a money box gets
        // 9.999.999,99, the largest value the column holds.
        if (qobject_cast<DataEdit*>(box)) {
            box->clear();
        } else {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "9999999,99");
        }
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY2(ed.confirmado(), qPrintable(d.messages().join('|')));
        // Both dates must be null: the rejected one was cleared, and the other was never touched.
        QCOMPARE(linhasDe("SELECT DATA_NASCIMENTO, DATA_EXPED FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"null|null"});
        // Only the money rows check the stored amount, in the column that matches the box that was
        // mended.
        if (!qobject_cast<DataEdit*>(box))
            QCOMPARE(linhasDe(QStringLiteral("SELECT %1 FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'")
                                  .arg(caixa == "edtLimiteCredito" ? "LIMITE" : caixa == "edtRenda" ? "RENDA" : "ALUGUEL")),
                     QStringList{"9999999.99"});
    }

    // A money box takes no minus sign: what it shows is what is saved.
    void dinheiroSemSinal()
    {
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        auto* limite = achar<DinheiroEdit>(&ed, "edtLimiteCredito");
        limite->setFocus();
        limite->selectAll();
        // The minus sign is dropped as it is typed, so the text and the parsed value both show
        // five reais.
        QTest::keyClicks(limite, "-5,00");
        QCOMPARE(limite->text(), QString("5,00"));
        QCOMPARE(limite->valor(), std::optional<Money>(Money::fromReais(5)));
    }

    // The first alteration keeps the key, so the row is not checked against itself as a duplicate.
    // The second changes the key, first to a deleted customer's key, which is refused, then to a
    // free one, which is accepted.
    void alterarChecaDuplicadaSoComChaveNova()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        // Stored by MARIA with a birth date and code 0007. All three must survive the key change
        // made by another user.
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, COD_CLIENTE, USUARIO, DATA_NASCIMENTO) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', '0007', 'MARIA', :D)", {{"D", QDate(1970, 1, 2)}});
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, EXCLUIDO) VALUES ('111.444.777-35', 'EX', 'S')", {});
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (1, '123.456.789-09')", {});
        {
            TFrmCadClientes ed("A", "123.456.789-09", nullptr);
            mostrar(ed);
            digitar(&ed, "edtNome", "ANA MARIA");
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QVERIFY(ed.confirmado());
        }
        {
            TFrmCadClientes ed("A", "123.456.789-09", nullptr);
            mostrar(ed);
            digitar(&ed, "edtCpf_Cnpj", "11144477735");
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QCOMPARE(d.messages().last(), QString("Este CPF/CNPJ Já Está Cadastrado ou Já Foi Excluído do Sistema!"));
            digitar(&ed, "edtCpf_Cnpj", "52998224725");
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QVERIFY(ed.confirmado());
        }
        QCOMPARE(linhasDe("SELECT NOME, TRIM(COD_CLIENTE), USUARIO, DATA_NASCIMENTO FROM CLIENTE WHERE ID_CLIENTE = '529.982.247-25'"),
                 QStringList{"ANA MARIA|0007|MARIA|1970-01-02"});
        // The receivable that pointed at the old key now points at the new one.
        QCOMPARE(linhasDe("SELECT ID_CLIENTE FROM RECEBER"), QStringList{"529.982.247-25"});
    }

    // Another workstation changes the customer's key while this one alters it: the confirmation
    // changes no row, so it is refused with what happened; no audit row, no success, and
    // nothing of this workstation is written (the other one's change stands).
    void alteracaoDeChaveMudadaEmOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, COD_CLIENTE) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', '0007')", {});
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (1, '123.456.789-09')", {});
        TFrmCadClientes ed("A", "123.456.789-09", nullptr);
        mostrar(ed);
        achar<QLineEdit>(&ed, "edtFone1")->setText("(31)3333-4444");

        // The other workstation reads the customer and saves it under a new key with
        // Clientes::alterar. It runs on its own connection to the same test database, and terminar
        // waits for it to finish.
        OutraEstacao b(t.path(), [](Database& db) {
            Clientes::Dados dados = Clientes::ler("123.456.789-09", db);
            dados.insert("ID_CLIENTE", QStringLiteral("529.982.247-25"));
            Clientes::alterar("123.456.789-09", dados, {}, db);
        });
        QVERIFY(b.terminar());
        QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        const QStringList antes = logs();

        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // The only dialog text is the one for a row that no longer exists under the key the form
        // was opened with.
        QCOMPARE(d.texts(), QStringList{RegistroAusente::Texto});
        QVERIFY(!ed.confirmado());
        QCOMPARE(logs(), antes);
        // The row now carries only the other workstation's key, and the phone typed on this form
        // is not there.
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, COALESCE(FONE_1, '') FROM CLIENTE WHERE NOME = 'ANA'"), QStringList{"529.982.247-25|"});
        QCOMPARE(linhasDe("SELECT ID_CLIENTE FROM RECEBER"), QStringList{"529.982.247-25"});
    }

    // A text stored longer than its box takes (the employer, 30 characters to type, 50 in the
    // column, as the migration and the union of databases write it) is saved back whole by
    // a confirmation that did not touch it.
    void textoGuardadoMaiorQueACaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        // 46 characters: more than the box's 30, within the column's 50.
        const QString empresa = "COMPANHIA MINEIRA DE ESTOFADOS E COLCHOES LTDA";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, COD_CLIENTE, EMPRESA) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', '0007', :E)", {{"E", empresa}});
        TFrmCadClientes ed("A", "123.456.789-09", nullptr);
        mostrar(ed);
        QCOMPARE(achar<QLineEdit>(&ed, "edtEmpresa")->text(), empresa);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(ed.confirmado());
        QCOMPARE(linhasDe("SELECT EMPRESA FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"), QStringList{empresa});
        // A new customer's employer is typed up to the box's limit.
        TFrmCadClientes novo("I", {}, nullptr);
        // Only a newly typed value is held to the box's limit; a stored longer one was shown whole
        // above.
        QCOMPARE(achar<QLineEdit>(&novo, "edtEmpresa")->maxLength(), 30);
    }

    // Phones stored as the migration and the support import write them (a mobile's eleven digits
    // bare, a landline padded) are shown whole in every phone box, and a confirmation that did
    // not touch them saves every digit; a mobile typed is taken whole. The list's search by
    // phone finds a mobile and a landline alike.
    void celularGuardadoVoltaInteiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, COD_CLIENTE) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', '0007')", {});
        // The fax a landline padded, every other phone a mobile.
        executar("UPDATE CLIENTE SET FONE_1 = :M1, FONE_2 = :M2, FAX = :L, REF_COM_1_FONE = :M3, REF_COM_2_FONE = :M4, "
                 "REF_COM_3_FONE = :M5, REF_BANC_1_FONE = :M6, REF_BANC_2_FONE = :M7, AVAL_FONE = :M8 WHERE ID_CLIENTE = :C",
                 {{"M1", "31999998888"}, {"M2", "31999998888"}, {"L", "3133334444   "}, {"M3", "31999998888"},
                  {"M4", "31999998888"}, {"M5", "31999998888"}, {"M6", "31999998888"}, {"M7", "31999998888"},
                  {"M8", "31999998888"}, {"C", "123.456.789-09"}});
        const QString fones = "SELECT FONE_1, FONE_2, FAX, REF_COM_1_FONE, REF_COM_2_FONE, REF_COM_3_FONE, REF_BANC_1_FONE, "
                              "REF_BANC_2_FONE, AVAL_FONE FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'";
        const int colunas = 9;
        // Nine phone columns, all expected back as (31)99999-8888 except index 2, the fax, which
        // comes back as (31)3333-4444 with its padding gone.
        QStringList esperado(colunas, "(31)99999-8888");
        esperado[2] = "(31)3333-4444";
        {
            TFrmCadClientes ed("A", "123.456.789-09", nullptr);
            mostrar(ed);
            QCOMPARE(caixa(&ed, "edtFone1")->text(), "(31)99999-8888");
            QCOMPARE(caixa(&ed, "edtRefEmpresaTel1")->text(), "(31)99999-8888");
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QVERIFY(ed.confirmado());
        }
        QCOMPARE(linhasDe(fones), QStringList{esperado.join(u'|')});
        {
            // Typed at the keyboard, a mobile in the second phone.
            TFrmCadClientes ed("A", "123.456.789-09", nullptr);
            mostrar(ed);
            // Switches to the second page of the tabs before the second phone box gets the focus
            // and is typed into.
            achar<QTabWidget>(&ed, "PageControl1")->setCurrentIndex(1);
            QLineEdit* fone2 = caixa(&ed, "edtFone2");
            fone2->setFocus();
            fone2->selectAll();
            QTest::keyClicks(fone2, "11987654321");
            achar<QPushButton>(&ed, "btnConfirmar")->click();
            QVERIFY(ed.confirmado());
        }
        // Only the second phone changed, so only that column of the expected row is updated.
        esperado[1] = "(11)98765-4321";
        QCOMPARE(linhasDe(fones), QStringList{esperado.join(u'|')});
        // The search by phone finds the mobile and the landline.
        for (const auto& [campo, texto] : {std::pair{"Telefone (2)", "98765-4321"}, std::pair{"Fax", "3333-4444"}}) {
            Clientes::Selecao s;
            s.categoria = Clientes::Categoria::Busca;
            s.texto = QString::fromLatin1(texto);
            for (int i = 0; i < Clientes::camposBusca().size(); ++i)
                if (Clientes::camposBusca()[i].titulo == QString::fromUtf8(campo))
                    s.campo = i;
            Sql sql = Clientes::consultar(s);
            QVERIFY2(sql.next(), campo);
            QCOMPARE(sql.text("ID_CLIENTE"), "123.456.789-09");
        }
    }

    void verNaoGrava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST) VALUES ('123.456.789-09', 'ANA', 'F', '1')", {});
        // "V" opens in view mode: nothing can be edited or confirmed.
        TFrmCadClientes ed("V", "123.456.789-09", nullptr);
        mostrar(ed);
        QVERIFY(!achar<QPushButton>(&ed, "btnConfirmar")->isEnabled());
        QVERIFY(!achar<QLineEdit>(&ed, "edtNome")->isEnabled());
        QVERIFY(!achar<QRadioButton>(&ed, "rbPJ")->isEnabled());
        QVERIFY(!achar<QPushButton>(&ed, "btnExcluirImg")->isEnabled());
        // The tabs stay open: the purchase history can be looked at, its grid in reach.
        auto* abas = achar<QTabWidget>(&ed, "PageControl1");
        QVERIFY(abas->isEnabled() && abas->tabBar()->isEnabled());
        abas->setCurrentWidget(achar<QWidget>(&ed, "TabSheet4"));
        QVERIFY(achar<QTableView>(&ed, "DBGridListagemPedidos")->isEnabled());
        // The sales keep their status colours: the screen's zebra does not paint over them.
        QVERIFY(!dynamic_cast<ColorirDBG*>(achar<QTableView>(&ed, "DBGridListagemPedidos")->itemDelegate()));
        // F10 has no effect here: no message appears and the form stays open. Only F12 closes it,
        // as a cancellation without any audit row.
        QTest::keyClick(&ed, Qt::Key_F10);
        QVERIFY(d.messages().isEmpty());
        QVERIFY(ed.isVisible());
        QTest::keyClick(&ed, Qt::Key_F12);
        QVERIFY(ed.cancelado());
        QVERIFY(logs().isEmpty());
    }

    void fotoComVersoes_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("duas capturas e cancelar") << false;
        QTest::newRow("duas capturas e confirmar") << true;
    }
    // The stored photo is red. Each capture immediately overwrites the stored file with the
    // camera's colour: first green, then blue. Cancelling must bring the red back, and confirming
    // must keep the blue. Either way, img/cli must hold only that one file.
    void fotoComVersoes()
    {
        QFETCH(bool, confirmar);
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        const QString atual = home() + "/img/cli/12345678909.jpg";
        jpeg(atual, Qt::red);
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, FOTO) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', :F)", {{"F", atual}});
        // The camera shows a file; each capture a new colour.
        QString arquivo = home() + "/camera.jpg";
        // The lambda holds arquivo by reference, so each simulated source reads the frame the loop
        // has just written.
        definirFonteCaptura([&] { return std::make_unique<FonteSimulada>(arquivo); });
        // Every FrmCaptura that opens is shown and confirmed at once. abertas records each
        // opening, so the test can check that two captures happened.
        Roteiro roteiro;
        roteiro.telas["FrmCaptura"] = [](QDialog* c) {
            c->show();
            achar<QPushButton>(c, "btnConfirmar")->click();
        };
        TFrmCadClientes ed("A", "123.456.789-09", nullptr);
        mostrar(ed);
        QVERIFY(achar<QPushButton>(&ed, "btnExcluirImg")->isEnabled());
        auto* chave = achar<QLineEdit>(&ed, "edtCpf_Cnpj");
        chave->setFocus();
        achar<QLineEdit>(&ed, "edtNome")->setFocus();   // leaving the key box allows the capture
        QVERIFY(achar<QPushButton>(&ed, "btnAlterarImg")->isEnabled());
        for (QColor cor : {QColor(Qt::green), QColor(Qt::blue)}) {
            jpeg(arquivo, cor);
            achar<QPushButton>(&ed, "btnAlterarImg")->click();
            QVERIFY(corParecida(atual, cor));
        }
        QCOMPARE(roteiro.abertas, (QStringList{"FrmCaptura", "FrmCaptura"}));
        // No bitmap copy of the capture may be left in the home folder.
        QVERIFY(!QFile::exists(home() + "/12345678909.bmp"));
        achar<QPushButton>(&ed, confirmar ? "btnConfirmar" : "btnCancelar")->click();
        QCOMPARE(QDir(home() + "/img/cli").entryList(QDir::Files), QStringList{"12345678909.jpg"});
        QVERIFY(corParecida(atual, confirmar ? Qt::blue : Qt::red));
    }

    // "Cancelar" clicked (or F12) on a new customer with nothing typed closes the form at
    // once: leaving the empty key box for the button is no reason to check the CPF.
    void cancelarNovoVazio_data()
    {
        QTest::addColumn<bool>("clicando");
        QTest::newRow("clique em Cancelar") << true;
        QTest::newRow("F12") << false;
    }
    // The form opens with the focus on the empty key box. Leaving it for Cancel must not start the
    // CPF check.
    void cancelarNovoVazio()
    {
        QFETCH(bool, clicando);
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&ed, "edtCpf_Cnpj"));
        if (clicando)
            QTest::mouseClick(achar<QPushButton>(&ed, "btnCancelar"), Qt::LeftButton);
        else
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F12);
        // No dialog of any kind was shown.
        QCOMPARE(d.texts().join(" | "), QString());
        QVERIFY(ed.cancelado());
        QVERIFY(!ed.isVisible());
    }

    void novoCanceladoNaoDeixaFoto()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        // The simulated source is made without a file here, yet a capture still leaves a photo
        // named after the typed key in img/cli.
        definirFonteCaptura([] { return std::make_unique<FonteSimulada>(); });
        Roteiro roteiro;
        roteiro.telas["FrmCaptura"] = [](QDialog* c) {
            c->show();
            achar<QPushButton>(c, "btnConfirmar")->click();
        };
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        auto* chave = achar<QLineEdit>(&ed, "edtCpf_Cnpj");
        chave->setFocus();
        // The key is typed first and the box is then left for the name. The capture button is used
        // only after that.
        chave->setText("12345678909");
        achar<QLineEdit>(&ed, "edtNome")->setFocus();
        achar<QPushButton>(&ed, "btnAlterarImg")->click();
        QVERIFY(QFile::exists(home() + "/img/cli/12345678909.jpg"));
        achar<QPushButton>(&ed, "btnCancelar")->click();
        // Cancelling a new customer removes the photo captured for it. The single row counted is
        // the one the test database already holds, so nothing was inserted.
        QCOMPARE(QDir(home() + "/img/cli").entryList(QDir::Files), QStringList{});
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE"), 1);
    }

    void fotoForaDaPastaMostraPadrao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        jpeg(home() + "/segredo.jpg", Qt::red);
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, FOTO) "
                 "VALUES ('123.456.789-09', 'ANA', 'F', '1', :F)", {{"F", home() + "/img/cli/../../segredo.jpg"}});
        TFrmCadClientes ed("A", "123.456.789-09", nullptr);
        mostrar(ed);
        // Opening the form shows no message about the photo.
        QVERIFY(d.messages().isEmpty());
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // The outside file was neither shown nor copied: the placeholder became the photo.
        QVERIFY(corParecida(home() + "/img/cli/12345678909.jpg", Qt::white));
    }

    void avalistaDaLoja()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, ENDERECO, COMPLEMENTO, CIDADE, RG_INSC_EST, FONE_1) "
                 "VALUES ('529.982.247-25', 'BIA', 'RUA A', 'CENTRO', 'BH', '99', '(31)1111-2222')", {});
        // More customers named before her than the box reads at first.
        for (int n = 0; n < 260; ++n)
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES (:C, :N)",
                     {{"C", QString("900.000.%1-00").arg(n, 3, 10, QChar('0'))}, {"N", QString("ANA %1").arg(n, 3, 10, QChar('0'))}});
        TFrmCadClientes ed("I", {}, nullptr);
        mostrar(ed);
        auto* loja = achar<QCheckBox>(&ed, "chkClienteLoja");
        auto* cb = achar<QComboBox>(&ed, "cbCliente");
        QVERIFY(!cb->isEnabled());
        // Ticking the store-customer box enables the combo and disables the typed guarantor
        // fields.
        loja->setChecked(true);
        QVERIFY(cb->isEnabled());
        QVERIFY(!achar<QLineEdit>(&ed, "edtNomeAval")->isEnabled());
        // BIA is not in the combo until typing searches for her.
        QVERIFY(cb->findData("529.982.247-25") < 0);   // not read yet
        QTest::keyClicks(cb, "bia");
        QCOMPARE(cb->currentData().toString(), QString("529.982.247-25"));
        QCOMPARE(achar<QLineEdit>(&ed, "edtNomeAval")->text(), QString("BIA"));
        // The guarantor's neighbourhood is taken from her COMPLEMENTO column.
        QCOMPARE(achar<QLineEdit>(&ed, "edtBairroAval")->text(), QString("CENTRO"));
        QCOMPARE(achar<QLineEdit>(&ed, "edtCNPJ_CPFAval")->text(), QString("529.982.247-25"));
        QCOMPARE(achar<QLineEdit>(&ed, "edtTelAval")->displayText(), QString("(31)1111-2222"));
        // Unticking the box resets the combo to its first item and enables the typed fields again.
        loja->setChecked(false);
        QCOMPARE(cb->currentIndex(), 0);
        QVERIFY(achar<QLineEdit>(&ed, "edtNomeAval")->isEnabled());

        // A customer whose guarantor is hers opens with her chosen.
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, AVAL_CLIENTE_LOJA, AVAL_CPF) "
                 "VALUES ('111.444.777-35', 'CAIO', 'F', 'S', '529.982.247-25')", {});
        TFrmCadClientes alt("A", "111.444.777-35", nullptr);
        mostrar(alt);
        QCOMPARE(achar<QComboBox>(&alt, "cbCliente")->currentData().toString(), QString("529.982.247-25"));
        QCOMPARE(achar<QComboBox>(&alt, "cbCliente")->currentText(), QString("BIA"));
    }
};

QTEST_MAIN(TstCadClientes)
#include "tst_cadclientes.moc"
