/*
 * Builds the form in which a new approval request is put together or an existing one is edited,
 * and sends the result through the approvals API. The constructor lays out the parts and the
 * buttons, then starts a watcher whose callback, rebuild(), reads the projects and the chosen
 * project's options and fills the fields from them. User input goes into plain members such as
 * m_projectId, m_approvers and m_due, and refresh() shows those members again as errors, ticks,
 * texts and enabled states. save() checks the same members, so the widgets and the check agree.
 * The parts and buttons must all exist before the first rebuild() or refresh(), since both use
 * them without asking whether they are there, apart from the few that only a new request has.
 */
#include "desktop/pages/client_portal/requests/approval_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/table_day.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using Link = DeskCpApprovalForm::Link;

// The colour is a pointer to a member of TlColors rather than a fixed value, so the label is given
// a role; the failure text passes redText in its place.
TlLabel* approvalNote(const QString& text, TlColorRole color = &TlColors::text3) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(tlTextRoles().caption.withHeight(1.4), color);
    label->setWrapping(true);
    return label;
}

// A role outside the three known ones is returned as it came, so the row still shows something for
// it.
QString approverRoleName(const AppLocalizations& l10n, const QString& role) {
    if (role == u"admin") return l10n.cpaCreateRoleAdmin();
    if (role == u"member") return l10n.cpaCreateRoleMember();
    if (role == u"viewer") return l10n.cpaCreateRoleViewer();
    return role;
}

// The kind of item comes first, then its name. A file called plan.pdf with version 3 ends in " —
// plan.pdf · v3"; without a version the " · v" part is left out. A task has its key before the
// name, and a task without a key leaves that place empty.
QString itemLabel(const AppLocalizations& l10n, const ApprovalOption& item) {
    switch (item.type) {
    case ApprovalLinkType::file:
        return l10n.deskCpsSharedFiles() + QStringLiteral(" — ") + item.name +
               (item.fileVersion ? QStringLiteral(" · v") + QString::number(*item.fileVersion) : QString());
    case ApprovalLinkType::task:
        return l10n.deskCpsSharedTasks() + QStringLiteral(" — ") + item.taskKey.value_or(QString()) + QStringLiteral(" · ") +
               item.name;
    case ApprovalLinkType::milestone:
        return l10n.deskCpsSharedMilestones() + QStringLiteral(" — ") + item.name;
    case ApprovalLinkType::freeform:
        // A free-form item has no kind to put in front, so it leaves the switch and gets its bare
        // name.
        break;
    }
    return item.name;
}

// One approver to tick: the box, the name, and the e-mail with the role; Space or a click toggles it.
class ApproverRow : public TlButtonBase {
public:
    ApproverRow() : TlButtonBase(1.0) {
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(10);
        m_box = new TlCheckBox(false);
        // The check box lets mouse events through to the row, so a click on it counts as a click
        // on the row. Without this the box could change by itself while the form's m_approvers
        // stayed as it was.
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_box, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        text->addWidget(m_name);
        m_detail = new TlLabel;
        m_detail->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        text->addWidget(m_detail);
        row->addLayout(text, 1);
    }
    // The name is also set as the button's own text, which paintEvent() does not draw; the visible
    // name is the label's.
    void setApprover(const ApprovalApprover& approver, const QString& detail) {
        m_name->setText(approver.name);
        m_detail->setText(detail);
        setText(approver.name);
    }
    // The tick only mirrors the form's m_approvers. A click goes to toggleApprover(), which
    // changes that list, and refresh() then sets the tick from it.
    void setTicked(bool ticked) { m_box->setChecked(ticked); }
    bool isTicked() const { return m_box->isChecked(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    // The base fills in the state first and the check state is added on top, to go with the
    // CheckBox role reported above.
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.checkable = true;
        state.checked = isTicked();
    }
    // The size follows the check box and the two labels in the layout, not the button's text.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // Draws only the ink for the row's current state, in a rounded shape set in by one pixel; the
    // check box and the labels are child widgets and paint themselves.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        tlPaintInk(p, this, shape, inkState());
    }

private:
    TlCheckBox* m_box;
    TlLabel* m_name;
    TlLabel* m_detail;
};

// The rounded box around the approvers, its border red while it must be filled.
class ApproverBox : public QWidget {
public:
    // The layout is made here because addApprovers() hands it to the keyed list, which puts the
    // rows into it. The margin of 4 keeps the rows off the painted border.
    ApproverBox() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(0);
    }
    void setMarked(bool marked) {
        m_marked = marked;
        update();
    }
    bool marked() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_marked ? c.redText : c.border, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the middle of the one-pixel pen on pixel centres, so the
        // straight edges stay sharp and the border is not cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool m_marked = false;
};

}  // namespace

// When editing, the request's values are copied into the same members that a new request fills by
// hand, so the check and the display work alike in both modes. The copying comes before the parts
// are built, because the rich text fields take their initial content from these members.
DeskCpApprovalForm::DeskCpApprovalForm(Container& container, std::optional<PortalApproval> edit,
                                       std::function<void()> saved, QWidget* parent)
    : QWidget(parent), m_container(container), m_edit(std::move(edit)), m_saved(std::move(saved)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_edit) {
        m_projectId = m_edit->projectId;
        m_descHtml = m_edit->linked.description;
        // Empty instructions become "none", the form in which the optional member holds a missing
        // text.
        m_instrHtml = m_edit->instructions.isEmpty() ? std::nullopt : std::optional<QString>(m_edit->instructions);
        m_approvers = m_edit->approverIds;
        // The stored moment is turned into the local calendar day; from here on the form handles
        // the due date as a day without a time.
        if (m_edit->dueDate) m_due = m_edit->dueDate->toLocalTime().date();
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(6);
    // An existing request keeps its project, so m_project stays null when editing. That is why
    // rebuild() and refresh() test it before use.
    if (!m_edit) addProjectField(column);
    addTitleField(column);
    addLinkedItem(column);
    addApprovers(column);
    addInstructions(column);
    addDueDate(column);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, content);
    scroll->setMinimumHeight(420);
    scroll->setMaximumHeight(600);

    // The buttons are made before the watcher starts, since refresh() sets m_send and m_cancel
    // without testing them.
    const QList<QWidget*> actions = makeActions();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new TlDialog(m_edit ? l10n.cpaEditTitle(m_edit->refNo) : l10n.cpaCreateTitle(),
                                  {.content = scroll, .actions = actions, .width = 600}));

    // The watcher runs rebuild() again when something read through watch() changes. It comes after
    // all parts because rebuild() fills them.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // Shows the part that belongs to the starting link and hides the other one; until this call
    // neither has been hidden for a new request.
    setLink(m_link);
}

void DeskCpApprovalForm::addProjectField(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString star = QStringLiteral(" *");
    column->addWidget(cpFieldLabel(l10n.project() + star));
    m_project = new TlComboField(QString(), {}, QString());
    m_project->lineEdit()->setAccessibleName(l10n.project());
    m_project->setHint(l10n.cpaCreateProjectPlaceholder());
    // The combo field reports an empty string when nothing is chosen; the form keeps that as an
    // absent project, which isValid() and rebuild() test for.
    connect(m_project, &TlComboField::changed, this, [this](const QString& value) {
        setProject(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
    column->addWidget(m_project);
    m_noProjects = approvalNote(l10n.cpaCreateNoPortalProjects());
    m_noProjects->hide();
    column->addWidget(m_noProjects);
    column->addSpacing(8);
}

void DeskCpApprovalForm::addTitleField(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString star = QStringLiteral(" *");
    column->addWidget(cpFieldLabel(l10n.cpaCreateWhat() + star));
    m_title = new TlTextField(QString());
    m_title->setHint(l10n.cpaCreateWhatPlaceholder());
    m_title->lineEdit()->setAccessibleName(l10n.cpaCreateWhat());
    m_title->lineEdit()->setMaxLength(200);
    // The validator stays quiet until the first attempt to save has set m_tried, so a newly opened
    // form shows no errors. Spaces alone count as empty. The message is captured by value because
    // the validator runs long after this method has returned.
    m_title->setValidator([this, required = l10n.ifmRequired()](const QString& text) -> std::optional<QString> {
        if (m_tried && text.trimmed().isEmpty()) return required;
        return std::nullopt;
    });
    if (m_edit) m_title->setText(m_edit->title);
    connect(m_title, &TlTextField::edited, this, [this] { refresh(); });
    column->addWidget(m_title);
    column->addSpacing(8);
}

// There are three layouts. A new request gets the switch with both parts, of which setLink() shows
// one. Editing a free-form item shows its name and description. Editing any other item shows its
// name in a disabled field, since the link itself cannot be changed.
void DeskCpApprovalForm::addLinkedItem(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString star = QStringLiteral(" *");
    column->addWidget(cpFieldLabel(l10n.cpaCreateLinkedItem() + (m_edit ? QString() : star)));
    m_name = new TlTextField(QString());
    m_name->setHint(l10n.cpaCreateFreeformName());
    m_name->lineEdit()->setAccessibleName(l10n.cpaCreateFreeformName());
    m_name->lineEdit()->setMaxLength(200);
    m_name->setValidator([this, required = l10n.ifmRequired()](const QString& text) -> std::optional<QString> {
        if (m_tried && text.trimmed().isEmpty()) return required;
        return std::nullopt;
    });
    if (m_edit) m_name->setText(m_edit->linked.name);
    connect(m_name, &TlTextField::edited, this, [this] { refresh(); });
    DeskRichField::Options description;
    description.initial = m_descHtml;
    description.maxLength = 2000;
    description.maxHeight = 220;
    // Besides the new text, the change is remembered as such: when editing, save() passes the
    // description on only if it was touched.
    description.onChanged = [this](const std::optional<QString>& html, const QString&) {
        m_descHtml = html;
        m_descTouched = true;
    };
    m_description = new DeskRichField(description);

    // This part is made in all three layouts, even where it stays hidden, because refresh()
    // validates m_name each time.
    m_freeformPart = new QWidget;
    auto* freeform = new QVBoxLayout(m_freeformPart);
    freeform->setContentsMargins(0, 0, 0, 0);
    freeform->setSpacing(8);
    freeform->addWidget(m_name);
    freeform->addWidget(m_description);
    if (!m_edit) {
        // The two links travel through the switch as integers inside QVariant and are cast back to
        // Link, both for the captions and when the choice changes.
        m_linkSwitch = new DeskSegmented({QVariant(int(Link::existing)), QVariant(int(Link::freeform))},
                                         QVariant(int(m_link)), [this](const QVariant& value) {
                                             const AppLocalizations& t = tlCatalogue(this);
                                             return Link(value.toInt()) == Link::existing ? t.cpaCreateExistingItem()
                                                                                         : t.cpaCreateFreeformItem();
                                         });
        connect(m_linkSwitch, &DeskSegmented::changed, this, [this](const QVariant& value) { setLink(Link(value.toInt())); });
        column->addWidget(m_linkSwitch, 0, Qt::AlignLeft);
        column->addSpacing(2);
        m_existingPart = new QWidget;
        auto* existing = new QVBoxLayout(m_existingPart);
        existing->setContentsMargins(0, 0, 0, 0);
        existing->setSpacing(6);
        m_item = new TlComboField(QString(), {}, QString());
        m_item->lineEdit()->setAccessibleName(l10n.cpaCreateLinkedItem());
        connect(m_item, &TlComboField::changed, this, [this](const QString& value) {
            setItem(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
        });
        existing->addWidget(m_item);
        m_noItems = approvalNote(l10n.cpaCreateNoLinkable());
        existing->addWidget(m_noItems);
        m_itemHint = approvalNote(l10n.cpaCreateExistingHint());
        existing->addWidget(m_itemHint);
        column->addWidget(m_existingPart);
        freeform->addWidget(approvalNote(l10n.cpaCreateFreeformHint()));
        column->addWidget(m_freeformPart);
    } else if (m_edit->linked.type == ApprovalLinkType::freeform) {
        column->addWidget(m_freeformPart);
    } else {
        // The unused part still goes into the layout, which gives it a parent and so an owner;
        // hiding it keeps it off the screen.
        m_freeformPart->hide();
        column->addWidget(m_freeformPart);
        auto* locked = new TlTextField(QString());
        locked->setText(cpLinkedName(m_edit->linked));
        locked->setEnabled(false);
        column->addWidget(locked);
        column->addWidget(approvalNote(l10n.cpaEditLinkedLocked()));
    }
    column->addSpacing(8);
}

// Builds the place for the approvers but puts no rows in it; fillApprovers() does that and decides
// whether the box or the state beside it is seen.
void DeskCpApprovalForm::addApprovers(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString star = QStringLiteral(" *");
    column->addWidget(cpFieldLabel(l10n.cpaCreateApprover() + star));
    auto* approvers = new QWidget;
    m_approverPart = new QVBoxLayout(approvers);
    m_approverPart->setContentsMargins(0, 0, 0, 0);
    m_approverPart->setSpacing(6);
    // The approvers' state (none chosen, loading, failed, none offered) stands beside the box of rows, which keeps
    // one row per approver by id: a reload of the options keeps the focus and the ticks where they are.
    m_approverState = new TlStatePart;
    m_approverPart->addWidget(m_approverState);
    m_box = new ApproverBox;
    m_box->hide();
    m_approverPart->addWidget(m_box);
    // The list takes three functions: one names the key of a value, one makes a row for a new key,
    // and one brings a row up to date with its value.
    m_approverRows = new TlKeyedList<ApprovalApprover, QWidget>(
        m_box->layout(), [](const ApprovalApprover& approver) { return approver.id; },
        [this](const ApprovalApprover& approver) {
            auto* row = new ApproverRow;
            // The id is stored as the object name so that refresh(), which sees only the widgets,
            // can find out which approver a row stands for.
            row->setObjectName(approver.id);
            // The click handler needs its own copy of the id, as the approver passed in is only a
            // reference.
            const QString id = approver.id;
            connect(row, &TlButtonBase::clicked, this, [this, id] { toggleApprover(id); });
            return row;
        },
        [this](QWidget* widget, const ApprovalApprover& approver) {
            auto* row = static_cast<ApproverRow*>(widget);
            row->setApprover(approver, approver.email + QStringLiteral(" · ") + approverRoleName(tlCatalogue(this), approver.role));
            row->setTicked(m_approvers.contains(approver.id));
        });
    column->addWidget(approvers);
    m_approverHint = approvalNote(m_edit ? l10n.cpaEditApproverHint() : l10n.cpaCreateApproverHint());
    column->addWidget(m_approverHint);
    column->addSpacing(8);
}

void DeskCpApprovalForm::addInstructions(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    column->addWidget(cpFieldLabel(l10n.cpaCreateInstructions()));
    DeskRichField::Options instructions;
    instructions.initial = m_instrHtml;
    instructions.maxLength = 2000;
    instructions.maxHeight = 220;
    instructions.onChanged = [this](const std::optional<QString>& html, const QString&) {
        m_instrHtml = html;
        // As with the description, this flag separates an untouched text from one that was emptied
        // on purpose.
        m_instrTouched = true;
    };
    m_instructions = new DeskRichField(instructions);
    column->addWidget(m_instructions);
    column->addSpacing(8);
}

// The button gets its text from refresh(), which shows either the chosen day or the placeholder;
// the clear button is visible only while a day is set.
void DeskCpApprovalForm::addDueDate(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    column->addWidget(cpFieldLabel(l10n.cpaCreateDueDate()));
    auto* dueRow = new QHBoxLayout;
    dueRow->setSpacing(6);
    m_dueButton = new TlButton(QString(), TlButtonVariant::outline);
    m_dueButton->setCompact(true);
    m_dueButton->setLeadingIcon(cp_icon::calendar);
    connect(m_dueButton, &TlButton::clicked, this, [this] { pickDue(); });
    dueRow->addWidget(m_dueButton);
    m_clearDue = new TlButton(QString(), TlButtonVariant::ghost);
    m_clearDue->setCompact(true);
    m_clearDue->setLeadingIcon(TlIcons::close);
    m_clearDue->setToolTip(l10n.clear());
    m_clearDue->setSemanticLabel(l10n.clear());
    connect(m_clearDue, &TlButton::clicked, this, [this] { setDue(std::nullopt); });
    dueRow->addWidget(m_clearDue);
    dueRow->addStretch(1);
    column->addLayout(dueRow);
}

// Returns the buttons in the order cancel, draft, send. Editing has no draft button, so m_draft
// stays null there and m_send is the one that saves.
QList<QWidget*> DeskCpApprovalForm::makeActions() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        TlOverlayRoute* route = TlOverlayRoute::of(this);
        // Closing is refused while a write is running, and nothing happens when the form does not
        // stand in an overlay route.
        if (!m_saving && route) route->close();
    });
    QList<QWidget*> actions{m_cancel};
    if (m_edit) {
        m_send = new TlButton(l10n.deskCpsSave(), TlButtonVariant::primary);
        // The argument has no effect here: save() reads it only for a new request.
        connect(m_send, &TlButton::clicked, this, [this] { save(false); });
    } else {
        m_draft = new TlButton(l10n.deskCptSaveDraft(), TlButtonVariant::outline);
        m_draft->setCompact(true);
        connect(m_draft, &TlButton::clicked, this, [this] { save(false); });
        actions.append(m_draft);
        m_send = new TlButton(l10n.cpaCreateSend(), TlButtonVariant::primary);
        connect(m_send, &TlButton::clicked, this, [this] { save(true); });
    }
    m_send->setCompact(true);
    actions.append(m_send);
    return actions;
}

// When editing, the stored type decides and m_link is not consulted, because it keeps its default,
// existing, whatever the request is linked to.
bool DeskCpApprovalForm::isFreeform() const {
    if (m_edit) return m_edit->linked.type == ApprovalLinkType::freeform;
    return m_link == Link::freeform;
}

// An edited request already has its item, so this is true even if its free-form name was emptied;
// isValid() checks that name separately.
bool DeskCpApprovalForm::hasItem() const {
    if (m_edit) return true;
    if (m_link == Link::freeform) return !m_name->text().trimmed().isEmpty();
    return m_itemId.has_value();
}

// Does not depend on m_tried, so it gives the real answer even before any error is shown. A title
// of three spaces is trimmed to nothing and fails.
bool DeskCpApprovalForm::isValid() const {
    if (m_title->text().trimmed().isEmpty()) return false;
    if (!m_projectId) return false;
    if (!hasItem()) return false;
    if (m_edit && isFreeform() && m_name->text().trimmed().isEmpty()) return false;
    return !m_approvers.isEmpty();
}

QString DeskCpApprovalForm::projectError() const {
    return m_tried && !m_projectId ? tlCatalogue(this).ifmRequired() : QString();
}

QString DeskCpApprovalForm::itemError() const {
    return m_tried && !m_edit && m_link == Link::existing && !m_itemId ? tlCatalogue(this).ifmRequired() : QString();
}

// Also false while the rows are not listed, even if the hidden box carries the mark, because
// m_approverBox is null then.
bool DeskCpApprovalForm::approverBoxMarked() const {
    return m_approverBox && static_cast<ApproverBox*>(m_box)->marked();
}

QList<ApprovalApprover> DeskCpApprovalForm::approverOptions() const {
    if (!m_projectId || !m_options) return {};
    return m_options->approvers;
}

// Choosing the same project again returns early and keeps the item and the ticks. Another project
// drops both, since they were picked from the old project's options. They are cleared before the
// rebuild so that the new rows are not filled from old choices.
void DeskCpApprovalForm::setProject(const std::optional<QString>& projectId) {
    if (projectId == m_projectId) return;
    m_projectId = projectId;
    m_itemId.reset();
    m_approvers.clear();
    m_watcher->rebuild();
}

// Only the visible part changes: a chosen item and a typed name both survive switching back and
// forth, and save() uses the one that m_link points to. When editing there is no switch and the
// parts stay as they were built.
void DeskCpApprovalForm::setLink(Link link) {
    m_link = link;
    if (m_linkSwitch) {
        m_linkSwitch->setSelected(QVariant(int(link)));
        m_existingPart->setVisible(link == Link::existing);
        m_freeformPart->setVisible(link == Link::freeform);
    }
    refresh();
}

void DeskCpApprovalForm::setItem(const std::optional<QString>& itemId) {
    m_itemId = itemId;
    refresh();
}

// A new tick goes to the end, so the ids keep the order of ticking, and save() passes them on in
// that order.
void DeskCpApprovalForm::toggleApprover(const QString& id) {
    if (m_approvers.contains(id)) m_approvers.removeAll(id);
    else m_approvers.append(id);
    refresh();
}

void DeskCpApprovalForm::setDue(const std::optional<QDate>& due) {
    m_due = due;
    refresh();
}

void DeskCpApprovalForm::pickDue() {
    Clock* clock = m_container.read(clockProvider);
    const QDateTime now = clock->now();
    const int year = localDate(now).year();
    // The range runs from the first of January last year to the first of January five years ahead:
    // in 2025 that is 1 January 2024 to 1 January 2030.
    const DateSheetBounds bounds{calendarDate(year - 1, 1, 1), calendarDate(year + 5, 1, 1)};
    // The sheet opens on the due date if there is one, otherwise on the present moment.
    const std::optional<QDateTime> current = m_due ? std::optional<QDateTime>(m_due->startOfDay()) : std::optional<QDateTime>(now);
    runFor(this, showDateSheet(this, current, now, tlCatalogue(this).cpaCreateDueDate(), bounds),
           [this](const std::optional<DateSheetResult>& result) {
               // There are two kinds of nothing: no result at all leaves the due date alone, while
               // a result without a date clears it.
               if (!result) return;
               setDue(result->date ? std::optional<QDate>(result->date->toLocalTime().date()) : std::nullopt);
           });
}

// Reads the outside state and brings choices and rows into line with it. It runs from the
// constructor, from setProject() and when watched state changes, so it must be repeatable without
// losing what the user entered.
void DeskCpApprovalForm::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_project) {
        const AsyncValue<PortalProjectPage> projects = m_watcher->watch(portalProjectsProvider(PortalProjectQuery::picker()));
        QList<TlComboOption> options;
        // Without a loaded page the choices are empty, but the note about missing projects is left
        // as it is, so it does not appear during the first loading.
        if (const PortalProjectPage* page = projects.valueOrNull()) {
            for (const PortalProject& project : page->items) {
                // Projects that have no organization are not offered.
                if (!project.organizationId) continue;
                options.append({project.id, project.name + QStringLiteral(" · ") + project.organizationName.value_or(QString())});
            }
            m_noProjects->setVisible(options.isEmpty());
        }
        // The choices are replaced only if they differ, so that a rebuild for another reason
        // leaves the field undisturbed.
        if (m_project->options() != options) m_project->setOptions(options);
        // Keeps the field's changed signal from reaching setProject() while the form itself sets
        // the current value; the block ends with this scope.
        const QSignalBlocker block(m_project);
        m_project->setCurrent(m_projectId.value_or(QString()));
    }
    // All three are reset first, so that afterwards at most one of them holds: options, failure or
    // loading. Without a project none does.
    m_options.reset();
    m_optionsFailed = false;
    m_optionsLoading = false;
    if (m_projectId) {
        const AsyncValue<ApprovalOptions> options = m_watcher->watch(portalApprovalOptionsProvider(*m_projectId));
        // A value that is present wins over an error; failure counts only when there is no value
        // to show.
        if (const ApprovalOptions* loaded = options.valueOrNull()) m_options = *loaded;
        else if (options.hasError()) m_optionsFailed = true;
        else m_optionsLoading = true;
    }
    if (m_item) {
        QList<TlComboOption> items;
        if (m_options)
            for (const ApprovalOption& item : m_options->items) items.append({item.id, itemLabel(l10n, item)});
        if (m_item->options() != items) m_item->setOptions(items);
        m_item->setHint(m_options ? l10n.cpaCreateItemPlaceholder() : QString());
        // The field opens up as soon as a project is chosen, even if its items are still loading;
        // the hint text waits for the options.
        m_item->setEnabled(m_projectId.has_value());
        m_noItems->setVisible(m_options && m_options->items.isEmpty());
        // The number of items held back comes with the options. With 3 the hint names that number;
        // with 0, or before loading, the usual hint stands.
        const int hidden = m_options ? m_options->hidden : 0;
        m_itemHint->setText(hidden >= 1 ? l10n.cpaCreateHiddenHint(hidden) : l10n.cpaCreateExistingHint());
    }
    fillApprovers();
    refresh();
}

// Shows exactly one thing: the rows, or one of four states tested in the order no project, failed,
// loading, none offered. The last is what remains when the options have loaded with no approvers
// in them.
void DeskCpApprovalForm::fillApprovers() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<ApprovalApprover> shown = approverOptions();
    const bool listed = m_projectId && !m_optionsFailed && !m_optionsLoading && !shown.isEmpty();
    m_shownApprovers = shown;
    m_approverRows->setValues(listed ? shown : QList<ApprovalApprover>());
    m_box->setVisible(listed);
    // This pointer is set only while the rows show; save() and approverBoxMarked() rely on it to
    // tell whether there is a visible box.
    m_approverBox = listed ? m_box : nullptr;
    if (listed) {
        m_approverState->clear();
    } else if (!m_projectId) {
        m_approverState->showView(QStringLiteral("none"), [&] { return approvalNote(l10n.cpaCreateProjectPlaceholder()); });
    } else if (m_optionsFailed) {
        const QString projectId = *m_projectId;
        // The project is part of the key because the retry button inside is tied to it: a failure
        // for another project is a different view with its own button.
        m_approverState->showView(QStringLiteral("failed:") + projectId, [&]() -> QWidget* {
            auto* part = new QWidget;
            auto* column = new QVBoxLayout(part);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(approvalNote(l10n.cpaCreateOptionsFailed(), &TlColors::redText));
            auto* retry = new TlButton(l10n.tryAgain(), TlButtonVariant::ghost);
            retry->setCompact(true);
            // The handler copies the project id, as it runs after this method has ended.
            // Invalidating the options has them read again, and the watcher then brings the
            // outcome back through rebuild().
            connect(retry, &TlButton::clicked, this,
                    [this, projectId] { m_container.invalidate(*portalApprovalOptionsProvider(projectId)); });
            column->addWidget(retry, 0, Qt::AlignLeft);
            return part;
        });
    } else if (m_optionsLoading) {
        m_approverState->showView(QStringLiteral("loading"), [] { return new TlProgressBar(0, 3); });
    } else {
        m_approverState->showView(QStringLiteral("empty"), [&] { return approvalNote(l10n.cpaCreateNoApprovers()); });
    }
}

// Shows the members as they are now and loads nothing, so it can be called after any change. It
// does not alter the entered values.
void DeskCpApprovalForm::refresh() {
    if (m_project) m_project->setError(projectError());
    if (m_item) m_item->setError(itemError());
    m_title->validate();
    m_name->validate();
    // The box is marked only after an attempt to save, and the mark goes as soon as one approver
    // is ticked.
    static_cast<ApproverBox*>(m_box)->setMarked(m_tried && m_approvers.isEmpty());
    for (QWidget* row : m_approverRows->widgets())
        static_cast<ApproverRow*>(row)->setTicked(m_approvers.contains(row->objectName()));
    m_approverHint->setVisible(m_projectId && !approverOptions().isEmpty());
    const QLocale locale(tlCatalogue(this).localeName());
    // The day needs a time to be formatted. Noon is far from either end of the day and exists even
    // on days when the clocks change at midnight.
    m_dueButton->setText(m_due ? formatTableDay(QDateTime(*m_due, QTime(12, 0)), locale)
                               : tlCatalogue(this).cpaCreateDueDatePlaceholder());
    m_clearDue->setVisible(m_due.has_value());
    // During a write the main button shows its loading state while draft and cancel are disabled;
    // m_draft is tested because it is missing when editing.
    m_send->setLoading(m_saving);
    if (m_draft) m_draft->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
}

void DeskCpApprovalForm::keyPressEvent(QKeyEvent* event) {
    // Return runs the dialog's main button: sending a new request, saving an edited one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        save(!isEdit());
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskCpApprovalForm::save(bool send) {
    // A second call during a running write, for instance by the Return key, does nothing, so one
    // request is not stored twice.
    if (m_saving) return;
    // From now on the required fields show their errors, and since the flag is never reset they
    // keep following the input.
    m_tried = true;
    refresh();
    if (!isValid()) {
        // The errors show; the focus goes to the first field that is missing.
        const bool nameMissing = isFreeform() && m_name->text().trimmed().isEmpty();
        QWidget* firstApprover = m_approverBox && m_approverRows->count() > 0 ? m_approverRows->widgets().first() : nullptr;
        // Each entry pairs a field with whether it is missing, in the order the fields stand on
        // the form. When editing, m_project and m_item are null, and firstApprover is null while
        // no rows show.
        tlFormComplete({{m_project, !m_projectId},
                        {m_title, m_title->text().trimmed().isEmpty()},
                        {m_item, !m_edit && m_link == Link::existing && !m_itemId},
                        {m_name, nameMissing},
                        {firstApprover, m_approvers.isEmpty()}});
        return;
    }
    const auto api = m_container.read(portalApprovalsApiProvider);
    // Told when the write starts and ends; refresh() turns the flag into the state of the buttons.
    const auto busy = [this](bool saving) {
        m_saving = saving;
        refresh();
    };
    const QString title = m_title->text().trimmed();
    const QStringList approvers = m_approvers;
    const std::optional<QDate> due = m_due;
    if (!m_edit) {
        ApprovalLinkInput item;
        if (m_link == Link::freeform) {
            item.type = ApprovalLinkType::freeform;
            item.name = m_name->text().trimmed();
            item.description = m_descHtml.value_or(QString());
        } else {
            // The form stores only the id of the chosen item, so its type is looked up in the
            // loaded options.
            for (const ApprovalOption& option : m_options ? m_options->items : QList<ApprovalOption>{})
                if (option.id == m_itemId) item.type = option.type;
            item.id = m_itemId;
        }
        QStringList names;
        // The names for the notice follow the order of the options, not of the ticks. With A, B
        // and C offered and C ticked before A, the ids go out as C, A and the notice says "A, C".
        for (const ApprovalApprover& approver : approverOptions())
            if (m_approvers.contains(approver.id)) names.append(approver.name);
        const QString joined = names.join(QStringLiteral(", "));
        // The lists are read again once the request is stored (`m_saved`), also when the dialog was closed meanwhile.
        runDialogWrite(this, api->create(approvers, due, m_instrHtml.value_or(QString()), item, *m_projectId, send, title),
                       TlDialogWrite<QString>{
                           .busy = busy,
                           .landed = [saved = m_saved](const QString&) {
                               if (saved) saved();
                           },
                           .notice = [send, joined](const AppLocalizations& l10n, const QString& refNo) {
                               return send ? l10n.cpaCreateSent(refNo, joined) : l10n.cpaCreateDrafted(refNo);
                           },
                           .failureNotice = [](const AppLocalizations& l10n, const AppException& error) {
                               return l10n.cpaCreateFailed() + u' ' + errorMessage(l10n, error);
                           }});
        return;
    }
    const bool freeform = isFreeform();
    // An untouched description is passed as absent, and one that was emptied is passed as an empty
    // text. This keeps "not changed" apart from "cleared". For an item that is not free-form it is
    // absent in any case.
    const std::optional<QString> description =
        freeform && m_descTouched ? std::optional<QString>(m_descHtml.value_or(QString())) : std::nullopt;
    // The name has no such flag: a free-form item passes it with every save, trimmed and, after
    // isValid(), not empty.
    const std::optional<QString> name = freeform ? std::optional<QString>(m_name->text().trimmed()) : std::nullopt;
    const std::optional<QString> instructions =
        m_instrTouched ? std::optional<QString>(m_instrHtml.value_or(QString())) : std::nullopt;
    // A copy, so that the notice can name the request without reaching back into the form.
    const QString refNo = m_edit->refNo;
    runDialogWrite(this, api->update(m_edit->id, approvers, due, description, name, instructions, title),
                   TlDialogWrite<>{.busy = busy,
                                   .landed = m_saved,
                                   .notice = [refNo](const AppLocalizations& l10n) { return l10n.cpaEditSaved(refNo); },
                                   .failureNotice = [](const AppLocalizations& l10n, const AppException& error) {
                                       return l10n.cpaEditFailed() + u' ' + errorMessage(l10n, error);
                                   }});
}

}  // namespace tallowen

#include "moc_approval_form.cpp"
