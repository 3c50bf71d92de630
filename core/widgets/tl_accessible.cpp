/*
 * Serves Qt accessibility interfaces for kit widgets and sends their events. Qt calls the
 * installed factory for an object; the factory picks an interface by what the object implements,
 * or by a role stored as a dynamic property. The interfaces keep no copy of names or states: they
 * ask the widget on each call, so an answer follows its current state. Events pass through one
 * function, which shows them to an optional hook before Qt gets them.
 */
#include "core/widgets/tl_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "core/widgets/tl_overlay.h"

namespace tallowen {

namespace {

// Links tlSetAccessibleRole, which writes this property, to the factory, which reads it.
const char kRoleProperty[] = "tlAccessibleRole";

// The one hook, shared by the setter and the notifier. As a function static it exists from its
// first use, whatever order other statics are built in.
TlAccessibleHook& hook() {
    static TlAccessibleHook h;
    return h;
}

// The generic interface over a TlAccessibleControl.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}

    // A cast across to the widget's other base class, since QWidget itself knows nothing of
    // TlAccessibleControl. It gives null when the widget is gone, so callers test it each time.
    TlAccessibleControl* control() const { return dynamic_cast<TlAccessibleControl*>(widget()); }

    QAccessible::Role role() const override {
        if (TlAccessibleControl* c = control()) return c->accessibleRole();
        return QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
        // The base class has no say in the name: without one from the control, the widget or a
        // button's text, it is empty. Other texts, such as the description, come from the base
        // class.
        if (t == QAccessible::Name) {
            if (TlAccessibleControl* c = control()) {
                const QString own = c->accessibleNameText();
                if (!own.isEmpty()) return own;
            }
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) return b->text();
            return QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        // The base class fills in the general widget states first; the control then adds to them
        // and may override them.
        QAccessible::State s = QAccessibleWidget::state();
        if (TlAccessibleControl* c = control()) c->accessibleState(s);
        return s;
    }
    QStringList actionNames() const override {
        if (TlAccessibleControl* c = control()) return c->accessibleActions();
        return {};
    }
    void doAction(const QString& name) override {
        // A dialog that is closing takes no input during its exit, from assistive technology neither.
        if (const TlOverlayRoute* route = TlOverlayRoute::of(widget()); route && route->isClosing()) return;
        if (TlAccessibleControl* c = control()) c->doAccessibleAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The generic interface of a control with items: the control's own interface plus one child per item.
class ItemsAccessible : public ControlAccessible {
public:
    explicit ItemsAccessible(QWidget* w) : ControlAccessible(w) {}
    // Registering an item hands its ownership to Qt's accessibility cache, so the items are
    // deleted through their ids and not with delete. An id of 0 marks an item that was never asked
    // for.
    ~ItemsAccessible() override {
        for (QAccessible::Id id : std::as_const(m_ids))
            if (id) QAccessible::deleteAccessibleInterface(id);
    }
    TlAccessibleItems* items() const { return dynamic_cast<TlAccessibleItems*>(widget()); }

    int childCount() const override { return items() ? items()->accessibleItemCount() : 0; }
    // Makes an item on first request and returns the same one afterwards. A first child(2) grows
    // the list to three zeros and fills the last. If the count falls from 5 to 3, child(4) returns
    // null, but its item stays registered and serves again when the count grows back.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        auto& ids = const_cast<ItemsAccessible*>(this)->m_ids;
        while (ids.size() <= index) ids.append(0);
        if (ids[index]) return QAccessible::accessibleInterface(ids[index]);
        auto* item = new Item(widget(), index);
        ids[index] = QAccessible::registerAccessibleInterface(item);
        return item;
    }
    // Searches the items already handed out; it makes none, so an unknown interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] && QAccessible::accessibleInterface(m_ids[i]) == child) return i;
        return -1;
    }

private:
    // One item, known by its position alone: after a reorder the same object describes whatever
    // now stands at that index. The QPointer lets it outlive the widget and turn invalid.
    class Item : public QAccessibleInterface, public QAccessibleActionInterface {
    public:
        Item(QWidget* owner, int index) : m_owner(owner), m_index(index) {}
        TlAccessibleItems* items() const { return dynamic_cast<TlAccessibleItems*>(m_owner.data()); }
        // Guards the calls below that pass the index to the control: false once the widget is gone
        // or the item count has dropped to the index or under it.
        bool isValid() const override { return items() && m_index < items()->accessibleItemCount(); }
        QObject* object() const override { return nullptr; }
        QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
        QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
        QAccessibleInterface* child(int) const override { return nullptr; }
        int childCount() const override { return 0; }
        int indexOfChild(const QAccessibleInterface*) const override { return -1; }
        QAccessibleInterface* childAt(int, int) const override { return nullptr; }
        QString text(QAccessible::Text t) const override {
            return t == QAccessible::Name && isValid() ? items()->accessibleItemName(m_index) : QString();
        }
        void setText(QAccessible::Text, const QString&) override {}
        QRect rect() const override {
            if (!isValid()) return QRect();
            const QRect r = items()->accessibleItemRect(m_index);
            // Screen coordinates are expected here, while the control answers in its own. With the
            // control at (100, 50) on screen, an item at (10, 0) sized 40 x 20 becomes (110, 50),
            // still 40 x 20.
            return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
        }
        QAccessible::Role role() const override {
            return isValid() ? items()->accessibleItemRole(m_index) : QAccessible::NoRole;
        }
        QAccessible::State state() const override {
            QAccessible::State s;
            if (!isValid()) return s;
            // Items start from an empty state, so the owner's disabled flag is copied by hand,
            // before the control adds its own flags.
            s.disabled = !m_owner->isEnabled();
            items()->accessibleItemState(m_index, s);
            return s;
        }
        void* interface_cast(QAccessible::InterfaceType type) override {
            // Qt finds the press action through this cast. The static_cast matters: the action
            // interface is a second base at another address, and a void pointer would lose that
            // adjustment.
            return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
        }
        QStringList actionNames() const override { return {pressAction()}; }
        void doAction(const QString& name) override {
            if (name == pressAction() && isValid() && m_owner->isEnabled()) items()->pressAccessibleItem(m_index);
        }
        QStringList keyBindingsForAction(const QString&) const override { return {}; }

    private:
        QPointer<QWidget> m_owner;
        int m_index;
    };

    QList<QAccessible::Id> m_ids;
};

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
};

// Returns null for objects it does not serve, which leaves them to Qt's other factories. A
// TlAccessibleControl is settled in the first branch, so a role property set on one has no effect
// with this factory.
QAccessibleInterface* kitFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* control = dynamic_cast<TlAccessibleControl*>(object)) {
        if (QAccessibleInterface* own = control->createAccessibleInterface()) return own;
        if (dynamic_cast<TlAccessibleItems*>(object)) return new ItemsAccessible(widget);
        return new ControlAccessible(widget);
    }
    const QVariant role = object->property(kRoleProperty);
    if (role.isValid()) return new RoleAccessible(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

}  // namespace

void tlEnsureAccessibility() {
    // The initialiser of a function static runs once, so repeated calls from constructors do not
    // install again.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tlSetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    tlEnsureAccessibility();
    // The role is read when the interface is made, and Qt keeps that interface, so set the role
    // before the widget's interface is first asked for.
    widget->setProperty(kRoleProperty, int(role));
}

// The event stays the caller's: tlNotifyStateChanged passes one from its stack, so a hook must not
// keep the pointer after it returns.
void tlNotifyAccessible(QAccessibleEvent* event) {
    if (hook()) hook()(event);
    QAccessible::updateAccessibility(event);
}

void tlNotifyStateChanged(QWidget* widget, QAccessible::State changed) {
    QAccessibleStateChangeEvent event(widget, changed);
    tlNotifyAccessible(&event);
}

// An empty function removes the hook, as the notifier tests it before the call.
void tlSetAccessibleHook(TlAccessibleHook h) {
    hook() = std::move(h);
}

}  // namespace tallowen
