#pragma once
// The organisation's rate-card templates ("/settings/ratecard"): a searchable, paged list of templates,
// each opened in a dialog that edits its name, currency and job titles with their rates.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/rate_cards_api.h"

namespace tallowen {

class DeskPager;
class DeskSearchField;
template <class Row>
class TlDataTable;

class DeskSetRateCardPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetRateCardPage(Container& container, QWidget* parent = nullptr);
    RateCardQuery query() const { return m_query; }
    void setSearch(const QString& search);
    // Opens the dialog on a template (none creates one) and reloads the list after a save.
    void open(const std::optional<QString>& id);
    void remove(const RateCardRow& row);
    TlDataTable<RateCardRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    RateCardQuery m_query;
    DeskSearchField* m_search = nullptr;
    TlDataTable<RateCardRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// What a rate field saves: 0 when empty, none when the text is no number in the locale's marks.
std::optional<double> rateCardRateValue(const QString& text, const QString& localeTag);

// Stores a template. Without an id in `id` it is created first and its new id kept there, so that a later
// try after a failed second step only stores the job titles; the job titles are stored when there are any
// (always for an existing template).
QCoro::Task<> saveRateCard(std::shared_ptr<RateCardsApi> api, std::shared_ptr<std::optional<QString>> id, QString name,
                           QString currency, QList<RateTemplateRole> roles);

// Opens the template dialog: true when it saved.
QCoro::Task<bool> showRateCardDialog(QWidget* context, Container& container, std::optional<QString> id);

}  // namespace tallowen
