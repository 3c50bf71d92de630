#pragma once
// The first-run account setup ("/setup"): the organisation's name, a first project and up to five
// teammates, sent to the service in one request. Afterwards the signed-in user is read again and the screen
// asks for the new project's page through `projectReady`; the route builder navigates.
//
// A setup the service has accepted is not sent again: when reading the user back fails, the project id is
// kept and the next "Continue" only reads the user again and asks for the project.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class SetupStepper;
class SetupTemplateCard;
class StateWatcher;
class ProjectTemplate;
class TlStatePart;
template <class Value, class Child>
class TlKeyedList;
class TlButton;
class TlLabel;
class TlTextButton;
class TlChip;
class TlTextField;

// The organisation name proposed for a new account: the first label of a company mail domain with its
// first letter in upper case, else the user's name.
QString suggestedOrganizationName(const QString& email, const QString& name);

class SetupScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMembers = 5;
    static constexpr int kMaxOrgLength = 50;

    explicit SetupScreen(Container& container, QWidget* parent = nullptr);

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    bool canContinue() const;
    // "Continue" (skip false) and "Skip for now" (skip true).
    void next(bool skip = false);
    void back();
    void addEmail();
    void removeEmail(int index);
    // Picking a template (a card or the browser) clears the project name; none clears the choice.
    void chooseTemplate(const std::optional<QString>& id);
    std::optional<QString> chosenTemplate() const { return m_template; }
    // Opens the template browser over the window.
    void browseTemplates();

    TlTextField* organizationField() const { return m_org; }
    TlTextField* projectField() const { return m_project; }
    const std::vector<TlTextField*>& memberFields() const { return m_members; }
    const std::vector<TlChip*>& chips() const { return m_chips; }
    TlButton* continueButton() const { return m_continue; }
    TlButton* backButton() const { return m_back; }
    TlButton* skipButton() const { return m_skip; }
    TlTextButton* addAnotherButton() const { return m_addAnother; }
    TlLabel* counter() const { return m_counter; }
    TlLabel* prefilledNote() const { return m_prefilled; }
    SetupStepper* stepper() const { return m_stepper; }
    // The template cards shown on the project step, in order.
    QList<SetupTemplateCard*> templateCards() const;
    TlTextButton* browseButton() const { return m_browse; }
    // The remove buttons of the member rows (shown from two rows on).
    QList<TlButton*> removeButtons() const;

signals:
    // The setup is done and the user read again: open the project's page.
    void projectReady(const QString& projectId);

private:
    void finish(bool skip);
    void refresh();
    void setBusy(bool busy, bool skipping);
    // A step's column on `page`, with its two headings.
    QVBoxLayout* beginStep(QWidget* page);
    QWidget* buildOrgStep();
    QWidget* buildProjectStep();
    QWidget* buildMembersStep();
    QWidget* buildTopBar();
    void rebuildTemplates();
    void updateMarks();
    void retranslate();

    Container& m_container;
    QStackedLayout* m_steps = nullptr;
    SetupStepper* m_stepper = nullptr;
    TlTextField* m_org = nullptr;
    TlLabel* m_counter = nullptr;
    TlLabel* m_prefilled = nullptr;
    TlTextField* m_project = nullptr;
    std::vector<TlChip*> m_chips;
    TlLabel* m_popular = nullptr;
    TlLabel* m_or = nullptr;
    TlLabel* m_fromTemplate = nullptr;
    QWidget* m_templateArea = nullptr;
    TlStatePart* m_templateState = nullptr;
    QWidget* m_cards = nullptr;
    TlKeyedList<ProjectTemplate, SetupTemplateCard>* m_cardList = nullptr;
    TlTextButton* m_browse = nullptr;
    StateWatcher* m_templates = nullptr;
    std::optional<QString> m_template;
    // The check (or error) mark at the end of a field, by its line edit.
    std::vector<std::pair<QLineEdit*, QAction*>> m_marks;
    QVBoxLayout* m_memberRows = nullptr;
    std::vector<TlTextField*> m_members;
    std::vector<QWidget*> m_memberRowWidgets;
    std::vector<TlButton*> m_removeButtons;
    TlTextButton* m_addAnother = nullptr;
    TlButton* m_back = nullptr;
    TlButton* m_skip = nullptr;
    TlButton* m_continue = nullptr;
    std::vector<TlLabel*> m_headings;
    QString m_email;
    int m_step = 0;
    bool m_busy = false;
    bool m_skipping = false;
    bool m_prefilledShown = false;
    // The id of the project the service made, kept until the user has been read again.
    std::optional<QString> m_createdProject;
};

}  // namespace tallowen
