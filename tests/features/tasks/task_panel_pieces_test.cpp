// The task panel's pieces that stand alone: the badges, the editable title, the status sheet, the stepper,
// the activity sentences and the sub-task progress.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_activity_view.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/tasks/presentation/panel/task_stepper.h"
#include "features/tasks/presentation/widgets/editable_title.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/subtasks_card.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// A themed window with a notice host, in a language.
struct PiecesWindow {
    // `window` ends up as the parent of the theme, the localization scope and the layouts'
    // widgets, so they are destroyed with this struct and a test deletes none of them. `locale` is
    // a language code such as "de".
    explicit PiecesWindow(const char* locale = "en") {
        new TlTheme(&window);
        new LocalizationScope(QLocale(QString::fromLatin1(locale)), &window);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QWidget;
        column = new QVBoxLayout(inner);
        host = new TlNoticeHost(inner);
        outer->addWidget(host);
        window.resize(600, 700);
    }
    // Puts the widget into the column, which makes it a child of the window, then shows the window
    // and runs the events, so sizes and focus can be checked as soon as it returns the same
    // pointer.
    template <class W>
    W* add(W* widget) {
        column->addWidget(widget);
        window.show();
        QCoreApplication::processEvents();
        return widget;
    }
    QWidget window;
    QVBoxLayout* column;
    TlNoticeHost* host;
};

// Without a category the status belongs to the unnamed group. The colour is the same for all,
// since no test here looks at it.
StatusOption piecesStatus(const char* id, const char* name, std::optional<QString> category) {
    return StatusOption({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name),
                         .colorCode = QStringLiteral("#3b82f6"), .categoryName = std::move(category)});
}

// The name doubles as the member id, so members of one list need different names.
TaskMember piecesMember(const char* name) {
    return TaskMember({.teamMemberId = QString::fromLatin1(name), .name = QString::fromLatin1(name)});
}

// The stack draws overlapping discs, each 0.68 of a diameter after the one before. At 22 that step
// is 14.96, so n discs are (n - 1) x 14.96 + 22 wide: 51.92 for three and 66.88 for four.
TEST(TaskBadges, AssigneeStackGeometry) {
    struct Case {
        // `members` are people who can be drawn, and `hidden` counts further ones known only by
        // number. `extra` is the figure on the "+n" disc, which is itself one of the `circles`.
        // With five members, three are drawn and the other two make "+2", which gives four
        // circles.
        int members;
        int hidden;
        int circles;
        int extra;
        qreal width;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},          // nothing at all
        {0, 2, 1, 2, 22},         // a single disc "+2"
        {5, 0, 4, 2, 66.88},      // three avatars and "+2": 3 x 14.96 + 22
        {3, 0, 3, 0, 2 * 14.96 + 22},
        {2, 1, 3, 1, 2 * 14.96 + 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, " << c.hidden << " hidden");
        const AssigneeStack::Geometry g = AssigneeStack::geometryFor(c.members, c.hidden, 22);
        EXPECT_EQ(g.circles, c.circles);
        EXPECT_EQ(g.extra, c.extra);
        EXPECT_NEAR(g.size.width(), c.width, 1e-9);
        // The second box exists only from two circles on, hence the condition.
        if (c.circles > 1) EXPECT_NEAR(g.boxes[1].left() - g.boxes[0].left(), 0.68 * 22, 1e-9);
    }
    PiecesWindow w;
    QList<TaskMember> five;
    for (const char* name : {"Ada", "Ben", "Carla", "Dritan", "Eve"}) five.append(piecesMember(name));
    auto* stack = w.add(new AssigneeStack(five, 0, 22));
    // The exact width of 66.88 is rounded up to whole pixels, so the last disc is not cut off.
    EXPECT_EQ(stack->sizeHint(), QSize(67, 22));
    EXPECT_TRUE(stack->accessibleName().endsWith(QStringLiteral("+2")));
    // With nobody to show, the widget asks for no room at all instead of keeping an empty disc.
    EXPECT_EQ(w.add(new AssigneeStack({}, 0, 22))->sizeHint(), QSize(0, 0));
}

TEST(TaskBadges, PriorityTonesColoursAndLookup) {
    // Values outside the known range still get a tone: below zero counts as the lowest, and 5 as
    // critical.
    EXPECT_EQ(priorityTone(-1), TlTone::green);
    EXPECT_EQ(priorityTone(0), TlTone::green);
    EXPECT_EQ(priorityTone(1), TlTone::amber);
    EXPECT_EQ(priorityTone(2), TlTone::red);
    EXPECT_EQ(priorityTone(5), TlTone::crit);
    // The light theme keeps the fixed swatches; the dark one has its own critical red.
    EXPECT_EQ(taskPriorityColor(TlColors::light(), -3), QColor::fromRgba(0xFF75C997));
    EXPECT_EQ(taskPriorityColor(TlColors::light(), 3), QColor::fromRgba(0xFF8B1A1A));
    EXPECT_EQ(taskPriorityColor(TlColors::dark(), 3), TlColors::dark().priorityCritical);
    // Two options share the id "p2" on purpose: the lookup answers the first of them, "High".
    const QList<PriorityOption> options{PriorityOption({.id = "p1", .name = "Low", .value = 0}),
                                        PriorityOption({.id = "p2", .name = "High", .value = 2}),
                                        PriorityOption({.id = "p2", .name = "Other", .value = 9})};
    EXPECT_EQ((*priorityById(options, "p2"))->name, QStringLiteral("High"));
    EXPECT_FALSE(priorityById(options, "p9"));
    // A list that is not there yet gives no match, just like an unknown id.
    EXPECT_FALSE(priorityById(std::nullopt, "p1"));
}

// The fixed priorities read in the interface language and one letter case wherever the service's name comes
// from; a priority of the team's own keeps its name and has no tone of its own.
TEST(TaskBadges, FixedPriorityNamesComeFromTheCatalogue) {
    // Letter case and surrounding blanks in `given` are ignored when a fixed name is looked up, so
    // " high " reads "High". A name without a translation, such as "URGENT" or "Blocker", comes
    // back exactly as given.
    const struct {
        const char* language;
        const char* given;
        const char* shown;
    } cases[] = {{"de", "HIGH", "Hoch"},        {"de", "low", "Niedrig"},   {"es", "Critical", "Crítica"},
                 {"sq", "medium", "Mesatare"},  {"en", "URGENT", "URGENT"}, {"de", "Blocker", "Blocker"},
                 {"en", " high ", "High"}};
    for (const auto& c : cases) {
        const auto l10n = lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        // The expected names hold letters beyond ASCII, such as the one in "Crítica", so both
        // sides are decoded as UTF-8.
        EXPECT_EQ(priorityLabel(*l10n, QString::fromUtf8(c.given)), QString::fromUtf8(c.shown)) << c.language << c.given;
    }
    EXPECT_EQ(priorityToneOfName(QStringLiteral("HIGH")), TlTone::red);
    // "Urgent" has the critical tone although its label is not translated above, so tone and label
    // do not cover the same set of names.
    EXPECT_EQ(priorityToneOfName(QStringLiteral("Urgent")), TlTone::crit);
    EXPECT_EQ(priorityToneOfName(QStringLiteral("Blocker")), TlTone::gray);
}

// The save action of a title under test: records what it was given, fails while `refuse` is set.
struct TitleSaves {
    QStringList sent;
    bool refuse = false;
    EditableTitle::Save action() {
        return [this](QString name) -> QCoro::Task<> {
            // Recorded before the refusal is thrown, so `sent` also lists names that were not
            // accepted.
            sent.append(name);
            if (refuse) throw RequestException(std::nullopt, QStringLiteral("Refused"));
            co_return;
        };
    }
};

// Edits the way a user would: a title is saved when its field loses the focus, so the field has to
// hold the focus first. The events run afterwards let the save go through.
void typeAndLeave(EditableTitle* title, const QString& text) {
    title->editor()->setFocus();
    title->editor()->setPlainText(text);
    title->editor()->clearFocus();
    QCoreApplication::processEvents();
}

TEST(EditableTitleTest, SavesOnlyARealChangeAndPutsTheTitleBackOtherwise) {
    PiecesWindow w;
    TitleSaves saves;
    auto* title = w.add(new EditableTitle(QStringLiteral("Launch plan"), saves.action(), QStringLiteral("Rename task"), true));
    // Keyboard focus needs an active window, and without it no focus change would start a save.
    w.window.activateWindow();
    EXPECT_GT(title->editor()->height(), 20);
    EXPECT_EQ(title->height(), title->editor()->height());

    // Blank text is not a name: nothing is sent and the old title returns to the field.
    typeAndLeave(title, QStringLiteral("    "));
    EXPECT_TRUE(saves.sent.isEmpty());
    EXPECT_EQ(title->text(), QStringLiteral("Launch plan"));

    // The text is trimmed before it is compared, so extra blanks around the same title are no
    // change.
    typeAndLeave(title, QStringLiteral("  Launch plan  "));
    EXPECT_TRUE(saves.sent.isEmpty());

    typeAndLeave(title, QStringLiteral(" New plan "));
    EXPECT_EQ(saves.sent, QStringList{QStringLiteral("New plan")});

    // Return leaves the field too, which saves; the focus goes on to the next control rather than nowhere.
    auto* next = w.add(new QLineEdit);
    QApplication::setActiveWindow(&w.window);
    title->editor()->setFocus();
    title->editor()->setPlainText(QStringLiteral("Return plan"));
    // The key goes through the editor's real key handling, which `setPlainText` does not touch.
    QTest::keyClick(title->editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.sent.last(), QStringLiteral("Return plan"));
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(title->text(), QStringLiteral("Return plan"));  // no line break typed
    saves.sent.clear();

    // A refusal brings the current title back and says so.
    saves.refuse = true;
    typeAndLeave(title, QStringLiteral("Bad plan"));
    // A refusal takes more steps than a success, the error first and then the notice, so several
    // rounds of events are run.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // It is "Launch plan" and not "Return plan": a successful save does not itself change the
    // title the widget holds. That title comes from the constructor or from `setTitle`, and this
    // test never calls the latter.
    EXPECT_EQ(title->text(), QStringLiteral("Launch plan"));
    EXPECT_TRUE(w.host->hasNotice());
}

TEST(EditableTitleTest, APastedNameComesInOnOneLine) {
    PiecesWindow w;
    TitleSaves saves;
    auto* title = w.add(new EditableTitle(QStringLiteral("Plan"), saves.action(), QStringLiteral("Rename task"), true));
    w.window.activateWindow();
    title->editor()->setFocus();
    // The paste replaces the whole of "Plan" instead of landing beside it.
    title->editor()->selectAll();
    // The sample mixes CR LF, an empty line, a plain LF, a Unicode paragraph separator and a break
    // at the end. Each run of breaks together with the blanks around it becomes one space, and the
    // last one disappears.
    QApplication::clipboard()->setText(QStringLiteral("Fix the  \r\n\r\n  sync\nservice\u2029now\n"));
    title->editor()->paste();
    EXPECT_EQ(title->text(), QStringLiteral("Fix the sync service now"));
    // A break that came in some other way does not reach the service either.
    title->editor()->setPlainText(QStringLiteral("Two\nlines"));
    title->editor()->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.sent, QStringList{QStringLiteral("Two lines")});
}

TEST(EditableTitleTest, ARenameFromElsewhereWaitsWhileTheFieldIsEdited) {
    PiecesWindow w;
    TitleSaves saves;
    auto* title = w.add(new EditableTitle(QStringLiteral("Old"), saves.action(), QStringLiteral("Rename task"), true));
    w.window.activateWindow();
    title->editor()->setFocus();
    QCoreApplication::processEvents();
    // What `setTitle` does depends on the focus, so the test stops here if the field did not get
    // it.
    ASSERT_TRUE(title->editor()->hasFocus());
    title->editor()->setPlainText(QStringLiteral("Mine"));
    // The incoming title is kept as the one to compare with, but the text being typed is left
    // alone.
    title->setTitle(QStringLiteral("Theirs"));
    EXPECT_EQ(title->text(), QStringLiteral("Mine"));
    title->editor()->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.sent, QStringList{QStringLiteral("Mine")});  // compared with the new title, it differs

    // Not focused: the new title replaces the text. Not editable: plain heading text.
    title->setTitle(QStringLiteral("Later"));
    EXPECT_EQ(title->text(), QStringLiteral("Later"));
    // The last argument makes the title read-only, and its text is then found in `label()` instead
    // of an editor.
    auto* plain = w.add(new EditableTitle(QStringLiteral("Read only"), saves.action(), QStringLiteral("Rename task"), false));
    EXPECT_FALSE(plain->isEditable());
    EXPECT_EQ(plain->label()->text(), QStringLiteral("Read only"));
}

// A group is opened by the first status of its category, and later ones join it wherever they
// stand in the list. Captions appear only when there is more than one group, and in capitals. The
// unnamed group never gets one, so two groups can show a single caption.
TEST(StatusSheetTest, GroupsByCategoryInTheOrderFirstMet) {
    struct Case {
        const char* what;
        QList<StatusOption> statuses;
        // An empty string stands for the group of statuses without a category.
        QStringList groups;
        QStringList captions;
    };
    const Case cases[] = {
        {"one category",
         {piecesStatus("a", "A", QStringLiteral("Doing")), piecesStatus("b", "B", QStringLiteral("Doing"))},
         {"Doing"},
         {}},
        {"no category", {piecesStatus("a", "A", std::nullopt), piecesStatus("b", "B", std::nullopt)}, {""}, {}},
        {"one unnamed of two",
         {piecesStatus("a", "A", std::nullopt), piecesStatus("b", "B", QStringLiteral("Done"))},
         {"", "Done"},
         {"DONE"}},
        {"a category met again",
         {piecesStatus("a", "A", QStringLiteral("To do")), piecesStatus("b", "B", QStringLiteral("Done")),
          piecesStatus("c", "C", QStringLiteral("To do"))},
         {"To do", "Done"},
         {"TO DO", "DONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<StatusGroup> groups = statusGroups(c.statuses);
        QStringList names;
        for (const StatusGroup& g : groups) names.append(g.category);
        EXPECT_EQ(names, c.groups);
        PiecesWindow w;
        auto* sheet = w.add(new StatusSheet(c.statuses, QStringLiteral("a")));
        EXPECT_EQ(sheet->captions(), c.captions);
    }
    // "C" joined the first "To do" group, right after "A".
    const QList<StatusGroup> again = statusGroups(cases[3].statuses);
    EXPECT_EQ(again[0].statuses.size(), 2);
    EXPECT_EQ(again[0].statuses[1]->id, QStringLiteral("c"));
}

TEST(StatusSheetTest, MarksTheCurrentStatusAndClosesWithTheTappedOne) {
    PiecesWindow w;
    w.window.show();
    const QList<StatusOption> statuses{piecesStatus("a", "To do", QStringLiteral("To do")),
                                       piecesStatus("b", "Done", QStringLiteral("Done"))};
    // A sheet that was answered may still be a child of the window while its route closes. Those
    // are skipped, and the search is repeated on each use instead of keeping a pointer from an
    // earlier sheet.
    const auto openSheet = [&]() -> StatusSheet* {
        for (StatusSheet* sheet : w.window.findChildren<StatusSheet*>()) {
            TlOverlayRoute* route = TlOverlayRoute::of(sheet);
            if (route && !route->isClosing()) return sheet;
        }
        return nullptr;
    };
    // An id that matches nothing marks no row; every row still answers its status.
    auto unknown = showStatusSheet(&w.window, statuses, QStringLiteral("zz"));
    ASSERT_NE(openSheet(), nullptr);
    for (TlOptionRow* row : openSheet()->rows()) EXPECT_FALSE(row->isSelected());
    openSheet()->rows()[1]->click();
    // Awaiting gives an optional status, empty when the sheet was dismissed, so the first star
    // unwraps it and the arrow then reaches the fields.
    EXPECT_EQ((*test::waitFor(std::move(unknown)))->id, QStringLiteral("b"));

    // The current one is marked and also answers when tapped; dismissal answers nothing.
    auto current = showStatusSheet(&w.window, statuses, QStringLiteral("a"));
    ASSERT_NE(openSheet(), nullptr);
    EXPECT_TRUE(openSheet()->rows()[0]->isSelected());
    openSheet()->rows()[0]->click();
    EXPECT_EQ((*test::waitFor(std::move(current)))->id, QStringLiteral("a"));
    auto dismissed = showStatusSheet(&w.window, statuses, std::nullopt);
    ASSERT_NE(openSheet(), nullptr);
    // Closes the route without choosing a row, which has to end the wait with an empty answer
    // instead of leaving it open.
    TlOverlayRoute::of(openSheet())->close();
    EXPECT_EQ(test::waitFor(std::move(dismissed)), std::nullopt);
}

TaskKey stepKey(const char* id) {
    return TaskKey{QStringLiteral("p"), QString::fromLatin1(id)};
}

TEST(TaskStepperTest, MaybeAndTheArrows) {
    const QList<TaskKey> three{stepKey("a"), stepKey("b"), stepKey("c")};
    // A list of one has nowhere to step to, so it gives no index even though the task is in it.
    EXPECT_FALSE(TaskStepper::indexIn({stepKey("a")}, QStringLiteral("a")));
    EXPECT_FALSE(TaskStepper::indexIn(three, QStringLiteral("x")));
    // A task listed twice counts at its first place, index 0 and not 2.
    EXPECT_EQ(TaskStepper::indexIn({stepKey("a"), stepKey("b"), stepKey("a")}, QStringLiteral("a")), 0);

    PiecesWindow w;
    QList<QString> went;
    // Records the target of every step, so the order of the clicks can be checked at the end.
    const auto go = [&](const TaskKey& k) { went.append(k.taskId); };
    auto* first = w.add(TaskStepper::maybe(go, three, QStringLiteral("a")));
    // `maybe` returns a pointer, so it is checked before the buttons are used.
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->previousButton()->isEnabled());
    EXPECT_TRUE(first->nextButton()->isEnabled());
    first->nextButton()->click();
    first->previousButton()->click();  // nothing before the first
    auto* last = w.add(TaskStepper::maybe(go, three, QStringLiteral("c")));
    EXPECT_FALSE(last->nextButton()->isEnabled());
    last->previousButton()->click();
    // The first "b" is the step forward from "a", the second the step back from "c". The click on
    // the disabled button added nothing.
    EXPECT_EQ(went, (QList<QString>{"b", "b"}));

    auto* ofTwo = w.add(TaskStepper::maybe(go, {stepKey("a"), stepKey("b")}, QStringLiteral("b")));
    // The position is shown counting from one, so index 1 of two tasks reads "2 / 2".
    EXPECT_EQ(ofTwo->countLabel()->text(), QStringLiteral("2 / 2"));
    EXPECT_EQ(ofTwo->accessibleName(), QStringLiteral("Move between tasks"));
}

// Builds one log entry. `previous` and `current` are the values before and after the change,
// either of which may be absent, and a null `actor` leaves the entry without a person.
ActivityEntry activityEntry(const char* field, const char* kind, std::optional<QString> previous,
                            std::optional<QString> current, const char* actor = "Ada") {
    ActivityEntryFields f;
    f.attributeType = QString::fromLatin1(field);
    f.logType = QString::fromLatin1(kind);
    f.previous = std::move(previous);
    f.current = std::move(current);
    if (actor) f.doneBy = ActivityPerson({.name = QString::fromLatin1(actor)});
    return ActivityEntry(std::move(f));
}

TEST(TaskActivitySentences, EveryRowInEnglishAndGerman) {
    const QLocale english(QStringLiteral("en_US"));
    LocalizationScope en(english);
    LocalizationScope de(QLocale(QStringLiteral("de_DE")));
    const AppLocalizations& l = *en.catalogue();
    const std::optional<QString> none;
    ActivityEntry assigned = activityEntry("assignee", "assign", none, QStringLiteral("id7"));
    // The entry carries the raw value "id7" as well as a person. The sentence has to use the
    // person's name, and the raw value serves only when there is none, as in the "Carla" row
    // below.
    assigned = assigned.copyWith([](ActivityEntryFields& f) { f.assignedUser = ActivityPerson({.name = QStringLiteral("Ben")}); });
    ActivityEntry labelled = activityEntry("label", "delete", none, none);
    labelled = labelled.copyWith([](ActivityEntryFields& f) { f.label = ActivityPerson({.name = QStringLiteral("Bug")}); });
    struct Case {
        ActivityEntry entry;
        const char* english;
    };
    // The general wording follows from which values are present: both give "changed ... from ...
    // to", only the new one "set", only the old one "cleared", neither "updated". Description is
    // always "updated", so its long text is not quoted. A date that cannot be read, "soon", and an
    // unknown field, "colour", are shown as they came. Rows 10 and 17 are used again by index
    // further down, so new rows belong at the end.
    const Case cases[] = {
        {assigned, "Ada assigned Ben"},
        {activityEntry("assignee", "unassign", none, QStringLiteral("Carla")), "Ada unassigned Carla"},
        {labelled, "Ada removed the label Bug"},
        {activityEntry("label", "create", none, QStringLiteral("Docs")), "Ada added the label Docs"},
        {activityEntry("description", "update", QStringLiteral("a"), QStringLiteral("b")), "Ada updated Description"},
        {activityEntry("attachment", "delete", none, none), "Ada removed an attachment"},
        {activityEntry("attachment", "create", none, none), "Ada added an attachment"},
        {activityEntry("comment", "create", none, none), "Ada commented"},
        {activityEntry("archive", "update", none, QStringLiteral("true")), "Ada archived this task"},
        {activityEntry("archive", "update", none, QStringLiteral("false")), "Ada restored this task"},
        {activityEntry("status", "update", QStringLiteral("To do"), QStringLiteral("Done")),
         "Ada changed Status from To do to Done"},
        {activityEntry("status", "update", none, QStringLiteral("Done")), "Ada set Status to Done"},
        {activityEntry("end_date", "update", QStringLiteral("2026-03-04T10:00:00Z"), none), "Ada cleared Due date"},
        {activityEntry("start date", "update", none, QStringLiteral("2026-03-04T10:00:00Z")), "Ada set Start date to Mar 4, 2026"},
        {activityEntry("end_date", "update", none, QStringLiteral("soon")), "Ada set Due date to soon"},
        {activityEntry("priority", "update", none, none), "Ada updated Priority"},
        {activityEntry("colour", "update", none, QStringLiteral("red")), "Ada set colour to red"},
        {activityEntry("status", "update", QStringLiteral("A"), QStringLiteral("B"), nullptr), "Someone changed Status from A to B"},
    };
    for (const Case& c : cases) EXPECT_EQ(activitySentence(l, c.entry, english), QString::fromUtf8(c.english));
    const AppLocalizations& g = *de.catalogue();
    // The expected text is built from the German catalogue itself, so this checks which message
    // and arguments are chosen, not the wording of the translation.
    EXPECT_EQ(activitySentence(g, cases[10].entry, QLocale(QStringLiteral("de_DE"))),
              g.deskActivityChanged(QStringLiteral("Ada"), g.status(), QStringLiteral("To do"), QStringLiteral("Done")));
    EXPECT_EQ(activitySentence(g, cases[17].entry, QLocale(QStringLiteral("de_DE"))),
              g.deskActivityChanged(g.deskSomeone(), g.status(), QStringLiteral("A"), QStringLiteral("B")));
    // Without this, a German catalogue that still held the English word would pass the comparison
    // above.
    EXPECT_NE(g.deskSomeone(), l.deskSomeone());
}

TEST(TaskActivitySentences, LinesNewestFirstWithTheCreationLast) {
    LocalizationScope en(QLocale(QStringLiteral("en_US")));
    const AppLocalizations& l = *en.catalogue();
    const QLocale locale(QStringLiteral("en_US"));
    // An activity without a creator's name has no creation line either, so the result is empty.
    EXPECT_TRUE(activityLines(l, TaskActivity(), locale).isEmpty());
    const TaskActivity created({.name = QStringLiteral("Ada")});
    ASSERT_EQ(activityLines(l, created, locale).size(), 1);
    EXPECT_EQ(activityLines(l, created, locale)[0].sentence, QStringLiteral("Ada created this task"));
    // `name` is the creator, and the logs are given oldest first. The two entries come out in
    // reverse and the creation line is added after them, three lines in all.
    const TaskActivity both({.name = QStringLiteral("Ada"),
                             .logs = {activityEntry("comment", "create", std::nullopt, std::nullopt, "First"),
                                      activityEntry("comment", "create", std::nullopt, std::nullopt, "Second")}});
    const QList<ActivityLine> lines = activityLines(l, both, locale);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].person, QStringLiteral("Second"));
    EXPECT_EQ(lines[1].person, QStringLiteral("First"));
    EXPECT_EQ(lines[2].sentence, QStringLiteral("Ada created this task"));
}

TEST(SubtasksCardRules, ProgressCountsOnlyKnownDoneStatuses) {
    const QList<StatusOption> statuses{piecesStatus("s1", "To do", QStringLiteral("To do")),
                                       piecesStatus("s3", "Done", QStringLiteral("DONE"))};
    const auto sub = [](const char* id, const char* status) {
        return Subtask({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id), .statusId = QString::fromLatin1(status)});
    };
    // "gone" is not among the statuses, so "c" counts towards the total but not as done: one of
    // three.
    EXPECT_EQ(subtaskProgress({sub("a", "s1"), sub("b", "s3"), sub("c", "gone")}, statuses), (SubtaskProgress{1, 3}));
    // With no sub-tasks the total is zero, which a caller that computes a share has to handle
    // before dividing.
    EXPECT_EQ(subtaskProgress({}, statuses), (SubtaskProgress{0, 0}));
}

TEST(TaskPanelRules, EditRightsLinksAndTabs) {
    // The edit rule: the project's right and a task that is not read-only for the user's scope.
    EXPECT_TRUE(taskPanelCanEdit(true, false));
    EXPECT_FALSE(taskPanelCanEdit(true, true));
    EXPECT_FALSE(taskPanelCanEdit(false, false));
    EXPECT_FALSE(taskPanelCanEdit(false, true));

    // The slash at the end of the base address is not doubled. The ids are percent-encoded, so the
    // "&" in "t&2" becomes "%26" and cannot start another query parameter.
    EXPECT_EQ(taskWebUrl(QStringLiteral("https://app.example/"), QStringLiteral("p 1"), QStringLiteral("t&2")),
              QStringLiteral("https://app.example/tallowen/projects/p%201?tab=tasks-list&task=t%262"));
    EXPECT_EQ(taskBreadcrumb(QStringLiteral("Launch"), QStringLiteral("TLW-3")), QStringLiteral("Launch / TLW-3"));
    // The separator appears only between two parts that are both there, and with neither the
    // result is an empty string.
    EXPECT_EQ(taskBreadcrumb(QStringLiteral("Launch"), std::nullopt), QStringLiteral("Launch"));
    EXPECT_EQ(taskBreadcrumb(std::nullopt, QStringLiteral("TLW-3")), QStringLiteral("TLW-3"));
    EXPECT_EQ(taskBreadcrumb(std::nullopt, std::nullopt), QString());

    // The argument is the id of a comment to show. With one, the panel opens on the comments,
    // otherwise on the details.
    EXPECT_EQ(taskPanelFirstTab(std::nullopt), TaskPanelTab::info);
    EXPECT_EQ(taskPanelFirstTab(QStringLiteral("c1")), TaskPanelTab::comments);
    for (TaskPanelTab tab : {TaskPanelTab::info, TaskPanelTab::comments}) EXPECT_TRUE(taskPanelHasComposer(tab));
    for (TaskPanelTab tab : {TaskPanelTab::subtasks, TaskPanelTab::time, TaskPanelTab::activity})
        EXPECT_FALSE(taskPanelHasComposer(tab));
}

}  // namespace
}  // namespace tallowen
