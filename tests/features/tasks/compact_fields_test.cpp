// The compact field types of long lists' rows: texts kept in shared blocks (as UTF-16 or UTF-8), repeated
// texts as numbers of the table of texts, optional moments and numbers, and lists one pointer wide, which
// must behave exactly as the QString, std::optional and QList fields they stand for.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <atomic>
#include <cmath>
#include <compare>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/json/json_map.h"
#include "core/json/shared_texts.h"
#include "core/utils/compact_text.h"
#include "core/utils/interned_text.h"
#include "core/utils/optional_date_time.h"
#include "core/utils/optional_number.h"
#include "core/utils/record.h"
#include "core/utils/shared_list.h"

namespace tallowen {
namespace {

struct TextCase {
    const char* what;
    QByteArray bytes;
};

const std::vector<TextCase>& textCases() {
    static const std::vector<TextCase> cases = {
        {"empty", QByteArray("")},
        {"ascii", QByteArray("TLW-17")},
        {"umlauts", QByteArray("Übergabe prüfen")},
        {"outside the basic plane", QByteArray("ship \xF0\x9F\x9A\x80 it")},
        {"a byte-order mark first", QByteArray("\xEF\xBB\xBFtext")},
        {"only a byte-order mark", QByteArray("\xEF\xBB\xBF")},
        {"a byte-order mark inside", QByteArray("ab\xEF\xBB\xBF"
                                                "c")},
        {"bad bytes", QByteArray("a\xFF\xFE"
                                 "b")},
        {"a surrogate written as UTF-8", QByteArray("a\xED\xA0\x80"
                                                    "b")},
        {"an overlong form", QByteArray("a\xC0\xAF"
                                        "b")},
        {"a cut sequence at the end", QByteArray("ab\xC3")},
        {"long enough to be made alone", QByteArray(5000, 'x') + QByteArray("ë")},
    };
    return cases;
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// Every way of making a text gives what QString::fromUtf8 gives, and the ways agree with each other on
// equality, order, hash, length and searching; the texts outlive the writer that made them.
TEST(CompactText, EveryFormIsTheTextFromUtf8MakesAndOutlivesItsWriter) {
    std::vector<CompactText> asUtf8, asUtf16;
    {
        CompactTextWriter writer;
        for (const TextCase& c : textCases()) {
            asUtf8.push_back(writer.text(view(c.bytes), true));
            asUtf16.push_back(writer.text(view(c.bytes), false));
        }
        // Enough texts to fill several blocks.
        for (int i = 0; i < 20000; ++i) asUtf8.push_back(writer.text(std::to_string(i) + "-ë", i % 2 == 0));
    }
    for (std::size_t i = 0; i < textCases().size(); ++i) {
        const TextCase& c = textCases()[i];
        SCOPED_TRACE(c.what);
        const QString expected = QString::fromUtf8(c.bytes);
        const CompactText fromQString(expected);
        const CompactText* const forms[] = {&asUtf8[i], &asUtf16[i], &fromQString};
        for (const CompactText* text : forms) {
            EXPECT_EQ(text->toString(), expected);
            EXPECT_EQ(text->size(), expected.size());
            EXPECT_EQ(text->isEmpty(), expected.isEmpty());
            EXPECT_TRUE(*text == expected);
            EXPECT_TRUE(*text == QStringView(expected));
            EXPECT_EQ(text->compare(expected), 0);
            EXPECT_EQ(qHash(*text, 7), qHash(expected, 7));
            EXPECT_EQ(text->contains(u"e"), expected.contains(u"e"));
            EXPECT_EQ(text->startsWith(u"T"), expected.startsWith(u"T"));
            if (!expected.isEmpty()) EXPECT_EQ(text->toString().utf16()[expected.size()], u'\0');
        }
        EXPECT_TRUE(asUtf8[i] == asUtf16[i]);
        EXPECT_TRUE(asUtf16[i] == fromQString);
        EXPECT_TRUE(asUtf8[i] == fromQString);
        EXPECT_EQ(asUtf8[i] <=> asUtf16[i], std::strong_ordering::equal);
    }
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(asUtf8[textCases().size() + std::size_t(i)].toString(),
                  QString::number(i) + QString::fromUtf8("-ë"));

    // Texts that differ compare as QStrings do.
    const CompactText a = asUtf8[1], b = asUtf16[2];  // "TLW-17", "Übergabe prüfen"
    EXPECT_FALSE(a == b);
    EXPECT_LT(a.compare(b), 0);
    EXPECT_EQ(a.compare(QStringLiteral("tlw-17"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(a < b);
}

TEST(CompactText, AUtf16TextIsSharedNotCopiedAndCopiesKeepTheirBlock) {
    QString shown;
    {
        CompactTextWriter writer;
        const CompactText text = writer.text("Grüße", false);
        EXPECT_EQ(text.toString().constData(), text.toString().constData());  // the block's own characters
        shown = text;
    }
    // The writer and the text are gone; the QString keeps the block, and changing it changes nothing else.
    EXPECT_EQ(shown, QString::fromUtf8("Grüße"));
    shown.append(u'!');
    EXPECT_EQ(shown, QString::fromUtf8("Grüße!"));

    CompactText moved;
    {
        CompactText original = QStringLiteral("Plan");
        CompactText copy = original;
        moved = std::move(original);
        EXPECT_TRUE(original.isNull());  // NOLINT(bugprone-use-after-move): a moved-from text is null
        EXPECT_EQ(copy, moved);
    }
    EXPECT_EQ(moved, u"Plan");
    EXPECT_TRUE(CompactText().isNull());
    EXPECT_FALSE(CompactText(QStringLiteral("")).isNull());
    EXPECT_TRUE(CompactText(QString()).isNull());
    EXPECT_TRUE(CompactText() == QString());
}

// An optional text is set, read and compared as std::optional<QString> is: none, a null text and an empty
// text stay apart where the optional keeps them apart.
TEST(CompactText, AnOptionalTextActsAsAnOptionalQString) {
    const std::optional<QString> cases[] = {std::nullopt, QString(), QStringLiteral(""),
                                            QStringLiteral("Bug"), QString::fromUtf8("Grüße")};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected ? expected->toStdString() + (expected->isNull() ? "(null)" : "") : "none");
        const OptionalCompactText text = expected;
        EXPECT_EQ(text.has_value(), expected.has_value());
        EXPECT_EQ(bool(text), bool(expected));
        EXPECT_EQ(std::optional<QString>(text), expected);
        EXPECT_EQ(text.value_or(QStringLiteral("-")), expected.value_or(QStringLiteral("-")));
        EXPECT_EQ(text == std::nullopt, expected == std::nullopt);
        if (expected) {
            EXPECT_EQ(*text, *expected);
            EXPECT_EQ((*text).isNull(), expected->isNull());
            EXPECT_EQ(text->size(), expected->size());
            EXPECT_TRUE(text == *expected);
        }
        for (const auto& other : cases) EXPECT_EQ(text == OptionalCompactText(other), expected == other);
    }
    OptionalCompactText key = QStringLiteral("TLW-1");
    key = std::nullopt;
    EXPECT_FALSE(key.has_value());
    key = CompactText();  // a null text held as a value
    EXPECT_TRUE(key.has_value());
    key.reset();
    EXPECT_EQ(key, std::nullopt);
}

// The pool's texts: repeated ones shared, unique ones written as UTF-8; both outlive the pool.
TEST(CompactText, ThePoolsTextsOutliveIt) {
    CompactText shared, packed;
    QString sharedAsQString;
    {
        const SharedTextScope scope;
        SharedTexts* pool = SharedTexts::current();
        shared = pool->compactText("#e11d48");
        EXPECT_EQ(pool->compactText("#e11d48").toString().constData(), shared.toString().constData());
        sharedAsQString = pool->text("#e11d48");
        packed = pool->packed("Übergabe");
    }
    EXPECT_EQ(shared, u"#e11d48");
    EXPECT_EQ(sharedAsQString, shared.toString());
    EXPECT_EQ(packed, QString::fromUtf8("Übergabe"));
}

TEST(OptionalDateTime, ActsAsAnOptionalQDateTimeWithAnInvalidMomentForNone) {
    const QDateTime moment(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    const QDateTime later = moment.addSecs(60);
    const std::optional<QDateTime> cases[] = {std::nullopt, moment, later};
    for (const auto& a : cases) {
        const OptionalDateTime x = a;
        EXPECT_EQ(x.has_value(), a.has_value());
        EXPECT_EQ(std::optional<QDateTime>(x), a);
        EXPECT_EQ(x.value_or(QDateTime()), a.value_or(QDateTime()));
        for (const auto& b : cases) {
            EXPECT_EQ(x == OptionalDateTime(b), a == b);
            EXPECT_EQ(x < OptionalDateTime(b), a < b);
        }
    }
    EXPECT_EQ(OptionalDateTime(moment)->toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
    EXPECT_FALSE(OptionalDateTime(QDateTime()).has_value());  // no moment is none
    OptionalDateTime set = moment;
    set = std::nullopt;
    EXPECT_EQ(set, std::nullopt);
    EXPECT_LE(sizeof(OptionalDateTime), sizeof(QDateTime));
    EXPECT_LE(sizeof(CompactText), sizeof(void*));
    EXPECT_LE(sizeof(OptionalCompactText), sizeof(void*));
}

// A repeated text is set, read, compared, ordered and hashed as std::optional<QString> and
// OptionalCompactText are, while equal texts hold one entry of the table between them.
TEST(OptionalInternedText, ActsAsAnOptionalQStringWithOneEntryPerText) {
    using interned_text_detail::entriesInUse;
    const std::size_t before = entriesInUse();
    {
        const std::optional<QString> cases[] = {std::nullopt, QString(), QStringLiteral(""), QStringLiteral("Bug"),
                                                QString::fromUtf8("Grüße"), QStringLiteral("bug")};
        for (const auto& expected : cases) {
            SCOPED_TRACE(expected ? expected->toStdString() + (expected->isNull() ? "(null)" : "") : "none");
            const OptionalInternedText text = expected;
            EXPECT_EQ(text.has_value(), expected.has_value());
            EXPECT_EQ(std::optional<QString>(text), expected);
            EXPECT_EQ(text.value_or(QStringLiteral("-")), expected.value_or(QStringLiteral("-")));
            EXPECT_EQ(text == std::nullopt, expected == std::nullopt);
            EXPECT_EQ(qHash(text, 7), qHash(OptionalCompactText(expected), 7));
            EXPECT_EQ(text == OptionalCompactText(expected), true);
            EXPECT_EQ(std::optional<QString>(OptionalCompactText(text)), expected);
            if (expected) {
                EXPECT_EQ(*text, *expected);
                EXPECT_EQ((*text).isNull(), expected->isNull());
                EXPECT_EQ(text->size(), expected->size());
                EXPECT_TRUE(text == *expected);
            }
            for (const auto& other : cases) {
                const OptionalInternedText b = other;
                EXPECT_EQ(text == b, expected == other);
                EXPECT_EQ(text == other, expected == other);
                EXPECT_EQ(text < b, expected < other);
            }
        }
        // Texts made apart, from a QString, from UTF-8 and from a kept UTF-8 text, meet in one entry.
        CompactTextWriter writer;
        const OptionalInternedText a = QString::fromUtf8("Grüße"), b = "Grüße",
                                   c = writer.text("Grüße", true), d = OptionalCompactText(writer.text("Grüße", false));
        EXPECT_TRUE(a == b && b == c && c == d);
        EXPECT_EQ(entriesInUse(), before + 1);
        OptionalInternedText copy = a;
        copy = std::nullopt;
        EXPECT_EQ(copy, std::nullopt);
        EXPECT_EQ(*a, QString::fromUtf8("Grüße"));
    }
    EXPECT_EQ(entriesInUse(), before);  // each entry went with its last holder
    EXPECT_EQ(sizeof(OptionalInternedText), 4u);
}

// Threads that enter, copy and let go of the same texts at once leave the table as they found it, and each
// reads its texts intact throughout.
TEST(OptionalInternedText, ThreadsShareTheTableAndItsEntries) {
    const std::size_t before = interned_text_detail::entriesInUse();
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int round = 0; round < 2000; ++round) {
                const QString name = QStringLiteral("status-%1").arg((round + t) % 7);
                OptionalInternedText mine = name;
                const OptionalInternedText copy = mine;
                if (*copy != name) ++wrong;
                mine = OptionalInternedText(QStringLiteral("status-%1").arg(round % 5));
                if (!(mine == OptionalInternedText(QStringLiteral("status-%1").arg(round % 5)))) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(interned_text_detail::entriesInUse(), before);
}

TEST(OptionalInternedText, ThePoolEntersEachTextOnce) {
    OptionalInternedText kept;
    {
        const SharedTextScope scope;
        SharedTexts* pool = SharedTexts::current();
        kept = pool->internedText("#e11d48");
        EXPECT_EQ(pool->internedText("#e11d48"), kept);
        EXPECT_EQ(pool->internedText("#e11d48"), OptionalInternedText(QStringLiteral("#e11d48")));
        EXPECT_EQ(pool->internedText(""), OptionalInternedText(QStringLiteral("")));
    }
    EXPECT_EQ(*kept, QStringLiteral("#e11d48"));
}

// A list and a shared list made under one type name from the same parts are two records, each of its type.
TEST(SharedList, ThePoolKeepsListsOfEachTypeApart) {
    const SharedTextScope scope;
    SharedTexts* pool = SharedTexts::current();
    const QString id = pool->text("m-1");
    const void* part = SharedTexts::identity(id);
    const QList<QString> plain = pool->record<QList<QString>>("texts", {part}, [&] { return QList<QString>{id}; });
    const SharedList<QString> shared =
        pool->record<SharedList<QString>>("texts", {part}, [&] { return SharedList<QString>{id, id}; });
    EXPECT_EQ(plain.size(), 1);
    EXPECT_EQ(shared.size(), 2);
    const SharedList<QString> again =
        pool->record<SharedList<QString>>("texts", {part}, [] { return SharedList<QString>(); });
    EXPECT_TRUE(again.isSharedWith(shared));
}

TEST(OptionalDouble, ActsAsAnOptionalDoubleWithNaNForNone) {
    const std::optional<double> cases[] = {std::nullopt, 0.0, -0.0, 3.5, -2.0};
    for (const auto& a : cases) {
        const OptionalDouble x = a;
        EXPECT_EQ(x.has_value(), a.has_value());
        EXPECT_EQ(std::optional<double>(x), a);
        EXPECT_EQ(x.value_or(-1), a.value_or(-1));
        EXPECT_EQ(record_detail::fieldHash(x), record_detail::fieldHash(a));
        EXPECT_EQ(record_detail::fieldText(x), record_detail::fieldText(a));
        for (const auto& b : cases) EXPECT_EQ(x == OptionalDouble(b), a == b);
    }
    EXPECT_FALSE(OptionalDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    OptionalDouble points = 8;
    EXPECT_EQ(points, 8.0);
    points = std::nullopt;
    EXPECT_EQ(points, std::nullopt);
    EXPECT_EQ(sizeof(OptionalDouble), sizeof(double));
}

// A SharedList reads as the QList it holds, shares its items with its copies and copies them before a
// change, so that no holder sees another's change.
TEST(SharedList, ReadsAsAQListAndCopiesItsItemsBeforeAChange) {
    const QStringList items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    SharedList<QString> list = items;
    const QList<QString>& plain = list;
    EXPECT_EQ(plain, items);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.first(), QStringLiteral("a"));
    EXPECT_EQ(list.last(), QStringLiteral("c"));
    EXPECT_TRUE(list.contains(QStringLiteral("b")));
    EXPECT_EQ(list.indexOf(QStringLiteral("c")), 2);
    QStringList walked;
    for (const QString& item : list) walked << item;
    EXPECT_EQ(walked, items);

    SharedList<QString> copy = list;
    EXPECT_TRUE(copy.isSharedWith(list));
    copy.push_back(QStringLiteral("d"));
    copy.removeAll(QStringLiteral("a"));
    EXPECT_FALSE(copy.isSharedWith(list));
    EXPECT_EQ(list.list(), items);  // the original is untouched
    EXPECT_EQ(copy.list(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(copy.removeIf([](const QString& s) { return s == QStringLiteral("x"); }), 0);

    SharedList<QString> empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty, SharedList<QString>(QStringList()));
    EXPECT_EQ(empty.list(), QStringList());
    EXPECT_FALSE(empty == list);
    EXPECT_TRUE(SharedList<QString>(items) == list);  // equal items, not shared
    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(record_detail::fieldHash(list), record_detail::fieldHash(items));
    EXPECT_EQ(record_detail::fieldText(list), record_detail::fieldText(items));
    EXPECT_EQ(sizeof(SharedList<QString>), sizeof(void*));
}

// A JSON map's copies share its entries until one of them changes.
TEST(SharedList, AJsonMapsCopiesKeepTheirOwnEntries) {
    JsonMap map{{QStringLiteral("cost"), 12.5}};
    JsonMap copy = map;
    copy.insert(QStringLiteral("cost"), 13.0);
    copy.insert(QStringLiteral("owner"), QStringLiteral("ops"));
    EXPECT_EQ(map.value(QStringLiteral("cost")).toDouble(), 12.5);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(copy.size(), 2);
    EXPECT_TRUE(copy.remove(QStringLiteral("owner")));
    EXPECT_FALSE(copy == map);
    EXPECT_EQ(sizeof(JsonMap), sizeof(void*));
}

}  // namespace
}  // namespace tallowen
