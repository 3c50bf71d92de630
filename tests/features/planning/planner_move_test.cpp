// A planner task move and its undo, step by step: the journal of date writes and assignment commands,
// and what is left when a step fails.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/planner/application/planner_task_move.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_socket.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// Records date writes in the shared journal; fails the n-th one when asked.
class JournalPlannerApi final : public PlannerApi {
public:
    // The base gets a null client, so a move may call nothing here but the overridden method.
    explicit JournalPlannerApi(std::shared_ptr<QStringList> journal) : PlannerApi(nullptr), journal_(std::move(journal)) {}
    QCoro::Task<> setTaskDates(QString taskId, QString start, QString end) const override {
        // Written before the throw, so a failed attempt stands in the journal too.
        journal_->push_back(QStringLiteral("dates %1 %2 %3").arg(taskId, start, end));
        if (failDates) throw NetworkException();
        co_return;
    }
    bool failDates = false;

private:
    std::shared_ptr<QStringList> journal_;
};

// Answers every assignment command at once and writes it to the journal; fails the commands named.
class JournalSocket final : public TaskSocket {
public:
    explicit JournalSocket(std::shared_ptr<QStringList> journal) : TaskSocket(nullptr), journal_(std::move(journal)) {}
    QCoro::Task<> setAssignee(bool assign, QString, QString reporterId, QString taskId, QString teamId,
                              QString memberId, std::optional<QString>) const override {
        // The same text is the journal line and the key looked up in failing, as in "assign bob".
        const QString line = QStringLiteral("%1 %2").arg(assign ? "assign" : "unassign", memberId);
        journal_->push_back(line);
        // These ids are the same for every command, so they are checked here and kept out of the
        // journal line.
        EXPECT_EQ(reporterId, QStringLiteral("u1"));
        EXPECT_EQ(teamId, QStringLiteral("team1"));
        EXPECT_EQ(taskId, QStringLiteral("t1"));
        if (failing.contains(line)) throw NetworkException();
        co_return;
    }
    QStringList failing;

private:
    std::shared_ptr<QStringList> journal_;
};

// Both fakes write to one journal, which makes the order between date writes and assignment
// commands visible. The task starts with ann, from 3 to 5 March, and the undo of a move leads back
// to that.
class PlannerMoveTest : public ::testing::Test {
protected:
    PlannerTask task() const {
        PlannerTask t;
        t.id = QStringLiteral("t1");
        t.projectId = QStringLiteral("p1");
        t.start = QStringLiteral("2025-03-03");
        t.end = QStringLiteral("2025-03-05");
        t.assigneeIds = TextSet{QStringLiteral("ann")};
        return t;
    }
    PlannerTaskMove move() const {
        return PlannerTaskMove(api, socket, AuthUser({.id = "u1", .teamId = QStringLiteral("team1")}));
    }
    // Empties the journal as it reads it, so the next check sees only later steps.
    QStringList take() { return std::exchange(*journal, {}); }

    // Must stay above api and socket: members are initialised in the order of declaration, and
    // both take this pointer.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::shared_ptr<JournalPlannerApi> api = std::make_shared<JournalPlannerApi>(journal);
    std::shared_ptr<JournalSocket> socket = std::make_shared<JournalSocket>(journal);
};

TEST_F(PlannerMoveTest, MovesOnlyWhatChangedAndUndoesItInASafeOrder) {
    struct Case {
        const char* name;
        std::optional<PlannerTaskMove::Dates> dates;
        std::optional<PlannerTaskMove::MemberChange> member;
        QStringList applied;
        QStringList undone;
    };
    // The undo isn't the move played backwards. It puts the dates back first, then assigns ann
    // before taking off bob, so the task has a holder at each step. Dates and members equal to the
    // old ones send nothing.
    const QList<Case> cases{
        {"dates only", PlannerTaskMove::Dates{"2025-03-04", "2025-03-06"}, std::nullopt,
         {"dates t1 2025-03-04 2025-03-06"}, {"dates t1 2025-03-03 2025-03-05"}},
        {"same dates, same member", PlannerTaskMove::Dates{"2025-03-03", "2025-03-05"},
         PlannerTaskMove::MemberChange{"ann", "ann"}, {}, {}},
        {"member only", std::nullopt, PlannerTaskMove::MemberChange{"ann", "bob"}, {"assign bob", "unassign ann"},
         {"assign ann", "unassign bob"}},
        {"both", PlannerTaskMove::Dates{"2025-03-10", "2025-03-12"}, PlannerTaskMove::MemberChange{"ann", "bob"},
         {"dates t1 2025-03-10 2025-03-12", "assign bob", "unassign ann"},
         {"dates t1 2025-03-03 2025-03-05", "assign ann", "unassign bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlannerUndo undo = test::waitFor(move().apply(task(), c.dates, c.member));
        EXPECT_EQ(take(), c.applied);
        // The move object was a temporary and is gone by now, so the undo has to hold all it needs
        // itself.
        test::waitFor(undo());
        EXPECT_EQ(take(), c.undone);
    }
}

TEST_F(PlannerMoveTest, AMoveToAnAssigneeOnlyTakesTheTaskFromTheOldMember) {
    PlannerTask shared = task();
    // Bob holds the task already, so no assign is sent, and the undo leaves him on it, because he
    // was there before the move.
    shared.assigneeIds.insert(QStringLiteral("bob"));
    const PlannerUndo undo = test::waitFor(move().apply(shared, std::nullopt, PlannerTaskMove::MemberChange{"ann", "bob"}));
    EXPECT_EQ(take(), QStringList{"unassign ann"});
    test::waitFor(undo());
    EXPECT_EQ(take(), QStringList{"assign ann"});
}

TEST_F(PlannerMoveTest, TheUndoOfATaskWithoutAnEndSendsNoDates) {
    PlannerTask open = task();
    // Without an old end there is no full pair of dates to go back to; the undo sends nothing and
    // the new dates stay.
    open.end = std::nullopt;
    const PlannerUndo undo = test::waitFor(move().apply(open, PlannerTaskMove::Dates{"2025-03-04", "2025-03-04"}, std::nullopt));
    EXPECT_EQ(take(), QStringList{"dates t1 2025-03-04 2025-03-04"});
    test::waitFor(undo());
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(PlannerMoveTest, AFailedStepStopsTheMoveAndNeverLeavesTheTaskWithNobody) {
    // The target cannot be assigned: the dates stay saved, the old member keeps the task.
    socket->failing = QStringList{"assign bob"};
    EXPECT_THROW(test::waitFor(move().apply(task(), PlannerTaskMove::Dates{"2025-03-10", "2025-03-12"},
                                            PlannerTaskMove::MemberChange{"ann", "bob"})),
                 NetworkException);
    // The failed command is the last line: ann is not taken off, and nothing is rolled back by
    // itself.
    EXPECT_EQ(take(), (QStringList{"dates t1 2025-03-10 2025-03-12", "assign bob"}));

    // The old member cannot be taken off: both hold the task, nobody lost it.
    socket->failing = QStringList{"unassign ann"};
    EXPECT_THROW(test::waitFor(move().apply(task(), std::nullopt, PlannerTaskMove::MemberChange{"ann", "bob"})),
                 NetworkException);
    EXPECT_EQ(take(), (QStringList{"assign bob", "unassign ann"}));

    // Failing dates stop before any assignment.
    socket->failing.clear();
    // The failing list is empty again, so an assignment sent by mistake would go through and show
    // in the journal.
    api->failDates = true;
    EXPECT_THROW(test::waitFor(move().apply(task(), PlannerTaskMove::Dates{"2025-03-10", "2025-03-12"},
                                            PlannerTaskMove::MemberChange{"ann", "bob"})),
                 NetworkException);
    EXPECT_EQ(take(), QStringList{"dates t1 2025-03-10 2025-03-12"});
}

}  // namespace
}  // namespace tallowen
