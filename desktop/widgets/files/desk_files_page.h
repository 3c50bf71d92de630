#pragma once
// The team files page ("/projects/files", and a project's Files tab): files uploaded to projects, files
// attached to tasks and saved links, each a server-paged table with search and filters; previews,
// downloads, deletes, uploads (by a button or by dropping files on the page) and links.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "core/utils/dropped_files.h"
#include "core/utils/picked_file.h"
#include "core/widgets/tl_table_logic.h"
#include "features/files/data/team_files.h"

class QStackedLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlLabel;
template <class Row>
class TlDataTable;

// The wire name of a sort column of a project's files: "name", "size", "uploaded_by", else "created_at".
QString projectFilesSortField(const QString& columnKey);
// The icon code of a file type (its extension, any letter case).
char32_t fileTypeIcon(const QString& type);

class DeskFilesPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskFilesPage(Container& container, std::optional<QString> projectId = std::nullopt,
                           QWidget* parent = nullptr);
    ~DeskFilesPage() override;

    TeamFilesKind tab() const { return m_kind; }
    void setTab(TeamFilesKind kind);
    // The project's own listing: project mode on the project tab.
    bool isProjectList() const;
    TeamFilesQuery query() const;
    ProjectFilesQuery projectQuery() const;

    TlDataTable<TeamFile>* fileTable() const { return m_files; }
    TlDataTable<TeamLink>* linkTable() const { return m_links; }
    DeskSegmented* tabs() const { return m_tabs; }
    DeskSearchField* search() const { return m_search; }
    DeskMenuChip* projectFilter() const { return m_projectChip; }
    DeskMenuChip* typeFilter() const { return m_typeChip; }
    DeskMenuChip* uploaderFilter() const { return m_uploaderChip; }
    TlButton* primaryButton() const { return m_primary; }
    TlLabel* storageLine() const { return m_storage; }
    DeskPager* pager() const { return m_pager; }
    QWidget* dropOverlay() const { return m_overlay; }

    void setSearch(const QString& text);
    void setProjectFilter(std::optional<QString> projectId);
    void setFileType(std::optional<QString> type);
    // Opens the upload dialog (with the files of a drop, if any); the page reloads when it uploaded.
    void upload(Dropped dropped = {});
    // Opens the link dialog for a new link (none) or a manual link.
    void editLink(const std::optional<TeamLink>& link);
    // Opens a link as its row's open button does: the address of a manual link (web addresses only,
    // returned), else the task it came from.
    std::optional<QUrl> openLink(const TeamLink& link);
    void deleteFile(const TeamFile& file);
    void deleteLink(const TeamLink& link);
    void refresh();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void filter(const std::function<void()>& change);
    void buildColumns();
    void buildFileColumns();
    void buildLinkColumns();
    void showBody(QWidget* view);
    void openFile(const TeamFile& file);
    void preview(const TeamFile& file);
    void setDragging(bool dragging);

    Container& m_container;
    std::optional<QString> m_projectId;
    TeamFilesKind m_kind = TeamFilesKind::project;
    int m_page = 1;
    int m_size = 20;
    QString m_searchText;
    std::optional<QString> m_projectFilter;
    std::optional<QString> m_fileType;
    std::optional<QString> m_uploader;
    TlSort m_sort{QStringLiteral("when"), false};
    bool m_dragging = false;
    StateWatcher* m_watcher;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    DeskSegmented* m_tabs;
    DeskMenuChip* m_projectChip = nullptr;
    DeskMenuChip* m_typeChip;
    DeskMenuChip* m_uploaderChip;
    DeskSearchField* m_search;
    TlButton* m_primary;
    TlLabel* m_storage;
    QStackedLayout* m_stack;
    QWidget* m_stateView = nullptr;
    TlDataTable<TeamFile>* m_files;
    TlDataTable<TeamLink>* m_links;
    DeskPager* m_pager;
    QWidget* m_overlay;
};

}  // namespace tallowen
