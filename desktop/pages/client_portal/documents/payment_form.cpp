/*
 * Records what a client paid on an invoice, either through a dialog form with an optional proof
 * file or through a small inline field. In the form, a status choice, a typed amount or a picked
 * proof changes only the widget's own state; refresh() brings the controls in line with it, and
 * save() turns it into one write. A picked proof is read and encoded on a worker thread, and
 * saving is held back until the newest read has ended. Both editors compare amounts at the
 * precision of the field, so showing a stored amount with more decimals doesn't round it. The
 * inline field sends nothing itself: it hands a changed amount to its callback.
 */
#include "desktop/pages/client_portal/documents/payment_form.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/utils/picked_file.h"
#include "core/utils/worker_thread.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// A picker supplied through the container takes precedence over the native file dialog. The list
// is empty both when the user cancels and when the widget is already gone, so the caller needs
// only one check.
QCoro::Task<QList<PickedFile>> pickProof(Container& container, QPointer<QWidget> context) {
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    QList<PickedFile> out;
    if (!context) co_return out;
    const QString path = QFileDialog::getOpenFileName(context, tlCatalogue(context).deskCpiProof(),
                                                      QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    if (!path.isEmpty()) out.push_back(PickedFile{.path = path});
    co_return out;
}

// The parameters are taken by value so that the coroutine's frame owns the API handle, the id and
// the proof while the request runs, even if the form is destroyed meanwhile.
QCoro::Task<> recordCall(std::shared_ptr<PortalInvoicesApi> api, QString id, PaymentStatus status, double paid,
                         std::optional<PaymentProof> proof) {
    co_await api->recordPayment(id, status, paid, proof);
}

}  // namespace

QString proofTypeOf(const QString& fileName, const std::optional<QString>& pickerType) {
    // Only the text after the last dot counts: "scan.final.JPG" gives "jpg" and so image/jpeg. A
    // name without a dot is compared whole, so a file called just "PDF" is typed as
    // application/pdf.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    if (extension == QLatin1String("pdf")) return QStringLiteral("application/pdf");
    if (extension == QLatin1String("png")) return QStringLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("webp")) return QStringLiteral("image/webp");
    if (extension == QLatin1String("gif")) return QStringLiteral("image/gif");
    if (pickerType && !pickerType->isEmpty()) return *pickerType;
    return QStringLiteral("application/octet-stream");
}

// ---- The dialog ----

DeskCpPaymentForm::DeskCpPaymentForm(Container& container, const RecordPaymentArgs& args, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_args(args),
      m_status(args.status == PaymentStatus::unpaid ? PaymentStatus::paid : args.status) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = new TlLabel(l10n.deskCpiRecordIntro(args.number, formatMoney(args.total, args.currency)));
    intro->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
    intro->setWrapping(true);
    column->addWidget(intro);
    column->addSpacing(16);
    // The control has no segment for unpaid, which is why the initializer list has already turned
    // that status into paid.
    m_segments = new TlSegmented({{int(PaymentStatus::paid), l10n.deskCpiPayPaid()},
                                  {int(PaymentStatus::partiallyPaid), l10n.deskCpiPayPartial()}},
                                 int(m_status));
    connect(m_segments, &TlSegmented::changed, this, [this](const QVariant& value) { setStatus(PaymentStatus(value.toInt())); });
    column->addWidget(m_segments);
    column->addSpacing(16);

    auto* amountBox = new QWidget;
    auto* amountLine = new QHBoxLayout(amountBox);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->setSpacing(6);
    auto* prefix = new TlLabel(currencySymbol(args.currency));
    prefix->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text3);
    amountLine->addWidget(prefix);
    m_paid = new TlTextField(QString());
    m_paid->lineEdit()->setAccessibleName(l10n.deskFiColPaid());
    tlNumberFilter(m_paid->lineEdit(), locale, kDocAmountDecimals);
    // The validator runs long after this constructor has returned, so it holds its own copies of
    // the locale and the message.
    m_paid->setValidator([locale, message = l10n.deskNumberInvalid()](const QString& text) -> std::optional<QString> {
        if (readsAsNumber(text, locale)) return std::nullopt;
        return message;
    });
    // The field is filled through resolvePaid(), which save() uses too, so the amount shown and
    // the amount sent follow the same rule.
    m_paid->setText(fieldNumberText(resolvePaid(m_status, args.total, args.paid), kDocAmountDecimals, locale, kDocAmountDecimals));
    connect(m_paid, &TlTextField::submitted, this, [this] { save(); });
    amountLine->addWidget(m_paid, 1);
    column->addWidget(new DeskCpFormRow(l10n.deskFiColPaid(), amountBox));

    auto* proofBox = new QWidget;
    auto* proofLine = new QHBoxLayout(proofBox);
    proofLine->setContentsMargins(0, 0, 0, 0);
    proofLine->setSpacing(8);
    auto* choose = new TlButton(l10n.deskCpiProofUpload(), TlButtonVariant::outline);
    choose->setLeadingIcon(cp_icon::upload);
    choose->setMinimumButtonHeight(40);
    connect(choose, &TlButton::clicked, this, [this] { pick(); });
    proofLine->addWidget(choose);
    m_proofName = new TlLabel;
    m_proofName->setStyleRole(&TlTextTheme::body, &TlColors::text2);
    proofLine->addWidget(m_proofName, 1);
    column->addWidget(new DeskCpFormRow(l10n.deskCpiProof(), proofBox));

    // Neither button goes into this form's layout. actions() hands both out, and
    // showRecordPaymentDialog() gives them to the dialog as its actions.
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (m_saving) return;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(false);
    });
    m_save = new TlButton(l10n.deskCpiRecordTitle(), TlButtonVariant::primary);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    // This has to come last: refresh() uses the segments, the amount field, the proof label and
    // both buttons, so all of them must exist by now.
    refresh();
}

QList<QWidget*> DeskCpPaymentForm::actions() const {
    return {m_cancel, m_save};
}

// Derives the controls from m_status, m_proof, m_saving and m_readingProof; code that changes one
// of these has to call it afterwards. The amount can be edited only for a part payment. A running
// proof read blocks saving but not Cancel, so the user can still leave the dialog then.
void DeskCpPaymentForm::refresh() {
    m_segments->setSelected(int(m_status));
    m_paid->setEnabled(m_status == PaymentStatus::partiallyPaid && !m_saving);
    m_proofName->setText(m_proof ? m_proof->fileName : QString());
    m_save->setLoading(m_saving);
    m_save->setEnabled(!m_saving && !m_readingProof);
    m_cancel->setEnabled(!m_saving);
}

void DeskCpPaymentForm::setStatus(PaymentStatus status) {
    const QLocale locale(tlCatalogue(this).localeName());
    m_status = status;
    const double typed = parseNumber(m_paid->text(), locale);
    // With 33.333 stored, the field shows 33.33. Read back, 33.33 equals the stored amount at
    // field precision, so 33.333 is carried on and switching the status back and forth loses no
    // digits.
    const double shown = sameFieldNumber(typed, m_args.paid, kDocAmountDecimals) ? m_args.paid : typed;
    m_paid->setText(fieldNumberText(resolvePaid(status, m_args.total, shown), kDocAmountDecimals, locale, kDocAmountDecimals));
    // The text has just been replaced, so it's validated again; otherwise an error about the old
    // text could stay on the field.
    m_paid->validate();
    refresh();
}

void DeskCpPaymentForm::pick() {
    runFor(this, pickProof(m_container, this), [this](const QList<PickedFile>& files) {
        // An empty list means nothing was picked, and a proof taken earlier then stays.
        if (!files.isEmpty()) takeProof(files.first());
    });
}

// m_proof is replaced only when a read succeeds, so a file that is too large or can't be read
// leaves the earlier proof in place. A file refused for its length doesn't raise m_proofReads
// either, so a read already running still counts.
void DeskCpPaymentForm::takeProof(const PickedFile& file) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The length first: a file that is too large is never read.
    if (file.length() > kProofLimit) {
        TlMessenger::of(this).show(l10n.deskCpiProofTooBig(), {.kind = TlNoticeKind::error});
        return;
    }
    // A proof of up to 10 MB is read and encoded on a worker thread; the form waits for it before it saves.
    const int read = ++m_proofReads;
    m_readingProof = true;
    refresh();
    // The function runs on another thread after this call has returned, so it owns a copy of the
    // file and touches no widget.
    std::function<std::optional<PaymentProof>()> work = [file] { return readPaymentProof(file); };
    // Both callbacks ask this first. If file A starts read 1 and file B then starts read 2, the
    // end of A finds 1 != 2: its result is dropped and m_readingProof stays set, so saving goes on
    // waiting for B.
    const auto ended = [this, read] {
        if (read != m_proofReads) return false;  // a later pick took its place
        m_readingProof = false;
        refresh();
        return true;
    };
    runFor(
        this, onWorkerThread<std::optional<PaymentProof>>(std::move(work)),
        [this, ended](const std::optional<PaymentProof>& proof) {
            if (!ended()) return;
            if (!proof) {  // it grew since its length was read
                TlMessenger::of(this).show(tlCatalogue(this).deskCpiProofTooBig(), {.kind = TlNoticeKind::error});
                return;
            }
            m_proof = *proof;
            refresh();
        },
        [this, ended](const AppException& error) {
            // The error of a read that was overtaken is dropped without a notice, just like its
            // result.
            if (ended()) TlMessenger::of(this).error(error);
        });
}

std::optional<PaymentProof> readPaymentProof(const PickedFile& file) {
    const QByteArray bytes = file.readAll();
    // The limit counts the file's bytes, not the text that is sent. Base64 turns 3 bytes into 4
    // characters, so a file of exactly 10,485,760 bytes is taken and becomes 13,981,016 characters
    // plus the prefix.
    if (bytes.size() > kProofLimit) return std::nullopt;
    const QString type = proofTypeOf(file.fileName(), file.mimeType);
    return PaymentProof{QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64()),
                        file.fileName(), type};
}

void DeskCpPaymentForm::save() {
    // Return in the amount field gets here without the button, so the button's disabled state
    // alone wouldn't hold back a save while a proof is being read.
    if (m_saving || m_readingProof) return;
    // Only a part payment depends on what was typed; for the other status the field is disabled
    // and its text isn't validated.
    if (m_status == PaymentStatus::partiallyPaid && !m_paid->validate()) return;
    const QLocale locale(tlCatalogue(this).localeName());
    // A paid amount left as the field showed it keeps the stored one, every stored digit.
    const double typed = parseNumber(m_paid->text(), locale);
    const double paid = resolvePaid(m_status, m_args.total,
                                    sameFieldNumber(typed, m_args.paid, kDocAmountDecimals) ? m_args.paid : typed);
    const auto api = m_container.read(portalInvoicesApiProvider);
    // These are copied out of the form because the landed function may run after the form is gone.
    // The container is held as a plain pointer, so it has to outlive the write.
    Container* container = &m_container;
    const RecordPaymentArgs args = m_args;
    // The invoices are read again once the payment is recorded, also when the dialog was closed meanwhile.
    runDialogWrite(this, recordCall(api, args.id, m_status, paid, m_proof),
                   TlDialogWrite<>{.busy =
                                       [this](bool saving) {
                                           m_saving = saving;
                                           refresh();
                                       },
                                   .landed =
                                       [container, args, self = QPointer<DeskCpPaymentForm>(this)] {
                                           invalidateInvoiceFigures(*container, args.id);
                                           // The signal needs a living form; the QPointer is null
                                           // once the form has been destroyed.
                                           if (self) emit self->recorded();
                                       },
                                   .notice = [number = args.number](const AppLocalizations& l10n) {
                                       return l10n.deskCpiPaymentRecorded(number);
                                   }});
}

QCoro::Task<bool> showRecordPaymentDialog(QWidget* context, Container& container, RecordPaymentArgs args) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* form = new DeskCpPaymentForm(container, args);
    auto* dialog = new TlDialog(l10n.deskCpiRecordTitle(), {.content = form, .actions = form->actions(), .width = 468});
    // A dialog closed without a result gives an empty optional, which counts as not recorded.
    const std::optional<bool> recorded = co_await showDeskDialog<bool>(context, dialog);
    co_return recorded.value_or(false);
}

// ---- The inline field ----

DeskCpPaidInput::DeskCpPaidInput(const PortalInvoice& row, std::function<void(double)> commit, QWidget* parent)
    : QWidget(parent), m_row(row), m_commit(std::move(commit)), m_saved(row.paidAmount) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit;
    m_edit->setFixedSize(100, 32);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setTextMargins(8, 0, 8, 0);
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edit->setFont(tlTextRoles().bodyLarge.font());
    const AppLocalizations& l10n = tlCatalogue(this);
    m_edit->setAccessibleName(l10n.deskCpiPaidAmountFor(row.number));
    tlNumberFilter(m_edit, QLocale(l10n.localeName()), kDocAmountDecimals);
    m_edit->setText(fieldNumberText(row.paidAmount, kDocAmountDecimals, QLocale(l10n.localeName()), kDocAmountDecimals));
    tlStyleEditor(m_edit, TlTheme::of(this).colors());
    line->addWidget(m_edit, 0, Qt::AlignRight | Qt::AlignVCenter);
    // QLineEdit can emit this both for Return and when the focus leaves, so commit() may run twice
    // for one edit. The second run finds the amount equal to m_saved and hands nothing on.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { this->commit(); });
}

bool DeskCpPaidInput::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
        event->type() == TlThemeChangeEvent::eventType())
        tlStyleEditor(m_edit, TlTheme::of(this).colors());
    return QWidget::event(event);
}

void DeskCpPaidInput::commit() {
    const QLocale locale(tlCatalogue(this).localeName());
    // Text that doesn't read becomes m_saved. The check below then sees no change, so the field is
    // rewritten with the saved amount and nothing is sent.
    const double read = parseLocaleNumber(m_edit->text(), locale).value_or(m_saved);
    // The field as it was (or typed the same) sends nothing, also for a stored amount with more digits.
    if (sameFieldNumber(read, m_saved, kDocAmountDecimals)) {
        m_edit->setText(fieldNumberText(m_saved, kDocAmountDecimals, locale, kDocAmountDecimals));
        return;
    }
    // Rounding comes before bounding, so the result can't leave the range again. On an invoice of
    // 100, typing 120 gives 100.
    const double amount = boundedToZeroAnd(roundCents(read), m_row.amount);
    m_edit->setText(fieldNumberText(amount, kDocAmountDecimals, locale, kDocAmountDecimals));
    // Bounding can lead back to the saved amount: with 100 of 100 saved, typing 120 passes the
    // first check but ends at 100. The field already shows 100 again, and there is nothing to hand
    // on.
    if (amount == m_saved) return;
    // Set before the callback runs, so another commit() triggered from within it, for example by a
    // loss of focus, finds no change.
    m_saved = amount;
    if (m_commit) m_commit(amount);
}

}  // namespace tallowen

#include "moc_payment_form.cpp"
