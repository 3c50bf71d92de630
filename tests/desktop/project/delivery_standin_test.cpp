// The delivery tabs over the stand-in's software project: the releases tab with its form, work picker and
// detail, the reports tab in its three reports with the builder and the five views of a custom report,
// rendered in both themes and two languages; a new release whose work cannot be added still lands in the
// list; the detail of a release that is gone closes; delete buttons by role; and an export that reaches the
// save panel with its dated file name.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/desk_custom_reports.h"
#include "desktop/pages/project/desk_project_reports.h"
#include "desktop/pages/project/desk_releases.h"
#include "desktop/utils/desk_export.h"
#include "features/projects/data/software_reports.h"
#include "features/releases/data/releases_api.h"
#include "tests/render/screen_session.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDeliveryProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class DeliveryStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSession::installSettleDriver();
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
    }
    void TearDown() override {
        setDeskSaveDialog({});
        if (standin) standin->clearFaults();
    }
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale, const QString& tab,
                                         const QString& user = QStringLiteral("owner")) {
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(user);
        options.theme = theme;
        options.locale = locale;
        options.size = QSize(1400, 900);
        auto session = ScreenSession::start(options);
        session->go(QStringLiteral("/projects/") + kDeliveryProject + QStringLiteral("?tab=") + tab);
        return session;
    }
    static QString shot(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }
    template <typename T>
    static T* shown(ScreenSession& session) {
        T* found = nullptr;
        test::waitUntil([&] {
            session.settle();
            found = session.window()->findChild<T*>();
            return found != nullptr && found->isVisible();
        }, 10000);
        return found;
    }
    static void closeTop(ScreenSession& session) {
        if (TlOverlayHost* host = TlOverlayHost::find(session.window()))
            if (TlOverlayRoute* top = host->top()) top->close(QVariant());
        test::waitUntil([&] {
            session.settle();
            TlOverlayHost* host = TlOverlayHost::find(session.window());
            return !host || !host->top();
        }, 5000);
    }
    static bool noOverlay(ScreenSession& session) {
        TlOverlayHost* host = TlOverlayHost::find(session.window());
        return !host || !host->top();
    }
    std::optional<test::StandinClient> standin;
};

TEST_F(DeliveryStandinTest, ReleasesAndReportsInBothThemesAndLanguages) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        SCOPED_TRACE(theme.toStdString());
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale, QStringLiteral("releases"));
        DeskReleases* releases = shown<DeskReleases>(*session);
        ASSERT_NE(releases, nullptr);
        const QList<ProjectRelease> list = test::waitFor(session->container().future(releasesProvider(kDeliveryProject)));
        ASSERT_GE(list.size(), 2);
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return releases->table()->rows().size() == list.size();
        }, 10000));
        EXPECT_TRUE(session->render().save(shot(QStringLiteral("releases-%1-%2.png").arg(theme, locale))));

        releases->openForm(std::nullopt);
        DeskReleaseForm* form = shown<DeskReleaseForm>(*session);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->nameField()->text(), QStringLiteral("v1.2.0"));
        form->setTargetDay(QDate(2026, 3, 20));
        form->setPickedWork({QStringLiteral("a"), QStringLiteral("b")});
        session->settle();
        EXPECT_TRUE(session->render().save(shot(QStringLiteral("releases-form-%1-%2.png").arg(theme, locale))));
        form->setPickedWork({});
        form->addWorkButton()->click();
        DeskWorkPicker* picker = shown<DeskWorkPicker>(*session);
        ASSERT_NE(picker, nullptr);
        EXPECT_FALSE(picker->addButton()->isEnabled());
        test::waitFor(session->container().read(releasesApiProvider)->available(kDeliveryProject));
        session->settle();
        EXPECT_TRUE(session->render().save(shot(QStringLiteral("releases-picker-%1-%2.png").arg(theme, locale))));
        closeTop(*session);
        closeTop(*session);

        releases->openDetail(list.at(1));
        DeskReleaseDetail* detail = shown<DeskReleaseDetail>(*session);
        ASSERT_NE(detail, nullptr);
        test::waitFor(session->container().future(releaseItemsProvider(ReleaseItemsKey{kDeliveryProject, list.at(1).id})));
        session->settle();
        EXPECT_TRUE(detail->markButton()->isVisible());
        EXPECT_TRUE(session->render().save(shot(QStringLiteral("releases-detail-%1-%2.png").arg(theme, locale))));
        closeTop(*session);

        session->go(QStringLiteral("/projects/") + kDeliveryProject + QStringLiteral("?tab=reports"));
        DeskProjectReports* reports = shown<DeskProjectReports>(*session);
        ASSERT_NE(reports, nullptr);
        const struct {
            DeskProjectReports::Report report;
            const char* name;
        } views[] = {{DeskProjectReports::Report::sprint, "sprint"},
                     {DeskProjectReports::Report::flow, "flow"},
                     {DeskProjectReports::Report::cycle, "cycle"}};
        for (const auto& view : views) {
            reports->setReport(view.report);
            test::waitFor(session->container().future(sprintReportProvider(SprintReportKey{kDeliveryProject, std::nullopt})));
            test::waitFor(session->container().future(flowReportProvider(kDeliveryProject)));
            test::waitFor(session->container().future(cycleReportProvider(kDeliveryProject)));
            session->settle();
            EXPECT_TRUE(session->render().save(
                shot(QStringLiteral("reports-%1-%2-%3.png").arg(QString::fromLatin1(view.name), theme, locale))));
        }

        launch("test", showCustomReportBuilder(reports, session->container(), kDeliveryProject));
        DeskCustomReportBuilder* builder = shown<DeskCustomReportBuilder>(*session);
        ASSERT_NE(builder, nullptr);
        test::waitFor(session->container().future(
            customReportPreviewProvider(CustomReportPreviewKey{kDeliveryProject, builder->definition()})));
        session->settle();
        EXPECT_TRUE(session->render().save(shot(QStringLiteral("reports-builder-%1-%2.png").arg(theme, locale))));
        builder->setSource(CustomReportSource::sprints);
        session->settle();
        EXPECT_FALSE(builder->groupMenu()->isEnabled());
        EXPECT_FALSE(builder->filterMenu()->isEnabled());
        closeTop(*session);

        DeskCustomReports* card = shown<DeskCustomReports>(*session);
        ASSERT_NE(card, nullptr);
        const QList<CustomReport> saved = test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
        ASSERT_FALSE(saved.isEmpty());
        for (const auto& [visual, name] :
             {std::pair{CustomReportVisual::bar, "bar"}, std::pair{CustomReportVisual::line, "line"},
              std::pair{CustomReportVisual::donut, "donut"}, std::pair{CustomReportVisual::table, "table"},
              std::pair{CustomReportVisual::kpi, "kpi"}}) {
            CustomReport report = saved.first();
            report.visual = visual;
            card->open(report);
            DeskCustomReportView* dialog = shown<DeskCustomReportView>(*session);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(test::waitUntil([&] {
                session->settle();
                return dialog->exportButton()->isEnabled();
            }, 10000));
            EXPECT_TRUE(session->render().save(
                shot(QStringLiteral("reports-view-%1-%2-%3.png").arg(QString::fromLatin1(name), theme, locale))));
            closeTop(*session);
        }
    }
}

TEST_F(DeliveryStandinTest, ANewReleaseWhoseWorkFailsIsStillListed) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("releases"));
    DeskReleases* releases = shown<DeskReleases>(*session);
    ASSERT_NE(releases, nullptr);
    const QList<ReleaseItem> available =
        test::waitFor(session->container().read(releasesApiProvider)->available(kDeliveryProject));
    ASSERT_GE(available.size(), 3);
    ASSERT_FALSE(standin->addFault({.method = "POST", .path = QStringLiteral("/api/v1/project-releases/*/items"),
                                    .status = 500, .sticky = true})
                     .isEmpty());
    releases->openForm(std::nullopt);
    DeskReleaseForm* form = shown<DeskReleaseForm>(*session);
    ASSERT_NE(form, nullptr);
    // A blank name sends nothing.
    form->nameField()->setText(QStringLiteral("   "));
    form->save();
    EXPECT_FALSE(form->isSaving());
    EXPECT_EQ(form->nameField()->errorText(), QStringLiteral("Enter a version name"));
    form->nameField()->setText(QStringLiteral("v9.0.0"));
    form->setPickedWork({available[0].id, available[1].id, available[2].id});
    form->save();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return noOverlay(*session);
    }, 10000));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        for (const ProjectRelease& r : releases->table()->rows())
            if (r.name == QLatin1String("v9.0.0")) return true;
        return false;
    }, 10000));
}

TEST_F(DeliveryStandinTest, TheDetailOfAReleaseThatIsGoneClosesItself) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("releases"));
    DeskReleases* releases = shown<DeskReleases>(*session);
    ASSERT_NE(releases, nullptr);
    test::waitFor(session->container().future(releasesProvider(kDeliveryProject)));
    auto* detail = new DeskReleaseDetail(session->container(), kDeliveryProject, QStringLiteral("no-such-release"), true,
                                         {}, {});
    launch("test", showDeskDialog<bool>(releases, detail));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return noOverlay(*session);
    }, 10000));
}

TEST_F(DeliveryStandinTest, DeleteByRoleAndAnExportWithItsDatedName) {
    {
        auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("reports"), QStringLiteral("member"));
        DeskCustomReports* card = shown<DeskCustomReports>(*session);
        ASSERT_NE(card, nullptr);
        test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
        session->settle();
        EXPECT_TRUE(card->deletableShown().isEmpty());  // written by the owner
    }
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QStringLiteral("reports"));
    DeskCustomReports* card = shown<DeskCustomReports>(*session);
    ASSERT_NE(card, nullptr);
    const QList<CustomReport> saved = test::waitFor(session->container().future(customReportsProvider(kDeliveryProject)));
    ASSERT_FALSE(saved.isEmpty());
    session->settle();
    EXPECT_EQ(card->deletableShown(), QStringList{saved.first().id});

    std::optional<QString> offered;
    setDeskSaveDialog([&](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered = fileName;
        co_return std::nullopt;
    });
    card->exportReport(saved.first());
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return offered.has_value();
    }, 10000));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^points-by-assignee-\\d{4}-\\d{2}-\\d{2}\\.csv$")).match(*offered).hasMatch())
        << offered->toStdString();
}

}  // namespace
}  // namespace tallowen
