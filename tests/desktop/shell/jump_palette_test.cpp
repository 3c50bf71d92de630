// The jump palette: the groups a text and the hits give (links, hits, page matching), and the card over a
// scripted transport and the fake clock: the 300 ms pause, which answer is applied, the keys.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "desktop/shell/desk_jump_palette.h"
#include "l10n/gen/app_localizations.h"
#include "tests/desktop/navigation/desk_users.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {
namespace palette_test {

using test::FakeReply;

// Tests the jump palette in two layers. The first tests pass a text, search hits and places
// straight to deskPaletteGroups() and compare the headings, locations and details it returns. The
// later ones put a DeskJumpPalette in a window: open() scripts the replies and builds it, type()
// changes the text, wait() moves the fake clock past the pause so that searches go out, and the
// answers show in hits() and entries(). Holding replies on the transport lets a test choose the
// order in which answers arrive.
const QString kQuickSearch = QStringLiteral("/api/v1/tasks/quick-search");
const QString kProjectSearch = QStringLiteral("/api/v1/projects");

// Looked up once and kept for the whole run, so the returned reference stays valid.
const AppLocalizations& english() {
    static const auto l10n = lookupAppLocalizations(QLocale(QLocale::English));
    return *l10n;
}

// An absent heading gives an empty list, which is how the link test checks that there is no link
// group.
QStringList locationsOf(const QList<DeskPaletteGroup>& groups, const QString& heading) {
    QStringList out;
    for (const DeskPaletteGroup& group : groups) {
        if (group.heading != heading) continue;
        for (const DeskPaletteEntry& entry : group.entries) out << entry.location;
    }
    return out;
}

QStringList headingsOf(const QList<DeskPaletteGroup>& groups) {
    QStringList out;
    for (const DeskPaletteGroup& group : groups) out << group.heading;
    return out;
}

// The kind, id and name arguments overwrite whatever the extra fields hold for them; the rest of
// the extra fields pass through.
SearchResult hit(SearchKind kind, const char* id, const char* name, SearchResultFields more = {}) {
    more.kind = kind;
    more.id = QString::fromLatin1(id);
    more.name = QString::fromUtf8(name);
    return SearchResult(more);
}

TEST(DeskPaletteGroups, EmptyTextListsEveryPageTheUserMayOpen) {
    const QList<DeskPlace> memberPlaces = deskPalettePlaces(test::memberUser());
    const QList<DeskPaletteGroup> groups = deskPaletteGroups(english(), QString(), {}, memberPlaces);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].heading, english().deskSearchPages());
    const QStringList pages = locationsOf(groups, english().deskSearchPages());
    // Each permitted place gives exactly one entry, none dropped and none doubled.
    EXPECT_EQ(pages.size(), memberPlaces.size());
    EXPECT_TRUE(pages.contains("/projects/all-projects"));
    EXPECT_TRUE(pages.contains("/settings/profile"));
    // Areas and pages a member may not see stay out.
    for (const QString& location : pages) {
        EXPECT_FALSE(location.startsWith("/admin-center") || location.startsWith("/finance") ||
                     location == "/settings/team-members" || location == "/projects/templates")
            << location.toStdString();
    }
    EXPECT_GT(deskPalettePlaces(test::ownerUser()).size(), memberPlaces.size());
}

TEST(DeskPaletteGroups, PageWordsMatchLabelAndAreaInAnyOrder) {
    const QList<DeskPlace> places = deskPalettePlaces(test::ownerUser());
    const QStringList expected{"/settings/project-templates"};
    // One word may match the page's label and the other its area, as "proj" and "set" do for the
    // project templates page under settings.
    EXPECT_EQ(locationsOf(deskPaletteGroups(english(), "proj set", {}, places), english().deskSearchPages()), expected);
    // Capitals, leading and trailing spaces, a tab as separator and the swapped order must not
    // change the result.
    EXPECT_EQ(locationsOf(deskPaletteGroups(english(), "  SET\tproj ", {}, places), english().deskSearchPages()),
              expected);
    // Without a match there is no group at all, rather than a heading with nothing under it.
    EXPECT_TRUE(deskPaletteGroups(english(), "zzz", {}, places).isEmpty());
}

// A page named by the whole text, or whose name starts with it, comes before one matched word by word.
TEST(DeskPaletteGroups, PagesNamedByTheWholeTextComeFirst) {
    const QList<DeskPlace> places = deskPalettePlaces(test::ownerUser());
    const struct {
        const char* text;
        QStringList first;  // the first page locations, in order
    } cases[] = {
        // "Client Portal" (the preview) is the text; "Portal Settings" holds both words apart.
        {"client portal", {"/client-portal/preview", "/client-portal/settings"}},
        {"  CLIENT \t portal ", {"/client-portal/preview", "/client-portal/settings"}},
        // A prefix ("Portal Settings") before a name that has the word later ("Client Portal").
        {"portal", {"/client-portal/settings", "/client-portal/preview"}},
        {"portal set", {"/client-portal/settings"}},
    };
    for (const auto& c : cases) {
        const QStringList pages = locationsOf(deskPaletteGroups(english(), QString::fromUtf8(c.text), {}, places),
                                              english().deskSearchPages());
        // Compares only the leading entries, so weaker matches may follow. If there are fewer
        // pages than expected, mid() returns the shorter list and the check fails.
        EXPECT_EQ(pages.mid(0, c.first.size()), c.first) << c.text;
    }
    // With nothing ranked above the rest the places keep their order.
    QStringList inOrder;
    for (const DeskPlace& place : places) inOrder << place.area->location(*place.page);
    EXPECT_EQ(locationsOf(deskPaletteGroups(english(), QString(), {}, places), english().deskSearchPages()), inOrder);
}

// A task in the query wins over the project, so "projects/9?task=31" leads to "/t/31", while a
// "tab" query is dropped. Spaces around the link are ignored. In "t/a%2Fb" the id decodes to one
// with a slash, which would add a path segment.
TEST(DeskPaletteGroups, PastedLinksLeadToTheirLocation) {
    const struct {
        const char* text;
        const char* location;  // null: no link group
    } cases[] = {
        {"tallowen://t/42?comment=7", "/t/42"},  // the comment is not carried
        {"  tallowen://c/77  ", "/c/77"},
        {"https://app.example/invite/team/tok-1", "/invite/team/tok-1"},
        {"https://app.example/invite/project/tok-2", "/invite/project/tok-2"},
        {"tallowen://projects/9?task=31", "/t/31"},
        {"https://app.example/tallowen/projects/9?tab=board", "/projects/9"},
        {"tallowen://t/a%2Fb", nullptr},  // an id that may not stand in a location
        {"just words", nullptr},
        {"https://example.com/projects/9", nullptr},
    };
    for (const auto& c : cases) {
        // With no hits and no places passed in, a link is the only thing that can make a group.
        const QList<DeskPaletteGroup> groups = deskPaletteGroups(english(), QString::fromUtf8(c.text), {}, {});
        const QStringList links = locationsOf(groups, english().deskLinkGroup());
        if (c.location) {
            EXPECT_EQ(links, QStringList{QString::fromLatin1(c.location)}) << c.text;
            EXPECT_EQ(groups.first().entries.first().label, english().deskOpenLink());
        } else {
            EXPECT_TRUE(links.isEmpty()) << c.text;
        }
    }
}

TEST(DeskPaletteGroups, HitsMakeTheirGroupsInOrder) {
    const QList<SearchResult> hits{
        hit(SearchKind::member, "m1", "Ada", {.role = QStringLiteral("ADMIN")}),
        hit(SearchKind::task, "t1", "Write the plan",
            {.key = QStringLiteral("TLW-1"), .projectId = QStringLiteral("p1"), .projectName = QStringLiteral("Launch")}),
        hit(SearchKind::task, "t2", "Only project", {.projectId = QStringLiteral("p1"), .projectName = QStringLiteral("Launch")}),
        hit(SearchKind::task, "t/3", "Unsafe", {.projectId = QStringLiteral("p1")}),
        hit(SearchKind::project, "p1", "Launch", {.color = QStringLiteral("#6366f1")}),
        hit(SearchKind::project, "p2", "Plain"),
        hit(SearchKind::client, "c1", "Acme", {.projectsCount = 3}),
        hit(SearchKind::client, "c2", "Globex", {.projectsCount = 0}),
        hit(SearchKind::client, "c3", "Initech", {.projectsCount = 1}),
        hit(SearchKind::member, "m2", "Ben"),
    };
    // The text is itself a link, so the link group has to stand ahead of the hits. The hits start
    // with a member, yet people come last: the group order is fixed and does not follow the input.
    const QList<DeskPaletteGroup> groups = deskPaletteGroups(english(), "tallowen://t/9", hits, {});
    const AppLocalizations& l10n = english();
    EXPECT_EQ(headingsOf(groups),
              QStringList({l10n.deskLinkGroup(), l10n.deskPaletteTasks(), l10n.deskProjects(), l10n.deskClients(),
                           l10n.people()}));

    const QList<DeskPaletteEntry>& tasks = groups[1].entries;
    // Three task hits go in and two come out, because the id "t/3" has a slash and cannot stand in
    // a location.
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].detail, QStringLiteral("TLW-1 \u00b7 Launch"));
    EXPECT_EQ(tasks[0].location, "/projects/p1/tasks/t1");
    // Without a key the detail is the project name alone, with no separator in front.
    EXPECT_EQ(tasks[1].detail, "Launch");

    const QList<DeskPaletteEntry>& projects = groups[2].entries;
    EXPECT_EQ(projects[0].color, QStringLiteral("#6366f1"));
    EXPECT_EQ(projects[0].location, "/projects/p1");
    EXPECT_FALSE(projects[1].color.has_value());

    const QList<DeskPaletteEntry>& clients = groups[3].entries;
    EXPECT_EQ(clients[0].detail, "3 projects");
    // A count of 0 leaves the detail empty instead of saying "0 projects"; 3 and 1 check the
    // plural and the singular.
    EXPECT_EQ(clients[1].detail, QString());
    EXPECT_EQ(clients[2].detail, "1 project");
    // A client hit leads to the clients page, not to a page of its own; people likewise lead to
    // the team members page.
    EXPECT_EQ(clients[0].location, "/settings/clients");

    const QList<DeskPaletteEntry>& people = groups[4].entries;
    EXPECT_EQ(people[0].detail, "Admin");
    // The second person has no role in the hit, and a missing role reads as "Member".
    EXPECT_EQ(people[1].detail, "Member");
    EXPECT_EQ(people[0].location, "/settings/team-members");
}

// ---- The card ----

class JumpPaletteTest : public ::testing::Test {
protected:
    // Scripts the four search addresses before the palette exists. Task and project replies repeat
    // the searched text in their names, so a test can tell which request an answer belongs to. The
    // text goes into the JSON as it is, so typed texts must not contain quotes or backslashes.
    void open(const AuthUser& user) {
        for (const QString& path : {kQuickSearch, kProjectSearch, QStringLiteral("/api/v1/clients"),
                                    QStringLiteral("/api/v1/team-members")}) {
            transport->on("GET", path, [path](const HttpRequest& request) {
                const QString text = QUrlQuery(request.url).queryItemValue(QStringLiteral("search"));
                const QByteArray name = text.toUtf8();
                if (path == kQuickSearch) {
                    return FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": "t1", "name": "Task )" +
                                                    name + R"(", "project_id": "p1"}]}})");
                }
                if (path == kProjectSearch) {
                    return FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": "p1", "name": "Project )" +
                                                    name + R"("}]}})");
                }
                // Clients and people answer with empty lists; the tests only count these requests.
                return FakeReply::json(200, R"({"done": true, "body": {"data": []}})");
            });
        }
        Container::Options options = test::scriptedScope(transport);
        // The override must be in the options before the container is built from them, so that the
        // pause runs on the fake clock.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        new QVBoxLayout(window.get());
        palette = new DeskJumpPalette(*container, user);
        window->layout()->addWidget(palette);
        window->show();
        settle();
    }
    // Destroys the window, and the palette in it, while the container the palette refers to still
    // exists. Settling afterwards runs what is still queued.
    void TearDown() override {
        window.reset();
        settle();
    }
    // Flushing the container can queue Qt events and handling those can change the container
    // again, so several rounds are run instead of one.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            if (container) container->flush();
            QCoreApplication::processEvents();
        }
    }
    // Replaces the whole text in one change; it does not send one key press per character.
    void type(const QString& text) {
        palette->field()->setText(text);
        settle();
    }
    void wait(qint64 ms) {
        clock.advance(ms);
        settle();
    }
    void key(Qt::Key k) {
        QTest::keyClick(palette->field(), k);
        settle();
    }
    // Quick search is asked for every user role tested here, so its request count stands for the
    // number of searches.
    int searches() const { return transport->count("GET", kQuickSearch); }
    QStringList taskLabels() const {
        QStringList out;
        for (const SearchResult& r : palette->hits())
            if (r->kind == SearchKind::task) out << r->name;
        return out;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    // Declared before the container and the window, so it is destroyed after them; the container
    // is given its address.
    test::FakeClock clock;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout, so it dangles once the window is reset.
    DeskJumpPalette* palette = nullptr;
};

TEST_F(JumpPaletteTest, OneCharacterSearchesNothingTwoSearchOnceAfterThePause) {
    open(test::memberUser());
    EXPECT_TRUE(palette->field()->hasFocus());
    const int allPages = int(palette->entries().size());
    EXPECT_GT(allPages, 5);

    type("p");
    EXPECT_FALSE(palette->isLoading());
    // Page matching is local and follows the text at once, even for a single character that starts
    // no search.
    EXPECT_LT(palette->entries().size(), allPages);
    wait(1000);
    EXPECT_EQ(searches(), 0);

    type("pl");
    EXPECT_TRUE(palette->isLoading());  // the spinner shows at once
    type("pla");
    // The clock stops 1 ms short of the 300 ms pause, and the next step completes it. Only "pla"
    // is searched; "pl" never goes out.
    wait(299);
    EXPECT_EQ(searches(), 0);  // each keystroke starts the pause again
    wait(1);
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(transport->count("GET", kProjectSearch), 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/clients"), 0);  // a member searches no clients or people
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members"), 0);
    EXPECT_EQ(taskLabels(), QStringList{"Task pla"});
    EXPECT_FALSE(palette->isLoading());
    // The task hit stands ahead of the page matches, so Enter would open it first.
    EXPECT_EQ(palette->entries().first().location, "/projects/p1/tasks/t1");

    // Back to one character: the hits go and nothing is searched.
    type("p");
    // The old hits must go at once, since no new search will come to replace them.
    EXPECT_TRUE(palette->hits().isEmpty());
    wait(1000);
    EXPECT_EQ(searches(), 1);
}

TEST_F(JumpPaletteTest, OwnersAlsoSearchClientsAndPeople) {
    open(test::ownerUser());
    type("ac");
    wait(300);
    EXPECT_EQ(transport->count("GET", "/api/v1/clients"), 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members"), 1);
}

TEST_F(JumpPaletteTest, OnlyTheAnswerToTheNewestTextIsApplied) {
    open(test::memberUser());
    transport->hold("GET", kQuickSearch);
    type("ab");
    wait(300);
    type("abc");
    wait(300);
    // Both requests must be waiting at the transport, or the indexes released below would not mean
    // the older and the newer one.
    ASSERT_EQ(searches(), 2);

    // The newer search answers first; the older answer that follows is dropped.
    transport->releaseOne("GET", kQuickSearch, 1);
    settle();
    EXPECT_EQ(taskLabels(), QStringList{"Task abc"});
    transport->releaseOne("GET", kQuickSearch, 0);
    settle();
    EXPECT_EQ(taskLabels(), QStringList{"Task abc"});
}

TEST_F(JumpPaletteTest, AnOlderAnswerIsDroppedWhileTheNewerTextWaitsForItsPause) {
    open(test::memberUser());
    transport->hold("GET", kQuickSearch);
    type("ab");
    wait(300);
    type("abx");  // its search has not started yet
    // This also ends the hold, so the later search for "abx" is answered without another release.
    transport->release("GET", kQuickSearch);
    settle();
    EXPECT_TRUE(palette->hits().isEmpty());
    // The old answer must not stop the spinner either, because the search for "abx" is still to
    // come.
    EXPECT_TRUE(palette->isLoading());
    wait(300);
    EXPECT_EQ(taskLabels(), QStringList{"Task abx"});
    EXPECT_FALSE(palette->isLoading());
}

TEST_F(JumpPaletteTest, AnAnswerAfterClosingIsIgnored) {
    open(test::memberUser());
    transport->hold("GET", kQuickSearch);
    type("ab");
    wait(300);
    // Closes the palette while its request is still open; the widget itself stays alive, so a late
    // answer could still reach it.
    palette->dismissed();
    transport->release("GET", kQuickSearch);
    settle();
    EXPECT_TRUE(palette->hits().isEmpty());
    type("abc");  // a pending pause never searches once closed
    wait(300);
    // The one request counted is the search for "ab" from before closing.
    EXPECT_EQ(searches(), 1);
}

TEST_F(JumpPaletteTest, ArrowsWrapAroundAndEnterChooses) {
    open(test::memberUser());
    QSignalSpy chosen(palette, &DeskJumpPalette::chosen);
    type("overview");
    // No time passes after typing, so no search answer can change the entries while the keys are
    // tried.
    const QList<DeskPaletteEntry> entries = palette->entries();
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(palette->highlighted(), 0);
    key(Qt::Key_Up);
    // Up from the first entry goes to the last, and the following Down goes from the last back to
    // 0.
    EXPECT_EQ(palette->highlighted(), int(entries.size()) - 1);
    key(Qt::Key_Down);
    EXPECT_EQ(palette->highlighted(), 0);
    // From 0 this moves to entry 1, so Enter has to choose something other than the default first
    // entry.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), entries[1].location);

    // A new text puts the highlight back on the first entry.
    key(Qt::Key_Down);
    type("overvie");
    EXPECT_EQ(palette->highlighted(), 0);
}

TEST_F(JumpPaletteTest, TheListShowsEveryEntryItWouldOpen) {
    // Texts typed into the open palette: a page name, a part of one, and back to everything.
    open(test::memberUser());
    auto* list = palette->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    // The order makes the list shrink and grow again while the palette stays open, so rows left
    // over from an earlier text would show up in the count.
    for (const char* text : {"overview", "inbox", "o", ""}) {
        SCOPED_TRACE(text);
        type(QString::fromLatin1(text));
        const int entries = int(palette->entries().size());
        ASSERT_GT(entries, 0);
        int rows = 0;
        for (auto* row : list->widget()->findChildren<QAbstractButton*>()) {
            // Hidden buttons are not rows the user can see, so they are left out of the count.
            if (!row->isVisible()) continue;
            ++rows;
            EXPECT_GE(row->height(), 30);
        }
        EXPECT_EQ(rows, entries);
        // As high as its rows up to the cap, so the highlighted row is never out of sight.
        EXPECT_EQ(list->height(), qMin(DeskJumpPalette::kListMaxHeight, list->widget()->sizeHint().height()));
        // Guards against a list that collapses: one entry needs more than 36 pixels, and three or
        // more need over 108.
        EXPECT_GT(list->height(), 36 * qMin(entries, 3));
        // The new text has put the highlight on the first entry, so Up wraps to the last one and
        // the list must scroll to it.
        key(Qt::Key_Up);  // the last entry
        QWidget* last = list->widget()->findChildren<QAbstractButton*>().last();
        // Measured in the viewport's coordinates, so the check fails if even part of the last row
        // is scrolled out of view.
        const QRect at(last->mapTo(list->viewport(), QPoint()), last->size());
        EXPECT_TRUE(list->viewport()->rect().contains(at));
    }
}

TEST_F(JumpPaletteTest, EnterWithNothingToChooseDoesNothing) {
    open(test::memberUser());
    QSignalSpy chosen(palette, &DeskJumpPalette::chosen);
    // One character starts no search, and no page matches it, so the palette can say at once that
    // nothing was found.
    type("q");
    ASSERT_TRUE(palette->entries().isEmpty());
    EXPECT_EQ(palette->message(), english().deskNoMatches("q"));
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_EQ(chosen.size(), 0);
    // With no entries the highlight is -1, and Down must leave it there instead of wrapping to 0.
    EXPECT_EQ(palette->highlighted(), -1);

    // Two characters do start a search. Until it has answered, the palette must say that it is
    // searching, not that there are no matches.
    type("qq");
    EXPECT_EQ(palette->message(), english().deskSearching());
}

}  // namespace palette_test
}  // namespace
}  // namespace tallowen
