#pragma once
// How kit controls describe themselves to assistive technology.
//
// A kit widget implements TlAccessibleControl (role, name, states, actions); the kit's one
// accessibility factory serves a QAccessibleInterface over it. Plain widgets that only need a role
// (a notice card, a heading) use tlSetAccessibleRole. Every change a control announces (a new checked
// or selected state, a live notice) goes through tlNotifyAccessible.
//
//   class TlSwitch : public TlButtonBase {            // TlButtonBase is a TlAccessibleControl
//       QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
//       void accessibleState(QAccessible::State& s) const override { s.checkable = true; s.checked = m_value; }
//   };
#include <QAccessible>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tallowen {

class TlAccessibleControl {
public:
    virtual ~TlAccessibleControl() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
    // The name; empty falls back to the widget's accessibleName, then its text (buttons).
    virtual QString accessibleNameText() const { return {}; }
    // Adds the control's own states (checked, selected, disabled while loading...).
    virtual void accessibleState(QAccessible::State& state) const { Q_UNUSED(state); }
    // Action names of QAccessibleActionInterface (pressAction(), toggleAction(), ...).
    virtual QStringList accessibleActions() const { return {}; }
    virtual void doAccessibleAction(const QString& name) { Q_UNUSED(name); }
    // A control with children of its own (segments) returns a complete interface; null for the
    // kit's generic one over the methods above.
    virtual QAccessibleInterface* createAccessibleInterface() { return nullptr; }
};

// A control made of items that have no widgets of their own (segments, menu entries): assistive
// technology sees one child per item, with its role, name, states and a press action.
class TlAccessibleItems {
public:
    virtual ~TlAccessibleItems() = default;
    virtual int accessibleItemCount() const = 0;
    virtual QAccessible::Role accessibleItemRole(int index) const = 0;
    virtual QString accessibleItemName(int index) const = 0;
    virtual void accessibleItemState(int index, QAccessible::State& state) const = 0;
    // In the control's coordinates.
    virtual QRect accessibleItemRect(int index) const = 0;
    virtual void pressAccessibleItem(int index) = 0;
};

// Installs the kit's accessibility factory (once; harmless to call again). Kit controls call it in
// their constructors, before any interface of theirs can be made.
void tlEnsureAccessibility();

// A role for a plain widget, read by the kit's factory (the widget keeps its name and description).
void tlSetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Sends an event to assistive technology, and to the hook tests install.
void tlNotifyAccessible(QAccessibleEvent* event);
// Announces a changed state of a control: `changed` holds the flags that changed.
void tlNotifyStateChanged(QWidget* widget, QAccessible::State changed);

// Tests observe the events the kit sends (the offscreen platform has no accessibility bridge).
using TlAccessibleHook = std::function<void(QAccessibleEvent* event)>;
void tlSetAccessibleHook(TlAccessibleHook hook);

}  // namespace tallowen
