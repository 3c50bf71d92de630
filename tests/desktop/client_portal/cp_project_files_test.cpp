// The files tab's texts: category labels (an unknown category is "Other"), the upload problems, and the
// subtitle of a version in the history.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include "desktop/pages/client_portal/projects/files_tab.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// Checks the tab's pure text functions without a window or a service, against English and German
// texts looked up directly. The first test holds the category list to its order and sends near
// misses such as "proposal" and "Other " to the fallback, so matching is exact in case and blanks.
// The second covers the upload problems and the subtitle line built from a version's optional
// parts.
TEST(CpProjectFilesTexts, CategoriesInOrderAndWhatIsNoneOfThemReadsOther) {
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const std::unique_ptr<AppLocalizations> de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    EXPECT_EQ(deskCpFileCategories(),
              (QList<QString>{"Proposal", "Requirements", "Agreement", "Design", "Report", "Deliverable",
                              "Supporting Document", "Other"}));
    // The English label is the wire value for every category.
    for (const QString& category : deskCpFileCategories()) EXPECT_EQ(deskCpCategoryName(*en, category), category);
    for (const char* unknown : {"Contract", "", "proposal", "Supporting document", "Other "})
        EXPECT_EQ(deskCpCategoryName(*en, QString::fromUtf8(unknown)), "Other") << unknown;
    EXPECT_EQ(deskCpCategoryName(*de, "Contract"), deskCpCategoryName(*de, "Other"));
    EXPECT_NE(deskCpCategoryName(*de, "Other"), "Other");
}

// Compares whole strings, so a changed separator or order of parts fails as well.
TEST(CpProjectFilesTexts, UploadProblemsAndVersionSubtitles) {
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(deskCpUploadProblemText(*en, UploadProblem::blockedType), "This file type is not allowed.");
    EXPECT_EQ(deskCpUploadProblemText(*en, UploadProblem::tooLarge), "This file is larger than 250 MB.");
    EXPECT_EQ(deskCpUploadProblemText(*en, UploadProblem::empty), "This file is empty.");

    // Noon UTC falls on 4 March in zones from UTC-12 to just below UTC+12, so the expected date
    // does not hinge on the machine's zone there.
    const QDateTime at(QDate(2025, 3, 4), QTime(12, 0), QTimeZone::utc());
    struct Case {
        PortalFileVersion version;
        QString subtitle;
    };
    // A missing part takes its separator with it: without uploader and date the third case is just
    // "Covered by APR-002". An empty approval reference counts as none, as the fourth case shows.
    const Case cases[] = {
        {{.approvalRef = std::nullopt, .uploadedAt = std::nullopt, .uploadedBy = "Ada Park", .version = 1}, "Ada Park"},
        {{.approvalRef = "APR-001", .uploadedAt = at, .uploadedBy = "Ada Park", .version = 2},
         "Ada Park · Mar 4, 2025 · Covered by APR-001"},
        {{.approvalRef = "APR-002", .uploadedAt = std::nullopt, .uploadedBy = "", .version = 3}, "Covered by APR-002"},
        {{.approvalRef = "", .uploadedAt = at, .uploadedBy = "Ada Park", .version = 4}, "Ada Park · Mar 4, 2025"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeskCpHistoryDialog::subtitle(*en, c.version), c.subtitle) << c.version.version;
}

}  // namespace
}  // namespace tallowen
