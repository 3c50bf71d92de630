// Autosave on a fake clock over a scripted client: when saves go out, what they carry, and how conflicts,
// failures, renames and disposal change what happens next.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/docs/application/doc_autosave.h"
#include "features/docs/application/doc_save_keeper.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

struct SaveCall {
    QString id;
    QString expected;
    QString title;
    std::optional<QByteArray> content;
};

// Each save takes 100 ms of the fake clock; the next scripted answer (a page or an error) ends it, and
// without one the save succeeds with the version "v<n>".
class ScriptedDocsApi final : public DocsApi {
public:
    explicit ScriptedDocsApi(test::FakeClock& clock) : DocsApi(nullptr), clock_(clock) {}

    mutable QList<SaveCall> calls;
    mutable std::deque<std::function<DocPage(const SaveCall&)>> answers;

    QCoro::Task<DocPage> update(QString id, QString expectedUpdatedAt, QString title,
                                std::optional<QByteArray> content) const override {
        const SaveCall call{id, expectedUpdatedAt, title, content};
        calls.append(call);
        std::function<DocPage(const SaveCall&)> answer;
        if (!answers.empty()) answer = answers.front(), answers.pop_front();
        const int n = int(calls.size());
        co_await clock_.delay(100);
        if (answer) co_return answer(call);
        DocPage page;
        page.summary.id = call.id;
        page.summary.title = call.title;
        page.summary.updatedAt = QStringLiteral("v%1").arg(n + 1);
        co_return page;
    }

private:
    test::FakeClock& clock_;
};

DocPage autosavePage(const QString& id, const QString& title, const QString& version) {
    DocPage page;
    page.summary.id = id;
    page.summary.title = title;
    page.summary.updatedAt = version;
    return page;
}

class DocAutosaveTest : public ::testing::Test {
protected:
    DocAutosaveTest() {
        api = std::make_shared<ScriptedDocsApi>(clock);
        autosave = std::make_shared<DocAutosave>(
            api, clock, [this](const DocPage& page) { saved.append(page); },
            [this](const DocPage& page) { conflicts.append(page); });
        autosave->addListener([this](DocSaveState state) { told.append(state); });
        autosave->markClean(autosavePage("d1", "Plan", "v1"), "[1]");
    }

    // Starts a flush nobody waits for; its result lands in `flushed`.
    void startFlush() {
        launch("test", [](std::shared_ptr<DocAutosave> save, QList<DocFlush>* out) -> QCoro::Task<> {
            out->append(co_await save->flush());
        }(autosave, &flushed));
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }

    test::FakeClock clock;
    std::shared_ptr<ScriptedDocsApi> api;
    std::shared_ptr<DocAutosave> autosave;
    QList<DocPage> saved;
    QList<DocPage> conflicts;
    QList<DocSaveState> told;
    QList<DocFlush> flushed;
};

TEST_F(DocAutosaveTest, SavesOnce800MsAfterTheLastEdit) {
    autosave->schedule("d1", "Plan", "[2]");
    advance(500);
    autosave->schedule("d1", "Plan", "[3]");
    advance(799);
    EXPECT_TRUE(api->calls.isEmpty());
    advance(1);
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(autosave->state(), DocSaveState::saving);
    EXPECT_EQ(api->calls[0].content, QByteArray("[3]"));
    EXPECT_EQ(api->calls[0].expected, "v1");
    advance(100);
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(told, (QList<DocSaveState>{DocSaveState::saving, DocSaveState::saved}));
}

TEST_F(DocAutosaveTest, ContentGivenByItsSourceIsWrittenOncePerPauseAndSealedOnRequest) {
    // The editor's content as the page would give it: written only when asked for.
    QByteArray editor = "[2]";
    int writes = 0;
    const auto source = [&] {
        ++writes;
        return editor;
    };
    autosave->schedule("d1", "Plan", source);
    editor = "[3]";
    autosave->schedule("d1", "Plan", source);
    advance(799);
    EXPECT_EQ(writes, 0);
    advance(1);
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(api->calls[0].content, QByteArray("[3]"));
    advance(100);
    // Sealed: what the editor holds later (another page) is not what this edit sends.
    editor = "[4]";
    autosave->schedule("d1", "Plan", source);
    autosave->seal();
    editor = "[other page]";
    advance(900);
    ASSERT_EQ(api->calls.size(), 2);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(api->calls[1].content, QByteArray("[4]"));
    // Unchanged content from a source sends nothing.
    advance(100);
    autosave->schedule("d1", "Plan", [] { return QByteArray("[4]"); });
    advance(900);
    EXPECT_EQ(api->calls.size(), 2);
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
}

TEST_F(DocAutosaveTest, UnchangedVersionsSendNothing) {
    // A caret move reports the same content; a trailing space changes only the untrimmed title.
    autosave->schedule("d1", "Plan", "[1]");
    advance(800);
    autosave->schedule("d1", "Plan ", "[1]");
    startFlush();
    advance(1000);
    EXPECT_TRUE(api->calls.isEmpty());
    EXPECT_EQ(flushed, QList<DocFlush>{DocFlush::idle});
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
    // A real change sends the trimmed title.
    autosave->schedule("d1", "  Plan B ", "[1]");
    advance(900);
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(api->calls[0].title, "Plan B");
}

TEST_F(DocAutosaveTest, ABlankTitleIsSavedAsUntitled) {
    autosave->schedule("d1", "   ", "[2]");
    advance(900);
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(api->calls[0].title, "Untitled");
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
    // The same blank edit is not sent again.
    startFlush();
    advance(200);
    EXPECT_EQ(api->calls.size(), 1);
}

TEST_F(DocAutosaveTest, AnEditDuringASaveGoesNextWithTheNewVersion) {
    autosave->schedule("d1", "Plan", "[2]");
    advance(850);  // the save is out
    autosave->schedule("d1", "Plan", "[3]");
    startFlush();  // waits for the running save
    EXPECT_EQ(api->calls.size(), 1);
    advance(50);
    ASSERT_EQ(api->calls.size(), 2);
    EXPECT_EQ(api->calls[1].expected, "v2");
    EXPECT_EQ(api->calls[1].content, QByteArray("[3]"));
    advance(100);
    EXPECT_EQ(flushed, QList<DocFlush>{DocFlush::saved});
    advance(2000);  // the timer of the edit was taken over by the flush
    EXPECT_EQ(api->calls.size(), 2);
}

TEST_F(DocAutosaveTest, AConflictHoldsEverySaveUntilTheReload) {
    api->answers.push_back([](const SaveCall&) -> DocPage { throw DocConflict(autosavePage("d1", "Theirs", "v7")); });
    autosave->schedule("d1", "Plan", "[2]");
    advance(900);
    EXPECT_EQ(autosave->state(), DocSaveState::conflict);
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].summary.title, "Theirs");
    autosave->schedule("d1", "Plan", "[3]");
    autosave->retry();
    startFlush();
    advance(2000);
    EXPECT_EQ(api->calls.size(), 1);
    EXPECT_EQ(flushed, QList<DocFlush>{DocFlush::conflict});
    autosave->markClean(conflicts[0], "[9]");
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
    autosave->schedule("d1", "Theirs", "[10]");
    advance(900);
    ASSERT_EQ(api->calls.size(), 2);
    EXPECT_EQ(api->calls[1].expected, "v7");
}

TEST_F(DocAutosaveTest, AFailureShowsErrorAndRetriesTheSameVersion) {
    api->answers.push_back([](const SaveCall&) -> DocPage { throw ServerException(QStringLiteral("down")); });
    autosave->schedule("d1", "Plan", "[2]");
    advance(900);
    EXPECT_EQ(autosave->state(), DocSaveState::error);
    autosave->retry();
    advance(100);
    ASSERT_EQ(api->calls.size(), 2);
    EXPECT_EQ(api->calls[1].expected, "v1");
    EXPECT_EQ(api->calls[1].content, QByteArray("[2]"));
    EXPECT_EQ(autosave->state(), DocSaveState::saved);
}

TEST_F(DocAutosaveTest, ARenameElsewhereMovesTheVersionAlong) {
    autosave->touchSaved("v5", "Renamed");
    startFlush();
    advance(100);
    EXPECT_TRUE(api->calls.isEmpty());
    // With an edit pending, the edit stays and goes out under the new title and version.
    autosave->schedule("d1", "Renamed", "[2]");
    autosave->touchSaved("v6", "Again");
    advance(900);
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(api->calls[0].title, "Again");
    EXPECT_EQ(api->calls[0].expected, "v6");
}

TEST_F(DocAutosaveTest, DisposeLetsTheRunningSaveFinishSilently) {
    autosave->schedule("d1", "Plan", "[2]");
    advance(850);
    autosave->dispose();
    std::weak_ptr<DocAutosave> alive = autosave;
    autosave.reset();  // the page is gone; the save keeps its autosave
    told.clear();
    advance(100);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(alive.expired());
}

TEST_F(DocAutosaveTest, AReplyForAnotherPageChangesNothing) {
    autosave->schedule("d1", "Plan", "[2]");
    advance(850);
    autosave->markClean(autosavePage("d2", "Other", "w1"), "[]");
    advance(100);
    EXPECT_TRUE(saved.isEmpty());
    autosave->schedule("d2", "Other", "[5]");
    advance(900);
    ASSERT_EQ(api->calls.size(), 2);
    EXPECT_EQ(api->calls[1].expected, "w1");
}

// A page that closes hands over its autosave: the pending edit goes out at once rather than after the timer,
// which died with the page, and quitting waits for it, but not for ever.
TEST_F(DocAutosaveTest, TheKeeperSendsTheLastEditsOfAClosedPage) {
    DocSaveKeeper keeper;
    autosave->schedule("d1", "Plan", "[2]");
    advance(300);
    keeper.keep(std::move(autosave));
    ASSERT_EQ(api->calls.size(), 1);
    EXPECT_EQ(keeper.pending(), 1);
    std::optional<bool> drained;
    launch("test", [](DocSaveKeeper* k, test::FakeClock* c, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await k->drain(*c);
    }(&keeper, &clock, &drained));
    advance(100);
    advance(25);
    EXPECT_EQ(drained, std::optional<bool>(true));
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(keeper.pending(), 0);

    // A save slower than the limit: the wait gives up, and the save still ends later.
    auto stuck = std::make_shared<DocAutosave>(api, clock, nullptr, nullptr);
    stuck->markClean(autosavePage("d2", "Other", "w1"), "[]");
    stuck->schedule("d2", "Other", "[1]");
    api->answers.push_back([](const SaveCall&) -> DocPage { throw ServerException(QStringLiteral("late")); });
    keeper.keep(stuck);
    stuck.reset();
    drained.reset();
    launch("test", [](DocSaveKeeper* k, test::FakeClock* c, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await k->drain(*c, 50);
    }(&keeper, &clock, &drained));
    advance(60);
    EXPECT_EQ(drained, std::optional<bool>(false));
    advance(100);
    EXPECT_EQ(keeper.pending(), 0);
}

}  // namespace
}  // namespace tallowen
