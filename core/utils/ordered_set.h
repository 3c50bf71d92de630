#pragma once
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <initializer_list>

namespace tallowen {

// A set that remembers the order in which its members were added: iteration and joined() follow that
// order, while equality and the hash ignore it, so two sets with the same members are equal however they
// were built. Meant for the small sets of a filter (a linear search finds a member).
template <class T>
class OrderedSet {
public:
    using const_iterator = typename QList<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) {
        for (const T& item : items) insert(item);
    }
    template <class Range>
    static OrderedSet from(const Range& items) {
        OrderedSet set;
        for (const auto& item : items) set.insert(item);
        return set;
    }

    bool isEmpty() const noexcept { return items_.isEmpty(); }
    qsizetype size() const noexcept { return items_.size(); }
    bool contains(const T& item) const { return items_.contains(item); }
    const_iterator begin() const { return items_.cbegin(); }
    const_iterator end() const { return items_.cend(); }
    // The members in the order they were added.
    const QList<T>& toList() const noexcept { return items_; }

    // Adds a member at the end; false when it is already there.
    bool insert(const T& item) {
        if (contains(item)) return false;
        items_.push_back(item);
        return true;
    }
    bool remove(const T& item) { return items_.removeOne(item); }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) {
        if (a.items_.size() != b.items_.size()) return false;
        for (const T& item : a.items_) {
            if (!b.contains(item)) return false;
        }
        return true;
    }

    friend std::size_t qHash(const OrderedSet& set, std::size_t seed = 0) {
        std::size_t sum = 0;  // the same whatever the order
        for (const T& item : set.items_) sum += qHash(item, std::size_t{0});
        return qHashMulti(seed, set.items_.size(), sum);
    }

private:
    QList<T> items_;
};

using TextSet = OrderedSet<QString>;

// The members joined with the separator, in the order they were added.
inline QString joined(const TextSet& set, QStringView separator) {
    return set.toList().join(separator);
}

// "{a, b}", for text forms.
inline QString fieldText(const TextSet& set) {
    return u'{' + set.toList().join(QStringLiteral(", ")) + u'}';
}

}  // namespace tallowen
