// The analytics hub against the stand-in, rendered to PNG: the nine cards with their figures, the custom
// reports with their menus, renaming, sharing, the default and deleting (each reloading the hub and the
// sidebar), a saved report opened as its report page, and the dashboard places.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/hub/hub_page.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class AnalyticsHubStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en"),
                                         const QString& user = QStringLiteral("owner")) {
        return startScreen({.location = location, .user = user, .theme = theme, .locale = locale});
    }
    // The result is handed to requests() as its starting point, so that just the later ones are
    // counted. It is 0 while nothing has been logged, and the count then starts from the
    // beginning.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Returns the first row whose template has this name, or null. Null is an expected answer too:
    // waiting conditions use it to see a renamed or deleted row come and go.
    static AnalyticsCustomRow* rowNamed(DeskAnAllReportsPage* page, const QString& name) {
        for (AnalyticsCustomRow* row : page->customRows()) {
            if (row->savedTemplate().name == name) return row;
        }
        return nullptr;
    }
    // Presses the button of the open dialog whose text is `label`.
    static bool press(ScreenSession& session, const QString& label) {
        TlOverlayRoute* top = topOverlay(session);
        if (!top) return false;
        // The text shown is compared, so the label must be in the session's language. The first
        // match is clicked and the search ends there, since the click may close the dialog that
        // owns the buttons.
        for (TlButton* button : top->findChildren<TlButton*>()) {
            if (button->text() == label) {
                button->click();
                session.settle();
                return true;
            }
        }
        return false;
    }
    // Asks the provider that feeds the sidebar and not the sidebar's widgets, so a change is seen
    // even if the entry is not drawn.
    static bool sidebarHas(ScreenSession& session, const QString& name) {
        const QList<DeskSavedReport> saved = session.container().read(deskSavedReportsProvider);
        return std::any_of(saved.begin(), saved.end(), [&](const DeskSavedReport& r) { return r.name == name; });
    }
};

TEST_F(AnalyticsHubStandin, CardsLoadTheirReportsOnceAndShowTheirFigures) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Noted before the session starts, because the page loads its reports while starting.
            // The log runs on through the four passes; without this the second pass would count 18
            // series requests where 9 are expected.
            const qint64 since = lastSeq();
            auto session = start(QStringLiteral("/reporting/analytics"), theme, locale);
            auto* page = shownWidget<DeskAnAllReportsPage>(*session);
            ASSERT_NE(page, nullptr);
            // A dash stands in a card until its figure has arrived. The custom rows come from a
            // request of their own, so both are waited for before anything is counted or drawn.
            ASSERT_TRUE(settleFor(*session, [&] {
                return std::none_of(page->cards().begin(), page->cards().end(),
                                    [](AnalyticsHubCard* c) { return c->metricText() == QStringLiteral("—"); }) &&
                       !page->customRows().isEmpty();
            }, 10000));
            // Nine cards make nine series requests, one each, and the list of templates is fetched
            // once. A higher number would mean that a report was loaded twice.
            EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/reporting/analytics/*/series"), "POST", since).size(), 9);
            EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/reporting/analytics/templates"), "GET", since).size(), 1);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-hub-%1-%2.png").arg(theme, locale))));
        }
    }
    auto session = start(QStringLiteral("/reporting/analytics"));
    auto* page = shownWidget<DeskAnAllReportsPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return page->cards()[1]->metricText() != QStringLiteral("—"); }, 10000));
    // The team's 34 projects, one of them at risk (the campaign on hold); the tasks in progress today.
    EXPECT_EQ(page->cards()[0]->metricText(), QStringLiteral("1 of 34"));
    EXPECT_EQ(page->cards()[7]->metricText(), QStringLiteral("82"));  // current WIP

    // A card is one button: Return opens its report.
    page->cards()[6]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->cards()[6], Qt::Key_Return);
    // The key alone must have led to the velocity page; no click is sent.
    EXPECT_NE(shownWidget<DeskAnVelocityPage>(*session), nullptr);
}

TEST_F(AnalyticsHubStandin, CustomRowsOfferTheirActionsToTheirOwner) {
    auto session = start(QStringLiteral("/reporting/analytics"), QStringLiteral("light"), QStringLiteral("de"));
    auto* page = shownWidget<DeskAnAllReportsPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return page->customRows().size() == 2; }, 10000));
    AnalyticsCustomRow* own = rowNamed(page, QStringLiteral("Core velocity"));
    AnalyticsCustomRow* theirs = rowNamed(page, QStringLiteral("Team flow"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(theirs->menuLabels().isEmpty());  // someone else's: no menu
    // Visibility is asked relative to the row, so the answer does not depend on whether the row is
    // scrolled into view or its parents are shown.
    EXPECT_FALSE(theirs->menuButton()->isVisibleTo(theirs));
    EXPECT_TRUE(theirs->subtitle().contains(QStringLiteral("geteilt")));
    // The owner's default template: no "set as default"; the owner of the team may share.
    EXPECT_EQ(own->menuLabels(), (QList<QString>{QStringLiteral("Öffnen"), QStringLiteral("Umbenennen"),
                                                QStringLiteral("Mit dem Arbeitsbereich teilen"),
                                                QStringLiteral("Löschen")}))
        << own->menuLabels().join(QStringLiteral(", ")).toStdString();
    // The row is brought into view with 120 pixels of room above and below, so that the row and
    // its menu can be seen in the picture.
    if (auto* scroll = page->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(own, 0, 120);
    session->settle();
    own->setFocus(Qt::TabFocusReason);
    // The keyboard's menu key opens the same menu as the button would, so the row must have the
    // focus first.
    QTest::keyClick(own, Qt::Key_Menu);
    session->settle();
    // Qt reports a popup here just when a window of popup type is open. The cast gives null for
    // any other widget, and the search through the top-level windows below then takes over.
    auto* menu = QApplication::activePopupWidget() ? qobject_cast<TlMenu*>(QApplication::activePopupWidget()) : nullptr;
    if (!menu) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<TlMenu*>(w); m && m->isVisible()) menu = m;
        }
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(withPopup(*session, menu).save(screenFile(QStringLiteral("analytics-hub-row-menu-light-de.png"))));
    menu->close();

    // Sharing reloads the list: the row says so, in place.
    qint64 since = lastSeq();
    // The signal is sent from the row directly, leaving the menu out, so what is tested is the
    // page's answer to it.
    emit own->shareRequested();
    // The old pointer is read while waiting, so the reload has to update this row and not replace
    // it. The next check confirms that the page still lists the same object under that name.
    ASSERT_TRUE(settleFor(*session, [&] { return own->savedTemplate().isShared; }, 10000));
    EXPECT_EQ(rowNamed(page, QStringLiteral("Core velocity")), own);
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/reporting/analytics/templates/*/share"), "POST", since).size(), 1);
}

TEST_F(AnalyticsHubStandin, RenameAndDeleteAskFirstAndSendOnlyWhatChanged) {
    auto session = start(QStringLiteral("/reporting/analytics"));
    auto* page = shownWidget<DeskAnAllReportsPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return rowNamed(page, QStringLiteral("Core velocity")) != nullptr; }, 10000));
    AnalyticsCustomRow* row = rowNamed(page, QStringLiteral("Core velocity"));
    // The star takes the place of the template's id. Renaming and deleting share this path and
    // differ in the method, PATCH or DELETE.
    const QString renames = QStringLiteral("/api/v1/reporting/analytics/templates/*");

    // Opens the rename dialog for the row, types the text and ends with Return or Escape. It gives
    // false just when no text field came up, so a refused name still counts as a completed
    // attempt.
    const auto rename = [&](const QString& typed, bool confirm) {
        page->renameTemplate(row);
        session->settle();
        auto* field = inTop<QLineEdit>(*session);
        if (!field) return false;
        field->setText(typed);
        if (confirm) QTest::keyClick(field, Qt::Key_Return);
        else QTest::keyClick(field, Qt::Key_Escape);
        session->settle();
        return true;
    };
    qint64 since = lastSeq();
    ASSERT_TRUE(rename(QStringLiteral("Core velocity"), true));  // the same name
    ASSERT_TRUE(rename(QStringLiteral("   "), true));             // empty
    ASSERT_TRUE(rename(QStringLiteral("Other"), false));          // cancelled
    ASSERT_TRUE(rename(QString(61, QLatin1Char('x')), true));     // too long: a notice
    session->settle();
    // One check covers the four attempts above: neither the same name, a blank one, a cancelled
    // one nor one of 61 characters may reach the service.
    EXPECT_TRUE(standin->requests(renames, "PATCH", since).isEmpty());

    ASSERT_TRUE(rename(QStringLiteral("  Sprint pace  "), true));
    ASSERT_TRUE(settleFor(*session, [&] { return rowNamed(page, QStringLiteral("Sprint pace")) != nullptr; }, 10000));
    // The starting point still lies before the refused attempts, so a size of one also shows that
    // none of them was sent late.
    const auto patched = standin->requests(renames, "PATCH", since);
    ASSERT_EQ(patched.size(), 1);
    // The body is compared byte for byte: the spaces around the typed name are gone, and no field
    // besides the name is sent.
    EXPECT_EQ(patched.first().body, QByteArray(R"({"name":"Sprint pace"})"));
    // The sidebar reads its own list, so a rename must reach that list as well as the hub.
    EXPECT_TRUE(sidebarHas(*session, QStringLiteral("Sprint pace")));

    // Delete: cancelled first, then confirmed.
    since = lastSeq();
    // This is the row object found before the rename; it has to have outlived the reload.
    page->deleteTemplate(row);
    session->settle();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-hub-delete-light-en.png"))));
    // Closing the overlay without an answer counts as a cancel, so nothing may be sent.
    closeTopOverlay(*session);
    EXPECT_TRUE(standin->requests(renames, "DELETE", since).isEmpty());
    page->deleteTemplate(row);
    session->settle();
    ASSERT_TRUE(press(*session, QStringLiteral("Delete")));
    ASSERT_TRUE(settleFor(*session, [&] { return rowNamed(page, QStringLiteral("Sprint pace")) == nullptr; }, 10000));
    EXPECT_EQ(standin->requests(renames, "DELETE", since).size(), 1);
    EXPECT_FALSE(sidebarHas(*session, QStringLiteral("Sprint pace")));
}

TEST_F(AnalyticsHubStandin, ASavedReportOpensItsPageAndAGoneOneSaysSo) {
    auto session = start(QStringLiteral("/reporting/analytics"));
    auto* page = shownWidget<DeskAnAllReportsPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return rowNamed(page, QStringLiteral("Core velocity")) != nullptr; }, 10000));
    // Copied out as text before the click leads away from the hub and its rows.
    const QString id = rowNamed(page, QStringLiteral("Core velocity"))->savedTemplate().id;
    QTest::mouseClick(rowNamed(page, QStringLiteral("Core velocity")), Qt::LeftButton);
    auto* custom = shownWidget<DeskAnCustomReportPage>(*session);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->pageKey(), QStringLiteral("custom:") + id);
    // The outer page is there at once, while the report inside it is made later, when the saved
    // template is known.
    ASSERT_TRUE(settleFor(*session, [&] { return custom->reportPage() != nullptr; }, 10000));
    auto* velocity = qobject_cast<DeskAnVelocityPage*>(custom->reportPage());
    ASSERT_NE(velocity, nullptr);
    // The report opens with the period stored in the template, so the saved filters have reached
    // the page.
    EXPECT_EQ(velocity->filterState()->filters().period, AnalyticsPeriod::last14);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-custom-light-en.png"))));
    // Ended by hand so that the next session starts alone; the test keeps to one session at a time
    // throughout.
    session.reset();

    auto gone = start(QStringLiteral("/reporting/analytics/custom/nothing-here"), QStringLiteral("dark"),
                      QStringLiteral("de"));
    auto* empty = shownWidget<DeskAnCustomReportPage>(*gone);
    ASSERT_NE(empty, nullptr);
    TlErrorState* missing = nullptr;
    // The condition also stores what it finds, so the checks below use the very widget that ended
    // the wait.
    ASSERT_TRUE(settleFor(*gone, [&] { return (missing = empty->findChild<TlErrorState*>()) != nullptr; }, 10000));
    // An unknown id must leave the page without a report, not with an empty one.
    EXPECT_EQ(empty->reportPage(), nullptr);
    // The kit's one "not found" view, with the way on to all reports, not an empty search's hint.
    EXPECT_EQ(missing->face(), ErrorFace::notFound);
    ASSERT_NE(missing->wayOnButton(), nullptr);
    EXPECT_EQ(missing->wayOnButton()->text(), tlCatalogue(missing).anAllReports());
    EXPECT_EQ(empty->findChild<TlEmptyState*>(), nullptr);
    EXPECT_TRUE(gone->render().save(screenFile(QStringLiteral("analytics-custom-gone-dark-de.png"))));
    gone.reset();

    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto dashboards = start(QStringLiteral("/reporting/analytics/dashboards"), theme, QStringLiteral("de"));
        ASSERT_NE(shownWidget<DeskAnDashboardsPage>(*dashboards), nullptr);
        EXPECT_TRUE(dashboards->render().save(screenFile(QStringLiteral("analytics-dashboards-%1-de.png").arg(theme))));
    }
    // The last part of the path is the dashboard's id.
    auto one = start(QStringLiteral("/reporting/analytics/dashboards/7"));
    ASSERT_NE(shownWidget<DeskAnDashboardPage>(*one), nullptr);
    EXPECT_TRUE(one->render().save(screenFile(QStringLiteral("analytics-dashboard-light-en.png"))));
}

}  // namespace
}  // namespace tallowen
