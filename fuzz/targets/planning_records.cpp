// The readers of the planning records (epics, exports, reports, sprints, releases, the roadmap, the
// recurring list, the planner, workload, GitHub, team files). Promises: a reader either gives a record or
// throws JsonError (never another error), and two readings of the same JSON are equal; the export reply
// is a file, a job or a RequestException, and a file's name is a base name.
#include <QByteArray>
#include <optional>
#include <string_view>

#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/utils/errors.h"
#include "features/files/data/team_files.h"
#include "features/github/data/github_records.h"
#include "features/planner/data/planner_records.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_reports.h"
#include "features/recurring/data/recurring_tasks_api.h"
#include "features/releases/data/releases_api.h"
#include "features/roadmap/data/roadmap_api.h"
#include "features/sprints/data/sprints_api.h"
#include "features/workload/data/project_workload_api.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "planning_records";

template <class R, class Read>
void same(const JsonValue& json, const JsonValue& twin, Read&& read) {
    std::optional<R> first;
    std::optional<R> second;
    try {
        first = read(json);
    } catch (const JsonError&) {
    }
    try {
        second = read(twin);
    } catch (const JsonError&) {
    }
    FUZZ_CHECK(first.has_value() == second.has_value());
    // NaN cannot come out of these readers: numbers that are not finite read as their fallback.
    if (first) FUZZ_CHECK(*first == *second);
}

template <class R>
void same(const JsonValue& json, const JsonValue& twin) {
    same<R>(json, twin, [](const JsonValue& v) { return R::fromJson(v); });
}

void readAll(const JsonValue& json, const JsonValue& twin) {
    same<ProjectEpic>(json, twin);
    same<ExportJob>(json, twin);
    same<SprintReport>(json, twin);
    same<CycleTimeReport>(json, twin);
    same<FlowReport>(json, twin);
    same<CustomReport>(json, twin);
    same<CustomReportData>(json, twin);
    same<Sprint>(json, twin);
    same<SprintCompletion>(json, twin);
    same<ProjectRelease>(json, twin);
    same<ReleaseItem>(json, twin);
    same<RoadmapPhase>(json, twin);
    same<RoadmapTask>(json, twin);
    same<RecurringTaskRow>(json, twin);
    same<PlannerTask>(json, twin);
    same<PlannerMember>(json, twin);
    same<TimelineProject>(json, twin);
    same<PlannerSettings>(json, twin);
    same<PlannerCapacity>(json, twin, [](const JsonValue& v) { return PlannerCapacity::fromJson(asJsonList(v)); });
    same<WorkloadMember>(json, twin);
    same<GithubProjectRepos>(json, twin);
    same<GithubTaskDevelopment>(json, twin);
    same<GithubSyncStatus>(json, twin);
    same<TeamFile>(json, twin);
    same<TeamLink>(json, twin);
}

}  // namespace

int planning_records(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    // The export reply: whatever the bytes, a file with a base name, a job, or a refusal.
    for (const int status : {200, 202}) {
        try {
            const ExportResult result = readExportReply(status, QByteArray("application/json"),
                                                        bytes.left(200), bytes, QDate(2025, 1, 1));
            FUZZ_CHECK(result.job.has_value() != result.bytes.has_value());
            if (result.fileName) FUZZ_CHECK(!result.fileName->contains(u'/') && !result.fileName->isEmpty());
        } catch (const RequestException&) {
        }
    }
    const QString name = exportFileName(bytes, QDate(2025, 1, 1));
    FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\') && !name.isEmpty() && name != QLatin1String(".."));

    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
