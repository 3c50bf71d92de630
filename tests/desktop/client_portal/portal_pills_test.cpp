// The names and tones of change-request and approval states: every value named and toned.
#include "features/portal/presentation/portal_status_pills.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDateTime>
#include <QTimeZone>

#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "core/utils/date_texts.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

TEST(PortalPills, NamesAndTonesOfEveryState) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    const struct {
        ApprovalStatus status;
        const char* name;
        TlTone tone;
    } approvals[] = {
        {ApprovalStatus::draft, "Draft", TlTone::gray},
        {ApprovalStatus::awaiting, "Awaiting Approval", TlTone::amber},
        {ApprovalStatus::approved, "Approved", TlTone::green},
        {ApprovalStatus::changesRequested, "Changes Requested", TlTone::red},
        {ApprovalStatus::cancelled, "Cancelled", TlTone::gray},
    };
    for (const auto& row : approvals) {
        EXPECT_EQ(approvalStatusName(l10n, row.status), row.name);
        std::unique_ptr<TlPill> pill(approvalStatusPill(l10n, row.status));
        EXPECT_EQ(pill->label(), row.name);
        EXPECT_EQ(pill->tone(), row.tone) << row.name;
    }
    const struct {
        ChangeRequestStatus status;
        const char* name;
        TlTone tone;
    } requests[] = {
        {ChangeRequestStatus::submitted, "Submitted", TlTone::blue},
        {ChangeRequestStatus::underReview, "Under Review", TlTone::amber},
        {ChangeRequestStatus::moreInfo, "More Information Required", TlTone::amber},
        {ChangeRequestStatus::approved, "Approved", TlTone::green},
        {ChangeRequestStatus::rejected, "Rejected", TlTone::red},
        {ChangeRequestStatus::inProgress, "In Progress", TlTone::violet},
        {ChangeRequestStatus::completed, "Completed", TlTone::green},
        {ChangeRequestStatus::cancelled, "Cancelled", TlTone::gray},
    };
    for (const auto& row : requests) {
        EXPECT_EQ(crStatusName(l10n, row.status), row.name);
        std::unique_ptr<TlPill> pill(crStatusPill(l10n, row.status));
        EXPECT_EQ(pill->tone(), row.tone) << row.name;
    }
    for (const auto& [priority, name, tone] : {std::tuple{ChangeRequestPriority::high, "High", TlTone::red},
                                               std::tuple{ChangeRequestPriority::medium, "Medium", TlTone::amber},
                                               std::tuple{ChangeRequestPriority::low, "Low", TlTone::gray}}) {
        EXPECT_EQ(priorityName(l10n, priority), name);
        std::unique_ptr<TlPill> pill(priorityPill(l10n, priority));
        EXPECT_EQ(pill->tone(), tone) << name;
    }
    EXPECT_EQ(approvalTypeName(l10n, ApprovalLinkType::freeform), "Free-form item");
    EXPECT_EQ(approvalTypeName(l10n, ApprovalLinkType::file), "File");
}

// The service writes a change of state with its codes; a person reads the states' names in their language, and
// the free text around them as written.
TEST(PortalPills, StateChangesReadInTheInterfaceLanguage) {
    const std::unique_ptr<AppLocalizations> de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const QString arrow = QStringLiteral(" \u2192 ");
    EXPECT_EQ(portalStateChangeText(*de, QStringLiteral("CR-107 \u00B7 under_review") + arrow + QStringLiteral("approved")),
              QStringLiteral("CR-107 \u00B7 ") + crStatusName(*de, ChangeRequestStatus::underReview) + arrow +
                  crStatusName(*de, ChangeRequestStatus::approved));
    // Approval states where they are no change-request states.
    EXPECT_EQ(portalStateChangeText(*en, QStringLiteral("awaiting") + arrow + QStringLiteral("changes_requested")),
              QStringLiteral("Awaiting Approval") + arrow + QStringLiteral("Changes Requested"));
    // Anything else stays as the service wrote it.
    for (const QString& text : {QStringLiteral("role changed \u00B7 Member") + arrow + QStringLiteral("Admin"),
                                QStringLiteral("draft") + arrow + QStringLiteral("nonsense"), QString()})
        EXPECT_EQ(portalStateChangeText(*de, text), text) << text.toStdString();
    EXPECT_NE(crStatusName(*de, ChangeRequestStatus::underReview), QStringLiteral("under_review"));
}

// A reply at 00:17 UTC reads on the computer's clock, as every screen reads "today": 1:17 today in Berlin,
// 7:17 PM yesterday in New York.
TEST(PortalTimes, MessagesReadOnTheComputersClock) {
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime at(QDate(2026, 1, 15), QTime(0, 17), Qt::UTC);
    const QDateTime now(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
    const QString narrow = QStringLiteral("\u202F");
    {
        test::ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(deskCpMomentText(*en, at, now, english), QStringLiteral("Today 1:17") + narrow + QStringLiteral("AM"));
    }
    {
        test::ScopedTimeZone zone("America/New_York");
        EXPECT_EQ(deskCpMomentText(*en, at, now, english), QStringLiteral("Yesterday 7:17") + narrow + QStringLiteral("PM"));
    }
}

// A discussion's tile in the list reads its last message on the computer's clock too: 23:30 UTC on the 13th is
// already the 14th in Berlin, the day before "now" there (the 15th), so "Yesterday"; in New York it is two days
// back and shows its day.
TEST(PortalTimes, AThreadTileSaysYesterdayOnTheComputersClock) {
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    PortalThread thread;
    thread.id = QStringLiteral("t1");
    thread.last.at = QDateTime(QDate(2026, 1, 13), QTime(23, 30), Qt::UTC);
    thread.last.text = QStringLiteral("Late reply");
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    {
        test::ScopedTimeZone zone("Europe/Berlin");
        DeskCpThreadTile berlin(thread, false, now);
        EXPECT_EQ(berlin.property("when").toString(), l10n.deskYesterday());
    }
    {
        test::ScopedTimeZone zone("America/New_York");
        DeskCpThreadTile newYork(thread, false, now);
        EXPECT_NE(newYork.property("when").toString(), l10n.deskYesterday());
    }
}

// A tile's preview is what the last message reads as: a rich reply's plain text on one line, never its
// markup; a message without text names its attachments.
TEST(PortalThreadTile, ThePreviewIsTheMessagesPlainTextOnOneLine) {
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    const struct {
        const char* text;
        int attachments;
        const char* line;
    } cases[] = {
        {"<p>Danke <span data-type=\"mention\" data-id=\"m1\">@Maya Lind</span> wir melden uns</p>", 0,
         "Danke @Maya Lind wir melden uns"},
        {"<p>First</p><p><strong>Second</strong> &amp; third</p>", 0, "First Second & third"},
        {"<ul><li>One</li><li>Two</li></ul>", 0, "• One • Two"},
        {"Plain\r\nand plain", 0, "Plain and plain"},
        {"2 < 3 and <div>x</div>", 0, "2 < 3 and <div>x</div>"},
        {"<p></p>", 2, "2 attachments"},
        {"", 1, "1 attachment"},
    };
    for (const auto& c : cases) {
        PortalThread thread;
        thread.id = QStringLiteral("t1");
        thread.last.text = QString::fromUtf8(c.text);
        thread.last.attachmentCount = c.attachments;
        DeskCpThreadTile tile(thread, false, now);
        EXPECT_EQ(tile.messageLine(), QString::fromUtf8(c.line)) << c.text;
    }
}

}  // namespace
}  // namespace tallowen
