// The task description edited in the task panel over the stand-in: "@" lists the project's people, the
// picked name goes into the text, a double-clicked word gets the format bubble. Rendered light and dark, in
// German, with the member menu open and then with the bubble.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "desktop/pages/project/desk_project_page.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_format_bubble.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/tasks/presentation/panel/desk_description.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Drives the editor with simulated key and mouse events inside a whole window, as one chain per
// theme: open, mention, select a word, close, each step starting from the state the last one left.
// What may take some turns of the event loop to appear is awaited with a condition and a time
// limit before the test goes on. The two ids go into the route, which brings up the project's task
// list with the task's panel.
const QString kDescriptionProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kDescriptionTask = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");

class DescriptionEditorStandinTest : public render::StandinScreenTest {};

TEST_F(DescriptionEditorStandinTest, MentionAndFormatBubbleInTheTaskPanel) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = startScreen({.location = QStringLiteral("/projects/") + kDescriptionProject +
                                                QStringLiteral("?tab=tasks-list&task=") + kDescriptionTask,
                                    .theme = theme,
                                    .locale = QStringLiteral("de"),
                                    .size = QSize(1280, 800)});
        DeskDescription* section = shownWidget<DeskDescription>(*session);
        ASSERT_NE(section, nullptr);
        // Qt gives keyboard focus only within the active window, so the window is activated before
        // the setFocus further down.
        session->window()->activateWindow();
        QApplication::setActiveWindow(session->window());
        section->open();
        // The pointer is tested before the visibility, so the wait also holds while there is no
        // editor yet.
        ASSERT_TRUE(
            settleFor(*session, [&] { return section->editor() && section->editor()->isVisible(); }, 5000));
        // The view scrolls to the section.
        for (QWidget* up = section->parentWidget(); up; up = up->parentWidget()) {
            // Scroll areas can be nested, so each one on the way up is asked; 0 and 40 are the
            // horizontal and vertical margins in pixels.
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(section, 0, 40);
        }
        session->settle();
        DocEditor* editor = section->editor();
        QTextEdit* edit = editor->textEdit();
        edit->setFocus(Qt::OtherFocusReason);
        // This cursor is a copy and moves nothing in the editor until setTextCursor hands it back.
        // From the end, the typed text follows the description instead of splitting it.
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        QTest::keyClicks(edit, QStringLiteral(" Bitte @"));
        ASSERT_TRUE(settleFor(
            *session, [&] { return editor->suggestionMenu() && !editor->suggestionMenu()->items().isEmpty(); },
            10000));
        const QString suffix = QStringLiteral("-") + theme + QStringLiteral("-de.png");
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-description-mention") + suffix)));
        // Copied before Return is pressed, since the menu and its items may be gone afterwards.
        const QString name = editor->suggestionMenu()->items().first().label;
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("fragen"));
        // With a first entry "Ada" the last line has to end in "@Ada fragen". No space is typed
        // after the pick, so it has to come with the inserted name.
        EXPECT_TRUE(
            editor->lines().last()->text.text().endsWith(QStringLiteral("@") + name + QStringLiteral(" fragen")));

        // A double click on the word just typed.
        QTextCursor word = edit->textCursor();
        // Three steps back from the end of "fragen" lies between "fra" and "gen", so the click
        // hits the inside of the word and not its edge.
        word.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 3);
        const QPoint point = edit->cursorRect(word).center();
        // The click goes to the viewport because cursorRect is given in viewport coordinates.
        QTest::mouseDClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_TRUE(settleFor(*session, [&] { return editor->formatBubble() != nullptr; }, 3000));
        EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("fragen"));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-description-bubble") + suffix)));
        QTest::keyClick(edit, Qt::Key_Escape);  // the bubble
        QTest::keyClick(edit, Qt::Key_Escape);  // the editor
        EXPECT_FALSE(section->isEditing());
    }
}

}  // namespace
}  // namespace tallowen
