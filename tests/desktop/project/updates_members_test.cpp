// The updates thread and the members tab: the thread's rules (day lines, compact messages, the day label
// across a clock change, the spans of a text, task names, addresses that may leave the client), the
// composer's keys and a failed post, the inline editor kept across reloads, the selection and copy of a
// message's text, the members' row menus by user and row, and the member table's query.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <ctime>

#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/members/desk_add_member_dialog.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/widgets/updates/desk_updates_thread.h"
#include "desktop/widgets/updates/update_composer.h"
#include "desktop/widgets/updates/updates_list.h"
#include "desktop/widgets/updates/updates_thread_rules.h"
#include "desktop/utils/desk_texts.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

// Tests plain rule functions with tables of cases, then the updates and members widgets against a
// fake transport that answers HTTP requests with prepared replies. The screen tests share a
// fixture whose constructor registers default replies; a test adds its own, signs in, builds a
// widget on the fixture's scope and shows it. Loading is asynchronous, so a test waits with
// settleUntil for a state or a request count before it checks anything that depends on a reply.
// Some replies read a local variable or a shared list, so a test can change what the service says
// and have the provider load again. The helper here looks the English catalogue up once and shares
// it, so expected texts are English unless a test picks another language.
const AppLocalizations& threadEnglish() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

// Passing std::nullopt as the time builds a message without one, which the day line and compact
// rules treat apart from dated messages.
ProjectUpdate threadMessage(const char* id, const char* user, std::optional<QDateTime> at, bool deleted = false) {
    return ProjectUpdate({.id = id, .userId = QString::fromLatin1(user), .createdAt = at, .isDeleted = deleted});
}

TEST(UpdatesThreadRules, CompactWithinFiveWholeMinutesOfTheSameLiveAuthor) {
    // The time has no zone given, so it is local time. Ten in the morning leaves the few added
    // minutes far from midnight, so no day change can disturb the table's cases.
    const QDateTime start(QDate(2026, 5, 4), QTime(10, 0));
    const ProjectUpdate first = threadMessage("a", "u1", start);
    // The limit is exclusive: 299 seconds are four whole minutes and stay compact, 300 seconds are
    // five and do not. The later rows stay well inside the limit where they have a time, so the
    // author, the deletion or the missing time alone decides them.
    const struct {
        const char* name;
        ProjectUpdate older;
        ProjectUpdate message;
        bool compact;
    } table[] = {
        {"4:59 later", first, threadMessage("b", "u1", start.addSecs(299)), true},
        {"5:00 later", first, threadMessage("b", "u1", start.addSecs(300)), false},
        {"another author", first, threadMessage("b", "u2", start.addSecs(10)), false},
        {"after a deleted message", threadMessage("a", "u1", start, true), threadMessage("b", "u1", start.addSecs(30)), false},
        {"without a time", first, threadMessage("b", "u1", std::nullopt), false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The day line is worked out first because threadIsCompact takes it as an input. For the
        // message without a time it is false, so there the missing time itself must prevent the
        // compact form.
        const bool dayLine = threadNeedsDayLine(&row.older, row.message);
        EXPECT_EQ(threadIsCompact(&row.older, row.message, dayLine), row.compact);
    }
    // The oldest message with a time has a day line; one without a time never; the next one gets one.
    EXPECT_TRUE(threadNeedsDayLine(nullptr, first));
    // A timeless message gets no day line, yet it breaks the run: the rule compares with the
    // direct predecessor alone, so the next dated message gets a line even if it falls on the same
    // day as the messages before.
    const ProjectUpdate timeless = threadMessage("t", "u1", std::nullopt);
    EXPECT_FALSE(threadNeedsDayLine(&first, timeless));
    EXPECT_TRUE(threadNeedsDayLine(&timeless, threadMessage("c", "u1", start.addSecs(60))));
    // Exactly one calendar day later at the same hour is a new day.
    EXPECT_TRUE(threadNeedsDayLine(&first, threadMessage("d", "u1", start.addDays(1))));
}

TEST(UpdatesThreadRules, YesterdayIsTheCalendarDayBeforeEvenAfterTheClockChange) {
    // The zone must be set before the first QDateTime below is built, because a date and time
    // without a zone are read as local. tzset makes the C library take up the changed variable.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QLocale locale(QStringLiteral("en_US"));
    // 29 March 2026 has 23 hours in Berlin: now minus 24 hours is still the 28th.
    const QDateTime now(QDate(2026, 3, 30), QTime(0, 30));
    // This is 23 hours and 20 minutes before now. Now minus 24 hours is 23:30 on the 28th, so a
    // label that compared with that moment's date would miss the 29th.
    EXPECT_EQ(threadDayLabel(threadEnglish(), QDateTime(QDate(2026, 3, 29), QTime(0, 10)), now, locale), "Yesterday");
    // Only 31 minutes have passed here, but midnight lies between, so the calendar day decides and
    // not the elapsed time.
    EXPECT_EQ(threadDayLabel(threadEnglish(), QDateTime(QDate(2026, 3, 29), QTime(23, 59)), now, locale), "Yesterday");
    EXPECT_EQ(threadDayLabel(threadEnglish(), QDateTime(QDate(2026, 3, 30), QTime(0, 1)), now, locale), "Today");
    // This is 24 and a half hours before now. Rounding the hours to one day would say "Yesterday",
    // while the calendar says two days back, which gets the full date.
    EXPECT_EQ(threadDayLabel(threadEnglish(), QDateTime(QDate(2026, 3, 28), QTime(23, 0)), now, locale), "March 28, 2026");
}

// Days are the computer's: two messages an hour apart fall on one day in one zone and on two in another.
TEST(UpdatesThreadRules, DayLinesAndLabelsFollowTheComputersTimeZone) {
    const QLocale locale(QStringLiteral("en_US"));
    // Both times are fixed in UTC, so the zones set below change the local day and never the
    // moments themselves.
    const ProjectUpdate before =
        threadMessage("a", "u1", QDateTime(QDate(2026, 3, 30), QTime(9, 30), Qt::UTC));
    const ProjectUpdate after =
        threadMessage("b", "u1", QDateTime(QDate(2026, 3, 30), QTime(10, 30), Qt::UTC));
    {
        // Berlin is at UTC+2 on this date, so the messages fall at 11:30 and 12:30 on the same
        // day. The inner block ends this zone before the next one is set.
        test::ScopedTimeZone zone("Europe/Berlin");
        EXPECT_FALSE(threadNeedsDayLine(&before, after));
        EXPECT_EQ(threadDayLabel(threadEnglish(), *before->createdAt, *after->createdAt, locale), "Today");
    }
    // Kiritimati is at UTC+14: 09:30 UTC is 23:30 on the 30th and 10:30 UTC is 00:30 on the 31st,
    // so midnight falls between the two messages.
    test::ScopedTimeZone zone("Pacific/Kiritimati");
    EXPECT_TRUE(threadNeedsDayLine(&before, after));
    EXPECT_EQ(threadDayLabel(threadEnglish(), *before->createdAt, *after->createdAt, locale), "Yesterday");
    // The clock time must be converted to the local zone as well, or it would read 09:30 beside a
    // day label worked out for Kiritimati.
    EXPECT_EQ(formatSkeleton(*before->createdAt, "Hm", locale), "23:30");
}

TEST(UpdatesThreadRules, SpansTaskNamesAndAddresses) {
    // The mention with an empty name guards the lone "@" near the end of the text: matching "@"
    // plus nothing would turn it into a mention.
    const QList<UpdateMention> mentions = {UpdateMention({.userName = "Ana"}), UpdateMention({.userName = ""})};
    // The link must stop before "<", so "<b>" stays plain text. The address with the upper-case
    // scheme is expected to stay plain text too.
    const QString text = QStringLiteral("see https://x.test/a<b> @Ana HTTPS://y.test @ done");
    QStringList kinds;
    for (const ThreadSpan& span : threadSpans(text, mentions)) {
        // Plain stretches are left out. The other spans are cut from the original text by start
        // and length, which checks the offsets along with the kind.
        if (span.kind == ThreadSpan::Kind::text) continue;
        kinds << QString(span.kind == ThreadSpan::Kind::link ? "link:" : "mention:") + text.mid(span.start, span.length);
    }
    EXPECT_EQ(kinds, QStringList({"link:https://x.test/a", "mention:@Ana"}));

    // The limit is 500 characters including the ellipsis: 500 pass unchanged, while 600 are cut to
    // 499 plus the one ellipsis character. A name of nothing but white space becomes empty.
    EXPECT_EQ(threadTaskName(QString(500, u'a')), QString(500, u'a'));
    EXPECT_EQ(threadTaskName(QString(600, u'a')), QString(499, u'a') + QChar(0x2026));
    EXPECT_EQ(threadTaskName(QStringLiteral("  \n ")), QString());

    // Refused are schemes other than the web's, a web scheme without a host and a bare file name
    // without a scheme. The last two show that neither the prefix nor a familiar ending is enough.
    for (const char* bad : {"file:///etc/passwd", "tallowen://open/x", "javascript:alert(1)", "https://", "notes.pdf"})
        EXPECT_FALSE(threadWebUrl(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(threadWebUrl(QStringLiteral("https://files.example.com/a.png")));
}

TEST(ProjectMembersRules, MenusByUserAndRow) {
    // The users' ids (u1 to u3) differ from the rows' ids (r1 to r4). What ties a user to their
    // own row here is the e-mail address, so these must match exactly where a case speaks of the
    // own row.
    const AuthUser owner({.id = "u1", .email = "own@x.test", .owner = true});
    const AuthUser admin({.id = "u2", .email = "adm@x.test", .isAdmin = true});
    const AuthUser member({.id = "u3", .email = "mem@x.test"});
    const ProjectMemberRow ownerRow({.access = "OWNER", .email = "own@x.test", .id = "r1"});
    const ProjectMemberRow plainRow({.access = "MEMBER", .email = "ann@x.test", .id = "r2"});
    const ProjectMemberRow pendingRow({.access = "MEMBER", .email = "new@x.test", .id = "r3", .isPending = true});
    const ProjectMemberRow adminSelf({.access = "ADMIN", .email = "adm@x.test", .id = "r4"});
    // The remove right and the user's role count separately. A plain member with the right gets
    // remove and nothing else, an admin with it may remove the owner's row but not edit it, and
    // the owner gets no remove on their own row although the right is given. Fields an initializer
    // leaves out keep their defaults, so {} expects no action at all.
    const struct {
        const char* name;
        AuthUser user;
        bool mayRemove;
        ProjectMemberRow row;
        MemberRowActions expected;
    } table[] = {
        {"owner on own owner row", owner, true, ownerRow, {.edit = true}},
        {"admin on the owner row", admin, true, ownerRow, {.remove = true}},
        {"owner on a member", owner, true, plainRow, {true, true, true, true}},
        {"owner on a pending member", owner, false, pendingRow, {.edit = true}},
        {"admin on own row", admin, true, adminSelf, {true, true, true, false}},
        {"member with the remove right", member, true, plainRow, {.remove = true}},
        {"member without it", member, false, plainRow, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(memberRowActions(row.user, row.mayRemove, row.row), row.expected);
    }
    // Being a guest outweighs both the owner flag and an explicit permission.
    const AuthUser guest({.id = "u5", .owner = true, .isGuest = true});
    EXPECT_FALSE(mayAddProjectMembers(guest, true));
    // An explicit answer about the permission wins over the role, so even an owner is refused on
    // false. With no answer yet (nullopt) the role decides: the owner may add, the plain member
    // may not.
    EXPECT_FALSE(mayAddProjectMembers(owner, false));
    EXPECT_TRUE(mayAddProjectMembers(owner, std::nullopt));
    EXPECT_FALSE(mayAddProjectMembers(member, std::nullopt));
}

// The role column names the access level the service sends as the catalogue does, in any letter case;
// a level the catalogue does not know shows as sent.
TEST(MembersTab, RoleTextsComeFromTheCatalogue) {
    const auto german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    // An underscore and a space count as the same, so "PROJECT_MANAGER" and "project manager" find
    // one entry. The unknown "AUDITOR" keeps its capitals in both languages, which shows that the
    // normalised form is for the lookup and not for display.
    const struct {
        const char* level;
        QString english, inGerman;
    } table[] = {
        {"oWnEr", "Owner", "Inhaber"},
        {"MEMBER", "Member", "Mitglied"},
        {"PROJECT_MANAGER", "Project manager", "Projektleitung"},
        {"project manager", "Project manager", "Projektleitung"},
        {"GUEST", "Guest", "Gast"},
        {"AUDITOR", "AUDITOR", "AUDITOR"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(deskAccessLevelText(threadEnglish(), QString::fromLatin1(row.level)), row.english);
        EXPECT_EQ(deskAccessLevelText(*german, QString::fromLatin1(row.level)), row.inGerman);
    }
}

// The service's fixed project statuses are named by the catalogue (one project: singular where the language
// tells); a status the team named itself shows as sent.
TEST(ProjectStatus, FixedStatusesComeFromTheCatalogue) {
    const auto german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    const auto albanian = lookupAppLocalizations(QLocale(QStringLiteral("sq")));
    // Besides letter case and underscores, the lookup ignores spaces around the status, as "
    // Proposed " shows. The service's "Canceled" appears in the catalogue's spelling "Cancelled",
    // so the English text is looked up too and not passed through.
    const struct {
        const char* status;
        // The expected texts hold letters outside ASCII. UTF-16 literals read with fromUtf16 give
        // the same characters whatever narrow encoding the compiler uses.
        const char16_t *english, *inGerman, *inAlbanian;
    } table[] = {
        {"In progress", u"In progress", u"In Bearbeitung", u"Në vazhdim"},
        {"IN_PROGRESS", u"In progress", u"In Bearbeitung", u"Në vazhdim"},
        {"planned", u"Planned", u"Geplant", u"I planifikuar"},
        {"On hold", u"On hold", u"Pausiert", u"Në pritje"},
        {"Completed", u"Completed", u"Abgeschlossen", u"I përfunduar"},
        {"Canceled", u"Cancelled", u"Abgebrochen", u"I anuluar"},
        {" Proposed ", u"Proposed", u"Vorgeschlagen", u"I propozuar"},
        {"Waiting for legal", u"Waiting for legal", u"Waiting for legal", u"Waiting for legal"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.status);
        // fromLatin1 is enough because the statuses in the table are plain ASCII; one with other
        // letters would need another conversion.
        const QString status = QString::fromLatin1(row.status);
        EXPECT_EQ(deskProjectStatusText(threadEnglish(), status), QString::fromUtf16(row.english));
        EXPECT_EQ(deskProjectStatusText(*german, status), QString::fromUtf16(row.inGerman));
        EXPECT_EQ(deskProjectStatusText(*albanian, status), QString::fromUtf16(row.inAlbanian));
    }
}

// The service's fixed project healths are named by the catalogue; one the team named shows as sent.
TEST(ProjectStatus, FixedHealthsComeFromTheCatalogue) {
    const auto german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    // "Not set" is a fixed health with a translation of its own, while "Needs a look" is not in
    // the catalogue and must come back unchanged in both languages.
    const struct {
        const char* health;
        const char16_t *english, *inGerman;
    } table[] = {
        {"On track", u"On track", u"Im Plan"},
        {"AT_RISK", u"At risk", u"Gefährdet"},
        {"off track", u"Off track", u"Außer Plan"},
        {"Not set", u"Not set", u"Nicht festgelegt"},
        {"Needs a look", u"Needs a look", u"Needs a look"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.health);
        const QString health = QString::fromLatin1(row.health);
        EXPECT_EQ(deskProjectHealthText(threadEnglish(), health), QString::fromUtf16(row.english));
        EXPECT_EQ(deskProjectHealthText(*german, health), QString::fromUtf16(row.inGerman));
    }
}

// googletest builds a new fixture object for each test, so replies and request counts start fresh.
// The defaults give an empty thread, two people to mention and a members page without rows; a test
// that needs content registers its own reply for the same address, which then takes the place of
// the default.
class UpdatesScreens : public test::ProjectsFixture {
protected:
    UpdatesScreens() {
        transport->on("GET", "/api/v1/project-comments/project-members/p1",
                      test::FakeReply::json(200, R"({"done": true, "body": [{"id": "a1", "name": "Ana Lima"},
                          {"id": "a2", "name": "Bo"}]})"));
        transport->on("GET", "/api/v1/project-comments/project-comments/p1",
                      test::FakeReply::json(200, R"({"done": true, "body": []})"));
        transport->on("PUT", "/api/v1/project-comments/read/p1", test::FakeReply::json(200, test::kDone));
        // The page has no rows but reports a total of 45. The sort and page test reads the table's
        // query and not its rows, so this is enough for it.
        transport->on("GET", "/api/v1/projects/members/p1",
                      test::FakeReply::json(200, R"({"done": true, "body": {"data": [], "total": 45}})"));
        transport->on("GET", "/api/v1/projects/p1", test::FakeReply::json(200, R"({"done": true, "body": {"id": "p1"}})"));
    }
    // The text goes in key by key, so it passes through the editor's key handling, which opens the
    // suggestions. Setting the text directly would skip that.
    void type(QWidget* target, const QString& text) { QTest::keyClicks(target, text); }
};

TEST_F(UpdatesScreens, ComposerKeysMentionSendAndBreakLines) {
    signInTo(QStringLiteral("t1"));
    UpdateComposer composer(scope(), "p1", {}, {});
    composer.resize(600, 200);
    composer.show();
    QPlainTextEdit* editor = composer.textArea()->editor();
    // Shift+Enter breaks the line; Enter with nothing to send does nothing.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText(), "");
    type(editor, "Hi");
    // The line break must come from the Shift variant alone: the plain Enter before it left the
    // editor empty.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    // "@li" finds "Ana Lima" by her second name, so the match is not tied to the start of the full
    // name, and it ignores letter case.
    type(editor, "@li");
    // The people come from a request, so the suggestions appear some time after the typing.
    settleUntil([&] { return !composer.suggestions().isEmpty(); });
    ASSERT_EQ(composer.suggestions().size(), 1);
    // While suggestions are open, Enter takes the chosen one instead of sending. The typed "@li"
    // is replaced by the full name and a space, and the post count must still be zero.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText(), "Hi\n@Ana Lima ");
    EXPECT_EQ(transport->count("POST", "/api/v1/project-comments"), 0);

    // Enter sends; a failed post keeps the text and the files.
    transport->on("POST", "/api/v1/project-comments", test::FakeReply::json(500, "{}"));
    composer.addFiles({PickedFile{"/x/a.txt", {}, {}, QByteArray("1")}});
    // The upload succeeds, so the failure under test is that of the post itself, after the file
    // has already gone up.
    transport->on("POST", "/api/v1/project-comments/attachment/upload",
                  test::FakeReply::json(200, R"({"done": true, "body": {"url": "https://f/a", "key": "k"}})"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Both conditions are needed. The count rises as soon as the request leaves, while the button
    // is enabled again once the failure has been handled; checking after the count alone could
    // look at the composer too early.
    settleUntil([&] { return transport->count("POST", "/api/v1/project-comments") == 1 && composer.sendButton()->isEnabled(); });
    EXPECT_EQ(editor->toPlainText(), "Hi\n@Ana Lima ");
    EXPECT_EQ(composer.files().size(), 1);
    // The picked mention must be sent with the person's id from the members reply, not just as
    // text, or the service could not tell who is meant.
    const QString body = QString::fromUtf8(*transport->requestsTo("POST", "/api/v1/project-comments").last().body);
    EXPECT_TRUE(body.contains(R"("mentions":[{"id":"a1","name":"Ana Lima"}])")) << body.toStdString();
}

TEST_F(UpdatesScreens, MemberSortKeepsThePageAndSearchResetsIt) {
    signInTo(QStringLiteral("t1"));
    DeskProjectMembers tab(scope(), "p1");
    tab.resize(1100, 600);
    tab.show();
    settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tab.table())->text(QAccessible::Name), "Members");
    DeskPager* pager = tab.findChild<DeskPager*>();
    ASSERT_TRUE(pager);
    // The pager's, table's and search field's signals are emitted directly, in place of clicks.
    // The query must change at once, which is why no waiting stands between a signal and its
    // check.
    emit pager->pageRequested(2);
    EXPECT_EQ(tab.query()->page, 2);
    // Sorting reorders the same 45 members, so page 2 still exists and stays. The false in TlSort
    // stands for descending, as the check of isAscending confirms.
    emit tab.table()->sortRequested(TlSort{QStringLiteral("email"), false});
    EXPECT_EQ(tab.query()->page, 2);
    EXPECT_EQ(tab.query()->field, "email");
    EXPECT_FALSE(tab.query()->isAscending);
    // A search can leave fewer pages than the one shown, so it goes back to page 1.
    emit tab.findChild<DeskSearchField*>()->changed(QStringLiteral("ann"));
    EXPECT_EQ(tab.query()->page, 1);
    EXPECT_EQ(tab.query()->search, "ann");
    // Going to page 3 first makes the next check meaningful: the search has already set page 1, so
    // without this step a page size change that failed to reset the page would go unnoticed.
    emit pager->pageRequested(3);
    emit pager->pageSizeRequested(50);
    EXPECT_EQ(tab.query()->page, 1);
    EXPECT_EQ(tab.query()->size, 50);
    settleUntil([&] { return transport->count("GET", "/api/v1/projects/members/p1") >= 1; });
}

TEST_F(UpdatesScreens, MessagesTakeFocusAndTheMenuKeyOpensTheirActions) {
    // The "{0}" in the second message is a placeholder for the first entry of its mentions, so the
    // row's text must read "Hi @Bo". The messages are a minute apart, so the differing author
    // alone keeps the second from being compact.
    transport->on("GET", "/api/v1/project-comments/project-comments/p1", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello", "created_at": "2026-05-04T10:00:00Z"},
        {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Hi {0}", "mentions": [{"user_name": "Bo"}],
         "created_at": "2026-05-04T10:01:00Z", "edited": true}]})"));
    signInTo(QStringLiteral("t1"));
    DeskUpdatesThread thread(scope(), "p1", {});
    thread.resize(800, 600);
    thread.show();
    settleUntil([&] { return thread.rows().size() == 2; });
    EXPECT_FALSE(thread.rows()[1].compact);  // another author
    // The message by u1 counts as the signed-in user's own.
    EXPECT_TRUE(thread.rows()[1].mine);
    EXPECT_EQ(thread.rows()[1].text, "Hi @Bo");
    // The focus is given with the Tab reason because the test is about arriving by keyboard:
    // without a current message, the list then picks the newest one and shows its actions as if
    // the mouse were over it.
    thread.list()->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(thread.list()->currentIndex().row(), 1);  // the newest message
    EXPECT_EQ(thread.list()->actionsRow(), std::optional<int>(1));
    QTest::keyClick(thread.list(), Qt::Key_Menu);
    // The menu opened by the key belongs to the last of the three buttons, so the popover is
    // looked up by that button as its anchor.
    const QList<TlIconButton*> buttons = thread.list()->hoverActions()->findChildren<TlIconButton*>();
    ASSERT_EQ(buttons.size(), 3);
    TlPopover* menu = TlPopover::openFor(buttons.last());
    ASSERT_TRUE(menu);
    menu->close();
    // Reply from the keyboard's menu path puts the message into the composer.
    thread.reply(thread.rows()[0].update);
    EXPECT_EQ(thread.replyTarget().value()->id, "m1");
}

// A message deleted while the thread is open is announced on its row, which then reads as deleted; the other
// rows say nothing.
TEST_F(UpdatesScreens, AMessageDeletedMeanwhileIsAnnounced) {
    // The handler below captures this variable by reference and reads it at each request.
    // Assigning a new text changes what the next load receives, and the variable must live as long
    // as requests can come.
    QByteArray reply = R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello", "created_at": "2026-05-04T10:00:00Z"},
        {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Hi", "created_at": "2026-05-04T10:01:00Z"}]})";
    transport->on("GET", "/api/v1/project-comments/project-comments/p1",
                  [&reply](const HttpRequest&) { return test::FakeReply::json(200, reply); });
    signInTo(QStringLiteral("t1"));
    DeskUpdatesThread thread(scope(), "p1", {});
    thread.resize(800, 600);
    thread.show();
    settleUntil([&] { return thread.rows().size() == 2; });
    QList<int> renamed;
    // The hook is set after the first load, so it records what the reload announces and not the
    // initial filling. For a list event, child() is the index of the row concerned.
    tlSetAccessibleHook([&](QAccessibleEvent* event) {
        if (event->type() == QAccessible::NameChanged && event->object() == thread.list()) renamed.append(event->child());
    });
    // The first message now comes back marked as deleted and with empty content; the second is
    // unchanged, so it must cause no event.
    reply = R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "", "is_deleted": true, "created_at": "2026-05-04T10:00:00Z"},
        {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Hi", "created_at": "2026-05-04T10:01:00Z"}]})";
    // Invalidating the provider makes the open thread request its messages again, as it would
    // after a change by someone else.
    scope().invalidate(*projectUpdatesProvider("p1"));
    settleUntil([&] { return thread.rows()[0].update->isDeleted; });
    settle();
    // The hook captures the thread and the local list by reference, so it has to be removed before
    // they go out of scope. An event arriving later would otherwise reach destroyed objects.
    tlSetAccessibleHook({});
    // The comparison is exact: one event for row 0, neither a second one for the same row nor one
    // for the unchanged row.
    EXPECT_EQ(renamed, QList<int>{0});
    const QString text = thread.list()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(text.endsWith(": This message was deleted")) << text.toStdString();
}

// An edit in progress survives the thread loading again after someone posts, reacts, pins or edits: the same
// editor, with what was typed, the caret and the focus.
TEST_F(UpdatesScreens, AnOpenEditorKeepsItsTextAcrossReloads) {
    QByteArray reply = R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello", "created_at": "2026-05-04T10:00:00Z"},
        {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Draft", "created_at": "2026-05-04T10:01:00Z"}]})";
    transport->on("GET", "/api/v1/project-comments/project-comments/p1",
                  [&reply](const HttpRequest&) { return test::FakeReply::json(200, reply); });
    signInTo(QStringLiteral("t1"));
    DeskUpdatesThread thread(scope(), "p1", {});
    thread.resize(800, 600);
    thread.show();
    settleUntil([&] { return thread.rows().size() == 2; });
    thread.startEditing(thread.rows()[1].update);
    settle();
    TlTextArea* area = nullptr;
    // The inline editor is a widget the list places over the message's row. The edited message is
    // the last one at this point, hence the index size minus one, and the lookup gives null while
    // no editor is open.
    const auto editorArea = [&]() -> TlTextArea* {
        QWidget* holder = thread.list()->indexWidget(thread.list()->model()->index(int(thread.rows().size()) - 1, 0));
        return holder ? holder->findChild<TlTextArea*>() : nullptr;
    };
    area = editorArea();
    ASSERT_NE(area, nullptr);
    // The typed text is appended to "Draft", so the editor opens with the saved text and the caret
    // at its end.
    QTest::keyClicks(area->editor(), " and more");
    QTextCursor caret = area->editor()->textCursor();
    // Position 2 is neither the start nor the end, so an editor that was rebuilt or filled again
    // would show itself by a moved caret.
    caret.setPosition(2);
    area->editor()->setTextCursor(caret);
    // A QPointer turns null when its object is deleted. This tells the same editor from a new one
    // with the same text, which a plain pointer could not do without touching freed memory.
    const QPointer<TlTextArea> kept = area;

    // The replies are applied one after another to the same open editor. The edited message m2 is
    // the same in all three. The last one adds a message below it, so its row is no longer the
    // last and the edit has to be kept by message id.
    const QList<std::pair<const char*, QByteArray>> reloads{
        {"a reaction", R"({"done": true, "body": [
            {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello", "created_at": "2026-05-04T10:00:00Z",
             "reactions": [{"emoji": "👍", "count": 1, "users": [{"user_name": "Bo"}]}]},
            {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Draft", "created_at": "2026-05-04T10:01:00Z"}]})"},
        {"a pin and an edit elsewhere", R"({"done": true, "body": [
            {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello!", "edited": true,
             "created_at": "2026-05-04T10:00:00Z", "pinned_at": "2026-05-04T11:00:00Z"},
            {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Draft", "created_at": "2026-05-04T10:01:00Z"}]})"},
        {"a new post", R"({"done": true, "body": [
            {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello!", "created_at": "2026-05-04T10:00:00Z"},
            {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "Draft", "created_at": "2026-05-04T10:01:00Z"},
            {"id": "m3", "user_id": "u2", "created_by": "Bo", "content": "Next", "created_at": "2026-05-04T10:09:00Z"}]})"},
    };
    for (const auto& [what, next] : reloads) {
        SCOPED_TRACE(what);
        reply = next;
        // The count is taken before the reload, and the wait is for it to rise. Without that, the
        // checks could pass on the old state before anything was loaded; the settle afterwards
        // lets the reply reach the list.
        const int before = transport->count("GET", "/api/v1/project-comments/project-comments/p1");
        scope().invalidate(*projectUpdatesProvider("p1"));
        settleUntil([&] { return transport->count("GET", "/api/v1/project-comments/project-comments/p1") > before; });
        settle();
        // A fatal check, because the lines below use the editor through this pointer.
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(kept->editor()->toPlainText(), "Draft and more");
        EXPECT_EQ(kept->editor()->textCursor().position(), 2);
        EXPECT_TRUE(kept->editor()->hasFocus());
        EXPECT_EQ(thread.editingId(), std::optional<QString>("m2"));
    }
    EXPECT_EQ(thread.rows().size(), 3);
    // Cancelling closes it; the next edit starts from the saved text again.
    thread.cancelEditing();
    settle();
    // The editor may be deleted or just hidden after cancelling; both count as closed.
    EXPECT_TRUE(kept.isNull() || !kept->isVisible());
}

// A message's text is selected by a mouse drag or from the keyboard, and the selection is copied.
TEST_F(UpdatesScreens, MessageTextSelectsByMouseAndKeyboardAndCopies) {
    transport->on("GET", "/api/v1/project-comments/project-comments/p1", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "content": "Hello there", "created_at": "2026-05-04T10:00:00Z"},
        {"id": "m2", "user_id": "u1", "created_by": "Ada", "content": "See https://example.com/a now",
         "created_at": "2026-05-04T10:01:00Z"}]})"));
    signInTo(QStringLiteral("t1"));
    DeskUpdatesThread thread(scope(), "p1", {});
    thread.resize(800, 600);
    thread.show();
    settleUntil([&] { return thread.rows().size() == 2; });
    UpdatesList* list = thread.list();
    list->setFocus(Qt::TabFocusReason);
    // Taking the focus by Tab makes the newest message current, so the first one is chosen
    // explicitly for the keyboard part.
    list->setCurrentIndex(list->model()->index(0, 0));
    settle();

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectedText(), "Hello there");
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Hello there");
    // Escape empties the selection, so the arrow keys that follow begin a new one instead of
    // changing "Hello there".
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(list->textSelection().isEmpty());
    // Shift with the arrows grows the selection from the text's start (right) or end (left).
    QTest::keyClick(list, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedText(), "He");
    // The fixed end stays at the start of the text and the moving end jumps to its end, so "He"
    // grows to the whole message.
    QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedText(), "Hello there");
    // With Ctrl the moving end goes back by a word, from position 11 to 6. The space before
    // "there" stays selected.
    QTest::keyClick(list, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(list->selectedText(), "Hello ");

    // A drag from before the text to past its end selects all of it, across the link, and opens nothing.
    const QRect bubble = list->bubbleRect(1);
    ASSERT_FALSE(bubble.isNull());
    // The point lies just inside the bubble, before the first character. The check of
    // textPositionAt proves this; if the bubble's padding changes, that check fails first and this
    // offset needs adjusting.
    const QPoint from(bubble.left() + 13, bubble.center().y());
    const QPoint to(bubble.right() + 8, bubble.center().y());
    ASSERT_EQ(list->textPositionAt(1, from), 0);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The event is built by hand to state its buttons: no button caused the move, but the left one
    // is held. The held button is what makes it a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The release is sent beyond the bubble's right edge, so the selection has to stop at the end
    // of the text even though the pointer went further.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(list->selectedText(), "See https://example.com/a now");
    // A plain click elsewhere clears it; the menu's Copy text stays.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 2));
    EXPECT_TRUE(list->textSelection().isEmpty());
}

TEST_F(UpdatesScreens, AddMemberDialogAddsInvitesAndKeepsAddedRows) {
    transport->on("GET", "/api/v1/team-members/all", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "tm1", "name": "Ann Lee", "email": "ann@x.test"}, {"id": "tm2", "name": "Bob Stone"},
        {"id": "tm3", "name": "Cy In"}]})"));
    // This list is the fake service's memory: the add request appends to it and the members
    // request reads it. Both handlers hold the shared pointer by value, so it lives as long as
    // they do. It starts with tm3, who is therefore a member before the dialog opens.
    auto inProject = std::make_shared<QStringList>(QStringList{"tm3"});
    transport->on("GET", "/api/v1/project-members/p1", [inProject](const HttpRequest&) {
        QByteArrayList rows;
        // A membership has an id of its own beside the team member's: tm3 becomes a row with id
        // "pm-tm3" and team_member_id "tm3". The dialog has to compare the second one.
        for (const QString& id : *inProject)
            rows << R"({"id": "pm-)" + id.toUtf8() + R"(", "team_member_id": ")" + id.toUtf8() + R"("})";
        return test::FakeReply::json(200, R"({"done": true, "body": [)" + rows.join(',') + "]}");
    });
    transport->on("POST", "/api/v1/project-members", [inProject](const HttpRequest& request) {
        *inProject << JsonDocument::parse(*request.body).root()["team_member_id"].toString();
        return test::FakeReply::json(200, test::kDone);
    });
    transport->on("POST", "/api/v1/project-members/invite", test::FakeReply::json(200, test::kDone));
    signInTo(QStringLiteral("t1"));
    auto* content = new DeskAddMemberDialog(scope(), "p1");
    TaskDialogFrame frame(threadEnglish().addMemberAction(), content, {new TlButton(threadEnglish().done())}, 476);
    frame.resize(520, 560);
    frame.show();
    // What the rows show: a kept row hides its Add once the member is added and shows the pill instead.
    const auto shownOf = [&](const auto& widgets) {
        // isHidden tells whether the widget itself was hidden, without regard to its parents.
        // isVisible would also be false if an ancestor was not on screen.
        return std::count_if(widgets.begin(), widgets.end(), [](const QWidget* w) { return !w->isHidden(); });
    };
    const auto buttonsShown = [&] { return shownOf(content->listWidget()->findChildren<TlButton*>()); };
    settleUntil([&] { return buttonsShown() == 2; });  // Cy is in the project already

    content->add(QStringLiteral("tm1"));
    // The id is added once the request has succeeded; the settle after it leaves time for the
    // lists to be read again before the rows are counted.
    settleUntil([&] { return content->added().contains("tm1"); });
    settle();
    // Ann stays, marked added; Bob keeps his button.
    EXPECT_EQ(buttonsShown(), 1);
    // One pill and not two: Cy, who was in the project before the dialog opened, is not marked as
    // added.
    EXPECT_EQ(shownOf(content->listWidget()->findChildren<TlPill*>()), 1);

    // An address of nothing but spaces counts as empty and must send no request.
    content->emailField()->setText(QStringLiteral("  "));
    content->invite();
    EXPECT_EQ(transport->count("POST", "/api/v1/project-members/invite"), 0);
    content->emailField()->setText(QStringLiteral("  new@x.test "));
    content->invite();
    settleUntil([&] { return transport->count("POST", "/api/v1/project-members/invite") == 1; });
    settle();
    // The whole body is compared, so the spaces around the address must be gone and no further
    // field may be sent.
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/project-members/invite").last().body->toStdString(),
              R"({"project_id":"p1","email":"new@x.test"})");
    // The field is emptied after the invitation succeeds, ready for the next address.
    EXPECT_EQ(content->emailField()->text(), "");

    // Tab goes from the search to the rows' Add buttons, then to the dialog's Done.
    frame.activateWindow();
    // Without an active window QApplication::focusWidget() can be null, and the loop below sends
    // its keys to that widget.
    QApplication::setActiveWindow(&frame);
    content->findChild<DeskSearchField*>()->setFocus();
    QStringList walked;
    // Two steps are enough to show the order. Ann's button is hidden since she was added, so the
    // first Tab goes straight to Bob's, and the accessible names identify the stops.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name);
    }
    EXPECT_EQ(walked, (QStringList{"Add Bob Stone", "Done"}));

    // A search by name that matches nobody shows an empty list, not the everyone-added message.
    content->setQuery(QStringLiteral("  ZED "));
    settle();
    EXPECT_EQ(buttonsShown(), 0);
    // The query is trimmed and compared without regard to letter case, so " bob" finds "Bob
    // Stone".
    content->setQuery(QStringLiteral(" bob"));
    settle();
    EXPECT_EQ(buttonsShown(), 1);
    // This part runs when the environment variable names a directory. It clears the search to
    // bring the rows back and saves a picture to look at; the result is not checked.
    if (const QByteArray dir = qgetenv("TALLOWEN_RENDER_DIR"); !dir.isEmpty()) {
        content->setQuery(QString());
        settle();
        frame.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/add-member-dialog.png"));
    }
}

// The members tab's pages are read again as an addition or an invitation lands, while its dialog is still open;
// closing the dialog reads nothing more: its opener does nothing once the dialog closed (which it may do with the
// session, whose values are gone by then).
TEST_F(UpdatesScreens, TheMembersTabShowsAnInvitationAsItLandsAndClosingTheDialogReadsNothing) {
    transport->on("GET", "/api/v1/team-members/all", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "tm1", "name": "Ann Lee", "email": "ann@x.test"}]})"));
    // The dialog's member list stays empty here even after an addition, since this test watches
    // how often the lists are requested and not what they contain.
    transport->on("GET", "/api/v1/project-members/p1", test::FakeReply::json(200, R"({"done": true, "body": []})"));
    transport->on("POST", "/api/v1/project-members", test::FakeReply::json(200, test::kDone));
    transport->on("POST", "/api/v1/project-members/invite", test::FakeReply::json(200, test::kDone));
    signInTo(QStringLiteral("t1"));
    DeskProjectMembers tab(scope(), "p1");
    tab.resize(1100, 700);
    tab.show();
    // Two similar addresses are in play: "projects/members/p1" is the tab's page and
    // "project-members/p1" is the dialog's list. This counts the first one; the second is counted
    // separately before closing.
    const auto pageReads = [&] { return transport->count("GET", "/api/v1/projects/members/p1"); };
    settleUntil([&] { return pageReads() >= 1; });
    settle();
    // The callback given to runFor sets this flag after the dialog has closed, which lets the test
    // wait for the opener's task to end.
    bool closed = false;
    runFor(&tab, showAddProjectMemberDialog(&tab, scope(), "p1"), [&closed] { closed = true; });
    DeskAddMemberDialog* dialog = nullptr;
    // The dialog appears asynchronously as an overlay in the tab's window. The predicate stores
    // what it finds, so the pointer is set once the wait succeeds.
    settleUntil([&] { return (dialog = tab.window()->findChild<DeskAddMemberDialog*>()) != nullptr; });
    ASSERT_TRUE(dialog);
    settle();

    int before = pageReads();
    dialog->emailField()->setText(QStringLiteral("new@x.test"));
    dialog->invite();
    settleUntil([&] { return pageReads() > before; });
    EXPECT_GT(pageReads(), before) << "the invitation landed and the members tab was not read again";
    // The baseline is taken anew, so that the read caused by the invitation is not counted for the
    // addition.
    before = pageReads();
    dialog->add(QStringLiteral("tm1"));
    settleUntil([&] { return pageReads() > before; });
    EXPECT_GT(pageReads(), before) << "the addition landed and the members tab was not read again";
    // Reads still under way have to finish before the counts below are taken, or they would look
    // as if closing the dialog had caused them.
    settle();

    before = pageReads();
    const int listReads = transport->count("GET", "/api/v1/project-members/p1");
    TlOverlayRoute* route = TlOverlayRoute::of(dialog);
    ASSERT_TRUE(route);
    // An empty QVariant closes the overlay without a result.
    route->close(QVariant());
    settleUntil([&] { return closed; });
    // The extra settle gives a late read the chance to show up. The counts are then compared for
    // equality, since a single further request would break the rule.
    settle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(pageReads(), before);
    EXPECT_EQ(transport->count("GET", "/api/v1/project-members/p1"), listReads);
}

// From the keyboard, a message's menu opens what a click on the message opens: its links and files (those
// that may leave the client) and its edit history. A deleted message is read out as deleted.
TEST_F(UpdatesScreens, TheMessageMenuReachesLinksFilesAndTheHistory) {
    // The same link stands twice in the text and must give one menu entry. The second attachment
    // has a file address, which may not leave the client, so its name must not appear. The edited
    // flag is what brings in the history entry.
    transport->on("GET", "/api/v1/project-comments/project-comments/p1", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "m1", "user_id": "u2", "created_by": "Bo", "created_at": "2026-05-04T10:00:00Z", "edited": true,
         "content": "Plan: https://docs.example.com/plan and again https://docs.example.com/plan",
         "attachments": [{"name": "plan.pdf", "url": "https://files.example.com/plan.pdf"},
                         {"name": "secrets", "url": "file:///etc/passwd"}]},
        {"id": "m2", "user_id": "u2", "created_by": "Bo", "content": "gone", "is_deleted": true,
         "created_at": "2026-05-04T10:09:00Z"}]})"));
    signInTo(QStringLiteral("t1"));
    DeskUpdatesThread thread(scope(), "p1", {});
    thread.resize(800, 600);
    thread.show();
    settleUntil([&] { return thread.rows().size() == 2; });
    TlPopover* popover = thread.openMenu(thread.rows()[0].update, thread.list());
    ASSERT_TRUE(popover);
    // qobject_cast gives null if the popover holds something other than a menu, and the fatal
    // check then stops the test before the items are read.
    auto* menu = qobject_cast<TlPopoverMenu*>(popover->content());
    ASSERT_TRUE(menu);
    QStringList labels;
    for (TlPopoverItem* item : menu->items()) labels << item->label();
    EXPECT_EQ(labels.count("https://docs.example.com/plan"), 1);
    EXPECT_TRUE(labels.contains("plan.pdf"));
    EXPECT_FALSE(labels.contains("secrets"));
    ASSERT_TRUE(labels.contains("Edit history"));
    popover->close();

    // The reply still carries the content "gone" for the deleted message. The spoken text must
    // begin with the author's name and end with the deletion notice, where the content of a live
    // message would stand.
    const QString deleted = thread.list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(deleted.startsWith("Bo, ")) << deleted.toStdString();
    EXPECT_TRUE(deleted.endsWith(": This message was deleted")) << deleted.toStdString();
}

}  // namespace
}  // namespace tallowen
