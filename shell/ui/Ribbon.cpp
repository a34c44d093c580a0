/*
 * Builds the ribbon from Qt layouts: a caption row holds the menu button, the eliding caption and
 * any widgets added at its right, above a tab widget whose pages each sit in a sideways-scrolling
 * area. Each page lays its groups in a row that ends in a stretch, and new groups go before that
 * stretch, so they stay packed at the left. A group fills a grid with its buttons column by
 * column. It watches each button's enter and leave events to swap its title label between the item
 * text and the saved title. Tab visibility goes through a list of pages kept in tab order.
 */
#include "Ribbon.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption line's text, cut with an ellipsis at its end when the window is narrower than it.
class Legenda : public QLabel {
public:
    using QLabel::QLabel;
    // A zero minimum width lets the layout shrink the label to nothing, while the height stays
    // QLabel's so the line keeps one text row; paintEvent then elides whatever no longer fits.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Uses the foreground colour of the disabled palette group when the label is disabled, as
        // QLabel would.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        const QRect r = contentsRect();
        // Draws the text cut to the contents width, replacing its tail with an ellipsis when
        // wider.
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

} // namespace

// ------------------------------------------------------------------ group

RibbonGrupo::RibbonGrupo(const QString& titulo, QWidget* parent)
    : QFrame(parent)
    , m_titulo(titulo)
{
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    m_grade = new QGridLayout;
    m_grade->setSpacing(1);
    // Stretch factor 1 gives the button grid all extra height, keeping the title at its natural
    // height below it.
    l->addLayout(m_grade, 1);
    m_rotulo = new QLabel(titulo, this);
    m_rotulo->setObjectName(QStringLiteral("tituloGrupo"));
    m_rotulo->setAlignment(Qt::AlignCenter);
    l->addWidget(m_rotulo);
}

QString RibbonGrupo::titulo() const
{
    // Reads the label, so during a hover this is the "Item Selecionado" text, not m_titulo.
    return m_rotulo->text();
}

QToolButton* RibbonGrupo::adicionarBotao(const QString& objectName, const QString& texto, const QString& nomeItem)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(texto);
    b->setToolTip(texto);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (!nomeItem.isEmpty())
        b->setProperty("nomeItem", nomeItem);
    // The group filters its own buttons' events; eventFilter turns Enter and Leave into title
    // changes.
    b->installEventFilter(this);
    // Column by column, top to bottom.
    const int i = int(m_botoes.size());
    // With LinhasPorColuna 3, buttons 0, 1 and 2 fill column 0 in rows 0 to 2, and button 3 starts
    // column 1 at row 0.
    m_grade->addWidget(b, i % LinhasPorColuna, i / LinhasPorColuna);
    m_botoes << b;
    return b;
}

QString RibbonGrupo::nomeItem(const QToolButton* b)
{
    const QString n = b->property("nomeItem").toString();
    // A missing or empty "nomeItem" property converts to an empty string, so the button's text is
    // used.
    return n.isEmpty() ? b->text() : n;
}

bool RibbonGrupo::eventFilter(QObject* o, QEvent* e)
{
    if (m_mostraItem && (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        auto* b = qobject_cast<QToolButton*>(o);
        if (b && m_botoes.contains(b) && !b->property("semItemSelecionado").toBool()) {
            // Leave restores m_titulo, the group's own title, whatever the label read before the
            // hover.
            m_rotulo->setText(e->type() == QEvent::Enter ? QStringLiteral("Item Selecionado: ") + nomeItem(b) : m_titulo);
        }
    }
    // Returns the base result, so the button still receives its Enter and Leave events.
    return QFrame::eventFilter(o, e);
}

// ------------------------------------------------------------------ ribbon

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    m_topo = new QHBoxLayout;
    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("menuAplicacao"));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_legenda = new Legenda(this);
    m_legenda->setObjectName(QStringLiteral("legendaRibbon"));
    m_legenda->setAlignment(Qt::AlignCenter);
    // The long caption gives way on a narrow screen instead of widening the window.
    m_legenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_topo->addWidget(m_menu);
    // Stretch factor 1 makes the caption take the width left between the menu button and any
    // widgets added later.
    m_topo->addWidget(m_legenda, 1);
    l->addLayout(m_topo);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("abasRibbon"));
    m_abas->setDocumentMode(true);
    l->addWidget(m_abas);
}

void Ribbon::adicionarAoTopo(QWidget* w)
{
    // Appended after the caption, so the widget sits at the right end of the top row.
    m_topo->addWidget(w);
}

QWidget* Ribbon::adicionarAba(const QString& objectName, const QString& texto)
{
    // A tab wider than the window scrolls sideways instead of widening the window.
    auto* rolagem = new QScrollArea;
    rolagem->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the page fill the area when narrower, and grow past it, scrolling,
    // when wider.
    rolagem->setWidgetResizable(true);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* aba = new QWidget;
    aba->setObjectName(objectName);
    auto* l = new QHBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(4);
    // The closing stretch that adicionarGrupo inserts before.
    l->addStretch(1);
    rolagem->setWidget(aba);
    // The tab holds the scroll area, while m_paginas holds the inner page; indiceAba relies on
    // both being appended in the same order.
    m_abas->addTab(rolagem, texto);
    m_paginas << aba;
    return aba;
}

RibbonGrupo* Ribbon::adicionarGrupo(QWidget* aba, const QString& objectName, const QString& titulo)
{
    auto* g = new RibbonGrupo(titulo, aba);
    g->setObjectName(objectName);
    // Precondition: aba is a page returned by adicionarAba, whose layout is that QHBoxLayout.
    auto* l = static_cast<QHBoxLayout*>(aba->layout());
    // A page with two groups has count 3 (two groups and the stretch), so the new group goes in at
    // index 2.
    l->insertWidget(l->count() - 1, g); // before the closing stretch
    return g;
}

QWidget* Ribbon::aba(const QString& objectName) const
{
    for (QWidget* p : m_paginas)
        if (p->objectName() == objectName)
            return p;
    return nullptr;
}

RibbonGrupo* Ribbon::grupo(const QString& objectName) const
{
    // Recursive search under the tab widget that returns the first match or nullptr; widgets added
    // to the top row are not under it.
    return m_abas->findChild<RibbonGrupo*>(objectName);
}

QToolButton* Ribbon::botao(const QString& objectName) const
{
    return m_abas->findChild<QToolButton*>(objectName);
}

QList<QToolButton*> Ribbon::botoes() const
{
    QList<QToolButton*> l;
    // Buttons come page by page in tab order, and in each page group by group as findChildren
    // lists them.
    for (QWidget* p : m_paginas)
        for (auto* g : p->findChildren<RibbonGrupo*>())
            l += g->botoes();
    return l;
}

int Ribbon::indiceAba(QWidget* aba) const
{
    const int i = m_paginas.indexOf(aba);
    // An unknown page gives -1, which setAbaVisivel and abaVisivel treat as "no such tab".
    return i < 0 ? -1 : m_abas->indexOf(m_abas->widget(i));
}

void Ribbon::setAbaVisivel(QWidget* aba, bool visivel)
{
    const int i = indiceAba(aba);
    // The call is skipped when the tab is already in the wanted state.
    if (i >= 0 && m_abas->isTabVisible(i) != visivel)
        m_abas->setTabVisible(i, visivel);
}

bool Ribbon::abaVisivel(QWidget* aba) const
{
    const int i = indiceAba(aba);
    return i >= 0 && m_abas->isTabVisible(i);
}

QStringList Ribbon::textosAbas() const
{
    QStringList l;
    for (int i = 0; i < m_abas->count(); ++i)
        if (m_abas->isTabVisible(i))
            l << m_abas->tabText(i);
    return l;
}
