/*
 * Shows the projects' progress as five figure cards, a filter row and a paged table, all driven by
 * one query, m_query. A click, search, sort or page request goes through change(), which stores
 * the new query and runs the watcher. The watcher calls rebuild(), which writes texts, chips,
 * cards and table from the query and the answer that belongs to it. Columns are made again only
 * when the language changes, so their cells carry copies of what they use. The five cards are
 * described by parallel arrays in the constructor and in rebuild(), which must keep the same
 * order.
 */
#include "desktop/pages/reporting/reports/progress_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_project_tab.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "features/reporting/application/task_report_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTrendingUp{0xe8e5};

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a range is added. Until it has a case, such a value would fall through to an empty label.
QString rangeLabel(const AppLocalizations& l10n, ProgressRange range) {
    switch (range) {
    case ProgressRange::noTasks:
        return l10n.deskRgNoTasks();
    case ProgressRange::quarter:
        return QStringLiteral("0\u201325%");
    case ProgressRange::half:
        return QStringLiteral("26\u201350%");
    case ProgressRange::threeQuarters:
        return QStringLiteral("51\u201375%");
    case ProgressRange::full:
        return QStringLiteral("76\u2013100%");
    }
    return {};
}

// The words and colour of one confidence level travel together, so that the dot and the text
// beside it in the confidence column can't disagree.
struct Tone {
    QString label;
    TlColorRole color;
};

// A project without a confidence gets the muted "not set" tone. The labels are the same catalogue
// entries that name the cards, so a card and the rows it counts read alike.
Tone toneOf(const AppLocalizations& l10n, const std::optional<Confidence>& confidence) {
    if (!confidence) return {l10n.deskRgNotSet(), &TlColors::text3};
    switch (*confidence) {
    case Confidence::green:
        return {l10n.anStatOnTrack(), &TlColors::green};
    case Confidence::amber:
        return {l10n.anStatAtRisk(), &TlColors::amber};
    case Confidence::red:
        return {l10n.anStatOffTrack(), &TlColors::redText};
    }
    return {l10n.deskRgNotSet(), &TlColors::text3};
}

// The stretches above and below keep one or two lines centred in the row's height. `bottom` may be
// null, for a cell with a single line. The holder lets mouse events through, so a press on the
// text goes to what lies beneath it.
QWidget* lines(QWidget* top, QWidget* bottom) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addStretch(1);
    column->addWidget(top);
    if (bottom) column->addWidget(bottom);
    column->addStretch(1);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

QWidget* percentCell(const AppLocalizations& l10n, const ProgressRow& row) {
    // No percent means the project has no tasks, which is not the same as 0: a project with tasks
    // but none finished still gets a bar, an empty one, and the text "0%".
    if (!row->percent) {
        TlLabel* none = reportText(l10n.deskRgNoTasks(), &TlColors::text3);
        QFont font = none->font();
        font.setItalic(true);
        none->setFont(font);
        return none;
    }
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 8, 0);
    line->setSpacing(8);
    // Dividing by 100.0 keeps the fraction: 45 becomes 0.45, where an integer division would give
    // 0 for everything below 100.
    auto* bar = new TlProgressBar(*row->percent / 100.0, 6);
    line->addWidget(bar, 1, Qt::AlignVCenter);
    TlLabel* value = reportText(QString::number(*row->percent) + u'%', &TlColors::text, 700);
    // The number stands in a column as wide as "100%": every row's track is as long, so equal fractions draw
    // equal bars.
    value->setWidestText(QStringLiteral("100%"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(value);
    holder->setToolTip(l10n.deskRqGroupTasks(row->doneTasks, row->totalTasks));
    return holder;
}

}  // namespace

QString DeskRepProgressPage::rowLocation(const ProgressRow& row) {
    return deskProjectLocation(row->id, DeskProjectTab::insights);
}

DeskRepProgressPage::DeskRepProgressPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    // This column is installed on the page at once, so the widgets added to it below become the
    // page's children and are deleted with it.
    QVBoxLayout* column = reportPageColumn(this);
    m_title = reportPageTitle();
    column->addWidget(m_title);

    // The cards count the projects by their delivery confidence (not by the health set in their settings,
    // which Project Health counts): the caption over them says so.
    m_cardsCaption = new TlLabel;
    m_cardsCaption->setFixedStyle(tlTextRoles().captionStrong, &TlColors::text3);
    column->addWidget(m_cardsCaption);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // The pair is what a card asks for: a confidence, and whether to show projects without one.
    // {nullopt, false} is the total and lifts the confidence filter, while {nullopt, true} is "not
    // set". The order must match `labels`, `picks` and `values` in rebuild(), which reach the
    // cards by index.
    const std::pair<TlColorRole, std::pair<std::optional<Confidence>, bool>> kinds[] = {
        {&TlColors::text, {std::nullopt, false}},
        {&TlColors::green, {Confidence::green, false}},
        {&TlColors::amber, {Confidence::amber, false}},
        {&TlColors::redText, {Confidence::red, false}},
        {&TlColors::text3, {std::nullopt, true}},
    };
    for (const auto& kind : kinds) {
        const std::optional<Confidence> confidence = kind.second.first;
        const bool unset = kind.second.second;
        auto* card = new ReportFigureCard(kind.first, true);
        m_cards.append(card);
        cards->addWidget(card, 1);
        connect(card, &QAbstractButton::clicked, this, [this, confidence, unset] {
            // Both fields are set together, so choosing "on track" after "not set" also turns
            // `unset` off; left on, the two would contradict each other.
            change([confidence, unset](const ProgressQuery& q) {
                return q.copyWith({.confidence = std::optional(confidence), .unset = unset});
            });
        });
    }
    column->addLayout(cards);

    auto* filterHolder = new QWidget;
    auto* filters = new TlWrapLayout(filterHolder, 8, 8);
    m_search = new DeskSearchField(QString(), QString(), 220);
    m_range = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_blockers = new TlChip(QString());
    filters->addWidget(m_search);
    filters->addWidget(m_range);
    filters->addWidget(m_blockers);
    column->addWidget(filterHolder);

    m_area = new QWidget;
    auto* box = new ReportTableBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 8);
    boxColumn->setSpacing(4);
    m_table = new TlDataTable<ProgressRow>;
    m_table->setRowHeight(56);
    // The project's id identifies a row from one answer to the next, so it has to be unique within
    // a page.
    m_table->setRowKey([](const ProgressRow& r) { return r->id; });
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const ProgressRow& r) { m_container.read(deskRouterProvider)->go(rowLocation(r)); });
    boxColumn->addWidget(m_table, 1);
    m_pager = new DeskPager(1, 20, 0, {10, 20, 50, 100});
    boxColumn->addWidget(m_pager);
    // The state layout switches m_area between the box with table and pager and a state view, such
    // as the one shown when loading fails; stateView() returns the latter.
    m_stack = new TlStateLayout(m_area, box);
    column->addWidget(m_area, 1);

    m_note = new TlLabel;
    m_note->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    column->addWidget(m_note);

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        change([text](const ProgressQuery& q) { return q.copyWith({.search = text}); });
    });
    connect(m_blockers, &QAbstractButton::clicked, this, [this] {
        change([](const ProgressQuery& q) { return q.copyWith({.hasBlockers = !q->hasBlockers}); });
    });
    // The column's key goes into the query unchanged as the sort field, so the keys given in
    // updateColumns() are also the names the report is sorted by. Renaming one changes the
    // request.
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        change([sort](const ProgressQuery& q) {
            return q.copyWith({.sortField = std::optional(sort.key), .isAscending = sort.ascending});
        });
    });
    connect(m_pager, &DeskPager::pageRequested, this,
            [this](int page) { change([page](const ProgressQuery& q) { return q.copyWith({.page = page}); }); });
    // A page number means other rows under another size: page 3 starts at row 41 with 20 rows a
    // page, but at row 101 with 50. A new size therefore starts again from page 1.
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        change([size](const ProgressQuery& q) { return q.copyWith({.page = 1, .size = size}); });
    });

    // The watcher comes after the widgets because rebuild() writes to nearly all of them, and
    // before tlBindTexts because the text callback uses it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // Emptying this makes updateColumns() build the columns again even when two languages
        // share the word it compares.
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

DeskRepProgressPage::~DeskRepProgressPage() = default;

QWidget* DeskRepProgressPage::stateView() const {
    return m_stack->stateView();
}

void DeskRepProgressPage::change(const std::function<ProgressQuery(const ProgressQuery&)>& change) {
    const ProgressQuery next = change(m_query);
    // An equal query changes nothing on the page, so no pass is run; asking for the page already
    // shown ends here.
    if (next == m_query) return;
    m_query = next;
    m_watcher->rebuild();
}

void DeskRepProgressPage::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // rebuild() calls this on every pass, also for a mere search or page change. The translated
    // percent header stands for the language the columns were built in, and while it is unchanged
    // the columns stay as they are.
    if (m_columnsFor == l10n.deskRgColPercent()) return;
    m_columnsFor = l10n.deskRgColPercent();
    // The cells are made long after this method has returned, so they hold a share in the
    // catalogue instead of the local reference `l10n`. The container is held by plain pointer and
    // has to outlive the table.
    const std::shared_ptr<const AppLocalizations> catalogue = tlCatalogueHandle(this);
    Container* container = &m_container;
    const QLocale locale = tlLocale(this);
    QList<TlColumn<ProgressRow>> columns;
    // The name column is the one without `.movable`, unlike the columns after it.
    columns.append({.key = QStringLiteral("name"), .label = l10n.project(),
                    .cell = [](const ProgressRow& r, QWidget*) { return reportText(r->name, &TlColors::text, 600); },
                    .width = 280, .sortable = true, .resizable = true});
    columns.append({.key = QStringLiteral("client"), .label = l10n.deskColClient(),
                    .cell = [](const ProgressRow& r, QWidget*) { return reportCellOrDashes(r->client); },
                    .width = 180, .sortable = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("percent"), .label = l10n.deskRgColPercent(),
                    .cell = [catalogue](const ProgressRow& r, QWidget*) { return percentCell(*catalogue, r); },
                    .width = 170, .sortable = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("blocked"), .label = l10n.deskRgColBlocked(),
                    .cell = [catalogue](const ProgressRow& r, QWidget*) -> QWidget* {
                        // Zero blocked tasks show as dashes, so the red figures stand out when the
                        // column is scanned.
                        TlLabel* label = r->blocked >= 1 ? reportText(QString::number(r->blocked), &TlColors::redText, 700)
                                                         : reportText(kReportNoValue, &TlColors::text3);
                        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        if (r->blocked >= 1) {
                            // Mouse events are turned on just for a label with a figure, because
                            // Qt shows a tooltip only for a widget the pointer can reach.
                            label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                            label->setToolTip(catalogue->deskRgBlockedTip(r->blocked));
                        }
                        return label;
                    },
                    .width = 110, .numeric = true, .sortable = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("confidence"), .label = l10n.deskRgColConfidence(),
                    .cell = [catalogue](const ProgressRow& r, QWidget*) {
                        const Tone tone = toneOf(*catalogue, r->confidence);
                        auto* top = new QWidget;
                        auto* line = new QHBoxLayout(top);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->setSpacing(7);
                        line->addWidget(new ReportDotMark(tone.color), 0, Qt::AlignVCenter);
                        line->addWidget(reportText(tone.label, tone.color, 600), 1);
                        // Without a note this stays null, and lines() then centres the confidence
                        // alone.
                        TlLabel* note = nullptr;
                        if (r->note) {
                            note = reportText(*r->note, &TlColors::text3);
                            note->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
                        }
                        return lines(top, note);
                    },
                    .width = 240, .sortable = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("updated"), .label = l10n.deskInsColUpdated(),
                    .cell = [catalogue, container, locale](const ProgressRow& r, QWidget*) -> QWidget* {
                        if (!r->updatedAt) return reportText(kReportNoValue, &TlColors::text3);
                        // The present time is read when the cell is made, from the clock provider
                        // and not the system directly. The relative text is fixed from then on and
                        // moves forward when the cell is made again.
                        const QDateTime now = (*container->read(clockProvider)).now();
                        TlLabel* when = reportText(relativeTime(*catalogue, *r->updatedAt, now, locale), &TlColors::text3);
                        when->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
                        TlLabel* by = nullptr;
                        if (r->updatedBy) {
                            by = reportText(catalogue->deskRgBy(*r->updatedBy), &TlColors::text3);
                            by->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
                        }
                        return lines(when, by);
                    },
                    .width = 180, .sortable = true, .resizable = true, .movable = true});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskProgressTracking());
}

void DeskRepProgressPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // This reference is good for the whole pass because m_query is replaced only in change(), and
    // the handlers made here call that later, on a click.
    const auto& q = *m_query;
    m_title->setText(l10n.deskProgressTracking());
    m_title->setAccessibleName(m_title->text());
    m_search->setHint(l10n.deskRgSearch());

    m_range->setLabel(q.range ? rangeLabel(l10n, *q.range) : l10n.deskRgAnyPercent());
    m_range->setActive(q.range.has_value());
    // "Any percent" hands over an empty range explicitly, which lifts the filter. The entries are
    // made anew on each pass because their check marks follow the query.
    QList<DeskChoice> ranges{{l10n.deskRgAnyPercent(), !q.range, [this] {
                                  change([](const ProgressQuery& p) {
                                      return p.copyWith({.range = std::optional<ProgressRange>()});
                                  });
                              }}};
    for (ProgressRange range : kProgressRanges) {
        ranges.append({rangeLabel(l10n, range), q.range == range, [this, range] {
                           change([range](const ProgressQuery& p) { return p.copyWith({.range = range}); });
                       }});
    }
    m_range->setChildren(ranges);
    m_blockers->setText(l10n.deskRgBlockers());
    m_blockers->setAccessibleName(l10n.deskRgBlockers());
    m_blockers->setSelected(q.hasBlockers);
    updateColumns();
    // The arrow in the header is drawn from the query and not from the click, so it shows the
    // order that was asked for. Without a sort field no column is marked.
    m_table->setSort(q.sortField ? std::optional(TlSort{*q.sortField, q.isAscending}) : std::nullopt);

    // `report` is null while there is nothing to show for the query. Watching the provider of this
    // very query ties the page to its answer, so a later change of that answer brings another
    // pass.
    const ProgressReport* report = m_answer.take(m_query, m_watcher->watch(progressReportProvider(m_query)));
    // A project's delivery confidence, in the words the project's settings and Project Health give it.
    m_cardsCaption->setText(l10n.deskRgColConfidence());
    const QString labels[] = {l10n.deskRgTotal(), l10n.anStatOnTrack(), l10n.anStatAtRisk(), l10n.anStatOffTrack(),
                              l10n.deskRgNotSet()};
    const std::pair<std::optional<Confidence>, bool> picks[] = {
        {std::nullopt, false}, {Confidence::green, false}, {Confidence::amber, false}, {Confidence::red, false},
        {std::nullopt, true}};
    for (int i = 0; i < int(m_cards.size()); ++i) {
        m_cards[i]->setLabel(labels[i]);
        // Both halves have to match. With no confidence chosen and `unset` false the total card is
        // the selected one; with `unset` true it is "not set", although the confidence is empty in
        // both cases.
        m_cards[i]->setSelected(q.confidence == picks[i].first && q.unset == picks[i].second);
        // The value stays empty without a report, so the cards show a dash and not a 0 that would
        // read as a real count.
        std::optional<int> value;
        if (report) {
            const ProgressSummary& s = (*report)->summary;
            const int values[] = {s->total, s->onTrack, s->atRisk, s->offTrack, s->notSet};
            value = values[i];
        }
        m_cards[i]->setValue(value);
    }
    // Without a report this counts as 0, which hides the note instead of leaving an old number
    // under the table.
    const int archived = report ? (*report)->summary->archivedExcluded : 0;
    m_note->setVisible(archived > 0);
    if (archived > 0) m_note->setText(l10n.deskRgArchivedExcluded(archived));

    // Retry holds the query as it was in this pass, so it asks again for exactly the request whose
    // state is on show.
    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 8, .asked = tlAsked({tlAskedSearch(l10n, q.search), tlAskedPage(l10n, q.page)}),
                  .retry = [this, failed = m_query] { m_container.invalidate(*progressReportProvider(failed)); }});
    // The rows and the pager are written only from a report; until one is there they keep their
    // last contents.
    if (!report) return;
    // The hint below the title is given only when the query is filtered, as without a filter there
    // is nothing the user could loosen.
    m_table->setEmptyView(new TlEmptyState(
        l10n.deskRqEmptyTitle(),
        {.message = m_query.isFiltered() ? l10n.deskRqEmptyBody() : QString(), .icon = kTrendingUp, .compact = true}));
    m_table->setRows((*report)->rows);
    m_pager->setValues(q.page, q.size, (*report)->total);
}

}  // namespace tallowen

#include "moc_progress_page.cpp"
