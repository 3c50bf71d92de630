/*
 * Shows the team's members page by page and lets owners and admins change them one at a time or in
 * bulk. Search, page and size are written to myTeamQueryProvider, and rebuild watches it together
 * with the user and the loaded page, then refills the widgets. The page's rows and the selected
 * ids are kept in m_rows and m_selection, from which the bulk actions take their members. Changes
 * go through myTeamActionsProvider, mostly by runOn, which shows the outcome and guards against a
 * page closed meanwhile. mayManageMember decides which rows offer editing, a menu and the bulk
 * department or practice change.
 */
#include "desktop/pages/team/desk_my_team_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "desktop/pages/team/inline_text.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/role_label.h"
#include "features/teams/application/my_team.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace my_team_icon {
constexpr TlIcon personAdd{0xe7fe}, personOff{0xe510}, personRemove{0xef66}, groups{0xf233}, supervisor{0xe8d3},
    building{0xe0af}, workspaces{0xe1a0}, forward{0xf187}, beach{0xeb3e};
}  // namespace my_team_icon

// A row with an empty name is shown by its e-mail address, so cells, menus and questions have
// something to call the member.
QString displayName(const TeamMemberRow& row) {
    return row->name.isEmpty() ? row->email : row->name;
}

TlLabel* cellText(const QString& text, TlColorRole role, const TlTextStyle& style = tlTextRoles().body) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    // Ignoring the text's own width lets a column be made narrower than its longest text.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicks pass through the label to what lies beneath, so that opening a row or its context
    // menu also works on top of the text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Awaits a page action: the messenger is taken first, so a success text shows even after the page
// closed; a failure shows only while the page is shown. `after` runs (with the outcome) while it is.
QCoro::Task<> runTeamAction(QPointer<QWidget> page, TlMessenger messenger, QCoro::Task<> work, QString doneText,
                            std::function<void(bool)> after) {
    // Everything is caught because runOn drops the task: nobody awaits it, and an exception
    // leaving this function would go unnoticed.
    try {
        co_await std::move(work);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (page) {
            messenger.error(error);
            if (after) after(false);
        }
        co_return;
    }
    if (!doneText.isEmpty()) messenger.show(doneText);
    if (page && after) after(true);
}

// Starts an action and does not wait for it. A QCoro task runs at once and carries on when its
// task object is dropped, so all it needs is passed by value. `after` may capture the page as a
// raw `this`, since runTeamAction calls it only while the guarded pointer still holds.
void runOn(QWidget* page, QCoro::Task<> work, const QString& doneText = {}, std::function<void(bool)> after = {}) {
    auto running = runTeamAction(QPointer<QWidget>(page), TlMessenger::of(page), std::move(work), doneText,
                                 std::move(after));
    Q_UNUSED(running);
}

// The bulk department or practice run: a success notice and an empty selection, or the failing member's
// notice (the selection stays). Failures of another kind are not shown here.
QCoro::Task<> runBulkOrganization(QPointer<DeskMyTeamPage> page, TlMessenger messenger, QCoro::Task<> work,
                                  bool department) {
    try {
        co_await std::move(work);
    } catch (const BulkMemberFailure& failure) {
        if (page) {
            // The catalogue is fetched after the wait, so the notice is in the language shown now
            // and not the one from when the run began.
            const AppLocalizations& l10n = tlCatalogue(page);
            messenger.show(l10n.deskBulkMemberFailed(failure.memberName(), errorMessage(l10n, failure.cause())),
                           {.kind = TlNoticeKind::error});
        }
        co_return;
    } catch (...) {
        co_return;
    }
    // Unlike runTeamAction, nothing is shown after the page has closed, as both the text and the
    // selection need the page.
    if (!page) co_return;
    const AppLocalizations& l10n = tlCatalogue(page);
    messenger.success(department ? l10n.deskBulkDepartmentDone() : l10n.deskBulkPracticeDone());
    page->setSelection({});
}

}  // namespace

// The owner's row is closed to everybody, the owner included. An admin may manage another admin:
// isAdmin is true and isOwner() false, which gives true.
bool mayManageMember(const AuthUser& user, const TeamMemberRow& row) {
    return (user->owner || user->isAdmin) && !row.isOwner();
}

// Compares the stored role name, not the translated label that the pill shows, so the colour does
// not depend on the language.
bool memberPillIsViolet(const TeamMemberRow& row) {
    return row.isOwner() || row->roleName == QStringLiteral("Admin");
}

DeskMyTeamPage::DeskMyTeamPage(Container& container, bool forSettings, QWidget* parent)
    : QWidget(parent), m_container(container), m_forSettings(forSettings) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The labels and most buttons are made without text; showTexts fills them on every rebuild,
    // which also covers a change of language.
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_subtitle = new TlLabel;
    m_subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text2);
    m_subtitle->setWrapping(true, 2);  // long languages need a second line beside the search and invite
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    // The query lives in the container and can outlast the page, so the field starts with its
    // search text and agrees with the list that is about to load.
    m_search = new DeskSearchField(QString(), m_container.read(myTeamQueryProvider)->search, 220);
    header->addWidget(m_search, 0, Qt::AlignVCenter);
    m_invite = new TlButton(QString(), TlButtonVariant::primary);
    m_invite->setCompact(true);
    m_invite->setMinimumButtonHeight(32);
    m_invite->setLeadingIcon(my_team_icon::personAdd);
    header->addWidget(m_invite, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_bulkBar = new QWidget;
    auto* bulk = new QHBoxLayout(m_bulkBar);
    bulk->setContentsMargins(0, 0, 0, 0);
    bulk->setSpacing(8);
    m_selectedCount = new TlLabel;
    m_selectedCount->setStyleRole(&TlTextTheme::bodyStrong);
    bulk->addWidget(m_selectedCount);
    bulk->addSpacing(8);
    const auto bulkButton = [&](const TlIcon& glyph) {
        auto* button = new TlButton(QString(), TlButtonVariant::secondary);
        button->setCompact(true);
        button->setLeadingIcon(glyph);
        bulk->addWidget(button);
        return button;
    };
    m_bulkLead = bulkButton(my_team_icon::supervisor);
    m_bulkDepartment = bulkButton(my_team_icon::building);
    m_bulkPractice = bulkButton(my_team_icon::workspaces);
    bulk->addStretch(1);
    auto* clear = new TlIconButton(TlIcons::close, QString(), 28);
    bulk->addWidget(clear);
    m_bulkBar->hide();
    column->addWidget(m_bulkBar);
    // This button is a local and out of reach of showTexts, so its tooltip is bound on its own.
    tlBindTexts(clear, [clear](const AppLocalizations& l10n) { clear->setToolTip(l10n.deskClose()); });

    // The area holds the table or, in its place, a loading or error view, as m_stack decides. It
    // is also the parent of the menu's anchor.
    m_area = new QWidget;
    m_table = new TlDataTable<TeamMemberRow>;
    m_table->setRowHeight(42);
    m_table->setRowKey([](const TeamMemberRow& r) { return r->id; });
    m_table->onContextMenu([this](const TeamMemberRow& r, const QPoint& at) { openMenu(r, at); });
    m_table->onOpen([this](const TeamMemberRow& r) { editMember(r); });
    tlBindTexts(m_table, [this](const AppLocalizations& l10n) {
        m_table->setAccessibleName(m_forSettings ? l10n.deskTeamMembers() : l10n.deskMyTeam());
    });
    m_stack = new TlStateLayout(m_area, m_table);
    column->addWidget(m_area, 1);

    // These values are placeholders; rebuild replaces them with the query's page and size and the
    // loaded total before it shows the pager.
    m_pager = new DeskPager(1, 10, 0, {10, 20, 50});
    column->addWidget(m_pager);

    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
        m_container.notifier(myTeamQueryProvider).setSearch(text);
    });
    connect(m_invite, &TlButton::clicked, this, [this] {
        // Null means there is no dialog to follow. Otherwise the list is read again whenever the
        // dialog closes, whether or not somebody was invited, because the handler looks at no
        // outcome.
        TlOverlayRoute* route = showInviteTeamDialog(this, m_container);
        if (!route) return;
        connect(route, &TlOverlayRoute::closed, this, [this] { m_container.invalidate(myTeamPageProvider); });
    });
    connect(m_bulkLead, &TlButton::clicked, this, [this] { bulkTeamLead(); });
    connect(m_bulkDepartment, &TlButton::clicked, this, [this] { bulkOrganization(true); });
    connect(m_bulkPractice, &TlButton::clicked, this, [this] { bulkOrganization(false); });
    connect(clear, &TlIconButton::clicked, this, [this] { setSelection({}); });
    connect(m_table, &TlDataTableBase::selectionChanged, this, [this](const QSet<QString>& keys) {
        // The table's selection is copied into m_selection, the copy that the count, the bulk bar
        // and selectedRows work from; the rebuild brings the first two up to date.
        m_selection = keys;
        m_watcher->rebuild();
    });
    connect(m_pager, &DeskPager::pageRequested, this,
            [this](int page) { m_container.notifier(myTeamQueryProvider).setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this,
            [this](int size) { m_container.notifier(myTeamQueryProvider).setSize(size); });

    // Made after all the widgets, since rebuild touches nearly all of them. The handlers above use
    // m_watcher too, but only once a signal arrives.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // A new language needs a full rebuild, because column labels and cells carry texts as well. It
    // uses m_watcher and so has to follow the line above.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskMyTeamPage::~DeskMyTeamPage() = default;

// Only the field is set here; rebuild hands it on to the table and updates the count and the bulk
// bar.
void DeskMyTeamPage::setSelection(const QSet<QString>& selection) {
    m_selection = selection;
    m_watcher->rebuild();
}

QWidget* DeskMyTeamPage::rowMenu() const {
    return m_menu;
}

// Gives the selected members among the rows last loaded, in table order and not in the set's
// order. With rows a, b, c and the selection {c, a, x} the result is a, c: an id that is not on
// the page drops out.
QList<TeamMemberRow> DeskMyTeamPage::selectedRows() const {
    QList<TeamMemberRow> rows;
    for (const TeamMemberRow& row : m_rows) {
        if (m_selection.contains(row->id)) rows.append(row);
    }
    return rows;
}

void DeskMyTeamPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const MyTeamQuery query = m_watcher->watch(myTeamQueryProvider);
    const bool manager = user->owner || user->isAdmin;

    showTexts(l10n, manager);
    // The columns are made anew each time because their cells capture the user, and with it the
    // right to edit.
    m_table->setColumns(memberColumns(l10n, user));
    // Someone who manages nobody gets no selection at all, which is different from an empty one.
    m_table->setSelection(manager ? std::optional<QSet<QString>>(m_selection) : std::nullopt);

    const AsyncValue<MemberPage> page = m_watcher->watch(myTeamPageProvider);
    m_hasPage = page.hasValue();
    // The bar needs all three: a manager, loaded rows and something selected. While a page is
    // loading it is hidden, although m_selection is kept.
    m_bulkBar->setVisible(manager && m_hasPage && !m_selection.isEmpty());
    // The value is tested first, so an error is looked at only when there are no rows to show.
    // m_rows is not cleared here and still holds the last loaded page.
    if (!page.hasValue()) {
        m_pager->hide();
        if (page.hasError()) {
            // A new view is made for each rebuild in this state. Its retry only invalidates the
            // provider; the watch above then brings the result back here.
            auto* error = new TlErrorState(page.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(myTeamPageProvider); });
            m_stack->showState(error);
        } else {
            m_stack->showState(new TlSkeletonList(8));
        }
        return;
    }
    const MemberPage data = page.value();
    m_rows = data->rows;
    m_table->setEmptyView(new TlEmptyState(l10n.deskNoMembersTitle(),
                                           {.message = l10n.deskNoMembersBody(), .icon = my_team_icon::groups, .compact = true}));
    m_table->setRows(data->rows);
    m_stack->showMain();
    // The total comes with the page's data and counts beyond the rows held here, which are one
    // page only.
    m_pager->setValues(query->page, query->size, data->total);
    m_pager->show();
}

void DeskMyTeamPage::showTexts(const AppLocalizations& l10n, bool manager) {
    m_title->setText(m_forSettings ? l10n.deskTeamMembers() : l10n.deskMyTeam());
    m_title->setAccessibleName(m_title->text());
    m_subtitle->setText(l10n.deskMyTeamSubtitle());
    m_search->setHint(l10n.deskSearchPeople());
    m_search->lineEdit()->setAccessibleName(l10n.deskSearchPeople());
    m_invite->setText(l10n.deskInviteMember());
    m_invite->setVisible(manager);
    m_bulkLead->setText(l10n.deskBulkTeamLead());
    m_bulkDepartment->setText(l10n.deskBulkDepartment());
    m_bulkPractice->setText(l10n.deskBulkPractice());
    // Counts the selected ids and is therefore refreshed with each change of selection, not only
    // with a new language.
    m_selectedCount->setText(l10n.selectedCount(int(m_selection.size())));
}

// The table's columns: the member, e-mail, job title (edited in place), access, team lead, active projects
// and the menu.
QList<TlColumn<TeamMemberRow>> DeskMyTeamPage::memberColumns(const AppLocalizations& l10n, const AuthUser& user) {
    // `l10n` is good for the labels, which are made now. The cell functions run later and capture
    // a handle of the catalogue by value, along with their own copy of the user.
    QList<TlColumn<TeamMemberRow>> columns;
    columns.append({.key = QStringLiteral("member"), .label = l10n.deskColMember(),
                    .cell = [this, user, l10n = tlCatalogueHandle(this)](const TeamMemberRow& r, QWidget*) -> QWidget* {
                        return memberCell(user, r, *l10n);
                    },
                    // The member's name is what a row is read by: it gives way last, after the email, the
                    // job title and the team lead.
                    .width = 260, .minWidth = 200, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = QStringLiteral("email"), .label = l10n.deskMyTeamColEmail(),
                    .cell = [](const TeamMemberRow& r, QWidget*) -> QWidget* { return cellText(r->email, &TlColors::text2); },
                    .width = 240, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = QStringLiteral("job"), .label = l10n.deskColJobTitle(),
                    .cell = [this, user, l10n = tlCatalogueHandle(this)](const TeamMemberRow& r, QWidget*) -> QWidget* {
                        // An empty commit leaves the text without a way to save. It is filled only
                        // for a member the user may manage who has already accepted the
                        // invitation.
                        InlineText::Commit commit;
                        if (mayManageMember(user, r) && !r->pendingInvitation) {
                            commit = [this, r](const QString& text) { setJobTitle(r, text); };
                        }
                        return new InlineText(r->jobTitle.value_or(QString()), l10n->deskColJobTitle(),
                                              tlTextRoles().body, commit);
                    },
                    .width = 170, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = QStringLiteral("access"), .label = l10n.deskColTeamAccess(),
                    .cell = [l10n = tlCatalogueHandle(this)](const TeamMemberRow& r, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 0, 0);
                        line->addWidget(new TlPill(roleLabel(*l10n, r->roleName),
                                                   memberPillIsViolet(r) ? TlTone::violet : TlTone::gray));
                        line->addStretch(1);
                        // The pill only shows the role, so its holder lets clicks through to the
                        // row.
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 130, .resizable = true});
    // The smallest width is the text's width plus 32, but at most the normal width: a text of 100
    // gives 132, while one of 150 would give 182 and is held at 170. Without that limit the
    // minimum could exceed the column's own width.
    columns.append({.key = QStringLiteral("lead"), .label = l10n.deskColTeamLead(),
                    .cell = [l10n = tlCatalogueHandle(this)](const TeamMemberRow& r, QWidget*) -> QWidget* {
                        if (r.isTeamLead()) return cellText(QStringLiteral("—"), &TlColors::text3);
                        // A missing name and an empty one both count as having no lead. The order
                        // of the tests matters, as the name may be read only when it is there.
                        const bool none = !r->currentTeamLeadName || r->currentTeamLeadName->isEmpty();
                        return cellText(none ? l10n->deskNoTeamLead() : *r->currentTeamLeadName,
                                        none ? &TlColors::text3 : &TlColors::text);
                    },
                    // Narrowed to fit the page, it keeps room for its "no team lead" text in the language shown
                    // (German "Keine Teamleitung"), the cell's padding included.
                    .width = 170,
                    .minWidth = std::min(170.0, tlTextWidth(tlTextRoles().body, l10n.deskNoTeamLead()) + 32),
                    .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = QStringLiteral("projects"), .label = l10n.deskColActiveProjects(),
                    .text = [](const TeamMemberRow& r) { return QString::number(r->projectsCount); },
                    .width = 120, .numeric = true, .resizable = true});
    columns.append({.key = QStringLiteral("actions"),
                    .cell = [this, user](const TeamMemberRow& r, QWidget*) -> QWidget* { return actionsCell(user, r); },
                    .width = 56});
    return columns;
}

// A member's avatar, name (renamed in place where the user may manage them) and pending or deactivated mark.
QWidget* DeskMyTeamPage::memberCell(const AuthUser& user, const TeamMemberRow& r, const AppLocalizations& l10n) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* avatar = new TlAvatar(displayName(r), 28);
    // The avatar is first built from the name, so a member without a picture still has one to
    // show.
    if (r->avatarUrl) avatar->setImageUrl(*r->avatarUrl);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(avatar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    const bool editable = mayManageMember(user, r) && !r->pendingInvitation;
    InlineText::Commit commit;
    // The row is captured by value: the edit may be committed after the list that the cell was
    // built from has been replaced.
    if (editable) commit = [this, r](const QString& text) { rename(r, text); };
    auto* name = new InlineText(displayName(r), l10n.deskColMember(), tlTextRoles().bodyStrong, commit);
    name->text()->setStyleRole(&TlTextTheme::bodyStrong, r->active ? &TlColors::text : &TlColors::text3);
    lines->addWidget(name);
    // A pending invitation goes before the deactivated mark: a member who is both shows only the
    // first. The grey name, however, depends on `active` alone.
    if (r->pendingInvitation) {
        lines->addWidget(cellText(l10n.deskPendingInvitation(), &TlColors::text3, tlTextRoles().micro));
    } else if (!r->active) {
        lines->addWidget(cellText(l10n.deskCpcAccessDeactivated(), &TlColors::amberText,
                                  tlTextRoles().micro.withWeight(500)));
    }
    line->addLayout(lines, 1);
    return holder;
}

// The button of a member's menu, for those the user may manage; a second press closes the open menu.
QWidget* DeskMyTeamPage::actionsCell(const AuthUser& user, const TeamMemberRow& r) {
    // The cell function must return a widget, so a row without a menu gets an empty one.
    if (!mayManageMember(user, r)) return new QWidget;
    auto* button = new TlIconButton(TlIcons::moreHoriz, tlCatalogue(this).deskCpcActions(displayName(r)), 28);
    button->setIconSize(18);
    button->setIconColorRole(&TlColors::text3);
    connect(button, &TlIconButton::clicked, this, [this, r, button] {
        // One m_menu serves all rows, so an open menu is not enough to go by. A press on another
        // row's button has a different id and opens that row's menu instead.
        if (m_menu && m_menuRow == r->id) {
            m_menu->close();
            return;
        }
        openMenu(r, button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

void DeskMyTeamPage::openMenu(const TeamMemberRow& row, const QPoint& globalPos) {
    const AuthUser user = m_container.read(currentUserProvider);
    // The rights are tested again because the table's context menu can be asked for on any row,
    // also one without a button. The area must be visible, as the menu is anchored inside it. Both
    // tests come before the menu is created, so returning leaves nothing behind.
    if (!mayManageMember(user, row) || !m_area->isVisible()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(200);
    menu->addItem(TlIcons::edit, l10n.edit(), [this, row] { editMember(row); });
    // The two items exclude each other: an invited person can be sent the invitation again, a
    // member who has joined can have time off managed.
    if (row->pendingInvitation) {
        menu->addItem(my_team_icon::forward, l10n.deskResendInvitation(), [this, row] {
            runOn(this, m_container.read(myTeamActionsProvider)->resendInvitation(row->id),
                  tlCatalogue(this).invitationSent());
        });
    } else {
        menu->addItem(my_team_icon::beach, l10n.deskManageTimeOff(), [this, row] {
            showTimeOffDialog(this, m_container, std::nullopt, TimeOffMember{row->id, displayName(row)});
        });
    }
    menu->addItem(row->active ? my_team_icon::personOff : TlIcons::person, row->active ? l10n.deskDeactivate() : l10n.deskActivate(),
                  [this, row] { toggleActive(row); });
    menu->addItem(my_team_icon::personRemove, l10n.deskRemove(), [this, row] { remove(row); }, &TlColors::redText);
    // The old menu is closed before m_menuRow is set below. Its closed handler clears that field,
    // and in the other order it would wipe the id of the menu now being opened.
    if (m_menu) m_menu->close();
    // The popover needs a widget to open at, but a right click gives only a point. One widget of 1
    // by 1 is made on first use, then moved to the point each time.
    if (!m_menuAnchor) {
        m_menuAnchor = new QWidget(m_area);
        m_menuAnchor->setFixedSize(1, 1);
        m_menuAnchor->hide();
    }
    m_menuAnchor->move(m_area->mapFromGlobal(globalPos));
    m_menuAnchor->show();
    m_menuRow = row->id;
    m_menu = TlPopover::open(m_menuAnchor, menu, QPoint(0, 0));
    // Clearing the row lets the next press on the same button open the menu again.
    connect(m_menu.data(), &TlPopover::closed, this, [this] { m_menuRow.reset(); });
}

void DeskMyTeamPage::editMember(const TeamMemberRow& row) {
    // Opening a row reaches this method directly, for any member, so the rights are checked here
    // as well as in the menu.
    if (!mayManageMember(m_container.read(currentUserProvider), row)) return;
    runFor(this, showEditMemberDialog(this, m_container, row), [] {});
}

void DeskMyTeamPage::rename(const TeamMemberRow& row, const QString& name) {
    // A name of blanks changes nothing.
    if (name.trimmed().isEmpty()) {
        // The rebuild puts the stored name back in place of the blanks that were typed.
        m_watcher->rebuild();
        return;
    }
    // Success shows no notice here. After a failure the page is still showing the typed name, so
    // it is rebuilt from the stored rows.
    runOn(this, m_container.read(myTeamActionsProvider)->rename(row, name), {},
          [this](bool ok) { if (!ok) m_watcher->rebuild(); });
}

void DeskMyTeamPage::setJobTitle(const TeamMemberRow& row, const QString& text) {
    const QString trimmed = text.trimmed();
    // Blanks clear the job title, where a blank name is ignored: "  " saves none, and " Designer "
    // saves "Designer".
    const std::optional<QString> jobTitle = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    runOn(this, m_container.read(myTeamActionsProvider)->setJobTitle(row, jobTitle), {},
          [this](bool ok) { if (!ok) m_watcher->rebuild(); });
}

void DeskMyTeamPage::toggleActive(const TeamMemberRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Read before the question is asked, and it settles the whole wording: an active member gets
    // the deactivation texts and the destructive style, an inactive one the activation texts.
    const bool active = row->active;
    auto ask = showTlConfirm(this, active ? l10n.deskDeactivate() : l10n.deskActivate(),
                             active ? l10n.deskDeactivateTitle(row->name) : l10n.deskActivateTitle(row->name),
                             {.message = active ? l10n.deskDeactivateBody() : l10n.deskActivateBody(),
                              .icon = my_team_icon::personOff,
                              .destructive = active});
    // The answer comes later, so the handler keeps its own copy of the row; the list may have been
    // reloaded by then.
    runFor(this, std::move(ask), [this, row](bool confirmed) {
        if (!confirmed) return;
        runOn(this, m_container.read(myTeamActionsProvider)->toggleActive(row));
    });
}

void DeskMyTeamPage::remove(const TeamMemberRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.deskRemove(), l10n.deskRemoveMemberTitle(displayName(row)),
                             {.message = l10n.deskRemoveMemberBody(), .icon = my_team_icon::personRemove, .destructive = true});
    // Nothing is sent until the question is answered with yes; closing it or saying no ends here.
    runFor(this, std::move(ask), [this, row](bool confirmed) {
        if (!confirmed) return;
        runOn(this, m_container.read(myTeamActionsProvider)->remove(row));
    });
}

void DeskMyTeamPage::bulkOrganization(bool department) {
    const AuthUser user = m_container.read(currentUserProvider);
    const QList<TeamMemberRow> selected = selectedRows();
    QList<TeamMemberRow> kept;
    for (const TeamMemberRow& row : selected) {
        // Rows the user may not manage are left out, not refused: with five selected, one of them
        // the owner, four are kept and `skipped` tells the dialog so. With only the owner
        // selected, no dialog opens.
        if (mayManageMember(user, row)) kept.append(row);
    }
    if (kept.isEmpty()) return;
    const bool skipped = kept.size() < selected.size();
    auto pick = showBulkOrganizationDialog(this, m_container, department, int(kept.size()), skipped);
    // `kept` is captured as it was when the dialog opened, so the change covers the members
    // counted there, even if the selection has changed since. No id means that nothing was chosen.
    runFor(this, std::move(pick), [this, kept, department](const std::optional<QString>& id) {
        if (!id) return;
        auto running = runBulkOrganization(this, TlMessenger::of(this),
                                           m_container.read(myTeamActionsProvider)->bulkSetOrganization(kept, department, *id),
                                           department);
        Q_UNUSED(running);
    });
}

void DeskMyTeamPage::bulkTeamLead() {
    QStringList ids;
    for (const TeamMemberRow& row : selectedRows()) ids.append(row->id);
    runFor(this, showBulkTeamLeadDialog(this, m_container, ids), [this, ids](const std::optional<QString>& lead) {
        if (!lead) return;
        // The handler ignores the outcome, so the selection is emptied after a failure too,
        // whereas a failed department or practice run keeps it.
        runOn(this, m_container.read(myTeamActionsProvider)->bulkSetTeamLead(*lead, ids),
              tlCatalogue(this).deskBulkTeamLeadDone(), [this](bool) { setSelection({}); });
    });
}

}  // namespace tallowen

#include "moc_desk_my_team_page.cpp"
