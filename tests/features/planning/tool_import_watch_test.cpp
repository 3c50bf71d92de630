// Imports from other tools with a fake clock: the wait for the Asana consent (asked every 2 s, never twice at
// once, given up after 120 s) and the watch of a committed job (5 s apart, at most 360 polls, a failed job's
// text, other statuses and failed polls polled on), which ends when the user signs out or switches team.
// Also the source references of the four sources and the sources' address checks.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/utils/errors.h"
#include "features/imports/application/tool_import_run.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

// Time moves only when a test advances the fake clock, so every count below follows from the
// intervals. Waits and watches get their question as a coroutine and report through callbacks; the
// tests script the answers, advance the clock and count questions and results. Once a run has
// ended, by success, failure, time or a change of user, the tests also advance past it to show
// that nothing is asked any more.
TEST(ConsentWait, ConnectsWhenTheConsentArrivesAndGivesUpAfterTwoMinutes) {
    test::FakeClock clock;
    int asked = 0;
    // The question reads this value by reference, so the second round can move the consent out of
    // reach without building a new wait.
    qint64 consentAtMs = 10000;
    std::optional<AsanaConnection> got;
    int timedOut = 0;
    const qint64 start = clock.elapsedMs();
    ConsentWait wait(
        clock,
        [&]() -> QCoro::Task<std::optional<AsanaConnection>> {
            ++asked;
            if (clock.elapsedMs() - start >= consentAtMs)
                co_return AsanaConnection{.token = QStringLiteral("t"), .workspaces = {}, .projects = {}};
            co_return std::nullopt;
        },
        [&](const AsanaConnection& connection) { got = connection; }, [&] { ++timedOut; });
    wait.start();
    // The first question comes after 2 s, not at the start: 2, 4, 6 and 8 s make four. The fifth,
    // at 10 s, brings the connection.
    clock.advance(8000);
    EXPECT_FALSE(got);
    EXPECT_EQ(asked, 4);
    clock.advance(2000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->token, QStringLiteral("t"));
    EXPECT_FALSE(wait.isRunning());
    // Five more intervals pass without a question, as success stops the timer.
    clock.advance(10000);
    EXPECT_EQ(asked, 5);

    // No consent at all: the error after more than 120 s, and no question after it.
    got.reset();
    asked = 0;
    consentAtMs = 1'000'000;
    // A finished wait can be started again, and its two minutes count from this start.
    wait.start();
    // At exactly 120 s the wait still asks, the 60th time. Only the tick at 122 s is past the
    // limit, and it reports the timeout instead of asking.
    clock.advance(120000);
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(asked, 60);
    clock.advance(2000);
    EXPECT_EQ(timedOut, 1);
    EXPECT_EQ(asked, 60);
    EXPECT_FALSE(wait.isRunning());
    EXPECT_FALSE(got);
}

TEST(ConsentWait, NeverAsksWhileTheLastQuestionWaitsAndIgnoresFailures) {
    test::FakeClock clock;
    int asked = 0;
    int failing = 2;
    std::optional<AsanaConnection> got;
    // The first question is answered only 5 s later (after two ticks): no question in between.
    ConsentWait wait(
        clock,
        [&]() -> QCoro::Task<std::optional<AsanaConnection>> {
            ++asked;
            // The first question goes out at 2 s and is answered at 7 s, so the ticks at 4 and 6 s
            // find it still open and have to pass without asking.
            if (asked == 1) co_await clock.delay(5000);
            // The first two answers throw. A failed question counts as no consent yet: the wait
            // keeps running and asks again at the next tick.
            if (failing-- > 0) throw RequestException(QStringLiteral("offline"));
            co_return AsanaConnection{.token = QStringLiteral("x"), .workspaces = {}, .projects = {}};
        },
        [&](const AsanaConnection& c) { got = c; }, [] {});
    wait.start();
    clock.advance(6000);
    EXPECT_EQ(asked, 1);
    clock.advance(2000);  // 8 s: the first failed at 7 s, the second fails now
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(got);
    clock.advance(2000);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(got);
}

// The poll function keeps a pointer to this object, so the object has to outlive the watch that
// uses it. The list needs at least one status, since the last one is looked up again for every
// further poll.
struct Polls {
    QStringList statuses;  // one per poll, the last repeated; "!" fails the request
    std::optional<QString> error;
    int asked = 0;
    ImportWatches::Poll poll() {
        return [this](QString) -> QCoro::Task<ImportProgress> {
            const QString status = statuses.at(std::min<qsizetype>(asked, statuses.size() - 1));
            ++asked;
            if (status == u"!") throw RequestException(QStringLiteral("offline"));
            // The error text is passed on only together with "failed", so a case cannot leak its
            // text through an earlier status.
            co_return ImportProgress{.status = status, .error = status == u"failed" ? error : std::nullopt};
        };
    }
};

TEST(ImportWatch, EndsOnTheFinalStatusesPollingOnThroughOthers) {
    test::FakeClock clock;
    ImportWatches watches(clock);
    struct Case {
        QStringList statuses;
        std::optional<QString> error;
        int polls;
        ImportWatchOutcome::End end;
    };
    // Only "success" and "failed" end a watch, and the case of the letters counts: in the second
    // row "Success", an empty status and a failed request are all polled past until the fifth
    // answer. A failed job without a text still ends as failed, and one that keeps running is
    // given up at the limit.
    const QList<Case> cases{
        {{QStringLiteral("success")}, std::nullopt, 1, ImportWatchOutcome::End::succeeded},
        {{QStringLiteral("pending"), QString(), QStringLiteral("!"), QStringLiteral("Success"), QStringLiteral("failed")},
         QStringLiteral("Quota of the source reached"), 5, ImportWatchOutcome::End::failed},
        {{QStringLiteral("running"), QStringLiteral("failed")}, std::nullopt, 2, ImportWatchOutcome::End::failed},
        {{QStringLiteral("running")}, std::nullopt, kImportMaxPolls, ImportWatchOutcome::End::gaveUp},
    };
    for (const Case& c : cases) {
        Polls polls{c.statuses, c.error};
        std::optional<ImportWatchOutcome> outcome;
        int outcomes = 0;
        watches.watch(QStringLiteral("job"), polls.poll(), [&](const ImportWatchOutcome& o) {
            outcome = o;
            ++outcomes;
        });
        EXPECT_EQ(polls.asked, 1) << "the first poll at once";
        // One unit short of the interval must not bring a second poll; the first came from watch()
        // itself, before the clock moved.
        clock.advance(importPollEvery - 1);
        EXPECT_EQ(polls.asked, 1);
        // The clock goes five intervals past the limit in single steps, so a poll too many or a
        // second outcome would show up in the counts.
        for (int i = 0; i < kImportMaxPolls + 5; ++i) clock.advance(importPollEvery);
        EXPECT_EQ(polls.asked, c.polls) << c.statuses.join(u',').toStdString();
        // This has to stop the test on failure, because the outcome is dereferenced right after
        // it.
        ASSERT_EQ(outcomes, 1);
        EXPECT_EQ(outcome->end, c.end);
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_EQ(watches.running(), 0);
        // An ended watch must leave no timer behind, or it would go on waking for a job that is
        // done.
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
}

// The user and the team as a test sets them.
class Scope : public Notifier<std::optional<QString>> {
public:
    // User and team share one text, so a change of either makes it a different value. std::nullopt
    // stands for signed out.
    std::optional<QString> build() override { return QStringLiteral("ada\nteam-1"); }
};
const NotifierProvider<Scope> scopeProvider(ProviderOptions{false, "testImportScope"});

TEST(ImportWatch, SignOutAndATeamSwitchStopTheWatches) {
    test::FakeClock clock;
    Container::Options options;
    // The container holds a pointer to the clock, so the clock is declared first and destroyed
    // last.
    options.overrides.push_back(clockProvider.overrideWithValue(&clock));
    // The replacement watches the test's own provider, so setting that state changes the scope
    // just as a sign-in change would.
    options.overrides.push_back(importWatchScopeProvider.overrideWith(
        [](Ref ref) -> std::optional<QString> { return ref.watch(scopeProvider); }));
    Container container(std::move(options));
    // The first round switches from team-1 to team-2, the second goes from there to signed out.
    // Each has to stop the watch that was started before it.
    for (const std::optional<QString>& next : {std::optional<QString>(QStringLiteral("ada\nteam-2")),
                                               std::optional<QString>()}) {
        Polls polls{{QStringLiteral("running")}};
        int outcomes = 0;
        container.read(importWatchesProvider)
            ->watch(QStringLiteral("job"), polls.poll(), [&](const ImportWatchOutcome&) { ++outcomes; });
        clock.advance(importPollEvery * 3);
        // One poll at once and three after the intervals make four. The count has to stay there
        // once the scope has changed.
        EXPECT_EQ(polls.asked, 4);
        container.notifier(scopeProvider).setState(next);
        // The change has to reach the dependent providers before the clock moves on, otherwise the
        // old watch could still poll.
        container.flush();
        clock.advance(importPollEvery * 10);
        EXPECT_EQ(polls.asked, 4);
        // A stopped watch ends silently: it is neither a success nor a failure, so the callback is
        // not called.
        EXPECT_EQ(outcomes, 0);
        EXPECT_EQ(clock.activeTimerCount(), 0);
        EXPECT_EQ(container.read(importWatchesProvider)->running(), 0);
    }
}

TEST(ToolImportReference, FieldsAndOrderBySource) {
    ToolImportRequest request;
    request.item = ImportSourceItem{.id = QStringLiteral("P1"), .name = QStringLiteral("Website"), .workspaceId = {}};
    request.token = QStringLiteral("tok");
    request.email = QStringLiteral("me@example.com");
    request.domain = QStringLiteral("acme.atlassian.net");
    request.key = QStringLiteral("k");
    const QList<std::pair<ImportSource, QStringList>> cases{
        {ImportSource::asana, {"provider", "token", "projectId", "workspaceId", "projectName"}},
        {ImportSource::jira, {"provider", "token", "email", "domain", "projectKey", "projectName"}},
        {ImportSource::trello, {"provider", "key", "token", "boardId", "boardName"}},
        {ImportSource::monday, {"provider", "token", "projectId", "boardId", "boardName"}},
    };
    // The request keeps all its fields filled and only the source changes, so the key lists also
    // prove that fields of other sources are left out, such as the e-mail for Asana. The order of
    // the keys is part of the comparison.
    for (const auto& [source, keys] : cases) {
        request.source = source;
        const JsonMap ref = toolImportReference(request);
        EXPECT_EQ(ref.keys(), keys) << wireText(source).toStdString();
        EXPECT_EQ(ref.value(QStringLiteral("provider")).toString(), wireText(source));
    }
    request.source = ImportSource::asana;
    // A workspace that is not known is sent as an explicit null; the key itself stays in place.
    EXPECT_TRUE(isJsonNull(toolImportReference(request).value(QStringLiteral("workspaceId"))));
}

TEST(ToolImportChecks, JiraCredentialsInTheirOrder) {
    struct Case {
        const char* domain;
        const char* email;
        const char* token;
        JiraCheck expected;
        const char* normalised;
    };
    const QList<Case> cases{
        {"https://Acme.Atlassian.net/jira/boards", "me@acme.com", "t", JiraCheck::ok, "acme.atlassian.net"},
        {"  http://acme-corp.atlassian.net ", " me@acme.com ", " t ", JiraCheck::ok, "acme-corp.atlassian.net"},
        {"localhost", "me@acme.com", "t", JiraCheck::domainInvalid, "localhost"},
        {"-acme.atlassian.net", "me@acme.com", "t", JiraCheck::domainInvalid, "-acme.atlassian.net"},
        {"acme-.atlassian.net", "me@acme.com", "t", JiraCheck::domainInvalid, "acme-.atlassian.net"},
        {"acme.atlassian.net.", "me@acme.com", "t", JiraCheck::domainInvalid, "acme.atlassian.net."},
        {"acme_corp.atlassian.net", "me@acme.com", "t", JiraCheck::domainInvalid, "acme_corp.atlassian.net"},
        {"acme.atlassian.net:8443", "me@acme.com", "t", JiraCheck::domainInvalid, "acme.atlassian.net:8443"},
        {"acme.atlassian.net", "me@acme", "t", JiraCheck::emailInvalid, "acme.atlassian.net"},
        {"acme.atlassian.net", "me@@acme.com", "t", JiraCheck::emailInvalid, "acme.atlassian.net"},
        {"acme.atlassian.net", "me @acme.com", "t", JiraCheck::emailInvalid, "acme.atlassian.net"},
        // The e-mail is checked before the domain; an empty field wins over both.
        {"localhost", "me@acme", "t", JiraCheck::emailInvalid, "localhost"},
        {"localhost", "me@acme", " ", JiraCheck::required, "localhost"},
        {"https://", "me@acme.com", "t", JiraCheck::required, ""},
    };
    for (const Case& c : cases) {
        const JiraCredentialCheck check =
            checkJiraCredentials(QString::fromUtf8(c.domain), QString::fromUtf8(c.email), QString::fromUtf8(c.token));
        EXPECT_EQ(check.result, c.expected) << c.domain << " / " << c.email;
        // The normalised domain comes back even when the check fails, including when the e-mail
        // was the reason.
        EXPECT_EQ(check.domain, QString::fromUtf8(c.normalised)) << c.domain;
    }
}

}  // namespace
}  // namespace tallowen
