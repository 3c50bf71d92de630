#pragma once
// The period chip of the finance pages: this week, this month or last month. It keeps no period of its
// own: it reports the choice and the page passes the new value back.
#include "core/widgets/tl_menu_chip.h"
#include "features/finance/data/finance_levels.h"

namespace tallowen {

class AppLocalizations;

class DeskFinRangeMenu : public DeskMenuChip {
    Q_OBJECT
public:
    explicit DeskFinRangeMenu(FinanceRange value, QWidget* parent = nullptr);

    void setValue(FinanceRange value);
    FinanceRange value() const { return m_value; }
    // "This week", "This month", "Last month".
    static QString name(FinanceRange value, const AppLocalizations& l10n);

signals:
    void changed(FinanceRange value);

private:
    void rebuild();
    FinanceRange m_value;
};

}  // namespace tallowen
