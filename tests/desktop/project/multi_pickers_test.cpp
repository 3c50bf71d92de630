// The assignee and label sheets: which members and labels a search keeps, when a label can be created, and
// the sheets over a scripted service: what each tap sends, that checks follow the task at once and go back
// when the service refuses, and that a creation blocks a second one while it runs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_text_field.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Tests the pickers on two levels: the search and creation rules as plain functions over lists
// built in memory, and the sheets as widgets that load through a fake transport and send their
// changes over a fake socket. A socket call stays open until the test lets it fail or succeed, so
// the state between a tap and its answer can be read. In the sheet tests, open builds a picker and
// waits for its rows, and settle passes events and container updates on before the checks.
TaskMember pickerMember(const char* id, const char* name, const char* email = nullptr) {
    TaskMemberFields f;
    f.teamMemberId = QString::fromLatin1(id);
    f.name = QString::fromUtf8(name);
    if (email) f.email = QString::fromLatin1(email);
    return TaskMember(f);
}

// The colour is left unset, since the rule tests look at names and ids only.
TaskLabel pickerLabel(const char* id, const char* name) {
    return TaskLabel({.id = QString::fromLatin1(id), .name = QString::fromUtf8(name)});
}

// Handed to the container by address below, so it lives at namespace scope and outlasts each
// test's container.
const FutureProvider<int> pickerHomeTasks([](Ref) -> QCoro::Task<int> { co_return 0; });

// The task is assigned to m1 and to "gone", who is no member of the project any more.
const QByteArray kPickerTask = R"({"done": true, "body": {"task": {"id": "t1", "name": "Plan", "project_id": "p1",
    "status_id": "s1", "assignees": ["m1", "gone"], "labels": [{"id": "l1", "name": "Bug", "color_code": "#e53935"}]}}})";
// The search tests lean on these entries: "navy" is in Grace's address but not in her name. The
// invited person is there to be left out, and Alan has no address at all.
const QByteArray kPickerMembers = R"({"done": true, "body": [
    {"id": "m1", "name": "Ada Lovelace", "email": "ada@demo.test"},
    {"id": "m2", "name": "Grace Hopper", "email": "grace@navy.test"},
    {"id": "m3", "name": "Invited Person", "is_pending": true},
    {"id": "m4", "name": "Alan Turing"}]})";
const QByteArray kPickerLabels = R"({"done": true, "body": [
    {"id": "l1", "name": "Bug", "color_code": "#e53935"}, {"id": "l2", "name": "Feature", "color_code": "#43a047"}]})";

class MultiPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/info"), FakeReply::json(200, kPickerTask));
        transport->on("GET", QStringLiteral("/api/v1/team-members/all"), FakeReply::json(200, kPickerMembers));
        // Answered by a function and not by a fixed reply, so that loads can be counted; the
        // creation test waits for this count to rise.
        transport->on("GET", QStringLiteral("/api/v1/labels"), [this](const HttpRequest&) {
            ++labelLoads;
            return FakeReply::json(200, kPickerLabels);
        });
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"),
                      FakeReply::json(200, R"({"done": true, "body": {"groups": []}})"));
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&pickerHomeTasks));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
            {.id = QStringLiteral("u1"), .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1")})));
        container = std::make_unique<Container>(std::move(options));
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);  // the notices' host holds the content
        window->resize(600, 800);
    }
    void TearDown() override {
        // Calls still open are failed and settled while the window and the container exist, so
        // nothing that waits for an answer resumes after they are gone.
        socket->failOpen();
        settle();
        // The pickers in the window were built on a reference to the container, so the window goes
        // first.
        window.reset();
        container.reset();
    }
    void settle() {
        // One step can set off the next: an event finishes a reply, flush passes the change on,
        // and widgets then post new events. The fixed number of rounds ends even if events keep
        // coming; longer waits belong in waitUntil.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            // The check allows for a call while there is no container, before it is built or after
            // it is reset.
            if (container) container->flush();
        }
    }
    // Builds a picker for task t1 of project p1 as a child of the content widget and returns it
    // once its rows have loaded. The wait uses EXPECT because gtest's ASSERT macros need a
    // function that returns void; after a timeout the caller therefore still gets a picker, but
    // one without rows.
    template <class Picker>
    Picker* open() {
        auto* picker = new Picker(*container, TaskDetailKey{QStringLiteral("p1"), QStringLiteral("t1")}, content);
        picker->resize(480, 640);
        window->QWidget::show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return !picker->rows().isEmpty();
        }, 5000));
        return picker;
    }
    // Puts title and check into one text, such as "Ada Lovelace ✓", so a single list comparison
    // covers order, names and checks.
    static QStringList titles(const QList<TaskPickRow*>& rows) {
        QStringList out;
        for (TaskPickRow* row : rows) out << row->title() + (row->isChecked() ? QStringLiteral(" ✓") : QString());
        return out;
    }
    // Types the text over what the field holds (an empty text clears it), as a person does.
    void search(TlSearchField* field, const QString& text) {
        field->lineEdit()->selectAll();
        // keyClicks sends nothing for an empty text and would leave the old search in place, so
        // the selected text is deleted by key.
        if (text.isEmpty()) QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        else QTest::keyClicks(field->lineEdit(), text);
        settle();
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    // Owned by the window, so the pointer is valid only until TearDown resets it.
    QWidget* content = nullptr;
    int labelLoads = 0;
};

}  // namespace

TEST(MultiPickerRules, SearchesMatchNamesInEitherCase) {
    const QList<TaskMember> members = {pickerMember("m1", "Ada Lovelace", "ada@demo.test"),
                                       pickerMember("m2", "Grace Hopper", "grace@navy.test")};
    const auto names = [&](const QString& query) {
        QStringList out;
        for (const TaskMember& m : matchingMembers(members, query)) out << m->name;
        return out;
    };
    // An empty search keeps all members, in the order given.
    EXPECT_EQ(names(QString()), (QStringList{"Ada Lovelace", "Grace Hopper"}));
    // The search is trimmed and compared without regard to case: "  LOVE " becomes "love", which
    // is found inside "Lovelace".
    EXPECT_EQ(names(QStringLiteral("  LOVE ")), (QStringList{"Ada Lovelace"}));
    EXPECT_EQ(names(QStringLiteral("navy")), QStringList());  // e-mail addresses are not searched
    const QList<TaskLabel> labels = {pickerLabel("l1", "Bug"), pickerLabel("l2", "Debugging")};
    // A match may lie anywhere in the name, so "BUG" finds "Debugging" as well as "Bug".
    EXPECT_EQ(matchingLabels(labels, QStringLiteral("BUG")).size(), 2);
    EXPECT_EQ(matchingLabels(labels, QStringLiteral("deb")).first()->id, QStringLiteral("l2"));
}

TEST(MultiPickerRules, WhenALabelCanBeCreated) {
    // An optional with a list in it means loaded, and an empty optional means not loaded yet.
    // Until the labels are known, a name cannot be ruled out as a duplicate, so nothing is
    // offered.
    const std::optional<QList<TaskLabel>> loaded = QList<TaskLabel>{pickerLabel("l1", "Bug")};
    // The limit is 30 characters, counted after trimming: 30 pass, the same 30 with two spaces on
    // either side (34 typed) pass too, and 31 are too long.
    const QString thirty(30, u'x');
    struct Case {
        QString query;
        std::optional<QList<TaskLabel>> labels;
        LabelCreateOffer offer;
    };
    const QList<Case> cases = {
        {QStringLiteral("Urgent"), loaded, LabelCreateOffer::create},
        {QStringLiteral("bUG"), loaded, LabelCreateOffer::none},       // an existing name but for case
        {QStringLiteral("   "), loaded, LabelCreateOffer::none},       // blank
        {QStringLiteral("Urgent"), std::nullopt, LabelCreateOffer::none},  // labels still loading
        {thirty, loaded, LabelCreateOffer::create},
        {QStringLiteral("  ") + thirty + QStringLiteral("  "), loaded, LabelCreateOffer::create},  // ends trimmed
        {thirty + u'y', loaded, LabelCreateOffer::tooLong},
    };
    for (const Case& c : cases) EXPECT_EQ(labelCreateOffer(c.query, c.labels), c.offer) << c.query.toStdString();
}

TEST_F(MultiPickersTest, AssigneeSheetShowsMembersChipsAndTheCount) {
    auto* picker = open<TaskAssigneesPicker>();
    // Pending invitations are no members; the count holds the id of a former member, who has no chip.
    EXPECT_EQ(titles(picker->rows()), (QStringList{"Ada Lovelace ✓", "Grace Hopper", "Alan Turing"}));
    EXPECT_TRUE(picker->countPill()->isVisibleTo(picker));
    EXPECT_EQ(picker->countPill()->label(), QStringLiteral("2 selected"));
    ASSERT_EQ(picker->chips().size(), 1);
    // The chip shows the first name only, the row the full one.
    EXPECT_EQ(picker->chips().first()->text(), QStringLiteral("Ada"));

    search(picker->searchField(), QStringLiteral("  grace"));
    EXPECT_EQ(titles(picker->rows()), (QStringList{"Grace Hopper"}));
    search(picker->searchField(), QStringLiteral("navy"));
    EXPECT_TRUE(picker->rows().isEmpty());
    search(picker->searchField(), QString());
    // Back to three and not four, since the invited person stays out of the unfiltered list too.
    EXPECT_EQ(picker->rows().size(), 3);
}

TEST_F(MultiPickersTest, AssigneeTapsSendAtOnceAndARefusalGoesBack) {
    auto* picker = open<TaskAssigneesPicker>();
    // Index 1 is Grace, after Ada. The pointer is read again after the tap, so the update has to
    // keep the row's widget and not build a new one.
    TaskPickRow* grace = picker->rows().at(1);
    QTest::mouseClick(grace, Qt::LeftButton);
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setAssignee")).size(), 1);
    const QStringList sent = socket->callsOf(QStringLiteral("setAssignee")).first()->args;
    EXPECT_TRUE(sent.contains(QStringLiteral("m2"))) << sent.join(u',').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("t1")));
    // Shown before the service answers: the row is checked, a chip and the count follow.
    EXPECT_TRUE(grace->isChecked());
    EXPECT_EQ(picker->chips().size(), 2);
    // The count rises from 2 to 3 because it still includes "gone", while only two of the three
    // have a chip.
    EXPECT_EQ(picker->countPill()->label(), QStringLiteral("3 selected"));

    // The call has been open since the tap; failing it now plays the refusal, and its message has
    // to turn up as the notice.
    socket->callsOf(QStringLiteral("setAssignee")).first()->fail(RequestException(QStringLiteral("Not allowed")));
    // The rows are read anew on each try, so the wait also works when the refusal rebuilds them.
    EXPECT_TRUE(waitUntil([&] {
        settle();
        return !picker->rows().at(1)->isChecked();
    }, 3000));
    EXPECT_EQ(picker->chips().size(), 1);
    EXPECT_EQ(window->noticeText(), QStringLiteral("Not allowed"));

    // The chip takes the member off again.
    picker->chips().first()->click();
    settle();
    // The refused call stays in the socket's record, so taking Ada off is the second one.
    ASSERT_EQ(socket->callsOf(QStringLiteral("setAssignee")).size(), 2);
    EXPECT_FALSE(picker->rows().at(0)->isChecked());
    // Only "gone" is left on the task, and that id has no chip.
    EXPECT_TRUE(picker->chips().isEmpty());
}

TEST_F(MultiPickersTest, LabelSheetTogglesAndCreatesOnce) {
    auto* picker = open<TaskLabelsPicker>();
    EXPECT_EQ(titles(picker->rows()), (QStringList{"Bug ✓", "Feature"}));
    ASSERT_EQ(picker->headingTags().size(), 1);
    // The search is still empty, so there is no name to offer.
    EXPECT_FALSE(picker->createRow()->isVisibleTo(picker));

    QTest::mouseClick(picker->rows().at(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("toggleLabel")).size(), 1);
    // Only the first two arguments are compared, the task and then the label; the rest are left
    // open.
    EXPECT_EQ(socket->callsOf(QStringLiteral("toggleLabel")).first()->args.mid(0, 2), (QStringList{"t1", "l2"}));
    EXPECT_TRUE(picker->rows().at(1)->isChecked());
    // The toggle has not been answered yet, so the heading follows the tap and not the reply.
    EXPECT_EQ(picker->headingTags().size(), 2);

    search(picker->searchField(), QStringLiteral("feature"));  // exists but for case: nothing to create
    EXPECT_FALSE(picker->createRow()->isVisibleTo(picker));
    search(picker->searchField(), QStringLiteral(" Urgent "));
    ASSERT_TRUE(picker->createRow()->isVisibleTo(picker));
    EXPECT_EQ(picker->createRow()->textLabel()->text(), QStringLiteral("Create “Urgent”"));
    // Nothing is settled between the two clicks, so the first has to mark the row busy before it
    // returns, or the second would go out as well.
    picker->createRow()->click();
    picker->createRow()->click();  // busy: not sent twice
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("createLabel")).size(), 1);
    // The name is sent trimmed, without the spaces typed around it.
    EXPECT_EQ(socket->callsOf(QStringLiteral("createLabel")).first()->args.at(1), QStringLiteral("Urgent"));
    EXPECT_TRUE(picker->isBusy());
    EXPECT_TRUE(picker->createRow()->isBusy());
    // Read before the call is answered, so that the load that follows the answer can be told from
    // earlier ones.
    const int loadsBefore = labelLoads;
    socket->callsOf(QStringLiteral("createLabel")).first()->succeed();
    EXPECT_TRUE(waitUntil([&] {
        settle();
        // Both have to hold: the sheet takes input again, and the labels have been requested
        // afresh.
        return !picker->isBusy() && labelLoads > loadsBefore;
    }, 3000));
    EXPECT_EQ(picker->searchField()->text(), QStringLiteral(" Urgent "));  // the search stays as typed

    // One character over the limit. The row stays in view to show the limit, unlike for an
    // existing name, where it is hidden.
    const QString tooLong(31, u'x');
    search(picker->searchField(), tooLong);
    ASSERT_TRUE(picker->createRow()->isVisibleTo(picker));
    EXPECT_TRUE(picker->createRow()->isTooLong());
    EXPECT_TRUE(picker->createRow()->limitLabel()->isVisibleTo(picker));
    picker->createRow()->click();
    settle();
    // Still the one call from "Urgent": the click on a name that is too long sends nothing.
    EXPECT_EQ(socket->callsOf(QStringLiteral("createLabel")).size(), 1);
}
