/*
 * Builds a project's workload tab: a toolbar that edits the period, the kind of view and two
 * filters, above a scrolling body with summary cards and a table, chart or calendar of the members
 * that pass the filters. The setters change the page's fields and then ask the watcher to rebuild,
 * while refresh() invalidates the provider behind the current query. rebuild() watches that
 * provider, shows the loading, error or empty state when there is nothing to list, and otherwise
 * hands the filtered members to keyed parts. Keys decide what survives a rebuild: rows go by
 * member id, and the view by its kind and a generation number that rises when it must start
 * afresh. Open members and the record of bars already grown live on the page, so they outlast the
 * row widgets.
 */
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
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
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

// The switch names each level without a default, and the return after it serves a value outside
// the enumerators.
QColor workloadLevelColor(const TlColors& c, ProjectWlLevel level) {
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
    // The role is a pointer to a member of TlColors, not a colour, so each paint looks up the
    // theme's present value. The indent leaves that many pixels unpainted on the left, 24 for the
    // block under a member's row.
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
    // The share is a fraction, 0.85 for 85 percent, and may go above 1. Without `grow`, m_value
    // stays null and the paint uses m_share directly.
    Meter(double share, QColor color, bool grow) : m_share(share), m_color(std::move(color)) {
        setObjectName(QStringLiteral("utilisation"));
        setFixedSize(90, 6);
        if (grow) m_value = new TlChartValue(this, share);
        // The meter lies inside a clickable row, so presses on it have to pass through to that
        // row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A new share of the same period: drawn at once.
    void setShare(double share, const QColor& color) {
        if (share == m_share && color == m_color) return;
        // Only a changed share ends the entrance. A new entry is built with the share that
        // setMember() works out again, so that first call brings a colour but no new share, and
        // the growth must go on. With a different share the animated value would still head for
        // the old figure, so it is dropped and m_share takes over.
        if (m_value && share != m_share) {
            delete m_value;
            m_value = nullptr;
        }
        m_share = share;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlContext::tl(this).muted);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        // The bar stops at the track's ends: a share of 1.3 fills all 90 pixels. A share of 0.02
        // would give 1.8 pixels, too narrow for the corner radius of 3, so it is widened to 6.
        // Zero leaves the bare track.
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

TlLabel* text(const QString& value, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(value);
    label->setFixedStyle(style.withHeight(1.3), color);
    return label;
}

QString pillText(const AppLocalizations& l10n, ProjectWlLevel level) {
    return level == ProjectWlLevel::over      ? l10n.deskPwPillOver()
           : level == ProjectWlLevel::onTrack ? l10n.deskPwPillOk()
                                              : l10n.deskPwPillUnder();
}

// Follows the same order as workloadLevelColor(), so the pill and the bar beside it agree: red,
// green, and amber for the rest.
TlTone pillTone(ProjectWlLevel level) {
    return level == ProjectWlLevel::over ? TlTone::red : level == ProjectWlLevel::onTrack ? TlTone::green : TlTone::amber;
}

// One of a member's tasks under the member's row: it opens the task.
class ProjectWlTaskLine : public InsightsActionRow {
public:
    // The handler copies the callback and the task id because `task` is a reference that need not
    // outlive the constructor. The labels start empty, and setTask() fills them both for a new
    // line and for a kept one.
    ProjectWlTaskLine(const QString& memberId, const WorkloadTask& task, std::function<void(const QString&)> open)
        : InsightsActionRow([open, id = task.id] { open(id); }, false) {
        // The member id is part of the name because one task can be listed under several members:
        // task t9 gives "task:m1:t9" and "task:m2:t9".
        setObjectName(QStringLiteral("task:") + memberId + u':' + task.id);
        auto* parts = new QHBoxLayout(this);
        parts->setContentsMargins(8, 6, 8, 6);
        parts->setSpacing(8);
        m_dot = new DeskWorkloadDot(QColor());
        parts->addWidget(m_dot);
        m_name = text(QString(), tlTextRoles().bodyEmphasis, &TlColors::text);
        // With its size hint ignored, a long name takes the width left over instead of pushing the
        // dates and hours out of the row.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        parts->addWidget(m_name, 1);
        m_span = text(QString(), tlTextRoles().micro, &TlColors::text3);
        parts->addWidget(m_span);
        m_logged = text(QString(), tlTextRoles().micro, &TlColors::text3);
        parts->addWidget(m_logged);
    }
    void setTask(const WorkloadTask& t, const QString& logged) {
        setAccessibleName(t.name);
        m_dot->setColor(colorFromHex(t.statusColor.value_or(QString())));
        m_name->setText(t.name);
        // The span needs both ends. A task with only a start or only an end shows no dates, and
        // the label is hidden so that it takes no room.
        m_span->setText(t.start && t.end ? *t.start + QStringLiteral(" \u2192 ") + *t.end : QString());
        m_span->setVisible(t.start && t.end);
        m_logged->setText(logged);
        m_logged->setVisible(!logged.isEmpty());
    }

private:
    DeskWorkloadDot* m_dot;
    TlLabel* m_name;
    TlLabel* m_span;
    TlLabel* m_logged;
};

}  // namespace

// One member of the workload table: the row (kept while the member is shown, with the focus) and, while
// open, the member's tasks under it.
class ProjectWlMemberEntry : public QWidget {
public:
    // Column 0 is the name, 1 to 3 are the task count, logged hours and capacity, and 4 is the
    // utilisation. ProjectWlTable indexes its headings and cells() by the same numbers.
    static constexpr int kColumns = 5;

    // Lays out the parts with empty texts; setMember() must follow before the row says anything.
    // `grow` is settled by the page's firstShow() and goes straight to the meter.
    ProjectWlMemberEntry(DeskProjectWorkload* page, const WorkloadMember& m, bool grow) : m_page(page), m_id(m.id) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // A click doesn't open the entry itself. It changes the page's set of open members, and
        // the rebuild that follows comes back through setMember() with the new state.
        const InsightsMemberRow parts = insightsMemberRow(m.id, [page, id = m.id] { page->toggleMember(id); }, 8);
        m_row = parts.row;
        QHBoxLayout* cells = parts.cells;
        QWidget* nameCell = parts.nameCell;
        QHBoxLayout* nameRow = parts.name;
        m_chevron = new TlGlyph(TlIcons::chevronRight, 18, &TlColors::text3);
        nameRow->addWidget(m_chevron);
        m_avatar = new TlAvatar(m.shownName(), 28);
        if (m.avatarUrl) m_avatar->setImageUrl(*m.avatarUrl);
        nameRow->addWidget(m_avatar);
        m_name = text(QString(), tlTextRoles().bodyStrong, &TlColors::text);
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The name's size hint is ignored so that it can give way to the figures, and this minimum
        // stops it from vanishing altogether.
        m_name->setMinimumWidth(48);
        nameRow->addWidget(m_name, 1);
        // An open invitation or a deactivated member says so beside the name.
        m_state = new TlPill(QString(), TlTone::gray);
        m_state->hide();
        nameRow->addWidget(m_state);
        cells->addWidget(nameCell, 4);
        m_cells[0] = nameCell;
        // Cells 1 to 3 are also kept as figures 0 to 2, which gives setMember() the labels without
        // a cast. The cast here relies on insightsTextCell() making a TlLabel. The stretches 4, 1,
        // 1, 1, 3 across the row must match those of the table's header.
        for (int i = 1; i < 4; ++i) {
            auto* cell = static_cast<TlLabel*>(insightsTextCell(QString()));
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells->addWidget(cell, 1);
            m_cells[i] = cell;
            m_figures[i - 1] = cell;
        }
        auto* util = new QWidget;
        auto* utilRow = new QHBoxLayout(util);
        utilRow->setContentsMargins(0, 0, 0, 0);
        utilRow->setSpacing(8);
        // The percent is on a scale of 100 and the meter wants a fraction, so 85 is passed as
        // 0.85. setMember() has to use the same division, or the meter would take the first update
        // for a new share and cut its growth short.
        const ProjectWlFigures f = projectWlFigures(m, page->period());
        // The bar grows when the table first shows the period's members, not when a kept row changes.
        m_meter = new Meter(f.percent / 100, QColor(), grow);
        utilRow->addWidget(m_meter);
        m_percent = text(QString(), tlTextRoles().captionStrong, &TlColors::text);
        // Short and long percents such as "5%" and "85%" take the same room up to this width,
        // which keeps the pills of different rows in line.
        m_percent->setMinimumWidth(40);
        utilRow->addWidget(m_percent);
        m_pill = new TlPill(QString(), TlTone::green);
        utilRow->addWidget(m_pill);
        utilRow->addStretch(1);
        util->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(util, 3);
        m_cells[4] = util;
        column->addWidget(m_row);

        m_under = new Fill(&TlColors::surface2, 24);
        auto* lines = new QVBoxLayout(m_under);
        lines->setContentsMargins(40, 8, 12, 8);
        lines->setSpacing(2);
        m_noTasks = text(QString(), tlTextRoles().caption, &TlColors::text3);
        lines->addWidget(m_noTasks);
        // Lines are keyed by task id, so a task that stays in the list keeps its widget and only
        // has its content set again. The maker supplies the id and the click handler; everything
        // visible comes from the updater.
        m_tasks = new TlKeyedList<WorkloadTask, ProjectWlTaskLine>(
            lines, [](const WorkloadTask& t) { return t.id; },
            [this](const WorkloadTask& t) { return new ProjectWlTaskLine(m_id, t, m_page->m_openTask); },
            [this](ProjectWlTaskLine* line, const WorkloadTask& t) {
                // No logged hours gives an empty text, which setTask() takes as the sign to hide
                // the label instead of showing a zero.
                line->setTask(t, t.loggedHours > 0 ? tlCatalogue(m_page).deskPwLoggedOn(deskWorkloadHours(m_page, t.loggedHours))
                                                   : QString());
            },
            1);
        m_under->hide();
        column->addWidget(m_under);
    }

    // Writes all the changing content of the entry, for a new row as well as a kept one. The
    // figures depend on the page's period, so m_period must already hold the new value when this
    // runs.
    void setMember(const WorkloadMember& m, bool expanded) {
        const AppLocalizations& l10n = tlCatalogue(m_page);
        const TlColors& c = TlContext::tl(m_page);
        const ProjectWlFigures f = projectWlFigures(m, m_page->period());
        // The level is judged from the exact percent, while the text beside it shows the rounded
        // one.
        const ProjectWlLevel level = projectWlLevel(f.percent);
        const QString percentText = QString::number(projectWlRoundedPercent(f.percent)) + u'%';
        const QString memberName = m.shownName();
        // Pending is tested first, so a member who is both pending and not active is shown as
        // pending, in amber. An active member gets an empty text, which hides the pill and leaves
        // the state out of the accessible name.
        const QString stateText = m.isPending ? l10n.deskPmPending() : !m.isActive ? l10n.deskPmDeactivated() : QString();
        m_row->setAccessibleName(memberName + (stateText.isEmpty() ? QString() : QStringLiteral(", ") + stateText) +
                                 QStringLiteral(", ") + percentText + QStringLiteral(", ") + pillText(l10n, level));
        m_chevron->setIcon(expanded ? TlIcons::expandMore : TlIcons::chevronRight);
        m_avatar->setName(memberName);
        m_name->setText(memberName);
        m_name->setToolTip(memberName);
        m_state->setLabel(stateText);
        m_state->setTone(m.isPending ? TlTone::amber : TlTone::gray);
        m_state->setVisible(!stateText.isEmpty());
        const QString figures[] = {QString::number(m.tasks.size()), deskWorkloadHours(m_page, f.logged),
                                   deskWorkloadHours(m_page, f.capacity)};
        for (int i = 0; i < 3; ++i) {
            m_figures[i]->setText(figures[i]);
            m_figures[i]->setToolTip(figures[i]);
        }
        m_meter->setShare(f.percent / 100, workloadLevelColor(c, level));
        m_percent->setText(percentText);
        m_pill->setLabel(pillText(l10n, level));
        m_pill->setTone(pillTone(level));
        m_under->setVisible(expanded);
        // Tells two empty cases apart: a member with assignments but no tasks in this list, and
        // one who was never assigned anything.
        m_noTasks->setText(m.hasAnyAssignment ? l10n.deskPwNoTasks() : l10n.deskPwNeverAssigned());
        m_noTasks->setVisible(m.tasks.isEmpty());
        // A closed member is given an empty list, so task lines exist only for open members, and
        // closing one removes its lines.
        m_tasks->setValues(expanded ? m.tasks : QList<WorkloadTask>());
    }

    // The cells that line up with the table's columns.
    const std::array<QWidget*, kColumns>& cells() const { return m_cells; }

private:
    DeskProjectWorkload* m_page;
    QString m_id;
    InsightsActionRow* m_row;
    TlGlyph* m_chevron;
    TlAvatar* m_avatar;
    TlLabel* m_name;
    TlPill* m_state;
    std::array<TlLabel*, 3> m_figures{};
    std::array<QWidget*, kColumns> m_cells{};
    Meter* m_meter;
    TlLabel* m_percent;
    TlPill* m_pill;
    QWidget* m_under;
    TlLabel* m_noTasks;
    TlKeyedList<WorkloadTask, ProjectWlTaskLine>* m_tasks;
};

// The table of one period: the header row and one entry per shown member.
class ProjectWlTable : public InsightsBox {
public:
    // The header's stretches 4, 1, 1, 1, 3 repeat those of the member rows; changing one side
    // alone would pull the columns apart.
    explicit ProjectWlTable(DeskProjectWorkload* page) {
        const AppLocalizations& l10n = tlCatalogue(page);
        auto* list = new QVBoxLayout(this);
        list->setContentsMargins(1, 4, 1, 4);
        list->setSpacing(0);
        m_header = insightsHeaderRow({{l10n.deskColMember(), 4},
                                      {l10n.deskPwColTasks(), 1},
                                      {l10n.deskPwColLogged(), 1},
                                      {l10n.deskPwColCapacity(), 1},
                                      {l10n.deskFpColUtil(), 3}});
        list->addWidget(m_header);
        // Only items that hold a widget count as headings, so spacers in the header don't shift
        // the column numbers.
        for (int i = 0; i < m_header->layout()->count(); ++i)
            if (QWidget* w = m_header->layout()->itemAt(i)->widget()) m_headings.push_back(w);
        m_entries = new TlKeyedList<WorkloadMember, ProjectWlMemberEntry>(
            list, [](const WorkloadMember& m) { return m.id; },
            [page](const WorkloadMember& m) { return new ProjectWlMemberEntry(page, m, page->firstShow(m.id)); },
            [page](ProjectWlMemberEntry* entry, const WorkloadMember& m) {
                entry->setMember(m, page->expanded().contains(m.id));
            },
            1);
    }

    void setMembers(const QList<WorkloadMember>& shown) {
        // The entries must have their new texts before anything is measured, so the values go in
        // first.
        m_entries->setValues(shown);
        // Each column but the member's is at least as wide as its heading and its widest cell, so the figures,
        // the bar, the percent and the level pill keep their text on a narrow window (the member's name gives
        // way instead); the heading and every row get the same minimums, so the columns stay in line.
        constexpr int kColumns = ProjectWlMemberEntry::kColumns;
        std::array<int, kColumns> least{};
        QList<ProjectWlMemberEntry*> entries;
        // The cast holds because the list's maker creates nothing but ProjectWlMemberEntry
        // widgets.
        for (QWidget* w : m_entries->widgets()) entries.append(static_cast<ProjectWlMemberEntry*>(w));
        // The first pass drops each old minimum and then measures, so the result rests on the
        // present texts alone. With a heading 60 wide and cells of 52 and 71, the column's least
        // width is 71.
        for (int i = 1; i < kColumns; ++i) {
            if (i < m_headings.size()) {
                m_headings[i]->setMinimumWidth(0);
                least[i] = m_headings[i]->sizeHint().width();
            }
            for (ProjectWlMemberEntry* entry : std::as_const(entries)) {
                entry->cells()[i]->setMinimumWidth(0);
                least[i] = std::max(least[i], entry->cells()[i]->sizeHint().width());
            }
        }
        // A second pass is needed because a column's width is known only after its last row was
        // measured. In the example the heading and both cells now get 71.
        for (int i = 1; i < kColumns; ++i) {
            if (i < m_headings.size()) m_headings[i]->setMinimumWidth(least[i]);
            for (ProjectWlMemberEntry* entry : std::as_const(entries)) entry->cells()[i]->setMinimumWidth(least[i]);
        }
    }

private:
    QWidget* m_header;
    QList<QWidget*> m_headings;
    TlKeyedList<WorkloadMember, ProjectWlMemberEntry>* m_entries;
};

DeskProjectWorkload::DeskProjectWorkload(Container& container, QString projectId,
                                         std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    const QDate now = today();
    // Must come before buildToolbar(), which reads the range to pick the selected segment.
    m_period = ProjectWlPeriod{ProjectWlRange::week, projectWlMonday(now), now};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adds its bar to the page's layout, so the layout has to exist by now, and calling it before
    // the divider is added puts the toolbar on top.
    buildToolbar();
    auto* divider = new Fill(&TlColors::border);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    auto* holder = new QWidget;
    auto* content = new QVBoxLayout(holder);
    content->setContentsMargins(0, 0, 0, 0);
    m_state = new TlStatePart;
    m_state->setLoadingRows(6);
    content->addWidget(m_state);
    // The body keeps its scroll position, its parts and the rows in them across refreshes.
    m_body = new QScrollArea;
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    m_parts = new TlKeyedChildren(column);
    m_body->setWidget(body);
    content->addWidget(m_body, 1);
    layout->addWidget(holder, 1);
    // Created after the toolbar, the state part and the body because its callback, rebuild(), uses
    // all of them.
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    // The range label, figures and cards get their texts during a rebuild and have no binding of
    // their own, so a change of language runs the whole rebuild.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskProjectWorkload::~DeskProjectWorkload() = default;

// Takes the time from the container's clock, so the starting week, the range changes and the
// calendar's marked day share one source.
QDate DeskProjectWorkload::today() const { return localToday(*m_container.read(clockProvider)); }

// Made from the project and the period alone, without the filters or the view. rebuild() and
// refresh() both go through it, so they address the same provider for as long as the period
// stands.
WorkloadQuery DeskProjectWorkload::query() const { return projectWlQuery(m_projectId, m_period); }

void DeskProjectWorkload::buildToolbar() {
    auto* bar = new QWidget;
    auto* outer = new QHBoxLayout(bar);
    outer->setContentsMargins(24, 12, 24, 12);
    outer->setSpacing(8);
    auto* wrapped = new QWidget;
    // The controls ignore their own width and wrap onto more lines, so the toolbar doesn't set a
    // least width for the tab. The refresh button stays outside the wrapping part and keeps to the
    // top right.
    wrapped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new TlWrapLayout(wrapped, 8, 8);
    outer->addWidget(wrapped, 1);
    // The segments carry the enumerators as integers, which the label function and the change
    // handler cast back. The label is looked up in the catalogue at each call and so isn't tied to
    // one language.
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
        // Custom is not applied on the click: the period stays as it was until the dialog returns
        // two dates.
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
    m_rangeLabel = text(QString(), tlTextRoles().heading, &TlColors::text);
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
    // Stays hidden until rebuild() has a list with members, since there is nothing to filter by
    // before that.
    m_filters->hide();
    row->addWidget(m_filters);
    auto* refreshButton = new TlIconButton(TlIcons::refresh, QString(), 32);
    connect(refreshButton, &TlIconButton::clicked, this, [this] { refresh(); });
    outer->addWidget(refreshButton, 0, Qt::AlignTop);
    // The plain pointers are all widgets inside `bar`, the object this binding is tied to.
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
        // The words "over" and "under" are the values that reach m_levelFilter and then
        // projectWlShown(), so they are keys and must not be translated. The options are set here,
        // with the texts, because their labels change with the language.
        m_levelChip->setOptions({{std::nullopt, QStringLiteral("over"), l10n.deskPwStatOver(), &TlColors::red},
                                 {std::nullopt, QStringLiteral("under"), l10n.deskPwStatUnder(), &TlColors::amber}});
    });
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

// The control is set before the early return, so it also agrees with m_view when the call doesn't
// come from the control. Choosing the current view again changes nothing; another view is marked
// fresh, so the table's bars grow again on coming back to it.
void DeskProjectWorkload::setView(ProjectWlView view) {
    m_views->setSelected(QVariant(int(view)));
    if (view == m_view) return;
    m_view = view;
    m_freshView = true;
    m_watcher->rebuild();
}

// There is no early return for an unchanged range, because goToday() passes the current range to
// get back to today's period.
void DeskProjectWorkload::setRange(ProjectWlRange range) {
    m_period = projectWlSetRange(m_period, range, today());
    m_watcher->rebuild();
}

void DeskProjectWorkload::setCustom(QDate start, QDate end) {
    // QDate::fromString() gives an invalid date for text it can't read; in that case the current
    // period stays.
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

// A month stays a month and a week stays a week, but a custom span has no counterpart around today
// and turns into the week.
void DeskProjectWorkload::goToday() {
    setRange(m_period.range == ProjectWlRange::custom ? ProjectWlRange::week : m_period.range);
}

// Only invalidates the query of the present period. The redraw comes through the watch in
// rebuild(), so none is asked for here.
void DeskProjectWorkload::refresh() { m_container.invalidate(*projectWorkloadProvider(query())); }

// Filtering leaves m_freshView alone, so the view keeps its key and the remaining rows keep their
// widgets. The same goes for setLevelFilter().
void DeskProjectWorkload::setMemberFilter(const QSet<QString>& ids) {
    m_memberFilter = ids;
    m_watcher->rebuild();
}

void DeskProjectWorkload::setLevelFilter(const QSet<QString>& levels) {
    m_levelFilter = levels;
    m_watcher->rebuild();
}

void DeskProjectWorkload::toggleMember(const QString& memberId) {
    // QSet::remove() reports whether the id was there, so one call closes an open member and a
    // failed removal means it has to be opened. The set isn't cleared when the period or the view
    // changes, so an open member stays open.
    if (!m_expanded.remove(memberId)) m_expanded.insert(memberId);
    m_watcher->rebuild();
}

void DeskProjectWorkload::pickCustom() {
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), m_period.start, m_period.end());
    auto* dialog = new TlDialog(tlCatalogue(this).deskPwRangeCustom(), {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    // The two days travel as ISO strings in one list because the route hands back a single value,
    // and the closed handler parses them with the same format.
    connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& from, const QDate& to) {
        route->close(QStringList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    });
    connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // The route's signal is tied to this tab: a result after the tab has gone is dropped.
    connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& result) {
        const QStringList days = result.toStringList();
        // Cancelling closes without a value, which reads as an empty list. The period was never
        // touched, so the control goes back to the range still in force instead of staying on
        // custom.
        if (days.size() != 2) {
            m_ranges->setSelected(QVariant(int(m_period.range)));
            return;
        }
        setCustom(QDate::fromString(days.at(0), Qt::ISODate), QDate::fromString(days.at(1), Qt::ISODate));
    });
    picker->setFocus(Qt::OtherFocusReason);
}

// Brings the whole page in line with the fields and the provider's value. `shown` stays empty in
// the loading, error, empty and no match cases, which lets one test further down hide the body for
// all of them.
void DeskProjectWorkload::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_ranges->setSelected(QVariant(int(m_period.range)));
    m_rangeLabel->setText(projectWlRangeLabel(m_period, tlLocale(this)));
    const WorkloadQuery q = query();
    const AsyncValue<QList<WorkloadMember>> value = m_watcher->watch(projectWorkloadProvider(q));
    // Compares the queries instead of waiting for a loading state, because a period whose members
    // are already at hand would bring its list at once and otherwise keep the old view.
    if (!(q == m_shownQuery)) {
        m_shownQuery = q;
        m_freshView = true;
    }
    const bool hasList = value.hasValue();
    m_filters->setVisible(hasList && !value.value().isEmpty());
    QList<WorkloadMember> shown;
    // The value is tested before the error, so a list that is still held during a reload or after
    // a failed one stays on screen. The error and loading views appear only when there is no list
    // at all.
    if (!hasList && value.hasError()) {
        m_state->showError(value.error(), [this] { refresh(); });
        // Once the body has been replaced by this message, the next list counts as a first show.
        // The flag stays set through the early return below until a view is really made.
        m_freshView = true;
    } else if (!hasList) {
        m_state->showLoading(6);
        m_freshView = true;
    } else if (value.value().isEmpty()) {
        m_state->showEmpty(l10n.deskPwEmptyTitle(), {.message = l10n.deskPwEmptyBody(), .icon = kSpeed});
    } else {
        const QList<WorkloadMember>& members = value.value();
        QList<DeskFilterOption> options;
        // The options come from all members, not from the filtered ones, so a member who is
        // filtered out can still be picked.
        for (const WorkloadMember& m : members) options.push_back({std::nullopt, m.id, m.shownName()});
        m_memberChip->setOptions(options);
        m_memberChip->setSelected(m_memberFilter);
        m_levelChip->setSelected(m_levelFilter);
        shown = projectWlShown(members, m_period, m_memberFilter, m_levelFilter);
        if (shown.isEmpty()) m_state->showEmpty(l10n.deskPwNoMatchTitle(), {.icon = kFilterOff});
        else m_state->clear();
    }
    if (shown.isEmpty()) {
        m_body->hide();
        // Removes the stats and the view along with their widgets. When a looser filter brings
        // members back, the view is made again under the same generation, and bars already grown
        // appear at full length.
        m_parts->clear();
        return;
    }
    m_body->show();
    // A view is made anew after the loading view of a new period, or for another kind of view; within a period
    // the table keeps its rows (and the focus on them), the chart its kind and order, the calendar its picked day.
    if (m_freshView) {
        // Going from generation 3 to 4 changes the end of the key from ":3" to ":4", so the old
        // part no longer matches and a new widget is made. Emptying m_grownMeters together with it
        // lets the new table's bars grow.
        ++m_viewGeneration;
        m_grownMeters.clear();
        m_freshView = false;
    }
    const QString viewKey = QStringLiteral("%1:%2").arg(int(m_view)).arg(m_viewGeneration);
    TlKeyedPart view;
    switch (m_view) {
        case ProjectWlView::table:
            // These functions hold `shown`, a local of rebuild(), by reference, so setParts() has
            // to run them before rebuild() returns and they must not be kept for later.
            view = {QStringLiteral("table:") + viewKey, [this] { return new ProjectWlTable(this); },
                    [&shown](QWidget* table) { static_cast<ProjectWlTable*>(table)->setMembers(shown); }};
            break;
        case ProjectWlView::chart:
            // The chart is made without rows, and the updater supplies them for a new chart and a
            // kept one alike.
            view = {QStringLiteral("chart:") + viewKey, [] { return new DeskWorkloadChart({}); },
                    [this, &shown](QWidget* chart) {
                        QList<ProjectWlChartRow> rows;
                        for (const WorkloadMember& m : shown) {
                            const ProjectWlFigures f = projectWlFigures(m, m_period);
                            rows.push_back({f.capacity, f.logged, m.shownName(), f.percent});
                        }
                        static_cast<DeskWorkloadChart*>(chart)->setRows(rows);
                    }};
            break;
        case ProjectWlView::calendar:
            // The period's dates are given only here and not in the updater. That is enough
            // because a changed query raises the generation, which makes a new calendar.
            view = {QStringLiteral("calendar:") + viewKey,
                    [this, &shown] { return new DeskWorkloadCalendar(shown, m_period.start, m_period.end(), m_openTask); },
                    [this, &shown](QWidget* widget) {
                        auto* calendar = static_cast<DeskWorkloadCalendar*>(widget);
                        calendar->setMembers(shown);
                        // Set at each rebuild, so a calendar that is kept past midnight moves its
                        // mark with the next one.
                        calendar->setToday(today());
                    }};
            break;
    }
    m_parts->setParts({tlShownPart(QStringLiteral("stats"), [this, &shown] { return buildStats(shown); }), view});
}

// True once per member and view generation. It outlives the row: a member filtered out and back in
// gets a new entry but not a second entrance.
bool DeskProjectWorkload::firstShow(const QString& memberId) {
    if (m_grownMeters.contains(memberId)) return false;
    m_grownMeters.insert(memberId);
    return true;
}

QWidget* DeskProjectWorkload::buildStats(const QList<WorkloadMember>& shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlColors& c = TlContext::tl(this);
    // Computed from the filtered members, so the cards always describe the same people as the view
    // below them.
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
        // Ignoring the cards' own widths and giving each the same stretch makes them equal
        // whatever their text. In a row 648 wide, the three gaps of 16 leave 600, or 150 for each
        // of the four cards.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(card, 1);
    }
    return row;
}

}  // namespace tallowen

#include "moc_desk_project_workload.cpp"
