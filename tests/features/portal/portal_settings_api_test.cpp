// The portal's settings records and readers: the v2 record (flags, the two event maps of 7 and 4 keys,
// equality, hash, copies), the v2 reply (counts, "settings" null, of the wrong kind), roles, the older
// map's save body; and the contact phone check.
#include "features/portal/data/portal_settings_api.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <cstdlib>

#include "core/json/json_error.h"
#include "core/utils/deferred_library.h"
#include "core/json/json_reader.h"
#include "core/json/record_json.h"
#include "features/portal/application/portal_phone.h"

namespace tallowen {
namespace {

// The document lives only until this returns, while the tests go on using the bundle, so the
// bundle must own its values. A JsonError from the reader passes through to the caller.
PortalSettingsBundle bundleOf(const char* body) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(body));
    return PortalSettingsApi::readV2(doc.root());
}

TEST(PortalSettingsRecord, ReadsOnlyTheListedEventsAndWritesTheSixKeysInOrder) {
    const PortalSettingsBundle bundle = bundleOf(R"({
        "shared": {"tasks": {"shared": "12", "total": 40}, "files": {"shared": 3}, "milestones": 7},
        "settings": {"show_invoices": true, "allow_client_uploads_default": "true", "admins_can_invite_users": 1,
                     "client_email_events": {"file_shared": true, "not_an_event": true, "access_changes": "yes"},
                     "team_email_events": [true]}})");
    // A count sent as the text "12" is read as 12. A missing total is 0, and milestones sent as a
    // number and not an object give 0 for both.
    EXPECT_EQ(bundle.tasks, (PortalShareCount{12, 40}));
    EXPECT_EQ(bundle.files, (PortalShareCount{3, 0}));
    EXPECT_EQ(bundle.milestones, (PortalShareCount{0, 0}));
    const PortalSettingsV2& s = bundle.settings;
    // Only a real true switches a flag on. The text "true" and the number 1 both read as off, so a
    // badly typed reply can't turn on a permission.
    EXPECT_TRUE(s.showInvoices);
    EXPECT_FALSE(s.allowClientUploads);
    EXPECT_FALSE(s.adminsCanInvite);
    EXPECT_FALSE(s.adminsCanRemove);
    // The maps hold all their keys whatever the reply sends: three entries, one of them unknown,
    // still give 7, and a list in place of the team's map gives 4 keys that are off.
    ASSERT_EQ(s.clientEmail.size(), 7);
    ASSERT_EQ(s.teamEmail.size(), 4);
    // The value "yes" for access_changes is not a boolean, so file_shared is the only event left
    // on.
    for (const auto& [key, on] : s.clientEmail.entries()) EXPECT_EQ(on, key == "file_shared") << qPrintable(key);
    EXPECT_FALSE(s.clientEmail.contains("not_an_event"));
    // Keys are written in a fixed order that does not follow the reply, and those that were absent
    // are written as false. The unknown event is not sent back.
    EXPECT_EQ(s.toJsonBytes(),
              R"({"show_invoices":true,"allow_client_uploads_default":false,"admins_can_invite_users":false,)"
              R"("admins_can_remove_users":false,"client_email_events":{"approval_request":false,)"
              R"("comment_or_reply":false,"file_shared":true,"milestone_change":false,"project_update":false,)"
              R"("change_request_update":false,"access_changes":false},"team_email_events":{"client_comment":false,)"
              R"("approval_decision":false,"change_request":false,"client_file_upload":false}})");
}

TEST(PortalSettingsRecord, SettingsNullOrAbsentReadAsAllOffAndAnyOtherKindFails) {
    for (const char* body : {R"({"settings": null})", "{}"}) {
        const PortalSettingsBundle bundle = bundleOf(body);
        // The defaults must already hold every event key, because the page reads them from the map
        // even when nothing was saved.
        EXPECT_EQ(bundle.settings, PortalSettingsV2{}) << body;
        EXPECT_EQ(bundle.settings.clientEmail.size(), 7);
        EXPECT_EQ(bundle.settings.teamEmail.size(), 4);
        EXPECT_EQ(bundle.tasks, (PortalShareCount{0, 0}));
    }
    // Here a wrong kind throws, where the counts and the event maps inside the record fall back.
    // Even 0 and an empty list are refused and not taken for "nothing saved".
    for (const char* body : {R"({"settings": []})", R"({"settings": "x"})", R"({"settings": 0})"})
        EXPECT_THROW(bundleOf(body), JsonError) << body;
}

TEST(PortalSettingsRecord, EqualityHashAndCopies) {
    const char* body = R"({"settings": {"admins_can_remove_users": true, "team_email_events": {"client_comment": true}}})";
    const PortalSettingsV2 a = bundleOf(body).settings;
    const PortalSettingsV2 b = bundleOf(body).settings;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    // Neither call changes its source: with() returns new flags and copyWith() a new record, so a
    // can still be compared with the result.
    const PortalSettingsV2 changed = a.copyWith({.clientEmail = a.clientEmail.with("comment_or_reply", true)});
    EXPECT_NE(changed, a);
    EXPECT_TRUE(changed.clientEmail.value("comment_or_reply"));
    EXPECT_TRUE(changed.adminsCanRemove);  // what the copy was not given stays
    EXPECT_EQ(changed.teamEmail, a.teamEmail);
    // Changed back: equal again, so a page that compares with what it loaded is clean.
    EXPECT_EQ(changed.copyWith({.clientEmail = changed.clientEmail.with("comment_or_reply", false)}), a);
    EXPECT_NE(a.copyWith({.showInvoices = true}), a);

    // Equal maps in another order are equal records with one hash.
    QList<std::pair<QString, bool>> reversed = a.teamEmail.entries();
    // The same entries in the opposite order, so neither equality nor the hash may depend on the
    // order in which entries were added.
    std::reverse(reversed.begin(), reversed.end());
    const PortalSettingsV2 reordered = a.copyWith({.teamEmail = PortalEventFlags(reversed)});
    EXPECT_EQ(reordered, a);
    EXPECT_EQ(qHash(reordered), qHash(a));
    // The set finds duplicates by hash and then by equality, so a size of 1 needs both to agree
    // for all three records.
    EXPECT_EQ(QSet<PortalSettingsV2>({a, b, reordered}).size(), 1);
}

TEST(PortalSettingsRecord, RolesHoldTheSixCapabilitiesInOrder) {
    // The first role sends three capabilities, one as a text. The second has a number for its name
    // and no capabilities, and the third sends a list where a map belongs.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"([
        {"role": "client_admin", "label": "Client Admin", "description": "All", "can": {"view": true, "approve": true,
         "manage_users": "true"}},
        {"role": 7, "label": null},
        {"role": "viewer", "label": "Viewer", "can": [true]}])"));
    QList<PortalRoleDefinition> roles;
    for (const JsonValue item : doc.root().items()) roles.push_back(PortalRoleDefinition::fromJson(item));
    ASSERT_EQ(roles.size(), 3);
    QStringList keys;
    for (const auto& entry : roles[0].can) keys.push_back(entry.first);
    // A role holds the full list of capabilities in the fixed order, including those the reply
    // left out.
    EXPECT_EQ(keys, portalCapabilityKeys());
    EXPECT_TRUE(roles[0].allows("view"));
    EXPECT_TRUE(roles[0].allows("approve"));
    // As with the settings flags, the text "true" does not grant the capability.
    EXPECT_FALSE(roles[0].allows("manage_users"));
    EXPECT_EQ(roles[1].role, "7");
    EXPECT_EQ(roles[1].label, "");
    // Missing or malformed capabilities allow nothing, so a faulty reply takes rights away and
    // does not add them.
    for (const PortalRoleDefinition& role : {roles[1], roles[2]})
        for (const QString& key : portalCapabilityKeys()) EXPECT_FALSE(role.allows(key));
}

TEST(PortalSettingsLegacy, TheSaveBodyLeavesOutThreeKeysAndKeepsTheRestInOrder) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"zeta_custom": {"a": 1}, "visible_invoices": [1], "company_name": "Acme", "poc_can_add_users": true,)"
        R"("logo_url": null, "poc_can_remove_users": false, "alpha_custom": 2})"));
    const JsonMap settings = record_json::readJsonMap(doc.root());
    // Of seven keys, visible_invoices and the two poc_can_ keys are left out and four remain.
    // Unknown keys, nested values and nulls are passed on, and the order is the map's own:
    // zeta_custom stays ahead of alpha_custom.
    EXPECT_EQ(PortalSettingsApi::legacyBody(settings),
              R"({"zeta_custom":{"a":1},"company_name":"Acme","logo_url":null,"alpha_custom":2})");
    // The caller's map is as it was.
    EXPECT_EQ(settings.size(), 7);
    EXPECT_TRUE(settings.contains("visible_invoices"));
    EXPECT_TRUE(settings.contains("poc_can_remove_users"));
}

// An empty or blank text passes, so a check that a number is required has to be made elsewhere.
// International numbers pass with "+", "00" or "011" in front, or with just the country code, as
// in "49 30 1234567".
TEST(PortalPhoneCheck, InternationalNumbersWithOrWithoutTheirPrefix) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"+1 234 567 8900", true},
        {"+1-234-567-8900", true},
        {"0049 30 1234567", true},
        {"011 49 30 1234567", true},
        {"49 30 1234567", true},
        {"+999 123", false},   // no such calling code
        {"+1 555 0100", false},  // too short for its country
        {"abc", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidPhoneNumber(c.text), c.valid) << c.text;
}

// libphonenumber (and protobuf under it) is not loaded when the program starts, only by the first check:
// checked in a process of its own, which nothing else has checked a number in.
TEST(PortalPhoneCheck, OpensTheNumberingRulesAtTheFirstCheck) {
    // In this style the child runs the test program afresh. A plain fork would inherit libraries
    // that earlier tests had already loaded, and the check at the start would fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The state at the start must be read before the first number is checked, since that check
    // loads the library. The child exits with 0 only if nothing was loaded before, both numbers
    // were judged correctly and libphonenumber was loaded afterwards. _Exit ends it without
    // running exit handlers.
    EXPECT_EXIT(
        {
            const bool loadedAtStart = isSharedObjectLoaded(QStringLiteral("libphonenumber")) ||
                                       isSharedObjectLoaded(QStringLiteral("libprotobuf"));
            const bool checked = isValidPhoneNumber(QStringLiteral("+1 234 567 8900")) &&
                                 !isValidPhoneNumber(QStringLiteral("+999 123"));
            std::_Exit(!loadedAtStart && checked && isSharedObjectLoaded(QStringLiteral("libphonenumber")) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Without the rules' module a number is not refused: the person can still save, and the reason is logged.
TEST(PortalPhoneCheck, WithoutTheRulesNoNumberIsRefused) {
    // The file name is state shared by the whole process, and setting it has to take effect even
    // if an earlier test already loaded the rules.
    setPhoneRulesFileName(QStringLiteral("/nonexistent/libtallowen_phone_rules.so"));
    // This is the number that the table above expects to be refused, so passing here shows that
    // the rules were not used.
    EXPECT_TRUE(isValidPhoneNumber(QStringLiteral("+999 123")));
    // Puts back the module beside the test program. Without this, later checks in the same process
    // would accept any number.
    setPhoneRulesFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libtallowen_phone_rules.so")));
    // Refusing the number again shows that the failed load was not remembered: once the right name
    // is set, the rules apply.
    EXPECT_FALSE(isValidPhoneNumber(QStringLiteral("+999 123")));
    EXPECT_TRUE(isValidPhoneNumber(QStringLiteral("+1 234 567 8900")));
}

}  // namespace
}  // namespace tallowen
