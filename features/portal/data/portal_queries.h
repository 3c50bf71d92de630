#pragma once
// The query keys every portal list sends: "page" and "limit" always, "search" only when the trimmed text is
// not empty, "sort" with "order" only when a sort key is set, and each filter list that is not empty as one
// comma-joined value.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/network/http_types.h"

namespace tallowen {

// "page", "limit", then "search" when the trimmed search is not empty.
inline HttpQuery portalPageQuery(int page, int limit, const QString& search) {
    HttpQuery query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(limit)}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) query.append({QStringLiteral("search"), trimmed});
    return query;
}

// "sort" and "order" ("desc" or "asc"), only when a sort key is set.
inline void addPortalSort(HttpQuery& query, const std::optional<QString>& sort, bool descending) {
    if (!sort) return;
    query.append({QStringLiteral("sort"), *sort});
    query.append({QStringLiteral("order"), descending ? QStringLiteral("desc") : QStringLiteral("asc")});
}

// `key` with the values joined by ",", only when there are any.
inline void addPortalList(HttpQuery& query, const char* key, const QList<QString>& values) {
    if (!values.isEmpty()) query.append({QLatin1String(key), QStringList(values).join(u',')});
}

}  // namespace tallowen
