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
#include "features/tasks/data/task_activity.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"
#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"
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

template <class R, class Read>
void check(const JsonValue& json, Read&& read) {
    const std::optional<R> first = tryRead<R>([&] { return read(json); });
    if (!first) return;
    const R second = read(json);
    // Separate readings share no storage, so this compares every field (a NaN would differ here).
    FUZZ_CHECK(*first == second, first->toString().toUtf8().left(300).constData());
    FUZZ_CHECK(qHash(*first) == qHash(second));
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
void check(const JsonValue& json) {
    check<R>(json, [](const JsonValue& v) { return R::fromJson(v); });
}

void readAll(const JsonValue& json) {
    check<TaskItem>(json);
    check<TaskGroup>(json);
    check<TaskDetail>(json);
    check<Subtask>(json);
    check<TaskDependency>(json);
    check<TaskActivity>(json);
    check<ActivityEntry>(json);
    check<ActivityPerson>(json);
    check<TaskMember>(json);
    check<TaskLabel>(json);
    check<StatusOption>(json);
    check<PriorityOption>(json);
    check<PhaseOption>(json);
    check<Team>(json);
    check<TeamInvite>(json);
    check<TeamMemberRow>(json);
    check<TeamMemberDetail>(json);
    check<NamedItem>(json);
    check<AuthUser>(json);
    check<TimeZoneOption>(json);
    for (const bool isProject : {false, true}) {
        check<InviteInfo>(json, [isProject](const JsonValue& v) { return InviteInfo::fromJson(v, isProject); });
    }
}

}  // namespace

int records(const std::uint8_t* data, std::size_t size) {
    std::optional<JsonDocument> document;
    try {
        document.emplace(JsonDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const JsonError&) {
        return 0;
    }
    const JsonValue root = document->root();
    readAll(root);
    // Replies carry records in lists, under "body" and under "data".
    if (root.isArray()) {
        int n = 0;
        for (const JsonValue item : root.items()) {
            if (++n > 4) break;
            readAll(item);
        }
    } else if (root.isObject()) {
        for (const char* key : {"body", "data"}) {
            const JsonValue inner = root.field(key);
            if (inner.isObject()) readAll(inner);
        }
    }
    return 0;
}

}  // namespace tallowen::fuzz
