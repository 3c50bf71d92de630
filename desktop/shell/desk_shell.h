#pragma once
#include <QPointer>

#include "desktop/navigation/desk_shell_frame.h"

class QVBoxLayout;

namespace tallowen {

class Container;

// The window frame of the signed-in part. It records every location it shows in the history of the run
// (deskHistoryProvider) and shows the page in its body.
class DeskShell : public DeskShellFrame {
    Q_OBJECT
public:
    explicit DeskShell(Container& container, QWidget* parent = nullptr);

    void showPage(const QString& path, QWidget* page) override;
    QString path() const { return m_path; }
    QWidget* page() const { return m_page; }

private:
    Container& m_container;
    QVBoxLayout* m_body;
    QString m_path;
    QPointer<QWidget> m_page;
};

}  // namespace tallowen
