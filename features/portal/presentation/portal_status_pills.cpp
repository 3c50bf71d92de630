/*
 * Turns portal states, priorities and link types into localized names, and all but the link types
 * into tones and pills. Each pill is built from the name and tone functions for the same value, so
 * a change in either shows in the pill too. The status names also serve portalStateChangeText(),
 * which finds pairs of states in their wire form inside a text and writes the localized names in
 * their place.
 */
#include "features/portal/presentation/portal_status_pills.h"

#include <QRegularExpression>
#include <optional>

#include "core/widgets/tl_pill.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

QString approvalStatusName(const AppLocalizations& l10n, ApprovalStatus status) {
    switch (status) {
        case ApprovalStatus::draft: return l10n.deskCpaStatusDraft();
        case ApprovalStatus::awaiting: return l10n.deskCpaStatusAwaiting();
        case ApprovalStatus::approved: return l10n.deskCpaStatusApproved();
        case ApprovalStatus::changesRequested: return l10n.deskCpaStatusChanges();
        case ApprovalStatus::cancelled: return l10n.deskCpaStatusCancelled();
    }
    // A value matching no case reads as a draft, in line with the gray fallback of
    // approvalStatusTone(). With no default label in the switch, compilers can warn when a new
    // status lacks a case.
    return l10n.deskCpaStatusDraft();
}

TlTone approvalStatusTone(ApprovalStatus status) {
    switch (status) {
        case ApprovalStatus::awaiting: return TlTone::amber;
        case ApprovalStatus::approved: return TlTone::green;
        case ApprovalStatus::changesRequested: return TlTone::red;
        // Draft and cancelled share gray, so only the name tells these pills apart.
        case ApprovalStatus::draft:
        case ApprovalStatus::cancelled: return TlTone::gray;
    }
    return TlTone::gray;
}

TlPill* approvalStatusPill(const AppLocalizations& l10n, ApprovalStatus status) {
    // The pill is made without a parent: the caller owns it until it is put into a layout or given
    // one.
    return new TlPill(approvalStatusName(l10n, status), approvalStatusTone(status));
}

QString crStatusName(const AppLocalizations& l10n, ChangeRequestStatus status) {
    switch (status) {
        case ChangeRequestStatus::submitted: return l10n.deskCprStSubmitted();
        case ChangeRequestStatus::underReview: return l10n.deskCprStUnderReview();
        case ChangeRequestStatus::moreInfo: return l10n.deskCprStMoreInfo();
        case ChangeRequestStatus::approved: return l10n.deskCprStApproved();
        case ChangeRequestStatus::rejected: return l10n.deskCprStRejected();
        case ChangeRequestStatus::inProgress: return l10n.deskCprStInProgress();
        case ChangeRequestStatus::completed: return l10n.deskCprStCompleted();
        case ChangeRequestStatus::cancelled: return l10n.deskCprStCancelled();
    }
    return l10n.deskCprStSubmitted();
}

TlTone crStatusTone(ChangeRequestStatus status) {
    switch (status) {
        case ChangeRequestStatus::submitted: return TlTone::blue;
        // States that share a tone differ by their text alone, so a pill should not be shown
        // without its name.
        case ChangeRequestStatus::underReview:
        case ChangeRequestStatus::moreInfo: return TlTone::amber;
        case ChangeRequestStatus::approved:
        case ChangeRequestStatus::completed: return TlTone::green;
        case ChangeRequestStatus::rejected: return TlTone::red;
        case ChangeRequestStatus::inProgress: return TlTone::violet;
        case ChangeRequestStatus::cancelled: return TlTone::gray;
    }
    return TlTone::gray;
}

TlPill* crStatusPill(const AppLocalizations& l10n, ChangeRequestStatus status) {
    return new TlPill(crStatusName(l10n, status), crStatusTone(status));
}

QString priorityName(const AppLocalizations& l10n, ChangeRequestPriority priority) {
    switch (priority) {
        case ChangeRequestPriority::high: return l10n.deskCprPriHigh();
        case ChangeRequestPriority::medium: return l10n.deskCprPriMedium();
        case ChangeRequestPriority::low: return l10n.deskCprPriLow();
    }
    return l10n.deskCprPriLow();
}

TlTone priorityTone(ChangeRequestPriority priority) {
    switch (priority) {
        case ChangeRequestPriority::high: return TlTone::red;
        case ChangeRequestPriority::medium: return TlTone::amber;
        case ChangeRequestPriority::low: return TlTone::gray;
    }
    return TlTone::gray;
}

TlPill* priorityPill(const AppLocalizations& l10n, ChangeRequestPriority priority) {
    return new TlPill(priorityName(l10n, priority), priorityTone(priority));
}

QString approvalTypeName(const AppLocalizations& l10n, ApprovalLinkType type) {
    switch (type) {
        case ApprovalLinkType::file: return l10n.deskCpaTypeFile();
        case ApprovalLinkType::milestone: return l10n.deskCpaTypeMilestone();
        case ApprovalLinkType::task: return l10n.deskCpaTypeTask();
        case ApprovalLinkType::freeform: return l10n.deskCpaTypeFreeform();
    }
    return l10n.deskCpaTypeFreeform();
}

namespace {

// The name of a change-request (else approval) state written `wire`, or none when it is neither.
std::optional<QString> stateName(const AppLocalizations& l10n, const QString& wire, bool approval) {
    // The flag picks one vocabulary and the other is not tried. The comparison is exact, including
    // case.
    if (approval) {
        for (ApprovalStatus status : kApprovalStatuses)
            if (wireText(status) == wire) return approvalStatusName(l10n, status);
        return std::nullopt;
    }
    for (ChangeRequestStatus status : kChangeRequestStatuses)
        if (wireText(status) == wire) return crStatusName(l10n, status);
    return std::nullopt;
}

}  // namespace

QString portalStateChangeText(const AppLocalizations& l10n, const QString& text) {
    // Matches two words of lower-case letters and underscores with an arrow and one space on each
    // side. Being static, the pattern is compiled once, on the first call.
    static const QRegularExpression pair(QStringLiteral("\\b([a-z_]+) \u2192 ([a-z_]+)\\b"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        std::optional<QString> before;
        std::optional<QString> after;
        // Change-request states are tried first, then approval states, so a pair known to both
        // takes the change-request names. Both words are looked up anew in each round: a pair with
        // one word from each vocabulary is not translated.
        for (bool approval : {false, true}) {
            before = stateName(l10n, match.captured(1), approval);
            after = stateName(l10n, match.captured(2), approval);
            if (before && after) break;
        }
        // `from` stays where it is, so an unknown pair is copied unchanged with the next piece of
        // text.
        if (!before || !after) continue;
        // Copies the text between the last replaced pair and this one. If aa and bb were states,
        // "Status: aa → bb today" would match from 8 to 15: the first 8 characters are copied, the
        // names follow, `from` becomes 15, and " today" is added after the loop.
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += *before + QStringLiteral(" \u2192 ") + *after;
        from = match.capturedEnd();
    }
    // A replaced pair always ends past 0, so 0 means nothing was replaced and the text goes back
    // as it came.
    if (from == 0) return text;
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace tallowen
