// The readers of a portal project's workspace: access, the overview card with its updates, task pages,
// milestones, files and file versions.
// Promises: nothing refuses; two readings of the same JSON are equal; milestones come sorted by their day,
// which holds no time part; manual progress comes only from a number.
#include <QByteArray>
#include <algorithm>
#include <string_view>

#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/portal/data/portal_readers.h"
#include "features/portal/data/portal_workspace_api.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "portal_workspace";

void readAll(const JsonValue& json, const JsonValue& twin) {
    FUZZ_CHECK(PortalProjectWorkspaceApi::readAccess(json) == PortalProjectWorkspaceApi::readAccess(twin));
    const ClientProjectOverview overview = PortalProjectWorkspaceApi::readOverview(json);
    FUZZ_CHECK(overview == PortalProjectWorkspaceApi::readOverview(twin));
    if (overview.manualProgress) FUZZ_CHECK(portalField(json, "manual_progress").isNumber());
    FUZZ_CHECK(PortalProjectWorkspaceApi::readTaskPage(json) == PortalProjectWorkspaceApi::readTaskPage(twin));

    const std::vector<JsonValue> items = asJsonList(json);
    const QList<PortalMilestone> milestones = PortalProjectWorkspaceApi::readMilestones(items);
    FUZZ_CHECK(milestones == PortalProjectWorkspaceApi::readMilestones(asJsonList(twin)));
    FUZZ_CHECK(std::is_sorted(milestones.begin(), milestones.end(),
                              [](const PortalMilestone& a, const PortalMilestone& b) { return a.targetDate < b.targetDate; }));
    for (const PortalMilestone& milestone : milestones) FUZZ_CHECK(!milestone.targetDate.contains(u'T'));
    const std::vector<JsonValue> twins = asJsonList(twin);
    for (std::size_t i = 0; i < items.size() && i < twins.size(); ++i) {
        FUZZ_CHECK(PortalProjectWorkspaceApi::readFile(items[i]) == PortalProjectWorkspaceApi::readFile(twins[i]));
        FUZZ_CHECK(PortalProjectWorkspaceApi::readFileVersion(items[i]) ==
                   PortalProjectWorkspaceApi::readFileVersion(twins[i]));
    }
}

}  // namespace

int portal_workspace(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
