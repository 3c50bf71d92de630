// A project's finance tab, rate card and the expenses against the stand-in: the fixed cost edited inline
// (its cell seen and opened by mouse and keyboard), the settings panel's saves, rates saved on leaving a
// field, stored figures with more digits than a field shows left as they are in German, the import, the
// add-expense dialog from the page and the New menu, a realtime reload; and the pictures of each screen,
// panel and dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/finance/data/finance_api.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kFinance = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance");

class ProjectFinanceStandinTest : public render::StandinScreenTest {
protected:
    DeskProjectFinance* openTab(render::ScreenSession& session) {
        DeskProjectFinance* tab = shownWidget<DeskProjectFinance>(session);
        if (!tab) return nullptr;
        settleFor(session, [tab] { return tab->table()->rowCount() > 0 && tab->canEdit(); }, 10000);
        return tab;
    }
    // The task id of the row named `name`.
    static QString rowId(DeskProjectFinance* tab, const QString& name) {
        for (const FinanceTableEntry& entry : tab->table()->rows())
            if (entry.task.name == name) return entry.task.id;
        return {};
    }
    QList<test::StandinRequest> writes(const QString& path, const QByteArray& method = "PUT") {
        return standin->requests(path, method);
    }
    // The rate card sub-tab, open, and its first role: Engineer, 50 an hour and 400 a day.
    struct RateCardOpen {
        DeskProjectRateCard* card = nullptr;
        QString engineer;
        QString rolePath;
        QPointer<QLineEdit> field;
    };
    RateCardOpen openRateCard(render::ScreenSession& session) {
        DeskProjectFinance* tab = openTab(session);
        if (!tab) return {};
        tab->setTab(DeskProjectFinance::Tab::rateCard);
        if (!settleFor(session, [tab] { return tab->rateCard() && tab->rateCard()->table()->rowCount() == 2; }, 10000))
            return {};
        RateCardOpen open{.card = tab->rateCard(), .engineer = tab->rateCard()->table()->keyOf(0)};
        open.rolePath = QStringLiteral("/api/v1/project-ratecard/") + open.engineer;
        open.field = open.card->rateField(open.engineer);
        return open;
    }
};

TEST_F(ProjectFinanceStandinTest, TabPanelsAndDialogsInBothLooks) {
    const std::pair<const char*, const char*> looks[] = {{"light", "en"}, {"dark", "de"}};
    for (const auto& [theme, locale] : looks) {
        auto session = startScreen({.location = kFinance, .theme = theme, .locale = locale, .size = QSize(1440, 900)});
        DeskProjectFinance* tab = openTab(*session);
        ASSERT_NE(tab, nullptr);
        const QString look = QStringLiteral("%1-%2").arg(theme, locale);
        tab->toggleRow(rowId(tab, "Build the sync service"));
        settleFor(*session, [tab] { return !tab->expanded().isEmpty(); }, 10000);
        EXPECT_TRUE(session->render().save(screenFile("project-finance-" + look + ".png")));
        // The overview's figures read whole: German "Tatsächliche Gesamtkosten" widens every figure.
        for (TlLabel* value : tab->figureValues())
            for (TlLabel* label : value->parentWidget()->findChildren<TlLabel*>())
                EXPECT_FALSE(label->isCut()) << label->text().toStdString() << " in " << look.toStdString();
        tab->openSettings();
        settleFor(*session, [tab] { return tab->settingsPanel() != nullptr; }, 5000);
        EXPECT_TRUE(session->render().save(screenFile("project-finance-settings-" + look + ".png")));
        tab->settingsPanel()->closeRequested();
        tab->openBreakdown(rowId(tab, "Design the board view"));
        settleFor(*session, [tab] {
            auto* panel = tab->breakdownPanel();
            return panel && static_cast<DeskTaskCostBreakdown*>(panel->child())->form() == "content";
        }, 10000);
        EXPECT_TRUE(session->render().save(screenFile("project-finance-breakdown-" + look + ".png")));
        tab->breakdownPanel()->closeRequested();
        tab->editBudget();
        settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000);
        EXPECT_TRUE(session->render().save(screenFile("project-finance-budget-" + look + ".png")));
        closeTopOverlay(*session);

        tab->setTab(DeskProjectFinance::Tab::rateCard);
        ASSERT_TRUE(settleFor(*session, [tab] { return tab->rateCard() && tab->rateCard()->table()->rowCount() == 2; }, 10000));
        EXPECT_TRUE(session->render().save(screenFile("project-ratecard-" + look + ".png")));
        tab->rateCard()->assign(tab->rateCard()->table()->keyOf(0));
        settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000);
        EXPECT_TRUE(session->render().save(screenFile("project-ratecard-members-" + look + ".png")));
        closeTopOverlay(*session);
        tab->rateCard()->openImport();
        settleFor(*session, [&] {
            TlOverlayRoute* top = topOverlay(*session);
            return top && !top->findChildren<QWidget*>(QString()).isEmpty() &&
                   top->findChildren<TlButton*>().size() >= 2;
        }, 5000);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile("project-ratecard-import-" + look + ".png")));
        closeTopOverlay(*session);
    }
}

// The tab opens on billable tasks and its overview says which tasks its figures count (every other finance
// screen counts every task); the filter chosen is kept for the project, so the tab opened again shows it and
// the same figures.
TEST_F(ProjectFinanceStandinTest, TheFilterIsKeptForTheProjectAndTheFiguresSayWhichTasksTheyCount) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->key().billable, FinanceBillable::billable);
    EXPECT_EQ(tab->countedLine()->text(), "These figures include billable tasks only.");
    const QString billable = tab->figureValues().at(1)->text();
    tab->setBillable(FinanceBillable::all);
    ASSERT_TRUE(settleFor(*session, [&] { return tab->figureValues().at(1)->text() != billable; }, 10000));
    EXPECT_EQ(tab->countedLine()->text(), "These figures include every task.");
    const QString all = tab->figureValues().at(1)->text();

    session->go(QStringLiteral("/projects"));
    session->settle();
    session->go(kFinance);
    DeskProjectFinance* again = openTab(*session);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->key().billable, FinanceBillable::all);
    EXPECT_EQ(again->countedLine()->text(), "These figures include every task.");
    EXPECT_EQ(again->figureValues().at(1)->text(), all);
}

TEST_F(ProjectFinanceStandinTest, FixedCostSendsOnlyANewNumber) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    tab->setBillable(FinanceBillable::all);
    ASSERT_TRUE(settleFor(*session, [&] { return !rowId(tab, "Write the launch plan").isEmpty(); }, 10000));
    const QString id = rowId(tab, "Write the launch plan");  // fixed cost 150
    const QString path = QStringLiteral("/api/v1/project-finance/task/") + id + QStringLiteral("/fixed-cost");
    for (const char* text : {"150.00", "1.2.3", ""}) {
        tab->startEditing(id);
        ASSERT_TRUE(settleFor(*session, [tab] { return tab->fixedEditor() != nullptr; }, 5000)) << text;
        tab->fixedEditor()->setText(QString::fromUtf8(text));
        tab->commitFixed();
        session->settle();  // a write would be under way or answered by now
        EXPECT_FALSE(tab->editingTask().has_value());
        EXPECT_TRUE(writes(path).isEmpty()) << text;
    }
    const int reloads = tab->reloads();
    tab->startEditing(id);
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->fixedEditor() != nullptr; }, 5000));
    tab->fixedEditor()->setText(QStringLiteral("12,5"));
    tab->commitFixed();
    ASSERT_TRUE(settleFor(*session, [&] { return !writes(path).isEmpty(); }, 5000));
    EXPECT_EQ(writes(path).last().body, R"({"fixed_cost":12.5})");
    settleFor(*session, [&] { return tab->reloads() > reloads; }, 5000);
    EXPECT_EQ(tab->reloads(), reloads + 1);

    // A parent's fixed cost is the sum of its sub-tasks': it does not open for editing.
    const QString parent = rowId(tab, "Build the sync service");
    tab->startEditing(parent);
    EXPECT_FALSE(tab->editingTask().has_value());
}

TEST_F(ProjectFinanceStandinTest, StoredFiguresLeftAsTheyAreInGermanWriteNothingNew) {
    auto session = startScreen({.location = kFinance, .locale = "de", .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    tab->setBillable(FinanceBillable::all);
    ASSERT_TRUE(settleFor(*session, [&] { return !rowId(tab, "Write the launch plan").isEmpty(); }, 10000));
    const QString id = rowId(tab, "Write the launch plan");
    // Stored with more digits than an amount field takes: a fixed cost of 112.345 and a budget of 1500.125.
    const auto api = session->container().read(financeApiProvider);
    test::waitFor(api->setFixedCost(id, 112.345));
    test::waitFor(api->setProjectBudget(kProject, 1500.125));
    tab->reload();
    session->container().invalidate(*projectFinanceAccessProvider(kProject));
    const QString cellName = QStringLiteral("Fixkosten Write the launch plan 112,35");
    // The row is brought into view, where the table makes its cells.
    const auto findCell = [&] {
        for (int row = 0; row < tab->table()->rowCount(); ++row)
            if (tab->table()->keyOf(row) == id) tab->table()->reveal(row);
        QAbstractButton* found = nullptr;
        for (QAbstractButton* button : tab->findChildren<QAbstractButton*>())
            if (button->accessibleName() == cellName && button->isVisible()) found = button;
        return found;
    };
    QAbstractButton* cell = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] { return (cell = findCell()) != nullptr; }, 10000));
    ASSERT_TRUE(standin->clearRequests());

    // The cell is as wide as its number and opens by a click; Return without an edit sends nothing.
    EXPECT_GT(cell->width(), 30);
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->fixedEditor() != nullptr; }, 5000));
    EXPECT_EQ(tab->fixedEditor()->text(), "112,35");
    tab->commitFixed();
    // By keyboard: Space on the cell opens it too.
    ASSERT_TRUE(settleFor(*session, [&] { return !tab->editingTask() && (cell = findCell()) != nullptr; }, 5000));
    QTest::keyClick(cell, Qt::Key_Space);
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->fixedEditor() != nullptr; }, 5000));
    tab->commitFixed();

    // The budget's field shows the amount's two decimals; neither the untouched panel nor the dialog saved
    // untouched has anything to send.
    tab->openSettings();
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->settingsPanel() != nullptr; }, 5000));
    auto* settings = static_cast<DeskProjectFinanceSettings*>(tab->settingsPanel()->child());
    ASSERT_TRUE(settleFor(*session, [settings] { return settings->budgetField()->text() == "1.500,13"; }, 5000));
    EXPECT_FALSE(settings->hasChanges());
    EXPECT_FALSE(settings->saveButton()->isEnabled());
    tab->settingsPanel()->closeRequested();

    // The rate card: a stored rate of 95.125 opens whole and leaving its field sends nothing.
    const QList<RateCardRole> roles = test::waitFor(api->rateCard(kProject));
    ASSERT_FALSE(roles.isEmpty());
    test::waitFor(api->setRateRole(roles[0].id, roles[0].jobTitleId, roles[0].manDayRate, 95.125));
    session->container().invalidate(*projectRateCardProvider(kProject));
    tab->setTab(DeskProjectFinance::Tab::rateCard);
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->rateCard() && tab->rateCard()->table()->rowCount() == 2; }, 10000));
    QPointer<QLineEdit> rate = tab->rateCard()->rateField(roles[0].id);
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(settleFor(*session, [rate] { return rate->text() == "95,125"; }, 5000));
    ASSERT_TRUE(standin->clearRequests());
    tab->rateCard()->saveRate(roles[0].id);
    session->settle();
    EXPECT_TRUE(writes("/api/v1/project-finance/task/*/fixed-cost").isEmpty());
    EXPECT_TRUE(writes("/api/v1/project-ratecard/*").isEmpty());

    tab->setTab(DeskProjectFinance::Tab::finance);
    tab->editBudget();
    TlTextField* field = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        TlOverlayRoute* top = topOverlay(*session);
        field = top ? top->findChild<TlTextField*>() : nullptr;
        return field != nullptr;
    }, 5000));
    EXPECT_EQ(field->text(), "1.500,13");
    // Saved untouched, the dialog closes and sends nothing.
    emit field->submitted(field->text());
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) == nullptr; }, 5000));
    EXPECT_TRUE(writes("/api/v1/project-finance/project/*/budget").isEmpty());
}

TEST_F(ProjectFinanceStandinTest, SettingsSaveWhatChangedAndReloadAfterARefusedCurrency) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    tab->openSettings();
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->settingsPanel() != nullptr; }, 5000));
    auto* settings = static_cast<DeskProjectFinanceSettings*>(tab->settingsPanel()->child());
    EXPECT_FALSE(settings->saveButton()->isEnabled());
    settings->budgetField()->setText(QStringLiteral("5000.00"));
    EXPECT_FALSE(settings->hasChanges());
    settings->budgetField()->setText(QStringLiteral("6000"));
    ASSERT_TRUE(settings->hasChanges());
    // The currency is refused after the budget was stored: the tab shows the stored budget.
    standin->addFault({.method = "PUT", .path = "/api/v1/project-finance/project/*/currency", .status = 400});
    const int index = int(std::find_if(settings->currencyField()->options().begin(), settings->currencyField()->options().end(),
                                       [](const TlComboOption& o) { return o.value == "EUR"; }) -
                          settings->currencyField()->options().begin());
    settings->currencyField()->choose(index);
    settings->save();
    ASSERT_TRUE(settleFor(*session, [&] { return !writes("/api/v1/project-finance/project/*/currency").isEmpty(); }, 5000));
    EXPECT_EQ(writes("/api/v1/project-finance/project/*/budget").last().body, R"({"budget":6000.0})");
    EXPECT_EQ(writes("/api/v1/project-finance/project/*/currency").last().body, R"({"currency":"EUR"})");
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->figureValues().at(0)->text() == "USD 6,000.00"; }, 5000));
    EXPECT_NE(tab->settingsPanel(), nullptr);  // still open for another try
}

TEST_F(ProjectFinanceStandinTest, RatesSaveOnLeavingAndKeepAnotherUsersChange) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    const RateCardOpen rc = openRateCard(*session);
    ASSERT_NE(rc.field, nullptr);
    // Leaving the field (or Return) saves; an offscreen window takes no focus, so the save is called as they do.
    rc.field->setText(QStringLiteral("55"));
    rc.card->saveRate(rc.engineer);
    ASSERT_TRUE(settleFor(*session, [&] { return !writes(rc.rolePath).isEmpty(); }, 5000));
    EXPECT_TRUE(writes(rc.rolePath).last().body.contains(R"("rate":"55.0","man_day_rate":"400.0")"))
        << writes(rc.rolePath).last().body.toStdString();
    // The card's reload keeps the field; unfocused, it shows the stored rate.
    settleFor(*session, [&] { return !rc.field || rc.field->text() == "55.00"; }, 5000);
    ASSERT_NE(rc.field, nullptr);
    EXPECT_EQ(rc.field->text(), "55.00");

    // Another user sets 70; the card reloads; the field, left untouched, shows 70 and sends nothing.
    const QString jobTitle = rc.card->table()->rows().first().jobTitleId;
    const auto api = session->container().read(financeApiProvider);
    bool stored = false;
    runFor(session->window(), api->setRateRole(rc.engineer, jobTitle, 400, 70), [&] { stored = true; });
    ASSERT_TRUE(settleFor(*session, [&] { return stored; }, 5000));
    standin->clearRequests();
    session->container().invalidate(*projectRateCardProvider(kProject));
    ASSERT_TRUE(settleFor(*session, [&rc] { return rc.field->text() == "70.00"; }, 5000));
    rc.card->saveRate(rc.engineer);
    session->settle();
    EXPECT_TRUE(writes("/api/v1/project-ratecard/*").isEmpty());
}

// A rate typed and left while the previous save of that role is still under way is kept in its field through
// the reload that save brings, and sent once it lands; the same number left twice goes once.
TEST_F(ProjectFinanceStandinTest, ARateLeftWhileTheLastSaveRunsIsSentWhenItLands) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    const RateCardOpen rc = openRateCard(*session);
    ASSERT_NE(rc.field, nullptr);
    ASSERT_TRUE(standin->clearRequests());
    standin->addFault({.method = "PUT", .path = rc.rolePath, .delayMs = 600});

    // Return, then leaving the field: one request. Typed on and left while that save is under way (the
    // event loop has not run since): it goes once that one lands.
    rc.field->setText(QStringLiteral("55"));
    rc.card->saveRate(rc.engineer);
    rc.card->saveRate(rc.engineer);
    rc.field->setText(QStringLiteral("56,5"));
    rc.card->saveRate(rc.engineer);
    ASSERT_TRUE(settleFor(*session, [&] { return writes(rc.rolePath).size() == 2; }, 5000));
    EXPECT_TRUE(writes(rc.rolePath).at(0).body.contains(R"("rate":"55.0")")) << writes(rc.rolePath).at(0).body.toStdString();
    EXPECT_TRUE(writes(rc.rolePath).at(1).body.contains(R"("rate":"56.5","man_day_rate":"400.0")"))
        << writes(rc.rolePath).at(1).body.toStdString();
    ASSERT_NE(rc.field, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return rc.field->text() == "56.50"; }, 5000));
    session->settle();  // nothing more is sent once the field shows what landed
    EXPECT_EQ(writes(rc.rolePath).size(), 2);
    for (const RateCardRole& role : test::waitFor(session->container().read(financeApiProvider)->rateCard(kProject)))
        if (role.id == rc.engineer) EXPECT_EQ(role.rate, 56.5);
}

TEST_F(ProjectFinanceStandinTest, ImportAtTheProjectsHoursPerDayAndNoneWithoutJobTitles) {
    ASSERT_EQ(standin->send("POST", "/__standin/finance/method", R"({"method": "man_days", "hours_per_day": 7.5})",
                            {{"content-type", "application/json"}}).status,
              200);
    ASSERT_EQ(standin->send("POST", "/__standin/finance/rate-card", R"({"roles": []})", {{"content-type", "application/json"}}).status,
              200);
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    tab->setTab(DeskProjectFinance::Tab::rateCard);
    ASSERT_TRUE(settleFor(*session, [tab] { return tab->rateCard() && tab->rateCard()->importButton()->isVisible(); }, 10000));
    tab->rateCard()->openImport();
    TlButton* import = nullptr;
    const auto importButton = [&]() -> TlButton* {
        TlOverlayRoute* top = topOverlay(*session);
        if (!top) return nullptr;
        for (TlButton* button : top->findChildren<TlButton*>())
            if (button->text() == "Import") return button;
        return nullptr;
    };
    // "Agency standard" first: Engineer 95 / 720, Designer 50 / 0 (375 a day at 7.5 hours).
    ASSERT_TRUE(settleFor(*session, [&] { return (import = importButton()) && import->isEnabled(); }, 10000));
    EXPECT_TRUE(session->render().save(screenFile("project-ratecard-import-mandays-light-en.png")));
    import->click();
    ASSERT_TRUE(settleFor(*session, [&] { return !writes("/api/v1/project-ratecard", "POST").isEmpty(); }, 5000));
    const QByteArray body = writes("/api/v1/project-ratecard", "POST").last().body;
    EXPECT_TRUE(body.contains(R"("rate":0.0,"man_day_rate":375.0)")) << body.toStdString();
    EXPECT_TRUE(body.contains(R"("rate":0.0,"man_day_rate":720.0)")) << body.toStdString();
}

TEST_F(ProjectFinanceStandinTest, RealtimeEventReloadsOnce) {
    auto session = startScreen({.location = kFinance, .size = QSize(1440, 900)});
    DeskProjectFinance* tab = openTab(*session);
    ASSERT_NE(tab, nullptr);
    const int reloads = tab->reloads();
    ASSERT_EQ(standin->send("POST", "/__standin/realtime/emit", R"({"event": "8", "payload": "x"})",
                            {{"content-type", "application/json"}}).status,
              200);
    ASSERT_TRUE(settleFor(*session, [&] { return tab->reloads() > reloads; }, 5000));
    session->settle();  // a second reload would be under way or done by now
    EXPECT_EQ(tab->reloads(), reloads + 1);
}

TEST_F(ProjectFinanceStandinTest, AnExpenseFromTheNewMenuAddsToTheFixedCost) {
    const std::pair<const char*, const char*> looks[] = {{"light", "en"}, {"dark", "de"}};
    for (const auto& [theme, locale] : looks) {
        auto session = startScreen({.location = QStringLiteral("/finance/expenses"), .theme = theme, .locale = locale,
                                    .size = QSize(1280, 800)});
        auto* page = qobject_cast<DeskFinExpensesPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 10; }, 10000));
        const QString look = QStringLiteral("%1-%2").arg(theme, locale);
        EXPECT_TRUE(session->render().save(screenFile("finance-expenses-" + look + ".png")));
        session->container().read(deskOpenersProvider).addExpense(session->window(), session->container());
        DeskAddExpenseDialog* dialog = nullptr;
        ASSERT_TRUE(settleFor(*session, [&] {
            dialog = inTop<DeskAddExpenseDialog>(*session);
            return dialog && !dialog->projectField()->options().isEmpty();
        }, 10000));
        int project = 0;
        for (int i = 0; i < dialog->projectField()->options().size(); ++i)
            if (dialog->projectField()->options()[i].value == kProject) project = i;
        dialog->projectField()->choose(project);
        ASSERT_TRUE(settleFor(*session, [&] { return !dialog->taskField()->options().isEmpty(); }, 10000));
        int task = -1;
        for (int i = 0; i < dialog->taskField()->options().size(); ++i)
            if (dialog->taskField()->options()[i].label == "Fix the login timeout") task = i;  // 100 so far
        ASSERT_GE(task, 0);
        dialog->taskField()->choose(task);
        for (const char* refused : {"0", "-3", "abc", "", QString(locale) == "en" ? "1.234,5" : "1,234.5"}) {
            dialog->amountField()->setText(QString::fromUtf8(refused));
            EXPECT_FALSE(dialog->value().has_value()) << refused;
        }
        // An amount takes no more than the currency's two decimals as it is typed.
        dialog->amountField()->setText(QString());
        QTest::keyClicks(dialog->amountField()->lineEdit(), QString(locale) == "en" ? "12.345" : "12,345");
        EXPECT_EQ(dialog->amountField()->text(), QString(locale) == "en" ? "12.34" : "12,34");
        dialog->amountField()->setText(QStringLiteral("12,5"));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile("finance-expense-dialog-" + look + ".png")));
        if (QString(theme) == "dark") {
            closeTopOverlay(*session);
            continue;
        }
        dialog->save();
        ASSERT_TRUE(settleFor(*session, [&] { return !writes("/api/v1/project-finance/task/*/fixed-cost").isEmpty(); }, 5000));
        EXPECT_EQ(writes("/api/v1/project-finance/task/*/fixed-cost").last().body, R"({"fixed_cost":112.5})");
        ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) == nullptr; }, 5000));
    }
}

TEST_F(ProjectFinanceStandinTest, AnExpenseOnATaskWithoutABreakdownIsRefused) {
    auto session = startScreen({.location = QStringLiteral("/finance/expenses"), .size = QSize(1280, 800)});
    auto* page = qobject_cast<DeskFinExpensesPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 10; }, 10000));
    const QString task = page->table()->rows().first().taskId;
    ASSERT_EQ(standin->send("POST", "/__standin/finance/breakdown",
                            QStringLiteral(R"({"task": "%1", "reply": {"grouped_members": []}})").arg(task).toUtf8(),
                            {{"content-type", "application/json"}}).status,
              200);
    const auto api = session->container().read(financeApiProvider);
    bool failed = false;
    bool finished = false;
    runFor(session->window(), api->addFixedCost(task, 5, QStringLiteral("USD")), [&] { finished = true; }, [&](const AppException&) {
        failed = true;
        finished = true;
    });
    ASSERT_TRUE(settleFor(*session, [&] { return finished; }, 5000));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(writes("/api/v1/project-finance/task/*/fixed-cost").isEmpty());
}

}  // namespace
}  // namespace tallowen
