#pragma once
// How often the account-setup survey may be offered on this computer, and the survey's observable values.
#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/state/providers.h"
#include "features/survey/data/survey_api.h"

namespace tallowen {

class Clock;
class Preferences;

// The rules over the installation's preferences ("survey_permanently_dismissed", "survey_skipped_at",
// "survey_show_count"), which only `skip` writes. They hold for every account on this computer.
class SurveyPromptRules {
public:
    SurveyPromptRules(std::shared_ptr<Preferences> preferences, Clock* clock)
        : preferences_(std::move(preferences)), clock_(clock) {}

    bool isDismissed() const;
    int showCount() const;
    // No readable skip instant, or at least 168 whole hours since it.
    bool hasWaitedLongEnough() const;
    // Not dismissed, skipped fewer than 3 times, and waited long enough.
    bool mayShow() const;
    // The home page, the projects pages and everything below them (the query and fragment do not count).
    static bool isAllowedAt(const QString& location);
    // With `dontShowAgain` only the permanent dismissal is written; otherwise the skip instant and the count.
    QCoro::Task<> skip(bool dontShowAgain) const;

private:
    std::shared_ptr<Preferences> preferences_;
    Clock* clock_;
};

// The time the rules read (the process's clock unless a test brings its own).
extern const Provider<Clock*> surveyClockProvider;
TALLOWEN_EXTERN_PROVIDER(surveyClockProvider);
extern const Provider<std::shared_ptr<SurveyPromptRules>> surveyPromptRulesProvider;
TALLOWEN_EXTERN_PROVIDER(surveyPromptRulesProvider);
// The service's status; loaded when first read, disposed when nobody reads it.
extern const FutureProvider<SurveyStatus> surveyStatusProvider;
TALLOWEN_EXTERN_FUTURE(surveyStatusProvider);
// Whether the survey may open by itself: the build setting TALLOWEN_SURVEY_PROMPT (off as shipped).
extern const Provider<bool> surveyPromptEnabledProvider;
TALLOWEN_EXTERN_PROVIDER(surveyPromptEnabledProvider);

}  // namespace tallowen
