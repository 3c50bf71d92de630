#pragma once
#include <QWidget>
#include <exception>
#include <variant>

#include "features/links/data/tallowen_link.h"

namespace tallowen {

class Container;
class TlStateSwitcher;

// The screen of the link locations "/t/:taskId" and "/c/:commentId": it asks the service where the task or
// comment lives and replaces the location with that of the task in its project. While it asks it shows a
// spinner; a failure shows the error with "Try again". The router keys it by the whole location, so every
// link location gets a new page that resolves at once.
class DeskLinkPage : public QWidget {
    Q_OBJECT
public:
    using Link = std::variant<TaskLink, CommentLink>;

    DeskLinkPage(Container& container, Link link, QWidget* parent = nullptr);
    ~DeskLinkPage() override;

    const Link& link() const { return m_link; }
    // The failure of the last resolution; null while resolving or after success.
    std::exception_ptr error() const { return m_error; }

    // Resolves the link again (what "Try again" does).
    void resolve();

private:
    void showResolving();
    void showError(std::exception_ptr error);

    Container& m_container;
    Link m_link;
    std::exception_ptr m_error;
    TlStateSwitcher* m_switcher;
    int m_run = 0;
};

}  // namespace tallowen
