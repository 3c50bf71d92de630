/*
 * Builds three settings pages and the helpers behind them: list tiles, a QR code view, the build
 * date lookup and the opener for outside links. Each page puts its content into a DeskSetFrame and
 * takes its wording through deskBindTexts, apart from the construction of the widgets. The
 * appearance and help pages follow app state through a StateWatcher, whose callback copies the
 * current values into the widgets. The mobile page watches nothing; creating its QrCodeView runs
 * qrModules, which loads libqrencode on demand. Link tiles and store buttons end in
 * deskOpenOutside.
 */
#include "desktop/pages/settings/desk_set_misc_pages.h"

#include <qrencode.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/deferred_library.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "desktop/utils/desk_texts.h"
#include "features/account/application/app_version.h"
#include "features/auth/application/social_sign_in.h"
#include "features/whats_new/application/current_release.h"
#include "features/whats_new/presentation/desk_whats_new.h"
#include "l10n/gen/app_localizations.h"

#ifndef TALLOWEN_BUILD_TIMESTAMP
// Only a fallback for a build that defines no stamp. A definition has to be a quoted string
// literal, because QStringLiteral joins it to a u prefix at compile time.
#define TALLOWEN_BUILD_TIMESTAMP ""
#endif

namespace tallowen {

namespace {

constexpr TlIcon kBookIcon{0xea19};
constexpr TlIcon kMegaphoneIcon{0xef49};
constexpr TlIcon kHistoryIcon{0xe889};
constexpr TlIcon kMailIcon{0xe0be};
constexpr TlIcon kPlayIcon{0xe1c4};
constexpr TlIcon kForumIcon{0xe0bf};
constexpr TlIcon kCodeIcon{0xe86f};
constexpr TlIcon kFacebookIcon{0xf234};
constexpr TlIcon kBriefcaseIcon{0xe8f9};
constexpr TlIcon kAtIcon{0xe0e6};
constexpr TlIcon kShieldIcon{0xe9e0};
constexpr TlIcon kInfoIcon{0xe88e};
constexpr TlIcon kOpenInNewIcon{0xe89e};
constexpr TlIcon kAppleIcon{0xea80};
constexpr TlIcon kShopIcon{0xe8c9};

// One dense row of the help list: an icon, the title (with an optional line under it) and, for a link,
// a small open-in-new mark at the end. Without an action it takes no focus and no press.
class HelpTile : public TlButtonBase {
public:
    HelpTile(TlIcon icon, const QString& title, const QString& subtitle, bool link, QWidget* parent)
        : TlButtonBase(1.0, parent), m_icon(icon), m_subtitle(subtitle), m_link(link) {
        setText(title);
        setMinimumHeight(subtitle.isEmpty() ? 40 : 52);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        if (!subtitle.isEmpty()) setAccessibleDescription(subtitle);
    }
    QSize sizeHint() const override { return QSize(360, minimumHeight()); }
    // Repeats what the constructor derives from the subtitle, height and accessible description,
    // so a tile can change between one and two lines while it stays in the list. The early return
    // spares a repaint when a rebuild brings the same text.
    void setSubtitle(const QString& subtitle) {
        if (subtitle == m_subtitle) return;
        m_subtitle = subtitle;
        setMinimumHeight(subtitle.isEmpty() ? 40 : 52);
        setAccessibleDescription(subtitle);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (isEnabled()) tlPaintInk(painter, this, shape, {underMouse(), isDown(), tlShowsFocusMark(this)});
        const qreal mid = height() / 2.0;
        m_icon.paint(painter, QRectF(8, mid - 11, 22, 22), 20, c.text2);
        const qreal left = 42;
        // A link's text stops 34 pixels before the edge to leave room for the mark. At a width of
        // 360 the text spans 42 to 326 and the mark 332 to 348; without a link the text runs to
        // 352.
        const qreal right = m_link ? width() - 34 : width() - 8;
        const TlTextStyle title = tlTextRoles().leadEmphasis;
        if (m_subtitle.isEmpty()) {
            tlDrawTextLine(painter, QRectF(left, 0, right - left, height()), title, text(), Qt::AlignLeft, c.text);
        } else {
            tlDrawTextLine(painter, QRectF(left, mid - 20, right - left, 22), title, text(), Qt::AlignLeft, c.text);
            tlDrawTextLine(painter, QRectF(left, mid, right - left, 18), tlTextRoles().caption,
                           m_subtitle, Qt::AlignLeft, c.text3);
        }
        if (m_link) kOpenInNewIcon.paint(painter, QRectF(width() - 28, mid - 8, 16, 16), 16, c.text3);
    }

private:
    TlIcon m_icon;
    QString m_subtitle;
    bool m_link;
};

// The QR code, square modules in the text colour on no background, drawn to the widget's size.
class QrCodeView : public QWidget {
public:
    QrCodeView(const QByteArray& text, int size, QWidget* parent) : QWidget(parent), m_modules(qrModules(text)) {
        setFixedSize(size, size);
        tlSetAccessibleRole(this, QAccessible::Graphic);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_modules.isEmpty()) return;
        QPainter painter(this);
        const QColor ink = TlContext::tl(this).text;
        // A cell need not be a whole number of pixels: 25 modules in a width of 180 give 7.2 each.
        // An empty code has already returned, so the divisor is not zero.
        const qreal cell = qreal(width()) / qreal(m_modules.size());
        for (qsizetype y = 0; y < m_modules.size(); ++y) {
            for (qsizetype x = 0; x < m_modules[y].size(); ++x) {
                // The extra half pixel makes neighbouring dark modules overlap, so fractional cell
                // edges leave no light lines between them.
                if (m_modules[y][x]) painter.fillRect(QRectF(x * cell, y * cell, cell + 0.5, cell + 0.5), ink);
            }
        }
    }

private:
    QList<QList<bool>> m_modules;
};

// The framed box around the QR code, of the surface colour with rounded corners.
class QrFrame : public QWidget {
public:
    explicit QrFrame(QWidget* child, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(child);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        painter.setPen(QPen(c.border, 1));
        painter.setBrush(c.surface);
        painter.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14));
    }
};

QWidget* pageWithFrame(QWidget* page, DeskSetFrame* frame) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return page;
}

}  // namespace

// The stamp wins whenever it parses as a whole decimal number, surrounding spaces allowed: 1000 is
// one second after the epoch, and 0 is accepted too, as the epoch itself. Other text falls through
// to the file's modification time. The help page shows a dash for nullopt.
std::optional<QDateTime> appBuildDate(const QString& stamp, const QString& executable) {
    bool number = false;
    const qint64 ms = stamp.trimmed().toLongLong(&number);
    if (number) return QDateTime::fromMSecsSinceEpoch(ms);
    const QFileInfo file(executable);
    if (executable.isEmpty() || !file.exists()) return std::nullopt;
    const QDateTime modified = file.lastModified();
    if (!modified.isValid()) return std::nullopt;
    return modified;
}

std::optional<QDateTime> appBuildDate() {
    return appBuildDate(QStringLiteral(TALLOWEN_BUILD_TIMESTAMP), QCoreApplication::applicationFilePath());
}

namespace {

// libqrencode, opened when the first code is drawn: the mobile app page is the only one that draws one.
struct QrEncode {
    // decltype takes just the function types from qrencode.h and does not refer to the functions
    // themselves, so the program needs no link to the library; the pointers are filled at run
    // time.
    decltype(&QRcode_encodeString8bit) encodeString8bit;
    decltype(&QRcode_free) free;
};

// The second lookup stands before the && so that it runs even when the first failed. The table
// counts as filled only when both symbols were found.
bool fillQrEncode(void* handle, QrEncode& t, QString& error) {
    const bool ok = deferredSymbol(handle, "QRcode_encodeString8bit", t.encodeString8bit, error);
    return deferredSymbol(handle, "QRcode_free", t.free, error) && ok;
}

// One instance for the whole process, created on the first call and never deleted, so it stays
// usable during static destruction at exit.
DeferredLibrary<QrEncode>& qrEncodeLibrary() {
    static auto* library =
        new DeferredLibrary<QrEncode>(QStringLiteral("libqrencode.so.4"), "drawing QR codes", &fillQrEncode);
    return *library;
}

}  // namespace

void setQrLibraryFileName(const QString& fileName) { qrEncodeLibrary().setFileName(fileName); }

// Copies libqrencode's flat byte array into rows of bools, so callers hold no library memory.
// Without the library or a code the list is empty, and QrCodeView then paints nothing.
QList<QList<bool>> qrModules(const QByteArray& text) {
    QList<QList<bool>> out;
    const QrEncode* qr = qrEncodeLibrary().get();
    if (!qr) return out;
    // Version 0 lets the library pick the smallest symbol that fits. The call reads up to the
    // terminating NUL that QByteArray supplies, so a zero byte inside the text would end it early.
    QRcode* code = qr->encodeString8bit(text.constData(), 0, QR_ECLEVEL_L);
    if (!code) return out;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        // Cells lie row after row: with a width of 25, x 3 in row 2 is byte 53. Only the lowest
        // bit says dark or light; the higher bits describe the kind of module and have to be
        // masked off.
        for (int x = 0; x < code->width; ++x) row.push_back(code->data[y * code->width + x] & 1);
        out.push_back(std::move(row));
    }
    // The symbol was allocated inside the library, so its own free function has to release it,
    // after the last read of code->data.
    qr->free(code);
    return out;
}

void deskOpenOutside(Container& container, const QUrl& url) {
    if (const BrowserOpener opener = container.read(browserOpenerProvider)) (void)opener(url);
}

// --- appearance -------------------------------------------------------------------------------------------

DeskSetAppearancePage::DeskSetAppearancePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* frame = new DeskSetFrame(this);
    pageWithFrame(this, frame);
    // Starts without options, as their labels come from the text binding below. Values travel as
    // ints of ThemeMode, so the changed handler casts them back.
    m_modes = new TlSegmented({}, QVariant::fromValue(int(ThemeMode::system)));
    m_modes->setFixedWidth(420);
    frame->setContent(m_modes, 420);
    connect(m_modes, &TlSegmented::changed, this, [this](const QVariant& value) {
        m_container.notifier(themeModeProvider).set(ThemeMode(value.toInt()));
    });
    deskBindTexts(this, [this, frame](const AppLocalizations& l10n) {
        frame->setTexts(l10n.deskAppearance(), l10n.deskSmAppearanceDesc());
        m_modes->setOptions({{int(ThemeMode::system), l10n.themeSystem()},
                             {int(ThemeMode::light), l10n.themeLight()},
                             {int(ThemeMode::dark), l10n.themeDark()}});
        m_modes->setAccessibleName(l10n.appearance());
    });
    m_watcher = new StateWatcher(container, this, [this] {
        m_modes->setSelected(int(m_watcher->watch(themeModeProvider)));
    });
    // The callback uses m_watcher itself, so the first run has to wait until the pointer is
    // assigned.
    m_watcher->rebuild();
}

// --- help -------------------------------------------------------------------------------------------------

QList<QUrl> DeskSetHelpPage::linkAddresses() {
    // The position ties an address to its tile: rebuild picks these by index, 0 to 9. An insertion
    // or a move here needs the same change in the addLink calls there.
    return {
        QUrl(QStringLiteral("https://docs.tallowen.com/getting-started")),
        QUrl(QStringLiteral("https://tallowen.com/changelog")),
        QUrl(QStringLiteral("mailto:support@tallowen.com?subject=Tallowen%20support%20request")),
        QUrl(QStringLiteral("https://www.youtube.com/@tallowen")),
        QUrl(QStringLiteral("https://discord.gg/tallowen")),
        QUrl(QStringLiteral("https://github.com/tallowen")),
        QUrl(QStringLiteral("https://www.facebook.com/tallowen")),
        QUrl(QStringLiteral("https://www.linkedin.com/company/tallowen")),
        QUrl(QStringLiteral("https://x.com/tallowen")),
        QUrl(QStringLiteral("https://tallowen.com/privacy")),
    };
}

// Leaves the tile list empty; rebuild fills it through m_parts. The watcher has to exist before
// the text binding, whose callback calls rebuild on it.
DeskSetHelpPage::DeskSetHelpPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    pageWithFrame(this, m_frame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_parts = new TlKeyedChildren(column);
    m_frame->setContent(content, 520);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

// Describes the whole list as keyed parts and hands it to m_parts, after a change of release,
// version or language. A part has a key, a function that makes the widget and, except for
// dividers, one that updates it. Tiles are made without texts, so the update function is what puts
// the wording in.
void DeskSetHelpPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_frame->setTexts(l10n.deskMenuHelp(), l10n.deskSmHelpDesc());
    const AsyncValue<std::optional<Release>> release = m_watcher->watch(currentReleaseProvider);
    // A failed load counts as no release even if an earlier value is still held. The result goes
    // into a member because the notes tile outlives this call and its click handler reads the
    // release current at that time.
    m_release = release.hasValue() && !release.hasError() ? release.value() : std::optional<Release>();
    const AsyncValue<std::optional<QString>> version = m_watcher->watch(appVersionProvider);
    const QString versionText =
        version.hasValue() && !version.hasError() && version.value() ? *version.value() : QStringLiteral("—");

    // The tiles are kept through every change (a new release, the version, the language): the one with the
    // focus keeps it.
    const QList<QUrl> urls = linkAddresses();
    QList<TlKeyedPart> parts;
    // The url is copied into the factory while the part is listed, since urls is local and gone by
    // the time of a click. The key depends on the index alone, so a translated label does not
    // replace the tile.
    auto addLink = [&](TlIcon icon, const QString& label, int index) {
        parts.append({QStringLiteral("link-%1").arg(index),
                      [this, icon, url = urls[index]] {
                          auto* tile = new HelpTile(icon, QString(), QString(), true, nullptr);
                          connect(tile, &HelpTile::clicked, this, [this, url] { deskOpenOutside(m_container, url); });
                          return tile;
                      },
                      [label](QWidget* w) { static_cast<HelpTile*>(w)->setText(label); }});
    };
    auto addDivider = [&](int index) {
        parts.append({QStringLiteral("divider-%1").arg(index), [] { return new TlDivider; }});
    };
    addLink(kBookIcon, l10n.deskSmDocs(), 0);
    // This tile depends on m_release: with a release it is enabled and one line high; without one
    // it is disabled and a second line says so.
    parts.append({QStringLiteral("release-notes"),
                  [this] {
                      auto* notes = new HelpTile(kMegaphoneIcon, QString(), QString(), false, nullptr);
                      connect(notes, &HelpTile::clicked, this, [this] {
                          if (m_release) runFor(this, showDeskWhatsNew(this, m_container, *m_release, false), [] {});
                      });
                      return notes;
                  },
                  [this, &l10n](QWidget* w) {
                      auto* notes = static_cast<HelpTile*>(w);
                      notes->setText(l10n.deskSmReleaseNotes());
                      notes->setSubtitle(m_release ? QString() : l10n.deskSmNoReleaseNotes());
                      notes->setEnabled(m_release.has_value());
                  }});
    addLink(kHistoryIcon, l10n.deskSmChangelog(), 1);
    addDivider(0);
    addLink(kMailIcon, l10n.deskSmEmailSupport(), 2);
    addLink(kPlayIcon, l10n.deskSmYouTube(), 3);
    addLink(kForumIcon, l10n.deskSmDiscord(), 4);
    addLink(kCodeIcon, l10n.deskSmGitHub(), 5);
    addLink(kFacebookIcon, l10n.deskSmFacebook(), 6);
    addLink(kBriefcaseIcon, l10n.deskSmLinkedIn(), 7);
    addLink(kAtIcon, l10n.deskSmX(), 8);
    addDivider(1);
    addLink(kShieldIcon, l10n.deskSmPrivacy(), 9);

    // About: the title, then the version and the build date.
    const std::optional<QDateTime> built = appBuildDate();
    // An instant becomes a calendar day only in a time zone, so the local one is applied before
    // the time of day is dropped.
    const QString date = built ? formatDateSkeleton(built->toLocalTime().date(), "yMMMMd", QLocale(l10n.localeName()))
                               : QStringLiteral("—");
    const QString aboutText = l10n.deskSmAbout() + QLatin1Char('\n') + l10n.deskSmVersion() + QLatin1Char(' ') +
                              versionText + QLatin1Char('\n') + l10n.deskSmLastUpdated() + QLatin1Char(' ') + date;
    parts.append({QStringLiteral("about"),
                  [] {
                      auto* about = new QWidget;
                      auto* aboutRow = new QHBoxLayout(about);
                      aboutRow->setContentsMargins(8, 8, 8, 8);
                      aboutRow->setSpacing(12);
                      aboutRow->addWidget(new TlGlyph(kInfoIcon, 20, &TlColors::text2, 1, about), 0, Qt::AlignTop);
                      // The update function finds this label by type, so another TlLabel placed
                      // before it in the row would receive the text instead.
                      auto* text = new TlLabel(QString(), about);
                      text->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
                      text->setWrapping(true);
                      text->setTextInteractionFlags(Qt::TextSelectableByMouse);
                      aboutRow->addWidget(text, 1);
                      return about;
                  },
                  [aboutText](QWidget* w) { w->findChild<TlLabel*>()->setText(aboutText); }});
    m_parts->setParts(parts);
}

// --- mobile app -------------------------------------------------------------------------------------------

QUrl DeskSetMobileAppPage::downloadLink() { return QUrl(QStringLiteral("https://tallowen.com/app")); }
QUrl DeskSetMobileAppPage::appStoreLink() { return QUrl(QStringLiteral("https://apps.apple.com/app/tallowen/id6450000000")); }
QUrl DeskSetMobileAppPage::googlePlayLink() {
    return QUrl(QStringLiteral("https://play.google.com/store/apps/details?id=com.tallowen.app"));
}

DeskSetMobileAppPage::DeskSetMobileAppPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* frame = new DeskSetFrame(this);
    pageWithFrame(this, frame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Creating the view encodes the link at once, so building this page is what opens libqrencode.
    // The 24 bytes exceed the 17 that a version 1 symbol holds at this correction level, which
    // makes it version 2, 25 by 25 modules.
    auto* qr = new QrCodeView(downloadLink().toString().toUtf8(), 180, content);
    column->addWidget(new QrFrame(qr, content), 0, Qt::AlignLeft);
    auto* buttons = new QWidget(content);
    auto* wrap = new TlWrapLayout(buttons, 8, 8);
    auto* store = new TlButton(QString(), TlButtonVariant::primary, buttons);
    store->setLeadingIcon(kAppleIcon);
    auto* play = new TlButton(QString(), TlButtonVariant::outline, buttons);
    play->setLeadingIcon(kShopIcon);
    auto* page = new TlButton(QString(), TlButtonVariant::ghost, buttons);
    page->setLeadingIcon(kOpenInNewIcon);
    for (TlButton* button : {store, play, page}) {
        button->setCompact(true);
        wrap->addWidget(button);
    }
    connect(store, &TlButton::clicked, this, [this] { deskOpenOutside(m_container, appStoreLink()); });
    connect(play, &TlButton::clicked, this, [this] { deskOpenOutside(m_container, googlePlayLink()); });
    connect(page, &TlButton::clicked, this, [this] { deskOpenOutside(m_container, downloadLink()); });
    column->addWidget(buttons);
    frame->setContent(content);
    // Captures the pointers by value, because these locals end with the constructor while the
    // callback can run again later. The widgets themselves live on as descendants of the page.
    deskBindTexts(this, [=](const AppLocalizations& l10n) {
        frame->setTexts(l10n.deskMobileApp(), l10n.deskSmMobileDesc());
        qr->setAccessibleName(l10n.deskSmQrLabel());
        store->setText(l10n.deskSmAppStore());
        play->setText(l10n.deskSmGooglePlay());
        page->setText(l10n.deskSmOpenLink());
    });
}

}  // namespace tallowen

#include "moc_desk_set_misc_pages.cpp"
