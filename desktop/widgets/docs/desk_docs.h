#pragma once
// The docs page: the page tree of one project (the project's docs tab) or of every project of the team
// (the team docs page), and the open page with its header, the conflict banner and the editing area. Edits
// are saved by themselves 800 ms after the last key; a page that closes hands its last save to the
// application's keeper so that it still reaches the service.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <exception>

#include "desktop/widgets/docs/docs_page_row.h"
#include <optional>
#include "core/state/container.h"
#include "features/docs/application/doc_autosave.h"
#include "features/docs/data/docs_api.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskSearchField;
class DocsDragCard;
class DocsRowList;
class DocsPageRow;
class DocsContentEditor;
class TlButton;
class TlIconButton;
class TlKeyedChildren;
class TlLabel;
class TlStatePart;

class DeskDocs : public QWidget {
    Q_OBJECT
public:
    using SelectAction = std::function<void(const std::optional<QString>&)>;
    using OpenTaskAction = std::function<void(const QString& projectId, const QString& taskId)>;

    // No project: team mode.
    DeskDocs(Container& container, std::optional<QString> projectId, std::optional<QString> doc,
             SelectAction onSelect, OpenTaskAction onOpenTask, QWidget* parent = nullptr);
    ~DeskDocs() override;

    // The location now names this page (a query-only change keeps the page).
    void setDoc(const std::optional<QString>& doc);

    const QList<DocSummary>& pages() const { return m_pages; }
    // The page moves sent and not answered yet.
    int movesRunning() const { return int(m_movesRunning.size()); }
    const std::optional<DocPage>& current() const { return m_current; }
    std::optional<QString> currentId() const;
    const std::optional<DocPage>& conflict() const { return m_conflict; }
    const QSet<QString>& favorites() const { return m_favorites; }
    DocSaveState saveState() const;
    QLineEdit* titleField() const { return m_title; }
    DocsContentEditor* contentEditor() const { return m_content; }
    TlLabel* saveLabel() const { return m_saveText; }
    QWidget* conflictBanner() const { return m_banner; }
    // The sidebar's row of that page, if made (rows are made while in view, or while focused, dragged,
    // renamed or showing their menu).
    QWidget* rowOf(const QString& id) const;
    // Scrolls the sidebar to the row of that page and returns it; null when the tree has no such row.
    QWidget* revealRow(const QString& id);
    DocsRowList* sidebarList() const { return m_list; }
    DeskSearchField* searchField() const { return m_search; }
    const std::optional<QList<DocSearchHit>>& results() const { return m_results; }
    // The main area's state view (error, empty or loading), null while a page is open.
    QWidget* stateView() const;
    // Opens the row menu of that page (at a global position, or below its row); the open menu, or null.
    QWidget* openRowMenu(const QString& id, std::optional<QPoint> at = std::nullopt);
    QWidget* rowMenu() const { return m_rowMenu; }
    // The header's outline menu: the open page's headings; choosing one scrolls the editor to it. Opening it
    // again closes it.
    QWidget* toggleOutlineMenu();
    QWidget* outlineMenu() const { return m_outlineMenu && m_outlineMenu->isVisible() ? m_outlineMenu : nullptr; }
    TlIconButton* outlineButton() const { return m_outlineButton; }
    // The ancestors of the open page above its title, each a button that opens it.
    QWidget* breadcrumbs() const { return m_crumbs; }
    // Starts the inline rename of that page's row; the field, or null.
    QLineEdit* startRename(const QString& id);

    // The page's actions (the sidebar's and the header's).
    void open(const QString& id);
    void createPage(const std::optional<QString>& parentId);
    void duplicatePage(const QString& id);
    // The sidebar's search (after the field's pause): at least 2 characters search, fewer clear.
    void search(const QString& text);
    void deletePage(const QString& id);
    void renamePage(const QString& id, const QString& title);
    void toggleFavorite(const QString& id);
    // Moves a page among its siblings (-1 up, +1 down) or nests it under the sibling above (+1) or lifts it
    // beside its parent (-1).
    void movePage(const QString& id, int step);
    void nestPage(const QString& id, int step);
    void reload();
    // Reads the open page's task mentions again (names and states of the tasks it mentions); its content and
    // save state stay as they are.
    void refreshMentions();
    // A row dropped on another: below the target's row, or above it, or (dragged more than 28 px to the
    // right) inside it as its last child. Refused moves do nothing.
    void dropPage(const QString& draggedId, const QString& targetId, int dropX);
    // The editing column without its width limit; kept under "docs.fullWidth".
    void toggleFullWidth();
    bool fullWidth() const { return m_fullWidth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> loadPages();
    QCoro::Task<> loadFavorites();
    QCoro::Task<> openPage(QString id, bool flushFirst);
    QCoro::Task<bool> flushPending();
    QCoro::Task<> runCreate(std::optional<QString> parentId);
    QCoro::Task<> runDuplicate(QString id);
    QCoro::Task<> runSearch(QString text, int seq);
    void selectFromSidebar(const QString& id);
    QCoro::Task<> runDelete(QString id);
    QCoro::Task<> runRename(QString id, QString title);
    QCoro::Task<> runFavorite(QString id);
    QCoro::Task<> runReorder(QList<DocMove> moves);
    QCoro::Task<> runReload();
    // The router's leave guard: with the conflict banner up and edits the service has not taken, the person
    // keeps editing (the way out is held), keeps the edits as a new page, or discards them.
    bool askBeforeLeaving(std::function<void()> proceed);
    QCoro::Task<bool> leaveWithConflict();
    // The title as it will be saved: a blank one is "Untitled".
    QString localTitle() const;
    // The editor's title or content differ from `page`'s.
    bool editedAgainst(const DocPage& page) const;
    // The editor's title and content as a new page beside the open one; false (after a notice) when it failed.
    QCoro::Task<bool> keepEditsAsNewPage();
    QCoro::Task<> runRefreshMentions();
    void watchTaskPing();
    void dragMoved(const QString& id, QPoint globalPos);
    void dragEnded(const QString& id, QPoint globalPos, int windowX, bool drop);
    void endDrag();
    // By value: callers pass fields of the page itself (the conflict) that applying resets.
    void apply(DocPage page);
    void onSaved(const DocPage& page);
    void onConflict(const DocPage& page);
    void edited();
    QByteArray editorContent() const;
    std::optional<QString> projectOf(const QString& id) const;
    // The constructor's steps: the sidebar (its header, search field and row list); the open page's crumbs
    // row, header (the save state and the page's actions), conflict banner and editor; the autosave, and the
    // task writes and the way out that the page listens to.
    QWidget* makeSidebar();
    QWidget* makeCrumbsRow();
    QWidget* makePageHeader();
    QWidget* makeConflictBanner();
    void addEditor(QVBoxLayout* page);
    void startAutosave();
    void startListening();
    // The sidebar made again from the pages: what stays of a drag and a rename, the search results or the
    // favourites and the tree, then a rename being typed placed over its row.
    void buildSidebar();
    void settleRowsBeforeBuild();
    void buildSearchResults();
    void buildFavorites();
    void buildPageTree();
    void placeRenameField();
    void addSidebarCaption(const QString& text);
    void addSidebarNote(const QString& text, bool centred);
    // A tree row (`keyed`: made when in view, kept by id) or a favourite's line, indented by depth.
    void addSidebarPage(const DocSummary& page, int depth, bool keyed, const QString& subtitle = QString());
    DocsPageRow::Options rowOptions(const QString& id) const;
    QWidget* makeRow(const QString& id);
    bool keepRow(const QString& id) const;
    void focusRowAt(const QString& id, int key);
    void buildHeader();
    void buildCrumbs();
    void buildMain();
    void toast(const QString& text);

    Container& m_container;
    std::optional<QString> m_projectId;
    std::optional<QString> m_doc;
    SelectAction m_onSelect;
    OpenTaskAction m_onOpenTask;
    std::shared_ptr<DocsApi> m_api;
    std::shared_ptr<DocAutosave> m_autosave;

    QList<DocSummary> m_pages;
    // The page moves sent and not answered yet, in the order sent; `carried` once a later move, which
    // renumbered the pages with this one's places, went through.
    struct RunningMove {
        int seq = 0;
        QList<DocMove> moves;
        bool carried = false;
    };
    QList<RunningMove> m_movesRunning;
    int m_moveSeq = 0;
    QHash<QString, DocProject> m_projectOfPage;
    bool m_loading = true;
    std::exception_ptr m_error;
    QString m_query;
    std::optional<QList<DocSearchHit>> m_results;
    int m_searchSeq = 0;
    QString m_renamingId;
    QSet<QString> m_favorites;
    QSet<QString> m_favoriteBusy;
    bool m_favoritesLoading = true;
    bool m_favoritesFailed = false;
    std::optional<DocPage> m_current;
    std::optional<DocPage> m_conflict;
    int m_contentVersion = 1;
    bool m_applying = false;
    bool m_askingToLeave = false;

    DocsRowList* m_list;
    // The tree rows of the last build, by page id: what a row is made from when it comes into view.
    struct RowSource {
        DocSummary page;
        int depth = 1;
    };
    QHash<QString, RowSource> m_rowSources;
    DeskSearchField* m_search;
    QPointer<QWidget> m_rowMenu;
    QPointer<QWidget> m_outlineMenu;
    QWidget* m_sidebarBox;
    // Dragging a row: the pointer's window x when it last went down on a row, the dragged page, the row the
    // pointer is over and the card that follows the pointer.
    int m_dragStartX = 0;
    QString m_dragId;
    QPointer<DocsPageRow> m_dropRow;
    QPointer<DocsDragCard> m_dragCard;
    Subscription m_taskWrites;
    Subscription m_taskPing;
    std::optional<QString> m_pingProject;
    QWidget* m_crumbs;
    QWidget* m_header;
    QLineEdit* m_title;
    QWidget* m_saveDot;
    TlLabel* m_saveText;
    TlButton* m_retry;
    TlButton* m_star;
    TlIconButton* m_fullWidthButton;
    TlIconButton* m_outlineButton;
    bool m_fullWidth = false;
    QWidget* m_banner;
    TlLabel* m_bannerText;
    DocsContentEditor* m_content;
    QWidget* m_pageBox;
    QVBoxLayout* m_main;
    TlStatePart* m_state;
    TlKeyedChildren* m_crumbLinks;
};

}  // namespace tallowen
