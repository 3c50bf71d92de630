#pragma once
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tallowen {

// A CSV text read for the task import. Every row has one entry per distinct header ("" for a missing
// cell); read a row in header order through `headers`.
struct CsvTable {
    QStringList headers;
    QList<QHash<QString, QString>> rows;
};

// The delimiter of the first non-blank line: the most frequent of ",", ";", tab and "|", the earlier
// one on a tie (so "," when there is none).
QChar detectDelimiter(const QString& text);

// Reads a CSV text tolerantly: any line ending, quoted cells with doubled quotes, a byte-order mark
// before the first header, empty headers named "column_<n>", blank rows skipped.
CsvTable parseCsv(const QString& text);

// Proposes which import field each header feeds ("key", "description", "status", ...), from a table
// of synonyms; each field is taken by the first header that names it. Unrecognised headers are absent.
QHash<QString, QString> autoMapCsvColumns(const QStringList& headers);

}  // namespace tallowen
