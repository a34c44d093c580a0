#pragma once
// What the sales paper screens (sale note, sales reports, rankings, discounts, movement
// report) share: the period pickers with their "(De: …   Até: …)" line. Printing needs the
// user's right to print reports, as every printout does (podeImprimir).

#include "Permissoes.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include <utility>

// A date picker named `nome` after its caption, added to the layout.
inline QDateEdit* campoData(QWidget* pai, QLayout* l, const char* nome, const QString& rotulo, const QDate& data)
{
    auto* e = new QDateEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setDate(data);
    l->addWidget(new QLabel(rotulo, pai));
    l->addWidget(e);
    return e;
}

// The period box ("edtData1", "edtData2") added to the layout.
inline std::pair<QDateEdit*, QDateEdit*> grupoPeriodo(QWidget* pai, QLayout* l, const QString& de, const QString& ate,
                                                      const QDate& d1, const QDate& d2)
{
    auto* g = new QGroupBox(QStringLiteral("  Período:  "), pai);
    auto* gl = new QHBoxLayout(g);
    QDateEdit* e1 = campoData(g, gl, "edtData1", de, d1);
    QDateEdit* e2 = campoData(g, gl, "edtData2", ate, d2);
    l->addWidget(g);
    return {e1, e2};
}

inline QString textoPeriodo(const QDate& de, const QDate& ate)
{
    return QStringLiteral("De: ") + de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Até: ")
        + ate.toString(QStringLiteral("dd/MM/yyyy"));
}
