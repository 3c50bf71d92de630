#pragma once
// The report table of the analytics reports: the kit's table without selection, dragging rows or opening
// them, in a box as high as its rows (at most 14 show, more scroll inside it), and "Showing n rows" under
// it. Columns can be resized and moved; with a sort handler the columns marked sortable sort by a click
// on their header (the page sorts its rows and gives them back).
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

constexpr double kAnalyticsRowHeight = 42;

// The box of the table: 42 per row for 1 to 14 rows, plus 46 for the header.
inline int analyticsTableHeight(qsizetype rows) {
    return int(kAnalyticsRowHeight * double(std::clamp<qsizetype>(rows, 1, 14)) + 46);
}

class AnalyticsTableBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        analyticsPaintBox(this, 12, c.surface, c.border);
    }
};

template <class Row>
class AnalyticsTable : public QWidget {
public:
    explicit AnalyticsTable(QWidget* parent = nullptr) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        m_box = new AnalyticsTableBox;
        auto* inner = new QVBoxLayout(m_box);
        inner->setContentsMargins(1, 1, 1, 1);
        m_table = new TlDataTable<Row>;
        m_table->setRowHeight(kAnalyticsRowHeight);
        m_table->setSortEnabled(false);
        m_table->setOpenEnabled(false);
        m_table->setRowDragEnabled(false);
        m_table->setColumnMoveEnabled(true);
        inner->addWidget(m_table);
        column->addWidget(m_box);
        m_count = new TlLabel;
        m_count->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(m_count);
    }

    // Every column resizable and movable, at least 64 wide; sortable only with a sort handler.
    void setColumns(QList<TlColumn<Row>> columns) {
        for (TlColumn<Row>& c : columns) {
            c.minWidth = 64;
            c.resizable = true;
            c.movable = true;
            c.sortable = c.sortable && m_sortable;
        }
        m_table->setColumns(columns);
    }
    // Called before setColumns: a header click asks for the next sort through `onSort`.
    void setSortHandler(std::function<void(const TlSort&)> onSort) {
        m_sortable = true;
        m_table->setSortEnabled(true);
        QObject::connect(m_table, &TlDataTableBase::sortRequested, this,
                         [onSort = std::move(onSort)](const TlSort& sort) { onSort(sort); });
    }
    void setSort(const std::optional<TlSort>& sort) { m_table->setSort(sort); }
    void setRowKey(std::function<QString(const Row&)> key) { m_table->setRowKey(std::move(key)); }
    void setRows(const QList<Row>& rows) {
        m_table->setRows(rows);
        m_box->setFixedHeight(analyticsTableHeight(rows.size()));
        m_count->setText(tlCatalogue(this).anShowingRowCount(int(rows.size())));
    }

    TlDataTable<Row>* table() const { return m_table; }
    TlLabel* countLabel() const { return m_count; }

private:
    AnalyticsTableBox* m_box;
    TlDataTable<Row>* m_table;
    TlLabel* m_count;
    bool m_sortable = false;
};

}  // namespace tallowen
