#pragma once
// The pieces the paged report pages (all tasks, progress tracking, time logs) share: one-line cells, the
// figure cards over a table, the bordered box round a table and its pager, the short day of a cell, the
// order-keeping update of a chosen set.
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/ordered_set.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_outline_box.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class ReportArchivedBox;
class TlCountUp;
class TlLabel;

// The column of a report page: 24 px in from the sides, 20 from the top, 16 from the bottom, parts 14 apart.
QVBoxLayout* reportPageColumn(QWidget* page);
// The page's title: 22 px, extra bold, announced as a heading.
TlLabel* reportPageTitle();

// The title row of a team report: the title, the export chip and the include-archived box, added to
// `column`.
struct ReportTitleRow {
    TlLabel* title;
    DeskMenuChip* exportMenu;
    ReportArchivedBox* archived;
};
ReportTitleRow reportTitleRow(Container& container, QVBoxLayout* column);

// The text, or "--" in the muted colour when there is none.
QWidget* reportCellOrDashes(const std::optional<QString>& text, TlColorRole role = &TlColors::text);

// A day text ("yyyy-MM-dd", or a date and time) as the locale's abbreviated month and day, or "--".
using ReportShortDay = std::function<QString(const std::optional<QString>&)>;
ReportShortDay reportShortDay(const QObject* context);

// The ids of a set after a filter reported `chosen`: the kept ones in their old order, then the new ones
// in the filter's option order.
TextSet reportChosenSet(const TextSet& old, const QSet<QString>& chosen, const QStringList& optionOrder);

// The bordered, rounded box round a report's table and its pager; it takes the page's height.
class ReportTableBox : public TlOutlineBox {
public:
    explicit ReportTableBox(qreal radius = 14, QWidget* parent = nullptr);
};

// A figure card: a small label over a large number that counts up, "—" while there is none. A card that
// filters is a button announced with its selected state (Space and Return act as a click).
class ReportFigureCard : public TlButtonBase {
    Q_OBJECT
public:
    ReportFigureCard(TlColorRole color, bool filters, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    void setValue(std::optional<int> value);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString valueText() const;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_filters;
    bool m_selected = false;
    TlLabel* m_label;
    TlCountUp* m_value;
};

}  // namespace tallowen
