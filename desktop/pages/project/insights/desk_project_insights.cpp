#include "desktop/pages/project/insights/desk_project_insights.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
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
#include "core/utils/date_texts.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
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
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const QString kDash = QStringLiteral("–");

QString countText(bool has, int value) {
    return has ? QString::number(value) : kDash;
}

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

// The logo of the PDF's header as PNG bytes; none when the picture cannot be drawn.
std::optional<QByteArray> logoPng() {
    QSvgRenderer renderer(QStringLiteral(":/assets/Splash/full_logo_light.svg"));
    if (!renderer.isValid()) return std::nullopt;
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) return std::nullopt;
    size.scale(480, 120, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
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
    buildHeader();
    auto* divider = new Divider;
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_boundary = new QWidget;
    m_boundary->setAutoFillBackground(false);
    m_boundaryLayout = new QVBoxLayout(m_boundary);
    m_boundaryLayout->setContentsMargins(24, 20, 24, 24);
    m_boundaryLayout->addStretch(1);
    DeskBoundaryKey::markBoundary(m_boundary);
    m_captureKey->attach(m_boundary);
    m_scroll->setWidget(m_boundary);
    layout->addWidget(m_scroll, 1);
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        Q_UNUSED(l10n);
        m_watcher->rebuild();
    });
}

DeskProjectInsights::~DeskProjectInsights() = default;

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
    m_segments = new DeskSegmented(
        {QVariant(int(Segment::overview)), QVariant(int(Segment::members)), QVariant(int(Segment::tasks))},
        QVariant(int(m_segment)), [this](const QVariant& value) { return segmentLabel(Segment(value.toInt())); });
    connect(m_segments, &DeskSegmented::changed, this, [this](const QVariant& value) { setSegment(Segment(value.toInt())); });
    row->addWidget(m_segments);
    row->addStretch(1);
    auto* archivedLabel = new TlLabel;
    archivedLabel->setFixedStyle(TlTextStyle{13, 500, 1.3, 0, {}, false}, &TlColors::text2);
    row->addWidget(archivedLabel);
    m_switch = new TlSwitch;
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
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void DeskProjectInsights::setSegment(Segment segment) {
    if (segment == m_segment) return;
    m_segment = segment;
    m_expanded.clear();  // the expanded members belong to the members segment while it is shown
    m_segments->setSelected(QVariant(int(segment)));
    m_watcher->rebuild();
}

void DeskProjectInsights::setArchived(bool archived) {
    if (archived == m_archived) return;
    m_archived = archived;
    m_switch->setValue(archived);
    m_watcher->rebuild();
}

void DeskProjectInsights::toggleMember(const QString& memberId) {
    if (!m_expanded.remove(memberId)) m_expanded.insert(memberId);
    m_watcher->rebuild();
}

void DeskProjectInsights::rebuild() {
    QWidget* focused = focusWidget();
    QString focusName = focused && m_content && m_content->isAncestorOf(focused) ? focused->objectName() : QString();
    QWidget* next = nullptr;
    switch (m_segment) {
        case Segment::overview: next = buildOverview(); break;
        case Segment::members: next = buildMembers(); break;
        case Segment::tasks: next = buildTasks(); break;
    }
    if (m_content) {
        // The body keeps its height until the new content is laid out, so the scroll position holds.
        m_boundary->setMinimumHeight(m_boundary->height());
        QTimer::singleShot(0, m_boundary, [boundary = m_boundary] { boundary->setMinimumHeight(0); });
        m_boundaryLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_boundaryLayout->insertWidget(0, m_content);
    if (!focusName.isEmpty()) {
        if (auto* again = m_content->findChild<QWidget*>(focusName)) again->setFocus();
    }
}

QWidget* DeskProjectInsights::buildOverview() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<ProjectOverview> overview = m_watcher->watch(insOverviewProvider(s));
    const bool has = overview.hasValue();
    const ProjectOverview o = has ? overview.value() : ProjectOverview{};
    const TlColors& colors = TlContext::tl(this);
    const QString logged = o.totalLoggedHoursString.value_or(QString());
    const QString estimated = o.totalEstimatedHoursString.value_or(QString());
    auto* stats = new InsightsCards({
        insightsStat(l10n.deskInsCompleted(), countText(has, o.completedTasksCount), {}, {}, colors.green),
        insightsStat(l10n.deskInsIncomplete(), countText(has, o.todoTasksCount)),
        insightsStat(l10n.deskInsOverdueTasks(), countText(has, o.overdueCount), l10n.deskInsOverdueTip(), {},
                     has && o.overdueCount >= 1 ? std::optional<QColor>(colors.red) : std::nullopt),
        insightsStat(l10n.deskInsLogged(), logged.isEmpty() ? QStringLiteral("0h") : logged, {},
                     estimated.isEmpty() ? QString() : l10n.deskInsEstimated(estimated)),
    });
    auto* breakdowns = new InsightsCards({
        new BreakdownCard(l10n.deskInsStatusOverview(), m_watcher->watch(insStatusProvider(s)), true),
        new BreakdownCard(l10n.deskInsPriorityOverview(), m_watcher->watch(insPriorityProvider(s)), false),
    });
    const QLocale locale = insightsLocale(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    auto l10nHandle = tlCatalogueHandle(this);
    const QList<InsightsColumn> lastColumns{
        {l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }},
        {l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }},
        {l10n.deskInsColUpdated(), 2,
         [l10nHandle, now, locale](const InsightTask& t) {
             return insightsTextCell(t.updatedAt ? relativeTime(*l10nHandle, *t.updatedAt, now, locale) : kDash);
         }},
    };
    auto* last = insightsSection(
        l10n.deskInsLastUpdated(), {},
        insightsTable(m_watcher->watch(insLastUpdatedProvider(s)), lastColumns,
                      [this, s] { m_container.invalidate(*insLastUpdatedProvider(s)); }));
    auto* tables = new InsightsCards({last, buildDeadline()});
    return column({stats, breakdowns, tables});
}

QWidget* DeskProjectInsights::buildDeadline() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<DeadlineSummary> deadline = m_watcher->watch(insDeadlineProvider(s));
    const bool has = deadline.hasValue();
    const QString hours = has && !deadline.value().loggedHours.isEmpty() ? deadline.value().loggedHours : kDash;
    auto* cards = new InsightsCards({
        insightsStat(l10n.deskInsDeadlineHours(), hours, l10n.deskInsDeadlineHoursTip()),
        insightsStat(l10n.deskInsDeadlineCount(), countText(has, has ? deadline.value().tasksCount : 0),
                     l10n.deskInsDeadlineCountTip()),
    });
    // The same value reduced to its task list: loading and errors pass through, earlier tasks stay.
    using Tasks = AsyncValue<QList<InsightTask>>;
    Tasks tasks = deadline.hasData() ? Tasks::data(deadline.value().tasks)
                  : deadline.hasError() ? Tasks::error(deadline.error())
                                        : Tasks::loading();
    if (!deadline.hasData() && has) tasks = tasks.withPreviousValue(Tasks::data(deadline.value().tasks));
    const QLocale locale = insightsLocale(this);
    const QList<InsightsColumn> columns{
        {l10n.deskInsColName(), 3, [](const InsightTask& t) { return insightsTextCell(t.name); }},
        {l10n.deskInsColStatus(), 2, [](const InsightTask& t) { return insightsStatusCell(t); }},
        {l10n.deskInsColDue(), 2, [locale](const InsightTask& t) { return insightsTextCell(insightsDateText(t.endDate, locale)); }},
    };
    auto* table = insightsTable(tasks, columns, [this, s] { m_container.invalidate(*insDeadlineProvider(s)); });
    return insightsSection(l10n.deskInsDeadline(), {}, column({cards, table}));
}

QWidget* DeskProjectInsights::buildMembers() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<InsightMemberStats> stats = m_watcher->watch(insMemberStatsProvider(s));
    const bool has = stats.hasValue();
    const InsightMemberStats v = has ? stats.value() : InsightMemberStats{};
    auto* cards = new InsightsCards({
        insightsStat(l10n.deskInsProjectMembers(), countText(has, v.members)),
        insightsStat(l10n.deskInsOverdueMembers(), countText(has, v.overdueMembers), {}, {},
                     has && v.overdueMembers >= 1 ? std::optional<QColor>(TlContext::tl(this).red) : std::nullopt),
        insightsStat(l10n.deskInsUnassigned(), countText(has, v.unassigned)),
    });
    return column({cards, insightsSection(l10n.deskInsTasksByMembers(), {}, buildMemberTable())});
}

QWidget* DeskProjectInsights::buildMemberTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const AsyncValue<QList<MemberLoad>> members = m_watcher->watch(insTasksByMembersProvider(s));
    if (members.hasError() && !members.hasValue()) {
        auto* error = new TlErrorState(members.error(), true);
        connect(error, &TlErrorState::retry, this, [this, s] { m_container.invalidate(*insTasksByMembersProvider(s)); });
        return error;
    }
    if (!members.hasValue()) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->addStretch(1);
        row->addWidget(new TlSpinner(24));
        row->addStretch(1);
        return box;
    }
    if (members.value().isEmpty()) return insightsEmpty();
    const TlColors& colors = TlContext::tl(this);
    const QLocale locale = insightsLocale(this);
    auto* box = new QWidget;
    auto* list = new QVBoxLayout(box);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(insightsHeaderRow({{l10n.deskInsMembers(), 3},
                                       {l10n.deskInsColTasks(), 1},
                                       {l10n.deskInsColContribution(), 1},
                                       {l10n.deskInsColCompleted(), 1},
                                       {l10n.deskInsColIncomplete(), 1},
                                       {l10n.deskInsColOverdue(), 1},
                                       {l10n.deskInsColProgress(), 2}}));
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
    for (const MemberLoad& m : members.value()) {
        const bool expandable = m.tasks != 0;
        const bool expanded = expandable && m_expanded.contains(m.id);
        // The whole row toggles the member's task list when there are tasks.
        std::function<void()> toggle;
        if (expandable) toggle = [this, id = m.id] { toggleMember(id); };
        auto* row = new InsightsActionRow(std::move(toggle), true);
        row->setObjectName(QStringLiteral("member:") + m.id);
        row->setAccessibleName(m.name);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(12, 10, 12, 10);
        cells->setSpacing(12);
        auto* nameCell = new QWidget;
        auto* nameRow = new QHBoxLayout(nameCell);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(6);
        auto* chevron = new TlGlyph(expanded ? TlIcons::expandMore : TlIcons::chevronRight, 18, &TlColors::text3);
        chevron->setVisible(true);
        if (!expandable) chevron->setEnabled(false);
        QSizePolicy keep = chevron->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        chevron->setSizePolicy(keep);
        if (!expandable) chevron->hide();
        nameRow->addWidget(chevron);
        auto* warning = new TlGlyph(TlIcons::errorOutline, 16, &TlColors::amber);
        warning->setSizePolicy(keep);
        if (m.overdue < 1) warning->hide();
        nameRow->addWidget(warning);
        auto* name = new TlLabel(m.name);
        name->setFixedStyle(TlTextStyle{13, 600, 1.3, 0, {}, false}, &TlColors::text);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nameRow->addWidget(name, 1);
        nameCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(nameCell, 3);
        for (const QString& text : {QString::number(m.tasks), QString::number(m.contribution) + u'%',
                                    QString::number(m.done), QString::number(m.pending), QString::number(m.overdue)}) {
            QWidget* cell = insightsTextCell(text);
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells->addWidget(cell, 1);
        }
        auto* progress = new TlProgressBar(m.tasks != 0 ? double(m.done) / m.tasks : 0.0, 6);
        progress->setColor(colors.green);
        progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(progress, 2);
        list->addWidget(row);
        if (expanded) {
            const MemberTasksKey key{m.id, s};
            auto* under = new MemberTasksBox;
            auto* underLayout = new QVBoxLayout(under);
            underLayout->setContentsMargins(36, 8, 12, 8);
            underLayout->addWidget(insightsTable(m_watcher->watch(insMemberTasksProvider(key)), taskColumns,
                                                 [this, key] { m_container.invalidate(*insMemberTasksProvider(key)); }));
            list->addWidget(under);
        }
    }
    return box;
}

QWidget* DeskProjectInsights::buildTasks() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InsightsScope s = scope();
    const QLocale locale = insightsLocale(this);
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
    auto section = [&](const QString& title, const QString& info, const Family& family,
                       const QList<InsightsColumn>& columns) {
        return insightsSection(title, info, insightsTable(m_watcher->watch(family(s)), columns,
                                                          [this, &family, s] { m_container.invalidate(*family(s)); }));
    };
    return column({
        section(l10n.deskInsOverdueTasks(), l10n.deskInsOverdueTip(), insOverdueProvider, {name, status, due, days}),
        section(l10n.deskInsOverloggedTasks(), l10n.deskInsOverloggedTip(), insOverloggedProvider, {name, status, over}),
        section(l10n.deskInsEarly(), {}, insEarlyProvider, {name, status, due, completed}),
        section(l10n.deskInsLate(), {}, insLateProvider, {name, status, due, completed}),
    });
}

void DeskProjectInsights::setExporting(bool exporting) {
    if (exporting == m_exporting) return;
    m_exporting = exporting;
    m_export->setLoading(exporting);
    m_export->setEnabled(!exporting);
    if (exporting) {
        // The segment alone is drawn in the light theme, on that theme's opaque surface.
        m_lightTheme = new TlTheme(m_boundary);
        m_boundary->setAutoFillBackground(true);
        QPalette palette = m_boundary->palette();
        palette.setColor(QPalette::Window, TlColors::light().surface);
        m_boundary->setPalette(palette);
    } else {
        delete m_lightTheme;
        m_lightTheme = nullptr;
        m_boundary->setAutoFillBackground(false);
        m_boundary->setPalette(QPalette());
        m_boundary->setFont(QFont());
    }
    m_watcher->rebuild();
}

void DeskProjectInsights::exportPdf() {
    if (m_exporting) return;
    runFor(this, runExport(), [] {});
}

QCoro::Task<> DeskProjectInsights::runExport() {
    QPointer<DeskProjectInsights> self(this);
    TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    const QString label = segmentLabel(m_segment);
    const auto detail = m_container.read(projectDetailProvider(m_projectId));
    const QString projectName = detail.hasValue() ? detail.value()->name : QString();
    const QString today = m_container.read(clockProvider)->now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    try {
        setExporting(true);
        QTimer frame;
        frame.setSingleShot(true);
        frame.start(0);
        co_await frame;  // the light theme's frame is laid out and painted first
        if (!self) co_return;
        // The whole segment is captured, also what lies below the visible part: the rebuilt content is laid
        // out now and the boundary given its full height.
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_boundaryLayout->activate();
        const int width = m_boundary->width();
        const int full = m_boundary->hasHeightForWidth() ? m_boundary->heightForWidth(width)
                                                         : m_boundary->minimumSizeHint().height();
        if (full > m_boundary->height()) m_boundary->resize(width, full);
        // Drawn straight into the pages, one page-high strip at a time, so a tall segment never exists as
        // one picture; the light theme stays on until the last page is drawn.
        const QByteArray pdf = deskCapturePagedPdf(
            m_captureKey.get(), logoPng(),
            {l10n->deskTabInsights() + QStringLiteral(" - ") + projectName + QStringLiteral(" - ") + label, today});
        setExporting(false);
        if (pdf.isEmpty()) throw std::runtime_error("The insights could not be captured.");
        const bool saved = co_await deskSaveFile(this, pdf, label + u' ' + today + QStringLiteral(".pdf"),
                                                 QStringLiteral("application/pdf"));
        if (saved) messenger.success(l10n->deskTeExported());
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
    }
    if (self && self->m_exporting) self->setExporting(false);
}

}  // namespace tallowen
