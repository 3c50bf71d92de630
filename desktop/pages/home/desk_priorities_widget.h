#pragma once
// The desktop my-tasks card, "Task priorities": the member's open tasks of one due-date tab, to or by the
// member, pinned ones first, in a table whose rows open the task; each row has a pin, a status picker and a
// due date to change in place.
#include <QCoroTask>
#include <QWidget>
#include <functional>

#include "core/widgets/tl_button_base.h"
#include "features/home/application/priorities_query.h"
#include "features/home/data/home_api.h"
#include "features/home/data/home_task.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskHomeCard;
class HomeTabChip;
class HomeToMeOrByMe;
class StateWatcher;
class TlKeyedChildren;
class TlTextButton;
struct DeskWidgetMenuActions;
template <class Row>
class TlDataTable;
template <class T>
class AsyncValue;

// The rows the body is high for: the task count between 4 and 10.
int deskPrioritiesRows(qsizetype taskCount);
// The body's height: the rows, the header line and the border.
int deskPrioritiesHeight(qsizetype taskCount);
// The count a tab stands for: the pinned tab's is the number of tasks listed, the others' the reply's.
qint64 deskPrioritiesTabCount(HomeTab tab, const HomeTaskPage* page);
// Whether "View all" shows: not on the pinned tab, and only while fewer tasks are listed than the tab has.
bool deskPrioritiesViewAll(HomeTab tab, const HomeTaskPage* page);

// The row's pin: filled in the primary colour when pinned, else faint until the pointer is over it.
class DeskPinButton : public TlButtonBase {
    Q_OBJECT
public:
    DeskPinButton(bool pinned, std::function<void()> onPressed, QWidget* parent = nullptr);
    bool isPinned() const { return m_pinned; }
    QSize sizeHint() const override { return {26, 26}; }
    QString accessibleNameText() const override { return toolTip(); }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pinned;
};

class DeskPrioritiesWidget : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const HomeTask& task)> open;
        // The task changes of a row; each completes when the service took it.
        std::function<QCoro::Task<>(HomeTask task, StatusOption status)> setStatus;
        std::function<QCoro::Task<>(HomeTask task, std::optional<QDateTime> due)> setDueDate;
        std::function<void(const QString& location)> go;
        std::function<void()> addTask;
    };
    DeskPrioritiesWidget(Container& container, HomeColumn column, Actions actions, DeskWidgetMenuActions menu,
                         QWidget* parent = nullptr);
    ~DeskPrioritiesWidget() override;

    DeskHomeCard* card() const { return m_card; }
    TlTextButton* viewAllButton() const { return m_viewAll; }
    TlTextButton* addButton() const { return m_add; }
    QList<HomeTabChip*> chips() const { return m_chips; }
    TlDataTable<HomeTask>* table() const { return m_table; }
    QWidget* body() const { return m_body; }
    // Runs a row's change: on success the card's list and the Home task list reload; a refused pin says
    // the limit, any other failure shows its error.
    void guarded(QCoro::Task<> action);
    void togglePin(const HomeTask& task);

    // The widths the columns take in a table `available` pixels wide: the task's name takes what the others
    // leave, and they narrow before it falls under its least width, to no less than their headers in `l10n`.
    static QHash<QString, double> columnWidths(double available, bool assignees, const AppLocalizations& l10n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // The tab chips and the to-me-or-by-me switch, kept and handed their counts and choice.
    void setFilters(const AppLocalizations& l10n, const PrioritiesQuery& query, const HomeTaskPage* page);
    bool showFace(const AsyncValue<HomeTaskPage>& value);
    void makeTable(const AppLocalizations& l10n, bool byMe);
    void pickDueDate(const HomeTask& task);
    void fitColumns();

    Container& m_container;
    Actions m_actions;
    StateWatcher* m_watcher = nullptr;
    DeskHomeCard* m_card;
    TlTextButton* m_viewAll;
    TlTextButton* m_add;
    QWidget* m_filters;
    QList<HomeTabChip*> m_chips;
    HomeToMeOrByMe* m_mine = nullptr;
    TlKeyedChildren* m_filterParts = nullptr;
    QWidget* m_body;
    QWidget* m_face = nullptr;
    TlDataTable<HomeTask>* m_table = nullptr;
    // The table's view, watched for its width (a pointer only compared: the table may be going).
    const QObject* m_tableView = nullptr;
    std::optional<bool> m_tableByMe;
    std::optional<HomeTab> m_emptyFor;
    QString m_textsIn;
};

}  // namespace tallowen
