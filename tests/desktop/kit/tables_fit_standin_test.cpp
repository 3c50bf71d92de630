// Tables at 1280 x 800 against the stand-in's demo team: the column a row is read by and the row's figure stay
// whole in view, while free text (a task, a project, a description) gives way first.
#include <gtest/gtest.h>

#include <QSet>

#include "core/theme/tl_text_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_table_parts.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class TablesFit : public render::StandinScreenTest {
protected:
    // The shown table with a column `key` and rows, once there, or null.
    static TlDataTableBase* tableWith(ScreenSession& session, const QString& key);
};

TlDataTableBase* TablesFit::tableWith(ScreenSession& session, const QString& key) {
    TlDataTableBase* found = nullptr;
    settleFor(session, [&] {
        for (TlDataTableBase* table : session.window()->findChildren<TlDataTableBase*>()) {
            if (!table->isVisible() || table->rowCount() == 0) continue;
            for (const TlColumnSpec& c : table->columnSpecs())
                if (c.key == key) found = table;
        }
        return found != nullptr;
    }, 10000);
    return found;
}

TEST_F(TablesFit, KeyAndFigureColumnsStayWholeInViewAt1280) {
    const struct {
        const char* location;
        const char* column;
        double least;  // the width it keeps at the least
    } cases[] = {
        {"/home/my-team", "member", 200},
        {"/projects/time-entries", "time", 120},
        {"/reporting/time-sheet-logs", "duration", 110},
        {"/finance/billable-time", "value", 130},
        {"/finance/budgets", "alert", 120},
        {"/admin-center/security", "category", 230},
        {"/admin-center/security", "event", 170},
        {"/client-portal/approvals", "status", 140},
        {"/client-portal/clients/6403ade3-ba1b-4165-9562-f09efc886772?tab=approvals", "status", 160},
        {"/client-portal/clients/6403ade3-ba1b-4165-9562-f09efc886772?tab=change-requests", "status", 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        auto session = startScreen({.location = QString::fromLatin1(c.location), .size = QSize(1280, 800)});
        TlDataTableBase* table = tableWith(*session, QString::fromLatin1(c.column));
        ASSERT_NE(table, nullptr);
        const QList<TlColumnSpec>& specs = table->columnSpecs();
        const QList<double> widths = table->shownWidths();
        ASSERT_EQ(widths.size(), specs.size());
        double left = table->leadingWidth();
        int index = 0;
        while (specs[index].key != QLatin1String(c.column)) left += widths[index++];
        EXPECT_GE(widths[index], c.least);
        EXPECT_LE(left + widths[index], table->viewport()->width() + 0.5)
            << "the column ends at " << left + widths[index] << " of a view " << table->viewport()->width() << " wide";
    }
}

// At 1280 px in each language of the catalogue with a different text length, only free text (names, titles,
// descriptions) is cut short: a key, a state, a day or a figure shows whole, under a header that shows whole.
// The lists that fit show every column without a sideways scroll; the approvals (eleven columns, five of free
// text) and the time entries (eleven, four) need more than the view even with their free text at its least,
// and scroll the rest with their key and state in view.
TEST_F(TablesFit, ListsShowEveryColumnAt1280InEachLanguage) {
    constexpr double kInset = 10;  // a cell's and a header's room on either side
    const struct {
        const char* location;
        const char* column;      // finds the table
        QSet<QString> freeText;  // the columns that may cut their text
        bool fits;
    } cases[] = {
        {"/finance/invoices", "number", {"client", "project"}, true},
        {"/client-portal/clients/6403ade3-ba1b-4165-9562-f09efc886772?tab=projects", "milestone",
         {"name", "phase", "milestone"}, true},
        {"/client-portal/approvals", "ref", {"approval", "client", "project", "linked", "approver"}, false},
        {"/projects/time-entries", "logged", {"task", "member", "project", "description"}, false},
    };
    for (const char* locale : {"en", "de", "sq"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QLatin1String(c.location), QLatin1String(locale)).toStdString());
            auto session = startScreen({.location = QString::fromLatin1(c.location), .locale = QString::fromLatin1(locale),
                                        .size = QSize(1280, 800)});
            TlDataTableBase* table = tableWith(*session, QString::fromLatin1(c.column));
            ASSERT_NE(table, nullptr);
            const QList<TlColumnSpec>& specs = table->columnSpecs();
            const QList<double> widths = table->shownWidths();
            ASSERT_EQ(widths.size(), specs.size());
            double content = table->leadingWidth();
            QString listing;
            for (int i = 0; i < specs.size(); ++i) {
                content += widths[i];
                listing += QStringLiteral(" %1=%2").arg(specs[i].key).arg(widths[i]);
            }
            if (c.fits) {
                EXPECT_LE(content, table->viewport()->width() + 0.5)
                    << "columns of " << content << " px in a view " << table->viewport()->width() << " wide:"
                    << listing.toStdString();
            }
            const auto* header = table->findChild<TlTableHeader*>();
            ASSERT_NE(header, nullptr);
            for (int i = 0; i < specs.size(); ++i) {
                if (c.freeText.contains(specs[i].key)) continue;
                SCOPED_TRACE(specs[i].key.toStdString());
                const double room = widths[i] - 2 * kInset;
                EXPECT_LE(tlTextWidth(tlTextRoles().overline, specs[i].label), room + 0.5)
                    << "the header " << specs[i].label.toStdString() << " is cut";
                for (int row = 0; row < table->rowCount(); ++row) {
                    const TlTableRow* shown = table->rowWidget(row);
                    if (!shown) continue;
                    const QWidget* cell = shown->cellWidgetAt(i);
                    const double needed = cell ? cell->sizeHint().width()
                                               : tlTextWidth(specs[i].numeric ? tlTextRoles().body.withTabular()
                                                                              : tlTextRoles().body,
                                                             shown->cellTextAt(i));
                    EXPECT_LE(needed, room + 0.5) << "row " << row << " " << shown->cellTextAt(i).toStdString();
                }
            }
        }
    }
}

// A pill column keeps the room of its longest pill in the language shown: German "Abrechenbar" in the billable
// time's column is whole, not "Abrechenb…".
TEST_F(TablesFit, ThePillOfTheBillableColumnIsWholeInGerman) {
    auto session = startScreen({.location = QStringLiteral("/finance/billable-time"), .locale = QStringLiteral("de"),
                                .size = QSize(1280, 800)});
    TlDataTableBase* table = tableWith(*session, QStringLiteral("billable"));
    ASSERT_NE(table, nullptr);
    bool seen = false;
    for (DeskAlertPill* pill : table->findChildren<DeskAlertPill*>()) {
        if (!pill->isVisibleTo(table)) continue;
        seen = true;
        EXPECT_GE(pill->width(), pill->sizeHint().width()) << pill->text().toStdString();
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tallowen
