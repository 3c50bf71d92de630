// The insights tab's pieces and its export: the card grid's columns around 760 px, the breakdowns'
// order and empty bars, and the PDF of a tall segment drawn in the light theme, saved under the
// segment's dated name or cancelled without a notice.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QScrollArea>

#include "core/state/clock_provider.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_progress.h"
#include "desktop/pages/project/insights/desk_project_insights.h"
#include "desktop/pages/project/insights/insights_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/insights/presentation/breakdown_card.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Checks the grid's arithmetic and the breakdown helpers as plain functions along with the widgets
// that use them, then runs whole PDF exports over scripted replies. For the exports a fixed clock
// supplies the date in the file name, and a replaced save dialog records what it was asked and
// returns a path or nothing. Control passes from exportPdf through that dialog until exporting()
// is false again; then the tests read the notice and, where one was saved, the file.
TEST(InsightsCards, ColumnsAroundSevenHundredSixty) {
    const struct {
        int width, count, columns;
    } table[] = {
        {760, 4, 4}, {759, 4, 2}, {760, 2, 2}, {759, 2, 1}, {759, 1, 1}, {759, 3, 2}, {1200, 3, 3}, {300, 4, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.width << " px, " << row.count << " cards");
        EXPECT_EQ(insightsCardColumns(row.width, row.count), row.columns);
    }
    // Four cards have three gaps of 16 px between them: 760 - 48 = 712, so each card is 178 px
    // wide.
    EXPECT_EQ(insightsCardWidth(760, 4), (760 - 3 * 16) / 4);
    EXPECT_EQ(insightsCardWidth(759, 1), 759);

    // Four cards below 760 px form two rows of two, from 760 px one row.
    QList<QWidget*> cards;
    for (int i = 0; i < 4; ++i) {
        auto* card = new QWidget;
        card->setFixedHeight(50);
        cards << card;
    }
    InsightsCards grid(cards);
    grid.resize(759, 200);
    grid.show();
    EXPECT_EQ(grid.heightForWidth(759), 50 + 16 + 50);
    // The third card opens the second row at y = 50 + 16 = 66. Its width is 743 / 2 = 371, the
    // half pixel being dropped by the integer division.
    EXPECT_EQ(cards[2]->geometry(), QRect(0, 66, (759 - 16) / 2, 50));
    grid.resize(760, 200);
    EXPECT_EQ(grid.heightForWidth(760), 50);
    // Three cards and three gaps lie before the fourth: 3 * 194 = 582, and 582 + 178 ends exactly
    // at 760.
    EXPECT_EQ(cards[3]->geometry().left(), 3 * (178 + 16));
}

TEST(InsightsBreakdown, PrioritiesReversedAndZeroCountsKeptInTheLegend) {
    const QList<BreakdownItem> priorities{{"#0f0", 1, "low"}, {"#ff0", 2, "medium"}, {"#f00", 3, "high"}};
    QStringList order;
    for (const BreakdownItem& item : BreakdownCard::priorityLines(priorities)) order << item.name;
    EXPECT_EQ(order, QStringList({"high", "medium", "low"}));

    const QList<BreakdownItem> zero{{"#aaa", 0, "To do"}, {std::nullopt, 0, "Done"}};
    // A zero count gets no segment, so a list of zeros leaves the bar empty, while the label still
    // names each entry with its 0.
    EXPECT_TRUE(BreakdownCard::stackedSegments(zero).isEmpty());
    EXPECT_EQ(BreakdownCard::stackedLabel(zero), "To do 0, Done 0");
    const QList<BreakdownItem> some{{"#aaa", 2, "To do"}, {std::nullopt, 0, "Review"}, {"#0f0", 1, "Done"}};
    // "Review" with 0 drops out, which leaves two segments for three entries.
    EXPECT_EQ(BreakdownCard::stackedSegments(some).size(), 2);

    // Every legend entry shows, zero counts too; the priority bars are empty when every count is 0.
    BreakdownCard status(QStringLiteral("Status"), AsyncValue<QList<BreakdownItem>>::data(zero), true);
    QStringList texts;
    for (QLabel* label : status.findChildren<QLabel*>()) texts << label->text();
    // Exactly one "0" for each of the two entries; a further label showing 0, such as a total,
    // would fail here.
    EXPECT_EQ(texts.count(QStringLiteral("0")), 2);
    BreakdownCard bars(QStringLiteral("Priority"), AsyncValue<QList<BreakdownItem>>::data(zero), false);
    for (TlProgressBar* bar : bars.findChildren<TlProgressBar*>()) EXPECT_EQ(bar->value(), 0.0);
}

class InsightsExportTest : public test::ProjectsFixture {
protected:
    void SetUp() override {
        Container::Options options = test::scriptedScope(transport, {.cache = cache});
        // The override is a factory: each time the controller is built it makes a new ScriptedAuth
        // from the values captured here.
        options.overrides.push_back(authControllerProvider.overrideWith(
            [user = authUser, builds = authBuilds] { return std::make_unique<test::ScriptedAuth>(user, builds); }));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // The options are moved into the container, so all overrides have to be in place before
        // this line.
        container = std::make_unique<Container>(std::move(options));

        const QByteArray empty = R"({"done": true, "body": []})";
        QByteArray rows;
        // 150 rows make the tasks segment far taller than one page, which is what forces the PDF
        // onto several.
        for (int i = 0; i < 150; ++i) {
            // A comma goes before each row but the first, to keep the array valid JSON.
            if (i) rows += ',';
            rows += R"({"id": "t)" + QByteArray::number(i) + R"(", "name": "Overdue task )" + QByteArray::number(i) +
                    R"(", "status_name": "To do", "status_color": "#94a3b8", "days_overdue": 3})";
        }
        const QString base = QStringLiteral("/api/v1/project-insights/");
        transport->on("GET", base + "overdue-tasks/p1", FakeReply::json(200, R"({"done": true, "body": [)" + rows + "]}"));
        for (const char* word : {"overlogged-tasks/p1", "early-tasks/p1", "late-tasks/p1", "status-overview/p1",
                                 "priority-overview/p1"})
            transport->on("GET", base + QLatin1String(word), FakeReply::json(200, empty));

        host = new TlNoticeHost;
        theme = new TlTheme(host);
        // The page around the tab is dark, so light colours in the PDF can only come from the
        // export's own theme.
        theme->setMode(TlThemeMode::dark);
        tab = new DeskProjectInsights(scope(), QStringLiteral("p1"));
        host->resize(1000, 700);
        // From here on the host is the tab's parent and deletes it, which is why TearDown deletes
        // only the host.
        tab->setParent(host);
        tab->setGeometry(0, 0, 1000, 700);
        // The qualified name makes this the widget's own show, whatever TlNoticeHost declares
        // under that name.
        host->QWidget::show();
        // Takes the place of a dialog that would wait for a person. Each call is recorded before
        // the answer is looked at, so a cancelled save counts as asked too.
        setDeskSaveDialog([this](QWidget*, QString fileName, QString mimeType) -> QCoro::Task<std::optional<QString>> {
            asked.append({fileName, mimeType});
            if (!answer) co_return std::nullopt;
            co_return dir.filePath(*answer);
        });
    }
    void TearDown() override {
        // The handler has captured this fixture, so it is cleared before the fixture goes.
        setDeskSaveDialog({});
        delete host;
    }
    void exportAndWait() {
        tab->exportPdf();
        // Both conditions are needed: exporting() may still be false before the export has begun,
        // and the dialog is asked before the file is written.
        settleUntil([&] { return !asked.isEmpty() && !tab->exporting(); });
        settle();
    }
    QString notice() const { return host->hasNotice() ? host->noticeText() : QString(); }

    // Friday 7 March 2025, noon local time.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::LocalTime).toUTC()};
    TlNoticeHost* host = nullptr;
    TlTheme* theme = nullptr;
    DeskProjectInsights* tab = nullptr;
    QList<std::pair<QString, QString>> asked;
    // The file name the dialog answers with, inside dir; without a value the dialog counts as
    // cancelled.
    std::optional<QString> answer = QStringLiteral("out.pdf");
};

TEST_F(InsightsExportTest, TallSegmentBecomesALightMultiPagePdfUnderItsDatedName) {
    tab->setSegment(DeskProjectInsights::Segment::tasks);
    // The number of labels serves as the sign that the 150 rows are built, so the export does not
    // catch the segment while it is loading.
    settleUntil([&] { return tab->findChildren<QLabel*>().size() > 300; });
    exportAndWait();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], std::pair(QStringLiteral("Tasks 2025-03-07.pdf"), QStringLiteral("application/pdf")));
    EXPECT_EQ(notice(), "Export saved");
    QFile file(dir.filePath("out.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The buffer works on bytes without a copy, and the document reads from the buffer. Declared
    // in this order, the document is destroyed first and the bytes last.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    EXPECT_GT(pdf.pageCount(), 2);
    // As many pages as the segment's full height needs at 200 mm wide, the last one with content at its top.
    QWidget* body = tab->findChild<QScrollArea*>()->widget();
    // A layout that wraps has a height only for a given width; otherwise the minimum size hint
    // gives the full height, including what is scrolled out of view.
    const int full = body->hasHeightForWidth() ? body->heightForWidth(body->width()) : body->minimumSizeHint().height();
    // The height is scaled by the same ratio as the width before it is cut into pages, so the
    // expected count follows the content and is not a fixed number.
    EXPECT_EQ(pdf.pageCount(), deskPagedPdfSlices(full * desk_pdf::kContentWidth / body->width()).size());
    const QImage last = pdf.render(pdf.pageCount() - 1, QSize(595, 842));
    // Row 30 of 842 lies close to the upper edge; full opacity there means that something was
    // painted.
    EXPECT_EQ(last.pixelColor(300, 30).alpha(), 255);
    // Without the project's detail the name stays empty between the dashes.
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "Insights -  - Tasks 2025-03-07");
    // The segment was drawn in the light theme: the second page's content is light, not the dark page's.
    const QImage page = pdf.render(1, QSize(300, 424));
    // qGray runs from 0 for black to 255 for white, and the point checked is the middle of the
    // page.
    EXPECT_GT(qGray(page.pixel(150, 212)), 200);
    // The page itself went back to its own theme.
    EXPECT_TRUE(TlTheme::of(tab->findChild<QScrollArea*>()->widget()).isDark());
    EXPECT_FALSE(tab->exporting());
}

TEST_F(InsightsExportTest, CancelledSaveShowsNothing) {
    answer.reset();
    settle();
    exportAndWait();
    ASSERT_EQ(asked.size(), 1);
    // No segment was chosen in this test, so the name comes from the one the tab starts with.
    EXPECT_EQ(asked[0].first, "Overview 2025-03-07.pdf");
    EXPECT_EQ(notice(), QString());
    EXPECT_FALSE(tab->exporting());
}

}  // namespace
}  // namespace tallowen
