#pragma once
// The sheet that chooses one project of the team, searched on the service: the quick-add sheet picks a new
// task's project with it, and the add-guest dialog picks the project a guest joins (limited to the projects
// one member manages).
//
//   runFor(this, showProjectPicker(this, container, currentId), [this](std::optional<Project> project) {
//       if (project) setProject(*project);        // none: dismissed, change nothing
//   });
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "core/utils/clock.h"
#include "features/projects/data/project.h"

namespace tallowen {

class AppLocalizations;
class AsyncValueViewBase;
class Container;
class StateWatcher;
class TlOptionRow;
class TlOverlayRoute;
class TlSearchField;

// The first page of 20 projects by name for a search text (trimmed; empty: no search), archived ones
// dropped. Disposed when no sheet watches it.
extern const FutureProviderFamily<QList<Project>, QString> projectPickerSearchProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectPickerSearchProvider);

// The projects managed by `managedBy` (all of them without one), in the given order.
QList<Project> projectsManagedBy(const QList<Project>& projects, const std::optional<QString>& managedBy);
// "Acme · 3 tasks": the client's name when it has one, then the task count.
QString projectPickerSubtitle(const AppLocalizations& l10n, const Project& project);

class ProjectPickerSheet : public QWidget {
    Q_OBJECT
public:
    // How long typing must pause before the search is sent.
    static constexpr int kDebounceMs = 300;

    ProjectPickerSheet(Container& container, std::optional<QString> currentId, std::optional<QString> managedBy,
                       QWidget* parent = nullptr);

    // The search the results are for (the field's text trimmed, once typing paused).
    const QString& query() const { return m_query; }
    TlSearchField* searchField() const { return m_search; }
    AsyncValueViewBase* results() const { return m_results; }
    const QList<TlOptionRow*>& rows() const { return m_rows; }
    // Called with the project tapped, just before the sheet closes with its id.
    void setOnPicked(std::function<void(const Project&)> picked) { m_onPicked = std::move(picked); }
    // Chooses a project as a tap on its row does.
    void pick(const Project& project);

    QSize sizeHint() const override;

protected:
    // The keys between the search and the results: Down, Up, and Return in the search.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* resultList(const QList<Project>& projects, QWidget* shown);

    Container& m_container;
    std::optional<QString> m_currentId;
    std::optional<QString> m_managedBy;
    QString m_query;
    TimerHandle m_debounce;
    TlSearchField* m_search;
    AsyncValueViewBase* m_results;
    QList<TlOptionRow*> m_rows;
    QList<Project> m_shown;
    std::function<void(const Project&)> m_onPicked;
    StateWatcher* m_watcher = nullptr;
};

// Opens the picker as a full-height sheet over the context's window; `picked` hears of the project tapped.
TlOverlayRoute* openProjectPicker(QWidget* context, Container& container, std::optional<QString> currentId,
                                  std::optional<QString> managedBy, std::function<void(const Project&)> picked);
// The project tapped, or none when the sheet was dismissed.
QCoro::Task<std::optional<Project>> showProjectPicker(QWidget* context, Container& container,
                                                      std::optional<QString> currentId,
                                                      std::optional<QString> managedBy = std::nullopt);

}  // namespace tallowen
