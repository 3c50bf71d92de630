/*
 * Shows the time logged on one task and lets the user add, edit and delete logs. The screen
 * watches the task for its title and holds the log view, which watches the task's time logs and
 * passes each loaded value to the hero and to the list. The hero's button and the user's own rows
 * open the sheet, which keeps its state in a day, two clock times and a busy flag, and redraws
 * itself from them after each change. Saving and deleting go through the notifier of the very
 * provider the log view watches, under the same task key.
 */
#include "features/time/presentation/task_time_views.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_bar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_time_picker.h"
#include "core/widgets/tl_window.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_page.h"
#include "features/time/application/running_timers.h"
#include "features/time/application/task_time.h"
#include "features/time/presentation/timer_views.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kCalendar{0xe935};
constexpr TlIcon kMinus{0xe15b};
constexpr TlIcon kPlus{0xe145};
constexpr TlIcon kDelete{0xe872};

TimeOfDay timeOf(const QTime& time) {
    // Seconds are dropped, as the sheet works in whole minutes: 09:10:40 becomes 9 and 10.
    return {time.hour(), time.minute()};
}

QString timeText(const TimeOfDay& time, const QLocale& locale) {
    // The date is a filler: the "jm" skeleton asks for hour and minute alone, in the hour cycle of
    // the locale, so 14:05 reads "2:05 PM" in American English and "14:05" in German.
    return formatSkeleton(QDateTime(QDate(2000, 1, 1), QTime(time.hour, time.minute)), "jm", locale);
}

QLocale localeOf(const QWidget* widget) {
    // Taken from the catalogue and not from the system, so that dates and times read in the same
    // language as the texts around them.
    return QLocale(tlCatalogue(widget).localeName());
}

// Without a role no colour is chosen here; the hero relies on this and sets its own with
// setColorOverride().
TlLabel* plainLabel(const QString& text, const TlTextStyle& style, TlColorRole role = nullptr) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// The duration pill at the sheet title's right: primary text on the soft blue.
class DurationPill : public TlLabel {
public:
    DurationPill() {
        setFixedStyle(tlTextRoles().bodyStrong.withTabular().withHeight(1.2), &TlColors::primaryText);
        setContentsMargins(10, 4, 10, 4);
        setAccessibleName(QString());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before the base class paints the text, because a
            // widget can have only one active painter at a time. The order also matters for the
            // look: the ground first, the text over it.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // Looked up at each paint, so a change of theme needs no more than a repaint.
            p.setBrush(TlTheme::of(this).colors().primarySoft);
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        TlLabel::paintEvent(event);
    }
};

// The surface-2 box of a stepper.
class StepperBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlTheme::of(this).colors().muted);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

}  // namespace

// --- the sheet ---------------------------------------------------------------------------------------------

LogSheetSpan logSheetStart(const QDateTime& now) {
    // The sheet works in wall-clock times, so the moment is made local before it is split. The end
    // is then rounded down to a quarter by whole-number division: at 14:52, 52 / 15 * 15 is 45,
    // which gives 13:45 to 14:45.
    const QDateTime local = now.toLocalTime();
    const TimeOfDay to{local.time().hour(), local.time().minute() / 15 * 15};
    const TimeOfDay from = TimeMath::shift(to, -60);
    QDate day = local.date();
    // The day belongs to the start. At 00:20 the end is 00:15 and the start 23:15; 0 is less than
    // 23, so the span is put on the day before.
    if (to.hour < from.hour) day = day.addDays(-1);
    return {day, from, to};
}

LogSheetSpan logSheetFor(const TimeLog& log) {
    // Only the start's date is kept. A log from 23:30 with 3600 seconds becomes that day, 23:30
    // and 00:30, and startAndEnd() puts the end back on the next day.
    const QDateTime start = log->createdAt.toLocalTime();
    const QDateTime end = log.end().toLocalTime();
    return {start.date(), timeOf(start.time()), timeOf(end.time())};
}

// m_span is worked out from m_existing, and members are initialised in the order of their
// declaration, so m_existing has to stay declared ahead of m_span. The parameter has been moved
// from by then, which is why the code below asks m_existing and not existing. The clock is read
// only for a new log.
LogTimeSheet::LogTimeSheet(Container& container, TaskKey key, std::optional<TimeLog> existing, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_key(std::move(key)),
      m_existing(std::move(existing)),
      m_span(m_existing ? logSheetFor(*m_existing) : logSheetStart(container.read(clockProvider)->now())),
      m_pill(new DurationPill),
      m_day(new TlButton(QString(), TlButtonVariant::outline)),
      m_nextDay(plainLabel(QString(), tlTextRoles().captionEmphasis, &TlColors::amberText)),
      m_note(new TlTextArea(QString(), 1, 3)),
      m_save(new TlButton(QString(), TlButtonVariant::primary)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(l10n.logDate(), tlTextRoles().bodyStrong, &TlColors::text2));
    m_day->setLeadingIcon(kCalendar);
    m_day->setExpand(true);
    column->addWidget(m_day);
    column->addSpacing(4);
    auto* steppers = new QHBoxLayout;
    steppers->setSpacing(10);
    // These two calls also set m_fromTime and m_toTime, which refresh() writes to; both have to
    // come before the refresh() that closes the constructor.
    steppers->addWidget(stepper(true), 1);
    steppers->addWidget(stepper(false), 1);
    column->addLayout(steppers);
    column->addWidget(m_nextDay);
    column->addSpacing(4);
    column->addWidget(plainLabel(l10n.deskColDescription(), tlTextRoles().bodyStrong, &TlColors::text2));
    m_note->setHint(l10n.logDescriptionHint());
    m_note->setAccessibleName(l10n.deskColDescription());
    if (m_existing) m_note->setText((*m_existing)->description.value_or(QString()));
    column->addWidget(m_note);
    m_save->setText(l10n.saveTimeLog());
    m_save->setExpand(true);
    auto* sheet = new TlSheet(m_existing ? l10n.editTimeLog() : l10n.addTimeLog(),
                              {.trailing = m_pill, .child = body, .footer = m_save});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);
    setMinimumWidth(440);

    connect(m_day, &QAbstractButton::clicked, this, [this] {
        const AppLocalizations& texts = tlCatalogue(this);
        // Read at the click and not when the sheet is built, so a sheet left open past midnight
        // still passes on the right present day.
        const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
        // Noon keeps the chosen day well away from midnight, where a shift of the clock or the
        // zone could tip it into a neighbouring date.
        runFor(this, showDateSheet(this, QDateTime(m_span.day, QTime(12, 0)), now, texts.logDate()),
               [this](const std::optional<DateSheetResult>& result) {
                   // Closing the picker, or a result without a date, leaves the span as it was.
                   if (!result || !result->date) return;
                   // Only the day is replaced. The two clock times stay, and the date of the end
                   // follows because it is derived from the day.
                   LogSheetSpan span = m_span;
                   span.day = result->date->toLocalTime().date();
                   setSpan(span);
               });
    });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    refresh();
}

LogTimeSheet::~LogTimeSheet() = default;

// Builds one of the two time fields. The flag picks the labels, the member that keeps the time
// button and the end of the span that the controls move, so both fields share one layout.
QWidget* LogTimeSheet::stepper(bool start) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString label = start ? l10n.logStart() : l10n.logEnd();
    column->addWidget(plainLabel(label, tlTextRoles().bodyStrong, &TlColors::text2));
    auto* box = new StepperBox;
    box->setFixedHeight(56);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    auto* minus = new TlIconButton(kMinus, start ? l10n.earlierStart() : l10n.earlierEnd(), 40);
    auto* plus = new TlIconButton(kPlus, start ? l10n.laterStart() : l10n.laterEnd(), 40);
    auto* time = new TlButton(QString(), TlButtonVariant::ghost);
    time->setCompact(true);
    time->setExpand(true);
    row->addWidget(minus);
    row->addWidget(time, 1);
    row->addWidget(plus);
    column->addWidget(box);
    (start ? m_fromTime : m_toTime) = time;
    // A step moves the time by fifteen minutes from where it stands and does not snap to a
    // quarter: 09:10 becomes 09:25 with plus and 08:55 with minus.
    connect(minus, &QAbstractButton::clicked, this, [this, start] { start ? stepFrom(-15) : stepTo(-15); });
    connect(plus, &QAbstractButton::clicked, this, [this, start] { start ? stepFrom(15) : stepTo(15); });
    connect(time, &QAbstractButton::clicked, this, [this, start, label] {
        // Looked up at the click, as the span may have changed many times since the button was
        // made.
        const TimeOfDay current = start ? m_span.from : m_span.to;
        runFor(this, showTlTimePicker(this, QTime(current.hour, current.minute), label),
               [this, start](const std::optional<QTime>& picked) {
                   if (!picked) return;
                   // Starts from the span as it is now and replaces one end. The picked time is
                   // taken to the minute, with no rounding to quarters.
                   LogSheetSpan span = m_span;
                   (start ? span.from : span.to) = timeOf(*picked);
                   setSpan(span);
               });
    });
    return holder;
}

void LogTimeSheet::setSpan(const LogSheetSpan& span) {
    m_span = span;
    refresh();
}

void LogTimeSheet::stepFrom(int minutes) {
    // The end stays where it is, so the duration changes with each step. Stepping over midnight
    // changes the clock time alone; the day chosen in the sheet is not touched.
    m_span.from = TimeMath::shift(m_span.from, minutes);
    refresh();
}

void LogTimeSheet::stepTo(int minutes) {
    m_span.to = TimeMath::shift(m_span.to, minutes);
    refresh();
}

std::pair<QDateTime, QDateTime> LogTimeSheet::startAndEnd() const {
    // The one place where the day and the two clock times become real moments. The duration, the
    // next-day hint and the saved values all come from here and so agree. An end that is earlier
    // on the clock than the start falls on the next day: 23:15 to 00:15 is one hour.
    return TimeMath::span(m_span.day, m_span.from, m_span.to);
}

QString LogTimeSheet::durationText() const {
    const auto [start, end] = startAndEnd();
    return TimeMath::shortText(std::chrono::seconds(start.secsTo(end)));
}

bool LogTimeSheet::endsNextDay() const {
    const auto [start, end] = startAndEnd();
    // Compares the dates of the derived moments, so it follows whatever rule startAndEnd()
    // applies.
    return end.date() != start.date();
}

void LogTimeSheet::refresh() {
    // Writes all that depends on the span and the busy flag and changes neither, so it can be
    // called after any change. Code that sets m_span or m_busy has to call it, or the sheet goes
    // on showing the old state.
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = localeOf(this);
    m_pill->setText(durationText());
    m_pill->setAccessibleName(durationText());
    m_day->setText(formatDateSkeleton(m_span.day, "yMMMEd", locale));
    // The button shows the bare date; the spoken label puts the field's name before it, as the
    // visible heading is a separate widget. The two time buttons below do the same.
    m_day->setSemanticLabel(l10n.logDate() + QStringLiteral(", ") + m_day->text());
    const QString from = timeText(m_span.from, locale);
    const QString to = timeText(m_span.to, locale);
    m_fromTime->setText(from);
    m_fromTime->setSemanticLabel(l10n.logStart() + QStringLiteral(", ") + from);
    m_toTime->setText(to);
    m_toTime->setSemanticLabel(l10n.logEnd() + QStringLiteral(", ") + to);
    m_nextDay->setText(l10n.endsNextDay());
    m_nextDay->setVisible(endsNextDay());
    const auto [start, end] = startAndEnd();
    // The same bound as in save(): 09:00 to 09:01 gives 60 seconds and can be saved, anything
    // shorter cannot. Change both together.
    m_save->setEnabled(!m_busy && start.secsTo(end) >= 60);
    m_save->setLoading(m_busy);
}

void LogTimeSheet::save() {
    // Checked here as well as on the button, so that a call by another way neither starts a second
    // write nor logs less than a minute.
    if (m_busy) return;
    const auto [start, end] = startAndEnd();
    if (start.secsTo(end) < 60) return;
    // The controller takes microseconds; going from seconds to the finer unit is exact, so no cast
    // is needed.
    const std::chrono::microseconds duration = std::chrono::seconds(start.secsTo(end));
    const QString text = m_note->text();
    auto& controller = m_container.notifier(taskTimeProvider(m_key));
    // An edit passes the old log along with the new values, an addition only the values. A QCoro
    // task starts running when it is made, so the write is already under way before
    // runDialogWrite() receives it.
    QCoro::Task<> work = m_existing ? controller.edit(*m_existing, text, duration, start)
                                    : controller.add(text, duration, start);
    // The time is logged (and the task's time read again) whatever becomes of the sheet meanwhile.
    runDialogWrite<void>(this, std::move(work), {.busy = [this](bool busy) {
                                                    // The flag takes effect through refresh(), which
                                                    // disables the save button and shows it loading, and
                                                    // on false enables it again if the span is long
                                                    // enough.
                                                    m_busy = busy;
                                                    refresh();
                                                }});
}

// The key and the log come by value because a coroutine keeps its own copies of such parameters.
// The container is only referred to and has to outlive the sheet. The task carries no result: a
// caller cannot tell from it whether anything was saved.
QCoro::Task<> showLogTimeSheet(QWidget* context, Container& container, TaskKey key, std::optional<TimeLog> existing) {
    auto* sheet = new LogTimeSheet(container, std::move(key), std::move(existing));
    co_await tlAwaitRoute(tlOpenSheet(context, sheet));
}

// --- the hero ----------------------------------------------------------------------------------------------

namespace {

// Logged time against the estimate, and the ways to add time for those who may.
class TimeHero : public QWidget {
public:
    TimeHero(Container& container, TaskKey key) : m_container(container), m_key(std::move(key)) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* card = new TlHeroCard;
        outer->addWidget(card);
        auto* content = new QWidget;
        m_column = new QVBoxLayout(content);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(12);
        auto* top = new QHBoxLayout;
        top->setSpacing(16);
        // On the hero's ink, the same in both themes.
        const TlColors& c = TlContext::tl(this);
        const QColor white = c.onAccent;
        m_ring = new TlProgressRing(0, 80, 9, c.progressActive);
        m_ring->setTrackColor(tlWithAlpha(white, 0.12));
        m_ring->setLabelColor(white);
        top->addWidget(m_ring, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_caption = plainLabel(QString(), tlTextRoles().bodyStrong);
        m_caption->setColorOverride(tlWithAlpha(white, 0.7));
        m_total = plainLabel(QString(), tlTextRoles().figureLarge);
        m_total->setColorOverride(white);
        m_estimate = plainLabel(QString(), tlTextRoles().body);
        m_estimate->setColorOverride(tlWithAlpha(white, 0.7));
        m_estimate->setWrapping(true);
        m_subtasks = plainLabel(QString(), tlTextRoles().body);
        m_subtasks->setColorOverride(tlWithAlpha(white, 0.7));
        texts->addWidget(m_caption);
        texts->addWidget(m_total);
        texts->addWidget(m_estimate);
        texts->addWidget(m_subtasks);
        top->addLayout(texts, 1);
        m_column->addLayout(top);
        m_actions = new QWidget;
        m_column->addWidget(m_actions);
        card->setChild(content);
        // Made after the ring, the labels and m_actions, because the first rebuild writes to all
        // of them and itself needs m_watcher. That first run works on empty logs; the real ones
        // arrive through setLogs().
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

    // The logs are pushed in by TaskTimeLog, while the task, its project and the rights are
    // watched by the hero itself. Either side can change first, and both lead to the same rebuild.
    void setLogs(const TaskTimeLogs& logs) {
        m_logs = logs;
        rebuild();
    }
    TlProgressRing* ring() const { return m_ring; }

private:
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<TaskDetail> detail =
            m_watcher->watch(taskDetailProvider(TaskDetailKey{m_key.projectId, m_key.taskId}));
        // Null while no task detail is there. The estimate then counts as 0 and no actions are
        // offered, but the logged total is shown all the same.
        const TaskDetail* task = detail.valueOrNull();
        const qint64 logged = totalLogged(m_logs).count();
        // Brought to whole seconds so that it can be compared with and subtracted from the logged
        // time.
        const qint64 estimate = task ? std::chrono::duration_cast<std::chrono::seconds>(task->estimate()).count() : 0;
        m_caption->setText(l10n.loggedOnTask());
        m_total->setText(TimeMath::shortText(std::chrono::seconds(logged)));
        m_ring->setVisible(estimate > 0);
        // An estimate of 0 means there is none, and the test also keeps the division below from
        // dividing by zero.
        if (estimate > 0) {
            // Reaching the estimate exactly is not over it: the ring is full and the text gives
            // zero time left.
            const bool over = logged > estimate;
            m_ring->setColor(over ? TlContext::tl(this).redOnFill : TlContext::tl(this).progressActive);
            // With 5400 of 7200 seconds the ring stands at 0.75. With 9000 the quotient is 1.25
            // and is capped at 1.0, while the text below still tells the real excess of 1800
            // seconds.
            m_ring->setValue(std::min(1.0, double(logged) / double(estimate)));
            m_ring->setCaption(l10n.loggedOnTask());
            const QString rest = over ? l10n.overEstimate(TimeMath::shortText(std::chrono::seconds(logged - estimate)))
                                      : l10n.timeLeft(TimeMath::shortText(std::chrono::seconds(estimate - logged)));
            m_estimate->setText(l10n.ofEstimate(TimeMath::shortText(std::chrono::seconds(estimate))) +
                                QStringLiteral(" · ") + rest);
        } else {
            m_estimate->setText(l10n.noEstimate());
        }
        m_subtasks->setVisible(m_logs.subtaskSeconds > 0);
        m_subtasks->setText(l10n.subtasksLogged(TimeMath::shortText(std::chrono::seconds(m_logs.subtaskSeconds))));

        bool mayAdd = false;
        QString projectName;
        if (task) {
            // Watched and not just read, so that a change of the user's rights adds or removes the
            // actions while the page is open.
            mayAdd = m_watcher->watch(projectPermissionsProvider(m_key.projectId))->canCreateTasks;
            const AsyncValue<ProjectDetail> project = m_watcher->watch(projectDetailProvider(m_key.projectId));
            // The name stays empty until the project is loaded. The rebuild that follows its
            // arrival hands the full prototype to the chip.
            if (const ProjectDetail* loaded = project.valueOrNull()) projectName = (*loaded)->name;
        }
        // The actions are made again only when their make-up changes (the right to add, the text scale); a rename
        // of the task or its project is handed to the timer chip, which keeps the focus.
        const bool stack = QFontInfo(font()).pixelSize() > 1.3 * 14;
        // Sums up all that decides the make-up of the actions; an empty key stands for no right to
        // add. Anything new that changes which widgets are built has to go into the key, or the
        // old widgets stay.
        const QString actionsKey = mayAdd ? (stack ? QStringLiteral("stacked") : QStringLiteral("row")) : QString();
        // Dereferences the task, so it may be called only when mayAdd is true, which implies a
        // loaded task. The total logged stays at its default of 0 and the parent's name stays
        // unset.
        const auto prototype = [&] {
            return RunningTimer({.taskId = m_key.taskId,
                                 .startTime = m_container.read(clockProvider)->now(),
                                 .taskName = (*task)->name,
                                 .projectId = (*task)->projectId,
                                 .projectName = projectName,
                                 .parentTaskId = (*task)->parentTaskId});
        };
        // The key alone is not enough on the first pass: it starts out empty, which equals the key
        // for no right to add, and the return would then skip hiding the empty holder.
        // m_actionsBuilt tells the two apart.
        if (actionsKey == m_actionsKey && m_actionsBuilt) {
            if (mayAdd && m_timerChip) m_timerChip->setPrototype(prototype());
            return;
        }
        m_actionsKey = actionsKey;
        m_actionsBuilt = true;
        // A widget that has a layout does not accept another, so the old one goes first. Deleting
        // a layout leaves its widgets alive, hence the second step. It lists direct children only,
        // because each takes its own descendants with it and a deeper list would hold pointers
        // already deleted.
        delete m_actions->layout();
        qDeleteAll(m_actions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_actions->setVisible(mayAdd);
        if (!mayAdd) return;
        // A large system text scale stacks the two.
        QBoxLayout* row = stack ? static_cast<QBoxLayout*>(new QVBoxLayout(m_actions))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(m_actions));
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_timerChip = new TimerChip(m_container, prototype());
        row->addWidget(m_timerChip, 1);
        auto* add = new TlButton(l10n.addManually(), TlButtonVariant::glass);
        add->setCompact(true);
        add->setExpand(true);
        add->setMinimumButtonHeight(40);
        row->addWidget(add, 1);
        // No log is passed, so the sheet opens for a new one with the span from logSheetStart().
        connect(add, &QAbstractButton::clicked, this,
                [this] { launch("time", showLogTimeSheet(this, m_container, m_key)); });
    }

    Container& m_container;
    TaskKey m_key;
    StateWatcher* m_watcher;
    TaskTimeLogs m_logs;
    QVBoxLayout* m_column;
    TlProgressRing* m_ring;
    TlLabel* m_caption;
    TlLabel* m_total;
    TlLabel* m_estimate;
    TlLabel* m_subtasks;
    QWidget* m_actions;
    // Guarded because the rebuild deletes the chip along with the other actions; the pointer then
    // turns null and no prototype is handed to a dead widget.
    QPointer<TimerChip> m_timerChip;
    QString m_actionsKey;
    bool m_actionsBuilt = false;
};

// One log: the author, the note, when and how; the user's own logs open the sheet when clicked and are
// deleted from the context menu or with Delete.
class LogRow : public TlButtonBase {
public:
    LogRow(Container& container, TaskTimeLog* owner, const TimeLog& log, bool mine, const QDateTime& now)
        : TlButtonBase(1), m_container(container), m_owner(owner), m_log(log), m_mine(mine) {
        const AppLocalizations& l10n = tlCatalogue(owner);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Rows of other people can be neither clicked nor reached with Tab. The handlers below
        // test m_mine as well, so editing and deleting stay bound to the user's own logs.
        setEnabled(mine);
        setFocusPolicy(mine ? Qt::StrongFocus : Qt::NoFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        auto* avatar = new TlAvatar(log->userName, 36);
        if (log->avatarUrl) avatar->setImageUrl(*log->avatarUrl);
        // Lets the mouse through to the row, so that a click on the picture counts as a click on
        // the entry. The title, the time and the duration labels do the same.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        // A note of blanks alone counts as none and gets the placeholder in a paler colour.
        const QString note = log->description.value_or(QString()).trimmed();
        auto* title = plainLabel(note.isEmpty() ? l10n.noDescription() : note, tlTextRoles().heading,
                                 note.isEmpty() ? &TlColors::text3 : &TlColors::text);
        title->setWrapping(true, 2);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        auto* meta = new QHBoxLayout;
        meta->setSpacing(8);
        auto* when = plainLabel(log->userName + QStringLiteral(" · ") + dayAndTime(l10n, log->createdAt, now, localeOf(owner)),
                                tlTextRoles().caption, &TlColors::text2);
        when->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps the label no wider than its text, so the pill stands right beside it and the
        // stretch takes the rest of the line.
        when->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        meta->addWidget(when);
        meta->addWidget(new TlPill(log->loggedByTimer ? l10n.kindTimer() : l10n.kindManual(),
                                   log->loggedByTimer ? TlTone::blue : TlTone::gray));
        meta->addStretch(1);
        texts->addLayout(meta);
        row->addLayout(texts, 1);
        auto* duration = plainLabel(TimeMath::shortText(log.duration()), tlTextRoles().section.withTabular());
        duration->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(duration, 0, Qt::AlignVCenter);
        // Not drawn, since paintEvent() paints only the ink; it gives the button a name for
        // assistive tools, made of the note and the duration.
        setText((note.isEmpty() ? l10n.noDescription() : note) + QStringLiteral(", ") + duration->text());
        if (mine) {
            connect(this, &QAbstractButton::clicked, this, [this] {
                // The sheet is opened from the owner and not from the row, because a reload of the
                // logs builds new rows while the sheet may still be open.
                launch("time", showLogTimeSheet(m_owner, m_container, m_owner->key(), m_log));
            });
        }
    }
    QStringList accessibleActions() const override {
        QStringList actions = TlButtonBase::accessibleActions();
        // The action is known by its translated name, so doAccessibleAction() has to compare with
        // the very same text.
        if (m_mine) actions << tlCatalogue(this).delete_();
        return actions;
    }
    void doAccessibleAction(const QString& name) override {
        if (m_mine && name == tlCatalogue(this).delete_()) m_owner->deleteLog(m_log);
        else TlButtonBase::doAccessibleAction(name);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_mine && event->key() == Qt::Key_Delete) {
            m_owner->deleteLog(m_log);
            // The key is used up here and does not reach the base class.
            return;
        }
        TlButtonBase::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!m_mine) return;
        auto* menu = new TlPopoverMenu(180);
        // The menu can outlast the row when the logs are reloaded, so the action holds a guarded
        // pointer to the owner and its own copy of the log, and nothing of the row.
        QPointer<TaskTimeLog> owner(m_owner);
        const TimeLog log = m_log;
        menu->addItem(kDelete, tlCatalogue(this).delete_(), [owner, log] {
            if (owner) owner->deleteLog(log);
        });
        // Opens below the pointer's horizontal position but at the top edge of the row, wherever
        // in the row the click fell.
        TlPopover::open(this, menu, QPoint(event->pos().x(), 0));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 0), inkState());
    }

private:
    Container& m_container;
    TaskTimeLog* m_owner;
    TimeLog m_log;
    bool m_mine;
};

}  // namespace

// --- TaskTimeLog -------------------------------------------------------------------------------------------

TaskTimeLog::TaskTimeLog(Container& container, TaskKey key, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_hero = new TimeHero(container, m_key);
    // The view calls this builder to make the list anew from a loaded value; the widgets are not
    // updated in place.
    auto* view = new AsyncValueView<TaskTimeLogs>([this](const TaskTimeLogs& logs, QWidget*) { return buildList(logs); });
    view->setRetryEnabled(true);
    // Invalidating the provider makes it load the logs again, and the outcome comes back through
    // the watcher.
    connect(view, &AsyncValueViewBase::retryRequested, this, [this] { m_container.invalidate(*taskTimeProvider(m_key)); });
    m_view = view;
    auto* page = new QWidget;
    auto* inner = new QVBoxLayout(page);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(12);
    inner->addWidget(m_hero);
    inner->addWidget(view);
    inner->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the timer, the form and the own entries
    tlSetScrollContent(scroll, page);
    column->addWidget(scroll);
    // Has to exist before the texts are bound, because that callback rebuilds through it. A change
    // of language thus renews the list and the hero too.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

TaskTimeLog::~TaskTimeLog() = default;

void TaskTimeLog::rebuild() {
    const AsyncValue<TaskTimeLogs> logs = m_watcher->watch(taskTimeProvider(m_key));
    // The cast holds because the constructor puts a TimeHero there. Without a value the hero keeps
    // its former logs.
    if (const TaskTimeLogs* loaded = logs.valueOrNull()) static_cast<TimeHero*>(m_hero)->setLogs(*loaded);
    // Hidden until there are logs, so a total of zero is not shown while they load or after a
    // failure; the view below tells of those states.
    m_hero->setVisible(logs.hasValue());
    static_cast<AsyncValueView<TaskTimeLogs>*>(m_view)->setValue(logs);
}

QWidget* TaskTimeLog::buildList(const TaskTimeLogs& logs) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TlSectionTitle(l10n.entries(), true));
    if (logs.logs.isEmpty()) {
        column->addWidget(new TlEmptyState(l10n.noTimeLogsTitle(), {.message = l10n.noTimeLogsBody(),
                                                                    .asset = QStringLiteral("assets/Images/notimelogs.png"),
                                                                    .compact = true}));
        return holder;
    }
    std::optional<QString> me;
    // The user and the clock are read and not watched, so a change of either does not by itself
    // rebuild the list.
    const AsyncValue<std::optional<AuthUser>> auth = m_container.read(authControllerProvider);
    // Two cases leave this unset: the sign-in state has no value yet, or it has one that holds no
    // user. Every row then counts as someone else's.
    if (const auto* user = auth.valueOrNull(); user && *user) me = (**user)->id;
    // Taken once for the whole list, so that all rows word their day relative to the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    auto* card = new TlListCard;
    for (const TimeLog& log : logs.logs) {
        // A log without a user id belongs to nobody here and cannot be edited, whoever is signed
        // in.
        const bool mine = me && log->userId && *log->userId == *me;
        card->addRow(new LogRow(m_container, this, log, mine, now));
    }
    column->addWidget(card);
    return holder;
}

void TaskTimeLog::deleteLog(const TimeLog& log) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<TaskTimeLog> self(this);
    Container* container = &m_container;
    const TaskKey key = m_key;
    // The messenger and the texts are fetched while this widget surely exists, because the success
    // message is also shown when the page has been closed in the meantime.
    const TlMessenger messenger = TlMessenger::of(this);
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    // Everything comes in as a parameter and nothing is captured. A coroutine copies its
    // parameters into its own frame, whereas captures live in the lambda object, which is gone
    // when deleteLog() returns and the dialog is still open.
    auto work = [](QPointer<TaskTimeLog> self, Container* container, TaskKey key, TimeLog log, TlMessenger messenger,
                   std::shared_ptr<const AppLocalizations> texts, QString confirmLabel, QString title) -> QCoro::Task<> {
        if (!self) co_return;
        TlConfirmOptions options{.icon = kDelete, .destructive = true};
        QWidget* asking = self.data();
        const bool confirmed = co_await showTlConfirm(asking, confirmLabel, title, std::move(options));
        // A page closed during the question counts as a refusal.
        if (!confirmed || !self) co_return;
        // The logs may have changed while the question stood open, so the list is read again and
        // the deletion dropped if the log is no longer in it. The match goes by id, as an edited
        // log keeps its id but differs in other fields.
        const AsyncValue<TaskTimeLogs> state = container->read(taskTimeProvider(key));
        const TaskTimeLogs* current = state.valueOrNull();
        const bool present = current && std::any_of(current->logs.begin(), current->logs.end(),
                                                    [&](const TimeLog& each) { return each->id == log->id; });
        if (!present) co_return;
        try {
            auto& logs = container->notifier(taskTimeProvider(key));
            co_await logs.remove(log);
        } catch (const CancelledException&) {
            // A cancelled request ends quietly, with neither an error nor the success message.
            co_return;
        } catch (...) {
            // An error needs the page to show on, so it goes unreported once the page is closed.
            if (self) showErrorSnack(self, std::current_exception());
            co_return;
        }
        // Reached only when the removal has finished without an exception.
        messenger.show(texts->timeLogDeleted());
    };
    launch("time", work(self, container, key, log, messenger, texts, l10n.delete_(), l10n.deleteTimeLogTitle()));
}

// --- TaskTimeScreen ----------------------------------------------------------------------------------------

TaskTimeScreen::TaskTimeScreen(Container& container, QString projectId, QString taskId, QWidget* parent)
    : QWidget(parent), m_container(container), m_key{std::move(projectId), std::move(taskId)} {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title stands over the log's column, its start in line with the cards'.
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    m_bar = new TlBar(QString());
    if (QLayout* barRow = m_bar->layout()) barRow->setContentsMargins(8, 4, 16, 6);
    pageColumn->addWidget(m_bar);
    // Uses the same key as the screen, so the title and the log speak of the same task.
    m_log = new TaskTimeLog(container, m_key);
    pageColumn->addWidget(m_log, 1);
    column->addWidget(new TlReadableWidth(page, 680), 1);
    m_watcher = new StateWatcher(container, this, [this] {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_bar->setTitle(l10n.timeLog());
        const AsyncValue<TaskDetail> detail =
            m_watcher->watch(taskDetailProvider(TaskDetailKey{m_key.projectId, m_key.taskId}));
        // Stays empty until the task is there, so the bar shows the title alone at first.
        QString subtitle;
        if (const TaskDetail* task = detail.valueOrNull()) {
            // The key is optional and may also be empty. With "AB-7" the subtitle reads "AB-7 ·
            // Name"; otherwise the name stands alone, without a stray separator.
            subtitle = (*task)->taskKey && !(*task)->taskKey->isEmpty()
                           ? *(*task)->taskKey + QStringLiteral(" · ") + (*task)->name
                           : (*task)->name;
        }
        m_bar->setSubtitle(subtitle);
    });
    // Runs the watcher's function again when the language changes, which is how the title gets its
    // new text; the watcher has to be made before this line.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

TaskTimeScreen::~TaskTimeScreen() = default;

}  // namespace tallowen
