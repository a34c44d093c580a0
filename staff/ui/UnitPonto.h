#pragma once
// "Livro de Ponto": the punches and slots of a day or of an employee, each row in the colour
// of its status class, the punch screen opened by hand or as a card kiosk, the four
// corrections (clear a punch, excuse one or a period, record an absence, register a
// holiday) and the time-clock report. On sales-terminal and credit-desk workstations only
// the punching is offered.

#include "Ponto.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class RowModel;

class TFrmPonto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPonto(QWidget* parent = nullptr);

    // The status class of a row of the list, as the legend names it ('O', 'E', 'A', 'F',
    // 'J', ' ').
    QChar classe(int linhaModelo) const;
    RowModel* modelo() const { return m_modelo; }
    // The shown row's key (the grid's current row), or 0.
    int idAtual() const;
    // Moves the grid to the row of that key; false when it isn't shown.
    bool irPara(int id);

    QTableView* DBGrid1 = nullptr;
    QToolButton* JvXPButton1 = nullptr;   // "Manual"
    QToolButton* JvXPButton3 = nullptr;   // "Automática"
    QToolButton* JvXPButton7 = nullptr;   // "Limpar Marcação"
    QToolButton* JvXPButton8 = nullptr;   // "Abonar"
    QToolButton* JvXPButton13 = nullptr;  // "Registrar Falta"
    QToolButton* JvXPButton14 = nullptr;  // "Feriado"
    QToolButton* btnImprimir = nullptr;   // "Relatório"
    QToolButton* JvXPButton5 = nullptr;   // "Consulta Rápida"
    QToolButton* JvXPButton9 = nullptr;   // "OK" of "Exibir na Tela"
    QListWidget* chkListExibir = nullptr;

    QFrame* PanelFiltros = nullptr;
    QRadioButton* rbFuncionario = nullptr;
    QRadioButton* rbData = nullptr;
    QComboBox* cbFiltroFuncionario = nullptr;
    QDateEdit* edtDataFiltro = nullptr;
    QPushButton* JvXPButton6 = nullptr;   // filter

    QFrame* PanelAbono = nullptr;
    QLabel* lblAbonoFuncionario = nullptr;
    QLabel* lblAbonoDefinida = nullptr;
    QLabel* lblAbonoMarcacao = nullptr;
    QLabel* lblAbonoObs = nullptr;
    QLineEdit* edtJustificativa = nullptr;
    QRadioButton* rbFerias = nullptr;
    QRadioButton* rbEsqueceu = nullptr;
    QRadioButton* rbFolga = nullptr;
    QRadioButton* rbApenasSelecionada = nullptr;
    QRadioButton* rbPorPeriodo = nullptr;
    QDateEdit* edtDe = nullptr;
    QDateEdit* edtAte = nullptr;
    QPushButton* btnConfirmarAbono = nullptr;

    QFrame* PanelFeriado = nullptr;
    QDateEdit* edtDataFeriado = nullptr;
    QPushButton* btnFeriado = nullptr;

public slots:
    void JvXPButton1Click();    // "Manual"
    void JvXPButton3Click();    // "Automática"
    void JvXPButton7Click();    // "Limpar Marcação"
    void JvXPButton8Click();    // "Abonar": the panel
    void confirmarAbono();
    void JvXPButton13Click();   // "Registrar Falta"
    void JvXPButton14Click();   // "Feriado": the panel
    void registrarFeriado();
    void btnImprimirClick();    // "Relatório"
    void JvXPButton5Click();    // "Consulta Rápida"
    void JvXPButton6Click();    // filter
    void JvXPButton9Click();    // "OK": only the ticked classes
    void verPonto();            // the grid's double click

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void abrirMarcacao(const QString& op, bool automatica, int id = 0);
    void recarregar();
    int linhaModeloAtual() const;
    bool podeCorrigir();
    QString texto(int linhaModelo, const QString& campo) const;

    RowModel* m_modelo = nullptr;
    QSortFilterProxyModel* m_filtro = nullptr;
    Ponto::Config m_cfg;
    Ponto::Filtro m_ultimo;
    QString m_exibir = QStringLiteral("OEAFJ ");
};
