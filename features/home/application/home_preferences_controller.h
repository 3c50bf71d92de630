#pragma once
// The member's Home preferences for every Home screen. The locally kept copy shows at once; the service's
// copy is fetched once per signed-in user (never answered from the response cache; a fetch that failed while
// the service was unreachable is tried again when it is back); edits show at once, go to the local copy at
// once and reach the service 500 ms after the last one (nothing is sent when the document did not change).
//
// Saving: one save at a time (an edit made meanwhile is saved after it); a failed save raises
// homeLayoutSaveFailuresProvider once and is tried again with growing pauses while the edit is unsaved.
// Whether the local copy holds an unsaved edit is kept with it, so an edit that never reached the service
// before the application ended is saved (not overwritten) by the first fetch after the restart.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "features/home/data/home_preferences.h"

namespace tallowen {

class Preferences;

// The local copy's key: "home_preferences:" followed by the user's id.
QString homePreferencesCacheKey(const QString& userId);
// Beside it, the parts of the local copy not yet saved to the service ("layout", "period",
// "continueTabs"); absent when everything is saved.
QString homePreferencesUnsavedKey(const QString& userId);

class HomePreferencesController : public Notifier<HomePreferences> {
public:
    // The pause after the last edit before saving.
    static constexpr qint64 kSaveDelayMs = 500;
    // The pause before the first retry of a failed save; it doubles with each failure up to the maximum.
    static constexpr qint64 kFirstRetryMs = 5000;
    static constexpr qint64 kMaxRetryMs = 5 * 60 * 1000;

    HomePreferencesController();
    ~HomePreferencesController() override;

    // The local copy of the signed-in user (or the defaults); the fetch starts right after.
    HomePreferences build() override;

    void setPeriod(HomePeriod period);
    void setHiddenContinueTabs(TextSet tabs);
    void setLayout(HomeLayout layout);
    // The default layout; the period and the rest are kept.
    void reset();

    // For tests and diagnostics.
    int generation() const { return generation_; }
    bool isFetched() const { return fetched_; }
    bool isDirty() const { return edited_ != 0; }

private:
    enum Edited : unsigned { editedLayout = 1, editedPeriod = 2, editedContinueTabs = 4 };

    void change(const HomePreferences& next, unsigned edited);
    void publish(const HomePreferences& next);
    void load();
    QCoro::Task<> fetch(int generation);
    void scheduleSave(qint64 delayMs);
    QCoro::Task<> save(bool retry);
    QCoro::Task<> saveOnce(bool retry);
    void writeCache(const HomePreferences& preferences);
    void setEdited(unsigned edited);

    struct Life {};
    std::shared_ptr<Life> life_ = std::make_shared<Life>();

    HomePreferences current_;  // the state with its whole document (state() may keep an equal older one)
    QString userId_;
    Clock* clock_ = nullptr;
    std::shared_ptr<Preferences> store_;
    int generation_ = 0;
    bool fetched_ = false;
    unsigned edited_ = 0;
    bool loading_ = false;
    bool saving_ = false;
    bool saveAgain_ = false;
    qint64 retryDelayMs_ = kFirstRetryMs;
    std::optional<QByteArray> lastSavedJson_;
    TimerHandle loadTimer_;
    TimerHandle saveTimer_;
};

// Kept for the application's life; rebuilt when the signed-in user changes.
extern const NotifierProvider<HomePreferencesController> homePreferencesProvider;
TALLOWEN_EXTERN_NOTIFIER(homePreferencesProvider);
// The period of the Home preferences alone, so other changes of the preferences rebuild nothing.
extern const Provider<HomePeriod> homePeriodProvider;
TALLOWEN_EXTERN_PROVIDER(homePeriodProvider);
// Failed saves so far; the Home page shows its notice on every change.
extern const StateProvider<int> homeLayoutSaveFailuresProvider;
TALLOWEN_EXTERN_NOTIFIER(homeLayoutSaveFailuresProvider);

}  // namespace tallowen
