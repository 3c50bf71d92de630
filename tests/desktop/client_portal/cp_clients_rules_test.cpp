// The rules of the clients pages that need no service: which workspace tab a location names, what an
// attention item says and where it leads, the two e-mail rules, the wizard's closing notice, the user
// status pill, the audit periods on the calendar and the balance texts.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/audit/audit_page.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "desktop/pages/client_portal/clients/workspace_page.h"
#include "desktop/pages/client_portal/clients/workspace_tabs.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

using Tab = DeskCpWorkspaceTab;

// Names are matched letter for letter, with no trimming and no change of case: "Users" and "
// users" both fall back to the overview. A missing name and an empty one do the same. One tab has
// two names, "change-requests" and "changes".
TEST(CpWorkspaceRules, TheTabALocationNamesExactly) {
    const struct {
        std::optional<QString> name;
        Tab tab;
    } cases[] = {{std::nullopt, Tab::overview},        {QStringLiteral("users"), Tab::users},
                 {QStringLiteral("Users"), Tab::overview}, {QStringLiteral("projects"), Tab::projects},
                 {QStringLiteral("approvals"), Tab::approvals}, {QStringLiteral("change-requests"), Tab::changes},
                 {QStringLiteral("changes"), Tab::changes}, {QStringLiteral("billing"), Tab::billing},
                 {QStringLiteral("activity"), Tab::activity}, {QStringLiteral("overview"), Tab::overview},
                 {QStringLiteral(""), Tab::overview},      {QStringLiteral(" users"), Tab::overview}};
    // A missing name has no text to print, so a failure shows "(none)" for it.
    for (const auto& c : cases) EXPECT_EQ(deskCpWorkspaceTab(c.name), c.tab) << c.name.value_or("(none)").toStdString();
}

TEST(CpWorkspaceRules, AttentionItemsSayWhatWaitsAndLeadToIt) {
    // Taken without a widget, so no window is needed; the texts expected below are the English
    // ones.
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    using K = ClientAttentionKind;
    // Builds an item from what differs between the cases. The id is the same in each, so the "t-1"
    // at the end of an expected location shows that it was put there from the item.
    const auto item = [](K kind, QString label, std::optional<QString> detail, QString type, bool asked = false) {
        return ClientAttentionItem{.askedNewLink = asked, .detail = std::move(detail), .kind = kind, .label = std::move(label),
                                   .targetId = QStringLiteral("t-1"), .targetType = std::move(type)};
    };
    // An expired invitation gives true and no location; the other kinds give false and a path
    // ending in the id. In the unread cases the kind decides the path, since the types "x" and
    // "User" still lead to the discussions. Their second line joins what there is: "See the draft"
    // and "Homepage" become "See the draft · Homepage", an empty detail leaves "Homepage", and
    // neither leaves no line.
    const struct {
        ClientAttentionItem item;
        DeskCpAttentionText text;
        DeskCpAttentionTarget target;
    } cases[] = {
        {item(K::inviteExpired, "Sam", "sam@x.test", "user"), {"Sam’s invitation expired", std::nullopt}, {true, std::nullopt}},
        {item(K::inviteExpired, "Sam", std::nullopt, "user", true),
         {"Sam’s invitation expired and they asked for a new link", std::nullopt}, {true, std::nullopt}},
        {item(K::approvalAwaiting, "Logo", "Maya", "approval"), {"“Logo” is waiting for Maya", std::nullopt},
         {false, QStringLiteral("/client-portal/approvals/t-1")}},
        {item(K::approvalAwaiting, "Logo", std::nullopt, "approval"), {"“Logo” is waiting for the client", std::nullopt},
         {false, QStringLiteral("/client-portal/approvals/t-1")}},
        {item(K::changeRequestReview, "Dark mode", "High", "change_request"), {"“Dark mode” needs your review", "High"},
         {false, QStringLiteral("/client-portal/change-requests/t-1")}},
        {item(K::unreadMessage, "Homepage", "See the draft", "thread"), {"Unread client message", "See the draft · Homepage"},
         {false, QStringLiteral("/client-portal/discussions/t-1")}},
        {item(K::unreadMessage, "Homepage", "", "x"), {"Unread client message", "Homepage"},
         {false, QStringLiteral("/client-portal/discussions/t-1")}},
        {item(K::unreadMessage, "", std::nullopt, "User"), {"Unread client message", std::nullopt},
         {false, QStringLiteral("/client-portal/discussions/t-1")}},
    };
    for (const auto& c : cases) {
        // The whole text is compared, title and second line together, so an empty second line does
        // not pass for a missing one.
        EXPECT_EQ(deskCpDescribe(l10n, c.item), c.text) << c.text.title.toStdString();
        EXPECT_EQ(deskCpAttentionTarget(c.item), c.target) << c.item.targetType.toStdString();
    }
}

TEST(CpClientsRules, TheWizardWantsTwoLettersAfterTheLastDotTheEditDialogOne) {
    const struct {
        const char* text;
        bool wizard;
        bool edit;
    } cases[] = {
        {"ada@acme.io", true, true},   {"  ada@acme.io ", true, true}, {"ada@acme.i", false, true},
        {"ada@acme", false, false},    {"ada@@acme.io", false, false}, {"a da@acme.io", false, false},
        {"", false, false},            {"ada@sub.acme.com", true, true}, {"@acme.io", false, false},
    };
    for (const auto& c : cases) {
        // Both rules get the same text, so a change to one that moves it closer to the other shows
        // up here. Neither call needs an open dialog.
        EXPECT_EQ(deskCpWizardEmailOk(QString::fromUtf8(c.text)), c.wizard) << c.text;
        EXPECT_EQ(DeskCpEditUserDialog::emailOk(QString::fromUtf8(c.text)), c.edit) << c.text;
    }
}

TEST(CpClientsRules, TheWizardsNoticeSaysWhatWentOut) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    // Builds the service's answer from four values; the name and the address stay fixed because
    // the expected texts quote them.
    const auto result = [](bool requested, bool sent, std::optional<QString> link, int switched) {
        return NewClientResult{.emailSent = sent, .inviteRequested = requested, .link = std::move(link),
                               .portalsSwitchedOn = switched, .userEmail = "lena@juniper.test", .userName = "Lena Park"};
    };
    // The sentence about projects is missing for 0, singular for 1 and plural for 3. The role
    // shows in the text just when no invitation was asked for, and then the 2 projects are not
    // mentioned. A failed e-mail is no success, and a link is offered if the answer holds one.
    const struct {
        NewClientResult result;
        ClientRole role;
        const char* text;
        bool success;
        bool link;
    } cases[] = {
        {result(true, true, std::nullopt, 0), ClientRole::admin, "Invitation sent to lena@juniper.test.", true, false},
        {result(true, true, std::nullopt, 1), ClientRole::admin,
         "Invitation sent to lena@juniper.test. The Client Portal was switched on for 1 project.", true, false},
        {result(true, true, std::nullopt, 3), ClientRole::member,
         "Invitation sent to lena@juniper.test. The Client Portal was switched on for 3 projects.", true, false},
        {result(true, false, QStringLiteral("https://x.test/join"), 0), ClientRole::member,
         "Lena Park was saved, but the invitation email could not be sent. Share the link instead.", false, true},
        {result(true, false, std::nullopt, 0), ClientRole::member,
         "Lena Park was saved, but the invitation email could not be sent. Share the link instead.", false, false},
        {result(false, false, std::nullopt, 2), ClientRole::viewer,
         "Lena Park was added as Client Viewer. No invitation was sent yet.", true, false},
    };
    for (const auto& c : cases) {
        const DeskCpAddOutcome outcome = deskCpAddOutcome(l10n, c.result, c.role);
        EXPECT_EQ(outcome.text, QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.success, c.success) << c.text;
        // Checked apart from the success: the two failed e-mails have the same text, and the link
        // in the answer alone makes the difference.
        EXPECT_EQ(outcome.offerLink, c.link) << c.text;
    }
}

TEST(CpClientsRules, TheUserStatusPillFirstMatchWins) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    // Sets the status and the two flags the pill depends on and leaves the other fields at their
    // defaults.
    const auto user = [](ClientUserStatus status, bool expired, bool notSent) {
        return ClientUser{.inviteExpired = expired, .inviteNotSent = notSent, .status = status};
    };
    // The order of the checks is what matters. A deactivated user with both flags is still
    // "Deactivated", and an active one with an expired invitation is "Active". Among the invited,
    // expired comes before not sent, so the third case is red although both flags are set.
    const struct {
        ClientUser user;
        const char* text;
        TlTone tone;
    } cases[] = {
        {user(ClientUserStatus::deactivated, true, true), "Deactivated", TlTone::gray},
        {user(ClientUserStatus::active, true, false), "Active", TlTone::green},
        {user(ClientUserStatus::invited, true, true), "Invite expired", TlTone::red},
        {user(ClientUserStatus::invited, false, true), "Invite not sent yet", TlTone::amber},
        {user(ClientUserStatus::invited, false, false), "Invited", TlTone::amber},
    };
    for (const auto& c : cases) {
        const auto [text, tone] = deskCpUserStatus(l10n, c.user);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The tone is checked as well, because "Invite not sent yet" and "Invited" share amber and
        // differ in their text alone.
        EXPECT_EQ(tone, c.tone) << c.text;
    }
}

TEST(CpClientsRules, BalancesInTheLocalesFormOrTheCodeAndTwoDecimals) {
    // The locale sets the grouping, the decimals and the place of the sign: "$12,500.00" here, and
    // "12.500,00 €" with a no-break space in German.
    EXPECT_EQ(deskCpBalanceText(12500, "USD", QLocale("en_US")), "$12,500.00");
    // The code is given in small letters and is still taken as the euro.
    EXPECT_EQ(deskCpBalanceText(12500, "eur", QLocale("de_DE")), QString::fromUtf8("12.500,00\u00A0€"));
    // The fallback does not group thousands and fills up to two decimals: 1234.5 becomes
    // "1234.50".
    EXPECT_EQ(deskCpBalanceText(1234.5, "CREDITS", QLocale("en_US")), "CREDITS 1234.50")
        << "a code the formatter does not take: the code, a space and two decimals";
}

// The same calendar as on the page, but asked with a plain date: no clock, no time zone and no
// page take part, so a failure here lies in the arithmetic of days.
TEST(CpAuditPeriods, CalendarDaysWithSundayWeeks) {
    using P = DeskCpAuditPeriod;
    // 1 January 2026 is a Thursday whose week began on 28 December, so its last week is 21 to 27
    // December, wholly in the old year. From 31 March 2024 the last month is 1 to 29 February,
    // though February has no 31st. "any" and "custom" give no days, as today's date says nothing
    // about them.
    const struct {
        QDate today;
        P period;
        std::optional<std::pair<QDate, QDate>> days;
    } cases[] = {
        {QDate(2026, 1, 18), P::thisWeek, std::pair{QDate(2026, 1, 18), QDate(2026, 1, 24)}},
        {QDate(2026, 1, 24), P::thisWeek, std::pair{QDate(2026, 1, 18), QDate(2026, 1, 24)}},
        {QDate(2026, 1, 1), P::lastWeek, std::pair{QDate(2025, 12, 21), QDate(2025, 12, 27)}},
        {QDate(2026, 1, 31), P::lastMonth, std::pair{QDate(2025, 12, 1), QDate(2025, 12, 31)}},
        {QDate(2024, 2, 10), P::thisMonth, std::pair{QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {QDate(2024, 3, 31), P::lastMonth, std::pair{QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {QDate(2026, 12, 31), P::thisYear, std::pair{QDate(2026, 1, 1), QDate(2026, 12, 31)}},
        {QDate(2026, 5, 5), P::any, std::nullopt},
        {QDate(2026, 5, 5), P::custom, std::nullopt},
    };
    // The optional values are compared themselves, so "no days" matches nothing but "no days".
    for (const auto& c : cases) EXPECT_EQ(deskCpAuditPeriodDays(c.period, c.today), c.days) << c.today.toString().toStdString();
}

}  // namespace
}  // namespace tallowen
