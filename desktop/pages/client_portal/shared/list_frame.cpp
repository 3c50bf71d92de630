/*
 * Builds the list page's layout once, then turns each control's signal into a change of the stored
 * paging followed by a call of the page's load callback. That callback is expected to read the
 * paging, fetch, and hand the result to the header's show template, which picks the content, error
 * or loading view here. The page then reports the total, which brings the pager up to date. The
 * paging struct is the one shared state, so it has to be written before the callback runs.
 */
#include "desktop/pages/client_portal/shared/list_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// Nothing is loaded here, so the page starts the first load itself. The table must not be null and
// `load` must be callable, as both are used unchecked. `paging` is moved from, so the body reads
// m_paging.
DeskCpListFrame::DeskCpListFrame(Parts parts, DeskCpListPaging paging, std::function<void()> load, QWidget* parent)
    : QWidget(parent), m_paging(std::move(paging)), m_load(std::move(load)), m_table(parts.table),
      m_counters(parts.counters) {
    const int side = parts.inset ? 24 : 0;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (parts.header) column->addWidget(parts.header);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(side, parts.inset ? 4 : 0, side, 12);
    top->setSpacing(14);
    top->addWidget(deskKpiRow(m_counters));
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    for (QWidget* filter : parts.filters) filters->addWidget(filter);
    filters->addStretch(1);
    m_search = new DeskSearchField(parts.searchHint, m_paging.search, parts.searchWidth);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    filters->addWidget(m_search);
    top->addLayout(filters);
    column->addLayout(top);

    m_table->setRowHeight(56);
    m_table->setSortEnabled(true);
    // The starting sort is set before the signal is connected, so it cannot trigger a load while
    // the pager and body are still unbuilt.
    m_table->setSort(m_paging.sort);
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) { setSort(sort); });
    m_empty = new TlEmptyState(parts.emptyTitle, {.icon = parts.emptyIcon, .compact = true});
    m_table->setEmptyView(m_empty);
    m_pager = new DeskPager(m_paging.page, m_paging.size, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) { setPageSize(size); });
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(side, 0, side, side);
    cardColumn->addWidget(new DeskCpCard(m_table, m_pager), 1);
    m_body = new DeskCpBody(8, card);
    column->addWidget(m_body, 1);
}

// `change` runs first so that the load already sees the new filter values; an empty one is
// skipped.
void DeskCpListFrame::refilter(const std::function<void()>& change) {
    if (change) change();
    m_paging.page = 1;
    m_load();
}

// `values` is held as a plain pointer and written at each change, so it must outlive the
// connection.
void DeskCpListFrame::bindFilter(DeskCpMultiChip* chip, QStringList* values) {
    connect(chip, &DeskCpMultiChip::changed, this,
            [this, values](const QStringList& chosen) { refilter([values, chosen] { *values = chosen; }); });
}

void DeskCpListFrame::setSearch(const QString& text) {
    m_paging.search = text;
    refilter();
}

void DeskCpListFrame::setSort(const TlSort& sort) {
    m_paging.sort = sort;
    m_table->setSort(sort);
    refilter();
}

// Does not go through refilter(), which would put the page back to 1.
void DeskCpListFrame::setPage(int page) {
    m_paging.page = page;
    m_load();
}

// Page 5 starts at row 41 with 10 rows a page but at row 201 with 50, so the old number would
// point elsewhere.
void DeskCpListFrame::setPageSize(int size) {
    m_paging.size = size;
    refilter();
}

void DeskCpListFrame::showTotal(qint64 total, const QString& emptyTitle) {
    m_empty->setTitle(emptyTitle);
    m_pager->setValues(m_paging.page, m_paging.size, total);
}

// With four cards and two values, the last two cards show the dash; surplus values are ignored.
void DeskCpListFrame::setFigures(const QStringList& values) {
    for (int i = 0; i < m_counters.size(); ++i)
        m_counters[i]->setValue(i < values.size() ? values.at(i) : QStringLiteral("—"));
}

void DeskCpListFrame::showContent() {
    m_body->showContent();
}

void DeskCpListFrame::showError(const std::exception_ptr& error, std::function<void()> retry, const QString& asked) {
    m_body->showError(error, std::move(retry), {}, {}, asked);
}

QString DeskCpListFrame::askedFor(const QString& search, int page) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    return tlAsked({tlAskedSearch(l10n, search), tlAskedPage(l10n, page)});
}

void DeskCpListFrame::showLoading() {
    m_body->showLoading();
}

}  // namespace tallowen

#include "moc_list_frame.cpp"
