#pragma once
// The roadmap's dialogs: the small form that adds a task, adds a phase or edits one (a name, a colour of
// five, a range of dates), and the project's statuses in board order with moves, edits and a new status.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <utility>
#include <QString>
#include <QWidget>
#include <optional>

namespace tallowen {

class Container;
class StateWatcher;
class StatusOption;
class TlButton;
class TlOverlayRoute;
class TlTextField;
template <class Value, class Child>
class TlKeyedList;

struct RoadmapEditResult {
    std::optional<QString> color;
    std::optional<QString> end;  // "yyyy-MM-dd"
    QString name;
    std::optional<QString> start;
};

// The form itself (shown by showRoadmapEditDialog).
class RoadmapEditForm : public QWidget {
    Q_OBJECT
public:
    RoadmapEditForm(const QString& name, const std::optional<QString>& color, bool withColor, bool withDates,
                    QWidget* parent = nullptr);
    TlTextField* nameField() const { return m_name; }
    QString color() const { return m_color; }
    void chooseColor(const QString& color);
    void setRange(const QDate& start, const QDate& end);
    // The result, or none (and the name's error shown) when the name is blank.
    std::optional<RoadmapEditResult> submit();
    bool nameMissing() const { return m_missing; }

signals:
    void submitted();

private:
    void updateRangeLabel();
    TlTextField* m_name;
    QString m_color;
    bool m_withColor;
    bool m_missing = false;
    std::optional<std::pair<QDate, QDate>> m_range;
    QList<QWidget*> m_swatches;
    class TlButton* m_dates = nullptr;
};

TlOverlayRoute* openRoadmapEditDialog(QWidget* context, const QString& title, const QString& name = {},
                                      const std::optional<QString>& color = std::nullopt, bool withColor = false,
                                      bool withDates = true);
QCoro::Task<std::optional<RoadmapEditResult>> showRoadmapEditDialog(QWidget* context, QString title, QString name = {},
                                                                     std::optional<QString> color = std::nullopt,
                                                                     bool withColor = false, bool withDates = true);

// The statuses of a project in their board order; editable: move up and down, edit, add.
class DeskStatusesList : public QWidget {
    Q_OBJECT
public:
    DeskStatusesList(Container& container, QString projectId, bool editable, QWidget* parent = nullptr);
    ~DeskStatusesList() override;
    // Moves the status at `index` by `step` places; nothing while a move runs.
    void move(int index, int step);
    // Opens the column sheet for a status (none: a new one) with the tasks of each column, loaded first so
    // that deleting a status in use counts its tasks.
    void openSheet(const std::optional<QString>& statusId);

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    bool m_editable;
    TlKeyedList<StatusOption, QWidget>* m_rows;  // one row per status, by id
    TlButton* m_add = nullptr;
    StateWatcher* m_watcher = nullptr;
    bool m_moving = false;
};

// The "Manage statuses" dialog; the route closes with no value.
TlOverlayRoute* showRoadmapStatusesDialog(QWidget* context, Container& container, const QString& projectId);

}  // namespace tallowen
