// The rules of the preview as a client that need no service: whom it previews, the portal's colour, title,
// logo and footer, the avatar's character, the client dashboard's default layout, the boxes it keeps and
// where they go at a width, and the discussion filter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "core/utils/date_texts.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/preview/client_dashboard.h"
#include "desktop/pages/client_portal/preview/preview_page.h"
#include "desktop/pages/client_portal/preview/preview_tabs.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

using Page = DeskCpPreviewPage;
using Dashboard = DeskCpPreviewDashboard;

// The id doubles as the name, and the role is member unless a test says otherwise.
PreviewUser user(const char* id, const char* organization, ClientRole role = ClientRole::member) {
    return PreviewUser{.id = QString::fromLatin1(id), .name = QString::fromLatin1(id),
                       .organizationId = QString::fromLatin1(organization), .role = role};
}

ProjectAccessUser assigned(const char* id, ClientRole role) {
    return ProjectAccessUser{.id = QString::fromLatin1(id), .role = role};
}

TEST(CpPreviewRules, ThePreviewedUserIsThePickedOneElseTheProjectsAdminElseTheFirst) {
    // The order matters: u1 is the fallback for being first, and two known admins, u3 and u4, show
    // that the earlier assigned one wins.
    const QList<PreviewUser> users{user("u1", "a"), user("u2", "a"), user("u3", "b", ClientRole::admin),
                                   user("u4", "b", ClientRole::admin)};
    ProjectAccess memberFirst;
    // u2 is known but just a member, and "gone" is an admin but not among the users, so u3 is the
    // first entry to be both.
    memberFirst.assigned = {assigned("u2", ClientRole::member), assigned("gone", ClientRole::admin),
                            assigned("u3", ClientRole::admin), assigned("u4", ClientRole::admin)};
    ProjectAccess strangers;
    strangers.assigned = {assigned("x", ClientRole::admin)};
    // Listed in the opposite order to the users, so the result u2 shows that the project's order
    // decides here and not the order of the users.
    ProjectAccess members;
    members.assigned = {assigned("u2", ClientRole::member), assigned("u1", ClientRole::member)};
    // A null access stands for no project, and an empty optional for no pick. The pointers refer
    // to the locals above, which outlive the table.
    const struct {
        const char* name;
        const ProjectAccess* access;
        std::optional<QString> picked;
        QString expected;
    } cases[] = {
        {"no project", nullptr, std::nullopt, "u1"},
        // An assigned admin the preview does not know is passed over; the first known admin wins.
        {"a member listed before an admin", &memberFirst, std::nullopt, "u3"},
        {"members only keep their order", &members, std::nullopt, "u2"},
        {"no assigned user is previewable", &strangers, std::nullopt, "u1"},
        {"the pick replaces the default", &memberFirst, QStringLiteral("u1"), "u1"},
        {"a pick no longer listed", nullptr, QStringLiteral("left"), "u1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Page::previewedUserId(users, c.access, c.picked), c.expected) << c.name;
    // Without users there is nobody to preview, even though the project has admins. QString
    // compares null and empty as equal, so either passes.
    EXPECT_EQ(Page::previewedUserId({}, &memberFirst, std::nullopt), QString());
}

TEST(CpPreviewRules, TheBrandColourIsAHashAndSixHexDigitsElseTheDefaultBlue) {
    const QColor fallback(0x16, 0x77, 0xFF);
    // The value is neither trimmed nor completed: a leading space, a missing hash, five or seven
    // digits and the letter g each give the default. The trailing newline matters because a
    // pattern ending in $ would let it through. The number 0xabcdef is refused for its type,
    // although a QVariant could turn it into text.
    const struct {
        QVariant value;
        QColor expected;
    } cases[] = {
        {QStringLiteral("#AbCdEf"), QColor(0xAB, 0xCD, 0xEF)},
        {QStringLiteral("#13a8a8"), QColor(0x13, 0xA8, 0xA8)},
        {QStringLiteral("abcdef"), fallback},
        {QStringLiteral("#abcde"), fallback},
        {QStringLiteral("#abcdef0"), fallback},
        {QStringLiteral("#abcdeg"), fallback},
        {QStringLiteral(" #abcdef"), fallback},
        {QStringLiteral("#abcdef\n"), fallback},
        {QVariant(0xabcdef), fallback},
        {QVariant(), fallback},
    };
    for (const auto& c : cases) {
        const QColor colour = Page::brand(c.value);
        EXPECT_EQ(colour, c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(colour.alpha(), 255);
    }
}

TEST(CpPreviewRules, TheBrandingTakesTheFirstTextAndFallsBackPieceByPiece) {
    // An empty string is passed over, but two spaces count as text and are kept. A number or a
    // boolean is not text, even though QVariant could convert it, so a list of those gives
    // nullopt.
    EXPECT_EQ(Page::firstText({QString(), QStringLiteral("Acme")}), QStringLiteral("Acme"));
    EXPECT_EQ(Page::firstText({QStringLiteral("  "), QStringLiteral("Acme")}), QStringLiteral("  "));
    EXPECT_EQ(Page::firstText({QVariant(7), QVariant(true)}), std::nullopt);

    // A null pointer means there are no settings. The title is then the name passed in, and the
    // comparison with a value that sets the title alone shows that the other fields keep their
    // defaults.
    const DeskCpPortalBranding fallback = Page::branding(QStringLiteral("Client Portal"), nullptr);
    EXPECT_EQ(fallback, (DeskCpPortalBranding{.title = QStringLiteral("Client Portal")}));

    // Each piece falls back separately: the empty portal_title gives way to company_name and the
    // null logo_url to organization_logo_url, while the theme and the footer are taken as set.
    JsonMap settings{{QStringLiteral("portal_title"), QString()},
                     {QStringLiteral("company_name"), QStringLiteral("Northwind")},
                     {QStringLiteral("portal_theme"), QStringLiteral("dark")},
                     {QStringLiteral("logo_url"), QVariant()},
                     {QStringLiteral("organization_logo_url"), QStringLiteral("http://x.test/o.png")},
                     {QStringLiteral("show_powered_by"), false}};
    DeskCpPortalBranding b = Page::branding(QStringLiteral("Client Portal"), &settings);
    EXPECT_EQ(b.title, QStringLiteral("Northwind"));
    EXPECT_TRUE(b.dark);
    EXPECT_EQ(b.logoUrl, QStringLiteral("http://x.test/o.png"));
    EXPECT_FALSE(b.footer);

    // Only false hides the footer; only "dark" darkens the portal.
    settings.insert(QStringLiteral("show_powered_by"), QStringLiteral("false"));
    settings.insert(QStringLiteral("portal_theme"), QStringLiteral("Dark"));
    b = Page::branding(QStringLiteral("Client Portal"), &settings);
    EXPECT_TRUE(b.footer);
    EXPECT_FALSE(b.dark);
}

TEST(CpPreviewRules, TheAvatarShowsTheFirstWholeCharacter) {
    // A character here is what a reader sees as one, not one QChar. The accented e in two parts
    // takes 2 QChars, the letter U+1D400 is a surrogate pair of 2, and the woman with the laptop
    // takes 2 + 1 + 2 = 5 with its joiner. Cutting after the first QChar would break all three.
    // The upper case is applied to the whole character, so the accent stays.
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("?")},
        {QStringLiteral("maya Lind"), QStringLiteral("M")},
        {QStringLiteral("\u00e9mile"), QStringLiteral("\u00c9")},
        {QStringLiteral("e\u0301mile"), QStringLiteral("E\u0301")},
        {QStringLiteral("\U0001F469\u200D\U0001F4BB Dev"), QStringLiteral("\U0001F469\u200D\U0001F4BB")},
        {QStringLiteral("\U0001D400bc"), QStringLiteral("\U0001D400")},
    };
    for (const auto& c : cases) EXPECT_EQ(DeskCpPreviewFrame::avatarText(c.name), c.expected) << c.name.toStdString();
}

// Takes x, y, w, h in reading order. The initializers below follow the order of the struct's
// fields instead, as C++ demands of designated initializers.
PreviewLayoutWidget box(const char* type, int x, int y, int w, int h, bool hidden = false) {
    return PreviewLayoutWidget{.h = h, .hidden = hidden, .type = QString::fromLatin1(type), .w = w, .x = x, .y = y};
}

// Does not sort, so a comparison with its result also checks the order of the tiles.
QList<std::pair<int, int>> tilesOf(const QList<PreviewLayoutWidget>& layout) {
    QList<std::pair<int, int>> tiles;  // x and w of each tile
    for (const PreviewLayoutWidget& w : layout)
        if (w.type.startsWith(u"tile-")) tiles.append({w.x, w.w});
    return tiles;
}

TEST(CpPreviewDashboard, TheDefaultLayoutHasThreeTilesOrFourWithTheUnpaidOne) {
    // Both rows fill the 12 columns without a gap: 3 tiles of 4, or 4 tiles of 3, each starting
    // where the one before ends.
    const QList<std::pair<int, int>> three{{0, 4}, {4, 4}, {8, 4}};
    const QList<std::pair<int, int>> four{{0, 3}, {3, 3}, {6, 3}, {9, 3}};
    EXPECT_EQ(tilesOf(Dashboard::defaultLayout(false)), three);
    EXPECT_EQ(tilesOf(Dashboard::defaultLayout(true)), four);
    // Ten entries, while the list below holds seven types: shownWidgets() leaves three of the
    // default entries out.
    EXPECT_EQ(Dashboard::defaultLayout(false).size(), 10);

    // A fresh preview has neither a stored layout nor an unpaid amount, so the default layout with
    // three tiles applies.
    ClientPreview preview;
    QStringList shown;
    for (const PreviewLayoutWidget& w : Dashboard::shownWidgets(preview)) shown.append(w.type);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(shown, (QStringList{"tile-active-projects", "tile-pending-actions", "tile-upcoming-milestones", "needs-action",
                                  "upcoming-milestones", "projects", "recent-activity"}));
    preview.dashboard.unpaid = 0;  // nothing unpaid still shows its tile
    // The presence of the amount decides, not its size: zero is set, so the fourth tile appears.
    EXPECT_EQ(tilesOf(Dashboard::shownWidgets(preview)), four);
}

TEST(CpPreviewDashboard, AStoredLayoutIsKeptByRowThenColumnWithoutHiddenBoxes) {
    ClientPreview preview;
    // Stored out of order on purpose. The hidden box goes, and so does tile-unpaid as long as no
    // amount is set, which leaves c in row 0, then a and b in row 5 by column.
    preview.layout = QList<PreviewLayoutWidget>{box("b", 6, 5, 6, 2), box("tile-unpaid", 0, 0, 3, 2), box("a", 0, 5, 6, 2),
                                                box("hidden", 0, 1, 3, 2, true), box("c", 4, 0, 3, 2)};
    // The pairs are row first, then column, the order in which the boxes are sorted; tilesOf()
    // pairs x with the width instead.
    const auto order = [](const QList<PreviewLayoutWidget>& widgets) {
        QList<std::pair<int, int>> out;
        for (const PreviewLayoutWidget& w : widgets) out.append({w.y, w.x});
        return out;
    };
    // No unpaid amount: the unpaid tile goes.
    EXPECT_EQ(order(Dashboard::shownWidgets(preview)), (QList<std::pair<int, int>>{{0, 4}, {5, 0}, {5, 6}}));
    preview.dashboard.unpaid = 12.5;
    // With an amount, tile-unpaid returns at row 0, column 0, ahead of c.
    EXPECT_EQ(order(Dashboard::shownWidgets(preview)), (QList<std::pair<int, int>>{{0, 0}, {0, 4}, {5, 0}, {5, 6}}));

    // A stored layout that is empty differs from none at all: it shows nothing, where an unset one
    // would bring the default.
    preview.layout = QList<PreviewLayoutWidget>{};
    EXPECT_TRUE(Dashboard::shownWidgets(preview).isEmpty());
    // The same holds when all the stored boxes are hidden; the default does not step in.
    preview.layout = QList<PreviewLayoutWidget>{box("a", 0, 0, 3, 2, true)};
    EXPECT_TRUE(Dashboard::shownWidgets(preview).isEmpty());
}

TEST(CpPreviewDashboard, BoxesSitOnTheGridFrom760PixelsAndStackBelow) {
    // Units are grid cells: 12 columns across and rows 40 px high, with 16 px between neighbours
    // both ways. The boxes a and b share row 0 and fill it with 4 + 8 columns, and c starts at row
    // 3 below b.
    const QList<PreviewLayoutWidget> widgets{box("a", 0, 0, 4, 3), box("b", 4, 0, 8, 3), box("c", 6, 3, 6, 9)};
    // 760 px: columns of (760 - 176) / 12 = 48.67 px.
    const DeskCpPreviewPlacement grid = Dashboard::place(widgets, 760);
    ASSERT_TRUE(grid.grid);
    // The 12 columns have 11 gaps between them, 11 × 16 = 176, which leaves 760 - 176 = 584 for
    // the columns.
    const qreal column = 584.0 / 12;
    // A box also covers the gaps inside it: 4 columns have 3 gaps, 48 px, and 3 rows make 3 × 40 +
    // 2 × 16 = 152.
    EXPECT_EQ(grid.boxes[0], QRectF(0, 0, 4 * column + 48, 152));
    EXPECT_EQ(grid.boxes[1], QRectF(4 * (column + 16), 0, 8 * column + 112, 152));
    // Row 3 begins after three rows and their gaps, 3 × (40 + 16) = 168. Nine rows make 360 + 128
    // = 488.
    EXPECT_EQ(grid.boxes[2], QRectF(6 * (column + 16), 168, 6 * column + 80, 9 * 40 + 8 * 16));
    // The last column ends exactly at the width: b starts after 4 columns and 4 gaps and spans 8
    // columns and 7 gaps, so 584 + 176 = 760.
    EXPECT_DOUBLE_EQ(grid.boxes[1].right(), 760);
    // The lowest box ends at row 3 + 9 = 12, so the height is 480 + 176 = 656, with no gap after
    // the last row.
    EXPECT_DOUBLE_EQ(grid.height, 12 * 40 + 11 * 16);

    // One pixel less and the boxes stack at full width. Their heights stay those of the grid, and
    // x, y and w no longer place them.
    const DeskCpPreviewPlacement narrow = Dashboard::place(widgets, 759);
    ASSERT_FALSE(narrow.grid);
    // Each box starts 16 px below the one before: 152 + 16 = 168, then 168 + 152 + 16 = 336.
    EXPECT_EQ(narrow.boxes, (QList<QRectF>{QRectF(0, 0, 759, 152), QRectF(0, 168, 759, 152), QRectF(0, 336, 759, 488)}));
    // Unlike the grid, the stack counts a gap after its last box as well: 840 and not 824.
    EXPECT_DOUBLE_EQ(narrow.height, 336 + 488 + 16);

    // Rows up to 31 (h 8 at y 23): 31 × 40 + 30 × 16.
    EXPECT_DOUBLE_EQ(Dashboard::place({box("a", 0, 0, 12, 12), box("r", 0, 23, 12, 8)}, 1200).height, 1720);
    // Nothing to place needs its own case: the row formula would give 0 × 40 - 1 × 16 = -16.
    EXPECT_DOUBLE_EQ(Dashboard::place({}, 1200).height, 0);
}

TEST(CpPreviewDashboard, TheGreetingTakesTheFirstWordAndAnEmptyLayoutSaysSo) {
    // Leading spaces are skipped and a tab separates words as a space does. A name of spaces alone
    // has no first word and gives an empty string.
    EXPECT_EQ(Dashboard::firstName(QStringLiteral("  Maya \t Lind Berg")), QStringLiteral("Maya"));
    EXPECT_EQ(Dashboard::firstName(QStringLiteral("   ")), QString());

    ClientPreview preview;
    preview.userName = QStringLiteral(" Maya Lind");
    // Set to an empty list, not left unset, since an unset layout would draw the default boxes
    // instead of the message.
    preview.layout = QList<PreviewLayoutWidget>{};
    Dashboard empty(preview);
    QStringList texts;
    for (TlLabel* l : empty.findChildren<TlLabel*>()) texts.append(l->text());
    // Compared as fixed English text, so the catalogue used without a window has to be the English
    // one. The leading space in the name does not reach the greeting.
    EXPECT_TRUE(texts.contains(QStringLiteral("Welcome back, Maya")));
    EXPECT_TRUE(texts.contains(tlCatalogue(nullptr).deskCpdNoWidgets()));
    EXPECT_TRUE(empty.boxes().isEmpty());

    // Boxes of unknown kinds draw nothing.
    preview.layout = QList<PreviewLayoutWidget>{box("tile-active-projects", 0, 0, 3, 2), box("someday", 3, 0, 3, 2)};
    Dashboard one(preview);
    // Two entries in the layout but one drawn box, so boxes() cannot be matched to the layout by
    // index.
    EXPECT_EQ(one.boxes().size(), 1);
}

// The reference doubles as the id, and the context label contains it too, as in "About DSC-1". A
// search for a bare reference can therefore match by either field.
PreviewThread thread(const char* ref, ThreadContextType type, bool unread, const char* project, QStringList texts) {
    PreviewThread t;
    t.id = QString::fromLatin1(ref);
    t.refNo = QString::fromLatin1(ref);
    t.contextType = type;
    t.unread = unread;
    t.projectName = QString::fromLatin1(project);
    t.contextLabel = QStringLiteral("About ") + t.refNo;
    for (const QString& text : texts) t.messages.append(PreviewMessage{.text = text});
    return t;
}

TEST(CpPreviewTabs, TheDiscussionFilterKeepsOrderAndMatchesTrimmedWithoutCase) {
    using T = ThreadContextType;
    // The word hero is in DSC-2 and DSC-4 in different case, and DSC-2 is the one read thread.
    // DSC-3 has no messages, so a search can find it through its other fields alone.
    const QList<PreviewThread> threads{
        thread("DSC-1", T::project, true, "Website", {"Kick-off notes"}),
        thread("DSC-2", T::task, false, "Website", {"The HERO image is late"}),
        thread("DSC-3", T::file, true, "App", {}),
        thread("DSC-4", T::task, true, "App", {"hero copy"}),
    };
    const auto refs = [&](const DeskCpThreadFilter& f) {
        QStringList out;
        for (const PreviewThread& t : DeskCpPreviewDiscussions::filtered(threads, f)) out.append(t.refNo);
        return out;
    };
    // The conditions add up: hero matches DSC-2 and DSC-4, and unread then drops DSC-2. An unset
    // type lets all kinds through. Searching for "about dsc-1" singles out the label, as no other
    // field holds that phrase.
    const struct {
        const char* name;
        DeskCpThreadFilter filter;
        QStringList expected;
    } cases[] = {
        {"nothing set", {}, {"DSC-1", "DSC-2", "DSC-3", "DSC-4"}},
        {"a message's text, any case", {.search = QStringLiteral("  Hero ")}, {"DSC-2", "DSC-4"}},
        {"unread only drops a match that is read", {.search = QStringLiteral("hero"), .unreadOnly = true}, {"DSC-4"}},
        {"the project name", {.search = QStringLiteral("app")}, {"DSC-3", "DSC-4"}},
        {"the reference", {.search = QStringLiteral("dsc-3")}, {"DSC-3"}},
        {"the context label", {.search = QStringLiteral("about dsc-1")}, {"DSC-1"}},
        {"one kind", {.type = T::task}, {"DSC-2", "DSC-4"}},
        {"one kind and unread", {.unreadOnly = true, .type = T::task}, {"DSC-4"}},
        {"a kind nobody has", {.type = T::approval}, {}},
        {"only spaces search nothing", {.search = QStringLiteral("   ")}, {"DSC-1", "DSC-2", "DSC-3", "DSC-4"}},
    };
    for (const auto& c : cases) EXPECT_EQ(refs(c.filter), c.expected) << c.name;
}

TEST(CpPreviewTabs, TheDiscussionTabShowsTheThreadAndItsReadOnlyNote) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    QList<PreviewThread> threads{thread("DSC-9", ThreadContextType::project, false, "App", {})};
    DeskCpPreviewDiscussions tab(threads, false);
    // The filter hides the one thread, yet openThread() below still finds it: the id is looked up
    // among all the threads, not among those shown.
    tab.setFilter({.search = QStringLiteral("nothing like it")});
    EXPECT_TRUE(tab.shownThreads().isEmpty());
    tab.openThread(QStringLiteral("DSC-9"));
    ASSERT_EQ(tab.openThreadId(), QStringLiteral("DSC-9"));
    QStringList texts;
    for (TlLabel* l : tab.findChildren<TlLabel*>()) texts.append(l->text());
    EXPECT_TRUE(texts.contains(l10n.deskCpdNoMessages()));
    EXPECT_TRUE(texts.contains(l10n.deskCpqComposerRead()));
    // An id no thread has opens nothing.
    tab.openThread(QStringLiteral("DSC-0"));
    // The failed lookup does not leave DSC-9 open either; the id is cleared.
    EXPECT_EQ(tab.openThreadId(), std::nullopt);
    // New data keeps the filter.
    threads.append(thread("DSC-10", ThreadContextType::task, true, "App", {"nothing like it at all"}));
    // The filter is still "nothing like it". DSC-10 has it in a message and DSC-9 has no messages,
    // so one of the two threads is shown.
    tab.setThreads(threads, true);
    ASSERT_EQ(tab.shownThreads().size(), 1);
    EXPECT_EQ(tab.shownThreads().first().refNo, QStringLiteral("DSC-10"));
}

// The open thread read again keeps its view: Back and the focus on it stay, and the new message shows.
TEST(CpPreviewTabs, AThreadReadAgainKeepsBackAndTheFocus) {
    QList<PreviewThread> threads{thread("DSC-9", ThreadContextType::project, false, "App", {"First"})};
    DeskCpPreviewDiscussions tab(threads, false);
    // hasFocus() at the end needs a shown widget in the active window, so both are arranged before
    // the focus is set.
    tab.show();
    QApplication::setActiveWindow(&tab);
    tab.openThread(QStringLiteral("DSC-9"));
    auto* back = tab.findChild<QAbstractButton*>(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    back->setFocus(Qt::TabFocusReason);
    threads.first().messages.append(PreviewMessage{.text = QStringLiteral("Second")});
    // The id is unchanged and a message is added, so the open view should be updated in place and
    // not built anew.
    tab.setThreads(threads, false);
    QApplication::processEvents();  // the new messages show and the old ones go
    QStringList texts;
    // Labels that are hidden inside the tab are passed over, so the text has to be in one that
    // would really be seen.
    for (TlLabel* l : tab.findChildren<TlLabel*>())
        if (l->isVisibleTo(&tab)) texts.append(l->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Second")));
    // Compares addresses: a button built anew under the same name would fail here, and it would
    // have lost the focus as well.
    EXPECT_EQ(tab.findChild<QAbstractButton*>(QStringLiteral("back")), back);
    EXPECT_TRUE(back->hasFocus());
}

// A message's day is read on the computer's clock, as every screen reads days: 23:30 UTC on 15 January is already
// the 16th in Berlin, and still the 15th in New York.
TEST(CpPreviewTabs, AMessagesDayFollowsTheComputersTimeZone) {
    // Given in UTC so that the instant is fixed. In January Berlin is an hour ahead, 00:30 on the
    // 16th, and New York five hours behind, 18:30 on the 15th.
    const QDateTime at(QDate(2026, 1, 15), QTime(23, 30), Qt::UTC);
    const auto showsDay = [&](const char* zoneId, const QDate& day) {
        // Declared before the tab, so the zone is in force while the tab is built and read, and
        // outlives it.
        test::ScopedTimeZone zone(zoneId);
        PreviewThread t = thread("DSC-5", ThreadContextType::project, false, "App", {});
        t.messages.append(PreviewMessage{.at = at, .text = QStringLiteral("Late reply")});
        DeskCpPreviewDiscussions tab({t}, false);
        tab.openThread(QStringLiteral("DSC-5"));
        // Formatted in the tab's own locale, so the check is not bound to one language. The
        // comparison is exact: a label has to hold the day and nothing else.
        const QString expected = formatDateSkeleton(day, "yMMMd", tlLocale(&tab));
        for (TlLabel* l : tab.findChildren<TlLabel*>())
            if (l->text() == expected) return true;
        return false;
    };
    EXPECT_TRUE(showsDay("Europe/Berlin", QDate(2026, 1, 16)));
    EXPECT_TRUE(showsDay("America/New_York", QDate(2026, 1, 15)));
}

}  // namespace
}  // namespace tallowen
