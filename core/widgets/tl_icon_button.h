#pragma once
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

enum class TlIconButtonStyle { surface, ghost, fill, accent };

// The square icon-only button with a tooltip (also its label for assistive technology). Pressing
// shrinks it to 0.92; it is always enabled (a button without a connected action still presses).
class TlIconButton : public TlButtonBase {
    Q_OBJECT
public:
    TlIconButton(const TlIcon& icon, const QString& tooltip, qreal size, QWidget* parent = nullptr);

    void setIcon(const TlIcon& icon);
    TlIcon tlIcon() const { return m_icon; }
    // The style; when none is set, `surface` for a raised button, else `ghost`.
    void setStyle(std::optional<TlIconButtonStyle> style);
    void setRaised(bool raised);
    TlIconButtonStyle effectiveStyle() const;
    void setButtonSize(qreal size);
    qreal buttonSize() const { return m_size; }
    // The icon's size; none for 21/44 of the button.
    void setIconSize(std::optional<qreal> size);
    qreal effectiveIconSize() const { return m_iconSize.value_or(m_size * 21 / 44); }
    qreal cornerRadius() const { return m_size * 14 / 44; }
    // A palette colour for the icon instead of the style's.
    void setIconColorRole(TlColorRole role);
    // A fixed colour for the icon, the same in every theme (over a fill of the host's own); wins over the role.
    void setIconColor(std::optional<QColor> color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override { updateShadows(); }

private:
    void updateShadows();

    TlIcon m_icon;
    qreal m_size;
    std::optional<qreal> m_iconSize;
    std::optional<TlIconButtonStyle> m_style;
    bool m_raised = false;
    TlColorRole m_iconRole = nullptr;
    std::optional<QColor> m_iconColor;
};

}  // namespace tallowen
