/*
 * Turns the choices made while importing a CSV file into the lists the import needs: which header
 * feeds which field, which status a value in the file becomes, and which people to add.
 * csvStatusColumn() leads to csvStatusValues(), whose result rebuildStatusMapping() matches
 * against the offered choices; csvPeople() leads to csvPersonRecords(). CsvOrderedMap keeps the
 * order of insertion through these steps, as a plain QHash would not. A status target is either a
 * plain status name or a prefixed one for a status still to be created.
 */
#include "features/imports/application/csv_import_rules.h"

#include <QRegularExpression>
#include <QSet>

#include "l10n/gen/app_localizations.h"

namespace tallowen {

void CsvOrderedMap::set(const QString& key, const QString& value) {
    // A key that is already there keeps its place and only gets the new value: setting A, B and A
    // again leaves the order A, B. Both containers must hold the same keys.
    if (!m_values.contains(key)) m_keys.append(key);
    m_values.insert(key, value);
}

void CsvOrderedMap::remove(const QString& key) {
    if (m_values.remove(key) > 0) m_keys.removeOne(key);
}

QString csvNewStatusTarget(const QString& name) { return QString::fromUtf16(kCsvNewStatusPrefix) + name; }

bool isCsvNewStatusTarget(const QString& target) {
    // kCsvAskNewStatus is ruled out by name, so that value does not pass for a status to create.
    return target.startsWith(QString::fromUtf16(kCsvNewStatusPrefix)) && target != QString::fromUtf16(kCsvAskNewStatus);
}

const QStringList& csvImportFieldKeys() {
    static const QStringList keys{
        QStringLiteral("key"),          QStringLiteral("description"),   QStringLiteral("progress"),
        QStringLiteral("status"),       QStringLiteral("assignees"),     QStringLiteral("labels"),
        QStringLiteral("phase"),        QStringLiteral("priority"),      QStringLiteral("timeTracking"),
        QStringLiteral("estimation"),   QStringLiteral("startDate"),     QStringLiteral("dueDate"),
        QStringLiteral("dueTime"),      QStringLiteral("completedDate"), QStringLiteral("createdDate"),
        QStringLiteral("lastUpdated"),  QStringLiteral("reporter")};
    return keys;
}

QString importFieldName(const AppLocalizations& l10n, const QString& field) {
    using Label = QString (AppLocalizations::*)() const;
    // Holds method pointers rather than texts: the table is built once, and the text is looked up
    // in the language passed in at each call. An unknown field is shown under its own key.
    static const QHash<QString, Label> labels{
        {QStringLiteral("key"), &AppLocalizations::imwFieldTaskName},
        {QStringLiteral("description"), &AppLocalizations::imwFieldDescription},
        {QStringLiteral("progress"), &AppLocalizations::imwFieldProgress},
        {QStringLiteral("status"), &AppLocalizations::imwFieldStatus},
        {QStringLiteral("assignees"), &AppLocalizations::imwFieldAssignees},
        {QStringLiteral("labels"), &AppLocalizations::imwFieldLabels},
        {QStringLiteral("phase"), &AppLocalizations::imwFieldPhase},
        {QStringLiteral("priority"), &AppLocalizations::imwFieldPriority},
        {QStringLiteral("timeTracking"), &AppLocalizations::imwFieldTimeTracking},
        {QStringLiteral("estimation"), &AppLocalizations::imwFieldEstimation},
        {QStringLiteral("startDate"), &AppLocalizations::imwFieldStartDate},
        {QStringLiteral("dueDate"), &AppLocalizations::imwFieldDueDate},
        {QStringLiteral("dueTime"), &AppLocalizations::deskImFieldDueTime},
        {QStringLiteral("completedDate"), &AppLocalizations::deskImFieldCompleted},
        {QStringLiteral("createdDate"), &AppLocalizations::deskImFieldCreated},
        {QStringLiteral("lastUpdated"), &AppLocalizations::imwFieldLastUpdated},
        {QStringLiteral("reporter"), &AppLocalizations::deskImFieldReporter}};
    const auto found = labels.constFind(field);
    return found == labels.constEnd() ? field : (l10n.*(found.value()))();
}

// Leaves out what other headers already use but keeps this header's own field. With Title on key
// and State on status, Title is offered everything except status.
QStringList csvOfferedFields(const CsvOrderedMap& columns, const QString& header) {
    QSet<QString> taken;
    for (const QString& other : columns.keys()) {
        if (other != header) taken.insert(columns.value(other));
    }
    QStringList offered;
    for (const QString& field : csvImportFieldKeys()) {
        if (!taken.contains(field)) offered.append(field);
    }
    return offered;
}

CsvOrderedMap csvAutoColumns(const QStringList& headers) {
    const QHash<QString, QString> proposed = autoMapCsvColumns(headers);
    CsvOrderedMap columns;
    // Walks the headers because the proposal is a hash without an order; the columns come out in
    // the file's order, and headers without a proposal are skipped.
    for (const QString& header : headers) {
        const auto found = proposed.constFind(header);
        if (found != proposed.constEnd()) columns.set(header, found.value());
    }
    return columns;
}

QList<int> csvImportSteps(bool hasStatusValues, bool hasPeople) {
    QList<int> steps{csvStepFile};
    if (hasStatusValues) steps.append(csvStepStatuses);
    if (hasPeople) steps.append(csvStepPeople);
    steps.append(csvStepReview);
    return steps;
}

std::optional<QString> csvStatusColumn(const CsvOrderedMap& columns) {
    for (const QString& header : columns.keys()) {
        if (columns.value(header) == u"status") return header;
    }
    return std::nullopt;
}

// Lists the distinct trimmed values in order of first appearance: "Open ", "Open", an empty cell
// and "Done" give Open, Done. Case counts, so "open" would be a value of its own. Without a table
// or a status column the list is empty.
QStringList csvStatusValues(const CsvTable* table, const CsvOrderedMap& columns) {
    const std::optional<QString> column = csvStatusColumn(columns);
    if (!table || !column) return {};
    QStringList values;
    QSet<QString> seen;
    for (const QHash<QString, QString>& row : table->rows) {
        const QString value = row.value(*column).trimmed();
        if (value.isEmpty() || seen.contains(value)) continue;
        seen.insert(value);
        values.append(value);
    }
    return values;
}

QString normalizeStatusName(const QString& name) {
    // "In-Progress", "in_progress" and " IN PROGRESS " all become "inprogress".
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    return name.trimmed().toLower().remove(separators);
}

// Tries a choice of the same normalized name first, then the table of common words. "WIP" becomes
// "wip", the table gives "Doing", and a choice "doing" is returned in its own spelling. If no
// choice matches, the result is empty and the value stays unmapped.
QString guessCsvStatus(const QString& value, const QStringList& choices) {
    const QString norm = normalizeStatusName(value);
    for (const QString& choice : choices) {
        if (normalizeStatusName(choice) == norm) return choice;
    }
    // Keys must be in normalized form, lower case without spaces, hyphens or underscores, or they
    // are not found.
    static const QHash<QString, QString> categories{
        {QStringLiteral("open"), QStringLiteral("To Do")},        {QStringLiteral("new"), QStringLiteral("To Do")},
        {QStringLiteral("backlog"), QStringLiteral("To Do")},     {QStringLiteral("todo"), QStringLiteral("To Do")},
        {QStringLiteral("notstarted"), QStringLiteral("To Do")},  {QStringLiteral("inprogress"), QStringLiteral("Doing")},
        {QStringLiteral("started"), QStringLiteral("Doing")},     {QStringLiteral("doing"), QStringLiteral("Doing")},
        {QStringLiteral("active"), QStringLiteral("Doing")},      {QStringLiteral("wip"), QStringLiteral("Doing")},
        {QStringLiteral("complete"), QStringLiteral("Done")},     {QStringLiteral("completed"), QStringLiteral("Done")},
        {QStringLiteral("closed"), QStringLiteral("Done")},       {QStringLiteral("finished"), QStringLiteral("Done")},
        {QStringLiteral("resolved"), QStringLiteral("Done")}};
    const auto category = categories.constFind(norm);
    if (category == categories.constEnd()) return QString();
    const QString categoryNorm = normalizeStatusName(category.value());
    for (const QString& choice : choices) {
        if (normalizeStatusName(choice) == categoryNorm) return choice;
    }
    return QString();
}

CsvOrderedMap rebuildStatusMapping(const CsvOrderedMap& old, const QStringList& values, const QStringList& choices) {
    CsvOrderedMap mapping;
    for (const QString& value : values) {
        // A target chosen earlier is kept even when it is empty, so a value set to nothing is not
        // guessed again. Values no longer in the file drop out, since only `values` is walked.
        mapping.set(value, old.contains(value) ? old.value(value) : guessCsvStatus(value, choices));
    }
    return mapping;
}

QString csvStatusTargetLabel(const QString& target, const QList<std::pair<QString, CsvNewStatus>>& newStatuses) {
    if (!isCsvNewStatusTarget(target)) return target;
    for (const auto& [value, status] : newStatuses) {
        if (csvNewStatusTarget(status.name) == target) return status.name;
    }
    return target;
}

// Collects names from two kinds of columns: those mapped to assignees or reporter, then those
// whose header suggests people, mapped or not. The contains() checks keep a header that fits both
// from being read twice.
QStringList csvPeople(const CsvTable* table, const CsvOrderedMap& columns) {
    if (!table) return {};
    QStringList peopleColumns;
    for (const QString& header : columns.keys()) {
        const QString field = columns.value(header);
        if ((field == u"assignees" || field == u"reporter") && !peopleColumns.contains(header)) peopleColumns.append(header);
    }
    for (const QString& header : table->headers) {
        const QString lower = header.toLower();
        const bool named = lower.contains(u"assignee") || lower.contains(u"reporter") || lower.contains(u"email") ||
                           lower.contains(u"user");
        if (named && !peopleColumns.contains(header)) peopleColumns.append(header);
    }
    QStringList people;
    if (peopleColumns.isEmpty()) return people;
    QSet<QString> seen;
    // Adds a part once, trimmed and with its case kept; blank parts, as between two separators,
    // are dropped.
    auto take = [&](QStringView part) {
        const QStringView person = part.trimmed();
        if (person.isEmpty()) return;
        QString text = person.toString();
        if (seen.contains(text)) return;
        seen.insert(text);
        people.append(std::move(text));
    };
    for (const QHash<QString, QString>& row : table->rows) {
        for (const QString& column : peopleColumns) {
            const auto cell = row.constFind(column);
            if (cell == row.constEnd() || cell->isEmpty()) continue;
            const QStringView text(*cell);
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] != u',' && text[i] != u';') continue;
                // For "ann; bob,ann" the separator at 3 yields ann and moves `from` to 4, the one
                // at 8 yields bob, and the rest taken after the loop is a repeat.
                take(text.mid(from, i - from));
                from = i + 1;
            }
            take(text.mid(from));
        }
    }
    return people;
}

QString csvPrefilledEmail(const QString& person) { return person.contains(u'@') ? person : QString(); }

QList<CsvPerson> csvPersonRecords(const QStringList& people, const QHash<QString, QString>& emails, bool addPeople) {
    QList<CsvPerson> records;
    records.reserve(people.size());
    for (const QString& person : people) {
        // Every person gets a record, in order. One whose address has no @ is kept with no email
        // and not included, even when people are to be added.
        const QString email = emails.value(person).trimmed();
        const bool hasAt = email.contains(u'@');
        records.append(CsvPerson{.sourceUserId = person,
                                 .email = hasAt ? std::optional<QString>(email) : std::nullopt,
                                 .include = addPeople && hasAt});
    }
    return records;
}

bool csvImportMembers(bool addPeople, const QStringList& people) { return addPeople && !people.isEmpty(); }

QList<CsvColumnMapping> csvFieldList(const CsvOrderedMap& columns) {
    QList<CsvColumnMapping> fields;
    for (const QString& header : columns.keys()) fields.append({header, columns.value(header)});
    return fields;
}

QList<CsvStatusMapping> csvStatusList(const CsvOrderedMap& statusMapping, const QHash<QString, CsvNewStatus>& newStatuses) {
    QList<CsvStatusMapping> list;
    for (const QString& value : statusMapping.keys()) {
        const QString target = statusMapping.value(value);
        if (target.isEmpty()) continue;
        // A prefixed target is turned into the new status's name or left out; it must not reach
        // the append below, which would pass the marker on as a status name. The new status is
        // looked up by the file's value, not by its target.
        if (target.startsWith(QString::fromUtf16(kCsvNewStatusPrefix))) {
            const auto status = newStatuses.constFind(value);
            if (status != newStatuses.constEnd() && isCsvNewStatusTarget(target)) list.append({value, status->name});
            continue;
        }
        list.append({value, target});
    }
    return list;
}

QList<std::pair<QString, CsvNewStatus>> csvStatusesToCreate(const CsvOrderedMap& statusMapping,
                                                            const QHash<QString, CsvNewStatus>& newStatuses) {
    QList<std::pair<QString, CsvNewStatus>> list;
    for (const QString& value : statusMapping.keys()) {
        // Uses the same two conditions as csvStatusList(), so the statuses to create match the new
        // names listed there.
        if (!isCsvNewStatusTarget(statusMapping.value(value))) continue;
        const auto status = newStatuses.constFind(value);
        if (status != newStatuses.constEnd()) list.append({value, status.value()});
    }
    return list;
}

CsvReviewCounts csvReviewCounts(const CsvTable* table, const CsvOrderedMap& columns, const QStringList& statusValues,
                                const CsvOrderedMap& statusMapping, const QStringList& people,
                                const QHash<QString, QString>& emails, bool addPeople) {
    CsvReviewCounts counts;
    counts.rows = table ? int(table->rows.size()) : 0;
    counts.fields = int(columns.size());
    counts.statusValues = int(statusValues.size());
    for (const QString& value : statusMapping.keys()) {
        const QString target = statusMapping.value(value);
        // New statuses count as mapped too, so the two numbers overlap and are not to be added up.
        if (!target.isEmpty()) ++counts.mappedStatuses;
        if (isCsvNewStatusTarget(target)) ++counts.newStatuses;
    }
    counts.people = int(people.size());
    if (addPeople) {
        for (const QString& person : people) {
            // The same @ test as in csvPersonRecords(), so the number matches the records to be
            // included.
            if (emails.value(person).contains(u'@')) ++counts.peopleAdded;
        }
    }
    return counts;
}

QString csvProjectNameOf(const QString& fileName) {
    // Cuts at the last dot only: "tasks.v2.csv" gives "tasks.v2", and a name without a dot stays
    // whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool isCsvFileName(const QString& fileName) {
    const QString lower = fileName.toLower();
    return lower.endsWith(u".csv") || lower.endsWith(u".txt") || lower.endsWith(u".tsv");
}

}  // namespace tallowen
