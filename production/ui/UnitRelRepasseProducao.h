#pragma once
// Production sheets of one batch ("Repasse para Produção"): the general list, the sets, the
// painting and upholstery lists (optionally with the spaghetti-cord chairs apart) and the
// travel route; in a shop without production the delivery note ("Entrega de Produtos").
// Printing the sheets hands the batch over to the factory (REPASSADO = 'S'), once every sheet
// was produced. The batch list hands the current batch over in the property "repasse".

#include "Report.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;

class TFrmRelRepasseProducao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelRepasseProducao(QWidget* parent = nullptr);

    // Chooses the batch in the combo (0: none).
    void escolherRepasse(int id);
    // The sheets built by the last printing, in the order shown.
    const QList<ReportContent>& ultimasFolhas() const { return m_folhas; }

public slots:
    void Imprimir();
    void RotaViagem();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregarRepasses();
    int repasseEscolhido() const;

    bool m_producao = true;
    QString m_utilizar;
    QComboBox* cbRepasse = nullptr;
    QCheckBox* chkProducao = nullptr;
    QCheckBox* chkPintura = nullptr;
    QCheckBox* chkEstofados = nullptr;
    QCheckBox* chkConjuntos = nullptr;
    QCheckBox* chkMacarrao = nullptr;
    QFrame* pnlAguarde = nullptr;
    QList<ReportContent> m_folhas;
};
