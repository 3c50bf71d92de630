/*
 * Builds modal dialogs as plain widgets and turns what their overlay route closes with into
 * awaitable results. The open functions assemble a dialog with its buttons, hand it to the overlay
 * and return a task that waits on the route's result. A button closes the route with a QVariant,
 * which a small coroutine then converts to a bool or an optional string. The dialog keeps no
 * result itself, so the route is the only link between a click and the waiting caller. Its width
 * depends on its action labels, and its height follows from that width.
 */
#include "core/widgets/tl_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kMinWidth = 280;
constexpr int kSideMargins = 40;  // 20 on each side
constexpr int kActionSpacing = 10;

// An invalid QVariant, meaning the route closed without a value, counts as a refusal, so only an
// explicit true confirms. The result is taken by value because the coroutine frame must hold it
// across the wait.
QCoro::Task<bool> confirmResult(TlRouteResult result) {
    const QVariant value = co_await result;
    co_return value.isValid() && value.toBool();
}

// Cancelling and confirming a blank field both end as nullopt, so callers never receive an empty
// string: "  Plan B " gives "Plan B", and "   " gives nullopt.
QCoro::Task<std::optional<QString>> textResult(TlRouteResult result) {
    const QVariant value = co_await result;
    const QString text = value.toString().trimmed();
    if (!value.isValid() || text.isEmpty()) co_return std::nullopt;
    co_return text;
}

// The route is looked up from the widget at the moment of closing, so buttons can be wired before
// the dialog is opened. Without a route around the widget, nothing happens.
void closeWith(QWidget* inside, const QVariant& value) {
    if (TlOverlayRoute* route = TlOverlayRoute::of(inside)) route->close(value);
}

}  // namespace

// The tone tile above the title: 56 square, radius 19, the icon at 26.
class TlDialog::IconTile : public QWidget {
public:
    IconTile(const TlIcon& icon, TlTone tone) : m_icon(icon), m_tone(tone) {
        setFixedSize(56, 56);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlPillColors colors = tlToneColors(TlTheme::of(this).colors(), m_tone);
        p.fillPath(tlRoundedPath(QRectF(rect()), 19), colors.background);
        m_icon.paint(p, QRectF(rect()), 26, colors.foreground);
    }

private:
    TlIcon m_icon;
    TlTone m_tone;
};

TlDialog::TlDialog(const QString& title, const Options& options, QWidget* parent)
    : QWidget(parent), m_title(new TlLabel(title)), m_content(options.content), m_width(options.width), m_actions(options.actions) {
    // A dialog without a content widget centres its icon, title and message; with one, they align
    // left.
    const bool centred = m_content == nullptr;
    const Qt::Alignment textAlign = centred ? Qt::AlignHCenter : Qt::AlignLeft;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargins / 2, 24, kSideMargins / 2, 18);
    column->setSpacing(0);
    if (!options.icon.isNull()) {
        column->addWidget(new IconTile(options.icon, options.tone), 0, centred ? Qt::AlignHCenter : Qt::AlignLeft);
        column->addSpacing(12);
    }
    m_title->setFixedStyle(TlTheme::of(this).text().headline, &TlColors::text);
    m_title->setWrapping(true);
    m_title->setAlignment(textAlign);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    if (!options.message.isEmpty()) {
        column->addSpacing(10);
        auto* message = new TlLabel(options.message);
        message->setFixedStyle(tlTextRoles().lead.withHeight(1.5), &TlColors::text3);
        message->setWrapping(true);
        message->setAlignment(textAlign);
        column->addWidget(message);
    }
    if (m_content) {
        column->addSpacing(14);
        column->addWidget(m_content);
    }
    if (!m_actions.isEmpty()) {
        column->addSpacing(18);
        auto* row = new QHBoxLayout;
        row->setSpacing(kActionSpacing);
        for (QWidget* action : m_actions) {
            // Ignored drops the label's width from the layout's reckoning, so the equal stretch
            // gives buttons the same width whatever their text. The layout therefore no longer
            // protects long labels; narrowestWidth() does that by reading the size hints itself.
            action->setSizePolicy(QSizePolicy::Ignored, action->sizePolicy().verticalPolicy());
            row->addWidget(action, 1);
        }
        // Adding the row to the dialog's layout is also what makes the buttons children of the
        // dialog.
        column->addLayout(row);
    }
    setAccessibleName(title);
}

// The narrowest the dialog may be: its actions share the row equally, so each needs the room of the widest
// label (a German "Dearchivieren" beside "Abbrechen" is cut at the plain minimum, and at the usual width
// too when the text is set larger). Such a row widens the dialog past its usual width.
static int narrowestWidth(const QList<QWidget*>& actions) {
    int widest = 0;
    for (const QWidget* action : actions) widest = qMax(widest, action->sizeHint().width());
    const int count = int(actions.size());
    // Two actions of 120 and 90 need 2 * 120 + 10 + 40 = 290, which exceeds the 280 minimum; at
    // 100 and 90 the row needs 250 and the minimum holds.
    const int row = count * widest + (count > 0 ? (count - 1) * kActionSpacing : 0) + kSideMargins;
    return qMax(kMinWidth, row);
}

QSize TlDialog::sizeHint() const {
    // The configured width is a preference, not a cap: wide labels push the dialog past it.
    const int width = qMax(m_width, narrowestWidth(m_actions));
    return QSize(width, heightForWidth(width));
}

QSize TlDialog::minimumSizeHint() const {
    // Leaves out the configured width, so the dialog may shrink in a tight window down to what its
    // buttons need. Wrapped text can make it taller there than at its usual width.
    const int width = narrowestWidth(m_actions);
    return QSize(width, heightForWidth(width));
}

int TlDialog::heightForWidth(int width) const {
    const int narrowest = narrowestWidth(m_actions);
    // Measures at a width the dialog would really take. With a usual width of 320 and a narrowest
    // of 290, asking for 200 measures at 290 and asking for 600 at 320. The upper bound is raised
    // to the narrowest because qBound needs its maximum to be no less than its minimum.
    return layout()->heightForWidth(qBound(narrowest, width, qMax(m_width, narrowest)));
}

void TlDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlDialogTheme& theme = TlTheme::of(this).components().dialog;
    p.fillPath(tlRoundedPath(QRectF(rect()), theme.radius), theme.background);
}

TlDialog* tlConfirmDialog(const QString& confirmLabel, const QString& title, const TlConfirmOptions& options,
                          const QString& defaultCancel) {
    auto* cancel = new TlButton(options.cancelLabel.isEmpty() ? defaultCancel : options.cancelLabel,
                                TlButtonVariant::secondary);
    auto* confirm = new TlButton(confirmLabel, options.destructive ? TlButtonVariant::danger : TlButtonVariant::primary);
    // A destructive confirmation is red whatever tone the options ask for. The dialog is returned
    // without a parent and not yet opened.
    auto* dialog = new TlDialog(title, {.message = options.message,
                                        .icon = options.icon,
                                        .tone = options.destructive ? TlTone::red : options.tone,
                                        .actions = {cancel, confirm}});
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [cancel] { closeWith(cancel, false); });
    QObject::connect(confirm, &QAbstractButton::clicked, confirm, [confirm] { closeWith(confirm, true); });
    return dialog;
}

QCoro::Task<bool> showTlConfirm(QWidget* context, const QString& confirmLabel, const QString& title,
                                TlConfirmOptions options) {
    // Not a coroutine itself: the dialog is built and opened before the function returns, so the
    // string references are read while the caller's arguments still exist. Only confirmResult()
    // suspends.
    TlDialog* dialog = tlConfirmDialog(confirmLabel, title, options, tlCatalogue(context).cancel());
    return confirmResult(tlOpenDeskDialog(context, dialog)->result());
}

QCoro::Task<std::optional<QString>> showTlTextDialog(QWidget* context, const QString& confirmLabel,
                                                     const QString& title, TlTextDialogOptions options) {
    auto* field = new TlTextField(QString());
    field->setHint(options.hint);
    field->setText(options.initial);
    field->setInputAction(TlInputAction::done);
    field->setAutofocus(true);
    auto* cancel = new TlButton(tlCatalogue(context).cancel(), TlButtonVariant::secondary);
    auto* confirm = new TlButton(confirmLabel, TlButtonVariant::primary);
    auto* dialog = new TlDialog(title, {.tone = TlTone::gray, .content = field, .actions = {cancel, confirm}});
    // Closes with an invalid QVariant, which textResult() reads as no answer.
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [cancel] { closeWith(cancel, QVariant()); });
    QObject::connect(confirm, &QAbstractButton::clicked, confirm,
                     [confirm, field] { closeWith(confirm, field->text().trimmed()); });
    // Submitting from the field closes the dialog just as the confirm button does.
    QObject::connect(field, &TlTextField::submitted, field,
                     [field](const QString& text) { closeWith(field, text.trimmed()); });
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    // Focus is requested after opening, when the field has been placed in the overlay.
    field->setFocus(Qt::OtherFocusReason);
    return textResult(route->result());
}

}  // namespace tallowen
