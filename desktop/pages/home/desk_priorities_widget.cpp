/*
 * Builds a card that lists tasks for a chosen tab and for one side of a to-me-or-by-me switch, and
 * lets a row's pin, status and due date be changed in place. A chip or the switch only sets the
 * query; the watcher then runs rebuild(), which reads the query and its page again and updates the
 * header, the filters and the body. The body holds either a loading or error view or the table,
 * which is kept between rebuilds until the assignees column comes or goes or the language changes.
 * Row changes run through guarded(), and a successful one invalidates the providers, so new rows
 * arrive by the same path.
 */
#include "desktop/pages/home/desk_priorities_widget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "l10n/gen/app_localizations.h"
#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/home_tab_chips.h"
#include "features/home/presentation/home_task_cells.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/task_badges.h"

namespace tallowen {

namespace {

constexpr TlIcon kPinIcon{0xf10d};        // push_pin
constexpr TlIcon kChecklistIcon{0xe6b1};  // checklist
constexpr int kRowHeight = 42;

// The order here is the order of the chips on the card, and setFilters() fills m_chips in the same
// order.
const QList<HomeTab>& homeTabs() {
    static const QList<HomeTab> tabs = {HomeTab::all,     HomeTab::today,     HomeTab::upcoming,
                                        HomeTab::overdue, HomeTab::noDueDate, HomeTab::pinned};
    return tabs;
}

QString tabLabel(const AppLocalizations& l10n, HomeTab tab) {
    switch (tab) {
        case HomeTab::all: return l10n.allTasksChoice();
        case HomeTab::today: return l10n.today();
        case HomeTab::upcoming: return l10n.groupUpcoming();
        case HomeTab::overdue: return l10n.deskOverdue();
        case HomeTab::noDueDate: return l10n.noDueDate();
        case HomeTab::pinned: return l10n.deskPinned();
    }
    return {};
}

// The pinned tab has no count in the reply, so its chip is given none; deskPrioritiesTabCount()
// uses the number of listed tasks for it instead.
std::optional<qint64> countOf(HomeTab tab, const HomeTaskCounts& counts) {
    switch (tab) {
        case HomeTab::all: return counts->total;
        case HomeTab::today: return counts->today;
        case HomeTab::upcoming: return counts->upcoming;
        case HomeTab::overdue: return counts->overdue;
        case HomeTab::noDueDate: return counts->noDueDate;
        case HomeTab::pinned: return std::nullopt;
    }
    return std::nullopt;
}

// The guarded action: the widget's notices only while it lives, the reloads whatever happens to it.
QCoro::Task<> runGuarded(QPointer<DeskPrioritiesWidget> widget, Container& container, QCoro::Task<> action) {
    // The coroutine can outlast the card, so the widget comes as a QPointer and is tested after
    // the await, before each use. The container is held by reference and has to outlive the
    // action.
    try {
        co_await std::move(action);
    } catch (const CancelledException&) {
        // A cancelled action ends quietly: no notice, and no reload either.
        co_return;
    } catch (const PinLimitException& limit) {
        if (widget) TlMessenger::of(widget).show(tlCatalogue(widget).deskPinLimit(int(limit.limit())));
        co_return;
    } catch (...) {
        if (widget) showErrorSnack(widget, std::current_exception());
        co_return;
    }
    // Reached only when the action completed, since each catch returns. The container is used
    // rather than the widget, so the lists reload even if the card has gone in the meantime.
    container.invalidate(prioritiesProvider);
    container.invalidate(homeTasksProvider);
}

}  // namespace

int deskPrioritiesRows(qsizetype taskCount) {
    // 0 tasks give 4 rows, 7 give 7 and 25 give 10, so a short list does not collapse the card and
    // a long one does not stretch it.
    return int(std::clamp<qsizetype>(taskCount, 4, 10));
}

int deskPrioritiesHeight(qsizetype taskCount) {
    // With 7 tasks this is 7 * 42 + 36 + 2 = 332; the least is 206 (4 rows) and the most 458 (10
    // rows). kRowHeight is also the table's row height, so the two stay in step.
    return deskPrioritiesRows(taskCount) * kRowHeight + 36 + 2;
}

qint64 deskPrioritiesTabCount(HomeTab tab, const HomeTaskPage* page) {
    if (!page) return 0;
    // Must come before countOf(), which has no value for this tab and would make the count 0.
    if (tab == HomeTab::pinned) return page->tasks.size();
    return countOf(tab, page->counts).value_or(0);
}

bool deskPrioritiesViewAll(HomeTab tab, const HomeTaskPage* page) {
    // With 25 tasks listed and a tab count of 40 this is true; with all 40 listed it is false. A
    // null page stops the test before it is dereferenced.
    return page && tab != HomeTab::pinned && page->tasks.size() < deskPrioritiesTabCount(tab, page);
}

// ---------------------------------------------------------------------------------------------------

DeskPinButton::DeskPinButton(bool pinned, std::function<void()> onPressed, QWidget* parent)
    : TlButtonBase(0.92, parent), m_pinned(pinned) {
    setFixedSize(26, 26);
    // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() test
    // in paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    // The tooltip is also the accessible name (see accessibleNameText()), so it names the action a
    // press performs, not the current state.
    setToolTip(pinned ? tlCatalogue(this).deskUnpinTask() : tlCatalogue(this).deskPinTask());
    connect(this, &TlButtonBase::clicked, this, [onPressed] { onPressed(); });
}

void DeskPinButton::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    // The name tells what a press does, so assistive tools learn from this flag whether the task
    // is pinned now.
    state.selected = m_pinned;
}

void DeskPinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 6), inkState());
    QColor ink = m_pinned ? colors.primary : colors.text3;
    // Keyboard focus brings the faint pin to full strength just as the pointer does, so it can be
    // seen when reached with Tab.
    if (!m_pinned && !underMouse() && !hasFocus()) ink.setAlphaF(0.35);
    kPinIcon.paint(p, QRectF(rect()), 15, ink);
}

// ---------------------------------------------------------------------------------------------------

DeskPrioritiesWidget::DeskPrioritiesWidget(Container& container, HomeColumn column, Actions actions,
                                           DeskWidgetMenuActions menu, QWidget* parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    m_filters = new QWidget;
    new TlWrapLayout(m_filters, 6, 6);
    stack->addWidget(m_filters);
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_body);

    m_card = new DeskHomeCard(HomeWidgetId::myTasks, column, l10n.deskTaskPriorities(), std::nullopt, {}, content,
                              std::move(menu));
    // "View all" and "Add task" stand in the header, before the options.
    auto* header = static_cast<QHBoxLayout*>(m_card->layout()->itemAt(0)->layout());
    // Has no text yet: rebuild() sets it, because the label carries the current tab's count.
    m_viewAll = new TlTextButton(QString(), &TlTextTheme::body);
    connect(m_viewAll, &TlTextButton::clicked, this, [this] {
        if (m_actions.go) m_actions.go(QStringLiteral("/home/my-tasks"));
    });
    m_add = new TlTextButton(l10n.deskAddTask(), &TlTextTheme::body);
    connect(m_add, &TlTextButton::clicked, this, [this] {
        if (m_actions.addTask) m_actions.addTask();
    });
    // Each insertion goes in at count() - 1, just before the header's last item, so that item
    // stays last. The result reads: "View all", 8 px, "Add task", 4 px, last item.
    header->insertWidget(header->count() - 1, m_viewAll, 0, Qt::AlignVCenter);
    header->insertSpacing(header->count() - 1, 8);
    header->insertWidget(header->count() - 1, m_add, 0, Qt::AlignVCenter);
    header->insertSpacing(header->count() - 1, 4);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);

    // m_watcher has to be assigned before the first build, because rebuild() reads its providers
    // through it; hence the separate call on the next line.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // Notes the language the table is made in, so that the binding below rebuilds the table only
    // when the language really differs.
    m_textsIn = l10n.localeName();
    // The header follows the language; the table's headings and empty view are made anew in it.
    tlBindTexts(this, [this](const AppLocalizations& texts) {
        m_card->setTitle(texts.deskTaskPriorities());
        m_add->setText(texts.deskAddTask());
        if (texts.localeName() == m_textsIn) return;
        m_textsIn = texts.localeName();
        // Out of m_table before it goes: its view's last events, sent while it is destroyed, reach the filter.
        delete std::exchange(m_table, nullptr);
        m_tableView = nullptr;
        // Forgetting both the columns' state and the empty view's tab lets the rebuild below make
        // each of them again in the new language.
        m_tableByMe.reset();
        m_emptyFor.reset();
        m_watcher->rebuild();
    });
}

DeskPrioritiesWidget::~DeskPrioritiesWidget() {
    // The watcher's callback is rebuild(), so it is ended here, while the members that rebuild()
    // uses still exist.
    delete m_watcher;
    m_watcher = nullptr;
}

void DeskPrioritiesWidget::guarded(QCoro::Task<> action) {
    // A QCoro task starts at once and goes on after its Task object is destroyed, so letting
    // `running` go out of scope does not stop the action.
    auto running = runGuarded(QPointer<DeskPrioritiesWidget>(this), m_container, std::move(action));
    Q_UNUSED(running);
}

void DeskPrioritiesWidget::togglePin(const HomeTask& task) {
    const auto pins = m_container.read(homePinsProvider);
    // Asks for the opposite of the state the row was listed with. The row itself is not touched
    // here; its new state comes with the reload that follows success.
    guarded(pins->setPinned(task->id, !task->isPinned));
}

void DeskPrioritiesWidget::pickDueDate(const HomeTask& task) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    runFor(this, showDateSheet(this, task->endDate, now, l10n.fieldDueDate()),
           [this, task](const std::optional<DateSheetResult>& result) {
               // No result means that no choice was made, so nothing is sent. This differs from a
               // result whose date goes on to setDueDate, which takes an optional date.
               if (!result || !m_actions.setDueDate) return;
               guarded(m_actions.setDueDate(task, result->date));
           });
}

// At 900 px without assignees the others take 540 and the name 360. At 700 the name would get 160,
// under 200, so the others narrow to 44 + 104 + 84 + 96 = 328 (if their headers need no more) and
// the name gets 372. The switch comes below 740 px without assignees and below 860 with them.
QHash<QString, double> DeskPrioritiesWidget::columnWidths(double available, bool assignees, const AppLocalizations& l10n) {
    // The keys must match the column keys in makeTable().
    QHash<QString, double> widths{{QStringLiteral("project"), 180}, {QStringLiteral("status"), 140},
                                  {QStringLiteral("due"), 110},     {QStringLiteral("priority"), 110}};
    if (assignees) widths.insert(QStringLiteral("assignees"), 120);
    // Sums the widths as they stand at each call, so the last call sees the narrowed ones. The
    // name's width must not be in the map until then, or it would be taken off its own share.
    const auto rest = [&widths] {
        double sum = 0;
        for (double w : std::as_const(widths)) sum += w;
        return sum;
    };
    constexpr double kNameLeast = 200;
    double nameLeast = kNameLeast;
    if (available - rest() < kNameLeast) {
        // A narrow card gives the names the room first: the project shows its icon only (its name on
        // hover), the other columns keep room for their content only.
        // The priority keeps room for its longest pill ("Medium", "Critical"), which the narrow card cut before.
        // A header reads whole: a column is at least as wide as its label, the due date's as its shorter word
        // ("Fällig" for "Fälligkeitsdatum").
        widths.insert(QStringLiteral("project"), 44);
        widths.insert(QStringLiteral("status"), tlColumnWidthWithHeader(104, l10n.status(), false));
        widths.insert(QStringLiteral("due"), tlColumnWidthWithHeader(84, l10n.deskFiColDue(), false));
        widths.insert(QStringLiteral("priority"), tlColumnWidthWithHeader(96, l10n.priority(), false));
        if (assignees) widths.insert(QStringLiteral("assignees"), tlColumnWidthWithHeader(84, l10n.deskColAssignees(), false));
        // The name takes all that is left, so that the row fits the card without scrolling.
        nameLeast = 140;
    }
    // The least width wins when too little is left: at 400 px with 328 taken, the name gets 140
    // rather than 72, and the columns add up to more than the table's width.
    widths.insert(QStringLiteral("name"), std::max(nameLeast, available - rest()));
    return widths;
}

// The columns are fitted when the table's own view takes its width: the card is resized before its layout hands
// the table its new width, so fitted on the card's resize they kept the width the table had before.
bool DeskPrioritiesWidget::eventFilter(QObject* watched, QEvent* event) {
    // While the table is being deleted m_table is already null, so a late resize event ends at the
    // first test in fitColumns().
    if (event->type() == QEvent::Resize && watched == m_tableView) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void DeskPrioritiesWidget::fitColumns() {
    if (!m_table) return;
    // A table that has not been laid out may have no width yet, so the body's stands in for it. If
    // neither has one the columns keep their widths until the view's resize event calls this
    // again.
    const int available = m_table->viewport()->width() > 0 ? m_table->viewport()->width() : m_body->width();
    if (available <= 0) return;
    m_table->setColumnWidths(columnWidths(available, m_tableByMe.value_or(false), tlCatalogue(this)));
}

void DeskPrioritiesWidget::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watching both the query and the page makes a change of either run this method again.
    const PrioritiesQuery query = m_watcher->watch(prioritiesQueryProvider);
    const AsyncValue<HomeTaskPage> value = m_watcher->watch(prioritiesProvider);
    const HomeTaskPage* page = value.valueOrNull();

    m_viewAll->setText(l10n.deskViewAll(int(deskPrioritiesTabCount(query.tab, page))));
    m_viewAll->setVisible(deskPrioritiesViewAll(query.tab, page));
    setFilters(l10n, query, page);

    const qsizetype count = page ? page->tasks.size() : 0;
    // Set before the face is chosen, so the loading and error views get a height too: that of 4
    // rows, 206 px.
    m_body->setFixedHeight(deskPrioritiesHeight(count));
    // Past this line there is a page, as showFace() returns true whenever there is none; setRows()
    // below dereferences it on that ground.
    if (showFace(value)) return;
    // m_tableByMe is empty before the first table and after a change of language, and an empty
    // optional differs from both true and false, so a table is made in those cases too.
    if (!m_table || m_tableByMe != query.assignedByMe) makeTable(l10n, query.assignedByMe);
    // Continues the chain that setFilters() ends at the switch's second segment. It is set here
    // because the table may have just been made.
    QWidget::setTabOrder(m_mine->byMeSegment(), m_table);
    // The empty view depends only on the tab, so it is replaced when the tab changes or when
    // makeTable() has cleared m_emptyFor for a new table.
    if (m_emptyFor != query.tab) {
        m_emptyFor = query.tab;
        const bool pinned = query.tab == HomeTab::pinned;
        m_table->setEmptyView(new TlEmptyState(pinned ? l10n.deskNoPinnedTitle() : l10n.deskNoTasksTitle(),
                                               {.message = pinned ? l10n.deskNoPinnedBody() : l10n.deskNoTasksBody(),
                                                .icon = pinned ? kPinIcon : kChecklistIcon,
                                                .compact = true}));
    }
    // showFace() may have hidden the table during an earlier load or failure.
    m_table->show();
    m_table->setRows(page->tasks);
}

void DeskPrioritiesWidget::setFilters(const AppLocalizations& l10n, const PrioritiesQuery& query, const HomeTaskPage* page) {
    auto& controller = m_container.notifier(prioritiesQueryProvider);
    // The chips and the switch are kept and handed their counts and choice: a tab chosen by the keyboard
    // keeps its chip and the focus. The switch's labels follow the language, which is part of its key.
    if (!m_filterParts) m_filterParts = new TlKeyedChildren(m_filters->layout());
    QList<TlKeyedPart> parts;
    for (HomeTab tab : homeTabs()) {
        // Without a page the chips are still shown, but with no counts.
        const std::optional<qint64> count = page ? countOf(tab, page->counts) : std::nullopt;
        const QString label = tabLabel(l10n, tab);
        const bool selected = tab == query.tab;
        // Each part has a key, a function that makes its widget and, where needed, one that
        // updates a kept widget. The number and the selection can change while the chip stays, so
        // they are handed over in the update as well.
        parts.append({QStringLiteral("tab:%1").arg(int(tab)),
                      [&controller, tab, label, count, selected] {
                          return new HomeTabChip(label, count, selected, [&controller, tab] { controller.setTab(tab); });
                      },
                      [label, count, selected](QWidget* chip) {
                          static_cast<HomeTabChip*>(chip)->setText(HomeTabChip::chipText(label, count));
                          static_cast<HomeTabChip*>(chip)->setSelected(selected);
                          // A new count can change the chip's width, so the layout has to ask for
                          // its size again.
                          chip->updateGeometry();
                      }});
    }
    parts.append({QStringLiteral("gap"), [] {
                      auto* gap = new QWidget;
                      gap->setFixedSize(6, 1);
                      return gap;
                  }});
    parts.append({QStringLiteral("mine:") + l10n.localeName(),
                  [&controller, &query] {
                      return new HomeToMeOrByMe(query.assignedByMe,
                                                [&controller](bool byMe) { controller.setAssignedByMe(byMe); });
                  },
                  [byMe = query.assignedByMe](QWidget* mine) { static_cast<HomeToMeOrByMe*>(mine)->setAssignedByMe(byMe); }});
    m_filterParts->setParts(parts);
    m_chips.clear();
    const QList<QWidget*> shown = m_filterParts->widgets();
    // The parts are the tabs, then the gap, then the switch, so the last two are left out: 8
    // widgets give 6 chips. These casts depend on that order, as does last() below.
    for (qsizetype i = 0; i < shown.size() - 2; ++i) m_chips.push_back(static_cast<HomeTabChip*>(shown.at(i)));
    m_mine = static_cast<HomeToMeOrByMe*>(shown.last());
    // The card's controls in its reading order (its menu may come after the chips were made).
    QList<QWidget*> filters(m_chips.begin(), m_chips.end());
    filters << m_mine->toMeSegment() << m_mine->byMeSegment();
    // Tab moves from "View all" to "Add task", the card's menu if there is one, the chips and then
    // the two segments of the switch.
    QList<QWidget*> reading{m_add};
    if (m_card->menu()) reading << m_card->menu();
    QWidget* previous = m_viewAll;
    for (QWidget* control : std::as_const(reading) + filters) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// The failed or loading view in the body while there is no page, in place of the table: whether one shows.
bool DeskPrioritiesWidget::showFace(const AsyncValue<HomeTaskPage>& value) {
    const HomeTaskPage* page = value.valueOrNull();
    QWidget* face = nullptr;
    // An error shows only when there is no page: if one is still held, the table stays up even
    // though the latest load failed.
    if (!page && value.hasError()) {
        auto* error = new TlErrorState(value.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(prioritiesProvider); });
        face = error;
    } else if (!page) {
        face = new TlSkeletonList(4);
    }
    if (face) {
        // Each call without a page makes a new face, so the old one goes first; this is how an
        // error takes the place of the skeleton.
        if (m_face) delete m_face;
        m_face = face;
        m_body->layout()->addWidget(face);
        // Hidden, not deleted, so that its columns can be used again when a page arrives.
        if (m_table) m_table->hide();
        return true;
    }
    if (m_face) {
        delete m_face;
        m_face = nullptr;
    }
    return false;
}

// The table, made anew when its columns change (the assignees show for tasks assigned by me).
void DeskPrioritiesWidget::makeTable(const AppLocalizations& l10n, bool byMe) {
    delete std::exchange(m_table, nullptr);
    m_table = new TlDataTable<HomeTask>;
    m_table->setRowHeight(kRowHeight);
    // Installed on the viewport, not the table, because its width is what the columns have to
    // fill.
    m_table->viewport()->installEventFilter(this);
    m_tableView = m_table->viewport();
    m_table->setAccessibleName(l10n.deskTaskPriorities());
    m_table->setRowKey([](const HomeTask& t) { return t->id; });
    m_table->onOpen([this](const HomeTask& t) {
        if (m_actions.open) m_actions.open(t);
    });
    QList<TlColumn<HomeTask>> columns;
    // The widths given with the columns are starting values; fitColumns() replaces them as soon as
    // a width is known.
    columns.push_back({.key = "name", .label = l10n.deskColTask(), .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // The callback holds its own copy of the task, so it does not depend on the row list that
        // the cell was made from.
        row->addWidget(new DeskPinButton(t->isPinned, [this, t] { togglePin(t); }), 0, Qt::AlignVCenter);
        row->addWidget(new HomeTaskNameCell(t), 1);
        return cell;
    }, .width = 340});
    columns.push_back({.key = "project", .label = l10n.project(), .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
        return new HomeTaskProjectCell(t, [this, id = t->projectId] {
            // Encoding keeps the id a single path segment: "a/b" becomes "a%2Fb" and adds no
            // further level to the location.
            if (m_actions.go) m_actions.go(QStringLiteral("/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
        });
    }, .width = 180, .headerIcon = TlIcons::folder});  // a narrow card shows the projects by their icons only
    columns.push_back({.key = "status", .label = l10n.status(), .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
        return new HomeTaskStatusCell(t, [this, t](const StatusOption& status) {
            if (m_actions.setStatus) guarded(m_actions.setStatus(t, status));
        });
    }, .width = 140});
    columns.push_back({.key = "due", .label = l10n.deskColDueDate(), .cell = [this](const HomeTask& t, QWidget*) -> QWidget* {
        return new HomeTaskDueCell(t, m_container.read(clockProvider)->now(), [this, t] { pickDueDate(t); });
    }, .width = 110, .shortLabel = l10n.deskFiColDue()});  // in a narrow card
    columns.push_back({.key = "priority", .label = l10n.priority(), .cell = [](const HomeTask& t, QWidget*) -> QWidget* {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        if (t->priorityName) {
            row->addWidget(priorityPillNamed(*t->priorityName, t->priorityColor), 0, Qt::AlignVCenter);
        }
        // Takes up the spare width, so the pill stays at its own size at the start of the cell; a
        // task without a priority leaves the cell blank.
        row->addStretch(1);
        return cell;
    }, .width = 110});
    if (byMe) {
        columns.push_back({.key = "assignees", .label = l10n.deskColAssignees(), .cell = [](const HomeTask& t, QWidget*) -> QWidget* {
            return new AssigneeStack(t->assignees, 0, 24);
        }, .width = 120});
    }
    m_table->setColumns(columns);
    // Has to be set before fitColumns(), which reads it to decide whether the assignees column
    // needs room.
    m_tableByMe = byMe;
    fitColumns();
    // The new table has no empty view yet; clearing this makes rebuild() give it one even though
    // the tab is unchanged.
    m_emptyFor.reset();
    m_body->layout()->addWidget(m_table);
}

}  // namespace tallowen

#include "moc_desk_priorities_widget.cpp"
