#pragma once
// Exports a project's tasks, comments and files: a file comes back at once and goes to the save panel,
// or a job is prepared by the service and listed with its status; the list is asked again every 5 s
// while a job is processing. A finished job's file opens in the browser.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "core/utils/clock.h"
#include "core/widgets/tl_keyed.h"
#include "features/projects/data/project_delivery_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskExportJobRow;
class PlanningCheckRow;
class StateWatcher;
class TlButton;
class TlLabel;
class TlStatePart;

// Opens a job's download address outside the application; true when it was handed on. Tests replace it.
extern std::function<bool(const QUrl&)> taskExportOpen;

class DeskTaskExportSection : public QWidget {
    Q_OBJECT
public:
    DeskTaskExportSection(Container& container, QString projectId, QWidget* parent = nullptr);

    TlButton* exportButton() const { return m_export; }
    bool isPolling() const { return m_polling.has_value(); }
    void setIncluded(bool tasks, bool comments, bool files);
    void startExport();

private:
    friend class DeskExportJobRow;
    void rebuild();
    void download(const QString& jobId);

    Container& m_container;
    QString m_projectId;
    bool m_tasks = true;
    bool m_comments = false;
    bool m_files = false;
    bool m_busy = false;
    std::optional<TimerHandle> m_polling;
    StateWatcher* m_watcher;
    QList<std::pair<PlanningCheckRow*, bool*>> m_checks;
    TlLabel* m_selectOne = nullptr;
    TlButton* m_export = nullptr;
    TlStatePart* m_state = nullptr;
    TlKeyedList<ExportJob, DeskExportJobRow>* m_jobs = nullptr;
};

}  // namespace tallowen
