/*
 * Shows a project's insights as a header (segment choice, archived switch, export button) above a
 * scrolled column of cards and tables. A new segment, a flipped switch or a clicked member row
 * changes a field and asks the state watcher for a rebuild, which hands the current segment's
 * keyed parts their values. The parts read the service's answers through that same watcher, so an
 * arriving answer leads back into the rebuild. The member table is updated in place, and the other
 * parts are built as new widgets from the latest answers. The export puts the same widgets into
 * the light theme, waits for one turn of the event loop, measures and draws them into a PDF, and
 * restores the theme before the file is saved.
 */
#include "desktop/pages/project/insights/desk_project_insights.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QCoroTimer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/insights/insights_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/insights/application/insights_providers.h"
#include "features/insights/presentation/breakdown_card.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Stands where there is no figure, date or text to show, so that a missing value does not read as
// a real 0.
const QString kDash = QStringLiteral("–");

// An hours text the service writes ("36.3h", "58h") in the interface language's marks ("36,3h" in German);
// any other text as it came.
QString serviceHoursText(const QString& text, const QLocale& locale) {
    // Anchored at both ends, so the text must be one number with its "h": " 36.3 h " matches with
    // 36.3, while "1h 30m" and an empty text are handed back unchanged. Being static, the
    // expression is compiled once.
    static const QRegularExpression kHours(QStringLiteral("^\\s*(-?[0-9]+(?:\\.[0-9]+)?)\\s*h\\s*$"));
    const QRegularExpressionMatch match = kHours.match(text);
    if (!match.hasMatch()) return text;
    return patternNumber(match.captured(1).toDouble(), QStringLiteral("#,##0.##########"), locale) + u'h';
}

// While `has` is false the number is a placeholder and is ignored; a 0 that did arrive is shown as
// "0".
QString countText(bool has, int value) {
    return has ? QString::number(value) : kDash;
}

// Stacks the widgets from top to bottom without outer margins. The layout makes the new box their
// parent, so they live as long as it does, and the caller has to place the box itself.
QWidget* column(QList<QWidget*> parts, int spacing = 16) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts) layout->addWidget(part);
    return box;
}

// The member's task list, laid on the second surface colour and indented under the row.
class MemberTasksBox : public QWidget {
protected:
    // The left 24 px stay unpainted, which makes the indent. The entry's layout has a left margin
    // of 36, so the content starts 36 - 24 = 12 px inside the colour, the same as its right
    // margin.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect().adjusted(24, 0, 0, 0), TlContext::tl(this).surface2);
    }
};

// The 1 px line under the header, in the border colour.
class Divider : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TlContext::tl(this).border); }
};

// One member's row of the tasks-by-members table and, while expanded, the member's tasks under it. The row is
// kept while the member stays (with the focus), and only its figures change.
class InsightsMemberEntry : public QWidget {
public:
    // Builds the widgets with empty texts; setMember has to follow before the row says anything.
    // Whether the row can be clicked and has a chevron is settled here from member.tasks and not
    // revisited, so a member going from 0 tasks to some needs a new entry, not an update.
    InsightsMemberEntry(const MemberLoad& member, std::function<void()> toggle) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The whole row toggles the member's task list when there are tasks.
        const InsightsMemberRow parts =
            insightsMemberRow(member.id, member.tasks != 0 ? std::move(toggle) : std::function<void()>(), 6);
        m_row = parts.row;
        QHBoxLayout* cells = parts.cells;
        QWidget* nameCell = parts.nameCell;
        QHBoxLayout* nameRow = parts.name;
        m_chevron = new TlGlyph(TlIcons::chevronRight, 18, &TlColors::text3);
        // A hidden chevron or warning sign keeps its width, so the names start at the same place
        // in rows with and without them.
        QSizePolicy keep = m_chevron->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        m_chevron->setSizePolicy(keep);
        if (member.tasks == 0) {
            m_chevron->setEnabled(false);
            m_chevron->hide();
        }
        nameRow->addWidget(m_chevron);
        m_warning = new TlGlyph(TlIcons::errorOutline, 16, &TlColors::amber);
        m_warning->setSizePolicy(keep);
        nameRow->addWidget(m_warning);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        // Without a width hint of its own, a long name cannot push the other columns aside.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nameRow->addWidget(m_name, 1);
        cells->addWidget(nameCell, 3);
        for (int i = 0; i < 5; ++i) {
            // The cast is unchecked: insightsTextCell has to return a TlLabel here, because
            // setMember writes the figures into these cells later.
            auto* cell = static_cast<TlLabel*>(insightsTextCell(QString()));
            // The stretch factors, not the length of a figure, are meant to set the widths. The
            // factors 3, five times 1 and 2 repeat those of the header row, so cells stay under
            // their titles; change both together.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells->addWidget(cell, 1);
            m_figures.append(cell);
        }
        m_progress = new TlProgressBar(0, 6);
        m_progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(m_progress, 2);
        column->addWidget(m_row);
        m_under = new MemberTasksBox;
        auto* underLayout = new QVBoxLayout(m_under);
        underLayout->setContentsMargins(36, 8, 12, 8);
        m_under->hide();
        column->addWidget(m_under);
    }

    // Runs on every rebuild for a listed member and touches the row alone; the task list below it
    // is the business of showsTasks and setTasks.
    void setMember(const MemberLoad& m, bool expanded, const QColor& done) {
        m_row->setAccessibleName(m.name);
        m_chevron->setIcon(expanded ? TlIcons::expandMore : TlIcons::chevronRight);
        m_warning->setVisible(m.overdue >= 1);
        m_name->setText(m.name);
        // The order is that of the header's titles: tasks, contribution, completed, incomplete,
        // overdue.
        const QString figures[] = {QString::number(m.tasks), QString::number(m.contribution) + u'%',
                                   QString::number(m.done), QString::number(m.pending), QString::number(m.overdue)};
        // The tooltip repeats the figure in full for a column too narrow to show it.
        for (int i = 0; i < 5; ++i) {
            m_figures.at(i)->setText(figures[i]);
            m_figures.at(i)->setToolTip(figures[i]);
        }
        // A member without tasks gets 0.0 instead of a division by zero. The cast keeps the
        // fraction: 3 done of 12 gives 0.25, where whole numbers would give 0.
        m_progress->setValue(m.tasks != 0 ? double(m.done) / m.tasks : 0.0);
        m_progress->setColor(done);
    }

    // Whether the tasks under the row show `value` already (the same answer, loading or failure): a rebuild
    // that hands the same answer keeps the table, the focus in it and its place.
    bool showsTasks(size_t asked, const AsyncValue<QList<InsightTask>>& value) {
        // The value is tested first, so a reload or a failure that still holds earlier tasks
        // counts as 2, like a finished answer. With the same tasks the table therefore stays while
        // the reload runs.
        const int state = value.hasValue() ? 2 : value.hasError() ? 1 : 0;
        const QList<InsightTask> tasks = value.hasValue() ? value.value() : QList<InsightTask>();
        if (m_tasksShown && asked == m_tasksAsked && state == m_tasksState && tasks == m_tasks) return true;
        // The answer is noted before its table exists. After a false result the caller must pass
        // the matching table to setTasks, or the next call would report tasks as shown that are
        // not.
        m_tasksShown = true;
        m_tasksAsked = asked;
        m_tasksState = state;
        m_tasks = tasks;
        return false;
    }
    // The member's tasks under the row, or none (collapsed).
    void setTasks(QWidget* table) {
        // Collapsing forgets the noted answer, so opening the member again builds a table even
        // when the tasks are the same.
        if (!table) m_tasksShown = false;
        QLayout* layout = m_under->layout();
        // takeAt hands over the layout item but not the widget in it, so the two are disposed of
        // separately.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                // Deletion waits for the event loop, so an event still being handled inside the
                // old table finds it alive; hiding takes it off the screen at once.
                old->deleteLater();
            }
            delete item;
        }
        if (table) layout->addWidget(table);
        m_under->setVisible(table != nullptr);
    }

private:
    // This and the next three fields describe the answer last noted by showsTasks; the other three
    // mean nothing while this one is false.
    bool m_tasksShown = false;
    // The hash of the member id together with the scope, so the same member under another scope
    // counts as another question.
    size_t m_tasksAsked = 0;
    // 0 is loading, 1 a failure without tasks, 2 tasks present.
    int m_tasksState = 0;
    QList<InsightTask> m_tasks;
    InsightsActionRow* m_row;
    TlGlyph* m_chevron;
    TlGlyph* m_warning;
    TlLabel* m_name;
    QList<TlLabel*> m_figures;
    TlProgressBar* m_progress;
    QWidget* m_under;
};

// The tasks-by-members table: its state, the header row and the members' entries.
class InsightsMemberTable : public QWidget {
public:
    // The entries' click handlers keep the plain page pointer, so the page has to outlive this
    // table.
    explicit InsightsMemberTable(DeskProjectInsights* page) {
        const AppLocalizations& l10n = tlCatalogue(page);
        auto* list = new QVBoxLayout(this);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        state = new TlStatePart;
        list->addWidget(state);
        header = insightsHeaderRow({{l10n.deskInsMembers(), 3},
                                    {l10n.deskInsColTasks(), 1},
                                    {l10n.deskInsColContribution(), 1},
                                    {l10n.deskInsColCompleted(), 1},
                                    {l10n.deskInsColIncomplete(), 1},
                                    {l10n.deskInsColOverdue(), 1},
                                    {l10n.deskInsColProgress(), 2}});
        list->addWidget(header);
        // A member whose tasks come or go (none to some) gets a row of the other kind.
        entries = new TlKeyedList<MemberLoad, InsightsMemberEntry>(
            list, [](const MemberLoad& m) { return m.id + (m.tasks != 0 ? QStringLiteral(":tasks") : QString()); },
            [page](const MemberLoad& m) {
                // The id is copied into the handler because the row stays longer than the
                // MemberLoad it was made from.
                return new InsightsMemberEntry(m, [page, id = m.id] { page->toggleMember(id); });
            },
            {}, 2);
    }

    // The page fills these parts itself in showMemberTable, which is why they are public.
    TlStatePart* state;
    QWidget* header;
    TlKeyedList<MemberLoad, InsightsMemberEntry>* entries;
};

// The logo of the PDF's header as PNG bytes; none when the picture cannot be drawn.
std::optional<QByteArray> logoPng() {
    QSvgRenderer renderer(QStringLiteral(":/assets/Splash/full_logo_light.svg"));
    if (!renderer.isValid()) return std::nullopt;
    QSize size = renderer.defaultSize();
    // An empty size could not be scaled in proportion and would give no image to paint on.
    if (size.isEmpty()) return std::nullopt;
    // Fits the drawing into 480 by 120 without distorting it: 300 x 100 becomes 360 x 120, limited
    // by the height, and 600 x 100 becomes 480 x 80, limited by the width.
    size.scale(480, 120, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the logo is drawn over
    // it.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace

DeskProjectInsights::DeskProjectInsights(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)),
      m_captureKey(std::make_shared<DeskBoundaryKey>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout installed above, since the header adds itself to it; called first, it lands
    // on top of the divider.
    buildHeader();
    auto* divider = new Divider;
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Viewport and boundary stay unfilled so that the page's own background shows through; the
    // export turns the boundary's fill on for a while.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_boundary = new QWidget;
    m_boundary->setAutoFillBackground(false);
    m_boundaryLayout = new QVBoxLayout(m_boundary);
    m_boundaryLayout->setContentsMargins(24, 20, 24, 24);
    m_boundaryLayout->setSpacing(16);
    // Takes up the spare height when a segment is shorter than the view.
    m_boundaryLayout->addStretch(1);
    m_parts = new TlKeyedChildren(m_boundaryLayout);
    DeskBoundaryKey::markBoundary(m_boundary);
    // The export draws through this key. It is attached to the widget inside the scroll area, not
    // to the area, so parts scrolled out of view belong to the picture too.
    m_captureKey->attach(m_boundary);
    m_scroll->setWidget(m_boundary);
    layout->addWidget(m_scroll, 1);
    // The watcher and the text binding come last because both lead into rebuild(), which needs
    // m_parts to exist.
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    // The parts take their texts while they are being built, so a change of language has to run
    // the rebuild. The catalogue is looked up again there, which leaves the argument unused.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        Q_UNUSED(l10n);
        m_watcher->rebuild();
    });
}

DeskProjectInsights::~DeskProjectInsights() = default;

// Serves the header's buttons as well as the title and the file name of the exported PDF. The
// empty text after the switch covers a number that is no segment.
QString DeskProjectInsights::segmentLabel(Segment segment) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    switch (segment) {
        case Segment::overview: return l10n.deskInsOverview();
        case Segment::members: return l10n.deskInsMembers();
        case Segment::tasks: return l10n.deskInsSegTasks();
    }
    return {};
}

void DeskProjectInsights::buildHeader() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    // The control works with QVariants, so a segment goes in as its int and is cast back in the
    // label and change handlers.
    m_segments = new DeskSegmented(
        {QVariant(int(Segment::overview)), QVariant(int(Segment::members)), QVariant(int(Segment::tasks))},
        QVariant(int(m_segment)), [this](const QVariant& value) { return segmentLabel(Segment(value.toInt())); });
    connect(m_segments, &DeskSegmented::changed, this, [this](const QVariant& value) { setSegment(Segment(value.toInt())); });
    row->addWidget(m_segments);
    row->addStretch(1);
    auto* archivedLabel = new TlLabel;
    archivedLabel->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text2);
    row->addWidget(archivedLabel);
    m_switch = new TlSwitch;
    // The switch's value is set in setArchived, next to m_archived, so the two change together.
    connect(m_switch, &TlSwitch::changeRequested, this, [this](bool value) { setArchived(value); });
    row->addWidget(m_switch);
    m_export = new TlButton(QString(), TlButtonVariant::secondary);
    m_export->setCompact(true);
    m_export->setLeadingIcon(TlIcons::download);
    connect(m_export, &TlButton::clicked, this, [this] { exportPdf(); });
    row->addWidget(m_export);
    tlBindTexts(bar, [this, archivedLabel](const AppLocalizations& l10n) {
        archivedLabel->setText(l10n.deskInsArchived());
        m_switch->setAccessibleName(l10n.deskInsArchived());
        m_export->setText(l10n.deskExport());
    });
    // The cast relies on the constructor having installed a QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

// The field is set before the control is told. Should the control report that selection back, the
// call ends at the first test instead of going round again.
void DeskProjectInsights::setSegment(Segment segment) {
    if (segment == m_segment) return;
    m_segment = segment;
    m_expanded.clear();  // the expanded members belong to the members segment while it is shown
    m_segments->setSelected(QVariant(int(segment)));
    m_watcher->rebuild();
}

// Unlike a change of segment, this keeps m_expanded: a member open before is open again in the new
// rows, if it is listed there and has tasks.
void DeskProjectInsights::setArchived(bool archived) {
    if (archived == m_archived) return;
    m_archived = archived;
    m_switch->setValue(archived);
    m_watcher->rebuild();
}

void DeskProjectInsights::toggleMember(const QString& memberId) {
    // remove tells whether the id was there, so one line closes an open member and opens a closed
    // one.
    if (!m_expanded.remove(memberId)) m_expanded.insert(memberId);
    m_watcher->rebuild();
}

// Part keys begin with the segment's number and the switch as 0 or 1: segment 2 with archived on
// gives "2:1:tasks". A change of either therefore changes every key and replaces the parts.
void DeskProjectInsights::rebuild() {
    // The parts belong to the segment and the archived switch: another one shows new parts; within one, the
    // parts are handed their values again and the member rows (and the focus on them) stay.
    const QString key = QStringLiteral("%1:%2:").arg(int(m_segment)).arg(m_archived);
    switch (m_segment) {
        case Segment::overview:
            m_parts->setParts({tlShownPart(key + QStringLiteral("stats"), [this] { return overviewStats(); }),
                               tlShownPart(key + QStringLiteral("breakdowns"), [this] { return overviewBreakdowns(); }),
                               tlShownPart(key + QStringLiteral("tables"), [this] { return overviewTables(); })});
            break;
        case Segment::members:
            // The table's part has two functions, one that makes the section and one that
            // refreshes it. This is what lets the member rows survive a rebuild.
            m_parts->setParts({tlShownPart(key + QStringLiteral("stats"), [this] { return memberStats(); }),
                               {key + QStringLiteral("table"),
                                [this] {
                                    auto* table = new InsightsMemberTable(this);
                                    auto* section = insightsSection(tlCatalogue(this).deskInsTasksByMembers(), {}, table);
                                    // The refresh function receives the section, not the table
                                    // inside it, so the section carries the table's pointer as a
                                    // property.
                                    section->setProperty("memberTable", QVariant::fromValue<QObject*>(table));
                                    return section;
                                },
                                [this](QWidget* section) {
                                    showMemberTable(qobject_cast<QWidget*>(section->property("memberTable").value<QObject*>()));
                                }}});
            break;
        case Segment::tasks: m_parts->setParts({tlShownPart(key + QStringLiteral("tasks"), [this] { return buildTasks(); })}); break;
    }
}

QWidget* DeskProjectInsights::overviewStats() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watching, rather than reading once, brings the page back here when the answer changes:
    // dashes at first, then the figures.
    const AsyncValue<ProjectOverview> overview = m_watcher->watch(insOverviewProvider(scope()));
    const bool has = overview.hasValue();
    const ProjectOverview o = has ? overview.value() : ProjectOverview{};
    const TlColors& colors = TlContext::tl(this);
    const QLocale locale = tlLocale(this);
    // A missing text becomes an empty one, which serviceHoursText returns as it is. The tests
    // below then show "0h" for the logged hours and leave the estimate out.
    const QString logged = serviceHoursText(o.totalLoggedHoursString.value_or(QString()), locale);
    const QString estimated = serviceHoursText(o.totalEstimatedHoursString.value_or(QString()), locale);
    return new InsightsCards({
        insightsStat(l10n.deskInsCompleted(), countText(has, o.completedTasksCount), {}, {}, colors.green),
        insightsStat(l10n.deskInsIncomplete(), countText(has, o.todoTasksCount)),
        insightsStat(l10n.deskInsOverdueTasks(), countText(has, o.overdueCount), l10n.deskInsOverdueTip(), {},
                     has && o.overdueCount >= 1 ? std::optional<QColor>(colors.red) : std::nullopt),
        insightsStat(l10n.deskInsLogged(), logged.isEmpty() ? QStringLiteral("0h") : logged, {},
                     estimated.isEmpty() ? QString() : l10n.deskInsEstimated(estimated)),
    });
}

QWidget* DeskProjectInsights::overviewBreakdowns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    // The priorities by the names every other screen gives them (the service writes them in English).
    AsyncValue<QList<BreakdownItem>> priorities = m_watcher->watch(insPriorityProvider(s));
    if (priorities.hasValue()) {
        // Works on a copy, so the list held by the provider keeps the service's names.
        QList<BreakdownItem> named = priorities.value();
        for (BreakdownItem& item : named) item.name = priorityLabel(l10n, item.name);
        // Rebuilds the answer in the state it had, with the renamed list as its earlier value. A
        // reload thus stays a reload and a failure stays a failure, and the card still has
        // priorities to show. The error is tested first, as an answer with a value can also carry
        // one.
        priorities = (priorities.hasError() ? AsyncValue<QList<BreakdownItem>>::error(priorities.error())
                      : priorities.isLoading() ? AsyncValue<QList<BreakdownItem>>::loading()
                                               : AsyncValue<QList<BreakdownItem>>::data(named))
                         .withPreviousValue(AsyncValue<QList<BreakdownItem>>::data(named));
    }
    return new InsightsCards({
        new BreakdownCard(l10n.deskInsStatusOverview(), m_watcher->watch(insStatusProvider(s)), true),
        new BreakdownCard(l10n.deskInsPriorityOverview(), priorities, false),
    });
}

QWidget* DeskProjectInsights::overviewTables() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const QLocale locale = tlLocale(this);
    // Taken once, so the ages in the table are measured from the same moment; they move on with
    // the next rebuild.
    const QDateTime now = m_container.read(clockProvider)->now();
    // The cell function keeps this handle by value, where the reference `l10n` is meant for use
    // within this call.
    auto l10nHandle = tlCatalogueHandle(this);
    const QList<InsightsColumn> lastColumns{
        {l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }},
        {l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }},
        {l10n.deskInsColUpdated(), 2,
         [l10nHandle, now, locale](const InsightTask& t) {
             return insightsTextCell(t.updatedAt ? relativeTime(*l10nHandle, *t.updatedAt, now, locale) : kDash);
         }},
    };
    // The function handed to the table invalidates the very provider it shows, so trying again
    // asks for this list alone.
    auto* last = insightsSection(
        l10n.deskInsLastUpdated(), {},
        insightsTable(m_watcher->watch(insLastUpdatedProvider(s)), lastColumns,
                      [this, s] { m_container.invalidate(*insLastUpdatedProvider(s)); }));
    return new InsightsCards({last, buildDeadline()});
}

// One watched answer feeds both the two cards and the table below them.
QWidget* DeskProjectInsights::buildDeadline() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<DeadlineSummary> deadline = m_watcher->watch(insDeadlineProvider(s));
    // value() may be read only when this is true. The count below tests it even though countText
    // does too, because the arguments are evaluated before the call.
    const bool has = deadline.hasValue();
    const QString hours = has && !deadline.value().loggedHours.isEmpty()
                              ? serviceHoursText(deadline.value().loggedHours, tlLocale(this))
                              : kDash;
    auto* cards = new InsightsCards({
        insightsStat(l10n.deskInsDeadlineHours(), hours, l10n.deskInsDeadlineHoursTip()),
        insightsStat(l10n.deskInsDeadlineCount(), countText(has, has ? deadline.value().tasksCount : 0),
                     l10n.deskInsDeadlineCountTip()),
    });
    // The same value reduced to its task list: loading and errors pass through, earlier tasks stay.
    using Tasks = AsyncValue<QList<InsightTask>>;
    // hasData means a finished answer, while hasValue also holds when a reload or a failure still
    // carries an earlier one; the next step deals with that second case.
    Tasks tasks = deadline.hasData() ? Tasks::data(deadline.value().tasks)
                  : deadline.hasError() ? Tasks::error(deadline.error())
                                        : Tasks::loading();
    // If a reload fails after 5 tasks were shown, the result is an error that still holds those 5.
    // Without this step the table would lose them.
    if (!deadline.hasData() && has) tasks = tasks.withPreviousValue(Tasks::data(deadline.value().tasks));
    const QLocale locale = tlLocale(this);
    const QList<InsightsColumn> columns{
        {l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }},
        {l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }},
        {l10n.deskInsColDue(), 2, [locale](const InsightTask& t) { return insightsTextCell(insightsDateText(t.endDate, locale)); }},
    };
    auto* table = insightsTable(tasks, columns, [this, s] { m_container.invalidate(*insDeadlineProvider(s)); });
    return insightsSection(l10n.deskInsDeadline(), {}, column({cards, table}));
}

QWidget* DeskProjectInsights::memberStats() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<InsightMemberStats> stats = m_watcher->watch(insMemberStatsProvider(scope()));
    // Without an answer the figures are default ones, which countText replaces with dashes. The
    // red of the overdue card asks for an answer as well as a count of 1 or more.
    const bool has = stats.hasValue();
    const InsightMemberStats v = has ? stats.value() : InsightMemberStats{};
    return new InsightsCards({
        insightsStat(l10n.deskInsProjectMembers(), countText(has, v.members)),
        insightsStat(l10n.deskInsOverdueMembers(), countText(has, v.overdueMembers), {}, {},
                     has && v.overdueMembers >= 1 ? std::optional<QColor>(TlContext::tl(this).red) : std::nullopt),
        insightsStat(l10n.deskInsUnassigned(), countText(has, v.unassigned)),
    });
}

void DeskProjectInsights::showMemberTable(QWidget* widget) {
    // InsightsMemberTable declares no Q_OBJECT, so qobject_cast cannot be used for it. Only the
    // table stored by rebuild() may be passed in.
    auto* table = static_cast<InsightsMemberTable*>(widget);
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<QList<MemberLoad>> members = m_watcher->watch(insTasksByMembersProvider(s));
    const QList<MemberLoad> list = members.hasValue() ? members.value() : QList<MemberLoad>();
    // Error and spinner are for the case without members to show. When a reload fails or is still
    // running, the earlier rows stay and no state is put above them.
    if (members.hasError() && !members.hasValue()) {
        table->state->showError(members.error(), [this, s] { m_container.invalidate(*insTasksByMembersProvider(s)); });
    } else if (!members.hasValue()) {
        table->state->showView(QStringLiteral("loading"), [] {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            row->addStretch(1);
            row->addWidget(new TlSpinner(24));
            row->addStretch(1);
            return box;
        });
    } else if (list.isEmpty()) {
        table->state->showView(QStringLiteral("empty"), [] { return insightsEmpty(); });
    } else {
        table->state->clear();
    }
    // The titles would stand over nothing while loading, after a first failure or with no members.
    table->header->setVisible(!list.isEmpty());
    // Has to come before the loop below, which looks the entries up by key.
    table->entries->setValues(list);

    const QLocale locale = tlLocale(this);
    const QList<InsightsColumn> taskColumns{
        {l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }},
        {l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }},
        {l10n.deskInsColDue(), 2, [locale](const InsightTask& t) { return insightsTextCell(insightsDateText(t.endDate, locale)); }},
        {l10n.deskInsColDaysOverdue(), 1,
         [](const InsightTask& t) { return insightsTextCell(t.daysOverdue ? QString::number(*t.daysOverdue) : kDash); }},
        {l10n.deskInsColCompletedAt(), 2,
         [locale](const InsightTask& t) { return insightsTextCell(insightsDateText(t.completedAt, locale)); }},
        {l10n.deskInsColAllocation(), 2, [](const InsightTask& t) { return insightsTextCell(t.allocation.value_or(kDash)); }},
        {l10n.deskInsColOverlogged(), 2,
         [](const InsightTask& t) { return insightsTextCell(t.overloggedTime.value_or(kDash)); }},
    };
    const QColor done = TlContext::tl(this).green;
    for (const MemberLoad& m : list) {
        InsightsMemberEntry* entry = table->entries->childFor(m.id + (m.tasks != 0 ? QStringLiteral(":tasks") : QString()));
        // An id can still be in m_expanded when the member's tasks are gone. The row then counts
        // as collapsed, and opens again once there are tasks.
        const bool expanded = m.tasks != 0 && m_expanded.contains(m.id);
        entry->setMember(m, expanded, done);
        if (!expanded) {
            entry->setTasks(nullptr);
            continue;
        }
        const MemberTasksKey key{m.id, s};
        // Tasks are watched for open members only; a collapsed one is skipped above and asks for
        // nothing.
        const AsyncValue<QList<InsightTask>> tasks = m_watcher->watch(insMemberTasksProvider(key));
        // Leaving the same answer alone is what keeps the table and the focus in it through
        // rebuilds caused by other values.
        if (entry->showsTasks(qHash(key), tasks)) continue;
        entry->setTasks(insightsTable(tasks, taskColumns, [this, key] { m_container.invalidate(*insMemberTasksProvider(key)); }));
    }
}

QWidget* DeskProjectInsights::buildTasks() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const QLocale locale = tlLocale(this);
    // The columns are defined once and combined per section below, so a date or a dash looks the
    // same in all four tables.
    const InsightsColumn name{l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }};
    const InsightsColumn status{l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }};
    const InsightsColumn due{l10n.deskInsColDue(), 2,
                             [locale](const InsightTask& t) { return insightsTextCell(insightsDateText(t.endDate, locale)); }};
    const InsightsColumn days{l10n.deskInsColDaysOverdue(), 1, [](const InsightTask& t) {
                                  return insightsTextCell(t.daysOverdue ? QString::number(*t.daysOverdue) : kDash);
                              }};
    const InsightsColumn over{l10n.deskInsColOverlogged(), 2,
                              [](const InsightTask& t) { return insightsTextCell(t.overloggedTime.value_or(kDash)); }};
    const InsightsColumn completed{l10n.deskInsColCompletedAt(), 2, [locale](const InsightTask& t) {
                                       return insightsTextCell(insightsDateText(t.completedAt, locale));
                                   }};
    using Family = FutureProviderFamily<QList<InsightTask>, InsightsScope>;
    // Joins one provider family to one titled table. The function for trying again is kept by the
    // table beyond this call, so it takes its own copy of the scope.
    auto section = [&](const QString& title, const QString& info, const Family& family,
                       const QList<InsightsColumn>& columns) {
        return insightsSection(title, info, insightsTable(m_watcher->watch(family(s)), columns,
                                                          [this, &family, s] { m_container.invalidate(*family(s)); }));
    };
    // Each section watches its own provider, so one list can fail or load while the others show
    // their tasks.
    return column({
        section(l10n.deskInsOverdueTasks(), l10n.deskInsOverdueTip(), insOverdueProvider, {name, status, due, days}),
        section(l10n.deskInsOverloggedTasks(), l10n.deskInsOverloggedTip(), insOverloggedProvider, {name, status, over}),
        section(l10n.deskInsEarly(), {}, insEarlyProvider, {name, status, due, completed}),
        section(l10n.deskInsLate(), {}, insLateProvider, {name, status, due, completed}),
    });
}

// Calls that change nothing return early, so the export's final clean-up can call it without
// undoing or repeating anything.
void DeskProjectInsights::setExporting(bool exporting) {
    if (exporting == m_exporting) return;
    m_exporting = exporting;
    m_export->setLoading(exporting);
    m_export->setEnabled(!exporting);
    if (exporting) {
        // The segment alone is drawn in the light theme, on that theme's opaque surface.
        m_lightTheme = new TlTheme(m_boundary);
        // The boundary is normally see-through; the pages need a surface of their own behind the
        // parts.
        m_boundary->setAutoFillBackground(true);
        QPalette palette = m_boundary->palette();
        palette.setColor(QPalette::Window, TlColors::light().surface);
        m_boundary->setPalette(palette);
    } else {
        // The theme object goes first, so the rebuild below reads the page's usual colours. A
        // default palette and font clear what was set on the boundary, which then inherits again.
        delete m_lightTheme;
        m_lightTheme = nullptr;
        m_boundary->setAutoFillBackground(false);
        m_boundary->setPalette(QPalette());
        m_boundary->setFont(QFont());
    }
    // Some colours are handed to the cards and bars as plain values while they are built, so a new
    // theme needs a rebuild to reach them.
    m_watcher->rebuild();
}

// The flag is set inside the coroutine; a further request while the pages are being made is
// dropped here.
void DeskProjectInsights::exportPdf() {
    if (m_exporting) return;
    runFor(this, runExport(), [] {});
}

QCoro::Task<> DeskProjectInsights::runExport() {
    // Becomes null if the page is destroyed while the coroutine waits, so it has to be asked
    // before members are used after a wait.
    QPointer<DeskProjectInsights> self(this);
    // The messenger, the catalogue and the names are fetched before the first wait, so reporting
    // the result later needs these locals and not the page.
    TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    const QString label = segmentLabel(m_segment);
    // A single look at the project's details; if they have not arrived, the title goes without a
    // name and the export still runs.
    const auto detail = m_container.read(projectDetailProvider(m_projectId));
    const QString projectName = detail.hasValue() ? detail.value()->name : QString();
    const QString today = localToday(*m_container.read(clockProvider)).toString(QStringLiteral("yyyy-MM-dd"));
    try {
        setExporting(true);
        QTimer frame;
        frame.setSingleShot(true);
        // A timeout of 0 comes due once the events already queued have been handled, which gives
        // the rebuilt parts their turn.
        frame.start(0);
        co_await frame;  // the light theme's frame is laid out and painted first
        if (!self) co_return;
        // The whole segment is captured, also what lies below the visible part: the rebuilt content is laid
        // out now and the boundary given its full height.
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Settles the boundary's own layout after the nested ones, so the height read next is that
        // of the rebuilt content.
        m_boundaryLayout->activate();
        const int width = m_boundary->width();
        // Wrapped texts make the height depend on the width, so the height is asked for at the
        // present width where the content supports it.
        const int full = m_boundary->hasHeightForWidth() ? m_boundary->heightForWidth(width)
                                                         : m_boundary->minimumSizeHint().height();
        // Only ever grows the boundary: content of 2400 px in a boundary of 900 is given 2400,
        // while shorter content keeps the height it has.
        if (full > m_boundary->height()) m_boundary->resize(width, full);
        // Drawn straight into the pages, one page-high strip at a time, so a tall segment never exists as
        // one picture; the light theme stays on until the last page is drawn.
        const QByteArray pdf = deskCapturePagedPdf(
            m_captureKey.get(), logoPng(),
            {l10n->deskTabInsights() + QStringLiteral(" - ") + projectName + QStringLiteral(" - ") + label, today});
        // The page returns to its usual look before the wait for saving, which can last as long as
        // the user takes.
        setExporting(false);
        // An empty result is turned into an exception so that it ends in the same error message as
        // any other failure.
        if (pdf.isEmpty()) throw std::runtime_error("The insights could not be captured.");
        const bool saved = co_await deskSaveFile(this, pdf, label + u' ' + today + QStringLiteral(".pdf"),
                                                 QStringLiteral("application/pdf"));
        // A false result brings neither a success nor an error message.
        if (saved) messenger.success(l10n->deskTeExported());
    } catch (const CancelledException&) {
        // Cancelling is not a failure: it is passed on without a message.
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
    }
    // After a normal run the flag is already off. This is for a failure between the two switches,
    // which would otherwise leave the page light and its button disabled.
    if (self && self->m_exporting) self->setExporting(false);
}

}  // namespace tallowen

#include "moc_desk_project_insights.cpp"
