#include "core/widgets/tl_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace tallowen {

namespace {

const char kRoleProperty[] = "tlAccessibleRole";

TlAccessibleHook& hook() {
    static TlAccessibleHook h;
    return h;
}

// The generic interface over a TlAccessibleControl.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}

    TlAccessibleControl* control() const { return dynamic_cast<TlAccessibleControl*>(widget()); }

    QAccessible::Role role() const override {
        if (TlAccessibleControl* c = control()) return c->accessibleRole();
        return QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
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
        QAccessible::State s = QAccessibleWidget::state();
        if (TlAccessibleControl* c = control()) c->accessibleState(s);
        return s;
    }
    QStringList actionNames() const override {
        if (TlAccessibleControl* c = control()) return c->accessibleActions();
        return {};
    }
    void doAction(const QString& name) override {
        if (TlAccessibleControl* c = control()) c->doAccessibleAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
};

QAccessibleInterface* kitFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* control = dynamic_cast<TlAccessibleControl*>(object)) {
        if (QAccessibleInterface* own = control->createAccessibleInterface()) return own;
        return new ControlAccessible(widget);
    }
    const QVariant role = object->property(kRoleProperty);
    if (role.isValid()) return new RoleAccessible(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

}  // namespace

void tlEnsureAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void tlSetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    tlEnsureAccessibility();
    widget->setProperty(kRoleProperty, int(role));
}

void tlNotifyAccessible(QAccessibleEvent* event) {
    if (hook()) hook()(event);
    QAccessible::updateAccessibility(event);
}

void tlNotifyStateChanged(QWidget* widget, QAccessible::State changed) {
    QAccessibleStateChangeEvent event(widget, changed);
    tlNotifyAccessible(&event);
}

void tlSetAccessibleHook(TlAccessibleHook h) {
    hook() = std::move(h);
}

}  // namespace tallowen
