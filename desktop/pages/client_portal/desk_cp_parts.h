#pragma once
// Small pieces the client portal's pages and dialogs share.
#include <QString>

#include "core/theme/tl_colors.h"

class QScrollArea;
class QWidget;

namespace tallowen {

class DeskKpiCard;

// A figure card whose value takes `role` of the window's theme (also after a change of theme).
DeskKpiCard* deskCpKpiCard(const QString& caption, const QString& value, TlColorRole role);

// A frameless scroll area over `content` that lets the surface under it show (a dialog's, a page's);
// it scrolls up and down only.
QScrollArea* deskCpScrollArea(QWidget* content);

}  // namespace tallowen
