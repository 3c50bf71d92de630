// The files card and its pieces, the comment thread and the composer.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "core/theme/tl_tones.h"
#include "core/json/json_reader.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_file_preview.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_suggestion_keys.h"
#include "core/widgets/tl_text_area.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/presentation/panel/comment_composer.h"
#include "features/tasks/presentation/panel/comments_section.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "tests/features/tasks/panel_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::FakeReply;

TEST(FileBadgeTest, ToneAndTextByExtension) {
    struct Case {
        const char* name;
        TlTone tone;
        const char* text;
    };
    const Case cases[] = {
        {"report.final.v2.PDF", TlTone::red, "PDF"},  {"photo.jpeg", TlTone::violet, "JPEG"},
        {"Makefile", TlTone::gray, "?"},              {"archive.abcdefgh", TlTone::gray, "ABCD"},
        {"scan.heif", TlTone::gray, "HEIF"},          {"sheet.csv", TlTone::green, "CSV"},
        {"notes.md", TlTone::blue, "MD"},             {"clip.mov", TlTone::amber, "MOV"},
        {"design.fig", TlTone::violet, "FIG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileBadgeTone(c.name), c.tone) << c.name;
        EXPECT_EQ(fileBadgeText(c.name), QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(MentionSpansTest, LongestNameWinsAndCaseCounts) {
    using S = MentionSpan;
    const QStringList names = {"Ann", "", "Anna"};
    EXPECT_EQ(mentionSpans("Hi @Anna and @Ann!", names),
              (QList<S>{{"Hi ", false}, {"@Anna", true}, {" and ", false}, {"@Ann", true}, {"!", false}}));
    EXPECT_EQ(mentionSpans("@ann and @ANNA", names), (QList<S>{{"@ann and @ANNA", false}}));
    EXPECT_EQ(mentionSpans("@Zed is not a member", names), (QList<S>{{"@Zed is not a member", false}}));
    EXPECT_EQ(mentionSpans("@Ann", {}), (QList<S>{{"@Ann", false}}));
    EXPECT_EQ(mentionSpans("x @a.b+", {"a.b+"}), (QList<S>{{"x ", false}, {"@a.b+", true}}));  // literal names
    // Text goes into the label escaped.
    const QString html = mentionHtml({{"<b>x</b>", false}, {"@Ann", true}}, Qt::blue);
    EXPECT_TRUE(html.contains("&lt;b&gt;x&lt;/b&gt;"));
    EXPECT_FALSE(html.contains("<b>x</b>"));
}

class PanelContentTest : public test::PanelPieceTest {
protected:
    // Turns until a thread's bubbles stop changing: those around the view are made a few at a time, each
    // step after the frame before it has painted.
    void settleThread(const CommentsSection* section) {
        QList<CommentBubble*> before;
        for (int turn = 0, still = 0; turn < 300 && still < 4; ++turn) {
            before = section->bubbles();
            settle(1);
            QTest::qWait(1);
            still = section->bubbles() == before ? still + 1 : 0;
        }
    }
};

TEST_F(PanelContentTest, ThreadHeadingBubblesAndReveal) {
    commentsReply = R"({"done": true, "body": [
        {"id": "c1", "rawContent": "<p>Hi @Anna and @Ann</p>", "user_id": "u2", "member_name": "Ben Okafor",
         "created_at": null, "is_edited": true,
         "reactions": {"wow": {"count": 9}, "love": {"count": 1, "reacted_member_ids": ["m2"], "reacted_members": ["Anna"]},
                       "like": {"count": 2, "reacted_member_ids": ["m1", "m3"], "reacted_members": ["Ann", "Ben"]}}},
        {"id": "c2", "rawContent": "<p>gone</p>", "user_id": "u1", "member_name": "Ann", "is_deleted": true,
         "reactions": {"like": {"count": 1}}, "attachments": [{"id": "a1", "name": "plan.pdf", "size": "2 KB"}]},
        {"id": "c3", "rawContent": "<p> </p><br>", "user_id": "u1", "member_name": "Ann"}]})";
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, QStringLiteral("c2"), window.get());
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    EXPECT_EQ(section->headingText(), QStringLiteral("Comments · 3"));
    const QList<CommentBubble*> bubbles = section->bubbles();
    ASSERT_EQ(bubbles.size(), 3);
    EXPECT_EQ(bubbles[0]->headerText(), QStringLiteral("Ben Okafor ·  · edited"));
    EXPECT_EQ(bubbles[0]->bodyText(), QStringLiteral("Hi @Anna and @Ann"));
    // Unknown kinds are left out; the rest keep the service's order.
    EXPECT_EQ(bubbles[0]->shownReactions(), (QList<std::pair<QString, int>>{{"love", 1}, {"like", 2}}));
    EXPECT_TRUE(bubbles[0]->hasActions());
    EXPECT_EQ(bubbles[1]->bodyText(), QStringLiteral("This comment was deleted"));
    EXPECT_TRUE(bubbles[1]->shownReactions().isEmpty());
    EXPECT_FALSE(bubbles[1]->hasActions());
    EXPECT_EQ(bubbles[1]->findChildren<FileRow*>().size(), 1);  // its files are still listed
    EXPECT_EQ(bubbles[2]->bodyText(), QString());                // only tags and spaces: no text line
    // Revealed once: a reload of the list does not scroll again.
    EXPECT_EQ(section->revealCount(), 1);
    container->invalidate(*commentsProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    EXPECT_EQ(section->revealCount(), 1);
    // A new section (the comments tab opened again) reveals again.
    auto* again = new CommentsSection(*container, TaskKey{"p1", "t1"}, QStringLiteral("c2"), window.get());
    settle();
    EXPECT_EQ(again->revealCount(), 1);

    commentsReply = R"({"done": true, "body": []})";
    container->invalidate(*commentsProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    EXPECT_EQ(section->headingText(), QStringLiteral("Comments"));
    EXPECT_TRUE(section->bubbles().isEmpty());
}

TEST_F(PanelContentTest, AnAttachmentWhoseAddressCannotBeFetchedSaysSo) {
    // The address is asked for, the reply comes late and refuses: the preview says the file is unavailable
    // and the error shows, with nothing of the freed opener read on the way.
    commentsReply = R"({"done": true, "body": [{"id": "c1", "rawContent": "<p>See</p>", "user_id": "u2",
        "member_name": "Ben Okafor", "attachments": [{"id": "a1", "name": "plan.pdf", "size": "2 KB"}]}]})";
    transport->on("GET", "/api/v1/task-comments/download", FakeReply::json(500, R"({"done": false, "message": "Gone"})"));
    transport->hold("GET", "/api/v1/task-comments/download");
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, std::nullopt, window.get());
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    ASSERT_EQ(section->bubbles().size(), 1);
    const QList<FileRow*> files = section->bubbles().first()->findChildren<FileRow*>();
    ASSERT_EQ(files.size(), 1);
    files.first()->click();
    settle();
    auto* preview = window->findChild<TlFilePreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->stage(), TlFilePreview::Stage::resolving);
    transport->release("GET", "/api/v1/task-comments/download");
    for (int i = 0; i < 50 && preview->stage() == TlFilePreview::Stage::resolving; ++i) settle(2);
    EXPECT_EQ(preview->stage(), TlFilePreview::Stage::unavailable);
}

TEST_F(PanelContentTest, ALongLinkInACommentDoesNotWidenTheThread) {
    commentsReply = QStringLiteral(R"({"done": true, "body": [{"id": "c1", "rawContent": "<p>See https://example.com/%1</p>",
        "user_id": "u2", "member_name": "Ben Okafor"}]})").arg(QString(400, u'a')).toUtf8();
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, std::nullopt, window.get());
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    ASSERT_EQ(section->bubbles().size(), 1);
    EXPECT_LT(section->minimumSizeHint().width(), 400);
    EXPECT_LT(section->bubbles().first()->minimumSizeHint().width(), 400);
}

// A bubble's texts keep their height per width (a thread measures each bubble it shows), and the height
// follows a new text or font at once; the text is selected by keys and copied as plain text.
TEST_F(PanelContentTest, BubbleTextHeightsFollowWidthTextAndFont) {
    commentsReply = R"({"done": true, "body": [{"id": "c1", "user_id": "u2", "member_name": "Ben Okafor",
        "rawContent": "<p>A comment long enough to wrap over several lines when the panel is narrow, and then some more words.</p>"}]})";
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, std::nullopt, window.get());
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settle();
    ASSERT_EQ(section->bubbles().size(), 1);
    QList<CommentText*> texts;
    for (QWidget* child : section->bubbles().first()->findChildren<QWidget*>()) {
        if (auto* text = dynamic_cast<CommentText*>(child)) texts.append(text);
    }
    ASSERT_EQ(texts.size(), 2);  // the header and the text
    const auto expected = [](const CommentText* text, int width) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(text->font());
        doc.setPlainText(text->plainText());
        doc.setTextWidth(width);
        return int(std::ceil(doc.size().height()));
    };
    for (CommentText* text : texts) {
        for (const int width : {120, 320, 120, 520, 320}) EXPECT_EQ(text->heightForWidth(width), expected(text, width)) << width;
        const int narrow = text->heightForWidth(120);
        text->setText(text->plainText() + QStringLiteral(" And a second sentence that makes the text longer still."), false);
        EXPECT_EQ(text->heightForWidth(120), expected(text, 120));
        EXPECT_GT(text->heightForWidth(120), narrow);
        QFont larger = text->font();
        larger.setPixelSize(30);
        text->setFont(larger);
        EXPECT_EQ(text->heightForWidth(120), expected(text, 120));
    }
    CommentText* body = texts.last();
    body->setText(QStringLiteral("Copy me"), false);
    body->setFocus();
    QTest::keyClick(body, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(body, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(body, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(body, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(body->selectedText(), QStringLiteral("Copy"));
    QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(body->selectedText(), QStringLiteral("Copy me"));
    QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Copy me"));
}

// A long thread in a scroll area has bubbles only for the comments in and around the view: a page step makes
// the next ones and drops those left behind, each bubble stands at its row's place with its measured height,
// and the end of the thread is the last comment's end. A bubble that holds the focus stays when it scrolls away.
TEST_F(PanelContentTest, APageStepMakesBubblesOnlyAroundTheView) {
    QByteArray body = R"({"done": true, "body": [)";
    for (int i = 0; i < 300; ++i) {
        if (i) body += ',';
        body += QStringLiteral(R"({"id": "c%1", "rawContent": "<p>Comment %1%2</p>", "user_id": "u2", "member_name": "Ben Okafor"%3})")
                    .arg(i)
                    .arg(i % 3 == 0 ? QStringLiteral(" with more words so that it wraps onto a second line at least and maybe a third one") : QString())
                    .arg(i % 4 == 0 ? QStringLiteral(R"(, "reactions": {"like": {"count": 1}})") : QString())
                    .toUtf8();
    }
    commentsReply = body + "]}";
    auto* scroll = new QScrollArea(window.get());
    scroll->setGeometry(0, 0, 520, 600);
    scroll->setWidgetResizable(true);
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, std::nullopt);
    scroll->setWidget(section);
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settleThread(section);
    QScrollBar* bar = scroll->verticalScrollBar();
    const auto checkView = [&](const char* where) {
        const QList<CommentBubble*> bubbles = section->bubbles();
        ASSERT_FALSE(bubbles.isEmpty()) << where;
        EXPECT_LT(bubbles.size(), 30) << where;
        EXPECT_EQ(section->findChildren<CommentBubble*>().size(), bubbles.size()) << where;
        const QRect view(section->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
        bool covered = false;
        for (int i = 0; i < bubbles.size(); ++i) {
            CommentBubble* bubble = bubbles[i];
            const QRect place(bubble->mapTo(section, QPoint(0, 0)), bubble->size());
            EXPECT_EQ(bubble->height(), bubble->heightForWidth(bubble->width())) << where << " " << i;
            EXPECT_LE(place.top(), view.bottom() + view.height()) << where << " " << i;
            EXPECT_GE(place.bottom(), view.top() - view.height()) << where << " " << i;
            if (i > 0) {
                const QRect before(bubbles[i - 1]->mapTo(section, QPoint(0, 0)), bubbles[i - 1]->size());
                EXPECT_EQ(place.top(), before.bottom() + 1 + 6) << where << " " << i;
            }
            covered = covered || place.contains(view.center());
        }
        EXPECT_TRUE(covered) << where;
    };
    checkView("top");
    EXPECT_EQ(section->bubbles().first()->comment()->id, QStringLiteral("c0"));
    for (int step = 0; step < 5; ++step) {
        bar->setValue(bar->value() + bar->pageStep());
        settleThread(section);
        checkView("page step");
    }
    EXPECT_NE(section->bubbles().first()->comment()->id, QStringLiteral("c0"));
    // The end: the last comment ends where the thread does.
    for (int i = 0; i < 10 && bar->value() != bar->maximum(); ++i) {
        bar->setValue(bar->maximum());
        settleThread(section);
    }
    checkView("end");
    CommentBubble* last = section->bubbles().last();
    EXPECT_EQ(last->comment()->id, QStringLiteral("c299"));
    const QWidget* rows = last->parentWidget();
    EXPECT_EQ(last->geometry().bottom() + 1, rows->height());
    // The focused bubble stays while the view goes back to the top; the others there are dropped.
    last->box()->setFocus();
    QPointer<CommentBubble> focused(last);
    bar->setValue(0);
    settleThread(section);
    ASSERT_TRUE(focused);
    EXPECT_EQ(section->bubbles().last(), focused.data());
    EXPECT_EQ(section->bubbles().first()->comment()->id, QStringLiteral("c0"));
    EXPECT_LT(section->bubbles().size(), 30);
}

// A thread of `count` comments by seven authors; every fourth has reactions, `extraLike` one more like.
QByteArray numberedThread(int count, const QString& extraLike = {}) {
    QByteArray body = R"({"done": true, "body": [)";
    for (int i = 0; i < count; ++i) {
        if (i) body += ',';
        const QString id = QStringLiteral("c%1").arg(i);
        QString reactions;
        if (i % 4 == 0) reactions = QStringLiteral(R"("like": {"count": %1})").arg(i + 1);
        if (id == extraLike) reactions += QStringLiteral(R"(%1"love": {"count": 1})").arg(reactions.isEmpty() ? "" : ", ");
        body += QStringLiteral(R"({"id": "%1", "rawContent": "<p>Comment %2%3</p>", "user_id": "u%4", "member_name": "Author %4", "reactions": {%5}})")
                    .arg(id)
                    .arg(i)
                    .arg(i % 3 == 0 ? QStringLiteral(" with more words so that it wraps onto a second line at least") : QString())
                    .arg(i % 7)
                    .arg(reactions)
                    .toUtf8();
    }
    return body + "]}";
}

// Bubbles whose comments leave the pages around the view are bound to the comments coming into them: the
// same widgets show the other comments' authors, texts and reactions. A bubble that holds the focus (with a
// selection in its text) keeps its comment while the view moves away and back, and through a change of it.
TEST_F(PanelContentTest, BubblesLeavingTheViewShowTheCommentsComingIntoIt) {
    commentsReply = numberedThread(300);
    auto* scroll = new QScrollArea(window.get());
    scroll->setGeometry(0, 0, 520, 600);
    scroll->setWidgetResizable(true);
    auto* section = new CommentsSection(*container, TaskKey{"p1", "t1"}, std::nullopt);
    scroll->setWidget(section);
    window->show();
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settleThread(section);
    const auto shows = [](const CommentBubble* bubble) {
        const int i = bubble->comment()->id.mid(1).toInt();
        QList<std::pair<QString, int>> reactions;
        if (i % 4 == 0) reactions.append({QStringLiteral("like"), i + 1});
        for (const CommentReactionEntry& entry : bubble->comment()->reactions)
            if (entry->key == u"love") reactions.append({QStringLiteral("love"), 1});
        EXPECT_TRUE(bubble->headerText().startsWith(QStringLiteral("Author %1 ·").arg(i % 7))) << bubble->headerText().toStdString();
        EXPECT_TRUE(bubble->bodyText().startsWith(QStringLiteral("Comment %1").arg(i))) << bubble->bodyText().toStdString();
        EXPECT_EQ(bubble->bodyText().size() > 20, i % 3 == 0) << i;
        EXPECT_EQ(bubble->shownReactions(), reactions) << i;
    };
    const QList<CommentBubble*> first = section->bubbles();
    ASSERT_GE(first.size(), 6);
    for (const CommentBubble* bubble : first) shows(bubble);
    QList<QPointer<CommentBubble>> made;
    QHash<CommentBubble*, QString> shownFirst;
    for (CommentBubble* bubble : first) {
        made.append(bubble);
        shownFirst.insert(bubble, bubble->comment()->id);
    }
    // The focus and a selection in the second comment's text.
    CommentBubble* held = first[1];
    CommentText* text = nullptr;
    for (QWidget* child : held->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<CommentText*>(child); found && found->focusPolicy() == Qt::StrongFocus) text = found;
    }
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(text->selectedText(), QStringLiteral("Co"));

    QScrollBar* bar = scroll->verticalScrollBar();
    for (int step = 0; step < 6; ++step) {
        bar->setValue(bar->value() + bar->pageStep());
        // Before the frame paints, the rows in view have their bubbles, top to bottom.
        const QRect now(section->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
        for (const int y : {now.top(), now.center().y(), now.bottom()}) {
            const QList<CommentBubble*> shown = section->bubbles();
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const CommentBubble* bubble) {
                const QRect place(bubble->mapTo(section, QPoint(0, 0)), bubble->size());
                return place.top() <= y && place.bottom() + 6 >= y;
            })) << "step " << step << " y " << y;
        }
        settleThread(section);
    }
    const QRect view(section->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
    int rebound = 0;
    for (const QPointer<CommentBubble>& bubble : std::as_const(made)) {
        if (!bubble || bubble == held) continue;
        ++rebound;
        EXPECT_NE(bubble->comment()->id, shownFirst.value(bubble)) << "a bubble kept a comment out of reach";
        EXPECT_TRUE(section->bubbles().contains(bubble.data()));
        shows(bubble);
    }
    // The bubbles of the top were re-bound further down, not dropped and made again.
    EXPECT_GE(rebound, int(made.size()) - 2);
    for (const CommentBubble* bubble : section->bubbles()) {
        shows(bubble);
        if (bubble == held) continue;
        const QRect place(bubble->mapTo(section, QPoint(0, 0)), bubble->size());
        EXPECT_TRUE(place.intersects(view.adjusted(0, -view.height(), 0, view.height()))) << bubble->comment()->id.toStdString();
    }
    ASSERT_TRUE(made[1]);
    EXPECT_EQ(held->comment()->id, QStringLiteral("c1"));
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->selectedText(), QStringLiteral("Co"));

    // A change of the held comment is shown in the same bubble, which keeps the focus and the selection.
    commentsReply = numberedThread(300, QStringLiteral("c1"));
    container->invalidate(*commentsProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(commentsProvider(TaskKey{"p1", "t1"})));
    settleThread(section);
    ASSERT_TRUE(made[1]);
    EXPECT_EQ(held->shownReactions(), (QList<std::pair<QString, int>>{{"love", 1}}));
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->selectedText(), QStringLiteral("Co"));
    // Back at the top, the held bubble stands at its row among the others.
    bar->setValue(0);
    settleThread(section);
    ASSERT_TRUE(made[1]);
    EXPECT_EQ(section->bubbles().value(1), held);
    for (const CommentBubble* bubble : section->bubbles()) shows(bubble);
}

TEST_F(PanelContentTest, ComposerMentionsAndSending) {
    auto* composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    window->show();
    settle();
    QPlainTextEdit* edit = composer->field()->editor();
    const auto typeText = [&](const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        settle();
    };
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    typeText("mail@");
    EXPECT_EQ(composer->query(), std::nullopt);  // "@" after a letter
    edit->clear();
    typeText("@");
    test::waitFor(container->future(projectMembersProvider(QStringLiteral("p1"))));
    settle();
    EXPECT_EQ(composer->suggestions(), (QStringList{"Ann", "Anna", "Ben Okafor", "Cy", "Dana"}));
    typeText("an");
    EXPECT_EQ(composer->suggestions(), (QStringList{"Ann", "Anna", "Dana"}));
    composer->insertMention("Anna", "m2");
    EXPECT_EQ(composer->field()->text(), QStringLiteral("@Anna "));
    EXPECT_EQ(edit->textCursor().position(), 6);
    EXPECT_TRUE(composer->suggestions().isEmpty());
    typeText("hi @Be");
    composer->insertMention("Ben Okafor", "m3");
    typeText("and @Ann");
    composer->insertMention("Anna", "m2");  // the same member twice
    // Remove the first Ben mention from the text.
    QString text = composer->field()->text();
    composer->field()->setText(text.replace("@Ben Okafor ", ""));
    settle();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);  // Return adds a line and sends nothing
    settle();
    EXPECT_TRUE(composer->field()->text().endsWith('\n'));

    // Sent by keys from the send button: the controls are disabled meanwhile, and the focus comes back to the
    // field when the post ends, refused or not.
    QApplication::setActiveWindow(window.get());
    const auto sendByKeys = [&] {
        composer->sendButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(composer->sendButton(), Qt::Key_Space);
    };
    transport->on("POST", "/api/v1/task-comments", FakeReply::json(403, R"({"done": false, "message": "No"})"));
    sendByKeys();
    EXPECT_TRUE(composer->isSending());
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    EXPECT_FALSE(composer->attachButton()->isEnabled());
    const QList<HttpRequest> refused = [&] {
        for (int i = 0; i < 50 && composer->isSending(); ++i) settle(2);
        return transport->requestsTo("POST", "/api/v1/task-comments");
    }();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_FALSE(composer->field()->text().isEmpty());  // kept after a failure
    EXPECT_EQ(composer->mentions().size(), 3);
    EXPECT_EQ(JsonDocument::parse(*refused.first().body).root()["mentions"].rawJson(),
              R"([{"team_member_id":"m2","name":"Anna"}])");
    EXPECT_EQ(QApplication::focusWidget(), edit);

    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c9"}})"));
    sendByKeys();
    for (int i = 0; i < 50 && composer->isSending(); ++i) settle(2);
    EXPECT_TRUE(composer->field()->text().isEmpty());
    EXPECT_TRUE(composer->mentions().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // Spaces only cannot be sent; a file alone can.
    composer->field()->setText("   ");
    settle();
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    composer->addFiles({PickedFile{.path = "/tmp/x/notes.txt", .knownLength = 3, .bytes = QByteArray("abc")}});
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    composer->removeFileAt(0);
    EXPECT_FALSE(composer->sendButton()->isEnabled());
}

TEST_F(PanelContentTest, AMentionIsPickedAndAFileRemovedWithTheMouse) {
    // The suggestion clicked and the chip's remove button are taken away by their own click: the composer
    // must not free them under the click (the address sanitizer reports it).
    auto* composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    window->show();
    settle();
    QPlainTextEdit* edit = composer->field()->editor();
    edit->setFocus();
    QTest::keyClicks(edit, "@an");
    test::waitFor(container->future(projectMembersProvider(QStringLiteral("p1"))));
    settle();
    ASSERT_EQ(composer->suggestions(), (QStringList{"Ann", "Anna", "Dana"}));
    QAbstractButton* anna = nullptr;
    for (QAbstractButton* row : composer->findChildren<QAbstractButton*>())
        if (row->isVisible() && row->text() == QStringLiteral("Anna")) anna = row;
    ASSERT_NE(anna, nullptr);
    QTest::mouseClick(anna, Qt::LeftButton);
    settle();
    EXPECT_EQ(composer->field()->text(), QStringLiteral("@Anna "));
    EXPECT_TRUE(composer->suggestions().isEmpty());
    EXPECT_EQ(composer->mentions().size(), 1);

    composer->addFiles({PickedFile{.path = "/tmp/x/a.txt", .knownLength = 1, .bytes = QByteArray("a")},
                        PickedFile{.path = "/tmp/x/b.txt", .knownLength = 1, .bytes = QByteArray("b")}});
    settle();
    const auto removeButtons = [&] {
        QList<TlIconButton*> shown;
        for (TlIconButton* button : composer->findChildren<TlIconButton*>())
            if (button->isVisible() && button->toolTip().contains(QStringLiteral("a.txt"))) shown.append(button);
        return shown;
    };
    ASSERT_EQ(removeButtons().size(), 1);
    QTest::mouseClick(removeButtons().first(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(removeButtons().isEmpty());
    EXPECT_EQ(composer->files().size(), 1);
}

// What was typed and not sent is the task's draft: a composer made again for the task shows it (a new panel,
// a new sign-in), another task's does not, and a sent comment leaves it, also when its composer is gone by the
// time the service answers.
TEST_F(PanelContentTest, AnUnsentCommentStaysAsTheTasksDraft) {
    auto* composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    window->show();
    settle();
    composer->field()->editor()->setFocus();
    QTest::keyClicks(composer->field()->editor(), QStringLiteral("Half a thought"));
    settle();
    delete composer;
    composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    settle();
    EXPECT_EQ(composer->field()->text(), QStringLiteral("Half a thought"));
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    auto* other = new CommentComposer(*container, TaskKey{"p1", "t2"}, window.get());
    EXPECT_TRUE(other->field()->text().isEmpty());
    delete other;

    transport->on("POST", "/api/v1/task-comments", FakeReply::json(200, R"({"done": true, "body": {"id": "c9"}})"));
    transport->hold("POST", "/api/v1/task-comments");
    composer->send();
    settle();
    ASSERT_EQ(transport->count("POST", "/api/v1/task-comments"), 1);
    delete composer;  // the panel closes while the comment is on its way
    transport->release("POST", "/api/v1/task-comments");
    settle(40);
    composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    settle();
    EXPECT_TRUE(composer->field()->text().isEmpty());
}

TEST_F(PanelContentTest, FilesCardForReadersAndEditors) {
    auto* reader = new TaskFilesCard(*container, TaskKey{"p1", "t1"}, false, window.get());
    auto* editor = new TaskFilesCard(*container, TaskKey{"p1", "t1"}, true, window.get());
    window->show();
    test::waitFor(container->future(taskAttachmentsProvider(TaskKey{"p1", "t1"})));
    settle();
    EXPECT_TRUE(reader->isHidden());  // no files and no right to add: nothing at all
    EXPECT_FALSE(editor->isHidden());
    EXPECT_NE(editor->addButton(), nullptr);
    EXPECT_TRUE(editor->fileRows().isEmpty());

    filesReply = R"({"done": true, "body": [{"id": "a1", "name": "plan.pdf", "size": "2 KB",
        "created_at": "2026-03-04T10:00:00Z"}, {"id": "a2", "name": "bare"}]})";
    container->invalidate(*taskAttachmentsProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(taskAttachmentsProvider(TaskKey{"p1", "t1"})));
    settle();
    EXPECT_FALSE(reader->isHidden());
    const QList<FileRow*> rows = editor->fileRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->subtitle().startsWith(QStringLiteral("2 KB · ")));
    EXPECT_EQ(rows[1]->subtitle(), QString());  // no size and no date
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Open plan.pdf"));
}

// Three files picked, the second a sparse 251 MiB one: the first and the third are uploaded, then one
// notice says the file is too large, and no success notice follows.
TEST_F(PanelContentTest, AddingThreeFilesWhenTheSecondIsTooLarge) {
    QTemporaryDir dir;
    const auto sparseFile = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return PickedFile{.path = file.fileName()};
    };
    picked = {sparseFile("one.png", 100), sparseFile("huge.mov", 251LL * 1024 * 1024), sparseFile("three.txt", 300)};
    transport->on("POST", "/api/v1/attachments/tasks/presign", [](const HttpRequest& request) {
        const QString name = JsonDocument::parse(*request.body).root()["filename"].toString();
        return FakeReply::json(200, R"({"done": true, "body": {"file_id": "f-)" + name.toUtf8() +
                                        R"(", "upload_url": "https://storage.test/)" + name.toUtf8() + R"("}})");
    });
    transport->on("POST", "/api/v1/attachments/tasks/confirm", FakeReply::json(200, R"({"done": true})"));
    transport->on("GET", "/api/v1/attachments/project/p1", FakeReply::json(200, R"({"done": true, "body": {"data": [], "total": 0}})"));
    auto* content = new QWidget;
    auto* host = new TlNoticeHost(content, window.get());
    host->resize(window->size());
    auto* card = new TaskFilesCard(*container, TaskKey{"p1", "t1"}, true, content);
    card->resize(520, 300);
    window->show();
    test::waitFor(container->future(taskAttachmentsProvider(TaskKey{"p1", "t1"})));
    settle();

    card->addButton()->click();
    settle();
    QAbstractButton* filesTile = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        settle(2);
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Files") && button->isVisible()) filesTile = button;
        }
        return filesTile != nullptr;
    }));
    filesTile->click();
    ASSERT_TRUE(test::waitUntil([&] {
        settle(2);
        return !host->noticeText().isEmpty();
    }));
    EXPECT_EQ(host->noticeText(), QStringLiteral("This file is too large to upload."));
    QStringList confirmed;
    for (const HttpRequest& r : transport->requestsTo("POST", "/api/v1/attachments/tasks/confirm")) confirmed << *r.body;
    EXPECT_EQ(confirmed.size(), 2);
    EXPECT_TRUE(confirmed.join(' ').contains("f-one.png") && confirmed.join(' ').contains("f-three.txt"));
}

// Suggestions are picked from the field: Down and Up move the current one (announced as focused), Return
// or Tab picks it, Escape puts the list away until the next "@"; the focus never leaves the field.
TEST_F(PanelContentTest, ComposerSuggestionsArePickedByKeysFromTheField) {
    auto* composer = new CommentComposer(*container, TaskKey{"p1", "t1"}, window.get());
    window->show();
    QApplication::setActiveWindow(window.get());
    QPlainTextEdit* edit = composer->field()->editor();
    edit->setFocus();
    QList<QObject*> announced;
    tlSetAccessibleHook([&](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus) announced.append(event->object());
    });
    QTest::keyClicks(edit, "@an");
    test::waitFor(container->future(projectMembersProvider(QStringLiteral("p1"))));
    settle();
    ASSERT_EQ(composer->suggestions(), (QStringList{"Ann", "Anna", "Dana"}));
    EXPECT_EQ(composer->suggestionKeys()->current(), 0);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(composer->suggestionKeys()->current(), 1);
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.last(), composer->suggestionKeys()->currentRow());
    EXPECT_EQ(composer->suggestionKeys()->currentRow()->text(), "Anna");
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(composer->field()->text(), QStringLiteral("@Anna "));
    EXPECT_EQ(composer->mentions().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "@");
    settle();
    QTest::keyClick(edit, Qt::Key_Up);  // from the first to the last
    EXPECT_EQ(composer->suggestionKeys()->currentRow()->text(), "Dana");
    QTest::keyClick(edit, Qt::Key_Tab);
    settle();
    EXPECT_EQ(composer->field()->text(), QStringLiteral("@Anna @Dana "));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "@b");
    settle();
    EXPECT_EQ(composer->suggestions(), QStringList{"Ben Okafor"});
    QTest::keyClick(edit, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(composer->suggestions().isEmpty());
    QTest::keyClicks(edit, "e");
    settle();
    EXPECT_TRUE(composer->suggestions().isEmpty());  // still the dismissed "@"
    QTest::keyClicks(edit, " @");
    settle();
    EXPECT_FALSE(composer->suggestions().isEmpty());
    tlSetAccessibleHook({});
}

}  // namespace
}  // namespace tallowen
