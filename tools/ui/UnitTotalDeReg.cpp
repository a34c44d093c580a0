/*
 * Builds a two-column grid with a right-aligned title and a count label for each table that
 * ContagemRegistros::tabelas() lists, keeping each count label in m_totais under its table name.
 * The counting waits for the first time the dialog is shown, after the background is applied.
 * Later shows keep the figures already on screen.
 */
#include "UnitTotalDeReg.h"

#include "ContagemRegistros.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Sessao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmTotalDeReg::TFrmTotalDeReg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTotalDeReg"));
    setWindowTitle(QStringLiteral("Total de Registros"));
    resize(420, 480);

    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    int linha = 0;
    // contar walks this same list and finds each label by t.tabela, so both passes rely on the
    // same table names.
    for (const ContagemRegistros::Tabela& t : ContagemRegistros::tabelas()) {
        auto* titulo = new QLabel(t.titulo, this);
        titulo->setObjectName(QStringLiteral("lblTitulo") + t.tabela);
        titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* total = new QLabel(this);
        total->setObjectName(QStringLiteral("lbl") + t.tabela);
        grade->addWidget(titulo, linha, 0);
        grade->addWidget(total, linha, 1);
        m_totais.insert(t.tabela, total);
        ++linha;
    }
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);
    layout->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("JvXPButton6"));
    // Turning off auto-default stops Enter from closing the dialog through Sair.
    sair->setAutoDefault(false);
    connect(sair, &QPushButton::clicked, this, &TFrmTotalDeReg::Sair);
    botoes->addWidget(sair);
    layout->addLayout(botoes);

    aplicarHabitos(this, false);
}

void TFrmTotalDeReg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent also fires when the window is shown again, for example after a restore. The flag
    // limits the count and its audit row to one run for each dialog.
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    contar();
}

void TFrmTotalDeReg::contar()
{
    // Each label is filled as its table is counted; a database error stops the counting,
    // is shown, and no audit row is written for a count that did not finish.
    try {
        for (const ContagemRegistros::Tabela& t : ContagemRegistros::tabelas())
            m_totais.value(t.tabela)->setText(QString::number(ContagemRegistros::contar(t.tabela)));
        RegistrarLog(QStringLiteral("Verificou Total de Registros"));
    } catch (const SqlError& err) {
        showError(err.message());
    }
}
