// The Home's pieces: the desktop card in its faces (loading, failed, empty, with data) and with its menu
// open, the customise sheet's rows, team person rows, group headers and bodies, the section faces of the
// compact cards, and a drop gap under a drag.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_texts.h"
#include "features/home/presentation/customize_home_rows.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/home_drop_gap.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/home/presentation/home_widget_text.h"
#include "features/home/presentation/team_person_row.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// The surface an open popover menu is drawn on, for a menu laid out in the page.
class HomeMenuSurface : public QWidget {
public:
    // Adding the menu to the column makes it a child of this surface, so the surface owns it and
    // deletes it. The six pixels of margin keep the menu's rows off the border and the rounded
    // corners drawn in paintEvent.
    explicit HomeMenuSurface(QWidget* menu) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        column->addWidget(menu);
        // The fixed policy holds the surface at its size hint, so the row it sits in cannot
        // stretch it beyond what the menu needs.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colours are looked up at each paint rather than stored, so a repaint follows
        // whatever theme then applies to this widget.
        const TlColors& c = TlContext::tl(this);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        // A one pixel pen is centred on its path, so the path is pulled in by half a pixel on each
        // side. For a surface 100 wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 1
        // and 99 to 100, which are whole pixels; without the inset half of the stroke would fall
        // outside the widget and be clipped.
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14));
    }
};

// The focus marks show after keyboard input, as they would once a person tabs to a control: a key press
// the page ignores, sent once the page is built, puts the window in that mode.
void homeKeyboardMode(QWidget* page) {
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack. F13 is sent without a release or a modifier.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &key);
}

// The list is built on the first call and then kept for the life of the program, so the returned
// reference and references to its entries stay valid. Callers take people from the front, so the
// order decides who appears: a count of 2 shows Ada and Grace.
const QList<HomePerson>& galleryPeople() {
    // The entries are filled by position, so their values must stay in the order of the HomePerson
    // fields. Between them they cover a missing job title, a name too long for one line, roles
    // written in different letter cases, and a pending person with no name, whose e-mail has to
    // stand in.
    static const QList<HomePerson> people = {
        {{}, QStringLiteral("ada@example.com"), QStringLiteral("u1"), false, QStringLiteral("Engineering lead"),
         QStringLiteral("Ada Lovelace"), QStringLiteral("Owner")},
        {{}, QStringLiteral("grace@example.com"), QStringLiteral("u2"), false, QString(),
         QStringLiteral("Grace Hopper"), QStringLiteral("admin")},
        {{}, QStringLiteral("linus@example.com"), QStringLiteral("u3"), false, QStringLiteral("Designer"),
         QStringLiteral("Linus Pauling with a name far too long for one line of the card"), QStringLiteral("Member")},
        {{}, QStringLiteral("new.person@example.com"), QStringLiteral("u4"), true, QStringLiteral("Analyst"), QString(),
         QStringLiteral("Owner")},
    };
    return people;
}

// Builds rows for the first people of the fixture list in a box without margins or gaps, so the
// rows touch as they would in a card. The box is returned without a parent, and the caller must
// put it in a layout or hand it to an owner.
QWidget* peopleList(int count) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The second test caps the count at the length of the list, so a count of 10 gives four rows
    // instead of reading past the end. Zero or a negative count gives an empty box.
    for (int i = 0; i < count && i < galleryPeople().size(); ++i) column->addWidget(new TeamPersonRow(galleryPeople()[i]));
    return box;
}

// Hands the same widget back, so a width can be set in the middle of a layout call.
QWidget* fixedWidth(QWidget* widget, int width) {
    widget->setFixedWidth(width);
    return widget;
}

// The value carries a number of people rather than the people themselves: data(4) reaches the
// builder callback as 4, and peopleList turns it into four rows. Loading and error values carry no
// number, so the states widget shows its own face for them.
DeskHomeCard* statesCard(const AppLocalizations& l10n, const AsyncValue<int>& value) {
    // The first callback does nothing, so pressing Retry leaves the card in the face it was built
    // for.
    auto* states = new DeskHomeStates<int>([] {}, [](const int& count, QWidget*) { return peopleList(count); });
    states->setValue(value);
    return new DeskHomeCard(HomeWidgetId::teamMembers, HomeColumn::side,
                            homeWidgetTitle(l10n, HomeWidgetId::teamMembers), std::nullopt, {}, states, {});
}

// A row of cells. Cards of a fixed width sit in rows (not a grid): a grid measures the height of a wrapped
// text at the column's width, which may be wider than the card.
QHBoxLayout* cardRow(QVBoxLayout* column) {
    // The row joins the column before it is returned, so the column owns it and rows appear in the
    // order of the calls.
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    column->addLayout(row);
    return row;
}

// A width of 0 means the cell keeps its natural width. Otherwise the width is fixed on the whole
// cell, caption and content together. The top alignment lets cells of different heights share a
// row without the short ones being stretched to the tallest.
void addCell(QHBoxLayout* row, const QString& caption, QWidget* content, int width = 0) {
    QWidget* cell = titledCell(caption, content);
    if (width > 0) cell->setFixedWidth(width);
    row->addWidget(cell, 0, Qt::AlignTop);
}

// Fills three rows from the top down: the card's states, a card with data beside the open menus,
// then the long title and the dots. The keyboard event goes last, when the controls already exist.
void buildHomeCards(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(20);

    QHBoxLayout* first = cardRow(column);
    addCell(first, QStringLiteral("DeskHomeCard loading"), statesCard(l10n, AsyncValue<int>::loading()), 340);
    // The exception is wrapped without being thrown, which is all an error value needs here.
    const auto failed = AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("down")));
    addCell(first, QStringLiteral("DeskHomeCard failed (Retry)"), statesCard(l10n, failed), 340);
    auto* empty = new DeskHomeCard(
        HomeWidgetId::continueWork, HomeColumn::side, homeWidgetTitle(l10n, HomeWidgetId::continueWork), std::nullopt,
        {}, new DeskHomeMessage(l10n.deskHwNoActivity(), l10n.deskHwNoActivityBody()), {});
    addCell(first, QStringLiteral("DeskHomeCard empty (_Message with a body)"), empty, 340);
    // The stretch takes the width left over, so the cells stay packed to the left.
    first->addStretch(1);

    QHBoxLayout* second = cardRow(column);
    auto* data = statesCard(l10n, AsyncValue<int>::data(4));
    // This names the control that is to carry the focus mark and does not focus it. One widget on
    // the page bears the name, so a search by name has a single match.
    data->menu()->setObjectName(QStringLiteral("gallery-focus"));
    addCell(second, QStringLiteral("With data; its menu focused by keyboard"), data, 340);

    // The menus as they open: a side card (move to main), a main-only card (no move), and a card with its
    // own entries (a heading, an action, a divider before the layout's entries).
    auto* menus = new QHBoxLayout;
    menus->setSpacing(16);
    // The three DeskWidgetMenu objects are locals that exist to build their menus. Each one leaves
    // the page's children when it is destroyed at the end of this function, while the widget from
    // buildMenu stays, owned by its HomeMenuSurface.
    DeskWidgetMenu side(HomeWidgetId::todo, HomeColumn::side, homeWidgetTitle(l10n, HomeWidgetId::todo), {}, {});
    side.setParent(page);
    // An explicit hide keeps the button from appearing as a child of the page, since its menu is
    // the part on display.
    side.hide();
    menus->addWidget(new HomeMenuSurface(side.buildMenu()), 0, Qt::AlignTop);
    DeskWidgetMenu mainOnly(HomeWidgetId::myTasks, HomeColumn::main, homeWidgetTitle(l10n, HomeWidgetId::myTasks), {},
                            {});
    mainOnly.setParent(page);
    mainOnly.hide();
    menus->addWidget(new HomeMenuSurface(mainOnly.buildMenu()), 0, Qt::AlignTop);
    // Here the fourth argument is filled: a heading and one item that has an icon and an empty
    // action. The two menus above pass an empty list, so they show the layout's entries alone.
    DeskWidgetMenu withEntries(
        HomeWidgetId::myProgress, HomeColumn::main, homeWidgetTitle(l10n, HomeWidgetId::myProgress),
        {DeskMenuEntry::heading(l10n.deskHwThisWeek()), DeskMenuEntry::item(TlIcons::check, l10n.deskHwThisWeek(), {})},
        {});
    withEntries.setParent(page);
    withEntries.hide();
    menus->addWidget(new HomeMenuSurface(withEntries.buildMenu()), 0, Qt::AlignTop);
    auto* menuBox = new QWidget;
    // addCell takes a widget and not a layout, so the row of menus needs a box around it. Setting
    // the layout also makes the surfaces added earlier children of that box.
    menuBox->setLayout(menus);
    // No width is passed, so the cell grows to fit the three menus side by side.
    addCell(second, QStringLiteral("DeskWidgetMenu open: side card, main-only card, card with entries"), menuBox);
    second->addStretch(1);

    QHBoxLayout* third = cardRow(column);
    // This card differs from the others on the page in two arguments: a literal title chosen for
    // its length, and a tip text where the others pass nullopt. Its message has no body but does
    // have an action, the reverse of the empty card in the first row.
    auto* longTitle = new DeskHomeCard(
        HomeWidgetId::assignedByMe, HomeColumn::side,
        QStringLiteral("A title far longer than the header of a side card has room for"),
        l10n.deskHwTasksTipWeek(), {},
        new DeskHomeMessage(l10n.deskHwNoActive(), std::nullopt,
                            DeskHomeMessage::Action{l10n.deskHwRetry(), [] {}}),
        {});
    addCell(third, QStringLiteral("Long title with info tip; _Message without body, with action"), longTitle, 340);

    auto* dots = new QWidget;
    auto* dotRow = new QHBoxLayout(dots);
    dotRow->setSpacing(10);
    // Each element is written as a full optional because a braced list in a range loop must deduce
    // a single type; a bare nullopt among strings would not compile. The values run through a
    // colour with a hash, one without it, a text that is not hexadecimal, and no value.
    for (const std::optional<QString>& hex : {std::optional<QString>(QStringLiteral("#1a73e8")),
                                              std::optional<QString>(QStringLiteral("e91e63")),
                                              std::optional<QString>(QStringLiteral("zz")), std::optional<QString>()})
        dotRow->addWidget(new DeskDot(hex));
    dotRow->addStretch(1);
    addCell(third, QStringLiteral("_Dot: blue, pink, unreadable (fallback), none (text-3)"), dots, 340);
    third->addStretch(1);
    column->addStretch(1);
    homeKeyboardMode(page);
}

// Sets out three columns side by side: rows already on the Home, the same kind of row in a narrow
// box, and the rows that offer a kind to add.
void buildHomeCustomize(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    QVBoxLayout* column = pageColumn(page);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);
    column->addLayout(columns);

    auto* onHome = new QWidget;
    onHome->setFixedWidth(460);
    auto* list = new QVBoxLayout(onHome);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(new HomeColumnLabel(l10n.mainColumn()));
    const QList<HomeWidgetId> mainKinds{HomeWidgetId::summary, HomeWidgetId::myTasks, HomeWidgetId::continueWork};
    for (int i = 0; i < mainKinds.size(); ++i) {
        // The offer is worked out from the kind, its position and the number of rows, so this list
        // shows what the rule grants instead of a choice made by hand. With three kinds, i runs
        // from 0 to 2, which covers a first, a middle and a last row.
        const OnHomeRowOffer offer = onHomeRowOffer(mainKinds[i], i, int(mainKinds.size()), true);
        // Actions left out of the braces stay unset. An empty lambda still counts as a set action,
        // so the lines below assign one just where the offer allows the move.
        OnHomeRowActions actions{.remove = [] {}};
        if (offer.moveUp) actions.moveUp = [] {};
        if (offer.moveDown) actions.moveDown = [] {};
        if (offer.switchColumn) {
            actions.switchColumn = [] {};
            // The label is set together with the action, as it names the column the switch leads
            // to from the main one.
            actions.switchColumnLabel = onHomeSwitchLabel(l10n, HomeColumn::main);
        }
        list->addWidget(new OnHomeRow(mainKinds[i], i, actions));
    }
    list->addWidget(new HomeColumnLabel(l10n.sideColumn()));
    // The two side rows are written by hand: the first can move down and not up, the second up and
    // not down. Named initialisers must follow the order in which the struct declares its members,
    // so a new action has to go in at its declared place.
    auto* focused = new OnHomeRow(HomeWidgetId::assignedByMe, 0,
                                  {.remove = [] {}, .moveDown = [] {}, .switchColumn = [] {},
                                   .switchColumnLabel = onHomeSwitchLabel(l10n, HomeColumn::side)});
    // The name goes on the handle and not on the row, because the handle is what should show the
    // focus mark.
    focused->handle()->setObjectName(QStringLiteral("gallery-focus"));
    list->addWidget(focused);
    list->addWidget(new OnHomeRow(HomeWidgetId::mentions, 1,
                                  {.remove = [] {}, .moveUp = [] {}, .switchColumn = [] {},
                                   .switchColumnLabel = onHomeSwitchLabel(l10n, HomeColumn::side)}));
    list->addStretch(1);
    columns->addWidget(titledCell(QStringLiteral("On-Home rows: columns, first/last, switch, handle focused"), onHome),
                       0, Qt::AlignTop);

    auto* narrow = new QWidget;
    // At 300 pixels instead of 460 the titles have less room. Both rows offer nothing but removal,
    // so no move or switch action is set on them.
    narrow->setFixedWidth(300);
    auto* narrowList = new QVBoxLayout(narrow);
    narrowList->setContentsMargins(0, 0, 0, 0);
    narrowList->setSpacing(0);
    narrowList->addWidget(new OnHomeRow(HomeWidgetId::continueWork, 0, {.remove = [] {}}));
    narrowList->addWidget(new OnHomeRow(HomeWidgetId::assignedByMe, 1, {.remove = [] {}}));
    narrowList->addStretch(1);
    columns->addWidget(titledCell(QStringLiteral("Narrow: long titles wrap to two lines"), narrow), 0, Qt::AlignTop);

    auto* add = new QWidget;
    add->setFixedWidth(420);
    auto* addList = new QVBoxLayout(add);
    addList->setContentsMargins(0, 0, 0, 0);
    addList->setSpacing(0);
    // The kinds come from allHomeWidgetIds rather than a list kept here, so a kind added there
    // gets its row without a change to this page.
    for (HomeWidgetId id : allHomeWidgetIds()) addList->addWidget(new HomeAddRow(id, [] {}));
    addList->addStretch(1);
    columns->addWidget(titledCell(QStringLiteral("Add rows: every kind with its tone"), add), 0, Qt::AlignTop);
    columns->addStretch(1);
    column->addStretch(1);
    homeKeyboardMode(page);
}

// The upper row holds person rows, group headers and drop gaps; the lower one holds the faces of a
// section and the empty card. The drag events are sent while the page is being built, and the key
// event comes at the end.
void buildHomePieces(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    QVBoxLayout* column = pageColumn(page);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);
    column->addLayout(columns);

    // Four is the whole fixture list, so the pending person in the last place is included.
    auto* people = fixedWidth(peopleList(4), 360);
    columns->addWidget(titledCell(QStringLiteral("TeamPersonRow: owner, admin, other role, pending (e-mail shown)"),
                                  people),
                       0, Qt::AlignTop);

    auto* groups = new QWidget;
    groups->setFixedWidth(360);
    auto* groupList = new QVBoxLayout(groups);
    groupList->setContentsMargins(0, 0, 0, 0);
    groupList->setSpacing(6);
    // The count in a header is a plain number, not tied to the body below it: this one says 12
    // above an empty body. The three headers cover a two-digit count, a one-digit count and zero.
    auto* expanded = new HomeGroupHeader(l10n.widgetMyTasks(), TlTone::blue, 12, true, [] {});
    expanded->setObjectName(QStringLiteral("gallery-focus"));
    groupList->addWidget(expanded);
    groupList->addWidget(new HomeGroupBody({}));
    groupList->addWidget(new HomeGroupHeader(l10n.widgetAssignedByMe(), TlTone::amber, 3, false, [] {}));
    groupList->addWidget(new HomeGroupHeader(l10n.widgetMentions(), TlTone::red, 0, false, [] {}));
    groupList->addStretch(1);
    columns->addWidget(titledCell(QStringLiteral("Group headers (expanded, focused; collapsed) and an empty body"),
                                  groups),
                       0, Qt::AlignTop);

    auto* gaps = new QWidget;
    gaps->setFixedWidth(300);
    auto* gapList = new QVBoxLayout(gaps);
    gapList->setContentsMargins(0, 0, 0, 0);
    gapList->setSpacing(0);
    // The lambda captures by reference, which holds because it is called just while this function
    // runs. It passes no body, so these cards serve merely as neighbours for the gaps.
    auto addCard = [&](HomeWidgetId id) {
        gapList->addWidget(new DeskHomeCard(id, HomeColumn::main, homeWidgetTitle(l10n, id), std::nullopt, {},
                                            nullptr, {}));
    };
    auto* idle = new HomeDropGap(HomeColumn::main, [](HomeWidgetId) {});
    auto* open = new HomeDropGap(HomeColumn::main, [](HomeWidgetId) {});
    // This gap belongs to the side column, and summary is a kind for the main column alone, so the
    // drag sent below shows the refusing face.
    auto* refusing = new HomeDropGap(HomeColumn::side, [](HomeWidgetId) {});
    gapList->addWidget(idle);
    addCard(HomeWidgetId::summary);
    gapList->addWidget(open);
    addCard(HomeWidgetId::myTasks);
    gapList->addWidget(new TlLabel(QStringLiteral("Side column, summary dragged:")));
    gapList->addWidget(refusing);
    addCard(HomeWidgetId::todo);
    gapList->addStretch(1);
    // The idle gap is left out of the loop and so keeps its resting face. No leave or drop event
    // follows for the other two, so nothing here ends the drag and they stay in the face the enter
    // event gave them.
    for (HomeDropGap* gap : {open, refusing}) {
        QMimeData* data = homeWidgetDragData(HomeWidgetId::summary);
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(gap, &enter);
        // The event merely points at the mime data and does not own it. sendEvent has returned by
        // now, so the data is deleted here, once for each gap.
        delete data;
    }
    columns->addWidget(titledCell(QStringLiteral("Drop gaps: idle, under a drag, refusing a main-only kind"), gaps), 0,
                       Qt::AlignTop);
    columns->addStretch(1);

    auto* sections = new QHBoxLayout;
    sections->setSpacing(28);
    column->addLayout(sections);
    // Builds one section per value with the same title, link and row builder, so the cells differ
    // in their state alone. As with the cards, the number is a count of people: data(2) gives two
    // rows.
    auto section = [&](const AsyncValue<int>& value) {
        auto* view = new HomeSection<int>(
            l10n.deskHwTeamMembers(), homeLink(l10n.deskHwRetry(), [] {}),
            [](const int& count, QWidget*) { return peopleList(count); }, [] {});
        view->setValue(value);
        view->setFixedWidth(340);
        return view;
    };
    sections->addWidget(titledCell(QStringLiteral("_Section loading"), section(AsyncValue<int>::loading())), 0,
                        Qt::AlignTop);
    sections->addWidget(
        titledCell(QStringLiteral("_Section failed"),
                   section(AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("down"))))),
        0, Qt::AlignTop);
    sections->addWidget(titledCell(QStringLiteral("_Section with data and a _Link"), section(AsyncValue<int>::data(2))),
                        0, Qt::AlignTop);
    sections->addWidget(titledCell(QStringLiteral("_EmptyCard"),
                                   fixedWidth(homeEmptyCard(QStringLiteral("assets/Images/no_task.png"),
                                                            l10n.deskHwNoActive(), l10n.deskHwNoActiveBody()),
                                              300)),
                        0, Qt::AlignTop);
    sections->addStretch(1);
    column->addStretch(1);
    homeKeyboardMode(page);
}

}  // namespace

// Pairs each page name with its builder function. Listing the pages builds no widget; that happens
// when a builder is called with a page.
QList<Page> homePages() {
    return {{QStringLiteral("homeCards"), buildHomeCards},
            {QStringLiteral("homeCustomize"), buildHomeCustomize},
            {QStringLiteral("homePieces"), buildHomePieces}};
}

}  // namespace tallowen::gallery
