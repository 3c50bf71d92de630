#pragma once
// Small pieces the client portal's pages and dialogs share.
#include <QString>
#include <exception>
#include <functional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_tones.h"

class QScrollArea;
class QWidget;

namespace tallowen {

class DeskKpiCard;

// A table cell holding one pill at its start; `reuse` is the cell built before for another row.
QWidget* deskCpPillCell(QWidget* reuse, const QString& label, TlTone tone);
// A table cell of an avatar (`size` across) and a name on one line in `weight`.
QWidget* deskCpAvatarNameCell(QWidget* reuse, const QString& name, int size, int spacing, int weight);
// Puts the error view of `error` into `holder` (in place of what it held); its retry runs `retry`.
void deskCpShowError(QWidget* holder, const std::exception_ptr& error, std::function<void()> retry);
// What an item's page shows when the service does not know the item: a title, a message and the way back.
struct DeskCpMissing {
    QString title;
    QString message;
    QString actionLabel;
    std::function<void()> onAction;
};
// Puts into `holder` (in place of what it held) the not-found view of `missing` when `error` is the service's
// "not found", else the error view whose retry runs `retry`. True for not found.
bool deskCpShowFailure(QWidget* holder, const std::exception_ptr& error, DeskCpMissing missing,
                       std::function<void()> retry);

// A figure card whose value takes `role` of the window's theme (also after a change of theme).
DeskKpiCard* deskCpKpiCard(const QString& caption, const QString& value, TlColorRole role);

// A frameless scroll area over `content` that lets the surface under it show (a dialog's, a page's);
// it scrolls up and down only.
QScrollArea* deskCpScrollArea(QWidget* content);

}  // namespace tallowen
