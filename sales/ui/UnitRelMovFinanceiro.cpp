/*
 * Sets up the financial movement report form: a period, a type filter filled from table TIPO, and
 * a credit-card-only check. Its builder corrects types in the database, writes the header and
 * passes a Filtro to RelMovimentoFinanceiro::montar. The dates start at today. Users with
 * MOVIMENTOS can edit them and get the current month on the first show. Others cannot edit them
 * and keep whatever dates are set.
 */
#include "UnitRelMovFinanceiro.h"

#include "Clock.h"
#include "Dialogs.h"
#include "PapelVendas.h"
#include "RelMovimentoFinanceiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <tuple>

TFrmRelMovFinanceiro::TFrmRelMovFinanceiro(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelMovFinanceiro"), QStringLiteral("Movimento Financeiro"),
                 QStringLiteral("Movimento Financeiro"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    std::tie(edtData1, edtData2) = grupoPeriodo(painelOpcoes(), l, QStringLiteral("De"), QStringLiteral("Até"), Clock::today(),
                                                Clock::today());
    imprimirComEnter(edtData1);
    imprimirComEnter(edtData2);
    auto* tl = new QHBoxLayout;
    tl->addWidget(new QLabel(QStringLiteral("Tipo:"), painelOpcoes()));
    cbTipo = new QComboBox(painelOpcoes());
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Index 0 is the no-type entry, and montar sets idTipo only for an index above 0, so choosing
    // this entry means no type filter.
    cbTipo->addItem(QStringLiteral("N E N H U M     T I P O     S E L E C I O N A D O"));
    tl->addWidget(cbTipo, 1);
    l->addLayout(tl);
    chkApenasCartoes = new QCheckBox(QStringLiteral("Apenas Cartões de Crédito"), painelOpcoes());
    chkApenasCartoes->setObjectName(QStringLiteral("chkApenasCartoes"));
    l->addWidget(chkApenasCartoes);
    l->addStretch();
    // A failed type query shows the error and leaves only the no-type entry, so the form still
    // opens.
    try {
        Sql q(QStringLiteral("SELECT ID_TIPO, DESCRICAO FROM TIPO ORDER BY DESCRICAO"));
        q.exec();
        while (q.next())
            cbTipo->addItem(q.text(1), q.integer(0));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    const bool movimentos = Sessao::atual().MOVIMENTOS;
    edtData1->setEnabled(movimentos);
    edtData2->setEnabled(movimentos);
    finalizar();
}

void TFrmRelMovFinanceiro::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // m_mostrada limits the month default to the first show, so later shows keep the dates the
    // user picked.
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (Sessao::atual().MOVIMENTOS) {
        const QDate hoje = Clock::today();
        edtData1->setDate(QDate(hoje.year(), hoje.month(), 1));
        // daysInMonth gives the last day, so in a 30-day month the period becomes day 1 to day 30.
        edtData2->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    }
}

ReportForm::Montador TFrmRelMovFinanceiro::montar()
{
    RelMovimentoFinanceiro::Filtro f;
    f.de = edtData1->date();
    f.ate = edtData2->date();
    f.apenasCartoes = chkApenasCartoes->isChecked();
    if (cbTipo->currentIndex() > 0)
        f.idTipo = cbTipo->currentData().toInt();
    return [f](ReportContent& r, Montagem& m) {
        // corrigirTipos is called first, ahead of the header and the body, on each run of the
        // builder.
        RelMovimentoFinanceiro::corrigirTipos(m.db);
        m.cabecalho(r, QStringLiteral("Relatório de Movimento Financeiro"), textoPeriodo(f.de, f.ate));
        RelMovimentoFinanceiro::montar(r, f, m.db, m.primeiraVista);
        return true;
    };
}
