/*
 * Computes changed copies of mapping rows, and the count and positions of those that matter; the
 * rows passed in stay untouched. A required row overrides its include flag both in the count and
 * in the filter.
 */
#include "features/imports/application/import_mapping_rules.h"

#include "features/imports/application/csv_import_rules.h"

namespace tallowen {

bool importRowIncluded(const ImportFieldMapping& row) { return row.isRequired || row.include; }

int importIncludedCount(const QList<ImportFieldMapping>& rows) {
    int count = 0;
    for (const ImportFieldMapping& row : rows) count += importRowIncluded(row) ? 1 : 0;
    return count;
}

bool isImportCustomTarget(const QString& target) {
    return !target.isEmpty() && !csvImportFieldKeys().contains(target);
}

ImportFieldMapping importWithInclude(const ImportFieldMapping& row, bool include) {
    ImportFieldMapping out = row;
    out.include = include;
    return out;
}

ImportFieldMapping importWithTarget(const ImportFieldMapping& row, const QString& target) {
    ImportFieldMapping out = row;
    out.target = target;
    // Works one way: going back to a task field or an empty target leaves the row included.
    if (isImportCustomTarget(target)) out.include = true;
    return out;
}

QList<ImportFieldMapping> importResetToRecommended(const QList<ImportFieldMapping>& rows) {
    QList<ImportFieldMapping> out;
    out.reserve(rows.size());
    for (const ImportFieldMapping& row : rows)
        out.append(importWithInclude(row, row.isRequired || isCoreImportField(row.target)));
    return out;
}

QList<int> importListedRows(const AppLocalizations& l10n, const QList<ImportFieldMapping>& rows,
                            const QString& query, bool includedOnly) {
    const QString q = query.trimmed().toLower();
    QList<int> listed;
    for (int i = 0; i < rows.size(); ++i) {
        const ImportFieldMapping& row = rows.at(i);
        if (includedOnly && !importRowIncluded(row)) continue;
        // One match among the three texts is enough, and a blank search skips the test. Positions
        // refer to the full list: if row 1 of 0 to 3 drops out, the result is 0, 2, 3.
        if (!q.isEmpty() && !row.source.toLower().contains(q) && !row.target.toLower().contains(q) &&
            !importFieldName(l10n, row.target).toLower().contains(q))
            continue;
        listed.append(i);
    }
    return listed;
}

}  // namespace tallowen
