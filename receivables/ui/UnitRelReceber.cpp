/*
 * Builds the receivables report's options: a due-date period and a status choice. The period
 * resets to today each time the window is shown. montar copies the period and status into a
 * Filtro, and its lambda passes that Filtro, with a header line from linhaFiltro, to
 * RelatorioReceber::montar.
 */
#include "UnitRelReceber.h"

#include "Clock.h"
#include "RelatorioReceber.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRelReceber::TFrmRelReceber(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelReceber"), QStringLiteral("Relatório - Contas a Receber"),
                 QStringLiteral("Contas a Receber"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    auto* periodo = new QGroupBox(QStringLiteral("  Período de Vencimento:  "), painelOpcoes());
    auto* lp = new QHBoxLayout(periodo);
    auto data = [&](const char* nome) {
        auto* e = new QDateEdit(periodo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return e;
    };
    edtData1 = data("edtData1");
    edtData2 = data("edtData2");
    lp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    lp->addWidget(edtData1);
    lp->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    lp->addWidget(edtData2);
    lp->addStretch();
    l->addWidget(periodo);

    auto* status = new QGroupBox(QStringLiteral("  Status:  "), painelOpcoes());
    auto* ls = new QHBoxLayout(status);
    // Radio buttons that share the status box are auto-exclusive, so only one status is checked at
    // a time; TODAS is checked by default.
    auto radio = [&](const char* nome, const QString& texto) {
        auto* rb = new QRadioButton(texto, status);
        rb->setObjectName(QString::fromLatin1(nome));
        ls->addWidget(rb);
        return rb;
    };
    rbTodas = radio("rbTodas", QStringLiteral("TODAS"));
    rbReceber = radio("rbReceber", QStringLiteral("A RECEBER"));
    rbRecebidas = radio("rbRecebidas", QStringLiteral("RECEBIDAS"));
    rbTodas->setChecked(true);
    l->addWidget(status);
    l->addStretch();
    imprimirComEnter(edtData1);
    imprimirComEnter(edtData2);
    finalizar();
}

void TFrmRelReceber::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // Set on every show, after the base class's handling, so a reopened window starts again at
    // today instead of the last period used.
    edtData1->setDate(Clock::today());
    edtData2->setDate(Clock::today());
}

ReportForm::Montador TFrmRelReceber::montar()
{
    RelatorioReceber::Filtro f;
    f.de = edtData1->date();
    f.ate = edtData2->date();
    // When neither of the two specific buttons is checked, the status is Todas.
    f.status = rbReceber->isChecked()     ? RelatorioReceber::Status::AReceber
               : rbRecebidas->isChecked() ? RelatorioReceber::Status::Recebidas
                                          : RelatorioReceber::Status::Todas;
    // The lambda holds only the copied Filtro, so building the report reads no widget.
    return [f](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Contas a Receber"), RelatorioReceber::linhaFiltro(f));
        RelatorioReceber::montar(r, f, m.db, m.primeiraVista);
        return true;
    };
}
