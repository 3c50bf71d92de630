// The Home's desktop mentions and continue cards over fixture values at the main and side column widths
// (with a reply form open, and empty), and the my-tasks card's tab chips with its to-me / by-me switch.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/providers.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/home/presentation/desk_mentions_widget.h"
#include "features/home/presentation/home_tab_chips.h"
#include "features/todo/application/todo_controllers.h"
#include "features/todo/presentation/desk_todo_widget.h"
#include "l10n/gen/app_localizations.h"
#include "features/home/presentation/todo_entry_card.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// Builds one gallery page of home cards from values fixed in code instead of live data. feedScope
// makes a Container whose provider overrides hold either the full fixtures or nearly empty ones,
// and ties it to the page; buildHomeFeed makes one of each first, because the cards take a
// Container by reference when they are made. The cards then go row by row into the page's column,
// each wrapped with a caption and held to a fixed width, and homeFeedPages hands the builder out
// under its page name.
constexpr int kMainWidth = 620;
constexpr int kSideWidth = 340;

// Owns the scope the cards read; made last, so it goes after the cards that watch it.
class FeedScope : public QObject {
public:
    FeedScope(std::unique_ptr<Container> container, QObject* parent) : QObject(parent), m_container(std::move(container)) {}
    Container& container() { return *m_container; }

private:
    std::unique_ptr<Container> m_container;
};

// The to-do list as the fixture gives it.
class GalleryTodos : public TodoController {
public:
    explicit GalleryTodos(QList<Todo> todos) : m_todos(std::move(todos)) {}
    // Returning a member from the coroutine copies it, so a second build gives the same list
    // again. Nothing is awaited on the way.
    QCoro::Task<QList<Todo>> build() override { co_return m_todos; }

private:
    QList<Todo> m_todos;
};

// Counts back from the present moment in UTC, so an age on the page stays the same whatever day it
// is built: hoursAgo(26) is 93,600 seconds back, a day and two hours.
QDateTime hoursAgo(int hours) {
    return QDateTime::currentDateTimeUtc().addSecs(-hours * 3600);
}

// Fills one mention from a short id and its visible texts. An empty time is passed on as it is,
// which is how the third fixture comes to have none.
HomeMention feedMention(const char* id, const char* author, const char* excerpt, std::optional<QDateTime> at,
                        const char* task, const char* project, const char* colour) {
    HomeMentionFields f;
    f.id = QString::fromUtf8(id);
    f.authorName = QString::fromUtf8(author);
    // Both derived ids come from the mention's own, so n1 gives m-n1 for the author and t-n1 for
    // the task, and they stay distinct while the short ids do.
    f.authorTeamMemberId = QStringLiteral("m-") + f.id;
    f.createdAt = std::move(at);
    f.excerpt = QString::fromUtf8(excerpt);
    f.taskId = QStringLiteral("t-") + f.id;
    f.taskName = QString::fromUtf8(task);
    f.projectId = QStringLiteral("p1");
    f.projectName = QString::fromUtf8(project);
    f.projectColor = QString::fromUtf8(colour);
    return HomeMention(std::move(f));
}

// The task text serves as id and name together, so two entries with the same text share an id, as
// Payment gateway does in the logged and the recent list.
ActivityTask feedActivity(const char* task, const char* project, const char* colour, qint64 seconds,
                          std::optional<QDateTime> at) {
    ActivityTaskFields f;
    f.taskId = QString::fromUtf8(task);
    f.taskName = QString::fromUtf8(task);
    f.projectId = QStringLiteral("p1");
    f.projectName = QString::fromUtf8(project);
    f.projectColor = QString::fromUtf8(colour);
    f.loggedSeconds = seconds;
    f.at = std::move(at);
    return ActivityTask(std::move(f));
}

// Returns a container that the page keeps alive through its FeedScope child, so the caller must
// not delete it. With empty set, the mention, project and activity lists stay empty, but the to-do
// list still gets its one finished item.
Container& feedScope(QWidget* page, bool empty) {
    Container::Options options;
    QList<HomeMention> mentions;
    QList<RecentProject> projects;
    QList<ActivityTask> logged;
    QList<ActivityTask> recent;
    if (!empty) {
        mentions = {
            feedMention("n1", "Ben Okafor", "@Ada Lindqvist can you sign off the copy for the landing page? The legal "
                                            "team asked for one more look and a date before Friday.",
                        hoursAgo(2), "Landing page copy", "Brand Refresh", "#3366ff"),
            feedMention("n2", "Carla Mendes with a name far too long for the line", "Blocked on the API keys, @Ada.",
                        hoursAgo(26), "Payment gateway", "Mobile App", "#80ca79"),
            feedMention("n3", "Dritan Hoxha", "Numbers are in. @Ada FYI", std::nullopt, "Quarterly numbers",
                        "Operations", "#f59e0b"),
        };
        projects = {RecentProject{QStringLiteral("#3366ff"), QStringLiteral("p1"), QStringLiteral("Brand Refresh"), {}},
                    RecentProject{QStringLiteral("#80ca79"), QStringLiteral("p2"), QStringLiteral("Mobile App"), {}},
                    RecentProject{std::nullopt, QStringLiteral("p3"),
                                  QStringLiteral("Operations and the long tail of a project name"), {}}};
        // The times are seconds: 3600 is an hour, 5400 + 300 is 1 h 35 min and 45 * 60 is 45
        // minutes. The last entry has no date.
        logged = {feedActivity("Audit the invoices", "Operations", "#f59e0b", 3600, hoursAgo(3)),
                  feedActivity("Landing page copy", "Brand Refresh", "#3366ff", 5400 + 300, hoursAgo(30)),
                  feedActivity("Payment gateway", "Mobile App", "#80ca79", 45 * 60, std::nullopt)};
        recent = {feedActivity("Payment gateway", "Mobile App", "#80ca79", 0, hoursAgo(1)),
                  feedActivity("Release notes", "Mobile App", "#80ca79", 0, std::nullopt)};
    }
    QList<Todo> todos;
    if (!empty) {
        const char* names[] = {"Book the venue for the team offsite", "Reply to the accountant about the invoice dates",
                               "Renew the domain before it lapses", "Send the slides to Ben", "Order a new keyboard",
                               "Read the quarterly plan draft", "Clean up the shared drive"};
        int n = 0;
        for (const char* name : names)
            todos.append(Todo({.id = QStringLiteral("td%1").arg(++n), .name = QString::fromUtf8(name)}));
    }
    // Added in both cases, so the full list has seven open items and one done, while the empty one
    // shows what a card does when only finished work is left.
    todos.append(Todo({.id = QStringLiteral("done"), .name = QStringLiteral("Call the printer"), .done = true}));
    // The factory holds its own copy of the list, because it may run after this function has
    // returned, and makes a new controller each time it is called.
    options.overrides.push_back(todosProvider.overrideWith([todos] { return std::make_unique<GalleryTodos>(todos); }));
    options.overrides.push_back(deskMentionsProvider.overrideWithValue(mentions));
    options.overrides.push_back(recentProjectsProvider.overrideWithValue(projects));
    options.overrides.push_back(continueLoggedProvider.overrideWithValue(logged));
    options.overrides.push_back(continueRecentProvider.overrideWithValue(recent));
    options.overrides.push_back(continueTasksProvider.overrideWithValue({}));
    // Hidden in both scopes, so the continue cards and the tabs menu below agree about the
    // activity tab.
    options.overrides.push_back(hiddenContinueTabsProvider.overrideWithValue(TextSet{QStringLiteral("activity")}));
    // The options are moved into the container, so every override has to be added before this
    // line. The page owns the scope, which is why the raw pointer needs no delete.
    auto* scope = new FeedScope(std::make_unique<Container>(std::move(options)), page);
    return scope->container();
}

// The width is set on the whole cell, so the caption is held to it as well as the card. Top
// alignment keeps cards of different heights level at their upper edge.
void addFeedCell(QHBoxLayout* row, const QString& caption, QWidget* card, int width) {
    QWidget* cell = titledCell(caption, card);
    cell->setFixedWidth(width);
    row->addWidget(cell, 0, Qt::AlignTop);
}

QHBoxLayout* feedRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    column->addLayout(row);
    return row;
}

void buildHomeFeed(QWidget* page) {
    Container& full = feedScope(page, false);
    Container& none = feedScope(page, true);
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(20);

    QHBoxLayout* first = feedRow(column);
    auto* mentions = new DeskMentionsWidget(full, HomeColumn::main, {});
    addFeedCell(first, QStringLiteral("DeskMentionsWidget, main column, reply form open"), mentions, kMainWidth);
    // The id has to be that of a fixture mention; n1 is the first in the full scope.
    mentions->setReplying(QStringLiteral("n1"));
    addFeedCell(first, QStringLiteral("DeskMentionsWidget, side column"), new DeskMentionsWidget(full, HomeColumn::side, {}),
                kSideWidth);
    first->addStretch(1);

    QHBoxLayout* second = feedRow(column);
    addFeedCell(second, QStringLiteral("DeskContinueWidget, main column, projects (activity hidden)"),
                new DeskContinueWidget(full, HomeColumn::main, {}), kMainWidth);
    auto* time = new DeskContinueWidget(full, HomeColumn::side, {});
    time->choose(ContinueTab::time);
    addFeedCell(second, QStringLiteral("DeskContinueWidget, side column, time logged"), time, kSideWidth);
    second->addStretch(1);

    QHBoxLayout* third = feedRow(column);
    addFeedCell(third, QStringLiteral("DeskMentionsWidget, empty"), new DeskMentionsWidget(none, HomeColumn::side, {}),
                kSideWidth);
    // The empty scope and a chosen tab together give the empty view of that tab; the next card
    // does the same for time.
    auto* noTasks = new DeskContinueWidget(none, HomeColumn::side, {});
    noTasks->choose(ContinueTab::tasks);
    addFeedCell(third, QStringLiteral("DeskContinueWidget, no tasks"), noTasks, kSideWidth);
    auto* noTime = new DeskContinueWidget(none, HomeColumn::side, {});
    noTime->choose(ContinueTab::time);
    addFeedCell(third, QStringLiteral("DeskContinueWidget, no time"), noTime, kSideWidth);
    third->addStretch(1);

    auto* menuCell = new QWidget;
    auto* menuColumn = new QVBoxLayout(menuCell);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    auto* tabsMenu = new DeskContinueTabsMenu(full);
    menuColumn->addWidget(tabsMenu);
    QHBoxLayout* todoRow = feedRow(column);
    addFeedCell(todoRow, QStringLiteral("DeskTodoWidget, main column, seven open"), new DeskTodoWidget(full, HomeColumn::main, {}),
                kMainWidth);
    addFeedCell(todoRow, QStringLiteral("DeskTodoWidget, side column"), new DeskTodoWidget(full, HomeColumn::side, {}),
                kSideWidth);
    addFeedCell(todoRow, QStringLiteral("DeskTodoWidget, only done"), new DeskTodoWidget(none, HomeColumn::side, {}),
                kSideWidth);
    todoRow->addStretch(1);
    QHBoxLayout* entries = feedRow(column);
    addFeedCell(entries, QStringLiteral("TodoEntryCard, seven open"), new TodoEntryCard(full, {}), kSideWidth);
    addFeedCell(entries, QStringLiteral("TodoEntryCard, only done"), new TodoEntryCard(none, {}), kSideWidth);
    entries->addStretch(1);
    QHBoxLayout* fourth = feedRow(column);
    addFeedCell(fourth, QStringLiteral("DeskContinueTabsMenu (activity hidden)"), menuCell, 240);

    const AppLocalizations& l10n = tlCatalogue(page);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    // The second argument is an optional count: 14 and 3 are plain counts, zero is a real count
    // shown as (0), and the pinned chip passes nullopt to have no count at all.
    chipRow->addWidget(new HomeTabChip(l10n.all(), 14, true, {}));
    chipRow->addWidget(new HomeTabChip(l10n.today(), 3, false, {}));
    chipRow->addWidget(new HomeTabChip(l10n.deskOverdue(), 0, false, {}));
    chipRow->addWidget(new HomeTabChip(l10n.deskPinned(), std::nullopt, false, {}));
    chipRow->addStretch(1);
    auto* pieces = new QWidget;
    auto* piecesColumn = new QVBoxLayout(pieces);
    piecesColumn->setContentsMargins(0, 0, 0, 0);
    piecesColumn->setSpacing(12);
    piecesColumn->addWidget(chips);
    piecesColumn->addWidget(new HomeToMeOrByMe(true, {}), 0, Qt::AlignLeft);
    addFeedCell(fourth, QStringLiteral("HomeTabChip (selected, counted, \"(0)\", pinned) and HomeToMeOrByMe (by me)"),
                pieces, kMainWidth);
    fourth->addStretch(1);
    column->addStretch(1);
}

}  // namespace

QList<Page> homeFeedPages() {
    return {{QStringLiteral("homeFeed"), buildHomeFeed}};
}

}  // namespace tallowen::gallery
