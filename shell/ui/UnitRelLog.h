#pragma once
// The audit log report ("Relatório - Log de Registro"): the rows of every user or of one.

#include "ReportForm.h"

class QComboBox;

class TFrmRelLog : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelLog(QWidget* parent = nullptr);

    // The user choice's empty text: no user chosen prints everyone's rows.
    static QString todos() { return QStringLiteral("T O D O S   O S   U S U Á R I O S"); }

protected:
    Montador montar() override;
    void showEvent(QShowEvent* e) override;

private:
    void carregarUsuarios();

    QComboBox* cbUsuarios = nullptr;
    bool m_carregado = false;
};
