#pragma once
// The Home renderer: the header (logo, Customize Home, the team pill, the date and a greeting), the place of
// the running-timer card, and the member's cards in a main and a side column laid out by the stored Home
// layout. In the wide window a card is dragged by the handle over its top edge and dropped on a gap between
// cards; narrower windows show one column without handles. It owns no data: the layout comes from the
// preferences controller, each card from the builder the page gives for its kind.
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_window.h"
#include "features/home/data/home_layout.h"
#include "features/home/data/home_widget_id.h"

class QVBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QGraphicsOpacityEffect;

namespace tallowen {

class AppLocalizations;
class HomeDropGap;
class StateWatcher;
class TlIconButton;
class TlLabel;

// The card being dragged on the Home page, or none; kept for the application's life.
extern const StateProvider<std::optional<HomeWidgetId>> homeDraggedWidgetProvider;
TALLOWEN_EXTERN_NOTIFIER(homeDraggedWidgetProvider);

// The desktop view of each kind for a column; a kind without a builder, or whose builder gives null, shows
// a bare card with its title and hint.
using HomeCardBuilder = std::function<QWidget*(HomeColumn column)>;
using HomeCardBuilders = QHash<HomeWidgetId, HomeCardBuilder>;

// The greeting of the hour of `now` for a full name, in three parts: the text before the first name, the
// first name, and the rest; `spoken` is the whole greeting.
struct HomeGreeting {
    QString before;
    QString name;
    QString after;
    QString spoken;
};
HomeGreeting homeGreeting(const AppLocalizations& l10n, const QDateTime& now, const QString& fullName);
// The next moment after `now` at which the header's date or greeting changes: noon, 17:00 or midnight of
// the local clock.
QDateTime homeHeaderTurn(const QDateTime& now);

// The index a drop at `index` of a column means once the dropped card leaves its own place in it.
qsizetype homeArrangeIndex(const QList<HomeWidgetId>& visible, HomeWidgetId id, qsizetype index);

// Whether the wide layout shows the side column: it has cards, or a card that may go there is dragged.
bool homeSideColumnShown(const HomeLayout& layout, std::optional<HomeWidgetId> dragged);

class HomeHeader : public QWidget {
    Q_OBJECT
public:
    HomeHeader(Container& container, bool showGreeting, std::function<void()> onCustomize,
               QWidget* parent = nullptr);
    TlIconButton* customizeButton() const { return m_customize; }
    TlLabel* dateLabel() const { return m_date; }
    // The greeting's line (null when hidden).
    QWidget* greeting() const { return m_greeting; }

private:
    // The texts in the header's language: the logo's name, the button's tooltip, the date and greeting.
    void retext(const AppLocalizations& l10n);
    // Reads the clock again at the next change of the date or greeting.
    void followClock();

    Container& m_container;
    QDateTime m_now;
    TimerHandle m_turn;
    QWidget* m_logo;
    TlIconButton* m_customize;
    TlLabel* m_date = nullptr;
    QWidget* m_greeting = nullptr;
    QList<TlLabel*> m_greetingParts;
};

// A card with its drag handle: a pill centred on the card's top edge, shown while the pointer is over the
// card, while it has keyboard focus or while the card is dragged.
class HomeGrip : public QWidget {
    Q_OBJECT
public:
    HomeGrip(Container& container, HomeWidgetId id, QWidget* view, QWidget* parent = nullptr);
    HomeWidgetId kind() const { return m_id; }
    QWidget* view() const { return m_view; }
    QWidget* handle() const { return m_handle; }
    bool isHandleShown() const;
    // The drag of this card starts (the page's dragged card) and ends.
    void beginDrag();
    void endDrag();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void startDrag();

    Container& m_container;
    HomeWidgetId m_id;
    QWidget* m_view;
    QWidget* m_handle;
    QGraphicsOpacityEffect* m_viewOpacity;
    bool m_hovered = false;
    bool m_dragged = false;
    QPoint m_pressAt;
    bool m_pressed = false;
};

// One column of cards. With a drop column it shows a drop gap before every card and after the last, and
// wraps each card in its handle.
class HomeWidgetColumn : public QWidget {
    Q_OBJECT
public:
    struct DropTarget {
        HomeColumn column;
        std::function<void(HomeWidgetId id, HomeColumn column, qsizetype index)> arrange;
    };
    // `cards` are the views to show in order (reparented into the column).
    HomeWidgetColumn(Container& container, const QList<QPair<HomeWidgetId, QWidget*>>& cards,
                     std::optional<DropTarget> target, QWidget* parent = nullptr);
    QList<HomeDropGap*> gaps() const { return m_gaps; }
    QList<HomeGrip*> grips() const { return m_grips; }

private:
    QList<HomeDropGap*> m_gaps;
    QList<HomeGrip*> m_grips;
};

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    HomeScreen(Container& container, HomeCardBuilders builders, QWidget* parent = nullptr);
    ~HomeScreen() override;

    // Moves a dropped card to `index` of `column` (counted among the shown cards before the drop).
    void arrange(HomeWidgetId id, HomeColumn column, qsizetype index);
    // Opens the customise sheet.
    void customize();

    HomeHeader* header() const { return m_header; }
    // The place of the running-timer card, above the cards: the timers' hero goes into its layout.
    QWidget* timerSlot() const { return m_timerSlot; }
    // The card area's parts as shown now (null when absent).
    QWidget* emptyState() const { return m_empty; }
    HomeWidgetColumn* mainColumn() const { return m_main; }
    HomeWidgetColumn* sideColumn() const { return m_side; }
    // The card of a kind as shown now, or null.
    QWidget* card(HomeWidgetId id) const;
    TlWindow windowClass() const { return m_class; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layoutCards();
    QWidget* cardFor(HomeWidgetId id, HomeColumn column);

    Container& m_container;
    HomeCardBuilders m_builders;
    StateWatcher* m_watcher = nullptr;
    Subscription m_failures;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;
    QVBoxLayout* m_body = nullptr;
    HomeHeader* m_header = nullptr;
    QWidget* m_timerSlot;
    QWidget* m_cards;
    QPointer<QWidget> m_empty;
    HomeWidgetColumn* m_main = nullptr;
    HomeWidgetColumn* m_side = nullptr;
    // Built cards by kind with the column they were built for: a card keeps its state when it moves.
    QHash<HomeWidgetId, QPair<HomeColumn, QPointer<QWidget>>> m_built;
    std::optional<HomeLayout> m_shownLayout;
    std::optional<bool> m_shownGreeting;
    std::optional<HomeWidgetId> m_shownDragged;
    TlWindow m_class = TlWindow::expanded;
    bool m_classKnown = false;
    // Whether the cards stand in two columns: an expanded window that leaves this page room for both.
    bool m_twoColumns = true;
};

}  // namespace tallowen
