/*
 * Turns stored JSON into two ordered columns plus a hidden set, tells which kinds are shown, and
 * makes edited copies. The column lists hold hidden kinds too, so a hidden kind keeps its place,
 * and visible() filters it out on the way to the page. Reading drops entries it can't place and
 * fills in absent kinds, and the edits build on the result: they copy the layout, change the copy
 * and return it. flat() joins the shown kinds of both columns into the one index range that
 * moveFlat() works in.
 */
#include "features/home/data/home_layout.h"

#include <QHashFunctions>
#include <algorithm>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"

namespace tallowen {

bool homeWidgetKeepsLast(HomeWidgetId id) {
    return id == HomeWidgetId::continueWork;
}

namespace {

// The order within a column is that of allHomeWidgetIds(). Opt-in kinds are left out, so they come
// in only through a stored layout or an edit.
QList<HomeWidgetId> defaultColumn(HomeColumn column) {
    QList<HomeWidgetId> kinds;
    for (const HomeWidgetId id : allHomeWidgetIds()) {
        if (!homeWidgetOptIn(id) && homeWidgetDefaultColumn(id) == column) kinds.push_back(id);
    }
    return kinds;
}

// An item that isn't a text gives none, so the callers skip that one item and the rest of the list
// still counts.
std::optional<HomeWidgetId> kindOf(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return homeWidgetFromWire(value.toString());
}

// The elements of a member that should be a list; anything else reads as an empty list.
JsonArrayRange itemsOf(const JsonValue& object, std::string_view key) {
    if (!object.isObject()) return emptyJsonArray().items();
    const JsonValue member = object[key];
    return member.isArray() ? member.items() : emptyJsonArray().items();
}

}  // namespace

HomeLayout::HomeLayout() : main_(defaultColumn(HomeColumn::main)), side_(defaultColumn(HomeColumn::side)) {}

HomeLayout::HomeLayout(QList<HomeWidgetId> main, QList<HomeWidgetId> side, OrderedSet<HomeWidgetId> hidden,
                       bool isGreetingHidden)
    : main_(std::move(main)), side_(std::move(side)), hidden_(std::move(hidden)), greetingHidden_(isGreetingHidden) {}

HomeLayout HomeLayout::fromJson(const JsonValue& value) {
    const JsonValue columns = value.isObject() ? value["columns"] : JsonValue();
    // Shared by both columns. Main is read first, so a kind listed in both stays in main, and a
    // repeat within a column keeps its first place.
    OrderedSet<HomeWidgetId> seen;
    QList<HomeWidgetId> lists[2];
    for (const HomeColumn column : {HomeColumn::main, HomeColumn::side}) {
        const std::string name = homeColumnName(column).toStdString();
        for (const JsonValue item : itemsOf(columns, name)) {
            const std::optional<HomeWidgetId> id = kindOf(item);
            // A main-only kind listed under side is skipped without being marked as seen, so the
            // loop below can still place it in its default column unless it is opt-in.
            if (!id || (column == HomeColumn::side && homeWidgetMainOnly(*id)) || seen.contains(*id)) continue;
            seen.insert(*id);
            lists[int(column)].push_back(*id);
        }
    }
    for (const HomeWidgetId id : allHomeWidgetIds()) {
        if (homeWidgetOptIn(id) || seen.contains(id)) continue;
        // The enumerator values index the lists: main has to be 0 and side 1, matching how the
        // constructor call below takes them.
        lists[int(homeWidgetDefaultColumn(id))].push_back(id);
        seen.insert(id);
    }
    OrderedSet<HomeWidgetId> hidden;
    bool greetingHidden = false;
    // Has to run after the columns are complete: by then seen holds every placed kind, so the
    // check drops only opt-in kinds that stand in neither column.
    for (const JsonValue item : itemsOf(value, "hidden")) {
        if (item.isString() && item.toStringView() == "greeting") greetingHidden = true;
        const std::optional<HomeWidgetId> id = kindOf(item);
        if (id && seen.contains(*id)) hidden.insert(*id);
    }
    return HomeLayout(std::move(lists[0]), std::move(lists[1]), std::move(hidden), greetingHidden);
}

JsonObjectWriter HomeLayout::toJson() const {
    const auto wires = [](const auto& kinds) {
        QStringList out;
        for (const HomeWidgetId id : kinds) out.push_back(homeWidgetWire(id));
        return out;
    };
    JsonObjectWriter columns;
    columns.set("main", wires(main_)).set("side", wires(side_));
    QStringList hidden;
    // The greeting is no widget kind but shares this list. fromJson picks it out by its text at
    // any position.
    if (greetingHidden_) hidden.push_back(QStringLiteral("greeting"));
    hidden += wires(hidden_);
    JsonObjectWriter json;
    json.setObject("columns", std::move(columns)).set("hidden", hidden);
    return json;
}

QList<HomeWidgetId> HomeLayout::visible(HomeColumn column) const {
    QList<HomeWidgetId> shown;
    for (const HomeWidgetId id : column == HomeColumn::main ? main_ : side_) {
        if (!hidden_.contains(id)) shown.push_back(id);
    }
    return shown;
}

QList<HomeWidgetId> HomeLayout::flat() const {
    return visible(HomeColumn::main) + visible(HomeColumn::side);
}

bool HomeLayout::isOnPage(HomeWidgetId id) const {
    return !hidden_.contains(id) && (main_.contains(id) || side_.contains(id));
}

HomeColumn HomeLayout::columnOf(HomeWidgetId id) const {
    return main_.contains(id) ? HomeColumn::main : HomeColumn::side;
}

QList<HomeWidgetId> HomeLayout::addable() const {
    QList<HomeWidgetId> kinds;
    for (const HomeWidgetId id : allHomeWidgetIds()) {
        if (hidden_.contains(id) || (!main_.contains(id) && !side_.contains(id))) kinds.push_back(id);
    }
    return kinds;
}

HomeLayout HomeLayout::add(HomeWidgetId id) const {
    if (isOnPage(id)) return *this;
    HomeLayout next = *this;
    // A hidden kind still stands in its column, so dropping the mark is enough to bring it back
    // where it was.
    if (hidden_.contains(id)) {
        next.hidden_.remove(id);
        return next;
    }
    QList<HomeWidgetId>& list = homeWidgetDefaultColumn(id) == HomeColumn::main ? next.main_ : next.side_;
    // With no such kind the search ends at list.end() and the new kind is appended. If the list is
    // [A, continueWork], the new kind gets index 1, between the two.
    const auto last = std::find_if(list.begin(), list.end(), homeWidgetKeepsLast);
    list.insert(last - list.begin(), id);
    return next;
}

HomeLayout HomeLayout::remove(HomeWidgetId id) const {
    HomeLayout next = *this;
    if (homeWidgetOptIn(id)) {
        next.main_.removeAll(id);
        next.side_.removeAll(id);
        next.hidden_.remove(id);
    } else {
        // Other kinds must stay placed: if one were taken out of its column, the next reading
        // would append it again as a shown kind.
        next.hidden_.insert(id);
    }
    return next;
}

HomeLayout HomeLayout::moveTo(HomeWidgetId id, HomeColumn column, qsizetype index) const {
    if (column == HomeColumn::side && homeWidgetMainOnly(id)) return *this;
    HomeLayout next = *this;
    // Taken out before the shown kinds are listed, so the index counts without the kind itself,
    // also for a move within one column.
    next.main_.removeAll(id);
    next.side_.removeAll(id);
    QList<HomeWidgetId>& target = column == HomeColumn::main ? next.main_ : next.side_;
    const QList<HomeWidgetId> shown = next.visible(column);
    const qsizetype at = std::clamp<qsizetype>(index, 0, shown.size());
    if (at == shown.size()) {
        target.push_back(id);
    } else {
        // Translates an index among shown kinds into one of the full list. With target [A, B, C]
        // and B hidden, index 1 means C, so the kind goes in at 2, after B.
        target.insert(target.indexOf(shown[at]), id);
    }
    return next;
}

HomeLayout HomeLayout::moveFlat(HomeWidgetId id, qsizetype index) const {
    QList<HomeWidgetId> shown = flat();
    shown.removeAll(id);
    shown.insert(std::clamp<qsizetype>(index, 0, shown.size()), id);

    // Hidden kinds travel with the shown kind they follow; those before any shown kind lead.
    QList<HomeWidgetId> leading;
    // Maps a shown kind to the hidden ones right after it. The walk runs from main into side, so
    // hidden kinds at the top of side attach to the last shown kind of main.
    QHash<int, QList<HomeWidgetId>> attached;
    std::optional<HomeWidgetId> lastShown;
    for (const HomeWidgetId kind : main_ + side_) {
        if (!hidden_.contains(kind)) {
            lastShown = kind;
        } else if (lastShown) {
            attached[int(*lastShown)].push_back(kind);
        } else {
            leading.push_back(kind);
        }
    }
    QList<HomeWidgetId> order = leading;
    for (const HomeWidgetId kind : shown) order += QList<HomeWidgetId>{kind} + attached.value(int(kind));

    // A split is the number of leading kinds that go to main. It must reach past the last
    // main-only kind: with those at positions 0 and 2, the smallest split is 3.
    qsizetype minSplit = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (homeWidgetMainOnly(order[i])) minSplit = i + 1;
    }
    qsizetype best = minSplit;
    qsizetype fewest = -1;
    // Tries each allowed split and counts the kinds that would change column. Main [A, B] and side
    // [C, D] with D moved to index 1 give the order A, D, B, C; without main-only kinds, splits 1
    // and 3 both cost one change.
    for (qsizetype split = minSplit; split <= order.size(); ++split) {
        qsizetype changes = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const bool wasMain = main_.contains(order[i]);
            if (wasMain != (i < split)) ++changes;
        }
        // The strict comparison keeps the earliest of equal splits, so in that example main
        // becomes [A] and side [D, B, C]. The -1 lets the first split tried always count.
        if (fewest < 0 || changes < fewest) fewest = changes, best = split;
    }
    HomeLayout next = *this;
    next.main_ = order.mid(0, best);
    next.side_ = order.mid(best);
    return next;
}

HomeLayout HomeLayout::withGreeting(bool show) const {
    HomeLayout next = *this;
    next.greetingHidden_ = !show;
    return next;
}

bool operator==(const HomeLayout& a, const HomeLayout& b) {
    return a.main_ == b.main_ && a.side_ == b.side_ && a.hidden_ == b.hidden_ && a.greetingHidden_ == b.greetingHidden_;
}

std::size_t HomeLayout::hashValue(std::size_t seed) const {
    QList<int> main;
    QList<int> side;
    for (const HomeWidgetId id : main_) main.push_back(int(id));
    for (const HomeWidgetId id : side_) side.push_back(int(id));
    // The bits come out the same whatever order kinds were hidden in, so layouts that compare
    // equal hash alike. Each kind's value has to stay below the bit width of unsigned.
    unsigned hidden = 0;  // as a set: one bit per kind
    for (const HomeWidgetId id : hidden_) hidden |= 1u << int(id);
    return qHashMulti(seed, main, side, hidden, greetingHidden_);
}

}  // namespace tallowen
