// The record readers and writers of every area. Promises: a reader either gives a record or throws JsonError
// (never another error); two readings of the same JSON are equal records with equal hashes; a record written
// by its writer reads back, and reads back equal.
#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/account/data/time_zone_option.h"
#include "features/auth/data/auth_user.h"
#include "features/links/data/invite_api.h"
#include "features/home/data/home_api.h"
#include "features/inbox/data/app_notification.h"
#include "features/tasks/data/task_activity.h"
#include "features/tasks/data/task_attachment.h"
#include "features/tasks/data/task_comment.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"
#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"
#include "features/time/data/time_entries.h"
#include "features/time/data/time_off.h"
#include "features/time/data/time_records.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "records";

template <class R, class Read>
std::optional<R> tryRead(Read&& read) {
    try {
        return read();
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// `json` and `twin` are the same place in two parses of the same text, read in the same order: a key lookup
// starts where the previous one on the value matched, so with a key written twice (which the service never
// does) the value found depends on the lookups before it, as json_reader.h says.
template <class R, class Read>
void check(const JsonValue& json, const JsonValue& twin, Read&& read) {
    const std::optional<R> first = tryRead<R>([&] { return read(json); });
    const std::optional<R> second = tryRead<R>([&] { return read(twin); });
    FUZZ_CHECK(first.has_value() == second.has_value());
    if (!first) return;
    // Separate readings share no storage, so this compares every field (a NaN would differ here).
    FUZZ_CHECK(*first == *second, first->toString().toUtf8().left(300).constData());
    FUZZ_CHECK(qHash(*first) == qHash(*second));
    (void)first->toString();

    if constexpr (requires(const R& r) { r.toJson(); }) {
        const QByteArray written = first->toJson().toBytes();
        std::optional<JsonDocument> document;
        try {
            document.emplace(JsonDocument::parse(written));
        } catch (const JsonError& e) {
            broken(kTarget, "a written record is not JSON", e.what());
        }
        std::optional<R> back;
        try {
            back = read(document->root());
        } catch (const JsonError& e) {
            broken(kTarget, "a written record does not read back", (e.what() + std::string("\n  written: ") +
                                                                    written.left(400).toStdString()).c_str());
        }
        FUZZ_CHECK(*back == *first, ("\n  read:    " + first->toString().toStdString() +
                                     "\n  written: " + written.left(400).toStdString())
                                        .c_str());
    }
}

template <class R>
void check(const JsonValue& json, const JsonValue& twin) {
    check<R>(json, twin, [](const JsonValue& v) { return R::fromJson(v); });
}

void readAll(const JsonValue& json, const JsonValue& twin) {
    check<TaskItem>(json, twin);
    check<TaskGroup>(json, twin);
    check<TaskDetail>(json, twin);
    check<Subtask>(json, twin);
    check<TaskDependency>(json, twin);
    check<TaskActivity>(json, twin);
    check<ActivityEntry>(json, twin);
    check<ActivityPerson>(json, twin);
    check<TaskMember>(json, twin);
    check<TaskLabel>(json, twin);
    check<StatusOption>(json, twin);
    check<PriorityOption>(json, twin);
    check<PhaseOption>(json, twin);
    check<Team>(json, twin);
    check<TeamInvite>(json, twin);
    check<AppNotification>(json, twin);
    check<NotificationSettings>(json, twin);
    // A clicked notification's payload: any JSON gives a target, never an error.
    FUZZ_CHECK(targetFromData(json) == targetFromData(twin));
    check<TeamMemberRow>(json, twin);
    check<TeamMemberDetail>(json, twin);
    check<NamedItem>(json, twin);
    check<AuthUser>(json, twin);
    check<TimeZoneOption>(json, twin);
    check<TaskComment>(json, twin);
    check<CommentReaction>(json, twin);
    check<CommentAttachment>(json, twin);
    check<TaskAttachment>(json, twin);
    check<TimeLog>(json, twin);
    check<RunningTimer>(json, twin);
    check<RecentTimeLog>(json, twin);
    check<MyTimeSummary>(json, twin);
    check<TimeEntryRow>(json, twin);
    check<TimeEntryGroup>(json, twin);
    check<TimeOffEntry>(json, twin);
    check<TeamProjectLookup>(json, twin);
    for (const bool isProject : {false, true}) {
        check<InviteInfo>(json, twin,
                          [isProject](const JsonValue& v) { return InviteInfo::fromJson(v, isProject); });
    }
}

}  // namespace

int records(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
