/*
 * Shows projected revenue and profit as two cards with their change against this month, above a
 * bar chart by month. buildContent() makes the labels and an empty chart holder, and rebuild()
 * fills them from the watched forecast, with money formatted for the base currency. The cards are
 * written at each rebuild that has data, the chart only when its months differ from those drawn,
 * which m_chartShown and m_months keep track of.
 */
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/finance/data/finance_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A projection: the caption, the value and the change against this month.
class Projection : public QWidget {
public:
    // The page makes both labels and keeps pointers to them for rebuild(); the card's layout makes
    // them its children, so they go when the card goes.
    Projection(const QString& caption, TlLabel* value, TlLabel* change) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 16, 18, 16);
        column->setSpacing(6);
        auto* title = new TlLabel(caption);
        title->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(title);
        value->setFixedStyle(tlTextRoles().figureLarge.withHeight(1.2));
        // With the width ignored, a long figure does not force the card to grow, and both cards
        // keep equal halves of the row.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(value);
        change->setWrapping(true, 2);
        column->addWidget(change);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        // The half pixel inset centres the 1 pixel pen on the pixel row, so the whole stroke lies
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

}  // namespace

// Writes a change with its sign: 12.0 gives "+12", and in an English locale 7.5 gives "+7.5" and
// -3.5 gives "-3.5". Zero gets no sign. Whole numbers go through qint64, so they show no decimals.
QString deskFinChangeText(double change, const QString& localeTag) {
    const QLocale locale(localeTag);
    QString number = change == std::floor(change) ? locale.toString(qint64(change))
                                                  : locale.toString(change, 'g', QLocale::FloatingPointShortest);
    // Takes the grouping out again: 1234 reads "+1234", not "+1,234".
    number.remove(locale.groupSeparator());
    return (change > 0 ? QStringLiteral("+") : QString()) + number;
}

DeskFinForecastPage::DeskFinForecastPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, true, 6, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskForecasts, &AppLocalizations::deskFfSubtitle));
    start();
}

QWidget* DeskFinForecastPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(14);
    column->addWidget(deskNoteBar(l10n.deskFfMethod()));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    m_values = {new TlLabel, new TlLabel};
    m_changes = {new TlLabel, new TlLabel};
    cards->addWidget(new Projection(l10n.deskFfKpiRevenue(), m_values[0], m_changes[0]), 1);
    cards->addWidget(new Projection(l10n.deskFfKpiProfit(), m_values[1], m_changes[1]), 1);
    column->addLayout(cards);
    auto* chart = new QWidget;
    m_chartHolder = new QVBoxLayout(chart);
    m_chartHolder->setContentsMargins(0, 0, 0, 0);
    // The holder is new and empty, so the record of what was drawn has to go as well. Otherwise
    // rebuild() could take the months as drawn and leave the holder blank.
    m_chartShown = false;
    m_months.clear();
    column->addWidget(new DeskFinCard(l10n.deskFfChartTitle(), chart));
    column->addStretch(1);
    return content;
}

void DeskFinForecastPage::rebuild() {
    const std::optional<QString> base = deskFinKnownBase(watcher());
    const AsyncValue<FinanceForecast> value = watcher()->watch(financeForecastsProvider);
    const FinanceForecast* data = showValue(value, [this] { container().invalidate(financeForecastsProvider); });
    if (!data) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    // Holds copies of the base and the locale tag, so the formatter handed to the chart does not
    // refer to locals of this call.
    const auto money = [base, tag](double amount) { return deskFinBaseMoney(base, tag, amount); };

    // Index 0 is revenue and 1 is profit in these arrays, as in m_values and m_changes.
    const double amounts[] = {data->projectedRevenue, data->projectedProfit};
    const std::optional<double> changes[] = {data->revenueChange, data->profitChange};
    const QString fallbacks[] = {l10n.deskFfNoRevenueBase(), l10n.deskFfNoProfitBase()};
    const TlColorRole tones[] = {&TlColors::greenText, &TlColors::primaryText};
    for (int i = 0; i < 2; ++i) {
        m_values[i]->setText(money(amounts[i]));
        m_values[i]->setFixedStyle(tlTextRoles().figureLarge.withHeight(1.2), tones[i]);
        if (changes[i]) {
            m_changes[i]->setText(l10n.deskFfVsThisMonth(deskFinChangeText(*changes[i], tag)));
            // A change of exactly 0 counts as green.
            m_changes[i]->setStyleRole(&TlTextTheme::bodyEmphasis, *changes[i] >= 0 ? &TlColors::greenText : &TlColors::redText);
        } else {
            m_changes[i]->setText(fallbacks[i]);
            m_changes[i]->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        }
    }

    // Comparing the months is not enough on its own: an empty forecast equals the cleared
    // m_months, and without the flag its text would not appear.
    if (m_chartShown && data->months == m_months) return;
    m_chartShown = true;
    m_months = data->months;
    // takeAt() hands over the layout item but leaves the widget a child of the holder, so both are
    // deleted.
    while (QLayoutItem* item = m_chartHolder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (data->months.isEmpty()) {
        auto* empty = new TlLabel(l10n.deskFfEmpty());
        empty->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWrapping(true);
        empty->setMinimumHeight(80);
        m_chartHolder->addWidget(empty);
        return;
    }
    const TlColors& c = TlTheme::of(this).colors();
    QStringList labels;
    // The lists run in parallel, one entry per month in the same order; projected marks the bars
    // that are drawn muted.
    QList<double> revenue, profit;
    QList<bool> projected;
    for (const FinanceForecastMonth& month : data->months) {
        labels.append(deskFinMonthLabel(month->label, tlLocale(this)));
        revenue.append(month->revenue);
        profit.append(month->profit);
        projected.append(month->isProjected);
    }
    auto* bars = new DeskGroupedBars(labels, {{c.primary, l10n.deskFpKpiRevenue(), revenue}, {c.green, l10n.deskFpKpiProfit(), profit}},
                                     money, 220);
    bars->setMuted(projected);
    bars->setMutedLabel(l10n.deskFfProjected());
    m_chartHolder->addWidget(bars);
}

}  // namespace tallowen
