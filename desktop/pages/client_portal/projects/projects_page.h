#pragma once
// The portal's projects ("/client-portal/projects"): four counters, the client, status, phase and portal
// filters with a search, and one server page of projects in a sortable table. Per row a team member
// switches the project's portal, sets its client-facing status and phase in place, opens the project or
// its client's workspace. Also the names and the portal question the project page shares with it.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_table_logic.h"
#include "features/portal/data/portal_projects_api.h"

namespace tallowen {

class TlSpinner;

class AppLocalizations;
class Container;
class DeskCpBody;
class DeskCpMultiChip;
class DeskKpiCard;
class DeskPager;
class DeskSearchField;
class StateWatcher;
class TlComboField;
class TlEmptyState;
class TlSwitch;
template <class Row>
struct TlColumn;
template <class Row>
class TlDataTable;

// A phase's label: the five known phases through the catalogue, any other text as it is.
QString deskCpPhaseName(const AppLocalizations& l10n, const QString& phase);
QString deskCpProjectStatusName(const AppLocalizations& l10n, ClientProjectStatus status);
// Asks before a project's portal goes off; true only for a yes.
QCoro::Task<bool> deskCpConfirmPortalOff(QWidget* context, QString projectName, int activeClientUsers);
// Awaits a change of a project, then invalidates the project (when given), every project list and every
// client user list, and shows the success text; also when the page that started it has closed.
QCoro::Task<> deskCpProjectChange(Container& container, QCoro::Task<> call, TlMessenger messenger, QString successText,
                                  std::optional<QString> projectId);
// The success notice of a portal switched on or off.
QString deskCpPortalSwitchedText(const AppLocalizations& l10n, const QString& projectName, bool enabled);

// The compact choice box of a table row: a dense drop-down that filters as typed, disabled while busy.
// The empty value stands for none where the caller offers it.
// A drop-down in a table cell: the table's Space or Return on the cell presses it, which opens its list.
class DeskCpPick : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    DeskCpPick(QWidget* parent = nullptr);
    // Shows `current` among `items`; a choice of another value calls `onChange` with it.
    void set(const QString& accessibleLabel, const QList<std::pair<QString, QString>>& items, const QString& current,
             bool busy, std::function<void(const QString&)> onChange);
    TlComboField* field() const { return m_field; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleNameText() const override;
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

private:
    TlComboField* m_field;
    TlSpinner* m_spinner;
    bool m_busy = false;
    QString m_current;
    std::function<void(const QString&)> m_onChange;
};

class DeskCpProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpProjectsPage(Container& container, QWidget* parent = nullptr);

    // The page the table shows, from the page's state.
    PortalProjectQuery query() const;
    // A change of the filters, search or sort, applied with the page back at 1.
    void changed(const std::function<void()>& change);
    void setPage(int page);
    void setPageSize(int size);

    // The row's inline changes; one running change per project and field. A second switch of the portal
    // is dropped; a status or phase chosen while that field saves shows at once and is saved next.
    void setPortal(const PortalProject& project, bool enabled);
    void setStatus(const PortalProject& project, ClientProjectStatus status);
    void setPhase(const PortalProject& project, std::optional<QString> phase);
    const QSet<QString>& busyKeys() const { return m_busy; }
    // What a row's status or phase drop-down shows: the value being saved (or just saved), else `stored`.
    QString shownValue(const PortalProject& project, const char* field, const QString& stored) const;

    TlDataTable<PortalProject>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskCpBody* body() const { return m_body; }
    DeskSearchField* searchField() const { return m_search; }
    DeskCpMultiChip* clientChip() const { return m_clientChip; }
    DeskCpMultiChip* statusChip() const { return m_statusChip; }
    DeskCpMultiChip* phaseChip() const { return m_phaseChip; }
    DeskCpMultiChip* portalChip() const { return m_portalChip; }
    const QList<DeskKpiCard*>& counters() const { return m_counters; }
    TlEmptyState* emptyView() const { return m_empty; }
    // Whether a project's switch is held back until it has a client (no client and the portal off).
    static bool needsClientFirst(const PortalProject& project);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    QList<TlColumn<PortalProject>> tableColumns();
    void run(const PortalProject& project, const QString& field, QCoro::Task<> call, const QString& successText);
    bool isBusy(const PortalProject& project, const char* field) const;
    void choose(const PortalProject& project, const char* field, const QString& value, std::function<void()> save);

    Container& m_container;
    StateWatcher* m_watcher;
    TlAnswer<PortalProjectQuery, PortalProjectPage> m_answer;
    int m_page = 1;
    int m_size = 10;
    QString m_searchText;
    std::optional<TlSort> m_sort;
    QStringList m_clients;
    QStringList m_statuses;
    QStringList m_phases;
    QStringList m_portal;
    QSet<QString> m_busy;
    // A drop-down's choice by "<project id>:<field>": shown while it saves and until the list has loaded
    // again (`saved`), with the choice made meanwhile (`next`).
    struct Choice {
        QString value;
        bool saved = false;
        std::function<void()> next;
    };
    QHash<QString, Choice> m_choices;

    QList<DeskKpiCard*> m_counters;
    DeskCpMultiChip* m_clientChip = nullptr;
    DeskCpMultiChip* m_statusChip = nullptr;
    DeskCpMultiChip* m_phaseChip = nullptr;
    DeskCpMultiChip* m_portalChip = nullptr;
    DeskSearchField* m_search = nullptr;
    DeskCpBody* m_body = nullptr;
    TlDataTable<PortalProject>* m_table = nullptr;
    TlEmptyState* m_empty = nullptr;
    DeskPager* m_pager = nullptr;
};

}  // namespace tallowen
