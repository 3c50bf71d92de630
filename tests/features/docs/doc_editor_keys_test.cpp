// The block editor by keyboard, offscreen: typed prefixes turn lines into blocks, Enter and Backspace work on
// whole lines, the suggestion menus open, filter, choose and close as typed, and mention chips are drawn and
// kept. Results are compared as the stored content JSON, with the generated ids masked.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <chrono>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "features/docs/data/doc_content.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_text_field.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/docs/presentation/doc_text_edit.h"
#include "tests/features/docs/doc_editor_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using namespace std::chrono_literals;

QCoro::Task<QList<DocMenuItem>> answerAfter(std::chrono::milliseconds delay, QList<DocMenuItem> items) {
    co_await QCoro::sleepFor(delay);
    co_return items;
}

// Answers once `released` holds, and marks `answered` as it does.
QCoro::Task<QList<DocMenuItem>> answerOnceReleased(std::shared_ptr<bool> released, std::shared_ptr<bool> answered,
                                                   QList<DocMenuItem> items) {
    while (!*released) co_await QCoro::sleepFor(1ms);
    *answered = true;
    co_return items;
}

class DocEditorKeysTest : public test::DocEditorFixture {
protected:
    void open(DocEditorOptions options, const QList<DocLine>& lines = {}) {
        show(std::move(options), lines);
        QTextCursor end = editor->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        editor->textEdit()->setTextCursor(end);
    }
    void type(const QString& text) { QTest::keyClicks(editor->textEdit(), text); }
    QList<DocLine> lines() const { return editor->lines(); }
    QStringList labels() const {
        QStringList out;
        if (const DocSuggestionMenu* menu = editor->suggestionMenu()) {
            for (const DocMenuItem& item : menu->items()) out << item.label;
        }
        return out;
    }
};

// The toolbar's chips name the caret line's kind after an undo and a redo too, which change the kind
// without moving the caret.
TEST_F(DocEditorKeysTest, KindChipFollowsUndoAndRedo) {
    open({.documentMode = true});
    type("plan");
    const auto chipTexts = [this] {
        QStringList texts;
        for (const DeskMenuChip* chip : editor->findChildren<DeskMenuChip*>()) texts << chip->text();
        return texts;
    };
    const QStringList asParagraph = chipTexts();
    key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(lines()[0]->kind, DocBlockKind::heading2);
    const QStringList asHeading = chipTexts();
    ASSERT_NE(asHeading, asParagraph);
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(lines()[0]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(chipTexts(), asParagraph);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(lines()[0]->kind, DocBlockKind::heading2);
    EXPECT_EQ(chipTexts(), asHeading);
}

// Typed prefixes, as a table: what is typed into a new paragraph and the line it leaves.
TEST_F(DocEditorKeysTest, TypedPrefixesTurnTheLine) {
    struct Case {
        bool documentMode;
        QString typed;
        DocBlockKind kind;
        QString text;
        std::optional<int> start;
        bool checked;
    };
    const Case cases[] = {
        {false, "- milk", DocBlockKind::bullet, "milk", {}, false},
        {false, "* milk", DocBlockKind::bullet, "milk", {}, false},
        {false, "12. milk", DocBlockKind::numbered, "milk", 12, false},
        {false, "1. a", DocBlockKind::numbered, "a", 1, false},
        {false, "1234567. a", DocBlockKind::paragraph, "1234567. a", {}, false},  // seven digits stay text
        {false, "1.a", DocBlockKind::paragraph, "1.a", {}, false},
        {false, "## Plan", DocBlockKind::heading2, "Plan", {}, false},
        {false, "# Plan", DocBlockKind::paragraph, "# Plan", {}, false},  // not in a description
        {false, "> said", DocBlockKind::paragraph, "> said", {}, false},
        {true, "# Plan", DocBlockKind::heading1, "Plan", {}, false},
        {true, "### Plan", DocBlockKind::heading3, "Plan", {}, false},
        {true, "> said", DocBlockKind::quote, "said", {}, false},
        {true, "[] buy", DocBlockKind::check, "buy", {}, false},
        {true, "[x] buy", DocBlockKind::check, "buy", {}, true},
        {true, "``` x", DocBlockKind::code, "x", {}, false},
        {true, "a - b", DocBlockKind::paragraph, "a - b", {}, false},  // not at the start
    };
    for (const Case& c : cases) {
        open({.documentMode = c.documentMode});
        type(c.typed);
        const QList<DocLine> now = lines();
        ASSERT_EQ(now.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(now[0]->kind, c.kind) << c.typed.toStdString();
        EXPECT_EQ(now[0]->text.text(), c.text) << c.typed.toStdString();
        EXPECT_EQ(now[0]->start, c.start) << c.typed.toStdString();
        EXPECT_EQ(now[0]->checked, c.checked) << c.typed.toStdString();
    }
}

// A to-do line ticks from the keyboard: Space at the line's start, Ctrl+Return anywhere in it; a Space
// inside the text is a space. Assistive technology meets a check box with the line's state, announced when
// the caret comes onto the line. A read-only text ticks by no key or click.
TEST_F(DocEditorKeysTest, ToDoLinesTickByKeyAndAreAnnouncedAsCheckBoxes) {
    QList<QObject*> focusedObjects;
    tlSetAccessibleHook([&](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus) focusedObjects.append(event->object());
    });
    open({.documentMode = true});
    type(QStringLiteral("[] buy milk"));
    ASSERT_EQ(lines().size(), 1);
    ASSERT_EQ(lines()[0]->kind, DocBlockKind::check);
    auto* edit = static_cast<DocTextEdit*>(editor->textEdit());
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(edit->todoBox());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Toggle to-do"));
    EXPECT_FALSE(box->state().checked);

    key(Qt::Key_Home);
    key(Qt::Key_Space);
    EXPECT_TRUE(lines()[0]->checked);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("buy milk"));
    EXPECT_TRUE(box->state().checked);
    key(Qt::Key_End);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(lines()[0]->checked);
    EXPECT_EQ(lines().size(), 1);
    key(Qt::Key_Left);
    key(Qt::Key_Space);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("buy mil k"));
    EXPECT_FALSE(lines()[0]->checked);

    // Off the to-do line the caret meets the text again; back on it, the check box.
    key(Qt::Key_End);
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);  // the new to-do line becomes a paragraph
    ASSERT_EQ(lines().size(), 2);
    focusedObjects.clear();
    key(Qt::Key_Up);
    EXPECT_EQ(focusedObjects, QList<QObject*>{edit->todoBox()});
    key(Qt::Key_Down);
    EXPECT_EQ(focusedObjects.last(), edit);
    tlSetAccessibleHook({});

    open({.documentMode = true}, {DocLine({.kind = DocBlockKind::check, .text = DocRichText(QStringLiteral("kept"))})});
    editor->setReadOnly(true);
    key(Qt::Key_Home);
    key(Qt::Key_Space);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(lines()[0]->checked);
    edit = static_cast<DocTextEdit*>(editor->textEdit());
    EXPECT_FALSE(edit->toggleCheck(edit->document()->firstBlock()));
}

TEST_F(DocEditorKeysTest, BulletAndDividerAsStoredContent) {
    open({.documentMode = true});
    type(QStringLiteral("- milk"));
    EXPECT_EQ(json(), std::string(
        R"({"version":1,"sections":[{"id":"*","type":"bulletList","items":[{"id":"*","content":[{"type":"text","text":"milk"}]}]}]})"));
    open({.documentMode = true});
    type(QStringLiteral("---"));
    // The divider, and a paragraph below it that has the caret.
    EXPECT_EQ(json(), std::string(
        R"({"version":1,"sections":[{"id":"*","type":"divider"},{"id":"*","type":"paragraph","content":[]}]})"));
    type(QStringLiteral("x"));
    EXPECT_EQ(lines()[1]->text.text(), QStringLiteral("x"));
}

TEST_F(DocEditorKeysTest, EnterInAnEmptyNestedBulletOutdentsThenEndsTheList) {
    open({}, {DocLine({.kind = DocBlockKind::bullet, .text = DocRichText(QStringLiteral("a"))}),
              DocLine({.kind = DocBlockKind::bullet, .depth = 1, .text = DocRichText(QStringLiteral("b"))}),
              DocLine({.kind = DocBlockKind::bullet, .depth = 2, .text = DocRichText(QStringLiteral("c"))})});
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 4);
    EXPECT_EQ(lines()[3]->depth, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(lines()[3]->kind, DocBlockKind::bullet);
    EXPECT_EQ(lines()[3]->depth, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(lines()[3]->kind, DocBlockKind::bullet);
    EXPECT_EQ(lines()[3]->depth, 0);
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 4);
    EXPECT_EQ(lines()[3]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(lines()[3]->depth, 0);
}

TEST_F(DocEditorKeysTest, EnterShiftEnterAndBackspaceOnWholeLines) {
    // A heading split at its end is followed by a paragraph; in its middle it gives two headings.
    open({}, {DocLine({.kind = DocBlockKind::heading2, .text = DocRichText(QStringLiteral("Plan"))})});
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1]->kind, DocBlockKind::paragraph);
    key(Qt::Key_Backspace);  // back into the heading
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("Pl"));
    EXPECT_EQ(lines()[1]->kind, DocBlockKind::heading2);
    EXPECT_EQ(lines()[1]->text.text(), QStringLiteral("an"));
    // Backspace at the start of a heading makes it a paragraph, text kept.
    key(Qt::Key_Backspace);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1]->kind, DocBlockKind::paragraph);
    // Shift+Enter breaks the line inside one block.
    open({});
    type(QStringLiteral("a"));
    key(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("b"));
    EXPECT_EQ(json(), std::string(
        R"({"version":1,"sections":[{"id":"*","type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}]}]})"));
    // Enter twice at the end of code: a line break, then a paragraph below.
    open({}, {DocLine({.kind = DocBlockKind::code, .text = DocRichText(QStringLiteral("x"))})});
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("x\n"));
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("x"));
    EXPECT_EQ(lines()[1]->kind, DocBlockKind::paragraph);
    // Backspace at the start of a paragraph after a divider removes the divider; at the start of code with
    // text it does nothing.
    open({}, {DocLine({.kind = DocBlockKind::code, .text = DocRichText(QStringLiteral("x"))}),
              DocLine({.kind = DocBlockKind::divider}), DocLine({.text = DocRichText(QStringLiteral("p"))})});
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1]->text.text(), QStringLiteral("p"));
    key(Qt::Key_Backspace);  // joins into the code line
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->kind, DocBlockKind::code);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("xp"));
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("xp"));
    // Delete at the end of a line before a divider removes the divider; at the end of the last line nothing.
    open({}, {DocLine({.text = DocRichText(QStringLiteral("a"))}), DocLine({.kind = DocBlockKind::divider}),
              DocLine({.text = DocRichText(QStringLiteral("b"))})});
    QTextCursor first(editor->textEdit()->document());
    first.setPosition(1);
    editor->textEdit()->setTextCursor(first);
    key(Qt::Key_Delete);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1]->text.text(), QStringLiteral("b"));
    key(Qt::Key_Delete);  // joins the next line
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("ab"));
    key(Qt::Key_End);
    key(Qt::Key_Delete);
    EXPECT_EQ(lines().size(), 1);
    // On a divider typing is not taken (its text would be lost), Enter adds a paragraph below, Backspace
    // removes it.
    open({}, {DocLine({.text = DocRichText(QStringLiteral("a"))}), DocLine({.kind = DocBlockKind::divider})});
    type(QStringLiteral("x"));
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1]->kind, DocBlockKind::divider);
    EXPECT_EQ(editor->textEdit()->document()->lastBlock().text(), QString());
    key(Qt::Key_Return);
    ASSERT_EQ(lines().size(), 3);
    type(QStringLiteral("y"));
    EXPECT_EQ(lines()[2]->text.text(), QStringLiteral("y"));
    key(Qt::Key_Up);
    key(Qt::Key_Backspace);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("a"));
    EXPECT_EQ(lines()[1]->text.text(), QStringLiteral("y"));
}

TEST_F(DocEditorKeysTest, SlashMenuFiltersChoosesAndCloses) {
    open({.documentMode = true});
    type(QStringLiteral("/"));
    ASSERT_NE(editor->suggestionMenu(), nullptr);
    EXPECT_EQ(labels().size(), 11);
    type(QStringLiteral("head"));
    EXPECT_EQ(labels(), (QStringList{"Heading 1", "Heading 2", "Heading 3"}));
    EXPECT_EQ(editor->textEdit(), QApplication::focusWidget());  // the menu never takes the focus
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(json(), std::string(R"({"version":1,"sections":[{"id":"*","type":"heading","level":2,"content":[]}]})"));
    // No kind matches: the card stays, saying so.
    open({.documentMode = true});
    type(QStringLiteral("/zzz"));
    ASSERT_NE(editor->suggestionMenu(), nullptr);
    EXPECT_TRUE(labels().isEmpty());
    key(Qt::Key_Return);  // nothing to choose: an ordinary Enter
    EXPECT_EQ(lines().size(), 2);
    // Escape closes it, and more typing of the same trigger does not reopen it.
    open({.documentMode = true});
    type(QStringLiteral("/li"));
    ASSERT_TRUE(editor->isMenuOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(editor->suggestionMenu(), nullptr);
    type(QStringLiteral("s"));
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("/lis"));
    // In a description only five kinds; after text, or in a bullet, "/" opens nothing.
    open({});
    type(QStringLiteral("/"));
    EXPECT_EQ(labels().size(), 5);
    open({});
    type(QStringLiteral("a /"));
    EXPECT_FALSE(editor->isMenuOpen());
    open({}, {DocLine({.kind = DocBlockKind::bullet})});
    type(QStringLiteral("/"));
    EXPECT_FALSE(editor->isMenuOpen());
}

TEST_F(DocEditorKeysTest, MemberMenuOpensOnlyAfterASpaceAndInsertsAChip) {
    int loads = 0;
    QList<DocMentions> learned;
    open({.documentMode = true,
          .loadPeople =
              [&loads] {
                  ++loads;
                  return answerAfter(1ms, {{.id = "u1", .label = "Ada Lovelace"}, {.id = "u2", .label = "Alan Turing"},
                                           {.id = "u3", .label = ""}});
              },
          .onMentionsLearned = [&learned](const DocMentions& m) { learned.append(m); }});
    type(QStringLiteral("mail@"));
    EXPECT_FALSE(editor->isMenuOpen());  // right after a letter
    type(QStringLiteral(" @"));
    ASSERT_TRUE(editor->isMenuOpen());
    ASSERT_TRUE(test::waitUntil([this] { return labels().size() == 2; }, 2000));
    type(QStringLiteral("tur"));
    EXPECT_EQ(labels(), QStringList{"Alan Turing"});
    key(Qt::Key_Return);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(learned.size(), 1);
    EXPECT_EQ(learned[0].members.value("u2").name, QStringLiteral("Alan Turing"));
    const DocRichText text = lines()[0]->text;
    EXPECT_EQ(text.text(), QStringLiteral("mail@ \uFFFC "));
    EXPECT_EQ(text.styles()[6].mentionId, QStringLiteral("u2"));
    EXPECT_FALSE(text.styles()[7].mentionId);
    // Typing right after the chip is plain text; Backspace takes the space, then the whole mention.
    type(QStringLiteral("x"));
    EXPECT_FALSE(lines()[0]->text.styles().last().mentionId);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(lines()[0]->text.text(), QStringLiteral("mail@ "));
    // A space right after "@" closes the menu; the people are not asked for again.
    type(QStringLiteral("@"));
    EXPECT_TRUE(editor->isMenuOpen());
    type(QStringLiteral(" "));
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(loads, 1);
    // A description without members opens no member menu.
    open({});
    type(QStringLiteral("@"));
    EXPECT_FALSE(editor->isMenuOpen());
}

TEST_F(DocEditorKeysTest, AStaleTaskAnswerIsDropped) {
    // The first search answers last: only once the second's answer is shown is it let go.
    auto released = std::make_shared<bool>(false);
    auto staleAnswered = std::make_shared<bool>(false);
    open({.documentMode = true, .searchTasks = [released, staleAnswered](QString query) {
              QList<DocMenuItem> items{{.detail = QStringLiteral("K-1"), .id = "t-" + query, .label = "for " + query}};
              if (query != QStringLiteral("a")) return answerAfter(0ms, std::move(items));
              return answerOnceReleased(released, staleAnswered, std::move(items));
          }});
    type(QStringLiteral("#a"));
    type(QStringLiteral("b"));
    ASSERT_TRUE(test::waitUntil([this] { return labels() == QStringList{"for ab"}; }, 2000));
    *released = true;
    ASSERT_TRUE(test::waitUntil([&] { return *staleAnswered; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(), QStringList{"for ab"});
    // In a description "#" opens nothing.
    // There a chosen member is written as text.
    QStringList mentioned;
    open({.members = QList<DocMenuItem>{{.id = "u1", .label = "Ada"}},
          .onMemberMentioned = [&mentioned](const QString& id) { mentioned << id; }});
    type(QStringLiteral("#a"));
    EXPECT_FALSE(editor->isMenuOpen());
    type(QStringLiteral(" @a"));
    EXPECT_EQ(labels(), QStringList{"Ada"});
    key(Qt::Key_Tab);
    EXPECT_EQ(lines()[0]->text, DocRichText(QStringLiteral("#a @Ada ")));
    EXPECT_EQ(mentioned, QStringList{"u1"});
}

TEST_F(DocEditorKeysTest, MentionChipIsDrawnKeptAndOpensItsTask) {
    DocCharStyle task;
    task.mentionId = QStringLiteral("t1");
    task.mentionKind = DocMentionKind::task;
    DocMentions mentions;
    mentions.tasks.insert("t1", DocMentionedTask{.name = "Fix login", .statusColor = "#ff0000", .taskKey = "KEY-12"});
    QStringList opened;
    open({.documentMode = true, .mentions = mentions,
          .onOpenTask = [&opened](const QString& id) { opened << id; }},
         {DocLine({.text = DocRichText(QStringLiteral("see \uFFFC"), {{}, {}, {}, {}, task})})});
    DocMentionChips* chips = editor->mentionChips();
    QTextDocument* doc = editor->textEdit()->document();
    QTextCharFormat format;
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == QStringLiteral("\uFFFC")) format = it.fragment().charFormat();
    }
    ASSERT_EQ(format.objectType(), DocMentionChips::kObjectType);
    EXPECT_EQ(chips->chipText(format), QStringLiteral("KEY-12 Fix login"));
    const QSizeF size = chips->intrinsicSize(doc, 4, format);
    EXPECT_GT(size.width(), 60);
    // An edit of the line keeps the mention where it was.
    QTextCursor start(doc);
    editor->textEdit()->setTextCursor(start);
    type(QStringLiteral("Please "));
    const DocRichText text = lines()[0]->text;
    EXPECT_EQ(text.text(), QStringLiteral("Please see \uFFFC"));
    EXPECT_EQ(text.styles().last().mentionId, QStringLiteral("t1"));
    // Drawn, not blank: the chip's box holds the red status dot.
    QImage image(editor->textEdit()->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    editor->textEdit()->viewport()->render(&image);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    }
    EXPECT_GT(red, 10);
    // Return with the caret right before the chip opens the task; unknown ones read as unavailable.
    QTextCursor before(doc);
    before.setPosition(11);
    editor->textEdit()->setTextCursor(before);
    key(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"t1"});
    EXPECT_EQ(lines().size(), 1);
    editor->setMentions({});
    EXPECT_EQ(chips->chipText(format), QStringLiteral("Unavailable task"));
    key(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"t1"});
}

// Ctrl+K in the text opens the link dialog: a caret in plain text asks for the text to show, a caret in a link
// edits the whole link, and "Remove link" takes it off the whole link.
TEST_F(DocEditorKeysTest, CtrlKSetsChangesAndRemovesALink) {
    open({});
    type(QStringLiteral("see "));
    const auto dialog = [this] { return window->findChild<DocLinkDialog*>(); };
    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }, 2000));
    ASSERT_NE(dialog()->textField(), nullptr);
    dialog()->textField()->setText(QStringLiteral("plan"));
    dialog()->addressField()->setText(QStringLiteral("javascript:alert(1)"));
    dialog()->apply();
    EXPECT_TRUE(dialog()->showsError());  // refused, the dialog stays
    dialog()->addressField()->setText(QStringLiteral("example.com/plan"));
    dialog()->apply();
    ASSERT_TRUE(test::waitUntil([&] { return lines()[0]->text.text() == QStringLiteral("see plan"); }, 2000));
    EXPECT_EQ(lines()[0]->text.styles()[5].href, QStringLiteral("https://example.com/plan"));
    EXPECT_FALSE(lines()[0]->text.styles()[3].href);
    ASSERT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }, 2000));

    // The caret inside the link: the dialog edits the whole link.
    QTextCursor inside(editor->textEdit()->document());
    inside.setPosition(6);
    editor->textEdit()->setTextCursor(inside);
    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }, 2000));
    EXPECT_EQ(dialog()->textField(), nullptr);
    EXPECT_EQ(dialog()->addressField()->text(), QStringLiteral("https://example.com/plan"));
    dialog()->addressField()->setText(QStringLiteral("https://example.org"));
    dialog()->apply();
    ASSERT_TRUE(test::waitUntil([&] { return lines()[0]->text.styles()[4].href == QStringLiteral("https://example.org"); }, 2000));
    EXPECT_EQ(lines()[0]->text.styles()[7].href, QStringLiteral("https://example.org"));
    ASSERT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }, 2000));
    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }, 2000));
    ASSERT_NE(dialog()->removeButton(), nullptr);
    dialog()->removeButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !lines()[0]->text.styles()[4].href; }, 2000));
    const DocRichText text = lines()[0]->text;
    for (const DocCharStyle& style : text.styles()) EXPECT_FALSE(style.href);
}

}  // namespace
}  // namespace tallowen
