#pragma once
// The summary card's motion and the small pieces its faces are made of.
//
// SummaryMotion owns the card's four controllers (the 48 s ambient loop, the entrance, the burst and
// the sideways turn) and decides when each runs: reduced motion shows the final state and never loops;
// the classic style never loops; a burst plays only when the completed count rises.
//
// SummaryInk holds the colours of the face on an ancestor widget; the pieces below read them (with a
// white fallback for the dark hero look) and repaint when they change.
#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_label.h"
#include "features/home/application/summary_style.h"

class QAbstractButton;
class QVariantAnimation;

namespace tallowen {

class TlTween;
class TlFadeIn;

// ---- motion

class SummaryMotion : public QObject {
    Q_OBJECT
public:
    static constexpr int kLoopMs = 48000;
    static constexpr int kIntroMs = 1500;
    static constexpr int kBurstMs = 700;
    static constexpr int kTurnMs = 420;
    static constexpr qreal kTurnThreshold = 0.3;
    static constexpr qreal kFlingSpeed = 500;  // px/s

    // `card` decides reduced motion and owns the controllers with this object.
    SummaryMotion(QWidget* card, SummaryStyle style, int completed);

    QVariantAnimation* loop() const { return m_loop; }
    QVariantAnimation* intro() const { return m_intro; }
    QVariantAnimation* burst() const { return m_burst; }
    TlTween* turn() const { return m_turn; }

    // On first insertion and whenever the theme or reduce-motion setting changes.
    void dependenciesChanged();
    // New inputs of the card.
    void update(SummaryStyle style, int completed);
    // Loop while the style is not classic, motion is not reduced and the card is seen: shown, in a window
    // neither minimised nor left for another one.
    void syncLoop();
    void replayIntro();
    void playBurst();

    // The sideways swipe: the turn follows the drag (distance over the card's width, -1..1); the release
    // turns the card over to the neighbouring style past 0.3 of the width or faster than 500 px/s, else it
    // settles back. Once turned, `step` gets -1 (dragged right: the previous style) or +1 (left: next).
    void dragUpdate(qreal distance, qreal width);
    void dragEnd(qreal velocity, const std::function<void(int delta)>& step);
    // What a release with this turn and speed does: -1, +1 or 0 (settle back).
    static int releaseStep(qreal turn, qreal velocity);

    bool reduced() const;
    SummaryStyle style() const { return m_style; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    QWidget* m_card;
    QPointer<QWidget> m_window;  // the card's window, watched for being minimised
    bool m_inactive = false;     // another window became active
    SummaryStyle m_style;
    int m_completed;
    QVariantAnimation* m_loop;
    QVariantAnimation* m_intro;
    QVariantAnimation* m_burst;
    TlTween* m_turn;
};

// ---- colours of the face

struct SummaryInkColors {
    QColor ink;
    QColor ink2;
    QColor rule;
    QColor panel;
    friend bool operator==(const SummaryInkColors&, const SummaryInkColors&) = default;
};

class SummaryInk : public QObject {
    Q_OBJECT
public:
    // Sets (or replaces) the colours held on `holder`; the pieces under it repaint.
    static void set(QWidget* holder, const SummaryInkColors& colors);
    // The dark hero look: white, white at 70 %, 12 % and 12 %; the fallback without a holder.
    static SummaryInkColors hero(const TlColors& colors);
    // The flat look from the kit's colours: text, text-3, border and surface-2.
    static SummaryInkColors flat(const QWidget* themed);

    static QColor inkOf(const QWidget* w);
    static QColor ink2Of(const QWidget* w);
    static QColor ruleOf(const QWidget* w);
    static QColor panelOf(const QWidget* w);
    // The event the pieces under a holder receive when its colours change.
    static int changeEventType();

private:
    explicit SummaryInk(QWidget* holder) : QObject(holder) {}
    static const SummaryInkColors& colorsOf(const QWidget* w);
    SummaryInkColors m_colors;
};

// ---- pieces

// Four dots, one per style; the current one is wide. Tapping another calls `select` with its style.
class SummaryStyleDots : public QWidget {
    Q_OBJECT
public:
    SummaryStyleDots(SummaryStyle current, std::function<void(SummaryStyle)> select,
                     std::optional<QColor> fixedColor = std::nullopt, QWidget* parent = nullptr);
    void setCurrent(SummaryStyle style);
    SummaryStyle current() const { return m_current; }
    // The dot buttons in style order.
    QList<QAbstractButton*> dots() const { return m_dots; }
    QColor dotColor(SummaryStyle style) const;
    qreal dotWidth(SummaryStyle style) const;

protected:
    bool event(QEvent* event) override;

private:
    SummaryStyle m_current;
    std::function<void(SummaryStyle)> m_select;
    std::optional<QColor> m_fixed;
    QList<QAbstractButton*> m_dots;
    QList<TlTween*> m_widths;
};

// A whole number that counts from the value shown before to the new one over 1 s (ease-out cubic), in
// tabular figures. The first value shows at once.
class SummaryCountUp : public TlLabel {
    Q_OBJECT
public:
    SummaryCountUp(int value, const TlTextStyle& style, QWidget* parent = nullptr);
    void setValue(int value);
    int value() const { return m_value; }
    // The number painted now.
    int shownValue() const;
    QVariantAnimation* controller() const { return m_anim; }

protected:
    QString displayText() const override;

private:
    int m_value;
    int m_from;
    QVariantAnimation* m_anim;
};

// One stat column under the hero: a dot (filled or outlined), the counting number and its label (two
// lines at most). Assistive technology reads it as one element: the label, a space and the number.
class SummaryOrbitStat : public QWidget {
    Q_OBJECT
public:
    SummaryOrbitStat(int position, int value, const QString& label, const QColor& dotColor, bool outlined,
                     std::optional<QColor> numberColor = std::nullopt, QWidget* parent = nullptr);
    void setValue(int value, const QString& label);
    SummaryCountUp* number() const { return m_number; }
    TlLabel* label() const { return m_label; }
    QString accessibleText() const;

protected:
    bool event(QEvent* event) override;

private:
    void applyInk();

    QWidget* m_dot;
    SummaryCountUp* m_number;
    TlLabel* m_label;
    std::optional<QColor> m_numberColor;
    TlFadeIn* m_fade;
};

// The vertical rule between stat columns.
class SummaryHeroRule : public QWidget {
    Q_OBJECT
public:
    explicit SummaryHeroRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

// One legend entry of the focus line: a dot and its text.
class SummaryFocusKey : public QWidget {
    Q_OBJECT
public:
    SummaryFocusKey(const QColor& color, const QString& text, QWidget* parent = nullptr);
    TlLabel* label() const { return m_label; }

protected:
    bool event(QEvent* event) override;

private:
    TlLabel* m_label;
};

// A tile of the classic face: a label over a value, or over pairs of (label, value).
class SummaryTile : public QWidget {
    Q_OBJECT
public:
    using Pair = QPair<QString, QString>;
    SummaryTile(const QString& label, const std::optional<QString>& value, std::optional<QColor> color = std::nullopt,
                const std::optional<QList<Pair>>& pairs = std::nullopt, QWidget* parent = nullptr);
    QString accessibleText() const;
    TlLabel* label() const { return m_label; }
    QList<TlLabel*> values() const { return m_values; }

private:
    TlLabel* m_label;
    QList<TlLabel*> m_values;
    QList<TlLabel*> m_pairLabels;
};

}  // namespace tallowen
