#pragma once
// The new project dialog: a name, general or software, one of 24 colours, and where the project starts
// from (blank, a built-in template or a template of the team's library), chosen on a grid of template
// cards with a search. Create sends the project, refreshes the project lists and opens the new project (or
// its settings). A library template first opens the library confirmation, which sends the creation itself.
//
//   showNewProjectDialog(this, container);   // the shell's New menu and the projects list
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/projects/data/project_template.h"

class QLayout;
class QVBoxLayout;

namespace tallowen {

template <class Value, class Child>
class TlKeyedList;
class Container;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlLabel;
class TlLazyCardGrid;
class TlSwitchRow;
class TlTextField;

// The templates whose name contains the trimmed search text, letter case ignored, in the order given.
QList<ProjectTemplate> filterTemplates(const QList<ProjectTemplate>& templates, const QString& search);

void showNewProjectDialog(QWidget* context, Container& container);

// After a project was created: the project lists read again, then the new project opens (its settings when
// the member asked to customise it first).
void openCreatedProject(Container& container, const QString& projectId, bool customise = false);

// Where a project starts from: a template of the library (`library`) or of the built-in list.
struct NewProjectStart {
    ProjectTemplate project;
    bool library = false;
};

// Sends a blank project (`start` none: the first default project status, else the first status; none at all
// fails with a RequestException worded `noStatusText`) or one from a built-in template (a blank name is left
// to the service). Answers the new project's id.
QCoro::Task<QString> createNewProject(Container& container, std::optional<NewProjectStart> start, QString name,
                                      QString colour, bool software, QString noStatusText);

class DeskNewProjectDialog : public QWidget {
    Q_OBJECT
public:
    using Selection = NewProjectStart;

    explicit DeskNewProjectDialog(Container& container, QWidget* parent = nullptr);
    ~DeskNewProjectDialog() override;

    // What the dialog holds; tests and the screen renderer drive it through these.
    TlTextField* nameField() const { return m_name; }
    TlButton* createButton() const { return m_create; }
    QString statusText() const;
    // None while software is chosen.
    std::optional<Selection> effectiveSelection() const;
    QString colour() const { return m_colour; }
    bool isSoftware() const { return m_software; }
    bool isBusy() const { return m_busy; }
    void setSoftware(bool software);
    void setLibrary(bool library);
    void setColour(const QString& colour);
    void select(std::optional<Selection> selection);
    void setCustomise(bool customise);
    void setSearch(const QString& search);
    QWidget* templateArea() const { return m_chooser; }
    // Runs what Create and Enter run.
    void create();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The dialog's parts, top to bottom: the title with Close, the form (name, type, colour, where the
    // project starts from, the imports), the template chooser, and the status with Cancel and Create.
    QWidget* makeHeader();
    QWidget* makeForm();
    void addStartChoices(QVBoxLayout* formColumn);
    QWidget* makeChooser();
    QLayout* makeFooter();
    void rebuild();
    void rebuildForm();
    void rebuildChooser();
    void showChooserContent(QWidget* content);
    void setBusy(bool busy);
    void preview(const ProjectTemplate& project, bool library);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlTextField* m_name = nullptr;
    DeskSegmented* m_type = nullptr;
    TlLabel* m_typeHint = nullptr;
    QWidget* m_swatches = nullptr;
    TlKeyedList<QString, QWidget>* m_swatchList = nullptr;  // the colours, kept
    TlLabel* m_startName = nullptr;
    TlLabel* m_startHint = nullptr;
    TlSwitchRow* m_customiseRow = nullptr;
    QWidget* m_chooser = nullptr;
    QWidget* m_chooserBody = nullptr;
    TlLazyCardGrid* m_grid = nullptr;  // while the chooser shows templates
    DeskSegmented* m_list = nullptr;
    DeskSearchField* m_search = nullptr;
    TlLabel* m_status = nullptr;
    TlButton* m_create = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_importCsv = nullptr;
    TlButton* m_importTools = nullptr;

    bool m_software = false;
    QString m_colour;
    std::optional<Selection> m_selection;
    bool m_library = false;
    QString m_searchText;
    bool m_customise = false;
    bool m_busy = false;
    bool m_nameMissing = false;
    std::optional<QString> m_error;
};

}  // namespace tallowen
