#include "core/widgets/tl_dialog_write.h"

#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"

namespace tallowen::detail {

DialogWriteRun::DialogWriteRun(QWidget* dialog, std::function<void(bool)> busy)
    : m_dialog(dialog),
      m_route(TlOverlayRoute::of(dialog)),
      m_messenger(TlMessenger::of(dialog)),
      m_l10n(tlCatalogueHandle(dialog)),
      m_busy(std::move(busy)) {
    if (m_route) {
        m_route->hold();
        m_held = true;
    }
    if (m_busy) m_busy(true);
}

DialogWriteRun::DialogWriteRun(DialogWriteRun&& other) noexcept
    : m_dialog(std::move(other.m_dialog)),
      m_route(std::move(other.m_route)),
      m_messenger(std::move(other.m_messenger)),
      m_l10n(std::move(other.m_l10n)),
      m_busy(std::move(other.m_busy)),
      m_held(std::exchange(other.m_held, false)) {}

DialogWriteRun& DialogWriteRun::operator=(DialogWriteRun&& other) noexcept {
    if (this == &other) return *this;
    release();
    m_dialog = std::move(other.m_dialog);
    m_route = std::move(other.m_route);
    m_messenger = std::move(other.m_messenger);
    m_l10n = std::move(other.m_l10n);
    m_busy = std::move(other.m_busy);
    m_held = std::exchange(other.m_held, false);
    return *this;
}

DialogWriteRun::~DialogWriteRun() {
    // A write that ended by a cancellation (or never ran) hands the dialog back as well.
    if (m_held && m_dialog && m_busy) m_busy(false);
    release();
}

void DialogWriteRun::release() {
    if (!m_held) return;
    m_held = false;
    if (m_route) m_route->release();
}

void DialogWriteRun::landed(const QString& notice, const std::optional<QVariant>& closeWith) {
    release();
    if (!notice.isEmpty()) m_messenger.success(notice);
    if (!m_dialog) return;
    // Handed back whether it closes or not (it stays open without `closeWith`, or is in another route now); a
    // closing route takes no input during its exit, so the Save enabled again here cannot write twice.
    if (m_busy) m_busy(false);
    if (closeWith && m_route && TlOverlayRoute::of(m_dialog) == m_route) m_route->close(*closeWith);
}

void DialogWriteRun::failed(const std::exception_ptr& error,
                            const std::function<QString(const AppLocalizations&, const AppException&)>& failureNotice,
                            const std::function<void(const AppException&)>& inDialog) {
    release();
    const std::shared_ptr<const AppException> failure = AppException::from(error);
    if (failure->kind() == AppException::Kind::Cancelled) {
        if (m_dialog && m_busy) m_busy(false);
        return;
    }
    if (m_dialog && inDialog && !(m_route && m_route->isClosing())) {
        inDialog(*failure);
    } else if (failureNotice) {
        m_messenger.show(failureNotice(*m_l10n, *failure), {.kind = TlNoticeKind::error});
    } else {
        m_messenger.error(error);
    }
    if (m_dialog && m_busy) m_busy(false);
}

}  // namespace tallowen::detail
