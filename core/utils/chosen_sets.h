#pragma once
// What a filter control chooses (a set) and what a query keeps (an ordered set of texts), one into the other.
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/utils/ordered_set.h"

namespace tallowen {

// The members as a set, for the controls that choose a set (filters).
inline QSet<QString> qSetOf(const TextSet& set) {
    return QSet<QString>(set.begin(), set.end());
}

// A set's members in sorted order, so that the same choice makes the same query however it was ticked.
inline TextSet sortedTextSet(const QSet<QString>& members) {
    QStringList sorted(members.begin(), members.end());
    sorted.sort();
    return TextSet::from(sorted);
}

}  // namespace tallowen
