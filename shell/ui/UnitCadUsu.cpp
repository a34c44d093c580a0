/*
 * The user form for inclusion and alteration. The operation code sets the title and which boxes
 * can be edited. Confirmar checks the login, then checks the passwords unless an alteration keeps
 * the stored one. An alteration ("A_U" or "A_S") writes through Usuarios::alterar and anything
 * else through Usuarios::incluir, both inside gravar. A false alteration, or no returned id, is
 * reported as a login already taken.
 */
#include "UnitCadUsu.h"

#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "Usuarios.h"

#include <QFormLayout>
#include <QLineEdit>

#include <optional>

namespace {

// Each box takes at most 10 characters. Password boxes echo as passwords.
QLineEdit* caixa(QWidget* pai, const char* nome, bool senha)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(10);
    maiusculas(e);
    if (senha)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TFrmCadUsu::TFrmCadUsu(const QString& tipo, const LinhaUsuario& linha, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadUsu"), tipo, parent)
    , m_linha(linha)
{
    // Any code other than "A_U" or "A_S" gets the new-user title, just as novo() treats it as new.
    const QString titulo = tipo == QLatin1String("A_U")   ? QStringLiteral("Alterar Usuário")
                           : tipo == QLatin1String("A_S") ? QStringLiteral("Alterar Senha")
                                                          : QStringLiteral("Novo Usuário");
    definirTitulos(titulo, titulo, titulo);

    auto* form = new QFormLayout(painelCampos());
    JvEdit1 = caixa(painelCampos(), "JvEdit1", false);
    JvEdit2 = caixa(painelCampos(), "JvEdit2", true);
    JvEdit3 = caixa(painelCampos(), "JvEdit3", true);
    form->addRow(QStringLiteral("Usuário:"), JvEdit1);
    form->addRow(QStringLiteral("Senha:"), JvEdit2);
    form->addRow(QStringLiteral("Confirmar:"), JvEdit3);

    // The stored password is a hash and is never shown: when altering, the password boxes
    // start empty and, left empty, keep it.
    if (tipo == QLatin1String("A_U")) {
        JvEdit1->setText(linha.login);
        // With "A_U" the password boxes are disabled and stay empty, so Confirmar always keeps the
        // stored password.
        JvEdit2->setEnabled(false);
        JvEdit3->setEnabled(false);
    } else if (tipo == QLatin1String("A_S")) {
        JvEdit1->setText(linha.login);
        JvEdit1->setEnabled(false);
    }
    finalizar();
    focoInicial();
}

bool TFrmCadUsu::novo() const
{
    // An unknown code counts as new, not as an alteration.
    return OP() != QLatin1String("A_U") && OP() != QLatin1String("A_S");
}

void TFrmCadUsu::focoInicial()
{
    if (OP() == QLatin1String("A_S"))
        JvEdit2->setFocus();
    else
        JvEdit1->setFocus();
}

void TFrmCadUsu::showEvent(QShowEvent* e)
{
    EditForm::showEvent(e);
    // focoInicial is repeated on show so the chosen box has focus once the window is visible.
    focoInicial();
}

void TFrmCadUsu::Confirmar()
{
    const QString login = JvEdit1->text().trimmed();
    const QString senha = JvEdit2->text();
    const QString confirmacao = JvEdit3->text();
    if (login.isEmpty()) {
        falha(JvEdit1, QStringLiteral("Nome de Usuário Inválido!"));
        return;
    }
    // Altering with both password boxes empty keeps the stored password.
    const bool manterSenha = !novo() && senha.isEmpty() && confirmacao.isEmpty();
    // For example, "A_S" with both boxes empty passes std::nullopt to alterar. "N_U" with both
    // boxes empty fails with "Senha Inválida!".
    if (!manterSenha) {
        if (senha.isEmpty()) {
            falha(JvEdit2, QStringLiteral("Senha Inválida!"));
            return;
        }
        if (confirmacao.isEmpty()) {
            falha(JvEdit3, QStringLiteral("Confirmação de Senha Inválida!"));
            return;
        }
        if (senha != confirmacao) {
            // On a mismatch both password boxes are cleared. A new user's focus returns to the
            // login box, while an alteration's goes to the password box.
            JvEdit2->clear();
            JvEdit3->clear();
            falha(novo() ? JvEdit1 : JvEdit2, QStringLiteral("Senha Confirmada Não Confere!"));
            return;
        }
    }

    // The login is checked against the others in the same transaction as the write, so two
    // workstations can't both take it.
    auto jaCadastrado = [this] {
        // Only a new user has all three boxes cleared. An alteration keeps what was typed.
        if (novo()) {
            JvEdit1->clear();
            JvEdit2->clear();
            JvEdit3->clear();
        }
        falha(JvEdit1, QStringLiteral("Usuário Já Cadastrado!"));
    };
    if (!novo()) {
        const std::optional<QString> novaSenha = manterSenha ? std::nullopt : std::optional<QString>(senha);
        bool alterado = false;
        // When gravar returns false, Confirmar stops here and alterado is never consulted.
        if (!gravar([&] { alterado = Usuarios::alterar(m_linha.id, login, novaSenha); }))
            return;
        if (!alterado) {
            jaCadastrado();
            return;
        }
        showMessage(QStringLiteral("Usuário Alterado com Sucesso! Verifique as Permissões!"));
        concluir();
        return;
    }

    std::optional<int> id;
    if (!gravar([&] { id = Usuarios::incluir(login, senha); }))
        return;
    // An empty id from incluir means the login already existed.
    if (!id) {
        jaCadastrado();
        return;
    }
    showMessage(QStringLiteral("Usuário Cadastrado com Sucesso! Verifique as Permissões!"));
    concluir();
}
