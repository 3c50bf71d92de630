/*
 * Starts exports from three include flags and shows the jobs of a project with their status and
 * download. rebuild() is the one place that turns flags, m_busy and the watched job list into
 * widgets; handlers change a field and ask the watcher to rebuild, or invalidate the list
 * provider. startExport() either saves a returned file or refreshes the list for a queued job, and
 * rebuild() starts or stops the polling timer from what the list holds. Callbacks that must work
 * after the section is gone capture the container and a messenger instead of the section.
 */
#include "desktop/pages/project/settings/desk_task_export_section.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/network/app_exception_text.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/projects/data/project_delivery_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

std::function<bool(const QUrl&)> taskExportOpen = [](const QUrl& url) {
    // Only web addresses leave the client.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) return false;
    return QDesktopServices::openUrl(url);
};

namespace {

struct StatusLook {
    QString text;
    TlTone tone;
};

StatusLook statusLook(const AppLocalizations& l10n, const QString& status) {
    if (status == QLatin1String(kExportProcessing)) return {l10n.ptxTaskExportStatusProcessing(), TlTone::blue};
    if (status == QLatin1String(kExportReady)) return {l10n.ptxTaskExportStatusReady(), TlTone::green};
    if (status == QLatin1String(kExportFailed)) return {l10n.ptxTaskExportStatusFailed(), TlTone::red};
    // Whatever is not processing, ready or failed ends up here, so a status unknown to this client
    // also reads as expired.
    return {l10n.ptxTaskExportStatusExpired(), TlTone::gray};
}

// The parameters are taken by value because the coroutine is still suspended after its caller has
// returned; references could dangle by then. The shared pointer likewise keeps the API object
// alive until the answer arrives.
QCoro::Task<QUrl> fetchAddress(std::shared_ptr<TaskExportApi> api, QString projectId, QString jobId) {
    const QUrl url = co_await api->downloadUrl(projectId, jobId);
    // An invalid address and one that could not be opened both become an exception, so download()
    // handles them in the same place as a failed request.
    if (!url.isValid() || !taskExportOpen(url)) throw UnknownException();
    co_return url;
}

}  // namespace

// One prepared export: what it holds, when, its status and, when ready, the download.
class DeskExportJobRow : public QWidget {
public:
    // Builds an empty row; setJob() fills it and is called again when the job changes.
    explicit DeskExportJobRow(DeskTaskExportSection* section) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = psText(QString(), tlTextRoles().bodyStrong);
        texts->addWidget(m_title);
        m_meta = psMuted(QString(), tlTextRoles().caption);
        texts->addWidget(m_meta);
        line->addLayout(texts, 1);
        m_pill = new TlPill(QString(), TlTone::gray);
        line->addWidget(m_pill, 0, Qt::AlignVCenter);
        m_download = new TlTextButton(tlCatalogue(section).deskFilesDownload());
        // m_id is read at the click and not when connecting, since it is still empty here. The
        // button is the sender and belongs to the row, so the connection ends with the row and the
        // captured pointer isn't used afterwards.
        connect(m_download, &TlTextButton::clicked, section, [this, section] { section->download(m_id); });
        line->addWidget(m_download, 0, Qt::AlignVCenter);
    }

    // Every part is set anew on each call, including visibility, so nothing of an earlier state
    // remains when a job moves from processing to ready or failed.
    void setJob(const ExportJob& job, const AppLocalizations& l10n, const QLocale& locale) {
        m_id = job.id;
        // A job that names no contents shows a dash, so the title line never becomes blank.
        m_title->setText(job.included.isEmpty() ? QString(QChar(0x2014)) : job.included.join(QStringLiteral(", ")));
        QStringList parts;
        if (job.createdAt)
            parts.append(formatSkeleton(*job.createdAt, "yMMMd", locale) + QLatin1Char(' ') +
                         formatSkeleton(*job.createdAt, "jm", locale));
        // The error joins the line only for a failed job that has one: with a creation time it
        // reads "<date> <time> · <error>", without one just "<error>". With neither, the line is
        // hidden.
        if (job.status == QLatin1String(kExportFailed) && job.error) parts.append(*job.error);
        m_meta->setText(parts.join(QStringLiteral(" · ")));
        m_meta->setVisible(!parts.isEmpty());
        const StatusLook look = statusLook(l10n, job.status);
        m_pill->setLabel(look.text);
        m_pill->setTone(look.tone);
        m_download->setObjectName(QStringLiteral("export-download-") + job.id);
        // The job's own canDownload decides, not the status shown in the pill.
        m_download->setVisible(job.canDownload);
    }

private:
    QString m_id;
    TlLabel* m_title;
    TlLabel* m_meta;
    TlPill* m_pill;
    TlTextButton* m_download;
};

DeskTaskExportSection::DeskTaskExportSection(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(psMuted(l10n.ptxTaskExportSectionDescription(), tlTextRoles().caption));
    column->addWidget(psText(l10n.ptxTaskExportIncludeLabel(), tlTextRoles().heading));
    // Ties each checkbox to the member it switches. The pointers go into this object's own fields,
    // so they stay valid as long as the connections made below.
    const struct {
        QString label;
        bool* flag;
        const char* name;
    } options[] = {{l10n.deskTemplateTasksTitle(), &m_tasks, "export-tasks"},
                   {l10n.ptxTaskExportIncludeComments(), &m_comments, "export-comments"},
                   {l10n.filesTitle(), &m_files, "export-files"}};
    for (const auto& option : options) {
        auto* row = new PlanningCheckRow(option.label);
        row->setObjectName(QString::fromLatin1(option.name));
        // Copied out of the option because the array ends with the constructor, while the handler
        // runs later.
        bool* flag = option.flag;
        connect(row, &PlanningCheckRow::toggled, this, [this, flag](bool on) {
            *flag = on;
            // m_watcher is assigned only at the end of the constructor, but the handler reads it
            // through the section when a toggle arrives.
            m_watcher->rebuild();
        });
        column->addWidget(row);
        m_checks.append({row, flag});
    }
    m_selectOne = psMuted(l10n.ptxTaskExportSelectOne(), tlTextRoles().caption);
    column->addWidget(m_selectOne);
    m_export = new TlButton(l10n.ptxTaskExportStart(), TlButtonVariant::primary);
    m_export->setObjectName(QStringLiteral("export-start"));
    m_export->setCompact(true);
    connect(m_export, &TlButton::clicked, this, &DeskTaskExportSection::startExport);
    column->addWidget(m_export, 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(psText(l10n.ptxTaskExportHistoryTitle(), tlTextRoles().heading));
    m_state = new TlStatePart;
    column->addWidget(m_state);
    // Rows are keyed by job id, so a refreshed list updates the row of a known job instead of
    // making a new one. The last argument places the rows below the state view, at the end of the
    // column.
    m_jobs = new TlKeyedList<ExportJob, DeskExportJobRow>(
        column, [](const ExportJob& job) { return job.id; }, [this](const ExportJob&) { return new DeskExportJobRow(this); },
        [this](DeskExportJobRow* row, const ExportJob& job) { row->setJob(job, tlCatalogue(this), tlLocale(this)); },
        column->count());
    // Created after all widgets, because the first rebuild() right below already uses the checks,
    // the button, the state view and the job list.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskTaskExportSection::setIncluded(bool tasks, bool comments, bool files) {
    m_tasks = tasks, m_comments = comments, m_files = files;
    m_watcher->rebuild();
}

void DeskTaskExportSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Reading through the watcher ties the section to the provider: the invalidations made by
    // polling, retry, a queued export or a failed download lead back into rebuild().
    const AsyncValue<QList<ExportJob>> jobs = m_watcher->watch(taskExportsProvider(m_projectId));
    // The flags are the source and the checkboxes follow, which is how setIncluded() reaches them.
    for (const auto& [row, flag] : std::as_const(m_checks)) row->setChecked(*flag);
    const bool any = m_tasks || m_comments || m_files;
    m_selectOne->setVisible(!any);
    m_export->setEnabled(any && !m_busy);
    m_export->setLoading(m_busy);

    // A list that failed to load is unknown, not empty: the error with a retry.
    const QList<ExportJob> list = jobs.hasValue() ? jobs.value() : QList<ExportJob>();
    // Only an error without a value replaces the list. If earlier jobs are still held, they stay
    // visible and the error is not shown.
    if (!jobs.hasValue() && jobs.hasError()) {
        const QString message = errorMessage(l10n, jobs.error());
        // The message is part of the key, so a different error counts as a different view.
        m_state->showView(QStringLiteral("error:") + message, [this, &l10n, message] {
            auto* retry = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
            retry->setCompact(true);
            connect(retry, &TlButton::clicked, this, [this] { m_container.invalidate(*taskExportsProvider(m_projectId)); });
            return new PsNotice(TlTone::red, TlIcons::errorOutline, QString(), message, retry);
        });
    } else if (list.isEmpty()) {
        m_state->showView(QStringLiteral("empty"), [&l10n] { return psMuted(l10n.ptxTaskExportHistoryEmpty(), tlTextRoles().body); });
    } else {
        m_state->clear();
    }
    m_jobs->setValues(list);
    bool processing = false;
    for (const ExportJob& job : list) processing = processing || job.isProcessing();
    // Ask again every 5 s exactly while a job is being prepared.
    if (processing && !m_polling) {
        // The timer callback gets the container and a copied id, so it doesn't depend on the
        // section.
        Container* container = &m_container;
        const QString projectId = m_projectId;
        m_polling = m_container.read(clockProvider)->repeating(5000, [container, projectId] {
            container->invalidate(*taskExportsProvider(projectId));
        });
    } else if (!processing && m_polling) {
        m_polling.reset();
    }
}

void DeskTaskExportSection::startExport() {
    // The button is disabled in both cases, but this method is public and can be called without
    // it.
    if (m_busy || !(m_tasks || m_comments || m_files)) return;
    m_busy = true;
    m_watcher->rebuild();
    Container* container = &m_container;
    const QString projectId = m_projectId;
    // Taken while the section still exists, so that notices can be shown after it was left.
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    auto api = container->read(taskExportApiProvider);
    // A queued export's list refresh and notice follow the request, also when the section was left meanwhile.
    const auto announceQueued = [container, projectId, messenger, l10n](const ExportResult& result) {
        // A returned file adds no job to the list, and its notice has to wait until it has been
        // saved.
        if (result.isFile()) return;
        container->invalidate(*taskExportsProvider(projectId));
        messenger.success(l10n->ptxTaskExportAsyncQueued());
    };
    // create() is given comments, files, tasks, while setIncluded() takes tasks, comments, files.
    // All are bools, so the compiler doesn't notice a swap. announceQueued is attached to the
    // request itself; the handlers below are bound to the section.
    runFor(
        this, followedBy(api->create(projectId, m_comments, m_files, m_tasks), announceQueued),
        [this, messenger, l10n](const ExportResult& result) {
            if (result.isFile()) {
                runFor(this, deskSaveFile(this, *result.bytes, result.fileName.value_or(QStringLiteral("task-export.csv"))),
                       [messenger, l10n](bool saved) {
                           // False means that nothing was saved, so no success is announced.
                           if (saved) messenger.success(l10n->ptxTaskExportSyncSuccessMessage());
                       });
            }
            // m_busy covers the request alone; the save started above goes on by itself.
            m_busy = false;
            m_watcher->rebuild();
        },
        [this, messenger, l10n](const AppException&) {
            messenger.show(l10n->ptxTaskExportFailedMessage(), TlNoticeOptions{.kind = TlNoticeKind::error});
            m_busy = false;
            m_watcher->rebuild();
        });
}

void DeskTaskExportSection::download(const QString& jobId) {
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    // The success handler is empty because fetchAddress() has already opened the address.
    runFor(this, fetchAddress(container->read(taskExportApiProvider), projectId, jobId), [](const QUrl&) {},
           [container, projectId, messenger, l10n](const AppException&) {
               messenger.show(l10n->ptxTaskExportDownloadExpired(), TlNoticeOptions{.kind = TlNoticeKind::error});
               // Loads the jobs again after a failure, so the row shows the current status and
               // whether a download is still offered.
               container->invalidate(*taskExportsProvider(projectId));
           });
}

}  // namespace tallowen

#include "moc_desk_task_export_section.cpp"
