#pragma once
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlTween;

// The selectable capsule of filters and quick choices. Selected it is inverted (`text` fill,
// `surface` content); unselected it has a `surface` fill with a `border` line, or a `surface2` fill
// without line when `filled`. A tap emits `clicked` (also when selected); the caller decides.
class TlChip : public TlButtonBase {
    Q_OBJECT
public:
    explicit TlChip(const QString& label, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setFilled(bool filled);
    // A leading icon (16, in the label colour) or a leading widget (owned; e.g. a dot or an avatar).
    void setLeadingIcon(const TlIcon& icon);
    void setLeadingWidget(QWidget* widget);
    void setTrailingIcon(const TlIcon& icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor fillColor() const;
    QColor contentColor() const;
    bool hasBorder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void nextCheckState() override {}

private:
    bool hasLeading() const { return !m_leadingIcon.isNull() || m_leadingWidget; }
    qreal leadingWidth() const;
    // The whole width around a label of `labelWidth`.
    qreal widthFor(qreal labelWidth) const;
    void restyle();

    bool m_selected = false;
    bool m_filled = false;
    TlIcon m_leadingIcon;
    QWidget* m_leadingWidget = nullptr;
    TlIcon m_trailing;
    TlTween* m_selection;  // 0 unselected .. 1 selected
};

}  // namespace tallowen
