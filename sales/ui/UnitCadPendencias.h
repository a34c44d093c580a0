#pragma once
// A customer pendency, new ('I'), changed ('A') or viewed ('V'): date, customer, description.

#include "EditForm.h"
#include "Pendencias.h"

class ComboBusca;
class QDateEdit;
class QLineEdit;

class TFrmCadPendencias : public EditForm {
    Q_OBJECT
public:
    // `id` and `dados`: the list's current pendency, for 'A' and 'V'.
    TFrmCadPendencias(const QString& op, int id, const Pendencias::Dados& dados, QWidget* parent = nullptr);

    // How many pendencies were included while the screen was open.
    int incluidas() const { return m_incluidas; }

public slots:
    void Confirmar() override;

private:
    void limpar();

    int m_id = 0;
    int m_incluidas = 0;
    QDateEdit* edtData = nullptr;
    ComboBusca* cbCliente = nullptr;
    QLineEdit* edtDescricao = nullptr;
};
