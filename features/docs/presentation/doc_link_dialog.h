#pragma once
// The link dialog of the block editor: a new link (with the text to show when nothing is selected) or an
// existing one, which can also be opened, copied or removed.
#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace tallowen {

class TlButton;
class TlIconButton;
class TlTextField;

// What the dialog closes with: the address and the text to show, or no address to remove the link.
struct DocLinkResult {
    std::optional<QString> href;
    QString text;
    bool operator==(const DocLinkResult&) const = default;
};

class DocLinkDialog : public QWidget {
    Q_OBJECT
public:
    // `href`: the link being edited, none for a new one. `askForText`: nothing is selected, so the dialog
    // also asks for the text to show.
    DocLinkDialog(const std::optional<QString>& href, bool askForText, QWidget* parent = nullptr);

    TlTextField* addressField() const { return m_address; }
    TlTextField* textField() const { return m_text; }
    TlIconButton* openButton() const { return m_open; }
    TlIconButton* copyButton() const { return m_copy; }
    TlButton* removeButton() const { return m_remove; }
    TlButton* applyButton() const { return m_apply; }
    bool showsError() const;

    // What hands an address to the system; QDesktopServices::openUrl by default. Only links
    // canOpenDocLink accepts ever reach it.
    void setOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }
    // Checks the address and closes with it, or shows the error and stays.
    void apply();
    void openLink();

private:
    std::optional<QString> m_href;
    TlTextField* m_text = nullptr;
    TlTextField* m_address = nullptr;
    TlIconButton* m_open = nullptr;
    TlIconButton* m_copy = nullptr;
    TlButton* m_remove = nullptr;
    TlButton* m_apply = nullptr;
    std::function<void(const QUrl&)> m_opener;
    bool m_refused = false;  // the last Apply was refused; cleared by the next change
};

// Opens the dialog over the context's window; none when it was cancelled or dismissed.
QCoro::Task<std::optional<DocLinkResult>> showDocLinkDialog(QWidget* context, std::optional<QString> href,
                                                            bool askForText);

}  // namespace tallowen

Q_DECLARE_METATYPE(tallowen::DocLinkResult)
