#pragma once
// The pieces the insights segments share: stat cards, titled sections, the responsive card grid and the
// asynchronous task table with its cells.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/async_value.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_outline_box.h"
#include "features/insights/data/insights_api.h"

class QHBoxLayout;

namespace tallowen {

class Clock;

// The columns of the card grid for `width` and `count` cards: all of them from 760 px, else one for one
// or two cards and two for more.
int insightsCardColumns(int width, int count);
// The width of one card of that grid (16 px between cards).
int insightsCardWidth(int width, int columns);

// A grid of cards that follows its width (see insightsCardColumns).
class InsightsCards : public QWidget {
    Q_OBJECT
public:
    explicit InsightsCards(QList<QWidget*> cards, int columns = 0, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget*> m_cards;
    int m_columns;
};

// A box in a fill colour (the surface by default) with a 1 px border and 12 px corners: the frame of the
// insights and workload cards, tables and panels.
class InsightsBox : public TlOutlineBox {
public:
    explicit InsightsBox(TlColorRole fill = &TlColors::surface, QWidget* parent = nullptr);
};

// A table row or list line. Given an action it takes focus and runs the action on a click, Return, Enter or
// Space, with the focus ring; `ruled` draws a 1 px border line at its bottom.
class InsightsActionRow : public QWidget {
public:
    InsightsActionRow(std::function<void()> activate, bool ruled, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_activate;
    bool m_ruled;
};

// A member's row of the insights and workload tables, named "member:<id>": the row (which runs `toggle`), its
// cells' line, and the name cell (leading the line) with its own line whose parts are `nameSpacing` apart.
struct InsightsMemberRow {
    InsightsActionRow* row;
    QHBoxLayout* cells;
    QWidget* nameCell;
    QHBoxLayout* name;
};
InsightsMemberRow insightsMemberRow(const QString& memberId, std::function<void()> toggle, int nameSpacing);

// A bordered card: label, value (optionally coloured), optional sub-text; the tooltip over the whole.
QWidget* insightsStat(const QString& label, const QString& value, const QString& tooltip = {},
                      const QString& subText = {}, const std::optional<QColor>& valueColor = std::nullopt);
// A titled card with an optional info tooltip beside the title.
QWidget* insightsSection(const QString& title, const QString& info, QWidget* content);

struct InsightsColumn {
    QString label;
    int flex = 1;
    std::function<QWidget*(const InsightTask&)> cell;
};

// The table over an asynchronous task list: error state with retry, spinner, "Nothing to show." or rows.
QWidget* insightsTable(const AsyncValue<QList<InsightTask>>& value, const QList<InsightsColumn>& columns,
                       std::function<void()> retry);
// A header row of (label, flex) pairs.
QWidget* insightsHeaderRow(const QList<std::pair<QString, int>>& labels);
// One row of cells laid out by flex with a bottom border.
QWidget* insightsRow(const QList<std::pair<QWidget*, int>>& cells);
QWidget* insightsEmpty();

// Cells.
QWidget* insightsTextCell(const QString& text);
QWidget* insightsStatusCell(const InsightTask& task);
// "–" or the date in the locale's yMMMd form.
QString insightsDateText(const std::optional<QDateTime>& date, const QLocale& locale);

}  // namespace tallowen
