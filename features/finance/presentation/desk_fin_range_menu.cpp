/*
 * Fills a menu chip with the finance periods and signals a pick. Label and choices are rebuilt
 * together from m_value, on setValue and through the text binding, so they agree.
 */
#include "features/finance/presentation/desk_fin_range_menu.h"

#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskFinRangeMenu::DeskFinRangeMenu(FinanceRange value, QWidget* parent)
    : DeskMenuChip(QString(), TlIcons::calendarToday, false, {}, parent), m_value(value) {
    tlBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

// Does not emit changed, so a page can call it from its changed handler without a loop.
void DeskFinRangeMenu::setValue(FinanceRange value) {
    m_value = value;
    rebuild();
}

QString DeskFinRangeMenu::name(FinanceRange value, const AppLocalizations& l10n) {
    switch (value) {
    case FinanceRange::week:
        return l10n.deskFrWeek();
    case FinanceRange::month:
        return l10n.deskFrMonth();
    case FinanceRange::lastMonth:
        return l10n.deskFrLastMonth();
    }
    return {};
}

void DeskFinRangeMenu::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    setLabel(name(m_value, l10n));
    setActive(false);
    QList<DeskChoice> choices;
    for (FinanceRange range : kFinanceRanges)
        choices.append(DeskChoice{name(range, l10n), range == m_value, [this, range] { emit changed(range); }});
    setChildren(choices);
}

}  // namespace tallowen
