// Every dialog that writes, in the whole application against the stand-in: the write is started with the
// stand-in holding its answer back, the person dismisses the dialog (a click on the scrim, Escape, or the
// overlay closed from outside as the window's close closes it), and still the write lands once, the page the
// dialog came from shows it and the notice comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/planner/desk_schedule_page.h"
#include "desktop/pages/planner/schedule_settings_dialog.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/application/task_list_controller.h"
#include "l10n/gen/app_localizations.h"
#include "tests/desktop/kit/dialog_writes_table.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen::dialog_table {

// Whether `done` holds once the screen settled; a settle waits for every pending request, so what has not
// come after a few seconds (scaled) is not coming.
bool until(ScreenSession& session, const std::function<bool()>& done) {
    // A condition that already holds returns at once. Otherwise the caller gets false when the
    // wait runs out, which fails no test by itself, so the result has to be checked or carried on.
    return done() || render::settleUntil(session, done, 4000);
}

TlOverlayRoute* topRoute(QWidget* anywhere) {
    TlOverlayHost* host = TlOverlayHost::find(anywhere->window());
    return host ? host->top() : nullptr;
}

// The search covers the whole subtree, hidden parts included, so the visibility check passes over
// a button with the same label that is not on screen. The text must match exactly.
TlButton* buttonIn(QWidget* root, const QString& text) {
    for (TlButton* button : root->findChildren<TlButton*>())
        if (button->text() == text && button->isVisible()) return button;
    return nullptr;
}

// Clicks the visible button reading `text` in `root`, when there is one.
void clickIn(QWidget* root, const QString& text) {
    // A missing button is skipped without a failure, so a wrong label shows up only later, as a
    // write that never came or a dialog that stayed open.
    if (TlButton* button = buttonIn(root, text)) button->click();
}

// Gives the position of the first match in the field's own option order, or -1 when nothing
// matches.
int optionIndex(const TlComboField* field, const std::function<bool(const TlComboOption&)>& match) {
    const QList<TlComboOption> options = field->options();
    for (int i = 0; i < options.size(); ++i)
        if (match(options[i])) return i;
    return -1;
}

// The top overlay's body once it holds a button with `text`, or null.
QWidget* topWithButton(ScreenSession& s, const QString& text) {
    QWidget* body = nullptr;
    // Every poll sets `body` afresh, so it is non-null exactly when the last poll found the
    // button. That is why the result of until() can be dropped here. The button is looked for in
    // the whole route, but the body is what the caller gets.
    until(s, [&] {
        TlOverlayRoute* route = topRoute(s.window());
        body = route && buttonIn(route, text) ? route->body() : nullptr;
        return body != nullptr;
    });
    return body;
}

// A task of the project's list named `name`, as the list holds it now.
bool projectListsTask(ScreenSession& s, const QString& name) {
    return until(s, [&] {
        // Read again on each poll, because a refetch replaces the value. A list with no value yet
        // counts as "not there yet" and keeps the wait going.
        const auto groups = s.container().read(taskListProvider(kProject));
        if (!groups.hasValue()) return false;
        for (const TaskGroup& group : groups.value())
            for (const TaskItem& task : group->tasks)
                if (QString(task->name) == name) return true;
        return false;
    });
}

namespace {

struct DialogCase {
    DialogRow row;
    Dismissal dismissal;
};

// GoogleTest finds this through the argument's namespace and prints it in failure messages, in
// place of a dump of the struct's bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.row.name << ", ";
    PrintTo(c.dismissal, os);
}

// An overlay row gives three cases and a side panel row two: the scrim case clicks on the overlay
// route, which a side panel does not have.
QList<DialogCase> dialogCases() {
    QList<DialogCase> cases;
    for (const DialogRow& row : dialogRows() + taskDialogRows())
        for (Dismissal d : {Dismissal::scrim, Dismissal::escape, Dismissal::close})
            if (!(row.sidePanel && d == Dismissal::scrim)) cases.append({row, d});
    return cases;
}

// GoogleTest takes only letters, digits and underscores here and wants each name once, so row
// names must be unique and free of spaces. A row "AddExpense" dismissed by Escape becomes
// "AddExpense_Escape".
std::string caseName(const ::testing::TestParamInfo<DialogCase>& info) {
    const char* how = info.param.dismissal == Dismissal::scrim ? "Scrim" : info.param.dismissal == Dismissal::escape ? "Escape" : "Close";
    return std::string(info.param.row.name) + "_" + how;
}

class DialogWrites : public render::StandinScreenTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogWrites, TheWriteLandsOnceWithItsFollowUpWhateverBecameOfTheDialog) {
    const DialogRow& row = GetParam().row;
    const Dismissal dismissal = GetParam().dismissal;
    // Has to run before the screen starts, so that the page's first load already meets the
    // prepared data.
    if (row.prepare) row.prepare(*standin);
    auto session = startScreen({.location = row.location, .size = QSize(1440, 900)});
    const QString name = QStringLiteral("Kit %1").arg(int(dismissal) + 1);
    QWidget* dialog = row.open(*session, name);
    ASSERT_NE(dialog, nullptr) << "the dialog did not open ready to save";
    // Closing may delete the dialog, so from here on the raw pointer is good only while `alive` is
    // set.
    const QPointer<QWidget> alive(dialog);
    TlOverlayRoute* route = TlOverlayRoute::of(dialog);
    // The branches below lean on this: the scrim case uses `route` unchecked, and the others take
    // a null route to mean a side panel.
    ASSERT_EQ(route != nullptr, !row.sidePanel);

    // The service answers the write only a moment later: the dismissal comes while it runs.
    const qint64 mark = standin->requests().isEmpty() ? 0 : standin->requests().last().seq;
    const QJsonArray eventsBefore = row.event.isEmpty() ? QJsonArray() : test::realtimeEvents(*standin);
    // Events carry a rising `seq`; with 7 as the last one before the save, only events from 8 on
    // count as this test's writes.
    const qint64 eventMark = eventsBefore.isEmpty() ? 0 : eventsBefore.last()[u"seq"].toInteger();
    // A row without an event writes over HTTP and is delayed by a fault; one with an event writes
    // over the realtime channel and is delayed by a script. Both are set after the dialog opened,
    // so its loading is not slowed, and before the save.
    if (row.event.isEmpty()) {
        ASSERT_FALSE(standin->addFault({.method = row.method, .path = row.path, .delayMs = 300}).isEmpty());
    } else {
        ASSERT_TRUE(test::realtimeControl(*standin, QStringLiteral("/__standin/realtime/script"),
                                          QStringLiteral(R"({"on": "%1", "delayMs": 300, "times": 1})").arg(row.event).toUtf8()));
    }
    // Counts anew at each call, and only what came after the marks, so the requests that opened
    // the page and the dialog stay out.
    const auto writes = [&] {
        if (row.event.isEmpty()) return int(standin->requests(row.path, row.method, mark).size());
        int sent = 0;
        for (const QJsonValue& event : test::realtimeEvents(*standin, row.event))
            if (event[u"seq"].toInteger() > eventMark) ++sent;
        return sent;
    };
    // This may only start the write. If it waited for the answer, the dismissal below would come
    // too late to test anything.
    row.save(dialog);
    switch (dismissal) {
    case Dismissal::scrim:
        // The point is in the route's own coordinates, near its top left corner, away from the
        // dialog's body.
        QTest::mouseClick(route, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_FALSE(route->isClosing()) << "the scrim closed the dialog while its write ran";
        break;
    case Dismissal::escape:
        // The key goes to the widget with the focus, as a real key press would, and to the dialog
        // when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        if (route) EXPECT_FALSE(route->isClosing()) << "Escape closed the dialog while its write ran";
        break;
    case Dismissal::close:
        // Unlike the scrim and Escape, this close is not expected to be refused. A side panel is
        // not closed directly: the walk up the parents finds it and emits its signal, leaving the
        // closing to whoever listens.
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

    // A second try while the first write runs writes nothing more.
    if (alive && dismissal != Dismissal::close) row.save(dialog);

    // The delayed answer, the page's refresh and the notice all arrive during this wait, so the
    // expectations must stay below it.
    session->settle();
    EXPECT_TRUE(row.shows(*session, name)) << "the page does not show the write";
    EXPECT_EQ(writes(), 1);
    auto* host = session->window()->findChild<TlNoticeHost*>();
    ASSERT_NE(host, nullptr);
    // The text check is separate because contains() is true for an empty `notice`; such a row
    // still has to show some text.
    if (row.tells) {
        EXPECT_TRUE(host->hasNotice());
        EXPECT_TRUE(host->noticeText().contains(row.notice)) << host->noticeText().toStdString();
        EXPECT_NE(host->noticeText(), QString()) << "no notice";
    }
    // Holds for rows that promise no notice too: they may stay silent, but may not report an
    // error.
    if (host->hasNotice()) EXPECT_NE(host->noticeKind(), TlNoticeKind::error) << host->noticeText().toStdString();
    // A dialog that stayed open closes itself once its write landed, or is handed back for the next one.
    if (route && dismissal != Dismissal::close) {
        // `alive` is tested first in both branches, so `route` is not touched once the dialog is
        // gone.
        if (row.staysOpen) EXPECT_TRUE(alive && !route->isClosing() && route->isVisible()) << "the dialog closed";
        else EXPECT_TRUE(!alive || route->isClosing() || !route->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogWrites, ::testing::ValuesIn(dialogCases()), caseName);

// A Save that changed nothing sends nothing: the dialog closes and the service hears of no write.
struct UntouchedCase {
    const char* name;
    QString location;
    QByteArray method;
    QString path;
    std::function<QWidget*(ScreenSession&)> open;  // the dialog as it opened
    std::function<void(QWidget*)> save;
};

void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.name; }

QList<UntouchedCase> untouchedCases() {
    return {
        {.name = "Budget", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
         .method = "PUT", .path = "/api/v1/project-finance/project/*/budget",
         .open = [](ScreenSession& s) -> QWidget* {
             auto* tab = s.window()->findChild<DeskProjectFinance*>();
             if (!tab || !until(s, [&] { return tab->canEdit() && tab->table()->rowCount() > 0; })) return nullptr;
             tab->editBudget();
             // The label comes from the window's catalogue, so the button is found in both
             // languages the test runs in.
             return topWithButton(s, tlCatalogue(s.window()).save());
         },
         .save = [](QWidget* d) { clickIn(d, tlCatalogue(d).save()); }},
        {.name = "ScheduleSettings", .location = "/planner/schedule", .method = "PUT",
         .path = "/api/v1/schedule-gannt-v2/settings",
         .open = [](ScreenSession& s) -> QWidget* {
             auto* page = s.window()->findChild<DeskSchedulePage*>();
             // Waits for the settings to load, so that the dialog opens on real values and an
             // untouched Save has something to compare with.
             if (!page || !until(s, [&] { return s.container().read(plannerSettingsProvider).hasValue(); })) return nullptr;
             page->editSettings();
             // The save step below casts back to this type with static_cast, so the two must be
             // changed together.
             return topOnce<ScheduleSettingsDialog>(s);
         },
         .save = [](QWidget* d) { static_cast<ScheduleSettingsDialog*>(d)->save(); }},
    };
}

class UntouchedSaves : public render::StandinScreenTest, public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(UntouchedSaves, SendNothingAndClose) {
    const UntouchedCase& c = GetParam();
    // The two languages write numbers differently, 1,234.5 against 1.234,5, so a value that
    // changes on its way through a field in one of them shows up here as a write.
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        SCOPED_TRACE(locale.toStdString());
        ASSERT_TRUE(standin->reset());
        auto session = startScreen({.location = c.location, .locale = locale, .size = QSize(1440, 900)});
        QWidget* dialog = c.open(*session);
        ASSERT_NE(dialog, nullptr);
        // Closing may delete the route; the pointer then turns null, which the last check counts
        // as closed.
        const QPointer<TlOverlayRoute> route(TlOverlayRoute::of(dialog));
        ASSERT_NE(route, nullptr);
        const qint64 mark = standin->requests().isEmpty() ? 0 : standin->requests().last().seq;
        c.save(dialog);
        session->settle();
        EXPECT_TRUE(standin->requests(c.path, c.method, mark).isEmpty()) << "an untouched Save sent a write";
        EXPECT_TRUE(!route || route->isClosing() || !route->isVisible()) << "the dialog stayed open";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, UntouchedSaves, ::testing::ValuesIn(untouchedCases()),
                         [](const ::testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

// How a running write looks: a few dialogs while their write runs, in both looks, in German.
class DialogWritesLook : public render::StandinScreenTest {};

// The pictures are only saved, not compared, so a changed look does not fail this test.
TEST_F(DialogWritesLook, DialogsSayTheirWriteRuns) {
    const QList<DialogRow> all = dialogRows() + taskDialogRows();
    for (const char* shown : {"ConvertRequest", "AddExpense", "SaveAsTemplate", "NewProject", "ScheduleSettings", "MarkReleased"}) {
        const auto row = std::find_if(all.begin(), all.end(), [&](const DialogRow& r) { return QLatin1String(r.name) == QLatin1String(shown); });
        ASSERT_NE(row, all.end());
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            SCOPED_TRACE((QString::fromLatin1(shown) + u' ' + theme).toStdString());
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = row->location, .theme = theme, .locale = QStringLiteral("de"),
                                        .size = QSize(1280, 800)});
            QWidget* dialog = row->open(*session, QStringLiteral("Schnell"));
            ASSERT_NE(dialog, nullptr);
            // Only an HTTP request is delayed here, so the names listed above should be rows that
            // write without an event.
            ASSERT_FALSE(standin->addFault({.method = row->method, .path = row->path, .delayMs = 300}).isEmpty());
            row->save(dialog);
            // One pass over the event queue lets the busy state appear. A settle here would wait
            // until the write is over and the picture would miss it.
            QCoreApplication::processEvents();
            // For "AddExpense" in the dark theme the file is
            // dialog-write-busy-addexpense-dark-de.png.
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("dialog-write-busy-%1-%2-de.png").arg(QString::fromLatin1(shown).toLower(), theme))));
            session->settle();
        }
    }
}

}  // namespace
}  // namespace tallowen::dialog_table
