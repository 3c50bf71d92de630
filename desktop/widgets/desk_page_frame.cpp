/*
 * Keeps the loading rows, the error view and the content of a page in one stack and switches
 * between them as the page's data changes. Once the page has called start, the watcher runs its
 * rebuild, which hands a value to showValue and so ends in showContent, showError or showLoading.
 * The content is made at the first data, updated in place after that and dropped when the language
 * changes. The free functions build what stands inside a page: the header, the columns, the card
 * row and the table cells, which are refilled when the given widget is of the right kind.
 */
#include "desktop/widgets/desk_page_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

class Dot : public QWidget {
public:
    explicit Dot(int side) { setFixedSize(side, side); }
    void setColor(const std::optional<QString>& hex) {
        m_hex = hex;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Without a colour the dot takes the theme's primary. The theme is read at paint time, so
        // nothing has to be stored again when it changes.
        p.setBrush(m_hex ? colorFromHex(*m_hex, c.primary) : c.primary);
        p.drawEllipse(QRectF(rect()));
    }

private:
    std::optional<QString> m_hex;
};

class NameCell : public QWidget {
public:
    NameCell(int dot, bool semiBold) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_dot = new Dot(dot);
        m_name = new TlLabel;
        m_name->setFixedStyle((semiBold ? tlTextRoles().bodyStrong : tlTextRoles().body), &TlColors::text);
        // Ignored drops the text's own width from the size hint, so a long name cannot widen the
        // table column; the stretch below gives the label what the dot leaves.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_dot, 0, Qt::AlignVCenter);
        row->addWidget(m_name, 1);
    }
    Dot* m_dot;
    TlLabel* m_name;
};

class BarCell : public QWidget {
public:
    explicit BarCell(int textWidth) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_bar = new TlProgressBar(0, 6);
        m_text = new TlLabel;
        m_text->setFixedStyle(tlTextRoles().captionEmphasis.withTabular(), &TlColors::text2);
        // The fixed width keeps the bars of all rows equally long, whether the text is "5%" or
        // "100%".
        m_text->setFixedWidth(textWidth);
        row->addWidget(m_bar, 1, Qt::AlignVCenter);
        row->addWidget(m_text, 0, Qt::AlignVCenter);
    }
    TlProgressBar* m_bar;
    TlLabel* m_text;
};

class PillCell : public QWidget {
public:
    PillCell() {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->addStretch(1);
    }
    // A pill gets its text and colours at construction, so a change replaces it, while equal
    // values keep the present one and spare a layout pass. Deleting the old pill also takes it out
    // of the row, and the new one goes in at index 0, before the stretch that holds it at the
    // start.
    void setPill(const QString& text, const QColor& color, const QColor& background) {
        if (m_pill && m_pill->text() == text && m_pill->color() == color && m_pill->background() == background) return;
        delete m_pill;
        m_pill = new DeskAlertPill(text, color, background);
        m_row->insertWidget(0, m_pill, 0, Qt::AlignVCenter);
    }
    QHBoxLayout* m_row;
    DeskAlertPill* m_pill = nullptr;
};

class NoteBar : public QWidget {
public:
    explicit NoteBar(const QString& text) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        // Aligned to the top, the icon stays beside the first line when the text wraps.
        row->addWidget(new TlGlyph(TlIcon{0xe88e}, 18, &TlColors::primaryText), 0, Qt::AlignTop);
        auto* label = new TlLabel(text);
        label->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::primaryText);
        label->setWrapping(true);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlTheme::of(this).colors().primarySoft);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

}  // namespace

QWidget* deskNoteBar(const QString& text) {
    return new NoteBar(text);
}

DeskPageFrame::DeskPageFrame(Container& container, bool scrolls, int skeletonRows, QWidget* parent)
    : QWidget(parent), m_container(container), m_skeletonRows(skeletonRows), m_scrolls(scrolls) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedWidget;
    m_loading = new QWidget;
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(24, 8, 24, 16);
    loading->addWidget(new TlSkeletonList(skeletonRows));
    loading->addStretch(1);
    m_errorHolder = new QWidget;
    auto* error = new QVBoxLayout(m_errorHolder);
    error->setContentsMargins(24, 8, 24, 16);
    m_error = new TlStatePart;
    error->addWidget(m_error);
    // The holder stays in the stack for the frame's whole life and the page's content is put into
    // it later, so replacing the content leaves the stack and the scroll area untouched.
    m_contentHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_contentHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    // The order of adding fixes the indexes the show methods rely on: 0 loading, 1 error, 2
    // content, the last being either the scroll area or the bare holder.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_errorHolder);
    if (m_scrolls) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to what it shows, not to the frame
        scroll->setFrameShape(QFrame::NoFrame);
        tlSetScrollContent(scroll, m_contentHolder);
        m_stack->addWidget(scroll);
    } else {
        m_stack->addWidget(m_contentHolder);
    }
    m_column->addWidget(m_stack, 1);
    m_form = QStringLiteral("loading");
    // The callback reaches a pure virtual method, so it must not run while this constructor does;
    // the first run belongs to start, when the page's own members exist.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
}

void DeskPageFrame::start() {
    // Clearing m_content before the rebuild is what makes showContent call buildContent again, now
    // with the new texts. If the rebuild ends in loading or error, the content stays null until
    // data arrives.
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The old content may hold the control whose own signal told of the change: it leaves at once and is
        // freed on the next turn.
        tlDiscard(std::exchange(m_content, nullptr));
        m_watcher->rebuild();
    });
}

void DeskPageFrame::setHeader(DeskFinHeader* header) {
    // Index 0 places the header above the stack, which the constructor has already added. A second
    // call would add another header rather than replace the first.
    m_column->insertWidget(0, header);
}

bool DeskPageFrame::event(QEvent* event) {
    // Colours given as values (figure tones, pills) follow a change of theme.
    if (event->type() == TlThemeChangeEvent::eventType()) m_watcher->rebuild();
    return QWidget::event(event);
}

// The handlers hold `paging` by reference, so it must live as long as the frame. Each changes it
// before the rebuild, because the rebuild reads it to choose the query.
DeskPager* DeskPageFrame::makePager(DeskPaging& paging) {
    auto* pager = new DeskPager(paging.page, paging.pageSize, 0, {10, 20, 50, 100});
    connect(pager, &DeskPager::pageRequested, this, [this, &paging](int page) {
        paging.page = page;
        m_watcher->rebuild();
    });
    connect(pager, &DeskPager::pageSizeRequested, this, [this, &paging](int size) {
        // Both fields are set together, so the page returns to 1. With 65 rows, page 7 exists at
        // 10 a page but not at 50, where there are two pages.
        paging = {1, size};
        m_watcher->rebuild();
    });
    return pager;
}

void DeskPageFrame::blankFigures(const QList<DeskKpiCard*>& figures) const {
    // The content (and so the cards) is made at the first data, and again after a change of language.
    if (!m_content) return;
    for (DeskKpiCard* card : figures) card->setValue(QStringLiteral("—"));
}

void DeskPageFrame::showContent() {
    // Later data finds the same widget and leaves it in place, so its state, such as focus,
    // survives a new read.
    if (!m_content) {
        m_content = buildContent();
        m_contentHolder->layout()->addWidget(m_content);
    }
    m_stack->setCurrentIndex(2);
    m_form = QStringLiteral("content");
}

void DeskPageFrame::showError(const std::exception_ptr& error, std::function<void()> retry, const QString& asked) {
    // The same failure again keeps its view and the focus on "Try again".
    m_error->showError(error, std::move(retry), asked);
    m_stack->setCurrentIndex(1);
    m_form = QStringLiteral("error");
}

void DeskPageFrame::showLoading() {
    m_stack->setCurrentIndex(0);
    m_form = QStringLiteral("loading");
}

// The texts are passed as pointers to catalogue methods, not as strings, so the binding can read
// them again from another language's catalogue. `context` serves just the first lookup and is not
// kept. The subtitle label can be null, hence the checks.
DeskFinHeader* deskPageHeader(const QWidget* context, DeskPageText title, DeskPageText subtitle,
                                 const QList<QWidget*>& actions) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* header = new DeskFinHeader((l10n.*title)(), (l10n.*subtitle)(), actions);
    if (header->subtitleLabel()) header->subtitleLabel()->setWrapping(true, 2);
    tlBindTexts(header, [header, title, subtitle](const AppLocalizations& t) {
        header->titleLabel()->setText((t.*title)());
        if (header->subtitleLabel()) header->subtitleLabel()->setText((t.*subtitle)());
    });
    return header;
}



namespace {

// The figure cards in one row where each gets a readable width, else in two rows.
class KpiRow : public QWidget {
public:
    static constexpr int kMinCard = 180;
    static constexpr int kGap = 12;

    explicit KpiRow(const QList<DeskKpiCard*>& cards) : m_cards(cards) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(kGap);
        // Before the first layout this is a provisional width; resizeEvent arranges again once the
        // real one is known.
        arrange(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange(width());
    }

private:
    // Five cards need 5 * 180 + 4 * 12 = 948 px for one row. At 900 px they take (5 + 1) / 2 = 3
    // columns, three cards above two. Fewer than four cards stay in one row at any width.
    void arrange(int width) {
        const int n = int(m_cards.size());
        const bool fits = n * kMinCard + (n - 1) * kGap <= width;
        const int columns = fits || n < 4 ? n : (n + 1) / 2;
        // Most resize steps keep the column count, and the cards are then left alone. m_columns
        // starts at 0, so the first call lays out any non-empty list, and an empty one returns
        // here before the division by `columns`.
        if (columns == m_columns) return;
        m_columns = columns;
        for (DeskKpiCard* card : m_cards) m_grid->removeWidget(card);
        // Columns no longer used must go back to stretch 0: after a change from five to three, the
        // last two would otherwise still claim a share of the width and leave a gap.
        for (int c = 0; c < n; ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        for (int i = 0; i < n; ++i) m_grid->addWidget(m_cards[i], i / columns, i % columns);
    }

    QGridLayout* m_grid;
    QList<DeskKpiCard*> m_cards;
    int m_columns = 0;
};

}  // namespace

QWidget* deskKpiRow(const QList<DeskKpiCard*>& cards) {
    return new KpiRow(cards);
}

// No stretch is added at the end, so a table in the column can take the height that is left.
QVBoxLayout* deskPageColumn(QWidget* content) {
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 16);
    column->setSpacing(14);
    return column;
}

QVBoxLayout* deskFormColumn(QWidget* content, int spacing, int width) {
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 4, 24, 16);
    outer->setSpacing(0);
    auto* limited = new QWidget(content);
    limited->setMaximumWidth(width);
    auto* column = new QVBoxLayout(limited);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The column takes all the width up to its maximum and the spacer gets the rest. With the
    // default 820, a 1100 px page leaves 1052 inside the margins, so 232 stay empty at the end; a
    // 700 px page gives the column all 652.
    row->addWidget(limited, 1);
    row->addStretch(0);
    outer->addLayout(row);
    outer->addStretch(1);
    return column;
}


// `dot` and `semiBold` count only when a cell is built; a reused one keeps its first size and
// weight, so cells handed on between rows should share them.
QWidget* deskNameCell(QWidget* reuse, const std::optional<QString>& color, const QString& name, int dot,
                         bool semiBold) {
    // The cast gives null both for a null `reuse` and for a widget of another kind, and a new cell
    // without a parent is made. The rejected widget is not deleted here; it stays with the caller.
    auto* cell = dynamic_cast<NameCell*>(reuse);
    if (!cell) cell = new NameCell(dot, semiBold);
    cell->m_dot->setColor(color);
    cell->m_name->setText(name);
    return cell;
}

TlLabel* deskTextCell(QWidget* reuse, const QString& text, const TlTextStyle& style, TlColorRole color, bool right) {
    auto* label = dynamic_cast<TlLabel*>(reuse);
    if (!label) {
        label = new TlLabel;
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Style, colour and alignment are set on every call, so a reused label takes over nothing from
    // its earlier row. Right-aligned cells also get tabular digits, which line up from row to row.
    label->setFixedStyle(style.withHeight(1.3).withTabular(right), color);
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

QWidget* deskBarCell(QWidget* reuse, int percent, const QColor& color, int textWidth) {
    auto* cell = dynamic_cast<BarCell*>(reuse);
    if (!cell) cell = new BarCell(textWidth);
    // Only the bar is clamped: 130 fills it completely while the text still reads "130%", and a
    // negative percent leaves it empty.
    cell->m_bar->setValue(std::clamp(percent / 100.0, 0.0, 1.0));
    cell->m_bar->setColor(color);
    cell->m_text->setText(QString::number(percent) + u'%');
    return cell;
}

QWidget* deskPillCell(QWidget* reuse, const QString& text, const QColor& color, const QColor& background) {
    auto* cell = dynamic_cast<PillCell*>(reuse);
    if (!cell) cell = new PillCell;
    cell->setPill(text, color, background);
    return cell;
}


}  // namespace tallowen

#include "moc_desk_page_frame.cpp"
