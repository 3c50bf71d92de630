#pragma once
// The spreadsheet import wizard: pick a CSV file, say which column holds what, map the file's status
// values and people, look over the summary and start the import job. Opened with a project it imports
// into that project; without one it first creates a project of the name the member gives.
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/imports/application/csv_import_rules.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
struct ImportChoice;
class ImportMappingRow;
class ImportWizardSteps;
class StateWatcher;
class TaskDialogFrame;
class TlButton;
class TlKeyedChildren;
class TlLabel;
class TlSwitchRow;
class TlTextField;
template <class Value, class Child>
class TlKeyedList;
struct CsvCreatedStatuses;
struct CsvFileRead;

class ImportTasksDialog : public QWidget {
    Q_OBJECT
public:
    ImportTasksDialog(Container& container, std::optional<QString> projectId, QWidget* parent = nullptr);
    ~ImportTasksDialog() override;

    // Opens the file picker and reads the first picked file.
    void pick();
    // Checks the first step and moves forward.
    void next();
    // Moves through the current step list by `by` steps.
    void go(int by);
    void runImport();
    // The member's choice for a column ("" leaves it out), for a status value, and for a person's e-mail.
    void setColumnField(const QString& header, const QString& field);
    void setStatusTarget(const QString& value, const QString& target);
    // What the new-status dialog gives for a value: the status to create, which becomes its target.
    void chooseNewStatus(const QString& value, const CsvNewStatus& status);
    void setEmail(const QString& person, const QString& email);
    void setAddPeople(bool on);
    void setProjectName(const QString& name);
    // Takes a file read, as `pick` does once the file was read.
    void takeFile(const CsvFileRead& read);

    int step() const { return m_step; }
    QList<int> steps() const;
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& errorLine() const { return m_error; }
    const std::optional<QString>& fileName() const { return m_fileName; }
    const CsvOrderedMap& columns() const { return m_columns; }
    const CsvOrderedMap& statusMapping() const { return m_statusMapping; }
    const QStringList& statusValues() const { return m_statusValues; }
    const QStringList& people() const { return m_people; }
    const QHash<QString, QString>& emails() const { return m_emails; }
    QString projectName() const;
    TlButton* primaryButton() const { return m_primary; }
    TlButton* backButton() const { return m_back; }
    TlButton* cancelButton() const { return m_cancel; }

private:
    // The watcher's pass: watches what the steps read of the project, then refreshes.
    void rebuild();
    // Shows the current step with the dialog's values; each step's page is made once and kept.
    void refresh();
    void updateButtons();
    void derive();
    // Whether the file step's values let the wizard go on; sets the error line when not.
    bool fileStepReady();
    void askNewStatus(const QString& value);
    QStringList statusChoices();
    // The drop-down entries of a status value: none, the project's statuses, a status to be made, a new one.
    QList<ImportChoice> statusEntries(const QString& value);
    QWidget* fileStep();
    QWidget* statusesStep();
    QWidget* peopleStep();
    QWidget* reviewStep();
    void showFile();
    void showStatuses();
    void showPeople();
    void showReview();
    void showStepper();

    Container& m_container;
    std::optional<QString> m_projectId;
    StateWatcher* m_watcher;
    TaskDialogFrame* m_frame;
    ImportWizardSteps* m_steps;
    QWidget* m_stepper;
    QList<int> m_stepperShown;  // the steps and the current one the stepper shows
    // The kept controls of the steps.
    TlButton* m_choose = nullptr;
    TlLabel* m_fileLabel = nullptr;
    QWidget* m_mapping = nullptr;  // what the file step shows once a file was read
    TlLabel* m_found = nullptr;
    TlTextField* m_nameField = nullptr;
    TlKeyedList<QString, ImportMappingRow>* m_columnRows = nullptr;
    TlKeyedList<QString, ImportMappingRow>* m_statusRows = nullptr;
    TlSwitchRow* m_addPeopleSwitch = nullptr;
    TlKeyedList<QString, ImportMappingRow>* m_peopleRows = nullptr;
    QVBoxLayout* m_summary = nullptr;
    QPointer<TlKeyedChildren> m_summaryLines;  // made with the review step, in m_summary
    QScrollArea* m_preview = nullptr;
    QList<QStringList> m_previewCells;  // the heads and the rows the preview shows
    TlLabel* m_errorLabel;
    TlButton* m_cancel;
    TlButton* m_back;
    TlButton* m_primary;
    QString m_name;
    std::optional<QString> m_csvText;
    std::optional<QString> m_fileName;
    std::optional<CsvTable> m_table;
    CsvOrderedMap m_columns;
    // Derived from the file and the column mapping once per change of either.
    QStringList m_statusValues;
    QStringList m_people;
    bool m_busy = false;
    bool m_reading = false;
    std::optional<QString> m_error;
    int m_step = csvStepFile;
    CsvOrderedMap m_statusMapping;
    QHash<QString, CsvNewStatus> m_newStatuses;
    QList<std::pair<QString, CsvNewStatus>> m_newStatusOrder;
    QHash<QString, QString> m_emails;
    bool m_addPeople = false;
    std::shared_ptr<CsvCreatedStatuses> m_created;
};

// Opens the wizard; true once an import was started.
QCoro::Task<bool> showImportTasksDialog(QWidget* context, Container& container,
                                        std::optional<QString> projectId = std::nullopt);

}  // namespace tallowen
