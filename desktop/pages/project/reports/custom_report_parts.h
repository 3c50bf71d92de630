#pragma once
// The small pieces the custom reports' files share: a fixed-style label, the text style, a centred note
// and the bordered card.
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

inline TlLabel* crText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

inline TlTextStyle crStyle(const TlTextStyle& style) {
    return style.withHeight(1.3);
}

inline QWidget* crCentredText(const QString& text, TlColorRole role) {
    auto* label = crText(text, crStyle(tlTextRoles().body), role);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    return label;
}

}  // namespace tallowen
