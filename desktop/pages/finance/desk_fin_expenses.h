#pragma once
// "/finance/expenses": the fixed costs on the team's tasks across its projects, paged by the service, and
// the dialog that adds an expense to a task (also opened by the toolbar's New menu).
#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/finance/data/project_finance.h"

namespace tallowen {

class TlButton;
class TlComboField;
class TlLabel;
class TlTextField;

class DeskFinExpensesPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinExpensesPage(Container& container, QWidget* parent = nullptr);
    // Opens the add-expense dialog; after an expense was added the list shows its first page again.
    void addExpense();
    TlDataTable<FinanceFixedCostRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskPaging paging() const { return m_paging; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    DeskPaging m_paging;
    TlDataTable<FinanceFixedCostRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// A project, one of its tasks and an amount to add to the task's fixed cost; closes with true once added. Once
// the amount is added the expenses are read again and `added` runs, also when the dialog was closed meanwhile.
class DeskAddExpenseDialog : public QWidget {
    Q_OBJECT
public:
    explicit DeskAddExpenseDialog(Container& container, std::function<void()> added = {}, QWidget* parent = nullptr);
    // The typed amount when it is a number above 0 in the locale's marks.
    std::optional<double> value() const;
    int amountDecimals() const { return m_amountDecimals; }
    void save();
    TlComboField* projectField() const { return m_projects; }
    TlComboField* taskField() const { return m_tasks; }
    TlTextField* amountField() const { return m_amount; }
    TlButton* submitButton() const { return m_submit; }
    TlLabel* taskNote() const { return m_taskNote; }

private:
    void rebuild();
    void updateState();
    void setAmountDecimals(int decimals);

    Container& m_container;
    std::function<void()> m_added;
    StateWatcher* m_watcher;
    std::optional<QString> m_projectId;
    std::optional<QString> m_taskId;
    std::optional<FinanceExpenseTasks> m_tasksValue;
    bool m_saving = false;
    TlComboField* m_projects;
    TlComboField* m_tasks;
    TlLabel* m_taskNote;
    TlTextField* m_amount;
    int m_amountDecimals = -1;
    TlButton* m_cancel;
    TlButton* m_submit;
};

// An amount above 0 typed in the locale's marks ("12,5" and "12.5" in English); none otherwise.
std::optional<double> expenseAmount(const QString& text, const QString& localeTag);

QCoro::Task<bool> showAddExpenseDialog(QWidget* context, Container& container, std::function<void()> added = {});

}  // namespace tallowen
