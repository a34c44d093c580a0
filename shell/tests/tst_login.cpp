// Login: the users list, the password check against the salted hash, the rights, the
// audit row and the login form's layout by PC type.

#include "Acesso.h"
#include "Clock.h"
#include "Dialogs.h"
#include "PasswordHash.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitAcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A user with the rights given ('S' for each listed column, NULL for the others).
int novoUsuario(const QString& login, const QString& senha, const QStringList& direitos = {})
{
    // The insert and every rights update share one transaction, committed just before returning,
    // so the user and its rights are in place before the code under test reads them.
    Transaction tx;
    Sql q("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (:L, :S) RETURNING ID_USUARIO");
    // The password is upper-cased before hashing. Given "Rosa'12", the stored hash is that of
    // "ROSA'12", which is why the tests below can type it in upper or lower case and still log in.
    q.bind("L", login).bind("S", PasswordHash::make(senha.toUpper())).exec();
    // RETURNING gives a single row; next() moves onto it so the new ID can be read.
    q.next();
    const int id = q.integer("ID_USUARIO");
    // identifiers from the test's own list
    for (const QString& d : direitos)
        Sql(comNomes("UPDATE USUARIO SET %1 = 'S' WHERE ID_USUARIO = :ID", {d})).bind("ID", id).exec();
    tx.commit();
    return id;
}

} // namespace

class TstLogin : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test begins with an empty session and a fixed clock, so the audit row written at
        // login carries a known date and time that can be compared exactly.
        Sessao::atual().limpar();
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(8, 30, 0)));
    }
    // Clock::reset drops the fixed time after each test.
    void cleanup() { Clock::reset(); }

    void senhaCertaCarregaUsuarioDireitosELog()
    {
        TestDatabase t;
        // Three rights are set to 'S'; the checks below expect every other right of the session to
        // stay false.
        const int id = novoUsuario("MARIA", "Rosa'12", {"INCLUI", "MOVIMENTOS", "RELATORIOS_PARTIC"});
        Sessao& s = Sessao::atual();
        // The apostrophe is just a character of the password.
        QVERIFY(Acesso::Entrar("MARIA", "ROSA'12", s));
        QCOMPARE(s.usuario, QString("MARIA"));
        QCOMPARE(s.idUsuario, id);
        QVERIFY(s.INCLUI && s.MOVIMENTOS && s.RELATORIOS_PARTIC);
        QVERIFY(!s.ALTERA && !s.EXCLUI && !s.CONSULTA && !s.IMPRIME && !s.UTILITARIOS && !s.PARAMETROS && !s.USUARIOS
                && !s.ACESSO_TOTAL);

        // One successful login must leave exactly one audit row, stamped with the fixed clock's
        // date and time.
        Sql q("SELECT USUARIO, OPERACAO, DATA, HORA FROM LOG");
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        q.next();
        QCOMPARE(q.text("USUARIO"), QString("MARIA"));
        QCOMPARE(q.text("OPERACAO"), QString("Acessou o Sistema"));
        QCOMPARE(q.date("DATA"), QDate(2026, 3, 10));
        QCOMPARE(q.time("HORA"), QTime(8, 30, 0));
    }

    // Typed as at the keyboard: the user, Enter, the password, Enter, Enter … and in.
    void enterDoUsuarioParaASenha()
    {
        TestDatabase t;
        // The PC type is set before the form is built, since the form picks its layout from it
        // when it is constructed (see formularioPorTipoDePC).
        Sessao::atual().auxTipoPC = "NORMA";
        ScriptedDialogs d;
        TFrmAcesso f;
        mostrar(f);
        // A null widget sends the keys to whichever widget has focus, so this follows the real
        // focus order, starting in the user box.
        QTest::keyClicks(nullptr, "admin");
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        // Enter in the user box hands focus to the password edit.
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&f, "JvEdit2"));
        QTest::keyClicks(nullptr, TestDatabase::adminPassword());
        // The login typed in lower case shows upper-cased in the combo, and the password edit
        // upper-cases its text as well.
        QCOMPARE(achar<QComboBox>(&f, "cbUsuario")->currentText(), QString("ADMIN"));
        QCOMPARE(achar<QLineEdit>(&f, "JvEdit2")->text(), TestDatabase::adminPassword().toUpper());
        // At most three Enters are sent, and sending stops once the form is no longer visible.
        for (int i = 0; i < 3 && f.isVisible(); ++i)
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(Sessao::atual().usuario, QString("ADMIN"));
    }

    void senhaDigitadaEmMinusculas()
    {
        TestDatabase t;
        // The password typed in lower case still logs in, and this login carries ACESSO_TOTAL.
        QVERIFY(Acesso::Entrar("ADMIN", TestDatabase::adminPassword().toLower(), Sessao::atual()));
        QVERIFY(Sessao::atual().ACESSO_TOTAL);
    }

    void recusado_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::newRow("senha errada") << "MARIA" << "ROSA";
        QTest::newRow("senha vazia") << "MARIA" << "";
        QTest::newRow("login desconhecido") << "MARIO" << "ROSA'12";
        // Unlike the password, the login is matched in its own case: the lower-case login is
        // refused.
        QTest::newRow("login em outra caixa") << "maria" << "ROSA'12";
        // A password shaped like SQL is treated as plain text and is simply wrong.
        QTest::newRow("senha que parece SQL") << "MARIA" << "' OR '1'='1";
    }
    void recusado()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        TestDatabase t;
        novoUsuario("MARIA", "Rosa'12", {"INCLUI"});
        Sessao& s = Sessao::atual();
        // On any refusal the session stays empty, no right is set and no login audit row is
        // written.
        QVERIFY(!Acesso::Entrar(login, senha, s));
        QVERIFY(s.usuario.isEmpty());
        QVERIFY(!s.INCLUI);
        QCOMPARE(contaLog("Acessou o Sistema"), 0);
    }

    // A stored value that is not a whole hash (cut, emptied, hand-edited) opens for no
    // password, the right one included.
    void senhaGuardadaMalformada_data()
    {
        QTest::addColumn<QString>("guardada");
        const QString certa = PasswordHash::make("ROSA");
        const QStringList p = certa.split('$');
        // A fresh hash splits on '$' into four fields; each row below spoils one field (index 0, 1
        // or 3) or replaces the whole string.
        QCOMPARE(p.size(), 4);
        auto com = [&](int i, const QString& v) {
            QStringList q = p;
            q[i] = v;
            return q.join('$');
        };
        QTest::newRow("hash vazio") << com(3, "");
        QTest::newRow("hash cortado ao meio") << com(3, p[3].left(p[3].size() / 2));
        // The last field is decoded from Base64, one byte is dropped and it is encoded again,
        // giving valid Base64 of the wrong length.
        QTest::newRow("hash sem o último byte") << com(3, QByteArray::fromBase64(p[3].toLatin1()).chopped(1).toBase64());
        // Only the first three fields are kept, so both the last separator and the last field are
        // gone.
        QTest::newRow("hash sem o '$' final") << p.mid(0, 3).join('$');
        QTest::newRow("voltas zero") << com(1, "0");
        QTest::newRow("voltas não numéricas") << com(1, "X");
        QTest::newRow("outro algoritmo") << com(0, "MD5");
        QTest::newRow("só o prefixo") << "PBKDF2-SHA256$";
        QTest::newRow("vazia") << "";
    }
    void senhaGuardadaMalformada()
    {
        QFETCH(QString, guardada);
        // The verifier itself must refuse the right password, an empty one and a wrong one for
        // each malformed value, before Entrar is tried.
        for (const char* senha : {"ROSA", "", "OUTRA"})
            QVERIFY2(!PasswordHash::verify(senha, guardada), senha);
        TestDatabase t;
        const int id = novoUsuario("MARIA", "ROSA");
        // The stored value is overwritten directly, so it never passes through PasswordHash::make.
        Sql("UPDATE USUARIO SET SENHA = :S WHERE ID_USUARIO = :ID").bind("S", guardada).bind("ID", id).exec();
        QVERIFY(!Acesso::Entrar("MARIA", "ROSA", Sessao::atual()));
        QVERIFY(!Acesso::Entrar("MARIA", "", Sessao::atual()));
        QVERIFY(Sessao::atual().usuario.isEmpty());
    }

    void duasLinhasIguaisRecusam()
    {
        TestDatabase t;
        novoUsuario("JOAO", "X1");
        novoUsuario("JOAO", "X1");
        // Two rows with the same login and the same password are refused rather than one of them
        // being picked.
        QVERIFY(!Acesso::Entrar("JOAO", "X1", Sessao::atual()));
        // The same login with another password is one match: that one logs in.
        novoUsuario("PEDRO", "P1");
        novoUsuario("PEDRO", "P2");
        QVERIFY(Acesso::Entrar("PEDRO", "P2", Sessao::atual()));
    }

    void usuarioNaLixeiraNaoEntra()
    {
        TestDatabase t;
        const int id = novoUsuario("ANA", "A1");
        novoUsuario("BETO", "B1");
        // The list holds the ADMIN that the test database provides, plus the two users created
        // here.
        QCOMPARE(Acesso::usuariosAtivos(), (QStringList{"ADMIN", "ANA", "BETO"}));
        // A row in ANULACAO with the user's ID takes that user out of the active list and stops
        // its login.
        Sql("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:ID)").bind("ID", id).exec();
        QCOMPARE(Acesso::usuariosAtivos(), (QStringList{"ADMIN", "BETO"}));
        QVERIFY(!Acesso::Entrar("ANA", "A1", Sessao::atual()));
    }

    void formularioPorTipoDePC_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("ponto");
        QTest::addColumn<bool>("acesso");
        QTest::newRow("NORMA") << "NORMA" << true << true;
        QTest::newRow("CAIXA") << "CAIXA" << false << true;
        QTest::newRow("VENDA") << "VENDA" << false << true;
        QTest::newRow("CREDI") << "CREDI" << false << true;
        QTest::newRow("vazio") << "" << false << false;
        // The type is matched in its own case: lower-case "norma" counts as unknown, like an empty
        // type, and shows Panel2 in place of the login panel and button.
        QTest::newRow("desconhecido") << "norma" << false << false;
    }
    void formularioPorTipoDePC()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, ponto);
        QFETCH(bool, acesso);
        TestDatabase t;
        Sessao::atual().auxTipoPC = tipo;
        TFrmAcesso f;
        QCOMPARE(!f.Panel1->isHidden(), ponto);
        QCOMPARE(!f.JvPanel1->isHidden(), acesso);
        QCOMPARE(!f.JvXPButton1->isHidden(), acesso);
        QCOMPARE(!f.Panel2->isHidden(), !acesso);
        // The cancel button shows for every type, and the user combo holds just the one user of
        // the test database.
        QVERIFY(!f.JvXPButton2->isHidden());
        QCOMPARE(f.cbUsuario->count(), 1);
    }

    void formularioErraDepoisAcerta()
    {
        TestDatabase t;
        novoUsuario("MARIA", "ROSA");
        Sessao::atual().auxTipoPC = "NORMA";
        ScriptedDialogs dlg;
        TFrmAcesso f;
        f.cbUsuario->setCurrentText("MARIA");
        QTest::keyClicks(f.JvEdit2, "rosinha");
        // Keys typed into the password edit arrive upper-cased.
        QCOMPARE(f.JvEdit2->text(), QString("ROSINHA"));
        f.JvXPButton1->click();
        QCOMPARE(dlg.messages(), QStringList{"Usuário ou Senha Inválido(a)!"});
        // A failed login clears both boxes, leaves FECHOU at 0 and leaves the dialog not accepted,
        // so the user can try again on the same form.
        QCOMPARE(f.cbUsuario->currentIndex(), -1);
        QVERIFY(f.cbUsuario->currentText().isEmpty());
        QVERIFY(f.JvEdit2->text().isEmpty());
        QCOMPARE(f.FECHOU, 0);
        QCOMPARE(f.result(), int(QDialog::Rejected));

        dlg.clear();
        // The user is reselected by index, after the failed attempt left the index at -1.
        f.cbUsuario->setCurrentIndex(f.cbUsuario->findText("MARIA"));
        QTest::keyClicks(f.JvEdit2, "rosa");
        // Under NORMA the ponto box is visible, so ticking it puts the session in ModoPonto on
        // login.
        f.chkPonto->setChecked(true);
        f.JvXPButton1->click();
        QVERIFY(dlg.messages().isEmpty());
        QCOMPARE(f.FECHOU, 1);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(Sessao::atual().usuario, QString("MARIA"));
        QVERIFY(Sessao::atual().ModoPonto);
        QCOMPARE(contaLog("Acessou o Sistema"), 1);
    }

    void pontoNaoOferecidoForaDoNorma()
    {
        TestDatabase t;
        novoUsuario("MARIA", "ROSA");
        Sessao::atual().auxTipoPC = "CAIXA";
        TFrmAcesso f;
        f.chkPonto->setChecked(true); // hidden: not the user's choice
        f.cbUsuario->setCurrentText("MARIA");
        f.JvEdit2->setText("ROSA");
        f.JvXPButton1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Under CAIXA the ticked but hidden box is ignored and ModoPonto stays false.
        QVERIFY(!Sessao::atual().ModoPonto);
    }

    void cancelar()
    {
        TestDatabase t;
        // With an empty type the login panel is hidden; cancel still rejects the dialog and leaves
        // the session untouched.
        Sessao::atual().auxTipoPC = "";
        TFrmAcesso f;
        f.JvXPButton2->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(f.FECHOU, 0);
        QVERIFY(Sessao::atual().usuario.isEmpty());
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
