#pragma once
// The updates thread of each open project, kept in step with the service, and the values around it: the
// pinned updates, an update's edit history, the mention candidates and the inbox's conversations.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "core/utils/picked_file.h"
#include "features/project_updates/data/project_update.h"

namespace tallowen {

// How long the project-comment events must pause before a list follows them.
inline constexpr qint64 kUpdateEventsQuietMs = 300;

// One project's thread, exactly as the service lists it. Nothing is changed locally: every change is sent,
// then the whole list is fetched again (a failed refetch keeps the shown list). Each load marks the
// project read. Changes fail with the request's failure and then reload nothing.
class ProjectUpdatesController : public AsyncNotifier<QList<ProjectUpdate>> {
public:
    explicit ProjectUpdatesController(QString projectId) : projectId_(std::move(projectId)) {}

    QCoro::Task<QList<ProjectUpdate>> build() override;

    // Uploads the files one after another, then posts with the people whose "@name" is still in the text.
    QCoro::Task<> post(QString content, QList<PickedFile> files, QList<UpdatePerson> people,
                       std::optional<QString> replyToId);
    // Sends nothing when the text, with the update's mentions turned back into "{i}", is unchanged.
    QCoro::Task<> edit(ProjectUpdate update, QString text);
    QCoro::Task<> remove(ProjectUpdate update);
    QCoro::Task<> togglePin(ProjectUpdate update);
    // Removes the signed-in user's reaction with `emoji` when there is one, else adds it.
    QCoro::Task<> toggleReaction(ProjectUpdate update, QString emoji);

    const QString& projectId() const { return projectId_; }

private:
    // `edit` names an operation here: this is the controller's own Edit.
    Edit begin() { return AsyncNotifier::edit(); }
    QCoro::Task<> reload();

    QString projectId_;
};

// By project id; dropped when nothing watches it.
extern const AsyncNotifierProviderFamily<ProjectUpdatesController, QString> projectUpdatesProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(projectUpdatesProvider);
// By project id; fetched again whenever that project's thread changes (and keeps it loaded).
extern const FutureProviderFamily<QList<PinnedUpdate>, QString> pinnedUpdatesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(pinnedUpdatesProvider);
// By update id.
extern const FutureProviderFamily<QList<UpdateEdit>, QString> updateHistoryProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(updateHistoryProvider);
// By project id.
extern const FutureProviderFamily<QList<UpdatePerson>, QString> updateMentionPeopleProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(updateMentionPeopleProvider);
// The update conversations of every project; fetched again 300 ms after any project-comment event and
// whenever a project is marked read.
extern const FutureProvider<QList<InboxConversation>> inboxConversationsProvider;
TALLOWEN_EXTERN_FUTURE(inboxConversationsProvider);

// Runs `change` 300 ms after the last of a burst of the six project-comment events ("29" to "32", "85",
// "86") for as long as the build of `ref` lives. With a project id, an event whose payload names another
// project ("project_id") is ignored. Watches the socket, so the calling value is built again (and binds
// again) when the socket changes; without a socket nothing is bound. Call it inside a build.
void listenForUpdateEvents(const Ref& ref, std::function<void()> change,
                           const std::optional<QString>& projectId = std::nullopt);

}  // namespace tallowen
