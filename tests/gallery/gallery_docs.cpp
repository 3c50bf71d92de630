// The block editor's link dialog: a new link that asks for its text, an existing link with its open,
// copy and remove controls, and an address the dialog refused.
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_editor_gutter.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// Builds five pages that show the link dialog and the block editor in states a user would reach by
// hand. A builder stacks a caption and its widgets in the page's column; the editors start from
// fixed lines and get their menus, bubble or caret from synthetic input. That input waits in zero
// timers, since focus and caret geometry mean something only once the page is up, and it checks a
// QPointer before touching the editor. Positions tie the data together: character styles go by
// index into the text, and lines are addressed by block number.
void buildLinkDialogs(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral(
        "DocLinkDialog: a new link over no selection (asks for the text), an existing link (open, copy, "
        "remove), and a refused address")));
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    auto* fresh = new DocLinkDialog(std::nullopt, true, page);
    fresh->textField()->setText(QStringLiteral("the launch plan"));
    auto* existing = new DocLinkDialog(QStringLiteral("https://example.com/spec"), false, page);
    auto* refused = new DocLinkDialog(std::nullopt, false, page);
    // The address has to be in the field before apply() runs, because it is apply() that judges it
    // and brings up the refused state shown here.
    refused->addressField()->setText(QStringLiteral("javascript:alert(1)"));
    refused->apply();
    for (DocLinkDialog* dialog : {fresh, existing, refused}) row->addWidget(dialog, 0, Qt::AlignTop);
    row->addStretch(1);
    column->addLayout(row);
    // Sized once they sit in the themed page, with its fonts.
    for (DocLinkDialog* dialog : {fresh, existing, refused}) dialog->setFixedSize(dialog->sizeHint());
    column->addStretch(1);
}

// Types `text` into the editor once the page is on screen, so that its menu opens as it would for a person.
void typeOnceShown(DocEditor* editor, const QString& text) {
    QPointer<DocEditor> target(editor);
    QTimer::singleShot(0, editor, [target, text] {
        if (!target) return;
        // A widget has effective keyboard focus only in the active window, so the window is
        // activated before the text edit asks for focus.
        QApplication::setActiveWindow(target->window());
        target->textEdit()->setFocus(Qt::OtherFocusReason);
        // textCursor() returns a copy, so moving it does nothing visible until setTextCursor puts
        // it back.
        QTextCursor end = target->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        target->textEdit()->setTextCursor(end);
        // Sends one key press per character, so the editor reacts as to typing and not as to
        // inserted text: "@a" arrives as "@" and then "a". The key code is 0 and the character
        // travels in the event's text alone. A character outside the basic plane would be split
        // into two presses.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target->textEdit(), &press);
        }
    });
}

void buildEditorMenus(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral(
        "DocEditor in a task description: mention chips of a member and of a task (with its status dot), and "
        "the block menu opened by \"/\" at the start of an empty line")));
    DocCharStyle member;
    // The id in the style is the link to the name: it has to equal a key in mentions.members, or
    // in mentions.tasks for a task mention.
    member.mentionId = QStringLiteral("u1");
    member.mentionKind = DocMentionKind::member;
    DocCharStyle task;
    task.mentionId = QStringLiteral("t1");
    task.mentionKind = DocMentionKind::task;
    DocMentions mentions;
    mentions.members.insert(QStringLiteral("u1"), DocMentionedMember{.name = QStringLiteral("Ada Lovelace")});
    mentions.tasks.insert(QStringLiteral("t1"), DocMentionedTask{.name = QStringLiteral("Fix login"),
                                                                 .statusColor = QStringLiteral("#e5484d"),
                                                                 .taskKey = QStringLiteral("KEY-12")});
    // Each U+FFFC holds the place of one chip. "Ask " fills indexes 0 to 3, which puts the first
    // at 4, and " about " fills 5 to 11, which puts the second at 12; the styles set below use
    // those indexes, so rewording the text means counting again.
    const QString text = QStringLiteral("Ask \uFFFC about \uFFFC today.");
    QList<DocCharStyle> styles(text.size());
    styles[4] = member;
    styles[12] = task;
    auto* description = new DocEditor(
        {.mentions = mentions,
         .initialLines = QList<DocLine>{DocLine({.kind = DocBlockKind::heading2, .text = DocRichText(QStringLiteral("Plan"))}),
                                        DocLine({.text = DocRichText(text, styles)}),
                                        DocLine({.kind = DocBlockKind::bullet, .text = DocRichText(QStringLiteral("First step"))}),
                                        DocLine(DocLineFields{})}},
        page);
    description->setFixedSize(640, 600);
    column->addWidget(description);
    // The text is typed at the end of the document, which is the empty last line given above, so
    // the "/" stands at the start of an empty line.
    typeOnceShown(description, QStringLiteral("/"));
    column->addStretch(1);
}

void buildMentionMenu(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral("DocEditor in a document: the member menu of \"@a\"")));
    // Candidates for the menu come in through members; mentions can stay unset because the line
    // holds no chip. The line ends in a space, so the typed text makes it "Ask @a".
    auto* document = new DocEditor({.documentMode = true,
                                    .members = QList<DocMenuItem>{{.id = "u1", .label = QStringLiteral("Ada Lovelace")},
                                                                  {.id = "u2", .label = QStringLiteral("Alan Turing")},
                                                                  {.id = "u3", .label = QStringLiteral("Grace Hopper")}},
                                    .initialLines = QList<DocLine>{DocLine({.text = DocRichText(QStringLiteral("Ask "))})}},
                                   page);
    document->setFixedSize(640, 260);
    column->addWidget(document);
    typeOnceShown(document, QStringLiteral("@a"));
    column->addStretch(1);
}

// A description with a mention chip and a bold word, the word "today" selected by a double click so that the
// format bubble shows over it.
void buildFormatBubble(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral(
        "DocEditor in a task description: a member chip, a bold word and the format bubble over a word selected "
        "by a double click")));
    DocCharStyle member;
    member.mentionId = QStringLiteral("u1");
    member.mentionKind = DocMentionKind::member;
    DocCharStyle bold;
    bold.marks = markBit(DocMark::bold);
    DocMentions mentions;
    mentions.members.insert(QStringLiteral("u1"), DocMentionedMember{.name = QStringLiteral("Ada Lovelace")});
    const QString text = QStringLiteral("Ask \uFFFC about the release notes today.");
    QList<DocCharStyle> styles(text.size());
    styles[4] = member;
    // Indexes 16 to 22 are the seven letters of "release": the chip is at 4, " about " fills 5 to
    // 11, and "the " fills 12 to 15.
    for (int i = 16; i < 23; ++i) styles[i] = bold;
    auto* description = new DocEditor(
        {.mentions = mentions,
         .initialLines = QList<DocLine>{DocLine({.kind = DocBlockKind::heading2, .text = DocRichText(QStringLiteral("Plan"))}),
                                        DocLine({.text = DocRichText(text, styles)}),
                                        DocLine({.kind = DocBlockKind::bullet, .text = DocRichText(QStringLiteral("First step"))})}},
        page);
    description->setFixedSize(640, 320);
    column->addWidget(description);
    column->addStretch(1);
    QPointer<DocEditor> target(description);
    // After the editor has put its caret at the end, once it is shown.
    const int at = int(text.indexOf(QStringLiteral("today")));
    // The inner timer is queued only when the outer one fires, so it runs behind zero timers that
    // were already waiting, the editor's own caret placement among them. The outer call has the
    // editor as context, so target is not null when it becomes the inner one's context.
    QTimer::singleShot(0, description, [target, at] { QTimer::singleShot(0, target, [target, at] {
        if (!target) return;
        QApplication::setActiveWindow(target->window());
        QTextEdit* edit = target->textEdit();
        edit->setFocus(Qt::OtherFocusReason);
        QTextCursor word(edit->document()->findBlockByNumber(1));
        // "today" starts at index 30, so the caret goes to 32, between "to" and "day". A point
        // inside the word keeps the double click from landing on its edge and picking a neighbour.
        // This counts on the chip taking one position in the document, as it does in the text.
        word.setPosition(word.block().position() + at + 2);
        // cursorRect answers in viewport coordinates, which is why the point is mapped from the
        // viewport and the events go there and not to the text edit.
        const QPointF point = edit->cursorRect(word).center();
        const QPointF global = edit->viewport()->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &release);
        // Qt reports a double click as press, release, double-click press, so the first two events
        // come before this one. It is the double click that makes QTextEdit select the word under
        // the pointer.
        QMouseEvent twice(QEvent::MouseButtonDblClick, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &twice);
    }); });
}

// A popover's surface for a menu shown in place (the popover itself is a window of its own).
class MenuCard : public QWidget {
public:
    explicit MenuCard(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(content);
        // Keeps the card at its size hint, so the row cannot stretch it beyond its menu.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        p.setPen(colors.border);
        p.setBrush(colors.surface);
        // The 1 px pen is centred on the outline, so the half-pixel inset puts it on whole pixels:
        // on a card 200 px wide the right side runs at 199.5 and covers 199 to 200.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

void buildGutter(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral(
        "DocEditor in a document: the gutter's insert button and handle beside the caret's line (a nested "
        "bullet), its block menu and its insert menu")));
    const auto line = [](DocBlockKind kind, int depth, const char* text) {
        return DocLine({.kind = kind, .depth = depth, .text = DocRichText(QString::fromUtf8(text))});
    };
    auto* document = new DocEditor(
        {.documentMode = true,
         .initialLines = QList<DocLine>{line(DocBlockKind::heading1, 0, "Launch plan"),
                                        line(DocBlockKind::paragraph, 0, "What ships in the first week, and who owns it."),
                                        line(DocBlockKind::bullet, 0, "Website"),
                                        line(DocBlockKind::bullet, 1, "Pricing page"),
                                        line(DocBlockKind::bullet, 1, "Sign-up flow"),
                                        line(DocBlockKind::numbered, 0, "Freeze the release"),
                                        line(DocBlockKind::numbered, 0, "Announce it"),
                                        line(DocBlockKind::check, 0, "Book the demo room"),
                                        line(DocBlockKind::quote, 0, "Ship small, ship often."),
                                        line(DocBlockKind::divider, 0, ""),
                                        line(DocBlockKind::callout, 0, "The press embargo ends on Tuesday.")}},
        page);
    document->setFixedSize(560, 560);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(document, 0, Qt::AlignTop);
    DocEditorGutter* gutter = document->gutter();
    // Block 3 is "Pricing page", counted from 0 at the heading, and the caret is put on the same
    // number below. Lines added above it in the list shift all three uses.
    for (QWidget* menu : {gutter->blockMenu(3), gutter->insertMenu(3)}) {
        row->addWidget(new MenuCard(menu), 0, Qt::AlignTop);
    }
    row->addStretch(1);
    column->addLayout(row);
    // The caret on the nested bullet, so that its gutter shows (after the editor has put it at the end).
    QPointer<DocEditor> target(document);
    QTimer::singleShot(0, document, [target] {
        // Queued twice for the same reason as in buildFormatBubble: a caret set in the first round
        // could still be moved to the end by the editor.
        QTimer::singleShot(0, target, [target] {
        if (!target) return;
        QApplication::setActiveWindow(target->window());
        target->textEdit()->setFocus(Qt::OtherFocusReason);
        const QTextBlock block = target->textEdit()->document()->findBlockByNumber(3);
        QTextCursor caret(block);
        caret.movePosition(QTextCursor::EndOfBlock);
        target->textEdit()->setTextCursor(caret);
        });
    });
    column->addStretch(1);
}

}  // namespace

QList<Page> docsPages() {
    // Only names and builder functions are listed; no editor exists until a builder is called with
    // a page.
    return {
        {QStringLiteral("doc_link_dialog"), buildLinkDialogs},
        {QStringLiteral("doc_editor_menus"), buildEditorMenus},
        {QStringLiteral("doc_editor_mention_menu"), buildMentionMenu},
        {QStringLiteral("doc_format_bubble"), buildFormatBubble},
        {QStringLiteral("doc_editor_gutter"), buildGutter},
    };
}

}  // namespace tallowen::gallery
