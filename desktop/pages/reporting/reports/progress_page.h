#pragma once
// Progress tracking ("/reporting/progress-tracking"): the team's projects with their completion, blocked
// tasks and delivery confidence, under five summary cards that filter by confidence, a search, a
// completion range and a blockers switch; server-sorted and paged. A row opens the project's insights.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "features/reporting/data/progress_report.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class ReportFigureCard;
class StateWatcher;
class TlChip;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;

class DeskRepProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRepProgressPage(Container& container, QWidget* parent = nullptr);
    ~DeskRepProgressPage() override;

    const ProgressQuery& query() const { return m_query; }
    // Replaces the query by `change` applied to it.
    void change(const std::function<ProgressQuery(const ProgressQuery&)>& change);
    // The project page a row opens: its insights tab.
    static QString rowLocation(const ProgressRow& row);

    TlLabel* title() const { return m_title; }
    // Total, on track, at risk, off track, not set; and the caption over them that names what they count.
    QList<ReportFigureCard*> cards() const { return m_cards; }
    TlLabel* cardsCaption() const { return m_cardsCaption; }
    DeskSearchField* search() const { return m_search; }
    DeskMenuChip* rangeChip() const { return m_range; }
    TlChip* blockersChip() const { return m_blockers; }
    TlDataTable<ProgressRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    TlLabel* archivedNote() const { return m_note; }
    QWidget* stateView() const;

private:
    void rebuild();
    void updateColumns();

    Container& m_container;
    ProgressQuery m_query;
    TlAnswer<ProgressQuery, ProgressReport> m_answer;
    QString m_columnsFor;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlLabel* m_cardsCaption;
    QList<ReportFigureCard*> m_cards;
    DeskSearchField* m_search;
    DeskMenuChip* m_range;
    TlChip* m_blockers;
    QWidget* m_area;
    TlStateLayout* m_stack;
    TlDataTable<ProgressRow>* m_table;
    DeskPager* m_pager;
    TlLabel* m_note;
};

}  // namespace tallowen
