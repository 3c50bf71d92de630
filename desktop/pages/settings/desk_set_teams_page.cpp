/*
 * Shows the teams in one table and renames a team in a small dialog. The whole list comes from
 * teamsSettingsProvider; rebuild cuts the current page out of it, so changing page or page size
 * needs no new request from this class. Page and size are plain fields, so their setters ask the
 * watcher for a rebuild themselves. A rename goes from the row's button through the dialog to the
 * API. Its success callback then invalidates the two team providers, which brings the new name
 * back into the table.
 */
#include "desktop/pages/settings/desk_set_teams_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/teams/application/teams_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kEditOutline{0xf88d};

// The dialog's body, with no Q_OBJECT since it declares no signals or slots of its own. It holds
// its own copy of the team, so a reload of the list behind it does not change which id is renamed.
class TeamRenameDialog : public QWidget {
public:
    TeamRenameDialog(Container& container, Team team)
        : m_container(container), m_team(std::move(team)), m_buttons(this, tlCatalogue(this).save(), [this] { save(); }) {
        // The body reads m_team from here on, because the `team` parameter has been moved from.
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_name = new TlTextField(QString());
        m_name->setHint(l10n.deskAcTeamNameHint());
        m_name->setText(m_team->name);
        m_name->lineEdit()->setAccessibleName(l10n.deskAcTeamNameHint());
        m_name->setAutofocus(true);
        // No value means the text is valid. A name of blanks counts as empty: "   " trims to ""
        // and gives the message. The message is captured by value because the validator runs long
        // after the constructor.
        m_name->setValidator([message = l10n.deskStNameRequired()](const QString& text) -> std::optional<QString> {
            if (text.trimmed().isEmpty()) return message;
            return std::nullopt;
        });
        connect(m_name, &TlTextField::submitted, this, [this] { save(); });
        layout->addWidget(new TlDialog(l10n.deskStRename(), {.content = m_name, .actions = m_buttons.actions(), .width = 400}));
    }

    // Both Enter in the field and the save button end here. The saving() test keeps a second press
    // from sending the rename twice while the first one is still running.
    void save() {
        if (m_buttons.saving() || !m_name->validate()) return;
        // The callback captures the container's address and not `this`, so it touches nothing of
        // the dialog, which may be gone when the answer arrives. The container has to outlive the
        // request.
        Container* store = &m_container;
        m_buttons.run(m_container.read(teamsSettingsApiProvider)->rename(m_team->id, m_name->text()),
                      tlCatalogue(this).docsSaved(), [store] {
                          store->invalidate(teamsSettingsProvider);
                          store->invalidate(teamsProvider);
                      });
    }

private:
    Container& m_container;
    Team m_team;
    // Initialised before m_name, which gets its value only in the constructor's body; the save
    // callback handed over here reads m_name and so must not run during construction.
    DeskSetDialogButtons m_buttons;
    TlTextField* m_name;
};

}  // namespace

QCoro::Task<bool> showTeamRenameDialog(QWidget* context, Container& container, Team team) {
    auto* dialog = new TeamRenameDialog(container, std::move(team));
    // No result, as when the dialog is closed without saving, counts as false. `container` is a
    // reference held across this wait and must outlive the dialog.
    const std::optional<bool> saved = co_await showDeskDialog<bool>(context, dialog);
    co_return saved.value_or(false);
}

DeskSetTeamsPage::DeskSetTeamsPage(Container& container, QWidget* parent) : DeskPageFrame(container, false, 6, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskTeams, &AppLocalizations::deskStTeamsSubtitle));
    // Called here and not left to the base constructor: while that one runs, virtual calls would
    // not yet reach this class's buildContent and rebuild.
    start();
}

// Takes the page as given, counted from 1; rebuild copes with one past the end.
void DeskSetTeamsPage::setPage(int page) {
    m_page = page;
    watcher()->rebuild();
}

void DeskSetTeamsPage::setPageSize(int size) {
    m_size = size;
    // The old page number means nothing under a new size: page 3 of 45 teams starts at row 40 with
    // 20 a page, but would start at row 100 with 50 a page and show nothing.
    m_page = 1;
    watcher()->rebuild();
}

void DeskSetTeamsPage::rename(const Team& team) {
    // The dialog reads the teams again once the name is saved, also when it was closed meanwhile.
    runFor(this, showTeamRenameDialog(this, container(), team), [](bool) {});
}

QWidget* DeskSetTeamsPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    m_table = new TlDataTable<Team>;
    m_table->setRowHeight(52);
    m_table->setRowKey([](const Team& team) { return team->id; });
    m_table->setAccessibleName(l10n.deskTeams());
    const QLocale locale(l10n.localeName());
    // The cell functions are kept by the table and run later, so they hold a guarded pointer to
    // the page.
    const QPointer<DeskSetTeamsPage> self(this);
    QList<TlColumn<Team>> columns;
    columns.append({.key = "name", .label = l10n.deskScColName(),
                    .cell = [](const Team& team, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, team->name, tlTextRoles().bodyStrong, &TlColors::text);
                    },
                    .width = 320, .resizable = true});
    columns.append({.key = "created", .label = l10n.deskAcColCreated(),
                    .cell = [locale](const Team& team, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(team->createdAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 160, .resizable = true});
    columns.append({.key = "owner", .label = l10n.deskStColOwner(),
                    .cell = [](const Team& team, QWidget* reuse) -> QWidget* {
                        const QString owner = team->ownsBy.value_or(QString());
                        return deskTextCell(reuse, owner.isEmpty() ? QStringLiteral("—") : owner, tlTextRoles().body, &TlColors::text);
                    },
                    .width = 240, .resizable = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, tip = l10n.deskStRename()](const Team& team, QWidget* reuse) -> QWidget* {
                        // The cast gives null both for no widget and for one of another kind; a
                        // new button is made in either case.
                        auto* button = dynamic_cast<TlIconButton*>(reuse);
                        if (!button) {
                            button = new TlIconButton(kEditOutline, tip, 36);
                            button->setIconSize(18);
                        }
                        // A reused button still carries the click handler of the row it served
                        // before. Without this, one click would open the dialog for the old team
                        // as well as the new one.
                        button->disconnect(self);
                        QObject::connect(button, &QAbstractButton::clicked, self, [self, team] {
                            if (self) self->rename(team);
                        });
                        return button;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    // Starts with a total of 0; rebuild puts in the real one once the teams are there.
    m_pager = new DeskPager(m_page, m_size, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) { setPageSize(size); });
    column->addWidget(new DeskCpCard(m_table, m_pager), 1);
    return content;
}

void DeskSetTeamsPage::rebuild() {
    const AsyncValue<QList<Team>> value = watcher()->watch(teamsSettingsProvider);
    // Null means there is no list to show. `value` stays a named local so that it outlives the
    // pointer, which may point into it.
    const QList<Team>* teams = showValue(value, [this] { container().invalidate(teamsSettingsProvider); });
    auto* header = findChild<DeskFinHeader*>();
    const AppLocalizations& l10n = tlCatalogue(this);
    // Set before the early return, so that without a list the title falls back to the plain name
    // and shows no old count.
    if (header) header->titleLabel()->setText(teams ? l10n.teamsCount(int(teams->size())) : l10n.deskTeams());
    if (!teams) return;
    // Widened before multiplying so a large page cannot overflow int. With 45 teams and size 20,
    // page 3 starts at 40 and mid gives the last 5; page 4 would start at 60, is held at 45 and
    // gives no rows.
    const qsizetype from = std::min<qsizetype>(teams->size(), qsizetype(m_page - 1) * m_size);
    m_table->setRows(teams->mid(from, m_size));
    m_pager->setValues(m_page, m_size, int(teams->size()));
}

}  // namespace tallowen

#include "moc_desk_set_teams_page.cpp"
