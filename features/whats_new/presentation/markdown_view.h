#pragma once
// Release notes in GitHub-flavoured Markdown, in the kit's styles: a block that is as high as its text
// (it neither scrolls nor selects), whose links open in the browser when they are http, https or mailto.
//
//   auto* notes = new MarkdownView(release->bodyMarkdown, [opener](const QUrl& url) { opener(url); });
#include <QTextBrowser>
#include <QUrl>
#include <functional>

namespace tallowen {

// Whether a link of the notes may be opened: an address that parses, with the scheme http, https or mailto.
bool markdownLinkAllowed(const QUrl& url);

// The text handed to the Markdown reader: a single line break inside a paragraph ends the line (outside
// fenced code).
QString markdownWithHardBreaks(const QString& markdown);

class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    using OpenLink = std::function<void(const QUrl&)>;

    MarkdownView(const QString& markdown, OpenLink openLink, QWidget* parent = nullptr);

    // Runs the link's action as a click would: opens it when allowed, does nothing otherwise.
    void activateLink(const QUrl& url);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    QString m_markdown;
    OpenLink m_openLink;
    bool m_restyling = false;
};

}  // namespace tallowen
