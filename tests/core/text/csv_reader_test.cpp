#include "core/utils/csv_reader.h"

#include <gtest/gtest.h>

namespace tallowen {
namespace {

using Row = QHash<QString, QString>;

TEST(DetectDelimiter, CountsCandidatesInTheFirstNonBlankLine) {
    const std::pair<const char*, QChar> cases[] = {
        {"a,b;c;d", u';'},              // two against one
        {"a;b,c", u','},                // a tie goes to the earlier candidate
        {"", u','},
        {"no delimiter", u','},
        {"\n  \r\na\tb\tc\nx,y,z,w", u'\t'},
        {"a|b|c", u'|'},
        {"\xEF\xBB\xBF" "a;b", u';'},
        {"\"a,b,c\";d", u','},          // quotes are not considered
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(detectDelimiter(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(ParseCsv, ReadsCrLfTextWithSemicolons) {
    const CsvTable table = parseCsv(QStringLiteral("Name;Due\r\nWrite brief;2024-05-01\r\n"));
    EXPECT_EQ(table.headers, (QStringList{QStringLiteral("Name"), QStringLiteral("Due")}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0], (Row{{QStringLiteral("Name"), QStringLiteral("Write brief")},
                                  {QStringLiteral("Due"), QStringLiteral("2024-05-01")}}));
}

TEST(ParseCsv, QuotedCells) {
    const CsvTable table =
        parseCsv(QStringLiteral("title,notes\n\"Say \"\"hi\"\"\",\"a, b\r\nc\"\n"));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][QStringLiteral("title")], QStringLiteral("Say \"hi\""));
    EXPECT_EQ(table.rows[0][QStringLiteral("notes")], QStringLiteral("a, b\nc"));
    // A quote in the middle of an unquoted cell opens quoting up to the end: the rest is one cell.
    const CsvTable open = parseCsv(QStringLiteral("a,b\nx\"y,z\nw,v"));
    ASSERT_EQ(open.rows.size(), 1);
    EXPECT_EQ(open.rows[0][QStringLiteral("a")], QStringLiteral("xy,z\nw,v"));
    EXPECT_EQ(open.rows[0][QStringLiteral("b")], QStringLiteral(""));
}

TEST(ParseCsv, HeadersAndRowShapes) {
    const CsvTable table = parseCsv(QStringLiteral("\uFEFF , Title ,\n1,2,3,4\n\n ,  ,\nonly\n"));
    EXPECT_EQ(table.headers,
              (QStringList{QStringLiteral("column_1"), QStringLiteral("Title"), QStringLiteral("column_3")}));
    ASSERT_EQ(table.rows.size(), 2);   // the blank line, the all-blank row and the trailing line are skipped
    EXPECT_EQ(table.rows[0], (Row{{QStringLiteral("column_1"), QStringLiteral("1")},
                                  {QStringLiteral("Title"), QStringLiteral("2")},
                                  {QStringLiteral("column_3"), QStringLiteral("3")}}));   // 4 dropped
    // A row holds the cells it has: the missing ones read as empty and take no room.
    EXPECT_EQ(table.rows[1], (Row{{QStringLiteral("column_1"), QStringLiteral("only")}}));
    EXPECT_EQ(table.rows[1].value(QStringLiteral("Title")), QString());

    const CsvTable empty = parseCsv(QString());
    EXPECT_EQ(empty.headers, QStringList{QStringLiteral("column_1")});
    EXPECT_TRUE(empty.rows.isEmpty());

    const CsvTable twice = parseCsv(QStringLiteral("a,a\n1,2\r3,"));
    EXPECT_EQ(twice.headers, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
    ASSERT_EQ(twice.rows.size(), 1);   // "3," keeps only the later, empty cell
    EXPECT_EQ(twice.rows[0], (Row{{QStringLiteral("a"), QStringLiteral("2")}}));
}

// A file of a very wide header and short rows costs room for what it holds: 20,000 header cells over 200
// rows of two cells keep 400 cells, not four million.
TEST(ParseCsv, AWideHeaderOverShortRowsKeepsOnlyTheCellsTheRowsHave) {
    QString text = QString(20000, u',') + u'\n';
    for (int r = 0; r < 200; ++r) text += QStringLiteral("task %1,x\n").arg(r);
    const CsvTable table = parseCsv(text);
    EXPECT_EQ(table.headers.size(), 20001);
    ASSERT_EQ(table.rows.size(), 200);
    qsizetype cells = 0;
    for (const Row& row : table.rows) cells += row.size();
    EXPECT_EQ(cells, 400);
    EXPECT_EQ(table.rows[7].value(QStringLiteral("column_1")), QStringLiteral("task 7"));
    EXPECT_EQ(table.rows[7].value(QStringLiteral("column_9")), QString());
}

// A byte-order mark is removed only at the start of the text; elsewhere it is part of the cell.
TEST(ParseCsv, OnlyALeadingByteOrderMarkIsRemoved) {
    const CsvTable table = parseCsv(QStringLiteral("a\uFEFFb,c\n\uFEFF1,2"));
    EXPECT_EQ(table.headers, (QStringList{QStringLiteral("a\uFEFFb"), QStringLiteral("c")}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][QStringLiteral("a\uFEFFb")], QStringLiteral("\uFEFF1"));

    const CsvTable marked = parseCsv(QStringLiteral("\uFEFF\"x;y\";z\n1;2"));
    EXPECT_EQ(marked.headers, (QStringList{QStringLiteral("x;y"), QStringLiteral("z")}));
}

// The name given to an unnamed column never takes the place of a column the file names itself.
TEST(ParseCsv, NamesOfUnnamedColumnsDoNotCollide) {
    const CsvTable table = parseCsv(QStringLiteral("column_2,,column_2_2,\na,b,c,d"));
    EXPECT_EQ(table.headers, (QStringList{QStringLiteral("column_2"), QStringLiteral("column_2_3"),
                                          QStringLiteral("column_2_2"), QStringLiteral("column_4")}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0], (Row{{QStringLiteral("column_2"), QStringLiteral("a")},
                                  {QStringLiteral("column_2_3"), QStringLiteral("b")},
                                  {QStringLiteral("column_2_2"), QStringLiteral("c")},
                                  {QStringLiteral("column_4"), QStringLiteral("d")}}));
    // A later header of the generated name is kept too.
    const CsvTable later = parseCsv(QStringLiteral(",column_1\nx,y"));
    EXPECT_EQ(later.headers, (QStringList{QStringLiteral("column_1_2"), QStringLiteral("column_1")}));
    EXPECT_EQ(later.rows[0][QStringLiteral("column_1_2")], QStringLiteral("x"));
    EXPECT_EQ(later.rows[0][QStringLiteral("column_1")], QStringLiteral("y"));
}

TEST(AutoMapCsvColumns, EachFieldGoesToTheFirstHeaderThatNamesIt) {
    const auto mapping = autoMapCsvColumns(
        {QStringLiteral("Task Name"), QStringLiteral("Story_Points"), QStringLiteral("Title"),
         QStringLiteral("  DUE--date "), QStringLiteral("Owner"), QStringLiteral("Assignee"),
         QStringLiteral("time \t spent"), QStringLiteral("Color")});
    const QHash<QString, QString> expected = {
        {QStringLiteral("Task Name"), QStringLiteral("key")},
        {QStringLiteral("Story_Points"), QStringLiteral("estimation")},
        {QStringLiteral("  DUE--date "), QStringLiteral("dueDate")},
        {QStringLiteral("Owner"), QStringLiteral("assignees")},
        {QStringLiteral("time \t spent"), QStringLiteral("timeTracking")},
    };
    EXPECT_EQ(mapping, expected);
}

}  // namespace
}  // namespace tallowen
