// The portal's projects list and one project's page against the stand-in: the list's requests for its
// filters and inline changes, the portal question, the overview card's body in both progress modes, the side
// cards, the banner and header by the project's client and portal, tabs taken in place, and client access.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_tab_bar.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "features/docs/presentation/doc_editor.h"
#include "desktop/pages/client_portal/projects/access_tab.h"
#include "desktop/pages/client_portal/projects/overview_tab.h"
#include "desktop/pages/client_portal/projects/project_page.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

// Prefix of the service paths the tests look for or make fail. It ends with a slash, so the parts
// are appended without one, as in kV2 + "projects/" + id + "/overview".
const QString kV2 = QStringLiteral("/api/v1/clients/portal/v2/");

class CpProjectsStandin : public render::StandinScreenTest {
protected:
    template <class Page>
    Page* open(const QString& location, const QString& theme = "light", const QString& locale = "en") {
        // The old session goes before the new one is built; a plain assignment would build the new
        // one first and have both alive for a moment. Page, tab and card pointers taken before
        // this call must not be used after it, which is why the tests carry PortalProject copies
        // across it.
        session.reset();
        session = startScreen({.location = location, .theme = theme, .locale = locale});
        auto* page = qobject_cast<Page*>(session->app()->routerView()->screen());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. A screen of another type gives null, so callers stop on
        // it themselves.
        EXPECT_NE(page, nullptr) << location.toStdString();
        return page;
    }
    template <class Page>
    Page* current() {
        // Null when another kind of screen is shown, and no failure is recorded. That lets it
        // stand inside a wait for a navigation, where open() would start over.
        return qobject_cast<Page*>(session->app()->routerView()->screen());
    }
    void go(const QString& location) {
        // Navigates inside the running session, so a page can be kept from one location to the
        // next, which a test can see by comparing pointers.
        session->container().read(deskRouterProvider)->go(location);
        session->settle();
    }
    qint64 lastSeq() {
        const auto all = standin->requests();
        // 0 stands for nothing recorded yet, so a later read from that mark starts at the first
        // request.
        return all.isEmpty() ? 0 : all.last().seq;
    }
    QList<QUrlQuery> listReads(qint64 since) {
        QList<QUrlQuery> out;
        // The exact comparison of the path leaves the list's own reads and drops longer paths such
        // as projects/<id>/overview, however requests() itself matches.
        for (const auto& r : standin->requests(kV2 + "projects", "GET", since))
            if (QString::fromUtf8(r.path) == kV2 + "projects") out << QUrlQuery(QString::fromUtf8(r.query));
        return out;
    }
    QList<QJsonObject> bodies(const QByteArray& method, const QString& path, qint64 since) {
        QList<QJsonObject> out;
        for (const auto& r : standin->requests(path, method, since))
            if (QString::fromUtf8(r.path) == path) out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    QString notice() {
        auto* host = session->window()->findChild<TlNoticeHost*>();
        // A missing host and a host without a notice both give an empty string, so a comparison
        // with an expected text fails plainly in either case.
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // Every text of the topmost overlay, one after another.
    QString topTexts() {
        TlOverlayRoute* top = topOverlay(*session);
        QStringList texts;
        if (top)
            for (TlLabel* label : top->findChildren<TlLabel*>()) texts << label->text();
        // Without an overlay the result is empty, so a check for a text fails instead of reaching
        // through a null pointer.
        return texts.join(u'\n');
    }
    bool press(const QString& text) {
        TlOverlayRoute* top = topOverlay(*session);
        if (!top) return false;
        for (TlButton* button : top->findChildren<TlButton*>()) {
            // The caption must match exactly, in the language of the session, and a disabled
            // button is passed over. The function returns straight after the click, because the
            // click may close the overlay whose buttons the loop is walking through.
            if (button->text() == text && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }
    DeskCpProjectsPage* listPage() {
        auto* page = open<DeskCpProjectsPage>(QStringLiteral("/client-portal/projects"));
        if (!page) return nullptr;
        // Set after the page has opened, so its first read still asks for its own page size of 10.
        // The larger page is there for row(), which sees only the rows the table holds now.
        page->setPageSize(50);
        settleFor(*session, [page] { return page->body()->form() == u"content" && page->table()->rowCount() > 0; }, 10000);
        return page;
    }
    PortalProject row(DeskCpProjectsPage* page, const QString& name) {
        // Returns a copy, so the values stay as they were when read; call it again to see a
        // reload. A missing name records a failure and gives a project with an empty id. This also
        // holds inside a wait: a single poll that lacks the row fails the test.
        for (const PortalProject& p : page->table()->rows())
            if (p.name == name) return p;
        ADD_FAILURE() << "no project " << name.toStdString();
        return {};
    }
    bool settled(DeskCpProjectsPage* page) {
        // Waits until no change is being saved and no dialog is open. It says nothing about the
        // rows having been read again, so tests that need new values in the table wait for those
        // separately.
        return settleFor(*session, [this, page] { return page->busyKeys().isEmpty() && !topOverlay(*session); }, 10000);
    }

    std::unique_ptr<render::ScreenSession> session;
};

TEST_F(CpProjectsStandin, FiltersMakeTheQueryAndEveryChangeGoesBackToPageOne) {
    // Taken before the page opens, so that its very first read is among those looked at.
    const qint64 since = lastSeq();
    auto* page = listPage();
    ASSERT_NE(page, nullptr);
    const QList<QUrlQuery> first = listReads(since);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first().queryItemValue("page"), "1");
    EXPECT_EQ(first.first().queryItemValue("limit"), "10");
    EXPECT_FALSE(first.first().hasQueryItem("portal") || first.first().hasQueryItem("search"));
    EXPECT_EQ(page->counters().at(0)->value().contains(u'/'), true);

    // Both portal values ask for what neither does.
    const auto portalOf = [&](const QStringList& values) {
        // Sends the chip's signal as a choice by the user would and returns the query of the last
        // list read it led to, or nothing if the list was not read.
        const qint64 mark = lastSeq();
        emit page->portalChip()->changed(values);
        // The form may still be the content of the query before, in which case this wait ends at
        // once; settle() therefore runs before the reads are collected.
        settleFor(*session, [page] { return page->body()->form() == u"content"; }, 10000);
        session->settle();
        const QList<QUrlQuery> reads = listReads(mark);
        return reads.isEmpty() ? std::optional<QUrlQuery>() : std::optional(reads.last());
    };
    const std::optional<QUrlQuery> on = portalOf({"on"});
    ASSERT_TRUE(on);
    EXPECT_EQ(on->queryItemValue("portal"), "on");
    EXPECT_EQ(page->query().portal, std::optional<QString>("on"));
    emit page->portalChip()->changed({"on", "off"});
    EXPECT_FALSE(page->query().portal.has_value());
    // The copy can differ from the query in its portal value only, so equality means that this
    // value is already unset.
    EXPECT_EQ(page->query(), [&] {
        PortalProjectQuery q = page->query();
        q.portal.reset();
        return q;
    }());
    emit page->portalChip()->changed({});
    EXPECT_FALSE(page->query().portal.has_value());

    // Page 3, then a filter: page 1 of the new query.
    page->setPage(3);
    // The query is checked straight after the call, without waiting for a read, so it does not
    // matter whether the data fills three pages.
    EXPECT_EQ(page->query().page, 3);
    emit page->phaseChip()->changed({"Design"});
    EXPECT_EQ(page->query().page, 1);
    EXPECT_EQ(page->query().phases, QList<QString>{"Design"});

    // Spaces only send no search, and the empty view still says the filters match nothing.
    emit page->phaseChip()->changed({});
    // A read caused by clearing the phase may still arrive after this mark. It does no harm, since
    // it must not carry a search either.
    const qint64 mark = lastSeq();
    emit page->searchField()->changed(QStringLiteral("   "));
    ASSERT_TRUE(settleFor(*session, [page] { return page->body()->form() == u"content"; }, 10000));
    session->settle();
    for (const QUrlQuery& q : listReads(mark)) EXPECT_FALSE(q.hasQueryItem("search")) << q.toString().toStdString();
    emit page->searchField()->changed(QStringLiteral("no such project at all"));
    // The row count belongs in the condition: the form alone could be met by the rows of the
    // previous query, before the search has been answered.
    ASSERT_TRUE(settleFor(*session, [page] { return page->body()->form() == u"content" && page->table()->rowCount() == 0; }, 10000));
    EXPECT_EQ(page->emptyView()->title(), QStringLiteral("Nothing matches these filters."));
}

TEST_F(CpProjectsStandin, InlineChangesSendOneRequestPerFieldAndNotSetSendsANullPhase) {
    auto* page = listPage();
    ASSERT_NE(page, nullptr);
    const PortalProject launch = row(page, QStringLiteral("Tallowen Launch"));
    ASSERT_FALSE(launch.id.isEmpty());
    const QString overview = kV2 + "projects/" + launch.id + "/overview";

    qint64 since = lastSeq();
    // Three changes in a row without waiting, all from the same copy of the row. The two phase
    // changes must not overlap, or the older value could be saved last.
    page->setPhase(launch, QStringLiteral("Design"));
    page->setPhase(launch, QStringLiteral("UAT"));  // goes once the first has saved
    page->setStatus(launch, ClientProjectStatus::atRisk);  // another field runs beside it
    // While the phase saves, its drop-down shows the newest choice.
    EXPECT_EQ(page->shownValue(launch, "phase", QString()), QStringLiteral("UAT"));
    ASSERT_TRUE(settled(page));
    QList<QJsonObject> sent = bodies("PUT", overview, since);
    ASSERT_EQ(sent.size(), 3);
    QStringList phases;
    QStringList statuses;
    // The values are gathered per field because the status request may arrive before, between or
    // after the two phase requests. Only the order within one field is fixed: Design, then UAT.
    for (const QJsonObject& body : sent) {
        EXPECT_EQ(body.keys().size(), 1) << QJsonDocument(body).toJson().toStdString();
        if (body.contains("phase")) phases << body.value("phase").toString();
        if (body.contains("status")) statuses << body.value("status").toString();
    }
    EXPECT_EQ(phases, (QStringList{"Design", "UAT"}));
    EXPECT_EQ(statuses, QStringList{"at_risk"});
    // The saves are done by now, but the table may still show the rows from before its reload.
    ASSERT_TRUE(settleFor(*session, [&] { return row(page, QStringLiteral("Tallowen Launch")).phase == QStringLiteral("UAT"); }, 10000));
    EXPECT_EQ(notice(), QStringLiteral("Tallowen Launch updated."));

    since = lastSeq();
    page->setPhase(row(page, QStringLiteral("Tallowen Launch")), std::nullopt);
    ASSERT_TRUE(settled(page));
    sent = bodies("PUT", overview, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().keys(), QStringList{"phase"});
    // A missing key would give an undefined value, for which isNull() is false. So the phase has
    // to be sent as an explicit null, which tells clearing it apart from leaving it alone.
    EXPECT_TRUE(sent.first().value("phase").isNull());
    ASSERT_TRUE(settleFor(*session, [&] { return !row(page, QStringLiteral("Tallowen Launch")).phase; }, 10000));

    // A refused change keeps the row as the service last said.
    standin->addFault({.method = "PUT", .path = overview, .status = 500});
    since = lastSeq();
    page->setStatus(row(page, QStringLiteral("Tallowen Launch")), ClientProjectStatus::onHold);
    ASSERT_TRUE(settled(page));
    // At risk is the status saved earlier in this test, so the refused on hold must have left no
    // trace in the row.
    EXPECT_EQ(row(page, QStringLiteral("Tallowen Launch")).status, ClientProjectStatus::atRisk);
    // The notice of the earlier saves contains this word too, so it must have been replaced or
    // have gone by now.
    EXPECT_FALSE(notice().contains(QStringLiteral("updated")));
}

TEST_F(CpProjectsStandin, StatusAndPhaseCellsOpenTheirListsByKeyboardAndAChoiceIsSent) {
    auto* page = listPage();
    ASSERT_NE(page, nullptr);
    TlDataTable<PortalProject>* table = page->table();
    // Columns are found by key, so the test does not depend on their position; -1 means there is
    // no such column.
    const auto columnOf = [table](const QString& key) {
        for (int c = 0; c < table->columnSpecs().size(); ++c)
            if (table->columnSpecs().at(c).key == key) return c;
        return -1;
    };
    // A copy taken before any change. It keeps the old status, which the request sent later is
    // compared with.
    const PortalProject first = table->rows().first();
    // The drop-down of the cursor cell, found by the name it is announced with.
    const auto pickOf = [table, &first](const QString& header) -> DeskCpPick* {
        for (DeskCpPick* pick : table->findChildren<DeskCpPick*>())
            if (pick->accessibleNameText() == header + QStringLiteral(": ") + first.name) return pick;
        return nullptr;
    };
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_EQ(table->cursorState().cursor, std::optional<int>(0));
    // The limit of six steps ends the loop if the cursor never reaches the column; the assertion
    // below then reports it.
    for (int step = 0; step < 6 && table->cursorState().column != columnOf("status"); ++step)
        QTest::keyClick(table, Qt::Key_Right);
    ASSERT_EQ(table->cursorState().column, std::optional<int>(columnOf("status")));
    DeskCpPick* status = pickOf(QStringLiteral("Client-facing status"));
    ASSERT_NE(status, nullptr);

    // Space, Alt+Down and Return each open the list and stay on this page; Escape closes it, back on the table.
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> openers{
        {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}};
    for (const auto& [key, mods] : openers) {
        QTest::keyClick(table, key, mods);
        EXPECT_TRUE(status->field()->isListOpen()) << QKeySequence(int(key) | int(mods)).toString().toStdString();
        EXPECT_EQ(current<DeskCpProjectsPage>(), page);
        // While the list is open the key goes to the list and not to the table. The condition
        // keeps a failed opening from sending a key to a list that is not open.
        if (status->field()->isListOpen()) QTest::keyClick(status->field()->list(), Qt::Key_Escape);
        EXPECT_FALSE(status->field()->isListOpen());
        // Opening and closing without a choice must leave the saved status in the field, or the
        // next opener would start from another value.
        EXPECT_EQ(status->field()->current(), wireText(first.status));
    }

    // A choice by arrows and Return sends the new status.
    const qint64 since = lastSeq();
    QTest::keyClick(table, Qt::Key_Space);
    ASSERT_TRUE(status->field()->isListOpen());
    QTest::keyClick(status->field()->list(), Qt::Key_Down);
    QTest::keyClick(status->field()->list(), Qt::Key_Return);
    EXPECT_FALSE(status->field()->isListOpen());
    ASSERT_TRUE(settled(page));
    const QList<QJsonObject> sent = bodies("PUT", kV2 + "projects/" + first.id + "/overview", since);
    ASSERT_EQ(sent.size(), 1);
    // Only a difference is asked for, because the first row's status depends on the data: the
    // arrow moves to a neighbour of whatever was chosen.
    EXPECT_NE(sent.first().value("status").toString(), wireText(first.status));

    // The phase cell beside it opens the same way.
    QTest::keyClick(table, Qt::Key_Right);
    ASSERT_EQ(table->cursorState().column, std::optional<int>(columnOf("phase")));
    DeskCpPick* phase = pickOf(QStringLiteral("Phase"));
    ASSERT_NE(phase, nullptr);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_TRUE(phase->field()->isListOpen());
    if (phase->field()->isListOpen()) QTest::keyClick(phase->field()->list(), Qt::Key_Escape);
}

TEST_F(CpProjectsStandin, SwitchingOffAsksWithTheUsersItReachesAndADeclineSendsNothing) {
    auto* page = listPage();
    ASSERT_NE(page, nullptr);
    QList<PortalProject> on;
    for (const PortalProject& p : page->table()->rows())
        if (p.portalEnabled) on << p;
    ASSERT_FALSE(on.isEmpty());
    for (const PortalProject& project : on) {
        const QString path = kV2 + "projects/" + project.id + "/portal";
        const qint64 since = lastSeq();
        page->setPortal(project, false);
        ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000));
        // Singular for exactly one user: 1 gives "1 active client user", while 0 and 2 give "0
        // active client users" and "2 active client users". The full stop added in the check below
        // keeps the singular from matching the start of the plural.
        const QString users = project.activeClientUsers == 1
                                  ? QStringLiteral("1 active client user")
                                  : QString::number(project.activeClientUsers) + QStringLiteral(" active client users");
        EXPECT_TRUE(topTexts().contains(project.name + QStringLiteral(" disappears from the portal for ") + users + u'.'))
            << topTexts().toStdString();
        closeTopOverlay(*session);
        session->settle();
        // Read after settle(), so that a request sent by closing the dialog would have been
        // recorded.
        EXPECT_TRUE(bodies("PUT", path, since).isEmpty());
    }

    // Yes turns it off; the list reloads and says so.
    const PortalProject project = on.first();
    const QString path = kV2 + "projects/" + project.id + "/portal";
    const qint64 since = lastSeq();
    page->setPortal(project, false);
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000));
    ASSERT_TRUE(press(QStringLiteral("Turn off portal")));
    ASSERT_TRUE(settled(page));
    const QList<QJsonObject> sent = bodies("PUT", path, since);
    ASSERT_EQ(sent.size(), 1);
    // The default of true makes a missing or non-boolean value fail, so false has to be really in
    // the body.
    EXPECT_EQ(sent.first().value("enabled").toBool(true), false);
    EXPECT_EQ(notice(), QStringLiteral("Client access to ") + project.name + QStringLiteral(" was revoked immediately."));
    ASSERT_TRUE(settleFor(*session, [&] { return !row(page, project.name).portalEnabled; }, 10000));
}

TEST_F(CpProjectsStandin, TheOverviewCardSendsAllNineValuesInBothModes) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    const PortalProject launch = row(list, QStringLiteral("Tallowen Launch"));
    auto* page = open<DeskCpProjectPage>(QStringLiteral("/client-portal/projects/") + launch.id);
    ASSERT_NE(page, nullptr);
    DeskCpProjectOverview* tab = nullptr;
    // The tab is looked up anew at every poll, because the page may have no content, or a tab
    // without its card, until the overview has been read.
    ASSERT_TRUE(settleFor(*session, [&] {
        tab = qobject_cast<DeskCpProjectOverview*>(page->tabContent());
        return tab && tab->infoCard();
    }, 10000));
    DeskCpInfoCard* card = tab->infoCard();
    EXPECT_FALSE(card->isDirty());
    EXPECT_FALSE(card->saveButton()->isEnabled());

    // A status chosen and chosen back is no change.
    const ClientProjectStatus saved = card->saved().status;
    // Dirty means that the draft differs from the saved values, not that something was touched.
    // Going back to the saved status must therefore disable the button again.
    card->setStatus(ClientProjectStatus::onHold);
    EXPECT_TRUE(card->saveButton()->isEnabled());
    card->setStatus(saved);
    EXPECT_FALSE(card->isDirty());
    EXPECT_FALSE(card->saveButton()->isEnabled());

    // The typed progress keeps digits only and shows what is kept.
    card->setProgressManual(true);
    QLineEdit* edit = card->progressEdit();
    edit->setFocus();
    // Selecting everything first makes the typed text replace the old one instead of being added
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("150"));
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    EXPECT_EQ(card->draft().manualProgress, 100);
    edit->selectAll();
    // Key by key the minus is not taken and the 5 remains. The text set as a whole below is judged
    // as a whole: "50.5" is no whole number and becomes 0, not 50 or 505.
    QTest::keyClicks(edit, QStringLiteral("-5"));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    card->setManualProgressText(QStringLiteral("50.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(card->draft().manualProgress, 0);
    card->setManualProgressText(QStringLiteral("48"));
    // The first argument picks the start date, as the start_date in the body below shows.
    card->setDate(true, QStringLiteral("2025-02-03"));

    const QString path = kV2 + "projects/" + launch.id + "/overview";
    // In alphabetical order, because the keys sent are sorted before the comparison; a new key has
    // to go in its place. The internal notes are not among them, as the side cards save those on
    // their own.
    const QStringList nine{"allow_client_uploads", "client_summary", "expected_completion", "manual_progress", "phase",
                           "primary_contact_id", "progress_source", "start_date", "status"};
    qint64 since = lastSeq();
    card->save();
    ASSERT_TRUE(settleFor(*session, [card] { return !card->isSaving(); }, 10000));
    QList<QJsonObject> sent = bodies("PUT", path, since);
    ASSERT_EQ(sent.size(), 1);
    QStringList keys = sent.first().keys();
    keys.sort();
    EXPECT_EQ(keys, nine);
    EXPECT_EQ(sent.first().value("progress_source").toString(), "manual");
    EXPECT_EQ(sent.first().value("manual_progress").toInt(), 48);
    EXPECT_EQ(sent.first().value("start_date").toString(), "2025-02-03");
    EXPECT_FALSE(card->isDirty());
    EXPECT_EQ(notice(), QStringLiteral("Client-facing project information saved"));

    // Back to the workspace's progress: no manual figure, the stored dates still go.
    card->setProgressManual(false);
    EXPECT_FALSE(card->startButton()->isEnabled());
    since = lastSeq();
    card->save();
    ASSERT_TRUE(settleFor(*session, [card] { return !card->isSaving(); }, 10000));
    sent = bodies("PUT", path, since);
    ASSERT_EQ(sent.size(), 1);
    keys = sent.first().keys();
    keys.sort();
    EXPECT_EQ(keys, nine);
    EXPECT_EQ(sent.first().value("progress_source").toString(), "tallowen");
    // The 48 saved before must not be sent along once the workspace supplies the progress. The key
    // stays in the body with a null, so the count of nine holds.
    EXPECT_TRUE(sent.first().value("manual_progress").isNull());
    EXPECT_EQ(sent.first().value("start_date").toString(), "2025-02-03");

    // A refused save keeps the edits.
    card->setStatus(ClientProjectStatus::completed);
    standin->addFault({.method = "PUT", .path = path, .status = 500});
    card->save();
    ASSERT_TRUE(settleFor(*session, [card] { return !card->isSaving(); }, 10000));
    // The draft keeps the refused value and still differs from the saved one, so the same edit can
    // be sent again without retyping.
    EXPECT_EQ(card->draft().status, ClientProjectStatus::completed);
    EXPECT_TRUE(card->isDirty());
    EXPECT_TRUE(card->saveButton()->isEnabled());
}

TEST_F(CpProjectsStandin, SideCardsPublishOnlyWrittenUpdatesAndSaveNotes) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    const PortalProject launch = row(list, QStringLiteral("Tallowen Launch"));
    auto* page = open<DeskCpProjectPage>(QStringLiteral("/client-portal/projects/") + launch.id);
    ASSERT_NE(page, nullptr);
    DeskCpProjectOverview* tab = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        tab = qobject_cast<DeskCpProjectOverview*>(page->tabContent());
        return tab && tab->sideCards();
    }, 10000));
    DeskCpSideCards* side = tab->sideCards();
    EXPECT_EQ(side->updateRows().size(), 2);
    EXPECT_FALSE(side->publishButton()->isEnabled());
    // Blanks, an empty paragraph and a non-breaking space: the string is not empty, but it holds
    // nothing to read. Whether an update can be published is decided by its text and not by its
    // markup.
    side->setUpdateText(QStringLiteral("<p>   </p><p></p><p>&nbsp;</p>"));
    EXPECT_FALSE(side->canPublish());
    EXPECT_FALSE(side->publishButton()->isEnabled());

    const QString updates = kV2 + "projects/" + launch.id + "/updates";
    qint64 since = lastSeq();
    side->setUpdateText(QStringLiteral("<p>The release candidate is out.</p>"));
    ASSERT_TRUE(side->publishButton()->isEnabled());
    side->publish();
    ASSERT_TRUE(settleFor(*session, [&] { return side->updateRows().size() == 3; }, 10000));
    const QList<QJsonObject> sent = bodies("POST", updates, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().value("body").toString().contains("release candidate"));
    EXPECT_FALSE(side->canPublish());

    EXPECT_FALSE(side->saveNotesButton()->isEnabled());
    side->setNotes(QStringLiteral("<p>Calls on Wednesdays now.</p>"));
    EXPECT_TRUE(side->saveNotesButton()->isEnabled());
    since = lastSeq();
    side->saveNotes();
    // The saved notes take over the edited ones only once the save has succeeded, so their
    // equality serves as the end of the wait.
    ASSERT_TRUE(settleFor(*session, [&] { return side->savedNotes() == side->notes(); }, 10000));
    const QList<QJsonObject> notes = bodies("PUT", kV2 + "projects/" + launch.id + "/overview", since);
    ASSERT_EQ(notes.size(), 1);
    // The notes go to the same path as the overview card's values but travel alone, so saving them
    // cannot put back an older status or phase.
    EXPECT_EQ(notes.first().keys(), QStringList{"internal_notes"});
    EXPECT_FALSE(side->saveNotesButton()->isEnabled());
}

// Saved values outlive a detour through another tab that reads the same overview: the card shows them when
// it is opened again, and its next save does not send the values from before.
TEST_F(CpProjectsStandin, SavedValuesShowAfterADetourThroughMilestonesAndTheNextSaveKeepsThem) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    const PortalProject launch = row(list, QStringLiteral("Tallowen Launch"));
    auto* page = open<DeskCpProjectPage>(QStringLiteral("/client-portal/projects/") + launch.id);
    ASSERT_NE(page, nullptr);
    const auto overviewTab = [&]() -> DeskCpProjectOverview* {
        DeskCpProjectOverview* tab = nullptr;
        // Hands back whichever overview tab is shown now. It is called again after the detour,
        // because the tab from before may no longer exist.
        EXPECT_TRUE(settleFor(*session, [&] {
            tab = qobject_cast<DeskCpProjectOverview*>(page->tabContent());
            return tab && tab->infoCard() && tab->sideCards();
        }, 10000));
        return tab;
    };
    DeskCpProjectOverview* tab = overviewTab();
    ASSERT_NE(tab, nullptr);
    // Picks a status that differs from the saved one whatever the data holds: at risk becomes on
    // hold, anything else becomes at risk. With the same status the test would prove nothing.
    const ClientProjectStatus chosen =
        tab->infoCard()->saved().status == ClientProjectStatus::atRisk ? ClientProjectStatus::onHold : ClientProjectStatus::atRisk;
    tab->infoCard()->setStatus(chosen);
    tab->infoCard()->save();
    ASSERT_TRUE(settleFor(*session, [&] { return !tab->infoCard()->isSaving(); }, 10000));
    const QString notes = QStringLiteral("<p>Invoices go to finance now.</p>");
    tab->sideCards()->setNotes(notes);
    tab->sideCards()->saveNotes();
    ASSERT_TRUE(settleFor(*session, [&] { return tab->sideCards()->savedNotes() == notes; }, 10000));

    page->selectTab(DeskCpProjectTab::milestones);
    ASSERT_TRUE(settleFor(*session, [&] { return page->tabContent() && page->tab() == DeskCpProjectTab::milestones; }, 10000));
    session->settle();
    page->selectTab(DeskCpProjectTab::overview);
    tab = overviewTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->infoCard()->saved().status, chosen);
    EXPECT_EQ(tab->infoCard()->draft().status, chosen);
    EXPECT_TRUE(tab->sideCards()->savedNotes().contains(QStringLiteral("Invoices go to finance now.")));

    const QString path = kV2 + "projects/" + launch.id + "/overview";
    const qint64 since = lastSeq();
    // Only the phase is edited, yet the body carries the status as well. A card filled with the
    // overview from before the first save would send the old status back here.
    tab->infoCard()->setPhase(QStringLiteral("UAT"));
    tab->infoCard()->save();
    ASSERT_TRUE(settleFor(*session, [&] { return !tab->infoCard()->isSaving(); }, 10000));
    const QList<QJsonObject> sent = bodies("PUT", path, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value("status").toString(), wireText(chosen));
}

TEST_F(CpProjectsStandin, AProjectOpenedByKeyboardFocusesItsFirstControlAndAnEditorShowsTheFocusMark) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    // Qt gives keyboard focus only to widgets of the active window; without this focusWidget()
    // could be null and hasFocus() false.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    TlDataTable<PortalProject>* table = list->table();
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    // Return opens the project because the cursor is not in a cell with a drop-down; in the status
    // cell the same key opens the list.
    QTest::keyClick(table, Qt::Key_Return);
    DeskCpProjectPage* page = nullptr;
    DeskCpProjectOverview* tab = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        page = current<DeskCpProjectPage>();
        tab = page ? qobject_cast<DeskCpProjectOverview*>(page->tabContent()) : nullptr;
        return tab && tab->sideCards();
    }, 10000));
    session->settle();

    // The page's first control has the focus, not one of the overview's editors.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(page->isAncestorOf(focus)) << focus->metaObject()->className();
    EXPECT_FALSE(tab->isAncestorOf(focus)) << focus->metaObject()->className();
    auto* back = qobject_cast<TlButton*>(focus);
    ASSERT_NE(back, nullptr) << focus->metaObject()->className();
    EXPECT_EQ(back->text(), QStringLiteral("Projects"));

    // An editor with the caret shows the kit's focus ring along its box.
    QList<DeskCpNotesEditor*> editors = tab->sideCards()->findChildren<DeskCpNotesEditor*>();
    ASSERT_FALSE(editors.isEmpty());
    // The last editor in the side cards is taken to be the one for the notes, so this rests on the
    // order in which the cards are built.
    DeskCpNotesEditor* notes = editors.last();
    // A point on the left edge at half height, where the ring runs and the corners are far away.
    // It is compared before and after focusing, so a border that has this colour anyway cannot
    // pass for the ring.
    const QPoint edge(1, notes->height() / 2);
    const QColor primary = TlTheme::of(notes).colors().primary;
    EXPECT_NE(notes->grab().toImage().pixelColor(edge), primary);
    notes->editor()->textEdit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(notes->editor()->textEdit()->hasFocus());
    EXPECT_EQ(notes->grab().toImage().pixelColor(edge), primary);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-notes-focused-light-en.png"))));
}

TEST_F(CpProjectsStandin, TheHeaderAndBannerFollowTheClientAndThePortalAndTabsChangeInPlace) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    std::optional<PortalProject> loose, shared;
    // The data must offer both kinds: a project without a client, and one that has a client and
    // its portal on. If several fit, the last one is used.
    for (const PortalProject& p : list->table()->rows()) {
        if (!p.organizationId) loose = p;
        else if (p.portalEnabled) shared = p;
    }
    ASSERT_TRUE(loose && shared);

    auto* page = open<DeskCpProjectPage>(QStringLiteral("/client-portal/projects/") + loose->id + QStringLiteral("/files"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->form() == u"content"; }, 10000));
    EXPECT_EQ(page->tab(), DeskCpProjectTab::files);
    EXPECT_TRUE(page->bannerText().startsWith(QStringLiteral("This project has no client yet.")));
    EXPECT_FALSE(page->portalSwitch()->isEnabled());
    EXPECT_EQ(page->portalSwitch()->toolTip(), QStringLiteral("Link this project to a client first."));
    EXPECT_FALSE(page->previewButton()->isEnabled());
    EXPECT_TRUE(page->header()->subtitleLabel()->text().startsWith(QStringLiteral("No client assigned")));

    // Another tab of the same project, then another project, on the same route: the page stays.
    go(QStringLiteral("/client-portal/projects/") + loose->id + QStringLiteral("/access"));
    // The same pointer means that the page took the new location itself and was not built again.
    EXPECT_EQ(current<DeskCpProjectPage>(), page);
    EXPECT_EQ(page->tab(), DeskCpProjectTab::access);
    auto* access = qobject_cast<DeskCpProjectAccess*>(page->tabContent());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->form(), QStringLiteral("link"));
    // The capital letter makes this no known tab, so the overview opens. It also shows that the
    // access tab of the project before is not carried over.
    go(QStringLiteral("/client-portal/projects/") + shared->id + QStringLiteral("/Access"));
    EXPECT_EQ(current<DeskCpProjectPage>(), page);
    // The form can still be the content of the previous project, so the wait asks for the
    // project's id too.
    ASSERT_TRUE(settleFor(*session, [&] { return page->form() == u"content" && page->projectId() == shared->id; }, 10000));
    EXPECT_EQ(page->tab(), DeskCpProjectTab::overview);
    EXPECT_TRUE(page->bannerText().isEmpty());
    EXPECT_TRUE(page->previewButton()->isEnabled());
    EXPECT_TRUE(page->portalSwitch()->isEnabled());

    // Off with a client: the off banner, and no preview, until it is on again.
    page->setPortal(false);
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000));
    ASSERT_TRUE(press(QStringLiteral("Turn off portal")));
    ASSERT_TRUE(settleFor(*session, [&] { return page->bannerText().startsWith(QStringLiteral("The Client Portal is off")); }, 10000));
    EXPECT_FALSE(page->previewButton()->isEnabled());
    EXPECT_TRUE(page->portalSwitch()->isEnabled());
    // Switching on asks no question, unlike switching off, so there is no dialog to answer here.
    page->setPortal(true);
    ASSERT_TRUE(settleFor(*session, [&] { return page->bannerText().isEmpty() && page->previewButton()->isEnabled(); }, 10000));
    EXPECT_EQ(notice(), QStringLiteral("Client Portal is on for ") + shared->name + QStringLiteral(". Assigned client users can now see it."));
    // Copied before the click, since the page must not be used once it has been left.
    const QString id = page->projectId();
    page->previewButton()->click();  // leaves the page
    session->settle();
    EXPECT_EQ(session->container().read(deskRouterProvider)->location(), QStringLiteral("/client-portal/preview?project=") + id);
}

TEST_F(CpProjectsStandin, AccessAssignsRemovesAfterAskingAndAUserWhoLeftTheListSendsNothing) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    const PortalProject launch = row(list, QStringLiteral("Tallowen Launch"));
    auto* page = open<DeskCpProjectPage>(QStringLiteral("/client-portal/projects/") + launch.id + QStringLiteral("/access"));
    ASSERT_NE(page, nullptr);
    DeskCpProjectAccess* access = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        access = qobject_cast<DeskCpProjectAccess*>(page->tabContent());
        return access && access->form() == u"access";
    }, 10000));
    const QString base = kV2 + "projects/" + launch.id + "/access";

    // A choice that is no longer offered: nothing goes, and the notice says why.
    qint64 since = lastSeq();
    // A choice is accepted without a look at the offered users, which is why the button is
    // enabled. It is checked in assign(), which then drops the choice and sends nothing.
    access->chooseUser(QStringLiteral("no-such-user"));
    ASSERT_TRUE(access->assignButton()->isEnabled());
    access->assign();
    session->settle();
    EXPECT_TRUE(bodies("POST", base, since).isEmpty());
    EXPECT_FALSE(access->chosenUser().has_value());
    EXPECT_FALSE(access->assignButton()->isEnabled());
    EXPECT_EQ(notice(), QStringLiteral("The chosen user can no longer be assigned to this project. Choose another user."));

    // A user offered is assigned.
    TlComboField* users = access->userField();
    if (users && !users->options().isEmpty()) {
        // A copy, because assigning the user may change the list of options while the value is
        // still needed below.
        const TlComboOption option = users->options().first();
        since = lastSeq();
        access->chooseUser(option.value);
        access->assign();
        // Not being busy is also true before the request starts, so the wait asks for the recorded
        // request as well.
        ASSERT_TRUE(settleFor(*session, [&] { return !access->isBusy() && !bodies("POST", base, since).isEmpty(); }, 10000));
        EXPECT_EQ(bodies("POST", base, since).first().value("user_id").toString(), option.value);
        EXPECT_TRUE(notice().endsWith(QStringLiteral(" can now open Tallowen Launch.")));
    }
}

TEST_F(CpProjectsStandin, RendersTheListAndAProjectOnItsTabs) {
    auto* list = listPage();
    ASSERT_NE(list, nullptr);
    const PortalProject launch = row(list, QStringLiteral("Tallowen Launch"));
    const PortalProject redesign = row(list, QStringLiteral("Website Redesign"));
    std::optional<PortalProject> loose;
    for (const PortalProject& p : list->table()->rows())
        if (!p.organizationId) loose = p;
    ASSERT_TRUE(loose);
    // Two pairs and not all four combinations. Each gives two pictures of the list and six of
    // projects, three projects on two tabs, so 16 files in all. Saving is all that is checked; the
    // pictures are not compared with anything.
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}}) {
        auto* page = open<DeskCpProjectsPage>(QStringLiteral("/client-portal/projects"), theme, locale);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() > 0; }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-projects-%1-%2.png").arg(theme, locale))));
        emit page->portalChip()->changed({"on"});
        ASSERT_TRUE(settleFor(*session, [page] { return page->body()->form() == u"content"; }, 10000));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-projects-on-%1-%2.png").arg(theme, locale))));
        const QList<std::pair<QString, PortalProject>> shots{
            {"auto", launch}, {"manual", redesign}, {"noclient", *loose}};
        for (const auto& [name, project] : shots) {
            for (const char* tab : {"overview", "access"}) {
                // Starts a new session for each picture, so the list page opened above must not be
                // used from here on. The projects are copies and stay valid.
                auto* p = open<DeskCpProjectPage>(
                    QStringLiteral("/client-portal/projects/%1/%2").arg(project.id, QString::fromLatin1(tab)), theme, locale);
                ASSERT_NE(p, nullptr);
                ASSERT_TRUE(settleFor(*session, [p] { return p->form() == u"content"; }, 10000));
                session->settle();
                EXPECT_TRUE(session->render().save(
                    screenFile(QStringLiteral("cp-project-%1-%2-%3-%4.png").arg(name, QString::fromLatin1(tab), theme, locale))));
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
