#pragma once
// The all-fields page of one task: its schedule, phase, the signed-in user's notification, billable, the
// tasks that block it and who created it. Shown at a task's "fields" location.
#include <QString>
#include <QWidget>

#include "core/widgets/tl_button_base.h"
#include "core/utils/tl_tone.h"
#include "core/theme/tl_icon.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlSwitchRow;

// A row of the page: a tone badge with an icon, the label and the value at the end; a button only with an
// action.
class TaskFieldsRow : public TlButtonBase {
    Q_OBJECT
public:
    TaskFieldsRow(const TlIcon& icon, TlTone tone, const QString& label, const QString& value, bool tappable,
                  QWidget* parent = nullptr);
    QString value() const;
    bool isTappable() const { return m_tappable; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !m_tappable; }

private:
    TlIcon m_icon;
    TlTone m_tone;
    bool m_tappable;
    QWidget* m_badge;
    TlLabel* m_value;
};

class TaskFieldsScreen : public QWidget {
    Q_OBJECT
public:
    TaskFieldsScreen(Container& container, QString projectId, QString taskId, QWidget* parent = nullptr);
    ~TaskFieldsScreen() override;

    bool canEdit() const { return m_canEdit; }
    TaskFieldsRow* startRow() const { return m_start; }
    TaskFieldsRow* dueRow() const { return m_due; }
    TaskFieldsRow* phaseRow() const { return m_phase; }
    TlSwitchRow* notifyRow() const { return m_notify; }
    TlSwitchRow* billableRow() const { return m_billable; }
    // "Add" beside "Blocked by"; null without the right to edit.
    QWidget* addBlockerButton() const { return m_addBlocker; }
    // The remove buttons of the dependencies.
    QList<QWidget*> removeButtons() const { return m_removes; }
    TlLabel* footer() const { return m_footer; }

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    QString m_taskId;
    bool m_canEdit = false;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_body;
    QVBoxLayout* m_column;
    TaskFieldsRow* m_start = nullptr;
    TaskFieldsRow* m_due = nullptr;
    TaskFieldsRow* m_phase = nullptr;
    TlSwitchRow* m_notify = nullptr;
    TlSwitchRow* m_billable = nullptr;
    QWidget* m_addBlocker = nullptr;
    QList<QWidget*> m_removes;
    TlLabel* m_footer = nullptr;
};

}  // namespace tallowen
