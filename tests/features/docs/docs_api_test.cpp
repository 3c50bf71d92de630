// The documents client through the main HTTP client over a scripted transport: the requests it sends, the
// replies it reads, and how a refused save comes out.
#include <gtest/gtest.h>

#include <functional>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/docs/data/docs_api.h"
#include "tests/features/projects/projects_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Awaits a call and throws its result away, so calls with different result types fit the one
// signature in the table. The task is taken by value to live in the coroutine's own frame, and an
// exception from the call still passes through to the waiter.
template <class T>
QCoro::Task<> docsDrop(QCoro::Task<T> task) {
    co_await std::move(task);
}

// The values are picked to show how reading treats them: 2.9 tells truncation from rounding, the
// microseconds show whether the timestamp survives as text, and the spaces inside "content" show
// that it is written out again in compact form.
const QByteArray kPageReply =
    R"({"done": true, "body": {"id": "d1", "parent_id": null, "position": 2.9, "title": "Plan",
        "updated_at": "2026-01-01T10:00:00.123456Z", "updated_by_name": "Ann",
        "content": {"type": "doc", "content": []},
        "mentions": {"members": {"m1": {"name": "Ann", "avatar_url": null}},
                     "tasks": {"t1": {"name": "Fix", "task_key": "P-1", "unavailable": true}}}}})";

struct DocsSent {
    const char* name;
    // Held as a function so that nothing is sent until the loop has scripted the reply and cleared
    // the earlier requests.
    std::function<QCoro::Task<>()> call;
    QByteArray method;
    QString path;      // with the query
    const char* body;  // nullptr: no body
};

class DocsApiTest : public test::ProjectsFixture {
protected:
    std::shared_ptr<DocsApi> docs() { return scope().read(docsApiProvider); }
    // Takes the path without a query. Scripting the same method and path again replaces the reply,
    // which later tests use to walk one call through several answers.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body, int status = 200) {
        transport->on(method, path, FakeReply::json(status, body));
    }
};

TEST_F(DocsApiTest, EveryCallSendsItsRequest) {
    const auto api = docs();
    // One page reply serves every row, since only the request matters here. It also means the
    // list, search and favourites calls have to get through an object body without throwing.
    const QByteArray pageLike = kPageReply;
    // Ids and search texts have to be escaped: "d/1" becomes d%2F1 so that it stays one path
    // segment, and "a&b" becomes a%26b so that it does not start a new parameter. Bodies are
    // compared as text, so key order counts. A top-level create sends "parent_id" as null, while a
    // rename leaves "content" out altogether.
    const QList<DocsSent> table{
        {"list", [=] { return docsDrop(api->list("p 1")); }, "GET", "/api/v1/project-documents?project_id=p%201", nullptr},
        {"get", [=] { return docsDrop(api->get("d/1")); }, "GET", "/api/v1/project-documents/d%2F1", nullptr},
        {"create top level", [=] { return docsDrop(api->create("p1", std::nullopt, "Untitled")); }, "POST",
         "/api/v1/project-documents", R"({"project_id":"p1","title":"Untitled","parent_id":null})"},
        {"create child", [=] { return docsDrop(api->create("p1", QStringLiteral("d0"), "A")); }, "POST",
         "/api/v1/project-documents", R"({"project_id":"p1","title":"A","parent_id":"d0"})"},
        {"save with content", [=] { return docsDrop(api->update("d1", "v1", "T", QByteArray(R"({"type":"doc"})"))); },
         "PUT", "/api/v1/project-documents/d1", R"({"expected_updated_at":"v1","title":"T","content":{"type":"doc"}})"},
        {"rename", [=] { return docsDrop(api->update("d1", "v1", "T", std::nullopt)); }, "PUT",
         "/api/v1/project-documents/d1", R"({"expected_updated_at":"v1","title":"T"})"},
        {"remove", [=] { return docsDrop(api->remove("d1")); }, "DELETE", "/api/v1/project-documents/d1", nullptr},
        {"duplicate", [=] { return docsDrop(api->duplicate("d1", "Copy")); }, "POST",
         "/api/v1/project-documents/d1/duplicate", R"({"title":"Copy"})"},
        {"favourite", [=] { return api->setFavorite("d1", true); }, "PUT", "/api/v1/project-documents/d1/favorite",
         R"({"favorite":true})"},
        {"unfavourite", [=] { return api->setFavorite("d1", false); }, "PUT", "/api/v1/project-documents/d1/favorite",
         R"({"favorite":false})"},
        {"favourites", [=] { return docsDrop(api->favorites("p1")); }, "GET",
         "/api/v1/project-documents/favorites?project_id=p1", nullptr},
        {"search", [=] { return docsDrop(api->search("p1", "a&b")); }, "GET",
         "/api/v1/project-documents/search?project_id=p1&q=a%26b", nullptr},
        {"reorder", [=] {
             // A move to the top level is written with an explicit null parent, and the items keep
             // the order of the moves.
             return docsDrop(api->reorder("p1", {DocMove{"a", std::nullopt, 0}, DocMove{"b", QStringLiteral("a"), 1}}));
         }, "PUT", "/api/v1/project-documents/reorder",
         R"({"project_id":"p1","items":[{"id":"a","parent_id":null,"position":0},{"id":"b","parent_id":"a","position":1}]})"},
        {"backlinks", [=] { return docsDrop(api->taskBacklinks("t1")); }, "GET",
         "/api/v1/project-documents/task-backlinks/t1", nullptr},
        {"team list", [=] { return docsDrop(api->teamList()); }, "GET", "/api/v1/team-documents", nullptr},
        {"team favourites", [=] { return docsDrop(api->teamFavorites()); }, "GET", "/api/v1/team-documents/favorites",
         nullptr},
        {"team search", [=] { return docsDrop(api->teamSearch("x")); }, "GET", "/api/v1/team-documents/search?q=x",
         nullptr},
    };
    for (const DocsSent& row : table) {
        SCOPED_TRACE(row.name);
        // Replies are scripted by path alone, so the query is cut off here and checked on the sent
        // URL instead.
        reply(row.method, row.path.section(u'?', 0, 0), pageLike);
        // Drops the requests of earlier rows, so that last() can only find one sent by this row.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        // An assertion and not an expectation, because last() on an empty list would be invalid.
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // The fully encoded form is needed to compare escapes such as %2F and %20 as they were
        // sent.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        // "(none)" keeps a request without a body apart from one that sent an empty body.
        EXPECT_EQ(sent.body.value_or("(none)").toStdString(), std::string(row.body ? row.body : "(none)"));
    }
}

TEST_F(DocsApiTest, ReadsPagesListsAndSets) {
    const auto api = docs();
    reply("GET", "/api/v1/project-documents/d1", kPageReply);
    const DocPage page = test::waitFor(api->get("d1"));
    EXPECT_EQ(page.summary.id, "d1");
    // 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(page.summary.position, 2);
    // The text is kept to the last digit because update() sends it back as expected_updated_at,
    // and a reformatted time might no longer match.
    EXPECT_EQ(page.summary.updatedAt, "2026-01-01T10:00:00.123456Z");
    EXPECT_EQ(page.summary.updatedByName, QStringLiteral("Ann"));
    EXPECT_EQ(page.content, QByteArray(R"({"type":"doc","content":[]})"));
    EXPECT_EQ(page.mentions.members.value("m1").name, "Ann");
    EXPECT_TRUE(page.mentions.tasks.value("t1").unavailable);
    EXPECT_EQ(page.mentions.tasks.value("t1").taskKey, QStringLiteral("P-1"));

    // A numeric id is accepted and turned into text, so 7 and the parent_id "7" refer to the same
    // page. A missing position reads as 0.
    reply("GET", "/api/v1/project-documents",
          R"({"done": true, "body": [{"id": 7, "title": "B"}, {"id": "a", "parent_id": "7", "position": 1}]})");
    const QList<DocSummary> pages = test::waitFor(api->list("p1"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].id, "7");
    EXPECT_EQ(pages[0].position, 0);
    EXPECT_EQ(pages[1].parentId, QStringLiteral("7"));

    // Only the page's own id when the reply names no others; the others after it.
    reply("DELETE", "/api/v1/project-documents/d1", R"({"done": true, "body": {}})");
    EXPECT_EQ(test::waitFor(api->remove("d1")), QList<QString>{"d1"});
    reply("DELETE", "/api/v1/project-documents/d1", R"({"done": true, "body": {"deleted_ids": ["d2", 3]}})");
    // The removed page leads the list even though the reply names only the others, and the number
    // 3 comes back as text.
    EXPECT_EQ(test::waitFor(api->remove("d1")), (QList<QString>{"d1", "d2", "3"}));

    // An object where a list of ids is expected gives an empty set, not an error.
    reply("GET", "/api/v1/project-documents/favorites", R"({"done": true, "body": {"d1": true}})");
    EXPECT_TRUE(test::waitFor(api->favorites("p1")).isEmpty());
    reply("GET", "/api/v1/team-documents/favorites", R"({"done": true, "body": ["d1", 2]})");
    EXPECT_EQ(test::waitFor(api->teamFavorites()), (QSet<QString>{"d1", "2"}));

    reply("GET", "/api/v1/team-documents",
          R"({"done": true, "body": [{"id": "d1", "title": "A", "project_id": 5, "project_name": "Web",
              "project_color": "#f00"}]})");
    const QList<DocTeamEntry> team = test::waitFor(api->teamList());
    ASSERT_EQ(team.size(), 1);
    // The first field is the colour, followed by the id and the name. The numeric project_id 5 is
    // read as "5".
    EXPECT_EQ(team[0].project, (DocProject{QStringLiteral("#f00"), "5", "Web"}));

    reply("GET", "/api/v1/team-documents/search",
          R"({"done": true, "body": [{"id": "d1", "title": "A", "snippet": "…a…", "project_name": "Web"}]})");
    EXPECT_EQ(test::waitFor(api->teamSearch("a")),
              (QList<DocSearchHit>{{"d1", QStringLiteral("Web"), "…a…", "A"}}));
}

TEST_F(DocsApiTest, BadRepliesFailAsReadErrors) {
    const auto api = docs();
    // A page reply without a usable id would be saved to ".../null" later.
    for (const QByteArray& body : {QByteArray(R"({"done": true, "body": {"title": "A"}})"),
                                   QByteArray(R"({"done": true, "body": [1]})"),
                                   QByteArray(R"({"done": true, "body": {"id": null}})")}) {
        // Names the body under test in any failure, since all three go through the same line
        // below.
        SCOPED_TRACE(body.toStdString());
        reply("POST", "/api/v1/project-documents", body);
        EXPECT_THROW(test::waitFor(api->create("p1", std::nullopt, "A")), JsonError);
    }
    // A position given as text fails the whole list, although a missing one is read as 0.
    reply("GET", "/api/v1/project-documents", R"({"done": true, "body": [{"id": "a", "position": "3"}]})");
    EXPECT_THROW(test::waitFor(api->list("p1")), JsonError);
    // A numeric parent_id is refused even though a numeric id is converted.
    reply("GET", "/api/v1/project-documents", R"({"done": true, "body": [{"id": "a", "parent_id": 4}]})");
    EXPECT_THROW(test::waitFor(api->list("p1")), JsonError);
    // The status is 200 here, so the failure has to come from "done" being false in the reply.
    reply("PUT", "/api/v1/project-documents/d1/favorite", R"({"done": false, "message": "No"})");
    EXPECT_THROW(test::waitFor(api->setFavorite("d1", true)), RequestException);
}

TEST_F(DocsApiTest, OnlyA409WithAPageIsAConflict) {
    const auto api = docs();
    reply("PUT", "/api/v1/project-documents/d1",
          R"({"done": false, "message": "changed", "body": {"id": "d1", "title": "Theirs", "updated_at": "v9"}})", 409);
    try {
        test::waitFor(api->update("d1", "v1", "Mine", QByteArray("{}")));
        // Reached only when update() returns normally. Without this line a missing conflict would
        // let the test pass.
        ADD_FAILURE() << "no conflict";
    } catch (const DocConflict& conflict) {
        // The conflict carries the page from the reply, here with the title "Theirs" and version
        // "v9", and not the title "Mine" that was being saved.
        EXPECT_EQ(conflict.page().summary.title, "Theirs");
        EXPECT_EQ(conflict.page().summary.updatedAt, "v9");
    }
    // The status is still 409 but the body is a text and not a page, so there is nothing to carry
    // in a conflict and the call fails as an ordinary error.
    reply("PUT", "/api/v1/project-documents/d1", R"({"done": false, "message": "changed", "body": "v9"})", 409);
    EXPECT_THROW(test::waitFor(api->update("d1", "v1", "Mine", std::nullopt)), AppException);
    // A page in the body does not make a conflict by itself: with status 500 it is an ordinary
    // failure.
    reply("PUT", "/api/v1/project-documents/d1", R"({"done": false, "body": {"id": "d1"}})", 500);
    EXPECT_THROW(test::waitFor(api->update("d1", "v1", "Mine", std::nullopt)), AppException);
}

TEST_F(DocsApiTest, BacklinksFailQuietly) {
    // The second entry has no project_id and is dropped, while the first is kept with its missing
    // title read as empty.
    reply("GET", "/api/v1/project-documents/task-backlinks/t1",
          R"({"done": true, "body": [{"id": "d1", "project_id": "p1"}, {"id": "d2"}]})");
    EXPECT_EQ(test::waitFor(scope().future(taskBacklinksProvider(QStringLiteral("t1")))),
              (QList<DocBacklink>{{"d1", "p1", ""}}));
    reply("GET", "/api/v1/project-documents/task-backlinks/t2", R"({"done": false})", 500);
    // Read through the provider, a failed request becomes an empty list, so whoever watches it
    // sees no error.
    EXPECT_TRUE(test::waitFor(scope().future(taskBacklinksProvider(QStringLiteral("t2")))).isEmpty());
}

TEST(DocMentions, LearnedEntriesWin) {
    DocMentions known;
    known.members.insert("m1", DocMentionedMember{std::nullopt, "Old", false});
    known.tasks.insert("t1", DocMentionedTask{"Task", {}, {}, {}, false});
    DocMentions learned;
    // m1 is in both sets with different names, m2 only in the learned one and t1 only in the known
    // one, which covers replacing, adding and keeping.
    learned.members.insert("m1", DocMentionedMember{std::nullopt, "New", false});
    learned.members.insert("m2", DocMentionedMember{std::nullopt, "Two", true});
    const DocMentions merged = mergeDocMentions(known, learned);
    EXPECT_EQ(merged.members.value("m1").name, "New");
    EXPECT_EQ(merged.members.size(), 2);
    EXPECT_EQ(merged.tasks.size(), 1);
    // The merge builds a new value and leaves its inputs as they were.
    EXPECT_EQ(known.members.value("m1").name, "Old");
}

}  // namespace
}  // namespace tallowen
