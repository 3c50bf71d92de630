#pragma once
// The releases tab of a software project: the table of its releases with progress and confidence, the
// form that creates or edits one (and can fill a new one with work), the picker of work that can still
// go into a release, and the detail of one release with its work items and actions.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "features/releases/data/releases_api.h"

class QStackedLayout;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;
class TlTextArea;
class TlTextField;
template <class Row>
class TlDataTable;
template <class T>
class AsyncValue;

// A target day for display: "–" when absent or unreadable, else the "yMMMd" date of `locale`.
QString releaseDateText(const std::optional<QString>& text, const QLocale& locale);
// The label and text colour of a confidence.
struct ReleaseConfidenceLook {
    QString label;
    TlColorRole color = nullptr;
};
ReleaseConfidenceLook releaseConfidenceLook(const AppLocalizations& l10n, ReleaseConfidence confidence);
// Story points with at most one decimal in the marks of `locale` ("2.5", "2,5" in German, "3"), "–" when
// absent.
QString releasePointsText(const std::optional<double>& points, const QLocale& locale = QLocale::c());

// What the form sends: the trimmed name, the trimmed description (none when blank) and the target day.
struct ReleaseDraft {
    QString name;
    std::optional<QString> description;
    std::optional<QString> targetDate;
    bool operator==(const ReleaseDraft&) const = default;
};
// None when the trimmed name is empty (nothing is sent).
std::optional<ReleaseDraft> releaseDraftFrom(const QString& name, const QString& description,
                                             const std::optional<QDate>& target);

class DeskReleases : public QWidget {
    Q_OBJECT
public:
    DeskReleases(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                 QWidget* parent = nullptr);
    ~DeskReleases() override;

    // Opens the form (none: a new release); a saved release reloads the list.
    void openForm(const std::optional<ProjectRelease>& release);
    // Opens the detail of a release; the list reloads when it closes.
    void openDetail(const ProjectRelease& release);

    TlDataTable<ProjectRelease>* table() const { return m_table; }
    TlButton* newButton() const { return m_new; }

private:
    void rebuild();
    void showState(QWidget* view);
    void reload();

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_subtitle = nullptr;
    TlButton* m_new = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_stateView = nullptr;
    TlDataTable<ProjectRelease>* m_table = nullptr;
    QList<ProjectRelease> m_shown;
};

// The form that creates (no release given) or edits a release; it closes with the saved release's id.
class DeskReleaseForm : public QWidget {
    Q_OBJECT
public:
    DeskReleaseForm(Container& container, QString projectId, std::optional<ProjectRelease> release,
                    const QList<ProjectRelease>& releases, QWidget* parent = nullptr);
    ~DeskReleaseForm() override;

    TlTextField* nameField() const { return m_name; }
    TlTextArea* descriptionField() const { return m_description; }
    TlButton* saveButton() const { return m_save; }
    TlButton* addWorkButton() const { return m_addWork; }
    QWidget* workRow() const { return m_workRow; }
    std::optional<QDate> targetDay() const { return m_target; }
    void setTargetDay(const std::optional<QDate>& day);
    const QStringList& pickedWork() const { return m_picked; }
    void setPickedWork(const QStringList& ids);
    bool isSaving() const { return m_saving; }
    void save();

private:
    void pickTarget();
    void pickWork();
    void showPicked();
    void setSaving(bool saving);

    Container& m_container;
    QString m_projectId;
    std::optional<ProjectRelease> m_release;
    std::optional<QDate> m_target;
    QStringList m_picked;
    bool m_saving = false;
    bool m_tried = false;
    TlTextField* m_name;
    TlButton* m_targetField;
    TlTextArea* m_description;
    QWidget* m_workRow = nullptr;
    TlButton* m_addWork = nullptr;
    TlLabel* m_pickedCount = nullptr;
    TlIconButton* m_clear = nullptr;
    TlButton* m_save;
    TlButton* m_cancel;
};

// The work that can still go into a release, with a box per item; closes with the picked ids in the
// order they were picked.
class DeskWorkPicker : public QWidget {
    Q_OBJECT
public:
    DeskWorkPicker(Container& container, QString projectId, const QStringList& picked, QWidget* parent = nullptr);
    ~DeskWorkPicker() override;

    const QStringList& picked() const { return m_picked; }
    void setPicked(const QString& id, bool picked);
    TlButton* addButton() const { return m_add; }

private:
    void load();
    void showItems(const QList<ReleaseItem>& items);
    void showArea(QWidget* view);

    Container& m_container;
    QString m_projectId;
    QStringList m_picked;
    QVBoxLayout* m_areaLayout;
    QWidget* m_areaView = nullptr;
    TlButton* m_add;
};

// One release with its work items and the actions on it; it closes with nothing.
class DeskReleaseDetail : public QWidget {
    Q_OBJECT
public:
    DeskReleaseDetail(Container& container, QString projectId, QString releaseId, bool mayManage,
                      std::function<void(const ProjectRelease&)> edit, std::function<void(const QString&)> openTask,
                      QWidget* parent = nullptr);
    ~DeskReleaseDetail() override;

    // The detail's writes, one at a time: while one runs the others do nothing.
    void markReleased();
    void addWork();
    void remove(const ReleaseItem& item);
    bool isWriting() const { return m_writing; }
    void reload();
    TlButton* markButton() const { return m_mark; }
    TlButton* addWorkButton() const { return m_addWork; }
    TlIconButton* editButton() const { return m_edit; }
    QWidget* itemsArea() const { return m_itemsHost; }

private:
    void rebuild();
    // Its steps: the release, the header, the items' view and each item's row.
    std::optional<ProjectRelease> findRelease(const AppLocalizations& l10n,
                                              const AsyncValue<QList<ProjectRelease>>& releases);
    void showHeader(const AppLocalizations& l10n, const std::optional<ProjectRelease>& release);
    QWidget* itemsView(const AppLocalizations& l10n, const AsyncValue<QList<ReleaseItem>>& items, bool released);
    QWidget* itemRow(const AppLocalizations& l10n, const ReleaseItem& item, bool released);
    void closeDetail();
    void setWriting(bool writing, TlButton* button);
    // What a write of the detail changed, read again: the releases and this release's items.
    std::function<void()> reloadOf() const;

    Container& m_container;
    QString m_projectId;
    QString m_releaseId;
    bool m_mayManage;
    std::function<void(const ProjectRelease&)> m_editRelease;
    std::function<void(const QString&)> m_openTask;
    std::optional<ProjectRelease> m_release;
    int m_openCount = 0;
    bool m_closing = false;
    bool m_writing = false;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_pill = nullptr;
    TlLabel* m_title = nullptr;
    TlIconButton* m_edit = nullptr;
    TlLabel* m_percent = nullptr;
    TlLabel* m_description = nullptr;
    TlButton* m_addWork = nullptr;
    QVBoxLayout* m_itemsLayout = nullptr;
    QWidget* m_itemsHost = nullptr;
    QWidget* m_itemsView = nullptr;
    QWidget* m_headerRow = nullptr;
    TlButton* m_mark = nullptr;
};

// The dialogs as the tab opens them.
void showReleaseForm(QWidget* context, Container& container, QString projectId, std::optional<ProjectRelease> release,
                     QList<ProjectRelease> releases);
QCoro::Task<std::optional<QStringList>> showWorkPicker(QWidget* context, Container& container, QString projectId,
                                                       QStringList picked);

}  // namespace tallowen
