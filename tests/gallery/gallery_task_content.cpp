// The task panel's content pieces over scripted replies: a description collapsed, expanded and in its
// editor; the files card; a thread with mentions, reactions, an edited and a deleted comment; the composer
// offering members for a typed "@".
#include <QCoreApplication>
#include <QTimeZone>
#include <QUrlQuery>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_area.h"
#include "features/auth/application/auth_controller.h"
#include "features/docs/presentation/description_view.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/presentation/panel/comment_composer.h"
#include "features/tasks/presentation/panel/comments_section.h"
#include "features/tasks/presentation/panel/desk_description.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "tests/gallery/gallery_pages.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::gallery {

namespace {

// Has to agree with the script in contentScope: the replies for files and comments are registered
// under t1, and the members are loaded for p1.
const TaskKey kContentKey{"p1", "t1"};

// Mixes headings, links, nested and checked list items, a quote, code and inline styles.
// contentScope puts it into JSON and escapes double quotes only, so a backslash or a line break in
// the text would break that reply.
const char* const kLongDescription =
    "<h2>Release checklist</h2><p>Everything that has to happen before <strong>Friday</strong>; see "
    "<a href=\"https://example.com/plan\">the plan</a> or write to "
    "<a href=\"mailto:team@example.com\">the team</a>.</p>"
    "<ol><li data-list=\"ordered\">Freeze the branch</li><li data-list=\"ordered\">Run the <code>smoke</code> "
    "tests</li><li data-list=\"bullet\" class=\"ql-indent-1\">on staging</li><li data-list=\"ordered\">Tag the "
    "build</li><li data-list=\"checked\">Notes written</li><li data-list=\"unchecked\">Notes reviewed</li></ol>"
    "<blockquote>Ship small, ship often.</blockquote><pre>make release VERSION=2.4</pre>"
    "<p>A last paragraph with <em>italic</em>, <u>underlined</u> and <s>struck</s> words.</p>";

const char* const kShortDescription =
    "<h3>Notes</h3><p>Short <strong>bold</strong> text with a <a href=\"https://example.com\">link</a>.</p>"
    "<ol><li data-list=\"bullet\">one</li><li data-list=\"bullet\">two</li></ol>";

// The scripted service of the pieces: one task, its files, its thread and the project's members.
Container& contentScope() {
    // Runs once, on the first call; later calls return the same container, so both pages share its
    // loaded data. It is kept until the process ends, which lets widgets hold references to it.
    static Container* container = [] {
        auto transport = std::make_shared<test::FakeTransport>();
        using test::FakeReply;
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        // Each section shows the task it is given: t1 the long description, t3 the short one, t2 none.
        transport->on("GET", "/api/v1/tasks/info", [](const HttpRequest& request) {
            const QString id = QUrlQuery(request.url).queryItemValue(QStringLiteral("task_id"));
            const QString html = id == u"t1" ? QString::fromUtf8(kLongDescription) : id == u"t3" ? QString::fromUtf8(kShortDescription) : QString();
            // A task without text gets a bare JSON null, not an empty string. Otherwise the HTML
            // is quoted and its own double quotes are escaped: href="x" becomes href=\"x\".
            const QByteArray description = html.isEmpty() ? QByteArray("null") : '"' + html.toUtf8().replace('"', "\\\"") + '"';
            // The raw strings stop around the id and the description to let them in; the closing
            // three braces end the task, the body and the reply.
            return FakeReply::json(200, R"({"done": true, "body": {"task": {"id": ")" + id.toUtf8() +
                                            R"(", "name": "Plan", "project_id": "p1", "description": )" + description + "}}}");
        });
        // The entries differ on purpose: a name with two dots and a capital extension, files
        // without a creation time, and one with neither extension nor size.
        transport->on("GET", "/api/v1/attachments/tasks/t1", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "a1", "name": "Release plan.final.PDF", "size": "1.2 MB", "created_at": "2026-03-04T10:00:00Z"},
            {"id": "a2", "name": "screenshot.png", "size": "320 KB", "created_at": "2026-03-05T09:00:00Z"},
            {"id": "a3", "name": "budget.xlsx", "size": "18 KB"}, {"id": "a4", "name": "README"}]})"));
        transport->on("GET", "/api/v1/team-members/all", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "m1", "name": "Ada Lovelace"}, {"id": "m2", "name": "Ben Okafor"}, {"id": "m3", "name": "Carla Diaz"},
            {"id": "m4", "name": "Dritan Hoxha"}]})"));
        // c1 is by the signed-in user, is edited, and has one reaction with a count but no member
        // list, next to one that includes the user's own m1. c2 is deleted yet still lists a file.
        // c3 has both a file and a reaction.
        transport->on("GET", "/api/v1/task-comments/t1", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "c1", "rawContent": "<p>@Ben Okafor can you check the staging numbers before the freeze?</p>",
             "user_id": "u1", "member_name": "Ada Lovelace", "created_at": "2026-03-05T08:00:00Z", "is_edited": true,
             "reactions": {"like": {"count": 2, "reacted_member_ids": ["m2", "m3"], "reacted_members": ["Ben Okafor", "Carla Diaz"]},
                           "sparkles": {"count": 4},
                           "celebrate": {"count": 1, "reacted_member_ids": ["m1"], "reacted_members": ["Ada Lovelace"]}}},
            {"id": "c2", "rawContent": "<p>oops</p>", "user_id": "u2", "member_name": "Ben Okafor",
             "created_at": "2026-03-05T08:30:00Z", "is_deleted": true, "attachments": [{"id": "f1", "name": "numbers.csv", "size": "4 KB"}]},
            {"id": "c3", "rawContent": "<p>Numbers attached. @Ada Lovelace they look fine.</p>", "user_id": "u2",
             "member_name": "Ben Okafor", "created_at": "2026-03-05T09:10:00Z",
             "attachments": [{"id": "f2", "name": "staging.png", "size": "220 KB"}],
             "reactions": {"insightful": {"count": 1, "reacted_member_ids": ["m1"], "reacted_members": ["Ada Lovelace"]}}}]})"));
        Container::Options options = test::scriptedScope(transport);
        // The ids match the script: u1 wrote comment c1, and m1 is among the members and the
        // reactions.
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = "u1", .name = "Ada Lovelace", .teamId = "team1", .teamMemberId = "m1"})));
        // Static, because the override stores a plain pointer to it and the container outlives
        // this lambda. The time stands still at 10:00 UTC, 50 minutes after the newest comment, so
        // ages come out the same on each run.
        static test::FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0), QTimeZone::utc()));
        options.overrides.push_back(clockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        auto* made = new Container(std::move(options));
        // Static as well, so the subscriptions outlast the lambda and the three providers stay
        // listened to between pages. Listening starts before the waits below.
        static std::vector<Subscription> keep;
        keep.push_back(made->listen(commentsProvider(kContentKey), [](const auto*, const auto&) {}));
        keep.push_back(made->listen(taskAttachmentsProvider(kContentKey), [](const auto*, const auto&) {}));
        keep.push_back(made->listen(projectMembersProvider(QStringLiteral("p1")), [](const auto*, const auto&) {}));
        // Blocks until the replies are in, so the pages are built with files, comments and members
        // at hand.
        test::waitFor(made->future(commentsProvider(kContentKey)));
        test::waitFor(made->future(taskAttachmentsProvider(kContentKey)));
        test::waitFor(made->future(projectMembersProvider(QStringLiteral("p1"))));
        return made;
    }();
    return *container;
}

// Callers cast the panel's layout() to QVBoxLayout without a check, so the layout set here must
// remain one.
QWidget* panelColumn(QWidget* page) {
    auto* column = pageColumn(page);
    auto* panel = new QWidget(page);
    panel->setFixedWidth(560);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(14);
    column->addWidget(panel);
    return panel;
}

void buildDescription(QWidget* page) {
    QWidget* panel = panelColumn(page);
    auto* inner = static_cast<QVBoxLayout*>(panel->layout());
    Container& scope = contentScope();
    inner->addWidget(wrappedCaption(QStringLiteral("collapsed at 120 px, Read more")));
    inner->addWidget(new DeskDescription(scope, kContentKey, QString::fromUtf8(kLongDescription), std::nullopt, true, panel));
    inner->addWidget(wrappedCaption(QStringLiteral("expanded")));
    auto* expanded = new DeskDescription(scope, kContentKey, QString::fromUtf8(kLongDescription), std::nullopt, false, panel);
    inner->addWidget(expanded);
    // view() can be null, so it is checked before the text is unfolded.
    if (expanded->view()) expanded->view()->setExpanded(true);
    inner->addWidget(wrappedCaption(QStringLiteral("empty, for an editor and for a reader")));
    // No text is given for t2 here, and the script answers null for it too, so both sources agree.
    // The two widgets differ just in the flag for editor or reader.
    inner->addWidget(new DeskDescription(scope, TaskKey{"p1", "t2"}, std::nullopt, std::nullopt, true, panel));
    inner->addWidget(new DeskDescription(scope, TaskKey{"p1", "t2"}, std::nullopt, std::nullopt, false, panel));
    inner->addWidget(wrappedCaption(QStringLiteral("the editor")));
    // Uses a task of its own, whose scripted description is this same short text, so opening the
    // editor does not involve the task shown above.
    auto* editing = new DeskDescription(scope, TaskKey{"p1", "t3"}, QString::fromUtf8(kShortDescription), std::nullopt,
                                        true, panel);
    inner->addWidget(editing);
    editing->open();
}

// Files, thread and composer share one key and scope, so the composer can offer the members that
// contentScope has already loaded.
void buildFilesAndThread(QWidget* page) {
    QWidget* panel = panelColumn(page);
    auto* inner = static_cast<QVBoxLayout*>(panel->layout());
    Container& scope = contentScope();
    inner->addWidget(new TaskFilesCard(scope, kContentKey, true, panel));
    inner->addWidget(new CommentsSection(scope, kContentKey, std::nullopt, panel));
    auto* composer = new CommentComposer(scope, kContentKey, panel);
    composer->addFiles({PickedFile{.path = "/home/ada/Pictures/a-rather-long-screenshot-name-2026-03-05.png",
                                   .knownLength = 10}, PickedFile{.path = "/tmp/notes.txt", .knownLength = 3}});
    inner->addWidget(composer);
    // setPlainText leaves the cursor at the start. Moving it to the end puts it right behind the
    // "@", as if the sign had just been typed, and that is where members are offered.
    composer->field()->editor()->setPlainText(QStringLiteral("Thanks @"));
    composer->field()->editor()->moveCursor(QTextCursor::End);
}

}  // namespace

// Whichever page is built first sets up the shared scope; the other finds it ready.
QList<Page> taskContentPages() {
    return {
        {QStringLiteral("task_description"), buildDescription},
        {QStringLiteral("task_files_comments"), buildFilesAndThread},
    };
}

}  // namespace tallowen::gallery
