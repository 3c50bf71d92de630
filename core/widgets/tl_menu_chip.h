#pragma once
// Menu chips of filter rows: a compact chip that opens a menu of choices, and the multi-select
// filter built on it. They show what they are given and report choices; the screen passes the new
// state back.
//
//   auto* range = new DeskMenuChip(l10n.thisWeek(), TlIcons::calendarToday, true,
//                                  {DeskChoice{l10n.today(), false, [this] { setRange(Range::today); }}, ...});
//   auto* status = new DeskMultiFilter(l10n.status(), selectedIds, options);
//   connect(status, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) { ... });
#include <QColor>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlTween;

// An entry of a chip's menu: a choice (a check mark at its end when selected; choosing it closes the
// menu) or a check box entry that keeps the menu open, with an optional colour square.
struct DeskChoice {
    QString label;
    bool selected = false;
    std::function<void()> onTap;
    bool checkBox = false;
    std::optional<QColor> color;
};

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
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int indexAt(const QPoint& pos) const;
    void scrollTo(int offset);
    QList<DeskChoice> m_entries;
    int m_current = 0;
    int m_scroll = 0;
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
};

// An option of a multi-select filter.
struct DeskFilterOption {
    std::optional<QColor> color;
    QString id;
    QString label;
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

}  // namespace tallowen
