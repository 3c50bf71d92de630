/*
 * Adds a person to a client organization through a three-step dialog: choose a new or an existing
 * organization, fill in the details, then pick projects and confirm. The setters store a choice in
 * a member and call refresh(), which derives titles, visible fields, card states and buttons from
 * those members and the text fields. next() and back() move the step; at the last step next()
 * sends input() to the service. While that call runs, m_busy makes the setters and both step
 * methods return at once. showAddClientDialog() opens the dialog and supplies the callback that
 * tells the outcome, which deskCpAddOutcome() words.
 */
#include "desktop/pages/client_portal/clients/add_client_wizard.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/clients/link_dialog.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "features/portal/application/portal_clients.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAddBusiness{0xe729};

// What the wizard closes with.
struct Added {
    NewClientResult result;
    ClientRole role = ClientRole::member;
};

// Both parameters are taken by value so that the coroutine frame owns them: the call may still be
// suspended after the caller's own copies are gone.
QCoro::Task<NewClientResult> addCall(std::shared_ptr<PortalClientsApi> api, NewClientInput input) {
    co_return co_await api->addClient(std::move(input));
}

QFont titleFont() {
    return tlTextRoles().heading.font();
}
QFont bodyFont(const TlTextStyle& style) {
    return style.font();
}

// Lays the text out in a box 10000 high and rounds the height up, so a measured 33.2 gives 34 and
// the last line is not clipped. Empty text or a width of zero or less gives 0.
int wrappedHeight(const QFont& font, const QString& text, int width) {
    if (text.isEmpty() || width <= 0) return 0;
    return int(std::ceil(QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height()));
}

TlLabel* wizardMutedText(const QString& text, const TlTextStyle& style) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.4), &TlColors::text3);
    label->setWrapping(true);
    return label;
}

TlLabel* heading(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    return label;
}

// The review's line: a muted label 110 wide and the value.
class SummaryRow : public QWidget {
public:
    explicit SummaryRow(QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        m_label = new TlLabel;
        m_label->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
        m_label->setFixedWidth(110);
        row->addWidget(m_label, 0, Qt::AlignTop);
        m_value = new TlLabel;
        m_value->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text);
        m_value->setWrapping(true);
        row->addWidget(m_value, 1);
    }
    // An empty value shows a dash, so the row keeps its height and reads as "nothing entered".
    void set(const QString& label, const QString& value) {
        m_label->setText(label);
        m_value->setText(value.isEmpty() ? kCpDash : value);
    }
    // The dialog keeps this label and not the row; refresh() gets back to the row through the
    // label's parent widget.
    TlLabel* value() const { return m_value; }

private:
    TlLabel* m_label;
    TlLabel* m_value;
};

// The soft box of the new organization's note.
class SoftBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 10), TlContext::tl(this).primarySoft);
    }
};

}  // namespace

// m_fill runs from 0 (not selected) to 1 (selected), and each step of it repaints the card.
DeskCpChoiceCard::DeskCpChoiceCard(const TlIcon& icon, const QString& title, const QString& body, QWidget* parent)
    : TlButtonBase(1, parent), m_icon(icon), m_title(title), m_body(body), m_fill(new TlTween(0, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_fill, &TlTween::changed, this, [this] { update(); });
}

// refresh() calls this on every run, so an unchanged value must return early; otherwise each
// keystroke in a field would start the animation and the accessibility notice again.
void DeskCpChoiceCard::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    m_fill->animateTo(selected ? 1 : 0, TlMotion::of(this, 200));
    QAccessible::State changed;
    // This marks which state changed, not its new value, so it is true for deselecting as well;
    // accessibleState() gives the value.
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
    update();
}

// The height depends on how both texts wrap, so the layout has to be told as well as the painting.
void DeskCpChoiceCard::setTexts(const QString& title, const QString& body) {
    m_title = title;
    m_body = body;
    updateGeometry();
    update();
}

// A plain Return both picks the card and moves the wizard on. The click has to come first: at step
// 1 next() refuses to go on while the method is undecided. The keypad modifier is masked out so
// that the keypad's Enter picks the card too.
void DeskCpChoiceCard::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        event->ignore();  // on to the dialog, which continues
        return;
    }
    TlButtonBase::keyPressEvent(event);
}

QString DeskCpChoiceCard::accessibleNameText() const {
    return m_title + QStringLiteral(". ") + m_body;
}

void DeskCpChoiceCard::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_selected;
}

// Must agree with paintEvent(). The text loses 32 for the side margins, 34 for an icon (22 and a
// gap of 12) and 30 for the check mark: a card 500 wide leaves 404 with an icon and 438 without.
// The 28 is 14 above and 14 below, and 4 separates title and body.
int DeskCpChoiceCard::heightForWidth(int width) const {
    const int textWidth = width - 32 - (m_icon.isNull() ? 0 : 34) - 30;
    return 28 + wrappedHeight(titleFont(), m_title, textWidth) + 4 + wrappedHeight(bodyFont(tlTextRoles().caption), m_body, textWidth);
}

QSize DeskCpChoiceCard::sizeHint() const {
    return {500, heightForWidth(500)};
}

void DeskCpChoiceCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_fill->value();
    // The half-pixel inset centres a one-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    // Fill and border colours blend with the animation, while the outline's width changes once it
    // passes the middle. The icon colour and the check mark follow m_selected and switch at once.
    p.fillPath(shape, tlLerpColor(c.surface, c.primarySoft, t));
    p.setPen(QPen(tlLerpColor(c.border, c.primary, t), t > 0.5 ? 1.5 : 1));
    p.drawPath(shape);
    tlPaintInk(p, this, shape, inkState());
    qreal x = 16;
    if (!m_icon.isNull()) {
        m_icon.paint(p, QRectF(x, 16, 22, 22), 22, m_selected ? c.primaryText : c.text2);
        x += 34;
    }
    // The room for the check mark is kept on unselected cards too, so selecting a card does not
    // wrap its text anew or change its height.
    const qreal right = width() - 16 - 30;
    const qreal textWidth = right - x;
    const QFont title = titleFont();
    p.setFont(title);
    p.setPen(c.text);
    const int titleHeight = wrappedHeight(title, m_title, int(textWidth));
    p.drawText(QRectF(x, 14, textWidth, titleHeight), Qt::TextWordWrap, m_title);
    p.setFont(bodyFont(tlTextRoles().caption));
    p.setPen(c.text3);
    p.drawText(QRectF(x, 18 + titleHeight, textWidth, height() - titleHeight - 18), Qt::TextWordWrap, m_body);
    // The mark covers the 20 pixels before the right margin; the text ends 30 before that margin,
    // which leaves a gap of 10.
    if (m_selected) TlIcons::checkCircle.paint(p, QRectF(width() - 16 - 20, 16, 20, 20), 20, c.primary);
}

// A click does not change m_checked here. The owner handles the signal, changes its own data and
// calls setChecked(), so the row shows what the dialog holds.
DeskCpCheckRow::DeskCpCheckRow(const QString& title, const QString& detail, bool checked, bool boldTitle, QWidget* parent)
    : TlButtonBase(1, parent), m_title(title), m_detail(detail), m_checked(checked), m_bold(boldTitle) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DeskCpCheckRow::setChecked(bool checked) {
    if (checked == m_checked) return;
    m_checked = checked;
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
    update();
}

void DeskCpCheckRow::setTexts(const QString& title, const QString& detail) {
    m_title = title;
    m_detail = detail;
    updateGeometry();
    update();
}

void DeskCpCheckRow::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_checked;
}

// Must agree with paintEvent(): text starts at 36 and leaves 4 on the right, hence 40. The title
// counts as one line and the detail may wrap. With 6 above and below, a title 20 high alone needs
// 32 and is raised to 36; with one detail line of 16 it needs 20 + 2 + 16 + 12 = 50.
int DeskCpCheckRow::heightForWidth(int width) const {
    const int textWidth = width - 40;
    const QFont title = (m_bold ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis).font();
    const int lines = QFontMetrics(title).height() + (m_detail.isEmpty() ? 0 : 2 + wrappedHeight(bodyFont(tlTextRoles().micro), m_detail, textWidth));
    return std::max(36, lines + 12);
}

QSize DeskCpCheckRow::sizeHint() const {
    return {400, heightForWidth(400)};
}

void DeskCpCheckRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
    tlPaintInk(p, this, shape, inkState());
    const QRectF box(8, 8, 18, 18);
    const QPainterPath boxShape = tlRoundedPath(box, 4);
    if (m_checked) {
        p.fillPath(boxShape, c.primary);
        TlIcons::check.paint(p, box.adjusted(1, 1, -1, -1), 16, c.onAccent);
    } else {
        // A pen 2 wide paints 1 to each side of its path, so the path is inset by 1 and the empty
        // box has the same outer size as the filled one.
        p.setPen(QPen(c.text3, 2));
        p.drawPath(tlRoundedPath(box.adjusted(1, 1, -1, -1), 3));
    }
    const QFont title = (m_bold ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis).font();
    const qreal x = 36, textWidth = width() - 40;
    p.setFont(title);
    p.setPen(c.text);
    const int titleHeight = QFontMetrics(title).height();
    // The title is cut with an ellipsis instead of wrapped, because heightForWidth() reserves a
    // single line for it.
    p.drawText(QRectF(x, 6, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(title).elidedText(m_title, Qt::ElideRight, textWidth));
    if (!m_detail.isEmpty()) {
        p.setFont(bodyFont(tlTextRoles().micro));
        p.setPen(c.text3);
        p.drawText(QRectF(x, 8 + titleHeight, textWidth, height() - titleHeight - 8), Qt::TextWordWrap, m_detail);
    }
}

// The switch has no default, so a compiler can warn when a role is added without a name here; a
// value outside the enum gives an empty string.
QString deskCpRoleName(const AppLocalizations& l10n, ClientRole role) {
    switch (role) {
    case ClientRole::admin: return l10n.deskCpwRoleAdminName();
    case ClientRole::member: return l10n.deskCpwRoleMemberName();
    case ClientRole::viewer: return l10n.deskCpwRoleViewerName();
    }
    return {};
}

bool deskCpWizardEmailOk(const QString& text) {
    static const QRegularExpression rule(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"));
    return rule.match(text.trimmed()).hasMatch();
}

// The failed e-mail is tested first, since the second branch takes any requested invitation as
// sent. The user exists in all three outcomes; the first one is not a success because the person
// has not been told. offerLink is true only for a link that is present and not empty, and the
// caller relies on that when it dereferences the link.
DeskCpAddOutcome deskCpAddOutcome(const AppLocalizations& l10n, const NewClientResult& result, ClientRole role) {
    if (result.inviteRequested && !result.emailSent)
        return {l10n.deskCpwEmailFailed(result.userName), false, result.link && !result.link->isEmpty()};
    if (result.inviteRequested) {
        QString text = l10n.deskCpwDoneInvited(result.userEmail);
        if (result.portalsSwitchedOn > 0) text += u' ' + l10n.deskCpwDoneSwitched(result.portalsSwitchedOn);
        return {text, true, false};
    }
    return {l10n.deskCpwDoneNoInvite(result.userName, deskCpRoleName(l10n, role)), true, false};
}

// With an organization given, the wizard starts at step 2 with the existing method and never shows
// step 1. Members are initialized in the order of their declaration, not of this list, so
// m_organization, which moves from the parameter, must stay declared after m_given, m_step and
// m_method, which still read it.
DeskCpAddClientDialog::DeskCpAddClientDialog(Container& container, std::optional<std::pair<QString, QString>> organization,
                                             Added added, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_added(std::move(added)),
      m_given(organization),
      m_step(organization ? 2 : 1),
      m_method(organization ? Method::existing : Method::undecided),
      m_organization(std::move(organization)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    m_title->setAccessibleName(QString());
    m_stepLabel = new TlLabel;
    m_stepLabel->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_steps = new QStackedWidget;
    // The pages are added in step order, because refresh() shows index m_step - 1.
    m_steps->addWidget(buildMethod());
    m_steps->addWidget(buildDetails());
    m_steps->addWidget(buildAccess());
    QScrollArea* scroll = deskCpScrollArea(m_steps);
    scroll->setFixedWidth(580);
    scroll->setMinimumHeight(420);

    m_secondary = new TlButton(QString(), TlButtonVariant::outline);
    m_secondary->setCompact(true);
    connect(m_secondary, &TlButton::clicked, this, [this] { back(); });
    m_primary = new TlButton(QString(), TlButtonVariant::primary);
    m_primary->setCompact(true);
    connect(m_primary, &TlButton::clicked, this, [this] { next(); });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_stepLabel);
    column->addWidget(scroll, 1);
    auto* dialog = new TlDialog(QString(), {.content = content, .actions = {m_secondary, m_primary}, .width = 620});
    // The dialog's own title follows the step.
    m_title = dialog->titleLabel();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    Q_UNUSED(l10n);

    // The watcher comes last: refresh() touches widgets of all three pages and both buttons, so
    // they must exist before it can run.
    m_watcher = new StateWatcher(container, this, [this] { refresh(); });
    m_watcher->rebuild();
}

DeskCpAddClientDialog::~DeskCpAddClientDialog() = default;

QSize DeskCpAddClientDialog::sizeHint() const {
    return QWidget::sizeHint();
}

QWidget* DeskCpAddClientDialog::buildMethod() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 12, 2);
    column->setSpacing(12);
    column->addWidget(wizardMutedText(l10n.deskCpwMethodIntro(), tlTextRoles().body));
    m_newCard = new DeskCpChoiceCard(kAddBusiness, l10n.deskCpwNewOrg(), l10n.deskCpwNewOrgBody());
    // Choosing a card does not leave the step; it makes canContinue() true, which enables the
    // primary button.
    connect(m_newCard, &DeskCpChoiceCard::clicked, this, [this] { setMethod(Method::fresh); });
    column->addWidget(m_newCard);
    m_existingCard = new DeskCpChoiceCard(cp_icon::personAdd, l10n.deskCpwExistingOrg(), l10n.deskCpwExistingOrgBody());
    connect(m_existingCard, &DeskCpChoiceCard::clicked, this, [this] { setMethod(Method::existing); });
    column->addWidget(m_existingCard);
    column->addStretch(1);
    return page;
}

// Builds the fields for both methods at once and leaves it to refresh() to show those that apply.
// What was typed or chosen is therefore still there when the person goes back and changes the
// method.
QWidget* DeskCpAddClientDialog::buildDetails() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 12, 2);
    column->setSpacing(12);
    m_orgName = new TlTextField(l10n.deskCpwOrgName());
    m_orgName->setHint(l10n.deskCpwOrgNameHint());
    column->addWidget(m_orgName);
    m_orgField = new TlComboField(l10n.deskCpvOrganization(), {}, QString());
    m_orgField->setHint(l10n.deskCpwSelectOrg());
    m_orgField->setFixedWidth(512);
    connect(m_orgField, &TlComboField::changed, this, [this](const QString& id) { setOrganization(id); });
    column->addWidget(m_orgField);
    m_noOrgs = wizardMutedText(l10n.deskCpwNoOrgs(), tlTextRoles().caption);
    column->addWidget(m_noOrgs);
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    m_first = new TlTextField(l10n.deskCpwFirstName());
    m_last = new TlTextField(l10n.deskCpwLastName());
    names->addWidget(m_first, 1);
    names->addWidget(m_last, 1);
    column->addLayout(names);
    m_email = new TlTextField(l10n.deskCpwEmail());
    m_email->setHint(QStringLiteral("name@company.com"));
    m_email->setInputHints(Qt::ImhEmailCharactersOnly);
    // An empty address gives no message, so an untouched field does not complain, but
    // canContinue() still refuses it. "a@b" gives the message and is refused as well.
    m_email->setValidator([this](const QString& text) -> std::optional<QString> {
        if (!text.trimmed().isEmpty() && !deskCpWizardEmailOk(text)) return tlCatalogue(this).deskCpwEmailInvalid();
        return std::nullopt;
    });
    column->addWidget(m_email);
    column->addWidget(wizardMutedText(l10n.deskCpwEmailHint(), tlTextRoles().micro));
    auto* more = new QHBoxLayout;
    more->setSpacing(12);
    m_job = new TlTextField(l10n.deskCpwJobTitle());
    m_phone = new TlTextField(l10n.deskCpwPhone());
    m_phone->setInputHints(Qt::ImhDialableCharactersOnly);
    more->addWidget(m_job, 1);
    more->addWidget(m_phone, 1);
    column->addLayout(more);
    // Each edit refreshes the dialog because the primary button depends on the texts. Return in a
    // field goes through next(), which checks canContinue() itself.
    for (TlTextField* field : {m_orgName, m_first, m_last, m_email, m_phone, m_job}) {
        connect(field, &TlTextField::edited, this, [this] { refresh(); });
        connect(field, &TlTextField::submitted, this, [this] { next(); });
    }
    m_firstUserBox = new SoftBox;
    auto* boxColumn = new QVBoxLayout(m_firstUserBox);
    boxColumn->setContentsMargins(14, 12, 14, 12);
    auto* boxText = new TlLabel(l10n.deskCpwFirstUser());
    boxText->setFixedStyle(tlTextRoles().caption.withHeight(1.45), &TlColors::primaryText);
    boxText->setWrapping(true);
    boxColumn->addWidget(boxText);
    column->addWidget(m_firstUserBox);
    m_roleBlock = new QWidget;
    auto* roles = new QVBoxLayout(m_roleBlock);
    roles->setContentsMargins(0, 4, 0, 0);
    roles->setSpacing(8);
    roles->addWidget(heading(l10n.deskPmColRole()));
    // The order must be that of kClientRoles: refresh() selects card i by comparing
    // kClientRoles[i] with m_role, while a click uses the role stored with the card.
    const std::pair<ClientRole, QString> bodies[] = {{ClientRole::admin, l10n.deskCpwRoleAdminBody()},
                                                     {ClientRole::member, l10n.deskCpwRoleMemberBody()},
                                                     {ClientRole::viewer, l10n.deskCpwRoleViewerBody()}};
    for (const auto& [role, body] : bodies) {
        auto* card = new DeskCpChoiceCard(TlIcon(), deskCpRoleName(l10n, role), body);
        connect(card, &DeskCpChoiceCard::clicked, this, [this, role = role] { setRole(role); });
        m_roleCards.append(card);
        roles->addWidget(card);
    }
    column->addWidget(m_roleBlock);
    column->addStretch(1);
    return page;
}

QWidget* DeskCpAddClientDialog::buildAccess() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 12, 2);
    column->setSpacing(10);
    column->addWidget(heading(l10n.deskCpwProjectAccess()));
    m_accessHint = wizardMutedText(QString(), tlTextRoles().caption);
    column->addWidget(m_accessHint);
    m_search = new TlSearchField(l10n.deskCpwSearchProjects());
    connect(m_search, &TlSearchField::changed, this, [this](const QString& text) {
        // The search text is part of the key that refreshProjects() watches, so running the
        // rebuild asks for the projects that match it.
        m_projectSearch = text;
        m_watcher->rebuild();
    });
    column->addWidget(m_search);
    // The panes are told apart by index: 0 is the spinner, 1 the note for an error or an empty
    // list, 2 the project rows. refreshProjects() relies on this order.
    m_projectArea = new QStackedWidget;
    m_projectArea->setFixedHeight(200);
    auto* spinnerHolder = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerHolder);
    spinnerColumn->addWidget(new TlSpinner(24), 0, Qt::AlignCenter);
    m_projectArea->addWidget(spinnerHolder);
    m_projectNote = new TlLabel;
    m_projectNote->setWrapping(true);
    m_projectNote->setAlignment(Qt::AlignCenter);
    m_projectArea->addWidget(m_projectNote);
    auto* list = new QWidget;
    m_projectRows = new QVBoxLayout(list);
    m_projectRows->setContentsMargins(0, 0, 0, 0);
    m_projectRows->setSpacing(2);
    // The stretch stays the last item and keeps a short list at the top; refreshProjects() inserts
    // the rows before it.
    m_projectRows->addStretch(1);
    m_projectArea->addWidget(deskCpScrollArea(list));
    column->addWidget(m_projectArea);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    // The five rows are filled by position from the labels and values arrays in refresh(), so the
    // three counts must change together.
    for (int i = 0; i < 5; ++i) {
        auto* row = new SummaryRow;
        m_summary.append(row->value());
        column->addWidget(row);
    }
    m_invite = new DeskCpCheckRow(l10n.deskCpwSendInvite(), l10n.deskCpwSendInviteHint(), m_sendInvitation, true);
    connect(m_invite, &DeskCpCheckRow::clicked, this, [this] {
        m_sendInvitation = !m_sendInvitation;
        refresh();
    });
    column->addWidget(m_invite);
    column->addStretch(1);
    return page;
}

// Changing the method drops the picked projects, because they came from the list for the other
// method. A click on the card already selected keeps them.
void DeskCpAddClientDialog::setMethod(Method method) {
    if (m_busy) return;
    if (method != m_method) m_projects.clear();
    m_method = method;
    refresh();
}

// Falls back to the name held with the current organization, which may be missing from the loaded
// page: a given client need not be among the 50 read. An unknown id gives an empty name.
QString DeskCpAddClientDialog::organizationNameFor(const QString& id) const {
    for (const ClientOrganization& organization : m_loadedOrgs)
        if (organization.id == id) return organization.name;
    if (m_organization && m_organization->first == id) return m_organization->second;
    return QString();
}

void DeskCpAddClientDialog::setOrganization(const QString& id) {
    if (m_busy) return;
    // The name is looked up before m_organization is replaced, since the lookup may need the old
    // pair.
    const QString name = organizationNameFor(id);
    // Project picks belong to one organization, so another id clears them; choosing the same one
    // again keeps them.
    if (!m_organization || m_organization->first != id) m_projects.clear();
    m_organization = std::pair{id, name};
    refresh();
}

void DeskCpAddClientDialog::setRole(ClientRole role) {
    if (m_busy) return;
    m_role = role;
    refresh();
}

void DeskCpAddClientDialog::toggleProject(const PickableProject& project) {
    if (m_busy) return;
    // removeAll() returns how many entries it removed; 0 means the project was not picked, so it
    // is added. From [a, b], toggling a gives [b], and toggling it again gives [b, a].
    if (!m_projects.removeAll(project.id)) m_projects.append(project.id);
    refresh();
}

// The first user of a new organization is its admin whatever m_role says. m_role is left alone, so
// an earlier choice returns when the method goes back to existing.
ClientRole DeskCpAddClientDialog::effectiveRole() const {
    return m_method == Method::fresh ? ClientRole::admin : m_role;
}

// Step 2 asks for an organization (a name or a chosen id, by method), a first name and a valid
// address. Last name, job title and phone may stay empty, and so may the project list at step 3.
bool DeskCpAddClientDialog::canContinue() const {
    switch (m_step) {
    case 1: return m_method != Method::undecided;
    case 2: {
        const bool organization = m_method == Method::fresh ? !m_orgName->text().trimmed().isEmpty()
                                                            : m_organization.has_value() && !m_organization->first.isEmpty();
        return organization && !m_first->text().trimmed().isEmpty() && deskCpWizardEmailOk(m_email->text());
    }
    default: return true;
    }
}

NewClientInput DeskCpAddClientDialog::input() const {
    NewClientInput in;
    in.email = m_email->text();
    in.firstName = m_first->text();
    in.lastName = m_last->text();
    in.jobTitle = m_job->text();
    in.phone = m_phone->text();
    // The name or the id is sent according to the method, never both, so text left in the hidden
    // name field does not reach the service.
    if (m_method == Method::fresh) in.organizationName = m_orgName->text();
    else if (m_organization) in.organizationId = m_organization->first;
    in.projectIds = m_projects;
    in.role = effectiveRole();
    in.sendInvitation = m_sendInvitation;
    return in;
}

void DeskCpAddClientDialog::back() {
    if (m_busy) return;
    // Step 1 has nothing before it, and a given organization makes step 2 the first one: such a
    // wizard goes from 3 to 2 and then closes. refresh() labels the button with the same
    // condition, so change both together.
    if (m_step == 1 || (m_step == 2 && m_given)) {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        return;
    }
    --m_step;
    refresh();
}

void DeskCpAddClientDialog::next() {
    // The button, the Return key and the text fields all lead here, and the last two do not pass
    // through the button's disabled state, so the checks are repeated. The busy test also keeps a
    // second Return from adding the user twice.
    if (m_busy || !canContinue()) return;
    if (m_step < 3) {
        ++m_step;
        refresh();
        return;
    }
    const auto api = m_container.read(portalClientsApiProvider);
    const ClientRole role = effectiveRole();
    // The landed callback captures this pointer and copies of the role and the callback, not the
    // dialog, because it may run after the dialog is destroyed. The container itself must outlive
    // the call.
    Container* store = &m_container;
    // The clients are read again and the outcome told once the user is added, also when the wizard was closed
    // meanwhile.
    runDialogWrite(this, addCall(api, input()),
                   TlDialogWrite<NewClientResult>{.busy =
                                                      [this](bool busy) {
                                                          // The flag is set before refresh(), which reads it
                                                          // for the back button and the loading state.
                                                          m_busy = busy;
                                                          refresh();
                                                      },
                                                  .landed = [store, role, added = m_added](const NewClientResult& result) {
                                                      // Whole families are invalidated, since the new user
                                                      // may appear under any cached search or page, and a
                                                      // new organization changes the list of clients too.
                                                      store->invalidateFamily(&portalOrganizationsProvider);
                                                      store->invalidateFamily(&portalClientUsersProvider);
                                                      if (added) added(result, role);
                                                  }});
}

void DeskCpAddClientDialog::keyPressEvent(QKeyEvent* event) {
    // Return is the primary button's.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // The key is accepted even when next() refuses to move, so Return does not travel on to
        // the widgets around the dialog.
        next();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

// Shows the projects for the current organization and search text; a new organization has no id
// yet and asks without one. Loading, failure and an empty answer return early and leave the
// existing rows untouched, ready for the next answer.
void DeskCpAddClientDialog::refreshProjects() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool fresh = m_method == Method::fresh;
    const std::optional<QString> organization =
        fresh || !m_organization ? std::nullopt : std::optional<QString>(m_organization->first);
    const AsyncValue<QList<PickableProject>> projects =
        m_watcher->watch(portalPickableProjectsProvider(PickableProjectsKey{organization, m_projectSearch}));
    // The value is tested before the error, so an answer that is still held keeps the list on
    // screen even if it comes with an error.
    const QList<PickableProject>* list = projects.valueOrNull();
    if (!list) {
        if (projects.hasError()) {
            m_projectNote->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::redText);
            m_projectNote->setText(l10n.deskCpwProjectsFailed());
            m_projectArea->setCurrentIndex(1);
        } else {
            m_projectArea->setCurrentIndex(0);
        }
        return;
    }
    if (list->isEmpty()) {
        // The error and the empty list share this label, so each sets its own colour before the
        // text.
        m_projectNote->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        m_projectNote->setText(fresh ? l10n.deskCpwNoProjectsNew() : l10n.deskCpwNoProjectsExisting());
        m_projectArea->setCurrentIndex(1);
        return;
    }
    // Rows are kept by project; the list takes the order of the answer.
    QList<std::pair<QString, DeskCpCheckRow*>> kept;
    // Rows found for the answer are moved out of m_projectRowsById, so what remains there is no
    // longer in the answer. With rows A, B, C and the answer C, A, D, the rows C and A are reused,
    // D is created, B is deleted and the order becomes C, A, D. Reusing a row keeps its focus and
    // ink state.
    for (const PickableProject& project : *list) {
        QStringList notes;
        if (project.hasNoClient) notes.append(l10n.deskCpwNoClientYet());
        if (project.portalOff) notes.append(l10n.deskCpwPortalOff());
        DeskCpCheckRow* row = nullptr;
        for (qsizetype i = 0; i < m_projectRowsById.size(); ++i) {
            if (m_projectRowsById[i].first == project.id) {
                row = m_projectRowsById.takeAt(i).second;
                break;
            }
        }
        if (!row) {
            row = new DeskCpCheckRow(project.name, QString(), false);
            // The project is captured by value, since the row outlives the list it was read from.
            connect(row, &DeskCpCheckRow::clicked, this, [this, project] { toggleProject(project); });
        }
        row->setTexts(project.name, notes.join(QStringLiteral(" \u00B7 ")));
        // The picks live in m_projects and not in the rows: a project hidden by the search stays
        // picked, counts in the summary and is ticked when it is listed again.
        row->setChecked(m_projects.contains(project.id));
        kept.append({project.id, row});
    }
    // Deleting a widget also takes it out of its layout, so no separate removal is needed.
    for (const auto& [id, row] : m_projectRowsById) delete row;
    m_projectRowsById = kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // Taking each row out and inserting it at its index restores the answer's order and leaves
        // the stretch at the end. For a new row the removal does nothing.
        m_projectRows->removeWidget(kept[i].second);
        m_projectRows->insertWidget(int(i), kept[i].second);
    }
    m_projectArea->setCurrentIndex(2);
}

// Safe to repeat with nothing changed: it reads the members and fields and writes the widgets, and
// leaves the step, the method and the picks as they are. It runs after each edit and when a
// watched provider changes.
void DeskCpAddClientDialog::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool fresh = m_method == Method::fresh;
    m_title->setText(m_step == 1   ? l10n.deskCpwTitleMethod()
                     : m_step == 2 ? (fresh ? l10n.deskCpwTitleDetailsNew() : l10n.deskCpwTitleDetailsExisting())
                                   : l10n.deskCpwTitleAccess());
    m_stepLabel->setText(l10n.deskCpwStep(m_step));
    m_steps->setCurrentIndex(m_step - 1);
    m_newCard->setSelected(m_method == Method::fresh);
    m_existingCard->setSelected(m_method == Method::existing);

    // Step 2.
    m_orgName->setVisible(fresh);
    m_orgField->setVisible(!fresh);
    m_firstUserBox->setVisible(fresh);
    m_roleBlock->setVisible(!fresh);
    for (qsizetype i = 0; i < m_roleCards.size(); ++i) m_roleCards[i]->setSelected(kClientRoles[size_t(i)] == m_role);
    // The organizations are not asked for at step 1 or for a new organization, which do not use
    // them.
    if (!fresh && m_step >= 2) {
        const AsyncValue<ClientOrganizationPage> organizations =
            m_watcher->watch(portalOrganizationsProvider(ClientListQuery{.limit = 50}));
        m_loadedOrgs = organizations.valueOrNull() ? organizations.valueOrNull()->items : QList<ClientOrganization>();
        QList<TlComboOption> options;
        // The current organization is put first when the loaded page lacks it, for instance while
        // loading or when it lies beyond the first 50. Without this the field would have no option
        // to show for it.
        if (m_organization && std::none_of(m_loadedOrgs.begin(), m_loadedOrgs.end(),
                                           [this](const ClientOrganization& o) { return o.id == m_organization->first; }))
            options.append({m_organization->first, m_organization->second});
        for (const ClientOrganization& organization : m_loadedOrgs) options.append({organization.id, organization.name});
        // Options are replaced only when they differ, because this runs on every keystroke in the
        // other fields.
        if (options != m_orgField->options()) m_orgField->setOptions(options);
        m_orgField->setCurrent(m_organization ? m_organization->first : QString());
        // The note waits for an answer: while loading or after a failure m_loadedOrgs is empty
        // too, but that does not mean there are no organizations.
        m_noOrgs->setVisible(organizations.valueOrNull() && m_loadedOrgs.isEmpty());
    } else {
        m_noOrgs->setVisible(false);
    }
    if (m_step == 2) m_email->validate();

    // Step 3.
    if (m_step == 3) {
        m_accessHint->setText(fresh ? l10n.deskCpwAccessNew() : l10n.deskCpwAccessExisting());
        refreshProjects();
        // The outer trim removes the joining space when one part is missing: a first name "A" and
        // no last name give "A", not "A ".
        const QString name = (m_first->text().trimmed() + u' ' + m_last->text().trimmed()).trimmed();
        const QString organization = fresh ? m_orgName->text().trimmed()
                                           : (m_organization ? m_organization->second : QString());
        const QString labels[] = {l10n.deskCpvOrganization(), l10n.deskInsColName(), l10n.deskCpwEmail(),
                                  l10n.deskPmColRole(), l10n.deskProjects()};
        const QString values[] = {organization, name, m_email->text().trimmed(), deskCpRoleName(l10n, effectiveRole()),
                                  m_projects.isEmpty() ? l10n.deskCpwNoneYet() : l10n.deskCpwAssigned(int(m_projects.size()))};
        for (int i = 0; i < 5; ++i) {
            // The row's layout makes the row the parent of its value label, so the label leads
            // back to the row that sets both texts.
            if (auto* row = dynamic_cast<SummaryRow*>(m_summary[i]->parentWidget())) row->set(labels[i], values[i]);
        }
        m_invite->setChecked(m_sendInvitation);
    }

    const bool cancels = m_step == 1 || (m_step == 2 && m_given);
    m_secondary->setText(cancels ? l10n.cancel() : l10n.deskCpwBack());
    m_secondary->setEnabled(!m_busy);
    m_primary->setText(m_step < 3 ? l10n.deskCpwContinue()
                                  : (m_sendInvitation ? l10n.deskCpwSubmitInvite() : l10n.deskCpwSubmitAdd()));
    m_primary->setEnabled(canContinue());
    m_primary->setLoading(m_busy);
}

QCoro::Task<bool> showAddClientDialog(QWidget* context, Container& container,
                                      std::optional<std::pair<QString, QString>> organization, std::function<void()> added) {
    // Page, messenger and texts are taken before the dialog opens, because the page may be
    // destroyed while the coroutine waits. The QPointer then reads null, and the shared handle
    // keeps the catalogue alive for the callback.
    const QPointer<QWidget> place(context);
    const TlMessenger messenger = TlMessenger::of(context);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(context);
    // The outcome is told once the service added the user, whatever became of the wizard and the page; the
    // sign-in link is offered over the page while it is shown.
    auto told = [place, messenger, l10n, added = std::move(added)](const NewClientResult& result, ClientRole role) {
        if (added) added();
        const DeskCpAddOutcome outcome = deskCpAddOutcome(*l10n, result, role);
        if (outcome.success) messenger.success(outcome.text);
        else messenger.show(outcome.text);
        // offerLink guarantees that the link is there to dereference. The place is checked
        // separately, since the user may be added after the page has gone.
        if (outcome.offerLink && place) tlOpenDeskDialog(place, new DeskCpLinkDialog(result.userEmail, *result.link));
    };
    TlDialogOptions options;
    // A click beside the dialog must not throw away what has been typed.
    options.barrierDismissible = false;
    const QVariant closed = co_await tlAwaitRoute(
        tlOpenDeskDialog(context, new DeskCpAddClientDialog(container, organization, std::move(told)), options));
    // An empty QVariant converts to false, so closing without a result counts as nothing added.
    co_return closed.toBool();
}

}  // namespace tallowen

#include "moc_add_client_wizard.cpp"
