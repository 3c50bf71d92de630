// The CSV reader of the task import. Promises: every header has a text; a row holds at most one entry per
// distinct header, each a header of the table with a cell that is not empty; no row is blank; the proposed
// mapping only names headers of the table, each field once.
#include <QSet>

#include "core/utils/csv_reader.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "csv";

}  // namespace

int csv(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QChar delimiter = detectDelimiter(text);
    FUZZ_CHECK(delimiter == u',' || delimiter == u';' || delimiter == u'\t' || delimiter == u'|');

    const CsvTable table = parseCsv(text);
    FUZZ_CHECK(!table.headers.isEmpty());
    const QSet<QString> distinct(table.headers.cbegin(), table.headers.cend());
    for (const QString& header : table.headers) FUZZ_CHECK(!header.isEmpty());
    for (const auto& row : table.rows) {
        FUZZ_CHECK(!row.isEmpty());
        FUZZ_CHECK(row.size() <= distinct.size());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            FUZZ_CHECK(distinct.contains(it.key()));
            FUZZ_CHECK(!it.value().isEmpty());
        }
    }

    const QHash<QString, QString> mapping = autoMapCsvColumns(table.headers);
    QSet<QString> fields;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
        FUZZ_CHECK(distinct.contains(it.key()));
        FUZZ_CHECK(!fields.contains(it.value()));
        fields.insert(it.value());
    }
    return 0;
}

}  // namespace tallowen::fuzz
