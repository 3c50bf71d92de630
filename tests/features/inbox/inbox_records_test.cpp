// The notification records and their JSON, where a notification leads, and the sentence it shows.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/utils/text_utils.h"
#include "features/inbox/application/notification_texts.h"
#include "features/inbox/data/app_notification.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// The document is a local that is gone once this returns, while the tests go on reading the
// record. So a record must hold its own copies of what it read and keep nothing that points into
// the JSON.
AppNotification notificationOf(const QByteArray& json) {
    const JsonDocument document = JsonDocument::parse(json);
    return AppNotification::fromJson(document.root());
}

// Reads a pushed payload rather than a listed record: targetFromData gets the root whatever its
// kind, so rows below can pass a list or wrongly typed ids and still expect a target back.
NotificationTarget targetOfData(const QByteArray& json) {
    const JsonDocument document = JsonDocument::parse(json);
    return targetFromData(document.root());
}

// The catalogue is built on the first call and kept by the static, so the returned reference stays
// valid for the whole run. The locale is fixed to English because the expected sentences are
// spelled out in English, whatever the machine's own locale.
const AppLocalizations& english() {
    static const auto catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *catalogue;
}

TEST(InboxRecords, NotificationReadsEveryKeyAndWritesThemBackInOrder) {
    const AppNotification full = notificationOf(R"({
        "id": "n1", "message": "<b>Ann</b> did it", "created_at": "2026-01-15T09:00:00Z", "read": true,
        "team": "Demo", "team_id": "t1", "project": "Apollo", "color": "#ff0000", "project_id": "p1",
        "task_id": "k1", "comment_id": "c1", "release_id": null, "message_key": "notifications.taskAssigned",
        "message_params": {"reporter": "Ann", "n": 3}, "notification_type_key": "TASK_ASSIGNED", "url": "/x"})");
    EXPECT_EQ(full->id, "n1");
    EXPECT_TRUE(full->read);
    EXPECT_EQ(full->projectColor, QString("#ff0000"));
    // An explicit null reads as unset, and an unset field is written back as null below, so the
    // key never drops out of the written JSON.
    EXPECT_EQ(full->releaseId, std::nullopt);
    // Stops the test here if the parameters are unset, since the next line dereferences them.
    ASSERT_TRUE(full->messageParams);
    EXPECT_EQ(full->messageParams->value("reporter").toString(), "Ann");
    EXPECT_EQ(full->createdAt, QDateTime(QDate(2026, 1, 15), QTime(9, 0), QTimeZone::utc()));

    // Comparing bytes pins the order of the keys as well as their values. It also pins the time
    // format: 09:00:00Z was read and 09:00:00.000Z is written. The 3 inside the parameters stays a
    // plain integer.
    const QByteArray written = full.toJson().toBytes();
    EXPECT_EQ(written, QByteArray(R"({"id":"n1","message":"<b>Ann</b> did it","created_at":"2026-01-15T09:00:00.000Z",)"
                                  R"("read":true,"team":"Demo","team_id":"t1","project":"Apollo","color":"#ff0000",)"
                                  R"("project_id":"p1","task_id":"k1","comment_id":"c1","release_id":null,)"
                                  R"("message_key":"notifications.taskAssigned","message_params":{"reporter":"Ann",)"
                                  R"("n":3},"notification_type_key":"TASK_ASSIGNED","url":"/x"})"));
    // This second read takes the time with its milliseconds, so the equality also shows that both
    // spellings give the same createdAt.
    EXPECT_EQ(notificationOf(written), full) << "what is written reads back equal";

    // The bare minimum: every other key at its default, and still sixteen keys written.
    const AppNotification bare = notificationOf(R"({"id": "n2"})");
    // Only the id is named here, so each other field is compared with its own default. A new field
    // whose default differs from what a missing key reads as would fail this line.
    EXPECT_EQ(bare, AppNotification({.id = "n2"}));
    EXPECT_EQ(bare.toJson().json().size(), 16u);

    // A value of the wrong type fails the read; so does a missing id.
    EXPECT_THROW(notificationOf(R"({"id": "n3", "team": 5})"), JsonError);
    // Only a real JSON boolean is taken for "read"; text is not interpreted. The id is the one key
    // a record cannot do without, as the reads of n2 above and of the message-only object below
    // show.
    EXPECT_THROW(notificationOf(R"({"id": "n3", "read": "yes"})"), JsonError);
    EXPECT_THROW(notificationOf(R"({"message": "x"})"), JsonError);
}

TEST(InboxRecords, MessageParamsComeAsAnObjectOrAsItsJsonText) {
    // Text is parsed a second time and kept only if it holds an object. Text that holds a list,
    // text that does not parse and a plain list all give no parameters without failing the read,
    // unlike a wrongly typed "team", which throws.
    const struct {
        const char* json;
        std::optional<JsonMap> params;
    } cases[] = {
        {R"({"id": "a", "message_params": {"task": "Fix"}})", JsonMap{{"task", "Fix"}}},
        {R"({"id": "a", "message_params": "{\"task\": \"Fix\"}"})", JsonMap{{"task", "Fix"}}},
        {R"({"id": "a", "message_params": "[1, 2]"})", std::nullopt},
        {R"({"id": "a", "message_params": "not json"})", std::nullopt},
        {R"({"id": "a", "message_params": [1]})", std::nullopt},
        {R"({"id": "a", "message_params": null})", std::nullopt},
        {R"({"id": "a"})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(notificationOf(c.json)->messageParams, c.params) << c.json;
    // Maps compare by their entries whatever the order.
    EXPECT_EQ(notificationOf(R"({"id": "a", "message_params": {"x": 1, "y": [1, 2]}})"),
              notificationOf(R"({"id": "a", "message_params": {"y": [1, 2], "x": 1}})"));
}

TEST(InboxRecords, SettingsReadMissingKeysAsOff) {
    const JsonDocument document = JsonDocument::parse(QByteArray(
        R"({"email_notifications_enabled": true, "popup_notifications_enabled": true, "show_unread_items_count": null})"));
    const NotificationSettings settings = NotificationSettings::fromJson(document.root());
    // The unread count was sent as null and the digest key was left out. Both must equal false
    // here, as neither is named in the expected settings.
    EXPECT_EQ(settings, NotificationSettings({.emailNotificationsEnabled = true, .popupNotificationsEnabled = true}));
    EXPECT_EQ(settings.toJson().toBytes(),
              QByteArray(R"({"email_notifications_enabled":true,"popup_notifications_enabled":true,)"
                         R"("show_unread_items_count":false,"daily_digest_enabled":false})"));
    // The defaults are not the same as reading an empty object: defaults turn popups and the
    // unread count on, while a missing key reads as off. One cannot stand in for the other.
    EXPECT_TRUE(NotificationSettings::defaults()->popupNotificationsEnabled);
    EXPECT_TRUE(NotificationSettings::defaults()->showUnreadItemsCount);
    EXPECT_FALSE(NotificationSettings::defaults()->dailyDigestEnabled);
}

TEST(InboxTargets, ListedNotificationsLeadToTheirOwnPlaces) {
    const AppNotification task = notificationOf(
        R"({"id": "a", "team_id": "t1", "project_id": "p1", "task_id": "k1", "comment_id": "c1"})");
    // The whole target is compared, so the document id, which is not named, must be unset.
    // Designated initializers have to follow the order in which the fields are declared.
    EXPECT_EQ(targetOf(task), (NotificationTarget{.commentId = "c1", .projectId = "p1", .taskId = "k1", .teamId = "t1"}));

    // The document only for a document mention with a text "documentId".
    const AppNotification doc = notificationOf(R"({"id": "a", "project_id": "p1",
        "notification_type_key": "PROJECT_DOCUMENT_MENTION", "message_params": {"documentId": "d1"}})");
    EXPECT_EQ(targetOf(doc).docId, QString("d1"));
    const AppNotification otherKind = notificationOf(R"({"id": "a", "project_id": "p1",
        "notification_type_key": "TASK_ASSIGNED", "message_params": {"documentId": "d1"}})");
    EXPECT_EQ(targetOf(otherKind).docId, std::nullopt);
    // A number is not turned into text for an id: 4 does not become "4". Sentence parameters are
    // looser, and a team of 42 further down is shown as "42".
    const AppNotification numericDoc = notificationOf(R"({"id": "a", "project_id": "p1",
        "notification_type_key": "PROJECT_DOCUMENT_MENTION", "message_params": {"documentId": 4}})");
    EXPECT_EQ(targetOf(numericDoc).docId, std::nullopt);
}

TEST(InboxTargets, PayloadsFallBackToTheirParams) {
    // An empty id counts as missing, so in the second row the empty task_id gives way to "k2" from
    // the parameters, and the empty team and project come out unset. Values of the wrong kind are
    // passed over rather than thrown on, so a malformed payload still gives a target, if an empty
    // one.
    const struct {
        const char* json;
        NotificationTarget target;
    } cases[] = {
        {R"({"team_id": "t1", "project_id": "p1", "task_id": "k1", "comment_id": "c1"})",
         {.commentId = "c1", .projectId = "p1", .taskId = "k1", .teamId = "t1"}},
        {R"({"team_id": "", "project_id": "", "task_id": "", "params": {"task": "k2", "doc": "d2", "comment": "c2"}})",
         {.commentId = "c2", .docId = "d2", .taskId = "k2"}},
        {R"({"task_id": 5, "params": "not a map"})", {}},
        {R"({"params": {"task": 7, "doc": null}})", {}},
        {R"({"team_id": null, "project_id": "p1", "params": null})", {.projectId = "p1"}},
        {R"([1, 2])", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(targetOfData(c.json), c.target) << c.json;
}

TEST(InboxTargets, RoutesNeedAProject) {
    // Without a project there is no route. A comment counts only together with a task, and a
    // document wins over both. Query values are percent-encoded, so "d&1" becomes d%261. An id
    // with a slash gives no route at all: "k/1" does not fall back to the project's page.
    const struct {
        NotificationTarget target;
        std::optional<QString> route;
    } cases[] = {
        {{.projectId = "p1"}, "/projects/p1"},
        {{.commentId = "c1", .projectId = "p1"}, "/projects/p1"},
        {{.projectId = "p1", .taskId = "k1"}, "/projects/p1/tasks/k1"},
        {{.commentId = "c 1", .projectId = "p1", .taskId = "k1"}, "/projects/p1/tasks/k1?comment=c%201"},
        {{.commentId = "c1", .docId = "d&1", .projectId = "p1", .taskId = "k1"}, "/projects/p1?tab=docs&doc=d%261"},
        {{.taskId = "k1", .teamId = "t1"}, std::nullopt},
        {{}, std::nullopt},
        {{.projectId = "../admin"}, std::nullopt},
        {{.projectId = "p1", .taskId = "k/1"}, std::nullopt},
    };
    // Rows without a project are labelled "-" when they fail.
    for (const auto& c : cases) EXPECT_EQ(routeFor(c.target), c.route) << c.target.projectId.value_or("-").toStdString();
}

TEST(InboxTexts, KnownKeysBuildTheSentenceInTheUsersLanguage) {
    const AppLocalizations& en = english();
    const JsonMap annAndFix{{"reporter", "Ann"}, {"task", "Fix"}};
    // The "notifications." prefix is optional and the rest of the key is case-sensitive. With no
    // parameters the service's message is kept, unless it is empty; then the sentence is built
    // with gaps. One parameter is enough to build it: with only the task given, the reporter's
    // place stays empty, without bold tags around nothing.
    const struct {
        QString message;
        std::optional<QString> key;
        std::optional<JsonMap> params;
        QString expected;
    } cases[] = {
        {"server", "notifications.taskAssigned", annAndFix, "<b>Ann</b> has assigned you to <b>Fix</b>"},
        {"server", "taskAssigned", annAndFix, "<b>Ann</b> has assigned you to <b>Fix</b>"},
        {"server", "taskAssigned", JsonMap(), "server"},
        {"server", "taskAssigned", std::nullopt, "server"},
        {"", "taskAssigned", JsonMap(), " has assigned you to "},
        {"server", "taskAssigned", JsonMap{{"task", "Fix"}}, " has assigned you to <b>Fix</b>"},
        {"<i>raw</i>", "somethingElse", annAndFix, "<i>raw</i>"},
        {"raw", std::nullopt, annAndFix, "raw"},
        {"raw", "TaskAssigned", annAndFix, "raw"},
        {"s", "addedToTeam", JsonMap{{"team", 42}}, "You have been added to <b>42</b>"},
        {"s", "addedToTeam", JsonMap{{"team", ""}}, "You have been added to "},
        {"s", "addedToTeam", JsonMap{{"team", QVariant()}}, "You have been added to "},
        {"s", "taskAdded", JsonMap{{"user", "Ann"}, {"task", "T"}, {"project", "P"}},
         "<b>Ann</b> added \"<b>T</b>\" to the \"<b>P</b>\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localizeNotification(c.message, c.key, en, c.params), c.expected) << c.key.value_or("-").toStdString();
}

TEST(InboxTexts, ParametersKeepTheirTextOnceSplitIntoRuns) {
    // Names from the service may hold markup characters; each reads exactly as written.
    const JsonMap params{{"reporter", "<i>x</i>"}, {"task", "a < b & c"}};
    // The sentence marks its parameters with bold tags, so a name that itself contains tags must
    // survive being put into the sentence and split up again.
    const QString text = localizeNotification("", "taskAssigned", english(), params);
    const QList<BoldRun> runs = boldRuns(text);
    // The count guards the indexing below. The sentence starts and ends with a parameter, and no
    // empty runs appear at either end.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0], (BoldRun{true, "<i>x</i>"}));
    EXPECT_EQ(runs[1], (BoldRun{false, " has assigned you to "}));
    EXPECT_EQ(runs[2], (BoldRun{true, "a < b & c"}));
}

}  // namespace
}  // namespace tallowen
