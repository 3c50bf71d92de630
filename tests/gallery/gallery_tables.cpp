// Gallery pages of the data table, the filter row, the pager, the file drop, the page builder and the
// focus marks.
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {
namespace {

// One sample row. The id is the key that the tables select by, so it has to be unique across the
// sections of a table; the status text decides the pill's tone through toneOf.
struct Task {
    QString id;
    QString name;
    QString status;
    QString assignee;
    int hours;
};

// Makes n rows with ids from the prefix and the index: "a" and 3 give a0, a1 and a2. Different
// prefixes keep the ids of several sections apart. With n at 0 the list is empty.
QList<Task> sampleTasks(const QString& prefix, int n) {
    static const char* names[] = {"Design the landing page", "Write the release notes", "Fix the login redirect",
                                  "Review the budget", "Plan the sprint", "Migrate the database",
                                  "Update the onboarding survey", "Prepare the client demo"};
    static const char* people[] = {"Ada Lovelace", "Grace Hopper", "Linus", "Barbara Liskov"};
    static const char* statuses[] = {"In progress", "To do", "Done", "Blocked"};
    QList<Task> list;
    // The lists repeat by remainder, so a longer or shorter list needs its divisor changed too.
    // For the hours the product is taken first, then the remainder, then 3 is added: row 1 gives
    // 10, row 6 gives 42 % 40 + 3 = 5, and the result stays within 3 to 42.
    for (int i = 0; i < n; ++i)
        list.append({prefix + QString::number(i), QString::fromLatin1(names[i % 8]), QString::fromLatin1(statuses[i % 4]),
                     QString::fromLatin1(people[i % 4]), 3 + i * 7 % 40});
    return list;
}

// Compares the exact text, capitals included. Whatever matches none of the three, such as "To do",
// turns gray.
TlTone toneOf(const QString& status) {
    if (status == "Done") return TlTone::green;
    if (status == "Blocked") return TlTone::red;
    if (status == "In progress") return TlTone::blue;
    return TlTone::gray;
}

// The keys are the names by which setSort and setColumnWidths refer to a column, so renaming one
// means changing those calls too. A column supplies its content either as .text or, where it needs
// a widget, as .cell.
QList<TlColumn<Task>> taskColumns(const AppLocalizations& l10n) {
    return {
        {.key = "name", .label = l10n.deskInsColName(), .text = [](const Task& t) { return t.name; }, .width = 260,
         .sortable = true, .resizable = true, .movable = true},
        {.key = "status", .label = l10n.status(),
         .cell = [](const Task& t, QWidget* reuse) -> QWidget* {
             // A widget offered for reuse is taken to be a pill that this column made before,
             // which the cast relies on. Label and tone are both set on either path, since a
             // reused pill still shows its former row.
             auto* pill = reuse ? static_cast<TlPill*>(reuse) : new TlPill(QString());
             pill->setLabel(t.status);
             pill->setTone(toneOf(t.status));
             return pill;
         },
         .width = 140, .movable = true},
        {.key = "assignee", .label = l10n.assignee(), .text = [](const Task& t) { return t.assignee; }, .width = 170,
         .sortable = true, .movable = true},
        {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
         .width = 90, .numeric = true, .sortable = true},
    };
}

TlLabel* sectionHeader(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text);
    return label;
}

void buildTables(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    column->addWidget(caption("TlDataTable: sections (one collapsed), selection, sort, grips, a pill column, footer"));
    auto* table = new TlDataTable<Task>;
    table->setColumns(taskColumns(l10n));
    table->setRowKey([](const Task& t) { return t.id; });
    table->setSortEnabled(true);
    table->setSort(TlSort{"name", true});
    // These are row keys: two rows of the first section and one of the third are selected, none in
    // the collapsed one.
    table->setSelection(QSet<QString>{"a1", "a2", "c0"});
    table->onReorder([](const Task&, int, const Task*) {});
    // The counts in the headers are plain text and have to follow the numbers passed to
    // sampleTasks.
    table->setSections({{.header = sectionHeader("In progress · 3"), .rows = sampleTasks("a", 3),
                         .footer = sectionHeader("+ Add task")},
                        {.header = sectionHeader("Done · 4"), .rows = sampleTasks("b", 4), .collapsed = true},
                        {.header = sectionHeader("To do · 2"), .rows = sampleTasks("c", 2)}});
    table->setFixedHeight(380);
    column->addWidget(table);

    column->addWidget(caption("sticky first column scrolled sideways; an empty table"));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    auto* sticky = new TlDataTable<Task>;
    sticky->setColumns(taskColumns(l10n));
    sticky->setRowKey([](const Task& t) { return t.id; });
    sticky->setStickyFirstColumn(true);
    // Widening this column makes room to scroll: the widths become 260 + 140 + 400 + 90 = 890 in a
    // table of 560, about 330 to scroll. With the usual 170 the columns would exceed it by only
    // 100, less than the 260 set below.
    sticky->setColumnWidths({{"assignee", 400}});
    sticky->setRows(sampleTasks("s", 4));
    sticky->setFixedSize(560, 220);
    // Queued, because a scroll bar cuts a value down to its current range, and the range is not
    // known until the table has been laid out.
    QMetaObject::invokeMethod(sticky, [sticky] { sticky->horizontalScrollBar()->setValue(260); }, Qt::QueuedConnection);
    row->addWidget(sticky);
    auto* empty = new TlDataTable<Task>;
    empty->setColumns(taskColumns(l10n));
    empty->setSelection(QSet<QString>{});
    auto* nothing = new TlLabel("Nothing matches these filters");
    nothing->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    empty->setEmptyView(nothing);
    empty->setRows({});
    empty->setFixedSize(520, 220);
    row->addWidget(empty);
    row->addStretch(1);
    column->addLayout(row);
    // The two tables and their gap take 560 + 20 + 520 = 1100 px; the rest is left for the
    // margins.
    page->setMinimumWidth(1200);
}

// Has the same name as a function in report_pages. The unnamed namespace here and the named one
// there keep the two apart when the gallery compiles as one batch.
void buildFilters(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    column->addWidget(caption("DeskMenuChip (inactive, active, with icon), DeskMultiFilter (none, two), DeskSegmented, "
                              "DeskSearchField"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new DeskMenuChip(l10n.status(), TlIcon(), false, {}));
    row->addWidget(new DeskMenuChip("This week", TlIcons::calendarToday, true, {}));
    row->addWidget(new DeskMenuChip("Export", TlIcons::download, false, {}));
    // The middle text is the id that the filters below list as chosen, the last one the label. The
    // third option goes without a colour.
    const QList<DeskFilterOption> options = {{QColor(0x12, 0xB7, 0x6A), "done", "Done"},
                                             {QColor(0x06, 0x70, 0xE6), "open", "Open"},
                                             {std::nullopt, "late", "Late"}};
    row->addWidget(new DeskMultiFilter(l10n.status(), {}, options));
    row->addWidget(new DeskMultiFilter(l10n.assignee(), {"done", "open"}, options));
    // Turns a segment's value into its label; whatever is neither day nor week reads "Month".
    row->addWidget(new DeskSegmented({"day", "week", "month"}, "week", [](const QVariant& v) {
        return v.toString() == "day" ? QStringLiteral("Day") : v.toString() == "week" ? QStringLiteral("Week")
                                                                                      : QStringLiteral("Month");
    }));
    row->addWidget(new DeskSearchField(l10n.deskTeSearch(), QString(), 220));
    row->addWidget(new DeskSearchField(l10n.deskTeSearch(), "relaunch", 220));
    row->addStretch(1);
    column->addLayout(row);

    column->addWidget(caption("An open menu of a multi filter"));
    auto* open = new DeskMultiFilter(l10n.status(), {"open"}, options);
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(open);
    openRow->addStretch(1);
    column->addLayout(openRow);
    // Starts as a child of the filter and is then moved under the page, so that the column can lay
    // it out like an ordinary widget. Its height is read from the size hint after that move.
    auto* menu = new TlMenu(open->children(), open);
    menu->setWindowFlags(Qt::Widget);  // shown inside the page for the picture
    menu->setParent(page);
    column->addWidget(menu, 0, Qt::AlignLeft);
    menu->setFixedSize(240, menu->sizeHint().height());

    column->addWidget(caption("DeskPager: 21–40 of 95 with sizes; 0 of 0; a drop target while files hover"));
    // Page 2 at 20 per page starts at (2 - 1) * 20 + 1 = 21 and ends at 40. The second pager
    // covers a total of zero.
    auto* pager = new DeskPager(2, 20, 95, {10, 20, 50, 100});
    column->addWidget(pager);
    column->addWidget(new DeskPager(1, 20, 0));
    auto* target = new TlCard;
    target->setChild(new TlLabel("Website relaunch · Design the landing page"));
    target->setFixedSize(460, 96);
    TaskFileDrop* drop = TaskFileDrop::attach(target, {"p1", "t1"}, true,
                                              [](TlTaskRef, QStringList) -> QCoro::Task<> { co_return; });
    // Queued, so the event arrives after the page is built. It goes to the card that the drop was
    // attached to, and sendEvent returns after delivery, while the data on the stack still exists.
    // No leave or drop event follows, so the hover look stays for the picture.
    QMetaObject::invokeMethod(target, [drop, target] {
        // As while files hover over it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/file.txt")});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        Q_UNUSED(drop);
    }, Qt::QueuedConnection);
    column->addWidget(target);
    page->setMinimumWidth(1300);
}

// The builder appends to content, so the order of the calls is the order on the page. It is a
// local that ends with this function, while the widgets stay on as children.
void buildPageBuilder(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* content = new QWidget;
    TlPageBuilder builder(content);
    builder.section(l10n.profile(), "Edit");
    auto* name = new TlTextField(l10n.deskInsColName());
    name->setText("Ada Lovelace");
    builder.add(name);
    auto* email = new QLineEdit("ada@");
    TlFormField* field = builder.field("E-mail", email);
    // The error is set by hand to show the look; typing "ada@" alone does not trigger it here.
    field->setError("Enter a valid e-mail address");
    builder.row({new TlButton(l10n.save()), new TlButton(l10n.cancel(), TlButtonVariant::secondary)});
    builder.divider();
    builder.section("Projects");
    TlCardGrid* grid = builder.cardGrid(220);
    for (const char* title : {"Website relaunch", "Mobile app", "Quarterly report", "Client portal", "Hiring"}) {
        auto* card = new TlCard;
        card->setChild(new TlLabel(QString::fromLatin1(title)));
        grid->addCard(card);
    }
    builder.stretch();
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    page->setFixedWidth(820);
}


// focused() gets a function that makes the widget rather than a finished one. Chip, check and
// switch are turned on first, so their focus marks are seen together with the selected look.
void buildFocus(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(caption("Focus marks after Tab: buttons, icon button, selected chip, check, switch, segmented, "
                              "card, menu chip"));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(focused(page, [] { return new TlButton("Save"); }));
    row->addWidget(focused(page, [] { return new TlButton("Cancel", TlButtonVariant::secondary); }));
    row->addWidget(focused(page, [] { return new TlButton("Delete", TlButtonVariant::danger); }));
    row->addWidget(focused(page, [] { return new TlIconButton(TlIcons::settings, "Settings", 44); }));
    row->addWidget(focused(page, [] {
        auto* chip = new TlChip("Mine");
        chip->setSelected(true);
        return chip;
    }));
    row->addWidget(focused(page, [] { return new TlCheck(true); }));
    row->addWidget(focused(page, [] {
        auto* s = new TlSwitch;
        s->setValue(true);
        return s;
    }));
    row->addStretch(1);
    column->addLayout(row);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(focused(page, [] {
        auto* s = new TlSegmented({{1, "List"}, {2, "Board"}}, 2);
        s->setFixedWidth(220);
        return s;
    }));
    second->addWidget(focused(page, [] {
        auto* card = new TlCard;
        card->setTappable(true);
        card->setChild(new TlLabel("Tappable card"));
        card->setFixedWidth(200);
        return card;
    }));
    second->addWidget(focused(page, [] { return new DeskMenuChip("Status", TlIcon(), true, {}); }));
    second->addStretch(1);
    column->addLayout(second);
}

}  // namespace

// Stands outside the unnamed namespace so that other sources can call it; the builders stay
// private to this one.
QList<Page> tablePages() {
    return {
        {QStringLiteral("tables"), buildTables},
        {QStringLiteral("filters"), buildFilters},
        {QStringLiteral("pagebuilder"), buildPageBuilder},
        {QStringLiteral("focus"), buildFocus},
    };
}

}  // namespace tallowen::gallery
