#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>


#include "core/json/json_detail.h"
#include "core/json/json_memory.h"
#include "core/json/json_reader.h"
#include "core/utils/record.h"

namespace tallowen {

using json_detail::DocState;
namespace dom = simdjson::dom;

namespace {

// What a thread keeps for its next parse: working buffers and one document's storage for texts up to
// this size. Larger ones go back as soon as they are done with, so a large reply leaves no memory behind.
constexpr std::size_t kMaxKept = 4u << 20;
constexpr std::size_t kKeptCount = 1;

// One parser per thread: its working buffers grow to the text parsed and are reused up to kMaxKept; the
// parsed tape and strings go into each document's own storage.
dom::parser& threadParser() {
    thread_local dom::parser parser;
    return parser;
}

// Gives the thread parser's buffers back when a large text made them grow.
struct ParserTrim {
    ~ParserTrim() {
        dom::parser& parser = threadParser();
        if (parser.capacity() > kMaxKept) parser = dom::parser();
    }
};

// Set once the thread's store is destroyed, so that a document outliving it (a static one destroyed at exit)
// frees its storage instead of touching the store. A trivial type: readable until the thread ends.
thread_local bool keptGone = false;

struct KeptDocuments {
    std::vector<dom::document> documents;
    ~KeptDocuments() { keptGone = true; }
};

std::vector<dom::document>* keptDocuments() {
    if (keptGone) return nullptr;
    thread_local KeptDocuments kept;
    return &kept.documents;
}

bool blank(std::string_view text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// Storage for a large text is fresh memory on every parse (it is given back after), and mapping it page by
// page cost more than the parse itself: it is asked for in huge pages.
using record_detail::preferHugePages;

// Readies the parser, a document and the text to parse for a text larger than what a thread keeps: the
// parser's index of the text and the document's storage are made here (at least eight bytes of tape and five thirds of the text's length in strings, as the
// parser sizes them) and an unpadded text is copied into a padded buffer of its own, both in huge pages.
// Gives the copy (null when the text is read in place).
std::unique_ptr<char[]> prepareLarge(dom::document& document, const char*& data, std::size_t size, bool padded) {
    dom::parser& parser = threadParser();
    if (parser.capacity() < size && parser.allocate(size) == simdjson::SUCCESS && parser.implementation) {
        preferHugePages(parser.implementation->structural_indexes.get(), size * sizeof(std::uint32_t));
    }
    if (document.capacity() < size && document.allocate(size) == simdjson::SUCCESS) {
        preferHugePages(document.tape.get(), size * sizeof(std::uint64_t));
        preferHugePages(document.string_buf.get(), size / 3 * 5);
    }
    if (padded) return nullptr;
    std::unique_ptr<char[]> copy(new char[size + simdjson::SIMDJSON_PADDING]);
    preferHugePages(copy.get(), size);
    std::memcpy(copy.get(), data, size);
    std::memset(copy.get() + size, 0, simdjson::SIMDJSON_PADDING);
    data = copy.get();
    return copy;
}

std::unique_ptr<DocState> parseInto(const char* data, std::size_t size, bool padded) {
    auto state = std::make_unique<DocState>();
    const ParserTrim trim;
    const char* const original = data;
    std::unique_ptr<char[]> copy;
    if (size > kMaxKept) {
        copy = prepareLarge(state->document, data, size, padded);
        padded = padded || copy;
    }
    auto result = threadParser().parse_into_document(state->document, data, size, !padded);
    copy.reset();
    data = original;
    if (result.error() == simdjson::SUCCESS) {
        state->root = result.value_unsafe();
        return state;
    }
    const simdjson::error_code first = result.error();
    if (first == simdjson::NUMBER_ERROR || first == simdjson::STRING_ERROR) {
        if (auto repaired = json_detail::repairedText(std::string_view(data, size))) {
            auto retry = threadParser().parse_into_document(state->document, *repaired);
            if (retry.error() == simdjson::SUCCESS) {
                state->root = retry.value_unsafe();
                return state;
            }
        }
    }
    if (blank(std::string_view(data, size))) throw JsonError({}, "malformed JSON: the text is empty");
    throw JsonError({}, std::string("malformed JSON: ") + simdjson::error_message(first));
}

}  // namespace

json_detail::DocState::DocState() {
    auto* kept = keptDocuments();
    if (kept && !kept->empty()) {
        document = std::move(kept->back());
        kept->pop_back();
    }
}

json_detail::DocState::~DocState() {
    auto* kept = keptDocuments();
    if (kept && kept->size() < kKeptCount && document.capacity() > 0 && document.capacity() <= kMaxKept) {
        kept->push_back(std::move(document));
    }
}

JsonDocument::JsonDocument(std::unique_ptr<DocState> state) : d_(std::move(state)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::parse(const QByteArray& text) {
    // The parser reads a little past the end; a buffer with room to spare is read in place.
    static_assert(std::size_t(kReadAhead) >= simdjson::SIMDJSON_PADDING);
    const bool padded = text.capacity() - text.size() >= kReadAhead;
    return JsonDocument(parseInto(text.constData(), std::size_t(text.size()), padded && !text.isEmpty()));
}

JsonDocument JsonDocument::parse(std::string_view text) {
    return JsonDocument(parseInto(text.data(), text.size(), false));
}

std::size_t jsonThreadKeptCapacity() {
    std::size_t total = threadParser().capacity();
    if (const auto* kept = keptDocuments()) {
        for (const dom::document& document : *kept) total += document.capacity();
    }
    return total;
}

JsonValue JsonDocument::root() const {
    if (!d_) return {};  // moved from
    return json_detail::Access::make(d_.get(), d_->root, nullptr, nullptr, 0, json_detail::kRoot);
}

}  // namespace tallowen
