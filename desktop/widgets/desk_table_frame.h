#pragma once
// The frame of a page over one server-paged table (the projects list, my tasks): the heading row (the title,
// a line of figures that gives way first, and the page's one action), the filter bar that wraps, the table
// with the loading and error views in its place, and the pager under it. The page makes the table (its row
// key, columns and what opening a row does), the filters and the pager, answers the table's sort requests,
// and hands the frame what loaded.
//
//   m_frame = new DeskTableFrame(m_table, m_pager);
//   m_frame->setFilters({m_views, m_search, m_statuses});
//   if (const Page* data = m_frame->show(page, [this] { reload(); })) {
//       m_table->setRows(data->rows);
//       m_frame->showTable(query.page, query.size, data->total);
//   }
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

#include "core/state/async_value.h"

namespace tallowen {

class DeskPager;
class DeskSearchField;
class TlButton;
class TlDataTableBase;
class TlLabel;
class TlStateLayout;

class DeskTableFrame : public QWidget {
    Q_OBJECT
public:
    // Takes `table` (rows 42 high, sortable) and `pager`.
    DeskTableFrame(TlDataTableBase* table, DeskPager* pager, QWidget* parent = nullptr);

    TlLabel* title() const { return m_title; }
    // Beside the title: a count or a summary; hidden while nothing is loaded.
    TlLabel* figures() const { return m_figures; }
    // The primary button at the end of the heading row; its text and what it does are the page's.
    TlButton* action() const { return m_action; }
    // Where the table and its state views stand.
    QWidget* area() const { return m_area; }
    // The filter bar's controls, left to right, then `trailing` after a gap, in Tab order after the action;
    // again after a control is made anew.
    void setFilters(const QList<QWidget*>& leading, const QList<QWidget*>& trailing = {});

    // The loaded value (also an earlier one while it reloads); else null, with the skeleton while it loads or
    // the error view whose Retry runs `retry`, and the figures and the pager hidden.
    template <class T>
    const T* show(const AsyncValue<T>& value, std::function<void()> retry) {
        const T* data = value.valueOrNull();
        if (data) showFigures();
        else if (value.hasError()) showError(value.error(), std::move(retry));
        else showLoading();
        return data;
    }
    // The rows live in the value: a value that ends with the call would leave them dangling.
    template <class T>
    const T* show(AsyncValue<T>&& value, std::function<void()> retry) = delete;
    // The table, on `page` of `total` rows in pages of `size`.
    void showTable(int page, int size, qint64 total);
    // A view in the table's place (no groups to show) with the pager hidden; the frame owns it.
    void showState(QWidget* view);
    // The state view in the table's place, or null.
    QWidget* stateView() const;

    // The search box takes the query's text, unless a person is typing in it or typed text waits to be sent.
    static void showSearch(DeskSearchField* search, const QString& text);

private:
    void showFigures();
    void showError(const std::exception_ptr& error, std::function<void()> retry);
    void showLoading();

    TlLabel* m_title;
    TlLabel* m_figures;
    TlButton* m_action;
    QWidget* m_filterBar;
    QWidget* m_filterGap;
    QWidget* m_area;
    TlStateLayout* m_stack;
    DeskPager* m_pager;
};

// A widget cell holding `content` at its start, letting the pointer through to the row.
QWidget* deskStartCell(QWidget* content);

}  // namespace tallowen
