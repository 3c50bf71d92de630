#pragma once
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

// One entry of the portal Settings' left column: the section's icon (18) and name (13.5); the selected
// one on a highlighted rounded background in the accent colours, its name bold. Announced as a button
// that reports whether it is selected; Up and Down ask for the entry before or after it.
class DeskCpsNavItem : public TlButtonBase {
    Q_OBJECT
public:
    explicit DeskCpsNavItem(const TlIcon& icon, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    void accessibleState(QAccessible::State& state) const override;

signals:
    // -1 for the entry above, 1 for the one below.
    void step(int by);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TlIcon m_icon;
    bool m_selected = false;
};

}  // namespace tallowen
