// The rich-text records: block ids, rich text slicing and joining, and a line's defaults.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "features/docs/data/doc_line.h"

using namespace tallowen;

// Two checks work together here: each id must have the right shape, and the ids must also differ
// from one another.
TEST(DocLineTest, NewIdsAreRandomVersionFourUuids) {
    // The anchors make the whole string count, so braces or upper-case digits fail. The fixed 4 is
    // the version digit, and [89ab] is the variant digit of the fourth group.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = newDocId();
        EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // A set drops duplicates, so a single repeated id would leave 199 here.
    EXPECT_EQ(seen.size(), 200);
}

TEST(DocLineTest, LinesTakeTheirDefaultsAndAFreshId) {
    const DocLine a({.kind = DocBlockKind::check});
    const DocLine b({.kind = DocBlockKind::check});
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->depth, 0);
    EXPECT_FALSE(a->checked);
    EXPECT_TRUE(a->text.isEmpty());
    // Joined with ||, the check passes just when all three fields test false.
    EXPECT_FALSE(a->listId || a->start || a->language);
    EXPECT_TRUE(canNest(DocBlockKind::quote));
    EXPECT_FALSE(canNest(DocBlockKind::heading1));
    EXPECT_EQ(static_cast<int>(DocBlockKind::heading3), 3);  // a heading's index is its level
}

TEST(DocLineTest, RichTextKeepsOneStylePerUnit) {
    DocCharStyle bold;
    bold.marks = markBit(DocMark::bold);
    const DocRichText plain(QStringLiteral("ab"));
    const DocRichText strong(QStringLiteral("cd"), {bold, bold});
    const DocRichText joined = plain + strong;
    EXPECT_EQ(joined.text(), QStringLiteral("abcd"));
    ASSERT_EQ(joined.styles().size(), 4);
    EXPECT_EQ(joined.styles()[1], DocCharStyle());
    EXPECT_TRUE(joined.styles()[2].has(DocMark::bold));
    // The end index is exclusive: units 1 and 2 of "abcd" come back, and the slice crosses the
    // join with one style from each side.
    EXPECT_EQ(joined.slice(1, 3), DocRichText(QStringLiteral("bc"), {DocCharStyle(), bold}));
    EXPECT_EQ(joined.slice(3), DocRichText(QStringLiteral("d"), {bold}));
    // A start past the end of the four units gives empty text.
    EXPECT_EQ(joined.slice(9).text(), QString());
    EXPECT_TRUE(DocRichText::empty().isEmpty());
    // Styles are equal when marks, link and mention are.
    DocCharStyle linked = bold;
    linked.href = QStringLiteral("https://x");
    EXPECT_NE(linked, bold);
    EXPECT_NE(qHash(linked), qHash(bold));
}
