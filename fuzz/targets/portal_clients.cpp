// The readers of the portal's client organizations and users, portal projects, discussions and the preview
// as one client user.
// Promises: only the strict texts (a contact id, an invitation link, a project's colour, client and phase)
// and a workspace's organization and attention targets may refuse (JsonError); two readings of the same JSON
// are equal; progress lies within 0 and 100; preview widgets are 1 to 12 columns wide and 1 to 60 rows high.
#include <optional>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/data/portal_discussions_api.h"
#include "features/portal/data/portal_preview_api.h"
#include "features/portal/data/portal_projects_api.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "portal_clients";

void readAll(const JsonValue& json, const JsonValue& twin) {
    FUZZ_CHECK(readOrRefuse([&] { return PortalClientsApi::readOrganizationPage(json); }) ==
               readOrRefuse([&] { return PortalClientsApi::readOrganizationPage(twin); }));
    FUZZ_CHECK(readOrRefuse([&] { return PortalClientsApi::readWorkspace(json); }) ==
               readOrRefuse([&] { return PortalClientsApi::readWorkspace(twin); }));
    FUZZ_CHECK(readOrRefuse([&] { return PortalClientsApi::readNewClient(json, QStringLiteral(" a@b.test ")); }) ==
               readOrRefuse([&] { return PortalClientsApi::readNewClient(twin, QStringLiteral(" a@b.test ")); }));
    FUZZ_CHECK(PortalClientsApi::readUserPage(json) == PortalClientsApi::readUserPage(twin));
    FUZZ_CHECK(PortalClientsApi::readPickableProjects(json) == PortalClientsApi::readPickableProjects(twin));
    FUZZ_CHECK(PortalClientsApi::readActivity(json) == PortalClientsApi::readActivity(twin));

    const std::optional<PortalProjectPage> projects = readOrRefuse([&] { return PortalProjectsApi::readPage(json); });
    FUZZ_CHECK(projects == readOrRefuse([&] { return PortalProjectsApi::readPage(twin); }));
    if (projects) {
        for (const PortalProject& p : projects->items) FUZZ_CHECK(p.progress >= 0 && p.progress <= 100);
    }

    FUZZ_CHECK(PortalDiscussionsApi::readPage(json) == PortalDiscussionsApi::readPage(twin));
    FUZZ_CHECK(PortalDiscussionsApi::readThread(json) == PortalDiscussionsApi::readThread(twin));
    FUZZ_CHECK(PortalDiscussionsApi::readReactions(json) == PortalDiscussionsApi::readReactions(twin));
    FUZZ_CHECK(PortalDiscussionsApi::readOptions(json) == PortalDiscussionsApi::readOptions(twin));
    FUZZ_CHECK(PortalDiscussionsApi::readPosted(json) == PortalDiscussionsApi::readPosted(twin));

    const ClientPreview preview = PortalPreviewApi::readPreview(json);
    FUZZ_CHECK(preview == PortalPreviewApi::readPreview(twin));
    if (preview.layout) {
        for (const PreviewLayoutWidget& w : *preview.layout) FUZZ_CHECK(w.w >= 1 && w.w <= 12 && w.h >= 1 && w.h <= 60);
    }
    FUZZ_CHECK(PortalPreviewApi::readUsers(json) == PortalPreviewApi::readUsers(twin));
    FUZZ_CHECK(PortalPreviewApi::readProjectDetail(json) == PortalPreviewApi::readProjectDetail(twin));
}

}  // namespace

int portal_clients(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
