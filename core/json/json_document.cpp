#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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
// this size. Larger ones go to the process's one store of large storage below, for a short while.
constexpr std::size_t kMaxKept = 4u << 20;
constexpr std::size_t kKeptCount = 1;

// The working buffers and the document storage of the last large text, kept for the next large one for a
// short while after their last use and then given back. A large reply comes again soon or not for long (the
// list read again for the board, a refresh): fresh storage for it is memory the kernel must find and zero,
// half of such a parse's time, and keeping it for good would hold tens of MB for nothing. The
// parse and the reading of a reply run on the worker threads and the document goes on the thread that lets
// go of it last, so the store is the process's, not a thread's. Without an application (no event loop to
// give it back on) nothing is kept.
class LargeStorage {
public:
    static LargeStorage& instance() {
        // Never destroyed: documents of other threads may hand their storage back while the process ends.
        static auto* store = new LargeStorage;
        return *store;
    }

    // The kept parser when it was made for at least `size` bytes of text, else a fresh one.
    dom::parser takeParser(std::size_t size) {
        const std::lock_guard lock(mutex_);
        if (parser_.capacity() >= size) return std::exchange(parser_, dom::parser());
        return dom::parser();
    }
    // Gives the kept document's storage to `document` when it is large enough for `size` bytes of text.
    void takeDocument(dom::document& document, std::size_t size) {
        const std::lock_guard lock(mutex_);
        if (document_.capacity() >= size && document_.capacity() > document.capacity()) {
            document = std::move(document_);
            document_ = dom::document();
        }
    }
    void keepParser(dom::parser&& parser) { keep(parser_, std::move(parser)); }
    void keepDocument(dom::document&& document) { keep(document_, std::move(document)); }
    std::size_t capacity() {
        const std::lock_guard lock(mutex_);
        return parser_.capacity() + document_.capacity();
    }
    void setGrace(std::chrono::milliseconds grace) { grace_ = grace; }

private:
    using Clock = std::chrono::steady_clock;

    static bool keeping() { return QCoreApplication::instance() != nullptr; }

    // Keeps `storage` in `slot` when it is larger than what the slot holds (the smaller one goes).
    template <class Storage>
    void keep(Storage& slot, Storage&& storage) {
        if (!keeping()) return;
        {
            const std::lock_guard lock(mutex_);
            if (storage.capacity() <= slot.capacity()) return;
            slot = std::move(storage);
        }
        used();
    }

    // Marks the storage used now and, unless a release is already due, asks the application's thread to give
    // it back once the grace has passed without a use.
    void used() {
        lastUse_ = Clock::now().time_since_epoch().count();
        if (releaseDue_.exchange(true)) return;
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(application, [this] { scheduleRelease(grace_.load()); }, Qt::QueuedConnection);
    }
    // On the application's thread: releases what is kept when it has not been used for the grace, else looks
    // again when the grace after its last use ends.
    void scheduleRelease(std::chrono::milliseconds after) {
        QTimer::singleShot(after, QCoreApplication::instance(), [this] {
            const auto idle = Clock::now() - Clock::time_point(Clock::duration(lastUse_.load()));
            const auto grace = grace_.load();
            if (idle < grace) {
                scheduleRelease(std::chrono::ceil<std::chrono::milliseconds>(grace - idle));
                return;
            }
            dom::parser parser;
            dom::document document;
            {
                const std::lock_guard lock(mutex_);
                parser = std::exchange(parser_, dom::parser());
                document = std::move(document_);
                document_ = dom::document();
                releaseDue_ = false;
            }
            // Freed here, outside the lock.
        });
    }

    std::mutex mutex_;
    dom::parser parser_;
    dom::document document_;
    std::atomic<Clock::rep> lastUse_{0};
    std::atomic<bool> releaseDue_{false};
    std::atomic<std::chrono::milliseconds> grace_{std::chrono::milliseconds(3000)};
};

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
std::unique_ptr<char[]> prepareLarge(dom::parser& parser, dom::document& document, const char*& data, std::size_t size,
                                     bool padded) {
    if (parser.capacity() < size && parser.allocate(size) == simdjson::SUCCESS && parser.implementation) {
        preferHugePages(parser.implementation->structural_indexes.get(), size * sizeof(std::uint32_t));
    }
    LargeStorage::instance().takeDocument(document, size);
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

// The parser of a large text, from the process's store, handed back to it when the parse is done.
struct LargeParser {
    explicit LargeParser(std::size_t size) : parser(LargeStorage::instance().takeParser(size)) {}
    ~LargeParser() { LargeStorage::instance().keepParser(std::move(parser)); }
    LargeParser(const LargeParser&) = delete;
    LargeParser& operator=(const LargeParser&) = delete;
    dom::parser parser;
};

std::unique_ptr<DocState> parseInto(const char* data, std::size_t size, bool padded) {
    auto state = std::make_unique<DocState>();
    const ParserTrim trim;
    const char* const original = data;
    std::unique_ptr<char[]> copy;
    std::optional<LargeParser> large;
    if (size > kMaxKept) {
        large.emplace(size);
        copy = prepareLarge(large->parser, state->document, data, size, padded);
        padded = padded || copy;
    }
    dom::parser& parser = large ? large->parser : threadParser();
    auto result = parser.parse_into_document(state->document, data, size, !padded);
    copy.reset();
    data = original;
    if (result.error() == simdjson::SUCCESS) {
        state->root = result.value_unsafe();
        return state;
    }
    const simdjson::error_code first = result.error();
    if (first == simdjson::NUMBER_ERROR || first == simdjson::STRING_ERROR) {
        if (auto repaired = json_detail::repairedText(std::string_view(data, size))) {
            auto retry = parser.parse_into_document(state->document, *repaired);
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
    if (document.capacity() > kMaxKept) {
        LargeStorage::instance().keepDocument(std::move(document));
        return;
    }
    auto* kept = keptDocuments();
    if (kept && kept->size() < kKeptCount && document.capacity() > 0) kept->push_back(std::move(document));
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

std::size_t jsonLargeKeptCapacity() {
    return LargeStorage::instance().capacity();
}

void setJsonLargeKeepGrace(std::chrono::milliseconds grace) {
    LargeStorage::instance().setGrace(grace);
}

JsonValue JsonDocument::root() const {
    if (!d_) return {};  // moved from
    return json_detail::Access::make(d_.get(), d_->root, nullptr, nullptr, 0, json_detail::kRoot);
}

}  // namespace tallowen
