// The desktop mentions card: its rows, the one reply form at a time that survives a reload, the reload
// timer that runs only while the card is shown, and what a reply sends.
#include <gtest/gtest.h>

#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/state/clock_provider.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_area.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_mentions_widget.h"
#include "features/tasks/data/comments_api.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The second mention has no author_team_member_id and no created_at, so the fixture reaching its
// data face also shows that the card loads an entry lacking both. The ids, task names and authors
// here are what the tests below look for.
const char* kTwoMentions = R"({"done": true, "body": [
    {"id": "n1", "task_id": "t1", "task_name": "Launch", "project_id": "p1", "project_name": "Site",
     "author_name": "Ben Okafor", "author_team_member_id": "m2", "excerpt": "@Ada can you look?",
     "created_at": "2025-01-06T08:00:00Z"},
    {"id": "n2", "task_id": "t2", "task_name": "Docs", "project_id": "p2", "project_name": "Guide",
     "author_name": "Carla", "excerpt": "Ping @Ada"}]})";

// An empty memberId stands for an author whose team member isn't known. The author's name is
// fixed, so a tag in a reply has to read "@Ben Okafor" to match this mention.
HomeMention mentionOf(std::optional<QString> memberId) {
    HomeMentionFields f;
    f.id = QStringLiteral("n1");
    f.authorName = QStringLiteral("Ben Okafor");
    f.authorTeamMemberId = std::move(memberId);
    f.taskId = QStringLiteral("t1");
    f.projectId = QStringLiteral("p1");
    return HomeMention(std::move(f));
}

// Each test starts with the card shown and its rows loaded. Members are destroyed in reverse
// order, so the widget goes before the container it refers to, and the container before the
// transport and the clock; keep that order when adding a member.
class DeskMentionsTest : public ::testing::Test {
protected:
    DeskMentionsTest() {
        // Both replies are registered before the widget is built, because the constructor ends by
        // waiting for the mentions to arrive. POST replies are left to the tests that send one,
        // since each needs its own outcome.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/home/mentions", FakeReply::json(200, kTwoMentions));
        Container::Options options = test::scriptedScope(transport);
        // With the fake clock in place of the real one, time for the reload timer moves when a
        // test calls advance(), so no test has to sit through a real refresh period.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        widget = std::make_unique<DeskMentionsWidget>(*container, HomeColumn::side,
                                                      [this](const QString& task, const QString& project) {
                                                          opened << task + u'/' + project;
                                                      });
        widget->resize(360, 600);
        widget->show();
        // This has to be EXPECT: the ASSERT macros return from the enclosing function, which a
        // constructor doesn't allow.
        EXPECT_TRUE(test::waitUntil([this] { return widget->states()->face() == QLatin1String("data"); }));
    }
    // The mention's reply link must be on screen, which it isn't while that mention's own form is
    // open. Waiting for both the id and a visible form keeps a test from typing into a form that
    // belongs to the previous mention or isn't laid out yet.
    void openReply(const QString& id) {
        QTest::mouseClick(widget->replyLink(id), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] {
            return widget->replying() == id && widget->replyForm() && widget->replyForm()->isVisible();
        }));
    }

    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<DeskMentionsWidget> widget;
    QStringList opened;
};

TEST_F(DeskMentionsTest, OneFormAtATimeKeptUnderItsMentionAcrossAReload) {
    ASSERT_TRUE(widget->replyLink("n1"));
    EXPECT_EQ(widget->replyLink("n1")->accessibleName(), QStringLiteral("Reply to Ben Okafor"));
    openReply("n1");
    // The prefill ends in a space so that typing can go straight on after the tag.
    EXPECT_EQ(widget->replyForm()->field()->text(), QStringLiteral("@Ben Okafor "));
    EXPECT_FALSE(widget->replyForm()->replyButton()->isEnabled());  // nothing said beyond the tag
    // An open form takes the place of its mention's link; the link is back once the form moves to
    // n2 below.
    EXPECT_EQ(widget->replyLink("n1"), nullptr);

    openReply("n2");  // closes the first
    EXPECT_EQ(widget->replying(), QStringLiteral("n2"));
    EXPECT_TRUE(widget->replyLink("n1"));
    EXPECT_EQ(widget->replyForm()->mention()->id, QStringLiteral("n2"));
    widget->replyForm()->field()->setText(QStringLiteral("@Carla on it"));
    // A QPointer turns null if the reload deletes the form, where a plain pointer would dangle.
    // The checks below can therefore tell a form that survived from a new one filled with the same
    // text.
    QPointer<DeskMentionReplyForm> form = widget->replyForm();

    // Two minutes later the list reloads; the form and what was typed stay under the same mention.
    const int before = transport->count("GET", "/api/v1/home/mentions");
    // One full period is enough to make the timer due. The fixture's own load has already been
    // counted, so the wait compares with `before` and not with a fixed number.
    clock.advance(DeskMentionsWidget::kRefreshMs);
    // Set by any poll that finds another face and then kept. A look at the end alone would miss a
    // loading face that came and went in between.
    bool rowsLeft = false;
    ASSERT_TRUE(test::waitUntil([&] {
        rowsLeft = rowsLeft || widget->states()->face() != QLatin1String("data");
        return transport->count("GET", "/api/v1/home/mentions") > before;
    }));
    EXPECT_FALSE(rowsLeft);  // the rows stay on screen while the list reloads
    ASSERT_TRUE(test::waitUntil([&] { return widget->states()->face() == QLatin1String("data"); }));
    // The rows are laid out again on a later turn of the event loop, which a loaded machine may take a while to get to.
    EXPECT_TRUE(test::waitUntil([&] { return form && form->isVisible(); }));
    // The check above doesn't stop the test when it fails, so this one must, before the form is
    // dereferenced.
    ASSERT_TRUE(form);
    EXPECT_EQ(widget->replyForm(), form.data());
    EXPECT_EQ(form->field()->text(), QStringLiteral("@Carla on it"));
    EXPECT_EQ(widget->replyLink("n2"), nullptr);

    // Escape closes it without posting.
    QTest::keyClick(form->field()->editor(), Qt::Key_Escape);
    // The key press clears the open mention at once, while the link returns when the rows are laid
    // out again and so is waited for.
    EXPECT_EQ(widget->replying(), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return widget->replyLink("n2") != nullptr; }));
    // The form held "@Carla on it", which goes beyond the tag, so it wasn't for lack of text that
    // nothing was posted.
    EXPECT_EQ(transport->count("POST", "/api/v1/task-comments"), 0);
}

TEST_F(DeskMentionsTest, TheReloadTimerRunsOnlyWhileShown) {
    EXPECT_TRUE(widget->isRefreshing());
    widget->hide();
    EXPECT_FALSE(widget->isRefreshing());
    const int before = transport->count("GET", "/api/v1/home/mentions");
    // Three whole periods pass, so a timer left running would have come due. The turns run
    // afterwards give such a request the chance to go out; without them the count could stand
    // still merely because nothing had been processed.
    clock.advance(3 * DeskMentionsWidget::kRefreshMs);
    test::runTurns();
    EXPECT_EQ(transport->count("GET", "/api/v1/home/mentions"), before);
    widget->show();
    EXPECT_TRUE(widget->isRefreshing());
}

// Wrapped text needs more height as the width shrinks, so a row sized for a wider column would cut
// off its last line.
TEST_F(DeskMentionsTest, EveryEntryHasTheHeightItsTextsNeedInANarrowColumn) {
    // This is 60 pixels narrower than the fixture's 360, and the turns that follow let the new
    // width reach the rows before they are measured.
    widget->resize(300, 700);
    test::runTurns();
    QLayout* rows = widget->states()->shown()->layout();
    // Entries stand at the even places of the layout, hence the step of two; a change to what
    // stands between them must keep that spacing or change this loop.
    for (int i = 0; i < rows->count(); i += 2) {
        QWidget* entry = rows->itemAt(i)->widget();
        // The need is worked out for the width the entry really got. A plain size hint wouldn't
        // take wrapping at that width into account.
        EXPECT_GE(entry->height(), entry->layout()->totalHeightForWidth(entry->width())) << i;
    }
}

TEST_F(DeskMentionsTest, AnEntryOpensItsTask) {
    QWidget* entry = widget->states()->shown()->layout()->itemAt(0)->widget();
    // Without a position QTest clicks the middle of the entry, so this covers the row itself and
    // not its reply link.
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("t1/p1")});
}

TEST_F(DeskMentionsTest, ControlEnterPostsOnceAndMentionsTheAuthorWhileTheTagIsKept) {
    // The notice text is read back from this host, so it has to exist before the reply is sent.
    TlNoticeHost notices;
    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c3"}})"));
    openReply("n1");
    DeskMentionReplyForm* form = widget->replyForm();
    // The blanks at both ends are there to be trimmed: the body expected below carries "@Ben
    // Okafor done".
    form->field()->setText(QStringLiteral("  @Ben Okafor done  "));
    // The key goes to the inner editor, which is where a user's typing would arrive.
    QTest::keyClick(form->field()->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(form->isSending());
    form->send();  // a second send while the first runs does nothing
    // Success closes the form, so `form` must not be used after this wait.
    ASSERT_TRUE(test::waitUntil([&] { return widget->replying() == std::nullopt; }));
    const QList<HttpRequest> sent = transport->requestsTo("POST", "/api/v1/task-comments");
    // Exactly one request proves that the second send() added none, and makes the index below
    // valid.
    ASSERT_EQ(sent.size(), 1);
    // The expected body comes from the same createBody the API offers, so this pins the arguments:
    // the author as name and member id, the project before the task, and the trimmed text.
    EXPECT_EQ(*sent[0].body, CommentsApi::createBody({{QStringLiteral("Ben Okafor"), QStringLiteral("m2")}},
                                                     QStringLiteral("p1"), QStringLiteral("t1"),
                                                     QStringLiteral("@Ben Okafor done"), {}));
    EXPECT_EQ(notices.noticeText(), QStringLiteral("Reply added to “Launch”."));
}

TEST_F(DeskMentionsTest, AFailedReplyKeepsTheFormAndSaysSo) {
    TlNoticeHost notices;
    transport->on("POST", "/api/v1/task-comments", FakeReply::json(500, R"({"done": false, "message": "no"})"));
    openReply("n1");
    DeskMentionReplyForm* form = widget->replyForm();
    form->field()->setText(QStringLiteral("@Ben Okafor done"));
    form->send();
    // The wait is on isSending(), because after a failure the form stays open and replying()
    // doesn't change.
    ASSERT_TRUE(test::waitUntil([&] { return !form->isSending(); }));
    EXPECT_EQ(widget->replying(), QStringLiteral("n1"));
    // The typed text is kept as it was, so the user can send it again without retyping.
    EXPECT_EQ(form->field()->text(), QStringLiteral("@Ben Okafor done"));
    EXPECT_EQ(notices.noticeText(), QStringLiteral("Couldn't post your reply. Please try again."));
}

TEST(MentionReply, TheAuthorIsMentionedOnlyWhileTheTagIsKeptAndTheMemberKnown) {
    struct Case {
        std::optional<QString> memberId;
        QString text;
        bool mentioned;
        bool hasText;
    };
    // In "@Ben Okafor   " the tag is there, so the author is mentioned, but blanks are all that
    // follows and it doesn't count as text. In the doubled tag the first is taken off as the
    // prefill and the second is left over as text. Without a member id nobody can be mentioned,
    // yet the reply still has text.
    const QList<Case> cases = {
        {QStringLiteral("m2"), QStringLiteral("@Ben Okafor thanks"), true, true},
        {QStringLiteral("m2"), QStringLiteral("thanks"), false, true},  // tag removed
        {std::nullopt, QStringLiteral("@Ben Okafor thanks"), false, true},
        {QStringLiteral("m2"), QStringLiteral("@Ben Okafor   "), true, false},
        {QStringLiteral("m2"), QStringLiteral("@Ben Okafor @Ben Okafor"), true, true},  // only the first is the prefill
    };
    for (const Case& c : cases) {
        const HomeMention mention = mentionOf(c.memberId);
        // The reply text is added to the message because all cases share this one line.
        EXPECT_EQ(!mentionReplyMentions(mention, c.text).isEmpty(), c.mentioned) << c.text.toStdString();
        EXPECT_EQ(mentionReplyHasText(mention, c.text), c.hasText) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace tallowen
