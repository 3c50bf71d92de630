#pragma once
// The six team catalogues ("/settings/job-titles", "/settings/departments", "/settings/practices",
// "/settings/clients", "/settings/categories", "/settings/labels"): one page per kind, a searchable, paged
// table with a dialog for the name and, for labels and categories, the colour.
#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/desk_list_paging.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/catalog_api.h"

namespace tallowen {

class DeskPager;
class DeskSearchField;
template <class Row>
class TlDataTable;

// The colour of a stored colour text: "#" and six hexadecimal digits (any case), else the palette's
// no-colour grey.
QColor catalogColor(const std::optional<QString>& text, const TlColors& colors);

// What a delete ended with.
enum class CatalogDeleteOutcome { kept, deleted, refused };
struct CatalogDeleteResult {
    CatalogDeleteOutcome outcome = CatalogDeleteOutcome::kept;
    int count = 0;  // the uses of a refused item
};

class DeskSetCatalogPage : public DeskPageFrame {
    Q_OBJECT
public:
    DeskSetCatalogPage(Container& container, CatalogKind kind, QWidget* parent = nullptr);

    CatalogKind kind() const { return m_kind; }
    CatalogQuery query() const;
    void searched(const QString& text);
    void setPage(int page);
    void setPageSize(int size);
    // Opens the dialog for an item (none creates one); the lists reload after a save.
    void edit(const std::optional<CatalogItem>& item);
    void remove(const CatalogItem& item);
    TlDataTable<CatalogItem>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    CatalogKind m_kind;
    DeskListPaging m_paging;
    DeskSearchField* m_field = nullptr;
    TlDataTable<CatalogItem>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// The item dialog: true once it saved.
QCoro::Task<bool> showCatalogDialog(QWidget* context, Container& container, CatalogKind kind,
                                    std::optional<CatalogItem> item);

}  // namespace tallowen
