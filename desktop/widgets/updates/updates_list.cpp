/*
 * Shows a thread of messages as a scrolling list in which text can be selected, links, files and
 * reactions can be clicked, and one message can be edited in place. The model holds the rows; the
 * delegate turns each row into a set of rectangles and a text layout, caches that by message id,
 * and paints from it. The view uses the same cached geometry for hit tests, selection, the
 * editor's position and the floating buttons, so what is drawn and what reacts agree. New data
 * enters through setRows(), and user actions leave through the callbacks in m_threadActions. The
 * cache does not notice changed content, so it has to be cleared before a new layout whenever
 * rows, texts or the editor's height change.
 */
#include "desktop/widgets/updates/updates_list.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/updates/updates_thread_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace updates_list_icon {
constexpr TlIcon addReaction{0xe7f2}, reply{0xe15e}, attach{0xe226}, image{0xe3f4};
}  // namespace updates_list_icon

// These sizes are shared by layout() and the paint methods. The avatar column is taken only from
// other people's messages; one's own are aligned to the right margin without it.
constexpr qreal kSide = 16;
constexpr qreal kAvatarColumn = 36;
constexpr qreal kColumnMax = 560;
constexpr qreal kPadX = 12, kPadY = 8;
constexpr qreal kDayLine = 34;
constexpr qreal kHeader = 18;
constexpr qreal kThumbW = 160, kThumbH = 110;
constexpr qreal kChipH = 28;
constexpr qreal kReactionH = 24;

// A text has to be measured in layout() and painted later with the same role and the same italic
// flag, or the rectangle kept for it does not fit.
QFont fontOf(const TlTextStyle& style, bool italic = false) {
    QFont font = style.font();
    font.setItalic(italic);
    return font;
}

// Where everything of one row goes, relative to the row's top-left corner.
struct RowGeometry {
    // A rectangle left null means that the row has no such part; paint() tests for that instead of
    // looking at the message again.
    qreal height = 0;
    QRectF dayLine;
    QRectF avatar;
    QRectF header;
    QRectF bubble;
    QRectF pin;
    QRectF quote;
    QPointF textAt;
    // Shared because a QTextLayout cannot be copied while the geometry around it is moved into a
    // hash. It stays null for a deleted message, an edited one and one without content, so users
    // of it test it first.
    std::shared_ptr<QTextLayout> text;
    // Start and length count characters of the row's text, the same string the text layout was
    // built from.
    QList<ThreadSpan> spans;
    struct Piece {
        QRectF rect;
        UpdatesList::Hit::Kind kind;
        // Position in the message's attachments or reactions, depending on the kind; it is not
        // used for the edited label.
        int index = 0;
    };
    QList<Piece> pieces;  // files, reactions, the edited label
    // Set only while the row is being edited. The bubble and everything inside it are then left
    // null.
    QRectF editor;
};

}  // namespace

// A flat list of rows that the delegate and the view read directly through its public fields. The
// roles in data() serve only text readers, not the painting. Setting userId or editingId emits no
// signal, so whoever sets them also has to renew the geometry and the layout.
class UpdatesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // A valid parent has no children, as the model interface expects of a list without a tree.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows.size()) return {};
        const ThreadRow& row = rows.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            // A deleted message is read as the thread shows it.
            const QString text = row.update->isDeleted ? tlCatalogue(QObject::parent()).deskUpdateDeleted() : row.text;
            return row.update->createdBy + QStringLiteral(", ") + row.time + QStringLiteral(": ") + text;
        }
        return {};
    }
    void reset(const QList<ThreadRow>& next) {
        beginResetModel();
        rows = next;
        endResetModel();
    }
    // Changes the rows to `next` keyed by their update's id: gone rows are removed, new ones inserted and
    // changed ones reported, so a row that stays keeps its index and the widget on it (the inline editor).
    // False, and nothing changed, when the kept rows would change their order: the caller resets.
    bool update(const QList<ThreadRow>& next) {
        // Maps each id to its place in the new list. A duplicate id cannot be matched to one row,
        // so it ends in false and the caller's reset. Both checks run before the first change,
        // which is why false leaves the rows untouched.
        QHash<QString, int> at;
        for (int i = 0; i < next.size(); ++i)
            if (at.contains(next.at(i).update->id)) return false;
            else at.insert(next.at(i).update->id, i);
        // The rows that stay must have rising places in the new list. From A B C to A D C the
        // places are 0 and 2, which passes; from A B C to C A they are 1 and then 0, which fails.
        int last = -1;
        for (const ThreadRow& row : std::as_const(rows)) {
            const int place = at.value(row.update->id, -1);
            if (place < 0) continue;
            if (place < last) return false;
            last = place;
        }
        // Runs from the end so that removing a row does not shift the ones still to be looked at.
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            if (at.contains(rows.at(i).update->id)) continue;
            beginRemoveRows({}, i, i);
            rows.removeAt(i);
            endRemoveRows();
        }
        // The kept rows now stand in the same order as in the new list, so with distinct ids a
        // mismatch at a place means a new row. From A C to A B C, place 1 holds C instead of B, B
        // is inserted, and place 2 then matches C.
        for (int i = 0; i < next.size(); ++i) {
            if (i < rows.size() && rows.at(i).update->id == next.at(i).update->id) {
                // Only a row whose content differs is reported; an equal one causes no signal.
                if (!(rows.at(i) == next.at(i))) {
                    rows[i] = next.at(i);
                    emit dataChanged(index(i), index(i));
                }
                continue;
            }
            beginInsertRows({}, i, i);
            rows.insert(i, next.at(i));
            endInsertRows();
        }
        return true;
    }

    QList<ThreadRow> rows;
    QString userId;
    std::optional<QString> editingId;
};

// Measures and paints the rows. layout() does all measuring, and the paint methods draw into its
// rectangles without moving anything, so a change of a font, text or padding in one has to be
// repeated in the other.
class UpdatesDelegate : public QStyledItemDelegate {
public:
    UpdatesDelegate(UpdatesList* list) : QStyledItemDelegate(list), m_list(list) {}

    // Returns the cached geometry if it was made for this width and editing state, otherwise lays
    // the row out again. Changed content or a changed editor height is not noticed here; clear()
    // is needed for that. The reference points into the hash, so a later insertion or clear() can
    // invalidate it.
    const RowGeometry& geometry(int row, qreal width) const {
        const ThreadRow& r = m_list->m_model->rows.at(row);
        const QString key = r.update->id;
        auto it = m_cache.find(key);
        if (it != m_cache.end() && it->width == width && it->editing == isEditing(r)) return it->geometry;
        Cached cached{width, isEditing(r), layout(r, row, width)};
        return m_cache.insert(key, std::move(cached)).value().geometry;
    }
    void clear() { m_cache.clear(); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The viewport's width is used rather than the option's, so that this call and the view's
        // hit tests ask the cache for the same width.
        const qreal width = m_list->viewport()->width();
        Q_UNUSED(option);
        // Rounded up so that a fractional height does not cut off the last pixels: 71.2 becomes
        // 72.
        return QSize(int(width), int(std::ceil(geometry(index.row(), width).height)));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ThreadRow& r = m_list->m_model->rows.at(index.row());
        const RowGeometry& g = geometry(index.row(), option.rect.width());
        const TlColors& c = TlContext::tl(m_list);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // From here on the painter uses the row's own coordinates, the same ones the geometry is
        // given in.
        p->translate(option.rect.topLeft());
        if (!r.dayLabel.isEmpty()) paintDayLine(*p, r, g, c);
        if (!g.avatar.isNull()) paintAvatar(*p, r, g);
        if (!g.header.isNull()) paintHeader(*p, r, g, c);
        // The bubble has to come before the pin, quote, text and files, as its fill would cover
        // them.
        if (!g.bubble.isNull()) paintBubble(*p, r, g, c);
        if (!g.pin.isNull()) paintPin(*p, r, g, c);
        if (!g.quote.isNull() && r.update->replyTo) paintQuote(*p, *r.update->replyTo, g.quote, c);
        if (g.text) paintText(*p, r, g, c);
        // The index of a piece is used without a check, so cached geometry must not outlive a
        // change to the attachments or reactions it was made from. setRows() clears the cache for
        // that reason.
        for (const RowGeometry::Piece& piece : g.pieces) {
            if (piece.kind == UpdatesList::Hit::Kind::file) paintFile(*p, r.update->attachments.at(piece.index), piece.rect, c);
            else if (piece.kind == UpdatesList::Hit::Kind::reaction)
                paintReaction(*p, r.update->reactions.at(piece.index), piece.rect, c);
            else if (piece.kind == UpdatesList::Hit::Kind::edited) paintEdited(*p, piece.rect, c);
        }
        // The focus frame lies 2 px outside the bubble. A row being edited has no bubble and so
        // gets no frame.
        if (option.state & QStyle::State_HasFocus && m_list->hasFocus() && !g.bubble.isNull()) {
            p->setPen(QPen(c.primary, 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(g.bubble.adjusted(-2, -2, 2, 2), 16, 16);
        }
        p->restore();
    }

private:
    // The day's name between two rules.
    void paintDayLine(QPainter& p, const ThreadRow& r, const RowGeometry& g, const TlColors& c) const {
        p.setFont(fontOf(tlTextRoles().microStrong));
        const QFontMetricsF fm(p.font());
        // The extra 20 leaves 10 px between the label and the rule on each side. In a row 800 wide
        // with a label of 60, the rules run from 16 to 360 and from 440 to 784.
        const qreal labelW = fm.horizontalAdvance(r.dayLabel) + 20;
        const QRectF line = g.dayLine;
        const qreal mid = line.center().y();
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(line.left(), mid), QPointF(line.center().x() - labelW / 2, mid));
        p.drawLine(QPointF(line.center().x() + labelW / 2, mid), QPointF(line.right(), mid));
        p.setPen(c.text3);
        p.drawText(line, Qt::AlignCenter, r.dayLabel);
    }

    // The author's picture once loaded (only from the web), else their initials.
    void paintAvatar(QPainter& p, const ThreadRow& r, const RowGeometry& g) const {
        const QString url = r.update->avatarUrl.value_or(QString());
        QImage picture;
        if (TlImageCache* cache = TlImageCache::of(m_list); cache && threadWebUrl(url)) {
            // The size is asked for in device pixels: 28 px at a ratio of 2 gives 56. While there
            // is no picture the initials are drawn, and the callback repaints the viewport so that
            // a later paint finds the picture.
            picture = cache->image(QUrl(url), int(g.avatar.width() * m_list->devicePixelRatioF()));
            if (picture.isNull()) cache->request(QUrl(url), m_list->viewport(), [v = m_list->viewport()] { v->update(); });
        }
        const QList<QColor>& palette = tlAvatarPalette();
        // The colour follows from the name alone, so an author has the same one in each row. The
        // palette must not be empty, since its size is the divisor.
        const QColor color = palette.at(int(qHash(r.update->createdBy) % uint(palette.size())));
        tlPaintAvatar(p, g.avatar, r.update->createdBy, color, picture);
    }

    // The author and the time; one's own messages show only the time, at the end.
    void paintHeader(QPainter& p, const ThreadRow& r, const RowGeometry& g, const TlColors& c) const {
        p.setFont(fontOf(tlTextRoles().captionStrong));
        QFontMetricsF fm(p.font());
        qreal x = g.header.left();
        if (!r.mine) {
            p.setPen(c.text);
            p.drawText(QPointF(x, g.header.top() + fm.ascent()), r.update->createdBy);
            // Two spaces in the bold font make the gap between the name and the time.
            x += fm.horizontalAdvance(r.update->createdBy + QStringLiteral("  "));
        } else {
            x = g.header.right() - QFontMetricsF(fontOf(tlTextRoles().caption)).horizontalAdvance(r.time);
        }
        p.setFont(fontOf(tlTextRoles().caption));
        p.setPen(c.text3);
        // Uses the ascent of the bold font here too, so that the name and the time stand on one
        // baseline although their fonts differ.
        p.drawText(QPointF(x, g.header.top() + fm.ascent()), r.time);
    }

    void paintBubble(QPainter& p, const ThreadRow& r, const RowGeometry& g, const TlColors& c) const {
        p.setPen(Qt::NoPen);
        p.setBrush(r.mine ? c.primarySoft : c.surface2);
        p.drawRoundedRect(g.bubble, 14, 14);
        // layout() makes no text layout for a deleted message, so its replacement text is drawn
        // here, in the italic font it was measured with.
        if (!r.update->isDeleted) return;
        p.setFont(fontOf(tlTextRoles().body, true));
        p.setPen(c.text3);
        p.drawText(g.bubble.adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignLeft | Qt::AlignVCenter,
                   tlCatalogue(m_list).deskUpdateDeleted());
    }

    void paintPin(QPainter& p, const ThreadRow& r, const RowGeometry& g, const TlColors& c) const {
        const AppLocalizations& l10n = tlCatalogue(m_list);
        p.setFont(fontOf(tlTextRoles().microStrong));
        p.setPen(c.primaryText);
        // The same text, pin sign included, is measured in layout() for the width of this line;
        // both places have to change together.
        const QString pin = r.update->pinnedByName ? l10n.deskPinnedBy(*r.update->pinnedByName) : l10n.deskPinned();
        p.drawText(g.pin, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("📌 ") + pin);
    }

    // The message answered: its author over two lines of its text, or that it was deleted.
    void paintQuote(QPainter& p, const UpdateReplyPreview& quote, const QRectF& area, const TlColors& c) const {
        QColor fill = c.surface;
        fill.setAlphaF(0.5);
        p.fillRect(area, fill);
        p.fillRect(QRectF(area.left(), area.top(), 3, area.height()), c.primary);
        // Leaves room for the 3 px bar on the left. A quote 220 wide and 52 high has 204 by 44
        // left for the author and two lines of text.
        const QRectF inner = area.adjusted(10, 4, -6, -4);
        if (quote->isDeleted) {
            p.setFont(fontOf(tlTextRoles().micro, true));
            p.setPen(c.text3);
            p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, tlCatalogue(m_list).deskUpdateDeleted());
            return;
        }
        p.setFont(fontOf(tlTextRoles().microStrong));
        p.setPen(c.text2);
        QFontMetricsF fm(p.font());
        p.drawText(QRectF(inner.left(), inner.top(), inner.width(), fm.height()), Qt::AlignLeft,
                   fm.elidedText(quote->authorName, Qt::ElideRight, inner.width()));
        p.setFont(fontOf(tlTextRoles().caption));
        p.setPen(c.text2);
        QFontMetricsF body(p.font());
        const QRectF rest(inner.left(), inner.top() + fm.height(), inner.width(), body.height() * 2);
        QString snippet = quote->contentSnippet;
        // A line break in the snippet would use up one of the two lines, so it becomes a space.
        snippet.replace(u'\n', u' ');
        // Cut to about two lines' length. Wrapping at words leaves part of the first line empty,
        // so 20 px are held back: with 204 px per line the text is cut at 388.
        const QString cut = body.elidedText(snippet, Qt::ElideRight, inner.width() * 2 - 20);
        p.drawText(rest, Qt::TextWordWrap, cut);
    }

    // The message's text with its mentions and links marked, and the selected part.
    void paintText(QPainter& p, const ThreadRow& r, const RowGeometry& g, const TlColors& c) const {
        // The formats are handed over at drawing time and are not part of the cached layout, which
        // is why a changed selection needs only a repaint.
        QList<QTextLayout::FormatRange> formats;
        for (const ThreadSpan& span : g.spans) {
            if (span.kind == ThreadSpan::Kind::text) continue;
            QTextCharFormat format;
            if (span.kind == ThreadSpan::Kind::mention) {
                format.setFontWeight(QFont::Bold);
                format.setForeground(c.primaryText);
            } else {
                format.setFontUnderline(true);
                format.setForeground(c.primary);
            }
            formats.push_back({int(span.start), int(span.length), format});
        }
        const UpdatesList::TextSelection& selection = m_list->m_selection;
        if (!selection.isEmpty() && selection.updateId == r.update->id) {
            QTextCharFormat selected;
            QColor fill = c.primary;
            fill.setAlphaF(0.3);
            selected.setBackground(fill);
            selected.setForeground(c.text);
            // The caret may stand before the anchor after selecting backwards: anchor 9 and caret
            // 4 give start 4 and length 5.
            const int from = std::min(selection.anchor, selection.caret);
            formats.push_back({from, std::abs(selection.caret - selection.anchor), selected});
        }
        p.setPen(c.text);
        g.text->draw(&p, g.textAt, formats);
    }

    // An image's thumbnail (only from the web) or a file's chip with its name.
    void paintFile(QPainter& p, const UpdateFile& file, const QRectF& rect, const TlColors& c) const {
        // layout() makes the same choice when it reserves either a thumbnail or a chip; if the two
        // conditions differed, a picture would be drawn into a chip's rectangle or the other way
        // round.
        if (!file.isImage() || file->url.isEmpty()) {
            p.setPen(QPen(c.border, 1));
            p.setBrush(c.surface);
            p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            updates_list_icon::attach.paint(p, QRectF(rect.left() + 8, rect.center().y() - 8, 16, 16), 16, c.text2);
            p.setFont(fontOf(tlTextRoles().captionEmphasis));
            p.setPen(c.text);
            const QRectF label = rect.adjusted(30, 0, -10, 0);
            p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(file->name, Qt::ElideRight, label.width()));
            return;
        }
        QPainterPath clip;
        clip.addRoundedRect(rect, 8, 8);
        // Saved and restored around the picture so that its clip does not cut off the pieces
        // painted after it.
        p.save();
        p.setClipPath(clip);
        p.fillRect(rect, c.surface);
        QImage picture;
        TlImageCache* cache = TlImageCache::of(m_list);
        // A picture that failed to load is not asked for again; otherwise each repaint would start
        // another request. The placeholder icon stays in its place.
        if (cache && threadWebUrl(file->url) && !cache->hasFailed(QUrl(file->url))) {
            picture = cache->image(QUrl(file->url), int(kThumbW * m_list->devicePixelRatioF()));
            if (picture.isNull()) cache->request(QUrl(file->url), m_list->viewport(), [v = m_list->viewport()] { v->update(); });
        }
        if (!picture.isNull()) {
            // Fills the whole thumbnail and lets the clip cut what sticks out. A 400 by 200
            // picture is scaled to 220 by 110 and centred in 160 by 110, losing 30 px on each
            // side.
            const QSizeF scaled = QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(rect.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            p.drawImage(target, picture);
        } else {
            updates_list_icon::image.paint(p, rect, 28, c.text3);
        }
        p.restore();
    }

    // A reaction's chip, marked when it is one's own.
    void paintReaction(QPainter& p, const UpdateReaction& reaction, const QRectF& rect, const TlColors& c) const {
        const bool mine = reaction.isBy(m_list->m_model->userId);
        p.setPen(QPen(mine ? c.primary : c.border, 1));
        p.setBrush(mine ? c.primarySoft : c.surface);
        // Moved in by half a pixel so that the 1 px outline lies within the rectangle instead of
        // across its edge.
        const QRectF chip = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        p.setFont(fontOf(tlTextRoles().captionEmphasis));
        p.setPen(c.text);
        // The chip's width was measured from this same string of emoji, space and count.
        p.drawText(rect, Qt::AlignCenter, reaction->emoji + u' ' + QString::number(reaction->count));
    }

    void paintEdited(QPainter& p, const QRectF& rect, const TlColors& c) const {
        QFont font = fontOf(tlTextRoles().micro);
        font.setUnderline(true);
        p.setFont(font);
        p.setPen(c.text3);
        p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, tlCatalogue(m_list).editedLabel());
    }
    bool isEditing(const ThreadRow& r) const {
        return m_list->m_model->editingId && *m_list->m_model->editingId == r.update->id;
    }

    // Two positions run downwards: y in the row and by inside the bubble. The bubble's width, and
    // for one's own messages its left edge, is known only once all contents are measured, so the
    // parts inside are first placed relative to the bubble and moved to their final position at
    // the end.
    RowGeometry layout(const ThreadRow& r, int row, qreal width) const {
        Q_UNUSED(row);
        RowGeometry g;
        qreal y = 0;
        if (r.dayLine) {
            g.dayLine = QRectF(kSide, y + 6, width - 2 * kSide, kDayLine - 6);
            y += kDayLine;
        }
        // A compact row sits closer to the one above and has neither avatar nor header. The
        // avatar's column is still kept free, so its bubble lines up with the others.
        y += r.compact ? 2 : 10;
        const qreal avatarW = r.mine ? 0 : kAvatarColumn;
        // In a viewport 800 wide, 732 px remain for another person's message and the cap makes it
        // 560; at 400 wide the column is 332. The floor of 120 keeps the text width positive in a
        // very narrow window.
        const qreal columnW = std::max<qreal>(120, std::min(kColumnMax, width - 2 * kSide - avatarW));
        const qreal columnX = r.mine ? width - kSide - columnW : kSide + avatarW;
        if (!r.mine && !r.compact) g.avatar = QRectF(kSide, y, 28, 28);
        if (!r.compact) {
            g.header = QRectF(columnX, y, columnW, kHeader);
            y += kHeader + 2;
        }
        // A row being edited consists of the day line, the header, the editor and the edited
        // label. It returns early without text or bubble, so nothing in it can be selected.
        if (isEditing(r)) {
            // The editing id is set before the editor widget is handed over, so 80 px stand in
            // until there is a widget to ask. fitEditor() measures again afterwards.
            const qreal editorH = m_list->m_editor ? m_list->m_editor->sizeHint().height() : 80;
            const qreal editorW = std::min<qreal>(440, columnW);
            g.editor = QRectF(r.mine ? width - kSide - editorW : columnX, y, editorW, editorH);
            y += editorH;
            if (r.update->edited) {
                g.pieces.push_back({QRectF(g.editor.left(), y + 2, 60, 16), UpdatesList::Hit::Kind::edited, 0});
                y += 18;
            }
            g.height = y + 4;
            return g;
        }
        // The widest a line may be inside the bubble. innerW collects the width really needed, so
        // a short message gets a narrow bubble.
        const qreal innerMax = columnW - 2 * kPadX;
        qreal innerW = 0;
        qreal by = kPadY;  // inside the bubble
        QList<RowGeometry::Piece> inside;
        if (r.update->isDeleted) {
            const QFontMetricsF fm(fontOf(tlTextRoles().body, true));
            innerW = std::min(innerMax, fm.horizontalAdvance(tlCatalogue(m_list).deskUpdateDeleted()) + 2);
            by += fm.height();
        } else {
            if (r.update->pinnedAt) {
                const QFontMetricsF fm(fontOf(tlTextRoles().microStrong));
                const AppLocalizations& l10n = tlCatalogue(m_list);
                const QString pin = r.update->pinnedByName ? l10n.deskPinnedBy(*r.update->pinnedByName) : l10n.deskPinned();
                const qreal w = std::min(innerMax, fm.horizontalAdvance(QStringLiteral("📌 ") + pin) + 4);
                g.pin = QRectF(kPadX, by, w, fm.height());
                innerW = std::max(innerW, w);
                by += fm.height() + 4;
            }
            if (r.update->replyTo) {
                const qreal h = (*r.update->replyTo)->isDeleted ? 26 : 52;
                g.quote = QRectF(kPadX, by, 0, h);  // width set below
                // Asks for 220 px where the column allows it, so that a one-word answer still
                // leaves the quote readable.
                innerW = std::max(innerW, std::min<qreal>(innerMax, 220));
                by += h + 6;
            }
            // A message of files alone gets no text layout, and its first file starts directly at
            // the top padding.
            if (!r.update->content.isEmpty()) {
                auto text = std::make_shared<QTextLayout>(r.text, fontOf(tlTextRoles().body));
                QTextOption option;
                // A word longer than the line, such as a link, is broken anywhere instead of
                // running out of the bubble.
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                text->setTextOption(option);
                const QFontMetricsF fm(text->font());
                // Lines are 1.3 times the font's height apart, with the extra space split above
                // and below. For a font 20 high, a line takes 26 and starts 3 px down, so the tops
                // are at 3, 29 and 55.
                const qreal lineH = fm.height() * 1.3;
                text->beginLayout();
                qreal ty = 0, natural = 0;
                for (QTextLine line = text->createLine(); line.isValid(); line = text->createLine()) {
                    line.setLineWidth(innerMax);
                    line.setPosition(QPointF(0, ty + (lineH - fm.height()) / 2));
                    natural = std::max(natural, line.naturalTextWidth());
                    ty += lineH;
                }
                text->endLayout();
                g.text = text;
                g.spans = threadSpans(r.text, r.update->mentions);
                g.textAt = QPointF(kPadX, by);
                // The bubble shrinks to the widest line; the extra pixel allows for rounding.
                innerW = std::max(innerW, std::min(innerMax, natural + 1));
                by += ty;
            }
            if (!r.update->attachments.isEmpty()) {
                // The gap is added only if something stands above the files.
                if (by > kPadY) by += 6;
                qreal x = 0, rowH = 0;
                const QFontMetricsF fm(fontOf(tlTextRoles().captionEmphasis));
                for (int i = 0; i < r.update->attachments.size(); ++i) {
                    const UpdateFile& file = r.update->attachments.at(i);
                    const bool image = file.isImage() && !file->url.isEmpty();
                    // The chip's 42 px are the 30 before and 10 after the label in paintFile(),
                    // plus 2 for rounding. A name 80 wide gives a chip of 122 and a label of 82,
                    // so it is not cut.
                    const QSizeF size = image ? QSizeF(kThumbW, kThumbH)
                                              : QSizeF(std::min<qreal>(220, fm.horizontalAdvance(file->name) + 42), kChipH);
                    // Starts a new line when the file does not fit, but never for the first one in
                    // a line, which could not do better there. With 400 px, two thumbnails take
                    // 326 and the third would end at 492, so it moves down.
                    if (x > 0 && x + size.width() > innerMax) {
                        x = 0;
                        by += rowH + 6;
                        rowH = 0;
                    }
                    inside.push_back({QRectF(QPointF(kPadX + x, by), size), UpdatesList::Hit::Kind::file, i});
                    x += size.width() + 6;
                    rowH = std::max(rowH, size.height());
                    // x already includes the gap behind the file, which must not widen the bubble.
                    innerW = std::max(innerW, std::min(innerMax, x - 6));
                }
                by += rowH;
            }
        }
        by += kPadY;
        // With the least inner width of 24 and the padding on both sides, a bubble is at least 48
        // wide.
        const qreal bubbleW = std::max<qreal>(innerW, 24) + 2 * kPadX;
        const qreal bubbleX = r.mine ? width - kSide - bubbleW : columnX;
        g.bubble = QRectF(bubbleX, y, bubbleW, by);
        const QPointF shift(bubbleX, y);
        if (!g.pin.isNull()) g.pin.translate(shift);
        if (!g.quote.isNull()) {
            // The quote spans the whole inner width, which may have been set by a longer text or a
            // file below it.
            g.quote.setWidth(bubbleW - 2 * kPadX);
            g.quote.translate(shift);
        }
        g.textAt += shift;
        for (RowGeometry::Piece& piece : inside) {
            piece.rect.translate(shift);
            g.pieces.push_back(piece);
        }
        y += by;
        // The label stands under the bubble, not in it: 2 px of gap and 16 of height make the 18.
        if (r.update->edited && !r.update->isDeleted) {
            const qreal w = QFontMetricsF(fontOf(tlTextRoles().micro)).horizontalAdvance(tlCatalogue(m_list).editedLabel()) + 4;
            g.pieces.push_back({QRectF(r.mine ? width - kSide - w : columnX, y + 2, w, 16), UpdatesList::Hit::Kind::edited, 0});
            y += 18;
        }
        if (!r.update->reactions.isEmpty() && !r.update->isDeleted) {
            y += 4;
            const QFontMetricsF fm(fontOf(tlTextRoles().captionEmphasis));
            QList<QRectF> chips;
            // `rows` is a height in pixels, not a count: the top of the current line of chips,
            // relative to the first line.
            qreal x = 0, rows = 0;
            for (const UpdateReaction& reaction : r.update->reactions) {
                const qreal w = fm.horizontalAdvance(reaction->emoji + u' ' + QString::number(reaction->count)) + 18;
                if (x > 0 && x + w > columnW) {
                    x = 0;
                    rows += kReactionH + 4;
                }
                chips.push_back(QRectF(x, rows, w, kReactionH));
                x += w + 4;
            }
            for (int i = 0; i < chips.size(); ++i) {
                QRectF chip = chips.at(i);
                chip.translate(r.mine ? width - kSide - columnW + (columnW - (chips.last().right())) : columnX, y);
                g.pieces.push_back({chip, UpdatesList::Hit::Kind::reaction, i});
            }
            // Adds the last line's height to the top of that line: two lines of chips take 28 + 24
            // = 52.
            y += rows + kReactionH;
        }
        g.height = y + 2;
        return g;
    }

    // The width and the editing state say what the geometry was made for; geometry() compares both
    // before it uses the entry.
    struct Cached {
        qreal width = 0;
        bool editing = false;
        RowGeometry geometry;
    };
    UpdatesList* m_list;
    // Mutable because sizeHint() and paint() are const in Qt's interface but fill the cache.
    mutable QHash<QString, Cached> m_cache;
};

// The model and the delegate get the list as their parent, so Qt deletes them with it.
UpdatesList::UpdatesList(UpdatesListActions actions, QWidget* parent)
    : QListView(parent), m_threadActions(std::move(actions)), m_model(new UpdatesModel(this)), m_delegate(new UpdatesDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own selection works on whole rows and is switched off; the selected part of a
    // text is kept in m_selection. The current row still exists and serves the keyboard.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, moves would arrive only while a mouse button is held, and the hover
    // buttons and pointer shapes would not follow.
    setMouseTracking(true);
    setUniformItemSizes(false);
    // Long threads are laid out 60 rows at a time, so that the window is not blocked by measuring
    // all texts in one go.
    setLayoutMode(QListView::Batched);
    setBatchSize(60);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    // A child of the viewport, so its position is in the same coordinates as visualRect() and it
    // can lie over the rows.
    m_actions = new QWidget(viewport());
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Created without a parent; adding them to the layout below makes them children of the button
    // group.
    m_react = new TlIconButton(updates_list_icon::addReaction, QString(), 28);
    m_reply = new TlIconButton(updates_list_icon::reply, QString(), 28);
    m_more = new TlIconButton(TlIcons::moreHoriz, QString(), 28);
    for (TlIconButton* button : {m_react, m_reply, m_more}) {
        button->setIconSize(17);
        button->setIconColorRole(&TlColors::text3);
        row->addWidget(button);
    }
    m_actions->adjustSize();
    m_actions->hide();
    // The row number may be out of date by the time of the click, so it is checked again. The
    // message is returned as its own object rather than a reference into the rows, which a
    // callback may replace while it runs.
    const auto current = [this]() -> std::optional<ProjectUpdate> {
        if (!m_actionsRow || *m_actionsRow >= m_model->rows.size()) return std::nullopt;
        return m_model->rows.at(*m_actionsRow).update;
    };
    connect(m_react, &TlIconButton::clicked, this, [this, current] {
        if (const auto u = current()) m_threadActions.openReactions(*u, m_react);
    });
    connect(m_reply, &TlIconButton::clicked, this, [this, current] {
        if (const auto u = current()) m_threadActions.reply(*u);
    });
    connect(m_more, &TlIconButton::clicked, this, [this, current] {
        if (const auto u = current()) m_threadActions.openMenu(*u, m_more);
    });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_react->setToolTip(l10n.deskReact());
        m_react->setAccessibleName(l10n.deskReact());
        m_reply->setToolTip(l10n.iccReply());
        m_reply->setAccessibleName(l10n.iccReply());
        m_more->setToolTip(l10n.moreActions());
        m_more->setAccessibleName(l10n.moreActions());
        // The widths of the pin line, the deleted text and the edited label are part of the cached
        // geometry, so new texts need a new layout.
        m_delegate->clear();
        doItemsLayout();
    });
}

UpdatesList::~UpdatesList() = default;

// Replaces the rows while keeping what the user has going: the current message, the selected text,
// the editor and the scroll position. All of these are noted before the model changes and put back
// by message id, since row numbers may shift.
void UpdatesList::setRows(const QList<ThreadRow>& rows, const QString& userId, const std::optional<QString>& editingId) {
    const QModelIndex current = currentIndex();
    const QString currentId = current.isValid() && current.row() < m_model->rows.size()
                                  ? m_model->rows.at(current.row()).update->id : QString();
    // The inline editor stays, with its text, caret and focus, while its message is still edited and shown.
    const bool keepEditor = m_editor && editingId && m_model->editingId == editingId &&
                            std::any_of(rows.cbegin(), rows.cend(),
                                        [&](const ThreadRow& r) { return r.update->id == *editingId; });
    // Has to happen before the rows change, as m_editorRow still counts in the old ones. Removing
    // the holder from the row also deletes the editor inside it.
    if (m_editor && !keepEditor) {
        setIndexWidget(m_model->index(m_editorRow), nullptr);
        m_editor = nullptr;
        m_editorRow = -1;
    }
    const int scroll = verticalScrollBar()->value();
    // Both are read during layout and painting, so they must be in place before the model reports
    // its first change.
    m_model->userId = userId;
    m_model->editingId = editingId;
    m_delegate->clear();
    const int selected = rowOfSelection();
    // The selection is stored as character positions, which mean something only for the same text;
    // this copy is compared with the new text below.
    const QString selectedText = selected >= 0 ? m_model->rows.at(selected).text : QString();
    QSet<QString> shownLive;  // messages shown and not deleted so far
    for (const ThreadRow& row : std::as_const(m_model->rows))
        if (!row.update->isDeleted) shownLive.insert(row.update->id);
    if (!m_model->update(rows)) {
        // A reset deletes the widgets on the rows: the editor waits outside meanwhile.
        QPointer<QWidget> editor = m_editor;
        // Hiding the editor and giving it a new parent takes the focus from it, so the focused
        // widget inside is remembered and focused again after the reset.
        QPointer<QWidget> focus = editor && editor->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget()
                                                                                             : nullptr;
        if (editor) editor->setParent(viewport()), editor->hide();
        m_editor = nullptr;
        m_editorRow = -1;
        m_model->reset(rows);
        // An editor still held here means that it was kept, and that requires editingId to have a
        // value.
        if (editor) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).update->id == *editingId) setEditor(i, editor);
            if (focus) focus->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // Rows that changed may change their heights.
        doItemsLayout();
        // The editor kept its row widget, but rows inserted or removed above may have changed the
        // row's number.
        if (m_editor) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).update->id == *editingId) m_editorRow = i;
            fitEditor();
        }
    }
    if (!m_selection.updateId.isEmpty()) {
        const int now = rowOfSelection();
        // Dropped when the message is gone or its text differs, since the old positions could mark
        // other characters.
        if (now < 0 || m_model->rows.at(now).text != selectedText) m_selection = {};
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).update->id == currentId) setCurrentIndex(m_model->index(i));
    }
    // Restored after the layout, since a value beyond the bar's current range would be cut down to
    // it.
    verticalScrollBar()->setValue(scroll);
    refreshActions();
    // A message deleted while the thread is open (here or by its author elsewhere) is announced: its row
    // now reads "This message was deleted".
    for (int i = 0; i < rows.size(); ++i) {
        // Only a message that was shown undeleted before counts. One that arrives already deleted,
        // or was deleted at the last call too, is not announced.
        if (!rows.at(i).update->isDeleted || !shownLive.contains(rows.at(i).update->id)) continue;
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(i);
        tlNotifyAccessible(&renamed);
    }
}

// Puts the editor on the row inside a holder widget that the view owns. The row must already be
// the one named by the model's editing id; otherwise layout() gives it no editor rectangle and the
// editor ends up in the row's corner.
void UpdatesList::setEditor(int row, QWidget* editor) {
    m_editor = editor;
    m_editorRow = row;
    auto* holder = new QWidget;
    editor->setParent(holder);
    // Needed because a widget is hidden when its parent changes.
    editor->show();
    setIndexWidget(m_model->index(row), holder);
    fitEditor();
    scrollTo(m_model->index(row));
    placeActions(std::nullopt);
}

// Adapts the row to the editor's present height. The cache checks only width and editing state, so
// without clear() the old height would be used again.
void UpdatesList::fitEditor() {
    if (!m_editor || m_editorRow < 0) return;
    m_delegate->clear();
    doItemsLayout();
    const RowGeometry& g = m_delegate->geometry(m_editorRow, viewport()->width());
    // The holder covers the row, so the row's coordinates from the geometry are right for the
    // editor too.
    m_editor->move(g.editor.topLeft().toPoint());
    if (QWidget* holder = m_editor->parentWidget()) holder->setFixedHeight(int(g.height));
}

bool UpdatesList::hasEditor() const {
    return !m_editor.isNull();
}

bool UpdatesList::isAtBottom() const {
    // Within 4 px still counts as the bottom: with a maximum of 1000, a value of 996 does and 995
    // does not.
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum() - 4;
}

void UpdatesList::scrollToBottomLater() {
    // Waits for the next turn of the event loop, so that changes still under way are part of the
    // layout before it scrolls. With the list as context, the call is dropped if the list is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        doItemsLayout();
        scrollToBottom();
        refreshActions();
    });
}

// The bubble in viewport coordinates, rounded outwards to whole pixels; empty if the row has no
// place in the view.
QRect UpdatesList::bubbleRect(int row) const {
    const QRect rect = visualRect(m_model->index(row));
    if (!rect.isValid()) return {};
    return m_delegate->geometry(row, viewport()->width()).bubble.translated(rect.topLeft()).toAlignedRect();
}

// Finds what lies under a viewport position. Files, reactions and the edited label are tried
// before links in the text. Kind none with a row means that the pointer is over the row but on
// nothing clickable.
UpdatesList::Hit UpdatesList::hitAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return {};
    const int row = index.row();
    const ThreadRow& r = m_model->rows.at(row);
    const QRect rect = visualRect(index);
    const RowGeometry& g = m_delegate->geometry(row, viewport()->width());
    const QPointF at = QPointF(pos) - rect.topLeft();
    for (const RowGeometry::Piece& piece : g.pieces) {
        if (!piece.rect.contains(at)) continue;
        if (piece.kind == Hit::Kind::file) return {Hit::Kind::file, row, r.update->attachments.at(piece.index)->url};
        if (piece.kind == Hit::Kind::reaction) return {Hit::Kind::reaction, row, r.update->reactions.at(piece.index)->emoji};
        return {piece.kind, row, {}};
    }
    if (g.text) {
        const QPointF local = at - g.textAt;
        for (int i = 0; i < g.text->lineCount(); ++i) {
            const QTextLine line = g.text->lineAt(i);
            // A position right of the text must be left out here, because xToCursor() would move
            // it to the line's end and empty space after a link would count as the link.
            if (local.y() < line.y() || local.y() > line.y() + line.height() || local.x() > line.naturalTextWidth()) continue;
            // Asks for the character under the pointer, not the nearest gap between two, so the
            // right half of a link's last letter still belongs to it. A link at 5 with length 10
            // covers positions 5 to 14.
            const int cursor = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
            for (const ThreadSpan& span : g.spans) {
                if (span.kind == ThreadSpan::Kind::link && cursor >= span.start && cursor < span.start + span.length)
                    return {Hit::Kind::link, row, r.text.mid(span.start, span.length)};
            }
        }
    }
    return {Hit::Kind::none, row, {}};
}

// Decides where a press starts a selection and where the text cursor shows, with 2 px of tolerance
// on both sides of a line.
bool UpdatesList::isOverText(int row, const QPoint& pos) const {
    if (row < 0 || row >= m_model->rows.size()) return false;
    const RowGeometry& g = m_delegate->geometry(row, viewport()->width());
    if (!g.text) return false;
    const QPointF local = QPointF(pos) - visualRect(m_model->index(row)).topLeft() - g.textAt;
    for (int i = 0; i < g.text->lineCount(); ++i) {
        const QTextLine line = g.text->lineAt(i);
        if (local.y() >= line.y() && local.y() <= line.y() + line.height() && local.x() >= -2 &&
            local.x() <= line.naturalTextWidth() + 2)
            return true;
    }
    return false;
}

// Turns a pointer position into a position in the given row's text, even when the pointer has left
// that row during a drag. Returns -1 if the row does not exist or has no text.
int UpdatesList::textPositionAt(int row, const QPoint& pos) const {
    if (row < 0 || row >= m_model->rows.size()) return -1;
    const RowGeometry& g = m_delegate->geometry(row, viewport()->width());
    if (!g.text || g.text->lineCount() == 0) return -1;
    const int length = int(m_model->rows.at(row).text.size());
    const QModelIndex under = indexAt(pos);
    // Over an earlier row the selection reaches back to the start of the text, over a later one
    // forward to its end.
    if (under.isValid() && under.row() != row) return under.row() < row ? 0 : length;
    const QPointF local = QPointF(pos) - visualRect(m_model->index(row)).topLeft() - g.textAt;
    if (local.y() < 0) return 0;
    for (int i = 0; i < g.text->lineCount(); ++i) {
        const QTextLine line = g.text->lineAt(i);
        // The first line whose lower edge is below the pointer wins, so the space between two
        // lines counts as the lower one.
        if (local.y() < line.y() + line.height()) return std::clamp(line.xToCursor(local.x()), 0, length);
    }
    return length;
}

// The selection is tied to the message's id, so it stays with its text when rows are inserted or
// removed above it.
int UpdatesList::rowOfSelection() const {
    if (m_selection.updateId.isEmpty()) return -1;
    for (int i = 0; i < m_model->rows.size(); ++i) {
        if (m_model->rows.at(i).update->id == m_selection.updateId) return i;
    }
    return -1;
}

QString UpdatesList::selectedText() const {
    const int row = rowOfSelection();
    if (row < 0 || m_selection.isEmpty()) return {};
    const int from = std::min(m_selection.anchor, m_selection.caret);
    return m_model->rows.at(row).text.mid(from, std::abs(m_selection.caret - m_selection.anchor));
}

// Sets the selection, or clears it for an invalid row or a deleted message; callers pass -1 to
// clear. Positions are kept within the text: 2 to 9 in a text of 5 characters becomes 2 to 5.
void UpdatesList::selectText(int row, int anchor, int caret) {
    if (row < 0 || row >= m_model->rows.size() || m_model->rows.at(row).update->isDeleted) {
        m_selection = {};
    } else {
        const int length = int(m_model->rows.at(row).text.size());
        m_selection = {m_model->rows.at(row).update->id, std::clamp(anchor, 0, length), std::clamp(caret, 0, length)};
    }
    viewport()->update();
}

// Ctrl+A, Shift with the arrow keys, Home and End, the copy shortcut and Escape on the current message.
bool UpdatesList::selectionKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // False hands the key on to QListView in keyPressEvent(), here as in the other cases where
        // nothing was done.
        if (m_selection.isEmpty()) return false;
        QApplication::clipboard()->setText(selectedText());
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        if (m_selection.isEmpty()) return false;
        selectText(-1, 0, 0);
        return true;
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() >= m_model->rows.size()) return false;
    const int row = current.row();
    const RowGeometry& g = m_delegate->geometry(row, viewport()->width());
    if (!g.text || m_model->rows.at(row).update->isDeleted) return false;
    const int length = int(m_model->rows.at(row).text.size());
    if (event->matches(QKeySequence::SelectAll)) {
        selectText(row, 0, length);
        return true;
    }
    const int key = event->key();
    const bool moves = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (!moves || !(event->modifiers() & Qt::ShiftModifier)) return false;
    const bool backwards = key == Qt::Key_Left || key == Qt::Key_Home;
    int anchor = m_selection.anchor, caret = m_selection.caret;
    // Without a selection in this message, going back starts at the end of the text and going
    // forward at its start. In a text of 12 characters, Shift+Left gives anchor 12 and caret 11.
    if (rowOfSelection() != row) anchor = caret = backwards ? length : 0;
    const bool words = event->modifiers() & Qt::ControlModifier;
    // Both modes move by whole characters as the user sees them, so an emoji made of several code
    // units is not split.
    const QTextLayout::CursorMode mode = words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    if (key == Qt::Key_Home) caret = 0;
    else if (key == Qt::Key_End) caret = length;
    else if (key == Qt::Key_Left) caret = g.text->previousCursorPosition(caret, mode);
    else caret = g.text->nextCursorPosition(caret, mode);
    selectText(row, anchor, caret);
    return true;
}

// Handles the mouse for selecting and clicking. Returning true keeps an event from QListView; a
// break passes it on, so that a press, for example, still sets the current row.
bool UpdatesList::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = indexAt(pos);
            m_hovered = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
            // During a drag only the caret moves and the anchor stays where the press was. The
            // event ends here, so neither the view nor the hover buttons react until the button is
            // released.
            if (m_selecting && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
                const int row = rowOfSelection();
                const int caret = textPositionAt(row, pos);
                if (caret >= 0) selectText(row, m_selection.anchor, caret);
                viewport()->setCursor(Qt::IBeamCursor);
                return true;
            }
            const Hit hit = hitAt(pos);
            viewport()->setCursor(hit.kind != Hit::Kind::none          ? Qt::PointingHandCursor
                                  : isOverText(hit.row, pos) ? Qt::IBeamCursor
                                                                       : Qt::ArrowCursor);
            refreshActions();
            break;
        }
        case QEvent::Leave:
            m_hovered.reset();
            refreshActions();
            break;
        case QEvent::ToolTip: {
            // hitAt() reports a reaction by its emoji and a file by its address, so the entry is
            // looked up again by that value to get the names.
            const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
            const Hit hit = hitAt(pos);
            QString tip;
            if (hit.kind == Hit::Kind::reaction) {
                for (const UpdateReaction& reaction : m_model->rows.at(hit.row).update->reactions) {
                    if (reaction->emoji != hit.value) continue;
                    QStringList names;
                    for (const UpdateReactionUser& user : reaction->users) names << user->userName;
                    tip = names.join(QStringLiteral(", "));
                }
            } else if (hit.kind == Hit::Kind::file) {
                for (const UpdateFile& file : m_model->rows.at(hit.row).update->attachments) {
                    if (file->url == hit.value) tip = file->name;
                }
            }
            if (tip.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, viewport());
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = indexAt(pos);
            if (index.isValid() && isOverText(index.row(), pos)) {
                const int at = textPositionAt(index.row(), pos);
                // Starts with an empty selection; the following moves widen it. Released without a
                // move it stays empty, and the release counts as a click.
                selectText(index.row(), at, at);
                m_selecting = true;
            } else if (!m_selection.updateId.isEmpty()) {
                selectText(-1, 0, 0);
            }
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = indexAt(pos);
            if (mouse->button() != Qt::LeftButton || !index.isValid() || !isOverText(index.row(), pos)) break;
            // The word under the pointer.
            const QString& text = m_model->rows.at(index.row()).text;
            int at = textPositionAt(index.row(), pos);
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
            words.setPosition(at);
            // Just behind a word's last letter counts as on the word.
            if (at > 0 && words.isAtBoundary() && !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
                words.setPosition(--at);
            }
            // In "hello world", a click just behind the "o" gives 5, moved back to 4; the
            // boundaries around it select 0 to 5. At 6 the "w" already starts a word, so start
            // stays 6 and the end is 11.
            int start = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                            ? at : int(words.toPreviousBoundary());
            words.setPosition(at);
            int end = int(words.toNextBoundary());
            // The finder returns -1 when there is no further boundary; the text's own start or end
            // is taken then.
            if (start < 0) start = 0;
            if (end < 0) end = int(text.size());
            selectText(index.row(), start, end);
            m_selecting = false;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            // Read and cleared in one step, so that no way out of this case leaves a selection
            // drag running.
            const bool selecting = std::exchange(m_selecting, false);
            // A drag that selected text opens nothing.
            if (selecting && !m_selection.isEmpty()) break;
            const Hit hit = hitAt(mouse->position().toPoint());
            if (hit.row < 0 || hit.row >= m_model->rows.size()) break;
            // Held as its own object because the callbacks below may lead to new rows while they
            // still use it.
            const ProjectUpdate update = m_model->rows.at(hit.row).update;
            switch (hit.kind) {
                case Hit::Kind::link:
                case Hit::Kind::file:
                    // Only addresses that threadWebUrl() accepts are opened; for others the click
                    // is used up without effect.
                    if (threadWebUrl(hit.value)) QDesktopServices::openUrl(QUrl(hit.value));
                    return true;
                case Hit::Kind::reaction:
                    m_threadActions.react(update, hit.value);
                    return true;
                case Hit::Kind::edited:
                    m_threadActions.showHistory(update);
                    return true;
                case Hit::Kind::none:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QListView::viewportEvent(event);
}

void UpdatesList::keyPressEvent(QKeyEvent* event) {
    // Comes first because QListView has its own handling of keys such as copy and select all.
    if (selectionKey(event)) {
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const bool menuKey = event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) ||
                         event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (menuKey && current.isValid() && current.row() < m_model->rows.size()) {
        const ProjectUpdate update = m_model->rows.at(current.row()).update;
        if (!update->isDeleted) {
            // The menu is opened at the "more" button, so the buttons must first be moved to the
            // current message; they may be hidden or on the row under the mouse.
            placeActions(current.row());
            m_threadActions.openMenu(update, m_more);
        }
        return;
    }
    QListView::keyPressEvent(event);
}

void UpdatesList::focusInEvent(QFocusEvent* event) {
    // The newest message, next to the composer, is where the keyboard starts.
    if (!currentIndex().isValid() && m_model->rowCount() > 0) setCurrentIndex(m_model->index(m_model->rowCount() - 1));
    QListView::focusInEvent(event);
    refreshActions();
}

void UpdatesList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    refreshActions();
}

void UpdatesList::resizeEvent(QResizeEvent* event) {
    // Has to be asked before the new width changes the row heights and with them the scroll range.
    const bool bottom = isAtBottom();
    m_delegate->clear();
    QListView::resizeEvent(event);
    doItemsLayout();
    if (bottom) scrollToBottom();
    refreshActions();
}

void UpdatesList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // The rows have moved, so the buttons are placed again. m_hovered still names the row of the
    // last mouse move, so they stay with that message until the mouse moves.
    refreshActions();
}

void UpdatesList::refreshActions() {
    // The view's own calls can reach this from the constructor before the buttons have been made.
    if (!m_actions) return;
    // The row under the mouse comes first, then the current row while the list has the focus.
    std::optional<int> row = m_hovered;
    if (!row && hasFocus() && currentIndex().isValid()) row = currentIndex().row();
    // With the focus on one of the buttons the list itself has none; without this case the buttons
    // would vanish as soon as one is reached by keyboard.
    if (!row && m_actions->isAncestorOf(QApplication::focusWidget())) row = m_actionsRow;
    placeActions(row);
}

void UpdatesList::placeActions(std::optional<int> row) {
    if (!m_actions) return;
    // A message that is gone, deleted or being edited gets no buttons.
    if (row && (*row >= m_model->rows.size() || m_model->rows.at(*row).update->isDeleted ||
                (m_model->editingId && *m_model->editingId == m_model->rows.at(*row).update->id)))
        row.reset();
    const QRect bubble = row ? bubbleRect(*row) : QRect();
    if (!row || bubble.isNull()) {
        m_actions->hide();
        if (!m_actions->isAncestorOf(QApplication::focusWidget())) m_actionsRow.reset();
        return;
    }
    m_actionsRow = row;
    const bool mine = m_model->rows.at(*row).mine;
    const QSize size = m_actions->sizeHint();
    // The buttons go on the side facing the middle of the list: left of one's own bubble, right of
    // others. With a bubble starting at 500 and a group 84 wide, x is 412.
    const int x = mine ? bubble.left() - size.width() - 4 : bubble.right() + 4;
    m_actions->setGeometry(QRect(QPoint(x, bubble.top()), size));
    m_actions->show();
    // Keeps the buttons above other children of the viewport, such as the editor's holder on a
    // neighbouring row.
    m_actions->raise();
}

}  // namespace tallowen

#include "moc_updates_list.cpp"
