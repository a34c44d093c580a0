#pragma once
// Pieces shared by the read-only viewer screens (audit log, chat history, recycle bin):
// the "ATALHOS:" menu with Sair, the read-only grid, buttons that Enter does not press, and
// the filter panel that narrows a list to one user or one day.

#include "Sql.h"

#include <QDate>
#include <QFrame>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class RowModel;

// A button named `nome` that Enter in the screen does not press by default.
QPushButton* botaoTela(QWidget* pai, const QString& nome, const QString& texto);

// The menu bar "MainMenu1" ("ATALHOS:" and "|| Sair - (Ctrl + X) ||") set on the screen's
// layout. Returns the Sair action, named `nomeAcao`, for the screen to connect.
QAction* menuSair(QDialog* tela, QVBoxLayout* layout, const QString& nomeAcao);

// The grid "DBGrid1" over `modelo`: whole rows, one at a time, nothing editable, no row
// numbers, each column as wide as the model's columns say.
QTableView* gradeLeitura(QWidget* pai, RowModel* modelo);

// The filter panel "PanelFiltros": radio "Usuário" with the login choice "cbFiltroUsuario",
// radio "Data" with a date box, the "..." button that searches and the "x" that hides it.
// Down in the login choice switches to the date, Up in the date switches back; Enter in
// either searches, Esc hides. What a search reads is the screen's: the panel asks for it
// with localizarPedido() and for hiding with fecharPedido().
class PainelUsuarioData : public QFrame {
    Q_OBJECT
public:
    // The object names the screen gives the panel's own controls.
    struct Nomes {
        QString radioUsuario;
        QString radioData;
        QString data;
        QString localizar;
        QString fechar;
    };

    // `logins` is the query whose LOGIN column fills the login choice.
    PainelUsuarioData(const Nomes& nomes, std::function<Sql()> logins, QWidget* pai);

    // Shows the panel with "Usuário" chosen.
    void abrir();
    // "Usuário": the login choice, refilled and with nothing chosen, takes the focus.
    void modoUsuario();
    // "Data": the date box, starting on today, takes the focus.
    void modoData();

    bool porData() const;
    QDate data() const;
    QString login() const;

signals:
    void localizarPedido();
    void fecharPedido();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<Sql()> m_logins;
    QRadioButton* m_rbUsuario = nullptr;
    QRadioButton* m_rbData = nullptr;
    QComboBox* m_usuario = nullptr;
    QDateEdit* m_data = nullptr;
    QLabel* m_fechar = nullptr;
};
