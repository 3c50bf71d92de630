// The catalogue's message builder at run time, with any text (the generator checks the real ones, so this is
// about malformed texts: copied without harm, in time linear in their length). The first byte picks the
// language and the kinds of the three arguments.
#include <QString>
#include <array>

#include "l10n/catalogue_support.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "messages";

}  // namespace

int messages(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<const char16_t*, 5> kLanguages = {u"de", u"en", u"es", u"pt", u"sq"};
    const std::uint8_t pick = data[0];
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = QStringLiteral("T{0}");
    static constexpr qint64 kCounts[] = {0, 1, 2, 5, 1000000, -1};
    const l10n::MessageArg numbers[] = {kCounts[pick % 6], kCounts[(pick / 6) % 6], qint64(size)};
    const l10n::MessageArg mixed[] = {kCounts[pick % 6], text, text};
    const QStringView language(kLanguages[(pick >> 4) % kLanguages.size()]);

    const QString built = l10n::buildMessage(message, (pick & 8) ? std::span(mixed) : std::span(numbers), language);
    // A text without braces is copied as it stands.
    if (!message.contains(u'{')) FUZZ_CHECK(built == message);
    // Each character of the text is copied at most once, and an argument only where a placeholder stood.
    FUZZ_CHECK(built.size() <= message.size() * 8 + 8);
    return 0;
}

}  // namespace tallowen::fuzz
