// The rules behind the project header's dialogs: the template name rule, the default name, the quick
// selections and what a save sends; the count of template tasks to import.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/json/json_reader.h"
#include "core/state/state.h"
#include "desktop/pages/project/header/import_task_template_dialog.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "desktop/pages/project/header/save_as_template_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_subscription.h"
#include "features/tasks/data/task_socket.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// Checks the rules behind the two template dialogs as plain function calls, and the header's own
// work over a container whose transport and socket are fakes. The rule tests need no container;
// they compare names, selections and include flags with fixed expectations. The fixture's tests
// must call start first, because the container is null until then, and afterwards they read from
// the shared fakes what was sent. The English texts are loaded once into a function static and
// handed out by reference, so the expected messages come from the same object the validator is
// given.
const AppLocalizations& headerTexts() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

TEST(SaveTemplateRules, NameRuleOnTheTrimmedName) {
    const AppLocalizations& l10n = headerTexts();
    struct Case {
        QString name;
        std::optional<QString> message;
    };
    // The accepted length after trimming is 3 to 49. "  ab  " is six characters as typed but two
    // when trimmed, so it is too short, while 49 letters between two blanks are 51 as typed and
    // still pass.
    const QList<Case> cases{
        {QStringLiteral("   "), l10n.satNameRequired()},
        {QString(), l10n.satNameRequired()},
        {QStringLiteral("  ab  "), l10n.satNameMin()},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral(" ") + QString(49, u'x') + QStringLiteral(" "), std::nullopt},
        {QString(50, u'x'), l10n.satNameMax()},
        // Counted in characters: two emoji are two characters, not four code units.
        {QStringLiteral("\U0001F600\U0001F600"), l10n.satNameMin()},
    };
    for (const Case& c : cases) EXPECT_EQ(validateTemplateName(l10n, c.name), c.message) << c.name.toStdString();
}

TEST(SaveTemplateRules, DefaultNameUsesUsEnglishDate) {
    // Built in the system's own time zone, so a conversion to local time cannot move it off 15
    // December on a machine in another zone.
    const QDateTime fifteenth(QDate(2026, 12, 15), QTime(10, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(defaultTemplateName(QStringLiteral("Website"), fifteenth), QStringLiteral("Website - Dec 15"));
    // Without a project name the separator's leading blank goes with the trim.
    EXPECT_EQ(defaultTemplateName(QString(), fifteenth), QStringLiteral("- Dec 15"));
}

TEST(SaveTemplateRules, ItemsAndQuickSelections) {
    const QList<SaveTemplateItem>& items = saveTemplateItems();
    // Asserted, not expected, because positions up to 15 are read below and a shorter list would
    // stop the whole run there.
    ASSERT_EQ(items.size(), 23);
    // The project's "labels" and the task's "labels" are two items.
    EXPECT_EQ(items.at(2).id(), QStringLiteral("labels"));
    // The "task:" prefix keeps the two apart as keys of one selection map; without it, switching
    // one would switch the other.
    EXPECT_EQ(items.at(15).id(), QStringLiteral("task:labels"));
    // Nineteen is three project items, five settings and eleven task items. Custom columns,
    // project manager, budget and the task's assignees start off.
    EXPECT_EQ(templateItemsOn(initialTemplateSelection()), 19);
    EXPECT_EQ(templateItemsOn(initialTemplateSelection(), QStringLiteral("settings")), 5);
    EXPECT_EQ(templateItemsOn(quickTemplateSelection(TemplateQuickSelect::all)), 23);
    // Locked items stay on: essential and none give the same four.
    EXPECT_EQ(templateItemsOn(quickTemplateSelection(TemplateQuickSelect::none)), 4);
    EXPECT_EQ(quickTemplateSelection(TemplateQuickSelect::none), quickTemplateSelection(TemplateQuickSelect::essential));
    // A locked item is on even when the selection says otherwise.
    SaveTemplateSelection odd;
    // The map holds this single entry, so the answer below cannot come from a default for a
    // missing key.
    odd.insert(QStringLiteral("task:status"), false);
    EXPECT_TRUE(saveTemplateItemOn(items.at(13), odd));
}

TEST(SaveTemplateRules, IncludesLeaveOutNameAndPriority) {
    SaveTemplateSelection selection = initialTemplateSelection();
    // Both entries are flipped against the initial selection, budget from off to on and phase from
    // on to off, so the flags below are shown to follow the selection and not the defaults.
    selection[QStringLiteral("settings:budget")] = true;
    selection[QStringLiteral("task:phase")] = false;
    const SaveTemplateIncludes includes = saveTemplateIncludes(selection);
    // Joins the flags in the order they are held, so the comparisons pin the order of the keys as
    // well as their values.
    const auto keys = [](const IncludeFlags& flags) {
        QStringList on;
        for (const auto& [key, value] : flags) on.append(key + (value ? QStringLiteral("=1") : QStringLiteral("=0")));
        return on.join(u' ');
    };
    // The 23 items give 21 flags: 4 for the project, 7 for the settings and 10 for the task.
    EXPECT_EQ(keys(includes.project).toStdString(), "statuses=1 phases=1 labels=1 customColumns=0");
    EXPECT_EQ(keys(includes.settings).toStdString(), "category=1 projectManager=0 estimatedWorkingDays=1 "
                                                      "estimatedManDays=1 hoursPerDay=1 advanced=1 budget=1");
    EXPECT_EQ(keys(includes.task).toStdString(), "status=1 phase=0 labels=1 estimation=1 description=1 subtasks=1 "
                                                  "assignees=0 recurrence=1 dependencies=1 billable=1");
}

TEST(ImportTemplateRules, CountsEveryDescendant) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"([
        {"name": "A", "total_minutes": 60, "sub_tasks": [
            {"name": "A1", "total_minutes": 30, "sub_tasks": [{"name": "A1a", "total_minutes": "45"}]}]},
        {"name": "B", "total_minutes": 20}])"));
    QList<TemplateTask> tasks;
    for (const JsonValue entry : doc.root().items()) tasks.append(TemplateTask::fromJson(entry));
    // A, A1, A1a and B: the nested ones count as much as the top level.
    EXPECT_EQ(templateTaskCount(tasks), 4);
    // The minutes of A1a arrive as the text "45" and are read as a number.
    EXPECT_EQ(tasks.at(0)->subTasks.at(0)->subTasks.at(0)->totalMinutes, 45);
    // Removing A takes A1 and A1a with it, which leaves B alone.
    tasks.removeAt(0);
    EXPECT_EQ(templateTaskCount(tasks), 1);
    EXPECT_EQ(templateTaskCount({}), 0);
}

// The header's work over a scripted service and socket: the plain task it creates, and a person without a
// team-member id, whose subscription change sends nothing.
class HeaderWorkTest : public ::testing::Test {
protected:
    // The overrides go into the options before the container is built from them. The team-member
    // id is the one thing the tests vary about the signed-in person.
    void start(std::optional<QString> teamMemberId) {
        transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t"})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
            {.id = QStringLiteral("u1"), .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1"),
             .teamMemberId = teamMemberId})));
        container = std::make_unique<Container>(std::move(options));
    }
    // Both fakes are declared before the container, so the container is destroyed first and they
    // outlive it.
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeTaskSocket> socket = std::make_shared<test::FakeTaskSocket>();
    std::unique_ptr<Container> container;
};

TEST_F(HeaderWorkTest, UntitledTaskGoesOverTheSocketAsTheSignedInPerson) {
    start(QStringLiteral("m1"));
    // The fake is prepared before the call, because the wait below ends only once the create has
    // been answered.
    socket->autoAnswer = true;
    socket->createdId = QStringLiteral("t9");
    const QString id = test::waitFor(createUntitledProjectTask(*container, QStringLiteral("p1"), QStringLiteral("Untitled Task")));
    EXPECT_EQ(id, QStringLiteral("t9"));
    ASSERT_NE(socket->last(), nullptr);
    EXPECT_EQ(socket->last()->command, QStringLiteral("create"));
    // Name, project, reporter, team; no status, priority, phase, end date, parent or description.
    EXPECT_EQ(socket->last()->args.mid(0, 4),
              QStringList({QStringLiteral("Untitled Task"), QStringLiteral("p1"), QStringLiteral("u1"), QStringLiteral("team1")}));
    // From the fifth argument on, a dash marks a value that was left unset.
    for (const QString& unset : socket->last()->args.mid(4)) EXPECT_EQ(unset, QStringLiteral("-"));
}

TEST_F(HeaderWorkTest, NoTeamMemberIdSendsNothing) {
    start(std::nullopt);
    test::waitFor(setProjectSubscription(*container, QStringLiteral("p1"), true));
    // Not even the token request is made, so the call ends before it reaches the transport.
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_TRUE(socket->calls.empty());
}

}  // namespace
}  // namespace tallowen
