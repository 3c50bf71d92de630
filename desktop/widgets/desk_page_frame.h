#pragma once
// The pieces the team finance pages share: the page frame (header over a body that shows the loading
// rows, the error with its retry, or the content, and keeps the value of the query in use on screen while it
// is read again or after that failed), the money texts in the team's currency, and the table cells.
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

class QLocale;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskFinHeader;
class DeskKpiCard;
class DeskPager;
class StateWatcher;
class TlStatePart;
class TlLabel;

// The page and page size of a paged finance table.
struct DeskFinPaging {
    int page = 1;
    int pageSize = 10;
};

// The frame of a finance page. The page builds its content once and updates it in place on every
// rebuild; `showValue` picks the form.
class DeskFinFrame : public QWidget {
    Q_OBJECT
public:
    // `scrolls`: the content scrolls under the header; else it fills the height (a table page).
    DeskFinFrame(Container& container, bool scrolls, int skeletonRows, QWidget* parent = nullptr);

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
    DeskPager* makePager(DeskFinPaging& paging);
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
using DeskFinText = QString (AppLocalizations::*)() const;
DeskFinHeader* deskFinPageHeader(const QWidget* context, DeskFinText title, DeskFinText subtitle,
                                 const QList<QWidget*>& actions = {});

// The team's base currency once it is known: none while it loads or when its read failed, so totals are
// never labelled with a code that is not the team's.
std::optional<QString> deskFinKnownBase(StateWatcher* watcher);
// The base currency the rates are read against: the known one, else "USD".
QString deskFinRatesBase(const std::optional<QString>& known);
// Money in the base currency: its code, a space and the amount ("#,##0"); without a known code the amount
// alone.
QString deskFinBaseMoney(const std::optional<QString>& base, const QString& localeTag, double amount);
QString deskFinBaseMoneyCompact(const std::optional<QString>& base, const QString& localeTag, double amount);

// A percent as a whole number when it is one, else rounded to one decimal ("12", "12.3", "-4.5").
QString deskFinPercentText(double percent, const QString& localeTag);
// A month the service names in English ("Nov 2025") in the interface language ("Nov. 2025"); another text
// stays as written.
QString deskFinMonthLabel(const QString& label, const QLocale& locale);
// Green up to 65, amber from 66 to 85, red above.
QColor deskFinBarColor(const TlColors& colors, int percent);

// The information line above a report: an icon and the text in the primary text colour on its soft fill.
QWidget* deskFinNote(const QString& text);

// A row of key-figure cards of equal width, 12 apart.
QWidget* deskFinKpiRow(const QList<DeskKpiCard*>& cards);

// The column a finance page's content stands in, with the pages' margins and spacing.
QVBoxLayout* deskFinColumn(QWidget* content);
// A table page's content in that column: its figure cards (when it has any) over the table's card with the
// pager at its foot, which takes the height left.
QWidget* deskFinTableContent(const QList<DeskKpiCard*>& figures, QWidget* table, DeskPager* pager);

// Cells. Each takes the widget it built before for another row, or null.
QWidget* deskFinNameCell(QWidget* reuse, const std::optional<QString>& color, const QString& name, int dot = 10,
                         bool semiBold = true);
// A text cell: one line with an ellipsis, in the given style; right-aligned for numbers.
TlLabel* deskFinTextCell(QWidget* reuse, const QString& text, const TlTextStyle& style, TlColorRole color,
                         bool right = false);
// A 6-px progress bar filled to percent / 100 (clamped), then "n%" in a box of `textWidth`.
QWidget* deskFinBarCell(QWidget* reuse, int percent, const QColor& color, int textWidth = 40);
// A pill at the start of the cell.
QWidget* deskFinPillCell(QWidget* reuse, const QString& text, const QColor& color, const QColor& background);

// The location of a project's Finance tab.
QString deskFinProjectLocation(const QString& projectId);
// Goes there through the router, for ids that are safe in a path.
void deskFinOpenProject(Container& container, const QString& projectId);

}  // namespace tallowen
