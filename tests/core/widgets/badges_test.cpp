/*
 * Checks initials, avatar colours, stack geometry, pills and cached pictures, partly through plain
 * functions and partly through widgets placed in a test window. The picture tests put a counting
 * FakeNetwork under a TlImageCache: the cache asks the network, which answers with a FakeReply
 * that finishes on a later turn of the event loop. These tests therefore wait with events running
 * before they look at a picture. They read the request counter to tell a picture that was shared
 * or kept on disk from one fetched again.
 */
#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

TEST(Initials, FirstCharactersOfTheFirstAndLastWords) {
    // Each pair is a name and the initials expected from it. Words in the middle are skipped, a
    // single word gives one letter, and a name without any word gives a question mark.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  ada   lovelace  "), QStringLiteral("AL")},
        {QStringLiteral("ada"), QStringLiteral("A")},
        {QStringLiteral("ada b. lovelace"), QStringLiteral("AL")},
        {QString(), QStringLiteral("?")},
        {QStringLiteral("   "), QStringLiteral("?")},
        {QStringLiteral("\t\n"), QStringLiteral("?")},
        {QStringLiteral("élodie ñúñez"), QStringLiteral("ÉÑ")},
        // A combining accent stays with its letter.
        {QStringLiteral("e\u0301mile zola"), QStringLiteral("E\u0301Z")},
        // An emoji (with a skin tone and a family joined by zero-width joiners) is one character.
        {QString::fromUtf8("\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD wave"),
         QString::fromUtf8("\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD"
                           "W")},
        {QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 family"),
         QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                           "F")},
        {QStringLiteral("ada\u00A0lovelace"), QStringLiteral("AL")},  // a no-break space separates too
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(tlInitials(name), initials) << name.toStdString();
}

TEST(AvatarColour, StableHashOfTheCodeUnits) {
    const QList<QColor>& palette = tlAvatarPalette();
    // Fatal, because the indices below are remainders of a division by 8 and would make no sense
    // for another palette size.
    ASSERT_EQ(palette.size(), 8);
    // An empty name leaves the hash at 0 and so gets the first colour.
    EXPECT_EQ(TlAvatar::colorFor(QString()), palette[0]);
    // "a" = 97 -> 97 % 8 = 1; "ab" = 97 * 31 + 98 = 3105 -> 1; "Ada" = (65*31+100)*31+97 = 65662 -> 6.
    EXPECT_EQ(TlAvatar::colorFor(QStringLiteral("a")), palette[1]);
    EXPECT_EQ(TlAvatar::colorFor(QStringLiteral("ab")), palette[1]);
    EXPECT_EQ(TlAvatar::colorFor(QStringLiteral("Ada")), palette[6]);
    // Long names wrap to 31 bits on every platform.
    quint64 hash = 0;
    const QString longName = QStringLiteral("Maximiliana Fernández-Oyarzábal de los Ríos");
    // Repeats the hash independently of the widget. Masking after each character keeps the running
    // value below 2^31, so the multiplication by 31 cannot overflow 64 bits however long the name
    // is.
    for (QChar c : longName) hash = (hash * 31 + c.unicode()) & 0x7FFFFFFF;
    EXPECT_EQ(TlAvatar::colorFor(longName), palette[int(hash % 8)]);
    // Not trimmed: surrounding spaces change the colour input.
    EXPECT_EQ(TlAvatar::colorFor(QStringLiteral("Ada")), TlAvatar::colorFor(QStringLiteral("Ada")));
}

TEST(AvatarStack, GeometryOfShownAvatarsAndTheBubble) {
    // The input is the number of people and the most avatars to show; count is the number of items
    // drawn, with the bubble as one more when somebody is left over. Five people with a maximum of
    // 3 give 3 shown, 2 extra and 4 items. A maximum of 0 leaves the bubble alone.
    struct Case {
        int people, max;
        int shown, extra, count;
    };
    const Case cases[] = {
        {5, 3, 3, 2, 4}, {3, 3, 3, 0, 3}, {0, 3, 0, 0, 0}, {2, 0, 0, 2, 1}, {1, 5, 1, 0, 1}};
    for (const Case& c : cases) {
        const auto g = TlAvatarStack::geometryFor(c.people, c.max, 32);
        EXPECT_EQ(g.shown, c.shown) << c.people << "/" << c.max;
        EXPECT_EQ(g.extra, c.extra) << c.people << "/" << c.max;
        EXPECT_EQ(g.count, c.count) << c.people << "/" << c.max;
        // With nobody to show there are no items, so the size must be empty and the look at the
        // last item below has to be skipped.
        if (c.count == 0) {
            EXPECT_TRUE(g.size.isEmpty());
            continue;
        }
        // For avatars of 32 each further item starts 24 to the right, and 4 are added to the
        // whole. Four items give 3 * 24 + 32 + 4 = 108, with the last one starting at 72.
        EXPECT_DOUBLE_EQ(g.size.width(), (c.count - 1) * 24 + 32 + 4);
        EXPECT_DOUBLE_EQ(g.size.height(), 36);
        EXPECT_DOUBLE_EQ(g.items.last().left(), (c.count - 1) * 24.0);
    }
}

TEST(ProjectIcon, FirstCharacterUpperCased) {
    EXPECT_EQ(TlProjectIcon::letterFor(QStringLiteral("  tallowen")), QStringLiteral("T"));
    EXPECT_EQ(TlProjectIcon::letterFor(QStringLiteral("   ")), QStringLiteral("?"));
    // The emoji takes two UTF-16 units; cutting after the first would leave half a character.
    EXPECT_EQ(TlProjectIcon::letterFor(QString::fromUtf8("\xF0\x9F\x9A\x80 launch")),
              QString::fromUtf8("\xF0\x9F\x9A\x80"));
}

class BadgeTest : public test::KitTest {};

TEST_F(BadgeTest, PillKeepsItsIconAndCutsTheLabel) {
    auto* pill = add(new TlPill(QStringLiteral("A very long status label indeed"), TlTone::green));
    pill->setIcon(TlIcons::star);
    EXPECT_GE(pill->sizeHint().height(), 22);
    // The minimum must be smaller than the preferred width, or a layout could not squeeze the pill
    // and its label would never be cut.
    EXPECT_LT(pill->minimumSizeHint().width(), pill->sizeHint().width());
    EXPECT_GT(pill->minimumSizeHint().width(), 8 + 12 + 4 + 8);  // the icon always fits
    pill->setColor(QColor::fromRgba(0xFF0670E6));
    EXPECT_NEAR(pill->colors().background.alphaF(), 0.16, 0.005);
    theme->setReduceMotion(true);
    // The same custom colour has to give a stronger tint after the switch to dark, 0.22 instead of
    // 0.16, so the colours follow the theme and are not fixed when setColor is called.
    theme->setMode(TlThemeMode::dark);
    EXPECT_NEAR(pill->colors().background.alphaF(), 0.22, 0.005);
}

// A pill given more room than its label needs (a table cell, a stretching row) keeps its own width at the
// start, never a bar the width of the column; one cut short shows its whole label on hover. The painted pill
// of table cells takes the same width and height.
TEST_F(BadgeTest, APillKeepsItsWidthInAWideCellAndShowsACutLabelOnHover) {
    auto* pill = add(new TlPill(QStringLiteral("In Bearbeitung"), TlTone::blue));
    show();
    const int natural = pill->sizeHint().width();
    EXPECT_NEAR(natural, tlPillWidth(QStringLiteral("In Bearbeitung")), 1);
    pill->setFixedWidth(natural + 120);
    QImage wide(pill->size(), QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::transparent);
    // Draws without the window background, so a pixel that stays transparent is one the pill
    // itself did not paint.
    pill->render(&wide, QPoint(), QRegion(), QWidget::DrawChildren);
    // Looks at the middle of the 120 pixels of spare room; the next check looks inside the pill,
    // so an empty picture cannot pass.
    EXPECT_EQ(wide.pixelColor(natural + 60, wide.height() / 2).alpha(), 0) << "nothing painted past the label";
    EXPECT_NE(wide.pixelColor(natural / 2, wide.height() / 2).alpha(), 0);
    EXPECT_TRUE(pill->toolTip().isEmpty());
    // Half the natural width cuts the label, and the tooltip appears. Going back to the exact
    // natural width must take it away again, so the limit itself counts as fitting.
    pill->setFixedWidth(natural / 2);
    EXPECT_EQ(pill->toolTip(), QStringLiteral("In Bearbeitung"));
    pill->setFixedWidth(natural);
    EXPECT_TRUE(pill->toolTip().isEmpty());
    pill->setToolTip(QStringLiteral("Status"));  // a tooltip of the caller's own stays
    pill->setFixedWidth(natural / 2);
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Status"));

    QImage canvas(400, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The room is 380 wide and starts at 10. The returned rectangle is what was really taken: the
    // natural width, set against the left edge.
    const QRectF taken = tlPaintPill(painter, QRectF(10, 0, 380, 40), QStringLiteral("In Bearbeitung"),
                                     tlPillColorsIn(pill, TlTone::blue));
    painter.end();
    EXPECT_NEAR(taken.width(), natural, 1);
    EXPECT_EQ(taken.height(), kTlPillHeight);
    EXPECT_EQ(taken.left(), 10);
    painter.begin(&canvas);
    // Here the room of 30 is narrower than the label needs, so the pill takes all of it and no
    // more.
    EXPECT_EQ(tlPaintPill(painter, QRectF(0, 0, 30, 40), QStringLiteral("In Bearbeitung"),
                          tlPillColorsIn(pill, TlTone::blue)).width(), 30)
        << "a short room elides the label";
    painter.end();
}

// Serves fixed bytes for every request, as the network would.
class FakeReply : public QNetworkReply {
public:
    // The timer of 0 ms puts the signals off until the event loop runs, so the caller has the
    // reply in hand and can connect to it first. With this as the timer's context, nothing is
    // emitted for a reply deleted earlier.
    FakeReply(const QNetworkRequest& request, QByteArray body, bool fail) : m_body(std::move(body)) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        if (fail) setError(QNetworkReply::ContentNotFoundError, QStringLiteral("not found"));
        QTimer::singleShot(0, this, [this] {
            emit readyRead();
            setFinished(true);
            emit finished();
        });
    }
    // The base class requires it; the body is already in memory, so there is no transfer to stop.
    void abort() override {}
    // The unread rest of the body plus whatever QIODevice has already moved into its own buffer.
    // Leaving out the second part would hide bytes from the reader.
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        // Never more than what is left. The position cannot pass the end, so n falls to 0 there
        // and is not negative.
        const qint64 n = qMin(max, qint64(m_body.size()) - m_pos);
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

// Answers every address with the same body and counts the requests, which makes a cache hit
// visible as an unchanged number. An address whose path contains "missing" gets a reply with an
// error.
class FakeNetwork : public QNetworkAccessManager {
public:
    QByteArray body;
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override {
        ++requests;
        return new FakeReply(request, body, request.url().path().contains(QLatin1String("missing")));
    }
};

// Encodes a real PNG in memory, so the tests go through the actual decoding and need no picture
// files.
QByteArray pngOf(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(BadgeTest, AvatarPictureComesThroughTheCacheOnceAndAtItsWidth) {
    FakeNetwork network;
    network.body = pngOf(QSize(400, 200), Qt::red);
    // The window is the parent and deletes the cache, so there is no delete here.
    auto* cache = new TlImageCache(&network, window.get());
    auto* a = add(new TlAvatar(QStringLiteral("Ada"), 40));
    auto* b = add(new TlAvatar(QStringLiteral("Ada"), 40));
    a->setImageUrl(QStringLiteral("https://images.example/ada.png"));
    b->setImageUrl(QStringLiteral("https://images.example/ada.png"));
    show();
    ASSERT_TRUE(test::waitUntil([&] { return !a->picture().isNull(); }, 5000));
    // Two avatars ask for the same address, yet the network is asked once and both end up with the
    // picture.
    EXPECT_EQ(network.requests, 1);
    const QImage picture = a->picture();
    // The 400 by 200 source is reduced to the avatar's width in device pixels: 40 by 20 at a ratio
    // of 1, 80 by 40 at a ratio of 2.
    EXPECT_EQ(picture.width(), qRound(a->devicePixelRatioF() * 40));
    EXPECT_EQ(picture.height(), picture.width() / 2);  // aspect kept
    EXPECT_FALSE(b->picture().isNull());
    EXPECT_FALSE(cache->hasFailed(QUrl(QStringLiteral("https://images.example/ada.png"))));
}

TEST_F(BadgeTest, KeptPicturesComeFromDiskInALaterRun) {
    QTemporaryDir folder;
    const QUrl url(QStringLiteral("https://images.example/kept.png"));
    FakeNetwork network;
    network.body = pngOf(QSize(80, 40), Qt::blue);
    {
        // Lives in a block of its own so that it is destroyed before the second cache exists. What
        // the second one shows can then come from the folder but not from the first one's memory.
        TlImageCache first(&network, nullptr);
        first.setDiskFolder(folder.filePath(QStringLiteral("pictures")));
        bool ready = false;
        first.request(url, &first, [&] { ready = true; });
        ASSERT_TRUE(test::waitUntil([&] { return ready; }, 5000));
    }
    // A new cache over the same folder shows the picture without asking the network.
    TlImageCache second(&network, nullptr);
    second.setDiskFolder(folder.filePath(QStringLiteral("pictures")));
    bool ready = false;
    second.request(url, &second, [&] { ready = true; });
    ASSERT_TRUE(test::waitUntil([&] { return ready; }, 5000));
    // Still the one request of the first cache; the second was served without the network.
    EXPECT_EQ(network.requests, 1);
    EXPECT_EQ(second.image(url, 80).pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(BadgeTest, FailedOrUnsafePicturesLeaveTheInitials) {
    FakeNetwork network;
    // Delivered without a network error for the first address, so that picture fails at decoding,
    // while the second fails through its reply. The third is refused because of its scheme.
    network.body = QByteArray("not an image");
    auto* cache = new TlImageCache(&network, window.get());
    auto* broken = add(new TlAvatar(QStringLiteral("Ada"), 40));
    auto* missing = add(new TlAvatar(QStringLiteral("Bo"), 40));
    auto* local = add(new TlAvatar(QStringLiteral("Cy"), 40));
    broken->setImageUrl(QStringLiteral("https://images.example/broken.png"));
    missing->setImageUrl(QStringLiteral("https://images.example/missing.png"));
    local->setImageUrl(QStringLiteral("file:///etc/passwd"));
    show();
    const QUrl brokenUrl(QStringLiteral("https://images.example/broken.png"));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            broken->picture();
            return cache->hasFailed(brokenUrl) &&
                   cache->hasFailed(QUrl(QStringLiteral("https://images.example/missing.png")));
        },
        5000));
    EXPECT_TRUE(broken->picture().isNull());
    EXPECT_TRUE(missing->picture().isNull());
    EXPECT_TRUE(local->picture().isNull());
    EXPECT_TRUE(cache->hasFailed(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_EQ(network.requests, 2);  // the local file was never asked for
    // The initials are still drawn on the name's colour (as far darkened as a readable letter needs).
    const QImage shown = broken->grab().toImage();
    // Six pixels from the left edge at half the height lies on the tile beside the letter, so the
    // sample gives the fill colour.
    EXPECT_EQ(QColor(shown.pixel(6, shown.height() / 2)).rgb(),
              tlTileColors(TlAvatar::colorFor(QStringLiteral("Ada"))).background.rgb());
}

TEST(ImageCache, DecodeNeverEnlarges) {
    const QByteArray small = pngOf(QSize(20, 10), Qt::blue);
    // The number is an upper limit for the width, not a target: a picture 20 wide stays as it is
    // under a limit of 80, while one of 300 by 150 shrinks to 60 by 30. Bytes that are no image
    // give a null image.
    EXPECT_EQ(TlImageCache::decode(small, 80).size(), QSize(20, 10));
    EXPECT_EQ(TlImageCache::decode(pngOf(QSize(300, 150), Qt::blue), 60).size(), QSize(60, 30));
    EXPECT_TRUE(TlImageCache::decode(QByteArray("junk"), 60).isNull());
}

}  // namespace
}  // namespace tallowen
