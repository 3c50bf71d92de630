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

// ---- Pieces the project's tabs and dialogs share --------------------------------------------------------

// A table cell of a title line (hidden when empty) over a 12-pt detail line in `detailColor`.
QWidget* deskCpTwoLineCell(QWidget* reuse, const QString& title, const QString& detail, TlColorRole detailColor,
                           int titleWeight = 600);
// A table cell holding a switch; `onChange` hears the value asked for (the switch shows what it is given).
// A `busy` switch (its own write runs) keeps the focus and shows it is busy.
QWidget* deskCpSwitchCell(QWidget* reuse, bool value, bool enabled, const QString& accessibleName,
                          std::function<void(bool)> onChange, bool busy = false);
// A muted label on the left and its value on the right.
QWidget* deskCpLabelValueRow(const QString& label, const QString& value);

// The two actions of a dialog that saves itself: "Cancel" (outline), which closes it unless a save runs,
// and the primary `confirmLabel`, which runs `submit`.
struct DeskCpDialogActions {
    TlButton* cancel;
    TlButton* confirm;
};
DeskCpDialogActions deskCpDialogActions(QWidget* dialog, const QString& confirmLabel, std::function<bool()> busy,
                                        std::function<void()> submit);
// The keys of such a dialog: Return outside its text editors submits (Escape waits while a save runs: the
// overlay holds while its write runs). True when the key was taken.
bool deskCpDialogKey(QKeyEvent* event, const QList<QWidget*>& editors, const std::function<void()>& submit);
// Runs the dialog's save as a dialog's write (runDialogWrite): `busy` shows it running; once it landed `saved`
// runs (what it changes on the page, also after the dialog was closed), the notice `done` shows and the dialog
// closes with true; a refusal shows its error and the dialog is handed back, with everything typed still in it.
void deskCpSaveDialog(QWidget* dialog, QCoro::Task<> save, QString done, std::function<void(bool)> busy,
                      std::function<void()> saved = {});

// One tickable item of a link list: a task or a file, with whether the client sees it.
struct DeskCpLinkItem {
    QString key;  // unique in the list
    QString label;
    bool clientVisible = false;
    bool checked = false;
    bool operator==(const DeskCpLinkItem&) const = default;
};

// A bordered box (corners of 8, scrolling past `maxHeight`) of dense check rows, each ending with the
// tag of its item's visibility; the rows are kept by key when the items change. Without items it shows
// the empty text.
class DeskCpLinkList : public QWidget {
    Q_OBJECT
public:
    DeskCpLinkList(const QString& emptyText, int maxHeight, QWidget* parent = nullptr);
    void setItems(const QList<DeskCpLinkItem>& items);
    const QList<DeskCpLinkItem>& items() const { return m_items; }
    void setEmptyText(const QString& text);
    // Presses the row of `key` as a click would.
    void toggle(const QString& key);

signals:
    void toggled(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;
    QList<DeskCpLinkItem> m_items;
    QList<Row*> m_rows;
    QVBoxLayout* m_column;
    TlLabel* m_empty;
    QScrollArea* m_scroll;
    int m_maxHeight;
};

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
