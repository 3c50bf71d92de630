/*
 * Shows the recurring tasks as a server-paged table with five filter chips, sortable columns and a
 * pager. The page holds one query, m_query: chips, sort clicks and the pager write to it and then
 * run the watcher, which calls rebuild(). That pass refills the chips, watches the provider keyed
 * by the query and shows either the table or the loading and failure view. The widgets are created
 * once in build(); later passes only give them new values. The helpers at the top turn one row
 * into cells and texts, with "--" where a value is missing.
 */
#include "desktop/pages/projects/desk_recurring_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_pill.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_field_logic.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// Stands for a missing value in a cell: no key, assignee, priority, day or estimate.
const QString kNone = QStringLiteral("--");

// The dot of a priority by its value: low green, medium amber, high red, critical dark red.
TlLabel* cellLabel(const QString& text, const TlTextStyle& style, TlColorRole role) {
    // The horizontal policy ignores the text's own width, so a long name cannot force its cell
    // wider than the column. Mouse events pass through the label to what lies beneath it, which
    // lets a click on the text open the row.
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The quiet form of a cell text, used here for the "--" of a cell without assignees or priority.
TlLabel* muted(const QString& text) {
    return cellLabel(text, tlTextRoles().body, &TlColors::text3);
}

// A 9 px dot in the project's colour, then its name.
class ProjectCell : public QWidget {
public:
    // The left margin of 15 keeps the name clear of the painted dot, which ends at x = 10. A row
    // without a colour passes an empty string to colorFromHex.
    explicit ProjectCell(const RecurringTaskRow& row) : m_color(colorFromHex(row.projectColor.value_or(QString()))) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(15, 0, 0, 0);
        line->addWidget(cellLabel(row.projectName, tlTextRoles().body, &TlColors::text), 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // Centres the dot on the cell's height: at a height of 42 it runs from 16.5 to 25.5. The
        // height is read at each paint, so the dot stays centred when the row height changes.
        p.drawEllipse(QRectF(1, height() / 2.0 - 4.5, 9, 9));
    }

private:
    QColor m_color;
};

// The first three assignees and "+n" for the rest.
QWidget* assigneesCell(const RecurringTaskRow& row) {
    if (row.assignees.isEmpty()) return muted(kNone);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    // Takes at most three avatars: two assignees give two, five give three and then "+2" from the
    // label below.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, row.assignees.size()); ++i) {
        auto* avatar = new TlAvatar(row.assignees[i].name, 22);
        if (row.assignees[i].avatarUrl) avatar->setImageUrl(*row.assignees[i].avatarUrl);
        avatar->setToolTip(row.assignees[i].name);
        line->addWidget(avatar);
    }
    if (row.assignees.size() > 3) {
        auto* more = cellLabel(u'+' + QString::number(row.assignees.size() - 3),
                               tlTextRoles().micro.withTabular().withWeight(500), &TlColors::text3);
        more->setObjectName(QStringLiteral("moreAssignees"));
        // Replaces the ignored width policy that cellLabel sets: beside the avatars and the
        // stretch, the "+n" has to ask for its own width or the layout could shrink it to nothing.
        more->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        line->addWidget(more);
    }
    line->addStretch(1);
    // Set on the holder, this covers its children too, so a click on an avatar goes to the row
    // like a click on plain text.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

// A missing name and an empty one both read as "--". The stretch after the pill keeps it at its
// own width on the left instead of filling the column.
QWidget* priorityCell(const RecurringTaskRow& row) {
    if (!row.priorityName || row.priorityName->isEmpty()) return muted(kNone);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    TlPill* pill = priorityPillNamed(*row.priorityName);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(pill);
    line->addStretch(1);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

// Gives month and day without the year. The "MMMd" skeleton is also what the start and end columns
// measure their width with in rebuild(), so the two have to change together.
QString dayText(const std::optional<QDateTime>& day, const QLocale& locale) {
    return day ? formatSkeleton(*day, "MMMd", locale) : kNone;
}

// The sort field of each sortable column, by column key.
const QList<std::pair<QString, QString>>& sortFields() {
    // Read in both directions: a sort click turns the column key into the request's field, and
    // rebuild() turns the query's field back into the key to mark. The keys must equal those of
    // the sortable columns in rebuild(). A column made sortable without an entry here would take
    // clicks that change nothing.
    static const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("name"), QStringLiteral("name")},         {QStringLiteral("type"), QStringLiteral("recur_type")},
        {QStringLiteral("project"), QStringLiteral("project")},   {QStringLiteral("start"), QStringLiteral("start_date")},
        {QStringLiteral("end"), QStringLiteral("end_date")},      {QStringLiteral("estimate"), QStringLiteral("est_time")},
        {QStringLiteral("priority"), QStringLiteral("priority")}};
    return fields;
}

// The chosen options as a set in the options' order, so that a request lists them as the menu does.
TextSet inOptionOrder(const QSet<QString>& chosen, const QList<DeskFilterOption>& options) {
    TextSet set;
    // Walks the options rather than the chosen set, because a QSet has no fixed order. With
    // options a, b, c and c, a chosen, the result is a, c. A chosen id that has no option is left
    // out.
    for (const DeskFilterOption& option : options) {
        if (chosen.contains(option.id)) set.insert(option.id);
    }
    return set;
}

}  // namespace

// Serves the type column and the options of the mode filter, so both show the same words. Every
// mode other than changeStatus reads as the create label.
QString recurringModeLabel(const AppLocalizations& l10n, RecurringMode mode) {
    return mode == RecurringMode::changeStatus ? l10n.deskRecModeStatus() : l10n.deskRecModeCreate();
}

// Puts the repeat rule of a row into words. A weekly rule without days and a monthly rule without
// a date fall back to the plain label, and an interval without a number counts as 1.
QString recurringSummary(const AppLocalizations& l10n, const RecurringTaskRow& row, const QLocale& locale) {
    switch (row.type) {
    case RepeatType::daily:
        return l10n.deskRepeatDaily();
    case RepeatType::weekly: {
        if (row.daysOfWeek.isEmpty()) return l10n.deskRepeatWeekly();
        // Sorts a copy, since the row is const. The days then read in week order however they
        // arrived.
        QList<int> days = row.daysOfWeek;
        std::sort(days.begin(), days.end());
        QStringList names;
        // 7 January 2024 was a Sunday, so day 0 is Sunday, 1 is Monday and 6 is Saturday. Days 3
        // and 1 are sorted to 1, 3 and become 8 and 10 January, which reads "Mon, Wed" in English.
        // Only the weekday name of these dates is used.
        for (int day : days) names << formatDateSkeleton(QDate(2024, 1, 7 + day), "E", locale);
        return l10n.deskRecWeeklyOn(names.join(QStringLiteral(", ")));
    }
    case RepeatType::monthly:
        return row.dateOfMonth ? l10n.deskRecMonthlyOn(QString::number(*row.dateOfMonth)) : l10n.deskRepeatMonthly();
    case RepeatType::yearly:
        return l10n.deskRepeatYearly();
    case RepeatType::everyXDays:
        return l10n.deskRecEveryDays(row.intervalDays.value_or(1));
    case RepeatType::everyXWeeks:
        return l10n.deskRecEveryWeeks(row.intervalWeeks.value_or(1));
    case RepeatType::everyXMonths:
        return l10n.deskRecEveryMonths(row.intervalMonths.value_or(1));
    }
    // Reached only by a value outside the listed cases. The switch has no default, so the compiler
    // can warn when a new repeat type is added without a case.
    return l10n.deskRepeatDaily();
}

// The order matters: build() creates the widgets that rebuild() fills, and the watcher has to
// exist before the text binding, whose callback uses it. The callback also runs a full pass,
// because the chip titles, column labels and cell texts are set in rebuild() and not bound one by
// one.
DeskRecurringPage::DeskRecurringPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("deskRecurringPage"));
    build();
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.deskRecurringTasks());
        m_subtitle->setText(l10n.deskRecSubtitle());
        m_watcher->rebuild();
    });
}

DeskRecurringPage::~DeskRecurringPage() = default;

// Null while the table is on top, even though the state holder stays in the stack.
QWidget* DeskRecurringPage::stateView() const {
    if (m_stack->currentWidget() != m_stateHolder) return nullptr;
    return m_stateHolder->view();
}

// Creates the widgets and connections once. It loads no data: chips start without titles or
// options and the pager starts hidden until the first pass of rebuild().
void DeskRecurringPage::build() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new TlLabel(l10n.deskRecurringTasks());
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    titles->addWidget(m_title);
    m_subtitle = new TlLabel(l10n.deskRecSubtitle());
    m_subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text2);
    titles->addWidget(m_subtitle);
    column->addLayout(titles);

    auto* bar = new QWidget;
    auto* wrap = new TlWrapLayout(bar, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_projects = new DeskMultiFilter(QString(), {}, {});
    m_projects->setObjectName(QStringLiteral("projectsFilter"));
    m_assignees = new DeskMultiFilter(QString(), {}, {});
    m_assignees->setObjectName(QStringLiteral("assigneesFilter"));
    m_modes = new DeskMultiFilter(QString(), {}, {});
    m_modes->setObjectName(QStringLiteral("modesFilter"));
    m_types = new DeskMultiFilter(QString(), {}, {});
    m_types->setObjectName(QStringLiteral("typesFilter"));
    m_priorities = new DeskMultiFilter(QString(), {}, {});
    m_priorities->setObjectName(QStringLiteral("prioritiesFilter"));
    // The handlers of the chips capture by reference, which holds because filter() runs the change
    // before it returns. A change that kept the function for later would need copies.
    connect(m_projects, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
        filter([&](RecurringQuery& q) { q.projectIds = inOptionOrder(ids, m_projects->options()); });
    });
    connect(m_assignees, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
        filter([&](RecurringQuery& q) { q.assigneeIds = inOptionOrder(ids, m_assignees->options()); });
    });
    connect(m_modes, &DeskMultiFilter::changed, this, [this](const QSet<QString>& wires) {
        filter([&](RecurringQuery& q) {
            // Emptied first, since the signal carries the whole selection and not a difference: a
            // mode that was unticked must leave the query. The chip works with wire texts as ids,
            // so each is turned back into its enum value here.
            q.modes = {};
            for (const QString& wire : inOptionOrder(wires, m_modes->options())) q.modes.insert(recurringModeFromWire(wire));
        });
    });
    connect(m_types, &DeskMultiFilter::changed, this, [this](const QSet<QString>& wires) {
        filter([&](RecurringQuery& q) {
            q.types = {};
            for (const QString& wire : inOptionOrder(wires, m_types->options())) q.types.insert(repeatTypeFromWire(wire));
        });
    });
    connect(m_priorities, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
        filter([&](RecurringQuery& q) { q.priorityIds = inOptionOrder(ids, m_priorities->options()); });
    });
    // The casts give the list one element type; a braced list of different pointer types cannot be
    // deduced. The order here is the order of the chips in the bar.
    for (QWidget* chip : {static_cast<QWidget*>(m_projects), static_cast<QWidget*>(m_assignees),
                          static_cast<QWidget*>(m_modes), static_cast<QWidget*>(m_types),
                          static_cast<QWidget*>(m_priorities)})
        wrap->addWidget(chip);
    column->addWidget(bar);

    m_stack = new QStackedWidget;
    m_table = new TlDataTable<RecurringTaskRow>;
    m_table->setObjectName(QStringLiteral("recurringTable"));
    m_table->setRowKey([](const RecurringTaskRow& row) { return row.taskId; });
    m_table->setRowHeight(42);
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const RecurringTaskRow& row) {
        // Both ids go into the route, so a row where either fails the check stays closed on a
        // click.
        if (Routes::isSafeId(row.projectId) && Routes::isSafeId(row.taskId))
            m_container.read(deskRouterProvider)->go(Routes::task(row.projectId, row.taskId));
    });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        // Looks up the request field for the clicked column; a key without an entry leaves the
        // query as it is. The change goes through filter(), so a new sort order also starts at
        // page 1. For example, a click on "type" asks for "recur_type".
        for (const auto& [key, field] : sortFields()) {
            if (key != sort.key) continue;
            filter([&, field = field](RecurringQuery& q) {
                q.field = field;
                q.isAscending = sort.ascending;
            });
            return;
        }
    });
    // The loading and failed views stand in a state part: the same failure again keeps its view and a focused
    // "Try again" the focus.
    m_stateHolder = new TlStatePart;
    m_stateHolder->setLoadingRows(8);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_stateHolder);
    column->addWidget(m_stack, 1);

    m_pager = new DeskPager(1, 20, 0, {10, 20, 50});
    // Sets the page directly and not through filter(), which would put it back to 1 and make
    // paging impossible.
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        m_query.page = page;
        m_watcher->rebuild();
    });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        m_query.size = size;
        // The old page number means other rows under a new size and may lie past the end: with 60
        // rows, page 3 exists at 20 a page but not at 50.
        m_query.page = 1;
        m_watcher->rebuild();
    });
    m_pager->hide();
    column->addWidget(m_pager);
}

// The way for changes that alter which rows match or how they are ordered. It returns to page 1,
// because the current page may not exist in the new result, and then runs a pass, which asks for
// the new query.
void DeskRecurringPage::filter(const std::function<void(RecurringQuery&)>& change) {
    change(m_query);
    m_query.page = 1;
    m_watcher->rebuild();
}

// Writes the loaded options and the query's choices into the chips on each pass. It must run
// inside the watcher's pass, since it watches the three lookups for projects, members and
// priorities. While one of them has no value its chip gets an empty option list, and the others
// are unaffected.
void DeskRecurringPage::updateFilters() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskFilterOption> projects;
    // The result is held in a local because the list below is only a pointer taken from it; the
    // same holds for the two lookups that follow.
    const auto loaded0 = m_watcher->watch(calendarProjectsProvider);
    if (const auto* list = loaded0.valueOrNull()) {
        for (const TeamProjectLookup& p : *list) projects.append({std::nullopt, p->id, p->name});
    }
    QList<DeskFilterOption> members;
    const auto loaded1 = m_watcher->watch(recurringMembersProvider);
    if (const auto* list = loaded1.valueOrNull()) {
        for (const RecurringMember& m : *list) members.append({std::nullopt, m.id, m.name});
    }
    QList<DeskFilterOption> priorities;
    const auto loaded2 = m_watcher->watch(taskPrioritiesProvider);
    if (const auto* list = loaded2.valueOrNull()) {
        for (const PriorityOption& p : *list)
            priorities.append({std::nullopt, p->id, p->name, taskPriorityRole(p->value)});
    }
    QList<DeskFilterOption> modes;
    for (RecurringMode mode : {RecurringMode::createTask, RecurringMode::changeStatus})
        modes.append({std::nullopt, wireText(mode), recurringModeLabel(l10n, mode)});
    QList<DeskFilterOption> types;
    for (RepeatType type : allRepeatTypes()) types.append({std::nullopt, wireText(type), repeatTypeLabel(l10n, type)});

    // The query keeps modes and types as enum values while the chips compare ids as texts, so the
    // selection is converted with the same wireText that made the option ids.
    QSet<QString> chosenModes;
    for (RecurringMode mode : m_query.modes) chosenModes.insert(wireText(mode));
    QSet<QString> chosenTypes;
    for (RepeatType type : m_query.types) chosenTypes.insert(wireText(type));

    const auto apply = [](DeskMultiFilter* filter, const QString& title, const QList<DeskFilterOption>& options,
                          const QSet<QString>& selected) {
        filter->setTitle(title);
        filter->setOptions(options);
        filter->setSelected(selected);
    };
    apply(m_projects, l10n.deskProjects(), projects, qSetOf(m_query.projectIds));
    apply(m_assignees, l10n.deskColAssignees(), members, qSetOf(m_query.assigneeIds));
    apply(m_modes, l10n.deskRecColType(), modes, chosenModes);
    apply(m_types, l10n.deskRecColRecurrence(), types, chosenTypes);
    apply(m_priorities, l10n.priority(), priorities, qSetOf(m_query.priorityIds));
}

// The one pass that brings the widgets in line with m_query and the loaded data. In this page it
// is run through the watcher, so that the providers read with watch() are tied to it. The chips
// come first, before the early return, so they stay filled and usable while a page loads or after
// it fails.
void DeskRecurringPage::rebuild() {
    updateFilters();
    const AppLocalizations& l10n = tlCatalogue(this);
    // The whole query is the provider's key, so a changed filter, sort, page or size watches a
    // different entry.
    const AsyncValue<RecurringPage> page = m_watcher->watch(recurringPageProvider(m_query));
    const RecurringPage* data = page.valueOrNull();
    if (!data) {
        m_pager->hide();
        // Copied so that a retry reloads the query this view was shown for, not whatever m_query
        // holds by the time of the click.
        const RecurringQuery asked = m_query;
        m_stateHolder->follow(page, [this, asked] { m_container.invalidate(*recurringPageProvider(asked)); });
        m_stack->setCurrentWidget(m_stateHolder);
        return;
    }

    const QLocale locale = tlLocale(this);
    // Where the table is narrower than its columns, the key, the mode, the people, the days, the estimate and
    // the priority give up the room their cells and their whole headers leave; the task's, the project's and the
    // rule's texts give way, cut with their tooltip.
    QList<TlColumn<RecurringTaskRow>> columns;
    // The columns are built anew on each pass because their labels, header widths and captured
    // locale depend on the language. The last argument of tlColumnWidthWithHeader matches whether
    // the column is sortable; keep the two alike when changing one.
    columns.append({.key = QStringLiteral("key"), .label = l10n.deskRecColKey(),
                    .cell = [](const RecurringTaskRow& r, QWidget*) -> QWidget* {
                        return cellLabel(r.taskKey.isEmpty() ? kNone : r.taskKey,
                                         tlTextRoles().captionStrong, &TlColors::primaryText);
                    },
                    .width = tlColumnWidthWithHeader(90, l10n.deskRecColKey(), false), .resizable = true,
                    .snug = true});
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskColTask(),
                    .text = [](const RecurringTaskRow& r) { return r.name; }, .width = 260, .sortable = true,
                    .resizable = true});
    columns.append({.key = QStringLiteral("type"), .label = l10n.deskRecColType(),
                    .cell = [this](const RecurringTaskRow& r, QWidget*) -> QWidget* {
                        // Looks up the catalogue when the cell is made instead of capturing the
                        // reference from this pass. Amber marks tasks that change status, the
                        // primary colour those that create a new task.
                        return cellLabel(recurringModeLabel(tlCatalogue(this), r.mode),
                                         tlTextRoles().captionEmphasis,
                                         r.mode == RecurringMode::changeStatus ? &TlColors::amberText
                                                                               : &TlColors::primaryText);
                    },
                    // Wide enough for the longest mode label ("Neue Aufgabe erstellen").
                    .width = 170, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = QStringLiteral("project"), .label = l10n.project(),
                    .cell = [](const RecurringTaskRow& r, QWidget*) -> QWidget* { return new ProjectCell(r); },
                    .width = 180, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = QStringLiteral("assignee"), .label = l10n.deskRecColAssignee(),
                    .cell = [](const RecurringTaskRow& r, QWidget*) -> QWidget* { return assigneesCell(r); },
                    .width = tlColumnWidthWithHeader(120, l10n.deskRecColAssignee(), false), .resizable = true,
                    .snug = true});
    columns.append({.key = QStringLiteral("recurrence"), .label = l10n.deskRecColRecurrence(),
                    .text = [this, locale](const RecurringTaskRow& r) {
                        return recurringSummary(tlCatalogue(this), r, locale);
                    },
                    .width = 190, .resizable = true});
    columns.append({.key = QStringLiteral("start"), .label = l10n.fieldStartDate(),
                    .text = [locale](const RecurringTaskRow& r) { return dayText(r.startDate, locale); },
                    .width = tlColumnWidthWithHeader(tlDayColumnWidth(110, locale, tlTextRoles().body, "MMMd"),
                                                     l10n.fieldStartDate(), true),
                    .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
    columns.append({.key = QStringLiteral("end"), .label = l10n.deskRecColEnd(),
                    .text = [locale](const RecurringTaskRow& r) { return dayText(r.endDate, locale); },
                    .width = tlColumnWidthWithHeader(tlDayColumnWidth(110, locale, tlTextRoles().body, "MMMd"),
                                                     l10n.deskRecColEnd(), true),
                    .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
    columns.append({.key = QStringLiteral("estimate"), .label = l10n.deskRecColEstimate(),
                    .text = [](const RecurringTaskRow& r) { return r.estimate.isEmpty() ? kNone : r.estimate; },
                    .width = tlColumnWidthWithHeader(110, l10n.deskRecColEstimate(), true), .numeric = true,
                    .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = QStringLiteral("priority"), .label = l10n.deskRecColPriority(),
                    .cell = [](const RecurringTaskRow& r, QWidget*) -> QWidget* { return priorityCell(r); },
                    .width = tlColumnWidthWithHeader(120, l10n.deskRecColPriority(), true), .sortable = true,
                    .resizable = true, .snug = true});
    m_table->setColumns(columns);

    // Marks the header from the query, not from the last click, so the arrow agrees with the rows
    // asked for. A field of "est_time" marks the "estimate" column; without a field no column is
    // marked.
    std::optional<TlSort> sort;
    if (m_query.field) {
        for (const auto& [key, field] : sortFields()) {
            if (field == *m_query.field) sort = TlSort{key, m_query.isAscending};
        }
    }
    m_table->setSort(sort);
    // Stands for a page that loaded with no rows, which is different from loading or failing:
    // those two leave the method above. It is created in each pass so its texts follow the
    // language.
    m_table->setEmptyView(new TlEmptyState(
        l10n.deskRecEmptyTitle(), {.message = l10n.deskRecEmptyBody(), .icon = TlIcons::eventRepeat, .compact = true}));
    m_table->setRows(data->rows);
    m_stack->setCurrentWidget(m_table);
    // Page and size come from the query and the total from the answer. The pager is shown only
    // after it has these values, since the branch without data hides it.
    m_pager->setValues(m_query.page, m_query.size, data->total);
    m_pager->show();
}

}  // namespace tallowen

#include "moc_desk_recurring_page.cpp"
