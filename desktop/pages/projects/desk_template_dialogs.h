#pragma once
// The two dialogs of a project template that the new project dialog and the templates page share: the
// preview (description, phases, statuses, tasks) and the confirmation that makes a project from a library
// template (name, start date, the project settings the template carries).
//
//   runFor(this, showTemplatePreview(this, container, templ), [this](bool use) { ... });
//   showLibraryTemplateDialog(this, container, templ, [container](const QString& id) { ... });
#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/async_value.h"
#include "features/projects/data/project_template.h"

namespace tallowen {

class Container;
class DeskLibrarySettings;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextField;

// The preview of a template of the library (`library`) or of the built-in list. True when the member
// chose "Use this template"; false for Close, Escape or a click outside.
QCoro::Task<bool> showTemplatePreview(QWidget* context, Container& container, ProjectTemplate project,
                                      bool library = true);
// The confirmation of a library template with the template's name and the default colour. Its creation
// outlives the dialog: once it landed, `created` gets the new project's id (it must not use the dialog).
void showLibraryTemplateDialog(QWidget* context, Container& container, ProjectTemplate project,
                               std::function<void(const QString&)> created);
// The same with a name and a colour chosen elsewhere (the new project dialog).
void showLibraryTemplateDialog(QWidget* context, Container& container, ProjectTemplate project, QString name,
                               QString colour, std::function<void(const QString&)> created);

// The "settings_overrides" a library creation sends now: none while the template's settings load or after
// they failed, else the overrides of the included groups and the form (empty, and so not sent, when no
// group is included).
std::optional<JsonMap> libraryOverridesNow(const AsyncValue<LibrarySettings>& settings,
                                           const std::optional<LibrarySettingsForm>& form);

class DeskLibraryConfirmDialog : public QWidget {
    Q_OBJECT
public:
    DeskLibraryConfirmDialog(Container& container, ProjectTemplate project, QString name, QString colour,
                             std::function<void(const QString&)> created = {}, QWidget* parent = nullptr);
    ~DeskLibraryConfirmDialog() override;

    TlTextField* nameField() const { return m_name; }
    TlButton* createButton() const { return m_create; }
    QString errorText() const;
    QDate startDate() const { return m_start; }
    void setStartDate(const QDate& day);
    const std::optional<LibrarySettingsForm>& form() const { return m_form; }
    DeskLibrarySettings* settingsBlock() const { return m_settings; }
    void create();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void pickDate();

    Container& m_container;
    ProjectTemplate m_project;
    QString m_colour;
    std::function<void(const QString&)> m_created;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    TlTextField* m_name = nullptr;
    TlButton* m_date = nullptr;
    QWidget* m_settingsSlot = nullptr;
    DeskLibrarySettings* m_settings = nullptr;
    TlLabel* m_error = nullptr;
    TlButton* m_create = nullptr;
    QDate m_start;
    std::optional<LibrarySettingsForm> m_form;
    bool m_busy = false;
};

}  // namespace tallowen
