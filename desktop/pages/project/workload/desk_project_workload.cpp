#include "desktop/pages/project/workload/desk_project_workload.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_icon.h"
#include "core/utils/clock.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/insights/insights_parts.h"
#include "desktop/pages/project/workload/desk_workload_calendar.h"
#include "desktop/pages/project/workload/desk_workload_chart.h"
#include "desktop/pages/project/workload/workload_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kSpeed{0xe9e4};
constexpr TlIcon kFilterOff{0xeb32};

QColor levelColor(const TlColors& c, ProjectWlLevel level) {
    switch (level) {
        case ProjectWlLevel::over: return c.red;
        case ProjectWlLevel::onTrack: return c.green;
        case ProjectWlLevel::under: return c.amber;
    }
    return c.amber;
}

// A focusable row that runs `activate` on a click, Return, Enter or Space, with a focus ring.
class Fill : public QWidget {
public:
    explicit Fill(TlColorRole role, int indent = 0) : m_role(role), m_indent(indent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect().adjusted(m_indent, 0, 0, 0), TlContext::tl(this).*m_role);
    }

private:
    TlColorRole m_role;
    int m_indent;
};

// The utilisation meter: 90 x 6, rounded, filled to the share in the level colour. It grows with the
// chart entrance when `grow` is set (the table's first show); a table rebuilt for the same period (a
// member opened or closed, a filter changed) draws it full at once.
class Meter : public QWidget {
public:
    Meter(double share, QColor color, bool grow) : m_share(share), m_color(std::move(color)) {
        setObjectName(QStringLiteral("utilisation"));
        setFixedSize(90, 6);
        if (grow) m_value = new TlChartValue(this, share);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlContext::tl(this).muted);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        const double share = std::clamp(m_value ? m_value->current() : m_share, 0.0, 1.0);
        if (share <= 0) return;
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 0, std::max(6.0, width() * share), height()), 3, 3);
    }

private:
    double m_share;
    QColor m_color;
    TlChartValue* m_value = nullptr;
};

TlLabel* text(const QString& value, qreal size, int weight, TlColorRole color) {
    auto* label = new TlLabel(value);
    label->setFixedStyle(TlTextStyle{size, weight, 1.3, 0, {}, false}, color);
    return label;
}

QLocale screenLocale(const QObject* place) { return insightsLocale(place); }

}  // namespace

QString deskWorkloadHours(const QObject* place, double hours) {
    return tlCatalogue(place).deskSchHours(patternNumber(hours, QStringLiteral("0.#"), screenLocale(place)));
}

DeskWorkloadDot::DeskWorkloadDot(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    setFixedSize(8, 8);
}

void DeskWorkloadDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}

DeskProjectWorkload::DeskProjectWorkload(Container& container, QString projectId,
                                         std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    const QDate now = today();
    m_period = ProjectWlPeriod{ProjectWlRange::week, projectWlMonday(now), now};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    auto* divider = new Fill(&TlColors::border);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    auto* holder = new QWidget;
    m_contentLayout = new QVBoxLayout(holder);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder, 1);
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskProjectWorkload::~DeskProjectWorkload() = default;

QDate DeskProjectWorkload::today() const { return m_container.read(clockProvider)->now().toLocalTime().date(); }

WorkloadQuery DeskProjectWorkload::query() const { return projectWlQuery(m_projectId, m_period); }

void DeskProjectWorkload::buildToolbar() {
    auto* bar = new QWidget;
    auto* outer = new QHBoxLayout(bar);
    outer->setContentsMargins(24, 12, 24, 12);
    outer->setSpacing(8);
    auto* wrapped = new QWidget;
    wrapped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new TlWrapLayout(wrapped, 8, 8);
    outer->addWidget(wrapped, 1);
    m_ranges = new DeskSegmented(
        {QVariant(int(ProjectWlRange::week)), QVariant(int(ProjectWlRange::month)), QVariant(int(ProjectWlRange::custom))},
        QVariant(int(m_period.range)), [this](const QVariant& v) {
            const AppLocalizations& l10n = tlCatalogue(this);
            switch (ProjectWlRange(v.toInt())) {
                case ProjectWlRange::week: return l10n.deskWlRangeWeek();
                case ProjectWlRange::month: return l10n.deskWlRangeMonth();
                case ProjectWlRange::custom: return l10n.deskPwRangeCustom();
            }
            return QString();
        });
    connect(m_ranges, &DeskSegmented::changed, this, [this](const QVariant& v) {
        const auto range = ProjectWlRange(v.toInt());
        if (range == ProjectWlRange::custom) {
            pickCustom();
        } else {
            setRange(range);
        }
    });
    row->addWidget(m_ranges);
    auto* previous = new TlIconButton(TlIcons::chevronLeft, QString(), 32);
    connect(previous, &TlIconButton::clicked, this, [this] { shift(-1); });
    row->addWidget(previous);
    auto* todayButton = new TlButton(QString(), TlButtonVariant::secondary);
    todayButton->setCompact(true);
    todayButton->setMinimumButtonHeight(32);
    connect(todayButton, &TlButton::clicked, this, [this] { goToday(); });
    row->addWidget(todayButton);
    auto* next = new TlIconButton(TlIcons::chevronRight, QString(), 32);
    connect(next, &TlIconButton::clicked, this, [this] { shift(1); });
    row->addWidget(next);
    m_rangeLabel = text(QString(), 14, 700, &TlColors::text);
    row->addWidget(m_rangeLabel);
    m_views = new DeskSegmented(
        {QVariant(int(ProjectWlView::table)), QVariant(int(ProjectWlView::chart)), QVariant(int(ProjectWlView::calendar))},
        QVariant(int(m_view)), [this](const QVariant& v) {
            const AppLocalizations& l10n = tlCatalogue(this);
            switch (ProjectWlView(v.toInt())) {
                case ProjectWlView::table: return l10n.deskPwViewTable();
                case ProjectWlView::chart: return l10n.deskPwViewChart();
                case ProjectWlView::calendar: return l10n.deskCalendar();
            }
            return QString();
        });
    connect(m_views, &DeskSegmented::changed, this, [this](const QVariant& v) { setView(ProjectWlView(v.toInt())); });
    row->addWidget(m_views);
    m_filters = new QWidget;
    auto* filters = new QHBoxLayout(m_filters);
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(8);
    m_memberChip = new DeskMultiFilter(QString(), {}, {});
    connect(m_memberChip, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) { setMemberFilter(ids); });
    filters->addWidget(m_memberChip);
    m_levelChip = new DeskMultiFilter(QString(), {}, {});
    connect(m_levelChip, &DeskMultiFilter::changed, this, [this](const QSet<QString>& l) { setLevelFilter(l); });
    filters->addWidget(m_levelChip);
    m_filters->hide();
    row->addWidget(m_filters);
    auto* refreshButton = new TlIconButton(TlIcons::refresh, QString(), 32);
    connect(refreshButton, &TlIconButton::clicked, this, [this] { refresh(); });
    outer->addWidget(refreshButton, 0, Qt::AlignTop);
    tlBindTexts(bar, [this, previous, next, todayButton, refreshButton](const AppLocalizations& l10n) {
        previous->setToolTip(l10n.deskPrevious());
        previous->setAccessibleName(l10n.deskPrevious());
        next->setToolTip(l10n.deskNext());
        next->setAccessibleName(l10n.deskNext());
        todayButton->setText(l10n.today());
        refreshButton->setToolTip(l10n.iccRefresh());
        refreshButton->setAccessibleName(l10n.iccRefresh());
        m_memberChip->setTitle(l10n.deskPfColMembers());
        m_levelChip->setTitle(l10n.deskPwLevel());
        m_levelChip->setOptions({{TlContext::tl(this).red, QStringLiteral("over"), l10n.deskPwStatOver()},
                                 {TlContext::tl(this).amber, QStringLiteral("under"), l10n.deskPwStatUnder()}});
    });
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void DeskProjectWorkload::setView(ProjectWlView view) {
    m_views->setSelected(QVariant(int(view)));
    if (view == m_view) return;
    m_view = view;
    m_freshView = true;
    m_watcher->rebuild();
}

void DeskProjectWorkload::setRange(ProjectWlRange range) {
    m_period = projectWlSetRange(m_period, range, today());
    m_watcher->rebuild();
}

void DeskProjectWorkload::setCustom(QDate start, QDate end) {
    if (!start.isValid() || !end.isValid()) return;
    m_period.range = ProjectWlRange::custom;
    m_period.start = start;
    m_period.customEnd = end;
    m_watcher->rebuild();
}

void DeskProjectWorkload::shift(int step) {
    m_period = projectWlShift(m_period, step);
    m_watcher->rebuild();
}

void DeskProjectWorkload::goToday() {
    setRange(m_period.range == ProjectWlRange::custom ? ProjectWlRange::week : m_period.range);
}

void DeskProjectWorkload::refresh() { m_container.invalidate(*projectWorkloadProvider(query())); }

void DeskProjectWorkload::setMemberFilter(const QSet<QString>& ids) {
    m_memberFilter = ids;
    m_watcher->rebuild();
}

void DeskProjectWorkload::setLevelFilter(const QSet<QString>& levels) {
    m_levelFilter = levels;
    m_watcher->rebuild();
}

void DeskProjectWorkload::toggleMember(const QString& memberId) {
    if (!m_expanded.remove(memberId)) m_expanded.insert(memberId);
    m_watcher->rebuild();
}

void DeskProjectWorkload::pickCustom() {
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), m_period.start, m_period.end());
    auto* dialog = new TlDialog(tlCatalogue(this).deskPwRangeCustom(), {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& from, const QDate& to) {
        route->close(QStringList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    });
    connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // The route's signal is tied to this tab: a result after the tab has gone is dropped.
    connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& result) {
        const QStringList days = result.toStringList();
        if (days.size() != 2) {
            m_ranges->setSelected(QVariant(int(m_period.range)));
            return;
        }
        setCustom(QDate::fromString(days.at(0), Qt::ISODate), QDate::fromString(days.at(1), Qt::ISODate));
    });
    picker->setFocus(Qt::OtherFocusReason);
}

void DeskProjectWorkload::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_ranges->setSelected(QVariant(int(m_period.range)));
    m_rangeLabel->setText(projectWlRangeLabel(m_period, screenLocale(this)));
    const WorkloadQuery q = query();
    const AsyncValue<QList<WorkloadMember>> value = m_watcher->watch(projectWorkloadProvider(q));
    if (!(q == m_shownQuery)) {
        m_shownQuery = q;
        m_freshView = true;
    }

    QWidget* focused = focusWidget();
    const QString focusName =
        focused && m_content && m_content->isAncestorOf(focused) ? focused->objectName() : QString();

    QWidget* next = nullptr;
    const bool hasList = value.hasValue();
    m_filters->setVisible(hasList && !value.value().isEmpty());
    if (!hasList && value.hasError()) {
        auto* error = new TlErrorState(value.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { refresh(); });
        next = error;
        m_freshView = true;
    } else if (!hasList) {
        next = new TlSkeletonList(6);
        m_freshView = true;
    } else if (value.value().isEmpty()) {
        next = new TlEmptyState(l10n.deskPwEmptyTitle(), {.message = l10n.deskPwEmptyBody(), .icon = kSpeed});
    } else {
        const QList<WorkloadMember>& members = value.value();
        QList<DeskFilterOption> options;
        for (const WorkloadMember& m : members) options.push_back({std::nullopt, m.id, m.shownName()});
        m_memberChip->setOptions(options);
        m_memberChip->setSelected(m_memberFilter);
        m_levelChip->setSelected(m_levelFilter);
        const QList<WorkloadMember> shown = projectWlShown(members, m_period, m_memberFilter, m_levelFilter);
        if (shown.isEmpty()) {
            next = new TlEmptyState(l10n.deskPwNoMatchTitle(), {.icon = kFilterOff});
        } else {
            next = buildBody(shown);
        }
    }

    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_contentLayout->addWidget(m_content);
    if (!focusName.isEmpty()) {
        if (auto* again = m_content->findChild<QWidget*>(focusName)) again->setFocus();
    }
}

QWidget* DeskProjectWorkload::buildBody(const QList<WorkloadMember>& shown) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(buildStats(shown));
    QWidget* view = nullptr;
    if (m_view == ProjectWlView::table) {
        view = buildTable(shown);
        m_view3 = nullptr;
    } else if (m_view == ProjectWlView::chart) {
        QList<ProjectWlChartRow> rows;
        for (const WorkloadMember& m : shown) {
            const ProjectWlFigures f = projectWlFigures(m, m_period);
            rows.push_back({f.capacity, f.logged, m.shownName(), f.percent});
        }
        auto* chart = m_freshView ? nullptr : qobject_cast<DeskWorkloadChart*>(m_view3.data());
        if (chart) {
            chart->setRows(rows);
        } else {
            chart = new DeskWorkloadChart(rows);
        }
        view = chart;
    } else {
        auto* calendar = m_freshView ? nullptr : qobject_cast<DeskWorkloadCalendar*>(m_view3.data());
        if (calendar) {
            calendar->setMembers(shown);
        } else {
            calendar = new DeskWorkloadCalendar(shown, m_period.start, m_period.end(), m_openTask);
        }
        calendar->setToday(today());
        view = calendar;
    }
    if (m_view != ProjectWlView::table) {
        // The chart or calendar moves into the new body, keeping its kind, order or picked day.
        view->setParent(nullptr);
        m_view3 = view;
    }
    m_freshView = false;
    column->addWidget(view);
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QWidget* DeskProjectWorkload::buildStats(const QList<WorkloadMember>& shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlColors& c = TlContext::tl(this);
    const ProjectWlStats stats = projectWlStats(shown, m_period);
    auto* row = new QWidget;
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(16);
    const QList<QWidget*> cards{
        insightsStat(l10n.timeLogged(), deskWorkloadHours(this, stats.logged)),
        insightsStat(l10n.deskPwStatAverage(), QString::number(stats.averagePercent) + u'%'),
        insightsStat(l10n.deskPwStatOver(), QString::number(stats.over), {}, {},
                     stats.over >= 1 ? std::optional<QColor>(c.red) : std::nullopt),
        insightsStat(l10n.deskPwStatUnder(), QString::number(stats.under), {}, {},
                     stats.under >= 1 ? std::optional<QColor>(c.amber) : std::nullopt),
    };
    for (QWidget* card : cards) {
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(card, 1);
    }
    return row;
}

QWidget* DeskProjectWorkload::buildTable(const QList<WorkloadMember>& shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlColors& c = TlContext::tl(this);
    auto* card = new InsightsBox;
    auto* list = new QVBoxLayout(card);
    list->setContentsMargins(1, 4, 1, 4);
    list->setSpacing(0);
    QWidget* header = insightsHeaderRow({{l10n.deskColMember(), 4},
                                         {l10n.deskPwColTasks(), 1},
                                         {l10n.deskPwColLogged(), 1},
                                         {l10n.deskPwColCapacity(), 1},
                                         {l10n.deskFpColUtil(), 3}});
    list->addWidget(header);
    // Each column but the member's is at least as wide as its heading and its widest cell, so the figures,
    // the bar, the percent and the level pill keep their text on a narrow window (the member's name gives
    // way instead); the heading and every row get the same minimums, so the columns stay in line.
    constexpr int kColumns = 5;
    QList<QWidget*> headings;
    for (int i = 0; i < header->layout()->count(); ++i)
        if (QWidget* w = header->layout()->itemAt(i)->widget()) headings.push_back(w);
    std::array<int, kColumns> least{};
    for (int i = 1; i < kColumns && i < headings.size(); ++i) least[i] = headings[i]->sizeHint().width();
    QList<std::array<QWidget*, kColumns>> rowCells;
    // The bars grow when the table first shows a period's members (after loading, or coming from another
    // view), not each time it is rebuilt.
    if (m_freshView) m_grownMeters.clear();
    for (const WorkloadMember& m : shown) {
        const ProjectWlFigures f = projectWlFigures(m, m_period);
        const ProjectWlLevel level = projectWlLevel(f.percent);
        const bool expanded = m_expanded.contains(m.id);
        const QString percentText = QString::number(projectWlRoundedPercent(f.percent)) + u'%';
        const QString pillText = level == ProjectWlLevel::over      ? l10n.deskPwPillOver()
                                 : level == ProjectWlLevel::onTrack ? l10n.deskPwPillOk()
                                                                    : l10n.deskPwPillUnder();
        auto* row = new InsightsActionRow([this, id = m.id] { toggleMember(id); }, true);
        row->setObjectName(QStringLiteral("member:") + m.id);
        const QString memberName = m.shownName();
        // An open invitation or a deactivated member says so beside the name.
        const QString stateText = m.isPending ? l10n.deskPmPending() : !m.isActive ? l10n.deskPmDeactivated() : QString();
        row->setAccessibleName(memberName + (stateText.isEmpty() ? QString() : QStringLiteral(", ") + stateText) +
                               QStringLiteral(", ") + percentText + QStringLiteral(", ") + pillText);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(12, 10, 12, 10);
        cells->setSpacing(12);
        auto* nameCell = new QWidget;
        auto* nameRow = new QHBoxLayout(nameCell);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(8);
        nameRow->addWidget(new TlGlyph(expanded ? TlIcons::expandMore : TlIcons::chevronRight, 18, &TlColors::text3));
        auto* avatar = new TlAvatar(memberName, 28);
        if (m.avatarUrl) avatar->setImageUrl(*m.avatarUrl);
        nameRow->addWidget(avatar);
        auto* name = text(memberName, 13, 600, m.isActive || m.isPending ? &TlColors::text : &TlColors::text3);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setMinimumWidth(48);
        name->setToolTip(memberName);
        nameRow->addWidget(name, 1);
        if (!stateText.isEmpty()) nameRow->addWidget(new TlPill(stateText, m.isPending ? TlTone::amber : TlTone::gray));
        nameCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(nameCell, 4);
        std::array<QWidget*, kColumns> placed{nameCell};
        int at = 1;
        for (const QString& value : {QString::number(m.tasks.size()), deskWorkloadHours(this, f.logged),
                                     deskWorkloadHours(this, f.capacity)}) {
            QWidget* cell = insightsTextCell(value);
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells->addWidget(cell, 1);
            placed[at++] = cell;
        }
        auto* util = new QWidget;
        auto* utilRow = new QHBoxLayout(util);
        utilRow->setContentsMargins(0, 0, 0, 0);
        utilRow->setSpacing(8);
        const bool grow = !m_grownMeters.contains(m.id);
        m_grownMeters.insert(m.id);
        utilRow->addWidget(new Meter(f.percent / 100, levelColor(c, level), grow));
        auto* percent = text(percentText, 12.5, 600, &TlColors::text);
        percent->setMinimumWidth(40);
        utilRow->addWidget(percent);
        utilRow->addWidget(new TlPill(pillText, level == ProjectWlLevel::over      ? TlTone::red
                                                : level == ProjectWlLevel::onTrack ? TlTone::green
                                                                                   : TlTone::amber));
        utilRow->addStretch(1);
        util->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(util, 3);
        placed[4] = util;
        for (int i = 1; i < kColumns; ++i) least[i] = std::max(least[i], placed[i]->sizeHint().width());
        rowCells.push_back(placed);
        list->addWidget(row);
        if (!expanded) continue;
        auto* under = new Fill(&TlColors::surface2, 24);
        auto* lines = new QVBoxLayout(under);
        lines->setContentsMargins(40, 8, 12, 8);
        lines->setSpacing(2);
        if (m.tasks.isEmpty()) {
            lines->addWidget(text(m.hasAnyAssignment ? l10n.deskPwNoTasks() : l10n.deskPwNeverAssigned(), 12.5, 400,
                                  &TlColors::text3));
        }
        for (const WorkloadTask& t : m.tasks) {
            auto* line = new InsightsActionRow([this, id = t.id] { m_openTask(id); }, false);
            line->setObjectName(QStringLiteral("task:") + m.id + u':' + t.id);
            line->setAccessibleName(t.name);
            auto* parts = new QHBoxLayout(line);
            parts->setContentsMargins(8, 6, 8, 6);
            parts->setSpacing(8);
            auto* dot = new DeskWorkloadDot(colorFromHex(t.statusColor.value_or(QString())));
            parts->addWidget(dot);
            auto* taskName = text(t.name, 13, 500, &TlColors::text);
            taskName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            parts->addWidget(taskName, 1);
            if (t.start && t.end) {
                parts->addWidget(text(*t.start + QStringLiteral(" \u2192 ") + *t.end, 11.5, 400, &TlColors::text3));
            }
            if (t.loggedHours > 0) {
                parts->addWidget(text(l10n.deskPwLoggedOn(deskWorkloadHours(this, t.loggedHours)), 11.5, 400,
                                      &TlColors::text3));
            }
            lines->addWidget(line);
        }
        list->addWidget(under);
    }
    for (int i = 1; i < kColumns; ++i) {
        if (i < headings.size()) headings[i]->setMinimumWidth(least[i]);
        for (const auto& placed : rowCells) placed[i]->setMinimumWidth(least[i]);
    }
    return card;
}

}  // namespace tallowen
