// The desktop card's options menu: its entries by kind and column, what they run, and the card's header.
#include <gtest/gtest.h>

#include <QLayout>
#include <memory>

#include "core/widgets/tl_label.h"
#include "core/widgets/tl_popover.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/desk_widget_menu.h"

namespace tallowen {
namespace {

// The menu as a list: an entry's label, "# heading" for a heading, "-" for a divider.
QStringList menuOutline(TlPopoverMenu* menu) {
    // The outline follows the layout's order, so comparing two outlines also checks where the
    // dividers and headings stand.
    QStringList outline;
    for (int i = 0; i < menu->layout()->count(); ++i) {
        QWidget* w = menu->layout()->itemAt(i)->widget();
        if (auto* item = qobject_cast<TlPopoverItem*>(w)) {
            outline << item->label();
        } else if (auto* heading = qobject_cast<DeskMenuHeading*>(w)) {
            outline << QStringLiteral("# ") + heading->label()->text();
        } else {
            // Whatever is neither an item nor a heading counts as a divider, so a new kind of menu
            // widget needs a branch of its own here.
            outline << QStringLiteral("-");
        }
    }
    return outline;
}

// Gives the first entry with this label, or null if there is none. The callers click the result
// straight away, so the label has to be one the menu really holds.
TlPopoverItem* menuItem(TlPopoverMenu* menu, const QString& label) {
    for (TlPopoverItem* item : menu->items())
        if (item->label() == label) return item;
    return nullptr;
}

TEST(DeskWidgetMenu, EntriesByKindAndColumn) {
    const QString move = QStringLiteral("Move to main area");
    const QString side = QStringLiteral("Move to side panel");
    const QString remove = QStringLiteral("Remove widget");
    struct Case {
        HomeWidgetId id;
        HomeColumn column;
        QList<DeskMenuEntry> entries;
        QStringList outline;
    };
    // The card's own entries come first, then the move, then the removal, with a divider between
    // groups. For myProgress in the side column that gives "# Show", "Today", "Week", "-", the
    // move, "-", the removal. A group that is absent takes its divider with it: summary in the
    // main column can't move, so its outline is the removal alone.
    const QList<Case> cases = {
        {HomeWidgetId::todo, HomeColumn::side, {}, {move, "-", remove}},
        {HomeWidgetId::todo, HomeColumn::main, {}, {side, "-", remove}},
        {HomeWidgetId::summary, HomeColumn::main, {}, {remove}},  // never to the side
        {HomeWidgetId::myTasks, HomeColumn::main, {}, {remove}},
        {HomeWidgetId::myProgress,
         HomeColumn::side,
         {DeskMenuEntry::heading("Show"), DeskMenuEntry::item({}, "Today", {}), DeskMenuEntry::item({}, "Week", {})},
         {"# Show", "Today", "Week", "-", move, "-", remove}},
    };
    for (const Case& c : cases) {
        // No actions are passed: building the menu and reading its entries must work with empty
        // callbacks, since nothing is clicked here.
        DeskWidgetMenu button(c.id, c.column, QStringLiteral("Card"), c.entries, {});
        // buildMenu() hands the menu to its caller, which has to delete it.
        const std::unique_ptr<TlPopoverMenu> menu(button.buildMenu());
        EXPECT_EQ(menuOutline(menu.get()), c.outline) << homeWidgetWire(c.id).toStdString();
        // canMove() and the built menu must agree. Either label counts, because which one appears
        // depends on the column the card is in.
        EXPECT_EQ(DeskWidgetMenu::canMove(c.id, c.column), c.outline.contains(move) || c.outline.contains(side));
    }
}

TEST(DeskWidgetMenu, EntriesReachTheLayoutThroughTheActions) {
    QStringList calls;
    // Both callbacks write into one list, so the final comparison checks the order of the calls as
    // well as their arguments.
    DeskWidgetMenuActions actions{
        .moveTo = [&calls](HomeWidgetId id, HomeColumn target) {
            calls << homeWidgetWire(id) + QStringLiteral(" to ") + homeColumnName(target);
        },
        .remove = [&calls](HomeWidgetId id) { calls << QStringLiteral("remove ") + homeWidgetWire(id); }};
    // The card's own entry is counted apart from the layout's calls, which shows that Refresh runs
    // its own callback and reaches neither moveTo nor remove.
    int own = 0;
    DeskWidgetMenu button(HomeWidgetId::mentions, HomeColumn::main, QStringLiteral("Mentions"),
                          {DeskMenuEntry::item({}, QStringLiteral("Refresh"), [&own] { ++own; })}, actions);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Mentions options"));
    // The menu is used here without a popover around it, so the same object can take all three
    // clicks in turn.
    const std::unique_ptr<TlPopoverMenu> menu(button.buildMenu());
    menuItem(menu.get(), QStringLiteral("Refresh"))->click();
    menuItem(menu.get(), QStringLiteral("Move to side panel"))->click();
    menuItem(menu.get(), QStringLiteral("Remove widget"))->click();
    EXPECT_EQ(own, 1);
    // The target passed on is the column the card isn't in: a card in main reports "mentions to
    // side".
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mentions to side"), QStringLiteral("remove mentions")}));
}

TEST(DeskWidgetMenu, ButtonOpensAndClosesTheMenu) {
    QWidget window;
    window.resize(400, 300);
    // The window is the button's parent and deletes it, so there is no delete in the test.
    auto* button = new DeskWidgetMenu(HomeWidgetId::todo, HomeColumn::side, QStringLiteral("To-do"), {}, {}, &window);
    // This setting isn't bound to the window, which is why it is put back at the end of the test.
    tlSetWindowsBlend(false);
    window.show();
    button->click();
    TlPopover* open = TlPopover::openFor(button);
    // The popover's content is read next, so a missing popover has to end the test here.
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(menuOutline(qobject_cast<TlPopoverMenu*>(open->content())),
              (QStringList{QStringLiteral("Move to main area"), QStringLiteral("-"), QStringLiteral("Remove widget")}));
    button->click();
    // Closing may finish on a later turn of the event loop, so pending events are run before the
    // popover is looked up again.
    QCoreApplication::processEvents();
    EXPECT_EQ(TlPopover::openFor(button), nullptr);
    // Passing nullopt drops the value forced above; left in place, it would carry over into the
    // tests that run after this one.
    tlSetWindowsBlend(std::nullopt);
}

TEST(DeskHomeCard, LongTitleIsCutWhileTipAndMenuStay) {
    DeskHomeCard card(HomeWidgetId::assignedByMe, HomeColumn::side,
                      QStringLiteral("A title far longer than the header of a narrow card has room for at all"),
                      QStringLiteral("What this card counts"), {}, new QWidget, {});
    // At 260 pixels the title can't fit beside the tip and the menu button, so something has to
    // give way, and it must be the title.
    card.resize(260, 200);
    card.show();
    // Positions are settled once the show and layout events have run; read earlier, the geometries
    // below would not be the final ones.
    QCoreApplication::processEvents();
    EXPECT_TRUE(card.titleLabel()->isCut());
    ASSERT_NE(card.infoTip(), nullptr);
    // geometry() is given in the parent's coordinates, so comparing these rectangles with the
    // card's own makes sense while the header's pieces are direct children of the card.
    const QRect inside = card.rect();
    EXPECT_TRUE(inside.contains(card.infoTip()->geometry()));
    EXPECT_TRUE(inside.contains(card.menu()->geometry()));
    // QRect::right() is the last pixel column inside the rectangle. The title may thus share one
    // column with the tip at the most, while the tip and the menu button may share none.
    EXPECT_LE(card.titleLabel()->geometry().right(), card.infoTip()->geometry().left());
    EXPECT_LT(card.infoTip()->geometry().right(), card.menu()->geometry().left());

    // Without a tip text no tip widget is made at all, and a card without content can be built
    // too.
    DeskHomeCard plain(HomeWidgetId::todo, HomeColumn::side, QStringLiteral("To-do"), std::nullopt, {}, nullptr, {});
    EXPECT_EQ(plain.infoTip(), nullptr);
}

TEST(DeskHomeCard, InfoTipShowsItsTextAsTextOnly) {
    // The tip is shown as rich text, so characters with a meaning in HTML must be escaped first:
    // "<b>5</b> & more" has to come out as "&lt;b&gt;5&lt;/b&gt; &amp; more", or the reader would
    // see a bold 5 and no brackets.
    const QString markup = DeskInfoTip::tooltipMarkup(QStringLiteral("<b>5</b> & more"), QFont());
    EXPECT_TRUE(markup.contains(QStringLiteral("&lt;b&gt;5&lt;/b&gt; &amp; more")));
    EXPECT_FALSE(markup.contains(QStringLiteral("<b>")));
    // Sixty times "word " makes 300 characters, long enough for the markup to set a fixed width so
    // that the text wraps.
    const QString longText = QString(QStringLiteral("word ")).repeated(60);
    EXPECT_TRUE(DeskInfoTip::tooltipMarkup(longText, QFont()).contains(QStringLiteral("width=\"312\"")));
}

}  // namespace
}  // namespace tallowen
