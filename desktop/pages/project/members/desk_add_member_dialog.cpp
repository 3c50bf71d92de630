/*
 * Shows the team members who are not yet in the project, filtered by a search, and sends additions
 * and e-mail invitations. What is on screen is derived in rebuild() from two watched lists, the
 * query and the sets of ids being added and already added, so a change updates that state first
 * and then asks the watcher to rebuild. Writes run through runDialogWrite, whose callbacks mark
 * the busy state and, on landing, invalidate the member lists so that they are read again. A
 * landing may come after the dialog is gone, so those callbacks hold no bare pointer to it. The
 * function at the end puts the content into a frame with a Done button and waits until it closes.
 */
#include "desktop/pages/project/members/desk_add_member_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/tasks/application/project_updates.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGroupsIcon{0xf233};
constexpr int kContentWidth = 476;  // 520 less the inner space on both sides

// One candidate: the avatar, the name and e-mail, and Add (or, once added, a pill saying so).
class MemberRow : public QWidget {
public:
    explicit MemberRow(std::function<void(const QString&)> add) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(10);
        m_avatar = new TlAvatar(QString(), 30);
        line->addWidget(m_avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        // The name and the e-mail give up their own widths and take what the avatar, the pill and
        // the button leave, so a long address cannot widen the row.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        m_email = new TlLabel;
        m_email->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_email);
        line->addLayout(texts, 1);
        m_pill = new TlPill(QString(), TlTone::green);
        line->addWidget(m_pill);
        m_add = new TlButton(QString(), TlButtonVariant::secondary);
        m_add->setCompact(true);
        m_add->setMinimumButtonHeight(32);
        // The id is read at the press and not when the row is made, as it is only known once
        // setCandidate has run.
        connect(m_add, &TlButton::clicked, this, [this, add = std::move(add)] { add(m_id); });
        line->addWidget(m_add);
    }
    // Runs again on the same row whenever the list is rebuilt, so it sets both sides of each
    // visibility and not just the one that applies. The pill and the Add button exclude each other
    // through `added`.
    void setCandidate(const AppLocalizations& l10n, const TaskMember& candidate, bool added, bool adding) {
        m_id = candidate->teamMemberId;
        m_avatar->setName(candidate->name);
        if (candidate->avatarUrl) m_avatar->setImageUrl(*candidate->avatarUrl);
        m_name->setText(candidate->name);
        // A missing and an empty address are treated alike: the line is hidden and the name stands
        // alone.
        const bool mailed = candidate->email && !candidate->email->isEmpty();
        m_email->setText(mailed ? *candidate->email : QString());
        m_email->setVisible(mailed);
        m_pill->setLabel(QStringLiteral("✓ ") + l10n.added());
        m_pill->setVisible(added);
        m_add->setText(l10n.add());
        // Names the person as well, since a list of buttons that all read "Add" could not be told
        // apart without seeing the rows.
        m_add->setSemanticLabel(l10n.add() + u' ' + candidate->name);
        m_add->setLoading(adding);
        m_add->setVisible(!added);
    }

private:
    QString m_id;
    TlAvatar* m_avatar;
    TlLabel* m_name;
    TlLabel* m_email;
    TlPill* m_pill;
    TlButton* m_add;
};

}  // namespace

DeskAddMemberDialog::DeskAddMemberDialog(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* inviteRow = new QHBoxLayout;
    inviteRow->setSpacing(8);
    m_email = new TlTextField(QString());
    m_email->setInputHints(Qt::ImhEmailCharactersOnly);
    // Return in the field and the button both lead to invite(), which itself refuses a second call
    // while one is running.
    connect(m_email, &TlTextField::submitted, this, [this] { invite(); });
    inviteRow->addWidget(m_email, 1);
    m_invite = new TlButton(QString(), TlButtonVariant::primary);
    m_invite->setMinimumButtonHeight(40);
    m_invite->setCompact(true);
    connect(m_invite, &TlButton::clicked, this, [this] { invite(); });
    inviteRow->addWidget(m_invite, 0, Qt::AlignVCenter);
    column->addLayout(inviteRow);

    m_search = new DeskSearchField(QString(), QString(), kContentWidth);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setQuery(text); });
    column->addWidget(m_search);

    auto* area = new QWidget;
    // The height is fixed, so changing between the list, the loading view and the empty view does
    // not resize the dialog.
    area->setFixedHeight(280);
    m_stack = new QStackedLayout(area);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // Tab stops at the rows' buttons, not at a nameless list
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 4, 0);
    m_rows->setSpacing(2);
    m_rows->addStretch(1);
    // One row per candidate, kept by who it is: a reload or a search keeps the list's scroll position and the
    // focus on an Add button.
    m_candidates = new TlKeyedList<TaskMember, QWidget>(
        m_rows, [](const TaskMember& m) { return m->teamMemberId; },
        [this](const TaskMember&) { return new MemberRow([this](const QString& id) { add(id); }); },
        [this](QWidget* row, const TaskMember& m) {
            const QString id = m->teamMemberId;
            // The cast holds because the function above makes nothing but MemberRow. The row gets
            // its added and adding marks from the dialog's sets on each pass, so those sets are
            // the only place to change them.
            static_cast<MemberRow*>(row)->setCandidate(tlCatalogue(this), m, m_added.contains(id), m_adding.contains(id));
        });
    m_scroll->setWidget(m_list);
    m_stack->addWidget(m_scroll);
    m_state = new TlStatePart;
    m_stack->addWidget(m_state);
    column->addWidget(area, 1);

    // Made after all the widgets, because rebuild() uses the button, the stack, the state view and
    // the keyed list without checking them. The text binding follows, since its callback uses the
    // watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_email->setHint(l10n.inviteByEmailHint());
        m_email->lineEdit()->setPlaceholderText(l10n.inviteByEmailHint());
        m_email->lineEdit()->setAccessibleName(l10n.inviteByEmailHint());
        m_invite->setText(l10n.inviteAction());
        m_search->setHint(l10n.searchMembers());
        // The rows and the empty view take their texts from the catalogue during a rebuild, so new
        // texts need one too.
        m_watcher->rebuild();
    });
}

DeskAddMemberDialog::~DeskAddMemberDialog() = default;

void DeskAddMemberDialog::setQuery(const QString& text) {
    const QString query = text.trimmed().toLower();
    // Compares the normalised text: typing a space after "ann" leaves the query as it was and
    // costs no rebuild.
    if (query == m_query) return;
    m_query = query;
    m_watcher->rebuild();
}

void DeskAddMemberDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Set again from the flag on each pass, so a rebuild during an invitation leaves the button
    // loading.
    m_invite->setLoading(m_inviting);
    // Both lists are watched before the first return, so a pass that ends early in the loading or
    // error view has still asked for both.
    const AsyncValue<QList<TaskMember>> candidates = m_watcher->watch(projectMembersProvider(m_projectId));
    const AsyncValue<QList<ProjectMember>> current = m_watcher->watch(projectMemberListProvider(m_projectId));
    // The loading and error views are only for a list without a value. Once there is one, a later
    // error beside it leaves the candidates on screen.
    if (!candidates.hasValue()) {
        if (candidates.hasError())
            m_state->showError(candidates.error(), [this] { m_container.invalidate(*projectMembersProvider(m_projectId)); });
        else
            m_state->showLoading(5);
        m_stack->setCurrentWidget(m_state);
        return;
    }
    QSet<QString> inProject;
    // Until the project's own list has a value the set is empty and no candidate is left out.
    if (current.hasValue()) {
        for (const ProjectMember& member : current.value()) inProject.insert(member->teamMemberId);
    }
    QList<TaskMember> shown;
    for (const TaskMember& candidate : candidates.value()) {
        const QString id = candidate->teamMemberId;
        // Someone added in this dialog stays listed although the reloaded project list now
        // contains them. The row then shows the pill as confirmation instead of vanishing under
        // the pointer.
        if (inProject.contains(id) && !m_added.contains(id)) continue;
        // Only the name is searched, not the e-mail. The query is already in lower case, so "ann"
        // finds "Joanna", and an empty query matches everyone.
        if (!candidate->name.toLower().contains(m_query)) continue;
        shown.push_back(candidate);
    }
    // The message is only true without a search. A query that matches nobody goes on and shows an
    // empty list instead.
    if (shown.isEmpty() && m_query.isEmpty()) {
        m_state->showEmpty(l10n.everyoneAdded(), {.icon = kGroupsIcon, .compact = true});
        m_stack->setCurrentWidget(m_state);
        return;
    }
    m_candidates->setValues(shown);
    // The rows are made after the dialog's own buttons: their Add buttons go right after the search.
    const QList<QWidget*> searchStops = tlTabStops(m_search);
    // Has to follow setValues, which may just have made new rows. A search field without tab stops
    // is passed on as null.
    tlChainTabStops(searchStops.isEmpty() ? nullptr : searchStops.last(), {m_list});
    m_state->clear();
    m_stack->setCurrentWidget(m_scroll);
}

namespace {

// What an addition or an invitation changes: the project's member lists (the members tab's pages among them).
void invalidateProjectMembers(Container& container, const QString& projectId) {
    // No project id is given here: the pages are invalidated as a whole family, while the two
    // lists below are only those of this project.
    container.invalidateFamily(&projectMembersPageProvider);
    container.invalidate(*projectMemberListProvider(projectId));
    container.invalidate(*projectMembersProvider(projectId));
}

}  // namespace

void DeskAddMemberDialog::add(const QString& teamMemberId) {
    // Stops a second press for the same person while the first is being written. Different people
    // can be added side by side, as each id has its own entry in the set.
    if (m_adding.contains(teamMemberId)) return;
    auto& controller = m_container.notifier(projectMemberListProvider(m_projectId));
    // Each addition lands whatever becomes of the dialog meanwhile; the project's member lists are read again.
    runDialogWrite<void>(this, controller.add(teamMemberId),
                         {.busy =
                              [this, teamMemberId](bool busy) {
                                  if (busy) m_adding.insert(teamMemberId);
                                  else m_adding.remove(teamMemberId);
                                  // The set alone changes nothing on screen. The rebuild passes it
                                  // to the row, whose button then shows or ends its loading state.
                                  m_watcher->rebuild();
                              },
                          .landed =
                              [store = &m_container, projectId = m_projectId, teamMemberId, dialog = QPointer(this)] {
                                  // Uses the captured container and id instead of members, because
                                  // the dialog may be closed by now. The container itself is held
                                  // by plain pointer and has to outlive the write.
                                  invalidateProjectMembers(*store, projectId);
                                  // Recorded on landing and not at the press, so until then the
                                  // row keeps its Add button in the loading state and does not
                                  // claim success early.
                                  if (dialog) dialog->m_added.insert(teamMemberId);
                              },
                          .closeWith = std::nullopt});
}

void DeskAddMemberDialog::invite() {
    if (m_inviting) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString email = m_email->text().trimmed();
    // The address is checked before the controller is asked for anything. On a problem the notice
    // is shown and the field keeps its text for correction.
    if (const std::optional<QString> problem = Validators::email(l10n, email)) {
        TlMessenger::of(this).show(*problem, {.kind = TlNoticeKind::error});
        return;
    }
    auto& controller = m_container.notifier(projectMemberListProvider(m_projectId));
    runDialogWrite<void>(this, controller.invite(email),
                         {.busy =
                              [this](bool busy) {
                                  m_inviting = busy;
                                  // Set directly, without a rebuild, since an invitation in
                                  // progress affects no row of the list.
                                  m_invite->setLoading(busy);
                              },
                          .landed =
                              [store = &m_container, projectId = m_projectId, field = QPointer(m_email), email] {
                                  invalidateProjectMembers(*store, projectId);
                                  if (field && field->text().trimmed() == email) field->setText(QString());
                              },
                          .notice = [email](const AppLocalizations& texts) { return texts.inviteSentTo(email); },
                          .closeWith = std::nullopt});
}

QCoro::Task<> showAddProjectMemberDialog(QWidget* context, Container& container, QString projectId) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* content = new DeskAddMemberDialog(container, projectId);
    auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
    done->setMinimumButtonHeight(36);
    done->setCompact(true);
    auto* frame = new TaskDialogFrame(l10n.addMemberAction(), content, {done}, kContentWidth);
    QObject::connect(done, &TlButton::clicked, frame, [frame] {
        // The route is looked up at the press, because the frame is not yet shown when this
        // connection is made. Without a route the press does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(frame)) route->close(QVariant());
    });
    // Each addition and invitation reads the member lists again as it lands: closing the dialog asks nothing
    // more (it may close with the session, whose values are gone by then).
    const std::optional<bool> closed = co_await showDeskDialog<bool>(context, frame);
    // The result is dropped on purpose. Nothing after the wait touches the context, the container
    // or the texts, which may all be gone when the dialog closes.
    Q_UNUSED(closed);
}

}  // namespace tallowen

#include "moc_desk_add_member_dialog.cpp"
