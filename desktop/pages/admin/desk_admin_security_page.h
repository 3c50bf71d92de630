#pragma once
// The administration centre's security page ("/admin-center/security"): the organisation's audit log
// with its summary cards, the category, range, retention and export chips, a search, and the events
// page by page. Entries are read-only.
#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "features/settings/data/org_audit_api.h"

class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskCpMultiChip;
class DeskKpiCard;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class StateWatcher;
template <class Row>
class TlDataTable;
class TlStatePart;

enum class AdminAuditRange { any, last7, last30, last90, custom };

// The first and last day of a fixed range ending today (counted on the calendar, so a change of
// daylight-saving time moves nothing); none for any and custom.
std::optional<std::pair<QDate, QDate>> adminAuditRangeDays(AdminAuditRange range, const QDate& today);
// "_" read as spaces, trimmed, the first letter upper-cased; a text that leaves nothing stays as it is.
QString adminHumanize(const QString& text);

class DeskAdminSecurityPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAdminSecurityPage(Container& container, QWidget* parent = nullptr);

    OrgAuditQuery query() const { return m_query; }
    AdminAuditRange range() const { return m_range; }
    void setSearch(const QString& text);
    void setCategories(const QStringList& categories);
    // A fixed range at once; the custom one asks for its days first (a dismissed picker changes nothing).
    void pickRange(AdminAuditRange range);
    void setCustomRange(const QDate& from, const QDate& to);
    void setPage(int page);
    void setPageSize(int size);
    void exportEvents();
    void downloadLast();
    void setRetention(int months);
    QString rangeLabel() const;

    TlDataTable<OrgAuditEvent>* table() const { return m_table; }
    DeskMenuChip* rangeChip() const { return m_rangeChip; }
    DeskMenuChip* retentionChip() const { return m_retentionChip; }
    DeskMenuChip* exportChip() const { return m_exportChip; }
    DeskPager* pager() const { return m_pager; }
    const QList<DeskKpiCard*>& cards() const { return m_cards; }

private:
    void rebuild();
    void changed();
    void updateChips(const OrgAuditRetention* retention);
    QString rangeName(AdminAuditRange range) const;
    QDate today() const;

    Container& m_container;
    StateWatcher* m_watcher;
    OrgAuditQuery m_query;
    AdminAuditRange m_range = AdminAuditRange::any;
    QList<DeskKpiCard*> m_cards;
    DeskCpMultiChip* m_categories;
    DeskMenuChip* m_rangeChip;
    DeskMenuChip* m_retentionChip;
    DeskMenuChip* m_exportChip;
    DeskSearchField* m_search;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    TlStatePart* m_errorState;
    TlDataTable<OrgAuditEvent>* m_table;
    DeskPager* m_pager;
};

}  // namespace tallowen
