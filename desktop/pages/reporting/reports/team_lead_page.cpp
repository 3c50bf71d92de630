/*
 * Builds a lead's report on their team: six figures, a chart of logged time, a time table and a
 * performance table, with a dialog that pages through one member's logs. The page and the dialog
 * each make their widgets once, and a StateWatcher then runs rebuild(), which watches the
 * providers and either fills those widgets or puts a state view in their place. The chosen period
 * becomes a LedRange in range(); that range keys the time and performance providers and is handed
 * to the dialog when it opens. The time and performance parts settle separately, so one can show
 * an error while the other shows rows. A log picked in the dialog closes it and comes back as a
 * signal, on which the page navigates to the task.
 */
#include "desktop/pages/reporting/reports/team_lead_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/utils/routes.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/presentation/desk_time_logs_period.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace team_lead_icon {
constexpr TlIcon groups{0xf233};
constexpr TlIcon check{0xe5ca};
constexpr TlIcon eye{0xe8f4};
}  // namespace team_lead_icon

// A section: 20 px, the title (16, bold), 10 px, the box of a fixed height holding `content`.
TlOutlineBox* addSection(QVBoxLayout* column, TlLabel*& title, int height) {
    // The label starts empty and goes back through the reference. rebuild() gives it its words
    // each time, so a new language reaches it without the section being made again. The box comes
    // back without a layout, which the caller adds.
    column->addSpacing(20);
    title = timeText(QString(), tlTextRoles().section, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    column->addWidget(title);
    column->addSpacing(10);
    auto* box = new TlOutlineBox(14);
    // The height is the same whether the box holds a skeleton, a message or rows, so what lies
    // below doesn't move when data arrives.
    box->setFixedHeight(height);
    column->addWidget(box);
    return box;
}

// QDate::fromString gives an invalid date for text it can't read, so callers can pass its result
// straight in: an unreadable day ends as the no-value text.
QString abbreviatedDay(const QDate& day, const QLocale& locale) {
    return day.isValid() ? formatDateSkeleton(day, "yMMMd", locale) : kReportNoValue;
}

// The role has three cases. Without one the name stands alone in the regular weight, as in the
// time table. With one the name is strong and the role goes below it. An empty role still makes
// the name strong but adds no second line.
QWidget* avatarName(const QString& name, const std::optional<QString>& role) {
    auto* holder = new QWidget;
    // The cell and its children let the mouse through, so a click on the name or avatar lands on
    // the table beneath. Without this the label would stand between the pointer and the row.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 8, 0);
    line->setSpacing(8);
    line->addWidget(new TlAvatar(name, 24), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(timeText(name, (role ? tlTextRoles().bodyStrong : tlTextRoles().body), &TlColors::text));
    if (role && !role->isEmpty()) lines->addWidget(timeText(*role, tlTextRoles().micro, &TlColors::text3));
    line->addLayout(lines, 1);
    return holder;
}

QWidget* numberCell(const QString& text, int weight = 400, TlColorRole role = &TlColors::text) {
    // Tabular digits all have one width, so with the right alignment units stand under units from
    // row to row.
    auto* label = timeText(text, tlTextRoles().body.withWeight(weight).withTabular(), role, true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* textOrDashes(const std::optional<QString>& text) {
    // Only a missing value becomes the muted dashes; a text that is present but empty stays an
    // empty label.
    auto* label = text ? timeText(*text, tlTextRoles().body, &TlColors::text) : timeText(kReportNoValue, tlTextRoles().body, &TlColors::text3);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

TlColorRole ledCompletionRole(double completion) {
    // The scale is 0 to 100 and both limits belong to the better colour: 80 is green, 79.9 and 60
    // are amber, 59.9 is red. A fraction such as 0.8 would come out red, so callers must pass
    // percent.
    if (completion >= 80) return &TlColors::greenText;
    if (completion >= 60) return &TlColors::amberText;
    return &TlColors::redText;
}

// ---- The logs dialog ----------------------------------------------------------------------------------

DeskTeamLeadLogsDialog::DeskTeamLeadLogsDialog(Container& container, QString memberId, const QString& memberName,
                                               LedRange range, QWidget* parent)
    : QWidget(parent), m_container(container), m_memberId(std::move(memberId)), m_range(std::move(range)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    m_title = timeText(l10n.deskTlrLogsOf(memberName), tlTextRoles().title, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 1);
    m_close = new TlIconButton(TlIcons::close, l10n.deskClose(), 32);
    connect(m_close, &TlIconButton::clicked, this, [this] {
        // Looked up at the click, because showLogs() makes the dialog before opening it and there
        // is no route to keep at this point. Outside an overlay the button does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    header->addWidget(m_close);
    column->addLayout(header);

    auto* body = new QWidget;
    auto* main = new QWidget;
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    m_table = new TlDataTable<LedLog>;
    m_table->setRowHeight(48);
    m_table->setRowKey([](const LedLog& log) { return log.id; });
    m_table->setEmptyView(timeNoData(l10n));
    m_table->setAccessibleName(m_title->text());
    m_table->onOpen([this](const LedLog& log) {
        // The ids are copied first because `log` is a reference to a row of the table and they are
        // needed after the close has been asked for. Closing comes before the signal so that the
        // page navigates with the dialog already on its way out.
        const QString project = log.projectId;
        const QString task = log.taskId;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        emit taskChosen(project, task);
    });
    // The cells capture this by value, since the table calls them after the constructor has
    // returned.
    const QLocale locale = tlLocale(this);
    m_table->setColumns({
        {.key = QStringLiteral("at"), .label = l10n.logDate(),
         .cell = [locale](const LedLog& log, QWidget*) -> QWidget* {
             // A log without a time gets one dashes label; the others get the day with the hour
             // and minute below it.
             if (!log.at) return textOrDashes(std::nullopt);
             auto* holder = new QWidget;
             holder->setAttribute(Qt::WA_TransparentForMouseEvents);
             auto* lines = new QVBoxLayout(holder);
             lines->setContentsMargins(0, 0, 0, 0);
             lines->setSpacing(0);
             lines->addWidget(timeText(abbreviatedDay(log.at->date(), locale), tlTextRoles().body, &TlColors::text));
             lines->addWidget(timeText(log.at->time().toString(QStringLiteral("HH:mm")), tlTextRoles().micro, &TlColors::text3, true));
             return holder;
         },
         .width = 150},
        {.key = QStringLiteral("duration"), .label = l10n.deskDuration(),
         .cell = [](const LedLog& log, QWidget*) { return numberCell(timeShort(log.seconds), 700); },
         .width = 100, .numeric = true},
        {.key = QStringLiteral("project"), .label = l10n.project(),
         .cell = [](const LedLog& log, QWidget*) { return textOrDashes(log.projectName); }, .width = 170},
        {.key = QStringLiteral("task"), .label = l10n.deskColTask(),
         .cell = [](const LedLog& log, QWidget*) { return textOrDashes(log.taskName); }, .width = 200},
        {.key = QStringLiteral("description"), .label = l10n.deskColDescription(),
         .cell = [](const LedLog& log, QWidget*) { return textOrDashes(log.description); }, .width = 200},
        {.key = QStringLiteral("method"), .label = l10n.deskTlrMethod(),
         .cell = [timer = l10n.deskTlrTimer(), manual = l10n.deskTlrManual()](const LedLog& log, QWidget* reuse) -> QWidget* {
             // This cell passes on the widget offered for reuse, while the other cells of this
             // table ignore it and build a new one at each call.
             return tlPillCell(reuse, log.byTimer ? timer : manual, log.byTimer ? TlTone::green : TlTone::blue);
         },
         .width = 110},
    });
    mainColumn->addWidget(m_table, 1);
    // Page 1 of no rows is only a starting state; rebuild() sets the real page and total once a
    // page has loaded.
    m_pager = new DeskPager(1, TeamLeadApi::kLogsPageSize, 0);
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    mainColumn->addWidget(m_pager);
    // State views take the place of the table and pager together. The header is outside `body`, so
    // the title and the close button stay during loading and after an error.
    m_stack = new TlStateLayout(body, main);
    column->addWidget(body, 1);

    // Made last, because rebuild() uses the table, the pager and the stack. The first run is a
    // separate call, since rebuild() itself goes through m_watcher, which must be assigned by
    // then.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskTeamLeadLogsDialog::~DeskTeamLeadLogsDialog() = default;

QWidget* DeskTeamLeadLogsDialog::stateView() const {
    return m_stack->stateView();
}

void DeskTeamLeadLogsDialog::setPage(int page) {
    // Asking for the current page does nothing. Any other page makes a different LedLogsKey, so
    // rebuild() watches another provider and shows the skeleton until that one has a value.
    if (page == m_page) return;
    m_page = page;
    m_watcher->rebuild();
}

QSize DeskTeamLeadLogsDialog::sizeHint() const {
    QSize size(980, 640);
    // The preferred 980 x 640 is cut, each side for itself, to leave 48 px of the window free: a
    // window of 1000 x 600 gives 952 x 552. A widget without a window around it is its own window,
    // and is left out so that its present size doesn't limit its hint.
    if (const QWidget* window = this->window(); window && window != this)
        size = size.boundedTo(window->size() - QSize(48, 48));
    return size;
}

void DeskTeamLeadLogsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is read at each paint rather than kept, so a change of theme shows at the next
    // repaint.
    painter.setBrush(TlTheme::of(this).colors().surface);
    painter.drawRoundedRect(QRectF(rect()), 18, 18);
}

void DeskTeamLeadLogsDialog::rebuild() {
    const LedLogsKey key{m_memberId, m_range, m_page};
    const AsyncValue<LedLogPage> value = m_watcher->watch(ledLogsProvider(key));
    // An error counts only when there is no value to show. If a reload fails while an earlier
    // value is still held, the rows stay up; the page's providers are treated the same way.
    if (value.hasError() && !value.hasValue()) {
        // The retry holds its own copy of the key, so it invalidates the very page that failed,
        // whatever m_page has become since.
        m_stack->showState(timeErrorView(value.error(), this, [this, key] { m_container.invalidate(*ledLogsProvider(key)); }));
        return;
    }
    if (!value.hasValue()) {
        m_stack->showState(timeSkeleton(6));
        return;
    }
    // Rows and total come from the same value, so the table and the pager change together. A page
    // without rows still goes this way, and the table shows the empty view set in the constructor.
    m_table->setRows(value.value().rows);
    m_pager->setValues(m_page, TeamLeadApi::kLogsPageSize, value.value().total);
    m_stack->showMain();
}

// ---- The page -----------------------------------------------------------------------------------------

DeskTeamLeadPage::DeskTeamLeadPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    tlSetScrollContent(scroll, content);
    // This outermost stack covers the page itself, so its state views replace the header and
    // period picker too. rebuild() uses it only for a failed or empty member list.
    m_pageStack = new TlStateLayout(this, scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = timeText(QString(), tlTextRoles().headline, &TlColors::text);
    // The title takes the width it asks for, and the range text beside it has the only stretch,
    // which pushes the period picker and the export menu to the far edge.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title);
    m_rangeText = timeText(QString(), tlTextRoles().caption, &TlColors::text3);
    header->addWidget(m_rangeText, 1, Qt::AlignVCenter);
    m_period = new DeskTimeLogsPeriod(m_periodValue, std::nullopt, std::nullopt, false);
    connect(m_period, &DeskTimeLogsPeriod::changed, this,
            [this](TimeLogsPeriod period, const std::optional<QString>& from, const std::optional<QString>& to) {
                setPeriod(period, from, to);
            });
    header->addWidget(m_period, 0, Qt::AlignVCenter);
    // The menu gets the shared key while no chart exists yet. showChart() attaches each new chart
    // to that key, so the menu never has to hold a widget that the next redraw deletes.
    m_export = new DeskPngMenu(m_key, QStringLiteral("team-time"));
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The time part: an error view alone, or the cards and the two sections.
    auto* timeArea = new QWidget;
    auto* timeMain = new QWidget;
    auto* timeColumn = new QVBoxLayout(timeMain);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    timeColumn->setSpacing(0);
    // The cards are appended in reading order, 0 to 2 in the upper line and 3 to 5 in the lower.
    // showTime() sets labels and values by these indexes, so moving a card means changing them
    // there too.
    for (int row = 0; row < 2; ++row) {
        timeColumn->addSpacing(row == 0 ? 20 : 12);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        for (int i = 0; i < 3; ++i) {
            auto* card = new TimeFigureCard;
            m_figures.append(card);
            line->addWidget(card, 1);
        }
        timeColumn->addLayout(line);
    }
    // The slots must exist before addSection() is called, because it writes each label through a
    // reference to its slot: 0 is the chart, 1 the time table, 2 the performance table.
    m_sectionTitles = {nullptr, nullptr, nullptr};
    TlOutlineBox* chartBox = addSection(timeColumn, m_sectionTitles[0], 280);
    auto* chartMain = new QScrollArea;
    chartMain->setFrameShape(QFrame::NoFrame);
    chartMain->setWidgetResizable(true);
    chartMain->setFocusPolicy(Qt::NoFocus);
    chartMain->viewport()->setAutoFillBackground(false);
    // The scroll area keeps this holder for good, while showChart() swaps the chart inside its
    // layout.
    m_chartHolder = new QWidget;
    auto* holderColumn = new QVBoxLayout(m_chartHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    chartMain->setWidget(m_chartHolder);
    auto* chartInner = new QVBoxLayout(chartBox);
    // The margin keeps the content off the outline at the edge of the box.
    chartInner->setContentsMargins(1, 1, 1, 1);
    auto* chartArea = new QWidget;
    chartInner->addWidget(chartArea);
    m_chartStack = new TlStateLayout(chartArea, chartMain);

    TlOutlineBox* tableBox = addSection(timeColumn, m_sectionTitles[1], 360);
    auto* tableInner = new QVBoxLayout(tableBox);
    tableInner->setContentsMargins(1, 1, 1, 1);
    auto* tableArea = new QWidget;
    tableInner->addWidget(tableArea);
    m_timeTable = new TlDataTable<LedTimeRow>;
    m_timeTable->setRowHeight(46);
    m_timeTable->setRowKey([](const LedTimeRow& row) { return row.id; });
    // Opening a row and pressing the button in its last column both lead to showLogs().
    m_timeTable->onOpen([this](const LedTimeRow& row) { showLogs(row.id, row.name); });
    m_timeTableStack = new TlStateLayout(tableArea, m_timeTable);
    // The time part has two levels of state. An error replaces everything in `timeArea`, whereas
    // loading and having no rows replace only the chart and the table, so the figure cards stay.
    // The performance section is added to the page's own column and is not touched by either.
    m_timeStack = new TlStateLayout(timeArea, timeMain);
    column->addWidget(timeArea);

    TlOutlineBox* perfBox = addSection(column, m_sectionTitles[2], 360);
    auto* perfInner = new QVBoxLayout(perfBox);
    perfInner->setContentsMargins(1, 1, 1, 1);
    auto* perfArea = new QWidget;
    perfInner->addWidget(perfArea);
    m_perfTable = new TlDataTable<LedPerformanceRow>;
    m_perfTable->setRowHeight(64);
    m_perfTable->setRowKey([](const LedPerformanceRow& row) { return row.id; });
    m_perfStack = new TlStateLayout(perfArea, m_perfTable);
    column->addStretch(1);

    // The watcher must exist before the texts are bound, as the callback below rebuilds through
    // it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The bars hold finished texts, and showTime() skips drawing when the rows equal m_drawn.
        // Forgetting them here makes the next rebuild draw the chart again in the new language.
        m_drawn.reset();
        m_watcher->rebuild();
    });
}

DeskTeamLeadPage::~DeskTeamLeadPage() = default;

QWidget* DeskTeamLeadPage::pageState() const {
    return m_pageStack->stateView();
}

LedRange DeskTeamLeadPage::range() const {
    // The clock is read and not watched, so the passing of midnight alone changes nothing; the
    // range moves on to the new day at the next rebuild.
    const QDate today = localToday(*m_container.read(clockProvider));
    auto days = timeLogsRange(m_periodValue, today, m_from, m_to);
    // When the chosen period gives no range, this week stands in, so that the providers have a
    // range to be keyed by. The chosen period itself is kept.
    if (!days) days = timeLogsRange(TimeLogsPeriod::thisWeek, today, std::nullopt, std::nullopt);
    return LedRange{days->first, days->second};
}

void DeskTeamLeadPage::setPeriod(TimeLogsPeriod period, const std::optional<QString>& from,
                                 const std::optional<QString>& to) {
    m_periodValue = period;
    // Only a custom period brings days worth keeping. A preset leaves the last custom days in
    // place, and rebuild() hands them back to the picker along with the period.
    if (period == TimeLogsPeriod::custom) {
        m_from = from;
        m_to = to;
    }
    m_watcher->rebuild();
}

void DeskTeamLeadPage::showLogs(const QString& memberId, const QString& name) {
    // The dialog gets the range as it is now and keeps it while open; a later change on the page
    // doesn't reach it.
    auto* dialog = new DeskTeamLeadLogsDialog(m_container, memberId, name, range());
    m_dialog = dialog;
    tlOpenDeskDialog(this, dialog);
    QPointer<DeskTeamLeadPage> self = this;
    connect(dialog, &DeskTeamLeadLogsDialog::taskChosen, this, [self](const QString& projectId, const QString& taskId) {
        // The connection ends with the page, and the guard makes sure once more that the page is
        // alive before its container is read.
        if (self) self->m_container.read(deskRouterProvider)->go(Routes::task(projectId, taskId));
    });
}

void DeskTeamLeadPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    const AsyncValue<QList<LedMember>> members = m_watcher->watch(ledMembersProvider);
    // The member list decides first. When it fails or is empty, the function returns before the
    // time and performance providers are watched, so neither is asked for by this rebuild.
    if (members.hasError() && !members.hasValue()) {
        m_pageStack->showState(timeErrorView(members.error(), this, [this] { m_container.invalidate(ledMembersProvider); }));
        return;
    }
    // Only a loaded list can say that the lead has nobody. While it is still loading, the page
    // goes on, so the other parts load alongside it and the members figure shows a dash.
    if (members.hasValue() && members.value().isEmpty()) {
        m_pageStack->showState(new TlEmptyState(l10n.deskTlrNobody(), {.message = l10n.deskTlrNobodyBody(), .icon = team_lead_icon::groups}));
        return;
    }
    m_pageStack->showMain();

    // Worked out once and passed to both parts, so the heading, the time part and the performance
    // part cover the same days even if the date changes between two calls.
    const LedRange current = range();
    m_title->setText(l10n.deskTeamReports());
    m_title->setAccessibleName(m_title->text());
    m_rangeText->setText(abbreviatedDay(QDate::fromString(current.first, Qt::ISODate), locale) + QStringLiteral(" – ") +
                         abbreviatedDay(QDate::fromString(current.last, Qt::ISODate), locale));
    m_period->setValue(m_periodValue, m_from, m_to);
    m_sectionTitles[0]->setText(l10n.deskTlrChart());
    m_sectionTitles[1]->setText(l10n.deskTlrTimeTitle());
    m_sectionTitles[2]->setText(l10n.deskTlrPerfTitle());
    m_timeTable->setAccessibleName(l10n.deskTlrTimeTitle());
    m_perfTable->setAccessibleName(l10n.deskTlrPerfTitle());

    showTime(current, members);
    showPerformance(current);
}

// The time part: the figures, the chart and the time table, or their state views.
void DeskTeamLeadPage::showTime(const LedRange& current, const AsyncValue<QList<LedMember>>& members) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    const AsyncValue<LedTimeSummary> time = m_watcher->watch(ledTimeProvider(current));
    if (time.hasError() && !time.hasValue()) {
        m_timeStack->showState(
            timeErrorView(time.error(), this, [this, current] { m_container.invalidate(*ledTimeProvider(current)); }));
    } else {
        m_timeStack->showMain();
        const QString dash = QStringLiteral("—");
        // The order follows m_figures. Cards 0 and 4 share a label but not a source: 0 shows the
        // summary's own logged hours, 4 the seconds added up over its rows.
        const QList<QString> labels{l10n.timeLogged(),       l10n.deskTrEstimatedHours(), l10n.deskFpColUtil(),
                                    l10n.deskHwTeamMembers(), l10n.timeLogged(),           l10n.deskColActiveProjects()};
        for (int i = 0; i < 6; ++i) m_figures[i]->setLabel(labels[i]);
        // The count comes from the member list, not from the time summary. That is why card 3 is
        // set before the summary is looked at and is missing from the loop of dashes below.
        m_figures[3]->setValue(members.hasValue() ? QString::number(members.value().size()) : dash);
        if (!time.hasValue()) {
            for (int i : {0, 1, 2, 4, 5}) m_figures[i]->setValue(dash);
            // The chart is about to be deleted, so the rows it was drawn from must be forgotten
            // with it. Otherwise the same rows coming back would compare equal and showChart()
            // would be skipped, leaving the holder empty.
            m_drawn.reset();
            if (m_chartColumn) delete m_chartColumn;
            // The entries are bars inside the chart just deleted, so the list must not outlive it.
            m_rows.clear();
            m_chartStack->showState(timeSkeleton(4));
            m_timeTableStack->showState(timeSkeleton(4));
        } else {
            const LedTimeSummary& summary = time.value();
            m_figures[0]->setValue(timeHoursShort(summary.loggedHours));
            m_figures[1]->setValue(timeHoursShort(summary.expectedHours));
            m_figures[2]->setValue(timePercentText(summary.utilization, locale), &TlColors::primary);
            qint64 seconds = 0;
            int projects = 0;
            // Seconds are added up, but for projects the highest single row counts: rows of 3600 s
            // with 2 projects and 1800 s with 3 give 5400 s and 3.
            for (const LedTimeRow& row : summary.rows) {
                seconds += row.seconds;
                projects = std::max(projects, row.projects);
            }
            m_figures[4]->setValue(timeShort(seconds));
            m_figures[5]->setValue(QString::number(projects));
            // The figures above are already set here, so a period without rows still shows its
            // numbers, with the no-data view only in the chart and the table.
            if (summary.rows.isEmpty()) {
                m_drawn.reset();
                if (m_chartColumn) delete m_chartColumn;
                m_rows.clear();
                m_chartStack->showState(timeNoData(l10n));
                m_timeTableStack->showState(timeNoData(l10n));
            } else {
                // An unset m_drawn differs from every list, so the first rows are always drawn.
                // After that a reload with equal rows keeps the chart and its bars as they are.
                if (m_drawn != summary.rows) showChart(summary.rows);
                m_chartStack->showMain();
                setTimeColumns();
                m_timeTable->setRows(summary.rows);
                m_timeTableStack->showMain();
            }
        }
    }
}

// The time table's columns depend on the language alone: made again only when it changes, so a reload
// keeps the rows' widgets and the focus on "View details".
void DeskTeamLeadPage::setTimeColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Whatever the columns capture is fixed until the language changes. Anything new they come to
    // depend on has to be part of this check, or the old columns stay.
    if (m_timeColumnsFor == l10n.localeName()) return;
    const QLocale locale = tlLocale(this);
    const auto day = [locale](const std::optional<QString>& text) {
        // Only the first ten characters are parsed, the length of an ISO day, so a day followed by
        // a time reads the same as a day alone. No text and unreadable text both give the no-value
        // text.
        return text ? abbreviatedDay(QDate::fromString(text->left(10), Qt::ISODate), locale) : kReportNoValue;
    };
    m_timeColumnsFor = l10n.localeName();
    // The open button's column is as wide as its button in this language ("Details anzeigen"), at least 140.
    double openWidth = 140;
    {
        // Measured only and gone at the end of the block. It must have the same label, variant,
        // compact form and icon as the button made in the cell below, or the column won't fit that
        // button.
        TlButton probe(l10n.deskCpvMenuOpen(), TlButtonVariant::ghost);
        probe.setCompact(true);
        probe.setLeadingIcon(team_lead_icon::eye);
        openWidth = tlColumnWidthWithCell(openWidth, probe.sizeHint().width());
    }
    m_timeTable->setColumns({
        {.key = QStringLiteral("member"), .label = l10n.deskColMember(),
         .cell = [](const LedTimeRow& r, QWidget*) { return avatarName(r.name, std::nullopt); },
         .width = 240, .fit = TlColumnFit::narrow},
        {.key = QStringLiteral("time"), .label = l10n.deskTlrTotalTime(),
         .cell = [](const LedTimeRow& r, QWidget*) { return numberCell(timeShort(r.seconds), 700); },
         .width = 120, .numeric = true},
        {.key = QStringLiteral("logs"), .label = l10n.deskTgEntries(),
         .text = [](const LedTimeRow& r) { return QString::number(r.logs); }, .width = 100, .numeric = true},
        {.key = QStringLiteral("projects"), .label = l10n.deskProjects(),
         .text = [](const LedTimeRow& r) { return QString::number(r.projects); }, .width = 100,
         .numeric = true},
        {.key = QStringLiteral("days"), .label = l10n.deskTlrActiveDays(),
         .text = [](const LedTimeRow& r) { return QString::number(r.days); }, .width = 110, .numeric = true},
        {.key = QStringLiteral("last"), .label = l10n.deskRqColLastActivity(),
         .text = [day](const LedTimeRow& r) { return day(r.lastDay); }, .width = 150, .fit = TlColumnFit::keep},
        {.key = QStringLiteral("open"), .label = QString(),
         .cell = [this, label = l10n.deskCpvMenuOpen()](const LedTimeRow& r, QWidget* reuse) -> QWidget* {
             // A recycled cell keeps its button and is handed the row it now shows.
             auto* button = qobject_cast<TlButton*>(reuse);
             if (!button) {
                 button = new TlButton(label, TlButtonVariant::ghost);
                 button->setCompact(true);
                 button->setLeadingIcon(team_lead_icon::eye);
                 // The click reads the member from the button instead of capturing `r`. The button
                 // is connected once but may show other rows later, and a captured row would open
                 // the logs of the member it was first made for.
                 connect(button, &TlButton::clicked, this, [this, button] {
                     showLogs(button->property("memberId").toString(), button->property("memberName").toString());
                 });
             }
             // Set for new and recycled buttons alike, since the click handler knows the member
             // only from these two properties.
             button->setProperty("memberId", r.id);
             button->setProperty("memberName", r.name);
             return button;
         },
         .width = openWidth},
    });
}

// The performance part: the table of each member's tasks, completion and time, or its state view.
void DeskTeamLeadPage::showPerformance(const LedRange& current) {
    const AsyncValue<QList<LedPerformanceRow>> perf = m_watcher->watch(ledPerformanceProvider(current));
    if (perf.hasError() && !perf.hasValue()) {
        m_perfStack->showState(
            timeErrorView(perf.error(), this, [this, current] { m_container.invalidate(*ledPerformanceProvider(current)); }));
    } else if (!perf.hasValue()) {
        m_perfStack->showState(timeSkeleton(4));
    } else {
        setPerformanceColumns();
        m_perfTable->setRows(perf.value());
        m_perfStack->showMain();
    }
}

// The performance table's columns and empty view, made again only when the language changes.
void DeskTeamLeadPage::setPerformanceColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_perfColumnsFor == l10n.localeName()) return;
    const QLocale locale = tlLocale(this);
    m_perfColumnsFor = l10n.localeName();
    // An empty list goes to the table like any other and ends in this view, while the time table
    // has its empty case handled by its stack. The view holds translated words, so it is replaced
    // along with the columns.
    m_perfTable->setEmptyView(new TlEmptyState(l10n.deskRoNothing(), {.icon = team_lead_icon::check, .compact = true}));
    // These lambdas run after this function has returned, so they hold values: the locale for the
    // percentages, and a handle on the catalogue for the tasks cell, which words its counts when
    // the cell is built.
    m_perfTable->setColumns({
        {.key = QStringLiteral("member"), .label = l10n.deskColMember(),
         .cell = [](const LedPerformanceRow& r, QWidget*) { return avatarName(r.name, r.role); }, .width = 240},
        {.key = QStringLiteral("tasks"), .label = l10n.deskTemplateTasksTitle(),
         .cell = [l10n = tlCatalogueHandle(this)](const LedPerformanceRow& r, QWidget*) -> QWidget* {
             auto* holder = new QWidget;
             holder->setAttribute(Qt::WA_TransparentForMouseEvents);
             auto* lines = new QVBoxLayout(holder);
             lines->setContentsMargins(0, 0, 0, 0);
             lines->setSpacing(0);
             lines->addWidget(timeText(l10n->deskTlrAssigned(r.assigned), tlTextRoles().caption, &TlColors::text));
             lines->addWidget(timeText(l10n->deskTlrCompleted(r.completed), tlTextRoles().caption, &TlColors::greenText));
             // The third line is there only when something is overdue, so a cell has two or three
             // lines; the 64 px rows set in the constructor have to hold three.
             if (r.overdue > 0) lines->addWidget(timeText(l10n->deskRoOverdue(r.overdue), tlTextRoles().caption, &TlColors::redText));
             return holder;
         },
         .width = 170},
        {.key = QStringLiteral("completion"), .label = l10n.deskTlrCompletion(),
         .cell = [locale](const LedPerformanceRow& r, QWidget*) {
             return numberCell(timePercentText(r.completion, locale), 700, ledCompletionRole(r.completion));
         },
         .width = 140, .numeric = true},
        {.key = QStringLiteral("time"), .label = l10n.timeLogged(),
         .text = [](const LedPerformanceRow& r) { return timeShort(r.seconds); }, .width = 130, .numeric = true},
        {.key = QStringLiteral("projects"), .label = l10n.deskColActiveProjects(),
         .text = [](const LedPerformanceRow& r) { return QString::number(r.activeProjects); }, .width = 140,
         .numeric = true},
    });
}

void DeskTeamLeadPage::showChart(const QList<LedTimeRow>& rows) {
    // Deleting the old chart also takes it out of the holder's layout and its bars with it, so the
    // new one doesn't end up below it.
    if (m_chartColumn) delete m_chartColumn;
    m_rows.clear();
    m_drawn = rows;
    // One maximum is the scale for all bars: with rows of 7200 s and 3600 s it is 7200, and the
    // second bar is half the first. Starting at 1 keeps the scale above zero when nobody has
    // logged time.
    double max = 1;
    for (const LedTimeRow& row : rows) max = std::max(max, double(row.seconds));
    auto* chart = new QWidget;
    auto* column = new QVBoxLayout(chart);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    // The rows share one shape, so the names, bars and values line up although each row is a
    // widget of its own.
    TimeBarRow::Shape shape;
    shape.nameWidth = 200;
    shape.valueWidth = 80;
    shape.barHeight = 22;
    for (const LedTimeRow& row : rows) {
        const QString time = timeShort(row.seconds);
        // The colour comes from the name, not from the position, so a member keeps it when the
        // order or the period changes.
        auto* line = new TimeBarRow(row.name, {{double(row.seconds), TlAvatar::colorFor(row.name)}}, max,
                                    timeText(time, tlTextRoles().bodyStrong, &TlColors::text, true), shape,
                                    row.name + QStringLiteral(", ") + time);
        m_rows.append(line);
        column->addWidget(line);
    }
    // Takes up the spare height, so a few bars stay together at the top instead of spreading over
    // the box.
    column->addStretch(1);
    // Done for each new chart, because the mark and the key's attachment belonged to the widget
    // deleted above.
    DeskBoundaryKey::markBoundary(chart);
    m_key->attach(chart);
    m_chartColumn = chart;
    m_chartHolder->layout()->addWidget(chart);
}

}  // namespace tallowen

#include "moc_team_lead_page.cpp"
