#pragma once
// The project template editor: a template's name, phase label, colour, notes, phases, statuses, labels and
// tasks. Edit mode changes a library template in place; copy mode loads a built-in template and saves the
// result as a new library template under a free copy name.
//
// The form keeps one row widget per item, keyed by the item's local key: a change updates the rows in
// place (counts, option lists, parent choices), so typed text, the cursor and the focus survive adds,
// removals and option changes, and a keystroke in one row touches no other row's widgets.
//
//   runFor(this, showProjectTemplateDialog(this, container, {.builtInId = id, .sourceName = name,
//                                                            .existingNames = names, .onSaved = [...] {...}}),
//          [] {});
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "features/projects/data/template_definition.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlLabel;

struct ProjectTemplateDialogArgs {
    std::optional<QString> libraryId;  // edit mode
    std::optional<QString> builtInId;  // copy mode
    QString sourceName;                // copy mode: the built-in template's name
    QStringList existingNames;         // copy mode: the library's names, for a free copy name
    std::function<void()> onSaved;
};

// The estimate field's text as whole minutes: 0 unless the trimmed text is a whole number.
qint64 templateEstimateMinutes(const QString& text);

class TemplateDefinitionForm;

class DeskProjectTemplateDialog : public QWidget {
    Q_OBJECT
public:
    DeskProjectTemplateDialog(Container& container, ProjectTemplateDialogArgs args, QWidget* parent = nullptr);
    ~DeskProjectTemplateDialog() override;

    bool isCopy() const { return m_args.builtInId.has_value(); }
    // The definition being edited; null until loaded.
    TemplateDefinition* definition() const { return m_definition.get(); }
    TemplateDefinitionForm* form() const { return m_form; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }
    QString saveError() const { return m_saveErrorText; }
    bool isSaving() const { return m_saving; }

    void load();
    void save();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBody();
    void setSaveError(const QString& text);
    void updateButtons();
    void optionsChanged();

    Container& m_container;
    ProjectTemplateDialogArgs m_args;
    std::unique_ptr<TemplateDefinition> m_definition;
    std::exception_ptr m_loadError;
    QString m_saveErrorText;
    bool m_saving = false;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    QVBoxLayout* m_main = nullptr;
    TemplateDefinitionForm* m_form = nullptr;
    TlLabel* m_saveError = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

// The form of the editor over a definition it changes in place (see the file comment).
class TemplateDefinitionForm : public QWidget {
    Q_OBJECT
public:
    TemplateDefinitionForm(TemplateDefinition& definition, bool isCopy, const QString& sourceName,
                           QWidget* parent = nullptr);
    ~TemplateDefinitionForm() override;

    // The choices from outside: the team's priorities and the status categories (id, name).
    void setPriorities(const QStringList& names);
    void setCategories(const QList<std::pair<QString, QString>>& categories);
    void setDisabled(bool disabled);

    // Brings every row in line with the definition: new rows are made, removed ones dropped, the others
    // updated in place.
    void sync();

    // The input of a key: "name", "phaseLabel", "notes", a phase, status or label key, or a task key
    // followed by "-name" or "-min"; null when there is none.
    QWidget* input(const QString& key) const;
    // The row widget of an item key.
    QWidget* row(const QString& key) const;
    // How many row widgets were made since the form was built.
    int rowsMade() const { return m_rowsMade; }
    // The parent choices of a task, as shown ("—" first).
    QStringList parentChoices(const QString& taskKey) const;
    TlButton* addButton(const QString& section) const;
    TlLabel* sectionTitle(const QString& section) const;

signals:
    void changed();

private:
    class Section;
    template <class Item>
    class ItemRow;
    template <class Item>
    class ColouredRow;
    class PhaseRow;
    class StatusRow;
    class LabelRow;
    class TaskRow;
    friend class PhaseRow;
    friend class StatusRow;
    friend class LabelRow;
    friend class TaskRow;

    void build(bool isCopy, const QString& sourceName);
    void edited();
    template <class Item, class RowType>
    void syncSection(Section* section, const QList<Item>& items);

    TemplateDefinition& m_definition;
    QStringList m_priorities;
    QList<std::pair<QString, QString>> m_categories;
    bool m_disabled = false;
    int m_rowsMade = 0;
    bool m_tabOrderStale = false;
    QHash<QString, QWidget*> m_fixed;
    Section* m_phases = nullptr;
    Section* m_statuses = nullptr;
    Section* m_labels = nullptr;
    Section* m_tasks = nullptr;
};

QCoro::Task<> showProjectTemplateDialog(QWidget* context, Container& container, ProjectTemplateDialogArgs args);

}  // namespace tallowen
