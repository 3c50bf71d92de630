/*
 * Shows one kind of catalogue list, such as job titles or labels, as a searchable, paged table,
 * with dialogs to create, edit and delete its items. The kind given to the constructor selects the
 * texts, the colour swatch and the count column, so the same code serves all kinds. Search, page
 * and size live in m_paging; query() turns them into the key of catalogProvider, and rebuild()
 * puts the watched result into the table and the pager. Saving and deleting go through
 * catalogApiProvider and then invalidate the whole provider family, which is how the table comes
 * to show the change.
 */
#include "desktop/pages/settings/desk_set_catalog_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/utils/colour_codes.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_swatch.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using Text = QString (AppLocalizations::*)() const;

// Holds pointers to catalogue methods rather than finished texts, so each use, as in
// (l10n.*texts.title)(), gives the text in the language of the catalogue it is called on.
struct KindTexts {
    Text title, search, empty, create, edit, deleteTitle;
};

// By the kind's index.
const KindTexts kKindTexts[] = {
    {&AppLocalizations::deskScJobTitlesTitle, &AppLocalizations::deskScJobTitlesSearch,
     &AppLocalizations::deskScJobTitlesEmpty, &AppLocalizations::deskScJobTitlesCreate,
     &AppLocalizations::deskScJobTitlesEdit, &AppLocalizations::deskScJobTitlesDeleteTitle},
    {&AppLocalizations::deskScDepartmentsTitle, &AppLocalizations::deskScDepartmentsSearch,
     &AppLocalizations::deskScDepartmentsEmpty, &AppLocalizations::deskScDepartmentsCreate,
     &AppLocalizations::deskScDepartmentsEdit, &AppLocalizations::deskScDepartmentsDeleteTitle},
    {&AppLocalizations::deskScPracticesTitle, &AppLocalizations::deskScPracticesSearch,
     &AppLocalizations::deskScPracticesEmpty, &AppLocalizations::deskScPracticesCreate,
     &AppLocalizations::deskScPracticesEdit, &AppLocalizations::deskScPracticesDeleteTitle},
    {&AppLocalizations::deskScClientsTitle, &AppLocalizations::deskScClientsSearch,
     &AppLocalizations::deskScClientsEmpty, &AppLocalizations::deskScClientsCreate,
     &AppLocalizations::deskScClientsEdit, &AppLocalizations::deskScClientsDeleteTitle},
    {&AppLocalizations::deskScCategoriesTitle, &AppLocalizations::deskScCategoriesSearch,
     &AppLocalizations::deskScCategoriesEmpty, &AppLocalizations::deskScCategoriesCreate,
     &AppLocalizations::deskScCategoriesEdit, &AppLocalizations::deskScCategoriesDeleteTitle},
    {&AppLocalizations::deskScLabelsTitle, &AppLocalizations::deskScLabelsSearch,
     &AppLocalizations::deskScLabelsEmpty, &AppLocalizations::deskScLabelsCreate,
     &AppLocalizations::deskScLabelsEdit, &AppLocalizations::deskScLabelsDeleteTitle},
};

// The enum value is used directly as the index and is not checked. The rows of the table must
// therefore stay in the order of CatalogKind, and a new kind needs its row at the matching place.
const KindTexts& textsOf(CatalogKind kind) {
    return kKindTexts[int(kind)];
}

// Every kind other than clients and categories gets the label about tasks, so this is to be asked
// only for kinds that showsCount() accepts, as buildContent() does.
QString countLabel(const AppLocalizations& l10n, CatalogKind kind) {
    if (kind == CatalogKind::clients) return l10n.deskScClientsProjects();
    if (kind == CatalogKind::categories) return l10n.deskScAssociatedProjects();
    return l10n.deskScAssociatedTasks();
}

bool showsCount(CatalogKind kind) {
    return kind == CatalogKind::clients || kind == CatalogKind::categories || kind == CatalogKind::labels;
}

// The colour the dialog starts with for a new item, and for an existing item that has none.
const QString kNewColor = QStringLiteral("#3b7ad4");

// One round colour of the palette; the chosen one has a ring.
class Swatch : public TlButtonBase {
public:
    explicit Swatch(QString color) : TlButtonBase(0.92), m_color(std::move(color)) {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
    }
    const QString& color() const { return m_color; }
    // The accessible name is set only here, so a swatch has none until the first call; SwatchGrid
    // makes that call for each swatch in its constructor.
    void setChosen(bool chosen) {
        m_chosen = chosen;
        setAccessibleName(chosen ? tlCatalogue(this).deskScSwatchSelected(m_color) : tlCatalogue(this).deskScSwatch(m_color));
        update();
    }
    bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Of the 30 pixel widget this leaves a circle 26 wide. The ring is drawn at 24 with a pen
        // of 2, so it covers 22 to 26, and the colour disc is 18 wide. That leaves a gap of 2
        // between them, and the disc keeps its size whether chosen or not.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        QPainterPath shape;
        shape.addEllipse(box);
        if (m_chosen) {
            painter.setPen(QPen(TlContext::tl(this).text, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(catalogColor(m_color, TlContext::tl(this)));
        painter.drawEllipse(box.adjusted(4, 4, -4, -4));
        // The ink for the button's state is painted last so that it lies over the colour.
        tlPaintInk(painter, this, shape, inkState());
    }

private:
    QString m_color;
    bool m_chosen = false;
};

// The palette as one stop of the Tab order: the arrows move between the colours, Space or Return picks.
class SwatchGrid : public QWidget {
public:
    SwatchGrid(const QString& chosen, std::function<void(const QString&)> picked) : m_picked(std::move(picked)) {
        auto* wrap = new TlWrapLayout(this, 8, 8);
        for (const QString& color : optionColourCodes()) {
            auto* swatch = new Swatch(color);
            // The grid sees the key presses of its swatches before they do, and lets through the
            // keys it does not use, so Space still reaches the button.
            swatch->installEventFilter(this);
            connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { pick(swatch); });
            wrap->addWidget(swatch);
            m_swatches.append(swatch);
        }
        // This runs after the loop because it needs the full list: it marks the chosen colour and
        // settles which swatch Tab reaches.
        setChosen(chosen);
    }
    void setChosen(const QString& color) {
        Swatch* stop = nullptr;
        for (Swatch* swatch : m_swatches) {
            swatch->setChosen(swatch->color() == color);
            if (swatch->chosen()) stop = swatch;
        }
        // When no swatch has the given colour, for instance because the item's colour is not in
        // the palette, the first one becomes the Tab stop; otherwise the keyboard could not enter
        // the grid. This relies on the palette having at least one colour.
        if (!stop) stop = m_swatches.first();
        // StrongFocus takes focus by Tab and by click, ClickFocus by click alone, so exactly one
        // swatch is in the Tab order.
        for (Swatch* swatch : m_swatches) swatch->setFocusPolicy(swatch == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    const QList<Swatch*>& swatches() const { return m_swatches; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype at = m_swatches.indexOf(static_cast<Swatch*>(watched));
        if (at < 0) return false;
        qsizetype next = at;
        // Up and Down move by one swatch just like Left and Right, because the wrapping layout has
        // no fixed number of columns. The ends do not wrap round: with 10 swatches, Right on index
        // 9 stays at 9, and Left on index 0 stays at 0.
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) next = std::min(at + 1, m_swatches.size() - 1);
        else if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) next = std::max<qsizetype>(at - 1, 0);
        else if (key->key() == Qt::Key_Home) next = 0;
        else if (key->key() == Qt::Key_End) next = m_swatches.size() - 1;
        else return false;
        m_swatches[next]->setFocus(Qt::TabFocusReason);
        // The Tab stop moves along with the focus, so leaving the grid and coming back lands on
        // the same swatch. The chosen colour is not touched by the arrows.
        for (Swatch* swatch : m_swatches) swatch->setFocusPolicy(swatch == m_swatches[next] ? Qt::StrongFocus : Qt::ClickFocus);
        return true;
    }

private:
    void pick(Swatch* swatch) {
        // The grid is brought up to date before the callback runs, so the callback already finds
        // the new choice shown.
        setChosen(swatch->color());
        m_picked(swatch->color());
    }

    std::function<void(const QString&)> m_picked;
    QList<Swatch*> m_swatches;
};

// The body of the create and edit dialog. Whether m_item holds a value decides between the two
// everywhere: in the title, the button's text, the starting values and the request that save()
// sends.
class CatalogDialog : public QWidget {
public:
    // m_buttons reads m_item for its label, so m_item has to stay declared before it: members are
    // initialised in the order of declaration. The save callback is only stored at this point, as
    // m_name does not exist yet.
    CatalogDialog(Container& container, CatalogKind kind, std::optional<CatalogItem> item)
        : m_container(container), m_kind(kind), m_item(std::move(item)),
          m_buttons(this, m_item ? tlCatalogue(this).update() : tlCatalogue(this).create(), [this] { save(); }) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_color = m_item && m_item->color ? *m_item->color : kNewColor;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* nameLabel = new TlLabel(l10n.deskScColName());
        nameLabel->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
        column->addWidget(nameLabel);
        m_name = new TlTextField(QString());
        m_name->setHint(l10n.deskScNameHint());
        m_name->setText(m_item ? m_item->name : QString());
        m_name->lineEdit()->setAccessibleName(l10n.deskScColName());
        m_name->setAutofocus(true);
        m_name->setValidator([message = l10n.deskScNameRequired()](const QString& text) -> std::optional<QString> {
            // A name made only of spaces counts as missing.
            if (text.trimmed().isEmpty()) return message;
            return std::nullopt;
        });
        connect(m_name, &TlTextField::submitted, this, [this] { save(); });
        column->addWidget(m_name);
        // For a kind without colours m_swatches stays null, and save() sends no colour at all.
        if (catalogHasColor(kind)) {
            column->addSpacing(8);
            auto* colorLabel = new TlLabel(l10n.deskScColor());
            colorLabel->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
            column->addWidget(colorLabel);
            // Each pick is copied into m_color, which is what save() sends, so the grid itself
            // need not be asked.
            m_swatches = new SwatchGrid(m_color, [this](const QString& color) { m_color = color; });
            column->addWidget(m_swatches);
        }
        const KindTexts& texts = textsOf(kind);
        layout->addWidget(new TlDialog(m_item ? (l10n.*texts.edit)() : (l10n.*texts.create)(),
                                       {.content = content, .actions = m_buttons.actions(), .width = 420}));
    }

    void save() {
        // Submitting the name field also leads here, past the button, so a save already running
        // has to be checked for as well.
        if (m_buttons.saving() || !m_name->validate()) return;
        const auto api = m_container.read(catalogApiProvider);
        const std::optional<QString> color = catalogHasColor(m_kind) ? std::optional<QString>(m_color) : std::nullopt;
        QCoro::Task<> work = m_item ? api->update(m_kind, m_item->id, m_name->text(), color)
                                    : api->create(m_kind, m_name->text(), color);
        // The callback captures the container and not the dialog, because it may run after the
        // dialog has been closed and destroyed.
        Container* store = &m_container;
        // The whole family is invalidated because a new or changed name can move the item to
        // another page or into another search result.
        m_buttons.run(std::move(work), tlCatalogue(this).deskScSaved(),
                      [store] { store->invalidateFamily(&catalogProvider); });
    }

private:
    Container& m_container;
    CatalogKind m_kind;
    std::optional<CatalogItem> m_item;
    QString m_color;
    DeskSetDialogButtons m_buttons;
    TlTextField* m_name;
    SwatchGrid* m_swatches = nullptr;
};

// Asks, deletes, and for an item in use asks again and forces where the kind allows it.
QCoro::Task<CatalogDeleteResult> deleteItem(QPointer<QWidget> page, std::shared_ptr<CatalogApi> api, CatalogKind kind,
                                            CatalogItem item) {
    // The parameters are taken by value: they are kept in the coroutine across each co_await,
    // while references to the caller's objects might no longer hold by then.
    const AppLocalizations& l10n = tlCatalogue(page);
    // Title and button text are copied now and used again for the second question, so the
    // catalogue reference is not needed after a suspension.
    const QString title = (l10n.*textsOf(kind).deleteTitle)();
    const QString confirm = l10n.delete_();
    TlConfirmOptions first;
    first.message = l10n.deskScDeleteBody(item.name);
    first.destructive = true;
    const bool asked = co_await showTlConfirm(page, confirm, title, first);
    // The page may be destroyed while the question is open; the QPointer is then null, and nothing
    // is deleted.
    if (!asked || !page) co_return CatalogDeleteResult{};
    // An empty result means the item was deleted; otherwise it tells how often the item is in use,
    // and the item is still there.
    const std::optional<CatalogInUse> inUse = co_await api->remove(kind, item.id);
    if (!inUse) co_return CatalogDeleteResult{CatalogDeleteOutcome::deleted, 0};
    if (!catalogCanForce(kind)) co_return CatalogDeleteResult{CatalogDeleteOutcome::refused, inUse->count};
    // The request was another suspension, so the page is checked again before its catalogue and a
    // second question need it.
    if (!page) co_return CatalogDeleteResult{};
    TlConfirmOptions again;
    again.message = tlCatalogue(page).deskScLabelInUse(item.name, inUse->count);
    again.destructive = true;
    const bool forced = co_await showTlConfirm(page, confirm, title, again);
    // No widget is used from here on, so the page is not checked again.
    if (!forced) co_return CatalogDeleteResult{};
    // The last argument asks for deletion despite the use. The service can still answer that the
    // item is in use, and that is reported as a refusal with the new count.
    const std::optional<CatalogInUse> still = co_await api->remove(kind, item.id, true);
    if (still) co_return CatalogDeleteResult{CatalogDeleteOutcome::refused, still->count};
    co_return CatalogDeleteResult{CatalogDeleteOutcome::deleted, 0};
}

}  // namespace

QColor catalogColor(const std::optional<QString>& text, const TlColors& colors) {
    // The pattern takes a hash and exactly six hex digits; a short form such as "#fff" or one with
    // an alpha part gets the colour for "no colour". Being static, it is built only once.
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    if (!text) return colors.noColour;
    const QRegularExpressionMatch match = hex.match(*text);
    if (!match.hasMatch()) return colors.noColour;
    // For "#3b7ad4" the digits read as 0x3b7ad4, and the added top byte makes 0xFF3B7AD4, an
    // opaque colour of 59, 122, 212. Six hex digits always fit, so the conversion needs no check.
    return QColor::fromRgba(0xFF000000u | match.captured(1).toUInt(nullptr, 16));
}

QCoro::Task<bool> showCatalogDialog(QWidget* context, Container& container, CatalogKind kind,
                                    std::optional<CatalogItem> item) {
    auto* dialog = new CatalogDialog(container, kind, std::move(item));
    const std::optional<bool> saved = co_await showDeskDialog<bool>(context, dialog);
    // Closing the dialog without saving gives no value, which is reported as false.
    co_return saved.value_or(false);
}

DeskSetCatalogPage::DeskSetCatalogPage(Container& container, CatalogKind kind, QWidget* parent)
    : DeskPageFrame(container, false, 8, parent), m_kind(kind) {
    const KindTexts& texts = textsOf(kind);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* create = new TlButton((l10n.*texts.create)(), TlButtonVariant::primary);
    create->setCompact(true);
    create->setLeadingIcon(TlIcons::add);
    connect(create, &TlButton::clicked, this, [this] { edit(std::nullopt); });
    // The callback outlives this constructor, so it takes its own copy of the method pointers and
    // asks them of the catalogue it is handed at each change of language.
    tlBindTexts(create, [create, texts](const AppLocalizations& t) { create->setText((t.*texts.create)()); });
    auto* header = new DeskFinHeader((l10n.*texts.title)(), QString(), {create});
    tlBindTexts(header, [header, texts](const AppLocalizations& t) { header->titleLabel()->setText((t.*texts.title)()); });
    setHeader(header);
    // This comes last, when m_kind and the header are in place, since query() and buildContent()
    // both depend on m_kind.
    start();
}

// Kind, page, search and size together form the provider's key, so changing one of them makes
// rebuild() watch another value.
CatalogQuery DeskSetCatalogPage::query() const {
    return CatalogQuery{.kind = m_kind, .page = m_paging.page, .search = m_paging.search, .size = m_paging.size};
}

void DeskSetCatalogPage::searched(const QString& text) {
    m_paging.setSearch(text);
    // m_paging is a plain member that nothing observes, so each method that changes it has to ask
    // for the rebuild itself.
    watcher()->rebuild();
}

void DeskSetCatalogPage::setPage(int page) {
    m_paging.page = page;
    watcher()->rebuild();
}

void DeskSetCatalogPage::setPageSize(int size) {
    m_paging.setSize(size);
    watcher()->rebuild();
}

// Without an item the dialog creates a new one; the header's button calls it that way.
void DeskSetCatalogPage::edit(const std::optional<CatalogItem>& item) {
    // The dialog reads the catalogue again once the item is saved, also when it was closed meanwhile.
    runFor(this, showCatalogDialog(this, container(), m_kind, item), [](bool) {});
}

void DeskSetCatalogPage::remove(const CatalogItem& item) {
    const auto api = container().read(catalogApiProvider);
    // The name is copied because the callback runs after the deletion has finished, when the
    // reference to the item may no longer be valid.
    const QString name = item.name;
    runFor(this, deleteItem(QPointer<QWidget>(this), api, m_kind, item),
           [this, name](const CatalogDeleteResult& result) {
               // The user decided against the deletion, so there is nothing to report and nothing
               // to read again.
               if (result.outcome == CatalogDeleteOutcome::kept) return;
               const AppLocalizations& l10n = tlCatalogue(this);
               // A refusal leaves the list as it was, so it only shows a notice with the count and
               // does not invalidate anything.
               if (result.outcome == CatalogDeleteOutcome::refused) {
                   TlMessenger::of(this).show(l10n.deskScInUseRefused(name, result.count), {.kind = TlNoticeKind::error});
                   return;
               }
               // Removing one item shifts the following ones to earlier pages and changes the
               // totals, so all queries are dropped, not just the one shown.
               container().invalidateFamily(&catalogProvider);
               TlMessenger::of(this).success(l10n.deskScDeleted());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Creates the search field, the table and the pager without data; rebuild() fills them later.
QWidget* DeskSetCatalogPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const KindTexts& texts = textsOf(m_kind);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    // The field starts with the current search text, so that content built anew still matches the
    // rows of the query.
    m_field = new DeskSearchField((l10n.*texts.search)(), m_paging.search, 320);
    connect(m_field, &DeskSearchField::changed, this, [this](const QString& text) { searched(text); });
    searchRow->addWidget(m_field);
    column->addLayout(searchRow);
    m_table = new TlDataTable<CatalogItem>;
    m_table->setRowHeight(52);
    m_table->setRowKey([](const CatalogItem& item) { return item.id; });
    m_table->setAccessibleName((l10n.*texts.title)());
    m_table->onOpen([this](const CatalogItem& item) { edit(item); });
    m_table->setEmptyView(new TlEmptyState((l10n.*texts.empty)(), {.icon = TlIcons::inbox, .compact = true}));
    const bool colored = catalogHasColor(m_kind);
    // The menu entries keep this guarded pointer, so an entry triggered after the page is gone
    // does nothing.
    const QPointer<DeskSetCatalogPage> self(this);
    QList<TlColumn<CatalogItem>> columns;
    columns.append({.key = "name", .label = l10n.deskScColName(),
                    .cell = [colored](const CatalogItem& item, QWidget* reuse) -> QWidget* {
                        if (!colored) return deskTextCell(reuse, item.name, tlTextRoles().bodyStrong, &TlColors::text);
                        auto* cell = reuse;
                        // The cell passed for reuse may be null or may come from elsewhere; the
                        // property marks those built here, which surely have the two children
                        // looked up below.
                        if (!cell || !cell->property("swatchCell").toBool()) {
                            cell = new QWidget;
                            cell->setProperty("swatchCell", true);
                            auto* row = new QHBoxLayout(cell);
                            row->setContentsMargins(0, 0, 0, 0);
                            row->setSpacing(10);
                            auto* dot = new TlSwatch(QColor(), 12, 6);
                            dot->setObjectName(QStringLiteral("swatch"));
                            row->addWidget(dot);
                            auto* name = new TlLabel;
                            name->setObjectName(QStringLiteral("name"));
                            name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
                            // The Ignored policy keeps a long name from widening the cell; the
                            // label gets whatever width is left beside the dot.
                            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                            row->addWidget(name, 1);
                        }
                        // New and reused cells both pass through these lines, so every value that
                        // differs between rows has to be set here and not where the cell is built.
                        auto* dot = static_cast<TlSwatch*>(cell->findChild<QWidget*>(QStringLiteral("swatch")));
                        dot->setColor(catalogColor(item.color, TlContext::tl(dot)));
                        cell->findChild<TlLabel*>(QStringLiteral("name"))->setText(item.name);
                        return cell;
                    },
                    .width = 360, .resizable = true});
    if (showsCount(m_kind)) {
        columns.append({.key = "count", .label = countLabel(l10n, m_kind),
                        .cell = [](const CatalogItem& item, QWidget* reuse) -> QWidget* {
                            return deskTextCell(reuse, QString::number(item.count), tlTextRoles().body, &TlColors::text2);
                        },
                        .width = 180, .resizable = true});
    }
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, editText = l10n.edit(), del = l10n.delete_()](const CatalogItem& item,
                                                                                QWidget* reuse) -> QWidget* {
                        // The entries capture the item by value and are made again for each row. A
                        // reused menu must get them anew, or its actions would edit or remove the
                        // item of the row it showed before.
                        const QList<DeskCpMenuEntry> entries = {
                            {TlIcons::edit, editText, [self, item] { if (self) self->edit(item); }},
                            {TlIcons::deleteIcon, del, [self, item] { if (self) self->remove(item); }, &TlColors::redText}};
                        // dynamic_cast gives null both for a missing widget and for one of another
                        // type, and either case makes a new menu.
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        if (!menu) return new DeskCpRowMenu(item.name, entries);
                        menu->setRowLabel(item.name);
                        menu->setEntries(entries);
                        return menu;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    // The pager works on the same paging state as the search, and its callback asks for the
    // rebuild that reads the new page.
    m_pager = deskListPager(m_paging, [this] { watcher()->rebuild(); });
    column->addWidget(new DeskCpCard(m_table, m_pager), 1);
    return content;
}

void DeskSetCatalogPage::rebuild() {
    // The key is kept in a local value so that the retry below invalidates the very query that was
    // shown, even if the paging has changed since.
    const CatalogQuery key = query();
    const AsyncValue<CatalogPage> value = watcher()->watch(catalogProvider(key));
    // While another page loads the rows shown stay, so the search field keeps its focus.
    if (!value.valueOrNull() && !value.hasError() && m_table && form() == u"content") return;
    const CatalogPage* page = showValue(value, [this, key] { container().invalidate(*catalogProvider(key)); });
    // There is no page to show yet, so the table and the pager are left alone.
    if (!page) return;
    m_table->setRows(page->items);
    // Page and size come from the paging state, and only the total comes from the result.
    m_pager->setValues(m_paging.page, m_paging.size, page->total);
}

}  // namespace tallowen

#include "moc_desk_set_catalog_page.cpp"
