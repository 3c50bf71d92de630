// The rules of the development card and the branch dialog: the pull request's pill, short shas and commit
// titles, which links open, the proposed branch name, the base-branch choices, the failure texts, and which
// GitHub announcements concern a task.
#include <gtest/gtest.h>

#include "core/widgets/tl_texts.h"
#include "features/github/application/github_activity.h"
#include "features/tasks/presentation/panel/desk_task_development.h"
#include "features/tasks/presentation/widgets/github_dialogs.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

// Each mixed row pins one flag beating the later ones: merged over closed, closed over draft,
// draft over the review state. Open, draft and approved together give draft; with draft false, the
// same review gives approved.
TEST(DevelopmentRules, PullRequestPillPrecedence) {
    struct Case {
        bool merged, open, draft;
        std::optional<GithubReviewState> review;
        PullRequestPill pill;
    };
    const Case cases[] = {
        {true, false, false, std::nullopt, PullRequestPill::merged},  // merged and closed
        {true, true, true, GithubReviewState::approved, PullRequestPill::merged},
        {false, false, true, GithubReviewState::approved, PullRequestPill::closed},
        {false, true, true, GithubReviewState::approved, PullRequestPill::draft},  // open, draft, approved
        {false, true, false, GithubReviewState::approved, PullRequestPill::approved},
        {false, true, false, GithubReviewState::changesRequested, PullRequestPill::changesRequested},
        {false, true, false, GithubReviewState::reviewRequired, PullRequestPill::open},
        {false, true, false, std::nullopt, PullRequestPill::open},
    };
    // The failure message carries the expected pill as a number. The two merged rows share one
    // number, as do the two open rows, so the flags have to be checked to tell them apart.
    for (const Case& c : cases) {
        GithubPullRequest pr;
        pr.merged = c.merged;
        pr.isOpen = c.open;
        pr.isDraft = c.draft;
        pr.review = c.review;
        EXPECT_EQ(pullRequestPill(pr), c.pill) << int(c.pill);
    }
    // The expected texts are English, so this holds as long as a null argument yields the English
    // catalogue.
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    EXPECT_EQ(pullRequestPillText(l10n, PullRequestPill::changesRequested), QStringLiteral("Changes requested"));
    EXPECT_EQ(pullRequestPillTone(PullRequestPill::merged), TlTone::violet);
    EXPECT_EQ(pullRequestPillTone(PullRequestPill::draft), TlTone::gray);
}

TEST(DevelopmentRules, ShasTitlesAndLinks) {
    // Seven characters are kept: a text of exactly seven passes unchanged, the eighth is cut off.
    EXPECT_EQ(shortSha(QStringLiteral("abc1234")), QStringLiteral("abc1234"));
    EXPECT_EQ(shortSha(QStringLiteral("abc12345")), QStringLiteral("abc1234"));
    EXPECT_EQ(shortSha(QString()), QString());
    EXPECT_EQ(commitTitle(QStringLiteral("First line\nsecond\nthird")), QStringLiteral("First line"));
    EXPECT_EQ(commitTitle(QStringLiteral("Only")), QStringLiteral("Only"));
    // Only web addresses open; whatever else the service sends stays inside the client.
    EXPECT_TRUE(githubLinkOpenable(QStringLiteral("https://github.com/tallowen/site/pull/1")));
    // Plain http and a host other than github.com open too, so the scheme decides and not the
    // host.
    EXPECT_TRUE(githubLinkOpenable(QStringLiteral("http://github.example/x")));
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "mailto:a@b.c", "ssh://git@github.com/x",
                            "/relative/path", "https://"})
        EXPECT_FALSE(githubLinkOpenable(QString::fromLatin1(bad))) << bad;
}

TEST(BranchDialogRules, ProposedNames) {
    // The key keeps its capitals while the title is lowercased. A run such as ": " becomes a
    // single dash, and the closing "!" leaves none behind.
    EXPECT_EQ(proposedBranchName(QStringLiteral("PRJ-12"), QStringLiteral("Fix: Login fails on Safari!")),
              QStringLiteral("PRJ-12-fix-login-fails-on-safari"));
    EXPECT_EQ(proposedBranchName(QString(), QStringLiteral("Fix login")), QStringLiteral("fix-login"));
    // A title without usable characters gives the key alone, with no dash after it.
    EXPECT_EQ(proposedBranchName(QStringLiteral("PRJ-12"), QStringLiteral("?!? ...")), QStringLiteral("PRJ-12"));
    EXPECT_EQ(proposedBranchName(QString(), QString(60, u'a')), QString(40, u'a'));
    // The 40th character of the slug is a dash: it goes.
    const QString name = QString(39, u'b') + QStringLiteral(" tail");
    // The slug "bbb…b-tail" is cut to 40 characters first and loses its end dash after that,
    // leaving 39; trimming before the cut would miss it. The limit covers the slug only, so the
    // whole name here has 43 characters.
    EXPECT_EQ(proposedBranchName(QStringLiteral("K-1"), name), QStringLiteral("K-1-") + QString(39, u'b'));
    EXPECT_EQ(branchPrefixes().first(), QStringLiteral("feature/"));
}

TEST(BranchDialogRules, BaseChoicesAndFailureTexts) {
    const QStringList branches = {QStringLiteral("main"), QStringLiteral("Release/2.0"), QStringLiteral("release/1.0")};
    EXPECT_EQ(matchingBranches(branches, QString()), branches);
    // The filter ignores case, but the results keep their own spelling and the order of the list.
    EXPECT_EQ(matchingBranches(branches, QStringLiteral("REL")),
              (QStringList{QStringLiteral("Release/2.0"), QStringLiteral("release/1.0")}));
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    EXPECT_EQ(branchFailureText(l10n, GithubBranchFailure::exists), QStringLiteral("A branch with this name already exists."));
    EXPECT_EQ(branchFailureText(l10n, GithubBranchFailure::generic), QStringLiteral("Could not create the branch."));
}

TEST(GithubActivityRules, WhichAnnouncementsConcernATask) {
    struct Case {
        OrderedJson payload;
        const char* task;
        bool touches;
    };
    // parse() yields a structure, while OrderedJson("...") holds one JSON string that has to be
    // parsed again. Unreadable or oddly shaped payloads must answer false without throwing, since
    // an exception would fail the test. A bare 17 does not match task "17": ids count only inside
    // the task_ids list of an object.
    const Case cases[] = {
        {OrderedJson::parse(R"({"task_ids": [42]})"), "42", true},  // a number matches its decimal text
        {OrderedJson::parse(R"({"task_ids": ["t1", "t2"]})"), "t2", true},
        {OrderedJson::parse(R"({"task_ids": ["t1"]})"), "t2", false},
        {OrderedJson(R"({"task_ids": ["t2"]})"), "t2", true},  // a text holding the JSON
        {OrderedJson("not json"), "t2", false},
        {OrderedJson(R"({"task_ids": ["t2")"), "t2", false},  // cut short
        {OrderedJson::parse(R"({"task_ids": "t2"})"), "t2", false},
        {OrderedJson::parse(R"([{"task_ids": ["t2"]}])"), "t2", false},
        {OrderedJson::parse("null"), "t2", false},
        {OrderedJson::parse("17"), "17", false},
        {OrderedJson::parse(R"({"task_ids": [null, true, {"id": "t2"}]})"), "t2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(githubActivityTouches(c.payload, QString::fromLatin1(c.task)), c.touches) << c.payload.dump();
}
