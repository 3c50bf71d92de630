/*
 * Turns typing, picked people, picked files and a reply target into one posted update. Edits,
 * caret moves and state changes go through the watcher to rebuild(), which works out the
 * suggestions, the reply banner and the send button anew from the members, so handlers change a
 * member first and then ask for a rebuild. The file chips are the exception: rebuildFiles() syncs
 * them separately. send() hands text, files, mentioned people and reply id to the project's
 * updates controller, and m_sending blocks a second post until that one succeeds or fails.
 */
#include "desktop/widgets/updates/update_composer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/state/composer_drafts.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_suggestion_keys.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/signed_in_user.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "features/tasks/application/comments_logic.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace composer_icon {
constexpr TlIcon attach{0xe226}, reply{0xe15e};
}  // namespace composer_icon

// One dense suggestion row: avatar, name and e-mail.
class SuggestionRow : public TlButtonBase {
public:
    explicit SuggestionRow(QWidget* parent = nullptr) : TlButtonBase(1, parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(8);
        m_avatar = new TlAvatar(QString(), 26);
        // The avatar and both labels let the mouse through, so hover and clicks anywhere on the
        // row reach the button itself.
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(m_name);
        m_email = new TlLabel;
        m_email->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
        m_email->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(m_email);
        row->addLayout(texts, 1);
        // Without a focus policy a click on a row leaves the focus in the text field, where the
        // typing goes on.
        setFocusPolicy(Qt::NoFocus);
    }
    // Refills an existing row as well as a new one, because the keyed list keeps a row for as long
    // as its person is offered. Without an e-mail the second label is hidden and the name stands
    // alone.
    void setPerson(const UpdatePerson& value) {
        person = value;
        m_avatar->setName(value.name);
        if (value.avatarUrl) m_avatar->setImageUrl(*value.avatarUrl);
        m_name->setText(value.name);
        m_email->setText(value.email.value_or(QString()));
        m_email->setVisible(value.email.has_value());
        // paintEvent() doesn't draw this text; it names the button, which Qt's accessibility
        // support reads.
        setText(value.name);
    }
    UpdatePerson person;

private:
    TlAvatar* m_avatar;
    TlLabel* m_name;
    TlLabel* m_email;

protected:
    // Paints only the background, and only for the row under the mouse or the current suggestion.
    // The avatar and labels are child widgets and paint themselves.
    void paintEvent(QPaintEvent*) override {
        if (!underMouse() && !tlIsCurrentSuggestion(this)) return;
        QPainter p(this);
        p.fillRect(rect(), TlContext::tl(this).surface2);
    }
};

}  // namespace

UpdateComposer::UpdateComposer(Container& container, QString projectId, std::function<void()> cancelReply,
                               std::function<void()> afterPost, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_cancelReply(std::move(cancelReply)),
      m_afterPost(std::move(afterPost)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 12);
    auto* box = new TlOutlineBox(14);  // the rounded box around the composer's parts
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_suggestionBox = new QWidget;
    auto* suggestionColumn = new QVBoxLayout(m_suggestionBox);
    suggestionColumn->setContentsMargins(0, 4, 0, 0);
    suggestionColumn->setSpacing(0);
    auto* rows = new QWidget;
    m_suggestionRows = new QVBoxLayout(rows);
    m_suggestionRows->setContentsMargins(0, 0, 0, 4);
    m_suggestionRows->setSpacing(0);
    suggestionColumn->addWidget(rows);
    suggestionColumn->addWidget(new TlDivider);
    m_suggestionBox->hide();
    column->addWidget(m_suggestionBox);

    m_replyBanner = new QWidget;
    auto* banner = new QHBoxLayout(m_replyBanner);
    banner->setContentsMargins(12, 6, 6, 0);
    banner->setSpacing(6);
    auto* replyIcon = new TlIconButton(composer_icon::reply, QString(), 20);
    // This button serves as a plain picture beside the label, so it can be neither clicked nor
    // focused.
    replyIcon->setEnabled(false);
    replyIcon->setFocusPolicy(Qt::NoFocus);
    banner->addWidget(replyIcon);
    m_replyLabel = new TlLabel;
    m_replyLabel->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    // With the horizontal size ignored, a long name can't force the whole composer wider.
    m_replyLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    banner->addWidget(m_replyLabel, 1);
    m_replyClose = new TlIconButton(TlIcons::close, QString(), 24);
    m_replyClose->setIconSize(16);
    // Closing only reports to the owner. The banner goes away when m_reply is emptied through
    // setReplyTarget(), so the owner's reply target and this one stay in step.
    connect(m_replyClose, &TlIconButton::clicked, this, [this] {
        if (m_cancelReply) m_cancelReply();
    });
    banner->addWidget(m_replyClose);
    m_replyBanner->hide();
    column->addWidget(m_replyBanner);

    m_fileBox = new QWidget;
    new TlWrapLayout(m_fileBox, 6, 6);
    m_fileBox->layout()->setContentsMargins(12, 8, 12, 0);
    m_fileBox->hide();
    column->addWidget(m_fileBox);

    auto* input = new QHBoxLayout;
    input->setContentsMargins(6, 4, 6, 6);
    input->setSpacing(6);
    m_attach = new TlIconButton(composer_icon::attach, QString(), 34);
    connect(m_attach, &TlIconButton::clicked, this, [this] {
        runFor(this, pickFiles(this, m_container), [this](QList<PickedFile> picked) { addFiles(picked); });
    });
    input->addWidget(m_attach, 0, Qt::AlignBottom);
    m_text = new TlTextArea(QString(), 1, 6);
    m_text->editor()->installEventFilter(this);
    // Installed after the composer's own filter, so it sees the keys first while suggestions show.
    m_keys = new TlSuggestionKeys(m_text->editor(), this);
    connect(m_keys, &TlSuggestionKeys::picked, this, [this](int index) {
        if (index >= 0 && index < m_suggestions.size()) mention(m_suggestions.at(index));
    });
    connect(m_keys, &TlSuggestionKeys::dismissed, this, [this] {
        const int caret = m_text->editor()->textCursor().position();
        // Remembers which "@" was dismissed by its position: in "hi @an" with the caret at 6 the
        // search runs back from 5 and stores 3. The caret > 0 test matters because lastIndexOf()
        // takes -1 as "from the last character", which would find an "@" behind the caret.
        m_dismissedAt = caret > 0 ? m_text->editor()->toPlainText().lastIndexOf(u'@', caret - 1) : -1;
        m_watcher->rebuild();
    });
    connect(m_text->editor(), &QPlainTextEdit::textChanged, this, [this] { m_watcher->rebuild(); });
    // The mention depends on the caret as well as on the text, so moving the caret without typing
    // must also refresh the suggestions.
    connect(m_text->editor(), &QPlainTextEdit::cursorPositionChanged, this, [this] { m_watcher->rebuild(); });
    input->addWidget(m_text, 1);
    m_send = new TlButton(QString(), TlButtonVariant::primary);
    m_send->setCompact(true);
    m_send->setMinimumButtonHeight(34);
    connect(m_send, &TlButton::clicked, this, [this] { send(); });
    input->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(input);

    // Created after the widgets and m_keys, since rebuild() uses them without null checks.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // What is typed stays as the project's draft until it is posted, across a new page and a new sign-in.
    if (const std::optional<AuthUser> user = signedInUser(m_container))
        m_text->keepDraft({m_container.read(composerDraftsProvider), (*user)->id, QStringLiteral("update:") + m_projectId});
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_text->setHint(l10n.deskUpdateHint());
        m_attach->setToolTip(l10n.deskAttachFile());
        m_attach->setAccessibleName(l10n.deskAttachFile());
        m_replyClose->setToolTip(l10n.deskCancelReply());
        m_replyClose->setAccessibleName(l10n.deskCancelReply());
        m_send->setText(l10n.iccSend());
        // The chips' remove buttons and the reply banner carry translated text too, so both
        // rebuilds run along with the texts set above.
        rebuildFiles();
        m_watcher->rebuild();
    });
}

UpdateComposer::~UpdateComposer() = default;

// Gives the lower-cased text of the mention at the caret, or nothing when there is none or its
// suggestions were dismissed.
std::optional<QString> UpdateComposer::mentionQuery() const {
    const QTextCursor cursor = m_text->editor()->textCursor();
    const std::optional<QString> query = mentionQueryAt(m_text->text(), cursor.position());
    if (!query) return std::nullopt;
    // Escape put this mention's suggestions away: they come back with the next "@".
    const int caret = cursor.position();
    // Compares the nearest "@" before the caret with the dismissed one. After a dismissal at 3,
    // further letters still find 3 and the list stays away; a new "@" at 9 no longer matches, and
    // suggestions show again.
    if (m_dismissedAt >= 0 && caret > 0 && m_text->text().lastIndexOf(u'@', caret - 1) == m_dismissedAt) return std::nullopt;
    return query->toLower();
}

void UpdateComposer::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_suggestions.clear();
    if (const std::optional<QString> query = mentionQuery()) {
        // The people are watched only while a mention is being typed. Until their value has
        // arrived, the suggestions stay empty and the box hidden.
        const AsyncValue<QList<UpdatePerson>> people = m_watcher->watch(updateMentionPeopleProvider(m_projectId));
        if (people.hasValue()) {
            for (const UpdatePerson& person : people.value()) {
                // Matches anywhere in the name and ignores case, as both sides are lower-cased:
                // "an" finds "Joanna". An empty query matches every name, so the first six people
                // are offered.
                if (!person.name.toLower().contains(*query)) continue;
                m_suggestions.push_back(person);
                if (m_suggestions.size() == 6) break;
            }
        }
    }
    // The suggestions are kept by person: a letter typed keeps the rows still offered, and the marked one.
    if (!m_suggestionList)
        m_suggestionList = new TlKeyedList<UpdatePerson, QWidget>(
            m_suggestionRows, [](const UpdatePerson& person) { return person.id; },
            [this](const UpdatePerson&) {
                auto* row = new SuggestionRow;
                // The person is read from the row at the click, not captured when the row is made,
                // because setPerson() may have refilled it since.
                connect(row, &TlButtonBase::clicked, this, [this, row] { mention(row->person); });
                return row;
            },
            [](QWidget* row, const UpdatePerson& person) { static_cast<SuggestionRow*>(row)->setPerson(person); });
    m_suggestionList->setValues(m_suggestions);
    QList<QAbstractButton*> rows;
    for (QWidget* row : m_suggestionList->widgets()) rows.append(static_cast<QAbstractButton*>(row));
    m_suggestionBox->setVisible(!m_suggestions.isEmpty());
    // The picked signal brings back an index that is looked up in m_suggestions, so the rows
    // handed over must be in the same order as that list.
    m_keys->setRows(rows);

    m_replyBanner->setVisible(m_reply.has_value());
    if (m_reply) m_replyLabel->setText(l10n.deskReplyingTo((*m_reply)->createdBy));
    // Worked out on each rebuild, and each text change causes one, so the button follows the
    // field.
    m_send->setEnabled(canSend());
    m_send->setLoading(m_sending);
}

void UpdateComposer::rebuildFiles() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // One chip per picked file, kept by the file: a removal leaves the others, and the focus at its place.
    if (!m_fileChips) m_fileChips = new TlKeyedChildren(m_fileBox->layout());
    QStringList keys;
    for (const PickedFile& file : std::as_const(m_files)) keys.append(file.fileName());
    m_fileChips->sync(
        keys,
        [this](qsizetype) {
            auto* chip = new QWidget;
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(10, 2, 2, 2);
            row->setSpacing(2);
            auto* label = new TlLabel;
            label->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text2);
            label->setMaximumWidth(220);
            row->addWidget(label);
            auto* remove = new TlIconButton(TlIcons::close, QString(), 22);
            remove->setIconSize(14);
            connect(remove, &TlIconButton::clicked, this, [this, chip] {
                // The position is looked up at the click, since earlier removals shift it: with
                // files a, b and c, once a is gone the chip of c stands at 1 instead of 2.
                const qsizetype at = m_fileChips->widgets().indexOf(chip);
                if (at >= 0 && at < m_files.size()) m_files.removeAt(at);
                rebuildFiles();
            });
            row->addWidget(remove);
            return chip;
        },
        [&l10n, &keys](QWidget* chip, qsizetype i) {
            // Label and button are found again by their type, so a chip should keep just one of
            // each.
            chip->findChild<TlLabel*>()->setText(keys.at(i));
            auto* remove = chip->findChild<TlIconButton*>();
            remove->setToolTip(l10n.removeWidgetNamed(keys.at(i)));
            remove->setAccessibleName(l10n.removeWidgetNamed(keys.at(i)));
        });
    m_fileBox->setVisible(!m_files.isEmpty());
}

// The ids are compared before m_reply is overwritten. Setting the same target again, or clearing
// it, refreshes the banner but leaves the focus where it is.
void UpdateComposer::setReplyTarget(const std::optional<ProjectUpdate>& target) {
    const bool another = target && (!m_reply || (*m_reply)->id != (*target)->id);
    m_reply = target;
    m_watcher->rebuild();
    if (another) m_text->editor()->setFocus(Qt::OtherFocusReason);
}

void UpdateComposer::addFiles(const QList<PickedFile>& files) {
    if (files.isEmpty()) return;
    m_files.append(files);
    rebuildFiles();
}

// Text is required: attached files alone don't make an update sendable, and neither does text made
// only of spaces or line breaks.
bool UpdateComposer::canSend() const {
    return !m_sending && !m_text->text().trimmed().isEmpty();
}

void UpdateComposer::send() {
    // Checked here as well as on the button, because Return in the field calls send() directly.
    if (!canSend()) return;
    // Set before the rebuild and before the post starts, so the button turns to loading and
    // another Return is refused meanwhile.
    m_sending = true;
    m_watcher->rebuild();
    auto& controller = m_container.notifier(projectUpdatesProvider(m_projectId));
    const std::optional<QString> replyId = m_reply ? std::optional<QString>((*m_reply)->id) : std::nullopt;
    // One copy of the text serves both the post and the draft clean-up, so both work with what was
    // in the field when sending began.
    const QString text = m_text->text();
    runFor(this, sendThenForgetDraft(controller.post(text, m_files, m_mentioned, replyId), m_text->draftPlace(), text),
           [this] {
               m_sending = false;
               m_text->setText(QString());
               m_mentioned.clear();
               m_files.clear();
               rebuildFiles();
               m_watcher->rebuild();
               // The reply target isn't cleared here; it changes only through setReplyTarget().
               // The callback runs last, when the composer is already empty and ready again.
               if (m_afterPost) m_afterPost();
           },
           [this](const AppException& error) {
               // After a failure the text, files, mentions and reply target are left as they were,
               // so the same update can be sent again.
               m_sending = false;
               m_watcher->rebuild();
               TlMessenger::of(this).error(error);
           });
}

// Replaces the piece from the nearest "@" up to the caret with the full name. With "hi @an" and
// the caret at 6, positions 3 to 6 are selected and "@Anna " takes their place, giving "hi @Anna
// ". Without an "@" before the caret nothing changes.
void UpdateComposer::mention(const UpdatePerson& person) {
    QPlainTextEdit* editor = m_text->editor();
    QTextCursor cursor = editor->textCursor();
    const QString text = editor->toPlainText();
    const int caret = cursor.position();
    const qsizetype at = caret > 0 ? text.lastIndexOf(u'@', caret - 1) : -1;
    if (at < 0) return;
    cursor.setPosition(int(at));
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.insertText(u'@' + person.name + u' ');
    // textCursor() returns a copy, so the moved cursor has to be set back for the caret to stand
    // behind the inserted name.
    editor->setTextCursor(cursor);
    m_mentioned.push_back(person);
    editor->setFocus(Qt::OtherFocusReason);
}

// Return without modifiers sends; with Shift it falls through to the editor, which breaks the
// line.
bool UpdateComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text->editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == Qt::NoModifier) {
            // With suggestions showing, Return picks the current one before it gets here.
            send();
            // The key is consumed even when send() refuses, so Return in an empty field, or while
            // a post is under way, adds no line break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen

#include "moc_update_composer.cpp"
