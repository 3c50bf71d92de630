#pragma once
// The portal's discussion threads, staff side ("/client-portal/discussions", one thread's route, and one
// project's discussions tab): a searchable, filterable list of threads page by page beside the selected
// thread, a button that starts a new client-visible discussion, and a reload on each new portal message
// while the page is shown.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_button_base.h"
#include "desktop/navigation/desk_route_page.h"
#include "features/portal/data/portal_discussions_api.h"

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlPill;
class TlTween;

// "Project", "Task", "File", "Approval", "Change request".
QString discussionTypeName(const AppLocalizations& l10n, ThreadContextType type);

// One thread of the list: the unread dot, organization and subject with the time of the last message, the
// reference and project, the last message (a lock before an internal one; the attachments' count when it
// has no text), and "Hidden" when the client cannot see the thread. Up and Down ask for the tile before or
// after it.
class DeskCpThreadTile : public TlButtonBase {
    Q_OBJECT
public:
    DeskCpThreadTile(PortalThread thread, bool selected, QDateTime now, QWidget* parent = nullptr);
    void setThread(const PortalThread& thread, QDateTime now);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const PortalThread& thread() const { return m_thread; }
    // The three lines as drawn (for tests and assistive technology).
    QString titleLine() const;
    QString referenceLine() const;
    QString messageLine() const;
    bool showsLock() const { return m_thread.last.isInternal; }
    TlPill* hiddenPill() const { return m_hidden; }

    QSize sizeHint() const override;
    void accessibleState(QAccessible::State& state) const override;

signals:
    void step(int by);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void syncTexts();

    PortalThread m_thread;
    QDateTime m_now;
    bool m_selected;
    TlTween* m_fill;
    TlPill* m_hidden;
};

class DeskCpDiscussionsPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    // With `projectId` only that project's threads are listed and the page has no title of its own.
    DeskCpDiscussionsPage(Container& container, std::optional<QString> projectId = std::nullopt,
                          std::optional<QString> threadId = std::nullopt, QWidget* parent = nullptr);

    // A thread id other than the last one given selects that thread; the same one keeps the selection.
    void setThreadId(std::optional<QString> threadId);
    void setRoute(const DeskRouteMatch& match) override;

    const std::optional<QString>& selected() const { return m_selected; }
    void select(std::optional<QString> threadId);
    const ThreadQuery& query() const { return m_query; }
    void setSearch(const QString& text);
    void setUnreadOnly(bool unreadOnly);
    void setTypeFilter(std::optional<ThreadContextType> type);
    void setPage(int page);
    // Opens the new discussion dialog; a started thread is selected.
    void startDiscussion();

    // What the list area shows: "loading", "error", "empty" or "list".
    const QString& listForm() const { return m_form; }
    QList<DeskCpThreadTile*> tiles() const { return m_tiles; }
    // Shown only for more than one page.
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* searchField() const { return m_search; }
    DeskSegmented* unreadSwitch() const { return m_unread; }
    DeskMenuChip* typeChip() const { return m_typeChip; }
    QWidget* threadView() const { return m_view; }
    QWidget* listEmptyView() const { return m_empty; }
    // Reloads the list and the open thread (what a new portal message does).
    void reload();

private:
    void rebuild();
    void showTiles(const QList<PortalThread>& items);
    void syncTabStop();
    void showThread();
    void updateTypeChip();
    void changed();

    Container& m_container;
    std::optional<QString> m_projectId;
    std::optional<QString> m_threadId;
    std::optional<QString> m_selected;
    std::optional<QString> m_shownThread;
    std::optional<QString> m_tabStop;  // the tile the arrows reached last
    ThreadQuery m_query;
    TlAnswer<ThreadQuery, ThreadPage> m_answer;
    QString m_form;
    StateWatcher* m_watcher;
    DeskSearchField* m_search;
    DeskSegmented* m_unread;
    DeskMenuChip* m_typeChip;
    QStackedWidget* m_listStack;
    QWidget* m_errorHolder;
    QWidget* m_empty = nullptr;
    QWidget* m_emptyHolder;
    QScrollArea* m_scroll;
    QVBoxLayout* m_tileColumn;
    QList<DeskCpThreadTile*> m_tiles;
    DeskPager* m_pager;
    QVBoxLayout* m_threadHolder;
    QWidget* m_view = nullptr;
};

}  // namespace tallowen
