#pragma once
#include <QWidget>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

class TlPressable;

// The base of the kit's tappable surfaces: a widget holding one child inside padding, which casts
// one of the palette's shadows around its rounded box and, while tappable, shows the default ink,
// shrinks to its press scale while held, takes keyboard focus and emits `tapped` on a click or on
// Space, Return or the keypad's Enter (once per key press). Assistive technology sees a tappable
// surface as a button named by its texts, with a press action. Subclasses paint the surface.
class TlSurface : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    using ShadowRole = TlShadowList TlColors::*;

    TlSurface(qreal pressScale, qreal radius, ShadowRole shadow, QWidget* parent);

    // The content; the surface takes ownership (a previous child is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    void setPadding(const QMargins& padding) { setContentsMargins(padding); }
    // A tappable surface reacts to presses (ink, scale, `tapped`); an untappable one does not.
    void setTappable(bool tappable);
    bool isTappable() const { return m_tappable; }
    TlPressable* pressable() const { return m_pressable; }

    qreal cornerRadius() const { return m_radius; }

    QAccessible::Role accessibleRole() const override;
    QString accessibleNameText() const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

signals:
    void tapped();

protected:
    TlInkState inkState() const;
    void paintInk(QPainter& painter);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateShadows();

    qreal m_radius;
    ShadowRole m_shadow;
    QWidget* m_child = nullptr;
    TlPressable* m_pressable;
    bool m_tappable = false;
    bool m_mouseDown = false;
};

// The card that groups content on every page: `surface`, radius 20, the small shadow, padding 16 by
// default; tappable cards shrink to 0.98 while held.
class TlCard : public TlSurface {
    Q_OBJECT
public:
    explicit TlCard(QWidget* parent = nullptr);

    // A 1-pixel line in the border colour round the card, for a card on the surface colour itself, where its
    // shadow alone would not tell it from the page (in the dark look not at all).
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_outlined = false;
};

// The dark highlight card (running timer, time summary): `ink`, radius 24, the medium shadow, a
// faint decorative ring in the top-right corner, content padded 18.
class TlHeroCard : public TlSurface {
    Q_OBJECT
public:
    explicit TlHeroCard(QWidget* parent = nullptr);

    // Where the card's ring is drawn; the rest of the card is its flat `ink` colour.
    QRectF ringBounds() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A card of rows separated by 1-pixel `border` lines; the rows bring their own tap surfaces and are
// clipped to the card's rounded corners.
class TlListCard : public QWidget {
    Q_OBJECT
public:
    explicit TlListCard(QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setRows(const QList<QWidget*>& rows);
    QList<QWidget*> rows() const;
    // The divider lines as painted, in card coordinates (for tests).
    QList<QRectF> dividers() const;
    // A 1-pixel `border` outline instead of the shadow (the lists of sheets).
    void setBordered(bool bordered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMasks();
    void updateShadows();

    bool m_bordered = false;
};

}  // namespace tallowen
