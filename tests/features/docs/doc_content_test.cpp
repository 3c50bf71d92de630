// The content JSON: golden bytes both ways, the version rule, depth repair, id claiming, and content of
// newer clients carried through a read and a write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/json_reader.h"
#include "features/docs/data/doc_content.h"

using namespace tallowen;

namespace {

// The compact form of a JSON text written with spaces, keys in the order given.
QByteArray compactJson(const char* text) {
    return QByteArray::fromStdString(nlohmann::ordered_json::parse(text).dump());
}

DocLine contentLine(DocBlockKind kind, const QString& id, int depth = 0, const QString& text = QString()) {
    return DocLine({.id = id, .kind = kind, .depth = depth, .text = DocRichText(text)});
}

DocCharStyle styleWith(int marks, std::optional<QString> href = std::nullopt) {
    DocCharStyle style;
    style.marks = marks;
    style.href = std::move(href);
    return style;
}

DocCharStyle mentionStyle(DocMentionKind kind, const QString& id) {
    DocCharStyle style;
    style.mentionId = id;
    style.mentionKind = kind;
    return style;
}

DocRichText nodesText(const char* nodes) {
    const JsonDocument document = JsonDocument::parse(QByteArray(nodes));
    return DocRichText::fromNodes(document.root());
}

constexpr const char* kPlanDocument = R"({"version": 2, "sections": [
 {"id": "h1", "type": "heading", "level": 2, "content": [{"type": "text", "text": "Plan"}]},
 {"id": "p1", "type": "paragraph", "content": [{"type": "text", "text": "Launch "}, {"type": "text", "text": "beta", "marks": [{"type": "bold"}]}, {"type": "text", "text": " now"}]},
 {"id": "L1", "type": "bulletList", "items": [
   {"id": "b1", "content": [{"type": "text", "text": "One"}]},
   {"id": "b2", "content": [{"type": "text", "text": "Two"}], "children": [
     {"id": "L2", "type": "bulletList", "items": [{"id": "b3", "content": [{"type": "text", "text": "Subtask"}]}]}]}]},
 {"id": "L3", "type": "checklist", "items": [{"id": "c1", "content": [{"type": "text", "text": "Done"}], "checked": true}]},
 {"id": "d1", "type": "divider"}]})";

constexpr const char* kMentionNodes =
    R"([{"type": "text", "text": "Ask "}, {"type": "memberMention", "attrs": {"id": "m7"}}, {"type": "text", "text": " about"}, {"type": "hardBreak"},
 {"type": "text", "text": "spec", "marks": [{"type": "italic"}, {"type": "link", "attrs": {"href": "/docs"}}]}])";

}  // namespace

TEST(DocContentTest, ThePlanDocumentReadsAndWritesByteForByte) {
    const auto [lines, version] = linesFromContent(QByteArray(kPlanDocument));
    EXPECT_EQ(version, 2);
    ASSERT_EQ(lines.size(), 7);
    const DocBlockKind kinds[] = {DocBlockKind::heading2, DocBlockKind::paragraph, DocBlockKind::bullet,
                                  DocBlockKind::bullet,   DocBlockKind::bullet,    DocBlockKind::check,
                                  DocBlockKind::divider};
    const int depths[] = {0, 0, 0, 0, 1, 0, 0};
    const char* ids[] = {"h1", "p1", "b1", "b2", "b3", "c1", "d1"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i]->kind, kinds[i]) << i;
        EXPECT_EQ(lines[i]->depth, depths[i]) << i;
        EXPECT_EQ(lines[i]->id, QLatin1String(ids[i])) << i;
    }
    EXPECT_EQ(lines[2]->listId, QStringLiteral("L1"));
    EXPECT_EQ(lines[4]->listId, QStringLiteral("L2"));
    EXPECT_TRUE(lines[5]->checked);
    EXPECT_EQ(lines[1]->text.text(), QStringLiteral("Launch beta now"));
    EXPECT_TRUE(lines[1]->text.styles()[7].has(DocMark::bold));
    EXPECT_FALSE(lines[1]->text.styles()[11].has(DocMark::bold));
    EXPECT_EQ(contentFromLines(lines, version), compactJson(kPlanDocument));
    // Nothing of version 2 is lost when the document was read as version 1: the nested list keeps it at 2.
    EXPECT_EQ(contentFromLines(lines, 1), compactJson(kPlanDocument));
}

TEST(DocContentTest, InlineNodesCarryMentionsBreaksMarksAndLinks) {
    const DocRichText text = nodesText(kMentionNodes);
    EXPECT_EQ(text.text(), QStringLiteral("Ask \uFFFC about\nspec"));
    ASSERT_EQ(text.styles().size(), text.text().size());
    EXPECT_EQ(text.styles()[4], mentionStyle(DocMentionKind::member, QStringLiteral("m7")));
    EXPECT_EQ(text.styles()[12], styleWith(markBit(DocMark::italic), QStringLiteral("/docs")));
    EXPECT_EQ(text.toNodes(), compactJson(kMentionNodes));
    EXPECT_EQ(text.plain([](const DocCharStyle& s) { return u'@' + *s.mentionId; }),
              QStringLiteral("Ask @m7 about\nspec"));
}

TEST(DocContentTest, ListStartAndCodeLanguageAreVersionTwo) {
    const char* list =
        R"({"version": 1, "sections": [{"id": "L4", "type": "numberedList", "items": [{"id": "q1", "content": [{"type": "text", "text": "Third"}]}], "start": 3}]})";
    const char* code = R"({"version": 1, "sections": [{"id": "k1", "type": "code", "text": "SELECT", "language": "sql"}]})";
    for (const char* input : {list, code}) {
        const auto [lines, version] = linesFromContent(QByteArray(input));
        EXPECT_EQ(version, 1);
        QByteArray expected = compactJson(input);
        expected.replace("\"version\":1", "\"version\":2");
        EXPECT_EQ(contentFromLines(lines, version), expected);
    }
}

TEST(DocContentTest, TheVersionWrittenFollowsTheRule) {
    const DocLine quote = contentLine(DocBlockKind::quote, QStringLiteral("q"));
    const DocLine child = contentLine(DocBlockKind::paragraph, QStringLiteral("c"), 1);
    DocLine numbered = contentLine(DocBlockKind::numbered, QStringLiteral("n"));
    const DocLine startsAtOne = numbered.copyWith([](DocLineFields& f) { f.start = 1; });
    const DocLine startsAtFour = numbered.copyWith([](DocLineFields& f) { f.start = 4; });
    const DocLine emptyLanguage = DocLine({.kind = DocBlockKind::code, .language = QString()});
    const struct {
        QList<DocLine> lines;
        int given;
        int written;
    } cases[] = {
        {{}, 1, 1},
        {{}, 2, 2},
        {{quote}, 1, 1},
        {{quote}, 2, 2},
        {{quote, child}, 1, 2},
        {{contentLine(DocBlockKind::callout, QStringLiteral("k"))}, 1, 2},
        {{startsAtOne}, 1, 1},
        {{numbered, startsAtFour}, 1, 1},  // only the first item's start counts
        {{startsAtFour}, 1, 2},
        {{emptyLanguage}, 1, 2},
        {{contentLine(DocBlockKind::bullet, QStringLiteral("b")).copyWith([](DocLineFields& f) { f.start = 5; })}, 1, 1},
    };
    for (const auto& c : cases) {
        const QByteArray json = contentFromLines(c.lines, c.given);
        const auto [read, version] = linesFromContent(json);
        EXPECT_EQ(version, c.written) << json.toStdString();
    }
    EXPECT_EQ(contentFromLines({}, 1), QByteArray(R"({"version":1,"sections":[]})"));
    // What the reader takes as version 2.
    const struct {
        const char* json;
        int version;
    } reads[] = {{R"({"version":2})", 2}, {R"({"version":2.0})", 2}, {R"({"version":3})", 1},
                 {R"({"version":"2"})", 1}, {R"({})", 1},           {R"([1,2])", 1},
                 {R"("text")", 1},          {"not json", 1}};
    for (const auto& r : reads) EXPECT_EQ(linesFromContent(QByteArray(r.json)).second, r.version) << r.json;
}

TEST(DocContentTest, TidyDepthsOnlyLowersToWhatATreeCanHold) {
    const struct {
        QList<DocBlockKind> kinds;
        QList<int> depths;
        QList<int> tidy;
    } cases[] = {
        {{DocBlockKind::paragraph, DocBlockKind::paragraph}, {0, 3}, {0, 0}},
        {{DocBlockKind::bullet, DocBlockKind::bullet}, {0, 2}, {0, 1}},
        {{DocBlockKind::paragraph}, {2}, {0}},
        {{DocBlockKind::quote, DocBlockKind::check, DocBlockKind::code, DocBlockKind::paragraph},
         {0, 1, 2, 5},
         {0, 1, 2, 2}},
        {{DocBlockKind::bullet, DocBlockKind::bullet, DocBlockKind::paragraph}, {0, 1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        QList<DocLine> lines;
        for (qsizetype i = 0; i < c.kinds.size(); ++i) {
            lines.append(DocLine({.kind = c.kinds[i], .depth = c.depths[i]}));
        }
        const QList<DocLine> tidy = tidyDepths(lines);
        ASSERT_EQ(tidy.size(), lines.size());
        for (qsizetype i = 0; i < tidy.size(); ++i) {
            EXPECT_EQ(tidy[i]->depth, c.tidy[i]) << i;
            EXPECT_EQ(tidy[i]->id, lines[i]->id);
        }
    }
}

TEST(DocContentTest, ListsSplitByKindAndDepthNotByListId) {
    QList<DocLine> lines = {
        contentLine(DocBlockKind::bullet, QStringLiteral("a"), 0, QStringLiteral("A")),
        contentLine(DocBlockKind::numbered, QStringLiteral("b"), 0, QStringLiteral("B")),
        contentLine(DocBlockKind::bullet, QStringLiteral("c"), 0, QStringLiteral("C"))
            .copyWith([](DocLineFields& f) { f.listId = QStringLiteral("X"); }),
        contentLine(DocBlockKind::bullet, QStringLiteral("d"), 0, QStringLiteral("D"))
            .copyWith([](DocLineFields& f) { f.listId = QStringLiteral("Y"); }),
        contentLine(DocBlockKind::check, QStringLiteral("e"), 0, QStringLiteral("E"))
            .copyWith([](DocLineFields& f) { f.checked = true; }),
    };
    const QByteArray json = contentFromLines(lines);
    const JsonDocument document = JsonDocument::parse(json);
    const JsonValue sections = document.root()["sections"];
    ASSERT_EQ(sections.size(), 4u);
    std::vector<std::string> types;
    for (const JsonValue block : sections.items()) types.emplace_back(block["type"].toStringView());
    EXPECT_EQ(types, (std::vector<std::string>{"bulletList", "numberedList", "bulletList", "checklist"}));
    int index = 0;
    for (const JsonValue block : sections.items()) {
        if (index == 2) {
            EXPECT_EQ(block["id"].toString(), QStringLiteral("X"));
            EXPECT_EQ(block["items"].size(), 2u);
        }
        ++index;
    }
    // A list whose first item has no list id gets a fresh one at every write.
    EXPECT_NE(contentFromLines(lines), json);
    // "checked" is written only in a checklist, though a bullet item keeps what it read.
    EXPECT_TRUE(json.contains(R"("id":"e","content":[{"type":"text","text":"E"}],"checked":true)"));
    const auto [read, version] = linesFromContent(
        QByteArray(R"({"sections":[{"id":"L","type":"bulletList","items":[{"id":"i","checked":true}]}]})"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0]->checked);
    EXPECT_FALSE(contentFromLines(read).contains("checked"));
}

TEST(DocContentTest, RepeatedIdsAreWrittenFreshAndAChildKeepsItsParentsId) {
    const QList<DocLine> lines = {
        contentLine(DocBlockKind::quote, QStringLiteral("same"), 0, QStringLiteral("parent")),
        contentLine(DocBlockKind::paragraph, QStringLiteral("same"), 1, QStringLiteral("child")),
        contentLine(DocBlockKind::paragraph, QStringLiteral("p"), 0, QStringLiteral("one")),
        contentLine(DocBlockKind::paragraph, QStringLiteral("p"), 0, QStringLiteral("two")),
    };
    const auto [read, version] = linesFromContent(contentFromLines(lines));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[1]->id, QStringLiteral("same"));
    EXPECT_NE(read[0]->id, QStringLiteral("same"));
    EXPECT_EQ(read[2]->id, QStringLiteral("p"));
    EXPECT_NE(read[3]->id, QStringLiteral("p"));
    EXPECT_EQ(read[3]->text.text(), QStringLiteral("two"));
    // The lines given stay as they were.
    EXPECT_EQ(lines[0]->id, QStringLiteral("same"));
}

TEST(DocContentTest, TextsReadAndWriteTheirEdgeCases) {
    // Only object characters add nothing; a mention without a string id is dropped.
    EXPECT_TRUE(nodesText(R"([{"type":"text","text":"\uFFFC\uFFFC"},{"type":"taskMention","attrs":{"id":7}},
                              {"type":"memberMention"},{"type":"text","text":""},{"text":"x"},5])")
                    .isEmpty());
    // A line break inside a text node reads in the plain style, as the hard break it is written as (which
    // carries no marks), so that it reads the same once written; the letters keep the node's style.
    const DocRichText broken = nodesText(R"([{"type":"text","text":"a\nb","marks":[{"type":"bold"}]}])");
    EXPECT_EQ(broken.styles()[0], styleWith(markBit(DocMark::bold)));
    EXPECT_EQ(broken.styles()[1], DocCharStyle());
    EXPECT_EQ(DocRichText::fromNodes(JsonDocument::parse(broken.toNodes()).root()), broken);
    EXPECT_EQ(broken.toNodes(), QByteArray(R"([{"type":"text","text":"a","marks":[{"type":"bold"}]},{"type":"hardBreak"},)"
                                           R"({"type":"text","text":"b","marks":[{"type":"bold"}]}])"));
    // A character outside the first plane is two units with two styles and stays whole in its run.
    const DocRichText emoji = nodesText(R"([{"type":"text","text":"x\uD83D\uDE00y","marks":[{"type":"code"}]}])");
    EXPECT_EQ(emoji.text().size(), 4);
    EXPECT_EQ(emoji.styles().size(), 4);
    EXPECT_EQ(DocRichText::fromNodes(JsonDocument::parse(emoji.toNodes()).root()), emoji);
    // Marks are written in their fixed order whatever the order read; bits beyond the five are not.
    const DocRichText marked(QStringLiteral("m"), {styleWith(markBit(DocMark::code) | markBit(DocMark::bold) | 64)});
    EXPECT_EQ(marked.toNodes(), QByteArray(R"([{"type":"text","text":"m","marks":[{"type":"bold"},{"type":"code"}]}])"));
    // A later link replaces an earlier one; a link without a string address is no link.
    EXPECT_EQ(nodesText(R"([{"type":"text","text":"l","marks":[{"type":"link","attrs":{"href":"a"}},
                                                                {"type":"link","attrs":{"href":"b"}}]}])")
                  .styles()[0]
                  .href,
              QStringLiteral("b"));
    EXPECT_FALSE(nodesText(R"([{"type":"text","text":"l","marks":[{"type":"link","attrs":"b"}]}])").styles()[0].href);
    // An object character without a mention is written as text; the reader drops it.
    const DocRichText stray(QStringLiteral("\uFFFCz"));
    EXPECT_EQ(stray.toNodes(), QByteArray("[{\"type\":\"text\",\"text\":\"\xEF\xBF\xBCz\"}]"));
    EXPECT_EQ(DocRichText::fromNodes(JsonDocument::parse(stray.toNodes()).root()).text(), QStringLiteral("z"));
}

TEST(DocContentTest, BlocksReadWithMissingAndWrongTypedFields) {
    const struct {
        const char* section;
        DocBlockKind kind;
        QString text;
    } cases[] = {
        {R"({"type":"heading","level":0,"content":[{"type":"text","text":"a"}]})", DocBlockKind::heading1, "a"},
        {R"({"type":"heading","level":4})", DocBlockKind::heading1, ""},
        {R"({"type":"heading","level":"2"})", DocBlockKind::heading1, ""},
        {R"({"type":"heading","level":3})", DocBlockKind::heading3, ""},
        {R"({"type":"heading"})", DocBlockKind::heading1, ""},
        // Levels past every whole-number type, and past int, are no level (refused before they are converted).
        {R"({"type":"heading","level":88888888888888888888888888888888888888888888888888888888888888888888888882})",
         DocBlockKind::heading1, ""},
        {R"({"type":"heading","level":-1e300})", DocBlockKind::heading1, ""},
        {R"({"type":"heading","level":4294967298})", DocBlockKind::heading1, ""},
        {R"({"type":"heading","level":2.0})", DocBlockKind::heading2, ""},
        {R"({"type":"code","text":"x\uFFFCy","language":5})", DocBlockKind::code, "xy"},
        {R"({"type":"code","text":7})", DocBlockKind::code, ""},
        {R"({"type":"callout","content":"not nodes"})", DocBlockKind::callout, ""},
        {R"({"type":"divider","children":[{"type":"paragraph"}]})", DocBlockKind::divider, ""},
    };
    for (const auto& c : cases) {
        const QByteArray json = QByteArray(R"({"sections":[)") + c.section + "]}";
        const auto [lines, version] = linesFromContent(json);
        ASSERT_EQ(lines.size(), 1) << c.section;
        EXPECT_EQ(lines[0]->kind, c.kind) << c.section;
        EXPECT_EQ(lines[0]->text.text(), c.text) << c.section;
        EXPECT_EQ(lines[0]->id.size(), 36) << c.section;  // no id read: a fresh one
        EXPECT_FALSE(lines[0]->language) << c.section;
    }
    // Blocks without a string type are skipped with their children; lists without items give nothing.
    const auto [skipped, v] = linesFromContent(QByteArray(
        R"({"sections":[{"type":3,"children":[{"type":"paragraph"}]},{"id":"L","type":"checklist","items":{}},7]})"));
    EXPECT_TRUE(skipped.isEmpty());
    // The start of a numbered list is read onto its first item only.
    const auto [numbered, v2] = linesFromContent(QByteArray(
        R"({"sections":[{"id":"L","type":"numberedList","start":3,"items":[{"id":"a"},{"id":"b"}]}]})"));
    ASSERT_EQ(numbered.size(), 2);
    EXPECT_EQ(numbered[0]->start, 3);
    EXPECT_FALSE(numbered[1]->start);
    // A start out of range is no start.
    for (const char* start : {"1e30", "9223372036854775808", "2147483648", "2.5"}) {
        const auto [far, v3] = linesFromContent(QByteArray(R"({"sections":[{"id":"L","type":"numberedList","start":)") +
                                                start + R"(,"items":[{"id":"a"}]}]})");
        ASSERT_EQ(far.size(), 1) << start;
        EXPECT_FALSE(far[0]->start) << start;
    }
}

TEST(DocContentTest, ChildrenOfAParagraphAreStoredAsItsFollowingSiblings) {
    const auto [lines, version] = linesFromContent(QByteArray(
        R"({"version":1,"sections":[{"id":"p","type":"paragraph","content":[],"children":[{"id":"c","type":"paragraph","content":[]}]}]})"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]->depth, 1);
    EXPECT_EQ(contentFromLines(lines, version),
              QByteArray(R"({"version":1,"sections":[{"id":"p","type":"paragraph","content":[]},)"
                         R"({"id":"c","type":"paragraph","content":[]}]})"));
}

// A block that names its type twice is the block of its last type, as read and as written back kept: an
// autosave of it does not turn it into another kind.
TEST(DocContentTest, ABlockWithARepeatedKeyIsWrittenBackAsTheBlockShown) {
    const char* input = R"({"version":1,"sections":[{"id":"a","type":"co[de","text":"x","type":"quote",)"
                        R"("content":[{"type":"text","text":"q"}]},{"id":"b","type":"quote","type":"chart","rows":[1]}]})";
    const auto [lines, version] = linesFromContent(QByteArray(input));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->kind, DocBlockKind::quote);
    EXPECT_EQ(lines[0]->text.text(), QStringLiteral("q"));
    EXPECT_EQ(lines[1]->kind, DocBlockKind::paragraph);  // an unknown block, kept
    EXPECT_TRUE(lines[1]->isKept());
    const QByteArray written = contentFromLines(lines, version);
    const auto [again, versionAgain] = linesFromContent(written);
    ASSERT_EQ(again.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(again[i]->kind, lines[i]->kind) << i;
        EXPECT_EQ(again[i]->text, lines[i]->text) << i;
        EXPECT_EQ(again[i]->isKept(), lines[i]->isKept()) << i;
    }
    EXPECT_EQ(contentFromLines(again, versionAgain), written);
}

TEST(DocContentTest, WhatANewerClientWroteSurvivesAReadAndAWrite) {
    // An unknown block (with children of its own), an unknown inline node and an unknown mark.
    const char* input = R"({"version":2,"sections":[
        {"id":"t1","type":"table","rows":[[1,2]],"content":[{"type":"text","text":"cells"}],"children":[{"id":"x","type":"paragraph"}]},
        {"id":"p1","type":"paragraph","content":[{"type":"text","text":"see "},{"type":"emoji","attrs":{"name":"tada"}},
                                                 {"type":"text","text":"red","marks":[{"type":"highlight","attrs":{"color":"red"}}]}]},
        {"id":"L","type":"bulletList","items":[{"id":"i","content":[{"type":"equation","attrs":{"tex":"x^2"}}]}]}]})";
    const auto [lines, version] = linesFromContent(QByteArray(input));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(lines[0]->text.text(), QStringLiteral("cells"));  // shown as a paragraph of its text
    EXPECT_TRUE(lines[0]->isKept());
    EXPECT_EQ(lines[1]->text.text(), QStringLiteral("see red"));
    EXPECT_TRUE(lines[1]->isKept());
    EXPECT_TRUE(lines[2]->isKept());
    EXPECT_EQ(contentFromLines(lines, version), compactJson(input));
    // A kept line whose text was changed after all is written from its text.
    const QList<DocLine> edited = {lines[1].copyWith([](DocLineFields& f) { f.text = DocRichText(QStringLiteral("new")); })};
    EXPECT_EQ(contentFromLines(edited),
              QByteArray(R"({"version":1,"sections":[{"id":"p1","type":"paragraph","content":[{"type":"text","text":"new"}]}]})"));
    // A kept block turned into another kind is written as that kind.
    const QList<DocLine> heading = {lines[0].copyWith([](DocLineFields& f) { f.kind = DocBlockKind::heading1; })};
    EXPECT_EQ(contentFromLines(heading),
              QByteArray(R"({"version":1,"sections":[{"id":"t1","type":"heading","level":1,"content":[{"type":"text","text":"cells"}]}]})"));
    // A kept block repeated in memory is written under a fresh id, its id still first.
    const QByteArray twice = contentFromLines({lines[0], lines[0]});
    const JsonDocument document = JsonDocument::parse(twice);
    QStringList ids;
    for (const JsonValue block : document.root()["sections"].items()) {
        ids << block["id"].toString();
        EXPECT_EQ((*block.fields().begin()).key, "id");
    }
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], QStringLiteral("t1"));
    EXPECT_NE(ids[1], QStringLiteral("t1"));
}
