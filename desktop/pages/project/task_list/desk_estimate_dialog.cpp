/*
 * Asks for an estimate in two number fields and returns it as a count of minutes. estimateFields()
 * splits the current duration into the texts shown at the start, and estimateFromFields() joins
 * the texts again on saving. The save button and Return in either field both end in submit(),
 * which closes the overlay route with a qint64; cancel closes it with an empty QVariant.
 * showEstimateDialog() awaits that value and wraps it in a duration again.
 */
#include "desktop/pages/project/task_list/desk_estimate_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A field's number: its trimmed text as decimal digits, at most five of them; 0 otherwise.
qint64 estimateNumber(const QString& text) {
    // Trimming comes before the length check, so surrounding spaces do not count as digits: " 12 "
    // gives 12.
    const QString trimmed = text.trimmed();
    // The length limit also keeps toLongLong() far from overflow: the largest accepted text is
    // 99999.
    if (trimmed.isEmpty() || trimmed.size() > kEstimateFieldDigits) return 0;
    // Compares with the ASCII digits themselves, so a sign, a decimal point or digits of another
    // script make the whole text count as 0; "1.5" gives 0, not 1.
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9') return 0;
    return trimmed.toLongLong();
}

class EstimateDialog : public QWidget {
public:
    explicit EstimateDialog(std::chrono::minutes current) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const auto [hoursText, minutesText] = estimateFields(current);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_hours = field(l10n.deskHours(), hoursText);
        m_minutes = field(l10n.deskMinutes(), minutesText);
        row->addWidget(m_hours, 1);
        row->addWidget(m_minutes, 1);
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        cancel->setCompact(true);
        // An empty QVariant keeps a cancelled dialog apart from a saved estimate of 0, which is a
        // real value.
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* save = new TlButton(l10n.save(), TlButtonVariant::primary);
        save->setCompact(true);
        connect(save, &TlButton::clicked, this, [this] { submit(); });
        auto* frame = new TaskDialogFrame(l10n.estimate(), content, {cancel, save}, 300);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        // Set after the frame is in the layout, so the hours field is already part of the dialog
        // when it is asked to take the focus.
        m_hours->setAutofocus(true);
    }

private:
    // Builds one of the two fields. The input hint only suggests a keyboard, so the validator and
    // the length limit are what hold the text to digits; the validator belongs to the line edit
    // and is deleted with it.
    TlTextField* field(const QString& label, const QString& text) {
        auto* f = new TlTextField(label);
        f->setText(text);
        f->setInputHints(Qt::ImhDigitsOnly);
        // Digits only, and no more than the duration can hold.
        f->lineEdit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kEstimateFieldDigits)), f->lineEdit()));
        f->lineEdit()->setMaxLength(kEstimateFieldDigits);
        connect(f, &TlTextField::submitted, this, [this] { submit(); });
        return f;
    }
    // Needs no validation step: text that is empty or cannot be read counts as 0, so saving two
    // empty fields returns 0 minutes.
    void submit() {
        const std::chrono::minutes result = estimateFromFields(m_hours->text(), m_minutes->text());
        // The count travels as qint64 because showEstimateDialog() reads back that very type.
        TlOverlayRoute::of(this)->close(QVariant::fromValue<qint64>(result.count()));
    }

    TlTextField* m_hours;
    TlTextField* m_minutes;
};

}  // namespace

// Both fields are read on their own, so one that cannot be read does not spoil the other: hours
// "2" and minutes "" give 120 minutes, hours "1" and minutes "75" give 60 + 75 = 135.
std::chrono::minutes estimateFromFields(const QString& hours, const QString& minutes) {
    const qint64 h = estimateNumber(hours);
    const qint64 m = estimateNumber(minutes);
    // Minutes past the hour are carried into the hours (75 is 1 h 15 min).
    return std::chrono::minutes(h * 60 + m);
}

// Integer division splits the total: 135 minutes give hours 2 and minutes 15, and 45 give "0" and
// "45". Zero is shown as "0", not as an empty field.
std::pair<QString, QString> estimateFields(std::chrono::minutes estimate) {
    const qint64 total = estimate.count();
    const qint64 hours = total / 60;
    qint64 minutes = total % 60;
    if (minutes < 0) minutes += 60;
    return {QString::number(hours), QString::number(minutes)};
}

QCoro::Task<std::optional<std::chrono::minutes>> showEstimateDialog(QWidget* context, std::chrono::minutes current) {
    // The current estimate is read once, when the dialog is made; a change to the task while it is
    // open does not reach the fields.
    const std::optional<qint64> minutes = co_await showDeskDialog<qint64>(context, new EstimateDialog(current));
    if (!minutes) co_return std::nullopt;
    co_return std::chrono::minutes(*minutes);
}

}  // namespace tallowen
