// The two dialogs that begin a client chat: choosing the client, then the subject and first message.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/pages/inbox/desk_client_chat.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/portal/application/client_chats.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kHandshake{0xf06e};

// One client of the picker: avatar, name and, for a client with a chat, "Has messages".
class PickerRow final : public TlButtonBase {
public:
    PickerRow(PortalRef client, bool hasChat, QString hasMessages)
        : TlButtonBase(1.0), m_client(std::move(client)), m_hasChat(hasChat), m_note(std::move(hasMessages)) {
        setFixedHeight(44);
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent() draws the name and the note on its own and never reads this text. It holds
        // both in one string for whatever asks the button for its text, for example "Ada, "
        // followed by the note, or just "Ada" for a client without a chat.
        setText(m_hasChat ? m_client.name + QStringLiteral(", ") + m_note : m_client.name);
    }
    const PortalRef& client() const { return m_client; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& colors = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        tlPaintInk(p, this, shape, inkState());
        const qreal mid = height() / 2.0;
        tlPaintAvatar(p, QRectF(8, mid - 13, 26, 26), m_client.name, TlAvatar::colorFor(m_client.name), QImage());
        // `right` is the edge the name must stop at, and the note moves it left. In a row 380 wide
        // with a note 70 wide, the note takes 300 to 370 and `right` becomes 290, 10 pixels short
        // of it. The name then has 44 to 290, so 246 pixels, and without a note it would reach
        // 370.
        qreal right = width() - 10;
        if (m_hasChat) {
            const TlTextStyle note = tlTextRoles().micro.withHeight(0.0);
            const qreal w = tlTextWidth(note, m_note);
            tlDrawTextLine(p, QRectF(right - w, 0, w, height()), note, m_note, Qt::AlignRight, colors.text3);
            right -= w + 10;
        }
        const TlTextStyle name = tlTextRoles().bodyEmphasis.withHeight(0.0);
        // The width is held at zero or more: in a very narrow row, or beside a long translated
        // note, `right` can fall below 44, and a negative width would reach both the elision and
        // the drawing.
        const QRectF nameRect(44, 0, std::max(0.0, right - 44), height());
        tlDrawTextLine(p, nameRect, name,
                       QFontMetricsF(name.font()).elidedText(m_client.name, Qt::ElideRight, nameRect.width()),
                       Qt::AlignLeft, colors.text);
    }

private:
    PortalRef m_client;
    bool m_hasChat;
    QString m_note;
};

// The picker's content: the search field and the clients that match it.
class ClientPicker final : public QWidget {
public:
    ClientPicker(Container& container, QSet<QString> withChat) : m_container(container), m_withChat(std::move(withChat)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        setFixedSize(380, 420);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        m_search = new DeskSearchField(l10n.iccSearchClients(), QString(), 380);
        column->addWidget(m_search);
        // The handler uses m_watcher, which is made only at the end of the constructor. That works
        // because it runs on later edits of the field, so nothing may change the search text
        // before the watcher exists.
        connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
            m_text = text;
            m_watcher->rebuild();
        });
        // The clients' state (loading, failed, none found) stands above their list, which keeps one row per
        // client: a letter typed or the clients read again keep the rows still shown and the list's scroll.
        m_state = new TlStatePart;
        column->addWidget(m_state, 1);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        // The stretch takes the height the rows leave over, so that two or three matches stay
        // together instead of spreading over the whole list.
        rows->addStretch(1);
        m_rows = new TlKeyedList<PortalRef, QWidget>(
            rows, [](const PortalRef& client) { return client.id; },
            [this, note = l10n.iccHasMessages()](const PortalRef& client) -> QWidget* {
                // The mark is looked up once, when the row is made, and PickerRow has no setter
                // for it. A chat begun while the picker is open therefore doesn't change a row
                // already made.
                auto* row = new PickerRow(client, m_withChat.contains(client.id), note);
                connect(row, &PickerRow::clicked, this, [this, client] {
                    // The route is looked up at the click, not when the row is made, because the
                    // picker is put into its dialog only after its constructor has run. The
                    // dialog's result is a single string, so the id and the name travel joined by
                    // a newline, and showClientChatPicker() takes them apart again.
                    if (TlOverlayRoute* route = TlOverlayRoute::of(this))
                        route->close(QVariant::fromValue(client.id + u'\n' + client.name));
                });
                return row;
            });
        tlSetScrollContent(m_scroll, list);
        column->addWidget(m_scroll, 1);
        // Made last, since rebuild() reads the state part, the scroll area, the keyed rows and
        // m_watcher itself. The first pass is then started by hand, once the pointer has been
        // assigned.
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }
    DeskSearchField* search() const { return m_search; }

private:
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<QList<PortalRef>> clients = m_watcher->watch(chatClientsProvider);
        // follow() answers whether there are clients to list. When it says no, the state part
        // speaks alone: the list is hidden and value() isn't touched. The callback passed in drops
        // the provider's result, so that the clients are read again.
        if (!m_state->follow(clients, [this] { m_container.invalidate(chatClientsProvider); })) {
            m_scroll->hide();
            return;
        }
        // Matching ignores case, outer spaces and position in the name: " aD " becomes "ad" and
        // finds both "Ada" and "Brad". A search of only spaces becomes empty and lists every
        // client.
        const QString needle = m_text.trimmed().toLower();
        QList<PortalRef> shown;
        for (const PortalRef& client : clients.value())
            if (needle.isEmpty() || client.name.toLower().contains(needle)) shown.push_back(client);
        // This comes after follow(), which handles the same state part for loading and failure.
        // Here the clients did load, but there are none or none match the search. The rows are
        // still given the empty list below, so they agree with what was searched.
        if (shown.isEmpty()) m_state->showEmpty(l10n.iccNoClients(), {.icon = kHandshake, .compact = true});
        m_scroll->setVisible(!shown.isEmpty());
        m_rows->setValues(shown);
    }

    // Held by reference, and used by the retry callback long after construction, so the container
    // must outlive the picker.
    Container& m_container;
    QSet<QString> m_withChat;
    QString m_text;
    DeskSearchField* m_search = nullptr;
    TlStatePart* m_state = nullptr;
    QScrollArea* m_scroll = nullptr;
    TlKeyedList<PortalRef, QWidget>* m_rows = nullptr;
    StateWatcher* m_watcher = nullptr;
};

// Turns the outcome of a field check into the text shown under that field. An empty result means
// the field is fine, and both callers test for exactly that. `subject` picks the wording where the
// two fields differ; tooShort has only the subject's wording, whichever field asks.
QString problemText(const AppLocalizations& l10n, ChatFieldProblem problem, bool subject) {
    switch (problem) {
        case ChatFieldProblem::none: return QString();
        case ChatFieldProblem::required: return subject ? l10n.iccSubjectRequired() : l10n.iccMessageRequired();
        case ChatFieldProblem::tooShort: return l10n.iccSubjectMin();
        case ChatFieldProblem::tooLong: return subject ? l10n.iccSubjectMax() : l10n.iccMessageMax();
    }
    return QString();
}

}  // namespace

// The start-chat form: subject and message with their counters, checked when the member submits.
class StartChatForm final : public QWidget {
public:
    StartChatForm(Container& container, PortalRef client, std::function<void(const QString&)> started)
        : m_container(container), m_client(std::move(client)), m_started(std::move(started)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        setObjectName(QStringLiteral("startChatForm"));
        setFixedWidth(480);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto* lead = new TlLabel(l10n.iccNewChatBody() + QStringLiteral(" · ") + m_client.name);
        lead->setFixedStyle(tlTextRoles().caption.withHeight(0.0), &TlColors::text3);
        lead->setWrapping(true, 2);
        column->addWidget(lead);

        m_subject = new TlTextField(l10n.iccSubject());
        m_subject->setHint(l10n.iccSubjectHint());
        // QLineEdit itself stops input at 100, so the counter beside the label can't pass 100/100.
        // The message's editor gets no such setting here, which is why its limit is kept in the
        // `edited` handler further down.
        m_subject->lineEdit()->setMaxLength(100);
        m_subject->setAutofocus(true);
        m_subjectCount = new TlLabel;
        m_subjectCount->setFixedStyle(tlTextRoles().micro.withTabular().withHeight(0.0), &TlColors::text3);
        m_subject->setLabelTrailing(m_subjectCount);
        // validate() in submit() depends on this function: no value lets the subject pass, and a
        // text is the error to show. The catalogue is fetched on each call instead of being
        // captured, so the error comes from the catalogue in force at that time.
        m_subject->setValidator([this](const QString& text) -> std::optional<QString> {
            const QString message = problemText(tlCatalogue(this), chatSubjectProblem(text), true);
            return message.isEmpty() ? std::nullopt : std::optional<QString>(message);
        });
        connect(m_subject->lineEdit(), &QLineEdit::textChanged, this, [this] { updateCounts(); });
        column->addWidget(m_subject);

        auto* messageBlock = new QVBoxLayout;
        messageBlock->setSpacing(6);
        auto* labelLine = new QHBoxLayout;
        auto* label = new TlLabel(l10n.iccMessage());
        label->setFixedStyle(tlTextRoles().captionStrong.withHeight(0.0), &TlColors::text2);
        labelLine->addWidget(label, 1);
        m_messageCount = new TlLabel;
        m_messageCount->setFixedStyle(tlTextRoles().micro.withTabular().withHeight(0.0), &TlColors::text3);
        labelLine->addWidget(m_messageCount);
        messageBlock->addLayout(labelLine);
        m_message = new TlTextArea(l10n.iccMessageHint(), 4, 8);
        m_message->editor()->setAccessibleName(l10n.iccMessage());
        connect(m_message, &TlTextArea::edited, this, [this](const QString& text) {
            if (text.size() > 1000) {
                // At most 1,000 characters, as the subject's field keeps to its 100.
                QPlainTextEdit* editor = m_message->editor();
                // The caret is read before the text is replaced, because setting the text would
                // lose it, and is then capped to the new length. If a paste leaves it at 1005 it
                // goes to 1000, while at 300 it stays put and the characters cut are those at the
                // end of the message, not those just pasted.
                const int at = editor->textCursor().position();
                m_message->setText(text.left(1000));
                QTextCursor cursor = editor->textCursor();
                cursor.setPosition(std::min(at, 1000));
                editor->setTextCursor(cursor);
            }
            updateCounts();
        });
        messageBlock->addWidget(m_message);
        m_messageError = new TlLabel;
        m_messageError->setFixedStyle(tlTextRoles().captionEmphasis.withHeight(0.0), &TlColors::redText);
        m_messageError->setContentsMargins(16, 0, 0, 0);  // as the subject field's message
        m_messageError->hide();
        messageBlock->addWidget(m_messageError);
        column->addLayout(messageBlock);
        updateCounts();
    }

    TlTextField* subject() const { return m_subject; }
    TlTextArea* message() const { return m_message; }
    TlLabel* messageError() const { return m_messageError; }
    // The button is made outside the form, in showStartClientChat(), and handed in afterwards.
    // submit() also works without one; then only the loading display is left out.
    void setSendButton(TlButton* send) { m_send = send; }

    // Reached from the send button and from the subject's `submitted` signal, so both go through
    // the same checks. The m_sending test at the top keeps a second press, or Return after a
    // click, from starting a second chat while the first is on its way.
    void submit() {
        if (m_sending) return;
        // Both fields are checked before either can end the method, so a member who left both
        // empty sees both errors at once. Returning right after the subject's check would reveal
        // the message's error only on the next try.
        const bool subjectOk = m_subject->validate();
        const QString messageProblem = problemText(tlCatalogue(this), chatMessageProblem(m_message->text()), false);
        m_messageError->setText(messageProblem);
        m_messageError->setVisible(!messageProblem.isEmpty());
        // The field messages make the form taller: the dialog takes its new height.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) QApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
        if (!subjectOk || !messageProblem.isEmpty()) return;
        // The chat starts whatever becomes of the dialog meanwhile; the page hears of it once it landed.
        runDialogWrite<QString>(this,
                                m_container.read(clientChatsApiProvider)->start(m_client.id, m_message->text(),
                                                                              m_subject->text()),
                                {.busy =
                                     [this](bool busy) {
                                         // This flag is what submit() tests on entry, so it has to
                                         // be cleared when the write ends, failed or not;
                                         // otherwise the form could not be sent again. The button
                                         // is tested first since it may be unset or already
                                         // destroyed.
                                         m_sending = busy;
                                         if (m_send) m_send->setLoading(busy);
                                     },
                                 .landed = m_started,
                                 .notice = [](const AppLocalizations& l10n, const QString&) { return l10n.iccStarted(); },
                                 .failureNotice = [](const AppLocalizations& l10n, const AppException&) {
                                     return l10n.iccStartFailed();
                                 }});
    }

private:
    // Sizes are counted in QChar units, the same measure as the 100 and 1000 limits, so a
    // character outside the basic plane, such as many emoji, counts as two.
    void updateCounts() {
        m_subjectCount->setText(QStringLiteral("%1/100").arg(m_subject->text().size()));
        m_messageCount->setText(QStringLiteral("%1/1000").arg(m_message->text().size()));
    }

    Container& m_container;
    PortalRef m_client;
    TlTextField* m_subject;
    TlLabel* m_subjectCount;
    TlTextArea* m_message;
    TlLabel* m_messageCount;
    TlLabel* m_messageError;
    std::function<void(const QString&)> m_started;
    // A QPointer, as the button belongs to the dialog around the form and not to the form; it
    // turns null by itself when the button is destroyed.
    QPointer<TlButton> m_send;
    bool m_sending = false;
};

// Resolves to the chosen client, or to nothing when the dialog closes without a choice. After the
// wait it touches only the dialog's result, not `context`, the catalogue or the container, so it
// doesn't matter if the widget that asked has gone by then.
QCoro::Task<std::optional<PortalRef>> showClientChatPicker(QWidget* context, Container& container,
                                                           QSet<QString> withChat) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* picker = new ClientPicker(container, std::move(withChat));
    auto* frame = new TaskDialogFrame(l10n.deskNewChat(), picker, {}, 380);
    frame->setObjectName(QStringLiteral("clientChatPicker"));
    const std::optional<QString> chosen = co_await showDeskDialog<QString>(context, frame);
    if (!chosen) co_return std::nullopt;
    // The cut is at the first newline, so a name may hold one but an id must not. "c7\nAda" has
    // its newline at 2, which gives the id "c7" and the name "Ada".
    const qsizetype cut = chosen->indexOf(u'\n');
    co_return PortalRef{chosen->left(cut), chosen->mid(cut + 1)};
}

// Opens the dialog and returns without waiting for it. The outcome comes through `started`, which
// the form hands to its write as the `landed` callback; cancelling closes the dialog without
// calling it.
void showStartClientChat(QWidget* context, Container& container, PortalRef client,
                         std::function<void(const QString&)> started) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* form = new StartChatForm(container, std::move(client), std::move(started));
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    cancel->setCompact(true);
    cancel->setMinimumButtonHeight(36);
    auto* send = new TlButton(l10n.iccSendMessage(), TlButtonVariant::primary);
    send->setCompact(true);
    send->setMinimumButtonHeight(36);
    form->setSendButton(send);
    auto* frame = new TaskDialogFrame(l10n.iccNewChatTitle(), form, {cancel, send}, 480);
    frame->setObjectName(QStringLiteral("startClientChat"));
    QObject::connect(cancel, &TlButton::clicked, frame, [frame] {
        // An empty value closes the dialog without a result.
        if (TlOverlayRoute* route = TlOverlayRoute::of(frame)) route->close(QVariant());
    });
    QObject::connect(send, &TlButton::clicked, form, [form] { form->submit(); });
    // Return in the subject line sends the form just as the button does. The form is the context
    // of both connections, so neither can call it once it is destroyed.
    QObject::connect(form->subject(), &TlTextField::submitted, form, [form] { form->submit(); });
    tlOpenDeskDialog(context, frame);
}

}  // namespace tallowen
