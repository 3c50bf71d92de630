#include "core/utils/description_codec.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <memory>
#include <mutex>
#include <string>

namespace tallowen {

namespace {

void registerExtensions() {
    static std::once_flag once;
    std::call_once(once, [] { cmark_gfm_core_extensions_ensure_registered(); });
}

struct ParserDeleter {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};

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
void dropUnsafeTargets(cmark_node* document) {
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter)) {
        if (event != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if ((type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) &&
            isUnsafeTarget(cmark_node_get_url(node))) {
            cmark_node_set_url(node, "");
        }
    }
    cmark_iter_free(iter);
}

}  // namespace

std::optional<QString> DescriptionCodec::toHtml(const QString& markdown) {
    const QString text = markdown.trimmed();
    if (text.isEmpty()) return std::nullopt;
    registerExtensions();

    // CMARK_OPT_UNSAFE stays off: raw HTML becomes a comment and dangerous link targets are dropped.
    // The tag filter is attached as a second guard should the options ever change.
    const int options = CMARK_OPT_DEFAULT;
    std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(options));
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist", "tagfilter"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser.get(), extension);
        }
    }
    const QByteArray utf8 = text.toUtf8();
    cmark_parser_feed(parser.get(), utf8.constData(), static_cast<size_t>(utf8.size()));
    std::unique_ptr<cmark_node, NodeDeleter> document(cmark_parser_finish(parser.get()));
    dropUnsafeTargets(document.get());
    char* html = cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get()));
    const QString result = QString::fromUtf8(html).trimmed();
    cmark_get_default_mem_allocator()->free(html);
    return result;
}

}  // namespace tallowen
