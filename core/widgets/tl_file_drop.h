#pragma once
// Dropping files from the desktop onto a view of one task attaches them to it.
//
//   // the task detail panel: its whole body
//   TaskFileDrop::attach(body, {projectId, taskId}, canEdit, uploadToTask);
//   // the task list: each row widget as the table shows a task
//   table->setRowDecorator([=](const TaskItem& t, QWidget* row) {
//       TaskFileDrop::attach(row, {t->projectId, t->id}, permissions->canEditTasks, uploadToTask);
//   });
//
// While files hover over the view it shows a highlighted frame with "Drop to attach to this task";
// dropped files (folders are skipped) go to the uploader, and the outcome is an information notice
// ("File added", "3 files added") or the error's notice. The uploader is the task domain's attachment
// upload, which tries every file and fails with the first error.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace tallowen {

// The highlight while files hover over a view: the primary colour at 8 % in a 2 px frame, and its
// accessible name (the words) on a pill in the middle. `large` suits a whole page (larger words, rounder
// corners); else it suits a task's view. Takes no pointer input; announced as a live region. Hidden at first.
class TlDropOverlay : public QWidget {
public:
    explicit TlDropOverlay(QWidget* parent, bool large = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_large;
};

// The task that receives the files.
struct TlTaskRef {
    QString projectId;
    QString taskId;
    friend bool operator==(const TlTaskRef&, const TlTaskRef&) = default;
};

class TaskFileDrop : public QObject {
    Q_OBJECT
public:
    using Uploader = std::function<QCoro::Task<>(TlTaskRef task, QStringList files)>;

    // Makes `target` a drop target for `task` (or changes the task of the target's drop). A disabled
    // drop is no target at all: no highlight, no upload.
    static TaskFileDrop* attach(QWidget* target, const TlTaskRef& task, bool enabled, Uploader upload);
    static TaskFileDrop* find(const QWidget* target);

    TlTaskRef task() const { return m_task; }
    bool isEnabled() const { return m_enabled; }
    bool isDragging() const { return m_dragging; }
    // The highlight over the view while files hover.
    QWidget* overlay() const { return m_overlay; }
    // The files of a drop: local files in drop order, folders skipped.
    static QStringList droppedFiles(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TaskFileDrop(QWidget* target);
    void setDragging(bool dragging);
    void attachFiles(const QStringList& files);

    QPointer<QWidget> m_target;
    TlTaskRef m_task;
    bool m_enabled = false;
    bool m_dragging = false;
    Uploader m_upload;
    QWidget* m_overlay = nullptr;
};

}  // namespace tallowen
