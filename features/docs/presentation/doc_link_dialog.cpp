/*
 * Shows a form for one link and closes its overlay with a DocLinkResult, or with an empty QVariant
 * on Cancel. The stored link stays in m_href while the field holds the edited text: opening and
 * copying use the former, applying the latter. The Apply button and submitting the address field
 * both lead to apply(), which closes with the normalised address or sets m_refused and leaves the
 * dialog open. The field's validator reads that flag, so it has to be set or cleared before
 * validate() is called.
 */
#include "features/docs/presentation/doc_link_dialog.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/application/doc_links.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kOpenInNewIcon{0xe89e};
constexpr TlIcon kCopyIcon{0xe14d};

}  // namespace

DocLinkDialog::DocLinkDialog(const std::optional<QString>& href, bool askForText, QWidget* parent)
    : QWidget(parent), m_href(href), m_opener([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without this field m_text stays null, which apply() turns into an empty text, and the
    // address field takes the initial focus instead.
    if (askForText) {
        m_text = new TlTextField(l10n.docsLinkText());
        m_text->setAutofocus(true);
        m_text->setInputAction(TlInputAction::next);
        column->addWidget(m_text);
        column->addSpacing(12);
    }
    m_address = new TlTextField(l10n.docsLinkUrl());
    m_address->setHint(QStringLiteral("https://"));
    m_address->setInputHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_address->setAutofocus(!askForText);
    m_address->setText(href.value_or(QString()));
    // The error shows only after a refused Apply; any change of the address takes it away.
    m_address->setValidator([this](const QString&) -> std::optional<QString> {
        if (!m_refused) return std::nullopt;
        return tlCatalogue(this).docsInvalidLinkUrl();
    });
    connect(m_address, &TlTextField::edited, this, [this] {
        if (!m_refused) return;
        m_refused = false;
        m_address->validate();
    });
    connect(m_address, &TlTextField::submitted, this, [this] { apply(); });
    // A new link has nothing to open, copy or remove, so those buttons exist only with a stored
    // href and their pointers are null otherwise.
    if (href) {
        auto* tools = new QWidget;
        auto* row = new QHBoxLayout(tools);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_open = new TlIconButton(kOpenInNewIcon, l10n.docsOpenLink(), 26);
        m_copy = new TlIconButton(kCopyIcon, l10n.docsCopyLink(), 26);
        for (TlIconButton* button : {m_open, m_copy}) {
            button->setStyle(TlIconButtonStyle::ghost);
            row->addWidget(button);
        }
        connect(m_open, &TlIconButton::clicked, this, [this] { openLink(); });
        connect(m_copy, &TlIconButton::clicked, this, [this] {
            // This copies the stored address even when the field has been edited since.
            QApplication::clipboard()->setText(*m_href);
            const QPointer<DocLinkDialog> self(this);
            // The toast waits for the next turn of the event loop, after the click has been
            // handled. The dialog may be gone by then, in which case the timer is dropped along
            // with its context object.
            QTimer::singleShot(0, this, [self] {
                if (self) showTlToast(self, tlCatalogue(self).docsLinkCopied(), true);
            });
        });
        m_address->setLabelTrailing(tools);
    }
    column->addWidget(m_address);

    QList<QWidget*> actions;
    if (href) {
        m_remove = new TlButton(l10n.docsRemoveLink(), TlButtonVariant::ghost);
        m_remove->setForegroundRole(&TlColors::red);
        m_remove->setCompact(true);
        // A result without an address asks for removal, which keeps it apart from Cancel's empty
        // QVariant.
        connect(m_remove, &TlButton::clicked, this,
                [this] { TlOverlayRoute::of(this)->close(QVariant::fromValue(DocLinkResult{std::nullopt, {}})); });
        actions << m_remove;
    }
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    cancel->setCompact(true);
    connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    m_apply = new TlButton(l10n.docsApply(), TlButtonVariant::primary);
    m_apply->setCompact(true);
    connect(m_apply, &TlButton::clicked, this, [this] { apply(); });
    actions << cancel << m_apply;

    m_dialog = new TlDialog(href ? l10n.docsEditLink() : l10n.docsLinkTitle(), {.content = content, .actions = actions});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dialog);
}

// At least 400 wide, more if the dialog needs it. The height is asked for that same width, because
// wrapped content grows taller as it gets narrower.
QSize DocLinkDialog::sizeHint() const {
    const int width = std::max(400, m_dialog->minimumSizeHint().width());
    return {width, m_dialog->heightForWidth(width)};
}

bool DocLinkDialog::showsError() const {
    return !m_address->errorText().isEmpty();
}

// An address that cannot be normalised sets the flag before validating, since the validator
// reports an error just in that state. The dialog closes with the normalised form, not the typed
// one.
void DocLinkDialog::apply() {
    const std::optional<QString> address = normalizeDocLinkAddress(m_address->text());
    if (!address) {
        m_refused = true;
        m_address->validate();
        return;
    }
    const QString text = m_text ? m_text->text().trimmed() : QString();
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant::fromValue(DocLinkResult{*address, text}));
}

void DocLinkDialog::openLink() {
    // The link as stored, not as edited; only the kinds of address that are safe outside the client.
    if (!m_href || !canOpenDocLink(*m_href) || !m_opener) return;
    // Strict parsing does not repair an address, so surrounding blanks are cut off first.
    m_opener(QUrl(m_href->trimmed(), QUrl::StrictMode));
}

// The href is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<std::optional<DocLinkResult>> showDocLinkDialog(QWidget* context, std::optional<QString> href,
                                                            bool askForText) {
    // Made inside the context, so that it takes the texts and the theme of its window.
    co_return co_await showDeskDialog<DocLinkResult>(context, new DocLinkDialog(href, askForText, context));
}

}  // namespace tallowen
