#pragma once
// What the frame shows and opens of other areas. Each is one value here that the owning area fills in
// when it is built (one line in desk_shell_sources.cpp); until then it gives the least the frame needs:
// no running timers, no unread count, no saved reports, and openers that say the dialog is still to come.
// The open project comes from the project's detail. Tests override these values.
//
//   auto timers = watcher->watch(deskRunningTimersProvider);           // the toolbar's timer pill
//   container.read(deskOpenersProvider).newProject(this, container);    // the New menu
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "desktop/navigation/desk_nav.h"

class QWidget;

namespace tallowen {

class Container;

// A running timer as the toolbar shows it; the first of the list is the main one.
struct DeskRunningTimer {
    QString taskId;
    QString taskName;
    std::optional<QString> projectId;
    QString projectName;
    QDateTime startTime;
    bool operator==(const DeskRunningTimer&) const = default;
};

// What the frame reads of the open project: its name and its manager's team-member id.
struct DeskOpenProject {
    QString name;
    std::optional<QString> projectManagerId;
    bool operator==(const DeskOpenProject&) const = default;
};

// A saved analytics report, listed in the reporting sidebar.
struct DeskSavedReport {
    QString id;
    QString name;
    bool operator==(const DeskSavedReport&) const = default;
};

// The user's running timers in the service's order (empty while loading or failed).
extern const Provider<QList<DeskRunningTimer>> deskRunningTimersProvider;
TALLOWEN_EXTERN_PROVIDER(deskRunningTimersProvider);
// The unread count to show: 0 when the user's "show unread count" setting is off, and while loading or
// failed.
extern const Provider<int> deskUnreadBadgeProvider;
TALLOWEN_EXTERN_PROVIDER(deskUnreadBadgeProvider);
// The open project's name and manager once its detail is loaded; none while loading or failed.
extern const ProviderFamily<std::optional<DeskOpenProject>, QString> deskOpenProjectProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(deskOpenProjectProvider);
// The user's saved analytics reports (empty while loading or failed); watched only in the reporting area.
extern const Provider<QList<DeskSavedReport>> deskSavedReportsProvider;
TALLOWEN_EXTERN_PROVIDER(deskSavedReportsProvider);

// The dialogs and sheets of other areas that the frame opens. Each takes the widget to open over and the
// root scope.
struct DeskOpeners {
    using Open = std::function<void(QWidget* context, Container& container)>;
    Open quickAddTask;     // the quick task sheet
    Open notifications;    // the notifications panel
    Open newProject;
    Open addClient;        // without a preset organisation
    Open addExpense;
    Open timeOff;          // the user's own new time off
    Open inviteTeam;       // invite people into the team
    // The jump palette; `done` gets the chosen location, or none.
    std::function<void(QWidget* context, Container& container, std::function<void(std::optional<QString>)> done)>
        jumpPalette;
    // The notes of one release, over the context (a release notification of the notifications panel).
    std::function<void(QWidget* context, Container& container, QString releaseId)> releaseNotes;
    // Stops the running timer of that task and reports the logged time.
    std::function<void(QWidget* context, Container& container, QString taskId)> stopTimer;
};

extern const Provider<DeskOpeners> deskOpenersProvider;
TALLOWEN_EXTERN_PROVIDER(deskOpenersProvider);

// The opener of a dialog still to be built: an info notice "<label> is coming to the desktop app".
DeskOpeners::Open deskNotYetOpener(DeskLabel label);

}  // namespace tallowen
