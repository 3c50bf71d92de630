#pragma once
#include <QWidget>

#include "desktop/navigation/desk_nav.h"

namespace tallowen {

class Container;
class TlButton;

// The screen of a place that has no desktop screen yet: the page's icon, its delivery phase, a title and a
// line that point to the web application, and "Open on the web", which opens the same page there in the
// system's browser (through browserOpenerProvider).
class ComingSoonPage : public QWidget {
    Q_OBJECT
public:
    ComingSoonPage(Container& container, const DeskArea& area, const DeskPage& page, QWidget* parent = nullptr);

    const DeskArea& area() const { return m_area; }
    const DeskPage& page() const { return m_page; }
    TlButton* openButton() const { return m_open; }

private:
    Container& m_container;
    const DeskArea& m_area;
    const DeskPage& m_page;
    TlButton* m_open;
};

}  // namespace tallowen
