#pragma once
// Three compact Home cards over short lists: the comments that mention the member (MentionsWidget), the
// tasks the member gave to others (AssignedByMeWidget) and the tasks worked on or logged lately
// (RecentActivityCard). Every row opens its task.
#include <QWidget>

#include "features/home/presentation/my_tasks_widget.h"

namespace tallowen {

class HomeSectionBase;
class StateWatcher;
class TlListCard;
class TlSegmented;

// "Ann, Bo · Project": the assignees' first names, then the project; only the project without assignees.
QString assignedByMeLine(const QStringList& assigneeNames, const QString& projectName);

class MentionsWidget : public QWidget {
    Q_OBJECT
public:
    MentionsWidget(Container& container, HomeOpenTask open, QWidget* parent = nullptr);
    ~MentionsWidget() override;
    HomeSectionBase* section() const { return m_section; }

private:
    Container& m_container;
    HomeOpenTask m_open;
    StateWatcher* m_watcher = nullptr;
    HomeSectionBase* m_section = nullptr;
};

class AssignedByMeWidget : public QWidget {
    Q_OBJECT
public:
    AssignedByMeWidget(Container& container, HomeOpenTask open, QWidget* parent = nullptr);
    ~AssignedByMeWidget() override;
    HomeSectionBase* section() const { return m_section; }

private:
    Container& m_container;
    HomeOpenTask m_open;
    StateWatcher* m_watcher = nullptr;
    HomeSectionBase* m_section = nullptr;
};

class RecentActivityCard : public QWidget {
    Q_OBJECT
public:
    RecentActivityCard(Container& container, HomeOpenTask open, QWidget* parent = nullptr);
    ~RecentActivityCard() override;

    // True while the card lists the time logged.
    bool showsTime() const { return m_timeMode; }
    void setShowTime(bool showTime);
    // Null while only one list may be shown.
    TlSegmented* switchControl() const { return m_switch; }
    TlListCard* list() const { return m_list; }
    // "loading", "error", "empty" or "rows".
    QString state() const { return m_state; }

private:
    void rebuild();

    Container& m_container;
    HomeOpenTask m_open;
    StateWatcher* m_watcher = nullptr;
    bool m_showTime = false;
    bool m_timeMode = false;
    TlSegmented* m_switch = nullptr;
    TlListCard* m_list;
    QString m_state;
};

}  // namespace tallowen
