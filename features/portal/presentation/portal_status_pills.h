#pragma once
// The words and colours of change-request and approval states, the same on every portal screen: the
// localised name of a value and the kit's pill that shows it. Approval states and priorities read the
// same as change-request states in English, but come from entries of their own.
//
//   row->addWidget(crStatusPill(l10n, request.status));
#include <QString>

#include "core/utils/tl_tone.h"
#include "features/portal/data/portal_request_states.h"

namespace tallowen {

class AppLocalizations;
class TlPill;

QString approvalStatusName(const AppLocalizations& l10n, ApprovalStatus status);
// draft and cancelled gray, awaiting amber, approved green, changes requested red.
TlTone approvalStatusTone(ApprovalStatus status);
TlPill* approvalStatusPill(const AppLocalizations& l10n, ApprovalStatus status);

QString crStatusName(const AppLocalizations& l10n, ChangeRequestStatus status);
// submitted blue, under review and more information amber, approved and completed green, rejected red,
// in progress violet, cancelled gray.
TlTone crStatusTone(ChangeRequestStatus status);
TlPill* crStatusPill(const AppLocalizations& l10n, ChangeRequestStatus status);

QString priorityName(const AppLocalizations& l10n, ChangeRequestPriority priority);
// high red, medium amber, low gray.
TlTone priorityTone(ChangeRequestPriority priority);
TlPill* priorityPill(const AppLocalizations& l10n, ChangeRequestPriority priority);

// A text the service writes about a change of state ("CR-107 · under_review → approved") with each
// "<state> → <state>" pair of change-request (or else approval) wire texts put into their names
// ("CR-107 · Under review → Approved"); anything else in it stays as written.
QString portalStateChangeText(const AppLocalizations& l10n, const QString& text);

// Names only; these have no pill.
QString approvalTypeName(const AppLocalizations& l10n, ApprovalLinkType type);

}  // namespace tallowen
