/*
 * Shows the mentions as rows in a DeskHomeCard and lets one of them at a time be answered in
 * place. Values of deskMentionsProvider reach rebuild() through the StateWatcher and go on to
 * DeskHomeStates, which calls buildList when there is data. buildList describes two keyed parts
 * per mention, the entry and the line below it, and m_replying decides which line holds the form.
 * Since replacing a face or a line can delete what is inside it, m_form is moved out to the card
 * widget beforehand. The form posts through commentsApiProvider and closes by its done callback,
 * which leads back to setReplying.
 */
#include "features/home/presentation/desk_mentions_widget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_providers.h"
#include "features/tasks/data/comments_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const TlTextStyle kAuthor = tlTextRoles().bodyEmphasis;
const TlTextStyle kWhen = tlTextRoles().micro;
const TlTextStyle kExcerpt = tlTextRoles().caption.withHeight(1.4);
const TlTextStyle kWhere = tlTextRoles().micro;
constexpr int kAvatar = 28;
// The avatar's 28 px plus the 10 px spacing of the entry's row, 38 in all. With the row's left
// margin of 6 the text column starts at 44, and buildList indents the reply line by the same
// amount; change these numbers together.
constexpr int kIndent = kAvatar + 10;

// The prefill, the check for text and the list of mentions all rely on this one spelling of the
// tag.
QString tagOf(const HomeMention& mention) {
    return u'@' + mention->authorName;
}

TlLabel* styledLabel(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    // Clicks and hover pass through the label to the entry behind it, which is the actual button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The parameters are taken by value because the coroutine outlives the call: its frame keeps its
// own copies while the request runs, even if the form is closed meanwhile.
QCoro::Task<> postReply(std::shared_ptr<CommentsApi> api, HomeMention mention, QString text) {
    const QList<CommentMention> mentions = mentionReplyMentions(mention, text);
    co_await api->create(mentions, mention->projectId, mention->taskId, text);
}

// The pressable part of a mention: who wrote it, when, what and where. Opens the task.
class MentionEntry : public TlButtonBase {
public:
    MentionEntry(const HomeMention& mention, const QString& when) : TlButtonBase(1) {
        // paintEvent draws only the ink, so this text is not painted; the labels below show the
        // content.
        setText(mention->authorName + QStringLiteral(", ") + mention->excerpt);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 8, 6, 2);
        row->setSpacing(10);
        auto* avatar = new TlAvatar(mention->authorName, kAvatar);
        if (mention->authorAvatarUrl) avatar->setImageUrl(*mention->authorAvatarUrl);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        m_author = styledLabel(mention->authorName, kAuthor, &TlColors::text);
        line->addWidget(m_author);
        m_when = styledLabel(when, kWhen, &TlColors::text3);
        // The time keeps its own width when the line runs short of room.
        m_when->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_when->setVisible(!when.isEmpty());
        line->addWidget(m_when);
        line->addStretch(1);
        column->addLayout(line);
        auto* excerpt = styledLabel(mention->excerpt, kExcerpt, &TlColors::text2);
        excerpt->setWrapping(true, 2);
        column->addWidget(excerpt);
        column->addWidget(styledLabel(mention->taskName + QStringLiteral(" · ") + mention->projectName, kWhere,
                                      &TlColors::text3));
        row->addLayout(column, 1);
    }

    // isVisibleTo asks whether the label was hidden within the entry, so the answer is also right
    // while the window is not on screen. It is null for a mention without a time.
    TlLabel* whenLabel() const { return m_when->isVisibleTo(this) ? m_when : nullptr; }
    // The time since, as it reads now.
    void setWhen(const QString& when) {
        m_when->setText(when);
        m_when->setVisible(!when.isEmpty());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 6), inkState());
    }

private:
    TlLabel* m_author = nullptr;
    TlLabel* m_when = nullptr;
};

}  // namespace

QString mentionReplyPrefill(const HomeMention& mention) {
    return tagOf(mention) + u' ';
}

// Takes out the first tag and looks for anything but white space in the rest. For an author Ann,
// "@Ann " gives false, "@Ann thanks" gives true, and so does "@Ann @Ann", as the second tag stays.
// A text without the tag counts as it is.
bool mentionReplyHasText(const HomeMention& mention, const QString& text) {
    QString rest = text;
    const qsizetype at = rest.indexOf(tagOf(mention));
    if (at >= 0) rest.remove(at, tagOf(mention).size());
    return !rest.trimmed().isEmpty();
}

// An empty list does not stop the reply: it is posted all the same, just without a mention.
QList<CommentMention> mentionReplyMentions(const HomeMention& mention, const QString& text) {
    if (!mention->authorTeamMemberId || !text.contains(tagOf(mention))) return {};
    return {CommentMention{mention->authorName, *mention->authorTeamMemberId}};
}

// --- DeskMentionReplyForm -----------------------------------------------------------------------------

DeskMentionReplyForm::DeskMentionReplyForm(Container& container, HomeMention mention, std::function<void()> done,
                                           QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_mention(std::move(mention)),
      m_done(std::move(done)),
      m_field(new TlTextArea(QString(), 2, 6)),
      m_note(new TlLabel),
      m_cancel(new TlTextButton(QString(), &TlTextTheme::caption)),
      m_reply(new TlButton(QString(), TlButtonVariant::primary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 6);
    column->setSpacing(6);
    m_field->setText(mentionReplyPrefill(m_mention));
    m_field->editor()->installEventFilter(this);
    column->addWidget(m_field);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    m_note->setFixedStyle(kWhen, &TlColors::text3);
    m_note->setWrapping(true, 2);
    bar->addWidget(m_note, 1);
    m_reply->setCompact(true);
    bar->addWidget(m_cancel, 0, Qt::AlignVCenter);
    bar->addWidget(m_reply, 0, Qt::AlignVCenter);
    column->addLayout(bar);
    connect(m_field, &TlTextArea::edited, this, [this] { textChanged(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Cancel does nothing while a reply is being sent, unlike Escape, which closes the form
        // even then.
        if (!m_sending && m_done) m_done();
    });
    connect(m_reply, &QAbstractButton::clicked, this, [this] { send(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_field->setHint(l10n.deskHwReplyHint());
        m_field->editor()->setAccessibleName(l10n.deskHwReplyTo(m_mention->authorName));
        m_note->setText(l10n.deskHwReplyPosted(m_mention->taskName));
        m_cancel->setText(l10n.cancel());
        m_reply->setText(l10n.iccReply());
        m_cancel->updateGeometry();
        m_reply->updateGeometry();
    });
    // The prefill was set before the edited signal was connected, so the first check is made by
    // hand. It leaves Reply disabled, since the prefill holds nothing but the tag and a space.
    textChanged();
}

void DeskMentionReplyForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The form may have been made (or kept across a reload) outside the window it now shows in: the field
    // takes that window's colours.
    TlThemeChangeEvent themed;
    QCoreApplication::sendEvent(m_field, &themed);
    // The form is shown again each time it returns from being set aside. Only the first showing
    // takes the focus and moves the cursor, so a reload does not pull the user away from another
    // field.
    if (m_focusedOnce) return;
    m_focusedOnce = true;
    m_field->editor()->setFocus(Qt::OtherFocusReason);
    m_field->editor()->moveCursor(QTextCursor::End);
}

void DeskMentionReplyForm::textChanged() {
    const QString text = m_field->text();
    // Cuts what goes past the limit: of 5003 characters the first 5000 stay. The cursor is put
    // back at the end because replacing the text loses its place.
    if (text.size() > kMaxLength) {
        m_field->setText(text.left(kMaxLength));
        m_field->editor()->moveCursor(QTextCursor::End);
    }
    // The field is read again here, since the text above may just have been cut.
    m_reply->setEnabled(mentionReplyHasText(m_mention, m_field->text()));
}

void DeskMentionReplyForm::setSending(bool sending) {
    m_sending = sending;
    m_reply->setLoading(sending);
    m_cancel->setEnabled(!sending);
}

void DeskMentionReplyForm::send() {
    // The shortcut in eventFilter calls this directly, past the disabled button, so both
    // conditions are checked here too.
    if (m_sending || !mentionReplyHasText(m_mention, m_field->text())) return;
    setSending(true);
    const QString text = m_field->text().trimmed();
    auto api = m_container.read(commentsApiProvider);
    runFor(
        this, postReply(std::move(api), m_mention, text),
        [this] {
            // done comes last because it may close the form: in DeskMentionsWidget it hides the
            // form and schedules its deletion. The toast is therefore raised while the form is
            // still in place.
            setSending(false);
            showTlToast(this, tlCatalogue(this).deskHwReplySent(m_mention->taskName), true);
            if (m_done) m_done();
        },
        [this](const AppException&) {
            // After a failure done is not called, so the form stays open with its text and can be
            // sent again.
            setSending(false);
            showTlToast(this, tlCatalogue(this).deskHwReplyFailed());
        });
}

bool DeskMentionReplyForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field->editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Also while a reply is on its way: it still posts, but no notice follows a closed form.
            if (m_done) m_done();
            return true;
        }
        // Return and the keypad's Enter both count, together with Ctrl or Meta. Returning true
        // keeps the key from the editor, which would otherwise handle it as typing; a plain Enter
        // goes on to the editor.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- DeskMentionsWidget -------------------------------------------------------------------------------

DeskMentionsWidget::DeskMentionsWidget(Container& container, HomeColumn column, DeskOpenTask onOpenTask,
                                       DeskWidgetMenuActions menuActions, QWidget* parent)
    : QWidget(parent), m_container(container), m_onOpenTask(std::move(onOpenTask)) {
    // The states widget is made before the card because it is passed in as the card's body. Its
    // retry invalidates the same provider as the refresh timer does.
    m_states = new DeskHomeStates<QList<HomeMention>>(
        [this] { m_container.invalidate(deskMentionsProvider); },
        [this](const QList<HomeMention>& mentions, QWidget* shown) { return buildList(mentions, shown); });
    m_card = new DeskHomeCard(HomeWidgetId::mentions, column, tlCatalogue(this).deskHwMentions(), std::nullopt, {},
                              m_states, std::move(menuActions));
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_card->titleLabel()->setText(l10n.deskHwMentions());
        // The rows' texts (links, times, the empty message) in the new language.
        if (m_states->face() == QLatin1String("data")) buildList(m_mentions, m_states->shown());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // rebuild() uses both m_states and m_watcher, so the first run is a separate step after the
    // watcher has been stored.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The timer and the watcher call back into this object, so both are ended before its members and
// child widgets go.
DeskMentionsWidget::~DeskMentionsWidget() {
    m_refresh.cancel();
    delete m_watcher;
    m_watcher = nullptr;
}

void DeskMentionsWidget::rebuild() {
    const AsyncValue<QList<HomeMention>> value = m_watcher->watch(deskMentionsProvider);
    // Another face replaces the rows: the open form waits outside them until the rows are back.
    if (!value.hasValue() && m_form) {
        m_form->hide();
        m_form->setParent(this);
    }
    m_states->setValue(value);
}

void DeskMentionsWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A second show event without a hide in between must not start another timer.
    if (m_refresh.isActive()) return;
    m_refresh = m_container.read(clockProvider)->repeating(kRefreshMs, [this] {
        m_container.invalidate(deskMentionsProvider);
    });
}

void DeskMentionsWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_refresh.cancel();
}

// Opens the form under the given mention, or closes it for nullopt, by recording the choice and
// building the rows again. Asking for the current state changes nothing, so a form being typed in
// is not replaced. On a face other than the data only the choice is stored, and the next data
// applies it.
void DeskMentionsWidget::setReplying(const std::optional<QString>& mentionId) {
    if (mentionId == m_replying) return;
    m_replying = mentionId;
    if (m_form) {
        // The form may be the caller (its done action): it goes once the call returns.
        m_form->hide();
        m_form->setParent(this);
        m_form->deleteLater();
        // Cleared at once, as deleteLater leaves the pointer set until the event loop runs;
        // buildList would otherwise put the old form under the newly chosen mention.
        m_form = nullptr;
    }
    if (m_states->face() == QLatin1String("data")) buildList(m_mentions, m_states->shown());
}

// Links are held by QPointer, so one whose widget has been deleted reads as null.
TlTextButton* DeskMentionsWidget::replyLink(const QString& mentionId) const {
    for (const auto& [id, link] : m_links)
        if (id == mentionId) return link.data();
    return nullptr;
}

// The rows are kept by mention (the entry by what it shows, the line under it by whether it holds the reply
// form): a refresh keeps a focused Reply, the form and what is typed in it where they are.
QWidget* DeskMentionsWidget::buildList(const QList<HomeMention>& mentions, QWidget* shown) {
    // setReplying and the change of language pass m_mentions itself; assigning the list to itself
    // leaves it as it is.
    m_mentions = mentions;
    QWidget* list = shown;
    // A new list is made on the first data and after another face, when `shown` is null; otherwise
    // the present one is updated and returned, and show() keeps it.
    if (!list || !m_rows) {
        list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_rows = new TlKeyedChildren(column);
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    m_links.clear();
    if (mentions.isEmpty()) {
        // The form is moved out before its line is dropped for the "none" part; m_replying is
        // kept, so the form can return with its mention.
        if (m_form) {
            m_form->hide();
            m_form->setParent(this);
        }
        m_rows->setParts({{QStringLiteral("none"), [&l10n] { return new DeskHomeMessage(l10n.deskHwNoMentions()); }}});
        return list;
    }
    const QDateTime now = m_container.read(clockProvider)->now();
    const QLocale locale(l10n.localeName());
    QList<TlKeyedPart> parts;
    for (const HomeMention& mention : mentions) {
        const QString when = mention->createdAt ? relativeTime(l10n, *mention->createdAt, now, locale) : QString();
        // Goes into the entry's key, so a change in any of these fields makes a new entry, while
        // an unchanged one is kept. The ids are included because the click handler captures them.
        // The separator keeps fields apart: without it "ab" and "c" would join to the same text as
        // "a" and "bc". The time is left out, since it changes by itself and is updated through
        // setWhen.
        const QString shownText = QStringList{mention->authorName, mention->authorAvatarUrl.value_or(QString()), mention->excerpt,
                                              mention->taskName, mention->projectName, mention->taskId, mention->projectId}
                                      .join(QChar(0x1f));
        parts.append({QStringLiteral("entry:") + mention->id + u'|' + shownText,
                      [this, mention, when]() -> QWidget* {
                          auto* entry = new MentionEntry(mention, when);
                          connect(entry, &QAbstractButton::clicked, this,
                                  [this, taskId = mention->taskId, projectId = mention->projectId] {
                                      if (m_onOpenTask) m_onOpenTask(taskId, projectId);
                                  });
                          return entry;
                      },
                      [when](QWidget* entry) { static_cast<MentionEntry*>(entry)->setWhen(when); }});
        const bool replying = m_replying == mention->id;
        // The suffix makes opening or closing the form a change of key, so that line is built
        // anew. With the same suffix a refresh keeps the line and the form in it.
        parts.append({QStringLiteral("below:") + mention->id + (replying ? QStringLiteral("|form") : QStringLiteral("|link")),
                      [this, mention, replying, &l10n]() -> QWidget* {
                          auto* below = new QWidget;
                          auto* row = new QHBoxLayout(below);
                          row->setContentsMargins(kIndent + 6, 0, 6, 0);
                          row->setSpacing(0);
                          if (replying) {
                              // A form that was set aside is used again with its typed text; a new
                              // one is made only when there is none.
                              if (!m_form)
                                  m_form = new DeskMentionReplyForm(m_container, mention, [this] { setReplying(std::nullopt); });
                              row->addWidget(m_form, 1);
                              // The form was hidden explicitly when set aside, and adding it to a
                              // layout does not undo that.
                              m_form->show();
                              return below;
                          }
                          auto* link = new TlTextButton(l10n.iccReply(), &TlTextTheme::caption);
                          // The loop after setParts finds the link by this name.
                          link->setObjectName(QStringLiteral("reply"));
                          link->setAccessibleName(l10n.deskHwReplyTo(mention->authorName));
                          link->setContentsMargins(0, 4, 0, 4);
                          // Queued: the link's own line is made again.
                          connect(link, &QAbstractButton::clicked, this, [this, id = mention->id] { setReplying(id); },
                                  Qt::QueuedConnection);
                          row->addWidget(link, 0, Qt::AlignLeft);
                          row->addStretch(1);
                          return below;
                      }});
    }
    m_rows->setParts(parts);
    // Collects the links from the rows themselves, because a line that was kept did not go through
    // its maker again. Each mention has two widgets, so mention i has its entry at 2i and its line
    // at 2i + 1: for the second mention, i = 1, the line is at index 3. The mention being answered
    // is skipped, as its line holds the form.
    for (qsizetype i = 0; i < mentions.size(); ++i)
        if (m_replying != mentions.at(i)->id)
            if (QWidget* below = m_rows->widgets().value(2 * i + 1))
                m_links.append({mentions.at(i)->id, below->findChild<TlTextButton*>(QStringLiteral("reply"))});
    return list;
}

}  // namespace tallowen
