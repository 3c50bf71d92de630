#pragma once
// Running timers on screen: the actions every screen uses on a timer (start, stop and log, open its task)
// and the views over the running-timer list: the ticking clock, the start or stop pill of one task, the
// dark card of running timers that Home places above its cards, and the page of all running timers.
//
// A clock ticks only while it is shown: it steps on the dots' beat of the scope's clock from show to hide, waking
// only when its second changes, so a window whose clocks are all hidden schedules nothing.
//
//   launch("time", startTimer(this, container, prototype));
//   auto* chip = new TimerChip(container, prototype, go);
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/state/container.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_button_base.h"
#include "features/time/data/time_records.h"

class QVariantAnimation;

namespace tallowen {

class StateWatcher;
class TlButton;
class TlLabel;
struct TlColors;

// Goes to a location of the application (the router's `go`).
using TimerGo = std::function<void(const QString& location)>;

// Starts a timer on the prototype's task. Another running timer first asks whether to stop it (naming the
// first one); anything but a confirmation changes nothing. A failure shows its notice while `context`
// lives.
QCoro::Task<> startTimer(QWidget* context, Container& container, RunningTimer prototype);
// Stops the task's timer and, when one was running here, reports "Logged <time>" from the elapsed time
// on this machine's clock (the notice also appears when `context` closed meanwhile). A failure shows its
// notice while `context` lives.
QCoro::Task<> stopTimer(QWidget* context, Container& container, QString taskId);
// Goes to the timer's task; a timer without a project does nothing.
void openTimerTask(const RunningTimer& timer, const TimerGo& go);

// Calls `changed` whenever the clock of a timer started at `start()` shows another second, until the handle is
// dropped. It steps on the dots' beat of `clock` (TlDotBeat): while dots move, a second is shown on the beat
// after it comes, in the frame that paints the dots; while nothing moves, the beat wakes once a second for all
// the clocks on it together. An invalid start reads as the clock's "00:00:00".
TimerHandle tickTimerClock(Clock& clock, std::function<QDateTime()> start, std::function<void()> changed);

// The elapsed time of one running timer, "HH:MM:SS", every character in a cell of its own so the width
// stays put while it ticks. Ticks only while shown.
class TimerClock : public QWidget {
    Q_OBJECT
public:
    TimerClock(Container& container, RunningTimer timer, TlTextStyle style, QWidget* parent = nullptr);

    void setTimer(const RunningTimer& timer);
    // A colour of its own (the white of dark cards); invalid follows the style's, else the text colour.
    void setColor(const QColor& color);
    // The flat colour beneath the clock, when known: the clock then paints it and is opaque, so its tick
    // repaints the digits alone, not what lies under them. Invalid: painted over the parent.
    void setBackdrop(const QColor& color);
    QString text() const;
    bool isTicking() const { return m_tick.isActive(); }
    int paintCount() const { return m_paints; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followSeconds();  // joins the beat that shows the running seconds

    Container& m_container;
    RunningTimer m_timer;
    TlTextStyle m_style;
    QColor m_color;
    QColor m_backdrop;
    TimerHandle m_tick;
    int m_paints = 0;
};

// The start or stop pill of one task (the task panel's header, the task time card).
class TimerChip : public TlButtonBase {
    Q_OBJECT
public:
    TimerChip(Container& container, RunningTimer prototype, QWidget* parent = nullptr);
    ~TimerChip() override;

    bool isRunning() const { return m_running.has_value(); }
    // The task's names changed (a rename elsewhere): a timer started from now on carries the new ones.
    void setPrototype(const RunningTimer& prototype) { m_prototype = prototype; }
    TimerClock* clock() const { return m_clock; }
    QString accessibleNameText() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;

private:
    void rebuild();
    void activate();

    Container& m_container;
    RunningTimer m_prototype;
    StateWatcher* m_watcher;
    std::optional<RunningTimer> m_running;
    TimerClock* m_clock;
    TlLabel* m_label;
    QWidget* m_dot;
    QWidget* m_play;
    QVariantAnimation* m_fill;
};

// The dark card of the running timers: the first one's clock and task, "Stop & log" and, with more than
// one, the way to the page of all timers. Takes no space while no timer runs.
class RunningTimerHero : public QWidget {
    Q_OBJECT
public:
    RunningTimerHero(Container& container, TimerGo go, QWidget* parent = nullptr);
    ~RunningTimerHero() override;

    QWidget* card() const { return m_card; }
    TlLabel* header() const { return m_header; }
    TlLabel* title() const { return m_title; }
    TlLabel* projectPill() const { return m_project; }
    TimerClock* clock() const { return m_clock; }
    TlButton* stopButton() const { return m_stop; }
    TlButton* allButton() const { return m_all; }

private:
    void rebuild();

    Container& m_container;
    TimerGo m_go;
    StateWatcher* m_watcher;
    std::optional<RunningTimer> m_subject;
    QWidget* m_card;
    TlLabel* m_header;
    TlLabel* m_project;
    TimerClock* m_clock;
    TlLabel* m_title;
    TlButton* m_stop;
    TlButton* m_all;
};

// The page "/timers": every running timer with its clock, each stopped from its row.
class RunningTimersScreen : public QWidget {
    Q_OBJECT
public:
    RunningTimersScreen(Container& container, TimerGo go, QWidget* parent = nullptr);
    ~RunningTimersScreen() override;

    QWidget* list() const;

private:
    void rebuild();

    Container& m_container;
    TimerGo m_go;
    StateWatcher* m_watcher;
    QWidget* m_view;
};

}  // namespace tallowen
