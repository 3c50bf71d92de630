// The board card as it shows one row: its top line and labels, the priority's colour, the progress ring,
// the due chip, the assignee chip with and without the edit right, and an expanded card's sub-tasks.
#include <gtest/gtest.h>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/task_list/task_table_columns.h"

using namespace tallowen;

namespace {

TaskItem cardRow(const std::function<void(TaskItemFields&)>& edit = {}) {
    TaskItemFields f;
    f.id = QStringLiteral("t1");
    f.name = QStringLiteral("Write the release notes");
    if (edit) edit(f);
    return TaskItem(f);
}

PriorityOption cardPriority(int value) {
    PriorityOptionFields f;
    f.id = QStringLiteral("p");
    f.name = QStringLiteral("Priority");
    f.value = value;
    return PriorityOption(f);
}

BoardCardInputs cardInputs(const TaskItem& row) {
    BoardCardInputs in;
    in.projectId = QStringLiteral("proj");
    in.row = row;
    in.now = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return in;
}

}  // namespace

TEST(BoardCard, TopLineShowsTheKeyAndThreeLabels) {
    BoardCard card;
    card.resize(BoardCard::kWidth, 160);
    card.setInputs(cardInputs(cardRow()));
    EXPECT_FALSE(card.showsTopLine());
    const TaskItem labelled = cardRow([](TaskItemFields& f) {
        f.taskKey = QStringLiteral("TL-7");
        for (int i = 1; i <= 5; ++i) {
            TaskLabelFields l;
            l.id = QString::number(i);
            l.name = QStringLiteral("L%1").arg(i);
            f.labels.append(TaskLabel(l));
        }
    });
    card.setInputs(cardInputs(labelled));
    EXPECT_TRUE(card.showsTopLine());
    EXPECT_EQ(card.shownLabels(), (QStringList{"L1", "L2", "L3"}));
    // The top line makes the card taller.
    EXPECT_GT(BoardCard::heightFor(cardInputs(labelled), BoardCard::kWidth, tlCatalogue(&card)),
              BoardCard::heightFor(cardInputs(cardRow()), BoardCard::kWidth, tlCatalogue(&card)));
}

TEST(BoardCard, PriorityProgressAndDue) {
    BoardCard card;
    card.resize(BoardCard::kWidth, 160);
    struct Case {
        std::optional<int> priority;
        std::optional<QColor> colour;
    };
    const Case priorities[] = {
        {0, QColor("#75C997")}, {-1, QColor("#75C997")}, {1, QColor("#FBC84C")}, {5, QColor("#8B1A1A")}, {std::nullopt, std::nullopt},
    };
    for (const Case& k : priorities) {
        BoardCardInputs in = cardInputs(cardRow());
        if (k.priority) in.priority = cardPriority(*k.priority);
        card.setInputs(in);
        EXPECT_EQ(card.priorityColor(), k.colour) << (k.priority ? *k.priority : 99);
    }
    const TlColors& c = TlContext::tl(&card);
    card.setInputs(cardInputs(cardRow([](TaskItemFields& f) { f.progress = 0; })));
    EXPECT_FALSE(card.ring());
    card.setInputs(cardInputs(cardRow([](TaskItemFields& f) { f.progress = 40; })));
    EXPECT_EQ(card.ring(), (std::pair<double, QColor>{0.4, c.primary}));
    card.setInputs(cardInputs(cardRow([](TaskItemFields& f) { f.progress = 120; })));
    EXPECT_EQ(card.ring(), (std::pair<double, QColor>{1.0, c.green}));

    card.setInputs(cardInputs(cardRow()));
    EXPECT_EQ(card.dueText(), QStringLiteral("No date"));
    card.setInputs(cardInputs(cardRow([](TaskItemFields& f) { f.endDate = QDateTime(QDate(2026, 5, 4), QTime(12, 0)); })));
    EXPECT_EQ(card.dueText(), QStringLiteral("Today"));
}

TEST(BoardCard, ChipsFollowTheEditRight) {
    BoardCard card;
    card.resize(BoardCard::kWidth, 160);
    int due = 0, people = 0, opened = 0;
    BoardCardInputs in = cardInputs(cardRow());
    in.open = [&](const TaskItem&) { ++opened; };
    // Without the edit right: nothing to click but the card, and an empty stack instead of the add icon.
    card.setInputs(in);
    EXPECT_FALSE(card.dueClickable());
    EXPECT_FALSE(card.assigneesClickable());
    EXPECT_FALSE(card.showsAddAssignee());
    EXPECT_TRUE(card.spots().isEmpty());
    in.pickDue = [&] { ++due; };
    in.changeAssignees = [&] { ++people; };
    card.setInputs(in);
    EXPECT_TRUE(card.showsAddAssignee());
    for (const auto& [name, rect] : card.spots()) card.clickAt(rect.center());
    EXPECT_EQ(due, 1);
    EXPECT_EQ(people, 1);
    EXPECT_EQ(opened, 0);
    card.clickAt(QPointF(BoardCard::kWidth / 2.0, 20));
    EXPECT_EQ(opened, 1);
}

TEST(BoardCard, ExpandedCardShowsItsSubtasks) {
    BoardCard card;
    card.resize(BoardCard::kWidth, 200);
    BoardCardInputs in = cardInputs(cardRow([](TaskItemFields& f) { f.subTasksCount = 2; }));
    int toggled = 0;
    QStringList opened;
    in.toggle = [&] { ++toggled; };
    in.open = [&](const TaskItem& r) { opened << r->id; };
    card.setInputs(in);
    EXPECT_EQ(card.subtaskState(), QString());
    in.expanded = true;
    card.setInputs(in);
    EXPECT_EQ(card.subtaskState(), QStringLiteral("spinner"));
    in.subtasks = AsyncValue<QList<TaskItem>>::error(std::make_exception_ptr(std::runtime_error("down")));
    card.setInputs(in);
    EXPECT_EQ(card.subtaskState(), QStringLiteral("error"));
    in.subtasks = AsyncValue<QList<TaskItem>>::data({cardRow([](TaskItemFields& f) { f.id = QStringLiteral("s1"); }),
                                                    cardRow([](TaskItemFields& f) { f.id = QStringLiteral("s2"); })});
    card.setInputs(in);
    EXPECT_EQ(card.subtaskState(), QStringLiteral("2"));
    for (const auto& [name, rect] : card.spots()) card.clickAt(rect.center());
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(opened, (QStringList{"s1", "s2"}));
}
