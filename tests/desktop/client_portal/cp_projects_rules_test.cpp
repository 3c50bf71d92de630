// The rules of the portal project pages that need no service: the tab a location names, the typed manual
// progress, the phase and status names, and which projects wait for a client before their portal switches.
#include <gtest/gtest.h>

#include "desktop/pages/client_portal/projects/overview_tab.h"
#include "desktop/pages/client_portal/projects/project_page.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

TEST(CpProjectRules, TheTabOfALocationIsComparedExactly) {
    const std::pair<std::optional<QString>, DeskCpProjectTab> cases[] = {
        {std::nullopt, DeskCpProjectTab::overview},
        {QStringLiteral("overview"), DeskCpProjectTab::overview},
        {QStringLiteral("milestones"), DeskCpProjectTab::milestones},
        {QStringLiteral("tasks"), DeskCpProjectTab::tasks},
        {QStringLiteral("files"), DeskCpProjectTab::files},
        {QStringLiteral("discussions"), DeskCpProjectTab::discussions},
        {QStringLiteral("access"), DeskCpProjectTab::access},
        {QStringLiteral("Access"), DeskCpProjectTab::overview},
        {QStringLiteral(" access"), DeskCpProjectTab::overview},
        {QString(), DeskCpProjectTab::overview},
    };
    for (const auto& [text, tab] : cases) EXPECT_EQ(deskCpProjectTab(text), tab) << text.value_or("none").toStdString();
}

TEST(CpProjectRules, AManualProgressIsAWholeNumberFromZeroToAHundred) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},     {"42", 42}, {"100", 100}, {"150", 100}, {"99999999999999", 100}, {"007", 7},
        {"-5", 0},    {"abc", 0}, {"50.5", 0},  {"", 0},      {" 12 ", 12},            {"1e2", 0},
        {"\u0663", 0},  // an Arabic-Indic three is a digit, but not one the field takes
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(deskCpManualProgress(QString::fromUtf8(text)), value) << text;
}

TEST(CpProjectRules, PhasesAndStatusesByNameAndTheSwitchOfAProjectWithoutAClient) {
    const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    EXPECT_EQ(deskCpPhaseName(*l10n, QStringLiteral("Hypercare")), QStringLiteral("Hypercare"));
    EXPECT_EQ(deskCpPhaseName(*l10n, QStringLiteral("UAT")), l10n->deskCppPhaseUat());
    EXPECT_EQ(deskCpProjectStatusName(*l10n, ClientProjectStatus::onHold), l10n->deskCppStatusOnHold());
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    for (int users : {0, 1, 2}) {
        const QString text = en->deskCppConfirmBody(QStringLiteral("Atlas"), users);
        EXPECT_TRUE(text.startsWith(users == 1 ? QStringLiteral("Atlas disappears from the portal for 1 active client user.")
                                               : QStringLiteral("Atlas disappears from the portal for %1 active client users.").arg(users)))
            << text.toStdString();
    }

    PortalProject project;
    EXPECT_TRUE(DeskCpProjectsPage::needsClientFirst(project));
    project.portalEnabled = true;  // switched on before it lost its client: it can still go off
    EXPECT_FALSE(DeskCpProjectsPage::needsClientFirst(project));
    project.portalEnabled = false;
    project.organizationId = QStringLiteral("org-1");
    EXPECT_FALSE(DeskCpProjectsPage::needsClientFirst(project));
}

}  // namespace
}  // namespace tallowen
