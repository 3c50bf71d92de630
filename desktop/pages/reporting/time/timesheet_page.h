#pragma once
// The timesheet ("/reporting/time-sheet-overview"): logged time with one row per project and one column
// per person, as the service formats it, with a totals row; the first column stays while the table
// scrolls sideways. The service makes the Excel export.
#include <QWidget>
#include <memory>
#include <optional>

#include "features/reporting/data/time_report_rows.h"
#include "desktop/pages/reporting/time/report_parts.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskTimeReportBar;
class StateWatcher;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;

// Lays `sheet` out in `table`: a row per project (its position) and the totals row (-1); a column for the
// project, one per person, and the total. Only the cells in view are made.
void showTimesheet(TlDataTable<int>* table, std::shared_ptr<const Timesheet> sheet, const AppLocalizations& l10n);

class DeskTimesheetPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimesheetPage(Container& container, QWidget* parent = nullptr);
    ~DeskTimesheetPage() override;

    // A row of the table: the position of its project, -1 for the totals row.
    using Row = int;

    DeskMenuChip* exportMenu() const { return m_export; }
    DeskTimeReportBar* filterBar() const { return m_bar; }
    TlDataTable<Row>* table() const { return m_table; }
    QWidget* stateView() const;
    // Runs the export, as choosing its entry does.
    void exportSheet();

private:
    void rebuild();
    void showSheet(const Timesheet& sheet);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    DeskMenuChip* m_export = nullptr;
    DeskTimeReportBar* m_bar = nullptr;
    TlStateLayout* m_stack = nullptr;
    TlDataTable<Row>* m_table = nullptr;
    TimeReportAnswer<Timesheet> m_answer;
    std::optional<Timesheet> m_drawn;
};

}  // namespace tallowen
