// The portal audit log: its entries, the filter keys with their local-midnight bounds in several zones, the
// export's query and bytes, and the typed parts of a target.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/portal/application/portal_requests.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

using test::Parsed;

const QString kAudit = QStringLiteral("/api/v1/clients/portal/v2/audit");

TEST(PortalAuditReader, EntriesAndTheTotal) {
    const AuditPage page = PortalAuditApi::readPage(Parsed(R"json({"items": [
        {"id": 1, "actor": "Ada &amp; Bo", "at": "2026-01-02T10:00:00Z", "event": "Uploaded", "side": "client",
         "organization_name": "Acme &amp; Co", "target": "File: Plan (v3)", "target_type": "file"},
        {"side": "Client", "organization_name": "", "target_type": null}, 4], "total": "12"})json").root());
    // The array holds three elements, but the bare 4 is not an object and is skipped.
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0], (AuditEntry{"Ada & Bo", QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC), "Uploaded",
                                         "1", true, QStringLiteral("Acme & Co"), "File: Plan (v3)", QStringLiteral("file")}));
    // The fallbacks differ by field: a missing id reads as the text null, "Client" with a capital
    // does not match the client side, and an empty organization name counts as none.
    EXPECT_EQ(page.items[1], (AuditEntry{"", std::nullopt, "", "null", false, std::nullopt, "", std::nullopt}));
    EXPECT_EQ(page.total, 12) << "a count sent as a text is still the count";
    EXPECT_EQ(PortalAuditApi::readPage(Parsed(R"({"total": 12.0})").root()).total, 12);
}

TEST(PortalAuditFilters, KeysInOrderAndLocalMidnightsAsUtc) {
    EXPECT_TRUE(PortalAuditApi::filters(AuditQuery{}).isEmpty());
    {
        test::ScopedTimeZone zone("Etc/GMT-2");  // two hours ahead of UTC
        const AuditQuery query{.clients = {"o1", "o2"}, .from = QDate(2026, 5, 5), .search = "  up ",
                               .sides = {"client"}, .to = QDate(2026, 5, 5), .types = {"file", "approval"}};
        // The upper bound is the start of the day after `to`, so one and the same day on both
        // sides spans 24 hours, here from 22:00 UTC on 4 May to 22:00 on 5 May. The pairs are
        // compared in order, and the search is trimmed.
        EXPECT_EQ(PortalAuditApi::filters(query),
                  HttpQuery({{"search", "up"}, {"type", "file,approval"}, {"side", "client"},
                             {"organization_id", "o1,o2"}, {"date_from", "2026-05-04T22:00:00.000Z"},
                             {"date_to", "2026-05-05T22:00:00.000Z"}}));
        EXPECT_EQ(PortalAuditApi::filters(AuditQuery{.to = QDate(2026, 12, 31)}),
                  HttpQuery({{"date_to", "2026-12-31T22:00:00.000Z"}}))
            << "the 31st of December ends at the 1st of January";
        EXPECT_EQ(PortalAuditApi::filters(AuditQuery{.to = QDate(2026, 2, 28)}).last().second, "2026-02-28T22:00:00.000Z");
    }
    {
        test::ScopedTimeZone zone("Europe/Berlin");  // clocks go forward on 29 March 2026
        const AuditQuery query{.from = QDate(2026, 3, 28), .to = QDate(2026, 3, 29)};
        // The offset is taken per bound: 28 March begins at UTC+1, 30 March at UTC+2. The two days
        // last 47 hours, so one fixed offset or steps of 24 hours would miss the end by an hour.
        EXPECT_EQ(PortalAuditApi::filters(query),
                  HttpQuery({{"date_from", "2026-03-27T23:00:00.000Z"}, {"date_to", "2026-03-29T22:00:00.000Z"}}));
    }
    {
        // Clocks skip midnight on 6 September 2026: that day begins at 01:00, 04:00 UTC.
        test::ScopedTimeZone zone("America/Santiago");
        // `from` lies after `to`, yet both are sent as they are: the day after 5 September is the
        // 6th, so the bounds fall together.
        EXPECT_EQ(PortalAuditApi::filters(AuditQuery{.from = QDate(2026, 9, 6), .to = QDate(2026, 9, 5)}),
                  HttpQuery({{"date_from", "2026-09-06T04:00:00.000Z"}, {"date_to", "2026-09-06T04:00:00.000Z"}}));
    }
    {
        test::ScopedTimeZone zone("UTC");
        // The year is padded to four digits, as the ISO form needs.
        EXPECT_EQ(PortalAuditApi::filters(AuditQuery{.from = QDate(987, 6, 5)}).first().second, "0987-06-05T00:00:00.000Z");
    }
}

TEST(PortalAuditTarget, TypedParts) {
    using P = AuditPart;
    // The text is cut at this dot with its spaces. For an approval or a change request the first
    // cut splits off the reference and the rest keeps its dots: "APR-1 · Logo · v2" gives APR-1
    // and "Logo · v2". An arrow in the rest of a change request makes it a status.
    const QString dot = QStringLiteral(" \u00B7 ");
    const struct {
        const char* type;  // null for none
        QString target;
        QList<AuditChip> chips;
        // Matters for a client_user target: with "Project access granted" the parts after the
        // email are projects instead of a client and a role.
        const char* event = "";
    } cases[] = {
        {"approval", "   ", {}},
        {"approval", "APR-1", {{P::ref, "APR-1"}}},
        {"approval", "APR-1" + dot + "Logo" + dot + "v2", {{P::ref, "APR-1"}, {P::approval, "Logo" + dot + "v2"}}},
        {"change_request", "CR-1", {{P::ref, "CR-1"}}},
        {"change_request", "CR-1" + dot + QStringLiteral("submitted \u2192 approved") + dot + "Dark",
         {{P::ref, "CR-1"}, {P::status, QStringLiteral("submitted \u2192 approved") + dot + "Dark"}}},
        {"change_request", "CR-1" + dot + "Dark mode", {{P::ref, "CR-1"}, {P::request, "Dark mode"}}},
        {"file", "File: Plan (v3)", {{P::file, "Plan"}, {P::version, "v3"}}},
        {"file", "File: Plan (v3) (v12)", {{P::file, "Plan (v3)"}, {P::version, "v12"}}},
        {"file", "File: Plan v3", {{P::file, "Plan v3"}}},
        {"file", "file: Plan (v3)", {{P::file, "file: Plan"}, {P::version, "v3"}}},
        {"file", "File:Plan(v3)", {{P::file, "Plan(v3)"}}},
        {"file", "File: Two\nlines (v3)", {{P::file, "Two\nlines (v3)"}}},
        {"milestone", "Milestone:   Beta", {{P::milestone, "Beta"}}},
        {"task", "Task: Fix" + dot + "now", {{P::task, "Fix" + dot + "now"}}},
        {"project", "Site", {{P::project, "Site"}}},
        {"project", "Site" + dot + "Acme" + dot + "EU", {{P::project, "Site"}, {P::client, "Acme" + dot + "EU"}}},
        {"client_user", "Maya" + dot + "maya@acme.test" + dot + "Acme" + dot + "Admin",
         {{P::name, "Maya"}, {P::email, "maya@acme.test"}, {P::client, "Acme"}, {P::role, "Admin"}}},
        {"client_user", "Maya" + dot + "Acme", {{P::name, "Maya"}, {P::client, "Acme"}}},
        {"client_user", "Maya" + dot + "m@a.t" + dot + "Site" + dot + "Shop",
         {{P::name, "Maya"}, {P::email, "m@a.t"}, {P::project, "Site"}, {P::project, "Shop"}},
         "Project access granted"},
        {"unknown", "  A" + dot + "B ", {{P::target, "A" + dot + "B"}}},
        {nullptr, "Something", {{P::target, "Something"}}},
    };
    // In the file cases the version is the last bracketed part after a space, so "Plan (v3) (v12)"
    // keeps (v3) in its name. The File: prefix is matched by case, and a line break in the name
    // leaves the version unsplit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        AuditEntry entry;
        entry.target = c.target;
        entry.event = QString::fromUtf8(c.event);
        if (c.type) entry.targetType = QString::fromUtf8(c.type);
        EXPECT_EQ(parseAuditTarget(entry), c.chips);
    }
}

class PortalAuditCalls : public test::PortalCalls {};

TEST_F(PortalAuditCalls, ListExportAndARefusedExport) {
    answer("GET", kAudit, R"({"items": [{"id": "e1"}], "total": 1})");
    const AuditQuery query{.limit = 50, .page = 2, .types = {"file"}};
    EXPECT_EQ(test::waitFor(container->future(portalAuditProvider(query))).items.size(), 1);
    EXPECT_EQ(sent("GET", kAudit).query, HttpQuery({{"page", "2"}, {"limit", "50"}, {"type", "file"}}));

    const auto api = container->read(portalAuditApiProvider);
    const QString exportPath = kAudit + "/export";
    // The export replies with bare CSV bytes, not with the done/body envelope that answer()
    // builds.
    transport->on("GET", exportPath, test::FakeReply::json(200, "when,who\r\n1,Ada\r\n"));
    EXPECT_EQ(test::waitFor(api->exportCsv()), "when,who\r\n1,Ada\r\n");
    EXPECT_TRUE(sent("GET", exportPath).query.isEmpty());
    EXPECT_TRUE(sent("GET", exportPath).options.noCache);
    test::waitFor(api->exportCsv(query));
    // sent() reads the last request, here the second export. The same query sent page and limit
    // when listing.
    EXPECT_EQ(sent("GET", exportPath).query, HttpQuery({{"type", "file"}})) << "no paging in an export";

    // This reply takes the place of the CSV on the same route. The refusal comes with status 200,
    // so the export has to find it in the bytes and not in the status.
    transport->on("GET", exportPath, test::FakeReply::json(200, R"({"done": false, "message": "Not allowed"})"));
    EXPECT_THROW(test::waitFor(api->exportCsv()), RequestException);
}

}  // namespace
}  // namespace tallowen
