#include "features/tasks/data/description_html.h"

#include <gumbo.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <memory>
#include <utility>
#include <vector>

#include "core/utils/deferred_library.h"

namespace tallowen {

namespace {

// gumbo, opened at the first description read: nothing shown at start reads one.
struct Gumbo {
    decltype(&gumbo_parse_with_options) parse_with_options;
    decltype(&gumbo_destroy_output) destroy_output;
    const GumboOptions* default_options;
};

bool fillGumbo(void* handle, Gumbo& t, QString& error) {
    bool ok = deferredSymbol(handle, "gumbo_parse_with_options", t.parse_with_options, error);
    ok = deferredSymbol(handle, "gumbo_destroy_output", t.destroy_output, error) && ok;
    return deferredSymbol(handle, "kGumboDefaultOptions", t.default_options, error) && ok;
}

DeferredLibrary<Gumbo>& gumboLibrary() {
    static auto* library = new DeferredLibrary<Gumbo>(QStringLiteral("libgumbo.so.1"), "Reading descriptions", &fillGumbo);
    return *library;
}

// Block nesting beyond this (quotes in quotes, lists in lists, containers in containers) is read flat: the
// element becomes one paragraph of its text. Nothing real comes near it; it keeps hostile input from
// exhausting the stack.
constexpr int kMaxBlockDepth = 64;

// The HTML parser's time grows much faster than the nesting of its input (thousands of unclosed elements
// take it minutes), so start tags that would open elements deeper than this are dropped before parsing;
// their text stays. Nothing the service writes comes near it.
constexpr int kMaxOpenElements = 200;

// Start tags beyond this many in one description are dropped as well, so the parser's work stays in
// proportion to the text: the rest is read as plain text. A long real description has a few thousand.
constexpr int kMaxElements = 20000;

using Nodes = std::vector<const GumboNode*>;

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold anything, so never deepen the nesting.
bool isVoidTag(const QByteArray& name) {
    static const QSet<QByteArray> kVoid{"area", "base", "br", "col", "embed", "hr", "img", "input",
                                        "link", "meta", "param", "source", "track", "wbr"};
    return kVoid.contains(name);
}

// Elements the parser may hold open without a start tag of theirs being open here: those it makes by
// itself (a paragraph or a line break from a lone closing tag, the document and table parts) and the
// formatting elements it reopens after a misnested close.
bool mayBeOpenUnseen(const QByteArray& name) {
    static const QSet<QByteArray> kNames{"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike",
                                         "strong", "tt", "u", "p", "br", "body", "html", "table", "tbody", "thead",
                                         "tfoot", "tr", "td", "th", "caption", "colgroup", "li", "dd", "dt"};
    return kNames.contains(name);
}

// The text with every start tag beyond kMaxOpenElements open (non-void) elements, or beyond kMaxElements
// in all, left out. A closing tag closes the innermost open element of its name and those inside it; one
// that matches no open element closes nothing, and is left out too (the parser would search its whole
// stack for it in vain) unless the parser may have made that element by itself, up to kMaxElements of
// those. Counting is rough (implied end tags are not seen), which only ever counts too deep.
QByteArray capNesting(const QByteArray& html) {
    QByteArray out;
    out.reserve(html.size());
    std::vector<QByteArray> open;
    QHash<QByteArray, int> openCount;  // by name: how many of `open`
    int started = 0;
    int unmatched = 0;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = html[i];
        if (c != '<' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (html[i + 1] == '/') {
            qsizetype end = i + 2;
            while (end < n && isAsciiLetter(html[end])) ++end;
            const QByteArray name = html.mid(i + 2, end - i - 2).toLower();
            const bool matched = openCount.value(name) > 0;
            while (matched) {
                const QByteArray closed = std::move(open.back());
                open.pop_back();
                if (--openCount[closed] == 0) openCount.remove(closed);
                if (closed == name) break;
            }
            if (matched || name.isEmpty() || (mayBeOpenUnseen(name) && unmatched++ < kMaxElements)) {
                out.append(c);
                continue;
            }
            // Closes nothing: skip the tag up to its closing ">".
            while (end < n && html[end] != '>') ++end;
            i = end;
            continue;
        }
        if (!isAsciiLetter(html[i + 1])) {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isAsciiLetter(html[end])) ++end;
        QByteArray name = html.mid(i + 1, end - i - 1).toLower();
        const bool isVoid = isVoidTag(name);
        if (started < kMaxElements && (isVoid || open.size() < std::size_t(kMaxOpenElements))) {
            ++started;
            if (!isVoid) {
                ++openCount[name];
                open.push_back(std::move(name));
            }
            out.append(c);
            continue;
        }
        // Too deep or too many: skip the tag up to its closing ">".
        while (end < n && html[end] != '>') ++end;
        i = end;
    }
    return out;
}

struct OutputDeleter {
    const Gumbo* gumbo;
    void operator()(GumboOutput* output) const { gumbo->destroy_output(gumbo->default_options, output); }
};

bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

GumboTag tagOf(const GumboNode* node) {
    return isElement(node) ? node->v.element.tag : GUMBO_TAG_LAST;
}

bool isTextNode(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

QString textOfNode(const GumboNode* node) {
    return QString::fromUtf8(node->v.text.text);
}

bool isBlockTag(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
        case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
        case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE: case GUMBO_TAG_HR: case GUMBO_TAG_TABLE:
        case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: return true;
        default: return false;
    }
}

Nodes childrenOf(const GumboNode* node) {
    Nodes nodes;
    if (!isElement(node)) return nodes;
    const GumboVector& children = node->v.element.children;
    nodes.reserve(children.length);
    for (unsigned i = 0; i < children.length; ++i) nodes.push_back(static_cast<const GumboNode*>(children.data[i]));
    return nodes;
}

std::optional<QString> attribute(const GumboNode* node, const char* name) {
    if (!isElement(node)) return std::nullopt;
    // As gumbo_get_attribute reads them: the first of the name, in any case.
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* attr = static_cast<const GumboAttribute*>(attributes.data[i]);
        if (strcasecmp(attr->name, name) == 0) return QString::fromUtf8(attr->value);
    }
    return std::nullopt;
}

// The digit of the first "ql-indent-<digit>" in the class attribute; 0 without one.
int indentOf(const GumboNode* node) {
    const std::optional<QString> classes = attribute(node, "class");
    if (!classes) return 0;
    static const QRegularExpression pattern(QStringLiteral("ql-indent-(\\d)"));
    const QRegularExpressionMatch match = pattern.match(*classes);
    if (!match.hasMatch()) return 0;
    const QChar digit = match.capturedView(1).at(0);
    return digit.digitValue() >= 0 ? digit.digitValue() : 0;
}

bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isBlank(const QString& text) {
    for (const QChar c : text) {
        if (!isHtmlSpace(c)) return false;
    }
    return true;
}

// Every run of carriage returns and line feeds as one space.
QString foldLineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            if (!inBreak) out.append(u' ');
            inBreak = true;
        } else {
            out.append(c);
            inBreak = false;
        }
    }
    return out;
}

// The rich text of a list of nodes: a depth-first walk with the inherited marks and link, then trimmed.
DocRichText richOf(const Nodes& nodes) {
    QString text;
    // The styles as runs first, spelled out per character once the length is known.
    std::vector<std::pair<qsizetype, DocCharStyle>> runs;
    const auto append = [&](const QString& part, const DocCharStyle& style) {
        if (part.isEmpty()) return;
        text += part;
        if (!runs.empty() && runs.back().second == style) {
            runs.back().first += part.size();
        } else {
            runs.emplace_back(part.size(), style);
        }
    };
    struct Frame {
        const GumboNode* node;
        DocCharStyle style;
    };
    std::vector<Frame> stack;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) stack.push_back({*it, DocCharStyle()});
    while (!stack.empty()) {
        Frame frame = std::move(stack.back());
        stack.pop_back();
        const GumboNode* node = frame.node;
        if (isTextNode(node)) {
            append(foldLineBreaks(textOfNode(node)), frame.style);
            continue;
        }
        if (!isElement(node)) continue;
        DocCharStyle style = frame.style;
        switch (tagOf(node)) {
            case GUMBO_TAG_BR: append(QStringLiteral("\n"), style); continue;
            case GUMBO_TAG_IMG: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: continue;
            case GUMBO_TAG_STRONG: case GUMBO_TAG_B: style.marks |= markBit(DocMark::bold); break;
            case GUMBO_TAG_EM: case GUMBO_TAG_I: style.marks |= markBit(DocMark::italic); break;
            case GUMBO_TAG_U: style.marks |= markBit(DocMark::underline); break;
            case GUMBO_TAG_S: case GUMBO_TAG_STRIKE: case GUMBO_TAG_DEL: style.marks |= markBit(DocMark::strike); break;
            case GUMBO_TAG_CODE: style.marks |= markBit(DocMark::code); break;
            case GUMBO_TAG_A:
                // A link elsewhere than the kept schemes is read as plain text (of any inherited link).
                if (const std::optional<QString> href = attribute(node, "href")) {
                    style.href = DescriptionHtml::isKeptLink(*href) ? href : std::nullopt;
                }
                break;
            default: break;
        }
        const Nodes children = childrenOf(node);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, style});
    }
    QList<DocCharStyle> styles;
    styles.reserve(text.size());
    for (const auto& [count, style] : runs) styles.insert(styles.size(), count, style);
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ') ++begin;
    qsizetype end = text.size();
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\n')) --end;
    return DocRichText(text.mid(begin, end - begin), styles.mid(begin, end - begin));
}

// The element's whole text: every descendant text, tags dropped, line breaks kept.
QString textContent(const GumboNode* node) {
    QString text;
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* current = stack.back();
        stack.pop_back();
        if (isTextNode(current)) {
            text += textOfNode(current);
            continue;
        }
        const Nodes children = childrenOf(current);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return text;
}

DocLine lineOf(DocBlockKind kind, int depth, DocRichText text, bool checked = false) {
    return DocLine({.kind = kind, .depth = depth, .text = std::move(text), .checked = checked});
}

class Reader {
public:
    QList<DocLine> lines;

    void blocks(const Nodes& nodes, int nesting) {
        Nodes pending;
        for (const GumboNode* node : nodes) {
            if (isElement(node) && isBlockTag(tagOf(node))) {
                flushLoose(pending);
                block(node, nesting);
            } else if (isTextNode(node)) {
                if (!isBlank(textOfNode(node))) pending.push_back(node);
            } else if (isElement(node)) {
                pending.push_back(node);
            }
        }
        flushLoose(pending);
    }

private:
    void flushLoose(Nodes& pending) {
        if (pending.empty()) return;
        lines.push_back(lineOf(DocBlockKind::paragraph, 0, richOf(pending)));
        pending.clear();
    }

    void block(const GumboNode* element, int nesting) {
        const GumboTag tag = tagOf(element);
        const int indent = indentOf(element);
        if (nesting >= kMaxBlockDepth) {
            lines.push_back(lineOf(DocBlockKind::paragraph, 0, richOf({element})));
            return;
        }
        switch (tag) {
            case GUMBO_TAG_H1: lines.push_back(lineOf(DocBlockKind::heading1, indent, richOf(childrenOf(element)))); return;
            case GUMBO_TAG_H2: lines.push_back(lineOf(DocBlockKind::heading2, indent, richOf(childrenOf(element)))); return;
            case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
                lines.push_back(lineOf(DocBlockKind::heading3, indent, richOf(childrenOf(element))));
                return;
            case GUMBO_TAG_UL: case GUMBO_TAG_OL: list(element, 0, nesting); return;
            case GUMBO_TAG_BLOCKQUOTE: {
                const qsizetype first = lines.size();
                blocks(childrenOf(element), nesting + 1);
                for (qsizetype i = first; i < lines.size(); ++i) {
                    if (lines[i]->kind == DocBlockKind::paragraph) {
                        lines[i] = lines[i].copyWith([](DocLineFields& f) { f.kind = DocBlockKind::quote; });
                    }
                }
                return;
            }
            case GUMBO_TAG_PRE: {
                QString code = textContent(element);
                if (code.endsWith(u'\n')) code.chop(1);
                lines.push_back(lineOf(DocBlockKind::code, 0, DocRichText(code)));
                return;
            }
            case GUMBO_TAG_HR: lines.push_back(lineOf(DocBlockKind::divider, 0, DocRichText())); return;
            case GUMBO_TAG_P: lines.push_back(lineOf(DocBlockKind::paragraph, indent, richOf(childrenOf(element)))); return;
            default: break;  // the containers
        }
        const Nodes children = childrenOf(element);
        for (const GumboNode* child : children) {
            if (isElement(child) && isBlockTag(tagOf(child))) {
                blocks(children, nesting + 1);
                return;
            }
        }
        lines.push_back(lineOf(DocBlockKind::paragraph, indent, richOf(children)));
    }

    void list(const GumboNode* element, int baseDepth, int nesting) {
        const DocBlockKind ownKind = tagOf(element) == GUMBO_TAG_OL ? DocBlockKind::numbered : DocBlockKind::bullet;
        for (const GumboNode* item : childrenOf(element)) {
            if (tagOf(item) != GUMBO_TAG_LI) continue;
            const std::optional<QString> dataList = attribute(item, "data-list");
            DocBlockKind kind = ownKind;
            if (dataList == QLatin1String("bullet")) kind = DocBlockKind::bullet;
            else if (dataList == QLatin1String("ordered")) kind = DocBlockKind::numbered;
            else if (dataList == QLatin1String("checked") || dataList == QLatin1String("unchecked")) kind = DocBlockKind::check;
            Nodes nested;
            Nodes content;
            for (const GumboNode* child : childrenOf(item)) {
                const GumboTag tag = tagOf(child);
                if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) nested.push_back(child);
                else content.push_back(child);
            }
            if (content.size() == 1 && tagOf(content.front()) == GUMBO_TAG_P) content = childrenOf(content.front());
            const int indent = indentOf(item);
            lines.push_back(lineOf(kind, baseDepth + indent, richOf(content), dataList == QLatin1String("checked")));
            for (const GumboNode* sub : nested) {
                if (nesting + 1 >= kMaxBlockDepth) {
                    lines.push_back(lineOf(DocBlockKind::paragraph, 0, richOf({sub})));
                } else {
                    list(sub, baseDepth + indent + 1, nesting + 1);
                }
            }
        }
    }
};

// "&", "<", ">" and the double quote as entities, "&" first.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&': out += QStringLiteral("&amp;"); break;
            case u'<': out += QStringLiteral("&lt;"); break;
            case u'>': out += QStringLiteral("&gt;"); break;
            case u'"': out += QStringLiteral("&quot;"); break;
            default: out.append(c);
        }
    }
    return out;
}

QString inlineHtml(const DocRichText& rich) {
    const QString& text = rich.text();
    if (text.isEmpty()) return QStringLiteral("<br>");
    const QList<DocCharStyle>& styles = rich.styles();
    const auto styleAt = [&](qsizetype i) { return i < styles.size() ? styles[i] : DocCharStyle(); };
    QString html;
    qsizetype start = 0;
    while (start < text.size()) {
        const DocCharStyle style = styleAt(start);
        qsizetype end = start + 1;
        while (end < text.size() && styleAt(end) == style) ++end;
        QString run = escaped(text.mid(start, end - start));
        run.replace(u'\n', QStringLiteral("<br>"));
        start = end;
        if (style.mentionId) {  // a mention is written as itself, without mark-up
            html += run;
            continue;
        }
        if (style.has(DocMark::code)) run = QStringLiteral("<code>") + run + QStringLiteral("</code>");
        if (style.has(DocMark::strike)) run = QStringLiteral("<s>") + run + QStringLiteral("</s>");
        if (style.has(DocMark::underline)) run = QStringLiteral("<u>") + run + QStringLiteral("</u>");
        if (style.has(DocMark::italic)) run = QStringLiteral("<em>") + run + QStringLiteral("</em>");
        if (style.has(DocMark::bold)) run = QStringLiteral("<strong>") + run + QStringLiteral("</strong>");
        if (style.href && DescriptionHtml::isKeptLink(*style.href)) {
            run = QStringLiteral("<a href=\"") + escaped(*style.href) +
                  QStringLiteral("\" rel=\"noopener noreferrer\" target=\"_blank\">") + run + QStringLiteral("</a>");
        }
        html += run;
    }
    return html;
}

QString indentOf(const DocLine& line) {
    if (line->depth < 1) return QString();
    return QStringLiteral(" class=\"ql-indent-") + QString::number(line->depth) + u'"';
}

bool isListKind(DocBlockKind kind) {
    return kind == DocBlockKind::bullet || kind == DocBlockKind::numbered || kind == DocBlockKind::check;
}

QString itemWord(const DocLine& line) {
    switch (line->kind) {
        case DocBlockKind::numbered: return QStringLiteral("ordered");
        case DocBlockKind::check: return line->checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
        default: return QStringLiteral("bullet");
    }
}

QString headingHtml(const DocLine& line, int level, bool portal) {
    const QString tag = QStringLiteral("h") + QString::number(level);
    return u'<' + tag + (portal ? QString() : indentOf(line)) + u'>' + inlineHtml(line->text) + QStringLiteral("</") +
           tag + u'>';
}

// Without the parser a description is read as plain paragraphs: the text between its tags, a new line at
// each block's end and each line break, the common character references decoded. What the service holds
// is then shown, and an edit saves its text rather than nothing.
QList<DocLine> plainLines(const QString& html) {
    static const QRegularExpression tags(QStringLiteral("<\\s*(/?)\\s*([a-zA-Z0-9]*)[^>]*>"));
    static const QSet<QString> breaking = {QStringLiteral("br"), QStringLiteral("p"), QStringLiteral("li"),
                                           QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"),
                                           QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
                                           QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("pre"),
                                           QStringLiteral("hr"), QStringLiteral("tr")};
    QString text;
    qsizetype at = 0;
    for (auto it = tags.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        text += html.mid(at, tag.capturedStart() - at);
        const QString name = tag.captured(2).toLower();
        if (breaking.contains(name) && (name == u"br" || name == u"hr" || !tag.captured(1).isEmpty())) text += u'\n';
        at = tag.capturedEnd();
    }
    text += html.mid(at);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QList<DocLine> lines;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty()) lines.push_back(lineOf(DocBlockKind::paragraph, 0, DocRichText(line.trimmed())));
    }
    return lines;
}

}  // namespace

bool DescriptionHtml::isKeptLink(const QString& href) {
    QString scheme;
    for (const QChar c : href) {
        if (c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (scheme.isEmpty() && c.unicode() <= 0x20) continue;
        if (c == u':') break;
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar || scheme.size() > 16) return false;  // no scheme: a relative address
        scheme.append(c.toLower());
    }
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
           scheme == QLatin1String("tallowen");
}

QList<DocLine> DescriptionHtml::toLines(const std::optional<QString>& html) {
    if (!html || html->trimmed().isEmpty()) return {};
    const Gumbo* gumbo = gumboLibrary().get();
    if (!gumbo) return plainLines(*html);
    const QByteArray utf8 = capNesting(html->toUtf8());
    GumboOptions options = *gumbo->default_options;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Parse errors are never read; recording them copies the open elements for each one.
    options.max_errors = 0;
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo->parse_with_options(&options, utf8.constData(), static_cast<size_t>(utf8.size())), OutputDeleter{gumbo});
    if (!output || !output->root) return {};
    Reader reader;
    reader.blocks(childrenOf(output->root), 0);
    for (const DocLine& line : reader.lines) {
        if (line->kind != DocBlockKind::paragraph || !line->text.isEmpty()) return reader.lines;
    }
    return {};
}

void DescriptionHtml::setLibraryFileName(const QString& fileName) { gumboLibrary().setFileName(fileName); }

std::optional<QString> DescriptionHtml::fromLines(const QList<DocLine>& lines, bool portal) {
    bool content = false;
    for (const DocLine& line : lines) {
        if (line->kind == DocBlockKind::divider || !line->text.text().trimmed().isEmpty()) content = true;
    }
    if (!content) return std::nullopt;
    QString html;
    // The list being written: its closing tag, or empty outside a list.
    QString openList;
    bool openNumbered = false;
    const auto closeList = [&] {
        html += openList;
        openList.clear();
    };
    for (const DocLine& line : lines) {
        const DocBlockKind kind = line->kind;
        if (isListKind(kind)) {
            const bool numbered = kind == DocBlockKind::numbered;
            if (!openList.isEmpty() && portal && numbered != openNumbered) closeList();
            if (openList.isEmpty()) {
                const bool ordered = !portal || numbered;
                html += ordered ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
                openList = ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
                openNumbered = numbered;
            }
            if (portal) {
                html += QStringLiteral("<li>") + inlineHtml(line->text) + QStringLiteral("</li>");
            } else {
                html += QStringLiteral("<li data-list=\"") + itemWord(line) + u'"' + indentOf(line) + u'>' +
                        inlineHtml(line->text) + QStringLiteral("</li>");
            }
            continue;
        }
        closeList();
        switch (kind) {
            case DocBlockKind::heading1: html += headingHtml(line, 1, portal); break;
            case DocBlockKind::heading2: html += headingHtml(line, 2, portal); break;
            case DocBlockKind::heading3: html += headingHtml(line, 3, portal); break;
            case DocBlockKind::quote:
            case DocBlockKind::callout:
                html += QStringLiteral("<blockquote>") + inlineHtml(line->text) + QStringLiteral("</blockquote>");
                break;
            case DocBlockKind::code:
                html += QStringLiteral("<pre>") + escaped(line->text.text()) + QStringLiteral("</pre>");
                break;
            case DocBlockKind::divider:
                if (!portal) html += QStringLiteral("<hr>");
                break;
            default:
                html += QStringLiteral("<p") + (portal ? QString() : indentOf(line)) + u'>' + inlineHtml(line->text) +
                        QStringLiteral("</p>");
        }
    }
    closeList();
    return html;
}

}  // namespace tallowen
