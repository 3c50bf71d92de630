// Pinned projects kept per user and team in the preferences, and the project actions that write a project
// (saving unpins nothing, deleting unpins it).
#include "features/projects/application/pinned_projects.h"

#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Checks the pinned project list in memory and in the preferences, then the save and delete
// actions that touch it. A test stores a JSON list under a user and team key, signs in, and calls
// watch before reading or unpinning. pinnedIds shows what the notifier holds and storedIds what
// reached the preferences, so a settle belongs between a change and a look at the store. The
// actions tests add scripted replies and count the requests that follow a write. The text in extra
// goes in raw after the name, so it has to begin with its own comma.
QByteArray row(const char* id, const char* extra = "") {
    return QByteArray(R"({"id": ")") + id + R"(", "name": "Project )" + id + '"' + extra + "}";
}

class PinnedProjectsTest : public test::ProjectsFixture {
protected:
    // Waits for the write to end, so that a list read after the next sign-in already finds it.
    void store(const QString& key, const QByteArray& text) {
        test::waitFor(preferences->setString(key, QString::fromUtf8(text)));
    }
    // The callback is empty because the tests read the value themselves; the listener is there to
    // keep the provider in use while they do.
    void watch() {
        pinsSub = scope().listen(pinnedProjectsProvider, [](const auto*, const auto&) {});
        settle();
    }
    QStringList pinnedIds() {
        QStringList ids;
        for (const Project& p : scope().read(pinnedProjectsProvider)) ids << p->id;
        return ids;
    }
    // The ids of the list stored under `key`.
    QStringList storedIds(const QString& key) {
        QStringList ids;
        // A missing key gives the marker "(nothing)", while a stored empty list gives no ids, so a
        // test can tell "never written" from "written empty".
        const std::optional<QString> text = preferences->getString(key);
        if (!text) return {"(nothing)"};
        const JsonDocument doc = JsonDocument::parse(text->toUtf8());
        for (const JsonValue item : doc.root().items()) ids << item["id"].toString();
        return ids;
    }
    PinnedProjects& pins() { return scope().notifier(pinnedProjectsProvider); }

    Subscription pinsSub;
};

// Without a team the last part is empty but its colon stays, which keeps that key apart from the
// key of a named team.
TEST(PinnedProjectsKey, NamesTheUserAndTheTeam) {
    EXPECT_EQ(PinnedProjects::storageKey("u1", QString("t9")), "pinned_projects:u1:t9");
    EXPECT_EQ(PinnedProjects::storageKey("u1", std::nullopt), "pinned_projects:u1:");
}

// Two degrees of leniency: a number between projects is skipped and a map counts as an empty list,
// both silently. Text that does not parse, or an object without a name, empties the whole list and
// is logged; in the last row p1 is lost along with p2.
TEST_F(PinnedProjectsTest, StoredListsAreReadLeniently) {
    const struct {
        const char* what;
        QByteArray stored;  // empty: nothing stored
        QStringList expected;
        bool logged;
    } table[] = {
        {"nothing stored", {}, {}, false},
        {"projects among other values", "[" + row("p1") + ", 5, " + row("p2") + "]", {"p1", "p2"}, false},
        {"a map, not a list", "{}", {}, false},
        {"not JSON", "pinned!", {}, true},
        {"an element without a name", "[" + row("p1") + R"(, {"id": "p2"}])", {}, true},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.what);
        // Drops the values of the row before, so that the list is read from the preferences again
        // and not taken from memory.
        container.reset();
        test::waitFor(preferences->remove("pinned_projects:u1:t1"));
        if (!r.stored.isEmpty()) store("pinned_projects:u1:t1", r.stored);
        // Capturing starts before the sign-in, because the list may be read, and the line logged,
        // from then on.
        test::LogCapture log;
        signInTo("t1");
        watch();
        EXPECT_EQ(pinnedIds(), r.expected);
        const QStringList lines = log.messages().filter("[pins]");
        EXPECT_EQ(lines.size(), r.logged ? 1 : 0);
        // A failed EXPECT does not end the test, so the emptiness check keeps lines[0] in range.
        if (r.logged && !lines.isEmpty()) {
            EXPECT_TRUE(lines[0].startsWith("[pins] unreadable, starting empty: "));
        }
        // An unreadable list stays stored as it was.
        if (r.logged) {
            EXPECT_EQ(preferences->getString("pinned_projects:u1:t1"), QString::fromUtf8(r.stored));
        }
        // Lets go of the listener before the next round resets the container it belongs to.
        pinsSub = Subscription();
    }
}

TEST_F(PinnedProjectsTest, UnpinKeepsTheOthersInOrderAndTheirManagers) {
    store("pinned_projects:u1:t1",
          "[" + row("p1", R"(, "project_manager": {"id": "tm-2"})") + ", " + row("p2") + ", " + row("p3") + ", " +
              row("p2") + "]");
    signInTo("t1");
    watch();
    EXPECT_TRUE(pins().isPinned("p2"));
    EXPECT_EQ(scope().read(pinnedProjectsProvider)[0]->projectManagerId, "tm-2");
    pins().unpin("p2");  // both entries of it
    EXPECT_EQ(pinnedIds(), QStringList({"p1", "p3"}));
    // The list in memory changes at once; the write to the preferences needs the settle.
    settle();
    EXPECT_EQ(storedIds("pinned_projects:u1:t1"), QStringList({"p1", "p3"}));
    // The stored row keeps its manager in the form the reader takes.
    EXPECT_TRUE(preferences->getString("pinned_projects:u1:t1")->contains(R"("project_manager":{"id":"tm-2"})"));
    // A new container has to read the row that unpin wrote, which proves the round trip of the
    // manager id.
    container.reset();
    signInTo("t1");
    watch();
    EXPECT_EQ(scope().read(pinnedProjectsProvider)[0]->projectManagerId, "tm-2");

    // Unpinning what is not pinned stores nothing.
    test::waitFor(preferences->remove("pinned_projects:u1:t1"));
    // The key was just removed, so any write made by this call would bring it back.
    pins().unpin("p9");
    settle();
    EXPECT_EQ(preferences->getString("pinned_projects:u1:t1"), std::nullopt);
}

TEST_F(PinnedProjectsTest, EachTeamHasItsOwnListAcrossSwitches) {
    store("pinned_projects:u1:t1", "[" + row("a1") + ", " + row("a2") + "]");
    store("pinned_projects:u1:t2", "[" + row("b1") + "]");
    signInTo("t1");
    watch();
    EXPECT_EQ(pinnedIds(), QStringList({"a1", "a2"}));
    // There is no new watch here: the listener from the first team has to follow the switch by
    // itself.
    signInTo("t2");
    EXPECT_EQ(pinnedIds(), QStringList({"b1"}));
    pins().unpin("b1");
    // Switches back with no settle after the unpin, so a write still under way must land under the
    // key of t2 and not of the team now active.
    signInTo("t1");
    EXPECT_EQ(pinnedIds(), QStringList({"a1", "a2"}));
    settle();
    EXPECT_EQ(storedIds("pinned_projects:u1:t1"), QStringList({"a1", "a2"}));
    // The last pin is gone but the key remains with an empty list; a removed key would give
    // "(nothing)".
    EXPECT_EQ(storedIds("pinned_projects:u1:t2"), QStringList());
}

TEST_F(PinnedProjectsTest, WithoutAStoreTheListLivesInMemory) {
    withPreferences = false;
    signInTo("t1");
    watch();
    EXPECT_TRUE(scope().read(pinnedProjectsProvider).isEmpty());
    // Unpinning from an empty list with no store behind it has to pass quietly.
    pins().unpin("p1");
    EXPECT_TRUE(scope().read(pinnedProjectsProvider).isEmpty());
}

// Saving and deleting one project over a scripted service.
class ProjectActionsTest : public PinnedProjectsTest {
protected:
    ProjectActionsTest() {
        transport->on("GET", "/api/v1/projects/p1", FakeReply::json(200, R"({"done": true, "body": {"id": "p1",
            "name": "Web", "key": "WEB", "status_id": "s1", "budget": 500}})"));
        transport->on("GET", "/api/v1/projects", FakeReply::json(200, R"({"done": true, "body": {"data": []}})"));
        // The handler looks at refuse when the request arrives, so a test can change the answer
        // between two calls. A refusal has status 200 and done false, so the error must come from
        // the body.
        transport->on("PUT", "/api/v1/projects/p1", [this](const HttpRequest&) {
            return FakeReply::json(200, refuse ? R"({"done": false, "message": "Locked"})" : test::kDone);
        });
        transport->on("DELETE", "/api/v1/projects/p1", [this](const HttpRequest&) {
            return FakeReply::json(200, refuse ? R"({"done": false, "message": "Locked"})" : test::kDone);
        });
        store("pinned_projects:u1:t1", "[" + row("p0") + ", " + row("p1") + "]");
        signInTo("t1");
        watch();
        // These listeners keep the list, the raw object and the detail in use, so that a reload of
        // them shows up as GET requests.
        subs.push_back(scope().listen(projectsProvider, [](const auto*, const auto&) {}));
        subs.push_back(scope().listen(rawProjectProvider("p1"), [](const auto*, const auto&) {}));
        subs.push_back(scope().listen(projectDetailProvider("p1"), [](const auto*, const auto&) {}));
        settleUntil([&] { return scope().read(rawProjectProvider("p1")).hasData(); });
        settle();
        // Forgets the requests of the first load; the counts in the tests start from zero.
        transport->clearRequests();
    }
    std::shared_ptr<ProjectActions> actions() { return scope().read(projectActionsProvider("p1")); }
    int reads(const char* path) { return transport->count("GET", path); }

    bool refuse = false;
    std::vector<Subscription> subs;
};

TEST_F(ProjectActionsTest, SaveSendsTheFormAndReloadsWhatShowsIt) {
    const JsonMap raw = scope().read(rawProjectProvider("p1")).value();
    const ProjectForm form = ProjectForm::fromRaw(raw).copyWith([](ProjectFormFields& f) { f.name = "Web shop"; });
    test::waitFor(actions()->save(form, raw));
    settle();
    const QList<HttpRequest> puts = transport->requestsTo("PUT", "/api/v1/projects/p1");
    ASSERT_EQ(puts.size(), 1);
    // The keys follow the raw object (name, key, status_id), and color_code, which it lacks, comes
    // after them.
    EXPECT_TRUE(puts[0].body->startsWith(R"({"name":"Web shop","key":"WEB","status_id":"s1","color_code")"));
    EXPECT_FALSE(puts[0].body->contains("budget"));
    EXPECT_EQ(reads("/api/v1/projects/p1"), 2);  // the raw object and the detail
    EXPECT_EQ(reads("/api/v1/projects"), 1);
    EXPECT_EQ(pinnedIds(), QStringList({"p0", "p1"}));

    // A refused save must leave the loaded values alone, hence no reads at all afterwards.
    refuse = true;
    transport->clearRequests();
    EXPECT_THROW(test::waitFor(actions()->save(form, raw)), RequestException);
    settle();
    EXPECT_EQ(reads("/api/v1/projects/p1"), 0);
    EXPECT_EQ(reads("/api/v1/projects"), 0);
}

TEST_F(ProjectActionsTest, DeleteUnpinsOnlyWhenTheServiceAgreed) {
    refuse = true;
    EXPECT_THROW(test::waitFor(actions()->deleteProject()), RequestException);
    EXPECT_EQ(pinnedIds(), QStringList({"p0", "p1"}));
    // Nothing watches the actions value: the write holds it until the write has ended.
    refuse = false;
    test::waitFor(actions()->deleteProject());
    settle();
    EXPECT_EQ(pinnedIds(), QStringList({"p0"}));
    EXPECT_EQ(storedIds("pinned_projects:u1:t1"), QStringList({"p0"}));
    // The requests were not cleared between the two attempts, so a count of one also shows that
    // the refused delete reloaded nothing.
    EXPECT_EQ(reads("/api/v1/projects"), 1);
}

TEST_F(ProjectActionsTest, ActionsOfAValueLetGoSendNothing) {
    const std::shared_ptr<ProjectActions> kept = actions();
    settle();  // nothing watched the value: it is gone, and with it the scope the actions reach
    transport->clearRequests();
    // The call fails before anything is sent, so the project stays on the service and in the pins.
    EXPECT_THROW(test::waitFor(kept->deleteProject()), CancelledException);
    EXPECT_EQ(transport->count("DELETE", "/api/v1/projects/p1"), 0);
    EXPECT_EQ(pinnedIds(), QStringList({"p0", "p1"}));
}

}  // namespace
}  // namespace tallowen
