#pragma once
// Keys for keyed parts (tl_keyed.h) that are made whole from a value.
#include <QHash>
#include <QString>
#include <any>

namespace tallowen {

// Keys for parts made whole from a value (a card drawn from a record, a preview of a detail): `key(name, value)`
// gives the same key while an equal value comes back and a new one once it differs, so the part is kept (with
// its scroll, its selection) through a reload that brings the same value, and made anew when it changes.
// `renew()` moves every key on at its next use (a change of language, which every part shows).
//
//   m_parts->setParts({{m_keys.key("history", r.history), [&] { return historyCard(r.history); }}});
class TlValueKeys {
public:
    // `value` is copied and compared with ==.
    template <class T>
    QString key(const QString& name, const T& value) {
        Entry& entry = m_entries[name];
        const T* shown = std::any_cast<T>(&entry.value);
        if (!shown || !(*shown == value)) {
            entry.value = value;
            entry.serial = ++m_serial;
        }
        return name + u'#' + QString::number(entry.serial);
    }
    void renew() { m_entries.clear(); }

private:
    struct Entry {
        std::any value;
        quint64 serial = 0;
    };
    QHash<QString, Entry> m_entries;
    quint64 m_serial = 0;  // never reused, so a renewed key differs from every earlier one
};

}  // namespace tallowen
