// Every dialog that writes, in the whole application against the stand-in: the write is started with the
// stand-in holding its answer back, the person dismisses the dialog (a click on the scrim, Escape, or the
// overlay closed from outside as the window's close closes it), and still the write lands once, the page the
// dialog came from shows it and the notice comes.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"
#include "desktop/pages/client_portal/documents/invoice_page.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/requests/approval_list_page.h"
#include "desktop/pages/client_portal/requests/change_request_page.h"
#include "desktop/pages/client_portal/requests/convert_dialog.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"
#include "desktop/pages/settings/desk_set_catalog_page.h"
#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "desktop/pages/settings/desk_set_teams_page.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

enum class Dismissal { scrim, escape, close };

// One dialog that writes: where its page is, how it opens and is filled for the write of `name`, which
// request the write is, and how its page shows it once it landed.
struct DialogRow {
    const char* name;
    QString location;
    QByteArray method;
    QString path;        // the write's request (a stand-in path pattern)
    QString notice;      // a part of the notice that follows it
    bool sidePanel = false;  // a panel beside its page (no scrim) rather than a dialog over it
    // Prepares the stand-in before the session starts.
    std::function<void(test::StandinClient&)> prepare = {};
    // Opens the dialog (or panel) on the shown page and fills it for `name`; returns the widget whose write it
    // is, once it is ready to save, or null.
    std::function<QWidget*(ScreenSession&, const QString& name)> open;
    // Starts the write.
    std::function<void(QWidget* dialog)> save;
    // Whether the page shows the write of `name`.
    std::function<bool(ScreenSession&, const QString& name)> shows;
};

void PrintTo(const Dismissal& d, std::ostream* os) {
    *os << (d == Dismissal::scrim ? "scrim" : d == Dismissal::escape ? "escape" : "close");
}

template <class W>
W* screenOf(ScreenSession& session) {
    return qobject_cast<W*>(session.app()->routerView()->screen());
}

// Whether `done` holds once the screen settled; a settle waits for every pending request, so what has not
// come after a few seconds (scaled) is not coming.
bool until(ScreenSession& session, const std::function<bool()>& done) {
    if (done()) return true;
    return test::waitUntil([&] {
        session.settle();
        return done();
    }, 4000);
}

// The top overlay's widget of type W once `ready` holds for it, or null.
template <class W>
W* topOnce(ScreenSession& session, const std::function<bool(W*)>& ready = {}) {
    W* found = nullptr;
    const auto top = [&] {
        TlOverlayHost* host = TlOverlayHost::find(session.window());
        TlOverlayRoute* route = host ? host->top() : nullptr;
        found = route ? route->findChild<W*>() : nullptr;
        return found && (!ready || ready(found));
    };
    return until(session, top) ? found : nullptr;
}

TlButton* buttonIn(QWidget* root, const QString& text) {
    for (TlButton* button : root->findChildren<TlButton*>())
        if (button->text() == text && button->isVisible()) return button;
    return nullptr;
}

int optionIndex(const TlComboField* field, const std::function<bool(const TlComboOption&)>& match) {
    const QList<TlComboOption> options = field->options();
    for (int i = 0; i < options.size(); ++i)
        if (match(options[i])) return i;
    return -1;
}

template <class Row>
bool rowsHold(const TlDataTable<Row>* table, const std::function<bool(const Row&)>& match) {
    if (!table) return false;
    const QList<Row> rows = table->rows();
    return std::any_of(rows.begin(), rows.end(), match);
}

const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kPartlyPaid = QStringLiteral("ece6a4e1-3706-4f53-be5f-8e56a2edcf01");  // INV-1001

QList<DialogRow> dialogRows() {
    QList<DialogRow> rows;
    rows.append({.name = "AddTeam", .location = "/admin-center/teams", .method = "POST", .path = "/api/v1/teams",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     if (!page) return nullptr;
                     page->openDialog(std::nullopt);
                     auto* dialog = topOnce<DeskAdminTeamNameDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAdminTeamNameDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<OrgTeamRow>(page->table(), [&](const OrgTeamRow& r) { return r.name == name; });
                     });
                 }});
    rows.append({.name = "TeamSettings", .location = "/admin-center/teams", .method = "PUT",
                 .path = "/api/v1/admin-center/organization/team/*", .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     if (!page || !until(s, [&] { return page->table()->rowCount() > 0; })) return nullptr;
                     page->openDialog(page->table()->rows().first());
                     auto* dialog = topOnce<DeskAdminTeamSettingsDialog>(s, [](auto* d) { return d->isLoaded(); });
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAdminTeamSettingsDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<OrgTeamRow>(page->table(), [&](const OrgTeamRow& r) { return r.name == name; });
                     });
                 }});
    rows.append({.name = "EditMember", .location = "/home/my-team", .method = "PUT", .path = "/api/v1/team-members/*/name",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskMyTeamPage>(s);
                     if (!page || !until(s, [&] { return page->table()->rowCount() > 0; })) return nullptr;
                     page->editMember(page->table()->rows().last());
                     auto* dialog = topOnce<DeskEditMemberDialog>(s, [](auto* d) { return d->hasForm(); });
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskEditMemberDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskMyTeamPage>(s);
                     return until(s, [&] {
                         return rowsHold<TeamMemberRow>(page->table(), [&](const TeamMemberRow& r) { return r->name == name; });
                     });
                 }});
    rows.append({.name = "RenameTeam", .location = "/settings/teams", .method = "PUT",
                 .path = "/api/v1/settings/team-name/*", .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetTeamsPage>(s);
                     if (!page || !until(s, [&] { return page->table() && page->table()->rowCount() > 0; })) return nullptr;
                     page->rename(page->table()->rows().first());
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { buttonIn(d, QStringLiteral("Save"))->click(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetTeamsPage>(s);
                     return until(s, [&] { return rowsHold<Team>(page->table(), [&](const Team& t) { return t->name == name; }); });
                 }});
    rows.append({.name = "CatalogueItem", .location = "/settings/job-titles", .method = "POST", .path = "/api/v1/job-titles",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetCatalogPage>(s);
                     if (!page) return nullptr;
                     page->edit(std::nullopt);
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { buttonIn(d, QStringLiteral("Create"))->click(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetCatalogPage>(s);
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<CatalogItem>(page->table(), [&](const CatalogItem& i) { return i.name == name; });
                     });
                 }});
    rows.append({.name = "RateCardTemplate", .location = "/settings/ratecard", .method = "POST", .path = "/api/v1/ratecard",
                 .notice = "saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetRateCardPage>(s);
                     if (!page) return nullptr;
                     page->open(std::nullopt);
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { buttonIn(d, QStringLiteral("Save"))->click(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetRateCardPage>(s);
                     page->setSearch(name);
                     return until(s, [&] {
                         return rowsHold<RateCardRow>(page->table(), [&](const RateCardRow& r) { return r->name == name; });
                     });
                 }});
    rows.append({.name = "AddExpense", .location = "/finance/expenses", .method = "PUT",
                 .path = "/api/v1/project-finance/task/*/fixed-cost", .notice = "",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = screenOf<DeskFinExpensesPage>(s);
                     if (!page) return nullptr;
                     page->addExpense();
                     auto* dialog = topOnce<DeskAddExpenseDialog>(s, [](auto* d) { return !d->projectField()->options().isEmpty(); });
                     if (!dialog) return nullptr;
                     dialog->projectField()->choose(optionIndex(dialog->projectField(), [](const TlComboOption& o) { return o.value == kProject; }));
                     if (!until(s, [&] { return !dialog->taskField()->options().isEmpty(); })) return nullptr;
                     dialog->taskField()->choose(optionIndex(dialog->taskField(), [](const TlComboOption& o) {
                         return o.label == QStringLiteral("Fix the login timeout");  // 100 so far
                     }));
                     dialog->amountField()->setText(QStringLiteral("20"));
                     return dialog->value() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAddExpenseDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskFinExpensesPage>(s);
                     return until(s, [&] {
                         return rowsHold<FinanceFixedCostRow>(page->table(), [](const FinanceFixedCostRow& r) {
                             return r.taskName == QStringLiteral("Fix the login timeout") && r.amount == 120;
                         });
                     });
                 }});
    rows.append({.name = "SaveAsTemplate", .location = "/reporting/analytics/cumulative-flow", .method = "POST",
                 .path = "/api/v1/reporting/analytics/templates", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskAnFlowPage*>();
                     if (!page || !page->shell()->saveButton()) return nullptr;
                     page->shell()->saveButton()->click();
                     auto* dialog = topOnce<AnalyticsSaveTemplateDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<AnalyticsSaveTemplateDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     return until(s, [&] {
                         const QList<DeskSavedReport> sidebar = s.container().read(deskSavedReportsProvider);
                         return std::any_of(sidebar.begin(), sidebar.end(), [&](const DeskSavedReport& r) { return r.name == name; });
                     });
                 }});
    rows.append({.name = "ConvertRequest",
                 .location = QStringLiteral("/client-portal/change-requests/") + test::seedId("portal_change_request", 7),
                 .method = "POST", .path = "/api/v1/clients/portal/v2/change-requests/*/convert", .notice = "CR-107",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpChangeRequestPage>(s);
                     if (!page || !until(s, [&] { return page->shown().has_value(); })) return nullptr;
                     page->convert(*page->shown());
                     auto* dialog = topOnce<DeskCpConvertDialog>(s);
                     if (dialog) dialog->titleField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpConvertDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpChangeRequestPage>(s);
                     return until(s, [&] { return page->shown() && page->shown()->linkedWork.has_value(); });
                 }});
    rows.append({.name = "RequestApproval", .location = "/client-portal/approvals", .method = "POST",
                 .path = "/api/v1/clients/portal/v2/approvals", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpApprovalsPage>(s);
                     if (!page) return nullptr;
                     page->openForm(std::nullopt);
                     auto* form = topOnce<DeskCpApprovalForm>(s, [](auto* f) { return !f->projectField()->options().isEmpty(); });
                     if (!form) return nullptr;
                     const int northwind = optionIndex(form->projectField(), [](const TlComboOption& o) { return o.label.contains("Northwind"); });
                     if (northwind < 0) return nullptr;
                     form->setProject(form->projectField()->options()[northwind].value);
                     if (!until(s, [&] { return !form->approverOptions().isEmpty(); })) return nullptr;
                     form->titleField()->setText(name);
                     form->setLink(DeskCpApprovalForm::Link::freeform);
                     form->nameField()->setText(name);
                     form->toggleApprover(form->approverOptions().first().id);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpApprovalForm*>(d)->save(true); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskCpApprovalsPage>(s);
                     return until(s, [&] {
                         return rowsHold<PortalApproval>(page->table(), [&](const PortalApproval& a) { return a.title == name; });
                     });
                 }});
    rows.append({.name = "NewDiscussion", .location = "/client-portal/discussions", .method = "POST",
                 .path = "/api/v1/clients/portal/v2/threads", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpDiscussionsPage>(s);
                     if (!page) return nullptr;
                     page->startDiscussion();
                     auto* dialog = topOnce<DeskCpNewDiscussion>(s, [](auto* d) { return !d->projectField()->options().isEmpty(); });
                     if (!dialog) return nullptr;
                     dialog->setProjectId(dialog->projectField()->options().first().value);
                     dialog->messageField()->editor()->setPlainText(name);
                     return until(s, [&] { return dialog->canSend(); }) ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpNewDiscussion*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpDiscussionsPage>(s);
                     return until(s, [&] {
                         if (!page->selected()) return false;
                         const QList<DeskCpThreadTile*> tiles = page->tiles();
                         return std::any_of(tiles.begin(), tiles.end(), [&](const DeskCpThreadTile* t) {
                             return t->thread().id == *page->selected();
                         });
                     });
                 }});
    rows.append({.name = "RecordPayment", .location = QStringLiteral("/client-portal/invoices/") + kPartlyPaid,
                 .method = "PUT", .path = "/api/v1/clients/portal/invoices/*/payment", .notice = "INV-1001",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = screenOf<DeskCpInvoicePage>(s);
                     if (!page || !until(s, [&] { return page->shown().has_value(); })) return nullptr;
                     page->recordPayment();
                     auto* form = topOnce<DeskCpPaymentForm>(s);
                     if (form) form->setStatus(PaymentStatus::paid);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpPaymentForm*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpInvoicePage>(s);
                     return until(s, [&] { return page->shown() && page->shown()->invoice.payment == PaymentStatus::paid; });
                 }});
    rows.append({.name = "ImportRateCard", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
                 .method = "POST", .path = "/api/v1/project-ratecard", .notice = "",
                 .prepare = [](test::StandinClient& standin) {
                     standin.send("POST", "/__standin/finance/rate-card", R"({"roles": []})", {{"content-type", "application/json"}});
                 },
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     if (!tab || !until(s, [&] { return tab->canEdit(); })) return nullptr;
                     tab->setTab(DeskProjectFinance::Tab::rateCard);
                     if (!until(s, [&] { return tab->rateCard() && tab->rateCard()->importButton()->isVisible(); })) return nullptr;
                     tab->rateCard()->openImport();
                     TlButton* import = nullptr;
                     if (!until(s, [&] {
                             TlOverlayHost* host = TlOverlayHost::find(s.window());
                             import = host && host->top() ? buttonIn(host->top(), QStringLiteral("Import")) : nullptr;
                             return import && import->isEnabled();
                         }))
                         return nullptr;
                     return TlOverlayRoute::of(import)->body();
                 },
                 .save = [](QWidget* d) { buttonIn(d, QStringLiteral("Import"))->click(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     return until(s, [&] { return tab->rateCard() && tab->rateCard()->table()->rowCount() > 0; });
                 }});
    rows.append({.name = "FinanceSettingsPanel", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
                 .method = "PUT", .path = "/api/v1/project-finance/project/*/budget", .notice = "", .sidePanel = true,
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     if (!tab || !until(s, [&] { return tab->canEdit() && tab->table()->rowCount() > 0; })) return nullptr;
                     tab->openSettings();
                     if (!until(s, [&] { return tab->settingsPanel() != nullptr; })) return nullptr;
                     auto* settings = static_cast<DeskProjectFinanceSettings*>(tab->settingsPanel()->child());
                     settings->budgetField()->setText(QStringLiteral("6000"));
                     settings->budgetField()->lineEdit()->setFocus(Qt::OtherFocusReason);
                     return settings->hasChanges() ? settings : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskProjectFinanceSettings*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     return until(s, [&] { return tab->figureValues().at(0)->text() == QStringLiteral("USD 6,000.00"); });
                 }});
    return rows;
}

struct DialogCase {
    DialogRow row;
    Dismissal dismissal;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.row.name << ", ";
    PrintTo(c.dismissal, os);
}

QList<DialogCase> dialogCases() {
    QList<DialogCase> cases;
    for (const DialogRow& row : dialogRows())
        for (Dismissal d : {Dismissal::scrim, Dismissal::escape, Dismissal::close})
            if (!(row.sidePanel && d == Dismissal::scrim)) cases.append({row, d});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<DialogCase>& info) {
    const char* how = info.param.dismissal == Dismissal::scrim ? "Scrim" : info.param.dismissal == Dismissal::escape ? "Escape" : "Close";
    return std::string(info.param.row.name) + "_" + how;
}

class DialogWrites : public render::StandinScreenTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogWrites, TheWriteLandsOnceWithItsFollowUpWhateverBecameOfTheDialog) {
    const DialogRow& row = GetParam().row;
    const Dismissal dismissal = GetParam().dismissal;
    if (row.prepare) row.prepare(*standin);
    auto session = startScreen({.location = row.location, .size = QSize(1440, 900)});
    const QString name = QStringLiteral("Kit %1").arg(int(dismissal) + 1);
    QWidget* dialog = row.open(*session, name);
    ASSERT_NE(dialog, nullptr) << "the dialog did not open ready to save";
    const QPointer<QWidget> alive(dialog);
    TlOverlayRoute* route = TlOverlayRoute::of(dialog);
    ASSERT_EQ(route != nullptr, !row.sidePanel);

    // The service answers the write only a moment later: the dismissal comes while it runs.
    const qint64 mark = standin->requests().isEmpty() ? 0 : standin->requests().last().seq;
    ASSERT_FALSE(standin->addFault({.method = row.method, .path = row.path, .delayMs = 300}).isEmpty());
    row.save(dialog);
    switch (dismissal) {
    case Dismissal::scrim:
        QTest::mouseClick(route, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_FALSE(route->isClosing()) << "the scrim closed the dialog while its write ran";
        break;
    case Dismissal::escape:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        if (route) EXPECT_FALSE(route->isClosing()) << "Escape closed the dialog while its write ran";
        break;
    case Dismissal::close:
        if (route) {
            route->close();
        } else {
            for (QWidget* w = dialog; w; w = w->parentWidget())
                if (auto* panel = qobject_cast<DeskSidePanel*>(w)) {
                    emit panel->closeRequested();
                    break;
                }
        }
        break;
    }

    session->settle();
    EXPECT_EQ(standin->requests(row.path, row.method, mark).size(), 1);
    EXPECT_TRUE(row.shows(*session, name)) << "the page does not show the write";
    auto* host = session->window()->findChild<TlNoticeHost*>();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->hasNotice());
    EXPECT_TRUE(host->noticeText().contains(row.notice)) << host->noticeText().toStdString();
    EXPECT_NE(host->noticeText(), QString()) << "no notice";
    // A dialog that stayed open closes itself once its write landed.
    if (route && dismissal != Dismissal::close) EXPECT_TRUE(!alive || route->isClosing() || !route->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogWrites, ::testing::ValuesIn(dialogCases()), caseName);

// How a running write looks: a few dialogs while their write runs, in both looks, in German.
class DialogWritesLook : public render::StandinScreenTest {};

TEST_F(DialogWritesLook, DialogsSayTheirWriteRuns) {
    const QList<DialogRow> all = dialogRows();
    for (const char* shown : {"ConvertRequest", "AddExpense", "SaveAsTemplate"}) {
        const auto row = std::find_if(all.begin(), all.end(), [&](const DialogRow& r) { return QLatin1String(r.name) == QLatin1String(shown); });
        ASSERT_NE(row, all.end());
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            SCOPED_TRACE((QString::fromLatin1(shown) + u' ' + theme).toStdString());
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = row->location, .theme = theme, .locale = QStringLiteral("de"),
                                        .size = QSize(1280, 800)});
            QWidget* dialog = row->open(*session, QStringLiteral("Schnell"));
            ASSERT_NE(dialog, nullptr);
            ASSERT_FALSE(standin->addFault({.method = row->method, .path = row->path, .delayMs = 300}).isEmpty());
            row->save(dialog);
            QCoreApplication::processEvents();
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("dialog-write-busy-%1-%2-de.png").arg(QString::fromLatin1(shown).toLower(), theme))));
            session->settle();
        }
    }
}

}  // namespace
}  // namespace tallowen
