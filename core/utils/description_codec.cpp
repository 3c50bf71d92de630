#include "core/utils/description_codec.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <memory>
#include <string>

#include "core/utils/deferred_library.h"

namespace tallowen {

namespace {

// cmark-gfm, opened at the first conversion: nothing shown at start converts Markdown. The extensions
// library needs the core one, so opening it brings both, and its handle finds the entry points of both.
struct Cmark {
    decltype(&cmark_gfm_core_extensions_ensure_registered) ensure_registered;
    decltype(&cmark_parser_new) parser_new;
    decltype(&cmark_parser_free) parser_free;
    decltype(&cmark_find_syntax_extension) find_syntax_extension;
    decltype(&cmark_parser_attach_syntax_extension) parser_attach_syntax_extension;
    decltype(&cmark_parser_feed) parser_feed;
    decltype(&cmark_parser_finish) parser_finish;
    decltype(&cmark_parser_get_syntax_extensions) parser_get_syntax_extensions;
    decltype(&cmark_render_html) render_html;
    decltype(&cmark_node_free) node_free;
    decltype(&cmark_node_get_type) node_get_type;
    decltype(&cmark_node_get_url) node_get_url;
    decltype(&cmark_node_set_url) node_set_url;
    decltype(&cmark_iter_new) iter_new;
    decltype(&cmark_iter_next) iter_next;
    decltype(&cmark_iter_get_node) iter_get_node;
    decltype(&cmark_iter_free) iter_free;
    decltype(&cmark_get_default_mem_allocator) get_default_mem_allocator;
};

bool fillCmark(void* handle, Cmark& t, QString& error) {
    bool ok = deferredSymbol(handle, "cmark_gfm_core_extensions_ensure_registered", t.ensure_registered, error);
    ok = deferredSymbol(handle, "cmark_parser_new", t.parser_new, error) && ok;
    ok = deferredSymbol(handle, "cmark_parser_free", t.parser_free, error) && ok;
    ok = deferredSymbol(handle, "cmark_find_syntax_extension", t.find_syntax_extension, error) && ok;
    ok = deferredSymbol(handle, "cmark_parser_attach_syntax_extension", t.parser_attach_syntax_extension, error) && ok;
    ok = deferredSymbol(handle, "cmark_parser_feed", t.parser_feed, error) && ok;
    ok = deferredSymbol(handle, "cmark_parser_finish", t.parser_finish, error) && ok;
    ok = deferredSymbol(handle, "cmark_parser_get_syntax_extensions", t.parser_get_syntax_extensions, error) && ok;
    ok = deferredSymbol(handle, "cmark_render_html", t.render_html, error) && ok;
    ok = deferredSymbol(handle, "cmark_node_free", t.node_free, error) && ok;
    ok = deferredSymbol(handle, "cmark_node_get_type", t.node_get_type, error) && ok;
    ok = deferredSymbol(handle, "cmark_node_get_url", t.node_get_url, error) && ok;
    ok = deferredSymbol(handle, "cmark_node_set_url", t.node_set_url, error) && ok;
    ok = deferredSymbol(handle, "cmark_iter_new", t.iter_new, error) && ok;
    ok = deferredSymbol(handle, "cmark_iter_next", t.iter_next, error) && ok;
    ok = deferredSymbol(handle, "cmark_iter_get_node", t.iter_get_node, error) && ok;
    ok = deferredSymbol(handle, "cmark_iter_free", t.iter_free, error) && ok;
    ok = deferredSymbol(handle, "cmark_get_default_mem_allocator", t.get_default_mem_allocator, error) && ok;
    // Registered once, while the table is made under the library's lock.
    if (ok) t.ensure_registered();
    return ok;
}

DeferredLibrary<Cmark>& cmarkLibrary() {
    static auto* library = new DeferredLibrary<Cmark>(
        QStringLiteral("libcmark-gfm-extensions.so.%1").arg(QLatin1String(CMARK_GFM_VERSION_STRING)),
        "Markdown formatting", &fillCmark);
    return *library;
}

// Whether a link or image target would run or embed content where the description is shown. The check
// reads the target as a browser does: leading blanks and control characters are skipped and tabs and line
// breaks inside are ignored, so "java&#9;script:" or " data:" are caught as well.
bool isUnsafeTarget(const char* url) {
    if (!url) return false;
    std::string scheme;
    for (const char* p = url; *p && scheme.size() < 16; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (scheme.empty() && c <= 0x20) continue;
        if (c == ':') {
            for (const char* unsafe : {"javascript", "vbscript", "file", "data"}) {
                if (scheme == unsafe) return true;
            }
            return false;
        }
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return false;
}

// Empties every unsafe target of links and images (autolinks included). cmark-gfm drops most such targets
// itself but lets "data:image/png" and a few other image types through; none of them is kept here.
void dropUnsafeTargets(const Cmark& cm, cmark_node* document) {
    cmark_iter* iter = cm.iter_new(document);
    for (cmark_event_type event = cm.iter_next(iter); event != CMARK_EVENT_DONE; event = cm.iter_next(iter)) {
        if (event != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cm.iter_get_node(iter);
        const cmark_node_type type = cm.node_get_type(node);
        if ((type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) && isUnsafeTarget(cm.node_get_url(node))) {
            cm.node_set_url(node, "");
        }
    }
    cm.iter_free(iter);
}

// Without the library the text is kept as it was typed: escaped, a paragraph per blank-line block and a
// line break per line, so a save sends what the person wrote and no markup of theirs.
QString plainHtml(const QString& text) {
    QStringList paragraphs;
    for (const QString& block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QString trimmed = block.trimmed();
        if (trimmed.isEmpty()) continue;
        paragraphs.append(QStringLiteral("<p>") + trimmed.toHtmlEscaped().replace(u'\n', QStringLiteral("<br />\n")) +
                          QStringLiteral("</p>"));
    }
    return paragraphs.join(u'\n');
}

}  // namespace

std::optional<QString> DescriptionCodec::toHtml(const QString& markdown) {
    QString text = markdown.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const Cmark* cm = cmarkLibrary().get();
    if (!cm) return plainHtml(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // CMARK_OPT_UNSAFE stays off: raw HTML becomes a comment and dangerous link targets are dropped.
    // The tag filter is attached as a second guard should the options ever change.
    const int options = CMARK_OPT_DEFAULT;
    const auto parserFree = [cm](cmark_parser* p) { cm->parser_free(p); };
    const auto nodeFree = [cm](cmark_node* n) { cm->node_free(n); };
    std::unique_ptr<cmark_parser, decltype(parserFree)> parser(cm->parser_new(options), parserFree);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist", "tagfilter"}) {
        if (cmark_syntax_extension* extension = cm->find_syntax_extension(name)) {
            cm->parser_attach_syntax_extension(parser.get(), extension);
        }
    }
    const QByteArray utf8 = text.toUtf8();
    cm->parser_feed(parser.get(), utf8.constData(), static_cast<size_t>(utf8.size()));
    std::unique_ptr<cmark_node, decltype(nodeFree)> document(cm->parser_finish(parser.get()), nodeFree);
    dropUnsafeTargets(*cm, document.get());
    char* html = cm->render_html(document.get(), options, cm->parser_get_syntax_extensions(parser.get()));
    const QString result = QString::fromUtf8(html).trimmed();
    cm->get_default_mem_allocator()->free(html);
    return result;
}

void DescriptionCodec::setLibraryFileName(const QString& fileName) { cmarkLibrary().setFileName(fileName); }

}  // namespace tallowen
