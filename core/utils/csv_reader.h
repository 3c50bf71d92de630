#pragma once
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tallowen {

// A CSV text read for the task import. A row holds the cells it has that are not empty, by header (a
// missing or empty cell reads as "" through `value`), so a row takes room for what the file holds, not for
// every column of the header; read a row in header order through `headers`.
struct CsvTable {
    QStringList headers;
    QList<QHash<QString, QString>> rows;
};

// The delimiter of the first non-blank line (after a byte-order mark at the start): the most frequent of
// ",", ";", tab and "|", the earlier one on a tie (so "," when there is none).
QChar detectDelimiter(const QString& text);

// Reads a CSV text tolerantly: any line ending, quoted cells with doubled quotes, a byte-order mark at
// the start of the text, blank rows skipped. An empty header is named "column_<n>" after its position
// (from 1), or "column_<n>_2" (_3, ...) when the file has a header of that name itself.
CsvTable parseCsv(const QString& text);

// The widest header the task import takes: a file past it is refused (its rows would be mostly room).
inline constexpr qsizetype kCsvMaxColumns = 1000;

// Proposes which import field each header feeds ("key", "description", "status", ...), from a table
// of synonyms; each field is taken by the first header that names it. Unrecognised headers are absent.
QHash<QString, QString> autoMapCsvColumns(const QStringList& headers);

}  // namespace tallowen
