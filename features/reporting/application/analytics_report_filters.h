#pragma once
// The filter state every analytics report page carries: the starting set (the user's active team, the
// last 30 days), a template the page was opened with, the user's default template applied once unless the
// user changed the filters first, the rule that a report loads only with a selection, the table order and
// the note under a chart that shows fewer rows than the report holds.
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <variant>

#include "core/widgets/tl_table_logic.h"
#include "features/reporting/data/analytics_api.h"

namespace tallowen {

class AppLocalizations;
class AuthUser;

class AnalyticsReportFilters : public QObject {
    Q_OBJECT
public:
    // Opened from a custom report, `opened` is its template and its filters apply over the start; no
    // default is looked for.
    AnalyticsReportFilters(AnalyticsReport report, const AuthUser& user, std::optional<AnalyticsTemplate> opened,
                           QObject* parent = nullptr);

    // The user's active team, nothing else chosen, the last 30 days.
    static AnalyticsFilters start(const AuthUser& user);

    AnalyticsReport report() const { return m_report; }
    const AnalyticsFilters& filters() const { return m_filters; }
    const std::optional<AnalyticsTemplate>& openedTemplate() const { return m_template; }
    bool touched() const { return m_touched; }

    // A change by the user: replaces the filters and stops a default template from replacing them.
    void setFilters(const AnalyticsFilters& filters);
    // A report loads only while a team or a project is chosen.
    bool shouldLoad() const { return m_filters.hasSelection(); }

    // Runs `lookup` (the templates of this report's kind) and applies the first default of the reply, unless
    // the user changed the filters meanwhile or the state is gone. A failure leaves the filters as they are
    // and logs a line. Only for a page opened without a template.
    void applyDefaultTemplate(QCoro::Task<QList<AnalyticsTemplate>> lookup);
    // The reply of the lookup (also called by tests).
    void offerDefaults(const QList<AnalyticsTemplate>& templates);

signals:
    void changed();

private:
    AnalyticsReport m_report;
    std::optional<AnalyticsTemplate> m_template;
    AnalyticsFilters m_filters;
    bool m_touched = false;
};

// "Showing the latest updated N projects ..." when the chart shows fewer rows than the report holds.
std::optional<QString> latestNote(const AppLocalizations& l10n, qsizetype total, qsizetype shown);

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
inline void orderBy(QList<qsizetype>& order, const QList<std::variant<double, QString>>& keys, bool ascending) {
    const qsizetype n = keys.size();
    QList<double> numbers(n, 0);
    QList<QString> texts(n);
    QList<char> isText(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        if (const double* number = std::get_if<double>(&keys.at(i))) {
            numbers[i] = *number;
        } else {
            texts[i] = std::get<QString>(keys.at(i));
            isText[i] = 1;
        }
    }
    const double* number = numbers.constData();
    const QString* text = texts.constData();
    const char* textual = isText.constData();
    const auto less = [number, text, textual](qsizetype a, qsizetype b) {
        if (textual[a] != textual[b]) return textual[b] != 0;
        return textual[a] ? text[a] < text[b] : number[a] < number[b];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&less, ascending](qsizetype a, qsizetype b) { return ascending ? less(a, b) : less(b, a); });
}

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
