#pragma once
// A link of a task's development section (a branch, a pull request, a commit): the rule for which links from
// the service may be opened and the button that opens one. Shared by the section and the GitHub dialogs.
#include <QFont>
#include <QString>

#include "core/widgets/tl_button_base.h"

namespace tallowen {

// The font of a development link: the section's text, or a monospace one for shas and branch names.
QFont developmentLinkFont(bool monospace);

// Whether a link from the service may be opened in the browser: http and https addresses only.
bool githubLinkOpenable(const QString& url);
// Opens a link from the service in the browser when it may be opened; anything else does nothing.
void openGithubLink(const QString& url);

// A text that opens a link: one line in the primary colour, cut with an ellipsis; a button for the keyboard
// and assistive technology.
class DevelopmentLink : public TlButtonBase {
    Q_OBJECT
public:
    DevelopmentLink(const QString& text, const QString& url, bool monospace = false, QWidget* parent = nullptr);
    const QString& url() const { return m_url; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_url;
    bool m_monospace;
};

}  // namespace tallowen
