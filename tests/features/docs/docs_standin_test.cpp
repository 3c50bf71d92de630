// The documents client and autosave against the stand-in's demo team: the seeded tree, saves with their
// version check, a save made elsewhere, subtree deletes, reorder, favourites and search.
#include <gtest/gtest.h>

#include "features/docs/application/doc_autosave.h"
#include "features/docs/application/doc_save_keeper.h"
#include "features/docs/application/doc_tree.h"
#include "features/docs/data/docs_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class DocsStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(docsApiProvider);
    }

    // Returns the first page with that title. A miss is recorded as a failure but does not stop
    // the test, which goes on with an empty page.
    DocSummary titled(const QList<DocSummary>& pages, const QString& title) {
        for (const DocSummary& page : pages)
            if (page.title == title) return page;
        ADD_FAILURE() << "no page " << title.toStdString();
        return {};
    }

    // The demo software project ("Tallowen Launch").
    static inline const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

    // Declared before the container, which is built from it, so that it is destroyed after it.
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<DocsApi> api;
};

TEST_F(DocsStandinTest, TreeFavouritesSearchAndDeletes) {
    const QList<DocSummary> pages = test::waitFor(api->list(kProject));
    const QList<DocTreeRow> rows = docTree(pages);
    // Equal sizes mean that no seeded page was left out of the tree, as pages in a parent loop
    // would be.
    ASSERT_EQ(rows.size(), pages.size());
    EXPECT_EQ(rows.first().page.title, "Sync service design notes");
    EXPECT_EQ(docDepth(pages, titled(pages, "Index tuning").id), 5);

    const DocSummary guide = titled(pages, "Onboarding guide");
    // The guide is the only favourite in the seeded data, so clearing it must leave an empty set.
    EXPECT_EQ(test::waitFor(api->favorites(kProject)), QSet<QString>{guide.id});
    test::waitFor(api->setFavorite(guide.id, false));
    EXPECT_TRUE(test::waitFor(api->favorites(kProject)).isEmpty());

    const QList<DocSearchHit> hits = test::waitFor(api->teamSearch("release"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].title, "Release checklist");
    EXPECT_TRUE(hits[0].projectName && !hits[0].projectName->isEmpty());

    // A drop planned here is taken by the service as sent.
    const std::optional<QList<DocMove>> plan =
        planDocMove(pages, titled(pages, "Meeting notes").id, titled(pages, "Sync service design notes").id, DocDrop::before);
    // Stops the test here, because the plan is dereferenced in the next call.
    ASSERT_TRUE(plan);
    const QList<DocSummary> reordered = test::waitFor(api->reorder(kProject, *plan));
    EXPECT_EQ(docTree(reordered).first().page.title, "Meeting notes");

    // Deleting a page deletes the pages below it.
    const QList<QString> gone = test::waitFor(api->remove(titled(pages, "Architecture").id));
    // Four ids are the page itself and three pages below it.
    EXPECT_EQ(gone.size(), 4);
    EXPECT_EQ(test::waitFor(api->list(kProject)).size(), pages.size() - 4);
}

TEST_F(DocsStandinTest, AutosaveMeetsASaveMadeElsewhere) {
    // Never advanced in this test, so the saves below are driven by flush() and not by time
    // passing.
    test::FakeClock clock;
    // Declared before the autosave, whose callback writes to it by reference.
    QList<DocPage> conflicts;
    const auto autosave = std::make_shared<DocAutosave>(
        api, clock, [](const DocPage&) {}, [&](const DocPage& page) { conflicts.append(page); });
    const QList<DocSummary> pages = test::waitFor(api->list(kProject));
    const DocPage page = test::waitFor(api->get(titled(pages, "Meeting notes").id));
    ASSERT_TRUE(page.content);
    // Gives the autosave its starting point, the loaded page and its content, before the first
    // edit is scheduled.
    autosave->markClean(page, *page.content);

    autosave->schedule(page.summary.id, "Meeting notes", R"({"version":1,"sections":[]})");
    EXPECT_EQ(test::waitFor(autosave->flush()), DocFlush::saved);
    EXPECT_EQ(test::waitFor(api->get(page.summary.id)).content, QByteArray(R"({"version":1,"sections":[]})"));

    ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/%1/save-elsewhere").arg(page.summary.id)).status, 200);
    autosave->schedule(page.summary.id, "Meeting notes", R"({"version":1,"sections":[{"id":"x","type":"divider"}]})");
    EXPECT_EQ(test::waitFor(autosave->flush()), DocFlush::conflict);
    EXPECT_EQ(autosave->state(), DocSaveState::conflict);
    ASSERT_EQ(conflicts.size(), 1);
    // The callback receives the page as the service now has it, so the name is that of the other
    // user who saved it.
    EXPECT_EQ(conflicts[0].summary.updatedByName, QStringLiteral("Ben Okafor"));

    // Reloading may keep the local edits as a new page beside the page.
    const QByteArray local = R"({"version":1,"sections":[{"id":"x","type":"divider"}]})";
    const DocPage copy =
        test::waitFor(saveDocAsNewPage(api, kProject, page.summary.parentId, QStringLiteral("Meeting notes copy"), local));
    EXPECT_NE(copy.summary.id, page.summary.id);
    EXPECT_EQ(copy.summary.parentId, page.summary.parentId);
    EXPECT_EQ(test::waitFor(api->get(copy.summary.id)).content, local);
    // The copy adds one page to the count taken at the start, and the original is still there.
    EXPECT_EQ(test::waitFor(api->list(kProject)).size(), pages.size() + 1);
}

}  // namespace
}  // namespace tallowen
