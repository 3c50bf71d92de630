// The customise sheet's rows: which actions a row offers (to the pointer and to assistive technology),
// what they run, and the team person rows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>

#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/theme/tl_motion.h"
#include "features/home/presentation/customize_home_rows.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/home/presentation/team_person_row.h"
#include "l10n/gen/app_localizations.h"
#include "core/widgets/tl_texts.h"

namespace tallowen {
namespace {

// Gives back an empty list both for a row without an accessible interface and for one whose
// interface has no actions, so a comparison with an empty list can't tell the two apart.
QStringList rowActionNames(QWidget* row) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
    if (!face || !face->actionInterface()) return {};
    return face->actionInterface()->actionNames();
}

// Runs an action by its visible name, the way assistive technology would. The interface pointers
// are used unchecked, so call it only for a row that rowActionNames has already shown to have
// actions.
void runRowAction(QWidget* row, const QString& name) {
    QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(name);
}

// The three flags of an offer are, in order: move up, move down, switch column. With 3 rows,
// position 0 can only go down, position 2 can only go up, and position 1 can do both. The third
// flag needs two columns as well as a kind that may live in either.
TEST(CustomizeRows, OfferFollowsPositionColumnsAndKind) {
    struct Case {
        HomeWidgetId id;
        int position;
        int count;
        bool twoColumns;
        OnHomeRowOffer offer;
    };
    const Case cases[] = {
        {HomeWidgetId::todo, 0, 3, true, {false, true, true}},
        {HomeWidgetId::todo, 1, 3, true, {true, true, true}},
        {HomeWidgetId::todo, 2, 3, true, {true, false, true}},
        {HomeWidgetId::todo, 0, 1, true, {false, false, true}},        // alone: neither move
        {HomeWidgetId::summary, 1, 3, true, {true, true, false}},      // main-only: no switch
        {HomeWidgetId::myTasks, 0, 2, true, {false, true, false}},
        {HomeWidgetId::mentions, 1, 3, false, {true, true, false}},    // one column: no switch
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onHomeRowOffer(c.id, c.position, c.count, c.twoColumns), c.offer)
            << homeWidgetWire(c.id).toStdString() << " at " << c.position << " of " << c.count;
    }
    // The label names the column the row would go to, not the one it is in, so main gives "side"
    // and side gives "main".
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    EXPECT_EQ(onHomeSwitchLabel(l10n, HomeColumn::main), QStringLiteral("Move to the side column"));
    EXPECT_EQ(onHomeSwitchLabel(l10n, HomeColumn::side), QStringLiteral("Move to the main column"));
}

TEST(CustomizeRows, AccessibleActionsOnlyWhereGivenAndTheyRun) {
    QStringList ran;
    // Each callback holds the list by reference and the literal's pointer by value. The list is
    // declared before the rows, so it outlives the callbacks they keep.
    auto log = [&ran](const char* what) { return [&ran, what] { ran << QLatin1String(what); }; };

    // No moveUp is passed, and that absence is what keeps "Move up" out of the row's actions. The
    // remove callback is passed too but isn't expected among the action names; it is reached
    // through its own button.
    OnHomeRow first(HomeWidgetId::todo, 0,
                    {.remove = log("remove"), .moveDown = log("down"), .switchColumn = log("switch"),
                     .switchColumnLabel = QStringLiteral("Move to the main column")});
    EXPECT_EQ(rowActionNames(&first), (QStringList{QStringLiteral("Move down"), QStringLiteral("Move to the main column")}));
    ASSERT_NE(first.switchButton(), nullptr);
    EXPECT_EQ(first.switchButton()->toolTip(), QStringLiteral("Move to the main column"));

    OnHomeRow last(HomeWidgetId::summary, 2, {.remove = log("remove"), .moveUp = log("up")});
    EXPECT_EQ(rowActionNames(&last), QStringList{QStringLiteral("Move up")});
    EXPECT_EQ(last.switchButton(), nullptr);  // a main-only kind is given no switch

    // Six calls follow but only five entries are expected, because the third asks for an action
    // the first row doesn't have. The order of the list also proves which callback each call
    // reached.
    runRowAction(&first, QStringLiteral("Move down"));
    runRowAction(&first, QStringLiteral("Move to the main column"));
    runRowAction(&first, QStringLiteral("Move up"));  // not offered: nothing runs
    runRowAction(&last, QStringLiteral("Move up"));
    // The button and the named action share one callback, which is why "switch" is expected twice.
    first.switchButton()->click();
    last.removeButton()->click();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("down"), QStringLiteral("switch"), QStringLiteral("up"),
                                QStringLiteral("switch"), QStringLiteral("remove")}));
}

TEST(CustomizeRows, TooltipsNameTheKindAndKeysMoveFromTheHandle) {
    int up = 0;
    int down = 0;
    OnHomeRow row(HomeWidgetId::mentions, 1,
                  {.remove = [] {}, .moveUp = [&up] { ++up; }, .moveDown = [&down] { ++down; }});
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Comments mentioning me"));
    EXPECT_EQ(row.handle()->toolTip(), QStringLiteral("Reorder Comments mentioning me"));
    EXPECT_EQ(row.removeButton()->toolTip(), QStringLiteral("Remove Comments mentioning me"));
    // sendEvent delivers at once to the handle, so neither focus nor a shown window is needed. It
    // doesn't take ownership either, so the events can live on the stack and keyDown can be sent
    // twice, giving up 1 and down 2.
    QKeyEvent keyUp(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(row.handle(), &keyUp);
    QCoreApplication::sendEvent(row.handle(), &keyDown);
    QCoreApplication::sendEvent(row.handle(), &keyDown);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 2);

    int added = 0;
    HomeAddRow add(HomeWidgetId::teamMembers, [&added] { ++added; });
    EXPECT_EQ(add.addButton()->toolTip(), QStringLiteral("Add Team members"));
    add.addButton()->click();
    EXPECT_EQ(added, 1);
}

TEST(CustomizeRows, DraggingTheHandleStartsTheMoveAtTheRowsPosition) {
    // Only remove is given, so the drag must start without any move callback. Position 3 is the
    // value the signal has to carry.
    OnHomeRow row(HomeWidgetId::todo, 3, {.remove = [] {}});
    QList<int> started;
    QObject::connect(&row, &OnHomeRow::dragStarted, [&started](int position) { started << position; });
    // The last argument is the set of buttons still down after the event: left during the press
    // and the moves, none at the release. The position is local to the handle and is mapped to
    // global as well, since a mouse event carries both.
    auto send = [&row](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, row.handle()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(row.handle(), &event);
    };
    send(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(11, 11), Qt::LeftButton);  // within the drag distance: nothing yet
    EXPECT_TRUE(started.isEmpty());
    // This point is 30 pixels below the press, whereas the move before it was only one pixel away
    // on each axis. The next move goes further still, and a row that reported each move would give
    // {3, 3}.
    send(QEvent::MouseMove, QPointF(10, 40), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(10, 60), Qt::LeftButton);  // one drag per press
    send(QEvent::MouseButtonRelease, QPointF(10, 60), Qt::NoButton);
    EXPECT_EQ(started, QList<int>{3});
}

TEST(CustomizeRows, LongTitleWrapsToTwoLinesAndIsCut) {
    OnHomeRow row(HomeWidgetId::continueWork, 0, {.remove = [] {}});
    // The width is narrow enough that the title needs more than two lines. Showing the row and
    // processing events lets the layout settle, so title->width() below is the width really used.
    row.resize(220, 200);
    row.show();
    QCoreApplication::processEvents();
    TlLabel* title = row.titleLabel();
    const qreal line = title->resolvedStyle().lineHeight();
    EXPECT_TRUE(title->isCut());
    // The line height is fractional while widget heights are whole, so one pixel either way is
    // allowed. With a line height of 19.5, two lines make 39 and anything from 38 to 40 passes.
    EXPECT_GE(title->heightForWidth(title->width()), qRound(line * 2) - 1);
    EXPECT_LE(title->heightForWidth(title->width()), qRound(line * 2) + 1);
}

TEST(TeamPersonRows, NamePillAndSubtitle) {
    struct Case {
        HomePerson person;
        QString name;
        QString subtitle;
        QString pill;
        TlTone tone;
    };
    // The pill keeps the role's spelling, as "ADMIN" and "member" show, while the role picks the
    // tone. In the last case the fourth field is true, meaning pending: "Invitation sent" replaces
    // "Dev" and an amber "Pending" replaces "Owner". That person has no name, so the e-mail stands
    // in for it.
    const Case cases[] = {
        {{{}, "o@x.io", "1", false, "Lead", "Olga", "Owner"}, "Olga", "Lead", "Owner", TlTone::blue},
        {{{}, "a@x.io", "2", false, {}, "Ann", "ADMIN"}, "Ann", {}, "ADMIN", TlTone::violet},
        {{{}, "m@x.io", "3", false, "Dev", "Max", "member"}, "Max", "Dev", "member", TlTone::gray},
        {{{}, "p@x.io", "4", true, "Dev", {}, "Owner"}, "p@x.io", "Invitation sent", "Pending", TlTone::amber},
    };
    for (const Case& c : cases) {
        TeamPersonRow row(c.person);
        EXPECT_EQ(TeamPersonRow::shownName(c.person), c.name);
        EXPECT_EQ(row.subtitle(), c.subtitle) << c.name.toStdString();
        EXPECT_EQ(row.pillText(), c.pill) << c.name.toStdString();
        ASSERT_NE(row.pill(), nullptr);
        EXPECT_EQ(row.pill()->tone(), c.tone) << c.name.toStdString();
        EXPECT_GE(row.minimumHeight(), 60);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(face, nullptr);
        // The labels and the pill inside the row must not show up as separate children; a screen
        // reader meets one element whose name begins with the person's.
        EXPECT_EQ(face->childCount(), 0);  // one element
        EXPECT_TRUE(face->text(QAccessible::Name).startsWith(c.name));
    }
    // Neither pending nor given a role, this person has nothing to put in a pill, so pill() is
    // null rather than an empty widget. Callers have to check it.
    TeamPersonRow noRole(HomePerson{{}, "n@x.io", "5", false, {}, "Nil", {}});
    EXPECT_EQ(noRole.pill(), nullptr);
}

TEST(HomeGroupHeaders, TapReportsAndTheOwnerTurnsTheChevron) {
    int taps = 0;
    QWidget window;
    // The window owns the header, so it is never deleted here. The counter is declared before the
    // window and therefore outlives the callback.
    auto* header = new HomeGroupHeader(QStringLiteral("Today"), TlTone::blue, 4, false, [&taps] { ++taps; }, &window);
    window.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(header);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->state().expandable);
    EXPECT_TRUE(face->state().collapsed);
    EXPECT_EQ(header->chevronAngle(), -90);
    // A press only calls the callback. The header stays collapsed until its owner calls
    // setExpanded, so an owner that ignores the tap leaves it unchanged.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(header->isExpanded());  // the owner decides

    header->setExpanded(true);
    EXPECT_TRUE(face->state().expanded);
    // Reduced motion makes the turn immediate, so the expected duration depends on the setting of
    // the machine running the test.
    EXPECT_EQ(header->turnTween()->lastDuration(), TlMotion::isReduced(header) ? 0 : 250);
    // Jumping to the target ends the turn without waiting for it, after which the angle must have
    // gone from -90 to 0.
    header->turnTween()->jumpTo(header->turnTween()->target());
    EXPECT_EQ(header->chevronAngle(), 0);
}

}  // namespace
}  // namespace tallowen
