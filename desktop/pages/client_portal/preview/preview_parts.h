#pragma once
// What the pages of the preview as a client are drawn with: its labels and its cards.
#include <QString>
#include <QWidget>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"

namespace tallowen {

class TlLabel;

// A label of the preview in a fixed style (line height 1.35).
TlLabel* deskCpPreviewLabel(const QString& text, const TlTextStyle& style, TlColorRole color);

// A card of the preview (its boxes, its sections): the surface colour, a thin border, rounded corners.
class DeskCpPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpPreviewBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tallowen
