/*
 * Attaches a hidden helper object to a widget that applies catalogue texts at once and again when
 * the language or the serving scope changes. It watches the widget's events to notice a new scope,
 * and listens to the current scope for locale changes.
 */
#include "core/widgets/tl_text_binding.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "core/widgets/tl_texts.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// Follows the scope that serves the widget; re-binds when the widget moves under another one.
class TextBinding : public QObject {
public:
    TextBinding(QWidget* widget, std::function<void(const AppLocalizations&)> apply)
        : QObject(widget), m_widget(widget), m_apply(std::move(apply)) {
        // The helper is a child of the widget, so it is deleted with it and needs no owner
        // elsewhere.
        widget->installEventFilter(this);
        rebind();
        // Applied whatever rebind() returned: outside a scope it reports no change, yet the first
        // texts are still needed.
        m_apply(tlCatalogue(widget));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget &&
            (event->type() == QEvent::ParentChange || event->type() == QEvent::Show ||
             event->type() == QEvent::LanguageChange)) {
            if (rebind() || event->type() == QEvent::LanguageChange) m_apply(tlCatalogue(m_widget));
        }
        return false;
    }

private:
    // True when the serving scope changed.
    bool rebind() {
        LocalizationScope* scope = LocalizationScope::find(m_widget);
        if (scope == m_scope) return false;
        // Without this, a widget moved from one scope to another would still react to the old one.
        disconnect(m_connection);
        m_scope = scope;
        if (scope) {
            m_connection = connect(scope, &LocalizationScope::localeChanged, this, [this] {
                if (m_widget) m_apply(tlCatalogue(m_widget));
            });
        }
        return true;
    }

    QPointer<QWidget> m_widget;
    std::function<void(const AppLocalizations&)> m_apply;
    QPointer<LocalizationScope> m_scope;
    QMetaObject::Connection m_connection;
};

}  // namespace

void tlBindTexts(QWidget* widget, std::function<void(const AppLocalizations&)> apply) {
    new TextBinding(widget, std::move(apply));
}

}  // namespace tallowen
