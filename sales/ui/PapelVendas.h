#pragma once
// What the sales paper screens (sale note, sales reports, rankings, discounts, movement
// report) share: printing needs the user's right to print reports (IMPRIME), asked on every
// path that reaches a print, and the period pickers with their "(De: …   Até: …)" line.

#include "Dialogs.h"
#include "Sessao.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include <utility>

inline const QString SemPermissaoImprimir = QStringLiteral("Usuário sem Permissão para Imprimir Relatórios!");

// True when the logged-in user may print; otherwise tells the user and gives false.
inline bool podeImprimir()
{
    if (Sessao::atual().IMPRIME)
        return true;
    showMessage(SemPermissaoImprimir);
    return false;
}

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
