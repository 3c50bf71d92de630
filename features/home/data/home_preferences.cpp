/*
 * Reads the Home preferences document into a layout, a period and a set of hidden tabs, and writes
 * it back without losing what it does not interpret. Reading first normalises the JSON into raw_
 * and takes the typed values from those bytes. Writing parses raw_ again and lays the typed layout
 * and period over it. Hidden continue tabs live in both places: toJson takes them from raw_ alone,
 * so copyWith has to change the bytes and the set together.
 */
#include "features/home/data/home_preferences.h"

#include "core/json/json_error.h"
#include "core/json/record_json.h"

namespace tallowen {

namespace {

using record_json::textFormOf;

TextSet hiddenTabsOf(const JsonValue& document) {
    TextSet tabs;
    const JsonValue continueTabs = document["continueTabs"];
    if (!continueTabs.isObject()) return tabs;
    const JsonValue hidden = continueTabs["hidden"];
    if (!hidden.isArray()) return tabs;
    for (const JsonValue item : hidden.items()) tabs.insert(textFormOf(item));
    return tabs;
}

OrderedJson storedDocument(const QByteArray& raw) {
    const JsonDocument document = JsonDocument::parse(raw);
    return toOrderedJson(document.root());
}

// Lists the keys toJson writes by itself. A key added there belongs here too, or the closing loop
// would set it a second time from the stored document.
bool isModelled(std::string_view key) {
    return key == "version" || key == "layout" || key == "tabs" || key == "continueTabs" || key == "selections";
}

}  // namespace

HomePreferences HomePreferences::fromJson(const JsonValue& given) {
    HomePreferences preferences;
    if (!given.isObject()) return preferences;
    // The document is kept to be written back: it is read from its stored form (each repeated key once, with
    // its last value), so what is read is what a save writes.
    preferences.raw_ = toJsonBytes(toOrderedJson(given));
    const JsonDocument stored = JsonDocument::parse(preferences.raw_);
    const JsonValue document = stored.root();
    const JsonValue selections = document["selections"];
    if (selections.isObject()) {
        const JsonValue period = selections["period"];
        // Only "today" is acted on; a missing or unknown period keeps the default. A stored
        // "month" therefore reads as week, and the next save writes "week".
        if (period.isString() && period.toStringView() == "today") preferences.period_ = HomePeriod::today;
    }
    preferences.layout_ = HomeLayout::fromJson(document["layout"]);
    preferences.hiddenContinueTabs_ = hiddenTabsOf(document);
    return preferences;
}

// Unlike fromJson, this lets the caller tell an unusable text from an empty document: "[]" gives
// none, "{}" gives the defaults.
std::optional<HomePreferences> HomePreferences::fromJsonText(const QByteArray& text) {
    try {
        const JsonDocument document = JsonDocument::parse(text);
        if (!document.root().isObject()) return std::nullopt;
        return fromJson(document.root());
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

JsonObjectWriter HomePreferences::toJson() const {
    const OrderedJson stored = storedDocument(raw_);
    JsonObjectWriter json;
    json.set("version", 1).setObject("layout", layout_.toJson());

    const auto tabs = stored.find("tabs");
    // A stored null counts as absent and is replaced by the defaults; other values go back
    // untouched, whatever their shape.
    if (tabs != stored.end() && !tabs->is_null()) {
        json.set("tabs", *tabs);
    } else {
        JsonObjectWriter defaults;
        defaults.set("order", QStringList{QStringLiteral("All"), QStringLiteral("Today"), QStringLiteral("Overdue"),
                                          QStringLiteral("Upcoming"), QStringLiteral("NoDueDate"),
                                          QStringLiteral("Pinned")});
        defaults.set("hidden", OrderedJson::array());
        json.setObject("tabs", std::move(defaults));
    }
    const auto continueTabs = stored.find("continueTabs");
    if (continueTabs != stored.end() && !continueTabs->is_null()) json.set("continueTabs", *continueTabs);

    JsonObjectWriter selections;
    // The order matters: defaults first, stored entries over them, the period last. A stored
    // {"priorityTab": "Today"} keeps "Today" and gains the other defaults. The stored period may
    // be out of date, because copyWith changes period_ without touching raw_.
    selections.set("assignedGroup", 0).set("pinnedAssignedGroup", nullptr).set("priorityTab", "All").set("sort", nullptr);
    const auto storedSelections = stored.find("selections");
    if (storedSelections != stored.end() && storedSelections->is_object()) {
        for (const auto& [key, value] : storedSelections->items()) selections.set(key, value);
    }
    selections.set("period", homePeriodName(period_));
    json.setObject("selections", std::move(selections));

    // Keys other clients keep in the document go back as they came.
    for (const auto& [key, value] : stored.items()) {
        if (!isModelled(key)) json.set(key, value);
    }
    return json;
}

QByteArray HomePreferences::toJsonText() const {
    return toJson().toBytes();
}

HomePreferences HomePreferences::copyWith(const HomePreferencesChange& change) const {
    HomePreferences next = *this;
    if (change.layout) next.layout_ = *change.layout;
    if (change.period) next.period_ = *change.period;
    if (change.hiddenContinueTabs) {
        OrderedJson document = storedDocument(raw_);
        OrderedJson continueTabs = OrderedJson::object();
        const auto old = document.find("continueTabs");
        // Starting from the old map keeps its other keys; an old value that is not a map is
        // dropped for an empty one.
        if (old != document.end() && old->is_object()) continueTabs = *old;
        continueTabs["hidden"] = jsonOf(change.hiddenContinueTabs->toList());
        document["continueTabs"] = std::move(continueTabs);
        next.raw_ = toJsonBytes(document);
        next.hiddenContinueTabs_ = *change.hiddenContinueTabs;
    }
    return next;
}

}  // namespace tallowen
