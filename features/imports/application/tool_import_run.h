#pragma once
// Importing a project from another tool (Asana, Jira, Trello, Monday): the run that creates the project and
// configures, feeds and commits the service's import job; the wait for the Asana consent given in the
// browser; and the watches that follow committed jobs until they end, for the signed-in user and team.
//
// The credentials of a run live in memory only: the records here have no text form, and nothing here logs
// them.
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/json/json_map.h"
#include "core/state/state.h"
#include "core/utils/clock.h"
#include "features/imports/data/imports_api.h"

namespace tallowen {

class Container;

// The pause between two progress polls of a committed job, and the most polls a watch makes.
inline constexpr qint64 importPollEvery = 5000;
inline constexpr int kImportMaxPolls = 360;
// The Asana consent: asked every 2 seconds, given up after 120 seconds.
inline constexpr qint64 kConsentPollEvery = 2000;
inline constexpr qint64 kConsentWaitLimit = 120000;

QString importSourceDisplayName(ImportSource source);

// The checks of the Jira form before anything is sent, in this order: all three given (after trimming; the
// domain as `jiraDomainOf` reads it), an e-mail address with a dot after its "@", a host of two or more
// labels of lower-case letters, digits and inner hyphens. The trimmed values come back with the result.
enum class JiraCheck { ok, required, emailInvalid, domainInvalid };
struct JiraCredentialCheck {
    JiraCheck result = JiraCheck::required;
    QString domain;
    QString email;
    QString token;
};
JiraCredentialCheck checkJiraCredentials(const QString& domain, const QString& email, const QString& token);

// What the select step hands to the run.
struct ToolImportRequest {
    ImportSource source = ImportSource::asana;
    std::optional<QString> job;  // none: the run creates it once the project exists
    ImportSourceItem item;
    QString projectName;
    std::optional<QString> workspaceId;  // Asana
    QString token;                       // the credential token
    QString email;                       // Jira
    QString domain;                      // Jira, as `jiraDomainOf` gives it
    QString key;                         // Trello
    bool importMembers = true;
    bool importAttachments = false;
    std::optional<QList<ImportFieldMapping>> mapping;  // none: the service's automatic mapping
    QString noStatusText;  // the failure text when the team has no project status
};

struct ToolImportStarted {
    QString projectId;
    QString job;
};

// The project or board as the job's source is told it.
ImportSourceRef toolImportSource(const ToolImportRequest& request);
// The source reference handed over with the ingest: "provider" first, then what the service needs to read
// the source.
JsonMap toolImportReference(const ToolImportRequest& request);

// Creates the project, then (creating the job when the request has none) sets the job's target, options,
// source and mapping, ingests and commits, and invalidates the project lists. On a failure after the
// project was created the project is deleted again (that deletion's own failure ignored) and the failure
// is thrown on.
QCoro::Task<ToolImportStarted> runToolImport(Container& container, ToolImportRequest request);

// Waits for the Asana consent: every 2 seconds it asks, never while the previous question still waits, until
// a connection comes or more than 120 seconds have passed since `start`. A failing question is ignored.
class ConsentWait : public QObject {
    Q_OBJECT
public:
    using Check = std::function<QCoro::Task<std::optional<AsanaConnection>>()>;
    ConsentWait(Clock& clock, Check check, std::function<void(const AsanaConnection&)> connected,
                std::function<void()> timedOut, QObject* parent = nullptr);
    ~ConsentWait() override;

    // Starts again from now; a wait still running is dropped.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void tick();

    Clock& m_clock;
    Check m_check;
    std::function<void(const AsanaConnection&)> m_connected;
    std::function<void()> m_timedOut;
    TimerHandle m_timer;
    qint64 m_startedMs = 0;
    bool m_checking = false;
    // Tells a question still out which wait it belongs to.
    int m_round = 0;
};

// How a watch of a committed job ended.
struct ImportWatchOutcome {
    enum class End { succeeded, failed, gaveUp };
    End end = End::gaveUp;
    std::optional<QString> error;  // the service's text of a failed job
};

// The watches of committed import jobs. Each polls its job at once and then every `importPollEvery` until
// the job reports "success" or "failed", or for at most `kImportMaxPolls` polls; other statuses and failed
// polls go on polling. `stopAll` ends every watch silently.
class ImportWatches : public QObject {
    Q_OBJECT
public:
    using Poll = std::function<QCoro::Task<ImportProgress>(QString job)>;
    using Outcome = std::function<void(const ImportWatchOutcome&)>;

    explicit ImportWatches(Clock& clock);
    ~ImportWatches() override;

    void watch(const QString& job, Poll poll, Outcome outcome);
    void stopAll();
    int running() const;

private:
    QCoro::Task<> run(QPointer<QObject> owner, QString job, Poll poll, Outcome outcome);

    Clock& m_clock;
};

// The signed-in user and the active team; the watches end when either changes (sign-out, another user, a
// team switch).
extern const Provider<std::optional<QString>> importWatchScopeProvider;
TALLOWEN_EXTERN_PROVIDER(importWatchScopeProvider);
// The watches of the current user and team; every watch ends when the scope changes.
extern const Provider<std::shared_ptr<ImportWatches>> importWatchesProvider;
TALLOWEN_EXTERN_PROVIDER(importWatchesProvider);

}  // namespace tallowen
