// deskExport with the save dialog replaced: dated names, the notices, empty and cancelled exports, a
// failed write, the captured picture, the picture menu and the paged PDF drawn strip by strip.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_progress.h"
#include "desktop/utils/desk_export.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = new QWidget;
        host = new TlNoticeHost(page);
        new TlTheme(host);
        host->resize(640, 480);
        host->QWidget::show();
        tlSetClock(host, &clock);
        setDeskSaveDialog([this](QWidget*, QString fileName, QString mimeType) -> QCoro::Task<std::optional<QString>> {
            asked.append({fileName, mimeType});
            if (!answer) co_return std::nullopt;
            co_return dir.filePath(*answer);
        });
    }
    void TearDown() override {
        setDeskSaveDialog({});
        tlSetClock(host, nullptr);
        delete host;
    }
    static DeskBuildAction bytes(QByteArray data) {
        return [data]() -> QCoro::Task<QByteArray> { co_return data; };
    }
    QString notice() const { return host->hasNotice() ? host->noticeText() : QString(); }

    QTemporaryDir dir;
    // Tuesday 4 March 2025, a minute before midnight, local time.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(23, 59), Qt::LocalTime).toUTC()};
    QWidget* page = nullptr;
    TlNoticeHost* host = nullptr;
    QList<std::pair<QString, QString>> asked;
    std::optional<QString> answer = QStringLiteral("saved.bin");
};

TEST_F(ExportTest, NameCarriesTheDateTheExportStarted) {
    // The build takes two minutes: the file is still named after the day it started.
    DeskBuildAction slow = [this]() -> QCoro::Task<QByteArray> {
        co_await clock.delay(120000);
        co_return QByteArray("a;b\n");
    };
    auto running = deskExport(page, slow, QStringLiteral("time-logs"), DeskExportFlags{.csv = true});
    clock.advance(120000);
    test::waitFor(std::move(running));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], std::pair(QStringLiteral("time-logs-2025-03-04.csv"), QStringLiteral("text/csv")));
    QFile written(dir.filePath("saved.bin"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "a;b\n");
    EXPECT_EQ(notice(), "Export saved");
}

TEST_F(ExportTest, FlagsPickTheTypeAndEmptyBytesSaveNothing) {
    test::waitFor(deskExport(page, bytes("png"), QStringLiteral("chart"), DeskExportFlags{.csv = true, .png = true}));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], std::pair(QStringLiteral("chart-2025-03-04.png"), QStringLiteral("image/png")));
    host->dismiss();

    asked.clear();
    test::waitFor(deskExport(page, bytes({}), QStringLiteral("chart")));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(host->hasNotice() && !host->isLeaving());
}

TEST_F(ExportTest, AnEmptyReplyThatIsAFileIsSavedAsOne) {
    // The time entries export of a period without entries: the service's file is empty, and saved so.
    QFile old(dir.filePath("saved.bin"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    test::waitFor(deskExport(page, bytes({}), QStringLiteral("time-entries"), DeskExportFlags{.csv = true, .emptyIsFile = true}));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], std::pair(QStringLiteral("time-entries-2025-03-04.csv"), QStringLiteral("text/csv")));
    QFile written(dir.filePath("saved.bin"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray());
    EXPECT_EQ(notice(), "Export saved");
}

TEST_F(ExportTest, CancelIsSilentAndFailuresAreNotices) {
    answer.reset();
    test::waitFor(deskExport(page, bytes("x"), QStringLiteral("members-report")));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "members-report-2025-03-04.xlsx");
    EXPECT_FALSE(host->hasNotice());

    // A place that cannot be written: an error notice, and the export still completes.
    answer = QStringLiteral("missing-folder/file.xlsx");
    EXPECT_NO_THROW(test::waitFor(deskExport(page, bytes("x"), QStringLiteral("members-report"))));
    EXPECT_TRUE(host->hasNotice());
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing-folder/file.xlsx")));

    DeskBuildAction failing = []() -> QCoro::Task<QByteArray> {
        throw ServerException();
        co_return QByteArray();
    };
    host->dismiss();
    EXPECT_NO_THROW(test::waitFor(deskExport(page, failing, QStringLiteral("members-report"))));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
}

TEST_F(ExportTest, CaptureRendersTheMarkedBoxAtTwiceItsSize) {
    auto key = std::make_shared<DeskBoundaryKey>();
    EXPECT_TRUE(deskCapturePng(key.get()).isEmpty());  // marks nothing
    auto* layout = new QVBoxLayout(page);
    auto* card = new DeskChartCard(key, {new TlLabel(QStringLiteral("A chart"))});
    layout->addWidget(card);
    layout->addWidget(new DeskPngMenu(key, QStringLiteral("velocity")));
    page->show();
    QCoreApplication::processEvents();
    const QByteArray png = deskCapturePng(key.get());
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(deskPngSize(png), card->boundary()->size() * 2);
    // The picture is the box drawn whole, though it is written a band of rows at a time.
    QImage whole(card->boundary()->size() * 2, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(2);
    whole.fill(Qt::transparent);
    card->boundary()->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected = whole.convertToFormat(QImage::Format_ARGB32);
    expected.setDevicePixelRatio(1);
    EXPECT_TRUE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32) == expected);
    DeskBoundaryKey other;
    other.attach(card);  // not a render boundary
    EXPECT_TRUE(deskCapturePng(&other).isEmpty());

    auto* menu = page->findChild<DeskPngMenu*>();
    ASSERT_EQ(menu->DeskMenuChip::children().size(), 1);
    EXPECT_EQ(menu->DeskMenuChip::children()[0].label, "Image (PNG)");
    menu->exportPng();
    // The picture is drawn band by band between turns of the event loop and compressed on a worker.
    ASSERT_TRUE(test::waitUntil([&] { return !asked.isEmpty(); }, 10000));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "velocity-2025-03-04.png");
    for (int i = 0; i < 20 && !host->hasNotice(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(notice(), "Export saved");
}

TEST_F(ExportTest, APictureMadeWhileTheWindowPaintsFollowsItsProgressAndCancels) {
    // A card 1,500 rows high: at twice its size, a dozen bands of rows.
    auto key = std::make_shared<DeskBoundaryKey>();
    auto* layout = new QVBoxLayout(page);
    auto* tall = new TlProgressBar(0.6, 12);
    tall->setFixedSize(300, 1500);
    auto* card = new DeskChartCard(key, {tall});
    layout->addWidget(card);
    page->show();
    QCoreApplication::processEvents();
    const QByteArray whole = deskCapturePng(key.get());
    ASSERT_FALSE(whole.isEmpty());

    // The same picture, reported band by band up to the whole.
    QList<double> reported;
    const QByteArray made = test::waitFor(
        deskCapturePngAsync(key, {.progressed = [&](double f) { reported.append(f); }, .cancelled = {}}));
    EXPECT_EQ(made, whole);
    ASSERT_GT(reported.size(), 4);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_DOUBLE_EQ(reported.last(), 1.0);

    // Its notice: shown with the share made and Cancel, which stops the capture with nothing to save.
    const DeskCaptureNotice notice(page, 0);
    const DeskCaptureProgress progress = notice.progress();
    QStringList seen;
    bool clicked = false;
    const QByteArray cancelled = test::waitFor(deskCapturePngAsync(
        key, {.progressed =
                  [&](double f) {
                      progress.progressed(f);
                      seen.append(this->notice());
                      if (clicked || seen.size() < 2) return;
                      for (auto* button : host->card()->findChildren<QAbstractButton*>()) {
                          if (button->text() == u"Cancel") {
                              clicked = true;
                              button->click();
                          }
                      }
                  },
              .cancelled = progress.cancelled}));
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(cancelled.isEmpty());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith(u"Preparing the picture… ")) << seen[0].toStdString();
    EXPECT_NE(seen[0], seen[1]);  // the share moved on in the notice on screen
    EXPECT_TRUE(seen[1].endsWith(u"%"));

    // Without a cancel the notice goes at the end, and a widget gone meanwhile leaves nothing to save.
    const DeskCaptureNotice finished(page, 0);
    EXPECT_EQ(test::waitFor(deskCapturePngAsync(key, finished.progress())), whole);
    EXPECT_TRUE(!host->hasNotice() || host->isLeaving());
    bool deleted = false;
    const QByteArray gone = test::waitFor(deskCapturePngAsync(key, {.progressed = [&](double) {
        if (!deleted) delete card;
        deleted = true;
    }, .cancelled = {}}));
    EXPECT_TRUE(gone.isEmpty());
}

TEST_F(ExportTest, ACaptureDrawsAChartJustMadeAtRest) {
    // A bar made a moment ago is still growing in on screen; the picture and the paged PDF show it full.
    const QColor fill(220, 20, 20);
    const auto capture = [&](bool paged) {
        auto key = std::make_shared<DeskBoundaryKey>();
        auto* bar = new TlProgressBar(1.0, 12);
        bar->setColor(fill);
        bar->setFixedWidth(300);
        auto* card = new DeskChartCard(key, {bar});
        auto* layout = page->layout() ? static_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);
        layout->addWidget(card);
        page->resize(400, 300);
        page->show();
        QCoreApplication::processEvents();  // painted once: the entrance starts
        EXPECT_LT(bar->shownValue(), 0.5);
        const QByteArray bytes = paged ? deskCapturePagedPdf(key.get(), std::nullopt, {QStringLiteral("Acme")})
                                       : deskCapturePng(key.get());
        EXPECT_DOUBLE_EQ(bar->shownValue(), 1.0);
        QImage image;
        if (paged) {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument pdf;
            pdf.load(&buffer);
            if (pdf.status() != QPdfDocument::Status::Ready) return false;
            image = pdf.render(0, QSize(595, 842));
        } else {
            image = QImage::fromData(bytes, "PNG");
            // The bar's right end, where only a full bar is filled.
            const QPoint end = bar->mapTo(card->boundary(), QPoint(bar->width() - 8, bar->height() / 2)) * 2;
            const QColor c = image.pixelColor(end);
            delete card;
            return qAbs(c.red() - fill.red()) < 16 && qAbs(c.green() - fill.green()) < 16;
        }
        delete card;
        // The longest filled run of a row: the bar is 300 of the box's 400 px, more than 150 pt on the page.
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                run = c.red() > 180 && c.green() < 60 && c.blue() < 60 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest > 150;
    };
    EXPECT_TRUE(capture(false)) << "picture";
    EXPECT_TRUE(capture(true)) << "paged PDF";
}

// A box 500 px wide and 3000 px tall: white, a green band over rows 640-660 (where the first page ends)
// and a blue band over the last 100 rows.
class BandedBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, 640, width(), 20), Qt::green);
        p.fillRect(QRect(0, height() - 100, width(), 100), Qt::blue);
    }
};

TEST(PagedCapture, TallBoxIsDrawnPageByPageWithoutGapsOrRepeats) {
    auto key = std::make_shared<DeskBoundaryKey>();
    EXPECT_TRUE(deskCapturePagedPdf(key.get(), std::nullopt, {QStringLiteral("Acme")}).isEmpty());
    BandedBox box;
    DeskBoundaryKey::markBoundary(&box);
    key->attach(&box);
    box.resize(500, 3000);
    box.show();
    QCoreApplication::processEvents();

    QByteArray bytes = deskCapturePagedPdf(key.get(), std::nullopt, {QStringLiteral("Acme"), QStringLiteral("Q1")});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "Acme Q1");
    // 3000 px at 200 mm wide are 3401.6 pt: 734.2 on the first page, 785.2 on each later one.
    ASSERT_EQ(pdf.pageCount(), 5);
    // What the page shows at the middle of row `y` (one pixel a point; rendering may be off by a shade).
    const auto colour = [&](int page, int y) {
        const QColor c = pdf.render(page, QSize(595, 842)).pixelColor(300, y);
        if (c.alpha() < 128) return QStringLiteral("nothing");
        if (c.red() > 240 && c.green() > 240 && c.blue() > 240) return QStringLiteral("white");
        if (c.green() > 240 && c.red() < 16 && c.blue() < 16) return QStringLiteral("green");
        if (c.blue() > 240 && c.red() < 16 && c.green() < 16) return QStringLiteral("blue");
        return c.name();
    };
    // The green band runs out of the first page's bottom (y 805 to 813) and into the second's top (to y 37).
    EXPECT_EQ(colour(0, 809), "green");
    EXPECT_EQ(colour(0, 790), "white");
    EXPECT_EQ(colour(1, 32), "green");
    EXPECT_EQ(colour(1, 45), "white");
    // The last page holds the last 275 rows: the blue band from y 227 to 340, nothing below.
    EXPECT_EQ(colour(4, 150), "white");
    EXPECT_EQ(colour(4, 280), "blue");
    EXPECT_EQ(colour(4, 336), "blue");
    EXPECT_EQ(colour(4, 400), "nothing");
}

}  // namespace
}  // namespace tallowen
