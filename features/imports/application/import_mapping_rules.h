#pragma once
// The rules of the field mapping an import from another service goes by: which rows count as imported,
// how a row changes when the member picks a target or flips its switch, what "Reset to recommended" does
// and which rows a search lists. Plain functions of the rows; nothing is stored.
#include <QList>
#include <QString>

#include "features/imports/data/imports_api.h"

namespace tallowen {

class AppLocalizations;

// A required row is always imported, whatever its include flag says.
bool importRowIncluded(const ImportFieldMapping& row);
// The rows that are required or included.
int importIncludedCount(const QList<ImportFieldMapping>& rows);
// A target that is neither empty nor one of the task fields: a custom field the import creates.
bool isImportCustomTarget(const QString& target);
// The row with a new include flag (source, target and required kept).
ImportFieldMapping importWithInclude(const ImportFieldMapping& row, bool include);
// The row with a new target: a task field keeps the include flag, a custom field includes the row.
ImportFieldMapping importWithTarget(const ImportFieldMapping& row, const QString& target);
// Every row keeps source, target and required; it is included when required or its target is one of
// the recommended fields.
QList<ImportFieldMapping> importResetToRecommended(const QList<ImportFieldMapping>& rows);
// The positions of the rows listed for a search (trimmed, any case: the source name, the target key or the
// target's name in the catalogue's language) and the "included only" switch, in order.
QList<int> importListedRows(const AppLocalizations& l10n, const QList<ImportFieldMapping>& rows,
                            const QString& query, bool includedOnly);

}  // namespace tallowen
