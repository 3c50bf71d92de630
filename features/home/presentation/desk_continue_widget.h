#pragma once
// The desktop Home card "Continue where you left off": recent projects, the member's open tasks, recent
// task activity and tasks with logged time, one tab at a time. The card's menu chooses which tabs show
// (kept in the Home preferences document); at least one always stays.
//
//   auto* card = new DeskContinueWidget(container, HomeColumn::side, actions, menuActions);
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/state/state.h"
#include "core/utils/ordered_set.h"
#include "core/widgets/tl_button_base.h"
#include "features/home/data/home_api.h"
#include "features/home/presentation/desk_home_card.h"

namespace tallowen {

class Container;
class DeskSegmented;
class StateWatcher;

// In the order of the card's segments; the stored names are "projects", "tasks", "activity", "time".
enum class ContinueTab { projects, tasks, activity, time };

QString continueTabName(ContinueTab tab);
QList<ContinueTab> allContinueTabs();
// The tabs not hidden, in order; all four when every one is hidden.
QList<ContinueTab> continueVisibleTabs(const TextSet& hidden);
// The chosen tab when it is visible, else the first visible one.
ContinueTab continueShownTab(ContinueTab chosen, const QList<ContinueTab>& visible);
// The hidden set with the tab shown again when it was hidden, or hidden when it was shown.
TextSet continueToggled(const TextSet& hidden, ContinueTab tab);

// Only the hidden tabs of the Home preferences, so that other edits of the document rebuild nothing here.
extern const Provider<TextSet> hiddenContinueTabsProvider;
TALLOWEN_EXTERN_PROVIDER(hiddenContinueTabsProvider);
// The rows of the activity, time and tasks tabs: twelve each, let go when the card leaves the screen.
extern const FutureProvider<QList<ActivityTask>> continueRecentProvider;
TALLOWEN_EXTERN_FUTURE(continueRecentProvider);
extern const FutureProvider<QList<ActivityTask>> continueLoggedProvider;
TALLOWEN_EXTERN_FUTURE(continueLoggedProvider);
extern const FutureProvider<QList<HomeTask>> continueTasksProvider;
TALLOWEN_EXTERN_FUTURE(continueTasksProvider);

// What the card's rows and messages lead to; the Home page gives them.
struct DeskContinueActions {
    std::function<void(const QString& taskId, const QString& projectId)> openTask;
    std::function<void(const QString& location)> go;               // a project's page
    std::function<void(const QString& pageId)> openProjectsPage;   // "all-projects", "time-entries"
    std::function<void()> addTask;                                 // the quick add sheet
};

// A line of the tab chooser: a check mark when the tab shows, and its label. Choosing it keeps the menu
// open; the last shown tab cannot be hidden.
class DeskContinueTabEntry : public TlButtonBase {
    Q_OBJECT
public:
    DeskContinueTabEntry(ContinueTab tab, QWidget* parent = nullptr);
    ContinueTab tab() const { return m_tab; }
    bool isShown() const { return isChecked(); }
    void setShown(bool shown, bool last);
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    ContinueTab m_tab;
};

// The four entries of the tab chooser, following the stored hidden tabs while the menu is open.
class DeskContinueTabsMenu : public QWidget {
    Q_OBJECT
public:
    explicit DeskContinueTabsMenu(Container& container, QWidget* parent = nullptr);
    QList<DeskContinueTabEntry*> entries() const { return m_entries; }

private:
    void rebuild();
    Container& m_container;
    StateWatcher* m_watcher;
    QList<DeskContinueTabEntry*> m_entries;
};

class DeskContinueWidget : public QWidget {
    Q_OBJECT
public:
    DeskContinueWidget(Container& container, HomeColumn column, DeskContinueActions actions,
                       DeskWidgetMenuActions menuActions = {}, QWidget* parent = nullptr);

    DeskHomeCard* card() const { return m_card; }
    DeskSegmented* segmented() const { return m_segmented; }
    QList<ContinueTab> visibleTabs() const { return m_visible; }
    ContinueTab shownTab() const { return m_shown; }
    // The shown tab's faces (loading, error, data).
    DeskHomeStatesBase* tabStates() const { return m_states; }
    void choose(ContinueTab tab);

private:
    void rebuild();
    void showTab(ContinueTab tab);
    QWidget* row(const std::optional<QString>& colour, QWidget* content, QWidget* trailing,
                 std::function<void()> press);
    QWidget* projectLink(const QString& name, const QString& projectId, int maxWidth);

    Container& m_container;
    DeskContinueActions m_actions;
    StateWatcher* m_watcher;
    DeskHomeCard* m_card;
    QWidget* m_body;
    DeskSegmented* m_segmented = nullptr;
    DeskHomeStatesBase* m_states = nullptr;
    QList<ContinueTab> m_visible;
    ContinueTab m_chosen = ContinueTab::projects;
    ContinueTab m_shown = ContinueTab::projects;
    bool m_hasTab = false;
};

}  // namespace tallowen
