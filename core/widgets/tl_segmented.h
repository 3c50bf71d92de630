#pragma once
#include <QVariant>
#include <QWidget>

#include "core/widgets/tl_accessible.h"

namespace tallowen {

class TlTween;

// The one-of-many switch (list or board, theme mode, role): equal segments over a sliding thumb.
// It keeps no state of its own: a tap on another segment (or an arrow key) emits `changed` with that
// option's value, and the caller passes the new selection back with setSelected(). Segments are equal
// while every label fits; otherwise each takes room in proportion to its label. Assistive technology
// sees a group of radio buttons, each with a press action.
class TlSegmented : public QWidget, public TlAccessibleControl, public TlAccessibleItems {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString label;
    };

    explicit TlSegmented(const QList<Option>& options, const QVariant& selected, QWidget* parent = nullptr);

    void setOptions(const QList<Option>& options);
    const QList<Option>& options() const { return m_options; }
    void setSelected(const QVariant& selected);
    QVariant selected() const { return m_selected; }
    // The index shown as selected: the first option equal to the selection, else the first.
    int selectedIndex() const;

    // Geometry of the segments for an inner width and a count, and the thumb's left offset.
    static qreal segmentWidth(qreal innerWidth, int count);
    static qreal thumbOffset(qreal innerWidth, int count, int index);
    // Widths of the segments for an inner width and the labels' natural widths.
    static QList<qreal> segmentWidths(qreal innerWidth, const QList<qreal>& labelWidths);
    QRectF segmentRect(int index) const;
    // The thumb's current left offset inside the padding (animated), and its box.
    qreal thumbPosition() const;
    QRectF thumbRect() const;
    // Chooses an option as a tap on it does.
    void choose(int index);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    int accessibleItemCount() const override;
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::RadioButton; }
    QString accessibleItemName(int index) const override;
    void accessibleItemState(int index, QAccessible::State& state) const override;
    QRect accessibleItemRect(int index) const override;
    void pressAccessibleItem(int index) override;
    TlTween* thumbTween() const { return m_thumb; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int indexAt(const QPointF& pos) const;
    void activate(int index);
    void moveThumb(bool animate);

    QList<Option> m_options;
    QVariant m_selected;
    TlTween* m_thumb;   // fraction of the index (0 .. count - 1)
    TlTween* m_colour;  // the label colour fade, always 200 ms
    int m_previousIndex = 0;
    int m_pressIndex = -1;
};

}  // namespace tallowen
