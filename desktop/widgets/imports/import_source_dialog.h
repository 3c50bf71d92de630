#pragma once
// Creating a project by importing it from another tool: pick the tool, connect to it (typed credentials, or
// the consent page in the browser for Asana), pick the workspace and the project or board, name the new
// project and start. The run creates the project and hands the job to the service; the job's progress is
// followed after the dialog closed, and its end is announced as a notice.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/imports/data/imports_api.h"


namespace tallowen {

class TlComboField;

class ConsentWait;
class Container;
class ImportWizardSteps;
class TaskDialogFrame;
class TlButton;
class TlLabel;
class TlSurface;
class TlSwitchRow;
class TlTextField;

// Opens an address in the external browser (the scope's browser opener); only web addresses leave the client.
bool importOpenBrowser(Container& container, const QUrl& address);

// The review of the source's field mapping: given the dialog, the action that stores an edited list on the
// job, the list to edit and the source's name, it gives the saved list, or none when nothing was saved. The
// list the action stored is the import's once it landed, whatever the review gives (it may be dismissed while
// its save runs).
using ImportFieldReview = std::function<QCoro::Task<std::optional<QList<ImportFieldMapping>>>(
    QWidget* context, std::function<QCoro::Task<>(QList<ImportFieldMapping>)> save, QList<ImportFieldMapping> fields,
    QString sourceName)>;

class ImportSourceDialog : public QWidget {
    Q_OBJECT
public:
    // Without `review` the field mapping entry shows the automatic mapping and opens nothing.
    ImportSourceDialog(Container& container, ImportFieldReview review = {}, QWidget* parent = nullptr);
    ~ImportSourceDialog() override;

    enum class Field { trelloKey, trelloToken, mondayToken, jiraDomain, jiraEmail, jiraToken, projectName };

    // A tile of the choice step: only the live sources (Asana, Jira) open their connect step.
    void choose(ImportSource source);
    void back();
    void connectSource();
    void chooseWorkspace(const QString& id);
    void chooseItem(const QString& id);
    void setField(Field field, const QString& text);
    void setImportMembers(bool on);
    void setImportAttachments(bool on);
    void reviewFields();
    void startImport();

    std::optional<ImportSource> source() const { return m_source; }
    bool isSelecting() const { return m_selecting; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& errorLine() const { return m_error; }
    const std::optional<QString>& jobId() const { return m_job; }
    const QList<ImportSourceItem>& workspaces() const { return m_workspaces; }
    QList<ImportSourceItem> visibleItems() const;
    const std::optional<QString>& selectedWorkspace() const { return m_workspace; }
    const std::optional<QString>& selectedItem() const { return m_item; }
    QString field(Field field) const;
    const std::optional<QList<ImportFieldMapping>>& reviewedMapping() const { return m_mapping; }
    TlButton* primaryButton() const { return m_primary; }
    TlButton* backButton() const { return m_back; }
    TlButton* cancelButton() const { return m_cancel; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<QString> job();
    void run(std::function<QCoro::Task<>()> action);
    void connectedWith(QList<ImportSourceItem> items, QList<ImportSourceItem> workspaces = {});
    void prefillName();
    // Shows the current step with the dialog's values; each step's page is made once and kept.
    void refresh();
    void updateButtons();

    // The controls of a source's connect step and of its select step, handed the values on each pass.
    struct ConnectPage {
        TlLabel* hint = nullptr;  // Asana: what the browser step does, or that it is waited for
        QList<std::pair<Field, TlTextField*>> inputs;
    };
    struct SelectPage {
        TlComboField* workspace = nullptr;  // Asana only
        TlComboField* item = nullptr;
        TlTextField* name = nullptr;
        TlSwitchRow* members = nullptr;
        TlSwitchRow* attachments = nullptr;
        TlSurface* mapping = nullptr;
        TlLabel* mappingSubtitle = nullptr;
    };
    QWidget* chooseStep();
    QWidget* connectStep(ImportSource source);
    QWidget* selectStep(ImportSource source);
    void showConnect(const ConnectPage& page);
    void showSelect(ImportSource source, const SelectPage& page);
    TlTextField* fieldInput(Field field, const QString& hint, bool secret, std::function<void()> submit);

    Container& m_container;
    ImportFieldReview m_review;
    TaskDialogFrame* m_frame;
    ImportWizardSteps* m_steps;
    QHash<int, ConnectPage> m_connectPages;  // by source
    QHash<int, SelectPage> m_selectPages;
    TlLabel* m_errorLabel;
    TlButton* m_back;
    TlButton* m_cancel;
    TlButton* m_primary;
    ConsentWait* m_wait;

    std::optional<ImportSource> m_source;
    std::optional<QString> m_job;
    bool m_selecting = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    QString m_fields[7];
    QList<ImportSourceItem> m_workspaces;
    QList<ImportSourceItem> m_items;
    std::optional<QString> m_workspace;
    std::optional<QString> m_item;
    QString m_token;  // the credential handed to the service with the source reference; memory only
    bool m_importMembers = true;
    bool m_importAttachments = false;
    std::optional<QList<ImportFieldMapping>> m_mapping;
};

// Shows the dialog; true once an import was started, false when it was cancelled or dismissed.
QCoro::Task<bool> showImportSourceDialog(QWidget* context, Container& container, ImportFieldReview review = {});

}  // namespace tallowen
