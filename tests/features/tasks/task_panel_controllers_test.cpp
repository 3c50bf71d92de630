// The comments and the files of one task: posting (the size limit before anything is sent, the mentions
// still in the text, the reload), reactions and deletions with their roll-back, uploads of several files
// with their progress and the first error raised last, and deletions of files. Scripted HTTP replies and a
// scripted storage client.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/network/blob_storage.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_blob_storage.h"
#include "tests/support/fake_transport.h"
#include "tests/support/log_capture.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The two paths below repeat "t1", and the project routes scripted in `SetUp` repeat "p1", so a
// change to this key has to be carried through all of them.
const TaskKey kKey{"p1", "t1"};
const QString kComments = QStringLiteral("/api/v1/task-comments/t1");
const QString kFiles = QStringLiteral("/api/v1/attachments/tasks/t1");

// Runs both controllers in a container over a scripted transport and a scripted storage. A test
// loads a controller through `comments()` or `files()`, then rewrites the replies, acts, and
// compares the requests the transport recorded with the state read back from the container. Those
// two helpers do the first load, so replies and request counts meant for a later step have to be
// set or cleared after calling them.
class TaskPanelControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The handler reads `commentsReply` when a request arrives, not when it is registered, so
        // a test can assign a new body and the next reload gets it. `filesReply` works the same
        // way.
        transport->on("GET", kComments, [this](const HttpRequest&) { return FakeReply::json(200, commentsReply); });
        transport->on("GET", kFiles, [this](const HttpRequest&) { return FakeReply::json(200, filesReply); });
        transport->on("GET", "/api/v1/attachments/project/p1",
                      FakeReply::json(200, R"({"done": true, "body": {"data": [], "total": 0}})"));
        transport->on("GET", "/api/v1/tasks/list/v3/p1",
                      FakeReply::json(200, R"({"done": true, "body": {"groups": []}})"));
        // The file id is made from the requested name, "one.png" giving "f-one.png", so a confirm
        // request can be traced back to the file it belongs to.
        transport->on("POST", "/api/v1/attachments/tasks/presign", [](const HttpRequest& request) {
            const QString name = JsonDocument::parse(*request.body).root()["filename"].toString();
            return FakeReply::json(200, R"({"done": true, "body": {"file_id": "f-)" + name.toUtf8() +
                                            R"(", "upload_url": "https://storage.test/)" + name.toUtf8() + R"("}})");
        });
        transport->on("POST", "/api/v1/attachments/tasks/confirm", FakeReply::json(200, R"({"done": true})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(storageDioProvider.overrideWithValue(storage));
        // `user` is read when the provider is built. Assigning the member later has no effect
        // until the provider is invalidated.
        options.overrides.push_back(currentUserProvider.overrideWith([this](Ref) { return user; }));
        container = std::make_unique<Container>(std::move(options));
    }
    void TearDown() override {
        // The subscriptions came from the container, so they are let go while it still exists.
        subscriptions.clear();
        container.reset();
    }

    // Keeps a listener with an empty callback until `TearDown`, so the provider stays listened to
    // between the steps of a test.
    template <class P>
    void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [](const auto*, const auto&) {}));
    }
    // Alternates Qt events and container updates, since either may queue work for the other. It is
    // a fixed ten rounds and checks no condition, so work that has a future is better awaited with
    // `waitFor`.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    // Listens before waiting and returns after the first load, so `commentList()` can take the
    // value at once. That load has already sent one GET for the thread.
    CommentsController& comments() {
        watch(commentsProvider(kKey));
        test::waitFor(container->future(commentsProvider(kKey)));
        return container->notifier(commentsProvider(kKey));
    }
    QList<TaskComment> commentList() { return container->read(commentsProvider(kKey)).value(); }
    TaskAttachmentsController& files() {
        watch(taskAttachmentsProvider(kKey));
        test::waitFor(container->future(taskAttachmentsProvider(kKey)));
        return container->notifier(taskAttachmentsProvider(kKey));
    }
    TaskAttachmentsState fileState() { return container->read(taskAttachmentsProvider(kKey)).value(); }
    // A file of `size` bytes that takes no room on disk.
    PickedFile sparse(const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        // Only the path is filled in, so the length has to be found from the file itself.
        return PickedFile{.path = file.fileName()};
    }

    // "c2" has no reactions, and "c1" is liked by m2 and m3 but not by m1, the member id of the
    // signed-in user below. A like from this user therefore adds an entry in either comment.
    QByteArray commentsReply = R"({"done": true, "body": [
        {"id": "c1", "rawContent": "<p>One</p>", "team_member_id": "m2",
         "reactions": {"like": {"count": 2, "reacted_member_ids": ["m2", "m3"], "reacted_members": ["Ben", "Cy"]}},
         "attachments": [{"id": "a1", "name": "plan.pdf"}]},
        {"id": "c2", "rawContent": "<p>Two</p>", "team_member_id": "m1"}]})";
    QByteArray filesReply = R"({"done": true, "body": [{"id": "a1", "name": "plan.pdf"}]})";
    AuthUser user = AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"});
    QTemporaryDir dir;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeBlobStorage> storage = std::make_shared<test::FakeBlobStorage>();
    std::unique_ptr<Container> container;
    std::vector<Subscription> subscriptions;
};

TEST_F(TaskPanelControllersTest, PostingChecksTheFilesFirstAndReloads) {
    CommentsController& controller = comments();
    transport->clearRequests();
    // Blank text without files: nothing at all.
    test::waitFor(controller.post("  \n ", {}, {}));
    // Three files of which the second is one byte over 25 MiB: refused before anything is sent.
    try {
        // The first file is within the limit, so checking and sending file by file would already
        // have asked for its upload address. The empty request list below rules that out.
        test::waitFor(controller.post("Files", {sparse("a.txt", 10), sparse("b.bin", kMaxCommentFileBytes + 1),
                                                sparse("c.txt", 10)},
                                      {}));
        ADD_FAILURE() << "posted";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), "FILE_TOO_LARGE");
    }
    // Covers both attempts above, the blank text and the refused file, because the requests were
    // cleared before the first.
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_EQ(commentList().size(), 2);

    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c3"}})"));
    commentsReply = R"({"done": true, "body": [{"id": "c1"}, {"id": "c2"}, {"id": "c3", "rawContent": "Hi"}]})";
    // Exactly the limit is accepted, while one byte more was refused above. The content travels in
    // `bytes`, so nothing has to exist at the path.
    const PickedFile exact{.path = "/picked/note.txt", .knownLength = kMaxCommentFileBytes, .bytes = QByteArray("x")};
    // Of the four candidates, "Dee" is not in the text, and neither is "@Ben Okafor", although it
    // shares m2 with "Ben". Two are left, in the order given.
    test::waitFor(controller.post("Hi @Ben and @Cy", {exact},
                                  {{"Ben", "m2"}, {"Dee", "m4"}, {"Ben Okafor", "m2"}, {"Cy", "m3"}}));
    const QList<HttpRequest> posts = transport->requestsTo("POST", "/api/v1/task-comments");
    ASSERT_EQ(posts.size(), 1);
    const JsonDocument body = JsonDocument::parse(*posts.first().body);
    // Compares the raw JSON text, so the order of the keys counts as well as their values.
    EXPECT_EQ(body.root()["mentions"].rawJson(),
              R"([{"team_member_id":"m2","name":"Ben"},{"team_member_id":"m3","name":"Cy"}])");
    EXPECT_EQ(commentList().size(), 3);  // the list as the service has it now
    EXPECT_EQ(transport->count("GET", kComments), 1);
}

// A reaction and a deletion made while a post waits for its reloaded list stay: the list the post read
// may predate them.
TEST_F(TaskPanelControllersTest, APostKeepsWhatChangedWhileItRan) {
    CommentsController& controller = comments();
    const QList<TaskComment> before = commentList();
    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c3"}})"));
    transport->on("PUT", "/api/v1/task-comments/reaction/c2", FakeReply::json(200, R"({"done": true})"));
    transport->on("DELETE", "/api/v1/task-comments/c1/t1", FakeReply::json(200, R"({"done": true})"));
    // This list knows neither of the changes made below: "c1" is not deleted and "c2" has no
    // reaction. Taking it over as it stands would undo both.
    commentsReply = R"({"done": true, "body": [{"id": "c1", "rawContent": "<p>One</p>"},
        {"id": "c2", "rawContent": "<p>Two</p>"}, {"id": "c3", "rawContent": "<p>Hi</p>"}]})";
    // Held only after `comments()` has done the first load, so the request that waits is the
    // reload of the post.
    transport->hold("GET", kComments);
    auto posting = controller.post("Hi", {}, {});
    // Lets the POST finish and the reload go out, so that the next two calls fall between that
    // request and its answer.
    settle();
    test::waitFor(controller.react(before[1], ReactionType::like));
    test::waitFor(controller.remove(before[0]));
    transport->release("GET", kComments);
    test::waitFor(std::move(posting));
    const QList<TaskComment> after = commentList();
    ASSERT_EQ(after.size(), 3);
    // The deletion and the reaction survive from the local list, while "c3" can only have come
    // from the reloaded one, so the result is a merge of the two.
    EXPECT_TRUE(after[0]->isDeleted);
    ASSERT_FALSE(after[1]->reactions.isEmpty());
    EXPECT_EQ(after[1]->reactions[0]->reaction->reactedMemberIds, (QList<QString>{"m1"}));
    EXPECT_EQ(after[2]->id, QStringLiteral("c3"));
}

// The service took the comment but the thread could not be read again: the post succeeded (sending again
// would post it twice), the earlier list stays, and one background line says what failed.
TEST_F(TaskPanelControllersTest, APostWhoseReloadFailsStillSucceeds) {
    CommentsController& controller = comments();
    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c3"}})"));
    // Replaces the thread's reply after the first load succeeded. The two comments from that load
    // are the list that has to remain.
    transport->on("GET", kComments, FakeReply::json(403, R"({"done": false, "message": "Gone"})"));
    test::LogCapture logs;
    EXPECT_NO_THROW(test::waitFor(controller.post("Hi", {}, {})));
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/task-comments").size(), 1);
    EXPECT_EQ(commentList().size(), 2);
    EXPECT_TRUE(logs.messages().join('\n').contains("[comments] reload after posting failed"));
}

TEST_F(TaskPanelControllersTest, ReactionsAndDeletionsShowAtOnceAndRollBack) {
    CommentsController& controller = comments();
    const QList<TaskComment> before = commentList();

    // With the reply held, the list read after `react` shows what the controller did on its own,
    // before any answer.
    transport->hold("PUT", "/api/v1/task-comments/reaction/c1");
    // The status is 200 and only `done` is false, so the refusal has to be recognised from the
    // body.
    transport->on("PUT", "/api/v1/task-comments/reaction/c1", FakeReply::json(200, R"({"done": false})"));
    auto reacting = controller.react(before[0], ReactionType::like);
    const TaskComment shown = commentList()[0];
    // The user's id and name go to the end of two parallel lists, m1 and "Ada" both third, so the
    // positions keep matching.
    EXPECT_EQ(shown->reactions[0]->reaction->reactedMemberIds, (QList<QString>{"m2", "m3", "m1"}));
    EXPECT_EQ(shown->reactions[0]->reaction->reactedMembers, (QList<QString>{"Ben", "Cy", "Ada"}));
    transport->release("PUT", "/api/v1/task-comments/reaction/c1");
    EXPECT_THROW(test::waitFor(std::move(reacting)), RequestException);
    EXPECT_EQ(commentList(), before);

    transport->on("DELETE", "/api/v1/task-comments/c1/t1", FakeReply::json(200, R"({"done": true})"));
    test::waitFor(controller.remove(before[0]));
    // A deleted comment keeps its place in the list: it is marked, its attachments are emptied and
    // its reactions stay.
    ASSERT_EQ(commentList().size(), 2);
    EXPECT_TRUE(commentList()[0]->isDeleted);
    EXPECT_TRUE(commentList()[0]->attachments.isEmpty());
    EXPECT_EQ(commentList()[0]->reactions, before[0]->reactions);
    transport->on("DELETE", "/api/v1/task-comments/c2/t1", FakeReply::json(500, R"({"done": false})"));
    // Taken after the first deletion, so the roll-back has to restore "c2" without bringing "c1"
    // back. Comparing with `before` would demand the wrong list.
    const QList<TaskComment> afterDelete = commentList();
    EXPECT_THROW(test::waitFor(controller.remove(before[1])), ServerException);
    EXPECT_EQ(commentList(), afterDelete);

    // A user without a team-member id changes nothing and sends nothing.
    user = AuthUser({.id = "u9", .name = "Guest"});
    // Makes the override run again and pick up the user assigned above.
    container->invalidate(currentUserProvider);
    transport->clearRequests();
    test::waitFor(controller.react(before[1], ReactionType::love));
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_EQ(commentList(), afterDelete);
}

TEST_F(TaskPanelControllersTest, ThreeUploadsWhoseSecondFails) {
    TaskAttachmentsController& controller = files();
    // Both lists are listened to, so a refresh caused by the upload shows up as a new request. The
    // counts below are taken after their first loads and serve as the baseline.
    watch(projectFilesProvider("p1"));
    watch(taskListProvider("p1"));
    settle();
    const int projectLoads = transport->count("GET", "/api/v1/attachments/project/p1");
    const int listLoads = transport->count("GET", "/api/v1/tasks/list/v3/p1");
    storage->failures["two.bin"] = std::make_exception_ptr(NetworkException());
    QList<QList<UploadProgress>> seen;
    // Called at every progress step of the storage client, it copies the upload list as a reader
    // of the state would see it at that moment.
    storage->during = [&](const PickedFile&, double) { seen.push_back(fileState().uploading); };
    filesReply = R"({"done": true, "body": [{"id": "a1", "name": "plan.pdf"}, {"id": "f-one.png", "name": "one.png"},
        {"id": "f-three.txt", "name": "three.txt"}]})";

    // The error of "two.bin" arrives only after "three.txt" has been sent, as the entries for the
    // third file below show.
    EXPECT_THROW(test::waitFor(controller.upload({sparse("one.png", 100), sparse("two.bin", 200), sparse("three.txt", 300)})),
                 NetworkException);
    // Each file listed alone while it is sent, its progress rising to 1.
    ASSERT_EQ(seen.size(), 9);
    EXPECT_EQ(seen[0], (QList<UploadProgress>{{"one.png", 0.25}}));
    EXPECT_EQ(seen[2], (QList<UploadProgress>{{"one.png", 1.0}}));
    EXPECT_EQ(seen[4], (QList<UploadProgress>{{"two.bin", 0.5}}));
    EXPECT_EQ(seen[8], (QList<UploadProgress>{{"three.txt", 1.0}}));
    QList<QByteArray> confirmed;
    for (const HttpRequest& r : transport->requestsTo("POST", "/api/v1/attachments/tasks/confirm")) confirmed << *r.body;
    // "two.bin" is missing: a file whose transfer failed is not confirmed to the service.
    EXPECT_EQ(confirmed, (QList<QByteArray>{R"({"file_id":"f-one.png","task_id":"t1"})",
                                            R"({"file_id":"f-three.txt","task_id":"t1"})"}));
    EXPECT_TRUE(fileState().uploading.isEmpty());
    EXPECT_EQ(fileState().files.size(), 3);  // read again before the error came
    settle();
    // One more load of each list for the whole batch, not one for each of the two files that
    // succeeded.
    EXPECT_EQ(transport->count("GET", "/api/v1/attachments/project/p1"), projectLoads + 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/tasks/list/v3/p1"), listLoads + 1);
}

TEST_F(TaskPanelControllersTest, ARefusedDeletionReadsTheFilesAgain) {
    TaskAttachmentsController& controller = files();
    const TaskAttachment first = fileState().files.first();
    transport->hold("DELETE", "/api/v1/attachments/tasks/a1");
    transport->on("DELETE", "/api/v1/attachments/tasks/a1", FakeReply::json(403, R"({"done": false, "message": "No"})"));
    auto deleting = controller.remove(first);
    EXPECT_TRUE(fileState().files.isEmpty());
    // Assigned while the DELETE is held, so the reload that follows the refusal finds two files.
    // Putting the old list back would give one.
    filesReply = R"({"done": true, "body": [{"id": "a1", "name": "plan.pdf"}, {"id": "a2", "name": "new.png"}]})";
    transport->release("DELETE", "/api/v1/attachments/tasks/a1");
    EXPECT_THROW(test::waitFor(std::move(deleting)), ForbiddenException);
    EXPECT_EQ(fileState().files.size(), 2);  // as the service reports it, not as it was
}

}  // namespace
}  // namespace tallowen
