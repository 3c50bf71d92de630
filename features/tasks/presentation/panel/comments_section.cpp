#include "features/tasks/presentation/panel/comments_section.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/files.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/signed_in_user.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kCopyIcon{0xe14d};
constexpr std::array kReactionOrder = {ReactionType::like,    ReactionType::love,       ReactionType::celebrate,
                                       ReactionType::support, ReactionType::insightful, ReactionType::curious};

// A reaction on a comment: the type's icon and the count on a pill of its tone, outlined when it is the
// user's own; the names of who reacted as its tooltip.
class ReactionChip : public TlButtonBase {
public:
    ReactionChip(ReactionType type, int count, bool mine, const QString& names, QWidget* parent)
        : TlButtonBase(0.96, parent), m_type(type), m_count(count), m_mine(mine) {
        setToolTip(names);
        setText(reactionLabel(tlCatalogue(this), type));
        setAccessibleName(tlCatalogue(this).reactionCount(text(), count));
        setCheckable(true);
        setChecked(mine);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    ReactionType type() const { return m_type; }
    int count() const { return m_count; }
    // A kept chip is handed its new count, whether it is mine and who reacted.
    void setReaction(int count, bool mine, const QString& names) {
        setToolTip(names);
        setAccessibleName(tlCatalogue(this).reactionCount(text(), count));
        setChecked(mine);
        if (count == m_count && mine == m_mine) return;
        m_count = count;
        m_mine = mine;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const qreal width = 10 + 14 + 5 + QFontMetricsF(tlFont(12.5, 700)).horizontalAdvance(QString::number(m_count)) + 10;
        return {int(std::ceil(width)), 26};
    }

protected:
    void nextCheckState() override {}  // the thread says whether it is mine
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlPillColors tone = tlToneColors(TlTheme::of(this).colors(), reactionTone(m_type));
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        const QPainterPath shape = tlRoundedPath(box, box.height() / 2);
        p.fillPath(shape, tone.background);
        if (m_mine) p.strokePath(shape, QPen(tone.foreground, 1.5));
        tlPaintInk(p, this, shape, inkState());
        reactionIcon(m_type).paint(p, QRectF(10, (height() - 14) / 2.0, 14, 14), 14, tone.foreground);
        p.setFont(tlFont(12.5, 700));
        p.setPen(tone.foreground);
        p.drawText(QRectF(29, 0, width() - 29, height()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_count));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    ReactionType m_type;
    int m_count;
    bool m_mine;
};

// A reaction to choose in the actions sheet: a 48 px square of the type's tone with its icon, the label
// under it; the user's current reaction is ringed.
class ReactionTile : public TlButtonBase {
public:
    ReactionTile(ReactionType type, bool selected, QWidget* parent)
        : TlButtonBase(0.95, parent), m_type(type), m_selected(selected) {
        setText(reactionLabel(tlCatalogue(this), type));
        setCheckable(true);
        setChecked(selected);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QStringLiteral("react:") + wireName(m_type));
        });
    }
    QSize sizeHint() const override { return {64, 78}; }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlTheme& theme = TlTheme::of(this);
        const TlColors& colors = theme.colors();
        const TlPillColors tone = tlToneColors(colors, reactionTone(m_type));
        const qreal side = m_selected ? 48 * 1.06 : 48;
        const QRectF square(width() / 2.0 - side / 2, 4 + (48 - side) / 2, side, side);
        if (m_selected) {
            p.fillPath(tlRoundedPath(square.adjusted(-4, -4, 4, 4), 18), tone.foreground);
            p.fillPath(tlRoundedPath(square.adjusted(-2, -2, 2, 2), 16), colors.surface);
        }
        const QPainterPath shape = tlRoundedPath(square, 14);
        p.fillPath(shape, tone.background);
        tlPaintInk(p, this, shape, inkState());
        reactionIcon(m_type).paint(p, square, 22, tone.foreground);
        tlDrawTextLine(p, QRectF(0, 58, width(), 18),
                       tlTextRoles().microStrong.withColor(m_selected ? colors.text : colors.text2).withHeight(0.0),
                       text(), Qt::AlignHCenter);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    ReactionType m_type;
    bool m_selected;
};


// `work`, holding `token` until it ends, however it ends (a bubble is busy while a token of its is held).
template <typename T>
QCoro::Task<T> holding(std::shared_ptr<char> token, QCoro::Task<T> work) {
    Q_UNUSED(token);
    T value = co_await std::move(work);
    co_return value;
}

// The speech-bubble box of a comment: nearly square at the top left, round elsewhere, with the kit's
// small shadow; focusable so that the menu key opens the comment's actions.
class BubbleBox : public QWidget {
public:
    explicit BubbleBox(QWidget* parent) : QWidget(parent) {}
    QPainterPath shape() const {
        const QRectF r = QRectF(rect()).adjusted(4, 2, -4, -6);
        QPainterPath path;
        const qreal big = 18;
        const qreal small = 4;
        path.moveTo(r.left() + small, r.top());
        path.lineTo(r.right() - big, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + big);
        path.lineTo(r.right(), r.bottom() - big);
        path.quadTo(r.right(), r.bottom(), r.right() - big, r.bottom());
        path.lineTo(r.left() + big, r.bottom());
        path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - big);
        path.lineTo(r.left(), r.top() + small);
        path.quadTo(r.left(), r.top(), r.left() + small, r.top());
        return path;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QRectF r = QRectF(rect()).adjusted(4, 2, -4, -6);
        // The box covers its shadow but for a ring along its edge: the inside, clear of the round corners, is
        // left out of the shadow.
        const QRectF covered = colors.surface.alpha() == 255 ? r.adjusted(6, 6, -6, -6) : QRectF();
        tlPaintShadows(p, r, 12, colors.shadowSm, 1, covered);
        p.fillPath(shape(), colors.surface);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape());
    }
};

}  // namespace

// ---- comment text ----

CommentText::CommentText(bool selectable, QWidget* parent) : QWidget(parent), m_selectable(selectable) {
    m_doc.setDocumentMargin(0);
    m_doc.setUndoRedoEnabled(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (selectable) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::IBeamCursor);
    }
}

void CommentText::setText(const QString& text, bool rich) {
    if (text == m_source && rich == m_rich) return;
    m_source = text;
    m_rich = rich;
    // The text goes in unlaid (a document whose page has no size lays nothing out), its lines are set to
    // keep their shaped glyphs (else every paint shapes the text again), and it is laid out once at the
    // width, now or when first measured. Setting the font lays the whole document out: only when it changed.
    m_doc.setPageSize(QSizeF(0, 0));
    if (m_doc.defaultFont() != font()) m_doc.setDefaultFont(font());
    if (rich) {
        m_doc.setHtml(text);
    } else {
        m_doc.setPlainText(text);
    }
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) block.layout()->setCacheEnabled(true);
    if (m_width >= 0) m_doc.setTextWidth(m_width);
    m_cursor = QTextCursor(&m_doc);
    m_count = 0;
    // A text the focus stops on reads itself out, as a label's would.
    if (m_selectable) setAccessibleName(m_doc.toPlainText());
    updateGeometry();
    update();
}

void CommentText::setSelectable(bool selectable) {
    if (selectable == m_selectable) return;
    m_selectable = selectable;
    setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
    if (selectable) {
        setCursor(Qt::IBeamCursor);
        setAccessibleName(m_doc.toPlainText());
    } else {
        unsetCursor();
        setAccessibleName(QString());
        m_cursor.clearSelection();
        m_dragging = false;
    }
    update();
}

void CommentText::setColors(const QColor& text, const QColor& selection, const QColor& selectedText) {
    m_color = text;
    m_selection = selection;
    m_selectedText = selectedText;
    update();
}

int CommentText::heightForWidth(int width) const {
    for (int i = 0; i < m_count; ++i)
        if (m_known[i].first == width) return m_known[i].second;
    layOut(width);
    const int height = int(std::ceil(m_doc.size().height()));
    m_known[m_next] = {width, height};
    m_next = (m_next + 1) % int(std::size(m_known));
    m_count = std::min(m_count + 1, int(std::size(m_known)));
    return height;
}

QSize CommentText::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 20 * fontMetrics().averageCharWidth();
    for (int i = 0; i < m_count; ++i)
        if (m_known[i].first == width) return {width, m_known[i].second};
    return {width, fontMetrics().height()};
}

void CommentText::paintEvent(QPaintEvent* event) {
    layOut(width());
    QPainter p(this);
    p.setClipRect(event->rect());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(event->rect());
    context.palette = palette();
    context.palette.setColor(QPalette::Text, m_color);
    if (m_cursor.hasSelection()) {
        QTextCharFormat format;
        format.setBackground(m_selection);
        format.setForeground(m_selectedText);
        context.selections.append({m_cursor, format});
    }
    m_doc.documentLayout()->draw(&p, context);
}

void CommentText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_doc.setDefaultFont(font());
        m_count = 0;
        updateGeometry();
        update();
    }
}

void CommentText::mousePressEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int at = positionAt(event->position());
    if (event->modifiers() & Qt::ShiftModifier) {
        m_cursor.setPosition(at, QTextCursor::KeepAnchor);
    } else {
        m_cursor.setPosition(at);
    }
    m_dragging = true;
    update();
}

void CommentText::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    m_cursor.setPosition(positionAt(event->position()), QTextCursor::KeepAnchor);
    update();
}

void CommentText::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
}

void CommentText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    m_cursor.setPosition(positionAt(event->position()));
    m_cursor.select(QTextCursor::WordUnderCursor);
    update();
}

void CommentText::keyPressEvent(QKeyEvent* event) {
    if (!m_selectable) return QWidget::keyPressEvent(event);
    if (event == QKeySequence::Copy) {
        if (m_cursor.hasSelection()) QApplication::clipboard()->setText(selectedText());
        return;
    }
    if (event == QKeySequence::SelectAll) {
        m_cursor.select(QTextCursor::Document);
        update();
        return;
    }
    static const std::pair<QKeySequence::StandardKey, QTextCursor::MoveOperation> kMoves[] = {
        {QKeySequence::SelectNextChar, QTextCursor::NextCharacter},
        {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord},
        {QKeySequence::SelectNextLine, QTextCursor::Down},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End},
    };
    for (const auto& [key, move] : kMoves) {
        if (event == key) {
            m_cursor.movePosition(move, QTextCursor::KeepAnchor);
            update();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void CommentText::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || !m_cursor.hasSelection()) return;
    m_cursor.clearSelection();
    update();
}

void CommentText::layOut(int width) const {
    if (width == m_width) return;
    m_width = width;
    m_doc.setTextWidth(width);
}

int CommentText::positionAt(const QPointF& point) const {
    layOut(width());
    const int at = m_doc.documentLayout()->hitTest(point, Qt::FuzzyHit);
    return at < 0 ? 0 : at;
}

QString CommentText::selectedText() const {
    return m_cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// ---- mentions ----

QList<MentionSpan> mentionSpans(const QString& text, const QStringList& names) {
    QStringList kept;
    for (const QString& name : names) {
        if (!name.isEmpty()) kept.append(name);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    if (kept.isEmpty()) return text.isEmpty() ? QList<MentionSpan>() : QList<MentionSpan>{{text, false}};
    // The pattern of the last names asked is kept: a thread asks with the same names for every comment.
    static QStringList patternNames;
    static QRegularExpression pattern;
    if (kept != patternNames || !pattern.isValid()) {
        QStringList escaped;
        for (const QString& name : kept) escaped.append(QRegularExpression::escape(name));
        pattern = QRegularExpression(QStringLiteral("@(?:") + escaped.join(u'|') + u')');
        patternNames = kept;
    }
    QList<MentionSpan> spans;
    qsizetype at = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > at) spans.append({text.mid(at, match.capturedStart() - at), false});
        spans.append({match.captured(), true});
        at = match.capturedEnd();
    }
    if (at < text.size()) spans.append({text.mid(at), false});
    return spans;
}

QString mentionHtml(const QList<MentionSpan>& spans, const QColor& color) {
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    for (const MentionSpan& span : spans) {
        const QString escaped = span.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        if (span.mention) {
            html += QStringLiteral("<b style=\"color: %1\">%2</b>").arg(color.name(QColor::HexRgb), escaped);
        } else {
            html += escaped;
        }
    }
    return html + QStringLiteral("</span>");
}

QString reactionLabel(const AppLocalizations& l10n, ReactionType type) {
    switch (type) {
    case ReactionType::like: return l10n.reactionLike();
    case ReactionType::love: return l10n.reactionLove();
    case ReactionType::celebrate: return l10n.reactionCelebrate();
    case ReactionType::support: return l10n.reactionSupport();
    case ReactionType::insightful: return l10n.reactionInsightful();
    case ReactionType::curious: return l10n.reactionCurious();
    }
    return {};
}

TlTone reactionTone(ReactionType type) {
    switch (type) {
    case ReactionType::like: return TlTone::blue;
    case ReactionType::love: return TlTone::red;
    case ReactionType::celebrate: return TlTone::amber;
    case ReactionType::support: return TlTone::violet;
    case ReactionType::insightful: return TlTone::green;
    case ReactionType::curious: return TlTone::gray;
    }
    return TlTone::gray;
}

TlIcon reactionIcon(ReactionType type) {
    switch (type) {
    case ReactionType::like: return TlIcon(0xe8dc);        // thumb up
    case ReactionType::love: return TlIcon(0xe87e);        // heart, outlined
    case ReactionType::celebrate: return TlIcon(0xea65);   // party popper
    case ReactionType::support: return TlIcon(0xe769);     // raised hand
    case ReactionType::insightful: return TlIcon(0xe90f);  // light bulb, outlined
    case ReactionType::curious: return TlIcon(0xe8fd);     // question mark in a circle
    }
    return {};
}

// ---- bubble ----

CommentBubble::CommentBubble(Container& container, TaskKey key, TaskComment comment, QStringList memberNames,
                             QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    m_avatar = new TlAvatar(QString(), 34, this);
    row->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    row->addLayout(column, 1);
    m_column = column;

    m_box = new BubbleBox(this);
    m_box->setContextMenuPolicy(Qt::NoContextMenu);
    auto* inside = new QVBoxLayout(m_box);
    inside->setContentsMargins(16, 10, 16, 14);
    inside->setSpacing(6);
    // Header (the author in bold, the age, "edited") and the text with its mentions: rich text, selectable.
    m_header = new CommentText(false, m_box);
    m_header->setFont(tlFont(12.5, 400));
    inside->addWidget(m_header);
    // A word longer than the bubble (a pasted link) is cut at its edge (the text asks for no width).
    m_text = new CommentText(true, m_box);
    m_text->setFont(tlFont(14.5, 400));
    inside->addWidget(m_text);
    m_files = new QWidget(m_box);
    auto* files = new QVBoxLayout(m_files);
    files->setContentsMargins(0, 0, 0, 0);
    files->setSpacing(6);
    inside->addWidget(m_files);
    column->addWidget(m_box);
    // Files and reactions stand hidden until a comment has some.
    m_files->hide();

    m_reactions = new QWidget(this);
    auto* wrap = new TlWrapLayout(m_reactions, 6, 6);
    wrap->setContentsMargins(4, 0, 0, 0);
    column->addWidget(m_reactions);
    m_reactions->hide();
    bind(std::move(comment), std::move(memberNames));
}

void CommentBubble::bind(TaskComment comment, QStringList memberNames) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool other = m_comment->id != comment->id;
    m_comment = std::move(comment);
    m_names = std::move(memberNames);
    if (other && m_highlight > 0) {
        // The mark of a comment a link led to stays with that comment.
        delete m_fade;
        m_fade = nullptr;
        m_highlight = 0;
        m_flashPending = false;
        update();
    }
    m_avatar->setName(m_comment->memberName);
    m_avatar->setImageUrl(m_comment->avatarUrl.value_or(QString()));
    m_box->setFocusPolicy(hasActions() ? Qt::StrongFocus : Qt::NoFocus);
    m_box->setAccessibleName(hasActions() ? m_comment->memberName : QString());
    m_box->setAccessibleDescription(hasActions() ? l10n.moreActions() : QString());

    m_hasText = m_comment->isDeleted || !commentPlainText(m_comment->rawContent).isEmpty();
    if (m_text->font().italic() != m_comment->isDeleted) {
        QFont font = m_text->font();
        font.setItalic(m_comment->isDeleted);
        m_text->setFont(font);
    }
    m_text->setSelectable(!m_comment->isDeleted);
    m_text->setVisible(m_hasText);
    paintTexts();
    showFiles();
    showReactions();
    // The layouts and their items keep the heights they measured until they next run: a bubble bound again
    // is measured at once, so they measure anew.
    for (QWidget* part : {m_files, m_box, m_reactions}) part->updateGeometry();
    for (QLayout* layout : {m_box->layout(), m_files->layout(), m_reactions->layout(), m_column, layout()})
        layout->invalidate();
    updateGeometry();
}

void CommentBubble::showFiles() {
    if (m_shownFiles == m_comment->attachments) return;
    m_shownFiles = m_comment->attachments;
    qDeleteAll(m_files->findChildren<FileRow*>(Qt::FindDirectChildrenOnly));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto api = m_container.read(commentsApiProvider);
    for (const CommentAttachment& attachment : m_comment->attachments) {
        auto* file = new FileRow(attachment->name,
                                 Files::sizeText(attachment->size.value_or(QString()), QLocale(l10n.localeName())),
                                 [this, api, attachment] {
                                     openFile(this, attachment->name,
                                              [api, attachment] { return api->downloadUrl(attachment); });
                                 },
                                 nullptr, m_files);
        m_files->layout()->addWidget(file);
        if (m_files->isVisible()) file->show();
    }
    m_files->setVisible(!m_comment->attachments.isEmpty());
}

void CommentBubble::showReactions() {
    // Reactions, in the order the service sent them; unknown kinds are left out.
    const QList<CommentReactionEntry> reactions = m_comment->isDeleted ? QList<CommentReactionEntry>() : m_comment->reactions;
    const std::optional<ReactionType> mine = reactions.isEmpty() ? std::nullopt : myReaction();
    if (m_shownReactions == reactions && m_shownMine == mine) return;
    m_shownReactions = reactions;
    m_shownMine = mine;
    // The chips are kept by their kind: a reaction just given keeps its chip and the focus, and is handed its
    // new count; a chip whose kind went hands the focus to the chip at its place.
    QList<std::pair<ReactionType, CommentReactionEntry>> shown;
    QStringList keys;
    for (const CommentReactionEntry& entry : reactions) {
        const std::optional<ReactionType> type = reactionTypeFromWire(entry->key);
        if (!type) continue;
        shown.append({*type, entry});
        keys.append(QString::number(int(*type)));
    }
    if (!m_reactionChips) m_reactionChips = new TlKeyedChildren(m_reactions->layout());
    m_reactionChips->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            const ReactionType type = shown.at(i).first;
            auto* chip = new ReactionChip(type, 0, false, QString(), m_reactions);
            connect(chip, &QAbstractButton::clicked, this, [this, type] { react(type); });
            return chip;
        },
        [&](QWidget* chip, qsizetype i) {
            const CommentReactionEntry& entry = shown.at(i).second;
            static_cast<ReactionChip*>(chip)->setReaction(entry->reaction->count, mine == shown.at(i).first,
                                                          entry->reaction->reactedMembers.join(QStringLiteral(", ")));
        });
    m_reactions->setVisible(!keys.isEmpty());
}

void CommentBubble::paintTexts() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlTheme& theme = TlTheme::of(this);
    m_paintedTheme = &theme;
    m_paintedDark = theme.isDark();
    m_paintedLocale = l10n.localeName();
    const TlColors& colors = theme.colors();
    const QString age = m_comment->createdAt
                            ? relativeTime(l10n, *m_comment->createdAt, m_container.read(clockProvider)->now(),
                                           QLocale(l10n.localeName()))
                            : QString();
    QString header = QStringLiteral("<span style=\"white-space: pre-wrap; color: %1\"><b style=\"color: %2\">%3</b> · %4")
                         .arg(colors.text3.name(QColor::HexRgb), colors.text.name(QColor::HexRgb),
                              m_comment->memberName.toHtmlEscaped(), age.toHtmlEscaped());
    if (m_comment->isEdited) header += QStringLiteral(" · ") + l10n.editedLabel().toHtmlEscaped();
    m_header->setText(header + QStringLiteral("</span>"), true);
    m_text->setColors(m_comment->isDeleted ? colors.text3 : colors.text, colors.primarySoft, colors.text);
    if (m_comment->isDeleted) {
        m_text->setText(l10n.commentDeleted(), false);
    } else if (!m_hasText) {
        m_text->setText(QString(), false);
    } else {
        m_text->setText(mentionHtml(mentionSpans(m_comment.text(), m_names), colors.primaryText), true);
    }
}

bool CommentBubble::event(QEvent* event) {
    // The theme is the window's: a bubble made before it stood in the window paints its texts again once shown.
    if (event->type() == TlThemeChangeEvent::eventType()) {
        paintTexts();
    } else if (event->type() == QEvent::Show) {
        const TlTheme& theme = TlTheme::of(this);
        if (&theme != m_paintedTheme || theme.isDark() != m_paintedDark ||
            tlCatalogue(this).localeName() != m_paintedLocale)
            paintTexts();
    }
    return QWidget::event(event);
}

QString CommentBubble::headerText() const {
    return m_header->plainText();
}

QString CommentBubble::bodyText() const {
    return m_text->plainText();
}

QList<std::pair<QString, int>> CommentBubble::shownReactions() const {
    QList<std::pair<QString, int>> shown;
    if (!m_reactions) return shown;
    for (QObject* child : m_reactions->children()) {
        if (const auto* chip = dynamic_cast<const ReactionChip*>(child)) shown.append({wireName(chip->type()), chip->count()});
    }
    return shown;
}

bool CommentBubble::isMine() const {
    const std::optional<AuthUser> user = signedInUser(m_container);
    return user && m_comment->userId && *m_comment->userId == (*user)->id;
}

std::optional<ReactionType> CommentBubble::myReaction() const {
    const std::optional<AuthUser> user = signedInUser(m_container);
    return user ? m_comment.reactionOf((*user)->teamMemberId) : std::nullopt;
}

void CommentBubble::react(ReactionType type) {
    QPointer<CommentBubble> self(this);
    runFor(this, m_container.notifier(commentsProvider(m_key)).react(m_comment, type), [] {},
           [self](const AppException& error) {
               if (self) showErrorSnack(self, error.toExceptionPtr());
           });
}

void CommentBubble::contextMenuEvent(QContextMenuEvent* event) {
    if (!hasActions()) return;
    event->accept();
    showActions();
}

void CommentBubble::showActions() {
    if (!hasActions()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(4);
    const std::optional<ReactionType> mine = myReaction();
    for (ReactionType type : kReactionOrder) tiles->addWidget(new ReactionTile(type, mine == type, content));
    column->addLayout(tiles);
    QList<QWidget*> rows;
    auto* copy = new TlActionRow(kCopyIcon, l10n.copyText(), TlTone::gray);
    connect(copy, &QAbstractButton::clicked, copy, [copy] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(copy)) route->close(QStringLiteral("copy"));
    });
    rows.append(copy);
    if (isMine()) {
        auto* remove = new TlActionRow(TlIcons::deleteIcon, l10n.deleteComment(), TlTone::red, true);
        connect(remove, &QAbstractButton::clicked, remove, [remove] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(remove)) route->close(QStringLiteral("delete"));
        });
        rows.append(remove);
    }
    column->addWidget(new TlSheetList(rows, true, content));
    auto* sheet = new TlSheet(QString(), {.child = content});
    QPointer<CommentBubble> self(this);
    runFor(this, holding(m_busy, showTlSheet<QString>(this, sheet)), [self](std::optional<QString> action) {
        if (self && action) self->runAction(*action);
    });
}

void CommentBubble::runAction(const QString& action) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<CommentBubble> self(this);
    const auto failed = [self](const AppException& error) {
        if (self) showErrorSnack(self, error.toExceptionPtr());
    };
    if (action == u"copy") {
        QApplication::clipboard()->setText(commentPlainText(m_comment->rawContent));
        showTlToast(this, l10n.copied(), true);
    } else if (action == u"delete") {
        // The bubble keeps its comment while the question is open (the token lives as long as the work).
        auto work = [](QPointer<CommentBubble> self, Container* container, TaskKey key, TaskComment comment,
                       std::shared_ptr<char> busy) -> QCoro::Task<> {
            Q_UNUSED(busy);
            const AppLocalizations& l10n = tlCatalogue(self);
            const bool confirmed = co_await showTlConfirm(self, l10n.delete_(), l10n.deleteCommentTitle(),
                                                          {.icon = TlIcons::deleteIcon, .destructive = true});
            if (!confirmed || !self) co_return;
            co_await container->notifier(commentsProvider(key)).remove(comment);
        };
        runFor(this, work(self, &m_container, m_key, m_comment, m_busy), [] {}, failed);
    } else if (action.startsWith(u"react:")) {
        if (const std::optional<ReactionType> type = reactionTypeFromWire(action.mid(6))) react(*type);
    }
}

void CommentBubble::flash() {
    m_highlight = 1;
    m_flashPending = true;
    update();
    if (isVisible()) showEvent(nullptr);
}

void CommentBubble::showEvent(QShowEvent* event) {
    if (event) QWidget::showEvent(event);
    if (!m_flashPending) return;
    m_flashPending = false;
    QPointer<CommentBubble> self(this);
    QTimer::singleShot(1600, this, [this] {
        if (TlTheme::of(this).reduceMotion()) {
            m_highlight = 0;
            update();
            return;
        }
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(900);
        m_fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_highlight = v.toReal();
            update();
        });
        m_fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void CommentBubble::paintEvent(QPaintEvent*) {
    if (m_highlight <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    p.fillPath(tlRoundedPath(QRectF(rect()).adjusted(-6, 0, 6, 0), 16), tlWithAlpha(colors.primarySoft, m_highlight));
}

// ---- section ----

namespace {

// Spacing between two bubbles of the thread.
constexpr int kRowSpacing = 6;
// How long one idle step binds bubbles ahead of the view (at least one), so that a frame that comes while
// it runs waits at most about this long.
constexpr qint64 kFillStepMs = 4;
// A step that waits for the frame of a change starts at the latest this long after it, should no frame come.
constexpr int kFillFallbackMs = 50;

// The place of a thread's bubbles: as tall as its rows at its width, the bubbles set at their rows' places by
// the section (no layout, so a bubble coming or going does not lay the others out again).
class CommentRowsArea : public QWidget {
public:
    CommentRowsArea(std::function<int(int)> heightFor, std::function<void()> resized, std::function<void()> painted,
                    QWidget* parent)
        : QWidget(parent), m_heightFor(std::move(heightFor)), m_resized(std::move(resized)),
          m_painted(std::move(painted)) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Growing or shrinking as rows below the view are measured repaints nothing in view: the bubbles
        // that move repaint themselves.
        setAttribute(Qt::WA_StaticContents);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_heightFor(width); }
    QSize sizeHint() const override { return {0, m_heightFor(width())}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { m_resized(); }
    void paintEvent(QPaintEvent*) override { m_painted(); }

private:
    std::function<int(int)> m_heightFor;
    std::function<void()> m_resized;
    std::function<void()> m_painted;
};

}  // namespace

CommentsSection::CommentsSection(Container& container, TaskKey key, std::optional<QString> revealId, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_revealId(std::move(revealId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    m_heading = new TlLabel(QString(), this);
    m_heading->setStyleRole(&TlTextTheme::titleSmall, &TlColors::text);
    column->addWidget(m_heading);
    m_list = new QVBoxLayout();
    m_list->setSpacing(6);
    column->addLayout(m_list);
    m_rowsArea = new CommentRowsArea(
        [this](int width) { return rowsHeight(width); }, [this] { placeRows(); },
        [this] {
            // The frame is painted: the step that waited for it runs once the events waiting are done.
            if (m_fillAfterPaint) {
                m_fillAfterPaint = false;
                m_fill->start(0);
            }
        },
        this);
    m_fill = new QTimer(this);
    m_fill->setSingleShot(true);
    connect(m_fill, &QTimer::timeout, this, [this] {
        m_fillAfterPaint = false;
        placeRows(true);
    });
    m_list->addWidget(m_rowsArea);
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

CommentsSection::~CommentsSection() {
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
}

QString CommentsSection::headingText() const {
    return m_heading->text();
}

QList<CommentBubble*> CommentsSection::bubbles() const {
    return m_order;
}

void CommentsSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<TaskComment>> state = m_watcher->watch(commentsProvider(m_key));
    const AsyncValue<QList<TaskMember>> members = m_watcher->watch(projectMembersProvider(m_key.projectId));
    QStringList names;
    if (members.hasValue()) {
        for (const TaskMember& member : members.value()) names.append(member->name);
    }
    const QList<TaskComment> comments = state.hasValue() ? state.value() : QList<TaskComment>();
    m_heading->setText(comments.isEmpty() ? l10n.comments() : l10n.commentsWithCount(int(comments.size())));
    delete m_state;
    m_state = nullptr;
    if (!state.hasValue()) {
        if (state.hasError()) {
            auto* retry = new TlButton(errorMessage(l10n, state.error()), TlButtonVariant::ghost, this);
            retry->setLeadingIcon(TlIcons::refresh);
            connect(retry, &QAbstractButton::clicked, this, [this] { m_container.invalidate(*commentsProvider(m_key)); });
            m_state = retry;
        } else {
            auto* holder = new QWidget(this);
            auto* line = new QHBoxLayout(holder);
            line->addStretch(1);
            line->addWidget(new TlSpinner(24, holder));
            line->addStretch(1);
            m_state = holder;
        }
    } else if (comments.isEmpty()) {
        auto* empty = new TlLabel(l10n.noCommentsYet(), this);
        empty->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
        empty->setWrapping(true);
        m_state = empty;
    }
    if (m_state) m_list->insertWidget(0, m_state);
    if (!state.hasValue()) return;  // a reload keeps the earlier bubbles

    // Rows keep their measured height, and bubbles are kept, for comments that did not change; the others
    // are estimated and made again.
    const bool namesChanged = names != m_names;
    m_names = names;
    QHash<QString, Row> known;
    for (const Row& row : std::as_const(m_rows)) known.insert(row.comment->id, row);
    QList<Row> rows;
    rows.reserve(comments.size());
    QSet<QString> ids;
    for (const TaskComment& comment : comments) {
        ids.insert(comment->id);
        const auto same = known.constFind(comment->id);
        if (same != known.cend() && !namesChanged && same->comment == comment) {
            rows.append(*same);
            continue;
        }
        Row row{.comment = comment};
        row.textLength = int(comment->isDeleted ? l10n.commentDeleted().size() : comment.text().size());
        row.height = estimatedHeight(row, m_rowsWidth);
        rows.append(row);
        // A changed comment is shown again in its own bubble, which keeps the focus and a selection of it.
        if (CommentBubble* bubble = m_bubbles.value(comment->id)) bubble->bind(comment, m_names);
    }
    for (auto it = m_bubbles.begin(); it != m_bubbles.end();) {
        if (ids.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = m_bubbles.erase(it);
        }
    }
    m_rows = std::move(rows);
    m_rowsArea->updateGeometry();
    if (m_revealId && !m_revealed) {
        for (const Row& row : std::as_const(m_rows)) {
            if (row.comment->id != *m_revealId) continue;
            CommentBubble* bubble = m_bubbles.value(row.comment->id);
            if (!bubble) {
                bubble = new CommentBubble(m_container, m_key, row.comment, m_names, m_rowsArea);
                m_bubbles.insert(row.comment->id, bubble);
            }
            m_revealTarget = bubble;
        }
    }
    placeRows();
    if (m_revealTarget && !m_revealed) reveal(m_revealTarget);
}

int CommentsSection::estimatedHeight(const Row& row, int width) const {
    // The bubble's own margins and header line, the text's lines at the width inside the box, its files
    // and its line of reactions. A bubble that is made measures the real height.
    if (!m_metrics) {
        const QFontMetricsF header(tlFont(12.5, 400));
        const QFontMetricsF body(tlFont(14.5, 400));
        m_metrics = {std::ceil(header.lineSpacing()), std::ceil(body.lineSpacing()), body.averageCharWidth()};
    }
    qreal height = 8 + 24 + m_metrics->headerLine;
    if (row.textLength > 0) {
        const qreal textWidth = std::max(40, width - 34 - 8 - 32);
        const int lines = std::max(1, int(std::ceil(row.textLength * m_metrics->charWidth / textWidth)));
        height += 6 + lines * m_metrics->bodyLine;
    }
    height += row.comment->attachments.size() * (6 + 58);
    if (!row.comment->isDeleted && !row.comment->reactions.isEmpty()) height += 4 + 26;
    return int(std::ceil(height));
}

int CommentsSection::rowsHeight(int width) const {
    if (m_rows.isEmpty()) return 0;
    int height = kRowSpacing * int(m_rows.size() - 1);
    for (const Row& row : m_rows) height += width == m_rowsWidth ? row.height : estimatedHeight(row, width);
    return height;
}

QScrollArea* CommentsSection::scrollArea() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) return scroll;
    }
    return nullptr;
}

void CommentsSection::placeRows(bool fillAhead) {
    if (m_placing) return;
    // A view moved to keep its first row in place may show rows not yet made: a few passes settle it.
    for (int pass = 0; pass < 3 && placeRowsOnce(fillAhead && pass == 0); ++pass) {
    }
}

void CommentsSection::scheduleFill(bool afterFrame, bool viewChanged) {
    if (afterFrame) {
        // The step comes after the frame that shows the change, so that it never delays it; when rows in view
        // were just given their bubbles, a step due at once (after the frame before) waits for this frame too.
        m_fillAfterPaint = true;
        if (!m_fill->isActive() || (viewChanged && m_fill->interval() < kFillFallbackMs)) m_fill->start(kFillFallbackMs);
        return;
    }
    m_fillAfterPaint = false;
    m_fill->start(0);
}

bool CommentsSection::placeRowsOnce(bool fillAhead) {
    // A section not yet standing anywhere waits for its place (a scroll area it is put in shows only a part).
    if (!parentWidget()) return false;
    const QScopedValueRollback guard(m_placing, true);
    QScrollArea* scroll = followScrollArea();
    const int width = m_rowsArea->width();
    fitRowsToWidth(width);
    RowsView rows = viewOfRows(scroll, width);
    // The first row in view keeps its place on the screen while rows above it change their height.
    int anchor = 0;
    while (anchor + 1 < m_rows.size() && rows.tops[anchor] + m_rows[anchor].height <= rows.view.top()) ++anchor;
    const int anchorTop = m_rows.isEmpty() ? 0 : rows.tops[anchor];

    RowBubbles bubbles = sortBubbles(rows);
    giveBubbles(bubbles, fillAhead);
    if (!setBubblesAtRows(rows, bubbles.at)) return false;
    m_rowsArea->updateGeometry();
    if (!scroll || m_rows.isEmpty() || rows.tops[anchor] == anchorTop) return false;
    QScrollBar* bar = scroll->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + rows.tops[anchor] - anchorTop);
    return bar->value() != before;
}

QScrollArea* CommentsSection::followScrollArea() {
    QScrollArea* scroll = scrollArea();
    if (scroll != m_scroll) {
        if (m_scroll) m_scroll->verticalScrollBar()->disconnect(this);
        m_scroll = scroll;
        if (scroll) {
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
            connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeRows(); });
        }
    }
    return scroll;
}

void CommentsSection::fitRowsToWidth(int width) {
    if (width == m_rowsWidth) return;
    // Heights are for one width: a new width estimates them again, and the bubbles in view measure theirs.
    m_rowsWidth = width;
    for (Row& row : m_rows) {
        row.height = estimatedHeight(row, width);
        row.measured = false;
    }
}

QList<int> CommentsSection::rowTops() const {
    QList<int> tops(m_rows.size());
    int y = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        tops[i] = y;
        y += m_rows[i].height + kRowSpacing;
    }
    return tops;
}

CommentsSection::RowsView CommentsSection::viewOfRows(QScrollArea* scroll, int width) {
    RowsView rows;
    rows.scroll = scroll;
    rows.width = width;
    rows.tops = rowTops();
    // What is in view (the whole area outside a scroll area), and a page more on each side: the rows in view
    // have their bubbles before the frame paints, those of the pages around it are made or re-bound a few
    // at a time while the window is idle, so that a page step finds its bubbles ready.
    rows.view = m_rowsArea->rect();
    if (scroll) {
        rows.view = QRect(m_rowsArea->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
    }
    const int viewTop = rows.view.top();
    const int reach = rows.view.height();
    rows.from = scroll ? viewTop - reach : std::numeric_limits<int>::min();
    rows.to = scroll ? rows.view.bottom() + reach : std::numeric_limits<int>::max();
    if (viewTop != m_lastViewTop) m_direction = viewTop > m_lastViewTop ? 1 : -1;
    m_lastViewTop = viewTop;
    return rows;
}

CommentsSection::RowBubbles CommentsSection::sortBubbles(const RowsView& rows) {
    const QList<int>& tops = rows.tops;
    const QRect& view = rows.view;
    const int viewTop = view.top();
    QWidget* focus = QApplication::focusWidget();
    // Each row's bubble; bubbles whose rows are out of reach are spare (a bubble that holds the focus, has
    // its actions open or flashes as the comment to reveal is not), to be bound to the rows coming into it.
    RowBubbles bubbles;
    bubbles.at = QList<CommentBubble*>(m_rows.size(), nullptr);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const bool inReach = rows.width > 0 && tops[i] + row.height > rows.from && tops[i] <= rows.to;
        CommentBubble* bubble = m_bubbles.take(row.comment->id);
        bubbles.at[i] = bubble;
        if (bubble) {
            const bool held = bubble == m_revealTarget || bubble->isBusy() || (focus && bubble->isAncestorOf(focus));
            if (!inReach && !held) bubbles.spare.append(i);
        } else if (inReach) {
            const bool inView = !rows.scroll || (tops[i] + row.height > viewTop && tops[i] <= view.bottom());
            (inView ? bubbles.now : bubbles.ahead).append(i);
        }
    }
    qDeleteAll(m_bubbles);  // of comments no longer in the thread (none: the thread's changes drop them)
    // Rows ahead in the direction of scrolling first, nearest first.
    std::stable_sort(bubbles.ahead.begin(), bubbles.ahead.end(), [&](int a, int b) {
        const auto rank = [&](int i) {
            const bool below = tops[i] >= viewTop;
            const int distance = below ? tops[i] - view.bottom() : viewTop - (tops[i] + m_rows[i].height);
            return std::pair((below ? 1 : -1) == m_direction ? 0 : 1, distance);
        };
        return rank(a) < rank(b);
    });
    // Spares farthest from the view are bound first.
    std::sort(bubbles.spare.begin(), bubbles.spare.end(),
              [&](int a, int b) { return std::abs(tops[a] - viewTop) > std::abs(tops[b] - viewTop); });
    return bubbles;
}

void CommentsSection::giveBubbles(RowBubbles& bubbles, bool fillAhead) {
    int spareNext = 0;
    const auto give = [&](int i) {
        Row& row = m_rows[i];
        CommentBubble* bubble = nullptr;
        if (spareNext < bubbles.spare.size()) {
            const int old = bubbles.spare[spareNext++];
            bubble = bubbles.at[old];
            bubbles.at[old] = nullptr;
            bubble->bind(row.comment, m_names);
        } else {
            bubble = new CommentBubble(m_container, m_key, row.comment, m_names, m_rowsArea);
        }
        bubbles.at[i] = bubble;
        row.measured = false;
    };
    for (int i : std::as_const(bubbles.now)) give(i);
    int done = 0;
    if (fillAhead) {
        QElapsedTimer spent;
        spent.start();
        while (done < bubbles.ahead.size() && (done == 0 || spent.elapsed() < kFillStepMs)) give(bubbles.ahead[done++]);
    }
    if (done < bubbles.ahead.size() || (!fillAhead && spareNext < bubbles.spare.size())) {
        scheduleFill(!fillAhead, !bubbles.now.isEmpty());
    } else {
        // Everything within reach has its bubble: the spares left are not needed (dropped in an idle step).
        for (int k = spareNext; k < bubbles.spare.size(); ++k) {
            delete bubbles.at[bubbles.spare[k]];
            bubbles.at[bubbles.spare[k]] = nullptr;
        }
    }
}

bool CommentsSection::setBubblesAtRows(RowsView& rows, const QList<CommentBubble*>& at) {
    const int width = rows.width;
    bool changed = false;
    QHash<QString, CommentBubble*> kept;
    QList<CommentBubble*> order;
    QList<int> placed;
    for (int i = 0; i < m_rows.size(); ++i) {
        CommentBubble* bubble = at[i];
        if (!bubble) continue;
        Row& row = m_rows[i];
        if (!row.measured && width > 0) {
            const int height = bubble->heightForWidth(width);
            if (height != row.height) changed = true;
            row.height = height;
            row.measured = true;
        }
        kept.insert(row.comment->id, bubble);
        order.append(bubble);
        placed.append(i);
    }
    m_bubbles = std::move(kept);
    if (changed) rows.tops = rowTops();
    const bool newOrder = order != m_order;
    m_order = std::move(order);
    for (int k = 0; k < m_order.size(); ++k) {
        CommentBubble* bubble = m_order[k];
        bubble->setGeometry(0, rows.tops[placed[k]], width, m_rows[placed[k]].height);
        if (bubble->isHidden()) bubble->show();
    }
    // Tab goes through the bubbles in the thread's order, whenever each was made.
    if (newOrder) {
        QWidget* before = m_rowsArea;
        for (CommentBubble* bubble : std::as_const(m_order)) {
            QWidget::setTabOrder(before, bubble);
            before = bubble;
        }
    }
    return changed;
}

void CommentsSection::reveal(CommentBubble* bubble) {
    m_revealed = true;
    ++m_revealCount;
    bubble->flash();
    QPointer<CommentBubble> target(bubble);
    QTimer::singleShot(0, this, [this, target] {
        QScrollArea* scroll = scrollArea();
        if (!target || !scroll || !scroll->widget()) return;
        QScrollBar* bar = scroll->verticalScrollBar();
        // Where the comment stands once the rows on the way have their measured heights.
        const auto goal = [scroll, bar, target] {
            const int top = target->mapTo(scroll->widget(), QPoint(0, 0)).y();
            return std::clamp(top - int(scroll->viewport()->height() * 0.2), bar->minimum(), bar->maximum());
        };
        if (TlTheme::of(this).reduceMotion()) {
            bar->setValue(goal());
            return;
        }
        auto* motion = new QPropertyAnimation(bar, "value", bar);
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1, 1));
        motion->setEasingCurve(curve);
        motion->setDuration(420);
        motion->setStartValue(bar->value());
        motion->setEndValue(goal());
        connect(motion, &QAbstractAnimation::finished, this, [bar, target, goal] {
            if (target) bar->setValue(goal());
        });
        motion->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void CommentsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeRows();
    // The thread is read again when the window comes back to the front.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

bool CommentsSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::WindowDeactivate) m_windowWasInactive = true;
        if (event->type() == QEvent::WindowActivate && m_windowWasInactive) {
            m_windowWasInactive = false;
            m_container.invalidate(*commentsProvider(m_key));
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen
