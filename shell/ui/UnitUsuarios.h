#pragma once
// Users and rights ("Usuários"): the users' logins in a grid, the rights panel opened by a
// double click on a user, and the buttons that open TFrmCadUsu to create a user, change a
// password or change a login, and delete a user. The first user (key 1) is never listed.

#include "RowModel.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTableView;

class TFrmUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUsuarios(QWidget* parent = nullptr);

    // The mode handed to TFrmCadUsu: "N_U" new user, "A_S" change password, "A_U" change
    // user. It keeps its last value until the next button sets it.
    QString Tipo;

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return DBGrid1; }
    // The grid's current row, or -1.
    int linhaAtual() const;

public slots:
    void NovoUsuario();
    void ExcluirUsuario();
    void AlterarSenha();
    void AlterarUsuario();
    // Double click (or Enter) on the grid: asks, then opens the rights panel on the user.
    void EditarPermissoes();
    void ConfirmarPermissoes();
    void Fechar() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Closes and opens the list again: unticks the boxes and stands on the first row.
    void abrirLista();
    void abrirCadastro(const QString& tipo);
    void mostrarPermissoes(bool sim);

    RowModel* m_modelo = nullptr;
    QFrame* JvPanel1 = nullptr;       // grid panel
    QTableView* DBGrid1 = nullptr;
    QGroupBox* JvPanel2 = nullptr;    // rights panel "Permissões"
    QList<QCheckBox*> m_caixas;       // CheckBox1 … CheckBox11, in the order of the rights
    QFrame* Panel3 = nullptr;         // the four buttons
    QPushButton* btnFechar = nullptr;
    // The user whose rights are on the panel.
    int m_idPermissoes = 0;
    QString m_loginPermissoes;
    bool m_aberta = false;
};
