#pragma once
// The recycle bin ("Restaurar Anulações (Lixeira)"): the deleted records of one kind at a
// time, chosen by a radio button; a double click (or Enter) on a row restores it.

#include "Anulacoes.h"

#include <QDialog>
#include <optional>

class QRadioButton;
class QTableView;
class RowModel;

class TFrmAnulacoes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnulacoes(QWidget* parent = nullptr);

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return DBGrid1; }
    // The list on show; none until a radio button is clicked.
    std::optional<Anulacoes::Lista> listaAtual() const { return m_lista; }

    // Loads a list, as its radio button does.
    void mostrarLista(Anulacoes::Lista lista);

public slots:
    // Asks, then restores the current row and reloads the list.
    void Restaurar();
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void recarregar();

    QTableView* DBGrid1 = nullptr;
    RowModel* m_modelo = nullptr;
    QList<QRadioButton*> m_radios;
    std::optional<Anulacoes::Lista> m_lista;
};

// Registers the audit and recycle-bin screens with the main window: "TFrmAnulacoes",
// "TFrmLog", "TFrmRelLog" and "TFrmSobre".
void registrarTelasAuditoria();
