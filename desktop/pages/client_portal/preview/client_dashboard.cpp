/*
 * Builds the client dashboard preview from a ClientPreview: a greeting, then a box per visible
 * layout entry. The constructor asks shownWidgets for the entries to draw, in reading order, has
 * body make a box for each by its type string, and hands both lists to Grid. Grid places the boxes
 * with place on construction and on each resize, so positions depend on the widths and entries
 * alone. The two lists share their indices, and a type body does not know leaves a null at its
 * index rather than shifting the others. The widgets are filled once, while the constructor runs.
 */
#include "desktop/pages/client_portal/preview/client_dashboard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Logical pixels. A row together with the gap below it takes 56, so an entry at y = 3 starts at
// 168, exactly one gap below a box of three rows that starts at 0.
constexpr qreal kDashboardGap = 16;
constexpr qreal kRow = 40;

// The fields a project box shows when its layout entry names none. An entry with an empty list
// keeps that list, and its boxes then show just the project's name.
const QStringList kDefaultFields{QStringLiteral("status"), QStringLiteral("progress"), QStringLiteral("phase"),
                                 QStringLiteral("nextMilestone"), QStringLiteral("expectedCompletion")};

// The height of h rows including the gaps between them but none after the last: 3 rows give 3 * 40
// + 2 * 16 = 152. Needs h of at least 1.
qreal boxHeight(int h) {
    return h * kRow + (h - 1) * kDashboardGap;
}

// A hidden entry keeps its place in the layout; shownWidgets is what drops it before anything is
// built.
PreviewLayoutWidget entry(const char* type, int x, int y, int w, int h, bool hidden = false) {
    PreviewLayoutWidget e;
    e.type = QString::fromLatin1(type);
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    e.hidden = hidden;
    return e;
}

// A title with its subtitle under it, filling the width, and a muted trailing text at the right.
QWidget* row(const QString& title, const std::optional<QString>& subtitle, const std::optional<QString>& trailing) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    TlLabel* head = deskCpPreviewLabel(title, tlTextRoles().bodyStrong, &TlColors::text);
    head->setWrapping(true);
    texts->addWidget(head);
    if (subtitle) {
        TlLabel* sub = deskCpPreviewLabel(*subtitle, tlTextRoles().caption, &TlColors::text3);
        sub->setWrapping(true);
        texts->addWidget(sub);
    }
    // The texts take all the spare width, so the trailing text keeps its natural width at the
    // right edge and long titles wrap beside it.
    layout->addLayout(texts, 1);
    if (trailing) layout->addWidget(deskCpPreviewLabel(*trailing, tlTextRoles().caption, &TlColors::text3), 0, Qt::AlignTop);
    return line;
}

// One figure under its caption. The equal stretches above and below keep the texts in the middle
// of the box, whatever height the grid gives it.
QWidget* tile(const QString& caption, const QString& value, const std::optional<QString>& hint) {
    auto* box = new DeskCpPreviewBox;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(deskCpPreviewLabel(caption, tlTextRoles().captionEmphasis, &TlColors::text3));
    TlLabel* figure = deskCpPreviewLabel(value, tlTextRoles().figure, &TlColors::text);
    figure->setTabular(true);
    column->addWidget(figure);
    if (hint) column->addWidget(deskCpPreviewLabel(*hint, tlTextRoles().micro, &TlColors::text3));
    column->addStretch(1);
    // Caption and figure are separate labels; the joined name lets a screen reader announce them
    // together for the box.
    box->setAccessibleName(caption + u' ' + value);
    return box;
}

// A titled box whose rows scroll inside it, so a box of fixed grid height never grows.
QWidget* card(const QString& title, const std::optional<QString>& hint, const QList<QWidget*>& rows) {
    auto* box = new DeskCpPreviewBox;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 10);
    column->setSpacing(8);
    column->addWidget(deskCpPreviewLabel(title, tlTextRoles().heading, &TlColors::text));
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    if (hint) {
        TlLabel* text = deskCpPreviewLabel(*hint, tlTextRoles().caption, &TlColors::text3);
        text->setWrapping(true);
        list->addWidget(text);
    }
    for (QWidget* r : rows) list->addWidget(r);
    // Takes the height the rows leave over, so a few rows stay together at the top instead of
    // spreading over the box.
    list->addStretch(1);
    column->addWidget(deskCpScrollArea(content), 1);
    return box;
}

// The rounded percentage in the language's percent form ("27%", "27 %").
QString percent(const QLocale& locale, double progress) {
    // Rounds to a whole percent first, then divides by 100 because the percent pattern multiplies
    // by 100 again: 26.5 becomes 27, then 0.27, then 27%.
    return patternNumber(double(std::lround(progress)) / 100, QStringLiteral("#,##0%"), locale);
}

// Takes progress on the scale 0 to 100 and gives the bar a share from 0 to 1. Values outside the
// scale are held at its ends, so 130 fills the bar and -5 leaves it empty.
TlProgressBar* bar(double progress, qreal thickness) {
    return new TlProgressBar(std::clamp(progress / 100, 0.0, 1.0), thickness);
}

// The list of fields decides which lines appear, but their order is the order of the checks below,
// not that of the list. The name is shown whatever the list holds.
QWidget* projectBox(const AppLocalizations& l10n, const QLocale& locale, const PreviewProject& project,
                    const QStringList& fields, bool compact, const std::optional<QString>& nextMilestone) {
    auto* box = new DeskCpPreviewBox;
    const int pad = compact ? 8 : 12;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    TlLabel* name = deskCpPreviewLabel(project.name, tlTextRoles().heading, &TlColors::text);
    // With the Ignored policy a long name does not widen the box; the name gets whatever the
    // status pill leaves.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(name, 1);
    if (fields.contains(u"status")) head->addWidget(new TlPill(deskCpProjectStatusName(l10n, project.status)));
    column->addLayout(head);
    if (fields.contains(u"progress")) {
        auto* line = new QHBoxLayout;
        const int space = compact ? 4 : 10;
        line->setContentsMargins(0, space, 0, space);
        line->setSpacing(8);
        line->addWidget(bar(project.progress, 6), 1, Qt::AlignVCenter);
        line->addWidget(deskCpPreviewLabel(percent(locale, project.progress), tlTextRoles().captionEmphasis, &TlColors::text3));
        column->addLayout(line);
    }
    // Adds a line with the caption at the left and the value at the right. It appends to the
    // column directly, so the order of the calls is the order on screen.
    const auto detail = [&](const QString& caption, const QString& value) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(deskCpPreviewLabel(caption, tlTextRoles().caption, &TlColors::text3));
        line->addStretch(1);
        line->addWidget(deskCpPreviewLabel(value, tlTextRoles().captionStrong, &TlColors::text));
        column->addLayout(line);
    };
    if (fields.contains(u"phase")) detail(l10n.deskCpjCurrentPhase(), project.phase.value_or(kCpDash));
    if (fields.contains(u"nextMilestone")) detail(l10n.deskCpdNextMilestone(), nextMilestone.value_or(kCpDash));
    if (fields.contains(u"expectedCompletion"))
        detail(l10n.deskCpdExpected(), formatTableDay(project.expectedCompletion, locale));
    // Two counts in one value, approvals before change requests: 2 and 1 read "2 / 1".
    if (fields.contains(u"openItems"))
        detail(l10n.deskCpdOpenItems(),
               QString::number(project.openApprovals) + QStringLiteral(" / ") + QString::number(project.openChangeRequests));
    if (fields.contains(u"sharedCounts"))
        detail(l10n.deskCpdShared(), QStringList{QString::number(project.milestones), QString::number(project.tasks),
                                                 QString::number(project.files)}
                                         .join(QStringLiteral(" / ")));
    return box;
}

// A ring with a slice per status and a legend beside it. Returns null when no project has one of
// the statuses listed below, and body then shows a text in place of the chart.
QWidget* byStatusChart(const AppLocalizations& l10n, const TlColors& c, const QList<PreviewProject>& projects) {
    struct Kind {
        ClientProjectStatus status;
        QColor color;
    };
    // The order here is the order of both the slices and the legend lines.
    const Kind kinds[] = {{ClientProjectStatus::onTrack, c.green},
                          {ClientProjectStatus::atRisk, c.amber},
                          {ClientProjectStatus::onHold, c.text3},
                          {ClientProjectStatus::completed, c.primary}};
    DeskDonutPainter painter;
    painter.trackColor = c.border;
    painter.strokeWidth = 18;
    auto* legend = new QVBoxLayout;
    legend->setSpacing(6);
    for (const Kind& kind : kinds) {
        const int n = int(std::count_if(projects.begin(), projects.end(),
                                        [&](const PreviewProject& p) { return p.status == kind.status; }));
        // A status without projects gets neither a slice nor a legend line. The total grows with
        // the slices, so it stays their sum: 3 on track and 1 at risk give slices 3 and 1 of 4.
        if (n < 1) continue;
        painter.slices.append({n, kind.color});
        painter.total += n;
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* dot = new TlSwatch(kind.color, 10, 5);
        line->addWidget(dot);
        line->addWidget(deskCpPreviewLabel(deskCpProjectStatusName(l10n, kind.status), tlTextRoles().captionEmphasis, &TlColors::text));
        line->addWidget(deskCpPreviewLabel(QString::number(n), tlTextRoles().caption, &TlColors::text3));
        line->addStretch(1);
        legend->addLayout(line);
    }
    if (painter.total == 0) return nullptr;
    auto* chart = new QWidget;
    auto* layout = new QHBoxLayout(chart);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(16);
    layout->addWidget(new DeskDonutView(painter, 110));
    legend->addStretch(1);
    // The swatches and labels were added to layouts that had no widget yet; joining the legend to
    // the chart's layout makes the chart their parent.
    layout->addLayout(legend, 1);
    return chart;
}

QWidget* progressLine(const QLocale& locale, const PreviewProject& project) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(10);
    TlLabel* name = deskCpPreviewLabel(project.name, tlTextRoles().captionEmphasis, &TlColors::text);
    // One width for the names makes the bars of all lines start at the same x, so their lengths
    // can be compared by eye.
    name->setFixedWidth(120);
    layout->addWidget(name);
    layout->addWidget(bar(project.progress, 10), 1, Qt::AlignVCenter);
    layout->addWidget(deskCpPreviewLabel(percent(locale, project.progress), tlTextRoles().caption, &TlColors::text3));
    return line;
}

// One box of the dashboard by its type; null for a type the dashboard does not know.
QWidget* body(const QWidget* context, const PreviewLayoutWidget& widget, const ClientPreview& preview) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const QLocale locale = tlLocale(context);
    const TlColors& colors = TlContext::tl(context);
    const PreviewDashboard& d = preview.dashboard;
    const QString& type = widget.type;
    if (type == u"tile-active-projects") return tile(l10n.deskColActiveProjects(), QString::number(d.activeProjects), {});
    if (type == u"tile-pending-actions")
        return tile(l10n.deskCpqTilePending(), QString::number(d.pendingActions),
                    d.pendingActions < 1 ? std::optional(l10n.deskCpqNothingNeeded()) : std::nullopt);
    if (type == u"tile-upcoming-milestones")
        return tile(l10n.deskCpqTileUpcoming(), QString::number(d.milestones.size()), {});
    // shownWidgets drops this tile when the unpaid amount is absent, so for entries that come
    // through it the fallback of 0 is not used.
    if (type == u"tile-unpaid")
        return tile(l10n.deskCpqTileUnpaid(), patternNumber(d.unpaid.value_or(0), QStringLiteral("#,##0.###"), locale), {});
    if (type == u"needs-action") {
        QList<QWidget*> rows;
        for (const PreviewActionItem& item : d.needsAction)
            rows.append(row(item.refNo + QStringLiteral(" · ") + item.title, item.projectName,
                            item.due ? std::optional(l10n.deskCpoDueOn(formatTableDay(item.due, locale))) : std::nullopt));
        // The waiting items follow in the same scrolling list under a heading of their own, which
        // appears only when there are some.
        if (!d.waiting.isEmpty()) {
            TlLabel* heading = deskCpPreviewLabel(l10n.deskCpqWaitingOn(), tlTextRoles().captionStrong, &TlColors::text3);
            heading->setContentsMargins(0, 8, 0, 2);
            rows.append(heading);
            for (const PreviewWaitingItem& item : d.waiting)
                rows.append(row(item.refNo + QStringLiteral(" · ") + item.title, l10n.deskCpqWaitingFor(item.waitingFor), {}));
        }
        // Both lists must be empty for the text that nothing is needed; waiting items alone
        // suppress it.
        const bool none = d.needsAction.isEmpty() && d.waiting.isEmpty();
        return card(l10n.deskCpqNeedsAction(), none ? std::optional(l10n.deskCpqNothingNeeded()) : std::nullopt, rows);
    }
    if (type == u"upcoming-milestones") {
        QList<QWidget*> rows;
        for (const PreviewDashboardMilestone& m : d.milestones)
            rows.append(row(m.name, m.projectName, formatTableDay(m.date, locale)));
        return card(l10n.deskCpqTileUpcoming(), rows.isEmpty() ? std::optional(l10n.deskCpqNoUpcoming()) : std::nullopt, rows);
    }
    if (type == u"recent-activity") {
        QList<QWidget*> rows;
        for (const PreviewActivity& a : d.activity) rows.append(row(a.text, {}, formatTableDay(a.at, locale)));
        return card(l10n.deskCpvRecent(), rows.isEmpty() ? std::optional(l10n.deskCpqNoActivity()) : std::nullopt, rows);
    }
    if (type == u"projects") {
        QList<QWidget*> rows;
        const QStringList fields = widget.cardFields.value_or(kDefaultFields);
        for (const PreviewProject& p : preview.projects) {
            // No list of ids means every project. A list that is present but empty matches none,
            // and the card shows its text for no projects.
            if (widget.projectIds && !widget.projectIds->contains(p.id)) continue;
            std::optional<QString> next;
            // Takes the first milestone of this project in list order. No dates are compared, so
            // the order of d.milestones decides which one counts as next.
            for (const PreviewDashboardMilestone& m : d.milestones) {
                if (m.projectId != p.id) continue;
                next = m.name;
                break;
            }
            QWidget* box = projectBox(l10n, locale, p, fields, widget.compact, next);
            box->setContentsMargins(0, 0, 0, 0);
            // The holder adds 10 pixels under each project box. With the list's own spacing of 2,
            // boxes stand 12 apart.
            auto* spaced = new QWidget;
            auto* holder = new QVBoxLayout(spaced);
            holder->setContentsMargins(0, 0, 0, 10);
            holder->addWidget(box);
            rows.append(spaced);
        }
        return card(l10n.deskProjects(), rows.isEmpty() ? std::optional(l10n.deskCpqNoProjects()) : std::nullopt, rows);
    }
    if (type == u"chart-projects-by-status") {
        QWidget* chart = byStatusChart(l10n, colors, preview.projects);
        if (!chart) return card(l10n.deskRoByStatus(), l10n.deskCpdNoChart(), {});
        return card(l10n.deskRoByStatus(), {}, {chart});
    }
    if (type == u"chart-project-progress") {
        QList<QWidget*> rows;
        for (const PreviewProject& p : preview.projects) rows.append(progressLine(locale, p));
        return card(l10n.deskCpdProgress(), rows.isEmpty() ? std::optional(l10n.deskCpdNoChart()) : std::nullopt, rows);
    }
    if (type == u"chart-open-items") {
        QList<QWidget*> rows;
        for (const PreviewProject& p : preview.projects) {
            // Projects with nothing open are left out, so the card can fall back to its text even
            // when there are projects.
            if (p.openApprovals + p.openChangeRequests <= 0) continue;
            rows.append(row(p.name, l10n.deskCpqOpenItems(p.openApprovals, p.openChangeRequests), {}));
        }
        return card(l10n.deskCpdOpenByProject(), rows.isEmpty() ? std::optional(l10n.deskCpdNoChart()) : std::nullopt, rows);
    }
    return nullptr;
}

}  // namespace

// The boxes at the places `place` gives for the current width; as high as they need.
class DeskCpPreviewDashboard::Grid : public QWidget {
public:
    // Both lists must have the same length and order, as arrange matches them by index. The grid
    // becomes the parent of the boxes and so owns them. The width is not final yet; resizeEvent
    // places them again once the layout has set it.
    Grid(QList<PreviewLayoutWidget> widgets, QList<QWidget*> boxes, QWidget* parent)
        : QWidget(parent), m_widgets(std::move(widgets)), m_boxes(std::move(boxes)) {
        for (QWidget* box : m_boxes)
            if (box) box->setParent(this);
        arrange();
    }

    // The height follows from the current width, since the stacked form is taller than the grid.
    // The width is kept at 1 or more for the calculation.
    QSize sizeHint() const override { return {gridWidth, int(std::ceil(place(m_widgets, qMax(width(), 1)).height))}; }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    void arrange() {
        const DeskCpPreviewPlacement placement = place(m_widgets, width());
        for (qsizetype i = 0; i < m_boxes.size(); ++i) {
            // A null box is skipped but its entry still has a placement, so an unknown type leaves
            // an empty space of its size.
            if (!m_boxes[i]) continue;
            m_boxes[i]->setGeometry(placement.boxes[i].toRect());
            m_boxes[i]->raise();  // later boxes lie on top
        }
        // The stacked and the grid form need different heights, so the minimum is set again with
        // each placement; it makes the surrounding column give the boxes their full height.
        // Rounding up keeps the last fraction of a pixel. The placement depends on the width
        // alone, so a change of height that follows from this leads to the same result.
        setMinimumHeight(int(std::ceil(placement.height)));
    }

    QList<PreviewLayoutWidget> m_widgets;
    // One for each entry of m_widgets, at the same index; null where body knew no type.
    QList<QWidget*> m_boxes;
};

DeskCpPreviewDashboard::DeskCpPreviewDashboard(const ClientPreview& preview, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    TlLabel* greeting = deskCpPreviewLabel(l10n.deskCpqWelcome(firstName(preview.userName)), tlTextRoles().headline, &TlColors::text);
    greeting->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(greeting);
    const QList<PreviewLayoutWidget> widgets = shownWidgets(preview);
    // Without visible entries a centred text takes the grid's place, and m_boxes stays empty.
    if (widgets.isEmpty()) {
        TlLabel* none = deskCpPreviewLabel(l10n.deskCpdNoWidgets(), tlTextRoles().body, &TlColors::text3);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 40, 0, 40);
        column->addWidget(none);
        column->addStretch(1);
        return;
    }
    // Nulls are kept at this point so that the boxes line up with the entries when Grid takes its
    // copy.
    for (const PreviewLayoutWidget& w : widgets) m_boxes.append(body(this, w, preview));
    column->addWidget(new Grid(widgets, m_boxes, this));
    column->addStretch(1);
    // Must come after Grid has its copy: removing nulls earlier would shift the later boxes onto
    // the places of other entries. From here on the member holds real boxes only.
    m_boxes.removeAll(nullptr);
}

// The layout for a preview that brings none. The tiles share the twelve columns evenly: three are
// 4 wide at x 0, 4 and 8; with the unpaid tile four are 3 wide at 0, 3, 6 and 9. The charts are in
// the layout but hidden.
QList<PreviewLayoutWidget> DeskCpPreviewDashboard::defaultLayout(bool unpaidShown) {
    const int tiles = unpaidShown ? 4 : 3;
    const int w = 12 / tiles;
    QList<PreviewLayoutWidget> layout{entry("tile-active-projects", 0, 0, w, 3), entry("tile-pending-actions", w, 0, w, 3),
                                      entry("tile-upcoming-milestones", 2 * w, 0, w, 3)};
    if (unpaidShown) layout.append(entry("tile-unpaid", 9, 0, 3, 3));
    layout.append({entry("needs-action", 0, 3, 6, 9), entry("upcoming-milestones", 6, 3, 6, 9),
                   entry("projects", 0, 12, 12, 11), entry("recent-activity", 0, 23, 12, 8),
                   entry("chart-projects-by-status", 0, 31, 4, 8, true),
                   entry("chart-project-progress", 4, 31, 4, 8, true), entry("chart-open-items", 8, 31, 4, 8, true)});
    return layout;
}

QList<PreviewLayoutWidget> DeskCpPreviewDashboard::shownWidgets(const ClientPreview& preview) {
    const bool unpaidShown = preview.dashboard.unpaid.has_value();
    QList<PreviewLayoutWidget> kept;
    // A layout that is present is used even when it is empty; the default stands in only when
    // there is none.
    for (const PreviewLayoutWidget& w : preview.layout.value_or(defaultLayout(unpaidShown))) {
        if (w.hidden || (w.type == u"tile-unpaid" && !unpaidShown)) continue;
        kept.append(w);
    }
    // Top to bottom, then left to right. The stacked form of place follows the list order, so this
    // decides what a narrow window shows first. Entries at the same place keep their given order,
    // and the later one is drawn on top.
    std::stable_sort(kept.begin(), kept.end(), [](const PreviewLayoutWidget& a, const PreviewLayoutWidget& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return kept;
}

// Gives one rectangle per entry, in the same order, and the total height. It only calculates, so
// sizeHint and arrange can both call it and agree.
DeskCpPreviewPlacement DeskCpPreviewDashboard::place(const QList<PreviewLayoutWidget>& widgets, qreal width) {
    DeskCpPreviewPlacement placement;
    placement.grid = width >= gridWidth;
    // Too narrow for columns: the boxes stand under each other at full width, and x, y and w are
    // ignored. Boxes of 3 and 9 rows get tops 0 and 168 and heights 152 and 488.
    if (!placement.grid) {
        qreal top = 0;
        for (const PreviewLayoutWidget& w : widgets) {
            const qreal h = boxHeight(w.h);
            placement.boxes.append(QRectF(0, top, width, h));
            top += h + kDashboardGap;
        }
        placement.height = top;
        return placement;
    }
    // Twelve columns have eleven gaps between them. A width of 1160 gives columns of 82; an entry
    // with x = 3 and w = 3 then starts at 3 * 98 = 294 and is 3 * 82 + 2 * 16 = 278 wide.
    const qreal column = (width - 11 * kDashboardGap) / 12;
    int rows = 0;
    for (const PreviewLayoutWidget& w : widgets) {
        placement.boxes.append(QRectF(w.x * (column + kDashboardGap), w.y * (kRow + kDashboardGap), w.w * column + (w.w - 1) * kDashboardGap,
                                      boxHeight(w.h)));
        // The lowest edge counts, not the last entry's, because a tall box may reach below one
        // that starts later.
        rows = std::max(rows, w.y + w.h);
    }
    // The default layout's visible entries end at row 31, which gives 31 * 40 + 30 * 16 = 1720.
    // Without entries the check avoids the negative height boxHeight would give for 0 rows.
    placement.height = rows > 0 ? boxHeight(rows) : 0;
    return placement;
}

QString DeskCpPreviewDashboard::firstName(const QString& name) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Trimming comes before splitting, since a leading space would make the first part empty. A
    // name of spaces alone gives an empty string.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    return trimmed.split(space).first();
}

}  // namespace tallowen

#include "moc_client_dashboard.cpp"
