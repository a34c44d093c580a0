#pragma once
// The record counts ("Total de Registros"): how many rows fifteen tables hold, counted when
// the screen opens, deleted records included. Opening it writes an audit row.

#include <QDialog>
#include <QHash>

class QLabel;

class TFrmTotalDeReg : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTotalDeReg(QWidget* parent = nullptr);

    // The label that shows a table's count (objectName "lbl" + the table, as "lblUSUARIO").
    QLabel* rotuloTotal(const QString& tabela) const { return m_totais.value(tabela); }

public slots:
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Fills the fifteen labels and writes the audit row.
    void contar();

    QHash<QString, QLabel*> m_totais;
    bool m_aberto = false;
};
