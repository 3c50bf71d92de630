#pragma once
// The narrow column at the window's left edge: a drag zone, one button per area the user may see, a drag
// zone over the free height, the areas pinned to the bottom (settings, administration centre) and the
// account button with its menu (switch team, settings, sign out). A button goes to the first page of its
// area that the user may see, also when the area is already shown.
#include <QList>
#include <QWidget>

namespace tallowen {

class Container;
class StateWatcher;
class TlButtonBase;
struct DeskArea;

class DeskRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 76;

    explicit DeskRail(Container& container, QWidget* parent = nullptr);

    // The shell's current area (selected among the buttons).
    void setArea(const DeskArea* area);
    const DeskArea* area() const { return m_area; }

    // The area buttons, top to bottom.
    QList<TlButtonBase*> items() const;
    TlButtonBase* accountButton() const { return m_account; }
    // Opens the account menu (or closes it when open), as a click on the account button does.
    void toggleAccountMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher;
    const DeskArea* m_area = nullptr;
    QWidget* m_top;
    QWidget* m_bottom;
    TlButtonBase* m_account;
};

}  // namespace tallowen
