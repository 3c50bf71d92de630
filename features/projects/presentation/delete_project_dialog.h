#pragma once
// Deleting a project after an explicit confirmation: a red dialog whose delete button waits for its check
// box. After the service confirmed, the user lands on "/projects" with a notice; a refusal shows the error
// and leaves the user where they are.
//
//   confirmDeleteProject(this, container, projectId, projectName);   // the settings page's danger section
#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>

namespace tallowen {

class Container;
class TlButton;
class TlCheckBox;

// Where the flow goes after a deletion; the desktop fills it with its router.
using DeleteProjectNavigate = std::function<void(const QString& location)>;

QCoro::Task<> confirmDeleteProject(QWidget* context, Container& container, QString projectId, QString projectName,
                                   DeleteProjectNavigate navigate);

// The confirmation: true (delete), false (cancel) or nothing (dismissed).
class DeleteProjectDialog : public QWidget {
    Q_OBJECT
public:
    explicit DeleteProjectDialog(const QString& projectName, QWidget* parent = nullptr);

    bool isConfirmed() const { return m_confirmed; }
    void setConfirmed(bool confirmed);
    TlButton* deleteButton() const { return m_delete; }
    TlButton* cancelButton() const { return m_cancel; }
    QWidget* confirmRow() const { return m_row; }

private:
    bool m_confirmed = false;
    QWidget* m_row = nullptr;
    TlCheckBox* m_box = nullptr;
    TlButton* m_delete = nullptr;
    TlButton* m_cancel = nullptr;
};

}  // namespace tallowen
