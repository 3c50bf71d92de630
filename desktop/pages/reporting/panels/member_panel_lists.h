#pragma once
// The list tabs of the member panel: the member's tasks in the period, the logged time by day and the
// changes to tasks by day. Each keeps its own small state (search, chosen project, billable flags) while
// it is shown; the panel passes a new key when the period changes.
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_button_base.h"
#include "features/reporting/data/member_report.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskSearchField;
class StateWatcher;
class TlStateLayout;
template <class Row>
class TlDataTable;

using MemberOpenTask = std::function<void(const QString& projectId, const QString& taskId)>;

// Whether a task row is listed for the search (trimmed, lower-case) and the filter.
bool memberTaskMatches(const MemberTaskRow& row, const QString& search, MemberTaskFilter filter);
// The label of an activity's attribute ("status" is "Status", "story_points" is "story points").
QString memberAttributeLabel(const class AppLocalizations& l10n, const QString& attribute);

// The day cards of the time-log and activity tabs; a click on an entry opens its task.
QWidget* memberTimeLogCard(QWidget* owner, const MemberTimeLogDay& day, const MemberOpenTask& openTask);
QWidget* memberActivityCard(QWidget* owner, const MemberActivityDay& day, const MemberOpenTask& openTask);

// One clickable entry of a day card: its parts wrap; Return and Space open it.
class ReportEntryLine : public TlButtonBase {
    Q_OBJECT
public:
    explicit ReportEntryLine(const QList<QWidget*>& parts, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A scrolling column of day cards, made as they scroll into view.
class ReportDayList : public QScrollArea {
    Q_OBJECT
public:
    using MakeCard = std::function<QWidget*(int index)>;
    explicit ReportDayList(QWidget* parent = nullptr);
    // `count` cards; those in view (and a screen below) are made now, the rest as they come near.
    void setCards(int count, MakeCard make);
    int madeCount() const { return int(m_cards.size()); }
    int cardCount() const { return m_count; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();

    QWidget* m_column;
    QList<QWidget*> m_cards;
    int m_count = 0;
    MakeCard m_make;
};

class MemberTasksTab : public QWidget {
    Q_OBJECT
public:
    MemberTasksTab(Container& container, const MemberReportKey& key, MemberTaskFilter filter,
                   std::function<void(MemberTaskFilter)> onFilter, MemberOpenTask openTask, QWidget* parent = nullptr);
    void setKey(const MemberReportKey& key);
    void setFilter(MemberTaskFilter filter);
    std::optional<QString> chosenProject() const { return m_project; }
    void chooseProject(const std::optional<QString>& projectId);
    DeskMenuChip* projectChip() const { return m_projectChip; }
    DeskMenuChip* filterChip() const { return m_filterChip; }
    DeskSearchField* search() const { return m_search; }
    TlDataTable<MemberTaskRow>* table() const { return m_table; }

private:
    void rebuild();

    Container& m_container;
    MemberReportKey m_key;
    MemberTaskFilter m_filter;
    std::function<void(MemberTaskFilter)> m_onFilter;
    MemberOpenTask m_openTask;
    QString m_searchText;
    std::optional<QString> m_project;
    StateWatcher* m_watcher;
    DeskSearchField* m_search;
    DeskMenuChip* m_projectChip;
    DeskMenuChip* m_filterChip;
    TlStateLayout* m_stack;
    TlDataTable<MemberTaskRow>* m_table;
    TlAnswer<MemberPeriodTasksKey, QList<MemberTaskRow>> m_answer;
};

class MemberTimeLogsTab : public QWidget {
    Q_OBJECT
public:
    MemberTimeLogsTab(Container& container, const MemberReportKey& key, MemberOpenTask openTask,
                      QWidget* parent = nullptr);
    void setKey(const MemberReportKey& key);
    void setBillable(bool billable, bool nonBillable);
    DeskMenuChip* billableChip() const { return m_chip; }
    ReportDayList* days() const { return m_days; }

private:
    void rebuild();

    Container& m_container;
    MemberReportKey m_key;
    MemberOpenTask m_openTask;
    bool m_billable = true;
    bool m_nonBillable = true;
    TlAnswer<MemberTimeLogsKey, QList<MemberTimeLogDay>> m_answer;
    std::optional<QList<MemberTimeLogDay>> m_built;  // the days the cards were made for
    StateWatcher* m_watcher;
    DeskMenuChip* m_chip;
    TlStateLayout* m_stack;
    ReportDayList* m_days;
};

class MemberActivityTab : public QWidget {
    Q_OBJECT
public:
    MemberActivityTab(Container& container, const MemberReportKey& key, MemberOpenTask openTask,
                      QWidget* parent = nullptr);
    void setKey(const MemberReportKey& key);
    ReportDayList* days() const { return m_days; }

private:
    void rebuild();

    Container& m_container;
    MemberReportKey m_key;
    MemberOpenTask m_openTask;
    TlAnswer<MemberReportKey, QList<MemberActivityDay>> m_answer;
    std::optional<QList<MemberActivityDay>> m_built;  // the days the cards were made for
    StateWatcher* m_watcher;
    TlStateLayout* m_stack;
    ReportDayList* m_days;
};

}  // namespace tallowen
