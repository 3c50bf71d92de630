// The docs page and its page list: loading the pages and favourites, opening a page, its saves and conflict, and
// the page actions (create, duplicate, search, delete, rename, favourite).
#include "desktop/widgets/docs/desk_docs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/docs/docs_content_editor.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include "features/docs/presentation/doc_editor.h"
#include "desktop/widgets/docs/desk_docs_parts.h"
#include "core/network/network_providers.h"
#include "features/docs/application/docs_task_ping.h"
#include "features/docs/application/doc_save_keeper.h"
#include "features/docs/application/doc_tree.h"
#include "features/docs/data/doc_content.h"
#include "features/project_updates/data/project_updates_api.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The editor's "@" candidates: the project's people.
QCoro::Task<QList<DocMenuItem>> peopleItems(std::shared_ptr<ProjectUpdatesApi> api, QString projectId) {
    // The parameters are taken by value, the shared pointer included, because the coroutine is
    // suspended while the request runs and the caller's own copies may be gone by then.
    QList<DocMenuItem> items;
    const QList<UpdatePerson> people = co_await api->people(projectId);
    for (const UpdatePerson& person : people) {
        items.append({.id = person.id, .label = person.name});
    }
    co_return items;
}

// The editor's "#" candidates: the project's tasks matching the text (none excluded).
QCoro::Task<QList<DocMenuItem>> taskItems(std::shared_ptr<TasksApi> api, QString projectId, QString query) {
    QList<DocMenuItem> items;
    const QList<TaskRef> tasks = co_await api->search(projectId, query, QStringLiteral("00000000-0000-4000-8000-000000000000"));
    for (const TaskRef& task : tasks) {
        items.append({.detail = task->taskKey, .id = task->id, .label = task->name});
    }
    co_return items;
}

}  // namespace

// A provider that throws yields null, so callers need one check for missing preferences and fall
// back to their defaults.
std::shared_ptr<Preferences> docsPreferences(Container& container) {
    try {
        return container.read(sharedPreferencesProvider);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The editor and the autosave have to exist before loading starts: apply() fills the one and marks
// the other clean. The two loads come last and run side by side, each rebuilding the parts it
// affects when it ends.
DeskDocs::DeskDocs(Container& container, std::optional<QString> projectId, std::optional<QString> doc,
                   SelectAction onSelect, OpenTaskAction onOpenTask, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_doc(std::move(doc)),
      m_onSelect(std::move(onSelect)),
      m_onOpenTask(std::move(onOpenTask)),
      m_api(container.read(docsApiProvider)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(makeSidebar());
    auto* rule = new DocsFill(&TlColors::border, 0);
    rule->setFixedWidth(1);
    row->addWidget(rule);

    // The main area: a state line, or the open page.
    auto* main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_main = main;
    m_pageBox = new QWidget;
    auto* page = new QVBoxLayout(m_pageBox);
    page->setContentsMargins(16, 8, 16, 8);
    page->setSpacing(8);
    page->addWidget(makeCrumbsRow());
    page->addWidget(makePageHeader());
    page->addWidget(makeConflictBanner());
    addEditor(page);
    m_state = new TlStatePart;
    // The state line and the page box share the same space with equal stretch; buildMain() is
    // called whenever what they show may have changed.
    main->addWidget(m_state, 1);
    main->addWidget(m_pageBox, 1);
    row->addLayout(main, 1);

    startAutosave();
    startListening();
    buildMain();
    launch("docs", loadPages());
    launch("docs", loadFavorites());
}

// Needs m_title to exist already, since the title field is sized and placed here together with the
// editor.
void DeskDocs::addEditor(QVBoxLayout* page) {
    if (const std::shared_ptr<Preferences> preferences = docsPreferences(m_container)) {
        try {
            // A stored value that cannot be read as a boolean counts as not set, so the page opens
            // at the normal width.
            m_fullWidth = preferences->getBool(docsFullWidthKey()).value_or(false);
        } catch (const std::exception&) {
            m_fullWidth = false;
        }
    }
    m_content = new DocsContentEditor(m_projectId.value_or(QString()));
    {
        // The editor's callbacks hold a guarded pointer, because an answer can come back after
        // this widget is gone.
        QPointer<DeskDocs> self(this);
        // Looked up at the time of each call, not captured once: in the team view the open page,
        // and with it the project, can change. With no page open the result is empty.
        const auto openProject = [self]() -> QString {
            if (!self || !self->m_current) return {};
            return self->projectOf(self->m_current->summary.id).value_or(QString());
        };
        DocEditorOptions options;
        options.loadPeople = [api = m_container.read(projectUpdatesApiProvider), openProject] {
            return peopleItems(api, openProject());
        };
        options.searchTasks = [api = m_container.read(tasksApiProvider), openProject](QString query) {
            return taskItems(api, openProject(), std::move(query));
        };
        // Names the editor learns from its menus are merged into the open page's mentions, so a
        // later setMentions() does not lose them.
        options.onMentionsLearned = [self](const DocMentions& learned) {
            if (self && self->m_current) self->m_current->mentions = mergeDocMentions(self->m_current->mentions, learned);
        };
        options.onOpenTask = [self, openProject](const QString& taskId) {
            if (self && self->m_onOpenTask) self->m_onOpenTask(openProject(), taskId);
        };
        m_content->setOptions(std::move(options));
    }
    m_content->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kDocsColumnWidth);
    connect(m_content, &DocsContentEditor::changed, this, [this] { edited(); });
    // The title follows the same limit as the content, so their left and right edges stay
    // together.
    m_title->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kDocsColumnWidth);
    page->addWidget(m_title);
    page->addSpacing(6);  // 14 in all below the title
    page->addWidget(m_content, 1);
}

// The autosave can outlive this widget, since the destructor hands it on. Its callbacks therefore
// check a guarded pointer before touching the page.
void DeskDocs::startAutosave() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<DeskDocs> self(this);
    m_autosave = std::make_shared<DocAutosave>(
        m_api, *m_container.read(clockProvider),
        [self](const DocPage& saved) {
            if (self) self->onSaved(saved);
        },
        [self](const DocPage& newer) {
            if (self) self->onConflict(newer);
        });
    m_autosave->setUntitledTitle(l10n.docsUntitled());
    m_autosave->addListener([self](DocSaveState) {
        if (self) self->buildHeader();
    });
}

void DeskDocs::startListening() {
    QPointer<DeskDocs> self(this);
    // Tasks written here or announced by the project's room: the open page's task mentions are read again.
    m_taskWrites = m_container.listen(taskWritesSignalProvider, [self](const int*, const int&) {
        if (self) self->refreshMentions();
    });

    // Leaving (another tab, area or team, or quitting) asks first while the banner holds unsaved edits.
    m_container.read(deskRouterProvider)->setLeaveGuard(this, [self](std::function<void()> proceed) {
        return !self || self->askBeforeLeaving(std::move(proceed));
    });
}

DeskDocs::~DeskDocs() {
    m_container.read(deskRouterProvider)->clearLeaveGuard(this);
    // The page's last edits outlive it: the keeper sends them now and quitting waits for them.
    m_autosave->seal();
    // The content callback from edited() returns nothing once this widget is gone, so seal() has
    // to fix the pending text before the keeper takes over. m_autosave is empty after the move and
    // must not be used again.
    m_container.read(docSaveKeeperProvider)->keep(std::move(m_autosave));
}

std::optional<QString> DeskDocs::currentId() const {
    if (!m_current) return std::nullopt;
    return m_current->summary.id;
}

DocSaveState DeskDocs::saveState() const { return m_autosave->state(); }

QWidget* DeskDocs::rowOf(const QString& id) const { return m_list->rowOf(id); }

QWidget* DeskDocs::revealRow(const QString& id) { return m_list->revealRow(id); }

// In a project's own view the answer is that project for any id. In the team view it comes from
// the last loaded list, so a page missing there has no project.
std::optional<QString> DeskDocs::projectOf(const QString& id) const {
    if (m_projectId) return m_projectId;
    const auto found = m_projectOfPage.constFind(id);
    if (found == m_projectOfPage.constEnd()) return std::nullopt;
    return found->id;
}

void DeskDocs::toast(const QString& text) { showTlToast(this, text); }

// Clearing the choice leaves the open page on screen. apply() stores the id before it reports a
// selection, so the same id coming back here changes nothing and does not open the page twice.
void DeskDocs::setDoc(const std::optional<QString>& doc) {
    const bool changed = doc && doc != m_doc;
    m_doc = doc;
    if (changed && doc != currentId()) open(*doc);
}

QCoro::Task<> DeskDocs::loadPages() {
    QPointer<DeskDocs> self(this);
    m_loading = true;
    m_error = nullptr;
    buildMain();
    try {
        // The lists are gathered in locals and assigned after the request succeeds, so a failed
        // load leaves the earlier pages in place.
        QList<DocSummary> pages;
        QHash<QString, DocProject> projects;
        if (m_projectId) {
            pages = co_await m_api->list(*m_projectId);
        } else {
            const QList<DocTeamEntry> entries = co_await m_api->teamList();
            for (const DocTeamEntry& entry : entries) {
                pages.append(entry.page);
                projects.insert(entry.page.id, entry.project);
            }
        }
        if (!self) co_return;
        m_pages = pages;
        m_projectOfPage = projects;
        // The page to show is chosen in order: the one asked for, the one already open, then the
        // first row of the tree. An id that is no longer in the list is passed over.
        std::optional<QString> pick;
        const auto has = [&](const QString& id) {
            return std::any_of(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
        };
        if (m_doc && has(*m_doc)) {
            pick = m_doc;
        } else if (m_current && has(m_current->summary.id)) {
            pick = m_current->summary.id;
        } else {
            const QList<DocTreeRow> rows = docTree(m_pages);
            if (!rows.isEmpty()) pick = rows.first().page.id;
        }
        // Loading ends here already so that the sidebar appears before the page's content has
        // arrived.
        m_loading = false;
        buildSidebar();
        if (!pick) {
            m_current.reset();
            buildMain();
        } else if (pick != currentId()) {
            co_await openPage(*pick, false);
        }
    } catch (...) {
        if (!self) co_return;
        // openPage() handles its own failures with a toast, so what is stored here comes from
        // loading the list.
        m_error = std::current_exception();
    }
    if (!self) co_return;
    m_loading = false;
    buildMain();
}

QCoro::Task<> DeskDocs::loadFavorites() {
    QPointer<DeskDocs> self(this);
    // While this is set, and after a failure, toggleFavorite() does nothing, because the true set
    // of favourites is not known.
    m_favoritesLoading = true;
    m_favoritesFailed = false;
    try {
        QSet<QString> favorites;
        if (m_projectId) {
            favorites = co_await m_api->favorites(*m_projectId);
        } else {
            favorites = co_await m_api->teamFavorites();
        }
        if (!self) co_return;
        m_favorites = favorites;
    } catch (...) {
        if (!self) co_return;
        m_favoritesFailed = true;
    }
    m_favoritesLoading = false;
    buildSidebar();
    buildHeader();
}

// True means nothing is waiting any more; false means the edits could not be stored and the caller
// must leave the page on screen. Callers have to check that the widget still exists after the
// await.
QCoro::Task<bool> DeskDocs::flushPending() {
    // A copy of the shared pointer keeps the autosave alive for the loop even if the widget is
    // destroyed and gives its own up.
    std::shared_ptr<DocAutosave> autosave = m_autosave;
    // Keys typed while a save is out start another pause: those are sent too, until nothing waits.
    do {
        const DocFlush result = co_await autosave->flush();
        if (result != DocFlush::idle && result != DocFlush::saved) co_return false;
    } while (autosave->busy());
    co_return true;
}

void DeskDocs::open(const QString& id) { launch("docs", openPage(id, true)); }

// With flushFirst the old page is saved before the new one is requested. Without it the first
// flush is left out, but the one after loading still runs.
QCoro::Task<> DeskDocs::openPage(QString id, bool flushFirst) {
    if (id == currentId()) co_return;
    QPointer<DeskDocs> self(this);
    if (flushFirst) {
        const bool flushed = co_await flushPending();
        if (!self || !flushed) co_return;
    }
    try {
        const DocPage page = co_await m_api->get(id);
        // The widget may be gone after any await, so the guarded pointer is checked before a
        // member is touched again.
        if (!self) co_return;
        // Typing went on in the page on screen while this one loaded: those keys are saved before it goes.
        const bool typedSaved = co_await flushPending();
        // If the late keys cannot be saved, the loaded page is dropped and the old one stays open
        // with its text.
        if (!self || !typedSaved) co_return;
        apply(page);
    } catch (...) {
        if (self) toast(tlCatalogue(this).docsPageLoadError());
    }
}

// Takes the page by value on purpose: runReload() passes the content of m_conflict, which is
// cleared below while the page is still needed.
void DeskDocs::apply(DocPage page) {
    // A pending edit of the page on screen keeps its own content.
    m_autosave->seal();
    m_current = page;
    m_conflict.reset();
    for (DocSummary& summary : m_pages)
        if (summary.id == page.summary.id) summary = page.summary;
    QList<DocLine> lines;
    // A page without content starts with no lines and version 1; otherwise the version read is
    // kept, so the content is written back in the same version.
    m_contentVersion = 1;
    if (page.content) {
        auto [read, version] = linesFromContent(*page.content);
        lines = std::move(read);
        m_contentVersion = version;
    }
    // Filling the fields can emit change signals, and edited() ignores them while this is set;
    // otherwise opening a page would schedule a save of it.
    m_applying = true;
    m_title->setText(page.summary.title);
    // A title wider than the field shows its beginning, not its end.
    m_title->setCursorPosition(0);
    m_content->setMentions(page.mentions);
    m_content->setLines(lines);
    m_content->setReadOnly(false);
    m_applying = false;
    // The baseline is what the editor would write, not the bytes received, so a difference in form
    // alone does not count as an edit. It must follow setLines().
    m_autosave->markClean(page, editorContent());
    watchTaskPing();
    buildSidebar();
    buildMain();
    if (m_doc != page.summary.id) {
        // Stored before the callback runs, so a selection that comes straight back through
        // setDoc() is recognised as the current one.
        m_doc = page.summary.id;
        if (m_onSelect) m_onSelect(page.summary.id);
    }
}

QByteArray DeskDocs::editorContent() const { return contentFromLines(m_content->lines(), m_contentVersion); }

void DeskDocs::edited() {
    // While a conflict is open, typing stays in the editor and no save is scheduled; runReload()
    // or leaveWithConflict() decides what becomes of it.
    if (m_applying || !m_current || m_conflict) return;
    // Written when the pause ends (or the page goes): a long page costs one write per pause, not one per key.
    m_autosave->schedule(m_current->summary.id, m_title->text(),
                         [self = QPointer<DeskDocs>(this)] { return self ? self->editorContent() : QByteArray(); });
}

// Takes over the summary and mentions but not the content, so keys typed since the save began are
// kept. The saved page may no longer be the open one; then only its entry in the list changes.
void DeskDocs::onSaved(const DocPage& page) {
    if (m_current && m_current->summary.id == page.summary.id) {
        m_current->summary = page.summary;
        m_current->mentions = mergeDocMentions(m_current->mentions, page.mentions);
        m_content->setMentions(m_current->mentions);
    }
    for (DocSummary& summary : m_pages)
        if (summary.id == page.summary.id) summary = page.summary;
    buildSidebar();
}

// Keeps the newer page beside the local edits without touching the editor, and buildMain() brings
// the page area up to date with it.
void DeskDocs::onConflict(const DocPage& page) {
    m_conflict = page;
    buildMain();
}

void DeskDocs::reload() { launch("docs", runReload()); }

QCoro::Task<> DeskDocs::runReload() {
    if (!m_conflict || !m_current) co_return;
    QPointer<DeskDocs> self(this);
    const AppLocalizations& l10n = tlCatalogue(this);
    // Local edits the service has not taken: offer to keep them as a new page beside this one first.
    if (editedAgainst(*m_conflict) && projectOf(m_current->summary.id)) {
        // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
        TlConfirmOptions options{.message = l10n.docsKeepEditsBody()};
        const bool keep =
            co_await showTlConfirm(this, l10n.docsKeepEdits(), l10n.docsKeepEditsTitle(), std::move(options));
        if (!self) co_return;
        // Declining the copy still goes on to load the newer page, which discards the local edits.
        if (keep) {
            const bool kept = co_await keepEditsAsNewPage();
            // When the copy could not be made, the conflict and the edits both stay as they are.
            if (!self || !kept) co_return;
        }
    }
    // Checked again because the conflict may have been settled while the question or the copy was
    // waiting.
    if (!m_conflict) co_return;
    apply(*m_conflict);
}

// Gives the title as it would be compared and copied: "  Plan " becomes "Plan", and a title of
// blanks becomes the untitled text.
QString DeskDocs::localTitle() const {
    const QString typed = m_title->text().trimmed();
    return typed.isEmpty() ? tlCatalogue(this).docsUntitled() : typed;
}

// Compares title and content together, so a changed title alone counts as an edit. A page without
// content compares as empty bytes.
bool DeskDocs::editedAgainst(const DocPage& page) const {
    return DocAutosave::fingerprint(localTitle(), editorContent()) !=
           DocAutosave::fingerprint(page.summary.title, page.content.value_or(QByteArray()));
}

QCoro::Task<bool> DeskDocs::keepEditsAsNewPage() {
    QPointer<DeskDocs> self(this);
    const std::optional<QString> project = m_current ? projectOf(m_current->summary.id) : std::nullopt;
    if (!project) co_return false;
    // A shared handle, not a reference, because the texts are needed after the await, when the
    // widget that supplied them may be gone.
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(this);
    // The content, title and parent are read before the request, so the copy holds the text as it
    // was when the user chose to keep it.
    const QByteArray local = editorContent();
    const QString title = localTitle() + u' ' + l10n->docsCopySuffix();
    const std::optional<QString> parentId = m_current->summary.parentId;
    try {
        const DocPage copy = co_await saveDocAsNewPage(m_api, *project, parentId, title, local);
        // Only the list is extended here; the sidebar is not rebuilt until a later step, such as
        // apply() after a reload.
        if (self) m_pages.append(copy.summary);
    } catch (...) {
        if (self) toast(l10n->docsCreateFailed());
        co_return false;
    }
    co_return true;
}

bool DeskDocs::askBeforeLeaving(std::function<void()> proceed) {
    // Without a conflict the keeper sends what is pending; with one and nothing of its own, nothing is lost.
    if (!m_conflict || !m_current || !editedAgainst(*m_conflict)) return true;
    // A second attempt to leave while the question is open is refused and its proceed is dropped;
    // the answer applies to the first one.
    if (m_askingToLeave) return false;
    m_askingToLeave = true;
    // The guard has to answer at once, so it returns false and the move is carried out later from
    // this callback if the user agrees.
    runFor(this, leaveWithConflict(), [this, proceed](bool leave) {
        m_askingToLeave = false;
        if (leave) proceed();
    });
    return false;
}

QCoro::Task<bool> DeskDocs::leaveWithConflict() {
    // The choices travel through the route's result as integers.
    enum Choice { stay = 0, copy = 1, discard = 2 };
    QPointer<DeskDocs> self(this);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(this);
    QList<QWidget*> actions;
    const auto action = [&actions](const QString& label, TlButtonVariant variant, Choice choice) {
        auto* button = new TlButton(label, variant);
        // The button finds its route when it is clicked, since it has none yet when it is made
        // here.
        QObject::connect(button, &QAbstractButton::clicked, button, [button, choice] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(button)) route->close(QVariant(int(choice)));
        });
        actions.append(button);
    };
    action(l10n->docsKeepEditing(), TlButtonVariant::secondary, stay);
    action(l10n->discard(), TlButtonVariant::danger, discard);
    // Keeping a copy needs a project to create it in, so the choice is left out when none is
    // known.
    if (projectOf(m_current->summary.id)) action(l10n->docsKeepEdits(), TlButtonVariant::primary, copy);
    auto* dialog = new TlDialog(l10n->docsLeaveConflictTitle(), {.message = l10n->docsLeaveConflictBody(),
                                                                 .icon = kDocsWarningIcon,
                                                                 .tone = TlTone::amber,
                                                                 .actions = actions,
                                                                 .width = 520});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    const QVariant chosen = co_await tlAwaitRoute(route);
    if (!self) co_return false;
    // Closing the dialog without pressing a button gives no valid value and counts as staying, so
    // edits are not lost by accident.
    const int choice = chosen.isValid() ? chosen.toInt() : int(stay);
    if (choice == stay) co_return false;
    if (choice == copy) {
        const bool kept = co_await keepEditsAsNewPage();
        // A copy that failed keeps the user on the page, where the edits still are.
        if (!self || !kept) co_return false;
    }
    // Kept elsewhere or let go: nothing of this page is left for the keeper to send.
    if (m_conflict) {
        // Marking the newer page as the saved state removes the local edits from the autosave, so
        // the destructor has nothing of them to hand to the keeper.
        const QByteArray content = m_conflict->content.value_or(QByteArray());
        m_autosave->markClean(*m_conflict, content);
    }
    co_return true;
}

void DeskDocs::createPage(const std::optional<QString>& parentId) {
    // The team view has no single project to put a new page in, so the call does nothing there.
    if (m_projectId) launch("docs", runCreate(parentId));
}

QCoro::Task<> DeskDocs::runCreate(std::optional<QString> parentId) {
    QPointer<DeskDocs> self(this);
    const bool flushed = co_await flushPending();
    // No page is created when the open one cannot be saved, since the new page would have to
    // replace it on screen.
    if (!self || !flushed) co_return;
    try {
        const DocPage page = co_await m_api->create(*m_projectId, parentId, tlCatalogue(this).docsUntitled());
        if (!self) co_return;
        m_pages.append(page.summary);
        const bool typedSaved = co_await flushPending();
        if (!self) co_return;
        // The page already exists on the service by now. It is listed but not opened, so the
        // unsaved text stays on screen.
        if (!typedSaved) {
            buildSidebar();
            co_return;
        }
        // The search is cleared so that the sidebar goes back to the tree, where the new page
        // appears.
        m_query.clear();
        m_results.reset();
        apply(page);
    } catch (...) {
        if (self) toast(tlCatalogue(this).docsCreateFailed());
    }
}

void DeskDocs::duplicatePage(const QString& id) { launch("docs", runDuplicate(id)); }

QCoro::Task<> DeskDocs::runDuplicate(QString id) {
    QPointer<DeskDocs> self(this);
    const bool flushed = co_await flushPending();
    if (!self || !flushed || !m_projectId) co_return;
    // Looked up after the flush, because the list can change while that waits; the iterator is not
    // used past the next await.
    const auto source = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
    if (source == m_pages.end()) co_return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The cut applies to the title with its suffix: a title of 500 characters keeps none of the
    // suffix, and one of 490 keeps the space and up to nine characters of it.
    const QString title = (source->title + u' ' + l10n.docsCopySuffix()).left(500);
    try {
        const DocPage copy = co_await m_api->duplicate(id, title);
        if (!self) co_return;
        m_pages.append(copy.summary);
        const bool typedSaved = co_await flushPending();
        if (!self) co_return;
        if (!typedSaved) {
            buildSidebar();
            co_return;
        }
        apply(copy);
    } catch (...) {
        if (self) toast(l10n.docsDuplicateFailed());
    }
}

void DeskDocs::search(const QString& text) {
    m_query = text;
    // Raised for each change of the text, even one too short to search, so an answer still on its
    // way is recognised as old.
    const int seq = ++m_searchSeq;
    m_results.reset();
    // Blanks at the ends do not count: " a " has one character and starts no search, "ab" has two
    // and does.
    if (text.trimmed().size() >= 2) launch("docs", runSearch(text.trimmed(), seq));
    buildSidebar();
}

QCoro::Task<> DeskDocs::runSearch(QString text, int seq) {
    QPointer<DeskDocs> self(this);
    QList<DocSearchHit> hits;
    try {
        if (m_projectId) {
            hits = co_await m_api->search(*m_projectId, text);
        } else {
            hits = co_await m_api->teamSearch(text);
        }
    } catch (...) {
        // A failed search shows as no matches.
    }
    // After typing "pl" and then "pla", a late answer for "pl" carries the lower number and is
    // dropped.
    if (!self || seq != m_searchSeq) co_return;
    // An empty list set here means a search that found nothing, unlike unset results, which mean
    // no finished search.
    m_results = hits;
    buildSidebar();
}

void DeskDocs::deletePage(const QString& id) { launch("docs", runDelete(id)); }

QCoro::Task<> DeskDocs::runDelete(QString id) {
    QPointer<DeskDocs> self(this);
    const AppLocalizations& l10n = tlCatalogue(this);
    // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
    TlConfirmOptions options{.message = l10n.docsDeleteConfirmBody(), .destructive = true};
    const bool confirmed =
        co_await showTlConfirm(this, l10n.delete_(), l10n.docsDeleteConfirm(), std::move(options));
    if (!self || !confirmed) co_return;
    try {
        const QList<QString> deleted = co_await m_api->remove(id);
        if (!self) co_return;
        // The service reports which pages went, and these can be more than the one asked for, so
        // the list and the open page are both checked against the whole set.
        const QSet<QString> gone(deleted.begin(), deleted.end());
        m_pages.removeIf([&](const DocSummary& page) { return gone.contains(page.id); });
        if (m_current && gone.contains(m_current->summary.id)) {
            // Declares the present text saved, so no pending edit is sent for a page that no
            // longer exists.
            m_autosave->markClean(*m_current, editorContent());
            const QList<DocTreeRow> rows = docTree(m_pages);
            if (rows.isEmpty()) {
                m_current.reset();
                m_conflict.reset();
                m_doc.reset();
                // With no page left, the cleared selection is reported here; in the other branch
                // apply() reports the page that opens next.
                if (m_onSelect) m_onSelect(std::nullopt);
            } else {
                // With no current page, edited() ignores typing until the next page has loaded.
                m_current.reset();
                co_await openPage(rows.first().page.id, false);
                if (!self) co_return;
            }
        }
        buildSidebar();
        buildMain();
    } catch (...) {
        if (self) toast(l10n.docsActionFailed());
    }
}

void DeskDocs::renamePage(const QString& id, const QString& title) { launch("docs", runRename(id, title.trimmed())); }

QCoro::Task<> DeskDocs::runRename(QString id, QString title) {
    if (title.isEmpty()) co_return;
    QPointer<DeskDocs> self(this);
    // A pending save would change the page's updatedAt, so it goes first and the rename can then
    // carry the newest value.
    const bool flushed = co_await flushPending();
    if (!self || !flushed) co_return;
    // The stamp the service checks the rename against: from the open page if it is the one
    // renamed, else from the list. A page in neither is not renamed.
    std::optional<QString> expected;
    if (id == currentId()) {
        expected = m_current->summary.updatedAt;
    } else {
        for (const DocSummary& page : m_pages)
            if (page.id == id) expected = page.updatedAt;
    }
    if (!expected) co_return;
    try {
        // No content is passed, so the request concerns the title alone.
        const DocPage renamed = co_await m_api->update(id, *expected, title, std::nullopt);
        if (!self) co_return;
        for (DocSummary& summary : m_pages)
            if (summary.id == id) summary = renamed.summary;
        if (id == currentId()) {
            m_current->summary = renamed.summary;
            // Keeps the new title from being taken as typing and saved a second time.
            m_applying = true;
            m_title->setText(renamed.summary.title);
            m_title->setCursorPosition(0);
            m_applying = false;
            // Tells the autosave of the new stamp and title, so the next save of the content does
            // not start from the values before the rename.
            m_autosave->touchSaved(renamed.summary.updatedAt, renamed.summary.title);
        }
        buildSidebar();
    } catch (...) {
        if (!self) co_return;
        const std::optional<DocPage> newer = docConflictOf(std::current_exception());
        // A newer version of the open page leads to the same conflict state as a failed autosave;
        // for a page that is not open there is nothing to compare, so a toast is enough.
        if (newer && id == currentId()) {
            onConflict(*newer);
        } else {
            toast(tlCatalogue(this).docsRenameFailed());
        }
    }
}

void DeskDocs::toggleFavorite(const QString& id) {
    // One change per page at a time: a second click before the first has been answered is ignored,
    // so two requests cannot cross.
    if (m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id)) return;
    launch("docs", runFavorite(id));
}

QCoro::Task<> DeskDocs::runFavorite(QString id) {
    QPointer<DeskDocs> self(this);
    // The star changes at once and the request follows. The earlier state is remembered so that a
    // failure can put back exactly this page and leave other favourites alone.
    const bool was = m_favorites.contains(id);
    m_favoriteBusy.insert(id);
    if (was) {
        m_favorites.remove(id);
    } else {
        m_favorites.insert(id);
    }
    buildSidebar();
    buildHeader();
    try {
        co_await m_api->setFavorite(id, !was);
    } catch (...) {
        if (!self) co_return;
        if (was) {
            m_favorites.insert(id);
        } else {
            m_favorites.remove(id);
        }
        toast(tlCatalogue(this).docsFavoriteFailed());
    }
    if (!self) co_return;
    // Reached after success and failure alike, so the page can be toggled again in both cases.
    m_favoriteBusy.remove(id);
    buildSidebar();
    buildHeader();
}

// Follows the project of the open page. Moving between pages of one project keeps the
// subscription; another project, or none, ends it first.
void DeskDocs::watchTaskPing() {
    const std::optional<QString> project = m_current ? projectOf(m_current->summary.id) : std::nullopt;
    if (project == m_pingProject) return;
    m_pingProject = project;
    m_taskPing.cancel();
    if (!project) return;
    QPointer<DeskDocs> self(this);
    m_taskPing = m_container.listen(docsTaskPingProvider(*project), [self](const int*, const int&) {
        if (self) self->refreshMentions();
    });
}

void DeskDocs::refreshMentions() {
    // A hidden page or one without task mentions sends no request, however often tasks change.
    if (!isVisible() || !m_current || m_current->mentions.tasks.isEmpty()) return;
    launch("docs", runRefreshMentions());
}

QCoro::Task<> DeskDocs::runRefreshMentions() {
    QPointer<DeskDocs> self(this);
    const QString id = m_current->summary.id;
    try {
        const DocPage page = co_await m_api->get(id);
        // Another page may have opened during the request, and its mentions must not receive
        // entries meant for this one.
        if (!self || currentId() != id) co_return;
        // Only the task entries: the content, the members and the save state stay.
        for (auto task = page.mentions.tasks.constBegin(); task != page.mentions.tasks.constEnd(); ++task)
            m_current->mentions.tasks.insert(task.key(), task.value());
        // Entries are added or replaced but not removed, so a task missing from the answer keeps
        // what was known of it.
        m_content->setMentions(m_current->mentions);
    } catch (...) {
        // A failed refresh leaves the entries as they were.
    }
}

}  // namespace tallowen

#include "moc_desk_docs.cpp"
