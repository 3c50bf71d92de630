#pragma once
// The application's receiver of opened "tallowen" links.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallowen {

class AppDelegate {
public:
    using LinkHandler = std::function<void(const QString& link)>;

    // Takes links opened from outside (the command line of this or a later launch), in order. Each text
    // whose scheme is exactly "tallowen" goes to the link handler; while none is set, it is held in
    // `pendingLink` (the last one wins). Any other text is skipped.
    void openUrls(const QStringList& urls);

    // Installs the forwarder of links, replacing any earlier one. A held link stays held.
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
    bool hasLinkHandler() const { return bool(linkHandler_); }

    const std::optional<QString>& pendingLink() const { return pendingLink_; }
    void setPendingLink(std::optional<QString> link) { pendingLink_ = std::move(link); }
    // Answers the held link and forgets it.
    std::optional<QString> takePendingLink();

    // The scheme of a link as written, before any normalisation; none when the text has no valid scheme.
    static std::optional<QString> rawScheme(const QString& text);
    static bool isTallowenLink(const QString& text);

private:
    std::optional<QString> pendingLink_;
    LinkHandler linkHandler_;
};

}  // namespace tallowen
