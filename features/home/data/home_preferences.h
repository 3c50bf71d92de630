#pragma once
// The member's Home preferences document: the layout, the period of the summary and progress cards, and
// the whole stored document, so that what this client does not interpret (the my-tasks tabs and
// selections, the continue card's hidden tabs, keys other clients wrote) survives a save.
#include <QByteArray>
#include <optional>

#include "core/utils/ordered_set.h"
#include "features/home/data/home_layout.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// What HomePreferences::copyWith changes; anything not given is kept.
struct HomePreferencesChange {
    std::optional<HomeLayout> layout;
    std::optional<HomePeriod> period;
    std::optional<TextSet> hiddenContinueTabs;
};

class HomePreferences {
public:
    // The default layout, period week, an empty document.
    HomePreferences() = default;
    static HomePreferences defaults() { return HomePreferences(); }

    // The whole document (a value that is not an object reads as an empty one). Never fails.
    static HomePreferences fromJson(const JsonValue& document);
    // The document as JSON text; none when the text is not JSON or not an object.
    static std::optional<HomePreferences> fromJsonText(const QByteArray& text);

    // The document to store: "version", "layout", "tabs", "continueTabs" (when stored), "selections",
    // then the other keys of the stored document in their stored order.
    JsonObjectWriter toJson() const;
    // toJson as compact text; equal preferences with equal documents give the same bytes.
    QByteArray toJsonText() const;

    const HomeLayout& layout() const { return layout_; }
    HomePeriod period() const { return period_; }
    // The stored document as compact JSON text ("{}" for none).
    const QByteArray& raw() const { return raw_; }
    // The texts under "continueTabs"."hidden" (empty unless that is a list).
    const TextSet& hiddenContinueTabs() const { return hiddenContinueTabs_; }

    // Given hidden continue tabs go into a copy of the document's "continueTabs" map under "hidden".
    HomePreferences copyWith(const HomePreferencesChange& change) const;

    // Layout, period and the hidden continue tabs as a set; nothing else of the document.
    friend bool operator==(const HomePreferences& a, const HomePreferences& b) {
        return a.layout_ == b.layout_ && a.period_ == b.period_ && a.hiddenContinueTabs_ == b.hiddenContinueTabs_;
    }

private:
    HomeLayout layout_;
    HomePeriod period_ = HomePeriod::week;
    QByteArray raw_ = QByteArrayLiteral("{}");
    TextSet hiddenContinueTabs_;
};

}  // namespace tallowen
