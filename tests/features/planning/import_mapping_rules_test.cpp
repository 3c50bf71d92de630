// The field mapping of an import from another service: what counts as imported, how a row changes with a new
// target or switch, Reset to recommended, and which rows a search lists.
#include <gtest/gtest.h>

#include <QLocale>

#include "features/imports/application/import_mapping_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

ImportFieldMapping row(const char* source, const char* target, bool include, bool required = false) {
    return ImportFieldMapping{.source = QString::fromUtf8(source), .target = QString::fromUtf8(target),
                              .isRequired = required, .include = include};
}

TEST(ImportMapping, RequiredRowsCountAsIncludedWhateverTheirFlag) {
    EXPECT_EQ(importIncludedCount({}), 0);
    EXPECT_EQ(importIncludedCount({row("Name", "key", false, true), row("Notes", "description", true),
                                   row("Color", "", false), row("Points", "points", false)}),
              2);
    EXPECT_TRUE(importRowIncluded(row("Name", "key", false, true)));
}

TEST(ImportMapping, NewTargetsAndSwitchesReplaceOnlyWhatTheyName) {
    struct Case {
        ImportFieldMapping before;
        QString target;
        bool include;
    };
    // A custom field includes the row; a task field keeps its flag (excluded stays excluded, included stays).
    const Case cases[] = {
        {row("Story Points!", "", false), QStringLiteral("story_points"), true},
        {row("Story Points!", "story_points", true), QStringLiteral("estimation"), true},
        {row("Tags", "labels", false), QStringLiteral("phase"), false},
        {row("Tags", "labels", true), QStringLiteral("phase"), true},
        {row("Owner", "assignees", false, true), QStringLiteral("reporter"), false},
    };
    for (const Case& c : cases) {
        const ImportFieldMapping after = importWithTarget(c.before, c.target);
        EXPECT_EQ(after, (ImportFieldMapping{c.before.source, c.target, c.before.isRequired, c.include}))
            << c.before.source.toStdString() << " -> " << c.target.toStdString();
    }
    // The custom key the menu offers for a source name, chosen, includes an excluded row.
    const ImportFieldMapping excluded = row("Story Points!", "", false);
    EXPECT_EQ(importWithTarget(excluded, importCustomFieldKey(excluded.source)).target, QStringLiteral("story_points"));
    EXPECT_TRUE(importWithTarget(excluded, importCustomFieldKey(QStringLiteral("?!"))).include);

    EXPECT_EQ(importWithInclude(row("Owner", "assignees", false, true), true), row("Owner", "assignees", true, true));
    EXPECT_EQ(importWithInclude(row("Tags", "labels", true), false), row("Tags", "labels", false));
    EXPECT_FALSE(isImportCustomTarget(QString()));
    EXPECT_FALSE(isImportCustomTarget(QStringLiteral("dueTime")));
    EXPECT_TRUE(isImportCustomTarget(QStringLiteral("custom_field")));
}

TEST(ImportMapping, ResetKeepsTargetsAndIncludesRequiredAndRecommendedRows) {
    const QList<ImportFieldMapping> rows{
        row("Name", "key", false),           // recommended: on
        row("Section", "phase", true),       // moved to a field outside the nine: off
        row("Section2", "phase", false, true),  // required: on whatever its target
        row("Points", "story_points", true),  // custom: off
        row("Color", "", true),               // none: off
        row("Due", "dueDate", false),
    };
    EXPECT_EQ(importResetToRecommended(rows),
              (QList<ImportFieldMapping>{row("Name", "key", true), row("Section", "phase", false),
                                         row("Section2", "phase", true, true), row("Points", "story_points", false),
                                         row("Color", "", false), row("Due", "dueDate", true)}));
}

TEST(ImportMapping, SearchMatchesSourceKeyOrLocalisedNameInAnyCaseAndIncludedOnlyNarrowsIt) {
    const auto de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const QList<ImportFieldMapping> rows{
        row("Name", "key", true),              // 0
        row("Due On", "dueDate", false),       // 1
        row("Section", "phase", false, true),  // 2 (required)
        row("Story Points", "story_points", false),  // 3
        row("Color", "", false),               // 4
    };
    struct Case {
        const AppLocalizations* l10n;
        QString query;
        bool includedOnly;
        QList<int> listed;
    };
    const QString taskName = importFieldName(*en, QStringLiteral("key"));
    const Case cases[] = {
        {en.get(), QString(), false, {0, 1, 2, 3, 4}},
        {en.get(), QStringLiteral("   "), false, {0, 1, 2, 3, 4}},
        {en.get(), QStringLiteral("  due ON "), false, {1}},                 // source, spaces and case
        {en.get(), QStringLiteral("DUEDATE"), false, {1}},                   // target key
        {en.get(), taskName.toUpper(), false, {0}},                          // localised name
        {de.get(), QStringLiteral("aufgaben"), false, {0}},                  // in the catalogue's language
        {en.get(), QStringLiteral("story_"), false, {3}},                    // custom key
        {en.get(), QString(), true, {0, 2}},                                 // required counts
        {en.get(), QStringLiteral("o"), true, {2}},  // "Due On" and "Color" match but are left out
        {en.get(), QStringLiteral("zzz"), false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importListedRows(*c.l10n, rows, c.query, c.includedOnly), c.listed) << c.query.toStdString();
}

}  // namespace
}  // namespace tallowen
