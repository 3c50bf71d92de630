// The delivery tabs over the stand-in's software project: the releases tab with its form, work picker and
// detail, the reports tab in its three reports with the builder and the five views of a custom report,
// rendered in both themes and two languages; a new release whose work cannot be added still lands in the
// list; the detail of a release that is gone closes; delete buttons by role; and an export that reaches the
// save panel with its dated file name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/reports/desk_custom_reports.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "desktop/utils/desk_export.h"
#include "features/projects/data/software_reports.h"
#include "features/releases/data/releases_api.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/focus_marks.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Goes into the route, the provider keys and the direct API calls alike, so the data a test waits
// for belongs to the project that is on screen.
const QString kDeliveryProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

// A test opens the project page with start(), gets the tab or dialog with shownWidget, waits for
// the data and settles the session before it looks at widgets. The order matters: a provider that
// has its data does not mean that the widgets have taken it up yet.
class DeliveryStandinTest : public render::StandinScreenTest {
protected:
    // The save hook and the faults are not part of a session, so they would reach into the next
    // test. The hook set by the export test also captures a local variable by reference, which is
    // gone once the test body has returned.
    void TearDown() override {
        setDeskSaveDialog({});
        // gtest runs TearDown even after a fatal failure in SetUp, so standin can still be null
        // here.
        if (standin) standin->clearFaults();
    }
    // The tab is picked by the query of the route, as it would be by a link. The user is the owner
    // unless a test names another; the window size is fixed, so the layout in the saved pictures
    // does not depend on the caller.
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale, const QString& tab,
                                         const QString& user = QStringLiteral("owner")) {
        return startScreen({.location = QStringLiteral("/projects/") + kDeliveryProject + QStringLiteral("?tab=") + tab,
                            .user = user,
                            .theme = theme,
                            .locale = locale,
                            .size = QSize(1400, 900)});
    }
};

// Draws two of the four combinations, light with English and dark with German, each in a session
// of its own. Overlays are closed on the way, because the next lookup or page change expects the
// tab itself to be in front again.
TEST_F(DeliveryStandinTest, ReleasesAndReportsInBothThemesAndLanguages) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        // The theme alone names the pass, since each theme occurs once.
        SCOPED_TRACE(theme.toStdString());
        // The second pass has to start from the same data as the first.
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale, QStringLiteral("releases"));
        DeskReleases* releases = shownWidget<DeskReleases>(*session);
        ASSERT_NE(releases, nullptr);
        const QList<ProjectRelease> list = test::waitFor(session->container().future(releasesProvider(kDeliveryProject)));
        // The second release, list.at(1), is opened further down.
        ASSERT_GE(list.size(), 2);
        // The provider's future can finish before the table has its rows, so the row count is
        // polled, with a settle() on each try.
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return releases->table()->rows().size() == list.size();
        }, 10000));
        // Only the writing of the picture is checked; its content is not compared with anything.
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("releases-%1-%2.png").arg(theme, locale))));

        releases->openForm(std::nullopt);
        DeskReleaseForm* form = shownWidget<DeskReleaseForm>(*session);
        ASSERT_NE(form, nullptr);
        // Nothing has been typed yet: the form proposes this name by itself when it is opened
        // without a release.
        EXPECT_EQ(form->nameField()->text(), QStringLiteral("v1.2.0"));
        form->setTargetDay(QDate(2026, 3, 20));
        // Made-up ids are enough to draw the form with two picked items. They are taken out again
        // below, so that the picker opens with nothing chosen.
        form->setPickedWork({QStringLiteral("a"), QStringLiteral("b")});
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("releases-form-%1-%2.png").arg(theme, locale))));
        form->setPickedWork({});
        form->addWorkButton()->click();
        DeskWorkPicker* picker = shownWidget<DeskWorkPicker>(*session);
        ASSERT_NE(picker, nullptr);
        // Nothing is picked yet, so there is nothing to add.
        EXPECT_FALSE(picker->addButton()->isEnabled());
        test::waitFor(session->container().read(releasesApiProvider)->available(kDeliveryProject));
        session->settle();
        // The picker opens on its first row, not on Cancel.
        QWidget* focus = session->window()->focusWidget();
        const QList<QWidget*> stops = test::chainStops(picker);
        ASSERT_GE(stops.size(), 3);
        EXPECT_EQ(focus, stops.first());
        // The comparison with the first stop would also hold if a button came first in the chain,
        // so the type is checked as well.
        EXPECT_FALSE(qobject_cast<TlButton*>(focus));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("releases-picker-%1-%2.png").arg(theme, locale))));
        // Two overlays are stacked here: the first call closes the picker, the second the form
        // under it.
        closeTopOverlay(*session);
        closeTopOverlay(*session);

        releases->openDetail(list.at(1));
        DeskReleaseDetail* detail = shownWidget<DeskReleaseDetail>(*session);
        ASSERT_NE(detail, nullptr);
        // The key carries the id of the release just opened, so this waits for the items of that
        // detail and not of another one.
        test::waitFor(session->container().future(releaseItemsProvider(ReleaseItemsKey{kDeliveryProject, list.at(1).id})));
        session->settle();
        EXPECT_TRUE(detail->markButton()->isVisible());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("releases-detail-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);

        // Changes the tab inside the running session, so the provider container stays the same
        // one.
        session->go(QStringLiteral("/projects/") + kDeliveryProject + QStringLiteral("?tab=reports"));
        DeskProjectReports* reports = shownWidget<DeskProjectReports>(*session);
        ASSERT_NE(reports, nullptr);
        const struct {
            DeskProjectReports::Report report;
            const char* name;
        } views[] = {{DeskProjectReports::Report::sprint, "sprint"},
                     {DeskProjectReports::Report::flow, "flow"},
                     {DeskProjectReports::Report::cycle, "cycle"}};
        // All three reports are awaited on each pass, whichever is shown, so no picture is taken
        // while its figures are still loading. The sprint key has no sprint id, which leaves the
        // choice of sprint open.
        for (const auto& view : views) {
            reports->setReport(view.report);
            test::waitFor(session->container().future(sprintReportProvider(SprintReportKey{kDeliveryProject, std::nullopt})));
            test::waitFor(session->container().future(flowReportProvider(kDeliveryProject)));
            test::waitFor(session->container().future(cycleReportProvider(kDeliveryProject)));
            session->settle();
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("reports-%1-%2-%3.png").arg(QString::fromLatin1(view.name), theme, locale))));
        }

        // Launched instead of waited for: the test has to go on while the dialog is open.
        launch("test", showCustomReportBuilder(reports, session->container(), kDeliveryProject));
        DeskCustomReportBuilder* builder = shownWidget<DeskCustomReportBuilder>(*session);
        ASSERT_NE(builder, nullptr);
        // The key is made from the builder's current definition, so this is the preview the
        // builder itself shows; a key with any other definition would wait for different data.
        test::waitFor(session->container().future(
            customReportPreviewProvider(CustomReportPreviewKey{kDeliveryProject, builder->definition()})));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("reports-builder-%1-%2.png").arg(theme, locale))));
        {
            // The display and visibility menus share a line although only the second has a hint under it.
            const AppLocalizations& l10n = tlCatalogue(builder);
            // The chips are found by their accessible names from the builder's own catalogue,
            // which makes the search work in the German pass too. A pointer that stays null means
            // the menu is missing or named differently.
            QWidget* visual = nullptr;
            QWidget* visibility = nullptr;
            for (DeskMenuChip* chip : builder->findChildren<DeskMenuChip*>()) {
                if (chip->accessibleName() == l10n.deskCrVisual()) visual = chip;
                if (chip->accessibleName() == l10n.deskCrVisibility()) visibility = chip;
            }
            ASSERT_NE(visual, nullptr);
            ASSERT_NE(visibility, nullptr);
            // Positions within different parents cannot be compared, so both are mapped into the
            // builder's coordinates first.
            EXPECT_EQ(visual->mapTo(builder, QPoint()).y(), visibility->mapTo(builder, QPoint()).y());
        }
        // A report on sprints has a fixed grouping and no filter, so both menus go out of use with
        // this source.
        builder->setSource(CustomReportSource::sprints);
        session->settle();
        EXPECT_FALSE(builder->groupMenu()->isEnabled());
        EXPECT_FALSE(builder->filterMenu()->isEnabled());
        closeTopOverlay(*session);

        DeskCustomReports* card = shownWidget<DeskCustomReports>(*session);
        ASSERT_NE(card, nullptr);
        const QList<CustomReport> saved = test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
        ASSERT_FALSE(saved.isEmpty());
        // Only the visual differs between the rounds. It is set on a copy, so one saved report
        // serves for five views and the list in saved stays as it was loaded.
        for (const auto& [visual, name] :
             {std::pair{CustomReportVisual::bar, "bar"}, std::pair{CustomReportVisual::line, "line"},
              std::pair{CustomReportVisual::donut, "donut"}, std::pair{CustomReportVisual::table, "table"},
              std::pair{CustomReportVisual::kpi, "kpi"}}) {
            CustomReport report = saved.first();
            report.visual = visual;
            card->open(report);
            DeskCustomReportView* dialog = shownWidget<DeskCustomReportView>(*session);
            ASSERT_NE(dialog, nullptr);
            // An enabled export button is taken as the sign that the view has its data; the
            // picture is drawn only then.
            ASSERT_TRUE(test::waitUntil([&] {
                session->settle();
                return dialog->exportButton()->isEnabled();
            }, 10000));
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("reports-view-%1-%2-%3.png").arg(QString::fromLatin1(name), theme, locale))));
            // Closed before the next round, so that shownWidget finds the new view and not this
            // one.
            closeTopOverlay(*session);
        }
    }
}

// Saving a new release with picked work takes more than one request: the release is created, then
// its work is posted to a path under it. Only the second part fails here, so the release exists
// and has to show up.
TEST_F(DeliveryStandinTest, ANewReleaseWhoseWorkFailsIsStillListed) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("releases"));
    DeskReleases* releases = shownWidget<DeskReleases>(*session);
    ASSERT_NE(releases, nullptr);
    const QList<ReleaseItem> available =
        test::waitFor(session->container().read(releasesApiProvider)->available(kDeliveryProject));
    ASSERT_GE(available.size(), 3);
    // The wildcard takes the place of the release id, which is not known before the release is
    // created. The result must not be empty: without a registered fault the save would simply
    // succeed and the test would prove nothing.
    ASSERT_FALSE(standin->addFault({.method = "POST", .path = QStringLiteral("/api/v1/project-releases/*/items"),
                                    .status = 500, .sticky = true})
                     .isEmpty());
    releases->openForm(std::nullopt);
    DeskReleaseForm* form = shownWidget<DeskReleaseForm>(*session);
    ASSERT_NE(form, nullptr);
    // A blank name sends nothing.
    form->nameField()->setText(QStringLiteral("   "));
    form->save();
    // Checked straight after save(), with no event loop in between, so a request that had been
    // started would still be running.
    EXPECT_FALSE(form->isSaving());
    EXPECT_EQ(form->nameField()->errorText(), QStringLiteral("Enter a version name"));
    form->nameField()->setText(QStringLiteral("v9.0.0"));
    form->setPickedWork({available[0].id, available[1].id, available[2].id});
    form->save();
    // The form closes although the work could not be added; a form left open would invite a second
    // save of the same name.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !topOverlay(*session);
    }, 10000));
    // The list may be refreshed later than the form closes, so this is a wait of its own, and it
    // looks for the name because the position in the table is not fixed.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        for (const ProjectRelease& r : releases->table()->rows())
            if (r.name == QLatin1String("v9.0.0")) return true;
        return false;
    }, 10000));
}

TEST_F(DeliveryStandinTest, TheDetailOfAReleaseThatIsGoneClosesItself) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("releases"));
    DeskReleases* releases = shownWidget<DeskReleases>(*session);
    ASSERT_NE(releases, nullptr);
    // With the list loaded first, the id below is missing from known releases, not merely waiting
    // for them.
    test::waitFor(session->container().future(releasesProvider(kDeliveryProject)));
    // Built by hand, because openDetail takes a release from the list and this id has none.
    auto* detail = new DeskReleaseDetail(session->container(), kDeliveryProject, QStringLiteral("no-such-release"), true,
                                         {}, {});
    launch("test", showDeskDialog<bool>(releases, detail));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !topOverlay(*session);
    }, 10000));
}

// The member's session sits in a block of its own, so it is destroyed before the owner's session
// starts on the same data.
TEST_F(DeliveryStandinTest, DeleteByRoleAndAnExportWithItsDatedName) {
    {
        auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("reports"), QStringLiteral("member"));
        DeskCustomReports* card = shownWidget<DeskCustomReports>(*session);
        ASSERT_NE(card, nullptr);
        test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
        session->settle();
        EXPECT_TRUE(card->deletableShown().isEmpty());  // written by the owner
    }
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("reports"));
    DeskCustomReports* card = shownWidget<DeskCustomReports>(*session);
    ASSERT_NE(card, nullptr);
    const QList<CustomReport> saved = test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
    ASSERT_FALSE(saved.isEmpty());
    session->settle();
    // Compares the whole list, so a second deletable report would fail the test just as a missing
    // one would.
    EXPECT_EQ(card->deletableShown(), QStringList{saved.first().id});

    std::optional<QString> offered;
    // Takes the place of the save panel and has to be set before exportReport runs. It notes the
    // proposed file name and returns no path, like a panel that was cancelled, so the export has
    // no place to write to.
    setDeskSaveDialog([&](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered = fileName;
        co_return std::nullopt;
    });
    card->exportReport(saved.first());
    // The name stays unset until the hook is called, so a value shows that the export got as far
    // as the panel.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return offered.has_value();
    }, 10000));
    // The front part is the slug of the report's name. The date is matched by its digits only,
    // since it changes with the day of the run, and the anchors rule out anything before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^points-by-assignee-\\d{4}-\\d{2}-\\d{2}\\.csv$")).match(*offered).hasMatch())
        << offered->toStdString();
}

}  // namespace
}  // namespace tallowen
