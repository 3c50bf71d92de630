/*
 * Shows a discussion thread as a scrolling list that builds widgets for the messages near the
 * view, and lets the user react to a message with an emoji. setMessages() takes the thread, drops
 * what no longer fits it and calls relayout(), which turns known or estimated heights into
 * positions; placeBoxes() then builds, measures and positions the boxes, and runs again on
 * scrolling and layout changes. Reaction state lives apart from the boxes, in one object per
 * message id, so it outlasts a box that is scrolled away. A click on a chip or in the picker goes
 * to that object's toggle(), which changes its list at once, sends the request and signals the row
 * to rebuild.
 */
#include "desktop/pages/client_portal/discussions/thread_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAddReaction{0xe1d3};
constexpr int kMessageGap = 10;  // below each message
constexpr int kOverscan = 400;  // pixels above and below the view that keep their boxes

// An emoji drawn once in the installed colour-emoji font and kept: colour glyphs are pictures that cost
// a decode each time they are laid out, and a long thread shows the same few again and again.
QPixmap emojiPicture(const QString& emoji, int pixelSize, qreal ratio) {
    // Size and pixel ratio are part of the key because the same emoji is drawn at 15 px in a chip
    // and 24 px in the picker, and a window moved to a screen with another ratio needs its own
    // picture.
    static QHash<QString, QPixmap> pictures;
    const QString key = emoji + QLatin1Char('|') + QString::number(pixelSize) + QLatin1Char('|') + QString::number(ratio);
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd()) return *found;
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    // At least 1 by 1, because a QPixmap with an empty size is null and can't be painted on.
    const QSize size(std::max(1, metrics.horizontalAdvance(emoji)), std::max(1, metrics.height()));
    // The pixmap is made in device pixels, then given its ratio so that painting and
    // deviceIndependentSize() work in logical ones: a 20 by 18 glyph at ratio 2 gets 40 by 36
    // pixels and still measures 20 by 18.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has ended before the picture is copied
        // into the cache; a pixmap shouldn't be copied while it is being painted on.
        QPainter p(&picture);
        p.setFont(font);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, emoji);
    }
    pictures.insert(key, picture);
    return picture;
}

// Shared by the author pill and the reaction tooltip, so both name the two sides with the same
// words.
QString toneLabel(const AppLocalizations& l10n, bool isClient) {
    return isClient ? l10n.deskFinClient() : l10n.deskRqColTeam();
}

// A stadium-shaped chip: the emoji and its count, primary when the signed-in user gave it.
class ReactionChip : public QAbstractButton {
public:
    ReactionChip(const MessageReaction& reaction, QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setReaction(reaction);
    }
    // A kept chip is handed its new count, whether it is mine and who gave it.
    void setReaction(const MessageReaction& reaction) {
        // Everything derived from the reaction is renewed here, for a new chip and a kept one
        // alike: label, tooltip, accessible texts and size. The label has to be set before the
        // accessible name, which reads it back, and before the size is asked for, because
        // countText() is cut from it.
        m_reaction = reaction;
        const AppLocalizations& l10n = tlCatalogue(this);
        setText(l10n.deskCpdReactionCount(reaction.emoji, reaction.count));
        // The first line says what a click does or did and doubles as the accessible description;
        // the lines after it name the people who reacted, with their side in brackets.
        QStringList tip{reaction.hasReacted ? l10n.deskCpdReactedTip() : l10n.deskCpdReactTip(reaction.emoji)};
        for (const ReactionPerson& person : reaction.users)
            tip.append(person.name + QStringLiteral(" (") + toneLabel(l10n, person.isClient) + QLatin1Char(')'));
        setToolTip(tip.join(u'\n'));
        setAccessibleName(text());
        setAccessibleDescription(tip.first());
        updateGeometry();
        update();
    }
    const MessageReaction& reaction() const { return m_reaction; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(countFont());
        const QSize emoji = emojiPicture(m_reaction.emoji, kChipEmoji, devicePixelRatioF()).deviceIndependentSize().toSize();
        // The 20 px are 10 on each side of the content, matching the smallest left offset in
        // paintEvent(). The height follows the font but stays at 26 or more, the size given to the
        // add button in the same row.
        return {emoji.width() + metrics.horizontalAdvance(countText()) + 20, std::max(26, metrics.height() + 8)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // Moved in by half a pixel so that the 1 px outline falls on whole pixels and isn't cut
        // off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = tlRoundedPath(box, box.height() / 2);
        const bool mine = m_reaction.hasReacted;
        p.fillPath(shape, mine ? colors.primarySoft : colors.surface);
        p.setPen(QPen(mine ? colors.primary : colors.border, 1));
        p.drawPath(shape);
        const QPixmap emoji = emojiPicture(m_reaction.emoji, kChipEmoji, devicePixelRatioF());
        const QSizeF emojiSize = emoji.deviceIndependentSize();
        const QFontMetrics metrics(countFont());
        const qreal width = emojiSize.width() + metrics.horizontalAdvance(countText());
        // The content is centred when it fits, otherwise it starts 10 px in. Content 30 px wide in
        // a 50 px chip starts at (50 - 30) / 2 = 10; in a 28 px chip it also starts at 10 and runs
        // out on the right.
        const qreal left = (width < rect().width()) ? (rect().width() - width) / 2 : 10;
        p.drawPixmap(QPointF(left, (height() - emojiSize.height()) / 2), emoji);
        p.setFont(countFont());
        p.setPen(mine ? colors.primaryText : colors.text2);
        p.drawText(QRectF(left + emojiSize.width(), 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter, countText());
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    static constexpr int kChipEmoji = 15;
    static QFont countFont() { return tlTextRoles().captionStrong.font(); }
    // What follows the emoji in the chip's label (its count with the space before it).
    QString countText() const { return text().mid(m_reaction.emoji.size()); }
    MessageReaction m_reaction;
};

// One emoji of the picker.
class EmojiButton : public QAbstractButton {
public:
    EmojiButton(const QString& emoji, QWidget* parent) : QAbstractButton(parent) {
        // The text is kept for paintEvent(), which draws it as a picture; the accessible name is
        // the tooltip's sentence instead of the bare emoji.
        setText(emoji);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tlCatalogue(this).deskCpdReactTip(emoji));
        setAccessibleName(toolTip());
    }
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8);
        if (underMouse() || hasFocus()) p.fillPath(shape, colors.surface2);
        const QPixmap emoji = emojiPicture(text(), 24, devicePixelRatioF());
        const QSizeF size = emoji.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), emoji);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
};

// The popup of ten emoji; arrows move between them, Escape closes it.
class EmojiPicker : public QWidget {
public:
    EmojiPicker(QWidget* anchor, std::function<void(const QString&)> onPick)
        : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        // Closing deletes the popup, so each opening builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        setAccessibleName(tlCatalogue(anchor).deskCpdAddReaction());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 6, 6, 6);
        row->setSpacing(2);
        for (const QString& emoji : threadReactionEmoji()) {
            auto* button = new EmojiButton(emoji, this);
            connect(button, &QAbstractButton::clicked, this, [this, emoji, onPick] {
                // Closed before the pick is reported, so the popup is already gone when the
                // reaction rows rebuild. The deletion that close() brings is deferred, which keeps
                // this handler and its captures alive for the next line.
                close();
                onPick(emoji);
            });
            row->addWidget(button);
            m_buttons.append(button);
        }
        // The popup is sized to its row first, then put 4 px below the anchor in global
        // coordinates, which a top-level window needs.
        adjustSize();
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
        move(below);
    }
    void open() {
        show();
        // Focus is given after show(), and goes to the first emoji so that the keyboard can be
        // used at once. This needs a list that isn't empty.
        m_buttons.first()->setFocus(Qt::PopupFocusReason);
    }
    const QList<EmojiButton*>& buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
        p.fillPath(shape, colors.surface);
        p.setPen(QPen(colors.border, 1));
        p.drawPath(shape);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The position is -1 when no emoji button has the focus; Left and Right then both go to
        // the first one. The cast pointer is compared, not followed, so another widget here does
        // no harm.
        const int at = int(m_buttons.indexOf(static_cast<EmojiButton*>(focusWidget())));
        int next = -1;
        switch (event->key()) {
        case Qt::Key_Left: next = std::max(0, at - 1); break;
        // The arrows stop at the ends instead of wrapping: from the last of ten, Right gives
        // min(9, 10) = 9.
        case Qt::Key_Right: next = std::min(int(m_buttons.size()) - 1, at + 1); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = int(m_buttons.size()) - 1; break;
        case Qt::Key_Escape: close(); return;
        default: QWidget::keyPressEvent(event); return;
        }
        if (next >= 0) m_buttons[next]->setFocus(Qt::TabFocusReason);
    }

private:
    QList<EmojiButton*> m_buttons;
};

// A message: its kind's tint behind author, text, mentions, files and reactions.
class MessageBox : public QWidget {
public:
    MessageBox(Container& container, const ThreadMessage& message, DeskCpReactions* reactions, QWidget* parent)
        : QWidget(parent), m_message(message) {
        // The catalogue is looked up through the parent, the viewport that already stands in the
        // window. The head and the labels are made without a parent and get one when they are
        // added to a layout.
        const AppLocalizations& l10n = tlCatalogue(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(0);
        auto* head = new QWidget;
        auto* line = new TlWrapLayout(head, 8, 4);
        line->setContentsMargins(0, 0, 0, 0);
        auto* author = new TlLabel(message.author);
        author->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text);
        line->addWidget(author);
        // An internal comment shows its own pill in place of the client or team one, in the same
        // precedence as the fill in paintEvent().
        if (message.isInternal) line->addWidget(new TlPill(l10n.deskCpdInternalComment(), TlTone::amber));
        else line->addWidget(new TlPill(toneLabel(l10n, message.isClient), message.isClient ? TlTone::violet : TlTone::blue));
        if (message.at) {
            const QDateTime now = container.read(clockProvider)->now();
            auto* when = new TlLabel(deskCpMomentText(l10n, *message.at, now, QLocale(l10n.localeName())));
            when->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            line->addWidget(when);
        }
        column->addWidget(head);
        column->addSpacing(4);
        column->addWidget(new DeskRichText(message.text));
        if (!message.mentions.isEmpty()) {
            auto* mentions = new TlLabel(l10n.deskCpdMentions(QStringList(message.mentions).join(QStringLiteral(", "))));
            mentions->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            mentions->setWrapping(true);
            column->addSpacing(6);
            column->addWidget(mentions);
        }
        for (const MessageAttachment& file : message.attachments) {
            column->addSpacing(6);
            column->addWidget(new DeskPortalAttachment(container, file.name, file.size, file.fileId), 0, Qt::AlignLeft);
        }
        // No row for a deleted message, nor when no reaction object was handed in, so the row can
        // count on having one when it is built.
        if (!message.isDeleted && reactions) {
            column->addSpacing(8);
            column->addWidget(new DeskCpReactionRow(reactions));
        }
    }
    const ThreadMessage& message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QColor fill = m_message.isInternal ? colors.amberSoft
                            : m_message.isClient ? colors.surface2
                                                 : colors.primarySoft;
        p.fillPath(tlRoundedPath(QRectF(rect()), 12), fill);
    }

private:
    // A copy, because setMessages() compares it with the next list to decide whether this box can
    // stay. Its reactions may grow old, as the row reads the live ones from DeskCpReactions.
    ThreadMessage m_message;
};

}  // namespace

// The order here is the order in the picker. The list is built on the first call and lives until
// the program ends, so the reference may be kept.
const QList<QString>& threadReactionEmoji() {
    static const QList<QString> emoji{
        QString::fromUtf8("\U0001F44D"), QString::fromUtf8("\u2764\uFE0F"), QString::fromUtf8("\U0001F604"),
        QString::fromUtf8("\U0001F389"), QString::fromUtf8("\U0001F680"), QString::fromUtf8("\U0001F440"),
        QString::fromUtf8("\U0001F525"), QString::fromUtf8("\U0001F44F"), QString::fromUtf8("\U0001F4AF"),
        QString::fromUtf8("\U0001F64F")};
    return emoji;
}

// ---- reactions

QList<MessageReaction> toggledReactions(const QList<MessageReaction>& reactions, const QString& emoji) {
    // A user has at most one reaction per message, so picking another emoji moves it. With 👍 2
    // (mine) and 🎉 1, picking 🎉 gives 👍 1 and 🎉 2 (mine); picking 👍 instead gives 👍 1 and 🎉 1,
    // none of them mine.
    std::optional<QString> own;
    for (const MessageReaction& reaction : reactions) {
        if (reaction.hasReacted) {
            own = reaction.emoji;
            break;
        }
    }
    QList<MessageReaction> next;
    next.reserve(reactions.size() + 1);
    for (const MessageReaction& reaction : reactions) {
        if (own && reaction.emoji == *own) {
            // A reaction that only this user gave disappears instead of staying with a count of 0.
            if (reaction.count <= 1) continue;
            // The names are carried over unchanged, here and when a count goes up, so they can lag
            // behind the count until the answer to the request brings the new list.
            next.append({reaction.count - 1, reaction.emoji, false, reaction.users});
        } else {
            next.append(reaction);
        }
    }
    // Picking one's own emoji just takes it back; without this return it would be added again
    // below.
    if (own && *own == emoji) return next;
    for (MessageReaction& reaction : next) {
        if (reaction.emoji == emoji) {
            reaction = {reaction.count + 1, emoji, true, reaction.users};
            return next;
        }
    }
    next.append({1, emoji, true, {}});
    return next;
}


DeskCpReactions::DeskCpReactions(QString messageId, QList<MessageReaction> reactions, Toggle toggle,
                                 std::function<void()> onFailed, QObject* parent)
    : QObject(parent), m_messageId(std::move(messageId)), m_reactions(std::move(reactions)),
      m_toggle(std::move(toggle)), m_onFailed(std::move(onFailed)) {}

void DeskCpReactions::toggle(const QString& emoji) {
    // The new list is shown before the request is answered, and the old one is kept for the
    // failure handler. The ticket numbers the requests so that late results can be told apart: if
    // 2 is answered before 1, m_answered is 2 and the answer to 1 is dropped.
    const QList<MessageReaction> previous = m_reactions;
    m_reactions = toggledReactions(m_reactions, emoji);
    const int ticket = ++m_nextTicket;
    ++m_running;
    emit changed();
    runFor(
        this, m_toggle(m_messageId, emoji),
        [this, ticket](const QList<MessageReaction>& answer) {
            --m_running;
            // An earlier toggle answering late never replaces a later one's answer.
            if (ticket > m_answered) {
                m_answered = ticket;
                m_reactions = answer;
            }
            emit changed();
        },
        [this, ticket, previous](const AppException&) {
            --m_running;
            // A failure puts back the list from before this toggle, unless a later toggle has been
            // answered, whose list then stands. m_answered isn't moved, since a failure brings no
            // list. The failure callback may be empty.
            if (ticket > m_answered) m_reactions = previous;
            if (m_onFailed) m_onFailed();
            emit changed();
        });
}

void DeskCpReactions::takeStored(const QList<MessageReaction>& reactions) {
    // While busy, a stored list is ignored: it may date from before the running toggle and would
    // make the user's reaction flicker away. An equal list is dropped too, so the row isn't
    // rebuilt for nothing.
    if (isBusy() || reactions == m_reactions) return;
    m_reactions = reactions;
    emit changed();
}

DeskCpReactionRow::DeskCpReactionRow(DeskCpReactions* reactions, QWidget* parent)
    : QWidget(parent), m_reactions(reactions) {
    setAccessibleName(tlCatalogue(this).deskCpdReactions());
    auto* layout = new TlWrapLayout(this, 6, 6);
    layout->setContentsMargins(0, 0, 0, 0);
    m_add = new TlIconButton(kAddReaction, tlCatalogue(this).deskCpdAddReaction(), 26);
    m_add->setIconColorRole(&TlColors::text3);
    connect(m_add, &QAbstractButton::clicked, this, &DeskCpReactionRow::togglePicker);
    // The add button goes into the layout before the first rebuild(), which places the chips ahead
    // of it.
    layout->addWidget(m_add);
    connect(reactions, &DeskCpReactions::changed, this, &DeskCpReactionRow::rebuild);
    rebuild();
}

QList<QWidget*> DeskCpReactionRow::chips() const { return m_chips; }

void DeskCpReactionRow::rebuild() {
    // The reaction object belongs to the message list, not to this row, so here and in the click
    // handlers it is checked before use.
    if (!m_reactions) return;
    // The chips are kept by their emoji, before the add button: a reaction just given keeps its chip and the
    // focus, and is handed its new count; a chip that went hands the focus to the one at its place.
    const QList<MessageReaction> reactions = m_reactions->reactions();
    QStringList keys;
    for (const MessageReaction& reaction : reactions) keys.append(reaction.emoji);
    if (!m_chipList) m_chipList = new TlKeyedChildren(layout());
    m_chipList->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            auto* chip = new ReactionChip(reactions.at(i), this);
            // The emoji is copied for the click handler, because the local list it comes from is
            // gone by the time of a click.
            const QString emoji = reactions.at(i).emoji;
            connect(chip, &QAbstractButton::clicked, this, [this, emoji] {
                if (m_reactions) m_reactions->toggle(emoji);
            });
            return chip;
        },
        [&](QWidget* chip, qsizetype i) { static_cast<ReactionChip*>(chip)->setReaction(reactions.at(i)); });
    m_chips = m_chipList->widgets();
    updateGeometry();
}

void DeskCpReactionRow::togglePicker() {
    // The button works as a switch: with the picker still open, another click closes it and opens
    // no second one.
    if (m_picker) {
        m_picker->close();
        return;
    }
    // The picker holds a guarded pointer to the row, which can be deleted while the popup's
    // handler is still to run, for example when new messages replace its box.
    auto* picker = new EmojiPicker(m_add, [row = QPointer<DeskCpReactionRow>(this)](const QString& emoji) {
        if (row && row->m_reactions) row->m_reactions->toggle(emoji);
    });
    m_picker = picker;
    picker->open();
}

// ---- the list

DeskCpThreadMessages::DeskCpThreadMessages(Container& container, DeskCpReactions::Toggle toggle,
                                           std::function<void()> onToggleFailed, QWidget* parent)
    : QAbstractScrollArea(parent), m_container(container), m_toggle(std::move(toggle)),
      m_onToggleFailed(std::move(onToggleFailed)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    // m_tops has one entry more than there are messages, so an empty thread has the single 0. That
    // keeps last() in contentHeight() valid before the first setMessages().
    m_tops = {0};
}

DeskCpReactions* DeskCpThreadMessages::reactionsOf(const QString& messageId) {
    // Made when first asked for and then reused, so a box rebuilt after scrolling back shows the
    // same state, including a toggle still under way. An id that isn't in the list gives null.
    if (DeskCpReactions* found = m_reactions.value(messageId)) return found;
    const int index = m_indexOf.value(messageId, -1);
    if (index < 0) return nullptr;
    const ThreadMessage& message = m_messages[index];
    auto* made = new DeskCpReactions(message.id, message.reactions, m_toggle, m_onToggleFailed, this);
    m_reactions.insert(message.id, made);
    return made;
}

void DeskCpThreadMessages::setMessages(const QList<ThreadMessage>& messages) {
    // The pointers lead into the caller's list and are used within this call only.
    QHash<QString, const ThreadMessage*> byId;
    for (const ThreadMessage& message : messages) byId.insert(message.id, &message);
    // Boxes of messages that are gone or changed go; reactions of kept messages take the new list.
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        const ThreadMessage* next = byId.value(it.key());
        const auto* box = static_cast<MessageBox*>(it.value());
        ThreadMessage shown = box->message();
        bool same = next != nullptr;
        if (same) {
            // Reactions are left out of the comparison by clearing them in both copies. A message
            // whose reactions alone differ keeps its box, and takeStored() below passes the new
            // ones to its row.
            ThreadMessage a = *next;
            a.reactions.clear();
            shown.reactions.clear();
            same = a == shown;
        }
        if (!same) {
            // Hidden at once so that it doesn't show over its successor, but deleted later, as the
            // call may come from one of the box's own event handlers.
            it.value()->deleteLater();
            it.value()->hide();
            m_heights.remove(it.key());
            it = m_boxes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_reactions.begin(); it != m_reactions.end();) {
        if (const ThreadMessage* next = byId.value(it.key())) {
            it.value()->takeStored(next->reactions);
            ++it;
        } else {
            it.value()->deleteLater();
            it = m_reactions.erase(it);
        }
    }
    // The list and its index must both be in place before relayout(), which may build boxes and
    // look up their reactions by id.
    m_messages = messages;
    m_indexOf.clear();
    m_indexOf.reserve(m_messages.size());
    for (int i = 0; i < m_messages.size(); ++i) m_indexOf.insert(m_messages[i].id, i);
    relayout();
}

int DeskCpThreadMessages::estimate(const ThreadMessage& message) const {
    // Author line, text lines at about 7 px a character, files and reactions: close enough until measured.
    const int width = std::max(120, viewport()->width() - 28);
    const int lines = 1 + int(message.text.size()) * 7 / width;
    int height = 24 + 22 + lines * 20;
    if (!message.mentions.isEmpty()) height += 22;
    height += int(message.attachments.size()) * 44;
    if (!message.isDeleted) height += 34;
    return height;
}

int DeskCpThreadMessages::heightOf(int index) const {
    const ThreadMessage& message = m_messages[index];
    const auto it = m_heights.constFind(message.id);
    return it != m_heights.constEnd() ? *it : estimate(message);
}

void DeskCpThreadMessages::relayout() {
    // Text wraps differently at another width, so the measured heights are thrown away; a change
    // of height alone keeps them.
    if (viewport()->width() != m_measuredWidth) {
        m_heights.clear();
        m_measuredWidth = viewport()->width();
    }
    m_tops.resize(m_messages.size() + 1);
    m_tops[0] = 0;
    // Each entry is a message's top and the last one is the end, gap included. Heights of 100 and
    // 60 give 0, 110 and 180, and contentHeight() takes the last gap off again: 170.
    for (int i = 0; i < m_messages.size(); ++i) m_tops[i + 1] = m_tops[i] + heightOf(i) + kMessageGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    placeBoxes();
}

int DeskCpThreadMessages::contentHeight() const { return std::max(0, m_tops.last() - (m_messages.isEmpty() ? 0 : kMessageGap)); }

QWidget* DeskCpThreadMessages::makeBox(const ThreadMessage& message) {
    auto* box = new MessageBox(m_container, message, message.isDeleted ? nullptr : reactionsOf(message.id), viewport());
    box->setObjectName(QStringLiteral("message-") + message.id);
    return box;
}

void DeskCpThreadMessages::placeBoxes() {
    // Setting the scroll range can move the scroll value, which calls scrollContentsBy() and so
    // this method again; the flag stops that inner call.
    if (m_placing) return;
    m_placing = true;
    const int width = viewport()->width();
    // Measuring a box can change heights above the view; repeat until the layout holds still.
    for (int pass = 0; pass < 4; ++pass) {
        // Read anew in each pass, because a shorter range may have pulled the value back.
        const int top = verticalScrollBar()->value();
        // Finds the last message that starts at or above the overscan edge. With tops 0, 110, 220
        // and the view at 600, the edge is 200 and the result is 1, the message reaching across
        // it. Near the top of the thread the edge is negative and the result is -1, which the loop
        // raises to 0.
        const int first =
            int(std::upper_bound(m_tops.begin(), m_tops.end(), top - kOverscan) - m_tops.begin()) - 1;
        bool moved = false;
        QSet<QString> wanted;
        for (int i = std::max(0, first); i < m_messages.size() && m_tops[i] < top + viewport()->height() + kOverscan;
             ++i) {
            const ThreadMessage& message = m_messages[i];
            wanted.insert(message.id);
            QWidget* box = m_boxes.value(message.id);
            if (!box) {
                box = makeBox(message);
                m_boxes.insert(message.id, box);
            }
            // A layout whose height doesn't depend on its width gives no positive
            // heightForWidth(), so its size hint is used.
            const int height = box->heightForWidth(width) > 0 ? box->heightForWidth(width) : box->sizeHint().height();
            if (m_heights.value(message.id, -1) != height) {
                m_heights.insert(message.id, height);
                moved = true;
            }
        }
        for (auto it = m_boxes.begin(); it != m_boxes.end();) {
            // A box holding the focus stays while it is off screen, so Tab and its popups keep working.
            if (!wanted.contains(it.key()) && !it.value()->isAncestorOf(QApplication::focusWidget())) {
                it.value()->deleteLater();
                it.value()->hide();
                // The measured height stays in m_heights when the box goes, so the positions don't
                // fall back to the estimate.
                it = m_boxes.erase(it);
            } else {
                ++it;
            }
        }
        if (moved) {
            // New heights shift the messages after them, so other messages may now be in reach and
            // the next pass looks again. After four passes the positions found so far are used.
            for (int i = 0; i < m_messages.size(); ++i) m_tops[i + 1] = m_tops[i] + heightOf(i) + kMessageGap;
            verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
        }
        if (!moved) break;
    }
    const int top = verticalScrollBar()->value();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const int i = m_indexOf.value(it.key(), -1);
        if (i < 0) continue;
        // Tops count from the start of the thread and boxes sit in the viewport, so the scroll
        // value is taken off: a top of 1000 scrolled by 900 lies at 100. Boxes kept for their
        // focus are moved too, which carries them out of view.
        it.value()->setGeometry(0, m_tops[i] - top, width, heightOf(i));
        it.value()->show();
    }
    m_placing = false;
}

QList<QWidget*> DeskCpThreadMessages::liveBoxes() const {
    QList<QWidget*> boxes;
    QList<std::pair<int, QWidget*>> ordered;
    // m_boxes is keyed by id and says nothing of the order in the thread, so the boxes are sorted
    // by message index.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) ordered.append({m_indexOf.value(it.key()), it.value()});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) boxes.append(entry.second);
    return boxes;
}

QWidget* DeskCpThreadMessages::boxOf(const QString& messageId) const { return m_boxes.value(messageId); }

void DeskCpThreadMessages::revealMessage(int index) {
    if (index < 0 || index >= m_messages.size()) return;
    verticalScrollBar()->setValue(m_tops[index]);
    // Called directly as well, since setValue() signals nothing when the value is already the
    // same.
    placeBoxes();
}

void DeskCpThreadMessages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The viewport isn't scrolled by pixels; placeBoxes() gives each box its new position from the
// scroll value.
void DeskCpThreadMessages::scrollContentsBy(int, int) { placeBoxes(); }

bool DeskCpThreadMessages::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A box changed its height (a reaction wrapped to a new line): measure the boxes again.
        placeBoxes();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace tallowen

#include "moc_thread_messages.cpp"
