#pragma once
// The compact Home's my-progress card: the done share of the period in a donut, a verdict, the week's days
// to pick one (week period) and the open tasks due on the chosen day, completed in place with a flight
// into the donut.
//
//   auto* card = new MyProgressWidget(container, openTask);
#include <QDateTime>
#include <QSet>
#include <QWidget>
#include <optional>

#include "features/home/application/progress_logic.h"
#include "features/home/presentation/my_tasks_widget.h"

namespace tallowen {

class HomeSectionBase;
class ProgressUpNextRow;
class StateWatcher;

class MyProgressWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 4;

    MyProgressWidget(Container& container, HomeOpenTask open, QWidget* parent = nullptr);
    ~MyProgressWidget() override;

    HomeSectionBase* section() const { return m_section; }
    // The day picked in the strip; none means today.
    std::optional<QDateTime> selectedDay() const { return m_selected; }
    void selectDay(const QDateTime& day);
    // The up-next rows shown now, in order.
    QList<ProgressUpNextRow*> rows() const;
    // Completes an up-next item as its row's check does.
    void complete(const WorkItem& item, QWidget* row);
    bool isCompleting(const QString& id) const { return m_completing.contains(id); }

private:
    friend struct MyProgressRun;
    void rebuild();
    QWidget* buildBody(const QList<WorkItem>& items);

    Container& m_container;
    HomeOpenTask m_open;
    StateWatcher* m_watcher = nullptr;
    HomeSectionBase* m_section = nullptr;
    std::optional<QDateTime> m_selected;
    QSet<QString> m_completing;
    QSet<QString> m_flown;
    bool m_todayMode = false;
    qint64 m_overdue = 0;
};

}  // namespace tallowen
