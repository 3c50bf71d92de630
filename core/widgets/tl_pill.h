#pragma once
#include <QWidget>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"

namespace tallowen {

// The small label shared by pills and tags: a rounded box at least 22 high holding an optional
// 12-pixel icon and one line of 11.5 bold text, both in the foreground colour; the text gives way
// first (ellipsis) when space is short.
class TlBadgeLabel : public QWidget {
    Q_OBJECT
public:
    TlBadgeLabel(const QString& label, TlTone tone, qreal radius, qreal paddingX, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    TlTone tone() const { return m_tone; }
    void setTone(TlTone tone);
    // An explicit colour (a status or label colour from the service); wins over the tone.
    void setColor(const std::optional<QColor>& color);
    void setIcon(const TlIcon& icon);

    TlPillColors colors() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The whole width around a label of `labelWidth`.
    qreal widthFor(qreal labelWidth) const;

    QString m_label;
    TlTone m_tone;
    std::optional<QColor> m_color;
    TlIcon m_icon;
    qreal m_radius;
    qreal m_paddingX;
};

// A capsule badge (status, priority, role): tone or explicit colour, optional icon.
class TlPill : public TlBadgeLabel {
    Q_OBJECT
public:
    explicit TlPill(const QString& label, TlTone tone = TlTone::gray, QWidget* parent = nullptr)
        : TlBadgeLabel(label, tone, 999, 8, parent) {}
};

// A squarer badge (labels, categories): radius 7, no icon.
class TlTag : public TlBadgeLabel {
    Q_OBJECT
public:
    explicit TlTag(const QString& label, TlTone tone = TlTone::gray, QWidget* parent = nullptr)
        : TlBadgeLabel(label, tone, 7, 7, parent) {}
};

}  // namespace tallowen
