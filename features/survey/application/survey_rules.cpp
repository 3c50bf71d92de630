/*
 * Decides whether the survey may be offered, from three stored preferences and a clock, and
 * records each skip. mayShow() combines the dismissal, the skip count and the waiting time, while
 * isAllowedAt() judges the page separately, so a caller needs both answers. skip() writes the
 * values that the other methods read back. The providers at the end supply the clock, the rules,
 * the service's status and the build switch.
 */
#include "features/survey/application/survey_rules.h"

#include <QUrl>
#include <algorithm>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/clock.h"

#ifndef TALLOWEN_SURVEY_PROMPT
#define TALLOWEN_SURVEY_PROMPT 0
#endif

namespace tallowen {

namespace {
const QString kDismissed = QStringLiteral("survey_permanently_dismissed");
const QString kSkippedAt = QStringLiteral("survey_skipped_at");
const QString kShowCount = QStringLiteral("survey_show_count");
// 168 hours are seven days, or 604800 seconds.
constexpr qint64 kWaitSeconds = 168 * 3600;
constexpr int kMostSkips = 3;
}  // namespace

bool SurveyPromptRules::isDismissed() const { return preferences_->getBool(kDismissed).value_or(false); }

int SurveyPromptRules::showCount() const {
    // The stored 64-bit number is brought into 0 to 1000 before the cast: -5 reads as 0 and
    // 5000000000 as 1000, which still counts as too many skips.
    return int(std::clamp<qint64>(preferences_->getInt(kShowCount).value_or(0), 0, 1000));
}

bool SurveyPromptRules::hasWaitedLongEnough() const {
    const std::optional<QString> stored = preferences_->getString(kSkippedAt);
    if (!stored) return true;
    const QDateTime skippedAt = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    if (!skippedAt.isValid()) return true;
    // A skip instant in the future, as after the clock was set back, gives a negative difference,
    // so the wait goes on.
    return skippedAt.secsTo(clock_->now()) >= kWaitSeconds;
}

bool SurveyPromptRules::mayShow() const {
    // These two refusals do not expire with time; only the waiting period does.
    if (isDismissed() || showCount() >= kMostSkips) return false;
    return hasWaitedLongEnough();
}

bool SurveyPromptRules::isAllowedAt(const QString& location) {
    const QString path = QUrl(location).path();
    for (const QLatin1String root : {QLatin1String("/home"), QLatin1String("/projects")}) {
        // The character after the root must be a slash, so "/projects/7" matches and
        // "/projectsold" does not.
        if (path == root || (path.startsWith(root) && path.mid(root.size()).startsWith(QLatin1Char('/')))) return true;
    }
    return false;
}

QCoro::Task<> SurveyPromptRules::skip(bool dontShowAgain) const {
    // The local copy keeps the preferences alive across the awaits; after the first one the
    // coroutine uses only locals, so the rules object may be gone by then.
    const std::shared_ptr<Preferences> preferences = preferences_;
    if (dontShowAgain) {
        co_await preferences->setBool(kDismissed, true);
        co_return;
    }
    const int count = showCount();
    // Written in UTC and in the same ISO form that hasWaitedLongEnough() parses, so a change of
    // time zone does not shift the wait.
    co_await preferences->setString(kSkippedAt, clock_->now().toUTC().toString(Qt::ISODateWithMs));
    co_await preferences->setInt(kShowCount, count + 1);
}

const Provider<Clock*> surveyClockProvider([](Ref) { return &Clock::system(); },
                                           ProviderOptions{.name = "surveyClockProvider"});

const Provider<std::shared_ptr<SurveyPromptRules>> surveyPromptRulesProvider(
    [](Ref ref) {
        return std::make_shared<SurveyPromptRules>(ref.watch(sharedPreferencesProvider), ref.watch(surveyClockProvider));
    },
    ProviderOptions{.name = "surveyPromptRulesProvider"});

const FutureProvider<SurveyStatus> surveyStatusProvider(
    [](Ref ref) -> QCoro::Task<SurveyStatus> {
        const auto api = ref.watch(surveyApiProvider);
        co_return co_await api->status();
    },
    ProviderOptions{true, "surveyStatusProvider"});

const Provider<bool> surveyPromptEnabledProvider([](Ref) { return TALLOWEN_SURVEY_PROMPT != 0; },
                                                 ProviderOptions{.name = "surveyPromptEnabledProvider"});

}  // namespace tallowen
