#include "core/widgets/tl_clock.h"

#include "core/theme/tl_scope.h"
#include "core/utils/clock.h"

namespace tallowen {

Clock& tlClock(const QWidget* widget) {
    if (Clock* clock = TlScopeRegistry<Clock>::find(widget)) return *clock;
    return Clock::system();
}

void tlSetClock(const QWidget* root, Clock* clock) {
    if (!root) return;
    // Removes only an entry of `root` itself (find() may name an ancestor's).
    TlScopeRegistry<Clock>::remove(root, TlScopeRegistry<Clock>::find(root));
    if (!clock) return;
    TlScopeRegistry<Clock>::add(root, clock);
    // The entry goes with the root, so a later widget at the same address never finds it.
    QObject::connect(root, &QObject::destroyed, [root, clock] { TlScopeRegistry<Clock>::remove(root, clock); });
}

}  // namespace tallowen
