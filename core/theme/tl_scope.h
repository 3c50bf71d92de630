#pragma once
#include <QHash>
#include <QWidget>

namespace tallowen {

// Objects that serve a whole widget tree (the theme, the image cache) register on the tree's root;
// a widget finds the one of its nearest registered ancestor (itself included). Popups and dialogs
// with a parent widget are found through that parent.
template <class T>
class TlScopeRegistry {
public:
    static void add(const QWidget* root, T* object) { map().insert(root, object); }
    static void remove(const QWidget* root, T* object) {
        auto it = map().find(root);
        if (it != map().end() && *it == object) map().erase(it);
    }
    static T* find(const QWidget* widget) {
        const auto& m = map();
        if (m.isEmpty()) return nullptr;
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            auto it = m.constFind(w);
            if (it != m.constEnd()) return *it;
        }
        return nullptr;
    }

private:
    static QHash<const QWidget*, T*>& map() {
        static QHash<const QWidget*, T*> instance;
        return instance;
    }
};

}  // namespace tallowen
