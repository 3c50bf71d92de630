// The pieces every record is made of (the record base, JSON maps, ordered sets) and the small option
// records.
#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

#include "core/json/json_map.h"
#include "core/utils/ordered_set.h"
#include "features/tasks/data/task_options.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::JsonCases;
using test::readError;
using test::roundTrip;
using test::written;

TEST(Record, TextFormCopyAndSharedDefaults) {
    const TaskLabel bug({.id = "l1", .name = "Bug"});
    // An absent field is printed as null, not left out.
    EXPECT_EQ(bug.toString(), "TaskLabel(id: l1, name: Bug, colorCode: null)");
    const TaskLabel red = bug.copyWith([](TaskLabelFields& f) { f.colorCode = "#e11d48"; });
    EXPECT_EQ(red.toString(), "TaskLabel(id: l1, name: Bug, colorCode: #e11d48)");
    EXPECT_EQ(bug->colorCode, std::nullopt);  // the source is unchanged
    // Clearing the colour again gives a record equal to the first, though it was built separately:
    // == compares the fields.
    EXPECT_EQ(red.copyWith([](TaskLabelFields& f) { f.colorCode = std::nullopt; }), bug);

    const TaskLabel copy = red;
    // A plain copy shares the source's storage, and so do two records built from the defaults.
    // isSameAs checks this identity, which is stricter than being equal.
    EXPECT_TRUE(copy.isSameAs(red));
    EXPECT_TRUE(TaskLabel().isSameAs(TaskLabel()));
    EXPECT_EQ(TaskMember({.teamMemberId = "m", .name = "Ada"}).toString(),
              "TaskMember(teamMemberId: m, name: Ada, avatarUrl: null, userId: null, email: null)");
}

TEST(Record, RecordsBuiltTogetherShareOneBlockThatLastsAsLongAsAnyOfThem) {
    std::optional<TaskLabel> kept;
    {
        int next = 0;
        const QList<TaskLabel> labels = TaskLabel::builtTogether(3, [&next](TaskLabelFields& f) {
            EXPECT_TRUE(f.id.isEmpty());  // each starts from the defaults
            f.id = QString::number(next++);
            f.name = QStringLiteral("label");
        });
        ASSERT_EQ(labels.size(), 3);
        EXPECT_EQ(labels[1], TaskLabel({.id = "1", .name = "label"}));
        // The distance between the two field structs is exactly one element, so the records lie in
        // one array and were not allocated one by one.
        EXPECT_EQ(&*labels[1] - &*labels[0], 1);  // side by side
        // Changing a record from the block builds a new one and leaves its neighbours and its
        // source as they were.
        const TaskLabel changed = labels[2].copyWith([](TaskLabelFields& f) { f.name = QStringLiteral("other"); });
        EXPECT_EQ(labels[2]->name, "label");
        EXPECT_EQ(changed->id, "2");
        // The last record is kept on purpose: it has to hold the whole block after the list and
        // the other records are gone.
        kept = labels[2];
    }
    EXPECT_EQ((*kept)->id, "2");  // the block outlives the list (the sanitizer build checks the memory)
    EXPECT_TRUE(TaskLabel::builtTogether(0, [](TaskLabelFields&) {}).isEmpty());

    // A build that fails half way leaves nothing behind (the leak check of the sanitizer build).
    int made = 0;
    // The third of four rows throws, when two are finished and the third already holds its name.
    // All three have to be released, and a long name makes a missed one show up as a leak.
    EXPECT_THROW(TaskLabel::builtTogether(4,
                                          [&made](TaskLabelFields& f) {
                                              f.name = QStringLiteral("a name long enough to be allocated");
                                              if (++made == 3) throw std::runtime_error("bad row");
                                          }),
                 std::runtime_error);
}

TEST(JsonMap, ComparesTheJsonWay) {
    // The last row guards against a plain cast: 18446744073709551615 has the same 64 bits as -1,
    // so comparing both as signed numbers would call them equal.
    const struct {
        const char* what;
        QVariant a, b;
        bool equal;
    } table[] = {
        {"whole and real numbers", QVariant::fromValue(qint64(1)), 1.0, true},
        {"int and long", 1, QVariant::fromValue(qint64(1)), true},
        {"different numbers", 1, 1.5, false},
        {"a text and a number", "1", 1, false},
        {"a boolean and a number", true, 1, false},
        {"null and false", jsonNull(), false, false},
        {"null and an empty QVariant", jsonNull(), QVariant(), true},
        {"lists in order", QVariantList{1, "a"}, QVariantList{1.0, "a"}, true},
        {"lists out of order", QVariantList{1, "a"}, QVariantList{"a", 1}, false},
        {"maps", QVariantMap{{"x", 1}, {"y", "b"}}, QVariantMap{{"y", "b"}, {"x", 1.0}}, true},
        {"maps with another value", QVariantMap{{"x", 1}}, QVariantMap{{"x", "1"}}, false},
        {"huge unsigned numbers", QVariant::fromValue(quint64(18446744073709551615ULL)),
         QVariant::fromValue(qint64(-1)), false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // Checked in both directions, because a comparison that branches on the type of its left
        // side could differ when the sides are swapped.
        EXPECT_EQ(jsonValuesEqual(row.a, row.b), row.equal);
        EXPECT_EQ(jsonValuesEqual(row.b, row.a), row.equal);
        // Equal values must have equal hashes, for example 1 and 1.0. Unequal ones may collide, so
        // nothing is asked of them.
        if (row.equal) {
            EXPECT_EQ(jsonValueHash(row.a), jsonValueHash(row.b));
        }
    }
}

TEST(JsonMap, KeepsInsertionOrderButComparesRegardlessOfIt) {
    JsonMap map{{"b", 1}, {"a", "x"}};
    map.insert("c", jsonNull());
    // Replacing a value keeps the key's place, so "b" stays first and is not moved behind "c".
    map.insert("b", 2);  // in place
    EXPECT_EQ(map.keys(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(map.value("b"), 2);
    EXPECT_FALSE(map.value("missing").isValid());
    EXPECT_EQ(map, JsonMap({{"c", jsonNull()}, {"a", "x"}, {"b", 2.0}}));
    EXPECT_EQ(qHash(map), qHash(JsonMap({{"c", jsonNull()}, {"a", "x"}, {"b", 2.0}})));
    // A key holding null still counts: the map with "c" set to null differs from the one without
    // "c".
    EXPECT_NE(map, JsonMap({{"b", 2}, {"a", "x"}}));
    EXPECT_TRUE(map.remove("a"));
    EXPECT_FALSE(map.remove("a"));
    // The map's own text leaves keys unquoted and is meant for reading, while jsonValueText gives
    // compact JSON with quotes and escapes.
    EXPECT_EQ(map.toString(), R"({b: 2, c: null})");
    EXPECT_EQ(jsonValueText(QVariantList{1, 2.5, "q\"", true, QVariantMap{{"k", jsonNull()}}}),
              R"([1,2.5,"q\"",true,{"k":null}])");
}

TEST(OrderedSet, KeepsOrderComparesAsASet) {
    // The second "b" is dropped and the first keeps its place.
    TextSet set{"b", "a", "b"};
    EXPECT_EQ(set.toList(), QStringList({"b", "a"}));
    // The return value tells whether the set changed, so adding a member twice gives false.
    EXPECT_FALSE(set.insert("a"));
    EXPECT_TRUE(set.insert("c"));
    EXPECT_EQ(joined(set, u" "), "b a c");
    EXPECT_EQ(set, TextSet({"c", "b", "a"}));
    EXPECT_EQ(qHash(set), qHash(TextSet({"c", "b", "a"})));
    EXPECT_NE(set, TextSet({"c", "b"}));
    // Same size but another member, which a comparison of the sizes alone would miss.
    EXPECT_NE(set, TextSet({"c", "b", "d"}));
    EXPECT_TRUE(set.remove("b"));
    EXPECT_EQ(joined(set, u" "), "a c");
}

TEST(TaskOptions, ReadingWritingAndDone) {
    const JsonCases c(QStringLiteral("tasks/task_options.json"));
    QList<StatusOption> statuses;
    for (const JsonValue v : c["statuses"].items()) statuses.push_back(StatusOption::fromJson(v));
    EXPECT_EQ(statuses[0], StatusOption({.id = "st-1",
                                         .name = "To do",
                                         .colorCode = "#999999",
                                         .categoryName = "To do",
                                         .categoryId = "c-1"}));
    EXPECT_EQ(
        written(statuses[0]),
        R"({"id":"st-1","name":"To do","color_code":"#999999","category_name":"To do","category_id":"c-1"})");
    const bool done[] = {false, true, false, false};  // "DoNe" counts, "Done " and no category do not
    for (int i = 0; i < 4; ++i) EXPECT_EQ(statuses[i].isDone(), done[i]) << i;

    QList<PriorityOption> priorities;
    for (const JsonValue v : c["priorities"].items()) priorities.push_back(PriorityOption::fromJson(v));
    const int values[] = {0, 1, 3, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(priorities[i]->value, values[i]) << i;
    // A missing colour is written as null, so the key is still there for whoever reads the JSON.
    EXPECT_EQ(written(priorities[1]), R"({"id":"pr-1","name":"Medium","value":1,"color_code":null})");

    QList<PhaseOption> phases;
    for (const JsonValue v : c["phases"].items()) phases.push_back(PhaseOption::fromJson(v));
    EXPECT_EQ(phases[1], PhaseOption({.id = "ph-2", .name = "Ship"}));
    EXPECT_EQ(written(phases[0]), R"({"id":"ph-1","name":"Build","color_code":"#0ea5e9"})");
    // Writing a record and reading it back must give an equal one, which ties toJson's keys to
    // those fromJson looks for.
    for (const auto& s : statuses) EXPECT_EQ(roundTrip(s), s);
    for (const auto& p : priorities) EXPECT_EQ(roundTrip(p), p);

    // The path starts with the key of the case and ends with the field at fault, whether that
    // field is missing, of the wrong type or null.
    EXPECT_EQ(readError([&] { StatusOption::fromJson(c["statusNameMissing"]); }).value().path(),
              "statusNameMissing.name");
    EXPECT_EQ(readError([&] { PriorityOption::fromJson(c["priorityNameNumber"]); }).value().path(),
              "priorityNameNumber.name");
    EXPECT_EQ(readError([&] { PhaseOption::fromJson(c["phaseIdNull"]); }).value().path(), "phaseIdNull.id");

    EXPECT_EQ(written(TaskRef({.id = "t1", .name = "Plan"})), R"({"id":"t1","name":"Plan","task_key":null})");
}

}  // namespace
}  // namespace tallowen
