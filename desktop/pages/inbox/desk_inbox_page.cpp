/*
 * Builds the inbox page: a list of project and client conversations, the open conversation beside
 * it, and the project's pinned messages on the right when there is room. rebuild() does the
 * central work: it reads the watched conversations and chats, makes the list rows, decides what is
 * shown and ends in showRight(). User actions change the tab, the search or the choice and then
 * ask the watcher for a rebuild, so the panels follow from the same members. Rows refer back to
 * the page's lists by index, which means rows and lists have to be renewed together. New chats run
 * as coroutines that hold the page weakly and end in chooseProject() or chooseChat().
 */
#include "desktop/pages/inbox/desk_inbox_page.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/inbox/desk_client_chat.h"
#include "desktop/utils/desk_task_side.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/widgets/updates/desk_updates_thread.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/portal/application/client_chats.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

namespace inbox_icon {
constexpr TlIcon openInNew{0xe89e}, pushPinOutline{0xf10d};
}  // namespace inbox_icon

// The search field takes this width less 32 for its side margins, 298 px, so both change together.
constexpr int kListWidth = 330;
constexpr int kPinnedWidth = 300;
// The narrowest conversation panel beside the list and the pinned panel.
constexpr int kConversationMinWidth = 320;
// The page's margins (16 each side) and the two gaps (12) between its three panels.
constexpr int kPinnedRoomWidth = 16 + kListWidth + 12 + kConversationMinWidth + 12 + kPinnedWidth + 16;
// The painted height of a row. The delegate reports 2 px more, which leaves a gap of 1 px above
// and below each row's box.
constexpr int kRowHeight = 64;

// A panel of the page: the surface with a 1 px border and corners of 12 px.
class InboxPanel final : public QWidget {
public:
    explicit InboxPanel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half pixel inset centres the 1 px pen on whole pixels. Without it half of the border
        // would fall outside the widget and be cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.drawPath(shape);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The content stays inside the rounded corners.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // A mask clips child widgets too, which painting a rounded background does not. It follows
        // the size, so it is set again on every resize.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
};

// The pinned messages of the project on the right.
class InboxPinned final : public QWidget {
public:
    // Builds the widgets once; rebuild() then only changes which of them show and what they hold.
    // The project is fixed for the widget's life: for another project showRight() makes a new one.
    InboxPinned(Container& container, QString projectId) : m_container(container), m_projectId(std::move(projectId)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        setObjectName(QStringLiteral("inboxPinned"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 12);
        column->setSpacing(10);
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        auto* pin = new QWidget;
        pin->setFixedSize(16, 16);
        header->addWidget(pin);
        // The icon has no widget class of its own: this filter catches the plain widget's paint
        // event and eventFilter() draws the pin.
        pin->installEventFilter(this);
        m_pin = pin;
        m_title = new TlLabel(l10n.deskPinnedMessages());
        m_title->setFixedStyle(tlTextRoles().heading.withHeight(0.0), &TlColors::text);
        header->addWidget(m_title, 1);
        column->addLayout(header);
        m_body = new QVBoxLayout;
        m_body->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_body, 1);
        // The loading, failed and empty views stand in their own place; the list below them is kept, its
        // entries by the pinned message, so a reload leaves its scroll position.
        m_state = new TlStatePart;
        m_state->setLoadingRows(3);
        m_body->addWidget(m_state);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Not a Tab stop of its own: Tab goes to its entries, which it scrolls into view.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(14);
        // The stretch takes the spare height, so that a few entries are not spread over the whole
        // panel.
        rows->addStretch(1);
        // The three functions give an entry its key, create its widgets once and fill them with a
        // pin's data. Creation leaves the labels empty, because the third function sets their
        // text, also for an entry that is kept over a reload.
        m_entries = new TlKeyedList<PinnedUpdate, QWidget>(
            rows, [](const PinnedUpdate& pin) { return pin.id; },
            [](const PinnedUpdate&) {
                auto* entry = new QWidget;
                // Entries can be reached with Tab but do not take the focus on a click.
                entry->setFocusPolicy(Qt::TabFocus);
                auto* column = new QVBoxLayout(entry);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(4);
                auto* preview = new TlLabel;
                // The object names are how the fill function below finds the two labels again. It
                // uses the result of findChild unchecked, so a name changed here must be changed
                // there as well.
                preview->setObjectName(QStringLiteral("preview"));
                preview->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text);
                preview->setWrapping(true);
                column->addWidget(preview);
                auto* by = new TlLabel;
                by->setObjectName(QStringLiteral("by"));
                by->setFixedStyle(tlTextRoles().micro.withHeight(0.0), &TlColors::text3);
                column->addWidget(by);
                return entry;
            },
            [this](QWidget* entry, const PinnedUpdate& pin) {
                const AppLocalizations& l10n = tlCatalogue(this);
                auto* preview = entry->findChild<TlLabel*>(QStringLiteral("preview"));
                preview->setText(QStringLiteral("“") + updateText(pin.preview, {}) + QStringLiteral("”"));
                QString meta = pin.author;
                // The author stands alone when nobody is named as the one who pinned; otherwise
                // the two are joined by a middle dot.
                if (pin.pinnedBy) meta += QStringLiteral(" · ") + l10n.deskPinnedBy(*pin.pinnedBy);
                entry->findChild<TlLabel*>(QStringLiteral("by"))->setText(meta);
                // The entry itself takes the focus, not its labels, so it carries the text of both
                // as its accessible name.
                entry->setAccessibleName(preview->text() + QStringLiteral(", ") + meta);
            });
        tlSetScrollContent(m_scroll, list);
        m_body->addWidget(m_scroll, 1);
        m_stretch = new QWidget;
        m_body->addWidget(m_stretch, 1);
        // The watcher has to exist before the texts are bound, since that callback calls it. Both
        // come last because rebuild() uses the state part, the entries, the scroll area and the
        // stretch.
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        tlBindTexts(this, [this](const AppLocalizations& texts) {
            m_title->setText(texts.deskPinnedMessages());
            m_watcher->rebuild();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_pin && event->type() == QEvent::Paint) {
            QPainter p(m_pin);
            inbox_icon::pushPinOutline.paint(p, QRectF(0, 0, 16, 16), 16, TlContext::tl(this).text3);
            // Returning true ends the paint event here, so the plain widget does not handle it as
            // well.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Chooses between the entries and a state view. Loading, failure and an empty result all end
    // with the entry list emptied and hidden.
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<QList<PinnedUpdate>> pins = m_watcher->watch(pinnedUpdatesProvider(m_projectId));
        // follow() comes first in the condition, so the value is read only once it reports one to
        // show. The retry function invalidates the provider, and since the watcher follows that
        // provider the new result comes back through rebuild().
        const bool listed = m_state->follow(pins, [this] { m_container.invalidate(*pinnedUpdatesProvider(m_projectId)); }) &&
                            !pins.value().isEmpty();
        if (pins.hasValue() && pins.value().isEmpty())
            m_state->showView(QStringLiteral("empty:") + l10n.localeName(),
                              [&l10n] { return new DeskInlineEmpty(l10n.deskNoPinnedMessages(), 56); });
        // An empty list is passed whenever entries are not shown, so that no entry of an earlier
        // result stays behind in the hidden scroll area.
        m_entries->setValues(listed ? pins.value() : QList<PinnedUpdate>{});
        m_scroll->setVisible(listed);
        // The filler pushes a loading or empty view to the top. After an error it is hidden as
        // well, which leaves the error view the whole height.
        m_stretch->setVisible(!listed && !pins.hasError());
    }

    Container& m_container;
    QString m_projectId;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_pin = nullptr;
    TlLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
    TlStatePart* m_state = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_stretch = nullptr;  // the room under a state view
    TlKeyedList<PinnedUpdate, QWidget>* m_entries = nullptr;
};

// The chooser of a new project chat: the team's projects.
class ProjectChooser final : public QWidget {
public:
    // Takes a snapshot of the projects and makes one button for each. The choice is not signalled:
    // it closes the surrounding overlay route with a string that startProjectChat() takes apart.
    explicit ProjectChooser(const QList<TeamProjectLookup>& projects) {
        setFixedSize(380, 420);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        for (const TeamProjectLookup& project : projects) {
            auto* button = new TlButton(project->name, TlButtonVariant::ghost);
            button->setCompact(true);
            button->setExpand(true);
            button->setMinimumButtonHeight(40);
            // The project's initial reads on its colour as on the project icons elsewhere.
            const TlPillColors colors = tlTileColors(colorFromHex(project->color.value_or(QString())));
            QPixmap tile(48, 48);
            tile.fill(Qt::transparent);
            {
                // The painter lives in its own block so that it has finished with the pixmap
                // before an icon is made from it.
                QPainter p(&tile);
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(colors.background);
                p.setPen(Qt::NoPen);
                p.drawRoundedRect(QRectF(0, 0, 48, 48), 12, 12);
                p.setPen(colors.foreground);
                QFont font = tlTextRoles().headline.font();
                p.setFont(font);
                p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, TlProjectIcon::letterFor(project->name));
            }
            button->setPicture(QIcon(tile));
            // Id, name and colour, in this order, one per line. A project without a colour still
            // gets the second line break: "p1", "Site" and no colour give "p1\nSite\n", which
            // splits into three parts with the last one empty. startProjectChat() relies on there
            // being three.
            const QString value = project->id + u'\n' + project->name + u'\n' + project->color.value_or(QString());
            connect(button, &TlButton::clicked, this, [this, value] {
                // The route is looked up at the click, because the chooser is not yet inside a
                // dialog while it is being constructed. Outside an overlay the click does nothing.
                if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant(value));
            });
            rows->addWidget(button);
        }
        rows->addStretch(1);
        tlSetScrollContent(scroll, list);
        outer->addWidget(scroll);
    }
};

}  // namespace

// ---- the list ----

class InboxRowsModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows.size()) return {};
        const InboxRow& row = rows.at(index.row());
        // The delegate paints from the rows directly, but the title is still needed here: the
        // view's type-ahead search matches against the display role.
        if (role == Qt::DisplayRole) return row.title;
        if (role == Qt::AccessibleTextRole) {
            // For assistive technology a row is a button named by its unread count and title.
            const AppLocalizations& l10n = tlCatalogue(owner);
            return row.unread > 0 ? l10n.deskUnreadIn(row.unread, row.title) : row.title;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Rows must be enabled to become the current index, which the keyboard moves and setRows()
        // restores.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Swaps rows and tag flag inside one model reset, so the view never sees the new rows with the
    // old flag. A reset also makes the view drop its current index, which is why
    // InboxList::setRows() saves and restores it.
    void reset(const QList<InboxRow>& next, bool nextTagged) {
        beginResetModel();
        rows = next;
        tagged = nextTagged;
        endResetModel();
    }

    // The widget whose catalogue the accessible texts are read from. It is set right after
    // construction, before the model is given to the view.
    QWidget* owner = nullptr;
    QList<InboxRow> rows;
    InboxList::TimeOf timeOf;
    // Time texts already made, by row number. They hold for the present rows and the present
    // timeOf alone, so setRows() clears them whenever it is called.
    mutable QHash<int, QString> times;
    // Whether rows may carry the client or project tag. The page sets it for the All segment,
    // where both kinds are mixed.
    bool tagged = false;
    // The conversation open on the right. It is separate from the view's current index, which is
    // the keyboard position and may stand on another row.
    QString selectedId;
};

// Paints a conversation row straight from the model's rows, without child widgets. The row is laid
// out from both ends: picture and text start at the left, while badge, time and tag each take
// their room from the right, and what is left goes to the title.
class ConversationRowDelegate final : public QStyledItemDelegate {
public:
    ConversationRowDelegate(InboxList* list, InboxRowsModel* model) : QStyledItemDelegate(list), m_list(list), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // 64 + 2 = 66 px. paint() takes the 2 px off again, so any change to this margin belongs
        // in both places.
        return QSize(m_list->viewport()->width(), kRowHeight + 2);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const InboxRow& row = m_model->rows.at(index.row());
        const QString time = m_list->timeText(index.row());
        const TlColors& c = TlContext::tl(m_list);
        const AppLocalizations& l10n = tlCatalogue(m_list);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(8, 1, -8, -1);
        QPainterPath shape;
        shape.addRoundedRect(box, 12, 12);
        // The open conversation keeps its tint under the mouse too, as the hover tint is drawn
        // only for other rows.
        const bool selected = row.id == m_model->selectedId;
        if (selected) p->fillPath(shape, c.primarySoft);
        else if (option.state & QStyle::State_MouseOver) p->fillPath(shape, tlWithAlpha(c.text, 0.04));
        if ((option.state & QStyle::State_HasFocus) && m_list->hasFocus() && m_list->currentIndex() == index)
            tlPaintFocusMark(*p, m_list, shape);
        const qreal left = box.left() + 10;
        // In a box 64 px high the middle lies 32 below the top, so the 32 px picture spans 16 to
        // 48.
        const qreal mid = box.center().y();
        const QRectF picture(left, mid - 16, 32, 32);
        if (row.isClient) {
            tlPaintAvatar(*p, picture, row.title, TlAvatar::colorFor(row.title), QImage());
        } else {
            QPainterPath tile;
            tile.addRoundedRect(picture, 8, 8);
            // A project without a colour code passes an empty string on, so the fallback is left
            // to the colour helpers.
            const TlPillColors colors = tlTileColors(colorFromHex(row.colorCode.value_or(QString())));
            p->fillPath(tile, colors.background);
            tlDrawTextLine(*p, picture, tlTextRoles().section.withHeight(0.0),
                           TlProjectIcon::letterFor(row.title), Qt::AlignHCenter, colors.foreground);
        }
        qreal right = box.right() - 10;
        if (row.unread > 0) {
            const QString count = inboxCountText(row.unread);
            const TlTextStyle style = tlTextRoles().microStrong.withTabular().withHeight(1.2);
            // The badge is at least 20 wide, which with its height of 20 makes a circle for a
            // short count. A text of 7 px gives 19 and is raised to 20; one of 15 px gives 27, a
            // pill.
            const qreal w = std::max(20.0, std::ceil(tlTextWidth(style, count)) + 12);
            const QRectF badge(right - w, mid - 10, w, 20);
            QPainterPath pill;
            pill.addRoundedRect(badge, 10, 10);
            p->fillPath(pill, c.primary);
            tlDrawTextLine(*p, badge, style, count, Qt::AlignHCenter, c.onAccent);
            // From here on the right edge lies 8 px before the badge. Time, tag, title and
            // subtitle are all measured from it and so cannot run under the badge.
            right = badge.left() - 8;
        }
        const qreal textLeft = picture.right() + 10;
        const qreal top = box.top() + 12;
        // First line: title, tag and time.
        const TlTextStyle timeStyle = tlTextRoles().micro.withHeight(0.0);
        // Rounded up so that a fraction of a pixel does not cut the text. A row without a time has
        // width 0 and gives up no gap either.
        const qreal timeW = time.isEmpty() ? 0 : std::ceil(tlTextWidth(timeStyle, time));
        if (timeW > 0) tlDrawTextLine(*p, QRectF(right - timeW, top, timeW, 20), timeStyle, time, Qt::AlignRight, c.text3);
        qreal titleRight = right - (timeW > 0 ? timeW + 6 : 0);
        // The weight is settled before the title is measured below: an unread title is heavier and
        // therefore wider, so it may lose its tag where the same title once read keeps it.
        const TlTextStyle titleStyle = tlTextRoles().bodyStrong.withHeight(0.0).withWeight(row.unread > 0 ? 800 : 600);
        const QString tag = row.isClient ? l10n.iccCategoryClient() : l10n.project();
        const TlTextStyle tagStyle = tlTextRoles().micro.withWeight(500).withHeight(0.0);
        // With text from 60, the right edge at 312, a time 30 wide and a tag 50 wide, the title
        // may run to 312 - 36 = 276. The tag and its gap leave 276 - 50 - 6 - 60 = 160, so a title
        // of up to 160 px keeps its tag and a longer one gets the room instead.
        const qreal tagW = std::ceil(tlTextWidth(tagStyle, tag)) + 12;
        // The title has the room first: the tag gives way where it would cut the title (the picture still
        // tells a client, round, from a project, square).
        if (m_model->tagged && titleRight - tagW - 6 - textLeft >= tlTextWidth(titleStyle, row.title)) {
            const QRectF chip(titleRight - tagW, top + 1, tagW, 18);
            QPainterPath chipShape;
            chipShape.addRoundedRect(chip, 6, 6);
            p->fillPath(chipShape, c.surface2);
            tlDrawTextLine(*p, chip, tagStyle, tag, Qt::AlignHCenter, c.text3);
            titleRight = chip.left() - 6;
        }
        // A large badge or a long time could make the room negative, so it stops at 0. The
        // subtitle's width below does the same.
        const qreal titleW = std::max(0.0, titleRight - textLeft);
        tlDrawTextLine(*p, QRectF(textLeft, top, titleW, 20), titleStyle, row.title, Qt::AlignLeft, c.text);
        const TlTextStyle subStyle = tlTextRoles().caption.withHeight(0.0);
        const qreal subW = std::max(0.0, right - textLeft);
        QString subtitle = row.subtitle;
        // The subtitle is drawn as a single line, so line breaks in it become spaces.
        subtitle.replace(u'\n', u' ');
        tlDrawTextLine(*p, QRectF(textLeft, top + 22, subW, 18), subStyle, subtitle, Qt::AlignLeft,
                       row.unread > 0 ? c.text2 : c.text3);
        p->restore();
    }

private:
    InboxList* m_list;
    InboxRowsModel* m_model;
};

// Sets the view up for rows that the delegate paints itself. Clicks and keys both end in chosen(),
// which carries the whole row rather than an index.
InboxList::InboxList(QWidget* parent) : QListView(parent) {
    m_model = new InboxRowsModel(this);
    m_model->owner = this;
    setModel(m_model);
    setItemDelegate(new ConversationRowDelegate(this, m_model));
    setFrameShape(QFrame::NoFrame);
    // The view may measure one row and use that size for all, which holds because sizeHint() does
    // not depend on the row.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own selection stays unused: the open row is marked by the model's selectedId,
    // which the page sets.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, the view would hear of mouse moves only while a button is pressed, and the
    // hover tint would not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    // Lets the surface of the panel behind show through between the rows.
    viewport()->setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < m_model->rows.size()) emit chosen(m_model->rows.at(index.row()));
    });
}

// Replaces the list's content with as little change as possible. Equal rows cost a repaint at
// most, and only different rows or a different tag flag reset the model. Called on every rebuild
// of the page that has rows to show, so most of what the user did in the list must survive it.
void InboxList::setRows(const QList<InboxRow>& rows, bool tagged, const QString& selectedId,
                        TimeOf timeOf) {
    const bool same = rows == m_model->rows && tagged == m_model->tagged;
    m_model->timeOf = std::move(timeOf);
    // The new time function brings a new "now" with it, so texts made with the old one are dropped
    // even when the rows are equal. That is also why the branch for no change still repaints.
    m_model->times.clear();
    if (same && selectedId == m_model->selectedId) {
        viewport()->update();
        return;
    }
    m_model->selectedId = selectedId;
    if (same) {
        viewport()->update();
        return;
    }
    // Read before the reset, which clears the current index and replaces the rows this index
    // points into.
    const QString currentId = currentIndex().isValid() && currentIndex().row() < m_model->rows.size()
                                  ? m_model->rows.at(currentIndex().row()).id
                                  : QString();
    m_model->reset(rows, tagged);
    // The keyboard position follows the conversation, not the row number: if "b" was current in
    // row 1 and a new message moves it to row 0, row 0 becomes current. If it is gone from the
    // rows, no row is current.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == currentId) {
            setCurrentIndex(m_model->index(int(i)));
            break;
        }
    }
}

const QList<InboxRow>& InboxList::rows() const { return m_model->rows; }

// Makes a row's time text when it is first asked for and keeps it, so rows that are never painted
// cost nothing. Empty for a row outside the list and before the first setRows().
QString InboxList::timeText(int row) const {
    if (row < 0 || row >= m_model->rows.size() || !m_model->timeOf) return QString();
    auto it = m_model->times.constFind(row);
    if (it == m_model->times.constEnd()) it = m_model->times.insert(row, m_model->timeOf(m_model->rows.at(row).lastAt));
    return *it;
}

// Gives the keyboard the same result as a click. A key matched here is used up even when no row is
// current; everything else, such as the arrow keys, goes on to the view.
void InboxList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        const QModelIndex index = currentIndex();
        if (index.isValid() && index.row() < m_model->rows.size()) emit chosen(m_model->rows.at(index.row()));
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- the page ----

DeskInboxPage::DeskInboxPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setObjectName(QStringLiteral("deskInboxPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    m_listPanel = new InboxPanel;
    m_listPanel->setFixedWidth(kListWidth);
    auto* listColumn = new QVBoxLayout(m_listPanel);
    listColumn->setContentsMargins(0, 14, 0, 6);
    listColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 10, 0);
    auto* title = new TlLabel(l10n.deskInbox());
    title->setFixedStyle(tlTextRoles().section.withHeight(0.0), &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    header->addWidget(title, 1);
    m_newChat = new TlIconButton(TlIcons::edit, l10n.deskNewChat(), 32);
    m_newChat->setIconSize(18);
    connect(m_newChat, &TlIconButton::clicked, this, [this] { newChat(); });
    header->addWidget(m_newChat);
    listColumn->addLayout(header);
    auto* search = new QHBoxLayout;
    search->setContentsMargins(16, 0, 16, 0);
    m_searchField = new DeskSearchField(l10n.deskSearchMessages(), QString(), kListWidth - 32);
    connect(m_searchField, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    search->addWidget(m_searchField);
    listColumn->addLayout(search);
    auto* segmentsRow = new QHBoxLayout;
    segmentsRow->setContentsMargins(16, 0, 16, 0);
    // The label function looks the catalogue up at each call instead of keeping texts, so it can
    // answer in the present language.
    m_segments = new DeskSegmented({int(InboxTab::all), int(InboxTab::projects), int(InboxTab::clients)}, int(m_tab),
                                   [this](const QVariant& value) {
                                       const AppLocalizations& texts = tlCatalogue(this);
                                       switch (InboxTab(value.toInt())) {
                                           case InboxTab::all: return texts.all();
                                           case InboxTab::projects: return texts.deskProjects();
                                           case InboxTab::clients: return texts.deskClients();
                                       }
                                       return QString();
                                   });
    connect(m_segments, &DeskSegmented::changed, this, [this](const QVariant& value) { setTab(InboxTab(value.toInt())); });
    segmentsRow->addWidget(m_segments);
    listColumn->addLayout(segmentsRow);
    listColumn->addWidget(new TlDivider);
    m_listArea = new QWidget;
    // The list and its state part share one place, and showListState() switches between them.
    auto* listStack = new QStackedLayout(m_listArea);
    m_list = new InboxList;
    listStack->addWidget(m_list);
    m_listState = new TlStatePart;
    listStack->addWidget(m_listState);
    // A row's source is its index in m_chats for a client and in m_conversations for a project.
    // rebuild() makes the rows from these same lists, so the index fits as long as they are
    // renewed together. The bounds check drops a choice whose source no longer exists.
    connect(m_list, &InboxList::chosen, this, [this](const InboxRow& chosen) {
        if (chosen.isClient) {
            if (chosen.source >= 0 && chosen.source < m_chats.size()) chooseChat(m_chats.at(chosen.source));
        } else if (chosen.source >= 0 && chosen.source < m_conversations.size()) {
            const InboxConversation& c = m_conversations.at(chosen.source);
            // The reference is built from the conversation's fields before the call, so the
            // rebuild that follows may replace m_conversations.
            chooseProject(InboxProjectRef{c->colorCode, c->id, c->name});
        }
    });
    listColumn->addWidget(m_listArea, 1);
    row->addWidget(m_listPanel);

    m_rightPanel = new InboxPanel;
    auto* rightColumn = new QVBoxLayout(m_rightPanel);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_rightPanel, 1);

    m_pinned = new InboxPanel;
    m_pinned->setFixedWidth(kPinnedWidth);
    auto* pinnedColumn = new QVBoxLayout(m_pinned);
    pinnedColumn->setContentsMargins(0, 0, 0, 0);
    // Hidden until fitPinned() finds both a project and enough width.
    m_pinned->hide();
    row->addWidget(m_pinned);

    setTabOrder(m_newChat, m_searchField);
    setTabOrder(m_searchField, m_segments);

    // Created after the widgets, since rebuild() uses all three panels, and before the texts are
    // bound, since that callback calls the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this, title](const AppLocalizations& texts) {
        title->setText(texts.deskInbox());
        m_list->setAccessibleName(texts.deskInbox());
        m_newChat->setToolTip(texts.deskNewChat());
        m_watcher->rebuild();
    });
}

DeskInboxPage::~DeskInboxPage() = default;

// These casts hold because showRight() and showTaskPanel() are where the pointers are set, each
// with the type named here. The result is null while another kind of pane, or none, is shown.
DeskClientChat* DeskInboxPage::clientChat() const { return static_cast<DeskClientChat*>(m_chatPane.data()); }
DeskUpdatesThread* DeskInboxPage::updatesThread() const { return static_cast<DeskUpdatesThread*>(m_thread.data()); }
DeskSidePanel* DeskInboxPage::sidePanel() const { return static_cast<DeskSidePanel*>(m_sidePanel.data()); }

// Switches the segment and forgets what was chosen, so inboxShown() gets neither a chat nor a
// project to keep. This also happens when the present segment is set again.
void DeskInboxPage::setTab(InboxTab tab) {
    m_tab = tab;
    m_segments->setSelected(int(tab));
    // A new segment shows its own first row.
    m_project.reset();
    m_chat.reset();
    m_watcher->rebuild();
}

// The search narrows the list alone. The open conversation is worked out from the rows before the
// search, so typing does not close it when its row disappears.
void DeskInboxPage::setSearch(const QString& text) {
    if (text == m_search) return;
    m_search = text;
    m_watcher->rebuild();
}

// At most one of m_project and m_chat is set: each of the two choosing methods clears the other's.
void DeskInboxPage::chooseProject(const InboxProjectRef& project) {
    m_project = project;
    m_chat.reset();
    m_watcher->rebuild();
}

void DeskInboxPage::chooseChat(const ClientChat& chat) {
    // The copy has to come before the rebuild: the argument may refer to an element of m_chats, as
    // it does for a clicked row, and rebuild() replaces that list.
    m_chat = chat;
    m_project.reset();
    m_watcher->rebuild();
}

QWidget* DeskInboxPage::listState() const {
    return m_listState->view();
}

// Clearing the state when the list returns means that a later failure or empty result starts with
// a new view. While a state stays shown it is not cleared, so it can be kept from one rebuild to
// the next.
void DeskInboxPage::showListState(bool shown) {
    auto* stack = static_cast<QStackedLayout*>(m_listArea->layout());
    if (!shown) m_listState->clear();
    stack->setCurrentWidget(shown ? static_cast<QWidget*>(m_listState) : m_list);
}

// Derives the page from the two providers and the members tab, search and choice, in a fixed
// order: source lists, counts, rows, the open conversation, the list's state and last the right
// panel. It runs on every change, so each step must be harmless when nothing changed for it.
void DeskInboxPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Both providers are watched in every segment, because the counts on the segments cover
    // projects and clients whichever is open.
    const AsyncValue<QList<InboxConversation>> conversations = m_watcher->watch(inboxConversationsProvider);
    const AsyncValue<QList<ClientChat>> chats = m_watcher->watch(clientChatsProvider);
    // Without a value the list is emptied rather than left as it was, so no row can point into old
    // data.
    m_conversations = conversations.hasValue() ? conversations.value() : QList<InboxConversation>();
    const QList<ClientChat> rawChats = chats.hasValue() ? chats.value() : QList<ClientChat>();
    m_chats = inboxSortedChats(rawChats);

    const InboxTotals totals = inboxTotals(m_conversations, rawChats);
    m_segments->setCount(int(InboxTab::all), totals.all);
    m_segments->setCount(int(InboxTab::projects), totals.projects);
    m_segments->setCount(int(InboxTab::clients), totals.clients);

    // The sorted m_chats goes in here, not rawChats: a client row's source index is later looked
    // up in m_chats.
    const QList<InboxRow> segmentRows = inboxRows(m_tab, m_conversations, m_chats);
    m_shown = inboxShown(m_chat, m_project, segmentRows, m_conversations, m_chats);
    // Stays empty when neither a chat nor a project is shown, and then no row is marked.
    QString selectedId;
    if (const auto* chat = std::get_if<ClientChat>(&m_shown)) selectedId = chat->id;
    else if (const auto* project = std::get_if<InboxProjectRef>(&m_shown)) selectedId = project->id;

    const bool clientsTab = m_tab == InboxTab::clients;
    // In the Clients segment the chats decide what the list shows; in Projects and All the
    // conversations do. In All the client rows therefore join when their chats arrive, without
    // holding up the projects.
    const bool held = clientsTab ? chats.hasValue() : conversations.hasValue();
    // Counts only while no value is held: rows that were loaded stay in view when a later read
    // fails.
    const bool failed = clientsTab ? chats.hasError() : conversations.hasError();
    // The state stands beside the list in its own part: the same failure or empty view again keeps its view
    // (and a focused Try again the focus).
    if (!held && failed) {
        // Try again reads both sources anew, whichever of them failed.
        m_listState->showError(clientsTab ? chats.error() : conversations.error(), [this] {
            m_container.invalidate(inboxConversationsProvider);
            m_container.invalidate(clientChatsProvider);
        });
        showListState(true);
    } else if (!held) {
        m_listState->showLoading(6);
        showListState(true);
    } else {
        // An empty result means either that there are no conversations or that the search matched
        // none; both show the same view.
        const QList<InboxRow> rows = inboxSearch(segmentRows, m_search);
        if (rows.isEmpty()) {
            m_listState->showEmpty(l10n.deskNoConversationsTitle(), {.message = l10n.deskNoConversationsBody(),
                                                                     .icon = TlIcons::forum,
                                                                     .compact = true});
            showListState(true);
        } else {
            // Read once, so that all rows are measured against the same moment.
            const QDateTime now = m_container.read(clockProvider)->now();
            const QLocale locale = tlLocale(this);
            // The list keeps the time function and calls it while painting, long after this call.
            // It therefore captures a catalogue handle, the moment and the locale by value instead
            // of the reference used above.
            auto texts = tlCatalogueHandle(this);
            m_list->setRows(rows, m_tab == InboxTab::all, selectedId,
                            [texts, now, locale](const std::optional<QDateTime>& at) {
                                return inboxRowTime(*texts, at, now, locale);
                            });
            showListState(false);
        }
    }
    // Runs whatever state the list is in, so the right panel also follows while the list is
    // loading or has failed.
    showRight();
}

// Puts the pane for m_shown into the right panel. An unchanged key returns early and keeps the
// living pane, so a rebuild caused by a new message elsewhere does not throw away a half-written
// text or the scroll position.
void DeskInboxPage::showRight() {
    // The prefix keeps a chat and a project with the same id apart: "chat:7" and "project:7" are
    // different panes.
    QString key;
    if (const auto* chat = std::get_if<ClientChat>(&m_shown)) key = QStringLiteral("chat:") + chat->id;
    else if (const auto* project = std::get_if<InboxProjectRef>(&m_shown)) key = QStringLiteral("project:") + project->id;
    // The language is part of the key of the empty view only: the panes follow it themselves.
    if (key == m_rightKey && m_right) return;
    m_rightKey = key;
    QLayout* column = m_rightPanel->layout();
    // Both panels are emptied before anything new is made, and the pointers are reset so that
    // clientChat() and updatesThread() do not name a pane that has been replaced.
    tlClearLayout(column);
    tlClearLayout(m_pinned->layout());
    m_right = nullptr;
    m_chatPane = nullptr;
    m_thread = nullptr;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (const auto* chat = std::get_if<ClientChat>(&m_shown)) {
        QPointer<DeskInboxPage> self = this;
        // The callback gets the task first and the project second, while openTask() takes the
        // project first. Both are strings, so the compiler would not notice a swap. The weak
        // pointer covers a call that comes after the page is gone.
        auto* pane = new DeskClientChat(m_container, *chat, [self](const QString& taskId, const QString& projectId) {
            if (self) self->openTask(projectId, taskId);
        });
        m_chatPane = pane;
        m_right = pane;
        column->addWidget(pane);
        // The pinned layout was emptied above, so later resizes leave the panel hidden as well.
        m_pinned->hide();
        return;
    }
    if (const auto* project = std::get_if<InboxProjectRef>(&m_shown)) {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 12, 12, 12);
        header->setSpacing(10);
        header->addWidget(new TlProjectIcon(project->name, colorFromHex(project->color.value_or(QString())), 26));
        auto* name = new TlLabel(project->name);
        name->setFixedStyle(tlTextRoles().section.withHeight(0.0), &TlColors::text);
        header->addWidget(name, 1);
        auto* open = new TlButton(l10n.deskTlOpenProject(), TlButtonVariant::ghost);
        open->setCompact(true);
        open->setMinimumButtonHeight(32);
        open->setLeadingIcon(inbox_icon::openInNew);
        const QString projectId = project->id;
        connect(open, &TlButton::clicked, this, [this, projectId] {
            // The id becomes part of a route path, so one that does not pass the check opens
            // nothing.
            if (!Routes::isSafeId(projectId)) return;
            m_container.read(deskRouterProvider)->go(Routes::project(projectId) + QStringLiteral("?tab=updates"));
        });
        header->addWidget(open);
        v->addLayout(header);
        v->addWidget(new TlDivider);
        QPointer<DeskInboxPage> self = this;
        // The thread reports the task alone; the project is captured here, as this thread belongs
        // to a single project.
        auto* thread = new DeskUpdatesThread(m_container, projectId, [self, projectId](const QString& taskId) {
            if (self) self->openTask(projectId, taskId);
        });
        m_thread = thread;
        v->addWidget(thread, 1);
        m_right = content;
        column->addWidget(content);
        // Made even when the window is too narrow to show it. Widening the window then only has to
        // make the panel visible.
        m_pinned->layout()->addWidget(new InboxPinned(m_container, projectId));
        fitPinned();
        return;
    }
    auto* empty = new TlEmptyState(l10n.deskPickConversation(),
                                   {.message = l10n.deskPickConversationBody(), .icon = TlIcons::forum, .compact = true});
    m_right = empty;
    // The empty view is made again when the language changes.
    m_rightKey = QStringLiteral("none:") + l10n.localeName();
    column->addWidget(empty);
    m_pinned->hide();
}

void DeskInboxPage::fitPinned() {
    // A filled layout stands for an open project, since showRight() adds pinned content for
    // projects alone.
    const bool project = m_pinned->layout()->count() > 0;
    // The limit is 16 + 330 + 12 + 320 + 12 + 300 + 16 = 1006 px: at 1005 the panel is hidden and
    // the conversation takes its room.
    m_pinned->setVisible(project && width() >= kPinnedRoomWidth);
}

void DeskInboxPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPinned();
}

// The Clients segment starts a client chat; All and Projects both start a project chat.
void DeskInboxPage::newChat() {
    if (m_tab == InboxTab::clients) newClientChat();
    else newProjectChat();
}

namespace {

// Loads the projects, lets the member pick one and opens its conversation. The page may be
// destroyed during each wait, so it is held weakly and checked after every co_await. The container
// is a plain reference and must outlive the coroutine.
QCoro::Task<> startProjectChat(QPointer<DeskInboxPage> page, Container& container) {
    QList<TeamProjectLookup> projects;
    try {
        projects = co_await container.future(calendarProjectsProvider);
    } catch (const CancelledException&) {
        // A cancelled read is not a failure to report, so it ends without a message.
        co_return;
    } catch (...) {
        // The projects could not be loaded: nothing opens, and the member hears why.
        if (page) showErrorSnack(page, std::current_exception());
        co_return;
    }
    if (!page) co_return;
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* frame = new TaskDialogFrame(l10n.deskNewChat(), new ProjectChooser(projects), {}, 380);
    frame->setObjectName(QStringLiteral("projectChatChooser"));
    // No value means the dialog was dismissed, and the page stays as it was.
    const std::optional<QString> chosen = co_await showDeskDialog<QString>(page, frame);
    if (!chosen || !page) co_return;
    const QStringList parts = chosen->split(u'\n');
    if (parts.size() < 3) co_return;
    // The parts arrive as id, name and colour, but the reference takes the colour first. An empty
    // third part becomes no colour again, not an empty string.
    page->chooseProject(InboxProjectRef{parts.at(2).isEmpty() ? std::nullopt : std::optional<QString>(parts.at(2)),
                                        parts.at(0), parts.at(1)});
}

// A client chat was started: the chats are read again and the page, while it lives, opens the new one.
QCoro::Task<> showStartedChat(QPointer<DeskInboxPage> page, Container& container, PortalRef client, QString chatId) {
    // Invalidated first and without regard to the page: the chat exists now, and both ways below
    // need the list to be read anew.
    container.invalidate(clientChatsProvider);
    if (!chatId.isEmpty()) {
        // The page opens the chat at once from the id and the client, with the two optional fields
        // empty and the count 0, instead of waiting for the reloaded list.
        if (page) page->chooseChat(ClientChat{chatId, client.id, client.name, std::nullopt, std::nullopt, 0});
        co_return;
    }
    // The service started the chat without naming it: the reloaded list tells which one it is.
    QList<ClientChat> reloaded;
    try {
        reloaded = co_await container.future(clientChatsProvider);
    } catch (...) {
        // The chat itself was started; only opening it is given up here.
        co_return;
    }
    if (!page) co_return;
    // Takes the client's first chat in the inbox's own order. If the reloaded list has none for
    // this client, the page stays as it is.
    for (const ClientChat& chat : inboxSortedChats(reloaded)) {
        if (chat.clientId == client.id) {
            page->chooseChat(chat);
            co_return;
        }
    }
}

// Works on a copy of the chats, so a rebuild during the picker cannot change the list under the
// loops. It serves twice: to mark the clients in the picker and to find the chat of the one
// picked.
QCoro::Task<> startClientChat(QPointer<DeskInboxPage> page, Container& container, QList<ClientChat> chats) {
    QSet<QString> withChat;
    for (const ClientChat& chat : chats) withChat.insert(chat.clientId);
    const std::optional<PortalRef> client = co_await showClientChatPicker(page, container, withChat);
    if (!client || !page) co_return;
    // A client who already has a chat is taken to it, and the dialog for a new one does not open.
    for (const ClientChat& chat : chats) {
        if (chat.clientId == client->id) {
            page->chooseChat(chat);
            co_return;
        }
    }
    Container* store = &container;
    // The callback can run after this coroutine has ended and its locals are gone. Hence the
    // container goes in as a pointer and the client as a copy, not as references to them.
    showStartClientChat(page, container, *client, [page, store, client = *client](const QString& chatId) {
        launch("inbox", showStartedChat(page, *store, client, chatId));
    });
}

}  // namespace

void DeskInboxPage::newProjectChat() { launch("inbox", startProjectChat(this, m_container)); }

// Passes the chats as the last rebuild() left them; a chat that arrives later is not known to the
// picker.
void DeskInboxPage::newClientChat() { launch("inbox", startClientChat(this, m_container, m_chats)); }

// Asking for the task that is already open leaves its panel alone. The panel itself is part of the
// test, so the same task opens again if its panel has gone in the meantime. m_task is set first
// because showTaskPanel() reads it.
void DeskInboxPage::openTask(const QString& projectId, const QString& taskId) {
    const bool same = m_task && m_task->first == projectId && m_task->second == taskId && m_sidePanel;
    m_task = std::make_pair(projectId, taskId);
    if (!same) showTaskPanel();
}

void DeskInboxPage::closeTask() {
    m_task.reset();
    if (m_sidePanel) {
        // deleteLater() takes effect only back in the event loop, so the panel is hidden to
        // disappear at once. Clearing the pointer right away lets a new task open before the old
        // panel is destroyed.
        m_sidePanel->hide();
        m_sidePanel->deleteLater();
    }
    m_sidePanel = nullptr;
}

void DeskInboxPage::showTaskPanel() {
    if (!m_task) return;
    // Not deleted on the spot: the call may come from this very panel, through its open callback,
    // and the panel must survive until that call has returned.
    if (m_sidePanel) m_sidePanel->deleteLater();
    // Copies the pair, so the ids used below do not depend on m_task, which the two callbacks
    // change.
    const auto [projectId, taskId] = *m_task;
    // No neighbouring tasks: the panel offers no previous and next.
    m_sidePanel = showDeskTaskSide(this, m_container,
                                   {.task = {projectId, taskId},
                                    .open = [this](const TaskKey& next) { openTask(next.projectId, next.taskId); },
                                    .close = [this] { closeTask(); }})
                      .side;
}

}  // namespace tallowen

#include "moc_desk_inbox_page.cpp"
