/*
 * Builds the reporting overview: statistic cards, a table of teams, a dialog over one team, and a
 * side panel for one project or member. Data comes from providers read through a StateWatcher,
 * whose callback rebuilds the view, while a TlStateLayout swaps between the content and a pending
 * or error view. Opening a team row puts up the dialog, whose tabs watch providers keyed by the
 * team's id. A row opened there closes the dialog and calls back to the page, which holds the
 * selection in m_open and shows its panel.
 */
#include "desktop/pages/reporting/reports/reporting_overview_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_swatch.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/panels/project_panel.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_refresh_on.h"
#include "desktop/utils/desk_texts.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace overview_icon {
constexpr TlIcon accountBalance{0xe84f}, description{0xe873}, groupAdd{0xe7f0}, groups{0xf233};
}  // namespace overview_icon

// The statistic cards' "—" while nothing has arrived.
const QString kNoFigure = QStringLiteral("\u2014");

// The label comes back without a parent; the layout the caller adds it to takes it over. The
// heading role lets a screen reader move between the titles, which look different but are plain
// labels to Qt.
TlLabel* overviewHeading(const QString& text, const TlTextStyle& style, TlColorRole role = &TlColors::text) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    tlSetAccessibleRole(label, QAccessible::Heading);
    return label;
}

}  // namespace

// Shows at most three avatars and then a count of the rest: five members give three avatars and
// "+2", three members give no count, and an empty team gives an empty cell.
QWidget* reportTeamMembersCell(const ReportTeam& team) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const QList<ReportPerson>& people = team->members;
    // The template argument is spelled out because 3 is an int and size() a qsizetype, from which
    // std::min could not deduce one type.
    for (int i = 0; i < std::min<qsizetype>(3, people.size()); ++i) {
        auto* avatar = new TlAvatar(people[i]->name, 24);
        if (people[i]->avatarUrl) avatar->setImageUrl(*people[i]->avatarUrl);
        avatar->setToolTip(people[i]->name);
        line->addWidget(avatar);
    }
    if (people.size() > 3) {
        line->addSpacing(4);
        line->addWidget(reportText(QStringLiteral("+") + QString::number(people.size() - 3), &TlColors::text3,
                                   tlTextRoles().caption.withTabular()));
    }
    line->addStretch(1);
    // Mouse events pass through the holder and its children to the table behind, so a click on an
    // avatar still counts as a click on the row.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

namespace {

// The dialog's status, category and health distributions.
class OverviewTab : public QWidget {
public:
    // The watcher is made before the texts are bound, because the text callback calls it. A change
    // of language clears m_shown, since otherwise the equality test in rebuild() would keep the
    // charts with their old labels.
    OverviewTab(Container& container, QString teamId) : m_container(container), m_teamId(std::move(teamId)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* area = new QWidget;
        // The scroll area starts empty; rebuild() puts the charts in once the first value is
        // there.
        m_scroll = reportScroll(nullptr);
        m_stack = new TlStateLayout(area, m_scroll);
        column->addWidget(area, 1);
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        tlBindTexts(this, [this](const AppLocalizations&) {
            m_shown.reset();
            m_watcher->rebuild();
        });
    }

private:
    // Runs on news from the provider and on a change of language. The charts are made anew only
    // for figures that differ from m_shown, so a reload with the same result leaves them and the
    // scroll position alone.
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<TeamInfo> value = m_watcher->watch(teamInfoProvider(m_teamId));
        // The pending view is for a tab that has shown nothing yet. Once m_shown is set, a reload
        // or a failure without a value leaves the last charts in place.
        if (!value.hasValue() && !m_shown) {
            reportShowPending(m_stack, this, value, 4,
                              [this] { m_container.invalidate(*teamInfoProvider(m_teamId)); });
            return;
        }
        m_stack->showMain();
        // Two cases end here: no value now but older charts to keep, and a value equal to the one
        // on show.
        if (!value.hasValue() || (m_shown && *m_shown == value.value())) return;
        m_shown = value.value();
        const TeamInfo& info = *m_shown;
        // The colour is left out because status and health take theirs from the tone lists below;
        // the categories come with their own rows from the service.
        const auto row = [](const QString& label, int count) { return DistributionRow{label, std::nullopt, count}; };
        // The statuses' colours are the client's own: the palette's, so that they read in light and dark.
        using Tone = RepDistribution::Tone;
        const Tone going{&TlColors::green, &TlColors::greenText};
        const Tone waiting{&TlColors::text3, &TlColors::text2};
        const Tone stopped{&TlColors::red, &TlColors::redText};
        const Tone risky{&TlColors::amber, &TlColors::amberText};
        const QList<DistributionRow> status = {
            row(l10n.deskRoInProgress(), info.statusCount(QStringLiteral("in_progress"))),
            row(l10n.deskRoInPlanning(), info.statusCount(QStringLiteral("in_planning"))),
            row(l10n.deskRoCompleted(), info.statusCount(QStringLiteral("completed"))),
            row(l10n.deskRoProposed(), info.statusCount(QStringLiteral("proposed"))),
            row(l10n.deskCppStatusOnHold(), info.statusCount(QStringLiteral("on_hold"))),
            row(l10n.deskRoBlocked(), info.statusCount(QStringLiteral("blocked"))),
            row(l10n.deskRoCancelled(), info.statusCount(QStringLiteral("cancelled"))),
        };
        // Matched to the status rows by index, so both lists must change together: the first tone
        // is for in progress, the last for cancelled. If their lengths differ, RepDistribution
        // drops the tones altogether and falls back to the rows' own colours, which are not set
        // here.
        const QList<Tone> statusTones = {going, waiting, going, waiting, waiting, waiting, stopped};
        const QList<DistributionRow> health = {
            row(l10n.deskRqNotSet(), info.healthCount(QStringLiteral("not_set"))),
            row(l10n.deskRoHealthNeedsAttention(), info.healthCount(QStringLiteral("needs_attention"))),
            row(l10n.anStatAtRisk(), info.healthCount(QStringLiteral("at_risk"))),
            row(l10n.deskRoHealthGood(), info.healthCount(QStringLiteral("good"))),
        };
        // Same order as the health rows: not set, needs attention, at risk, good. Needs attention
        // takes the red tone and at risk the amber one.
        const QList<Tone> healthTones = {waiting, stopped, risky, going};
        // Only the charts live here; nothing holds input.
        delete m_scroll->takeWidget();
        // Status and health are drawn translucent with palette tones. The categories are passed
        // without tones, so their chart and legend use the colours in info.byCategory.
        tlSetScrollContent(
            m_scroll, new RepGraphs({new RepDistribution(l10n.deskRoByStatus(), status, true, nullptr, statusTones),
                                     new RepDistribution(l10n.deskRoByCategory(), info.byCategory, false),
                                     new RepDistribution(l10n.deskRoByHealth(), health, true, nullptr, healthTones)}));
    }

    Container& m_container;
    QString m_teamId;
    // The figures the charts were built from; empty until the first value and again after a change
    // of language, which forces a rebuild.
    std::optional<TeamInfo> m_shown;
    StateWatcher* m_watcher;
    QScrollArea* m_scroll;
    TlStateLayout* m_stack;
};

// A tab over one list of the team: the table once a value is there.
template <class Row>
class ListTab : public QWidget {
public:
    using Provider = const FutureProviderFamily<QList<Row>, QString>&;
    // The caller supplies what differs between lists: the provider family, a function that sets
    // the columns, and the icon of the empty view. The tab does the rest: watching by team id, the
    // pending view and the rows.
    ListTab(Container& container, QString teamId, Provider provider, std::function<void(TlDataTable<Row>*)> setUp,
            TlIcon emptyIcon)
        : m_container(container), m_teamId(std::move(teamId)), m_provider(provider), m_setUp(std::move(setUp)),
          m_emptyIcon(emptyIcon) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* area = new QWidget;
        m_table = new TlDataTable<Row>;
        m_table->setRowHeight(42);
        m_stack = new TlStateLayout(area, m_table);
        column->addWidget(area, 1);
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        // New texts need no reset here, unlike in OverviewTab, because rebuild() sets the columns
        // and rows each time it runs.
        tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
    }
    TlDataTable<Row>* table() const { return m_table; }

private:
    // Columns go in first, then the value is watched; without a value the pending view stands in
    // for the table, and its retry invalidates just this team's entry of the family. With one, the
    // table is filled before it is brought to the front, so it does not appear with old rows.
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_setUp(m_table);
        const AsyncValue<QList<Row>> value = m_watcher->watch(m_provider(m_teamId));
        if (!value.hasValue()) {
            reportShowPending(m_stack, this, value, 5,
                              [this] { m_container.invalidate(*m_provider(m_teamId)); });
            return;
        }
        // Set before the rows, and made again on each rebuild so that its words follow the
        // language. It is what a team with an empty list shows, as opposed to one still loading.
        m_table->setEmptyView(new TlEmptyState(l10n.deskRoNothing(), {.icon = m_emptyIcon, .compact = true}));
        m_table->setRows(value.value());
        m_stack->showMain();
    }

    Container& m_container;
    QString m_teamId;
    // Provider is a reference type, so this member refers to the family passed in and does not
    // copy it. A family given here must outlive the tab.
    Provider m_provider;
    std::function<void(TlDataTable<Row>*)> m_setUp;
    TlIcon m_emptyIcon;
    StateWatcher* m_watcher;
    TlStateLayout* m_stack;
    TlDataTable<Row>* m_table;
};

// Called from each rebuild of the projects tab. The labels are read from the catalogue at once,
// but the cell functions run later, when rows are bound; those that need words therefore capture a
// catalogue handle by value and not the local reference.
void setUpProjects(TlDataTable<TeamProjectRow>* table) {
    const AppLocalizations& l10n = tlCatalogue(table);
    // Made once per set-up and captured by value in the dates column, so a row does not have to
    // build its own formatter.
    const ReportDayFormat day = reportDayFormat(table, "MMMd");
    QList<TlColumn<TeamProjectRow>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .cell = [](const TeamProjectRow& r, QWidget*) { return reportDot(r.name, r.color, {.dot = 9, .gap = 8}); },
                    .width = 220, .resizable = true});
    columns.append({.key = QStringLiteral("status"), .label = l10n.deskColStatus(),
                    .cell = [l10n = tlCatalogueHandle(table)](const TeamProjectRow& r, QWidget*) -> QWidget* {
                        // A project without a status gets the no-value sign as plain text. The
                        // explicit QWidget* return type on the lambda is needed because the two
                        // branches return different widget types.
                        if (!r.statusName) return reportText(kReportNoValue, &TlColors::text3);
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->addWidget(new TlPill(deskProjectStatusText(*l10n, *r.statusName), TlTone::gray));
                        line->addStretch(1);
                        // As in the members cell, clicks on the pill must reach the row, since
                        // opening a row is what leads to the project panel.
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 130, .resizable = true});
    columns.append({.key = QStringLiteral("tasks"), .label = l10n.deskInsColTasks(),
                    .text = [](const TeamProjectRow& r) { return QString::number(r.done) + u'/' + QString::number(r.total); },
                    .width = 110, .numeric = true, .resizable = true});
    columns.append({.key = QStringLiteral("time"), .label = l10n.deskRoColTime(),
                    .text = [](const TeamProjectRow& r) {
                        // Each side falls back by itself: a project with an estimate but no actual
                        // time shows the estimate, the slash and the no-value sign.
                        return r.estimated.value_or(kReportNoValue) + QStringLiteral(" / ") + r.actual.value_or(kReportNoValue);
                    },
                    .width = 170, .resizable = true});
    columns.append({.key = QStringLiteral("dates"), .label = l10n.deskDupDates(),
                    .text = [day](const TeamProjectRow& r) { return day(r.start) + QStringLiteral(" \u2013 ") + day(r.end); },
                    .width = 150, .resizable = true});
    columns.append({.key = QStringLiteral("left"), .label = l10n.deskRoColDaysLeft(),
                    .cell = [l10n = tlCatalogueHandle(table)](const TeamProjectRow& r, QWidget*) {
                        return reportDaysLeft(*l10n, r.daysLeft, r.isOverdue, false);
                    },
                    .width = 140, .resizable = true});
    columns.append({.key = QStringLiteral("health"), .label = l10n.health(),
                    .text = [l10n = tlCatalogueHandle(table)](const TeamProjectRow& r) {
                        return r.healthName ? deskProjectHealthText(*l10n, *r.healthName) : kReportNoValue;
                    },
                    .width = 130,
                    .resizable = true});
    columns.append({.key = QStringLiteral("category"), .label = l10n.deskColCategory(),
                    .text = [](const TeamProjectRow& r) { return r.categoryName.value_or(kReportNoValue); }, .width = 130,
                    .resizable = true});
    table->setColumns(columns);
    // Rows are identified by project id, which stays the same when a reload brings new names or
    // counts.
    table->setRowKey([](const TeamProjectRow& r) { return r.id; });
    table->setAccessibleName(l10n.deskProjects());
}

// The member counterpart of setUpProjects: the name and e-mail columns are written out, and the
// six figures go through one helper.
void setUpMembers(TlDataTable<TeamMemberStat>* table) {
    const AppLocalizations& l10n = tlCatalogue(table);
    QList<TlColumn<TeamMemberStat>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .cell = [](const TeamMemberStat& m, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->setSpacing(8);
                        auto* avatar = new TlAvatar(m.name, 24);
                        if (m.avatarUrl) avatar->setImageUrl(*m.avatarUrl);
                        line->addWidget(avatar);
                        line->addWidget(reportText(m.name), 1);
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 220, .resizable = true});
    columns.append({.key = QStringLiteral("email"), .label = l10n.deskRoColEmail(),
                    .text = [](const TeamMemberStat& m) { return m.email; }, .width = 220, .resizable = true});
    // Appends one numeric column that reads the given int field. `columns` is captured by
    // reference because the helper is used only inside this function, but the text function
    // outlives it and so takes `field` by value. For a member with 4 overdue tasks,
    // &TeamMemberStat::overdue gives the text "4".
    const auto count = [&columns](const char* key, const QString& label, double width, int TeamMemberStat::*field) {
        columns.append({.key = QString::fromLatin1(key), .label = label,
                        .text = [field](const TeamMemberStat& m) { return QString::number(m.*field); },
                        .width = width, .numeric = true, .resizable = true});
    };
    count("projects", l10n.deskProjects(), 100, &TeamMemberStat::projects);
    count("tasks", l10n.deskInsColTasks(), 90, &TeamMemberStat::tasks);
    count("overdue", l10n.deskRoColOverdue(), 100, &TeamMemberStat::overdue);
    count("ongoing", l10n.deskRoColOngoing(), 100, &TeamMemberStat::ongoing);
    count("todo", l10n.deskRoColTodo(), 90, &TeamMemberStat::todo);
    // The key is "done" while the field read is `completed`.
    count("done", l10n.deskRoColDone(), 110, &TeamMemberStat::completed);
    table->setColumns(columns);
    table->setRowKey([](const TeamMemberStat& m) { return m.id; });
    table->setAccessibleName(l10n.deskTabMembers());
}

}  // namespace

// Tones count only when there is exactly one per row; otherwise m_tones stays empty and both the
// chart and the legend use the rows' own colours. With seven rows and six tones, for example, none
// of the six is used, which rules out an index past the end later on.
RepDistribution::RepDistribution(const QString& title, const QList<DistributionRow>& rows, bool translucent,
                                 QWidget* parent, const QList<Tone>& tones)
    : QWidget(parent), m_rows(rows), m_tones(tones.size() == rows.size() ? tones : QList<Tone>()),
      m_translucent(translucent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // A first set, taken while the card may not yet stand in a window; event() replaces the slices
    // when the card is polished in its real theme.
    const QList<DeskDoughnutSlice> slices = this->slices();
    QStringList announced;
    int total = 0;
    for (const DistributionRow& row : rows) {
        // The drawn ring says nothing to a screen reader, so its accessible name lists labels and
        // counts, joined by commas.
        announced.append(row.label + u' ' + QString::number(row.count));
        total += row.count;
    }
    auto* body = new QWidget;
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(24);
    m_chart = new DeskDoughnut(slices, 160, 0.5);
    m_chart->setAccessibleName(announced.join(QStringLiteral(", ")));
    line->addWidget(m_chart, 0, Qt::AlignTop);

    auto* legend = new QWidget;
    auto* entries = new QVBoxLayout(legend);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(8);
    // The words in the theme's text roles; a row's colour on a key beside them, with a rim where the colour
    // is faint on the card (a service's colour may be any).
    const auto entry = [&](const QString& text, TlColorRole role, TlSwatch* key) {
        m_legend.append(text);
        auto* label = new TlLabel(text);
        label->setStyleRole(&TlTextTheme::bodyEmphasis, role);
        // The text's own width is ignored, so a long category name cannot force the legend and the
        // card wider.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (!key) {
            entries->addWidget(label);
            return;
        }
        key->setRimOn(&TlColors::surface);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(key, 0, Qt::AlignVCenter);
        line->addWidget(label, 1);
        entries->addLayout(line);
        m_keys.append(key);
    };
    // The first entry is the sum over the rows and has no colour key. Counts of 2, 0 and 3 put
    // "(5)" after the word.
    entry(l10n.all() + QStringLiteral(" (") + QString::number(total) + u')', &TlColors::text3, nullptr);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DistributionRow& row = rows[i];
        const QString text = row.label + QStringLiteral(" (") + QString::number(row.count) + u')';
        if (!m_tones.isEmpty()) {
            entry(text, m_tones[i].text, new TlSwatch(m_tones[i].fill, 10, 3));
        } else {
            // An invalid colour as the fallback tells a row with no usable colour apart. Such a
            // row gets a swatch bound to the noColour role, not a fixed colour, so the role can be
            // resolved in the theme in use.
            const QColor color = colorFromHex(row.color.value_or(QString()), QColor());
            entry(text, &TlColors::text2,
                  color.isValid() ? new TlSwatch(color, 10, 3) : new TlSwatch(&TlColors::noColour, 10, 3));
        }
    }
    entries->addStretch(1);
    QScrollArea* scroll = reportScroll(legend);
    scroll->setMaximumHeight(280);
    // A short legend stands at its full height, while a long one stops at 280 and scrolls. A
    // height hint of 150 gives a minimum of 150; a hint of 400 gives 280, the same as the maximum.
    scroll->setMinimumHeight(std::min(280, legend->sizeHint().height()));
    line->addWidget(scroll, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new DeskAntCard(title, body, QMargins(20, 16, 20, 16)));
}

// Kept apart from the constructor because it runs again at each change of theme. It reads m_rows
// and m_tones and resolves the colours against the palette of the moment.
QList<DeskDoughnutSlice> RepDistribution::slices() const {
    const TlColors& c = TlTheme::of(this).colors();
    QList<DeskDoughnutSlice> slices;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const DistributionRow& row = m_rows[i];
        // The tone's fill is a pointer to a member of TlColors, so `.*` reads that colour from the
        // current palette. This is why a tone changes between light and dark while a row's hex
        // colour does not.
        QColor color =
            m_tones.isEmpty() ? colorFromHex(row.color.value_or(QString()), c.noColour) : c.*m_tones[i].fill;
        // 105 of 255 is about 41% opacity. It applies to the ring only; the legend's swatches keep
        // the full colour.
        if (m_translucent) color.setAlpha(105);
        slices.append({color, row.label, double(row.count)});
    }
    return slices;
}

bool RepDistribution::event(QEvent* event) {
    // The palette's colours once the card stands in its window's theme, and at every change of it.
    const bool themed = event->type() == QEvent::Polish || event->type() == TlThemeChangeEvent::eventType();
    if (themed && m_chart) m_chart->setSlices(slices());
    return QWidget::event(event);
}

// Starts in one column, since the width is not known yet; the first resize picks the real number.
RepGraphs::RepGraphs(const QList<QWidget*>& cards, QWidget* parent) : QWidget(parent), m_cards(cards) {
    setAutoFillBackground(false);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 8);
    m_grid->setSpacing(16);
    place(1);
}

void RepGraphs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(columnsFor(width()));
}

// Lays the cards out row by row. With two columns, card 2 goes to row 2 / 2 = 1 and column 2 % 2 =
// 0, below the first card. An unchanged number of columns returns early, so most steps of dragging
// a window edge do not touch the grid.
void RepGraphs::place(int columns) {
    if (columns == m_columns) return;
    m_columns = columns;
    // removeWidget takes the card out of the layout only; the widget and its parent stay, so it
    // can be added again at its new place.
    for (QWidget* card : m_cards) m_grid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i) m_grid->addWidget(m_cards[i], i / columns, i % columns, Qt::AlignTop);
    // Goes over both possible columns, not just those in use: after a change from two to one,
    // column 1 must lose its stretch or it would go on claiming width while empty.
    for (int c = 0; c < 2; ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // The division rounds up to the number of rows in use, which is also the index of the row
    // after them. Three cards in two columns fill rows 0 and 1, so row 2 gets the stretch and
    // takes up spare height below the cards.
    m_grid->setRowStretch(int(m_cards.size() + columns - 1) / columns, 1);
}

// The dialog knows nothing of the page; it reports a chosen project or member through the two
// callbacks. Its size is capped, so a large window does not stretch it without end.
RepTeamDialog::RepTeamDialog(Container& container, ReportTeam team, Open openProject, Open openMember, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_team(std::move(team)),
      m_openProject(std::move(openProject)),
      m_openMember(std::move(openMember)) {
    setMaximumSize(980, 680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TlGlyph(overview_icon::accountBalance, 22, &TlColors::text3, 0));
    m_title = overviewHeading(m_team->name, tlTextRoles().title);
    // A long team name gives way to the close button and does not widen the dialog.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    m_close = new TlIconButton(TlIcons::close, QString(), 32);
    header->addWidget(m_close);
    column->addLayout(header);
    // The ids 0, 1 and 2 are cast to Tab and back, so they must match the values of that enum. The
    // labels are blank until the texts are bound below.
    m_tabBar = new TlTabBar({{0, QString()}, {1, QString()}, {2, QString()}}, 0);
    column->addWidget(m_tabBar);
    m_area = new QWidget;
    auto* areaColumn = new QVBoxLayout(m_area);
    areaColumn->setContentsMargins(0, 4, 0, 0);
    column->addWidget(m_area, 1);
    connect(m_close, &TlIconButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(); });
    connect(m_tabBar, &TlTabBar::changed, this, [this](const QVariant& tab) { setTab(Tab(tab.toInt())); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_close->setToolTip(l10n.deskClose());
        m_close->setAccessibleName(l10n.deskClose());
        m_tabBar->setTabs({{0, l10n.deskOverview()}, {1, l10n.deskProjects()}, {2, l10n.deskTabMembers()}});
        m_tabBar->setAccessibleName(m_team->name);
    });
    showTab();
}

// Choosing the tab already on show does nothing, which keeps its scroll position and its loaded
// view.
void RepTeamDialog::setTab(Tab tab) {
    if (tab == m_tab && m_view) return;
    // Stored before the tab bar is told: should setCurrent report the change back through
    // `changed`, the nested call finds the same tab and stops at the test above.
    m_tab = tab;
    m_tabBar->setCurrent(int(tab));
    showTab();
}

// Makes the view for m_tab from scratch; tabs are not kept, so going back to one builds it again
// and watches its provider anew.
void RepTeamDialog::showTab() {
    // deleteLater leaves the old view alive until control is back in the event loop, so a switch
    // does not destroy a widget that may still be handling an event.
    if (m_view) m_view->deleteLater();
    // A row closes the dialog first, then opens its panel over the page.
    const auto closeThen = [this](const Open& open, const QString& id, const QString& name) {
        // `open` refers to a member of this dialog, so the callback is copied before the route is
        // closed.
        const Open then = open;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        if (then) then(id, name);
    };
    QWidget* view = nullptr;
    switch (m_tab) {
    case Tab::overview:
        view = new OverviewTab(m_container, m_team->id);
        break;
    case Tab::projects: {
        auto* tab = new ListTab<TeamProjectRow>(m_container, m_team->id, teamProjectsProvider, setUpProjects,
                                                TlIcons::folder);
        // closeThen is captured by value because it is a local of showTab(), while the handler
        // runs long after that has returned.
        tab->table()->onOpen([this, closeThen](const TeamProjectRow& r) { closeThen(m_openProject, r.id, r.name); });
        view = tab;
        break;
    }
    case Tab::members: {
        auto* tab = new ListTab<TeamMemberStat>(m_container, m_team->id, teamMembersProvider, setUpMembers, overview_icon::groups);
        tab->table()->onOpen([this, closeThen](const TeamMemberStat& m) { closeThen(m_openMember, m.id, m.name); });
        view = tab;
        break;
    }
    }
    m_view = view;
    m_area->layout()->addWidget(view);
}

// Paints the rounded surface itself; the area outside the corners is left unpainted, so whatever
// is behind the dialog shows there.
void RepTeamDialog::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.surface);
    painter.drawRoundedRect(QRectF(rect()), 18, 18);
}

// Widgets come first, then the refresh on socket events, and the watcher with the text binding
// last, because rebuild() writes to the title, the archived box, the cards and the table and needs
// them to exist.
DeskRepOverviewPage::DeskRepOverviewPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    outer->addWidget(reportScroll(content));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = overviewHeading(QString(), tlTextRoles().headline);
    titles->addWidget(m_title);
    m_subtitle = new TlLabel;
    m_subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_archived = new ReportArchivedBox(container);
    header->addWidget(m_archived, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(16);

    m_cardsArea = new QWidget;
    m_cardsRow = new QWidget;
    auto* cards = new QHBoxLayout(m_cardsRow);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    m_cardsStack = new TlStateLayout(m_cardsArea, m_cardsRow);
    column->addWidget(m_cardsArea);
    column->addSpacing(24);

    m_teamsHeading = overviewHeading(QString(), tlTextRoles().section);
    column->addWidget(m_teamsHeading);
    column->addSpacing(10);
    auto* teamsArea = new QWidget;
    // A fixed height gives the table, its empty view and its pending view the same room, so the
    // page does not jump when the teams arrive.
    teamsArea->setFixedHeight(420);
    m_teams = new TlDataTable<ReportTeam>;
    m_teams->setRowHeight(42);
    m_teams->setRowKey([](const ReportTeam& t) { return t->id; });
    m_teams->onOpen([this](const ReportTeam& t) { openTeam(t); });
    m_teamsStack = new TlStateLayout(teamsArea, m_teams);
    column->addWidget(teamsArea);
    column->addStretch(1);

    // The period of the member panel lives on the page, so a choice made for one member still
    // holds when the next one is opened.
    m_period = MembersReportQuery();

    deskRefreshOn(this, container,
                  {SocketEvent::projectStatusChange, SocketEvent::projectHealthChange, SocketEvent::projectStartDateChange,
                   SocketEvent::projectEndDateChange, SocketEvent::projectDataChange,
                   SocketEvent::projectUpdatesAvailable, SocketEvent::taskStatusChange, SocketEvent::taskEndDateChange},
                  [this] {
                      m_container.invalidate(overviewStatsProvider);
                      m_container.invalidate(reportTeamsProvider);
                      // An event is not matched to a team here, so the whole family is invalidated
                      // and not one team's entry.
                      m_container.invalidateFamily(&teamInfoProvider);
                      m_container.invalidateFamily(&teamProjectsProvider);
                  });

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The cards' words are fixed when they are made. Dropping the figures makes the next value
        // count as changed, and the cards are then built in the new language.
        m_stats.reset();
        m_watcher->rebuild();
    });
}

DeskRepOverviewPage::~DeskRepOverviewPage() = default;

DeskSidePanel* DeskRepOverviewPage::sidePanel() const {
    return m_side;
}

QWidget* DeskRepOverviewPage::cardsState() const {
    return m_cardsStack->stateView();
}

QWidget* DeskRepOverviewPage::teamsState() const {
    return m_teamsStack->stateView();
}

// The prefix keeps a member and a project with the same id apart: id 17 gives "m:17" or "p:17".
// Nothing open gives a null string.
QString DeskRepOverviewPage::panelKey() const {
    if (!m_open) return QString();
    return (m_open->member ? QStringLiteral("m:") : QStringLiteral("p:")) + m_open->id;
}

// Fills the page from three providers: the archived switch, the figures and the teams. The figures
// and the teams fail or load independently, so an error in the cards leaves the table usable and
// the other way round.
void DeskRepOverviewPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskOverview());
    m_title->setAccessibleName(l10n.deskOverview());
    m_subtitle->setText(l10n.deskRoSubtitle());
    m_teamsHeading->setText(l10n.deskTeams());
    m_teamsHeading->setAccessibleName(l10n.deskTeams());
    // The box shows the shared switch and holds no state of its own that the page would have to
    // follow; a change made elsewhere also lands here.
    m_archived->setChecked(m_watcher->watch(includeArchivedProvider));

    const AsyncValue<OverviewStats> stats = m_watcher->watch(overviewStatsProvider);
    // The error view is for a first load that failed. With earlier figures in m_stats the cards
    // stay up, even if a later reload fails.
    if (stats.hasError() && !stats.hasValue() && !m_stats) {
        // The same failure again keeps its view, and a focused Try again the focus.
        const QString key = QStringLiteral("error:") + errorMessage(l10n, stats.error());
        if (m_cardsStack->stateKey() != key) {
            auto* error = new TlErrorState(stats.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(overviewStatsProvider); });
            m_cardsStack->showState(error, key);
        }
    } else {
        m_cardsStack->showMain();
        // Loading without any figures leaves this false, but the empty list of cards still lets
        // the block below run once, which gives three cards with a dash.
        const bool changed = stats.hasValue() && (!m_stats || *m_stats != stats.value());
        if (changed) m_stats = stats.value();
        if (changed || m_cards.isEmpty()) {
            // The cards hold no input; they are made anew when the figures change.
            qDeleteAll(m_cards);
            // qDeleteAll frees the widgets but leaves their dangling pointers in the list;
            // deleting a widget also takes it out of the row's layout.
            m_cards.clear();
            const TlColors& c = TlTheme::of(this).colors();
            // Makes one card and adds it to the row. While m_stats is empty it replaces the value
            // by the dash and drops the lines, whatever the caller passed.
            const auto card = [&](const TlIcon& icon, const QColor& color, const QString& value,
                                  const QList<DeskOverviewStatCard::Line>& lines) {
                auto* made = new DeskOverviewStatCard(icon, color, m_stats ? value : kNoFigure,
                                                      m_stats ? lines : QList<DeskOverviewStatCard::Line>());
                m_cardsRow->layout()->addWidget(made);
                m_cards.append(made);
            };
            // The default figures only keep the text calls below valid before the first load;
            // `card` does not show them, so a zero on a card is a real count.
            const OverviewStats s = m_stats.value_or(OverviewStats{});
            card(overview_icon::accountBalance, c.primary, l10n.teamsCount(s.teams),
                 {{l10n.deskRoProjects(s.teamProjects), std::nullopt}, {l10n.deskRmMemberCount(s.teamMembers), std::nullopt}});
            card(overview_icon::description, c.violet, l10n.deskRoProjects(s.projects),
                 {{l10n.deskCppActiveUsers(s.activeProjects), std::nullopt},
                  {l10n.deskRoOverdue(s.overdueProjects), c.redText}});
            card(overview_icon::groupAdd, c.green, l10n.deskRmMemberCount(s.members),
                 {{l10n.deskRoUnassigned(s.unassignedMembers), std::nullopt},
                  {l10n.deskRoWithOverdue(s.membersWithOverdue), c.redText}});
        }
    }

    QList<TlColumn<ReportTeam>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                    .cell = [](const ReportTeam& t, QWidget*) {
                        return reportText(t->name, &TlColors::text, tlTextRoles().bodyStrong);
                    },
                    .width = 320, .resizable = true});
    columns.append({.key = QStringLiteral("projects"), .label = l10n.deskProjects(),
                    .text = [](const ReportTeam& t) { return QString::number(t->projects); }, .width = 140,
                    .numeric = true, .resizable = true});
    columns.append({.key = QStringLiteral("members"), .label = l10n.deskTabMembers(),
                    .cell = [](const ReportTeam& t, QWidget*) { return reportTeamMembersCell(t); }, .width = 220,
                    .resizable = true});
    m_teams->setColumns(columns);
    m_teams->setAccessibleName(l10n.deskTeams());
    const AsyncValue<QList<ReportTeam>> teams = m_watcher->watch(reportTeamsProvider);
    // Returns before the rows are touched. The columns above are set already, so their headers
    // follow the language even while the teams are pending.
    if (!teams.hasValue()) {
        reportShowPending(m_teamsStack, this, teams, 5,
                          [this] { m_container.invalidate(reportTeamsProvider); });
        return;
    }
    m_teams->setEmptyView(new TlEmptyState(l10n.deskRoNoTeams(), {.icon = overview_icon::groups, .compact = true}));
    m_teams->setRows(teams.value());
    m_teamsStack->showMain();
}

// The callbacks hold the page through a QPointer, which turns null when the page is destroyed; a
// row chosen after that does nothing. The dialog closes itself before it calls them.
void DeskRepOverviewPage::openTeam(const ReportTeam& team) {
    QPointer<DeskRepOverviewPage> self = this;
    auto* dialog = new RepTeamDialog(
        m_container, team,
        [self](const QString& id, const QString& name) {
            if (self) self->openProject(id, name);
        },
        [self](const QString& id, const QString& name) {
            if (self) self->openMember(id, name);
        });
    tlOpenDeskDialog(this, dialog);
}

// Overwrites an earlier selection, so at most one panel is open, and a project replaces a member
// as well as another project.
void DeskRepOverviewPage::openProject(const QString& id, const QString& name) {
    m_open = Selection{id, false, name};
    showPanel();
}

void DeskRepOverviewPage::openMember(const QString& id, const QString& name) {
    m_open = Selection{id, true, name};
    showPanel();
}

// Also the path taken by the panel's own close callback, hence deleteLater and not delete. The
// pointers are cleared at once, since the objects live on until the event loop runs and must not
// be handed out as the open panel meanwhile.
void DeskRepOverviewPage::closePanel() {
    m_open.reset();
    if (m_side) m_side->deleteLater();
    m_side = nullptr;
    m_projectPanel = nullptr;
    m_memberPanel = nullptr;
}

// Replaces the panel on show by one for m_open. Both typed pointers are cleared first and then one
// is set, so they tell which kind is open. The caller must set m_open before, as nothing happens
// without it.
void DeskRepOverviewPage::showPanel() {
    if (!m_open) return;
    if (m_side) m_side->deleteLater();
    m_projectPanel = nullptr;
    m_memberPanel = nullptr;
    QPointer<DeskRepOverviewPage> self = this;
    const auto close = [self] {
        if (self) self->closePanel();
    };
    QWidget* panel = nullptr;
    if (m_open->member) {
        // The archived switch is read at this moment and merged into a copy; m_period keeps the
        // chosen period.
        const MembersReportQuery period = m_period.copyWith({.archived = m_container.read(includeArchivedProvider)});
        auto* member = new DeskMemberReportPanel(
            m_container, m_open->id, m_open->name, period,
            [self](ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to) {
                if (!self) return;
                // Stored first for later panels, then passed on to the open one with the current
                // archived switch. The panel is tested because it may have been closed by then.
                self->m_period = self->m_period.copyWith({.duration = duration, .from = from, .to = to});
                if (self->m_memberPanel) {
                    self->m_memberPanel->setQuery(self->m_period.copyWith(
                        {.archived = self->m_container.read(includeArchivedProvider)}));
                }
            },
            close);
        m_memberPanel = member;
        panel = member;
    } else {
        auto* project = new DeskProjectReportPanel(m_container, m_open->id, m_open->name, close);
        m_projectPanel = project;
        panel = project;
    }
    // The key names the panel by kind and id, which identifies it among the page's children.
    panel->setObjectName(panelKey());
    // The side panel is given its own way to close, which ends in the same closePanel() as the
    // inner panel's callback, so m_open is cleared either way.
    m_side = reportSidePanel(this, panel, [this] { closePanel(); });
}

}  // namespace tallowen

#include "moc_reporting_overview_page.cpp"
