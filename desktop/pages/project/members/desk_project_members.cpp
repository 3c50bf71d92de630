/*
 * Builds its widgets once in the constructor and then lets rebuild() copy provider state into them
 * on each pass. Search, sort and paging don't touch the rows: they go through setQuery(), which
 * stores a new m_query and rebuilds, and the rebuild watches the page that belongs to that query.
 * Row actions start in openMenu(), which reads the user and the rights again, and run on through
 * runFor and runWrite. Their follow-ups call refresh(), which invalidates the member lists the
 * table is watching. Who may do what is decided by two free functions that need no widget.
 */
#include "desktop/pages/project/members/desk_project_members.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/project_members/data/project_members_api.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/teams/application/my_team.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace icon {
constexpr TlIcon personAdd{0xe7fe}, personOff{0xe510}, personRemove{0xef66}, groups{0xf233};
}  // namespace icon

// An empty name gives way to the e-mail, and a row with neither yields an empty string. Avatar and
// name label both ask here, so they agree.
QString shownName(const ProjectMemberRow& row) {
    if (!row->name.isEmpty()) return row->name;
    return row->email.value_or(QString());
}

TlLabel* memberCellText(const QString& text, TlColorRole role, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::body, role);
    // The Ignored policy drops the text's own width from the layout, so a long name shrinks with
    // its column instead of forcing the cell wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAlignment(align);
    // Mouse events pass through to what lies beneath, so a click or right click on the text still
    // reaches the table.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

TeamMemberRow asTeamMember(const ProjectMemberRow& row) {
    // The id is the team member's, not row->id, which names the membership in this project. Team
    // actions take this record, while remove() uses row->id; mixing them up would address another
    // record.
    return TeamMemberRow({.id = row->teamMemberId,
                          .name = row->name,
                          .email = row->email.value_or(QString()),
                          .avatarUrl = row->avatarUrl,
                          .jobTitle = row->jobTitle,
                          .roleName = row->access,
                          .active = row->isActive,
                          .pendingInvitation = row->isPending});
}

// The actions cell and openMenu() both ask here, so the button and the menu follow the same rules.
MemberRowActions offeredActions(const AuthUser& user, bool mayRemove, const ProjectMemberRow& row) {
    return memberRowActions(user, mayRemove, row);
}

}  // namespace

// For example, an administrator with mayRemove gets edit and remove on somebody else's pending
// non-owner row, but neither time off nor activation. On an owner's row the same administrator
// gets remove alone.
MemberRowActions memberRowActions(const AuthUser& user, bool mayRemove, const ProjectMemberRow& row) {
    // Lower-cased before comparing, so "Owner" and "owner" both count as an owner's row.
    const bool ownerRow = row->access.toLower() == QLatin1String("owner");
    const bool manages = (user->owner || user->isAdmin) && !ownerRow;
    // A row without an e-mail is never taken for the user's own.
    const bool self = row->email.has_value() && *row->email == user->email;
    MemberRowActions actions;
    // manages is false on an owner's row, so there the second half alone decides.
    actions.edit = manages || (ownerRow && user->owner && self);
    actions.timeOff = manages && !row->isPending;
    actions.toggleActive = manages && !row->isPending;
    // Removal hangs on the project right and not on manages, so a user without an administrator
    // role can still get a menu holding just this entry.
    actions.remove = mayRemove && !self;
    return actions;
}

bool mayAddProjectMembers(const AuthUser& user, std::optional<bool> detailFlag) {
    // The guest test comes first, so a guest is refused even when the project's flag is true.
    if (user->isGuest) return false;
    // A flag that is present wins over the role in both directions: false turns an owner away,
    // true lets an ordinary member add.
    if (detailFlag) return *detailFlag;
    return user->owner || user->isAdmin;
}


// Members initialise in the order of their declaration, and m_projectId is declared before
// m_query, so the query copies an id that is already in place. Swapping the two declarations would
// read a string not yet constructed.
DeskProjectMembers::DeskProjectMembers(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_query(ProjectMemberPageQuery(ProjectMemberPageQueryFields{.projectId = m_projectId})) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(0);
    // Count, search hint and button text start empty because rebuild() sets them, which lets a
    // change of language reach them too.
    m_count = new TlLabel;
    m_count->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    row->addWidget(m_count);
    row->addStretch(1);
    m_search = new DeskSearchField(QString(), QString(), 220);
    row->addWidget(m_search);
    m_add = new TlButton(QString(), TlButtonVariant::primary);
    m_add->setCompact(true);
    m_add->setMinimumButtonHeight(32);
    m_add->setLeadingIcon(icon::personAdd);
    row->addSpacing(10);
    row->addWidget(m_add);
    column->addWidget(header);
    column->addWidget(new TlDivider);

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        setQuery(m_query.copyWith([&](ProjectMemberPageQueryFields& f) {
            f.search = text;
            // Back to the first page, since the old number belongs to another result: page 4 of
            // the full list may not exist among three matches.
            f.page = 1;
        }));
    });
    connect(m_add, &TlButton::clicked, this, [this] {
        // The follow-up is empty because the dialog has the member lists read again itself.
        runFor(this, showAddProjectMemberDialog(this, m_container, m_projectId), [] {});
    });

    m_area = new QWidget;
    m_table = new TlDataTable<ProjectMemberRow>;
    m_table->setRowHeight(42);
    // Rows are told apart by the membership id; name and e-mail can both be empty.
    m_table->setRowKey([](const ProjectMemberRow& r) { return r->id; });
    m_table->setSortEnabled(true);
    m_table->onContextMenu([this](const ProjectMemberRow& r, const QPoint& at) { openMenu(r, at); });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        // Sorting keeps the page.
        setQuery(m_query.copyWith([&](ProjectMemberPageQueryFields& f) {
            // The column's key goes into the query unchanged, so the key of a sortable column in
            // rebuild() must also be a field the member pages can be sorted by. Renaming one is
            // more than a display change.
            f.field = sort.key;
            f.isAscending = sort.ascending;
        }));
    });
    // The stack swaps the table for a loading or error view inside m_area. The pager stands
    // outside it and is hidden and shown separately.
    m_stack = new TlStateLayout(m_area, m_table);
    column->addWidget(m_area, 1);

    // Starting values only; rebuild() sets the real page, size and total before it shows the pager
    // with data.
    m_pager = new DeskPager(1, 20, 0, {10, 20, 50});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        setQuery(m_query.copyWith([&](ProjectMemberPageQueryFields& f) { f.page = page; }));
    });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        setQuery(m_query.copyWith([&](ProjectMemberPageQueryFields& f) {
            f.size = size;
            // A page number means other rows once the size changes: page 5 holds rows 41 to 50 at
            // size 10, but rows 201 to 250 at size 50.
            f.page = 1;
        }));
    });
    column->addWidget(m_pager);

    // Comes after the widgets because rebuild() uses them without null checks.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Needs m_watcher to be set. Texts are written during a rebuild, so new texts mean a whole new
    // pass.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskProjectMembers::~DeskProjectMembers() = default;

void DeskProjectMembers::setQuery(const ProjectMemberPageQuery& query) {
    // An equal query stops here, so asking for the page already shown costs no rebuild.
    if (query == m_query) return;
    m_query = query;
    // m_query is a plain member that nothing watches, so the pass has to be started by hand.
    m_watcher->rebuild();
}

void DeskProjectMembers::refresh() {
    // Loads nothing directly: the watch() calls in rebuild() are what bring the new rows to the
    // table. The error view's retry and the follow-ups of the writes share this path.
    invalidateProjectMembers(m_container, m_projectId);
}

void DeskProjectMembers::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    const ProjectPermissions rights = m_watcher->watch(projectPermissionsProvider(m_projectId));
    // Empty in two cases: the detail has not arrived, or it arrived without a flag.
    const std::optional<bool> addFlag = detail.hasValue() ? detail.value()->canAddMembers : std::nullopt;
    // The flag picks the branch, and with one present the project rights decide. An administrator
    // therefore sees the button by role while the detail loads, and may lose it once the detail
    // brings a flag and the rights say no.
    const bool mayAdd = detail.hasValue() && addFlag ? rights->canAddMembers && !user->isGuest
                                                     : mayAddProjectMembers(user, std::nullopt);
    const bool mayRemove = rights->canRemoveMembers;

    m_search->setHint(l10n.searchMembers());
    m_table->setAccessibleName(l10n.deskTabMembers());
    m_add->setText(l10n.addMemberAction());
    m_add->setVisible(mayAdd);

    // Built anew on each pass because the labels, the user and mayRemove are captured in the
    // columns and would otherwise go stale.
    QList<TlColumn<ProjectMemberRow>> columns;
    // Cells can be built after this pass has ended, so their builders hold a catalogue handle
    // rather than the l10n reference.
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskColMember(),
                    .cell = [l10n = tlCatalogueHandle(this)](const ProjectMemberRow& r, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->setSpacing(0);
                        auto* avatar = new TlAvatar(shownName(r), 28);
                        if (r->avatarUrl) avatar->setImageUrl(*r->avatarUrl);
                        line->addWidget(avatar);
                        line->addSpacing(8);
                        TlLabel* name = memberCellText(shownName(r), r->isActive ? &TlColors::text : &TlColors::text3);
                        // The Ignored policy would let the name shrink to nothing beside a pill;
                        // this keeps a readable piece of it.
                        name->setMinimumWidth(48);
                        line->addWidget(name, 1);
                        // One pill: an open invitation is not active yet either, and says so by being pending.
                        if (r->isPending || !r->isActive) {
                            line->addSpacing(6);
                            line->addWidget(r->isPending ? new TlPill(l10n->deskPmPending(), TlTone::amber)
                                                         : new TlPill(l10n->deskPmDeactivated(), TlTone::gray));
                        }
                        // Covers the children as well, so the avatar and the pill don't swallow
                        // clicks meant for the row.
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 240, .sortable = true, .resizable = true});
    columns.append({.key = QStringLiteral("job_title"), .label = l10n.deskColJobTitle(),
                    .text = [](const ProjectMemberRow& r) { return r->jobTitle.value_or(QStringLiteral("-")); },
                    .width = 170, .sortable = true, .resizable = true});
    columns.append({.key = QStringLiteral("email"), .label = l10n.deskColEmail(),
                    .text = [](const ProjectMemberRow& r) { return r->email.value_or(QString()); },
                    .width = 220, .sortable = true, .resizable = true});
    columns.append({.key = QStringLiteral("tasks"), .label = l10n.deskPmColTasks(),
                    .text = [](const ProjectMemberRow& r) {
                        // Three done out of eight reads "3/8".
                        return QString::number(r->done) + u'/' + QString::number(r->total);
                    },
                    .width = 90, .numeric = true, .resizable = true});
    columns.append({.key = QStringLiteral("progress"), .label = l10n.deskPmColProgress(),
                    .cell = [this](const ProjectMemberRow& r, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 8, 0);
                        // The test on total avoids dividing by zero for a member without tasks,
                        // and the cast keeps the fraction: 3 of 8 fills 0.375 of the bar.
                        auto* bar = new TlProgressBar(r->total > 0 ? double(r->done) / r->total : 0.0, 6);
                        bar->setColor(TlContext::tl(this).green);
                        line->addWidget(bar);
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 160, .resizable = true});
    columns.append({.key = QStringLiteral("access"), .label = l10n.deskPmColRole(),
                    .text = [l10n = tlCatalogueHandle(this)](const ProjectMemberRow& r) { return deskAccessLevelText(*l10n, r->access); },
                    // The role is read whole ("Menaxheri i projektit"); the e-mail beside it gives way first.
                    .width = 160, .sortable = true, .resizable = true, .fit = TlColumnFit::keep});
    columns.append({.key = QStringLiteral("actions"),
                    .cell = [this, user, mayRemove](const ProjectMemberRow& r, QWidget*) -> QWidget* {
                        // A row without actions gets an empty widget, because the builder has to
                        // return one.
                        if (!offeredActions(user, mayRemove, r).any()) return new QWidget;
                        auto* button = new TlIconButton(TlIcons::moreHoriz, tlCatalogue(this).deskPmMoreOptions(), 28);
                        button->setIconSize(18);
                        button->setIconColorRole(&TlColors::text3);
                        // The row is captured by value, since the table's rows may be replaced
                        // while this button still exists.
                        connect(button, &TlIconButton::clicked, this, [this, r, button] {
                            // The lower left corner of the button, so the menu opens under it and
                            // leaves it visible.
                            openMenu(r, button->mapToGlobal(QPoint(0, button->height())));
                        });
                        return button;
                    },
                    .width = 56});
    m_table->setColumns(columns);
    // Mirrors the query, so the header shows the order the rows were asked for in.
    m_table->setSort(TlSort{m_query->field, m_query->isAscending});

    // The query is the key: after setQuery() this line watches a different page.
    const AsyncValue<ProjectMemberPage> page = m_watcher->watch(projectMembersPageProvider(m_query));
    // The total counts the matches across all pages, not the rows on this one, and reads 0 while
    // there is no page.
    m_count->setText(l10n.deskPmMemberCount(page.hasValue() ? page.value()->total : 0));
    // A value is looked for before an error, so a state holding both still shows the table.
    if (!page.hasValue()) {
        m_pager->hide();
        if (page.hasError()) {
            auto* error = new TlErrorState(page.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { refresh(); });
            m_stack->showState(error);
        } else {
            m_stack->showState(new TlSkeletonList(8));
        }
        return;
    }
    const ProjectMemberPage data = page.value();
    // Handed over on each pass so that its texts follow the language.
    m_table->setEmptyView(new TlEmptyState(l10n.deskNoMembersTitle(),
                                           {.message = l10n.deskNoMembersBody(), .icon = icon::groups, .compact = true}));
    m_table->setRows(data->rows);
    m_stack->showMain();
    m_pager->setValues(m_query->page, m_query->size, data->total);
    m_pager->show();
}

void DeskProjectMembers::openMenu(const ProjectMemberRow& row, const QPoint& globalPos) {
    // Rights are read now instead of being taken from the cell, because a right click arrives
    // without any captured rights.
    const AuthUser user = m_container.read(currentUserProvider);
    const bool mayRemove = m_container.read(projectPermissionsProvider(m_projectId))->canRemoveMembers;
    const MemberRowActions actions = offeredActions(user, mayRemove, row);
    if (!actions.any() || !m_area->isVisible()) return;
    m_menuRow = row;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(200);
    if (actions.edit) {
        menu->addItem(TlIcons::edit, l10n.deskEditMember(), [this, row] {
            // The member's team record is edited; the project's lists show the change once loaded again.
            runFor(this, showEditMemberDialog(this, m_container, asTeamMember(row)), [this] { refresh(); });
        });
    }
    if (actions.timeOff) {
        menu->addItem(TlIcons::event, l10n.deskManageTimeOff(), [this, row] {
            // No refresh follows, as no column of this table shows time off.
            showTimeOffDialog(this, m_container, std::nullopt, TimeOffMember{row->teamMemberId, row->name});
        });
    }
    if (actions.toggleActive) {
        // Icon and label name what the click will do, so an active row offers deactivation.
        menu->addItem(row->isActive ? icon::personOff : TlIcons::person,
                      row->isActive ? l10n.deskDeactivate() : l10n.deskActivate(), [this, row] { toggleActive(row); });
    }
    if (actions.remove) {
        menu->addItem(icon::personRemove, l10n.remove(), [this, row] { remove(row); }, &TlColors::red);
    }
    if (menu->items().isEmpty()) {
        // The menu has no parent before the popover takes it, so leaving early has to delete it
        // here.
        delete menu;
        return;
    }
    // One menu at a time. m_menu is a QPointer and turns null by itself once the popover is
    // destroyed.
    if (m_menu) m_menu->close();
    // A popover opens at a widget, while a right click gives just a point, so an invisible dot of
    // one pixel stands in. It is made on first use and moved for later menus.
    if (!m_menuAnchor) {
        m_menuAnchor = new QWidget(m_area);
        m_menuAnchor->setFixedSize(1, 1);
        m_menuAnchor->hide();
    }
    // Global to local: with m_area at (300, 200) on the screen, a click at (340, 260) puts the
    // anchor at (40, 60).
    m_menuAnchor->move(m_area->mapFromGlobal(globalPos));
    m_menuAnchor->show();
    m_menu = TlPopover::open(m_menuAnchor, menu, QPoint(0, 0));
}

void DeskProjectMembers::toggleActive(const ProjectMemberRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool active = row->isActive;
    // The wording and the destructive style follow the present state: an active member is asked
    // about as a deactivation, an inactive one as a plain activation.
    auto ask = showTlConfirm(this, active ? l10n.deskDeactivate() : l10n.deskActivate(),
                             active ? l10n.deskDeactivateTitle(row->name) : l10n.deskActivateTitle(row->name),
                             {.message = active ? l10n.deskDeactivateBody() : l10n.deskActivateBody(),
                              .icon = icon::personOff,
                              .destructive = active});
    runFor(this, std::move(ask), [this, row](bool confirmed) {
        if (!confirmed) return;
        const auto actions = m_container.read(myTeamActionsProvider);
        // Works on the team member, so the change reaches beyond this project. The row is the copy
        // taken when the menu was opened.
        runWrite(this, actions->toggleActive(asTeamMember(row)), [this] { refresh(); });
    });
}

void DeskProjectMembers::remove(const ProjectMemberRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.remove(), l10n.removeFromProjectTitle(row->name),
                             {.message = l10n.removeFromProjectBody(), .icon = icon::personRemove, .destructive = true});
    runFor(this, std::move(ask), [this, row](bool confirmed) {
        if (!confirmed) return;
        const auto api = m_container.read(projectMembersApiProvider);
        // Ends the membership in this project by its own id; the team record is left alone.
        runWrite(this, api->remove(m_projectId, row->id), [this] {
            // The catalogue is looked up again, because this runs long after the l10n reference
            // above was taken.
            TlMessenger::of(this).show(tlCatalogue(this).memberRemoved());
            refresh();
        });
    });
}

}  // namespace tallowen

#include "moc_desk_project_members.cpp"
