#pragma once
// Items side by side that wrap onto further lines when the width runs out (Qt has no such layout):
// filter rows, legends, chip lists. Each line is as high as its tallest item, which the others are
// centred against (or stand at the top of, for blocks of a form that start with their labels).
#include <QLayout>
#include <QList>

namespace tallowen {

class TlWrapLayout : public QLayout {
public:
    explicit TlWrapLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~TlWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    // Puts `widget` at item `index` (at the end for an index past it).
    void insertWidget(int index, QWidget* widget);
    // Items stand at the top of their line instead of at its middle.
    void setTopAligned(bool top) { m_top = top; invalidate(); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them when `apply`); gives the height used.
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    bool m_top = false;
};

}  // namespace tallowen
