#pragma once
// The compact Home's way into the personal to-do page: the open to-dos' count under the card's title.
#include <QString>
#include <functional>
#include <optional>

#include "core/widgets/tl_cards.h"

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlLabel;

// "{left} · Separate from your projects" with a count, the second part alone without one.
QString todoEntrySubtitle(const AppLocalizations& l10n, std::optional<int> open);

class TodoEntryCard : public TlCard {
    Q_OBJECT
public:
    // `open` goes to the to-do page ("/home/todo").
    TodoEntryCard(Container& container, std::function<void()> open, QWidget* parent = nullptr);
    ~TodoEntryCard() override;
    TlLabel* subtitle() const { return m_subtitle; }

private:
    void rebuild();

    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title;
    TlLabel* m_subtitle;
};

}  // namespace tallowen
