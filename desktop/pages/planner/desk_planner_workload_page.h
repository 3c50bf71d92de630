#pragma once
// The team workload at "/planner/workload": members (or projects) by periods of one day, five working days
// or four weeks. Each cell holds the row's planned tasks of the period with their hours, coloured by load
// against the member's capacity; the last column is the member's utilisation over the span, or the
// project's planned hours. Tasks are re-planned by dragging their chips to another cell (or by the chip's
// menu, for the keyboard) and a member's cell plans a new task for that day. Grouping, range, anchor and
// filters live only as long as the page.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/planner/application/workload_rules.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskSegmented;
class StateWatcher;
class TlKeyedChildren;
class TlLabel;
class WorkloadRowLine;
template <class Value, class Child>
class TlKeyedList;
struct TlKeyedPart;
template <class T>
class AsyncValue;

struct WorkloadRow {
    std::optional<QString> avatar;
    std::optional<QString> color;
    QString id;
    QString name;
};

class DeskPlannerWorkloadPage;

// One period of one row: the tile of its tasks (a click or Space opens its menu; Return plans a task where
// that is offered) and, with a first date, a drop target for task chips.
class WorkloadCell : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QList<WorkloadEntry> entries;
        std::optional<double> capacity;
        std::optional<QDate> firstDate;
        QString rowId;
        QString rowName;
        bool expanded = true;
        std::function<void()> addTask;  // none: no add-task action
    };
    WorkloadCell(DeskPlannerWorkloadPage* page, Config config, QWidget* parent = nullptr);
    // Empty until handed its period.
    explicit WorkloadCell(DeskPlannerWorkloadPage* page);

    const Config& config() const { return m_config; }
    // A reload or a step to another period hands the kept cell what it shows now.
    void setConfig(Config config);
    double booked() const { return m_booked; }
    std::optional<double> loadPercent() const;
    bool hovering() const { return m_hover; }
    // Whether a dragged entry may land here.
    bool accepts(const WorkloadEntry& entry) const;
    // The menu a click opens (its entries' submenus and "New task").
    void openMenu();
    QSize sizeHint() const override { return {120, 78}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF panelRect() const;
    void placeChips();
    DeskPlannerWorkloadPage* m_page;
    Config m_config;
    double m_booked = 0;
    bool m_hover = false;
    QList<QWidget*> m_chips;
};

class DeskPlannerWorkloadPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskPlannerWorkloadPage(Container& container, QWidget* parent = nullptr);
    ~DeskPlannerWorkloadPage() override;

    WorkloadGroup group() const { return m_group; }
    void setGroup(WorkloadGroup group);
    WorkloadRange range() const { return m_range; }
    void setRange(WorkloadRange range);
    QDate anchor() const { return m_anchor; }
    void setAnchor(QDate anchor);
    void shift(int direction);
    void setRowFilter(const QSet<QString>& ids);
    void setLevelFilter(const QSet<QString>& levels);
    void setStatusFilter(const QSet<QString>& ids);
    void setPriorityFilter(const QSet<QString>& ids);

    const QList<WorkloadColumn>& columns() const { return m_columns; }
    const QList<WorkloadRow>& rows() const { return m_rows; }
    // Null outside the loaded state.
    const WorkloadTable* table() const { return m_table.get(); }
    QList<WorkloadCell*> cells() const;
    QWidget* stateView() const { return m_stateView; }
    QString periodText() const;

    // Moves a dropped task to the row (when grouped by members) and to the date, keeping its length.
    QCoro::Task<> drop(WorkloadEntry entry, QString rowId, QString rowName, QDate date);
    // Picks another day for the task; it keeps its length.
    void move(const WorkloadEntry& entry);
    void openTask(const PlannerTask& task);
    void addTask(QDate day, QString memberId);
    // The chip's menu: open, the move to a day, and (grouped by members) the move to another member.
    void openChipMenu(QWidget* anchor, const WorkloadEntry& entry);

    // The entry being dragged, for the drop targets.
    const std::optional<WorkloadEntry>& dragging() const { return m_dragging; }
    void setDragging(std::optional<WorkloadEntry> entry) { m_dragging = std::move(entry); }

private:
    void rebuild();
    // Its steps: the estimate's choices, the failed or loading view, the rows the filters let through.
    void showEstimates(const AppLocalizations& l10n);
    bool showDataState(const AsyncValue<QList<PlannerMember>>& members, const AsyncValue<QList<TimelineProject>>& projects,
                       const std::optional<AsyncValue<QList<PlannerTask>>>& tasks);
    void fillRows(const QList<PlannerMember>& members, const QList<TimelineProject>& projects);
    void rebuildControls();
    // The controls in their order: the period's, then the filters.
    QList<TlKeyedPart> periodControls(const AppLocalizations& l10n);
    QList<TlKeyedPart> filterControls(const AppLocalizations& l10n);
    void makeTable();
    void buildTable();
    QStringList cellKeys() const;
    void showRow(WorkloadRowLine* line, const WorkloadRow& row);
    void setStateView(QWidget* view);
    void markTasksStale();
    QDate today() const;
    QString hoursText(double hours) const;
    static QCoro::Task<> runMove(QPointer<DeskPlannerWorkloadPage> self, WorkloadEntry entry,
                                 std::optional<std::pair<QString, QString>> dates,
                                 std::optional<std::pair<QString, QString>> member, QString notice);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    WorkloadGroup m_group = WorkloadGroup::members;
    WorkloadRange m_range = WorkloadRange::week;
    QDate m_anchor;
    QSet<QString> m_rowFilter;
    QSet<QString> m_levelFilter;
    QSet<QString> m_statusFilter;
    QSet<QString> m_priorityFilter;
    std::optional<WorkloadEntry> m_dragging;

    QList<WorkloadColumn> m_columns;
    QList<WorkloadRow> m_rows;
    std::unique_ptr<WorkloadTable> m_table;
    double m_defaultEstimate = 2;

    QWidget* m_controls = nullptr;
    TlKeyedChildren* m_controlParts = nullptr;  // the toolbar's controls
    TlLabel* m_period = nullptr;
    DeskMultiFilter* m_rowFilterChip = nullptr;
    DeskMultiFilter* m_statusChip = nullptr;
    DeskMultiFilter* m_priorityChip = nullptr;
    DeskMenuChip* m_estimateChip = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_stateView = nullptr;
    QWidget* m_tableView = nullptr;  // made once, hidden while a state view stands in its place
    QHBoxLayout* m_headLine = nullptr;
    TlKeyedChildren* m_headParts = nullptr;  // the column heads
    TlLabel* m_summaryHead = nullptr;
    TlKeyedList<WorkloadRow, WorkloadRowLine>* m_rowList = nullptr;  // the rows, by grouping and id
};

}  // namespace tallowen
