#pragma once
// The sign-in link dialog: a client user's fresh sign-in link, to be passed on by hand, with a button that
// copies it. `deskCpCreateLink` asks the service for such a link (no e-mail goes out) and shows it.
#include <QString>
#include <QWidget>

namespace tallowen {

class Container;
class TlButton;
class TlLabel;

class DeskCpLinkDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpLinkDialog(const QString& email, const QString& link, QWidget* parent = nullptr);
    const QString& link() const { return m_link; }
    TlButton* copyButton() const { return m_copy; }
    TlButton* closeButton() const { return m_close; }
    // Puts the link on the clipboard as plain text and says so; the dialog stays open.
    void copy();

private:
    QString m_link;
    TlButton* m_copy;
    TlButton* m_close;
};

// Asks for a sign-in link of the client user and shows it in the link dialog over `context`; an answer
// without a link, and every failure, is an error notice.
void deskCpCreateLink(QWidget* context, Container& container, const QString& userId);

}  // namespace tallowen
