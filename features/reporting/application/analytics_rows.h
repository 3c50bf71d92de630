#pragma once
// The rows the analytics report pages show: the newest rows a chart draws and the order of a report table.
// Plain functions over the rows, kept apart from the report values so that a page includes only these.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <variant>

#include "core/widgets/tl_table_logic.h"

namespace tallowen {

// The rows newest first by `updatedAt` (whole milliseconds; a row without a time sorts last), at most
// `limit` of them.
template <class Row>
QList<Row> latestUpdated(const QList<Row>& rows, const std::function<std::optional<QDateTime>(const Row&)>& updatedAt,
                         qsizetype limit = 20) {
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const std::optional<QDateTime> at = updatedAt(rows[i]);
        keys.append({at && at->isValid() ? at->toMSecsSinceEpoch() : 0, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Row> out;
    for (qsizetype i = 0; i < keys.size() && i < limit; ++i) out.append(rows[keys[i].second]);
    return out;
}

// The rows a chart shows: every row of the selected projects (all of them once every known project is
// selected), newest first; without a selection, or when it matches no row, the 20 most recently updated.
template <class Row>
QList<Row> chartRows(const QList<Row>& rows, const std::function<QString(const Row&)>& idOf, int knownProjects,
                     const QList<QString>& selected,
                     const std::function<std::optional<QDateTime>(const Row&)>& updatedAt) {
    const QList<Row> all = latestUpdated<Row>(rows, updatedAt, rows.size());
    if (!selected.isEmpty()) {
        if (knownProjects > 0 && selected.size() >= knownProjects) return all;
        const QSet<QString> wanted(selected.cbegin(), selected.cend());
        QList<Row> kept;
        for (const Row& row : all) {
            if (wanted.contains(idOf(row))) kept.append(row);
        }
        if (!kept.isEmpty()) return kept;
    }
    return all.mid(0, 20);
}

namespace analytics_sort {

// Puts `order` (positions into `keys`) into the keys' order, keeping equal keys as they were.
template <class Key>
void orderBy(QList<qsizetype>& order, const QList<Key>& keys, bool ascending) {
    const Key* key = keys.constData();
    std::stable_sort(order.begin(), order.end(), [key, ascending](qsizetype a, qsizetype b) {
        return ascending ? key[a] < key[b] : key[b] < key[a];
    });
}

// The same for keys that are a number or a text, in the variant's own order (numbers before texts), compared
// as plain numbers and texts: a sort of thousands of rows stays within a frame.
void orderBy(QList<qsizetype>& order, const QList<std::variant<double, QString>>& keys, bool ascending);

}  // namespace analytics_sort

// The rows in the table's order: the very same list without a sort or without a key function for the
// sorted column; otherwise a sorted copy (ascending or descending as the sort says). Each row's key is made
// once (a name's lower case, say), not for every comparison, and the sort moves positions, not rows.
template <class Row, class Key>
QList<Row> sortedRows(const QList<Row>& rows, const std::optional<TlSort>& sort,
                      const QMap<QString, std::function<Key(const Row&)>>& keys) {
    if (!sort) return rows;
    const auto it = keys.constFind(sort->key);
    if (it == keys.constEnd()) return rows;
    const auto& keyOf = *it;
    QList<Key> rowKeys;
    rowKeys.reserve(rows.size());
    for (const Row& row : rows) rowKeys.append(keyOf(row));
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    analytics_sort::orderBy(order, rowKeys, sort->ascending);
    QList<Row> out;
    out.reserve(rows.size());
    for (qsizetype i : order) out.append(rows.at(i));
    return out;
}

}  // namespace tallowen
