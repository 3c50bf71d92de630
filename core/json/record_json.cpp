#include "core/json/record_json.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <climits>
#include <string>

#include "core/network/loose_json.h"

namespace tallowen {

namespace record_json {

int looseInt(const JsonValue& value, int fallback) {
    if (value.isNullOrAbsent()) return fallback;
    return int(std::clamp<qint64>(LooseInt::read(value), INT_MIN, INT_MAX));
}

std::optional<double> looseDouble(const JsonValue& value) {
    return LooseDouble::read(value);
}

QList<QString> readTexts(const JsonValue& value) {
    return readSharedList<QString>(value, "texts", [](const JsonValue& item) -> std::optional<QString> {
        return sharedText(item);
    });
}

SharedList<QString> readSharedTexts(const JsonValue& value) {
    return readSharedList<QString, SharedList<QString>>(value, "texts", [](const JsonValue& item) -> std::optional<QString> {
        return sharedText(item);
    });
}

QString sharedText(const JsonValue& value) {
    SharedTexts* pool = SharedTexts::current();
    return pool ? pool->text(value.toStringView()) : value.toString();
}

std::optional<QString> sharedOptionalText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return sharedText(value);
}

QString sharedTextOr(const JsonValue& value, const QString& fallback) {
    return value.isNullOrAbsent() ? fallback : sharedText(value);
}

JsonMap readJsonMap(const JsonValue& value) {
    SharedTexts* pool = SharedTexts::current();
    JsonMap map;
    for (const auto& [key, item] : value.fieldsOrEmpty()) {
        map.insert(pool ? pool->text(key) : QString::fromUtf8(key.data(), qsizetype(key.size())), readJsonValue(item));
    }
    return map;
}

QVariant readJsonValue(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::Type::Absent:
        case JsonValue::Type::Null:
            return jsonNull();
        case JsonValue::Type::Bool:
            return value.toBool();
        case JsonValue::Type::Int64:
            return QVariant::fromValue(value.toInt64());
        case JsonValue::Type::UInt64:
            return QVariant::fromValue(quint64(value.toUInt64()));
        case JsonValue::Type::Double:
            return value.toDouble();
        case JsonValue::Type::String:
            return sharedText(value);
        case JsonValue::Type::Array: {
            QVariantList list;
            for (const JsonValue item : value.items()) list.push_back(readJsonValue(item));
            return list;
        }
        case JsonValue::Type::Object: {
            QVariantMap map;
            for (const auto& [key, item] : value.fields()) {
                map.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), readJsonValue(item));
            }
            return map;
        }
    }
    return jsonNull();
}

QString textFormOf(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isNullOrAbsent()) return QStringLiteral("null");
    return QString::fromUtf8(value.rawJson());
}

std::optional<QString> recordIdOf(const JsonValue& value) {
    if (value.isNumber()) return QString::fromUtf8(value.rawJson());
    if (!value.isString()) return std::nullopt;
    QString id = value.toString();
    if (id.trimmed().isEmpty()) return std::nullopt;
    return id;
}

QString requireId(const JsonValue& value, std::string_view what) {
    std::optional<QString> id = recordIdOf(value);
    if (!id) value.failExpected(what);
    return *std::move(id);
}

}  // namespace record_json

OrderedJson jsonOf(const JsonMap& map) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : map) object[key.toStdString()] = jsonOfValue(value);
    return object;
}

OrderedJson jsonOfValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return OrderedJson(nullptr);
        case QMetaType::Bool:
            return OrderedJson(value.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
            return OrderedJson(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return OrderedJson(value.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return OrderedJson(value.toDouble());
        case QMetaType::QVariantList: {
            OrderedJson array = OrderedJson::array();
            for (const QVariant& item : value.toList()) array.push_back(jsonOfValue(item));
            return array;
        }
        case QMetaType::QVariantMap: {
            OrderedJson object = OrderedJson::object();
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                object[it.key().toStdString()] = jsonOfValue(it.value());
            return object;
        }
        default:
            return jsonOf(value.toString());
    }
}

}  // namespace tallowen
