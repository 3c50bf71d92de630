/*
 * Shows logged time on a filtered, paged page, as entry rows, task rows or group rows, with a
 * dialog that lists the entries of one group. On the page a control builds a changed copy of the
 * query, setQuery stores it and has the watcher rebuild, and rebuild writes the query back into
 * the controls, watches the provider for it and fills the table in use. The dialog works apart
 * from that cycle: it gets a query narrowed to the group, reads its pages straight from the API
 * and appends them to its own rows. Both take their entry columns from timeLogEntryColumns. The
 * controls must exist before the first rebuild, since rebuild touches them all.
 */
#include "desktop/pages/reporting/time/time_logs_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/reporting/presentation/desk_time_logs_period.h"
#include "features/teams/application/my_team.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kScheduleIcon{0xe8b5};

// Wraps the plain count in a chrono type, so the cells and the page's summary line get their text
// from the same formatter.
QString duration(int seconds) {
    return TimeMath::shortText(std::chrono::seconds(seconds));
}

// The alignment is set on the label itself, because these cells are widgets made here and not
// texts handed to the table.
QWidget* rightText(const QString& text, TlColorRole role = &TlColors::text, int weight = 400) {
    TlLabel* label = reportText(text, role, weight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The group's name: its label, else the name of what it lacks (no member, project or client).
QString groupName(const AppLocalizations& l10n, const TimeLogGroupRow& group, TimeLogsGroup by) {
    // Only an unset label falls through to the names below. A label that is set but empty is
    // returned as it is.
    if (group->label) return *group->label;
    if (by == TimeLogsGroup::member) return l10n.deskNoMember();
    if (by == TimeLogsGroup::project) return l10n.deskNoProject();
    // Reached for client and also for none, which has no branch of its own.
    return l10n.deskNoClient();
}

// A member gets an avatar, with the picture when there is an address for it. Other groups get a
// dot in the colour the service sent.
QWidget* groupCell(const QString& name, const TimeLogGroupRow& group, TimeLogsGroup by) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (by == TimeLogsGroup::member) {
        auto* avatar = new TlAvatar(name, 24);
        if (group->avatarUrl) avatar->setImageUrl(*group->avatarUrl);
        line->addWidget(avatar, 0, Qt::AlignVCenter);
    } else {
        line->addWidget(ReportDotMark::ofService(group->color, 9), 0, Qt::AlignVCenter);
    }
    line->addWidget(reportText(name, &TlColors::text, 600), 1);
    // Qt then delivers mouse events neither to the holder nor to its children, so a click on the
    // avatar or the name lands on the table below and can open the row.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setAccessibleName(name);
    return holder;
}

}  // namespace

// Builds the columns for three uses: the dialog, the page's flat list and the page's task view.
// The dialog has narrower columns, no client column and no sorting, as nothing there answers a
// sort request. The labels are read while the columns are built, so a change of language needs a
// new set.
QList<TlColumn<TimeLogRow>> timeLogEntryColumns(const QObject* context, bool dialog, bool inTaskView, bool withMember) {
    const AppLocalizations& l10n = tlCatalogue(context);
    // Captured by value in the date column, because the column's callback runs long after this
    // function has returned.
    const ReportShortDay day = reportShortDay(context);
    const auto muted = [](const std::optional<QString>& text) { return reportCellOrDashes(text); };
    const auto plain = [](const std::optional<QString>& text) { return reportText(text.value_or(kReportNoValue)); };
    QList<TlColumn<TimeLogRow>> columns;
    // In the task view a row stands for a task and not for one entry, so the same date is headed
    // as the last one logged.
    columns.append({.key = QStringLiteral("date"), .label = inTaskView ? l10n.deskTgLastLogged() : l10n.logDate(),
                    .text = [day](const TimeLogRow& r) { return day(r->day); }, .width = dialog ? 100.0 : 110.0,
                    .sortable = !dialog, .resizable = true});
    // On the page the key of a sorted column comes back through sortRequested and becomes the
    // query's sortField. Changing task_key would therefore change what the service is asked to
    // sort by. The dialog's key is not used for sorting.
    columns.append({.key = dialog ? QStringLiteral("key") : QStringLiteral("task_key"), .label = l10n.deskRecColKey(),
                    .cell = [muted](const TimeLogRow& r, QWidget*) { return muted(r->taskKey); },
                    .width = dialog ? 80.0 : 90.0, .sortable = !dialog, .resizable = true});
    columns.append({.key = QStringLiteral("task"), .label = l10n.deskColTask(),
                    .cell = [](const TimeLogRow& r, QWidget*) {
                        return reportText(r->taskName.value_or(kReportNoValue), &TlColors::text, 600);
                    },
                    .width = dialog ? 220.0 : 240.0, .sortable = !dialog, .resizable = true, .fit = TlColumnFit::narrow});
    if (withMember) {
        // Pictures appear only in the page's flat list. The dialog and the task view show the bare
        // name.
        const bool avatars = !dialog && !inTaskView;
        columns.append({.key = QStringLiteral("member"), .label = l10n.deskColMember(),
                        .cell = [muted, avatars](const TimeLogRow& r, QWidget*) -> QWidget* {
                            // This test also guards the dereferences of the name below: a row
                            // without one takes the dashes path and never reaches the avatar.
                            if (!avatars || !r->who) return muted(r->who);
                            auto* holder = new QWidget;
                            auto* line = new QHBoxLayout(holder);
                            line->setContentsMargins(0, 0, 0, 0);
                            line->setSpacing(8);
                            auto* avatar = new TlAvatar(*r->who, 22);
                            if (r->avatarUrl) avatar->setImageUrl(*r->avatarUrl);
                            line->addWidget(avatar, 0, Qt::AlignVCenter);
                            line->addWidget(reportText(*r->who), 1);
                            // As in groupCell, clicks have to pass through the cell to the row.
                            holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                            return holder;
                        },
                        .width = dialog ? 150.0 : 190.0, .sortable = !dialog, .resizable = true,
                        .fit = TlColumnFit::narrow});
    }
    columns.append({.key = QStringLiteral("project"), .label = l10n.project(),
                    .cell = [dialog, muted, plain](const TimeLogRow& r, QWidget*) {
                        // A missing project becomes the ordinary no-value text in the dialog,
                        // while the page leaves it to reportCellOrDashes. The description column
                        // makes the same choice.
                        return dialog ? plain(r->projectName) : muted(r->projectName);
                    },
                    .width = dialog ? 150.0 : 170.0, .sortable = !dialog, .resizable = true, .fit = TlColumnFit::narrow});
    if (!dialog) {
        columns.append({.key = QStringLiteral("client"), .label = l10n.deskColClient(),
                        .cell = [muted](const TimeLogRow& r, QWidget*) { return muted(r->client); }, .width = 150,
                        .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    }
    // Unlike its neighbours this column sets no sortable flag, on the page either.
    columns.append({.key = QStringLiteral("description"), .label = l10n.deskColDescription(),
                    .cell = [dialog, muted, plain](const TimeLogRow& r, QWidget*) {
                        return dialog ? plain(r->description) : muted(r->description);
                    },
                    .width = dialog ? 200.0 : 220.0, .resizable = true, .fit = TlColumnFit::narrow});
    // A count of entries has a meaning only where one row gathers several of them.
    if (inTaskView) {
        columns.append({.key = QStringLiteral("entries"), .label = l10n.deskTgEntries(),
                        .text = [](const TimeLogRow& r) { return QString::number(r->entries); }, .width = 100,
                        .numeric = true, .resizable = true});
    }
    columns.append({.key = QStringLiteral("duration"), .label = l10n.deskDuration(),
                    .cell = [](const TimeLogRow& r, QWidget*) { return rightText(duration(r->seconds), &TlColors::text, 700); },
                    .width = dialog ? 100.0 : 110.0, .numeric = true, .sortable = !dialog, .resizable = true});
    return columns;
}

// The group entries dialog.

DeskGroupEntriesDialog::DeskGroupEntriesDialog(Container& container, const QString& title, int expectedTotal,
                                               TimeLogsQuery query, QWidget* parent)
    : QWidget(parent), m_container(container), m_query(std::move(query)), m_total(expectedTotal) {
    // m_total starts from the count in the group's row, so the footer and the button have a figure
    // before the first reply. Each successful reply then replaces it with the service's own total.
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    m_title = new TlLabel(l10n.deskTgGroupEntries(title));
    m_title->setStyleRole(&TlTextTheme::title);
    // With the width hint ignored, a long group name is squeezed into the space left by the close
    // button and does not force the dialog wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 1);
    m_close = new TlIconButton(TlIcons::close, l10n.deskClose(), 32);
    header->addWidget(m_close);
    column->addLayout(header);

    m_area = new QWidget;
    m_table = new TlDataTable<TimeLogRow>;
    m_table->setRowHeight(44);
    m_table->setRowKey([](const TimeLogRow& r) { return r->id; });
    // With exactly one user in the query the member column would repeat one name on every row, so
    // it is left out. Opened from a member group the query holds 1 id and the column is gone;
    // opened from a project group with no member filter it holds 0 and the column stays.
    m_table->setColumns(timeLogEntryColumns(this, true, false, m_query->userIds.size() != 1));
    m_table->setEmptyView(new TlEmptyState(l10n.deskTgEmptyTitle(), {.icon = kScheduleIcon, .compact = true}));
    m_table->setAccessibleName(m_title->text());
    // The ids are copied out of the row before the route is closed, so the signal does not have to
    // read the row afterwards. The page does the navigation when it receives taskChosen.
    m_table->onOpen([this](const TimeLogRow& r) {
        const QString projectId = r->projectId;
        const QString taskId = r->taskId;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        emit taskChosen(projectId, taskId);
    });
    // Swaps the table for an error or a skeleton within the same area, so the header and the
    // footer stay in place.
    m_stack = new TlStateLayout(m_area, m_table);
    column->addWidget(m_area, 1);

    auto* footer = new QHBoxLayout;
    m_footer = new TlLabel;
    m_footer->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    footer->addWidget(m_footer, 1);
    m_more = new TlButton(l10n.deskTgLoadMore(), TlButtonVariant::secondary);
    footer->addWidget(m_more);
    column->addLayout(footer);

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    connect(m_more, &QAbstractButton::clicked, this, [this] { loadMore(); });
    // Comes after all the widgets are made, because load calls refresh, which uses the footer, the
    // button, the table and the stack.
    launch("reporting", load(1));
    refresh();
}

DeskGroupEntriesDialog::~DeskGroupEntriesDialog() = default;

QWidget* DeskGroupEntriesDialog::stateView() const {
    return m_stack->stateView();
}

QSize DeskGroupEntriesDialog::sizeHint() const {
    // The wanted size, cut in each direction to the window less 48 pixels. In a window of 900 by
    // 700 the result is 852 by 640: the width is limited by 900 - 48, while 700 - 48 = 652 leaves
    // the height alone. Without a parent the full size is returned.
    QSize room(980, 640);
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        room = room.boundedTo(window->size() - QSize(48, 48));
    return room;
}

void DeskGroupEntriesDialog::loadMore() {
    // Both the button and the Enter key end up here, so the loading test keeps a quick second
    // press from reading the same page twice. With 60 entries in pages of 25 the rows grow to 25,
    // 50 and 60, and then the second test stops further reads.
    if (m_loading || m_rows.size() >= m_total) return;
    launch("reporting", load(m_page + 1));
}

// Reads one page and appends it. Page 1 is asked for at the start and by the retry of the error
// view, which shows only while there are no rows, so appending does not repeat the first page.
QCoro::Task<> DeskGroupEntriesDialog::load(int page) {
    // Set before refresh, which picks the skeleton or the button's loading mark from this flag.
    // Clearing the old error also takes the error view away during a retry.
    m_loading = true;
    m_error = nullptr;
    refresh();
    // The dialog can be destroyed while the reply is awaited. The pointer then turns null, and it
    // is tested before any member is touched again.
    QPointer<DeskGroupEntriesDialog> self = this;
    // The shared pointer and the query below are locals of the coroutine, so they live until the
    // call has finished even if the dialog does not.
    const std::shared_ptr<TimeLogsApi> api = m_container.read(timeLogsApiProvider);
    const TimeLogsQuery query = m_query.copyWith({.page = page});
    std::optional<TimeLogsResult<TimeLogRow>> reply;
    std::exception_ptr error;
    try {
        reply = co_await api->logs(query);
    } catch (...) {
        // Kept instead of handled here, so that success and failure both pass the test for a
        // closed dialog first.
        error = std::current_exception();
    }
    if (!self) co_return;  // closed meanwhile: the reply is dropped
    m_loading = false;
    if (error) {
        m_error = error;
        // A later page keeps the rows and the button; its failure is said as a notice.
        if (!m_rows.isEmpty()) TlMessenger::of(this).error(error);
    } else {
        m_rows.append(reply->rows);
        // Moves on only after a success. When page 3 fails m_page is still 2, and the next press
        // asks for page 3 again.
        m_page = page;
        m_total = reply->total;
    }
    refresh();
}

// Brings the footer, the button and the area in line with the fields. An error or a running read
// takes over the area only while there are no rows; once rows are there, the table stays visible.
void DeskGroupEntriesDialog::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_footer->setText(l10n.deskTgShowing(int(m_rows.size()), m_total));
    m_more->setVisible(m_rows.size() < m_total);
    // The first read is already shown by the skeleton, so the button is marked only for later
    // pages.
    m_more->setLoading(m_loading && !m_rows.isEmpty());
    if (m_error && m_rows.isEmpty()) {
        auto* error = new TlErrorState(m_error, true);
        connect(error, &TlErrorState::retry, this, [this] { launch("reporting", load(1)); });
        m_stack->showState(error);
        return;
    }
    if (m_loading && m_rows.isEmpty()) {
        m_stack->showState(new TlSkeletonList(5));
        return;
    }
    // Rows are only ever appended, so comparing the counts is enough to tell whether the table is
    // behind. An empty first reply leaves 0 and 0, and the table shows its empty view.
    if (m_table->rows().size() != m_rows.size()) m_table->setRows(m_rows);
    m_stack->showMain();
}

void DeskGroupEntriesDialog::keyPressEvent(QKeyEvent* event) {
    // Return and the keypad's Enter stand for the button while it is visible. Returning without
    // the base call keeps the event accepted, so it does not travel on to the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_more->isVisible()) {
        loadMore();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskGroupEntriesDialog::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.border, 1));
    painter.setBrush(c.surface);
    // A pen of width 1 is centred on the path, so the half-pixel inset puts the border on whole
    // pixels inside the widget. At a width of 980 the path runs from 0.5 to 979.5 and the stroke
    // fills the first and the last pixel column.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// The page.

DeskTimeLogsPage::DeskTimeLogsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    // Most controls are created with empty texts and no options. updateFilters and rebuild fill
    // them in, which also lets them follow a change of language.
    QVBoxLayout* column = reportPageColumn(this);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = reportPageTitle();
    titles->addWidget(m_title);
    m_summary = new TlLabel;
    m_summary->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* filterHolder = new QWidget;
    auto* filters = new TlWrapLayout(filterHolder, 8, 8);
    m_search = new DeskSearchField(QString(), QString(), 220);
    m_period = new DeskTimeLogsPeriod(m_query->period, m_query->from, m_query->to);
    m_members = new DeskMultiFilter(QString(), {}, {});
    m_projects = new DeskMultiFilter(QString(), {}, {});
    m_clients = new DeskMultiFilter(QString(), {}, {});
    m_practices = new DeskMultiFilter(QString(), {}, {});
    m_billable = new DeskMultiFilter(QString(), {}, {});
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setLeadingIcon(TlIcons::close);
    // The segments carry the enum values as integers, and the changed handler below casts them
    // back. The label callback looks the catalogue up on each call, so it holds no text of an old
    // language.
    m_view = new DeskSegmented({QVariant(int(TimeLogsView::flat)), QVariant(int(TimeLogsView::task))},
                               QVariant(int(TimeLogsView::flat)), [this](const QVariant& value) {
                                   const AppLocalizations& l10n = tlCatalogue(this);
                                   return value.toInt() == int(TimeLogsView::task) ? l10n.deskTeViewTask()
                                                                                  : l10n.deskTgByEntry();
                               });
    m_group = new DeskMenuChip(QString(), TlIcon(), false, {});
    // The order here is the order on screen. The element type is spelled out because the pointers
    // have different types, from which a bare braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_period, m_members, m_projects, m_clients,
                                                      m_practices, m_billable, m_clear, m_view, m_group})
        filters->addWidget(w);
    column->addWidget(filterHolder);

    m_area = new QWidget;
    m_box = new ReportTableBox;
    auto* boxColumn = new QVBoxLayout(m_box);
    boxColumn->setContentsMargins(1, 1, 1, 8);
    boxColumn->setSpacing(4);
    m_entries = new TlDataTable<TimeLogRow>;
    m_entries->setRowHeight(48);
    m_entries->setRowKey([](const TimeLogRow& r) { return r->id; });
    // The table only reports the wanted sort. The order itself comes with the rows, through the
    // query's sort fields.
    m_entries->setSortEnabled(true);
    m_entries->onOpen([this](const TimeLogRow& r) {
        m_container.read(deskRouterProvider)->go(Routes::task(r->projectId, r->taskId));
    });
    boxColumn->addWidget(m_entries, 1);
    m_groups = new TlDataTable<TimeLogGroupRow>;
    m_groups->setRowHeight(48);
    m_groups->setRowKey([](const TimeLogGroupRow& r) { return r->key; });
    // A group has no page of its own to go to, so opening one shows its entries in the dialog.
    m_groups->onOpen([this](const TimeLogGroupRow& r) { openGroup(r); });
    boxColumn->addWidget(m_groups, 1);
    // Stand-by values until the first result arrives, when rebuild passes the query's page and
    // size and the total.
    m_pager = new DeskPager(1, 20, 0, {10, 20, 50, 100});
    boxColumn->addWidget(m_pager);
    m_stack = new TlStateLayout(m_area, m_box);
    column->addWidget(m_area, 1);

    connect(m_search, &DeskSearchField::changed, this,
            [this](const QString& text) { setQuery(m_query.copyWith({.search = text})); });
    connect(m_period, &DeskTimeLogsPeriod::changed, this,
            [this](TimeLogsPeriod period, const std::optional<QString>& from, const std::optional<QString>& to) {
                // The two dates are passed on only for a custom period. For the others the change
                // names just the period.
                if (period == TimeLogsPeriod::custom)
                    setQuery(m_query.copyWith({.period = period, .from = from, .to = to}));
                else
                    setQuery(m_query.copyWith({.period = period}));
            });
    // Connects one filter to one field of the query. The first member pointer says where the
    // current ids are read, the second where the new ones are written, so one handler serves all
    // five filters. The inner lambda captures them by value because it outlives the constructor.
    const auto setFrom = [this](DeskMultiFilter* filter, TextSet TimeLogsQueryFields::*field,
                                std::optional<TextSet> TimeLogsChange::*change) {
        connect(filter, &DeskMultiFilter::changed, this, [this, filter, field, change](const QSet<QString>& chosen) {
            QStringList order;
            for (const DeskFilterOption& option : filter->options()) order.append(option.id);
            TimeLogsChange c;
            // Sets just the one field of the change. The field is optional, so a set that has
            // become empty can still be told apart from a field that was not touched.
            c.*change = reportChosenSet((*m_query).*field, chosen, order);
            setQuery(m_query.copyWith(c));
        });
    };
    setFrom(m_members, &TimeLogsQueryFields::userIds, &TimeLogsChange::userIds);
    setFrom(m_projects, &TimeLogsQueryFields::projectIds, &TimeLogsChange::projectIds);
    setFrom(m_clients, &TimeLogsQueryFields::clientIds, &TimeLogsChange::clientIds);
    setFrom(m_practices, &TimeLogsQueryFields::practiceIds, &TimeLogsChange::practiceIds);
    setFrom(m_billable, &TimeLogsQueryFields::billable, &TimeLogsChange::billable);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { setQuery(m_query.clearFilters()); });
    connect(m_view, &DeskSegmented::changed, this, [this](const QVariant& value) {
        setQuery(m_query.copyWith({.view = TimeLogsView(value.toInt())}));
    });
    // Connected through the base class, since a class template cannot declare Qt signals of its
    // own.
    connect(m_entries, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        setQuery(m_query.copyWith({.sortField = sort.key, .isAscending = sort.ascending}));
    });
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setQuery(m_query.copyWith({.page = page})); });
    // A page number means something else at another size, so the list starts over. Page 5 of 20
    // begins at row 81, but page 5 of 100 would begin at row 401.
    connect(m_pager, &DeskPager::pageSizeRequested, this,
            [this](int size) { setQuery(m_query.copyWith({.page = 1, .size = size})); });

    // Made after the controls and connections, because its callback is rebuild, which uses every
    // one of them.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The column labels were fixed when the columns were built. An empty signature matches
        // none that updateColumns makes, so the next rebuild creates them again in the new
        // language.
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

DeskTimeLogsPage::~DeskTimeLogsPage() = default;

QWidget* DeskTimeLogsPage::stateView() const {
    return m_stack->stateView();
}

void DeskTimeLogsPage::setQuery(const TimeLogsQuery& query) {
    // rebuild writes the query back into the controls. Should a control report that as a change,
    // the equal query ends the round here, and an unchanged choice costs no rebuild.
    if (query == m_query) return;
    m_query = query;
    m_watcher->rebuild();
}

void DeskTimeLogsPage::exportLogs(bool all, bool csv) {
    const std::shared_ptr<TimeLogsApi> api = m_container.read(timeLogsApiProvider);
    // A copy, so the export keeps the filters it was started with even if they are changed while
    // it runs. The request captures this copy and the API, but not the page.
    const TimeLogsQuery query = m_query;
    DeskExportFlags flags;
    flags.csv = csv;
    runFor(this, deskExport(this, [api, query, all, csv] { return api->exportLogs(query, all, csv); },
                            QStringLiteral("time-logs"), flags),
           [] {});
}

// Opens the dialog on the page's query with its filters kept and narrowed to the one group. The
// result is returned after the dialog has been opened and given the focus.
DeskGroupEntriesDialog* DeskTimeLogsPage::openGroup(const TimeLogGroupRow& group) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TimeLogsGroup by = m_query->group;
    // The dialog does its own paging, so the page's position and size must not carry over: it
    // starts at page 1 with 25 rows each. It also needs plain entries, hence the flat view without
    // grouping.
    TimeLogsChange change{.page = 1, .size = 25, .sortField = std::optional<QString>(), .view = TimeLogsView::flat,
                          .group = TimeLogsGroup::none};
    // The group's key replaces whatever was chosen in that filter. With two members chosen,
    // opening the first one's group leaves a set of 1 id, which is also what makes the dialog drop
    // its member column.
    if (by == TimeLogsGroup::member) change.userIds = TextSet{group->key};
    if (by == TimeLogsGroup::project) change.projectIds = TextSet{group->key};
    if (by == TimeLogsGroup::client) change.clientIds = TextSet{group->key};
    auto* dialog = new DeskGroupEntriesDialog(m_container, groupName(l10n, group, by), group->entries,
                                              m_query.copyWith(change));
    m_dialog = dialog;
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    Q_UNUSED(route);
    QPointer<DeskTimeLogsPage> self = this;
    // The dialog has asked its route to close before this arrives, so the page is the one to
    // navigate.
    connect(dialog, &DeskGroupEntriesDialog::taskChosen, this, [self](const QString& projectId, const QString& taskId) {
        if (self) self->m_container.read(deskRouterProvider)->go(Routes::task(projectId, taskId));
    });
    // With the focus on the dialog itself, Enter reaches its keyPressEvent and loads more rows
    // without a click first.
    dialog->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void DeskTimeLogsPage::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TimeLogsGroup by = m_query->group;
    // rebuild runs on each change of the query or of watched data, but the columns depend only on
    // the view, the grouping and the language. The translated word for duration stands for the
    // language here.
    const QString signature =
        QString::number(int(m_query->view)) + u'|' + QString::number(int(by)) + u'|' + l10n.deskDuration();
    if (signature == m_columnsFor) return;
    m_columnsFor = signature;
    m_entries->setColumns(timeLogEntryColumns(this, false, m_query->view == TimeLogsView::task, true));
    m_entries->setEmptyView(new TlEmptyState(l10n.deskTgEmptyTitle(),
                                             {.message = l10n.deskRqEmptyBody(), .icon = kScheduleIcon, .compact = true}));
    m_groups->setEmptyView(new TlEmptyState(l10n.deskTgEmptyTitle(),
                                            {.message = l10n.deskRqEmptyBody(), .icon = kScheduleIcon, .compact = true}));
    m_entries->setAccessibleName(l10n.deskTgTitle());
    m_groups->setAccessibleName(l10n.deskTgTitle());
    // Without a grouping the groups table is hidden, so it may keep its former columns. The next
    // grouping changes the signature and replaces them.
    if (by == TimeLogsGroup::none) return;
    QList<TlColumn<TimeLogGroupRow>> groups;
    const QString header = by == TimeLogsGroup::member    ? l10n.deskColMember()
                           : by == TimeLogsGroup::project ? l10n.project()
                                                          : l10n.deskColClient();
    // The cell callback runs later than this function, so it holds a shared handle that keeps the
    // catalogue alive. Capturing the reference above could leave it dangling.
    const std::shared_ptr<const AppLocalizations> catalogue = tlCatalogueHandle(this);
    groups.append({.key = QStringLiteral("group"), .label = header,
                   .cell = [catalogue, by](const TimeLogGroupRow& r, QWidget*) {
                       return groupCell(groupName(*catalogue, r, by), r, by);
                   },
                   .width = 260, .resizable = true});
    // Adds one right-aligned figure column. The list is captured by reference, which is fine as
    // the helper is called only within this function, while each cell callback is copied into its
    // column.
    const auto count = [&groups](const QString& key, const QString& label, double width,
                                 std::function<QWidget*(const TimeLogGroupRow&)> cell) {
        groups.append({.key = key, .label = label,
                       .cell = [cell](const TimeLogGroupRow& r, QWidget*) { return cell(r); }, .width = width,
                       .numeric = true, .resizable = true});
    };
    count(QStringLiteral("time"), l10n.deskDuration(), 120,
          [](const TimeLogGroupRow& r) { return rightText(duration(r->seconds), &TlColors::text, 700); });
    count(QStringLiteral("entries"), l10n.deskTgEntries(), 100,
          [](const TimeLogGroupRow& r) { return rightText(QString::number(r->entries)); });
    count(QStringLiteral("tasks"), l10n.deskTemplateTasksTitle(), 90,
          [](const TimeLogGroupRow& r) { return rightText(QString::number(r->tasks)); });
    // A group by project covers one project, so counting projects would say nothing. The members
    // column below is left out of a group by member for the same reason.
    if (by != TimeLogsGroup::project) {
        count(QStringLiteral("projects"), l10n.deskProjects(), 100,
              [](const TimeLogGroupRow& r) { return rightText(QString::number(r->projects)); });
    }
    if (by != TimeLogsGroup::member) {
        count(QStringLiteral("members"), l10n.deskPfColMembers(), 100,
              [](const TimeLogGroupRow& r) { return rightText(QString::number(r->members)); });
    }
    count(QStringLiteral("billable"), l10n.billable(), 120,
          [](const TimeLogGroupRow& r) { return rightText(duration(r->billableSeconds)); });
    count(QStringLiteral("non"), l10n.nonBillable(), 130,
          [](const TimeLogGroupRow& r) { return rightText(duration(r->nonBillableSeconds), &TlColors::text3); });
    m_groups->setColumns(groups);
}

// Writes the query into the controls and refreshes their choices. The lists are watched here,
// during a rebuild, so a list that arrives later triggers another rebuild and fills its filter
// then.
void DeskTimeLogsPage::updateFilters() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto& q = *m_query;
    const auto toSet = [](const TextSet& ids) { return QSet<QString>(ids.begin(), ids.end()); };

    m_search->setHint(l10n.deskTgSearch());
    m_period->setValue(q.period, q.from, q.to);

    // The member choices follow the period only.
    const TimeLogsQuery periodOnly = TimeLogsQuery().copyWith({.period = q.period, .from = q.from, .to = q.to});
    QList<DeskFilterOption> members;
    // While the list has no value the filter simply has no options. The chosen ids live in the
    // query and are not lost by that.
    if (const auto list = m_watcher->watch(timeLogMembersProvider(periodOnly)); list.hasValue()) {
        for (const TimeLogsOption& m : list.value()) members.append({std::nullopt, m.id, m.name});
    }
    m_members->setTitle(l10n.deskColMember());
    m_members->setOptions(members);
    m_members->setSelected(toSet(q.userIds));

    QList<DeskFilterOption> projects;
    if (const auto list = m_watcher->watch(timeLogProjectsProvider); list.hasValue()) {
        for (const TimeLogsOption& p : list.value()) projects.append({std::nullopt, p.id, p.name});
    }
    m_projects->setTitle(l10n.project());
    m_projects->setOptions(projects);
    m_projects->setSelected(toSet(q.projectIds));

    // The choice for entries without a client is there from the start, even before the list of
    // clients has arrived.
    QList<DeskFilterOption> clients{{std::nullopt, QString::fromUtf16(kTimeLogsNoClient), l10n.deskNoClient()}};
    if (const auto list = m_watcher->watch(calendarClientsProvider); list.hasValue()) {
        for (const ClientLookup& c : list.value()) clients.append({std::nullopt, c.id, c.name});
    }
    m_clients->setTitle(l10n.deskColClient());
    m_clients->setOptions(clients);
    m_clients->setSelected(toSet(q.clientIds));

    QList<DeskFilterOption> practices;
    // Here the choice for none is added only along with real practices. Without any, the list
    // stays empty and the whole filter is hidden below.
    if (const auto list = m_watcher->watch(practicesProvider); list.hasValue() && !list.value().isEmpty()) {
        practices.append({std::nullopt, QString::fromUtf16(kTimeLogsNoPractice), l10n.deskTrNoPractice()});
        for (const NamedItem& p : list.value()) practices.append({std::nullopt, p->id, p->name});
    }
    m_practices->setTitle(l10n.deskTrPractices());
    m_practices->setOptions(practices);
    m_practices->setSelected(toSet(q.practiceIds));
    m_practices->setVisible(!practices.isEmpty());

    m_billable->setTitle(l10n.billable());
    m_billable->setOptions({{std::nullopt, QString::fromUtf16(kTimeLogsBillable), l10n.billable()},
                            {std::nullopt, QString::fromUtf16(kTimeLogsNonBillable), l10n.nonBillable()}});
    m_billable->setSelected(toSet(q.billable));

    m_clear->setText(l10n.deskClearProjectFilters());
    m_clear->setVisible(m_query.filterCount() > 0);

    m_view->setSelected(QVariant(int(q.view)));
    // Flat and task are two ways to show entries, so the switch has no use while groups are shown.
    m_view->setVisible(q.group == TimeLogsGroup::none);
    // The segment texts come from a callback, so a repaint is what brings a changed language onto
    // the screen.
    m_view->update();

    // Used for the chip and for its menu, so both name a grouping alike. The return after the
    // switch covers a value outside the listed ones.
    const auto groupLabel = [&l10n](TimeLogsGroup group) {
        switch (group) {
        case TimeLogsGroup::none:
            return l10n.deskTeGroupNone();
        case TimeLogsGroup::member:
            return l10n.deskColMember();
        case TimeLogsGroup::project:
            return l10n.project();
        case TimeLogsGroup::client:
            return l10n.deskColClient();
        }
        return QString();
    };
    m_group->setLabel(l10n.deskPfGroupBy() + QStringLiteral(": ") + groupLabel(q.group));
    m_group->setActive(q.group != TimeLogsGroup::none);
    QList<DeskChoice> groups;
    for (TimeLogsGroup group : {TimeLogsGroup::none, TimeLogsGroup::member, TimeLogsGroup::project, TimeLogsGroup::client}) {
        // The callback captures the loop's group by value, since it runs when the menu item is
        // chosen and the loop is long over.
        groups.append({groupLabel(group), group == q.group,
                       [this, group] { setQuery(m_query.copyWith({.group = group})); }});
    }
    m_group->setChildren(groups);

    m_export->setLabel(l10n.deskExport());
    // The first argument asks for everything instead of what is shown, the second for CSV instead
    // of Excel, giving the four combinations in turn.
    m_export->setChildren({DeskChoice{l10n.deskExportShownExcel(), false, [this] { exportLogs(false, false); }},
                           DeskChoice{l10n.deskTeExportShown(), false, [this] { exportLogs(false, true); }},
                           DeskChoice{l10n.deskExportAllExcel(), false, [this] { exportLogs(true, false); }},
                           DeskChoice{l10n.deskTeExportAll(), false, [this] { exportLogs(true, true); }}});
}

// The watcher's callback, run after each new query and each change of a watched value. The
// controls and columns are brought up to date before any rows are set, so rows do not meet columns
// of another view or grouping.
void DeskTimeLogsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The page is titled as the navigation names it ("Time Logs").
    m_title->setText(l10n.deskTimeLogs());
    m_title->setAccessibleName(m_title->text());
    updateFilters();
    updateColumns();

    const bool grouped = m_query->group != TimeLogsGroup::none;
    m_entries->setVisible(!grouped);
    m_groups->setVisible(grouped);
    bool hasValue = false;
    int total = 0;
    int entries = 0;
    int seconds = 0;
    // The query is copied into the retry under the name failed. A retry therefore invalidates the
    // provider of the query this view was made for, even if m_query has moved on by the time it is
    // pressed.
    TlAnswerFaces faces{.rows = 8, .asked = tlAsked({tlAskedSearch(l10n, m_query->search), tlAskedPage(l10n, m_query->page)}),
                        .retry = [this, failed = m_query, grouped] {
                            if (grouped)
                                m_container.invalidate(*timeLogGroupsProvider(failed));
                            else
                                m_container.invalidate(*timeLogsProvider(failed));
                        }};
    if (grouped) {
        // Only the provider of the current mode is watched, so grouped and plain results are not
        // both read. take comes before tlShowAnswer, which shows the state that take has left in
        // the answer. Each mode has its own answer object, as their results differ in type.
        const auto* shown = m_groupsAnswer.take(m_query, m_watcher->watch(timeLogGroupsProvider(m_query)));
        tlShowAnswer(m_stack, this, m_groupsAnswer, faces);
        if (shown) {
            hasValue = true;
            total = shown->total;
            entries = shown->totalEntries;
            seconds = shown->totalSeconds;
            m_groups->setRows(shown->rows);
        }
    } else {
        const auto* shown = m_rowsAnswer.take(m_query, m_watcher->watch(timeLogsProvider(m_query)));
        tlShowAnswer(m_stack, this, m_rowsAnswer, faces);
        if (shown) {
            hasValue = true;
            total = shown->total;
            entries = shown->totalEntries;
            seconds = shown->totalSeconds;
            m_entries->setRows(shown->rows);
            // Puts the query's sort back into the table's header, and clears the mark when the
            // query names no field.
            m_entries->setSort(m_query->sortField ? std::optional(TlSort{*m_query->sortField, m_query->isAscending})
                                                  : std::nullopt);
        }
    }
    m_summary->setVisible(hasValue);
    if (hasValue) m_summary->setText(l10n.deskTgSummary(entries, duration(seconds)));
    // Without a result there is no total to give, so the pager keeps its last values. The total it
    // gets below is separate from the entry count in the summary.
    if (!hasValue) return;
    m_pager->setValues(m_query->page, m_query->size, total);
}

}  // namespace tallowen

#include "moc_time_logs_page.cpp"
