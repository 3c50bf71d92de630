#pragma once
// The client users of the portal's staff pages: one server page of users for a query the host owns (the
// clients page's users view, a workspace's users tab), each row ending in the menu of what staff can do
// with that person: edit, assign projects, resend the invitation, create a sign-in link, deactivate or
// reactivate, remove. Deactivation and removal are asked first; when the service answers that the step
// needs a second confirmation (the last Client Admin, approvals still waiting), the person is asked again
// with the service's words and the step is sent once more, confirmed.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "core/theme/tl_tones.h"
#include "core/widgets/tl_table_logic.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"

class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskPager;
class StateWatcher;
class TlButton;
class TlComboField;
class TlTextField;
template <class Row>
class TlDataTable;

// The status pill's text and tone of a client user.
std::pair<QString, TlTone> deskCpUserStatus(const AppLocalizations& l10n, const ClientUser& user);
QString deskCpRoleLabel(const AppLocalizations& l10n, ClientRole role);

// The row menu's entries for `user`, acting over `screen` (a gone screen shows no later dialog or notice).
QList<DeskCpMenuEntry> deskCpUserMenu(QWidget* screen, Container& container, const ClientUser& user,
                                      std::function<void(const QString& userId)> createLink);
// Reloads every list, figure and workspace that shows client users.
void deskCpRefreshClients(Container& container);

// Runs `action` unconfirmed; when the service asks for a confirmation ("LAST_CLIENT_ADMIN",
// "PENDING_APPROVALS"), asks "Are you sure?" with its message over `screen` and, when agreed, runs it
// confirmed. True once it went through; false when declined or when the screen went in between; any other
// failure passes.
QCoro::Task<bool> deskCpConfirmed(QPointer<QWidget> screen, std::function<QCoro::Task<>(bool confirm)> action);

struct DeskCpUsersHooks {
    std::function<void(const TlSort&)> onSort;
    std::function<void(int)> onPage;
    std::function<void(int)> onPageSize;
    std::function<void(const QString& userId)> createLink;
    std::function<void(const ClientUser&)> onOpen;  // none: rows do not open
};

class DeskCpUsersTable : public QWidget {
    Q_OBJECT
public:
    DeskCpUsersTable(Container& container, DeskCpUsersHooks hooks, QWidget* parent = nullptr);
    // The page to show; the table reads it at once.
    void setQuery(const ClientListQuery& query, bool filtered, const std::optional<TlSort>& sort);
    const ClientListQuery& query() const { return m_query; }
    TlDataTable<ClientUser>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    // "loading", "error" or "content".
    QString form() const;

private:
    void rebuild();
    void updateColumns();

    Container& m_container;
    DeskCpUsersHooks m_hooks;
    ClientListQuery m_query;
    bool m_hasQuery = false;
    bool m_filtered = false;
    std::optional<TlSort> m_sort;
    QString m_columnsFor;
    StateWatcher* m_watcher;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    TlDataTable<ClientUser>* m_table;
    DeskPager* m_pager;
};

// Name, e-mail, phone, job title and role of one client user. Saving a change of the last Client Admin's
// role asks to continue first.
class DeskCpEditUserDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpEditUserDialog(Container& container, ClientUser user, std::function<void()> onSaved, QWidget* parent = nullptr);
    TlTextField* nameField() const { return m_name; }
    TlTextField* emailField() const { return m_email; }
    TlTextField* phoneField() const { return m_phone; }
    TlTextField* jobField() const { return m_job; }
    TlComboField* roleField() const { return m_roleField; }
    TlButton* saveButton() const { return m_save; }
    bool isValid() const;
    void save(bool confirm = false);
    // The e-mail rule of this dialog: one character after the last dot is enough.
    static bool emailOk(const QString& text);

private:
    void refresh();

    Container& m_container;
    ClientUser m_user;
    std::function<void()> m_onSaved;
    ClientRole m_role;
    bool m_busy = false;
    TlTextField* m_name;
    TlTextField* m_email;
    TlTextField* m_phone;
    TlTextField* m_job;
    TlComboField* m_roleField;
    TlButton* m_cancel;
    TlButton* m_save;
};

// The projects of one client user: the user's own first, then those ticked, in that order.
class DeskCpAssignDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpAssignDialog(Container& container, ClientUser user, std::function<void()> onSaved, QWidget* parent = nullptr);
    const QList<QString>& selected() const { return m_selected; }
    void toggle(const PickableProject& project);
    void save();
    TlButton* saveButton() const { return m_save; }

private:
    void rebuild();

    Container& m_container;
    ClientUser m_user;
    std::function<void()> m_onSaved;
    QList<QString> m_selected;
    bool m_busy = false;
    StateWatcher* m_watcher;
    QWidget* m_list;
    TlButton* m_cancel;
    TlButton* m_save;
};

}  // namespace tallowen
