// One person over the stand-in: rewrites the description of a demo task in its section, posts a comment
// with a mention and a file, reacts to it, and finds all of it again in fresh pieces.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "core/realtime/socket_providers.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_text_area.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/presentation/panel/comment_composer.h"
#include "features/tasks/presentation/panel/comments_section.h"
#include "features/tasks/presentation/panel/desk_description.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::waitUntil;

const QString kContentProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project

// Both tests work through one signed-in container and one window, and find their task by name
// during SetUp. The sections and composers they build get `*container` and the window as
// arguments, so both must outlive them.
class PanelContentStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // A skip here still runs TearDown, which therefore has to cope with a null container and
        // window and with subscriptions that were never started.
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = test::standinScope(*standin);
        // Overrides have to be in `options` before the container is built, because the options are
        // moved into it.
        options.overrides.push_back(socketUserIdProvider.overrideWith(
            [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        // Sign-in has to finish first: the socket's user id is taken from the auth controller's
        // state.
        test::waitFor(container->future(authControllerProvider));
        // The listeners do nothing; the two subscriptions are held in the fixture so that the
        // socket and the task list stay listened to until TearDown.
        socket = container->listen(socketProvider, [](const auto*, const auto&) {});
        list = container->listen(taskListProvider(kContentProject), [](const auto*, const auto&) {});
        // The task's id is looked up by name across all groups. There is no early exit, so with
        // two rows of that name the later one would be used.
        for (const TaskGroup& group : test::waitFor(container->future(taskListProvider(kContentProject)))) {
            for (const TaskItem& row : group->tasks) {
                if (row->name == QStringLiteral("Write the launch plan")) taskId = row->id;
            }
        }
        // If no row matched, the id is still empty, and this fatal failure keeps the test body
        // from running.
        ASSERT_FALSE(taskId.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return test::realtimeConnected(*container); }));
        window = std::make_unique<QWidget>();
        window->resize(560, 900);
        new TlTheme(window.get());
        window->show();
    }
    void TearDown() override {
        // The widgets go first and the subscriptions next, since both depend on the container,
        // which is released last.
        window.reset();
        list.cancel();
        socket.cancel();
        container.reset();
    }
    // Only meaningful after SetUp has filled `taskId`.
    TaskKey key() const { return {kContentProject, taskId}; }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    // Declared after the container, so they are also destroyed before it.
    Subscription socket, list;
    QString taskId;
};

TEST_F(PanelContentStandinTest, ADescriptionEditedInPlaceIsKept) {
    const TaskDetail detail = test::waitFor(container->future(taskDetailProvider(TaskDetailKey{kContentProject, taskId})));
    auto* section = new DeskDescription(*container, key(), detail->description, std::nullopt, true, window.get());
    ASSERT_NE(section->view(), nullptr);
    // Kept as the baseline for the comparison after the reload, when this section is already
    // deleted.
    const QList<DocLine> seeded = section->view()->lines();
    // Also guards the `first()` and `last()` calls below, which need a list that is not empty.
    ASSERT_GT(seeded.size(), 8);
    EXPECT_EQ(seeded.first()->kind, DocBlockKind::heading1);
    section->open();
    // `textCursor()` returns a copy: moving it leaves the editor's visible cursor alone, but
    // inserting through it changes the document. The end of the document is the end of its last
    // line, so only that line grows.
    QTextCursor cursor = section->editor()->textEdit()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" Really."));
    section->saveButton()->click();
    // The wait ends when saving stops, whatever the outcome; the two checks after it tell a kept
    // edit from a refused one.
    ASSERT_TRUE(waitUntil([&] { return !section->isSaving(); }));
    EXPECT_FALSE(section->isEditing());
    EXPECT_FALSE(section->errorText().has_value());
    delete section;

    // Without this the future could answer with the detail already loaded, and the test would not
    // show what the service stored.
    container->invalidate(*taskDetailProvider(TaskDetailKey{kContentProject, taskId}));
    const TaskDetail reloaded = test::waitFor(container->future(taskDetailProvider(TaskDetailKey{kContentProject, taskId})));
    auto* again = new DeskDescription(*container, key(), reloaded->description, std::nullopt, true, window.get());
    ASSERT_NE(again->view(), nullptr);
    const QList<DocLine> read = again->view()->lines();
    // Fatal on a mismatch, because the loop below indexes both lists by the same `i`.
    ASSERT_EQ(read.size(), seeded.size());
    EXPECT_EQ(read.last()->text.text(), seeded.last()->text.text() + QStringLiteral(" Really."));
    // Stops before the last line, which was checked above with its added text: for 9 lines,
    // indexes 0 to 7 are compared.
    for (qsizetype i = 0; i + 1 < read.size(); ++i) {
        EXPECT_EQ(read[i]->kind, seeded[i]->kind) << i;
        EXPECT_EQ(read[i]->depth, seeded[i]->depth) << i;
        EXPECT_EQ(read[i]->text, seeded[i]->text) << i;
    }
}

TEST_F(PanelContentStandinTest, ACommentWithAMentionAndAFileThenAReaction) {
    Subscription members = container->listen(projectMembersProvider(kContentProject), [](const auto*, const auto&) {});
    const QList<TaskMember> team = test::waitFor(container->future(projectMembersProvider(kContentProject)));
    std::optional<TaskMember> ben;
    for (const TaskMember& member : team) {
        if (member->name == QStringLiteral("Ben Okafor")) ben = member;
    }
    ASSERT_TRUE(ben);
    Subscription thread = container->listen(commentsProvider(key()), [](const auto*, const auto&) {});
    // The thread is seeded, so the new comment is checked against this count and not a fixed
    // number.
    const qsizetype before = test::waitFor(container->future(commentsProvider(key()))).size();

    auto* composer = new CommentComposer(*container, key(), window.get());
    composer->field()->editor()->setPlainText(QStringLiteral("Please check @Be"));
    // `setPlainText` leaves the cursor at the start, while the mention has to complete the "@Be"
    // at the end.
    composer->field()->editor()->moveCursor(QTextCursor::End);
    // Replaces the typed "@Be" with "@Ben Okafor " including a trailing space, which is why
    // "today" is inserted without one.
    composer->insertMention((*ben)->name, (*ben)->teamMemberId);
    composer->field()->editor()->insertPlainText(QStringLiteral("today"));
    composer->addFiles({PickedFile{.path = "/picked/notes.txt", .mimeType = "text/plain", .knownLength = 5,
                                   .bytes = QByteArray("notes")}});
    composer->send();
    ASSERT_TRUE(waitUntil([&] { return !composer->isSending(); }));
    // An empty field is the sign of success: a refused post keeps its text.
    EXPECT_TRUE(composer->field()->text().isEmpty());

    // Read without waiting, so the thread must already hold the new comment once `isSending()`
    // turns false.
    QList<TaskComment> comments = container->read(commentsProvider(key())).value();
    ASSERT_EQ(comments.size(), before + 1);
    const TaskComment posted = comments.last();
    EXPECT_EQ(posted.text(), QStringLiteral("Please check @Ben Okafor today"));
    ASSERT_EQ(posted->attachments.size(), 1);
    EXPECT_EQ(posted->attachments.first()->name, QStringLiteral("notes.txt"));

    auto* section = new CommentsSection(*container, key(), std::nullopt, window.get());
    // Bubbles may appear after the section is built; once there is one per comment, the last is
    // the posted one.
    ASSERT_TRUE(waitUntil([&] { return section->bubbles().size() == comments.size(); }));
    section->bubbles().last()->runAction(QStringLiteral("react:love"));
    // Watches the provider's thread, not the bubble, so the section is not deleted before the
    // reaction has reached the shared state.
    ASSERT_TRUE(waitUntil([&] {
        return !container->read(commentsProvider(key())).value().last()->reactions.isEmpty();
    }));

    // Opened again: a fresh thread from the service.
    delete section;
    container->invalidate(*commentsProvider(key()));
    comments = test::waitFor(container->future(commentsProvider(key())));
    // Passing the posted comment's id asks the new section to reveal it, which `revealCount()`
    // confirms below.
    auto* reopened = new CommentsSection(*container, key(), posted->id, window.get());
    ASSERT_TRUE(waitUntil([&] { return reopened->bubbles().size() == comments.size(); }));
    CommentBubble* mine = reopened->bubbles().last();
    EXPECT_EQ(mine->comment()->id, posted->id);
    EXPECT_EQ(mine->shownReactions(), (QList<std::pair<QString, int>>{{"love", 1}}));
    EXPECT_EQ(mine->bodyText(), QStringLiteral("Please check @Ben Okafor today"));
    EXPECT_EQ(reopened->revealCount(), 1);
    // The seeded thread: an unknown reaction kind is left out, a deleted comment keeps its file.
    bool sawDeleted = false;
    for (CommentBubble* bubble : reopened->bubbles()) {
        for (const auto& [kind, count] : bubble->shownReactions()) EXPECT_NE(kind, QStringLiteral("sparkles"));
        if (bubble->comment()->isDeleted) {
            sawDeleted = true;
            EXPECT_FALSE(bubble->hasActions());
        }
    }
    // Without the flag, the checks on deleted comments would pass unnoticed on a thread that has
    // none.
    EXPECT_TRUE(sawDeleted);
}

}  // namespace
}  // namespace tallowen
