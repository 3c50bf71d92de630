// The board card as it shows one row: its top line and labels, the priority's colour, the progress ring,
// the due chip, the assignee chip with and without the edit right, and an expanded card's sub-tasks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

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

// A themed window 700 pixels high holding one column.
struct ColumnWindow {
    ColumnWindow() {
        new TlTheme(&window);
        window.resize(BoardColumnView::kWidth, 700);
        column = new BoardColumnView(&window);
        column->setGeometry(0, 0, BoardColumnView::kWidth, 700);
    }
    QWidget window;
    BoardColumnView* column = nullptr;
};

// A column "To do" of these tasks, its cards shown as cardInputs gives them.
BoardColumnInputs columnInputs(const QList<TaskItem>& tasks) {
    BoardColumnInputs in;
    in.group = TaskGroup(TaskGroupFields{.id = QStringLiteral("g"), .title = QStringLiteral("To do"), .tasks = tasks});
    in.cardInputs = [](const TaskItem& row) { return cardInputs(row); };
    return in;
}

// Counts the paint events of the cards it watches.
class CardPaints : public QObject {
public:
    void watch(BoardCard* card) {
        card->installEventFilter(this);
        ++watched;
    }
    int watched = 0;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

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
    const TlColors& palette = TlContext::tl(&card);
    const Case priorities[] = {
        {0, palette.priorityLow},      {-1, palette.priorityLow},    {1, palette.priorityMedium},
        {5, palette.priorityCritical}, {std::nullopt, std::nullopt},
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

// A card keeps its layout and shaped texts across repaints and new inputs that show the same, and lays itself
// out again when what it shows changes: a new name paints as a card made with that name does.
TEST(BoardCard, KeepsItsLayoutUntilWhatItShowsChanges) {
    QWidget window;
    new TlTheme(&window);
    auto* card = new BoardCard(&window);
    auto* fresh = new BoardCard(&window);
    for (BoardCard* c : {card, fresh}) c->setGeometry(0, 0, BoardCard::kWidth, 150);
    window.resize(BoardCard::kWidth, 150);
    const auto named = [](const QString& name) {
        return cardRow([&name](TaskItemFields& f) {
            f.name = name;
            f.endDate = QDateTime(QDate(2026, 5, 4), QTime(12, 0));
            f.commentsCount = 3;
        });
    };
    const TaskItem row = named(QStringLiteral("Write the release notes"));
    card->setInputs(cardInputs(row));
    const QImage first = card->grab().toImage();
    const int laidOut = card->layoutCount();
    EXPECT_EQ(laidOut, 1);
    card->grab();
    EXPECT_EQ(card->dueText(), QStringLiteral("Today"));
    // Later the same day, with new handlers: nothing it shows changes.
    BoardCardInputs later = cardInputs(row);
    later.now = later.now.addSecs(3600);
    later.open = [](const TaskItem&) {};
    card->setInputs(later);
    EXPECT_EQ(card->grab().toImage(), first);
    EXPECT_EQ(card->layoutCount(), laidOut);

    struct Case {
        const char* what;
        std::function<void(BoardCardInputs&)> edit;
        QString due = QStringLiteral("Today");
    };
    const Case cases[] = {
        {"name", [&named](BoardCardInputs& in) { in.row = named(QStringLiteral("Ship the installer 📝 today")); }},
        {"next day", [](BoardCardInputs& in) { in.now = in.now.addDays(1); }, QStringLiteral("Yesterday")},
        {"priority", [](BoardCardInputs& in) { in.priority = cardPriority(2); }},
        {"assignee right", [](BoardCardInputs& in) { in.changeAssignees = [] {}; }},
    };
    for (const Case& k : cases) {
        BoardCardInputs in = cardInputs(row);
        k.edit(in);
        const int before = card->layoutCount();
        card->setInputs(in);
        fresh->setInputs(in);
        EXPECT_EQ(card->grab().toImage(), fresh->grab().toImage()) << k.what;
        EXPECT_EQ(card->layoutCount(), before + 1) << k.what;
        EXPECT_EQ(card->dueText(), k.due) << k.what;
    }
    // Another width lays it out again.
    const int before = card->layoutCount();
    card->resize(BoardCard::kWidth - 40, 150);
    card->grab();
    EXPECT_EQ(card->layoutCount(), before + 1);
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

// A column lays thousands of cards out from heights estimated from their rows; what the estimate gives is what
// the card measures for names on one line, wrapped names, names cut after three lines, long words, line
// breaks, a top line that wraps, the priority's icon and the progress ring.
TEST(BoardCard, EstimatedHeightIsTheMeasuredOne) {
    const QString longName = QStringLiteral("Prepare the quarterly migration plan for every regional warehouse and "
                                            "review it with the finance and the operations teams before the board meets");
    const QList<std::function<void(TaskItemFields&)>> rows = {
        [](TaskItemFields&) {},
        [](TaskItemFields& f) { f.name = QStringLiteral("Review the onboarding checklist with the new design team"); },
        [&](TaskItemFields& f) { f.name = longName; },
        [](TaskItemFields& f) { f.name = QStringLiteral("Supercalifragilisticexpialidocious_and_then_some_more_letters"); },
        [](TaskItemFields& f) { f.name = QStringLiteral("First line\nsecond line"); },
        [](TaskItemFields& f) { f.name = QStringLiteral("Grüße 📝 ëndërr release"); },
        [](TaskItemFields& f) {
            f.taskKey = QStringLiteral("TLW-10234");
            for (const char* name : {"Backend", "Needs design", "Customer request"}) {
                TaskLabelFields l;
                l.id = QString::fromLatin1(name);
                l.name = QString::fromLatin1(name);
                f.labels.append(TaskLabel(l));
            }
        },
        [](TaskItemFields& f) { f.progress = 40; },
        // Kerned words: the sum of the letters' advances is wider than the line lays them out.
        [](TaskItemFields& f) { f.name = QStringLiteral("Task 112 with a name long enough to wrap onto a second line of the card"); },
    };
    BoardCard card;
    BoardCardEstimate estimate;
    const AppLocalizations& l10n = tlCatalogue(&card);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (const bool priority : {false, true}) {
            BoardCardInputs in = cardInputs(cardRow(rows.at(i)));
            if (priority) in.priority = cardPriority(2);
            EXPECT_EQ(estimate.heightFor(in, BoardCard::kWidth, l10n), BoardCard::heightFor(in, BoardCard::kWidth, l10n))
                << "row " << i << (priority ? " with a priority" : "");
        }
    }
}

// A long column estimates its first cards when its rows arrive and the rest in later turns, keeping what the
// view shows in place; in the end every card has the height it measures.
TEST(BoardCard, ALongColumnEstimatesItsLaterCardsInLaterTurns) {
    ColumnWindow frame;
    QWidget& window = frame.window;
    BoardColumnView* column = frame.column;
    window.show();
    QApplication::processEvents();
    QList<TaskItem> tasks;
    for (int i = 0; i < 3000; ++i) {
        tasks.append(cardRow([i](TaskItemFields& f) {
            f.id = QStringLiteral("t%1").arg(i);
            f.name = i % 2 ? QStringLiteral("Task %1").arg(i)
                           : QStringLiteral("Task %1 with a name long enough to wrap onto a second line of the card").arg(i);
        }));
    }
    column->setInputs(columnInputs(tasks));
    BoardCardList* list = column->list();
    EXPECT_GT(list->pendingEstimates(), 0);
    // Scrolled into the part not yet estimated: the cards there are measured and stay where they are seen.
    QScrollBar* bar = column->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    BoardCard* seen = nullptr;
    for (BoardCard* card : list->cards())
        if (card->isVisible() && card->geometry().bottom() >= scrolled && (!seen || card->y() < seen->y())) seen = card;
    ASSERT_NE(seen, nullptr);
    const QString seenId = seen->taskId();
    const int seenAt = seen->y() - scrolled;
    for (int turn = 0; turn < 10000 && list->pendingEstimates() > 0; ++turn) QApplication::processEvents();
    EXPECT_EQ(list->pendingEstimates(), 0);
    const int position = int(list->cardIds().indexOf(seenId));
    ASSERT_GE(position, 0);
    EXPECT_EQ(qRound(list->cardBoxes().at(position).top()) - bar->value(), seenAt);
    const AppLocalizations& l10n = tlCatalogue(list);
    const QList<QRectF>& boxes = list->cardBoxes();
    ASSERT_EQ(boxes.size(), tasks.size());
    for (qsizetype i = 0; i < boxes.size(); i += 7) {
        BoardCardInputs measured;
        measured.row = tasks.at(i);
        EXPECT_EQ(qRound(boxes.at(i).height()), BoardCard::heightFor(measured, BoardCard::kWidth, l10n)) << i;
    }
    for (qsizetype i = 1; i < boxes.size(); ++i) ASSERT_EQ(boxes.at(i).top(), boxes.at(i - 1).bottom() + 8) << i;
}

// Estimating the rest of a long column in later turns leaves the cards in view as painted: a repaint of the
// whole list repainted each of them in every turn.
TEST(BoardCard, LaterEstimatesDoNotRepaintTheCardsInView) {
    ColumnWindow frame;
    QWidget& window = frame.window;
    BoardColumnView* column = frame.column;
    window.show();
    QApplication::processEvents();
    QList<TaskItem> tasks;
    for (int i = 0; i < 3000; ++i) {
        tasks.append(cardRow([i](TaskItemFields& f) {
            f.id = QStringLiteral("t%1").arg(i);
            f.name = i % 2 ? QStringLiteral("Task %1").arg(i)
                           : QStringLiteral("Task %1 with a name long enough to wrap onto a second line of the card").arg(i);
        }));
    }
    column->setInputs(columnInputs(tasks));
    BoardCardList* list = column->list();
    ASSERT_GT(list->pendingEstimates(), 0);
    QApplication::processEvents();  // the first paint
    CardPaints paints;
    for (BoardCard* card : list->cards())
        if (card->isVisible()) paints.watch(card);
    ASSERT_GT(paints.watched, 0);
    for (int turn = 0; turn < 10000 && list->pendingEstimates() > 0; ++turn) QApplication::processEvents();
    EXPECT_EQ(list->pendingEstimates(), 0);
    EXPECT_EQ(paints.count, 0);
}

// Scrolling a long column: every card that has a widget has the height it measures, and the widgets stay as
// many as a screenful needs.
TEST(BoardCard, ColumnMeasuresTheCardsInViewAndMakesNoMoreWidgets) {
    ColumnWindow frame;
    QWidget& window = frame.window;
    BoardColumnView* column = frame.column;
    QList<TaskItem> tasks;
    for (int i = 0; i < 2000; ++i) {
        tasks.append(cardRow([i](TaskItemFields& f) {
            f.id = QStringLiteral("t%1").arg(i);
            f.name = i % 3 ? QStringLiteral("Task %1").arg(i)
                           : QStringLiteral("Task %1 with a name long enough to wrap onto a second line of the card").arg(i);
            if (i % 4 == 0) f.taskKey = QStringLiteral("TLW-%1").arg(i);
        }));
    }
    column->setInputs(columnInputs(tasks));
    window.show();
    QApplication::processEvents();
    BoardCardList* list = column->list();
    const AppLocalizations& l10n = tlCatalogue(list);
    const auto checkMade = [&](int at) {
        for (BoardCard* card : list->cards()) {
            if (!card->isVisible()) continue;
            const int position = int(list->cardIds().indexOf(card->taskId()));
            ASSERT_GE(position, 0);
            BoardCardInputs measured;
            measured.row = card->inputs().row;
            EXPECT_EQ(qRound(list->cardBoxes().at(position).height()), BoardCard::heightFor(measured, BoardCard::kWidth, l10n))
                << card->taskId().toStdString() << " at " << at;
            EXPECT_EQ(card->geometry(), list->cardBoxes().at(position).toRect());
        }
    };
    checkMade(0);
    const qsizetype atTop = list->cards().size();
    QScrollBar* bar = column->scrollArea()->verticalScrollBar();
    for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
        bar->setValue(y);
        QApplication::processEvents();
        if (y % (bar->pageStep() * 40) == 0) checkMade(y);
    }
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    checkMade(bar->maximum());
    EXPECT_LE(list->cards().size(), atTop + 2);
    // The boxes follow one another with the gap between them.
    const QList<QRectF>& boxes = list->cardBoxes();
    for (qsizetype i = 1; i < boxes.size(); ++i) ASSERT_EQ(boxes.at(i).top(), boxes.at(i - 1).bottom() + 8) << i;
}

// A column not yet on screen leaves its later estimates for after its first frame, which then holds only the
// cards it shows; once painted, it estimates the rest in later turns.
TEST(BoardCard, ALongColumnEstimatesAfterItsFirstFrame) {
    ColumnWindow frame;
    QWidget& window = frame.window;
    BoardColumnView* column = frame.column;
    QList<TaskItem> tasks;
    for (int i = 0; i < 1000; ++i)
        tasks.append(cardRow([i](TaskItemFields& f) { f.id = QStringLiteral("t%1").arg(i); }));
    column->setInputs(columnInputs(tasks));
    BoardCardList* list = column->list();
    const qsizetype pending = list->pendingEstimates();
    ASSERT_GT(pending, 0);
    for (int turn = 0; turn < 20; ++turn) QApplication::processEvents();
    EXPECT_EQ(list->pendingEstimates(), pending);
    window.show();
    for (int turn = 0; turn < 10000 && list->pendingEstimates() > 0; ++turn) QApplication::processEvents();
    EXPECT_EQ(list->pendingEstimates(), 0);
}
