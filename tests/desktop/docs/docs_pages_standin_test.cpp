// The docs pages against the stand-in's documents: the project's docs tab and the team docs page open the
// first page of the tree and write it into the location, an edit is saved before another page opens, a save
// made elsewhere raises the conflict banner; rendered to PNG in light and dark, English and German.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "core/widgets/tl_label.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/docs/desk_docs.h"
#include "features/docs/application/doc_tree.h"
#include "features/docs/data/docs_api.h"
#include "tests/render/screen_session.h"
#include "tests/support/async_wait.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDocsProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class DocsPagesStandin : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSession::installSettleDriver();
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
    }
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(QStringLiteral("owner"));
        options.theme = theme;
        options.locale = locale;
        options.size = QSize(1400, 860);
        auto session = ScreenSession::start(options);
        session->go(location);
        return session;
    }
    static QString pngPath(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }
    static DeskDocs* docsOf(ScreenSession& session) { return session.window()->findChild<DeskDocs*>(); }
    static QString idTitled(const QList<DocSummary>& pages, const QString& title) {
        for (const DocSummary& page : pages)
            if (page.title == title) return page.id;
        return {};
    }

    std::optional<test::StandinClient> standin;
};

TEST_F(DocsPagesStandin, TheTabOpensTheFirstPageSavesBeforeSwitchingAndShowsAConflict) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.title, "Sync service design notes");
    EXPECT_TRUE(session->router().location().contains(QStringLiteral("doc=") + docs->current()->summary.id));
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(docs->rowOf(other), nullptr);

    // Typing, then at once another page: the edit goes out first, without waiting for the pause.
    docs->titleField()->setFocus();
    docs->titleField()->end(false);
    QTest::keyClicks(docs->titleField(), QStringLiteral(" v2"));
    docs->open(other);
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.id, other);
    const auto api = session->container().read(docsApiProvider);
    EXPECT_EQ(test::waitFor(api->get(first)).summary.title, "Sync service design notes v2");

    // A query-only change keeps the page and opens the page it names.
    session->go(QStringLiteral("/projects/%1?tab=docs&doc=%2").arg(kDocsProject, first));
    EXPECT_EQ(docsOf(*session), docs);
    EXPECT_EQ(docs->current()->summary.id, first);
    EXPECT_TRUE(session->render().save(pngPath(QStringLiteral("docs-tab-light-en.png"))));

    // Another user saves the page; the next save meets the newer version: banner, and the page stays.
    ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/%1/save-elsewhere").arg(first)).status, 200);
    QTest::keyClicks(docs->titleField(), QStringLiteral("!"));
    docs->open(other);
    session->settle();
    EXPECT_EQ(docs->current()->summary.id, first);
    ASSERT_TRUE(docs->conflict());
    EXPECT_TRUE(docs->conflictBanner()->isVisible());
    EXPECT_EQ(docs->saveLabel()->text(), "Needs reload");
    EXPECT_TRUE(session->render().save(pngPath(QStringLiteral("docs-conflict-light-en.png"))));
}

TEST_F(DocsPagesStandin, TheTeamPageWritesTheFirstPageIntoItsLocation) {
    auto session = start(QStringLiteral("/projects/docs"));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    const QList<DocTreeRow> rows = docTree(docs->pages());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(docs->current()->summary.id, rows.first().page.id);
    EXPECT_EQ(session->router().location(), QStringLiteral("/projects/docs?doc=") + rows.first().page.id);
    EXPECT_TRUE(session->render().save(pngPath(QStringLiteral("docs-team-light-en.png"))));
}

// The tab and the team page in dark and in German, for looking at.
TEST_F(DocsPagesStandin, RendersInDarkAndGerman) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("dark"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("light"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("en")}}) {
        auto tab = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject), theme, locale);
        ASSERT_NE(docsOf(*tab), nullptr);
        EXPECT_TRUE(tab->render().save(pngPath(QStringLiteral("docs-tab-%1-%2.png").arg(theme, locale))));
        tab.reset();
        auto team = start(QStringLiteral("/projects/docs"), theme, locale);
        ASSERT_NE(docsOf(*team), nullptr);
        EXPECT_TRUE(team->render().save(pngPath(QStringLiteral("docs-team-%1-%2.png").arg(theme, locale))));
    }
}

}  // namespace
}  // namespace tallowen
