#pragma once
// The task panel's field rows and the editors that sit in them: the labelled row and its inline link, the
// menu field of the planning rows (story points, type, epic, release), the blocked tick box and the
// percentage input of the progress and weight rows.
//
//   auto* row = new PanelFieldRow(l10n.deskStoryPoints(), new StoryPointsValue(container, key, task, canEdit));
//
// Every value widget reads the task from what its host gives it and writes through the task's
// TaskDetailController with runWrite, so a refusal shows a notice and the controller's rollback shows
// the old value again.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"

class QLineEdit;
class QHBoxLayout;

namespace tallowen {

class Container;
class TlCheckBox;
class TlLabel;
class TlPopoverMenu;

// One labelled row: the label in a fixed width, the value beside it. With a tap action the value area is one
// button named after the label. At least 36 high.
class PanelFieldRow : public QWidget {
    Q_OBJECT
public:
    PanelFieldRow(const QString& label, QWidget* value, std::function<void()> onTap = {}, int labelWidth = 84,
                  QWidget* parent = nullptr);
    TlLabel* labelWidget() const { return m_label; }
    QWidget* value() const { return m_value; }
    void setLabelWidth(int width);
    // The width the label needs so that no word of it is broken: its longest word.
    int labelWordWidth() const;
    // The value's button; null without a tap action.
    TlButtonBase* tapArea() const { return m_tap; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    TlLabel* m_label;
    QWidget* m_value;
    TlButtonBase* m_tap = nullptr;
};

// A text in a row: with an action a bold button in the primary colour (faint when muted), else plain text.
class PanelFieldLink : public TlButtonBase {
    Q_OBJECT
public:
    PanelFieldLink(const QString& text, std::function<void()> action, bool muted = false, QWidget* parent = nullptr);
    bool hasAction() const { return bool(m_action); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !m_action; }

private:
    std::function<void()> m_action;
    bool m_muted;
};

// A value that opens a menu: the shown value inside a button named after the row (a click opens the menu, or
// closes it when open); read-only it is the value alone. The menu is built each time it opens.
class PanelMenuField : public TlButtonBase {
    Q_OBJECT
public:
    PanelMenuField(const QString& rowLabel, QWidget* shown, bool editable, std::function<void(TlPopoverMenu*)> fill,
                   QWidget* parent = nullptr);
    QWidget* shown() const { return m_shown; }
    bool isEditable() const { return m_editable; }
    // Opens (or closes) the menu as a click does.
    void toggleMenu();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !m_editable; }

private:
    QWidget* m_shown;
    bool m_editable;
    std::function<void(TlPopoverMenu*)> m_fill;
};

// A shown value in the normal text colour, or faint (the "none" texts), cut with an ellipsis.
TlLabel* panelValueText(const QString& text, bool faint);

// ---- planning fields ----

// The menus of the planning rows. `chosen` gives what a choice sends, none for a choice that sends nothing.
// Each row's value is a menu field over the task it shows; the row fills the menu as the field opens.
class PlanningMenuValue : public QWidget {
    Q_OBJECT
public:
    PanelMenuField* field() const { return m_field; }
    // Fills a menu as the field does (for tests and the field itself).
    virtual void fillMenu(TlPopoverMenu* menu) = 0;

protected:
    PlanningMenuValue(Container& container, TaskKey key, const TaskDetail& task, QWidget* parent);
    // The field showing the value, with the row's label and rights: made by the row, filled by `fillMenu`.
    void setField(PanelMenuField* field);

    Container& m_container;
    TaskKey m_key;
    TaskDetail m_task;

private:
    PanelMenuField* m_field = nullptr;
};

class StoryPointsValue : public PlanningMenuValue {
    Q_OBJECT
public:
    StoryPointsValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                     QWidget* parent = nullptr);
    void fillMenu(TlPopoverMenu* menu) override;
};

class IssueTypeValue : public PlanningMenuValue {
    Q_OBJECT
public:
    IssueTypeValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                   QWidget* parent = nullptr);
    void fillMenu(TlPopoverMenu* menu) override;
};

class EpicValue : public PlanningMenuValue {
    Q_OBJECT
public:
    EpicValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent = nullptr);
    void fillMenu(TlPopoverMenu* menu) override;
};

class ReleaseValue : public PlanningMenuValue {
    Q_OBJECT
public:
    ReleaseValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent = nullptr);
    void fillMenu(TlPopoverMenu* menu) override;
};

// ---- blocked, progress, weight ----

// A tick box and "Flag as blocked", one button together.
class BlockedValue : public TlButtonBase {
    Q_OBJECT
public:
    BlockedValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent = nullptr);
    bool isTicked() const { return m_blocked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !m_canEdit; }
    void accessibleState(QAccessible::State& state) const override;

private:
    Container& m_container;
    TaskKey m_key;
    bool m_blocked;
    bool m_canEdit;
    TlCheckBox* m_box;
    TlLabel* m_text;
};

// A whole percentage: an 88 px field taking digits and "%" that commits on Return or on leaving it, and a
// help mark whose tooltip is the hint; read-only the value and "%", or "Empty".
class PercentField : public QWidget {
    Q_OBJECT
public:
    PercentField(const QString& label, const QString& hint, std::optional<int> value, bool editable,
                 std::function<void(int)> commit, QWidget* parent = nullptr);
    // A new value from the host: forgets the last commit when it differs; the text follows unless focused.
    void setValue(std::optional<int> value);
    void setEditable(bool editable);
    // Puts the value's text back and forgets the last commit (after a refused write).
    void resetText();
    void setHint(const QString& hint);
    QLineEdit* lineEdit() const { return m_edit; }
    QWidget* helpMark() const { return m_help; }
    // What Return or leaving the field does.
    void commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshReadOnly();

    QString m_hint;
    std::optional<int> m_value;
    std::optional<int> m_last;
    bool m_editable;
    std::function<void(int)> m_commit;
    QLineEdit* m_edit;
    QWidget* m_help;
    TlLabel* m_readOnly;
};

// The progress row: a commit sets the progress and, when the service asks, offers to mark the task done.
class ProgressValue : public QWidget {
    Q_OBJECT
public:
    ProgressValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent = nullptr);
    void setTask(const TaskDetail& task, bool canEdit);
    PercentField* field() const { return m_field; }

private:
    Container& m_container;
    TaskKey m_key;
    PercentField* m_field;
};

// The weight row: empty when it opens (the task record carries no weight); remembers the weight last saved
// here. A refused weight puts the remembered weight (or the empty text) back in the field.
class WeightValue : public QWidget {
    Q_OBJECT
public:
    WeightValue(Container& container, TaskKey key, bool canEdit, QWidget* parent = nullptr);
    void setEditable(bool canEdit);
    PercentField* field() const { return m_field; }
    std::optional<int> weight() const { return m_weight; }

private:
    Container& m_container;
    TaskKey m_key;
    std::optional<int> m_weight;
    PercentField* m_field;
};

}  // namespace tallowen
