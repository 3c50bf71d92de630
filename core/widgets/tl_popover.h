#pragma once
// A popover: a surface that opens beside the control that asked for it and holds any content (a menu of
// actions, rows with buttons of their own, a header that is no action). It stays open until an entry
// closes it, the control is clicked again or the person clicks elsewhere; Escape closes it too.
//
//   auto* menu = new TlPopoverMenu;
//   menu->addItem(TlIcons::settings, l10n.deskSettings(), [this] { go(settings); });
//   menu->addDivider();
//   menu->addItem(icon::logout, l10n.signOut(), [this] { signOut(); }, &TlColors::redText);
//   TlPopover::toggle(button, menu, QPoint(56, -8));   // opens below the button, or closes it when open
//
// The popover is a window of its own (the platform's popup): it may reach below the window's bottom edge
// and a submenu beside its menu, but sideways it stays inside the window whenever it fits there. The
// arrows and Tab move the focus among its entries; the focus returns to the control on close.
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

class QVBoxLayout;

namespace tallowen {

// Whether the window system blends translucent windows with what lies below them (under X11 only while a
// compositing manager runs). Asked each time a popover opens; `tlSetWindowsBlend` fixes the answer (tests,
// the screen renderer), none asks the window system again.
bool tlWindowsBlend();
void tlSetWindowsBlend(std::optional<bool> blend);

class TlPopover : public QWidget {
    Q_OBJECT
public:
    // Opens `content` (owned by the popover) beside `anchor`: its top-left at the anchor's bottom-left moved
    // by `offset`; when it does not fit below within the anchor's screen it opens above instead.
    static TlPopover* open(QWidget* anchor, QWidget* content, const QPoint& offset = QPoint(0, 6));
    // The popover `anchor` opened and that is still open, or null.
    static TlPopover* openFor(const QWidget* anchor);
    // Closes the anchor's open popover, or opens `content`; `content` is deleted when it is not used.
    static TlPopover* toggle(QWidget* anchor, QWidget* content, const QPoint& offset = QPoint(0, 6));
    // The popover holding `widget`, or null.
    static TlPopover* of(const QWidget* widget);

    QWidget* anchor() const { return m_anchor; }
    QWidget* content() const { return m_content; }
    // Where the popover's surface sits, in global coordinates (the window adds a margin for the shadow).
    QRect surfaceGeometry() const;

    QSize sizeHint() const override;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TlPopover(QWidget* anchor, QWidget* content);
    void place(const QPoint& offset);

    QPointer<QWidget> m_anchor;
    QWidget* m_content;
    int m_margin = 0;  // room for the shadow; none when drawn opaque
    bool m_closedSent = false;
};

// An entry of a popover menu: an 18 px icon and a label; choosing it closes the popover (and the popovers
// whose submenu it sits in), then runs. An entry without an action is shown disabled. A submenu entry opens
// its own popover beside itself (a click, Return, Space or the right arrow; the left arrow or Escape closes it).
class TlPopoverItem : public TlButtonBase {
    Q_OBJECT
public:
    TlPopoverItem(const TlIcon& icon, const QString& label, std::function<void()> action,
                  TlColorRole color = nullptr, QWidget* parent = nullptr);
    QString label() const { return text(); }
    // Another icon and colour (a kept entry that now shows another state).
    void setLook(const TlIcon& icon, TlColorRole color = nullptr);
    // A square in `color` in front of the label, in place of the icon; a palette role is read when the
    // entry is painted, so that it follows a change of theme.
    void setSwatch(const QColor& color);
    void setSwatch(TlColorRole role);
    // The square's colour as painted now, if the entry has one.
    std::optional<QColor> swatch() const;
    // Marks the entry as the current choice of its menu (a tick at the end, read as checked).
    void setCurrent(bool current);
    bool isCurrent() const { return isCheckable() && isChecked(); }
    // A muted text at the end of the line ("Enter", "Alt+↑").
    void setKeyHint(const QString& hint);
    QString keyHint() const { return m_keyHint; }
    // Makes the entry open a submenu built by `build` when chosen.
    void setSubmenu(std::function<QWidget*()> build);
    bool hasSubmenu() const { return bool(m_submenu); }
    // Opens the submenu (when the entry has one); its popover, or null.
    TlPopover* openSubmenu();
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::MenuItem; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TlIcon m_icon;
    TlColorRole m_color;
    std::function<void()> m_action;
    std::function<QWidget*()> m_submenu;
    std::optional<QColor> m_swatch;
    TlColorRole m_swatchRole = nullptr;
    QString m_keyHint;
};

// The common popover content: a column of items, dividers and any other widgets.
class TlPopoverMenu : public QWidget {
    Q_OBJECT
public:
    explicit TlPopoverMenu(int minimumWidth = 200, QWidget* parent = nullptr);
    TlPopoverItem* addItem(const TlIcon& icon, const QString& label, std::function<void()> action,
                           TlColorRole color = nullptr);
    // A line of 1 px in `border` with `height` of space in all.
    void addDivider(int height = 9);
    void addWidget(QWidget* widget);
    // An entry that opens the menu `build` makes beside itself.
    TlPopoverItem* addSubmenu(const TlIcon& icon, const QString& label, std::function<QWidget*()> build,
                              TlColorRole color = nullptr);
    // The menu's own entries, in order (not those of its submenus).
    QList<TlPopoverItem*> items() const;

private:
    QVBoxLayout* m_layout;
};

}  // namespace tallowen
