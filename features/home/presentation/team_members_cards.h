#pragma once
// The compact Home's team card (a few people of the active team, "View all" for the rest) and the team
// sheet: the whole team, searchable, loaded 30 at a time while it scrolls.
//
//   auto* card = new TeamMembersWidget(container, invite);   // `invite` empty: the member may not invite
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/clock.h"
#include "features/home/data/home_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskSearchField;
class HomeSectionBase;
class StateWatcher;
class TlLabel;
class TlListCard;
class TlStatePart;
class TlTextButton;

class TeamMembersSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr int kSearchDelayMs = 300;
    static constexpr int kLoadAheadPx = 400;

    // Where the pages come from: HomeApi.teamMembers unless another source is given (the gallery's).
    using Pager = std::function<QCoro::Task<TeamPage>(int limit, int page, QString search)>;

    explicit TeamMembersSheet(Container& container, Pager pager = {}, QWidget* parent = nullptr);
    ~TeamMembersSheet() override;

    // Asks for the next page unless one is on its way or every page is in.
    void loadMore();
    // What the search field does on every change: the search runs 300 ms after the last one.
    void searchChanged(const QString& text);

    const QList<TeamPerson>& people() const { return m_people; }
    QString query() const { return m_query; }
    int pagesLoaded() const { return m_pages; }
    std::optional<qint64> total() const { return m_total; }
    bool isLoading() const { return m_loading; }
    bool hasError() const { return bool(m_error); }
    // "people", "error", "noMatch" or "loading".
    QString face() const { return m_face; }
    QString subtitle() const;
    DeskSearchField* searchField() const { return m_search; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QCoro::Task<> load(int generation, int page, std::optional<QString> search);
    void render();
    void checkNearEnd();

    Container& m_container;
    Pager m_pager;
    QList<TeamPerson> m_people;
    QString m_query;
    int m_pages = 0;
    std::optional<qint64> m_total;
    bool m_loading = false;
    std::exception_ptr m_error;
    int m_generation = 0;
    TimerHandle m_debounce;
    TlLabel* m_subtitle;
    DeskSearchField* m_search;
    QVBoxLayout* m_area;
    QWidget* m_faceWidget = nullptr;
    QString m_face;
    QScrollArea* m_scroll = nullptr;
    TlListCard* m_list = nullptr;
    TlStatePart* m_footer = nullptr;  // the next page's spinner or "Try again"
    int m_rowsShown = 0;
};

// Opens the team sheet (full height); `invite`, when given, is the sheet's "Invite" button.
void showTeamMembersSheet(QWidget* context, Container& container, std::function<void()> invite);

class TeamMembersWidget : public QWidget {
    Q_OBJECT
public:
    TeamMembersWidget(Container& container, std::function<void()> invite, QWidget* parent = nullptr);
    ~TeamMembersWidget() override;
    HomeSectionBase* section() const { return m_section; }
    TlLabel* countLabel() const { return m_count; }
    // The "View all" row (null while every person is listed).
    QWidget* viewAllRow() const { return m_viewAll; }

private:
    QWidget* build(const TeamPage& page);

    Container& m_container;
    std::function<void()> m_invite;
    StateWatcher* m_watcher = nullptr;
    HomeSectionBase* m_section = nullptr;
    TlLabel* m_count = nullptr;
    QWidget* m_viewAll = nullptr;
};

}  // namespace tallowen
