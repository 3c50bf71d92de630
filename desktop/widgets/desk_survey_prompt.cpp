/*
 * Decides whether the survey opens by itself on the current page. The constructor and every
 * changed location go through consider(), which requests the survey status and then starts the
 * timer; when that runs out, fire() checks the page and the rules again and calls the opener. Once
 * m_handled is set, by a status that rules the survey out or by the opening itself, this widget
 * stops trying.
 */
#include "desktop/widgets/desk_survey_prompt.h"

#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/survey/application/survey_rules.h"
#include "features/survey/presentation/desk_survey_dialog.h"

namespace tallowen {

DeskSurveyPrompt::DeskSurveyPrompt(Container& container, const QString& routeLocation, QWidget* child, QWidget* parent)
    : QWidget(parent), m_container(container), m_location(routeLocation), m_child(child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child) column->addWidget(child);
    m_opener = [](DeskSurveyPrompt* prompt) {
        runFor(prompt, showDeskSurvey(prompt, prompt->m_container), [](bool) {});
    };
    consider();
}

void DeskSurveyPrompt::setRouteLocation(const QString& location) {
    if (location == m_location) return;
    m_location = location;
    consider();
}

void DeskSurveyPrompt::consider() {
    // One attempt at a time: moving between pages while the request or the 5000 ms timer runs does
    // not start the wait again.
    if (m_handled || m_timer.isActive() || m_asking) return;
    if (!m_container.read(surveyPromptEnabledProvider)) return;
    const auto rules = m_container.read(surveyPromptRulesProvider);
    if (!SurveyPromptRules::isAllowedAt(m_location) || !rules->mayShow()) return;
    m_asking = true;
    runFor(
        this, m_container.future(surveyStatusProvider),
        [this](SurveyStatus status) {
            m_asking = false;
            if (m_handled || m_timer.isActive()) return;
            if (status.rulesOut()) {
                m_handled = true;
                return;
            }
            Clock* clock = m_container.read(surveyClockProvider);
            m_timer = clock->singleShot(kDelayMs, [this] { fire(); });
        },
        // A failed status request leaves the prompt quiet until the next location.
        [this](const AppException&) { m_asking = false; });
}

void DeskSurveyPrompt::fire() {
    m_timer = TimerHandle();
    if (m_handled) return;
    const auto rules = m_container.read(surveyPromptRulesProvider);
    // The page or the rules may have changed during the wait. m_handled then stays false, so a
    // later location can start another attempt.
    if (!SurveyPromptRules::isAllowedAt(m_location) || !rules->mayShow()) return;
    m_handled = true;
    if (m_opener) m_opener(this);
}

}  // namespace tallowen

#include "moc_desk_survey_prompt.cpp"
