// CSV files for spreadsheets: each export's quoting, line ending and mark, the formula guard, and cells
// holding the separators themselves (read back by the import's own reader).
#include "core/utils/csv_writer.h"

#include <gtest/gtest.h>

#include "core/utils/csv_reader.h"

namespace tallowen {
namespace {

// Neither form sets formulaGuard, yet both expect an apostrophe before "=SUM(A1)", so the guard is
// on unless a caller turns it off.
const CsvOptions kSpreadsheet{
    .quoting = CsvOptions::Quoting::always, .lineEnd = CsvOptions::LineEnd::crlf, .byteOrderMark = true};
// The mark is left at its default, which must be none: the bytes expected of this form start
// directly with the first cell.
const CsvOptions kPlain{.quoting = CsvOptions::Quoting::needed, .lineEnd = CsvOptions::LineEnd::lf};

// The guard looks at the first character and acts before the quoting, so its apostrophe lands
// inside the quotes. "a=b" is left alone because the sign is not first. A leading tab gets the
// apostrophe only, while a leading carriage return also needs quotes, being a line end.
TEST(CsvWriter, CellsAsEachQuotingWritesThem) {
    const struct {
        const char* text;
        bool number;
        const char* needed;  // quoted only when needed
        const char* always;
    } cases[] = {
        {"Sprint 1", false, "Sprint 1", "\"Sprint 1\""},
        {"", false, "", "\"\""},
        {"a, b", false, "\"a, b\"", "\"a, b\""},
        {"Say \"hi\"", false, "\"Say \"\"hi\"\"\"", "\"Say \"\"hi\"\"\""},
        {"two\nlines", false, "\"two\nlines\"", "\"two\nlines\""},
        {"carriage\rreturn", false, "\"carriage\rreturn\"", "\"carriage\rreturn\""},
        {"=SUM(A1)", false, "'=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", false, "'+1", "\"'+1\""},
        {"-x", false, "'-x", "\"'-x\""},
        {"@home", false, "'@home", "\"'@home\""},
        {"\tindent", false, "'\tindent", "\"'\tindent\""},
        {"\rstart", false, "\"'\rstart\"", "\"'\rstart\""},
        {"=Cost, \"Q1\"", false, "\"'=Cost, \"\"Q1\"\"\"", "\"'=Cost, \"\"Q1\"\"\""},
        {"a=b", false, "a=b", "\"a=b\""},
        {"-1.5", true, "-1.5", "\"-1.5\""},
        {"8.0", true, "8.0", "\"8.0\""},
    };
    const CsvWriter needed(kPlain);
    const CsvWriter always(kSpreadsheet);
    for (const auto& c : cases) {
        // A number is handed over as finished text, so "8.0" keeps its zero. It also skips the
        // guard, which would turn a text "-1.5" into "'-1.5".
        const CsvCell cell = c.number ? CsvCell::number(QString::fromUtf8(c.text)) : CsvCell(c.text);
        EXPECT_EQ(needed.cellText(cell), QString::fromUtf8(c.needed)) << c.text;
        EXPECT_EQ(always.cellText(cell), QString::fromUtf8(c.always)) << c.text;
    }
    CsvOptions unguarded = kPlain;
    unguarded.formulaGuard = false;
    EXPECT_EQ(CsvWriter(unguarded).cellText(CsvCell("=1+1")), QStringLiteral("=1+1"));
}

TEST(CsvWriter, LineEndsMarkAndNoLineEndAfterTheLastRow) {
    CsvWriter plain(kPlain);
    EXPECT_EQ(plain.bytes(), QByteArray());
    plain.addRow({"Sprint", "Committed"});
    plain.addRow({"S1", CsvCell::number("8.0")});
    // The header is a row like the others and is counted.
    EXPECT_EQ(plain.rows(), 2);
    EXPECT_EQ(plain.bytes(), QByteArray("Sprint,Committed\nS1,8.0"));

    CsvWriter marked(kSpreadsheet);
    marked.addRow(QList<CsvCell>{"Ärger", CsvCell::number("3")});
    marked.addRow({"b"});
    // The mark comes once, before the first cell's opening quote; C3 84 is the "Ä" in UTF-8.
    EXPECT_EQ(marked.bytes(), QByteArray("\xEF\xBB\xBF\"\xC3\x84rger\",\"3\"\r\n\"b\""));
}

TEST(CsvWriter, CellsWithSeparatorsKeepTheirRow) {
    // This one cell holds a carriage return, a comma, quotes and a line feed. Written bare it
    // would break into several cells and rows, and the two data rows counted below would not come
    // out.
    const QString name = QStringLiteral("Sprint\r2, \"late\"\nend");
    CsvWriter csv(kPlain);
    csv.addRow({"Sprint", "Committed"});
    csv.addRow({name, CsvCell::number("8.0")});
    csv.addRow({"S3", CsvCell::number("1.0")});
    const CsvTable table = parseCsv(QString::fromUtf8(csv.bytes()));
    ASSERT_EQ(table.rows.size(), 2);
    // The import's reader takes any line end inside a cell as a line feed.
    EXPECT_EQ(table.rows[0].value(QStringLiteral("Sprint")), QString(name).replace(u'\r', u'\n'));
    EXPECT_EQ(table.rows[0].value(QStringLiteral("Committed")), QStringLiteral("8.0"));
    EXPECT_EQ(table.rows[1].value(QStringLiteral("Sprint")), QStringLiteral("S3"));
}

}  // namespace
}  // namespace tallowen
