#pragma once
// The chart view of the workload tab: one column per member, the utilisation as one bar or capacity and
// logged hours side by side, on a shared scale; the kind and the order are chosen in its header. Each
// column takes the keyboard focus and reads the member's figures.
#include <QList>
#include <QStringList>
#include <QWidget>

#include "core/widgets/desk_chart_axes.h"
#include "features/workload/domain/workload_period_rules.h"

class QLabel;
class QScrollArea;

namespace tallowen {

class DeskMenuChip;
class DeskSegmented;
class TlChartIn;

// The text of an axis value: the rounded percent with "%", or the short number of hours with the unit.
QString deskWorkloadTick(const QObject* place, ProjectWlChartKind kind, double value);

class DeskWorkloadChart : public QWidget {
    Q_OBJECT
public:
    explicit DeskWorkloadChart(QList<ProjectWlChartRow> rows, QWidget* parent = nullptr);

    void setRows(QList<ProjectWlChartRow> rows);
    ProjectWlChartKind kind() const { return m_kind; }
    void setKind(ProjectWlChartKind kind);
    ProjectWlChartSort sort() const { return m_sort; }
    void setSort(ProjectWlChartSort sort);
    // The rows in the chosen order, the scale and the tooltip of a column (for tests). The scale is 120 % in
    // four steps for utilisation; for the comparison a round number of hours at or above 1.1 times the
    // largest figure, in the 3 to 5 steps that fit it best (0 / 20 / 40 / 60 h, not 13 / 26 / 40 / 53 h).
    QList<ProjectWlChartRow> ordered() const { return projectWlChartSorted(m_rows, m_sort); }
    DeskNiceAxis scale() const;
    double scaleMax() const { return scale().top; }
    QString tooltipOf(const ProjectWlChartRow& row) const;
    QWidget* plot() const { return m_plot; }
    QWidget* legend() const { return m_legend; }
    // The legend's entries shown, in order: one for each colour the comparison's bars are drawn in
    // (capacity, logged within it, logged over it), none while the utilisation is shown.
    QStringList legendLabels() const;

private:
    void refresh();

    QList<ProjectWlChartRow> m_rows;
    ProjectWlChartKind m_kind = ProjectWlChartKind::utilization;
    ProjectWlChartSort m_sort = ProjectWlChartSort::utilization;
    DeskSegmented* m_kinds = nullptr;
    QWidget* m_legend = nullptr;
    QList<QWidget*> m_keys;
    DeskMenuChip* m_order = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_plot = nullptr;
};

}  // namespace tallowen
