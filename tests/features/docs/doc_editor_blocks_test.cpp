// Whole blocks in the document mode, offscreen: moving, dropping, duplicating and removing a line together
// with the lines nested under it, by the editor's actions, Alt+Shift+Up/Down, the menu key and a drag of the
// gutter's handle. Results are read as the stored content or as "id:depth" lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "features/docs/data/doc_content.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_editor_gutter.h"

namespace tallowen {
namespace {

DocLine line(const char* id, DocBlockKind kind, int depth, const char* text) {
    return DocLine({.id = QString::fromLatin1(id),
                    .kind = kind,
                    .depth = depth,
                    .text = DocRichText(QString::fromLatin1(text))});
}

// A bullet with a child and a grandchild, then two paragraphs.
QList<DocLine> nested() {
    return {line("a", DocBlockKind::bullet, 0, "Parent"), line("b", DocBlockKind::bullet, 1, "Child"),
            line("c", DocBlockKind::bullet, 2, "Grandchild"), line("d", DocBlockKind::paragraph, 0, "Next"),
            line("e", DocBlockKind::paragraph, 0, "Last")};
}

class DocEditorBlocksTest : public ::testing::Test {
protected:
    void open(const QList<DocLine>& lines = nested()) {
        window = std::make_unique<QWidget>();
        auto* theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        window->resize(900, 700);
        emissions = 0;
        editor = new DocEditor({.documentMode = true,
                                .initialLines = lines,
                                .onChanged = [this](const QList<DocLine>&) { ++emissions; }},
                               window.get());
        editor->setGeometry(20, 20, 700, 500);
        window->show();
        QApplication::setActiveWindow(window.get());
        editor->textEdit()->setFocus();
        QApplication::processEvents();
        emissions = 0;
    }
    // "id:depth" of every line, in order.
    QString order() const {
        QStringList out;
        for (const DocLine& l : editor->lines()) out << l->id + u':' + QString::number(l->depth);
        return out.join(u' ');
    }
    void caretTo(int block, int offset) {
        const QTextBlock b = editor->textEdit()->document()->findBlockByNumber(block);
        QTextCursor c(b);
        c.setPosition(b.position() + offset);
        editor->textEdit()->setTextCursor(c);
    }

    std::unique_ptr<QWidget> window;
    DocEditor* editor = nullptr;
    int emissions = 0;
};

TEST_F(DocEditorBlocksTest, MovesAndDropsCarryTheNestedLines) {
    struct Case {
        const char* name;
        std::function<bool(DocEditor*)> run;
        bool changed;
        QString order;
    };
    const QString start = QStringLiteral("a:0 b:1 c:2 d:0 e:0");
    const Case cases[] = {
        {"parent down", [](DocEditor* e) { return e->moveBlock(0, false); }, true, "d:0 a:0 b:1 c:2 e:0"},
        {"next line up passes the children", [](DocEditor* e) { return e->moveBlock(3, true); }, true,
         "d:0 a:0 b:1 c:2 e:0"},
        {"first child up goes before its parent", [](DocEditor* e) { return e->moveBlock(1, true); }, true,
         "b:1 c:2 a:0 d:0 e:0"},
        {"last child down goes below the next line", [](DocEditor* e) { return e->moveBlock(1, false); },
         true, "a:0 d:0 b:1 c:2 e:0"},
        {"first line up", [](DocEditor* e) { return e->moveBlock(0, true); }, false, start},
        {"last line down", [](DocEditor* e) { return e->moveBlock(4, false); }, false, start},
        {"drop before the last line", [](DocEditor* e) { return e->dropBlock(0, 4, false); }, true,
         "d:0 a:0 b:1 c:2 e:0"},
        {"drop after the last line", [](DocEditor* e) { return e->dropBlock(0, 4, true); }, true,
         "d:0 e:0 a:0 b:1 c:2"},
        {"drop a line back where it was", [](DocEditor* e) { return e->dropBlock(3, 0, true); }, false,
         start},
        {"drop into its own children", [](DocEditor* e) { return e->dropBlock(0, 1, true); }, false, start},
        {"drop the last line first", [](DocEditor* e) { return e->dropBlock(4, 0, false); }, true,
         "e:0 a:0 b:1 c:2 d:0"},
    };
    for (const Case& c : cases) {
        open();
        EXPECT_EQ(c.run(editor), c.changed) << c.name;
        EXPECT_EQ(order(), c.order) << c.name;
        // One report for a change, none for a move that changes nothing.
        EXPECT_EQ(emissions, c.changed ? 1 : 0) << c.name;
        EXPECT_EQ(editor->canMoveBlock(0, true), false);
    }
}

TEST_F(DocEditorBlocksTest, AMovedBlockKeepsItsContent) {
    open();
    ASSERT_TRUE(editor->moveBlock(0, false));
    // The lists' own ids are made when written; the lines keep theirs.
    QString json = QString::fromUtf8(contentFromLines(editor->lines(), 1));
    static const QRegularExpression made(QStringLiteral(R"re("id":"[0-9a-f]{8}-[^"]*")re"));
    json.replace(made, QStringLiteral(R"("id":"*")"));
    EXPECT_EQ(
        json.toStdString(),
        std::string(
            R"({"version":2,"sections":[)"
            R"({"id":"d","type":"paragraph","content":[{"type":"text","text":"Next"}]},)"
            R"({"id":"*","type":"bulletList","items":[{"id":"a","content":[{"type":"text","text":"Parent"}],)"
            R"("children":[{"id":"*","type":"bulletList","items":[{"id":"b","content":[{"type":"text","text":"Child"}],)"
            R"("children":[{"id":"*","type":"bulletList","items":[{"id":"c","content":[{"type":"text","text":"Grandchild"}]}]}]}]}]}]},)"
            R"({"id":"e","type":"paragraph","content":[{"type":"text","text":"Last"}]}]})"));
}

TEST_F(DocEditorBlocksTest, DuplicateCopiesTheNestedLinesWithNewIds) {
    open();
    caretTo(3, 2);  // "Ne|xt"
    editor->duplicateBlock(0);
    EXPECT_EQ(emissions, 1);
    const QList<DocLine> now = editor->lines();
    ASSERT_EQ(now.size(), 8);
    QSet<QString> ids;
    for (const DocLine& l : now) ids.insert(l->id);
    EXPECT_EQ(ids.size(), 8);  // the copies have ids of their own
    QStringList shape;
    for (const DocLine& l : now) shape << l->text.text() + u':' + QString::number(l->depth);
    EXPECT_EQ(shape.join(u' '),
              QStringLiteral("Parent:0 Child:1 Grandchild:2 Parent:0 Child:1 Grandchild:2 Next:0 Last:0"));
    // The caret stays where it was.
    EXPECT_EQ(editor->textEdit()->textCursor().block().text(), QStringLiteral("Next"));
    EXPECT_EQ(editor->textEdit()->textCursor().positionInBlock(), 2);
}

TEST_F(DocEditorBlocksTest, RemovingAParentTakesItsChildren) {
    open();
    editor->removeBlock(0);
    EXPECT_EQ(order(), QStringLiteral("d:0 e:0"));
    EXPECT_EQ(emissions, 1);
    open();
    editor->removeBlock(3);
    EXPECT_EQ(order(), QStringLiteral("a:0 b:1 c:2 e:0"));
    // The caret goes to the end of the line above.
    EXPECT_EQ(editor->textEdit()->textCursor().block().text(), QStringLiteral("Grandchild"));
    EXPECT_TRUE(editor->textEdit()->textCursor().atBlockEnd());
    // Removing everything leaves one empty paragraph.
    open({line("a", DocBlockKind::heading1, 0, "Only"), line("b", DocBlockKind::paragraph, 1, "nested")});
    editor->removeBlock(0);
    const QList<DocLine> now = editor->lines();
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0]->kind, DocBlockKind::paragraph);
    EXPECT_TRUE(now[0]->text.text().isEmpty());
}

TEST_F(DocEditorBlocksTest, DeleteAsksFirst) {
    open();
    const auto answer = [this](bool confirm) {
        QApplication::processEvents();
        TlDialog* dialog = nullptr;
        for (TlDialog* d : window->findChildren<TlDialog*>()) {
            if (TlOverlayRoute* route = TlOverlayRoute::of(d); route && !route->isClosing()) dialog = d;
        }
        ASSERT_NE(dialog, nullptr);
        ASSERT_GE(dialog->actions().size(), 2);
        static_cast<QAbstractButton*>(confirm ? dialog->actions().last() : dialog->actions().first())->click();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    editor->deleteBlock(0);
    answer(false);
    EXPECT_EQ(order(), QStringLiteral("a:0 b:1 c:2 d:0 e:0"));
    EXPECT_EQ(emissions, 0);
    editor->deleteBlock(0);
    answer(true);
    EXPECT_EQ(order(), QStringLiteral("d:0 e:0"));
    EXPECT_EQ(emissions, 1);
}

TEST_F(DocEditorBlocksTest, InsertBelowGoesAfterTheNestedLines) {
    open();
    editor->insertBlockBelow(0, DocBlockKind::heading2);
    EXPECT_EQ(editor->lines()[3]->kind, DocBlockKind::heading2);
    EXPECT_EQ(editor->textEdit()->textCursor().blockNumber(), 3);
    // A divider at the end gets an empty paragraph after it, which takes the caret.
    open();
    editor->insertBlockBelow(4, DocBlockKind::divider);
    const QList<DocLine> now = editor->lines();
    ASSERT_EQ(now.size(), 7);
    EXPECT_EQ(now[5]->kind, DocBlockKind::divider);
    EXPECT_EQ(now[6]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(editor->textEdit()->textCursor().blockNumber(), 6);
    // A numbered line below a numbered line joins its list.
    open({line("a", DocBlockKind::numbered, 0, "one").copyWith([](DocLineFields& f) {
        f.listId = QStringLiteral("L");
    })});
    editor->insertBlockBelow(0, DocBlockKind::numbered);
    EXPECT_EQ(editor->lines()[1]->kind, DocBlockKind::numbered);
    EXPECT_EQ(editor->lines()[1]->listId, std::optional<QString>(QStringLiteral("L")));
}

// The editor reads again only the lines changed since the last read: a change of marks, of a line's kind or
// an undo must still show in what it reports.
TEST_F(DocEditorBlocksTest, ReportedLinesFollowEveryKindOfChange) {
    open();
    const QList<DocLine> before = editor->lines();
    QTextCursor word(editor->textEdit()->document()->findBlockByNumber(3));
    word.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor->textEdit()->setTextCursor(word);
    editor->toggleMark(DocMark::bold);
    EXPECT_TRUE(editor->lines()[3]->text.styles().at(0).has(DocMark::bold));
    EXPECT_EQ(editor->lines()[4], before[4]);  // the others as they were
    caretTo(4, 0);
    editor->setBlockKind(DocBlockKind::heading2);
    EXPECT_EQ(editor->lines()[4]->kind, DocBlockKind::heading2);
    editor->textEdit()->undo();
    EXPECT_EQ(editor->lines()[4]->kind, DocBlockKind::paragraph);
    editor->textEdit()->undo();
    EXPECT_FALSE(editor->lines()[3]->text.styles().at(0).has(DocMark::bold));
    EXPECT_EQ(editor->lines(), before);
}

TEST_F(DocEditorBlocksTest, KeysMoveTheCaretsBlockAndOpenItsMenu) {
    open();
    caretTo(0, 3);  // "Par|ent"
    QTest::keyClick(editor->textEdit(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(order(), QStringLiteral("d:0 a:0 b:1 c:2 e:0"));
    EXPECT_EQ(editor->textEdit()->textCursor().blockNumber(), 1);
    EXPECT_EQ(editor->textEdit()->textCursor().positionInBlock(), 3);
    QTest::keyClick(editor->textEdit(), Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(order(), QStringLiteral("a:0 b:1 c:2 d:0 e:0"));

    // The menu key opens the block menu of the caret's line, its entries in order; "Move up" is off on the
    // first line.
    caretTo(0, 0);
    QTest::keyClick(editor->textEdit(), Qt::Key_Menu);
    DocEditorGutter* gutter = editor->gutter();
    ASSERT_TRUE(gutter && gutter->openMenu());
    const auto* menu = qobject_cast<TlPopoverMenu*>(gutter->openMenu()->content());
    ASSERT_TRUE(menu);
    QStringList entries;
    for (const TlPopoverItem* item : menu->items())
        entries << item->label() + (item->isEnabled() ? "" : " (off)");
    EXPECT_EQ(entries.join(u'|'), QStringLiteral("Turn into|Duplicate|Move up (off)|Move down|Delete"));
    // "Duplicate" acts on the line the menu was opened for.
    menu->items()[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(editor->lines().size(), 8);
    EXPECT_FALSE(gutter->openMenu());

    // Shift+F10 as well.
    caretTo(7, 0);
    QTest::keyClick(editor->textEdit(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(gutter->openMenu());
    const auto* last = qobject_cast<TlPopoverMenu*>(gutter->openMenu()->content());
    EXPECT_FALSE(last->items()[3]->isEnabled());  // "Move down" on the block that ends the text
    gutter->openMenu()->close();
}

TEST_F(DocEditorBlocksTest, DraggingTheHandleMovesTheBlockWithItsChildren) {
    open();
    DocEditorGutter* gutter = editor->gutter();
    ASSERT_TRUE(gutter);
    const QRect handle = gutter->handleRect(0);
    ASSERT_FALSE(handle.isEmpty());
    const auto send = [gutter](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), gutter->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(gutter, &event);
    };
    send(QEvent::MouseButtonPress, handle.center(), Qt::LeftButton);
    // Below the middle of every row: after the last line.
    const QPoint below(handle.center().x(), gutter->height() - 4);
    send(QEvent::MouseMove, handle.center() + QPoint(0, 3), Qt::LeftButton);  // not yet a drag
    EXPECT_FALSE(gutter->currentDrop());
    send(QEvent::MouseMove, below, Qt::LeftButton);
    ASSERT_TRUE(gutter->currentDrop());
    EXPECT_EQ(gutter->currentDrop()->target, 4);
    EXPECT_TRUE(gutter->currentDrop()->after);
    send(QEvent::MouseButtonRelease, below, Qt::NoButton);
    EXPECT_EQ(order(), QStringLiteral("d:0 e:0 a:0 b:1 c:2"));
    EXPECT_FALSE(gutter->currentDrop());
    EXPECT_EQ(emissions, 1);
    // Without a drag the handle opens the menu.
    send(QEvent::MouseButtonPress, gutter->handleRect(0).center(), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, gutter->handleRect(0).center(), Qt::NoButton);
    EXPECT_TRUE(gutter->openMenu());
    if (gutter->openMenu()) gutter->openMenu()->close();
}

}  // namespace
}  // namespace tallowen
