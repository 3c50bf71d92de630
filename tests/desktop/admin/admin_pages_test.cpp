// The administration centre's pages over a scripted service: what the lists ask for, the logo's checks in
// their order, the working week's save, the team dialog's member list, the security log's ranges and
// event names, the organisation's name field after a refused rename, Return in it, and leaving it unsaved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "features/auth/application/social_sign_in.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_overview_page.h"
#include "desktop/pages/admin/desk_admin_security_page.h"
#include "desktop/pages/admin/desk_admin_settings_page.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "desktop/widgets/desk_page_frame.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/freed_during.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "tests/features/auth/auth_test_support.h"

namespace tallowen::test {
namespace {

// Fixture for page tests without a network: the container's service is a scripted transport, its
// time a fixed clock and its browser opener a list of addresses. A test scripts replies by method
// and path, places a page, turns the event loop until the page shows content, then reads the
// requests back from the transport.
class AdminPagesTest : public ::testing::Test {
protected:
    // The overrides go into the options before the container is built, because the options are
    // moved into it. The theme and the clock are attached to the window before a test adds a page,
    // so a page finds both from its first moment.
    void SetUp() override {
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // Records the address and reports success, so a test can count what would have opened
        // without starting a browser.
        options.overrides.push_back(browserOpenerProvider.overrideWithValue([this](const QUrl& url) {
            opened.append(url);
            return true;
        }));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        // The container and the window share one clock object, so code that asks either of them
        // reads the same time, also after a test moves it with setNow().
        tlSetClock(window.get(), &clock);
        column = new QVBoxLayout(window.get());
        window->resize(1280, 800);
    }
    void TearDown() override {
        // Deletes the pages while the container and the transport they use still exist; the
        // members themselves go only after TearDown. The turns that follow let work the pages left
        // in the event queue run out in the same safe order.
        window.reset();
        test::runTurns(5);
    }
    template <class W>
    W* place(W* widget) {
        // The layout makes the window the widget's parent, so the window deletes it and a test
        // must not. Showing the window and handling events once lets the page's queued first steps
        // start before the caller looks at it.
        column->addWidget(widget);
        window->show();
        QCoreApplication::processEvents();
        return widget;
    }
    // Query of the newest GET to the path. It is empty both when nothing was sent and when the
    // address had no query, so tests turn the event loop first and compare against a full query.
    QString lastQuery(const QString& path) const {
        const auto sent = transport->requestsTo("GET", path);
        return sent.isEmpty() ? QString() : sent.last().url.query();
    }
    // Declared first among the members, so it is destroyed last, after the container and the
    // window that may still refer to it.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The afternoon of 20 June 2024 in local time. The dates the security log test expects are
    // counted back from this day, so changing it changes them too.
    FakeClock clock{QDateTime(QDate(2024, 6, 20), QTime(15, 0))};
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    QList<QUrl> opened;
};

const QString kUsers = QStringLiteral("/api/v1/admin-center/organization/users");
const QString kProjects = QStringLiteral("/api/v1/admin-center/organization/projects");

// Follows the query through each control of the users list. The page is moved off the first one
// before a sort, a new page size or a search, so that the return to index=1 can be seen.
TEST_F(AdminPagesTest, UsersAskByEmailThenByNameEachWayAndCountThemselves) {
    transport->on("GET", kUsers, FakeReply::json(200, R"({"done": true, "body": {"total": 1, "data": [
        {"email": "ada@x.test", "name": "Ada"}]}})"));
    auto* page = place(new DeskAdminUsersPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_EQ(lastQuery(kUsers), "index=1&size=10&field=email&order=asc");
    EXPECT_EQ(page->findChild<DeskFinHeader*>()->subtitleLabel()->text(), "1 user");
    // The index goes out as it was set, although the scripted total of 1 would fill only the first
    // page.
    page->setPage(3);
    test::runTurns(5);
    EXPECT_EQ(lastQuery(kUsers), "index=3&size=10&field=email&order=asc");

    // Toggling a column on a fresh sort gives ascending order; toggling the same column again, as
    // below, gives descending.
    const TlSort byName = TlSort().toggledFor(QStringLiteral("name"));
    page->sorted(byName);
    test::runTurns(5);
    EXPECT_EQ(lastQuery(kUsers), "index=1&size=10&field=name&order=asc");
    page->setPage(2);
    page->sorted(byName.toggledFor(QStringLiteral("name")));
    test::runTurns(5);
    EXPECT_EQ(lastQuery(kUsers), "index=1&size=10&field=name&order=desc");
    // Three changes without a turn of the event loop between them. The last request has to carry
    // them all: page 4 falls back to 1, the size is 50, the search is trimmed to "ada", and the
    // name order chosen earlier stays.
    page->setPage(4);
    page->setPageSize(50);
    page->searched(QStringLiteral(" ada "));
    // From here the list is answered as empty, which also checks the plural: a total of 0 reads "0
    // users" where 1 read "1 user".
    transport->on("GET", kUsers, FakeReply::json(200, R"({"done": true, "body": {"total": 0, "data": []}})"));
    ASSERT_TRUE(spinUntil([page] { return page->table()->rowCount() == 0; }, 3000));
    EXPECT_EQ(lastQuery(kUsers), "index=1&size=50&field=name&order=desc&search=ada");
    EXPECT_EQ(page->findChild<DeskFinHeader*>()->subtitleLabel()->text(), "0 users");
}

// This list offers the test no sort to change, so the order must be in the first request and
// survive a change of page.
TEST_F(AdminPagesTest, ProjectsAlwaysAskByNameAscending) {
    transport->on("GET", kProjects, FakeReply::json(200, R"({"done": true, "body": {"total": 0, "data": []}})"));
    auto* page = place(new DeskAdminProjectsPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    EXPECT_EQ(lastQuery(kProjects), "index=1&size=10&field=name&order=asc");
    page->setPage(2);
    test::runTurns(5);
    EXPECT_EQ(lastQuery(kProjects), "index=2&size=10&field=name&order=asc");
    EXPECT_FALSE(page->query().descending);
}

// Encodes a plain white picture in memory. The buffer writes straight into the local byte array,
// so the logo check gets real PNG or JPEG data of an exact pixel size without a file on disk.
QByteArray pictureBytes(int width, int height, const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each case fails at one step at most, so its refusal tells which step spoke: the name's ending,
// then the length, then whether the bytes decode, then the width and height. The limits are tested
// from both sides: 200 x 60 and 800 x 240 pass, while 199 or 59 is too small and 801 or 241 too
// large.
TEST(AdminLogoCheck, EndingsLengthAndSizeAreCheckedInTheirOrder) {
    using R = AdminLogoRefusal;
    const QByteArray fine = pictureBytes(300, 100);
    // A valid picture padded with zero bytes to exactly 5 * 1024 * 1024 = 5,242,880 bytes, the
    // largest length accepted. A PNG reader stops at the picture's end mark, so the padding does
    // not spoil it, and the expected text shows that the padding is encoded along with the rest.
    QByteArray exact = fine;
    exact.append(QByteArray(5'242'880 - fine.size(), '\0'));
    // An expected string is the beginning of the accepted data address, either its head alone or
    // the whole of it; an expected refusal is the exact reason. An empty length means the length
    // was not known beforehand.
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<qint64> length;
        std::variant<QString, R> expected;
    };
    const QString png = QStringLiteral("data:image/png;base64,");
    const QString jpeg = QStringLiteral("data:image/jpeg;base64,");
    const Case cases[] = {
        {"Logo.PNG", fine, {}, png + QString::fromLatin1(fine.toBase64())},
        {"photo.JPG", pictureBytes(300, 100, "JPG"), {}, jpeg},
        {"logo.jpeg", pictureBytes(300, 100, "JPG"), {}, jpeg},
        // Refused by the ending before anything is read: the file does not even exist.
        {".gif", {}, {}, R::badType},
        {"logo.svg", {}, {}, R::badType},
        {"exact.png", exact, {}, png + QString::fromLatin1(exact.toBase64())},
        // One byte more is refused by its length alone, unread.
        {"big.png", {}, 5'242'881, R::tooBig},
        {"min.png", pictureBytes(200, 60), {}, png},
        {"max.png", pictureBytes(800, 240), {}, png},
        {"narrow.png", pictureBytes(199, 100), {}, R::tooSmall},
        {"flat.png", pictureBytes(300, 59), {}, R::tooSmall},
        {"wide.png", pictureBytes(801, 100), {}, R::tooLarge},
        {"tall.png", pictureBytes(300, 241), {}, R::tooLarge},
        {"fake.png", QByteArray("not a picture at all"), {}, R::badType},
    };
    for (const Case& c : cases) {
        PickedFile file;
        // The directory does not exist, so nothing can come from the disk. Bytes are set only when
        // a case has some; the cases without them must be decided by the ending or the known
        // length.
        file.path = QStringLiteral("/nonexistent/") + QString::fromLatin1(c.name);
        if (!c.bytes.isEmpty()) file.bytes = c.bytes;
        file.knownLength = c.length;
        const std::variant<QString, R> result = adminLogoCheck(file);
        if (const auto* prefix = std::get_if<QString>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.name;
            EXPECT_TRUE(std::get<QString>(result).startsWith(*prefix)) << c.name;
            EXPECT_GE(std::get<QString>(result).size(), prefix->size()) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<R>(result)) << c.name;
            EXPECT_EQ(std::get<R>(result), std::get<R>(c.expected)) << c.name;
        }
    }
}

// The set has no order and holds a name that is no weekday. The saved list comes out in the week's
// order without that name, so Sunday, Monday and Someday become Monday, Sunday. Blanks around the
// hours are trimmed, so " 9 " saves as 9.
TEST(AdminSchedule, DaysGoMondayToSundayAndOnlyWholeHoursFromOneToTwentyFourSave) {
    const QSet<QString> days = {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Someday")};
    const std::optional<WorkSchedule> nine = adminScheduleToSave(days, QStringLiteral(" 9 "));
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->days, (QStringList{"Monday", "Sunday"}));
    EXPECT_EQ(nine->hours, 9);
    // One refusal of each kind: a fraction, a number just below and just above the range, a word,
    // nothing, and blanks only. A refusal gives no schedule at all, not one with corrected hours.
    for (const char* refused : {"7.5", "0", "25", "eight", "", "  "})
        EXPECT_EQ(adminScheduleToSave(days, QString::fromLatin1(refused)), std::nullopt) << refused;
    // No working days is a valid choice and gives an empty list, not a refusal; 24 is the highest
    // number of hours accepted.
    EXPECT_EQ(adminScheduleToSave({}, QStringLiteral("24"))->days, QStringList());
}

// Days the service writes in another letter case are the same days: they show ticked and go back under the
// week's own names instead of being dropped by the next save.
TEST_F(AdminPagesTest, WorkingDaysInAnyLetterCaseAreKept) {
    // The card is given three spellings of letter case. Its chips stand in the week's order, so
    // places 0 and 1 are Monday and Tuesday, and place 2, Wednesday, stays unticked.
    auto* card = place(new DeskAdminScheduleCard(*container, WorkSchedule{{"monday", "TUESDAY", "Friday"}, 8}));
    EXPECT_EQ(card->days(), (QSet<QString>{"Monday", "Tuesday", "Friday"}));
    ASSERT_EQ(card->chips().size(), 7);
    EXPECT_TRUE(card->chips().at(0)->isSelected());
    EXPECT_TRUE(card->chips().at(1)->isSelected());
    EXPECT_FALSE(card->chips().at(2)->isSelected());
    EXPECT_EQ(adminScheduleToSave(card->days(), "8")->days, (QStringList{"Monday", "Tuesday", "Friday"}));
}

// Today counts as one of the days, so a range of n days starts n - 1 days back: seven days ending
// on 20 June start on 14 June. Thirty days ending on 1 March 2024 go back 29 days to 1 February,
// because that February has 29 days.
TEST(AdminSecurityRanges, FixedRangesCountCalendarDaysEndingToday) {
    struct Case {
        AdminAuditRange range;
        QDate today;
        QDate from;
    };
    const Case cases[] = {
        {AdminAuditRange::last7, QDate(2024, 6, 20), QDate(2024, 6, 14)},
        // Across the spring and the autumn change of daylight-saving time.
        {AdminAuditRange::last7, QDate(2024, 3, 12), QDate(2024, 3, 6)},
        {AdminAuditRange::last7, QDate(2024, 11, 5), QDate(2024, 10, 30)},
        {AdminAuditRange::last30, QDate(2024, 3, 1), QDate(2024, 2, 1)},
        {AdminAuditRange::last90, QDate(2024, 3, 31), QDate(2024, 1, 2)},
    };
    for (const Case& c : cases) {
        const auto days = adminAuditRangeDays(c.range, c.today);
        ASSERT_TRUE(days);
        EXPECT_EQ(days->first, c.from) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(days->second, c.today);
    }
    // The open range has no first or last day, which is a missing value here, not a pair of empty
    // dates.
    EXPECT_EQ(adminAuditRangeDays(AdminAuditRange::any, QDate(2024, 1, 1)), std::nullopt);
}

// Underscores turn into spaces, those at the ends drop away and the first letter is raised. The
// other letters stay as they are, so "aPI_key" keeps its capitals. A type of underscores alone
// would leave nothing to read and comes back unchanged. The accented case shows that the first
// letter need not be ASCII.
TEST(AdminSecurityNames, EventTypesReadAsWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"login_failed", "Login failed"}, {"__", "__"},       {"_role_changed_", "Role changed"},
        {"", ""},                         {"aPI_key", "API key"}, {"élan_vital", "Élan vital"}};
    for (const auto& [type, text] : cases) EXPECT_EQ(adminHumanize(QString::fromUtf8(type)), QString::fromUtf8(text)) << type;
}

TEST_F(AdminPagesTest, LastSevenDaysOnTheClocksDaySendsLocalDaysAndStartsAtPageOne) {
    const QString path = QStringLiteral("/api/v1/admin-center/organization/audit-log");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"total": 0, "data": []}})"));
    auto* page = place(new DeskAdminSecurityPage(*container));
    ASSERT_TRUE(spinUntil([this, &path] { return transport->count("GET", path) > 0; }, 3000));
    EXPECT_EQ(lastQuery(path), "index=1&size=20");
    // Moves off the first page so that picking a range has to bring it back. Seven days ending on
    // the clock's 20 June then go out as 14 to 20 June, both ends included.
    page->setPage(3);
    page->pickRange(AdminAuditRange::last7);
    test::runTurns(5);
    EXPECT_EQ(lastQuery(path), "index=1&size=20&start_date=2024-06-14&end_date=2024-06-20");
    EXPECT_EQ(page->rangeLabel(), "Last 7 days");
    page->setCustomRange(QDate(2024, 5, 1), QDate(2024, 5, 9));
    EXPECT_EQ(page->rangeLabel(), "May 1, 2024 \u2013 May 9, 2024");
    // Going back to the open range must drop both date parameters, not send them empty.
    page->pickRange(AdminAuditRange::any);
    test::runTurns(5);
    EXPECT_EQ(lastQuery(path), "index=1&size=20");

    // Just after midnight on either side of a change of daylight-saving time, the range still starts six
    // calendar days back (a 24-hour step from midnight would land on the day before).
    const std::pair<QDateTime, const char*> nights[] = {
        {QDateTime(QDate(2024, 3, 12), QTime(0, 30)), "start_date=2024-03-06&end_date=2024-03-12"},
        {QDateTime(QDate(2024, 11, 5), QTime(0, 30)), "start_date=2024-10-30&end_date=2024-11-05"}};
    for (const auto& [now, days] : nights) {
        // The range is worked out from the clock on each pick, so picking the same range again
        // after the clock moves sends new dates. At half past midnight a date taken in UTC would
        // already be the day before in a zone east of Greenwich.
        clock.setNow(now);
        page->pickRange(AdminAuditRange::last7);
        test::runTurns(5);
        EXPECT_EQ(lastQuery(path), QStringLiteral("index=1&size=20&") + QString::fromLatin1(days));
    }
}

// The address comes from the service's answer, so the page asks for it in all three cases and
// decides only then. A local file and a script address must not reach the browser opener; the
// https one must, once.
TEST_F(AdminPagesTest, TheLastExportOpensOnlyAsAWebAddress) {
    const QString log = QStringLiteral("/api/v1/admin-center/organization/audit-log");
    transport->on("GET", log, FakeReply::json(200, R"({"done": true, "body": {"total": 0, "data": []}})"));
    // The latest export's id, x1, is what the page puts into the download path scripted below.
    transport->on("GET", log + QStringLiteral("/export/latest"), FakeReply::json(200, R"({"done": true, "body":
        {"id": "x1", "status": "completed", "can_download": true}})"));
    auto* page = place(new DeskAdminSecurityPage(*container));
    const std::pair<const char*, bool> addresses[] = {{"file:///etc/passwd", false},
                                                      {"javascript:alert(1)", false},
                                                      {"https://files.example.test/audit.csv", true}};
    for (const auto& [address, opens] : addresses) {
        transport->on("GET", log + QStringLiteral("/export/x1/download"),
                      FakeReply::json(200, QByteArray(R"({"done": true, "body": {"url": ")") + address + "\"}}"));
        // Requests add up over the passes of the loop, so the wait compares with the count before
        // this press; waiting for any request at all would end at once from the second pass on.
        const int before = transport->count("GET", log + QStringLiteral("/export/x1/download"));
        opened.clear();
        page->downloadLast();
        ASSERT_TRUE(spinUntil([&] { return transport->count("GET", log + QStringLiteral("/export/x1/download")) > before; }, 3000));
        // The request being counted does not mean its answer has been handled. Without these turns
        // the two refused addresses would pass merely because nothing had happened yet.
        test::runTurns(5);
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << address;
    }
}

// The choices are Admin and Member, with the member's present role put in front when it is neither
// of them. Owner is therefore listed for an owner but not offered to a plain member.
TEST(AdminTeamRoles, ARoleOutsideTheThreeIsOfferedByItsOwnName) {
    const auto l10n = lookupAppLocalizations(QLocale(QLocale::English));
    EXPECT_EQ(adminRoleChoices(QStringLiteral("Team Lead")), (QStringList{"Team Lead", "Admin", "Member"}));
    EXPECT_EQ(adminRoleChoices(QStringLiteral("Owner")), (QStringList{"Owner", "Admin", "Member"}));
    EXPECT_EQ(adminRoleChoices(QStringLiteral("Member")), (QStringList{"Admin", "Member"}));
    EXPECT_EQ(adminRoleName(*l10n, QStringLiteral("Team Lead")), "Team Lead");
    EXPECT_EQ(adminRoleName(*l10n, QStringLiteral("Owner")), "Owner");
}

// Saving replaces the member list as a whole, so members nobody touched have to be sent too, with
// the names and roles they were loaded with.
TEST_F(AdminPagesTest, TeamSettingsSendTheWholeListWithTrimmedOrLoadedNamesAndTheKeptRoles) {
    const QString path = QStringLiteral("/api/v1/admin-center/organization/team/t1");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"name": "Core", "team_members": [
        {"id": "a", "name": "Ann", "email": "ann@x.test", "role_name": "Owner"},
        {"id": "b", "name": "Ben", "email": "ben@x.test", "role_name": "Team Lead"},
        {"id": "c", "name": "Cy", "email": "cy@x.test", "role_name": "Member"},
        {"id": "d", "name": "", "email": "dee@x.test", "pending_invitation": true}]}})"));
    transport->on("PUT", path, FakeReply::json(200, R"({"done": true})"));
    // Holding the answer keeps the dialog in its loading state. Until the release it shows the 7
    // from the team's row and cannot save, since it has no member list to send; afterwards it
    // counts the 4 members loaded.
    transport->hold("GET", path);
    auto* dialog = place(new DeskAdminTeamSettingsDialog(*container, OrgTeamRow{"t1", "Core", {}, 7, {}}));
    EXPECT_EQ(dialog->countLabel()->text(), "Members (7)");
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    transport->release("GET", path);
    ASSERT_TRUE(spinUntil([dialog] { return dialog->isLoaded(); }, 3000));
    EXPECT_EQ(dialog->countLabel()->text(), "Members (4)");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    // Three edits with different results: a typed name is trimmed to "Annie", a blank one falls
    // back to the loaded "Cy", and a new role replaces the old one.
    dialog->setMemberName(QStringLiteral("a"), QStringLiteral("  Annie  "));
    dialog->setMemberName(QStringLiteral("c"), QStringLiteral("   "));
    dialog->setRole(QStringLiteral("c"), QStringLiteral("Admin"));
    dialog->save();
    ASSERT_TRUE(spinUntil([this, &path] { return transport->count("PUT", path) == 1; }, 3000));
    const QByteArray sent = transport->requestsTo("PUT", path).last().body.value_or(QByteArray());
    // Compared byte for byte, so the order of the keys and of the members counts as well. The last
    // member came without a role and goes out as "Member", the empty name stays empty, and a
    // missing pending_invitation is sent as false.
    EXPECT_EQ(sent, QByteArray(R"({"name":"Core","teamMembers":[)"
                               R"({"id":"a","name":"Annie","role_name":"Owner","pending_invitation":false},)"
                               R"({"id":"b","name":"Ben","role_name":"Team Lead","pending_invitation":false},)"
                               R"({"id":"c","name":"Cy","role_name":"Admin","pending_invitation":false},)"
                               R"({"id":"d","name":"","role_name":"Member","pending_invitation":true}]})"));
}

TEST_F(AdminPagesTest, ARefusedRenameKeepsTheFieldOpenWithWhatWasTyped) {
    const QString path = QStringLiteral("/api/v1/admin-center/organization");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"name": "Acme"}})"));
    transport->on("GET", path + QStringLiteral("/admins"), FakeReply::json(200, R"({"done": true, "body": []})"));
    // The refusal comes with status 200 and is told only by "done" being false, so the page has to
    // read the body to know that the rename failed.
    transport->on("PUT", path, FakeReply::json(200, R"({"done": false, "message": "Too long"})"));
    auto* page = place(new DeskAdminOverviewPage(*container));
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    page->startEditing();
    EXPECT_EQ(page->nameField()->text(), "Acme");
    page->nameField()->setText(QStringLiteral("   "));
    // QLineEdit emits textEdited for a person's edits and not for setText(), so the test raises
    // the signal itself to let the page react as it would to typing.
    page->nameField()->lineEdit()->textEdited(QStringLiteral("   "));
    EXPECT_TRUE(page->saveNameButton()->isEnabled());  // a press says what is missing and sends nothing
    page->saveName();
    EXPECT_EQ(page->nameField()->errorText(), "Please enter organization name");
    EXPECT_EQ(transport->count("PUT", path), 0);
    page->nameField()->setText(QStringLiteral("Acme Worldwide Holdings"));
    page->nameField()->lineEdit()->textEdited(QStringLiteral("Acme Worldwide Holdings"));
    page->saveName();
    ASSERT_TRUE(spinUntil([this, &path] { return transport->count("PUT", path) == 1; }, 3000));
    // The first wait ends when the request is sent, this one when its answer has been dealt with.
    // Checking the field in between would find it open whether or not a refusal keeps it open.
    ASSERT_TRUE(spinUntil([page] { return !page->isBusy(); }, 3000));
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->nameField()->text(), "Acme Worldwide Holdings");

    // The same text is saved again without retyping, now with a reply that accepts it, and only
    // that closes the field.
    transport->on("PUT", path, FakeReply::json(200, R"({"done": true})"));
    page->saveName();
    ASSERT_TRUE(spinUntil([page] { return !page->isEditing(); }, 3000));
}

// Return in the name field saves it; a way out of the page with a name typed and not saved asks first, and
// declining keeps the page, the field and the name.
TEST_F(AdminPagesTest, ReturnSavesTheNameAndLeavingWithAnUnsavedOneAsks) {
    const QString path = QStringLiteral("/api/v1/admin-center/organization");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"name": "Acme"}})"));
    transport->on("GET", path + QStringLiteral("/admins"), FakeReply::json(200, R"({"done": true, "body": []})"));
    transport->on("PUT", path, FakeReply::json(200, R"({"done": true})"));
    auto* page = new DeskAdminOverviewPage(*container);
    // The page sits in a notice host of its own instead of the fixture's window. The host is a
    // local, so it is gone before TearDown and before the container.
    TlNoticeHost host(page);
    host.resize(1280, 800);
    // The qualified call runs QWidget's show(), whatever the host itself declares under that name.
    host.QWidget::show();
    // Qt gives keyboard focus only inside the active window, so the window is made active before
    // keys are sent to the field.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(spinUntil([page] { return page->form() == "content"; }, 3000));
    auto router = container->read(deskRouterProvider);
    const QString before = router->location();

    page->startEditing();
    // The pointer is used again after the save and the second startEditing(), so the page has to
    // keep the same line edit while editing closes and opens.
    QLineEdit* edit = page->nameField()->lineEdit();
    // Selecting the old name first makes the typed one replace it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Acme Holdings"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([this, &path] { return transport->count("PUT", path) == 1; }, 3000));
    EXPECT_TRUE(transport->requestsTo("PUT", path).last().body.value_or(QByteArray()).contains("Acme Holdings"));
    ASSERT_TRUE(spinUntil([page] { return !page->isEditing(); }, 3000));
    EXPECT_FALSE(router->hasLeaveGuard());

    // Typed and not saved: leaving asks; declining keeps it all.
    page->startEditing();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Acme Group"));
    ASSERT_TRUE(page->hasUnsavedName());
    router->go(QStringLiteral("/home/inbox"));
    test::runTurns(5);
    // The question is an overlay over the page, opened by the attempt to leave. Closing it with
    // false declines and closing it with true, as further down, agrees.
    TlOverlayRoute* question = TlOverlayHost::find(page)->top();
    ASSERT_NE(question, nullptr);
    question->close(QVariant(false));
    test::runTurns(5);
    EXPECT_EQ(router->location(), before);
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->nameField()->text(), "Acme Group");

    // Agreeing lets the way out run (a team switch goes through the same guard) and drops the name unsent.
    bool left = false;
    // The callback is the way out itself and runs only after the question is answered, so the test
    // waits for the flag before it goes on.
    router->leave([&] { left = true; });
    test::runTurns(5);
    ASSERT_NE(TlOverlayHost::find(page)->top(), nullptr);
    TlOverlayHost::find(page)->top()->close(QVariant(true));
    ASSERT_TRUE(spinUntil([&] { return left; }, 3000));
    // Still the one request from the save with Return: neither declining nor agreeing to leave has
    // sent the second name.
    EXPECT_EQ(transport->count("PUT", path), 1);
    EXPECT_FALSE(page->isEditing());
    EXPECT_FALSE(router->hasLeaveGuard());
}


// A page on the frame whose content holds a field that changes the language, as a language choice on the page
// would: the frame builds its content again in the new language.
class LanguageFieldPage : public DeskPageFrame {
public:
    // start() is called here and not left to the base constructor, because virtual calls reach
    // this class's buildContent() and rebuild() only once its own construction has begun. By then
    // the scope pointer is set too.
    LanguageFieldPage(Container& container, LocalizationScope* scope) : DeskPageFrame(container, false, 2), m_scope(scope) {
        start();
    }
    // Points at the newest field and is overwritten with each build, so a test that wants to
    // follow the old one has to keep its own pointer.
    QLineEdit* field = nullptr;

protected:
    QWidget* buildContent() override {
        field = new QLineEdit(tlCatalogue(this).save());
        // The language changes inside the field's own key event, and the frame replaces its
        // content during that call. Deleting the old field there would let the event return into a
        // freed object.
        connect(field, &QLineEdit::returnPressed, this, [this] { m_scope->setLocale(QLocale(QStringLiteral("de"))); });
        return field;
    }
    // Hands the frame a value that is already there, so the content is built without a request to
    // the service.
    void rebuild() override { showValue(AsyncValue<int>::data(1), [] {}); }

private:
    // Not owned: the test gives the scope to the window as its parent.
    LocalizationScope* m_scope;
};

TEST_F(AdminPagesTest, TheFramesContentThatChangesTheLanguageIsFreedAfterItsOwnEvent) {
    auto* scope = new LocalizationScope(QLocale(QStringLiteral("en")), window.get());
    auto* page = place(new LanguageFieldPage(*container, scope));
    // A QPointer turns null when its object is destroyed, which lets the test tell a hidden field
    // from a freed one.
    QPointer<QLineEdit> field = page->field;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Save");
    field->setFocus();
    // Return triggers the language change from within the field; the field must still exist when
    // the key press has been fully handled.
    EXPECT_FALSE(freedDuring(field, [&] { QTest::keyClick(field, Qt::Key_Return); }));
    // The old content leaves at once and is freed on the next turn; the new one speaks German.
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isHidden());
    // Carries out the pending deleteLater() calls on the spot, which a plain processEvents() at
    // this level would not be sure to do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field);
    ASSERT_NE(page->field, nullptr);
    EXPECT_EQ(page->field->text(), "Speichern");
    EXPECT_EQ(page->content(), page->field);
}

}  // namespace
}  // namespace tallowen::test
