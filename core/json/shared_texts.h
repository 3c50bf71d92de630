#pragma once
// Texts and small records that repeat across the rows of one reply (member ids and names, colours, status
// and priority ids, labels), made once and shared while the reply is read, instead of being converted and
// allocated again for every row.
//
//   const SharedTextScope scope;  // around the reading of one reply
//   ... record readers call record_json::sharedText(value) and SharedTexts::current()->record(...) ...
//
// The pool belongs to the thread and lives exactly as long as the outermost scope; readers work the same
// without one (nothing is shared then). The texts it hands out are QStrings or CompactTexts that hold their
// own reference to the characters, so nothing read depends on the pool after it is gone.
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/utils/compact_text.h"
#include "core/utils/interned_text.h"

namespace tallowen {

class SharedTexts {
public:
    // The pool of this thread while a scope is open; null otherwise.
    static SharedTexts* current();

    // The text of these UTF-8 bytes, converted once per pool. The bytes must stay valid while the pool
    // lives (they are views into the reply's document).
    QString text(std::string_view utf8);
    // The same text as a CompactText (the QString above shares its characters).
    CompactText compactText(std::string_view utf8);
    // The same text as an entry of the process's table of repeated texts (interned_text.h), looked up
    // there once per pool.
    OptionalInternedText internedText(std::string_view utf8);

    // The record of that type made from these parts, made once per pool. Each part is the identity of a
    // shared text (`identity(text)`) or of a shared record; equal parts give the very same record. Records
    // of other C++ types never meet, whatever their type names.
    template <class R, class Make>
    R record(const char* typeName, std::initializer_list<const void*> parts, Make&& make) {
        return record<R>(typeName, parts.begin(), parts.size(), std::forward<Make>(make));
    }
    // The same for `count` parts (at most kMaxParts; more are not shared: made every time).
    template <class R, class Make>
    R record(const char* typeName, const void* const* parts, std::size_t count, Make&& make) {
        if (count > kMaxParts) return make();
        Key key{&kKindOf<R>, typeName, {}, std::uint8_t(count)};
        std::copy(parts, parts + count, key.parts.begin());
        if (const auto found = records_.find(key); found != records_.end()) {
            return *static_cast<const R*>(found->second.get());
        }
        auto made = std::make_shared<const R>(make());
        records_.emplace(key, made);
        return *made;
    }
    static constexpr std::size_t kMaxParts = 8;

    // The text of these UTF-8 bytes for a value that is not expected to repeat (a task's id, name or
    // description). It is not looked up, only written into the pool's current block: the block holds the
    // texts of many rows one after another, each keeping the block alive (the block goes when its last text
    // goes), so a row's texts cost no allocation of their own. Valid UTF-8 is kept as it is, in about half
    // the bytes of UTF-16. Equal to QString::fromUtf8 of the same bytes.
    CompactText packed(std::string_view utf8);

    // The identity of a text handed out by a pool: its character data (none: null).
    static const void* identity(const QString& text) { return text.constData(); }
    template <class T>
    static const void* identity(const std::optional<T>& value) {
        return value ? identity(*value) : nullptr;
    }

private:
    friend class SharedTextScope;

    // One address per C++ type of record: the key of a QList<T> never finds a SharedList<T> made under the
    // same type name.
    template <class R>
    static constexpr char kKindOf = 0;

    struct Key {
        const void* kind;
        const char* type;
        std::array<const void*, kMaxParts> parts;
        std::uint8_t count;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    // One interned text: the bytes it was made from (views into the document) and the text.
    struct Slot {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        CompactText text;
        OptionalInternedText interned;  // none until asked for
    };

    // An open-addressing table with a hash of a few words of the bytes: the texts are short (ids, colours,
    // names), and a full hash of every byte costs more than the conversion it saves.
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t used_ = 0;
    std::unordered_map<Key, std::shared_ptr<const void>, KeyHash> records_;
    // The blocks that the texts go into.
    CompactTextWriter writer_;

    void grow();
    // Calls take(slot) with the slot of these bytes, made first when they are new; take's result.
    template <class Take>
    auto withSlot(std::string_view utf8, Take&& take);
};

// Opens this thread's pool for the reading of one reply, unless a scope is open already.
class [[nodiscard]] SharedTextScope {
public:
    SharedTextScope();
    ~SharedTextScope();
    SharedTextScope(const SharedTextScope&) = delete;
    SharedTextScope& operator=(const SharedTextScope&) = delete;

private:
    std::unique_ptr<SharedTexts> owned_;
};

}  // namespace tallowen
