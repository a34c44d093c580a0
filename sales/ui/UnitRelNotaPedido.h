#pragma once
// The sale note screen ("Nota de Venda"): the user picks an order and a layout (full note,
// economic note with one or two copies or one note per instalment, or the payment booklet)
// and prints it. An opener may choose the order (property "pedido") and ask for one print as
// soon as the screen shows (property "imprimirAoMostrar").

#include "ComboBusca.h"
#include "NotaPedido.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;

class TFrmRelNotaPedido : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int pedido READ pedido WRITE setPedido)
    Q_PROPERTY(bool imprimirAoMostrar MEMBER m_imprimirAoMostrar)
public:
    explicit TFrmRelNotaPedido(QWidget* parent = nullptr);

    int pedido() const;
    void setPedido(int pedido);

    // What the last press printed or previewed, one content per page set.
    const QList<ReportContent>& impressos() const { return m_impressos; }

    int Clique = 0;

    // The order chooser's list, read a page at a time: every order with a sale date, oldest
    // first, and the orders given (chosen by an opener though they have no sale date).
    static ListaBusca listaPedidos(const QList<int>& avulsos = {});

public slots:
    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pedidoEscolhido();
    void mostrarPainel(const QString& nome);
    void esconderPainel();
    void saida(const ReportContent& r);

    ComboBusca* cbPedido = nullptr;
    QCheckBox* chkEconom = nullptr;
    QCheckBox* chkBoleto = nullptr;
    QCheckBox* chk1Via = nullptr;
    QCheckBox* chkCarne = nullptr;
    QCheckBox* chkZerado = nullptr;
    QRadioButton* rbTela = nullptr;
    QRadioButton* rbImpressora = nullptr;
    QFrame* PanelConsFinal = nullptr;
    QLineEdit* edtConsFinal = nullptr;

    bool m_imprimirAoMostrar = false;
    bool m_mostrada = false;
    QList<int> m_avulsos;   // orders without a sale date an opener chose
    QList<ReportContent> m_impressos;
};
