#pragma once
// A row of controls that goes on to as many lines as the width it is given needs: the
// choices of a filter panel, however many, never make their window wider than the screen.

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int espacoH = -1, int espacoV = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_itens.size()); }
    QLayoutItem* itemAt(int i) const override { return m_itens.value(i); }
    QLayoutItem* takeAt(int i) override;
    // The last control takes what is left of its line (a search box after its choices).
    void setUltimoAteOFim(bool sim) { m_ultimoAteOFim = sim; invalidate(); }

    Qt::Orientations expandingDirections() const override { return {}; }
    // The height its lines need at a width. Not offered to the layouts around it as a height
    // for width (a window then lets its other controls be squeezed to nothing to make room):
    // the widget it lays out takes that height as its minimum instead, so the window grows
    // for it, or scrolls where the screen has no more room.
    int heightForWidth(int largura) const override;
    // As narrow as its widest control.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    int dispor(const QRect& r, bool aplicar) const;
    int espaco(Qt::Orientation o) const;

    QList<QLayoutItem*> m_itens;
    int m_espacoH;
    int m_espacoV;
    bool m_ultimoAteOFim = false;
};
