/*
 * The dialog keeps its choices in plain members beside the widgets that show them. Handlers and
 * public setters change the members, and canSubmit() and submit() decide from them, except for the
 * title, which is read from its field.
 */
#pragma once
// Turns an approved change request into project work: a new task in the request's project (title,
// assignee, visibility) or a link to one of the project's tasks that no other request is linked to.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_change_requests_api.h"

namespace tallowen {

class Container;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlTextField;

class DeskCpConvertDialog : public QWidget {
    Q_OBJECT
public:
    // The int value of a mode also serves as the value of its segment in the mode switch.
    enum class Mode { create, link };

    DeskCpConvertDialog(Container& container, PortalChangeRequest request, std::function<void()> done,
                        QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool canSubmit() const;
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& assignee() const { return m_assignee; }
    bool clientVisible() const { return m_clientVisible; }
    void setClientVisible(bool visible);
    const std::optional<QString>& linkedTask() const { return m_task; }
    void setLinkedTask(const std::optional<QString>& taskId);
    // Does nothing while a write is running or when canSubmit() is false, so it may be called at
    // any time.
    void submit();

    TlTextField* titleField() const { return m_title; }
    TlComboField* assigneeField() const { return m_assigneeField; }
    TlComboField* taskField() const { return m_taskField; }
    TlButton* submitButton() const { return m_submit; }
    TlButton* cancelButton() const { return m_cancel; }
    TlLabel* linkNote() const { return m_linkNote; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void refresh();

    // Held by reference, so the container has to outlive the dialog.
    Container& m_container;
    PortalChangeRequest m_request;
    // Called after a successful conversion; may be empty.
    std::function<void()> m_done;
    StateWatcher* m_watcher;
    Mode m_mode = Mode::create;
    // No value means unassigned. The constructor and the field handler both turn an empty id into
    // no value.
    std::optional<QString> m_assignee;
    bool m_clientVisible = false;
    // Survives a change of mode, but is sent in link mode only.
    std::optional<QString> m_task;
    // True while the write runs; it blocks a second submit and closing through the cancel button.
    bool m_busy = false;

    DeskSegmented* m_modeSwitch = nullptr;
    QWidget* m_createPart = nullptr;
    QWidget* m_linkPart = nullptr;
    TlTextField* m_title = nullptr;
    TlComboField* m_assigneeField = nullptr;
    DeskSegmented* m_visibility = nullptr;
    TlComboField* m_taskField = nullptr;
    TlLabel* m_linkNote = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_submit = nullptr;
};

}  // namespace tallowen
