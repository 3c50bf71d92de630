/*
 * Draws the card in which a comment is written and sends it with its mentions and attached files.
 * Edits and file changes end in sync(), which works out what is enabled from the text, m_files and
 * m_sending. send() raises m_sending, posts through the task's comments notifier and empties the
 * composer only on success. File picking and sending finish later, so their callbacks hold a
 * QPointer and do nothing once the composer is gone.
 */
#include "features/tasks/presentation/panel/comment_composer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/composer_drafts.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_mention_suggestions.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/auth/application/signed_in_user.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/comments_logic.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAttachIcon{0xe226};
constexpr int kSuggestionLimit = 5;

// An attached file waiting to be sent: its name and a remove button.
class FileChip : public QWidget {
public:
    // The chip does not act on its button: `remove` is public, and rebuildFiles() connects it. The
    // button has no tooltip text until setName() is called.
    explicit FileChip(QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 2, 2, 2);
        row->setSpacing(2);
        m_label = new TlLabel(QString(), this);
        m_label->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text);
        m_label->setMaximumWidth(180);
        row->addWidget(m_label);
        remove = new TlIconButton(TlIcons::close, QString(), 26, this);
        remove->setStyle(TlIconButtonStyle::ghost);
        row->addWidget(remove);
        setFixedHeight(34);
    }
    // The button shows only an icon, so its tooltip and accessible name carry the file name, which
    // tells several chips apart.
    void setName(const QString& name) {
        m_label->setText(name);
        const QString tip = tlCatalogue(this).cpdComposerAttachRemove(name);
        remove->setToolTip(tip);
        remove->setAccessibleName(tip);
    }
    TlIconButton* remove;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // The half-pixel inset keeps the smoothed edge inside the widget. A radius of 17 is half
        // the fixed height of 34, so the ends are round.
        p.fillPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17), colors.surface2);
    }

private:
    TlLabel* m_label;
};

}  // namespace

// The order of construction matters: the suggestions need the field's editor, the people callback
// needs the watcher, and sync() needs the field, both buttons and the spinner.
CommentComposer::CommentComposer(Container& container, TaskKey key, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 14);
    column->setSpacing(6);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A chip of 34 with margins of 4 above and below takes 42 of the 48, which leaves 6 towards
    // the horizontal scroll bar.
    scroll->setFixedHeight(48);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_strip = scroll;
    auto* chips = new QWidget();
    chips->setAutoFillBackground(false);
    m_chips = new QHBoxLayout(chips);
    m_chips->setContentsMargins(0, 4, 0, 4);
    m_chips->setSpacing(6);
    // The stretch takes up the spare width, so the chips stay packed at the left.
    m_chips->addStretch(1);
    tlSetScrollContent(scroll, chips);
    m_strip->hide();
    column->addWidget(m_strip);

    auto* input = new QHBoxLayout();
    input->setSpacing(8);
    m_attach = new TlIconButton(kAttachIcon, l10n.attachFile(), 36, this);
    m_attach->setStyle(TlIconButtonStyle::ghost);
    m_attach->setIconColorRole(&TlColors::text2);
    connect(m_attach, &QAbstractButton::clicked, this, &CommentComposer::attach);
    // Bottom alignment keeps the buttons level with the lower edge of the field when it is taller
    // than they are.
    input->addWidget(m_attach, 0, Qt::AlignBottom);
    // The field says how a comment goes: Ctrl+Return sends it (Return alone starts a new line).
    m_field = new TlTextArea(l10n.commentHint() + QStringLiteral(" \u00b7 ") + l10n.deskCpdSendHint(), 1, 5, this);
    m_field->editor()->setAccessibleName(l10n.commentHint());
    m_field->editor()->setAccessibleDescription(l10n.deskCpdSendHint());
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut. Both
    // work only while the editor itself has the focus.
    for (const QKeySequence& keys : {QKeySequence(Qt::ControlModifier | Qt::Key_Return),
                                     QKeySequence(Qt::ControlModifier | Qt::Key_Enter)}) {
        auto* sendKey = new QShortcut(keys, m_field->editor(), this, &CommentComposer::send, Qt::WidgetShortcut);
        Q_UNUSED(sendKey);
    }
    input->addWidget(m_field, 1, Qt::AlignBottom);
    m_send = new TlIconButton(TlIcons::arrowUpward, l10n.sendComment(), 36, this);
    m_send->setStyle(TlIconButtonStyle::accent);
    connect(m_send, &QAbstractButton::clicked, this, &CommentComposer::send);
    input->addWidget(m_send, 0, Qt::AlignBottom);
    m_spinner = new TlSpinner(18, m_send);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the spinner in the button: (36 - 18) / 2 = 9.
    m_spinner->move(9, 9);
    m_spinner->hide();
    column->addLayout(input);

    connect(m_field, &TlTextArea::edited, this, [this](const QString& text) {
        // The excess is cut from the end, not at the caret, so a paste in the middle of a full
        // text pushes out its tail. The caret is read before setText() replaces the text and is
        // clamped to the new length. The length counts UTF-16 units, as QString does.
        if (text.size() > kCommentMaxLength) {
            QPlainTextEdit* edit = m_field->editor();
            const int caret = std::min(edit->textCursor().position(), kCommentMaxLength);
            m_field->setText(text.left(kCommentMaxLength));
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(caret);
            edit->setTextCursor(cursor);
        }
        sync();
    });
    // The people "@" offers, over the chips and the field.
    m_suggestions = new TlMentionSuggestions(m_field->editor(), kSuggestionLimit, this);
    column->insertWidget(0, m_suggestions);
    // Picks are collected in order; send() passes them along with the text and clears them after a
    // successful post.
    connect(m_suggestions, &TlMentionSuggestions::picked, this,
            [this](const TlMentionPerson& person) { m_mentions.append({person.name, person.id}); });
    m_watcher = new StateWatcher(m_container, this, [this] { m_suggestions->refresh(); });
    // Members are only watched while a mention is being typed.
    m_suggestions->setPeople([this] {
        QList<TlMentionPerson> people;
        // While the members have no value the list is empty; the watcher's callback refreshes the
        // suggestions when that changes.
        const AsyncValue<QList<TaskMember>> members = m_watcher->watch(projectMembersProvider(m_key.projectId));
        if (members.hasValue())
            for (const TaskMember& member : members.value())
                people.append({.id = member->teamMemberId, .name = member->name, .avatarUrl = member->avatarUrl});
        return people;
    });
    // What is typed stays as the task's draft until it is sent, across a new panel and a new sign-in.
    if (const std::optional<AuthUser> user = signedInUser(m_container))
        m_field->keepDraft({m_container.read(composerDraftsProvider), (*user)->id, QStringLiteral("comment:") + m_key.taskId});
    // Runs after keepDraft(), so that a draft already put into the field counts towards enabling
    // the send button.
    sync();
}

CommentComposer::~CommentComposer() = default;

std::optional<QString> CommentComposer::query() const {
    return m_suggestions->query();
}

QStringList CommentComposer::suggestions() const {
    return m_suggestions->shownNames();
}

TlSuggestionKeys* CommentComposer::suggestionKeys() const {
    return m_suggestions->keys();
}

// Hands the person to the suggestions widget; neither the field nor m_mentions is touched directly
// here.
void CommentComposer::insertMention(const QString& name, const QString& teamMemberId) {
    m_suggestions->pick({.id = teamMemberId, .name = name});
}

// An empty pick leaves the attached files as they were.
void CommentComposer::attach() {
    QPointer<CommentComposer> self(this);
    runFor(this, pickFiles(this, m_container), [self](QList<PickedFile> picked) {
        if (self && !picked.isEmpty()) self->addFiles(picked);
    });
}

// New files go after the existing ones, so a chip's position stays the file's index in m_files,
// which removal relies on.
void CommentComposer::addFiles(const QList<PickedFile>& files) {
    m_files.append(files);
    rebuildFiles();
    sync();
}

// The range check also covers the -1 that indexOf() gives for a chip no longer in the row. Nothing
// is removed during a send, because the list then belongs to the comment on its way.
void CommentComposer::removeFileAt(int index) {
    if (index < 0 || index >= m_files.size() || m_sending) return;
    m_files.removeAt(index);
    rebuildFiles();
    sync();
}

// Must follow every change to m_files. The chip keeper is made on first use, so m_fileChips is
// null until then.
void CommentComposer::rebuildFiles() {
    // One chip per file, kept by the file, before the trailing stretch: a removal leaves the others.
    if (!m_fileChips) m_fileChips = new TlKeyedChildren(m_chips);
    QStringList keys;
    for (const PickedFile& file : std::as_const(m_files)) keys.append(file.fileName());
    m_fileChips->sync(
        keys,
        [this](qsizetype) {
            auto* chip = new FileChip;
            // The index is looked up at the click, not stored: with files a, b and c, removing a
            // moves c from 2 to 1.
            connect(chip->remove, &QAbstractButton::clicked, this,
                    [this, chip] { removeFileAt(int(m_fileChips->widgets().indexOf(chip))); });
            return chip;
        },
        [this, &keys](QWidget* w, qsizetype i) {
            // The cast holds because the factory above makes nothing but FileChip.
            auto* chip = static_cast<FileChip*>(w);
            chip->setName(keys.at(i));
            chip->remove->setEnabled(!m_sending);
        });
    m_strip->setVisible(!m_files.isEmpty());
}

// Can be called at any time after construction, since it only derives the controls from current
// state. Blanks alone leave the send button disabled; blanks with one file enable it.
void CommentComposer::sync() {
    const bool hasText = !m_field->text().trimmed().isEmpty();
    m_send->setEnabled(!m_sending && (hasText || !m_files.isEmpty()));
    m_attach->setEnabled(!m_sending);
    m_field->setEnabled(!m_sending);
    m_spinner->setVisible(m_sending);
    m_send->setIcon(m_sending ? TlIcon() : TlIcons::arrowUpward);
    // Chips exist only after rebuildFiles() has run once, hence the empty list for a null
    // m_fileChips.
    for (QWidget* w : m_fileChips ? m_fileChips->widgets() : QList<QWidget*>()) {
        if (auto* chip = dynamic_cast<FileChip*>(w)) chip->remove->setEnabled(!m_sending);
    }
}

// The shortcuts call this without going through the button, so the conditions under which sync()
// disables it are tested again here.
void CommentComposer::send() {
    if (m_sending || (m_field->text().trimmed().isEmpty() && m_files.isEmpty())) return;
    const QWidget* focus = QApplication::focusWidget();
    // Must be read before sync(), which disables the field and may thereby move the focus.
    const bool hadFocus = focus && isAncestorOf(focus);
    m_sending = true;
    sync();
    // The disabled controls pass the keyboard focus on; where it went is noted so that it comes back to the
    // field afterwards, unless the person has moved it since.
    QPointer<QWidget> movedTo = hadFocus ? QApplication::focusWidget() : nullptr;
    QPointer<CommentComposer> self(this);
    // Uses self without a check, so callers test it first. Focus goes to the field if it is
    // nowhere, where disabling sent it, or still inside the composer; anywhere else it is left
    // alone.
    const auto refocus = [self, hadFocus, movedTo] {
        if (!hadFocus || !self->isVisible()) return;
        QWidget* now = QApplication::focusWidget();
        if (!now || now == movedTo || self->isAncestorOf(now)) self->m_field->editor()->setFocus(Qt::OtherFocusReason);
    };
    // Blanks are trimmed only for the emptiness test; the text is posted as typed. One copy serves
    // both the post and the draft, so both refer to the same text.
    const QString text = m_field->text();
    runFor(this,
           sendThenForgetDraft(m_container.notifier(commentsProvider(m_key)).post(text, m_files, m_mentions),
                               m_field->draftPlace(), text),
           [self, refocus] {
               if (!self) return;
               // m_sending must fall before sync(), and sync() must run before refocus(), because
               // a disabled field cannot take the focus.
               self->m_sending = false;
               self->m_mentions.clear();
               self->m_files.clear();
               self->m_field->setText(QString());
               self->rebuildFiles();
               self->sync();
               refocus();
           },
           [self, refocus](const AppException& error) {
               if (!self) return;
               // Text, files and mentions stay in place after a failure, so the same comment can
               // be sent again.
               self->m_sending = false;
               self->sync();
               refocus();
               showErrorSnack(self, error.toExceptionPtr());  // the size refusal reads "too large"
           });
}

void CommentComposer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    // The inset leaves room for the shadow inside the widget. The layout margins count from the
    // widget's edge, so the content sits 14 - 6 = 8 inside the card at the sides and 10 - 4 = 6 at
    // the top.
    const QRectF card = QRectF(rect()).adjusted(6, 4, -6, -6);
    // The shadows come first so that the fill covers whatever part of them falls under the card.
    tlPaintShadows(p, card, 16, colors.shadowMd);
    const QPainterPath shape = tlRoundedPath(card, 16);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawPath(shape);
}

}  // namespace tallowen
