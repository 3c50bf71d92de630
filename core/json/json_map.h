#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "core/utils/shared_list.h"

namespace tallowen {

// A JSON value that a record keeps without knowing its shape (a custom column's value, say), as a QVariant
// of one of these kinds: null (jsonNull()), bool, qint64, double, QString, QVariantList, QVariantMap.
// Compared the JSON way: numbers by value (1 equals 1.0), maps by keys and values, and never across kinds
// (the text "1" differs from the number 1, true from 1), which QVariant's own == does not do.
QVariant jsonNull();
bool isJsonNull(const QVariant& value);  // null, or a QVariant that holds nothing
bool jsonValuesEqual(const QVariant& a, const QVariant& b);
std::size_t jsonValueHash(const QVariant& value, std::size_t seed = 0);
// Compact JSON text of the value, for text forms and logs.
QString jsonValueText(const QVariant& value);

// A JSON object held by a record: text keys in the order they were added, values as above. Equality
// ignores the order of keys.
class JsonMap {
public:
    using Entry = std::pair<QString, QVariant>;
    using const_iterator = QList<Entry>::const_iterator;

    JsonMap() = default;
    JsonMap(std::initializer_list<Entry> entries);

    bool isEmpty() const noexcept { return entries_.isEmpty(); }
    qsizetype size() const noexcept { return entries_.size(); }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value under the key; a QVariant that holds nothing when the key is absent.
    QVariant value(const QString& key) const;
    QStringList keys() const;
    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

    // Sets the value in place when the key is there, else adds it last.
    void insert(const QString& key, const QVariant& value);
    bool remove(const QString& key);

    QString toString() const;

    // Ignores the order of keys, like equality.
    std::size_t hash(std::size_t seed = 0) const;

    friend bool operator==(const JsonMap& a, const JsonMap& b);
    friend std::size_t qHash(const JsonMap& map, std::size_t seed = 0) { return map.hash(seed); }

private:
    qsizetype indexOf(const QString& key) const;

    SharedList<Entry> entries_;  // one pointer: most rows of a long list hold no map or the same one
};

}  // namespace tallowen
