// The names and tones of change-request and approval states: every value named and toned.
#include "features/portal/presentation/portal_status_pills.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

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

}  // namespace
}  // namespace tallowen
