// The readers of the Home task rows, their counters and status categories, and the calendar's tasks.
// Promises: a reader either gives a record or throws JsonError (never another error); two readings of the
// same JSON are equal records with equal hashes; a record written as JSON reads back equal.
#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/calendar/data/calendar_task.h"
#include "features/home/data/home_task.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "home_records";

template <class R>
std::optional<R> readOrNone(const JsonValue& json) {
    try {
        return R::fromJson(json);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

template <class R>
void checkRecord(const JsonValue& json, const JsonValue& twin) {
    const std::optional<R> first = readOrNone<R>(json);
    const std::optional<R> second = readOrNone<R>(twin);
    FUZZ_CHECK(first.has_value() == second.has_value());
    if (!first) return;
    FUZZ_CHECK(*first == *second, first->toString().toUtf8().left(300).constData());
    FUZZ_CHECK(qHash(*first) == qHash(*second));
    const QByteArray written = first->toJson().toBytes();
    std::optional<R> back;
    try {
        const JsonDocument document = JsonDocument::parse(written);
        back = R::fromJson(document.root());
    } catch (const JsonError& e) {
        broken(kTarget, "a written record does not read back",
               (e.what() + std::string("\n  written: ") + written.left(400).toStdString()).c_str());
    }
    FUZZ_CHECK(*back == *first, ("\n  written: " + written.left(400).toStdString()).c_str());
}

void readAll(const JsonValue& json, const JsonValue& twin) {
    checkRecord<HomeTask>(json, twin);
    checkRecord<HomeTaskCounts>(json, twin);
    checkRecord<HomeStatusCategory>(json, twin);
    checkRecord<CalendarTask>(json, twin);
}

}  // namespace

int home_records(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
