/*
 * Builds pages from the theme's metrics: a column filled in call order, labelled fields with an
 * error line, and two card grids that compute their cards' geometry themselves, without a QLayout.
 * The plain grid keeps every card it is given and derives its height from them. The scrolling grid
 * knows its full height from a row-height callback, so it makes a card only when its row comes
 * near the view. Its changes of data, size and scroll position run through one placing pass, which
 * makes cards, drops them and orders the Tab chain.
 */
#include "core/widgets/tl_page.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"

namespace tallowen {

namespace {
const TlMetrics& metricsOf(const QWidget* w) {
    return TlTheme::of(w).metrics();
}
}  // namespace

void tlSetScrollContent(QScrollArea* scroll, QWidget* content) {
    scroll->setWidget(content);
    // Has to follow setWidget, which switches the content's fill on; cleared earlier, it would
    // come back and cover what is painted behind the scroll area.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
}

TlDivider::TlDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TlDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TlTheme::of(this).components().divider.color);
}

// A minimum of at least 1 keeps the divisor in columnsFor above zero, also where the gap is 0.
TlCardGrid::TlCardGrid(int minCardWidth, QWidget* parent) : QWidget(parent), m_minWidth(qMax(1, minCardWidth)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TlCardGrid::addCard(QWidget* card) {
    card->setParent(this);
    // setParent hides a widget, so the card is shown again. With no layout to do it, the grid then
    // reports its new size upwards and places the cards itself.
    card->show();
    m_cards.append(card);
    updateGeometry();
    place(width(), true);
}

int TlCardGrid::columnsFor(int width) const {
    const int gap = metricsOf(this).gridGap;
    // n cards need n minimum widths and n - 1 gaps; one gap added to both sides makes this a plain
    // division. With a width of 1000, a minimum of 240 and a gap of 16: 1016 / 256 gives 3
    // columns, as 4 would need 1008. A width below the minimum still gives one column.
    return qMax(1, (width + gap) / (m_minWidth + gap));
}

// Measures and places with the same arithmetic, so the reported height and the real one agree for
// a given width; with `apply` false no card is touched. Width 1000 in 3 columns with a gap of 16
// makes cards 322 wide, and the 2 px left over stay free at the right.
int TlCardGrid::place(int width, bool apply) const {
    const int gap = metricsOf(this).gridGap;
    const int columns = columnsFor(width);
    const int cardWidth = qMax(1, (width - (columns - 1) * gap) / columns);
    int y = 0;
    for (int start = 0; start < m_cards.size(); start += columns) {
        int rowHeight = 0;
        for (int i = start; i < qMin(int(m_cards.size()), start + columns); ++i) {
            QWidget* card = m_cards.at(i);
            const int h = card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : card->sizeHint().height();
            // The tallest card sets the height of its whole row, so this pass has to end before
            // any card of the row gets its geometry.
            rowHeight = qMax(rowHeight, h);
        }
        if (apply) {
            for (int i = start; i < qMin(int(m_cards.size()), start + columns); ++i)
                m_cards.at(i)->setGeometry((i - start) * (cardWidth + gap), y, cardWidth, rowHeight);
        }
        y += rowHeight + gap;
    }
    // Each row added a gap below itself; the one under the last row is taken off again.
    return m_cards.isEmpty() ? 0 : y - gap;
}

QSize TlCardGrid::sizeHint() const {
    const int w = qMax(width(), m_minWidth);
    return QSize(m_minWidth, place(w, false));
}

QSize TlCardGrid::minimumSizeHint() const {
    return QSize(qMin(m_minWidth, 120), 0);
}

int TlCardGrid::heightForWidth(int width) const {
    return place(width, false);
}

void TlCardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}

bool TlCardGrid::event(QEvent* event) {
    // Arrives when a card's size hint changes: as the grid has no layout, it must pass the change
    // on to its parent and place the cards again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place(width(), true);
    }
    return QWidget::event(event);
}

TlLazyCardGrid::TlLazyCardGrid(int minCardWidth, std::function<int(int)> rowHeight, QWidget* parent)
    : QScrollArea(parent), m_minWidth(qMax(1, minCardWidth)), m_rowHeight(std::move(rowHeight)) {
    setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size layOut gives it, the height of all rows, and the scroll range
    // follows from that.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to its cards
    m_canvas = new QWidget;
    setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false);  // setWidget turns it on
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
}

// Drops all the cards and starts over. They are hidden at once but deleted on a later turn of the
// event loop, so a card may cause this call from its own handler. Clearing the keys keeps a later
// setKeyedCards from matching cards made here.
void TlLazyCardGrid::setCards(int count, std::function<QWidget*(int)> make) {
    for (QWidget* card : std::as_const(m_made)) {
        card->hide();
        card->deleteLater();
    }
    m_made.clear();
    m_keys.clear();
    m_count = qMax(0, count);
    m_make = std::move(make);
    layOut();
}

// Cards whose key stays are moved to their new index and keep their state; the rest go. From a, b,
// c to c, a: c moves from 2 to 0, a from 0 to 1, and b is dropped; had b held the focus, it would
// go to index 1, now a. New keys get their card in place(), once their row is near the view.
void TlLazyCardGrid::setKeyedCards(const QStringList& keys, std::function<QWidget*(int)> make,
                                   std::function<void(QWidget*, int)> update) {
    QHash<QString, QWidget*> byKey;  // cards made without keys are never kept
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
        if (it.key() < m_keys.size()) byKey.insert(m_keys.at(it.key()), it.value());
    QWidget* focus = QApplication::focusWidget();
    int focusedGone = -1;
    QMap<int, QWidget*> kept;
    QSet<QWidget*> keptCards;
    for (int i = 0; i < keys.size(); ++i) {
        // Taken out of the hash, so a key that occurs twice reuses the card once; the second index
        // gets a new one.
        QWidget* card = byKey.take(keys.at(i));
        if (!card) continue;
        if (update) update(card, i);
        kept.insert(i, card);
        keptCards.insert(card);
    }
    // The grid's new state first: hiding a focused card moves the focus, which may scroll and place the cards.
    const QMap<int, QWidget*> before = std::exchange(m_made, kept);
    m_keys = keys;
    m_count = int(keys.size());
    m_make = std::move(make);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QWidget* card = it.value();
        if (keptCards.contains(card)) continue;
        if (focus && (card == focus || card->isAncestorOf(focus))) focusedGone = it.key();
        card->hide();
        card->deleteLater();
    }
    layOut();
    // The focus that was in a removed card goes to the card now at its place (or the last one).
    if (focusedGone >= 0 && m_count > 0) {
        const int at = qMin(focusedGone, m_count - 1);
        if (!m_made.contains(at)) {
            // Out of view: its row is scrolled to, which makes it.
            const int gap = metricsOf(this).gridGap;
            const int cols = columns();
            const int rowHeight = m_rowHeight(qMax(1, (viewport()->width() - (cols - 1) * gap) / cols));
            // Aims at the middle of the row with half its height as margin, which brings the whole
            // row into view. Index 7 in 3 columns, rows of 120 and a gap of 16: row 2 starts at
            // 272, its middle is 332, and 272 to 392 is shown.
            ensureVisible(0, (at / cols) * (rowHeight + gap) + rowHeight / 2, 0, rowHeight / 2);
            place();
        }
        if (QWidget* card = m_made.value(at)) card->setFocus(Qt::OtherFocusReason);
    }
}

// Null for an unknown key, and also for a known one whose card is not made at present.
QWidget* TlLazyCardGrid::cardFor(const QString& key) const {
    const qsizetype index = m_keys.indexOf(key);
    return index >= 0 ? m_made.value(int(index)) : nullptr;
}

int TlLazyCardGrid::columns() const {
    const int gap = metricsOf(this).gridGap;
    return qMax(1, (viewport()->width() + gap) / (m_minWidth + gap));
}

QList<QWidget*> TlLazyCardGrid::cards() const {
    return m_made.values();
}

void TlLazyCardGrid::setTabNeighbours(QWidget* before, QWidget* after) {
    m_before = before;
    m_after = after;
    place();
}

void TlLazyCardGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layOut();
}

void TlLazyCardGrid::layOut() {
    const int gap = metricsOf(this).gridGap;
    const int cols = columns();
    const int cardWidth = qMax(1, (viewport()->width() - (cols - 1) * gap) / cols);
    // Rounded up, so a part-filled last row counts: 7 cards in 3 columns make 3 rows. The canvas
    // is resized before place(), which reads the scroll position that the new height may have
    // changed.
    const int rows = (m_count + cols - 1) / cols;
    const int height = rows > 0 ? rows * m_rowHeight(cardWidth) + (rows - 1) * gap : 0;
    m_canvas->resize(viewport()->width(), height);
    place();
}

void TlLazyCardGrid::place() {
    const int gap = metricsOf(this).gridGap;
    const int cols = columns();
    const int cardWidth = qMax(1, (viewport()->width() - (cols - 1) * gap) / cols);
    const int rowHeight = m_rowHeight(cardWidth);
    const int step = rowHeight + gap;
    const int top = verticalScrollBar()->value();
    // One spare row is kept above and below the view. Scrolled to 400 with a step of 136, 3
    // columns and a viewport 300 high, rows 1 to 6 are made, which are indexes 3 to 20.
    const int firstRow = qMax(0, top / qMax(1, step) - 1);
    const int lastRow = (top + viewport()->height()) / qMax(1, step) + 1;
    QMap<int, QWidget*> kept;
    for (int i = firstRow * cols; i < qMin(m_count, (lastRow + 1) * cols); ++i) {
        // Taken out of m_made, so what is left there after the loop is the cards outside the
        // range. The factory must return a card, as its result is used at once.
        QWidget* card = m_made.take(i);
        if (!card && m_make) {
            card = m_make(i);
            card->setParent(m_canvas);
            card->show();
        }
        if (!card) continue;
        card->setGeometry((i % cols) * (cardWidth + gap), (i / cols) * step, cardWidth, rowHeight);
        kept.insert(i, card);
    }
    // A card out of view goes, unless it holds the focus (a filter moved it down, a wheel scrolled it away).
    QWidget* focus = QApplication::focusWidget();
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
        QWidget* card = it.value();
        if (focus && (card == focus || card->isAncestorOf(focus))) {
            const int i = it.key();
            card->setGeometry((i % cols) * (cardWidth + gap), (i / cols) * step, cardWidth, rowHeight);
            kept.insert(i, card);
            continue;
        }
        card->hide();
        card->deleteLater();
    }
    m_made = kept;
    // In reading order among the canvas' children, for whoever lists the Tab stops, and in the Tab chain.
    // A card's own controls (a preview button) follow it: the next card comes after the last of them.
    const auto lastOf = [](QWidget* card) {
        QWidget* last = card;
        // Follows the focus chain for as long as it stays inside the card; the chain is a ring,
        // hence the stop at the card itself.
        for (QWidget* next = card->nextInFocusChain(); next != card && card->isAncestorOf(next); next = next->nextInFocusChain())
            last = next;
        return last;
    };
    QWidget* previous = m_before ? m_before.data() : this;
    for (QWidget* card : std::as_const(m_made)) {
        card->raise();
        QWidget::setTabOrder(previous, card);
        previous = lastOf(card);
    }
    // With no cards, `before` is linked straight to `after`; with neither cards nor `before` the
    // chain is left alone.
    if (m_after && previous != this) QWidget::setTabOrder(previous, m_after);
}

TlFormField::TlFormField(const QString& label, QWidget* control, QWidget* parent)
    : QWidget(parent), m_control(control), m_errorLabel(new TlLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metricsOf(this).fieldGap);
    if (!label.isEmpty()) {
        auto* title = new TlLabel(label);
        title->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
        title->setBuddy(control);
        column->addWidget(title);
        // A name the control already has wins over the label.
        if (control->accessibleName().isEmpty()) control->setAccessibleName(label);
    }
    column->addWidget(control);
    m_errorLabel->setStyleRole(&TlTextTheme::caption, &TlColors::redText);
    m_errorLabel->setWrapping(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
}

// The error is shown below the control and also set as its accessible description, before the
// event that announces the change. An empty text clears both and hides the line.
void TlFormField::setError(const QString& error) {
    if (error == m_error) return;
    m_error = error;
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
    m_control->setAccessibleDescription(error);
    QAccessibleEvent changed(m_control, QAccessible::DescriptionChanged);
    tlNotifyAccessible(&changed);
}

TlPageBuilder::TlPageBuilder(QWidget* page) : m_page(page), m_column(new QVBoxLayout(page)) {
    const TlMetrics& m = metricsOf(page);
    m_column->setContentsMargins(m.pageMargin, m.pageMargin, m.pageMargin, m.pageMargin);
    m_column->setSpacing(m.blockGap);
}

TlSectionTitle* TlPageBuilder::section(const QString& title, const QString& actionLabel) {
    const TlMetrics& m = metricsOf(m_page);
    // The layout puts blockGap between neighbours by itself and adds none for a spacer, so only
    // the difference is inserted: for a sectionGap of 32 and a blockGap of 20, a spacer of 12. The
    // space under the heading works the same way.
    if (!m_empty) m_column->addSpacing(m.sectionGap - m.blockGap);
    auto* heading = new TlSectionTitle(title);
    if (!actionLabel.isEmpty()) heading->setActionLabel(actionLabel);
    m_column->addWidget(heading);
    m_column->addSpacing(m.titleGap - m.blockGap);
    m_empty = false;
    return heading;
}

QHBoxLayout* TlPageBuilder::row(const QList<QWidget*>& widgets, bool stretchLast) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(metricsOf(m_page).rowGap);
    for (qsizetype i = 0; i < widgets.size(); ++i) line->addWidget(widgets.at(i), stretchLast && i == widgets.size() - 1 ? 1 : 0);
    // Packs the widgets to the left; one the caller adds to the returned row later lands behind
    // this stretch, at the right edge.
    if (!stretchLast) line->addStretch(1);
    m_column->addLayout(line);
    m_empty = false;
    return line;
}

TlDivider* TlPageBuilder::divider() {
    const TlMetrics& m = metricsOf(m_page);
    auto* line = new TlDivider;
    // The margin is added in full, on top of the layout's own blockGap on either side of the line.
    m_column->addSpacing(m.dividerMargin);
    m_column->addWidget(line);
    m_column->addSpacing(m.dividerMargin);
    m_empty = false;
    return line;
}

TlCardGrid* TlPageBuilder::cardGrid(int minCardWidth) {
    auto* grid = new TlCardGrid(minCardWidth);
    m_column->addWidget(grid);
    m_empty = false;
    return grid;
}

TlFormField* TlPageBuilder::field(const QString& label, QWidget* control) {
    auto* field = new TlFormField(label, control);
    m_column->addWidget(field);
    m_empty = false;
    return field;
}

void TlPageBuilder::add(QWidget* widget) {
    m_column->addWidget(widget);
    m_empty = false;
}

void TlPageBuilder::stretch() {
    // Leaves m_empty as it was: a stretch is no content that a following heading has to keep its
    // distance from.
    m_column->addStretch(1);
}

}  // namespace tallowen
