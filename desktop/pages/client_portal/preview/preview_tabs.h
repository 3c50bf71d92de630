#pragma once
// The Projects, Discussions, Approvals and Change Requests tabs of the preview as a client, drawn inside
// the portal's frame in the portal's theme. Read-only: their only controls open and close a project or a
// thread and filter the discussion list. What the service returns is what the user sees.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/client_portal/preview/preview_parts.h"
#include "features/portal/data/portal_preview_api.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlKeyedChildren;
class TlLabel;
class TlStatePart;

// A titled card of rows; the empty text shows only when there are no rows.
class DeskCpPreviewSection : public DeskCpPreviewBox {
    Q_OBJECT
public:
    DeskCpPreviewSection(const QString& title, const std::optional<QString>& emptyText, const QList<QWidget*>& rows,
                         QWidget* parent = nullptr);
    // The shown empty text, null when there is none.
    TlLabel* emptyLabel() const { return m_empty; }

private:
    TlLabel* m_empty = nullptr;
};

// A line of a section: the title over a muted subtitle, a trailing widget at the right. With an action
// the whole line is a button (Space and Return press it).
QWidget* deskCpPreviewLine(const QString& title, const std::optional<QString>& subtitle, QWidget* trailing = nullptr,
                           std::function<void()> onTap = {});

// A project as its card shows it: name, phase and status pills, progress, expected completion, shared
// counts and open items.
QWidget* deskCpPreviewProjectCard(const AppLocalizations& l10n, const QLocale& locale, const PreviewProject& project,
                                  std::function<void()> onTap = {});
QWidget* deskCpPreviewProjects(const AppLocalizations& l10n, const QLocale& locale, const QList<PreviewProject>& projects,
                               std::function<void(const QString& id)> open);
QWidget* deskCpPreviewApprovals(const AppLocalizations& l10n, const QLocale& locale,
                                const QList<PreviewApproval>& approvals);
QWidget* deskCpPreviewChangeRequests(const AppLocalizations& l10n, const QLocale& locale,
                                     const QList<PreviewChangeRequest>& requests);

// One project as the previewed user sees it: its card, milestones, tasks and files.
class DeskCpPreviewProjectDetail : public QWidget {
    Q_OBJECT
public:
    DeskCpPreviewProjectDetail(Container& container, PreviewProjectKey key, std::function<void()> back,
                               QWidget* parent = nullptr);
    // "loading", "error" or "content".
    const QString& form() const { return m_form; }

private:
    void rebuild();

    Container& m_container;
    PreviewProjectKey m_key;
    std::function<void()> m_back;
    StateWatcher* m_watcher;
    QWidget* milestoneSection(const AppLocalizations& l10n, const QLocale& locale, const PreviewProjectDetail& detail);
    QWidget* taskSection(const AppLocalizations& l10n, const QLocale& locale, const PreviewProjectDetail& detail);
    QWidget* fileSection(const AppLocalizations& l10n, const QLocale& locale, const PreviewProjectDetail& detail);

    QVBoxLayout* m_column;
    TlStatePart* m_state;
    TlKeyedChildren* m_parts;
    QString m_form;
    std::optional<PreviewProjectDetail> m_shown;
};

// What narrows the discussion list.
struct DeskCpThreadFilter {
    QString search;
    bool unreadOnly = false;
    std::optional<ThreadContextType> type;
};

// The threads list with its filters, or one thread open; the state lives as long as the tab.
class DeskCpPreviewDiscussions : public QWidget {
    Q_OBJECT
public:
    DeskCpPreviewDiscussions(QList<PreviewThread> threads, bool mayComment, QWidget* parent = nullptr);

    // The threads the filter keeps, in their order: unread only, one kind, and a search (trimmed, any case)
    // in the reference, project, context or any message's text.
    static QList<PreviewThread> filtered(const QList<PreviewThread>& threads, const DeskCpThreadFilter& filter);

    // New data for the same tab: the filters and the open thread stay (a thread gone closes).
    void setThreads(const QList<PreviewThread>& threads, bool mayComment);
    void setFilter(const DeskCpThreadFilter& filter);
    const DeskCpThreadFilter& filter() const { return m_filter; }
    void openThread(const std::optional<QString>& id);
    const std::optional<QString>& openThreadId() const { return m_open; }
    // The threads the list shows now.
    const QList<PreviewThread>& shownThreads() const { return m_shown; }

private:
    void showList();
    void showThread(const PreviewThread& thread);
    void fillRows();
    void clear();

    QList<PreviewThread> m_threads;
    bool m_mayComment;
    DeskCpThreadFilter m_filter;
    std::optional<QString> m_open;
    QList<PreviewThread> m_shown;
    QVBoxLayout* m_column;
    QWidget* m_rows = nullptr;
    TlKeyedChildren* m_rowParts = nullptr;     // the threads' rows, in m_rows
    TlKeyedChildren* m_threadParts = nullptr;  // the open thread's Back and messages
    QString m_threadId;                         // the thread m_threadParts shows
    DeskSearchField* m_search = nullptr;
    DeskSegmented* m_unread = nullptr;
    DeskMenuChip* m_typeChip = nullptr;
};

}  // namespace tallowen
