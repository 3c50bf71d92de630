// The rules of the projects list and its dialogs that need no service: the progress texts, group keys and
// the expanded-set rule, the group titles, the template search, and the number fields of the library
// settings (with the value they show after leaving them).
#include <gtest/gtest.h>

#include "core/utils/colour_codes.h"
#include "desktop/pages/projects/desk_library_settings.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

Project projectsRow(int all, int done) {
    ProjectFields f;
    f.id = QStringLiteral("p");
    f.allTasksCount = all;
    f.completedTasksCount = done;
    return Project(f);
}

ProjectGroup projectsGroup(std::optional<QString> key, std::optional<QString> name = std::nullopt) {
    ProjectGroupFields f;
    f.groupKey = std::move(key);
    f.groupName = std::move(name);
    return ProjectGroup(f);
}

ProjectTemplate projectsTemplate(const char* name) {
    ProjectTemplateFields f;
    f.id = QString::fromLatin1(name);
    f.name = QString::fromLatin1(name);
    return ProjectTemplate(f);
}

const AppLocalizations& projectsEnglish() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

}  // namespace

TEST(ProjectsRules, ProgressRatioAndTooltip) {
    const AppLocalizations& l10n = projectsEnglish();
    struct Case {
        int all, done;
        double ratio;
        const char* tooltip;
    };
    const Case cases[] = {
        {0, 0, 0, "No tasks yet"},
        {0, 3, 0, "No tasks yet"},  // done without any tasks still reads as none
        {8, 3, 0.375, "3/8 tasks completed"},
        {5, 5, 1, "All tasks completed"},
    };
    for (const Case& c : cases) {
        const Project p = projectsRow(c.all, c.done);
        EXPECT_DOUBLE_EQ(projectProgress(p), c.ratio) << c.all << "/" << c.done;
        EXPECT_EQ(projectProgressTooltip(l10n, p), QString::fromUtf8(c.tooltip)) << c.all << "/" << c.done;
    }
}

TEST(ProjectsRules, NullKeysShareOneKeyAndTheFirstGroupOpensUntilToggled) {
    const QList<ProjectGroup> groups = {projectsGroup(std::nullopt, QStringLiteral("Ignored")), projectsGroup(QStringLiteral("b")),
                                        projectsGroup(std::nullopt)};
    EXPECT_EQ(projectGroupKey(groups.at(0)), QString());
    EXPECT_EQ(projectGroupKey(groups.at(2)), QString());
    // Untouched: each page opens its first group, recomputed for whatever page is shown.
    EXPECT_EQ(projectExpandedGroups(std::nullopt, groups), QSet<QString>{QString()});
    EXPECT_EQ(projectExpandedGroups(std::nullopt, {groups.at(1)}), QSet<QString>{QStringLiteral("b")});
    EXPECT_TRUE(projectExpandedGroups(std::nullopt, {}).isEmpty());
    // Once the user toggled, the stored set holds for every page, even an empty one.
    const QSet<QString> stored{QStringLiteral("b")};
    EXPECT_EQ(projectExpandedGroups(stored, groups), stored);
    EXPECT_TRUE(projectExpandedGroups(QSet<QString>(), groups).isEmpty());
}

TEST(ProjectsRules, GroupTitlesFallBackByGrouping) {
    const AppLocalizations& l10n = projectsEnglish();
    // A null key is labelled by the grouping even when the service sends a name.
    const ProjectGroup unnamed = projectsGroup(std::nullopt, QStringLiteral("Service name"));
    EXPECT_EQ(projectGroupName(l10n, unnamed, ProjectGroupBy::priority), "No priority");
    EXPECT_EQ(projectGroupName(l10n, unnamed, ProjectGroupBy::category), "No category");
    EXPECT_EQ(projectGroupName(l10n, unnamed, ProjectGroupBy::client), "No client");
    EXPECT_EQ(projectGroupName(l10n, projectsGroup(QStringLiteral("k"), QString()), ProjectGroupBy::client), "No client");
    EXPECT_EQ(projectGroupName(l10n, projectsGroup(QStringLiteral("k"), QStringLiteral("High")), ProjectGroupBy::priority),
              "High");
}

TEST(ProjectsRules, TemplateSearchTrimsAndIgnoresCase) {
    const QList<ProjectTemplate> all = {projectsTemplate("Website Launch"), projectsTemplate("Sprint board"),
                                        projectsTemplate("Launch checklist")};
    EXPECT_EQ(filterTemplates(all, QString()).size(), 3);
    EXPECT_EQ(filterTemplates(all, QStringLiteral("   ")).size(), 3);
    const QList<ProjectTemplate> launch = filterTemplates(all, QStringLiteral("  LAUNCH "));
    ASSERT_EQ(launch.size(), 2);
    EXPECT_EQ(launch.at(0)->name, "Website Launch");  // the order received
    EXPECT_EQ(launch.at(1)->name, "Launch checklist");
    EXPECT_TRUE(filterTemplates(all, QStringLiteral("roadmap")).isEmpty());
    EXPECT_EQ(projectColourCodes().size(), 24);
    EXPECT_EQ(projectColourCodes().first(), "#164c9b");
}

TEST(ProjectsRules, NumberFieldsClampAndShowWhatIsKept) {
    struct Case {
        const char* typed;
        std::optional<double> min, max;
        std::optional<double> kept;
        const char* shown;  // the field's text after it loses focus
    };
    const Case cases[] = {
        {"30", 1.0, 24.0, 24, "24"},  // hours per day
        {"0", 1.0, 24.0, 1, "1"},
        {"7.5", 1.0, 24.0, 7.5, "7.5"},
        {"1.2.3", 1.0, 24.0, std::nullopt, ""},
        {"", 1.0, 24.0, std::nullopt, ""},
        {".", std::nullopt, std::nullopt, std::nullopt, ""},
        {"12", std::nullopt, std::nullopt, 12, "12"},  // working days: no upper bound
        {"0", std::nullopt, std::nullopt, 0, "0"},
    };
    const QLocale english(QStringLiteral("en"));
    for (const Case& c : cases) {
        const std::optional<double> kept = libraryNumber(QString::fromLatin1(c.typed), english, c.min, c.max);
        EXPECT_EQ(kept, c.kept) << c.typed;
        EXPECT_EQ(libraryNumberText(kept, english), QString::fromLatin1(c.shown)) << c.typed;
    }
    // In German the field writes and reads German marks: "7,5" hours, "1.500" days (it read "1.500" as 1.5
    // and wrote 7.5 in a field that then took no comma).
    const QLocale german(QStringLiteral("de"));
    EXPECT_EQ(libraryNumber(QStringLiteral("7,5"), german, 1.0, 24.0), 7.5);
    EXPECT_EQ(libraryNumberText(7.5, german), QStringLiteral("7,5"));
    EXPECT_EQ(libraryNumber(QStringLiteral("1.500"), german), 1500);
    EXPECT_EQ(libraryNumberText(1500, german), QStringLiteral("1.500"));
    EXPECT_EQ(libraryNumber(libraryNumberText(0.125, german), german), 0.125);
}
