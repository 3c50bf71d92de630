/*
 * Keeps one preferences document per signed-in user in step between memory, the local store and
 * the service. build() shows the local copy and queues load(), whose fetch() fills lastSavedJson_,
 * the text later saves are compared with. The setters go through change(), which publishes and
 * caches at once, then schedules a save, or starts a load while no fetch has succeeded. A
 * coroutine can outlast the build that started it, so fetch() and the saves compare generation_
 * and the weak life_ after a wait before they touch members again.
 */
#include "features/home/application/home_preferences_controller.h"

#include <QStringList>
#include <algorithm>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/home/application/home_providers.h"
#include "features/home/data/home_api.h"

namespace tallowen {

namespace {

constexpr std::string_view kPreferencesArea = "home";

// The position of a name is its bit number in Edited: "layout" is bit 0 (1), "period" bit 1 (2)
// and "continueTabs" bit 2 (4). The names are what gets stored, so renaming one makes marks
// already on disk unreadable, and reordering them must go with the enum.
const char* const kEditedNames[] = {"layout", "period", "continueTabs"};

// Goes through the bits in table order; for example 5 (binary 101) gives "layout" and
// "continueTabs", and 0 gives an empty list.
QStringList editedNames(unsigned edited) {
    QStringList names;
    for (unsigned bit = 0; bit < std::size(kEditedNames); ++bit) {
        if (edited & (1u << bit)) names.push_back(QString::fromLatin1(kEditedNames[bit]));
    }
    return names;
}

// The inverse of editedNames. Names not in the table are ignored and a repeated name sets its bit
// once, so a damaged list cannot produce an unknown bit.
unsigned editedFromNames(const QStringList& names) {
    unsigned edited = 0;
    for (unsigned bit = 0; bit < std::size(kEditedNames); ++bit) {
        if (names.contains(QLatin1String(kEditedNames[bit]))) edited |= 1u << bit;
    }
    return edited;
}

}  // namespace

QString homePreferencesCacheKey(const QString& userId) {
    return QStringLiteral("home_preferences:") + userId;
}

QString homePreferencesUnsavedKey(const QString& userId) {
    return QStringLiteral("home_preferences_unsaved:") + userId;
}

const NotifierProvider<HomePreferencesController> homePreferencesProvider(
    ProviderOptions{.autoDispose = false, .name = "homePreferencesProvider"});

const Provider<HomePeriod> homePeriodProvider([](Ref ref) { return ref.watch(homePreferencesProvider).period(); });

const StateProvider<int> homeLayoutSaveFailuresProvider(
    [](Ref) { return 0; }, ProviderOptions{.autoDispose = false, .name = "homeLayoutSaveFailuresProvider"});

HomePreferencesController::HomePreferencesController() = default;
HomePreferencesController::~HomePreferencesController() = default;

// Runs again when the watched user id changes, on the same object, so every piece of per-user
// state is put back by hand before the new user's copy is read. The clock and the store are only
// read and cause no rebuild.
HomePreferences HomePreferencesController::build() {
    const Ref ref = this->ref();
    const std::optional<QString> userId = ref.watch(homeUserIdProvider);
    clock_ = ref.read(clockProvider);
    userId_ = userId.value_or(QString());
    // Signed out there is no store, and the null pointer is what keeps writeCache and setEdited
    // from writing under an empty user id.
    store_ = userId_.isEmpty() ? nullptr : ref.read(sharedPreferencesProvider);

    // Work begun for the previous user still holds the old number and gives up when it compares;
    // without this its reply could land in the new user's document.
    ++generation_;
    fetched_ = false;
    edited_ = 0;
    loading_ = false;
    saving_ = false;
    saveAgain_ = false;
    retryDelayMs_ = kFirstRetryMs;
    lastSavedJson_.reset();
    saveTimer_.cancel();
    loadTimer_.cancel();
    // The weak pointer tells whether the controller still exists when the callback runs; only then
    // may the timers be reached through this.
    ref.onDispose([this, life = std::weak_ptr<Life>(life_)] {
        if (life.expired()) return;
        saveTimer_.cancel();
        loadTimer_.cancel();
    });

    current_ = HomePreferences::defaults();
    if (!store_) return current_;
    if (const std::optional<QString> cached = store_->getString(homePreferencesCacheKey(userId_))) {
        // Text that does not parse leaves the defaults in place.
        if (std::optional<HomePreferences> read = HomePreferences::fromJsonText(cached->toUtf8())) current_ = *read;
    }
    // Marks left from an earlier run come back here, so the first fetch treats the cached document
    // as holding unsaved edits.
    edited_ = editedFromNames(store_->getStringList(homePreferencesUnsavedKey(userId_)).value_or(QStringList()));
    const int generation = generation_;
    // A zero delay lets build() return its value before load() starts.
    loadTimer_ = clock_->singleShot(0, [this, generation] {
        if (generation == generation_) load();
    });
    // A first fetch that failed while the service could not be reached is tried again as soon as it can
    // be, not only at the next edit.
    ref.listen(isOfflineProvider, [this, generation](const bool* wasOffline, const bool& offline) {
        if (wasOffline && *wasOffline && !offline && generation == generation_ && !fetched_) load();
    });
    return current_;
}

void HomePreferencesController::setPeriod(HomePeriod period) {
    change(current_.copyWith({.period = period}), editedPeriod);
}

void HomePreferencesController::setHiddenContinueTabs(TextSet tabs) {
    change(current_.copyWith({.hiddenContinueTabs = std::move(tabs)}), editedContinueTabs);
}

void HomePreferencesController::setLayout(HomeLayout layout) {
    change(current_.copyWith({.layout = std::move(layout)}), editedLayout);
}

void HomePreferencesController::reset() {
    setLayout(HomeLayout::defaults());
}

// The common path of the setters. An edit equal to the current document ends here, so it marks
// nothing and sends nothing.
void HomePreferencesController::change(const HomePreferences& next, unsigned edited) {
    if (next == current_) return;
    publish(next);
    setEdited(edited_ | edited);
    writeCache(current_);
    if (userId_.isEmpty()) return;
    if (fetched_) {
        // A new edit starts the retry pauses from the beginning, and its own timer takes the place
        // of a waiting retry.
        retryDelayMs_ = kFirstRetryMs;
        scheduleSave(kSaveDelayMs);
    } else {
        // Nothing is sent before a fetch has succeeded. The edit stays marked, and fetch() sends
        // it once the service's copy is known; if a load is already running this call does
        // nothing.
        load();
    }
}

// current_ is what the merge and the saves read afterwards, so it must change together with the
// published state.
void HomePreferencesController::publish(const HomePreferences& next) {
    current_ = next;
    setState(next);
}

// loading_ allows one fetch at a time, whether the build, an edit or the return of the connection
// asks for it.
void HomePreferencesController::load() {
    if (loading_ || userId_.isEmpty()) return;
    loading_ = true;
    launch(kPreferencesArea, fetch(generation_));
}

QCoro::Task<> HomePreferencesController::fetch(int generation) {
    const std::weak_ptr<Life> life = life_;
    const std::shared_ptr<HomeApi> api = container().read(homeApiProvider);
    HomePreferencesReply reply;
    try {
        reply = co_await api->preferences();
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        logLine(kPreferencesArea,
                QStringLiteral("preferences load failed: ") + describeError(std::current_exception()));
        // The flag is cleared only for the generation that set it; otherwise a late failure for
        // the previous user would allow a second fetch beside the current one.
        if (!life.expired() && generation == generation_) loading_ = false;
        co_return;
    }
    if (life.expired() || generation != generation_) co_return;
    loading_ = false;
    if (fetched_) co_return;
    const HomePreferences server =
        HomePreferences::fromJsonText(reply.preferences).value_or(HomePreferences::defaults());
    fetched_ = true;
    // The baseline is the parsed document written out again, not the raw reply, so that saveOnce
    // compares two texts made by the same toJsonText().
    lastSavedJson_ = server.toJsonText();
    if (edited_ == 0) {
        publish(server);
        writeCache(server);
        co_return;
    }
    // Edits made before the service's copy came in win for what they changed; the rest of the document
    // is the service's. They are saved at once.
    HomePreferencesChange merge{.layout = current_.layout(), .period = current_.period()};
    if (edited_ & editedContinueTabs) merge.hiddenContinueTabs = current_.hiddenContinueTabs();
    publish(server.copyWith(merge));
    writeCache(current_);
    co_await save(false);
}

void HomePreferencesController::scheduleSave(qint64 delayMs) {
    saveTimer_ = clock_->singleShot(delayMs, [this] { launch(kPreferencesArea, save(false)); });
}

// Runs saveOnce until no further request has come in. A call made during a running save only sets
// saveAgain_, which the loop picks up, so two saves never overlap and an older document cannot
// arrive after a newer one.
QCoro::Task<> HomePreferencesController::save(bool retry) {
    if (saving_) {
        saveAgain_ = true;
        co_return;
    }
    const std::weak_ptr<Life> life = life_;
    const int generation = generation_;
    saving_ = true;
    do {
        saveAgain_ = false;
        co_await saveOnce(retry);
        if (life.expired() || generation != generation_) co_return;
        // A further round carries a newer edit, so its failure counts as a new one and raises the
        // notice again.
        retry = false;
    } while (saveAgain_);
    saving_ = false;
}

QCoro::Task<> HomePreferencesController::saveOnce(bool retry) {
    const std::weak_ptr<Life> life = life_;
    const int generation = generation_;
    // The text is fixed before the wait because current_ may be edited while the request is under
    // way; the comparison after it shows whether that happened.
    const QByteArray text = current_.toJsonText();
    // An edit that was undone before its save leaves the same text as the last saved one, so the
    // marks are cleared without a request.
    if (lastSavedJson_ && text == *lastSavedJson_) {
        setEdited(0);
        co_return;
    }
    const std::shared_ptr<HomeApi> api = container().read(homeApiProvider);
    try {
        co_await api->savePreferences(text);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        logLine(kPreferencesArea,
                QStringLiteral("preferences save failed: ") + describeError(std::current_exception()));
        if (life.expired() || generation != generation_) co_return;
        // One notice per failed save, not per retry; the edit stays unsaved and is tried again, unless an
        // edit's own save is already on its way.
        if (!retry) container().notifier(homeLayoutSaveFailuresProvider).update([](int count) { return count + 1; });
        if (!saveTimer_.isActive()) {
            saveTimer_ = clock_->singleShot(retryDelayMs_, [this] { launch(kPreferencesArea, save(true)); });
            // The pause just used is doubled for the next failure: 5 s, 10 s, 20 s, 40 s, 80 s,
            // 160 s, then 300 s, since 320 s is above the maximum.
            retryDelayMs_ = std::min(retryDelayMs_ * 2, kMaxRetryMs);
        }
        co_return;
    }
    if (life.expired() || generation != generation_) co_return;
    lastSavedJson_ = text;
    retryDelayMs_ = kFirstRetryMs;
    // Only when the document is still the one sent is everything saved. After a later edit the
    // marks stay, and that edit's timer or saveAgain_ sends the rest.
    if (current_.toJsonText() == text) {
        setEdited(0);
        saveTimer_.cancel();
    }
}

void HomePreferencesController::writeCache(const HomePreferences& preferences) {
    if (!store_) return;
    launch(kPreferencesArea,
           store_->setString(homePreferencesCacheKey(userId_), QString::fromUtf8(preferences.toJsonText())),
           QStringLiteral("preferences not cached"));
}

// The early return spares the store a write when, for example, the period is changed twice in a
// row. edited_ is kept even without a store, so isDirty() works signed out as well.
void HomePreferencesController::setEdited(unsigned edited) {
    if (edited == edited_) return;
    edited_ = edited;
    if (!store_) return;
    const QString key = homePreferencesUnsavedKey(userId_);
    if (edited == 0) {
        launch(kPreferencesArea, store_->remove(key), QStringLiteral("preferences not cached"));
    } else {
        launch(kPreferencesArea, store_->setStringList(key, editedNames(edited)),
               QStringLiteral("preferences not cached"));
    }
}

}  // namespace tallowen
