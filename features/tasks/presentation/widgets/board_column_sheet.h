#pragma once
// The sheet that creates or edits one status column of a board grouped by status: its name, the status
// category it counts as, its position, and its deletion with a move of its tasks into another column.
// Every write goes through the project's BoardColumns, which reloads the statuses and the task list.
//
//   if (canEditColumns(grouping, rights))
//       showBoardColumnSheet(this, container, columns, projectId);            // a new column
//   showBoardColumnSheet(this, container, columns, projectId, columns.at(2));  // edit the third
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/tasks/data/project_permissions.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_query.h"
#include "features/tasks/data/tasks_api.h"

class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class Ref;
class StateWatcher;
class TlButton;
class TlLabel;
class TlOptionRow;
class TlOverlayRoute;
class TlSegmented;
class TlTextField;

// Whether a board may edit its columns: only when grouped by status, and only with the project's right to
// manage statuses.
bool canEditColumns(TaskGrouping grouping, const ProjectPermissions& rights);

// The hint under the categories, by the category's name in any case: done, doing, else to do.
enum class ColumnCategoryHint { todo, doing, done };
ColumnCategoryHint columnCategoryHint(const QString& categoryName);

class BoardColumnSheet : public QWidget {
    Q_OBJECT
public:
    BoardColumnSheet(Container& container, QList<TaskGroup> columns, QString projectId,
                     std::optional<TaskGroup> column, QWidget* parent = nullptr);

    bool isCreating() const { return !m_column.has_value(); }
    bool isConfirming() const { return m_confirming; }
    bool isBusy() const { return m_busy; }
    int position() const { return m_index; }
    std::optional<QString> replacementId() const { return m_replacementId; }
    // The category the sheet uses: the chosen one when the service lists it, else the first listed.
    std::optional<StatusCategory> categoryInUse() const;

    void moveLeft();
    void moveRight();
    void chooseCategory(const QString& id);
    void chooseReplacement(const QString& id);
    void setConfirming(bool confirming);
    // Creates, or updates then moves (the move only after a successful update).
    void save();
    // Deletes the column, moving its tasks to the replacement.
    void remove();

    TlTextField* nameField() const { return m_name; }
    TlSegmented* categories() const { return m_categories; }
    TlLabel* categoryHintLabel() const { return m_hint; }
    QWidget* positionRow() const { return m_positionRow; }
    TlLabel* positionLabel() const { return m_positionText; }
    TlButton* moveLeftButton() const { return m_left; }
    TlButton* moveRightButton() const { return m_right; }
    TlButton* saveButton() const { return m_save; }
    TlButton* deleteButton() const { return m_delete; }
    TlLabel* confirmBody() const { return m_body; }
    const QList<TlOptionRow*>& replacementRows() const { return m_replacementRows; }
    TlButton* dangerButton() const { return m_danger; }
    TlButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

private:
    // The constructor's steps.
    QWidget* makeEditView(bool canArrange);
    QWidget* makeCategorySection();
    QWidget* makePositionSection(bool canArrange);
    QWidget* makeConfirmView();
    void bindTexts();
    void rebuild();
    void refresh();
    void buildReplacements();
    void runWrite(QCoro::Task<> write);
    int taskCount() const;

    Container& m_container;
    QList<TaskGroup> m_columns;
    QString m_projectId;
    std::optional<TaskGroup> m_column;
    QList<TaskGroup> m_others;
    int m_startIndex = -1;
    int m_index = -1;
    std::optional<QString> m_categoryId;
    bool m_confirming = false;
    std::optional<QString> m_replacementId;
    bool m_busy = false;
    bool m_tried = false;  // a save was asked for with a blank name: the name's error shows while blank
    QList<StatusCategory> m_known;

    QStackedWidget* m_views;
    TlLabel* m_heading;
    TlLabel* m_count;
    TlTextField* m_name;
    QWidget* m_categorySection;
    TlLabel* m_countsAs;
    TlSegmented* m_categories;
    TlLabel* m_hint;
    QWidget* m_positionSection;
    TlLabel* m_positionTitle;
    QWidget* m_positionRow;
    TlButton* m_left;
    TlLabel* m_positionText;
    TlButton* m_right;
    TlButton* m_save;
    TlButton* m_delete = nullptr;
    TlLabel* m_confirmHeading = nullptr;
    TlLabel* m_body = nullptr;
    QWidget* m_replacementList = nullptr;
    QList<TlOptionRow*> m_replacementRows;
    TlButton* m_danger = nullptr;
    TlButton* m_cancel = nullptr;
    StateWatcher* m_watcher = nullptr;
};

// Opens the sheet over the context's window; `column` none creates a column. Callers that keep their own
// list of statuses reload it when the route closes.
TlOverlayRoute* showBoardColumnSheet(QWidget* context, Container& container, const QList<TaskGroup>& columns,
                                     const QString& projectId, std::optional<TaskGroup> column = std::nullopt);

}  // namespace tallowen
