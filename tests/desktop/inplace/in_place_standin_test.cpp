// What a person holds on a page survives a reload and a change by someone else: for each place, a person's
// state is put (text typed, the focus on a named control, an open list, a scroll position), the data the page
// shows changes through the stand-in or loads again, and the state is there, held by the same widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/project/backlog/desk_backlog.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/pages/client_portal/clients/workspace_page.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/requests/approval_list_page.h"
#include "desktop/pages/home/desk_priorities_widget.h"
#include "desktop/pages/planner/desk_planner_workload_page.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/data/planner_api.h"
#include "core/widgets/tl_popover.h"
#include "desktop/pages/project/desk_project_page.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/projects/application/template_providers.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "desktop/widgets/docs/desk_docs.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include "desktop/pages/client_portal/documents/invoice_page.h"
#include "desktop/pages/reporting/reports/team_lead_page.h"
#include "desktop/pages/time/desk_time_entries_page.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/projects/access_tab.h"
#include "desktop/pages/client_portal/projects/project_page.h"
#include "desktop/pages/client_portal/requests/approval_page.h"
#include "desktop/pages/project/members/desk_add_member_dialog.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "desktop/pages/project/settings/desk_delivery_confidence.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/reports/members_report_page.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/reporting/application/report_providers.h"
#include "features/time/application/my_time_entry.h"
#include "tests/support/standin_client.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/home_tab_chips.h"
#include "features/calendar/application/calendar_state.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/application/portal_requests.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_form.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/reporting/data/team_lead_api.h"
#include "features/time/application/time_entries_providers.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/task_recurring.h"
#include "features/tasks/presentation/task_fields_screen.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Besides keying most providers below, this id is both the payload's project and the room of the
// announcement the test sends at the end. A place marked live therefore has to show something that
// this project's room refreshes.
const QString kSoftware = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // sprints, a backlog
// The recurring dialog, the fields page, the bulk selection and the logged time all use this one
// task, so it has to belong to kSoftware: the two ids are passed together as one key.
const QString kSyncTask = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");  // a task of it

// A person's state on one page: the widget holding it, how to find the widget that shows the same thing
// after the change, and the check that the state is still there.
struct Held {
    // A QPointer turns null when Qt destroys the widget, so a page that rebuilds its content
    // leaves null here and not a dangling address. If find then gives null too, the comparison at
    // the end of the test passes, and it is the first ASSERT inside check that reports the loss.
    QPointer<QWidget> widget;
    // Runs after the change and looks the control up afresh, through the page's accessors or the
    // window's children, so a rebuilt control comes back with a different address. Where a lambda
    // captures the page or dialog as a raw pointer, that outer widget has to outlive the change;
    // the control inside it is what is being tested.
    std::function<QWidget*()> find;
    // Runs twice: straight after hold, to prove that the state was really put, and again after the
    // change. An ASSERT in it returns from the lambda alone, so the test looks at HasFailure()
    // after the first run.
    std::function<void()> check;
};

// The rows of places() fill this aggregate by position, so the order of the fields is part of how
// the table reads: a field put in the middle would shift the later values of each row. Trailing
// fields may be left out and take their defaults, as many rows do with live.
struct Place {
    // Becomes the last part of the gtest name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    QString location;
    QString user = QStringLiteral("owner");
    QSize size{1400, 860};
    // Puts the person's state on the shown page; a null widget says it could not.
    std::function<Held(ScreenSession&)> hold;
    // Changes what the page shows, through the stand-in, and lets the page hear of it.
    std::function<void(ScreenSession&)> change;
    // The page follows the project's room: someone else's change announced there reloads what it shows.
    bool live = false;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Place.
// Without it a failing case would print the struct as raw bytes and not its name.
void PrintTo(const Place& place, std::ostream* os) {
    *os << place.name;
}

using render::settleUntil;
using render::shown;

// True when the focus is on w itself or on a widget inside it. A composite control such as a combo
// field hands the focus to its inner line edit, where hasFocus() on the outer widget need not
// hold. A null w gives false.
bool focused(const QWidget* w) {
    return w && (QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()));
}


// ---- the backlog ----

DeskBacklog* backlogOf(ScreenSession& session) {
    // Waiting for all three quick chips, and not just for the page, is what makes at(1) in
    // quickFilterPressed a valid index. Callers test the result for null, which stands for a
    // backlog that did not come up.
    return shown<DeskBacklog>(session, [](DeskBacklog* b) { return b->epicsButton() && b->quickChips().size() == 3; });
}

// A sprint of the backlog that shows a header (a planned or active one holding tasks).
TaskGroupHeader* sprintHeader(ScreenSession& session) {
    DeskBacklog* backlog = backlogOf(session);
    if (!backlog) return nullptr;
    TaskGroupHeader* header = nullptr;
    // The sprints are read afresh on each pass, and a list still loading counts as not there yet.
    // A sprint without a group header, or with a header that has no inline name, is passed over.
    settleUntil(session, [&] {
        const AsyncValue<QList<Sprint>> sprints = session.container().read(sprintsProvider(kSoftware));
        if (!sprints.hasValue()) return false;
        // The loop does not stop at a match, so the last sprint with a renamable header is the one
        // returned: with headers for the first and the second sprint, the second wins.
        for (const Sprint& sprint : sprints.value())
            if (TaskGroupHeader* h = backlog->taskList()->groupHeader(sprint.id); h && h->findChild<SprintInlineName*>())
                header = h;
        return header != nullptr;
    });
    return header;
}

// Someone else changes a sprint's goal; the backlog's lists load again.
void changeSprints(ScreenSession& session) {
    Container& container = session.container();
    const QList<Sprint> sprints = test::waitFor(container.future(sprintsProvider(kSoftware)));
    for (const Sprint& s : sprints) {
        // Completed sprints are skipped and the break below ends the loop after one update, so a
        // single sprint that is still open changes. Its name, start and end are sent back as they
        // were; the goal alone differs, and the name someone is typing over gets no rival from the
        // server.
        if (s.status == SprintStatus::completed) continue;
        test::waitFor(container.read(sprintsApiProvider)
                          ->update(kSoftware, s.id, s.end, QStringLiteral("Goal set elsewhere"), s.name, s.start));
        break;
    }
    // The update above goes straight through the API object, so the page is made to load again
    // here: first the sprints, then the task list whose groups carry the sprint headers.
    refreshSprints(container, kSoftware);
    container.invalidate(*taskListProvider(kSoftware));
}

// Leaves an inline rename half done and not submitted. The sprint's id is kept as well as the
// widget, because after the reload the header has to be asked for again by id; a header built anew
// would bring another SprintInlineName with it.
Held renameBeingTyped(ScreenSession& session) {
    TaskGroupHeader* header = sprintHeader(session);
    if (!header) return {};
    const QString id = header->inputs().sprint->id;
    auto* name = header->findChild<SprintInlineName*>();
    name->startEditing();
    name->field()->setText(QStringLiteral("Sprint rename half"));
    // setText leaves the cursor at the end, here position 18. Putting it at 6, just after
    // "Sprint", means that a page which writes the same text into the field again is caught as
    // well: the text would match but the cursor would be back at 18.
    name->field()->setCursorPosition(6);
    DeskBacklog* backlog = backlogOf(session);
    return {name,
            [backlog, id]() -> QWidget* {
                TaskGroupHeader* h = backlog->taskList()->groupHeader(id);
                return h ? h->findChild<SprintInlineName*>() : nullptr;
            },
            [name = QPointer<SprintInlineName>(name)] {
                ASSERT_TRUE(name);
                EXPECT_TRUE(name->isEditing());
                EXPECT_EQ(name->field()->text(), QStringLiteral("Sprint rename half"));
                EXPECT_EQ(name->field()->cursorPosition(), 6);
                EXPECT_TRUE(name->field()->hasFocus());
            }};
}

Held quickFilterPressed(ScreenSession& session) {
    DeskBacklog* backlog = backlogOf(session);
    if (!backlog) return {};
    TlChip* bugs = backlog->quickChips().at(1);
    bugs->setFocus(Qt::TabFocusReason);
    // The chip is pressed by the keyboard while it has the focus, as a person would do it, so the
    // press and the focus are both in place before the change.
    QTest::keyClick(bugs, Qt::Key_Space);
    // Waits for the filter to reach the query's state, not just for the chip to look pressed.
    // Otherwise the rebuild that the filter itself causes could still be pending when the first
    // check runs.
    settleUntil(session, [&] { return session.container().read(taskQueryProvider(kSoftware))->quickFilters.contains("bugs"); });
    return {bugs, [backlog] { return backlog->quickChips().at(1); },
            [bugs = QPointer<TlChip>(bugs)] {
                ASSERT_TRUE(bugs);
                EXPECT_TRUE(bugs->hasFocus());
                EXPECT_TRUE(bugs->isChecked());
            }};
}

// ---- a task's pages ----

TaskFieldsScreen* fieldsOf(ScreenSession& session) {
    // A row that is there but not yet tappable does not count: the case goes on to give it the
    // focus, so the wait runs until the row is ready for use.
    return shown<TaskFieldsScreen>(session, [](TaskFieldsScreen* s) { return s->dueRow() && s->dueRow()->isTappable(); });
}

// The focus is on the row for the due date, while changeTask alters the billable flag. The row's
// own content stays as it was, so nothing in the data calls for replacing it.
Held fieldsRowFocused(ScreenSession& session) {
    TaskFieldsScreen* screen = fieldsOf(session);
    if (!screen) return {};
    screen->dueRow()->setFocus(Qt::TabFocusReason);
    return {screen->dueRow(), [screen] { return screen->dueRow(); },
            [row = QPointer<QWidget>(screen->dueRow())] {
                ASSERT_TRUE(row);
                EXPECT_TRUE(row->hasFocus());
            }};
}

// The task's billable flag and its subscribers change; its detail loads again.
void changeTask(ScreenSession& session) {
    Container& container = session.container();
    const TaskDetailKey key{kSoftware, kSyncTask};
    const TaskDetail before = test::waitFor(container.future(taskDetailProvider(key)));
    // The flag is flipped from the value just read, so the write is a real change whatever the
    // task started with: true becomes false and false becomes true. Setting a fixed value could
    // turn out to be no change at all.
    test::waitFor(container.notifier(taskDetailProvider(key)).setBillable(!before->billable));
    // The detail, the subscribers and the dependencies come from three separate providers. All
    // three are dropped, so the parts of the page fed by each of them go through a reload.
    container.invalidate(*taskDetailProvider(key));
    container.invalidate(*subscribersProvider(kSyncTask));
    container.invalidate(*dependenciesProvider(kSyncTask));
}

// Opens the dialog over the page on an otherwise default schedule, with the repeat type given by
// the caller. The mode is set to changeStatus because both cases work with the target status box,
// and the wait ends once that box exists.
RecurringDialog* recurringDialog(ScreenSession& session, RepeatType type) {
    const RecurringSchedule schedule = RecurringSchedule().copyWith([&](auto& f) {
        f.type = type;
        f.mode = RecurringMode::changeStatus;
    });
    showRecurringDialog(session.window(), session.container(), TaskKey{kSoftware, kSyncTask}, schedule);
    return shown<RecurringDialog>(session, [](RecurringDialog* d) { return d->targetStatusBox() != nullptr; });
}

Held intervalBeingTyped(ScreenSession& session) {
    RecurringDialog* dialog = recurringDialog(session, RepeatType::everyXDays);
    if (!dialog || !dialog->intervalField()) return {};
    QLineEdit* field = dialog->intervalField();
    field->setFocus(Qt::TabFocusReason);
    // The typed digits have to replace what stands in the field. Without the selection a field
    // that already showed 1 would end up as 112 or 121, and the check for exactly "12" would fail
    // before any change was made.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    // A choice elsewhere in the form while the number stands typed.
    dialog->targetStatusBox()->choose(int(dialog->targetStatusBox()->options().size()) - 1);
    // Choosing a status above may have taken the focus out of the field, so it is given back. From
    // here on the state is a typed interval, a changed choice elsewhere in the form, and the
    // cursor in the interval.
    field->setFocus(Qt::TabFocusReason);
    return {field, [dialog] { return dialog->intervalField(); },
            [field = QPointer<QLineEdit>(field)] {
                ASSERT_TRUE(field);
                EXPECT_EQ(field->text(), QStringLiteral("12"));
                EXPECT_TRUE(field->hasFocus());
            }};
}

// The focus goes to the combo's inner line edit, which is why the check asks focused(target) and
// not target->hasFocus(). The open list is checked apart from the focus, since a reload of its
// options could close it and leave the focus alone.
Held statusListOpen(ScreenSession& session) {
    RecurringDialog* dialog = recurringDialog(session, RepeatType::weekly);
    if (!dialog) return {};
    TlComboField* target = dialog->targetStatusBox();
    target->lineEdit()->setFocus(Qt::TabFocusReason);
    target->openList();
    return {target, [dialog] { return dialog->targetStatusBox(); },
            [target = QPointer<TlComboField>(target)] {
                ASSERT_TRUE(target);
                EXPECT_TRUE(target->isListOpen());
                EXPECT_TRUE(focused(target));
            }};
}

// The project's statuses load again (someone edited one).
void reloadStatuses(ScreenSession& session) {
    session.container().invalidate(*taskStatusesProvider(kSoftware));
    session.container().invalidate(*taskDetailProvider(TaskDetailKey{kSoftware, kSyncTask}));
}

// ---- time entries, grouped ----

DeskTimeEntriesPage* entriesOf(ScreenSession& session) {
    return shown<DeskTimeEntriesPage>(session, [](DeskTimeEntriesPage* page) { return page->body() != nullptr; });
}

// The entries grouped by member, the group open and the list scrolled to its end.
Held groupedScrolled(ScreenSession& session) {
    DeskTimeEntriesPage* page = entriesOf(session);
    if (!page) return {};
    // Grouping changes what body() returns, so the scroll area is looked up after this and not
    // before. The cast on each pass of the wait gives null as long as the body is some other kind
    // of widget.
    page->change([](TimeEntriesQueryFields& f) { f.groupBy = TimeEntriesGroup::member; });
    QScrollArea* scroll = nullptr;
    settleUntil(session, [&] {
        scroll = qobject_cast<QScrollArea*>(page->body());
        return scroll && scroll->widget()->findChild<TlIconButton*>();
    });
    if (!scroll) return {};
    auto* toggle = scroll->widget()->findChild<TlIconButton*>();
    toggle->setFocus(Qt::TabFocusReason);
    toggle->click();
    // The scroll range grows once the opened group's rows are laid out. Without this wait the
    // maximum could still be 0, setValue would leave the list at the top, and the check that the
    // position is above 0 would fail.
    settleUntil(session, [&] { return scroll->verticalScrollBar()->maximum() > 0; });
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int at = scroll->verticalScrollBar()->value();
    // The content widget is remembered next to the area. A page could keep its QScrollArea and put
    // a new widget into it, and comparing the area alone would miss that.
    QWidget* list = scroll->widget();
    return {toggle, [page] {
                auto* area = qobject_cast<QScrollArea*>(page->body());
                return area ? area->widget()->findChild<TlIconButton*>() : nullptr;
            },
            [scroll = QPointer<QScrollArea>(scroll), list = QPointer<QWidget>(list), toggle = QPointer<TlIconButton>(toggle), at] {
                ASSERT_TRUE(scroll && list && toggle);
                EXPECT_EQ(scroll->widget(), list.data());
                EXPECT_GT(at, 0);
                EXPECT_EQ(scroll->verticalScrollBar()->value(), at);
                EXPECT_TRUE(toggle->hasFocus());
            }};
}

void reloadEntries(ScreenSession& session) {
    invalidateTimeEntries(session.container());
}

// ---- the portal's invoice page ----

const QString kDraftInvoice = QStringLiteral("a27709d8-e8bd-4ca8-a190-5d0b56f24b20");  // INV-1002
const QString kNorthwind = QStringLiteral("6403ade3-ba1b-4165-9562-f09efc886772");

// The window may hold several pills, so this one is known by an accessible name that starts with
// "Status". Its label cannot serve for that, because the label shows the current value and changes
// in this very case. Hidden pills are passed over.
DeskCpPillMenu* statusPill(ScreenSession& session) {
    DeskCpPillMenu* found = nullptr;
    settleUntil(session, [&] {
        for (DeskCpPillMenu* pill : session.window()->findChildren<DeskCpPillMenu*>())
            if (pill->isVisible() && pill->accessibleNameText().startsWith(QStringLiteral("Status"))) found = pill;
        return found != nullptr;
    });
    return found;
}

// The status pill keeps the focus while the status it was given saves and the invoice loads again.
Held invoiceStatusFocused(ScreenSession& session) {
    DeskCpPillMenu* pill = statusPill(session);
    auto* page = session.window()->findChild<DeskCpInvoicePage*>();
    if (!pill || !page) return {};
    pill->setFocus(Qt::TabFocusReason);
    // The status is set through the page and not through the pill's menu, so the focus stays where
    // the line above put it and any loss of it comes from the saving or the reload.
    page->setStatus(InvoiceStatus::sent);
    // Waits until the pill names the new status. When the invoice is loaded again later, the label
    // still has to read "Sent", which also shows that the loaded invoice carries the status that
    // was set.
    settleUntil(session, [&] { return pill->pill()->label() == QStringLiteral("Sent"); });
    // The session is captured by reference. That holds because find runs inside the test's body,
    // while the session is still alive; the same goes for the other places that capture it this
    // way.
    return {pill, [&session] { return statusPill(session); },
            [pill = QPointer<DeskCpPillMenu>(pill)] {
                ASSERT_TRUE(pill);
                EXPECT_EQ(pill->pill()->label(), QStringLiteral("Sent"));
                EXPECT_TRUE(pill->hasFocus());
            }};
}

void reloadInvoice(ScreenSession& session) {
    session.container().invalidate(*portalInvoiceProvider(kDraftInvoice));
}

// ---- the client's workspace ----

TlButton* inviteButton(ScreenSession& session) {
    // The button is recognised by its English text, so a change of that wording has to be made
    // here too. When no visible button carries it before the wait runs out, null comes back and
    // the place reports that it could not put its state.
    TlButton* found = nullptr;
    settleUntil(session, [&] {
        for (TlButton* button : session.window()->findChildren<TlButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Invite a user")) found = button;
        return found != nullptr;
    });
    return found;
}

Held workspaceInviteFocused(ScreenSession& session) {
    TlButton* invite = inviteButton(session);
    if (!invite) return {};
    invite->setFocus(Qt::TabFocusReason);
    return {invite, [&session] { return inviteButton(session); },
            [invite = QPointer<TlButton>(invite)] {
                ASSERT_TRUE(invite);
                EXPECT_TRUE(invite->hasFocus());
            }};
}

void reloadWorkspace(ScreenSession& session) {
    // Drops the one entry of the provider that belongs to this client. It has to be the client
    // whose id stands in the place's location, or the page on screen would not reload.
    session.container().invalidate(*portalClientWorkspaceProvider(kNorthwind));
}

// ---- the team lead's report ----

TlButton* viewDetails(ScreenSession& session) {
    // The wait has two steps: first for the table to have rows, then for a visible button among
    // them. A row count alone does not say that the widgets inside the rows exist yet.
    auto* page = shown<DeskTeamLeadPage>(session, [](DeskTeamLeadPage* p) { return p->timeTable()->rowCount() > 0; });
    if (!page) return nullptr;
    TlButton* found = nullptr;
    // The test on !found keeps the first visible button of the table. It runs again after the
    // reload, so the case compares the first row's button with itself, provided the rows keep
    // their order.
    settleUntil(session, [&] {
        for (TlButton* button : page->timeTable()->findChildren<TlButton*>())
            if (button->isVisible() && !found) found = button;
        return found != nullptr;
    });
    return found;
}

Held teamLeadDetailsFocused(ScreenSession& session) {
    TlButton* details = viewDetails(session);
    if (!details) return {};
    details->setFocus(Qt::TabFocusReason);
    return {details, [&session] { return viewDetails(session); },
            [details = QPointer<TlButton>(details)] {
                ASSERT_TRUE(details);
                EXPECT_TRUE(details->hasFocus());
            }};
}

void reloadTeamLead(ScreenSession& session) {
    // Drops the whole family, not one entry, because the filters that the page built its key from
    // are not known here. Both of the lead's reports are reloaded, the time and the performance.
    session.container().invalidateFamily(&ledTimeProvider);
    session.container().invalidateFamily(&ledPerformanceProvider);
}

// ---- a project's header and tabs ----

DeskProjectPage* projectPageOf(ScreenSession& session) {
    // Asking for more than three tabs makes index 2, used by projectTabChosen, valid, and waits
    // past the moment when the page stands but its tabs are still to come.
    return shown<DeskProjectPage>(session, [](DeskProjectPage* page) {
        return page->settingsButton() && page->tabButtons().size() > 3;
    });
}

// The settings button sits in the header next to the project's name, which renameProject changes.
// The header has to take the new name in place for the button to stay the same object.
Held projectSettingsFocused(ScreenSession& session) {
    DeskProjectPage* page = projectPageOf(session);
    if (!page) return {};
    TlButton* settings = page->settingsButton();
    settings->setFocus(Qt::TabFocusReason);
    return {settings, [page] { return page->settingsButton(); },
            [settings = QPointer<TlButton>(settings)] {
                ASSERT_TRUE(settings);
                EXPECT_TRUE(settings->hasFocus());
            }};
}

// A tab chosen by the keyboard keeps the focus: the tabs are handed which one is current.
Held projectTabChosen(ScreenSession& session) {
    DeskProjectPage* page = projectPageOf(session);
    if (!page) return {};
    QAbstractButton* tab = page->tabButtons().at(2);
    tab->setFocus(Qt::TabFocusReason);
    // Space on the focused tab chooses it, so the page switches its content while the tab row
    // keeps the focus. The settle below lets that switch finish before the first check, which
    // keeps it apart from the change to come.
    QTest::keyClick(tab, Qt::Key_Space);
    session.settle();
    // The index is tested again because the tabs are read anew after the change. A shorter row
    // then gives null, which shows up as a failed comparison and not as an access past the end.
    return {tab, [page] { return page->tabButtons().size() > 2 ? page->tabButtons().at(2) : nullptr; },
            [tab = QPointer<QAbstractButton>(tab)] {
                ASSERT_TRUE(tab);
                EXPECT_TRUE(tab->hasFocus());
                EXPECT_TRUE(tab->isVisible());
            }};
}

// Someone renames the project; its detail loads again.
void renameProject(ScreenSession& session) {
    Container& container = session.container();
    // The raw JSON is needed twice: the form is built from it, and save gets it next to the form.
    // The name is the one field altered, so the others go back with the values they were loaded
    // with.
    const JsonMap raw = test::waitFor(container.future(rawProjectProvider(kSoftware)));
    const ProjectForm form = ProjectForm::fromRaw(raw).copyWith(
        [](ProjectFormFields& f) { f.name = QStringLiteral("Renamed elsewhere"); });
    test::waitFor(container.read(projectActionsProvider(kSoftware))->save(form, raw));
    // The save runs through the project's actions, and the detail that the header shows is dropped
    // here. Without this the page might go on showing the old name, and the case would test no
    // change at all.
    container.invalidate(*projectDetailProvider(kSoftware));
}

// ---- the docs tree ----

DeskDocs* docsOf(ScreenSession& session) {
    // Waits for a second row, and for its widget as well as its id, since a list can know an id
    // before it has made the row. The second row is the one held because reloadDocs makes its
    // change to the first.
    return shown<DeskDocs>(session, [](DeskDocs* docs) {
        return docs->sidebarList()->rowIds().size() > 1 && docs->sidebarList()->rowOf(docs->sidebarList()->rowIds().at(1));
    });
}

QLineEdit* renameField(DeskDocs* docs) {
    // Rename editors are direct children of the list's content and carry the property docsRename.
    // One marked docsDone has already finished and is skipped. A field without these properties
    // reads as false, so an ordinary line edit inside the list is not taken for a rename.
    for (QLineEdit* field : docs->sidebarList()->widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (field->property("docsRename").toBool() && !field->property("docsDone").toBool()) return field;
    return nullptr;
}

Held docsRenameBeingTyped(ScreenSession& session) {
    DeskDocs* docs = docsOf(session);
    if (!docs) return {};
    QLineEdit* field = docs->startRename(docs->sidebarList()->rowIds().at(1));
    if (!field) return {};
    field->setText(QStringLiteral("Half a new title"));
    // The text is 16 characters long and setText leaves the cursor at 16. Position 4, just after
    // "Half", would be lost if the reload wrote the text again, even with the same words.
    field->setCursorPosition(4);
    return {field, [docs] { return renameField(docs); },
            [field = QPointer<QLineEdit>(field)] {
                ASSERT_TRUE(field);
                EXPECT_TRUE(field->isVisible());
                EXPECT_EQ(field->text(), QStringLiteral("Half a new title"));
                EXPECT_EQ(field->cursorPosition(), 4);
                EXPECT_TRUE(field->hasFocus());
            }};
}

Held docsRowFocused(ScreenSession& session) {
    DeskDocs* docs = docsOf(session);
    if (!docs) return {};
    // The id is kept and not the index, because marking a page as favourite may change what stands
    // where in the list. Afterwards the row is asked for by id, so the comparison is between
    // widgets for the same document.
    const QString id = docs->sidebarList()->rowIds().at(1);
    QWidget* row = docs->sidebarList()->rowOf(id);
    row->setFocus(Qt::TabFocusReason);
    return {row, [docs, id] { return docs->sidebarList()->rowOf(id); },
            [row = QPointer<QWidget>(row)] {
                ASSERT_TRUE(row);
                EXPECT_TRUE(row->hasFocus());
            }};
}

// The first page becomes a favourite and the pages load again.
void reloadDocs(ScreenSession& session) {
    DeskDocs* docs = session.window()->findChild<DeskDocs*>();
    if (!docs) return;
    docs->toggleFavorite(docs->sidebarList()->rowIds().first());
    // Lets the favourite finish before the pages are loaded again. Without the pause the reload
    // could overtake it and bring back the list as it was before.
    session.settle();
    docs->reload();
}

// ---- the home page's priorities ----

// A tab of the priorities chosen by the keyboard keeps its chip and the focus while the tasks load again.
Held priorityTabChosen(ScreenSession& session) {
    auto* card = shown<DeskPrioritiesWidget>(session, [](DeskPrioritiesWidget* w) { return w->chips().size() > 1; });
    if (!card) return {};
    HomeTabChip* chip = card->chips().at(1);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    // The chip counts as chosen once it says so itself, which may be later than the key press. The
    // first check would otherwise run against a tab still on its way to being selected.
    settleUntil(session, [&] { return chip->isSelected(); });
    return {chip, [card] { return card->chips().size() > 1 ? card->chips().at(1) : nullptr; },
            [chip = QPointer<HomeTabChip>(chip)] {
                ASSERT_TRUE(chip);
                EXPECT_TRUE(chip->isSelected());
                EXPECT_TRUE(chip->hasFocus());
            }};
}

void reloadPriorities(ScreenSession& session) {
    session.container().invalidate(prioritiesProvider);
}

// ---- the portal's approval form and new discussion ----

// The approval form for a project of Northwind, its second approver ticked by the keyboard and focused.
Held approverTicked(ScreenSession& session) {
    auto* list = shown<DeskCpApprovalsPage>(session);
    if (!list) return {};
    list->openForm(std::nullopt);
    // The form is up before its projects have loaded, so the wait runs until the project field has
    // options; the loop below would find nothing in an empty list.
    auto* form = shown<DeskCpApprovalForm>(session, [](DeskCpApprovalForm* f) { return !f->projectField()->options().isEmpty(); });
    if (!form) return {};
    for (const TlComboOption& option : form->projectField()->options())
        if (option.label.contains(QStringLiteral("Northwind"))) form->setProject(option.value);
    // The approvers depend on the project chosen above and load after it. Two of them are needed
    // since the second is ticked, and the box that holds their rows has to exist as well.
    if (!settleUntil(session, [&] { return form->approverOptions().size() >= 2 && form->approverBox(); })) return {};
    const QString id = form->approverOptions().at(1).id;
    // Each approver's row has the approver's id as its object name. The same lookup serves now and
    // after the reload, so a rebuilt list gives a new row for the same person and the comparison
    // fails.
    const auto rowOf = [form, id]() -> QWidget* {
        return form->approverBox() ? form->approverBox()->findChild<QAbstractButton*>(id) : nullptr;
    };
    QWidget* row = rowOf();
    if (!row) return {};
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    return {row, rowOf, [row = QPointer<QWidget>(row), form = QPointer<DeskCpApprovalForm>(form), id] {
                ASSERT_TRUE(row && form);
                EXPECT_TRUE(row->hasFocus());
                // The tick is checked in the form's own answer, not in the row's looks. A reload
                // of the options that cleared the chosen approvers would fail here even with the
                // row intact.
                EXPECT_TRUE(form->approvers().contains(id));
            }};
}

void reloadApprovalOptions(ScreenSession& session) {
    session.container().invalidateFamily(&portalApprovalOptionsProvider);
}

// The new discussion dialog on a project whose client has users, a notify chip chosen and focused.
Held notifyChipChosen(ScreenSession& session) {
    auto* page = shown<DeskCpDiscussionsPage>(session);
    if (!page) return {};
    page->startDiscussion();
    auto* dialog = shown<DeskCpNewDiscussion>(session, [](DeskCpNewDiscussion* d) { return !d->projectField()->options().isEmpty(); });
    if (!dialog) return {};
    // Which project has a client with users is not fixed here, so the projects are tried in turn
    // until one brings notify chips. Each try has its own time limit, so a project without any
    // costs one wait and the loop moves on.
    for (const TlComboOption& option : dialog->projectField()->options()) {
        dialog->setProjectId(option.value);
        if (settleUntil(session, [&] { return !dialog->notifyChips().isEmpty(); }, 3000)) break;
    }
    // Reached with no chips when the loop ran through all the projects without success. The empty
    // result then fails the case at once, before any change is made.
    if (dialog->notifyChips().isEmpty()) return {};
    TlChip* chip = dialog->notifyChips().first();
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    return {chip, [dialog] { return dialog->notifyChips().isEmpty() ? nullptr : dialog->notifyChips().first(); },
            [chip = QPointer<TlChip>(chip)] {
                ASSERT_TRUE(chip);
                EXPECT_TRUE(chip->hasFocus());
                EXPECT_TRUE(chip->isSelected());
            }};
}

void reloadThreadOptions(ScreenSession& session) {
    session.container().invalidateFamily(&portalThreadOptionsProvider);
}

// ---- the task list's bulk bar, the quick-add sheet, the calendar ----

Held bulkActionFocused(ScreenSession& session) {
    auto* list = shown<DeskTaskList>(session, [](DeskTaskList* l) { return l->bulkBar() != nullptr; });
    if (!list) return {};
    // Selecting a task is what brings the bulk bar up; the bar object may exist before that while
    // it is hidden. This is why the wait below asks for it to be visible and to have actions.
    list->setSelection({kSyncTask});
    if (!settleUntil(session, [&] { return list->bulkBar()->isVisible() && !list->bulkBar()->actions().isEmpty(); })) return {};
    TlButton* action = list->bulkBar()->actions().first();
    action->setFocus(Qt::TabFocusReason);
    return {action, [list] { return list->bulkBar()->actions().isEmpty() ? nullptr : list->bulkBar()->actions().first(); },
            [action = QPointer<TlButton>(action)] {
                ASSERT_TRUE(action);
                // The bar depends on the selection, so a reload that dropped the selected task
                // would hide the action. Checking that it is visible covers the selection too.
                EXPECT_TRUE(action->isVisible());
                EXPECT_TRUE(action->hasFocus());
            }};
}

void reloadTaskList(ScreenSession& session) {
    session.container().invalidate(*taskListProvider(kSoftware));
}

Held quickAddPriorityChosen(ScreenSession& session) {
    showQuickAddSheet(session.window(), session.container(), {.projectId = kSoftware});
    // The sheet may open before the priorities have loaded. Two buttons are needed because the
    // second is chosen, and the same provider is loaded again later by reloadPrioritiesOfTasks.
    auto* sheet = shown<QuickAddSheet>(session, [](QuickAddSheet* s) { return s->priorityButtons().size() > 1; });
    if (!sheet) return {};
    QuickAddPriorityButton* button = sheet->priorityButtons().at(1);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    return {button, [sheet] { return sheet->priorityButtons().size() > 1 ? sheet->priorityButtons().at(1) : nullptr; },
            [button = QPointer<QuickAddPriorityButton>(button)] {
                ASSERT_TRUE(button);
                EXPECT_TRUE(button->hasFocus());
                EXPECT_TRUE(button->isSelected());
            }};
}

void reloadPrioritiesOfTasks(ScreenSession& session) {
    session.container().invalidate(taskPrioritiesProvider);
}

// The first chip of a day of the week, focused.
QWidget* calendarChip(ScreenSession& session, const QString& day = {}) {
    // With an empty day, a chip of whichever day comes first will do; with a name, that day's cell
    // alone is searched. Day cells are known by object names that start with "day:", and chips are
    // the direct children of the cell's scrolled content that take the focus by Tab.
    auto* page = shown<DeskCalendarPage>(session);
    if (!page) return nullptr;
    QWidget* found = nullptr;
    settleUntil(session, [&] {
        for (QWidget* cell : page->findChildren<QWidget*>()) {
            if (!cell->objectName().startsWith(QStringLiteral("day:")) || !cell->isVisible()) continue;
            if (!day.isEmpty() && cell->objectName() != day) continue;
            auto* list = cell->findChild<QScrollArea*>();
            // A widget named like a day but without a scroll area in it holds no chips to take, so
            // the search goes on with the next cell.
            if (!list) continue;
            for (QWidget* chip : list->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (chip->isVisible() && chip->focusPolicy() == Qt::TabFocus) {
                    found = chip;
                    return true;
                }
        }
        return false;
    });
    return found;
}

Held calendarChipFocused(ScreenSession& session) {
    // The view is set before the first lookup, so the chip comes from the week that stays on
    // screen. A chip taken first and a view changed afterwards would be gone through this
    // function's own doing.
    session.container().notifier(calendarStateProvider).setView(CalendarView::week);
    QWidget* chip = calendarChip(session);
    if (!chip) return {};
    QString day;
    // Climbs from the chip to the day cell around it and keeps the cell's name. Searching by that
    // name afterwards compares chips of the same day; the first chip of the page could belong to
    // another day once the tasks come again.
    for (QWidget* at = chip; at; at = at->parentWidget())
        if (at->objectName().startsWith(QStringLiteral("day:"))) day = at->objectName();
    chip->setFocus(Qt::TabFocusReason);
    return {chip, [&session, day] { return calendarChip(session, day); },
            [chip = QPointer<QWidget>(chip)] {
                ASSERT_TRUE(chip);
                EXPECT_TRUE(chip->isVisible());
                EXPECT_TRUE(chip->hasFocus());
            }};
}

void reloadCalendar(ScreenSession& session) {
    session.container().invalidate(calendarTasksProvider);
}

// ---- the planner's workload ----

DeskPlannerWorkloadPage* workloadOf(ScreenSession& session) {
    return shown<DeskPlannerWorkloadPage>(session, [](DeskPlannerWorkloadPage* p) { return p->table() && !p->cells().isEmpty(); });
}

// A cell holding tasks (with `scrolled`, in a row below the first screenful, the table scrolled to it), focused;
// with `menu`, its menu open.
Held workloadCellHeld(ScreenSession& session, bool scrolled, bool menu) {
    // Three places share this function. The two flags are not used together by the table: focus
    // alone, focus with the menu open, and the scrolled table. An empty result, given when no
    // fitting cell exists, fails the case before the change.
    DeskPlannerWorkloadPage* page = workloadOf(session);
    if (!page) return {};
    QScrollArea* area = nullptr;
    // Climbs from a cell to the nearest scroll area around it, and stops there because the loop's
    // condition tests area. The page need not offer the scroll area itself for this.
    for (QWidget* at = page->cells().first(); at && !area; at = at->parentWidget()) area = qobject_cast<QScrollArea*>(at);
    if (!area) return {};
    QScrollBar* bar = area->verticalScrollBar();
    if (scrolled) {
        // A range of 0 means that the whole table fits the window, so there is no scroll position
        // to keep. The case then fails as not put, where it would otherwise pass without testing
        // anything; its place uses a low window for this reason.
        if (bar->maximum() <= 0) return {};
        bar->setValue(bar->maximum());
        session.settle();
    }
    WorkloadCell* cell = nullptr;
    for (WorkloadCell* c : page->cells()) {
        // The cell's top is measured in the coordinates of the scrolled content, so it compares
        // directly with the scroll bar's value. With the bar at 300, a cell starting at 280 is cut
        // off at the top and passed over, while one starting at 320 is taken.
        const int top = c->mapTo(area->widget(), QPoint(0, 0)).y();
        if (!c->config().entries.isEmpty() && top >= bar->value()) {
            cell = c;
            break;
        }
    }
    if (!cell) return {};
    cell->setFocus(Qt::TabFocusReason);
    if (menu) cell->openMenu();
    const int index = int(page->cells().indexOf(cell));
    // Read after the cell has the focus and the menu is open, so a scroll brought about by either
    // of them is already in the number. The later comparison then sees movement that came after
    // this point.
    const int value = bar->value();
    // The cell is found again by its index, which fits because reloadWorkload brings the same
    // tasks and members back in the same layout.
    return {cell, [page, index]() -> QWidget* { return index < page->cells().size() ? page->cells().at(index) : nullptr; },
            [cell = QPointer<WorkloadCell>(cell), bar = QPointer<QScrollBar>(bar), value, menu] {
                ASSERT_TRUE(cell && bar);
                EXPECT_TRUE(cell->isVisible());
                EXPECT_FALSE(cell->config().entries.isEmpty());
                EXPECT_EQ(bar->value(), value);
                // With a menu open the keyboard's focus may be inside the popover, so the cell's
                // own focus is checked in the other cases alone. Here it counts that the popover
                // opened for this very cell is still there and visible.
                if (menu) {
                    ASSERT_NE(TlPopover::openFor(cell), nullptr);
                    EXPECT_TRUE(TlPopover::openFor(cell)->isVisible());
                } else {
                    EXPECT_TRUE(cell->hasFocus());
                }
            }};
}

void reloadWorkload(ScreenSession& session) {
    session.container().invalidateFamily(&plannerTasksProvider);
    session.container().invalidate(plannerMembersProvider);
}

// ---- the new project dialog's template chooser ----

TlLazyCardGrid* templateGrid(ScreenSession& session) {
    auto* page = shown<DeskProjectsPage>(session);
    if (!page) return nullptr;
    // This function runs again as part of find, so the dialog is opened just when none exists.
    // Opening one each time would put a second grid on the screen and compare the held card with a
    // card of the new one.
    if (session.window()->findChildren<DeskNewProjectDialog*>().isEmpty())
        session.container().read(deskOpenersProvider).newProject(page, session.container());
    return shown<TlLazyCardGrid>(session, [](TlLazyCardGrid* grid) { return grid->cards().size() > 2; });
}

// The card that names the first built-in template, focused; with `scrolled`, the grid scrolled down first
// and the first card in view below its top taken.
Held templateCardFocused(ScreenSession& session, bool scrolled) {
    TlLazyCardGrid* grid = templateGrid(session);
    if (!grid) return {};
    QScrollBar* bar = grid->verticalScrollBar();
    if (scrolled) {
        if (bar->maximum() <= 0) return {};
        // Half of the range leaves room to move in both directions: with a maximum of 600 the grid
        // stands at 300, so a jump to the top and a jump to the end both show as a different
        // value.
        bar->setValue(bar->maximum() / 2);
        session.settle();
    }
    QWidget* card = nullptr;
    // The card for a blank project is left out by its localised name, because it does not come
    // from the templates that are loaded again. A card whose top lies above the scroll position is
    // left out too.
    for (QWidget* c : grid->cards())
        if (c->isVisible() && c->y() >= bar->value() && c->accessibleName() != tlCatalogue(grid).deskBlankProject()) {
            card = c;
            break;
        }
    if (!card) return {};
    card->setFocus(Qt::TabFocusReason);
    // The same templates come again: the card is found by its place.
    const qsizetype index = grid->cards().indexOf(card);
    // Taken after the card got the focus, so a scroll that the focus itself caused does not count
    // as a change.
    const int value = bar->value();
    return {card,
            [&session, index]() -> QWidget* {
                TlLazyCardGrid* now = templateGrid(session);
                return now && index < now->cards().size() ? now->cards().at(index) : nullptr;
            },
            [card = QPointer<QWidget>(card), grid = QPointer<TlLazyCardGrid>(grid), value] {
                ASSERT_TRUE(card && grid);
                EXPECT_TRUE(card->isVisible());
                EXPECT_TRUE(card->hasFocus());
                EXPECT_EQ(grid->verticalScrollBar()->value(), value);
            }};
}

void reloadTemplates(ScreenSession& session) {
    session.container().invalidate(tallowenTemplatesProvider);
}

// ---- a project's reports ----

DeskMenuChip* sprintPicker(ScreenSession& session) {
    auto* reports = shown<DeskProjectReports>(session);
    if (!reports) return nullptr;
    DeskMenuChip* picker = nullptr;
    // Here children() is the chip's own list of choices, as pickAnotherSprint uses it, and not
    // Qt's list of child objects. More than one choice tells the sprint picker, once its sprints
    // have loaded, from a chip that offers nothing to pick.
    settleUntil(session, [&] {
        for (DeskMenuChip* chip : reports->findChildren<DeskMenuChip*>())
            if (chip->isVisible() && chip->children().size() > 1) picker = chip;
        return picker != nullptr;
    });
    return picker;
}

Held sprintPickerFocused(ScreenSession& session) {
    DeskMenuChip* picker = sprintPicker(session);
    if (!picker) return {};
    picker->setFocus(Qt::TabFocusReason);
    return {picker, [&session] { return sprintPicker(session); },
            [picker = QPointer<DeskMenuChip>(picker)] {
                ASSERT_TRUE(picker);
                EXPECT_TRUE(picker->isVisible());
                EXPECT_TRUE(picker->hasFocus());
            }};
}

// Checks the menu and not the focus, since an open menu may hold the focus itself. The picker has
// to be the same object as well: the menu is reached through it.
Held sprintMenuOpen(ScreenSession& session) {
    DeskMenuChip* picker = sprintPicker(session);
    if (!picker) return {};
    picker->setFocus(Qt::TabFocusReason);
    picker->openMenu();
    return {picker, [&session] { return sprintPicker(session); },
            [picker = QPointer<DeskMenuChip>(picker)] {
                ASSERT_TRUE(picker);
                ASSERT_TRUE(picker->menu());
                EXPECT_TRUE(picker->menu()->isVisible());
            }};
}

// The person picks the sprint not shown; its report loads and comes.
void pickAnotherSprint(ScreenSession& session) {
    DeskMenuChip* picker = sprintPicker(session);
    // An ASSERT in a helper ends the helper and not the test, so the test still goes on to its
    // final checks after a failure here. The failure is recorded all the same.
    ASSERT_NE(picker, nullptr);
    QString picked;
    // Takes the first choice that is not selected and runs its action directly, without opening
    // the menu, so the focus is not moved by the picking. The loop is left at once, since the
    // action may change the very list it walks.
    for (const DeskChoice& choice : picker->children())
        if (!choice.selected) {
            picked = choice.label;
            choice.onTap();
            break;
        }
    // Empty when all the choices are already selected. The wait below would then compare the
    // picker's text with nothing and could not say whether a report had loaded.
    ASSERT_FALSE(picked.isEmpty());
    // Its report came when no skeleton stands on the tab and the picker names it.
    settleUntil(session, [&] {
        auto* reports = shown<DeskProjectReports>(session);
        if (!reports) return false;
        for (TlSkeletonList* skeleton : reports->findChildren<TlSkeletonList*>())
            if (skeleton->isVisible()) return false;
        // The picker is looked up again on each pass and not taken from above, because the tab may
        // have replaced it. Such a replacement is not reported here; the comparison at the end of
        // the test does that.
        DeskMenuChip* now = sprintPicker(session);
        return now && now->text() == picked;
    });
}

void reloadSprintReport(ScreenSession& session) {
    session.container().invalidateFamily(&sprintReportProvider);
}

// The control `find` gives, focused: after the change, the same control, shown, with the focus.
Held focusedOn(const std::function<QWidget*()>& find) {
    // The same find serves now and after the change. It is called once and does not wait by
    // itself, so either it does its own waiting, as accessRemove does, or the caller waits first,
    // as groupRowFocused does.
    QWidget* control = find();
    if (!control) return {};
    control->setFocus(Qt::TabFocusReason);
    return {control, find, [control = QPointer<QWidget>(control)] {
                ASSERT_TRUE(control);
                EXPECT_TRUE(control->isVisible());
                EXPECT_TRUE(control->hasFocus());
            }};
}

// ---- the projects report, grouped ----

RepGroupedProjects* groupedProjects(ScreenSession& session) {
    auto* page = shown<DeskRepProjectsPage>(session);
    if (!page) return nullptr;
    // Grouping is switched on before the view is asked for, and the view is given back once it has
    // groups. Callers can therefore take the first group without testing for an empty list.
    page->setGrouped(true);
    page->setGroupBy(ProjectsGroupBy::health);
    RepGroupedProjects* view = page->groupedView();
    if (!view || !settleUntil(session, [view] { return !view->groups().isEmpty(); })) return nullptr;
    return view;
}

// The group "On track" of the grouping by health: 25 projects, ten shown at first.
QString onTrackGroup(RepGroupedProjects* view) {
    // Returns an empty id when no group has that name. The id and not the name is what the view's
    // card and row counts are asked by.
    for (const ProjectsReportGroup& group : view->groups())
        if (group->name == u"On track") return group->id;
    return {};
}

// Null both when the group has no card and when its button is gone, as it would be with no more
// rows to offer.
TlButton* showMoreOf(RepGroupedProjects* view, const QString& group) {
    QWidget* card = view->card(group);
    return card ? card->findChild<TlButton*>(QStringLiteral("showMore")) : nullptr;
}

// "Show more" pressed by the keyboard: ten more rows, and the button, still offering the rest, keeps the focus.
Held groupShowMorePressed(ScreenSession& session) {
    RepGroupedProjects* view = groupedProjects(session);
    if (!view) return {};
    const QString group = onTrackGroup(view);
    TlButton* more = showMoreOf(view, group);
    if (!more) return {};
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Space);
    session.settle();
    return {more, [view, group] { return showMoreOf(view, group); },
            [view = QPointer<RepGroupedProjects>(view), more = QPointer<TlButton>(more), group] {
                ASSERT_TRUE(view && more);
                // Ten rows at first and ten from the key press make 20 of the group's 25, so five
                // are left and the button still has something to offer. A reload that started the
                // group over would show ten again and fail here.
                EXPECT_EQ(view->shownRows(group), 20);
                EXPECT_TRUE(more->isVisible());
                EXPECT_TRUE(more->hasFocus());
            }};
}

// A project line of a group, focused.
Held groupRowFocused(ScreenSession& session) {
    RepGroupedProjects* view = groupedProjects(session);
    if (!view) return {};
    // The first group's first project, whichever group that is.
    const QString first = view->groups().value(0)->id;
    const QString name = view->groups().value(0)->rows.value(0)->name;
    const auto lineOf = [view, first, name]() -> QWidget* {
        QWidget* card = view->card(first);
        if (!card) return nullptr;
        for (QAbstractButton* line : card->findChildren<QAbstractButton*>())
            if (line->isVisible() && line->accessibleName() == name) return line;
        return nullptr;
    };
    // focusedOn looks once and gives up, so the wait for the line to be drawn is done here.
    settleUntil(session, [&] { return lineOf() != nullptr; });
    return focusedOn(lineOf);
}

void reloadProjectGroups(ScreenSession& session) {
    session.container().invalidateFamily(&projectGroupsProvider);
}

// ---- the member panel of the members report ----

ReportStatList* adaFigures(ScreenSession& session) {
    auto* page = shown<DeskRepMembersPage>(session, [](DeskRepMembersPage* p) { return p->table()->rowCount() > 0; });
    if (!page) return nullptr;
    // Called for holding, for changing and for finding, so the panel is opened just the first
    // time. Opening the member again could build a new panel, and the case would then fail because
    // of the test's own step.
    if (!page->memberPanel()) {
        for (const MembersReportRow& row : page->table()->rows())
            if (row->name == u"Ada Lindqvist") page->openMember(row->id, row->name);
    }
    ReportStatList* figures = nullptr;
    // The overview tab is there before its figures. Seven lines mean that they are complete, which
    // makes index 6, the "Logged" line, valid. If the panel shows another tab the cast gives null
    // and the wait goes on.
    settleUntil(session, [&] {
        auto* overview = page->memberPanel() ? qobject_cast<MemberOverviewTab*>(page->memberPanel()->tabView()) : nullptr;
        figures = overview ? overview->figures() : nullptr;
        return figures && figures->lines().size() == 7;
    });
    return figures;
}

// The "Logged" line, which opens the time logs, focused.
Held memberLoggedFocused(ScreenSession& session) {
    return focusedOn([&session]() -> QWidget* {
        ReportStatList* figures = adaFigures(session);
        return figures ? figures->lines().at(6) : nullptr;
    });
}

// Ada logs an hour and a half on a task of hers; her figures load again and show it.
void logAdaTime(ScreenSession& session) {
    ReportStatList* figures = adaFigures(session);
    ASSERT_NE(figures, nullptr);
    // The text is what shows that new figures came. It is read before the write, so the wait at
    // the end has something to differ from.
    const QString before = figures->lines().at(6)->text();
    Container& container = session.container();
    // The time handed over lies 7200 seconds, two hours, before now. Counted from there, 90
    // minutes end half an hour ago, so the entry does not reach into the future.
    test::waitFor(container.read(myTimeEntryProvider)
                      ->log(kSyncTask, kSoftware, std::chrono::minutes(90), container.read(clockProvider)->now().addSecs(-7200),
                            std::nullopt));
    container.invalidateFamily(&memberOverviewProvider);
    // The figures are looked up on each pass, so the wait also works if the lines are replaced.
    // The replacement itself is left for the test's final comparison to report.
    EXPECT_TRUE(settleUntil(session, [&] { return adaFigures(session) && adaFigures(session)->lines().at(6)->text() != before; }));
}

// ---- an approval request ----

const QString kPlainInstructions = QStringLiteral("Please check the copy and confirm.");

// A request still open to edits, given plain instructions, open, a word of them selected.
Held approvalInstructionsSelected(ScreenSession& session) {
    const auto api = session.container().read(portalApprovalsApiProvider);
    const ApprovalPage list = test::waitFor(api->list(ApprovalQuery{.limit = 50}));
    // One of a project shared with its client, given an approver the project offers.
    std::optional<PortalApproval> draft;
    for (const PortalApproval& item : list.items) {
        // Requests that are neither drafts nor awaiting an answer are passed over, as are all the
        // rest once one has been found. The same two states decide in sendApproval which step is
        // taken.
        if ((item.status != ApprovalStatus::draft && item.status != ApprovalStatus::awaiting) || draft) continue;
        const PortalApproval full = test::waitFor(api->get(item.id));
        std::optional<ApprovalOptions> options;
        // A failure to get the options is turned into empty options. The wait below therefore ends
        // in either case, and a request whose options cannot be had is skipped like one without
        // approvers, where it would otherwise stall the search.
        runFor(session.window(), api->options(full.projectId), [&](const ApprovalOptions& o) { options = o; },
               [&](const AppException&) { options = ApprovalOptions{}; });
        test::waitUntil([&] { return options.has_value(); });
        if (!options || options->approvers.isEmpty()) continue;
        // The due date and the title are sent back as they were, while the approver and the
        // instructions are set. The instructions become a text known to this file, which is how
        // the label is found on the page.
        test::waitFor(api->update(full.id, {options->approvers.first().id},
                                  full.dueDate ? std::optional(full.dueDate->date()) : std::nullopt, std::nullopt,
                                  std::nullopt, kPlainInstructions, full.title));
        draft = full;
    }
    if (!draft) return {};
    // Opened after the update, so the page's first load already has the new instructions. Nothing
    // about them changes from here on, and that is what makes losing the selection a fault of the
    // redraw.
    session.go(QStringLiteral("/client-portal/approvals/") + draft->id);
    const auto instructions = [&session]() -> TlLabel* {
        auto* page = session.window()->findChild<DeskCpApprovalPage*>();
        if (!page) return nullptr;
        for (TlLabel* label : page->findChildren<TlLabel*>())
            if (label->text() == kPlainInstructions && label->isVisible()) return label;
        return nullptr;
    };
    TlLabel* label = nullptr;
    settleUntil(session, [&] { return (label = instructions()) != nullptr; });
    if (!label) return {};
    label->setFocus(Qt::TabFocusReason);
    // The first six characters of the instructions are "Please", the word that the check compares.
    // Setting the label's text again would clear a selection even if the text were the same.
    label->setSelection(0, 6);
    // The change is handed the session and nothing else, so the id travels as a property of the
    // window. sendApproval reads it there and fails if it is empty.
    session.window()->setProperty("approvalId", draft->id);
    return {label, instructions, [label = QPointer<TlLabel>(label)] {
                ASSERT_TRUE(label);
                EXPECT_TRUE(label->isVisible());
                EXPECT_EQ(label->selectedText(), QStringLiteral("Please"));
            }};
}

// The request is sent (a draft) or cancelled: its status, its actions and its history change; the
// instructions stay as they were.
void sendApproval(ScreenSession& session) {
    const QString id = session.window()->property("approvalId").toString();
    ASSERT_FALSE(id.isEmpty());
    auto* page = session.window()->findChild<DeskCpApprovalPage*>();
    ASSERT_TRUE(page && page->shown());
    const ApprovalStatus before = page->shown()->status;
    const auto api = session.container().read(portalApprovalsApiProvider);
    // The hold let through drafts and awaiting requests, so one of the two steps fits: a draft is
    // sent, an awaiting one is cancelled. Either way the status differs afterwards, which the wait
    // below relies on.
    test::waitFor(before == ApprovalStatus::draft ? api->send(id) : api->cancel(id));
    session.container().invalidate(*portalApprovalProvider(id));
    // Holds on until the page itself shows another status. Without this the final check could look
    // at a page that has not been redrawn yet and pass for that reason.
    EXPECT_TRUE(settleUntil(session, [page, before] { return page->shown() && page->shown()->status != before; }));
}

// ---- scrolled lists ----

// The scroll area `find` gives once it can scroll, scrolled to its end: the area's content is kept, and its
// scroll with it.
Held scrolledToEnd(ScreenSession& session, const std::function<QScrollArea*()>& find) {
    QScrollArea* scroll = nullptr;
    // find is asked on each pass, since the area may appear late or be replaced while loading. If
    // it appears but never gets a range, the wait runs out with a maximum of 0, the position stays
    // 0, and the first check fails on it.
    settleUntil(session, [&] { return (scroll = find()) && scroll->verticalScrollBar()->maximum() > 0; });
    if (!scroll) return {};
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int at = scroll->verticalScrollBar()->value();
    // The held widget is the area's content, while the check watches the area. Together they catch
    // content that was replaced at the same scroll position and content that was kept but jumped.
    return {scroll->widget(), [find]() -> QWidget* {
                QScrollArea* now = find();
                return now ? now->widget() : nullptr;
            },
            [scroll = QPointer<QScrollArea>(scroll), at] {
                ASSERT_TRUE(scroll);
                EXPECT_GT(at, 0);
                EXPECT_EQ(scroll->verticalScrollBar()->value(), at);
            }};
}

// ---- a template's preview ----

QScrollArea* previewScroll(ScreenSession& session) {
    // Does not wait; scrolledToEnd repeats it. The preview is told from the other scroll areas of
    // the window by a descendant named "previewTask", so it is not recognised before its tasks
    // have been drawn.
    for (QScrollArea* area : session.window()->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget() && area->widget()->findChild<QWidget*>(QStringLiteral("previewTask")))
            return area;
    return nullptr;
}

// The preview of the first built-in template, scrolled to its last tasks.
Held templatePreviewScrolled(ScreenSession& session) {
    if (!shown<DeskProjectsPage>(session)) return {};
    const QList<ProjectTemplate> templates = test::waitFor(session.container().future(tallowenTemplatesProvider));
    if (templates.isEmpty()) return {};
    // Opens the preview for the first template and leaves its result unused, since the case ends
    // with the dialog still open.
    runFor(session.window(), showTemplatePreview(session.window(), session.container(), templates.first(), false), [](bool) {});
    return scrolledToEnd(session, [&session] { return previewScroll(session); });
}

void reloadTemplateDetail(ScreenSession& session) {
    session.container().invalidateFamily(&templateDetailProvider);
}

// ---- a project's settings: the delivery confidence ----

PsPick* confidencePick(ScreenSession& session) {
    PsPick* found = nullptr;
    settleUntil(session, [&] {
        auto* card = session.window()->findChild<DeskDeliveryConfidence*>();
        // Reset on each pass, so a pick seen earlier is not given back when the card has gone back
        // to loading.
        found = card && card->isLoaded() ? card->findChild<PsPick*>() : nullptr;
        return found && found->isVisible();
    });
    return found;
}

// The confidence's drop-down open.
Held confidenceMenuOpen(ScreenSession& session) {
    PsPick* pick = confidencePick(session);
    if (!pick) return {};
    pick->setFocus(Qt::TabFocusReason);
    // This toggles, so the menu has to be closed beforehand, as it is on a page just opened. The
    // check then asks for the menu's existence before its visibility, because it goes through the
    // pointer.
    pick->toggleMenu();
    return {pick, [&session] { return confidencePick(session); },
            [pick = QPointer<PsPick>(pick)] {
                ASSERT_TRUE(pick);
                ASSERT_TRUE(pick->menu());
                EXPECT_TRUE(pick->menu()->isVisible());
            }};
}

void reloadConfidence(ScreenSession& session) {
    session.container().invalidate(*deliveryConfidenceProvider(kSoftware));
}

// ---- the add-member dialog ----

QScrollArea* addMemberScroll(ScreenSession& session) {
    auto* dialog = session.window()->findChild<DeskAddMemberDialog*>();
    if (!dialog || !dialog->listWidget()) return nullptr;
    // Climbs from the list's widget to the scroll area around it, starting with the widget itself.
    // Null means that the dialog or its list is not there yet, and scrolledToEnd asks again.
    for (QWidget* at = dialog->listWidget(); at; at = at->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(at)) return area;
    return nullptr;
}

// Twenty more team members than the project holds: the dialog's list scrolled to its end.
Held addMemberScrolled(ScreenSession& session) {
    std::optional<test::StandinClient> standin = test::StandinClient::fromEnvironment();
    if (!standin ||
        standin->send("POST", "/__standin/team/people", R"({"count": 20})", {{"content-type", "application/json"}}).status != 200)
        return {};
    // The people were added behind the app's back. Members read earlier are dropped before the
    // dialog opens, so it starts from a fresh load.
    session.container().invalidate(*projectMembersProvider(kSoftware));
    // As the members tab opens it; the dialog closes with the session, and its opener then asks nothing more.
    runFor(session.window(), showAddProjectMemberDialog(session.window(), session.container(), kSoftware), [] {});
    return scrolledToEnd(session, [&session] { return addMemberScroll(session); });
}

void reloadProjectMembers(ScreenSession& session) {
    session.container().invalidate(*projectMembersProvider(kSoftware));
    session.container().invalidate(*projectMemberListProvider(kSoftware));
}

// ---- the client workspace's billing tab: its list of invoices ----

DeskCpInvoicesPage* workspaceInvoices(ScreenSession& session) {
    DeskCpInvoicesPage* found = nullptr;
    settleUntil(session, [&] {
        found = session.window()->findChild<DeskCpInvoicesPage*>();
        // Two rows at least, because the case moves the cursor to the second one. The page is
        // looked up on each pass, as the tab may still be building it.
        return found && found->table()->rowCount() > 1;
    });
    return found;
}

// The list's second row holds the keyboard's cursor, and the table the focus.
Held workspaceInvoiceFocused(ScreenSession& session) {
    DeskCpInvoicesPage* list = workspaceInvoices(session);
    if (!list) return {};
    TlDataTable<PortalInvoice>* table = list->table();
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    // Gives the key of the row under the cursor, or an empty text when there is no cursor.
    // Comparing keys and not positions ties the state to the invoice. The check also refuses an
    // empty key, since two empty ones would be equal and the case would pass with no cursor at
    // all.
    const auto cursorKey = [](TlDataTable<PortalInvoice>* t) {
        return t->cursorState().cursor ? t->keyOf(*t->cursorState().cursor) : QString();
    };
    const QString key = cursorKey(table);
    return {table, [&session]() -> QWidget* {
                DeskCpInvoicesPage* now = workspaceInvoices(session);
                return now ? now->table() : nullptr;
            },
            [table = QPointer<TlDataTable<PortalInvoice>>(table), key, cursorKey] {
                ASSERT_TRUE(table);
                EXPECT_FALSE(key.isEmpty());
                EXPECT_EQ(cursorKey(table), key);
                EXPECT_TRUE(focused(table));
            }};
}

void reloadWorkspaceAndInvoices(ScreenSession& session) {
    // The workspace is the frame around the tab and the invoices are the list inside it. Reloading
    // both tests that a new workspace does not rebuild the tab and that new invoices do not reset
    // the table.
    session.container().invalidate(*portalClientWorkspaceProvider(kNorthwind));
    session.container().invalidateFamily(&portalInvoicesProvider);
}

// ---- a portal project's access tab ----

QAbstractButton* accessRemove(ScreenSession& session) {
    QAbstractButton* found = nullptr;
    settleUntil(session, [&] {
        auto* access = session.window()->findChild<DeskCpProjectAccess*>();
        // The tab shows different forms, and the access card exists in the one called "access", so
        // the other forms count as still loading. Among the card's visible buttons the last whose
        // accessible name starts with "Remove" is taken, both before and after the reload.
        if (!access || access->form() != u"access" || !access->accessCard()) return false;
        for (QAbstractButton* button : access->accessCard()->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->accessibleName().startsWith(QStringLiteral("Remove"))) found = button;
        return found != nullptr;
    });
    return found;
}

Held accessRemoveFocused(ScreenSession& session) {
    return focusedOn([&session]() -> QWidget* { return accessRemove(session); });
}

void reloadAccess(ScreenSession& session) {
    session.container().invalidate(*portalProjectAccessProvider(kSoftware));
}

// These paths are joined from the ids when the program starts. Constants in one source file are
// initialised from top to bottom, so they have to stay below kSoftware and kSyncTask.
const QString kBacklog = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=backlog");
const QString kFields = QStringLiteral("/projects/") + kSoftware + QStringLiteral("/tasks/") + kSyncTask + QStringLiteral("/fields");
const QString kDocs = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=docs");
const QString kTaskList = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=tasks-list");
const QString kReports = QStringLiteral("/projects/") + kSoftware + QStringLiteral("?tab=reports");

// Adding a case means adding a row: a name, where to go, who looks, the window's size, and the two
// functions. The cases about scrolling use windows 560 or 640 high so that their content
// overflows. A row that leaves live out does not wait for the project's room and is not asked to
// show a refresh.
const std::vector<Place>& places() {
    static const std::vector<Place> all{
        {"SprintRenameBeingTyped", kBacklog, QStringLiteral("owner"), QSize(1400, 860), renameBeingTyped, changeSprints, true},
        {"BacklogQuickFilterKeepsTheFocus", kBacklog, QStringLiteral("owner"), QSize(1400, 860), quickFilterPressed, changeSprints, true},
        {"AllFieldsRowKeepsTheFocus", kFields, QStringLiteral("owner"), QSize(1400, 860), fieldsRowFocused, changeTask, true},
        {"RecurringIntervalBeingTyped", kTaskList, QStringLiteral("owner"), QSize(1400, 860), intervalBeingTyped, reloadStatuses, true},
        {"RecurringStatusListStaysOpen", kTaskList, QStringLiteral("owner"), QSize(1400, 860), statusListOpen, reloadStatuses, true},
        {"GroupedTimeEntriesKeepTheirScroll", QStringLiteral("/projects/time-entries"), QStringLiteral("owner"), QSize(1100, 560),
         groupedScrolled, reloadEntries},
        {"InvoiceStatusPillKeepsTheFocus", QStringLiteral("/client-portal/invoices/") + kDraftInvoice, QStringLiteral("owner"),
         QSize(1400, 860), invoiceStatusFocused, reloadInvoice},
        {"WorkspaceInviteKeepsTheFocus", QStringLiteral("/client-portal/clients/") + kNorthwind, QStringLiteral("owner"),
         QSize(1400, 860), workspaceInviteFocused, reloadWorkspace},
        {"ProjectSettingsKeepsTheFocus", kTaskList, QStringLiteral("owner"), QSize(1400, 860), projectSettingsFocused,
         renameProject, true},
        {"ProjectTabKeepsTheFocus", kTaskList, QStringLiteral("owner"), QSize(1400, 860), projectTabChosen, renameProject},
        {"DocsRenameBeingTyped", kDocs, QStringLiteral("owner"), QSize(1400, 860), docsRenameBeingTyped, reloadDocs, true},
        {"DocsRowKeepsTheFocus", kDocs, QStringLiteral("owner"), QSize(1400, 860), docsRowFocused, reloadDocs, true},
        {"HomePriorityTabKeepsTheFocus", QStringLiteral("/home"), QStringLiteral("owner"), QSize(1400, 860), priorityTabChosen,
         reloadPriorities},
        {"ApprovalFormApproverKeepsTheFocus", QStringLiteral("/client-portal/approvals"), QStringLiteral("owner"),
         QSize(1280, 900), approverTicked, reloadApprovalOptions},
        {"NewDiscussionNotifyChipKeepsTheFocus", QStringLiteral("/client-portal/discussions"), QStringLiteral("owner"),
         QSize(1280, 900), notifyChipChosen, reloadThreadOptions},
        {"BulkBarActionKeepsTheFocus", kTaskList, QStringLiteral("owner"), QSize(1400, 860), bulkActionFocused, reloadTaskList, true},
        {"QuickAddPriorityKeepsTheFocus", kTaskList, QStringLiteral("owner"), QSize(1400, 860), quickAddPriorityChosen,
         reloadPrioritiesOfTasks, true},
        {"CalendarChipKeepsTheFocus", QStringLiteral("/home/calendar"), QStringLiteral("member"), QSize(1400, 860),
         calendarChipFocused, reloadCalendar},
        {"WorkloadCellKeepsTheFocus", QStringLiteral("/planner/workload"), QStringLiteral("owner"), QSize(1400, 860),
         [](ScreenSession& s) { return workloadCellHeld(s, false, false); }, reloadWorkload, true},
        {"WorkloadCellMenuStaysOpen", QStringLiteral("/planner/workload"), QStringLiteral("owner"), QSize(1400, 860),
         [](ScreenSession& s) { return workloadCellHeld(s, false, true); }, reloadWorkload, true},
        {"WorkloadKeepsItsScroll", QStringLiteral("/planner/workload"), QStringLiteral("owner"), QSize(1280, 560),
         [](ScreenSession& s) { return workloadCellHeld(s, true, false); }, reloadWorkload, true},
        {"NewProjectTemplateCardKeepsTheFocus", QStringLiteral("/projects/all-projects"), QStringLiteral("owner"),
         QSize(1400, 860), [](ScreenSession& s) { return templateCardFocused(s, false); }, reloadTemplates},
        {"NewProjectTemplatesKeepTheirScroll", QStringLiteral("/projects/all-projects"), QStringLiteral("owner"),
         QSize(1280, 640), [](ScreenSession& s) { return templateCardFocused(s, true); }, reloadTemplates},
        {"ReportsSprintPickerKeepsTheFocus", kReports, QStringLiteral("owner"), QSize(1400, 860), sprintPickerFocused,
         pickAnotherSprint},
        {"ReportsSprintMenuStaysOpen", kReports, QStringLiteral("owner"), QSize(1400, 860), sprintMenuOpen,
         reloadSprintReport},
        {"TeamLeadViewDetailsKeepsTheFocus", QStringLiteral("/team-lead-reports/overview"), QStringLiteral("lead"),
         QSize(1400, 860), teamLeadDetailsFocused, reloadTeamLead},
        {"ProjectsReportShowMoreKeepsTheFocus", QStringLiteral("/reporting/projects"), QStringLiteral("owner"), QSize(1400, 860),
         groupShowMorePressed, reloadProjectGroups},
        {"ProjectsReportGroupRowKeepsTheFocus", QStringLiteral("/reporting/projects"), QStringLiteral("owner"), QSize(1400, 860),
         groupRowFocused, reloadProjectGroups},
        {"MemberPanelFigureKeepsTheFocus", QStringLiteral("/reporting/members"), QStringLiteral("owner"), QSize(1400, 860),
         memberLoggedFocused, logAdaTime},
        {"ApprovalInstructionsKeepTheirSelection", QStringLiteral("/client-portal/approvals"), QStringLiteral("owner"),
         QSize(1400, 860), approvalInstructionsSelected, sendApproval},
        {"TemplatePreviewKeepsItsScroll", QStringLiteral("/projects/all-projects"), QStringLiteral("owner"), QSize(1280, 640),
         templatePreviewScrolled, reloadTemplateDetail},
        {"ConfidenceMenuStaysOpen", QStringLiteral("/projects/") + kSoftware + QStringLiteral("/settings"),
         QStringLiteral("owner"), QSize(1400, 860), confidenceMenuOpen, reloadConfidence},
        {"AddMemberDialogKeepsItsScroll", kTaskList, QStringLiteral("owner"), QSize(1280, 640), addMemberScrolled,
         reloadProjectMembers, true},
        {"WorkspaceInvoiceListKeepsItsRow", QStringLiteral("/client-portal/clients/") + kNorthwind + QStringLiteral("?tab=billing"),
         QStringLiteral("owner"), QSize(1400, 860), workspaceInvoiceFocused, reloadWorkspaceAndInvoices},
        {"AccessTabRemoveKeepsTheFocus", QStringLiteral("/client-portal/projects/") + kSoftware + QStringLiteral("/access"),
         QStringLiteral("owner"), QSize(1400, 860), accessRemoveFocused, reloadAccess},
    };
    return all;
}

// The realtime channel's pauses before a live refresh run on a clock the test moves.
class InPlaceStandinTest : public render::StandinScreenTest, public ::testing::WithParamInterface<Place> {
protected:
    // The session gets a pointer to this clock through the override below. As a member of the
    // fixture it outlives the session, which is a local of the test's body.
    test::FakeClock realtimeClock;
};

// The state is put and checked, then the place's change is made, then a realtime announcement
// follows, and at the end the widget found afresh is compared with the one held and the check runs
// again. Two waves of reloading thus pass over the same state, the place's own and, for live
// places, the one from the room.
TEST_P(InPlaceStandinTest, WhatAPersonHoldsSurvivesAChange) {
    const Place& place = GetParam();
    auto session = startScreen({.location = place.location,
                                .user = place.user,
                                .size = place.size,
                                .overrides = {realtimeClockProvider.overrideWithValue(static_cast<Clock*>(&realtimeClock))}});
    // Qt gives widgets the keyboard's focus in an active window, so hasFocus() would be false in
    // most checks without this, whatever the page did.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    session->settle();
    const Held held = place.hold(*session);
    ASSERT_TRUE(held.widget) << "the page did not show what the case holds";
    held.check();
    // The state has to stand before it can survive. Stopping here keeps a failure of the setup
    // from looking like something that the change did.
    if (HasFailure()) return;

    place.change(*session);
    // Whatever the change set going (its reloads and the watchers' rebuilds, which a settle waits for), then the
    // live refresh that someone else's change brings over the realtime channel: its announcement in the
    // project's room, heard, and the client's quiet time passed.
    session->settle();
    const AsyncValue<SocketPtr> socket = session->container().read(socketProvider);
    ASSERT_TRUE(socket.hasData() && socket.value());
    // A live place has to have joined the room before the announcement goes out; one sent earlier
    // would reach nobody there and no refresh would follow. The other places skip this wait but
    // get the announcement sent all the same.
    if (place.live) ASSERT_TRUE(settleFor(*session, [&] { return test::inProjectRoom(*standin, kSoftware); }, 10000));
    ASSERT_TRUE(test::realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                      R"({"event": "22", "payload": {"project_id": ")" + kSoftware.toUtf8() +
                                          R"("}, "room": ")" + kSoftware.toUtf8() + R"("})"));
    // The event has to have reached the client before the clock moves. Advancing first would let
    // the quiet time pass before it had begun, and the refresh would then stay pending.
    ASSERT_TRUE(test::heardEverythingSent(*standin, *socket.value()));
    // Counted after the event was heard and before the clock moves, so the requests that come on
    // top are those released by the end of the quiet time.
    const int sent = session->sentRequests();
    // Three kinds of refresh have their own quiet times. Moving by the longest lets each of them
    // run out in a single step, whichever of them the page on screen uses.
    realtimeClock.advance(std::max({kLiveRefreshQuietMs, kUpdateEventsQuietMs, kPlannerRefreshQuietMs}));
    session->settle();
    if (place.live) EXPECT_GT(session->sentRequests(), sent) << "no live refresh came";
    // Compares addresses: equal text or looks in a new widget would not do, since the cursor,
    // selection, focus and open menus belong to the object itself.
    EXPECT_EQ(held.find(), held.widget.data()) << "the page made the widget anew";
    held.check();
}

// The place's name becomes the end of the test's name, as in
// Places/InPlaceStandinTest.WhatAPersonHoldsSurvivesAChange/DocsRowKeepsTheFocus, so a single
// place can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Places, InPlaceStandinTest, ::testing::ValuesIn(places()),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallowen
