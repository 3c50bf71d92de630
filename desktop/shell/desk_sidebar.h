#pragma once
// The list of pages of the current area, between the rail and the page: the area's title, for some areas
// the team button, then the page groups with their headings, one DeskNavItem per page the user may see. In
// the reporting area the saved reports come before the team reports; the inbox entry carries the unread
// count.
#include <QList>
#include <QWidget>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlKeyedChildren;
class TlTween;
struct DeskArea;
struct DeskPage;

// One entry of the sidebar: icon, label, an optional count at its end; selected or not, dense or not.
class DeskNavItem : public TlButtonBase {
    Q_OBJECT
public:
    DeskNavItem(const TlIcon& icon, const QString& label, bool selected, bool dense, int badge,
                QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setBadge(int badge);
    int badge() const { return m_badge; }
    bool isDense() const { return m_dense; }
    QString label() const { return text(); }

    QSize sizeHint() const override;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal labelRight() const;
    void updateTip();

    TlIcon m_icon;
    bool m_selected;
    bool m_dense;
    int m_badge;
    bool m_hovered = false;
    TlTween* m_fill;   // 0 none, 1 selected
    TlTween* m_hover;  // 0..1: hover fill and the icon's slide
};

class DeskSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 236;

    explicit DeskSidebar(Container& container, QWidget* parent = nullptr);

    void setPlace(const DeskArea* area, const DeskPage* page, const QString& path);
    const DeskArea* area() const { return m_area; }

    // The entries in order (saved reports included).
    QList<DeskNavItem*> items() const;
    // The group headings in order, as shown (upper case).
    QStringList headings() const;
    // The team button, when the area has one.
    QAbstractButton* teamButton() const { return m_teamButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void revealSelected();
    void showSelected();

    Container& m_container;
    StateWatcher* m_watcher;
    const DeskArea* m_area = nullptr;
    const DeskPage* m_page = nullptr;
    QString m_path;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_list;
    bool m_revealPending = false;
    QAbstractButton* m_teamButton = nullptr;
    TlKeyedChildren* m_entries = nullptr;  // the area's title, team button, headings and entries
};

}  // namespace tallowen
