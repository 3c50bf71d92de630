#pragma once
// Children keyed by what they show. A part of a screen made from values (the rows of a list, the parts of a
// form section) hands its values over whenever they change: each child whose key is unchanged stays where it
// is, with whatever a person holds in it (the focus, an open editor, typed text, a selection, a scroll
// position), and is handed the new value; only a new key makes a child, only a key that went removes its
// child. So a data change never rebuilds a widget that holds input: only a change of its key replaces it.
//
// A list, one row per value:
//
//   m_rows = new TlKeyedList<PhaseOption, PhaseRow>(
//       column, [](const PhaseOption& p) { return p->id; },
//       [this](const PhaseOption& p) { return new PhaseRow(p, this); },   // a new key: the row's make-up
//       [](PhaseRow* row, const PhaseOption& p) { row->setPhase(p); });   // every row, every pass: the value
//   ...
//   m_rows->setValues(phases);                                           // in the watcher's rebuild
//
// A form section, parts of different kinds in one column; a part whose make-up depends on a value puts that
// value into its key (a section made anew when the rights change), the rest goes through its update:
//
//   m_parts->setParts({{"header", [&] { return header(); }},
//                      {"picker", [&] { return makePicker(); }, [&](QWidget* w) { showPicker(w, value); }},
//                      {value.connected ? "repos" : "connect", [&] { return ...; }}});
//
// The state of a loaded value (loading, failed, empty) stands in its own place, a TlStatePart
// (tl_state_views.h), so showing it never touches the rows around it.
//
// Children go into the layout at the places from `first` on, in the order of the values; items before them
// and after them (a stretch) are left alone. A child made or moved is put back into the Tab chain at its
// place in reading order. A removed child is hidden at once and deleted on the next turn of the event loop
// (it may be reporting its own click); when it held the focus, the child now at its place (or the last one)
// takes it. The layout is a box layout or a TlWrapLayout.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

class QLayout;
class QWidget;

namespace tallowen {

// One part of a form section: its key, how to make it, and how to hand it what it shows now (on every pass,
// right after `make` for a new one).
struct TlKeyedPart {
    QString key;
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> update = {};
};

// A part that holds no input (figures, a read-only table): kept under its key, its content made again from
// `build` on every pass.
TlKeyedPart tlShownPart(const QString& key, std::function<QWidget*()> build);

class TlKeyedChildren : public QObject {
    Q_OBJECT
public:
    // Owned by the layout's widget. Children are placed with `alignment`.
    explicit TlKeyedChildren(QLayout* layout, int first = 0, Qt::Alignment alignment = {});

    // Shows one child per key of `keys`, in that order: a new key's child is `make(index)`; then every child,
    // kept or new, gets `update(child, index)`. A key given twice stands for two children.
    void sync(const QStringList& keys, const std::function<QWidget*(qsizetype)>& make,
              const std::function<void(QWidget*, qsizetype)>& update);
    void setParts(const QList<TlKeyedPart>& parts);
    // Removes every child.
    void clear();

    QWidget* child(const QString& key) const;
    // The children in their order.
    QList<QWidget*> widgets() const;
    const QStringList& keys() const { return m_keys; }
    qsizetype count() const { return m_keys.size(); }
    // Children made so far (for tests: a kept child is not made again).
    int madeCount() const { return m_made; }

private:
    void place(const QList<QWidget*>& order);
    void insert(int index, QWidget* child);
    void chainTabs(const QList<QWidget*>& changed);

    QPointer<QLayout> m_layout;
    int m_first;
    Qt::Alignment m_alignment;
    QStringList m_keys;
    QList<QPointer<QWidget>> m_children;
    int m_made = 0;
};

// A list of children made from values of one type, keyed by `keyOf`.
template <class Value, class Child = QWidget>
class TlKeyedList : public TlKeyedChildren {
public:
    using KeyOf = std::function<QString(const Value&)>;
    using Make = std::function<Child*(const Value&)>;
    using Update = std::function<void(Child*, const Value&)>;

    TlKeyedList(QLayout* layout, KeyOf keyOf, Make make, Update update = {}, int first = 0,
                Qt::Alignment alignment = {})
        : TlKeyedChildren(layout, first, alignment), m_keyOf(std::move(keyOf)), m_make(std::move(make)),
          m_update(std::move(update)) {}

    void setValues(const QList<Value>& values) {
        QStringList keys;
        keys.reserve(values.size());
        for (const Value& value : values) keys.append(m_keyOf(value));
        sync(
            keys, [&](qsizetype i) -> QWidget* { return m_make(values.at(i)); },
            [&](QWidget* child, qsizetype i) {
                if (m_update) m_update(static_cast<Child*>(child), values.at(i));
            });
    }
    Child* childFor(const QString& key) const { return static_cast<Child*>(child(key)); }

private:
    KeyOf m_keyOf;
    Make m_make;
    Update m_update;
};

// Children kept by key for an owner that places them itself (a table's section lines, the pages of a stack):
// a pass asks for each key's child, kept or made; `endPass` deletes, on the next turn, the children not asked
// for in that pass (their owner may have deleted them first: a child gone is made again when asked for).
//
//   TaskGroupHeader* header = m_headers.take(group->id, [&] { return new TaskGroupHeader(inputs); });
//   header->setInputs(inputs);
//   ...
//   m_headers.endPass();
template <class Child>
class TlKeyedSet {
public:
    Child* take(const QString& key, const std::function<Child*()>& make) {
        QPointer<Child>& child = m_children[key];
        if (!child) {
            child = make();
            ++m_made;
        }
        m_taken.insert(key);
        return child.data();
    }
    void endPass() {
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (m_taken.contains(it.key())) {
                ++it;
                continue;
            }
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_children.erase(it);
        }
        m_taken.clear();
    }
    // Deletes every child.
    void clear() {
        m_taken.clear();
        endPass();
    }
    Child* child(const QString& key) const { return m_children.value(key).data(); }
    // The keys of the children held, in no order.
    QList<QString> keys() const { return m_children.keys(); }
    // Children made so far (for tests: a kept child is not made again).
    int madeCount() const { return m_made; }

private:
    QHash<QString, QPointer<Child>> m_children;
    QSet<QString> m_taken;
    int m_made = 0;
};

}  // namespace tallowen
