#include "core/widgets/tl_answer.h"

#include <QWidget>

#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qreal kKeptOpacity = 0.5;
const char* const kKeptProperty = "tlKeptAnswer";

QString errorKey(const std::exception_ptr& error, const QString& asked) {
    // One failure is one exception object: the same failure shown again keeps its view.
    const void* address = nullptr;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        address = &e;
    } catch (...) {
    }
    return QStringLiteral("error:%1:%2").arg(quintptr(address)).arg(asked);
}

}  // namespace

namespace detail {

void showAnswerFace(TlStateLayout* stack, QObject* owner, AnswerFace face, const std::exception_ptr& error,
                    const TlAnswerFaces& faces) {
    QWidget* kept = faces.kept ? faces.kept : stack->mainView();
    switch (face) {
    case AnswerFace::answer:
    case AnswerFace::kept:
        tlMarkKept(kept, face == AnswerFace::kept);
        stack->showMain();
        return;
    case AnswerFace::loading: {
        tlMarkKept(kept, false);
        const QString key = QStringLiteral("loading:%1").arg(faces.rows);
        if (stack->stateKey() != key) stack->showState(new TlSkeletonList(faces.rows), key);
        return;
    }
    case AnswerFace::failed: {
        tlMarkKept(kept, false);
        const QString key = errorKey(error, faces.asked);
        if (stack->stateKey() == key) return;
        auto* view = new TlErrorState(error, bool(faces.retry));
        view->setAsked(faces.asked);
        if (faces.retry) QObject::connect(view, &TlErrorState::retry, owner, faces.retry);
        stack->showState(view, key);
        return;
    }
    }
}

}  // namespace detail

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
    if (!view || view->property(kKeptProperty).toBool() == kept) return;
    view->setProperty(kKeptProperty, kept);
    TlLayer::of(view)->setOpacity(kept ? kKeptOpacity : 1);
    view->setAccessibleDescription(kept ? tlCatalogue(view).tlKeptWhileLoading() : QString());
}

bool tlIsMarkedKept(const QWidget* view) {
    return view && view->property(kKeptProperty).toBool();
}

}  // namespace tallowen
