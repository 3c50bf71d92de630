#pragma once
// The realtime events. On the wire an event is the decimal text of its position in this declaration
// (counted from 0), so the order is the service's numbering: never reorder, never remove. Positions the
// client neither sends nor listens to keep their place under a `reservedN` name.
#include <QString>
#include <optional>

namespace tallowen {

enum class SocketEvent : int {
    login,                          // 0
    logout,                         // 1
    teamInvitation,                 // 2: an invitation into a team
    notificationsUpdate,            // 3
    teamMemberRemoved,              // 4: a member removed from a team
    taskCommentsUpdated,            // 5
    quickTask,                      // 6
    quickAssigneesUpdate,           // 7
    taskStatusChange,               // 8
    taskPriorityChange,             // 9
    taskNameChange,                 // 10
    taskLabelsChange,               // 11
    createLabel,                    // 12
    taskEndDateChange,              // 13
    taskStartDateChange,            // 14
    taskTimeEstimationChange,       // 15
    taskDescriptionChange,          // 16
    reserved17,                     // 17
    taskTimerStart,                 // 18
    taskTimerStop,                  // 19
    taskSortOrderChange,            // 20
    joinOrLeaveProjectRoom,         // 21
    projectUpdatesAvailable,        // 22
    taskSubscribersChange,          // 23
    projectSubscribersChange,       // 24
    taskPhaseChange,                // 25
    reserved26,                     // 26
    reserved27,                     // 27
    reserved28,                     // 28
    newProjectCommentReceived,      // 29
    projectCommentReactionAdded,    // 30
    projectCommentReactionRemoved,  // 31
    projectCommentEdited,           // 32
    projectHealthChange,            // 33
    projectStartDateChange,         // 34
    projectEndDateChange,           // 35
    projectStatusChange,            // 36
    projectCategoryChange,          // 37
    reserved38,
    reserved39,
    reserved40,
    reserved41,
    reserved42,
    reserved43,
    reserved44,
    reserved45,
    reserved46,
    reserved47,
    reserved48,
    reserved49,
    reserved50,
    reserved51,
    reserved52,
    reserved53,
    projectDataChange,                 // 54
    reserved55,                        // 55
    taskBillableChange,                // 56
    taskRecurringChange,               // 57
    taskAssigneesChange,               // 58
    taskCustomColumnUpdate,            // 59
    customColumnPinnedChange,          // 60
    customColumnsChanged,              // 61
    reserved62,                        // 62
    updateTaskProgress,                // 63
    updateTaskWeight,                  // 64
    taskProgressUpdated,               // 65
    reserved66,                        // 66
    reserved67,                        // 67
    reserved68,                        // 68
    taskTimeLogUpdated,                // 69
    reserved70,                        // 70
    reserved71,                        // 71
    reserved72,                        // 72
    clientPortalNewMessage,            // 73
    clientPortalRequestStatusUpdated,  // 74
    reserved75,                        // 75
    clientPortalInvoiceCreated,        // 76
    reserved77,
    reserved78,
    reserved79,
    reserved80,
    reserved81,
    reserved82,
    reserved83,
    taskDueTimeChange,         // 84
    projectCommentDeleted,     // 85
    projectCommentPinChanged,  // 86
    subtaskSortOrderChange,    // 87
    reserved88,                // 88
    reserved89,                // 89
    taskAttachmentsUpdated,    // 90
    reserved91,                // 91
    taskDevelopmentUpdated,    // 92
};

// The number of events; positions run from 0 to socketEventCount - 1.
inline constexpr int socketEventCount = 93;

// The wire text of an event: its position in decimal ("22").
QString wire(SocketEvent event);
// The event named by a wire text: plain decimal digits of a known position, else none.
std::optional<SocketEvent> socketEventFromWire(const QString& text);

}  // namespace tallowen
