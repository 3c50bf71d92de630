#pragma once
// Reader tests over fixture files that hold named cases: a JSON map from case name to what a reader gets.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "tests/support/fixtures.h"

namespace tallowen {

// Records print their text form in test failures.
template <class R>
requires requires(const R& r) {
    r.toString().toStdString();
}
void PrintTo(const R& record, std::ostream* out) {
    *out << record.toString().toStdString();
}

namespace test {

class JsonCases {
public:
    explicit JsonCases(const QString& fixturePath) : doc_(JsonDocument::parse(fixture(fixturePath))) {}

    JsonValue operator[](std::string_view name) const {
        const JsonValue value = doc_.root()[name];
        EXPECT_FALSE(value.isAbsent()) << "no case " << name;
        return value;
    }
    JsonValue root() const { return doc_.root(); }

private:
    JsonDocument doc_;
};

// The error that `read` throws, or none when it reads.
template <class Read>
std::optional<JsonError> readError(Read&& read) {
    try {
        read();
    } catch (const JsonError& error) {
        return error;
    }
    return std::nullopt;
}

// Compact JSON text of a record as its writer writes it.
template <class R>
std::string written(const R& record) {
    return toJsonBytes(record.toJson().json()).toStdString();
}

// A record written and read back through its own reader.
template <class R>
R roundTrip(const R& record) {
    const JsonDocument doc = JsonDocument::parse(toJsonBytes(record.toJson().json()));
    return R::fromJson(doc.root());
}

}  // namespace test
}  // namespace tallowen
