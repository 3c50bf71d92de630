/*
 * Builds the shared frame with plain Qt layouts; the step's column sits in an inner widget of its
 * own, so rebuilding it leaves the error line below untouched.
 */
#include "desktop/pages/projects/import_wizard_frame.h"

#include <QVBoxLayout>
#include <QWidget>

#include "core/widgets/tl_label.h"

namespace tallowen {

ImportWizardBody importWizardBody(TlLabel* errorLine) {
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer->addWidget(body);
    errorLine->setObjectName(QStringLiteral("errorLine"));
    // Hidden explicitly, so showing the dialog doesn't reveal it; while hidden it takes no room or
    // spacing.
    errorLine->hide();
    outer->addWidget(errorLine);
    return {content, column};
}

TlButton* importWizardButton(const QString& text, TlButtonVariant variant, const QString& name) {
    auto* button = new TlButton(text, variant);
    button->setObjectName(name);
    button->setCompact(true);
    return button;
}

void fillImportDialog(QWidget* dialog, QWidget* frame) {
    // `dialog` must not have a layout yet, since Qt won't install a second one.
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace tallowen
