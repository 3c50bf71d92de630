/*
 * Shows profitability for the whole team: a note, five figures, a trend chart, a split of costs
 * and a paged table of projects. The constructor sets the header and calls start(); buildContent
 * makes the widgets with dashes as placeholders, and rebuild fills them from one watched
 * profitability value. Both methods rely on the same order in m_figures, m_shareTexts and
 * m_shareBars, since rebuild reaches them by index. The note and the chart are replaced only when
 * their content differs from what m_note and m_trend remember, while figures, shares and table are
 * set again on each run that has data.
 */
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/finance/application/finance_overview.h"
#include "features/finance/data/finance_api.h"
#include "features/finance/presentation/desk_alert_style.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTrendingUp{0xe8e5};

// Stands in for the chart when there are no months. The minimum height of 80 keeps the card from
// shrinking to a single line of text.
TlLabel* mutedText(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    label->setMinimumHeight(80);
    return label;
}

}  // namespace

// start() comes last and in this class's own constructor: a virtual call made while a base
// constructor runs would not reach the overrides of this class.
DeskFinProfitPage::DeskFinProfitPage(Container& container, QWidget* parent) : DeskPageFrame(container, true, 8, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskProfitability, &AppLocalizations::deskFpSubtitle));
    start();
}

// Everything rebuild compares against or indexes is reset here together with the widgets, so that
// remembered state never describes widgets of an earlier content.
QWidget* DeskFinProfitPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(14);
    m_noteHolder = new QVBoxLayout;
    m_noteHolder->setContentsMargins(0, 0, 0, 0);
    // Forgetting the last note makes the next rebuild see a difference and fill the new, still
    // empty holder.
    m_note.clear();
    column->addLayout(m_noteHolder);
    m_figures = {new DeskKpiCard(l10n.deskFpKpiRevenue(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFpKpiCost(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFpKpiProfit(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFpKpiMargin(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFpKpiBillable(), QStringLiteral("—"), &TlColors::text)};
    column->addWidget(deskKpiRow(m_figures));

    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    auto* trend = new QWidget;
    m_trendHolder = new QVBoxLayout(trend);
    m_trendHolder->setContentsMargins(0, 0, 0, 0);
    // The flag is needed beside m_trend: an empty trend equals the cleared list, so without it the
    // first run with no months would look unchanged and the text for the empty chart would never
    // be added.
    m_trendShown = false;
    m_trend.clear();
    // The stretch factors 14 and 10 share the row's width between the trend and the cost split;
    // the top alignment lets each card keep its own height.
    cards->addWidget(new DeskFinCard(l10n.deskFpTrendTitle(), trend), 14, Qt::AlignTop);
    auto* shares = new QWidget;
    auto* shareColumn = new QVBoxLayout(shares);
    shareColumn->setContentsMargins(0, 0, 0, 0);
    shareColumn->setSpacing(14);
    // The loop below appends, so pointers from an earlier content have to go first; otherwise
    // indexes 0 and 1 would still lead to the old widgets.
    m_shareTexts.clear();
    m_shareBars.clear();
    // Fixed cost comes first and time-based cost second, the order of the amounts and tones arrays
    // in rebuild.
    for (const QString& name : {l10n.deskFpFixed(), l10n.deskFpTimeBased()}) {
        auto* line = new QVBoxLayout;
        line->setSpacing(6);
        auto* top = new QHBoxLayout;
        auto* title = new TlLabel(name);
        title->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        top->addWidget(title, 1);
        auto* amount = new TlLabel;
        amount->setFixedStyle(tlTextRoles().caption.withTabular(), &TlColors::text3);
        top->addWidget(amount);
        line->addLayout(top);
        auto* bar = new TlProgressBar(0, 6);
        line->addWidget(bar);
        shareColumn->addLayout(line);
        m_shareTexts.append(amount);
        m_shareBars.append(bar);
    }
    shareColumn->addStretch(1);
    cards->addWidget(new DeskFinCard(l10n.deskFpBreakdownTitle(), shares), 10, Qt::AlignTop);
    column->addLayout(cards);

    auto* tableBox = new QWidget;
    auto* tableColumn = new QVBoxLayout(tableBox);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(8);
    m_table = new TlDataTable<FinanceProfitProject>;
    m_table->setRowHeight(48);
    // The table needs no vertical scroll bar of its own for up to 100 rows, because rebuild gives
    // it a fixed height that covers the rows of the page.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setRowKey([](const FinanceProfitProject& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskFpTableTitle());
    m_table->onOpen([this](const FinanceProfitProject& row) { deskFinOpenProject(this->container(), row->id); });
    m_table->setEmptyView(new TlEmptyState(l10n.deskFpEmpty(), {.icon = kTrendingUp, .compact = true}));
    tableColumn->addWidget(m_table);
    m_pager = makePager(m_paging);
    tableColumn->addWidget(m_pager);
    column->addWidget(new DeskFinCard(l10n.deskFpTableTitle(), tableBox));
    column->addStretch(1);
    return content;
}

// The base currency and the profitability value are both read before the early return, so a run
// without data still watches them both.
void DeskFinProfitPage::rebuild() {
    const std::optional<QString> base = deskFinKnownBase(watcher());
    const AsyncValue<FinanceProfitability> value = watcher()->watch(financeProfitabilityProvider);
    const FinanceProfitability* data =
        showValue(value, [this] { container().invalidate(financeProfitabilityProvider); });
    if (!data) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const TlColors& c = TlTheme::of(this).colors();
    // Holds copies of the base and the language tag, because the chart receives this function and
    // may call it after rebuild has returned.
    const auto money = [base, tag](double amount) { return deskFinBaseMoney(base, tag, amount); };

    const QString note = data->hasRevenue ? l10n.deskFpRevenueNote() : l10n.deskFpNoRevenueNote();
    if (note != m_note) {
        m_note = note;
        // takeAt hands over the layout item and gives null once the layout is empty, which ends
        // the loop. The item does not own its widget, so the two are deleted separately.
        while (QLayoutItem* item = m_noteHolder->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        m_noteHolder->addWidget(deskNoteBar(note));
    }

    m_figures[0]->setValue(money(data->revenue));
    m_figures[0]->setValueRole(&TlColors::greenText);
    m_figures[1]->setValue(money(data->trackedCost));
    m_figures[1]->setValueRole(&TlColors::text);
    m_figures[2]->setValue(money(data->profit));
    // A loss is red; a profit of exactly 0 still takes the primary colour.
    m_figures[2]->setValueRole(data->profit < 0 ? &TlColors::redText : &TlColors::primaryText);
    m_figures[3]->setValue(deskFinPercentText(data->margin, tag) + u'%');
    m_figures[3]->setValueRole(&TlColors::text);
    m_figures[4]->setValue(QString::number(data->billableUtilization) + u'%');
    m_figures[4]->setValueRole(&TlColors::violetText);

    // The trend chart, made again only when the months change.
    const bool hasMonths = !data->trend.isEmpty();
    if (!m_trendShown || data->trend != m_trend) {
        m_trendShown = true;
        m_trend = data->trend;
        while (QLayoutItem* item = m_trendHolder->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (hasMonths) {
            QStringList labels;
            QList<double> revenue, profit, cost;
            // The four lists grow in step, so one index means the same month in the labels and in
            // every series.
            for (const FinanceTrendMonth& month : data->trend) {
                labels.append(deskFinMonthLabel(month->label, tlLocale(this), month->key));
                revenue.append(month->revenue);
                profit.append(month->profit);
                cost.append(month->cost);
            }
            m_trendHolder->addWidget(new DeskGroupedBars(labels,
                                                         {{c.primary, l10n.deskFpKpiRevenue(), revenue},
                                                          {c.green, l10n.deskFpKpiProfit(), profit},
                                                          {c.amber, l10n.deskFpColCost(), cost}},
                                                         money, 200));
        } else {
            m_trendHolder->addWidget(mutedText(l10n.deskFpEmpty()));
        }
    }

    // The cost split.
    const double total = data->fixedCost + data->timeBased;
    const double amounts[] = {data->fixedCost, data->timeBased};
    const QColor tones[] = {c.primary, c.green};
    for (int i = 0; i < 2; ++i) {
        // The guard avoids dividing by zero when nothing was spent; both shares are then 0. With a
        // fixed cost of 300 and a time-based cost of 100 the total is 400, the shares are 0.75 and
        // 0.25, and the texts end in 75% and 25%. The bar takes the fraction, the text the rounded
        // percent.
        const double share = total > 0 ? amounts[i] / total : 0;
        m_shareTexts[i]->setText(money(amounts[i]) + QStringLiteral(" — ") + QString::number(std::round(share * 100)) + u'%');
        // The unchecked cast holds because buildContent puts nothing but TlProgressBar objects in
        // this list.
        auto* bar = static_cast<TlProgressBar*>(m_shareBars[i]);
        bar->setValue(share);
        bar->setColor(tones[i]);
    }

    // The projects.
    const QList<FinanceProfitProject> shown = financeSlice(data->projects, m_paging.page, m_paging.pageSize);
    // The alert cells run later than this method, so they hold a guarded pointer, which turns null
    // when the page is destroyed instead of dangling.
    const QPointer<QWidget> context(this);
    // The columns are made anew on each run with data, since their cell functions carry copies of
    // the language tag and theme colours of that run.
    QList<TlColumn<FinanceProfitProject>> columns;
    columns.append({.key = "name", .label = l10n.project(),
                    .cell = [](const FinanceProfitProject& r, QWidget* reuse) { return deskNameCell(reuse, r->color, r->name); },
                    .width = 260, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "cost", .label = l10n.deskFpColCost(),
                    .cell = [tag](const FinanceProfitProject& r, QWidget* reuse) -> QWidget* {
                        // A project's cost is written in the project's own currency, unlike the
                        // figures above, which use the team's base currency.
                        return deskTextCell(reuse, deskMoney(r->currency, tag, r->cost), tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = 150, .numeric = true, .resizable = true});
    columns.append({.key = "util", .label = l10n.deskFpColUtil(),
                    .cell = [c](const FinanceProfitProject& r, QWidget* reuse) {
                        // The same percent sets the bar's length and its colour: 65 is still
                        // green, 70 is amber and 90 is red.
                        return deskBarCell(reuse, r->utilization, deskFinBarColor(c, r->utilization));
                    },
                    .width = 200, .resizable = true});
    // The budget alert, named as the budgets page names it ("Alert", "OK"): "Health" and "On track" are the
    // project health set in a project's settings and its delivery confidence, other measures. The column is
    // as wide as its longest pill in this language.
    const double alertWidth = deskAlertColumnWidth(this, 130);
    columns.append({.key = "health", .label = l10n.deskFbColAlert(),
                    .cell = [context](const FinanceProfitProject& r, QWidget* reuse) {
                        const DeskAlertStyle style = deskAlertStyle(context, r->health);
                        return deskPillCell(reuse, style.label, style.color, style.background);
                    },
                    .width = alertWidth, .resizable = true});
    m_table->setColumns(columns);
    m_table->setRows(shown);
    // 48 is the row height set in buildContent and has to change with it; 44 is added once,
    // whatever the number of rows. Ten rows give 10 * 48 + 44 = 524 plus the height of the
    // horizontal scroll bar. An empty page counts as two rows, 140 plus the bar, which leaves room
    // for the empty view.
    m_table->setFixedHeight(int(std::clamp<qsizetype>(shown.size(), 2, 100)) * 48 + 44 +
                            m_table->horizontalScrollBar()->sizeHint().height());
    // The pager gets the count of the whole project list, not of the slice in the table.
    m_pager->setValues(m_paging.page, m_paging.pageSize, data->projects.size());
}

}  // namespace tallowen
