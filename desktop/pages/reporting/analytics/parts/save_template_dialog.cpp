/*
 * Builds the dialog's form, checks the name and sends the template to the analytics service. The
 * two check rows write straight into `m_isDefault` and `m_isShared`, which `save()` reads together
 * with the name when it runs. Return in the name field and the "Save" button both end in `save()`,
 * which either shows the error from `check()` or hands the request to `runDialogWrite`. The
 * callbacks given there drive the saving state, reload the template list and put a refusal back
 * under the name.
 */
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/container.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_dialog_write.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The filters are taken by value, so the dialog stores the set it was opened with; edits made in
// the report afterwards don't reach the template.
AnalyticsSaveTemplateDialog::AnalyticsSaveTemplateDialog(Container& container, AnalyticsReport report,
                                                         AnalyticsFilters filters, QWidget* parent)
    : QWidget(parent), m_container(container), m_report(report), m_filters(std::move(filters)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.anSaveAsTemplate());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(10);
    auto* title = new TlLabel(l10n.anSaveAsTemplate());
    title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    column->addWidget(title);

    m_name = new TlTextField(l10n.anTemplateName());
    m_name->setHint(l10n.anTemplateNamePlaceholder());
    // The field stops input at the limit. The counter below counts the raw text, spaces included,
    // while `check()` counts the trimmed text: two spaces, "Q1" and one more space show 5/60 but
    // count as 2 there.
    m_name->lineEdit()->setMaxLength(kNameLimit);
    m_name->setAutofocus(true);
    m_counter = new TlLabel(QStringLiteral("0/%1").arg(kNameLimit));
    m_counter->setFixedStyle(tlTextRoles().caption.withTabular(), &TlColors::text3);
    m_name->setLabelTrailing(m_counter);
    connect(m_name, &TlTextField::edited, this, [this](const QString& text) {
        m_counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kNameLimit));
    });
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_name);
    m_error = new TlLabel;
    m_error->setStyleRole(&TlTextTheme::caption, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);

    m_defaultRow = new AnalyticsCheckRow(l10n.anSetAsDefault(), [this](bool on) { m_isDefault = on; });
    column->addWidget(m_defaultRow);
    // The user is read once, while the form is built. For anyone else `m_shareRow` stays null, so
    // users of `shareRow()` must expect that, and `m_isShared` keeps its false.
    const AuthUser user = container.read(currentUserProvider);
    if (user->owner || user->isAdmin) {
        m_shareRow = new AnalyticsCheckRow(l10n.anShareWithWorkspace(), [this](bool on) { m_isShared = on; });
        column->addWidget(m_shareRow);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    m_cancel = new TlButton(l10n.anTemplateCancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (!m_saving) TlOverlayRoute::of(this)->close();
    });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

// Spaces alone count as no name. The length is taken after trimming, so 60 characters with two
// spaces in front pass and 61 without spaces do not.
std::optional<QString> AnalyticsSaveTemplateDialog::check(const AppLocalizations& l10n, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return l10n.anTemplateNameRequired();
    if (trimmed.size() > kNameLimit) return l10n.anTemplateNameTooLong(QString::number(kNameLimit));
    return std::nullopt;
}

// `isHidden()` tells whether the label itself was hidden, so the text is also found while the
// dialog is not on screen yet; `isVisible()` would be false then.
QString AnalyticsSaveTemplateDialog::errorText() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

void AnalyticsSaveTemplateDialog::setError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

// `m_saving` is what `save()` and the cancel handler test; the button states only show it.
void AnalyticsSaveTemplateDialog::setSaving(bool saving) {
    m_saving = saving;
    m_save->setLoading(saving);
    m_cancel->setEnabled(!saving);
}

// Return in the name field reaches this without the "Save" button, so the button's loading state
// alone would not stop a second request.
void AnalyticsSaveTemplateDialog::save() {
    if (m_saving) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (const std::optional<QString> error = check(l10n, m_name->text())) {
        setError(error);
        return;
    }
    // Takes away the message of an earlier attempt before the new request starts.
    setError(std::nullopt);
    const auto api = m_container.read(analyticsApiProvider);
    // `landed` captures this pointer instead of `this`, because it may run after the dialog is
    // gone; the container has to outlive the request.
    Container* container = &m_container;
    // The list of templates (the sidebar's, the hub's) is read again once the template is stored, also when the
    // dialog was closed meanwhile; a failure shows under the name while the dialog is open.
    runDialogWrite(this, api->saveTemplate(m_report, m_name->text(), m_filters, m_isShared, m_isDefault),
                   TlDialogWrite<AnalyticsTemplate>{
                       .busy = [this](bool saving) { setSaving(saving); },
                       .landed = [container](const AnalyticsTemplate&) { container->invalidate(analyticsTemplatesProvider); },
                       .notice = [](const AppLocalizations& l10n, const AnalyticsTemplate&) {
                           return l10n.anTemplateSavedToCustom();
                       },
                       .failed = [this](const AppException& error) { setError(errorMessage(tlCatalogue(this), error)); }});
}

// 400 for the content plus the 24 margins on the left and right, 448 in all; the height follows
// the layout.
QSize AnalyticsSaveTemplateDialog::sizeHint() const {
    return QSize(400 + 48, QWidget::sizeHint().height());
}

// Only the rounded shape is filled, so the corners outside the radius of 18 are left unpainted.
void AnalyticsSaveTemplateDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

void showAnalyticsSaveTemplateDialog(QWidget* context, Container& container, AnalyticsReport report,
                                     const AnalyticsFilters& filters) {
    tlOpenDeskDialog(context, new AnalyticsSaveTemplateDialog(container, report, filters));
}

}  // namespace tallowen

#include "moc_save_template_dialog.cpp"
