// The insights tab over the stand-in's demo project: each segment rendered in both themes and two
// languages with a member's task list open, the member opened by keyboard, and the archived switch
// keeping the open members.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/insights/desk_project_insights.h"
#include "features/insights/presentation/breakdown_card.h"
#include "l10n/gen/app_localizations.h"
#include "features/insights/application/insights_providers.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Opens the insights tab by its route in a whole window and changes it by segment, key press or a
// forced reload, settling so that loads and rebuilds are done before the result is read. Member
// rows are found by their object name, "member:" followed by an id, and that id is then looked for
// in the tab's expandedMembers. The first test opens a member by calling the tab, the other two by
// pressing Return on the row.
const QString kInsightsProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class InsightsStandinTest : public render::StandinScreenTest {
protected:
    // The route leads to the member overview, and tests that need another segment switch with
    // setSegment. The reload test passes a lower height than the default 900, so that its list is
    // long enough to scroll.
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale, QSize size = QSize(1400, 900)) {
        return startScreen({.location = QStringLiteral("/projects/") + kInsightsProject +
                                        QStringLiteral("?tab=project-insights-member-overview"),
                            .theme = theme,
                            .locale = locale,
                            .size = size});
    }
    // The rows of members with tasks, which open their task list.
    static QList<QWidget*> openableRows(DeskProjectInsights* tab) {
        // Strong focus is what tells rows that open from those that don't. Hidden rows are left
        // out because findChildren returns them too. The list is a snapshot: after a reload it has
        // to be fetched again, as rows may have been replaced.
        QList<QWidget*> rows;
        for (QWidget* w : tab->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("member:")) && w->focusPolicy() == Qt::StrongFocus && w->isVisible())
                rows << w;
        return rows;
    }
};

TEST_F(InsightsStandinTest, SegmentsInBothThemesAndLanguages) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = start(theme, locale);
            auto* tab = session->window()->findChild<DeskProjectInsights*>();
            ASSERT_NE(tab, nullptr);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("insights-overview-%1-%2.png").arg(theme, locale))));
            // The priority overview has every priority, by the names the task screens give them.
            auto* priorities = tab->findChildren<BreakdownCard*>().value(1);
            // value(1) is the second card and gives null instead of reading out of range when
            // there are fewer, which this assertion then catches.
            ASSERT_NE(priorities, nullptr);
            QStringList names;
            for (const TlPill* pill : priorities->findChildren<TlPill*>()) names << pill->label();
            // The expected names come from the tab's own catalogue, so one comparison serves both
            // languages. It also fixes the order, from critical down to low.
            const AppLocalizations& l10n = tlCatalogue(tab);
            EXPECT_EQ(names, (QStringList{l10n.deskRpdCritical(), l10n.deskRpdHigh(), l10n.deskRpdMedium(),
                                          l10n.deskRpdLow()}));
            tab->setSegment(DeskProjectInsights::Segment::members);
            session->settle();
            const QList<QWidget*> rows = openableRows(tab);
            ASSERT_FALSE(rows.isEmpty());
            // "member:" is seven characters long, so mid(7) leaves the id: "member:m1" gives "m1".
            const QString member = rows.first()->objectName().mid(7);
            tab->toggleMember(member);
            session->settle();
            EXPECT_TRUE(tab->expandedMembers().contains(member));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("insights-members-%1-%2.png").arg(theme, locale))));
            tab->setSegment(DeskProjectInsights::Segment::tasks);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("insights-tasks-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(InsightsStandinTest, EnterOpensAMemberAndTheSwitchKeepsItOpen) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* tab = session->window()->findChild<DeskProjectInsights*>();
    ASSERT_NE(tab, nullptr);
    tab->setSegment(DeskProjectInsights::Segment::members);
    session->settle();
    QList<QWidget*> rows = openableRows(tab);
    ASSERT_FALSE(rows.isEmpty());
    const QString member = rows.first()->objectName().mid(7);
    QTest::keyClick(rows.first(), Qt::Key_Return);
    session->settle();
    // Compared as a whole set, so a second member opened by the same key would fail as well.
    EXPECT_EQ(tab->expandedMembers(), QSet<QString>{member});
    tab->setArchived(true);
    session->settle();
    EXPECT_EQ(tab->expandedMembers(), QSet<QString>{member});
    // The reloaded list under the member shows the member's tasks again, under the new scope.
    EXPECT_EQ(tab->scope(), (InsightsScope{true, kInsightsProject}));
    // Fetched again because the switch may have rebuilt the rows, leaving the old pointers
    // dangling.
    rows = openableRows(tab);
    ASSERT_FALSE(rows.isEmpty());
    // Space closes what Return opened, so the row toggles by either key.
    QTest::keyClick(rows.first(), Qt::Key_Space);
    session->settle();
    EXPECT_TRUE(tab->expandedMembers().isEmpty());
}

// The members' figures loading again keep the focused row (the same control), the member open under it and
// the scroll position.
TEST_F(InsightsStandinTest, AReloadKeepsTheFocusedMemberRowAndTheScrollPosition) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QSize(1400, 560));
    auto* tab = session->window()->findChild<DeskProjectInsights*>();
    ASSERT_NE(tab, nullptr);
    tab->setSegment(DeskProjectInsights::Segment::members);
    session->settle();
    const QList<QWidget*> rows = openableRows(tab);
    ASSERT_FALSE(rows.isEmpty());
    // A QPointer turns null when its widget is destroyed. That shows whether the row itself lived
    // through the reload, which a plain address could not tell.
    const QPointer<QWidget> row = rows.first();
    const QString member = row->objectName().mid(7);
    row->setFocus();
    QTest::keyClick(row.data(), Qt::Key_Return);
    session->settle();
    auto* scroll = tab->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // setValue stops at the maximum: with a range of 25 the bar would stay at 25, and the check
    // for 40 at the end could not hold.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 40);
    scroll->verticalScrollBar()->setValue(40);
    // Both providers are looked up by the tab's current scope, so it is the figures on screen that
    // load again and not those of another scope.
    session->container().invalidate(*insTasksByMembersProvider(tab->scope()));
    session->container().invalidate(*insMemberStatsProvider(tab->scope()));
    session->settle();
    ASSERT_FALSE(row.isNull());
    // A new row built for the same member would carry the same name, so the one found is compared
    // with the old pointer.
    EXPECT_EQ(tab->findChild<QWidget*>(QStringLiteral("member:") + member), row.data());
    // The window remembers its focus widget even while it is not the active window, so this check
    // needs no activation.
    EXPECT_EQ(session->window()->focusWidget(), row.data());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 40);
    EXPECT_EQ(tab->expandedMembers(), QSet<QString>{member});
}

}  // namespace
}  // namespace tallowen
