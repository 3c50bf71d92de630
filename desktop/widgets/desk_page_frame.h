#pragma once
// The frame of a list or settings page (a header over a body that shows the loading rows, the error with its
// retry, or the content, and keeps the value of the query in use on screen while it is read again or after that
// failed), its column and row of figure cards, and the table cells its tables reuse. The finance, settings,
// administration and portal pages and a project's finance tab build on it.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <variant>

#include "core/state/async_value.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_answer.h"
#include "core/theme/tl_text_theme.h"

class QVBoxLayout;
class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskFinHeader;
class DeskKpiCard;
class DeskPager;
class StateWatcher;
class TlStatePart;
class TlLabel;

// The page and page size of a paged table.
struct DeskPaging {
    int page = 1;
    int pageSize = 10;
};

// The frame of a page. The page builds its content once and updates it in place on every
// rebuild; `showValue` picks the form.
class DeskPageFrame : public QWidget {
    Q_OBJECT
public:
    // `scrolls`: the content scrolls under the header; else it fills the height (a table page).
    DeskPageFrame(Container& container, bool scrolls, int skeletonRows, QWidget* parent = nullptr);

    Container& container() const { return m_container; }
    StateWatcher* watcher() const { return m_watcher; }
    // The header goes above the body (once).
    void setHeader(DeskFinHeader* header);
    QWidget* content() const { return m_content; }
    // Which of loading, error and content is shown: "loading", "error" or "content".
    QString form() const { return m_form; }

    // Shows the read of `query` under the rule of shown answers (tl_answer.h) and gives the data shown: the
    // content for the data of `query` (also while it is read again or after that failed), the error view whose
    // retry runs `retry` and which names `asked` when the read of `query` failed, else the loading rows. The
    // data of another query (an earlier page or range) is never shown for it.
    template <class Query, class T>
    const T* showValue(const Query& query, const AsyncValue<T>& value, std::function<void()> retry,
                       const QString& asked = {}) {
        TlAnswer<Query, T>& answer = m_answer.of<Query, T>();
        const T* data = answer.take(query, value);
        if (data) showContent();
        else if (answer.hasFailed()) showError(answer.error(), std::move(retry), asked);
        else showLoading();
        return data;
    }
    // The same for a value without a query of its own.
    template <class T>
    const T* showValue(const AsyncValue<T>& value, std::function<void()> retry) {
        return showValue(std::monostate(), value, std::move(retry));
    }

protected:
    // Starts watching (the end of the page's constructor). A change of language builds the content again.
    void start();
    // Builds the content widget (at the first data, and again after a change of language).
    virtual QWidget* buildContent() = 0;
    virtual void rebuild() = 0;
    bool event(QEvent* event) override;
    // A pager (10, 20, 50 or 100 rows a page) that moves `paging`, a member of the page, and reads again; a
    // new page size starts at page 1.
    DeskPager* makePager(DeskPaging& paging);
    // While there is no data the figure cards, once made, show "—".
    void blankFigures(const QList<DeskKpiCard*>& figures) const;

private:
    void showContent();
    void showError(const std::exception_ptr& error, std::function<void()> retry, const QString& asked);
    void showLoading();

    Container& m_container;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QWidget* m_errorHolder;
    TlStatePart* m_error;  // the failure, in the error holder
    QWidget* m_content = nullptr;
    QWidget* m_contentHolder;
    int m_skeletonRows;
    bool m_scrolls;
    QString m_form;
    TlHeldAnswer m_answer;  // the answer of the page's value
};

// A page header whose title and subtitle follow the language.
using DeskPageText = QString (AppLocalizations::*)() const;
DeskFinHeader* deskPageHeader(const QWidget* context, DeskPageText title, DeskPageText subtitle,
                                 const QList<QWidget*>& actions = {});


// The information line above a report: an icon and the text in the primary text colour on its soft fill.
QWidget* deskNoteBar(const QString& text);

// A row of key-figure cards of equal width, 12 apart.
QWidget* deskKpiRow(const QList<DeskKpiCard*>& cards);

// The column a page's content stands in, with the pages' margins and spacing.
QVBoxLayout* deskPageColumn(QWidget* content);

// The form pages (the personal and organisation settings, the administration centre's overview and settings, the
// portal's settings) stand in one column: 24 px in from the page's start and end, at most this wide, at the
// start. At any window width they share one left edge, one right edge and one content width. A form that is
// narrower by its own rule (a profile, a password, the appearance switch) starts at the same left edge.
inline constexpr int kDeskFormWidth = 820;

// Gives `content` the form column: the margins (24 at the sides, 4 above, 16 below) and, at their start, a column
// at most `width` wide whose children stretch to its width, `spacing` apart. The column is a row's item, not an
// aligned one, so it keeps the height its wrapped texts need; what the page has beyond it stays empty.
QVBoxLayout* deskFormColumn(QWidget* content, int spacing = 16, int width = kDeskFormWidth);

// Cells. Each takes the widget it built before for another row, or null.
QWidget* deskNameCell(QWidget* reuse, const std::optional<QString>& color, const QString& name, int dot = 10,
                         bool semiBold = true);
// A text cell: one line with an ellipsis, in the given style; right-aligned for numbers.
TlLabel* deskTextCell(QWidget* reuse, const QString& text, const TlTextStyle& style, TlColorRole color,
                         bool right = false);
// A 6-px progress bar filled to percent / 100 (clamped), then "n%" in a box of `textWidth`.
QWidget* deskBarCell(QWidget* reuse, int percent, const QColor& color, int textWidth = 40);
// A pill at the start of the cell.
QWidget* deskPillCell(QWidget* reuse, const QString& text, const QColor& color, const QColor& background);

}  // namespace tallowen
