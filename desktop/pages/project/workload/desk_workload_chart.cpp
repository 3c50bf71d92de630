/*
 * Draws the workload bars in one plot widget inside a sideways scrolling card. A change of rows,
 * kind or order, like a new binding of the texts, ends in refresh(), which updates the legend and
 * the order menu and then puts a new Plot in the scroll area. ChartScroll hands its viewport width
 * to the plot, which derives the column step from it; painting and column geometry both depend on
 * that step, so setViewWidth has to run for each new plot. The plot paints the bars itself, while
 * the child widgets lying over it carry focus, tooltips and accessible names.
 */
#include "desktop/pages/project/workload/desk_workload_chart.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/insights/insights_parts.h"
#include "desktop/pages/project/workload/workload_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Left strip for the axis labels; grid lines and columns start at this x. The strip for the names
// is part of kHeight, so a bar at full scale is 320 - 36 = 284 px high.
constexpr int kGutter = 52;
constexpr int kNames = 36;
constexpr int kHeight = 320;
// Room above the plot for the top axis label, which is centred on the top grid line.
constexpr int kTop = 8;

// Both limits count as green: 50 and 100 are green, 49.9 is amber and 100.1 is red. The percentage
// is compared before any rounding.
QColor chartLevelColor(const TlColors& c, double percent) {
    if (percent > 100) return c.red;
    if (percent >= 50) return c.green;
    return c.amber;
}

// One legend entry: a 10 px square in a palette colour and the label.
QWidget* legendKey(TlColorRole color, const char* name) {
    auto* key = new QWidget;
    key->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(key);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new TlSwatch(color, 10, 2));
    auto* text = new TlLabel(QString());
    text->setStyleRole(&TlTextTheme::caption, &TlColors::text2);
    row->addWidget(text);
    return key;
}

// Finds the label by its type, so the key has to contain a TlLabel, as the ones from legendKey do.
void setKeyLabel(QWidget* key, const QString& label) {
    key->findChild<TlLabel*>()->setText(label);
}

// A member's column: takes the focus, names the member's figures for assistive technology and shows them
// as its tooltip; the plot paints it.
class Column : public QWidget {
public:
    explicit Column(const QString& tip) {
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(tip);
        setAccessibleName(tip);
    }

protected:
    // Qt shows a tooltip on hover by itself, but not on focus, so a keyboard user gets it from
    // here.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, height() / 3)), toolTip(), this);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
        QToolTip::hideText();
    }
    // Draws only the focus ring, so the bars of the plot underneath stay visible. The inset of 1
    // px keeps the full 2 px stroke inside the widget, whose edge would otherwise cut off half of
    // it.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TlContext::tl(this).primary, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// The plot: grid, axis labels, bars and names; the member columns lie over it.
class Plot : public QWidget {
public:
    // Expects the rows in display order: column i belongs to row i, in the geometry as well as in
    // the painting. The step count is raised to at least 1 because paintEvent divides by it.
    Plot(const DeskWorkloadChart* chart, QList<ProjectWlChartRow> rows, ProjectWlChartKind kind, DeskNiceAxis scale,
         bool grow)
        : m_chart(chart), m_rows(std::move(rows)), m_kind(kind), m_max(scale.top), m_ticks(std::max(1, scale.ticks)) {
        setFixedHeight(kTop + kHeight);
        if (grow) m_in = new TlChartIn(this);
        for (const ProjectWlChartRow& row : m_rows) m_columns.push_back(new Column(chart->tooltipOf(row)));
        // The plot owns its columns from here on, so they are deleted together with it when
        // refresh() replaces the plot.
        for (Column* column : m_columns) column->setParent(this);
    }
    // Shares the width right of the gutter among the columns, within 56 to 160 px each. A view of
    // 652 px with 5 rows gives (652 - 52) / 5 = 120 px. With 20 rows the share of 30 px is raised
    // to 56, the plot becomes 52 + 20 * 56 = 1172 px wide, and the area scrolls.
    void setViewWidth(int width) {
        m_viewWidth = width;
        // Counts an empty list as one row to avoid a division by zero.
        const int n = std::max<qsizetype>(1, m_rows.size());
        m_step = std::clamp((width - kGutter) / double(n), 56.0, 160.0);
        setFixedWidth(std::max(width, int(std::ceil(kGutter + m_step * m_rows.size()))));
        for (int i = 0; i < m_columns.size(); ++i) {
            m_columns[i]->setGeometry(QRect(int(kGutter + i * m_step), kTop, int(m_step), kHeight));
        }
        update();
    }
    qreal step() const { return m_step; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        // From here y runs from 0 at the top grid line to `plot` at the foot of the bars.
        p.translate(0, kTop);
        const qreal plot = kHeight - kNames;
        for (int i = 0; i <= m_ticks; ++i) {
            // The lowest line moves up by 1 px so that it lies inside the plot height. With four
            // steps and 284 px the lines are at 283, 213, 142, 71 and 0.
            const qreal y = std::round((1 - i / double(m_ticks)) * plot) - (i == 0 ? 1 : 0);
            p.fillRect(QRectF(kGutter, y, width() - kGutter, 1), c.border);
        }
        deskYAxis(
            p, plot, m_max, kGutter, c.text3, [this](double v) { return deskWorkloadTick(m_chart, m_kind, v); },
            m_ticks);
        const qreal t = m_in ? m_in->t() : 1.0;
        for (int i = 0; i < m_rows.size(); ++i) {
            const ProjectWlChartRow& row = m_rows[i];
            const qreal x0 = kGutter + i * m_step;
            const qreal centre = x0 + m_step / 2;
            auto bar = [&](qreal left, qreal width, double value, const QColor& color) {
                // A value above the axis top fills the plot and goes no further: with a top of
                // 120, 60 gives 142 px and 150 stops at 284 px. The factor t scales all bars
                // together during the entrance.
                const qreal h = std::clamp(value / m_max, 0.0, 1.0) * plot * t;
                if (h <= 0) return;
                QPainterPath path;
                // A bar lower than 4 px takes its own height as the corner radius; a larger one
                // would start the curve below the baseline.
                const qreal r = std::min<qreal>(4, h);
                path.moveTo(left, plot);
                path.lineTo(left, plot - h + r);
                path.quadTo(left, plot - h, left + r, plot - h);
                path.lineTo(left + width - r, plot - h);
                path.quadTo(left + width, plot - h, left + width, plot - h + r);
                path.lineTo(left + width, plot);
                path.closeSubpath();
                p.fillPath(path, color);
            };
            if (m_kind == ProjectWlChartKind::utilization) {
                bar(centre - 14, 28, row.percent, chartLevelColor(c, row.percent));
            } else {
                // Two bars of 16 px with a gap of 3 px, placed evenly around the centre of the
                // column.
                bar(centre - 16 - 1.5, 16, row.capacity, c.primary);
                bar(centre + 1.5, 16, row.logged, row.percent > 100 ? c.red : c.green);
            }
            const QFont font = tlTextRoles().micro.font();
            p.setFont(font);
            p.setPen(c.text2);
            // The margin of 4 px on each side keeps the names of neighbouring columns apart.
            const QRectF box(x0 + 4, plot + 6, m_step - 8, kNames - 6);
            const QFontMetricsF fm(font);
            QString name = row.name;
            QStringList lines;
            // Two lines at most, the second cut with an ellipsis.
            QString rest = name;
            // A name that fits is finished in the first pass. Otherwise the first pass takes what
            // fits and the second shortens the remainder.
            for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
                if (line == 1 || fm.horizontalAdvance(rest) <= box.width()) {
                    lines << fm.elidedText(rest, Qt::ElideRight, box.width());
                    break;
                }
                int cut = rest.size();
                while (cut > 1 && fm.horizontalAdvance(rest.left(cut)) > box.width()) --cut;
                // Goes back to the last space so that words stay whole: if "Anna Kathar" is what
                // fits of "Anna Katharina Berg", the lines become "Anna" and "Katharina Berg".
                // Without a space the word is cut where the width ends.
                const int space = rest.left(cut).lastIndexOf(u' ');
                if (space > 0) cut = space;
                lines << rest.left(cut);
                rest = rest.mid(cut).trimmed();
            }
            p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, lines.join(u'\n'));
        }
    }

private:
    // Gives the axis labels their catalogue and locale. It is an ancestor of the plot once the
    // scroll area holds it.
    const DeskWorkloadChart* m_chart;
    QList<ProjectWlChartRow> m_rows;
    ProjectWlChartKind m_kind;
    double m_max;
    int m_ticks;
    // Null when the bars stand at full height from the first paint.
    TlChartIn* m_in = nullptr;
    QList<Column*> m_columns;
    int m_viewWidth = 0;
    qreal m_step = 56;
};

// Needed because the area does not resize its widget; the plot sets its own width. The cast gives
// null while no plot is installed, and the resize is then ignored. Plot has no Q_OBJECT, so
// qobject_cast cannot be used.
class ChartScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (auto* plot = dynamic_cast<Plot*>(widget())) plot->setViewWidth(viewport()->width());
    }
};

// The card's frame.
}  // namespace

// The percentage goes through QString::number, which ignores the locale, while the hours follow
// the locale of `place`. Halves round away from zero, so 82.5 becomes "83%".
QString deskWorkloadTick(const QObject* place, ProjectWlChartKind kind, double value) {
    if (kind == ProjectWlChartKind::utilization) return QString::number(std::lround(value)) + u'%';
    return tlCatalogue(place).deskSchHours(deskAxisNumberIn(value, tlLocale(place)));
}

// Depends on the rows and the kind but not on the order, so sorting leaves the axis as it is.
DeskNiceAxis DeskWorkloadChart::scale() const {
    if (m_kind == ProjectWlChartKind::utilization) return {projectWlChartMax(m_kind, m_rows), 4};
    return deskNiceAxis(projectWlChartMax(m_kind, m_rows), 1);
}

// Builds the frame once and leaves the plot to refresh(). The legend keys, the order menu and the
// scroll area have to exist before the texts are bound, because that callback uses them all.
DeskWorkloadChart::DeskWorkloadChart(QList<ProjectWlChartRow> rows, QWidget* parent)
    : QWidget(parent), m_rows(std::move(rows)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new InsightsBox;
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_kinds = new DeskSegmented({QVariant(int(ProjectWlChartKind::utilization)), QVariant(int(ProjectWlChartKind::comparison))},
                                QVariant(int(m_kind)), [this](const QVariant& v) {
                                    const AppLocalizations& l10n = tlCatalogue(this);
                                    return ProjectWlChartKind(v.toInt()) == ProjectWlChartKind::utilization
                                               ? l10n.deskFpColUtil()
                                               : l10n.deskPwChartCompare();
                                });
    connect(m_kinds, &DeskSegmented::changed, this, [this](const QVariant& v) { setKind(ProjectWlChartKind(v.toInt())); });
    header->addWidget(m_kinds);
    header->addStretch(1);
    m_legend = new QWidget;
    auto* legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(12);
    // The colours the comparison draws: the capacity, logged hours within it, and logged hours over it.
    m_keys = {legendKey(&TlColors::primary, "capacity"), legendKey(&TlColors::green, "logged"),
              legendKey(&TlColors::red, "over")};
    for (QWidget* key : m_keys) legend->addWidget(key);
    header->addWidget(m_legend);
    m_order = new DeskMenuChip(QString(), TlIcon{}, false, {});
    header->addWidget(m_order);
    layout->addLayout(header);
    m_scroll = new ChartScroll;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The plot may be wider than the viewport and then scrolls sideways. The height is fixed at
    // 340 px, 12 more than the plot takes.
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFixedHeight(kTop + kHeight + 12);
    layout->addWidget(m_scroll);
    // Tooltips, accessible names and menu entries are finished strings, so new texts need a full
    // refresh and not just new legend labels.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setKeyLabel(m_keys[0], l10n.deskPwColCapacity());
        setKeyLabel(m_keys[1], l10n.deskPwColLogged());
        setKeyLabel(m_keys[2], l10n.deskPwColOver());
        refresh();
    });
}

QString DeskWorkloadChart::tooltipOf(const ProjectWlChartRow& row) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    return QStringList{row.name, l10n.deskFpColUtil() + QStringLiteral(": ") + QString::number(std::lround(row.percent)) + u'%',
                       l10n.deskPwColLogged() + QStringLiteral(": ") + deskWorkloadHours(this, row.logged),
                       l10n.deskPwColCapacity() + QStringLiteral(": ") + deskWorkloadHours(this, row.capacity)}
        .join(u'\n');
}

void DeskWorkloadChart::setRows(QList<ProjectWlChartRow> rows) {
    m_rows = std::move(rows);
    refresh();
}

// The switch is set first so that it also follows a call from code. An unchanged kind returns
// before the costly rebuild of the plot.
void DeskWorkloadChart::setKind(ProjectWlChartKind kind) {
    m_kinds->setSelected(QVariant(int(kind)));
    if (kind == m_kind) return;
    m_kind = kind;
    refresh();
}

void DeskWorkloadChart::setSort(ProjectWlChartSort sort) {
    if (sort == m_sort) return;
    m_sort = sort;
    refresh();
}

// isHidden() reads the key's own flag, so the answer is the same before the chart is on screen;
// isVisible() would also depend on the parents.
QStringList DeskWorkloadChart::legendLabels() const {
    QStringList labels;
    if (m_kind != ProjectWlChartKind::comparison) return labels;
    for (QWidget* key : m_keys)
        if (!key->isHidden()) labels << key->findChild<TlLabel*>()->text();
    return labels;
}

// Replaces the plot as a whole, so pointers to an earlier plot or its columns do not outlive a
// call.
void DeskWorkloadChart::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_legend->setVisible(m_kind == ProjectWlChartKind::comparison);
    // A key for each colour a bar is drawn in, and for none that no bar shows.
    bool capacity = false, within = false, over = false;
    // Uses the same limit as the bar colours: exactly 100 percent is within. A row with capacity
    // 40, logged 44 and 110 percent asks for the capacity and over keys only. Without rows all
    // three keys are hidden.
    for (const ProjectWlChartRow& row : m_rows) {
        capacity = capacity || row.capacity > 0;
        within = within || (row.logged > 0 && row.percent <= 100);
        over = over || (row.logged > 0 && row.percent > 100);
    }
    m_keys[0]->setVisible(capacity);
    m_keys[1]->setVisible(within);
    m_keys[2]->setVisible(over);
    auto label = [&l10n](ProjectWlChartSort s) {
        switch (s) {
            case ProjectWlChartSort::name: return l10n.deskInsColName();
            case ProjectWlChartSort::workload: return l10n.timeLogged();
            case ProjectWlChartSort::utilization: return l10n.deskFpColUtil();
        }
        return QString();
    };
    QList<DeskChoice> choices;
    for (ProjectWlChartSort s : {ProjectWlChartSort::name, ProjectWlChartSort::workload, ProjectWlChartSort::utilization}) {
        // Takes `s` by value, since the entry is chosen long after the loop has ended.
        choices.push_back(DeskChoice{label(s), s == m_sort, [this, s] { setSort(s); }});
    }
    m_order->setLabel(label(m_sort));
    m_order->setChildren(choices);
    // A new plot keeps the entrance of the old one: the bars grow only when the chart is created.
    const bool first = m_plot == nullptr;
    auto* plot = new Plot(this, ordered(), m_kind, scale(), first);
    plot->setObjectName(QStringLiteral("workloadPlot"));
    m_plot = plot;
    // Deletes the previous plot. m_plot already points to the new one, so it is not left dangling.
    m_scroll->setWidget(plot);
    // Has to follow setWidget, which switches the background fill on.
    plot->setAutoFillBackground(false);
    // Installing a widget need not resize the area, so the first width is passed on here;
    // otherwise the columns would have no geometry until the next resize.
    plot->setViewWidth(m_scroll->viewport()->width());
}

}  // namespace tallowen

#include "moc_desk_workload_chart.cpp"
