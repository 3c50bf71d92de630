// The rules of the team pages that need no service: who may manage a member row, the inline editor's
// commits, what the upload dialog takes from a pick or a drop, and the files page's sort and icons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/widgets/tl_label.h"
#include "core/utils/dropped_files.h"
#include "core/utils/file_kinds.h"
#include "desktop/widgets/files/desk_files_dialogs.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "desktop/pages/team/inline_text.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// Checks rules by calling them directly, without building a whole page: who may manage a row, when
// inline text commits, what an upload takes and how a drop is released. Where a widget is needed,
// it is built alone, the upload dialog over a scripted transport. Cases that share a rule run in a
// loop, with SCOPED_TRACE naming the one that failed. Small helpers build users and files and
// reduce file lists to names, which keeps the expectations short.
AuthUser userWith(bool owner, bool admin) {
    return AuthUser({.id = "u1", .owner = owner, .isAdmin = admin});
}

// Two things decide: the user must be an owner or administrator, and the row must not be the
// owner's. Even an owner may not manage the owner's row.
TEST(TeamPagesRules, OwnersAndAdministratorsManageEveryRowButTheOwners) {
    const TeamMemberRow owner({.id = "m1", .roleName = QString("owner")});
    const TeamMemberRow admin({.id = "m2", .roleName = QString("admin")});
    const TeamMemberRow member({.id = "m3", .roleName = QString("Member")});
    // A row without a role name counts as an ordinary member.
    const TeamMemberRow none({.id = "m4"});
    // std::pair turns both labels into const char*, so the two entries have one type and can form
    // the list.
    for (const auto& [user, label] : {std::pair{userWith(true, false), "owner"}, std::pair{userWith(false, true), "admin"}}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(mayManageMember(user, owner));
        EXPECT_TRUE(mayManageMember(user, admin));
        EXPECT_TRUE(mayManageMember(user, member));
        EXPECT_TRUE(mayManageMember(user, none));
    }
    EXPECT_FALSE(mayManageMember(userWith(false, false), member));
    // The violet pill: the owner, or the role named exactly "Admin".
    EXPECT_TRUE(memberPillIsViolet(owner));
    EXPECT_TRUE(memberPillIsViolet(TeamMemberRow({.id = "m5", .roleName = QString("Admin")})));
    // The lower-case "admin" gets no violet pill, although "Admin" does: the comparison is
    // case-sensitive.
    EXPECT_FALSE(memberPillIsViolet(admin));
    EXPECT_FALSE(memberPillIsViolet(member));
}

TEST(TeamPagesRules, InlineTextCommitsOnlyAChangedText) {
    // Collects the commits of all three edits below and is compared once, after the last. Only the
    // third edit may leave an entry.
    QStringList commits;
    InlineText text(QStringLiteral("Ada"), QStringLiteral("Member"), tlTextRoles().body,
                    [&](const QString& typed) { commits << typed; });
    text.resize(200, 30);
    text.show();
    text.startEditing();
    ASSERT_TRUE(text.isEditing());
    // Editing starts with the whole text selected, so typing replaces it.
    EXPECT_EQ(text.field()->selectedText(), QStringLiteral("Ada"));
    text.field()->setText(QStringLiteral(" Ada "));  // the same once trimmed
    QTest::keyClick(text.field(), Qt::Key_Return);
    EXPECT_FALSE(text.isEditing());
    text.startEditing();
    text.field()->setText(QStringLiteral("Ada L."));
    QTest::keyClick(text.field(), Qt::Key_Escape);  // Escape ends without a change
    text.startEditing();
    text.field()->setText(QStringLiteral("  "));
    QTest::keyClick(text.field(), Qt::Key_Enter);
    // Blanks differ from "Ada" even when trimmed, so they are committed, and exactly as typed
    // rather than trimmed.
    EXPECT_EQ(commits, QStringList{QStringLiteral("  ")});  // the page decides what blanks mean
    text.setValue(QStringLiteral("Ada B"));
    EXPECT_EQ(text.text()->text(), QStringLiteral("Ada B"));
    // The accessible name joins the label and the current value, so it has to follow setValue().
    EXPECT_EQ(text.accessibleName(), QStringLiteral("Member: Ada B"));

    // An empty callback makes the text read-only, and startEditing() then does nothing.
    InlineText plain(QStringLiteral("Ben"), QStringLiteral("Member"), tlTextRoles().body, {});
    EXPECT_FALSE(plain.isEditable());
    plain.startEditing();
    EXPECT_FALSE(plain.isEditing());
}

// Matching ignores case and finds the typed text anywhere in a title: "sign" finds "Designer". An
// empty text returns all titles, and the order of the list is kept.
TEST(TeamPagesRules, JobTitleSuggestionsContainTheTypedText) {
    const QList<NamedItem> titles{NamedItem({.id = "1", .name = "Engineer"}), NamedItem({.id = "2", .name = "Designer"}),
                                  NamedItem({.id = "3", .name = "Engineering lead"})};
    EXPECT_EQ(jobTitleSuggestions(titles, QString()), (QStringList{"Engineer", "Designer", "Engineering lead"}));
    EXPECT_EQ(jobTitleSuggestions(titles, QStringLiteral("ENGINE")), (QStringList{"Engineer", "Engineering lead"}));
    EXPECT_EQ(jobTitleSuggestions(titles, QStringLiteral("sign")), QStringList{"Designer"});
}

// The length is simply stated, so cases around the size limit need no real file of that size.
PickedFile sized(const QString& path, qint64 length) {
    return PickedFile{.path = path, .knownLength = length};
}

// Keeps the order of the list, which the expectations rely on.
QStringList namesOf(const QList<PickedFile>& files) {
    QStringList names;
    for (const PickedFile& f : files) names << f.fileName();
    return names;
}

TEST(UploadVetting, RefusesProgramsAndLargeFilesAndSkipsListedNames) {
    // The extension is what follows the last dot, in lower case: "a.tar.GZ" gives "gz". With no
    // dot, or nothing after it, it is empty.
    EXPECT_EQ(uploadExtension(QStringLiteral("Setup.EXE")), QStringLiteral("exe"));
    EXPECT_EQ(uploadExtension(QStringLiteral("archive.")), QString());
    EXPECT_EQ(uploadExtension(QStringLiteral("README")), QString());
    EXPECT_EQ(uploadExtension(QStringLiteral("a.tar.GZ")), QStringLiteral("gz"));

    // A refusal holds true and the extension for a program, or false and the file name for a file
    // that is too large. A repeated name is left out without a refusal, even from another folder
    // or with another size.
    const struct {
        const char* label;
        QList<PickedFile> incoming;
        // The names expected in the list, in order; refused files are missing from it.
        QStringList listed;
        std::optional<UploadRefusal> refusal;
    } cases[] = {
        {"a program in capitals", {sized("/d/Setup.EXE", 10)}, {}, UploadRefusal{true, "exe"}},
        {"no extension", {sized("/d/archive.", 10), sized("/d/README", 10)}, {"archive.", "README"}, std::nullopt},
        {"exactly the limit", {sized("/d/big.bin", kUploadLimitBytes)}, {"big.bin"}, std::nullopt},
        {"one byte more", {sized("/d/huge.bin", kUploadLimitBytes + 1)}, {}, UploadRefusal{false, "huge.bin"}},
        {"the same name twice", {sized("/a/plan.pdf", 1), sized("/b/plan.pdf", 2), sized("/a/plan.pdf", 1)}, {"plan.pdf"},
         std::nullopt},
        {"the last refusal is reported",
         {sized("/d/run.sh", 1), sized("/d/ok.txt", 1), sized("/d/movie.mp4", kUploadLimitBytes + 5)}, {"ok.txt"},
         UploadRefusal{false, "movie.mp4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts from an empty list, so the result depends on the incoming files alone. A refused
        // file doesn't stop the rest: "ok.txt" is added between two refusals, and only the later
        // one is reported.
        const UploadAdd added = addUploadFiles({}, c.incoming);
        EXPECT_EQ(namesOf(added.files), c.listed);
        EXPECT_EQ(added.refusal, c.refusal);
    }
    // A file listed before keeps its place; a later pick of the same name is skipped.
    const UploadAdd again = addUploadFiles({sized("/a/plan.pdf", 1)}, {sized("/c/plan.pdf", 3), sized("/c/new.png", 3)});
    EXPECT_EQ(namesOf(again.files), (QStringList{"plan.pdf", "new.png"}));
    // The path tells the two files apart: the one from /a was listed first and isn't replaced by
    // the one from /c.
    EXPECT_EQ(again.files.first().path, QStringLiteral("/a/plan.pdf"));
}

TEST(UploadVetting, ADropKeepsFilesAndLeavesFoldersOutUntilReleasedOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // The entries exist on disk, so that the folder can be told from the files.
    for (const char* name : {"one.txt", "two.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The folder and the web address are left out, and the two local files keep the order of the
    // drop.
    Dropped drop = Dropped::take({QUrl::fromLocalFile(dir.filePath("folder")), QUrl::fromLocalFile(dir.filePath("one.txt")),
                                  QUrl(QStringLiteral("https://example.com/x.txt")),
                                  QUrl::fromLocalFile(dir.filePath("two.png"))});
    EXPECT_EQ(namesOf(drop.files()), (QStringList{"one.txt", "two.png"}));
    EXPECT_EQ(drop.files().first().path, dir.filePath("one.txt"));
    // A copy is the same drop: releasing either ends it, and a second release changes nothing.
    const Dropped handedOn = drop;
    EXPECT_FALSE(handedOn.isReleased());
    drop.release();
    EXPECT_TRUE(handedOn.isReleased());
    drop.release();
    // Releasing ends the drop but doesn't empty its list, so a copy can still read the files.
    EXPECT_EQ(handedOn.files().size(), 2);
    const Dropped folders = Dropped::take({QUrl::fromLocalFile(dir.filePath("folder"))});
    EXPECT_TRUE(folders.files().isEmpty());
    // A drop with nothing usable in it still counts as held until someone releases it.
    EXPECT_FALSE(folders.isReleased());
}

// The dialog and the test hold copies of one drop, so the test's copy shows when the dialog lets
// go. The inner block destroys the dialog before the last check.
TEST(UploadVetting, TheUploadDialogReleasesTheDropItWasGivenWhenItCloses) {
    Container container(test::scriptedScope(std::make_shared<test::FakeTransport>()));
    Dropped drop = Dropped::take({QUrl::fromLocalFile(QStringLiteral("/tmp/a-file-that-need-not-exist.txt"))});
    {
        DeskUploadDialog dialog(container, QStringLiteral("p1"), drop);
        // A path that doesn't exist is still listed; only the folder and the web address were left
        // out in the test before.
        EXPECT_EQ(dialog.files().size(), 1);
        EXPECT_FALSE(drop.isReleased());
    }
    EXPECT_TRUE(drop.isReleased());
}

// Both "when" and "project" sort by "created_at", so sorting by project has no field of its own.
TEST(FilesPageRules, SortFieldsAndIcons) {
    EXPECT_EQ(projectFilesSortField("name"), "name");
    EXPECT_EQ(projectFilesSortField("size"), "size");
    EXPECT_EQ(projectFilesSortField("uploadedBy"), "uploaded_by");
    EXPECT_EQ(projectFilesSortField("when"), "created_at");
    EXPECT_EQ(projectFilesSortField("project"), "created_at");
    // The case of the extension doesn't matter, and kinds of files share an icon: "PNG" and "ai"
    // here, "csv" and "xlsx" below.
    EXPECT_EQ(fileTypeIcon("PNG"), fileTypeIcon("ai"));
    EXPECT_EQ(fileTypeIcon("csv"), fileTypeIcon("xlsx"));
    EXPECT_NE(fileTypeIcon("pdf"), fileTypeIcon("zip"));
    // "exe" gets the same icon as a file without an extension.
    EXPECT_EQ(fileTypeIcon("exe"), fileTypeIcon(""));
}

}  // namespace
}  // namespace tallowen
