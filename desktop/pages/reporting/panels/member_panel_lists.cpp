/*
 * Builds three tabs of one member's report: a table of tasks, day cards of time logs and day cards
 * of activity. Each tab holds a report key and a StateWatcher; its rebuild() watches the provider
 * for that key and passes the value to a TlAnswer, which yields the data to show or null. Setters
 * store the new choice and run the watcher again. The two day tabs continue through showDays()
 * into a ReportDayList that makes cards as they are scrolled to, while the tasks tab narrows its
 * rows itself. A click on an entry or an opened row ends in the MemberOpenTask callback. The
 * constructors make the widgets first, then the watcher, then the text binding, because rebuild()
 * uses the widgets and the binding uses the watcher.
 */
#include "desktop/pages/reporting/panels/member_panel_lists.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "features/reporting/application/report_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace member_lists_icon {
constexpr TlIcon folderOpen{0xe2c8}, arrowForward{0xe5c8}, history{0xe889};
}  // namespace member_lists_icon

// Mouse events pass through the label to the ReportEntryLine beneath it, so a press on the words
// counts as a press on the whole line. The same attribute is set on the tags, pills and arrows for
// that reason.
TlLabel* partText(const QString& text, TlColorRole role = &TlColors::text, int weight = 400) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(tlTextRoles().body.withWeight(weight), role);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The small key tag after an entry, or nothing.
QWidget* keyTag(const std::optional<QString>& key) {
    // Callers may put the null straight into the part list, since ReportEntryLine skips null
    // parts.
    if (!key) return nullptr;
    auto* tag = new TlTag(*key, TlTone::gray);
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tag;
}

// The pill of an old or new value: tinted with its colour, or plain grey without one.
QWidget* valuePill(const AppLocalizations& l10n, const ActivityValue& value) {
    // A value without a name reads as the catalogue's word for none, so a change from nothing to
    // something still shows two pills.
    auto* pill = new TlPill(value->name.value_or(l10n.none()), TlTone::gray);
    const QColor color = colorFromHex(value->color.value_or(QString()), QColor());
    // An invalid colour is not applied, which leaves the pill in the gray tone it was made with.
    if (color.isValid()) pill->setColor(color);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pill;
}

// The hollow bullet of a day card's entry.
class EntryBullet : public QWidget {
public:
    // The circle drawn below spans 6 to 14 of the 20 pixels in height, so its centre sits at 10,
    // the middle. The 1.6 wide pen adds 0.8 on each side and still fits the box.
    EntryBullet() { setFixedSize(14, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(TlTheme::of(this).colors().primary, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 6, 8, 8));
    }
};

// One card of a day list: the day as a heading, then one bulleted line per entry.
QWidget* dayCard(const QObject* context, const QString& day, const QList<QWidget*>& entries) {
    // The layouts make the title, bullets and entries children of this column, so the entries need
    // no other owner and go when it is deleted.
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* title = new TlLabel(reportDayFormat(context)(day));
    title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    title->setAccessibleName(title->text());
    lines->addWidget(title);
    for (QWidget* entry : entries) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        // Aligned to the top so that the bullet stays beside the first row of an entry whose parts
        // wrap onto several.
        row->addWidget(new EntryBullet, 0, Qt::AlignTop);
        row->addWidget(entry, 1);
        lines->addLayout(row);
    }
    return reportBox(column);
}

// Shows a tab's days as cards: the loading or error face while the days of `key` are not there, `empty` when
// there are none, else a card a day (made again only when the days changed).
template <class Key, class Day>
void showDays(TlStateLayout* stack, ReportDayList* list, QObject* owner, TlAnswer<Key, QList<Day>>& answer,
              std::optional<QList<Day>>& built, const Key& key, const AsyncValue<QList<Day>>& days, const QString& asked,
              std::function<void()> retry, const std::function<QWidget*()>& empty,
              std::function<QWidget*(const Day&)> card) {
    // A null result means there are no days to show for this key yet. The pointer is read only
    // within this call; what must last longer is copied into `built` and into the card maker.
    const QList<Day>* shown = answer.take(key, days);
    if (!shown) {
        // Forgets the days shown before, because the stack now turns to another face. If the same
        // days come back, the comparison below must fail, or the cards would not be brought to the
        // front again.
        built.reset();
        tlShowAnswer(stack, owner, answer, {.rows = 6, .asked = asked, .retry = std::move(retry)});
        return;
    }
    // Same days as last time: the stack already shows their cards, or the empty face for an empty
    // list. Returning here also keeps the scroll position, which setCards() would put back to the
    // top.
    if (built && *built == *shown) return;
    built = *shown;
    if (built->isEmpty()) {
        // `empty` is called before this function returns and is not kept, so a caller's lambda may
        // capture its locals by reference. `card` is kept by the list and must not do that.
        stack->showState(empty());
        return;
    }
    // The maker owns copies of the card function and of the days, since the list calls it later,
    // while scrolling, when the arguments of this call are gone.
    list->setCards(int(built->size()),
                   [card = std::move(card), cards = *built](int index) { return card(cards[index]); });
    stack->showMain();
}

}  // namespace

// `search` must already be in lower case, as only the row's name is lowered here: "log" finds
// "Blog post", but "Log" would find nothing. An empty search lets each name through, and the
// filter then decides alone.
bool memberTaskMatches(const MemberTaskRow& row, const QString& search, MemberTaskFilter filter) {
    if (!search.isEmpty() && !row->name.toLower().contains(search)) return false;
    const QString status = row->statusName.value_or(QString()).toLower();
    switch (filter) {
    case MemberTaskFilter::all:
        return true;
    case MemberTaskFilter::completed:
        // The status is told by its name in any letter case, so "Done" and "DONE" both count. A
        // row without a status matches neither completed nor ongoing.
        return row->statusName && status == u"done";
    case MemberTaskFilter::ongoing:
        return row->statusName && status == u"doing";
    case MemberTaskFilter::overdue:
        // Independent of the status name: 1 day late matches, 0 does not.
        return row->daysOverdue > 0;
    }
    // Reached only by a value outside the four enumerators. The switch has no default, which lets
    // a compiler warn when a new filter is not handled.
    return true;
}

// Turns the attribute key of an activity entry into a translated label. A key not listed here is
// shown as it came with its underscores made spaces, so "story_points" reads "story points".
QString memberAttributeLabel(const AppLocalizations& l10n, const QString& attribute) {
    if (attribute == u"status") return l10n.deskColStatus();
    if (attribute == u"priority") return l10n.priority();
    if (attribute == u"phase") return l10n.anColPhase();
    if (attribute == u"start_date") return l10n.deskColStartDate();
    if (attribute == u"end_date") return l10n.deskColDueDate();
    if (attribute == u"name") return l10n.deskInsColName();
    if (attribute == u"description") return l10n.deskColDescription();
    return QString(attribute).replace(u'_', u' ');
}

// The line is one button whose content is child widgets in a wrapping layout. It takes the parts
// over as children, in the order given, and leaves out nulls.
ReportEntryLine::ReportEntryLine(const QList<QWidget*>& parts, QWidget* parent) : TlButtonBase(1.0, parent) {
    auto* wrap = new TlWrapLayout(this, 6, 4);
    wrap->setContentsMargins(6, 3, 6, 3);
    QStringList names;
    for (QWidget* part : parts) {
        if (!part) continue;
        wrap->addWidget(part);
        if (auto* label = qobject_cast<TlLabel*>(part)) names.append(label->text());
        else if (auto* badge = qobject_cast<TlBadgeLabel*>(part)) names.append(badge->label());
    }
    // The texts of the labels and badges are joined with spaces to give assistive tools one name
    // for the whole line. The button text itself is not drawn, as paintEvent() paints just the ink
    // and the focus mark, so the words do not appear twice.
    setText(names.join(u' '));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The height comes from the wrap layout, so a narrow panel that breaks the parts onto more rows
// gets a taller line. The 24 serves only when no layout is set.
int ReportEntryLine::heightForWidth(int width) const {
    return layout() ? layout()->heightForWidth(width) : 24;
}

QSize ReportEntryLine::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize(100, 24);
}

void ReportEntryLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half pixel inset keeps the smoothed edge of the rounded shape within the widget. The
    // parts are child widgets and are painted after this, on top of the ink.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    tlPaintInk(painter, this, shape, inkState());
    if (tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, shape);
}

// A scrolling column of cards that are made on demand, so a long period does not build all its
// days at once.
ReportDayList::ReportDayList(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(12);
    // The stretch stays the last item and takes the spare height, which holds a few short cards at
    // the top. fill() inserts new cards in front of it.
    column->addStretch(1);
    setWidget(m_column);
    viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which switches the background fill of the widget on.
    m_column->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
}

// Replaces all cards. Deleting a card also takes it out of the layout, so the column is back to
// its stretch alone and the insert positions start again at 0.
void ReportDayList::setCards(int count, MakeCard make) {
    for (QWidget* card : m_cards) delete card;
    m_cards.clear();
    m_count = count;
    m_make = std::move(make);
    // A move to 0 emits valueChanged, which already runs fill(); the count and maker are therefore
    // stored first. When the bar stood at 0 there is no signal, hence the call below. A second run
    // finds enough cards and adds nothing.
    verticalScrollBar()->setValue(0);
    fill();
}

void ReportDayList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A taller viewport may need more cards without any scrolling.
    fill();
}

// Adds cards and removes none, so it can be called at any time. With the bar at 300 and a viewport
// 500 high the target is 300 + 2 * 500 = 1300; cards of 240 plus 12 spacing count 252 each, so
// five reach 1260 and a sixth is made. A viewport not yet laid out counts as 200 high, which gives
// a target of at least 400.
void ReportDayList::fill() {
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    // Cards are made until they reach a screen below what is in view.
    const int wanted = verticalScrollBar()->value() + 2 * std::max(viewport()->height(), 200);
    // Works from size hints because a card just made has no geometry yet. The floor of 1 keeps the
    // sum growing even for a card that reports no height.
    const auto tall = [column](const QWidget* card) {
        return std::max({card->sizeHint().height(), card->minimumHeight(), 1}) + column->spacing();
    };
    int bottom = 0;
    for (QWidget* card : m_cards) bottom += tall(card);
    while (int(m_cards.size()) < m_count && bottom < wanted) {
        // The number of cards made so far is both the index of the next day and its position in
        // the layout, so m_cards has to stay in step with the column.
        QWidget* card = m_make(int(m_cards.size()));
        column->insertWidget(int(m_cards.size()), card);
        m_cards.append(card);
        bottom += tall(card);
    }
}

// Makes one clickable line per log of the day. A missing task or project name is replaced by
// kReportNoValue, so the sentence stays whole.
QWidget* memberTimeLogCard(QWidget* owner, const MemberTimeLogDay& day, const MemberOpenTask& openTask) {
    const AppLocalizations& l10n = tlCatalogue(owner);
    QList<QWidget*> entries;
    for (const MemberTimeLogEntry& entry : day.items) {
        auto* line = new ReportEntryLine({partText(l10n.deskRmdLogged(entry->time, entry->taskName.value_or(kReportNoValue),
                                                                      entry->projectName.value_or(kReportNoValue))),
                                          keyTag(entry->taskKey)});
        const QString projectId = entry->projectId;
        const QString taskId = entry->taskId;
        // The ids and the callback are captured by value, as the click comes long after `entry`
        // and `openTask` have gone out of scope. With `owner` as context the connection also ends
        // when the owner is destroyed.
        QObject::connect(line, &QAbstractButton::clicked, owner, [openTask, projectId, taskId] { openTask(projectId, taskId); });
        entries.append(line);
    }
    return dayCard(owner, day.day, entries);
}

// Makes one clickable line per change, which reads in order: the attribute changed, the old value,
// an arrow, the new value, the task with its project, and the key if there is one.
QWidget* memberActivityCard(QWidget* owner, const MemberActivityDay& day, const MemberOpenTask& openTask) {
    const AppLocalizations& l10n = tlCatalogue(owner);
    QList<QWidget*> entries;
    for (const MemberActivityEntry& entry : day.items) {
        auto* arrow = new TlGlyph(member_lists_icon::arrowForward, 16, &TlColors::text3, 0);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* line = new ReportEntryLine({
            partText(l10n.deskRmdChanged(memberAttributeLabel(l10n, entry->attribute))),
            valuePill(l10n, entry->from),
            arrow,
            valuePill(l10n, entry->to),
            partText(l10n.deskRmdOnTask(entry->taskName.value_or(kReportNoValue), entry->projectName.value_or(kReportNoValue)),
                     &TlColors::text2),
            keyTag(entry->taskKey),
        });
        const QString projectId = entry->projectId;
        const QString taskId = entry->taskId;
        // Opens the task of the change; as in the time log card, the handler holds its own copies.
        QObject::connect(line, &QAbstractButton::clicked, owner, [openTask, projectId, taskId] { openTask(projectId, taskId); });
        entries.append(line);
    }
    return dayCard(owner, day.day, entries);
}

MemberTasksTab::MemberTasksTab(Container& container, const MemberReportKey& key, MemberTaskFilter filter,
                               std::function<void(MemberTaskFilter)> onFilter, MemberOpenTask openTask,
                               QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_key(key),
      m_filter(filter),
      m_onFilter(std::move(onFilter)),
      m_openTask(std::move(openTask)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* toolbarHolder = new QWidget;
    auto* toolbar = new TlWrapLayout(toolbarHolder, 8, 8);
    toolbar->setContentsMargins(0, 0, 0, 0);
    m_search = new DeskSearchField(QString(), QString(), 220);
    toolbar->addWidget(m_search);
    m_projectChip = new DeskMenuChip(QString(), member_lists_icon::folderOpen, false, {});
    toolbar->addWidget(m_projectChip);
    m_filterChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    toolbar->addWidget(m_filterChip);
    column->addWidget(toolbarHolder);

    auto* area = new QWidget;
    m_table = new TlDataTable<MemberTaskRow>;
    m_table->setRowHeight(42);
    m_table->setRowKey([](const MemberTaskRow& r) { return r->id; });
    // The callback takes the project id first and the task id second, the same order as in the day
    // cards.
    m_table->onOpen([this](const MemberTaskRow& r) { m_openTask(r->projectId, r->id); });
    m_stack = new TlStateLayout(area, m_table);
    column->addWidget(area, 1);

    // The handler uses m_watcher, which is made a few lines below, so the search text must not
    // change before that.
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        // Trimmed and lowered once here, in the form memberTaskMatches() expects.
        m_searchText = text.trimmed().toLower();
        m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

void MemberTasksTab::setKey(const MemberReportKey& key) {
    // An equal key would give the same request, so the rebuild is spared.
    if (key == m_key) return;
    m_key = key;
    m_watcher->rebuild();
}

// Stores the filter without calling m_onFilter, so an owner can call this from that callback
// without starting a loop.
void MemberTasksTab::setFilter(MemberTaskFilter filter) {
    m_filter = filter;
    m_watcher->rebuild();
}

// An empty optional stands for all projects.
void MemberTasksTab::chooseProject(const std::optional<QString>& projectId) {
    m_project = projectId;
    m_watcher->rebuild();
}

// Settles the project choice first, as the chip and the task request both depend on it, then fills
// the filter chip and last the table.
void MemberTasksTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_search->setHint(l10n.deskRpdSearch());

    const AsyncValue<QList<ProjectsReportRow>> projects = m_watcher->watch(memberProjectsProvider(m_key.teamMemberId));
    // While the projects are loading or have failed the list is empty and the menu offers just the
    // entry for all projects. m_project is kept meanwhile, because a choice is dropped only
    // against a list that has arrived.
    const QList<ProjectsReportRow> list = projects.hasValue() ? projects.value() : QList<ProjectsReportRow>();
    std::optional<QString> chosenName;
    for (const ProjectsReportRow& p : list) {
        if (m_project && p->id == *m_project) chosenName = p->name;
    }
    // A project that left the member's list no longer filters: the chip and the request agree again.
    if (m_project && projects.hasValue() && !chosenName) m_project.reset();
    // Built after the choice may have been dropped, so this entry is marked as selected in that
    // case too.
    QList<DeskChoice> projectChoices = {DeskChoice{l10n.deskRmdAllProjects(), !m_project, [this] { chooseProject(std::nullopt); }}};
    for (const ProjectsReportRow& p : list) {
        const QString id = p->id;
        projectChoices.append(DeskChoice{p->name, m_project == id, [this, id] { chooseProject(id); }});
    }
    m_projectChip->setLabel(chosenName.value_or(l10n.deskRmdAllProjects()));
    m_projectChip->setActive(chosenName.has_value());
    m_projectChip->setChildren(projectChoices);

    const auto filterLabel = [&l10n](MemberTaskFilter f) {
        switch (f) {
        case MemberTaskFilter::all:
            return l10n.deskRmdAllTasks();
        case MemberTaskFilter::completed:
            return l10n.completedTasks();
        case MemberTaskFilter::ongoing:
            return l10n.deskRoColOngoing();
        case MemberTaskFilter::overdue:
            return l10n.deskOverdue();
        }
        return QString();
    };
    QList<DeskChoice> filters;
    for (MemberTaskFilter f : {MemberTaskFilter::all, MemberTaskFilter::completed, MemberTaskFilter::ongoing,
                               MemberTaskFilter::overdue}) {
        // A tap only reports the filter through m_onFilter. m_filter, and with it the chip and the
        // rows, changes when setFilter() is called; without a callback the tap has no effect.
        filters.append(DeskChoice{filterLabel(f), f == m_filter, [this, f] {
                                      if (m_onFilter) m_onFilter(f);
                                  }});
    }
    m_filterChip->setLabel(filterLabel(m_filter));
    m_filterChip->setActive(m_filter != MemberTaskFilter::all);
    m_filterChip->setChildren(filters);

    m_table->setColumns(memberTaskColumns(this, true));
    m_table->setAccessibleName(l10n.deskInsSegTasks());
    // The project is part of the request key, so another project means another request. The search
    // text and the filter are not: they are applied to the rows already received, and typing asks
    // for nothing new.
    const MemberPeriodTasksKey key{m_key, m_project};
    const QList<MemberTaskRow>* tasks = m_answer.take(key, m_watcher->watch(memberPeriodTasksProvider(key)));
    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 6, .asked = tlAsked({reportAsked(l10n, QString(), m_key.period), chosenName.value_or(QString())}),
                  .retry = [this, key] { m_container.invalidate(*memberPeriodTasksProvider(key)); }});
    // With no rows to show the table keeps its old content, and the stack has already been told
    // what to show.
    if (!tasks) return;
    QList<MemberTaskRow> shown;
    for (const MemberTaskRow& row : *tasks) {
        if (memberTaskMatches(row, m_searchText, m_filter)) shown.append(row);
    }
    // Serves both an answer without tasks and one whose rows were all dropped by the search or the
    // filter.
    m_table->setEmptyView(new TlEmptyState(l10n.deskInsNothing(), {.icon = TlIcons::taskAlt, .compact = true}));
    m_table->setRows(shown);
}

MemberTimeLogsTab::MemberTimeLogsTab(Container& container, const MemberReportKey& key, MemberOpenTask openTask,
                                     QWidget* parent)
    : QWidget(parent), m_container(container), m_key(key), m_openTask(std::move(openTask)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* toolbar = new QHBoxLayout;
    m_chip = new DeskMenuChip(QString(), TlIcon(), false, {});
    toolbar->addWidget(m_chip);
    toolbar->addStretch(1);
    column->addLayout(toolbar);
    auto* area = new QWidget;
    m_days = new ReportDayList;
    m_stack = new TlStateLayout(area, m_days);
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_built.reset();  // the cards' texts are made anew in the new language
        m_watcher->rebuild();
    });
}

void MemberTimeLogsTab::setKey(const MemberReportKey& key) {
    if (key == m_key) return;
    m_key = key;
    m_watcher->rebuild();
}

// Takes both flags together, so one change makes one rebuild. Both may be off; that pair is passed
// on in the key like the others.
void MemberTimeLogsTab::setBillable(bool billable, bool nonBillable) {
    m_billable = billable;
    m_nonBillable = nonBillable;
    m_watcher->rebuild();
}

void MemberTimeLogsTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_chip->setLabel(l10n.billable());
    // Lit as soon as the logs are narrowed: with both flags on it is inactive, with one or none on
    // it is active.
    m_chip->setActive(!(m_billable && m_nonBillable));
    // The handlers read the flags when tapped, not when the menu was made. The menu stays open
    // between taps, so a second tap builds on the first.
    m_chip->setChildren({
        DeskChoice{.label = l10n.billable(), .selected = m_billable,
                   .onTap = [this] { setBillable(!m_billable, m_nonBillable); }, .checkBox = true, .keepsOpen = true},
        DeskChoice{.label = l10n.nonBillable(), .selected = m_nonBillable,
                   .onTap = [this] { setBillable(m_billable, !m_nonBillable); }, .checkBox = true, .keepsOpen = true},
    });
    // The flags belong to the key, so each combination is a request of its own, unlike the task
    // filter, which works on rows already there.
    const MemberTimeLogsKey key{m_key, m_billable, m_nonBillable};
    const AsyncValue<QList<MemberTimeLogDay>> days = m_watcher->watch(memberTimeLogsProvider(key));
    // Named only when the flags differ: billable alone gives the billable label, non-billable
    // alone the other, and both on or both off give no extra words.
    const QString billableAsked = m_billable == m_nonBillable ? QString() : m_billable ? l10n.billable() : l10n.nonBillable();
    showDays<MemberTimeLogsKey, MemberTimeLogDay>(
        m_stack, m_days, this, m_answer, m_built, key, days,
        tlAsked({reportAsked(l10n, QString(), m_key.period), billableAsked}),
        [this, key] { m_container.invalidate(*memberTimeLogsProvider(key)); },
        [&l10n] {
            // The catalogue is captured by reference, which holds because showDays() calls this
            // before it returns.
            return new TlEmptyState(l10n.deskRmdNoLogs(), {.icon = TlIcons::schedule, .compact = true});
        },
        [this](const MemberTimeLogDay& day) { return memberTimeLogCard(this, day, m_openTask); });
}

MemberActivityTab::MemberActivityTab(Container& container, const MemberReportKey& key, MemberOpenTask openTask,
                                     QWidget* parent)
    : QWidget(parent), m_container(container), m_key(key), m_openTask(std::move(openTask)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget;
    m_days = new ReportDayList;
    m_stack = new TlStateLayout(area, m_days);
    column->addWidget(area, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The days are the same after a change of language, so without this reset showDays() would
        // return early and leave the old texts standing.
        m_built.reset();
        m_watcher->rebuild();
    });
}

void MemberActivityTab::setKey(const MemberReportKey& key) {
    if (key == m_key) return;
    m_key = key;
    m_watcher->rebuild();
}

void MemberActivityTab::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The retry handler below captures this copy, so it repeats the request it was made for even
    // if setKey() has since moved m_key on.
    const MemberReportKey key = m_key;
    const AsyncValue<QList<MemberActivityDay>> days = m_watcher->watch(memberActivitiesProvider(key));
    showDays<MemberReportKey, MemberActivityDay>(
        m_stack, m_days, this, m_answer, m_built, key, days, reportAsked(l10n, QString(), key.period),
        [this, key] { m_container.invalidate(*memberActivitiesProvider(key)); },
        [&l10n] {
            return new TlEmptyState(l10n.deskRmdNoActivity(), {.icon = member_lists_icon::history, .compact = true});
        },
        [this](const MemberActivityDay& day) { return memberActivityCard(this, day, m_openTask); });
}

}  // namespace tallowen

#include "moc_member_panel_lists.cpp"
