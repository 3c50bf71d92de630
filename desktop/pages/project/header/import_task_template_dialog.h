#pragma once
// Adding the tasks of a saved task template to a project: pick a template, look over its tasks with their
// sub-tasks, leave out top-level tasks, and import the rest.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

#include "features/projects/data/task_template.h"

class QVBoxLayout;

namespace tallowen {

class TlComboField;

class Container;
class StateWatcher;
class TlButton;

// The tasks an import sends: every task with all its descendants.
int templateTaskCount(const QList<TemplateTask>& tasks);

class ImportTaskTemplateDialog : public QWidget {
    Q_OBJECT
public:
    ImportTaskTemplateDialog(Container& container, QString projectId, QWidget* parent = nullptr);
    ~ImportTaskTemplateDialog() override;

    // Loads the tasks of that template; an answer that arrives after another pick changes nothing.
    void pick(const QString& templateId);
    // Leaves the top-level task at `index` (and its sub-tasks) out of the import.
    void removeAt(int index);
    void runImport();

    const std::optional<QString>& selectedId() const { return m_selected; }
    const std::optional<QList<TemplateTask>>& tasks() const { return m_tasks; }
    bool isLoading() const { return m_loading; }
    std::exception_ptr loadError() const { return m_loadError; }
    TlComboField* templateBox() const { return m_box; }
    TlButton* importButton() const { return m_import; }
    TlButton* cancelButton() const { return m_cancel; }

private:
    void rebuildTemplates();
    void rebuildPreview();
    void updateButtons();

    Container& m_container;
    QString m_projectId;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QVBoxLayout* m_preview = nullptr;
    TlComboField* m_box = nullptr;
    TlButton* m_import;
    TlButton* m_cancel;
    QString m_templatesKey;
    std::optional<QString> m_selected;
    std::optional<QList<TemplateTask>> m_tasks;
    bool m_loading = false;
    bool m_importing = false;
    std::exception_ptr m_loadError;
};

// Shows the dialog for the project; it closes itself after importing or on Cancel.
QCoro::Task<> showImportTaskTemplateDialog(QWidget* context, Container& container, QString projectId);

}  // namespace tallowen
