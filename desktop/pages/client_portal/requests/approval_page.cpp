/*
 * Shows one approval request with its actions and lets staff send, edit, cancel or resubmit it.
 * The constructor builds a fixed frame, and a StateWatcher then runs rebuild(), which switches
 * between error, loading and content and calls build() when the request differs from m_shown. The
 * header and the cards are remade by key, so an unchanged part keeps its widgets. The send, cancel
 * and resubmit buttons go through run(), which sets m_busy, and on success invalidates the
 * providers so that the watcher brings the new state back. DeskCpReviseDialog collects the new
 * description that a freeform request needs before it is resubmitted.
 */
#include "desktop/pages/client_portal/requests/approval_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/table_day.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


const QString kApprovalsPath = QStringLiteral("/client-portal/approvals");

// Labels from here have a fixed style with a line height of 1.35 and no parent; the layout they
// are added to takes them over. Wrapping is the default, and short texts that must stay on one
// line pass false.
TlLabel* text(const QString& value, const TlTextStyle& style, TlColorRole color, bool wrap = true) {
    auto* label = new TlLabel(value);
    label->setFixedStyle(style.withHeight(1.35), color);
    label->setWrapping(wrap);
    return label;
}

// Returns the widget and hands its layout out through the pointer, which must not be null. The
// widget owns the layout, so the caller only fills it.
QWidget* approvalStack(QVBoxLayout** layout, int spacing) {
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

// A label on the left, muted, and its value right-aligned, red when flagged.
QWidget* approvalLine(const QString& label, const QString& value, bool flag) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    // The label does not wrap and takes just its own width; the value gets the rest and may wrap.
    // Both are aligned to the top, so the label stays level with the first line of a long value.
    layout->addWidget(text(label, tlTextRoles().caption, &TlColors::text3, false), 0, Qt::AlignTop);
    TlLabel* shown = text(value, tlTextRoles().captionStrong, flag ? &TlColors::redText : &TlColors::text);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

// The note that a newer version of the approved file exists.
class VersionNote : public QWidget {
public:
    explicit VersionNote(const QString& message) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
        row->addWidget(new TlGlyph(cp_icon::info, 18, &TlColors::primaryText), 0, Qt::AlignTop);
        row->addWidget(text(message, tlTextRoles().captionEmphasis, &TlColors::primaryText), 1);
    }

protected:
    // The background is drawn here with the theme's colour at the time of painting, so a repaint
    // after a theme change picks up the new one. The icon and the text are child widgets and
    // appear on top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlTheme::of(this).colors().primarySoft);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

}  // namespace

// The order matters: m_header, m_left, m_right and m_body have to exist before the first rebuild,
// which fills them or switches between them.
DeskCpApprovalPage::DeskCpApprovalPage(Container& container, QString id, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* outer = cpRequestColumn(this, l10n.deskCpaBack(), [this] { go(kApprovalsPath); });

    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(24, 8, 24, 0);
    pageColumn->setSpacing(16);
    QVBoxLayout* header = nullptr;
    // The header has a widget of its own, so buildHeader() can empty and refill it without
    // touching the columns below.
    pageColumn->addWidget(approvalStack(&header, 0));
    m_header = header;
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // Each column's cards are kept by what they show: a card is made again only when that changes, so a text
    // selected in one, or the column's scroll, stays through an answer that changes another.
    const auto scrolling = [](TlKeyedChildren** cards) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        // A viewport fills its own background by default; without that the page's background shows
        // through between the cards.
        scroll->viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        auto* layout = new QVBoxLayout(inner);
        layout->setContentsMargins(0, 0, 0, 24);
        layout->setSpacing(12);
        // Takes up the spare height, so a few short cards keep their natural size instead of being
        // spread over the column.
        layout->addStretch(1);
        *cards = new TlKeyedChildren(layout, 0);
        tlSetScrollContent(scroll, inner);
        return scroll;
    };
    // The columns share the width 3 to 2, as far as their minimum widths allow: of 1016 pixels 16
    // go to the spacing, 600 to the left and 400 to the right.
    columns->addWidget(scrolling(&m_left), 3);
    columns->addWidget(scrolling(&m_right), 2);
    pageColumn->addLayout(columns, 1);

    m_body = new DeskCpBody(8, page);
    outer->addWidget(m_body, 1);
    // rebuild() itself uses m_watcher to watch the request, so the first run is started on the
    // next line, once the pointer has been assigned.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpApprovalPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

// Runs for the first display and again from the watcher. A request at hand is tested for before
// the error, so content is shown even if the value carries an error as well; the error view, with
// its retry, and the loading view are for when there is no request.
void DeskCpApprovalPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<PortalApproval> value = m_watcher->watch(portalApprovalProvider(m_id));
    const PortalApproval* request = value.valueOrNull();
    if (!request) {
        if (value.hasError())
            m_body->showError(value.error(), [this] { m_container.invalidate(*portalApprovalProvider(m_id)); },
                              l10n.deskCpaNotFound(), l10n.deskCpvNotFoundBody());
        else m_body->showLoading();
        return;
    }
    m_body->showContent();
    // An answer equal to the one on display leaves the widgets alone. Otherwise the request is
    // copied into m_shown, because the button handlers read it later, when the local value is
    // gone.
    if (!m_shown || !(*m_shown == *request)) {
        m_shown = *request;
        build(*request);
    }
    // Needed after a build too: buttons made while a write is running start out enabled and have
    // to be put into the busy state.
    refreshButtons();
}

// Lays out the header from scratch and picks the buttons by status. A draft gets edit and send, an
// awaiting request edit and cancel, one with changes requested resubmit, and an approved one
// reapprove. What is shown here must also be part of headerKey in build(), or a change to it would
// not reach the screen.
void DeskCpApprovalPage::buildHeader(const PortalApproval& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    tlClearLayout(m_header);
    // The old buttons go with the old header, so the pointers to them are dropped before new ones
    // are made. A status that lacks a button leaves its pointer null, which refreshButtons()
    // relies on.
    m_actions.clear();
    m_editButton = m_cancelButton = m_primary = nullptr;
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addWidget(text(r.refNo, tlTextRoles().bodyStrong, &TlColors::primaryText, false));
    pills->addWidget(approvalStatusPill(l10n, r.status));
    if (r.revision > 1) {
        pills->addSpacing(-2);
        pills->addWidget(new TlPill(l10n.deskCpaRevision(r.revision), TlTone::gray));
    }
    pills->addStretch(1);
    left->addLayout(pills);
    TlLabel* title = text(r.title, tlTextRoles().headline, &TlColors::text);
    title->setAccessibleName(r.title);
    title->setAccessibleDescription(QStringLiteral("heading"));
    left->addWidget(title);
    left->addWidget(text(r.organizationName + QStringLiteral(" · ") + r.projectName, tlTextRoles().body, &TlColors::text3));
    row->addLayout(left, 1);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    if (r.discussion) {
        TlButton* discussion = cpButton(l10n.deskCpaOpenDiscussion(r.discussion->messageCount),
                                      TlButtonVariant::outline, cp_icon::forum);
        const std::optional<QString> location = PortalPaths::discussion(r.discussion->threadId);
        // The button stays visible with its message count but is disabled when the thread has no
        // location. It is not one of the buttons refreshButtons() handles, so a running write does
        // not block it.
        discussion->setEnabled(location.has_value());
        connect(discussion, &TlButton::clicked, this, [this, location] {
            if (location) go(*location);
        });
        m_actions.append(discussion);
    }
    if (r.status == ApprovalStatus::draft || r.status == ApprovalStatus::awaiting) {
        m_editButton = cpButton(l10n.edit(), TlButtonVariant::outline, TlIcons::edit);
        connect(m_editButton, &TlButton::clicked, this, [this] { edit(); });
        m_actions.append(m_editButton);
    }
    if (r.status == ApprovalStatus::draft) {
        // m_primary stands for send, resubmit or reapprove. Their status tests exclude each other,
        // so at most one of them is made and one pointer is enough to show the loading state.
        m_primary = cpButton(l10n.deskCpaSend(), TlButtonVariant::primary, cp_icon::send);
        connect(m_primary, &TlButton::clicked, this, [this] { send(); });
        m_actions.append(m_primary);
    }
    if (r.status == ApprovalStatus::awaiting) {
        m_cancelButton = cpButton(l10n.deskCprCancelAction(), TlButtonVariant::outline);
        connect(m_cancelButton, &TlButton::clicked, this, [this] { cancel(); });
        m_actions.append(m_cancelButton);
    }
    if (r.status == ApprovalStatus::changesRequested) {
        m_primary = cpButton(l10n.deskCpaResubmit(), TlButtonVariant::primary);
        connect(m_primary, &TlButton::clicked, this, [this] { resubmit(); });
        m_actions.append(m_primary);
    }
    if (r.status == ApprovalStatus::approved) {
        m_primary = cpButton(l10n.deskCpaReapprove(), TlButtonVariant::outline);
        // Reapproval is the same operation as a resubmit and shares its handler; just the label
        // and the less prominent outline style differ.
        connect(m_primary, &TlButton::clicked, this, [this] { resubmit(); });
        m_actions.append(m_primary);
    }
    for (TlButton* action : m_actions) actions->addWidget(action);
    row->addLayout(actions);
    row->setAlignment(actions, Qt::AlignTop);
    m_header->addLayout(row);
}

// Remakes just the parts whose keys changed. When a new part of the request is to be shown, it has
// to go into the key of the header or card that shows it, otherwise the old widget is kept.
void DeskCpApprovalPage::build(const PortalApproval& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // Read once, so that the decision and the history made in this pass measure from the same
    // moment.
    const QDateTime now = m_container.read(clockProvider)->now();

    // The header is made again only when what it shows changes (the status, and with it the actions): an answer
    // that changes the history or the decisions keeps the actions and the focus on one.
    const QString headerKey = QStringList{l10n.localeName(), r.refNo, QString::number(int(r.status)),
                                          QString::number(r.revision), r.title, r.organizationName, r.projectName,
                                          r.discussion ? r.discussion->threadId + u'#' + QString::number(r.discussion->messageCount)
                                                       : QString()}
                                  .join(QChar(0x1f));
    if (headerKey != m_headerKey) {
        m_headerKey = headerKey;
        buildHeader(r);
    }

    // A card is made anew when what it is made from changes (or the language does), else kept.
    if (m_cardsLocale != l10n.localeName()) {
        // The card keys cover the request's data but not the language, so a new language has to
        // renew them all, even when no value has changed.
        m_cardKeys.renew();
        m_cardsLocale = l10n.localeName();
    }
    const QString linkedKey =
        m_cardKeys.key(QStringLiteral("linked"), std::make_tuple(r.linked, r.earlierRevisions, r.newerFileVersion));
    const QString instructionsKey = m_cardKeys.key(QStringLiteral("instructions"), r.instructions);
    const QString decisionKey = m_cardKeys.key(QStringLiteral("decision"), r.decision);
    const QString approverKey = m_cardKeys.key(
        QStringLiteral("approver"), std::make_tuple(r.approverName, r.dueDate, r.isOverdue, r.createdBy, r.visibleToClient));
    const QString historyKey = m_cardKeys.key(QStringLiteral("history"), r.history);

    // The functions that make the cards capture by reference (r, l10n, locale, now), so they may
    // only run while this method is still active. Do not store them for later without turning the
    // captures into copies.
    QList<TlKeyedPart> left;
    left.append({linkedKey, [&]() -> QWidget* {
                     QVBoxLayout* linked = nullptr;
                     QWidget* linkedBody = approvalStack(&linked, 4);
                     linked->addWidget(text(cpLinkedName(r.linked), tlTextRoles().heading, &TlColors::text));
                     QString kind;
                     // The version and the task key are optional and fall back to 0 and to an
                     // empty text, so the line is still shown when they are missing.
                     switch (r.linked.type) {
                     case ApprovalLinkType::file: kind = l10n.deskCpaLinkFile(r.linked.fileVersion.value_or(0)); break;
                     case ApprovalLinkType::milestone: kind = l10n.deskCpaTypeMilestone(); break;
                     case ApprovalLinkType::task: kind = l10n.deskCpaLinkTask(r.linked.taskKey.value_or(QString())); break;
                     case ApprovalLinkType::freeform: kind = l10n.deskCpaLinkFreeform(); break;
                     }
                     linked->addWidget(text(kind, tlTextRoles().caption, &TlColors::text3));
                     // Only a freeform request carries its content in the description, so the
                     // description and its earlier revisions are shown for this type alone.
                     if (r.linked.type == ApprovalLinkType::freeform) {
                         linked->addSpacing(10);
                         const QString description = r.linked.description.value_or(QString());
                         if (!description.trimmed().isEmpty()) linked->addWidget(new DeskRichText(description));
                         else linked->addWidget(text(l10n.deskCpaNoDescription(), tlTextRoles().caption, &TlColors::text3));
                         if (!r.earlierRevisions.isEmpty()) {
                             linked->addSpacing(6);
                             linked->addWidget(new TlDivider);
                             linked->addWidget(text(l10n.deskCpaEarlier(), tlTextRoles().micro, &TlColors::text3));
                             for (const ApprovalRevision& revision : r.earlierRevisions) {
                                 auto* entry = new QHBoxLayout;
                                 entry->setSpacing(4);
                                 entry->addWidget(text(l10n.deskCpaRevisionLabel(revision.revision), tlTextRoles().captionStrong,
                                                       &TlColors::text3, false),
                                                  0, Qt::AlignTop);
                                 // The current description is shown as rich text, earlier ones as
                                 // plain text. The blank test comes after the conversion, so a
                                 // revision of which only blanks remain gets the "no description"
                                 // text.
                                 const QString plain = richToPlain(revision.description);
                                 entry->addWidget(text(plain.trimmed().isEmpty() ? l10n.deskCpaNoDescription() : plain,
                                                       tlTextRoles().caption, &TlColors::text3),
                                                  1);
                                 linked->addLayout(entry);
                             }
                         }
                     }
                     // The note names both versions and reads both optionals, so both must be set:
                     // with the linked file at version 2 and a newer version 3, the text is made
                     // from 2 and 3.
                     if (r.newerFileVersion && r.linked.fileVersion) {
                         linked->addSpacing(12);
                         linked->addWidget(new VersionNote(l10n.deskCpaNewerVersion(*r.linked.fileVersion, *r.newerFileVersion)));
                     }
                     return new DeskFinCard(l10n.cpaCreateLinkedItem(), linkedBody);
                 }});
    left.append({instructionsKey, [&]() -> QWidget* {
                     QWidget* instructions =
                         r.instructions.trimmed().isEmpty()
                             ? static_cast<QWidget*>(text(l10n.deskCpaNoInstructions(), tlTextRoles().caption, &TlColors::text3))
                             : new DeskRichText(r.instructions);
                     return new DeskFinCard(l10n.deskCpaInstructions(), instructions);
                 }});
    // Without a decision the card is left out entirely, and the left column has two cards instead
    // of three.
    if (r.decision) {
        left.append({decisionKey, [&]() -> QWidget* {
                         QVBoxLayout* decision = nullptr;
                         QWidget* decisionBody = approvalStack(&decision, 4);
                         const ApprovalDecision& d = *r.decision;
                         decision->addWidget(text(d.approved ? l10n.deskCpaApprovedBy(d.decidedBy) : l10n.deskCpaChangesBy(d.decidedBy),
                                                  tlTextRoles().bodyStrong, d.approved ? &TlColors::greenText : &TlColors::redText));
                         // Time and reference are collected first and then joined, so the dot
                         // appears only between two parts; with neither of them the line is
                         // dropped.
                         QStringList parts;
                         if (d.decidedAt) parts.append(deskCpMomentText(l10n, *d.decidedAt, now, locale));
                         if (!d.reference.isEmpty()) parts.append(d.reference);
                         if (!parts.isEmpty())
                             decision->addWidget(text(parts.join(QStringLiteral(" · ")), tlTextRoles().caption, &TlColors::text3));
                         if (!d.comment.isEmpty()) {
                             decision->addSpacing(8);
                             decision->addWidget(text(d.comment, tlTextRoles().body, &TlColors::text));
                         }
                         return new DeskFinCard(l10n.deskCpaDecision(), decisionBody);
                     }});
    }
    m_left->setParts(left);

    m_right->setParts({
        {approverKey,
         [&]() -> QWidget* {
             QVBoxLayout* approver = nullptr;
             QWidget* approverBody = approvalStack(&approver, 0);
             approver->addWidget(approvalLine(l10n.deskCpaColApprover(), r.approverName, false));
             // The overdue word is added only behind a date; the brackets keep its condition from
             // swallowing the rest of the text. Without a date the "no due" text stands alone.
             const QString due = r.dueDate ? formatTableDay(r.dueDate, locale) +
                                                 (r.isOverdue ? QStringLiteral(" · ") + l10n.deskCpaOverdue() : QString())
                                           : l10n.deskCpaNoDue();
             approver->addWidget(approvalLine(l10n.anPhColDue(), due, r.isOverdue));
             approver->addWidget(approvalLine(l10n.deskCpaCreatedBy(), r.createdBy, false));
             approver->addWidget(
                 approvalLine(l10n.deskCpaVisible(), r.visibleToClient ? l10n.deskYes() : l10n.deskCpaNoDraft(), false));
             return new DeskFinCard(l10n.deskCpaColApprover(), approverBody);
         }},
        {historyKey, [&]() -> QWidget* { return cpHistoryCard(l10n, r.history, now); }},
    });
}

// Called when m_busy changes and after each rebuild that has a request. Edit and cancel are merely
// disabled, while the primary button shows that something is running; during a cancel there is no
// primary button, as an awaiting request has none.
void DeskCpApprovalPage::refreshButtons() {
    if (m_editButton) m_editButton->setEnabled(!m_busy);
    if (m_cancelButton) m_cancelButton->setEnabled(!m_busy);
    if (m_primary) m_primary->setLoading(m_busy);
}

// Callers check busy before they start the call they hand over.
void DeskCpApprovalPage::run(QCoro::Task<> action, const QString& message) {
    // The shared path for send, cancel and resubmit. The message is passed in ready-made, because
    // by the time it is shown m_shown may already hold the changed request.
    runBusyWrite(
        this, std::move(action),
        [this](bool busy) {
            m_busy = busy;
            refreshButtons();
        },
        [this, message] {
            // The first call renews this page's request, and with it the status and the buttons.
            // The second covers the list pages under whatever filters they were loaded, since a
            // new status can move a row between them.
            m_container.invalidate(*portalApprovalProvider(m_id));
            m_container.invalidateFamily(&portalApprovalsProvider);
            TlMessenger::of(this).success(message);
        });
}

void DeskCpApprovalPage::send() {
    // Nothing can be sent before the first answer has filled m_shown, and a second click during a
    // write must not start another one.
    if (!m_shown || m_busy) return;
    const auto api = m_container.read(portalApprovalsApiProvider);
    const QString id = m_shown->id;
    run(api->send(id),
        tlCatalogue(this).deskCpaSent(m_shown->refNo, m_shown->approverName));
}

void DeskCpApprovalPage::cancel() {
    if (!m_shown || m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // A copy, since m_shown may be replaced while the question is open; the texts and the call
    // then still refer to the request the user was asked about.
    const PortalApproval shown = *m_shown;
    runFor(this,
           showTlConfirm(this, l10n.deskCprCancelAction(), l10n.deskCpaCancelTitle(),
                         {.message = l10n.deskCpaCancelBody(shown.refNo, shown.approverName), .destructive = true}),
           [this, shown](bool confirmed) {
               // Busy is tested again because the question may have stayed open for a while, and
               // another write could have started in the meantime.
               if (!confirmed || m_busy) return;
               const auto api = m_container.read(portalApprovalsApiProvider);
               const QString id = shown.id;
               run(api->cancel(id),
                   tlCatalogue(this).deskCpaCancelled(shown.refNo));
           });
}

// Serves requests with changes requested as well as approved ones. A linked file, milestone or
// task is resubmitted at once without a description; a freeform request first asks for a new text.
void DeskCpApprovalPage::resubmit() {
    if (!m_shown || m_busy) return;
    const PortalApproval shown = *m_shown;
    const auto api = m_container.read(portalApprovalsApiProvider);
    // Made before the write, while the old revision is known: a request at revision 2 is reported
    // as resubmitted with revision 3.
    const QString message =
        tlCatalogue(this).deskCpaResubmitted(shown.refNo, shown.revision + 1, shown.approverName);
    const QString id = shown.id;
    if (shown.linked.type != ApprovalLinkType::freeform) {
        run(api->resubmit(id, std::nullopt), message);
        return;
    }
    runFor(this, showDeskDialog<QString>(this, new DeskCpReviseDialog(shown)),
           [this, api, id, message](const std::optional<QString>& description) {
               // Closing the dialog without a text gives no description, and then nothing is sent.
               // Busy is checked a second time for the same reason as in cancel().
               if (!description || m_busy) return;
               const QString text = *description;
               run(api->resubmit(id, text), message);
           });
}

void DeskCpApprovalPage::edit() {
    if (!m_shown || m_busy) return;
    Container* container = &m_container;
    const QString id = m_id;
    // The form does its own saving and only reports back, so neither run() nor m_busy is involved.
    // The callback holds the container and a copy of the id, so it does not need this page to be
    // alive.
    auto* form = new DeskCpApprovalForm(m_container, *m_shown, [container, id] {
        container->invalidate(*portalApprovalProvider(id));
    });
    runFor(this, showDeskDialog<bool>(this, form), [](const std::optional<bool>&) {});
}

// Gathers the label texts in reading order: the header, then the cards of the left and the right
// column. Empty labels are skipped, and text drawn by other widgets counts only where they contain
// TlLabel children.
QStringList DeskCpApprovalPage::shownTexts() const {
    QStringList texts;
    // A layout is not a widget and the labels are not its children, so the search starts at the
    // widget that holds it; findChildren() also finds labels in nested widgets.
    for (const TlLabel* label : m_header->parentWidget()->findChildren<TlLabel*>())
        if (!label->text().isEmpty()) texts.append(label->text());
    for (const TlKeyedChildren* column : {m_left, m_right})
        for (const QWidget* card : column->widgets())
            for (const TlLabel* label : card->findChildren<TlLabel*>())
                if (!label->text().isEmpty()) texts.append(label->text());
    return texts;
}

// Asks for the new description of a freeform request and returns it, trimmed, as the dialog's
// result. The editor starts empty, so the current description is not carried over.
DeskCpReviseDialog::DeskCpReviseDialog(const PortalApproval& request, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedWidth(480);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new TlLabel(l10n.deskCpaReviseLabel());
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    column->addWidget(label);
    m_editor = new QPlainTextEdit;
    // Tab would otherwise be typed into the text, and the buttons could not be reached by keyboard
    // from the editor.
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(l10n.deskCpaReviseLabel());
    // The height follows the font, from four to eight lines plus 16 pixels: a line spacing of 18
    // gives 88 to 160 pixels. Longer text scrolls.
    const int lineHeight = m_editor->fontMetrics().lineSpacing();
    m_editor->setMinimumHeight(lineHeight * 4 + 16);
    m_editor->setMaximumHeight(lineHeight * 8 + 16);
    column->addWidget(m_editor);
    auto* hint = new TlLabel(l10n.deskCpaReviseHint(request.revision, request.approverName));
    hint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    hint->setWrapping(true, 3);
    column->addWidget(hint);
    m_close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    m_close->setCompact(true);
    connect(m_close, &TlButton::clicked, this, [this] {
        // Closes without a value, which is how resubmit() on the page tells giving up from
        // submitting.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_submit = new TlButton(l10n.deskCpaReviseSubmit(), TlButtonVariant::primary);
    m_submit->setCompact(true);
    // Matches the empty editor; the textChanged handler below enables the button once the text
    // holds more than blanks, and disables it again when it is cleared.
    m_submit->setEnabled(false);
    connect(m_submit, &TlButton::clicked, this, [this] { submit(); });
    connect(m_editor, &QPlainTextEdit::textChanged, this,
            [this] { m_submit->setEnabled(!m_editor->toPlainText().trimmed().isEmpty()); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The title names the revision about to be made, the hint above the current one: for a request
    // at revision 1 they get 2 and 1.
    outer->addWidget(new TlDialog(l10n.deskCpaReviseTitle(request.revision + 1, request.refNo),
                                  {.content = content, .actions = {m_close, m_submit}, .width = 528}));
    m_editor->setFocus();
    // The dialog is not yet on screen while its constructor runs, so the focus is requested once
    // more from the event loop. The editor is the target of the queued call, which is dropped if
    // the editor is deleted first.
    QMetaObject::invokeMethod(m_editor, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

// The editor handles Return itself, so the key arrives here only when the focus is elsewhere in
// the dialog.
void DeskCpReviseDialog::keyPressEvent(QKeyEvent* event) {
    // Return inside the field starts a new line; elsewhere it resubmits.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskCpReviseDialog::submit() {
    // Return gets here without passing the button, so its disabled state is no protection and
    // blank text has to be refused again. The result is trimmed: "  new text " is handed back as
    // "new text".
    const QString text = m_editor->toPlainText().trimmed();
    if (text.isEmpty()) return;
    // The text travels back as the route's result; outside an overlay there is no route and
    // nothing happens.
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant(text));
}

}  // namespace tallowen

#include "moc_approval_page.cpp"
