/*
 * Lays out the analytics hub once and then keeps it filled from watched state. The constructor
 * builds the header, the card grid, the hidden section for saved reports and the footnote, and
 * then starts the StateWatcher. After that the data goes through rebuild, which gives each card
 * the figure analyticsWatchedFigure finds for it and passes the saved templates to showTemplates.
 * All the cards read with the same hubFilters.
 */
#include "desktop/pages/reporting/analytics/hub/hub_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/hub/hub_figures.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- the hub ----

std::optional<AnalyticsHubFigure> analyticsWatchedFigure(StateWatcher* watcher, AnalyticsReport report,
                                                         const AnalyticsFilters& filters,
                                                         const AppLocalizations& l10n, const QLocale& locale) {
    // The switch has no default, so a compiler that checks switches over enums can point out a
    // report nobody assigned to a group. Such a value would get nullopt, which a card shows as a
    // report without a figure.
    switch (report) {
    case AnalyticsReport::projectHealth:
    case AnalyticsReport::plannedVsActualTasks:
    case AnalyticsReport::plannedVsActualMilestones:
        return hub_figures::projectFigure(watcher, report, filters, l10n, locale);
    case AnalyticsReport::utilization:
    case AnalyticsReport::timeReport:
    case AnalyticsReport::budgetTracking: return hub_figures::timeFigure(watcher, report, filters, l10n, locale);
    case AnalyticsReport::velocity:
    case AnalyticsReport::cumulativeFlow:
    case AnalyticsReport::timeInStatus: return hub_figures::flowFigure(watcher, report, filters, l10n, locale);
    }
    return std::nullopt;
}

AnalyticsFilters DeskAnAllReportsPage::hubFilters() {
    return AnalyticsFilters();
}

DeskAnAllReportsPage::DeskAnAllReportsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DeskFinHeader(l10n.anAllReports(), l10n.anHubSubtitle(), {}));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(24, 0, 24, 24);
    list->setSpacing(0);

    // The same pointers go into two lists: m_cards keeps the card type that rebuild needs, while
    // the grid takes plain widgets, and a QList of one does not convert to the other. The order of
    // the loop is the order of both.
    QList<QWidget*> cards;
    for (AnalyticsReport report : {AnalyticsReport::projectHealth, AnalyticsReport::plannedVsActualTasks,
                                   AnalyticsReport::plannedVsActualMilestones, AnalyticsReport::utilization,
                                   AnalyticsReport::timeReport, AnalyticsReport::budgetTracking,
                                   AnalyticsReport::velocity, AnalyticsReport::cumulativeFlow,
                                   AnalyticsReport::timeInStatus}) {
        auto* card = new AnalyticsHubCard(container, report, l10n);
        m_cards.append(card);
        cards.append(card);
    }
    m_grid = new AnalyticsCardGrid(cards);
    list->addWidget(m_grid);
    list->addSpacing(20);

    m_custom = new QWidget;
    auto* custom = new QVBoxLayout(m_custom);
    custom->setContentsMargins(0, 0, 0, 16);
    custom->setSpacing(0);
    auto* heading = analyticsText(l10n.anHubCustomTitle(), tlTextRoles().bodyStrong, &TlColors::text2);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    custom->addWidget(heading);
    custom->addSpacing(2);
    custom->addWidget(analyticsText(l10n.anHubCustomDesc(), tlTextRoles().caption, &TlColors::text3));
    custom->addSpacing(10);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    custom->addLayout(m_rows);
    // No templates are known while the page is being built, so the section starts out of sight.
    m_custom->hide();
    list->addWidget(m_custom);

    auto* footnote = analyticsText(l10n.anHubFootnote(), tlTextRoles().micro, &TlColors::text3);
    footnote->setWrapping(true);
    list->addWidget(footnote);
    list->addStretch(1);
    tlSetScrollContent(scroll, body);
    column->addWidget(scroll, 1);

    // This comes last because rebuild walks m_cards and reads through m_watcher: the cards must
    // exist and the member must be assigned before the first run on the next line.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskAnAllReportsPage::~DeskAnAllReportsPage() = default;

// Reads the rows back from the layout, so they come in display order. A layout item that is no
// widget, or a widget of another type, fails the cast and is passed over.
QList<AnalyticsCustomRow*> DeskAnAllReportsPage::customRows() const {
    QList<AnalyticsCustomRow*> rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<AnalyticsCustomRow*>(m_rows->itemAt(i)->widget())) rows.append(row);
    }
    return rows;
}

// Language and locale are looked up on every run, so the figures are formatted with the current
// ones.
void DeskAnAllReportsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    for (AnalyticsHubCard* card : m_cards)
        card->setFigure(analyticsWatchedFigure(m_watcher, card->report(), hubFilters(), l10n, locale));

    const AsyncValue<QList<AnalyticsTemplate>> templates = m_watcher->watch(analyticsTemplatesProvider);
    // An error, or a first load with no value yet, shows an empty list. The case left out is a
    // reload that still holds its earlier value: the rows then stay as they are instead of
    // vanishing for a moment.
    if (templates.hasData()) showTemplates(templates.value());
    else if (templates.hasError() || !templates.hasValue()) showTemplates({});
}

}  // namespace tallowen

#include "moc_hub_page.cpp"
