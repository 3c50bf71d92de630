/*
 * Collects a project and free-typed e-mail addresses, then sends one invitation per address. The
 * sending and the project picker both come in as functions read from providers, so the dialog
 * itself knows neither the API nor the picker sheet. On invite, the text is split and checked as a
 * whole, then a coroutine works through the addresses while a busy flag blocks a second run. A
 * list of failed addresses, shared between the coroutine and the dialog's callbacks, carries the
 * outcome back: it supplies the notice and refills the field.
 */
#include "desktop/shell/desk_add_guest_dialog.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_texts.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/project_members/data/project_members_api.h"
#include "features/settings/data/guests_api.h"
#include "features/tasks/presentation/widgets/project_picker_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGroupAdd{0xe7f0};

// One run of sends, one address after another. The guests' lists are read again once any was invited; the
// addresses that failed are put in `failed`, and the run then fails.
QCoro::Task<> sendInvites(DeskGuestInviter inviter, QString projectId, QStringList addresses,
                          std::shared_ptr<QStringList> failed, Container* container) {
    // The parameters are held by value because the coroutine outlives the call that started it;
    // `container` is a plain pointer and must stay valid until the run ends. One failure doesn't
    // stop the loop: with three addresses and the second refused, the third is still sent.
    for (const QString& address : addresses) {
        try {
            co_await inviter(projectId, address);
        } catch (const CancelledException&) {
            // Caught ahead of the catch-all, which would otherwise record a cancelled send as a
            // failed address and go on to the next one.
            throw;
        } catch (...) {
            failed->append(address);
        }
    }
    // Each address adds at most one entry to `failed`, so a shorter list means at least one
    // invitation went out: 2 failures of 3 reload the lists, 3 of 3 don't.
    if (failed->size() < addresses.size()) {
        // The invited guests are listed (pending) among the project's members.
        container->invalidateFamily(&guestsProvider);
        invalidateProjectMembers(*container, projectId);
    }
    // Thrown only after the lists were invalidated, so a partly failed run refreshes them too.
    if (!failed->isEmpty()) throw RequestException(failed->join(QStringLiteral(", ")));
}

}  // namespace

// Keeps the order of first appearance: "ann, bob; ann," splits into ann, bob, ann and an empty
// piece, and gives ann, bob. The form of an address isn't checked here; invite() does that.
QStringList deskGuestAddresses(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList addresses;
    for (const QString& piece : text.split(separators)) {
        const QString address = piece.trimmed();
        // Separators at the start or end of the text leave empty pieces. The comparison is
        // case-sensitive, so "Ann" and "ann" both stay.
        if (!address.isEmpty() && !addresses.contains(address)) addresses.append(address);
    }
    return addresses;
}

// One invitation through the project members' API.
const Provider<DeskGuestInviter> deskGuestInviterProvider(
    [](Ref ref) -> DeskGuestInviter {
        std::shared_ptr<ProjectMembersApi> api = ref.watch(projectMembersApiProvider);
        // The captured `api` lives in the function object, not in the coroutine's frame, so the
        // caller must keep that object until the task ends; sendInvites holds its own copy.
        return [api](QString projectId, QString email) -> QCoro::Task<> {
            co_await api->inviteGuest(std::move(projectId), std::move(email));
        };
    },
    ProviderOptions{true, "deskGuestInviterProvider"});

// The task area's project picker, over the projects the search finds.
const Provider<DeskProjectPicker> deskProjectPickerProvider(
    [](Ref) -> DeskProjectPicker {
        return [](QWidget* context, Container& container, std::optional<QString> currentId,
                  std::optional<QString> managedBy, std::function<void(std::optional<DeskGuestProject>)> done) {
            // Shared by the two callbacks below: picking fills it, closing reads it. `done`
            // therefore runs when the route closes, with an empty value if nothing was picked.
            auto picked = std::make_shared<std::optional<DeskGuestProject>>();
            TlOverlayRoute* route = openProjectPicker(context, container, std::move(currentId), std::move(managedBy),
                                                      [picked](const Project& project) {
                                                          *picked = DeskGuestProject{project->id, project->name};
                                                      });
            QObject::connect(route, &TlOverlayRoute::closed, route,
                             [picked, done](const QVariant&) { done(*picked); });
        };
    },
    ProviderOptions{false, "deskProjectPickerProvider"});

void showAddGuestDialog(QWidget* context, Container& container, std::optional<QString> managedBy) {
    tlOpenDeskDialog(context, new DeskAddGuestDialog(container, std::move(managedBy)));
}

DeskAddGuestDialog::DeskAddGuestDialog(Container& container, std::optional<QString> managedBy, QWidget* parent)
    : QWidget(parent), m_container(container), m_managedBy(std::move(managedBy)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_projectButton = new TlButton(l10n.chooseProject(), TlButtonVariant::secondary);
    m_projectButton->setCompact(true);
    m_projectButton->setExpand(true);
    m_projectButton->setLeadingIcon(TlIcons::folder);
    m_projectButton->setTrailingIcon(TlIcons::expandMore);
    connect(m_projectButton, &QAbstractButton::clicked, this, &DeskAddGuestDialog::pickProject);
    column->addWidget(m_projectButton);
    column->addSpacing(12);
    m_field = new TlTextArea(l10n.deskAddGuestEmailsHint(), 3, 5);
    m_field->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_field);
    m_error = new TlLabel;
    m_error->setStyleRole(&TlTextTheme::caption, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->setContentsMargins(0, 8, 0, 0);
    m_error->hide();
    column->addWidget(m_error);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    m_cancel->setCompact(true);
    m_cancel->setExpand(true);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Outside an overlay there is no route, and the click does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_invite = new TlButton(l10n.inviteAction(), TlButtonVariant::primary);
    m_invite->setCompact(true);
    m_invite->setExpand(true);
    connect(m_invite, &QAbstractButton::clicked, this, &DeskAddGuestDialog::invite);

    auto* dialog = new TlDialog(l10n.deskAddGuest(), {.message = l10n.deskAddGuestNote(),
                                                      .icon = kGroupAdd,
                                                      .tone = TlTone::blue,
                                                      .content = content,
                                                      .actions = {m_cancel, m_invite}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
}

// Follows the inner dialog's layout, so the height changes as the error line comes and goes;
// setError() calls updateGeometry() to have it asked for again.
QSize DeskAddGuestDialog::sizeHint() const {
    return layout()->sizeHint();
}

QString DeskAddGuestDialog::errorText() const {
    // isHidden() tells whether the label itself was hidden, so the text is reported even while the
    // dialog isn't on screen; isVisible() would depend on the parents too.
    return m_error->isHidden() ? QString() : m_error->text();
}

// An empty text hides the line.
void DeskAddGuestDialog::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    updateGeometry();
}

void DeskAddGuestDialog::setBusy(bool busy) {
    // pickProject() and invite() test this flag themselves, so they hold off even when called
    // other than by a click.
    m_busy = busy;
    m_projectButton->setEnabled(!busy);
    m_field->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_invite->setLoading(busy);
}

void DeskAddGuestDialog::setProject(const DeskGuestProject& project) {
    m_project = project;
    m_projectButton->setText(project.name);
}

void DeskAddGuestDialog::pickProject() {
    if (m_busy) return;
    QPointer<DeskAddGuestDialog> self(this);
    m_container.read(deskProjectPickerProvider)(
        this, m_container, m_project ? std::optional(m_project->id) : std::nullopt, m_managedBy,
        [self](std::optional<DeskGuestProject> picked) {
            // The picker may close after this dialog is gone, hence the guarded pointer. Closing
            // it without a choice keeps the project picked before.
            if (self && picked) self->setProject(*picked);
        });
}

// Checks run in order (project, at least one address, form of each) and the first failure ends the
// call before anything is sent: one malformed address among three holds back all three.
void DeskAddGuestDialog::invite() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_project) return setError(l10n.deskAddGuestPickProject());
    const QStringList addresses = deskGuestAddresses(m_field->text());
    if (addresses.isEmpty()) return setError(l10n.pleaseEnterEmail());
    for (const QString& address : addresses)
        if (!Validators::isEmail(address)) return setError(l10n.invalidEmail());
    setError(QString());
    // The sends go on when the dialog is closed meanwhile, and their outcome reaches the window all the same,
    // failed addresses included; while they run the dialog holds. Still shown, it closes once all were
    // invited, or keeps the failed addresses for another try.
    const auto failed = std::make_shared<QStringList>();
    // Copied into the notice because the two notice callbacks can run after the dialog has closed;
    // they capture values and never `this`.
    const int count = int(addresses.size());
    runDialogWrite(this, sendInvites(m_container.read(deskGuestInviterProvider), m_project->id, addresses, failed, &m_container),
                   TlDialogWrite<>{.busy = [this](bool busy) { setBusy(busy); },
                                   .notice = [count](const AppLocalizations& l10n) { return l10n.deskAddGuestDone(count); },
                                   .failureNotice = [failed](const AppLocalizations& l10n, const AppException&) {
                                       return l10n.deskAddGuestFailed(failed->join(QStringLiteral(", ")));
                                   },
                                   .failed = [this, failed](const AppException&) {
                                       // One address per line, which deskGuestAddresses() splits
                                       // again on the next try. After 1 failure of 3 the field
                                       // holds just that one, so the two already invited aren't
                                       // sent a second invitation.
                                       m_field->setText(failed->join(QLatin1Char('\n')));
                                       TlMessenger::of(this).show(tlCatalogue(this).deskAddGuestFailed(failed->join(QStringLiteral(", "))),
                                                                  {.kind = TlNoticeKind::error});
                                   }});
}

}  // namespace tallowen

#include "moc_desk_add_guest_dialog.cpp"
