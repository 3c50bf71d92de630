/*
 * Maps an alert level to colours and a label in one place, from which both the pill and the width
 * of its column are derived.
 */
#include "features/finance/presentation/desk_alert_style.h"

#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskAlertStyle deskAlertStyle(const QWidget* context, FinanceAlert alert) {
    const TlColors& c = TlContext::tl(context);
    const AppLocalizations& l10n = tlCatalogue(context);
    switch (alert) {
    case FinanceAlert::high:
        return {c.redSoft, c.redText, l10n.deskFpHealthHigh()};
    case FinanceAlert::watch:
        return {c.amberSoft, c.amberText, l10n.deskFinWatch()};
    case FinanceAlert::ok:
        return {c.greenSoft, c.greenText, l10n.deskFbAlertOk()};
    // Leaves the switch for the muted style below, which also covers a value outside the
    // enumerators.
    case FinanceAlert::none:
        break;
    }
    return {c.muted, c.text3, l10n.deskFpHealthNone()};
}

double deskAlertColumnWidth(const QWidget* context, double least) {
    double width = least;
    // The levels are listed by hand, so a new one must be added here or its label is not measured.
    for (FinanceAlert alert : {FinanceAlert::high, FinanceAlert::watch, FinanceAlert::ok, FinanceAlert::none})
        width = tlColumnWidthWithCell(width, DeskAlertPill(deskAlertStyle(context, alert).label, {}, {}).sizeHint().width());
    return width;
}

DeskAlertPill* deskAlertPill(const QWidget* context, FinanceAlert alert) {
    const DeskAlertStyle style = deskAlertStyle(context, alert);
    // No parent is passed, so the caller must give the pill an owner.
    return new DeskAlertPill(style.label, style.color, style.background);
}

}  // namespace tallowen
