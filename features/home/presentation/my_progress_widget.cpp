/*
 * Shows the progress of the chosen period and completes tasks in place. StateWatcher calls
 * rebuild(), which reads the period, the statistics and the week's tasks, then hands the tasks to
 * the section, which calls buildBody() to make a fresh body. Completing an item runs as a
 * coroutine that marks the id in m_completing and, once its copy flies, in m_flown; buildBody()
 * reads both sets, so each change to them is followed by a rebuild. The container has to outlive
 * the card and any run still in progress.
 */
#include "features/home/presentation/my_progress_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/home/presentation/progress_pieces.h"
#include "features/home/presentation/summary_widget.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr int kProgressCompleteDelayMs = 280;
const TlTextStyle kHeadline = tlTextRoles().title;
const TlTextStyle kVerdict = tlTextRoles().body;
const TlTextStyle kUpNext = tlTextRoles().bodyStrong;
const TlTextStyle kProgressSmall = tlTextRoles().captionEmphasis;

TlLabel* progressLabel(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    label->setMinimumWidth(0);
    return label;
}

// The one-pixel rule above the up-next list.
class ProgressRule : public QWidget {
public:
    ProgressRule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().border);
    }
};

// Four fields are copied, among them the id, name and project that the notice uses; the rest keep
// their defaults.
HomeTask homeTaskOf(const WorkItem& item) {
    HomeTaskFields f;
    f.id = item.id;
    f.name = item.name;
    f.projectId = item.projectId;
    f.statusId = item.statusId;
    return HomeTask(std::move(f));
}

}  // namespace

// The completion of an up-next item; the card may leave the page at any await.
struct MyProgressRun {
    // The arguments are taken by value, because references could dangle once the coroutine is
    // suspended. Whatever is needed later is also copied out of the card before the first await,
    // so the notice can appear even if the card goes while the request runs.
    static QCoro::Task<> complete(QPointer<MyProgressWidget> card, WorkItem item, QPointer<QWidget> row) {
        Container* container = &card->m_container;
        const TlMessenger messenger = TlMessenger::of(card);
        const HomeOpenTask open = card->m_open;
        const HomeTask task = homeTaskOf(item);
        const QString id = item.id;
        // The id goes into the set before the first await, so a second press finds it in
        // complete() and stops; the rebuild then shows the row as completing.
        card->m_completing.insert(id);
        card->m_watcher->rebuild();
        // The check stays visible for this delay before the copy takes off. If the card goes
        // meanwhile, the run ends here and no completion is sent.
        co_await container->read(clockProvider)->delay(kProgressCompleteDelayMs, card);
        if (!card) co_return;
        // The row is hidden only when a copy took its place: without a live row, or if
        // flyTaskInto() returns false, the id stays out of m_flown and the row remains visible.
        if (row && flyTaskInto(row, new ProgressUpNextRow(item, true, {}, {}))) {
            card->m_flown.insert(id);
            card->m_watcher->rebuild();
        }
        bool done = false;
        try {
            co_await container->notifier(homeTasksProvider).complete(task);
            done = true;
        } catch (...) {
            // Taking the id out of both sets brings the row back, unchecked and ready for another
            // try.
            if (card) {
                card->m_flown.remove(id);
                card->m_completing.remove(id);
                card->m_watcher->rebuild();
            }
            messenger.error(std::current_exception());
        }
        if (!done) co_return;
        showHomeTaskCompleted(*container, messenger, open, task);
        if (card) {
            try {
                // The id stays marked until the new list is there. Clearing it earlier would let a
                // rebuild from the old list show the finished item as open again.
                co_await guard(card, container->future(weekTasksProvider));
            } catch (...) {
                // The refetch failing (or the card going) changes nothing here.
            }
        }
        if (!card) co_return;
        card->m_flown.remove(id);
        card->m_completing.remove(id);
        card->m_watcher->rebuild();
    }
};

MyProgressWidget::MyProgressWidget(Container& container, HomeOpenTask open, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Container& scope = container;
    // The section has a title line only if this title is not empty, and the text binding below
    // uses titleBar() without a null check.
    auto* section = new HomeSection<QList<WorkItem>>(
        tlCatalogue(this).widgetMyProgress(), new SummaryPeriodChip(container, false),
        [this](const QList<WorkItem>& items, QWidget*) { return buildBody(items); },
        [&scope] { scope.invalidate(weekTasksProvider); });
    m_section = section;
    column->addWidget(section);
    // The watcher has to exist before tlBindTexts(), whose callback uses it without a check.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_section->titleBar()->setTitle(l10n.widgetMyProgress());
        m_watcher->rebuild();
    });
}

MyProgressWidget::~MyProgressWidget() {
    // Deleted here, while the members are alive, so that no late callback can run rebuild() on
    // destroyed ones.
    delete m_watcher;
    m_watcher = nullptr;
}

void MyProgressWidget::selectDay(const QDateTime& day) {
    const QDateTime today = dayOf(m_container.read(clockProvider)->now());
    // Today is stored as no choice, so the card moves on with the clock: picked on Monday, it
    // shows Tuesday's tasks at the first rebuild after midnight, while any other day stays fixed.
    if (dayOf(day) == today) {
        m_selected.reset();
    } else {
        m_selected = dayOf(day);
    }
    m_watcher->rebuild();
}

void MyProgressWidget::complete(const WorkItem& item, QWidget* row) {
    if (m_completing.contains(item.id)) return;
    // A QCoro task starts running at the call, so the id is already marked when this returns.
    launch("home", MyProgressRun::complete(QPointer<MyProgressWidget>(this), item, QPointer<QWidget>(row)));
}

QList<ProgressUpNextRow*> MyProgressWidget::rows() const {
    return findChildren<ProgressUpNextRow*>();
}

void MyProgressWidget::rebuild() {
    // m_todayMode and m_overdue are set first because setValue() calls buildBody() at once, which
    // reads them. Without statistics the overdue count is 0 and its pill is left out.
    m_todayMode = m_watcher->watch(homePeriodProvider) == HomePeriod::today;
    const auto stats = m_watcher->watch(taskStatsProvider);
    m_overdue = stats.hasValue() ? stats.value().overdue : 0;
    static_cast<HomeSection<QList<WorkItem>>*>(m_section)->setValue(m_watcher->watch(weekTasksProvider));
}

QWidget* MyProgressWidget::buildBody(const QList<WorkItem>& items) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    const QDateTime today = dayOf(m_container.read(clockProvider)->now());
    const QList<WorkItem> scope = m_todayMode ? dueOn(items, today) : items;
    const WorkCount counts = countWork(scope);
    const int open = counts.todo + counts.doing;
    const int total = open + counts.done;
    // Leaving here also keeps the division for the percentage away from a zero total.
    if (total == 0)
        return homeEmptyCard(QStringLiteral("assets/Images/no_upcomming_task.png"),
                             m_todayMode ? l10n.emptyProgressToday() : l10n.emptyProgressWeek(),
                             l10n.emptyProgressBody());
    // 100.0 forces a floating-point division, and the result is rounded: 3 done of 8 gives 37.5,
    // shown as 38.
    const int percent = int(std::round(counts.done * 100.0 / total));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(16);
    auto* donut = new ProgressDonut(counts.todo, counts.doing, counts.done, percent);
    donut->setAccessibleName(l10n.progressPercent(percent));
    head->addWidget(new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), donut), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(progressLabel(l10n.progressHeadline(QString::number(counts.done), total), kHeadline,
                                   &TlColors::text));
    auto* verdict = progressLabel(progressVerdict(l10n, counts, m_todayMode), kVerdict, &TlColors::text2);
    verdict->setWrapping(true, 2);
    words->addWidget(verdict);
    if (counts.doing > 0 || m_overdue > 0) {
        auto* pills = new QHBoxLayout;
        pills->setSpacing(6);
        if (counts.doing > 0) pills->addWidget(new TlPill(l10n.inProgressCount(QString::number(counts.doing)), TlTone::blue));
        if (m_overdue > 0) pills->addWidget(new TlPill(l10n.overdueCount(int(m_overdue)), TlTone::red));
        pills->addStretch(1);
        words->addLayout(pills);
    }
    head->addLayout(words, 1);
    column->addLayout(head);

    // In today mode a picked day is ignored but kept, so it applies again when the period goes
    // back to the week.
    const QDateTime chosen = (m_todayMode || !m_selected) ? today : *m_selected;
    if (!m_todayMode) {
        column->addWidget(new ProgressWeekStrip(items, today, chosen,
                                                [this](const QDateTime& day) { selectDay(day); }));
    }
    column->addWidget(new ProgressRule);

    const QList<WorkItem> onDay = dueOn(items, chosen);
    const QList<WorkItem> next = upNext(onDay);
    const QString weekday = locale.toString(chosen.toLocalTime().date(), QStringLiteral("dddd"));
    auto* header = new QHBoxLayout;
    header->addWidget(progressLabel(chosen == today ? l10n.upNextToday() : l10n.upNextOn(weekday), kUpNext,
                                    &TlColors::text), 1);
    if (!next.isEmpty())
        header->addWidget(progressLabel(l10n.openCount(int(next.size())), kProgressSmall, &TlColors::text3));
    column->addLayout(header);

    if (next.isEmpty()) {
        // Tasks due but none open means the day's work is done; a day with no tasks due gets the
        // neutral text.
        const bool allDone = !onDay.isEmpty();
        auto* note = progressLabel(allDone ? l10n.nothingLeftHere() : l10n.nothingDueOn(weekday), kVerdict,
                                   allDone ? &TlColors::greenText : &TlColors::text3);
        column->addWidget(note);
        return body;
    }
    auto* list = new QVBoxLayout;
    list->setSpacing(2);
    for (qsizetype i = 0; i < next.size() && i < kMaxRows; ++i) {
        const WorkItem item = next[i];
        const bool completing = m_completing.contains(item.id) || m_flown.contains(item.id);
        auto* row = new ProgressUpNextRow(
            item, completing, [this, item](QWidget* at) { complete(item, at); },
            [this](const QString& taskId, const QString& projectId) {
                if (m_open) m_open(taskId, projectId);
            });
        if (m_flown.contains(item.id)) {
            // The copy flies; the row keeps its place without showing.
            QSizePolicy policy = row->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            row->setSizePolicy(policy);
            row->setVisible(false);
        }
        list->addWidget(row);
    }
    column->addLayout(list);
    // Rows past kMaxRows are only counted: 6 open tasks give 4 rows and a line for the other 2.
    if (next.size() > kMaxRows)
        column->addWidget(
            progressLabel(l10n.moreOpen(int(next.size() - kMaxRows)), kProgressSmall, &TlColors::text3));
    return body;
}

}  // namespace tallowen
