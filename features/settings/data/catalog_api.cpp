/*
 * Serves six catalogues through one client, with the small functions at the top deciding how the
 * kinds differ in path, paging, colour and forced deletion. A list call takes one of two ways: the
 * service pages the list itself, or the whole list arrives and catalogClientPage filters, sorts
 * and cuts it. Both end in the same CatalogPage, so callers need not know which way was taken.
 */
#include "features/settings/data/catalog_api.h"

#include <algorithm>

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"
#include "features/settings/data/admin_center_api.h"

namespace tallowen {

QString catalogBasePath(CatalogKind kind) {
    switch (kind) {
    case CatalogKind::jobTitles:
        return QStringLiteral("/api/v1/job-titles");
    case CatalogKind::departments:
        return QStringLiteral("/api/v1/departments");
    case CatalogKind::practices:
        return QStringLiteral("/api/v1/practices");
    case CatalogKind::clients:
        return QStringLiteral("/api/v1/clients");
    case CatalogKind::categories:
        return QStringLiteral("/api/v1/project-categories");
    case CatalogKind::labels:
        return QStringLiteral("/api/v1/labels");
    }
    // Only a value outside the enumerators gets here. The switch has no default, so compilers can
    // warn when a new kind lacks a path.
    return QString();
}

bool catalogServerPaged(CatalogKind kind) {
    return kind != CatalogKind::categories && kind != CatalogKind::labels;
}

bool catalogHasColor(CatalogKind kind) {
    // The kinds with a colour happen to be those sent as a whole list. A new kind that has a
    // colour and is paged by the service would break this shortcut.
    return !catalogServerPaged(kind);
}

bool catalogCanForce(CatalogKind kind) {
    return kind == CatalogKind::labels;
}

QString catalogItemPath(CatalogKind kind, const QString& id) {
    // Labels are changed and deleted under a "team" route, though listed and created at their base
    // path. Department "7" gives /api/v1/departments/7, label "7" gives /api/v1/labels/team/7.
    if (kind == CatalogKind::labels) return QStringLiteral("/api/v1/labels/team/") + encodePathSegment(id);
    return catalogBasePath(kind) + u'/' + encodePathSegment(id);
}

CatalogItem CatalogItem::fromJson(const JsonValue& json) {
    CatalogItem item;
    // An element that is not an object becomes an empty item instead of failing the whole list.
    if (!json.isObject()) return item;
    const JsonValue id = json["id"];
    item.id = id.isNullOrAbsent() ? QString() : record_json::textFormOf(id);
    item.name = portalText(json["name"]);
    const JsonValue color = json["color_code"];
    if (!color.isNullOrAbsent()) item.color = record_json::textFormOf(color);
    const JsonValue projects = json["projects_count"];
    // "usage" counts only when "projects_count" is null or absent. A projects_count of 0 is a real
    // answer and wins over a usage of 5.
    item.count = portalInt(projects.isNullOrAbsent() ? json["usage"] : projects);
    return item;
}

CatalogPage catalogClientPage(QList<CatalogItem> items, const CatalogQuery& query) {
    const QString needle = query.search.trimmed().toLower();
    // Keeps each lower-cased name beside its item, so sorting does not convert names again at
    // every comparison.
    QList<std::pair<QString, CatalogItem>> kept;
    for (CatalogItem& item : items) {
        QString key = item.name.toLower();
        if (!needle.isEmpty() && !key.contains(needle)) continue;
        kept.append({std::move(key), std::move(item)});
    }
    // Stable, so items whose names differ only in case keep the service's order. Names compare by
    // character code, not by language rules: "émile" comes after "zoe".
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CatalogPage page;
    // Counted after the filter and before the cut, so it is the number of matches on all pages.
    page.total = int(kept.size());
    const qsizetype size = std::max(0, query.size);
    // With 23 matches and size 10, page 3 covers 20 to 23. Page 4 would start at 30, is clamped to
    // 23 and comes out empty; page 0 is clamped to the first page. A negative size counts as 0 and
    // gives no items.
    const qsizetype from = std::clamp<qsizetype>(qsizetype(query.page - 1) * size, 0, kept.size());
    const qsizetype to = std::min<qsizetype>(kept.size(), from + size);
    for (qsizetype i = from; i < to; ++i) page.items.append(kept[i].second);
    return page;
}

QCoro::Task<CatalogPage> CatalogApi::list(CatalogQuery query) const {
    const QString path = catalogBasePath(query.kind);
    if (!catalogServerPaged(query.kind)) {
        const HttpResponse reply = co_await apiCall(client_, "GET", path);
        QList<CatalogItem> items;
        for (const JsonValue& item : ApiEnvelope::bodyList(reply)) items.append(CatalogItem::fromJson(item));
        co_return catalogClientPage(std::move(items), query);
    }
    // The administration lists' paging: index, size, by name ascending, the trimmed search when one is left.
    HttpQuery params = adminPaging(AdminListQuery{query.page, query.size, query.search, QStringLiteral("name"), false});
    const HttpResponse reply = co_await apiCall(client_, "GET", path, std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    CatalogPage page;
    for (const JsonValue& item : asJsonList(body["data"])) page.items.append(CatalogItem::fromJson(item));
    page.total = portalInt(body["total"]);
    co_return page;
}

QCoro::Task<> CatalogApi::create(CatalogKind kind, QString name, std::optional<QString> color) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    // A missing colour is sent as an empty string, not left out. The two colour kinds expect
    // different keys here, while update() uses "color" for both.
    if (kind == CatalogKind::categories) body.set("color_code", color.value_or(QString()));
    if (kind == CatalogKind::labels) body.set("color", color.value_or(QString()));
    const HttpResponse reply = co_await apiCall(client_, "POST", catalogBasePath(kind), HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<> CatalogApi::update(CatalogKind kind, QString id, QString name, std::optional<QString> color) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    if (catalogHasColor(kind)) body.set("color", color.value_or(QString()));
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", catalogItemPath(kind, id), HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<std::optional<CatalogInUse>> CatalogApi::remove(CatalogKind kind, QString id, bool force) const {
    HttpQuery params;
    // Force is dropped for kinds that cannot use it, so the caller may pass it for any kind.
    if (force && catalogCanForce(kind)) params.append({QStringLiteral("force"), QStringLiteral("true")});
    const HttpResponse reply = co_await apiCall(client_, "DELETE", catalogItemPath(kind, id), std::move(params));
    const JsonValue raw = reply.body();
    // The in-use answer is picked out before ApiEnvelope::body handles the reply as an ordinary
    // one. With done false, inUse true and totalUsage 4 the result is a count of 4; any other
    // refusal falls through to the envelope.
    if (raw.isObject() && raw["done"].isBool() && !raw["done"].toBool()) {
        const JsonValue body = raw["body"];
        if (body.isObject() && body["inUse"].isBool() && body["inUse"].toBool())
            co_return CatalogInUse{portalInt(body["totalUsage"])};
    }
    ApiEnvelope::body(reply);
    co_return std::nullopt;
}

const Provider<std::shared_ptr<CatalogApi>> catalogApiProvider(
    [](Ref ref) { return std::make_shared<CatalogApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "catalogApiProvider"});

const FutureProviderFamily<CatalogPage, CatalogQuery> catalogProvider(
    [](Ref ref, CatalogQuery query) -> QCoro::Task<CatalogPage> {
        const auto api = ref.watch(catalogApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "catalogProvider"});

}  // namespace tallowen
