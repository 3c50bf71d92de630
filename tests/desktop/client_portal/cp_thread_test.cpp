// One discussion thread over a scripted service: the reaction toggle's guess, overlapping toggles and their
// failures, the audience line, what a send carries (audience keys, mentions, a file alone, the length
// limit), mentions dropped with their "@Name", the "@" suggestions narrowed by the typed name, text typed
// while a reply is sent, a thread hidden from the client, and an unknown thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QCoroTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_mention_suggestions.h"
#include "core/widgets/tl_suggestion_keys.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/discussions/thread_messages.h"
#include "desktop/pages/client_portal/discussions/thread_view.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {
namespace {

// Tests a discussion thread from its smallest parts up: the functions that guess reactions and
// word the audience line, then the reactions object with answers the test hands out, then the
// whole view over a fake transport. The fixture registers replies for the thread, its options and
// the posting of a message; a test replaces them before the view asks, or holds a POST to look at
// the view while it is under way. Most view tests type into the composer, send, wait for the sent
// counter and read the JSON body of the last POST.
const QString kThread = QStringLiteral("/api/v1/clients/portal/v2/threads/t1");
const QString kPost = QStringLiteral("/api/v1/clients/portal/v2/threads/t1/messages");
const QString kOptions = QStringLiteral("/api/v1/clients/portal/v2/projects/p1/thread-options");
// The fixture registers no reply for this path; a test that toggles a reaction through the view
// brings its own.
const QString kReact = QStringLiteral("/api/v1/clients/portal/v2/threads/messages/m1/reactions");

// The list of people stays empty. The emoji comes in as UTF-8 bytes and has to be decoded as such,
// or it would not equal the one under test.
MessageReaction reaction(int count, const char* emoji, bool mine) {
    return MessageReaction{count, QString::fromUtf8(emoji), mine, {}};
}

TEST(ThreadReactions, TheTogglesGuess) {
    // Two named people to follow through a guess: after joining, the count is 3 while the list
    // still names two, since the guess changes only the count and the own mark.
    const MessageReaction people{2, QStringLiteral("👍"), false, {{true, "Ann"}, {false, "Ada"}}};
    struct Case {
        const char* what;
        QList<MessageReaction> before;
        const char* emoji;
        QList<MessageReaction> after;
    };
    // The rows share one rule: a person has at most one reaction on a message. With a thumb of
    // count 1 that is one's own and a party emoji of count 2, toggling the party emoji takes the
    // thumb to 0, which drops it, and the other to 3. Had the thumb stood at 2, it would stay with
    // 1, as in the row with the new emoji.
    const QList<Case> cases{
        {"a first reaction is appended", {reaction(2, "👍", false)}, "🎉", {reaction(2, "👍", false), reaction(1, "🎉", true)}},
        {"joining others counts up in place, keeping the people",
         {people, reaction(1, "🎉", false)},
         "👍",
         {{3, QStringLiteral("👍"), true, people.users}, reaction(1, "🎉", false)}},
        {"the own reaction is taken back", {reaction(3, "👍", true), reaction(1, "🎉", false)}, "👍",
         {reaction(2, "👍", false), reaction(1, "🎉", false)}},
        {"a count of 1 taken back is dropped", {reaction(1, "👍", true), reaction(1, "🎉", false)}, "👍",
         {reaction(1, "🎉", false)}},
        {"another emoji moves the own reaction", {reaction(1, "👍", true), reaction(2, "🎉", false)}, "🎉",
         {reaction(3, "🎉", true)}},
        {"a move to a new emoji appends it", {reaction(2, "👍", true)}, "🔥", {reaction(1, "👍", false), reaction(1, "🔥", true)}},
        {"none at all", {}, "👍", {reaction(1, "👍", true)}},
    };
    // Whole lists are compared, so the order counts too: a joined reaction keeps its place and a
    // new one goes to the end.
    for (const Case& c : cases) EXPECT_EQ(toggledReactions(c.before, QString::fromUtf8(c.emoji)), c.after) << c.what;
}

// Toggles whose answers the test hands out one by one, in any order.
struct ScriptedToggles {
    // Shared by the script and the waiting coroutine, so it lives as long as either still needs
    // it.
    struct Call {
        QString emoji;
        std::optional<QList<MessageReaction>> answer;  // none: fails
        bool done = false;
        bool taken = false;  // the toggle has its answer: what awaited it ran on in the same turn
    };
    // In the order the toggles were made; answer() takes a position in this list.
    QList<std::shared_ptr<Call>> calls;
    DeskCpReactions::Toggle toggle() {
        // After the wait the coroutine uses only call, which lives in its own frame. The captured
        // this belongs to the lambda object, which may be gone by then, so calls is touched only
        // before the first suspension.
        return [this](QString, QString emoji) -> QCoro::Task<QList<MessageReaction>> {
            auto call = std::make_shared<Call>();
            call->emoji = emoji;
            // A QCoro task runs at once up to its first suspension, so the call is listed without
            // a turn of the event loop, and a test can answer call 1 straight after two toggles.
            calls.append(call);
            co_await waitUntilDone(call);
            call->taken = true;
            if (!call->answer) throw ServerException(QStringLiteral("refused"));
            co_return *call->answer;
        };
    }
    // Takes the pointer by value: a coroutine copies its parameters into its frame, which keeps
    // the call alive while it sleeps.
    static QCoro::Task<> waitUntilDone(std::shared_ptr<Call> call) {
        while (!call->done) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    // Without a list the toggle throws a ServerException. Returns once the coroutine has taken its
    // answer, so the checks after it need no wait of their own.
    void answer(int index, std::optional<QList<MessageReaction>> reactions) {
        calls[index]->answer = std::move(reactions);
        calls[index]->done = true;
        // A copy of the pointer, not a reference into calls: the event loop runs below, and a
        // toggle made meanwhile could move the list's elements.
        const std::shared_ptr<Call> call = calls[index];
        EXPECT_TRUE(spinUntil([call] { return call->taken; }, 2000));
    }
};

TEST(ThreadReactions, OverlappingTogglesKeepTheLatestAnswer) {
    const QList<MessageReaction> start{reaction(1, "👍", false)};
    {
        // The first fails after the second answered: the second's list stays.
        ScriptedToggles script;
        int failures = 0;
        DeskCpReactions reactions("m1", start, script.toggle(), [&] { ++failures; });
        reactions.toggle(QStringLiteral("🎉"));
        reactions.toggle(QStringLiteral("🔥"));
        // The second guess builds on the first: the party emoji is appended as the own reaction,
        // then the move to the fire takes it to 0 and drops it, leaving the thumb and the fire.
        EXPECT_EQ(reactions.reactions(), (QList<MessageReaction>{reaction(1, "👍", false), reaction(1, "🔥", true)}));
        EXPECT_TRUE(reactions.isBusy());
        const QList<MessageReaction> second{reaction(1, "👍", false), reaction(1, "🔥", true)};
        script.answer(1, second);
        EXPECT_TRUE(reactions.isBusy()) << "the first is still under way";
        script.answer(0, std::nullopt);
        // A failure older than the latest answer rolls nothing back, yet it is still reported
        // once.
        EXPECT_EQ(reactions.reactions(), second);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(reactions.isBusy());
    }
    {
        // A lone failure puts back exactly what was shown before.
        ScriptedToggles script;
        int failures = 0;
        // The own thumb names a person, so a restore rebuilt from counts alone would show. The
        // guess in between is a thumb of 1 no longer one's own and a party emoji of 2.
        const QList<MessageReaction> shown{{2, QStringLiteral("👍"), true, {{true, "Ann"}}}, reaction(1, "🎉", false)};
        DeskCpReactions reactions("m1", shown, script.toggle(), [&] { ++failures; });
        reactions.toggle(QStringLiteral("🎉"));
        EXPECT_NE(reactions.reactions(), shown);
        script.answer(0, std::nullopt);
        EXPECT_EQ(reactions.reactions(), shown);
        EXPECT_EQ(failures, 1);
    }
    {
        // An earlier answer arriving late does not replace a later one; a refresh during a toggle waits.
        ScriptedToggles script;
        DeskCpReactions reactions("m1", start, script.toggle(), {});
        reactions.toggle(QStringLiteral("🎉"));
        reactions.toggle(QStringLiteral("🔥"));
        const QList<MessageReaction> second{reaction(1, "👍", false), reaction(1, "🔥", true)};
        script.answer(1, second);
        // The first toggle is still open, so this empty list must be ignored; taking it would
        // clear every reaction on the message.
        reactions.takeStored({});
        EXPECT_EQ(reactions.reactions(), second) << "a refresh never overwrites a toggle in flight";
        // This answer belongs to the earlier toggle and differs from what is shown, so the next
        // check fails if answers are taken by arrival and not by the order of the toggles. It also
        // ends the last open call, which makes the object idle.
        script.answer(0, QList<MessageReaction>{reaction(1, "👍", false), reaction(1, "🎉", true)});
        EXPECT_EQ(reactions.reactions(), second);
        reactions.takeStored(start);
        EXPECT_EQ(reactions.reactions(), start) << "once idle, the fetched list is taken";
    }
}

TEST(ThreadAudience, TheLineBesideTheSwitch) {
    QWidget window;
    new TlTheme(&window);
    const AppLocalizations& l10n = tlCatalogue(&window);
    // Ids beginning with c are clients and s1 is a team member; the audience line has to tell them
    // apart by the list they stand in.
    const ThreadOptions clients{{{"c1", "Maya Lind"}, {"c2", "Jonas"}}, {}, {{"s1", "Ada Lovelace"}}};
    const ThreadOptions none{{}, {}, {{"s1", "Ada Lovelace"}}};
    struct Case {
        bool internal;
        std::optional<ThreadOptions> options;
        QStringList mentioned;
        QString line;
    };
    // An internal comment gives the team line whatever is mentioned. Mentioned clients are named
    // in the order of the options, so c2 before c1 still reads "Maya, Jonas". Mentioning s1, who
    // is no client, leaves the general line, and options not loaded yet read the same as a project
    // without clients.
    const QList<Case> cases{
        {true, clients, {"c1"}, "Only your team can see this"},
        {false, clients, {"c2", "c1"}, "Visible to everyone on the project. Only Maya, Jonas will be notified."},
        {false, clients, {"s1"}, "Visible to Maya, Jonas and your team"},
        {false, std::nullopt, {"c1"}, "Visible to your team. No active client users on this project."},
        {false, none, {}, "Visible to your team. No active client users on this project."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(threadAudienceLine(l10n, c.internal, c.options, c.mentioned), c.line) << c.line.toStdString();
    // A name of one word has no part to cut off and comes back whole.
    EXPECT_EQ(threadFirstName("Maya"), "Maya");
}

class ThreadViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Options options = scriptedScope(transport);
        // State and widgets get the same clock, here and through tlSetClock below, so they agree
        // on what time it is and the tests do not depend on the machine's.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        tlSetClock(window.get(), &clock);
        column = new QVBoxLayout(window.get());
        window->resize(900, 800);
        // One message from the client with one reaction that is not the user's own, so a click on
        // its chip joins it. Registering the same path again replaces this reply.
        transport->on("GET", kThread, FakeReply::json(200, R"({"done": true, "body": {"id": "t1", "project_id": "p1",
            "ref_no": "T-1", "context": {"type": "project", "label": "Launch"}, "messages": [
            {"id": "m1", "author": "Maya Lind", "side": "client", "visibility": "client", "text": "Hi",
             "reactions": [{"emoji": "👍", "count": 1, "has_reacted": false}]}]}})"));
        // One client and one team member, so each audience has exactly one person for "@" to
        // offer.
        transport->on("GET", kOptions, FakeReply::json(200, R"({"done": true, "body": {
            "mentions": [{"id": "c1", "name": "Maya Lind"}], "members": [{"id": "s1", "name": "Ada Lovelace"}]}})"));
        transport->on("POST", kPost, FakeReply::json(200, R"({"done": true, "body": {"notified": ["Maya Lind"]}})"));
    }
    void TearDown() override {
        // The window goes first, and the turns after it let deferred deletions and coroutines end
        // while the container and the transport still exist.
        window.reset();
        test::runTurns();
    }
    DeskCpThreadView* open() {
        auto* view = new DeskCpThreadView(*container, "t1", [this] { ++sent; });
        column->addWidget(view);
        window->show();
        // Thread and options load separately, and until the options arrive the audience line says
        // there are no active clients. Waiting for both lets the tests type "@" and find people at
        // once.
        EXPECT_TRUE(spinUntil([view] { return view->form() == "content" && !view->audienceText().contains("No active"); }, 3000));
        return view;
    }
    // Without a POST the object is empty, so a check on a key that should be there fails and
    // nothing is read from an empty list.
    QJsonObject lastBody() const {
        const auto posts = transport->requestsTo("POST", kPost);
        return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().body.value_or(QByteArray())).object();
    }
    // Appends at the end wherever the cursor was. The text goes in without key events, so tests of
    // Down, Return or Escape use QTest instead.
    static void type(DeskCpThreadView* view, const QString& text) {
        auto* editor = view->composerField()->editor();
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(text);
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // Declared before the container, which holds a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the container.
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    int sent = 0;
};

TEST_F(ThreadViewTest, AReplyAndAnInternalCommentCarryTheirOwnMentionKeys) {
    DeskCpThreadView* view = open();
    EXPECT_EQ(view->audienceText(), "Visible to Maya and your team");
    type(view, "Hello ");
    type(view, "@");
    ASSERT_EQ(view->composerField()->mentionSuggestions()->shownNames(), QStringList{"Maya Lind"}) << "\"@\" offers the clients";
    view->composerField()->mention("c1");
    EXPECT_EQ(view->composerField()->plainText(), "Hello @Maya Lind");
    EXPECT_EQ(view->mentionedIds(), QStringList{"c1"});
    EXPECT_EQ(view->audienceText(), "Visible to everyone on the project. Only Maya will be notified.");
    // Ctrl and Return send from the keyboard; Return alone picks a suggestion while the list is
    // open.
    QTest::keyClick(view->composerField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([this] { return sent == 1; }, 3000));
    QJsonObject body = lastBody();
    EXPECT_EQ(body["visibility"], "client");
    EXPECT_EQ(body["mention_ids"].toVariant().toStringList(), QStringList{"c1"});
    // A key with nothing to carry is left out of the body, not sent as an empty list.
    EXPECT_FALSE(body.contains("mention_user_ids"));
    EXPECT_FALSE(body.contains("attachment_file_ids"));
    EXPECT_TRUE(view->composerField()->plainText().isEmpty()) << "a fresh composer after the send";
    EXPECT_TRUE(view->mentionedIds().isEmpty());

    // The audience switch drops the mentions, keeps the text and offers the team.
    type(view, "@");
    view->composerField()->mention("c1");
    // The mention ids are of another kind for each audience, so a client chosen for a reply must
    // not travel with an internal comment. The "@Maya Lind" in the text stays as plain words.
    view->setInternal(true);
    EXPECT_TRUE(view->mentionedIds().isEmpty());
    EXPECT_EQ(view->composerField()->plainText(), "@Maya Lind");
    EXPECT_EQ(view->audienceText(), "Only your team can see this");
    type(view, "@");
    view->composerField()->mention("s1");
    view->send();
    ASSERT_TRUE(spinUntil([this] { return sent == 2; }, 3000));
    body = lastBody();
    EXPECT_EQ(body["visibility"], "internal");
    // The text still holds "@Maya Lind" from before the switch, yet only s1 is sent: a name in the
    // text is not a mention unless it was picked.
    EXPECT_EQ(body["mention_user_ids"].toVariant().toStringList(), QStringList{"s1"});
    EXPECT_FALSE(body.contains("mention_ids"));
}

TEST_F(ThreadViewTest, DeletingTheNameDropsTheMentionAndTheLimitHoldsTheSend) {
    DeskCpThreadView* view = open();
    type(view, "@");
    view->composerField()->mention("c1");
    EXPECT_EQ(view->mentionedIds(), QStringList{"c1"});
    // One letter short of the full name. The mention holds only as long as the whole "@Maya Lind"
    // stands in the text, and the chip has to follow.
    view->composerField()->editor()->setPlainText("@Maya Lin");
    EXPECT_TRUE(view->mentionedIds().isEmpty());
    EXPECT_TRUE(view->mentionChip()->selected().isEmpty());

    // The two sides of the limit: 4000 characters can be sent, 4001 cannot.
    view->composerField()->editor()->setPlainText(QString(4000, u'x'));
    EXPECT_TRUE(view->canSend());
    EXPECT_TRUE(view->sendButton()->isEnabled());
    view->composerField()->editor()->setPlainText(QString(4001, u'x'));
    EXPECT_FALSE(view->canSend());
    EXPECT_FALSE(view->sendButton()->isEnabled());
    EXPECT_TRUE(view->composerField()->showsErrorBorder());
    // Both ways past the disabled button are tried, the method and the shortcut, since each has to
    // respect the limit itself.
    view->send();
    QTest::keyClick(view->composerField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    // A POST started by mistake would reach the transport only after some turns; without them a
    // count of 0 would prove nothing.
    test::runTurns(5);
    EXPECT_EQ(transport->count("POST", kPost), 0);
    view->composerField()->editor()->clear();
    EXPECT_FALSE(view->canSend()) << "nothing to send";
}

// The messages take the height the composer does not need: the empty field is at its least height and grows
// with its lines up to its most; the counter line and the attachment bar keep no room for what they do not show.
TEST_F(ThreadViewTest, TheMessagesTakeTheHeightTheComposerDoesNotNeed) {
    DeskCpThreadView* view = open();
    auto* bar = view->findChild<DraftAttachmentBar*>();
    ASSERT_NE(bar, nullptr);
    QTextEdit* editor = view->composerField()->editor();
    // Layouts settle over a few turns of the event loop.
    const auto settlesTo = [](const std::function<bool()>& done) { return spinUntil(done, 3000); };
    // 90 px is the field's least height. The baseline for the messages is read below, once this
    // has settled.
    EXPECT_TRUE(settlesTo([&] { return editor->height() == 90; })) << editor->height();
    // Without files the bar is just as high as its button, so no empty row is kept under it.
    EXPECT_EQ(bar->height(), bar->attachButton()->height());
    // The box's border, the 4 px gap and one line of 12 px text under it; in the box the editor's toolbar.
    DocEditor* rich = view->composerField()->docEditor();
    EXPECT_LE(view->composerField()->height() - rich->height(), 2 + 4 + 16);
    EXPECT_LE(rich->height() - editor->height(), 44);
    const int messages = view->messages()->height();

    type(view, "One\nTwo\nThree\nFour");
    EXPECT_TRUE(settlesTo([&] { return editor->height() > 90; })) << editor->height();
    // Four lines need more than the least height but not much more; the upper bound catches a
    // field that jumps straight to its full height.
    EXPECT_LT(editor->height(), 140);
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "the lines it needs are shown";
    // What the field gains the messages lose, to the pixel: a field grown from 90 to 110 leaves
    // them 20 less.
    EXPECT_TRUE(settlesTo([&] { return view->messages()->height() == messages - (editor->height() - 90); }))
        << view->messages()->height() << " " << editor->height();

    // Twenty more lines need more than the field's most, 220 px, so it stops there and begins to
    // scroll.
    type(view, QStringLiteral("\nMore").repeated(20));
    EXPECT_TRUE(settlesTo([&] { return editor->height() == 220; })) << editor->height();
    EXPECT_GT(editor->verticalScrollBar()->maximum(), 0);

    // Back to the first heights exactly, so growing and shrinking leaves nothing behind.
    editor->clear();
    EXPECT_TRUE(settlesTo([&] { return editor->height() == 90 && view->messages()->height() == messages; }))
        << editor->height() << " " << view->messages()->height();
}

TEST_F(ThreadViewTest, AFailedSendKeepsTheComposer) {
    // Takes the place of the fixture's successful reply, so the send reaches the service and is
    // refused.
    transport->on("POST", kPost, FakeReply::json(422, R"({"done": false, "message": "No."})"));
    DeskCpThreadView* view = open();
    type(view, "@");
    view->composerField()->mention("c1");
    view->send();
    ASSERT_TRUE(spinUntil([this] { return transport->count("POST", kPost) == 1; }, 3000));
    // The count above rises with the request itself; the button comes back only when the refusal
    // has been handled, and the composer is worth checking only then.
    ASSERT_TRUE(spinUntil([view] { return view->sendButton()->isEnabled(); }, 3000));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(view->composerField()->plainText(), "@Maya Lind");
    // Text and mention are both still there, so the same reply can be sent again as it stands.
    EXPECT_EQ(view->mentionedIds(), QStringList{"c1"});
}

// "@" and the letters after it narrow the people offered, in the field, as the task comments do; Down and
// Return pick the current one of those shown, which is the one sent.
TEST_F(ThreadViewTest, TheTypedNameNarrowsTheSuggestionsAndThePickedOneIsSent) {
    // Two of the three first names begin with "Ma", so the list narrows in steps: three people at
    // "@", two at "@Ma", one at "@Mar".
    transport->on("GET", kOptions, FakeReply::json(200, R"({"done": true, "body": {"mentions": [
        {"id": "c1", "name": "Jonas Berg"}, {"id": "c2", "name": "Maya Lind"}, {"id": "c3", "name": "Mara Holt"}],
        "members": [{"id": "s1", "name": "Ada Lovelace"}]}})"));
    DeskCpThreadView* view = open();
    QTextEdit* editor = view->composerField()->editor();
    // QApplication::focusWidget() reports a widget only in the active window, and the focus check
    // below depends on it.
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    QTest::keyClicks(editor, "Hi @");
    TlMentionSuggestions* suggestions = view->composerField()->mentionSuggestions();
    EXPECT_EQ(suggestions->shownNames(), (QStringList{"Jonas Berg", "Maya Lind", "Mara Holt"}));
    QTest::keyClicks(editor, "Ma");
    EXPECT_EQ(view->composerField()->plainText(), "Hi @Ma") << "the letters after \"@\" stay in the text";
    EXPECT_EQ(suggestions->shownNames(), (QStringList{"Maya Lind", "Mara Holt"}));
    // The list never takes the focus: the editor keeps it, so typing goes on while Down and Return
    // still reach the suggestions.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Down);
    // A letter more keeps the row still offered, and the mark on it.
    QAbstractButton* mara = suggestions->keys()->currentRow();
    ASSERT_NE(mara, nullptr);
    QTest::keyClicks(editor, "r");
    EXPECT_EQ(suggestions->shownNames(), QStringList{"Mara Holt"});
    EXPECT_EQ(suggestions->keys()->currentRow(), mara);
    QTest::keyClick(editor, Qt::Key_Return);
    // The picked name replaces the typed "@Mar" and is not added after it.
    EXPECT_EQ(view->composerField()->plainText(), "Hi @Mara Holt");
    EXPECT_EQ(view->mentionedIds(), QStringList{"c3"});
    EXPECT_TRUE(suggestions->shownNames().isEmpty());

    // Escape puts the list away until the next "@"; a name nobody has offers nobody.
    QTest::keyClicks(editor, "and @J");
    EXPECT_EQ(suggestions->shownNames(), QStringList{"Jonas Berg"});
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(suggestions->shownNames().isEmpty());
    // "@Jo" would still match Jonas Berg, so the empty list shows that Escape holds while the same
    // name is typed on.
    QTest::keyClicks(editor, "o");
    EXPECT_TRUE(suggestions->shownNames().isEmpty());
    // A new "@" starts a new search; it stays empty because nobody is called Zed, not because of
    // the Escape before.
    QTest::keyClicks(editor, " @Zed");
    EXPECT_TRUE(suggestions->shownNames().isEmpty());

    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([this] { return sent == 1; }, 3000));
    // "@Jo" and "@Zed" go out as text only, since nobody was picked for them.
    EXPECT_EQ(lastBody()["mention_ids"].toVariant().toStringList(), QStringList{"c3"});
}

// "@" offers at most eight people, in the order the service gives them.
TEST_F(ThreadViewTest, AtOffersEightPeopleAtMost) {
    QStringList names;
    QJsonArray mentions;
    // Ten people, two more than are offered. Their numbers also give away a sorted list: by text,
    // "Person 10" would come second.
    for (int i = 1; i <= 10; ++i) {
        names.append(QStringLiteral("Person %1").arg(i));
        mentions.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)}, {"name", names.last()}});
    }
    const QJsonObject reply{{"done", true}, {"body", QJsonObject{{"mentions", mentions}, {"members", QJsonArray()}}}};
    transport->on("GET", kOptions, FakeReply::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    DeskCpThreadView* view = open();
    QTextEdit* editor = view->composerField()->editor();
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    QTest::keyClicks(editor, "@");
    EXPECT_EQ(view->composerField()->mentionSuggestions()->shownNames(), names.mid(0, 8));
}

// The field stays open while a reply is on its way: what is typed meanwhile stays after the send, the sent
// text leaves, and the audience and mentions the reply went with cannot be switched under it.
TEST_F(ThreadViewTest, WhatIsTypedWhileAReplyIsSentStaysAndTheReplyIsWhatWasShown) {
    // The answer is kept back until release(), which leaves the view in the middle of its send for
    // the checks below.
    transport->hold("POST", kPost);
    DeskCpThreadView* view = open();
    type(view, "@");
    view->composerField()->mention("c1");
    type(view, "the draft is ready");
    view->send();
    // Checked without a turn of the event loop: the switch and the chip are locked within send()
    // itself, so no click can come in between.
    EXPECT_FALSE(view->audienceSwitch()->isEnabled());
    EXPECT_FALSE(view->mentionChip()->isEnabled());
    // The disabled switch stops only the user; the method is called directly and has to refuse by
    // itself.
    view->setInternal(true);
    EXPECT_FALSE(view->isInternal()) << "the audience stays the one being sent";
    type(view, "\nAnd one more thing");
    // The request has to be at the transport before it can be released.
    ASSERT_TRUE(spinUntil([this] { return transport->count("POST", kPost) == 1; }, 3000));
    transport->release("POST", kPost);
    ASSERT_TRUE(spinUntil([this] { return sent == 1; }, 3000));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body["visibility"], "client");
    EXPECT_EQ(body["mention_ids"].toVariant().toStringList(), QStringList{"c1"});
    EXPECT_TRUE(body["text"].toString().contains("the draft is ready"));
    // The body holds the text as it was when send() was called, not as it is when the answer
    // comes.
    EXPECT_FALSE(body["text"].toString().contains("one more thing"));
    // The sent part is cut from the front together with the line break after it, and only the
    // later line is left.
    EXPECT_EQ(view->composerField()->plainText(), "And one more thing");
    EXPECT_TRUE(view->mentionedIds().isEmpty()) << "the mention went with its reply";
    EXPECT_TRUE(view->audienceSwitch()->isEnabled());
    EXPECT_TRUE(view->canSend());

    // Nothing typed meanwhile: an empty composer.
    view->send();
    // The second send carries that remaining line, so the field has nothing left afterwards.
    ASSERT_TRUE(spinUntil([this] { return sent == 2; }, 3000));
    EXPECT_TRUE(view->composerField()->plainText().isEmpty());
}

// A thread the client cannot see takes internal comments only: no client audience, no client to mention.
TEST_F(ThreadViewTest, AThreadHiddenFromTheClientTakesInternalCommentsOnly) {
    transport->on("GET", kThread, FakeReply::json(200, R"({"done": true, "body": {"id": "t1", "project_id": "p1",
        "ref_no": "T-7", "hidden_from_client": true, "context": {"type": "task", "label": "Copy"}, "messages": []}})"));
    auto* view = new DeskCpThreadView(*container, "t1", [this] { ++sent; });
    column->addWidget(view);
    window->show();
    // The view has to turn internal by itself once the thread is loaded; nothing in this test has
    // asked for it.
    ASSERT_TRUE(spinUntil([view] { return view->form() == "content" && view->audienceText() == "Only your team can see this"; }, 3000));
    EXPECT_TRUE(view->isHiddenFromClient());
    EXPECT_TRUE(view->isInternal());
    EXPECT_FALSE(view->audienceSwitch()->isEnabled());
    // Refused, so a caller cannot open a hidden thread to the client by skipping the disabled
    // switch.
    view->setInternal(false);
    EXPECT_TRUE(view->isInternal());
    type(view, "@");
    // The audience line reads the same with and without options here, so it does not tell when
    // they have arrived; the suggestions are waited for instead.
    EXPECT_TRUE(spinUntil([view] { return view->composerField()->mentionSuggestions()->shownNames() == QStringList{"Ada Lovelace"}; }, 3000))
        << "the team, never the client";
    view->composerField()->mention("s1");
    view->send();
    ASSERT_TRUE(spinUntil([this] { return sent == 1; }, 3000));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body["visibility"], "internal");
    EXPECT_EQ(body["mention_user_ids"].toVariant().toStringList(), QStringList{"s1"});
}

// The thread was hidden from the client while a reply to the client was on its way: once it lands, the text typed
// meanwhile loses the sent part, and that edit of the composer turns it internal with a field made anew. The field
// whose edit that was is hidden at once and freed after the edit and the send's follow-up are over.
TEST_F(ThreadViewTest, TheComposerFieldThatASentReplyRemakesIsFreedAfterItsOwnEdit) {
    transport->hold("POST", kPost);
    // Turns null when the field is destroyed, which lets the test follow its lifetime without
    // prolonging it.
    QPointer<DeskRichField> old;
    bool oldAtFollowUp = false;
    auto* view = new DeskCpThreadView(*container, "t1", [&] {
        ++sent;
        // Taken at the moment the view reports the send, since a look after the wait could come
        // too late to tell whether the field was still there.
        oldAtFollowUp = bool(old);
    });
    column->addWidget(view);
    window->show();
    ASSERT_TRUE(spinUntil([view] { return view->form() == "content" && !view->audienceText().contains("No active"); }, 3000));
    old = view->composerField();
    type(view, "Hello");
    view->send();
    // The rest that stays is what matters: cutting "Hello" out in front of it is the edit during
    // which the field is replaced.
    type(view, " and more");
    ASSERT_TRUE(spinUntil([this] { return transport->count("POST", kPost) == 1; }, 3000));
    // From here on the service calls the thread hidden; the invalidation below makes the view load
    // it again while the reply is still held.
    transport->on("GET", kThread, FakeReply::json(200, R"({"done": true, "body": {"id": "t1", "project_id": "p1",
        "ref_no": "T-1", "hidden_from_client": true, "context": {"type": "project", "label": "Launch"}, "messages": []}})"));
    container->invalidate(*portalThreadProvider(QStringLiteral("t1")));
    ASSERT_TRUE(spinUntil([view] { return view->isHiddenFromClient(); }, 3000));
    // Hidden is already known, but the audience changes only after the reply has landed, because
    // that reply was written for the client.
    EXPECT_FALSE(view->isInternal()) << "the audience stays the one being sent";
    transport->release("POST", kPost);
    ASSERT_TRUE(spinUntil([this] { return sent == 1; }, 3000));
    EXPECT_TRUE(oldAtFollowUp);
    EXPECT_TRUE(view->isInternal());
    ASSERT_NE(view->composerField(), old.data());
    // The remaining text moves into the new field, without the space that separated it from the
    // sent part.
    EXPECT_EQ(view->composerField()->plainText(), "and more");
    // Deletion needs further turns of the event loop, so the old field outlives the callback but
    // not for long.
    EXPECT_TRUE(spinUntil([&] { return !old; }, 3000));
}

TEST_F(ThreadViewTest, AnUnknownThreadIsNotFoundAndOtherFailuresOfferARetry) {
    transport->on("GET", kThread, FakeReply::json(404, R"({"done": false, "message": "This discussion does not exist."})"));
    // No callback is given, as nothing is sent in this test.
    auto* view = new DeskCpThreadView(*container, "t1", {});
    column->addWidget(view);
    window->show();
    ASSERT_TRUE(spinUntil([view] { return view->form() != "loading"; }, 3000));
    EXPECT_EQ(view->form(), "notFound");
    // Cuts the last character and appends "2", which gives the path of thread t2. A second id
    // keeps the result loaded for t1 out of the second view.
    transport->on("GET", kThread.chopped(1) + "2", FakeReply::json(500, R"({"done": false, "message": "Down"})"));
    auto* other = new DeskCpThreadView(*container, "t2", {});
    column->addWidget(other);
    ASSERT_TRUE(spinUntil([other] { return other->form() != "loading"; }, 3000));
    EXPECT_EQ(other->form(), "error");
}

TEST_F(ThreadViewTest, AReactionTogglesAtOnceAndAFailureRestoresItWithANotice) {
    // With the answer held back, the guess can be seen before the failure arrives.
    transport->hold("POST", kReact);
    transport->on("POST", kReact, FakeReply::json(500, R"({"done": false, "message": "Down"})"));
    DeskCpThreadView* view = open();
    DeskCpReactions* reactions = view->messages()->reactionsOf("m1");
    ASSERT_TRUE(reactions);
    const QList<MessageReaction> before = reactions->reactions();
    auto* row = view->messages()->boxOf("m1")->findChild<DeskCpReactionRow*>();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->chips().size(), 1);
    static_cast<QAbstractButton*>(row->chips()[0])->click();
    // The guess appears within the click: the count goes from 1 to 2 and the reaction becomes
    // one's own.
    EXPECT_EQ(reactions->reactions(), (QList<MessageReaction>{reaction(2, "👍", true)}));
    transport->release("POST", kReact);
    ASSERT_TRUE(spinUntil([reactions] { return !reactions->isBusy(); }, 3000));
    // The refused toggle is undone to the very list read before the click.
    EXPECT_EQ(reactions->reactions(), before);
}

TEST_F(ThreadViewTest, ThePickerIsUsedByKeyboard) {
    transport->on("POST", kReact, FakeReply::json(200, R"({"done": true, "body": [
        {"emoji": "👍", "count": 1, "has_reacted": false}, {"emoji": "❤️", "count": 1, "has_reacted": true}]})"));
    DeskCpThreadView* view = open();
    auto* row = view->messages()->boxOf("m1")->findChild<DeskCpReactionRow*>();
    ASSERT_TRUE(row);
    QWidget* add = row->addButton();
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(row->picker());
    // Opening the picker moves the focus to its first emoji, so the keys sent next go to the
    // picker and not to the button behind it.
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first && row->picker()->isAncestorOf(first));
    EXPECT_EQ(first->toolTip(), "Click to react with 👍");
    QTest::keyClick(first, Qt::Key_Escape);
    // Closing may take some turns of the event loop. The result of the wait is dropped because the
    // EXPECT after it gives the verdict.
    spinUntil([row] { return !row->picker(); }, 500);
    EXPECT_FALSE(row->picker()) << "Escape closes the picker";

    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(row->picker());
    // The picker starts at its first emoji again each time it opens, so one step to the right
    // lands on the second.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QWidget* second = QApplication::focusWidget();
    EXPECT_EQ(second->toolTip(), "Click to react with ❤️");
    // Space on an emoji does two things, checked in turn: it toggles the reaction, and it closes
    // the picker.
    QTest::keyClick(second, Qt::Key_Space);
    DeskCpReactions* reactions = view->messages()->reactionsOf("m1");
    ASSERT_TRUE(spinUntil([reactions] { return !reactions->isBusy(); }, 3000));
    EXPECT_EQ(reactions->reactions(), (QList<MessageReaction>{reaction(1, "👍", false), reaction(1, "❤️", true)}));
    spinUntil([row] { return !row->picker(); }, 500);
    EXPECT_FALSE(row->picker());
}

}  // namespace
}  // namespace tallowen::test
