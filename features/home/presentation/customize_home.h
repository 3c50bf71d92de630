#pragma once
// The customise sheet of the Home page: the greeting switch, the cards on the Home (by column in a wide
// window, in one list otherwise) to reorder, move to the other column or remove (with Undo), the kinds to
// add, and Reset to default. Every action stores a new layout through the preferences controller at once.
#include <QWidget>

#include "features/home/data/home_layout.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class HomeAddRow;
class OnHomeRow;
class StateWatcher;
class TlSwitchRow;
class TlTextButton;

// Opens the sheet over the context's window (a bottom sheet in a compact window, else a dialog).
void showCustomizeHome(QWidget* context, Container& container);

class CustomizeHomeSheet : public QWidget {
    Q_OBJECT
public:
    // `twoColumns`: the Home page shows two columns (the wide window).
    CustomizeHomeSheet(Container& container, bool twoColumns, QWidget* parent = nullptr);
    ~CustomizeHomeSheet() override;

    TlSwitchRow* greetingSwitch() const { return m_greeting; }
    QList<OnHomeRow*> onHomeRows() const { return m_rows; }
    QList<HomeAddRow*> addRows() const { return m_addRows; }
    TlTextButton* resetButton() const { return m_reset; }
    TlTextButton* doneButton() const { return m_done; }

    // Moves an entry of a list of the sheet (main, side or the flat list) from `from` to the drop
    // position `to` (counted with the entry still in place).
    void dropInList(std::optional<HomeColumn> list, int from, int to);

private:
    void rebuild();
    void store(const HomeLayout& layout);
    void remove(HomeWidgetId id);
    QWidget* buildList(std::optional<HomeColumn> list, const QList<HomeWidgetId>& ids);

    Container& m_container;
    bool m_twoColumns;
    StateWatcher* m_watcher = nullptr;
    QVBoxLayout* m_body;
    QWidget* m_lists = nullptr;
    TlSwitchRow* m_greeting;
    TlTextButton* m_reset;
    TlTextButton* m_done;
    QList<OnHomeRow*> m_rows;
    QList<HomeAddRow*> m_addRows;
};

}  // namespace tallowen
