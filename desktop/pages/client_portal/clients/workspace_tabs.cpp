/*
 * Builds the tabs of one client organisation's workspace: an overview, four read-only listings and
 * a billing tab. Data arrives in two ways. The listings and the recent activity card read
 * providers through a StateWatcher and redraw themselves, while the overview and billing tabs are
 * handed fresh data through setWorkspace and setOrganization. Each listing is the same Listing
 * template, given a read, a set of columns, a row key, a retry and an optional open action.
 * Attention items pass through deskCpDescribe for their words and deskCpAttentionTarget for where
 * a click leads. An organisation's id is taken at construction and never replaced afterwards.
 */
#include "desktop/pages/client_portal/clients/workspace_tabs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kClock{0xe8b5}, kFactCheck{0xf0c5}, kSwap{0xe8d4}, kForum{0xe0bf}, kPublished{0xf232},
    kRemoveCircle{0xe15d}, kFolder{0xe2c7};

// Does nothing for an empty location, so a target without a route can be passed as it is. The
// router is read from the container at the moment of the call, not kept.
void goTo(Container& container, const std::optional<QString>& location) {
    if (location) container.read(deskRouterProvider)->go(*location);
}

// One attention item: the kind's icon, the title over the detail, a chevron; the whole row is a button.
class AttentionRow : public TlButtonBase {
public:
    // Hands the icon and text to setAttention, so a new row and a reused row get their height and
    // text by the same path. StrongFocus lets the row take focus by Tab as well as by click.
    AttentionRow(const TlIcon& icon, DeskCpAttentionText text) : TlButtonBase(1), m_icon(icon) {
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttention(icon, std::move(text));
    }
    // Replaces everything the row shows, which lets the overview refresh a row in place. It does
    // not touch target, so the caller has to set that as well.
    void setAttention(const TlIcon& icon, DeskCpAttentionText text) {
        m_icon = icon;
        m_text = std::move(text);
        // paintEvent draws from m_text and never from the button's own text. The title is set here
        // too so the button still has a text for whatever asks for it, such as Qt's accessibility
        // layer.
        setText(m_text.title);
        // The height follows the same test on detail that paintEvent uses to place the title: two
        // lines need 54 pixels, a lone title 40. Changing one without the other would clip or
        // misplace the text.
        setFixedHeight(m_text.detail ? 54 : 40);
        update();
    }
    // Where a click leads. The click handler reads it when the click happens, so a row reused for
    // newer data follows the latest target.
    DeskCpAttentionTarget target;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        // The ink for the current state goes down first, so the icon, texts and chevron are drawn
        // over it.
        tlPaintInk(p, this, shape, inkState());
        m_icon.paint(p, QRectF(8, (height() - 18) / 2.0, 18, 18), 18, c.amberText);
        // The text starts at 36: an 8 pixel margin, the 18 pixel icon and a 10 pixel gap. The 32
        // taken off the right clears the chevron, which starts 26 pixels from the edge. In a row
        // 300 wide the text has 232 pixels, ends at 268, and the chevron begins at 274.
        const qreal x = 36, w = width() - x - 32;
        const QFont title = tlTextRoles().bodyStrong.font();
        p.setFont(title);
        p.setPen(c.text);
        const int th = QFontMetrics(title).height();
        // With a detail the title sits at a fixed 8 pixels and the detail follows 2 pixels below
        // it. Alone it is centred: a font 18 high in the 40 pixel row starts at 11.
        const qreal top = m_text.detail ? 8 : (height() - th) / 2.0;
        p.drawText(QRectF(x, top, w, th), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(title).elidedText(m_text.title, Qt::ElideRight, int(w)));
        if (m_text.detail) {
            const QFont detail = tlTextRoles().caption.font();
            p.setFont(detail);
            p.setPen(c.text3);
            p.drawText(QRectF(x, top + th + 2, w, QFontMetrics(detail).height()), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(detail).elidedText(*m_text.detail, Qt::ElideRight, int(w)));
        }
        TlIcons::chevronRight.paint(p, QRectF(width() - 26, (height() - 18) / 2.0, 18, 18), 18, c.text3);
    }

private:
    TlIcon m_icon;
    DeskCpAttentionText m_text;
};

// Returns a label without a parent, so the caller has to put it in a layout or otherwise own it.
TlLabel* textLabel(const QString& text, const TlTextStyle& style, TlColorRole color, bool wrap = false) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.4), color);
    // A label that does not wrap ignores its own text width, so a long name is held to the space
    // the layout has instead of forcing the whole card wider.
    if (wrap) label->setWrapping(true);
    else label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The recent activity card's body over the organization's latest entries.
class RecentActivity : public QWidget {
public:
    // The order matters: rebuild() uses both m_column and m_watcher, so both have to be set before
    // the first rebuild is asked for on the last line.
    RecentActivity(Container& container, QString id) : m_container(container), m_id(std::move(id)) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(10);
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

private:
    void rebuild() {
        const AsyncValue<QList<ClientActivityEntry>> value = m_watcher->watch(portalClientActivityProvider(m_id));
        const QList<ClientActivityEntry>* entries = value.valueOrNull();
        // The three things the card can show: 0 is loading, 1 is an error, 2 is a list of entries,
        // possibly empty. Entries are tested first, so a value that still holds them is shown as a
        // list even if it also carries an error.
        const int shape = entries ? 2 : value.hasError() ? 1 : 0;
        // Leaves the widgets alone when nothing visible would change: still loading, still failed,
        // or the same entries again. Going from a failure back to the same entries does rebuild,
        // because the shape differs.
        if (shape == m_shape && (!entries || *entries == m_entries)) return;
        m_shape = shape;
        if (entries) m_entries = *entries;
        // takeAt hands over the layout item but does not delete its widget, so both are deleted
        // here, the widget first because it is reached through the item. Every direct child of the
        // column is a widget; the nested layouts live inside those widgets and go with them.
        while (QLayoutItem* item = m_column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const AppLocalizations& l10n = tlCatalogue(this);
        if (shape == 0) {
            auto* band = new QWidget;
            band->setFixedHeight(80);
            auto* inner = new QVBoxLayout(band);
            inner->addWidget(new TlSpinner(20), 0, Qt::AlignCenter);
            m_column->addWidget(band);
            return;
        }
        if (shape == 1) {
            m_column->addWidget(textLabel(l10n.deskCpvRecentFailed(), tlTextRoles().body, &TlColors::redText, true));
            auto* again = new TlButton(l10n.tryAgain(), TlButtonVariant::ghost);
            again->setCompact(true);
            // Invalidates the very provider this card watches, for this organisation only, so the
            // result of the new read comes back through rebuild().
            connect(again, &TlButton::clicked, this, [this] { m_container.invalidate(*portalClientActivityProvider(m_id)); });
            m_column->addWidget(again, 0, Qt::AlignLeft);
            return;
        }
        if (m_entries.isEmpty()) {
            m_column->addWidget(textLabel(l10n.deskCpvRecentEmpty(), tlTextRoles().body, &TlColors::text3));
            return;
        }
        // Read once before the loop, so the times of all rows are worded against the same moment.
        const QDateTime now = tlClock(this).now();
        const QLocale locale = tlLocale(this);
        for (const ClientActivityEntry& entry : m_entries) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            auto* dot = new TlLabel(QStringLiteral("\u25CF"));
            dot->setFixedStyle(tlTextRoles().micro.withHeight(1.0), &TlColors::primary);
            line->addWidget(dot, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            // A row has one to three lines. Actor and event are always joined here, while the
            // target and the time are added only when the entry has them, so no blank line is left
            // behind.
            texts->addWidget(textLabel(entry.actor + QStringLiteral(" \u00B7 ") + entry.event, tlTextRoles().body, &TlColors::text));
            if (!entry.target.isEmpty()) texts->addWidget(textLabel(portalStateChangeText(l10n, entry.target), tlTextRoles().caption, &TlColors::text3));
            if (entry.at) texts->addWidget(textLabel(deskCpMomentText(l10n, *entry.at, now, locale), tlTextRoles().micro, &TlColors::text3));
            line->addLayout(texts, 1);
            m_column->addWidget(row);
        }
    }

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    // Starts at a value that is none of the three shapes, so the first rebuild can't take the
    // early return and always fills the card.
    int m_shape = -1;
    // The entries last drawn, kept to compare with the next read. They stay in place through
    // loading and errors, which is harmless because a changed shape forces a rebuild anyway.
    QList<ClientActivityEntry> m_entries;
};

// A read-only list: the table of one read's items, the loading rows, the error with its retry, and a note
// when the read holds fewer items than there are.
template <class Row>
class Listing : public QWidget {
public:
    // The read is called with this listing's watcher and yields the items together with the total
    // on record. An empty open function makes the rows impossible to open. The widget passed as
    // above is taken over by the layout and stays visible in every state, because it sits outside
    // the stack.
    Listing(Container& container, std::function<AsyncValue<std::pair<QList<Row>, int>>(StateWatcher*)> read,
            std::function<QList<TlColumn<Row>>(const std::shared_ptr<const AppLocalizations>&)> columns, std::function<QString(const Row&)> key,
            TlIcon emptyIcon, std::function<void()> retry, std::function<void(const Row&)> open, QWidget* above = nullptr)
        : m_read(std::move(read)), m_columns(std::move(columns)), m_retry(std::move(retry)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (above) column->addWidget(above);
        m_stack = new QStackedWidget;
        // The order in which pages are added is what rebuild() relies on: index 0 is the loading
        // skeleton, 1 the error holder, 2 the table with its note.
        m_stack->addWidget(new TlSkeletonList(6));
        m_errorHolder = new QWidget;
        new QVBoxLayout(m_errorHolder);
        m_stack->addWidget(m_errorHolder);
        auto* tableBox = new QWidget;
        auto* boxColumn = new QVBoxLayout(tableBox);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        m_table = new TlDataTable<Row>;
        m_table->setRowHeight(52);
        m_table->setRowKey(std::move(key));
        // An empty std::function tests false, so a listing passes {} to get rows that cannot be
        // opened.
        if (open) m_table->onOpen(std::move(open));
        else m_table->setOpenEnabled(false);
        const AppLocalizations& l10n = tlCatalogue(this);
        m_table->setEmptyView(new TlEmptyState(l10n.deskCpwTabEmpty(), {.icon = emptyIcon, .compact = true}));
        // The cells keep the catalogue they were made with; a change of language makes them again.
        tlBindTexts(m_table, [this](const AppLocalizations&) { m_table->setColumns(m_columns(tlCatalogueHandle(this))); });
        boxColumn->addWidget(new DeskCpCard(m_table, nullptr), 1);
        // The note belongs to the table's page, so it disappears with the table when loading or an
        // error is shown.
        m_note = new TlLabel;
        m_note->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        boxColumn->addWidget(m_note);
        m_stack->addWidget(tableBox);
        column->addWidget(m_stack, 1);
        // Created last because the first rebuild touches the stack, the error holder, the table
        // and the note, all of which have to exist by then.
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }
    TlDataTable<Row>* table() const { return m_table; }

private:
    // Picks the stack page from the read. A value wins over an error, so the error page appears
    // only when there are no rows to show. An empty list counts as loaded and leaves the table to
    // show its empty view.
    void rebuild() {
        const AsyncValue<std::pair<QList<Row>, int>> value = m_read(m_watcher);
        const auto* loaded = value.valueOrNull();
        if (!loaded) {
            if (value.hasError()) {
                deskCpShowError(m_errorHolder, value.error(), [this] { m_retry(); });
                m_stack->setCurrentIndex(1);
            } else {
                m_stack->setCurrentIndex(0);
            }
            return;
        }
        m_table->setRows(loaded->first);
        const int shown = int(loaded->first.size());
        // With 50 items out of a total of 73 the note appears and is given both numbers. With 12
        // of 12, or 0 of 0, it is hidden and its old text is left as it was.
        m_note->setVisible(shown < loaded->second);
        if (shown < loaded->second) m_note->setText(tlCatalogue(this).deskCpwTabMore(shown, loaded->second));
        m_stack->setCurrentIndex(2);
    }

    // Has to watch through the StateWatcher it is given; that is how a change in the data leads
    // back to rebuild().
    std::function<AsyncValue<std::pair<QList<Row>, int>>(StateWatcher*)> m_read;
    // Kept for the listing's whole life, since a change of language calls it again with the new
    // catalogue.
    std::function<QList<TlColumn<Row>>(const std::shared_ptr<const AppLocalizations>&)> m_columns;
    // Run by the error page's retry. The listings below invalidate a whole provider family here
    // rather than their single query, unlike the recent activity card.
    std::function<void()> m_retry;
    StateWatcher* m_watcher;
    QStackedWidget* m_stack;
    QWidget* m_errorHolder;
    TlDataTable<Row>* m_table;
    TlLabel* m_note;
};

// Turns a read of any page type that has items and total into the pair Listing works on, so the
// template needs no knowledge of the page types. The three outcomes carry over in the order value,
// error, loading.
template <class Page, class Row>
AsyncValue<std::pair<QList<Row>, int>> itemsOf(const AsyncValue<Page>& value) {
    if (const Page* page = value.valueOrNull()) return AsyncValue<std::pair<QList<Row>, int>>::data({page->items, page->total});
    if (value.hasError()) return AsyncValue<std::pair<QList<Row>, int>>::error(value.error());
    return AsyncValue<std::pair<QList<Row>, int>>::loading();
}

// A column of the listings; `fit` narrow for free text (names, titles, events), which then gives way first
// when the tab is narrower than its columns.
template <class Row>
TlColumn<Row> col(const char* key, const QString& label, double width, std::function<QWidget*(const Row&, QWidget*)> cell,
                  TlColumnFit fit = TlColumnFit::keep) {
    // The key goes through fromLatin1, so it should be a plain ASCII name. Each column can be
    // resized by the user, whatever its fit.
    return TlColumn<Row>{.key = QString::fromLatin1(key), .label = label, .cell = std::move(cell), .width = width,
                         .resizable = true, .fit = fit};
}

template <class Row>
std::function<QWidget*(const Row&, QWidget*)> text(std::function<QString(const Row&)> of) {
    // The getter is captured by value because the cell function outlives this call: the column
    // keeps it and runs it for each row drawn. The old cell widget is passed on for reuse.
    return [of](const Row& row, QWidget* reuse) -> QWidget* { return deskTextCell(reuse, of(row), tlTextRoles().body, &TlColors::text); };
}

// The portal mark of a project: a green check while the portal is on, a muted minus while off.
class PortalMark : public QWidget {
public:
    void set(bool on) {
        m_on = on;
        update();
    }
    // At this height the 18 pixel icon has 3 pixels above and below it. paintEvent centres it
    // again if the table gives the cell more.
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        (m_on ? TlIcons::checkCircle : kRemoveCircle).paint(p, QRectF(0, (height() - 18) / 2.0, 18, 18), 18, m_on ? c.green : c.text3);
    }

private:
    bool m_on = false;
};

// The amber box of a client who cannot use the portal yet.
class WarningBox : public QWidget {
public:
    WarningBox(const QString& title, const QString& body, QWidget* action) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        // An empty widget that only reserves 22 by 22 pixels in the layout. The icon itself is
        // painted by the box in paintEvent, at wherever the layout has put this placeholder.
        auto* icon = new QWidget;
        icon->setFixedSize(22, 22);
        m_icon = icon;
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(textLabel(title, tlTextRoles().heading, &TlColors::text, true));
        texts->addWidget(textLabel(body, tlTextRoles().body, &TlColors::text2, true));
        // Adding the action to the layout makes it a child of the box, so it is deleted along with
        // the box.
        texts->addWidget(action, 0, Qt::AlignLeft);
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centres the 1 pixel border on whole pixels inside the widget. Drawn
        // on the bare rectangle, half of the line would fall outside and be cut off.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, c.amberSoft);
        p.setPen(QPen(c.amber, 1));
        p.drawPath(shape);
        // A child's geometry is given in its parent's coordinates, which are the ones this painter
        // uses, so no mapping is needed.
        cp_icon::warning.paint(p, QRectF(m_icon->geometry()), 22, c.amberText);
    }

private:
    QWidget* m_icon;
};

}  // namespace

// Gives the row its title and, for some kinds, a second line. A nullopt detail is what makes
// AttentionRow choose its lower height, so empty strings are turned into nullopt where a detail is
// shown.
DeskCpAttentionText deskCpDescribe(const AppLocalizations& l10n, const ClientAttentionItem& item) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. Until it gets its own case, such a kind falls to the last return and shows its bare
    // label.
    switch (item.kind) {
    case ClientAttentionKind::inviteExpired:
        return {item.askedNewLink ? l10n.deskCpvInviteExpiredAsked(item.label) : l10n.deskCpvInviteExpired(item.label),
                std::nullopt};
    case ClientAttentionKind::approvalAwaiting:
        // For this kind the detail goes into the title as the one being waited for, with a general
        // wording for the client when there is none. It therefore never makes a second line.
        return {l10n.deskCpvApprovalWaiting(item.label, item.detail.value_or(l10n.deskCpvTheClient())), std::nullopt};
    case ClientAttentionKind::changeRequestReview:
        return {l10n.deskCpvNeedsReview(item.label),
                item.detail && !item.detail->isEmpty() ? item.detail : std::nullopt};
    case ClientAttentionKind::unreadMessage: {
        // Collects only the parts that have text, so the separator appears only between two of
        // them. Detail "Budget" with label "Website" gives "Budget · Website", either one alone
        // stands without a dot, and neither gives no second line.
        QStringList parts;
        if (item.detail && !item.detail->isEmpty()) parts.append(*item.detail);
        if (!item.label.isEmpty()) parts.append(item.label);
        return {l10n.deskCpvUnreadMessage(),
                parts.isEmpty() ? std::nullopt : std::optional<QString>(parts.join(QStringLiteral(" \u00B7 ")))};
    }
    }
    return {item.label, std::nullopt};
}

// Decides by the item's target type and not by its kind, so the icon and wording can vary
// independently of where the click leads.
DeskCpAttentionTarget deskCpAttentionTarget(const ClientAttentionItem& item) {
    // A user has no page of its own to open from here, so the location stays empty and the flag
    // tells the row to call the overview's onUsers callback instead.
    if (item.targetType == u"user") return {true, std::nullopt};
    if (item.targetType == u"approval") return {false, PortalPaths::approval(item.targetId)};
    if (item.targetType == u"change_request") return {false, PortalPaths::changeRequest(item.targetId)};
    // Each target type not named above is opened as a discussion, including one this function does
    // not know.
    return {false, PortalPaths::discussion(item.targetId)};
}

namespace {

// The last icon also serves as the fallback, so a kind without its own test here gets the one used
// for unread messages.
TlIcon attentionIcon(ClientAttentionKind kind) {
    return kind == ClientAttentionKind::inviteExpired         ? kClock
           : kind == ClientAttentionKind::approvalAwaiting    ? kFactCheck
           : kind == ClientAttentionKind::changeRequestReview ? kSwap
                                                              : kForum;
}

}  // namespace

// The tab's parts are made once and handed each reload of the organisation: the figures anew, the attention
// rows kept by what they point at, so the focus on a row and the view's scroll position stay.
DeskCpWorkspaceOverview::DeskCpWorkspaceOverview(Container& container, const ClientWorkspace& workspace,
                                                 std::function<void()> onUsers, QWidget* parent)
    : QWidget(parent), m_onUsers(std::move(onUsers)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 16);
    column->setSpacing(16);
    auto* figures = new QWidget;
    new QVBoxLayout(figures);
    figures->layout()->setContentsMargins(0, 0, 0, 0);
    m_figures = new TlKeyedChildren(figures->layout());
    column->addWidget(figures);

    auto* attention = new QWidget;
    auto* rows = new QVBoxLayout(attention);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    m_none = textLabel(QString(), tlTextRoles().body, &TlColors::text3, true);
    rows->addWidget(m_none);
    // The callbacks below run long after this constructor has returned, so they copy this pointer.
    // The container has to outlive the widget.
    Container* store = &container;
    m_rows = new TlKeyedList<ClientAttentionItem, QWidget>(
        rows,
        [](const ClientAttentionItem& item) {
            // Label and detail are left out of the key, so a changed wording updates the existing
            // row instead of replacing it. The two strings are filled in by a single arg call, so
            // a percent sign followed by a digit in the type is not taken for another placeholder.
            return QStringLiteral("%1|%2|%3").arg(int(item.kind)).arg(item.targetType, item.targetId);
        },
        [this, store](const ClientAttentionItem& item) {
            // Made blank on purpose: the update callback below supplies the text and the target,
            // both for new rows and for kept ones.
            auto* row = new AttentionRow(attentionIcon(item.kind), {});
            // The row is captured rather than the item, so a click uses the target last written to
            // the row and not the one from when it was made.
            connect(row, &QAbstractButton::clicked, this, [this, store, row] {
                if (row->target.usersTab) {
                    if (m_onUsers) m_onUsers();
                    return;
                }
                goTo(*store, row->target.location);
            });
            return row;
        },
        [this](QWidget* w, const ClientAttentionItem& item) {
            // The cast holds because the callback above is the only maker of these widgets and
            // returns nothing but AttentionRow.
            auto* row = static_cast<AttentionRow*>(w);
            row->setAttention(attentionIcon(item.kind), deskCpDescribe(tlCatalogue(this), item));
            // Has to go along with setAttention; otherwise a kept row would show the new text but
            // lead to the old place.
            row->target = deskCpAttentionTarget(item);
        },
        1);
    m_count = new TlPill(QString(), TlTone::amber);
    column->addWidget(new DeskFinCard(l10n.deskCpoWAttention(), attention, m_count));
    // Gets only the organisation's id and follows its own provider from then on, so setWorkspace
    // has nothing to hand it.
    column->addWidget(new DeskFinCard(l10n.deskCpvRecent(), new RecentActivity(container, workspace.organization.id)));
    column->addStretch(1);
    outer->addWidget(deskCpScrollArea(body));
    // Comes last because it writes to the figures, the empty note, the rows and the count, which
    // are all created above.
    setWorkspace(workspace);
}

// Takes a reload of the same organisation. A workspace with another id would change the figures
// and attention rows but not the recent activity card, which was tied to its id in the
// constructor.
void DeskCpWorkspaceOverview::setWorkspace(const ClientWorkspace& workspace) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_figures->setParts({tlShownPart(QStringLiteral("figures"), [workspace, &l10n] {
        // Only the middle figure changes colour: a count of 0 is drawn as plain text, 1 or more in
        // amber.
        return deskKpiRow(
            {deskCpKpiCard(l10n.deskCpvStatProjects(), QString::number(workspace.portalProjects), &TlColors::text),
             deskCpKpiCard(l10n.deskCpcStatAwaiting(), QString::number(workspace.awaitingClientAction),
                           workspace.awaitingClientAction > 0 ? &TlColors::amberText : &TlColors::text),
             deskCpKpiCard(l10n.deskCpvStatOpenCr(), QString::number(workspace.openChangeRequests), &TlColors::text)});
    })});
    m_none->setText(l10n.deskCpvAttentionEmpty(workspace.organization.name));
    // The empty note and the count pill are opposites: with no attention items the note shows and
    // the pill hides, with three items the pill reads 3 and the note is gone.
    m_none->setVisible(workspace.attention.isEmpty());
    m_rows->setValues(workspace.attention);
    m_count->setLabel(QString::number(workspace.attention.size()));
    m_count->setVisible(!workspace.attention.isEmpty());
}

namespace {

// The organisation's projects: name, status, phase, progress, next milestone and whether the portal shows it.
QWidget* projectsListing(Container& container, const QString& id) {
    Container* store = &container;
    // Asks for no more than 50 rows of this one client. The page also reports its total, which is
    // how Listing knows whether to show its note about the rest.
    const PortalProjectQuery query{.clients = {id}, .limit = 50};
    return new Listing<PortalProject>(
        container,
        [query](StateWatcher* w) { return itemsOf<PortalProjectPage, PortalProject>(w->watch(portalProjectsProvider(query))); },
        [](const std::shared_ptr<const AppLocalizations>& texts) {
            // The plain reference is used only while the columns are being made. Cells that need
            // words later capture the shared pointer, or a locale by value, so what they use stays
            // alive as long as the columns do.
            const AppLocalizations& l10n = *texts;
            QList<TlColumn<PortalProject>> columns{
                col<PortalProject>("name", l10n.project(), 260, text<PortalProject>([](const PortalProject& r) { return r.name; }), TlColumnFit::narrow),
                col<PortalProject>("status", l10n.deskCppColStatus(), 150,
                                   [texts](const PortalProject& r, QWidget* reuse) {
                                       return deskCpPillCell(reuse, deskCpProjectStatusName(*texts, r.status), TlTone::gray);
                                   }),
                col<PortalProject>("phase", l10n.phase(), 130,
                                   text<PortalProject>([](const PortalProject& r) { return r.phase.value_or(kCpDash); })),
                col<PortalProject>("progress", l10n.deskPsProgress(), 110,
                                   text<PortalProject>([](const PortalProject& r) { return QString::number(r.progress) + u'%'; })),
                col<PortalProject>("milestone", l10n.deskCppColMilestone(), 220,
                                   [locale = QLocale(l10n.localeName())](const PortalProject& r, QWidget* reuse) -> QWidget* {
                                       // A project without a next milestone gets the dash;
                                       // otherwise the name and the day share one cell, with the
                                       // day written for the locale the columns were made with.
                                       const QString value = !r.nextMilestone ? kCpDash
                                                             : r.nextMilestone->name + QStringLiteral(" \u00B7 ") +
                                                                   formatTableDay(r.nextMilestone->date, locale);
                                       return deskTextCell(reuse, value, tlTextRoles().body, &TlColors::text);
                                   }, TlColumnFit::narrow),
                col<PortalProject>("portal", l10n.deskCppColPortal(), 90, [](const PortalProject& r, QWidget* reuse) -> QWidget* {
                    // The cast gives null both when there is nothing to reuse and when the old
                    // widget is of another type, and either way a new mark is made. qobject_cast
                    // would not do here, as PortalMark has no Q_OBJECT.
                    auto* mark = dynamic_cast<PortalMark*>(reuse);
                    if (!mark) mark = new PortalMark;
                    mark->set(r.portalEnabled);
                    return mark;
                })};
            // The state, the phase, the progress and the portal mark are read whole: in the tab's width beside
            // the rail they give up the room their cells leave before the names are cut.
            for (TlColumn<PortalProject>& column : columns) column.snug = column.fit == TlColumnFit::keep;
            return columns;
        },
        [](const PortalProject& r) { return r.id; }, kFolder,
        [store] { store->invalidateFamily(&portalProjectsProvider); },
        [store](const PortalProject& r) { goTo(*store, PortalPaths::project(r.id)); });
}

// The organisation's approval requests: reference, title, status, project, approver and due day.
QWidget* approvalsListing(Container& container, const QString& id) {
    Container* store = &container;
    const ApprovalQuery query{.clients = {id}, .limit = 50};
    return new Listing<PortalApproval>(
        container,
        [query](StateWatcher* w) { return itemsOf<ApprovalPage, PortalApproval>(w->watch(portalApprovalsProvider(query))); },
        [](const std::shared_ptr<const AppLocalizations>& texts) {
            const AppLocalizations& l10n = *texts;
            // The keys identify the columns apart from their translated labels, so they stay the
            // same when the language changes and the columns are made again.
            return QList<TlColumn<PortalApproval>>{
                col<PortalApproval>("id", l10n.deskCpaColId(), 100, text<PortalApproval>([](const PortalApproval& r) { return r.refNo; })),
                col<PortalApproval>("title", l10n.deskCpaColApproval(), 260, text<PortalApproval>([](const PortalApproval& r) { return r.title; }), TlColumnFit::narrow),
                // The status stands beside the title, where the tab's narrow width never scrolls it away.
                col<PortalApproval>("status", l10n.deskColStatus(), 160, [texts](const PortalApproval& r, QWidget* reuse) {
                    // Name and tone both come from the status, but only the name depends on the
                    // language, which is why the catalogue is captured.
                    return deskCpPillCell(reuse, approvalStatusName(*texts, r.status), approvalStatusTone(r.status));
                }),
                col<PortalApproval>("project", l10n.project(), 180, text<PortalApproval>([](const PortalApproval& r) { return r.projectName; }), TlColumnFit::narrow),
                col<PortalApproval>("approver", l10n.deskCpaColApprover(), 160,
                                    text<PortalApproval>([](const PortalApproval& r) { return r.approverName; }), TlColumnFit::narrow),
                col<PortalApproval>("due", l10n.anPhColDue(), 120, [locale = QLocale(l10n.localeName())](const PortalApproval& r, QWidget* reuse) -> QWidget* {
                    return deskTextCell(reuse, formatTableDay(r.dueDate, locale), tlTextRoles().body, &TlColors::text);
                })};
        },
        [](const PortalApproval& r) { return r.id; }, kFactCheck,
        [store] { store->invalidateFamily(&portalApprovalsProvider); },
        [store](const PortalApproval& r) { goTo(*store, PortalPaths::approval(r.id)); });
}

// The organisation's change requests: reference, title, status, project, priority and day submitted.
QWidget* changesListing(Container& container, const QString& id) {
    Container* store = &container;
    // The query is copied into the read function below, so every rebuild watches the same query
    // and not a new one.
    const ChangeRequestQuery query{.clients = {id}, .limit = 50};
    return new Listing<PortalChangeRequest>(
        container,
        [query](StateWatcher* w) {
            return itemsOf<ChangeRequestPage, PortalChangeRequest>(w->watch(portalChangeRequestsProvider(query)));
        },
        [](const std::shared_ptr<const AppLocalizations>& texts) {
            const AppLocalizations& l10n = *texts;
            using R = PortalChangeRequest;
            return QList<TlColumn<R>>{
                col<R>("id", l10n.deskCpaColId(), 100, text<R>([](const R& r) { return r.crNo; })),
                col<R>("title", l10n.deskCprColRequest(), 260, text<R>([](const R& r) { return r.title; }), TlColumnFit::narrow),
                col<R>("status", l10n.deskColStatus(), 170, [texts](const R& r, QWidget* reuse) {
                    return deskCpPillCell(reuse, crStatusName(*texts, r.status), crStatusTone(r.status));
                }),
                col<R>("project", l10n.project(), 180, text<R>([](const R& r) { return r.projectName; }), TlColumnFit::narrow),
                col<R>("priority", l10n.priority(), 110, [texts](const R& r, QWidget* reuse) {
                    // Priority is drawn as a pill like the status, but with its own name and tone
                    // functions, so the two scales can be changed separately.
                    return deskCpPillCell(reuse, priorityName(*texts, r.priority), priorityTone(r.priority));
                }),
                col<R>("submitted", l10n.deskCprStSubmitted(), 120, [locale = QLocale(l10n.localeName())](const R& r, QWidget* reuse) -> QWidget* {
                    return deskTextCell(reuse, formatTableDay(r.submittedAt, locale), tlTextRoles().body, &TlColors::text);
                })};
        },
        [](const PortalChangeRequest& r) { return r.id; }, kPublished,
        [store] { store->invalidateFamily(&portalChangeRequestsProvider); },
        [store](const PortalChangeRequest& r) { goTo(*store, PortalPaths::changeRequest(r.id)); });
}

// The organisation's audit entries, under the button that opens the full log filtered to it.
QWidget* activityListing(Container& container, const QString& id) {
    Container* store = &container;
    const AuditQuery query{.clients = {id}, .limit = 50};
    // Built before the listing and handed to it as the widget above the stack, so the button stays
    // usable while the entries load or after they have failed.
    auto* above = new QWidget;
    auto* row = new QHBoxLayout(above);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* full = new TlButton(tlCatalogue(above).deskCplOpenFullLog(), TlButtonVariant::ghost);
    full->setCompact(true);
    full->setLeadingIcon(cp_icon::history);
    // The button is also the context object of the connection, so the connection ends when the
    // button is destroyed.
    QObject::connect(full, &TlButton::clicked, full, [store, id] {
        // The id is percent-encoded so that a character such as & cannot end the parameter early:
        // an id of a&b is sent as a%26b. The encoded bytes are pure ASCII, so fromLatin1 loses
        // nothing.
        store->read(deskRouterProvider)->go(QStringLiteral("/client-portal/audit-log?organization_id=") +
                                            QString::fromLatin1(QUrl::toPercentEncoding(id)));
    });
    row->addWidget(full);
    // The second to last argument is an empty open function, so audit rows can be read but not
    // opened, unlike those of the other three listings.
    return new Listing<AuditEntry>(
        container, [query](StateWatcher* w) { return itemsOf<AuditPage, AuditEntry>(w->watch(portalAuditProvider(query))); },
        [](const std::shared_ptr<const AppLocalizations>& texts) {
            const AppLocalizations& l10n = *texts;
            using R = AuditEntry;
            return QList<TlColumn<R>>{
                col<R>("when", l10n.deskCplColWhen(), 150, [locale = QLocale(l10n.localeName())](const R& r, QWidget* reuse) -> QWidget* {
                    return deskTextCell(reuse, formatTableDay(r.at, locale), tlTextRoles().body, &TlColors::text);
                }),
                col<R>("actor", l10n.deskCplColActor(), 200, text<R>([](const R& r) { return r.actor; }), TlColumnFit::narrow),
                col<R>("event", l10n.deskCplColEvent(), 320, text<R>([](const R& r) { return r.event; }), TlColumnFit::narrow),
                col<R>("target", l10n.deskCplColTarget(), 300, [texts](const R& r, QWidget* reuse) -> QWidget* {
                    // The same wording function the recent activity card uses, so a state change
                    // reads alike in both places.
                    return deskTextCell(reuse, portalStateChangeText(*texts, r.target), tlTextRoles().body, &TlColors::text);
                }, TlColumnFit::narrow)};
        },
        [](const AuditEntry& r) { return r.id; }, cp_icon::history, [store] { store->invalidateFamily(&portalAuditProvider); },
        {}, above);
}

}  // namespace

// Returns a new widget without a parent, which the caller has to place or delete. Each call builds
// a fresh listing with its own watcher.
QWidget* deskCpWorkspaceListTab(Container& container, DeskCpWorkspaceList list, const QString& organizationId) {
    switch (list) {
    case DeskCpWorkspaceList::projects: return projectsListing(container, organizationId);
    case DeskCpWorkspaceList::approvals: return approvalsListing(container, organizationId);
    case DeskCpWorkspaceList::changes: return changesListing(container, organizationId);
    case DeskCpWorkspaceList::activity: return activityListing(container, organizationId);
    }
    // Reached only for a value outside the four listed ones. An empty widget spares the caller a
    // test for null.
    return new QWidget;
}

// Made once per organisation: a reload hands it the organisation, so the invoices list keeps its filters,
// search and scroll position, and only the warning comes or goes with the access.
DeskCpWorkspaceBilling::DeskCpWorkspaceBilling(Container& container, const ClientOrganization& organization,
                                               std::function<void()> onManageUsers, QWidget* parent)
    : QWidget(parent), m_onManageUsers(std::move(onManageUsers)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_warning = new TlKeyedChildren(column);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* create = new TlButton(l10n.deskCpiCreate(), TlButtonVariant::primary);
    create->setCompact(true);
    create->setLeadingIcon(TlIcons::add);
    Container* store = &container;
    // The id is copied when the tab is made, so the button goes on creating invoices for that
    // organisation whatever setOrganization is handed later.
    connect(create, &TlButton::clicked, this, [store, id = organization.id] {
        store->read(deskRouterProvider)->go(QStringLiteral("/client-portal/invoices/create?clientId=") +
                                            QString::fromLatin1(QUrl::toPercentEncoding(id)));
    });
    actions->addWidget(create);
    column->addLayout(actions);
    // The client's invoices: the invoices list of this client alone, without its page header and client column.
    column->addWidget(new DeskCpInvoicesPage(container, organization.id, true), 1);
    // Settles whether the warning shows at first, by the same path a later reload takes.
    setOrganization(organization);
}

// Describes the parts that should exist now and leaves it to m_warning to bring the layout in
// line. With active access the list is empty and the warning goes away.
void DeskCpWorkspaceBilling::setOrganization(const ClientOrganization& organization) {
    QList<TlKeyedPart> parts;
    if (organization.access != PortalAccess::active) {
        // The name is part of the key because the box has it in its title: a renamed organisation
        // gets a new key and so a new box, while a reload with the same name keeps its key. The
        // name is captured by value because the organisation passed in need not outlive this call.
        parts.append({QStringLiteral("warning|") + organization.name, [this, name = organization.name] {
                          const AppLocalizations& l10n = tlCatalogue(this);
                          auto* manage = new TlButton(l10n.deskCpwManageUsers(), TlButtonVariant::outline);
                          manage->setCompact(true);
                          // The callback is looked up at the click and may be empty, in which case
                          // the button does nothing.
                          connect(manage, &TlButton::clicked, this, [this] {
                              if (m_onManageUsers) m_onManageUsers();
                          });
                          return new WarningBox(l10n.deskCpwBillingWarnTitle(name), l10n.deskCpwBillingWarnBody(), manage);
                      }});
    }
    m_warning->setParts(parts);
}

}  // namespace tallowen

#include "moc_workspace_tabs.cpp"
