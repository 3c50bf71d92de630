#pragma once
// The paging of a list page: where the list stands, and the pager that moves it.
#include <QString>
#include <functional>

namespace tallowen {

class DeskPager;

// Where a paged list stands: the page (from 1), its rows a page and the search text. A new search or page
// size starts again at page 1.
struct DeskListPaging {
    int page = 1;
    int size = 10;
    QString search;

    void setSearch(const QString& text) {
        search = text;
        page = 1;
    }
    void setSize(int rows) {
        size = rows;
        page = 1;
    }
};

// A pager (10, 20, 50 or 100 rows a page) that moves `paging`, then runs `changed`; `paging` outlives it.
DeskPager* deskListPager(DeskListPaging& paging, std::function<void()> changed);
// A pager (10, 20, 50 or 100 rows a page) at `page` of `size` rows that hands each request on to `setPage`
// or `setPageSize`.
DeskPager* deskListPager(int page, int size, std::function<void(int)> setPage, std::function<void(int)> setPageSize);

}  // namespace tallowen
