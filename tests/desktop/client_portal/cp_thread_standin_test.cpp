// One discussion thread in a window over the stand-in: the seeded conversation (an internal comment, a file
// that is gone, a deleted message without reactions), a reaction toggled, a reply with a mention and a file
// sent alone; and the thread rendered with the emoji picker open, light and dark, English and German.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/record.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_mention_suggestions.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/discussions/thread_messages.h"
#include "desktop/pages/client_portal/discussions/thread_view.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::seedId;

class CpThreadStandin : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // GTEST_SKIP returns from SetUp at once, so container and window stay null; TearDown still
        // runs, and resetting an empty unique_ptr does nothing.
        if (!standin) GTEST_SKIP() << "no stand-in";
        // The service keeps what a test sends or reacts to, so without the reset the counts and
        // the last message would depend on the tests that ran before.
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        // A layout constructed with a widget installs itself on it; open() relies on that when it
        // adds views through window->layout().
        new QVBoxLayout(window.get());
        window->resize(900, 900);
    }
    void TearDown() override {
        // The views in the window were built on *container, so they are destroyed while it still
        // exists.
        window.reset();
        container.reset();
    }
    DeskCpThreadView* open(const QString& id) {
        // The layout hands the view to the window as its child, so the pointer returned here holds
        // until TearDown and must not be deleted by the test.
        auto* view = new DeskCpThreadView(*container, id, [this] { ++sent; });
        window->layout()->addWidget(view);
        window->show();
        // ASSERT macros need a function that returns void, so a timeout is only recorded here and
        // the view is returned all the same. A test that cannot go on without content checks
        // form() again.
        EXPECT_TRUE(test::spinUntil([view] { return view->form() == "content"; }, 5000));
        return view;
    }
    PortalThread fetch(const QString& id) {
        return test::waitFor(container->read(portalDiscussionsApiProvider)->get(id));
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    int sent = 0;
};

TEST_F(CpThreadStandin, ASeededThreadReadsReactsAndAnswers) {
    DeskCpThreadView* view = open(seedId("portal_thread", 1));
    ASSERT_EQ(view->form(), "content");
    const QList<ThreadMessage>& messages = view->messages()->shownMessages();
    // Stops the test before messages[2] is read out of range.
    ASSERT_GE(messages.size(), 4);
    EXPECT_TRUE(messages[2].isInternal);
    // An attachment whose file is gone is still listed, with an empty fileId; one such file in any
    // message is enough.
    bool gone = false;
    for (const ThreadMessage& m : messages)
        for (const MessageAttachment& file : m.attachments) gone = gone || !file.fileId;
    EXPECT_TRUE(gone) << "a message whose file was removed";
    EXPECT_TRUE(test::spinUntil([view] { return view->audienceText().startsWith("Visible to "); }, 3000));

    // A reaction on the first message, answered by the service.
    DeskCpReactions* reactions = view->messages()->reactionsOf(messages[0].id);
    // Counted first, so the test does not rest on the seeded number. The +1 below still needs a
    // seed without a rocket here: joining an existing one would raise its count and leave the size
    // as it was.
    const int before = int(reactions->reactions().size());
    reactions->toggle(QStringLiteral("🚀"));
    ASSERT_TRUE(test::spinUntil([reactions] { return !reactions->isBusy(); }, 3000));
    EXPECT_EQ(reactions->reactions().size(), before + 1);
    EXPECT_TRUE(reactions->reactions().last().hasReacted);

    // A reply with a mention, then a file alone.
    auto* editor = view->composerField()->editor();
    editor->setFocus();
    editor->insertPlainText("Thanks ");
    editor->insertPlainText("@");
    const ThreadOptions options =
        test::waitFor(container->read(portalDiscussionsApiProvider)->options(fetch(view->threadId()).projectId));
    ASSERT_FALSE(options.clients.isEmpty());
    ASSERT_TRUE(test::spinUntil([view] { return !view->composerField()->mentionSuggestions()->shown().isEmpty(); }, 3000));
    view->composerField()->mention(options.clients[0].id);
    EXPECT_EQ(view->mentionedIds(), QStringList{options.clients[0].id});
    view->send();
    ASSERT_TRUE(test::spinUntil([this] { return sent == 1; }, 5000));
    PortalThread after = fetch(view->threadId());
    // A mention leaves as an id and comes back as a name, hence the id in the check before the
    // send and the name here.
    EXPECT_EQ(after.messages.last().mentions, QList<QString>{options.clients[0].name});

    // The add is awaited, so the file has its id before canSend() and send() look at the
    // attachments.
    test::waitFor(view->files()->add(after.projectId,
                                     {PickedFile{.path = "/tmp/picked/notes.txt", .mimeType = QStringLiteral("text/plain"),
                                                 .bytes = QByteArray("notes")}},
                                     tlCatalogue(view)));
    ASSERT_EQ(view->files()->fileIds().size(), 1);
    EXPECT_TRUE(view->canSend()) << "a file alone can be sent";
    view->send();
    // The counter is a total over the test, so the second send is over at 2.
    ASSERT_TRUE(test::spinUntil([this] { return sent == 2; }, 5000));
    after = fetch(view->threadId());
    EXPECT_EQ(after.messages.last().attachments.size(), 1);
    EXPECT_TRUE(view->files()->attachments().isEmpty());
}

TEST_F(CpThreadStandin, ADeletedMessageHasNoReactionsAndAProjectWithoutClientsSaysSo) {
    DeskCpThreadView* view = open(seedId("portal_thread", 2));
    const QList<ThreadMessage>& messages = view->messages()->shownMessages();
    // Looked up by its flag, not by a fixed position, so the seeded conversation can grow without
    // moving this test to another message.
    const auto deleted = std::find_if(messages.begin(), messages.end(), [](const ThreadMessage& m) { return m.isDeleted; });
    ASSERT_NE(deleted, messages.end());
    // revealMessage takes a position, so the iterator is turned into its distance from the start.
    // The box is asked for only after that.
    view->messages()->revealMessage(int(deleted - messages.begin()));
    QWidget* box = view->messages()->boxOf(deleted->id);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->findChild<DeskCpReactionRow*>(), nullptr);

    // Options of a project no client organization shares: nobody to mention, nobody to show it to.
    const ThreadOptions none = test::waitFor(
        container->read(portalDiscussionsApiProvider)->options(seedId("project", 3)));
    EXPECT_TRUE(none.clients.isEmpty());
    // The false stands for a reply to the client: an internal comment would give the team-only
    // line whatever the options hold.
    EXPECT_EQ(threadAudienceLine(tlCatalogue(view), false, none, {}),
              "Visible to your team. No active client users on this project.");
}

// ---- Rendered in the application's window ----

class CpThreadScreens : public render::StandinScreenTest {};

TEST_F(CpThreadScreens, AThreadWithReactionsThePickerAndAnInternalComment) {
    const QString id = seedId("portal_thread", 1);
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            SCOPED_TRACE((theme + u' ' + locale).toStdString());
            // Each of the four runs starts from the same data, so a picture does not depend on the
            // one taken before it.
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = QStringLiteral("/client-portal/discussions/") + id, .theme = theme,
                                        .locale = locale, .size = QSize(1280, 860)});
            // The thread's location shows it in the discussions page, beside the list.
            auto* page = shownWidget<DeskCpDiscussionsPage>(*session);
            ASSERT_NE(page, nullptr);
            DeskCpThreadView* view = nullptr;
            ASSERT_TRUE(waitRounds(*session, [&] {
                // The cast gives null while the page shows no thread view, and the check before
                // form() keeps the wait going until there is one. The outer variable is set on the
                // way and used after the wait.
                view = qobject_cast<DeskCpThreadView*>(page->threadView());
                return view && view->form() == "content";
            }, 500));
            view->setInternal(true);
            view->composerField()->editor()->setPlainText(QStringLiteral("Budget checked, see the sheet."));
            session->settle();
            // A deleted message has no reaction row, so the first live box has to belong to one
            // that is not deleted; the ASSERT guards the calls on row.
            auto* row = view->messages()->liveBoxes().first()->findChild<DeskCpReactionRow*>();
            ASSERT_NE(row, nullptr);
            row->togglePicker();
            session->settle();
            ASSERT_NE(row->picker(), nullptr);
            // The picker is a popup outside the page's own widgets, so it is added to the picture
            // explicitly. Theme and locale go into the name, as in cp-thread-dark-de.png; without
            // both, one run would overwrite another.
            EXPECT_TRUE(withPopup(*session, row->picker())
                            .save(screenFile(QStringLiteral("cp-thread-%1-%2.png").arg(theme, locale))));
        }
    }
}

}  // namespace
}  // namespace tallowen
