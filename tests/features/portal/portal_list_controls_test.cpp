// The portal's list controls: the multi-select chip's toggles, the pill menu, the row menu, the card and
// the form row.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class PortalListControlsTest : public test::KitTest {
protected:
    // The base set-up comes first because the theme is used right after it.
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
    // processEvents alone does not deliver deleteLater requests made at this loop level, so they
    // are sent explicitly, with nullptr for every object. Until then a closed menu still exists
    // and the checks for a null menu would fail.
    static void settleDeletes() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The first text is the value that is reported, the second the label that is shown.
const QList<std::pair<QString, QString>> kStatuses = {{"a", "Open"}, {"b", "Waiting"}, {"c", "Done"}};

TEST_F(PortalListControlsTest, MultiChipTogglesKeepTheOrderAndUnknownValues) {
    // A toggle takes the value out where it stands or adds it at the end: "c, a" with b ticked
    // becomes "c, a, b". The label counts the selected values and shows the bare name when there
    // are none.
    struct Case {
        QStringList selected;
        int option;  // the option toggled
        QStringList reported;
        QString label;  // the chip before the toggle
    };
    const Case cases[] = {
        {{"a", "b"}, 0, {"b"}, "Status \u00B7 2"},
        {{"a", "b"}, 2, {"a", "b", "c"}, "Status \u00B7 2"},
        {{"c", "a"}, 1, {"c", "a", "b"}, "Status \u00B7 2"},  // in the order ticked, not the options'
        {{"gone", "a"}, 0, {"gone"}, "Status \u00B7 2"},      // a value no option offers stays and counts
        {{"gone"}, 1, {"gone", "b"}, "Status \u00B7 1"},
        {{}, 2, {"c"}, "Status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.join(',').toStdString());
        auto* chip = add(new DeskCpMultiChip("Status", kStatuses, c.selected));
        QList<QStringList> reports;
        QObject::connect(chip, &DeskCpMultiChip::changed, [&](const QStringList& list) { reports.append(list); });
        EXPECT_EQ(chip->text(), c.label);
        EXPECT_EQ(chip->isActive(), !c.selected.isEmpty());
        const QList<DeskChoice> entries = chip->children();
        ASSERT_EQ(entries.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(entries.at(i).label, kStatuses.at(i).second);
            EXPECT_EQ(entries.at(i).selected, c.selected.contains(kStatuses.at(i).first));
            EXPECT_TRUE(entries.at(i).checkBox);  // toggling keeps the menu open
        }
        entries.at(c.option).onTap();
        // Exactly one report for a tap, holding the whole new list and not just the changed value.
        EXPECT_EQ(reports, QList<QStringList>{c.reported});
        // The chip keeps nothing: it shows what it is given.
        EXPECT_EQ(chip->selected(), c.selected);
        // The connection writes to this round's reports list, so the chip has to go before that
        // list does.
        delete chip;
    }
}

enum class Stage { draft, sent, paid };

TEST_F(PortalListControlsTest, PillMenuMarksTheCurrentValueAndSendsOnlyOthers) {
    QList<Stage> sent;
    auto* pill = add(new DeskCpPillMenu(
        "Sent", "Invoice status", TlTone::blue,
        QList<std::pair<Stage, QString>>{{Stage::draft, "Draft"}, {Stage::sent, "Sent"}, {Stage::paid, "Paid"}},
        Stage::sent, std::function<void(const Stage&)>([&](const Stage& s) { sent.append(s); })));
    show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pill);
    EXPECT_EQ(a->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(a->text(QAccessible::Name), "Invoice status");
    EXPECT_EQ(pill->pill()->label(), "Sent");

    click(pill);
    TlMenu* menu = pill->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 3);
    EXPECT_FALSE(menu->entries().at(0).selected);
    EXPECT_TRUE(menu->entries().at(1).selected);
    EXPECT_FALSE(menu->entries().at(2).selected);
    EXPECT_TRUE(a->state().expanded);
    // Choosing the marked entry sends nothing but still closes the menu, as the null check after
    // the deletes shows.
    menu->activate(1);  // the current value again: nothing
    EXPECT_TRUE(sent.isEmpty());
    settleDeletes();
    EXPECT_EQ(pill->menu(), nullptr);

    click(pill);
    ASSERT_NE(pill->menu(), nullptr);
    click(pill);  // a second press closes it
    settleDeletes();
    EXPECT_EQ(pill->menu(), nullptr);

    pill->openMenu();
    // The keyboard starts from the marked entry: one step down from "Sent" at index 1 reaches
    // "Paid" at index 2. Started from nothing, the same key would not pass over "Draft".
    QTest::keyClick(pill->menu(), Qt::Key_Down);
    QTest::keyClick(pill->menu(), Qt::Key_Return);
    EXPECT_EQ(sent, QList<Stage>{Stage::paid});
    // The pill changes when its owner passes the new value.
    EXPECT_EQ(pill->pill()->label(), "Sent");
}

TEST_F(PortalListControlsTest, RowMenuNamesItsRowAndDisablesEntriesWithoutAnAction) {
    int edits = 0;
    // The delete entry has an empty action, and that alone disables it. It stays in the menu, so
    // both entries are counted below.
    auto* rowMenu = add(new DeskCpRowMenu("INV-0042", {{TlIcons::edit, "Edit", [&] { ++edits; }},
                                                       {TlIcons::deleteIcon, "Delete", {}, &TlColors::redText}}));
    show();
    EXPECT_EQ(rowMenu->button()->toolTip(), "Actions for INV-0042");
    EXPECT_EQ(rowMenu->button()->accessibleName(), "Actions for INV-0042");
    click(rowMenu->button());
    settleDeletes();
    auto* menu = qobject_cast<TlPopoverMenu*>(rowMenu->openMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 2);
    EXPECT_TRUE(menu->items().at(0)->isEnabled());
    EXPECT_FALSE(menu->items().at(1)->isEnabled());
    click(rowMenu->button());  // a second press closes the menu
    settleDeletes();
    EXPECT_EQ(rowMenu->openMenu(), nullptr);

    // The menu is closed at this point, so the toggle opens a new one. Its items must be fetched
    // again, as the earlier menu has been deleted.
    rowMenu->toggle();
    settleDeletes();
    qobject_cast<TlPopoverMenu*>(rowMenu->openMenu())->items().at(0)->click();
    settleDeletes();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(rowMenu->openMenu(), nullptr);
    // A new label has to reach the button that already exists, for example when the row shows
    // another record.
    rowMenu->setRowLabel("Beacon Logistics");
    EXPECT_EQ(rowMenu->button()->toolTip(), "Actions for Beacon Logistics");
}

TEST_F(PortalListControlsTest, CardGivesTheTableTheHeightThePagerLeaves) {
    auto* table = new QWidget;
    auto* pager = new DeskPager(1, 20, 95, {10, 20, 50});
    auto* card = add(new DeskCpCard(table, pager));
    card->setFixedSize(600, 400);
    auto* field = new QWidget;
    field->setFixedHeight(40);
    auto* row = add(new DeskCpFormRow("Organization", field));
    show();
    settle();
    // The card keeps a border of one pixel. QRect::bottom() is the last row inside, so at a height
    // of 400 the border is row 399 and the pager ends on 398. The table fills what is left
    // between, 598 wide.
    EXPECT_EQ(table->y(), 1);
    EXPECT_EQ(pager->geometry().bottom(), card->height() - 2);
    EXPECT_EQ(table->geometry().bottom() + 1, pager->y());
    EXPECT_EQ(table->width(), card->width() - 2);

    EXPECT_EQ(row->label()->y(), 0);
    // Label, a gap of 6, the field, then 14 below it. With a field of 40 the row is 60 pixels
    // higher than its label.
    EXPECT_EQ(field->y(), row->label()->geometry().bottom() + 1 + 6);
    EXPECT_EQ(row->height(), field->geometry().bottom() + 1 + 14);
    EXPECT_EQ(field->accessibleName(), "Organization");
}

}  // namespace
}  // namespace tallowen
