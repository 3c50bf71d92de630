// The cost of our reader over the bare parse: a task-list reply of 10,000 tasks (about 8 MB), parsed by
// simdjson alone (the baseline), by JsonDocument, by JsonDocument with every field read into Qt values the
// way records read them, and by QJsonDocument. Each line after the baseline reports "x_simdjson", its time
// over the baseline's in the same run; every line is timed in the thread's CPU time ("Time" column). The last
// line reports the memory a read leaves resident.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "bench/support/reply_pieces.h"
#include "core/json/json_reader.h"
#include "tests/support/leak_check.h"

namespace {

using tallowen::JsonDocument;
using tallowen::JsonValue;
using tallowen::bench::instant;
using tallowen::bench::Lcg;
using tallowen::bench::uuid;
using tallowen::bench::words;

constexpr int kTasks = 10000;

QByteArray makeReply() {
    Lcg rng;
    std::string members[8];
    for (auto& m : members) m = uuid(rng);
    std::string out;
    out.reserve(12u << 20);
    const auto put = [&out](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) out += piece;
    };
    put({R"({"done":true,"body":{"groups":[{"id":"st-1","title":"To do","tasks":[)"});
    for (int i = 0; i < kTasks; ++i) {
        if (i) out += ',';
        // Like a real list: most tasks have no start date, no label and no comment, and the service leaves
        // out keys it has no value for (the reader then looks them up in vain).
        const int a = rng.below(8);
        const bool commented = rng.below(10) < 3;
        const bool planned = rng.below(2) == 0;
        put({R"({"id":")",
             uuid(rng),
             R"(","name":")",
             words(rng, 3),
             R"(","task_key":"TLW-)",
             std::to_string(i),
             R"(","originalStatusId":")",
             members[(a + 1) % 8],
             R"(","statusColor":"#a3b4c5","originalPriorityId":")",
             members[(a + 2) % 8],
             R"(","priorityColor":"#ff8800","parent_task_id":null,"parent_is_subtask":false,"dueDate":)",
             instant(rng),
             planned ? R"(,"startDate":)" : "",
             planned ? instant(rng) : "",
             R"(,"progress":)",
             std::to_string(rng.below(101)),
             R"(,"assignees":[")",
             members[a],
             R"("],"assignee_names":[{"team_member_id":")",
             members[a],
             R"(","name":"Ada Lovelace","avatar_url":null}],"all_labels":)"});
        if (planned) {
            put({R"([{"id":"l-)", std::to_string(a), R"(","name":"Bug","color_code":"#e11d48"}])"});
        } else {
            put({"[]"});
        }
        put({R"(,"sub_tasks_count":)", std::to_string(rng.below(5)), R"(,"comments_count":")",
             std::to_string(commented ? 1 + rng.below(30) : 0),
             R"(","attachments_count":0,"has_dependencies":false,)",
             R"("assignee_scope_readonly":false,"description":")", words(rng, 2),
             R"(","timeTracking":{"estimated":)", std::to_string(rng.below(40)), R"(.5,"logged":)",
             std::to_string(rng.below(40)), R"(},"createdAt":)", instant(rng), R"(,"updatedAt":)",
             instant(rng), R"(,"reporter":"Grace Hopper","story_points":3,"is_blocked":false)"});
        if (commented) {
            put({R"(,"latest_comment":")", words(rng, 3),
                 R"(","latest_comment_author":"Ada Lovelace","latest_comment_at":)", instant(rng)});
        }
        put({"}"});
    }
    put({"]}]}}"});
    // As the network layer hands replies over: with room for the parser to read ahead, so none is copied.
    QByteArray bytes;
    bytes.reserve(qsizetype(out.size()) + JsonDocument::kReadAhead);
    bytes.append(out.data(), qsizetype(out.size()));
    return bytes;
}

const QByteArray& reply() {
    static const QByteArray bytes = makeReply();
    return bytes;
}

struct Member {
    QString id, name;
    std::optional<QString> avatar, userId, email;
};
struct Label {
    QString id, name;
    std::optional<QString> color;
};
// The fields a task row holds, read as the task record reads them.
struct Task {
    QString id, name;
    std::optional<QString> key, statusId, statusColor, priorityId, priorityColor, parentId;
    bool parentIsSubtask = false;
    std::optional<QDateTime> due, start, completed, created, updated, latestCommentAt;
    qint64 progress = 0, subTasks = 0, comments = 0, attachments = 0;
    QList<QString> assigneeIds;
    QList<Member> assignees;
    QList<Label> labels;
    bool hasDependencies = false, readOnly = false, blocked = false;
    QString description;
    std::optional<QString> phase, dueTime, reporter, issueType, latestComment, latestCommentAuthor;
    double estimated = 0, logged = 0;
    std::optional<double> storyPoints;
    QByteArray custom;
};

void printSize() {
    std::printf("reply: %d tasks, %.1f MB\n", kTasks, double(reply().size()) / 1e6);
}

// A small stand-in for the lenient integer reader: numbers and numeric texts.
qint64 looseInt(const JsonValue& v) {
    if (v.isNullOrAbsent()) return 0;
    if (v.isNumber()) return v.isInteger() ? v.toInt64() : qint64(v.toDouble());
    if (v.isString())
        return QByteArray::fromRawData(v.toStringView().data(), qsizetype(v.toStringView().size()))
            .toLongLong();
    return 0;
}

Task readTask(const JsonValue& o) {
    Task t;
    t.id = o["id"].toString();
    t.name = o["name"].toString();
    t.key = o["task_key"].toOptionalString();
    t.statusId = o["originalStatusId"].toOptionalString();
    t.statusColor = o["statusColor"].toOptionalString();
    t.priorityId = o["originalPriorityId"].toOptionalString();
    t.priorityColor = o["priorityColor"].toOptionalString();
    t.parentId = o["parent_task_id"].toOptionalString();
    t.parentIsSubtask = o["parent_is_subtask"].toBoolOr(false);
    t.due = o["dueDate"].toOptionalDateTime();
    t.start = o["startDate"].toOptionalDateTime();
    t.completed = o["completed_at"].toOptionalDateTime();
    t.progress = looseInt(o["progress"]);
    for (const JsonValue id : o["assignees"].itemsOrEmpty()) t.assigneeIds.push_back(id.toString());
    for (const JsonValue m : o["assignee_names"].itemsOrEmpty()) {
        t.assignees.push_back({m["team_member_id"].toString(), m["name"].toStringOr(QString()),
                               m["avatar_url"].toOptionalString(), m["user_id"].toOptionalString(),
                               m["email"].toOptionalString()});
    }
    for (const JsonValue l : o["all_labels"].itemsOrEmpty()) {
        t.labels.push_back(
            {l["id"].toString(), l["name"].toStringOr(QString()), l["color_code"].toOptionalString()});
    }
    t.subTasks = looseInt(o["sub_tasks_count"]);
    t.comments = looseInt(o["comments_count"]);
    t.attachments = looseInt(o["attachments_count"]);
    t.hasDependencies = o["has_dependencies"].toBoolOr(false);
    t.readOnly = o["assignee_scope_readonly"].toBoolOr(false);
    t.description = o["description"].toStringOr(QString());
    t.phase = o["phase"].toOptionalString();
    t.dueTime = o["due_time"].toOptionalString();
    const JsonValue tracking = o["timeTracking"];
    if (!tracking.isNullOrAbsent()) {
        t.estimated = tracking["estimated"].toDoubleOr(0);
        t.logged = tracking["logged"].toDoubleOr(0);
    }
    t.created = o["createdAt"].toOptionalDateTime();
    t.updated = o["updatedAt"].toOptionalDateTime();
    t.reporter = o["reporter"].toOptionalString();
    t.storyPoints = o["story_points"].toOptionalDouble();
    t.blocked = o["is_blocked"].toBoolOr(false);
    t.issueType = o["issue_type"].toOptionalString();
    t.latestComment = o["latest_comment"].toOptionalString();
    t.latestCommentAuthor = o["latest_comment_author"].toOptionalString();
    t.latestCommentAt = o["latest_comment_at"].toOptionalDateTime();
    const JsonValue custom = o["custom_column_values"];
    if (!custom.isNullOrAbsent()) t.custom = custom.rawJson();
    return t;
}

// The same walk with no Qt values made: what the reader itself costs.
std::size_t touchTask(const JsonValue& o) {
    std::size_t sum = 0;
    for (const char* key : {"id", "name", "task_key", "originalStatusId", "statusColor", "originalPriorityId",
                            "priorityColor", "parent_task_id", "description", "phase", "due_time", "reporter",
                            "issue_type", "latest_comment", "latest_comment_author"}) {
        const JsonValue v = o[key];
        if (v.isString()) sum += v.toStringView().size();
    }
    for (const char* key :
         {"dueDate", "startDate", "completed_at", "createdAt", "updatedAt", "latest_comment_at"}) {
        const JsonValue v = o[key];
        if (v.isString()) sum += tallowen::parseIsoParts(v.toStringView()).has_value();
    }
    for (const char* key :
         {"parent_is_subtask", "has_dependencies", "assignee_scope_readonly", "is_blocked"}) {
        sum += o[key].toBoolOr(false);
    }
    for (const char* key : {"progress", "sub_tasks_count", "comments_count", "attachments_count"}) {
        sum += std::size_t(looseInt(o[key]));
    }
    for (const JsonValue id : o["assignees"].itemsOrEmpty()) sum += id.toStringView().size();
    for (const JsonValue m : o["assignee_names"].itemsOrEmpty()) {
        for (const char* key : {"team_member_id", "name", "avatar_url", "user_id", "email"}) {
            const JsonValue v = m[key];
            if (v.isString()) sum += v.toStringView().size();
        }
    }
    for (const JsonValue l : o["all_labels"].itemsOrEmpty()) {
        for (const char* key : {"id", "name", "color_code"}) sum += l[key].toStringView().size();
    }
    const JsonValue tracking = o["timeTracking"];
    sum += std::size_t(tracking["estimated"].toDoubleOr(0) + tracking["logged"].toDoubleOr(0));
    sum += std::size_t(o["story_points"].toDoubleOr(0));
    sum += o["custom_column_values"].fieldsOrEmpty().size();
    return sum;
}

// Times body() in CPU time against the baseline, for a reading of the whole reply.
template <class Body>
void measure(benchmark::State& state, bool baseline, Body&& body) {
    tallowen::bench::measure(state, baseline, std::size_t(reply().size()), std::forward<Body>(body));
}

void BM_SimdjsonParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    simdjson::dom::parser parser;
    (void)parser.parse(bytes.constData(), size_t(bytes.size()), false);  // grow the buffers before timing
    measure(state, true, [&] {
        auto doc = parser.parse(bytes.constData(), size_t(bytes.size()), false);
        return doc.error();
    });
}

void BM_JsonDocumentParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    // A text this large gets fresh buffers on every parse (they are given back after it): part of each read.
    (void)JsonDocument::parse(bytes);
    measure(state, false, [&] { return JsonDocument::parse(bytes).root().type(); });
}

void BM_JsonDocumentWalkEveryField(benchmark::State& state) {
    const QByteArray& bytes = reply();
    measure(state, false, [&] {
        JsonDocument doc = JsonDocument::parse(bytes);
        std::size_t sum = 0;
        for (const JsonValue group : doc.root()["body"]["groups"].items()) {
            for (const JsonValue task : group["tasks"].items()) sum += touchTask(task);
        }
        return sum;
    });
}

void BM_JsonDocumentReadEveryField(benchmark::State& state) {
    const QByteArray& bytes = reply();
    measure(state, false, [&] {
        JsonDocument doc = JsonDocument::parse(bytes);
        QList<Task> tasks;
        for (const JsonValue group : doc.root()["body"]["groups"].items()) {
            const JsonValue list = group["tasks"];
            tasks.reserve(qsizetype(list.size()));
            for (const JsonValue task : list.items()) tasks.push_back(readTask(task));
        }
        if (tasks.size() != kTasks) state.SkipWithError("wrong task count");
        return tasks;
    });
}

void BM_QJsonDocumentParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    measure(state, false, [&] { return QJsonDocument::fromJson(bytes); });
}

double residentMib() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Memory a read leaves behind: the resident size after the reply was parsed and its document dropped, over
// the size before, on a thread of its own (parsers and kept storage are per thread). "kept_mib" is what
// stays with the thread until its next parse (aim: a few MB, whatever the size of the reply).
void BM_ResidentAfterRead(benchmark::State& state) {
    const QByteArray& bytes = reply();
    double kept = 0;
    for (auto _ : state) {
        std::thread([&] {
            const double before = residentMib();
            {
                const JsonDocument doc = JsonDocument::parse(bytes);
                benchmark::DoNotOptimize(doc.root().type());
            }
            kept = residentMib() - before;
        }).join();
    }
    state.counters["kept_mib"] = kept;
}

// Registration order is run order: the baseline first.
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JsonDocumentParse)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JsonDocumentWalkEveryField)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JsonDocumentReadEveryField)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ResidentAfterRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    printSize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
