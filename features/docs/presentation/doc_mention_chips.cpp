/*
 * Measures and draws mention characters as rounded chips for the text layout, which asks
 * intrinsicSize for the room and later hands drawObject the rectangle. The character format
 * carries an id and a kind; name, key, status colour and availability are looked up in directory
 * each time. Measuring and drawing share chipFont, chipText and hasStatusDot, so that the text
 * fits the room reserved for it. A directory change that alters a chip's width therefore needs a
 * new layout, not just a repaint.
 */
#include "features/docs/presentation/doc_mention_chips.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "features/docs/presentation/doc_text_format.h"

namespace tallowen {

// ---- mention chips ----

namespace {

constexpr qreal kChipPad = 6;
constexpr qreal kChipDot = 7;
constexpr qreal kChipDotGap = 5;
constexpr qreal kChipMaxText = 240;

// The chip's font: the character's own font over the document's, at nine tenths of its size in pixels.
QFont chipFont(const QTextFormat& format, const QTextDocument* doc) {
    QFont font = format.toCharFormat().font();
    if (doc) font = font.resolve(doc->defaultFont());
    // A font set in points reports no pixel size, so the resolved one is asked for, with 15 as the
    // last resort. A text of 20 pixels gives a chip font of 18.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, int(std::lround((size > 0 ? size : 15) * 0.9))));
    font.setWeight(QFont::Weight(600));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace

// An id that is not in the directory or is marked unavailable gives the fallback text. A task
// shows its key and name with a space between, leaving out whichever is empty.
QString DocMentionChips::chipText(const QTextFormat& format) const {
    const QString id = format.stringProperty(doc_text::kCharMentionId);
    if (DocMentionKind(format.intProperty(doc_text::kCharMentionKind)) == DocMentionKind::task) {
        const auto task = directory.tasks.constFind(id);
        if (task == directory.tasks.cend() || task->unavailable) return unavailableTask;
        QStringList parts;
        if (task->taskKey && !task->taskKey->isEmpty()) parts << *task->taskKey;
        if (!task->name.isEmpty()) parts << task->name;
        return parts.join(u' ');
    }
    const auto member = directory.members.constFind(id);
    if (member == directory.members.cend() || member->unavailable) return unavailableMember;
    return QStringLiteral("@") + member->name;
}

bool DocMentionChips::opensTask(const QTextFormat& format) const {
    // A missing kind property reads as 0, so a format without a mention id is turned away before
    // its kind is looked at.
    if (!format.hasProperty(doc_text::kCharMentionId)) return false;
    if (DocMentionKind(format.intProperty(doc_text::kCharMentionKind)) != DocMentionKind::task) return false;
    const auto task = directory.tasks.constFind(format.stringProperty(doc_text::kCharMentionId));
    return task != directory.tasks.cend() && !task->unavailable;
}

namespace {

// drawObject dereferences statusColor on the strength of this check, so the test for a colour must
// stay part of it.
bool hasStatusDot(const DocMentions& directory, const QTextFormat& format) {
    if (DocMentionKind(format.intProperty(doc_text::kCharMentionKind)) != DocMentionKind::task) return false;
    const auto task = directory.tasks.constFind(format.stringProperty(doc_text::kCharMentionId));
    return task != directory.tasks.cend() && !task->unavailable && task->statusColor;
}

}  // namespace

QSizeF DocMentionChips::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) {
    const QFontMetricsF metrics(chipFont(format, doc));
    const qreal text = std::min(kChipMaxText, metrics.horizontalAdvance(chipText(format)));
    const qreal dot = hasStatusDot(directory, format) ? kChipDot + kChipDotGap : 0;
    // The extra 2 pixels are what drawObject takes off the rectangle. A text of 100 with a dot
    // needs 100 + 12 + 12 + 2 = 126; the chip is then 124 wide and leaves 101 for the text, so no
    // ellipsis appears.
    return {std::ceil(text + dot + 2 * kChipPad + 2), std::ceil(metrics.height() + 4)};
}

void DocMentionChips::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                                 const QTextFormat& format) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF chip = rect.adjusted(1.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(chip, 6, 6);
    qreal x = chip.left() + kChipPad;
    if (hasStatusDot(directory, format)) {
        const QColor dot =
            colorFromHex(*directory.tasks.value(format.stringProperty(doc_text::kCharMentionId)).statusColor);
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        painter->drawEllipse(QRectF(x, chip.center().y() - kChipDot / 2, kChipDot, kChipDot));
        x += kChipDot + kChipDotGap;
    }
    const QFont font = chipFont(format, doc);
    painter->setFont(font);
    painter->setPen(text);
    const qreal room = chip.right() - kChipPad - x + 1;
    const QString shown = QFontMetricsF(font).elidedText(chipText(format), Qt::ElideRight, room);
    painter->drawText(QRectF(x, chip.top(), room + 1, chip.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

}  // namespace tallowen
