/*
 * Builds pagers whose requests either update a shared paging record or go straight to the caller's
 * functions. Both are made without a parent, so the caller has to place or own them.
 */
#include "core/widgets/desk_list_paging.h"

#include "core/widgets/tl_filter_bar.h"

namespace tallowen {

DeskPager* deskListPager(DeskListPaging& paging, std::function<void()> changed) {
    auto* pager = new DeskPager(paging.page, paging.size, 0, {10, 20, 50, 100});
    // The record is captured by reference and written before `changed` runs, so `changed` already
    // reads the new page.
    QObject::connect(pager, &DeskPager::pageRequested, pager, [&paging, changed](int page) {
        paging.page = page;
        changed();
    });
    QObject::connect(pager, &DeskPager::pageSizeRequested, pager, [&paging, changed](int size) {
        paging.setSize(size);
        changed();
    });
    return pager;
}

DeskPager* deskListPager(int page, int size, std::function<void(int)> setPage, std::function<void(int)> setPageSize) {
    auto* pager = new DeskPager(page, size, 0, {10, 20, 50, 100});
    // Nothing returns to page 1 on a new size here; `setPageSize` decides that.
    QObject::connect(pager, &DeskPager::pageRequested, pager, std::move(setPage));
    QObject::connect(pager, &DeskPager::pageSizeRequested, pager, std::move(setPageSize));
    return pager;
}

}  // namespace tallowen
