// Tables at 1280 x 800 against the stand-in's demo team: the column a row is read by and the row's figure stay
// whole in view, while free text (a task, a project, a description) gives way first.
#include <gtest/gtest.h>

#include <QSet>

#include "core/theme/tl_text_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/widgets/time_chart/timeline_charts.h"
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
// The lists that fit show every column without a sideways scroll. Some need more than the view even with their
// free text at its least, and scroll the rest with their key and state in view: the approvals (eleven columns,
// five of free text), the time entries (eleven, four), the German recurring tasks (777 px of key, mode, people,
// days, estimate and priority beside three texts at 64 px in a view of 920) and a client's users in the
// workspace's 598 px (phone, role, state, project count, last access and menu take 552 to 620 px on their own).
TEST_F(TablesFit, ListsShowEveryColumnAt1280InEachLanguage) {
    constexpr double kInset = 10;  // a cell's and a header's room on either side
    const QStringList everyLanguage{"en", "de", "sq"};
    const struct {
        const char* location;
        const char* column;      // finds the table
        QSet<QString> freeText;  // the columns that may cut their text
        QStringList scrollsIn;   // the languages in which the table is wider than the view
        QStringList moreLocales = {};  // beside English, German and Albanian
        QSet<QString> narrowBars = {};  // bars that narrow with the free text
    } cases[] = {
        {"/finance/invoices", "number", {"client", "project"}, {}},
        // Its figures' headers and the no-budget text whole ("Tatsächliche Kosten", "Kein Budget festgelegt").
        {"/finance/overview", "actual", {"name", "client"}, {}, {"es", "pt"}},
        {"/client-portal/clients/6403ade3-ba1b-4165-9562-f09efc886772?tab=projects", "milestone",
         {"name", "phase", "milestone"}, {}},
        {"/client-portal/approvals", "ref", {"approval", "client", "project", "linked", "approver"}, everyLanguage},
        // The task is the row's key: whole, the member, the project and the description give way.
        {"/projects/time-entries", "logged", {"member", "project", "description"}, everyLanguage},
        // The favourite's star is a 28 px button in the 44 px column the list gives it.
        {"/projects", "category", {"favorite", "name", "client_name"}, {}, {}, {"progress"}},
        {"/projects/recurring-tasks", "recurrence", {"name", "project", "recurrence"}, {"de"}},
        // The client is the row's key: whole, its contact's name and e-mail give way.
        {"/client-portal/clients", "awaiting", {"contact_name", "contact_email"}, {}},
        {"/client-portal/clients/6403ade3-ba1b-4165-9562-f09efc886772?tab=users", "last_access",
         {"organization", "name", "email", "job_title"}, everyLanguage},
        {"/client-portal/quotes", "validUntil", {"client", "project"}, {}, {"pt"}},
        {"/admin-center/security", "category", {"actor", "details"}, {}, {"pt"}},
        // The home priorities' narrow card: the project by its icon, the task's name takes the rest.
        {"/home", "due", {"name", "project"}, {}, {"es", "pt"}},
    };
    for (const auto& c : cases) {
        for (const QString& locale : everyLanguage + c.moreLocales) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QLatin1String(c.location), locale).toStdString());
            auto session = startScreen({.location = QString::fromLatin1(c.location), .locale = locale,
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
            if (!c.scrollsIn.contains(locale)) {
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
                // The label or, where the column has one, its shorter word.
                const QString& shorter = specs[i].shortLabel.isEmpty() ? specs[i].label : specs[i].shortLabel;
                EXPECT_LE(qMin(tlTextWidth(tlTextRoles().overline, specs[i].label),
                               tlTextWidth(tlTextRoles().overline, shorter)), room + 0.5)
                    << "the header " << specs[i].label.toStdString() << " is cut";
                // A bar that narrows with the names keeps only its header whole.
                if (c.narrowBars.contains(specs[i].key)) continue;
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

// A project's finance table at 1280 px scrolls its amounts sideways, but its task (the row's key) shows whole,
// and the two times under their whole headers ("Total time logged" was cut).
TEST_F(TablesFit, AProjectsFinanceTableKeepsItsTasksAndTimesWhole) {
    constexpr double kInset = 10;
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("sq")}) {
        SCOPED_TRACE(locale.toStdString());
        auto session = startScreen({.location = QStringLiteral("/projects/2e7efd38-79f8-426d-9809-13624a5be96e?tab=finance"),
                                    .locale = locale, .size = QSize(1280, 800)});
        TlDataTableBase* table = tableWith(*session, QStringLiteral("logged"));
        ASSERT_NE(table, nullptr);
        const QList<TlColumnSpec>& specs = table->columnSpecs();
        const QList<double> widths = table->shownWidths();
        ASSERT_EQ(widths.size(), specs.size());
        for (int i = 0; i < specs.size(); ++i) {
            SCOPED_TRACE(specs[i].key.toStdString());
            const double room = widths[i] - 2 * kInset;
            if (specs[i].key == u"hours" || specs[i].key == u"logged" || specs[i].key == u"manDays") {
                EXPECT_LE(tlTextWidth(tlTextRoles().overline, specs[i].label), room + 0.5)
                    << "the header " << specs[i].label.toStdString() << " is cut";
            }
            if (specs[i].key != u"task") continue;
            for (int row = 0; row < table->rowCount(); ++row) {
                const TlTableRow* shown = table->rowWidget(row);
                if (!shown) continue;
                const QWidget* cell = shown->cellWidgetAt(i);
                ASSERT_NE(cell, nullptr);
                // The name is a text button as wide as its text needs.
                int names = 0;
                for (const QAbstractButton* name : cell->findChildren<QAbstractButton*>()) {
                    if (qobject_cast<const TlIconButton*>(name) || name->text().isEmpty()) continue;
                    ++names;
                    EXPECT_GE(name->width(), name->sizeHint().width()) << name->text().toStdString();
                }
                EXPECT_EQ(names, 1) << "row " << row;
            }
        }
    }
}

// A pill keeps its whole word in the language shown and the text beside it gives way: German "Abrechenbar" in
// the billable time's column, not "Abrechenb…"; the security log's Portuguese and German categories ("Alterações
// de permissões e configurações"); the timeline's "In Bearbeitung" beside a long project name, not "In Bearbeit…".
TEST_F(TablesFit, PillsKeepTheirWholeWordInEachLanguage) {
    const struct {
        const char* location;
        QStringList locales;
    } cases[] = {
        {"/finance/billable-time", {"de"}},
        {"/admin-center/security", {"de", "pt", "sq"}},
        {"/planner/timeline", {"en", "de", "pt", "sq"}},
    };
    for (const auto& c : cases) {
        for (const QString& locale : c.locales) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QLatin1String(c.location), locale).toStdString());
            auto session = startScreen({.location = QString::fromLatin1(c.location), .locale = locale,
                                        .size = QSize(1280, 800)});
            // The pills of the tables' rows and of the timeline's project names, once they are there.
            QList<QWidget*> pills;
            settleFor(*session, [&] {
                pills.clear();
                QList<QWidget*> holders;
                for (auto* table : session->window()->findChildren<TlDataTableBase*>()) holders.append(table);
                for (auto* name : session->window()->findChildren<TimelineProjectName*>()) holders.append(name);
                for (QWidget* holder : holders) {
                    if (!holder->isVisible()) continue;
                    for (QWidget* pill : holder->findChildren<DeskAlertPill*>())
                        if (pill->isVisible()) pills.append(pill);
                    for (QWidget* pill : holder->findChildren<TlBadgeLabel*>())
                        if (pill->isVisible()) pills.append(pill);
                }
                return !pills.isEmpty();
            }, 10000);
            ASSERT_FALSE(pills.isEmpty());
            for (QWidget* pill : pills) {
                const auto* badge = qobject_cast<TlBadgeLabel*>(pill);
                const QString text = badge ? badge->label() : static_cast<DeskAlertPill*>(pill)->text();
                EXPECT_GE(pill->width(), pill->sizeHint().width()) << text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
