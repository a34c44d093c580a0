#pragma once
// Employee list ("Funcionários"): the active or the dismissed employees, seventeen searches,
// the sort order kept per user, new / alter / view through the employee editor, dismissal,
// and the record and badge of the current employee. The default employee is neither altered,
// viewed nor dismissed here.

#include "ListForm.h"

class QRadioButton;

class TFrmFuncionarios : public ListForm {
    Q_OBJECT
public:
    explicit TFrmFuncionarios(QWidget* parent = nullptr);

    // "Ativos" / "Demitidos": the list reopens keeping its search.
    void mostrarDemitidos(bool demitidos);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void imprimir() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool buscaDeValor() const;
    bool m_demitidos = false;
    int m_campo = -1;
    QString m_texto;
    QRadioButton* rbAtivos = nullptr;
    QRadioButton* rbDemitidos = nullptr;
};
