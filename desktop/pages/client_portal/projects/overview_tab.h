#pragma once
// The overview tab of a portal project: the client-facing information card (status, phase, progress and
// its source, dates, primary contact, summary, client uploads) saved in one write, and beside it the side
// cards: publishing an update with the latest updates under it, and the internal notes.
//
// Both take their values from the overview once, when first shown; later reloads renew only the update
// list and what comes from the workspace (its progress and dates), never what is being edited.
#include <QList>
#include <QString>
#include <QWidget>

#include "features/portal/data/portal_workspace_api.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpBody;
class DeskCpNotesEditor;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlSegmented;
class TlSwitchRow;
class TlTextField;

// A typed manual progress: digits only, limited to 0..100; anything else is 0.
int deskCpManualProgress(const QString& text);

class DeskCpInfoCard : public QWidget {
    Q_OBJECT
public:
    DeskCpInfoCard(Container& container, QString projectId, const ClientProjectOverview& overview,
                   QWidget* parent = nullptr);

    // The overview's workspace values (progress and dates) after a reload.
    void setAutomatic(const ClientProjectOverview& overview);

    // The edits, as the card's controls make them.
    void setStatus(ClientProjectStatus status);
    void setPhase(std::optional<QString> phase);
    void setProgressManual(bool manual);
    void setManualProgressText(const QString& text);
    void setContact(std::optional<QString> contact);
    void setSummary(const QString& html);
    void setUploads(bool allow);
    void setDate(bool start, const QString& day);
    void pickDate(bool start);
    void save();

    const ClientOverviewEdit& saved() const { return m_saved; }
    const ClientOverviewEdit& draft() const { return m_draft; }
    bool isDirty() const { return !(m_saved == m_draft); }
    bool isSaving() const { return m_saving; }
    TlButton* saveButton() const { return m_save; }
    QLineEdit* progressEdit() const;
    TlComboField* statusField() const { return m_status; }
    TlComboField* phaseField() const { return m_phase; }
    TlComboField* contactField() const { return m_contact; }
    TlButton* startButton() const { return m_start; }
    TlButton* endButton() const { return m_end; }

private:
    // The constructor's larger fields.
    QWidget* makeProgressField();
    QWidget* makeDatesField();
    void refresh();
    void refreshContacts();

    Container& m_container;
    QString m_id;
    ClientOverviewEdit m_saved;
    ClientOverviewEdit m_draft;
    double m_autoProgress = 0;
    std::optional<QString> m_autoStart;
    std::optional<QString> m_autoEnd;
    bool m_saving = false;
    StateWatcher* m_watcher;
    TlComboField* m_status;
    TlComboField* m_phase;
    TlSegmented* m_source;
    QWidget* m_manualBox;
    TlTextField* m_progress;
    TlLabel* m_manualHint;
    QWidget* m_autoBox;
    TlLabel* m_autoValue;
    TlLabel* m_autoHint;
    TlButton* m_start;
    TlButton* m_end;
    TlLabel* m_datesHint;
    TlComboField* m_contact;
    TlSwitchRow* m_uploads;
    TlButton* m_save;
};

class DeskCpSideCards : public QWidget {
    Q_OBJECT
public:
    DeskCpSideCards(Container& container, QString projectId, const ClientProjectOverview& overview,
                    QWidget* parent = nullptr);

    void setUpdates(const QList<PortalProjectUpdate>& updates);
    void setUpdateText(const QString& html);
    void setNotes(const QString& html);
    void publish();
    void saveNotes();

    // Whether the update can be published: something besides blanks written and no publish running.
    bool canPublish() const;
    const QString& notes() const { return m_notes; }
    const QString& savedNotes() const { return m_savedNotes; }
    TlButton* publishButton() const { return m_publish; }
    TlButton* saveNotesButton() const { return m_saveNotes; }
    DeskCpNotesEditor* updateEditor() const { return m_updateEditor; }
    // The shown updates, in order.
    QList<QWidget*> updateRows() const;

private:
    void newUpdateEditor();
    void refresh();

    Container& m_container;
    QString m_id;
    QString m_update;
    QString m_notes;
    QString m_savedNotes;
    bool m_publishing = false;
    bool m_savingNotes = false;
    QList<PortalProjectUpdate> m_updates;
    QVBoxLayout* m_editorHolder;
    DeskCpNotesEditor* m_updateEditor = nullptr;
    TlButton* m_publish;
    QVBoxLayout* m_list;
    TlButton* m_saveNotes;
};

// The tab: loading rows, the error with its retry, or the two columns.
class DeskCpProjectOverview : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectOverview(Container& container, QString projectId, QWidget* parent = nullptr);
    DeskCpInfoCard* infoCard() const { return m_info; }
    DeskCpSideCards* sideCards() const { return m_side; }
    DeskCpBody* body() const { return m_body; }

private:
    void rebuild();

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    DeskCpBody* m_body;
    QWidget* m_columns;
    DeskCpInfoCard* m_info = nullptr;
    DeskCpSideCards* m_side = nullptr;
};

}  // namespace tallowen
