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
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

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
        QApplication::setActiveWindow(target->window());
        target->textEdit()->setFocus(Qt::OtherFocusReason);
        QTextCursor end = target->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        target->textEdit()->setTextCursor(end);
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
    const QString text = QStringLiteral("Ask \uFFFC about \uFFFC today.");
    QList<DocCharStyle> styles(text.size());
    styles[4] = member;
    styles[12] = task;
    auto* description = new DocEditor(
        {.mentions = mentions,
         .initialLines = QList<DocLine>{DocLine({.kind = DocBlockKind::heading2, .text = DocRichText(QStringLiteral("Plan"))}),
                                        DocLine({.text = DocRichText(text, styles)}),
                                        DocLine({.kind = DocBlockKind::bullet, .text = DocRichText(QStringLiteral("First step"))}),
                                        DocLine({})}},
        page);
    description->setFixedSize(640, 600);
    column->addWidget(description);
    typeOnceShown(description, QStringLiteral("/"));
    column->addStretch(1);
}

void buildMentionMenu(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral("DocEditor in a document: the member menu of \"@a\"")));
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
    QTimer::singleShot(0, description, [target, at] { QTimer::singleShot(0, target, [target, at] {
        if (!target) return;
        QApplication::setActiveWindow(target->window());
        QTextEdit* edit = target->textEdit();
        edit->setFocus(Qt::OtherFocusReason);
        QTextCursor word(edit->document()->findBlockByNumber(1));
        word.setPosition(word.block().position() + at + 2);
        const QPointF point = edit->cursorRect(word).center();
        const QPointF global = edit->viewport()->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &release);
        QMouseEvent twice(QEvent::MouseButtonDblClick, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &twice);
    }); });
}

}  // namespace

QList<Page> docsPages() {
    return {
        {QStringLiteral("doc_link_dialog"), buildLinkDialogs},
        {QStringLiteral("doc_editor_menus"), buildEditorMenus},
        {QStringLiteral("doc_editor_mention_menu"), buildMentionMenu},
        {QStringLiteral("doc_format_bubble"), buildFormatBubble},
    };
}

}  // namespace tallowen::gallery
