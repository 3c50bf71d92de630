// ISO-8601 dates and date-times. Promises: whatever the strict reader takes is a valid value within the years
// 1 to 9999, and what the writer makes of it reads back as the same instant in the same kind of time (local
// or UTC); a date alone reads back the same.
#include <algorithm>
#include <string_view>

#include "core/json/iso_date.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "iso_date";

void readAndWriteBack(std::string_view text, IsoSyntax syntax) {
    const auto parts = parseIsoParts(text, syntax);
    const auto value = parseIsoDateTime(text, syntax);
    if (!parts) {
        FUZZ_CHECK(!value);
        return;
    }
    FUZZ_CHECK(parts->date.isValid() && parts->time.isValid());
    if (!value) return;  // out of range after its offset
    FUZZ_CHECK(value->isValid());
    FUZZ_CHECK(value->date().year() >= 1 && value->date().year() <= 9999);
    const QByteArray written = formatIsoDateTime(*value).toUtf8();
    const auto back = parseIsoDateTime(std::string_view(written.constData(), std::size_t(written.size())));
    FUZZ_CHECK(back.has_value(), written.constData());
    FUZZ_CHECK(*back == *value, written.constData());
    FUZZ_CHECK(back->timeSpec() == value->timeSpec(), written.constData());
    // The QString overload reads an ASCII text the same.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        FUZZ_CHECK(parseIsoDateTime(QString::fromLatin1(text.data(), qsizetype(text.size())), syntax) == value);
    }
}

}  // namespace

int iso_date(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readAndWriteBack(text, IsoSyntax{});
    readAndWriteBack(text, IsoSyntax::zonedInstant());
    IsoSyntax spaced;
    spaced.allowSpaceSeparator = true;
    readAndWriteBack(text, spaced);
    IsoSyntax compact = spaced;
    compact.allowCompact = true;
    readAndWriteBack(text, compact);

    if (const auto date = parseIsoDate(text)) {
        FUZZ_CHECK(date->isValid());
        const QByteArray written = formatIsoDate(*date).toUtf8();
        FUZZ_CHECK(parseIsoDate(std::string_view(written.constData(), std::size_t(written.size()))) == date,
                   written.constData());
    }
    return 0;
}

}  // namespace tallowen::fuzz
