/*
 * Sends one tax rate to the fiscal printer. The constructor builds a masked rate box and an
 * ICMS/ISS choice, and each show puts the cursor in the rate box. Confirmar strips separator and
 * filler characters, programs the rate with a type flag, passes the printer's answer to
 * Analisa_iRetorno and accepts. Cancel only rejects, and nothing is sent.
 */
#include "UnitAliquotas.h"

#include "ControleCaixa.h"
#include "Estilo.h"
#include "ImpressoraFiscal.h"
#include "Sessao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmAliquotas::TFrmAliquotas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAliquotas"));
    setWindowTitle(QStringLiteral("Alíquotas Tributárias"));
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edtAliquota = new QLineEdit(this);
    edtAliquota->setObjectName(QStringLiteral("edtAliquota"));
    // The mask takes two digits, a comma and two more digits, and unfilled positions are displayed
    // as '_'.
    edtAliquota->setInputMask(QStringLiteral("99,99;_"));
    f->addRow(QStringLiteral("Valor da Alíquota:"), edtAliquota);
    raiz->addLayout(f);
    auto* situacao = new QGroupBox(QStringLiteral("Situação"), this);
    situacao->setObjectName(QStringLiteral("rgSituacao"));
    auto* ls = new QHBoxLayout(situacao);
    rbICMS = new QRadioButton(QStringLiteral("ICMS"), situacao);
    rbICMS->setObjectName(QStringLiteral("rbICMS"));
    rbICMS->setChecked(true);
    rbISS = new QRadioButton(QStringLiteral("ISS"), situacao);
    rbISS->setObjectName(QStringLiteral("rbISS"));
    ls->addWidget(rbICMS);
    ls->addWidget(rbISS);
    raiz->addWidget(situacao);
    auto* b = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* p : {btnConfirmar, btnCancelar}) {
        // Neither button is auto-default, so Enter in the rate box neither confirms nor cancels.
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    raiz->addLayout(b);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmAliquotas::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    aplicarHabitos(this, true);
}

void TFrmAliquotas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    edtAliquota->setFocus();
}

void TFrmAliquotas::Confirmar()
{
    QString aliquota = edtAliquota->text();
    // The comma is kept, and any '_' left in the text is removed along with dots, dashes and
    // slashes.
    aliquota.remove(u'.').remove(u'-').remove(u'/').remove(u'_');
    // ISS is sent as 1 and ICMS as 0, and the printer's answer replaces iRetorno.
    iRetorno = impressoraFiscal().ProgramaAliquota(aliquota, rbISS->isChecked() ? 1 : 0);
    Analisa_iRetorno(iRetorno);
    // Accepts after the answer has been handled, whatever value the printer returned.
    accept();
}
