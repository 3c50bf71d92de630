#pragma once
// A project's rate card: one role per job title with the rate the project's costing uses and the members
// on it; roles are added, rated, removed and given members here, and an empty card is filled from an
// organisation template through the import dialog.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/finance/data/project_finance.h"
#include "features/project_members/data/project_member.h"

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlLabel;
class TlStatePart;
template <class Row>
class TlDataTable;

class DeskProjectRateCard : public QWidget {
    Q_OBJECT
public:
    DeskProjectRateCard(Container& container, QString projectId, QString currency, bool manDays, bool canEdit,
                        double hoursPerDay, std::function<void()> onChanged, QWidget* parent = nullptr);
    ~DeskProjectRateCard() override;
    // What the finance tab knows of the project now.
    void setProject(QString currency, bool manDays, bool canEdit, double hoursPerDay);

    // The rate shown and edited for a role: its man-day rate in a man-day project, else its hourly rate.
    double rateOf(const RateCardRole& role) const;
    // Saves the typed rate of a role when it differs from the rate the field was last written with and from
    // the role's rate now. While a save of that role runs, the number waits and is sent once it lands.
    void saveRate(const QString& roleId);
    void addRole();
    void deleteRole(const QString& roleId);
    void assign(const QString& roleId);
    void openImport();
    // After a change: reads the card again and tells the finance tab.
    void changed();

    TlDataTable<RateCardRole>* table() const { return m_table; }
    QLineEdit* rateField(const QString& roleId) const;
    TlButton* importButton() const { return m_import; }
    TlButton* addButton() const { return m_add; }
    QWidget* limitedNotice() const { return m_limited; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void updateTable(const QList<RateCardRole>& roles);
    QWidget* rateCell(const RateCardRole& role, QWidget* reuse);
    QWidget* membersCell(const RateCardRole& role);
    std::optional<RateCardRole> roleOf(const QString& roleId) const;
    void sendRate(const QString& roleId, double value);
    // The number left to send once the role's running save lands, taken out of the waiting ones.
    std::optional<double> takeNext(const QString& roleId);
    QCoro::Task<> runSaveRate(QString roleId, double value);
    // Shows `value` in the role's field, which then stands for it.
    void writeRate(const QString& roleId, double value);
    // Whether the role's field holds what the person typed and the card has not stored yet.
    bool holdsEdit(const QString& roleId) const;

    Container& m_container;
    QString m_projectId;
    QString m_currency;
    bool m_manDays;
    bool m_canEdit;
    double m_hoursPerDay;
    std::function<void()> m_onChanged;
    StateWatcher* m_watcher;
    QList<RateCardRole> m_roles;
    QList<ProjectMember> m_members;
    // Each role's rate field, kept while the card lives (not rebuilt by a reload), and the rate it was last
    // written with: a field whose number reads as that rate is untouched.
    QHash<QString, QPointer<QLineEdit>> m_fields;
    QHash<QString, double> m_written;
    // The rate being sent for a role (one save per role at a time), and the later one left in the field
    // meanwhile, sent once that save lands.
    QHash<QString, double> m_sending;
    QHash<QString, double> m_next;
    QString m_columnsKey;
    // Where rate fields wait while no cell shows them.
    QPointer<QWidget> m_parking;
    QStackedWidget* m_stack;
    TlStatePart* m_errorState;
    QWidget* m_limited = nullptr;
    TlDataTable<RateCardRole>* m_table = nullptr;
    TlLabel* m_rateHeader = nullptr;
    QWidget* m_buttons = nullptr;
    TlButton* m_import = nullptr;
    TlButton* m_add = nullptr;
};

// Puts a member on a role or takes it off (`on`), when the card read now does not already say so.
QCoro::Task<> toggleMember(QPointer<DeskProjectRateCard> self, Container& container, QString projectId, QString roleId,
                           QString memberId, bool on);

// Fills an empty rate card from an organisation template: true when it imported. `imported` runs once the import
// landed, also when the dialog was closed meanwhile.
QCoro::Task<bool> showImportRateCard(QWidget* context, Container& container, QString projectId, QString currency,
                                     bool manDays, bool hasRoles, double hoursPerDay, std::function<void()> imported = {});

// The import dialog's roles: those with a job title, at the rates the project receives.
QList<ImportedRateRole> importedRoles(const QList<RateTemplateRole>& roles, bool manDays, double hoursPerDay,
                                      const QString& currency = QString());

}  // namespace tallowen
