#pragma once
// The icons and marks that several of the client portal's pages and dialogs show.
#include <QString>

#include "core/theme/tl_icon.h"

namespace tallowen {

namespace cp_icon {
inline constexpr TlIcon swap{0xe8d4}, eye{0xe8f4}, link{0xe157}, cancel{0xe5c9}, send{0xe163}, back{0xe5c4};
inline constexpr TlIcon info{0xe88e}, searchOff{0xea76}, person{0xe7fd}, shield{0xe9e0}, quote{0xf1b6};
inline constexpr TlIcon receipt{0xe8b0}, folder{0xe2c7}, checklist{0xe6b1}, forum{0xe0bf}, calendar{0xe935};
inline constexpr TlIcon copy{0xe14d}, history{0xe889}, attach{0xe226}, upload{0xf09b}, warning{0xe002};
inline constexpr TlIcon lock{0xe897}, group{0xe7ef}, personAdd{0xe7fe}, workspaces{0xe1a0};
}  // namespace cp_icon

// What an empty value shows.
inline const QString kCpDash = QStringLiteral("\u2014");
// Between two parts of one line ("Acme · 3 users").
inline const QString kCpDot = QStringLiteral(" \u00B7 ");

}  // namespace tallowen
