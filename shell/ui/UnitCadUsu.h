#pragma once
// The small user form opened by the users screen: "Novo Usuário" ("N_U"), "Alterar Usuário"
// ("A_U", the login only) and "Alterar Senha" ("A_S", the password only). Passwords are
// never shown back: when altering, the password boxes start empty, and left empty they keep
// the stored password.

#include "EditForm.h"

class QLineEdit;

struct LinhaUsuario {
    int id = 0;
    QString login;
};

class TFrmCadUsu : public EditForm {
    Q_OBJECT
public:
    // tipo: "N_U", "A_U" or "A_S"; linha: the users screen's current row (unused for "N_U").
    TFrmCadUsu(const QString& tipo, const LinhaUsuario& linha, QWidget* parent = nullptr);

    const QString& Tipo() const { return OP(); }

public slots:
    void Confirmar() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void focoInicial();
    bool novo() const;

    QLineEdit* JvEdit1 = nullptr; // "Usuário:"
    QLineEdit* JvEdit2 = nullptr; // "Senha:"
    QLineEdit* JvEdit3 = nullptr; // "Confirmar:"
    LinhaUsuario m_linha;
};
