/*
 * Shows the files and saved links of a team, or of one project when a project id is given, as a
 * filtered, paged table. User input changes a member such as the tab, a filter or the page number
 * and then asks the state watcher to rebuild; the rebuild turns those members into a query,
 * watches the matching provider and fills the widgets from its value. Uploads, edits and deletions
 * end in refresh, which invalidates the cached pages. The widgets must exist before the watcher,
 * because a rebuild touches nearly all of them.
 */
#include "desktop/widgets/files/desk_files_page.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/files.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_file_preview.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/files/desk_files_dialogs.h"
#include "features/auth/application/social_sign_in.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/files/data/team_files_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace files_icon {
constexpr TlIcon upload{0xe2c6}, link{0xe157}, openInNew{0xe89e}, folder{0xe2c7};
}  // namespace files_icon

// The entries are lower case because setFileType stores the choice in lower case and rebuild marks
// the chosen entry by plain equality; an entry written "PDF" would not be shown as chosen.
const QStringList& typeChoices() {
    static const QStringList types = {"ai",  "avi", "css", "csv", "doc", "docx", "html", "jpg", "jpeg", "json", "mp3",
                                      "mp4", "pdf", "png", "ppt", "psd", "svg",  "txt",  "xls", "xml",  "zip"};
    return types;
}

const TlTextStyle kCell = tlTextRoles().body;

// The ignored horizontal size policy lets the column width rule instead of the length of the text.
// Mouse events pass through the label, so a press lands on the CellButton or table beneath it.
TlLabel* cellLabel(const QString& text, TlColorRole role = nullptr, const TlTextStyle& style = kCell) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A pressable cell part (a file's name, a project, a task): a click, or Return and Space on the table's
// cursor cell, runs its action.
class CellButton : public QAbstractButton {
public:
    // The button takes no focus itself, which leaves keyboard focus with the table and its cursor
    // cell. The action is moved into the connection and lives as long as the button, so whatever
    // it captures must be held by value or outlive the cell.
    CellButton(const QString& name, std::function<void()> action) {
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

protected:
    // QAbstractButton declares paintEvent pure virtual, so an override is required; it stays empty
    // because the child labels and glyphs draw the content.
    void paintEvent(QPaintEvent*) override {}
};

// An 8 by 8 pixel filled circle that ignores the mouse, so a click on it reaches the cell button
// around it.
class ColorDot : public QWidget {
public:
    explicit ColorDot(QColor color) : m_color(std::move(color)) {
        setFixedSize(8, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The project cell: a dot in the project's colour and its name; a click opens the project.
QWidget* projectCell(QWidget* page, Container& container, const QString& id, const QString& name,
                     const std::optional<QString>& color) {
    // The id is copied into the action, since the row it came from may be gone by the time of the
    // click. The container is held by reference and must outlive the cell.
    auto* cell = new CellButton(name, [&container, id] { container.read(deskRouterProvider)->go(Routes::project(id)); });
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const QColor primary = TlTheme::of(page).colors().primary;
    // A project without a colour gets the primary colour of the theme. The colour is worked out
    // once, when the cell is built.
    const QColor dot = color ? colorFromHex(*color, primary) : primary;
    line->addWidget(new ColorDot(dot), 0, Qt::AlignVCenter);
    line->addWidget(cellLabel(name), 1);
    return cell;
}

// The parameters are taken by value because the coroutine frame outlives the call: api and file
// stay valid across the await even if the page or the row has gone. The wrapper also turns the
// plain address into the optional one that the preview's resolver returns.
QCoro::Task<std::optional<QUrl>> previewAddress(std::shared_ptr<TeamFilesApi> api, TeamFile file, TeamFilesKind kind) {
    co_return co_await api->downloadUrl(std::move(file), kind);
}

}  // namespace

// Translates a table column key into the sort field of the project files query. For example
// "uploadedBy" becomes "uploaded_by", while "when" has no line of its own and reaches the final
// return, as does an empty or unknown key, giving "created_at".
QString projectFilesSortField(const QString& columnKey) {
    if (columnKey == QLatin1String("name")) return QStringLiteral("name");
    if (columnKey == QLatin1String("size")) return QStringLiteral("size");
    if (columnKey == QLatin1String("uploadedBy")) return QStringLiteral("uploaded_by");
    return QStringLiteral("created_at");
}

// Chooses the glyph for a file type regardless of case: "PDF" is lowered to "pdf" and gives
// 0xe415. A type found in none of the lists, the empty one included, gets the generic file glyph.
char32_t fileTypeIcon(const QString& type) {
    const QString t = type.toLower();
    const auto in = [&](std::initializer_list<const char*> list) {
        for (const char* item : list) {
            if (t == QLatin1String(item)) return true;
        }
        return false;
    };
    if (in({"jpg", "jpeg", "png", "gif", "svg", "psd", "ai"})) return 0xe3f4;    // image
    if (in({"pdf"})) return 0xe415;                                              // PDF document
    if (in({"zip"})) return 0xeb2c;                                              // zipped folder
    if (in({"mp4", "avi"})) return 0xe02c;                                       // film
    if (in({"mp3"})) return 0xe3a1;                                              // audio track
    if (in({"xls", "xlsx", "csv"})) return 0xe265;                               // table chart
    if (in({"doc", "docx", "txt", "ppt", "pptx"})) return 0xe873;                // text document
    return 0xe24d;                                                               // generic file
}

// Builds the widgets mostly without texts; rebuild fills those in, so that a change of language
// needs no new widgets. The project id is fixed here for the life of the page and decides which
// widgets exist at all.
DeskFilesPage::DeskFilesPage(Container& container, std::optional<QString> projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_projectId ? 20 : 24, m_projectId ? 12 : 20, m_projectId ? 20 : 24, 12);
    column->setSpacing(12);
    // With a fixed project the page has no heading of its own, and rebuild tests m_title before it
    // touches either label.
    if (!m_projectId) {
        m_title = new TlLabel;
        m_title->setStyleRole(&TlTextTheme::headline);
        tlSetAccessibleRole(m_title, QAccessible::Heading);
        m_subtitle = new TlLabel;
        m_subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text2);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(m_title);
        titles->addWidget(m_subtitle);
        column->addLayout(titles);
    }
    // The tab values are the enum's integers, so the order of this list is the order of the tabs,
    // and setTab receives the value cast back to the enum.
    m_tabs = new DeskSegmented({int(TeamFilesKind::project), int(TeamFilesKind::task), int(TeamFilesKind::links)},
                               int(m_kind), [this](const QVariant& value) {
                                   const AppLocalizations& l10n = tlCatalogue(this);
                                   switch (TeamFilesKind(value.toInt())) {
                                       case TeamFilesKind::project: return l10n.deskFilesTabProject();
                                       case TeamFilesKind::task: return l10n.deskFilesTabTask();
                                       case TeamFilesKind::links: return l10n.deskFilesTabLinks();
                                   }
                                   // Reached just for a value outside the enumerators handled
                                   // above; it gives the lambda a result on that path too.
                                   return QString();
                               });
    column->addWidget(m_tabs, 0, Qt::AlignLeft);

    auto* filters = new QWidget;
    auto* wrap = new TlWrapLayout(filters, 8, 8);
    // The project filter exists on the team page alone, since a page with a fixed project ignores
    // m_projectFilter in query. Other code must test m_projectChip before using it.
    if (!m_projectId) {
        m_projectChip = new DeskMenuChip(QString(), TlIcon(), false, {});
        wrap->addWidget(m_projectChip);
    }
    m_typeChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    wrap->addWidget(m_typeChip);
    m_uploaderChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    wrap->addWidget(m_uploaderChip);
    m_search = new DeskSearchField(QString(), QString(), 220);
    wrap->addWidget(m_search);
    m_primary = new TlButton(QString(), TlButtonVariant::primary);
    m_primary->setCompact(true);
    m_primary->setMinimumButtonHeight(32);
    wrap->addWidget(m_primary);
    column->addWidget(filters);

    m_storage = new TlLabel;
    m_storage->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text2);
    m_storage->hide();
    column->addWidget(m_storage);

    auto* body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_files = new TlDataTable<TeamFile>;
    m_files->setRowHeight(42);
    // Rows are identified by id rather than by name, so two files with the same name remain
    // separate rows.
    m_files->setRowKey([](const TeamFile& f) { return f.id; });
    m_files->onOpen([this](const TeamFile& f) { openFile(f); });
    m_links = new TlDataTable<TeamLink>;
    m_links->setRowHeight(42);
    m_links->setRowKey([](const TeamLink& l) { return l.id; });
    m_links->onOpen([this](const TeamLink& l) { openLink(l); });
    // Both tables stay in the stack for the life of the page; showBody switches between them and
    // adds a loading or error view beside them when needed.
    m_stack->addWidget(m_files);
    m_stack->addWidget(m_links);
    tlBindTexts(body, [this](const AppLocalizations& l10n) {
        m_files->setAccessibleName(l10n.filesTitle());
        m_links->setAccessibleName(l10n.deskFilesTabLinks());
    });
    column->addWidget(body, 1);
    m_pager = new DeskPager(m_page, m_size, 0, {10, 20, 50});
    m_pager->hide();
    column->addWidget(m_pager);

    // The overlay is a child of the page but sits in no layout, so setDragging and resizeEvent
    // have to give it its geometry.
    m_overlay = new TlDropOverlay(this, true);

    connect(m_tabs, &DeskSegmented::changed, this, [this](const QVariant& value) { setTab(TeamFilesKind(value.toInt())); });
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    connect(m_primary, &TlButton::clicked, this, [this] {
        // One button serves both purposes; the current tab decides at the time of the click
        // whether it adds a link or uploads files.
        if (m_kind == TeamFilesKind::links) {
            editLink(std::nullopt);
        } else {
            upload();
        }
    });
    // Sorting is done by the project files query, and TeamFilesQuery carries no sort, so a request
    // from the other lists is dropped. A new order changes which rows belong on a page, hence the
    // return to page 1.
    connect(m_files, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        if (!isProjectList()) return;
        m_sort = sort;
        m_page = 1;
        m_watcher->rebuild();
    });
    // This does not go through filter, which would set the page just requested back to 1.
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        m_page = page;
        m_watcher->rebuild();
    });
    // A new page size goes through filter to return to page 1. With 45 rows, page 5 exists at 10
    // rows a page, but at 50 a page there is nothing beyond page 1.
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) { filter([this, size] { m_size = size; }); });

    setAcceptDrops(true);
    // The watcher comes after the widgets because rebuild uses the tabs, chips, tables, pager and
    // overlay. The text binding comes after the watcher because its callback calls m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskFilesPage::~DeskFilesPage() = default;

// True for the files tab of a page with a fixed project. This one test selects the provider, turns
// sorting on and hides the type and uploader chips, so those choices have to keep following it
// together.
bool DeskFilesPage::isProjectList() const {
    return m_projectId && m_kind == TeamFilesKind::project;
}

// Describes the rows wanted from the team provider. A fixed project takes precedence over the
// project filter; with neither set, projectId stays empty and the query is not narrowed to a
// project.
TeamFilesQuery DeskFilesPage::query() const {
    return TeamFilesQuery{.kind = m_kind,
                          .page = m_page,
                          .size = m_size,
                          .search = m_searchText,
                          .projectId = m_projectId ? m_projectId : m_projectFilter,
                          .fileType = m_fileType,
                          .uploadedBy = m_uploader};
}

// Used when isProjectList holds, so the project id is set and the empty fallback does not come
// into play there. This query has no fields for file type or uploader, which is why their chips
// are hidden in that list.
ProjectFilesQuery DeskFilesPage::projectQuery() const {
    return ProjectFilesQuery{.projectId = m_projectId.value_or(QString()),
                             .page = m_page,
                             .size = m_size,
                             .search = m_searchText,
                             .sort = projectFilesSortField(m_sort.key),
                             .isAscending = m_sort.ascending};
}

// Applies a change that alters which rows match, then goes to page 1 and rebuilds. The page must
// be reset before the rebuild, because the query is made from m_page: someone on page 4 who
// narrows the list to three rows would otherwise ask for a page past the end.
void DeskFilesPage::filter(const std::function<void()>& change) {
    change();
    m_page = 1;
    m_watcher->rebuild();
}

// Picking the tab already shown returns early, which keeps the current page number and avoids a
// needless rebuild. Search text and filters are kept when the tab does change.
void DeskFilesPage::setTab(TeamFilesKind kind) {
    if (kind == m_kind) return;
    filter([this, kind] { m_kind = kind; });
}

void DeskFilesPage::setSearch(const QString& text) {
    filter([this, text] { m_searchText = text; });
}

// An empty optional removes the filter and shows the files of all projects again.
void DeskFilesPage::setProjectFilter(std::optional<QString> projectId) {
    filter([this, projectId] { m_projectFilter = projectId; });
}

// Stored in lower case to match typeChoices, so "PDF" and "pdf" count as the same filter; an empty
// optional removes it.
void DeskFilesPage::setFileType(std::optional<QString> type) {
    filter([this, type] { m_fileType = type ? std::optional<QString>(type->toLower()) : std::nullopt; });
}

// Invalidates both families for whatever arguments they were read with, not just the page on
// screen. An upload or deletion can shift rows between pages and change totals, so results cached
// for other pages, filters or tabs would be stale as well.
void DeskFilesPage::refresh() {
    m_container.invalidateFamily(&teamFilesProvider);
    m_container.invalidateFamily(&projectFilesPageProvider);
}

// Brings the widgets in line with the members and the watched providers. It runs through the
// watcher, so a change in a provider watched here leads to another run. It must therefore bear
// being repeated at any time: widgets are updated in place, and just the state views, the empty
// views and the columns are made anew.
void DeskFilesPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<TeamProjectLookup>> projectsValue = m_watcher->watch(calendarProjectsProvider);
    const AsyncValue<QList<Uploader>> uploadersValue = m_watcher->watch(uploadersProvider);
    // While the lookups load, or if they fail, the lists are empty; the chips then offer their "no
    // filter" entry alone, and the table does not have to wait for them.
    const QList<TeamProjectLookup> projects = projectsValue.hasValue() ? projectsValue.value() : QList<TeamProjectLookup>();
    const QList<Uploader> uploaders = uploadersValue.hasValue() ? uploadersValue.value() : QList<Uploader>();

    if (m_title) {
        // The page is titled as the navigation names it.
        m_title->setText(l10n.deskTabFiles());
        m_title->setAccessibleName(l10n.deskTabFiles());
        m_subtitle->setText(l10n.deskFilesSubtitle());
    }
    m_tabs->setSelected(int(m_kind));
    const bool links = m_kind == TeamFilesKind::links;
    // The chip shows the name of the chosen project, or the general label if no entry matches. The
    // first entry clears the filter and is marked as chosen while none is set.
    if (m_projectChip) {
        QString label = l10n.deskFilesAllProjects();
        QList<DeskChoice> entries{DeskChoice{l10n.deskFilesAllProjects(), !m_projectFilter,
                                             [this] { setProjectFilter(std::nullopt); }}};
        for (const TeamProjectLookup& project : projects) {
            const bool chosen = m_projectFilter == project->id;
            if (chosen) label = project->name;
            // The id is copied into the action because the loop variable is gone by the time the
            // entry is picked.
            entries.append(DeskChoice{project->name, chosen, [this, id = project->id] { setProjectFilter(id); }});
        }
        m_projectChip->setLabel(label);
        m_projectChip->setActive(m_projectFilter.has_value());
        m_projectChip->setChildren(entries);
    }
    // File types mean nothing for links, and the project files query cannot filter by type, so the
    // chip is shown just for the lists that can use it.
    m_typeChip->setVisible(!links && !isProjectList());
    {
        QList<DeskChoice> entries{DeskChoice{l10n.deskFilesFileType(), !m_fileType, [this] { setFileType(std::nullopt); }}};
        for (const QString& type : typeChoices()) {
            entries.append(DeskChoice{type.toUpper(), m_fileType == type, [this, type] { setFileType(type); }});
        }
        m_typeChip->setLabel(m_fileType ? m_fileType->toUpper() : l10n.deskFilesFileType());
        m_typeChip->setActive(m_fileType.has_value());
        m_typeChip->setChildren(entries);
    }
    m_uploaderChip->setVisible(!isProjectList());
    {
        QString label = l10n.deskFilesUploadedBy();
        QList<DeskChoice> entries{DeskChoice{l10n.deskFilesUploadedBy(), !m_uploader, [this] {
                                                 filter([this] { m_uploader.reset(); });
                                             }}};
        // Uploaders are matched by user id, not by name, so two people with the same name stay
        // separate choices.
        for (const Uploader& uploader : uploaders) {
            const bool chosen = m_uploader == uploader.userId;
            if (chosen) label = uploader.name;
            entries.append(DeskChoice{uploader.name, chosen, [this, id = uploader.userId] {
                                          filter([this, id] { m_uploader = id; });
                                      }});
        }
        m_uploaderChip->setLabel(label);
        m_uploaderChip->setActive(m_uploader.has_value());
        m_uploaderChip->setChildren(entries);
    }
    m_search->setHint(l10n.deskFilesSearch());
    m_search->lineEdit()->setAccessibleName(l10n.deskFilesSearch());
    m_primary->setText(links ? l10n.deskFilesAddLink() : l10n.deskFilesUpload());
    m_primary->setLeadingIcon(links ? TlIcons::add : files_icon::upload);
    // Links cannot be dropped here. Since drops are switched off in the same pass, an overlay left
    // open by a drag in progress is closed explicitly instead of waiting for a leave event.
    setAcceptDrops(!links);
    if (links) setDragging(false);

    // The columns depend on the tab, the language and the current time, so they are set again on
    // each pass and before the rows that use them.
    buildColumns();

    std::optional<TeamFilesPage> data;
    std::exception_ptr error;
    bool loading = false;
    // Hidden first and shown again in one branch below, so the storage line does not linger after
    // a change of tab or while a project page loads or fails.
    m_storage->hide();
    if (isProjectList()) {
        // Just one of the two page providers is watched in a pass, the one whose rows are to be
        // shown.
        const AsyncValue<ProjectFilesPage> value = m_watcher->watch(projectFilesPageProvider(projectQuery()));
        // The value is tested before the error in both branches, so rows that are at hand take
        // precedence over an error state.
        if (value.hasValue()) {
            const ProjectFilesPage& page = value.value();
            // The project result is put into the shape of a team page, so that the code after this
            // point handles both sources alike. The storage figures have no place in that shape
            // and go straight to the label.
            data = TeamFilesPage{.files = page.files, .links = {}, .total = page.total};
            m_storage->setText(l10n.deskFilesStorageUsed(Files::sizeLabel(page.storageUsed, QLocale(l10n.localeName())), page.fileCount));
            m_storage->show();
        } else if (value.hasError()) {
            error = value.error();
        } else {
            loading = true;
        }
    } else {
        const AsyncValue<TeamFilesPage> value = m_watcher->watch(teamFilesProvider(query()));
        if (value.hasValue()) {
            data = value.value();
        } else if (value.hasError()) {
            error = value.error();
        } else {
            loading = true;
        }
    }
    // Without data there is no total to page through, so the pager is hidden and the body shows
    // either the error or the loading skeleton. The tables keep their previous rows behind it.
    if (!data) {
        m_pager->hide();
        if (error) {
            auto* view = new TlErrorState(error, true);
            // Retrying invalidates the providers rather than calling rebuild, which would just
            // read the same failed value again.
            connect(view, &TlErrorState::retry, this, [this] { refresh(); });
            showBody(view);
        } else if (loading) {
            showBody(new TlSkeletonList(8));
        }
        return;
    }
    if (links) {
        m_links->setEmptyView(new TlEmptyState(
            l10n.deskFilesNoLinksTitle(), {.message = l10n.deskFilesNoLinksBody(), .icon = files_icon::link, .compact = true}));
        m_links->setRows(data->links);
        showBody(m_links);
    } else {
        m_files->setEmptyView(new TlEmptyState(
            l10n.deskFilesEmptyTitle(), {.message = l10n.deskFilesEmptyBody(), .icon = files_icon::folder, .compact = true}));
        m_files->setRows(data->files);
        showBody(m_files);
    }
    // The pager is given the total of the whole result, not the number of rows in hand, and is
    // shown again here after a pass that hid it.
    m_pager->setValues(m_page, m_size, data->total);
    m_pager->show();
}

// Puts a view into the body. The two tables are permanent and merely brought to the front; any
// other widget is a temporary state view, which the stack's parent widget takes over and which is
// deleted when the next view replaces it. At most one state view is kept in m_stateView.
void DeskFilesPage::showBody(QWidget* view) {
    if (view == m_files || view == m_links) {
        if (m_stateView) {
            // The deletion is deferred because this can run inside a signal of that very view: a
            // click on retry leads to refresh and from there may lead to a rebuild. An immediate
            // delete would destroy the sender while it is still emitting.
            m_stateView->deleteLater();
            m_stateView = nullptr;
        }
        m_stack->setCurrentWidget(view);
        return;
    }
    if (m_stateView) m_stateView->deleteLater();
    m_stateView = view;
    m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

// Both sets are built whichever tab is shown, so the hidden table is up to date too.
void DeskFilesPage::buildColumns() {
    buildFileColumns();
    buildLinkColumns();
}

// The files table: name, project (team mode), task (task attachments), size, who uploaded it, when, actions.
void DeskFilesPage::buildFileColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool teamMode = !m_projectId;
    const bool sortable = isProjectList();
    const QLocale locale(l10n.localeName());
    // Read once per build, so the ages of the rows are measured from the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    // The column callbacks run after this function has returned, so the lambda holds a catalogue
    // handle of its own; the inner l10n hides the outer reference, which is not captured. A
    // missing date gives an empty text.
    const auto when = [l10n = tlCatalogueHandle(this), locale, now](const std::optional<QDateTime>& at) {
        return at ? relativeTime(*l10n, *at, now, locale) : QString();
    };

    QList<TlColumn<TeamFile>> files;
    // The column keys are more than labels: a sort request hands the key back, and
    // projectFilesSortField translates it. Renaming a key here without changing that function
    // would make the column sort by creation time.
    files.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                  .cell = [this](const TeamFile& f, QWidget*) -> QWidget* {
                      // A click on the name previews the file, whereas opening the row fetches its
                      // address for the browser. The file is copied into the action, because the
                      // row reference is valid just for this call.
                      auto* cell = new CellButton(f.name, [this, f] { preview(f); });
                      auto* line = new QHBoxLayout(cell);
                      line->setContentsMargins(0, 0, 0, 0);
                      line->setSpacing(8);
                      auto* glyph = new TlGlyph(TlIcon{fileTypeIcon(f.type)}, 18, &TlColors::text3);
                      glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
                      line->addWidget(glyph);
                      line->addWidget(cellLabel(f.name, &TlColors::text, tlTextRoles().bodyEmphasis), 1);
                      return cell;
                  },
                  .width = 280, .sortable = sortable, .resizable = true});
    if (teamMode) {
        files.append({.key = QStringLiteral("project"), .label = l10n.project(),
                      .cell = [this](const TeamFile& f, QWidget*) -> QWidget* {
                          return projectCell(this, m_container, f.projectId, f.projectName, f.projectColor);
                      },
                      .width = 180, .resizable = true, .movable = true});
    }
    // Attachments of tasks are the one kind with a task to show, so the column is left out for the
    // others.
    if (m_kind == TeamFilesKind::task) {
        files.append({.key = QStringLiteral("task"), .label = l10n.deskColTask(),
                      .cell = [this](const TeamFile& f, QWidget*) -> QWidget* {
                          // Without a task id there is nothing to open, so a plain dash label
                          // stands in for the button. Past this line taskId holds a value, which
                          // the click action relies on.
                          if (!f.taskId) return cellLabel(QStringLiteral("--"), &TlColors::text3);
                          // The parts present are joined by one space: key "AB-7" and name "Draw
                          // plan" give "AB-7 Draw plan", and if one is missing no stray space is
                          // left.
                          QStringList parts;
                          if (f.taskKey) parts << *f.taskKey;
                          if (f.taskName) parts << *f.taskName;
                          const QString text = parts.join(u' ');
                          auto* cell = new CellButton(text, [this, f] {
                              m_container.read(deskRouterProvider)->go(Routes::task(f.projectId, *f.taskId));
                          });
                          auto* line = new QHBoxLayout(cell);
                          line->setContentsMargins(0, 0, 0, 0);
                          line->addWidget(cellLabel(text, &TlColors::primary));
                          return cell;
                      },
                      .width = 200, .resizable = true, .movable = true});
    }
    // The cell holds formatted text, which would not sort by size; the order comes from the query,
    // as the sort handler merely stores the request and loads the rows again.
    files.append({.key = QStringLiteral("size"), .label = l10n.deskFilesColSize(),
                  .text = [locale](const TeamFile& f) { return Files::sizeLabel(f.size, locale); },
                  .width = 90, .numeric = true, .sortable = sortable, .resizable = true, .movable = true});
    files.append({.key = QStringLiteral("uploadedBy"), .label = l10n.deskFilesUploadedBy(),
                  .text = [](const TeamFile& f) { return f.uploadedBy.value_or(QString()); },
                  .width = 160, .sortable = sortable, .resizable = true, .movable = true});
    files.append({.key = QStringLiteral("when"), .label = l10n.deskCplColWhen(),
                  .text = [when](const TeamFile& f) { return when(f.createdAt); },
                  .width = 110, .sortable = sortable, .resizable = true, .movable = true});
    // The page is the receiver of these connections, so they end with the page or with the button,
    // whichever goes first. The file is copied into each action because the row may have been
    // replaced by the time of the click.
    files.append({.key = QStringLiteral("actions"), .label = l10n.deskFilesColActions(),
                  .cell = [this](const TeamFile& f, QWidget*) -> QWidget* {
                      const AppLocalizations& texts = tlCatalogue(this);
                      auto* holder = new QWidget;
                      auto* line = new QHBoxLayout(holder);
                      line->setContentsMargins(0, 0, 0, 0);
                      line->setSpacing(2);
                      auto* download = new TlIconButton(TlIcons::download, texts.deskFilesDownload(), 28);
                      download->setIconSize(18);
                      connect(download, &TlIconButton::clicked, this, [this, f] { openFile(f); });
                      auto* remove = new TlIconButton(TlIcons::deleteIcon, texts.delete_(), 28);
                      remove->setIconSize(18);
                      remove->setIconColorRole(&TlColors::redText);
                      connect(remove, &TlIconButton::clicked, this, [this, f] { deleteFile(f); });
                      line->addWidget(download);
                      line->addWidget(remove);
                      line->addStretch(1);
                      return holder;
                  },
                  .width = 100});
    m_files->setColumns(files);
    m_files->setColumnMoveEnabled(true);
    m_files->setSortEnabled(sortable);
    // When the list cannot be sorted the table is told of no sort, so it does not show an order
    // that the query does not apply. m_sort itself is kept and applies again on return to the
    // project list.
    m_files->setSort(sortable ? std::optional<TlSort>(m_sort) : std::nullopt);
}

// The links table: name and address, project (team mode), who added it, when, actions.
void DeskFilesPage::buildLinkColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool teamMode = !m_projectId;
    const QLocale locale(l10n.localeName());
    const QDateTime now = m_container.read(clockProvider)->now();
    // As with the files, the lambda outlives this function and so owns its catalogue handle,
    // locale and time.
    const auto when = [l10n = tlCatalogueHandle(this), locale, now](const std::optional<QDateTime>& at) {
        return at ? relativeTime(*l10n, *at, now, locale) : QString();
    };

    QList<TlColumn<TeamLink>> links;
    // This cell is no button: the holder lets the mouse through to the table, whose open action
    // then opens the link. That is the difference from the name cell of a file, which has a
    // preview action of its own.
    links.append({.key = QStringLiteral("name"), .label = l10n.deskInsColName(),
                  .cell = [](const TeamLink& l, QWidget*) -> QWidget* {
                      auto* holder = new QWidget;
                      auto* lines = new QVBoxLayout(holder);
                      lines->setContentsMargins(0, 0, 0, 0);
                      lines->setSpacing(0);
                      lines->addWidget(cellLabel(l.title, &TlColors::text, tlTextRoles().bodyEmphasis));
                      lines->addWidget(cellLabel(l.url, &TlColors::text3, tlTextRoles().micro));
                      holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                      return holder;
                  },
                  .width = 300, .resizable = true});
    if (teamMode) {
        links.append({.key = QStringLiteral("project"), .label = l10n.project(),
                      .cell = [this](const TeamLink& l, QWidget*) -> QWidget* {
                          return projectCell(this, m_container, l.projectId, l.projectName, l.projectColor);
                      },
                      .width = 180, .resizable = true, .movable = true});
    }
    links.append({.key = QStringLiteral("addedBy"), .label = l10n.deskFilesUploadedBy(),
                  .text = [](const TeamLink& l) { return l.addedBy.value_or(QString()); },
                  .width = 160, .resizable = true, .movable = true});
    links.append({.key = QStringLiteral("when"), .label = l10n.deskCplColWhen(),
                  .text = [when](const TeamLink& l) { return when(l.createdAt); },
                  .width = 110, .resizable = true, .movable = true});
    links.append({.key = QStringLiteral("actions"), .label = l10n.deskFilesColActions(),
                  .cell = [this](const TeamLink& l, QWidget*) -> QWidget* {
                      const AppLocalizations& texts = tlCatalogue(this);
                      auto* holder = new QWidget;
                      auto* line = new QHBoxLayout(holder);
                      line->setContentsMargins(0, 0, 0, 0);
                      line->setSpacing(2);
                      // Captures the local layout by reference, which holds because it is called
                      // just within this cell builder; the actions passed to it run later and must
                      // own what they capture.
                      const auto button = [&](const TlIcon& glyph, const QString& tip, std::function<void()> action,
                                              TlColorRole role = nullptr) {
                          auto* b = new TlIconButton(glyph, tip, 28);
                          b->setIconSize(18);
                          if (role) b->setIconColorRole(role);
                          connect(b, &TlIconButton::clicked, this, std::move(action));
                          line->addWidget(b);
                      };
                      // A link with the source type "manual" can be opened, edited and deleted
                      // here. Any other link belongs to a task, so it offers just the way to that
                      // task.
                      if (l.sourceType == QLatin1String("manual")) {
                          button(files_icon::openInNew, texts.deskFilesOpenLink(), [this, l] { openLink(l); });
                          button(TlIcons::edit, texts.deskFilesEditLink(), [this, l] { editLink(l); });
                          button(TlIcons::deleteIcon, texts.delete_(), [this, l] { deleteLink(l); }, &TlColors::redText);
                      } else {
                          button(TlIcons::taskAlt, texts.deskFilesOpenTask(), [this, l] { openLink(l); });
                      }
                      line->addStretch(1);
                      return holder;
                  },
                  .width = 130});
    m_links->setColumns(links);
    m_links->setColumnMoveEnabled(true);
}

// The address is requested anew each time the file is opened. The opener is copied into the
// callback, so it need not be read through the page once the answer arrives.
void DeskFilesPage::openFile(const TeamFile& file) {
    const auto api = m_container.read(teamFilesApiProvider);
    const BrowserOpener open = m_container.read(browserOpenerProvider);
    runWrite(this, api->downloadUrl(file, m_kind), [open](const QUrl& url) { (void)open(url); });
}

void DeskFilesPage::preview(const TeamFile& file) {
    const auto api = m_container.read(teamFilesApiProvider);
    // The kind is fixed at the time of the click. The preview may resolve the address later, and
    // reading m_kind then could give a different tab's kind for this file.
    const TeamFilesKind kind = m_kind;
    TlUrlResolver resolve = [api, file, kind] { return previewAddress(api, file, kind); };
    runFor(this, showFilePreview(this, file.name, std::move(resolve)), [] {});
}

// Returns the address passed to the browser. The result is empty when the link was refused or
// leads to a task inside the application, so an empty result does not by itself mean failure.
std::optional<QUrl> DeskFilesPage::openLink(const TeamLink& link) {
    if (link.sourceType == QLatin1String("manual")) {
        // A saved address opens outside only as a web address: "file://" or a custom scheme would start a
        // program on this machine.
        const QString address = normalizeUrl(link.url);
        // The test is made on the normalised address, the same text that is opened below, so what
        // was checked and what is opened cannot differ.
        if (!isHttpUrl(address)) {
            TlMessenger::of(this).show(tlCatalogue(this).deskFilesNotWebLink());
            return std::nullopt;
        }
        // Strict mode makes QUrl reject a malformed address, where its default tolerant mode would
        // try to repair it into something other than the text just checked.
        const QUrl url(address, QUrl::StrictMode);
        (void)m_container.read(browserOpenerProvider)(url);
        return url;
    }
    // Without a source task nothing happens. The task is opened inside the application, so no
    // address is returned.
    if (link.sourceTaskId) m_container.read(deskRouterProvider)->go(Routes::task(link.projectId, *link.sourceTaskId));
    return std::nullopt;
}

void DeskFilesPage::deleteFile(const TeamFile& file) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskFilesDeleteTitle(file.name),
                             {.message = l10n.deskFilesDeleteBody(), .icon = TlIcons::deleteIcon, .destructive = true});
    // The file is copied because the answer arrives later, when the row it came from may have been
    // replaced. Declining ends here, before any request is made.
    runFor(this, std::move(ask), [this, file](bool confirmed) {
        if (!confirmed) return;
        // The messenger and the text are fetched before the request starts, so the callback has
        // them ready when the answer arrives.
        const TlMessenger messenger = TlMessenger::of(this);
        const QString done = tlCatalogue(this).deskFilesDeleted();
        // The message and the refresh belong to the success callback, so the list is loaded again
        // after the removal is done and not while it is still running.
        runWrite(this, m_container.read(teamFilesApiProvider)->remove(file, m_kind), [this, messenger, done] {
            messenger.show(done);
            refresh();
        });
    });
}

void DeskFilesPage::deleteLink(const TeamLink& link) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskFilesDeleteTitle(link.title),
                             {.message = l10n.deskFilesDeleteBody(), .icon = TlIcons::deleteIcon, .destructive = true});
    // Follows the same steps as deleteFile: confirm, request, message, refresh. The link alone
    // identifies what to delete, so no kind is passed.
    runFor(this, std::move(ask), [this, link](bool confirmed) {
        if (!confirmed) return;
        const TlMessenger messenger = TlMessenger::of(this);
        const QString done = tlCatalogue(this).deskFilesLinkDeleted();
        runWrite(this, m_container.read(teamFilesApiProvider)->deleteLink(link), [this, messenger, done] {
            messenger.show(done);
            refresh();
        });
    });
}

// Opens the upload dialog, with the dropped files already in it when called from dropEvent and
// with none when called from the button. The dialog takes over releasing them.
void DeskFilesPage::upload(Dropped dropped) {
    auto* dialog = new DeskUploadDialog(m_container, m_projectId, dropped);
    // The callback runs once the files are up, even if the dialog has closed and the user has left
    // this page meanwhile. The QPointer turns null when the page is destroyed, and the refresh is
    // then skipped.
    dialog->setUploaded([page = QPointer(this)] {
        if (page) page->refresh();
    });
    tlOpenDeskDialog(this, dialog);
}

// Opens the link dialog for an existing link, or for a new one when the optional is empty. The
// fixed project of the page, if there is one, is passed along.
void DeskFilesPage::editLink(const std::optional<TeamLink>& link) {
    auto* dialog = new DeskLinkDialog(m_container, link, m_projectId);
    dialog->setSaved([page = QPointer(this)] {
        if (page) page->refresh();
    });
    tlOpenDeskDialog(this, dialog);
}

// Shows or hides the drop overlay. Calls that change nothing return early, so repeated enter
// events do not announce the overlay to assistive technology again.
void DeskFilesPage::setDragging(bool dragging) {
    if (dragging == m_dragging) return;
    m_dragging = dragging;
    if (dragging) {
        m_overlay->setAccessibleName(tlCatalogue(this).deskDropToUpload());
        // The overlay must cover the page as it is now and lie above widgets created later, hence
        // the geometry and the raise before it is shown. The accessible name is set first, so that
        // the alert sent below has a text to announce.
        m_overlay->setGeometry(rect());
        m_overlay->raise();
        m_overlay->show();
        QAccessibleEvent live(m_overlay, QAccessible::Alert);
        tlNotifyAccessible(&live);
    } else {
        m_overlay->hide();
    }
}

void DeskFilesPage::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without addresses, such as selected text, is left unaccepted, and Qt then delivers no
    // drop for it to this widget.
    if (m_kind == TeamFilesKind::links || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    setDragging(true);
}

void DeskFilesPage::dragLeaveEvent(QDragLeaveEvent*) {
    setDragging(false);
}

void DeskFilesPage::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the overlay is taken down here, before the early
    // returns below.
    setDragging(false);
    // The tab may have changed between the start of the drag and the drop, so the kind is tested
    // again.
    if (m_kind == TeamFilesKind::links) return;
    event->acceptProposedAction();
    // Taken within the event handler because the mime data belongs to the drag and is not to be
    // relied on afterwards.
    Dropped drop = Dropped::take(event->mimeData()->urls());
    // A drop of folders only does nothing.
    if (drop.files().isEmpty()) {
        // No dialog will own this drop, so it is released here; in the other case that duty passes
        // to the dialog.
        drop.release();
        return;
    }
    upload(std::move(drop));
}

void DeskFilesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the overlay, so it is resized with the page, even while hidden; a window
    // resized during a drag stays fully covered.
    m_overlay->setGeometry(rect());
}

}  // namespace tallowen

#include "moc_desk_files_page.cpp"
