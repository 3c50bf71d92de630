#pragma once
// Every template of the member's team as cards: the service's built-in project templates, the team's
// library of project templates and its task templates. "/projects/templates" shows all three under tabs;
// "/settings/project-templates" and "/settings/task-templates" show one kind without tabs. A search filters
// the cards by name; each card's menu starts its kind's actions (use, preview, edit, rename, share,
// duplicate, delete), each with its notice and a reload of the list.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"

class QScrollArea;
class QStackedWidget;

namespace tallowen {

class Container;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlLabel;
class TlIconButton;
class TlStatePart;
class ProjectTemplate;
class TaskTemplateSummary;

enum class DeskTemplatesOnly { project, task };

// One entry of a card's menu.
struct TemplateCardAction {
    QString label;
    TlIcon icon;
    std::function<void()> run;
    bool checked = false;
    bool destructive = false;
};

// What one card shows, derived again on every build.
struct TemplateCardData {
    QString key;  // the template's id within its tab
    QString title;
    TlIcon icon;
    std::optional<QString> color;  // hex; none: the primary colour
    QString subtitle;
    QList<TemplateCardAction> actions;
    std::function<void()> tap;
};

// A card: the tinted tile with the icon, the title, the menu button when there are actions, and the
// subtitle. Taps (click, Space, Return) only when the card has a tap action.
class DeskTemplateCard : public QWidget {
    Q_OBJECT
public:
    explicit DeskTemplateCard(TemplateCardData data, QWidget* parent = nullptr);
    const TemplateCardData& data() const { return m_data; }
    TlIconButton* menuButton() const { return m_more; }
    // Opens the menu (or closes it when open); the menu widget, or null when closed.
    QWidget* toggleMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TemplateCardData m_data;
    QColor m_color;
    TlIconButton* m_more = nullptr;
};

// The subtitle of a built-in template: "12 tasks · 3 phases".
QString builtInTemplateSubtitle(const class AppLocalizations& l10n, int tasks, int phases);
// Whether a template of `name` is shown for the search text (blank: every one).
bool templateMatches(const QString& name, const QString& search);

class DeskTemplatesPage : public QWidget {
    Q_OBJECT
public:
    enum class Tab { builtIn, project, task };

    DeskTemplatesPage(Container& container, std::optional<DeskTemplatesOnly> only = std::nullopt,
                      QWidget* parent = nullptr);
    ~DeskTemplatesPage() override;

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString searchText() const { return m_search; }
    DeskSearchField* searchField() const { return m_searchField; }
    DeskSegmented* tabs() const { return m_tabs; }
    // The cards built now (those in view).
    QList<DeskTemplateCard*> cards() const;
    // The cards' data of the current tab and search.
    const QList<TemplateCardData>& cardData() const { return m_cards; }
    // The state or empty view in the grid's place, or null.
    QWidget* stateView() const;
    // Whether an action of the template `key` runs now.
    bool isRunning(const QString& key) const { return m_running.contains(key); }

private:
    class Grid;

    void rebuild();
    void setSearch(const QString& text);
    void showState(const QString& key, const std::function<QWidget*()>& make);
    QList<TemplateCardData> builtInCards(const QList<ProjectTemplate>& list);
    QList<TemplateCardData> libraryCards(const QList<ProjectTemplate>& list);
    QList<TemplateCardData> taskCards(const QList<TaskTemplateSummary>& list);
    QString datedSubtitle(const std::optional<QString>& scope, const std::optional<QDateTime>& createdAt) const;
    QWidget* stepsView(const QString& title, const QStringList& steps) const;
    QWidget* emptyText(const QString& text) const;

    void useBuiltIn(const ProjectTemplate& templ);
    void copyBuiltIn(const ProjectTemplate& templ);
    void previewLibrary(const ProjectTemplate& templ);
    void useLibrary(const ProjectTemplate& templ);
    void editLibrary(const ProjectTemplate& templ);
    void renameLibrary(const ProjectTemplate& templ);
    void editTask(const TaskTemplateSummary& templ);
    void share(const QString& key, bool shared, std::function<QCoro::Task<void>(QString scope)> setScope);
    void duplicate(const QString& key, std::function<QCoro::Task<void>()> action);
    void remove(const QString& key, const QString& name, std::function<QCoro::Task<void>()> action);
    void open(const QString& projectId);
    // Runs one request with its notices; a second action on the same template waits until it ends.
    void run(const QString& key, QCoro::Task<void> action, std::optional<QString> done,
             std::function<void()> after = {});

    Container& m_container;
    std::optional<DeskTemplatesOnly> m_only;
    Tab m_tab;
    QString m_search;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    DeskSegmented* m_tabs = nullptr;
    QWidget* m_searchSlot = nullptr;
    DeskSearchField* m_searchField = nullptr;
    QStackedWidget* m_stack = nullptr;
    Grid* m_grid = nullptr;
    QWidget* m_stateHolder = nullptr;
    TlStatePart* m_state = nullptr;
    QList<TemplateCardData> m_cards;
    QSet<QString> m_running;
};

}  // namespace tallowen
