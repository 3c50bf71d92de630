// The line text controller without widgets (where typed characters take their style from, object
// characters kept out of typed text, pending marks, marks and links on ranges, the painted runs) and the
// addresses links may hold.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "features/docs/application/doc_links.h"
#include "features/docs/application/doc_text_controller.h"

using namespace tallowen;

namespace {

// `marks` is a bit set, so 0 means plain text and several marks are combined with |.
DocCharStyle marked(int marks, std::optional<QString> href = std::nullopt) {
    DocCharStyle style;
    style.marks = marks;
    style.href = std::move(href);
    return style;
}

// Leaves the marks and the link at their defaults, so comparing a unit with this value also shows
// that no formatting was put on the mention.
DocCharStyle memberChip(const QString& id) {
    DocCharStyle style;
    style.mentionId = id;
    style.mentionKind = DocMentionKind::member;
    return style;
}

constexpr int kBold = markBit(DocMark::bold);
constexpr int kItalic = markBit(DocMark::italic);

// Types `typed` at the caret, one unit at a time, as a line field does.
void typeAtCaret(DocTextController& controller, const QString& typed) {
    for (const QChar c : typed) {
        // The value is read again for each unit, because the controller may store something other
        // than what it was handed, and the next insertion has to start from the caret it really
        // has.
        const DocEditingValue& now = controller.value();
        const int caret = now.selectionBase;
        controller.setValue(DocEditingValue::caretAt(now.text.left(caret) + c + now.text.mid(caret), caret + 1));
    }
}

// Hands back the same text with another caret, which the controller has to take as a caret move
// and not as an edit.
void placeCaret(DocTextController& controller, int caret) {
    controller.setValue(DocEditingValue::caretAt(controller.text(), caret));
}

}  // namespace

// Together the cases fix the rule. Marks come from the unit before the caret, or from the unit
// after it at the start of the text, after a line break or after a mention. A link carries over
// just when the units on both sides have it, so typing at either edge of a link doesn't extend it.
TEST(DocTextControllerTest, TypedCharactersTakeTheStyleOfWhereTheyWereTyped) {
    const QString link = QStringLiteral("https://x.test");
    const struct {
        const char* name;
        DocRichText before;
        int caret;
        DocCharStyle typed;
    } cases[] = {
        // Between two equal letters the letter goes in at the caret, not after the common prefix.
        {"equal letters", DocRichText(QStringLiteral("aa"), {marked(kBold), marked(0)}), 1, marked(kBold)},
        {"after bold", DocRichText(QStringLiteral("ab"), {marked(0), marked(kBold)}), 2, marked(kBold)},
        {"after a line break", DocRichText(QStringLiteral("a\nb"), {marked(kBold), marked(kBold), marked(kItalic)}), 2,
         marked(kItalic)},
        {"at the start, never the link", DocRichText(QStringLiteral("ab"), {marked(kItalic, link), marked(0)}), 0,
         marked(kItalic)},
        {"after a mention", DocRichText(QStringLiteral("\uFFFCb"), {memberChip(QStringLiteral("m1")), marked(kBold)}), 1,
         marked(kBold)},
        {"inside a link", DocRichText(QStringLiteral("abc"), {marked(0, link), marked(0, link), marked(0, link)}), 1,
         marked(0, link)},
        {"at a link's end", DocRichText(QStringLiteral("abc"), {marked(0, link), marked(0, link), marked(0, link)}), 3,
         marked(0)},
        {"at a link's start", DocRichText(QStringLiteral("xab"), {marked(0), marked(0, link), marked(0, link)}), 1,
         marked(0)},
    };
    for (const auto& c : cases) {
        DocTextController controller(c.before);
        placeCaret(controller, c.caret);
        typeAtCaret(controller, QStringLiteral("a"));
        // One style per unit must hold after the insertion, and the fatal check comes first
        // because the next line indexes the list.
        ASSERT_EQ(controller.styles().size(), c.before.text().size() + 1) << c.name;
        EXPECT_EQ(controller.styles()[c.caret], c.typed) << c.name;
        // The rest keeps its styles, in step with the text.
        EXPECT_EQ(controller.richText().slice(0, c.caret), c.before.slice(0, c.caret)) << c.name;
        // Everything from the old caret on has moved one unit to the right, so the new slice
        // starts at caret + 1 and the old one at caret.
        EXPECT_EQ(controller.richText().slice(c.caret + 1), c.before.slice(c.caret)) << c.name;
        EXPECT_EQ(controller.value().selectionBase, c.caret + 1) << c.name;
    }
}

TEST(DocTextControllerTest, PastedObjectCharactersNeverEnterTheText) {
    DocTextController controller(DocRichText(QStringLiteral("ab")));
    placeCaret(controller, 1);
    // Pastes "x", an object character and "y" between "a" and "b", with the caret reported after
    // the "y" at 4. Dropping the object character, which lies before the caret, has to pull the
    // caret back to 3.
    controller.setValue(DocEditingValue::caretAt(QStringLiteral("ax\uFFFCyb"), 4));
    EXPECT_EQ(controller.text(), QStringLiteral("axyb"));
    EXPECT_EQ(controller.styles().size(), 4);
    EXPECT_EQ(controller.value().selectionBase, 3);  // right after the pasted letters
    // -1 stands for no composing range.
    EXPECT_EQ(controller.value().composingStart, -1);
}

TEST(DocTextControllerTest, PendingMarksLastUntilTheCaretMoves) {
    DocTextController controller(DocRichText(QStringLiteral("ab")));
    placeCaret(controller, 1);
    const int revision = controller.revision();
    // The spy is attached after the caret was placed, so the one signal counted below comes from
    // toggling the mark. Listeners are told although the revision stays the same.
    QSignalSpy changed(&controller, &DocTextController::changed);
    controller.toggleMark(DocMark::bold);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(controller.revision(), revision);  // nothing in the text changed yet
    EXPECT_TRUE(controller.isActive(DocMark::bold));
    typeAtCaret(controller, QStringLiteral("cd"));
    EXPECT_EQ(controller.styles()[1], marked(kBold));
    // The second letter is bold too: the caret step that comes with typing doesn't end the pending
    // mark.
    EXPECT_EQ(controller.styles()[2], marked(kBold));
    // A caret move alone drops them and leaves the revision.
    const int typedRevision = controller.revision();
    // After typing, the text is "acdb" with the caret at 3. Moving to 4 and back to 3 shows that
    // returning to the same place doesn't bring the pending marks back.
    placeCaret(controller, 4);
    placeCaret(controller, 3);
    EXPECT_FALSE(controller.pendingMarks());
    EXPECT_EQ(controller.revision(), typedRevision);
    placeCaret(controller, 0);
    typeAtCaret(controller, QStringLiteral("z"));
    EXPECT_EQ(controller.styles()[0], marked(0));
    // Clearing at a caret makes the next characters plain even after bold.
    placeCaret(controller, 3);
    // The text is now "zacdb" and the caret stands between the bold "c" and "d". Without the
    // pending clear, the next letter would take bold from the "c".
    controller.clearFormatting();
    typeAtCaret(controller, QStringLiteral("y"));
    EXPECT_EQ(controller.styles()[3], marked(0));
}

TEST(DocTextControllerTest, MarksAndLinksOnRanges) {
    const QString link = QStringLiteral("https://x.test");
    // "a", a mention, a line break, "b" with a link.
    DocTextController controller(
        DocRichText(QStringLiteral("a\uFFFC\nb"), {marked(kBold), memberChip(QStringLiteral("m")), marked(0),
                                                   marked(kItalic, link)}));
    // Mentions and line breaks don't count when a range is asked for its marks. With nothing else
    // selected there is no unit that could be bold, and the answer is false, not true by default.
    controller.setValue({.text = controller.text(), .selectionBase = 1, .selectionExtent = 3});
    EXPECT_FALSE(controller.isActive(DocMark::bold));  // only a mention and a line break
    // This selection stays in place for the toggle and the clearing below, and each step works on
    // the styles the one before left behind.
    controller.setValue({.text = controller.text(), .selectionBase = 0, .selectionExtent = 4});
    EXPECT_FALSE(controller.isActive(DocMark::bold));  // "b" lacks it
    // A range that is partly bold becomes bold throughout: "a" keeps its mark and "b" gains it,
    // next to its italic and its link.
    controller.toggleMark(DocMark::bold);
    EXPECT_TRUE(controller.isActive(DocMark::bold));
    EXPECT_EQ(controller.styles()[1], memberChip(QStringLiteral("m")));
    EXPECT_EQ(controller.styles()[3], marked(kBold | kItalic, link));
    controller.clearFormatting();
    EXPECT_EQ(controller.styles()[0], marked(0));
    EXPECT_EQ(controller.styles()[1], memberChip(QStringLiteral("m")));
    // Clearing takes the link away as well as the marks, since the expected style has no address.
    EXPECT_EQ(controller.styles()[3], marked(0));

    // The range [2, 4) covers the line break and "b". The lookup below returns both units as one
    // link, so a line break doesn't split it.
    controller.setLink(2, 4, link);
    placeCaret(controller, 4);  // just after the last character of the link
    // The end of a link still counts as on it for the lookup, although a character typed there
    // doesn't join the link.
    EXPECT_EQ(controller.linkAt(), (DocLinkRange{2, 4, link}));
    placeCaret(controller, 1);
    EXPECT_FALSE(controller.linkAt());
    // An empty address removes links, and the range may be wider than the link itself.
    controller.setLink(0, 4, std::nullopt);
    EXPECT_FALSE(controller.richText().styles()[3].href);
}

TEST(DocTextControllerTest, ACodeLineTakesNoMarks) {
    DocTextController controller(DocRichText(QStringLiteral("SELECT")), false);
    // All six units are selected, so an unchanged revision below can't be put down to an empty
    // range.
    controller.setValue({.text = controller.text(), .selectionBase = 0, .selectionExtent = 6});
    const int revision = controller.revision();
    controller.toggleMark(DocMark::bold);
    controller.clearFormatting();
    EXPECT_EQ(controller.revision(), revision);
    placeCaret(controller, 6);
    // Typing still works on such a line, and the new unit gets a plain style to keep text and
    // styles the same length.
    typeAtCaret(controller, QStringLiteral(";"));
    EXPECT_EQ(controller.styles()[6], marked(0));
}

TEST(DocTextControllerTest, ReplacingKeepsStylesInStepAndPlacesTheCaret) {
    DocTextController controller(DocRichText(QStringLiteral("ask @an")));
    const DocRichText chip(QStringLiteral("\uFFFC "), {memberChip(QStringLiteral("m7")), marked(0)});
    // Replaces the three units of "@an", [4, 7), with a chip and a space. The caret lands after
    // the inserted text, at 4 + 2 = 6.
    controller.replaceRich(4, 7, chip);
    EXPECT_EQ(controller.text(), QStringLiteral("ask \uFFFC "));
    EXPECT_EQ(controller.styles()[4], memberChip(QStringLiteral("m7")));
    EXPECT_EQ(controller.value().selectionBase, 6);
    // The requested caret of 99 lies past the end and is brought back to the text length, 3.
    controller.setRich(DocRichText(QStringLiteral("new")), 99);
    EXPECT_EQ(controller.value().selectionBase, 3);
    EXPECT_EQ(controller.styles().size(), 3);
}

TEST(DocTextControllerTest, SpansSplitAtStylesMentionsAndTheComposingRange) {
    // A controller built without text gives an empty list, not one span of length zero.
    DocTextController empty;
    EXPECT_TRUE(empty.spans().isEmpty());

    DocTextController controller(DocRichText(QStringLiteral("bold\uFFFC"), {marked(kBold), marked(kBold), marked(kBold),
                                                                           marked(kBold), memberChip(QStringLiteral("m"))}));
    // The composing range [1, 3) cuts the evenly bold word into 0-1, 1-3 and 3-4. The mention at 4
    // makes the fourth span.
    DocEditingValue composing = DocEditingValue::caretAt(controller.text(), 3);
    composing.composingStart = 1;
    composing.composingEnd = 3;
    controller.setValue(composing);
    const QList<DocTextSpan> spans = controller.spans();
    ASSERT_EQ(spans.size(), 4);
    EXPECT_EQ(spans[0], (DocTextSpan{.start = 0, .length = 1, .style = marked(kBold)}));
    EXPECT_EQ(spans[1], (DocTextSpan{.start = 1, .length = 2, .style = marked(kBold), .composing = true}));
    EXPECT_EQ(spans[2], (DocTextSpan{.start = 3, .length = 1, .style = marked(kBold)}));
    EXPECT_TRUE(spans[3].mention);
    // With false the composing range no longer splits anything: the bold word is one span and the
    // mention the other.
    EXPECT_EQ(controller.spans(false).size(), 2);
}

TEST(DocLinkAddressTest, TheDialogStoresOnlyWebAddressesAsTyped) {
    const QString longPath = QStringLiteral("example.com/") + QString(2000 - 12, u'a');
    const struct {
        QString typed;
        std::optional<QString> stored;
    } cases[] = {
        {QStringLiteral("example.com/docs?x=1"), QStringLiteral("https://example.com/docs?x=1")},
        {QStringLiteral("  HTTP://Example.com/Path  "), QStringLiteral("HTTP://Example.com/Path")},
        {QStringLiteral("https://tallowen.test"), QStringLiteral("https://tallowen.test")},
        {QStringLiteral("mailto:someone@example.com"), std::nullopt},
        {QStringLiteral("ftp://example.com"), std::nullopt},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("localhost:8080"), std::nullopt},  // reads as a scheme
        {QStringLiteral("https://"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {longPath, QStringLiteral("https://") + longPath},
        {longPath + u'a', std::nullopt},
    };
    // Comparing optionals checks refusal and result at once: a refused address has to be nullopt,
    // and an empty string wouldn't pass.
    for (const auto& c : cases) EXPECT_EQ(normalizeDocLinkAddress(c.typed), c.stored) << c.typed.left(40).toStdString();
    // What may be opened outside: web and mail addresses, nothing that runs or reads local files.
    EXPECT_TRUE(canOpenDocLink(QStringLiteral("https://example.com")));
    // Opening allows more than storing does: the table above refuses this same mail address as
    // dialog input.
    EXPECT_TRUE(canOpenDocLink(QStringLiteral("mailto:someone@example.com")));
    // "/docs" has no scheme at all, and it is refused like the foreign schemes, not completed to a
    // web address.
    for (const char* href : {"javascript:alert(1)", "file:///etc/passwd", "/docs", "tallowen://x", "data:text/html,x"}) {
        EXPECT_FALSE(canOpenDocLink(QLatin1String(href))) << href;
    }
}
