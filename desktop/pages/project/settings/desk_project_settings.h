#pragma once
// The project settings page at "/projects/<id>/settings": a header (back, title, unsaved mark, Reset,
// Save), the list of sections on the left and the chosen section on the right. General, advanced and
// privacy edit one ProjectForm that Save sends as a whole; the other sections save on their own. While
// the form differs from the one loaded, the page holds every way out through the router's leave guard.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/json/json_map.h"
#include "core/widgets/tl_keyed.h"
#include "features/projects/data/project_form.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class ProjectMember;
class PsNavItem;
struct PsFormState;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextArea;
class TlTextField;

// The sections, in the order the navigation lists them.
enum class DeskPsSection { general, advanced, privacy, estimation, phases, statuses, customColumns, integrations,
                           taskExport, danger };

// The sections listed for a project: estimation only for a software project, phases only for another one.
QList<DeskPsSection> deskPsSections(bool software);
// What a number field puts into the form: the digits as a whole number (empty as 0), held to 0..maximum.
int deskPsClampNumber(const QString& text, int maximum);

// Builds the statuses editor of the statuses section (project id, may edit); until one is given the section
// shows its hint alone.
using DeskStatusesListBuilder = std::function<QWidget*(Container&, const QString& projectId, bool canEdit)>;

class DeskProjectSettings : public QWidget {
    Q_OBJECT
public:
    DeskProjectSettings(Container& container, QString projectId, DeskStatusesListBuilder statuses = {},
                        QWidget* parent = nullptr);
    ~DeskProjectSettings() override;

    const QString& projectId() const { return m_projectId; }
    bool isDirty() const;
    bool isSaving() const { return m_saving; }
    const ProjectForm& form() const { return m_form; }
    const ProjectForm& initialForm() const { return m_initial; }
    DeskPsSection section() const { return m_section; }
    void selectSection(DeskPsSection section);
    // Replaces the edited form (every edit of the form sections comes through here).
    void setForm(const ProjectForm& form);

    void save();
    void reset();
    // "Back to project": asks first while there are unsaved changes.
    void back();

    // For tests and the renderer.
    TlButton* saveButton() const { return m_save; }
    TlButton* resetButton() const { return m_reset; }
    TlButton* backButton() const { return m_back; }
    TlLabel* titleLabel() const { return m_title; }
    TlTextField* nameField() const { return m_name; }
    TlTextField* keyField() const { return m_key; }
    TlTextField* manDaysField() const { return m_manDays; }
    TlTextField* hoursField() const { return m_hours; }
    QWidget* navigation() const { return m_nav; }
    QWidget* content() const { return m_content; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void showLoaded(const JsonMap& raw);
    // Its parts, made once the project first loads.
    void makeFields();
    QWidget* makeHeader();
    QHBoxLayout* makeSections();
    void refreshHeader();
    void rebuildNav();
    void rebuildContent();
    void textsChanged();
    bool askBeforeLeaving(std::function<void()> proceed);
    void pickDate(bool start);
    // What the form sections show; with `general`, also the lists of the general section (watched).
    PsFormState formState(bool general);
    QWidget* makeSection(DeskPsSection shown, const PsFormState& state);
    QWidget* danger();

    Container& m_container;
    QString m_projectId;
    DeskStatusesListBuilder m_statuses;
    StateWatcher* m_watcher;
    QVBoxLayout* m_outer;
    QPointer<QWidget> m_state;  // the skeleton or the error, before the page is loaded
    QWidget* m_body = nullptr;  // the loaded page
    bool m_loaded = false;
    JsonMap m_raw;
    ProjectForm m_initial;
    ProjectForm m_form;
    DeskPsSection m_section = DeskPsSection::general;
    bool m_saving = false;
    bool m_asking = false;
    bool m_software = false;
    bool m_canManage = false;
    bool m_canDelete = false;
    bool m_canAssignPm = false;

    TlButton* m_back = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_unsaved = nullptr;
    TlButton* m_reset = nullptr;
    TlButton* m_save = nullptr;
    QWidget* m_nav = nullptr;
    TlKeyedList<DeskPsSection, PsNavItem>* m_navItems = nullptr;
    QScrollArea* m_scroll = nullptr;
    TlKeyedChildren* m_sectionSlot = nullptr;  // the shown section, kept by its kind, rights and language
    QPointer<QWidget> m_content;
    // The texts of the form belong to the page and keep what was typed across sections.
    TlTextField* m_name = nullptr;
    TlTextField* m_key = nullptr;
    TlTextField* m_client = nullptr;
    TlTextArea* m_notes = nullptr;
    TlTextField* m_manDays = nullptr;
    TlTextField* m_hours = nullptr;
};

}  // namespace tallowen
