#pragma once
// The finance tab of a project: the budget overview over the task costs grouped by status, priority or
// phase, with expandable sub-tasks, the inline fixed cost, the budget dialog, the settings and cost
// breakdown panels and the export; and the project's rate card beside it. The billable filter opens on
// billable tasks and then on the one last chosen for the project (kept in the preferences), and the
// overview says which tasks its figures count.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "core/widgets/tl_sheet.h"
#include "features/finance/data/project_finance.h"

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskProjectRateCard;
class DeskSidePanel;
class FinanceApi;
class StateWatcher;
class TlButton;
class TlComboField;
class TlIconButton;
class TlKeyedChildren;
class TlLabel;
class TlStatePart;
class TlTabBar;
class TlTextField;
template <class Row>
class TlDataTable;

// One line of the task cost table: a task at its depth (0 for a task of its group).
struct FinanceTableEntry {
    int level = 0;
    FinanceTaskRow task;
};

class DeskProjectFinance : public QWidget {
    Q_OBJECT
public:
    enum class Tab { finance, rateCard };

    DeskProjectFinance(Container& container, QString projectId, std::function<void(const QString&)> onOpenTask,
                       QWidget* parent = nullptr);
    ~DeskProjectFinance() override;

    void setTab(Tab tab);
    Tab tab() const { return m_tab; }
    void setGroup(FinanceGroup group);
    void setBillable(FinanceBillable billable);
    ProjectFinanceKey key() const;
    // Folds every row and reads the task costs again.
    void reload();
    // Shows or hides a row's sub-tasks (loading them the first time).
    void toggleRow(const QString& taskId);
    void toggleSection(const QString& groupId);
    // Opens the fixed-cost editor on a row (when the row may be edited), and commits it.
    void startEditing(const QString& taskId);
    void commitFixed();
    void openSettings();
    void openBreakdown(const QString& taskId);
    void editBudget();
    void exportSheet();

    bool canEdit() const;
    const QSet<QString>& expanded() const { return m_expanded; }
    std::optional<QString> editingTask() const { return m_editing; }
    TlDataTable<FinanceTableEntry>* table() const { return m_table; }
    // The overview's value texts, in the card's order.
    QList<TlLabel*> figureValues() const { return m_figureValues; }
    // The line over the figures that says which tasks they count.
    TlLabel* countedLine() const { return m_counted; }
    // The open fixed-cost editor, as its row in view shows it.
    QLineEdit* fixedEditor() const;
    // The decimals the fixed-cost editor takes: the project currency's.
    int fixedDecimals() const;
    DeskProjectRateCard* rateCard() const { return m_rateCard; }
    DeskSidePanel* settingsPanel() const { return m_settingsPanel; }
    DeskSidePanel* breakdownPanel() const { return m_breakdownPanel; }
    TlIconButton* settingsButton() const { return m_settingsButton; }
    // How many times the task costs were asked for again (tests of the realtime reload).
    int reloads() const { return m_reloads; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void rebuild();
    void updateOverview(const ProjectFinanceData& data, double budget, bool canEdit);
    void updateTable(const ProjectFinanceData& data, bool canEdit);
    void updatePanels(const ProjectFinanceData* data);
    QList<FinanceTableEntry> linesOf(const QList<FinanceTaskRow>& rows, int level) const;
    std::optional<FinanceTaskRow> findRow(const QString& taskId) const;
    QWidget* taskCell(const FinanceTableEntry& entry);
    QWidget* fixedCell(const FinanceTableEntry& entry, bool canEdit);
    QWidget* sectionHeader(const FinanceTaskGroup& group);
    QCoro::Task<> loadSubTasks(QString taskId);

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    StateWatcher* m_watcher;
    Tab m_tab = Tab::finance;
    FinanceGroup m_group = FinanceGroup::status;
    FinanceBillable m_billable = FinanceBillable::billable;
    bool m_settingsOpen = false;
    std::optional<QString> m_breakdownTask;
    QSet<QString> m_expanded;
    QHash<QString, QList<FinanceTaskRow>> m_subTasks;
    QSet<QString> m_collapsed;
    std::optional<QString> m_editing;
    // Bumped by every reload and key change, so a sub-task reply for rows no longer shown is dropped.
    int m_generation = 0;
    int m_reloads = 0;
    const ProjectFinanceData* m_shown = nullptr;
    std::optional<ProjectFinanceData> m_data;

    TlTabBar* m_tabs = nullptr;
    DeskMenuChip* m_groupChip = nullptr;
    DeskMenuChip* m_billableChip = nullptr;
    TlIconButton* m_settingsButton = nullptr;
    TlButton* m_exportButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_financeStack = nullptr;
    QWidget* m_loading = nullptr;
    TlStatePart* m_errorState = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_limited = nullptr;
    TlLabel* m_noBudget = nullptr;
    TlLabel* m_counted = nullptr;
    QList<QWidget*> m_figures;
    QList<TlLabel*> m_figureValues;
    QWidget* m_figureFlow = nullptr;  // lays the figures out in rows
    TlIconButton* m_budgetEdit = nullptr;
    QStackedWidget* m_tableStack = nullptr;
    TlDataTable<FinanceTableEntry>* m_table = nullptr;
    QHash<QString, QPointer<QWidget>> m_sectionHeaders;
    QWidget* m_rateHolder = nullptr;
    QVBoxLayout* m_rateLayout = nullptr;
    TlStatePart* m_rateState = nullptr;
    QPointer<DeskProjectRateCard> m_rateCard;
    QPointer<DeskSidePanel> m_settingsPanel;
    QPointer<DeskSidePanel> m_breakdownPanel;
    QString m_breakdownShown;
    QString m_columnsKey;
};

// The budget and currency panel of the finance tab.
class DeskProjectFinanceSettings : public QWidget {
    Q_OBJECT
public:
    DeskProjectFinanceSettings(Container& container, QString projectId, QString currency, double budget,
                               double hoursPerDay, bool manDays, std::function<void()> onClose,
                               std::function<void()> onSaved, QWidget* parent = nullptr);
    // The values the tab gives now (the fields keep what the person typed).
    void setGiven(QString currency, double budget, double hoursPerDay, bool manDays);
    bool hasChanges() const;
    void save();
    TlTextField* budgetField() const { return m_budget; }
    TlComboField* currencyField() const { return m_currencyField; }
    TlButton* saveButton() const { return m_save; }
    TlLabel* methodLine() const { return m_method; }

private:
    std::optional<double> budgetValue() const;
    int budgetDecimals() const;
    void updateState();
    static QCoro::Task<> saveSettings(std::shared_ptr<FinanceApi> api, QString projectId, std::optional<double> budget,
                                      std::optional<QString> currency, QPointer<DeskProjectFinanceSettings> self,
                                      std::function<void()> saved);

    Container& m_container;
    QString m_projectId;
    QString m_givenCurrency;
    double m_givenBudget;
    double m_hoursPerDay;
    bool m_manDays;
    std::function<void()> m_onClose;
    std::function<void()> m_onSaved;
    QString m_currency;
    bool m_saving = false;
    TlTextField* m_budget;
    TlComboField* m_currencyField;
    TlLabel* m_methodName;
    TlLabel* m_method;
    TlButton* m_cancel;
    TlButton* m_save;
};

// What one task has cost, by role and member.
class DeskTaskCostBreakdown : public QWidget {
    Q_OBJECT
public:
    DeskTaskCostBreakdown(Container& container, QString taskId, QString currency, std::function<void()> onClose,
                          QWidget* parent = nullptr);
    TlLabel* title() const { return m_title; }
    // "loading", "error" or "content".
    QString form() const { return m_form; }
    QWidget* body() const { return m_body; }

private:
    void rebuild();

    Container& m_container;
    QString m_taskId;
    QString m_currency;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    QWidget* overviewCard(const TaskCostBreakdownData& data);
    QWidget* membersPart(const TaskCostBreakdownData& data);

    QVBoxLayout* m_bodyLayout;
    TlStatePart* m_state;
    QScrollArea* m_scroll;
    TlKeyedChildren* m_parts;
    QWidget* m_body = nullptr;
    QString m_form;
    std::optional<TaskCostBreakdownData> m_shown;
};

// The budget dialog's reading of a typed amount: a number of 0 or more in the locale's marks, else none.
std::optional<double> financeTypedAmount(const QString& text, const QString& localeTag);

}  // namespace tallowen
