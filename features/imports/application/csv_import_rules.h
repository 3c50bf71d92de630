#pragma once
// The rules of the spreadsheet import wizard: which fields a column can fill, the wizard's steps, the status
// values and people a file names, the guesses for their targets, the review's counts and the lists the
// ingest request carries. Every rule is a plain function of the wizard's choices; nothing is stored.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/utils/csv_reader.h"
#include "features/imports/data/imports_api.h"

namespace tallowen {

class AppLocalizations;

// Keys in insertion order; replacing the value of a key keeps its place, a new key goes to the end.
class CsvOrderedMap {
public:
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    bool contains(const QString& key) const { return m_values.contains(key); }
    QString value(const QString& key) const { return m_values.value(key); }
    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool operator==(const CsvOrderedMap& other) const { return m_keys == other.m_keys && m_values == other.m_values; }

private:
    QStringList m_keys;
    QHash<QString, QString> m_values;
};

// The status to create for a file's value: its category and its trimmed name.
struct CsvNewStatus {
    QString categoryId;
    QString name;
    bool operator==(const CsvNewStatus&) const = default;
};

// A status target that creates a status, and the value of the drop-down item that asks for one.
inline constexpr char16_t kCsvNewStatusPrefix[] = u"__new__:";
inline constexpr char16_t kCsvAskNewStatus[] = u"__new__:?";
QString csvNewStatusTarget(const QString& name);
bool isCsvNewStatusTarget(const QString& target);

// The 17 field keys a column can fill, in drop-down order ("key" is the task name).
const QStringList& csvImportFieldKeys();
// The label of a field key in the catalogue's language; any other text is its own label.
QString importFieldName(const AppLocalizations& l10n, const QString& field);
// The fields a header's drop-down offers: every field no other column has taken, the header's own kept.
QStringList csvOfferedFields(const CsvOrderedMap& columns, const QString& header);
// `autoMapCsvColumns` of the headers, in file order.
CsvOrderedMap csvAutoColumns(const QStringList& headers);

enum CsvImportStep { csvStepFile = 0, csvStepStatuses = 1, csvStepPeople = 2, csvStepReview = 3 };
QList<int> csvImportSteps(bool hasStatusValues, bool hasPeople);

// The first header, in mapping order, that fills "status".
std::optional<QString> csvStatusColumn(const CsvOrderedMap& columns);
// The distinct trimmed non-empty texts under the status column, in order of first appearance (case counts).
QStringList csvStatusValues(const CsvTable* table, const CsvOrderedMap& columns);
// Trimmed, lower case, without white space, "_" and "-".
QString normalizeStatusName(const QString& name);
// The status choice a value most likely means, or "" (leave as is).
QString guessCsvStatus(const QString& value, const QStringList& choices);
// One entry per value: its earlier target when it had one (also ""), else its guess.
CsvOrderedMap rebuildStatusMapping(const CsvOrderedMap& old, const QStringList& values, const QStringList& choices);
// The name a status drop-down shows for a target: the new status's name for a new-status target.
QString csvStatusTargetLabel(const QString& target, const QList<std::pair<QString, CsvNewStatus>>& newStatuses);

// The people texts the file names (assignee, reporter, e-mail and user columns), each once, in order.
QStringList csvPeople(const CsvTable* table, const CsvOrderedMap& columns);
// An e-mail field starts with the person's text when that holds "@".
QString csvPrefilledEmail(const QString& person);
QList<CsvPerson> csvPersonRecords(const QStringList& people, const QHash<QString, QString>& emails, bool addPeople);
bool csvImportMembers(bool addPeople, const QStringList& people);

QList<CsvColumnMapping> csvFieldList(const CsvOrderedMap& columns);
// The status pairs the ingest request names: "" targets left out, new-status targets only with their status.
QList<CsvStatusMapping> csvStatusList(const CsvOrderedMap& statusMapping, const QHash<QString, CsvNewStatus>& newStatuses);
// The statuses to create, in status-mapping order: (file value, status).
QList<std::pair<QString, CsvNewStatus>> csvStatusesToCreate(const CsvOrderedMap& statusMapping,
                                                            const QHash<QString, CsvNewStatus>& newStatuses);

// The review's counts.
struct CsvReviewCounts {
    int rows = 0;
    int fields = 0;
    int statusValues = 0;
    int mappedStatuses = 0;
    int newStatuses = 0;
    int people = 0;
    int peopleAdded = 0;
    bool operator==(const CsvReviewCounts&) const = default;
};
CsvReviewCounts csvReviewCounts(const CsvTable* table, const CsvOrderedMap& columns, const QStringList& statusValues,
                                const CsvOrderedMap& statusMapping, const QStringList& people,
                                const QHash<QString, QString>& emails, bool addPeople);

// The name a project takes from its file: the file name without its last extension.
QString csvProjectNameOf(const QString& fileName);
// Whether a file name's ending is one the wizard reads (".csv", ".txt", ".tsv", any case).
bool isCsvFileName(const QString& fileName);

}  // namespace tallowen
