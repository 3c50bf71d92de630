#pragma once
// The states of change requests and approval requests as the service names them: each value's wire text,
// the values in declaration order, and the readers, which take the first value whose wire text equals the
// given text exactly (case counts; a JSON value that is no text never matches) and fall back to the
// enum's fallback value.
#include <QString>
#include <QStringView>
#include <array>

namespace tallowen {

class JsonValue;

// Wire texts "submitted", "under_review", "more_info", "approved", "rejected", "in_progress", "completed",
// "cancelled"; fallback `submitted`.
enum class ChangeRequestStatus { submitted, underReview, moreInfo, approved, rejected, inProgress, completed, cancelled };
// Wire texts are the names "high", "medium", "low"; fallback `low`.
enum class ChangeRequestPriority { high, medium, low };
// Wire texts "draft", "awaiting", "approved", "changes_requested", "cancelled"; fallback `draft`.
enum class ApprovalStatus { draft, awaiting, approved, changesRequested, cancelled };
// What an approval request is about; wire texts are the names "file", "milestone", "task", "freeform";
// fallback `freeform`.
enum class ApprovalLinkType { file, milestone, task, freeform };

inline constexpr std::array kChangeRequestStatuses = {
    ChangeRequestStatus::submitted, ChangeRequestStatus::underReview, ChangeRequestStatus::moreInfo,
    ChangeRequestStatus::approved,  ChangeRequestStatus::rejected,    ChangeRequestStatus::inProgress,
    ChangeRequestStatus::completed, ChangeRequestStatus::cancelled};
inline constexpr std::array kChangeRequestPriorities = {ChangeRequestPriority::high, ChangeRequestPriority::medium,
                                                        ChangeRequestPriority::low};
inline constexpr std::array kApprovalStatuses = {ApprovalStatus::draft, ApprovalStatus::awaiting,
                                                 ApprovalStatus::approved, ApprovalStatus::changesRequested,
                                                 ApprovalStatus::cancelled};
inline constexpr std::array kApprovalLinkTypes = {ApprovalLinkType::file, ApprovalLinkType::milestone,
                                                  ApprovalLinkType::task, ApprovalLinkType::freeform};

QString wireText(ChangeRequestStatus value);
QString wireText(ChangeRequestPriority value);
QString wireText(ApprovalStatus value);
QString wireText(ApprovalLinkType value);

ChangeRequestStatus parseChangeRequestStatus(QStringView wire);
ChangeRequestStatus parseChangeRequestStatus(const JsonValue& value);
ChangeRequestPriority parseChangeRequestPriority(QStringView wire);
ChangeRequestPriority parseChangeRequestPriority(const JsonValue& value);
ApprovalStatus parseApprovalStatus(QStringView wire);
ApprovalStatus parseApprovalStatus(const JsonValue& value);
ApprovalLinkType parseApprovalLinkType(QStringView wire);
ApprovalLinkType parseApprovalLinkType(const JsonValue& value);

}  // namespace tallowen
