// Tables at 1280 x 800 against the stand-in's demo team: the column a row is read by and the row's figure stay
// whole in view, while free text (a task, a project, a description) gives way first.
#include <gtest/gtest.h>

#include "core/widgets/tl_data_table.h"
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
        {"/admin-center/security", "category", 230},
        {"/admin-center/security", "event", 170},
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

}  // namespace
}  // namespace tallowen
