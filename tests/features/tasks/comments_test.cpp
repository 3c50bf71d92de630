// Task comments: the records and their readers, the plain text of comment HTML, the mention and reaction
// functions, and CommentsApi's golden requests over a scripted transport.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/network/http_types.h"
#include "core/utils/errors.h"
#include "features/tasks/application/comments_logic.h"
#include "features/tasks/data/comments_api.h"
#include "tests/features/tasks/json_cases.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Lets exceptions from the reading pass to the caller, which the wrong-type cases depend on.
TaskComment readComment(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return TaskComment::fromJson(doc.root());
}

// The count follows the ids, not the names, so an entry with two ids and one name counts 2.
// Expected lists built with it thereby also state the count that applyReaction must arrive at.
CommentReactionEntry entry(const char* key, QList<QString> ids, QList<QString> names) {
    return CommentReactionEntry(
        {.key = key,
         .reaction =
             CommentReaction({.count = int(ids.size()), .reactedMemberIds = ids, .reactedMembers = names})});
}

// Covers a full record first, then a bare one where fields are null or absent.
TEST(TaskCommentTest, ReadsEveryFieldAndKeepsTheReactionsInOrder) {
    const TaskComment comment = readComment(R"({
        "id": "c1", "rawContent": "<p>Hi</p>", "user_id": "u1", "team_member_id": "m1", "member_name": "Ada",
        "avatar_url": null, "created_at": "2026-01-15T09:00:00.000Z", "is_edited": true,
        "reactions": {"love": {"count": "2", "reacted_member_ids": ["m2", "m3"], "reacted_members": ["Ben", "Cy"]},
                      "like": {"count": 1, "reacted_member_ids": ["m4"]}},
        "attachments": [{"id": "a1", "name": "plan.pdf", "type": "application/pdf", "size": 2048},
                        {"id": "a2", "size": "1 KB"}, {"id": "a3", "size": null}]})");
    EXPECT_EQ(comment->id, "c1");
    EXPECT_EQ(comment->createdAt, QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    EXPECT_TRUE(comment->isEdited);
    EXPECT_FALSE(comment->isDeleted);
    ASSERT_EQ(comment->reactions.size(), 2);
    // love comes before like in the JSON although it sorts after it, so a reader that went through
    // a key-sorted map would fail here.
    EXPECT_EQ(comment->reactions[0]->key, "love");
    // The service's count may be a string: "2" is read as the number 2.
    EXPECT_EQ(comment->reactions[0]->reaction->count, 2);
    // The like entry has no reacted_members at all, which reads as an empty list; names may thus
    // be fewer than ids.
    EXPECT_EQ(comment->reactions[1]->reaction->reactedMembers, QList<QString>());
    ASSERT_EQ(comment->attachments.size(), 3);
    EXPECT_EQ(comment->attachments[0]->size, "2048");  // a number kept as its text
    EXPECT_EQ(comment->attachments[1]->size, "1 KB");
    EXPECT_EQ(comment->attachments[1]->name, "");
    // An unknown size stays distinct from any text, whereas a missing name becomes an empty
    // string.
    EXPECT_EQ(comment->attachments[2]->size, std::nullopt);
    EXPECT_EQ(test::roundTrip(comment), comment);

    // Only the id is needed. Null or absent texts become empty strings and lists become empty, but
    // a missing time stays without a value.
    const TaskComment bare = readComment(R"({"id": "c2", "rawContent": null, "reactions": null})");
    EXPECT_EQ(bare->rawContent, "");
    EXPECT_EQ(bare->memberName, "");
    EXPECT_EQ(bare->createdAt, std::nullopt);
    EXPECT_TRUE(bare->reactions.isEmpty());
    EXPECT_TRUE(bare->attachments.isEmpty());
}

// Each case has one bad value, and the error must name its place: dots lead into objects, brackets
// into arrays. A missing id is reported under the path it should have had. Leniency is per field:
// a count may be a string, but is_deleted may not.
TEST(TaskCommentTest, AValueOfTheWrongTypeFailsTheReading) {
    const struct {
        const char* json;
        const char* path;
    } cases[] = {
        {R"({"rawContent": "x"})", "id"},
        {R"({"id": "c", "created_at": "yesterday"})", "created_at"},
        {R"({"id": "c", "reactions": [{"like": {}}]})", "reactions"},
        {R"({"id": "c", "is_deleted": "no"})", "is_deleted"},
        {R"({"id": "c", "reactions": {"like": {"reacted_member_ids": [1]}}})",
         "reactions.like.reacted_member_ids[0]"},
        {R"({"id": "c", "attachments": [{"name": "x"}]})", "attachments[0].id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<JsonError> error = test::readError([&] { readComment(c.json); });
        // Stops the test before the error is dereferenced when a reading unexpectedly succeeds.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), c.path);
    }
}

// A paragraph end followed by a new paragraph makes one line break, whatever whitespace lies
// between, and br does the same in any case or spacing. Other tags vanish and their content stays.
// Entities must be decoded after the tags are removed: in the other order &lt;b&gt; would turn
// into a tag and be lost. The ends are trimmed, including the space that &nbsp; leaves.
TEST(TaskCommentTest, PlainTextOfCommentHtml) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>a</p> <p>b&amp;c<br/>d</p>", "a\nb&c\nd"},
        {"<P>one</P>\n<P>two</P>", "one\ntwo"},
        {"x< BR >y< / br />z", "x\ny\nz"},
        {"<p>Hi <span class=\"mention\">@Ben</span></p>", "Hi @Ben"},
        {"  &lt;b&gt; stays text&nbsp; ", "<b> stays text"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commentPlainText(c.html), QString::fromUtf8(c.text)) << c.html;
    }
    // The record's own text() gives the same conversion of its rawContent.
    EXPECT_EQ(TaskComment({.rawContent = "<p>a</p><p>b</p>"}).text(), "a\nb");
}

TEST(TaskCommentTest, ReactionOfAMember) {
    const TaskComment comment({.id = "c",
                               .reactions = {entry("party", {"m9"}, {"Zed"}), entry("like", {"m1", "m2"}, {}),
                                             entry("love", {"m2"}, {})}});
    // Without a member id there is nobody to look up, so the answer is no reaction rather than a
    // failure.
    EXPECT_EQ(comment.reactionOf(std::nullopt), std::nullopt);
    EXPECT_EQ(comment.reactionOf(QString("m1")), ReactionType::like);
    EXPECT_EQ(comment.reactionOf(QString("m2")), ReactionType::like);  // the first entry in map order decides
    EXPECT_EQ(comment.reactionOf(QString("m9")), std::nullopt);        // a key that names no kind
    EXPECT_EQ(comment.reactionOf(QString("m7")), std::nullopt);
    EXPECT_EQ(reactionTypeFromWire("curious"), ReactionType::curious);
    // Wire names of reactions match by exact case.
    EXPECT_EQ(reactionTypeFromWire("Like"), std::nullopt);
}

// A member holds at most one reaction in these results: the old one is taken away, and the new one
// is added unless it is the same kind. A kind left without members disappears from the list.
TEST(CommentsLogicTest, ApplyReactionToggles) {
    const TaskComment base(
        {.id = "c",
         .reactions = {entry("like", {"m1", "m2"}, {"Ann", "Ben"}), entry("love", {"m3"}, {"Cy"})}});
    using Entries = QList<CommentReactionEntry>;
    // The member's name passed in is "Cy" in every case, whoever the id belongs to. So when m1
    // moves to curious, "Ann" leaves like together with m1 by position, and "Cy" appears under
    // curious. In the short-names case m2 is at position 1, where no name exists, so "Ann" must
    // stay. The stale count of 40 becomes 1, although m5 never was in that entry.
    const struct {
        const char* name;
        TaskComment comment;
        const char* member;
        ReactionType type;
        Entries expected;
    } cases[] = {
        {"moves to another kind",
         base,
         "m3",
         ReactionType::like,
         {entry("like", {"m1", "m2", "m3"}, {"Ann", "Ben", "Cy"})}},
        {"the same kind again removes it",
         base,
         "m3",
         ReactionType::love,
         {entry("like", {"m1", "m2"}, {"Ann", "Ben"})}},
        {"a new kind comes last",
         base,
         "m1",
         ReactionType::curious,
         {entry("like", {"m2"}, {"Ben"}), entry("love", {"m3"}, {"Cy"}), entry("curious", {"m1"}, {"Cy"})}},
        {"names shorter than the ids",
         TaskComment({.id = "c", .reactions = {entry("like", {"m1", "m2"}, {"Ann"})}}),
         "m2",
         ReactionType::love,
         {entry("like", {"m1"}, {"Ann"}), entry("love", {"m2"}, {"Cy"})}},
        {"counts are recomputed",
         TaskComment(
             {.id = "c",
              .reactions = {CommentReactionEntry(
                  {.key = "like", .reaction = CommentReaction({.count = 40, .reactedMemberIds = {"m1"}})})}}),
         "m5",
         ReactionType::support,
         {entry("like", {"m1"}, {}), entry("support", {"m5"}, {"Cy"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskComment result = applyReaction(c.comment, c.member, "Cy", c.type);
        EXPECT_EQ(result->reactions, c.expected);
        // The rest of the comment is carried over; the id stands for it here.
        EXPECT_EQ(result->id, c.comment->id);
    }
}

// The query is the text between an @ and the caret. The @ must start the text or follow
// whitespace, so mail@x gives none. Spaces are allowed inside, for names such as Ann Lee, but a
// line break ends the mention.
TEST(CommentsLogicTest, MentionQueryAtTheCaret) {
    // One @ and 41 letters, 42 characters in all. With the caret at the end the query would be 41
    // long and is refused; cut to 41 characters it leaves 40, the longest accepted.
    const QString long41 = u'@' + QString(41, u'x');
    // An empty query and no query differ: with the caret right after the @, as at 4 in "hi @jo", a
    // mention has begun with nothing typed yet. A caret at 7 lies beyond the six characters and
    // gives no query.
    const struct {
        QString text;
        qsizetype caret;
        std::optional<QString> query;
    } cases[] = {
        {"hi @jo", 6, QString("jo")},
        {"mail@x", 6, std::nullopt},
        {"@", 1, QString("")},
        {"@Ann Lee", 8, QString("Ann Lee")},
        {"hi @jo", 4, QString("")},
        {"hi @jo", 0, std::nullopt},
        {"hi @jo", 7, std::nullopt},
        {"@a\nb", 4, std::nullopt},
        {"no mention", 5, std::nullopt},
        {long41, 42, std::nullopt},
        {long41.left(41), 41, QString(40, u'x')},
        {"x\t@tab", 6, QString("tab")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mentionQueryAt(c.text, c.caret), c.query) << c.text.toStdString() << " at " << c.caret;
    }
}

TEST(CommentsLogicTest, ActiveMentionsKeepThoseStillInTheText) {
    // annAgain has the same member id as ann, and "@Ann" does occur in the text as the start of
    // "@Ann Lee", so only the check for repeated members keeps it out.
    const CommentMention ann{"Ann Lee", "m1"}, ben{"Ben", "m2"}, annAgain{"Ann", "m1"}, gone{"Cy", "m3"};
    // The result follows the order of the list passed in, not the text: Ben comes first although
    // Ann is mentioned before him.
    EXPECT_EQ(activeMentions("@Ann Lee and @Ben", {ben, gone, ann, annAgain}),
              (QList<CommentMention>{ben, ann}));
    EXPECT_TRUE(activeMentions("Ben without the sign", {ben}).isEmpty());
}

// The API is read from a container over the scripted transport, so the requests checked are those
// that reach the transport, with their full address and body.
class CommentsApiTest : public ::testing::Test {
protected:
    CommentsApiTest() {
        // The transport exists already, although declared further down: member initialisers run
        // before the constructor's body.
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(commentsApiProvider);
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<CommentsApi> api;
};

TEST_F(CommentsApiTest, EveryOperationSendsItsGoldenRequest) {
    QTemporaryDir dir;
    QFile onDisk(dir.filePath("notes.TXT"));
    ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly));
    onDisk.write("hello");
    // Closed so that the buffered bytes are on disk before the API reads the file by its path.
    onDisk.close();
    // One file per way of supplying content. The first has just a path, so its bytes are read from
    // disk, and its general MIME type gives way to text/plain from the extension, whose case is
    // ignored. The second keeps its specific type despite .png, and its knownLength of 9 is sent
    // as the size although there are two bytes. The third has neither type nor extension and falls
    // back to application/octet-stream.
    const QList<PickedFile> files{
        PickedFile{.path = onDisk.fileName(), .mimeType = "application/octet-stream"},
        PickedFile{.path = "/picked/shot.png",
                   .mimeType = "image/x-custom",
                   .knownLength = 9,
                   .bytes = QByteArray("\x01\x02")},
        PickedFile{.path = "blob", .bytes = QByteArray("abc")},
    };
    const QList<CommentMention> mentions{{"Ann", "m1"}, {"Ben", "m2"}};
    using Call = std::function<QCoro::Task<>()>;
    // The calls are stored as functions, so nothing is sent until the loop has scripted the reply
    // for that row. Paths are written in encoded form: the slash in "t/1" must become %2F, or the
    // id would split into two path segments. An empty body stands for a request without one.
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;
        QByteArray body;
    } table[] = {
        {"list", [&] { return test::discard(api->list("t/1")); }, "GET", "/api/v1/task-comments/t%2F1", {}},
        {"create", [&] { return test::discard(api->create(mentions, "p1", "t1", "  Hi @Ann \n", files)); }, "POST",
         "/api/v1/task-comments",
         R"({"task_id":"t1","content":"Hi @Ann","mentions":[{"team_member_id":"m1","name":"Ann"},)"
         R"({"team_member_id":"m2","name":"Ben"}],"attachments":[)"
         R"({"file":"data:text/plain;base64,aGVsbG8=","file_name":"notes.TXT","size":5,"project_id":"p1","task_id":"t1"},)"
         R"({"file":"data:image/x-custom;base64,AQI=","file_name":"shot.png","size":9,"project_id":"p1","task_id":"t1"},)"
         R"({"file":"data:application/octet-stream;base64,YWJj","file_name":"blob","size":3,"project_id":"p1","task_id":"t1"}]})"},
        {"create, text only", [&] { return test::discard(api->create({}, "p1", "t1", "ok")); }, "POST",
         "/api/v1/task-comments", R"({"task_id":"t1","content":"ok","mentions":[],"attachments":[]})"},
        {"react",
         [&] { return api->react("c 1", "t1", ReactionType::celebrate); },
         "PUT",
         "/api/v1/task-comments/reaction/c%201?reaction_type=celebrate&task_id=t1",
         {}},
        {"downloadUrl",
         [&] {
             return test::discard(api->downloadUrl(CommentAttachment({.id = "a1", .name = "plan & notes.pdf"})));
         },
         "GET",
         "/api/v1/task-comments/download?id=a1&file=plan%20%26%20notes.pdf",
         {}},
        {"remove", [&] { return api->remove("c1", "t/1"); }, "DELETE", "/api/v1/task-comments/c1/t%2F1", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Replies are registered by path alone, so the query is cut off here and checked on the
        // sent request instead.
        transport->on(
            row.method, row.path.section(u'?', 0, 0),
            FakeReply::json(200, R"({"done": true, "body": {"id": "c9", "url": "https://files.test/a"}})"));
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        // The requests were cleared just before the call, so a row that sends nothing fails here
        // instead of being compared with the row before.
        ASSERT_FALSE(transport->requests().isEmpty());
        // Only the last request is compared; one that goes ahead of it, such as a fetch of the
        // CSRF token, does not disturb the row.
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // Fully encoded output keeps %2F, %20 and %26 visible; a decoded form would hide a missing
        // escape.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        EXPECT_EQ(sent.body.value_or(QByteArray()), row.body);
    }
}

TEST_F(CommentsApiTest, RepliesAreReadAndRefusalsFail) {
    transport->on(
        "GET", "/api/v1/task-comments/t1",
        FakeReply::json(200, R"({"done": true, "body": [{"id": "c1"}, {"id": "c2", "is_deleted": true}]})"));
    const QList<TaskComment> comments = test::waitFor(api->list("t1"));
    ASSERT_EQ(comments.size(), 2);
    // Deleted comments stay in the list with their flag set; leaving them out is not the reader's
    // job.
    EXPECT_TRUE(comments[1]->isDeleted);

    transport->on("GET", "/api/v1/task-comments/download",
                  FakeReply::json(200, R"({"done": true, "body": {"url": "https://files.test/x?sig=1"}})"));
    EXPECT_EQ(test::waitFor(api->downloadUrl(CommentAttachment({.id = "a"}))),
              QUrl("https://files.test/x?sig=1"));

    // Refusals fail also where nothing is read.
    transport->on("PUT", "/api/v1/task-comments/reaction/c1",
                  FakeReply::json(200, R"({"done": false, "message": "No"})"));
    // The status is 200 in both refusals, so these calls must look at done even though they return
    // no data. The second one has no message and must fail all the same.
    EXPECT_THROW(test::waitFor(api->react("c1", "t1", ReactionType::like)), RequestException);
    transport->on("DELETE", "/api/v1/task-comments/c1/t1", FakeReply::json(200, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(api->remove("c1", "t1")), RequestException);
    // A file that cannot be read fails before anything is sent.
    transport->clearRequests();
    // The attachments are encoded into the body of the POST, so the file has to be read first and
    // a failure leaves no comment without its file on the service.
    EXPECT_THROW(test::waitFor(api->create({}, "p1", "t1", "x", {PickedFile{.path = "/no/such/file"}})),
                 AppException);
    // Counts just the POST, so the check holds whether or not a token was fetched before.
    EXPECT_EQ(transport->count("POST", "/api/v1/task-comments"), 0);
}

}  // namespace
}  // namespace tallowen
