#pragma once
// Product picker of the production-cost editor ("Adicione os Items que Compõem este Pedido:"):
// the live products by description; "Adicionar" (Enter, double click) writes "P" + the key
// into the editor's code field and closes; "Fechar" (Esc) reloads the editor's list and
// closes. Typing a letter jumps to the first product whose description starts with it.

#include "RowModel.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableView;

class TFrmProdutoCustoProducao : public QDialog {
    Q_OBJECT
public:
    // `codigo` is the editor's code field; `recarregar` reloads the editor's list.
    TFrmProdutoCustoProducao(QLineEdit* codigo, std::function<void()> recarregar, QWidget* parent = nullptr);

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return m_grade; }

public slots:
    void Adicionar();
    void Fechar() { reject(); }
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void pularPara(const QString& letra);

    QLineEdit* m_codigo;
    std::function<void()> m_recarregar;
    RowModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QComboBox* cbOrdem = nullptr;
};
