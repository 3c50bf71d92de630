/*
 * Shows the projects report as a paged table or as foldable groups, both fed by one query,
 * m_query. Search, filters, sorting and paging go through change(), which runs the watcher;
 * rebuild() then writes the controls and the view in use from the query. Cells of the table call
 * back into the page to edit a status, health, category or date, and a successful edit drops the
 * fetched reports so that they are asked for again. The grouped view has its own watcher and is
 * handed the query with the chosen grouping. Opening a project in either view puts its panel at
 * the side.
 */
#include "desktop/pages/reporting/reports/projects_report_page.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/json/iso_date.h"
#include "core/realtime/socket_commands.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/reporting/panels/project_panel.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/utils/desk_refresh_on.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/projects/application/project_list_state.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "core/widgets/tl_date_sheet.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "features/time/application/time_entries_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace projects_report_icon {
constexpr TlIcon arrowDropDown{0xe5c5}, viewColumn{0xe8ec};
}  // namespace projects_report_icon

// The order here is the order of the table. It also feeds the column chooser and the search for
// the sorted column. A new key needs its own branch in the header and cell functions below, since
// both end in the manager column for a key they don't test.
const QStringList kProjectsReportColumns = {QStringLiteral("name"),     QStringLiteral("time"),     QStringLiteral("progress"),
                              QStringLiteral("activity"), QStringLiteral("status"),   QStringLiteral("priority"),
                              QStringLiteral("dates"),    QStringLiteral("left"),     QStringLiteral("health"),
                              QStringLiteral("category"), QStringLiteral("update"),   QStringLiteral("client"),
                              QStringLiteral("team"),     QStringLiteral("manager")};
// These columns start hidden and can be brought back in the chooser. The name isn't among them and
// couldn't be hidden this way, as shownColumns() adds it regardless.
const QSet<QString> kInitiallyHidden = {QStringLiteral("update"), QStringLiteral("client"), QStringLiteral("team"),
                                        QStringLiteral("manager"), QStringLiteral("activity")};

// The last return serves "manager" without testing for it, so an unknown key would also be headed
// as the manager column.
QString projectsReportHeader(const QString& key, const AppLocalizations& l10n) {
    if (key == u"name") return l10n.deskInsColName();
    if (key == u"time") return l10n.deskRqColEstActual();
    if (key == u"progress") return l10n.deskColTasksProgress();
    if (key == u"activity") return l10n.deskRqColLastActivity();
    if (key == u"status") return l10n.deskColStatus();
    if (key == u"priority") return l10n.priority();
    if (key == u"dates") return l10n.deskDupDates();
    if (key == u"left") return l10n.deskRoColDaysLeft();
    if (key == u"health") return l10n.health();
    if (key == u"category") return l10n.deskColCategory();
    if (key == u"update") return l10n.deskRqColUpdate();
    if (key == u"client") return l10n.deskColClient();
    if (key == u"team") return l10n.deskRqColTeam();
    return l10n.deskRqColManager();
}

// Translates a column key into the field name the report is sorted by, for example "team" into
// "team_name". An empty result marks the column as not sortable: the column's flag, the sort
// handler and the lookup of the header arrow rely on this one answer.
std::optional<QString> sortFieldOf(const QString& key) {
    if (key == u"name") return QStringLiteral("name");
    if (key == u"status") return QStringLiteral("status_id");
    if (key == u"health") return QStringLiteral("project_health");
    if (key == u"category") return QStringLiteral("category_name");
    if (key == u"client") return QStringLiteral("client");
    if (key == u"team") return QStringLiteral("team_name");
    return std::nullopt;
}

// These are starting widths, as the columns can be resized. Status and health start at 140 and may
// be widened in projectsReportColumn() to fit their longest choice.
double widthOf(const QString& key) {
    if (key == u"name") return 260;
    if (key == u"time") return 180;
    if (key == u"progress") return 190;
    if (key == u"activity" || key == u"update") return 240;
    if (key == u"dates") return 200;
    return 140;
}

ProjectsReportCells::Choice choiceOf(const QString& id, const QString& name, const std::optional<QString>& color) {
    return {id, name, color};
}

template <class T>
QList<T> loaded(const AsyncValue<QList<T>>& value) {
    // A list that isn't there yet counts as empty, so the page can be built at once with filters
    // and menus that have no choices, and be filled on a later pass.
    return value.hasValue() ? value.value() : QList<T>();
}

// The progress bar of a row or group: done, doing, to do; one full track without tasks.
QWidget* progressBar(int done, int doing, int todo, const QString& tip, int width = 0) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 8, 0);
    auto* bar = new DeskTaskBar(done, doing, todo, DeskTaskBar::Empty::track);
    if (!tip.isEmpty()) bar->setToolTip(tip);
    // With the default width of 0 the bar stretches over the cell; a positive width fixes it and
    // takes the stretch away.
    if (width > 0) bar->setFixedWidth(width);
    line->addWidget(bar, width > 0 ? 0 : 1, Qt::AlignVCenter);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

// A date of the dates cell: a small rounded button that opens the picker.
class DateButton : public TlButtonBase {
public:
    DateButton(const QString& text, std::function<void()> open) : TlButtonBase(1.0) {
        setFocusPolicy(Qt::NoFocus);  // the cell's own press offers both dates
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(4, 2, 4, 2);
        // The day takes its own width (a cell text would take none here and show nothing), and is cut only
        // when the column is narrower than both days.
        TlLabel* day = reportText(text, text == kReportNoValue ? &TlColors::text3 : &TlColors::text);
        day->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        line->addWidget(day);
        // The button's text is not what appears on the page: the label inside shows the day, and
        // paintEvent draws just the ink.
        setText(text);
        setAccessibleName(text);
        connect(this, &DateButton::clicked, this, [open = std::move(open)] { open(); });
    }

protected:
    // Draws the hover and press ink in the rounded shape. The label is a child widget, so it is
    // painted after this and stays readable on top.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        tlPaintInk(painter, this, shape, inkState());
    }
};

// The dates cell: its two dates, and the cell's own press (the table's keyboard) offering both.
class DatesCell : public TlButtonBase {
public:
    DatesCell() : TlButtonBase(1.0) { setFocusPolicy(Qt::NoFocus); }

protected:
    // The cell draws nothing of its own; the two date buttons in it paint their own ink, so a
    // press shows on the date that was hit.
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

// A tag becomes a space and not nothing, because two words parted only by a paragraph tag would
// otherwise run together. That leaves runs of spaces, so the whitespace step has to come second;
// line breaks shrink to one space with it, and the trim removes what is left at the ends. The
// patterns are static, so they are compiled once.
QString projectsReportPlain(const QString& text) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString plain = text;
    plain.replace(tags, QStringLiteral(" "));
    plain.replace(spaces, QStringLiteral(" "));
    return plain.trimmed();
}

ReportChooseCell::ReportChooseCell(QWidget* display, const QString& hint, std::function<void(QWidget*)> open,
                                   QWidget* parent)
    : TlButtonBase(1.0, parent) {
    setFocusPolicy(Qt::NoFocus);  // the table's cursor cell presses it
    setToolTip(hint);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(4, 0, 2, 0);
    line->setSpacing(2);
    // The display lets the mouse through, so the whole cell, text and arrow side alike, acts as
    // one button.
    display->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(display, 1);
    line->addWidget(new TlGlyph(projects_report_icon::arrowDropDown, 18, &TlColors::text3, 0), 0, Qt::AlignVCenter);
    // The cell takes the accessible name of what it displays, and falls back to the column's
    // header when the display has none, so it isn't left without a text.
    setText(display->accessibleName().isEmpty() ? hint : display->accessibleName());
    // The cell passes itself to `open`, which uses it as the anchor the menu hangs from.
    connect(this, &ReportChooseCell::clicked, this, [this, open = std::move(open)] { open(this); });
}

void ReportChooseCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The ink is 6 px shorter than the cell at the top and at the bottom, which leaves a gap
    // between the marks of two neighbouring rows.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 6, 0, -6), 6, 6);
    tlPaintInk(painter, this, shape, inkState());
}

namespace {

using ProjectsReportCell = std::function<QWidget*(const ProjectsReportRow&, QWidget*)>;

// The service's fixed statuses, healths and priorities read in the interface language; a name the team gave
// one of its own is shown as sent.
std::optional<QString> projectsFixedName(const AppLocalizations& l10n, const std::optional<QString>& name,
                                         QString (*text)(const AppLocalizations&, const QString&)) {
    // A missing name stays missing and isn't put through the translation, so the cell can still
    // tell "none" from a real name.
    if (!name) return std::nullopt;
    return text(l10n, *name);
}

// The columns edited in place: status, health and category, each a menu of its choices under the cell.
ProjectsReportCell projectsChoiceCell(const QString& key, std::shared_ptr<const AppLocalizations> l10n,
                                      const ProjectsReportCells& cells, const QString& header,
                                      const ReportDotStyle& dotStyle) {
    const auto dot = [dotStyle](const std::optional<QString>& name, const std::optional<QString>& color) {
        return reportDot(name, color, dotStyle);
    };
    const auto fixedName = [l10n](const std::optional<QString>& name,
                                  QString (*text)(const AppLocalizations&, const QString&)) {
        return projectsFixedName(*l10n, name, text);
    };
    // A menu of choices under the cell; a choice runs the edit of its kind.
    // The cells are bound long after this returns: everything they use is copied into them.
    const auto choose = [run = cells.choose, header](int kind, const QList<ProjectsReportCells::Choice>& choices,
                                                     QWidget* display, const QString& projectId) -> QWidget* {
        // The choices, the edit callback and the project's id are copied into the cell, and the
        // menu is built from them on the click, not when the cell is made. Building a table full
        // of cells therefore creates no menus.
        return new ReportChooseCell(display, header, [choices, run, kind, projectId](QWidget* anchor) {
            QList<DeskChoice> entries;
            for (const ProjectsReportCells::Choice& c : choices) {
                // The entry carries the choice's id and not its name: the name is translated for
                // display, while the edit needs the value the service knows.
                DeskChoice entry{c.name, false, [run, kind, projectId, id = c.id] { run(kind, projectId, id); }};
                entry.color = colorFromHex(c.color.value_or(QString()));
                entries.append(entry);
            }
            auto* menu = new TlMenu(entries, anchor);
            menu->popUp(anchor);
        });
    };
    // The number handed to `choose` names the kind of edit and has to agree with the switch in
    // DeskRepProjectsPage::edit(): 0 is status, 1 health and 2 category. Status and health names
    // are put through the translation first.
    if (key == u"status") {
        return [choose, dot, fixedName, statuses = cells.statuses](const ProjectsReportRow& r, QWidget*) {
            return choose(0, statuses, dot(fixedName(r->statusName, deskProjectStatusText), r->statusColor), r->id);
        };
    }
    if (key == u"health") {
        return [choose, dot, fixedName, healths = cells.healths](const ProjectsReportRow& r, QWidget*) {
            return choose(1, healths, dot(fixedName(r->healthName, deskProjectHealthText), r->healthColor), r->id);
        };
    }
    // The caller sends only status, health and category here, so what remains is category. Its
    // names are the team's own and are shown as sent.
    return [choose, dot, categories = cells.categories](const ProjectsReportRow& r, QWidget*) {
        return choose(2, categories, dot(r->categoryName, r->categoryColor), r->id);
    };
}

// The dates column: the start and the end, each a button that opens the date picker.
ProjectsReportCell projectsDatesCell(std::shared_ptr<const AppLocalizations> l10n, const ProjectsReportCells& cells) {
    return [l10n, day = cells.day, pick = cells.pickDate](const ProjectsReportRow& r, QWidget*) -> QWidget* {
        auto* holder = new DatesCell;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        const QString start = day(r->start);
        const QString end = day(r->end);
        // The row is copied into the handler, as the reference the cell was given isn't promised
        // to last until a click. The flag says which date is meant: true for the start, false for
        // the end.
        line->addWidget(new DateButton(start, [pick, r] { pick(r, true); }));
        TlLabel* dash = reportText(QStringLiteral("\u2013"), &TlColors::text3);
        // The dash keeps its own width, so in a narrow column it is the two days that give way.
        dash->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(dash, 0);
        line->addWidget(new DateButton(end, [pick, r] { pick(r, false); }));
        line->addStretch(1);
        // The holder's text is the whole span, since its child buttons each know just one of the
        // two days.
        holder->setText(start + QStringLiteral(" \u2013 ") + end);
        // The keyboard's press on the cell offers both dates.
        const QString startEntry = l10n->deskSpStartDate() + QStringLiteral(": ") + start;
        const QString endEntry = l10n->deskSpEndDate() + QStringLiteral(": ") + end;
        // A click on one of the dates is taken by that button and doesn't arrive here. This
        // handler answers a press on the cell itself and asks which of the two dates is meant
        // before the picker opens.
        QObject::connect(holder, &TlButtonBase::clicked, holder, [holder, pick, r, startEntry, endEntry] {
            auto* menu = new TlMenu({DeskChoice{startEntry, false, [pick, r] { pick(r, true); }},
                                     DeskChoice{endEntry, false, [pick, r] { pick(r, false); }}},
                                    holder);
            menu->popUp(holder);
        });
        return holder;
    };
}

// The columns that are only read: texts, figures, the progress bar, the priority and the manager.
ProjectsReportCell projectsShownCell(const QString& key, std::shared_ptr<const AppLocalizations> l10n,
                                     const ReportDotStyle& dotStyle) {
    const auto plain = [](const std::optional<QString>& text) -> QWidget* {
        if (!text) return reportText(kReportNoValue, &TlColors::text3);
        return reportText(*text);
    };
    if (key == u"name") {
        return [](const ProjectsReportRow& r, QWidget*) {
            return reportDot(r->name, r->color, {.dot = 9, .gap = 8, .weight = 600});
        };
    }
    if (key == u"time") {
        return [l10n](const ProjectsReportRow& r, QWidget*) -> QWidget* {
            // The two halves are filled in separately, so a project with an estimate but no logged
            // time shows the estimate beside dashes.
            return reportText(l10n->deskRqEstActual(r->estimated.value_or(kReportNoValue), r->actual.value_or(kReportNoValue)));
        };
    }
    if (key == u"progress") {
        return [l10n](const ProjectsReportRow& r, QWidget*) {
            // The two calls order the counts differently: the bar takes done, doing, to do, while
            // the tip takes to do, doing, done. All are numbers, so a mix-up would compile without
            // a warning.
            return progressBar(r->done, r->doing, r->todo, l10n->deskRqProgressTip(r->todo, r->doing, r->done));
        };
    }
    if (key == u"activity") return [plain](const ProjectsReportRow& r, QWidget*) { return plain(r->lastActivity); };
    if (key == u"priority") {
        return [l10n, dotStyle](const ProjectsReportRow& r, QWidget*) {
            return reportDot(projectsFixedName(*l10n, r->priorityName, priorityLabel), r->priorityColor, dotStyle);
        };
    }
    if (key == u"left") {
        return [l10n](const ProjectsReportRow& r, QWidget*) {
            return reportDaysLeft(*l10n, r->daysLeft, r->isOverdue, r->isToday);
        };
    }
    if (key == u"update") {
        return [plain](const ProjectsReportRow& r, QWidget*) {
            // The update comes with markup, which is reduced to one line of plain text before it
            // goes into the cell. A missing update stays missing and gives the dashes.
            return plain(r->update ? std::optional(projectsReportPlain(*r->update)) : std::nullopt);
        };
    }
    if (key == u"client") return [plain](const ProjectsReportRow& r, QWidget*) { return plain(r->client); };
    if (key == u"team") return [plain](const ProjectsReportRow& r, QWidget*) { return plain(r->team); };
    // Everything not matched above ends here as the manager cell, in step with the last return of
    // projectsReportHeader().
    return [](const ProjectsReportRow& r, QWidget*) -> QWidget* {
        if (!r->manager) return reportText(kReportNoValue, &TlColors::text3);
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(7);
        auto* avatar = new TlAvatar((*r->manager)->name, 22);
        if ((*r->manager)->avatarUrl) avatar->setImageUrl(*(*r->manager)->avatarUrl);
        line->addWidget(avatar);
        line->addWidget(reportText((*r->manager)->name), 1);
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        return holder;
    };
}

}  // namespace

// Builds one column from its key: header, starting width and sort flag come from the lookups
// above, and the cell from one of three makers. The result depends on the language and on the
// choices in `cells`, so the page makes its columns again on each pass of the list view.
TlColumn<ProjectsReportRow> projectsReportColumn(const QString& key, std::shared_ptr<const AppLocalizations> l10n,
                                                 const ProjectsReportCells& cells) {
    const QString header = projectsReportHeader(key, *l10n);
    TlColumn<ProjectsReportRow> column{.key = key, .label = header, .width = widthOf(key), .minWidth = 64,
                                       .sortable = sortFieldOf(key).has_value(), .resizable = true};
    const ReportDotStyle dotStyle{.dot = 8, .gap = 7};
    // A status or health column keeps the room of its longest choice in the language shown ("In Bearbeitung").
    const auto widestChoice = [&](const QList<ProjectsReportCells::Choice>& choices) {
        double widest = 0;
        for (const ProjectsReportCells::Choice& c : choices) {
            // The label is made just to learn the font a cell text is drawn in, so the measure
            // follows the real style. It is never shown, and the unique_ptr deletes it right away.
            const std::unique_ptr<TlLabel> text(reportText(c.name));
            widest = std::max(widest, QFontMetricsF(text->font()).horizontalAdvance(c.name));
        }
        // The dot and its gap, the choice's margins, its arrow, and the cell's own padding with room to spare.
        return widest + dotStyle.dot + dotStyle.gap + 4 + 2 + 2 + 18 + 36;
    };
    // The extras add up to 8 + 7 + 4 + 2 + 2 + 18 + 36 = 77 px. A longest choice of 100 px
    // therefore gives 177, while one of 50 gives 127 and leaves the default of 140. Before the
    // choices have arrived the measure is 77, so the default holds then too.
    if (key == u"status") column.width = std::max(column.width, widestChoice(cells.statuses));
    if (key == u"health") column.width = std::max(column.width, widestChoice(cells.healths));
    // The keys sent to projectsChoiceCell() must be exactly these three, because it treats
    // whatever isn't status or health as category.
    if (key == u"status" || key == u"health" || key == u"category") {
        column.cell = projectsChoiceCell(key, l10n, cells, header, dotStyle);
    } else if (key == u"dates") {
        column.cell = projectsDatesCell(l10n, cells);
    } else {
        column.cell = projectsShownCell(key, l10n, dotStyle);
    }
    return column;
}

// The box of one group: its header line, made once, and below it the project lines and "Show more", kept by
// what they show, so a line or the button that holds the focus stays on a new pass.
class RepGroupCard : public TlOutlineBox {
public:
    RepGroupCard() : TlOutlineBox(12) {
        // A maximum height policy keeps a card as high as its lines, so a folded group doesn't
        // stretch to fill the page.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        // The keyed lines begin at position 1 of the column. Position 0 belongs to the header,
        // which fillCard() inserts before it fills the lines.
        lines = new TlKeyedChildren(column, 1);
    }
    // Null until the first fill; fillCard() takes this as the sign that the header still has to be
    // made.
    ReportFoldLine* header = nullptr;
    TlKeyedChildren* lines;
};

RepGroupedProjects::RepGroupedProjects(Container& container, std::function<void(const ProjectsReportRow&)> open,
                                       QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget;
    m_list = new QWidget;
    m_column = new QVBoxLayout(m_list);
    m_column->setContentsMargins(0, 0, 0, 12);
    m_column->setSpacing(12);
    // The stretch at the end takes the spare height, so a few short groups stay together at the
    // top.
    m_column->addStretch(1);
    // Cards are keyed by group id; a card that stays is filled again in place (its header keeps the focus).
    m_cards = new TlKeyedList<ProjectsReportGroup, RepGroupCard>(
        m_column, [](const ProjectsReportGroup& group) { return group->id; }, [](const ProjectsReportGroup&) { return new RepGroupCard; },
        [this](RepGroupCard* card, const ProjectsReportGroup& group) { fillCard(card, group); });
    m_stack = new TlStateLayout(area, reportScroll(m_list));
    outer->addWidget(area, 1);
    // A pass before the first setKey() ends at once, as there is nothing to ask for yet.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

QWidget* RepGroupedProjects::stateView() const {
    return m_stack->stateView();
}

void RepGroupedProjects::setKey(const ProjectGroupsKey& key) {
    // The page calls this on each of its own passes in the grouped view, so an unchanged key has
    // to cost nothing. Folded groups and raised limits are kept by group id and survive a new key.
    if (m_key && *m_key == key) return;
    m_key = key;
    m_watcher->rebuild();
}

void RepGroupedProjects::toggle(const QString& groupId) {
    // remove() reports whether the id was in the set. If it was, the group is now open; if it
    // wasn't, it is folded by the insert. Groups not in the set are open, so new ones start open.
    if (!m_collapsed.remove(groupId)) m_collapsed.insert(groupId);
    m_watcher->rebuild();
}

void RepGroupedProjects::showMore(const QString& groupId) {
    // The raised limit is stored for this group alone, for example 20 becomes 30, and it stays
    // when the group is folded and opened again.
    m_limits.insert(groupId, limitOf(groupId) + 10);
    m_watcher->rebuild();
}

// The service sends fixed words for groups without a value, and these are tested first, whatever
// the grouping. After that only status and health names are translated; a category, client, team
// or manager keeps its name as sent, even if it happens to read like a status.
QString RepGroupedProjects::displayName(const AppLocalizations& l10n, const QString& name, ProjectsGroupBy by) {
    if (name == u"no_manager") return l10n.deskRqNoManager();
    if (name == u"no_team") return l10n.deskRqNoTeam();
    if (name == u"no_status") return l10n.deskCrNoneStatus();
    if (name == u"not_set") return l10n.deskRqNotSet();
    if (name == u"uncategorized") return l10n.deskRqUncategorized();
    if (by == ProjectsGroupBy::status) return deskProjectStatusText(l10n, name);
    if (by == ProjectsGroupBy::health) return deskProjectHealthText(l10n, name);
    return name;
}

namespace {

// One project line of a group, clickable as a whole; another value of the same project is shown on the same
// line, which keeps the focus.
class GroupRow : public TlButtonBase {
public:
    explicit GroupRow(std::function<void(const ProjectsReportRow&)> open) : TlButtonBase(1.0) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(44);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(16, 0, 16, 0);
        line->setSpacing(12);
        connect(this, &GroupRow::clicked, this, [this, open = std::move(open)] {
            // The row is looked up at the time of the click, so a line that has been refilled
            // opens the project with its newest values. Before the first setRow() a click does
            // nothing.
            if (m_row) open(*m_row);
        });
    }
    void setRow(const ProjectsReportRow& row, const AppLocalizations& l10n, const ReportDayFormat& day) {
        const QString dates = day(row->start) + QStringLiteral(" \u2013 ") + day(row->end);
        // The row alone isn't enough to compare: the same row reads differently in another
        // language, both in its dates and in its status and health names. When all three agree the
        // line is left untouched, which spares making its parts again on each pass.
        if (m_row && *m_row == row && m_dates == dates && m_locale == l10n.localeName()) return;
        m_row = row;
        m_dates = dates;
        m_locale = l10n.localeName();
        // The parts of the line are texts and a bar, none of them focusable: they are made again.
        auto* line = static_cast<QHBoxLayout*>(layout());
        // Only the contents are replaced. The GroupRow itself stays, and with it the keyboard
        // focus it may hold.
        tlClearLayout(line);
        const ReportDotStyle style{.dot = 8, .gap = 7};
        // The stretch factors 3, 2, 2 and 2 share the width among name, status, health and dates,
        // while the bar has a fixed width. The lines of a group thereby keep similar columns
        // without a table.
        line->addWidget(reportDot(row->name, row->color, style), 3);
        line->addWidget(reportDot(row->statusName ? std::optional(deskProjectStatusText(l10n, *row->statusName)) : std::nullopt,
                                  row->statusColor, style),
                        2);
        line->addWidget(reportDot(row->healthName ? std::optional(deskProjectHealthText(l10n, *row->healthName)) : std::nullopt,
                                  row->healthColor, style),
                        2);
        line->addWidget(reportText(dates, &TlColors::text2, tlTextRoles().caption), 2);
        auto* bar = new DeskTaskBar(row->done, row->doing, row->todo, DeskTaskBar::Empty::track);
        bar->setFixedWidth(140);
        // The bar lets the mouse through, so a click on it opens the project like a click anywhere
        // else on the line.
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(bar, 0, Qt::AlignVCenter);
        setText(row->name);
        setAccessibleName(row->name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        tlPaintInk(painter, this, shape, inkState());
        // The focus mark comes last so that the ink doesn't cover it. These lines take focus by
        // tab, unlike the table cells, which leave the keyboard to the table.
        if (tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, shape);
    }

private:
    std::optional<ProjectsReportRow> m_row;
    QString m_dates;
    QString m_locale;
};

class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    // The colour is read from the theme at each painting, so nothing has to be stored or updated
    // when the theme changes.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TlTheme::of(this).colors().border); }
};

}  // namespace

QWidget* RepGroupedProjects::card(const QString& groupId) const {
    return m_cards->child(groupId);
}

// Asks for the groups of the current key and shows one of three things: the loading or error
// state, the empty view, or the cards. Both early returns leave the existing cards in place behind
// the state, so they can be filled again when groups arrive.
void RepGroupedProjects::rebuild() {
    if (!m_key) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const ProjectGroupsKey key = *m_key;
    // The key is copied above, so the answer, the texts about what was asked and the retry all
    // speak of the same request, even if setKey() is called before retry is pressed.
    const QList<ProjectsReportGroup>* groups = m_answer.take(key, m_watcher->watch(projectGroupsProvider(key)));
    if (!groups) {
        tlShowAnswer(m_stack, this, m_answer,
                     {.rows = 6, .asked = tlAsked({tlAskedSearch(l10n, key.query->search), tlAskedPage(l10n, key.query->page)}),
                      .retry = [this, key] { m_container.invalidate(*projectGroupsProvider(key)); }});
        return;
    }
    // An empty answer is a success, not an error, so it gets its own view without a retry.
    if (groups->isEmpty()) {
        m_stack->showState(new TlEmptyState(l10n.deskRqEmptyTitle(),
                                            {.message = l10n.deskRqEmptyBody(), .icon = TlIcons::folder, .compact = true}));
        return;
    }
    // A state shown by an earlier pass has to be taken down before the cards can be seen.
    m_stack->showMain();
    m_groups = *groups;
    m_cards->setValues(m_groups);
}

// Runs for a new card and again for a card that stays. The first part makes the header once, the
// middle writes what can change in it, and the last part brings the project lines into step with
// the fold state and the limit.
void RepGroupedProjects::fillCard(RepGroupCard* card, const ProjectsReportGroup& group) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ReportDayFormat day = reportDayFormat(this, "MMMd");
    const bool open = !m_collapsed.contains(group->id);
    const QString name = displayName(l10n, group->name, m_key ? m_key->groupBy : ProjectsGroupBy::category);
    const QString count = l10n.deskRoProjects(group->projects);
    ReportFoldLine* header = card->header;
    // The header's count and bar are not stored in the card. They get object names here and are
    // found again by those names below, so a name has to be changed in both places.
    if (!header) {
        header = new ReportFoldLine(name, group->color, open);
        header->setObjectName(QStringLiteral("groupHeader"));
        header->setFixedHeight(48);
        auto* line = static_cast<QHBoxLayout*>(header->layout());
        auto* projects = reportText(QString(), &TlColors::text3, tlTextRoles().caption);
        projects->setObjectName(QStringLiteral("groupCount"));
        projects->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->insertWidget(line->count(), projects);
        line->addSpacing(12);
        auto* bar = new DeskTaskBar(0, 0, 0, DeskTaskBar::Empty::track);
        bar->setObjectName(QStringLiteral("groupBar"));
        bar->setFixedWidth(160);
        line->addWidget(bar, 0, Qt::AlignVCenter);
        static_cast<QVBoxLayout*>(card->layout())->insertWidget(0, header);
        // Connected once, with the group's id copied in. That holds for the life of the card
        // because cards are keyed by group id, so one never passes to another group.
        connect(header, &ReportFoldLine::clicked, this, [this, id = group->id] { toggle(id); });
        card->header = header;
    }
    header->label()->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    header->setText(name);
    header->setAccessibleName(name + QStringLiteral(", ") + count);
    header->setOpen(open);
    auto* projects = header->findChild<TlLabel*>(QStringLiteral("groupCount"));
    projects->setText(count);
    // The width is taken from the text just set, so this has to follow setText(). It makes room
    // for the full count, and the group's name gets what remains.
    projects->setFixedWidth(projects->sizeHint().width());
    auto* bar = header->findChild<DeskTaskBar*>(QStringLiteral("groupBar"));
    bar->setCounts(group->done, group->doing, group->todo);
    bar->setToolTip(l10n.deskRqGroupTasks(group->done, group->tasks));
    const int limit = limitOf(group->id);
    // An open group with 23 rows and a limit of 10 shows 10 lines and the button; with a limit of
    // 30 it shows 23 and no button. A folded group shows 0 and gets no button either, so its key
    // list is empty and the lines are taken away.
    const int shown = open ? int(std::min<qsizetype>(limit, group->rows.size())) : 0;
    m_shownRows.insert(group->id, shown);
    // Below the header: a divider and a line per project shown, then "Show more" while rows are left.
    const bool more = open && group->rows.size() > limit;
    QStringList keys;
    // Two keys per project, the divider before the row, so rows sit at the odd positions. The
    // project's id is part of the key, which ties a line to its project and not to its place in
    // the list.
    for (int i = 0; i < shown; ++i) keys << QStringLiteral("divider:") + group->rows[i]->id << QStringLiteral("row:") + group->rows[i]->id;
    if (more) keys << QStringLiteral("more");
    const QString groupId = group->id;
    // Both functions refer to locals of this method, such as `keys` and `limit`, so they are good
    // only during this call. Handlers that live on copy what they need, as the button does with
    // groupId.
    card->lines->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            // The first letter tells the kinds apart: d for a divider, r for a row, and what is
            // left is the button. A new kind of key needs a first letter of its own.
            if (keys[i].startsWith(u'd')) return new Divider;
            if (keys[i].startsWith(u'r')) return new GroupRow([this](const ProjectsReportRow& row) { m_open(row); });
            auto* button = new TlButton(QString(), TlButtonVariant::ghost);
            button->setCompact(true);
            button->setObjectName(QStringLiteral("showMore"));
            connect(button, &TlButton::clicked, this, [this, groupId] { showMore(groupId); });
            auto* holder = new QWidget;
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(12, 4, 12, 8);
            line->addWidget(button);
            line->addStretch(1);
            return holder;
        },
        [&](QWidget* child, qsizetype i) {
            // Halving the position gives the project: key 5 is the row of project 5 / 2 = 2, with
            // keys 0 to 4 being two pairs and a divider. The button's text is written on each fill
            // because the number left changes: 23 rows with a limit of 10 leave 13, and with 20
            // they leave 3.
            if (keys[i].startsWith(u'r')) static_cast<GroupRow*>(child)->setRow(group->rows[i / 2], l10n, day);
            else if (keys[i] == u"more")
                child->findChild<TlButton*>(QStringLiteral("showMore"))->setText(l10n.deskRqShowMore(int(group->rows.size() - limit)));
        });
}

DeskRepProjectsPage::DeskRepProjectsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    m_query = ProjectsReportQuery();
    // The set of hidden columns lives here in the page. The chooser works on a copy, which
    // setHidden() and rebuild() bring up to date.
    m_columns = DeskColumnSet({}, kInitiallyHidden);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 1);
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    m_archived = new ReportArchivedBox(container);
    header->addWidget(m_archived, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* controls = new QWidget;
    auto* wrap = new TlWrapLayout(controls, 8, 8);
    m_search = new DeskSearchField(QString(), QString(), 220);
    wrap->addWidget(m_search);
    // These names are the keys of m_filters, and the handlers below and rebuildFilters() look the
    // filters up by them. A name that doesn't match gives a null pointer there, so they have to be
    // changed together.
    for (const char* field : {"status", "health", "category", "priority", "client", "team", "manager"}) {
        auto* filter = new DeskListFilter(QString(), {}, {});
        filter->setOrder(DeskListOrder::tick);
        m_filters.insert(QString::fromLatin1(field), filter);
        wrap->addWidget(filter);
    }
    m_clear = new TlButton(QString(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    m_clear->setLeadingIcon(TlIcons::close);
    wrap->addWidget(m_clear);
    // The two segments carry false for the list and true for the groups. The labels come from a
    // function and not from fixed texts, so they can be asked for again in another language.
    m_view = new DeskSegmented({false, true}, false, [this](const QVariant& grouped) {
        const AppLocalizations& l10n = tlCatalogue(this);
        return grouped.toBool() ? l10n.deskRqViewGrouped() : l10n.deskRqViewList();
    });
    wrap->addWidget(m_view);
    m_chooser = new DeskColumnChooser(QString(), m_columns);
    wrap->addWidget(m_chooser);
    m_groupChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_groupChip->hide();
    wrap->addWidget(m_groupChip);
    column->addWidget(controls);

    // The body holds the list area from the start. The grouped view is added to it when first
    // needed, and the two are shown in turn.
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    m_listArea = new QWidget;
    auto* box = new ReportTableBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 8);
    boxColumn->setSpacing(4);
    m_table = new TlDataTable<ProjectsReportRow>;
    m_table->setRowHeight(52);
    m_table->setRowKey([](const ProjectsReportRow& r) { return r->id; });
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const ProjectsReportRow& r) { openProject(r); });
    boxColumn->addWidget(m_table, 1);
    m_pager = new DeskPager(1, 10, 0, {10, 20, 50});
    boxColumn->addWidget(m_pager);
    m_stack = new TlStateLayout(m_listArea, box);
    body->addWidget(m_listArea, 1);
    column->addWidget(m_body, 1);

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        change([text](const ProjectsReportQuery& q) { return q.copyWith({.search = text}); });
    });
    // Ties one filter to one field of the query. `make` wraps the ticked ids in a change that
    // names just that field, so the seven filters share the same path into change().
    const auto onFilter = [this](const QString& field, std::function<ProjectsReportChange(TextSet)> make) {
        connect(m_filters.value(field), &DeskListFilter::changed, this, [this, make](const QStringList& ids) {
            const ProjectsReportChange changed = make(TextSet::from(ids));
            change([changed](const ProjectsReportQuery& q) { return q.copyWith(changed); });
        });
    };
    onFilter(QStringLiteral("status"), [](TextSet s) { return ProjectsReportChange{.statusIds = s}; });
    onFilter(QStringLiteral("health"), [](TextSet s) { return ProjectsReportChange{.healthIds = s}; });
    onFilter(QStringLiteral("category"), [](TextSet s) { return ProjectsReportChange{.categoryIds = s}; });
    onFilter(QStringLiteral("priority"), [](TextSet s) { return ProjectsReportChange{.priorityIds = s}; });
    onFilter(QStringLiteral("client"), [](TextSet s) { return ProjectsReportChange{.clientIds = s}; });
    onFilter(QStringLiteral("team"), [](TextSet s) { return ProjectsReportChange{.teamIds = s}; });
    onFilter(QStringLiteral("manager"), [](TextSet s) { return ProjectsReportChange{.managerIds = s}; });
    connect(m_clear, &TlButton::clicked, this,
            [this] { change([](const ProjectsReportQuery& q) { return q.clearFilters(); }); });
    connect(m_view, &DeskSegmented::changed, this, [this](const QVariant& grouped) { setGrouped(grouped.toBool()); });
    connect(m_chooser, &DeskColumnChooser::changed, this, [this](const QSet<QString>& hidden) { setHidden(hidden); });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        const std::optional<QString> field = sortFieldOf(sort.key);
        // A column without a sort field has no order to ask for, so the request is dropped and the
        // present sorting stays.
        if (!field) return;
        change([field, ascending = sort.ascending](const ProjectsReportQuery& q) {
            // A new order puts other projects on each page, so the list goes back to page 1.
            return q.copyWith({.page = 1, .sortField = *field, .isAscending = ascending});
        });
    });
    connect(m_pager, &DeskPager::pageRequested, this,
            [this](int page) { change([page](const ProjectsReportQuery& q) { return q.copyWith({.page = page}); }); });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        change([size](const ProjectsReportQuery& q) { return q.copyWith({.page = 1, .size = size}); });
    });

    // A change made elsewhere can touch a project on whichever page or filter was fetched. The
    // whole family of list reports is therefore dropped, and not just the one on show.
    deskRefreshOn(this, container,
                  {SocketEvent::projectStatusChange, SocketEvent::projectHealthChange, SocketEvent::projectCategoryChange,
                   SocketEvent::projectStartDateChange, SocketEvent::projectEndDateChange},
                  [this] { m_container.invalidateFamily(&projectsReportProvider); });

    // Both come last: rebuild() writes to the widgets made above, and the text callback needs the
    // watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskRepProjectsPage::~DeskRepProjectsPage() = default;

DeskSidePanel* DeskRepProjectsPage::sidePanel() const {
    return m_side;
}

QWidget* DeskRepProjectsPage::stateView() const {
    return m_stack->stateView();
}

QStringList DeskRepProjectsPage::allColumns() {
    return kProjectsReportColumns;
}

QStringList DeskRepProjectsPage::shownColumns() const {
    QStringList shown;
    for (const QString& key : kProjectsReportColumns) {
        // The name is kept without asking the column set, since it identifies the row. Going
        // through the constant keeps the table's order fixed, however the columns were ticked.
        if (key == u"name" || m_columns.isShown(key)) shown.append(key);
    }
    return shown;
}

void DeskRepProjectsPage::change(const std::function<ProjectsReportQuery(const ProjectsReportQuery&)>& change) {
    const ProjectsReportQuery next = change(m_query);
    // Equal queries stop here, so a filter that reports the same choice again, or a request for
    // the current page, causes no new pass.
    if (next == m_query) return;
    m_query = next;
    m_watcher->rebuild();
}

void DeskRepProjectsPage::setGrouped(bool grouped) {
    if (grouped == m_grouped) return;
    m_grouped = grouped;
    if (!grouped && m_groupedView) {
        // Folded groups and raised limits are forgotten when the list comes back.
        m_groupedView->deleteLater();
        // deleteLater() leaves the view alive until control is back in the event loop, but
        // rebuild() decides by this pointer whether to make a new one. It has to be cleared now.
        m_groupedView = nullptr;
    }
    m_watcher->rebuild();
}

void DeskRepProjectsPage::setGroupBy(ProjectsGroupBy groupBy) {
    if (groupBy == m_groupBy) return;
    m_groupBy = groupBy;
    m_watcher->rebuild();
}

void DeskRepProjectsPage::setHidden(const QSet<QString>& hidden) {
    m_columns.setHidden(hidden);
    // The chooser gets the set back so that its ticks agree with the page's copy before the
    // columns are made again.
    m_chooser->setColumnSet(m_columns);
    m_watcher->rebuild();
}

// Fills the seven filters from their lists. The lists are watched, so one that arrives late brings
// another pass, and until then its filter has no choices apart from a possible "none" entry.
void DeskRepProjectsPage::rebuildFilters(const AppLocalizations& l10n) {
    const auto dotted = [](const QString& id, const QString& name, const std::optional<QString>& color) {
        return DeskFilterOption{colorFromHex(color.value_or(QString())), id, name};
    };
    // Category, priority and client start with an entry for projects that have none. It carries a
    // reserved id in place of a real one, and no colour.
    const auto none = [](const QString& label) { return DeskFilterOption{std::nullopt, QString::fromUtf16(kProjectsNoneId), label}; };
    QList<DeskFilterOption> statuses, healths, categories = {none(l10n.deskNoCategory())},
                                               priorities = {none(l10n.deskCrNonePriority())},
                                               clients = {none(l10n.deskNoClient())}, teams, managers;
    for (const ProjectStatus& s : loaded(m_watcher->watch(projectStatusesProvider)))
        statuses.append(dotted(s->id, deskProjectStatusText(l10n, s->name), s->colorCode));
    for (const ProjectHealthOption& h : loaded(m_watcher->watch(projectHealthsProvider)))
        healths.append(dotted(h->id, deskProjectHealthText(l10n, h->name), h->colorCode));
    for (const ProjectLookup& c : loaded(m_watcher->watch(projectCategoriesProvider)))
        categories.append(dotted(c->id, c->name, c->colorCode));
    const QList<ProjectLookup> priorityList = loaded(m_watcher->watch(projectPrioritiesProvider));
    // The priorities are walked from the end, so the filter lists them in the reverse of the order
    // received, below the "none" entry.
    for (auto it = priorityList.crbegin(); it != priorityList.crend(); ++it)
        priorities.append(dotted((*it)->id, priorityLabel(l10n, (*it)->name), (*it)->colorCode));
    for (const ClientLookup& c : loaded(m_watcher->watch(calendarClientsProvider)))
        clients.append(DeskFilterOption{std::nullopt, c.id, c.name});
    for (const ReportTeam& t : loaded(m_watcher->watch(reportTeamsProvider)))
        teams.append(DeskFilterOption{std::nullopt, t->id, t->name});
    for (const NamedItem& p : loaded(m_watcher->watch(timeEntriesPeopleProvider)))
        managers.append(DeskFilterOption{std::nullopt, p->id, p->name});
    const auto set = [this](const char* field, const QString& title, const QList<DeskFilterOption>& options,
                            const TextSet& chosen) {
        DeskListFilter* filter = m_filters.value(QString::fromLatin1(field));
        filter->setTitle(title);
        filter->setOptions(options);
        // The ticks are written from the query on each pass, so clearing the filters there unticks
        // them here. The options go in first, since the ticks refer to them.
        filter->setSelected(chosen.toList());
    };
    set("status", l10n.deskColStatus(), statuses, m_query->statusIds);
    set("health", l10n.health(), healths, m_query->healthIds);
    set("category", l10n.deskColCategory(), categories, m_query->categoryIds);
    set("priority", l10n.priority(), priorities, m_query->priorityIds);
    set("client", l10n.deskColClient(), clients, m_query->clientIds);
    set("team", l10n.deskRqColTeam(), teams, m_query->teamIds);
    set("manager", l10n.deskRqColManager(), managers, m_query->managerIds);
    // With fewer than two teams this filter has nothing to tell apart, and the manager filter is
    // hidden while its list is empty. As a list still loading counts as empty, both are hidden
    // until it arrives.
    m_filters.value(QStringLiteral("team"))->setVisible(teams.size() >= 2);
    m_filters.value(QStringLiteral("manager"))->setVisible(!managers.isEmpty());
}

void DeskRepProjectsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool archived = m_watcher->watch(includeArchivedProvider);
    // The archived switch lives in a shared provider and is copied into the query here. It is
    // assigned directly because change() would start a new pass in the middle of this one, and it
    // has to happen before the query is used below.
    if (archived != m_query->archived) m_query = m_query.copyWith({.archived = archived});
    m_archived->setChecked(archived);
    m_search->setHint(l10n.deskRqSearch());
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({DeskChoice{l10n.deskExportExcel(), false, [this] { exportProjects(); }}});
    rebuildFilters(l10n);
    m_clear->setText(l10n.deskClearProjectFilters());
    m_clear->setVisible(m_query.filterCount() > 0);
    m_view->setSelected(m_grouped);

    QList<DeskColumnSet::Column> offered;
    for (const QString& key : kProjectsReportColumns) {
        // The name isn't offered in the chooser, because it can't be hidden.
        if (key != u"name") offered.append({key, projectsReportHeader(key, l10n)});
    }
    // The set learns the translated column names first and is then copied to the chooser; the
    // other way round, the chooser would show the names of the pass before.
    m_columns.setColumns(offered);
    m_chooser->setLabel(l10n.deskColumns());
    m_chooser->setIcon(projects_report_icon::viewColumn);
    m_chooser->setColumnSet(m_columns);
    m_chooser->setVisible(!m_grouped);
    const QList<std::pair<ProjectsGroupBy, QString>> groupings = {
        {ProjectsGroupBy::category, l10n.deskColCategory()}, {ProjectsGroupBy::status, l10n.deskColStatus()},
        {ProjectsGroupBy::health, l10n.health()},           {ProjectsGroupBy::team, l10n.deskRqColTeam()},
        {ProjectsGroupBy::client, l10n.deskColClient()},     {ProjectsGroupBy::manager, l10n.deskRqColManager()}};
    QList<DeskChoice> groupChoices;
    QString currentGrouping;
    for (const auto& [groupBy, label] : groupings) {
        if (groupBy == m_groupBy) currentGrouping = label;
        // The grouping is copied under a new name, `g`, so that the handler doesn't depend on the
        // loop's own variable.
        groupChoices.append(DeskChoice{label, groupBy == m_groupBy, [this, g = groupBy] { setGroupBy(g); }});
    }
    m_groupChip->setLabel(l10n.deskTeGroupBy() + QStringLiteral(": ") + currentGrouping);
    m_groupChip->setChildren(groupChoices);
    m_groupChip->setVisible(m_grouped);

    // The list is asked for in both views: the title counts it.
    const ProjectsReportResult* shown = m_answer.take(m_query, m_watcher->watch(projectsReportProvider(m_query)));
    // The total counts all projects that match, not just those on the page. Until there is an
    // answer the title is the plain word without a number.
    m_title->setText(shown ? l10n.deskRoProjects((*shown)->total) : l10n.deskProjects());
    m_title->setAccessibleName(m_title->text());

    if (m_grouped) {
        m_listArea->hide();
        if (!m_groupedView) {
            // Made on the first grouped pass and kept for the next ones, so that fold states and
            // limits last while the user stays in this view.
            m_groupedView = new RepGroupedProjects(m_container, [this](const ProjectsReportRow& r) { openProject(r); });
            m_body->layout()->addWidget(m_groupedView);
        }
        // The key joins the whole query with the grouping, so a new search or filter reaches the
        // groups as well.
        m_groupedView->setKey(ProjectGroupsKey{m_query, m_groupBy});
        m_groupedView->show();
        // The rest builds the table, which is hidden now, so the pass ends here. Going back to the
        // list runs a full pass that fills it.
        return;
    }
    m_listArea->show();

    ProjectsReportCells cells;
    // A plain read is enough here: rebuildFilters() already watches these three lists in the same
    // pass, so a change in them comes back through there.
    for (const ProjectStatus& s : loaded(m_container.read(projectStatusesProvider)))
        cells.statuses.append(choiceOf(s->id, deskProjectStatusText(l10n, s->name), s->colorCode));
    for (const ProjectHealthOption& h : loaded(m_container.read(projectHealthsProvider)))
        cells.healths.append(choiceOf(h->id, deskProjectHealthText(l10n, h->name), h->colorCode));
    for (const ProjectLookup& c : loaded(m_container.read(projectCategoriesProvider)))
        cells.categories.append(choiceOf(c->id, c->name, c->colorCode));
    cells.day = reportDayFormat(this, "MMMd");
    // The cells keep these callbacks and may still run one when the page is gone. The guarded
    // pointer is null by then and the call does nothing.
    QPointer<DeskRepProjectsPage> self = this;
    cells.choose = [self](int kind, const QString& projectId, const QString& id) {
        if (self) self->edit(kind, projectId, id);
    };
    cells.pickDate = [self](const ProjectsReportRow& row, bool start) {
        if (self) self->pickDate(row, start);
    };
    QList<TlColumn<ProjectsReportRow>> columns;
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    for (const QString& key : shownColumns()) columns.append(projectsReportColumn(key, texts, cells));
    m_table->setColumns(columns);
    // The header arrow needs the column's key, while the query holds the service's field name, so
    // the mapping is searched backwards: "status_id" leads to "status". If no column matches, the
    // arrow stands at the name.
    QString sortKey = QStringLiteral("name");
    for (const QString& key : kProjectsReportColumns) {
        if (sortFieldOf(key) == m_query->sortField) sortKey = key;
    }
    m_table->setSort(TlSort{sortKey, m_query->isAscending});
    m_table->setAccessibleName(l10n.deskProjects());

    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 8, .asked = tlAsked({tlAskedSearch(l10n, m_query->search), tlAskedPage(l10n, m_query->page)}),
                  .retry = [this, failed = m_query] { m_container.invalidate(*projectsReportProvider(failed)); }});
    // Everything above can be drawn from the query alone. Rows, empty view and pager need an
    // answer, and stay as they were without one.
    if (!shown) return;
    m_table->setEmptyView(new TlEmptyState(l10n.deskRqEmptyTitle(),
                                           {.message = l10n.deskRqEmptyBody(), .icon = TlIcons::folder, .compact = true}));
    m_table->setRows((*shown)->rows);
    m_pager->setValues(m_query->page, m_query->size, (*shown)->total);
}

// `kind` says what is changed: 0 status, 1 health, 2 category, 3 start date and 4 end date. The
// numbers are set in projectsChoiceCell() and pickDate(). For the first three `value` is the id of
// the choice, for the dates an ISO day.
void DeskRepProjectsPage::edit(int kind, const QString& projectId, const QString& value) {
    const std::shared_ptr<SocketCommands> commands = m_container.read(socketCommandsProvider);
    const TlMessenger messenger = TlMessenger::of(this);
    const auto work = [commands, kind, projectId, value]() -> QCoro::Task<> {
        switch (kind) {
        case 0:
            co_await commands->setProjectStatus(projectId, value);
            break;
        case 1:
            co_await commands->setProjectHealth(projectId, value);
            break;
        case 2:
            co_await commands->setProjectCategory(projectId, value);
            break;
        default:
            // Kinds 3 and 4 share this call, and the last argument is true for the start date. Any
            // other number would end here too and be sent as an end date, so a new kind needs its
            // own case.
            co_await commands->setProjectDate(projectId, value, kind == 3);
            break;
        }
    };
    // The table isn't changed by hand. Success drops the fetched list reports, and the new answer
    // brings the changed value; an error is shown as a message and leaves the rows as they were.
    runFor(this, work(), [this] { m_container.invalidateFamily(&projectsReportProvider); },
           [messenger](const AppException& error) { messenger.error(error); });
}

void DeskRepProjectsPage::pickDate(const ProjectsReportRow& row, bool start) {
    const std::optional<QString> text = start ? row->start : row->end;
    // Only the first ten characters are read, so a date with a time works as well. A missing or
    // unreadable date gives an invalid day, and the sheet then opens on the present day.
    const QDate day = text ? QDate::fromString(text->left(10), Qt::ISODate) : QDate();
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    // The day is set to noon, a time that exists even where the change to summer time skips
    // midnight.
    const std::optional<QDateTime> current = day.isValid() ? std::optional(QDateTime(day, QTime(12, 0))) : std::nullopt;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString title = start ? l10n.deskSpStartDate() : l10n.deskSpEndDate();
    // The id is copied because the answer comes after this method has returned, when the reference
    // to the row may be gone.
    const QString projectId = row->id;
    runFor(this,
           showDateSheet(this, current.value_or(now), now, title,
                         DateSheetBounds{QDate(2000, 1, 1), QDate(2100, 1, 1)}),
           [this, projectId, start](const std::optional<DateSheetResult>& result) {
               // A sheet closed without a choice, or one that returns no date, changes nothing; a
               // date can't be removed this way.
               if (!result || !result->date) return;
               edit(start ? 3 : 4, projectId, formatIsoDate(result->date->date()));
           });
}

void DeskRepProjectsPage::exportProjects() {
    // The api is held by shared pointer in the export's function, so it lives as long as that work
    // needs it.
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    const std::optional<QString> teamName = m_container.read(currentUserProvider)->teamName;
    // The export is given the team's name and nothing else, so search, filters and page don't
    // narrow it.
    runFor(this, deskExport(this, [api, teamName] { return api->exportProjects(teamName); },
                            QStringLiteral("projects-report")),
           [] {});
}

void DeskRepProjectsPage::openProject(const ProjectsReportRow& row) {
    // Setting the selection comes first, since showPanel() does nothing without one.
    m_selected = row;
    showPanel();
}

void DeskRepProjectsPage::closeProject() {
    m_selected.reset();
    // The panel's own close callback leads here, so the panel may still be running its handler.
    // deleteLater() lets that finish before the object goes, and the pointers are cleared at once
    // so that nothing uses it meanwhile.
    if (m_side) m_side->deleteLater();
    m_side = nullptr;
    m_panel = nullptr;
}

void DeskRepProjectsPage::showPanel() {
    if (!m_selected) return;
    // Opening another project replaces the panel: the old one is put away first, so two never
    // remain side by side.
    if (m_side) m_side->deleteLater();
    QPointer<DeskRepProjectsPage> self = this;
    auto* panel = new DeskProjectReportPanel(m_container, (*m_selected)->id, (*m_selected)->name, [self] {
        if (self) self->closeProject();
    });
    m_panel = panel;
    // The panel can be closed in two ways, from its inside and from the side frame around it. Both
    // end in closeProject(), so the selection is cleared in either case.
    m_side = reportSidePanel(this, panel, [this] { closeProject(); });
}

}  // namespace tallowen

#include "moc_projects_report_page.cpp"
