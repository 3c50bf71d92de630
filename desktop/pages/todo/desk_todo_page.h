#pragma once
// The personal to-do list at "/home/todo": the to-dos of one period (today, this week, this month, this
// year) grouped under week and month headers where the period calls for it, with adding, renaming,
// deleting and ticking. The list is the period's value of todoPeriodProvider; every 60 seconds the page
// lets it load again with a range from the clock, so the periods follow the change of day.
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/utils/clock.h"
#include "features/todo/data/todo.h"

namespace tallowen {

class AppLocalizations;
class Container;
class ProviderBase;
class DeskSegmented;
class StateWatcher;
class TlKeyedChildren;
class TlLabel;
class TlMenu;
class TlTextField;

class DeskTodoPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTodoPage(Container& container, QWidget* parent = nullptr);
    ~DeskTodoPage() override;

    TodoPeriod period() const { return m_period; }
    void setPeriod(TodoPeriod period);
    const std::optional<QDate>& expandedMonth() const { return m_expanded; }
    void toggleMonth(QDate month);
    TlTextField* addField() const { return m_field; }
    bool isBusy() const { return m_busy; }
    // Adds the field's text as a to-do (nothing while an add runs or for a blank text).
    void add();
    // The content of the list panel: a state view or the scrolling rows.
    QWidget* panelContent() const { return m_content; }
    void openActions(const Todo& todo, QWidget* anchor, std::optional<QPoint> globalPos);
    TlMenu* actionsMenu() const;

private:
    void rebuild();
    void showRows(const QList<Todo>& todos);
    void setContent(QWidget* content);
    void chainTabStops();
    void toggle(const Todo& todo);
    void rename(const Todo& todo);
    void remove(const Todo& todo);
    template <class Work>
    void run(Work work);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    // The watched member of the period family, held while it is watched.
    std::shared_ptr<const ProviderBase> m_periodValue;
    TodoPeriod m_period = TodoPeriod::week;
    std::optional<QDate> m_expanded;
    // What the rows on screen were made from (none while something else shows).
    struct RowsKey {
        QList<Todo> todos;
        TodoPeriod period;
        std::optional<QDate> expanded;
        QDate today;
        QString language;  // a catalogue's address may be taken again by the next language's
        bool operator==(const RowsKey&) const = default;
    };
    std::optional<RowsKey> m_rowsKey;
    bool m_busy = false;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    DeskSegmented* m_periods = nullptr;
    TlTextField* m_field = nullptr;
    TlLabel* m_note = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_content = nullptr;
    // The scrolling rows, made once and kept while a state view stands in for them.
    QWidget* m_rows = nullptr;
    TlKeyedChildren* m_rowParts = nullptr;
    QPointer<TlMenu> m_menu;
    TimerHandle m_rollover;
};

}  // namespace tallowen
