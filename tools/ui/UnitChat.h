#pragma once
// The chat history ("Histórico de Chat"): the internal chat messages by date and time.
// A user with the "Financeiro" right sees every message and may filter by user or by day;
// anyone else sees only the messages he sent or received, without filters. It only reads.

#include <QDialog>

class PainelUsuarioData;
class QPushButton;
class QTableView;
class RowModel;

class TFrmChat : public QDialog {
    Q_OBJECT
public:
    explicit TFrmChat(QWidget* parent = nullptr);

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return DBGrid1; }
    // True when the list holds every user's messages (the "Financeiro" right).
    bool mostraTodas() const { return m_todas; }

public slots:
    // "Filtros": shows the filter panel with "Usuário" chosen (users with every message only).
    void Filtros();
    // The two criteria of the panel.
    void RadioButton1Click();
    void RadioButton2Click();
    // The panel's button: reopens the list with the chosen login or day and hides the panel.
    void Localizar();
    // The "x": hides the panel.
    void FecharFiltros();
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregarInicial();
    // After every opening of the list: the last row, the newest message.
    void irParaUltima();

    QTableView* DBGrid1 = nullptr;
    RowModel* m_modelo = nullptr;
    QPushButton* JvXPButton1 = nullptr;
    PainelUsuarioData* PanelFiltros = nullptr;
    bool m_todas = false;
    bool m_aberto = false;
};
