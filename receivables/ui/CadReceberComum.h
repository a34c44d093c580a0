#pragma once
// What the receivable entry form's files share: the way its boxes, buttons and panels are
// made, and the texts more than one of them shows.

#include "Money.h"
#include "QuantidadeEdit.h"

#include <QBoxLayout>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <utility>

namespace CadReceberTela {

inline const QString ConsumidorFinal = QStringLiteral("000.000.000-00");
inline const QString TextoIncluso = QStringLiteral("Total Incluso no Detalhe >> R$ ");

// A line's colour by its status letter: 'A' overdue, 'V' due today or later, 'O' settled.
inline QColor corDaSituacao(QChar situacao)
{
    return situacao == u'A' ? QColor(0xFF, 0x22, 0x22) : situacao == u'V' ? QColor(0xF3, 0xFF, 0xA4) : QColor(0x9F, 0xFF, 0x9F);
}

inline QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromUtf8(nome));
    b->setAutoDefault(false);
    return b;
}

template <class T>
T* campo(QWidget* pai, const char* nome)
{
    auto* c = new T(pai);
    c->setObjectName(QString::fromUtf8(nome));
    return c;
}

inline QLabel* rotulo(QWidget* pai, const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromUtf8(nome));
    return l;
}

inline QFrame* painel(QWidget* pai, const char* nome)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QString::fromUtf8(nome));
    f->setFrameShape(QFrame::StyledPanel);
    f->hide();
    return f;
}

// A panel's two buttons side by side in its layout: the one that acts and the one that closes.
inline std::pair<QPushButton*, QPushButton*> doisBotoes(QBoxLayout* l, QWidget* pai, const char* nome1, const QString& texto1,
                                                 const char* nome2, const QString& texto2)
{
    auto* a = botao(pai, nome1, texto1);
    auto* b = botao(pai, nome2, texto2);
    l->addWidget(a);
    l->addWidget(b);
    return {a, b};
}

inline Money valorDe(const DinheiroEdit* e)
{
    return e->valor().value_or(Money());
}

} // namespace CadReceberTela
