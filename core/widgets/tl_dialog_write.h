#pragma once
// How a dialog runs its write. The write and what follows it (what it changed read again, the notice, the
// result handed on to whoever needs it) go through as if the dialog were still open, whether the person
// dismissed it meanwhile, its window went or the page that opened it was left (then the notice alone).
// While the write runs the dialog says so (its `busy` state) and its overlay holds: a click on the scrim,
// Escape and a drag of its sheet do not dismiss it. Once the write landed, `landed` runs, the notice shows
// and the dialog closes with `closeWith` (while it is still open); after a failure the error notice shows
// and the dialog, while open, is handed back for another try with what was typed still in it.
//
//   // in the dialog: nothing of `landed` or `notice` may use the dialog, which may be gone by then
//   runDialogWrite<QString>(this, api->convert(id, title), {
//       .busy = [this](bool busy) { setBusy(busy); },
//       .landed = [container, id](const QString&) { container->invalidate(*requestProvider(id)); },
//       .notice = [crNo](const AppLocalizations& l10n, const QString& key) { return l10n.converted(key, crNo); },
//   });
//
//   // the opener hands on what the dialog's result changes on its page, guarded by the page
//   auto* dialog = new AddExpenseDialog(container, [page = QPointer(this)] { if (page) page->firstPage(); });
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_notice.h"

namespace tallowen {

class AppLocalizations;
class TlOverlayRoute;

namespace detail {

template <class T>
struct DialogWriteOf {
    using Landed = std::function<void(const T&)>;
    using Notice = std::function<QString(const AppLocalizations&, const T&)>;
};
template <>
struct DialogWriteOf<void> {
    using Landed = std::function<void()>;
    using Notice = std::function<QString(const AppLocalizations&)>;
};

}  // namespace detail

// The steps of a dialog's write (see runDialogWrite). All are optional.
template <class T = void>
struct TlDialogWrite {
    // The dialog's own account of the running write (its button spinning, Cancel and its fields off), while
    // the dialog lives: true when it starts, false once it ended.
    std::function<void(bool)> busy;
    // What the write changed beyond the dialog: the page it came from read again, the result handed on.
    // Runs once it landed, whoever still lives; never uses the dialog.
    typename detail::DialogWriteOf<T>::Landed landed;
    // The success notice, in the catalogue the dialog showed when the write started; none or empty: no notice.
    typename detail::DialogWriteOf<T>::Notice notice;
    // The error notice of a failure; none: the error's own localised message.
    std::function<QString(const AppLocalizations&, const AppException&)> failureNotice;
    // The dialog's own account of a failure in place of the notice (a line in the form), while it is open;
    // a failure after it closed is a notice all the same.
    std::function<void(const AppException&)> failed;
    // The value the dialog closes with once the write landed; none: it stays open.
    std::optional<QVariant> closeWith = QVariant(true);
};

namespace detail {

// The part of a dialog's write that is not typed by its result: the dialog and its overlay as they were when
// it started, the window's messenger and the catalogue.
class DialogWriteRun {
public:
    explicit DialogWriteRun(QWidget* dialog, std::function<void(bool)> busy);
    DialogWriteRun(DialogWriteRun&&) noexcept;
    DialogWriteRun& operator=(DialogWriteRun&&) noexcept;
    DialogWriteRun(const DialogWriteRun&) = delete;
    DialogWriteRun& operator=(const DialogWriteRun&) = delete;
    ~DialogWriteRun();

    const AppLocalizations& catalogue() const { return *m_l10n; }
    // The write landed: the notice (none when empty), then the dialog closes with `closeWith` or is handed back.
    void landed(const QString& notice, const std::optional<QVariant>& closeWith);
    // The write failed: the dialog's own account or the error notice, and the dialog is handed back.
    void failed(const std::exception_ptr& error,
                const std::function<QString(const AppLocalizations&, const AppException&)>& failureNotice,
                const std::function<void(const AppException&)>& inDialog);

private:
    void release();

    QPointer<QWidget> m_dialog;
    QPointer<TlOverlayRoute> m_route;
    TlMessenger m_messenger;
    std::shared_ptr<const AppLocalizations> m_l10n;
    std::function<void(bool)> m_busy;
    bool m_held = false;
};

template <class T>
QCoro::Task<> dialogWrite(DialogWriteRun run, QCoro::Task<T> work, TlDialogWrite<T> steps) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(work);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            run.failed(error, steps.failureNotice, steps.failed);
            co_return;
        }
        if (steps.landed) steps.landed();
        run.landed(steps.notice ? steps.notice(run.catalogue()) : QString(), steps.closeWith);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(work));
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            run.failed(error, steps.failureNotice, steps.failed);
            co_return;
        }
        if (steps.landed) steps.landed(*value);
        run.landed(steps.notice ? steps.notice(run.catalogue(), *value) : QString(), steps.closeWith);
    }
}

}  // namespace detail

// Runs `work`, the write of `dialog` (the widget inside an overlay, or a panel of a page), with its steps.
// A cancellation of the work says nothing and hands the dialog back.
template <class T>
void runDialogWrite(QWidget* dialog, QCoro::Task<T> work, TlDialogWrite<T> steps) {
    detail::DialogWriteRun run(dialog, steps.busy);
    auto running = detail::dialogWrite<T>(std::move(run), std::move(work), std::move(steps));
    Q_UNUSED(running);
}

}  // namespace tallowen
