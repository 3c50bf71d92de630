// The Home's summary and progress pieces: the desktop summary row over fixed values at main and side
// width (and in Albanian), each painted hero after its entrance and mid-loop on the hero and the flat
// look, the classic tiles and stat columns, and the progress card's week strip, donut and up-next rows.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/progress_pieces.h"
#include "features/home/presentation/summary_card_state.h"
#include "features/home/presentation/summary_painters.h"
#include "features/home/presentation/summary_row.h"
#include "features/home/presentation/summary_widget.h"
#include "l10n/localization_scope.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// Holds the container the rows read; the rows go first when the page closes.
class SummaryPageBox : public QWidget {
public:
    SummaryPageBox() {
        Container::Options options;
        options.overrides.push_back(homePeriodProvider.overrideWith([](Ref) { return HomePeriod::week; }));
        options.overrides.push_back(taskStatsProvider.overrideWith([](Ref) -> QCoro::Task<HomeTaskStats> {
            co_return HomeTaskStats{.completedToday = 2, .completedWeek = 14, .overdue = 3, .today = 5, .week = 21};
        }));
        // Gives the same two sums for any period. In seconds they are 44,700 and 11,100, the 12h
        // 25m and 3h 05m that the tiles further down spell out by hand.
        options.overrides.push_back(focusTimeProvider.overrideWith([](Ref, HomePeriod) -> QCoro::Task<FocusTime> {
            co_return FocusTime{12 * 3600 + 25 * 60, 3 * 3600 + 5 * 60};
        }));
        container = std::make_unique<Container>(std::move(options));
    }
    // The body of a destructor runs before the members go, while QWidget deletes its children
    // later, in its own destructor. Without this line the rows would outlive the container they
    // read. Only direct children are listed, because deleting one takes its descendants along, and
    // a deeper list would hold pointers to widgets already gone.
    ~SummaryPageBox() override { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

    std::unique_ptr<Container> container;
};

// A box in the look the card gives its heroes: the dark ink of the hero look, or the flat surface.
class HeroBackdrop : public QWidget {
public:
    HeroBackdrop(bool hero, QWidget* content) : m_hero(hero) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(content);
    }

protected:
    // The flat look takes the colours of the theme it stands in, known once it is in the page.
    void showEvent(QShowEvent*) override {
        // Set on every show, so a box shown again picks up the theme of that moment. The hero ink
        // comes from the theme's colours, the flat ink from the widget itself.
        SummaryInk::set(this, m_hero ? SummaryInk::hero(TlTheme::of(this).colors()) : SummaryInk::flat(this));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlTheme::of(this).colors();
        p.setPen(m_hero ? Qt::NoPen : QPen(c.border, 1));
        p.setBrush(m_hero ? c.ink : c.surface);
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside
        // the widget: at 100 px wide the path runs from 0.5 to 99.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_hero ? 28 : 12, m_hero ? 28 : 12);
    }

private:
    bool m_hero;
};

// Three cases come out of two flags. The hero look and the flat look in a dark theme share the red
// mixed with onAccent by 0.22 and the value 0.42; only the flat look in a light theme keeps the
// plain red and 0.22. The hero look differs from flat dark in taking onAccent instead of the text
// colour.
SummaryHeroColors heroColors(const QWidget* themed, bool hero) {
    const TlColors& c = TlTheme::of(themed).colors();
    const bool flatLight = !hero && !TlTheme::of(themed).isDark();
    return {c.primary, hero ? c.onAccent : c.text, flatLight ? c.red : tlLerpColor(c.red, c.onAccent, 0.22),
            c.onAccent, flatLight ? 0.22 : 0.42};
}

QWidget* orbit(QWidget* page, bool hero, const SummaryMotionValues& motion) {
    const TlColors& c = TlTheme::of(page).colors();
    auto* view = new SummaryOrbitView(4);
    view->setFixedWidth(360);
    view->setColors(heroColors(page, hero));
    view->setSunColors(c.primary, c.primaryPressed);
    // These are the two fills HeroBackdrop paints for the same flag, so the view's backdrop
    // matches the box around it only while both places agree.
    view->setBackdrop(hero ? c.ink : c.surface);
    view->setCounts(summaryOpenCount(9, 4), 3, summaryDoneFraction(9, 4));
    view->setMotion(motion);
    return view;
}

QWidget* dial(QWidget* page, bool hero, const SummaryMotionValues& motion) {
    auto* view = new SummaryDialView;
    view->setFixedWidth(360);
    view->setColors(heroColors(page, hero));
    view->setDoneFraction(summaryDoneFraction(9, 4));
    view->setMotion(motion);
    return view;
}

QWidget* tiles(QWidget* page, bool hero, const SummaryMotionValues& motion) {
    auto* view = new SummaryTilesView;
    view->setFixedWidth(360);
    view->setColors(heroColors(page, hero));
    view->setCounts(4, summaryOpenCount(9, 4), 3, 4);
    // The height is asked for at the same 360 px the width is fixed to, and after the counts are
    // set. Change the two widths together.
    view->setFixedHeight(view->heightForWidth(360));
    view->setMotion(motion);
    return view;
}

// The share and the flag are separate inputs, because a share of 0 means time with none of it
// billable, whereas hasTime false means no time at all, whatever the share.
QWidget* focusLine(QWidget* page, bool hero, qreal share, bool hasTime) {
    const TlColors& c = TlTheme::of(page).colors();
    const bool flatLight = !hero && !TlTheme::of(page).isDark();
    auto* line = new SummaryFocusLine;
    line->setFixedWidth(360);
    const QColor foreground = hero ? QColor(Qt::white) : c.text;
    // The flat look in a light theme takes the primary colour as it is; the other cases mix it
    // with white by 0.28. The second colour is the foreground at 0.38 opacity.
    line->setColors(flatLight ? c.primary : tlLerpColor(c.primary, Qt::white, 0.28),
                    tlWithAlpha(foreground, 0.38), hero ? SummaryInk::hero(c).rule : c.border);
    line->setShare(share, hasTime);
    return line;
}

QHBoxLayout* summaryRow(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    column->addLayout(row);
    return row;
}

// The flag sets the backdrop only. The content was built with its own flag, so callers must pass
// the same value to both.
void addHero(QHBoxLayout* row, const QString& caption, bool hero, QWidget* content) {
    row->addWidget(titledCell(caption, new HeroBackdrop(hero, content)), 0, Qt::AlignTop);
}

// The three stats have a stretch of 1 and the two rules none, so the stats share what is left of
// the 360 px after the rules and four gaps of 14 px, 56 px in all.
QWidget* statColumns() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new SummaryOrbitStat(0, 5, QStringLiteral("Tasks this week"), QColor(Qt::white), true), 1);
    row->addWidget(new SummaryHeroRule);
    row->addWidget(new SummaryOrbitStat(1, 4, QStringLiteral("Completed this week"), QColor(0x75, 0xC9, 0x97), false), 1);
    row->addWidget(new SummaryHeroRule);
    row->addWidget(new SummaryOrbitStat(2, 3, QStringLiteral("Overdue with a label long enough to wrap twice"),
                                        QColor(0xF0, 0x6A, 0x6A), false, QColor(0xF0, 0x6A, 0x6A)), 1);
    box->setFixedWidth(360);
    return box;
}

QWidget* focusKeys(QWidget* page) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new SummaryFocusKey(TlTheme::of(page).colors().primary, QStringLiteral("Billable 12h 25m")));
    row->addWidget(new SummaryFocusKey(tlWithAlpha(Qt::white, 0.38), QStringLiteral("Non-billable 3h 05m")));
    row->addStretch(1);
    row->addWidget(new SummaryStyleDots(SummaryStyle::orbit, [](SummaryStyle) {}));
    box->setFixedWidth(360);
    return box;
}

// The cards that read the container go inside the box, not straight into the page's column,
// because the box's destructor is what deletes them in time. The box is made first for a related
// reason: the cards take the container by reference.
void buildHomeSummary(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(18);
    auto* box = new SummaryPageBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(18);
    column->addWidget(box);

    auto* main = new DeskStatCards(*box->container, HomeColumn::main, {});
    main->setFixedWidth(900);
    boxColumn->addWidget(titledCell(QStringLiteral("DeskStatCards, main column"), main), 0, Qt::AlignLeft);
    // The menu button as the pointer over the row shows it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(main, &enter);

    QHBoxLayout* narrow = summaryRow(boxColumn);
    auto* side = new DeskStatCards(*box->container, HomeColumn::side, {});
    side->setFixedWidth(420);
    narrow->addWidget(titledCell(QStringLiteral("DeskStatCards, side column width"), side), 0, Qt::AlignTop);
    auto* albanian = new QWidget;
    // The scope hangs on the wrapper, so only what is placed inside it is in Albanian while the
    // rest of the page keeps its language. The card joins the wrapper through the layout below.
    new LocalizationScope(QLocale(QStringLiteral("sq")), albanian);
    auto* sqColumn = new QVBoxLayout(albanian);
    sqColumn->setContentsMargins(0, 0, 0, 0);
    auto* sq = new DeskStatCards(*box->container, HomeColumn::main, {});
    sqColumn->addWidget(sq);
    albanian->setFixedWidth(640);
    narrow->addWidget(titledCell(QStringLiteral("DeskStatCards in Albanian"), albanian), 0, Qt::AlignTop);
    narrow->addStretch(1);

    // Motion is given as fixed values instead of a running animation, so a hero is painted at a
    // known moment and looks the same each time.
    const SummaryMotionValues settled{0, 1, 0, false};
    const SummaryMotionValues midLoop{0.37, 1, 0.45, true};
    for (bool hero : {true, false}) {
        const QString look = hero ? QStringLiteral("hero look") : QStringLiteral("flat look");
        QHBoxLayout* row = summaryRow(boxColumn);
        addHero(row, QStringLiteral("Orbit after its entrance, ") + look, hero, orbit(page, hero, settled));
        addHero(row, QStringLiteral("Orbit mid-loop with a burst, ") + look, hero, orbit(page, hero, midLoop));
        row->addStretch(1);
        row = summaryRow(boxColumn);
        addHero(row, QStringLiteral("Dial after its entrance, ") + look, hero, dial(page, hero, settled));
        addHero(row, QStringLiteral("Dial mid-loop with a burst, ") + look, hero, dial(page, hero, midLoop));
        row->addStretch(1);
        row = summaryRow(boxColumn);
        addHero(row, QStringLiteral("Tiles after their entrance, ") + look, hero, tiles(page, hero, settled));
        addHero(row, QStringLiteral("Tiles mid-loop with a burst, ") + look, hero, tiles(page, hero, midLoop));
        row->addStretch(1);
        row = summaryRow(boxColumn);
        auto* lines = new QWidget;
        auto* linesColumn = new QVBoxLayout(lines);
        linesColumn->setContentsMargins(0, 0, 0, 0);
        linesColumn->setSpacing(10);
        // The first entry names std::pair so that the bare braces after it take the same type. The
        // last has a share of 0.5 but no time, the case where the share has nothing to measure.
        for (const auto& [share, time] : {std::pair{0.7, true}, {1.0, true}, {0.0, true}, {0.5, false}})
            linesColumn->addWidget(focusLine(page, hero, share, time));
        addHero(row, QStringLiteral("Focus line: 70 %, all, none billable, no time; ") + look, hero, lines);
        auto* pieces = new QWidget;
        auto* piecesColumn = new QVBoxLayout(pieces);
        piecesColumn->setContentsMargins(0, 0, 0, 0);
        piecesColumn->setSpacing(10);
        piecesColumn->addWidget(statColumns());
        piecesColumn->addWidget(focusKeys(page));
        addHero(row, QStringLiteral("Stat columns, focus keys and style dots, ") + look, hero, pieces);
        row->addStretch(1);
    }

    QHBoxLayout* classic = summaryRow(boxColumn);
    const TlColors& c = TlTheme::of(page).colors();
    // These figures are typed in, not read from the container. The 21 and the 3 equal its week and
    // overdue values by hand, so a change to one has to be made in both.
    classic->addWidget(new SummaryTile(QStringLiteral("Tasks this week"), QStringLiteral("21")));
    classic->addWidget(new SummaryTile(QStringLiteral("Overdue"), QStringLiteral("3"), c.redText));
    classic->addWidget(new SummaryTile(QStringLiteral("Week's Focus Time"), std::nullopt, std::nullopt,
                                       QList<SummaryTile::Pair>{{QStringLiteral("Billable"), QStringLiteral("12h 25m")},
                                                                {QStringLiteral("Non-billable"), QStringLiteral("3h 05m")}}));
    auto* dots = new SummaryStyleDots(SummaryStyle::classic, [](SummaryStyle) {}, c.text3);
    classic->addWidget(titledCell(QStringLiteral("Classic tiles and dots"), dots), 0, Qt::AlignTop);
    classic->addStretch(1);
}

// The summary card's four faces over fixed figures: on the surface and on the dark hero, narrow, and one
// wide card on the surface with the statistics beside its head.
SummaryInputs faceInputs(SummaryStyle style, bool onSurface, bool focus) {
    SummaryInputs in;
    in.style = style;
    in.tasksLabel = QStringLiteral("This week's tasks");
    in.completedLabel = QStringLiteral("Completed this week");
    in.focusLabel = QStringLiteral("This week's focus time");
    in.overdueLabel = QStringLiteral("Overdue");
    in.billableLabel = QStringLiteral("Billable");
    in.nonBillableLabel = QStringLiteral("Non-billable");
    in.tasks = 21;
    in.completed = 14;
    in.overdue = 3;
    // Without focus the two times keep their defaults, which is the state before they have loaded;
    // the dial card uses it.
    if (focus) {
        in.billable = 12 * 3600 + 25 * 60;
        in.nonBillable = 3 * 3600 + 5 * 60;
    }
    in.onSurface = onSurface;
    return in;
}

void buildHomeSummaryFaces(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(18);
    for (bool onSurface : {true, false}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (SummaryStyle style : {SummaryStyle::tiles, SummaryStyle::orbit, SummaryStyle::dial, SummaryStyle::classic}) {
            auto* card = new SummaryPulseCard(nullptr, faceInputs(style, onSurface, style != SummaryStyle::dial),
                                              [](SummaryStyle) {}, [](int) {});
            card->setFixedWidth(380);
            // Indexed by the value of the style, not by the loop's position, so the names must
            // stand in the order of the enum, and a new style needs a name here before it can join
            // the loop.
            const QString name = QStringList{"Tiles", "Orbit", "Dial (focus not loaded)", "Classic"}[int(style)];
            row->addWidget(titledCell(name + (onSurface ? QStringLiteral(", surface") : QStringLiteral(", dark hero")), card),
                           0, Qt::AlignTop);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* wide = new SummaryPulseCard(nullptr, faceInputs(SummaryStyle::orbit, true, true), [](SummaryStyle) {}, [](int) {});
    wide->setFixedWidth(720);
    column->addWidget(titledCell(QStringLiteral("Orbit, 720 px on the surface"), wide), 0, Qt::AlignLeft);
}

// Makes one item per count in the plan, 15 in all. An item gets only a state and a due time; ids
// and names stay at their defaults.
QList<WorkItem> weekTasks(const QDateTime& today) {
    QList<WorkItem> items;
    const QDateTime start = weekStartOf(today);
    // One line per day from the start of the week, with the counts to do, doing and done. The
    // third, {1, 1, 2}, gives one item to do, one in progress and two done, all due that day; the
    // first and sixth days stay empty.
    const int plan[7][3] = {{0, 0, 0}, {0, 0, 3}, {1, 1, 2}, {2, 1, 0}, {3, 0, 0}, {0, 0, 0}, {1, 0, 1}};
    for (int d = 0; d < 7; ++d) {
        const WorkState states[3] = {WorkState::todo, WorkState::doing, WorkState::done};
        for (int s = 0; s < 3; ++s)
            for (int n = 0; n < plan[d][s]; ++n) {
                WorkItem item;
                item.category = states[s];
                item.due = start.addDays(d).addSecs(10 * 3600);
                items << item;
            }
    }
    return items;
}

void buildHomeProgress(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(18);
    // A fixed Wednesday, so the page looks the same every day.
    const QDateTime today(QDate(2026, 12, 16), QTime(11, 0));
    // Today is the 16th and the selected day the 17th, so the mark for today and the mark for the
    // choice can be told apart. The Albanian strip further down puts both on one day.
    auto* strip = new ProgressWeekStrip(weekTasks(today), today, today.addDays(1), [](const QDateTime&) {});
    strip->setFixedWidth(380);
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    row->addWidget(titledCell(QStringLiteral("Week strip (today Wednesday, Thursday selected)"), strip), 0, Qt::AlignTop);
    auto* donuts = new QHBoxLayout;
    donuts->setSpacing(16);
    // The last argument is the percentage and is given, not computed, so it has to follow the
    // counts: with 3, 2 and 5 the done share is 5 of 10, or 50. The third donut has no items, so
    // its 0 is a choice rather than a quotient.
    donuts->addWidget(new ProgressDonut(3, 2, 5, 50));
    donuts->addWidget(new ProgressDonut(0, 0, 4, 100));
    donuts->addWidget(new ProgressDonut(0, 0, 0, 0));
    auto* donutBox = new QWidget;
    // The donuts were added before the layout had a widget; setLayout makes donutBox their parent.
    donutBox->setLayout(donuts);
    row->addWidget(titledCell(QStringLiteral("Donuts: mixed, all done, nothing due"), donutBox), 0, Qt::AlignTop);
    row->addStretch(1);
    column->addLayout(row);

    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(2);
    WorkItem open;
    open.id = QStringLiteral("t1");
    open.name = QStringLiteral("Draft the release notes for the winter update");
    open.projectName = QStringLiteral("Website relaunch");
    open.projectColor = QStringLiteral("#7c5cff");
    open.statusName = QStringLiteral("In progress");
    open.statusColor = QStringLiteral("#3b82f6");
    // Copied, so it keeps the project, the project colour and the id t1 of the open row; only the
    // name and status are changed.
    WorkItem done = open;
    done.name = QStringLiteral("Book the venue");
    done.statusName = QStringLiteral("Done");
    done.statusColor = QStringLiteral("#22a06b");
    WorkItem bare = open;
    bare.name = QStringLiteral("A task without colours");
    bare.projectColor.reset();
    bare.statusColor.reset();
    bare.statusName = QStringLiteral("To do");
    rowsColumn->addWidget(new ProgressUpNextRow(open, false, {}, {}));
    rowsColumn->addWidget(new ProgressUpNextRow(done, true, {}, {}));
    rowsColumn->addWidget(new ProgressUpNextRow(bare, false, {}, {}));
    rows->setFixedWidth(420);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(28);
    lower->addWidget(titledCell(QStringLiteral("Up next rows: open, done, without colours"), rows), 0, Qt::AlignTop);
    // The weekday letters and the donut's label in Albanian.
    auto* albanian = new QWidget;
    new LocalizationScope(QLocale(QStringLiteral("sq")), albanian);
    auto* sqColumn = new QHBoxLayout(albanian);
    sqColumn->setContentsMargins(0, 0, 0, 0);
    sqColumn->setSpacing(16);
    auto* sqStrip = new ProgressWeekStrip(weekTasks(today), today, today, [](const QDateTime&) {});
    sqStrip->setFixedWidth(380);
    sqColumn->addWidget(sqStrip);
    sqColumn->addWidget(new ProgressDonut(3, 2, 5, 50));
    lower->addWidget(titledCell(QStringLiteral("Week strip and donut in Albanian"), albanian), 0, Qt::AlignTop);
    lower->addStretch(1);
    column->addLayout(lower);
}

}  // namespace

QList<Page> homeSummaryPages() {
    return {{QStringLiteral("homeSummary"), buildHomeSummary},
            {QStringLiteral("homeSummaryFaces"), buildHomeSummaryFaces},
            {QStringLiteral("homeProgress"), buildHomeProgress}};
}

}  // namespace tallowen::gallery
