// TlDataTable as a widget: recycling, layout, clicks and keys through events, drags, columns.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "core/theme/tl_text_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_table_parts.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/freed_during.h"

namespace tallowen {
namespace {

struct Task {
    QString id;
    QString name;
    int hours = 0;
};

QList<Task> tasks(int n, const QString& prefix = "t") {
    QList<Task> list;
    for (int i = 0; i < n; ++i) list.append({QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("Task %1").arg(i), i});
    return list;
}

class DataTableTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
        tlSetClock(window.get(), &clock);
        table = add(new TlDataTable<Task>);
        table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; },
                            .width = 200, .sortable = true, .resizable = true, .movable = true},
                           {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
                            .width = 100, .numeric = true, .movable = true}});
        table->setRowKey([](const Task& t) { return t.id; });
        table->setSortEnabled(true);
        QObject::connect(table, &TlDataTableBase::selectionChanged, [this](const QSet<QString>& s) {
            reported.append(s);
            table->setSelection(s);
        });
        window->resize(640, 480);
    }
    TlTableRow* rowWidget(int row) { return table->rowWidget(row); }
    void clickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier, int x = 100) {
        TlTableRow* w = rowWidget(row);
        ASSERT_NE(w, nullptr) << row;
        QTest::mouseClick(w, Qt::LeftButton, mods, QPoint(x + int(table->leadingWidth()), w->height() / 2));
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(table, Qt::Key(k), mods); }

    test::FakeClock clock;
    TlDataTable<Task>* table = nullptr;
    QList<QSet<QString>> reported;
};

TEST_F(DataTableTest, RowWidgetsStayAsManyAsAScreenfulWhileScrolling) {
    table->setRows(tasks(10000));
    show();
    settle();
    const int made = table->rowWidgetCount();
    EXPECT_GT(made, 5);
    EXPECT_LT(made, 20);
    QScrollBar* bar = table->verticalScrollBar();
    for (int step = 0; step < 60; ++step) {
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
    bar->setValue(bar->maximum());
    EXPECT_LE(table->rowWidgetCount(), made + 1);
    // The last row is in view and shows its own text.
    TlTableRow* last = rowWidget(9999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->cellTextAt(0), "Task 9999");
    EXPECT_EQ(last->cellTextAt(1), "9999");
}

TEST_F(DataTableTest, ColumnsFillTheWidthOrScroll) {
    table->setRows(tasks(3));
    show();
    const int view = table->viewport()->width();
    EXPECT_DOUBLE_EQ(table->shownWidths().at(0), 200);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), view - 200);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    table->setColumnWidths({{"hours", 900}});
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), 900);
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
}

// Too little room: the free text gives way (down to 120, or to its minimum where that is enough) before anything scrolls; the status (a widget cell) and
// the figure keep their widths, and a dragged width stays as dragged.
TEST_F(DataTableTest, FreeTextGivesWayAndTheStatusKeepsItsWidth) {
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 400,
                        .resizable = true},
                       {.key = "status", .label = "Status",
                        .cell = [](const Task&, QWidget* reuse) { return reuse ? reuse : new TlLabel(QStringLiteral("Paid")); },
                        .width = 160},
                       {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
                        .width = 100, .numeric = true}});
    table->setRows(tasks(3));
    window->resize(500, 300);
    show();
    settle();
    const int view = table->viewport()->width();
    ASSERT_LT(view, 660);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(0), view - 260);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), 160);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(2), 100);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);

    // Below its usual least, down to its minimum (64), where that spares the scroll: the status stays in view.
    window->resize(372, 300);
    settle();
    const int tight = table->viewport()->width();
    ASSERT_LT(tight, 380);
    ASSERT_GE(tight, 324);
    EXPECT_NEAR(table->shownWidths().at(0), tight - 260, 0.5);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), 160);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);

    // Where even that would not fit, the text keeps its usual least and the rest scrolls.
    window->resize(300, 300);
    settle();
    EXPECT_DOUBLE_EQ(table->shownWidths().at(0), 120);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), 160);
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);  // the rest scrolls, and the row shows it goes on

    table->setColumnWidths({});
    window->resize(500, 300);
    settle();
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), 160);
}

// A snug column (a state, a day) gives up the room beside its widest cell and its header first, before the free
// text narrows; the room it keeps is measured over every row, also those out of view, and its cells stay whole.
// A label the column is too narrow for shows its icon, and the label on hover and to assistive technology.
TEST_F(DataTableTest, SnugColumnsGiveUpTheirSpareRoomBeforeTextIsCut) {
    QList<Task> rows = tasks(60);
    rows[59].name = QStringLiteral("Partially paid");  // the widest state, far out of view
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 300},
                       {.key = "state", .label = "State",
                        .cell = [](const Task& t, QWidget* reuse) {
                            auto* label = reuse ? static_cast<TlLabel*>(reuse) : new TlLabel;
                            label->setText(t.id == QLatin1String("t59") ? t.name : QStringLiteral("Paid"));
                            return label;
                        },
                        .width = 200, .snug = true},
                       {.key = "day", .label = "Day", .text = [](const Task&) { return QStringLiteral("Dec 29"); },
                        .width = 160, .fit = TlColumnFit::keep, .snug = true},
                       {.key = "icon", .label = "A long header", .text = [](const Task&) { return QString(); },
                        .width = 44, .fit = TlColumnFit::keep, .headerIcon = TlIcons::folder}});
    table->setRows(rows);
    window->resize(640, 300);
    show();
    settle();
    const double state = tl_table::snugWidth(table->columnSpecs().at(1), TlLabel(QStringLiteral("Partially paid")).sizeHint().width(), false);
    const double day = tl_table::snugWidth(table->columnSpecs().at(2), tl_table::cellTextWidth(QStringLiteral("Dec 29"), false), false);
    ASSERT_LT(state, 200);
    ASSERT_LT(day, 160);
    const QList<double> shown = table->shownWidths();
    double total = table->leadingWidth();
    for (double w : shown) total += w;
    EXPECT_LE(total, table->viewport()->width() + 0.5);
    // The names keep their 300 while the spare room of the others is enough.
    EXPECT_DOUBLE_EQ(shown.at(0), 300);
    EXPECT_GE(shown.at(1), state);
    EXPECT_GE(shown.at(2), day);

    // Narrower: the snug columns are down to their cells and the names give way.
    window->resize(480, 300);
    settle();
    EXPECT_NEAR(table->shownWidths().at(1), state, 0.5);
    EXPECT_NEAR(table->shownWidths().at(2), day, 0.5);
    EXPECT_LT(table->shownWidths().at(0), 300);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);

    // The icon-only column's header is named by its label.
    auto* header = table->findChild<TlTableHeader*>();
    ASSERT_NE(header, nullptr);
    TlTableHeaderCell* icon = header->cell(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->accessibleNameText(), QStringLiteral("A long header"));
}

// Rows that come to need the vertical bar are placed once, beside the bar, in the turn they arrive; rows that no
// longer need it fill the width at once too. The scroll area alone would show or hide the bar a turn later
// and every row would be placed again.
TEST_F(DataTableTest, RowsArePlacedBesideTheBarTheyNeedInTheirOwnTurn) {
    table->setRows(tasks(3));
    show();
    settle();
    const int wide = table->viewport()->width();
    ASSERT_FALSE(table->verticalScrollBar()->isVisible());
    const auto places = [this] {
        QList<QRect> rects;
        for (int row = 0; row < table->rowCount(); ++row)
            if (TlTableRow* w = rowWidget(row)) rects.append(w->geometry());
        return rects;
    };
    table->setRows(tasks(200));
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    EXPECT_LT(table->viewport()->width(), wide);
    EXPECT_DOUBLE_EQ(table->shownWidths().at(1), table->viewport()->width() - 200);
    const QList<QRect> placed = places();
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed.first().width(), table->viewport()->width());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), placed);

    table->setRows(tasks(2));
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_EQ(table->viewport()->width(), wide);
    ASSERT_NE(rowWidget(0), nullptr);
    EXPECT_EQ(rowWidget(0)->width(), wide);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowWidget(0)->width(), wide);
}

// A text the column cuts short ends in an ellipsis and shows whole on hover; one that fits has no tooltip,
// and neither has a widget cell or the space past the last column.
TEST_F(DataTableTest, ACutTextShowsWholeOnHover) {
    const QString longName = QStringLiteral("Fälligkeitsdatum der wöchentlichen Abstimmung");
    table->setRows({{"a", longName, 3}, {"b", "Kurz", 4}});
    table->setColumnWidths({{"name", 90}});
    show();
    TlTableRow* cut = rowWidget(0);
    TlTableRow* whole = rowWidget(1);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(whole, nullptr);
    const int x = int(cut->cellRect(0).center().x());
    EXPECT_EQ(cut->cutTextAt(QPoint(x, cut->height() / 2)), longName);
    EXPECT_EQ(whole->cutTextAt(QPoint(x, whole->height() / 2)), QString());
    EXPECT_EQ(cut->cutTextAt(QPoint(int(cut->cellRect(1).center().x()), cut->height() / 2)), QString());
}

// A name in a widget cell that lets the pointer through (beside its dot) shows whole on hover when it is cut,
// as a painted text does; a whole one shows nothing.
TEST_F(DataTableTest, ACutNameInAWidgetCellShowsWholeOnHover) {
    const QString longName = QStringLiteral("Fälligkeitsdatum der wöchentlichen Abstimmung");
    table->setColumns({{.key = "name", .label = "Name",
                        .cell = [](const Task& t, QWidget*) -> QWidget* {
                            auto* holder = new QWidget;
                            auto* row = new QHBoxLayout(holder);
                            row->setContentsMargins(18, 0, 0, 0);
                            auto* label = new TlLabel(t.name);
                            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                            label->setAttribute(Qt::WA_TransparentForMouseEvents);
                            row->addWidget(label, 1);
                            holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                            return holder;
                        },
                        .width = 120, .fit = TlColumnFit::keep},
                       {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
                        .width = 100, .numeric = true}});
    table->setRows({{"a", longName, 3}, {"b", "Kurz", 4}});
    show();
    settle();
    TlTableRow* cut = rowWidget(0);
    TlTableRow* whole = rowWidget(1);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(whole, nullptr);
    const int x = int(cut->cellRect(0).center().x());
    EXPECT_EQ(cut->cutTextAt(QPoint(x, cut->height() / 2)), longName);
    EXPECT_EQ(whole->cutTextAt(QPoint(x, whole->height() / 2)), QString());
    // Over the cell's own margin, beside the label, nothing.
    EXPECT_EQ(cut->cutTextAt(QPoint(int(cut->cellRect(0).left()) + 12, cut->height() / 2)), QString());
}

// A header too narrow for its label shows the column's shorter word where that fits, and the label where the
// column is wide enough; the label names the column to assistive technology either way.
TEST_F(DataTableTest, AHeaderTooNarrowForItsLabelShowsItsShorterWord) {
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200},
                       {.key = "due", .label = QStringLiteral("Fälligkeitsdatum"),
                        .text = [](const Task&) { return QStringLiteral("15. Jan."); }, .width = 84,
                        .fit = TlColumnFit::keep, .shortLabel = QStringLiteral("Fällig")},
                       {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
                        .width = 100, .numeric = true}});
    table->setRows(tasks(2));
    show();
    settle();
    auto* header = table->findChild<TlTableHeader*>();
    ASSERT_NE(header, nullptr);
    TlTableHeaderCell* due = header->cell(QStringLiteral("due"));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->shownLabel(), QStringLiteral("Fällig"));
    EXPECT_EQ(due->accessibleNameText(), QStringLiteral("Fälligkeitsdatum"));
    table->setColumnWidths({{"due", 160}});
    settle();
    EXPECT_EQ(due->shownLabel(), QStringLiteral("Fälligkeitsdatum"));
}

// A day column keeps the width it is given where its days fit and grows to the widest day of a longer
// language: Portuguese "28 de set. de 2026" needs more than the 120 px an English "Sep 28, 2026" fits in.
TEST_F(DataTableTest, ADayColumnIsAsWideAsTheWidestDayOfItsLanguage) {
    const TlTextStyle body = tlTextRoles().body;
    EXPECT_DOUBLE_EQ(tlDayColumnWidth(120, QLocale(QStringLiteral("en")), body), 120);
    const QLocale pt(QStringLiteral("pt"));
    const double portuguese = tlDayColumnWidth(120, pt, body);
    EXPECT_GT(portuguese, 120);
    for (int month = 1; month <= 12; ++month) {
        const QString day = formatDateSkeleton(QDate(2026, month, 14), "yMMMd", pt);
        EXPECT_LE(tlTextWidth(body, day) + 20, portuguese + 0.5) << day.toStdString();
    }
}

TEST_F(DataTableTest, ResizingStopsAtTheMinimumAndSurvivesNewRows) {
    table->setRows(tasks(3));
    show();
    TlTableHeaderCell* cell = table->header()->cell("name");
    const QPoint handle = cell->resizeHandle().center().toPoint();
    QTest::mousePress(cell, Qt::LeftButton, {}, handle);
    QTest::mouseMove(cell, handle - QPoint(500, 0));
    QTest::mouseRelease(cell, Qt::LeftButton, {}, handle - QPoint(500, 0));
    EXPECT_DOUBLE_EQ(table->widthOf("name"), 64);
    table->setRows(tasks(5));
    EXPECT_DOUBLE_EQ(table->widthOf("name"), 64);
}

TEST_F(DataTableTest, SortHeaderReportsTheToggledSort) {
    table->setRows(tasks(3));
    show();
    QList<TlSort> sorts;
    QObject::connect(table, &TlDataTableBase::sortRequested, [&](const TlSort& s) { sorts.append(s); });
    TlTableHeaderCell* name = table->header()->cell("name");
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(20, 18));
    table->setSort(TlSort{"name", true});
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(20, 18));
    QTest::mouseClick(table->header()->cell("hours"), Qt::LeftButton, {}, QPoint(20, 18));  // not sortable
    EXPECT_EQ(sorts, (QList<TlSort>{{"name", true}, {"name", false}}));
    EXPECT_EQ(name->toolTip(), "Sort by Name");
}

TEST_F(DataTableTest, ClicksSelectAndDoubleClicksOpenByTheClock) {
    table->setRows(tasks(8));
    table->setSelection(QSet<QString>{});
    QList<QString> opened;
    table->onOpen([&](const Task& t) { opened.append(t.id); });
    show();
    clickRow(2);
    clickRow(5, Qt::ShiftModifier);
    EXPECT_EQ(table->selection(), (QSet<QString>{"t2", "t3", "t4", "t5"}));
    clock.advance(400);
    clickRow(1);
    clock.advance(299);
    clickRow(1);
    EXPECT_EQ(opened, QList<QString>{"t1"});
    clock.advance(300);
    clickRow(1);
    clock.advance(300);
    clickRow(1);
    EXPECT_EQ(opened, QList<QString>{"t1"});
    // The check box toggles without replacing the selection.
    TlTableRow* row = rowWidget(4);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->checkRect().center().toPoint());
    EXPECT_EQ(table->selection(), (QSet<QString>{"t1", "t4"}));
}

TEST_F(DataTableTest, KeysThroughTheWidget) {
    table->setRows(tasks(5));
    table->setSelection(QSet<QString>{});
    QList<QString> opened;
    table->onOpen([&](const Task& t) { opened.append(t.id); });
    show();
    table->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Up);
    EXPECT_EQ(table->selection(), QSet<QString>{"t4"});
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(table->selection(), (QSet<QString>{"t3", "t4"}));
    key(Qt::Key_Space);
    EXPECT_EQ(table->selection(), QSet<QString>{"t4"});
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, QList<QString>{"t3"});
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table->selection().size(), 5);
    key(Qt::Key_Escape);
    EXPECT_TRUE(table->selection().isEmpty());
    // Escape with nothing selected goes on to the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(table, &escape);
    EXPECT_FALSE(escape.isAccepted());
}

TEST_F(DataTableTest, ArrowsRevealTheCursorRow) {
    table->setRows(tasks(200));
    table->setSelection(QSet<QString>{});
    show();
    table->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Up);  // the last row
    const QScrollBar* bar = table->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    for (int i = 0; i < 199; ++i) key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_NE(rowWidget(0), nullptr);
}

TEST_F(DataTableTest, SelectAllBoxKeepsKeysOfCollapsedSections) {
    auto* header0 = new TlLabel("Open");
    auto* header1 = new TlLabel("Done");
    table->setSections({{.header = header0, .rows = tasks(3, "a")}, {.header = header1, .rows = tasks(2, "b"), .collapsed = true}});
    table->setSelection(QSet<QString>{"b0"});
    show();
    TlTableCheckBox* box = table->selectAllBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state(), tl_table::CheckState::mixed);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(table->selection(), (QSet<QString>{"a0", "a1", "a2", "b0"}));
    EXPECT_EQ(box->state(), tl_table::CheckState::checked);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(table->selection(), QSet<QString>{"b0"});
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), "Select all rows");
    EXPECT_TRUE(a->state().checkStateMixed);
    // Collapsed sections show only their header line; their footer goes with the rows.
    EXPECT_NE(table->sectionLine(1, false), nullptr);
    EXPECT_EQ(table->sectionLine(1, true), nullptr);
}

TEST_F(DataTableTest, SectionLinesPlaceTheirViewsByTheirCurrentHeight) {
    // A header whose parts come after the table shows (they show themselves a turn later), and one whose
    // minimum height is above its hint: each stands whole and centred in its 36 px line.
    auto* late = new QWidget;
    auto* lateRow = new QHBoxLayout(late);
    lateRow->setContentsMargins(40, 4, 4, 4);
    auto* floor = new QWidget;
    floor->setMinimumHeight(30);
    auto* floorRow = new QHBoxLayout(floor);
    floorRow->setContentsMargins(40, 0, 4, 0);
    floorRow->addWidget(new TlLabel("Done"));
    table->setSections({{.header = late, .rows = tasks(2, "a")}, {.header = floor, .rows = tasks(2, "b")}});
    show();
    auto* part = new QWidget;
    part->setFixedSize(60, 28);
    lateRow->addWidget(part);
    QApplication::processEvents();
    QApplication::processEvents();
    struct Case {
        QWidget* view;
        int top;
        int height;
    };
    for (const Case& c : {Case{late, 0, 35}, Case{floor, 2, 30}}) {
        EXPECT_EQ(c.view->y(), c.top);
        EXPECT_EQ(c.view->height(), c.height);
        EXPECT_LE(c.view->geometry().bottom(), c.view->parentWidget()->height() - 1);
    }
    EXPECT_EQ(part->geometry().top(), 4);
}

TEST_F(DataTableTest, EmptyTableShowsTheEmptyViewAndAnInactiveBox) {
    auto* empty = new TlLabel("Nothing to list");
    table->setEmptyView(empty);
    table->setRows({});
    table->setSelection(QSet<QString>{});
    show();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(table->selectAllBox()->state(), tl_table::CheckState::unchecked);
    EXPECT_FALSE(table->selectAllBox()->isEnabled());
    table->setRows(tasks(1));
    EXPECT_FALSE(empty->isVisible());
}

TEST_F(DataTableTest, DraggingARowReportsItsPlace) {
    table->setSections({{.header = new TlLabel("A"), .rows = tasks(3, "a")},
                        {.header = new TlLabel("B"), .rows = tasks(2, "b"), .footer = new TlLabel("Add")}});
    struct Drop {
        QString row;
        int section;
        QString before;
    };
    QList<Drop> drops;
    table->onReorder([&](const Task& t, int section, const Task* before) {
        drops.append({t.id, section, before ? before->id : QString()});
    });
    show();
    settle();
    auto drag = [&](int row, QWidget* onto, QPoint at) {
        TlTableRow* w = rowWidget(row);
        const QPoint grip = w->gripRect().center().toPoint();
        QTest::mousePress(w, Qt::LeftButton, {}, grip);
        QTest::mouseMove(w, grip + QPoint(0, 20));
        const QPoint target = w->mapFromGlobal(onto->mapToGlobal(at));
        QTest::mouseMove(w, target);
        QTest::mouseRelease(w, Qt::LeftButton, {}, target);
    };
    // Row a0 onto the lower half of b0: before b1.
    drag(0, rowWidget(3), QPoint(200, 30));
    // Row a2 onto the header line of B: first of B.
    drag(2, table->sectionLine(1, false), QPoint(200, 10));
    // Row a1 onto the footer of B: last of B.
    drag(1, table->sectionLine(1, true), QPoint(200, 10));
    // Row a1 onto its own upper half: nothing.
    drag(1, rowWidget(1), QPoint(200, 5));
    // Row a1 onto the lower half of a0 (the row above it): nothing.
    drag(1, rowWidget(0), QPoint(200, 35));
    ASSERT_EQ(drops.size(), 3);
    EXPECT_EQ(drops[0].row, "a0");
    EXPECT_EQ(drops[0].section, 1);
    EXPECT_EQ(drops[0].before, "b1");
    EXPECT_EQ(drops[1].before, "b0");
    EXPECT_EQ(drops[2].section, 1);
    EXPECT_TRUE(drops[2].before.isEmpty());
    EXPECT_FALSE(table->draggedRow().has_value());
    EXPECT_FALSE(table->rowDropMark().has_value());

    // A refused place shows no mark and takes no drop.
    table->setCanDrop([](const Task&, int section, const Task*) { return section == 0; });
    drag(0, rowWidget(3), QPoint(200, 30));
    EXPECT_EQ(drops.size(), 3);
}

TEST_F(DataTableTest, ColumnsMoveByDragAndByTheirActions) {
    table->setColumns({{.key = "a", .label = "A", .text = [](const Task& t) { return t.id; }, .movable = true},
                       {.key = "b", .label = "B", .text = [](const Task& t) { return t.name; }},
                       {.key = "c", .label = "C", .text = [](const Task& t) { return t.name; }, .movable = true}});
    QList<QStringList> orders;
    QObject::connect(table, &TlDataTableBase::columnsReordered, [&](const QStringList& keys) { orders.append(keys); });
    table->setColumnMoveEnabled(true);
    table->setRows(tasks(2));
    show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table->header()->cell("a"));
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains("Move right"));
    actions->doAction("Move right");
    actions->doAction("Move left");  // the first movable column: nothing
    EXPECT_EQ(orders, (QList<QStringList>{{"b", "c", "a"}}));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(table->header()->cell("b"))
                     ->actionInterface()
                     ->actionNames()
                     .contains("Move right"));

    // Dragging C's header onto the left half of A.
    TlTableHeaderCell* c = table->header()->cell("c");
    TlTableHeaderCell* target = table->header()->cell("a");
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(20, 18));
    QTest::mouseMove(c, QPoint(40, 18));
    const QPoint onA = c->mapFromGlobal(target->mapToGlobal(QPoint(10, 18)));
    QTest::mouseMove(c, onA);
    EXPECT_EQ(table->columnDropMark(), std::make_pair(QString("a"), false));
    QTest::mouseRelease(c, Qt::LeftButton, {}, onA);
    EXPECT_EQ(orders.last(), (QStringList{"c", "a", "b"}));
    EXPECT_FALSE(table->draggedColumn().has_value());
}

TEST_F(DataTableTest, StickyFirstColumnStaysInView) {
    table->setStickyFirstColumn(true);
    table->setColumnWidths({{"hours", 1200}});
    table->setRows(tasks(3));
    show();
    table->horizontalScrollBar()->setValue(300);
    QCoreApplication::processEvents();
    TlTableRow* row = rowWidget(0);
    const QRect inView(row->mapTo(table->viewport(), row->cellRect(0).topLeft().toPoint()), row->cellRect(0).size().toSize());
    EXPECT_EQ(inView.left(), int(table->leadingWidth()));
    EXPECT_EQ(table->header()->cell("name")->x(), int(table->leadingWidth()));
}

TEST_F(DataTableTest, PinnedPartMovesAsOne) {
    // Selectable and draggable: the grip and the check boxes stay with the sticky column, and no other
    // column's header shows beside it.
    table->setStickyFirstColumn(true);
    table->setSelection(QSet<QString>{});
    table->onReorder([](const Task&, int, const Task*) {});
    table->setColumnWidths({{"hours", 1200}});
    table->setRows(tasks(3));
    show();
    const int scrolled = 300;
    table->horizontalScrollBar()->setValue(scrolled);
    QCoreApplication::processEvents();
    TlTableRow* row = rowWidget(0);
    const QPoint box = row->mapTo(table->viewport(), row->checkRect().topLeft().toPoint());
    EXPECT_EQ(box.x(), 18 + 6);
    EXPECT_EQ(row->mapTo(table->viewport(), row->gripRect().topLeft().toPoint()).x(), 0);
    EXPECT_EQ(table->selectAllBox()->x(), 18 + 6);
    TlTableHeaderCell* hours = table->header()->cell("hours");
    const int pinned = int(table->leadingWidth() + table->shownWidths().at(0));
    // "Hours" starts at 200 + leading - 300 < 0: only the part right of the pinned part shows.
    ASSERT_LT(hours->x(), pinned);
    EXPECT_FALSE(hours->mask().isEmpty());
    EXPECT_GE(hours->mask().boundingRect().left() + hours->x(), pinned);
    // A click on the box, where it shows, ticks the row.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->checkRect().center().toPoint());
    EXPECT_EQ(table->selection(), QSet<QString>{"t0"});

    // The pinned cell's colour stops above the row's divider (on a row without the cursor's line).
    TlTableRow* other = rowWidget(1);
    const QImage image = other->grab().toImage();
    const QColor divider = TlTheme::of(table).colors().border;
    const int x = int(other->cellRect(0).center().x()) * int(image.devicePixelRatio());
    EXPECT_EQ(image.pixelColor(x, image.height() - 1).rgb(), divider.rgb());
}

TEST_F(DataTableTest, DragImageShowsTheRow) {
    table->setColumns({{.key = "name", .label = "Name", .cell = [](const Task& t, QWidget* reuse) {
                            auto* label = qobject_cast<TlLabel*>(reuse);
                            if (!label) label = new TlLabel;
                            label->setText(t.name);
                            return static_cast<QWidget*>(label);
                        }, .width = 200}});
    table->setRows(tasks(3));
    table->onReorder([](const Task&, int, const Task*) {});
    show();
    settle();
    TlTableRow* w = rowWidget(0);
    const QPoint grip = w->gripRect().center().toPoint();
    QTest::mousePress(w, Qt::LeftButton, {}, grip);
    QTest::mouseMove(w, grip + QPoint(0, 30));
    QWidget* card = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->parentWidget() == window.get() && child->testAttribute(Qt::WA_TransparentForMouseEvents)) card = child;
    ASSERT_NE(card, nullptr);
    // The card holds the row's cell, not an empty box: some pixels carry the text's colour.
    const QImage image = card->grab().toImage();
    const QColor surface = TlTheme::of(table).colors().surface;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(surface.rgb()) - 80) ++inked;
    EXPECT_GT(inked, 20);
    QTest::mouseRelease(w, Qt::LeftButton, {}, grip + QPoint(0, 30));
}

// A widget cell that counts its presses, as a picker cell would open its picker.
class PressCell : public QWidget, public TlAccessibleControl {
public:
    explicit PressCell(int* presses) : m_presses(presses) {}
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActions() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString&) override { ++*m_presses; }

private:
    int* m_presses;
};

// Cells are made when rows show, after the controls around the table: Tab still goes from the table to its
// header, then the rows' controls top to bottom and left to right, and only then to what follows the table; after scrolling too.
TEST_F(DataTableTest, TabGoesThroughHeaderAndShownRowsBeforeWhatFollows) {
    auto* after = add(new QPushButton(QStringLiteral("Next page")));
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200,
                        .sortable = true},
                       {.key = "pick", .label = "Pick", .cell = [](const Task& t, QWidget*) {
                            auto* button = new QPushButton(t.id);
                            button->setFocusPolicy(Qt::StrongFocus);
                            return button;
                        }, .width = 120}});
    // A control the row's owner adds at its left edge after the cells (a favourite star): first in its row.
    table->setRowDecorator([](const Task& t, QWidget* row) {
        auto* star = row->findChild<QPushButton*>(QStringLiteral("star"));
        if (!star) {
            star = new QPushButton(row);
            star->setObjectName(QStringLiteral("star"));
            star->setFocusPolicy(Qt::StrongFocus);
            star->setGeometry(0, 0, 20, 20);
            star->show();
        }
        star->setText(t.id + QLatin1Char('*'));
    });
    window->resize(640, 300);
    table->setRows(tasks(40));
    show();
    settle();
    const auto walk = [&] {
        QStringList stops;
        table->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60 && QApplication::focusWidget() != after; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (auto* button = qobject_cast<QPushButton*>(now); button && now != after) stops << button->text();
            else if (now != after) stops << QString::fromLatin1(now->metaObject()->className());
        }
        return stops;
    };
    const auto rowsFrom = [](int first, int count) {
        QStringList out;
        for (int i = first; out.size() < count; ++i) out << QStringLiteral("t%1*").arg(i) << QStringLiteral("t%1").arg(i);
        return out.mid(0, count);
    };
    QStringList stops = walk();
    ASSERT_GE(stops.size(), 3);
    EXPECT_EQ(stops.first(), QStringLiteral("tallowen::TlTableHeaderCell"));
    stops.removeAll(QStringLiteral("tallowen::TlTableHeaderCell"));
    EXPECT_EQ(stops, rowsFrom(0, stops.size()));
    EXPECT_EQ(QApplication::focusWidget(), after);

    // Scrolled down: reused rows still come in the order they show.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    settle();
    stops = walk();
    stops.removeAll(QStringLiteral("tallowen::TlTableHeaderCell"));
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops, rowsFrom(stops.first().mid(1).chopped(1).toInt(), stops.size()));
    EXPECT_GT(stops.first().mid(1).chopped(1).toInt(), 0);
}

TEST_F(DataTableTest, ArrowsMoveBetweenCellsAndKeysPressTheCell) {
    int presses = 0;
    QList<std::pair<QString, QPoint>> menus;
    QList<QString> opened;
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200},
                       {.key = "pick", .label = "Pick", .cell = [&presses](const Task&, QWidget* reuse) {
                            return reuse ? reuse : new PressCell(&presses);
                        }, .width = 120},
                       {.key = "hours", .label = "Hours", .text = [](const Task& t) { return QString::number(t.hours); },
                        .width = 100, .numeric = true}});
    table->setRows(tasks(4));
    table->setSelection(QSet<QString>{});
    table->onOpen([&](const Task& t) { opened.append(t.id); });
    table->onContextMenu([&](const Task& t, const QPoint& at) { menus.append({t.id, at}); });
    show();
    table->setFocus(Qt::TabFocusReason);

    // Right from no cursor: the first row's first cell; on to the next cells, stopping at the last.
    key(Qt::Key_Right);
    EXPECT_EQ(table->cursorState().cursor, 0);
    EXPECT_EQ(table->cursorState().column, 0);
    key(Qt::Key_Right);
    key(Qt::Key_Down);  // the next row keeps the cell
    EXPECT_EQ(table->cursorState().cursor, 1);
    EXPECT_EQ(table->cursorState().column, 1);
    EXPECT_EQ(table->selection(), QSet<QString>{"t1"});
    const QRect mark = table->cursorRect();
    const TlTableRow* row = rowWidget(1);
    EXPECT_EQ(mark.left(), int(row->cellRect(1).left()) + 1);
    EXPECT_LE(mark.right(), int(row->cellRect(1).right()));

    // Return and Space press a cell that takes presses, instead of opening or ticking the row.
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(table->selection(), QSet<QString>{"t1"});
    // A painted text cell takes no press: Return opens the row, Space ticks it.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(table->cursorState().column, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(opened, QList<QString>{"t1"});
    // Left walks back to the row as a whole.
    for (int i = 0; i < 4; ++i) key(Qt::Key_Left);
    EXPECT_FALSE(table->cursorState().column.has_value());
    EXPECT_EQ(table->cursorRect().width(), table->viewport()->width() - 2);

    // The Menu key and Shift+F10 open the row menu under the cursor row.
    key(Qt::Key_Menu);
    key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus.at(0).first, "t1");
    EXPECT_EQ(menus.at(1).first, "t1");
    const QRect rowOnScreen(rowWidget(1)->mapToGlobal(QPoint(0, 0)), rowWidget(1)->size());
    EXPECT_NEAR(menus.at(0).second.y(), rowOnScreen.bottom(), 2);
    // A click puts the cursor on a row as a whole.
    key(Qt::Key_Right);
    clickRow(2);
    EXPECT_FALSE(table->cursorState().column.has_value());
}

TEST_F(DataTableTest, CellCursorScrollsItsColumnBesideThePinnedPart) {
    table->setStickyFirstColumn(true);
    table->setSelection(QSet<QString>{});
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200},
                       {.key = "a", .label = "A", .text = [](const Task&) { return QString("a"); }, .width = 500,
                        .fit = TlColumnFit::keep},
                       {.key = "b", .label = "B", .text = [](const Task&) { return QString("b"); }, .width = 500,
                        .fit = TlColumnFit::keep}});
    table->setRows(tasks(3));
    show();
    table->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // column "b", past the view's right edge
    QCoreApplication::processEvents();
    QScrollBar* bar = table->horizontalScrollBar();
    EXPECT_GT(bar->value(), 0);
    const double pinned = table->leadingWidth() + table->shownWidths().at(0);
    const QRect b = table->cursorRect();
    EXPECT_GE(b.left(), int(pinned));
    EXPECT_LE(b.right(), table->viewport()->width());
    key(Qt::Key_Left);  // column "a" comes out from under the pinned part
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(table->cursorRect().left(), int(pinned) + 1);
}

// Rows that come to a shown table are seen arriving in the frame that first lays them out, not a frame later
// with nothing to see: the entrance is one step in before anything is painted or any animation tick.
TEST_F(DataTableTest, RowsComingToAShownTableArriveFromTheirFirstFrame) {
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    show();
    settle();
    table->setRows(tasks(30));
    QCoreApplication::processEvents();
    ASSERT_GT(table->rowWidgetCount(), 0);
    EXPECT_GT(table->arrival(), 0.0);
    EXPECT_LT(table->arrival(), 1.0);
    const TlLayer* first = TlLayer::find(rowWidget(0));
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->opacity(), 0.0);
    animations.advanceBy(800);
    EXPECT_DOUBLE_EQ(table->arrival(), 1.0);
}

TEST_F(DataTableTest, RowsArriveOnceWithMotion) {
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    table->setRows(tasks(30));
    show();
    settle();
    animations.advanceBy(16);
    EXPECT_LT(table->arrival(), 1.0);
    animations.advanceBy(800);
    EXPECT_DOUBLE_EQ(table->arrival(), 1.0);
    for (int i = 0; i < 12; ++i) {
        if (TlLayer* layer = TlLayer::find(rowWidget(i))) {
            EXPECT_TRUE(layer->isAtRest()) << i;
        }
    }
}


// ---- cells that set the table anew from their own events ----

using test::freedDuring;

// A row's editor commits by Return, a row's button opens the editor by a click, a sort header's press asks
// for new columns, the empty view's button for a new empty view: each sets the table anew inside its own
// event, and the table replaces that very widget. It is hidden at once, freed on the next turn, and the
// keyboard focus it held goes to what took its place.
TEST_F(DataTableTest, AWidgetThatSetsTheTableAnewInItsOwnEventIsFreedAfterIt) {
    std::optional<QString> editing;
    QList<Task> rows = tasks(3);
    std::function<void()> reset;  // how the case's screen sets the table anew
    QList<TlColumn<Task>> columns;
    columns = {{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200,
                .sortable = true},
               {.key = "edit", .label = "Edit", .cell = [&](const Task& t, QWidget* reuse) -> QWidget* {
                    if (editing == t.id) {
                        if (auto* field = qobject_cast<QLineEdit*>(reuse)) return field;
                        auto* field = new QLineEdit(t.name);
                        QObject::connect(field, &QLineEdit::returnPressed, [&] {
                            editing.reset();
                            reset();
                        });
                        return field;
                    }
                    if (auto* button = qobject_cast<QPushButton*>(reuse)) return button;
                    auto* button = new QPushButton(t.name);
                    button->setFocusPolicy(Qt::StrongFocus);
                    QObject::connect(button, &QPushButton::clicked, [&, id = t.id] {
                        editing = id;
                        reset();
                    });
                    return button;
                }, .width = 160}};
    QObject::connect(table, &TlDataTableBase::sortRequested, [&](const TlSort&) { reset(); });
    const auto cell = [this](int row) { return rowWidget(row) ? rowWidget(row)->cellWidgetAt(1) : nullptr; };
    struct Case {
        const char* name;
        std::function<void()> reset;
        std::function<QWidget*()> target;  // the widget given the event, focused
        std::function<void(QWidget*)> give;
        std::function<QWidget*()> successor;  // where the focus goes
    };
    const auto pressReturn = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    const auto editor = [&] {
        editing = QStringLiteral("t1");
        reset();
        return cell(1);
    };
    const QList<Case> cases{
        {"ReturnSetsTheRows", [&] { table->setRows(rows); }, editor, pressReturn, [&] { return cell(1); }},
        {"ReturnSetsTheSections", [&] { table->setSections({{.rows = rows}}); }, editor, pressReturn, [&] { return cell(1); }},
        {"ReturnSetsTheColumns", [&] {
             table->setColumns(columns);
             table->setRows(rows);
         }, editor, pressReturn, [&] { return cell(1); }},
        {"ClickOpensTheEditor", [&] { table->setRows(rows); }, [&] { return cell(2); }, click, [&] { return cell(2); }},
        {"SortHeaderSetsTheColumns", [&] { table->setColumns(columns); }, [&]() -> QWidget* { return table->header()->cell("name"); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, [&]() -> QWidget* { return table->header()->cell("name"); }},
    };
    table->setColumns(columns);
    table->setRows(rows);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editing.reset();
        reset = [] {};
        table->setRows(rows);
        settle();
        reset = c.reset;
        QPointer<QWidget> target = c.target();
        ASSERT_TRUE(target);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasFocus());
        EXPECT_FALSE(freedDuring(target, [&] { c.give(target); }));
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->isHidden());
        QWidget* successor = c.successor();
        ASSERT_NE(successor, nullptr);
        EXPECT_NE(successor, target.data());
        EXPECT_TRUE(successor->hasFocus());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(target);
    }

    // The empty view's own button asks for another empty view.
    reset = [] {};
    table->setRows({});
    auto* clear = new QPushButton(QStringLiteral("Clear filters"));
    QObject::connect(clear, &QPushButton::clicked, [this] { table->setEmptyView(new QPushButton(QStringLiteral("Again"))); });
    table->setEmptyView(clear);
    settle();
    QPointer<QWidget> empty = clear;
    EXPECT_FALSE(freedDuring(clear, [&] { QTest::mouseClick(clear, Qt::LeftButton); }));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(empty);
}

// New rows give each row in view back the widget that showed it, wherever it now stands: an open editor
// keeps its text and the focus when the rows move, and a cell is never handed to another row's factory.
TEST_F(DataTableTest, ARowThatMovesKeepsItsCellsAndTheFocus) {
    QMap<QString, int> made;
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 200},
                       {.key = "edit", .label = "Edit", .cell = [&made](const Task& t, QWidget* reuse) -> QWidget* {
                            auto* field = qobject_cast<QLineEdit*>(reuse);
                            if (field && field->objectName() == t.id) return field;
                            ++made[t.id];
                            field = new QLineEdit(t.name);
                            field->setObjectName(t.id);
                            return field;
                        }, .width = 160}});
    QList<Task> rows = tasks(5);
    table->setRows(rows);
    show();
    settle();
    QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(rowWidget(3)->cellWidgetAt(1));
    ASSERT_TRUE(field);
    field->setFocus(Qt::TabFocusReason);
    field->setText(QStringLiteral("typed"));
    // The row of the editor moves to the top (its status changed, say).
    rows.move(3, 0);
    table->setRows(rows);
    settle();
    ASSERT_TRUE(field);
    EXPECT_EQ(rowWidget(0)->cellWidgetAt(1), field.data());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "typed");
    for (const Task& t : rows) EXPECT_EQ(made.value(t.id), 1) << t.id.toStdString();
}

// A snug column's cells are made once more only to be measured: a widget the factory hands back from a screen's
// own keeping (parked under the screen while no row shows it, as the rate card keeps its fields) stays where it
// stands, in its row; only what the factory made for the measure goes.
TEST_F(DataTableTest, MeasuringASnugColumnLeavesPlacedWidgetsWhereTheyStand) {
    QHash<QString, QPointer<TlLabel>> kept;
    auto* park = new QWidget(window.get());
    park->hide();
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 900},
                       {.key = "paid", .label = "Paid", .cell = [&kept, park](const Task& t, QWidget*) -> QWidget* {
                            if (!kept.value(t.id)) kept.insert(t.id, new TlLabel(QStringLiteral("Paid ") + t.name, park));
                            return kept.value(t.id);
                        }, .width = 200, .snug = true}});
    // Wide enough at first: the rows show their cells before the column is ever measured.
    window->resize(1400, 480);
    show();
    settle();
    table->setRows(tasks(3));
    settle();
    QPointer<TlLabel> shown = kept.value("t0");
    ASSERT_TRUE(shown);
    QWidget* row = shown->parentWidget();
    // Narrower than the columns: the snug column is measured over every row.
    window->resize(500, 480);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentWidget(), row);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_LT(table->shownWidths().value(1), 200);
}

// The cells a factory makes only for a snug column's measure go as the measure ends, not with the event loop:
// left waiting, each kept its posted events among all the others and every next post or deletion looked through
// them, so measuring thousands of rows took time that grew with their square.
TEST_F(DataTableTest, MeasuringASnugColumnLeavesNoCellsOfItsOwnWaiting) {
    QList<QPointer<QWidget>> made;
    table->setColumns({{.key = "name", .label = "Name", .text = [](const Task& t) { return t.name; }, .width = 900},
                       {.key = "paid", .label = "Paid", .cell = [&made](const Task& t, QWidget*) -> QWidget* {
                            auto* cell = new QWidget;
                            auto* line = new QHBoxLayout(cell);
                            line->addWidget(new TlLabel(QStringLiteral("Paid ") + t.name));
                            made.append(cell);
                            return cell;
                        }, .width = 200, .snug = true}});
    window->resize(500, 480);
    show();
    settle();
    table->setRows(tasks(400));  // measured over every row at once: narrower than the columns
    const auto alive = std::count_if(made.begin(), made.end(), [](const QPointer<QWidget>& cell) { return !cell.isNull(); });
    EXPECT_GE(made.size(), 400);
    EXPECT_LE(alive, table->rowWidgetCount());
    EXPECT_LT(table->shownWidths().value(1), 200);
}

}  // namespace
}  // namespace tallowen
