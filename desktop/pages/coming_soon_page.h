#pragma once
#include <QWidget>

#include "desktop/navigation/desk_nav.h"

namespace tallowen {

class Container;
class TlButton;
class TlEmptyState;

// The screen of a place that has no desktop screen yet, as the kit's empty view: the page's icon, a title
// and a line that point to the web application, and "Open on the web", which opens the same page there in
// the system's browser (through browserOpenerProvider).
class ComingSoonPage : public QWidget {
    Q_OBJECT
public:
    ComingSoonPage(Container& container, const DeskArea& area, const DeskPage& page, QWidget* parent = nullptr);

    const DeskArea& area() const { return m_area; }
    const DeskPage& page() const { return m_page; }
    TlButton* openButton() const { return m_open; }
    TlEmptyState* view() const { return m_view; }

private:
    Container& m_container;
    const DeskArea& m_area;
    const DeskPage& m_page;
    TlEmptyState* m_view;
    TlButton* m_open;
};

}  // namespace tallowen
