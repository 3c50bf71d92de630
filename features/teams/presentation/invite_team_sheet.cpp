/*
 * Builds the form that invites people by address and shows it in a sheet or a desktop dialog.
 * Typed text goes through take(), where takeInviteChips splits it into chips and a remainder;
 * m_chips is the truth, and the chip widgets are rebuilt from it. refresh() derives the hint, the
 * role text and the send button from the chips, the field, the role and the busy flag, so it has
 * to follow each change of them. send() first turns the remaining text into chips, then stops if
 * an address is malformed, and otherwise starts the request, whose landing refreshes the member
 * lists.
 */
#include "features/home/application/home_providers.h"
#include "features/teams/presentation/invite_team_sheet.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/application/my_team.h"
#include "features/teams/data/teams_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A run of spaces, commas and semicolons counts as one separator, so ", " between two addresses
// leaves no empty piece. The pattern is compiled once and shared.
const QRegularExpression& separators() {
    static const QRegularExpression pattern(QStringLiteral("[\\s,;]+"));
    return pattern;
}

// One address as a pill with its remove button; red when the address is not one the service takes.
class EmailChip : public QWidget {
public:
    // Validity is fixed for the life of the chip; the form builds new chips instead of changing
    // old ones.
    EmailChip(const QString& address, bool valid, const QString& removeTip) : m_valid(valid) {
        setFixedHeight(32);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 2, 0);
        row->setSpacing(2);
        auto* text = new TlLabel(address);
        text->setFixedStyle(tlTextRoles().heading.withHeight(1.2),
                            valid ? &TlColors::text : &TlColors::redText);
        text->setMaximumWidth(260);
        row->addWidget(text);
        remove = new TlIconButton(TlIcons::close, removeTip, 28);
        remove->setIconSize(16);
        remove->setAccessibleName(removeTip);
        row->addWidget(remove);
    }
    // Open to the form, which connects the click and disables the button during a request.
    TlIconButton* remove;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& colors = TlContext::tl(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A stroke 1 wide is centred on its path, so the half-unit inset keeps it within the
        // widget. At a height of 32 the box is 31 high and the ends get a radius of 15.5, which
        // makes a full pill.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = tlRoundedPath(box, box.height() / 2);
        painter.fillPath(shape, m_valid ? colors.surface : colors.redSoft);
        // A malformed address has only the red fill, without a border.
        if (m_valid) {
            painter.setPen(QPen(colors.border, 1));
            painter.drawPath(shape);
        }
    }

private:
    bool m_valid;
};

// The box of chips and the field: a click anywhere in it goes to the field.
class AddressBox : public QWidget {
public:
    // Set by the form after construction; until then it is null, which the handlers below allow
    // for.
    QLineEdit* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 14);
        painter.fillPath(shape, TlContext::tl(this).surface2);
        // The box draws the focus ring on the field's behalf. The stroke is 2 wide, so an inset of
        // 1 keeps it inside, and the radius shrinks from 14 to 13 to follow the outer curve.
        if (field && field->hasFocus()) {
            painter.setPen(QPen(TlContext::tl(this).primary, 2));
            painter.drawPath(tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 13));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The field is disabled while a request runs, and a click then must not give it the focus.
        if (field && field->isEnabled()) field->setFocus(Qt::MouseFocusReason);
        // Accepted so that the press does not travel on to the widgets behind the box.
        event->accept();
    }
};

// The typing field: as wide as its minimum in the row of chips (the row gives it what is left), in the
// kit's body text and the window's colours.
class ChipField : public QLineEdit {
public:
    ChipField() { applyTheme(); }
    QSize sizeHint() const override { return QSize(160, 32); }

protected:
    bool event(QEvent* event) override {
        // The colours depend on the window the field is in, so they are taken again when it is
        // shown or gets another parent, not just on a theme change. Setting the palette and font
        // raises other event types, so this does not call itself.
        if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::Show ||
            event->type() == QEvent::ParentChange)
            applyTheme();
        return QLineEdit::event(event);
    }

private:
    void applyTheme() {
        const TlColors& colors = TlContext::tl(this);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, colors.text);
        palette.setColor(QPalette::PlaceholderText, colors.text3);
        // Lets the fill painted by the box show through the field.
        palette.setColor(QPalette::Base, Qt::transparent);
        setPalette(palette);
        setFont(tlTextRoles().bodyMedium.font());
    }
};

// Repaints the box when the field takes or loses the focus.
class FocusRepaint : public QObject {
public:
    // The box is the parent, so the filter lives as long as the widget it repaints.
    explicit FocusRepaint(QWidget* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) m_box->update();
        // The event is only observed; the field still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_box;
};

QString roleHint(const AppLocalizations& l10n, TeamRole role) {
    switch (role) {
        case TeamRole::teamLead:
            return l10n.roleTeamLeadHint();
        case TeamRole::admin:
            return l10n.roleAdminHint();
        case TeamRole::member:
            // The member's hint is returned after the switch, so a value outside the enum gets it
            // too.
            break;
    }
    return l10n.roleMemberHint();
}

TlLabel* caption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    return label;
}

}  // namespace

bool isInviteAddress(const QString& address) {
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"));
    return pattern.match(address.trimmed()).hasMatch();
}

InviteChipsTake takeInviteChips(const QStringList& chips, const QString& text, bool all, int limit) {
    // The pieces between separators, with where each starts.
    struct Piece {
        QString text;
        // Offset in the original text, so that what does not fit can be handed back with its
        // separators.
        qsizetype start;
    };
    QList<Piece> pieces;
    qsizetype from = 0;
    auto matches = separators().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        pieces.append({text.mid(from, match.capturedStart() - from), from});
        from = match.capturedEnd();
    }
    // The piece after the last separator is added even when it is empty, so the list has at least
    // one entry and takeLast() below is valid for empty text too.
    pieces.append({text.mid(from), from});

    InviteChipsTake result{chips, QString(), false};
    if (!all) {
        // Goes back to the field just as typed; lower case is applied only when a piece becomes a
        // chip.
        result.remainder = pieces.takeLast().text;
    }
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString address = pieces.at(i).text.trimmed().toLower();
        // Tested before the limit, so repeating an existing chip in a full list does not report
        // the limit.
        if (address.isEmpty() || result.chips.contains(address)) continue;
        if (result.chips.size() >= limit) {
            result.limitReached = true;
            if (all) {
                result.remainder = text.mid(pieces.at(i).start);
                break;
            }
            // Dropped: count each address once, and none that is a chip already.
            QSet<QString> dropped;
            for (qsizetype j = i; j < pieces.size(); ++j) {
                const QString rest = pieces.at(j).text.trimmed().toLower();
                if (!rest.isEmpty() && !result.chips.contains(rest)) dropped.insert(rest);
            }
            result.leftOut = int(dropped.size());
            break;
        }
        result.chips.append(address);
    }
    return result;
}

InviteTeamForm::InviteTeamForm(Container& container, bool asDialog, QWidget* parent)
    : QWidget(parent), m_container(container), m_asDialog(asDialog) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(caption(l10n.emailAddresses()));

    auto* box = new AddressBox;
    m_box = box;
    m_box->setMinimumHeight(56);
    // rebuildChips() casts this layout back to TlWrapLayout, so the box must keep this type.
    new TlWrapLayout(m_box, 6, 6);
    m_box->layout()->setContentsMargins(10, 10, 10, 10);
    m_field = new ChipField;
    m_field->setFrame(false);
    m_field->setMinimumWidth(160);
    m_field->setMinimumHeight(32);
    m_field->setPlaceholderText(l10n.emailHint());
    m_field->setAccessibleName(l10n.emailAddresses());
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFrame(false);
    QPalette clear = m_field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    m_field->installEventFilter(new FocusRepaint(m_box));
    box->field = m_field;
    m_box->layout()->addWidget(m_field);
    column->addWidget(m_box);
    // textEdited reports the user's edits only. take() writes the remainder with setText(), which
    // does not raise it, so the handler is not entered again.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.contains(separators()))
            take(text, false);
        else
            refresh();
    });
    // Enter ends the address being typed, so the last piece is taken without waiting for a
    // separator.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { take(m_field->text(), true); });

    m_hint = new TlLabel;
    m_hint->setWrapping(true);
    column->addWidget(m_hint);
    column->addSpacing(8);

    column->addWidget(caption(l10n.inviteRoleLabel()));
    // The roles travel through the control as integers and are cast back to TeamRole in the
    // handler.
    m_roles = new TlSegmented({{QVariant(int(TeamRole::member)), l10n.inviteRoleMember()},
                               {QVariant(int(TeamRole::teamLead)), l10n.roleTeamLead()},
                               {QVariant(int(TeamRole::admin)), QStringLiteral("Admin")}},
                              QVariant(int(TeamRole::member)));
    m_roles->setAccessibleName(l10n.inviteRoleLabel());
    connect(m_roles, &TlSegmented::changed, this,
            [this](const QVariant& value) { setRole(TeamRole(value.toInt())); });
    column->addWidget(m_roles);
    m_roleHint = new TlLabel;
    m_roleHint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_roleHint->setWrapping(true);
    column->addWidget(m_roleHint);
    column->addSpacing(10);

    // Created without text because refresh() writes the label with the current count.
    m_send = new TlButton(QString(), TlButtonVariant::primary);
    m_send->setExpand(true);
    connect(m_send, &QAbstractButton::clicked, this, &InviteTeamForm::send);
    column->addWidget(m_send);
    if (m_asDialog) {
        m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        m_cancel->setCompact(true);
        connect(m_cancel, &QAbstractButton::clicked, this, [this] {
            // Looked up at the click, since the form is not inside an overlay yet while it is
            // being constructed.
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        });
        column->addWidget(m_cancel, 0, Qt::AlignRight);
    }
    m_field->setFocus();
    // Comes last because it reads the field and writes to both hints and the send button, which
    // all have to exist.
    refresh();
}

QList<QAbstractButton*> InviteTeamForm::removeButtons() const {
    QList<QAbstractButton*> buttons;
    // Found by object name, and only EmailChip widgets bear that name, which is what allows the
    // cast. Chips waiting for deletion have lost it and are passed over.
    for (QWidget* chip : m_box->findChildren<QWidget*>(QStringLiteral("chip"), Qt::FindDirectChildrenOnly))
        buttons.append(static_cast<EmailChip*>(chip)->remove);
    return buttons;
}

int InviteTeamForm::pendingCount() const {
    // Text not yet made into a chip counts as one address, so two chips and a half-typed third
    // show 3 on the send button.
    return int(m_chips.size()) + (m_field->text().trimmed().isEmpty() ? 0 : 1);
}

void InviteTeamForm::take(const QString& text, bool all) {
    const InviteChipsTake taken = takeInviteChips(m_chips, text, all, kLimit);
    // leftOut is set together with limitReached, so the notice that gives the number of lost
    // addresses is tried first. The plain limit notice is for text that went back to the field.
    if (taken.leftOut > 0)
        TlMessenger::of(this).show(tlCatalogue(this).inviteLimitLeftOut(taken.leftOut));
    else if (taken.limitReached)
        TlMessenger::of(this).show(tlCatalogue(this).inviteLimitReached(kLimit));
    // Compared before m_chips is replaced. Ordinary repeats then leave the chip widgets alone.
    const bool changed = taken.chips != m_chips;
    m_chips = taken.chips;
    m_field->setText(taken.remainder);
    m_field->setCursorPosition(int(taken.remainder.size()));
    if (changed) rebuildChips();
    refresh();
}

void InviteTeamForm::removeChip(const QString& address) {
    // The addresses being sent stay on display unchanged until the request has ended.
    if (m_busy) return;
    // From a chip's button, address is the copy held by that button's connection. It stays valid
    // through the rebuild because the chip is deleted later, not at once.
    m_chips.removeAll(address);
    rebuildChips();
    refresh();
    // The button that was pressed goes away with its chip, so typing can continue in the field.
    m_field->setFocus();
}

void InviteTeamForm::setRole(TeamRole role) {
    m_role = role;
    m_roles->setSelected(QVariant(int(role)));
    refresh();
}

void InviteTeamForm::rebuildChips() {
    for (QWidget* chip : m_box->findChildren<QWidget*>(QStringLiteral("chip"), Qt::FindDirectChildrenOnly)) {
        chip->hide();
        // Without its name the old chip is no longer found by removeButtons() or by another
        // rebuild before it is actually deleted.
        chip->setObjectName(QString());
        chip->deleteLater();  // may be the sender of the click that got here
    }
    auto* wrap = static_cast<TlWrapLayout*>(m_box->layout());
    // Taken out and added again after the chips, which keeps the field behind the last of them.
    wrap->removeWidget(m_field);
    const AppLocalizations& l10n = tlCatalogue(this);
    for (const QString& address : m_chips) {
        auto* chip = new EmailChip(address, isInviteAddress(address), l10n.inviteRemoveEmail(address));
        chip->setObjectName(QStringLiteral("chip"));
        // A rebuild during a request must not bring back buttons that can be pressed.
        chip->remove->setEnabled(!m_busy);
        connect(chip->remove, &QAbstractButton::clicked, this, [this, address] { removeChip(address); });
        wrap->addWidget(chip);
    }
    wrap->addWidget(m_field);
}

void InviteTeamForm::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    int invalid = 0;
    // Counts chips only. An address still being typed is not marked as wrong before it is
    // finished.
    for (const QString& address : m_chips)
        if (!isInviteAddress(address)) ++invalid;
    if (invalid == 0) {
        m_hint->setText(l10n.inviteEmailsHint(kLimit));
        m_hint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    } else {
        m_hint->setText(l10n.inviteEmailsInvalid(invalid));
        m_hint->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    }
    m_roleHint->setText(roleHint(l10n, m_role));
    const int count = pendingCount();
    m_send->setText(l10n.sendInvites(count));
    // With no chips and "abc" in the field the count is 1 and the button is enabled; send() then
    // makes a chip of "abc", finds it malformed and stops, leaving it in red. While busy the
    // button stays enabled, and send() ignores the press.
    m_send->setEnabled(m_busy || (invalid == 0 && count >= 1));
}

void InviteTeamForm::setBusy(bool busy) {
    // Set first, because refresh() at the end reads it to decide about the send button.
    m_busy = busy;
    m_field->setEnabled(!busy);
    m_send->setLoading(busy);
    if (m_cancel) m_cancel->setEnabled(!busy);
    for (QAbstractButton* remove : removeButtons()) remove->setEnabled(!busy);
    refresh();
}

void InviteTeamForm::send() {
    if (m_busy) return;
    // Includes an address that was typed but not yet followed by a separator.
    take(m_field->text(), true);
    if (m_chips.isEmpty()) return;
    // A single malformed address holds back the whole round, so nothing is sent in part.
    for (const QString& address : m_chips)
        if (!isInviteAddress(address)) return;
    auto api = m_container.read(teamsApiProvider);
    // The landing handler gets this pointer instead of the form, because the form may be gone by
    // then while the lists still need their refresh.
    Container* container = &m_container;
    // Addresses the limit left in the field stay for the next round; otherwise the form is done.
    const bool done = m_field->text().trimmed().isEmpty();
    // The lists' refresh and the notice follow the invitations, also when the form was dismissed meanwhile.
    runDialogWrite<int>(this, api->inviteMembers(m_chips, m_role),
                        {.busy = [this](bool busy) { setBusy(busy); },
                         .landed =
                             [container, next = done ? QPointer<InviteTeamForm>() : QPointer(this)](const int&) {
                                 container->invalidate(myTeamPageProvider);
                                 container->invalidate(teamPeopleProvider);
                                 // Null when the form was finished with this round, and also when
                                 // it was dismissed before the answer came.
                                 if (!next) return;
                                 // The sent addresses leave, while those the limit held back are
                                 // still in the field; refresh() then counts them for the next
                                 // round.
                                 next->m_chips.clear();
                                 next->rebuildChips();
                                 next->refresh();
                             },
                         .notice = [](const AppLocalizations& l10n, const int& invited) { return l10n.invitesSent(invited); },
                         .closeWith = done ? std::optional<QVariant>(QVariant()) : std::nullopt});
}

namespace {

QString activeTeamName(Container& container) {
    const auto user = container.read(authControllerProvider);
    // The sign-in state may have no value, the value no user and the user no team name; each case
    // gives an empty name. It is read once, so an open title does not follow a later change.
    if (user.hasValue() && user.value()) return (*user.value())->teamName.value_or(QString());
    return {};
}

// The dialog's surface: the title, the text under it and the scrolling form, at most 480 wide.
class InviteTeamDialog : public QWidget {
public:
    InviteTeamDialog(Container& container) {
        const AppLocalizations& l10n = tlCatalogue(this);
        setAccessibleName(l10n.inviteToTeam(activeTeamName(container)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 22, 24, 18);
        column->setSpacing(4);
        auto* title = new TlLabel(l10n.inviteToTeam(activeTeamName(container)));
        title->setStyleRole(&TlTextTheme::title, &TlColors::text);
        tlSetAccessibleRole(title, QAccessible::Heading);
        title->setWrapping(true);
        column->addWidget(title);
        auto* body = new TlLabel(l10n.inviteTeamBody());
        body->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        body->setWrapping(true);
        column->addWidget(body);
        column->addSpacing(14);
        // The form gets its own Cancel button here; in the sheet it is built without one.
        form = new InviteTeamForm(container, true);
        column->addWidget(form, 1);
    }
    // The preferred width is fixed and the height follows the content.
    QSize sizeHint() const override { return QSize(480, layout()->sizeHint().height()); }
    InviteTeamForm* form;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The dialog paints its own rounded surface, where the sheet version leaves title,
        // subtitle and frame to TlSheet.
        painter.fillPath(tlRoundedPath(QRectF(rect()), 20), TlContext::tl(this).surface);
    }
};

}  // namespace

void showInviteTeamSheet(QWidget* context, Container& container) {
    const AppLocalizations& l10n = tlCatalogue(context);
    TlSheet::Options options;
    options.subtitle = l10n.inviteTeamBody();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form take the width of the sheet, so its labels and chips wrap there; with the
    // horizontal bar off, only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the form.
    scroll->setWidget(new InviteTeamForm(container, false));
    // Has to follow setWidget(), which turns this property on for the widget it is given; set
    // earlier, the form would cover the sheet's surface with its own background.
    scroll->widget()->setAutoFillBackground(false);
    options.child = scroll;
    tlOpenSheet(context, new TlSheet(l10n.inviteToTeam(activeTeamName(container)), options));
}

TlOverlayRoute* showInviteTeamDialog(QWidget* context, Container& container) {
    // The route is given back so that the caller can follow or close the dialog.
    return tlOpenDeskDialog(context, new InviteTeamDialog(container));
}

}  // namespace tallowen
