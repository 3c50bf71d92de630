#pragma once
// The quick-add sheet: one new task with the few fields that matter at creation (title, description,
// project, assignment to the signed-in user, due date, priority). The shell's New task (Ctrl+N) opens it
// without a project; a board or a calendar day opens it with one, or with a day.
//
//   showQuickAddSheet(this, container, {.projectId = projectId, .navigate = go});
//
// The task is created through `quickAddProvider`; the sheet closes on success and reports the new task
// with a notice whose View action opens it.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "features/tasks/data/task_options.h"

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlChip;
class TlLabel;
class TlOverlayRoute;
class TlIconButton;
class TlTextArea;
template <class Value, class Child>
class TlKeyedList;
class QuickAddPriorityButton;

enum class QuickAddDue { none, today, tomorrow, nextWeek, pick };

// The end date a due choice gives when the request is built at `now`: calendar days counted from the local
// date of `now` (so a change of the clocks never moves the day); `picked` is the day of the pick choice.
std::optional<QDate> quickAddEndDate(QuickAddDue due, const std::optional<QDate>& picked, const QDateTime& now);
// The priority shown selected: the one chosen, else the first whose value is 1, else none.
std::optional<QString> quickAddShownPriority(const QList<PriorityOption>& priorities,
                                             const std::optional<QString>& chosen);

// The project of the new task as the sheet shows it. Opened with only a project id, the name is empty until
// the project's detail arrives.
struct QuickAddProject {
    std::optional<QString> color;
    QString id;
    QString name;
    bool operator==(const QuickAddProject&) const = default;
};

struct QuickAddOptions {
    std::optional<QString> projectId;
    std::optional<QDateTime> dueDate;
    // Opens a location (the new task's page); none: the notice has no View action.
    std::function<void(const QString& location)> navigate;
};

class QuickAddSheet : public QWidget {
    Q_OBJECT
public:
    QuickAddSheet(Container& container, QuickAddOptions options, QWidget* parent = nullptr);
    ~QuickAddSheet() override;

    // The project shown: the chosen one, filled in from the project's detail while its name is unknown.
    std::optional<QuickAddProject> shownProject() const;
    QuickAddDue due() const { return m_due; }
    std::optional<QDate> pickedDate() const { return m_picked; }
    bool assignToMe() const { return m_assignToMe; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> chosenPriority() const { return m_priorityId; }

    // A tap on a due chip: the selected one goes back to none, another one becomes the choice.
    void tapDue(QuickAddDue due);
    void setProject(const QuickAddProject& project);
    void choosePriority(const QString& id);
    // Creates the task (with `openAfter`, opens its page); without a project, opens the project picker.
    void submit(bool openAfter = false);
    void chooseProject();
    void pickDate();

    QLineEdit* titleField() const { return m_title; }
    // The line under the title that says it is missing (hidden while it is not).
    TlLabel* titleError() const { return m_titleError; }
    TlTextArea* descriptionField() const { return m_description; }
    TlChip* projectChip() const { return m_projectChip; }
    TlChip* assignChip() const { return m_assignChip; }
    // Today, Tomorrow, Next week, Pick date.
    const QList<TlChip*>& dueChips() const { return m_dueChips; }
    QWidget* priorityRow() const { return m_priorityRow; }
    QList<QuickAddPriorityButton*> priorityButtons() const;
    TlButton* moreButton() const { return m_more; }
    TlButton* primaryButton() const { return m_primary; }

    QSize sizeHint() const override;

private:
    friend struct QuickAddSubmit;
    // The sheet's parts, made in their reading order.
    struct Header {
        TlLabel* heading;
        TlIconButton* close;
    };
    Header addHeader(QVBoxLayout* column);
    void addTitleFields(QVBoxLayout* column);
    void addProjectChips(QVBoxLayout* column);
    TlLabel* addDueChips(QVBoxLayout* column);
    void addPriorities(QVBoxLayout* column);
    QHBoxLayout* makeButtons();
    void bindTexts(const Header& header, TlLabel* dueLegend);
    void rebuild();
    void refreshPriorities(const QList<PriorityOption>& priorities);

    Container& m_container;
    QuickAddOptions m_options;
    std::optional<QuickAddProject> m_project;
    std::optional<QuickAddProject> m_shown;
    bool m_assignToMe = true;
    QuickAddDue m_due = QuickAddDue::none;
    std::optional<QDate> m_picked;
    std::optional<QString> m_priorityId;
    std::optional<QString> m_shownPriority;
    bool m_busy = false;
    bool m_tried = false;  // a create was asked for with a blank title: the title's error shows while blank
    QList<PriorityOption> m_priorities;

    QWidget* m_content;
    QLineEdit* m_title;
    TlLabel* m_titleError;
    TlTextArea* m_description;
    TlChip* m_projectChip;
    TlChip* m_assignChip;
    QPointer<QWidget> m_projectSquare;  // the colour square leading the project chip, while one is named
    QList<TlChip*> m_dueChips;
    TlLabel* m_priorityLegend;
    QWidget* m_priorityRow;
    TlKeyedList<PriorityOption, QuickAddPriorityButton>* m_priorityList;
    TlButton* m_more;
    TlButton* m_primary;
    StateWatcher* m_watcher = nullptr;
};

// One priority of the sheet: its dot and name; the shown priority has a stronger border and text.
class QuickAddPriorityButton : public TlButtonBase {
    Q_OBJECT
public:
    explicit QuickAddPriorityButton(const PriorityOption& priority, QWidget* parent = nullptr);
    const PriorityOption& priority() const { return m_priority; }
    // Another value of the same priority (a reload): the button, and the focus on it, stay.
    void setPriority(const PriorityOption& priority);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Left and Right choose the priority beside, as in a group of radio buttons.
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override {}

private:
    PriorityOption m_priority;
    bool m_selected = false;
};

// Opens the sheet over the context's window; the route closes when the sheet does.
TlOverlayRoute* showQuickAddSheet(QWidget* context, Container& container, QuickAddOptions options = {});

}  // namespace tallowen
