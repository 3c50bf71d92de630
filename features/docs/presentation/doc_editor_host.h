#pragma once
// What the block editor's text field (DocTextEdit) and document gutter (DocEditorGutter) ask of the editor they
// belong to: its menus and shortcuts, its links and marks, and the block actions on a line with the lines
// nested under it. DocEditor fills it, so the parts never include the editor.
#include <QString>
#include <QTextBlock>

#include "features/docs/data/doc_line.h"

class QKeyEvent;
class QTextDocument;
class QWidget;

namespace tallowen {

class DocEditorHost {
public:
    // The suggestion menus and the typed shortcuts.
    virtual bool isMenuOpen() const = 0;
    virtual void updateMenu() = 0;
    virtual void closeMenu() = 0;
    virtual bool menuKey(QKeyEvent* event) = 0;
    virtual bool applyShortcut() = 0;
    // Marks, links, a line's kind, and a task chip opened (false when the editor opens no tasks).
    virtual void toggleMark(DocMark mark) = 0;
    virtual void editLink() = 0;
    virtual void turnLineTo(QTextBlock block, DocBlockKind kind) = 0;
    virtual bool openTaskChip(const QString& taskId) = 0;
    virtual bool documentMode() const = 0;
    virtual bool isReadOnly() const = 0;
    // The block actions (a block number, with the lines nested under it).
    virtual int caretLine() const = 0;
    virtual int blockEnd(int index) const = 0;
    virtual bool canMoveBlock(int index, bool up) const = 0;
    virtual bool moveBlock(int index, bool up) = 0;
    virtual bool dropBlock(int index, int target, bool after) = 0;
    virtual void duplicateBlock(int index) = 0;
    virtual void insertBlockBelow(int index, DocBlockKind kind) = 0;
    virtual void turnBlockInto(int index, DocBlockKind kind) = 0;
    virtual void deleteBlock(int index) = 0;
    virtual void removeBlock(int index) = 0;
    // The text the actions work on, and the editor as a widget (to know whether it is still there).
    virtual QTextDocument* textDocument() const = 0;
    virtual QWidget* hostWidget() = 0;

protected:
    ~DocEditorHost() = default;
};

}  // namespace tallowen
