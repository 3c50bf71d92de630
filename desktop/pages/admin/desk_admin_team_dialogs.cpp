/*
 * Provides two dialogs for teams, one that creates a team from a name and one that edits a team's
 * name, its members' names and their roles. The settings dialog loads first, keeps the members and
 * the typed names in its own fields, and shows them through reusable table cells that report edits
 * back to it. Nothing reaches the service until Save, where both dialogs go through saveTeam().
 * The two show functions at the end open a dialog, wait for it to close and return whether it was
 * saved.
 */
#include "desktop/pages/admin/desk_admin_team_dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Role values as they stand in a member's role field and go back on save. They are compared
// exactly, including letter case, and adminRoleName() turns them into the displayed words.
const QString kOwner = QStringLiteral("Owner");
const QString kAdmin = QStringLiteral("Admin");
const QString kMember = QStringLiteral("Member");

TlTextField::Validator nameRequired(const QString& message) {
    // A returned message means the text is refused, and an empty optional means it passes. Text
    // made of spaces alone is refused too. The message is captured by value because the field
    // keeps the validator after this function has returned.
    return [message](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return message;
        return std::nullopt;
    };
}

QWidget* fixedContent(QWidget* child, int width, int height) {
    auto* content = new QWidget;
    // A height of 0 leaves the height to the layout, so the name dialog can grow when its field
    // needs more room, for instance for an error message.
    if (height > 0) content->setFixedSize(width, height);
    else content->setFixedWidth(width);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    return content;
}

// One member: picture, name field over the e-mail (and the pending note), the role menu.
class MemberCell : public QWidget {
public:
    explicit MemberCell(DeskAdminTeamSettingsDialog* dialog) : m_dialog(dialog) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(10);
        m_avatar = new TlAvatar(QString(), 28);
        row->addWidget(m_avatar);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        m_name = new QLineEdit;
        m_name->setFrame(false);
        QFont font = tlTextRoles().heading.withWeight(600).font();
        m_name->setFont(font);
        // textEdited fires for typing but not for setText(), so filling a reused cell in set()
        // does not write a name back to the dialog. m_id is read when the signal fires, so the
        // edit goes to the member the cell shows at that time.
        QObject::connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_dialog) m_dialog->setMemberName(m_id, text);
        });
        column->addWidget(m_name);
        m_email = new TlLabel;
        // With the Ignored policy a long address does not ask for more width, so it cannot push
        // the role menu out of the row.
        m_email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_email->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(m_email);
        row->addLayout(column, 1);
        m_role = new DeskMenuChip(QString(), TlIcon(), false, {});
        row->addWidget(m_role);
    }

    // Fills the cell for a member and may run many times on the same cell with different members,
    // so everything that depends on the member has to be set again here. The name comes separately
    // because it may be a typed one that differs from member.name.
    void set(const TeamSettingsMember& member, const QString& name) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_id = member.id;
        m_avatar->setName(member.name.isEmpty() ? member.email : member.name);
        m_avatar->setImageUrl(member.avatarUrl.value_or(QString()));
        // setText() moves the cursor to the end and clears the undo history, so a field that
        // already shows the right text is left alone, for example when a role change refills the
        // table.
        if (m_name->text() != name) m_name->setText(name);
        m_name->setEnabled(!member.isPending);
        m_name->setAccessibleName(l10n.deskAcMemberNameOf(member.email));
        m_email->setText(member.isPending ? member.email + QStringLiteral(" · ") + l10n.deskPendingInvitation()
                                          : member.email);
        m_role->setLabel(adminRoleName(l10n, member.role));
        m_role->setAccessibleName(l10n.deskAcRoleOf(member.name.isEmpty() ? member.email : member.name));
        // The role cannot be changed for an owner or for a pending invitation. For a member who is
        // both, the tooltip gives the owner reason, as that is tested first.
        const bool locked = member.role == kOwner || member.isPending;
        m_role->setEnabled(!locked);
        m_role->setToolTip(!locked ? QString()
                           : member.role == kOwner ? l10n.deskAcOwnerRoleFixed() : l10n.deskPendingInvitation());
        QList<DeskChoice> choices;
        // The menu actions hold a guarded dialog pointer and their own copy of the id, not the
        // cell. They still act on the right member if the cell has since been given another row,
        // and do nothing once the dialog is gone.
        const QPointer<DeskAdminTeamSettingsDialog> dialog = m_dialog;
        const QString id = member.id;
        for (const QString& role : adminRoleChoices(member.role)) {
            choices.append({.label = adminRoleName(l10n, role), .selected = role == member.role, .onTap = [dialog, id, role] {
                                if (dialog) dialog->setRole(id, role);
                            }});
        }
        m_role->setChildren(choices);
    }

private:
    QPointer<DeskAdminTeamSettingsDialog> m_dialog;
    QString m_id;
    TlAvatar* m_avatar;
    QLineEdit* m_name;
    TlLabel* m_email;
    DeskMenuChip* m_role;
};

// The settings, or the failure the dialog shows in place of the members.
struct LoadedSettings {
    TeamSettings settings;
    // Null when the load succeeded. When it is set, settings holds only default values and must
    // not be used.
    std::exception_ptr error;
};

QCoro::Task<LoadedSettings> loadSettings(std::shared_ptr<AdminCenterApi> api, QString id) {
    LoadedSettings loaded;
    // Catching here turns a failure into an ordinary result, so load() handles both outcomes in
    // one callback. current_exception() keeps the exception alive after the catch block ends.
    try {
        TeamSettings settings = co_await api->teamSettings(id);
        loaded.settings = std::move(settings);
    } catch (...) {
        loaded.error = std::current_exception();
    }
    co_return loaded;
}

QCoro::Task<> saveSettings(std::shared_ptr<AdminCenterApi> api, QString id, TeamSettings settings) {
    co_await api->saveTeamSettings(id, settings);
}

QCoro::Task<> createTeam(std::shared_ptr<AdminCenterApi> api, QString name) {
    co_await api->createTeam(name);
}

// Runs a team dialog's save: once it landed the teams are read again and the saved notice shows, whether or not
// the dialog is still open, which then closes with true; a failure is an error notice and the dialog stays with
// what was typed.
void saveTeam(QWidget* dialog, Container& container, QCoro::Task<> work, std::function<void(bool)> setSaving) {
    // The landed step can run after the dialog is gone, so it captures the container's address
    // rather than anything of the dialog. The container therefore has to outlive the write.
    Container* store = &container;
    runDialogWrite(dialog, std::move(work),
                   TlDialogWrite<>{.busy = std::move(setSaving),
                                   .landed = [store] { store->invalidateFamily(&orgTeamsProvider); },
                                   .notice = [](const AppLocalizations& l10n) { return l10n.docsSaved(); }});
}

}  // namespace

QString adminRoleName(const AppLocalizations& l10n, const QString& role) {
    if (role == kOwner) return l10n.owner();
    if (role == kAdmin) return l10n.deskAcRoleAdmin();
    if (role == kMember) return l10n.deskCpcRoleMember();
    // A role not known here is shown as it is stored, so it stays visible instead of turning
    // blank.
    return role;
}

QStringList adminRoleChoices(const QString& role) {
    QStringList roles;
    // The current role always has an entry, which lets the menu mark it as selected: "Owner" gives
    // Owner, Admin, Member, while "Admin" gives just Admin, Member.
    if (role != kAdmin && role != kMember) roles.append(role);
    roles << kAdmin << kMember;
    return roles;
}

DeskAdminTeamNameDialog::DeskAdminTeamNameDialog(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_name = new TlTextField(QString());
    m_name->setHint(l10n.deskAcTeamNameHint());
    m_name->lineEdit()->setAccessibleName(l10n.deskAcTeamNameHint());
    m_name->setValidator(nameRequired(l10n.deskStNameRequired()));
    m_name->setAutofocus(true);
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    // Cancel closes with false, which is what showAdminTeamNameDialog() then returns to its
    // caller.
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant(false)); });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskAcAddTeam(),
                                   {.content = fixedContent(m_name, 400, 0), .actions = {m_cancel, m_save}, .width = 440}));
}

void DeskAdminTeamNameDialog::save() {
    // Enter in the field also lands here, so the flag is needed to stop a second team from being
    // created while the first request runs. validate() comes second and is skipped during a save.
    if (m_saving || !m_name->validate()) return;
    const auto api = m_container.read(adminCenterApiProvider);
    saveTeam(this, m_container, createTeam(api, m_name->text()), [this](bool saving) { setSaving(saving); });
}

void DeskAdminTeamNameDialog::setSaving(bool saving) {
    m_saving = saving;
    m_save->setLoading(saving);
    // Cancel is off during the write, so this button cannot close the dialog before the outcome is
    // known.
    m_cancel->setEnabled(!saving);
}

DeskAdminTeamSettingsDialog::DeskAdminTeamSettingsDialog(Container& container, OrgTeamRow team, QWidget* parent)
    : QWidget(parent), m_container(container), m_team(std::move(team)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedSize(620, 460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = new TlTextField(QString());
    m_name->setHint(l10n.deskAcTeamNameHint());
    m_name->lineEdit()->setAccessibleName(l10n.deskAcTeamNameHint());
    m_name->setValidator(nameRequired(l10n.deskStNameRequired()));
    m_name->setText(m_team.name);
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_name);
    column->addSpacing(16);
    // The count from the team row stands in until load() replaces it with the number of members
    // actually received.
    m_count = new TlLabel(l10n.deskAcTeamMembersCount(m_team.members));
    m_count->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    column->addWidget(m_count);
    column->addSpacing(8);
    m_stack = new QStackedWidget;
    // The order of adding fixes the page numbers used with setCurrentIndex(): 0 for the loading
    // rows, 1 for the error, 2 for the table.
    m_stack->addWidget(new TlSkeletonList(4));
    m_errorHolder = new QWidget;
    m_errorState = new TlStatePart;
    (new QVBoxLayout(m_errorHolder))->addWidget(m_errorState);
    m_stack->addWidget(m_errorHolder);
    m_table = new TlDataTable<TeamSettingsMember>;
    m_table->setRowHeight(60);
    m_table->setRowKey([](const TeamSettingsMember& member) { return member.id; });
    m_table->setAccessibleName(l10n.deskPfColMembers());
    const QPointer<DeskAdminTeamSettingsDialog> self(this);
    m_table->setColumns({{.key = "member", .label = l10n.deskPfColMembers(),
                          .cell = [self](const TeamSettingsMember& member, QWidget* reuse) -> QWidget* {
                              // The cast gives null both when there is no widget to reuse and when
                              // it is of another type, and a new cell is made in either case.
                              // MemberCell has no Q_OBJECT macro, so qobject_cast would not work
                              // for it.
                              auto* cell = dynamic_cast<MemberCell*>(reuse);
                              if (!cell) cell = new MemberCell(self);
                              // A typed name takes precedence over the loaded one, so edits are
                              // still there when a cell is refilled or a row gets a different
                              // cell.
                              if (self) cell->set(member, self->m_names.value(member.id, member.name));
                              return cell;
                          },
                          .width = 560}});
    m_stack->addWidget(m_table);
    column->addWidget(m_stack, 1);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant(false)); });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    // Saving stays off until the members have loaded, as load() enables the button only on
    // success.
    m_save->setEnabled(false);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskAcTeamSettings(), {.content = content, .actions = {m_cancel, m_save}, .width = 660}));
    // Loading comes last because it switches the stack, and its callback uses the labels, buttons
    // and table created above.
    load();
}

void DeskAdminTeamSettingsDialog::load() {
    m_stack->setCurrentIndex(m_loaded ? 2 : 0);
    const auto api = m_container.read(adminCenterApiProvider);
    runFor(this, loadSettings(api, m_team.id),
           [this](const LoadedSettings& loaded) {
               if (loaded.error) {
                   showLoadError(loaded.error);
                   return;
               }
               const TeamSettings& settings = loaded.settings;
               m_members = settings.members;
               // The name field can be edited while the load runs, so the loaded name is used only
               // if the field is blank by then.
               if (m_name->text().trimmed().isEmpty()) m_name->setText(settings.name);
               // The names are refilled before showMembers(), because the cells look them up in
               // m_names while they are being filled.
               m_names.clear();
               for (const TeamSettingsMember& member : m_members) m_names.insert(member.id, member.name);
               m_loaded = true;
               m_save->setEnabled(!m_saving);
               m_count->setText(tlCatalogue(this).deskAcTeamMembersCount(int(m_members.size())));
               showMembers();
               m_stack->setCurrentIndex(2);
           });
}

void DeskAdminTeamSettingsDialog::showLoadError(const std::exception_ptr& error) {
    // The same failure again keeps its view, and a focused Try again the focus.
    m_errorState->showError(error, [this] { load(); });
    m_stack->setCurrentIndex(1);
}

void DeskAdminTeamSettingsDialog::showMembers() {
    m_table->setRows(m_members);
}

void DeskAdminTeamSettingsDialog::setRole(const QString& memberId, const QString& role) {
    // Only the dialog's copy changes here. The rows are then set again so that the role menu shows
    // the new choice, and save() sends it later.
    for (TeamSettingsMember& member : m_members)
        if (member.id == memberId) member.role = role;
    showMembers();
}

void DeskAdminTeamSettingsDialog::setMemberName(const QString& memberId, const QString& name) {
    // The typed text is kept apart from m_members and the table is not refreshed, so typing does
    // not refill the very cell being edited.
    m_names.insert(memberId, name);
}

QList<TeamSettingsMember> DeskAdminTeamSettingsDialog::membersToSend() const {
    // Works on a copy, so the loaded names in m_members remain available as the fallback if the
    // save fails and is tried again.
    QList<TeamSettingsMember> members = m_members;
    for (TeamSettingsMember& member : members) {
        const QString typed = m_names.value(member.id).trimmed();
        // A typed " Lee " is sent as "Lee". A field left blank or holding only spaces keeps the
        // loaded name, so a member is not renamed to nothing.
        if (!typed.isEmpty()) member.name = typed;
    }
    return members;
}

void DeskAdminTeamSettingsDialog::save() {
    // Enter in the name field can arrive before the load has finished, and without the m_loaded
    // check the team would then be saved with an empty member list.
    if (m_saving || !m_loaded || !m_name->validate()) return;
    const auto api = m_container.read(adminCenterApiProvider);
    // The name and members are gathered before the write starts, so edits made while it runs are
    // not part of this request.
    saveTeam(this, m_container, saveSettings(api, m_team.id, TeamSettings{m_name->text(), membersToSend()}),
             [this](bool saving) { setSaving(saving); });
}

void DeskAdminTeamSettingsDialog::setSaving(bool saving) {
    m_saving = saving;
    m_save->setLoading(saving);
    // The button needs both conditions: members that have loaded and no write in progress.
    m_save->setEnabled(m_loaded && !saving);
    m_cancel->setEnabled(!saving);
}

QCoro::Task<bool> showAdminTeamNameDialog(QWidget* context, Container& container) {
    auto* dialog = new DeskAdminTeamNameDialog(container);
    const std::optional<bool> saved = co_await showDeskDialog<bool>(context, dialog);
    // A dialog closed without a result gives an empty optional, which counts as not saved.
    co_return saved.value_or(false);
}

// The team is taken by value so that the coroutine owns it, and is then moved into the dialog. The
// container is only referenced, so it must stay alive until the dialog has closed.
QCoro::Task<bool> showAdminTeamSettingsDialog(QWidget* context, Container& container, OrgTeamRow team) {
    auto* dialog = new DeskAdminTeamSettingsDialog(container, std::move(team));
    const std::optional<bool> saved = co_await showDeskDialog<bool>(context, dialog);
    co_return saved.value_or(false);
}

}  // namespace tallowen

#include "moc_desk_admin_team_dialogs.cpp"
