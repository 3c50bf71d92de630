#pragma once
// The add-member dialog of a project: team members are added with one press, anyone else is invited by
// e-mail address. It stays open for several additions; "Done" closes it.
#include <QSet>
#include <QString>
#include <QWidget>

#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/task_options.h"

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskSearchField;
class StateWatcher;
class TlButton;
class TlStatePart;
class TlTextField;

class DeskAddMemberDialog : public QWidget {
    Q_OBJECT
public:
    DeskAddMemberDialog(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskAddMemberDialog() override;

    TlTextField* emailField() const { return m_email; }
    TlButton* inviteButton() const { return m_invite; }
    DeskSearchField* searchField() const { return m_search; }
    QWidget* listWidget() const { return m_list; }
    const QSet<QString>& added() const { return m_added; }
    // The search as the dialog keeps it: trimmed and in lower case.
    void setQuery(const QString& text);
    void add(const QString& teamMemberId);
    void invite();

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    QString m_query;
    bool m_inviting = false;
    QSet<QString> m_adding;
    QSet<QString> m_added;
    StateWatcher* m_watcher = nullptr;
    TlTextField* m_email = nullptr;
    TlButton* m_invite = nullptr;
    DeskSearchField* m_search = nullptr;
    QStackedLayout* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    TlKeyedList<TaskMember, QWidget>* m_candidates = nullptr;
    TlStatePart* m_state = nullptr;  // loading, a failure, or everyone added
};

}  // namespace tallowen
