// The format bubble over a selection of the block editor, offscreen: when it shows, what its buttons do to
// the selection (without taking the focus), what hides it, and where it sits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_format_bubble.h"

namespace tallowen {
namespace {

class DocFormatBubbleTest : public ::testing::Test {
protected:
    void open(const QList<DocLine>& lines, bool documentMode = true) {
        window = std::make_unique<QWidget>();
        auto* theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        window->resize(900, 700);
        editor = new DocEditor({.documentMode = documentMode, .initialLines = lines}, window.get());
        editor->setGeometry(20, 120, 700, 400);
        window->show();
        QApplication::setActiveWindow(window.get());
        edit()->setFocus();
        QApplication::processEvents();
    }
    QTextEdit* edit() const { return editor->textEdit(); }
    // Double-clicks the middle of the character at `position` of line `line`.
    void doubleClick(int line, int position) {
        QTextCursor at(edit()->document()->findBlockByNumber(line));
        at.setPosition(at.block().position() + position);
        const QPoint point = edit()->cursorRect(at).center() + QPoint(3, 0);
        QTest::mouseDClick(edit()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
    }
    DocCharStyle styleAt(int line, int position) const {
        return editor->lines()[line]->text.styles().value(position);
    }

    std::unique_ptr<QWidget> window;
    DocEditor* editor = nullptr;
};

DocLine paragraph(const QString& text, QList<DocCharStyle> styles = {}) {
    return DocLine({.text = styles.isEmpty() ? DocRichText(text) : DocRichText(text, styles)});
}

TEST_F(DocFormatBubbleTest, ADoubleClickedWordGetsTheBubbleAndItsButtonsMarkIt) {
    open({paragraph(QStringLiteral("alpha beta gamma"))});
    doubleClick(0, 7);
    EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("beta"));
    DocFormatBubble* bubble = editor->formatBubble();
    ASSERT_NE(bubble, nullptr);
    // Above the word, inside the window.
    const QRect word = edit()->cursorRect();
    EXPECT_LT(bubble->card().translated(bubble->pos()).bottom(),
              edit()->viewport()->mapTo(window.get(), word.topLeft()).y());
    for (TlIconButton* button : bubble->buttons()) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bubble->buttons()[0]->toolTip(), QStringLiteral("Bold"));

    QTest::mouseClick(bubble->buttons()[0], Qt::LeftButton);  // bold
    EXPECT_TRUE(styleAt(0, 6).has(DocMark::bold));
    EXPECT_TRUE(styleAt(0, 9).has(DocMark::bold));
    EXPECT_FALSE(styleAt(0, 5).has(DocMark::bold));
    EXPECT_FALSE(styleAt(0, 10).has(DocMark::bold));
    EXPECT_EQ(editor->formatBubble(), nullptr);  // hidden after use
    EXPECT_EQ(QApplication::focusWidget(), edit());
    EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("beta"));

    // Shown again over the bold word, its bold button is on; pressing it takes the mark off.
    doubleClick(0, 7);
    bubble = editor->formatBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->buttons()[0]->isChecked());
    EXPECT_FALSE(bubble->buttons()[1]->isChecked());
    QTest::mouseClick(bubble->buttons()[0], Qt::LeftButton);
    EXPECT_FALSE(styleAt(0, 7).has(DocMark::bold));
}

TEST_F(DocFormatBubbleTest, ADragSelectionGetsTheBubbleAndTheLinkButtonShowsALink) {
    const QString text = QStringLiteral("see the docs");
    QList<DocCharStyle> styles(text.size());
    for (int i = 8; i < 12; ++i) styles[i].href = QStringLiteral("https://example.com");
    open({paragraph(text, styles)});
    QTextCursor start(edit()->document());
    start.setPosition(1);
    QTest::mousePress(edit()->viewport(), Qt::LeftButton, Qt::NoModifier, edit()->cursorRect(start).center());
    QTextCursor selection(edit()->document());
    selection.setPosition(8);
    selection.setPosition(12, QTextCursor::KeepAnchor);
    edit()->setTextCursor(selection);  // where the drag ended
    QTest::mouseRelease(edit()->viewport(), Qt::LeftButton, Qt::NoModifier, edit()->cursorRect().center());
    DocFormatBubble* bubble = editor->formatBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->linkActive());
    EXPECT_TRUE(bubble->buttons().last()->isChecked());
    // A plain click without a drag leaves no selection and no bubble.
    QTest::mouseClick(edit()->viewport(), Qt::LeftButton, Qt::NoModifier, edit()->cursorRect(start).center());
    EXPECT_EQ(editor->formatBubble(), nullptr);
}

// What hides the bubble, and where it never shows.
TEST_F(DocFormatBubbleTest, HiddenByEscapeCaretMovesScrollingAndNeverOnCode) {
    QList<DocLine> lines{paragraph(QStringLiteral("alpha beta gamma"))};
    for (int i = 0; i < 60; ++i) lines.append(paragraph(QStringLiteral("line %1").arg(i)));
    lines.append(DocLine({.kind = DocBlockKind::code, .text = DocRichText(QStringLiteral("int x = 1;"))}));
    const std::function<void(QTextEdit*)> hiders[] = {
        [](QTextEdit* edit) { QTest::keyClick(edit, Qt::Key_Escape); },
        [](QTextEdit* edit) { QTest::keyClick(edit, Qt::Key_Right); },
        [](QTextEdit* edit) { edit->verticalScrollBar()->setValue(40); },
        [](QTextEdit* edit) { QTest::keyClicks(edit, QStringLiteral("x")); },
    };
    int n = 0;
    for (const auto& hide : hiders) {
        open(lines);
        doubleClick(0, 7);
        ASSERT_NE(editor->formatBubble(), nullptr) << n;
        hide(edit());
        EXPECT_EQ(editor->formatBubble(), nullptr) << n;
        ++n;
    }
    // Escape with the bubble shown closes only the bubble: the text and the selection stay.
    open(lines);
    doubleClick(0, 7);
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("beta"));
    // Never on a code line.
    open(lines);
    edit()->verticalScrollBar()->setValue(edit()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    doubleClick(61, 5);
    EXPECT_TRUE(edit()->textCursor().hasSelection());
    EXPECT_EQ(editor->formatBubble(), nullptr);
}

// A page scrolled under the bubble hides it, as the editor's own scrolling does.
TEST_F(DocFormatBubbleTest, HiddenWhenThePageAroundTheEditorScrolls) {
    window = std::make_unique<QWidget>();
    new TlTheme(window.get());
    window->resize(800, 400);
    auto* scroll = new QScrollArea(window.get());
    scroll->setGeometry(0, 0, 800, 400);
    auto* content = new QWidget;
    content->resize(760, 1200);
    editor = new DocEditor({.initialLines = QList<DocLine>{paragraph(QStringLiteral("alpha beta gamma"))}}, content);
    editor->setGeometry(10, 100, 700, 300);
    scroll->setWidget(content);
    window->show();
    QApplication::setActiveWindow(window.get());
    edit()->setFocus();
    QApplication::processEvents();
    doubleClick(0, 7);
    ASSERT_NE(editor->formatBubble(), nullptr);
    scroll->verticalScrollBar()->setValue(60);
    QApplication::processEvents();
    EXPECT_EQ(editor->formatBubble(), nullptr);
}

TEST_F(DocFormatBubbleTest, SitsAboveTheSelectionOrBelowWhenThereIsNoRoom) {
    QWidget host;
    host.resize(600, 400);
    auto* bubble = new DocFormatBubble(&host);
    // Where the card (not its shadow) ends up in the host.
    const auto card = [bubble] { return bubble->card().translated(bubble->pos()); };
    bubble->place(QRect(100, 200, 80, 20));  // above
    EXPECT_EQ(card().bottom() + 1, 200 - DocFormatBubble::kGap);
    EXPECT_NEAR(card().center().x(), 140, 2);  // centred over it, to a pixel or two
    bubble->place(QRect(100, 10, 80, 20));  // below: no room above
    EXPECT_EQ(card().top(), 10 + 20 - 1 + DocFormatBubble::kGap);
    bubble->place(QRect(590, 200, 5, 20));  // at the right edge: kept inside
    EXPECT_LE(card().right(), host.width());
}

}  // namespace
}  // namespace tallowen
