#pragma once
// Where the Home cards stand: the two columns, the kinds kept in place but not shown, and the greeting.
// A layout is a value: every edit returns a new one. Reading a stored layout keeps the invariants that
// every edit keeps too: a kind stands at most once in the two columns, a main-only kind never in the side
// column, every kind that is not opt-in somewhere, and only placed kinds are hidden.
#include <QHashFunctions>
#include <QList>
#include <cstddef>

#include "core/utils/ordered_set.h"
#include "features/home/data/home_widget_id.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// A kind newly added to a column goes in before the first kind of that column that keeps last.
bool homeWidgetKeepsLast(HomeWidgetId id);

class HomeLayout {
public:
    // Summary and my tasks in the main column, my progress and to-do in the side column.
    HomeLayout();
    HomeLayout(QList<HomeWidgetId> main, QList<HomeWidgetId> side, OrderedSet<HomeWidgetId> hidden,
               bool isGreetingHidden);

    static HomeLayout defaults() { return HomeLayout(); }

    // The "layout" member of the preferences document; any value (not an object counts as empty).
    static HomeLayout fromJson(const JsonValue& value);
    // {"columns": {"main": [...], "side": [...]}, "hidden": ["greeting" when hidden, then the hidden kinds]}.
    JsonObjectWriter toJson() const;

    const QList<HomeWidgetId>& main() const { return main_; }
    const QList<HomeWidgetId>& side() const { return side_; }
    const OrderedSet<HomeWidgetId>& hidden() const { return hidden_; }
    bool isGreetingHidden() const { return greetingHidden_; }

    // The shown kinds of a column, in order; those of main followed by those of side; nothing shown.
    QList<HomeWidgetId> visible(HomeColumn column) const;
    QList<HomeWidgetId> flat() const;
    bool isEmpty() const { return flat().isEmpty(); }

    // Not hidden and standing in a column.
    bool isOnPage(HomeWidgetId id) const;
    // main when the main column holds the kind, else side (also for a kind in neither column).
    HomeColumn columnOf(HomeWidgetId id) const;
    // The kinds, in declaration order, that are hidden or stand in neither column.
    QList<HomeWidgetId> addable() const;
    bool isDefault() const { return *this == defaults(); }

    // Shows a hidden kind where it stood; places a kind of neither column in its default column, before
    // the first kind that keeps last. A kind already shown: unchanged.
    HomeLayout add(HomeWidgetId id) const;
    // An opt-in kind leaves both columns (and hidden); any other kind is hidden in its place.
    HomeLayout remove(HomeWidgetId id) const;
    // Puts the kind before the index-th shown kind of the column (counted without the kind itself), or at
    // the very end past the shown ones; a main-only kind is never moved to the side (unchanged).
    HomeLayout moveTo(HomeWidgetId id, HomeColumn column, qsizetype index) const;
    // Moves the kind to an index of the one list that shows both columns, then splits the order into the
    // two columns with the fewest kinds changing column (main-only kinds stay in main; ties keep main short).
    HomeLayout moveFlat(HomeWidgetId id, qsizetype index) const;
    HomeLayout withGreeting(bool show) const;

    // Lists in order, hidden as a set.
    friend bool operator==(const HomeLayout& a, const HomeLayout& b);
    friend std::size_t qHash(const HomeLayout& layout, std::size_t seed = 0) { return layout.hashValue(seed); }

private:
    std::size_t hashValue(std::size_t seed) const;

    QList<HomeWidgetId> main_;
    QList<HomeWidgetId> side_;
    OrderedSet<HomeWidgetId> hidden_;
    bool greetingHidden_ = false;
};

}  // namespace tallowen
