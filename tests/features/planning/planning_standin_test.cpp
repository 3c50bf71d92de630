// The planning families over real HTTP against the stand-in's demo team: every read of the demo software
// project, the writes of each family, a project file's upload to the blob sink, and an import job that
// runs to its end.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "core/utils/errors.h"
#include "core/utils/picked_file.h"
#include "features/imports/data/imports_api.h"
#include "features/files/data/team_files_api.h"
#include "features/github/data/github_api.h"
#include "features/planner/data/planner_api.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/projects/data/software_reports.h"
#include "features/recurring/data/recurring_tasks_api.h"
#include "features/releases/data/releases_api.h"
#include "features/roadmap/data/roadmap_api.h"
#include "features/sprints/data/sprints_api.h"
#include "features/workload/data/project_workload_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class PlanningStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // Skipping in SetUp also keeps the test body from running, so the bodies can use the
        // container without checking it.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // The bodies rely on exact seeded counts and positions, so changes left by an earlier test
        // have to be undone before anything is read.
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        // Has to come after the container exists and before a body makes its first request.
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    template <class P>
    auto api(const P& provider) {
        return container->read(provider);
    }

    // The demo software project ("Tallowen Launch") and its first task.
    static inline const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    static inline const QString kTask = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");

    // Declared before the container, so it is destroyed after it; members go in reverse order, and
    // the container is built over this client.
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(PlanningStandinTest, EpicsIssuesAndSprints) {
    const auto epics = api(projectEpicsApiProvider);
    const QList<ProjectEpic> seeded = test::waitFor(epics->list(kProject));
    // Asserted because the code below indexes into the seeded epics.
    ASSERT_EQ(seeded.size(), 3);
    EXPECT_GT(seeded[0].issueCount, 0);
    // The colour is chosen from the number of existing epics; with three of them it is the
    // "#13c2c2" checked below.
    test::waitFor(epics->create(kProject, EpicDraft{.name = QStringLiteral("Search"), .description = std::nullopt,
                                                    .colorCode = epicColourFor(seeded.size()), .ownerId = std::nullopt}));
    // The draft repeats the epic's current values so that the update changes nothing but the
    // archived flag.
    EpicDraft archived{.name = seeded[1].name, .description = seeded[1].description, .colorCode = seeded[1].colorCode,
                       .ownerId = seeded[1].ownerId, .isArchived = true};
    test::waitFor(epics->update(kProject, seeded[1].id, archived));
    const QList<ProjectEpic> after = test::waitFor(epics->list(kProject));
    // Archiving does not remove an epic from the list: three seeded plus one created makes four,
    // with the archived one still second and the new one last.
    ASSERT_EQ(after.size(), 4);
    EXPECT_TRUE(after[1].isArchived);
    EXPECT_EQ(after[3].colorCode, QStringLiteral("#13c2c2"));

    const auto issues = api(softwareIssuesApiProvider);
    // Creating an issue answers with its key, which starts with the project's prefix. The issue is
    // put into the epic created above.
    const std::optional<QString> key =
        test::waitFor(issues->create(kProject, NewIssue{.name = QStringLiteral("Search box"), .epicId = after[3].id}));
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->startsWith(QStringLiteral("TLW-")));

    const auto sprints = api(sprintsApiProvider);
    const QList<Sprint> list = test::waitFor(sprints->list(kProject));
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(list[1].status, SprintStatus::active);
    EXPECT_EQ(list[1].goal, QStringLiteral("Ship the sign-up flow"));
    // The same rule as in the app picks the destination, here over a live list; the active sprint
    // itself is excluded.
    const QList<Sprint> next = completionDestinations(list, list[1].id);
    ASSERT_FALSE(next.isEmpty());
    // Completing also starts the destination sprint, and the answer carries its name.
    const SprintCompletion done = test::waitFor(sprints->complete(kProject, list[1].id, next[0].id));
    EXPECT_EQ(done.startedSprint, next[0].name);
    EXPECT_THROW(test::waitFor(sprints->start(kProject, list[1].id)), RequestException);  // completed now
    test::waitFor(sprints->create(kProject, QStringLiteral("Polish")));
    // Only the new sprint changes the count, as a completed sprint stays in the list.
    EXPECT_EQ(test::waitFor(sprints->list(kProject)).size(), list.size() + 1);
}

TEST_F(PlanningStandinTest, ConfidenceExportsAndReports) {
    const auto confidence = api(deliveryConfidenceApiProvider);
    EXPECT_EQ(test::waitFor(confidence->get(kProject)).status, QStringLiteral("amber"));
    // The update has no answer to check, so the value is read back and compared as a whole record.
    test::waitFor(confidence->update(kProject, DeliveryConfidence{.note = std::nullopt, .status = QStringLiteral("green")}));
    EXPECT_EQ(test::waitFor(confidence->get(kProject)), (DeliveryConfidence{.note = std::nullopt, .status = "green"}));

    const auto exports = api(taskExportApiProvider);
    // This choice of flags is answered with the file itself, while the one with every flag on is
    // queued as a job. ExportResult covers both outcomes, so each is checked before its content is
    // used.
    const ExportResult file = test::waitFor(exports->create(kProject, false, false, true));
    ASSERT_TRUE(file.isFile());
    EXPECT_EQ(file.fileName, QStringLiteral("TLW-tasks.csv"));
    // The header has to be the very first bytes, with nothing such as a byte order mark ahead of
    // it.
    EXPECT_TRUE(file.bytes->startsWith("\"Key\""));
    const ExportResult queued = test::waitFor(exports->create(kProject, true, true, true));
    ASSERT_TRUE(queued.job);
    EXPECT_TRUE(queued.job->isProcessing());
    // This read is itself the first look at the queued job. Without it the next read would be the
    // first, and the job would not be ready yet.
    EXPECT_EQ(test::waitFor(exports->list(kProject)).size(), 2);
    const QList<ExportJob> jobs = test::waitFor(exports->list(kProject));  // ready after the second look
    EXPECT_TRUE(jobs[1].canDownload);
    // The address is requested only once the job can be downloaded.
    EXPECT_EQ(test::waitFor(exports->downloadUrl(kProject, jobs[1].id)).scheme(), QStringLiteral("http"));

    const auto reports = api(softwareReportsApiProvider);
    // No sprint id is given, so the service chooses which sprint to report on.
    const SprintReport sprint = test::waitFor(reports->sprint(kProject, std::nullopt));
    ASSERT_TRUE(sprint.sprint);
    EXPECT_FALSE(sprint.sprints.isEmpty());
    EXPECT_FALSE(test::waitFor(reports->flow(kProject)).statuses.isEmpty());
    EXPECT_TRUE(test::waitFor(reports->cycle(kProject)).median);
    // Kept in a variable because the same definition is previewed, saved and then compared with
    // what the service returns.
    const CustomReportDefinition byStatus{.filter = CustomReportFilter::all, .group = CustomReportGroup::status,
                                          .metric = CustomReportMetric::count, .source = CustomReportSource::items};
    EXPECT_FALSE(test::waitFor(reports->previewCustomReport(kProject, byStatus)).rows.isEmpty());
    const CustomReport created = test::waitFor(
        reports->createCustomReport(kProject, byStatus, "By status", CustomReportVisibility::project, CustomReportVisual::table));
    // The whole definition must survive the trip through its wire words and back.
    EXPECT_EQ(created.definition, byStatus);
    EXPECT_TRUE(test::waitFor(reports->customReportData(kProject, created.id)).total);
    test::waitFor(reports->deleteCustomReport(kProject, created.id));
    // One report is left after the delete, the seeded one, which shows that only the created
    // report was removed.
    EXPECT_EQ(test::waitFor(reports->customReports(kProject)).size(), 1);
}

TEST_F(PlanningStandinTest, ReleasesRoadmapAndRecurringList) {
    const auto releases = api(releasesApiProvider);
    const QList<ProjectRelease> list = test::waitFor(releases->list(kProject));
    ASSERT_EQ(list.size(), 2);
    // The day is passed in rather than read inside the function, so the verdict depends only on
    // its arguments.
    EXPECT_EQ(releaseConfidence(list[0], QDate::currentDate()), ReleaseConfidence::released);
    // The suggestion is worked out from the names in the list, and the release created next uses
    // it.
    EXPECT_EQ(suggestNextReleaseName(list), QStringLiteral("v1.2.0"));
    const ProjectRelease next = test::waitFor(releases->create(kProject, "v1.2.0", std::nullopt, QStringLiteral("2030-01-01")));
    const QList<ReleaseItem> available = test::waitFor(releases->available(kProject));
    ASSERT_FALSE(available.isEmpty());
    // The answer is the number of items added, here the one that was sent.
    EXPECT_EQ(test::waitFor(releases->addItems(kProject, next.id, {available[0].id})), 1);
    EXPECT_EQ(test::waitFor(releases->items(kProject, next.id)).size(), 1);
    // Takes the item out again while the release is still open, so it is released empty.
    test::waitFor(releases->removeItem(kProject, next.id, available[0].id));
    test::waitFor(releases->markReleased(kProject, next.id));
    // Releasing is a one-time step; the second attempt is refused and reaches the caller as a
    // RequestException.
    EXPECT_THROW(test::waitFor(releases->markReleased(kProject, next.id)), RequestException);

    const auto roadmap = api(roadmapApiProvider);
    const QList<RoadmapPhase> phases = test::waitFor(roadmap->phases(kProject));
    // With a single phase the reversed order would equal the original, and the check below would
    // prove nothing.
    ASSERT_GE(phases.size(), 2);
    QList<QString> reversed;
    // Prepending each id builds the list back to front, without touching the original that is
    // compared later.
    for (const RoadmapPhase& p : phases) reversed.prepend(p.id);
    test::waitFor(roadmap->reorderPhases(kProject, reversed));
    EXPECT_EQ(test::waitFor(roadmap->phases(kProject)).front().id, phases.back().id);
    const QList<RoadmapTask> tasks = test::waitFor(roadmap->tasks(kProject, RoadmapGroup::phase));
    ASSERT_FALSE(tasks.isEmpty());
    test::waitFor(roadmap->setTaskDates(tasks[0].id, "2030-01-02", "2030-01-03"));
    // The dates are read back under another grouping, which shows they belong to the task and not
    // to the grouped view. The task is expected to come first in both.
    EXPECT_EQ(test::waitFor(roadmap->tasks(kProject, RoadmapGroup::status))[0].start, QStringLiteral("2030-01-02"));

    const auto recurring = api(recurringTasksApiProvider);
    // A default query, so the first page without filters.
    const RecurringPage page = test::waitFor(recurring->page(RecurringQuery()));
    EXPECT_EQ(page.total, 10);  // three planning rows and seven more schedules
    EXPECT_EQ(page.rows[0].type, RepeatType::weekly);
    EXPECT_FALSE(test::waitFor(recurring->members()).isEmpty());
}

TEST_F(PlanningStandinTest, PlannerAndWorkload) {
    const auto planner = api(plannerApiProvider);
    const QList<TimelineProject> projects = test::waitFor(planner->projects());
    ASSERT_FALSE(projects.isEmpty());
    const QList<PlannerMember> members = test::waitFor(planner->members());
    ASSERT_FALSE(members.isEmpty());
    // The range is wide enough to take in the seeded tasks whatever day the test runs, and the
    // empty filters do not narrow it.
    const PlannerQuery wide{.firstDay = "2020-01-01", .lastDay = "2035-12-31", .projectIds = {}, .memberIds = {}};
    const QList<PlannerTask> tasks = test::waitFor(planner->tasks(wide));
    ASSERT_FALSE(tasks.isEmpty());
    // A Monday to Sunday week with fixed dates, so the weekday checks do not shift with the
    // calendar.
    const PlannerQuery week{.firstDay = "2026-01-05", .lastDay = "2026-01-11", .projectIds = {}, .memberIds = {}};
    const PlannerCapacity capacity = test::waitFor(planner->capacity(week));
    EXPECT_EQ(capacity.find(members[0].id, QStringLiteral("2026-01-05"))->hours, 8);
    // 10 January 2026 is a Saturday. A day off has an entry with 0 hours rather than no entry.
    // This has to be read before the settings below turn Saturday into a working day.
    EXPECT_EQ(capacity.find(members[0].id, QStringLiteral("2026-01-10"))->hours, 0);

    PlannerSettings settings = test::waitFor(planner->settings());
    // Day 6 is Saturday, as Monday counts as 1.
    settings.workingDays.insert(6);
    settings.hoursPerDay = 6;
    test::waitFor(planner->saveSettings(settings));
    // Comparing whole records shows that both changes were saved and that nothing else moved.
    EXPECT_EQ(test::waitFor(planner->settings()), settings);
    test::waitFor(planner->setTaskDates(tasks[0].id, "2030-02-01", "2030-02-02"));
    // The end lies a day before the start, and the service refuses the range.
    EXPECT_THROW(test::waitFor(planner->setTaskDates(tasks[0].id, "2030-02-03", "2030-02-02")), RequestException);
    test::waitFor(planner->setProjectDates(projects[0].id, "2030-01-01", "2030-12-31"));

    const auto workload = api(projectWorkloadApiProvider);
    const QList<WorkloadMember> load =
        test::waitFor(workload->members(WorkloadQuery{.projectId = kProject, .firstDay = "2020-01-01", .lastDay = "2035-01-01"}));
    ASSERT_FALSE(load.isEmpty());
    EXPECT_FALSE(load[0].tasks.isEmpty());
    // Saturday appears here because of the planner settings saved above, so the workload takes its
    // working days from the same place and this check must follow the save.
    EXPECT_EQ(load[0].workingDays, (QSet<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PlanningStandinTest, GithubLinksBranchesAndEvents) {
    const auto github = api(githubApiProvider);
    // Not const, because it is read again after the changes to compare the stored state.
    GithubProjectRepos repos = test::waitFor(github->projectRepositories(kProject));
    ASSERT_EQ(repos.linked.size(), 1);
    // withStatus returns a changed copy, so repos still holds the old mapping until it is read
    // again.
    const GithubLinkedRepo mapped = repos.linked[0].withStatus(GithubTransition::prMerged, repos.statuses.last().id);
    test::waitFor(github->setStatusMap(kProject, mapped));
    // A base branch of spaces only clears the setting, which reads back as an empty string.
    test::waitFor(github->setBaseBranch(kProject, mapped.id, "  "));
    repos = test::waitFor(github->projectRepositories(kProject));
    EXPECT_EQ(repos.linked[0].statusMap, mapped.statusMap);
    EXPECT_EQ(repos.linked[0].baseBranch, QString());
    // Linking one of the available repositories brings the linked count from 1 to 2.
    test::waitFor(github->linkRepository(kProject, repos.available[0].id));
    EXPECT_EQ(test::waitFor(github->projectRepositories(kProject)).linked.size(), 2);

    // Branch calls take the repository's id, while the settings calls above take the id of its
    // link to the project.
    const GithubRepoBranches branches = test::waitFor(github->repositoryBranches(kTask, mapped.repositoryId));
    EXPECT_EQ(branches.defaultBranch, QStringLiteral("main"));
    const GithubCreatedBranch created = test::waitFor(github->createBranch(kTask, "main", "feature/tlw-1-x", mapped.repositoryId));
    EXPECT_TRUE(created.checkoutCommand.contains(QStringLiteral("feature/tlw-1-x")));
    // Turns a refused branch into its failure kind. If the call succeeds, it returns generic,
    // which neither expectation below accepts, so a missing refusal still fails the test.
    const auto failureOf = [&](QString base, QString name) {
        try {
            test::waitFor(github->createBranch(kTask, base, name, mapped.repositoryId));
        } catch (const GithubBranchException& error) {
            return error.failure();
        }
        return GithubBranchFailure::generic;
    };
    // The name was taken by the branch created above, so this case depends on that call.
    EXPECT_EQ(failureOf("main", "feature/tlw-1-x"), GithubBranchFailure::exists);
    // The new name is free, so only the missing base can cause the refusal.
    EXPECT_EQ(failureOf("gone", "feature/other"), GithubBranchFailure::baseMissing);
    const GithubTaskDevelopment dev = test::waitFor(github->taskDevelopment(kTask));
    // One branch was there from the start and one was created; the two refused attempts left
    // nothing behind.
    EXPECT_EQ(dev.branches.size(), 2);
    test::waitFor(github->removeTaskLink(kTask, dev.branches[0].linkId));

    const GithubSyncStatus status = test::waitFor(github->syncStatus());
    ASSERT_EQ(status.failed.size(), 1);
    // Retrying the only failed event empties the failed list on the next read.
    test::waitFor(github->retryEvent(status.failed[0].id));
    EXPECT_TRUE(test::waitFor(github->syncStatus()).failed.isEmpty());
    EXPECT_EQ(test::waitFor(github->installUrl(kProject)).scheme(), QStringLiteral("https"));
}

TEST_F(PlanningStandinTest, ProjectFilesUploadWithProgressToTheEnd) {
    // The directory and its file are deleted when this goes out of scope, which is after the
    // upload has ended.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(250000, 'n'));
    // Closing writes out the buffered bytes; uploading before that could send a shorter file and
    // break the size check below.
    file.close();

    const auto files = api(teamFilesApiProvider);
    // The same query is used before and after the upload, so the two pages can be compared
    // directly.
    const ProjectFilesQuery query{.projectId = kProject, .page = 1, .size = 20, .search = QString(), .sort = "name", .isAscending = true};
    const ProjectFilesPage before = test::waitFor(files->projectFiles(query));
    QList<double> progress;
    // The callback writes to a local by reference. That holds because waitFor returns only when
    // the upload is over.
    test::waitFor(files->upload(kProject, PickedFile{.path = file.fileName()}, [&](double f) { progress << f; }));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    // Progress may repeat a value but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const ProjectFilesPage after = test::waitFor(files->projectFiles(query));
    // Compared with the earlier page rather than fixed numbers: one more file and exactly 250000
    // more bytes.
    EXPECT_EQ(after.fileCount, before.fileCount + 1);
    EXPECT_EQ(after.storageUsed, before.storageUsed + 250000);
    // Found by name, because the page is sorted and the new file's position depends on the seeded
    // names.
    const auto uploaded = std::find_if(after.files.begin(), after.files.end(), [](const TeamFile& f) { return f.name == "notes.txt"; });
    ASSERT_NE(uploaded, after.files.end());
    // The service names the uploader after the account signed in by SetUp.
    EXPECT_EQ(uploaded->uploadedBy, QStringLiteral("Ada Lindqvist"));
    EXPECT_EQ(test::waitFor(files->downloadUrl(*uploaded, TeamFilesKind::project)).scheme(), QStringLiteral("http"));
    // Removing the file also brings the project back to its seeded files, which the last count in
    // this test relies on.
    test::waitFor(files->remove(*uploaded, TeamFilesKind::project));

    // The blank text is the description; it reads back as absent below rather than as spaces.
    test::waitFor(files->addLink(kProject, "  ", "Docs", "https://docs.example.com"));
    TeamFilesQuery links{.kind = TeamFilesKind::links, .page = 1, .size = 20, .search = "docs", .projectId = kProject,
                         .fileType = std::nullopt, .uploadedBy = std::nullopt};
    const TeamFilesPage found = test::waitFor(files->page(links));
    ASSERT_EQ(found.links.size(), 1);
    EXPECT_FALSE(found.links[0].description);
    EXPECT_TRUE(found.files.isEmpty());
    test::waitFor(files->updateLink(kProject, found.links[0].id, "Manual", "Docs", "https://docs.example.com/v2"));
    test::waitFor(files->deleteLink(found.links[0]));
    // The same search that found the link must now come back empty.
    EXPECT_TRUE(test::waitFor(files->page(links)).links.isEmpty());
    EXPECT_FALSE(test::waitFor(files->uploaders()).isEmpty());
    TeamFilesQuery projectFiles = links;
    // The copy keeps the project and paging but has to drop the search, or the count would cover
    // only matching files.
    projectFiles.kind = TeamFilesKind::project, projectFiles.search.clear();
    // Three seeded files; the uploaded one is gone by now.
    EXPECT_EQ(test::waitFor(files->page(projectFiles)).total, 3);
}

TEST_F(PlanningStandinTest, AnImportJobRunsToItsEnd) {
    const auto imports = api(importsApiProvider);
    const QString job = test::waitFor(imports->createJob(ImportSource::asana));
    // A job starts without a connection, and asking for one gives an empty result instead of an
    // error.
    EXPECT_FALSE(test::waitFor(imports->asanaConnection(job)));  // not consented yet
    const QUrl consent = test::waitFor(imports->asanaAuthUrl(job));
    EXPECT_EQ(consent.scheme(), QStringLiteral("http"));
    // Asking for the consent address alone must not connect the job.
    EXPECT_FALSE(test::waitFor(imports->asanaConnection(job)));  // the consent page was not opened yet
    ASSERT_EQ(standin->send("GET", consent.path()).status, 200);  // as the browser opens it
    const std::optional<AsanaConnection> connection = test::waitFor(imports->asanaConnection(job));
    ASSERT_TRUE(connection);
    const ImportSourceItem project = connection->projects[0];
    // The target, options, source and mapping are stored on the job one by one before the commit,
    // which then only needs a reference to the source.
    test::waitFor(imports->setTarget(job, kProject));
    test::waitFor(imports->setOptions(job, true));
    test::waitFor(imports->setSource(job, ImportSourceRef{.workspaceId = project.workspaceId, .projectId = project.id,
                                                          .projectKey = std::nullopt, .projectName = project.name}));
    test::waitFor(imports->autoMap(job, std::nullopt));
    // The token comes from the connection read above, so this step cannot run before consent.
    JsonMap reference{{"provider", "asana"}, {"token", connection->token}, {"projectId", project.id}};
    test::waitFor(imports->ingestAndCommit(job, reference));
    QStringList seen;
    // Asks for progress at most five times and stops at success. The empty check comes first
    // because last() must not be called on an empty list. Here the third answer is "success", so
    // the loop ends with two tries unused.
    for (int i = 0; i < 5 && (seen.isEmpty() || seen.last() != "success"); ++i) seen << test::waitFor(imports->progress(job)).status;
    EXPECT_EQ(seen, (QStringList{"running", "running", "success"}));

    const QString csv = test::waitFor(imports->createCsvJob());
    test::waitFor(imports->setTarget(csv, kProject));
    // The file's text goes in directly, with its column and status mappings; its one data row has
    // the name One and the status Done.
    test::waitFor(imports->ingest(csv, "Name,Status\nOne,Done\n", {CsvColumnMapping{"Name", "key"}},
                                  {CsvStatusMapping{"Done", "Done"}}, {}));
    // Only a single look is taken, so the job is still running, as the first job was at its first
    // look.
    EXPECT_EQ(test::waitFor(imports->progress(csv)).status, QStringLiteral("running"));
    // Empty credentials are refused, while the same call with values in the last line returns the
    // projects.
    EXPECT_THROW(test::waitFor(imports->jiraProjects(job, "", "", "")), RequestException);
    const QList<ImportSourceItem> boards = test::waitFor(imports->mondayBoards(job, "t"));
    EXPECT_EQ(boards[0].id, QStringLiteral("42"));
    EXPECT_EQ(test::waitFor(imports->jiraProjects(job, "acme", "a@b.c", "t"))[1].name, QStringLiteral("OPS"));
}

}  // namespace
}  // namespace tallowen
