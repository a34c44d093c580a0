/*
 * Builds the payables report form: a period of two dates and a choice of all, unpaid or paid
 * accounts, read when the report is requested and turned into a builder that fills the header,
 * five columns, one detail line per row of Pagar::relatorio and a five-line summary.
 */
#include "UnitRelPagar.h"

#include "Clock.h"
#include "Pagar.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRelPagar::TFrmRelPagar(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelPagar"), QStringLiteral("Relatório - Contas a Pagar"), QStringLiteral("Contas a Pagar"),
                 parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    auto* periodo = new QGroupBox(QStringLiteral("  Período:  "), painelOpcoes());
    auto* pl = new QHBoxLayout(periodo);
    // Each date field starts on Clock::today(), so an untouched form covers that one day only; its
    // label goes into the row before the field.
    auto data = [&](const char* nome, const QString& rotulo) {
        auto* e = new QDateEdit(periodo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setDate(Clock::today());
        pl->addWidget(new QLabel(rotulo, periodo));
        pl->addWidget(e);
        imprimirComEnter(e);
        return e;
    };
    edtData1 = data("edtData1", QStringLiteral("De"));
    edtData2 = data("edtData2", QStringLiteral("Até"));
    l->addWidget(periodo);
    auto* g = new QGroupBox(QStringLiteral("  Contas:  "), painelOpcoes());
    auto* gl = new QHBoxLayout(g);
    // The button group makes the three radio buttons exclusive, and rbTodas is checked below so
    // one choice is always set.
    auto* bg = new QButtonGroup(g);
    auto radio = [&](const char* nome, const QString& texto) {
        auto* rb = new QRadioButton(texto, g);
        rb->setObjectName(QString::fromLatin1(nome));
        bg->addButton(rb);
        gl->addWidget(rb);
        return rb;
    };
    rbTodas = radio("rbTodas", QStringLiteral("TODAS"));
    rbAPagar = radio("rbAPagar", QStringLiteral("A PAGAR"));
    rbPagas = radio("rbPagas", QStringLiteral("PAGAS"));
    rbTodas->setChecked(true);
    l->addWidget(g);
    l->addStretch();
    finalizar();
}

ReportForm::Montador TFrmRelPagar::montar()
{
    // Paid is tested before unpaid, and anything else means all; the name for the header is picked
    // in the same order, so the selection and its label always agree.
    const Pagar::SelecaoRelatorio s = rbPagas->isChecked() ? Pagar::SelecaoRelatorio::Pagas
        : rbAPagar->isChecked()                            ? Pagar::SelecaoRelatorio::APagar
                                                           : Pagar::SelecaoRelatorio::Todas;
    const QString nome = rbPagas->isChecked() ? QStringLiteral("PAGAS") : rbAPagar->isChecked() ? QStringLiteral("A PAGAR")
                                                                                                : QStringLiteral("TODAS");
    const QDate de = edtData1->date(), ate = edtData2->date();
    // The builder captures copies of the selection, name and dates taken now, so it never reads
    // the widgets when it runs later.
    return [s, nome, de, ate](ReportContent& r, Montagem& m) {
        const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        m.cabecalho(r, QStringLiteral("Relatório de Contas a Pagar"),
                    nome + QStringLiteral(" (De: ") + data(de) + QStringLiteral("   Até: ") + data(ate) + u')');
        // The line names the selection before the period in its own parentheses.
        r.filterInParentheses = false;
        r.columns = {{QStringLiteral("CÓDIGO"), 0.8}, {QStringLiteral("DESCRIÇÃO"), 4.0},
                     {QStringLiteral("VALOR R$"), 1.1, Qt::AlignRight}, {QStringLiteral("VENCIMENTO"), 1.1},
                     {QStringLiteral("SALDO DE DIAS"), 2.0}};
        // Clock::today() is read when the builder runs, not when the form opened, and is passed to
        // Pagar::relatorio with the period and selection; each row's atraso text goes unchanged
        // into the SALDO DE DIAS column.
        const Pagar::Relatorio rel = Pagar::relatorio(de, ate, s, Clock::today(), m.db);
        for (const Pagar::LinhaRelatorio& l : rel.linhas)
            r.addDetail({QString::number(l.idPagar), l.descricao, l.valor.format(), data(l.vencimento), l.atraso});
        // The count and the four totals come straight from the Pagar::Relatorio, each total
        // formatted by Money::format.
        r.summary = {QStringLiteral("TOTAL DE CONTAS: %1").arg(rel.total),
                     QStringLiteral("VALOR TOTAL: R$ ") + rel.valorTotal.format(),
                     QStringLiteral("Pagas: R$ ") + rel.pagas.format(),
                     QStringLiteral("Atrasadas: R$ ") + rel.atrasadas.format(),
                     QStringLiteral("Agendadas: R$ ") + rel.agendadas.format()};
        return true;
    };
}
