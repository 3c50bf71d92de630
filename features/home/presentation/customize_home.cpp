/*
 * Lets the user edit the Home layout in a sheet that keeps no layout of its own. An action reads
 * the current layout from homePreferencesProvider, derives a changed one and stores it; the
 * watcher then runs rebuild(), which makes the lists anew while the greeting switch, Reset and
 * Done stay the same widgets. Dragging a row's handle runs a drag inside its CustomizeRowList,
 * whose drop callback ends in dropInList(). The row pointers handed out by the sheet hold until
 * the next rebuild.
 */
#include "features/home/presentation/customize_home.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/gen/app_localizations.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_window.h"
#include "core/widgets/tl_page.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/presentation/customize_home_rows.h"
#include "features/home/presentation/home_drop_gap.h"
#include "features/home/presentation/home_widget_text.h"

namespace tallowen {

namespace {

constexpr TlIcon kWavingHandIcon{0xe766};  // waving_hand

// The rows of one list of the sheet; a row's handle drags it within the list, and a drop asks the sheet
// to move it.
class CustomizeRowList : public QWidget {
public:
    CustomizeRowList(std::function<void(int from, int to)> drop) : m_drop(std::move(drop)) {
        setAcceptDrops(true);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    }
    // Rows must be added in display order, since dropEvent() counts through m_rows to find a
    // position.
    void addRow(OnHomeRow* row) {
        m_rows.push_back(row);
        m_column->addWidget(row);
        QObject::connect(row, &OnHomeRow::dragStarted, this, [this, row](int position) { startDrag(row, position); });
    }
    void addWidget(QWidget* widget) { m_column->addWidget(widget); }

protected:
    // Takes a drag only if this list started it. The other column's list still has m_from at -1
    // and refuses, so dragging reorders within a column and the row's switch action is the way
    // across.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (m_from >= 0 && homeWidgetDragKind(event->mimeData())) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (m_from >= 0) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        if (m_from < 0) return;
        // The drop position counts the rows whose middle lies above the pointer.
        int to = 0;
        // With three rows 40 high from y = 0, the middles lie at 19, 59 and 99; a pointer at 70 is
        // below two of them and gives 2. The dragged row is counted too, which dropInList()
        // corrects.
        for (const OnHomeRow* row : std::as_const(m_rows)) {
            if (row->geometry().center().y() < event->position().y()) ++to;
        }
        event->acceptProposedAction();
        // The state is cleared before the callback, because the drop stores a layout and the
        // rebuild that follows discards this list.
        const int from = m_from;
        m_from = -1;
        m_drop(from, to);
    }

private:
    void startDrag(OnHomeRow* row, int position) {
        // exec() returns when the drag ends, but events keep running meanwhile, and a rebuild may
        // delete this list. The guarded pointer tells whether m_from still exists afterwards.
        const QPointer<CustomizeRowList> self(this);
        m_from = position;
        auto* drag = new QDrag(row);
        drag->setMimeData(homeWidgetDragData(row->kind()));
        drag->setPixmap(row->grab());
        drag->setHotSpot(row->handle()->geometry().center());
        drag->exec(Qt::MoveAction);
        // Needed for a cancelled drag; after a drop the value is already -1.
        if (self) m_from = -1;
    }

    std::function<void(int, int)> m_drop;
    QVBoxLayout* m_column;
    QList<OnHomeRow*> m_rows;
    // Index of the row being dragged, or -1 when no drag from this list is under way.
    int m_from = -1;
};

QWidget* sectionHint(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    label->setWrapping(true);
    return label;
}

}  // namespace

void showCustomizeHome(QWidget* context, Container& container) {
    // Decided once on opening: the sheet keeps this arrangement even if the window changes width
    // while it is open.
    const bool twoColumns = TlWindowContext::window(context) == TlWindow::expanded;
    tlOpenSheet(context, new CustomizeHomeSheet(container, twoColumns), true);
}

CustomizeHomeSheet::CustomizeHomeSheet(Container& container, bool twoColumns, QWidget* parent)
    : QWidget(parent), m_container(container), m_twoColumns(twoColumns) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.customizeHome());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    m_body = new QVBoxLayout(content);
    // Room for the scroll bar beside the rows.
    m_body->setContentsMargins(0, 0, 10, 0);
    m_body->setSpacing(12);

    m_greeting = new TlSwitchRow(l10n.greetingWidget(), l10n.greetingWidgetHint());
    m_greeting->setIcon(kWavingHandIcon, TlTone::amber);
    m_greeting->setBoxed(true);
    connect(m_greeting, &TlSwitchRow::changed, this, [this](bool show) {
        // Reads the layout at the moment of the change, so the new one builds on everything stored
        // since the sheet opened.
        store(m_container.read(homePreferencesProvider).layout().withGreeting(show));
    });
    m_body->addWidget(m_greeting);

    auto* heading = new TlLabel(l10n.onYourHome());
    heading->setStyleRole(&TlTextTheme::titleSmall);
    m_body->addWidget(heading);
    m_body->addWidget(sectionHint(l10n.onYourHomeHint()));

    // Created here but placed by rebuild(), which moves it under the newest lists each time.
    m_reset = new TlTextButton(l10n.resetHomeLayout());
    connect(m_reset, &TlTextButton::clicked, this, [this] { m_container.notifier(homePreferencesProvider).reset(); });

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tlSetScrollContent(scroll, content);

    m_done = new TlTextButton(l10n.done());
    connect(m_done, &TlTextButton::clicked, this, [this] {
        // Looked up on the click, since the sheet is not yet in an overlay while its constructor
        // runs. Outside an overlay the button does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    outer->addWidget(new TlSheet(l10n.customizeHome(), {.trailing = m_done, .child = scroll, .expand = true}));

    // Comes last because rebuild() uses m_body, m_greeting and m_reset, and reads the layout
    // through m_watcher itself.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

CustomizeHomeSheet::~CustomizeHomeSheet() {
    delete m_watcher;
    m_watcher = nullptr;
}

void CustomizeHomeSheet::store(const HomeLayout& layout) {
    m_container.notifier(homePreferencesProvider).setLayout(layout);
}

void CustomizeHomeSheet::remove(HomeWidgetId id) {
    // Undo stores this complete copy again, so the card returns to its old column and place.
    const HomeLayout before = m_container.read(homePreferencesProvider).layout();
    store(before.remove(id));
    const AppLocalizations& l10n = tlCatalogue(this);
    // The undo action captures the container and the copied layout but not the sheet, so it still
    // works after the sheet has closed.
    Container& container = m_container;
    TlMessenger::of(this).show(l10n.widgetRemoved(homeWidgetTitle(l10n, id)),
                               {.actionLabel = l10n.undo(), .onAction = [&container, before] {
                                    container.notifier(homePreferencesProvider).setLayout(before);
                                }});
}

void CustomizeHomeSheet::dropInList(std::optional<HomeColumn> list, int from, int to) {
    const HomeLayout layout = m_container.read(homePreferencesProvider).layout();
    const QList<HomeWidgetId> ids = list ? layout.visible(*list) : layout.flat();
    // The layout is read afresh and may have changed during the drag, so a start index that no
    // longer fits is ignored.
    if (from < 0 || from >= ids.size()) return;
    // Taking the entry out shifts the later ones up by one. In A, B, C, D a drop of A at 3 becomes
    // index 2 and gives B, C, A, D; a drop of D at 1 stays 1 and gives A, D, B, C. Dropping at
    // `from` or `from` + 1 leaves the order as it was.
    const int index = from < to ? to - 1 : to;
    const HomeWidgetId id = ids[from];
    store(list ? layout.moveTo(id, *list, index) : layout.moveFlat(id, index));
}

// Without a `list` the rows stand for the flat order of a one-column window, and moves go through
// moveFlat() instead of moveTo(). Actions that are not offered stay unset.
QWidget* CustomizeHomeSheet::buildList(std::optional<HomeColumn> list, const QList<HomeWidgetId>& ids) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* rows = new CustomizeRowList([this, list](int from, int to) { dropInList(list, from, to); });
    for (int i = 0; i < ids.size(); ++i) {
        const HomeWidgetId id = ids[i];
        const OnHomeRowOffer offer = onHomeRowOffer(id, i, int(ids.size()), m_twoColumns);
        // Shared by the up and down actions. The index counts with the entry taken out, so i + 1
        // moves it one place down.
        const auto move = [this, list, id](int index) {
            const HomeLayout layout = m_container.read(homePreferencesProvider).layout();
            store(list ? layout.moveTo(id, *list, index) : layout.moveFlat(id, index));
        };
        OnHomeRowActions actions;
        actions.remove = [this, id] { remove(id); };
        if (offer.moveUp) actions.moveUp = [move, i] { move(i - 1); };
        if (offer.moveDown) actions.moveDown = [move, i] { move(i + 1); };
        if (offer.switchColumn) {
            const HomeColumn here = list.value_or(HomeColumn::main);
            const HomeColumn other = here == HomeColumn::main ? HomeColumn::side : HomeColumn::main;
            actions.switchColumn = [this, id, other] {
                // The card lands at the top of the other column.
                store(m_container.read(homePreferencesProvider).layout().moveTo(id, other, 0));
            };
            actions.switchColumnLabel = onHomeSwitchLabel(l10n, here);
        }
        auto* row = new OnHomeRow(id, i, std::move(actions));
        // Collected over all lists of a rebuild, so in two columns the main rows come before the
        // side rows.
        m_rows.push_back(row);
        rows->addRow(row);
    }
    return rows;
}

void CustomizeHomeSheet::rebuild() {
    const HomeLayout layout = m_watcher->watch(homePreferencesProvider).layout();
    const AppLocalizations& l10n = tlCatalogue(this);
    {
        // Without the blocker, setValue() could emit changed and store the layout again from
        // inside the rebuild.
        const QSignalBlocker blocker(m_greeting);
        m_greeting->setValue(!layout.isGreetingHidden());
    }
    m_rows.clear();
    m_addRows.clear();
    if (m_lists) {
        m_body->removeWidget(m_lists);
        // Deferred, because the click that led here may come from a row inside these lists and
        // still be running.
        m_lists->deleteLater();
    }
    m_lists = new QWidget;
    auto* column = new QVBoxLayout(m_lists);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto note = [](const QString& text) {
        auto* label = new TlLabel(text);
        label->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
        label->setWrapping(true);
        auto* frame = new HomeRowFrame(label);
        return frame;
    };
    if (layout.isEmpty()) {
        column->addWidget(note(l10n.nothingOnHome()));
    } else if (m_twoColumns) {
        column->addWidget(new HomeColumnLabel(l10n.mainColumn()));
        column->addWidget(buildList(HomeColumn::main, layout.visible(HomeColumn::main)));
        column->addWidget(new HomeColumnLabel(l10n.sideColumn()));
        const QList<HomeWidgetId> side = layout.visible(HomeColumn::side);
        // An empty side column gets a note in place of a list.
        column->addWidget(side.isEmpty() ? note(l10n.sideColumnEmpty()) : buildList(HomeColumn::side, side));
    } else {
        column->addWidget(buildList(std::nullopt, layout.flat()));
    }
    const QList<HomeWidgetId> addable = layout.addable();
    if (!addable.isEmpty()) {
        column->addSpacing(8);
        auto* heading = new TlLabel(l10n.addWidgets());
        heading->setStyleRole(&TlTextTheme::titleSmall);
        column->addWidget(heading);
        auto* adds = new QWidget;
        auto* addColumn = new QVBoxLayout(adds);
        addColumn->setContentsMargins(0, 0, 0, 0);
        addColumn->setSpacing(0);
        for (HomeWidgetId id : addable) {
            auto* row = new HomeAddRow(id, [this, id] {
                store(m_container.read(homePreferencesProvider).layout().add(id));
            });
            m_addRows.push_back(row);
            addColumn->addWidget(row);
        }
        column->addWidget(adds);
    }
    column->addSpacing(8);
    // The button is still a child of the old lists, whose deletion is pending. Detaching it now
    // keeps it from being deleted with them.
    m_reset->setParent(nullptr);
    m_reset->setEnabled(!layout.isDefault());
    column->addWidget(m_reset, 0, Qt::AlignHCenter);
    m_body->addWidget(m_lists);
}

}  // namespace tallowen
