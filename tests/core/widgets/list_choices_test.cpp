// Choosing from lists: disabled entries and dividers of a chip's menu, the filter that reports an ordered
// list, the column chooser and its stored hidden set, and the drop-down that filters as typed.
#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/storage/preferences.h"
#include "core/widgets/desk_column_chooser.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_text_field.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

class ListChoiceTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// An entry without an action is disabled: the keys pass over it and the divider, a press does nothing
// and keeps the menu open, and assistive technology hears it disabled.
TEST_F(ListChoiceTest, MenuEntriesWithoutAnActionAreDisabled) {
    QStringList chosen;
    auto* chip = add(new DeskMenuChip("Actions", TlIcon(), false,
                                      {DeskChoice{"Select a parent first", false, {}},
                                       DeskChoice{"Open", false, [&] { chosen << "open"; }}, DeskChoice::line(),
                                       DeskChoice{"Archive", false, {}},
                                       DeskChoice{"Share", false, [&] { chosen << "share"; }, false, {}, true}}));
    show();
    chip->openMenu();
    TlMenu* menu = chip->menu();
    EXPECT_EQ(menu->current(), 1);  // the first entry that can be chosen
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->current(), 4);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->current(), 1);  // round, past the divider and the disabled entries
    QTest::keyClick(menu, Qt::Key_End);
    EXPECT_EQ(menu->current(), 4);
    menu->activate(3);
    menu->activate(0);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(chip->menu(), menu);
    EXPECT_TRUE(menu->isVisible());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
    EXPECT_TRUE(a->child(0)->state().disabled);
    EXPECT_FALSE(a->child(1)->state().disabled);
    EXPECT_EQ(a->child(2)->role(), QAccessible::Separator);
    EXPECT_LT(menu->entryRect(2).height(), menu->entryRect(1).height());
    // A choice that keeps the menu open.
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{"share"});
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Home);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen, (QStringList{"share", "open"}));
    flushDeletes();
    EXPECT_EQ(chip->menu(), nullptr);
}

// The toggles of both orders, as a table: in tick order unknown values stay and count, in option order a
// toggle drops them.
TEST(DeskListFilterRules, TogglesBuildTheListInTheirOrder) {
    const QList<DeskFilterOption> options = {{std::nullopt, "a", "A"}, {std::nullopt, "b", "B"},
                                             {std::nullopt, "c", "C"}};
    struct Tick {
        QStringList selected;
        QString value;
        QStringList expected;
    };
    const Tick ticks[] = {
        {{"a", "b"}, "a", {"b"}},
        {{"a", "b"}, "c", {"a", "b", "c"}},
        {{"b", "a"}, "c", {"b", "a", "c"}},  // the order of choice, not the options'
        {{"x", "a"}, "a", {"x"}},            // a value no option offers stays
        {{"a", "x", "a"}, "a", {"x"}},       // every occurrence goes
        {{}, "b", {"b"}},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.selected.join(',').toStdString() + " / " + t.value.toStdString());
        EXPECT_EQ(DeskListFilter::tickToggled(t.selected, t.value), t.expected);
    }
    EXPECT_EQ(DeskListFilter::optionToggled(options, {"c", "x"}, "a", true), (QStringList{"a", "c"}));
    EXPECT_EQ(DeskListFilter::optionToggled(options, {"c", "a"}, "c", false), QStringList{"a"});
    EXPECT_EQ(DeskListFilter::countOf({"a", "x", "a"}), 2);
}

TEST_F(ListChoiceTest, ListFilterCountsUnknownValuesAndReportsInTickOrder) {
    const QList<DeskFilterOption> options = {{std::nullopt, "a", "Alpha"}, {std::nullopt, "b", "Beta"},
                                             {std::nullopt, "c", "Gamma"}};
    auto* filter = add(new DeskListFilter("Status", {"b", "gone"}, options));
    QList<QStringList> reports;
    QObject::connect(filter, &DeskListFilter::changed, [&](const QStringList& list) {
        reports.append(list);
        filter->setSelected(list);
    });
    show();
    EXPECT_EQ(filter->text(), QString("Status \u00B7 2"));
    EXPECT_TRUE(filter->isActive());
    filter->openMenu();
    TlMenu* menu = filter->menu();
    ASSERT_EQ(menu->entries().size(), 3);  // no bulk entries unless asked for
    EXPECT_TRUE(menu->entries().at(1).selected);
    menu->activate(2);
    menu->activate(0);
    EXPECT_EQ(filter->menu(), menu);  // the menu stays open
    menu->activate(1);
    EXPECT_EQ(reports, (QList<QStringList>{{"b", "gone", "c"}, {"b", "gone", "c", "a"}, {"gone", "c", "a"}}));
    EXPECT_EQ(filter->text(), QString("Status \u00B7 3"));
    filter->closeMenu();

    filter->setSelected({});
    EXPECT_EQ(filter->text(), "Status");
    EXPECT_FALSE(filter->isActive());
}

TEST_F(ListChoiceTest, ListFilterInOptionOrderWithBulkEntries) {
    const QList<DeskFilterOption> two = {{QColor(0x12, 0xB7, 0x6A), "p1", "Website"}, {std::nullopt, "p2", "App"}};
    auto* filter = add(new DeskListFilter("Projects", {"p2", "old"}, two));
    filter->setOrder(DeskListOrder::option);
    filter->setBulkLabels("Select all", "Clear");
    filter->setEmptyLabel("No projects found");
    QList<QStringList> reports;
    QObject::connect(filter, &DeskListFilter::changed, [&](const QStringList& list) { reports.append(list); });
    show();
    QList<DeskChoice> entries = filter->children();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.at(0).label, "Select all");
    // As many values chosen as there are options, but one is no longer offered: Website is still to choose.
    EXPECT_TRUE(entries.at(0).isEnabled());
    EXPECT_TRUE(entries.at(1).isEnabled());
    EXPECT_TRUE(entries.at(2).divider);
    entries.at(3).onTap();  // tick Website: the options in their order, the unknown one dropped
    entries.at(1).onTap();
    EXPECT_EQ(reports, (QList<QStringList>{{"p1", "p2"}, {}}));
    filter->setSelected({"p2", "p1"});
    EXPECT_FALSE(filter->children().at(0).isEnabled());  // every option chosen

    filter->setSelected({});
    entries = filter->children();
    EXPECT_TRUE(entries.at(0).isEnabled());
    EXPECT_FALSE(entries.at(1).isEnabled());  // nothing to clear
    entries.at(0).onTap();
    EXPECT_EQ(reports.last(), (QStringList{"p1", "p2"}));

    filter->setOptions({two.at(0)});  // one option: no bulk entries
    EXPECT_EQ(filter->children().size(), 1);
    filter->setOptions({});
    ASSERT_EQ(filter->children().size(), 1);
    EXPECT_EQ(filter->children().at(0).label, "No projects found");
    EXPECT_FALSE(filter->children().at(0).isEnabled());
}

TEST(DeskColumnSetRules, TheLastShownColumnIsKeptWhenAsked) {
    DeskColumnSet columns({{"a", "A"}, {"b", "B"}, {"c", "C"}}, {"b", "later"});
    EXPECT_EQ(columns.shownKeys(), (QStringList{"a", "c"}));
    EXPECT_EQ(columns.hiddenCount(), 1);  // a stored key of no column counts for nothing
    EXPECT_EQ(columns.toggled("a"), (QSet<QString>{"a", "b", "later"}));
    EXPECT_EQ(columns.toggled("b"), (QSet<QString>{"later"}));
    columns.keepOneShown(true);
    columns.setHidden({"a", "b"});
    EXPECT_FALSE(columns.canToggle("c"));
    EXPECT_EQ(columns.toggled("c"), (QSet<QString>{"a", "b"}));  // refused: unchanged
    EXPECT_TRUE(columns.canToggle("a"));
    EXPECT_EQ(columns.storedList(), (QStringList{"a", "b"}));
}

TEST_F(ListChoiceTest, ColumnChooserStoresTheHiddenSetAndHoldsTheLastColumn) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    const QString key = "tallowen.portal.auditLog.hiddenColumns";
    const QList<DeskColumnSet::Column> list = {{"when", "When"}, {"actor", "Actor"}, {"event", "Event"}};
    {
        std::shared_ptr<Preferences> store = Preferences::openFile(path);
        test::waitFor(store->setStringList(key, {"actor", "unknown"}));
    }
    std::shared_ptr<Preferences> store = Preferences::openFile(path);
    DeskColumnSet columns(list);
    columns.keepOneShown(true);
    columns.storeIn(store, key);
    EXPECT_EQ(columns.hidden(), (QSet<QString>{"actor", "unknown"}));

    auto* chooser = add(new DeskColumnChooser("Columns", columns));
    QObject::connect(chooser, &DeskColumnChooser::changed, [&](const QSet<QString>& hidden) {
        columns.setHidden(hidden);
        chooser->setColumnSet(columns);
    });
    show();
    chooser->openMenu();
    TlMenu* menu = chooser->menu();
    ASSERT_EQ(menu->entries().size(), 3);
    EXPECT_TRUE(menu->entries().at(0).checkBox);
    EXPECT_FALSE(menu->entries().at(1).selected);
    menu->activate(0);  // hide "when": only "event" is left shown, and its entry is disabled
    EXPECT_EQ(chooser->menu(), menu);
    EXPECT_EQ(columns.shownKeys(), QStringList{"event"});
    EXPECT_FALSE(menu->entries().at(2).isEnabled());
    menu->activate(2);
    EXPECT_EQ(columns.shownKeys(), QStringList{"event"});
    chooser->closeMenu();
    QCoreApplication::processEvents();

    // Reopened, the store holds the set.
    EXPECT_EQ(Preferences::openFile(path)->getStringList(key), (QStringList{"when", "actor", "unknown"}));
}

TEST(TlComboFieldRules, MatchesContainIgnoringCaseAndAccents) {
    const QList<TlComboOption> options = {{"1", "Zürich Logistics"}, {"2", "École Lumière"},
                                          {"3", "Beacon Logistics"}, {"4", "ČEZ Energie"}};
    struct Case {
        QString typed;
        QList<int> found;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3}},     {"   ", {0, 1, 2, 3}}, {"logist", {0, 2}}, {"ZUR", {0}},
        {"ecole", {1}},         {"lumiere", {1}},      {"cez", {3}},       {"Lumière", {1}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(TlComboField::matches(options, c.typed), c.found);
    }
}

// A menu that marks its current choice (a status menu) opens with the keyboard on that choice, so Up and
// Down start from it; a menu without one starts on its first entry.
TEST_F(ListChoiceTest, APopoverMenuOpensOnItsCurrentChoice) {
    auto* anchor = add(new TlButton("Status"));
    show();
    for (const int current : {2, -1}) {
        SCOPED_TRACE(current);
        auto* menu = new TlPopoverMenu;
        QList<TlPopoverItem*> items;
        for (const char* label : {"To do", "Doing", "Done"}) items.append(menu->addItem(TlIcon(), label, [] {}));
        if (current >= 0) items.at(current)->setCurrent(true);
        TlPopover* popover = TlPopover::open(anchor, menu);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), items.at(qMax(0, current)));
        popover->close();
        flushDeletes();
    }
}

class ComboFieldTest : public ListChoiceTest {
protected:
    const QList<TlComboOption> currencies = {{"EUR", "EUR — Euro"}, {"USD", "USD — US dollar"},
                                             {"GBP", "GBP — British pound"}, {"SEK", "SEK — Swedish krona"}};
};

TEST_F(ComboFieldTest, TypingFiltersAndTheKeysChoose) {
    auto* field = add(new TlComboField("Currency", currencies, "EUR"));
    auto* after = add(new TlTextField("Rate"));
    QStringList changes;
    QObject::connect(field, &TlComboField::changed, [&](const QString& v) { changes << v; });
    show();
    EXPECT_EQ(field->lineEdit()->text(), "EUR — Euro");
    EXPECT_EQ(field->lineEdit()->accessibleName(), "Currency");
    after->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field->lineEdit());
    EXPECT_TRUE(field->lineEdit()->hasSelectedText());  // typing replaces the label

    QTest::keyClicks(field->lineEdit(), "s");
    ASSERT_TRUE(field->isListOpen());
    EXPECT_EQ(field->list()->shown(), (QList<int>{1, 2, 3}));  // USD, British and SEK hold an "s"
    EXPECT_EQ(field->list()->markedOption(), 1);
    // Keys reach the list while it is open: Down marks the next, typing goes on in the field.
    QTest::keyClick(field->list(), Qt::Key_Down);
    EXPECT_EQ(field->list()->markedOption(), 2);
    QTest::keyClick(field->list(), Qt::Key_E);
    EXPECT_EQ(field->lineEdit()->text(), "se");
    EXPECT_EQ(field->list()->shown(), (QList<int>{3}));
    QTest::keyClick(field->list(), Qt::Key_Return);
    EXPECT_FALSE(field->isListOpen());
    EXPECT_EQ(changes, QStringList{"SEK"});
    EXPECT_EQ(field->current(), "SEK");
    EXPECT_EQ(field->lineEdit()->text(), "SEK — Swedish krona");

    // Escape closes the list, then puts the chosen label back; a later Escape is the dialog's.
    QTest::keyClicks(field->lineEdit(), "zzz");
    ASSERT_TRUE(field->isListOpen());
    EXPECT_TRUE(field->list()->shown().isEmpty());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(field->list());
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "No matches");
    QTest::keyClick(field->list(), Qt::Key_Return);  // nothing to choose
    EXPECT_TRUE(field->isListOpen());
    QTest::keyClick(field->list(), Qt::Key_Escape);
    EXPECT_FALSE(field->isListOpen());
    EXPECT_EQ(field->lineEdit()->text(), "SEK — Swedish krona");

    // Down opens the whole list with the chosen option marked.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    ASSERT_TRUE(field->isListOpen());
    EXPECT_EQ(field->list()->shown().size(), 4);
    EXPECT_EQ(field->list()->markedOption(), 3);
    QTest::keyClick(field->list(), Qt::Key_Up);
    QTest::keyClick(field->list(), Qt::Key_Return);
    EXPECT_EQ(changes, (QStringList{"SEK", "GBP"}));

    // Leaving with a label typed out in full chooses it; anything else puts the chosen label back.
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    field->lineEdit()->setText("usd — us dollar");
    after->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(changes.last(), "USD");
    EXPECT_EQ(field->lineEdit()->text(), "USD — US dollar");
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    field->lineEdit()->setText("us");
    after->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->current(), "USD");
    EXPECT_EQ(field->lineEdit()->text(), "USD — US dollar");
    EXPECT_EQ(changes.size(), 3);
}

// Tab out of a field whose list marks an entry takes it, as Return does (then moving on is Qt's); with nothing
// marked (no match, or free text before Down) Tab leaves what leaving always leaves.
TEST_F(ComboFieldTest, TabTakesTheMarkedEntry) {
    auto* field = add(new TlComboField("Currency", currencies, "EUR"));
    auto* after = add(new TlTextField("Rate"));
    auto* job = add(new TlComboField("Job title", {{"Designer", "Designer"}, {"Developer", "Developer"}}, QString()));
    job->setFreeText(true);
    show();
    const struct {
        const char* typed;
        bool toList;  // the key reaches the open list (a popup), else the field itself
        QString current;
        QString text;
    } cases[] = {
        {"gb", true, "GBP", "GBP — British pound"},
        {"sw", false, "SEK", "SEK — Swedish krona"},
        {"zzz", true, "SEK", "SEK — Swedish krona"},  // no match: the chosen label comes back
    };
    for (const auto& c : cases) {
        show();
        after->lineEdit()->setFocus(Qt::OtherFocusReason);
        field->lineEdit()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(field->lineEdit(), c.typed);
        ASSERT_TRUE(field->isListOpen()) << c.typed;
        QTest::keyClick(c.toList ? static_cast<QWidget*>(field->list()) : field->lineEdit(), Qt::Key_Tab);
        if (field->lineEdit()->hasFocus()) after->lineEdit()->setFocus(Qt::TabFocusReason);  // leaving, where Qt kept it
        EXPECT_FALSE(field->isListOpen()) << c.typed;
        EXPECT_EQ(field->current(), c.current) << c.typed;
        EXPECT_EQ(field->lineEdit()->text(), c.text) << c.typed;
    }

    // Free text: Tab keeps what was typed until Down marks a suggestion.
    show();
    job->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(job->lineEdit(), "De");
    ASSERT_TRUE(job->isListOpen());
    QTest::keyClick(job->list(), Qt::Key_Tab);
    EXPECT_EQ(job->current(), "De");
    QTest::keyClick(job->lineEdit(), Qt::Key_Down);
    QTest::keyClick(job->list(), Qt::Key_Down);
    QTest::keyClick(job->list(), Qt::Key_Down);
    QTest::keyClick(job->list(), Qt::Key_Tab);
    EXPECT_EQ(job->current(), "Developer");
    EXPECT_EQ(job->lineEdit()->text(), "Developer");
}

TEST_F(ComboFieldTest, OptionsThatLoadKeepTheOpenListAndTheTypedText) {
    auto* before = add(new TlTextField("Name"));
    auto* field = add(new TlComboField("Organization", {{"o9", "Preset Ltd"}}, "o9"));
    show();
    before->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(field->lineEdit(), "be");
    ASSERT_TRUE(field->isListOpen());
    EXPECT_TRUE(field->list()->shown().isEmpty());
    field->setOptions({{"o9", "Preset Ltd"}, {"o1", "Beacon Logistics"}, {"o2", "Bell & Co"}});
    EXPECT_TRUE(field->isListOpen());
    EXPECT_EQ(field->lineEdit()->text(), "be");
    EXPECT_EQ(field->list()->shown(), (QList<int>{1, 2}));
    field->list()->pressAccessibleItem(1);
    EXPECT_EQ(field->current(), "o2");
    EXPECT_FALSE(field->isListOpen());
}

// Free text with suggestions: typing is the value, the list only offers; nothing is marked until the keys
// move, so Return submits what was typed; Escape and leaving keep the text; no list while nothing matches.
TEST_F(ComboFieldTest, FreeTextOffersSuggestionsAndKeepsWhatIsTyped) {
    auto* field = add(new TlComboField("Job title", {{"Designer", "Designer"}, {"Lead designer", "Lead designer"},
                                                     {"Developer", "Developer"}}, "Tester"));
    field->setFreeText(true);
    auto* after = add(new TlTextField("Rate"));
    QStringList changes;
    QObject::connect(field, &TlComboField::changed, [&](const QString& v) { changes << v; });
    int submitted = 0;
    QObject::connect(field->textField(), &TlTextField::submitted, [&] { ++submitted; });
    show();
    EXPECT_EQ(field->lineEdit()->text(), "Tester");
    after->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();

    QTest::keyClicks(field->lineEdit(), "desig");  // replaces the text, which Tab selected
    ASSERT_TRUE(field->isListOpen());
    EXPECT_EQ(field->list()->shown(), (QList<int>{0, 1}));
    EXPECT_EQ(field->list()->markedOption(), -1);
    EXPECT_EQ(changes.last(), "desig");
    EXPECT_EQ(field->current(), "desig");
    // Return without a mark is the field's own: the typed text stands and is submitted.
    QTest::keyClick(field->list(), Qt::Key_Return);
    EXPECT_FALSE(field->isListOpen());
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(field->lineEdit()->text(), "desig");

    // Down marks the first suggestion, Down again the next; Return takes it.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    ASSERT_TRUE(field->isListOpen());
    QTest::keyClick(field->list(), Qt::Key_Down);
    QTest::keyClick(field->list(), Qt::Key_Down);
    QTest::keyClick(field->list(), Qt::Key_Return);
    EXPECT_EQ(field->current(), "Lead designer");
    EXPECT_EQ(field->lineEdit()->text(), "Lead designer");
    EXPECT_EQ(changes.last(), "Lead designer");
    EXPECT_EQ(submitted, 1);

    // Nothing matches: no list; Escape and leaving keep what was typed.
    QTest::keyClicks(field->lineEdit(), " x");
    EXPECT_FALSE(field->isListOpen());
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    after->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->current(), "Lead designer x");
    EXPECT_EQ(field->lineEdit()->text(), "Lead designer x");
}

// Both densities look like the kit's other controls: the form one is the text field's box, the dense one
// the filter row's 32-high controls.
TEST_F(ComboFieldTest, DensitiesMatchTheKitsFields) {
    auto* form = add(new TlComboField("Currency", currencies, "EUR"));
    auto* text = add(new TlTextField("Name"));
    auto* dense = add(new TlComboField("Currency", currencies, "USD", TlComboField::Density::dense));
    show();
    settle();
    ASSERT_NE(form->textField(), nullptr);
    EXPECT_EQ(form->textField()->fieldBox()->height(), text->fieldBox()->height());
    EXPECT_EQ(dense->height(), 32);
    EXPECT_EQ(dense->textField(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dense)->role(), QAccessible::ComboBox);
    EXPECT_EQ(dense->lineEdit()->accessibleName(), "Currency");
    // The arrow toggles the list.
    click(dense->arrowButton());
    EXPECT_TRUE(dense->isListOpen());
    EXPECT_EQ(dense->list()->markedOption(), 1);
    click(dense->arrowButton());
    EXPECT_FALSE(dense->isListOpen());
}

// A dense field made inside a page that is put into a dark window only later writes in the dark theme's
// text colour once shown, not in the light one it was made with.
TEST_F(ComboFieldTest, AFieldMadeBeforeItsWindowTakesTheWindowsTheme) {
    theme->setMode(TlThemeMode::dark);
    auto* page = new QWidget;
    auto* row = new QVBoxLayout(page);
    auto* dense = new TlComboField("Currency", currencies, "USD", TlComboField::Density::dense);
    row->addWidget(dense);
    add(page);
    show();
    settle();
    EXPECT_EQ(dense->lineEdit()->palette().color(QPalette::Active, QPalette::Text), theme->colors().text);
}

}  // namespace
}  // namespace tallowen
