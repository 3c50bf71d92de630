#pragma once
// A portal project's tasks tab: the project's tasks as the portal sees them, filtered by what the client
// sees, searched and paged, with a switch per row that shares or hides the task, and a sharing dialog per
// task for its client-facing title, description and attached files.
#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "desktop/pages/client_portal/projects/tab_parts.h"
#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_workspace_api.h"

class QKeyEvent;
class QPaintEvent;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskCpNotesEditor;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPill;
class TlSwitchRow;
class TlTextField;
template <class Row>
class TlDataTable;

// The client-facing status of a task ("In progress", "Done", else "Not started") and its internal one
// ("In progress", "Done", else "To do"), from the task's wire status.
QString deskCpTaskClientStatus(const AppLocalizations& l10n, const QString& status);
QString deskCpTaskStatus(const AppLocalizations& l10n, const QString& status);
// Hours with at least one digit after the decimal mark and " h" ("2.0 h", "2.5 h"), "—" without any.
QString deskCpTaskHours(const std::optional<double>& hours, const QString& localeName);

class DeskCpProjectTasks : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectTasks(Container& container, const PortalProject& project, QWidget* parent = nullptr);

    // Follows another project (or a new record of the same one) in place; the filters stay for the same one.
    void setProject(const PortalProject& project);

    // The visibility filter ("client", "internal" or none), search text, page and page size; each but
    // the page takes the list back to page 1.
    void setVisibility(const std::optional<QString>& visibility);
    void setSearch(const QString& text);
    void setPage(int page);
    void setPageSize(int size);
    // Shares the task with the client or takes it back from the table's switch.
    void setTaskVisible(const PortalTask& task, bool visible);
    void openTask(const PortalTask& task);

    PortalTaskQuery query() const;
    bool isBusy() const { return m_busy; }
    // "loading", "error" or "content".
    QString form() const;
    DeskSegmented* filter() const { return m_filter; }
    TlDataTable<PortalTask>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }

private:
    void rebuild();
    void updateColumns();
    void setBusy(bool busy);

    Container& m_container;
    QString m_projectId;
    std::optional<QString> m_visibility;
    QString m_search;
    int m_page = 1;
    int m_size = 20;
    bool m_busy = false;
    QString m_busyTask;  // the task whose switch's write runs
    PortalTaskPage m_counts;  // the counts of the last reply
    QString m_columnsFor;

    StateWatcher* m_watcher = nullptr;
    DeskSegmented* m_filter = nullptr;
    DeskSearchField* m_searchField = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_errorHolder = nullptr;
    TlDataTable<PortalTask>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// The sharing dialog of one task: whether the client sees it, its client-facing title, description and
// attached files, and what never reaches the client. It saves itself, closes on success and keeps every
// input when the save is refused.
class DeskCpTaskDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpTaskDialog(Container& container, PortalTask task, QString projectId, std::function<void()> onSaved,
                     QWidget* parent = nullptr);

    bool clientVisible() const { return m_visible; }
    void setClientVisible(bool visible);
    const QList<QString>& attachedFileIds() const { return m_files; }
    void toggleFile(const QString& fileId);
    // The body the save sends, in its key order.
    JsonMap changes() const;
    void save();
    bool isBusy() const { return m_busy; }

    TlTextField* titleField() const { return m_title; }
    DeskCpNotesEditor* descriptionEditor() const { return m_description; }
    TlSwitchRow* visibilityRow() const { return m_visibility; }
    TlPill* internalNotice() const { return m_internalPill; }
    DeskCpLinkList* fileList() const { return m_fileList; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildFiles();
    void refresh();

    Container& m_container;
    PortalTask m_task;
    QString m_projectId;
    std::function<void()> m_onSaved;
    bool m_visible;
    QString m_html;
    QList<QString> m_files;  // in the task's order, then as ticked
    bool m_busy = false;

    StateWatcher* m_watcher = nullptr;
    TlSwitchRow* m_visibility = nullptr;
    TlTextField* m_title = nullptr;
    DeskCpNotesEditor* m_description = nullptr;
    DeskCpLinkList* m_fileList = nullptr;
    TlPill* m_internalPill = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

}  // namespace tallowen
