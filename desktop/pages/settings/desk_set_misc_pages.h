#pragma once
// Three small personal settings pages without state of their own: "/settings/appearance" (the theme
// mode, kept on this computer), "/settings/help" (outside help and community links, the release notes,
// version and build date) and "/settings/mobile-app" (a QR code and the store links).
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "features/whats_new/data/release.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlSegmented;

// The build date: the instant of `stamp` (milliseconds since the epoch, as the build may define it)
// when it reads as one; else the last change of the file `executable`; none when that cannot be read.
std::optional<QDateTime> appBuildDate(const QString& stamp, const QString& executable);
// The same for this build and the running program.
std::optional<QDateTime> appBuildDate();

// The modules of a QR code of `text` (automatic version, lowest error correction, 8-bit mode): a square
// of dark (true) and light cells; empty when the text cannot be encoded or libqrencode, opened at the first
// code, cannot be (the reason is then logged once).
QList<QList<bool>> qrModules(const QByteArray& text);
// The library file the next code opens (tests: one that does not exist).
void setQrLibraryFileName(const QString& fileName);

// Asks the system to open `url` in the program for it; the result is not awaited or checked.
void deskOpenOutside(Container& container, const QUrl& url);

class DeskSetAppearancePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetAppearancePage(Container& container, QWidget* parent = nullptr);
    TlSegmented* modes() const { return m_modes; }

private:
    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlSegmented* m_modes = nullptr;
};

class DeskSetHelpPage : public QWidget {
    Q_OBJECT
public:
    struct Link {
        QString label;
        QUrl url;
    };
    // The outside addresses of the tiles, in tile order (documentation, changelog, support mail, YouTube,
    // Discord, GitHub, Facebook, LinkedIn, X, privacy).
    static QList<QUrl> linkAddresses();

    explicit DeskSetHelpPage(Container& container, QWidget* parent = nullptr);

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    class DeskSetFrame* m_frame;
    class TlKeyedChildren* m_parts = nullptr;
    std::optional<Release> m_release;  // the release the notes tile opens
};

class DeskSetMobileAppPage : public QWidget {
    Q_OBJECT
public:
    // The universal download link, the App Store page and the Google Play page.
    static QUrl downloadLink();
    static QUrl appStoreLink();
    static QUrl googlePlayLink();

    explicit DeskSetMobileAppPage(Container& container, QWidget* parent = nullptr);

private:
    Container& m_container;
};

}  // namespace tallowen
