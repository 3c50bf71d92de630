// The block editor's link dialog: a new link that asks for its text, an existing link with its open,
// copy and remove controls, and an address the dialog refused.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

void buildLinkDialogs(QWidget* page) {
    auto* column = pageColumn(page);
    column->addWidget(wrappedCaption(QStringLiteral(
        "DocLinkDialog: a new link over no selection (asks for the text), an existing link (open, copy, "
        "remove), and a refused address")));
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    auto* fresh = new DocLinkDialog(std::nullopt, true);
    fresh->textField()->setText(QStringLiteral("the launch plan"));
    auto* existing = new DocLinkDialog(QStringLiteral("https://example.com/spec"), false);
    auto* refused = new DocLinkDialog(std::nullopt, false);
    refused->addressField()->setText(QStringLiteral("javascript:alert(1)"));
    refused->apply();
    for (DocLinkDialog* dialog : {fresh, existing, refused}) row->addWidget(dialog, 0, Qt::AlignTop);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

}  // namespace

QList<Page> docsPages() {
    return {
        {QStringLiteral("doc_link_dialog"), buildLinkDialogs},
    };
}

}  // namespace tallowen::gallery
