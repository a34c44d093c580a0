/*
 * Builds the rankings report form: a period starting and ending today, and one radio button per
 * ranking kind, with the first checked. montar finds the position of the checked button, turns it
 * into RelatoriosVendas::Ranking and builds a title from the button text. The returned builder
 * captures these values by value. Each print is audited with a fixed log text.
 */
#include "UnitRelOsMaisMais.h"

#include "Clock.h"
#include "Dialogs.h"
#include "PapelVendas.h"
#include "RelatoriosVendas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

TFrmRelOsMaisMais::TFrmRelOsMaisMais(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelOsMaisMais"), QStringLiteral("Relatório - Os Mais Mais"), QStringLiteral("Os Mais Mais"),
                 parent)
{
    definirAuditoria(QStringLiteral("Imprimiu Relatório Os Mais Mais"));
    auto* l = new QVBoxLayout(painelOpcoes());
    std::tie(edtData1, edtData2) = grupoPeriodo(painelOpcoes(), l, QStringLiteral("De"), QStringLiteral("Até"), Clock::today(),
                                                Clock::today());
    imprimirComEnter(edtData1);
    imprimirComEnter(edtData2);
    auto* g = new QGroupBox(QStringLiteral("  Ranking:  "), painelOpcoes());
    auto* gl = new QVBoxLayout(g);
    auto* bg = new QButtonGroup(g);
    // The list order must match RelatoriosVendas::Ranking, because montar casts the button's
    // position to that enum; inserting a button in the middle shifts every later ranking.
    const QList<QPair<const char*, QString>> opcoes = {
        {"rbMelClientes", QStringLiteral("Melhores Clientes")},
        {"rbMelForn", QStringLiteral("Melhores Fornecedores")},
        {"rbMelFunc", QStringLiteral("Melhores Representantes")},
        {"rbMatVend", QStringLiteral("Matérias mais Usadas")},
        {"rbProdVend", QStringLiteral("Produtos mais Vendidos")},
        {"rbConjVend", QStringLiteral("Conjuntos mais Vendidos")},
        {"rbConjDesagrup", QStringLiteral("Conjuntos Mais Vendidos (Desagrupados em Produtos)")}};
    for (const auto& [nome, texto] : opcoes) {
        auto* rb = new QRadioButton(texto, g);
        rb->setObjectName(QLatin1String(nome));
        bg->addButton(rb);
        gl->addWidget(rb);
        m_rankings << rb;
    }
    m_rankings.first()->setChecked(true);
    l->addWidget(g);
    l->addStretch();
    finalizar();
}

ReportForm::Montador TFrmRelOsMaisMais::montar()
{
    // If no button were checked this stays 0, the first ranking; the button group lets only one be
    // checked.
    int escolhido = 0;
    for (int i = 0; i < m_rankings.size(); ++i)
        if (m_rankings[i]->isChecked())
            escolhido = i;
    // For example, the fifth button gives position 4 and the title "Relatório - Produtos mais
    // Vendidos".
    const QString titulo = QStringLiteral("Relatório - ") + m_rankings[escolhido]->text();
    const QDate de = edtData1->date(), ate = edtData2->date();
    return [escolhido, titulo, de, ate](ReportContent& r, Montagem& m) {
        m.cabecalho(r, titulo, textoPeriodo(de, ate));
        RelatoriosVendas::ranking(r, RelatoriosVendas::Ranking(escolhido), de, ate, m.db, m.primeiraVista);
        return true;
    };
}
