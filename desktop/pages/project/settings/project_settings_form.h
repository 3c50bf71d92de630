#pragma once
// The sections of the project settings that edit the page's form: general (basic details, client and manager,
// timeline and estimates, and the delivery confidence card), advanced and privacy. Each is made once for its
// section, rights and language and is then handed the form again after every change, so a field, an open menu
// and the confidence card's unsaved choice and note keep what a person holds in them.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/json/json_map.h"
#include "core/widgets/tl_keyed.h"
#include "features/project_members/data/project_member.h"
#include "features/projects/data/project.h"
#include "features/projects/data/project_form.h"

namespace tallowen {

class Container;
class PsPick;
class ProjectColorSwatch;
class TlButton;
class TlLabel;
class TlOptionRow;
class TlProjectIcon;
class TlSwitchRow;
class TlTextArea;
class TlTextField;

// ---- the rules of the form ----

// The end date is not before the start date (true while either is missing).
bool deskPsDatesInOrder(const ProjectForm& form);
// The manager's name for the drop-down: the member with the form's manager id, else the name the raw
// project carries; "No manager" (given) when the form has none.
QString deskPsManagerName(const ProjectForm& form, const QList<ProjectMember>& members, const JsonMap& raw,
                          const QString& noManager);
// The finance access of the loaded project's manager: true unless "project_manager"."finance_access" is false.
bool deskPsFinanceAccessSaved(const JsonMap& raw);
// The colour codes offered: the nine of the palette, then the loaded colour when it is not one of them.
QStringList deskPsColorChoices(const QString& loadedColor);

// What the form sections show.
struct PsFormState {
    ProjectForm form;
    ProjectForm initial;
    JsonMap raw;
    bool edit = false;  // the user may manage the settings
    bool canAssignPm = false;
    QList<ProjectStatus> statuses;
    QList<ProjectHealthOption> healths;
    QList<ProjectLookup> categories;
    QList<ProjectLookup> priorities;
    QList<ProjectMember> members;
};

// How the sections change the page's form: `change` edits the form as it is when a person acts.
struct PsFormActions {
    std::function<void(const std::function<void(ProjectFormFields&)>&)> change;
    std::function<void(bool start)> pickDate;
};

// The page's text fields, which outlive the sections that show them.
struct PsFormTexts {
    TlTextField* name = nullptr;
    TlTextField* key = nullptr;
    TlTextField* client = nullptr;
    TlTextArea* notes = nullptr;
    TlTextField* manDays = nullptr;
    TlTextField* hours = nullptr;
};

class PsGeneralSection : public QWidget {
    Q_OBJECT
public:
    PsGeneralSection(Container& container, const QString& projectId, const PsFormTexts& texts, PsFormActions actions,
                     const PsFormState& state, QWidget* parent = nullptr);
    void setState(const PsFormState& state);
    // What follows a typed text without the rest: the key hint, the estimate and the icon's letter.
    void textsChanged(const ProjectForm& form);

private:
    QWidget* basicCard();
    QWidget* clientCard();
    QWidget* timelineCard();

    PsFormTexts m_texts;
    PsFormActions m_actions;
    TlProjectIcon* m_icon = nullptr;
    TlLabel* m_keyHint = nullptr;
    TlKeyedList<QString, ProjectColorSwatch>* m_swatches = nullptr;
    PsPick* m_status = nullptr;
    PsPick* m_health = nullptr;
    PsPick* m_category = nullptr;
    PsPick* m_priority = nullptr;
    PsPick* m_manager = nullptr;
    TlSwitchRow* m_finance = nullptr;
    TlButton* m_start = nullptr;
    TlButton* m_end = nullptr;
    TlLabel* m_days = nullptr;
    QWidget* m_dateOrder = nullptr;
    TlLabel* m_estimate = nullptr;
    PsFormState m_state;
};

class PsAdvancedSection : public QWidget {
    Q_OBJECT
public:
    PsAdvancedSection(PsFormActions actions, const PsFormState& state, QWidget* parent = nullptr);
    void setState(const PsFormState& state);

private:
    QList<std::pair<ProjectProgress, TlOptionRow*>> m_progress;
    TlSwitchRow* m_autoAssign = nullptr;
    TlSwitchRow* m_phaseAssignees = nullptr;
    TlSwitchRow* m_restrictCreation = nullptr;
};

class PsPrivacySection : public QWidget {
    Q_OBJECT
public:
    PsPrivacySection(PsFormActions actions, const PsFormState& state, QWidget* parent = nullptr);
    void setState(const PsFormState& state);

private:
    TlSwitchRow* m_restrict = nullptr;
};

// A switch row that reports each change through `change` (while `enabled`).
TlSwitchRow* psSwitchRow(const QString& title, const QString& hint, bool value, bool enabled,
                         std::function<void(bool)> change);

}  // namespace tallowen
