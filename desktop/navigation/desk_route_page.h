#pragma once
#include <QWidget>

#include "desktop/navigation/desk_route.h"

namespace tallowen {

// The page that holds a route's screen. Routes of the kind page show no page transition and let the
// screen's content slide in (8 up, from transparent, 220 ms); plain routes come in with the page transition
// of the theme (a fade while growing from 85%, 300 ms). Both play once per page and not at all with reduced
// motion.
class DeskRoutePage : public QWidget {
    Q_OBJECT
public:
    DeskRoutePage(QWidget* screen, DeskPageKind kind, QString key, QWidget* parent = nullptr);

    QWidget* screen() const { return m_screen; }
    const QString& key() const { return m_key; }

private:
    QWidget* m_screen;
    QString m_key;
};

// A screen that takes a new location of its own route in place (another query or tab) instead of being
// built again. Screens that do not implement it are built anew when their location changes. The location
// shown, followed again, is handed over again: what it names may no longer be what the screen shows.
class DeskRouteAware {
public:
    virtual ~DeskRouteAware() = default;
    virtual void setRoute(const DeskRouteMatch& match) = 0;
};

}  // namespace tallowen
