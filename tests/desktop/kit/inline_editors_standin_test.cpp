// Every inline editor of a table or list takes Return, Escape, Tab and a click without a widget freed inside
// its own event: for each editor a case opens it the way a person does (a click on its cell where one opens
// it), types where it takes text and gives it the key or a click; no widget given an event is freed before the
// event is over, and the page then settles and stands, with the keyboard focus on a shown control. The finance
// tab's fixed cost also shows that Return and Tab save what was typed, Escape and a click save nothing, and the
// table keeps its sideways scroll across the save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <tuple>

#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_popover.h"
#include "desktop/pages/planner/desk_planner_workload_page.h"
#include "desktop/pages/planner/desk_schedule_page.h"
#include "desktop/pages/planner/schedule_chip.h"
#include "desktop/pages/planner/schedule_grid.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "desktop/pages/team/inline_text.h"
#include "desktop/widgets/docs/desk_docs.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include "desktop/widgets/task_cells.h"
#include "features/finance/data/finance_api.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/data/task_columns.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/freed_during.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kSoftware = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // custom columns, docs
const QString kFinance = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=finance");
const QString kTaskList = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=tasks-list");
const QString kDocs = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=docs");

enum class Gesture { returnKey, escape, tab, click };

const char* nameOf(Gesture gesture) {
    switch (gesture) {
        case Gesture::returnKey: return "Return";
        case Gesture::escape: return "Escape";
        case Gesture::tab: return "Tab";
        case Gesture::click: return "Click";
    }
    return "";
}

// What a case checks once the gesture was given and the page settled.
using Check = std::function<void(Gesture)>;

// Gives clicks and keys to widgets and notes each one freed while its event was being given: a widget freed
// under its own handler (test::freedDuring).
class Hands {
public:
    void click(QWidget* widget) {
        give(widget, [widget] { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); });
    }
    void key(QWidget* widget, Qt::Key key) {
        give(widget, [widget, key] { QTest::keyClick(widget, key); });
    }
    void type(QWidget* widget, const QString& text) {
        give(widget, [widget, text] { QTest::keyClicks(widget, text); });
    }
    const QStringList& freed() const { return m_freed; }

private:
    void give(QWidget* widget, const std::function<void()>& act) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (test::freedDuring(widget, act)) m_freed.append(name);
    }
    QStringList m_freed;
};

struct Editor {
    const char* name;
    QString location;
    QString locale = QStringLiteral("en");
    QSize size{1400, 860};
    QString user = QStringLiteral("owner");
    // Opens the editor as a person does and gives it once it holds the keyboard focus; null when it did not open.
    std::function<QWidget*(ScreenSession&, Hands&)> open;
    // Typed into the editor before the key (nothing for a menu).
    QString typed;
    // Called once the editor is open: the check of what the gesture left, beyond the page standing.
    std::function<Check(ScreenSession&, test::StandinClient&)> watch;
};

using render::settleUntil;
using render::shown;

// The focused widget once it is shown and `is` holds for it; null after 10 s.
QWidget* focusedWhen(ScreenSession& session, const std::function<bool(QWidget*)>& is) {
    QWidget* focus = nullptr;
    settleUntil(session, [&] {
        focus = QApplication::focusWidget();
        return focus && focus->isVisible() && is(focus);
    });
    return focus && focus->isVisible() && is(focus) ? focus : nullptr;
}

// A widget cell of the table's row keyed `row`, scrolled into view.
QWidget* cellInView(ScreenSession& session, TlDataTableBase* table, const QString& row, const QString& column) {
    QWidget* cell = nullptr;
    settleUntil(session, [&] {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->keyOf(r) == row) table->reveal(r);
        for (int c = 0; c < table->columnSpecs().size(); ++c)
            if (table->columnSpecs().at(c).key == column) table->revealColumn(c);
        cell = table->shownCell(row, column);
        return cell && cell->isVisible();
    });
    return cell && cell->isVisible() ? cell : nullptr;
}

// ---- a project's finance tab ----

const QString kCostedTask = QStringLiteral("Fix the login timeout");  // a task without sub-tasks, rows below it

DeskProjectFinance* financeOf(ScreenSession& session) {
    return shown<DeskProjectFinance>(session, [](DeskProjectFinance* tab) { return tab->table()->rowCount() > 0 && tab->canEdit(); });
}

QString financeRow(DeskProjectFinance* tab, const QString& name) {
    for (const FinanceTableEntry& entry : tab->table()->rows())
        if (entry.task.name == name) return entry.task.id;
    return {};
}

QWidget* openFixedCost(ScreenSession& session, Hands& hands) {
    DeskProjectFinance* tab = financeOf(session);
    if (!tab) return nullptr;
    tab->setBillable(FinanceBillable::all);
    if (!settleUntil(session, [tab] { return !financeRow(tab, kCostedTask).isEmpty(); })) return nullptr;
    QWidget* cell = cellInView(session, tab->table(), financeRow(tab, kCostedTask), QStringLiteral("fixed"));
    if (!cell) return nullptr;
    // The click on the amount turns its cell into the editor: the table lets the amount's button go.
    hands.click(cell);
    return focusedWhen(session, [tab](QWidget* focus) { return focus == tab->fixedEditor(); });
}

Check watchFixedCost(ScreenSession& session, test::StandinClient& standin) {
    DeskProjectFinance* tab = financeOf(session);
    const QString id = financeRow(tab, kCostedTask);
    QScrollBar* bar = tab->table()->horizontalScrollBar();
    const int scrolled = bar->value();
    // The window is narrower than the table: the editor's column lies to the right, scrolled into view.
    EXPECT_GT(scrolled, 0);
    EXPECT_TRUE(standin.clearRequests());
    const int reloads = tab->reloads();
    return [&session, &standin, tab = QPointer<DeskProjectFinance>(tab), bar = QPointer<QScrollBar>(bar), id, scrolled,
            reloads](Gesture gesture) {
        ASSERT_TRUE(tab && bar);
        const QString path = QStringLiteral("/api/v1/project-finance/task/") + id + QStringLiteral("/fixed-cost");
        if (gesture == Gesture::click) {
            // A click in the field keeps it open with what was typed.
            ASSERT_NE(tab->fixedEditor(), nullptr);
            EXPECT_EQ(tab->fixedEditor()->text(), QStringLiteral("75,5"));
            EXPECT_TRUE(standin.requests(path, "PUT").isEmpty());
            return;
        }
        if (gesture == Gesture::escape) {
            // The field closes; the screen settled with nothing sent (no request is left pending).
            EXPECT_TRUE(settleUntil(session, [&] { return !tab->editingTask().has_value(); }));
            EXPECT_TRUE(standin.requests(path, "PUT").isEmpty());
        } else {
            // What was typed is saved, and the tab reads its costs again.
            ASSERT_TRUE(settleUntil(session, [&] { return !standin.requests(path, "PUT").isEmpty(); }));
            EXPECT_EQ(standin.requests(path, "PUT").last().body, R"({"fixed_cost":75.5})");
            ASSERT_TRUE(settleUntil(session, [&] { return tab->reloads() > reloads && tab->table()->rowCount() > 0; }));
            session.settle();
        }
        EXPECT_EQ(bar->value(), scrolled) << "the table scrolled sideways";
        // Return and Escape hand the focus to the amount that stands where the field stood.
        if (gesture != Gesture::tab) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(tab->table()->isAncestorOf(focus));
        }
    };
}

// The rate card of the finance tab: a rate field per role.
QWidget* openRate(ScreenSession& session, Hands& hands) {
    DeskProjectFinance* tab = financeOf(session);
    if (!tab) return nullptr;
    tab->setTab(DeskProjectFinance::Tab::rateCard);
    if (!settleUntil(session, [tab] { return tab->rateCard() && tab->rateCard()->table()->rowCount() > 0; })) return nullptr;
    DeskProjectRateCard* card = tab->rateCard();
    QLineEdit* field = card->rateField(card->table()->keyOf(0));
    if (!field || !settleUntil(session, [field] { return field->isVisible(); })) return nullptr;
    hands.click(field);
    field->selectAll();
    return focusedWhen(session, [field](QWidget* focus) { return focus == field; });
}

// ---- the projects report ----

QWidget* openProjectStatus(ScreenSession& session, Hands& hands) {
    auto* page = shown<DeskRepProjectsPage>(session, [](DeskRepProjectsPage* p) { return !p->table()->rows().isEmpty(); });
    if (!page) return nullptr;
    QWidget* cell = cellInView(session, page->table(), page->table()->keyOf(0), QStringLiteral("status"));
    if (!cell) return nullptr;
    hands.click(cell);
    // Its choices open under it, with the keyboard in them.
    return focusedWhen(session, [cell](QWidget* focus) { return focus != cell && !cell->isAncestorOf(focus); });
}

// ---- the task table: the name and the custom number and text columns ----

DeskTaskList* taskListOf(ScreenSession& session) {
    return shown<DeskTaskList>(session, [](DeskTaskList* list) { return list->table()->rowCount() > 0; });
}

QString customKey(DeskTaskList* list, const QString& key) {
    for (const TlColumnSpec& spec : list->table()->columnSpecs())
        if (spec.key.endsWith(key) && spec.key != key) return spec.key;
    return {};
}

QWidget* taskFieldFocused(ScreenSession& session, const QString& key) {
    return focusedWhen(session, [key](QWidget* focus) {
        auto* field = qobject_cast<TaskInlineField*>(focus);
        return field && field->editingKey == key && !field->isFinished();
    });
}

// A custom column's cell opens its field on a click; a column the table hides is shown first, as its menu does.
QWidget* openCustom(ScreenSession& session, Hands& hands, const QString& column) {
    Container& container = session.container();
    for (const CustomColumn& custom : test::waitFor(container.future(customColumnsProvider(kSoftware))))
        if (custom->key == column && !custom->isVisible)
            test::waitFor(container.notifier(customColumnsProvider(kSoftware)).setVisible(custom, true));
    DeskTaskList* list = taskListOf(session);
    if (!list) return nullptr;
    QString key;
    settleUntil(session, [&] { return !(key = customKey(list, column)).isEmpty(); });
    if (key.isEmpty()) return nullptr;
    QWidget* cell = cellInView(session, list->table(), list->table()->keyOf(0), key);
    if (!cell) return nullptr;
    hands.click(cell);
    return taskFieldFocused(session, key);
}

// The name opens from the row's Rename entry.
QWidget* openTaskName(ScreenSession& session, Hands&) {
    DeskTaskList* list = taskListOf(session);
    if (!list) return nullptr;
    list->startEditing(list->table()->rowAt(0), kNameColumnId);
    return taskFieldFocused(session, kNameColumnId);
}

// ---- the docs sidebar's rename ----

QWidget* openDocsRename(ScreenSession& session, Hands&) {
    auto* docs = shown<DeskDocs>(session, [](DeskDocs* d) {
        return d->sidebarList()->rowIds().size() > 1 && d->sidebarList()->rowOf(d->sidebarList()->rowIds().at(1));
    });
    if (!docs) return nullptr;
    QLineEdit* field = docs->startRename(docs->sidebarList()->rowIds().at(1));
    return field ? focusedWhen(session, [field](QWidget* focus) { return focus == field; }) : nullptr;
}

// ---- the planner: a workload cell's menu and a schedule chip's ----

QWidget* openWorkloadCell(ScreenSession& session, Hands& hands) {
    auto* page = shown<DeskPlannerWorkloadPage>(session, [](DeskPlannerWorkloadPage* p) {
        for (WorkloadCell* cell : p->cells())
            if (!cell->config().entries.isEmpty()) return true;
        return false;
    });
    if (!page) return nullptr;
    WorkloadCell* cell = nullptr;
    for (WorkloadCell* c : page->cells())
        if (!cell && !c->config().entries.isEmpty() && c->isVisible()) cell = c;
    if (!cell) return nullptr;
    hands.click(cell);
    return focusedWhen(session, [cell](QWidget* focus) { return focus != cell; });
}

QWidget* openScheduleChip(ScreenSession& session, Hands& hands) {
    auto* page = shown<DeskSchedulePage>(session, [](DeskSchedulePage* p) { return p->grid() && !p->grid()->chips().isEmpty(); });
    if (!page) return nullptr;
    ScheduleChip* chip = page->grid()->chips().first();
    hands.click(chip);
    return focusedWhen(session, [chip](QWidget* focus) { return focus != chip; });
}

// ---- lists with an inline text: my team's names ----

QWidget* openMemberName(ScreenSession& session, Hands& hands) {
    auto* page = shown<DeskMyTeamPage>(session, [](DeskMyTeamPage* p) { return p->table()->rowCount() > 1; });
    if (!page) return nullptr;
    InlineText* name = nullptr;
    settleUntil(session, [&] {
        for (InlineText* text : page->table()->findChildren<InlineText*>())
            if (!name && text->isVisible() && text->focusPolicy() != Qt::NoFocus && !tlIsDiscarded(text)) name = text;
        return name != nullptr;
    });
    if (!name) return nullptr;
    hands.click(name);
    return focusedWhen(session, [name](QWidget* focus) { return name->isAncestorOf(focus); });
}

const std::vector<Editor>& editors() {
    static const std::vector<Editor> all{
        {.name = "FinanceFixedCost", .location = kFinance, .locale = QStringLiteral("de"), .size = QSize(1100, 820),
         .open = openFixedCost, .typed = QStringLiteral("75,5"), .watch = watchFixedCost},
        {.name = "FinanceRateCard", .location = kFinance, .open = openRate, .typed = QStringLiteral("121")},
        {.name = "ProjectsReportStatus", .location = QStringLiteral("/reporting/projects"), .open = openProjectStatus},
        {.name = "TaskTableName", .location = kTaskList, .open = openTaskName, .typed = QStringLiteral(" again")},
        {.name = "TaskTableCustomNumber", .location = kTaskList,
         .open = [](ScreenSession& s, Hands& h) { return openCustom(s, h, QStringLiteral("cost")); }, .typed = QStringLiteral("12.5")},
        {.name = "TaskTableCustomText", .location = kTaskList,
         .open = [](ScreenSession& s, Hands& h) { return openCustom(s, h, QStringLiteral("notes")); }, .typed = QStringLiteral("noted")},
        {.name = "DocsRename", .location = kDocs, .open = openDocsRename, .typed = QStringLiteral("Renamed page")},
        {.name = "PlannerWorkloadCell", .location = QStringLiteral("/planner/workload"), .open = openWorkloadCell},
        {.name = "ScheduleChip", .location = QStringLiteral("/planner/schedule"),
         .user = QStringLiteral("sam@planner.tallowen.test"), .open = openScheduleChip},
        {.name = "MyTeamName", .location = QStringLiteral("/home/my-team"), .open = openMemberName,
         .typed = QStringLiteral(" Jr")},
    };
    return all;
}

void PrintTo(const Editor& editor, std::ostream* os) {
    *os << editor.name;
}

using Case = std::tuple<Editor, Gesture>;

class InlineEditorsStandinTest : public render::StandinScreenTest, public ::testing::WithParamInterface<Case> {};

TEST_P(InlineEditorsStandinTest, TakesTheKeyOrClickAndTheTableStands) {
    const auto& [editor, gesture] = GetParam();
    auto session = startScreen({.location = editor.location, .user = editor.user, .locale = editor.locale, .size = editor.size});
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    session->settle();
    Hands hands;
    QPointer<QWidget> field = editor.open(*session, hands);
    ASSERT_TRUE(field) << "the editor did not open";
    const Check check = editor.watch ? editor.watch(*session, *standin) : Check();
    if (HasFailure()) return;
    if (!editor.typed.isEmpty()) hands.type(field, editor.typed);
    switch (gesture) {
        case Gesture::returnKey: hands.key(field, Qt::Key_Return); break;
        case Gesture::escape: hands.key(field, Qt::Key_Escape); break;
        case Gesture::tab: hands.key(field, Qt::Key_Tab); break;
        case Gesture::click: hands.click(field); break;
    }
    EXPECT_TRUE(hands.freed().isEmpty()) << "freed inside its own event: " << hands.freed().join(u", ").toStdString();
    // The screen settles: what the gesture started ran (a commit queued for the next turn, the retired widgets'
    // deletion, the requests and their reloads), and the event loop is quiet again.
    session->settle();
    // The keyboard focus rests on a control that shows, not on one that left.
    if (QWidget* focus = QApplication::focusWidget()) {
        EXPECT_TRUE(focus->isVisible()) << focus->metaObject()->className();
        EXPECT_FALSE(tlIsDiscarded(focus)) << focus->metaObject()->className();
    }
    if (check) check(gesture);
}

INSTANTIATE_TEST_SUITE_P(Editors, InlineEditorsStandinTest,
                         ::testing::Combine(::testing::ValuesIn(editors()),
                                            ::testing::Values(Gesture::returnKey, Gesture::escape, Gesture::tab, Gesture::click)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + nameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tallowen
