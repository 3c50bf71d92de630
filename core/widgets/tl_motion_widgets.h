#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "core/utils/clock.h"

class QVariantAnimation;

namespace tallowen {

class TlTween;

// A one-time entrance of a page, panel, card or row: the widget (with its subtree) starts moved by
// `offset` and at `fromOpacity`, and settles on an ease-out cubic curve over `ms` after it is first
// painted; with reduced motion it is in place at once. Attach with `new TlEntrance(widget, ...)`;
// it plays once per object (a new state at the caller's side makes a new TlEntrance).
class TlEntrance : public QObject {
    Q_OBJECT
public:
    TlEntrance(QWidget* target, const QPointF& offset, qreal fromOpacity, int ms);
    ~TlEntrance() override;

    // The eased progress, 0 at the start and 1 once settled.
    qreal value() const { return m_value; }
    QVariantAnimation* controller() const { return m_controller; }

private:
    void apply(qreal t);

    QPointer<QWidget> m_target;
    QPointF m_offset;
    qreal m_fromOpacity;
    qreal m_value = 0;
    QVariantAnimation* m_controller;
};

// The staggered fade-in of the items of a group (report cards, stat rows, empty and error views):
// item `index` (clamped to 0..6) waits index * 45 ms, then fades in over 420 ms on the standard curve
// while rising from 4% of its height below its place.
class TlFadeIn : public QObject {
    Q_OBJECT
public:
    TlFadeIn(QWidget* target, int index = 0);
    ~TlFadeIn() override;

    int delayMs() const { return m_delay; }
    // The eased progress of the visible motion (0 during the delay, 1 settled).
    qreal value() const { return m_value; }
    QVariantAnimation* controller() const { return m_controller; }

    static int delayFor(int index) { return qBound(0, index, 6) * 45; }

private:
    void apply(qreal raw);

    QPointer<QWidget> m_target;
    int m_delay;
    qreal m_value = 0;
    QVariantAnimation* m_controller;
};

// Cross-fades between the forms of a view (loading, error, data): a child with a new key fades in
// over the old one, which fades out and is deleted (240 ms; at once with reduced motion); a child
// with the same key replaces the old one in place. Children fill the switcher, top-centred when
// narrower.
class TlStateSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit TlStateSwitcher(QWidget* parent = nullptr);

    // Takes ownership of `child`.
    void setChild(const QVariant& key, QWidget* child);
    QWidget* currentChild() const { return m_current; }
    QVariant key() const { return m_key; }
    // Children still fading out (for tests).
    int outgoingCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // As tall as the shown child needs at a width (a child with wrapped text).
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place(QWidget* child);
    void takeTabPlace(QWidget* child);

    QVariant m_key;
    QPointer<QWidget> m_current;
};

// The beat every looping dot of the kit steps on (the live dot's glow, a timer chip's pulse), and every ticking
// clock beside them: one repeating timer of a clock shared by all that move on it, so they wake the program once
// a step and, asking for paints (update(), not repaint()), are painted in one frame of their window. 10 steps a
// second: a wake-up and a frame cost the program about as much as each other, and at this rate the glow still
// swells in steps under a pixel and the pulse fades in steps of 7%. While every member rests (a faded glow, a
// clock between its seconds) the beat waits for the first to change again; a clock's second that comes while
// dots move is shown on the next step, in the frame of the dots.
class TlDotBeat {
public:
    static constexpr int stepMs = 100;
    // Calls `step` on every beat of `clock` until the handle is dropped. `step` returns when what it shows next
    // changes (the clock's elapsedMs), or 0 for the next beat, and asks for a paint with update(). A step may drop
    // its own handle.
    static TimerHandle join(Clock& clock, std::function<qint64()> step);
    // The members (dots, clocks) stepping on a clock's beat now.
    static int dotsOn(const Clock& clock);
};

// The pulsing green dot that marks something live (a running timer): every 1.6 s a glow swells to
// 8 pixels around it and fades during the first 70% of the cycle. It stands still with reduced motion.
//
// The glow steps on the dot beat of the window's clock (tlClock), 16 times a cycle, not on every frame of the
// animation driver, and only while the dot is shown in a window that is not minimised: a dot that runs for hours
// wakes the program 10 times a second while its glow shows and once while it rests, with every other dot. Every
// dot of a clock is at the same point of its cycle, whenever it was shown, so their glows rest together and the
// beat sleeps meanwhile. Each step copies a frame drawn once. It is a sibling just above the dot, as large as the
// glow grows, and paints the dot too. Told the colour beneath (a flat fill of the parent there), it paints that
// colour inside its round, widened to three bands of rectangles, and is opaque, so a step repaints the glow's own
// pixels and nothing under or over it (not the dot, not a card's shadow beneath); without, it is painted over
// the parent, which then repaints beneath it. Its parent must leave it room: flat over the glow's square but
// its corners.
class TlLiveDot : public QWidget {
    Q_OBJECT
public:
    explicit TlLiveDot(qreal size = 8, QWidget* parent = nullptr);
    ~TlLiveDot() override;

    QSize sizeHint() const override;
    // The glow of a cycle position (0..1): its spread and opacity.
    static qreal glowSpread(qreal cycle);
    static qreal glowOpacity(qreal cycle);
    qreal cycle() const;
    bool isPulsing() const;
    // The colour under the dot and its glow; an invalid colour: not known.
    void setBackdrop(const QColor& color);
    QColor backdrop() const { return m_backdrop; }
    // The glow's widget (in the parent), while the dot has a parent.
    QWidget* glow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Glow;
    void sync();
    // Returns when the glow next changes (the clock's elapsedMs), 0 when on the next beat.
    qint64 updateGlow();
    void followGlow();

    qreal m_size;
    TimerHandle m_tick;
    qreal m_from = 0;  // the cycle where it stands still
    QColor m_backdrop;
    QPointer<Glow> m_glow;
    int m_shownStep = -1;  // the glow's step painted last
    bool m_shown = false;  // shown on screen: not hidden, its window not minimised
};

}  // namespace tallowen
