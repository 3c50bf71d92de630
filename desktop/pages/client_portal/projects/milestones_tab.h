#pragma once
// A portal project's milestones tab: where the milestones come from (the project's phases or a list kept by
// hand), the list with each milestone's status, dates and whether the client sees it, and for hand-kept
// milestones adding, editing, completing and deleting them with their dialogs.
//
// The milestone and completion dialogs save themselves: they close once the service took the change and
// stay open with everything typed when it is refused.
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_workspace_api.h"

class QKeyEvent;
class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskCpLinkList;
class DeskCpNotesEditor;
class DeskMenuChip;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlLabel;
class TlSwitchRow;
class TlTextField;
template <class Row>
class TlDataTable;

QString deskCpMilestoneStatusName(const AppLocalizations& l10n, MilestoneStatus status);
// The target date text ("yyyy-MM-dd") as the language writes a day, without any time-zone conversion;
// "—" when it is empty or no day.
QString deskCpMilestoneTarget(const QString& dateText, const QString& localeName);
// Reloads what a milestone change can alter, in this order: the project's milestones, its client-facing
// overview, the project and every project list (they show the next milestone).
void deskCpRefreshMilestones(Container& container, const QString& projectId);

class DeskCpProjectMilestones : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectMilestones(Container& container, const PortalProject& project, QWidget* parent = nullptr);

    // Follows another project (or a new record of the same one) in place.
    void setProject(const PortalProject& project);

    // Where the milestones come from (true: the project's phases); ignored while a change runs.
    void setSource(bool fromPhases);
    // A status chosen in a row's list: the same does nothing, "Completed" asks for the completion note.
    void chooseStatus(const PortalMilestone& milestone, MilestoneStatus status);
    void setMilestoneVisible(const PortalMilestone& milestone, bool visible);
    // Opens the milestone dialog for a new milestone (none) or this one.
    void edit(const std::optional<PortalMilestone>& milestone);
    // Opens the completion dialog; `done` runs when it closed, whatever the answer.
    void complete(const PortalMilestone& milestone, std::function<void()> done = {});
    void remove(const PortalMilestone& milestone);

    bool isBusy() const { return m_busy; }
    int resetCount() const { return m_reset; }
    // The control whose write runs ("status:<id>", "visible:<id>"), empty for none or another.
    const QString& busyControl() const { return m_busyControl; }
    bool fromPhases() const { return m_fromPhases; }
    // "loading", "error" or "content".
    QString form() const;
    DeskSegmented* sourceControl() const { return m_source; }
    TlButton* addButton() const { return m_add; }
    TlLabel* hint() const { return m_hint; }
    TlDataTable<PortalMilestone>* table() const { return m_table; }

private:
    void rebuild();
    void updateColumns();
    void setBusy(bool busy);
    void run(QCoro::Task<> action, std::optional<QString> done, QString control = {});

    Container& m_container;
    QString m_projectId;
    bool m_busy = false;
    QString m_busyControl;
    int m_reset = 0;
    bool m_fromPhases = false;
    QString m_columnsFor;

    StateWatcher* m_watcher = nullptr;
    DeskSegmented* m_source = nullptr;
    TlButton* m_add = nullptr;
    TlLabel* m_hint = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_errorHolder = nullptr;
    TlDataTable<PortalMilestone>* m_table = nullptr;
};

// Adds or edits a milestone: name, description, target date, status, linked tasks and files, the internal
// note and whether the client sees it. "Save" sends the values through `save` and closes once it succeeded.
class DeskCpMilestoneDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(MilestoneForm)>;
    DeskCpMilestoneDialog(Container& container, QString projectId, const std::optional<PortalMilestone>& milestone,
                          Save save, QWidget* parent = nullptr);

    MilestoneForm body() const;
    bool isValid() const;
    bool isBusy() const { return m_busy; }
    void setDate(const QString& dateText);
    void setStatus(MilestoneStatus status);
    void setShared(bool shared);
    void toggleLink(const QString& key);
    void pickDate();
    void submit();

    TlTextField* nameField() const { return m_name; }
    DeskCpNotesEditor* descriptionEditor() const { return m_description; }
    DeskCpNotesEditor* noteEditor() const { return m_note; }
    TlButton* dateButton() const { return m_dateButton; }
    DeskMenuChip* statusList() const { return m_statusList; }
    DeskCpLinkList* linkList() const { return m_links; }
    TlLabel* delayedNotice() const { return m_delayed; }
    TlSwitchRow* shareRow() const { return m_share; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildLinks();
    void refresh();

    Container& m_container;
    QString m_projectId;
    Save m_saveAction;
    QString m_descriptionHtml;
    QString m_noteHtml;
    QString m_date;
    MilestoneStatus m_status = MilestoneStatus::upcoming;
    bool m_shared = false;
    QList<QString> m_tasks;  // in the order added
    QList<QString> m_files;
    bool m_busy = false;

    StateWatcher* m_watcher = nullptr;
    TlTextField* m_name = nullptr;
    DeskCpNotesEditor* m_description = nullptr;
    DeskCpNotesEditor* m_note = nullptr;
    TlButton* m_dateButton = nullptr;
    DeskMenuChip* m_statusList = nullptr;
    DeskCpLinkList* m_links = nullptr;
    TlLabel* m_delayed = nullptr;
    TlSwitchRow* m_share = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

// Marks a milestone complete with an optional note for the client, sent through `save`; closes once it
// succeeded.
class DeskCpCompleteDialog : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(QString)>;
    DeskCpCompleteDialog(const QString& name, Save save, QWidget* parent = nullptr);

    const QString& note() const { return m_noteHtml; }
    bool isBusy() const { return m_busy; }
    void submit();
    DeskCpNotesEditor* noteEditor() const { return m_note; }
    TlButton* confirmButton() const { return m_confirm; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Save m_saveAction;
    QString m_noteHtml;
    bool m_busy = false;
    DeskCpNotesEditor* m_note = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_confirm = nullptr;
};

}  // namespace tallowen
