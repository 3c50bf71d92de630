#pragma once
// The files tab of one portal project (staff side): every file of the project's portal, filtered by
// category, with each row's category and client visibility changed in place, downloads of any version,
// uploads of new files and of new versions, and a file's version history.
//
// The tab keeps no list of its own: it watches the project's files and invalidates every files list after
// a change, so each filter of each project reloads. One category or visibility change runs at a time.
#include <QList>
#include <QString>
#include <QWidget>
#include <QCoroTask>
#include <functional>
#include <optional>

#include "core/utils/picked_file.h"
#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_workspace_api.h"

namespace tallowen {

class AppLocalizations;
class AsyncValueViewBase;
template <class T>
class AsyncValueView;
class Container;
class DeskCpBody;
class StateWatcher;
class TlButton;
class TlComboField;
class TlIconButton;
class TlLabel;
class TlProgressBar;
class TlSwitchRow;
template <class Row>
class TlDataTable;

// The eight file categories in the order every category list shows them; the text is the wire value.
const QList<QString>& deskCpFileCategories();
// The localised label of a category; any value that is none of the first seven reads as "Other".
QString deskCpCategoryName(const AppLocalizations& l10n, const QString& category);
// What the upload dialog says about a file it cannot take.
QString deskCpUploadProblemText(const AppLocalizations& l10n, UploadProblem problem);

class DeskCpProjectFiles : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectFiles(Container& container, const PortalProject& project, QWidget* parent = nullptr);
    // Another project, or the same one read anew: the list follows its id, the filter stays.
    void setProject(const PortalProject& project);

    // None: all categories.
    const std::optional<QString>& filter() const { return m_filter; }
    void setFilter(const std::optional<QString>& category);
    bool isBusy() const { return m_busy; }

    // Opens the address of the file's version (the current one without a version) in the browser; only a
    // web address is handed to the system, and a refused or failed opening is an error notice.
    void download(const QString& fileId, std::optional<int> version = std::nullopt);
    // The upload dialog for a new file (none) or a new version of `file`.
    void upload(const std::optional<PortalFile>& file = std::nullopt);
    void showHistory(const PortalFile& file);
    // A row's choices, as its controls send them. A category the file has already (a category the tab
    // does not know counts as "Other") sends nothing; whether a change started.
    bool chooseCategory(const PortalFile& file, const QString& category);
    void setClientVisible(const PortalFile& file, bool visible);

    TlComboField* filterField() const { return m_filterField; }
    TlButton* uploadButton() const { return m_uploadButton; }
    TlDataTable<PortalFile>* table() const { return m_table; }
    DeskCpBody* body() const { return m_body; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void setColumns();
    void applyBusy();
    void makeFilterField();
    // Runs a row's change; `control` ("category:<id>", "visible:<id>") keeps the focus and shows `value`.
    void run(QCoro::Task<> action, QString control = {}, QString value = {});
    PortalFile shownFile(const PortalFile& file) const;

    Container& m_container;
    PortalProject m_project;
    std::optional<QString> m_filter;
    bool m_busy = false;
    QString m_busyControl;
    QString m_busyValue;
    QWidget* m_toolbar = nullptr;
    TlComboField* m_filterField = nullptr;
    TlButton* m_uploadButton = nullptr;
    TlLabel* m_intro = nullptr;
    TlDataTable<PortalFile>* m_table = nullptr;
    DeskCpBody* m_body = nullptr;
    StateWatcher* m_watcher = nullptr;
};

// The upload dialog: a new file of the project (no file given) or a new version of `file`. It closes with
// true once the upload finished; a failed upload keeps it open with what was chosen.
class DeskCpUploadDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpUploadDialog(Container& container, const PortalProject& project, std::optional<PortalFile> file,
                       QWidget* parent = nullptr);

    // Asks the file picker for a file; the first one picked replaces the chosen one, none changes nothing.
    void choose();
    // Takes `file` as chosen (what the picker gives).
    void setChosen(const PickedFile& file);
    void upload();
    // None without a chosen file.
    std::optional<UploadProblem> problem() const;

    const std::optional<PickedFile>& chosen() const { return m_file; }
    qint64 chosenSize() const { return m_size; }
    const QString& category() const { return m_category; }
    bool shareNow() const { return m_shareNow; }
    double progress() const { return m_progress; }
    bool isUploading() const { return m_uploading; }
    TlButton* chooseButton() const { return m_chooseButton; }
    TlButton* uploadButton() const { return m_uploadButton; }
    TlButton* cancelButton() const { return m_cancel; }
    TlLabel* problemLabel() const { return m_problemLabel; }
    TlComboField* categoryField() const { return m_categoryField; }
    TlSwitchRow* shareRow() const { return m_shareRow; }
    TlProgressBar* progressBar() const { return m_progressBar; }

signals:
    // The share of the file sent so far, from 0 when the upload starts.
    void progressed(double fraction);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Container& m_container;
    PortalProject m_project;
    std::optional<PortalFile> m_target;
    std::optional<PickedFile> m_file;
    qint64 m_size = 0;
    QString m_category = QStringLiteral("Deliverable");
    bool m_shareNow = false;
    double m_progress = 0;
    bool m_uploading = false;
    TlButton* m_chooseButton = nullptr;
    TlLabel* m_problemLabel = nullptr;
    TlComboField* m_categoryField = nullptr;
    TlSwitchRow* m_shareRow = nullptr;
    TlProgressBar* m_progressBar = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_uploadButton = nullptr;
};

// A file's versions in the service's order, each with its download button (which hands the version
// number to `onDownload`). The versions are read anew each time the dialog opens.
class DeskCpHistoryDialog : public QWidget {
    Q_OBJECT
public:
    DeskCpHistoryDialog(Container& container, const PortalFile& file, std::function<void(int)> onDownload,
                        QWidget* parent = nullptr);

    AsyncValueViewBase* view() const;
    // The download buttons of the versions shown, in their order.
    const QList<TlIconButton*>& downloadButtons() const { return m_downloads; }
    // The subtitle line of a version: who, when, the approval that covers it, those present joined by " · ".
    static QString subtitle(const AppLocalizations& l10n, const PortalFileVersion& version);

private:
    void fill(QWidget* list, const QList<PortalFileVersion>& versions);

    Container& m_container;
    QString m_fileId;
    std::function<void(int)> m_onDownload;
    AsyncValueView<QList<PortalFileVersion>>* m_view = nullptr;
    QList<TlIconButton*> m_downloads;
    StateWatcher* m_watcher = nullptr;
};

}  // namespace tallowen
