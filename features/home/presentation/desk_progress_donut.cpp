/*
 * Shows the member's task counts for the chosen period as a ring with a percentage in its middle
 * and a legend beside it. The watcher calls rebuild(), which reads the period and the progress
 * value and hands the progress to m_states; m_states turns it into widgets through build(). A
 * change of period or language replaces the whole card, while a change of progress alone goes into
 * the card already there. build() reads m_period, so rebuild() sets that before it passes a value
 * on.
 */
#include "features/home/presentation/desk_progress_donut.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "l10n/gen/app_localizations.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/desk_widget_menu.h"
#include "features/home/presentation/summary_row.h"

namespace tallowen {

namespace {

const TlTextStyle kLegend = tlTextRoles().caption;
// Tabular digits share one width, so the numbers of the legend rows line up under each other.
const TlTextStyle kLegendValue = tlTextRoles().captionStrong.withTabular();

// A legend row: an optional dot, the label and the number at the end.
QWidget* legendRow(const std::optional<QColor>& dot, const QString& label, qint64 value) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // HexRgb writes the colour as #rrggbb, so any transparency of the dot's colour is not carried
    // over.
    if (dot) line->addWidget(new DeskDot(dot->name(QColor::HexRgb)), 0, Qt::AlignVCenter);
    auto* text = new TlLabel(label);
    text->setFixedStyle(kLegend, &TlColors::text2);
    // The label takes all the spare width, which pushes the number to the end of the row.
    line->addWidget(text, 1);
    auto* number = new TlLabel(QString::number(value));
    number->setFixedStyle(kLegendValue, &TlColors::text);
    line->addWidget(number);
    return row;
}

}  // namespace

// The zero test keeps the division defined. The sum is done in double, as integer division would
// cut the fraction before rounding: 1 of 8 is 12.5 and gives 13, 2 of 3 gives 67.
int deskProgressPercent(qint64 done, qint64 total) {
    if (total == 0) return 0;
    return int(std::lround(double(done) * 100.0 / double(total)));
}

// With 3 of 4 done this gives "75%": arg() replaces %1, and the last percent sign stays as text
// because no digit follows it.
QString deskProgressCentre(qint64 done, qint64 total) {
    if (total < 1) return QStringLiteral("0");
    return QStringLiteral("%1%").arg(deskProgressPercent(done, total));
}

DeskProgressDonut::DeskProgressDonut(Container& container, HomeColumn column, DeskWidgetMenuActions menu,
                                     QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_column(column),
      m_menu(std::make_unique<DeskWidgetMenuActions>(std::move(menu))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The frame is a lasting place in the outer layout; cards come and go inside it.
    m_frame = new QWidget;
    new QVBoxLayout(m_frame);
    m_frame->layout()->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // The first run has to follow the making of m_frame, because rebuild() adds the card to the
    // frame's layout. It also makes the first card, which the constructor does nowhere else.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // The title, tip, entries and legend are texts of the language the card was made in: a change of
    // language makes the card anew.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        // A call for the language the card already has does nothing, so the card is not made twice
        // for one set of texts.
        if (m_watcher && m_card && l10n.localeName() != m_textsIn) m_watcher->rebuild();
    });
}

DeskProgressDonut::~DeskProgressDonut() {
    // The watcher goes before the members are destroyed, since its callback uses them. Left to
    // QWidget's destructor, it would outlive m_textsIn and m_menu.
    delete m_watcher;
    m_watcher = nullptr;
}

void DeskProgressDonut::rebuild() {
    // Both values are watched ahead of the branch, so each run reads both, whether or not the card
    // is made anew.
    const HomePeriod period = m_watcher->watch(homePeriodProvider);
    const AsyncValue<MyProgress> value = m_watcher->watch(myProgressProvider);
    // On the first run m_card is null, so the card is made even if the period equals m_period's
    // starting value, week.
    if (!m_card || period != m_period || tlCatalogue(this).localeName() != m_textsIn) {
        // The title, tip and period entries follow the period: the card is made anew for it.
        m_period = period;
        const AppLocalizations& l10n = tlCatalogue(this);
        m_textsIn = l10n.localeName();
        const bool today = period == HomePeriod::today;
        // A capture of this local reference refers to the container itself, so the callbacks stay
        // valid after rebuild() returns, for as long as the container lives.
        Container& container = m_container;
        // m_states is replaced together with the card it is passed to. A pointer taken earlier
        // from card() or states() must not be kept across a change of period or language.
        m_states = new DeskHomeStates<MyProgress>(
            [&container] { container.invalidate(myProgressProvider); },
            [this](const MyProgress& progress, QWidget* shown) { return build(progress, shown); });
        auto* card = new DeskHomeCard(
            HomeWidgetId::myProgress, m_column, today ? l10n.deskHwProgressToday() : l10n.deskHwProgressWeek(),
            today ? l10n.deskHwProgressTipToday() : l10n.deskHwProgressTipWeek(),
            deskPeriodItems(l10n, period,
                            [&container](HomePeriod next) { container.notifier(homePreferencesProvider).setPeriod(next); }),
            m_states, *m_menu);
        // The old card is deleted before the new one enters the layout, so the frame holds one
        // card at a time. On the first run this deletes null, which does nothing.
        delete m_card;
        m_card = card;
        m_frame->layout()->addWidget(card);
    }
    // Outside the branch on purpose: a newly made card needs the current value just as much as a
    // kept one.
    m_states->setValue(value);
}

// Makes a fresh body from the counts of m_period, with the donut at the left and the legend taking
// the rest of the width. The colours are read from the theme at the time of the call.
QWidget* DeskProgressDonut::build(const MyProgress& progress, QWidget*) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool today = m_period == HomePeriod::today;
    const ProgressCounts& counts = today ? progress.today : progress.week;
    const TlColors& colors = TlTheme::of(this).colors();
    const int percent = deskProgressPercent(counts.done, counts.total);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(16);

    auto* donutBox = new QWidget;
    donutBox->setFixedSize(120, 120);
    auto* stack = new QGridLayout(donutBox);
    stack->setContentsMargins(0, 0, 0, 0);
    DeskDonutPainter painter;
    painter.trackColor = colors.border;
    painter.strokeWidth = 14;
    painter.total = int(counts.total);
    // The painter takes int, so the qint64 counts are narrowed here. Each colour must match the
    // dot of the same count in the legend below, as the dots are the key to the ring.
    painter.slices = {{int(counts.done), colors.green}, {int(counts.doing), colors.primary}, {int(counts.todo), colors.amber}};
    auto* donut = new DeskDonutView(painter, 120);
    donut->setAccessibleName(l10n.progressPercent(percent));
    stack->addWidget(donut, 0, 0);
    auto* centre = new QWidget;
    // The centre texts share the donut's grid cell and lie over it; letting the mouse through
    // keeps the donut reachable beneath them.
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    centreColumn->addStretch(1);
    auto* figure = new TlCountUp(deskProgressCentre(counts.done, counts.total));
    figure->setStyleRole(&TlTextTheme::figureSmall, &TlColors::text);
    figure->setAlignment(Qt::AlignHCenter);
    centreColumn->addWidget(figure, 0, Qt::AlignHCenter);
    // Without tasks the figure is a bare "0", which counts tasks and is no share done, so the word
    // under it changes as well.
    auto* word = new TlLabel(counts.total < 1 ? l10n.deskHwTasksShort() : l10n.deskHwDoneShort());
    word->setFixedStyle(tlTextRoles().micro.withHeight(1.2), &TlColors::text3);
    centreColumn->addWidget(word, 0, Qt::AlignHCenter);
    centreColumn->addStretch(1);
    stack->addWidget(centre, 0, 0);
    row->addWidget(donutBox, 0, Qt::AlignVCenter);

    auto* legend = new QWidget;
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    // The total has no dot because it is the whole ring and not one of its slices.
    lines->addWidget(legendRow(std::nullopt, today ? l10n.deskHwAssignedToday() : l10n.deskHwAssignedWeek(), counts.total));
    if (counts.total < 1) {
        auto* note = new TlLabel(l10n.deskHwNothingDue());
        note->setFixedStyle(kLegend, &TlColors::text3);
        note->setWrapping(true);
        lines->addWidget(note);
    } else {
        lines->addWidget(legendRow(colors.primary, l10n.deskHwDoing(), counts.doing));
        lines->addWidget(legendRow(colors.green, l10n.sortCompleted(), counts.done));
        lines->addWidget(legendRow(colors.amber, l10n.deskHwToDo(), counts.todo));
    }
    row->addWidget(legend, 1, Qt::AlignVCenter);
    return body;
}

}  // namespace tallowen
