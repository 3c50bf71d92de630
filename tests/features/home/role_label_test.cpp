// The names people read for the service's role names.
#include <gtest/gtest.h>

#include "features/home/application/role_label.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

TEST(RoleLabel, ComparesLowerCasedAndCallsTheRestMembers) {
    // The language is named outright, so the labels do not depend on the machine's locale.
    const auto l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // Each role appears in more than one casing where it has a label of its own. An unknown role
    // ("Guest") and no role at all both give the member label.
    const struct {
        std::optional<QString> role;
        QString label;
    } cases[] = {
        {QStringLiteral("owner"), l10n->deskRoleOwner()},  {QStringLiteral("Owner"), l10n->deskRoleOwner()},
        {QStringLiteral("admin"), l10n->deskCpcRoleAdmin()}, {QStringLiteral("Admin"), l10n->deskCpcRoleAdmin()},
        {QStringLiteral("team lead"), l10n->deskRoleTeamLead()}, {QStringLiteral("Team Lead"), l10n->deskRoleTeamLead()},
        {QStringLiteral("Member"), l10n->deskCpcRoleMember()}, {QStringLiteral("Guest"), l10n->deskCpcRoleMember()},
        {std::nullopt, l10n->deskCpcRoleMember()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roleLabel(*l10n, c.role), c.label) << c.role.value_or(QStringLiteral("(none)")).toStdString();
    }
    // The table compares with the same lookups the function may use; this line pins the text
    // itself.
    EXPECT_EQ(roleLabel(*l10n, QStringLiteral("admin")), QStringLiteral("Admin"));
}

// A report lists the team's own roles in the interface language and a role the team made as it is named.
TEST(RoleLabel, TeamRoleNamesInTheInterfaceLanguageOthersAsWritten) {
    // A language other than English is needed here, as in English a translated role could look the
    // same as the stored one.
    const auto l10n = lookupAppLocalizations(QLocale(QStringLiteral("sq")));
    const struct {
        QString role;
        QString shown;
    } cases[] = {
        {QStringLiteral("Owner"), l10n->deskRoleOwner()},       {QStringLiteral("admin"), l10n->deskCpcRoleAdmin()},
        {QStringLiteral("Team Lead"), l10n->deskRoleTeamLead()}, {QStringLiteral("Member"), l10n->deskCpcRoleMember()},
        {QStringLiteral("Guest"), l10n->deskPmRoleGuest()},      {QStringLiteral("Project manager"), QStringLiteral("Project manager")},
    };
    for (const auto& c : cases) EXPECT_EQ(teamRoleName(*l10n, c.role), c.shown) << c.role.toStdString();
    // Shows that the "Guest" row really tests a translation: returning the role unchanged would
    // fail it.
    EXPECT_NE(teamRoleName(*l10n, QStringLiteral("Guest")), QStringLiteral("Guest"));
}

}  // namespace
}  // namespace tallowen
