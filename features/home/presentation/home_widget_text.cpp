/*
 * Maps a HomeWidgetId to its title, hint and tone through three switches that keep no state. The
 * switches have no default branch, so a compiler that checks enum coverage can point out an id
 * added without an entry; the return after each switch covers a value that no case matches. A new
 * id therefore needs a case in all three functions.
 */
#include "features/home/presentation/home_widget_text.h"

#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The text comes from the catalogue passed in, so a caller has to ask again after a language
// change.
QString homeWidgetTitle(const AppLocalizations& l10n, HomeWidgetId id) {
    switch (id) {
        case HomeWidgetId::summary: return l10n.widgetSummary();
        case HomeWidgetId::myTasks: return l10n.widgetMyTasks();
        case HomeWidgetId::myProgress: return l10n.widgetMyProgress();
        case HomeWidgetId::todo: return l10n.personalTodo();
        case HomeWidgetId::continueWork: return l10n.widgetContinue();
        case HomeWidgetId::teamMembers: return l10n.deskHwTeamMembers();
        case HomeWidgetId::assignedByMe: return l10n.widgetAssignedByMe();
        case HomeWidgetId::mentions: return l10n.widgetMentions();
    }
    return {};
}

QString homeWidgetHint(const AppLocalizations& l10n, HomeWidgetId id) {
    switch (id) {
        case HomeWidgetId::summary: return l10n.widgetSummaryHint();
        case HomeWidgetId::myTasks: return l10n.widgetMyTasksHint();
        case HomeWidgetId::myProgress: return l10n.widgetMyProgressHint();
        case HomeWidgetId::todo: return l10n.widgetTodoHint();
        case HomeWidgetId::continueWork: return l10n.widgetContinueHint();
        case HomeWidgetId::teamMembers: return l10n.widgetTeamMembersHint();
        case HomeWidgetId::assignedByMe: return l10n.widgetAssignedByMeHint();
        case HomeWidgetId::mentions: return l10n.widgetMentionsHint();
    }
    return {};
}

// Ids share tones, summary and myTasks both being blue for example, so a tone alone does not
// identify a card.
TlTone homeWidgetTone(HomeWidgetId id) {
    switch (id) {
        case HomeWidgetId::summary:
        case HomeWidgetId::myTasks: return TlTone::blue;
        case HomeWidgetId::myProgress:
        case HomeWidgetId::todo: return TlTone::green;
        case HomeWidgetId::continueWork:
        case HomeWidgetId::teamMembers: return TlTone::violet;
        case HomeWidgetId::assignedByMe: return TlTone::amber;
        case HomeWidgetId::mentions: return TlTone::red;
    }
    return TlTone::gray;
}

}  // namespace tallowen
