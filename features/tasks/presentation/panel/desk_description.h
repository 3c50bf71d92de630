#pragma once
// The description section of the task panel: the description as formatted text (collapsed to 120 px with
// "Read more"), and for an editor the description editor in place, with its word count, the last save's
// error, Cancel and Save. A click outside the section saves; Escape leaves without saving.
//
// Closing the section while the editor holds changes saves them through the task's controller, so the
// loaded task follows; when the service refuses, the window says so and the text stays as the task's draft
// for this run, which the editor opens with next time.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/docs/data/doc_line.h"
#include "features/tasks/data/task_key.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DescriptionView;
class DocEditor;
class StateWatcher;
class TlButton;
class TlLabel;

// Unsent descriptions by task id, for this run only.
class DescriptionDrafts {
public:
    std::optional<std::optional<QString>> draft(const QString& taskId) const;
    void keep(const QString& taskId, std::optional<QString> html);
    void drop(const QString& taskId);

private:
    QHash<QString, std::optional<QString>> m_drafts;
};
extern const Provider<std::shared_ptr<DescriptionDrafts>> descriptionDraftsProvider;
TALLOWEN_EXTERN_PROVIDER(descriptionDraftsProvider);

// The words of the lines: the non-empty pieces between runs of white space.
int descriptionWordCount(const QList<DocLine>& lines);

class DeskDescription : public QWidget {
    Q_OBJECT
public:
    DeskDescription(Container& container, TaskKey key, std::optional<QString> description,
                    std::optional<QString> parentTaskId, bool canEdit, QWidget* parent = nullptr);
    ~DeskDescription() override;

    bool isEditing() const { return m_editing; }
    bool isSaving() const { return m_saving; }
    bool isDirty() const;
    const std::optional<QString>& errorText() const { return m_error; }
    // The HTML of the editor's lines; none when they are blank.
    std::optional<QString> current() const;
    DocEditor* editor() const { return m_editor; }
    DescriptionView* view() const { return m_view; }
    QWidget* preview() const { return m_preview; }
    TlButton* saveButton() const { return m_saveButton; }
    TlButton* cancelButton() const { return m_cancelButton; }
    TlLabel* wordCount() const { return m_words; }

    void open();
    void save();
    void discard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildPreview();
    void showEditor(bool show);
    void syncFooter();
    // Sends the changes of a section that is closing; the result reaches the window.
    void saveOnClose();

    Container& m_container;
    TaskKey m_key;
    std::optional<QString> m_description;
    std::optional<QString> m_parentTaskId;
    bool m_canEdit;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;

    bool m_editing = false;
    bool m_saving = false;
    std::optional<QString> m_error;
    QList<DocLine> m_lines;
    std::optional<QString> m_baseline;

    QWidget* m_preview = nullptr;
    DescriptionView* m_view = nullptr;
    QWidget* m_box = nullptr;
    DocEditor* m_editor = nullptr;
    TlLabel* m_words = nullptr;
    TlLabel* m_errorLabel = nullptr;
    TlButton* m_cancelButton = nullptr;
    TlButton* m_saveButton = nullptr;
};

}  // namespace tallowen
