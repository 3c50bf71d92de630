// deskExport with the save dialog replaced: dated names, the notices, empty and cancelled exports, a
// failed write, the captured picture and the picture menu.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "desktop/utils/desk_export.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"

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
    DeskBoundaryKey other;
    other.attach(card);  // not a render boundary
    EXPECT_TRUE(deskCapturePng(&other).isEmpty());

    auto* menu = page->findChild<DeskPngMenu*>();
    ASSERT_EQ(menu->DeskMenuChip::children().size(), 1);
    EXPECT_EQ(menu->DeskMenuChip::children()[0].label, "Image (PNG)");
    menu->exportPng();
    for (int i = 0; i < 20 && asked.isEmpty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "velocity-2025-03-04.png");
    for (int i = 0; i < 20 && !host->hasNotice(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(notice(), "Export saved");
}

}  // namespace
}  // namespace tallowen
