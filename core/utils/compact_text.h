#pragma once
// Texts of long lists, one pointer wide. A task list holds tens of thousands of rows with some fifteen texts
// each; as QString (24 bytes, or 32 as std::optional<QString>) the fields alone outweigh the characters.
//
// A CompactText points at its characters inside a shared block, right after a small header (the place of
// the block, the length and the encoding). Blocks are made by the reply's pool of texts (many rows' texts
// one after another) or for a single text set later; a block goes with the last text pointing into it,
// exactly as a QString's characters do (the block is Qt's own array data). A text is kept as UTF-16, or
// (for texts read from a reply that are unlikely to be asked for often) as UTF-8, about half the bytes; a
// UTF-16 text becomes a QString without a copy, a UTF-8 one is converted when asked for.
//
//   CompactText name = QStringLiteral("Plan");   // one block of its own
//   QString shown = name;                        // the same text as a QString
//   OptionalCompactText key;                     // none, as std::optional<QString>
//   key = QStringLiteral("TLW-1");
//   if (key) use(*key);
//
// Copying is one reference count. Equality, ordering and hashing follow QString's.
#include <QHashFunctions>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tallowen {

class CompactText;

namespace compact_text_detail {

// The header right before a text's characters.
struct Header {
    std::uint32_t offset;       // bytes from the block's first character to the text's
    std::uint32_t sizeAndKind;  // the length in UTF-16 units or UTF-8 bytes; the top bit marks UTF-8
};
constexpr std::uint32_t kUtf8 = 0x8000'0000u;

// UTF-8 texts up to this many bytes are read through a buffer on the stack.
constexpr qsizetype kStackChars = 512;
// Converts valid UTF-8 into `out` (room for `size` units, never too few); the units written.
qsizetype fromUtf8(const char* bytes, qsizetype size, char16_t* out) noexcept;

// The texts that need no block: the empty text and, for an optional text, a null QString held as a value.
extern const char16_t* const kEmpty;
extern const char16_t* const kNull;

void retain(const void* text) noexcept;
void release(const void* text) noexcept;

}  // namespace compact_text_detail

// Writes texts one after another into blocks (for the reader of a long reply). Each text holds a
// reference to its block; the writer holds one to its current block until it moves on or goes.
class CompactTextWriter {
public:
    CompactTextWriter() = default;
    ~CompactTextWriter();
    CompactTextWriter(const CompactTextWriter&) = delete;
    CompactTextWriter& operator=(const CompactTextWriter&) = delete;

    // The text of these UTF-8 bytes, equal to QString::fromUtf8 of them. With `utf8`, a text of valid
    // UTF-8 is kept as it is, in about half the bytes (and converted each time it is asked for as a
    // QString); otherwise it is kept as UTF-16, which becomes a QString without a copy.
    CompactText text(std::string_view bytes, bool utf8);

private:
    void* block_ = nullptr;  // the current block's array data
    char* data_ = nullptr;   // its first character
    std::size_t used_ = 0;   // bytes used of it
    std::size_t capacity_ = 0;
};

class CompactText {
public:
    CompactText() noexcept = default;
    // Made implicitly from any text, as a QString is: it stands in for QString fields.
    CompactText(const QString& text);
    CompactText(QStringView text);
    CompactText(QLatin1StringView text) : CompactText(QString(text)) {}
    CompactText(const char* utf8) : CompactText(QString::fromUtf8(utf8)) {}
    CompactText(const char16_t* text) : CompactText(QStringView(text)) {}
    CompactText(const CompactText& other) noexcept : p_(other.p_) { compact_text_detail::retain(p_); }
    CompactText(CompactText&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    CompactText& operator=(const CompactText& other) noexcept {
        CompactText(other).swap(*this);
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        CompactText(std::move(other)).swap(*this);
        return *this;
    }
    ~CompactText() { compact_text_detail::release(p_); }
    void swap(CompactText& other) noexcept { std::swap(p_, other.p_); }

    QString toString() const;
    operator QString() const { return toString(); }

    bool isNull() const noexcept { return !p_ || p_ == compact_text_detail::kNull; }
    bool isEmpty() const noexcept {
        return isBare() || (header().sizeAndKind & ~compact_text_detail::kUtf8) == 0;
    }
    qsizetype size() const noexcept {
        if (isBare()) return 0;
        const compact_text_detail::Header h = header();
        const auto n = qsizetype(h.sizeAndKind & ~compact_text_detail::kUtf8);
        if (!(h.sizeAndKind & compact_text_detail::kUtf8)) return n;
        // UTF-16 units: one for each character, two for those beyond the Basic Multilingual Plane.
        qsizetype units = 0;
        for (const unsigned char c : std::string_view(static_cast<const char*>(p_), std::size_t(n))) {
            units += (c & 0xC0) != 0x80;
            units += c >= 0xF0;
        }
        return units;
    }
    qsizetype length() const noexcept { return size(); }

    // Visits the characters as a QStringView: a UTF-16 text's own, a UTF-8 text's converted on the stack
    // (into a QString only when long), so that reading a text costs no allocation.
    template <class Visit>
    decltype(auto) visit(Visit&& visit) const {
        if (isBare()) return visit(QStringView());
        const compact_text_detail::Header h = header();
        const auto n = qsizetype(h.sizeAndKind & ~compact_text_detail::kUtf8);
        if (!(h.sizeAndKind & compact_text_detail::kUtf8))
            return visit(QStringView(static_cast<const char16_t*>(p_), n));
        const char* bytes = static_cast<const char*>(p_);
        if (n > compact_text_detail::kStackChars) return visit(QStringView(QString::fromUtf8(bytes, n)));
        char16_t chars[compact_text_detail::kStackChars];
        return visit(QStringView(chars, compact_text_detail::fromUtf8(bytes, n, chars)));
    }

    bool contains(QStringView part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return visit([&](QStringView view) { return view.contains(part, cs); });
    }
    bool startsWith(QStringView part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return visit([&](QStringView view) { return view.startsWith(part, cs); });
    }
    int compare(const CompactText& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept {
        return visit(
            [&](QStringView x) { return other.visit([&](QStringView y) { return x.compare(y, cs); }); });
    }
    int compare(QStringView other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept {
        return visit([&](QStringView x) { return x.compare(other, cs); });
    }
    int compare(const QString& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const noexcept {
        return compare(QStringView(other), cs);
    }
    QString toLower() const { return toString().toLower(); }
    QString left(qsizetype n) const { return toString().left(n); }
    std::string toStdString() const { return toString().toStdString(); }
    QString trimmed() const { return toString().trimmed(); }

    // Texts of one encoding compare by their bytes (a UTF-8 text is kept in its one exact form); texts of
    // the two encodings, in place.
    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        if (a.p_ == b.p_) return true;
        if (a.isBare() || b.isBare()) return a.isEmpty() && b.isEmpty();
        const compact_text_detail::Header x = a.header(), y = b.header();
        if (x.sizeAndKind == y.sizeAndKind) {
            const std::size_t units = x.sizeAndKind & ~compact_text_detail::kUtf8;
            const std::size_t unit = (x.sizeAndKind & compact_text_detail::kUtf8) ? 1 : sizeof(char16_t);
            return std::memcmp(a.p_, b.p_, units * unit) == 0;
        }
        if (!((x.sizeAndKind ^ y.sizeAndKind) & compact_text_detail::kUtf8)) return false;  // other lengths
        // One UTF-8, one UTF-16: the UTF-8 one against the other's characters.
        if (x.sizeAndKind & compact_text_detail::kUtf8)
            return a == QStringView(static_cast<const char16_t*>(b.p_), qsizetype(y.sizeAndKind));
        return b == QStringView(static_cast<const char16_t*>(a.p_), qsizetype(x.sizeAndKind));
    }
    friend bool operator==(const CompactText& a, QStringView b) noexcept {
        if (a.isBare()) return b.isEmpty();
        const compact_text_detail::Header h = a.header();
        const auto n = qsizetype(h.sizeAndKind & ~compact_text_detail::kUtf8);
        if (!(h.sizeAndKind & compact_text_detail::kUtf8))
            return QStringView(static_cast<const char16_t*>(a.p_), n) == b;
        if (b.size() > n) return false;  // a character takes no more UTF-16 units than UTF-8 bytes
        // Ids and keys are ASCII: compared unit by unit until the first other character.
        const auto* bytes = static_cast<const unsigned char*>(a.p_);
        qsizetype i = 0;
        for (; i < n && i < b.size() && bytes[i] < 0x80; ++i) {
            if (bytes[i] != b[i].unicode()) return false;
        }
        if (i == n) return i == b.size();
        return QtPrivate::equalStrings(QUtf8StringView(bytes + i, n - i), b.sliced(i));
    }
    friend bool operator==(const CompactText& a, const QString& b) noexcept { return a == QStringView(b); }
    friend bool operator==(const CompactText& a, QLatin1StringView b) noexcept {
        return a.visit([&](QStringView x) { return x == b; });
    }
    friend bool operator==(const CompactText& a, const char16_t* b) noexcept { return a == QStringView(b); }
    friend bool operator==(const CompactText& a, const char* utf8) { return a == QString::fromUtf8(utf8); }
    friend std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
        return a.compare(b) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CompactText& a, QStringView b) noexcept {
        return a.compare(b) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CompactText& a, const QString& b) noexcept {
        return a.compare(QStringView(b)) <=> 0;
    }
    // As the QString's hash.
    friend std::size_t qHash(const CompactText& text, std::size_t seed = 0) noexcept {
        return text.visit([&](QStringView view) { return qHash(view, seed); });
    }

private:
    friend class CompactTextWriter;
    friend class OptionalCompactText;
    struct Adopt {};
    CompactText(const void* p, Adopt) noexcept : p_(p) {}

    // No block behind it: null or empty.
    bool isBare() const noexcept {
        return !p_ || p_ == compact_text_detail::kEmpty || p_ == compact_text_detail::kNull;
    }
    compact_text_detail::Header header() const noexcept {
        compact_text_detail::Header h;
        std::memcpy(&h, static_cast<const char*>(p_) - sizeof h, sizeof h);
        return h;
    }
    const void* p_ = nullptr;
};

// A CompactText that may be absent, read and set as std::optional<QString> is.
class OptionalCompactText {
public:
    OptionalCompactText() noexcept = default;
    OptionalCompactText(std::nullopt_t) noexcept {}
    OptionalCompactText(const QString& text)
        : text_(text.isNull() ? CompactText(compact_text_detail::kNull, CompactText::Adopt{})
                              : CompactText(text)) {}
    OptionalCompactText(CompactText text) : text_(std::move(text)) {
        if (!text_.p_) text_.p_ = compact_text_detail::kNull;
    }
    OptionalCompactText(QLatin1StringView text) : OptionalCompactText(QString(text)) {}
    OptionalCompactText(const char* utf8) : OptionalCompactText(QString::fromUtf8(utf8)) {}
    OptionalCompactText(const char16_t* text) : OptionalCompactText(QString::fromUtf16(text)) {}
    OptionalCompactText(const std::optional<QString>& text)
        : OptionalCompactText(text ? OptionalCompactText(*text) : OptionalCompactText()) {}

    OptionalCompactText& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }

    bool has_value() const noexcept { return text_.p_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept { text_ = CompactText(); }

    QString operator*() const { return text_.toString(); }
    QString value() const { return text_.toString(); }
    QString value_or(const QString& fallback) const { return has_value() ? text_.toString() : fallback; }
    // The text itself, for reading it without a copy (empty when absent).
    const CompactText& compact() const noexcept { return text_; }

    struct Arrow {
        QString text;
        const QString* operator->() const noexcept { return &text; }
    };
    Arrow operator->() const { return Arrow{text_.toString()}; }

    operator std::optional<QString>() const {
        return has_value() ? std::optional(text_.toString()) : std::nullopt;
    }

    friend bool operator==(const OptionalCompactText& a, const OptionalCompactText& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.text_ == b.text_);
    }
    friend bool operator==(const OptionalCompactText& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalCompactText& a, const std::optional<QString>& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.text_ == *b);
    }
    friend bool operator==(const OptionalCompactText& a, const QString& b) noexcept {
        return a.has_value() && a.text_ == b;
    }
    friend bool operator==(const OptionalCompactText& a, QStringView b) noexcept {
        return a.has_value() && a.text_ == b;
    }
    friend bool operator==(const OptionalCompactText& a, const char* utf8) {
        return a.has_value() && a.text_ == utf8;
    }
    friend bool operator==(const OptionalCompactText& a, QLatin1StringView b) noexcept {
        return a.has_value() && a.text_ == b;
    }
    friend bool operator==(const OptionalCompactText& a, const CompactText& b) noexcept {
        return a.has_value() && a.text_ == b;
    }
    friend std::size_t qHash(const OptionalCompactText& text, std::size_t seed = 0) noexcept {
        return text.has_value() ? qHash(text.text_, seed) ^ 1u : seed;
    }

private:
    CompactText text_;
};

}  // namespace tallowen
