/*
 * Lets the user pick a time of day with two wrapping number boxes, either embedded as a widget or
 * in a dialog awaited as a coroutine. The dialog's buttons close its overlay route with a value:
 * confirming passes the chosen time, cancelling an empty one. The coroutine resumes with that
 * value and turns it into an optional time.
 */
#include "core/widgets/tl_time_picker.h"

#include <QHBoxLayout>
#include <QSpinBox>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Two digits always, as a clock reads.
class TwoDigitBox : public QSpinBox {
protected:
    // Pads with a zero to width 2 in base 10, so 7 reads "07" and 30 stays "30".
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* timeField(int maximum, int value, const QString& name) {
    auto* box = new TwoDigitBox;
    box->setRange(0, maximum);
    // Stepping up from 59 minutes gives 0, and the hour is not changed by it.
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(name);
    box->setMinimumWidth(72);
    box->setMinimumHeight(40);
    box->setFont(tlTextRoles().figureSmall.withWeight(700).font());
    return box;
}

}  // namespace

TlTimeFields::TlTimeFields(QTime initial, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // An invalid QTime reports -1 for its parts, so midnight is used as the start.
    const QTime start = initial.isValid() ? initial : QTime(0, 0);
    m_hours = timeField(23, start.hour(), l10n.deskHours());
    m_minutes = timeField(59, start.minute(), l10n.deskMinutes());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_hours);
    auto* colon = new TlLabel(QStringLiteral(":"));
    colon->setStyleRole(&TlTextTheme::figureSmall);
    row->addWidget(colon, 0, Qt::AlignVCenter);
    row->addWidget(m_minutes);
    row->addStretch(1);
    setFocusProxy(m_hours);
}

QTime TlTimeFields::time() const {
    // The ranges 0 to 23 and 0 to 59 make this a valid time whatever the user enters.
    return QTime(m_hours->value(), m_minutes->value());
}

QCoro::Task<std::optional<QTime>> showTlTimePicker(QWidget* context, QTime initial, QString title) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* fields = new TlTimeFields(initial);
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    auto* confirm = new TlButton(l10n.done(), TlButtonVariant::primary);
    auto* dialog = new TlDialog(title, {.tone = TlTone::gray, .content = fields, .actions = {cancel, confirm}});
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [cancel] {
        // The route is looked up at the click, because the dialog is not opened yet when this is
        // connected.
        if (TlOverlayRoute* route = TlOverlayRoute::of(cancel)) route->close(QVariant());
    });
    QObject::connect(confirm, &QAbstractButton::clicked, confirm, [confirm, fields] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(confirm)) route->close(fields->time());
    });
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    fields->hours()->setFocus(Qt::OtherFocusReason);
    fields->hours()->selectAll();
    // The catalogue reference and the widgets are used before this wait and not after it, when the
    // language may have changed or the dialog be gone.
    const QVariant value = co_await tlAwaitRoute(route);
    // Closing without a time, as cancelling does, gives no result rather than midnight.
    if (!value.isValid() || !value.canConvert<QTime>()) co_return std::nullopt;
    co_return value.toTime();
}

}  // namespace tallowen
