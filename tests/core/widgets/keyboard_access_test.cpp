// Every interactive control of the kit driven by keys and read through QAccessible: Tab reaches it
// in reading order and moves on, Space, Return and the keypad's Enter activate it, it has a role, a
// name and its state, and a change of state is announced.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_text_field.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

// The event itself may not outlive the hook call, so its object and type are copied out. The
// object is only compared by address, never used, so an entry may outlast its widget.
struct Announcement {
    QObject* object;
    QAccessible::Event type;
};

// Records the accessibility events raised during a test. Reduced motion is on by default so that a
// state change takes its final look at once instead of blending; a test about motion turns it off
// itself.
class KeyboardAccessTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
        tlSetAccessibleHook([this](QAccessibleEvent* e) { announced.append({e->object(), e->type()}); });
    }
    void TearDown() override {
        // The hook captures the fixture, so it is taken out before the base tears down: an event
        // raised later must not append to a list that is going away.
        tlSetAccessibleHook({});
        KitTest::TearDown();
    }
    // Matches the object and ignores the event's type, so a focus or name event counts as well as
    // a state change. A test therefore clears `announced` right before the change it wants to see
    // announced.
    bool wasAnnounced(QObject* object) const {
        for (const Announcement& a : announced)
            if (a.object == object) return true;
        return false;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // The key goes to whatever holds the focus at the time of the call, so a run of calls follows
    // the focus as a user's typing would.
    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }

    QList<Announcement> announced;
};

// One control of the table: how to make it (counting its activations), what assistive technology
// must read, and how its owner changes its state.
struct ControlCase {
    const char* name;
    // The connected handlers keep the counter by reference, so it must live as long as the control
    // can still be activated.
    std::function<QWidget*(int& activations)> make;
    QAccessible::Role role;
    QString accessibleName;
    // Checked, selected or the like, read through QAccessible before and after `change`.
    std::function<bool(const QAccessible::State&)> state;
    // Called without a check of its own whenever `state` is set, so a case gives both or neither.
    std::function<void(QWidget*)> change;
};

// Each case stands between two plain buttons in a window of its own, so that Tab has a known stop
// to come from and one to reach. The order matters: keys first, then the owner's change of state,
// then the press action, and last the way out.
TEST_F(KeyboardAccessTest, EveryControlByKeysAndAssistiveTechnology) {
    const QList<ControlCase> cases = {
        {"TlButton", [](int& n) {
             auto* b = new TlButton("Save");
             QObject::connect(b, &QAbstractButton::clicked, [&n] { ++n; });
             return b;
         }, QAccessible::Button, "Save", {}, {}},
        {"TlIconButton", [](int& n) {
             auto* b = new TlIconButton(TlIcons::settings, "Settings", 40);
             QObject::connect(b, &QAbstractButton::clicked, [&n] { ++n; });
             return b;
         }, QAccessible::Button, "Settings", {}, {}},
        {"TlTextButton", [](int& n) {
             auto* b = new TlTextButton("See all");
             QObject::connect(b, &QAbstractButton::clicked, [&n] { ++n; });
             return b;
         }, QAccessible::Button, "See all", {}, {}},
        {"TlChip", [](int& n) {
             auto* c = new TlChip("Mine");
             // A click only reports. After three activations the chip must still read as not
             // selected, since `c.state` is expected to be false until `change` sets it; the same
             // holds for the other cases with a state.
             QObject::connect(c, &QAbstractButton::clicked, [&n] { ++n; });
             return c;
         }, QAccessible::Button, "Mine", [](const QAccessible::State& s) { return bool(s.checked); },
         [](QWidget* w) { static_cast<TlChip*>(w)->setSelected(true); }},
        {"TlCheck", [](int& n) {
             auto* c = new TlCheck(false);
             // The check is made without a text, so this label is what its accessible name comes
             // from.
             c->setSemanticLabel("Done");
             QObject::connect(c, &QAbstractButton::clicked, [&n] { ++n; });
             return c;
         }, QAccessible::CheckBox, "Done", [](const QAccessible::State& s) { return bool(s.checked); },
         [](QWidget* w) { static_cast<TlCheck*>(w)->setChecked(true); }},
        {"TlSwitch in TlSwitchRow", [](int& n) {
             auto* row = new TlSwitchRow("E-mail", "Every morning");
             QObject::connect(row, &TlSwitchRow::changed, [&n] { ++n; });
             return row;
         }, QAccessible::CheckBox, "E-mail", [](const QAccessible::State& s) { return bool(s.checked); },
         [](QWidget* w) { static_cast<TlSwitchRow*>(w)->setValue(true); }},
        {"tappable TlCard", [](int& n) {
             auto* card = new TlCard;
             card->setTappable(true);
             // The card has no title of its own: the name expected of it is the text of the label
             // inside.
             card->setChild(new TlLabel("Website relaunch"));
             QObject::connect(card, &TlSurface::tapped, [&n] { ++n; });
             return card;
         }, QAccessible::Button, "Website relaunch", {}, {}},
        {"TlActionRow", [](int& n) {
             auto* row = new TlActionRow(TlIcons::edit, "Rename");
             QObject::connect(row, &QAbstractButton::clicked, [&n] { ++n; });
             return row;
         }, QAccessible::Button, "Rename", {}, {}},
        {"TlOptionRow", [](int& n) {
             auto* row = new TlOptionRow(nullptr, "Ada");
             QObject::connect(row, &QAbstractButton::clicked, [&n] { ++n; });
             return row;
         }, QAccessible::Button, "Ada", [](const QAccessible::State& s) { return bool(s.selected); },
         [](QWidget* w) { static_cast<TlOptionRow*>(w)->setSelected(true); }},
        {"DeskMenuChip", [](int& n) {
             auto* chip = new DeskMenuChip("Status", TlIcon(), false, {DeskChoice{"Open", false, {}}});
             // Each activation closes the menu again, so that the next of the three keys starts
             // from the chip and not from an open menu.
             QObject::connect(chip, &QAbstractButton::clicked, [&n, chip] {
                 ++n;
                 chip->closeMenu();
             });
             return chip;
         }, QAccessible::ButtonMenu, "Status", {}, {}},
        {"DeskSegmented segment", [](int& n) {
             // "week" is selected, yet Tab is expected to land on "day", the first segment. That
             // one starts unchecked, so activating it asks for a change each time and `change` has
             // something to turn on.
             auto* s = new DeskSegmented({"day", "week"}, "week", [](const QVariant& v) { return v.toString(); });
             QObject::connect(s, &DeskSegmented::changed, [&n] { ++n; });
             return s;
         }, QAccessible::RadioButton, "day", [](const QAccessible::State& st) { return bool(st.checked); },
         [](QWidget* w) { static_cast<DeskSegmented*>(w)->setSelected("day"); }},
        {"DeskPager previous", [](int& n) {
             auto* pager = new DeskPager(3, 20, 95);
             QObject::connect(pager, &DeskPager::pageRequested, [&n] { ++n; });
             return pager;
         }, QAccessible::Button, "Previous page", {}, {}},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the window destroys the previous case's controls. The theme and the layout
        // belong to a window, so both pointers must be set anew before `add` is used, and the new
        // theme needs reduced motion again because `SetUp` gave it only to the first.
        window = std::make_unique<QWidget>();
        theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        column = new QVBoxLayout(window.get());
        auto* before = add(new TlButton("Before"));
        int activations = 0;
        QWidget* control = add(c.make(activations));
        auto* after = add(new TlButton("After"));
        show();
        before->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        // The stop may be the control itself or a part inside it, as in a row or a pager; the
        // role, name and focus mark are read from that stop.
        QWidget* target = focused();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target == control || control->isAncestorOf(target)) << target->metaObject()->className();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), c.accessibleName);
        EXPECT_TRUE(a->state().focused || target->hasFocus());
        EXPECT_TRUE(tlShowsFocusMark(target));

        // One activation each, 1 + 1 + 1 = 3. Return and the keypad's Enter are different key
        // codes in Qt, so handling one does not cover the other.
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(activations, 3);
        // Held keys repeat; a control acts once per press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        // Sent directly because `key` makes only fresh presses; the last argument of the event
        // marks it as an auto-repeat.
        QApplication::sendEvent(target, &repeat);
        EXPECT_EQ(activations, 3);

        if (c.state) {
            EXPECT_FALSE(c.state(a->state()));
            // Tab and the keys above may have raised events for the same object, which would
            // satisfy `wasAnnounced` without any announcement of the change.
            announced.clear();
            c.change(control);
            EXPECT_TRUE(c.state(QAccessible::queryAccessibleInterface(target)->state()));
            // A composite may announce on the part that has the focus or on the whole.
            EXPECT_TRUE(wasAnnounced(target) || wasAnnounced(control));
        }
        // The press action of assistive technology acts as a click.
        if (QAccessibleActionInterface* actions = a->actionInterface()) {
            // The keys have already counted, so only the difference matters: 3 before, 4 after.
            // Inside this block the name hides the button `before`.
            const int before = activations;
            actions->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(activations, before + 1);
        }
        // Tab goes on in reading order (through the other parts of a composite control).
        for (int i = 0; i < 4 && focused() != after; ++i) {
            // Four Tabs at most, so a control that holds on to the focus fails the check after the
            // loop instead of running forever. A plain button reaches `after` with the first.
            key(Qt::Key_Tab);
            EXPECT_TRUE(focused() == after || control->isAncestorOf(focused()));
        }
        EXPECT_EQ(focused(), after);
    }
}

TEST_F(KeyboardAccessTest, BlockedControlsLetTheFocusMoveOn) {
    auto* loading = add(new TlButton("Save"));
    auto* check = add(new TlCheck(false));
    auto* after = add(new TlButton("After"));
    show();
    int clicks = 0;
    QObject::connect(loading, &QAbstractButton::clicked, [&] { ++clicks; });
    loading->setFocus(Qt::TabFocusReason);
    // Loading begins while the button has the focus, so the two keys below really go to the
    // blocked button.
    loading->setLoading(true);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(loading)->state().disabled);
    key(Qt::Key_Tab);
    // Shows that the loading button kept the focus until Tab: had it let go at once, the focus
    // would have been on the check already and this Tab would have led to `after`.
    EXPECT_EQ(focused(), check);
    // A check made display-only while focused hands the focus on.
    check->setInteractive(false);
    // No key was pressed here: the focus has moved on by the time `setInteractive` returns.
    EXPECT_EQ(focused(), after);
}

// A switch whose own write runs keeps the focus, takes no second change and says it is busy; a table whose
// cells read such a flag binds its rows again without making them.
TEST_F(KeyboardAccessTest, ABusySwitchKeepsTheFocusAndTakesNoChange) {
    auto* toggle = add(new TlSwitch);
    show();
    int asked = 0;
    QObject::connect(toggle, &TlSwitch::changeRequested, [&] { ++asked; });
    toggle->setFocus(Qt::TabFocusReason);
    // Set after the focus, to show that becoming busy does not drop it.
    toggle->setBusy(true);
    key(Qt::Key_Space);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(focused(), toggle);
    const QAccessible::State state = QAccessible::queryAccessibleInterface(toggle)->state();
    EXPECT_TRUE(state.busy);
    // Busy must not be done by disabling the widget: Qt takes the focus from a disabled widget,
    // and the user would lose their place.
    EXPECT_FALSE(state.disabled);
    toggle->setBusy(false);
    key(Qt::Key_Space);
    // Exactly one: the key and the click made while busy were dropped, not kept for later.
    EXPECT_EQ(asked, 1);

    struct Row {
        QString id;
    };
    auto* table = add(new TlDataTable<Row>);
    bool busy = false;
    int made = 0;
    table->setRowKey([](const Row& r) { return r.id; });
    // The table hands in a widget to reuse, or null. The cast gives null for null and for another
    // type, so both lead to a new switch, and `made` counts only those. `busy` is read at each
    // call, so a cell shows a new value only once it is bound again.
    table->setColumns({{.key = "on", .label = "On", .cell = [&](const Row&, QWidget* reuse) -> QWidget* {
                            auto* cell = qobject_cast<TlSwitch*>(reuse);
                            if (!cell) {
                                cell = new TlSwitch;
                                ++made;
                            }
                            cell->setBusy(busy);
                            return cell;
                        },
                        .width = 80}});
    table->setRows({{"a"}, {"b"}});
    table->resize(300, 200);
    table->show();
    // Lets the table lay out and make its cells before they are counted.
    QCoreApplication::processEvents();
    const int before = made;
    // With no cells made, the comparison after `rebindRows` would hold for an empty table too.
    ASSERT_GT(before, 0);
    busy = true;
    table->rebindRows();
    // The same count means that each cell was handed back through `reuse`, so a switch keeps its
    // focus and state over a rebind.
    EXPECT_EQ(made, before);
    for (TlSwitch* cell : table->findChildren<TlSwitch*>())
        if (cell->isVisible()) EXPECT_TRUE(cell->isBusy());
}

TEST_F(KeyboardAccessTest, TheFocusMarkFollowsTheKeyboardAndSurvivesReactivation) {
    auto* first = add(new TlButton("First"));
    auto* second = add(new TlButton("Second"));
    show();
    first->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), second);
    EXPECT_TRUE(tlShowsFocusMark(second));
    // Another window comes and goes: the mark stays.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(window.get());
    // The reason Qt gives when a window becomes active again. It is given by hand so that the test
    // does not hang on how the platform activates windows; it is not a Tab, and the mark must stay
    // all the same.
    second->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(tlShowsFocusMark(second));
    // A click hides it.
    QTest::mouseClick(first, Qt::LeftButton);
    // Asks whichever widget has the focus after the click, so the mark may neither stay where it
    // was nor move along.
    EXPECT_FALSE(tlShowsFocusMark(focused()));
}

TEST_F(KeyboardAccessTest, FocusMarkContrast) {
    // The ring is `primary`, with a `surface` gap inside it: 3:1 or more against the page and the gap
    // in both themes.
    auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve for a channel from 0 to 1, as the WCAG formula for relative
        // luminance needs: a straight line near black, a power curve above.
        auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    auto contrast = [&](const QColor& a, const QColor& b) {
        const qreal la = luminance(a), lb = luminance(b);
        // The lighter colour goes on top, so the order of the arguments does not matter and the
        // result is at least 1. Black on white gives (1 + 0.05) / (0 + 0.05) = 21; the 0.05 also
        // keeps black from dividing by zero.
        return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
    };
    for (const TlColors* c : {&TlColors::light(), &TlColors::dark()}) {
        EXPECT_GE(contrast(c->primary, c->background), 3.0);
        EXPECT_GE(contrast(c->primary, c->surface), 3.0);
    }
}

TEST_F(KeyboardAccessTest, FieldsTheirToggleTheirErrorAndTheSearch) {
    auto* password = add(new TlTextField("Password"));
    password->setObscure(true);
    // An empty result means the text is valid; otherwise the string is the error to show.
    password->setValidator([](const QString& t) -> std::optional<QString> {
        if (t.size() < 8) return QStringLiteral("At least 8 characters");
        return std::nullopt;
    });
    auto* search = add(new TlSearchField("Search"));
    show();
    password->lineEdit()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    // The toggle comes right after its own line edit, ahead of the search field.
    EXPECT_EQ(focused(), password->obscureToggle());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name), "Show password");
    key(Qt::Key_Space);
    EXPECT_FALSE(password->isObscured());
    // The name tells what the next press will do, so it must change along with the state. The
    // toggle still has the focus after being pressed.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name), "Hide password");

    announced.clear();
    // Nothing was typed, so the text has 0 characters and fails the limit of 8. The error is read
    // from the line edit, since that is the part which takes the focus.
    password->validate();
    EXPECT_EQ(password->lineEdit()->accessibleDescription(), "At least 8 characters");
    EXPECT_TRUE(wasAnnounced(password->lineEdit()));

    search->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search->lineEdit(), "ada");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(search->clearButton())->text(QAccessible::Name), "Clear");
    // Connected after the typing, so the list holds only what Escape causes: one change, not one
    // for each letter removed.
    QStringList changes;
    QObject::connect(search, &TlSearchField::changed, [&](const QString& t) { changes.append(t); });
    key(Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(changes, QStringList{QString()});

    // A hint given again (another language) is the search boxes' name too.
    auto* box = add(new DeskSearchField(QString(), QString(), 240));
    // Two names in turn, so the second shows that a later hint replaces the earlier one in both
    // the placeholder and the accessible name.
    for (const auto& name : {QStringLiteral("Suchen"), QStringLiteral("Kërko")}) {
        search->setHint(name);
        box->setHint(name);
        for (QLineEdit* edit : {search->lineEdit(), box->lineEdit()}) {
            EXPECT_EQ(edit->placeholderText(), name);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), name);
        }
    }
}

// Parts made after their neighbours are put back in reading order: the order of their layouts, a control with a
// focus proxy by its proxy, and another window left out.
TEST_F(KeyboardAccessTest, TabStopsFollowTheLayoutsNotTheOrderOfMaking) {
    auto* part = add(new QWidget);
    auto* row = new QHBoxLayout(part);
    auto* second = new TlButton("Second");
    auto* first = new TlButton("First");  // made second, shown first
    auto* search = new DeskSearchField("Search", QString(), 200);
    row->addWidget(first);
    row->addWidget(search);
    row->addWidget(second);
    // A child of `part` by ownership but a window of its own by its flag. The focus policy would
    // make it a stop if the children were merely collected.
    auto* stray = new QWidget(part, Qt::Window);
    stray->setFocusPolicy(Qt::StrongFocus);
    auto* before = add(new TlButton("Before"));
    show();
    // The search field is listed by its line edit, the widget that takes the focus for it.
    EXPECT_EQ(tlTabStops(part), (QList<QWidget*>{first, search->lineEdit(), second}));
    // Returns the last stop of the chain. `before` was made after all the parts, yet it must lead
    // into them.
    EXPECT_EQ(tlChainTabStops(before, {part}), second);
    before->setFocus(Qt::TabFocusReason);
    for (QWidget* expected : {static_cast<QWidget*>(first), static_cast<QWidget*>(search->lineEdit()),
                              static_cast<QWidget*>(second)}) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), expected);
    }
}

// A list made anew gives the keyboard back to the same place: the same stop of the part at the same position,
// found in nested parts by the innermost; nothing when the focus was outside, a stop that is gone or disabled.
TEST_F(KeyboardAccessTest, AListMadeAnewGivesTheFocusBackToItsPlace) {
    auto* outside = add(new TlButton("Outside"));
    auto* area = add(new QWidget);
    auto* list = new QVBoxLayout(area);
    // Deletes the old rows and builds new ones, so pointers to earlier rows or buttons are dead
    // after a call. A place has to be taken before it.
    const auto makeRows = [&](int count, bool lastEnabled) {
        while (QLayoutItem* item = list->takeAt(0)) {
            // A layout item does not own its widget, so the two are deleted separately.
            delete item->widget();
            delete item;
        }
        QList<QWidget*> rows;
        for (int i = 0; i < count; ++i) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(new TlButton(QStringLiteral("Open %1").arg(i)));
            auto* remove = new TlButton(QStringLiteral("Remove %1").arg(i));
            // With `lastEnabled` false only the last row's button is disabled: for 3 rows, 1 < 3
            // and 2 < 3 hold, 3 < 3 does not.
            remove->setEnabled(lastEnabled || i + 1 < count);
            line->addWidget(remove);
            list->addWidget(row);
            rows.append(row);
        }
        return rows;
    };
    show();
    QList<QWidget*> rows = makeRows(3, true);
    // Rows added to a window already on show become visible only when events are handled.
    QCoreApplication::processEvents();

    outside->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(tlFocusPlace(rows).held());

    // Stop 1 of a row is its "Remove" button; "Open" is stop 0.
    tlTabStops(rows[1]).at(1)->setFocus(Qt::TabFocusReason);
    // A place is a pair of positions and holds no widget, which is why it stays good after the
    // rows are deleted.
    TlFocusPlace place = tlFocusPlace(rows);
    EXPECT_EQ(place.part, 1);
    EXPECT_EQ(place.stop, 1);
    // Nested parts: the innermost that holds the focus counts.
    const TlFocusPlace nested = tlFocusPlace({area, rows[1]});
    // `area` is part 0 and holds the focus too, but the row inside it wins.
    EXPECT_EQ(nested.part, 1);
    // Counted over the whole area the stops run Open 0, Remove 0, Open 1, Remove 1, so the same
    // button is number 3 here and number 1 in its row.
    EXPECT_EQ(tlFocusPlace({area}).stop, 3);

    rows = makeRows(3, true);
    ASSERT_TRUE(tlRefocus(rows.at(place.part), place.stop));
    EXPECT_EQ(focused(), tlTabStops(rows[1]).at(1));

    // The stop is gone or disabled: the focus stays where it was, for the caller's fallback.
    tlTabStops(rows[2]).at(1)->setFocus(Qt::TabFocusReason);
    place = tlFocusPlace(rows);
    rows = makeRows(3, false);
    // Gives the focus a known home, so the last check can tell that the failed calls left it
    // alone.
    outside->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(tlRefocus(rows.at(place.part), place.stop));
    // A row has at most two stops, so 5 is past the end; that and a null part are refused rather
    // than being errors.
    EXPECT_FALSE(tlRefocus(rows.at(place.part), 5));
    EXPECT_FALSE(tlRefocus(nullptr, 0));
    EXPECT_EQ(focused(), outside);
}

TEST_F(KeyboardAccessTest, SegmentedIsAGroupOfRadioButtons) {
    auto* segmented = add(new TlSegmented({{1, "List"}, {2, "Board"}}, 1));
    show();
    QVariantList asked;
    QObject::connect(segmented, &TlSegmented::changed, [&](const QVariant& v) { asked.append(v); });
    segmented->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    // The arrow only asks. The selection stays at 1 until `setSelected`, which is why "Board"
    // still reads as unchecked below.
    EXPECT_EQ(asked, QVariantList{2});
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(segmented);
    EXPECT_EQ(a->role(), QAccessible::Grouping);
    ASSERT_EQ(a->childCount(), 2);
    // Children are numbered from 0 while the segments' values here are 1 and 2, so child 1 is the
    // one with value 2.
    QAccessibleInterface* board = a->child(1);
    EXPECT_EQ(board->role(), QAccessible::RadioButton);
    EXPECT_EQ(board->text(QAccessible::Name), "Board");
    EXPECT_FALSE(board->state().checked);
    announced.clear();
    segmented->setSelected(2);
    // Read through the interface fetched before the change: it reports the current state, not a
    // copy.
    EXPECT_TRUE(board->state().checked);
    EXPECT_TRUE(wasAnnounced(segmented));
    board->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked.size(), 1);  // already the selected segment
    a->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked.last(), 1);
}

TEST_F(KeyboardAccessTest, ToggleActionsReportWithoutChangingTheControl) {
    auto* chip = add(new TlChip("Mine"));
    auto* check = add(new TlCheck(false));
    auto* checkBox = add(new TlCheckBox(true));
    show();
    int clicks = 0;
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chip), static_cast<QAbstractButton*>(check)}) {
        QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        // The toggle action must come out as an ordinary click, so that the owner needs one
        // handler for mouse, keys and assistive technology.
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The owner decides: the control and what it reports stay as they were.
        EXPECT_FALSE(a->state().checked) << b->metaObject()->className();
    }
    EXPECT_EQ(clicks, 2);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(checkBox);
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_TRUE(box->state().checked);
}

TEST_F(KeyboardAccessTest, ReducedMotionStopsWhatRunsAndTheSpinner) {
    // `SetUp` turned motion off; it must run here so that there is something to stop.
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    auto* button = add(new TlButton("Save"));
    auto* chip = add(new TlChip("Mine"));
    show();
    button->setLoading(true);
    EXPECT_TRUE(button->isSpinning());
    chip->setSelected(true);
    // Time moves only by this call, so the blend is caught part of the way without waiting.
    animations.advanceBy(32);
    EXPECT_NE(chip->fillColor(), theme->colors().text);  // still blending
    theme->setReduceMotion(true);
    // No time has passed since the switch: the blend jumps to its end colour instead of freezing
    // between the two.
    EXPECT_EQ(chip->fillColor(), theme->colors().text);
    EXPECT_FALSE(button->isSpinning());
    theme->setReduceMotion(false);
    // The button is still loading, so the spinner starts again without another `setLoading`.
    EXPECT_TRUE(button->isSpinning());
}

}  // namespace
}  // namespace tallowen
