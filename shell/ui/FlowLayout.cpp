#include "FlowLayout.h"

#include <QStyle>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int espacoH, int espacoV)
    : QLayout(parent), m_espacoH(espacoH), m_espacoV(espacoV)
{
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* it = takeAt(0))
        delete it;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_itens.append(item);
}

QLayoutItem* FlowLayout::takeAt(int i)
{
    if (i < 0 || i >= m_itens.size())
        return nullptr;
    QLayoutItem* it = m_itens.takeAt(i);
    invalidate();
    return it;
}

int FlowLayout::heightForWidth(int largura) const
{
    return dispor(QRect(0, 0, largura, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize s;
    for (const QLayoutItem* it : m_itens)
        if (!it->isEmpty())
            s = s.expandedTo(it->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// As wide as its widest control: the width comes from the window, never the other way round.
QSize FlowLayout::sizeHint() const
{
    QSize s;
    for (const QLayoutItem* it : m_itens)
        if (!it->isEmpty())
            s = s.expandedTo(it->sizeHint());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    dispor(r, true);
    // The widget as tall as its lines at the width it was given, with its own frame or title
    // around them. Measured once the layouts around it are done: a widget being shown is first
    // laid out at a width of its own (a hundred pixels), whose one-control lines would make the
    // window grow for nothing.
    if (QWidget* w = parentWidget()) {
        QMetaObject::invokeMethod(
            w,
            [this, w] {
                const QRect area = w->contentsRect();
                if (area.width() <= 0 || !w->isVisible())
                    return;
                const int minimo = heightForWidth(area.width()) + (w->height() - area.height());
                if (w->minimumHeight() != minimo)
                    w->setMinimumHeight(minimo);
            },
            Qt::QueuedConnection);
    }
}

int FlowLayout::espaco(Qt::Orientation o) const
{
    const int proprio = o == Qt::Horizontal ? m_espacoH : m_espacoV;
    if (proprio >= 0)
        return proprio;
    QObject* pai = parent();
    if (auto* w = qobject_cast<QWidget*>(pai))
        return w->style()->pixelMetric(o == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing : QStyle::PM_LayoutVerticalSpacing,
                                       nullptr, w);
    if (auto* l = qobject_cast<QLayout*>(pai))
        return l->spacing();
    return 6;
}

// Places the controls line by line within r, each centred on the height of its line (only
// measures unless aplicar); returns the height they take.
int FlowLayout::dispor(const QRect& r, bool aplicar) const
{
    const QMargins m = contentsMargins();
    const QRect area = r.marginsRemoved(m);
    const int eh = std::max(0, espaco(Qt::Horizontal));
    const int ev = std::max(0, espaco(Qt::Vertical));
    QList<QLayoutItem*> visiveis;
    for (QLayoutItem* it : m_itens)
        if (!it->isEmpty())
            visiveis << it;
    int y = area.y();
    int i = 0;
    while (i < visiveis.size()) {
        // The controls of one line and their widths.
        QList<std::pair<QLayoutItem*, QSize>> linha;
        int x = 0;
        int altura = 0;
        for (; i < visiveis.size(); ++i) {
            QLayoutItem* it = visiveis[i];
            const QSize s = it->sizeHint().boundedTo(QSize(std::max(area.width(), it->minimumSize().width()), QWIDGETSIZE_MAX));
            if (!linha.isEmpty() && x + s.width() > area.width())
                break;
            linha.append({it, s});
            x += s.width() + eh;
            altura = std::max(altura, s.height());
        }
        if (aplicar) {
            int px = area.x();
            for (int k = 0; k < linha.size(); ++k) {
                QSize s = linha[k].second;
                if (m_ultimoAteOFim && linha[k].first == visiveis.last())
                    s.setWidth(std::max(s.width(), area.x() + area.width() - px));
                linha[k].first->setGeometry(QRect(QPoint(px, y + (altura - s.height()) / 2), s));
                px += s.width() + eh;
            }
        }
        y += altura + (i < visiveis.size() ? ev : 0);
    }
    return y - r.y() + m.bottom();
}
