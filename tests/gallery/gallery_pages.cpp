/*
 * Builds the gallery pages that show the basic controls side by side in chosen states, and joins
 * them with the lists of the other page groups into one table of names and builder functions. A
 * builder receives a page widget without a layout, installs a column on it and fills it row by
 * row: a caption, then a line of controls. States are set through the controls' own setters, and
 * animations are moved to a chosen time instead of being played. The functions after the unnamed
 * namespace can be used by other page builders too; they create columns, captions and cells, or
 * picture a control that has the focus. No page is built until its function in the table is
 * called.
 */
#include "tests/gallery/gallery_pages.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_bar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_pressable.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_window.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen::gallery {
namespace {

// A page: a column of titled rows, with room around every control for its shadow.
class Sheet {
public:
    // Passing page to the layout installs it there, and a widget holds only one layout, so a page
    // gets either one Sheet or one pageColumn call. The Sheet itself is a short-lived handle on
    // the builder's stack; the layout stays with the page after it is gone.
    explicit Sheet(QWidget* page) : m_column(new QVBoxLayout(page)) {
        m_column->setContentsMargins(28, 24, 28, 28);
        m_column->setSpacing(10);
    }
    // Returns an empty line that already belongs to the column. The caller adds its controls and
    // then calls finish, unless one of the controls is meant to take the spare width.
    QHBoxLayout* row(const QString& title) {
        auto* caption = new TlLabel(title);
        caption->setStyleRole(&TlTextTheme::labelMedium);
        m_column->addWidget(caption);
        auto* line = new QHBoxLayout;
        line->setSpacing(16);
        // The lower margin of 14 adds to the column spacing of 10, so 24 pixels separate a line
        // from the next caption, against 10 between a caption and its line.
        line->setContentsMargins(0, 0, 0, 14);
        m_column->addLayout(line);
        return line;
    }
    // The stretch takes the spare width, so the controls stay together at the left instead of
    // being spread out. It has to come last: a control added afterwards would land at the right
    // edge.
    static void finish(QHBoxLayout* row) { row->addStretch(1); }

private:
    // Owned by the page, not by the Sheet.
    QVBoxLayout* m_column;
};

// Uses the enumerator's number as index, so the names must stand in the order of TlButtonVariant;
// index 0 gives "primary". A new variant needs its name here at the same position.
const char* variantName(TlButtonVariant v) {
    static const char* names[] = {"primary", "secondary", "soft",  "outline",
                                  "ghost",   "danger",    "white", "glass"};
    return names[int(v)];
}

// The first four rows form a grid of 4 states by 6 variants, 24 buttons in all. The white and
// glass variants are left out of it and get a dark ground of their own further down.
void buildButtons(QWidget* page) {
    Sheet sheet(page);
    const TlButtonVariant variants[] = {TlButtonVariant::primary, TlButtonVariant::secondary,
                                        TlButtonVariant::soft,    TlButtonVariant::outline,
                                        TlButtonVariant::ghost,   TlButtonVariant::danger};
    for (const char* state : {"enabled", "pressed", "disabled", "loading"}) {
        QHBoxLayout* row = sheet.row(QStringLiteral("TlButton, %1").arg(QLatin1String(state)));
        for (TlButtonVariant v : variants) {
            auto* b = new TlButton(QString::fromLatin1(variantName(v)), v);
            // The states are C strings, so their contents are compared with qstrcmp; == would
            // compare pointers. In the "enabled" row none of the three tests matches and the
            // button keeps its initial state.
            if (qstrcmp(state, "pressed") == 0) b->setDown(true);
            if (qstrcmp(state, "disabled") == 0) b->setEnabled(false);
            if (qstrcmp(state, "loading") == 0) b->setLoading(true);
            row->addWidget(b);
        }
        Sheet::finish(row);
    }
    QHBoxLayout* compact = sheet.row(QStringLiteral("compact, icons, picture-less, trailing, long label"));
    {
        auto* b = new TlButton(QStringLiteral("Add task"), TlButtonVariant::primary);
        b->setCompact(true);
        b->setLeadingIcon(TlIcons::add);
        compact->addWidget(b);
        auto* s = new TlButton(QStringLiteral("More"), TlButtonVariant::secondary);
        s->setCompact(true);
        s->setTrailingIcon(TlIcons::expandMore);
        compact->addWidget(s);
        auto* o = new TlButton(QStringLiteral("Outline"), TlButtonVariant::outline);
        o->setCompact(true);
        o->setLeadingIcon(TlIcons::edit);
        compact->addWidget(o);
        auto* longLabel = new TlButton(QStringLiteral("A very long label that is cut with an ellipsis"));
        // The limit of 220 pixels is what forces the label to be cut; without it the button could
        // take the full width of its text.
        longLabel->setMaximumWidth(220);
        compact->addWidget(longLabel);
        auto* custom = new TlButton(QStringLiteral("Override"), TlButtonVariant::primary);
        // The override is set on a primary button, so it can be compared with the normal primary
        // colour in the rows above.
        custom->setBackground(QColor(0x12, 0xB7, 0x6A));
        compact->addWidget(custom);
        Sheet::finish(compact);
    }
    QHBoxLayout* hero = sheet.row(QStringLiteral("white and glass on ink"));
    {
        auto* ink = new QWidget;
        // A plain child QWidget does not fill its own area. With this flag Qt paints it in the
        // palette's Window colour, which is set to the dark tone just below.
        ink->setAutoFillBackground(true);
        QPalette pal;
        pal.setColor(QPalette::Window, QColor(0x1C, 0x1C, 0x1F));
        ink->setPalette(pal);
        auto* line = new QHBoxLayout(ink);
        line->setContentsMargins(16, 16, 16, 16);
        line->addWidget(new TlButton(QStringLiteral("Stop timer"), TlButtonVariant::white));
        line->addWidget(new TlButton(QStringLiteral("Details"), TlButtonVariant::glass));
        hero->addWidget(ink);
        auto* expand = new TlButton(QStringLiteral("Expanded"), TlButtonVariant::primary);
        expand->setExpand(true);
        // The stretch factor of 1 gives this button all the width that the ink box leaves. For
        // that reason the row is not closed with finish, whose stretch would compete for the same
        // space.
        hero->addWidget(expand, 1);
    }
    QHBoxLayout* icons = sheet.row(QStringLiteral("TlIconButton: surface, ghost, fill, accent, pressed, 36"));
    const TlIconButtonStyle styles[] = {TlIconButtonStyle::surface, TlIconButtonStyle::ghost,
                                        TlIconButtonStyle::fill, TlIconButtonStyle::accent};
    for (TlIconButtonStyle s : styles) {
        auto* b = new TlIconButton(TlIcons::notifications, QStringLiteral("Notifications"), 44);
        b->setStyle(s);
        icons->addWidget(b);
    }
    auto* pressed = new TlIconButton(TlIcons::settings, QStringLiteral("Settings"), 44);
    pressed->setRaised(true);
    // Held down by hand, as no mouse takes part in building a page.
    pressed->setDown(true);
    icons->addWidget(pressed);
    auto* small = new TlIconButton(TlIcons::close, QStringLiteral("Close"), 36);
    small->setStyle(TlIconButtonStyle::fill);
    icons->addWidget(small);
    Sheet::finish(icons);
}

// Shows the small marks: pills, tags, avatars and project icons, each with ordinary values and
// with awkward ones such as long labels or names without letters.
void buildBadges(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* tones = sheet.row(QStringLiteral("TlPill tones"));
    // Tone and label are paired by hand, so a new tone appears on the page only after it is added
    // here.
    const std::pair<TlTone, const char*> toneNames[] = {
        {TlTone::blue, "Blue"},   {TlTone::green, "Done"},    {TlTone::amber, "Amber"},
        {TlTone::red, "Blocked"}, {TlTone::crit, "Critical"}, {TlTone::violet, "Violet"},
        {TlTone::gray, "Gray"}};
    for (const auto& [tone, name] : toneNames) tones->addWidget(new TlPill(QString::fromLatin1(name), tone));
    auto* withIcon = new TlPill(QStringLiteral("Starred"), TlTone::amber);
    withIcon->setIcon(TlIcons::star);
    tones->addWidget(withIcon);
    Sheet::finish(tones);

    QHBoxLayout* colours = sheet.row(QStringLiteral("explicit colours, tags, a cut label"));
    // Each string is both the label and the source of the colour, so the picture names the value
    // it should match. The last one is written in lower case, so both spellings of hex digits go
    // through colorFromHex.
    for (const char* hex : {"#0670E6", "#12B76A", "#F79009", "#c178c9"}) {
        auto* pill = new TlPill(QString::fromLatin1(hex));
        pill->setColor(colorFromHex(QString::fromLatin1(hex)));
        colours->addWidget(pill);
    }
    colours->addWidget(new TlTag(QStringLiteral("Backend")));
    auto* tag = new TlTag(QStringLiteral("Design"));
    tag->setColor(colorFromHex(QStringLiteral("#7781ca")));
    colours->addWidget(tag);
    auto* cut = new TlPill(QStringLiteral("A label far too long for its place"), TlTone::blue);
    cut->setIcon(TlIcons::bolt);
    // The icon and the text have to share 130 pixels, which is too little for this label.
    cut->setMaximumWidth(130);
    colours->addWidget(cut);
    Sheet::finish(colours);

    QHBoxLayout* avatars = sheet.row(QStringLiteral("TlAvatar, TlAvatarStack, TlProjectIcon"));
    // The names cover two words, lower case, a single word, no text and a symbol at the start.
    // That symbol takes four bytes in UTF-8 and two QChars in a QString, so fromUtf8 is needed
    // here, and code that takes only the first QChar would split it.
    for (const char* name : {"Ada Lovelace", "grace hopper", "Linus", "", "\xF0\x9F\x98\x80 Smile"})
        avatars->addWidget(new TlAvatar(QString::fromUtf8(name), 40));
    auto* coloured = new TlAvatar(QStringLiteral("Custom Colour"), 32);
    // Sets the colour explicitly, in contrast to the avatars before it, which are given only a
    // name and a size.
    coloured->setColor(QColor(0x0E, 0x93, 0x84));
    avatars->addWidget(coloured);
    // Five people are passed to a stack made with 3, so there are more than it is meant to show.
    // The next stack is made with 0 and gets two people, the extreme case of the same rule.
    auto* stack = new TlAvatarStack(32, 3);
    stack->setPeople({{QStringLiteral("Ada Lovelace"), {}},
                      {QStringLiteral("Grace Hopper"), {}},
                      {QStringLiteral("Alan Turing"), {}},
                      {QStringLiteral("Edsger Dijkstra"), {}},
                      {QStringLiteral("Barbara Liskov"), {}}});
    avatars->addWidget(stack);
    auto* onlyBubble = new TlAvatarStack(28, 0);
    onlyBubble->setPeople({{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}});
    avatars->addWidget(onlyBubble);
    avatars->addWidget(
        new TlProjectIcon(QStringLiteral("tallowen"), colorFromHex(QStringLiteral("#3b7ad4")), 40));
    // A name of blanks only is not empty but offers no letter to show, a case that a plain isEmpty
    // test would miss.
    avatars->addWidget(new TlProjectIcon(QStringLiteral("  "), colorFromHex(QStringLiteral("#ee87c5")), 28));
    Sheet::finish(avatars);
}

// The colour is a role, a pointer to a member of TlColors, and not a fixed QColor. The label can
// therefore look it up in the theme it is shown in, and the same page works in light and dark.
TlLabel* bodyText(const QString& text, TlColorRole color = &TlColors::text2) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyMedium, color);
    return label;
}

// Stacks the widgets from top to bottom in a plain container. The layout makes them children of
// the container, so a widget can be given to one column only, and the container has no parent
// until the caller places it. The margins are zero because the surrounding card or row brings its
// own.
QWidget* column(const QList<QWidget*>& widgets, int spacing = 6) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* item : widgets) l->addWidget(item);
    return w;
}

// Shows the cards in the first row and the section titles with switch rows in the second. The
// second row holds two containers of fixed width, each with a column of its own.
void buildCards(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* cards = sheet.row(QStringLiteral("TlCard, tappable TlCard pressed, TlHeroCard"));
    auto* card = new TlCard;
    card->setChild(column({bodyText(QStringLiteral("Open tasks"), &TlColors::text3),
                           bodyText(QStringLiteral("A plain card"), &TlColors::text)}));
    card->setFixedWidth(220);
    cards->addWidget(card);
    auto* tappable = new TlCard;
    tappable->setTappable(true);
    tappable->setChild(column({bodyText(QStringLiteral("Tappable"), &TlColors::text3),
                               bodyText(QStringLiteral("Held down: 0.98"), &TlColors::text)}));
    tappable->setFixedWidth(220);
    // The pressed look is set on the card's pressable directly, after the card has been made
    // tappable, so that the page shows the held state with no pointer on it.
    tappable->pressable()->setPressed(true);
    cards->addWidget(tappable);
    auto* hero = new TlHeroCard;
    auto* heroTitle = new TlLabel(QStringLiteral("Running timer"));
    // The hero card's texts use fixed styles with their own colours instead of theme roles. An
    // alpha of 170 out of 255 makes this title about two thirds opaque, so it steps back behind
    // the fully white time below.
    heroTitle->setFixedStyle(tlTextRoles().bodyStrong.withColor(QColor(255, 255, 255, 170)));
    auto* heroTime = new TlCountUp(QStringLiteral("01:24:09"));
    heroTime->setFixedStyle(tlTextRoles().figureLarge.withColor(Qt::white));
    // The buttons go into a container of their own because column takes widgets, not layouts. The
    // upper margin of 8 sets them apart from the time.
    auto* heroActions = new QWidget;
    auto* heroRow = new QHBoxLayout(heroActions);
    heroRow->setContentsMargins(0, 8, 0, 0);
    auto* stop = new TlButton(QStringLiteral("Stop"), TlButtonVariant::white);
    stop->setCompact(true);
    auto* details = new TlButton(QStringLiteral("Details"), TlButtonVariant::glass);
    details->setCompact(true);
    heroRow->addWidget(stop);
    heroRow->addWidget(details);
    heroRow->addStretch(1);
    hero->setChild(column({heroTitle, heroTime, heroActions}));
    hero->setFixedWidth(300);
    cards->addWidget(hero);
    Sheet::finish(cards);

    QHBoxLayout* lists =
        sheet.row(QStringLiteral("TlSectionTitle, TlListCard of TlSwitchRows, boxed TlSwitchRow"));
    // The title and the list share one container, so its fixed width of 420 applies to both and
    // keeps their edges in line.
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(10);
    auto* title = new TlSectionTitle(QStringLiteral("Notifications"));
    title->setActionLabel(QStringLiteral("See all"));
    leftColumn->addWidget(title);
    auto* list = new TlListCard;
    auto* email =
        new TlSwitchRow(QStringLiteral("E-mail"), QStringLiteral("A summary of the day, every morning"));
    email->setIcon(TlIcons::notifications, TlTone::blue);
    email->setValue(true);
    list->addRow(email);
    auto* push =
        new TlSwitchRow(QStringLiteral("Mentions"), QStringLiteral("When someone names you in a comment"));
    push->setIcon(TlIcons::person, TlTone::gray);
    list->addRow(push);
    auto* locked = new TlSwitchRow(QStringLiteral("Locked"),
                                   QStringLiteral("Without a handler the row only shows its value"));
    // The value is switched on although the row cannot be used, which shows that both settings are
    // independent.
    locked->setValue(true);
    locked->setInteractive(false);
    list->addRow(locked);
    leftColumn->addWidget(list);
    left->setFixedWidth(420);
    lists->addWidget(left);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(10);
    auto* small = new TlSectionTitle(QStringLiteral("Small title with trailing"), true);
    small->setTrailing(new TlPill(QStringLiteral("3"), TlTone::violet));
    rightColumn->addWidget(small);
    auto* boxed = new TlSwitchRow(QStringLiteral("Boxed row"), QStringLiteral("On a surface of its own"));
    boxed->setBoxed(true);
    boxed->setIcon(TlIcons::timer, TlTone::green);
    rightColumn->addWidget(boxed);
    // Takes the height left over beside the taller left column, so the title and the boxed row
    // stay at the top instead of drifting apart.
    rightColumn->addStretch(1);
    right->setFixedWidth(360);
    lists->addWidget(right);
    Sheet::finish(lists);
}

// Shows text fields in their typical states and then the search field, empty and filled.
void buildFields(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* fields = sheet.row(QStringLiteral("TlTextField: idle with hint, focused, error, password"));
    auto* idle = new TlTextField(QStringLiteral("E-mail"));
    idle->setHint(QStringLiteral("name@company.com"));
    auto* focused = new TlTextField(QStringLiteral("Project name"));
    focused->setText(QStringLiteral("Website relaunch"));
    // The field is not focused here; it only gets a name by which it can be found with findChild
    // once the page is in a window. Renaming it breaks such a lookup.
    focused->setObjectName(QStringLiteral("gallery-focus"));
    auto* error = new TlTextField(QStringLiteral("Team name"));
    // The validator returns the message to show, or nullopt when the text is fine. Because the
    // text is trimmed first, a name of blanks counts as missing too.
    error->setValidator([](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return QStringLiteral("Enter a name");
        return std::nullopt;
    });
    // Runs the validator at once, so the message is there without any typing. The field has been
    // given no text, so the result is "Enter a name". It must come after setValidator, which
    // supplies the rule.
    error->validate();
    auto* password = new TlTextField(QStringLiteral("Password"));
    password->setObscure(true);
    password->setText(QStringLiteral("secret"));
    auto* forgot = new TlTextButton(QStringLiteral("Forgot?"), &TlTextTheme::body);
    password->setLabelTrailing(forgot);
    for (TlTextField* f : {idle, focused, error, password}) {
        f->setFixedWidth(250);
        // A message below a field can make it taller than its neighbours; AlignTop keeps the upper
        // edges level all the same.
        fields->addWidget(f, 0, Qt::AlignTop);
    }
    Sheet::finish(fields);
    QHBoxLayout* search = sheet.row(QStringLiteral("TlSearchField: idle, with text"));
    auto* emptySearch = new TlSearchField(QStringLiteral("Search tasks"));
    emptySearch->setFixedWidth(340);
    search->addWidget(emptySearch);
    auto* filled = new TlSearchField(QStringLiteral("Search people"));
    // The text goes in through the inner line edit, the part that is typed into, so the field
    // shows its filled state.
    filled->lineEdit()->setText(QStringLiteral("ada"));
    filled->setFixedWidth(340);
    search->addWidget(filled);
    Sheet::finish(search);
}

// Shows the controls for choosing: segments, chips and check marks.
void buildChoices(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* segments =
        sheet.row(QStringLiteral("TlSegmented: second selected; selection matching nothing"));
    const AppLocalizations& l10n = tlCatalogue(page);
    // Each segment is a key with its label, and the selection names a key. The labels come from
    // the catalogue, so their length changes with the language while "board" stays the selected
    // key.
    auto* view = new TlSegmented({{QStringLiteral("list"), l10n.deskProjectsListView()},
                                  {QStringLiteral("board"), l10n.deskTabBoard()},
                                  {QStringLiteral("calendar"), l10n.deskCalendar()}},
                                 QStringLiteral("board"));
    view->setMinimumWidth(300);  // grows with longer texts and larger text
    view->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    segments->addWidget(view);
    // "none" is not among the three keys, so this shows what the control does when its selection
    // matches no segment. Its width is fixed, as its labels are literals that do not change with
    // the language.
    auto* theme = new TlSegmented({{QStringLiteral("system"), QStringLiteral("System")},
                                   {QStringLiteral("light"), QStringLiteral("Light")},
                                   {QStringLiteral("dark"), QStringLiteral("Dark")}},
                                  QStringLiteral("none"));
    theme->setFixedWidth(300);
    segments->addWidget(theme);
    Sheet::finish(segments);
    QHBoxLayout* chips =
        sheet.row(QStringLiteral("TlChip: unselected, selected, filled, leading and trailing icons"));
    chips->addWidget(new TlChip(QStringLiteral("All")));
    auto* selected = new TlChip(QStringLiteral("Mine"));
    selected->setSelected(true);
    chips->addWidget(selected);
    auto* filled = new TlChip(QStringLiteral("Filled"));
    filled->setFilled(true);
    chips->addWidget(filled);
    auto* status = new TlChip(QStringLiteral("Status"));
    status->setTrailingIcon(TlIcons::expandMore);
    chips->addWidget(status);
    auto* starred = new TlChip(QStringLiteral("Starred"));
    starred->setLeadingIcon(TlIcons::star);
    starred->setSelected(true);
    chips->addWidget(starred);
    auto* person = new TlChip(QStringLiteral("Ada"));
    // Takes a whole widget where the chip before it takes an icon; the avatar is made at 24 pixels
    // to fit in the chip.
    person->setLeadingWidget(new TlAvatar(QStringLiteral("Ada Lovelace"), 24));
    chips->addWidget(person);
    Sheet::finish(chips);
    QHBoxLayout* checks =
        sheet.row(QStringLiteral("TlCheck: unchecked, checked, pressed, idle colour; TlCheckBox"));
    checks->addWidget(new TlCheck(false));
    checks->addWidget(new TlCheck(true));
    auto* pressed = new TlCheck(false);
    pressed->setDown(true);
    checks->addWidget(pressed);
    auto* amber = new TlCheck(false);
    // Only the idle colour is changed, and the check is left unchecked so that this colour can be
    // seen.
    amber->setIdleColor(QColor(0xF7, 0x90, 0x09));
    checks->addWidget(amber);
    // Adds 24 pixels to the normal spacing, to part the TlCheck group from the two TlCheckBox
    // controls.
    checks->addSpacing(24);
    checks->addWidget(new TlCheckBox(false), 0, Qt::AlignVCenter);
    checks->addWidget(new TlCheckBox(true), 0, Qt::AlignVCenter);
    Sheet::finish(checks);
}

// Shows progress bars, rings, counting figures and the top bar. The values include both ends of
// the range and one beyond it.
void buildProgress(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* bars = sheet.row(QStringLiteral("TlProgressBar: 0, 0.35, 1.4 (full), green 0.7 thin"));
    // 1.4 is past the full value of 1, and the bar is expected to look full and not to run over
    // its 160 pixels.
    for (double v : {0.0, 0.35, 1.4}) {
        auto* bar = new TlProgressBar(v);
        bar->setFixedWidth(160);
        bars->addWidget(bar);
    }
    auto* green = new TlProgressBar(0.7, 4);
    green->setColor(QColor(0x12, 0xB7, 0x6A));
    green->setFixedWidth(160);
    bars->addWidget(green);
    Sheet::finish(bars);
    QHBoxLayout* rings = sheet.row(QStringLiteral("TlProgressRing: 0, 0.456, 1; track and label colours"));
    rings->addWidget(new TlProgressRing(0, 64, 7, QColor(0x06, 0x70, 0xE6)));
    // 0.456 is not a whole per cent, unlike the values beside it, so any rounding in the label
    // shows here.
    rings->addWidget(new TlProgressRing(0.456, 64, 7, QColor(0x06, 0x70, 0xE6)));
    rings->addWidget(new TlProgressRing(1, 64, 7, QColor(0x12, 0xB7, 0x6A)));
    auto* custom = new TlProgressRing(0.72, 88, 10, QColor(0x7A, 0x5A, 0xF8));
    // The track uses the ring's own colour with an alpha of 40 out of 255, about 16 per cent, so
    // it stays visible but faint behind the arc.
    custom->setTrackColor(QColor(0x7A, 0x5A, 0xF8, 40));
    custom->setLabelColor(QColor(0x7A, 0x5A, 0xF8));
    rings->addWidget(custom);
    Sheet::finish(rings);
    QHBoxLayout* counts = sheet.row(QStringLiteral("TlCountUp (settled and at 40%), TlLiveDot"));
    counts->addWidget(new TlCountUp(QStringLiteral("1,234.5 h of 2,000 h")));
    auto* counting = new TlCountUp(QStringLiteral("1,234.5 h of 2,000 h"));
    // Both figures get the same text. This one only receives a name by which it can be found and
    // moved to the 40 per cent in the caption; nothing here does that.
    counting->setObjectName(QStringLiteral("gallery-counting"));
    counts->addWidget(counting);
    auto* live = new QWidget;
    auto* liveRow = new QHBoxLayout(live);
    liveRow->setContentsMargins(12, 0, 0, 0);
    liveRow->setSpacing(10);
    liveRow->addWidget(new TlLiveDot(8), 0, Qt::AlignVCenter);
    liveRow->addWidget(bodyText(QStringLiteral("Live"), &TlColors::text));
    counts->addWidget(live);
    Sheet::finish(counts);
    QHBoxLayout* bar = sheet.row(QStringLiteral("TlBar with and without back button"));
    auto* withBack = new TlBar(QStringLiteral("Task details"), QStringLiteral("Website relaunch"));
    withBack->setCanGoBack(true);
    withBack->setFixedWidth(380);
    bar->addWidget(withBack);
    auto* first = new TlBar(QStringLiteral("Set up your team"));
    first->setFixedWidth(300);
    bar->addWidget(first);
    Sheet::finish(bar);
}

// Shows animations as still pictures. Each one is moved to a chosen time through its controller,
// so the page does not depend on how long it has been on screen.
void buildMotion(QWidget* page) {
    Sheet sheet(page);
    QHBoxLayout* entrances = sheet.row(QStringLiteral(
        "TlEntrance at 30 and 110 of 220 ms; TlFadeIn items 0..3 at 300 ms; chart grow at 50%"));
    for (int ms : {30, 110}) {
        auto* card = new TlCard;
        card->setChild(bodyText(QStringLiteral("Entrance %1 ms").arg(ms), &TlColors::text));
        card->setFixedWidth(170);
        // The effect works on the card it is given, and it is the card, not the effect, that goes
        // into the row.
        auto* entrance = new TlEntrance(card, QPointF(0, 8), 0.4, 220);
        // Jumps to the given time. Of 220 ms, 30 ms is about 14 per cent of the way and 110 ms is
        // half; an easing curve can make the visible progress differ from these shares.
        entrance->controller()->setCurrentTime(ms);
        entrances->addWidget(card);
    }
    for (int i = 0; i < 4; ++i) {
        auto* card = new TlCard;
        card->setChild(bodyText(QStringLiteral("Item %1").arg(i), &TlColors::text));
        auto* fade = new TlFadeIn(card, i);
        // The four cards are set to the same 300 ms and differ only in the index passed to
        // TlFadeIn, so any difference in how far they have appeared comes from that index.
        fade->controller()->setCurrentTime(300);
        entrances->addWidget(card);
    }
    auto* grown = new TlProgressBar(1);
    grown->setFixedWidth(120);
    auto* grow = new TlChartGrow(grown, false);
    // The bar is full, with a value of 1, so whatever is missing from it in the picture is due to
    // the growth being halfway, at 200 ms.
    grow->entrance()->controller()->setCurrentTime(200);
    entrances->addWidget(grown);
    Sheet::finish(entrances);
    QHBoxLayout* switcher = sheet.row(QStringLiteral("TlStateSwitcher showing data; window classes"));
    auto* states = new TlStateSwitcher;
    // The loading view is set first and then replaced under another key, so the page shows the
    // result of a real switch and not just a first child.
    states->setChild(QStringLiteral("loading"), bodyText(QStringLiteral("Loading…")));
    states->setChild(QStringLiteral("data"),
                     bodyText(QStringLiteral("The data view replaced the loading view"), &TlColors::text));
    states->setFixedSize(360, 30);
    switcher->addWidget(states);
    // The widths are two pairs of neighbours, 599 and 600, 959 and 960, so a class boundary that
    // moves shows as a changed label on one of the pills.
    for (qreal w : {599.0, 600.0, 959.0, 960.0}) {
        // Indexed by the number of the window class, so the names must keep the order of that
        // enum. A width of class 0 gives a pill such as "599: compact".
        const char* names[] = {"compact", "medium", "expanded"};
        switcher->addWidget(
            new TlPill(QStringLiteral("%1: %2").arg(w).arg(QLatin1String(names[int(tlWindowClassFor(w))])),
                       TlTone::gray));
    }
    Sheet::finish(switcher);
}

}  // namespace

// A control shown with its focus mark: made in a window of its own that has the focus from the
// keyboard, and pictured.
QLabel* focused(QWidget* page, const std::function<QWidget*()>& make, QWidget* focusTarget) {
    // The window lives on the stack and takes the control with it when the function returns; only
    // the picture is left. The control that make returns must therefore be a heap object, and it
    // must not be used after this call.
    QWidget window;
    // The window has to be shown to be laid out and to take the focus, but this attribute keeps it
    // from appearing on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // The theme is attached before the control is made, so the control finds it as soon as it
    // joins the window.
    auto* theme = new TlTheme(&window);
    // Without reduced motion the picture could catch the focus mark halfway through its animation.
    theme->setReduceMotion(true);
    // The page is only read, for its light or dark mode, so that the picture matches the page
    // around it.
    theme->setMode(TlTheme::of(page).isDark() ? TlThemeMode::dark : TlThemeMode::light);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(12, 12, 12, 12);
    QWidget* control = make();
    layout->addWidget(control);
    window.adjustSize();
    window.show();
    window.activateWindow();
    // A widget has the focus only while its window is active, and a window that is not on the
    // screen cannot count on the window system for that, so it is made the active one here.
    QApplication::setActiveWindow(&window);
    // Sent before the focus is set, so that the focus change finds the keyboard as the last input
    // used. A null focusTarget then means that the control itself takes the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&window, &tab);  // the keyboard was used last
    (focusTarget ? focusTarget : control)->setFocus(Qt::TabFocusReason);
    // Lets pending layout, focus and repaint events run before the picture is taken.
    QCoreApplication::processEvents();
    // Twice the size in pixels with a pixel ratio of 2 keeps the logical size and doubles the
    // detail: a window of 300 by 60 gives an image of 600 by 120 that is still shown as 300 by 60.
    QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, and the render call below draws only the children, not
    // the window's background, so the ground is painted first.
    image.fill(TlTheme::of(&window).colors().background);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The label has no parent yet; the caller takes it over by placing it in a layout.
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

// Installs the page's column with the same margins and spacing as Sheet, so pages built either way
// look alike. Call it once for a page that has no layout yet.
QVBoxLayout* pageColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(10);
    return column;
}

// Uses the same text style as the captions of Sheet::row, for pages that arrange their content
// themselves.
TlLabel* caption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::labelMedium);
    return label;
}

// For narrow places: the text breaks into lines instead of forcing its full width on the cell.
TlLabel* wrappedCaption(const QString& text) {
    TlLabel* label = caption(text);
    label->setWrapping(true);
    return label;
}

// Puts a caption above some content in a box that can be placed in a row or grid. The box becomes
// the parent of both, and it has no parent itself until the caller places it.
QWidget* titledCell(const QString& title, QWidget* content) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wrappedCaption(title));
    column->addWidget(content);
    // Spare height collects at the bottom, so cells of different heights in one row keep their
    // captions on the same line.
    column->addStretch(1);
    return box;
}

// Returns the table of all pages. It is built on the first call and kept for the rest of the run,
// so later calls return the same list and the reference stays valid.
const QList<Page>& pages() {
    // The lambda is called on the spot, which lets the list be put together in steps and still be
    // const afterwards.
    static const QList<Page> list = [] {
        QList<Page> all = {
            {QStringLiteral("buttons"), buildButtons}, {QStringLiteral("badges"), buildBadges},
            {QStringLiteral("cards"), buildCards},     {QStringLiteral("fields"), buildFields},
            {QStringLiteral("choices"), buildChoices}, {QStringLiteral("progress"), buildProgress},
            {QStringLiteral("motion"), buildMotion},
        };
        // The groups follow the pages of this file in the order of these lines. A new group of
        // pages joins the table only through a line of its own here.
        all += overlayPages();
        all += tablePages();
        all += chartPages();
        all += reportPages();
        all += previewPages();
        all += pickerPages();
        all += homePages();
        all += fieldPages();
        all += homeSummaryPages();
        all += homeFeedPages();
        all += homeAssignedPages();
        all += homeCompactPages();
        all += taskContentPages();
        all += docsPages();
        all += listPages();
        return all;
    }();
    return list;
}

}  // namespace tallowen::gallery
