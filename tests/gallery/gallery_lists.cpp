// Gallery pages of the tab row, the done / doing / to do bar, the list pickers (ordered filter, column
// chooser, the drop-down that filters as typed, the bounded date sheet) and the portal's list controls,
// with their menus open; the kit's conventions together (the pill, the form controls, every state view).
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_column_chooser.h"
#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "core/widgets/tl_date_sheet.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {
namespace {

// An open menu shown inside the page for the picture, under its anchor.
void showOpen(QVBoxLayout* column, QWidget* menu, int width) {
    // With Qt::Widget the menu is an ordinary child laid out in the page instead of a window of
    // its own. The height is the menu's own hint, taken once, so its entries must be in place
    // before the call.
    menu->setWindowFlags(Qt::Widget);
    column->addWidget(menu, 0, Qt::AlignLeft);
    menu->setFixedSize(width, menu->sizeHint().height());
}

// The widgets get a parent only when the returned row joins a layout that has one, so the caller
// must add it. The stretch at the end is an item too: for two widgets count() is 3, which matters
// to the loops below that go over the items.
QHBoxLayout* rowOf(const QList<QWidget*>& widgets, int spacing = 12) {
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    for (QWidget* w : widgets) row->addWidget(w, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

void buildTabBars(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    // Each tab is an id and a label. The bars choose the current tab by the id, which stays the
    // same in any language.
    const QList<TlTabBar::Tab> panel = {{"overview", l10n.deskOverview()},
                                        {"time", QStringLiteral("Time logs")},
                                        {"activity", l10n.deskRmdActivity()},
                                        {"tasks", l10n.deskInsSegTasks()}};
    column->addWidget(caption("TlTabBar: page tabs, the second current"));
    column->addWidget(new TlTabBar(panel, "time"));
    column->addWidget(caption("after Tab: the current tab has the focus mark"));
    // The helper takes a function that makes the widget, not the widget. The list is captured by
    // value, so the maker does not depend on this function's locals.
    column->addWidget(focused(page, [panel] {
        auto* bar = new TlTabBar(panel, "activity");
        bar->setFixedWidth(520);
        return bar;
    }), 0, Qt::AlignLeft);
    column->addWidget(caption("compact (panels and dialogs), the first current"));
    auto* compact = new TlTabBar(panel, "overview");
    compact->setCompact(true);
    compact->setFixedWidth(520);
    column->addWidget(compact);
    column->addWidget(caption("narrow: the row scrolls, the current tab kept in view"));
    QList<TlTabBar::Tab> many;
    // Id and label are the same text here, so "Billing" below names the fifth of seven tabs.
    for (const char* name : {"Overview", "Projects", "Approvals", "Change requests", "Billing", "Activity", "Users"})
        many.append({QString::fromLatin1(name), QString::fromLatin1(name)});
    auto* narrow = new TlTabBar(many, "Billing");
    narrow->setFixedWidth(360);
    column->addWidget(narrow);
    column->addWidget(caption("in a brand colour"));
    auto* brand = new TlTabBar(many.mid(0, 4), "Projects");
    brand->setAccent(colorFromHex(QStringLiteral("#e7a817")));
    brand->setFixedWidth(520);
    column->addWidget(brand);

    column->addWidget(caption("DeskTaskBar: 5 / 3 / 2, only done, only to do; empty as \"--\" and as one border part"));
    QList<QWidget*> bars;
    // The list type is written out because nested braces have no type of their own to unpack. The
    // last two entries are both zero throughout and differ only in how emptiness is drawn.
    for (const auto& [done, doing, todo, empty] :
         QList<std::tuple<int, int, int, DeskTaskBar::Empty>>{{5, 3, 2, DeskTaskBar::Empty::track},
                                                              {7, 0, 0, DeskTaskBar::Empty::track},
                                                              {0, 0, 4, DeskTaskBar::Empty::track},
                                                              {0, 0, 0, DeskTaskBar::Empty::dashes},
                                                              {0, 0, 0, DeskTaskBar::Empty::track}}) {
        auto* taskBar = new DeskTaskBar(done, doing, todo, empty);
        taskBar->setFixedWidth(140);
        bars.append(taskBar);
    }
    column->addLayout(rowOf(bars, 20));
    column->addStretch(1);
    // Five bars of 140 px and four gaps of 20 px take 780 px, so the page is kept a little wider
    // than that.
    page->setMinimumWidth(820);
}

void buildListPickers(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    // The third option has no colour and a name too long for a menu; both show in the menu opened
    // below.
    const QList<DeskFilterOption> projects = {{colorFromHex(QStringLiteral("#3b7ad4")), "p1", "Website relaunch"},
                                              {colorFromHex(QStringLiteral("#ee87c5")), "p2", "Mobile app"},
                                              {std::nullopt, "p3", "A project whose name is far too long for the menu"}};
    column->addWidget(caption("DeskListFilter: none chosen, two (one no longer offered), no options; open with "
                              "Select all and Clear"));
    auto* none = new DeskListFilter(QStringLiteral("Projects"), {}, projects);
    // The id gone matches no option, the state a saved filter is in once one of its projects is no
    // longer offered.
    auto* two = new DeskListFilter(QStringLiteral("Projects"), {"p2", "gone"}, projects);
    auto* empty = new DeskListFilter(QStringLiteral("Members"), {}, {});
    empty->setEmptyLabel(QStringLiteral("No projects found"));
    column->addLayout(rowOf({none, two, empty}));
    auto* open = new DeskListFilter(QStringLiteral("Projects"), {"p2"}, projects);
    open->setBulkLabels(QStringLiteral("Select all"), l10n.clear());
    // The entries are read at this point, so the bulk labels have to be set first. The menu is
    // made from the filter and then given to the page, which becomes its parent.
    auto* openMenu = new TlMenu(open->children(), open);
    openMenu->setMaximumLabelWidth(280);
    openMenu->setParent(page);
    column->addLayout(rowOf({open}));
    showOpen(column, openMenu, openMenu->sizeHint().width());

    column->addWidget(caption("DeskColumnChooser: two hidden, the last shown column held (disabled)"));
    DeskColumnSet columns({{"when", "When"}, {"actor", "Actor"}, {"event", "Event"}, {"target", "Target"}},
                          {"actor", "event", "target"});
    // Set before the chooser receives the columns, so that the entries read for the menu below
    // already hold the last shown column.
    columns.keepOneShown(true);
    auto* chooser = new DeskColumnChooser(l10n.deskColumns(), columns);
    chooser->setActive(true);
    column->addLayout(rowOf({chooser}));
    auto* chooserMenu = new TlMenu(chooser->children(), chooser);
    chooserMenu->setParent(page);
    showOpen(column, chooserMenu, 220);

    column->addWidget(caption("TlComboField: form (chosen, hint), dense; the list filtered by \"lo\", and "
                              "nothing matching"));
    // Ignoring case, the letters lo occur in two of the four names, Beacon Logistics and Zürich
    // Lofts, which gives the filtered list below something to keep and something to drop.
    const QList<TlComboOption> orgs = {{"o1", "Beacon Logistics"}, {"o2", "Zürich Lofts"}, {"o3", "Bell & Co"},
                                       {"o4", "Northwind Traders"}};
    auto* form = new TlComboField(QStringLiteral("Organization"), orgs, "o1");
    form->setFixedWidth(320);
    auto* hinted = new TlComboField(QStringLiteral("Organization"), orgs, QString());
    hinted->setHint(QStringLiteral("Select an organization…"));
    hinted->setFixedWidth(320);
    auto* dense = new TlComboField(QString(), {{"EUR", "EUR"}, {"USD", "USD"}}, "EUR", TlComboField::Density::dense);
    dense->setFixedWidth(120);
    column->addLayout(rowOf({form, hinted, dense}, 20));
    column->addWidget(caption("after Tab: form and dense"));
    column->addLayout(rowOf({focused(page,
                                     [orgs] {
                                         auto* f = new TlComboField(QStringLiteral("Organization"), orgs, "o2");
                                         f->setFixedWidth(320);
                                         return f;
                                     }),
                             focused(page, [] {
                                 auto* f = new TlComboField(QString(), {{"EUR", "EUR"}}, "EUR",
                                                            TlComboField::Density::dense);
                                 f->setFixedWidth(120);
                                 return f;
                             })},
                            20));
    auto* filtered = new TlComboField(QStringLiteral("Organization"), orgs, "o1");
    // The text and the chosen id are separate inputs: o1 was chosen at construction, and this puts
    // lo in the line to go with the filtered list.
    filtered->lineEdit()->setText(QStringLiteral("lo"));
    filtered->setFixedWidth(320);
    // The list is made and filled by hand, with the field's own matches function, because no popup
    // is opened here. Qt::Widget makes it an ordinary child in the page, and its height is fixed
    // after the rows are in, since the hint is taken only once.
    auto* list = new TlComboList(filtered);
    list->setWindowFlags(Qt::Widget);
    list->setShown(TlComboField::matches(orgs, QStringLiteral("lo")), 0);
    list->setFixedSize(320, list->sizeHint().height());
    auto* nothing = new TlComboField(QStringLiteral("Organization"), orgs, "o1");
    nothing->lineEdit()->setText(QStringLiteral("xyz"));
    nothing->setFixedWidth(320);
    auto* emptyList = new TlComboList(nothing);
    emptyList->setWindowFlags(Qt::Widget);
    // No rows, so the index is -1 instead of the 0 that points at the first match above.
    emptyList->setShown({}, -1);
    emptyList->setFixedSize(320, emptyList->sizeHint().height());
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(filtered);
    leftColumn->addWidget(list);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(nothing);
    rightColumn->addWidget(emptyList);
    auto* pickers = rowOf({left, right}, 20);
    // rowOf centres its items vertically, which would put the shorter column lower than the taller
    // one. The loop sets them to the top and passes over the trailing stretch as well.
    for (int i = 0; i < pickers->count(); ++i) pickers->itemAt(i)->setAlignment(Qt::AlignTop);
    column->addLayout(pickers);

    column->addWidget(caption("The date sheet from 1 January 2025 to 1 January 2031, today the last day"));
    // Nothing is chosen yet, and today is the last day the bounds allow, so the page shows the
    // sheet at its upper limit: a day after today is already outside.
    auto* sheet = new DateSheet(QStringLiteral("Due date"), std::nullopt, QDateTime(QDate(2031, 1, 1), QTime(9, 0)),
                                DateSheetBounds{QDate(2025, 1, 1), QDate(2031, 1, 1)});
    sheet->setFixedWidth(420);
    column->addWidget(sheet);
    column->addStretch(1);
    page->setMinimumWidth(900);
}

// One row of the table. The rows are written as plain braces, so the order of the members is the
// order of the texts there, and status holds a key such as paid, not the label.
struct Invoice {
    QString id;
    QString number;
    QString client;
    QString status;
};

void buildPortalLists(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    column->addWidget(caption("DeskCpMultiChip (none, two of three), DeskCpPillMenu, DeskCpRowMenu"));
    const QList<std::pair<QString, QString>> statuses = {{"draft", "Draft"}, {"sent", "Sent"}, {"paid", "Paid"}};
    auto* noChip = new DeskCpMultiChip(l10n.status(), statuses, {});
    auto* chip = new DeskCpMultiChip(l10n.status(), statuses, {"paid", "draft"});
    const QList<std::pair<QString, QString>> choices = statuses;
    // The id sent marks the current choice; entries() further down carries that mark into the open
    // menu.
    auto* pill = new DeskCpPillMenu(QStringLiteral("Sent"), l10n.status(), TlTone::blue, choices, QStringLiteral("sent"),
                                    std::function<void(const QString&)>());
    auto* rowMenu = new DeskCpRowMenu(QStringLiteral("INV-0042"), {});
    column->addLayout(rowOf({noChip, chip, pill, rowMenu}));
    column->addWidget(caption("after Tab: the pill menu and the row menu"));
    column->addLayout(rowOf({focused(page,
                                     [] {
                                         return new DeskCpPillMenu(QStringLiteral("Paid"), QStringLiteral("Status"),
                                                                   TlTone::green);
                                     }),
                             focused(page, [] { return new DeskCpRowMenu(QStringLiteral("INV-0042"), {}); })}));

    column->addWidget(caption("their menus open: the chip's (it stays open), the pill's, the row menu's with a "
                              "disabled entry"));
    auto* menus = new QHBoxLayout;
    menus->setSpacing(24);
    auto* chipMenu = new TlMenu(chip->children(), chip);
    chipMenu->setWindowFlags(Qt::Widget);
    chipMenu->setFixedSize(200, chipMenu->sizeHint().height());
    menus->addWidget(chipMenu, 0, Qt::AlignTop);
    QList<DeskChoice> pillEntries;
    // Copies each entry's label and current mark but gives it an action that does nothing, so the
    // open menu shows the choice and changes nothing.
    for (const DeskCpPillChoice& e : pill->entries()) pillEntries.append(DeskChoice{e.label, e.current, [] {}});
    auto* pillMenu = new TlMenu(pillEntries, pill);
    pillMenu->setWindowFlags(Qt::Widget);
    pillMenu->setFixedSize(180, pillMenu->sizeHint().height());
    menus->addWidget(pillMenu, 0, Qt::AlignTop);
    auto* actions = new TlPopoverMenu(200);
    actions->addItem(TlIcons::visibility, QStringLiteral("View details"), [] {});
    actions->addItem(TlIcons::download, QStringLiteral("Download PDF"), [] {});
    // An empty action makes the entry a disabled one, whereas the others get a function that does
    // nothing and so stay enabled.
    actions->addItem(TlIcons::deleteIcon, l10n.delete_(), {});
    // Names the theme colour by its member instead of passing a value, so the menu can look it up
    // in the theme in use.
    actions->addItem(TlIcons::close, QStringLiteral("Cancel request"), [] {}, &TlColors::redText);
    auto* actionsFrame = new TlCard;
    actionsFrame->setChild(actions);
    menus->addWidget(actionsFrame, 0, Qt::AlignTop);
    menus->addStretch(1);
    column->addLayout(menus);

    column->addWidget(caption("DeskCpCard with a table and its pager; DeskCpFormRow"));
    auto* table = new TlDataTable<Invoice>;
    table->setRowKey([](const Invoice& i) { return i.id; });
    table->setRowHeight(48);
    table->setColumns({
        {.key = "number", .label = QStringLiteral("Invoice"), .text = [](const Invoice& i) { return i.number; },
         .width = 140},
        {.key = "client", .label = QStringLiteral("Client"), .text = [](const Invoice& i) { return i.client; },
         .width = 220},
        {.key = "status", .label = l10n.status(),
         .cell = [choices](const Invoice& i, QWidget* reuse) -> QWidget* {
             // A cell widget may be handed back for another row. The cast is unchecked and holds
             // only because this column makes nothing but pill menus. Label, tone and choices are
             // therefore set below for a new and a reused widget alike, or a reused one would keep
             // the last invoice's status.
             auto* menu = reuse ? static_cast<DeskCpPillMenu*>(reuse)
                                : new DeskCpPillMenu(QString(), QStringLiteral("Status"), TlTone::gray);
             menu->setPill(i.status == "paid" ? QStringLiteral("Paid") : QStringLiteral("Sent"),
                           i.status == "paid" ? TlTone::green : TlTone::blue);
             menu->setChoices(choices, i.status, std::function<void(const QString&)>());
             return menu;
         },
         .width = 140},
        {.key = "actions", .label = QString(),
         .cell = [](const Invoice& i, QWidget* reuse) -> QWidget* {
             auto* menu = reuse ? static_cast<DeskCpRowMenu*>(reuse) : new DeskCpRowMenu(i.number, {});
             // Needed for a reused menu, which still carries the number of the row it served
             // before.
             menu->setRowLabel(i.number);
             return menu;
         },
         .width = 56},
    });
    table->setRows({{"1", "INV-0041", "Beacon Logistics", "paid"},
                    {"2", "INV-0042", "Zürich Lofts", "sent"},
                    {"3", "INV-0043", "Northwind Traders", "sent"}});
    auto* card = new DeskCpCard(table, new DeskPager(1, 10, 3, {10, 20, 50}));
    // Three rows of 48 px take 144 of the 260, which leaves 116 for the head and the pager.
    card->setFixedSize(640, 260);
    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    // The field has no label of its own, because the form row around it carries one.
    auto* name = new TlTextField(QString());
    name->setText(QStringLiteral("Beacon Logistics"));
    formColumn->addWidget(new DeskCpFormRow(QStringLiteral("Organization name"), name));
    auto* currency = new TlComboField(QString(), {{"EUR", "EUR — Euro"}, {"USD", "USD — US dollar"}}, "EUR");
    formColumn->addWidget(new DeskCpFormRow(QStringLiteral("Currency"), currency));
    form->setFixedWidth(300);
    auto* bottom = rowOf({card, form}, 24);
    for (int i = 0; i < bottom->count(); ++i) bottom->itemAt(i)->setAlignment(Qt::AlignTop);
    column->addLayout(bottom);
    column->addStretch(1);
    page->setMinimumWidth(1020);
}

// The kit's conventions side by side: the one pill for statuses, priorities and project statuses, the one set
// of form controls at both densities, and every state view.
void buildConventions(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    column->addWidget(caption("TlPill: a status, a priority, a project status in its own colour, a cut label"));
    auto* custom = new TlPill(QStringLiteral("On hold"));
    // A colour set directly takes the place of a tone, as for a project status whose colour is not
    // one of the fixed ones.
    custom->setColor(QColor(QStringLiteral("#f59e0b")));
    auto* cut = new TlPill(QStringLiteral("Waiting for the client's answer"), TlTone::violet);
    cut->setMaximumWidth(110);
    column->addLayout(rowOf({new TlPill(QStringLiteral("In progress"), TlTone::blue),
                             new TlPill(QStringLiteral("Done"), TlTone::green), new TlPill(priorityLabel(l10n, QStringLiteral("High")), TlTone::red),
                             new TlPill(priorityLabel(l10n, QStringLiteral("Low")), TlTone::gray), custom, cut}));

    column->addWidget(caption("form controls: text field, with an error, drop-down, search, text area"));
    auto* name = new TlTextField(QStringLiteral("Project name"));
    name->setText(QStringLiteral("Beacon Logistics"));
    auto* wrong = new TlTextField(QStringLiteral("Budget"));
    wrong->setText(QStringLiteral("12,5,0"));
    // Refuses any text, so the error does not depend on the input. The call to validate comes
    // after it and shows the error without waiting for someone to edit the field.
    wrong->setValidator([](const QString&) { return std::optional<QString>(QStringLiteral("Enter a number")); });
    wrong->validate();
    auto* currency = new TlComboField(QStringLiteral("Currency"), {{"EUR", "EUR — Euro"}, {"USD", "USD — US dollar"}}, "EUR");
    // The casts give the braces one element type, since the three pointers are of different
    // classes.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(wrong), static_cast<QWidget*>(currency)})
        w->setFixedWidth(220);
    column->addLayout(rowOf({name, wrong, currency}, 16));
    auto* dense = new TlComboField(QString(), {{"a", "Dense drop-down"}}, "a", TlComboField::Density::dense);
    dense->setFixedWidth(220);
    auto* search = new TlSearchField(QStringLiteral("Search projects"));
    search->setFixedWidth(220);
    auto* notes = new TlTextArea(QStringLiteral("Notes"), 2, 3);
    notes->setFixedWidth(220);
    column->addLayout(rowOf({dense, search, notes}, 16));

    column->addWidget(caption("state views: loading, empty, not found, no access, invalid invitation, refused, failure, coming soon"));
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    QList<QWidget*> views;
    views << new TlSkeletonList(3);
    views << new TlEmptyState(l10n.emptySearchTitle(), {.message = l10n.emptySearchBody(), .icon = TlIcons::search, .compact = true});
    // The error view is given the exception itself, in the order of the caption. The invitation
    // case differs from the refused one by its code, since both are RequestException: the first
    // has a code and no message, the second a message and no code.
    for (const std::exception_ptr& error :
         {std::make_exception_ptr(NotFoundException()), std::make_exception_ptr(ForbiddenException()),
          std::make_exception_ptr(RequestException(std::nullopt, QStringLiteral("INVALID_INVITATION"))),
          std::make_exception_ptr(RequestException(QStringLiteral("The name is taken"))),
          std::make_exception_ptr(NetworkException())})
        views << new TlErrorState(error, true);
    views << new TlEmptyState(l10n.deskComingSoonTitle(QStringLiteral("Reports")),
                              {.message = l10n.deskComingSoonBody(), .icon = TlIcons::schedule, .actionLabel = l10n.deskOpenOnWeb(),
                               .compact = true, .iconTile = true});
    // Fills the grid by rows of three. The eighth view has i = 7, so 7 / 3 puts it in row 2 and 7
    // % 3 in column 1, counted from zero.
    for (qsizetype i = 0; i < views.size(); ++i) {
        auto* cell = new TlCard;
        cell->setChild(views.at(i));
        cell->setFixedSize(420, 430);
        grid->addWidget(cell, int(i / 3), int(i % 3));
    }
    column->addLayout(grid);
    column->addStretch(1);
    // Three cells of 420 px and two gaps of 12 px take 1284 px across; the three rows take 1314 of
    // the height, and the rest is for the pills and controls above.
    page->setMinimumWidth(1300);
    page->setMinimumHeight(1700);
}

}  // namespace

QList<Page> listPages() {
    return {
        {QStringLiteral("conventions"), buildConventions},
        {QStringLiteral("tab_bars"), buildTabBars},
        {QStringLiteral("list_pickers"), buildListPickers},
        {QStringLiteral("portal_lists"), buildPortalLists},
    };
}

}  // namespace tallowen::gallery
