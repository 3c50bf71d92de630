#pragma once
// Menu chips of filter rows: a compact chip that opens a menu of choices, and the multi-select
// filter built on it. They show what they are given and report choices; the screen passes the new
// state back.
//
//   auto* range = new DeskMenuChip(l10n.thisWeek(), TlIcons::calendarToday, true,
//                                  {DeskChoice{l10n.today(), false, [this] { setRange(Range::today); }}, ...});
//   auto* status = new DeskMultiFilter(l10n.status(), selectedIds, options);
//   connect(status, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) { ... });
//   auto* projects = new DeskListFilter(l10n.projects(), query.projectIds, options);   // in the order ticked
//   connect(projects, &DeskListFilter::changed, this, [this](const QStringList& ids) { ... });
#include <QColor>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlTween;

// An entry of a chip's menu: a choice (a check mark at its end when selected; choosing it closes the
// menu) or a check box entry that keeps the menu open, with an optional colour square (a palette role, read
// when the menu is painted, or a colour of the service's). An entry without
// `onTap` is shown disabled and cannot be chosen; a divider is a line between groups of entries.
struct DeskChoice {
    QString label;
    bool selected = false;
    std::function<void()> onTap;
    bool checkBox = false;
    std::optional<QColor> color;
    bool keepsOpen = false;  // a choice that leaves the menu open ("Select all" above check boxes)
    bool divider = false;
    TlColorRole colorRole = nullptr;  // the square's palette colour, in place of `color`

    bool hasColor() const { return colorRole || color; }

    bool isEnabled() const { return onTap && !divider; }
    static DeskChoice line() {
        DeskChoice entry;
        entry.divider = true;
        return entry;
    }
};

// Where a popup list of `size` goes beside `anchor` (global coordinates): under it, or above it when it
// does not fit below and there is more room above; a list taller than the room gets the room's height
// (and scrolls). Kept inside the screen and the anchor's window.
QRect tlMenuGeometry(const QWidget* anchor, QSize size);

// The popup list of a menu chip: keyboard (arrows, Home, End, Space, Return, Escape) and pointer.
class TlMenu : public QWidget, public TlAccessibleControl, public TlAccessibleItems {
    Q_OBJECT
public:
    TlMenu(const QList<DeskChoice>& entries, QWidget* anchor);
    void setEntries(const QList<DeskChoice>& entries);
    const QList<DeskChoice>& entries() const { return m_entries; }
    int current() const { return m_current; }
    // Runs entry `index` as a click on it does (a choice closes the menu).
    void activate(int index);
    QRect entryRect(int index) const;
    QSize sizeHint() const override;
    // A menu shorter than its entries scrolls (wheel, and the keys keep the current entry in view).
    int scrollOffset() const { return m_scroll; }
    void revealCurrent();
    // Labels wider than this are cut with an ellipsis (0: as wide as the widest label).
    void setMaximumLabelWidth(int width);
    // Places the menu under `anchor` (above it when there is more room there; a taller menu scrolls) and
    // shows it with the keyboard focus.
    void popUp(QWidget* anchor);

    QAccessible::Role accessibleRole() const override { return QAccessible::PopupMenu; }
    int accessibleItemCount() const override { return int(m_entries.size()); }
    QAccessible::Role accessibleItemRole(int index) const override;
    QString accessibleItemName(int index) const override;
    void accessibleItemState(int index, QAccessible::State& state) const override;
    QRect accessibleItemRect(int index) const override;
    void pressAccessibleItem(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int indexAt(const QPoint& pos) const;
    void scrollTo(int offset);
    int contentHeight() const;
    // The next enabled entry from `from` in `step` direction, wrapping; `from` itself when none is.
    int nextEnabled(int from, int step) const;
    QList<DeskChoice> m_entries;
    int m_current = 0;
    int m_scroll = 0;
    int m_labelWidth = 0;
    QPointer<QWidget> m_anchor;
};

// A compact chip (32 high) that opens a menu: an optional icon, the label and a down arrow, in
// `primaryText` on `primarySoft` when active, else `text2` on `surface` with a line.
class DeskMenuChip : public TlButtonBase {
    Q_OBJECT
public:
    DeskMenuChip(const QString& label, const TlIcon& icon, bool active, const QList<DeskChoice>& children,
                 QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setIcon(const TlIcon& icon);
    const TlIcon& icon() const { return m_icon; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setChildren(const QList<DeskChoice>& children);
    const QList<DeskChoice>& children() const { return m_children; }
    // The open menu, or null.
    TlMenu* menu() const { return m_menu; }
    void openMenu();
    void closeMenu();
    // Menu labels wider than this are cut with an ellipsis (0: no limit).
    void setMenuLabelWidth(int width) { m_menuLabelWidth = width; }

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    TlIcon m_icon;
    bool m_active;
    QList<DeskChoice> m_children;
    QPointer<TlMenu> m_menu;
    TlTween* m_activeTween;
    int m_menuLabelWidth = 0;
};

// An option of a multi-select filter, with an optional colour square: a colour of the service's, or a
// palette role that the menu reads when it is painted, so that it follows a change of theme.
struct DeskFilterOption {
    std::optional<QColor> color;
    QString id;
    QString label;
    TlColorRole colorRole = nullptr;
};

// A multi-select filter: a menu chip labelled with the title, and " · n" once n options are chosen;
// its menu toggles options and stays open. Every toggle reports the complete new set.
class DeskMultiFilter : public DeskMenuChip {
    Q_OBJECT
public:
    DeskMultiFilter(const QString& title, const QSet<QString>& selected, const QList<DeskFilterOption>& options,
                    QWidget* parent = nullptr);
    void setSelected(const QSet<QString>& selected);
    QSet<QString> selected() const { return m_selected; }
    // New options (lists that load) and title (a change of language); an open menu follows.
    void setOptions(const QList<DeskFilterOption>& options);
    const QList<DeskFilterOption>& options() const { return m_options; }
    void setTitle(const QString& title);
    // "Status", or "Status · 2".
    static QString labelFor(const QString& title, int count);

signals:
    void changed(const QSet<QString>& selected);

private:
    void rebuild();
    QString m_title;
    QSet<QString> m_selected;
    QList<DeskFilterOption> m_options;
};

// How a list filter builds the list it reports.
enum class DeskListOrder {
    // Ticking appends the value, unticking removes every occurrence of it; chosen values that no option
    // offers stay in the list and count.
    tick,
    // The chosen options in option order; a toggle drops chosen values that no option offers.
    option,
};

// A multi-select filter that reports an ordered list (DeskMultiFilter reports a set): a menu chip
// labelled with the title, and " · n" for n distinct chosen values (also values no option offers); it is
// active while anything is chosen. Its menu toggles options and stays open; every toggle reports the
// complete new list, and the caller passes it back with setSelected(). With bulk labels, a menu of two or
// more options starts with "Select all" (disabled while every option is chosen) and "Clear" (disabled
// while nothing is) above a divider; without options it holds one disabled entry, the empty label.
class DeskListFilter : public DeskMenuChip {
    Q_OBJECT
public:
    DeskListFilter(const QString& title, const QStringList& selected, const QList<DeskFilterOption>& options,
                   QWidget* parent = nullptr);
    void setSelected(const QStringList& selected);
    const QStringList& selected() const { return m_selected; }
    void setOptions(const QList<DeskFilterOption>& options);
    const QList<DeskFilterOption>& options() const { return m_options; }
    void setTitle(const QString& title);
    void setOrder(DeskListOrder order);
    DeskListOrder order() const { return m_order; }
    void setBulkLabels(const QString& selectAll, const QString& clear);
    void setEmptyLabel(const QString& label);

    // The list after toggling `value` in tick order: without every occurrence of it when chosen, else
    // with it appended.
    static QStringList tickToggled(const QStringList& selected, const QString& value);
    // The list after setting option `value` to `on` in option order: the options chosen afterwards, in
    // option order.
    static QStringList optionToggled(const QList<DeskFilterOption>& options, const QStringList& selected,
                                     const QString& value, bool on);
    // The number of distinct values in the list.
    static int countOf(const QStringList& selected);

signals:
    void changed(const QStringList& selected);

private:
    void rebuild();
    void toggle(const QString& value);
    QString m_title;
    QStringList m_selected;
    QList<DeskFilterOption> m_options;
    DeskListOrder m_order = DeskListOrder::tick;
    QString m_selectAll;
    QString m_clear;
    QString m_empty;
};

}  // namespace tallowen
