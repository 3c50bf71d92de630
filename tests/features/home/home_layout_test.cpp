// The Home layout and preferences document: reading stored layouts, the layout edits, and the document
// written back byte for byte.
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/json/json_reader.h"
#include "features/home/data/home_preferences.h"

namespace tallowen {
namespace {

using enum HomeWidgetId;
using Kinds = QList<HomeWidgetId>;

// The layout is read while the parsed document is still in scope, and is returned by value.
HomeLayout layoutOf(const char* json) {
    const JsonDocument document = JsonDocument::parse(std::string_view(json));
    return HomeLayout::fromJson(document.root());
}

// A text that cannot be read is recorded as a failure, and the defaults are returned so that the
// test goes on without touching an empty optional. A fatal assertion is not possible here, since
// gtest allows those only in functions returning void.
HomePreferences preferencesOf(const char* json) {
    const std::optional<HomePreferences> read = HomePreferences::fromJsonText(QByteArray(json));
    EXPECT_TRUE(read.has_value()) << json;
    return read.value_or(HomePreferences::defaults());
}

// Builds a layout straight from the lists, without the repair that reading from JSON does: kinds
// left out stay out. Several cases below rely on this to keep their columns small, such as one
// with no stat-cards at all.
HomeLayout layout(Kinds main, Kinds side, Kinds hidden = {}, bool greetingHidden = false) {
    return HomeLayout(std::move(main), std::move(side), OrderedSet<HomeWidgetId>::from(hidden), greetingHidden);
}

// Turns a layout into one line of text, so a failed comparison shows both layouts in full. It
// prints stored names and not the enumerators: summary is "stat-cards", myTasks is "priorities",
// myProgress is "progress-donut" and continueWork is "continue". Hidden kinds show up twice, in
// their column and in the hidden list, because hiding does not take away a place. The greeting is
// mentioned only when it is hidden.
std::string textOf(const HomeLayout& l) {
    QStringList parts;
    for (const auto& [name, kinds] : {std::pair{"main", l.main()}, std::pair{"side", l.side()}}) {
        QStringList wires;
        for (const HomeWidgetId id : kinds) wires << homeWidgetWire(id);
        parts << QString::fromLatin1(name) + u'[' + wires.join(u',') + u']';
    }
    QStringList hidden;
    for (const HomeWidgetId id : l.hidden()) hidden << homeWidgetWire(id);
    parts << QStringLiteral("hidden[") + hidden.join(u',') + u']';
    if (l.isGreetingHidden()) parts << QStringLiteral("no greeting");
    return parts.join(u' ').toStdString();
}

TEST(HomeLayoutReadTest, StoredLayoutsKeepTheInvariants) {
    const HomeLayout defaults = HomeLayout::defaults();
    // The cases below that fall back to the defaults compare with textOf(defaults), so the default
    // layout is spelled out once here; otherwise a changed default would pass unnoticed through
    // them.
    EXPECT_EQ(textOf(defaults), "main[stat-cards,priorities] side[progress-donut,todo] hidden[]");
    const struct {
        const char* json;
        std::string expected;
    } cases[] = {
        {R"(null)", textOf(defaults)},
        {R"([1, 2])", textOf(defaults)},
        {R"({"columns": "main"})", textOf(defaults)},
        // A main-only kind listed in the side column is dropped there and appended to main.
        {R"({"columns": {"main": ["priorities"], "side": ["stat-cards", "todo"]}})",
         "main[priorities,stat-cards] side[todo,progress-donut] hidden[]"},
        // The first place wins, main read first.
        {R"({"columns": {"main": ["todo"], "side": ["todo"]}})",
         "main[todo,stat-cards,priorities] side[progress-donut] hidden[]"},
        // Unknown ids and ids that are not texts are dropped, in columns and in hidden.
        {R"({"columns": {"main": ["charts", 7, "priorities"], "side": {}}, "hidden": ["charts", 3, "todo"]})",
         "main[priorities,stat-cards] side[progress-donut,todo] hidden[todo]"},
        // Hidden keeps only placed kinds; "greeting" hides the greeting.
        {R"({"hidden": ["greeting", "mentions", "todo", "todo"]})",
         "main[stat-cards,priorities] side[progress-donut,todo] hidden[todo] no greeting"},
        {R"({"columns": {"side": ["mentions"]}})",
         "main[stat-cards,priorities] side[mentions,progress-donut,todo] hidden[]"},
    };
    // Reading never fails for these inputs, it repairs. The four default kinds end up on the page
    // whatever was stored: those missing are appended to their own column in default order, after
    // the stored ones. Opt-in kinds such as mentions are not added this way, so they appear only
    // where a stored column lists them.
    for (const auto& c : cases) EXPECT_EQ(textOf(layoutOf(c.json)), c.expected) << c.json;
}

TEST(HomeLayoutEditTest, EditsKeepPlacesAndRefuseWhatCannotBe) {
    // Edits return a new layout and leave this one as it was, which is why all the cases can start
    // from the same constant.
    const HomeLayout base = HomeLayout::defaults();
    const HomeLayout withContinue = layout({summary, myTasks}, {myProgress, continueWork, todo});
    const struct {
        const char* what;
        HomeLayout result;
        std::string expected;
    } cases[] = {
        {"removing a default kind hides it in place", base.remove(todo),
         "main[stat-cards,priorities] side[progress-donut,todo] hidden[todo]"},
        {"adding it back shows it where it stood", base.remove(todo).add(todo), textOf(base)},
        {"an opt-in kind goes to the end of its column", base.add(mentions),
         "main[stat-cards,priorities] side[progress-donut,todo,mentions] hidden[]"},
        {"or right above the kind that keeps last", withContinue.add(mentions),
         "main[stat-cards,priorities] side[progress-donut,mentions,continue,todo] hidden[]"},
        {"removing an opt-in kind takes it out", base.add(mentions).remove(mentions), textOf(base)},
        {"adding a kind on the page changes nothing", base.add(summary), textOf(base)},
        {"a main-only kind never moves to the side", base.moveTo(summary, HomeColumn::side, 0), textOf(base)},
        {"moving to the top of the other column", base.moveTo(todo, HomeColumn::main, 0),
         "main[todo,stat-cards,priorities] side[progress-donut] hidden[]"},
        {"an index past the shown kinds appends after hidden ones",
         layout({summary, myTasks}, {myProgress, todo}, {todo}).moveTo(mentions, HomeColumn::side, 9),
         "main[stat-cards,priorities] side[progress-donut,todo,mentions] hidden[todo]"},
        {"index 0 goes before the first shown kind, after hidden ones before it",
         layout({summary, myTasks}, {todo, myProgress}, {todo}).moveTo(mentions, HomeColumn::side, 0),
         "main[stat-cards,priorities] side[todo,mentions,progress-donut] hidden[todo]"},
        {"a flat move takes the split with the fewest column changes, the shorter main on a tie",
         layout({todo, myProgress}, {mentions, teamMembers}).moveFlat(mentions, 1),
         "main[todo] side[mentions,progress-donut,team-members] hidden[]"},
        {"a flat move keeps main-only kinds in main",
         layout({summary, todo}, {myProgress}).moveFlat(summary, 2),
         "main[todo,progress-donut,stat-cards] side[] hidden[]"},
        {"hidden kinds travel behind the shown kind they followed",
         layout({summary, myTasks}, {myProgress, todo, mentions}, {todo}).moveFlat(myProgress, 3),
         "main[stat-cards,priorities] side[mentions,progress-donut,todo] hidden[todo]"},
        {"the greeting", base.withGreeting(false), "main[stat-cards,priorities] side[progress-donut,todo] hidden[] no greeting"},
    };
    // The description goes into the failure message, as several cases start from the same layout
    // and would be hard to tell apart by their result.
    for (const auto& c : cases) EXPECT_EQ(textOf(c.result), c.expected) << c.what;
}

TEST(HomeLayoutEditTest, QueriesAndEquality) {
    const HomeLayout l = layout({summary, myTasks}, {myProgress, todo, mentions}, {todo});
    EXPECT_EQ(l.addable(), (Kinds{todo, continueWork, teamMembers, assignedByMe}));
    EXPECT_EQ(l.flat(), (Kinds{summary, myTasks, myProgress, mentions}));
    EXPECT_TRUE(l.isOnPage(mentions));
    EXPECT_FALSE(l.isOnPage(todo));
    EXPECT_EQ(l.columnOf(mentions), HomeColumn::side);
    // A kind that is not placed still has a column, the one it belongs to by default.
    EXPECT_EQ(l.columnOf(teamMembers), HomeColumn::side);
    EXPECT_FALSE(l.isDefault());
    EXPECT_TRUE(HomeLayout::defaults().isDefault());
    // Empty means that no card is shown, not that the columns are empty: summary is placed here,
    // but hidden.
    EXPECT_TRUE(layout({summary}, {}, {summary}).isEmpty());
    // The two layouts differ only in the order of their hidden kinds, which does not count for
    // equality.
    const HomeLayout a = layout({summary, myTasks}, {myProgress, todo}, {todo, myProgress});
    const HomeLayout b = layout({summary, myTasks}, {myProgress, todo}, {myProgress, todo});
    EXPECT_EQ(a, b);
    // Equal layouts must hash alike, or a QHash or QSet would treat them as different keys. A hash
    // that depended on the order of the hidden kinds would break this.
    EXPECT_EQ(qHash(a), qHash(b));
    // Within a column the order does count, because it is the order on the page.
    EXPECT_NE(a, layout({myTasks, summary}, {myProgress, todo}, {todo, myProgress}));
}

TEST(HomePreferencesTest, ReadsThePeriodOnlyFromTheExactText) {
    EXPECT_EQ(preferencesOf(R"({"selections": {"period": "today"}})").period(), HomePeriod::today);
    EXPECT_EQ(preferencesOf(R"({"selections": {"period": "week"}})").period(), HomePeriod::week);
    // The comparison is case-sensitive, and a text that does not match falls back to the week just
    // as a missing one does.
    EXPECT_EQ(preferencesOf(R"({"selections": {"period": "Today"}})").period(), HomePeriod::week);
    EXPECT_EQ(preferencesOf(R"({})").period(), HomePeriod::week);
    // Unlike a layout, which turns a wrong shape into the defaults, a whole document that is not
    // an object gives no value. The caller can therefore tell an unreadable document from one
    // holding the defaults.
    EXPECT_FALSE(HomePreferences::fromJsonText("[1]").has_value());
    EXPECT_FALSE(HomePreferences::fromJsonText("{not json").has_value());
}

TEST(HomePreferencesTest, WritesTheDocumentByteForByte) {
    // The text is compared byte by byte, so key order counts: version, layout, tabs, continueTabs
    // when stored, selections, then keys the record does not model. The version is written as 1
    // even where 9 was stored. A stored selection replaces the default in its place, as
    // priorityTab does, while an unknown one such as zoom follows the defaults with its inner keys
    // in their own order. The period closes the selections and comes from the record: "today" was
    // stored, copyWith set the week, and the week is written.
    const struct {
        const char* what;
        HomePreferences preferences;
        const char* expected;
    } cases[] = {
        {"the defaults", HomePreferences::defaults(),
         R"({"version":1,"layout":{"columns":{"main":["stat-cards","priorities"],"side":["progress-donut","todo"]},)"
         R"("hidden":[]},"tabs":{"order":["All","Today","Overdue","Upcoming","NoDueDate","Pinned"],"hidden":[]},)"
         R"("selections":{"assignedGroup":0,"pinnedAssignedGroup":null,"priorityTab":"All","sort":null,"period":"week"}})"},
        {"stored selections over the defaults, the period last and from the record",
         preferencesOf(R"({"selections": {"priorityTab": "Today", "zoom": [1, {"b": 2, "a": 1}], "period": "today"}})")
             .copyWith({.period = HomePeriod::week}),
         R"({"version":1,"layout":{"columns":{"main":["stat-cards","priorities"],"side":["progress-donut","todo"]},)"
         R"("hidden":[]},"tabs":{"order":["All","Today","Overdue","Upcoming","NoDueDate","Pinned"],"hidden":[]},)"
         R"("selections":{"assignedGroup":0,"pinnedAssignedGroup":null,"priorityTab":"Today","sort":null,)"
         R"("zoom":[1,{"b":2,"a":1}],"period":"week"}})"},
        {"stored tabs and continue tabs as they came, whatever their shape; null tabs give the defaults",
         preferencesOf(R"({"tabs": "odd", "continueTabs": {"z": 1, "hidden": ["time", 3]}, "version": 9})"),
         R"({"version":1,"layout":{"columns":{"main":["stat-cards","priorities"],"side":["progress-donut","todo"]},)"
         R"("hidden":[]},"tabs":"odd","continueTabs":{"z":1,"hidden":["time",3]},)"
         R"("selections":{"assignedGroup":0,"pinnedAssignedGroup":null,"priorityTab":"All","sort":null,"period":"week"}})"},
        {"keys of other clients come back after the modelled ones, in stored order",
         preferencesOf(R"({"webHint": {"y": 1, "x": 2}, "layout": {"hidden": ["greeting", "todo"]}, "tabs": null,)"
                       R"( "aNote": "kept"})"),
         R"({"version":1,"layout":{"columns":{"main":["stat-cards","priorities"],"side":["progress-donut","todo"]},)"
         R"("hidden":["greeting","todo"]},"tabs":{"order":["All","Today","Overdue","Upcoming","NoDueDate","Pinned"],)"
         R"("hidden":[]},"selections":{"assignedGroup":0,"pinnedAssignedGroup":null,"priorityTab":"All","sort":null,)"
         R"("period":"week"},"webHint":{"y":1,"x":2},"aNote":"kept"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.preferences.toJsonText().toStdString(), c.expected) << c.what;
        // What was written reads back equal and writes the same bytes again.
        const HomePreferences again = preferencesOf(c.expected);
        // Equality ignores much of the document, such as the tabs and the foreign keys, so this
        // alone would not notice their loss; comparing the bytes on the next line does.
        EXPECT_EQ(again, c.preferences) << c.what;
        EXPECT_EQ(again.toJsonText().toStdString(), c.expected) << c.what;
    }
}

// A key the document repeats counts once, with its last value, in what is read and in what a save writes
// back: the document read again is the one read.
TEST(HomePreferencesTest, ARepeatedKeyReadsAsItIsWrittenBack) {
    // The later value replaces the earlier one whole and is not merged with it: the "z" of the
    // first continueTabs is gone, and only the hidden list of the second counts. The repeated
    // "web" checks the same rule for a key that is merely carried along.
    const HomePreferences read = preferencesOf(
        R"({"selections": {"period": "today"}, "continueTabs": {"z": [1]}, "layout": {"hidden": ["todo"]},)"
        R"( "continueTabs": {"hidden": ["time"]}, "selections": {"period": "week", "x": 1}, "web": 1, "web": 2})");
    // Reading and writing have to agree on which duplicate wins. If the period were read from the
    // first "selections" and the rest written from the last, a save would change what the user
    // sees.
    EXPECT_EQ(read.period(), HomePeriod::week);
    EXPECT_EQ(read.hiddenContinueTabs(), TextSet({QStringLiteral("time")}));
    const QByteArray written = read.toJsonText();
    const HomePreferences back = preferencesOf(written.constData());
    // Equality does not cover the carried keys, so the bytes are compared as well.
    EXPECT_EQ(back, read);
    EXPECT_EQ(back.toJsonText(), written);
    // The key name is counted in the written text because parsing it again would hide a duplicate,
    // the last value winning there too.
    EXPECT_EQ(written.count(R"("continueTabs")"), 1);
    EXPECT_NE(written.indexOf(R"("web":2)"), -1);
}

TEST(HomePreferencesTest, HiddenContinueTabsLiveInTheDocument) {
    const HomePreferences stored = preferencesOf(R"({"continueTabs": {"order": ["a"], "hidden": ["time", 4]}})");
    // A number in the list is kept as its text, so 4 becomes "4" and is not dropped, unlike a
    // number in the hidden list of the layout.
    EXPECT_EQ(stored.hiddenContinueTabs(), TextSet({QStringLiteral("time"), QStringLiteral("4")}));
    // Only the hidden list inside continueTabs is replaced. Its "order" belongs to the stored
    // document and has to survive the edit, as the written text below shows.
    const HomePreferences edited = stored.copyWith({.hiddenContinueTabs = TextSet({QStringLiteral("tasks")})});
    EXPECT_NE(edited, stored);
    // The edit is in the raw document too and not only in the record's field, so parsing raw()
    // gives the new set.
    EXPECT_EQ(preferencesOf(edited.raw().constData()).hiddenContinueTabs(), TextSet({QStringLiteral("tasks")}));
    EXPECT_NE(edited.toJsonText().indexOf(R"("continueTabs":{"order":["a"],"hidden":["tasks"]})"), -1);
    // A "continueTabs" that is not a map is replaced by a fresh one.
    const HomePreferences odd = preferencesOf(R"({"continueTabs": [1]})")
                                    .copyWith({.hiddenContinueTabs = TextSet({QStringLiteral("time")})});
    // The stored array has nothing that could be kept, so the new map holds the hidden list alone.
    EXPECT_NE(odd.toJsonText().indexOf(R"("continueTabs":{"hidden":["time"]})"), -1);

    // Equality looks at layout, period and the hidden continue tabs (as a set), nothing else.
    EXPECT_EQ(preferencesOf(R"({"continueTabs": {"hidden": ["a", "b"]}, "tabs": 1})"),
              preferencesOf(R"({"continueTabs": {"hidden": ["b", "a"]}, "other": 2})"));
}

}  // namespace
}  // namespace tallowen
