// Employee editor and list: the confirm checks under VERIF_CPF_CNPJ, the duplicate CPF that
// counts dismissed employees, texts and the time-clock password as saved, the photo with its
// versions (Cancel and a refused write leave the files as they were), and the list's default
// employee, dismissal and print of the current employee.

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "FixturesPessoal.h"
#include "PasswordHash.h"
#include "QuantidadeEdit.h"
#include "TestDatabase.h"
#include "UnitCadFuncionarios.h"
#include "UnitCaptura.h"
#include "UnitFuncionarios.h"
#include "UnitRelFuncionarios.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

using namespace fixtures;

namespace {

// One temporary home serves the whole run: initTestCase points ORVALITH_HOME at it and
// cleanupTestCase deletes it, so every photo path the tests build or expect sits under it.
QTemporaryDir* g_home = nullptr;
QString home() { return g_home->path(); }
// Folder where employee photos are written; cleanup empties it after each test so that a file-list
// comparison sees only what that test left there.
QString pastaFunc() { return home() + "/img/func"; }

// Writes a 16x16 image of one solid colour as JPEG; the tests tell photo files apart by their
// colour, not by their bytes.
void jpeg(const QString& caminho, QColor cor)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(cor);
    img.save(caminho, "JPG");
}

// JPEG is lossy, so the centre pixel is compared channel by channel with a margin under 20 instead
// of exactly; a saved red read back as (250,2,1) still counts as Qt::red.
bool corParecida(const QString& caminho, QColor cor)
{
    const QColor c = QImage(caminho).pixelColor(8, 8);
    return qAbs(c.red() - cor.red()) < 20 && qAbs(c.green() - cor.green()) < 20 && qAbs(c.blue() - cor.blue()) < 20;
}

// Reloads the stored settings first and then overrides VERIF_CPF_CNPJ, so each test starts from
// the stored settings plus this one flag and the override is not undone by the reload.
void verificarCpf(bool sim)
{
    tParametros().carregar();
    tParametros().set("VERIF_CPF_CNPJ", QString(sim ? "S" : "N"));
}

// Sets the text directly: no key events are sent and focus does not move.
void digitar(QWidget* ed, const char* nome, const QString& texto)
{
    achar<QLineEdit>(ed, nome)->setText(texto);
}

// A new employee's required boxes.
void preencher(QWidget* ed, const QString& cpf, const QString& nome)
{
    // The CPF box gets focus before its text and then loses it to the name box, so whatever the
    // form does when the CPF box is left runs as it would at the keyboard.
    auto* c = achar<QLineEdit>(ed, "edtCPF");
    c->setFocus();
    c->setText(cpf);
    digitar(ed, "edtNome", nome);
    achar<QLineEdit>(ed, "edtNome")->setFocus();
    digitar(ed, "edtRG", "12345");
    // Brazilian money format: dots for thousands, comma for decimals.
    digitar(ed, "edtSalario", "1.500,00");
}

QString coluna(const QString& chave, const QString& col)
{
    // The column name goes into the SQL text through comNomes while the key is bound; a missing
    // row gives "(sem linha)", which tests compare against to prove that nothing was written.
    Sql q(comNomes("SELECT %1 FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K", {col}));
    q.bind("K", chave).exec();
    return q.next() ? q.text(0) : QString("(sem linha)");
}

} // namespace

class TstCadFuncionarios : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The variable is set before any form is built so photo paths resolve under the temporary
        // home; the white nofoto.jpg is the placeholder the tests later expect as a new employee's
        // photo.
        g_home = new QTemporaryDir;
        qputenv("ORVALITH_HOME", home().toUtf8());
        QDir(home()).mkpath("img/func");
        jpeg(home() + "/img/nofoto.jpg", Qt::white);
    }
    void cleanupTestCase() { delete g_home; }
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    void cleanup()
    {
        // Drops the modal opener and capture source a test installed, since their lambdas capture
        // that test's locals by reference, then deletes the photo files it wrote.
        setModalOpener({});
        definirFonteCaptura({});
        Clock::reset();
        for (const QString& f : QDir(pastaFunc()).entryList(QDir::Files))
            QFile::remove(pastaFunc() + "/" + f);
    }

    void verificacoes_data()
    {
        QTest::addColumn<bool>("verif");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("rg");
        QTest::addColumn<QString>("esperado"); // empty: saved
        // Each row changes one thing from the valid "tudo certo" row; an empty esperado means the
        // employee must be saved.
        QTest::newRow("sem nome") << true << "" << "52998224725" << "1" << "Funcionário Inválido!";
        // With the check off an empty or short CPF is still refused; only the digit check is
        // skipped, as the "inválido sem verificar" row, which saves, shows.
        QTest::newRow("CPF vazio, sem verificar") << false << "ANA" << "" << "1" << "CPF Inválido!";
        QTest::newRow("CPF incompleto") << false << "ANA" << "5299822" << "1" << "CPF Inválido!";
        QTest::newRow("CPF inválido verificado") << true << "ANA" << "52998224700" << "1" << "CPF Inválido!";
        QTest::newRow("CPF inválido sem verificar") << false << "ANA" << "52998224700" << "1" << "";
        QTest::newRow("sem RG") << true << "ANA" << "52998224725" << "" << "Número do R.G. Inválido!";
        // Bruno is inserted as dismissed below, and his CPF still blocks the new employee.
        QTest::newRow("CPF de demitido") << true << "ANA" << "11144477735" << "1"
                                         << "O Funcionário com este CPF Já Está Cadastrado ou Já Foi Excluído do Sistema!";
        // The apostrophe and accent check that the name is stored exactly as typed.
        QTest::newRow("tudo certo") << true << "D'ÁVILA" << "52998224725" << "1" << "";
    }
    void verificacoes()
    {
        QFETCH(bool, verif);
        QFETCH(QString, nome);
        QFETCH(QString, cpf);
        QFETCH(QString, rg);
        QFETCH(QString, esperado);
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(verif);
        // A dismissed employee whose CPF the duplicate row clashes with.
        funcionario({Bruno, "BRUNO", "1.000,00", "0,00", false, true});
        TFrmCadFuncionarios ed("I", {}, nullptr);
        mostrar(ed);
        QCOMPARE(achar<QLabel>(&ed, "lblCodFuncionario")->text(), QString("0001"));
        preencher(&ed, cpf, nome);
        digitar(&ed, "edtRG", rg);
        // Messages raised while the boxes were filled are dropped, so last() and messages().last()
        // see only what the confirm said.
        d.clear();
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // Counting by code rather than by CPF works for every row, including those whose CPF is
        // empty or invalid.
        const int novos = contar("SELECT COUNT(*) FROM FUNCIONARIO WHERE COD_FUNCIONARIO = '0001'");
        if (esperado.isEmpty()) {
            QCOMPARE(novos, 1);
            QVERIFY(d.last().startsWith("Operação Executada com Sucesso!\n---(CADASTRO DE FUNCIONÁRIO)---\n    Código: 0001"));
            Sql q("SELECT NOME, DEMITIDO, FOTO FROM FUNCIONARIO WHERE COD_FUNCIONARIO = '0001'");
            q.exec();
            q.next();
            QCOMPARE(q.text(0), nome);
            QCOMPARE(q.text(1), QString("N"));
            // Confirm without a capture writes the placeholder as the photo file.
            QVERIFY(q.text(2).startsWith(pastaFunc()));
            QVERIFY(corParecida(q.text(2), Qt::white));
        } else {
            QCOMPARE(novos, 0);
            QCOMPARE(d.messages().last(), esperado);
            // A refusal leaves the form open for correction.
            QVERIFY(ed.isVisible());
        }
    }

    // Typed as at the keyboard from where the form opens: the name, Enter, the CPF, Enter, the
    // RG.
    void enterPassaPeloCpf()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        TFrmCadFuncionarios ed("I", {}, nullptr);
        mostrar(ed);
        // The form opens with the name box focused, so keys sent to a null target land on whatever
        // widget has focus, as real typing would.
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&ed, "edtNome"));
        QTest::keyClicks(nullptr, "ANA LIMA");
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&ed, "edtCPF"));
        QTest::keyClicks(nullptr, "52998224725");
        // The second Return must move from the CPF box to the RG box; the checks below then find
        // the CPF shown with its mask and no dialog raised on the way.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QTest::keyClicks(nullptr, "12345");
        QCOMPARE(achar<QLineEdit>(&ed, "edtCPF")->text(), QString("529.982.247-25"));
        QCOMPARE(achar<QLineEdit>(&ed, "edtRG")->text(), QString("12345"));
        QCOMPARE(d.texts(), QStringList());
    }

    void horariosEPontoNaoSolicitado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        TFrmCadFuncionarios ed("I", {}, nullptr);
        mostrar(ed);
        preencher(&ed, "52998224725", "ANA");
        // Turning the weekday request on and then off must also clear the Saturday request and the
        // times set while it was on; the saved row shows each of them reset to N or 00:00.
        achar<QCheckBox>(&ed, "chkSolicitaPonto")->setChecked(true);
        achar<QCheckBox>(&ed, "chkSolicitaPontoSab")->setChecked(true);
        achar<QTimeEdit>(&ed, "edtTurno1Ent")->setTime(QTime(8, 0));
        achar<QTimeEdit>(&ed, "edtCargaSab")->setTime(QTime(4, 0));
        achar<QCheckBox>(&ed, "chkSolicitaPonto")->setChecked(false);
        // Typed in lower case; the stored hash must verify against ABC123, the same upper-casing
        // the time-clock fixtures use when they set a password.
        digitar(&ed, "edtSenhaPonto", "abc123");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(linhasDe("SELECT SOLICITA_PONTO, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, TURNO_1_ENT, CARGA_HORARIA_SAB "
                          "FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K",
                          {{"K", Ana}}),
                 QStringList{"N|N|N|00:00:00.000|00:00:00.000"});
        // looksHashed shows the plain text was not stored; verify shows the hash is of the
        // upper-cased typing.
        const QString senha = coluna(Ana, "SENHA_PONTO");
        QVERIFY(PasswordHash::looksHashed(senha));
        QVERIFY(PasswordHash::verify("ABC123", senha));

        // Altered: the password box comes empty and, left empty, keeps the password.
        TFrmCadFuncionarios alt("A", Ana, nullptr);
        mostrar(alt);
        QVERIFY(achar<QLineEdit>(&alt, "edtSenhaPonto")->text().isEmpty());
        achar<QPushButton>(&alt, "btnConfirmar")->click();
        // The whole stored string is compared, not just verified: a re-hash with a new salt would
        // give a different string.
        QCOMPARE(coluna(Ana, "SENHA_PONTO"), senha);

        // Viewed: nothing can be typed, but the financial history's page can be opened.
        TFrmCadFuncionarios ver("V", Ana, nullptr);
        mostrar(ver);
        QVERIFY(!achar<QPushButton>(&ver, "btnConfirmar")->isEnabled());
        QVERIFY(!achar<QLineEdit>(&ver, "edtSenhaPonto")->isEnabled());
        QVERIFY(!achar<QCheckBox>(&ver, "chkSolicitaPonto")->isEnabled());
        // The tab control stays enabled in view mode so TabSheet4 can be reached while the edit
        // boxes are off.
        auto* abas = achar<QTabWidget>(&ver, "PageControl1");
        QVERIFY(abas->isEnabled());
        abas->setCurrentWidget(achar<QWidget>(&ver, "TabSheet4"));
        QVERIFY(achar<QTableView>(&ver, "DBGridHistoricoFinanc")->isEnabled());
        // Its rows keep their status colours: the screen's zebra does not paint over them.
        QVERIFY(dynamic_cast<ColorirPorLinha*>(achar<QTableView>(&ver, "DBGridHistoricoFinanc")->itemDelegate()));
    }

    // The admission date (and any other date box) must be a calendar date or blank; a
    // percentage beyond its column is refused naming the box. Nothing is written either way.
    void dataOuValorForaDoCampo_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString data = QStringLiteral("A data informada em \"%1\" não existe no calendário: digite o dia, o mês e o ano "
                                            "de uma data válida (dd/mm/aaaa)!");
        // 31/02 and 29/02/2025 do not exist; an all-zero typing must be refused too, not read as a
        // blank date.
        QTest::newRow("admissão 31/02/2026") << "edtDataAdmissao" << "31022026" << data.arg("Admissão");
        QTest::newRow("admissão 00/00/0000") << "edtDataAdmissao" << "00000000" << data.arg("Admissão");
        QTest::newRow("demissão 29/02/2025") << "edtDataDemissao" << "29022025" << data.arg("Demissão");
        // Nine digits go past the column's limit; the message names the box and the maximum it
        // accepts.
        QTest::newRow("INSS 100.000.000") << "edtInss" << "100000000"
                                          << QStringLiteral("O valor informado em \"Desconto INSS (%)\" é maior do que o campo "
                                                            "aceita: o máximo é 9.999.999,99!");
    }
    void dataOuValorForaDoCampo()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        TFrmCadFuncionarios ed("I", {}, nullptr);
        mostrar(ed);
        preencher(&ed, "52998224725", "ANA");
        auto* box = achar<QLineEdit>(&ed, qPrintable(caixa));
        box->setFocus();
        box->selectAll();
        if (qobject_cast<DataEdit*>(box) && valor.size() == 8)
            box->setText(valor);   // left so by typing its parts apart: eight digits in a row are refused as typed
        else
            QTest::keyClicks(box, valor);
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        // Exactly one message, and focus goes back to the box that was refused.
        QCOMPARE(d.messages(), QStringList{mensagem});
        QVERIFY(!ed.confirmado());
        QCOMPARE(QApplication::focusWidget(), box);
        // Ana is the key of the CPF preencher typed, so no row under it means nothing was
        // inserted.
        QCOMPARE(coluna(Ana, "NOME"), QString("(sem linha)"));
    }

    // An employee stored with an invalid CPF (an import): opening to alter says so, and with
    // the check asked for the employee is saved only once the CPF is put right.
    void cpfGuardadoInvalidoAoAlterar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        const QString invalido = QStringLiteral("111.111.111-12");
        funcionario({invalido, "ANA", "1.000,00"});
        TFrmCadFuncionarios ed("A", invalido, nullptr);
        mostrar(ed);
        // The warning comes when the form opens, before anything is typed.
        QCOMPARE(d.messages(), QStringList{"CPF Inválido!"});
        achar<QLineEdit>(&ed, "edtNome")->setText("ANA MARIA");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("CPF Inválido!"));
        QVERIFY(!ed.confirmado());
        // The first confirm wrote nothing: the old name is still stored.
        QCOMPARE(coluna(invalido, "NOME"), QString("ANA"));
        auto* c = achar<QLineEdit>(&ed, "edtCPF");
        c->setText("52998224725");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(ed.confirmado());
        // After the CPF is corrected the row is found under Ana's key, the CPF typed, with the new
        // name.
        QCOMPARE(coluna(Ana, "NOME"), QString("ANA MARIA"));
    }

    // Both phones stored as a mobile's bare eleven digits are saved whole by a confirmation that
    // did not touch them.
    void celularGuardadoVoltaInteiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(false);
        funcionario({Ana, "ANA", "1.000,00"});
        // FONE holds bare digits and FONE_2 is already masked; after a confirm that touched
        // neither, both must come back masked with all eleven digits.
        executar("UPDATE FUNCIONARIO SET FONE = '31999998888', FONE_2 = '(31)98888-7777'", {});
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        QCOMPARE(caixa(&ed, "edtFone1")->text(), "(31)99999-8888");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(ed.confirmado());
        QCOMPARE(coluna(Ana, "FONE") + u'|' + coluna(Ana, "FONE_2"), QString("(31)99999-8888|(31)98888-7777"));
    }

    void alteracaoParaCpfDeDemitido()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        funcionario({Ana, "ANA", "1.000,00"});
        funcionario({Bruno, "BRUNO", "1.000,00", "0,00", false, true});
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        auto* c = achar<QLineEdit>(&ed, "edtCPF");
        c->setFocus();
        c->setText("11144477735");
        achar<QLineEdit>(&ed, "edtNome")->setFocus();
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(),
                 QString("O Funcionário com este CPF Já Está Cadastrado ou Já Foi Excluído do Sistema!"));
        // The refused confirm left the stored row untouched.
        QCOMPARE(coluna(Ana, "NOME"), QString("ANA"));
        // Keeping the same CPF skips the check.
        c->setText("52998224725");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(d.last().contains("---(ALTERAÇÂO DE FUNCIONÁRIO)---"));
    }

    void tresCapturasECancelar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        // The photo file is named after the CPF's digits.
        const QString atual = pastaFunc() + "/52998224725.jpg";
        jpeg(atual, Qt::red);
        funcionario({Ana, "ANA", "1.000,00"});
        executar("UPDATE FUNCIONARIO SET FOTO = :F", {{"F", atual}});
        QString arquivo = home() + "/camera.jpg";
        // The capture source reads camera.jpg, which the loop repaints before each click, so each
        // capture brings a different colour.
        definirFonteCaptura([&] { return std::make_unique<FonteSimulada>(arquivo); });
        Roteiro roteiro;
        // The scripted capture window confirms at once, so each btnAlterarImg click completes a
        // capture with no one at the screen.
        roteiro.telas["FrmCaptura"] = [](QDialog* c) {
            c->show();
            achar<QPushButton>(c, "btnConfirmar")->click();
        };
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        QVERIFY(achar<QPushButton>(&ed, "btnExcluirImg")->isEnabled());
        for (QColor cor : {QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)}) {
            jpeg(arquivo, cor);
            achar<QPushButton>(&ed, "btnAlterarImg")->click();
            // Each capture replaces the current photo file at once, under the same name.
            QVERIFY(corParecida(atual, cor));
        }
        // Roteiro records each capture window opened: one per click.
        QCOMPARE(roteiro.abertas.size(), 3);
        achar<QPushButton>(&ed, "btnCancelar")->click();
        // Cancel brings back the photo the form opened with (red), not the last capture, and
        // leaves no other file in the folder.
        QCOMPARE(QDir(pastaFunc()).entryList(QDir::Files), QStringList{"52998224725.jpg"});
        QVERIFY(corParecida(atual, Qt::red));
    }

    void gravacaoRecusadaNaoMexeNaFoto()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        const QString atual = pastaFunc() + "/52998224725.jpg";
        jpeg(atual, Qt::red);
        funcionario({Ana, "ANA", "1.000,00"});
        executar("UPDATE FUNCIONARIO SET FOTO = :F", {{"F", atual}});
        // The database refuses this employee's write.
        {
            // The constraint refuses only this name, so the failure comes from the database write
            // itself after the form has accepted the input; the braces let the query go before the
            // form is built.
            Sql("ALTER TABLE FUNCIONARIO ADD CONSTRAINT CK_TESTE_RECUSA CHECK (NOME <> 'RECUSADO')").exec();
        }
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        // The photo is deleted on the form before the refused confirm; the file on disk must still
        // be there afterwards.
        achar<QPushButton>(&ed, "btnExcluirImg")->click();
        digitar(&ed, "edtNome", "RECUSADO");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(ed.isVisible());
        // The refusal is shown as an error and the form stays open.
        QCOMPARE(d.shown().last().kind, MessageKind::Error);
        QVERIFY(corParecida(atual, Qt::red));
        QCOMPARE(QDir(pastaFunc()).entryList(QDir::Files), QStringList{"52998224725.jpg"});
        QCOMPARE(coluna(Ana, "NOME"), QString("ANA"));
    }

    void trocaDeCpfLevaAFoto()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        const QString antiga = pastaFunc() + "/52998224725.jpg";
        jpeg(antiga, Qt::red);
        funcionario({Ana, "ANA", "1.000,00"});
        executar("UPDATE FUNCIONARIO SET FOTO = :F", {{"F", antiga}});
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        auto* c = achar<QLineEdit>(&ed, "edtCPF");
        c->setFocus();
        // The new CPF renames the photo file to the new digits, keeps its image (red) and stores
        // the new path; the old file is gone.
        c->setText("12345678909");
        achar<QLineEdit>(&ed, "edtNome")->setFocus();
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(QDir(pastaFunc()).entryList(QDir::Files), QStringList{"12345678909.jpg"});
        QVERIFY(corParecida(pastaFunc() + "/12345678909.jpg", Qt::red));
        // The row now sits under Carla's key, the CPF typed.
        QCOMPARE(coluna(Carla, "FOTO"), pastaFunc() + "/12345678909.jpg");
    }

    void fotoAusenteMostraPadrao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        jpeg(home() + "/segredo.jpg", Qt::red);
        funcionario({Ana, "ANA", "1.000,00"});
        // The stored path leaves img/func through ".." to an existing file; the form treats it as
        // no photo: no message, delete off, and the confirm writes the white placeholder under the
        // CPF's name.
        executar("UPDATE FUNCIONARIO SET FOTO = :F", {{"F", home() + "/img/func/../../segredo.jpg"}});
        TFrmCadFuncionarios ed("A", Ana, nullptr);
        mostrar(ed);
        QVERIFY(d.messages().isEmpty());
        QVERIFY(!achar<QPushButton>(&ed, "btnExcluirImg")->isEnabled());
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QVERIFY(corParecida(pastaFunc() + "/52998224725.jpg", Qt::white));
    }

    void listaPadraoDemissaoEImpressao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        verificarCpf(true);
        funcionario({Ana, "ANA", "1.000,00"});
        TFrmFuncionarios lista(nullptr);
        mostrar(lista);
        auto* grade = achar<QTableView>(&lista, "dbgPrin");
        // Two rows: Ana and the default employee, whose key 000.000.000-00 is selected next.
        QCOMPARE(grade->model()->rowCount(), 2);
        QVERIFY(lista.selecionarChave("000.000.000-00"));
        // The default employee can be neither altered nor dismissed; both buttons answer with a
        // message instead.
        achar<QPushButton>(&lista, "btnAlterar")->click();
        QCOMPARE(d.messages().last(), QString("Impossível Alterar Esse Funcionário - Padrão do Sistema!"));
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(d.messages().last(), QString("Impossível Excluir Esse Funcionário - Padrão do Sistema!"));

        QVERIFY(lista.selecionarChave(Ana));
        Roteiro roteiro;
        QString preset;
        // The report window only records which employee its combo starts on; printing from the
        // list must preset it to the current row.
        roteiro.telas["FrmRelFuncionarios"] = [&](QDialog* r) {
            preset = achar<QComboBox>(r, "cbFuncionarios")->currentData().toString();
        };
        achar<QPushButton>(&lista, "btnImprimir")->click();
        QCOMPARE(preset, Ana);

        // A search of an amount shows money: "0,00" when left empty, dots when left, none
        // while typed in; it finds the employee of that salary.
        lista.Filtros();
        achar<QRadioButton>(&lista, "rbSalario")->click();
        auto* valor = achar<QLineEdit>(&lista, "edtFiltro");
        // editingFinished is emitted by hand since no focus really leaves the box; empty gives
        // "0,00".
        emit valor->editingFinished();
        QCOMPARE(valor->text(), QString("0,00"));
        valor->setText("1000");
        emit valor->editingFinished();
        QCOMPARE(valor->text(), QString("1.000,00"));
        QFocusEvent entrou(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(valor, &entrou);
        // Focus in drops the thousands dots but keeps the decimals, so 1.000,00 becomes 1000,00,
        // which is also the text the log line records.
        QCOMPARE(valor->text(), QString("1000,00"));
        QTest::keyClick(valor, Qt::Key_Return);
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(contaLog("Tentou Localizar Funcionário de Salário Base R$ -> 1000,00"), 1);

        // The next question, the dismissal confirmation, is answered yes.
        d.answer(true);
        QVERIFY(lista.selecionarChave(Ana));
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(d.questions().last(), QString("Deseja Realmente Excluir esse Funcionário?"));
        QCOMPARE(d.messages().last(), QString("Funcionário Excluído com Sucesso!"));
        QCOMPARE(coluna(Ana, "DEMITIDO"), QString("S"));
        // The search stays: no active employee has that salary now, and the dismissed one
        // who has it is under "Demitidos".
        QCOMPARE(grade->model()->rowCount(), 0);
        // With no row left, altering and dismissing turn off.
        QVERIFY(!achar<QPushButton>(&lista, "btnAlterar")->isEnabled());
        QVERIFY(!achar<QPushButton>(&lista, "btnExcluir")->isEnabled());
        achar<QRadioButton>(&lista, "rbDemitidos")->click();
        QCOMPARE(grade->model()->rowCount(), 1);
        // Column 1 of the grid holds the name.
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QString("ANA"));
    }
};

QTEST_MAIN(TstCadFuncionarios)
#include "tst_cadfuncionarios.moc"
