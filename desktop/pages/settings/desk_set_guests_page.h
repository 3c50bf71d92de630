#pragma once
// "/settings/guest-members": the team's guests, paged, sorted and searched by the service; the owner and
// the administrators deactivate, activate and delete them after a confirmation.
#include <QString>

#include "core/widgets/desk_list_paging.h"
#include "core/widgets/tl_table_logic.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/guests_api.h"

namespace tallowen {

class DeskPager;
class DeskSearchField;
template <class Row>
class TlDataTable;

class DeskSetGuestsPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetGuestsPage(Container& container, QWidget* parent = nullptr);

    GuestQuery query() const;
    void searched(const QString& text);
    void sorted(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);
    void toggle(const GuestMember& guest);
    void remove(const GuestMember& guest);
    TlDataTable<GuestMember>* table() const { return m_table; }
    bool showsActions() const { return m_actions; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    void setColumns(bool actions);
    void run(QCoro::Task<> work);

    DeskListPaging m_paging;
    TlSort m_sort{QStringLiteral("name"), true};
    bool m_actions = false;
    bool m_columnsSet = false;
    DeskSearchField* m_field = nullptr;
    TlDataTable<GuestMember>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

}  // namespace tallowen
