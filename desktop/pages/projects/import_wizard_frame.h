#pragma once
// The frame the two import dialogs share: a column for the step's contents above an error line, and the
// compact buttons of their footer.
#include <QString>

#include "core/widgets/tl_button.h"

class QVBoxLayout;
class QWidget;

namespace tallowen {

class TlLabel;

struct ImportWizardBody {
    QWidget* content;     // handed to the dialog frame
    QVBoxLayout* column;  // the step's contents, rebuilt on each change
};

// The content widget: the column above `errorLine`, which is named "errorLine" and hidden until set.
ImportWizardBody importWizardBody(TlLabel* errorLine);

// A compact footer button named `name`.
TlButton* importWizardButton(const QString& text, TlButtonVariant variant, const QString& name);

// Makes `frame` the whole of `dialog`.
void fillImportDialog(QWidget* dialog, QWidget* frame);

}  // namespace tallowen
