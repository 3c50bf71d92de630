/*
 * Turns CSV text into headers and sparse rows, and matches headers to import fields. parseCsv gets
 * a delimiter from detectDelimiter, lets splitRows cut the text into cells with it, then takes the
 * first row as headers and turns later rows into hashes keyed by header. autoMapCsvColumns needs
 * only the header list.
 */
#include "core/utils/csv_reader.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <utility>

namespace tallowen {

namespace {

constexpr QChar kBom(0xFEFF);
constexpr QChar kCandidates[] = {u',', u';', u'\t', u'|'};

// A byte-order mark belongs only at the very start of the text; anywhere else it is content.
QStringView withoutLeadingBom(QStringView text) {
    return text.startsWith(kBom) ? text.mid(1) : text;
}

// Walks the text once; `quoted` decides whether a delimiter or line end separates cells or is
// content. Even an empty text gives one row with one cell, and parseCsv relies on that when it
// reads the first row.
QList<QStringList> splitRows(QStringView source, QChar delimiter) {
    QString text = source.toString();
    // Pairs go first: replacing single carriage returns before them would make two line ends of
    // one pair. Line breaks in quoted cells become line feeds too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Plain characters are copied into the cell a run at a time (from `run` up to the next quote, delimiter
    // or line end), not one by one.
    const QStringView all(text);
    qsizetype run = 0;
    const auto take = [&](qsizetype end) {
        if (end > run) cell.append(all.sliced(run, end - run));
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == u'"') {
            take(i);
            // A doubled quote inside quotes adds one quote and skips the second: "a""b" gives a"b.
            // Any other quote flips the state, even in mid-cell.
            if (quoted && i + 1 < all.size() && all[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            run = i + 1;
        } else if (!quoted && c == delimiter) {
            take(i);
            row.append(std::exchange(cell, QString()));
            run = i + 1;
        } else if (!quoted && c == u'\n') {
            take(i);
            row.append(std::exchange(cell, QString()));
            rows.append(std::exchange(row, QStringList()));
            run = i + 1;
        }
    }
    take(all.size());
    row.append(cell);
    rows.append(row);
    return rows;
}

struct FieldSynonyms {
    const char* field;
    const char* synonyms[7];  // ends with a null
};

// Synonyms are compared with the output of normaliseHeader, so they must be lower case with single
// spaces; "due_date" here would match nothing. An entry takes at most six, since a null must end
// the list.
const FieldSynonyms kFields[] = {
    {"key", {"title", "task name", "name", "summary", "issue", "task"}},
    {"description", {"description", "desc", "details"}},
    {"status", {"status", "state"}},
    {"assignees", {"assignee", "assignees", "owner"}},
    {"labels", {"labels", "label", "tags"}},
    {"phase", {"phase", "epic"}},
    {"priority", {"priority"}},
    {"timeTracking", {"time tracking", "time spent", "time logged"}},
    {"estimation", {"estimate", "estimation", "story points", "points"}},
    {"startDate", {"start date", "started"}},
    {"dueDate", {"due date", "due"}},
    {"dueTime", {"due time"}},
    {"completedDate", {"completed", "completed date"}},
    {"createdDate", {"created", "created date"}},
    {"lastUpdated", {"updated", "last updated", "updated date"}},
    {"reporter", {"creator", "reporter"}},
};

QString normaliseHeader(const QString& header) {
    static const QRegularExpression dashes(QStringLiteral("[_-]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString text = header.trimmed().toLower();
    // Runs before the spaces are collapsed, so the three blanks that "Due - Date" then holds still
    // end up as one: "due date".
    text.replace(dashes, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    return text;
}

}  // namespace

QChar detectDelimiter(const QString& text) {
    QString line;
    for (QStringView candidate : withoutLeadingBom(text).split(u'\n')) {
        if (candidate.endsWith(u'\r')) candidate.chop(1);
        if (!candidate.trimmed().isEmpty()) {
            line = candidate.toString();
            break;
        }
    }
    QChar best = kCandidates[0];
    // Starts below zero so that the comma is taken first even when it is absent. For "a;b;c,d" the
    // comma scores 1, then the semicolon wins with 2.
    qsizetype bestCount = -1;
    for (QChar candidate : kCandidates) {
        const qsizetype count = line.count(candidate);
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

CsvTable parseCsv(const QString& text) {
    const QList<QStringList> rows = splitRows(withoutLeadingBom(text), detectDelimiter(text));
    CsvTable table;
    const QStringList& first = rows.first();
    QSet<QString> named;
    // The file's names are all collected before one is made up, so a clash further right is seen
    // too: "a,,column_2" gives "a", "column_2_2", "column_2".
    for (const QString& cell : first) named.insert(cell.trimmed());
    for (qsizetype i = 0; i < first.size(); ++i) {
        QString header = first.at(i).trimmed();
        if (header.isEmpty()) {
            // The name of an unnamed column must not be one the file uses, or one column would overwrite the
            // other in every row: "column_3" becomes "column_3_2" (or "_3", ...) when the file has a
            // "column_3" of its own.
            const QString base = QStringLiteral("column_%1").arg(i + 1);
            header = base;
            for (int n = 2; named.contains(header); ++n) header = base + QStringLiteral("_%1").arg(n);
            named.insert(header);
        }
        table.headers.append(header);
    }
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        QHash<QString, QString> values;
        // Cells beyond the last header are dropped; a short row leaves its remaining headers out.
        const qsizetype present = std::min(cells.size(), table.headers.size());
        for (qsizetype i = 0; i < present; ++i) {
            QString value = cells.at(i).trimmed();
            // A header named twice keeps its last cell, empty or not.
            if (value.isEmpty())
                values.remove(table.headers.at(i));
            else
                values.insert(table.headers.at(i), std::move(value));
        }
        // Under the header "a,a" the row "1," inserts 1 and then removes it, so the row is
        // dropped, as is the empty one after a final line end.
        if (!values.isEmpty()) table.rows.append(std::move(values));
    }
    return table;
}

QHash<QString, QString> autoMapCsvColumns(const QStringList& headers) {
    QHash<QString, QString> mapping;
    QSet<const FieldSynonyms*> taken;
    for (const QString& header : headers) {
        const QString normalised = normaliseHeader(header);
        for (const FieldSynonyms& field : kFields) {
            // With "Title" and "Name", the first takes "key" and the second, which names no other
            // field, stays unmapped.
            if (taken.contains(&field)) continue;
            bool named = false;
            for (const char* const* s = field.synonyms; *s && !named; ++s) {
                named = normalised == QLatin1String(*s);
            }
            if (!named) continue;
            mapping.insert(header, QString::fromLatin1(field.field));
            taken.insert(&field);
            break;
        }
    }
    return mapping;
}

}  // namespace tallowen
