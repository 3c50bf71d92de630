// The client portal's audit log against the stand-in: the first page and what a filter change does to it,
// the periods on the calendar in New York (Sundays, Mondays, January, a leap February, both changes of the
// clocks), hidden columns kept across a reopening, the client of the route read once, and both exports.
#include <gtest/gtest.h>

#include <QPointer>
#include <QUrlQuery>
#include <optional>

#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_filter_bar.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/audit/audit_page.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_export_files.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

// The reads of the list are matched against this exact path, and the export path is this one with
// "/export" added.
const QString kAuditPath = QStringLiteral("/api/v1/clients/portal/v2/audit");
const QString kJuniper = QStringLiteral("75f22b6e-1e0d-4222-b5d7-198bf9a3189d");  // the fourth organization

class CpAuditStandin : public render::StandinScreenTest {
protected:
    DeskCpAuditPage* open(const QString& location = QStringLiteral("/client-portal/audit-log"),
                          const QString& theme = "light", const QString& locale = "en") {
        // The old session is ended before the new one starts. With the assignment alone the right
        // side would run first, and two sessions would be alive at once.
        session.reset();
        session = startScreen({.location = location, .theme = theme, .locale = locale});
        // The cast gives null when the location shows another kind of screen. An ASSERT cannot
        // stand here, because it returns nothing from a function that must return a pointer, so
        // callers check for null themselves.
        auto* page = qobject_cast<DeskCpAuditPage*>(session->app()->routerView()->screen());
        EXPECT_NE(page, nullptr);
        if (page) EXPECT_TRUE(settled(page));
        return page;
    }
    // Looks at the form alone, not at the rows. A step whose result must be seen in the table
    // waits for its row count instead.
    bool settled(DeskCpAuditPage* page) {
        return settleFor(*session, [page] { return page->form() == u"content"; }, 10000);
    }
    // Gives 0 while nothing has been recorded, so a mark taken before the first request still
    // works as "since".
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    QList<QUrlQuery> reads(const QString& path, qint64 since) {
        QList<QUrlQuery> out;
        for (const auto& r : standin->requests(path, "GET", since)) {
            // The path is compared once more so that a read of the list cannot be mixed up with
            // one of a longer path, such as the export below it.
            if (QString::fromUtf8(r.path) == path) out << QUrlQuery(QString::fromUtf8(r.query));
        }
        return out;
    }
    // Keeps the order of the query and any repeated name, so a comparison with a list checks which
    // parameters were sent, how often and in what order.
    static QStringList keysOf(const QUrlQuery& query) {
        QStringList keys;
        for (const auto& item : query.queryItems()) keys << item.first;
        return keys;
    }
    // Reads the columns the table has at this moment, so a hidden column shows itself by its
    // missing key.
    static QStringList columnKeys(const TlDataTableBase* table) {
        QStringList keys;
        for (const TlColumnSpec& c : table->columnSpecs()) keys << c.key;
        return keys;
    }

    // Belongs to the fixture, not to a test body, so the session and its page outlive the local
    // variables of a test. Whatever local object a page is given must be taken back before the
    // body ends.
    std::unique_ptr<render::ScreenSession> session;
};

TEST_F(CpAuditStandin, TheFirstPageAndAFilterChangeBackToPageOne) {
    // Taken before the page opens, as the first read goes out during open().
    const qint64 since = lastSeq();
    DeskCpAuditPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->table()->rowCount(), 14);
    const QList<QUrlQuery> first = reads(kAuditPath, since);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first().queryItemValue("page"), "1");
    EXPECT_EQ(first.first().queryItemValue("limit"), "20");
    // The whole list of names is compared, so a filter sent with an empty value would fail here
    // too.
    EXPECT_EQ(keysOf(first.first()), (QStringList{"page", "limit"})) << "no filter is sent unset";
    EXPECT_EQ(columnKeys(page->table()), (QStringList{"when", "actor", "event", "target", "client"}));

    // With 10 a page the 14 entries make two pages: entries 1 to 10, then 11 to 14. That is where
    // the 4 rows awaited on page 2 come from.
    page->setPageSize(10);
    ASSERT_TRUE(settled(page));
    page->setPage(2);
    // The row count tells the pages apart, 10 against 4, while the form would read "content" for
    // both.
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 4; }, 10000));
    EXPECT_EQ(page->query().page, 2);
    page->setTypes({"file", "approval"});
    // Checked without waiting: the query changes within setTypes(), before an answer can come.
    EXPECT_EQ(page->query().page, 1) << "a filter change starts again on page 1";
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 4; }, 10000));
    page->setPage(1);
    EXPECT_EQ(page->query().types, (QList<QString>{"file", "approval"})) << "a page keeps the filters";

    // A search of blanks is a filter for the empty view, but no "search" goes out.
    const qint64 beforeBlank = lastSeq();
    page->setSearch(QStringLiteral("   "));
    ASSERT_TRUE(settled(page));
    // The page counts the blanks as typed text, so its filtered state and the request differ on
    // purpose here.
    EXPECT_TRUE(page->isFiltered());
    for (const QUrlQuery& q : reads(kAuditPath, beforeBlank)) EXPECT_FALSE(q.hasQueryItem("search"));

    page->setSearch(QStringLiteral("nothing like this"));
    // Zero rows marks the arrival of the empty answer, so the picture below shows the filtered
    // empty view and not the earlier rows.
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 0; }, 10000));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-audit-empty-filtered-light-en.png"))));
}

TEST_F(CpAuditStandin, RendersFilteredInBothThemesAndLanguages) {
    // Each pair opens a session of its own. The two looks cover both themes and both languages
    // without running the four combinations.
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}}) {
        DeskCpAuditPage* page = open(QStringLiteral("/client-portal/audit-log"), theme, locale);
        ASSERT_NE(page, nullptr);
        page->setSides({"client"});
        page->setCustomRange(QDate(2026, 1, 1), QDate(2026, 1, 31));
        // The side and the range apply together: 5 of the 14 entries are from the client's side
        // and fall in January 2026. Waiting for that number keeps the picture from showing the
        // unfiltered list.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 5; }, 10000));
        // A range set by hand counts as a chosen period, so the chip lights up without
        // choosePeriod().
        EXPECT_TRUE(page->periodChip()->isActive());
        // The theme and the language go into the name, as in cp-audit-filtered-dark-de.png, so the
        // second pass does not overwrite the first picture.
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-audit-filtered-%1-%2.png").arg(theme, locale))));
    }
}

TEST_F(CpAuditStandin, PeriodsAreCalendarDaysInNewYork) {
    // Set before the page opens and kept for the whole test, so that each local day and midnight
    // is New York's and not that of the machine running the test.
    test::ScopedTimeZone zone("America/New_York");
    DeskCpAuditPage* page = open();
    ASSERT_NE(page, nullptr);
    test::FakeClock clock;
    // The page is handed the address of a local clock. The session outlives this body, so the
    // clock is taken off again at the end.
    tlSetClock(page, &clock);
    using P = DeskCpAuditPeriod;
    // "now" is an instant in UTC, while "from" and "to" are local days, both counted in. "why" is
    // printed when a case fails.
    struct Case {
        QDateTime now;  // UTC
        P period;
        QDate from, to;
        const char* why;
    };
    // In the fourth case 18 January 03:00 UTC is 22:00 on Saturday the 17th in New York, so the
    // week is 11 to 17. The March "last week" needs days, not hours: 168 hours before the midnight
    // that opens 15 March (04:00 UTC) is 23:00 on 7 March, because 8 March has 23 hours.
    const Case cases[] = {
        {QDateTime(QDate(2026, 1, 18), QTime(15, 0), Qt::UTC), P::thisWeek, QDate(2026, 1, 18), QDate(2026, 1, 24), "a Sunday starts its week"},
        {QDateTime(QDate(2026, 1, 18), QTime(15, 0), Qt::UTC), P::lastWeek, QDate(2026, 1, 11), QDate(2026, 1, 17), "the week before a Sunday"},
        {QDateTime(QDate(2026, 1, 19), QTime(15, 0), Qt::UTC), P::thisWeek, QDate(2026, 1, 18), QDate(2026, 1, 24), "a Monday's week began yesterday"},
        {QDateTime(QDate(2026, 1, 18), QTime(3, 0), Qt::UTC), P::thisWeek, QDate(2026, 1, 11), QDate(2026, 1, 17), "Sunday 03:00 UTC is still Saturday in New York"},
        {QDateTime(QDate(2026, 1, 10), QTime(15, 0), Qt::UTC), P::lastMonth, QDate(2025, 12, 1), QDate(2025, 12, 31), "January's last month"},
        {QDateTime(QDate(2028, 2, 10), QTime(15, 0), Qt::UTC), P::thisMonth, QDate(2028, 2, 1), QDate(2028, 2, 29), "a leap February"},
        {QDateTime(QDate(2026, 7, 4), QTime(15, 0), Qt::UTC), P::thisYear, QDate(2026, 1, 1), QDate(2026, 12, 31), "the year"},
        {QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC), P::thisWeek, QDate(2026, 3, 8), QDate(2026, 3, 14), "the week the clocks go forward"},
        {QDateTime(QDate(2026, 3, 16), QTime(4, 30), Qt::UTC), P::lastWeek, QDate(2026, 3, 8), QDate(2026, 3, 14), "just after midnight, a week after the change"},
        {QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC), P::thisWeek, QDate(2026, 11, 1), QDate(2026, 11, 7), "the week the clocks go back"},
        {QDateTime(QDate(2026, 11, 8), QTime(5, 30), Qt::UTC), P::lastWeek, QDate(2026, 11, 1), QDate(2026, 11, 7), "just after midnight, after the change back"},
    };
    for (const Case& c : cases) {
        // The clock is set first, because the days are worked out when the period is chosen. A
        // later change of the clock would not move a query already made.
        clock.setNow(c.now);
        page->choosePeriod(c.period);
        // The query is read directly after the choice, with no wait for the service, so the cases
        // test the calendar and not the answers.
        EXPECT_EQ(page->query().from, c.from) << c.why;
        EXPECT_EQ(page->query().to, c.to) << c.why;
    }

    // The window sent ends at the local midnight after the last day, in UTC, also across a change.
    clock.setNow(QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC));
    // The mark follows the loop, yet requests chosen there may still be recorded after it. The
    // search below therefore goes by the window's start and not by position.
    const qint64 since = lastSeq();
    page->choosePeriod(P::thisWeek);
    ASSERT_TRUE(settled(page));
    // The reads of the periods chosen above may still be reaching the stand-in, over connections that keep no
    // order: wait for this period's read among them.
    const auto thisWeeks = [&]() -> std::optional<QUrlQuery> {
        for (const QUrlQuery& q : reads(kAuditPath, since))
            if (q.queryItemValue("date_from", QUrl::FullyDecoded) == u"2026-03-08T05:00:00.000Z") return q;
        // No match yet is an ordinary result here: the wait asks again until the read arrives or
        // the time is up.
        return std::nullopt;
    };
    ASSERT_TRUE(settleFor(*session, [&] { return thisWeeks().has_value(); }, 10000))
        << "no read from the local midnight of 8 March, 05:00 UTC";
    // Midnight of 8 March is still winter time, five hours behind UTC, and midnight of 15 March is
    // summer time, four hours behind. The window is thus 167 hours long; a fixed 168 would end at
    // 05:00.
    EXPECT_EQ(thisWeeks()->queryItemValue("date_to", QUrl::FullyDecoded), "2026-03-15T04:00:00.000Z");

    // One day around each change of 2025 holds its entry.
    for (const QDate day : {QDate(2025, 3, 9), QDate(2025, 11, 2)}) {
        // The same day twice means that whole day, since the last day is counted in. 9 March 2025
        // has 23 hours and 2 November 25, so an end taken as start plus 24 hours would miss by
        // one.
        page->setCustomRange(day, day);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 1; }, 10000)) << day.toString().toStdString();
    }
    // The label follows the last pass of the loop, and a range of one day still names both ends.
    EXPECT_EQ(page->periodLabel(), QStringLiteral("Nov 2, 2025 \u2013 Nov 2, 2025"));

    // A cancelled range picker leaves period, days and page as they were.
    page->setPage(3);
    // A copy of the whole query, compared as one value after the picker closes. Page 3 was set so
    // that an unwanted return to page 1 would show as a difference.
    const AuditQuery before = page->query();
    page->choosePeriod(P::custom);
    // Choosing "custom" opens the picker on top of the page, and it is looked for there at once.
    auto* picker = inTop<TlDateRangePicker>(*session);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->start(), QDate(2025, 11, 2)) << "the current range is preselected";
    // The signal is sent directly, in place of a click on the picker's own button.
    emit picker->cancelled();
    settleFor(*session, [&] { return topOverlay(*session) == nullptr; }, 5000);
    EXPECT_EQ(page->query(), before);
    EXPECT_EQ(page->period(), P::custom);
    // The page goes on living with the fixture's session after this local clock is gone, so it
    // must not keep the pointer.
    tlSetClock(page, nullptr);
}

TEST_F(CpAuditStandin, HiddenColumnsSurviveReopeningAndTheLastOneStays) {
    DeskCpAuditPage* page = open();
    ASSERT_NE(page, nullptr);
    // Hides four of the five columns one after the other, which leaves "target" as the only one
    // shown.
    for (const char* key : {"when", "actor", "event", "client"}) page->toggleColumn(QString::fromLatin1(key));
    EXPECT_EQ(columnKeys(page->table()), QStringList{"target"});
    EXPECT_TRUE(page->columnChip()->isActive());
    // Fetches the chip's entries again at each call, because whether an entry is enabled depends
    // on the columns shown at that moment. The index follows the column order: 0 is "when", 3 is
    // "target".
    const auto entryOf = [page](int index) { return page->columnChip()->children().at(index); };
    EXPECT_FALSE(entryOf(3).isEnabled()) << "the one shown column cannot be hidden";
    EXPECT_TRUE(entryOf(0).isEnabled());
    // The disabled entry guards the menu alone; this call goes round it and shows that the page
    // itself keeps its last column.
    page->toggleColumn(QStringLiteral("target"));
    EXPECT_EQ(columnKeys(page->table()), QStringList{"target"});
    page->toggleColumn(QStringLiteral("client"));
    EXPECT_TRUE(entryOf(3).isEnabled()) << "with two shown, each can go";

    // Away and back: a new page reads the stored set. The page left is watched through a guard, not compared by
    // address: once it is deleted, the new page can be made at the very address it had (a release build's
    // allocator hands the freed block straight back), and a comparison with the old pointer then waited for ever.
    const QPointer<DeskCpAuditPage> left(page);
    session->router().go(QStringLiteral("/client-portal/overview"));
    // Waits until the audit page is off the screen, so that going back builds a new page and does
    // not find the old one still in place.
    ASSERT_TRUE(settleFor(*session, [&] {
        return qobject_cast<DeskCpAuditPage*>(session->app()->routerView()->screen()) == nullptr;
    }, 5000));
    session->router().go(QStringLiteral("/client-portal/audit-log"));
    DeskCpAuditPage* again = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        again = qobject_cast<DeskCpAuditPage*>(session->app()->routerView()->screen());
        // While the old page exists the comparison keeps it out. Once it is deleted the guard
        // gives null, and the test comes down to a page being there with its content loaded.
        return again && again != left.data() && again->form() == u"content";
    }, 10000));
    EXPECT_EQ(columnKeys(again->table()), (QStringList{"target", "client"}));
}

TEST_F(CpAuditStandin, TheRoutesClientIsReadOnce) {
    DeskCpAuditPage* page = open(QStringLiteral("/client-portal/audit-log?organization_id=") + kJuniper);
    ASSERT_NE(page, nullptr);
    // The client named by the location is already in the query when the page has opened, as if
    // chosen in the filter.
    EXPECT_EQ(page->query().clients, QList<QString>{kJuniper});
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 3; }, 10000));
    page->setClients({});
    // All 14 entries return although the location still names the client: nothing has navigated
    // since.
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 14; }, 10000));
    EXPECT_TRUE(page->query().clients.isEmpty()) << "a later build reads the route no more";

    // Starts a new session, so the pointer is replaced along with it. The parameter is present but
    // has no value, which must give no client at all and not a list holding one empty id.
    page = open(QStringLiteral("/client-portal/audit-log?organization_id="));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->query().clients.isEmpty());
}

TEST_F(CpAuditStandin, ExportsSendTheFiltersButNoPaging) {
    DeskCpAuditPage* page = open();
    ASSERT_NE(page, nullptr);
    // A page size that differs from the first display, so that paging has something to leak into
    // the export if it were taken from the query.
    page->setPageSize(10);
    page->setTypes({"access"});
    page->setSearch(QStringLiteral("Ada"));
    ASSERT_TRUE(settled(page));
    QString saved;
    // Stands in for the save dialog: it notes the proposed file name and answers with no path, as
    // a person who cancels would. The noted name doubles as the sign that the export has come as
    // far as the dialog.
    setDeskSaveDialog([&saved](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        saved = fileName;
        co_return std::nullopt;
    });
    const QString exportPath = kAuditPath + QStringLiteral("/export");
    qint64 since = lastSeq();
    page->exportCsv(true);
    ASSERT_TRUE(settleFor(*session, [&saved] { return !saved.isEmpty(); }, 10000));
    // The date is taken from the page's clock in local time, so the expected name follows the same
    // clock as the page.
    EXPECT_EQ(saved, deskExportFileName(QStringLiteral("client-portal-audit-log"),
                                        tlClock(page).now().toLocalTime().date(), QStringLiteral("csv")));
    QList<QUrlQuery> sent = reads(exportPath, since);
    ASSERT_EQ(sent.size(), 1);
    // The two filters and nothing else: neither "page" nor "limit" goes along, though a page size
    // was set above.
    EXPECT_EQ(keysOf(sent.first()), (QStringList{"search", "type"}));

    // Must be emptied first. With the name of the first export still in it, the next wait would
    // end at once.
    saved.clear();
    // A fresh mark, so the first export is not counted among the requests of the second.
    since = lastSeq();
    // With false the filters are left out as well, although the type and the search are still set
    // on the page.
    page->exportCsv(false);
    ASSERT_TRUE(settleFor(*session, [&saved] { return !saved.isEmpty(); }, 10000));
    sent = reads(exportPath, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().isEmpty()) << "everything: no parameter at all";
    setDeskSaveDialog({});
}

}  // namespace
}  // namespace tallowen
