#include "desktop/shell/desk_shell.h"

#include <QVBoxLayout>

#include "core/state/state.h"
#include "desktop/navigation/desk_history.h"

namespace tallowen {

DeskShell::DeskShell(Container& container, QWidget* parent) : DeskShellFrame(parent), m_container(container) {
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
}

void DeskShell::showPage(const QString& path, QWidget* page) {
    if (path != m_path) {
        m_path = path;
        m_container.read(deskHistoryProvider)->visit(path);
    }
    if (page == m_page) return;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (page) {
        m_body->addWidget(page);
        page->show();
    }
}

}  // namespace tallowen
