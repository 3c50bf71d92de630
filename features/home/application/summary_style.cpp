/*
 * Keeps the chosen look of the summary card in the notifier's state and mirrors it to the
 * preferences store. build() reads the stored name back through summaryStyleNamed, and select()
 * writes it with summaryStyleName, so the two must stay inverse. step() goes through select(),
 * which means a step is stored as well.
 */
#include "features/home/application/summary_style.h"

#include <array>
#include <exception>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {

constexpr std::string_view kSummaryStyleArea = "home";
// Must list the styles in the order of the enum, since summaryStyleStep uses a style's number as
// the index here.
constexpr std::array kStyles{SummaryStyle::tiles, SummaryStyle::orbit, SummaryStyle::dial, SummaryStyle::classic};

std::shared_ptr<Preferences> storeOf(const Ref& ref) {
    try {
        return ref.watch(sharedPreferencesProvider);
    } catch (const CancelledException&) {
        // Handlers are tried in order, so this one stands before the general one: a cancellation
        // has to travel on and not pass for a store that can't be read.
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

const QString SummaryStyleController::kKey = QStringLiteral("home_summary_style");

SummaryStyle summaryStyleStep(SummaryStyle style, int delta) {
    const int n = int(kStyles.size());
    // The remainder of a negative number is negative in C++, hence the added n: from tiles (0) by
    // -1 it is -1, then 3, which is classic.
    const int next = ((int(style) + delta) % n + n) % n;
    return kStyles[std::size_t(next)];
}

QString summaryStyleName(SummaryStyle style) {
    switch (style) {
        case SummaryStyle::tiles: return QStringLiteral("tiles");
        case SummaryStyle::orbit: return QStringLiteral("orbit");
        case SummaryStyle::dial: return QStringLiteral("dial");
        case SummaryStyle::classic: return QStringLiteral("classic");
    }
    return QStringLiteral("classic");
}

std::optional<SummaryStyle> summaryStyleNamed(const QString& name) {
    for (SummaryStyle style : kStyles) {
        if (summaryStyleName(style) == name) return style;
    }
    return std::nullopt;
}

SummaryStyle SummaryStyleController::build() {
    const std::shared_ptr<Preferences> store = storeOf(ref());
    if (!store) return SummaryStyle::classic;
    return summaryStyleNamed(store->getString(kKey).value_or(QString())).value_or(SummaryStyle::classic);
}

void SummaryStyleController::select(SummaryStyle style) {
    // Set before the store is looked up, so the early return below still leaves the new style
    // showing.
    setState(style);
    std::shared_ptr<Preferences> store;
    try {
        store = ref().read(sharedPreferencesProvider);
    } catch (const std::exception&) {
        return;
    }
    if (store)
        launch(kSummaryStyleArea, store->setString(kKey, summaryStyleName(style)),
               QStringLiteral("summary style"));
}

void SummaryStyleController::step(int delta) {
    select(summaryStyleStep(state(), delta));
}

const NotifierProvider<SummaryStyleController> summaryStyleProvider(
    ProviderOptions{.autoDispose = false, .name = "summaryStyleProvider"});

}  // namespace tallowen
