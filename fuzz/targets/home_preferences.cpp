// The reader and writer of the Home preferences document, and the layout edits on what it reads.
// Promises: any text reads to preferences or to none (never an error); the written document is JSON that
// reads back equal and is written again byte for byte; the layout read, and every edit of it, keeps the
// layout's invariants (a kind at most once, main-only kinds never in the side column, every kind that is
// not opt-in placed, only placed kinds hidden).
#include <QByteArray>
#include <optional>
#include <string>

#include "features/home/data/home_preferences.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "home_preferences";

void checkLayout(const HomeLayout& layout, const char* after) {
    const QList<HomeWidgetId> placed = layout.main() + layout.side();
    for (const HomeWidgetId id : allHomeWidgetIds()) {
        FUZZ_CHECK(placed.count(id) <= 1, after);
        FUZZ_CHECK(!homeWidgetMainOnly(id) || !layout.side().contains(id), after);
        FUZZ_CHECK(homeWidgetOptIn(id) || placed.contains(id), after);
        FUZZ_CHECK(!layout.hidden().contains(id) || placed.contains(id), after);
    }
}

}  // namespace

int home_preferences(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<HomePreferences> read = HomePreferences::fromJsonText(text);
    if (!read) return 0;
    const QByteArray written = read->toJsonText();
    const std::optional<HomePreferences> back = HomePreferences::fromJsonText(written);
    FUZZ_CHECK(back.has_value(), written.left(400).constData());
    FUZZ_CHECK(*back == *read, written.left(400).constData());
    FUZZ_CHECK(back->toJsonText() == written, written.left(400).constData());
    FUZZ_CHECK(written.startsWith(R"({"version":1,"layout":{"columns":)"));

    const HomeLayout layout = read->layout();
    checkLayout(layout, "reading");
    const qsizetype index = qsizetype(size % 7);
    for (const HomeWidgetId id : allHomeWidgetIds()) {
        checkLayout(layout.add(id), "add");
        checkLayout(layout.remove(id), "remove");
        checkLayout(layout.remove(id).add(id), "remove and add");
        checkLayout(layout.moveTo(id, HomeColumn::main, index), "moveTo main");
        checkLayout(layout.moveTo(id, HomeColumn::side, index), "moveTo side");
        if (layout.isOnPage(id)) checkLayout(layout.moveFlat(id, index), "moveFlat");
    }
    return 0;
}

}  // namespace tallowen::fuzz
