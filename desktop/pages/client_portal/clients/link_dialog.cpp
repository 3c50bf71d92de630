/*
 * Requests a fresh sign-in link for one client user and shows it in a dialog that can copy it. The
 * request runs on behalf of a context widget, and its answer ends either in an error notice or in
 * a dialog opened over that same widget. The dialog keeps its own copy of the link, so copying it
 * needs no second request.
 */
#include "desktop/pages/client_portal/clients/link_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "features/portal/data/portal_clients_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// Both parameters are taken by value, so the coroutine frame holds its own share of the service
// and its own id while the request is suspended.
QCoro::Task<ClientSignInLink> createLinkCall(std::shared_ptr<PortalClientsApi> api, QString userId) {
    co_return co_await api->createLink(userId);
}

}  // namespace

DeskCpLinkDialog::DeskCpLinkDialog(const QString& email, const QString& link, QWidget* parent)
    : QWidget(parent), m_link(link) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedWidth(460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* body = new TlLabel(l10n.deskCpcLinkBody(email));
    body->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
    body->setWrapping(true);
    column->addWidget(body);
    auto* shown = new TlLabel(link);
    shown->setFixedStyle(tlTextRoles().captionEmphasis.withHeight(1.4), &TlColors::text);
    shown->setWrapping(true);
    // Selecting by mouse or keyboard gives a second way to take the link, besides the copy button.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setAccessibleName(link);
    column->addWidget(shown);
    m_close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    m_close->setCompact(true);
    // The route is looked up when the button is clicked, because the dialog is built before it is
    // placed in an overlay. Without a route the click does nothing.
    connect(m_close, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_copy = new TlButton(l10n.deskCpcCopyBtn(), TlButtonVariant::primary);
    m_copy->setCompact(true);
    m_copy->setLeadingIcon(cp_icon::copy);
    connect(m_copy, &TlButton::clicked, this, [this] { copy(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskCpcLinkTitle(), {.content = content, .actions = {m_close, m_copy}, .width = 500}));
}

void DeskCpLinkDialog::copy() {
    QGuiApplication::clipboard()->setText(m_link);
    TlMessenger::of(this).success(tlCatalogue(this).copied());
}

void deskCpCreateLink(QWidget* context, Container& container, const QString& userId) {
    const auto api = container.read(portalClientsApiProvider);
    runFor(context, createLinkCall(api, userId),
           [context](const ClientSignInLink& answer) {
               // An absent link and an empty one are treated alike, and returning here keeps an
               // absent value from being dereferenced below.
               if (!answer.link || answer.link->isEmpty()) {
                   TlMessenger::of(context).show(tlCatalogue(context).deskCpcNoLink(), {.kind = TlNoticeKind::error});
                   return;
               }
               tlOpenDeskDialog(context, new DeskCpLinkDialog(answer.email, *answer.link));
           },
           [context](const AppException& error) { TlMessenger::of(context).error(error); });
}

}  // namespace tallowen

#include "moc_link_dialog.cpp"
