#pragma once
// "/settings/organization-currency": the organisation's base currency, chosen from the currency table, and
// the exchange rates of the chosen currency against the others, with the time they were fetched.
#include <QString>
#include <optional>

#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/org_config_api.h"

namespace tallowen {

class DeskFinCard;
class TlButton;
class TlComboField;
class TlIconButton;
class TlLabel;
class TlWrapLayout;

class DeskSetCurrencyPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetCurrencyPage(Container& container, QWidget* parent = nullptr);

    TlComboField* menu() const { return m_menu; }
    TlButton* saveButton() const { return m_save; }
    // The codes of the rate tiles shown, in their order, with their texts.
    QList<std::pair<QString, QString>> tiles() const;
    QString ratesTitle() const;
    QString updatedText() const;
    bool showsAdminNote() const;
    void choose(const QString& code);
    void save();

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    void showRates(const QString& selected);

    std::optional<QString> m_pending;
    QString m_saved;
    bool m_saving = false;
    TlComboField* m_menu = nullptr;
    TlButton* m_save = nullptr;
    TlLabel* m_adminNote = nullptr;
    DeskFinCard* m_ratesCard = nullptr;
    TlLabel* m_updated = nullptr;
    TlIconButton* m_refresh = nullptr;
    QWidget* m_ratesBody = nullptr;
    QWidget* m_spinner = nullptr;
    TlLabel* m_none = nullptr;
    QWidget* m_grid = nullptr;
    TlWrapLayout* m_gridLayout = nullptr;
};

}  // namespace tallowen
