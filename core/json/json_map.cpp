/*
 * Compares, hashes and prints JSON values held as QVariant, and keeps JSON objects whose keys stay
 * in the order they were added. Each value function sorts its QVariant into a Kind through kindOf,
 * handles that kind, and calls itself for list items and map values. JsonMap finds keys by a
 * linear scan of its entry list and leaves the comparing, hashing and printing of values to those
 * functions. Equality and hash have to change together: number types that compare equal, and key
 * orders that equality ignores, must also give the same hash.
 */
#include "core/json/json_map.h"

#include <QHashFunctions>
#include <QLocale>
#include <QMetaType>
#include <QStringList>
#include <cmath>

namespace tallowen {

namespace {

// The JSON kinds that comparison keeps apart; Other takes every QVariant type that is none of
// them, such as a QDateTime.
enum class Kind { Null, Bool, Number, Text, List, Map, Other };

// An empty QVariant and one holding nullptr both count as Null, and all integer and floating types
// fall into Number, so code after this need not care which C++ type a value came in.
Kind kindOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return Kind::Null;
        case QMetaType::Bool:
            return Kind::Bool;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return Kind::Number;
        case QMetaType::QString:
            return Kind::Text;
        case QMetaType::QVariantList:
            return Kind::List;
        case QMetaType::QVariantMap:
            return Kind::Map;
        default:
            return Kind::Other;
    }
}

// Meaningful only for a value of Kind::Number: any type but Double and Float gives true.
bool isWhole(const QVariant& v) {
    const int type = v.typeId();
    return type != QMetaType::Double && type != QMetaType::Float;
}

bool numbersEqual(const QVariant& a, const QVariant& b) {
    if (isWhole(a) && isWhole(b)) {
        // Both whole: compare exactly, with unsigned values above the signed range kept apart.
        const bool aHuge = a.typeId() == QMetaType::ULongLong && a.toULongLong() > quint64(LLONG_MAX);
        // Without this split, 18446744073709551615 would turn into -1 in toLongLong() and equal a
        // signed -1. Two huge values are compared unsigned, and a huge one never equals one that
        // is not.
        const bool bHuge = b.typeId() == QMetaType::ULongLong && b.toULongLong() > quint64(LLONG_MAX);
        if (aHuge || bHuge) return aHuge && bHuge && a.toULongLong() == b.toULongLong();
        return a.toLongLong() == b.toLongLong();
    }
    // With a floating value on either side both go through double, so 1 equals 1.0.
    return a.toDouble() == b.toDouble();
}

QString jsonQuoted(const QString& text) {
    QString out;
    // Room for the text and its two quotes; escapes make the string grow further.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

}  // namespace

QVariant jsonNull() {
    return QVariant::fromValue(nullptr);
}

bool isJsonNull(const QVariant& value) {
    return kindOf(value) == Kind::Null;
}

// Values of different kinds are unequal before any conversion is tried; otherwise toString() or
// toBool() could make the text "1" match the number 1.
bool jsonValuesEqual(const QVariant& a, const QVariant& b) {
    const Kind kind = kindOf(a);
    if (kind != kindOf(b)) return false;
    switch (kind) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return a.toBool() == b.toBool();
        case Kind::Number:
            return numbersEqual(a, b);
        case Kind::Text:
            return a.toString() == b.toString();
        case Kind::List: {
            const QVariantList x = a.toList(), y = b.toList();
            if (x.size() != y.size()) return false;
            for (qsizetype i = 0; i < x.size(); ++i) {
                if (!jsonValuesEqual(x[i], y[i])) return false;
            }
            return true;
        }
        case Kind::Map: {
            const QVariantMap x = a.toMap(), y = b.toMap();
            // Keys are unique within each map, so equal sizes and every key of x found in y leave
            // no extra key in y.
            if (x.size() != y.size()) return false;
            for (auto it = x.cbegin(); it != x.cend(); ++it) {
                const auto other = y.constFind(it.key());
                if (other == y.cend() || !jsonValuesEqual(it.value(), other.value())) return false;
            }
            return true;
        }
        case Kind::Other:
            return a == b;
    }
    return false;
}

// Each kind mixes in its own number from 0 to 6, so that false, 0 and an empty list start from
// different hashes. Whole numbers too large for a double to tell apart share a hash, which is only
// a collision: numbersEqual still separates them.
std::size_t jsonValueHash(const QVariant& value, std::size_t seed) {
    switch (kindOf(value)) {
        case Kind::Null:
            return qHashMulti(seed, 0);
        case Kind::Bool:
            return qHashMulti(seed, 1, value.toBool());
        case Kind::Number: {
            // Equal numbers hash alike whatever their type: hash the real value (0 and -0 as one).
            const double d = value.toDouble();
            return qHashMulti(seed, 2, d == 0 ? 0.0 : d);
        }
        case Kind::Text:
            return qHashMulti(seed, 3, value.toString());
        case Kind::List: {
            std::size_t h = qHashMulti(seed, 4);
            // Each item's hash seeds the next, so [1,2] and [2,1] hash differently, as they
            // compare.
            for (const QVariant& item : value.toList()) h = jsonValueHash(item, h);
            return h;
        }
        case Kind::Map: {
            std::size_t h = qHashMulti(seed, 5);
            const QVariantMap map = value.toMap();  // keys sorted, so the hash ignores their order
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                h = jsonValueHash(it.value(), qHash(it.key(), h));
            return h;
        }
        case Kind::Other:
            return qHashMulti(seed, 6, value.toString());
    }
    return seed;
}

QString jsonValueText(const QVariant& value) {
    switch (kindOf(value)) {
        case Kind::Null:
            return QStringLiteral("null");
        case Kind::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case Kind::Number:
            if (isWhole(value)) return value.toString();
            // The fewest digits that read back as the same double: 0.1 stays 0.1, and 1.0 is
            // written as 1.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case Kind::Text:
            return jsonQuoted(value.toString());
        case Kind::List: {
            QStringList parts;
            for (const QVariant& item : value.toList()) parts.push_back(jsonValueText(item));
            return u'[' + parts.join(u',') + u']';
        }
        case Kind::Map: {
            QStringList parts;
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                parts.push_back(jsonQuoted(it.key()) + u':' + jsonValueText(it.value()));
            }
            return u'{' + parts.join(u',') + u'}';
        }
        case Kind::Other:
            return jsonQuoted(value.toString());
    }
    return {};
}

// A key listed twice keeps its first place and takes its last value: a=1, b=2, a=3 gives a=3, b=2.
JsonMap::JsonMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) insert(entry.first, entry.second);
}

qsizetype JsonMap::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) return i;
    }
    return -1;
}

QVariant JsonMap::value(const QString& key) const {
    const qsizetype i = indexOf(key);
    // An absent key and a stored null both satisfy isJsonNull(); contains() tells them apart.
    return i < 0 ? QVariant() : entries_[i].second;
}

QStringList JsonMap::keys() const {
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(entry.first);
    return out;
}

void JsonMap::insert(const QString& key, const QVariant& value) {
    const qsizetype i = indexOf(key);
    if (i < 0) {
        entries_.push_back({key, value});
    } else {
        entries_.edit()[i].second = value;
    }
}

// Returns false, with the map unchanged, when the key is not there.
bool JsonMap::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0) return false;
    entries_.removeAt(i);
    return true;
}

// Unlike jsonValueText, writes keys bare and in insertion order, as in {b: 1, a: "x"}.
QString JsonMap::toString() const {
    QStringList parts;
    for (const Entry& entry : entries_)
        parts.push_back(entry.first + QStringLiteral(": ") + jsonValueText(entry.second));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

bool operator==(const JsonMap& a, const JsonMap& b) {
    // insert() keeps keys unique, so equal sizes and a match for each entry of a are enough.
    if (a.entries_.size() != b.entries_.size()) return false;
    for (const JsonMap::Entry& entry : a.entries_) {
        const qsizetype i = b.indexOf(entry.first);
        if (i < 0 || !jsonValuesEqual(entry.second, b.entries_[i].second)) return false;
    }
    return true;
}

std::size_t JsonMap::hash(std::size_t seed) const {
    std::size_t sum = 0;  // the same whatever the order of keys
    // The key's hash seeds the value's, which ties the two together: a=1, b=2 and a=2, b=1 give
    // different sums.
    for (const Entry& entry : entries_) sum += jsonValueHash(entry.second, qHash(entry.first));
    return qHashMulti(seed, entries_.size(), sum);
}

}  // namespace tallowen
