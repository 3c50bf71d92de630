#pragma once
// The window's back and forward history of shown locations, like a web browser's: the shell navigates by
// replacing the location, so the window keeps its own record. In memory for the run.
//
//   history->visit(location);                                   // the shell, on every change of location
//   if (auto target = history->back()) router->go(*target);     // the back command
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

class DeskHistory {
public:
    static constexpr int kMaxEntries = 100;

    // Oldest first, at most 100.
    const QStringList& entries() const { return entries_; }
    // The current entry's index; -1 while empty.
    int cursor() const { return cursor_; }

    // Records a shown location (path and query): nothing when it is the entry under the cursor (the visit
    // that follows a back or forward step); the entry under the cursor takes it when only the query differs
    // (another tab of the same page); otherwise the forward part is dropped, the location appended (the
    // oldest entry goes beyond 100) and the cursor set on it.
    void visit(const QString& location);
    // The location one step back (or forward), moving the cursor; none at the end, cursor unchanged.
    std::optional<QString> back();
    std::optional<QString> forward();

private:
    QStringList entries_;
    int cursor_ = -1;
};

// One history for the run (never disposed). Read it without watching: its changes rebuild nothing.
extern const Provider<std::shared_ptr<DeskHistory>> deskHistoryProvider;
TALLOWEN_EXTERN_PROVIDER(deskHistoryProvider);

}  // namespace tallowen
