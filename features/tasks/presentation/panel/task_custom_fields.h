#pragma once
// The task's values of the project's custom columns at the foot of the field list: one row per column in
// the project's column order, folded to four, with an editor per field type that saves when a change is
// committed, and the button that adds a column.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/custom_column.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlPopoverMenu;
class TlTextButton;

// One custom value: shown, and edited by the column's type (a menu, the date sheet or a text field).
class CustomValueEditor : public QWidget {
    Q_OBJECT
public:
    CustomValueEditor(Container& container, TaskKey key, const CustomColumn& column, const QVariant& value,
                      bool canEdit, QWidget* parent = nullptr);
    // A new value from the host: a different one forgets the last commit; an unfocused field shows it.
    void setValue(const CustomColumn& column, const QVariant& value, bool canEdit);

    const CustomColumn& column() const { return m_column; }
    // The text field of a text or number column that may be edited; null otherwise.
    QLineEdit* lineEdit() const { return m_edit; }
    // The value area that opens a menu or the date sheet; null otherwise.
    QWidget* menuArea() const { return m_area; }
    // What Return or leaving the text field does.
    void commitText();
    // Fills the menu of a selection or people column, as a click on the value does.
    void fillMenu(TlPopoverMenu* menu);
    // Ticks or unticks a member in a people column.
    void togglePerson(const QString& memberId);
    void pickDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void save(QVariant value);
    bool isTextual() const;

    Container& m_container;
    TaskKey m_key;
    CustomColumn m_column;
    QVariant m_value;
    bool m_canEdit;
    std::optional<QString> m_last;
    QString m_language;
    QVBoxLayout* m_layout;
    QWidget* m_shown = nullptr;
    QWidget* m_area = nullptr;
    QLineEdit* m_edit = nullptr;
};

class PanelCustomFields : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget*(const QString& label, QWidget* value)>;
    using AddColumn = std::function<QCoro::Task<>(QWidget* context, QString projectId)>;

    PanelCustomFields(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, RowBuilder rows,
                      AddColumn addColumn = {}, QWidget* parent = nullptr);
    ~PanelCustomFields() override;
    void setTask(const TaskDetail& task, bool canEdit);

    bool isExpanded() const { return m_expanded; }
    // The columns whose rows show, in order.
    QList<CustomColumn> shownColumns() const { return m_shownColumns; }
    CustomValueEditor* editorFor(const QString& columnKey) const { return m_editors.value(columnKey); }
    TlTextButton* addButton() const { return m_add; }
    TlTextButton* moreButton() const { return m_more; }
    void addColumn();
    void toggleExpanded();

private:
    void rebuild();

    Container& m_container;
    TaskKey m_key;
    TaskDetail m_task;
    bool m_canEdit;
    RowBuilder m_rowBuilder;
    AddColumn m_addColumn;
    bool m_expanded = false;
    StateWatcher* m_watcher = nullptr;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_rows;
    TlLabel* m_title;
    TlLabel* m_hint;
    TlTextButton* m_add;
    TlTextButton* m_more;
    QList<CustomColumn> m_shownColumns;
    // By column key: editors keep their state while the block rebuilds around them.
    TlKeyedList<CustomColumn, QWidget>* m_rowList = nullptr;  // one row per shown column
    QHash<QString, CustomValueEditor*> m_editors;             // looked up by column key
};

}  // namespace tallowen
