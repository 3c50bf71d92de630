// The docs page's sidebar: the page tree (or the search results) with the favourites, its rows kept by page
// id, their keys, the row menu and the inline rename.
#include "desktop/widgets/docs/desk_docs.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/docs/desk_docs_parts.h"
#include "desktop/widgets/docs/docs_page_row.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include "features/docs/application/doc_tree.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The sidebar: the "Pages" header with its add button (project mode), the search field, and the list.
QWidget* DeskDocs::makeSidebar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_sidebarBox = new QWidget;
    m_sidebarBox->setFixedWidth(268);
    auto* side = new QVBoxLayout(m_sidebarBox);
    side->setContentsMargins(0, 0, 0, 10);
    side->setSpacing(8);
    auto* sideHeader = new QWidget;
    sideHeader->setFixedHeight(46);
    auto* sideHeaderRow = new QHBoxLayout(sideHeader);
    sideHeaderRow->setContentsMargins(14, 0, 8, 0);
    auto* pagesTitle = new TlLabel(l10n.docsPages());
    pagesTitle->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    tlSetAccessibleRole(pagesTitle, QAccessible::Heading);
    sideHeaderRow->addWidget(pagesTitle, 1);
    // Only a sidebar bound to one project offers the add button. The row menu passes a page id to
    // createPage for a subpage, so nullopt asks for a page without a parent.
    if (m_projectId) {
        auto* add = new TlIconButton(TlIcons::add, l10n.docsNewPage(), 28);
        add->setFocusPolicy(Qt::StrongFocus);
        connect(add, &TlIconButton::clicked, this, [this] { createPage(std::nullopt); });
        sideHeaderRow->addWidget(add);
    }
    side->addWidget(sideHeader);
    auto* headerRule = new DocsFill(&TlColors::border, 0);
    headerRule->setFixedHeight(1);
    side->addWidget(headerRule);
    m_search = new DeskSearchField(l10n.docsSearchPlaceholder(), QString(), 248);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { search(text); });
    side->addWidget(m_search, 0, Qt::AlignHCenter);
    m_list = new DocsRowList;
    m_list->setSideMargins(10, 10);
    m_list->setSpacing(1);
    m_list->setRowHeight(32);
    // The list asks for a row widget by id alone, so makeRow and rowOptions look up the page and
    // depth in m_rowSources. That map has to be filled for an id by the time its row is made or
    // updated.
    m_list->setRowFactory([this](const QString& id) { return makeRow(id); });
    m_list->setKeepRow([this](const QString& id) { return keepRow(id); });
    // An existing row is brought up to date here rather than made again. The static_cast holds
    // because makeRow, the only factory, returns nothing but DocsPageRow. A row under a rename
    // field can't be dragged.
    m_list->setRowUpdate([this](const QString& id, QWidget* row) {
        auto* pageRow = static_cast<DocsPageRow*>(row);
        pageRow->setOptions(rowOptions(id));
        pageRow->setDraggable(m_renamingId != id);
    });
    // A drag held at an edge scrolls the list: the row under the pointer changes with it.
    m_list->setAutoScrolled([this](QPoint at) {
        // The list can also scroll with no drag going on, and m_dragId is empty then.
        if (!m_dragId.isEmpty()) dragMoved(m_dragId, at);
    });
    side->addWidget(m_list, 1);
    return m_sidebarBox;
}

// Rebuilds the whole list from the current members, and the order matters. Drag and rename are
// settled against m_pages first, then the list and m_rowSources are emptied together and refilled,
// and the list is closed with finish(). The rename field is placed last because it takes its
// geometry from the row as it now stands.
void DeskDocs::buildSidebar() {
    settleRowsBeforeBuild();
    m_list->clear();
    m_rowSources.clear();
    // Spaces around the query don't count: "a " trims to one character and still shows the tree,
    // while "ab" switches to the results.
    if (m_query.trimmed().size() >= 2) {
        // The results replace the favourites and the tree.
        buildSearchResults();
    } else {
        // Favourites first (in tree order), then the tree (grouped by project in team mode).
        buildFavorites();
        buildPageTree();
    }
    m_list->finish();
    buildCrumbs();
    placeRenameField();
}

// Runs ahead of the refill and compares the drag and the rename with the new m_pages. Whatever
// still has its page is left alone, so a refresh arriving in the middle of typing or dragging
// doesn't interrupt the user.
void DeskDocs::settleRowsBeforeBuild() {
    // The tree's rows are kept by their page's id, with the focus, an open menu and a rename being typed;
    // a drag ends without a drop only when its page went. A rename's field goes with its page.
    bool dragGone = !m_dragId.isEmpty();
    // The flag survives only if no page has the dragged id, so an empty m_pages ends a running
    // drag as well.
    for (const DocSummary& page : std::as_const(m_pages)) dragGone = dragGone && page.id != m_dragId;
    if (dragGone) endDrag();
    const bool renameKept = !m_renamingId.isEmpty() &&
                            std::any_of(m_pages.cbegin(), m_pages.cend(), [&](const DocSummary& p) { return p.id == m_renamingId; });
    if (!renameKept) {
        // Rename fields are direct children of the list's inner widget, next to the rows, and are
        // told from other line edits by the docsRename property that startRename sets.
        for (QLineEdit* field : m_list->widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            if (!field->property("docsRename").toBool()) continue;
            // Has to come before hide(): hiding a focused field makes it lose the focus and emit
            // editingFinished, and the handler in startRename would then take the text as a
            // finished rename. With docsDone set it returns at once.
            field->setProperty("docsDone", true);
            field->hide();
            field->deleteLater();
        }
        m_renamingId.clear();
    }
}

void DeskDocs::addSidebarCaption(const QString& text) {
    auto* caption = new TlLabel(text);
    caption->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
    caption->setContentsMargins(8, 8, 0, 2);
    m_list->addWidget(caption);
}

void DeskDocs::addSidebarNote(const QString& text, bool centred) {
    auto* label = new TlLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(8, centred ? 24 : 0, 8, 4);
    if (centred) label->setAlignment(Qt::AlignCenter);
    label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_list->addWidget(label);
}

// Adds a page in one of two forms. A keyed page only leaves its data in m_rowSources and its id in
// the list, and the subtitle is not used; any other becomes a finished DocsTextRow straight away.
// Favourites take the second form because the same page also stands in the tree, where its id is
// the key.
void DeskDocs::addSidebarPage(const DocSummary& page, int depth, bool keyed, const QString& subtitle) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QString title = page.title.trimmed().isEmpty() ? l10n.docsUntitled() : page.title;
    const QString id = page.id;
    if (keyed) {
        // A row of the tree: made with its own star, menu button and drag handle once it is in view.
        m_rowSources.insert(id, RowSource{page, depth});
        m_list->addRow(id);
        return;
    }
    if (!subtitle.isEmpty()) title += QStringLiteral("  ·  ") + subtitle;
    auto* button = new DocsTextRow(title, &TlTextTheme::body, &TlColors::text);
    button->setCheckable(true);
    button->setChecked(page.id == currentId());
    // Each level below the first indents the text by 14: depth 1 gives a left margin of 8, depth 3
    // gives 8 + 2 * 14 = 36.
    button->setContentsMargins(8 + (depth - 1) * 14, 5, 8, 5);
    button->setMinimumRowHeight(32);
    connect(button, &DocsTextRow::clicked, this, [this, button, id] {
        // A checkable button flips its own state on a click, so the mark is first put back to what
        // the open page says. This comes before selectFromSidebar, which may rebuild the list this
        // button is in.
        button->setChecked(id == currentId());
        selectFromSidebar(id);
    });
    m_list->addWidget(button);
}

void DeskDocs::buildSearchResults() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // m_results has three states: unset while there is no answer to show (spinner), set but empty
    // (the "no matches" note), and set with hits.
    if (!m_results) {
        m_list->addWidget(new TlSpinner(16), Qt::AlignHCenter);
    } else if (m_results->isEmpty()) {
        addSidebarNote(l10n.docsNoMatches(), true);
    } else {
        for (const DocSearchHit& hit : *m_results) {
            // The title, then the project's name and the snippet, muted, under it.
            auto* button = new DocsTextRow(hit.title.trimmed().isEmpty() ? l10n.docsUntitled() : hit.title,
                                           &TlTextTheme::bodyStrong, &TlColors::text);
            button->setContentsMargins(8, 5, 8, 5);
            button->setMinimumRowHeight(32);
            QStringList muted;
            if (hit.projectName && !hit.projectName->isEmpty()) muted << *hit.projectName;
            if (!hit.snippet.isEmpty()) muted << hit.snippet;
            m_list->addWidget(button);
            for (const QString& text : muted) {
                auto* line = new TlLabel(text);
                line->setContentsMargins(8, 0, 8, 0);
                line->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
                m_list->addWidget(line);
            }
            button->setAccessibleName(hit.title);
            // The id is copied for the handler because selectFromSidebar resets m_results, and a
            // reference to the hit would dangle from then on.
            const QString id = hit.id;
            connect(button, &DocsTextRow::clicked, this, [this, id] { selectFromSidebar(id); });
            m_list->addSpacing(4);
        }
    }
}

// Lists the favourites as plain rows above the tree. The loading, failed and empty notices exclude
// one another, but the rows below them are added in every case, so favourites already known stay
// visible during a reload or after a failed one.
void DeskDocs::buildFavorites() {
    const AppLocalizations& l10n = tlCatalogue(this);
    addSidebarCaption(l10n.docsFavorites());
    QList<DocSummary> favorites;
    // Going through docTree rather than m_favorites gives the rows the tree's order and leaves out
    // ids whose page is not in m_pages.
    for (const DocTreeRow& row : docTree(m_pages))
        if (m_favorites.contains(row.page.id)) favorites.append(row.page);
    if (m_favoritesLoading) {
        m_list->addWidget(new TlSpinner(16), Qt::AlignHCenter);
    } else if (m_favoritesFailed) {
        auto* failed = new TlLabel(l10n.docsFavoritesLoadError());
        failed->setContentsMargins(8, 0, 8, 0);
        failed->setStyleRole(&TlTextTheme::caption, &TlColors::redText);
        m_list->addWidget(failed);
        auto* retry = new TlButton(l10n.docsRetry(), TlButtonVariant::ghost);
        retry->setFocusPolicy(Qt::StrongFocus);
        connect(retry, &TlButton::clicked, this, [this] { launch("docs", loadFavorites()); });
        m_list->addWidget(retry, Qt::AlignLeft);
    } else if (favorites.isEmpty()) {
        addSidebarNote(l10n.docsFavoritesEmpty(), false);
    }
    // The project's name is added only in team mode, where pages of several projects mix. A page
    // without a known project gets a default value, and addSidebarPage leaves the separator out
    // when the subtitle is empty.
    for (const DocSummary& page : favorites)
        addSidebarPage(page, 1, false, m_projectId ? QString() : m_projectOfPage.value(page.id).name);
    m_list->addSpacing(6);
}

// Adds the keyed rows, either as one tree for the project or as one tree per project under its own
// caption. The spinner is for a first load only; a reload with pages at hand keeps showing them.
void DeskDocs::buildPageTree() {
    const AppLocalizations& l10n = tlCatalogue(this);
    addSidebarCaption(l10n.docsPages());
    if (m_loading && m_pages.isEmpty()) {
        m_list->addWidget(new TlSpinner(16), Qt::AlignHCenter);
    } else if (m_projectId) {
        for (const DocTreeRow& row : docTree(m_pages)) addSidebarPage(row.page, row.depth, true);
    } else {
        // QHash has no dependable order, so the ids are also listed as they first turn up in
        // m_pages. Pages of projects B, A, B give the groups B, A, with both B pages in the first.
        QList<QString> order;
        QHash<QString, QList<DocSummary>> byProject;
        for (const DocSummary& page : m_pages) {
            const auto project = m_projectOfPage.constFind(page.id);
            // A page whose project is not known has no group to go to and is left out of the tree.
            if (project == m_projectOfPage.constEnd()) continue;
            if (!byProject.contains(project->id)) order.append(project->id);
            byProject[project->id].append(page);
        }
        for (const QString& projectId : order) {
            const QList<DocSummary>& group = byProject[projectId];
            // first() is valid here because a project id enters the order only together with its
            // first page.
            addSidebarCaption(m_projectOfPage.value(group.first().id).name);
            for (const DocTreeRow& row : docTree(group)) addSidebarPage(row.page, row.depth, true);
        }
    }
    // The test is on keyed rows, not on m_pages, so the note also appears in team mode when every
    // page was left out for want of a project. It is held back while the first load's spinner is
    // showing.
    if (m_list->rowIds().isEmpty() && !(m_loading && m_pages.isEmpty())) addSidebarNote(l10n.docsEmptySidebar(), true);
}

// Called at the end of each build. Fields marked docsDone are only waiting for deletion and are
// passed over.
void DeskDocs::placeRenameField() {
    // A rename being typed stays as it is, over its row where the row now stands.
    for (QLineEdit* field : m_list->widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (!field->property("docsRename").toBool() || field->property("docsDone").toBool()) continue;
        QWidget* row = m_list->rowOf(m_renamingId);
        // Without a row widget there is no place to put the field, so it is hidden but kept, text
        // and all, for a later build.
        field->setVisible(row != nullptr);
        if (row) {
            field->setGeometry(row->geometry());
            // Row widgets created after the field would otherwise be stacked above it.
            field->raise();
        }
    }
}

// Works out everything a row shows from the current state, both for a new row and for an update,
// so the two can't drift apart. It changes nothing itself.
DocsPageRow::Options DeskDocs::rowOptions(const QString& id) const {
    const RowSource source = m_rowSources.value(id);
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool favorite = m_favorites.contains(id);
    DocsPageRow::Options options;
    options.id = id;
    options.title = source.page.title.trimmed().isEmpty() ? l10n.docsUntitled() : source.page.title;
    options.depth = source.depth;
    options.selected = id == currentId();
    options.favorite = favorite;
    // The star is held while the set of favourites is loading or failed to load, or while this
    // page is in m_favoriteBusy. openRowMenu uses the same condition for its favourite entry, so
    // change both together.
    options.favoriteBusy = m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id);
    options.starTip = favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite();
    options.menuTip = l10n.docsPageActions();
    options.handleTip = l10n.docsDragToReorder();
    return options;
}

// The list's row factory. It returns null for an id without an entry in m_rowSources. The handlers
// capture the id by value, since the row may outlive the string passed in.
QWidget* DeskDocs::makeRow(const QString& id) {
    if (!m_rowSources.contains(id)) return nullptr;
    const DocsPageRow::Options options = rowOptions(id);
    auto* row = new DocsPageRow(options);
    row->setDraggable(m_renamingId != id);
    connect(row, &QAbstractButton::clicked, this, [this, id] { selectFromSidebar(id); });
    connect(row, &DocsPageRow::starClicked, this, [this, id] { toggleFavorite(id); });
    connect(row, &DocsPageRow::menuClicked, this, [this, id] {
        // The menu carries its page's id in docsPage, which makes the row's button a toggle: it
        // closes its own open menu, while for another row's menu it goes on to openRowMenu, which
        // replaces that one.
        if (m_rowMenu && m_rowMenu->property("docsPage").toString() == id) {
            m_rowMenu->close();
        } else {
            openRowMenu(id);
        }
    });
    connect(row, &DocsPageRow::pointerDown, this, [this](int x) { m_dragStartX = x; });
    connect(row, &DocsPageRow::dragStarted, this, [this, id, row](QPoint at) {
        // Clears up any earlier drag first, so there is one m_dragId and one card at a time. This
        // also happens when the new drag is then refused because the row is being renamed.
        endDrag();
        if (m_renamingId == id) return;
        m_dragId = id;
        row->setDragged(true);
        m_dragCard = new DocsDragCard(row->text(), this);
        m_dragCard->show();
        m_dragCard->raise();
        // The card is given its first position at once instead of waiting for the next pointer
        // move.
        dragMoved(id, at);
    });
    connect(row, &DocsPageRow::dragMoved, this, [this, id](QPoint at) { dragMoved(id, at); });
    connect(row, &DocsPageRow::dragEnded, this, [this, id](QPoint at, int x, bool drop) { dragEnded(id, at, x, drop); });
    // Sends the row's keys, focus changes and context menu requests through eventFilter below.
    row->installEventFilter(this);
    return row;
}

// Tells the list which rows it must not drop. The dragged row is the one that emits the drag's
// signals, the rename field takes its place from its row, and an open menu is a child of its row
// and would be destroyed with it.
bool DeskDocs::keepRow(const QString& id) const {
    // Out of view, a row stays while it holds the focus, is dragged or renamed, or shows its menu.
    if (id == m_dragId || id == m_renamingId) return true;
    if (m_rowMenu && m_rowMenu->property("docsPage").toString() == id) return true;
    const QWidget* row = m_list->rowOf(id);
    const QWidget* focus = QApplication::focusWidget();
    // The focus may also sit on a button inside the row, hence the ancestor test.
    return row && focus && (focus == row || row->isAncestorOf(focus));
}

// Moves the focus without wrapping round, unlike the row menu: with three rows, Down on index 2
// gives 3, which is out of range, and the focus stays put. It steps through ids rather than
// widgets, so rows that have not been made yet count too.
void DeskDocs::focusRowAt(const QString& id, int key) {
    // Up and Down step through the tree's rows in list order; Home and End go to the first and the last.
    const QList<QString>& ids = m_list->rowIds();
    const qsizetype at = ids.indexOf(id);
    if (at < 0 || ids.isEmpty()) return;
    qsizetype to = at;
    if (key == Qt::Key_Up) to = at - 1;
    if (key == Qt::Key_Down) to = at + 1;
    if (key == Qt::Key_Home) to = 0;
    if (key == Qt::Key_End) to = ids.size() - 1;
    if (to < 0 || to >= ids.size() || to == at) return;
    m_list->focusRow(ids[to]);
}

// Picking any entry ends the search, so the tree takes the place of the results.
void DeskDocs::selectFromSidebar(const QString& id) {
    m_query.clear();
    m_results.reset();
    if (!m_search->text().isEmpty()) {
        // Keeps the search field from emitting changed while it is emptied, which would start
        // search() with an empty text in the middle of this selection.
        const QSignalBlocker quiet(m_search);
        m_search->lineEdit()->clear();
    }
    // The page is already open, so nothing needs loading, but the list still has to go from
    // results back to the tree and show the right row as selected.
    if (id == currentId()) {
        buildSidebar();
        return;
    }
    open(id);
}

// Puts an edit field over the page's row and returns it, or null if the row can't be shown or the
// page is not in m_pages. The rename is finished by the handler below, dropped by eventFilter on
// Escape, and carried across rebuilds by placeRenameField.
QLineEdit* DeskDocs::startRename(const QString& id) {
    QWidget* row = m_list->revealRow(id);
    if (!row) return nullptr;
    const auto page = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
    if (page == m_pages.end()) return nullptr;
    m_renamingId = id;
    // The row turns into a field over it; Return and leaving it keep the text, Escape drops it.
    auto* field = new QLineEdit(page->title, row->parentWidget());
    field->setProperty("docsRename", true);
    field->setAccessibleName(tlCatalogue(this).rename());
    field->setPlaceholderText(tlCatalogue(this).rename());
    field->setGeometry(row->geometry());
    field->selectAll();
    field->show();
    field->setFocus();
    field->installEventFilter(this);
    QPointer<QLineEdit> guard(field);
    // editingFinished can come twice for one rename, on Return and again when the focus leaves.
    // docsDone lets the first one through and stops the rest, so it is set before the focus is
    // moved or the field hidden.
    connect(field, &QLineEdit::editingFinished, this, [this, id, guard] {
        // Return, or the focus went elsewhere while still renaming.
        if (!guard || guard->property("docsDone").toBool()) return;
        guard->setProperty("docsDone", true);
        const QString title = guard->text().trimmed();
        // Still having the focus means Return was pressed, and the focus goes back to the row.
        // Otherwise the user has moved on, and taking the focus back would disturb that.
        if (guard->hasFocus()) {
            m_list->focusRow(id);
        }
        guard->hide();
        guard->deleteLater();
        if (m_renamingId != id) return;
        m_renamingId.clear();
        // The page is looked up again because m_pages may have been replaced while the user typed.
        // An emptied or unchanged title is not sent: " Plan " trims to "Plan" and, if that is the
        // title already, nothing happens.
        const auto page = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
        if (!title.isEmpty() && page != m_pages.end() && page->title != title) renamePage(id, title);
    });
    return field;
}

// Opens the actions menu for a page, at the given global point or, without one, just under the
// row. Returns null if the page or its row can't be found.
QWidget* DeskDocs::openRowMenu(const QString& id, std::optional<QPoint> at) {
    // With a pointer position the row is taken where it stands, since scrolling it into view could
    // move it away from the click. Revealing it is the fallback.
    QWidget* row = at ? m_list->rowOf(id) : m_list->revealRow(id);
    if (!row) row = m_list->revealRow(id);
    const auto page = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
    if (!row || page == m_pages.end()) return nullptr;
    if (m_rowMenu) m_rowMenu->close();
    const AppLocalizations& l10n = tlCatalogue(this);
    // The siblings and depth of the page among the rows of its tree (its project's group in team mode).
    QList<DocSummary> scope;
    for (const DocSummary& p : m_pages)
        if (m_projectId || projectOf(p.id) == projectOf(id)) scope.append(p);
    const QList<DocTreeRow> rows = docTree(scope);
    int depth = 1;
    QList<QString> siblings;
    for (const DocTreeRow& r : rows) {
        // Siblings are the rows with the same parent, gathered in tree order, so the index tells
        // whether there is anything above or below to swap with.
        if (r.page.id == id) depth = r.depth;
        if (r.page.parentId == page->parentId) siblings.append(r.page.id);
    }
    const qsizetype index = siblings.indexOf(id);
    const bool favorite = m_favorites.contains(id);
    const bool busy = m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id);
    QPointer<DeskDocs> self(this);
    // As a child of the row the menu is destroyed with it, which is why keepRow holds on to the
    // row while its menu is open. The actions run after the menu has closed, so they reach the
    // page through the QPointer.
    auto* menu = new DocsRowMenu(row);
    menu->add(favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite(), !busy, [self, id] {
        if (self) self->toggleFavorite(id);
    });
    menu->add(l10n.rename(), true, [self, id] {
        if (self) self->startRename(id);
    });
    if (m_projectId) {
        // A page at depth 4 may still get a subpage, which then stands at depth 5; a page at depth
        // 5 shows the entry disabled.
        menu->add(l10n.docsNewSubpage(), depth < 5, [self, id] {
            if (self) self->createPage(id);
        });
        menu->add(l10n.docsDuplicate(), true, [self, id] {
            if (self) self->duplicatePage(id);
        });
    }
    menu->add(l10n.moveUp(), index > 0, [self, id] {
        if (self) self->movePage(id, -1);
    });
    // Of three siblings, the one at index 0 can only go down (1 < 3) and the one at index 2 only
    // up (3 < 3 fails). An index of -1 disables both entries.
    menu->add(l10n.moveDown(), index >= 0 && index + 1 < siblings.size(), [self, id] {
        if (self) self->movePage(id, 1);
    });
    menu->addDivider();
    menu->add(l10n.delete_(), true, [self, id] {
        if (self) self->deletePage(id);
    }, true);
    menu->popUp(at.value_or(row->mapToGlobal(QPoint(24, row->height() + 2))), row);
    m_rowMenu = menu;
    menu->setProperty("docsPage", id);
    // The row keeps its buttons shown while its menu is open.
    if (auto* pageRow = qobject_cast<DocsPageRow*>(row)) {
        pageRow->setMenuOpen(true);
        QPointer<DocsPageRow> guard(pageRow);
        // The menu deletes itself on close, so destroyed covers every way of closing it. The guard
        // is for the row going first and taking the menu along.
        connect(menu, &QObject::destroyed, pageRow, [guard] {
            if (guard) guard->setMenuOpen(false);
        });
    }
    return menu;
}

// Handles events of two kinds of watched objects: the rename field, where only Escape is taken,
// and the tree's rows, recognised by idOf giving an id. Returning true keeps the event from the
// widget itself; everything else is passed on.
bool DeskDocs::eventFilter(QObject* watched, QEvent* event) {
    if (watched->property("docsRename").toBool()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Cancel: the title stays as it was.
            auto* field = static_cast<QLineEdit*>(watched);
            field->setProperty("docsDone", true);
            // The id is copied before m_renamingId is cleared, because the focus still has to go
            // back to that row. docsDone is already set, so losing the focus doesn't save the
            // text.
            const QString id = m_renamingId;
            m_renamingId.clear();
            field->hide();
            field->deleteLater();
            m_list->focusRow(id);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    const QString id = m_list->idOf(qobject_cast<QWidget*>(watched));
    if (id.isEmpty()) return QWidget::eventFilter(watched, event);
    // Focus from a mouse press is left out: that row is already under the pointer, and scrolling
    // would shift it in the middle of the click.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // A row reached by the keyboard is scrolled into view.
        m_list->revealRow(id);
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // A request from the keyboard has no meaningful pointer position, so no point is passed
        // and the menu opens by the row.
        openRowMenu(id, menuEvent->reason() == QContextMenuEvent::Mouse ? std::optional(menuEvent->globalPos())
                                                                         : std::nullopt);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool menuKey = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier));
        if (menuKey) {
            openRowMenu(id);
            return true;
        }
        // Alt with the arrows rearranges the page: up and down among its siblings, right and left
        // through nestPage. These are tested before the plain arrows, which only move the focus.
        if (alt && key->key() == Qt::Key_Up) return movePage(id, -1), true;
        if (alt && key->key() == Qt::Key_Down) return movePage(id, 1), true;
        if (alt && key->key() == Qt::Key_Right) return nestPage(id, 1), true;
        if (alt && key->key() == Qt::Key_Left) return nestPage(id, -1), true;
        if (key->key() == Qt::Key_Delete) return deletePage(id), true;
        // Arrow keys may carry the keypad modifier, on macOS or from a numeric pad, so it is
        // ignored; any other modifier leaves the key to the row.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
                      key->key() == Qt::Key_End)) {
            focusRowAt(id, key->key());
            return true;
        }
        if (key->key() == Qt::Key_F2) {
            startRename(id);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen
