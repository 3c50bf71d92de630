#pragma once
// The tab row of pages, panels and dialogs: tabs from the start of a line, the current one underlined,
// scrolling sideways when they do not fit (a narrow window, a long language).
//
//   auto* tabs = new TlTabBar({{"overview", l10n.deskOverview()}, {"tasks", l10n.tasks()}}, "overview");
//   connect(tabs, &TlTabBar::changed, this, [this, tabs](const QVariant& tab) {
//       tabs->setCurrent(tab);
//       showTab(tab.toString());
//   });
//
// Like the kit's other controls it keeps no choice of its own: a tap on another tab, or an arrow key,
// reports that tab's value, and the caller passes the new current tab back.
#include <QColor>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlScrollRow;
class TlTabBar;

// One tab: its label, underlined while it is the current one; announced as a page tab with its selected
// state.
class TlTabButton : public TlButtonBase {
    Q_OBJECT
public:
    TlTabButton(TlTabBar* bar, const QString& label, QWidget* parent = nullptr);
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override {}

private:
    TlTabBar* m_bar;
    bool m_current = false;
};

// The tab row. Tab reaches the current tab only; the arrows (mirrored right to left), Home and End
// choose the tab beside, the first or the last and move the focus to it; Space and Return choose the
// focused tab. The current tab and the focused one are kept in view. A 1-pixel line in the border colour
// runs under the whole row.
class TlTabBar : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    struct Tab {
        QVariant value;
        QString label;
    };

    TlTabBar(const QList<Tab>& tabs, const QVariant& current, QWidget* parent = nullptr);

    // New labels (a change of language) keep the buttons; other values make them anew.
    void setTabs(const QList<Tab>& tabs);
    const QList<Tab>& tabs() const { return m_tabs; }
    void setCurrent(const QVariant& current);
    QVariant current() const { return m_current; }
    // The index of the current tab, -1 when no tab has its value.
    int currentIndex() const;
    // The rows inside panels and dialogs are lower (38 instead of 42) and start 12 in, not 20.
    void setCompact(bool compact);
    // The current tab's label and line in this colour (a portal's brand colour), made readable on the
    // surface; the others in the secondary text colour at medium weight.
    void setAccent(std::optional<QColor> accent);
    const std::optional<QColor>& accent() const { return m_accent; }

    const QList<TlTabButton*>& buttons() const { return m_buttons; }
    TlScrollRow* scrollRow() const { return m_row; }
    // Chooses tab `index` as a tap on it does.
    void choose(int index);
    // A key on a tab: true when the bar took it.
    bool moveFrom(const TlTabButton* from, int key);
    bool isCompact() const { return m_compact; }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void syncCurrent();

    QList<Tab> m_tabs;
    QVariant m_current;
    std::optional<QColor> m_accent;
    bool m_compact = false;
    TlScrollRow* m_row;
    QList<TlTabButton*> m_buttons;
};

}  // namespace tallowen
