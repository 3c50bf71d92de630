#pragma once
// What a software project does with its sprints: create the next numbered one, rename it in place, change
// its dates, edit it in a form, start it and complete it. Each action reports its outcome as a notice; after
// each success the project's sprints, phases and task list reload together.
#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/sprints/data/sprints_api.h"

class QLineEdit;
class QStackedLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class TlButton;
class TlLabel;
class TlTextArea;
class TlTextField;

// ---- rules ----

// The name of the sprint created after `existing` sprints: "Sprint {n+1}".
QString nextSprintName(const AppLocalizations& l10n, qsizetype existing);
// The day a "yyyy-MM-dd" text names; none when absent or unreadable.
std::optional<QDate> sprintDay(const std::optional<QString>& text);
// A day as "yyyy-MM-dd"; none gives none.
std::optional<QString> sprintDayText(const std::optional<QDate>& day);
// The range the date picker opens with: start to end when both exist and the end is not before the start.
std::optional<std::pair<QDate, QDate>> sprintInitialRange(const Sprint& sprint);
// The error of the sprint form for these entries; none when they may be saved.
std::optional<QString> sprintFormError(const AppLocalizations& l10n, const QString& name,
                                       const std::optional<QDate>& start, const std::optional<QDate>& end);
// The notice after a completion: its parts joined by ". ".
QString sprintCompletionNotice(const AppLocalizations& l10n, const SprintCompletion& completion,
                               const QString& destinationName);
// The first and last day any sprint date may take.
QDate sprintFirstDay();
QDate sprintLastDay();

// ---- actions ----

void refreshSprints(Container& container, const QString& projectId);
QCoro::Task<> createSprint(QWidget* context, Container& container, QString projectId);
QCoro::Task<> renameSprint(QWidget* context, Container& container, QString projectId, Sprint sprint, QString newName);
QCoro::Task<> changeSprintDates(QWidget* context, Container& container, QString projectId, Sprint sprint);
QCoro::Task<> editSprint(QWidget* context, Container& container, QString projectId, Sprint sprint);
QCoro::Task<> startSprint(QWidget* context, Container& container, QString projectId, Sprint sprint);
// `unfinished`: the sprint's tasks that have no completion time.
QCoro::Task<> completeSprint(QWidget* context, Container& container, QString projectId, Sprint sprint, int unfinished);

// ---- the in-place name editor of a sprint group ----

// At rest the label in bold (a click or Return/Space starts editing with the sprint's name); editing, a
// field that commits on Return or when it loses the focus and cancels on Escape.
class SprintInlineName : public QWidget {
    Q_OBJECT
public:
    SprintInlineName(QString name, QString label, std::function<void(QString)> rename, QWidget* parent = nullptr);
    void setSprint(const QString& name, const QString& label);
    bool isEditing() const { return m_editing; }
    QLineEdit* field() const { return m_field; }
    TlLabel* restLabel() const { return m_rest; }
    void startEditing();
    // As large as the part shown (the resting label or the field).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void cancel();
    QString m_name;
    std::function<void(QString)> m_rename;
    QStackedLayout* m_stack;
    TlLabel* m_rest;
    QLineEdit* m_field;
    bool m_editing = false;
};

// ---- the form and the complete dialog (shown by the actions; public for tests) ----

class SprintForm : public QWidget {
    Q_OBJECT
public:
    SprintForm(Container& container, QString projectId, Sprint sprint, QWidget* parent = nullptr);
    TlTextField* nameField() const { return m_name; }
    TlTextArea* goalField() const { return m_goal; }
    TlButton* startButton() const { return m_startButton; }
    TlButton* endButton() const { return m_endButton; }
    TlButton* saveButton() const { return m_save; }
    std::optional<QString> error() const { return m_error; }
    void setDates(const std::optional<QDate>& start, const std::optional<QDate>& end);
    void save();

private:
    void showDates();
    void pick(bool end);
    Container& m_container;
    QString m_projectId;
    Sprint m_sprint;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    std::optional<QString> m_error;
    bool m_busy = false;
    TlTextField* m_name;
    TlTextArea* m_goal;
    TlButton* m_startButton;
    TlButton* m_endButton;
    TlLabel* m_errorLine;
    TlButton* m_cancel;
    TlButton* m_save;
};

// Answers a list of the chosen destination's id ("" for the backlog) and name; nothing when cancelled.
class SprintCompleteDialog : public QWidget {
    Q_OBJECT
public:
    SprintCompleteDialog(const Sprint& sprint, const QList<Sprint>& destinations, int unfinished,
                         QWidget* parent = nullptr);
    QWidget* choiceBox() const { return m_choice; }
    TlLabel* bodyLabel() const { return m_body; }
    TlButton* completeButton() const { return m_complete; }

private:
    QWidget* m_choice;
    TlLabel* m_body;
    TlButton* m_complete;
};

}  // namespace tallowen
