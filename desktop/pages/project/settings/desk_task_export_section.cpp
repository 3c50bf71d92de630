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
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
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
    return {l10n.ptxTaskExportStatusExpired(), TlTone::gray};
}

QCoro::Task<QUrl> fetchAddress(std::shared_ptr<TaskExportApi> api, QString projectId, QString jobId) {
    const QUrl url = co_await api->downloadUrl(projectId, jobId);
    if (!url.isValid() || !taskExportOpen(url)) throw UnknownException();
    co_return url;
}

}  // namespace

DeskTaskExportSection::DeskTaskExportSection(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskTaskExportSection::setIncluded(bool tasks, bool comments, bool files) {
    m_tasks = tasks, m_comments = comments, m_files = files;
    m_watcher->rebuild();
}

void DeskTaskExportSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<ExportJob>> jobs = m_watcher->watch(taskExportsProvider(m_projectId));
    QString focusName;
    if (QWidget* focus = focusWidget(); focus && isAncestorOf(focus)) focusName = focus->objectName();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_column->addWidget(psMuted(l10n.ptxTaskExportSectionDescription()));
    m_column->addWidget(psText(l10n.ptxTaskExportIncludeLabel(), 13.5, 700));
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
        row->setChecked(*option.flag);
        bool* flag = option.flag;
        connect(row, &PlanningCheckRow::toggled, this, [this, flag](bool on) {
            *flag = on;
            m_watcher->rebuild();
        });
        m_column->addWidget(row);
    }
    const bool any = m_tasks || m_comments || m_files;
    if (!any) m_column->addWidget(psMuted(l10n.ptxTaskExportSelectOne(), 12));
    m_export = new TlButton(l10n.ptxTaskExportStart(), TlButtonVariant::primary);
    m_export->setObjectName(QStringLiteral("export-start"));
    m_export->setCompact(true);
    m_export->setEnabled(any && !m_busy);
    m_export->setLoading(m_busy);
    connect(m_export, &TlButton::clicked, this, &DeskTaskExportSection::startExport);
    m_column->addWidget(m_export, 0, Qt::AlignLeft);
    m_column->addSpacing(8);
    m_column->addWidget(psText(l10n.ptxTaskExportHistoryTitle(), 13.5, 700));

    // A list that failed to load is unknown, not empty: the error with a retry.
    if (!jobs.hasValue() && jobs.hasError()) {
        auto* retry = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
        retry->setCompact(true);
        connect(retry, &TlButton::clicked, this, [this] { m_container.invalidate(*taskExportsProvider(m_projectId)); });
        m_column->addWidget(new PsNotice(TlTone::red, TlIcons::errorOutline, QString(),
                                         errorMessage(l10n, jobs.error()), retry));
    }
    const QList<ExportJob> list = jobs.hasValue() ? jobs.value() : QList<ExportJob>();
    if (list.isEmpty() && !jobs.hasError()) m_column->addWidget(psMuted(l10n.ptxTaskExportHistoryEmpty(), 13));
    const QLocale locale = psLocale(this);
    bool processing = false;
    for (const ExportJob& job : list) {
        processing = processing || job.isProcessing();
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(psText(job.included.isEmpty() ? QString(QChar(0x2014)) : job.included.join(QStringLiteral(", ")), 13.5, 600));
        QStringList parts;
        if (job.createdAt)
            parts.append(formatSkeleton(*job.createdAt, "yMMMd", locale) + QLatin1Char(' ') +
                         formatSkeleton(*job.createdAt, "jm", locale));
        if (job.status == QLatin1String(kExportFailed) && job.error) parts.append(*job.error);
        if (!parts.isEmpty()) texts->addWidget(psMuted(parts.join(QStringLiteral(" · ")), 12));
        line->addLayout(texts, 1);
        const StatusLook look = statusLook(l10n, job.status);
        line->addWidget(new TlPill(look.text, look.tone), 0, Qt::AlignVCenter);
        if (job.canDownload) {
            auto* get = new TlTextButton(l10n.deskFilesDownload());
            get->setObjectName(QStringLiteral("export-download-") + job.id);
            const QString id = job.id;
            connect(get, &TlTextButton::clicked, this, [this, id] { download(id); });
            line->addWidget(get, 0, Qt::AlignVCenter);
        }
        m_column->addWidget(row);
    }
    // Ask again every 5 s exactly while a job is being prepared.
    if (processing && !m_polling) {
        Container* container = &m_container;
        const QString projectId = m_projectId;
        m_polling = m_container.read(clockProvider)->repeating(5000, [container, projectId] {
            container->invalidate(*taskExportsProvider(projectId));
        });
    } else if (!processing && m_polling) {
        m_polling.reset();
    }
    if (!focusName.isEmpty())
        if (auto* again = findChild<QWidget*>(focusName); again && again->isEnabled()) again->setFocus(Qt::OtherFocusReason);
}

void DeskTaskExportSection::startExport() {
    if (m_busy || !(m_tasks || m_comments || m_files)) return;
    m_busy = true;
    m_watcher->rebuild();
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    auto api = container->read(taskExportApiProvider);
    // A queued export's list refresh and notice follow the request, also when the section was left meanwhile.
    const auto announceQueued = [container, projectId, messenger, l10n](const ExportResult& result) {
        if (result.isFile()) return;
        container->invalidate(*taskExportsProvider(projectId));
        messenger.success(l10n->ptxTaskExportAsyncQueued());
    };
    runFor(
        this, followedBy(api->create(projectId, m_comments, m_files, m_tasks), announceQueued),
        [this, messenger, l10n](const ExportResult& result) {
            if (result.isFile()) {
                runFor(this, deskSaveFile(this, *result.bytes, result.fileName.value_or(QStringLiteral("task-export.csv"))),
                       [messenger, l10n](bool saved) {
                           if (saved) messenger.success(l10n->ptxTaskExportSyncSuccessMessage());
                       });
            }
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
    runFor(this, fetchAddress(container->read(taskExportApiProvider), projectId, jobId), [](const QUrl&) {},
           [container, projectId, messenger, l10n](const AppException&) {
               messenger.show(l10n->ptxTaskExportDownloadExpired(), TlNoticeOptions{.kind = TlNoticeKind::error});
               container->invalidate(*taskExportsProvider(projectId));
           });
}

}  // namespace tallowen
