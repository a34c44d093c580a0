#pragma once
// The audit log viewer ("Log de Registro"): every LOG row by date and time, a filter panel
// by user or by day, and sorting by a grid column. It only reads.

#include <QDialog>

class PainelUsuarioData;
class QComboBox;
class QTableView;
class RowModel;

class TFrmLog : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLog(QWidget* parent = nullptr);

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return DBGrid1; }

public slots:
    // Shows the filter panel with "Usuário" chosen.
    void Filtros();
    // The two criteria of the panel.
    void rbUsuarioClick();
    void rbDataClick();
    // Runs the panel's search and hides the panel.
    void Localizar();
    // Sorts by the grid column the "Ordenar Por" combo names.
    void Ordenar();
    void FecharFiltros();
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregarTodos();

    QTableView* DBGrid1 = nullptr;
    RowModel* m_modelo = nullptr;
    QComboBox* cbOrdem = nullptr;
    PainelUsuarioData* PanelFiltros = nullptr;
    bool m_aberto = false;
};
