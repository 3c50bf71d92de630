/*
 * Lays out a table page from top to bottom: heading row, wrapping filter bar, divider, table area
 * and pager. The area holds either the table or one state view, and the pager is visible only with
 * the table. When the header's show() finds data it brings back the figures but leaves the area as
 * it is, so the page must still call showTable() to replace a skeleton or error view.
 */
#include "desktop/widgets/desk_table_frame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_wrap_layout.h"

namespace tallowen {

DeskTableFrame::DeskTableFrame(TlDataTableBase* table, DeskPager* pager, QWidget* parent)
    : QWidget(parent), m_pager(pager) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(20, 16, 20, 6);
    headingRow->setSpacing(12);
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_figures = new TlLabel;
    m_figures->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    // The Ignored width keeps a long figures text from widening the row; the label takes what the
    // title and the action leave over.
    m_figures->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_figures->hide();
    m_action = new TlButton(QString(), TlButtonVariant::primary);
    m_action->setCompact(true);
    m_action->setMinimumButtonHeight(32);
    m_action->setLeadingIcon(TlIcons::add);
    headingRow->addWidget(m_title, 0, Qt::AlignBottom);
    headingRow->addWidget(m_figures, 1, Qt::AlignBottom);
    headingRow->addWidget(m_action, 0, Qt::AlignBottom);
    column->addWidget(heading);

    m_filterBar = new QWidget;
    auto* wrap = new TlWrapLayout(m_filterBar, 8, 8);
    wrap->setContentsMargins(20, 8, 20, 10);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A narrower bar wraps into more lines, so its height has to be asked for by width.
    policy.setHeightForWidth(true);
    m_filterBar->setSizePolicy(policy);
    m_filterGap = new QWidget(m_filterBar);
    m_filterGap->setFixedSize(16, 1);
    m_filterGap->hide();
    column->addWidget(m_filterBar);

    column->addWidget(new TlDivider);
    m_area = new QWidget;
    table->setRowHeight(42);
    table->setSortEnabled(true);
    m_stack = new TlStateLayout(m_area, table);
    column->addWidget(m_area, 1);
    column->addWidget(m_pager);
}

void DeskTableFrame::setFilters(const QList<QWidget*>& leading, const QList<QWidget*>& trailing) {
    // The constructor installed this layout, which makes the cast valid. Deleting the taken items
    // frees only the layout's entries; the controls and the gap widget live on and can be added
    // again.
    auto* wrap = static_cast<TlWrapLayout*>(m_filterBar->layout());
    while (QLayoutItem* item = wrap->takeAt(0)) delete item;
    for (QWidget* w : leading) wrap->addWidget(w);
    m_filterGap->setVisible(!trailing.isEmpty());
    if (!trailing.isEmpty()) wrap->addWidget(m_filterGap);
    for (QWidget* w : trailing) wrap->addWidget(w);
    // The controls join the page after the table and the pager (or again when one is made anew): Tab goes
    // through the bar in the order it shows, right after the action.
    tlChainTabStops(m_action, leading + trailing);
}

void DeskTableFrame::showTable(int page, int size, qint64 total) {
    m_stack->showMain();
    m_pager->setValues(page, size, total);
    m_pager->show();
}

// Leaves the figures alone, unlike showError() and showLoading(), which hide them before coming
// here.
void DeskTableFrame::showState(QWidget* view) {
    m_pager->hide();
    m_stack->showState(view);
}

QWidget* DeskTableFrame::stateView() const {
    return m_stack->stateView();
}

void DeskTableFrame::showSearch(DeskSearchField* search, const QString& text) {
    // Equal text is not set again, since QLineEdit::setText moves the cursor to the end and clears
    // the undo history.
    if (search->text() != text && !search->lineEdit()->hasFocus() && !search->isPending()) search->lineEdit()->setText(text);
}

void DeskTableFrame::showFigures() {
    m_figures->show();
}

void DeskTableFrame::showError(const std::exception_ptr& error, std::function<void()> retry) {
    m_figures->hide();
    auto* view = new TlErrorState(error, true);
    connect(view, &TlErrorState::retry, this, [retry = std::move(retry)] { retry(); });
    showState(view);
}

void DeskTableFrame::showLoading() {
    m_figures->hide();
    showState(new TlSkeletonList(8));
}

// The stretch takes the spare width, so the content keeps its place at the start instead of
// filling the cell. Null content gives an empty cell. The mouse attribute on the holder also
// covers its children, so a control inside gets no clicks.
QWidget* deskStartCell(QWidget* content) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    if (content) row->addWidget(content);
    row->addStretch(1);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

}  // namespace tallowen

#include "moc_desk_table_frame.cpp"
