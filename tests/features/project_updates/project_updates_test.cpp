// Project updates: the strict readers, the display text, the golden request bodies, the matching of
// "@name" to people, and the thread controller over a scripted service.
#include "features/project_updates/application/project_updates_controller.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/json/json_error.h"
#include "features/project_updates/application/update_mentions.h"
#include "features/project_updates/data/project_updates_api.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Returns the update by value and lets JsonError through to the caller.
ProjectUpdate readUpdate(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return ProjectUpdate::fromJson(doc.root());
}

// Three grades of strictness meet here: missing fields get defaults, counts and dates tolerate odd
// values, and other wrong types fail. An explicit null reply_to reads the same as a missing one.
TEST(ProjectUpdateReader, DefaultsLenientCountsAndStrictTypes) {
    const ProjectUpdate bare = readUpdate(R"({"id": "u1", "reply_to": null})");
    EXPECT_EQ(bare, ProjectUpdate({.id = "u1"}));
    EXPECT_TRUE(bare->mentions.isEmpty() && bare->reactions.isEmpty() && bare->attachments.isEmpty());
    EXPECT_EQ(bare.text(), "");
    EXPECT_EQ(test::roundTrip(bare), bare);

    // A count may come as text, and null counts as 0. An unreadable date becomes nullopt and does
    // not fail the update.
    EXPECT_EQ(readUpdate(R"({"id": "u", "edit_count": "3"})")->editCount, 3);
    EXPECT_EQ(readUpdate(R"({"id": "u", "edit_count": null})")->editCount, 0);
    EXPECT_EQ(readUpdate(R"({"id": "u", "created_at": "yesterday"})")->createdAt, std::nullopt);
    // The reaction's count is 2 although it lists one user, so the count comes from its own field
    // and not from the length of the list. The text fills {0} from the mentions.
    const ProjectUpdate full = readUpdate(R"({"id": "u", "content": "Hi {0}", "mentions": [{"user_name": "Ana"}],
        "reactions": [{"emoji": "🔥", "count": "2", "users": [{"user_id": "u1", "user_name": "Ada"}]}],
        "reply_to": {"id": "u0", "author_name": "Bo", "is_deleted": true},
        "attachments": [{"name": "a.png", "type": "image/png", "url": "https://x/a.png", "size": 10}],
        "pinned_at": "2026-01-02T10:00:00Z", "pinned_by_name": "Cy"})");
    EXPECT_EQ(full.text(), "Hi @Ana");
    ASSERT_EQ(full->reactions.size(), 1);
    EXPECT_TRUE(full->reactions[0].isBy("u1"));
    EXPECT_FALSE(full->reactions[0].isBy("u2"));
    EXPECT_EQ(full->reactions[0]->count, 2);
    // Checked before the dereference below; a reply to a deleted update is still present and
    // marked as deleted.
    ASSERT_TRUE(full->replyTo.has_value());
    EXPECT_TRUE((*full->replyTo)->isDeleted);
    EXPECT_TRUE(full->attachments[0].isImage());
    EXPECT_TRUE(full->pinnedAt.has_value());
    EXPECT_EQ(test::roundTrip(full), full);

    // One wrong-typed value anywhere fails the whole read.
    for (const char* bad : {
             R"({"content": "no id"})",
             R"({"id": 5})",
             R"({"id": "u", "content": 3})",
             R"({"id": "u", "edited": "yes"})",
             R"({"id": "u", "mentions": {}})",
             R"({"id": "u", "reactions": [{"count": 1}]})",
             R"({"id": "u", "reactions": [{"emoji": "x"}, 5]})",
             R"({"id": "u", "reply_to": "u0"})",
             R"({"id": "u", "attachments": [{"name": 1}]})",
         }) {
        // Names the failing document, since the assertion's line is the same for each of them.
        SCOPED_TRACE(bad);
        EXPECT_THROW(readUpdate(bad), JsonError);
    }
}

// Covers the steps from stored content to shown text: placeholders become names, line breaks
// become newlines, other tags go, and a few entities are decoded.
TEST(UpdateText, PlaceholdersTagsAndEntities) {
    const QList<UpdateMention> ana = {UpdateMention({.userName = "Ana"})};
    // A placeholder without a mention stays as written, like {1} with one person. Tags must go
    // before entities are decoded, or the <b> that comes from "&lt;b&gt;" would be removed.
    // Decoding happens once, so "&amp;lt;" ends as "&lt;", and "&nbsp;" is left as it is.
    const struct {
        const char* content;
        QList<UpdateMention> mentions;
        const char* shown;
    } table[] = {
        {"{0} and {0}, not {1}", ana, "@Ana and @Ana, not {1}"},
        {"a<br>b<BR/>c<br />d", {}, "a\nb\nc\nd"},
        {"<p>x</p>", {}, "x"},
        {"&amp;lt; &lt;b&gt; &quot;q&quot; it&#39;s &nbsp;", {}, "&lt; <b> \"q\" it's &nbsp;"},
        {"  padded  ", {}, "  padded  "},
        // A name that looks like a placeholder is not read again.
        {"{0}{1}", {UpdateMention({.userName = "{1}"}), UpdateMention({.userName = "B"})}, "@{1}@B"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.content);
        EXPECT_EQ(updateText(row.content, row.mentions), QString::fromUtf8(row.shown));
    }
}

// "Ana" begins both other names, so the order of matching matters. Tried first, it could turn
// "@Ana Lima" into "{0} Lima". "@Anastasia" stays text because no listed name ends where that word
// does.
TEST(UpdateMentions, WholeNamesLongestFirst) {
    const QList<UpdateMention> mentions = {UpdateMention({.userName = "Ana"}), UpdateMention({.userName = "Anabel"}),
                                           UpdateMention({.userName = "Ana Lima"})};
    // The number in a placeholder is the person's position in the mentions list, not the order of
    // appearance: "@Anabel" comes first in the text and becomes {1}.
    EXPECT_EQ(withMentionPlaceholders("@Anabel, @Ana and @Ana Lima; @Anastasia", mentions),
              "{1}, {0} and {2}; @Anastasia");
    EXPECT_EQ(withMentionPlaceholders("mail@Ana", {}), "mail@Ana");

    const UpdatePerson ana{"p1", "Ana", {}, {}}, anabel{"p2", "Anabel", {}, {}}, gone{"p3", "Gone", {}, {}};
    // Only people whose whole name follows an "@"; each once, in picking order.
    EXPECT_EQ(peopleNamedIn("hi @Anabel", {ana, anabel, gone}), QList<UpdatePerson>({anabel}));
    // Anabel is picked twice and returned once, at her first position.
    EXPECT_EQ(peopleNamedIn("@Anabel @Ana", {anabel, ana, anabel}), QList<UpdatePerson>({anabel, ana}));
}

// The outer whitespace of the content is trimmed. Empty mentions and attachments are still sent as
// empty lists, while reply_to_id is left out altogether when there is no reply.
TEST(ProjectUpdatesBodies, PostAndUploadGolden) {
    EXPECT_EQ(ProjectUpdatesApi::postBody("p1", "  hello @Ana \n", {}, {}, std::nullopt).toStdString(),
              R"({"project_id":"p1","content":"hello @Ana","mentions":[],"attachments":[]})");
    // An unknown type is written as null and the size as a decimal number, so 12 becomes 12.0.
    const UpdateUpload upload{"k1", "a.pdf", 12, std::nullopt, "https://x/a.pdf"};
    const UpdatePerson ana{"p1", "Ana", std::nullopt, std::nullopt};
    // Ana is not named in "x" and still appears in the body: postBody writes the people it is
    // given. Narrowing them to those named in the text happens before this, on the controller's
    // way to posting.
    EXPECT_EQ(ProjectUpdatesApi::postBody("p1", "x", {upload}, {ana}, QStringLiteral("u0")).toStdString(),
              R"({"project_id":"p1","content":"x","mentions":[{"id":"p1","name":"Ana"}],"reply_to_id":"u0",)"
              R"("attachments":[{"name":"a.pdf","url":"https://x/a.pdf","key":"k1","type":null,"size":12.0}]})");

    // "Photo.PNG" has no declared type and gets one from its extension, whatever its case. The
    // other file has an extension without a known type and a declared one, which is used.
    const struct {
        const char* name;
        std::optional<QString> declared;
        const char* body;
    } table[] = {
        {"Photo.PNG", std::nullopt,
         R"({"project_id":"p1","fileName":"Photo.PNG","fileType":"image/png","fileData":"data:image/png;base64,aGk="})"},
        {"notes.xyz", QStringLiteral("application/octet-stream"),
         R"({"project_id":"p1","fileName":"notes.xyz","fileType":"application/octet-stream",)"
         R"("fileData":"data:application/octet-stream;base64,aGk="})"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The bytes are supplied with the file, so nothing has to exist under /tmp. The body
        // carries the last part of the path as the file name.
        const PickedFile file{QStringLiteral("/tmp/") + row.name, row.declared, std::nullopt, QByteArray("hi")};
        EXPECT_EQ(ProjectUpdatesApi::uploadBody("p1", file).toStdString(), row.body);
    }
    // With no bytes supplied the content must be read from the path, and a missing file is
    // reported as AppException.
    EXPECT_THROW(ProjectUpdatesApi::uploadBody("p1", PickedFile{"/nonexistent/x.txt", {}, {}, {}}), AppException);
}

// Scripts the routes a thread uses. The thread's content stays the same through a test, so the
// effect of an action is seen in the requests sent and not in changed data.
class ProjectUpdatesControllerTest : public test::ProjectsFixture {
protected:
    ProjectUpdatesControllerTest() {
        // Reads the thread member when a request arrives. It already has its value here, because
        // member initializers run before the constructor's body.
        transport->on("GET", "/api/v1/project-comments/project-comments/p1", [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": [)" + thread + "]}");
        });
        transport->on("PUT", "/api/v1/project-comments/read/p1", FakeReply::json(200, test::kDone));
        transport->on("GET", "/api/v1/project-comments/inbox/conversations", FakeReply::json(200, R"({"done": true, "body": []})"));
        for (const char* path : {"/api/v1/project-comment-reactions/edit", "/api/v1/project-comment-reactions/reactions/add",
                                 "/api/v1/project-comment-reactions/reactions/remove", "/api/v1/project-comments"}) {
            // The edit route takes PUT and the others POST. Wrapping the literal as a QString
            // compares the text; two plain char pointers would compare addresses.
            transport->on(path == QStringLiteral("/api/v1/project-comment-reactions/edit") ? "PUT" : "POST", path,
                          FakeReply::json(200, test::kDone));
        }
        // The file name is echoed in the url and the key, so a posted body shows which upload each
        // attachment came from.
        transport->on("POST", "/api/v1/project-comments/attachment/upload", [](const HttpRequest& request) {
            const QString name = JsonDocument::parse(*request.body).root()["fileName"].toString();
            return FakeReply::json(200, R"({"done": true, "body": {"url": "https://files/)" + name.toUtf8() +
                                            R"(", "key": ")" + name.toUtf8() + R"("}})");
        });
    }

    // Waits for the thread and lets follow-up requests run before clearing the record, so the
    // first load is not counted in a test's numbers.
    void watchThread() {
        sub = scope().listen(projectUpdatesProvider("p1"), [](const auto*, const auto&) {});
        settleUntil([&] { return scope().read(projectUpdatesProvider("p1")).hasData(); });
        settle();
        transport->clearRequests();
    }
    ProjectUpdatesController& controller() { return scope().notifier(projectUpdatesProvider("p1")); }
    // Needs a loaded thread with at least one update, so wait for data before calling it.
    ProjectUpdate first() { return scope().read(projectUpdatesProvider("p1")).value().first(); }
    // An empty string means that no such request was sent. Otherwise the last request must have a
    // body, which is dereferenced unchecked.
    QString lastBody(const QByteArray& method, const QString& path) {
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QString() : QString::fromUtf8(*sent.last().body);
    }

    // The signed-in user u1 has given the first reaction and someone else the second, which
    // decides between adding and removing. The mentions include "Ana" and "Anabel" so that one
    // name is the start of the other.
    QByteArray thread = R"({"id": "u1", "user_id": "u1", "content": "Hi {0} and {1}",
        "mentions": [{"user_name": "Ana"}, {"user_name": "Anabel"}],
        "reactions": [{"emoji": "👍", "count": 1, "users": [{"user_id": "u1"}]},
                      {"emoji": "🔥", "count": 1, "users": [{"user_id": "u9"}]}]})";
    Subscription sub;
};

// Waits by itself and not through watchThread, because the request that marks the thread as read
// is part of what it checks and would be cleared there.
TEST_F(ProjectUpdatesControllerTest, LoadingMarksReadAndEditsKeepWholeMentionNames) {
    sub = scope().listen(projectUpdatesProvider("p1"), [](const auto*, const auto&) {});
    settleUntil([&] { return transport->count("PUT", "/api/v1/project-comments/read/p1") == 1; });
    transport->clearRequests();

    // The shown text, unchanged apart from surrounding spaces: nothing is sent.
    test::waitFor(controller().edit(first(), "  Hi @Ana and @Anabel "));
    EXPECT_EQ(transport->requests().size(), 0);

    // The names have changed places, and the placeholders follow them: Anabel keeps index 1 and
    // Ana index 0, giving "Hi {1} and {0}!". A match on "Ana" inside "@Anabel" would have produced
    // "{0}bel".
    test::waitFor(controller().edit(first(), "Hi @Anabel and @Ana!"));
    EXPECT_EQ(lastBody("PUT", "/api/v1/project-comment-reactions/edit"),
              R"({"comment_id":"u1","content":"Hi {1} and {0}!"})");
    // One reload for two edit calls, since the unchanged one sent nothing.
    EXPECT_EQ(transport->count("GET", "/api/v1/project-comments/project-comments/p1"), 1);
}

// The choice depends on the signed-in user and not on whether the emoji is there: their own
// reaction is removed, one given by somebody else is added to, and a new emoji is added. That
// makes 1 remove, 2 adds and 3 reloads.
TEST_F(ProjectUpdatesControllerTest, ReactionsAddOrRemoveByTheSignedInUser) {
    watchThread();
    test::waitFor(controller().toggleReaction(first(), "👍"));
    EXPECT_EQ(transport->count("POST", "/api/v1/project-comment-reactions/reactions/remove"), 1);
    test::waitFor(controller().toggleReaction(first(), "🔥"));
    test::waitFor(controller().toggleReaction(first(), "🎉"));
    EXPECT_EQ(transport->count("POST", "/api/v1/project-comment-reactions/reactions/add"), 2);
    EXPECT_EQ(transport->count("GET", "/api/v1/project-comments/project-comments/p1"), 3);
}

// Files are uploaded before the post, because the post's attachments need the urls and keys that
// the uploads return.
TEST_F(ProjectUpdatesControllerTest, PostUploadsInOrderThenPostsNamedPeople) {
    watchThread();
    const QList<PickedFile> files = {PickedFile{"/x/one.txt", {}, {}, QByteArray("1")},
                                     PickedFile{"/x/two.png", {}, {}, QByteArray("2")}};
    const UpdatePerson ana{"pa", "Ana", {}, {}}, bo{"pb", "Bo", {}, {}};
    // Ana is picked twice and Bo once, but the text names Ana alone, so the body must mention her
    // a single time and Bo not at all.
    test::waitFor(controller().post("Hey @Ana", files, {ana, bo, ana}, std::nullopt));
    const QList<HttpRequest> uploads = transport->requestsTo("POST", "/api/v1/project-comments/attachment/upload");
    ASSERT_EQ(uploads.size(), 2);
    // The upload order is the picking order, and the attachments in the posted body keep it.
    EXPECT_TRUE(uploads[0].body->contains("one.txt"));
    const QString body = lastBody("POST", "/api/v1/project-comments");
    EXPECT_TRUE(body.contains(R"("mentions":[{"id":"pa","name":"Ana"}])")) << body.toStdString();
    EXPECT_TRUE(body.contains(R"("attachments":[{"name":"one.txt","url":"https://files/one.txt")")) << body.toStdString();
    // No reply target was given, so the key must be missing and not null.
    EXPECT_FALSE(body.contains("reply_to_id"));

    // A failed upload posts nothing.
    transport->clearRequests();
    // Scripting the route again replaces the earlier reply, so the uploads from here on fail.
    transport->on("POST", "/api/v1/project-comments/attachment/upload", FakeReply::json(500, "{}"));
    EXPECT_THROW(test::waitFor(controller().post("x", files, {}, std::nullopt)), AppException);
    // The error leaves post before the comment is sent, so no update appears without its files.
    EXPECT_EQ(transport->count("POST", "/api/v1/project-comments"), 0);
}

}  // namespace
}  // namespace tallowen
