// The project settings page over the stand-in: a rename and a new key saved, leaving with unsaved changes
// asked about; each section rendered (general with changes, read-only for a team lead, phases, estimation on
// the software project, an export being prepared, GitHub connected and not, the Slack dialog) in both themes
// and two languages.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/settings/desk_github_panel.h"
#include "desktop/pages/project/settings/desk_project_settings.h"
#include "desktop/pages/project/settings/desk_slack_project_dialog.h"
#include "desktop/pages/project/settings/desk_task_export_section.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kSettingsSoftware = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kSettingsGeneral = QStringLiteral("375fc2ee-fb27-451e-aad7-f8dd54c7030b");

class ProjectSettingsStandinTest : public render::StandinScreenTest {
protected:
    // Starts a session directly on the settings address and settles it, so the caller gets a page
    // that had its chance to load. The caller owns the session, and the page lives as long as it
    // does.
    std::unique_ptr<ScreenSession> openSettings(const QString& user, const QString& projectId, const QString& theme,
                                                const QString& locale) {
        auto session = startScreen({.location = QStringLiteral("/projects/") + projectId + QStringLiteral("/settings"),
                                    .user = user,
                                    .theme = theme,
                                    .locale = locale,
                                    .size = QSize(1280, 860)});
        session->settle();
        return session;
    }
    // Looks the page up anew each time and gives null when the window holds none, which the leave
    // test uses as proof that the page is gone.
    static DeskProjectSettings* pageOf(ScreenSession& session) {
        return session.window()->findChild<DeskProjectSettings*>();
    }
    static QString shot(const QString& name) {
        return screenFile(name + QStringLiteral(".png"));
    }
    // Clears and types key by key, so the edit passes through the field's own key handling, which
    // a text set from code would skip.
    static void retypeField(TlTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
};

TEST_F(ProjectSettingsStandinTest, RenameAndNewKeySavedAndLeavingAsks) {
    auto session = openSettings(QStringLiteral("owner"), kSettingsGeneral, QStringLiteral("light"), QStringLiteral("en"));
    DeskProjectSettings* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->nameField(), nullptr);
    retypeField(page->nameField(), QStringLiteral("Website relaunch"));
    retypeField(page->keyField(), QStringLiteral("wrl"));
    session->settle();
    ASSERT_TRUE(page->saveButton()->isEnabled());
    QTest::keyClick(page->saveButton(), Qt::Key_Space);
    // Settles inside the condition, since the reply is handled only while the session runs. Both
    // parts are needed: the save has ended, and the page took the saved values as its new starting
    // point.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !page->isDirty() && !page->isSaving();
    }, 10000));
    const QList<test::StandinRequest> saved = standin->requests(QStringLiteral("/api/v1/projects/") + kSettingsGeneral, "PUT");
    ASSERT_FALSE(saved.isEmpty());
    // The last PUT is the one this save made; its body shows what the service really received.
    const QJsonObject body = QJsonDocument::fromJson(saved.last().body).object();
    EXPECT_EQ(body.value("name").toString(), "Website relaunch");
    // Typed as "wrl", the key is sent in capitals.
    EXPECT_EQ(body.value("key").toString(), "WRL");

    // With changes again, Back asks first; declining stays.
    retypeField(page->nameField(), QStringLiteral("Website again"));
    session->settle();
    QTest::keyClick(page->backButton(), Qt::Key_Space);
    session->settle();
    TlOverlayRoute* question = TlOverlayHost::find(session->window())->top();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-leave"))));
    // The value given to close is the answer: false declines, true discards the changes.
    question->close(QVariant(false));
    session->settle();
    // The same pointer, so declining kept the page itself and did not build a new one.
    EXPECT_EQ(pageOf(*session), page);
    QTest::keyClick(page->backButton(), Qt::Key_Space);
    session->settle();
    TlOverlayHost::find(session->window())->top()->close(QVariant(true));
    session->settle();
    // After the discard the page is gone and Back has led to the project's address, without the
    // settings part.
    EXPECT_EQ(pageOf(*session), nullptr);
    EXPECT_EQ(session->container().read(deskRouterProvider)->location(), QStringLiteral("/projects/") + kSettingsGeneral);
}

TEST_F(ProjectSettingsStandinTest, SectionsRendered) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Gives names such as "project-settings-danger-dark-de.png", so no pass overwrites the
            // pictures of another.
            const QString suffix = QLatin1Char('-') + theme + QLatin1Char('-') + locale;
            // Puts the service back before each pass, so that what an earlier one left there, such
            // as a requested export, does not show in this one's pictures.
            ASSERT_TRUE(standin->reset());
            {
                // Each block holds its own session, which ends with the block before the next user
                // or project is opened.
                auto session = openSettings(QStringLiteral("owner"), kSettingsGeneral, theme, locale);
                DeskProjectSettings* page = pageOf(*session);
                ASSERT_NE(page, nullptr);
                ASSERT_NE(page->nameField(), nullptr);
                // Typed but not saved, so the picture shows the page with changes pending.
                retypeField(page->nameField(), QStringLiteral("Website relaunch"));
                session->settle();
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-general") + suffix)));
                // The integrations section is saved as "github-general", because the software
                // project's picture of the same section takes the name "github" further down.
                const QList<std::pair<DeskPsSection, QString>> sections{
                    {DeskPsSection::advanced, QStringLiteral("advanced")},
                    {DeskPsSection::phases, QStringLiteral("phases")},
                    {DeskPsSection::integrations, QStringLiteral("github-general")},
                    {DeskPsSection::danger, QStringLiteral("danger")}};
                for (const auto& [section, name] : sections) {
                    page->selectSection(section);
                    session->settle();
                    EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-") + name + suffix)));
                }
                page->selectSection(DeskPsSection::taskExport);
                session->settle();
                auto* exports = page->findChild<DeskTaskExportSection*>();
                ASSERT_NE(exports, nullptr);
                exports->setIncluded(true, false, true);  // files: the service prepares a job
                exports->startExport();
                session->settle();
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-export") + suffix)));
            }
            {
                auto session = openSettings(QStringLiteral("owner"), kSettingsSoftware, theme, locale);
                DeskProjectSettings* page = pageOf(*session);
                ASSERT_NE(page, nullptr);
                // The estimation section belongs to software projects only, hence the second
                // project.
                page->selectSection(DeskPsSection::estimation);
                session->settle();
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-estimation") + suffix)));
                page->selectSection(DeskPsSection::integrations);
                session->settle();
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-github") + suffix)));
                auto* integrations = page->findChild<DeskProjectIntegrationsSection*>();
                ASSERT_NE(integrations, nullptr);
                integrations->openSlack();
                // The dialog opens some time after the call. Until then there may be no overlay at
                // all, so top is checked for null before it is searched.
                ASSERT_TRUE(test::waitUntil([&] {
                    session->settle();
                    TlOverlayRoute* top = TlOverlayHost::find(session->window())->top();
                    return top && top->findChild<DeskSlackProjectDialog*>() != nullptr;
                }, 10000));
                session->settle();
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-slack") + suffix)));
                // Closed and settled before the block ends, so the session does not end with the
                // dialog still open.
                TlOverlayHost::find(session->window())->top()->close();
                session->settle();
            }
            {
                // The same project as the owner's, so the two pictures differ by the rights of the
                // user.
                auto session = openSettings(QStringLiteral("lead"), kSettingsGeneral, theme, locale);
                ASSERT_NE(pageOf(*session), nullptr);
                EXPECT_TRUE(session->render().save(shot(QStringLiteral("project-settings-readonly") + suffix)));
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
