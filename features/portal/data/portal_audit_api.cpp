/*
 * Reads the audit log as typed pages or raw CSV bytes, and splits an entry's one-line target into
 * labelled chips. Pages and exports share the keys built by filters, so the same query selects by
 * the same conditions in both; list only puts paging in front. Page replies pass through readPage
 * and then readEntry, which put an empty object in place of a body or row of the wrong kind.
 * parseAuditTarget makes no request and works on an entry that was read before.
 */
#include "features/portal/data/portal_audit_api.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/json/iso_date.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/calendar.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kAudit = QStringLiteral("/api/v1/clients/portal/v2/audit");

// The UTC instant of the local midnight that begins a day; in a zone whose clocks skip midnight, the day's
// first moment.
QString localMidnight(QDate day) {
    // startOfDay uses the machine's own time zone, so one calendar day gives different instants in
    // different zones: in UTC+2 it is sent as 22:00 UTC of the day before.
    return formatIsoUtc(day.startOfDay());
}

// `text` without a leading `prefix` and the white space after it.
QString withoutPrefix(const QString& text, QLatin1String prefix) {
    if (!text.startsWith(prefix)) return text;
    // The bounds test comes first in the loop: for "File:" with nothing after it, `at` already
    // equals the size, and the result is an empty text.
    qsizetype at = prefix.size();
    while (at < text.size() && text[at].isSpace()) ++at;
    return text.mid(at);
}

}  // namespace

QList<AuditChip> parseAuditTarget(const AuditEntry& entry) {
    const QString whole = entry.target.trimmed();
    if (whole.isEmpty()) return {};
    static const QString kDot = QStringLiteral(" \u00B7 ");
    // Only a dot with a space on both sides separates pieces, so "A·B" stays whole. The split of a
    // text that is not blank has at least one piece, which first() needs.
    QStringList pieces = whole.split(kDot);
    for (QString& piece : pieces) piece = piece.trimmed();
    const QString first = pieces.first();
    // Joined again so that a title holding the separator survives: "R-7 · Logo · final" gives the
    // ref "R-7" and the approval "Logo · final".
    const QString rest = pieces.mid(1).join(kDot);
    const QString type = entry.targetType.value_or(QString());

    if (type == QLatin1String("approval")) {
        if (pieces.size() >= 2) return {{AuditPart::ref, first}, {AuditPart::approval, rest}};
        return {{AuditPart::ref, first}};
    }
    if (type == QLatin1String("change_request")) {
        if (rest.isEmpty()) return {{AuditPart::ref, first}};
        // An arrow marks a change of status: "R-3 · New → Approved" gives a status chip, "R-3 ·
        // New banner" a request chip.
        return {{AuditPart::ref, first}, {rest.contains(u'\u2192') ? AuditPart::status : AuditPart::request, rest}};
    }
    if (type == QLatin1String("file")) {
        const QString file = withoutPrefix(whole, QLatin1String("File:"));
        // One white-space character, "(v", digits, ")" at the very end; the name before it is the longest
        // and stays on one line.
        static const QRegularExpression version(QStringLiteral("^(.*)\\s\\(v([0-9]+)\\)\\z"));
        // For "File: plan (v2) (v3)" the name is "plan (v2)" and the version "v3"; without such an
        // ending the whole text is the file name.
        const QRegularExpressionMatch match = version.match(file);
        if (match.hasMatch()) {
            return {{AuditPart::file, match.captured(1)}, {AuditPart::version, u'v' + match.captured(2)}};
        }
        return {{AuditPart::file, file}};
    }
    if (type == QLatin1String("milestone")) return {{AuditPart::milestone, withoutPrefix(whole, QLatin1String("Milestone:"))}};
    if (type == QLatin1String("task")) return {{AuditPart::task, withoutPrefix(whole, QLatin1String("Task:"))}};
    if (type == QLatin1String("project")) {
        if (pieces.size() == 1) return {{AuditPart::project, first}};
        return {{AuditPart::project, first}, {AuditPart::client, rest}};
    }
    if (type == QLatin1String("client_user")) {
        QList<AuditChip> chips{{AuditPart::name, first}};
        const bool projectAccess = entry.event.startsWith(QLatin1String("Project access"));
        // Counts the pieces after the name, emails included. "Ann · Acme" has one, so "Acme" is
        // the client; "Ann · Acme · Admin" has two, so the last one is the role.
        const qsizetype later = pieces.size() - 1;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString& piece = pieces[i];
            // The order of the tests matters: an email is recognised first, even in a "Project
            // access" event, where every other piece is a project.
            if (piece.contains(u'@')) chips.push_back({AuditPart::email, piece});
            else if (projectAccess) chips.push_back({AuditPart::project, piece});
            else if (i == pieces.size() - 1 && later >= 2) chips.push_back({AuditPart::role, piece});
            else chips.push_back({AuditPart::client, piece});
        }
        return chips;
    }
    // A type that is absent or not handled above keeps the target in one chip, separators
    // included.
    return {{AuditPart::target, whole}};
}

const Provider<std::shared_ptr<PortalAuditApi>> portalAuditApiProvider(
    [](Ref ref) { return std::make_shared<PortalAuditApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalAuditApiProvider"});

AuditEntry PortalAuditApi::readEntry(const JsonValue& item) {
    if (!item.isObject()) return readEntry(emptyJsonObject());
    const JsonValue side = item["side"];
    // The values are positional and must follow the field order of AuditEntry; several neighbours
    // are texts, so a swap would still compile.
    return {portalText(item["actor"]),
            portalDate(item["at"]),
            portalText(item["event"]),
            portalId(item["id"]),
            side.isString() && side.toString() == QLatin1String("client"),
            portalOptionalText(item["organization_name"]),
            portalText(item["target"]),
            portalOptionalText(item["target_type"])};
}

AuditPage PortalAuditApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    // A count sent as a text ("12") is still the count, so the pager matches the rows.
    return {mapEach(asJsonList(map["items"]), &PortalAuditApi::readEntry), portalInt(map["total"])};
}

HttpQuery PortalAuditApi::filters(const AuditQuery& query) {
    HttpQuery out;
    const QString search = query.search.trimmed();
    if (!search.isEmpty()) out.append({QStringLiteral("search"), search});
    addPortalList(out, "type", query.types);
    addPortalList(out, "side", query.sides);
    addPortalList(out, "organization_id", query.clients);
    if (query.from) out.append({QStringLiteral("date_from"), localMidnight(*query.from)});
    if (query.to) {
        // `to` is included, so the bound is the midnight after it. For the 31st this passes day
        // 32, and calendarDate has to carry it into the next month.
        const QDate next = calendarDate(query.to->year(), query.to->month(), query.to->day() + 1);
        out.append({QStringLiteral("date_to"), localMidnight(next)});
    }
    return out;
}

QCoro::Task<AuditPage> PortalAuditApi::list(AuditQuery query) const {
    // The search text is left to filters, which trims it and drops a blank one; passing it here
    // too would name it twice.
    HttpQuery params = portalPageQuery(query.page, query.limit, QString());
    params.append(filters(query));
    const HttpResponse reply = co_await apiCall(client_, "GET", kAudit, params);
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QByteArray> PortalAuditApi::exportCsv(std::optional<AuditQuery> query) const {
    // The query's page and limit are not used here, so an export is not cut to the page on screen.
    const HttpQuery params = query ? filters(*query) : HttpQuery();
    RequestOptions options;
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kAudit + QStringLiteral("/export"), params, std::nullopt, std::move(options));
    co_return exportReplyBytes(reply);
}

}  // namespace tallowen
