#include "core/utils/compact_text.h"

#include <QArrayData>
#include <QStringDecoder>
#include <algorithm>

namespace tallowen {

namespace compact_text_detail {

namespace {

using Block = QTypedArrayData<char16_t>;

// The characters of the texts without a block (each is its own terminator).
constexpr char16_t kEmptyChars[1] = {0};
constexpr char16_t kNullChars[1] = {0};

// A block starts with the address of its own array data; the texts follow, each after its header.
constexpr std::size_t kBlockHead = sizeof(void*);

Block* blockOf(const void* text) noexcept {
    Header h;
    std::memcpy(&h, static_cast<const char*>(text) - sizeof h, sizeof h);
    Block* block;
    std::memcpy(&block, static_cast<const char*>(text) - h.offset, sizeof block);
    return block;
}

bool isBare(const void* text) noexcept {
    return !text || text == kEmpty || text == kNull;
}

// A new block of at least `bytes` bytes after its head: its array data and first character.
std::pair<Block*, char*> newBlock(std::size_t bytes) {
    const std::size_t units = (kBlockHead + bytes + 1) / sizeof(char16_t);
    auto [block, data] = Block::allocate(qsizetype(units));
    Q_CHECK_PTR(block);
    std::memcpy(data, &block, sizeof block);
    return {block, reinterpret_cast<char*>(data)};
}

// Writes a header and the text's characters at `at` (the block's first character is `data`); the text.
const void* writeEntry(char* data, char* at, qsizetype size, bool utf8) {
    char* text = at + sizeof(Header);
    const Header h{std::uint32_t(text - data), std::uint32_t(size) | (utf8 ? kUtf8 : 0u)};
    std::memcpy(at, &h, sizeof h);
    return text;
}

}  // namespace

namespace {

// Converts UTF-8 into `out` (room for `size` units, never too few) as QString::fromUtf8 does: bad bytes
// become U+FFFD, and a byte-order mark goes when `atStart` says these bytes begin the text; the units
// written.
qsizetype decodeUtf8(const unsigned char* in, qsizetype size, char16_t* out, bool atStart) noexcept {
    qsizetype i = 0;
    while (i < size && in[i] < 0x80) {
        out[i] = in[i];
        ++i;
    }
    if (i == size) return size;
    // Past the first character, a byte-order mark is a character like any other.
    const auto flags = (atStart && i == 0)
                           ? QStringDecoder::Flag::Stateless
                           : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder(QStringDecoder::Utf8, flags);
    const QChar* end =
        decoder.appendToBuffer(reinterpret_cast<QChar*>(out + i), QByteArrayView(in + i, size - i));
    return qsizetype(reinterpret_cast<const char16_t*>(end) - out);
}

// Lets go of one reference to a block; the last frees it.
void dropBlock(Block* block) noexcept {
    if (!block->deref()) Block::deallocate(block);
}

}  // namespace

qsizetype fromUtf8(const char* bytes, qsizetype size, char16_t* out) noexcept {
    // A kept UTF-8 text has no leading byte-order mark: every character it starts with is its own.
    return decodeUtf8(reinterpret_cast<const unsigned char*>(bytes), size, out, false);
}

const char16_t* const kEmpty = kEmptyChars;
const char16_t* const kNull = kNullChars;

void retain(const void* text) noexcept {
    if (!isBare(text)) blockOf(text)->ref();
}

void release(const void* text) noexcept {
    if (isBare(text)) return;
    dropBlock(blockOf(text));
}

}  // namespace compact_text_detail

namespace {

// A text in a block of its own.
const void* ownBlockText(QStringView text) {
    const std::size_t bytes =
        sizeof(compact_text_detail::Header) + std::size_t(text.size() + 1) * sizeof(char16_t);
    auto [block, data] = compact_text_detail::newBlock(bytes);
    char* at = data + compact_text_detail::kBlockHead;
    const void* p = compact_text_detail::writeEntry(data, at, text.size(), false);
    auto* chars = static_cast<char16_t*>(const_cast<void*>(p));
    std::copy(text.utf16(), text.utf16() + text.size(), chars);
    chars[text.size()] = u'\0';
    return p;
}

}  // namespace

CompactText::CompactText(const QString& text) : CompactText(QStringView(text)) {
    if (text.isNull()) p_ = nullptr;
}

CompactText::CompactText(QStringView text)
    : p_(text.isEmpty() ? (text.isNull() ? nullptr : static_cast<const void*>(compact_text_detail::kEmpty))
                        : ownBlockText(text)) {}

QString CompactText::toString() const {
    if (!p_ || p_ == compact_text_detail::kNull) return QString();
    if (p_ == compact_text_detail::kEmpty)
        return QString(QStringPrivate(nullptr, const_cast<char16_t*>(compact_text_detail::kEmpty), 0));
    const compact_text_detail::Header h = header();
    const auto size = qsizetype(h.sizeAndKind & ~compact_text_detail::kUtf8);
    if (h.sizeAndKind & compact_text_detail::kUtf8)
        return QString::fromUtf8(static_cast<const char*>(p_), size);
    // The QString shares the block: one more reference to it, pointing at this text's characters.
    auto* block = static_cast<QTypedArrayData<char16_t>*>(compact_text_detail::blockOf(p_));
    block->ref();
    return QString(QStringPrivate(block, static_cast<char16_t*>(const_cast<void*>(p_)), size));
}

namespace {

// Texts longer than this get a block of their own, so that a block is never mostly left empty.
constexpr std::size_t kWriterBlockBytes = 64 * 1024;
constexpr std::size_t kWriterMost = kWriterBlockBytes / 16;

// Whether the bytes are UTF-8 as the standard has it: shortest forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i <= more) return false;
        if (s[i + 1] < low || s[i + 1] > high) return false;
        for (std::size_t k = 2; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

}  // namespace

CompactTextWriter::~CompactTextWriter() {
    if (block_) compact_text_detail::dropBlock(static_cast<compact_text_detail::Block*>(block_));
}

CompactText CompactTextWriter::text(std::string_view utf8, bool keepUtf8) {
    const std::size_t size = utf8.size();
    if (size == 0) return CompactText(compact_text_detail::kEmpty, CompactText::Adopt{});
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    unsigned char high = 0;
    for (std::size_t i = 0; i < size; ++i) high |= bytes[i];
    const bool ascii = high < 0x80;
    // Kept as UTF-8 only in the one form that converts back to the same text: valid, without the leading
    // byte-order mark that fromUtf8 drops. Equal texts then have equal bytes.
    keepUtf8 = keepUtf8 && (ascii || (isValidUtf8(bytes, size) && !(size >= 3 && bytes[0] == 0xEF &&
                                                                    bytes[1] == 0xBB && bytes[2] == 0xBF)));
    // UTF-16 never takes more units than UTF-8 bytes.
    const std::size_t most =
        sizeof(compact_text_detail::Header) + (keepUtf8 ? size : (size + 1) * sizeof(char16_t));
    if (most > kWriterMost) return CompactText(QString::fromUtf8(utf8.data(), qsizetype(size)));
    if (!block_ || capacity_ - used_ < most) {
        if (block_) compact_text_detail::dropBlock(static_cast<compact_text_detail::Block*>(block_));
        auto [block, data] = compact_text_detail::newBlock(kWriterBlockBytes);
        block_ = block;
        data_ = data;
        used_ = compact_text_detail::kBlockHead;
        capacity_ = std::size_t(block->allocatedCapacity()) * sizeof(char16_t);
    }
    char* at = data_ + used_;
    const void* p;
    std::size_t written;
    if (keepUtf8) {
        p = compact_text_detail::writeEntry(data_, at, qsizetype(size), true);
        std::memcpy(const_cast<void*>(p), bytes, size);
        written = sizeof(compact_text_detail::Header) + size;
    } else {
        auto* out = reinterpret_cast<char16_t*>(at + sizeof(compact_text_detail::Header));
        const qsizetype length = compact_text_detail::decodeUtf8(bytes, qsizetype(size), out, true);
        out[length] = u'\0';  // QString's characters always end in a terminator
        p = compact_text_detail::writeEntry(data_, at, length, false);
        written = sizeof(compact_text_detail::Header) + std::size_t(length + 1) * sizeof(char16_t);
    }
    used_ += (written + 1) & ~std::size_t(1);  // the next header and characters start at an even byte
    static_cast<compact_text_detail::Block*>(block_)->ref();
    return CompactText(p, CompactText::Adopt{});
}

}  // namespace tallowen
