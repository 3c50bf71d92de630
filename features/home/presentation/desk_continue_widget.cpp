/*
 * Shows a home card whose segments switch between four short lists, and a menu that hides or shows
 * those segments. The stored set of hidden tab names drives both: a click in the menu writes a new
 * set to the preferences, and the watchers of the menu and of the card then rebuild from it. In
 * the card, rebuild() works out the tab to show, replaces the segments if the visible tabs
 * changed, calls showTab() if the shown tab changed, and last hands over that tab's provider
 * value. That order matters, because the value is cast to the type that showTab() created.
 */
#include "features/home/presentation/desk_continue_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/teams/application/teams_controller.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Shared by the three providers below, both as the limit passed to the service and as the page
// size of the task query.
constexpr int kRowLimit = 12;
const TlTextStyle kEntryText = tlTextRoles().bodyEmphasis;
const TlTextStyle kName = tlTextRoles().bodyEmphasis;
const TlTextStyle kTaskName = tlTextRoles().body;
const TlTextStyle kContinueSmall = tlTextRoles().micro;
const TlTextStyle kSmallBold = tlTextRoles().microStrong;

}  // namespace

// Derives one set from the whole preferences document, so the menu and the card depend on that set
// and not on the document.
const Provider<TextSet> hiddenContinueTabsProvider(
    [](Ref ref) { return ref.watch(homePreferencesProvider).hiddenContinueTabs(); },
    ProviderOptions{.name = "hiddenContinueTabsProvider"});

const FutureProvider<QList<ActivityTask>> continueRecentProvider(
    [](Ref ref) -> QCoro::Task<QList<ActivityTask>> {
        // The result is unused on purpose: watching the active team makes the list load again when
        // the team changes. The watches stand before the co_await, so the dependencies are
        // registered before the coroutine suspends.
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->recentTasks(kRowLimit);
    },
    ProviderOptions{.name = "continueRecentProvider"});

const FutureProvider<QList<ActivityTask>> continueLoggedProvider(
    [](Ref ref) -> QCoro::Task<QList<ActivityTask>> {
        // Same dependency on the active team as in continueRecentProvider; without it the logged
        // tasks of the previous team would stay on the card.
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->timeLoggedTasks(kRowLimit);
    },
    ProviderOptions{.name = "continueLoggedProvider"});

const FutureProvider<QList<HomeTask>> continueTasksProvider(
    [](Ref ref) -> QCoro::Task<QList<HomeTask>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        // Watched like the team, so a change of time zone also runs the query again.
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        MyTasksQuery query;
        query.view = MyTasksView::assignedToMe;
        query.page = 1;
        query.size = kRowLimit;
        const HomeTaskPage page = co_await api->myTasksPage(query, timeZone);
        // The card has no paging, so the rest of the page's data is dropped and the first 12 tasks
        // at most are kept.
        co_return page.tasks;
    },
    ProviderOptions{.name = "continueTasksProvider"});

namespace {

// The translated label, for display. It is separate from continueTabName(), whose result is stored
// and must not change with the language.
QString tabLabel(const AppLocalizations& l10n, ContinueTab tab) {
    switch (tab) {
        case ContinueTab::projects: return l10n.deskProjects();
        case ContinueTab::tasks: return l10n.deskTemplateTasksTitle();
        case ContinueTab::activity: return l10n.deskHwActivity();
        case ContinueTab::time: return l10n.deskHwTimeLogged();
    }
    return {};
}

TlLabel* textLabel(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    // Lets clicks pass through the text to the row button beneath; otherwise the label could keep
    // the row from seeing the mouse.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A row of a tab: a dot, the content across the free width and an optional trailing part, over a rule.
class ContinueRow : public TlButtonBase {
public:
    explicit ContinueRow(const QString& name) : TlButtonBase(1) {
        // The text is not painted by this class: what the user sees comes from the child widgets.
        // It serves as the button's name, for instance for a screen reader.
        setText(name);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ink stops one pixel above the bottom edge, so the rule drawn next stays visible
        // under a hovered or pressed row.
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(0, 0, 0, -1), 6), inkState());
        p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
    }
};

// A project's name that leads to the project on its own, in small faint text.
class ProjectLink : public TlButtonBase {
public:
    // A `maxWidth` of 0 means no cap. With a cap the policy is Maximum, so the link takes no more
    // than its text needs and leaves the free width to the name beside it.
    ProjectLink(const QString& name, int maxWidth) : TlButtonBase(1), m_maxWidth(maxWidth) {
        setText(name);
        setSizePolicy(maxWidth > 0 ? QSizePolicy::Maximum : QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // Rounded up so that a fraction of a pixel doesn't cut the text. With a cap of 120, a text
        // of 80.2 px gives 81 and one of 150 px gives 120; with 0 the second stays 150.
        int w = int(std::ceil(tlTextWidth(kContinueSmall, text())));
        if (m_maxWidth > 0) w = qMin(w, m_maxWidth);
        return QSize(w, int(std::ceil(kContinueSmall.lineHeight())));
    }
    // Lets a layout squeeze the link down to 24 px when space is short, while a text narrower than
    // that keeps its own width.
    QSize minimumSizeHint() const override { return QSize(qMin(24, sizeHint().width()), sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        tlDrawTextLine(p, QRectF(rect()), kContinueSmall, text(), Qt::AlignLeft | Qt::AlignVCenter,
                       underMouse() ? c.text2 : c.text3);
    }

private:
    int m_maxWidth;
};

}  // namespace

// These names are what the preferences hold, so renaming one would make a stored hidden tab show
// again. They are matched exactly and aren't translated.
QString continueTabName(ContinueTab tab) {
    switch (tab) {
        case ContinueTab::projects: return QStringLiteral("projects");
        case ContinueTab::tasks: return QStringLiteral("tasks");
        case ContinueTab::activity: return QStringLiteral("activity");
        case ContinueTab::time: return QStringLiteral("time");
    }
    return {};
}

QList<ContinueTab> allContinueTabs() {
    return {ContinueTab::projects, ContinueTab::tasks, ContinueTab::activity, ContinueTab::time};
}

QList<ContinueTab> continueVisibleTabs(const TextSet& hidden) {
    // Walks the fixed list and not the hidden set, so the order stays that of the segments and
    // unknown stored names have no effect. Hidden {"tasks", "time"} gives projects, activity.
    QList<ContinueTab> visible;
    for (ContinueTab tab : allContinueTabs())
        if (!hidden.contains(continueTabName(tab))) visible << tab;
    return visible.isEmpty() ? allContinueTabs() : visible;
}

ContinueTab continueShownTab(ContinueTab chosen, const QList<ContinueTab>& visible) {
    // The condition groups as (contains or empty), so first() is not reached on an empty list.
    // With tasks chosen and {projects, time} visible, the result is projects.
    return visible.contains(chosen) || visible.isEmpty() ? chosen : visible.first();
}

TextSet continueToggled(const TextSet& hidden, ContinueTab tab) {
    TextSet next = hidden;
    // remove() tells whether the name was in the set, so one call both tests and removes.
    // {"tasks"} toggled with tasks gives an empty set; toggled with time it gives {"tasks",
    // "time"}. The caller's set is untouched, as the work is done on a copy.
    if (!next.remove(continueTabName(tab))) next.insert(continueTabName(tab));
    return next;
}

// --- the tab chooser ----------------------------------------------------------------------------------

DeskContinueTabEntry::DeskContinueTabEntry(ContinueTab tab, QWidget* parent) : TlButtonBase(1, parent), m_tab(tab) {
    // Checkable for its state and its role, but a click doesn't flip it, since nextCheckState() is
    // empty. The mark changes when the stored set does, through setShown().
    setCheckable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setText(tabLabel(l10n, m_tab));
        // sizeHint() depends on the text's width, so the layout has to ask again after a change of
        // language.
        updateGeometry();
    });
}

void DeskContinueTabEntry::setShown(bool shown, bool last) {
    setChecked(shown);
    // `last` is passed to all four entries alike when a single tab is visible, so `shown` is
    // needed to pick out the one to lock. The three hidden entries stay enabled and can be shown
    // again.
    const bool locked = shown && last;
    setEnabled(!locked);
    setToolTip(locked ? tlCatalogue(this).deskHwLastTab() : QString());
    update();
}

QSize DeskContinueTabEntry::sizeHint() const {
    // Left inset 12, check mark 16, gap 10, text, right inset 12. A text of 60.3 px gives 38 + 61
    // + 12 = 111. The 38 must match the text offset in paintEvent().
    return QSize(12 + 16 + 10 + int(std::ceil(tlTextWidth(kEntryText, text()))) + 12, 36);
}

void DeskContinueTabEntry::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    const QRectF box(rect());
    tlPaintInk(p, this, tlRoundedPath(box, 8), inkState());
    const qreal cy = box.center().y();
    // An unchecked entry paints the mark transparent; its space is kept, so the labels of all
    // entries line up.
    TlIcons::check.paint(p, QRectF(12, cy - 8, 16, 16), 16, isChecked() ? c.text : QColor(Qt::transparent));
    tlDrawTextLine(p, box.adjusted(38, 0, -12, 0), kEntryText, text(), Qt::AlignLeft | Qt::AlignVCenter, c.text);
}

DeskContinueTabsMenu::DeskContinueTabsMenu(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (ContinueTab tab : allContinueTabs()) {
        auto* entry = new DeskContinueTabEntry(tab);
        connect(entry, &QAbstractButton::clicked, this, [this, tab] {
            // Read at the moment of the click and not captured when the menu was built, so several
            // toggles in one open menu add up.
            const TextSet hidden = m_container.read(homePreferencesProvider).hiddenContinueTabs();
            m_container.notifier(homePreferencesProvider).setHiddenContinueTabs(continueToggled(hidden, tab));
        });
        // The entry was created without a parent; adding it to the layout gives it to this menu,
        // which then owns it. m_entries just points at it.
        column->addWidget(entry);
        m_entries << entry;
    }
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run sets the marks and registers the watch. It has to come after the assignment
    // above, because rebuild() goes through m_watcher.
    m_watcher->rebuild();
}

void DeskContinueTabsMenu::rebuild() {
    const TextSet hidden = m_watcher->watch(hiddenContinueTabsProvider);
    const QList<ContinueTab> visible = continueVisibleTabs(hidden);
    for (DeskContinueTabEntry* entry : std::as_const(m_entries)) {
        // Uses the same fallback as the card: with every name stored as hidden, all four count as
        // visible and none is locked.
        entry->setShown(visible.contains(entry->tab()), visible.size() == 1);
    }
}

// --- the card -----------------------------------------------------------------------------------------

DeskContinueWidget::DeskContinueWidget(Container& container, HomeColumn column, DeskContinueActions actions,
                                       DeskWidgetMenuActions menuActions, QWidget* parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions)), m_body(new QWidget) {
    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(8);
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskMenuEntry> entries = {
        DeskMenuEntry::heading(l10n.deskHwShowTabs()),
        DeskMenuEntry::widget([&container] { return new DeskContinueTabsMenu(container); }),
    };
    m_card = new DeskHomeCard(HomeWidgetId::continueWork, column, l10n.deskHwContinue(), std::nullopt,
                              std::move(entries), m_body, std::move(menuActions));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    tlBindTexts(this, [this](const AppLocalizations& texts) {
        // The title is set by hand because the card itself is kept, unlike the segments and the
        // rows.
        m_card->titleLabel()->setText(texts.deskHwContinue());
        // The segments and the rows again, in the new language.
        delete m_segmented;
        // Without the reset, rebuild() would take the deleted segments for live ones.
        m_segmented = nullptr;
        // Makes rebuild() call showTab() even though the tab is the same, so the rows and messages
        // are built with the new texts. m_chosen is kept, so the member stays on the same tab.
        m_hasTab = false;
        m_watcher->rebuild();
    });
}

void DeskContinueWidget::choose(ContinueTab tab) {
    // Records the wish, not the result: rebuild() may show another tab if this one is hidden. As
    // m_chosen isn't overwritten then, the chosen tab comes back once it is visible again.
    m_chosen = tab;
    m_watcher->rebuild();
}

void DeskContinueWidget::rebuild() {
    const QList<ContinueTab> visible = continueVisibleTabs(m_watcher->watch(hiddenContinueTabsProvider));
    const ContinueTab shown = continueShownTab(m_chosen, visible);
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    // New segments are built for a first run, a new language or a changed set of tabs. On a plain
    // tab switch they are kept, which matters because the switch starts in their own signal.
    if (!m_segmented || visible != m_visible) {
        m_visible = visible;
        delete m_segmented;
        QList<QVariant> values;
        // Tabs travel through the segments as ints and are cast back in both callbacks below:
        // activity goes in as 2 and returns as ContinueTab::activity.
        for (ContinueTab tab : visible) values << QVariant::fromValue(int(tab));
        m_segmented = new DeskSegmented(values, int(shown), [this](const QVariant& value) {
            return tabLabel(tlCatalogue(this), ContinueTab(value.toInt()));
        });
        connect(m_segmented, &DeskSegmented::changed, this, [this](const QVariant& value) {
            choose(ContinueTab(value.toInt()));
        });
        // Inserted at index 0, since the states widget may already be in the column and must stay
        // below.
        column->insertWidget(0, m_segmented, 0, Qt::AlignLeft);
    }
    // Needed for kept segments too, whose selection can differ from the tab now shown.
    m_segmented->setSelected(int(shown));
    // Skipped when the tab is unchanged, so fresh data reaches the existing states widget instead
    // of a new one.
    if (!m_hasTab || shown != m_shown) showTab(shown);
    // The shown tab's value; the other tabs' values are let go.
    switch (m_shown) {
        case ContinueTab::projects:
            // The cast is unchecked and holds because showTab() made m_states for this same tab.
            // The type in each case here must match the one in showTab(); a new tab needs a case
            // in both.
            static_cast<DeskHomeStates<QList<RecentProject>>*>(m_states)->setValue(
                m_watcher->watch(recentProjectsProvider));
            break;
        case ContinueTab::tasks:
            static_cast<DeskHomeStates<QList<HomeTask>>*>(m_states)->setValue(m_watcher->watch(continueTasksProvider));
            break;
        case ContinueTab::activity:
            static_cast<DeskHomeStates<QList<ActivityTask>>*>(m_states)->setValue(
                m_watcher->watch(continueRecentProvider));
            break;
        case ContinueTab::time:
            static_cast<DeskHomeStates<QList<ActivityTask>>*>(m_states)->setValue(
                m_watcher->watch(continueLoggedProvider));
            break;
    }
}

QWidget* DeskContinueWidget::row(const std::optional<QString>& colour, QWidget* content, QWidget* trailing,
                                 std::function<void()> press) {
    // Created without a name; the callers set it afterwards through a cast to ContinueRow, which
    // is valid as this is the type made here. The declared return type is QWidget because
    // ContinueRow is local to this file.
    auto* row = new ContinueRow(QString());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 9, 4, 9);
    line->setSpacing(10);
    auto* dot = new DeskDot(colour);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->setFixedSize(8, 8);
    line->addWidget(dot, 0, Qt::AlignVCenter);
    line->addWidget(content, 1);
    if (trailing) {
        // The spacer is 8 - 10 = -2 px, derived from the layout's spacing so that it follows a
        // change of that value.
        line->addSpacing(8 - line->spacing());
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    // The callback is moved into the connection and lives as long as the row. An empty one makes
    // the click do nothing.
    connect(row, &QAbstractButton::clicked, row, [press = std::move(press)] {
        if (press) press();
    });
    return row;
}

QWidget* DeskContinueWidget::projectLink(const QString& name, const QString& projectId, int maxWidth) {
    auto* link = new ProjectLink(name, maxWidth);
    connect(link, &QAbstractButton::clicked, this, [this, projectId] {
        // Checked at the click, not when the link is built: a project with an id the check refuses
        // still shows its name, but the link leads nowhere.
        if (!Routes::isSafeId(projectId) || !m_actions.go) return;
        m_actions.go(Routes::project(projectId));
    });
    return link;
}

namespace {

QWidget* rowList(const QList<QWidget*>& rows) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The layout makes `list` the parent of the rows, so deleting the list deletes them too.
    for (QWidget* row : rows) column->addWidget(row);
    return list;
}

}  // namespace

// Replaces the faces for a tab but gives them no value; rebuild() does that right after. In each
// case below the first callable makes the tab's provider load again, and the second builds the
// widget for loaded data.
void DeskContinueWidget::showTab(ContinueTab tab) {
    m_shown = tab;
    m_hasTab = true;
    // The old faces go before the new ones are made, so the body holds one states widget at a
    // time.
    delete m_states;
    m_states = nullptr;
    Container& container = m_container;
    switch (tab) {
        case ContinueTab::projects:
            m_states = new DeskHomeStates<QList<RecentProject>>(
                [&container] { container.invalidate(recentProjectsProvider); },
                [this](const QList<RecentProject>& projects, QWidget*) -> QWidget* {
                    const AppLocalizations& texts = tlCatalogue(this);
                    if (projects.isEmpty()) {
                        return new DeskHomeMessage(texts.deskHwNoProjects(), texts.deskHwNoProjectsBody(),
                                                   DeskHomeMessage::Action{texts.deskHwBrowseProjects(), [this] {
                                                       if (m_actions.openProjectsPage)
                                                           m_actions.openProjectsPage(QStringLiteral("all-projects"));
                                                   }});
                    }
                    QList<QWidget*> rows;
                    for (const RecentProject& project : projects) {
                        // The id is copied into the callback, since the reference to the project
                        // ends with the loop and the click comes later.
                        QWidget* r = row(project.color, textLabel(project.name, kName, &TlColors::text), nullptr,
                                         [this, id = project.id] {
                                             if (Routes::isSafeId(id) && m_actions.go)
                                                 m_actions.go(Routes::project(id));
                                         });
                        static_cast<ContinueRow*>(r)->setText(project.name);
                        rows << r;
                    }
                    return rowList(rows);
                });
            break;
        case ContinueTab::tasks:
            m_states = new DeskHomeStates<QList<HomeTask>>(
                [&container] { container.invalidate(continueTasksProvider); },
                [this](const QList<HomeTask>& tasks, QWidget*) -> QWidget* {
                    const AppLocalizations& texts = tlCatalogue(this);
                    if (tasks.isEmpty()) {
                        return new DeskHomeMessage(texts.deskHwNoActive(), texts.deskHwNoActiveBody(),
                                                   DeskHomeMessage::Action{texts.deskHwAddTask(), [this] {
                                                       if (m_actions.addTask) m_actions.addTask();
                                                   }});
                    }
                    QList<QWidget*> rows;
                    for (const HomeTask& task : tasks) {
                        QWidget* r = row(task->projectColor, textLabel(task->name, kTaskName, &TlColors::text),
                                         projectLink(task->projectName, task->projectId, 120),
                                         [this, id = task->id, projectId = task->projectId] {
                                             if (m_actions.openTask) m_actions.openTask(id, projectId);
                                         });
                        static_cast<ContinueRow*>(r)->setText(task->name);
                        rows << r;
                    }
                    return rowList(rows);
                });
            break;
        case ContinueTab::activity:
        case ContinueTab::time: {
            // Both tabs list ActivityTask entries and share one builder; `time` selects the
            // provider, the empty message and the trailing text.
            const bool time = tab == ContinueTab::time;
            m_states = new DeskHomeStates<QList<ActivityTask>>(
                [&container, time] {
                    // Must pick the provider that rebuild() watches for this tab; invalidating the
                    // other would leave the shown list as it is.
                    if (time) {
                        container.invalidate(continueLoggedProvider);
                    } else {
                        container.invalidate(continueRecentProvider);
                    }
                },
                [this, time](const QList<ActivityTask>& entries, QWidget*) -> QWidget* {
                    const AppLocalizations& texts = tlCatalogue(this);
                    if (entries.isEmpty()) {
                        if (!time) return new DeskHomeMessage(texts.deskHwNoActivity(), texts.deskHwNoActivityBody());
                        return new DeskHomeMessage(texts.deskHwNoTime(), texts.deskHwNoTimeBody(),
                                                   DeskHomeMessage::Action{texts.deskHwViewTimeEntries(), [this] {
                                                       if (m_actions.openProjectsPage)
                                                           m_actions.openProjectsPage(QStringLiteral("time-entries"));
                                                   }});
                    }
                    // Read once, so the rows are measured against the same moment, and not
                    // watched: the relative times stay as built until the rows are built again.
                    const QDateTime now = m_container.read(clockProvider)->now();
                    const QLocale locale(texts.localeName());
                    QList<QWidget*> rows;
                    for (const ActivityTask& entry : entries) {
                        // A plain QWidget ignores mouse presses, so a click beside the two lines
                        // of text still reaches the row.
                        auto* content = new QWidget;
                        auto* lines = new QVBoxLayout(content);
                        lines->setContentsMargins(0, 0, 0, 0);
                        lines->setSpacing(1);
                        lines->addWidget(textLabel(entry->taskName, kName, &TlColors::text));
                        // No cap here, as the link has a line to itself below the task's name.
                        lines->addWidget(projectLink(entry->projectName, entry->projectId, 0));
                        QString trailing;
                        if (time) {
                            trailing = TimeMath::shortText(std::chrono::seconds(entry->loggedSeconds));
                        } else if (entry->at) {
                            // An entry without a time keeps an empty trailing label, and its row
                            // is built like the others.
                            trailing = relativeTime(texts, *entry->at, now, locale);
                        }
                        TlLabel* when = time ? textLabel(trailing, kSmallBold, &TlColors::text)
                                             : textLabel(trailing, kContinueSmall, &TlColors::text3);
                        // A fixed width keeps the time or duration whole; the content on the left
                        // gives way when the card is narrow.
                        when->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
                        when->setObjectName(QStringLiteral("trailing"));
                        QWidget* r = row(entry->projectColor, content, when,
                                         [this, id = entry->taskId, projectId = entry->projectId] {
                                             if (m_actions.openTask) m_actions.openTask(id, projectId);
                                         });
                        static_cast<ContinueRow*>(r)->setText(entry->taskName);
                        rows << r;
                    }
                    return rowList(rows);
                });
            break;
        }
    }
    // Appended, so it lands below the segments, which rebuild() has put in the column before
    // calling this method.
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_states);
}

}  // namespace tallowen
