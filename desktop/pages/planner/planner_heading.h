#pragma once
// The heading of a planner page: the title over its subtitle, then the page's buttons at the top right,
// the first of them the one that loads the page again.
#include <functional>

#include "core/theme/tl_colors.h"

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace tallowen {

class TlIconButton;
class TlLabel;

struct PlannerHeading {
    TlLabel* title;
    TlLabel* subtitle;
    TlIconButton* refresh;  // its tooltip and name are set with the texts
    QHBoxLayout* line;  // the page adds its further buttons here
};

// Puts the heading at the top of `column`: the texts (set by the page; the subtitle in `subtitleColor`) and
// the refresh button, which runs `refresh` while `context` lives.
PlannerHeading plannerHeading(QVBoxLayout* column, TlColorRole subtitleColor, QWidget* context, std::function<void()> refresh);

}  // namespace tallowen
