/*
 * Takes the member from choosing a source, through connecting to it, to picking the project to
 * import, and then starts the import. The current step is not stored as such: it follows from
 * m_source (none means choosing) and m_selecting (set means picking, otherwise connecting).
 * Handlers change these members and then call refresh(), which carries the state over to the
 * widgets. Network steps are coroutines whose outcome returns through runFor or runDialogWrite,
 * with m_busy set meanwhile so that the handlers ignore further steps. The steps of one import
 * share the server job that job() creates on first need, and the Asana connection arrives through
 * m_wait instead of through the coroutine that started it. Work that must outlast the dialog, such
 * as storing a mapping or watching a running import, holds copies of what it uses.
 */
#include "desktop/widgets/imports/import_source_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "features/imports/application/import_mapping_rules.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/widgets/imports/import_wizard_frame.h"
#include "features/auth/application/social_sign_in.h"
#include "features/imports/application/tool_import_run.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// Answers false without opening anything for a scheme other than http or https, so a file: address
// never reaches the opener. An empty opener function also gives false.
bool importOpenBrowser(Container& container, const QUrl& address) {
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")) return false;
    const BrowserOpener open = container.read(browserOpenerProvider);
    return open && open(address);
}

namespace {

constexpr TlIcon kTableIcon{0xe265};    // table_chart
constexpr TlIcon kSourceChevronIcon{0xe5cc};  // chevron_right
constexpr int kDialogWidth = 560;
// Two tiles of 260 and the grid's gap of 12 make 532, which stays under the 560 given to the
// frame. Widening the tiles means checking that sum again.
constexpr int kTileWidth = 260;
// The example hints of the Jira form, the same in every language.
const char* const kJiraSiteExample = "your-company.atlassian.net";
const char* const kJiraEmailExample = "you@company.com";

// The colour is passed as a role, a pointer to a member of TlColors, and not as a fixed colour
// value. Labels are made through here so that the steps share the same defaults: body style, with
// wrapping.
TlLabel* text(const QString& value, TlColorRole colour, const TlTextStyle& style = tlTextRoles().body, bool wrap = true) {
    return importWizardText(value, colour, style, wrap);
}

TlLabel* fieldLabel(const QString& value) { return text(value, &TlColors::text2, tlTextRoles().captionStrong, false); }

// A tile of the choice step, and the field mapping entry: a bordered surface that acts as one button.
class BorderedSurface : public TlSurface {
public:
    BorderedSurface() : TlSurface(0.98, 12, &TlColors::shadowSm, nullptr) {}

protected:
    // Paints in three layers whose order matters: the fill, the border over its edge, and the ink
    // last so that the press feedback is not covered by the fill.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // A pen of width 1 is centred on its path. Moving the box in by half a pixel puts the line
        // in the middle of the outermost pixels; on the bare rect half of it would fall outside
        // the widget and be clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(tlRoundedPath(box, cornerRadius()), colors.surface);
        p.setPen(QPen(colors.border, 1));
        p.drawPath(tlRoundedPath(box, cornerRadius()));
        paintInk(p);
    }
};

// Holds the review (and what its closure captured) for as long as the review runs.
QCoro::Task<std::optional<QList<ImportFieldMapping>>> reviewWith(
    ImportFieldReview review, QPointer<QWidget> context, std::function<QCoro::Task<>(QList<ImportFieldMapping>)> save,
    QList<ImportFieldMapping> fields, QString sourceName) {
    // `review` is a by-value parameter, so it lives in this coroutine's frame until the await
    // ends, even when the caller's copy is gone. `context` is a QPointer and gives null if its
    // widget has been destroyed.
    std::optional<QList<ImportFieldMapping>> saved =
        co_await review(context.data(), std::move(save), std::move(fields), std::move(sourceName));
    co_return saved;
}

// Stores the reviewed list on the job, then hands it to `stored`: the import's dialog starts with it, whatever
// became of the review's dialog meanwhile.
QCoro::Task<> storeFields(std::shared_ptr<ImportsApi> api, QString job, QList<ImportFieldMapping> rows,
                          std::function<void(const QList<ImportFieldMapping>&)> stored) {
    // `rows` is not moved here because `stored` needs the list afterwards. If the save throws, the
    // next line is not reached, so the dialog's mapping stays as it was.
    co_await api->saveFields(std::move(job), rows);
    stored(rows);
}

// The notice texts are fetched before the import starts and travel by value: they come from the
// dialog's catalogue, and the dialog may be gone when the outcome arrives.
struct WatchTexts {
    QString completed;
    QString failed;
};

// The run as the dialog starts it: once the job is committed the job is watched, whether or not the dialog
// is still there. Answers the new project's id.
QCoro::Task<QString> importAndFollow(Container* container, ToolImportRequest request, TlMessenger messenger,
                                     WatchTexts texts) {
    // If this throws, nothing is watched and the error goes to the awaiting caller. The callbacks
    // registered below capture the api, the messenger and the texts by value and never the dialog,
    // so they can run after it has closed.
    const ToolImportStarted started = co_await runToolImport(*container, std::move(request));
    const auto api = container->read(importsApiProvider);
    container->read(importWatchesProvider)
        ->watch(
            started.job, [api](QString job) { return api->progress(std::move(job)); },
            [messenger, texts](const ImportWatchOutcome& outcome) {
                // Only the two ends handled here give a notice; an outcome with another end passes
                // silently.
                if (outcome.end == ImportWatchOutcome::End::succeeded) {
                    messenger.success(texts.completed);
                } else if (outcome.end == ImportWatchOutcome::End::failed) {
                    // The server's own message is preferred. A missing one, or one of blanks only
                    // such as "  ", falls back to the general failure text so that the notice is
                    // not empty.
                    const QString line = outcome.error && !outcome.error->trimmed().isEmpty() ? *outcome.error : texts.failed;
                    messenger.show(line, TlNoticeOptions{.kind = TlNoticeKind::error});
                }
            });
    co_return started.projectId;
}

}  // namespace

// The order of building matters: the error label goes into the body, the steps go into the body's
// column, and the buttons and body go into the frame. The closing refresh() uses all of them, so
// it has to stay last.
ImportSourceDialog::ImportSourceDialog(Container& container, ImportFieldReview review, QWidget* parent)
    : QWidget(parent), m_container(container), m_review(std::move(review)) {
    setObjectName(QStringLiteral("importSourceDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    m_errorLabel = text(QString(), &TlColors::redText);
    const ImportWizardBody body = importWizardBody(m_errorLabel);
    m_steps = new ImportWizardSteps(this, body.column);

    m_back = importWizardButton(l10n.impwPrevious(), TlButtonVariant::outline, QStringLiteral("back"));
    connect(m_back, &TlButton::clicked, this, [this] { back(); });
    m_cancel = importWizardButton(l10n.cancel(), TlButtonVariant::outline, QStringLiteral("cancel"));
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant());
    });
    m_primary = importWizardButton(QString(), TlButtonVariant::primary, QStringLiteral("primary"));
    // One button serves both the connect and the select step. The choice is made at the click from
    // m_selecting, so the connection need not be changed when the step changes.
    connect(m_primary, &TlButton::clicked, this, [this] {
        if (m_selecting) startImport();
        else connectSource();
    });
    m_frame = new TaskDialogFrame(l10n.impwImportFrom(), body.content, {m_back, m_cancel, m_primary}, kDialogWidth);
    fillImportDialog(this, m_frame);

    // Waits for the member's consent in the browser. The query reads m_job at each call, and
    // connectAsana() has awaited job() before it starts the wait, so the id is set by then. The
    // two other callbacks end the busy state that run() left on, one with a connection and one
    // with an error line.
    m_wait = new ConsentWait(
        *container.read(clockProvider),
        [this] { return m_container.read(importsApiProvider)->asanaConnection(m_job.value_or(QString())); },
        [this](const AsanaConnection& connection) {
            m_token = connection.token;
            // Cleared before connectedWith(), whose refresh then draws the select step with its
            // controls enabled.
            m_busy = false;
            connectedWith(connection.projects, connection.workspaces);
        },
        [this] {
            m_busy = false;
            m_error = tlCatalogue(this).impwAuthError();
            refresh();
        },
        this);
    refresh();
}

ImportSourceDialog::~ImportSourceDialog() = default;

// Ends the wait for the Asana consent as soon as the dialog is hidden, so it does not go on until
// the destructor.
void ImportSourceDialog::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_wait->stop();
}

// m_fields is indexed by the number of the Field value, so it needs a slot for each of them.
QString ImportSourceDialog::field(Field which) const { return m_fields[int(which)]; }

// Refreshes so that an input on screen takes the new value. Typing goes another way: fieldInput()
// writes to m_fields directly and does not refresh.
void ImportSourceDialog::setField(Field which, const QString& value) {
    m_fields[int(which)] = value;
    refresh();
}

// Works only while no source is chosen; back() has to clear the source before another can be
// taken. The two sources accepted here are the ones chooseStep() marks as live, and both places
// must change together.
void ImportSourceDialog::choose(ImportSource source) {
    if (m_source || m_busy) return;
    if (source != ImportSource::asana && source != ImportSource::jira) return;  // not offered yet
    m_source = source;
    m_error.reset();
    refresh();
}

// Goes back one step at a time and does nothing while busy, which is also when updateButtons()
// hides the button.
void ImportSourceDialog::back() {
    if (!m_source || m_busy) return;
    m_wait->stop();
    m_error.reset();
    if (m_selecting) {
        // From select to connect the source and the job are kept, so connecting again uses the
        // same job.
        m_selecting = false;
    } else {
        // From connect to choose the job goes too: it was created for this source, and job() would
        // otherwise hand it to the next one chosen.
        m_source.reset();
        m_job.reset();
    }
    refresh();
}

// Only Asana items are narrowed by workspace. With workspace "w1" chosen, items of "w1" and items
// without a workspace are listed, and those of "w2" are left out. For another source, or with no
// workspace, the whole list is returned.
QList<ImportSourceItem> ImportSourceDialog::visibleItems() const {
    if (m_source != ImportSource::asana || !m_workspace) return m_items;
    QList<ImportSourceItem> visible;
    for (const ImportSourceItem& item : m_items) {
        if (!item.workspaceId || *item.workspaceId == *m_workspace) visible.append(item);
    }
    return visible;
}

// Creates the server job on the first call and gives the same id from then on. m_source must be
// set when there is no job yet, since it is read without a check.
QCoro::Task<QString> ImportSourceDialog::job() {
    const QPointer<ImportSourceDialog> self(this);
    if (m_job) co_return QString(*m_job);  // a copy: an lvalue given to co_return is moved from
    const auto api = m_container.read(importsApiProvider);
    const ImportSource source = *m_source;
    const QString created = co_await api->createJob(source);
    // The dialog can be destroyed during the await, so members are reached only through `self`
    // from here on. The throw also ends the calling coroutine, which has no use for the id any
    // more.
    if (!self) throw CancelledException();
    // Another call may have stored a job during the await. The first one stored wins, so callers
    // agree on one id.
    if (!self->m_job) self->m_job = created;
    co_return QString(*self->m_job);
}

// Shared frame of the connection steps: goes busy and clears the old error before the action
// begins, then settles both when the task ends. The dialog is redrawn on either side, so the
// inputs and buttons follow m_busy.
void ImportSourceDialog::run(std::function<QCoro::Task<>()> action) {
    m_busy = true;
    m_error.reset();
    refresh();
    runFor(
        this, action(),
        [this] {
            // The Asana consent is still awaited: the dialog stays busy until the wait ends.
            m_busy = m_wait->isRunning();
            // For a source other than Asana, connectedWith() has already switched to the select
            // step, but its refresh ran while m_busy was still set. This second pass unlocks the
            // controls.
            refresh();
        },
        [this](const AppException& error) {
            m_error = errorMessage(tlCatalogue(this), error);
            m_busy = m_wait->isRunning();
            refresh();
        });
}

namespace {

// The steps of a connection, each continuing only while the dialog is there.
QCoro::Task<> connectJira(QPointer<ImportSourceDialog> self, std::function<QCoro::Task<QString>()> job,
                          std::function<void(QList<ImportSourceItem>, QString)> connected,
                          std::shared_ptr<ImportsApi> api, QString domain, QString email, QString token) {
    // `job` is a parameter held in this coroutine's frame. That keeps the closure behind the
    // awaited task alive, which matters because the closure is itself a coroutine and reads its
    // captured `self`.
    const QString id = co_await job();
    QList<ImportSourceItem> projects = co_await api->jiraProjects(id, domain, email, token);
    if (!self) throw CancelledException();
    connected(std::move(projects), token);
}

// `key` tells the two services apart: a value means Trello, which needs key and token, and nullopt
// means monday, which needs the token alone.
QCoro::Task<> connectBoards(QPointer<ImportSourceDialog> self, std::function<QCoro::Task<QString>()> job,
                            std::function<void(QList<ImportSourceItem>, QString)> connected,
                            std::shared_ptr<ImportsApi> api, std::optional<QString> key, QString token) {
    const QString id = co_await job();
    QList<ImportSourceItem> boards;
    if (key) {
        boards = co_await api->trelloBoards(id, *key, token);
    } else {
        boards = co_await api->mondayBoards(id, token);
    }
    if (!self) throw CancelledException();
    connected(std::move(boards), token);
}

// Ends once the browser has been asked to open and the wait has been started, not when the member
// has consented. That is why it takes no `connected` callback: the projects come later through
// m_wait. The job comes first because both the consent address and the wait's query need its id.
QCoro::Task<> connectAsana(QPointer<ImportSourceDialog> self, Container* container,
                           std::function<QCoro::Task<QString>()> job, std::shared_ptr<ImportsApi> api,
                           std::function<void()> startWait) {
    const QString id = co_await job();
    const QUrl address = co_await api->asanaAuthUrl(id);
    if (!self) throw CancelledException();
    importOpenBrowser(*container, address);
    startWait();
}

}  // namespace

// Checks the input of the chosen source before run(), so a missing or malformed entry shows an
// error without creating a job or sending anything. The guard keeps a second click, or Enter in a
// field, from starting a second connection.
void ImportSourceDialog::connectSource() {
    if (!m_source || m_busy || m_selecting) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<ImportSourceDialog> self(this);
    const auto api = m_container.read(importsApiProvider);
    // Named as the std::function values the steps take: no temporary is made by a conversion at the call.
    const std::function<QCoro::Task<QString>()> jobOf = [self]() -> QCoro::Task<QString> { return self->job(); };
    // Keeps the token together with the items it fetched, since startImport() sends it along
    // later. `self` is tested because this runs at the end of a coroutine.
    const std::function<void(QList<ImportSourceItem>, QString)> connected = [self](QList<ImportSourceItem> items,
                                                                                   QString token) {
        if (!self) return;
        self->m_token = std::move(token);
        self->connectedWith(std::move(items));
    };
    const std::function<void()> startWait = [self] {
        if (self) self->m_wait->start();
    };
    Container* container = &m_container;
    switch (*m_source) {
        case ImportSource::jira: {
            const JiraCredentialCheck check = checkJiraCredentials(field(Field::jiraDomain), field(Field::jiraEmail),
                                                                   field(Field::jiraToken));
            if (check.result != JiraCheck::ok) {
                m_error = check.result == JiraCheck::required       ? l10n.impwAuthJiraRequiredFields()
                          : check.result == JiraCheck::emailInvalid ? l10n.impwAuthJiraEmailInvalid()
                                                                    : l10n.impwAuthJiraDomainInvalid();
                refresh();
                return;
            }
            // Puts the checker's form of the domain back in the field, so the text on the page and
            // the one read later by startImport() are the domain that was used to connect.
            m_fields[int(Field::jiraDomain)] = check.domain;
            // The lambda only calls the coroutine and is not one itself. Its captures are copied
            // into connectJira's parameters, so they outlive `action`, which is destroyed when
            // run() returns.
            run([=] { return connectJira(self, jobOf, connected, api, check.domain, check.email, check.token); });
            return;
        }
        case ImportSource::asana:
            run([=] { return connectAsana(self, container, jobOf, api, startWait); });
            return;
        case ImportSource::trello: {
            // Trimmed before the test, so an entry of blanks counts as missing, and spaces pasted
            // around a key are not sent.
            const QString key = field(Field::trelloKey).trimmed();
            const QString token = field(Field::trelloToken).trimmed();
            if (key.isEmpty() || token.isEmpty()) {
                m_error = l10n.impwAuthError();
                refresh();
                return;
            }
            run([=] { return connectBoards(self, jobOf, connected, api, key, token); });
            return;
        }
        case ImportSource::monday: {
            const QString token = field(Field::mondayToken).trimmed();
            if (token.isEmpty()) {
                m_error = l10n.impwAuthError();
                refresh();
                return;
            }
            run([=] { return connectBoards(self, jobOf, connected, api, std::nullopt, token); });
            return;
        }
    }
}

// Enters the select step with its defaults. The order is needed: visibleItems() reads m_items and
// m_workspace, and prefillName() reads m_item. With workspaces w1 and w2, w1 is taken and the
// first item listed under it is selected. With no items m_item is none, which startImport()
// reports as a missing choice.
void ImportSourceDialog::connectedWith(QList<ImportSourceItem> items, QList<ImportSourceItem> workspaces) {
    m_selecting = true;
    m_items = std::move(items);
    m_workspaces = std::move(workspaces);
    m_workspace = m_workspaces.isEmpty() ? std::nullopt : std::optional<QString>(m_workspaces.first().id);
    const QList<ImportSourceItem> visible = visibleItems();
    m_item = visible.isEmpty() ? std::nullopt : std::optional<QString>(visible.first().id);
    prefillName();
    refresh();
}

// Fills the project name from the selected item only if it is blank, so a name typed before
// reconnecting is kept. With no item selected it stays blank.
void ImportSourceDialog::prefillName() {
    QString& name = m_fields[int(Field::projectName)];
    if (!name.trimmed().isEmpty()) return;
    for (const ImportSourceItem& item : m_items) {
        if (m_item && item.id == *m_item) {
            name = item.name;
            return;
        }
    }
}

void ImportSourceDialog::chooseWorkspace(const QString& id) {
    if (m_busy) return;
    m_workspace = id;
    // Read after m_workspace is set, because the list is narrowed by it. The former item may not
    // belong to the new workspace, so the first listed one is selected, or none if the list is
    // empty.
    const QList<ImportSourceItem> visible = visibleItems();
    m_item = visible.isEmpty() ? std::nullopt : std::optional<QString>(visible.first().id);
    refresh();
}

void ImportSourceDialog::chooseItem(const QString& id) {
    if (m_busy) return;
    m_item = id;
    // Cleared first because prefillName() leaves a name that is not blank. Picking another item
    // therefore replaces a typed name with the item's own.
    m_fields[int(Field::projectName)].clear();
    prefillName();
    refresh();
}

void ImportSourceDialog::setImportMembers(bool on) {
    m_importMembers = on;
    refresh();
}

void ImportSourceDialog::setImportAttachments(bool on) {
    m_importAttachments = on;
    refresh();
}

// Opens the field mapping review, with the saved mapping if there is one and otherwise with the
// fields fetched from the server. A fetched list is not kept in m_mapping, so if the member leaves
// without saving, the next review fetches again.
void ImportSourceDialog::reviewFields() {
    if (!m_source || !m_selecting || m_busy || !m_review) return;
    const QPointer<ImportSourceDialog> self(this);
    const auto api = m_container.read(importsApiProvider);
    const ImportFieldReview review = m_review;
    // The display name, notice text and messenger are taken now, while the dialog certainly
    // exists; the save can finish after it has closed.
    const QString name = importSourceDisplayName(*m_source);
    const QString saved = tlCatalogue(this).ifmSaved();
    const TlMessenger messenger = TlMessenger::of(this);
    auto open = [self, api, review, name, saved, messenger](QList<ImportFieldMapping> fields) {
        if (!self) return;
        // Copied when the review opens, so its save goes to this job without asking the dialog
        // again.
        const std::optional<QString> job = self->m_job;
        // The saved list is the import's once the save landed, also when the review was dismissed meanwhile.
        const std::function<QCoro::Task<>(QList<ImportFieldMapping>)> save =
            [api, job, self, saved, messenger](QList<ImportFieldMapping> rows) -> QCoro::Task<> {
            // Hands back the task of storeFields() instead of awaiting it. This lambda is thus an
            // ordinary function whose captures are copied into the task, and nothing depends on
            // the closure after the call.
            return storeFields(api, job.value_or(QString()), std::move(rows),
                               [self, saved, messenger](const QList<ImportFieldMapping>& stored) {
                                   // Before the test of `self`, so the member is told of the save
                                   // even when the import dialog is gone; only the update of its
                                   // state needs the dialog.
                                   messenger.success(saved);
                                   if (!self) return;
                                   self->m_mapping = stored;
                                   self->refresh();
                               });
        };
        const QPointer<QWidget> context(self.data());
        // The list the review returns is ignored, because the `stored` callback has already put it
        // in m_mapping.
        runFor(self, reviewWith(review, context, save, std::move(fields), name),
               [](const std::optional<QList<ImportFieldMapping>>&) {});
    };
    if (m_mapping) {
        open(*m_mapping);
        return;
    }
    // The fetch task itself returns nothing; its result is passed to the completion callback
    // through this shared holder, which both sides keep alive.
    auto fetched = std::make_shared<std::optional<QList<ImportFieldMapping>>>();
    // Captures nothing and takes all it needs as parameters. Those live in the coroutine's frame,
    // whereas captures would die with this local lambda when reviewFields() returns, before the
    // fetch has resumed.
    auto fetch = [](QPointer<ImportSourceDialog> dialog, std::shared_ptr<ImportsApi> imports,
                    std::shared_ptr<std::optional<QList<ImportFieldMapping>>> into) -> QCoro::Task<> {
        const QString id = co_await dialog->job();
        QList<ImportFieldMapping> fields = co_await imports->autoFields(id);
        if (!dialog) throw CancelledException();
        *into = std::move(fields);
    };
    m_busy = true;
    m_error.reset();
    refresh();
    runFor(
        this, fetch(self, api, fetched),
        [this, fetched, open] {
            // Busy ends before the review opens, so the dialog underneath is drawn with its
            // controls enabled.
            m_busy = false;
            refresh();
            if (*fetched) open(**fetched);
        },
        [this](const AppException& error) {
            m_busy = false;
            m_error = errorMessage(tlCatalogue(this), error);
            refresh();
        });
}

// Checks the item first and the name second, so only one error line shows at a time. Nothing is
// sent until both are there.
void ImportSourceDialog::startImport() {
    if (!m_source || !m_selecting || m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportSource source = *m_source;
    std::optional<ImportSourceItem> item;
    // The item is looked up by id in the current list, as the request needs the whole item and not
    // only its id.
    for (const ImportSourceItem& candidate : m_items) {
        if (m_item && candidate.id == *m_item) item = candidate;
    }
    if (!item) {
        m_error = source == ImportSource::asana  ? l10n.impwImportStepProjectPlaceholder()
                  : source == ImportSource::jira ? l10n.impwImportStepJiraProjectRequired()
                  : source == ImportSource::trello ? l10n.impwImportStepTrelloBoardRequired()
                                                   : l10n.impwImportStepMondayBoardRequired();
        refresh();
        return;
    }
    const QString name = field(Field::projectName).trimmed();
    if (name.isEmpty()) {
        m_error = l10n.impwImportStepProjectNameRequired();
        refresh();
        return;
    }
    // A snapshot by value: the import reads nothing from the dialog's members after this, so later
    // changes to them cannot reach a running import. The entries of the other sources are copied
    // too, whichever source is chosen.
    ToolImportRequest request;
    request.source = source;
    request.job = m_job;
    request.item = *item;
    request.projectName = name;
    request.workspaceId = m_workspace;
    request.token = m_token;
    request.email = field(Field::jiraEmail).trimmed();
    request.domain = jiraDomainOf(field(Field::jiraDomain));
    request.key = field(Field::trelloKey).trimmed();
    request.importMembers = m_importMembers;
    request.importAttachments = m_importAttachments;
    // None if the member has not saved a review in this dialog.
    request.mapping = m_mapping;
    request.noStatusText = l10n.errorGenericBody();
    // Read before the import starts, so that `landed` can capture the router alone and open the
    // project without the dialog.
    const auto router = m_container.read(deskRouterProvider);
    m_error.reset();
    // Once the job is committed the notice shows and the new project opens, whatever became of the dialog.
    runDialogWrite<QString>(
        this,
        importAndFollow(&m_container, std::move(request), TlMessenger::of(this),
                        WatchTexts{l10n.impwImportNotificationsCompletedMessage(), l10n.impwImportNotificationsFailedMessage()}),
        {.busy =
             [this](bool busy) {
                 m_busy = busy;
                 refresh();
             },
         .landed =
             [router](const QString& projectId) {
                 // The id becomes part of a route, so it is checked first. When it does not pass,
                 // or there is no router, the member stays on the current page.
                 if (router && Routes::isSafeId(projectId)) router->go(Routes::project(projectId));
             },
         .notice = [](const AppLocalizations& texts, const QString&) { return texts.impwImportStepImportStarted(); },
         .failed = [this](const AppException& error) {
             m_error = errorMessage(tlCatalogue(this), error);
             refresh();
         }});
}

// The screen ----------------------------------------------------------------------------------------------

void ImportSourceDialog::refresh() {
    // The one place where state reaches the widgets: it picks the step from m_source and
    // m_selecting, then fills in that step's values, the error line and the buttons. Code that
    // changes a member shown on screen has to call it afterwards.
    const AppLocalizations& l10n = tlCatalogue(this);
    m_steps->pass(
        [&] {
            m_frame->setTitle(m_source ? l10n.impwImportHeader() : l10n.impwImportFrom());
            if (!m_source) {
                m_steps->show(QStringLiteral("choose"), [this] { return chooseStep(); });
            } else if (m_selecting) {
                const ImportSource source = *m_source;
                // Must come before showSelect(): the builder, selectStep(), stores the page in
                // m_selectPages, where the next line looks it up. The key contains the source, so
                // each source has a page of its own.
                m_steps->show(QStringLiteral("select-") + wireText(source), [this, source] { return selectStep(source); });
                showSelect(source, m_selectPages.value(int(source)));
            } else {
                const ImportSource source = *m_source;
                // The same order as for the select step: connectStep() stores the page that
                // showConnect() is given.
                m_steps->show(QStringLiteral("connect-") + wireText(source), [this, source] { return connectStep(source); });
                showConnect(m_connectPages.value(int(source)));
            }
            m_errorLabel->setText(m_error.value_or(QString()));
            // A hidden label takes no room in the layout, so no gap is left when there is no
            // error.
            m_errorLabel->setVisible(m_error.has_value());
            updateButtons();
        },
        m_primary);
}

// Sets the buttons from the state alone, so they match the guards of the handlers they trigger.
void ImportSourceDialog::updateButtons() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_back->setVisible(m_source.has_value() && !m_busy);
    // Cancel stays usable while connecting, so the member can leave during the wait for the Asana
    // consent. It is locked only when busy in the select step, that is while the fields are
    // fetched or the import is being started.
    m_cancel->setEnabled(!(m_busy && m_selecting));
    m_primary->setVisible(m_source.has_value());
    // Tested before the source, because m_source is still set in the select step and would
    // otherwise give the button its connect text.
    if (m_selecting) {
        m_primary->setText(l10n.impwImport());
    } else if (m_source == ImportSource::asana) {
        m_primary->setText(l10n.impwAuthAsanaCta());
    } else if (m_source == ImportSource::jira) {
        m_primary->setText(l10n.impwAuthJiraSubmit());
    } else {
        // Also reached with no source chosen, when the button is hidden and its text does not
        // matter.
        m_primary->setText(l10n.impwContinue());
    }
    m_primary->setLoading(m_busy);
}

// The page's content depends on no state that changes, so it has no counterpart to showConnect()
// or showSelect() to keep it current.
QWidget* ImportSourceDialog::chooseStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(14);
    step.column->addWidget(text(l10n.impwImportSubHeader(), &TlColors::text2));
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const QList<ImportSource> sources{ImportSource::asana, ImportSource::jira, ImportSource::trello, ImportSource::monday};
    for (int i = 0; i < sources.size(); ++i) {
        const ImportSource source = sources.at(i);
        // Has to name the same sources as choose(). The others are drawn in a weaker colour with a
        // pill and get no tap handler.
        const bool live = source == ImportSource::asana || source == ImportSource::jira;
        auto* tile = new BorderedSurface;
        tile->setObjectName(QStringLiteral("tile-") + wireText(source));
        tile->setFixedWidth(kTileWidth);
        tile->setPadding(QMargins(16, 14, 16, 14));
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(text(importSourceDisplayName(source), live ? &TlColors::text : &TlColors::text3, tlTextRoles().section, false));
        row->addStretch(1);
        if (!live) row->addWidget(new TlPill(l10n.deskSiComingSoon(), TlTone::gray));
        tile->setChild(inner);
        tile->setTappable(live);
        if (live) connect(tile, &TlSurface::tapped, this, [this, source] { choose(source); });
        // Fills two columns row by row: index 0 goes to row 0, column 0, and index 3 to row 1,
        // column 1.
        grid->addWidget(tile, i / 2, i % 2);
    }
    // Column 2 holds no tile. Giving it the stretch makes it take the spare width, so the tiles
    // stay together at the left.
    grid->setColumnStretch(2, 1);
    step.column->addLayout(grid);
    return step.page;
}

// Makes an input bound to one slot of m_fields. It starts empty; showConnect() or showSelect()
// puts the stored text in.
TlTextField* ImportSourceDialog::fieldInput(Field which, const QString& hint, bool secret, std::function<void()> submit) {
    auto* input = new TlTextField(QString());
    const int index = int(which);
    // The object names carry the number of the Field value, for example "field0" and "edit0" for
    // the value 0. Reordering the enum changes them.
    input->setObjectName(QStringLiteral("field%1").arg(index));
    input->lineEdit()->setObjectName(QStringLiteral("edit%1").arg(index));
    input->setHint(hint);
    input->lineEdit()->setPlaceholderText(hint);
    // The placeholder disappears once text is typed, so the hint is also set as the accessible
    // name, which stays.
    input->lineEdit()->setAccessibleName(hint);
    if (secret) {
        input->setObscure(true);
        // Obscuring only changes what is drawn. These hints ask the input method not to predict,
        // capitalise or remember what is typed.
        input->setInputHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    // Writes to the slot without refresh(), which would push the text back into the input while
    // the member is typing in it.
    connect(input, &TlTextField::edited, this, [this, index](const QString& value) { m_fields[index] = value; });
    connect(input, &TlTextField::submitted, this, std::move(submit));
    return input;
}

// Builds the widgets for one source and records those that change in a ConnectPage. The stored
// text and the busy state are left to showConnect(), which runs on each later refresh.
QWidget* ImportSourceDialog::connectStep(ImportSource source) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(10);
    QVBoxLayout* column = step.column;
    const QString title = source == ImportSource::asana   ? l10n.impwAuthAsanaTitle()
                          : source == ImportSource::jira  ? l10n.impwAuthJiraTitle()
                          : source == ImportSource::trello ? l10n.impwAuthTrelloTitle()
                                                           : l10n.impwAuthMondayTitle();
    const QString body = source == ImportSource::asana   ? l10n.impwAuthAsanaBody()
                         : source == ImportSource::jira  ? l10n.impwAuthJiraBody()
                         : source == ImportSource::trello ? l10n.impwAuthTrelloBody()
                                                          : l10n.impwAuthMondayBody();
    column->addWidget(text(title, &TlColors::text, tlTextRoles().section));
    column->addWidget(text(body, &TlColors::text2));
    column->addSpacing(4);
    ConnectPage page;
    // Adds the input to the layout and to page.inputs, which is how showConnect() finds it. Enter
    // in one of them does the same as the primary button. The references it captures are valid
    // only while connectStep() runs, so it must not be stored.
    const auto input = [&](Field which, const QString& hint, bool secret) {
        TlTextField* field = fieldInput(which, hint, secret, [this] { connectSource(); });
        page.inputs.append({which, field});
        column->addWidget(field);
    };
    switch (source) {
        case ImportSource::asana:
            // Asana needs no typed credentials, so its page has only this line. It is empty here
            // because its text depends on m_busy.
            page.hint = text(QString(), &TlColors::text3);
            column->addWidget(page.hint);
            break;
        case ImportSource::jira:
            column->addWidget(fieldLabel(l10n.impwAuthJiraDomain()));
            input(Field::jiraDomain, QString::fromLatin1(kJiraSiteExample), false);
            column->addWidget(text(l10n.impwAuthJiraDomainHint(), &TlColors::text3, tlTextRoles().caption));
            column->addSpacing(4);
            column->addWidget(fieldLabel(l10n.impwEmail()));
            input(Field::jiraEmail, QString::fromLatin1(kJiraEmailExample), false);
            column->addSpacing(4);
            column->addWidget(fieldLabel(l10n.impwAuthJiraToken()));
            input(Field::jiraToken, l10n.impwAuthJiraTokenPlaceholder(), true);
            column->addWidget(text(l10n.impwAuthJiraTokenHint(), &TlColors::text3, tlTextRoles().caption));
            break;
        case ImportSource::trello:
            input(Field::trelloKey, l10n.impwAuthTrelloKeyPlaceholder(), false);
            input(Field::trelloToken, l10n.impwAuthTrelloTokenPlaceholder(), true);
            break;
        case ImportSource::monday:
            input(Field::mondayToken, l10n.impwAuthMondayPlaceholder(), true);
            break;
    }
    // Stored by value: the page holds pointers to its widgets, so the copy refers to the same
    // ones.
    m_connectPages.insert(int(source), page);
    return step.page;
}

void ImportSourceDialog::showConnect(const ConnectPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Only the Asana page has a hint; for the other sources the pointer is null.
    if (page.hint) page.hint->setText(m_busy ? l10n.impwAuthLoading() : l10n.impwAuthAsanaHint());
    for (const auto& [which, input] : page.inputs) importShowText(input, m_fields[int(which)], !m_busy);
}

// Builds the select step of one source without values or choices. showSelect() fills them in, so
// changes of workspace, item or mapping need no new page.
QWidget* ImportSourceDialog::selectStep(ImportSource source) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString name = importSourceDisplayName(source);
    const ImportStepPage step = importStepPage(10);
    QVBoxLayout* column = step.column;
    column->addWidget(text(source == ImportSource::jira ? l10n.impwImportStepJiraSelectProjectHelp()
                                                        : l10n.impwImportStepSelectListHelp(),
                           &TlColors::text2));

    SelectPage page;
    // Uses references to this function's locals and is called only within it. `chosen`, in
    // contrast, is copied into the connection below, which lives as long as the box.
    auto picker = [&](const QString& objectName, const QString& label, const QString& hint,
                      std::function<void(const QString&)> chosen) {
        column->addWidget(fieldLabel(label));
        auto* box = new TlComboField(label, {}, QString(), TlComboField::Density::dense);
        box->setObjectName(objectName);
        box->setHint(hint);
        connect(box, &TlComboField::changed, this, [chosen](const QString& id) { chosen(id); });
        column->addWidget(box);
        return box;
    };
    // Only Asana items are grouped by workspace. For the other sources page.workspace stays null,
    // which showSelect() tests.
    if (source == ImportSource::asana) {
        page.workspace = picker(QStringLiteral("workspace"), l10n.impwImportStepWorkspaceLabel(),
                                l10n.impwImportStepWorkspaceLabel(), [this](const QString& id) { chooseWorkspace(id); });
    }
    const bool boards = source == ImportSource::trello || source == ImportSource::monday;
    page.item = picker(QStringLiteral("item"),
                       source == ImportSource::jira    ? l10n.impwImportStepJiraProjectLabel()
                       : source == ImportSource::asana ? l10n.impwImportStepProjectLabel()
                                                       : l10n.impwImportStepBoardLabel(),
                       boards ? l10n.impwImportStepBoardPlaceholder() : l10n.impwImportStepProjectPlaceholder(),
                       [this](const QString& id) { chooseItem(id); });

    column->addWidget(fieldLabel(l10n.impwProjectName()));
    // Enter in the name field starts the import, as the primary button does in this step.
    page.name = fieldInput(Field::projectName, l10n.impwImportStepProjectNamePlaceholder(), false, [this] { startImport(); });
    column->addWidget(page.name);

    page.members = new TlSwitchRow(l10n.impwImportStepImportMembers(name), l10n.impwImportStepImportMembersDesc());
    page.members->setObjectName(QStringLiteral("importMembers"));
    connect(page.members, &TlSwitchRow::changed, this, [this](bool on) { setImportMembers(on); });
    column->addWidget(page.members);
    page.attachments =
        new TlSwitchRow(l10n.impwImportStepImportAttachments(), l10n.impwImportStepImportAttachmentsDesc());
    page.attachments->setObjectName(QStringLiteral("importAttachments"));
    connect(page.attachments, &TlSwitchRow::changed, this, [this](bool on) { setImportAttachments(on); });
    column->addWidget(page.attachments);

    // The field mapping entry.
    auto* entry = new BorderedSurface;
    entry->setObjectName(QStringLiteral("fieldMapping"));
    entry->setPadding(QMargins(14, 10, 14, 10));
    auto* entryBody = new QWidget;
    auto* entryRow = new QHBoxLayout(entryBody);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(12);
    entryRow->addWidget(new TlGlyph(kTableIcon, 20, &TlColors::text2));
    auto* entryTexts = new QVBoxLayout;
    entryTexts->setSpacing(2);
    entryTexts->addWidget(text(l10n.ifmTitle(), &TlColors::text, tlTextRoles().bodyStrong, false));
    // Left empty, as its text depends on m_mapping and is set at each refresh.
    page.mappingSubtitle = text(QString(), &TlColors::text3, tlTextRoles().caption);
    page.mappingSubtitle->setObjectName(QStringLiteral("fieldMappingSubtitle"));
    entryTexts->addWidget(page.mappingSubtitle);
    entryRow->addLayout(entryTexts, 1);
    entryRow->addWidget(new TlGlyph(kSourceChevronIcon, 18, &TlColors::text3));
    entry->setChild(entryBody);
    connect(entry, &TlSurface::tapped, this, [this] { reviewFields(); });
    page.mapping = entry;
    column->addWidget(entry);

    column->addSpacing(4);
    column->addWidget(text(l10n.impwImportStepImportLimitationsTitle(), &TlColors::text, tlTextRoles().heading, false));
    column->addWidget(text(l10n.impwImportStepImportLimitationsDescription(name), &TlColors::text, tlTextRoles().caption));
    // Asana and Jira have limits of their own; Trello and monday share the general ones.
    const QStringList limits =
        source == ImportSource::asana
            ? QStringList{l10n.impwImportStepLimitationsAsanaSections(), l10n.impwImportStepLimitationsAsanaLikes(),
                          l10n.impwImportStepLimitationsAsanaUsers()}
        : source == ImportSource::jira
            ? QStringList{l10n.impwImportStepLimitationsJiraCommentFormat(),
                          l10n.impwImportStepLimitationsJiraAttachmentPermission(),
                          l10n.impwImportStepLimitationsJiraUserAttribution()}
            : QStringList{l10n.impwImportStepLimitationsGenericMapping(), l10n.impwImportStepLimitationsGenericUsers(),
                          l10n.impwImportStepLimitationsGenericAttachments()};
    for (const QString& line : limits) column->addWidget(text(QStringLiteral("•  ") + line, &TlColors::text3, tlTextRoles().caption));
    m_selectPages.insert(int(source), page);
    return step.page;
}

// Brings the page in line with the members. While busy its controls are locked, so the choices
// cannot change under a fetch or an import being started.
void ImportSourceDialog::showSelect(ImportSource source, const SelectPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto choices = [&](TlComboField* box, const QList<ImportSourceItem>& entries) {
        QList<ImportChoice> list;
        list.reserve(entries.size());
        for (const ImportSourceItem& entry : entries) {
            // Cuts the shown name to 560 - 60 = 500 pixels in the box's own font. Only the label
            // is shortened: the choice is still identified by the id, and prefillName() takes the
            // full name from m_items.
            list.append({box->fontMetrics().elidedText(entry.name, Qt::ElideRight, kDialogWidth - 60), entry.id});
        }
        return list;
    };
    if (page.workspace) {
        importSetChoices(page.workspace, choices(page.workspace, m_workspaces), m_workspace, -1);
        page.workspace->setEnabled(!m_busy);
    }
    // Goes through visibleItems() and not m_items, so the box lists only what belongs to the
    // chosen workspace.
    importSetChoices(page.item, choices(page.item, visibleItems()), m_item, -1);
    page.item->setEnabled(!m_busy);
    importShowText(page.name, m_fields[int(Field::projectName)], !m_busy);
    page.members->setValue(m_importMembers);
    page.members->setInteractive(!m_busy);
    page.attachments->setValue(m_importAttachments);
    page.attachments->setInteractive(!m_busy);
    // A missing mapping and an empty one both show the automatic text. With 8 rows of which 5 are
    // counted as included, the line is made from 5 and 8.
    page.mappingSubtitle->setText(!m_mapping || m_mapping->isEmpty()
                                      ? l10n.ifmAuto(importSourceDisplayName(source))
                                      : l10n.ifmMapped(importIncludedCount(*m_mapping), int(m_mapping->size())));
    // Without a review function the entry cannot be tapped, which matches the guard at the top of
    // reviewFields().
    page.mapping->setTappable(!m_busy && m_review);
}

// The cancel button closes the route with an empty QVariant. A dialog that ends without a value is
// reported as false, so the caller gets a plain yes or no.
QCoro::Task<bool> showImportSourceDialog(QWidget* context, Container& container, ImportFieldReview review) {
    const std::optional<bool> started =
        co_await showDeskDialog<bool>(context, new ImportSourceDialog(container, std::move(review)));
    co_return started.value_or(false);
}

}  // namespace tallowen

#include "moc_import_source_dialog.cpp"
