#include "desktop/widgets/docs/desk_docs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QContextMenuEvent>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QtMath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <utility>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/docs/docs_content_editor.h"
#include "features/docs/presentation/doc_editor.h"
#include "desktop/widgets/docs/docs_page_row.h"
#include "desktop/widgets/docs/docs_row_list.h"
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

constexpr TlIcon kDocsStarOutline{0xe83a};
constexpr TlIcon kDocsPageIcon{0xe873};
constexpr TlIcon kFullWidthIcon{0xf1ce};
constexpr TlIcon kWarningIcon{0xe002};
constexpr TlIcon kOutlineIcon{0xe8de};  // toc
constexpr int kColumnWidth = 780;
constexpr int kTitleIndent = 50;  // the editor's gutter (48) and text margin (4), less the field's own (2)
const QString kFullWidthKey = QStringLiteral("docs.fullWidth");

// The preferences store, or null where this scope has none.
// The editor's "@" candidates: the project's people.
QCoro::Task<QList<DocMenuItem>> peopleItems(std::shared_ptr<ProjectUpdatesApi> api, QString projectId) {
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

std::shared_ptr<Preferences> preferencesOf(Container& container) {
    try {
        return container.read(sharedPreferencesProvider);
    } catch (const std::exception&) {
        return nullptr;
    }
}



// A filled box in one of the theme's colours (the conflict banner, the save dot).
class DocsFill : public QWidget {
public:
    DocsFill(QColor TlColors::* color, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_color(color), m_radius(radius) {}
    void setColor(QColor TlColors::* color) {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TlContext::tl(this).*m_color);
        const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor TlColors::* m_color;
    qreal m_radius;
};

// One glyph of the icon font in a palette colour (the conflict banner's warning sign).
class DocsGlyphMark : public QWidget {
public:
    DocsGlyphMark(TlIcon icon, int size, TlColorRole color) : m_icon(icon), m_size(size), m_color(color) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_icon.paint(painter, QRectF(rect()), m_size, TlContext::tl(this).*m_color);
    }

private:
    TlIcon m_icon;
    int m_size;
    TlColorRole m_color;
};

// A line of text that acts as a button: the entries of the row menu, the sidebar's rows without a key of
// their own (search hits) and the links of the page's path. The kit paints it: hover ink and the focus mark,
// a soft fill while checked, the text in a role of the theme (muted while disabled), cut with an ellipsis;
// its left contents margin is the text's indent. Named for assistive technology by its text.
class DocsTextRow : public TlButtonBase {
public:
    DocsTextRow(const QString& text, TlLabel::StyleRole role, TlColorRole color, QWidget* parent = nullptr)
        : TlButtonBase(1, parent), m_role(role), m_color(color) {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The text's colour while the pointer is over the row (the path's links), or none.
    void setHoverColor(TlColorRole color) { m_hoverColor = color; }
    void setMinimumRowHeight(int height) {
        m_minHeight = height;
        updateGeometry();
    }
    TlTextStyle style() const { return TlTheme::of(this).text().*m_role; }

    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const TlTextStyle s = style();
        const int line = int(std::ceil(s.lineHeight()));
        return QSize(m.left() + int(std::ceil(tlTextWidth(s, text()))) + m.right(),
                     qMax(m_minHeight, m.top() + line + m.bottom()));
    }
    QSize minimumSizeHint() const override { return QSize(contentsMargins().left() + 24, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 7);
        if (isChecked()) p.fillPath(shape, c.surface2);
        tlPaintInk(p, this, shape, inkState());
        const bool hovered = m_hoverColor && underMouse() && isEnabled();
        const QColor ink = !isEnabled() ? c.text3 : c.*(hovered ? m_hoverColor : m_color);
        tlDrawTextLine(p, QRectF(contentsRect()), style(), text(), Qt::AlignLeft, ink);
    }

private:
    TlLabel::StyleRole m_role;
    TlColorRole m_color;
    TlColorRole m_hoverColor = nullptr;
    int m_minHeight = 0;
};

// The row menu of a page: a popup column of entries (disabled ones stay visible), a divider before the
// destructive entry. Up and Down walk the enabled entries; Escape closes it.
class DocsRowMenu : public QWidget {
public:
    explicit DocsRowMenu(QWidget* anchor) : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        tlSetAccessibleRole(this, QAccessible::PopupMenu);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(6, 6, 6, 6);
        setMinimumWidth(200);
        m_column->setSpacing(0);
    }
    DocsTextRow* add(const QString& label, bool enabled, std::function<void()> action, bool destructive = false,
                     int indent = 0) {
        auto* entry = new DocsTextRow(label, &TlTextTheme::body, destructive ? &TlColors::redText : &TlColors::text);
        entry->setEnabled(enabled);
        entry->setContentsMargins(12 + indent, 0, 12, 0);
        entry->setMinimumRowHeight(32);
        QPointer<DocsRowMenu> self(this);
        connect(entry, &DocsTextRow::clicked, this, [self, action = std::move(action)] {
            // Every entry closes the menu first, then acts.
            if (self) self->close();
            if (action) action();
        });
        m_column->addWidget(entry);
        m_entries.append(entry);
        return entry;
    }
    // A muted line that is not an entry: a caption, or the text shown in place of entries.
    TlLabel* addCaption(const QString& text, bool wrap = false) {
        auto* caption = new TlLabel(text);
        caption->setWrapping(wrap);
        caption->setFixedStyle((wrap ? tlTextRoles().caption : tlTextRoles().captionStrong), &TlColors::text3);
        caption->setContentsMargins(12, 6, 12, 6);
        m_column->addWidget(caption);
        return caption;
    }
    void addDivider() {
        auto* line = new DocsFill(&TlColors::border, 0);
        line->setFixedHeight(1);
        m_column->addSpacing(4);
        m_column->addWidget(line);
        m_column->addSpacing(4);
    }
    void focusFirst() {
        for (DocsTextRow* entry : m_entries) {
            if (entry->isEnabled()) {
                entry->setFocus(Qt::PopupFocusReason);
                return;
            }
        }
        setFocus(Qt::PopupFocusReason);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        painter.setPen(QPen(c.border, 1));
        painter.setBrush(c.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            QList<DocsTextRow*> enabled;
            for (DocsTextRow* entry : m_entries)
                if (entry->isEnabled()) enabled.append(entry);
            if (enabled.isEmpty()) return;
            const qsizetype at = enabled.indexOf(dynamic_cast<DocsTextRow*>(focusWidget()));
            const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
            const qsizetype next = at < 0 ? 0 : (at + step + enabled.size()) % enabled.size();
            enabled[next]->setFocus(Qt::TabFocusReason);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto* entry = dynamic_cast<DocsTextRow*>(focusWidget()); entry && m_entries.contains(entry)) {
                entry->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

private:
    QVBoxLayout* m_column;
    QList<DocsTextRow*> m_entries;
};

}  // namespace

DeskDocs::DeskDocs(Container& container, std::optional<QString> projectId, std::optional<QString> doc,
                   SelectAction onSelect, OpenTaskAction onOpenTask, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_doc(std::move(doc)),
      m_onSelect(std::move(onSelect)),
      m_onOpenTask(std::move(onOpenTask)),
      m_api(container.read(docsApiProvider)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The sidebar: the "Pages" header with its add button (project mode), the search field, and the list.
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
    m_list->setRowFactory([this](const QString& id) { return makeRow(id); });
    m_list->setKeepRow([this](const QString& id) { return keepRow(id); });
    m_list->setRowUpdate([this](const QString& id, QWidget* row) {
        auto* pageRow = static_cast<DocsPageRow*>(row);
        pageRow->setOptions(rowOptions(id));
        pageRow->setDraggable(m_renamingId != id);
    });
    // A drag held at an edge scrolls the list: the row under the pointer changes with it.
    m_list->setAutoScrolled([this](QPoint at) {
        if (!m_dragId.isEmpty()) dragMoved(m_dragId, at);
    });
    side->addWidget(m_list, 1);
    row->addWidget(m_sidebarBox);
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

    m_crumbs = new QWidget;
    m_crumbs->setAccessibleName(l10n.docsPageBreadcrumbs());
    auto* crumbs = new QHBoxLayout(m_crumbs);
    crumbs->setContentsMargins(0, 4, 0, 0);
    crumbs->setSpacing(4);
    crumbs->addStretch(1);
    m_crumbLinks = new TlKeyedChildren(crumbs, 0);
    m_crumbs->hide();
    page->addWidget(m_crumbs);

    m_header = new QWidget;
    m_header->setMinimumHeight(46);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    m_title = new QLineEdit;
    m_title->setPlaceholderText(l10n.docsUntitled());
    m_title->setAccessibleName(l10n.docsPageTitle());
    m_title->setFrame(false);
    // The page's title heads the text column: large, its text lined up with the lines after the editor's
    // gutter; Enter goes on to the first line.
    m_title->setFont(tlFont(30, 800));
    m_title->setTextMargins(kTitleIndent, 0, 0, 0);
    connect(m_title, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        if (DocEditor* editor = m_content->editor()) {
            editor->textEdit()->setTextCursor(QTextCursor(editor->textEdit()->document()));
            editor->textEdit()->setFocus(Qt::OtherFocusReason);
        }
    });
    header->addStretch(1);
    m_saveDot = new DocsFill(&TlColors::green, -1);
    m_saveDot->setFixedSize(7, 7);
    header->addWidget(m_saveDot);
    m_saveText = new TlLabel;
    m_saveText->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    header->addWidget(m_saveText);
    m_retry = new TlButton(l10n.docsRetry(), TlButtonVariant::secondary);
    m_retry->setFixedHeight(28);
    connect(m_retry, &TlButton::clicked, this, [this] {
        if (m_autosave) m_autosave->retry();
    });
    header->addWidget(m_retry);
    m_star = new TlButton(QString(), TlButtonVariant::ghost);
    m_star->setLeadingIcon(TlIcons::star);
    connect(m_star, &TlButton::clicked, this, [this] {
        if (const auto id = currentId()) toggleFavorite(*id);
    });
    header->addWidget(m_star);
    m_fullWidthButton = new TlIconButton(kFullWidthIcon, l10n.docsFullWidth(), 32);
    m_fullWidthButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_fullWidthButton, &TlIconButton::clicked, this, [this] { toggleFullWidth(); });
    header->addWidget(m_fullWidthButton);
    m_outlineButton = new TlIconButton(kOutlineIcon, l10n.docsDocumentOutline(), 32);
    m_outlineButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_outlineButton, &TlIconButton::clicked, this, [this] { toggleOutlineMenu(); });
    header->addWidget(m_outlineButton);
    page->addWidget(m_header);

    m_banner = new DocsFill(&TlColors::amberSoft, 10);
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(14, 10, 10, 10);
    banner->setSpacing(10);
    auto* warning = new DocsGlyphMark(kWarningIcon, 20, &TlColors::amber);
    banner->addWidget(warning, 0, Qt::AlignTop);
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(2);
    auto* bannerTitle = new TlLabel(l10n.docsConflictTitle());
    bannerTitle->setStyleRole(&TlTextTheme::heading, &TlColors::amberText);
    tlSetAccessibleRole(bannerTitle, QAccessible::Heading);
    bannerTexts->addWidget(bannerTitle);
    m_bannerText = new TlLabel;
    m_bannerText->setWrapping(true);
    m_bannerText->setStyleRole(&TlTextTheme::caption, &TlColors::amberText);
    bannerTexts->addWidget(m_bannerText);
    banner->addLayout(bannerTexts, 1);
    auto* reloadButton = new TlButton(l10n.docsReload(), TlButtonVariant::primary);
    reloadButton->setFixedHeight(30);
    connect(reloadButton, &TlButton::clicked, this, [this] { reload(); });
    banner->addWidget(reloadButton, 0, Qt::AlignVCenter);
    m_banner->hide();
    page->addWidget(m_banner);

    if (const std::shared_ptr<Preferences> preferences = preferencesOf(container)) {
        try {
            m_fullWidth = preferences->getBool(kFullWidthKey).value_or(false);
        } catch (const std::exception&) {
            m_fullWidth = false;
        }
    }
    m_content = new DocsContentEditor(m_projectId.value_or(QString()));
    {
        QPointer<DeskDocs> self(this);
        const auto openProject = [self]() -> QString {
            if (!self || !self->m_current) return {};
            return self->projectOf(self->m_current->summary.id).value_or(QString());
        };
        DocEditorOptions options;
        options.loadPeople = [api = container.read(projectUpdatesApiProvider), openProject] {
            return peopleItems(api, openProject());
        };
        options.searchTasks = [api = container.read(tasksApiProvider), openProject](QString query) {
            return taskItems(api, openProject(), std::move(query));
        };
        options.onMentionsLearned = [self](const DocMentions& learned) {
            if (self && self->m_current) self->m_current->mentions = mergeDocMentions(self->m_current->mentions, learned);
        };
        options.onOpenTask = [self, openProject](const QString& taskId) {
            if (self && self->m_onOpenTask) self->m_onOpenTask(openProject(), taskId);
        };
        m_content->setOptions(std::move(options));
    }
    m_content->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kColumnWidth);
    connect(m_content, &DocsContentEditor::changed, this, [this] { edited(); });
    m_title->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kColumnWidth);
    page->addWidget(m_title);
    page->addSpacing(6);  // 14 in all below the title
    page->addWidget(m_content, 1);
    m_state = new TlStatePart;
    main->addWidget(m_state, 1);
    main->addWidget(m_pageBox, 1);
    row->addLayout(main, 1);

    QPointer<DeskDocs> self(this);
    m_autosave = std::make_shared<DocAutosave>(
        m_api, *container.read(clockProvider),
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

    // Tasks written here or announced by the project's room: the open page's task mentions are read again.
    m_taskWrites = container.listen(taskWritesSignalProvider, [self](const int*, const int&) {
        if (self) self->refreshMentions();
    });

    // Leaving (another tab, area or team, or quitting) asks first while the banner holds unsaved edits.
    container.read(deskRouterProvider)->setLeaveGuard(this, [self](std::function<void()> proceed) {
        return !self || self->askBeforeLeaving(std::move(proceed));
    });

    buildMain();
    launch("docs", loadPages());
    launch("docs", loadFavorites());
}

DeskDocs::~DeskDocs() {
    m_container.read(deskRouterProvider)->clearLeaveGuard(this);
    // The page's last edits outlive it: the keeper sends them now and quitting waits for them.
    m_autosave->seal();
    m_container.read(docSaveKeeperProvider)->keep(std::move(m_autosave));
}

std::optional<QString> DeskDocs::currentId() const {
    if (!m_current) return std::nullopt;
    return m_current->summary.id;
}

DocSaveState DeskDocs::saveState() const { return m_autosave->state(); }

QWidget* DeskDocs::rowOf(const QString& id) const { return m_list->rowOf(id); }

QWidget* DeskDocs::revealRow(const QString& id) { return m_list->revealRow(id); }

std::optional<QString> DeskDocs::projectOf(const QString& id) const {
    if (m_projectId) return m_projectId;
    const auto found = m_projectOfPage.constFind(id);
    if (found == m_projectOfPage.constEnd()) return std::nullopt;
    return found->id;
}

void DeskDocs::toast(const QString& text) { showTlToast(this, text); }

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
        m_error = std::current_exception();
    }
    if (!self) co_return;
    m_loading = false;
    buildMain();
}

QCoro::Task<> DeskDocs::loadFavorites() {
    QPointer<DeskDocs> self(this);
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

QCoro::Task<bool> DeskDocs::flushPending() {
    std::shared_ptr<DocAutosave> autosave = m_autosave;
    // Keys typed while a save is out start another pause: those are sent too, until nothing waits.
    do {
        const DocFlush result = co_await autosave->flush();
        if (result != DocFlush::idle && result != DocFlush::saved) co_return false;
    } while (autosave->busy());
    co_return true;
}

void DeskDocs::open(const QString& id) { launch("docs", openPage(id, true)); }

QCoro::Task<> DeskDocs::openPage(QString id, bool flushFirst) {
    if (id == currentId()) co_return;
    QPointer<DeskDocs> self(this);
    if (flushFirst) {
        const bool flushed = co_await flushPending();
        if (!self || !flushed) co_return;
    }
    try {
        const DocPage page = co_await m_api->get(id);
        if (!self) co_return;
        // Typing went on in the page on screen while this one loaded: those keys are saved before it goes.
        const bool typedSaved = co_await flushPending();
        if (!self || !typedSaved) co_return;
        apply(page);
    } catch (...) {
        if (self) toast(tlCatalogue(this).docsPageLoadError());
    }
}

void DeskDocs::apply(DocPage page) {
    // A pending edit of the page on screen keeps its own content.
    m_autosave->seal();
    m_current = page;
    m_conflict.reset();
    for (DocSummary& summary : m_pages)
        if (summary.id == page.summary.id) summary = page.summary;
    QList<DocLine> lines;
    m_contentVersion = 1;
    if (page.content) {
        auto [read, version] = linesFromContent(*page.content);
        lines = std::move(read);
        m_contentVersion = version;
    }
    m_applying = true;
    m_title->setText(page.summary.title);
    // A title wider than the field shows its beginning, not its end.
    m_title->setCursorPosition(0);
    m_content->setMentions(page.mentions);
    m_content->setLines(lines);
    m_content->setReadOnly(false);
    m_applying = false;
    m_autosave->markClean(page, editorContent());
    watchTaskPing();
    buildSidebar();
    buildMain();
    if (m_doc != page.summary.id) {
        m_doc = page.summary.id;
        if (m_onSelect) m_onSelect(page.summary.id);
    }
}

QByteArray DeskDocs::editorContent() const { return contentFromLines(m_content->lines(), m_contentVersion); }

void DeskDocs::edited() {
    if (m_applying || !m_current || m_conflict) return;
    // Written when the pause ends (or the page goes): a long page costs one write per pause, not one per key.
    m_autosave->schedule(m_current->summary.id, m_title->text(),
                         [self = QPointer<DeskDocs>(this)] { return self ? self->editorContent() : QByteArray(); });
}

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
        if (keep) {
            const bool kept = co_await keepEditsAsNewPage();
            if (!self || !kept) co_return;
        }
    }
    if (!m_conflict) co_return;
    apply(*m_conflict);
}

QString DeskDocs::localTitle() const {
    const QString typed = m_title->text().trimmed();
    return typed.isEmpty() ? tlCatalogue(this).docsUntitled() : typed;
}

bool DeskDocs::editedAgainst(const DocPage& page) const {
    return DocAutosave::fingerprint(localTitle(), editorContent()) !=
           DocAutosave::fingerprint(page.summary.title, page.content.value_or(QByteArray()));
}

QCoro::Task<bool> DeskDocs::keepEditsAsNewPage() {
    QPointer<DeskDocs> self(this);
    const std::optional<QString> project = m_current ? projectOf(m_current->summary.id) : std::nullopt;
    if (!project) co_return false;
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(this);
    const QByteArray local = editorContent();
    const QString title = localTitle() + u' ' + l10n->docsCopySuffix();
    const std::optional<QString> parentId = m_current->summary.parentId;
    try {
        const DocPage copy = co_await saveDocAsNewPage(m_api, *project, parentId, title, local);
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
    if (m_askingToLeave) return false;
    m_askingToLeave = true;
    runFor(this, leaveWithConflict(), [this, proceed](bool leave) {
        m_askingToLeave = false;
        if (leave) proceed();
    });
    return false;
}

QCoro::Task<bool> DeskDocs::leaveWithConflict() {
    enum Choice { stay = 0, copy = 1, discard = 2 };
    QPointer<DeskDocs> self(this);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(this);
    QList<QWidget*> actions;
    const auto action = [&actions](const QString& label, TlButtonVariant variant, Choice choice) {
        auto* button = new TlButton(label, variant);
        QObject::connect(button, &QAbstractButton::clicked, button, [button, choice] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(button)) route->close(QVariant(int(choice)));
        });
        actions.append(button);
    };
    action(l10n->docsKeepEditing(), TlButtonVariant::secondary, stay);
    action(l10n->discard(), TlButtonVariant::danger, discard);
    if (projectOf(m_current->summary.id)) action(l10n->docsKeepEdits(), TlButtonVariant::primary, copy);
    auto* dialog = new TlDialog(l10n->docsLeaveConflictTitle(), {.message = l10n->docsLeaveConflictBody(),
                                                                 .icon = kWarningIcon,
                                                                 .tone = TlTone::amber,
                                                                 .actions = actions,
                                                                 .width = 520});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    const QVariant chosen = co_await tlAwaitRoute(route);
    if (!self) co_return false;
    const int choice = chosen.isValid() ? chosen.toInt() : int(stay);
    if (choice == stay) co_return false;
    if (choice == copy) {
        const bool kept = co_await keepEditsAsNewPage();
        if (!self || !kept) co_return false;
    }
    // Kept elsewhere or let go: nothing of this page is left for the keeper to send.
    if (m_conflict) {
        const QByteArray content = m_conflict->content.value_or(QByteArray());
        m_autosave->markClean(*m_conflict, content);
    }
    co_return true;
}

void DeskDocs::createPage(const std::optional<QString>& parentId) {
    if (m_projectId) launch("docs", runCreate(parentId));
}

QCoro::Task<> DeskDocs::runCreate(std::optional<QString> parentId) {
    QPointer<DeskDocs> self(this);
    const bool flushed = co_await flushPending();
    if (!self || !flushed) co_return;
    try {
        const DocPage page = co_await m_api->create(*m_projectId, parentId, tlCatalogue(this).docsUntitled());
        if (!self) co_return;
        m_pages.append(page.summary);
        const bool typedSaved = co_await flushPending();
        if (!self) co_return;
        if (!typedSaved) {
            buildSidebar();
            co_return;
        }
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
    const auto source = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
    if (source == m_pages.end()) co_return;
    const AppLocalizations& l10n = tlCatalogue(this);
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
    const int seq = ++m_searchSeq;
    m_results.reset();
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
    if (!self || seq != m_searchSeq) co_return;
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
        const QSet<QString> gone(deleted.begin(), deleted.end());
        m_pages.removeIf([&](const DocSummary& page) { return gone.contains(page.id); });
        if (m_current && gone.contains(m_current->summary.id)) {
            m_autosave->markClean(*m_current, editorContent());
            const QList<DocTreeRow> rows = docTree(m_pages);
            if (rows.isEmpty()) {
                m_current.reset();
                m_conflict.reset();
                m_doc.reset();
                if (m_onSelect) m_onSelect(std::nullopt);
            } else {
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
    const bool flushed = co_await flushPending();
    if (!self || !flushed) co_return;
    std::optional<QString> expected;
    if (id == currentId()) {
        expected = m_current->summary.updatedAt;
    } else {
        for (const DocSummary& page : m_pages)
            if (page.id == id) expected = page.updatedAt;
    }
    if (!expected) co_return;
    try {
        const DocPage renamed = co_await m_api->update(id, *expected, title, std::nullopt);
        if (!self) co_return;
        for (DocSummary& summary : m_pages)
            if (summary.id == id) summary = renamed.summary;
        if (id == currentId()) {
            m_current->summary = renamed.summary;
            m_applying = true;
            m_title->setText(renamed.summary.title);
            m_title->setCursorPosition(0);
            m_applying = false;
            m_autosave->touchSaved(renamed.summary.updatedAt, renamed.summary.title);
        }
        buildSidebar();
    } catch (...) {
        if (!self) co_return;
        const std::optional<DocPage> newer = docConflictOf(std::current_exception());
        if (newer && id == currentId()) {
            onConflict(*newer);
        } else {
            toast(tlCatalogue(this).docsRenameFailed());
        }
    }
}

void DeskDocs::toggleFavorite(const QString& id) {
    if (m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id)) return;
    launch("docs", runFavorite(id));
}

QCoro::Task<> DeskDocs::runFavorite(QString id) {
    QPointer<DeskDocs> self(this);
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
    m_favoriteBusy.remove(id);
    buildSidebar();
    buildHeader();
}

void DeskDocs::movePage(const QString& id, int step) {
    // The sibling above or below, among the pages of the same parent in tree order.
    const QList<DocTreeRow> rows = docTree(m_pages);
    std::optional<QString> parent;
    for (const DocTreeRow& row : rows)
        if (row.page.id == id) parent = row.page.parentId;
    QList<QString> siblings;
    for (const DocTreeRow& row : rows)
        if (row.page.parentId == parent && (!m_projectId ? projectOf(row.page.id) == projectOf(id) : true))
            siblings.append(row.page.id);
    const qsizetype at = siblings.indexOf(id);
    const qsizetype to = at + step;
    if (at < 0 || to < 0 || to >= siblings.size()) return;
    const auto plan = planDocMove(m_pages, id, siblings[to], step < 0 ? DocDrop::before : DocDrop::after);
    if (plan) launch("docs", runReorder(*plan));
}

void DeskDocs::nestPage(const QString& id, int step) {
    const QList<DocTreeRow> rows = docTree(m_pages);
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const DocTreeRow& row) { return row.page.id == id; });
    if (at == rows.end()) return;
    std::optional<QList<DocMove>> plan;
    if (step > 0) {
        // Under the sibling just above, as its last child.
        std::optional<QString> above;
        for (auto it = rows.begin(); it != at; ++it)
            if (it->page.parentId == at->page.parentId) above = it->page.id;
        if (above) plan = planDocMove(m_pages, id, *above, DocDrop::inside);
    } else if (at->page.parentId) {
        plan = planDocMove(m_pages, id, *at->page.parentId, DocDrop::after);
    }
    if (plan) launch("docs", runReorder(*plan));
}

QCoro::Task<> DeskDocs::runReorder(QList<DocMove> moves) {
    if (moves.isEmpty()) co_return;
    const std::optional<QString> project = projectOf(moves.first().id);
    if (!project) co_return;
    QPointer<DeskDocs> self(this);
    const QList<DocSummary> backup = m_pages;
    const QString focused = m_list->idOf(focusWidget());
    m_pages = applyDocMoves(m_pages, moves);
    buildSidebar();
    m_list->focusRow(focused);  // nothing when no row had the focus
    try {
        const QList<DocSummary> answer = co_await m_api->reorder(*project, moves);
        if (!self) co_return;
        if (m_projectId) {
            m_pages = answer;
        } else {
            QHash<QString, DocSummary> byId;
            for (const DocSummary& page : answer) byId.insert(page.id, page);
            for (DocSummary& page : m_pages)
                if (byId.contains(page.id)) page = byId.value(page.id);
        }
    } catch (...) {
        if (!self) co_return;
        m_pages = backup;
        toast(tlCatalogue(this).docsReorderFailed());
    }
    const QString still = m_list->idOf(focusWidget());
    buildSidebar();
    m_list->focusRow(still);  // nothing when no row had the focus
}

void DeskDocs::dragMoved(const QString& id, QPoint globalPos) {
    if (m_dragId != id) return;
    if (m_dragCard) m_dragCard->move(mapFromGlobal(globalPos) + QPoint(-14, -m_dragCard->height() / 2));
    // The row under the pointer takes the drop background; any row but the dragged one accepts.
    DocsPageRow* over = nullptr;
    m_list->dragAt(globalPos);
    QWidget* rowsBox = m_list->widget();
    for (QWidget* at = rowsBox->childAt(rowsBox->mapFromGlobal(globalPos)); at; at = at->parentWidget()) {
        if (auto* row = qobject_cast<DocsPageRow*>(at)) {
            over = row;
            break;
        }
        if (at == rowsBox) break;
    }
    if (over && over->id() == id) over = nullptr;
    if (over == m_dropRow) return;
    if (m_dropRow) m_dropRow->setDropHover(false);
    m_dropRow = over;
    if (over) over->setDropHover(true);
}

void DeskDocs::dragEnded(const QString& id, QPoint globalPos, int windowX, bool drop) {
    if (m_dragId != id) return;
    if (drop) dragMoved(id, globalPos);
    const QString target = m_dropRow ? m_dropRow->id() : QString();
    endDrag();
    if (drop && !target.isEmpty()) dropPage(id, target, windowX);
}

void DeskDocs::endDrag() {
    m_list->stopAutoScroll();
    if (m_dropRow) m_dropRow->setDropHover(false);
    m_dropRow = nullptr;
    if (auto* dragged = qobject_cast<DocsPageRow*>(m_list->rowOf(m_dragId))) dragged->setDragged(false);
    m_dragId.clear();
    if (m_dragCard) {
        m_dragCard->hide();
        m_dragCard->deleteLater();
    }
    m_dragCard = nullptr;
}

void DeskDocs::dropPage(const QString& draggedId, const QString& targetId, int dropX) {
    // The pages the target's row was built with: all of them, or in team mode its project's.
    QList<DocSummary> scope;
    if (m_projectId) {
        scope = m_pages;
    } else {
        const std::optional<QString> project = projectOf(targetId);
        if (!project) return;
        for (const DocSummary& page : m_pages)
            if (projectOf(page.id) == project) scope.append(page);
    }
    const QList<DocTreeRow> rows = docTree(scope);
    qsizetype draggedAt = -1;
    qsizetype targetAt = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].page.id == draggedId) draggedAt = i;
        if (rows[i].page.id == targetId) targetAt = i;
    }
    // A page of another project (or not shown) is not moved.
    if (draggedAt < 0 || targetAt < 0) return;
    const DocDrop drop = dropX - m_dragStartX > 28 ? DocDrop::inside
                         : draggedAt < targetAt ? DocDrop::after
                                                : DocDrop::before;
    const auto plan = planDocMove(scope, draggedId, targetId, drop);
    if (plan) launch("docs", runReorder(*plan));
}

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
    if (!isVisible() || !m_current || m_current->mentions.tasks.isEmpty()) return;
    launch("docs", runRefreshMentions());
}

QCoro::Task<> DeskDocs::runRefreshMentions() {
    QPointer<DeskDocs> self(this);
    const QString id = m_current->summary.id;
    try {
        const DocPage page = co_await m_api->get(id);
        if (!self || currentId() != id) co_return;
        // Only the task entries: the content, the members and the save state stay.
        for (auto task = page.mentions.tasks.constBegin(); task != page.mentions.tasks.constEnd(); ++task)
            m_current->mentions.tasks.insert(task.key(), task.value());
        m_content->setMentions(m_current->mentions);
    } catch (...) {
        // A failed refresh leaves the entries as they were.
    }
}

void DeskDocs::buildSidebar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The tree's rows are kept by their page's id, with the focus, an open menu and a rename being typed;
    // a drag ends without a drop only when its page went. A rename's field goes with its page.
    bool dragGone = !m_dragId.isEmpty();
    for (const DocSummary& page : std::as_const(m_pages)) dragGone = dragGone && page.id != m_dragId;
    if (dragGone) endDrag();
    const bool renameKept = !m_renamingId.isEmpty() &&
                            std::any_of(m_pages.cbegin(), m_pages.cend(), [&](const DocSummary& p) { return p.id == m_renamingId; });
    if (!renameKept) {
        for (QLineEdit* field : m_list->widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            if (!field->property("docsRename").toBool()) continue;
            field->setProperty("docsDone", true);
            field->hide();
            field->deleteLater();
        }
        m_renamingId.clear();
    }
    m_list->clear();
    m_rowSources.clear();
    const auto addCaption = [this](const QString& text) {
        auto* caption = new TlLabel(text);
        caption->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
        caption->setContentsMargins(8, 8, 0, 2);
        m_list->addWidget(caption);
    };
    const auto addMuted = [this](const QString& text, bool centred) {
        auto* label = new TlLabel(text);
        label->setWordWrap(true);
        label->setContentsMargins(8, centred ? 24 : 0, 8, 4);
        if (centred) label->setAlignment(Qt::AlignCenter);
        label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_list->addWidget(label);
    };
    const auto addRow = [&](const DocSummary& page, int depth, bool keyed, const QString& subtitle = QString()) {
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
        button->setContentsMargins(8 + (depth - 1) * 14, 5, 8, 5);
        button->setMinimumRowHeight(32);
        connect(button, &DocsTextRow::clicked, this, [this, button, id] {
            button->setChecked(id == currentId());
            selectFromSidebar(id);
        });
        m_list->addWidget(button);
    };
    const bool searching = m_query.trimmed().size() >= 2;
    if (searching) {
        // The results replace the favourites and the tree.
        if (!m_results) {
            m_list->addWidget(new TlSpinner(16), Qt::AlignHCenter);
        } else if (m_results->isEmpty()) {
            addMuted(l10n.docsNoMatches(), true);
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
                const QString id = hit.id;
                connect(button, &DocsTextRow::clicked, this, [this, id] { selectFromSidebar(id); });
                m_list->addSpacing(4);
            }
        }
    } else {
        // Favourites first (in tree order), then the tree (grouped by project in team mode).
        addCaption(l10n.docsFavorites());
        QList<DocSummary> favorites;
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
            addMuted(l10n.docsFavoritesEmpty(), false);
        }
        for (const DocSummary& page : favorites)
            addRow(page, 1, false, m_projectId ? QString() : m_projectOfPage.value(page.id).name);
        m_list->addSpacing(6);
        addCaption(l10n.docsPages());
        if (m_loading && m_pages.isEmpty()) {
            m_list->addWidget(new TlSpinner(16), Qt::AlignHCenter);
        } else if (m_projectId) {
            for (const DocTreeRow& row : docTree(m_pages)) addRow(row.page, row.depth, true);
        } else {
            QList<QString> order;
            QHash<QString, QList<DocSummary>> byProject;
            for (const DocSummary& page : m_pages) {
                const auto project = m_projectOfPage.constFind(page.id);
                if (project == m_projectOfPage.constEnd()) continue;
                if (!byProject.contains(project->id)) order.append(project->id);
                byProject[project->id].append(page);
            }
            for (const QString& projectId : order) {
                const QList<DocSummary>& group = byProject[projectId];
                addCaption(m_projectOfPage.value(group.first().id).name);
                for (const DocTreeRow& row : docTree(group)) addRow(row.page, row.depth, true);
            }
        }
        if (m_list->rowIds().isEmpty() && !(m_loading && m_pages.isEmpty())) addMuted(l10n.docsEmptySidebar(), true);
    }
    m_list->finish();
    buildCrumbs();
    // A rename being typed stays as it is, over its row where the row now stands.
    for (QLineEdit* field : m_list->widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (!field->property("docsRename").toBool() || field->property("docsDone").toBool()) continue;
        QWidget* row = m_list->rowOf(m_renamingId);
        field->setVisible(row != nullptr);
        if (row) {
            field->setGeometry(row->geometry());
            field->raise();
        }
    }
}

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
    options.favoriteBusy = m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id);
    options.starTip = favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite();
    options.menuTip = l10n.docsPageActions();
    options.handleTip = l10n.docsDragToReorder();
    return options;
}

QWidget* DeskDocs::makeRow(const QString& id) {
    if (!m_rowSources.contains(id)) return nullptr;
    const DocsPageRow::Options options = rowOptions(id);
    auto* row = new DocsPageRow(options);
    row->setDraggable(m_renamingId != id);
    connect(row, &QAbstractButton::clicked, this, [this, id] { selectFromSidebar(id); });
    connect(row, &DocsPageRow::starClicked, this, [this, id] { toggleFavorite(id); });
    connect(row, &DocsPageRow::menuClicked, this, [this, id] {
        if (m_rowMenu && m_rowMenu->property("docsPage").toString() == id) {
            m_rowMenu->close();
        } else {
            openRowMenu(id);
        }
    });
    connect(row, &DocsPageRow::pointerDown, this, [this](int x) { m_dragStartX = x; });
    connect(row, &DocsPageRow::dragStarted, this, [this, id, row](QPoint at) {
        endDrag();
        if (m_renamingId == id) return;
        m_dragId = id;
        row->setDragged(true);
        m_dragCard = new DocsDragCard(row->text(), this);
        m_dragCard->show();
        m_dragCard->raise();
        dragMoved(id, at);
    });
    connect(row, &DocsPageRow::dragMoved, this, [this, id](QPoint at) { dragMoved(id, at); });
    connect(row, &DocsPageRow::dragEnded, this, [this, id](QPoint at, int x, bool drop) { dragEnded(id, at, x, drop); });
    row->installEventFilter(this);
    return row;
}

bool DeskDocs::keepRow(const QString& id) const {
    // Out of view, a row stays while it holds the focus, is dragged or renamed, or shows its menu.
    if (id == m_dragId || id == m_renamingId) return true;
    if (m_rowMenu && m_rowMenu->property("docsPage").toString() == id) return true;
    const QWidget* row = m_list->rowOf(id);
    const QWidget* focus = QApplication::focusWidget();
    return row && focus && (focus == row || row->isAncestorOf(focus));
}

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

void DeskDocs::selectFromSidebar(const QString& id) {
    m_query.clear();
    m_results.reset();
    if (!m_search->text().isEmpty()) {
        const QSignalBlocker quiet(m_search);
        m_search->lineEdit()->clear();
    }
    if (id == currentId()) {
        buildSidebar();
        return;
    }
    open(id);
}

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
    connect(field, &QLineEdit::editingFinished, this, [this, id, guard] {
        // Return, or the focus went elsewhere while still renaming.
        if (!guard || guard->property("docsDone").toBool()) return;
        guard->setProperty("docsDone", true);
        const QString title = guard->text().trimmed();
        if (guard->hasFocus()) {
            m_list->focusRow(id);
        }
        guard->hide();
        guard->deleteLater();
        if (m_renamingId != id) return;
        m_renamingId.clear();
        const auto page = std::find_if(m_pages.begin(), m_pages.end(), [&](const DocSummary& p) { return p.id == id; });
        if (!title.isEmpty() && page != m_pages.end() && page->title != title) renamePage(id, title);
    });
    return field;
}

QWidget* DeskDocs::toggleOutlineMenu() {
    if (m_outlineMenu && m_outlineMenu->isVisible()) {
        m_outlineMenu->close();
        return nullptr;
    }
    DocEditor* editor = m_content->editor();
    if (!editor || !currentId()) return nullptr;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new DocsRowMenu(m_outlineButton);
    menu->setAccessibleName(l10n.docsDocumentOutline());
    menu->addCaption(l10n.docsOnThisPage());
    const QList<DocEditor::OutlineEntry> headings = editor->outline();
    if (headings.isEmpty()) {
        menu->addCaption(l10n.docsOutlineEmpty(), true)->setMaximumWidth(240);
    }
    QPointer<DeskDocs> self(this);
    for (const DocEditor::OutlineEntry& heading : headings) {
        const QString label = heading.label.isEmpty() ? l10n.docsUntitledHeading() : heading.label;
        const int indent = (heading.level - 1) * 12;
        DocsTextRow* entry = menu->add(label, true, [self, id = heading.id] {
            if (self && self->m_content->editor()) self->m_content->editor()->reveal(id);
        }, false, indent);
        const QString shown = QFontMetrics(entry->style().font()).elidedText(label, Qt::ElideRight, 240 - indent);
        if (shown != label) {
            entry->setText(shown);
            entry->setToolTip(label);
        }
        entry->setAccessibleName(label);
    }
    menu->adjustSize();
    QPoint place = m_outlineButton->mapToGlobal(QPoint(-200, m_outlineButton->height() + 4));
    if (QScreen* screen = m_outlineButton->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() + 1 - menu->width())));
        place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() + 1 - menu->height())));
    }
    menu->move(place);
    menu->show();
    menu->focusFirst();
    m_outlineMenu = menu;
    return menu;
}

QWidget* DeskDocs::openRowMenu(const QString& id, std::optional<QPoint> at) {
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
        if (r.page.id == id) depth = r.depth;
        if (r.page.parentId == page->parentId) siblings.append(r.page.id);
    }
    const qsizetype index = siblings.indexOf(id);
    const bool favorite = m_favorites.contains(id);
    const bool busy = m_favoritesLoading || m_favoritesFailed || m_favoriteBusy.contains(id);
    QPointer<DeskDocs> self(this);
    auto* menu = new DocsRowMenu(row);
    menu->add(favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite(), !busy, [self, id] {
        if (self) self->toggleFavorite(id);
    });
    menu->add(l10n.rename(), true, [self, id] {
        if (self) self->startRename(id);
    });
    if (m_projectId) {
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
    menu->add(l10n.moveDown(), index >= 0 && index + 1 < siblings.size(), [self, id] {
        if (self) self->movePage(id, 1);
    });
    menu->addDivider();
    menu->add(l10n.delete_(), true, [self, id] {
        if (self) self->deletePage(id);
    }, true);
    menu->adjustSize();
    QPoint place = at.value_or(row->mapToGlobal(QPoint(24, row->height() + 2)));
    if (QScreen* screen = row->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() + 1 - menu->width())));
        place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() + 1 - menu->height())));
    }
    menu->move(place);
    menu->show();
    menu->focusFirst();
    m_rowMenu = menu;
    menu->setProperty("docsPage", id);
    // The row keeps its buttons shown while its menu is open.
    if (auto* pageRow = qobject_cast<DocsPageRow*>(row)) {
        pageRow->setMenuOpen(true);
        QPointer<DocsPageRow> guard(pageRow);
        connect(menu, &QObject::destroyed, pageRow, [guard] {
            if (guard) guard->setMenuOpen(false);
        });
    }
    return menu;
}

bool DeskDocs::eventFilter(QObject* watched, QEvent* event) {
    if (watched->property("docsRename").toBool()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Cancel: the title stays as it was.
            auto* field = static_cast<QLineEdit*>(watched);
            field->setProperty("docsDone", true);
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
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // A row reached by the keyboard is scrolled into view.
        m_list->revealRow(id);
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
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
        if (alt && key->key() == Qt::Key_Up) return movePage(id, -1), true;
        if (alt && key->key() == Qt::Key_Down) return movePage(id, 1), true;
        if (alt && key->key() == Qt::Key_Right) return nestPage(id, 1), true;
        if (alt && key->key() == Qt::Key_Left) return nestPage(id, -1), true;
        if (key->key() == Qt::Key_Delete) return deletePage(id), true;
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

void DeskDocs::toggleFullWidth() {
    m_fullWidth = !m_fullWidth;
    m_content->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kColumnWidth);
    m_title->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kColumnWidth);
    if (const std::shared_ptr<Preferences> preferences = preferencesOf(m_container))
        launch("docs", preferences->setBool(kFullWidthKey, m_fullWidth));
    buildHeader();
}

void DeskDocs::buildCrumbs() {
    const QList<DocSummary> ancestors = m_current ? docAncestors(m_pages, m_current->summary.id) : QList<DocSummary>();
    m_crumbs->setVisible(!ancestors.isEmpty());
    // One link and one slash per ancestor, kept by the ancestor's id: a link with the focus keeps it while
    // the page's pages load again.
    QStringList keys;
    for (const DocSummary& ancestor : ancestors) keys << QStringLiteral("link:") + ancestor.id << QStringLiteral("slash:") + ancestor.id;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_crumbLinks->sync(
        keys,
        [this, &ancestors](qsizetype i) -> QWidget* {
            if (i % 2 == 1) {
                auto* slash = new TlLabel(QStringLiteral("/"));
                slash->setStyleRole(&TlTextTheme::body, &TlColors::text3);
                return slash;
            }
            auto* link = new DocsTextRow(QString(), &TlTextTheme::body, &TlColors::text3);
            link->setHoverColor(&TlColors::text);
            link->setContentsMargins(4, 2, 4, 2);
            link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            const QString id = ancestors.at(i / 2).id;
            connect(link, &DocsTextRow::clicked, this, [this, id] { open(id); });
            return link;
        },
        [&](QWidget* child, qsizetype i) {
            auto* link = dynamic_cast<DocsTextRow*>(child);
            if (!link) return;
            const DocSummary& ancestor = ancestors.at(i / 2);
            link->setText(ancestor.title.trimmed().isEmpty() ? l10n.docsUntitled() : ancestor.title);
            link->updateGeometry();
        });
}

void DeskDocs::buildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    DocSaveState state = m_autosave->state();
    if (m_conflict) state = DocSaveState::conflict;
    auto* dot = static_cast<DocsFill*>(m_saveDot);
    // A failed or conflicting save reads in red; saved and saving in the muted caption.
    const bool failed = state == DocSaveState::error || state == DocSaveState::conflict;
    switch (state) {
    case DocSaveState::saved: m_saveText->setText(l10n.docsSaved()); break;
    case DocSaveState::saving: m_saveText->setText(l10n.docsSaving()); break;
    case DocSaveState::error: m_saveText->setText(l10n.docsSaveFailed()); break;
    case DocSaveState::conflict: m_saveText->setText(l10n.docsConflictShort()); break;
    }
    m_saveText->setStyleRole(&TlTextTheme::captionEmphasis, failed ? &TlColors::redText : &TlColors::text3);
    dot->setColor(failed ? &TlColors::red : state == DocSaveState::saving ? &TlColors::primary : &TlColors::green);
    m_saveText->setAccessibleName(m_saveText->text());
    m_retry->setVisible(state == DocSaveState::error);
    const std::optional<QString> id = currentId();
    const bool favorite = id && m_favorites.contains(*id);
    m_star->setToolTip(favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite());
    m_star->setAccessibleName(m_star->toolTip());
    m_star->setEnabled(id && !m_favoritesLoading && !m_favoritesFailed && !m_favoriteBusy.contains(*id));
    m_star->setLeadingIcon(favorite ? TlIcons::star : kDocsStarOutline);
    m_fullWidthButton->setStyle(m_fullWidth ? TlIconButtonStyle::accent : TlIconButtonStyle::ghost);
}

QWidget* DeskDocs::stateView() const {
    return m_state->view();
}

void DeskDocs::buildMain() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // 0: the open page; 1: error; 2: loading; 3: empty.
    const int kind = m_error ? 1 : m_current ? 0 : m_loading ? 2 : 3;
    m_pageBox->setVisible(kind == 0);
    // The error view's retry (or the empty view's action) may be the caller, still reporting its click: the
    // state part deletes a view it replaces on the next turn, and keeps the one it shows again.
    if (kind == 0) {
        m_state->clear();
    } else if (kind == 1) {
        m_state->showError(m_error, [this] { launch("docs", loadPages()); });
    } else if (kind == 2) {
        m_state->showView(QStringLiteral("loading"), [] {
            auto* view = new QWidget;
            auto* centre = new QVBoxLayout(view);
            centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
            return view;
        });
    } else {
        m_state->showView(QStringLiteral("empty:%1").arg(m_projectId.has_value()), [this, &l10n] {
            TlEmptyState::Options options;
            options.icon = kDocsPageIcon;
            if (m_projectId) {
                options.message = l10n.docsEmptyDescription();
                options.actionLabel = l10n.docsCreatePage();
            } else {
                options.message = l10n.docsTeamEmptyDescription();
            }
            auto* empty = new TlEmptyState(l10n.docsEmptySidebar(), options);
            connect(empty, &TlEmptyState::action, this, [this] { createPage(std::nullopt); });
            return empty;
        });
    }
    if (m_conflict) {
        const QString name = m_conflict->summary.updatedByName.value_or(QString()).trimmed();
        m_bannerText->setText(l10n.docsConflictBody(name.isEmpty() ? l10n.docsSomeoneElse() : name));
    }
    m_banner->setVisible(m_conflict.has_value());
    m_content->setReadOnly(false);
    buildHeader();
}

}  // namespace tallowen

#include "moc_desk_docs.cpp"
