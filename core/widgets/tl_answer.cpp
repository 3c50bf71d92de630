/*
 * Words what a query asked for and marks a view as showing a kept answer. The mark is a dynamic
 * property on the view, which both the marking and the test read.
 */
#include "core/widgets/tl_answer.h"

#include <QWidget>

#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qreal kKeptOpacity = 0.5;
const char* const kKeptProperty = "tlKeptAnswer";

}  // namespace

// Blank parts leave no stray separator: "March", " " and "Page 2 " give "March · Page 2".
QString tlAsked(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) shown.append(part.trimmed());
    return shown.join(QStringLiteral(" · "));
}

QString tlAskedSearch(const AppLocalizations& l10n, const QString& search) {
    return search.trimmed().isEmpty() ? QString() : l10n.tlAskedSearch(search.trimmed());
}

QString tlAskedPage(const AppLocalizations& l10n, int page) {
    return l10n.tlAskedPage(page);
}

void tlMarkKept(QWidget* view, bool kept) {
    // A view never marked reads as false, so unmarking it returns here and leaves its layer and
    // accessible description alone.
    if (!view || view->property(kKeptProperty).toBool() == kept) return;
    view->setProperty(kKeptProperty, kept);
    TlLayer::of(view)->setOpacity(kept ? kKeptOpacity : 1);
    view->setAccessibleDescription(kept ? tlCatalogue(view).tlKeptWhileLoading() : QString());
}

bool tlIsMarkedKept(const QWidget* view) {
    return view && view->property(kKeptProperty).toBool();
}

}  // namespace tallowen
