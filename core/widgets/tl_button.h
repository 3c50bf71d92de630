#pragma once
#include <QIcon>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlTween;

enum class TlButtonVariant { primary, secondary, soft, outline, ghost, danger, white, glass };

// The one text button of the system: every confirm, save, cancel, retry and call to action.
// Disabled (setEnabled(false): no action) it is drawn at 45% opacity without glow; loading it shows
// only a spinner, keeps its full look, refuses input and reports itself disabled to assistive
// technology. While pressed it shrinks to 0.97 and a primary button turns `primaryPressed`.
// The action is the `clicked` signal.
class TlButton : public TlButtonBase {
    Q_OBJECT
public:
    explicit TlButton(const QString& label = {}, QWidget* parent = nullptr);
    TlButton(const QString& label, TlButtonVariant variant, QWidget* parent = nullptr);

    TlButtonVariant variant() const { return m_variant; }
    void setVariant(TlButtonVariant variant);
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    // Fills the available width (the content stays centred).
    bool expands() const { return m_expand; }
    void setExpand(bool expand);
    // Minimum height; none for the size's own (52, compact 40).
    void setMinimumButtonHeight(std::optional<qreal> height);

    void setLeadingIcon(const TlIcon& icon);
    // A picture in its own colours, drawn instead of the leading icon.
    void setPicture(const QIcon& picture);
    void setTrailingIcon(const TlIcon& icon);
    // Overrides of the variant's text colour and fill; a fill override also removes the glow.
    void setForeground(const std::optional<QColor>& color);
    // A text colour of the palette instead of the variant's, which follows a change of theme.
    void setForegroundRole(TlColorRole role);
    void setBackground(const std::optional<QColor>& color);
    // The label for assistive technology, when it differs from the visible one.
    void setSemanticLabel(const QString& label);
    QString semanticLabel() const { return m_semanticLabel.isEmpty() ? text() : m_semanticLabel; }
    QString accessibleNameText() const override { return semanticLabel(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The resolved look, for tests and the gallery.
    QColor fillColor() const;
    QColor foregroundColor() const;
    bool hasGlow() const;
    qreal paintedOpacity() const;
    // Disabled primary: the neutral fill, edge and label of an idle control at full opacity.
    bool showsDisabledLook() const;
    // The loading spinner turns (not with reduced motion, not while hidden).
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void themeChanged() override;
    void pressedChanged(bool pressed) override;
    bool inputBlocked() const override { return m_loading; }

private:
    void init(TlButtonVariant variant);
    void updateDecoration(bool animate);
    void updateShadows();
    void syncSpinner();
    qreal heightForSize() const;
    qreal radius() const { return m_compact ? 12 : 16; }
    qreal paddingX() const { return m_compact ? 14 : 20; }
    qreal labelSize() const { return m_compact ? 14 : 16; }
    qreal iconSize() const { return m_compact ? 17 : 19; }
    qreal contentWidth(qreal labelWidth) const;

    TlButtonVariant m_variant = TlButtonVariant::primary;
    bool m_compact = false;
    bool m_loading = false;
    bool m_expand = false;
    std::optional<qreal> m_height;
    TlIcon m_leading;
    QIcon m_picture;
    TlIcon m_trailing;
    std::optional<QColor> m_foreground;
    TlColorRole m_foregroundRole = nullptr;
    std::optional<QColor> m_background;
    QString m_semanticLabel;
    TlTween* m_opacity;    // 1 or 0.45
    TlTween* m_pressFill;  // 0..1 toward the pressed fill
    TlTween* m_glow;       // 0..1
    TlTween* m_spin;       // spinner angle while loading
};

}  // namespace tallowen
