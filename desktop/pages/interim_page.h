#pragma once
#include <QWidget>

#include "desktop/navigation/desk_nav.h"

namespace tallowen {

// Stands in for a screen that is still to be built: its icon in a tile and its title, centred.
class DeskInterimPage : public QWidget {
    Q_OBJECT
public:
    DeskInterimPage(DeskLabel title, const TlIcon& icon, QWidget* parent = nullptr);
};

}  // namespace tallowen
