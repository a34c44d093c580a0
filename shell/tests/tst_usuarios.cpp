/*
 * Tests the user management screens: the list of users, the form for adding a user or changing a
 * login or password, the rights panel, the Usuarios data functions and opening the screen by name.
 * Each test slot builds its own TestDatabase, sets the shared Sessao through sessao(), and may
 * seed rows directly with usuario(). Modal forms are driven by a lambda given to setModalOpener,
 * which fills the form, clicks a button and returns the dialog's result. ScriptedDialogs records
 * messages and questions and supplies scripted answers. Stored values are read back with coluna()
 * and direitosGravados().
 */
#include "Dialogs.h"
#include "PasswordHash.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasShell.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitCadUsu.h"
#include "UnitUsuarios.h"
#include "Usuarios.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Clears the shared current session and logs in as ADMIN, setting only these six rights, all to
// the same value; other rights keep whatever limpar leaves them.
void sessao(bool direitos)
{
    Sessao& s = Sessao::atual();
    s.limpar();
    s.usuario = "ADMIN";
    s.INCLUI = s.ALTERA = s.EXCLUI = s.CONSULTA = s.IMPRIME = s.USUARIOS = direitos;
}

// A user row as the screen writes it; rights given as eleven letters ("SNN…"), or none.
int usuario(const QString& login, const QString& senha, const QString& direitos = {})
{
    // The insert and the per-right updates commit together, so a seeded user never exists without
    // its rights.
    Transaction tx;
    Sql q("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (:L, :S) RETURNING ID_USUARIO");
    // The password goes through PasswordHash::make, as the screen does, so PasswordHash::verify
    // works on seeded users.
    q.bind("L", login).bind("S", PasswordHash::make(senha)).exec();
    // Moves onto the single row produced by RETURNING before the id is read.
    q.next();
    const int id = q.integer("ID_USUARIO");
    // Letter i is written to column i of colunasDireitos, one UPDATE each. For example
    // "SSSNNNNNNNN" sets the first three rights to S and the rest to N. An empty string leaves
    // every right column null, which direitosGravados shows as '-'.
    for (int i = 0; i < direitos.size(); ++i)
        Sql(comNomes("UPDATE USUARIO SET %1 = :V WHERE ID_USUARIO = :ID", {Usuarios::colunasDireitos()[i]})) // identifiers from the fixed list of rights
            .bind("V", direitos.mid(i, 1))
            .bind("ID", id)
            .exec();
    tx.commit();
    return id;
}

QString coluna(int id, const QString& col)
{
    // The column name is put into the SQL text and only the id is bound, so callers must pass a
    // real column name.
    Sql q(comNomes("SELECT %1 AS V FROM USUARIO WHERE ID_USUARIO = :ID", {col})); // identifiers from the test's own list
    q.bind("ID", id).exec();
    q.next();
    // A null comes back as "<null>" so callers can tell it apart from stored empty text.
    return q.isNull("V") ? QString("<null>") : q.text("V");
}

// Builds one character per right column, in colunasDireitos order: the stored letter, or '-' for
// null. A user seeded without rights gives "-----------".
QString direitosGravados(int id)
{
    QString r;
    for (const QString& c : Usuarios::colunasDireitos()) {
        const QString v = coluna(id, c);
        r += v == "<null>" ? QString("-") : v;
    }
    return r;
}

// Reads the LOGIN of each model row, in row order, which is the order the screen lists them.
QStringList logins(TFrmUsuarios& f)
{
    QStringList r;
    for (int i = 0; i < f.modelo()->rowCount(); ++i)
        r << f.modelo()->texto(i, "LOGIN");
    return r;
}

// Places the current index on the LOGIN cell of that row, then emits doubleClicked directly, so
// the screen's handler runs exactly as for a mouse double click on that row.
void duploClique(TFrmUsuarios& f, int linha)
{
    f.grade()->setCurrentIndex(f.modelo()->index(linha, f.modelo()->colunaDoCampo("LOGIN")));
    emit f.grade()->doubleClicked(f.grade()->currentIndex());
}

} // namespace

class TstUsuarios : public QObject {
    Q_OBJECT
private slots:
    // Runs after each slot. It drops the opener lambda, which captures locals of the finished
    // test, so a later modal open cannot reach them.
    void cleanup() { setModalOpener({}); }

    void newUserThenItsRights()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao(true);
        TFrmUsuarios lista;
        mostrar(lista);
        QCOMPARE(lista.windowTitle(), QString("Usuários"));
        // The database holds only user 1 here, so the list starts empty.
        QCOMPARE(lista.modelo()->rowCount(), 0); // only the first user exists, and it is never listed
        QCOMPARE(lista.focusWidget(), achar<QPushButton>(&lista, "btnFechar"));
        QVERIFY(achar<QGroupBox>(&lista, "JvPanel2")->isHidden());

        QString titulo;
        QWidget* foco = nullptr;
        // Records the title and focused widget as the form opens, types login, password and
        // confirmation, confirms, and returns the result as exec would.
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            foco = ed->focusWidget();
            QTest::keyClicks(achar<QLineEdit>(ed, "JvEdit1"), "ana");
            QTest::keyClicks(achar<QLineEdit>(ed, "JvEdit2"), "s3gredo");
            QTest::keyClicks(achar<QLineEdit>(ed, "JvEdit3"), "s3gredo");
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnNovoUsuario")->click();
        // Tipo records which form the list opened: N_U for a new user, A_U for a login change and
        // A_S for a password change.
        QCOMPARE(lista.Tipo, QString("N_U"));
        QCOMPARE(titulo, QString("Novo Usuário"));
        QCOMPARE(foco->objectName(), QString("JvEdit1"));
        QCOMPARE(d.texts(), QStringList{"Usuário Cadastrado com Sucesso! Verifique as Permissões!"});
        // The login was typed as "ana" and is stored and listed upper-cased.
        QCOMPARE(logins(lista), QStringList{"ANA"});

        Sql q("SELECT ID_USUARIO, SENHA FROM USUARIO WHERE LOGIN = 'ANA'");
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        q.next();
        const int id = q.integer("ID_USUARIO");
        // Id 1 belongs to the first user, so any new user gets a higher id.
        QVERIFY(id > 1);
        const QString hash = q.text("SENHA");
        QVERIFY(PasswordHash::looksHashed(hash));
        QVERIFY(!hash.contains("S3GREDO", Qt::CaseInsensitive));
        // The text typed as "s3gredo" was upper-cased, so the stored hash verifies against
        // "S3GREDO" and does not contain it.
        QVERIFY(PasswordHash::verify("S3GREDO", hash));
        QCOMPARE(direitosGravados(id), QString("-----------")); // no rights yet: all refused
        QCOMPARE(logs(), QStringList{"Incluiu Usuário -> ANA"});

        // Rights: the question, then the panel with every box as stored.
        auto* painel = achar<QGroupBox>(&lista, "JvPanel2");
        QCOMPARE(painel->title(), QString("Permissões"));
        const QStringList legendas{"Incluir", "Alterar", "Excluir", "Consultar", "Imprimir Relatórios", "Utilitários",
                                   "Parâmetros", "Financeiro", "Usuários", "Acessar o Sistema com Acesso Total",
                                   "Relatórios Particulares"};
        QList<QCheckBox*> caixas;
        // CheckBox1 to CheckBox11 follow the legends in order, and box i matches right column i,
        // which lets the strings below be read box by box.
        for (int i = 1; i <= 11; ++i) {
            caixas << achar<QCheckBox>(&lista, QString("CheckBox%1").arg(i).toLatin1().constData());
            QCOMPARE(caixas.last()->text(), legendas[i - 1]);
        }
        d.clear();
        // The scripted "no" is used up by the first question, so the panel stays hidden. The next
        // double click is accepted and opens it.
        d.answer(false);
        duploClique(lista, 0);
        QCOMPARE(d.questions(), QStringList{"Deseja Editar as Permissões de 'ANA' ?"});
        QVERIFY(painel->isHidden());

        duploClique(lista, 0);
        QVERIFY(!painel->isHidden());
        // While the panel is open, Panel3 is hidden and JvPanel1 is disabled, so the list cannot
        // be used until the rights are confirmed.
        QVERIFY(achar<QFrame>(&lista, "Panel3")->isHidden());
        QVERIFY(!achar<QFrame>(&lista, "JvPanel1")->isEnabled());
        for (QCheckBox* c : caixas)
            QVERIFY(!c->isChecked());
        caixas[0]->setChecked(true);   // INCLUI
        caixas[7]->setChecked(true);   // MOVIMENTOS ("Financeiro")
        caixas[10]->setChecked(true);  // RELATORIOS_PARTIC
        achar<QPushButton>(&lista, "btnConfirmarPermissoes")->click();
        // Boxes 0, 7 and 10 are ticked, which gives S at positions 1, 8 and 11 of "SNNNNNNSNNS".
        // Unticked boxes are written as N, not left null.
        QCOMPARE(direitosGravados(id), QString("SNNNNNNSNNS"));
        QCOMPARE(logs().last(), QString("Atualizou Permissões do Usuário -> ANA"));
        QVERIFY(painel->isHidden());
        QVERIFY(!achar<QFrame>(&lista, "Panel3")->isHidden());
        QVERIFY(achar<QFrame>(&lista, "JvPanel1")->isEnabled());
        for (QCheckBox* c : caixas)
            QVERIFY(!c->isChecked()); // the reopened list unticks them

        // Enter on the grid acts as the double click; the boxes show what was stored.
        lista.grade()->setFocus();
        // No answer is scripted here, yet the panel opens straight away with the stored rights
        // ticked.
        QTest::keyClick(lista.grade(), Qt::Key_Return);
        QVERIFY(!painel->isHidden());
        QString marcadas;
        for (QCheckBox* c : caixas)
            marcadas += c->isChecked() ? 'S' : 'N';
        QCOMPARE(marcadas, QString("SNNNNNNSNNS"));
        // Untick everything: every right becomes 'N'.
        for (QCheckBox* c : caixas)
            c->setChecked(false);
        achar<QPushButton>(&lista, "btnConfirmarPermissoes")->click();
        QCOMPARE(direitosGravados(id), QString("NNNNNNNNNNN"));
        // Saving rights never touches the password column.
        QCOMPARE(coluna(id, "SENHA"), hash);
    }

    void alterKeepsOrReplacesThePassword()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao(true);
        // BETO has the first three rights. CAIO has none, so his right columns stay null.
        const int beto = usuario("BETO", "ANTIGA", "SSSNNNNNNNN");
        usuario("CAIO", "CAIO1");
        const QString hashAntigo = coluna(beto, "SENHA");
        TFrmUsuarios lista;
        mostrar(lista);
        // The list follows key order: BETO was inserted before CAIO.
        QCOMPARE(logins(lista), (QStringList{"BETO", "CAIO"}));

        // Change user: the login only; the password boxes are disabled and empty.
        struct Visto {
            QString titulo, login, senha, confirmacao, foco;
            bool loginAtivo = false, senhaAtiva = false, confirmacaoAtiva = false;
        } v;
        auto ver = [&](QDialog* ed) {
            v.titulo = ed->windowTitle();
            v.login = achar<QLineEdit>(ed, "JvEdit1")->text();
            v.senha = achar<QLineEdit>(ed, "JvEdit2")->text();
            v.confirmacao = achar<QLineEdit>(ed, "JvEdit3")->text();
            v.loginAtivo = achar<QLineEdit>(ed, "JvEdit1")->isEnabled();
            v.senhaAtiva = achar<QLineEdit>(ed, "JvEdit2")->isEnabled();
            v.confirmacaoAtiva = achar<QLineEdit>(ed, "JvEdit3")->isEnabled();
            v.foco = ed->focusWidget() ? ed->focusWidget()->objectName() : QString();
        };
        setModalOpener([&](QDialog* ed) -> int {
            ver(ed);
            achar<QLineEdit>(ed, "JvEdit1")->setText("ROBERTO");
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        // The selected row decides which user the row buttons act on.
        lista.grade()->selectRow(0);
        achar<QPushButton>(&lista, "btnAlterarUsuario")->click();
        QCOMPARE(lista.Tipo, QString("A_U"));
        QCOMPARE(v.titulo, QString("Alterar Usuário"));
        QCOMPARE(v.login, QString("BETO"));
        QCOMPARE(v.senha, QString());
        QCOMPARE(v.confirmacao, QString());
        QVERIFY(v.loginAtivo);
        QVERIFY(!v.senhaAtiva);
        QVERIFY(!v.confirmacaoAtiva);
        QCOMPARE(v.foco, QString("JvEdit1"));
        QCOMPARE(d.texts(), QStringList{"Usuário Alterado com Sucesso! Verifique as Permissões!"});
        QCOMPARE(coluna(beto, "LOGIN"), QString("ROBERTO"));
        // A login change keeps both the password hash and the rights exactly as stored.
        QCOMPARE(coluna(beto, "SENHA"), hashAntigo);
        QCOMPARE(direitosGravados(beto), QString("SSSNNNNNNNN"));
        QCOMPARE(logs(), QStringList{"Atualizou Usuário -> ROBERTO"});
        QCOMPARE(logins(lista), (QStringList{"ROBERTO", "CAIO"}));

        // Change password with both boxes left empty: the stored password stays.
        setModalOpener([&](QDialog* ed) -> int {
            ver(ed);
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        lista.grade()->selectRow(0);
        achar<QPushButton>(&lista, "btnAlterarSenha")->click();
        QCOMPARE(lista.Tipo, QString("A_S"));
        QCOMPARE(v.titulo, QString("Alterar Senha"));
        QCOMPARE(v.login, QString("ROBERTO"));
        QVERIFY(!v.loginAtivo);
        QVERIFY(v.senhaAtiva);
        QVERIFY(v.confirmacaoAtiva);
        QCOMPARE(v.senha, QString());
        QCOMPARE(v.foco, QString("JvEdit2"));
        QCOMPARE(coluna(beto, "SENHA"), hashAntigo);
        QCOMPARE(logs().last(), QString("Atualizou Usuário -> ROBERTO"));

        // A typed password replaces it (kept upper-cased, as typed); it is written nowhere in clear.
        setModalOpener([&](QDialog* ed) -> int {
            QTest::keyClicks(achar<QLineEdit>(ed, "JvEdit2"), "nova9");
            QTest::keyClicks(achar<QLineEdit>(ed, "JvEdit3"), "nova9");
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        lista.grade()->selectRow(0);
        achar<QPushButton>(&lista, "btnAlterarSenha")->click();
        const QString hashNovo = coluna(beto, "SENHA");
        QVERIFY(hashNovo != hashAntigo);
        QVERIFY(PasswordHash::verify("NOVA9", hashNovo));
        QVERIFY(!PasswordHash::verify("ANTIGA", hashNovo));
        QCOMPARE(coluna(beto, "LOGIN"), QString("ROBERTO"));
        // Checks that no audit line contains the new password in clear text.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM LOG WHERE UPPER(OPERACAO) LIKE '%NOVA9%'"), 0);

        // A login another user still has is refused when changing a login (the first user's
        // included); a deleted user's is free. The form stays open on the login.
        const int zeca = usuario("ZECA", "Z");
        // A row in ANULACAO marks ZECA as deleted, which frees the ZECA login for other users.
        Sql("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:ID)").bind("ID", zeca).exec();
        // CAIO is a live user and ADMIN is the unlisted first user, so both are refused. ZECA was
        // deleted and is accepted, so BETO becomes ZECA from here on.
        for (const auto& [novo, aceito] : {std::pair{"CAIO", false}, std::pair{"ADMIN", false}, std::pair{"ZECA", true}}) {
            bool aberto = false;
            QString foco;
            setModalOpener([&](QDialog* ed) -> int {
                achar<QLineEdit>(ed, "JvEdit1")->setText(novo);
                achar<QPushButton>(ed, "btnConfirmar")->click();
                // Read right after the click: a refused confirmation leaves the dialog not
                // accepted, with focus on the login box.
                aberto = ed->result() != QDialog::Accepted;
                foco = ed->focusWidget() ? ed->focusWidget()->objectName() : QString();
                return ed->result();
            });
            d.clear();
            lista.grade()->selectRow(0);
            achar<QPushButton>(&lista, "btnAlterarUsuario")->click();
            QCOMPARE(coluna(beto, "LOGIN"), QString(aceito ? novo : "ROBERTO"));
            QCOMPARE(d.texts(), QStringList{aceito ? "Usuário Alterado com Sucesso! Verifique as Permissões!"
                                                   : "Usuário Já Cadastrado!"});
            QCOMPARE(aberto, !aceito);
            if (!aceito)
                QCOMPARE(foco, QString("JvEdit1"));
        }
        // The refused attempt did not create a second CAIO.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM USUARIO WHERE LOGIN = 'CAIO'"), 1);
        QCOMPARE(coluna(beto, "SENHA"), hashNovo);

        // Cancel writes nothing, and the list is read again all the same.
        const int logsAntes = logs().size();
        // DORA is added behind the screen's back, so she only shows if the list is read again
        // after the cancel.
        usuario("DORA", "X");
        setModalOpener([&](QDialog* ed) -> int {
            achar<QLineEdit>(ed, "JvEdit1")->setText("OUTRO");
            achar<QPushButton>(ed, "btnCancelar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnAlterarUsuario")->click();
        QCOMPARE(logs().size(), logsAntes);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM USUARIO WHERE LOGIN = 'OUTRO'"), 0);
        // ZECA is the renamed BETO from the loop above.
        QCOMPARE(logins(lista), (QStringList{"ZECA", "CAIO", "DORA"}));
    }

    void validationMessagesInOrder()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao(true);
        const int zeca = usuario("ZECA", "X");
        Sql("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:ID)").bind("ID", zeca).exec();
        const int usuariosAntes = contar("SELECT COUNT(*) AS N FROM USUARIO");

        // The form is built directly in new-user mode, without going through the list.
        TFrmCadUsu ed("N_U", {});
        mostrar(ed);
        auto* login = achar<QLineEdit>(&ed, "JvEdit1");
        auto* senha = achar<QLineEdit>(&ed, "JvEdit2");
        auto* confirmacao = achar<QLineEdit>(&ed, "JvEdit3");
        // The form's login box takes at most ten characters, while the data layer itself is tested
        // with longer logins further down.
        QCOMPARE(login->maxLength(), 10);
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        QCOMPARE(confirmacao->echoMode(), QLineEdit::Password);
        QCOMPARE(login->echoMode(), QLineEdit::Normal);

        // foco is the widget expected to hold focus after the message. esvaziaSenhas and
        // esvaziaLogin say whether the form clears those boxes itself.
        struct Caso {
            QString login, senha, confirmacao, mensagem;
            QLineEdit* foco;
            bool esvaziaSenhas, esvaziaLogin;
        };
        // Checks run in this order: a blank login (spaces count as blank), the password, the
        // confirmation, a mismatch, then a taken login. A mismatch clears both password boxes and
        // focuses the login. A taken login clears all three boxes.
        const QList<Caso> casos{
            {"", "", "", "Nome de Usuário Inválido!", login, false, false},
            {"   ", "A", "A", "Nome de Usuário Inválido!", login, false, false},
            {"ANA", "", "", "Senha Inválida!", senha, false, false},
            {"ANA", "", "A", "Senha Inválida!", senha, false, false},
            {"ANA", "A", "", "Confirmação de Senha Inválida!", confirmacao, false, false},
            {"ANA", "A", "B", "Senha Confirmada Não Confere!", login, true, false},
            // The first user and a deleted user keep their logins taken.
            {"ADMIN", "A", "A", "Usuário Já Cadastrado!", login, true, true},
            {"ZECA", "A", "A", "Usuário Já Cadastrado!", login, true, true},
        };
        for (const Caso& c : casos) {
            login->setText(c.login);
            senha->setText(c.senha);
            confirmacao->setText(c.confirmacao);
            d.clear();
            // Calls the Confirmar slot by name, as the confirm button would, so every case goes
            // through the same validation path.
            QMetaObject::invokeMethod(&ed, "Confirmar");
            QCOMPARE(d.texts(), QStringList{c.mensagem});
            QCOMPARE(ed.focusWidget(), c.foco);
            // A box is expected empty if the form cleared it, or if the case typed nothing into
            // it.
            QCOMPARE(senha->text().isEmpty(), c.esvaziaSenhas || c.senha.isEmpty());
            QCOMPARE(confirmacao->text().isEmpty(), c.esvaziaSenhas || c.confirmacao.isEmpty());
            QCOMPARE(login->text().isEmpty(), c.esvaziaLogin || c.login.isEmpty());
            QVERIFY(!ed.confirmado());
        }
        // None of the refused cases wrote a user or an audit line.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM USUARIO"), usuariosAntes);
        QCOMPARE(logs(), QStringList{});

        // What is typed becomes upper case.
        login->clear();
        login->setFocus();
        // keyClicks goes through typing, so the upper-casing applies. "abc" and "ABC" then match,
        // and the login becomes "BIA".
        QTest::keyClicks(login, "bia");
        QTest::keyClicks(senha, "abc");
        QTest::keyClicks(confirmacao, "ABC");
        QCOMPARE(login->text(), QString("BIA"));
        d.clear();
        QMetaObject::invokeMethod(&ed, "Confirmar");
        QCOMPARE(d.texts(), QStringList{"Usuário Cadastrado com Sucesso! Verifique as Permissões!"});
        QVERIFY(ed.confirmado());

        // Changing a password: a mismatch goes back to the password; one box alone is refused.
        const int bia = contar("SELECT ID_USUARIO AS N FROM USUARIO WHERE LOGIN = 'BIA'");
        TFrmCadUsu alt("A_S", {bia, "BIA"});
        mostrar(alt);
        auto* s2 = achar<QLineEdit>(&alt, "JvEdit2");
        auto* c2 = achar<QLineEdit>(&alt, "JvEdit3");
        // Each row holds the password, the confirmation, the expected message and the name of the
        // widget that should get focus. Unlike a new user, a mismatch here sends focus back to the
        // password box.
        const QList<QStringList> casosSenha{
            {"A", "", "Confirmação de Senha Inválida!", "JvEdit3"},
            {"", "A", "Senha Inválida!", "JvEdit2"},
            {"A", "B", "Senha Confirmada Não Confere!", "JvEdit2"},
        };
        for (const QStringList& c : casosSenha) {
            s2->setText(c[0]);
            c2->setText(c[1]);
            d.clear();
            QMetaObject::invokeMethod(&alt, "Confirmar");
            QCOMPARE(d.texts(), QStringList{c[2]});
            QCOMPARE(alt.focusWidget()->objectName(), c[3]);
        }
        // The mismatch case ran last and left both password boxes cleared.
        QVERIFY(s2->text().isEmpty() && c2->text().isEmpty());
        QVERIFY(!alt.confirmado());
        // Only the successful inclusion of BIA was logged; the failed password changes added
        // nothing.
        QCOMPARE(logs(), QStringList{"Incluiu Usuário -> BIA"});
    }

    void deleteRecordsTheUserInTheRecycleBin()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao(true);
        const int ana = usuario("ANA", "1");
        const int beto = usuario("BETO", "2");
        TFrmUsuarios lista;
        mostrar(lista);
        QCOMPARE(logins(lista), (QStringList{"ANA", "BETO"}));

        // No: nothing happens.
        lista.grade()->selectRow(0);
        // Answering no to the question leaves no ANULACAO row and no audit line.
        d.answer(false);
        achar<QPushButton>(&lista, "btnExcluirUsuario")->click();
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir Esse Usuário?"});
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 0);
        QCOMPARE(logs(), QStringList{});

        lista.grade()->selectRow(1);
        d.clear();
        achar<QPushButton>(&lista, "btnExcluirUsuario")->click();
        // With no scripted refusal left, the question is accepted and the success message follows
        // it.
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Excluir Esse Usuário?", "Usuário Excluído com Sucesso!"}));
        // A deletion is stored as an ANULACAO row for the user, with ID_MATERIA 0 and ID_CLIENTE
        // as the text '0'.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO WHERE ID_USUARIO = :K AND ID_MATERIA = 0 AND ID_CLIENTE = '0'",
                        {{"K", beto}}),
                 1);
        QCOMPARE(logs(), QStringList{"Excluiu Usuário -> BETO"});
        QCOMPARE(logins(lista), QStringList{"ANA"});
        // The user row itself is kept, so the login is still readable.
        QCOMPARE(coluna(beto, "LOGIN"), QString("BETO")); // the row itself stays, for the recycle bin

        // Deleting the only listed user leaves an empty list, where the row commands do nothing.
        lista.grade()->selectRow(0);
        achar<QPushButton>(&lista, "btnExcluirUsuario")->click();
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO WHERE ID_USUARIO = :K", {{"K", ana}}), 1);
        QCOMPARE(lista.modelo()->rowCount(), 0);
        d.clear();
        int abertas = 0;
        // Counts every modal form that tries to open, and rejects it.
        setModalOpener([&](QDialog*) -> int { ++abertas; return QDialog::Rejected; });
        achar<QPushButton>(&lista, "btnExcluirUsuario")->click();
        achar<QPushButton>(&lista, "btnAlterarSenha")->click();
        achar<QPushButton>(&lista, "btnAlterarUsuario")->click();
        // An invalid index stands for a double click with no row under it.
        emit lista.grade()->doubleClicked(QModelIndex());
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(abertas, 0);
        QVERIFY(achar<QGroupBox>(&lista, "JvPanel2")->isHidden());
        // Adding a user needs no selected row, so it still opens on an empty list.
        achar<QPushButton>(&lista, "btnNovoUsuario")->click();
        QCOMPARE(abertas, 1);
    }

    void firstUserAndDeletedUsersAreNeverListed()
    {
        TestDatabase t;
        sessao(true);
        // The database starts with the first user at id 1.
        QCOMPARE(coluna(1, "LOGIN"), QString("ADMIN"));
        const int ze = usuario("ZE", "1");
        usuario("AL", "2");
        const int velho = usuario("VELHO", "3");
        Sql("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:ID)").bind("ID", velho).exec();
        // Keyed order, not alphabetical.
        Sql q = Usuarios::listar();
        QStringList r;
        while (q.next())
            r << q.text("LOGIN");
        QCOMPARE(r, (QStringList{"ZE", "AL"}));
        // The list query does not select the password column at all.
        QVERIFY(!q.columns().contains("SENHA", Qt::CaseInsensitive));
        // The query rewinds after being read to the end, and its first row is ZE.
        q.first();
        QCOMPARE(q.integer("ID_USUARIO"), ze);

        TFrmUsuarios lista;
        mostrar(lista);
        QCOMPARE(logins(lista), (QStringList{"ZE", "AL"}));
        // Only the login column is shown.
        int visiveis = 0;
        for (int c = 0; c < lista.modelo()->columnCount(); ++c)
            visiveis += lista.grade()->isColumnHidden(c) ? 0 : 1;
        QCOMPARE(visiveis, 1);
        QVERIFY(!lista.grade()->isColumnHidden(lista.modelo()->colunaDoCampo("LOGIN")));
    }

    void buttonsFollowNoRight()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // With every right set by sessao false, the list still enables all its buttons and opens
        // each form.
        sessao(false); // a user without any right
        usuario("ANA", "1");
        TFrmUsuarios lista;
        mostrar(lista);
        for (const char* nome : {"btnNovoUsuario", "btnExcluirUsuario", "btnAlterarSenha", "btnAlterarUsuario", "btnFechar"})
            QVERIFY2(achar<QPushButton>(&lista, nome)->isEnabled(), nome);
        QStringList abertas;
        setModalOpener([&](QDialog* ed) -> int { abertas << ed->windowTitle(); return QDialog::Rejected; });
        achar<QPushButton>(&lista, "btnNovoUsuario")->click();
        achar<QPushButton>(&lista, "btnAlterarSenha")->click();
        achar<QPushButton>(&lista, "btnAlterarUsuario")->click();
        QCOMPARE(abertas, (QStringList{"Novo Usuário", "Alterar Senha", "Alterar Usuário"}));
        duploClique(lista, 0);
        // Even without rights, the rights panel opens from the grid.
        QVERIFY(!achar<QGroupBox>(&lista, "JvPanel2")->isHidden());
    }

    void writesStandOrFallWithTheirAuditRow()
    {
        TestDatabase t;
        sessao(true);
        // A login longer than the column is refused by the database: neither row stays.
        QVERIFY_THROWS_EXCEPTION(SqlError, Usuarios::incluir("ABCDEFGHIJKL", "X"));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM USUARIO WHERE ID_USUARIO <> 1"), 0);
        QCOMPARE(logs(), QStringList{});
        // incluir returns a value that is dereferenced for the new id. Quotes in the login and
        // password are stored and verified unchanged.
        const int id = *Usuarios::incluir("D'AVILA", "X'1");
        QCOMPARE(coluna(id, "LOGIN"), QString("D'AVILA"));
        QVERIFY(PasswordHash::verify("X'1", coluna(id, "SENHA")));
        // A failed alterar leaves the old password in place and adds no audit line.
        QVERIFY_THROWS_EXCEPTION(SqlError, Usuarios::alterar(id, "ABCDEFGHIJKL", QString("Y")));
        QVERIFY(PasswordHash::verify("X'1", coluna(id, "SENHA")));
        QCOMPARE(logs(), QStringList{"Incluiu Usuário -> D'AVILA"});
    }

    // Each stored password has its own salt: two users with the same password, and the same
    // password set again, never store the same value, and each still opens with it.
    void samePasswordNeverStoresTheSameValue()
    {
        TestDatabase t;
        sessao(true);
        // Passed as lower-case "segredo", ANA's password still verifies as "SEGREDO".
        const int ana = *Usuarios::incluir("ANA", "segredo");
        const int bia = *Usuarios::incluir("BIA", "SEGREDO");
        const QString antes = coluna(bia, "SENHA");
        // Setting the same password again must store a new value, and that value is compared with
        // the others below.
        Usuarios::alterar(bia, "BIA", QString("SEGREDO"));
        const QStringList guardadas{coluna(ana, "SENHA"), antes, coluna(bia, "SENHA")};
        for (int i = 0; i < guardadas.size(); ++i) {
            QVERIFY(PasswordHash::verify("SEGREDO", guardadas[i]));
            // Every stored value is compared with every later one, and all three must differ.
            for (int j = i + 1; j < guardadas.size(); ++j)
                QVERIFY2(guardadas[i] != guardadas[j], qPrintable(guardadas[i]));
        }
    }

    void openedByNameFromTheMainWindow()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao(true);
        // Registers the screen under its class name, so abrirTela can build it from that string.
        registrarTelasUsuarios();
        QVERIFY(telaRegistrada("TFrmUsuarios"));
        QString nome;
        setModalOpener([&](QDialog* dlg) -> int { nome = dlg->objectName(); return QDialog::Rejected; });
        QVERIFY(abrirTela("TFrmUsuarios"));
        QCOMPARE(nome, QString("FrmUsuarios"));

        // Without the right to manage users the screen doesn't open.
        nome.clear();
        // Both USUARIOS and ACESSO_TOTAL are cleared, so abrirTela refuses with the message below
        // and opens no dialog. Giving back USUARIOS alone is enough to open the screen again.
        Sessao::atual().USUARIOS = false;
        Sessao::atual().ACESSO_TOTAL = false;
        QVERIFY(!abrirTela("TFrmUsuarios"));
        QVERIFY(nome.isEmpty());
        QCOMPARE(d.messages().last(), QString("Usuário sem Permissão para Acessar Usuários e Permissões!"));
        Sessao::atual().USUARIOS = true;
        QVERIFY(abrirTela("TFrmUsuarios"));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
