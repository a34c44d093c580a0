#pragma once
// "Relatório - Produção": the batches with their age ("SALDO DE DIAS"), all of them, only the
// concluded ones or only those still open.

#include "ReportForm.h"

class QComboBox;

class TFrmRelProducao : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelProducao(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QComboBox* cbOpcoes = nullptr;
};
