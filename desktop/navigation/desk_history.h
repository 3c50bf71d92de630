#pragma once
// The window's back and forward history of shown locations, like a web browser's: the shell navigates by
// replacing the location, so the window keeps its own record. In memory for the run.
//
//   history->visit(location);                                   // the shell, on every change of location
//   if (auto target = history->back()) router->go(*target);     // the back command
//
// A page keeps what a person set on it (a report's filters and sort) with its entry, so that the page reached
// by Back or Forward shows it again; a page reached any other way starts afresh:
//
//   history->keep(kPath, query);                                // on every change, while the page is shown
//   if (const auto* kept = history->kept<AllTasksQuery>(kPath)) m_query = *kept;   // when the page is made
#include <QString>
#include <QStringList>
#include <any>
#include <memory>
#include <optional>
#include <vector>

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

    // Keeps `state` with the entry under the cursor when that entry is of `path` (a page's path, without
    // query); nothing otherwise (the page is not the one the cursor stands on).
    void keep(const QString& path, std::any state);
    // What was kept with the entry under the cursor, when it is of `path` and holds a T. The shell builds a
    // page before it records its location, so a page reached by a new navigation finds the entry it came
    // from (of another path, or a new one with nothing kept); one reached by Back or Forward finds its own.
    template <class T>
    const T* kept(const QString& path) const {
        const std::any* state = keptAt(path);
        return state ? std::any_cast<T>(state) : nullptr;
    }

private:
    const std::any* keptAt(const QString& path) const;

    QStringList entries_;
    std::vector<std::any> states_;  // beside each entry
    int cursor_ = -1;
};

// One history for the run (never disposed). Read it without watching: its changes rebuild nothing.
extern const Provider<std::shared_ptr<DeskHistory>> deskHistoryProvider;
TALLOWEN_EXTERN_PROVIDER(deskHistoryProvider);

}  // namespace tallowen
