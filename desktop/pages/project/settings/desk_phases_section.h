#pragma once
// A project's phases in their order: add, rename, recolour, move and delete, each sent at once and shown
// after the list has loaded again.
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;

// The ids in the order after moving the one at `position` by `step` (-1 up, +1 down).
QStringList deskPhasesMoved(QStringList ids, int position, int step);

class DeskPhasesSection : public QWidget {
    Q_OBJECT
public:
    DeskPhasesSection(Container& container, QString projectId, bool canEdit, QWidget* parent = nullptr);

    // Moves the phase at `position`; nothing while another move runs or its new order is still loading.
    void move(int position, int step);
    bool isMoving() const { return m_moving; }

private:
    void rebuild();
    void add();
    void rename(const QString& phaseId, const QString& name);
    void remove(const QString& phaseId);
    void recolour(const QString& phaseId, const QString& code);
    template <class Work>
    void run(Work work, bool isMove = false);

    Container& m_container;
    QString m_projectId;
    bool m_canEdit;
    bool m_moving = false;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QStringList m_shownIds;
};

}  // namespace tallowen
