#pragma once
// The desktop summary row: four tiles (tasks of the period, overdue, completed in the period and the
// focus time split into billable and non-billable), with the card's options menu floating over its
// top-right corner while the pointer is over the row.
//
//   auto* row = new DeskStatCards(container, HomeColumn::main, {menuActions, setPeriod});
//
// The row reads the period, the task counts and the focus time from the container; choosing a period
// in its menu goes through `setPeriod` (the page wires it to HomePreferencesController::setPeriod).
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "features/home/data/home_widget_id.h"
#include "features/home/presentation/desk_widget_menu.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskInfoTip;
class StateWatcher;
class SummaryWidget;
class TlCountUp;
class TlLabel;

// The menu entries that choose the period: a "Show" heading, then Today and This Week, the current
// one with a check mark (the other keeps the mark's room, so both labels line up).
QList<DeskMenuEntry> deskPeriodItems(const AppLocalizations& l10n, HomePeriod current,
                                     const std::function<void(HomePeriod)>& setPeriod);

// One tile: a title with its info tip over a counting value, or over two halves (billable on the left in
// the primary colour, non-billable on the right).
class DeskStatTile : public QWidget {
    Q_OBJECT
public:
    struct Half {
        QString label;
        QString value;
    };
    using Split = QPair<Half, Half>;

    explicit DeskStatTile(bool split, QWidget* parent = nullptr);
    void setValue(const QString& title, const QString& tip, const std::optional<QString>& value,
                  TlColorRole valueColor = nullptr);
    void setSplit(const QString& title, const QString& tip, const Split& split);

    TlLabel* titleLabel() const { return m_title; }
    DeskInfoTip* tip() const { return m_tip; }
    // The value's final text (not the frame of its count-up).
    QString valueText() const;
    TlCountUp* value() const { return m_value; }
    // The halves' value and label texts, left then right.
    QStringList halfTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHeader(const QString& title, const QString& tip);

    TlLabel* m_title;
    DeskInfoTip* m_tip = nullptr;
    QWidget* m_header;
    TlCountUp* m_value = nullptr;
    TlLabel* m_halfValue[2] = {nullptr, nullptr};
    TlLabel* m_halfLabel[2] = {nullptr, nullptr};
};

class DeskStatCards : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        DeskWidgetMenuActions menu;
        std::function<void(HomePeriod)> setPeriod;
    };

    // The extra right inset of the summary card's period chip around this row, so the chip clears the
    // options button in the corner.
    static constexpr int kChipInset = 30;
    // Below this width a tile's title and the focus time's two values no longer fit: the tiles stand in two
    // rows of two.
    static constexpr int kTileMinWidth = 190;

    DeskStatCards(Container& container, HomeColumn column, Actions actions, QWidget* parent = nullptr);

    // Tasks, overdue, completed, focus time.
    QList<DeskStatTile*> tiles() const { return m_tiles; }
    // The summary card around the row (the row is its classic face).
    SummaryWidget* summary() const { return m_summary; }
    DeskWidgetMenu* menu() const { return m_menu; }
    // The round base holding the options button; it floats over the row's top-right corner (6 px above
    // and right of the tiles), shown while the pointer is over the row or keyboard focus is in it.
    QWidget* menuBase() const { return m_base; }
    bool isHovered() const { return m_hovered; }
    // Whether the tiles stand in two rows of two (a narrow column).
    bool isTwoRows() const { return m_twoRows; }
    HomePeriod period() const { return m_period; }
    // The period entries as the menu shows them now.
    QList<DeskMenuEntry> periodEntries() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeMenu();
    void syncMenu();
    void focusMoved(QWidget* now);
    void placeTiles(bool twoRows);

    Container& m_container;
    HomeColumn m_column;
    Actions m_actions;
    StateWatcher* m_watcher = nullptr;
    SummaryWidget* m_summary = nullptr;
    QWidget* m_row = nullptr;
    QList<DeskStatTile*> m_tiles;
    QWidget* m_base = nullptr;
    DeskWidgetMenu* m_menu = nullptr;
    HomePeriod m_period = HomePeriod::week;
    bool m_hovered = false;
    bool m_focusInside = false;
    bool m_menuStale = false;
    bool m_twoRows = false;
};

}  // namespace tallowen
