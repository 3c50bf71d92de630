#pragma once
// The frame of every analytics report page: the header (the title, "Last updated", "Save as Template"
// and the export menu), the filter row with its pickers, and the page's body, or the state that asks for
// a selection. The page owns the filters and the report; the frame shows them, hands every edited filter
// set back through `changed` and runs the exports. Everything updates in place.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/widgets/tl_menu_chip.h"
#include "desktop/utils/desk_export_files.h"
#include "features/reporting/data/analytics_filters.h"
#include "features/reporting/data/analytics_template.h"

class QStackedLayout;

namespace tallowen {

class AnalyticsReportFilters;
class AppLocalizations;
class Container;
class DeskBoundaryKey;
class DeskFinHeader;
class StateWatcher;
class TlButton;
class TlEmptyState;
class TlWrapLayout;

// A multi-select picker: the chosen ids in option order, "Select all" and "Clear" above two or more
// options, "No projects found" without any.
class AnalyticsPickFilter : public DeskListFilter {
    Q_OBJECT
public:
    AnalyticsPickFilter(const QString& label, const QList<DeskFilterOption>& options, const QStringList& selected,
                        QWidget* parent = nullptr);
};

// The filter row: the period (when the report has presets), teams, projects of the chosen teams, members,
// healths (project health only), the page's own controls, and "Clear" unless the filters are at their start.
class AnalyticsFilterRow : public QWidget {
    Q_OBJECT
public:
    AnalyticsFilterRow(Container& container, AnalyticsReport report, bool showHealth,
                       const QList<QWidget*>& extraFilters, QWidget* parent = nullptr);
    void setFilters(const AnalyticsFilters& filters);
    const AnalyticsFilters& filters() const { return m_filters; }

    DeskMenuChip* periodChip() const { return m_period; }
    AnalyticsPickFilter* teamsPicker() const { return m_teams; }
    AnalyticsPickFilter* projectsPicker() const { return m_projects; }
    AnalyticsPickFilter* membersPicker() const { return m_members; }
    AnalyticsPickFilter* healthPicker() const { return m_health; }
    TlButton* clearButton() const { return m_clear; }

    // The filter set "Clear" gives: the user's active team, everything else at its start.
    static AnalyticsFilters cleared(const std::optional<QString>& activeTeam);
    // Whether `filters` is the start: only the user's team, the last 30 days, no projects, members or healths.
    static bool isAtStart(const AnalyticsFilters& filters, const std::optional<QString>& activeTeam);

signals:
    void changed(const AnalyticsFilters& filters);

private:
    void rebuild();
    void emitChange(const AnalyticsFilters& filters);

    AnalyticsReport m_report;
    AnalyticsFilters m_filters;
    StateWatcher* m_watcher;
    DeskMenuChip* m_period = nullptr;
    AnalyticsPickFilter* m_teams;
    AnalyticsPickFilter* m_projects;
    AnalyticsPickFilter* m_members;
    AnalyticsPickFilter* m_health = nullptr;
    TlButton* m_clear;
};

class DeskAnalyticsShell : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showHealth = false;
        bool requireProjects = false;
        QList<QWidget*> extraFilters;
        std::optional<AnalyticsTemplate> openedTemplate;  // its name is the title; no "Save as Template"
    };
    // Builds the CSV locally; an empty result asks the service.
    using CsvBuilder = std::function<QByteArray()>;

    DeskAnalyticsShell(Container& container, AnalyticsReport report, const QString& title,
                       std::shared_ptr<DeskBoundaryKey> captureKey, QWidget* body, Options options,
                       QWidget* parent = nullptr);
    ~DeskAnalyticsShell() override;

    void setFilters(const AnalyticsFilters& filters);
    void setLastUpdated(const std::optional<QDateTime>& lastUpdated);
    void setCanExport(bool canExport);
    // Given only while the page holds a report.
    void setCsv(CsvBuilder csv);

    AnalyticsFilterRow* filterRow() const { return m_row; }
    DeskFinHeader* header() const { return m_header; }
    DeskMenuChip* exportMenu() const { return m_export; }
    TlButton* saveButton() const { return m_save; }
    // The body, or the empty state that asks for a selection (null while the body shows).
    TlEmptyState* selectionState() const { return m_selection; }
    QString title() const;

    // The export entries run as their menu entries do.
    void exportExcel();
    void exportCsv();
    void exportPicture(DeskExportFlags flags);

signals:
    void changed(const AnalyticsFilters& filters);

private:
    void refreshHeader();
    void refreshBody();
    void refreshExports();
    void openSaveDialog();

    Container& m_container;
    AnalyticsReport m_report;
    QString m_title;
    std::shared_ptr<DeskBoundaryKey> m_key;
    Options m_options;
    AnalyticsFilters m_filters;
    std::optional<QDateTime> m_lastUpdated;
    bool m_canExport = false;
    CsvBuilder m_csv;
    DeskFinHeader* m_header;
    TlButton* m_save = nullptr;
    DeskMenuChip* m_export;
    AnalyticsFilterRow* m_row;
    QStackedLayout* m_stack;
    QWidget* m_body;
    QPointer<TlEmptyState> m_selection;
    int m_selectionKind = -1;
};

// Puts the frame into `page`: edits in the filter row go to `state`, every change of the filters or of a
// watched value runs `rebuild` through `watcher` (made here, then run once), and a page opened without a
// template asks for the user's default template of its report.
void analyticsPlacePage(QWidget* page, Container& container, DeskAnalyticsShell* shell,
                        AnalyticsReportFilters* state, StateWatcher*& watcher, std::function<void()> rebuild);

}  // namespace tallowen
