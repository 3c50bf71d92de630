#pragma once
// Finding children by their C++ type. findChildren<T*> matches by meta-object, so for a class without a
// Q_OBJECT of its own it matches every object of its nearest base that has one (a view's animation taken
// for a small helper object, any button taken for a rail item). These look at the type itself.
#include <QList>
#include <QObject>

namespace tallowen {

// The children of `parent` that are a T, in the order findChildren gives (depth first, each child before
// what lies below it); only the direct ones with Qt::FindDirectChildrenOnly.
template <class T>
QList<T*> tlChildrenOfType(const QObject* parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    QList<T*> found;
    const auto visit = [&](const QObject* of, const auto& self) -> void {
        for (QObject* child : of->children()) {
            if (auto* typed = dynamic_cast<T*>(child)) found.append(typed);
            if (options & Qt::FindChildrenRecursively) self(child, self);
        }
    };
    visit(parent, visit);
    return found;
}

}  // namespace tallowen
