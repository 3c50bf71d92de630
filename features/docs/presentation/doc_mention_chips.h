#pragma once
// The chips the block editor draws for mention characters (doc_mention_chips.cpp).
#include <QColor>
#include <QObject>
#include <QString>
#include <QTextObjectInterface>

#include "features/docs/data/docs_api.h"
#include "features/docs/presentation/doc_editor_base.h"

namespace tallowen {

// Draws a mention character of the editor's text as a chip: "@" and the member's name, or the task's key and
// name with its status dot; "Unavailable ..." when the directory does not know it.
class DocMentionChips : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = kDocMentionObject;
    explicit DocMentionChips(QObject* parent = nullptr) : QObject(parent) {}

    DocMentions directory;
    QColor fill, border, text;
    QString unavailableMember, unavailableTask;

    // The chip's text and whether it opens a task.
    QString chipText(const QTextFormat& format) const;
    bool opensTask(const QTextFormat& format) const;
    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;
};

}  // namespace tallowen
