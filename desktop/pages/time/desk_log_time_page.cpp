/*
 * Shows an entry form for working time, totals for today and the week, a bar chart and a
 * filterable table of recent logs. The state watcher runs rebuild, which reads the watched
 * providers and refills each block; input in the form ends in refreshForm, which derives the
 * button's text and state. On submit the input is checked again and handed to logAndSay. Recent
 * logs are kept in m_logs and go through recentLogsShown, for the table as well as for the task
 * panel's steps. Remembered key strings keep a rebuild from resetting choices or replaying the
 * chart.
 */
#include "desktop/pages/time/desk_log_time_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_time_picker.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_date_sheet.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/time/application/my_time_entry.h"
#include "features/time/application/task_time.h"
#include "features/time/application/time_math.h"
#include "desktop/utils/desk_task_side.h"
#include "desktop/navigation/desk_router.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "core/widgets/tl_pill.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kLogTimeCalendar{0xe935};
constexpr TlIcon kLogTimeAdd{0xe145};
constexpr TlIcon kCheck{0xe5ca};

// Reads a typed number and forces it into 0 to high. Text that is no integer, an empty field or a
// number too large for an int counts as 0: with high 59, "75" gives 59 and "abc" gives 0.
int clamped(const QString& text, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, 0, high) : 0;
}

QString shortMinutes(int minutes) {
    return TimeMath::shortText(std::chrono::minutes(minutes));
}

TlLabel* logTimeLabel(const QString& text, const TlTextStyle& style, TlColorRole role = nullptr) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A titled, bordered card of the page.
QWidget* titledCard(const QString& title, QWidget* content, QWidget* trailing = nullptr) {
    class Card : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            const TlColors& c = TlTheme::of(this).colors();
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.border, 1));
            p.setBrush(c.surface);
            // Moving the outline half a pixel inwards puts the 1 px pen on whole pixels and keeps
            // it inside the widget, where it would otherwise be cut in half at the edges.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }
    };
    auto* card = new Card;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    // Without a title there is no head row, and a trailing widget would not be placed. The six
    // total tiles use the card this way.
    if (!title.isEmpty()) {
        auto* head = new QHBoxLayout;
        TlLabel* label = logTimeLabel(title, tlTextRoles().heading);
        head->addWidget(label, 1, Qt::AlignTop);
        if (trailing) {
            // The title stays whole, centred on the trailing part's first line; a trailing row that can wrap
            // (the filters) takes further lines instead.
            label->setMinimumWidth(label->sizeHint().width());
            // A trailing widget with no layout, or with an empty one, leaves the title at its own
            // height.
            if (QLayoutItem* first = trailing->layout() ? trailing->layout()->itemAt(0) : nullptr)
                label->setMinimumHeight(first->sizeHint().height());
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            head->addWidget(trailing, 0, Qt::AlignTop);
        }
        column->addLayout(head);
    }
    column->addWidget(content, 1);
    return card;
}

// The week's bars: billable below in green, non-billable above in red, the busiest day filling 100 px. The
// bars grow into view once, when they are first painted; the page makes new bars only when the days change.
class WeekBars : public QWidget {
public:
    explicit WeekBars(QList<WeekDayTime> days, QLocale locale)
        : m_days(std::move(days)), m_locale(std::move(locale)), m_in(new TlChartIn(this)) {
        setObjectName(QStringLiteral("weekBars"));
        // The height leaves room for a full column: 20 px for the day name below, 100 px for the
        // busiest day's bar and 18 px for the figure above it make 138 px.
        setMinimumHeight(150);
        QStringList names;
        // The chart is only painted, so its accessible name spells out the days with their totals
        // for screen readers.
        for (const WeekDayTime& day : m_days)
            names << formatDateSkeleton(day.day, "EEEE", m_locale) + QStringLiteral(": ") +
                         TimeMath::shortText(std::chrono::seconds(day.billable + day.nonBillable));
        setAccessibleName(names.join(QStringLiteral(", ")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        int most = 0;
        // The busiest day sets the scale. If it has 8 h (28800 s), a day with 4 h billable and 2 h
        // non-billable gets 14400 * 100 / 28800 = 50 px of green with 25 px of red on top.
        for (const WeekDayTime& day : m_days) most = std::max(most, day.billable + day.nonBillable);
        // An empty list counts as one column, which avoids a division by zero.
        const qreal column = width() / qreal(std::max<qsizetype>(1, m_days.size()));
        const qreal boxBottom = height() - 20;
        QFont small = tlTextRoles().micro.font();
        p.setFont(small);
        for (int i = 0; i < m_days.size(); ++i) {
            const WeekDayTime& day = m_days[i];
            const qreal x = i * column + column / 2;
            const int total = day.billable + day.nonBillable;
            p.setPen(c.text3);
            p.drawText(QRectF(i * column, boxBottom + 4, column, 16), Qt::AlignCenter,
                       formatDateSkeleton(day.day, "E", m_locale));
            // The day's name is already drawn at this point, so a day without time still has its
            // label. The test also keeps the division by most below away from zero.
            if (most <= 0 || total <= 0) continue;
            const qreal grown = m_in->t();
            const qreal green = day.billable * 100.0 / most * grown;
            const qreal red = day.nonBillable * 100.0 / most * grown;
            p.setPen(Qt::NoPen);
            p.setBrush(c.green);
            p.drawRoundedRect(QRectF(x - 11, boxBottom - green, 22, green), 3, 3);
            p.setBrush(tlWithAlpha(c.red, 0.75));
            p.drawRoundedRect(QRectF(x - 11, boxBottom - green - red, 22, red), 3, 3);
            p.setPen(c.text3);
            // The figure is placed from the grown heights, so it rises with the bar while the
            // chart animates.
            p.drawText(QRectF(i * column, boxBottom - green - red - 18, column, 16), Qt::AlignCenter,
                       TimeMath::shortText(std::chrono::seconds(total)));
        }
    }

private:
    QList<WeekDayTime> m_days;
    QLocale m_locale;
    TlChartIn* m_in;
};

// Logs the time, then says so: the notice follows the write, also when the page closed meanwhile.
QCoro::Task<> logAndSay(std::shared_ptr<MyTimeEntry> entry, QString taskId, QString projectId, std::chrono::minutes minutes,
                        QDateTime start, std::optional<QString> note, TlMessenger messenger, QString logged) {
    // The parameters are copies kept in the coroutine, so nothing here refers to the page once the
    // wait begins. If the write throws, the notice is skipped and the error goes to whoever awaits
    // this task.
    co_await entry->log(taskId, projectId, minutes, start, note);
    messenger.show(logged);
}

// Gives the text for the task, project and priority keys; any other key would get the priority as
// well, so the caller must sort times and dates itself. A log without a priority yields an empty
// text and comes first in ascending order.
QString recentSortText(const RecentTimeLog& log, const QString& key) {
    if (key == u"task") return log->taskName;
    if (key == u"project") return log->projectName;
    return log->priorityName.value_or(QString());
}

}  // namespace

// Filters first, then sorts a copy; the given list stays as it is. Within one filter any chosen
// value is enough, while the four filters must all agree, and an empty filter lets everything
// pass. With two projects and the status "Done" chosen, a log must belong to one of the two and be
// "Done". A log that has no status or priority drops out as soon as that filter has a choice.
QList<RecentTimeLog> recentLogsShown(const QList<RecentTimeLog>& logs, const RecentLogFilters& filters,
                                     const TlSort& sort) {
    QList<RecentTimeLog> shown;
    for (const RecentTimeLog& log : logs) {
        if (!filters.projects.isEmpty() && !filters.projects.contains(log->projectId)) continue;
        if (!filters.statuses.isEmpty() && (!log->statusName || !filters.statuses.contains(*log->statusName))) continue;
        if (!filters.priorities.isEmpty() && (!log->priorityName || !filters.priorities.contains(*log->priorityName)))
            continue;
        // The ids "yes" and "no" must match the options the constructor gives the fourth filter.
        // Choosing both has the same effect as choosing neither.
        if (!filters.billable.isEmpty() && !filters.billable.contains(log->billable ? QStringLiteral("yes") : QStringLiteral("no")))
            continue;
        shown.append(log);
    }
    const QString& key = sort.key;
    // Compares three ways: negative, zero or positive. Keys not named here, such as "date" and
    // "created", end at the last line and use the full creation time, even though their columns
    // show just the day or the hour.
    const auto compare = [&key](const RecentTimeLog& a, const RecentTimeLog& b) -> int {
        if (key == u"time") return a->timeSpent < b->timeSpent ? -1 : a->timeSpent > b->timeSpent ? 1 : 0;
        if (key == u"task" || key == u"project")
            return recentSortText(a, key).compare(recentSortText(b, key), Qt::CaseInsensitive);
        if (key == u"priority") return recentSortText(a, key).compare(recentSortText(b, key));
        return a->createdAt < b->createdAt ? -1 : b->createdAt < a->createdAt ? 1 : 0;
    };
    const bool ascending = sort.ascending;
    // Descending order tests for greater instead of reversing the sorted list, so logs that
    // compare equal keep their incoming order in both directions. A test with "or equal" would
    // break the strict ordering that std::stable_sort requires.
    std::stable_sort(shown.begin(), shown.end(), [&](const RecentTimeLog& a, const RecentTimeLog& b) {
        const int order = compare(a, b);
        return ascending ? order < 0 : order > 0;
    });
    return shown;
}

// Turns the form's input into minutes, where 0 means there is nothing to log yet. In duration mode
// "1" and "30" give 90. In range mode 09:15 to 10:45 gives 645 - 555 = 90, and a missing end gives
// 0. An end before the start also gives 0, so a range cannot run past midnight.
int logTimeMinutes(LogInputMode mode, const QString& hours, const QString& minutes, std::optional<QTime> start,
                   std::optional<QTime> end) {
    if (mode == LogInputMode::duration) return clamped(hours, 24) * 60 + clamped(minutes, 59);
    if (!start || !end) return 0;
    const int span = (end->hour() * 60 + end->minute()) - (start->hour() * 60 + start->minute());
    return std::clamp(span, 0, 1440);
}

// A range begins at its picked start, and minutes is not used. A duration has only a length, so
// its end is assumed: the current minute for today, or the midnight that closes any other day. For
// 90 minutes at 14:20:35, today's entry starts at 12:50 and yesterday's at 22:30. The result for
// today can fall on the day before, which submit checks.
QDateTime logTimeStart(LogInputMode mode, const QDate& day, int minutes, std::optional<QTime> start,
                       const QDateTime& now) {
    if (mode == LogInputMode::timeRange) return QDateTime(day, start.value_or(QTime(0, 0)));
    const QDateTime local = now.toLocalTime();
    const QDateTime end = day == local.date() ? QDateTime(day, QTime(local.time().hour(), local.time().minute()))
                                              : QDateTime(day.addDays(1), QTime(0, 0));
    return end.addSecs(-qint64(minutes) * 60);
}

DeskLogTimePage::DeskLogTimePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The day comes from the clock provider, the same source submit uses for its check against
    // future days.
    m_date = localToday(*container.read(clockProvider));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(logTimeLabel(l10n.deskLogTime(), tlTextRoles().headline));
    column->addWidget(logTimeLabel(l10n.deskLogTimeSubtitle(), tlTextRoles().body, &TlColors::text2));
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->setSpacing(16);
    m_formCard = titledCard(l10n.deskQuickEntry(), buildForm());
    m_top->addWidget(m_formCard, 0, Qt::AlignTop);
    m_summary = new QWidget;
    auto* side = new QVBoxLayout(m_summary);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(16);
    auto* tiles = new QGridLayout;
    tiles->setSpacing(12);
    // The order of these labels is shared with the colours below and with the values in showTiles,
    // which fills m_tiles by index. A change in one list has to be made in all three.
    const QList<QString> labels = {l10n.today(),      l10n.deskTodayBillable(), l10n.deskTodayNonBillable(),
                                   l10n.deskFrWeek(), l10n.deskWeekBillable(),  l10n.deskWeekNonBillable()};
    const TlColorRole colors[] = {&TlColors::primaryText, &TlColors::greenText, &TlColors::redText,
                                  &TlColors::primaryText, &TlColors::greenText, &TlColors::redText};
    for (int i = 0; i < 6; ++i) {
        auto* value = logTimeLabel(QStringLiteral("0m"), tlTextRoles().figureSmall, colors[i]);
        auto* box = new QWidget;
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(2);
        auto* label = logTimeLabel(labels[i], tlTextRoles().captionEmphasis, &TlColors::text2);
        label->setWrapping(true, 2);
        inner->addWidget(label);
        inner->addWidget(value);
        m_tiles.append(value);
        QWidget* tile = titledCard(QString(), box);
        tile->layout()->setContentsMargins(14, 10, 14, 10);
        // Three tiles to a row, today above the week: index 4 lands in row 1, column 1.
        tiles->addWidget(tile, i / 3, i % 3);
    }
    side->addLayout(tiles);
    m_week = new QWidget;
    new QVBoxLayout(m_week);
    m_week->layout()->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QWidget;
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(10);
    legendRow->addWidget(logTimeLabel(QStringLiteral("■ ") + l10n.billable(), tlTextRoles().micro, &TlColors::greenText));
    legendRow->addWidget(logTimeLabel(QStringLiteral("■ ") + l10n.nonBillable(), tlTextRoles().micro, &TlColors::redText));
    side->addWidget(titledCard(l10n.deskFrWeek(), m_week, legend));
    m_top->addWidget(m_summary, 1);
    column->addLayout(m_top);
    m_recent = new QWidget;
    new QVBoxLayout(m_recent);
    m_recent->layout()->setContentsMargins(0, 0, 0, 0);
    // The loading view and the table share this fixed height, so switching between them does not
    // move the page.
    m_recent->setFixedHeight(420);
    // The recent logs' filters, at the card title's right.
    auto* filters = new QWidget;
    auto* filterRow = new TlWrapLayout(filters, 8, 8);
    filterRow->setContentsMargins(0, 0, 0, 0);
    const QString filterTitles[] = {l10n.project(), l10n.status(), l10n.priority(), l10n.billable()};
    // The index ties a filter to its set: project, status, priority, billable. The same order is
    // used in the array below, in setRecentFilters and in offerRecentFilters. The first three
    // start without options and get them once logs are loaded.
    for (int i = 0; i < 4; ++i) {
        auto* filter = new DeskMultiFilter(filterTitles[i], {}, {});
        connect(filter, &DeskMultiFilter::changed, this, [this, i](const QSet<QString>& selected) {
            // Changing a copy of the current filters replaces one set and leaves the other three
            // as they were.
            RecentLogFilters next = m_recentFilters;
            QSet<QString>* sets[] = {&next.projects, &next.statuses, &next.priorities, &next.billable};
            *sets[i] = selected;
            setRecentFilters(next);
        });
        m_filters.append(filter);
        filterRow->addWidget(filter);
    }
    m_filters[3]->setOptions({{std::nullopt, QStringLiteral("yes"), l10n.deskYes()},
                              {std::nullopt, QStringLiteral("no"), l10n.deskNo()}});
    m_clearFilters = new TlTextButton(l10n.clearFilters(), &TlTextTheme::body);
    m_clearFilters->hide();
    connect(m_clearFilters, &TlTextButton::clicked, this, [this] { setRecentFilters({}); });
    filterRow->addWidget(m_clearFilters);
    column->addWidget(titledCard(l10n.deskRecentlyLogged(), m_recent, filters));
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // a tab stop with nothing to act on
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    placeBlocks();
    // The watcher comes last because its rebuild fills the form, the tiles, the week and the
    // recent logs, and so needs all those widgets to exist. The handler for a changed project uses
    // m_watcher as well.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskLogTimePage::~DeskLogTimePage() = default;

// Null until makeRecentTable has run, so callers have to check. The cast holds because that method
// is where m_recentTable is set, with this same row type.
TlDataTable<RecentTimeLog>* DeskLogTimePage::recentTable() const {
    return static_cast<TlDataTable<RecentTimeLog>*>(m_recentTable.data());
}

void DeskLogTimePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBlocks();
}

// From 900 px on the form keeps 400 px beside the totals and the bars; narrower, all three are stacked.
void DeskLogTimePage::placeBlocks() {
    const bool wide = width() >= 900;
    const QBoxLayout::Direction direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Resizing calls this often, so an unchanged arrangement returns early. The direction alone
    // would not do as a test: the layout starts out left to right, and a page that is wide from
    // the beginning would then miss the 400 px limit on the form.
    if (m_top->direction() == direction && m_formCard->maximumWidth() == (wide ? 400 : QWIDGETSIZE_MAX)) return;
    m_top->setDirection(direction);
    // Side by side, the form keeps its own height at the top of the row; stacked, it has no
    // alignment and fills its place.
    m_top->setAlignment(m_formCard, wide ? Qt::AlignTop : Qt::Alignment());
    m_top->setStretchFactor(m_summary, wide ? 1 : 0);
    if (wide) {
        m_formCard->setFixedWidth(400);
    } else {
        // setFixedWidth had set both the minimum and the maximum, so both have to be released
        // before the form can follow a narrow page.
        m_formCard->setMinimumWidth(0);
        m_formCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// Changes to the filters, by the user or by the clear button, come through here, which keeps
// m_recentFilters, the filter widgets, the clear button and the table in step.
void DeskLogTimePage::setRecentFilters(const RecentLogFilters& filters) {
    m_recentFilters = filters;
    const QSet<QString>* sets[] = {&filters.projects, &filters.statuses, &filters.priorities, &filters.billable};
    for (int i = 0; i < 4; ++i) {
        // The filter that reported the change already holds this set and is left alone; after
        // clearing, the ones that still had a choice are reset.
        if (m_filters[i]->selected() != *sets[i]) m_filters[i]->setSelected(*sets[i]);
    }
    m_clearFilters->setVisible(filters.count() > 0);
    showRecent();
}

// Filters and sorts the kept logs again and gives the table finished rows. Until a column is
// chosen the newest log comes first, and setSort tells the table which order the rows are in.
// Before the first logs arrive there is no table and nothing happens.
void DeskLogTimePage::showRecent() {
    if (TlDataTable<RecentTimeLog>* table = recentTable()) {
        const TlSort sort = m_recentSort.value_or(TlSort{QStringLiteral("date"), false});
        table->setSort(sort);
        table->setRows(recentLogsShown(m_logs, m_recentFilters, sort));
    }
}

// Builds the form and returns it for its card. The signals are connected after all the fields
// exist and hold their first values, so no handler runs on a half-built form; the texts that
// depend on state are left empty here and filled by refreshForm.
QWidget* DeskLogTimePage::buildForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto caption = [](const QString& text) {
        return logTimeLabel(text, tlTextRoles().bodyStrong, &TlColors::text2);
    };
    m_project = new TlComboField(l10n.project(), {}, QString());
    m_project->setHint(l10n.deskSelectProject());
    column->addWidget(m_project);
    auto* taskRow = new QHBoxLayout;
    taskRow->setSpacing(6);
    m_task = new TlComboField(l10n.deskColTask(), {}, QString());
    taskRow->addWidget(m_task, 1);
    m_addTask = new TlButton(QString(), TlButtonVariant::outline);
    m_addTask->setLeadingIcon(kLogTimeAdd);
    m_addTask->setCompact(true);
    m_addTask->setSemanticLabel(l10n.deskAddNewTask());
    m_addTask->setToolTip(l10n.deskAddNewTask());
    taskRow->addWidget(m_addTask, 0, Qt::AlignBottom);  // beside the field's box, under its label
    column->addLayout(taskRow);
    m_modeSwitch = new DeskSegmented({int(LogInputMode::duration), int(LogInputMode::timeRange)}, int(m_mode),
                                     [this](const QVariant& v) {
                                         // The catalogue is fetched on each call instead of being
                                         // captured, so the names follow the language in use at
                                         // that moment.
                                         const AppLocalizations& t = tlCatalogue(this);
                                         return v.toInt() == int(LogInputMode::timeRange) ? t.deskTimeRange() : t.deskDuration();
                                     });
    column->addWidget(m_modeSwitch);
    column->addWidget(caption(l10n.logDate()));
    m_day = new TlButton(QString(), TlButtonVariant::outline);
    m_day->setCompact(true);
    m_day->setLeadingIcon(kLogTimeCalendar);
    column->addWidget(m_day);
    m_durationRow = new QWidget;
    auto* durations = new QHBoxLayout(m_durationRow);
    durations->setContentsMargins(0, 0, 0, 0);
    durations->setSpacing(8);
    m_hours = new TlTextField(l10n.deskHours());
    m_minutes = new TlTextField(l10n.deskMinutes());
    m_hours->setText(QStringLiteral("0"));
    m_minutes->setText(QStringLiteral("30"));
    m_hours->setInputHints(Qt::ImhDigitsOnly);
    m_minutes->setInputHints(Qt::ImhDigitsOnly);
    durations->addWidget(m_hours, 1);
    durations->addWidget(m_minutes, 1);
    column->addWidget(m_durationRow);
    m_rangeRow = new QWidget;
    auto* ranges = new QHBoxLayout(m_rangeRow);
    ranges->setContentsMargins(0, 0, 0, 0);
    ranges->setSpacing(8);
    m_startButton = new TlButton(QString(), TlButtonVariant::outline);
    m_endButton = new TlButton(QString(), TlButtonVariant::outline);
    m_startButton->setCompact(true);
    m_endButton->setCompact(true);
    ranges->addWidget(m_startButton, 1);
    ranges->addWidget(m_endButton, 1);
    column->addWidget(m_rangeRow);
    column->addWidget(caption(l10n.deskColDescription()));
    m_note = new TlTextArea(l10n.logDescriptionHint(), 2, 2);
    m_note->setAccessibleName(l10n.deskColDescription());
    column->addWidget(m_note);
    m_problem = logTimeLabel(QString(), tlTextRoles().bodyEmphasis, &TlColors::redText);
    m_problem->setWrapping(true);
    m_problem->hide();
    column->addWidget(m_problem);
    m_submit = new TlButton(QString(), TlButtonVariant::primary);
    m_submit->setLeadingIcon(kCheck);
    m_submit->setExpand(true);
    m_submit->setMinimumButtonHeight(40);
    column->addWidget(m_submit);

    // The old project's tasks go before the rebuild asks for the new ones. Clearing m_tasksKey
    // matters when the user moves from project A to B and back to A before B's tasks arrive: the
    // key would still match A's, and the emptied list would not be filled again.
    connect(m_project, &TlComboField::changed, this, [this] {
        m_task->setOptions({});
        m_task->setCurrent(QString());
        m_tasksKey.clear();
        m_problem->hide();
        m_watcher->rebuild();
    });
    connect(m_task, &TlComboField::changed, this, [this] { refreshForm(); });
    connect(m_hours, &TlTextField::edited, this, [this] { refreshForm(); });
    connect(m_minutes, &TlTextField::edited, this, [this] { refreshForm(); });
    connect(m_modeSwitch, &DeskSegmented::changed, this, [this](const QVariant& v) { setMode(LogInputMode(v.toInt())); });
    connect(m_addTask, &QAbstractButton::clicked, this, [this] {
        const QString projectId = m_project->current();
        if (projectId.isEmpty()) return;
        TlOverlayRoute* route = showQuickAddSheet(this, m_container, {.projectId = projectId});
        // Closing the sheet drops the loaded task lists of all projects, so a task just added can
        // be chosen; this happens also when nothing was added.
        connect(route, &TlOverlayRoute::closed, this, [this] { m_container.invalidateFamily(&loggableTasksProvider); });
    });
    connect(m_day, &QAbstractButton::clicked, this, [this] {
        const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
        // Noon stands for the chosen day, since midnight does not exist on some days in time zones
        // that change their clocks then.
        runFor(this, showDateSheet(this, QDateTime(m_date, QTime(12, 0)), now, tlCatalogue(this).logDate()),
               [this](const std::optional<DateSheetResult>& result) {
                   // A dismissed sheet, or a result without a date, leaves the day as it was.
                   if (result && result->date) setDate(result->date->toLocalTime().date());
               });
    });
    // Opens the picker for one end of the range. An end not yet set is offered the current time,
    // but that is stored only if the user confirms it. The other end is read when the picker
    // closes, so setRange passes it on unchanged.
    const auto pickTime = [this](bool start) {
        const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
        const std::optional<QTime> current = start ? m_start : m_end;
        const QTime initial = current.value_or(QTime(now.time().hour(), now.time().minute()));
        const AppLocalizations& t = tlCatalogue(this);
        runFor(this, showTlTimePicker(this, initial, start ? t.logStart() : t.logEnd()),
               [this, start](const std::optional<QTime>& picked) {
                   if (!picked) return;
                   if (start) setRange(*picked, m_end);
                   else setRange(m_start, *picked);
               });
    };
    connect(m_startButton, &QAbstractButton::clicked, this, [pickTime] { pickTime(true); });
    connect(m_endButton, &QAbstractButton::clicked, this, [pickTime] { pickTime(false); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });
    return form;
}

// Takes any day, a future one included; submit is where days are refused.
void DeskLogTimePage::setDate(const QDate& day) {
    m_date = day;
    refreshForm();
}

// Only the mode changes: hours, minutes and the range keep their values, so switching back shows
// what was entered before.
void DeskLogTimePage::setMode(LogInputMode mode) {
    m_mode = mode;
    m_modeSwitch->setSelected(int(mode));
    refreshForm();
}

void DeskLogTimePage::setRange(std::optional<QTime> start, std::optional<QTime> end) {
    m_start = start;
    m_end = end;
    refreshForm();
}

// Derives everything visible in the form from the current choices and changes none of them, so it
// can run after any change. Code that sets m_date, m_mode, m_start, m_end or m_busy directly has
// to call it, or the form shows old values.
void DeskLogTimePage::refreshForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const bool hasProject = !m_project->current().isEmpty();
    m_task->setEnabled(hasProject);
    m_task->setHint(hasProject ? l10n.deskSelectTask() : l10n.deskSelectProjectFirst());
    m_addTask->setVisible(hasProject);
    m_day->setText(formatDateSkeleton(m_date, "yMMMEd", locale));
    m_durationRow->setVisible(m_mode == LogInputMode::duration);
    m_rangeRow->setVisible(m_mode == LogInputMode::timeRange);
    const auto timeText = [&](const std::optional<QTime>& time) {
        return time ? formatSkeleton(QDateTime(m_date, *time), "jm", locale) : l10n.notSet();
    };
    m_startButton->setText(l10n.logStart() + QStringLiteral(": ") + timeText(m_start));
    m_endButton->setText(l10n.logEnd() + QStringLiteral(": ") + timeText(m_end));
    const int minutes = logTimeMinutes(m_mode, m_hours->text(), m_minutes->text(), m_start, m_end);
    // With no usable time the button carries the plain action name, otherwise the amount it will
    // log.
    m_submit->setText(minutes > 0 ? l10n.deskLogDuration(shortMinutes(minutes)) : l10n.deskLogTime());
    const bool complete = hasProject && !m_task->current().isEmpty() && minutes > 0 &&
                          (m_mode == LogInputMode::duration || (m_start && m_end));
    // While a write is running the button stays disabled, which keeps a second click from logging
    // the same time twice.
    m_submit->setEnabled(complete && !m_busy);
    m_submit->setLoading(m_busy);
}

// Checks the input in order and starts the write. A wrong day gets a message, while missing input
// returns silently, since the button is disabled in that state anyway.
void DeskLogTimePage::submit() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    const QDate today = localDate(now);
    const int minutes = logTimeMinutes(m_mode, m_hours->text(), m_minutes->text(), m_start, m_end);
    const auto showProblem = [this](const QString& text) {
        m_problem->setText(text);
        m_problem->setVisible(!text.isEmpty());
    };
    if (m_date > today) return showProblem(l10n.deskNoFutureTime());
    // A project without a known start gives an invalid date, which skips the check. The start day
    // itself is allowed.
    const QDate projectStart = m_projectStarts.value(m_project->current());
    if (projectStart.isValid() && m_date < projectStart)
        return showProblem(l10n.deskBeforeProjectStart(formatDateSkeleton(projectStart, "yMMMd", QLocale(l10n.localeName()))));
    const QString projectId = m_project->current();
    const QString taskId = m_task->current();
    if (projectId.isEmpty() || taskId.isEmpty() || minutes <= 0) return;
    if (m_mode == LogInputMode::timeRange && (!m_start || !m_end)) return;
    // At 01:00 today a duration of 90 minutes starts at 23:30 yesterday and is refused below; 60
    // minutes start exactly at 00:00 and pass.
    const QDateTime start = logTimeStart(m_mode, m_date, minutes, m_start, now);
    // Logged on today, a duration longer than the day so far would begin before midnight and end now: it
    // is refused like a day in the future rather than moved past the present.
    if (m_mode == LogInputMode::duration && m_date == today && start.date() < today)
        return showProblem(l10n.deskNoFutureTime());
    // Busy is set before refreshForm so that this call already shows the loading state, and an
    // earlier message is removed at the same time.
    m_busy = true;
    showProblem(QString());
    refreshForm();
    // The messenger, the entry and the finished text are fetched now, because the page may be gone
    // when the write ends and the fields are reset afterwards.
    const TlMessenger messenger = TlMessenger::of(this);
    const QString note = m_note->text().trimmed();
    const auto entry = m_container.read(myTimeEntryProvider);
    const QString logged = l10n.timerStoppedLogged(shortMinutes(minutes));
    runFor(
        this,
        logAndSay(entry, taskId, projectId, std::chrono::minutes(minutes), start,
                  note.isEmpty() ? std::nullopt : std::optional<QString>(note), messenger, logged),
        [this] {
            // The time, the range and the note go back to their starting values, while project,
            // task, day and mode stay for the next entry.
            m_hours->setText(QStringLiteral("0"));
            m_minutes->setText(QStringLiteral("30"));
            m_start.reset();
            m_end.reset();
            m_note->setText(QString());
            m_busy = false;
            refreshForm();
        },
        [this, showProblem](const AppException& error) {
            // After a failure the input stays in place, so the user can try again without typing
            // it a second time.
            m_busy = false;
            showProblem(errorMessage(tlCatalogue(this), error));
            refreshForm();
        });
}

// The order matters: showProjectChoices may drop the chosen project, showTaskChoices depends on
// that project, and refreshForm reads both. The three blocks after it do not depend on the form.
void DeskLogTimePage::rebuild() {
    showProjectChoices();
    showTaskChoices();
    refreshForm();
    showTiles();
    showWeek();
    showRecentLogs();
}

// The projects one may log time on.
void DeskLogTimePage::showProjectChoices() {
    const AsyncValue<QList<TeamProjectLookup>> projects = m_watcher->watch(loggableProjectsProvider);
    // While the projects load for the first time or have no value, the present choices stay as
    // they are.
    if (const auto* list = projects.valueOrNull()) {
        // A rebuild also comes from other providers, so the ids joined in order tell whether the
        // list really changed. An equal key leaves the combo field alone.
        QString key;
        for (const TeamProjectLookup& p : *list) key += p->id + u',';
        if (key != m_projectsKey) {
            m_projectsKey = key;
            QList<TlComboOption> options;
            m_projectStarts.clear();
            bool kept = false;
            for (const TeamProjectLookup& p : *list) {
                options.append({p->id, p->name});
                // Start days are kept by project id in local time, the form in which submit
                // compares them with the chosen day. Projects without one get no entry.
                if (p->startDate) m_projectStarts.insert(p->id, p->startDate->toLocalTime().date());
                kept = kept || p->id == m_project->current();
            }
            m_project->setOptions(options);
            if (!kept && !m_project->current().isEmpty()) {  // a project no longer offered is chosen no more
                m_project->setCurrent(QString());
                m_task->setOptions({});
                m_task->setCurrent(QString());
                m_tasksKey.clear();
            }
        }
    }
}

// The chosen project's tasks.
void DeskLogTimePage::showTaskChoices() {
    const QString projectId = m_project->current();
    if (!projectId.isEmpty()) {
        // The task list is asked for only while a project is chosen; otherwise the field keeps the
        // empty options set when the project went away.
        const AsyncValue<QList<LoggableTask>> tasks = m_watcher->watch(loggableTasksProvider(LoggableTasksKey{projectId, QString()}));
        if (const auto* list = tasks.valueOrNull()) {
            // Tasks are named by their key ("TLW-4") as everywhere else, once the project's key is known.
            const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(projectId));
            const ProjectDetail* project = detail.valueOrNull();
            // Stays empty while the detail is loading, after an error or when the project has no
            // key. The tasks can then be chosen already, under their plain names.
            const QString projectKey = project && !detail.hasError() ? (*project)->key.value_or(QString()).trimmed() : QString();
            // The project's key is part of the comparison, so the labels are written again when
            // the detail arrives after the tasks: "p1::t1,t2," becomes "p1:TLW:t1,t2,".
            QString key = projectId + u':' + projectKey + u':';
            for (const LoggableTask& t : *list) key += t.id + u',';
            if (key != m_tasksKey) {
                m_tasksKey = key;
                const QString chosen = m_task->current();
                QList<TlComboOption> options;
                bool kept = false;
                for (const LoggableTask& t : *list) {
                    const QString number = QString::number(t.taskNo);
                    // With the key "TLW" and number 4 the label starts with "TLW-4", followed by
                    // the task's name. Without a key, or with a number of 0 or less, the name
                    // comes first and the number follows after " #".
                    options.append({t.id, projectKey.isEmpty() || t.taskNo <= 0
                                              ? t.name + QStringLiteral(" #") + number
                                              : projectKey + u'-' + number + QStringLiteral("  ") + t.name});
                    kept = kept || t.id == chosen;
                }
                m_task->setOptions(options);
                // Relabelling keeps the chosen task; only one that is no longer in the list is
                // dropped. The refreshForm that follows in rebuild then disables the button.
                if (!kept) m_task->setCurrent(QString());
            }
        }
    }
}

// Today's and this week's totals.
void DeskLogTimePage::showTiles() {
    const AsyncValue<MyTimeSummary> summary = m_watcher->watch(myTimeSummaryProvider);
    const MyTimeSummary* s = summary.valueOrNull();
    // Seconds, in the order in which the constructor made the tiles. Without a summary all six
    // show zero time.
    const int values[] = {s ? (*s)->todayTotal : 0,      s ? (*s)->todayBillable : 0, s ? (*s)->todayNonBillable : 0,
                          s ? (*s)->weekTotal : 0,       s ? (*s)->weekBillable : 0,  s ? (*s)->weekNonBillable : 0};
    for (int i = 0; i < 6; ++i) m_tiles[i]->setText(TimeMath::shortText(std::chrono::seconds(values[i])));
}

void DeskLogTimePage::showWeek() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // New bars (which grow into view) only when the days change; otherwise the shown ones stay still.
    const AsyncValue<QList<WeekDayTime>> week = m_watcher->watch(myWeekProvider);
    const QList<WeekDayTime>* days = week.valueOrNull();
    // A week that is still loading or has failed counts as having no days and shows the text for
    // missing data.
    const QList<WeekDayTime> shownDays = days ? *days : QList<WeekDayTime>();
    // The bars are kept while the days stand; new days make new bars, which grow into view.
    if (!m_weekParts) m_weekParts = new TlKeyedChildren(m_week->layout());
    if (shownDays != m_barDays || m_weekParts->count() == 0) {
        // The counter becomes part of the bars' key. Equal days leave it at, say, "bars:3", under
        // which the present widget is kept; changed days make it "bars:4" and so a new chart.
        if (shownDays != m_barDays) ++m_barsMade;
        m_barDays = shownDays;
    }
    if (shownDays.isEmpty()) {
        m_weekParts->setParts({{QStringLiteral("none"),
                                [] { return logTimeLabel(QString(), tlTextRoles().body, &TlColors::text3); },
                                [&l10n](QWidget* w) { static_cast<TlLabel*>(w)->setText(l10n.deskNoDataYet()); }}});
    } else {
        m_weekParts->setParts({{QStringLiteral("bars:%1").arg(m_barsMade), [shownDays, locale] { return new WeekBars(shownDays, locale); }}});
    }
    // Null while the text for missing data is shown, so m_bars refers only to a real chart.
    m_bars = shownDays.isEmpty() ? nullptr : m_weekParts->widgets().value(0);
}

void DeskLogTimePage::showRecentLogs() {
    const AsyncValue<QList<RecentTimeLog>> recent = m_watcher->watch(recentTimeLogsProvider);
    // The loading or failed view stands in its own place: the table below it (with its filters and scroll
    // position) is made once and kept while the logs load again.
    if (!m_recentState) {
        m_recentState = new TlStatePart;
        m_recentState->setLoadingRows(6);
        m_recent->layout()->addWidget(m_recentState);
    }
    const QList<RecentTimeLog>* logs = recent.valueOrNull();
    // The list is used only after this test has passed, since there may be none while loading or
    // after an error. The callback drops the provider's result, which makes it load again.
    if (!m_recentState->follow(recent, [this] { m_container.invalidate(recentTimeLogsProvider); })) {
        if (m_recentTable) m_recentTable->hide();
        return;
    }
    // This has to come before the table is filled: it stores the logs in m_logs, from which
    // showRecent takes its rows.
    offerRecentFilters(*logs);
    if (!m_recentTable) m_recent->layout()->addWidget(makeRecentTable());
    m_recentTable->show();
    showRecent();
}

// The filters offer what the loaded logs hold, in the order they first appear.
void DeskLogTimePage::offerRecentFilters(const QList<RecentTimeLog>& logs) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Unchanged logs leave the options alone. The test for the table lets the very first call
    // through even when the list is empty and so equals the initial m_logs.
    if (logs == m_logs && m_recentTable) return;
    m_logs = logs;
    QList<DeskFilterOption> projectOptions, statusOptions, priorityOptions;
    QSet<QString> seenProjects, seenStatuses, seenPriorities;
    for (const RecentTimeLog& log : m_logs) {
        // Projects are told apart by id and shown by name, so two with the same name stay separate
        // options. Statuses use the name for both, and priorities keep the stored name as id with
        // a translated label. Empty values are not offered.
        if (!log->projectId.isEmpty() && !seenProjects.contains(log->projectId)) {
            seenProjects.insert(log->projectId);
            projectOptions.append({std::nullopt, log->projectId, log->projectName});
        }
        if (log->statusName && !log->statusName->isEmpty() && !seenStatuses.contains(*log->statusName)) {
            seenStatuses.insert(*log->statusName);
            statusOptions.append({std::nullopt, *log->statusName, *log->statusName});
        }
        if (log->priorityName && !log->priorityName->isEmpty() && !seenPriorities.contains(*log->priorityName)) {
            seenPriorities.insert(*log->priorityName);
            priorityOptions.append({std::nullopt, *log->priorityName, priorityLabel(l10n, *log->priorityName)});
        }
    }
    // The indexes follow the order in which the constructor made the filters; the fourth, for
    // billable, has fixed options and is not touched.
    m_filters[0]->setOptions(projectOptions);
    m_filters[1]->setOptions(statusOptions);
    m_filters[2]->setOptions(priorityOptions);
}

// The table of recent logs, made once the first logs are there.
QWidget* DeskLogTimePage::makeRecentTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    auto* table = new TlDataTable<RecentTimeLog>;
    m_recentTable = table;
    tlBindTexts(table, [table](const AppLocalizations& l10n) { table->setAccessibleName(l10n.deskRecentlyLogged()); });
    table->setRowKey([](const RecentTimeLog& r) { return r->id; });
    // The keys come back through sortRequested and are compared by name in recentLogsShown.
    // Renaming "time" or "project" only here would make that column sort by creation time without
    // any error.
    table->setColumns({
        {.key = "task", .label = l10n.deskColTask(), .text = [](const RecentTimeLog& r) { return r->taskName; }, .width = 300, .resizable = true},
        {.key = "project", .label = l10n.project(), .text = [](const RecentTimeLog& r) { return r->projectName; }, .width = 190, .resizable = true},
        {.key = "status", .label = l10n.status(), .cell = [](const RecentTimeLog& r, QWidget* reuse) -> QWidget* {
             return tlPillCell(reuse, r->statusName.value_or(QString()), TlTone::gray,
                               r->statusColor ? std::optional(colorFromHex(*r->statusColor)) : std::nullopt);
         }, .width = 130, .resizable = true},
        {.key = "priority", .label = l10n.priority(), .cell = [this](const RecentTimeLog& r, QWidget* reuse) -> QWidget* {
             const QString name = r->priorityName.value_or(QString());
             return tlPillCell(reuse, priorityLabel(tlCatalogue(this), name), priorityToneOfName(name));
         }, .width = 110, .resizable = true},
        {.key = "billable", .label = l10n.billable(), .text = [yes = l10n.deskYes(), no = l10n.deskNo()](const RecentTimeLog& r) { return r->billable ? yes : no; }, .width = 90, .resizable = true},
        {.key = "time", .label = l10n.deskFbtColTime(), .text = [](const RecentTimeLog& r) { return TimeMath::shortText(std::chrono::seconds(r->timeSpent)); }, .width = 90, .numeric = true, .resizable = true},
        {.key = "date", .label = l10n.logDate(), .text = [locale](const RecentTimeLog& r) { return formatSkeleton(r->createdAt, "MMMd", locale); }, .width = 100, .resizable = true},
        {.key = "created", .label = l10n.deskCreatedTime(), .text = [locale](const RecentTimeLog& r) { return formatSkeleton(r->createdAt, "Hm", locale); }, .width = 100, .resizable = true},
    });
    table->setSortEnabled(true);
    table->setEmptyView(new TlEmptyState(
        l10n.noTimeLogsTitle(), {.message = l10n.deskNoTimeLogsBody(), .icon = TlIcon{0xe8b5}, .compact = true}));
    connect(table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        // The request is only remembered; showRecent then does the sorting and hands the table its
        // new rows.
        m_recentSort = sort;
        showRecent();
    });
    // The side panel steps through the shown rows' tasks, each once.
    table->onOpen([this](const RecentTimeLog& r) {
        // Filters and sort are read at the moment of opening, so the steps match the rows on
        // screen. Rows for the tasks A, B and A give the steps A, B.
        QList<TaskKey> steps;
        const TlSort sort = m_recentSort.value_or(TlSort{QStringLiteral("date"), false});
        for (const RecentTimeLog& log : recentLogsShown(m_logs, m_recentFilters, sort)) {
            const TaskKey key{log->projectId, log->taskId};
            if (!steps.contains(key)) steps.append(key);
        }
        openTask({r->projectId, r->taskId}, steps);
    });
    return table;
}

void DeskLogTimePage::openTask(const TaskKey& key, const QList<TaskKey>& steps) {
    // The call can come from the open panel itself when the user steps to another task, so the old
    // panel is deleted later and not in the middle of its own signal.
    if (m_panel) m_panel->deleteLater();
    // The recent logs name tasks of several projects: a step opens its neighbour in the neighbour's project.
    const auto closed = [this] {
        if (m_panel) m_panel->deleteLater();
        // Time may have been logged or changed in the panel, so closing it reloads the logs, the
        // totals and the week together.
        m_container.invalidate(recentTimeLogsProvider);
        m_container.invalidate(myTimeSummaryProvider);
        m_container.invalidate(myWeekProvider);
    };
    // An empty list of steps becomes the opened task alone. The same list is handed on with each
    // step, so the order stays fixed while the user moves through it, even if the table changes.
    m_panel = showDeskTaskSide(this, m_container,
                               {.task = key,
                                .steps = steps.isEmpty() ? QList<TaskKey>{key} : steps,
                                .open = [this, steps](const TaskKey& next) { openTask(next, steps); },
                                .close = closed})
                  .side;
}

}  // namespace tallowen

#include "moc_desk_log_time_page.cpp"
