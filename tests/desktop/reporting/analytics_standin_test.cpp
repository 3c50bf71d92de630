// The velocity and cumulative flow pages against the stand-in, rendered to PNG: the default template, the
// exports (the Excel request with the chart's picture, the local CSV, PNG, PDF and SVG), the WIP limits and
// their breach notice, the save-as-template dialog, and the saved template in the sidebar.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Big-endian width and height of a PNG's header.
QSize pngSize(const QByteArray& png) {
    // Width and height are the two four-byte numbers at offsets 16 and 20, so 24 bytes are needed.
    // Shorter input gives an invalid QSize, which does not equal the size of a real card.
    if (png.size() < 24) return {};
    const auto word = [&png](int at) {
        // Each byte goes through quint8 first. Where char is signed, a byte of 0x80 or more would
        // otherwise widen to a negative number and fill the higher bits. The bytes 00 00 03 20
        // give 3 * 256 + 32 = 800.
        return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
               (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    };
    return QSize(int(word(16)), int(word(20)));
}

class AnalyticsStandin : public render::StandinScreenTest {
protected:
    void TearDown() override {
        // The replaced dialog refers to a local variable of exported() and to this fixture. It is
        // set through a free function and would outlive both, so it is taken out before the
        // session's surroundings are torn down.
        setDeskSaveDialog({});
        StandinScreenTest::TearDown();
    }
    // Like the user's own start at a route, with the owner as default; the sharing test passes a
    // member instead.
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en"),
                                         const QString& user = QStringLiteral("owner")) {
        return startScreen({.location = location, .user = user, .theme = theme, .locale = locale});
    }
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    QList<test::StandinRequest> posts(const QString& path, qint64 since) {
        return standin->requests(path, "POST", since);
    }
    // Saves every export into the temporary folder and gives the bytes of the next one.
    QByteArray exported(ScreenSession& session, const std::function<void()>& run) {
        // Empty until the dialog is asked for a name, which lets the wait below tell "not asked
        // yet" from "asked, file still to come".
        std::optional<QString> saved;
        // Answers at once with the proposed name inside the temporary folder, so no window opens
        // and the name the page chose can be checked afterwards.
        setDeskSaveDialog([&](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
            saved = dir.filePath(fileName);
            co_return std::optional<QString>(*saved);  // a copy: co_return moves from an lvalue
        });
        run();
        // run() may return before the file is there. Settling inside the condition lets the
        // screen's pending work go on between the looks.
        if (!test::waitUntil([&] {
                session.settle();
                return saved.has_value() && QFile::exists(*saved);
            }, 10000)) {
            // A "-" in the message means that the dialog was not asked; a path means that it was,
            // but no file followed. The empty result then makes the caller's checks on the content
            // fail as well.
            ADD_FAILURE() << "no file saved; asked: " << saved.value_or("-").toStdString() << " dir "
                          << QDir(dir.path()).exists() << " valid " << dir.isValid();
            return {};
        }
        QFile file(*saved);
        file.open(QIODevice::ReadOnly);
        // Only the last successful export sets this, so a test must read it before it runs the
        // next one.
        lastName = QFileInfo(*saved).fileName();
        const QByteArray bytes = file.readAll();
        file.close();
        // A file left behind under the same name would satisfy the next wait at once, and the old
        // bytes would be taken for the new export.
        QFile::remove(*saved);
        return bytes;
    }
    // Removed with everything in it when the fixture goes, so exports of one test are not seen by
    // another.
    QTemporaryDir dir;
    QString lastName;
};

// The sample is posted first, since the CSV is made from the report that the page has loaded.
// After the pictures one session runs through all five exports, called on the shell directly.
TEST_F(AnalyticsStandin, VelocityOpensWithTheDefaultTemplateAndExportsEveryForm) {
    // Six sprints whose names the CSV must escape: a formula with a comma and quotes, a carriage return.
    ASSERT_EQ(standin->send("POST", "/__standin/analytics/sample", R"({"report": "velocity"})",
                            {{"content-type", "application/json"}}).status,
              200);
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/velocity"), theme, locale);
            auto* page = session->window()->findChild<DeskAnVelocityPage*>();
            ASSERT_NE(page, nullptr);
            // The filters come from the template, and touched() must stay false: applying a
            // template does not count as a change by the user.
            EXPECT_EQ(page->filterState()->filters().period, AnalyticsPeriod::last14);
            EXPECT_EQ(page->filterState()->filters().projectIds.size(), 1);
            EXPECT_FALSE(page->filterState()->touched());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-velocity-%1-%2.png").arg(theme, locale))));
        }
    }
    auto session = start(QStringLiteral("/reporting/analytics/velocity"));
    auto* page = session->window()->findChild<DeskAnVelocityPage*>();
    ASSERT_NE(page, nullptr);
    DeskAnalyticsShell* shell = page->shell();
    ASSERT_EQ(shell->exportMenu()->children().size(), 5);  // Excel, CSV, PNG, PDF, SVG
    // Opened only for the picture and closed again, as the exports below do not go through the
    // menu.
    shell->exportMenu()->openMenu();
    session->settle();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-velocity-export-menu-light-en.png"))));
    shell->exportMenu()->closeMenu();

    // Excel: the picture of the chart card goes along.
    qint64 since = lastSeq();
    const QByteArray xlsx = exported(*session, [shell] { shell->exportExcel(); });
    // An xlsx file is a ZIP archive, and those begin with "PK".
    EXPECT_TRUE(xlsx.startsWith("PK"));
    EXPECT_TRUE(lastName.startsWith("velocity-") && lastName.endsWith(".xlsx")) << lastName.toStdString();
    const auto excel = posts(QStringLiteral("/api/v1/reporting/analytics/velocity/export/excel"), since);
    ASSERT_EQ(excel.size(), 1);
    // The text goes on past "base64," into the data itself, so an empty picture would not match.
    EXPECT_TRUE(excel.first().body.contains(R"("chart_image":"data:image/png;base64,iVBOR)"));

    // The CSV is built here, from the loaded report.
    since = lastSeq();
    const QByteArray csv = exported(*session, [shell] { shell->exportCsv(); });
    // The header and the first row in full: 7.0 of 8.0 committed is 87.5 percent.
    EXPECT_TRUE(csv.startsWith("Sprint,Committed,Completed,Commitment %\nSprint 1,8.0,7.0,87.5\n")) << csv.toStdString();
    // A name that starts with "=" gets an apostrophe in front, so a spreadsheet reads it as text
    // and not as a formula. The comma calls for quotes around the field, and the quotes inside are
    // doubled.
    EXPECT_TRUE(csv.contains("\n\"'=Cost, \"\"Q1\"\"\",12.5,12.5,100.0\n"));
    // A carriage return alone also needs the quotes, or some readers would break the row there.
    // With nothing committed there is no percentage, so the last field stays empty instead of
    // dividing 4.0 by 0.
    EXPECT_TRUE(csv.contains("\n\"Review\rPlanning\",0.0,4.0,\n"));
    // The pattern takes in the paths below analytics, so neither an export request nor a reload of
    // the report may have been sent.
    EXPECT_TRUE(posts(QStringLiteral("/api/v1/reporting/analytics/**"), since).isEmpty());

    // The pictures: the card at twice its size, the PDF, and an SVG of the PNG's size.
    QWidget* card = nullptr;
    // A page can hold several cards; the one marked as a boundary is the one that the picture
    // exports show.
    for (AnalyticsCard* c : page->findChildren<AnalyticsCard*>()) {
        if (DeskBoundaryKey::isBoundary(c)) card = c;
    }
    ASSERT_NE(card, nullptr);
    const QByteArray png = exported(*session, [shell] { shell->exportPicture({.png = true}); });
    // Both sides are doubled: a card of 400 by 300 gives a picture of 800 by 600.
    EXPECT_EQ(pngSize(png), card->size() * 2);
    const QByteArray pdf = exported(*session, [shell] { shell->exportPicture({.pdf = true}); });
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const QByteArray svg = exported(*session, [shell] { shell->exportPicture({.svg = true}); });
    // The expected SVG size is read from the PNG exported above, so the two formats are held to
    // each other and not to fixed numbers.
    const QSize size = pngSize(png);
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"%1\"").arg(size.width()).toUtf8())) << svg.left(300).toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("height=\"%1\"").arg(size.height()).toUtf8()));
}

// Walks one limit through its life: set to 5, committed again unchanged, removed with 0, set to 7
// and cleared. Order and visibility of the statuses come last. Rows are fetched anew by their key
// for each later step, so no pointer is kept across a reload.
TEST_F(AnalyticsStandin, WipLimitsTravelInTheRequestAndShowTheirBreach) {
    auto session = start(QStringLiteral("/reporting/analytics/cumulative-flow"));
    auto* page = session->window()->findChild<DeskAnFlowPage*>();
    ASSERT_NE(page, nullptr);
    // The shared "Team flow" template covers every project of the team: their statuses rolled up by category.
    AnalyticsStatusLegendRow* doing = page->legendRow(QStringLiteral("doing"));
    ASSERT_NE(doing, nullptr);
    EXPECT_EQ(page->statusOrder(), (QStringList{"todo", "doing", "done"}));
    auto* banner = page->findChild<AnalyticsBanner*>();
    ASSERT_NE(banner, nullptr);
    // The banner exists from the start and is only hidden, so the later check must look at its
    // visibility and not at whether it was found.
    EXPECT_TRUE(banner->isHidden());

    const QString series = QStringLiteral("/api/v1/reporting/analytics/cfd/series");
    qint64 since = lastSeq();
    // Filling the field sends nothing yet; commit() is what puts the limit in force.
    doing->limitField()->setText(QStringLiteral("5"));
    doing->commit();
    session->settle();
    auto sent = posts(series, since);
    ASSERT_EQ(sent.size(), 1);
    // The limit is keyed by the category "doing" and goes out as a number, not as text.
    EXPECT_TRUE(sent.first().body.contains(R"("wip_thresholds":{"doing":5})")) << sent.first().body.toStdString();
    banner = page->findChild<AnalyticsBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isHidden());
    // The message begins with the number of breaches. The space belongs to the check, or 10 would
    // pass as 1.
    EXPECT_TRUE(banner->message().startsWith(QStringLiteral("1 ")));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-flow-breach-light-en.png"))));

    // The same value sends nothing; 0 removes the limit.
    since = lastSeq();
    page->legendRow(QStringLiteral("doing"))->commit();
    session->settle();
    EXPECT_TRUE(posts(series, since).isEmpty());
    page->legendRow(QStringLiteral("doing"))->limitField()->setText(QStringLiteral("0"));
    page->legendRow(QStringLiteral("doing"))->commit();
    session->settle();
    sent = posts(series, since);
    ASSERT_EQ(sent.size(), 1);
    // The whole entry has to be gone. A limit of 0 sent along would be a different request.
    EXPECT_FALSE(sent.first().body.contains("wip_thresholds"));

    // Clear empties the field of a limit in force (a limit alone does not offer it).
    page->legendRow(QStringLiteral("doing"))->limitField()->setText(QStringLiteral("7"));
    page->legendRow(QStringLiteral("doing"))->commit();
    session->settle();
    EXPECT_FALSE(page->shell()->filterRow()->clearButton()->isVisibleTo(page));
    // A period other than the template's is what brings up the clear button. It has to be there
    // before the click, hence the assertion below.
    page->filterState()->setFilters(page->filterState()->filters().copyWith({.period = AnalyticsPeriod::last7}));
    session->settle();
    ASSERT_TRUE(page->shell()->filterRow()->clearButton()->isVisibleTo(page));
    QTest::mouseClick(page->shell()->filterRow()->clearButton(), Qt::LeftButton);
    session->settle();
    // State and field are checked apart: the filter could be empty while the row still shows the
    // old 7.
    EXPECT_TRUE(page->filterState()->filters().wipLimits.isEmpty());
    EXPECT_EQ(page->legendRow(QStringLiteral("doing"))->limitField()->text(), QString());

    // Hiding a status leaves the legend whole; a move by its menu twin keeps the row.
    page->legendRow(QStringLiteral("todo"))->visibilityBox()->toggle();
    page->legendRow(QStringLiteral("todo"))->onMoveBy(1);
    session->settle();
    EXPECT_EQ(page->statusOrder(), (QStringList{"doing", "todo", "done"}));
    EXPECT_TRUE(page->hiddenStatuses().contains(QStringLiteral("todo")));
    EXPECT_NE(page->legendRow(QStringLiteral("todo")), nullptr);
}

// Saves three times in one dialog: with a blank name, with a good name that the server refuses,
// and with the same name again. Only the last may close the dialog and add the template.
TEST_F(AnalyticsStandin, SavingATemplateShowsItInTheSidebar) {
    auto session = start(QStringLiteral("/reporting/analytics/cumulative-flow"), QStringLiteral("light"),
                         QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskAnFlowPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->shell()->saveButton(), nullptr);
    QTest::mouseClick(page->shell()->saveButton(), Qt::LeftButton);
    session->settle();
    auto* dialog = inTop<AnalyticsSaveTemplateDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->shareRow(), nullptr);  // the owner may share
    EXPECT_EQ(dialog->nameField()->lineEdit()->maxLength(), 60);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-save-template-light-de.png"))));

    // Blank: refused without a request.
    dialog->nameField()->setText(QStringLiteral("   "));
    dialog->save();
    // No settling in between, so the refusal must come from the dialog at once and not from an
    // answer of the server.
    EXPECT_FALSE(dialog->errorText().isEmpty());

    // A refusal keeps the dialog and its input.
    test::StandinFault fault;
    fault.method = "POST";
    fault.path = QStringLiteral("/api/v1/reporting/analytics/templates");
    fault.status = 500;
    fault.message = QStringLiteral("Templates are read-only today");
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    dialog->nameField()->setText(QStringLiteral("  Weekly flow  "));
    dialog->save();
    session->settle();
    // Fetched again after settling; a null here would mean that the failed save closed the dialog.
    dialog = inTop<AnalyticsSaveTemplateDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    // The outer spaces are still there: the input is left as typed, and only the request carries
    // the trimmed name.
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("  Weekly flow  "));
    EXPECT_FALSE(dialog->errorText().isEmpty());
    // Still saving would mean that the dialog is stuck, and the second save could not be expected
    // to run.
    EXPECT_FALSE(dialog->isSaving());

    // Taken after the refusal, so that the failed request is not counted and exactly one remains.
    const qint64 since = lastSeq();
    dialog->save();
    session->settle();
    EXPECT_EQ(inTop<AnalyticsSaveTemplateDialog>(*session), nullptr);
    const auto saved = posts(QStringLiteral("/api/v1/reporting/analytics/templates"), since);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().body.startsWith(R"({"name":"Weekly flow","report_kind":"cumulative-flow","filters":{)"));
    // Read from the provider and not from the widgets, so the check does not depend on how the
    // sidebar lays out its entries.
    const QList<DeskSavedReport> sidebar = session->container().read(deskSavedReportsProvider);
    EXPECT_TRUE(std::any_of(sidebar.begin(), sidebar.end(),
                            [](const DeskSavedReport& r) { return r.name == QStringLiteral("Weekly flow"); }));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-saved-sidebar-light-de.png"))));
}

TEST_F(AnalyticsStandin, OnlyOwnersAndAdministratorsMayShare) {
    // Members do not reach the reports; the dialog alone shows what it offers them.
    auto session = start(QStringLiteral("/home/overview"), QStringLiteral("light"), QStringLiteral("en"),
                         QStringLiteral("member"));
    // Built directly with the member's container, without a page or an overlay. Declared after the
    // session, it is destroyed before it and so does not outlast the container it was given.
    AnalyticsSaveTemplateDialog dialog(session->container(), AnalyticsReport::velocity, AnalyticsFilters());
    EXPECT_EQ(dialog.shareRow(), nullptr);
    // The row for the default is still offered, so it is the sharing alone that a member lacks.
    EXPECT_NE(dialog.defaultRow(), nullptr);
}

}  // namespace
}  // namespace tallowen
