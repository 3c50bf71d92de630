/*
 * Maps the states of change requests and approvals to their wire texts and back. The wireText
 * overloads are the single table of spellings: parsing has none of its own but compares the input
 * with the wireText of each listed value, so both directions agree. The public parsers only choose
 * the value list and the fallback; those taking JSON check the kind first and then share the text
 * path.
 */
#include "features/portal/data/portal_request_states.h"

#include "core/json/json_reader.h"

namespace tallowen {

namespace {

// Relies on overload resolution to pick the wireText for Enum, so one template serves all four
// enums. Only values in the given array can be found: an enumerator missing from it would be
// written correctly but read back as the fallback.
template <class Enum, std::size_t N>
Enum parseRequestStateWire(QStringView wire, const std::array<Enum, N>& values, Enum fallback) {
    for (const Enum value : values)
        if (wireText(value) == wire) return value;
    return fallback;
}

template <class Enum, std::size_t N>
Enum parseJson(const JsonValue& value, const std::array<Enum, N>& values, Enum fallback) {
    if (!value.isString()) return fallback;
    // The view refers to a temporary string that lives until the end of this statement. That is
    // enough, because only an enum value comes back.
    return parseRequestStateWire(QStringView(value.toString()), values, fallback);
}

}  // namespace

// Some spellings differ from the enumerator names: inProgress is written "in_progress", and the
// text "inProgress" would match nothing and read as submitted.
QString wireText(ChangeRequestStatus value) {
    switch (value) {
        case ChangeRequestStatus::submitted: return QStringLiteral("submitted");
        case ChangeRequestStatus::underReview: return QStringLiteral("under_review");
        case ChangeRequestStatus::moreInfo: return QStringLiteral("more_info");
        case ChangeRequestStatus::approved: return QStringLiteral("approved");
        case ChangeRequestStatus::rejected: return QStringLiteral("rejected");
        case ChangeRequestStatus::inProgress: return QStringLiteral("in_progress");
        case ChangeRequestStatus::completed: return QStringLiteral("completed");
        case ChangeRequestStatus::cancelled: return QStringLiteral("cancelled");
    }
    // Covers a value outside the enumerators and equals the parser's fallback, so writing and
    // reading such a value agree on submitted.
    return QStringLiteral("submitted");
}

QString wireText(ChangeRequestPriority value) {
    switch (value) {
        case ChangeRequestPriority::high: return QStringLiteral("high");
        case ChangeRequestPriority::medium: return QStringLiteral("medium");
        case ChangeRequestPriority::low: return QStringLiteral("low");
    }
    return QStringLiteral("low");
}

// "approved" and "cancelled" are also change request texts. The argument's type keeps the two
// apart, so a text must go to the parser of its own enum.
QString wireText(ApprovalStatus value) {
    switch (value) {
        case ApprovalStatus::draft: return QStringLiteral("draft");
        case ApprovalStatus::awaiting: return QStringLiteral("awaiting");
        case ApprovalStatus::approved: return QStringLiteral("approved");
        case ApprovalStatus::changesRequested: return QStringLiteral("changes_requested");
        case ApprovalStatus::cancelled: return QStringLiteral("cancelled");
    }
    return QStringLiteral("draft");
}

QString wireText(ApprovalLinkType value) {
    switch (value) {
        case ApprovalLinkType::file: return QStringLiteral("file");
        case ApprovalLinkType::milestone: return QStringLiteral("milestone");
        case ApprovalLinkType::task: return QStringLiteral("task");
        case ApprovalLinkType::freeform: return QStringLiteral("freeform");
    }
    return QStringLiteral("freeform");
}

// Takes a text already at hand; an empty one matches nothing and gives submitted.
ChangeRequestStatus parseChangeRequestStatus(QStringView wire) {
    return parseRequestStateWire(wire, kChangeRequestStatuses, ChangeRequestStatus::submitted);
}
ChangeRequestStatus parseChangeRequestStatus(const JsonValue& value) {
    return parseJson(value, kChangeRequestStatuses, ChangeRequestStatus::submitted);
}
// An unknown priority sinks to low and does not stand out: "urgent" and "High" both end there.
ChangeRequestPriority parseChangeRequestPriority(QStringView wire) {
    return parseRequestStateWire(wire, kChangeRequestPriorities, ChangeRequestPriority::low);
}
ChangeRequestPriority parseChangeRequestPriority(const JsonValue& value) {
    return parseJson(value, kChangeRequestPriorities, ChangeRequestPriority::low);
}
ApprovalStatus parseApprovalStatus(QStringView wire) {
    return parseRequestStateWire(wire, kApprovalStatuses, ApprovalStatus::draft);
}
// Null, absent and numbers give draft, the same result as an unknown text, so the caller can't
// tell a missing status from a real draft.
ApprovalStatus parseApprovalStatus(const JsonValue& value) {
    return parseJson(value, kApprovalStatuses, ApprovalStatus::draft);
}
ApprovalLinkType parseApprovalLinkType(QStringView wire) {
    return parseRequestStateWire(wire, kApprovalLinkTypes, ApprovalLinkType::freeform);
}
// An unknown link type becomes freeform, so a record with a kind not listed here can still be
// read.
ApprovalLinkType parseApprovalLinkType(const JsonValue& value) {
    return parseJson(value, kApprovalLinkTypes, ApprovalLinkType::freeform);
}

}  // namespace tallowen
