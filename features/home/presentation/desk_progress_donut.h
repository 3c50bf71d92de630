#pragma once
// The desktop my-progress card: a donut of the member's tasks done, doing and to do for today or this week
// (the Home period), with a legend of the counts.
#include <QWidget>

#include "features/home/data/home_api.h"

namespace tallowen {

class Container;
class DeskHomeCard;
class DeskDonutView;
class StateWatcher;
class TlCountUp;
struct DeskWidgetMenuActions;
template <class T>
class DeskHomeStates;

// The done share in whole percent, halves away from zero; 0 without tasks.
int deskProgressPercent(qint64 done, qint64 total);
// The donut's centre text: "0" without tasks, else the percent with its sign.
QString deskProgressCentre(qint64 done, qint64 total);

class DeskProgressDonut : public QWidget {
    Q_OBJECT
public:
    DeskProgressDonut(Container& container, HomeColumn column, DeskWidgetMenuActions menu, QWidget* parent = nullptr);
    ~DeskProgressDonut() override;

    DeskHomeCard* card() const { return m_card; }
    DeskHomeStates<MyProgress>* states() const { return m_states; }
    HomePeriod period() const { return m_period; }

private:
    void rebuild();
    QWidget* build(const MyProgress& progress, QWidget* shown);

    Container& m_container;
    HomeColumn m_column;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_frame;
    DeskHomeCard* m_card = nullptr;
    DeskHomeStates<MyProgress>* m_states = nullptr;
    std::unique_ptr<DeskWidgetMenuActions> m_menu;
    HomePeriod m_period = HomePeriod::week;
    QString m_textsIn;
    bool m_built = false;
};

}  // namespace tallowen
