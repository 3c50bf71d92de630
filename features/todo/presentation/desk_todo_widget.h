#pragma once
// The desktop Home card of the personal to-do list: a field that adds a to-do on Enter, the first six open
// to-dos with a box that completes them, and a link to the to-do page. It reads and changes the list only
// through todosProvider; a ticked to-do hides at once and comes back when the change fails.
//
//   auto* card = new DeskTodoWidget(container, HomeColumn::side, [router] { router->go("/home/todo"); });
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/home/presentation/desk_home_card.h"
#include "features/todo/data/todo.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlTextField;

class DeskTodoWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 6;

    DeskTodoWidget(Container& container, HomeColumn column, std::function<void()> openTodoPage,
                   DeskWidgetMenuActions menuActions = {}, QWidget* parent = nullptr);
    ~DeskTodoWidget() override;

    DeskHomeCard* card() const { return m_card; }
    DeskHomeStates<QList<Todo>>* states() const { return m_states; }
    TlTextField* addField() const { return m_field; }
    bool isAdding() const { return m_adding; }
    const QSet<QString>& completing() const { return m_completing; }
    // Adds the field's text (nothing while an add runs or for a blank text).
    void add();
    // Marks the to-do done, hiding it at once.
    void complete(const QString& id);

private:
    void rebuild();
    QWidget* buildList(const QList<Todo>& todos);

    Container& m_container;
    std::function<void()> m_openTodoPage;
    StateWatcher* m_watcher = nullptr;
    DeskHomeCard* m_card = nullptr;
    DeskHomeStates<QList<Todo>>* m_states = nullptr;
    TlTextField* m_field = nullptr;
    QList<Todo> m_todos;
    QSet<QString> m_completing;
    bool m_adding = false;
};

}  // namespace tallowen
