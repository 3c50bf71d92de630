// The task table's columns: which columns a set of visible columns gives, the texts and colours of the
// cells, and the inline editors.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "core/theme/tl_colors.h"
#include "core/utils/date_texts.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/task_list/task_table_columns.h"
#include "desktop/widgets/task_cells.h"
#include "features/tasks/application/task_list_logic.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

// Makes a new object on each call. The tests hold the shared pointer in a local, since the columns
// take it as such while the text helpers get a plain reference.
std::shared_ptr<const AppLocalizations> columnsEn() {
    return lookupAppLocalizations(QLocale(QStringLiteral("en")));
}

// One text serves as id and key, and its upper case as the name, so a title such as "BUDGET" can
// be told from the key "budget". The type is passed on unchecked, which lets a test hand in one
// that does not exist. A width of 0 stands for none given.
CustomColumn customOf(const char* key, const char* type, int width = 0, bool visible = true) {
    CustomColumnFields f;
    f.id = QString::fromLatin1(key);
    f.key = QString::fromLatin1(key);
    f.name = QString::fromLatin1(key).toUpper();
    f.width = width;
    f.isVisible = visible;
    f.config = CustomColumnConfig({.fieldType = QString::fromLatin1(type)});
    return CustomColumn(f);
}

// Builds the cell without a parent, so the smart pointer has to delete it. A painted cell gives
// its text; any other widget is reported as "<editor>", which makes a comparison fail with a
// readable reason.
QString cellText(const TlColumn<TaskItem>& column, const TaskItem& row) {
    std::unique_ptr<QWidget> cell(column.cell(row, nullptr));
    if (auto* painted = qobject_cast<TaskCell*>(cell.get())) return painted->text();
    return QStringLiteral("<editor>");
}

// The reference points into the list passed in, so that list must outlive it; the tests keep it in
// a local. For a missing key the failure is recorded and an empty static column is returned,
// because a reference has to refer to something.
const TlColumn<TaskItem>& columnNamed(const QList<TlColumn<TaskItem>>& columns, const QString& key) {
    for (const TlColumn<TaskItem>& c : columns)
        if (c.key == key) return c;
    static TlColumn<TaskItem> none;
    ADD_FAILURE() << "no column " << key.toStdString();
    return none;
}

}  // namespace

TEST(TaskColumns, VisibleSetsGiveKeysAndWidths) {
    const auto en = columnsEn();
    TaskTableScope scope;
    // Four custom columns for four outcomes: no width of its own, a width of 260, hidden, and a
    // type the table does not know.
    scope.customColumns = {customOf("budget", "number"), customOf("notes", "text", 260), customOf("gone", "text", 100, false),
                           customOf("odd", "hologram")};
    // The set is given out of order on purpose, to show that it decides which columns appear and
    // not where.
    const auto columns = taskTableColumns(en, scope, {TaskColumn::dueDate, TaskColumn::key, TaskColumn::status});
    QStringList keys;
    QList<double> widths;
    for (const auto& c : columns) {
        keys << c.key;
        widths << c.width;
    }
    // Built-in columns in declaration order whatever the set's order; hidden and unknown custom columns left out.
    EXPECT_EQ(keys, (QStringList{"name", "KEY", "STATUS", "DUE_DATE", "custom:budget", "custom:notes"}));
    // "budget" came with width 0 and gets 150, while "notes" keeps its 260.
    EXPECT_EQ(widths, (QList<double>{340, 90, 150, 110, 150, 260}));
    // Sorting and moving are separate rights: the name sorts but stays in place, the key does
    // neither, and the status does both.
    EXPECT_TRUE(columns.at(0).sortable);
    EXPECT_FALSE(columns.at(0).movable);
    EXPECT_FALSE(columns.at(1).sortable);
    EXPECT_FALSE(columns.at(1).movable);
    EXPECT_TRUE(columns.at(2).sortable && columns.at(2).movable);
    // Follows from the field type "number" of "budget", not from any value in its cells.
    EXPECT_TRUE(columns.at(4).numeric);
    EXPECT_FALSE(columns.at(4).sortable);
    // No built-in column still leaves the name and the custom columns.
    EXPECT_EQ(taskTableColumns(en, scope, {}).size(), 3);
    // A project's own name for the phase replaces the translated title; without one the title
    // falls back to "Phase".
    EXPECT_EQ(taskColumnLabel(*en, TaskColumn::phase, QStringLiteral("Sprint")), QStringLiteral("Sprint"));
    EXPECT_EQ(taskColumnLabel(*en, TaskColumn::phase, std::nullopt), QStringLiteral("Phase"));
}

TEST(TaskColumns, CellTexts) {
    const auto en = columnsEn();
    struct Hours {
        double estimated, logged;
        const char* text;
        bool over;
    };
    // "Over" needs an estimate to exceed: 3.5 logged against 2 is over, but 3 logged with an
    // estimate of 0 is not. An estimate without logged time still shows "0 of 2h", and two zeros
    // give an empty text.
    for (const Hours& h : {Hours{2, 3.5, "3.5h of 2h", true}, Hours{0, 3, "3h", false}, Hours{2, 0, "0 of 2h", false},
                           Hours{0, 0, "", false}})
        EXPECT_EQ(taskTimeText(*en, TaskItem({.estimatedHours = h.estimated, .loggedHours = h.logged})),
                  (TaskTimeText{QString::fromUtf8(h.text), h.over}));
    // Tags go and the line break between the two blocks becomes one space, but the entity stays as
    // written: the text is stripped, not decoded.
    EXPECT_EQ(taskPlainText(QStringLiteral("<p>Fix&amp;ship</p>\n<b>now</b>")), QStringLiteral("Fix&amp;ship now"));

    const TlColors& light = TlColors::light();
    // Values outside the known levels fall to the nearest end: -1 takes the low colour and 7 the
    // critical one, so an odd value from the data still gets a colour.
    EXPECT_EQ(taskPriorityColor(light, -1), light.priorityLow);
    EXPECT_EQ(taskPriorityColor(light, 1), light.priorityMedium);
    EXPECT_EQ(taskPriorityColor(light, 2), light.priorityHigh);
    EXPECT_EQ(taskPriorityColor(light, 7), light.priorityCritical);

    // The current time is fixed and passed in, so the results do not depend on the day the test
    // runs. The year appears just when it differs from that of `now`, 2026.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    const QLocale english(QStringLiteral("en_US"));
    EXPECT_EQ(taskDateText(QDateTime(QDate(2026, 3, 5), QTime(12, 0)), now, english), QStringLiteral("Mar 5"));
    EXPECT_EQ(taskDateText(QDateTime(QDate(2025, 3, 5), QTime(12, 0)), now, english), QStringLiteral("Mar 5, 2025"));
    // Whole days are compared, not times. One minute before midnight on the 9th is overdue on the
    // 10th, while midnight on the 10th is not, although it lies nine hours before `now`.
    EXPECT_TRUE(isOverdue(QDateTime(QDate(2026, 3, 9), QTime(23, 59)), now, false));
    EXPECT_FALSE(isOverdue(QDateTime(QDate(2026, 3, 10), QTime(0, 0)), now, false));

    // A row is done by its completion time, or by a status of the done category before the service has
    // given it one (a card just moved to the done column): either way it is never overdue.
    const QList<StatusOption> statuses{StatusOption({.id = "s1", .name = "To do", .categoryName = "To do"}),
                                       StatusOption({.id = "s9", .name = "Done", .categoryName = "done"})};
    EXPECT_FALSE(isDoneRow(TaskItem({.statusId = "s1"}), statuses));
    EXPECT_TRUE(isDoneRow(TaskItem({.statusId = "s9"}), statuses));
    EXPECT_TRUE(isDoneRow(TaskItem({.statusId = "s1", .completedAt = now}), statuses));

    // People values: a list, a JSON text, plain text, a JSON scalar.
    EXPECT_EQ(customPeopleIds(QVariant(QVariantList{"a", 3, "b"})), (QStringList{"a", "b"}));
    // A text that parses as a JSON list gives its entries, and one that is not JSON is taken as a
    // single id. "5" does parse, as a number, and therefore gives no id at all.
    EXPECT_EQ(customPeopleIds(QStringLiteral("[\"a\",\"b\"]")), (QStringList{"a", "b"}));
    EXPECT_EQ(customPeopleIds(QStringLiteral("a")), QStringList{"a"});
    EXPECT_EQ(customPeopleIds(QStringLiteral("5")), QStringList());
    EXPECT_EQ(customPeopleIds(QVariant(5)), QStringList());

    EXPECT_EQ(customNumber(QVariant(2.5)), 2.5);
    EXPECT_EQ(customNumber(QStringLiteral("12")), 12.0);
    EXPECT_EQ(customNumber(QStringLiteral("1.2.3")), std::nullopt);
    // The expected pair tells two things apart: whether the text could be read, and the value.
    // Blank input reads well and means "no value", so a field can be emptied; an unreadable text
    // is refused instead.
    struct Typed {
        const char* text;
        CustomNumberInput expected;
    };
    // A single comma is a decimal comma, so "1,5" is 1.5. With a comma and a point, as in
    // "1,234.5", the text is refused rather than guessed at.
    for (const Typed& t : {Typed{"1,5", {true, 1.5}}, Typed{"  ", {true, std::nullopt}}, Typed{"1,234.5", {false, std::nullopt}},
                           Typed{"1.2.3", {false, std::nullopt}}, Typed{"-3", {true, -3.0}}})
        EXPECT_EQ(readCustomNumberInput(QString::fromUtf8(t.text)), t.expected) << t.text;
    // A stored number opens with every digit and reads back the same: six significant digits made
    // 1234567.5 "1.23457e+06", which did not read, and 0.1234567 "0.123457", a new value on Return.
    for (double stored : {1234567.5, 0.1234567, -3.0, 12.0, 1e-7, 2.675})
        EXPECT_EQ(readCustomNumberInput(customNumberInputText(stored)), (CustomNumberInput{true, stored})) << stored;
    // No value opens as an empty text, which by the blank case above reads back as no value again.
    EXPECT_EQ(customNumberInputText(std::nullopt), QString());
}

TEST(TaskColumns, CellsShowTheRowAndFollowTheEditRight) {
    const auto en = columnsEn();
    TaskTableScope scope;
    scope.mayEdit = true;
    scope.statuses = {StatusOption({.id = QStringLiteral("s1"), .name = QStringLiteral("Doing")})};
    scope.priorities = {PriorityOption({.id = QStringLiteral("p2"), .name = QStringLiteral("High"), .value = 2})};
    scope.locale = QLocale(QStringLiteral("en_US"));
    scope.now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    // Counts the calls for the due date, while `pickers` below notes the row as well. Both are
    // captured by reference and have to outlive the columns built from the scope.
    int picks = 0;
    scope.pickDueDate = [&](const TaskItem&) { ++picks; };
    QStringList pickers;
    scope.assignees = [&](const TaskItem& r) { pickers << QStringLiteral("assignees:") + r->id; };
    scope.labels = [&](const TaskItem& r) { pickers << QStringLiteral("labels:") + r->id; };
    const auto columns = taskTableColumns(en, scope, {TaskColumn::status, TaskColumn::priority, TaskColumn::labels,
                                                       TaskColumn::dueDate, TaskColumn::progress,
                                                       TaskColumn::assignees});
    TaskItemFields f;
    f.id = QStringLiteral("t1");
    f.name = QStringLiteral("Ship it");
    f.statusId = QStringLiteral("s1");
    f.priorityId = QStringLiteral("p2");
    f.endDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    // Above 100 on purpose: the cell is expected to show the stored figure as "150%", not one cut
    // down to the range.
    f.progress = 150;
    f.labels = {TaskLabel({.id = "l1", .name = "Bug"}), TaskLabel({.id = "l2", .name = "UI"}), TaskLabel({.id = "l3", .name = "Web"})};
    const TaskItem row(f);
    // The row holds just ids; the cell finds the names "Doing" and "High" through the lists in the
    // scope.
    EXPECT_EQ(cellText(columnNamed(columns, "STATUS"), row), QStringLiteral("Doing"));
    EXPECT_EQ(cellText(columnNamed(columns, "PRIORITY"), row), QStringLiteral("High"));
    // The first two labels are named and the remainder is counted: three labels give "Bug, UI,
    // +1".
    EXPECT_EQ(cellText(columnNamed(columns, "LABELS"), row), QStringLiteral("Bug, UI, +1"));
    EXPECT_EQ(cellText(columnNamed(columns, "DUE_DATE"), row), QStringLiteral("Mar 1"));
    EXPECT_EQ(cellText(columnNamed(columns, "PROGRESS"), row), QStringLiteral("150%"));

    // A read-only row shows the same but opens nothing.
    std::unique_ptr<QWidget> due(columnNamed(columns, "DUE_DATE").cell(row, nullptr));
    // Tapped directly instead of by a mouse event, as the cell has no parent and is never shown.
    // The cast is unchecked and relies on the due date cell being a `TaskCell`, as `cellText` has
    // just found for this column.
    static_cast<TaskCell*>(due.get())->tap();
    EXPECT_EQ(picks, 1);
    // Differs from `row` in this flag alone, and the scope still allows editing. So it is the row
    // that closes the cell here, not the right of the user.
    const TaskItem readOnly = row.copyWith([](TaskItemFields& x) { x.isReadOnly = true; });
    std::unique_ptr<QWidget> locked(columnNamed(columns, "DUE_DATE").cell(readOnly, nullptr));
    EXPECT_FALSE(static_cast<TaskCell*>(locked.get())->isTappable());
    std::unique_ptr<QWidget> status(columnNamed(columns, "STATUS").cell(readOnly, nullptr));
    EXPECT_FALSE(static_cast<TaskCell*>(status.get())->isTappable());

    // The people and label cells open their pickers for the row, a read-only row's open nothing.
    for (const char* key : {"ASSIGNEES", "LABELS"}) {
        std::unique_ptr<QWidget> open(columnNamed(columns, key).cell(row, nullptr));
        static_cast<TaskCell*>(open.get())->tap();
        std::unique_ptr<QWidget> closed(columnNamed(columns, key).cell(readOnly, nullptr));
        EXPECT_FALSE(static_cast<TaskCell*>(closed.get())->isTappable()) << key;
    }
    // Two entries in the order of the loop, both with the row's id: each tap called its own picker
    // once.
    EXPECT_EQ(pickers, (QStringList{"assignees:t1", "labels:t1"}));
}

TEST(TaskColumns, InlineFieldFinishesOnce) {
    int commits = 0, cancels = 0;
    // An editor can be ended in several ways at nearly the same moment: Return, Escape, or a press
    // elsewhere. The first one has to win, or a value would be saved twice or saved and then
    // cancelled.
    TaskInlineField field(QStringLiteral("Old"), QString(), false);
    // The first function receives the text and returns whether it was accepted; true finishes the
    // field. The second is for leaving without saving.
    field.setActions(
        [&](const QString&) {
            ++commits;
            return true;
        },
        [&] { ++cancels; });
    field.show();
    // This one commits. The second Return, the Escape and the `commit` call after it reach a
    // finished field and must change neither counter.
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Escape);
    field.commit();  // a press outside after Return
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(cancels, 0);
}

TEST(TaskColumns, NumberThatDoesNotReadKeepsTheEditorOpen) {
    const auto en = columnsEn();
    TaskTableScope scope;
    scope.mayEdit = true;
    const CustomColumn budget = customOf("budget", "number");
    scope.customColumns = {budget};
    // Names one cell by column key and row id. Just that cell is built as an editor, which is why
    // the row below must carry the id t1.
    scope.editingCell = TaskEditingCell{QStringLiteral("custom:budget"), QStringLiteral("t1")};
    QList<QVariant> written;
    int cancels = 0;
    scope.setCustomValue = [&](const TaskItem&, const CustomColumn&, const QVariant& v) { written.append(v); };
    // Called whenever the editor is to close, also after a value was written, so the counter rises
    // on success too.
    scope.cancelEditing = [&] { ++cancels; };
    const auto columns = taskTableColumns(en, scope, {});
    TaskItemFields f;
    f.id = QStringLiteral("t1");
    // Stored under the bare key "budget"; the "custom:" prefix belongs to the column's key in the
    // table and not to the row's values.
    f.customValues.insert(QStringLiteral("budget"), 4.0);
    std::unique_ptr<QWidget> cell(columnNamed(columns, "custom:budget").cell(TaskItem(f), nullptr));
    auto* field = qobject_cast<TaskInlineField*>(cell.get());
    // Null here would mean that the column gave a painted cell, so the test stops before it uses
    // the pointer.
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    // A refused text must leave all as it was: nothing written, no request to close, the field not
    // finished, and an error to show. The same field then takes the corrected text.
    field->setText(QStringLiteral("1.2.3"));
    field->commit();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(field->isFinished());
    EXPECT_FALSE(field->error().isEmpty());
    field->setText(QStringLiteral("1,5"));
    field->commit();
    // The value arrives as the number 1.5 and not as the text "1,5" that was typed.
    EXPECT_EQ(written, QList<QVariant>{QVariant(1.5)});
    EXPECT_EQ(cancels, 1);
    field->commit();  // finished: nothing more
    EXPECT_EQ(written.size(), 1);

    // Stored with more digits than six: the editor opens with all of them, and Return on it sends nothing.
    f.customValues.insert(QStringLiteral("budget"), 1234567.25);
    // The first field is finished and takes no more input, so a new cell is built from the changed
    // row.
    std::unique_ptr<QWidget> untouched(columnNamed(columns, "custom:budget").cell(TaskItem(f), nullptr));
    auto* again = qobject_cast<TaskInlineField*>(untouched.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), QStringLiteral("1234567.25"));
    // The text is still the one the editor opened with. The count of written values stays at 1
    // while `cancels` goes from 1 to 2: the editor closes without saving a value nobody changed.
    again->commit();
    EXPECT_EQ(written.size(), 1);
    EXPECT_EQ(cancels, 2);
}

// The list's text editors carry a name for assistive technology (a hint alone is not read as one): the name
// and custom cells' editors the column's title, the add row's field "Add task".
TEST(TaskColumns, EditorsAreNamed) {
    const auto en = columnsEn();
    // Asks through Qt's accessibility interface, the way a screen reader gets the name. Without an
    // interface the result is empty, which the comparisons below report as a failure.
    const auto nameOf = [](QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QString();
    };
    TaskItemFields f;
    f.id = QStringLiteral("t1");
    f.name = QStringLiteral("Ship it");
    for (const QString& key : {QString(kNameColumnId), QStringLiteral("custom:budget"), QStringLiteral("custom:notes")}) {
        // A fresh scope for each key, because it can name one cell being edited at a time.
        TaskTableScope scope;
        scope.mayEdit = true;
        scope.customColumns = {customOf("budget", "number"), customOf("notes", "text")};
        scope.editingCell = TaskEditingCell{key, QStringLiteral("t1")};
        const auto columns = taskTableColumns(en, scope, {});
        std::unique_ptr<QWidget> cell(columnNamed(columns, key).cell(TaskItem(f), nullptr));
        ASSERT_NE(qobject_cast<TaskInlineField*>(cell.get()), nullptr) << key.toStdString();
        // The name column has the translated title "Task". For the others, `mid(7)` cuts off the
        // seven characters of "custom:" and the upper case gives the name `customOf` set:
        // "custom:budget" becomes "BUDGET".
        const QString expected = key == kNameColumnId ? QStringLiteral("Task") : key.mid(7).toUpper();
        EXPECT_EQ(nameOf(cell.get()), expected) << key.toStdString();
    }
    TaskAddRow add;
    EXPECT_EQ(nameOf(add.field()), QStringLiteral("Add task"));
}

namespace {

// A menu over an anchor at the screen's bottom opens above it; one near the right edge moves left; a
// point near the bottom keeps the menu on the screen.
TEST(TaskMenuPlacement, MenusStayOnTheScreen) {
    QWidget window;
    window.show();
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    // The available area leaves out what the desktop keeps for itself, such as a task bar, so a
    // menu inside the full screen could still fail the test.
    const QRect area = screen->availableGeometry();
    window.setGeometry(area);
    auto* anchor = new QWidget(&window);
    // A box of 50 by 32 that starts 60 from the right edge and 40 from the bottom. That leaves 10
    // beside it and 8 below, too little for a menu of three entries in either direction.
    anchor->setGeometry(area.width() - 60, area.height() - 40, 50, 32);
    anchor->show();
    // Lets the move and resize of the window take effect first, since the anchor's place on the
    // screen is read from it.
    QCoreApplication::processEvents();
    const QList<DeskChoice> entries = {{QStringLiteral("Start date")}, {QStringLiteral("Due date")},
                                       {QStringLiteral("Archive")}};
    TlMenu* menu = openTaskMenu(entries, anchor);
    const QRect placed = menu->geometry();
    EXPECT_TRUE(area.contains(placed)) << placed.y() << " " << placed.height();
    // Being on the screen is not enough: the menu's bottom edge must not lie below the anchor's
    // top edge, or it would cover the control it was opened from.
    EXPECT_LE(placed.bottom(), anchor->mapToGlobal(QPoint(0, 0)).y());
    menu->close();
    // With a point given, the menu opens from there instead of from the anchor. Five pixels inside
    // the corner leave no room to the right or below, so it has to be moved back in both
    // directions.
    menu = openTaskMenu(entries, anchor, area.bottomRight() - QPoint(5, 5));
    EXPECT_TRUE(area.contains(menu->geometry()));
    menu->close();
}

}  // namespace
