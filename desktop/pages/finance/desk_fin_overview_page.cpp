/*
 * Shows the finance portfolio: key figures, a searchable project table, the projects that need
 * attention and a budget status ring. rebuild() watches the portfolio, the base currency and, once
 * the base is settled, its exchange rates, and hands them to showRows(), which fills the widgets
 * that buildContent() made. Search and paging work on the rows already loaded: the setters change
 * m_query, m_page or m_pageSize and ask for a rebuild. Totals, attention list and ring count the
 * whole portfolio, whatever the search shows. TableAndSide moves the side column under the table
 * when the page is narrow.
 */
#include "desktop/pages/finance/desk_fin_overview_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_export.h"
#include "features/finance/application/finance_overview.h"
#include "features/finance/data/finance_api.h"
#include "features/settings/data/org_config_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPayments{0xef63};
constexpr TlIcon kSearchOff{0xea76};
// The side column keeps this width while it stands beside the table; under the table it may use
// the whole row.
constexpr int kSideWidth = 290;
constexpr int kSideGap = 16;
// The table's columns with the project and client names at their least (120 each), the card's insets and its
// frame: where the row is narrower than that beside the side column, the side column goes under the table, so
// that every figure of a row stays in view instead of scrolling under the edge.
constexpr int kTableLeast = 120 + 120 + 140 + 130 + 130 + 120 + 100 + 2 * 16 + 2;

// The table card and the side column: side by side where both fit, else the side column's two cards under
// the table, side by side themselves.
class TableAndSide : public QWidget {
public:
    // sideColumn has to be the layout of side, because place() turns its direction together with
    // the row's. The first call of place() passes its check even though the row already runs left
    // to right, since the side has no width limit yet.
    TableAndSide(QWidget* table, QWidget* side, QBoxLayout* sideColumn)
        : m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_side(side), m_sideColumn(sideColumn) {
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(kSideGap);
        m_row->addWidget(table, 1, Qt::AlignTop);
        m_row->addWidget(side, 0, Qt::AlignTop);
        place(true);
    }

    bool sideBySide() const { return m_row->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The limit is 894 + 16 + 290 = 1200: a width of 1200 keeps the side column beside the
        // table, 1199 moves it below.
        place(event->size().width() >= kTableLeast + kSideGap + kSideWidth);
    }

private:
    void place(bool wide) {
        // Most resizes stay on one side of the limit and stop here, so the layouts are not touched
        // again. The width is compared as well as the direction, because at the start the
        // direction is right but the fixed width is not set.
        if (wide == sideBySide() && m_side->maximumWidth() == (wide ? kSideWidth : QWIDGETSIZE_MAX)) return;
        m_row->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // Under the table the side gets no alignment, so it fills the width of the row instead of
        // keeping to its size hint.
        m_row->setAlignment(m_side, wide ? Qt::AlignTop : Qt::Alignment());
        m_sideColumn->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Side by side the cards share the width equally; one above the other they keep their own
        // heights.
        for (int i = 0; i < m_sideColumn->count(); ++i)
            if (m_sideColumn->itemAt(i)->widget()) m_sideColumn->setStretch(i, wide ? 0 : 1);
        if (wide) {
            m_side->setFixedWidth(kSideWidth);
        } else {
            // setFixedWidth() had set the minimum and the maximum, so both must be undone before
            // the side can take another width.
            m_side->setMinimumWidth(0);
            m_side->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    QBoxLayout* m_row;
    QWidget* m_side;
    QBoxLayout* m_sideColumn;
};

TlLabel* label(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* l = new TlLabel(text);
    l->setFixedStyle(style.withHeight(1.3), role);
    return l;
}

// Green up to 80, amber from 81 to 100, red above.
TlColorRole usedRole(int used) {
    if (used > 100) return &TlColors::redText;
    if (used > 80) return &TlColors::amberText;
    return &TlColors::greenText;
}

// "+ ", "− " or nothing by the sign, then the absolute value's text.
QString signedText(double value, const std::function<QString(double)>& money) {
    // The sign is written here and the money function gets the absolute value: -250 gives the
    // minus sign, a blank and the text of 250, so no second minus can come from the formatter.
    const QString sign = value > 0 ? QStringLiteral("+ ") : value < 0 ? QStringLiteral("\u2212 ") : QString();
    return sign + money(std::abs(value));
}

// One project of the attention card: a button-like row that opens the project.
class AttentionRow : public QWidget {
public:
    // The row builds its texts once and has no way to change them; showAttention() makes new rows
    // when the list or a percentage changes. used is the percentage already worked out there, and
    // open runs on a click or a key.
    AttentionRow(const AppLocalizations& l10n, const TlColors& c, const FinancePortfolioRow& row, int used,
                 std::function<void()> open)
        : m_open(std::move(open)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // paintEvent() asks underMouse(), so the row has to be repainted when the pointer enters
        // or leaves it.
        setAttribute(Qt::WA_Hover);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 6, 8, 6);
        column->setSpacing(4);
        column->addWidget(deskNameCell(nullptr, row->color, row->name, 8, true));
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(label(l10n.deskFoOfBudgetSpent(used), tlTextRoles().caption, &TlColors::text3), 1);
        // The pill compares the money itself, not the whole percentage in used. A project on this
        // list that is not over its budget is marked as one to watch.
        const bool over = row->actualCost > row->budget;
        line->addWidget(new DeskAlertPill(over ? l10n.deskFoOverBudget() : l10n.deskFoWatch(),
                                          over ? c.redText : c.amberText, over ? c.redSoft : c.amberSoft));
        column->addLayout(line);
        // A custom widget has no text of its own to read out, so the name and the share are joined
        // for assistive tools.
        setAccessibleName(row->name + QStringLiteral(", ") + l10n.deskFoOfBudgetSpent(used));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The path is 1 pixel inside the edge, and the hover fill and the focus mark share it, so
        // they match in shape.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8);
        if (underMouse()) p.fillPath(shape, TlTheme::of(this).colors().muted);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Counts as a click only when the left button is let go over the row, so dragging off the
        // row cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_open();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return, Enter on the number pad and Space open the project as a click does. Other keys
        // go on to the base class.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_open();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The focus mark is drawn in paintEvent(), so gaining focus asks for a repaint, and losing
        // it does the same below.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    std::function<void()> m_open;
};

}  // namespace

// The export button is made before start(), because rebuild() switches it on and off without a
// null check.
DeskFinOverviewPage::DeskFinOverviewPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, true, 8, parent) {
    m_export = new DeskFinExportButton(false);
    connect(m_export, &QAbstractButton::clicked, this, [this] { exportPortfolio(); });
    setHeader(deskPageHeader(this, &AppLocalizations::deskOverview, &AppLocalizations::deskFoSubtitle, {m_export}));
    start();
}

// A new search can have fewer pages than the one shown, so it starts again at page 1.
void DeskFinOverviewPage::setQuery(const QString& query) {
    m_query = query;
    m_page = 1;
    watcher()->rebuild();
}

// The page is stored as asked; showRows() passes it through financeShownPage() with the number of
// hits before it is used.
void DeskFinOverviewPage::setPage(int page) {
    m_page = page;
    watcher()->rebuild();
}

// With another size the old page number would point at other rows, so paging starts over.
void DeskFinOverviewPage::setPageSize(int size) {
    m_pageSize = size;
    m_page = 1;
    watcher()->rebuild();
}

// The export call takes neither the search nor the page, so what the table shows does not narrow
// it. The api is captured by copy and does not depend on this call's locals.
void DeskFinOverviewPage::exportPortfolio() {
    const auto api = container().read(financeApiProvider);
    runFor(this, deskExport(this, [api]() { return api->exportPortfolio(); }, QStringLiteral("finance-overview")),
           [] {});
}

// The portfolio table with its pager, under the search.
QWidget* DeskFinOverviewPage::buildTableCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* tableBox = new QWidget;
    auto* tableColumn = new QVBoxLayout(tableBox);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(8);
    m_table = new TlDataTable<FinancePortfolioRow>;
    m_table->setRowHeight(48);
    // showRows() makes the table as high as its rows, so it has nothing to scroll vertically; the
    // page scrolls instead.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setRowKey([](const FinancePortfolioRow& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskFoTableTitle());
    m_table->onOpen([this](const FinancePortfolioRow& row) { deskFinOpenProject(container(), row->id); });
    m_table->setEmptyView(new TlEmptyState(l10n.deskFoEmptyTitle(), {.icon = kSearchOff, .compact = true}));
    tableColumn->addWidget(m_table);
    // The page and the total are placeholders until showRows() sets the real values.
    m_pager = new DeskPager(1, m_pageSize, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) { setPageSize(size); });
    tableColumn->addWidget(m_pager);
    // The field starts with m_query, so content that is built again shows the search still in
    // force.
    m_search = new DeskSearchField(l10n.deskFoSearch(), m_query, 220);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setQuery(text); });
    auto* tableCard = new DeskFinCard(l10n.deskFoTableTitle(), tableBox, m_search);
    return tableCard;
}

// What needs attention: the scrolled list of projects, or the text that nothing does.
QWidget* DeskFinOverviewPage::buildAttentionCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* attention = new QWidget;
    auto* attentionColumn = new QVBoxLayout(attention);
    attentionColumn->setContentsMargins(0, 0, 0, 0);
    attentionColumn->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to what it shows, not to the frame
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_attentionList = new QWidget;
    m_attentionRows = new QVBoxLayout(m_attentionList);
    m_attentionRows->setContentsMargins(0, 0, 0, 0);
    m_attentionRows->setSpacing(2);
    // The list sits in the viewport of the scroll area. showAttention() relies on this: it goes up
    // two parents from m_attentionList to reach the scroll area.
    tlSetScrollContent(scroll, m_attentionList);
    attentionColumn->addWidget(scroll);
    // Takes the place of the scroll area when no project needs attention; showAttention() shows
    // one of the two and hides the other.
    m_attentionEmpty = label(l10n.deskFoAttentionEmpty(), tlTextRoles().body, &TlColors::text3);
    m_attentionEmpty->setWrapping(true);
    attentionColumn->addWidget(m_attentionEmpty);
    return new DeskFinCard(l10n.deskFoAttentionTitle(), attention);
}

// The budget status: the ring with its total, a line per bucket with its count, and the breakdown.
QWidget* DeskFinOverviewPage::buildStatusCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* status = new QWidget;
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(8);
    auto* ringBox = new QWidget;
    auto* ringGrid = new QGridLayout(ringBox);
    ringGrid->setContentsMargins(0, 0, 0, 0);
    m_ring = new DeskDonutView(DeskDonutPainter{}, 148);
    // The ring and the total go into the same grid cell, both centred, which lays the text over
    // the middle of the ring.
    ringGrid->addWidget(m_ring, 0, 0, Qt::AlignCenter);
    auto* centre = new QWidget;
    // The text lies on top of the ring, so without this it would catch the mouse over the centre.
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    m_ringTotal = label(QStringLiteral("0"), tlTextRoles().headline, &TlColors::text);
    m_ringTotal->setAlignment(Qt::AlignCenter);
    auto* totalCaption = label(l10n.deskTrTotal(), tlTextRoles().micro, &TlColors::text3);
    totalCaption->setAlignment(Qt::AlignCenter);
    centreColumn->addWidget(m_ringTotal);
    centreColumn->addWidget(totalCaption);
    ringGrid->addWidget(centre, 0, 0, Qt::AlignCenter);
    statusColumn->addWidget(ringBox);
    // On track, watch, over: the counts and the ring slices in showRows() use the same order, and
    // a label is found by its index alone.
    const QList<std::pair<QString, TlColorRole>> buckets = {{l10n.deskFoDistOnTrack(), &TlColors::green},
                                                            {l10n.deskFoDistWatch(), &TlColors::amber},
                                                            {l10n.deskFoDistOver(), &TlColors::red}};
    // Labels of earlier content would otherwise keep the indexes 0 to 2, and showRows() would
    // write to them instead of the new ones.
    m_bucketLabels.clear();
    for (const auto& [name, tone] : buckets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* dot = new TlLabel(QStringLiteral("●"));
        dot->setFixedStyle(tlTextRoles().micro.withHeight(1.0), tone);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        auto* bucketName = label(name, tlTextRoles().caption, &TlColors::text);
        // The name takes what width is left and does not widen the card; the count beside it keeps
        // its full text.
        bucketName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(bucketName, 1);
        auto* count = label(QString(), tlTextRoles().caption, &TlColors::text3);
        line->addWidget(count);
        m_bucketLabels.append(count);
        statusColumn->addLayout(line);
    }
    m_breakdown = label(QString(), tlTextRoles().caption, &TlColors::text3);
    m_breakdown->setWrapping(true);
    statusColumn->addWidget(m_breakdown);
    return new DeskFinCard(l10n.deskFoDistTitle(), status);
}

QWidget* DeskFinOverviewPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The attention list made below has no rows yet. If the old ids stayed, showAttention() could
    // find them unchanged and leave the new list blank.
    m_attentionIds.clear();
    m_attentionUsed.clear();
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 4, 24, 24);
    outer->setSpacing(0);
    // The empty view and m_body are both added here; rebuild() shows one of them, by whether the
    // portfolio has rows.
    m_empty = new TlEmptyState(l10n.deskFoEmptyTitle(), {.message = l10n.deskFoEmptyBody(), .icon = kPayments});
    outer->addWidget(m_empty);
    m_body = new QWidget;
    outer->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // showRows() writes these by index: 0 budget, 1 actual cost, 2 variance, 3 share used, 4
    // hours.
    m_figures = {new DeskKpiCard(l10n.deskFoKpiBudget(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFoKpiActual(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFoKpiVariance(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFoKpiUtilization(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFoKpiHours(), QStringLiteral("—"), &TlColors::text)};
    column->addWidget(deskKpiRow(m_figures));
    m_rates = label(QString(), tlTextRoles().caption, &TlColors::text3);
    m_rates->setWrapping(true, 2);
    column->addWidget(m_rates);

    QWidget* tableCard = buildTableCard();

    // The side column: attention, then the budget status.
    auto* side = new QWidget;
    auto* sideColumn = new QBoxLayout(QBoxLayout::TopToBottom, side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(16);
    sideColumn->addWidget(buildAttentionCard());
    sideColumn->addWidget(buildStatusCard());
    m_sides = new TableAndSide(tableCard, side, sideColumn);
    column->addWidget(m_sides);
    // Takes up spare height, so the content stays at the top of a tall window.
    outer->addStretch(1);
    return content;
}

// Runs in two stages for the money: the rates need the base currency as their key, so until the
// base is loaded or its read has failed they count as loading and are not watched. The rows are
// shown without waiting for either.
void DeskFinOverviewPage::rebuild() {
    const AsyncValue<QList<FinancePortfolioRow>> portfolio = watcher()->watch(financePortfolioProvider);
    const AsyncValue<QString> baseValue = watcher()->watch(financeBaseCurrencyProvider);
    const QString* known = baseValue.valueOrNull();
    // The rates are asked for once the base is settled: the team's code, or "USD" when its read failed.
    std::optional<QString> base;
    AsyncValue<FinanceRates> ratesValue = AsyncValue<FinanceRates>::loading();
    if (known || baseValue.hasError()) {
        base = known ? *known : QStringLiteral("USD");
        ratesValue = watcher()->watch(financeRatesProvider(*base));
    }
    const FinanceRates* rates = ratesValue.valueOrNull();
    // Can be true only once the base is settled, because the value is the loading one before that.
    const bool ratesFailed = ratesValue.hasError();
    const QList<FinancePortfolioRow>* rows =
        showValue(portfolio, [this] { container().invalidate(financePortfolioProvider); });
    // Without rows, or with an empty portfolio, there is nothing to export. This comes before the
    // early return, so the button is also switched off while the portfolio loads.
    m_export->setEnabled(rows && !rows->isEmpty());
    if (!rows) return;
    m_empty->setVisible(rows->isEmpty());
    m_body->setVisible(!rows->isEmpty());
    showRows(*rows, base, rates, ratesFailed);
}

// base is unset until its read has ended, and rates is null while they load or after they failed.
// Figures that cannot be worked out then arrive as empty optionals and show a dash.
void DeskFinOverviewPage::showRows(const QList<FinancePortfolioRow>& rows, const std::optional<QString>& base,
                                   const FinanceRates* rates, bool ratesFailed) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const QLocale locale(tag);
    const TlColors& c = TlTheme::of(this).colors();
    // Without a known base the totals are worked out for "USD", while the formatter below still
    // gets the unset base.
    const FinanceOverviewTotals totals = financeOverviewTotals(rows, base.value_or(QStringLiteral("USD")), rates);
    const auto compact = [&](double amount) { return deskFinBaseMoneyCompact(base, tag, amount); };
    const QString dash = QStringLiteral("—");

    // Figures.
    m_figures[0]->setValue(totals.budget ? compact(*totals.budget) : dash);
    m_figures[1]->setValue(totals.actual ? compact(*totals.actual) : dash);
    m_figures[2]->setValue(totals.variance ? signedText(*totals.variance, compact) : dash);
    // A missing variance counts as 0 here, which gives its dash the neutral colour.
    const double variance = totals.variance.value_or(0);
    m_figures[2]->setValueRole(variance > 0 ? &TlColors::greenText : variance < 0 ? &TlColors::redText : &TlColors::text2);
    m_figures[3]->setValue(totals.used ? QString::number(*totals.used) + u'%' : dash);
    m_figures[3]->setValueRole(totals.used ? usedRole(*totals.used) : &TlColors::text2);
    // Rounded to whole hours before formatting: 1234.6 becomes 1235, followed by "h".
    m_figures[4]->setValue(patternNumber(std::round(totals.estimatedHours), QStringLiteral("#,##0"), locale) + u'h');
    // The variance and the share were coloured by their values above; the other three keep the
    // plain text colour.
    for (int i : {0, 1, 4}) m_figures[i]->setValueRole(&TlColors::text);

    // The rates line.
    if (ratesFailed) {
        // A failed read replaces the whole line, so no conversion time is shown beside totals that
        // could not be converted.
        m_rates->setText(l10n.deskFoRatesDown());
        m_rates->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    } else {
        // Stays empty when the rates are not loaded or carry no time, and the text is then built
        // without it.
        QString updated;
        if (rates && rates->fetchedAt) updated = l10n.deskFoConvertedTime(formatSkeleton(*rates->fetchedAt, "jm", locale));
        QString text = base ? l10n.deskFoConverted(*base, updated) : QString();
        // A currency without a rate: its projects are left out of the totals, and the line says which.
        if (!totals.missingRates.isEmpty()) {
            // Names the currency codes, separated by commas, and passes their number along for the
            // wording.
            text += u' ' + l10n.deskFoRatesMissing(totals.missingRates.join(QStringLiteral(", ")),
                                                   int(totals.missingRates.size()));
        }
        m_rates->setText(text);
        m_rates->setStyleRole(totals.missingRates.isEmpty() ? &TlTextTheme::caption : &TlTextTheme::captionEmphasis,
                              totals.missingRates.isEmpty() ? &TlColors::text3 : &TlColors::amberText);
    }

    // The table.
    const QList<FinancePortfolioRow> found = financeSearch(rows, m_query);
    // The result is stored back, so the slice, the pager and the next rebuild agree on the page
    // when a search leaves fewer pages than before.
    m_page = financeShownPage(m_page, m_pageSize, found.size());
    const QList<FinancePortfolioRow> shown = financeSlice(found, m_page, m_pageSize);
    // Table amounts stay in the project's own currency; only the totals are converted. The tag is
    // captured by copy, and the cells below copy this function.
    const auto money = [tag](const FinancePortfolioRow& r, double amount) { return deskMoney(r->currency, tag, amount); };
    QList<TlColumn<FinancePortfolioRow>> columns;
    // The figures keep their headers and the no-budget text whole in the language shown; the names give way.
    const double budgetWidth = tlColumnWidthWithCell(tlColumnWidthWithHeader(140, l10n.deskFoColBudget(), false),
                                                     tlTextWidth(tlTextRoles().caption, l10n.deskFoNoBudget()));
    columns.append({.key = "name", .label = l10n.project(),
                    .cell = [](const FinancePortfolioRow& r, QWidget* reuse) {
                        return deskNameCell(reuse, r->color, r->name);
                    },
                    .width = 210, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .cell = [](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r->clientName.value_or(QStringLiteral("—")), tlTextRoles().body, &TlColors::text2);
                    },
                    .width = 130, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "budget", .label = l10n.deskFoColBudget(),
                    .cell = [money, none = l10n.deskFoNoBudget()](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        // A budget above zero is shown as money. Otherwise the cell says that
                        // there is no budget, in the text whose width budgetWidth allows for.
                        if (r->budget > 0) return deskTextCell(reuse, money(r, r->budget), tlTextRoles().body, &TlColors::text, true);
                        return deskTextCell(reuse, none, tlTextRoles().caption, &TlColors::text3, true);
                    },
                    .width = budgetWidth, .numeric = true, .resizable = true, .snug = true});
    columns.append({.key = "actual", .label = l10n.deskFoColActual(),
                    .cell = [money](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, money(r, r->actualCost), tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = tlColumnWidthWithHeader(130, l10n.deskFoColActual(), false), .numeric = true,
                    .resizable = true, .snug = true});
    columns.append({.key = "variance", .label = l10n.deskFoColVariance(),
                    .cell = [money](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        if (r->budget == 0) return deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3, true);
                        // What is left of the budget: 5000 with 5600 spent gives -600, shown in
                        // red with a minus sign before the text of 600. A project without a budget
                        // has left the cell above with a dash.
                        const double v = r->budget - r->actualCost;
                        const TlColorRole tone = v > 0 ? &TlColors::greenText : v < 0 ? &TlColors::redText : &TlColors::text2;
                        return deskTextCell(reuse, signedText(v, [&](double a) { return money(r, a); }), tlTextRoles().bodyStrong, tone, true);
                    },
                    .width = tlColumnWidthWithHeader(130, l10n.deskFoColVariance(), false), .numeric = true,
                    .resizable = true, .snug = true});
    columns.append({.key = "used", .label = l10n.deskFoKpiUtilization(),
                    .cell = [](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        // Without a budget there is no share to work out, so the dash comes before
                        // the call that takes the budget.
                        if (r->budget == 0) return deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3, true);
                        const int used = financeUtilization(r->actualCost, r->budget);
                        // The same limits as in usedRole(), so a row and the key figure are
                        // coloured alike: 80 is green, 81 amber, 101 red.
                        const TlColorRole tone = used > 100 ? &TlColors::redText : used > 80 ? &TlColors::amberText : &TlColors::greenText;
                        return deskTextCell(reuse, QString::number(used) + u'%', tlTextRoles().bodyStrong, tone, true);
                    },
                    .width = tlColumnWidthWithHeader(120, l10n.deskFoKpiUtilization(), false), .numeric = true,
                    .resizable = true, .snug = true});
    columns.append({.key = "hours", .label = l10n.deskFoColHours(),
                    .cell = [](const FinancePortfolioRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, QString::number(saturatedRound(r->estimatedHours)) + u'h', tlTextRoles().body, &TlColors::text, true);
                    },
                    .width = tlColumnWidthWithHeader(100, l10n.deskFoColHours(), false), .numeric = true,
                    .resizable = true, .snug = true});
    m_table->setColumns(columns);
    // The number of rows on this page decides the height: three rows give 3 * 48 + 44 = 188 and no
    // rows 164, each plus the scroll bar. The 48 has to match the row height set in
    // buildTableCard().
    m_table->setRows(shown);
    // As high as its rows (and room for the sideways scroll bar): the page scrolls, not the table.
    m_table->setFixedHeight((shown.isEmpty() ? 164 : int(shown.size()) * 48 + 44) +
                            m_table->horizontalScrollBar()->sizeHint().height());
    // The pager counts the hits of the search, not the whole portfolio, so its last page is the
    // last one with rows.
    m_pager->setValues(m_page, m_pageSize, found.size());

    showAttention(rows);

    // Budget status.
    m_bucketCounts = {totals.onTrack, totals.watch, totals.over};
    DeskDonutPainter ring;
    ring.trackColor = c.muted;
    ring.slices = {{totals.onTrack, c.green}, {totals.watch, c.amber}, {totals.over, c.red}};
    ring.total = int(rows.size());
    // The new painter takes over the progress the ring has reached, so a rebuild does not set the
    // ring back to its start.
    ring.progress = m_ring->painter().progress;
    m_ring->setPainter(ring);
    m_ringTotal->setText(QString::number(rows.size()));
    for (int i = 0; i < 3; ++i) m_bucketLabels[i]->setText(l10n.deskFoDistProjects(m_bucketCounts[i]));
    // These two costs are totals in the base currency like the key figures and show a dash when
    // they are missing.
    const QString fixed = totals.fixedCost ? compact(*totals.fixedCost) : dash;
    const QString timeBased = totals.timeBasedCost ? compact(*totals.timeBasedCost) : dash;
    m_breakdown->setText(l10n.deskFoDistBreakdown(fixed, timeBased));
}

// Fills the attention card from the whole portfolio. The rows are widgets that can hold the focus,
// so the ids and percentages shown last are kept in m_attentionIds and m_attentionUsed and
// compared first.
void DeskFinOverviewPage::showAttention(const QList<FinancePortfolioRow>& rows) {
    const QList<FinancePortfolioRow> attention = financeAttention(rows);
    QStringList ids;
    QList<int> used;
    for (const FinancePortfolioRow& row : attention) {
        ids.append(row->id);
        used.append(financeUtilization(row->actualCost, row->budget));
    }
    m_attentionEmpty->setVisible(attention.isEmpty());
    // The first parent is the viewport, the second the scroll area itself; hiding only the list
    // would leave an empty frame.
    m_attentionList->parentWidget()->parentWidget()->setVisible(!attention.isEmpty());
    // The rows are made again only when the list changed, so a focused row keeps its focus.
    if (ids == m_attentionIds && used == m_attentionUsed) return;
    m_attentionIds = ids;
    m_attentionUsed = used;
    // The stretch added at the end is an item without a widget; deleting the null pointer does
    // nothing, so it needs no special case.
    while (QLayoutItem* item = m_attentionRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlColors& colors = TlTheme::of(this).colors();
    for (qsizetype i = 0; i < attention.size(); ++i) {
        // The id is copied for the callback, because attention is a local list and is gone by the
        // time the row is clicked.
        const QString id = attention[i]->id;
        m_attentionRows->addWidget(new AttentionRow(l10n, colors, attention[i], used[i],
                                                    [this, id] { deskFinOpenProject(container(), id); }));
    }
    // Keeps the rows together at the top when the list is higher than they need.
    m_attentionRows->addStretch(1);
    // As high as the rows (new rows count as hidden until the layout shows them), at most 260.
    int height = 0;
    // Adds up the size hints, as the real heights are not set yet; the 2 is the spacing between
    // rows, and the stretch has no widget and is skipped. Rows of 50 pixels count 52 each: four
    // give 208, while six give 312, which is cut to 260 and scrolls.
    for (int i = 0; i < m_attentionRows->count(); ++i)
        if (QWidget* row = m_attentionRows->itemAt(i)->widget()) height += row->sizeHint().height() + 2;
    m_attentionList->parentWidget()->parentWidget()->setFixedHeight(std::min(260, height));
}

}  // namespace tallowen

#include "moc_desk_fin_overview_page.cpp"
