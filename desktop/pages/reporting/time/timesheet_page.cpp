/*
 * Watches the timesheet provider and lays its answer out as a table whose rows are plain integers:
 * a project's index, or -1 for the totals. The watcher runs rebuild(), which either puts a state
 * view up or hands a changed sheet to showSheet(), and that gives the table's cell callbacks their
 * own shared copy. m_drawn remembers which sheet the table holds, so an equal answer leaves the
 * table alone; it is reset whenever the table must be laid out again. The export runs apart from
 * this path and reads the current report body itself.
 */
#include "desktop/pages/reporting/time/timesheet_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/data/time_reports_api.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The 10 px dot of a project's status colour (the muted text colour without one).
class StatusDot : public QWidget {
public:
    StatusDot() { setFixedSize(10, 10); }
    void setColor(const std::optional<QString>& hex) {
        // The text is kept rather than a parsed colour, because the fallback depends on the theme
        // and is looked up at each paint.
        m_hex = hex;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor muted = TlTheme::of(this).colors().text3;
        painter.setBrush(m_hex ? colorFromHex(*m_hex, muted) : muted);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    std::optional<QString> m_hex;
};

// The project cell: the dot, the name and the progress on a line, the progress bar under it.
class ProjectCell : public QWidget {
public:
    ProjectCell() {
        // Mouse events pass through to the widget beneath, as if the cell and its children were
        // not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 12, 6);
        column->setSpacing(5);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        m_dot = new StatusDot;
        line->addWidget(m_dot, 0, Qt::AlignVCenter);
        m_name = timeText(QString(), tlTextRoles().bodyStrong, &TlColors::text);
        line->addWidget(m_name, 1);
        m_progress = timeText(QString(), tlTextRoles().micro, &TlColors::text3, true);
        m_progress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        line->addWidget(m_progress);
        column->addLayout(line);
        m_bar = new TlProgressBar(0, 4);
        column->addWidget(m_bar);
    }
    // This hides QWidget::show(), so a call without arguments on a ProjectCell does not compile.
    void show(const TimesheetProject& project) {
        m_dot->setColor(project.statusColor);
        m_name->setText(project.name);
        m_progress->setText(QString::number(project.progress) + u'%');
        m_bar->setColor(project.color ? std::optional<QColor>(colorFromHex(*project.color)) : std::nullopt);
        // Only the bar is bounded: a progress of 130 fills it at 1.0 while the label still reads
        // 130%.
        m_bar->setValue(std::clamp(project.progress / 100.0, 0.0, 1.0));
    }

private:
    StatusDot* m_dot;
    TlLabel* m_name;
    TlLabel* m_progress;
    TlProgressBar* m_bar;
};

// A text cell, reusing the label it made before.
QWidget* timesheetTextCell(QWidget* reuse, const QString& text, int weight, bool right) {
    // A null `reuse` and a widget of another type both fail the cast and lead to a new label; the
    // old widget is not deleted here.
    auto* label = dynamic_cast<TlLabel*>(reuse);
    if (!label) {
        label = timeText(QString(), tlTextRoles().body.withWeight(weight).withTabular(), &TlColors::text, true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Style and alignment are set on each call, since a reused label may come from a cell with
    // another weight or side.
    label->setFixedStyle(tlTextRoles().body.withTabular().withWeight(weight), &TlColors::text);
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

}  // namespace

DeskTimesheetPage::DeskTimesheetPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    QVBoxLayout* column = reportPageColumn(this);
    m_title = reportPageTitle();
    column->addWidget(m_title);
    m_export = new DeskMenuChip(QString(), TlIcons::download, false, {});
    m_bar = new DeskTimeReportBar(container, {m_export});
    column->addWidget(m_bar);

    auto* area = new QWidget;
    auto* box = new ReportTableBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    m_table = new TlDataTable<Row>;
    m_table->setRowHeight(48);
    m_table->setStickyFirstColumn(true);
    // The key is the position, not the project's identity: after a sheet with another order, key
    // "2" stands for another project.
    m_table->setRowKey([](const Row& row) { return QString::number(row); });
    boxColumn->addWidget(m_table, 1);
    m_stack = new TlStateLayout(area, box);
    column->addWidget(area, 1);

    // rebuild() uses the title, the export chip and the stack, so the watcher is made after them,
    // and the text binding after the watcher it calls.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // New texts leave the sheet equal to m_drawn; without the reset, rebuild() would skip the
        // layout and the column labels would keep the old texts.
        m_drawn.reset();
        m_watcher->rebuild();
    });
}

DeskTimesheetPage::~DeskTimesheetPage() = default;

QWidget* DeskTimesheetPage::stateView() const {
    return m_stack->stateView();
}

void DeskTimesheetPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskTimesheet());
    m_title->setAccessibleName(m_title->text());
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({DeskChoice{l10n.deskExportExcel(), false, [this] { exportSheet(); }}});
    const auto value = m_watcher->watch(timesheetProvider);
    const Timesheet* sheet = timeReportResult<Timesheet>(
        value, m_answer, l10n, this, [this] { m_container.invalidate(timesheetProvider); },
        [this](QWidget* view) {
            // With a state view up, the next sheet is laid out afresh even if it equals the last
            // one.
            m_drawn.reset();
            m_stack->showState(view);
        },
        [this](bool kept) { tlMarkKept(m_stack->mainView(), kept); });
    if (!sheet) return;
    // Both lists must be empty: projects without people still give the project and total columns,
    // and people without projects give the totals row alone.
    if (sheet->people.isEmpty() && sheet->projects.isEmpty()) {
        m_drawn.reset();
        m_stack->showState(timeNoData(l10n));
        return;
    }
    // An empty optional is unequal to any sheet, so a reset m_drawn always leads to showSheet().
    if (m_drawn != *sheet) showSheet(*sheet);
    m_stack->showMain();
}

// The callbacks share ownership of `sheet`, so it lives as long as the columns do. Rows are
// indexes into that same sheet, so columns and rows must be set from one sheet together: three
// projects give the rows 0, 1, 2 and -1.
void showTimesheet(TlDataTable<int>* table, std::shared_ptr<const Timesheet> sheet, const AppLocalizations& l10n) {
    using Row = int;
    QList<TlColumn<Row>> columns;
    columns.append({.key = QStringLiteral("project"), .label = l10n.project(),
                    .cell = [sheet, total = l10n.deskTrTotal()](const Row& row, QWidget* reuse) -> QWidget* {
                        if (row < 0) return timesheetTextCell(dynamic_cast<ProjectCell*>(reuse) ? nullptr : reuse, total, 800, false);
                        auto* cell = dynamic_cast<ProjectCell*>(reuse);
                        if (!cell) cell = new ProjectCell;
                        cell->show(sheet->projects.at(row));
                        return cell;
                    },
                    .width = 260, .resizable = true});
    // `i` is captured by value and ties three things together: the person, that person's total,
    // and the entry at the same position in each project's logs.
    for (qsizetype i = 0; i < sheet->people.size(); ++i) {
        const TimesheetPerson& person = sheet->people.at(i);
        // Painted text cells: a wide sheet makes widgets only for the project column of the rows in view.
        columns.append({.key = QStringLiteral("p") + person.id, .label = person.name,
                        .text = [sheet, i](const Row& row) -> QString {
                            if (row < 0) return sheet->people.at(i).total;
                            const QList<QString>& logs = sheet->projects.at(row).logs;
                            // A project may carry fewer logs than there are people: with two logs
                            // and four people, the last two cells stay blank.
                            return i < logs.size() ? logs.at(i) : QString();
                        },
                        .width = 130, .numeric = true, .resizable = true});
    }
    // The totals row has no overall sum, so its cell in this column is empty.
    columns.append({.key = QStringLiteral("total"), .label = l10n.deskTrTotal(),
                    .text = [sheet](const Row& row) { return row < 0 ? QString() : sheet->projects.at(row).total; },
                    .width = 120, .numeric = true, .resizable = true});
    table->setColumns(columns);
    QList<Row> rows;
    rows.reserve(sheet->projects.size() + 1);
    for (qsizetype i = 0; i < sheet->projects.size(); ++i) rows.append(int(i));
    rows.append(-1);
    table->setRows(rows);
    table->setAccessibleName(l10n.deskTimesheet());
}

// Two copies are made: m_drawn for the next comparison, and a shared one for the cells, which then
// don't depend on the answer the reference came from.
void DeskTimesheetPage::showSheet(const Timesheet& sheet) {
    m_drawn = sheet;
    showTimesheet(m_table, std::make_shared<const Timesheet>(sheet), tlCatalogue(this));
}

namespace {

// The export's bytes for the body the page shows: none while there is no body.
QCoro::Task<QByteArray> timesheetExportBytes(Container* container) {
    // The container is used again after this wait, so it must outlive the export.
    const std::optional<TimeReportBody> body = co_await container->future(timeReportBodyProvider);
    if (!body) co_return QByteArray();
    const auto api = container->read(timeReportsApiProvider);
    co_return co_await api->exportTimesheet(*body);
}

}  // namespace

// The lambda captures the container's pointer instead of the page, so fetching the bytes touches
// no member of the page.
void DeskTimesheetPage::exportSheet() {
    Container* container = &m_container;
    runFor(this, deskExport(this, [container] { return timesheetExportBytes(container); }, QStringLiteral("timesheet")),
           [] {});
}

}  // namespace tallowen

#include "moc_timesheet_page.cpp"
