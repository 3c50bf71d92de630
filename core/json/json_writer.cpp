#include "core/json/json_writer.h"

#include "core/json/iso_date.h"
#include "core/json/json_reader.h"

namespace tallowen {

OrderedJson jsonOf(const QString& text) {
    return jsonOf(QStringView(text));
}

OrderedJson jsonOf(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    return OrderedJson(std::string(utf8.constData(), std::size_t(utf8.size())));
}

OrderedJson jsonOf(const char* utf8) {
    if (!utf8) return OrderedJson(nullptr);
    return OrderedJson(std::string(utf8));
}

OrderedJson jsonOf(const QStringList& texts) {
    OrderedJson array = OrderedJson::array();
    for (const QString& text : texts) array.push_back(jsonOf(text));
    return array;
}

OrderedJson jsonOf(const QDateTime& value) {
    if (!value.isValid()) return OrderedJson(nullptr);
    return jsonOf(formatIsoDateTime(value));
}

OrderedJson jsonOf(QDate value) {
    if (!value.isValid()) return OrderedJson(nullptr);
    return jsonOf(formatIsoDate(value));
}

QByteArray JsonObjectWriter::toBytes() const {
    return toJsonBytes(json_);
}

QByteArray toJsonBytes(const OrderedJson& json) {
    const std::string text = json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

OrderedJson toOrderedJson(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::Type::Absent:
            value.failExpected("a value");
        case JsonValue::Type::Null:
            return OrderedJson(nullptr);
        case JsonValue::Type::Bool:
            return OrderedJson(value.toBool());
        case JsonValue::Type::Int64:
            return OrderedJson(value.toInt64());
        case JsonValue::Type::UInt64:
            return OrderedJson(value.toUInt64());
        case JsonValue::Type::Double:
            return OrderedJson(value.toDouble());
        case JsonValue::Type::String:
            return OrderedJson(std::string(value.toStringView()));
        case JsonValue::Type::Array: {
            OrderedJson array = OrderedJson::array();
            for (const JsonValue item : value.items()) array.push_back(toOrderedJson(item));
            return array;
        }
        case JsonValue::Type::Object: {
            OrderedJson object = OrderedJson::object();
            for (const auto& [key, item] : value.fields()) object[std::string(key)] = toOrderedJson(item);
            return object;
        }
    }
    return OrderedJson(nullptr);
}

}  // namespace tallowen
