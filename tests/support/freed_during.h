#pragma once
// Whether a widget is freed while its own event is being given. Qt's libraries are not instrumented, so
// AddressSanitizer misses Qt's own use of a widget freed under its handler after the handler returns (a line
// edit telling of its finished edit, a button of its release); this sees the deletion itself.
#include <QObject>
#include <functional>

namespace tallowen::test {

// Whether `object` is destroyed while `act` runs (a click, a key given to it).
inline bool freedDuring(QObject* object, const std::function<void()>& act) {
    bool freed = false;
    const QMetaObject::Connection watch = QObject::connect(object, &QObject::destroyed, [&freed] { freed = true; });
    act();
    QObject::disconnect(watch);
    return freed;
}

}  // namespace tallowen::test
