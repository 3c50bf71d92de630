/*
 * Shows one change request to staff and writes their decisions back. The constructor builds the
 * five tabs once and starts the watcher last; each result then passes through rebuild, which first
 * brings the edit fields in line with the stored values (sync), then refills the changed parts
 * (build) and finally sets what is enabled and visible (refreshControls). Writes go through run,
 * which keeps one busy flag for the page, and on success invalidates the providers so that the new
 * state comes back through rebuild. Handlers read m_shown at the moment of the click, so a button
 * made for an earlier result acts on the current one. Drafts of the reply, the notes and the
 * estimate live in members apart from m_shown and survive a reload.
 */
#include "desktop/pages/client_portal/requests/change_request_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/field_numbers.h"
#include "core/utils/table_day.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/requests/convert_dialog.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using Tab = DeskCpChangeRequestPage::Tab;

const QString kChangeRequestsPath = QStringLiteral("/client-portal/change-requests");

// The information line of the request tab: an icon and the text on a soft fill, rounded 10.
class Banner : public QWidget {
public:
    Banner() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        m_icon = new TlGlyph(cp_icon::info, 18, &TlColors::primaryText);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        m_text = new TlLabel;
        m_text->setWrapping(true);
        row->addWidget(m_text, 1);
    }
    // Sets the text and its tone together. The glyph gets its colour when it is made, so a new one
    // takes its place at index 0, left of the text; deleting the old one also takes it out of the
    // layout. The repaint is asked for because paintEvent chooses the fill from m_warning.
    void set(const QString& text, bool warning) {
        m_warning = warning;
        m_text->setText(text);
        m_text->setStyleRole(&TlTextTheme::bodyEmphasis, warning ? &TlColors::amberText : &TlColors::primaryText);
        delete m_icon;
        m_icon = new TlGlyph(cp_icon::info, 18, warning ? &TlColors::amberText : &TlColors::primaryText);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_icon, 0, Qt::AlignTop);
        update();
    }
    TlLabel* label() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_warning ? c.amberSoft : c.primarySoft);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    TlGlyph* m_icon;
    TlLabel* m_text;
    bool m_warning = false;
};

TlLabel* requestMutedText(const QString& text, const TlTextStyle& style) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.35), &TlColors::text3);
    label->setWrapping(true);
    return label;
}

// Returns the new widget and, through the pointer, the layout inside it. The widget owns the
// layout, so the members that keep such a layout stay valid as long as the tab it was placed in.
QWidget* requestColumn(QVBoxLayout** layout, int spacing = 0) {
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

// Condenses what sync depends on into one text. The time is taken in UTC with milliseconds, so two
// quick saves differ and a change of time zone does not. Seventeen significant digits tell any two
// doubles apart, and "-" keeps a missing estimate distinct from 0. The notes are not in it: a
// change to them shows through updatedAt.
QString signatureOf(const PortalChangeRequest& r) {
    const auto num = [](const std::optional<double>& v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("-"); };
    return r.id + u'|' + (r.updatedAt ? r.updatedAt->toUTC().toString(Qt::ISODateWithMs) : QString()) + u'|' +
           num(r.estimateHours) + u'|' + num(r.estimateCost);
}

// The decimals of the two estimate fields: hours, and an amount in no named currency.
const int kHoursDecimals = fieldDecimals(NumberKind::hours);
const int kCostDecimals = fieldDecimals(NumberKind::amount);

}  // namespace

// Turns the tab name of an address into a tab. The comparison is exact, so "work" opens the work
// tab, while "Work", an unknown name or no name at all falls back to the request tab.
Tab DeskCpChangeRequestPage::tabNamed(const std::optional<QString>& name) {
    if (!name) return Tab::request;
    static const QList<std::pair<QString, Tab>> names = {{QStringLiteral("request"), Tab::request},
                                                         {QStringLiteral("conversation"), Tab::conversation},
                                                         {QStringLiteral("assessment"), Tab::assessment},
                                                         {QStringLiteral("work"), Tab::work},
                                                         {QStringLiteral("history"), Tab::history}};
    for (const auto& [text, tab] : names)
        if (text == *name) return tab;
    return Tab::request;
}

// The order matters. The tabs create the slots that the two editors are placed in, the editors
// must exist before the first refreshControls, and the watcher comes last because its first
// rebuild can touch all of them. The convert wish is only remembered here, since the request is
// not loaded yet.
DeskCpChangeRequestPage::DeskCpChangeRequestPage(Container& container, QString id, std::optional<QString> tab,
                                                 bool convert, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)), m_tab(tabNamed(tab)), m_convertPending(convert) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* outer = cpRequestColumn(this, l10n.deskChangeRequests(), [this] { go(kChangeRequestsPath); });

    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(24, 8, 24, 0);
    pageColumn->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    m_number = new TlLabel;
    m_number->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::primaryText);
    pills->addWidget(m_number);
    m_pills = new QWidget;
    auto* pillRow = new QHBoxLayout(m_pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(6);
    pills->addWidget(m_pills);
    pills->addStretch(1);
    left->addLayout(pills);
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    m_title->setWrapping(true);
    m_title->setAccessibleDescription(QStringLiteral("heading"));
    left->addWidget(m_title);
    m_line = new TlLabel;
    m_line->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    m_line->setWrapping(true);
    left->addWidget(m_line);
    header->addLayout(left, 1);
    TlButton* openProject = cpButton(l10n.deskTlOpenProject(), TlButtonVariant::outline, cp_icon::folder);
    // The button is there before any request has loaded, so the click checks for one; a project id
    // that gives no path leaves the page where it is.
    connect(openProject, &TlButton::clicked, this, [this] {
        if (!m_shown) return;
        if (const auto location = PortalPaths::project(m_shown->projectId)) go(*location);
    });
    header->addWidget(openProject, 0, Qt::AlignTop);
    pageColumn->addLayout(header);

    // The bar carries each tab as its integer value, and the changed handler turns it back into a
    // Tab. setTab sets the bar as well, so both ways of changing the tab end in the same state.
    m_tabBar = new TlTabBar({{QVariant(int(Tab::request)), l10n.deskCprTabRequest()},
                             {QVariant(int(Tab::conversation)), l10n.deskCprTabConversation()},
                             {QVariant(int(Tab::assessment)), l10n.deskCprTabAssessment()},
                             {QVariant(int(Tab::work)), l10n.deskCprTabWork()},
                             {QVariant(int(Tab::history)), l10n.deskCprTabHistory()}},
                            QVariant(int(m_tab)));
    connect(m_tabBar, &TlTabBar::changed, this, [this](const QVariant& value) { setTab(Tab(value.toInt())); });
    pageColumn->addWidget(m_tabBar);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* tabs = new QWidget;
    auto* tabColumn = new QVBoxLayout(tabs);
    tabColumn->setContentsMargins(0, 4, 0, 24);
    tabColumn->setSpacing(0);
    QVBoxLayout* work = nullptr;
    QVBoxLayout* history = nullptr;
    QWidget* workCard = requestColumn(&work, 12);
    m_work = work;
    QWidget* historyHolder = requestColumn(&history);
    m_history = history;
    // This order must match the values of Tab: setTab shows the widget whose index equals
    // int(tab), and shownTexts looks the current one up in the same way. A tab added to the enum
    // needs its widget at the same position here.
    m_tabs = {requestTab(), conversationTab(), assessmentTab(), workCard, historyHolder};
    for (QWidget* tab : m_tabs) tabColumn->addWidget(tab);
    tabColumn->addStretch(1);
    tlSetScrollContent(scroll, tabs);
    pageColumn->addWidget(scroll, 1);

    m_body = new DeskCpBody(8, page);
    outer->addWidget(m_body, 1);
    makeReplyEditor();
    makeAssessmentEditor();
    setTab(m_tab);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Builds the frame of the request tab: the cards, the estimate fields and the empty layouts that
// fillClientRequest, fillActions and placeReply fill later. The widgets made here stay for the
// life of the page, so a reload does not take the focus from a field being typed in.
QWidget* DeskCpChangeRequestPage::requestTab() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* tab = nullptr;
    QWidget* widget = requestColumn(&tab, 12);
    auto* banner = new Banner;
    // Kept under a general type, as Banner is local to this file. fillStatic casts it back, which
    // holds because a Banner is what gets stored here.
    m_bannerBox = banner;
    m_banner = banner->label();
    tab->addWidget(banner);

    QVBoxLayout* request = nullptr;
    QWidget* requestBody = requestColumn(&request, 8);
    m_clientRequest = request;
    tab->addWidget(new DeskFinCard(l10n.deskCprClientRequest(), requestBody, new TlPill(l10n.deskCprFromClient(), TlTone::violet)));

    auto* decision = new QWidget;
    auto* decisionRow = new QHBoxLayout(decision);
    decisionRow->setContentsMargins(0, 0, 0, 0);
    decisionRow->setSpacing(12);
    auto* assigneeLabel = requestMutedText(l10n.deskCprColAssignee(), tlTextRoles().caption);
    assigneeLabel->setWrapping(false);
    decisionRow->addWidget(assigneeLabel);
    m_assignee = new TlComboField(QString(), {}, QString());
    m_assignee->setAccessibleLabel(l10n.deskCprColAssignee());
    m_assignee->setFixedWidth(260);
    // Picking a name saves at once, without a button. refreshControls blocks this signal when it
    // sets the stored assignee itself, so the handler stands for a choice made by the user.
    connect(m_assignee, &TlComboField::changed, this, [this](const QString& value) {
        if (m_shown) assign(*m_shown, value);
    });
    decisionRow->addWidget(m_assignee);
    decisionRow->addStretch(1);
    tab->addWidget(new DeskFinCard(l10n.deskCprDecision(), decision));

    QVBoxLayout* estimate = nullptr;
    QWidget* estimateBody = requestColumn(&estimate, 8);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    const QLocale locale(l10n.localeName());
    // Makes one estimate field. The helper itself is used just below, so it may hold the catalogue
    // and locale by reference; the validator and the edit handler live on with the field and
    // therefore keep copies. Each edit checks the text first and then refreshes the controls, so
    // that the save button follows the typing.
    const auto figure = [this, &l10n, &locale](const QString& label, int decimals) {
        auto* field = new TlTextField(label);
        field->setHint(l10n.notSet());
        tlNumberFilter(field->lineEdit(), locale, decimals);
        field->setValidator([this, field, message = l10n.deskNumberInvalid()](const QString&) -> std::optional<QString> {
            if (unreadable(field)) return message;
            return std::nullopt;
        });
        connect(field, &TlTextField::edited, this, [this, field] {
            field->validate();
            if (m_shown) refreshControls(*m_shown);
        });
        return field;
    };
    m_hours = figure(l10n.deskCprExtraHours(), kHoursDecimals);
    m_cost = figure(l10n.deskCprExtraCost(), kCostDecimals);
    fields->addWidget(m_hours, 1);
    fields->addWidget(m_cost, 1);
    estimate->addLayout(fields);
    estimate->addWidget(requestMutedText(l10n.deskCprEstimateHint(), tlTextRoles().micro));
    m_saveEstimate = cpButton(l10n.deskCprSaveEstimate(), TlButtonVariant::outline);
    connect(m_saveEstimate, &TlButton::clicked, this, [this] {
        if (m_shown) saveEstimate(*m_shown);
    });
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(m_saveEstimate);
    saveRow->addStretch(1);
    estimate->addLayout(saveRow);
    tab->addWidget(new DeskFinCard(l10n.estimate(), estimateBody));

    QVBoxLayout* respond = nullptr;
    QWidget* respondBody = requestColumn(&respond, 0);
    m_waiting = requestMutedText(QString(), tlTextRoles().caption);
    respond->addWidget(m_waiting);
    respond->addSpacing(8);
    // An empty place for the reply editor. The page has one such editor and two slots, here and on
    // the conversation tab, and placeReply puts it in the one that is needed.
    QVBoxLayout* slot = nullptr;
    respond->addWidget(requestColumn(&slot));
    m_replySlotRequest = slot;
    m_respondHint = requestMutedText(l10n.deskCprRespondHint(), tlTextRoles().micro);
    respond->addSpacing(6);
    respond->addWidget(m_respondHint);
    respond->addSpacing(10);
    QVBoxLayout* actions = nullptr;
    respond->addWidget(requestColumn(&actions));
    m_actionRow = actions;
    m_closed = requestMutedText(l10n.deskCprClosed(), tlTextRoles().caption);
    respond->addWidget(m_closed);
    tab->addWidget(new DeskFinCard(l10n.deskCprRespond(), respondBody));
    return widget;
}

// Builds the conversation card: the messages above, and the composer with its divider, slot and
// send button below. The composer is one widget so that refreshControls can hide it as a whole
// once the request is closed.
QWidget* DeskCpChangeRequestPage::conversationTab() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* body = nullptr;
    QWidget* card = requestColumn(&body, 10);
    QVBoxLayout* messages = nullptr;
    body->addWidget(requestColumn(&messages, 12));
    m_messages = messages;
    QVBoxLayout* composer = nullptr;
    m_composer = requestColumn(&composer, 10);
    composer->addWidget(new TlDivider);
    QVBoxLayout* slot = nullptr;
    composer->addWidget(requestColumn(&slot));
    m_replySlotConversation = slot;
    auto* sendRow = new QHBoxLayout;
    sendRow->addStretch(1);
    m_sendResponse = cpButton(l10n.deskCprSendResponse(), TlButtonVariant::primary, cp_icon::send);
    connect(m_sendResponse, &TlButton::clicked, this, [this] {
        if (m_shown) act(*m_shown, ChangeRequestAction::sendResponse, tlCatalogue(this).deskCprResponseSent());
    });
    sendRow->addWidget(m_sendResponse);
    composer->addLayout(sendRow);
    body->addWidget(m_composer);
    return new DeskFinCard(l10n.deskCprConversation(), card, new TlPill(l10n.cpvVisibilityClient(), TlTone::green));
}

QWidget* DeskCpChangeRequestPage::assessmentTab() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* body = nullptr;
    QWidget* card = requestColumn(&body, 10);
    QVBoxLayout* slot = nullptr;
    body->addWidget(requestColumn(&slot));
    m_assessmentSlot = slot;
    auto* row = new QHBoxLayout;
    m_saveNotes = cpButton(l10n.deskCprSaveNotes(), TlButtonVariant::outline);
    connect(m_saveNotes, &TlButton::clicked, this, [this] {
        if (m_shown) saveNotes(*m_shown);
    });
    row->addWidget(m_saveNotes);
    row->addStretch(1);
    body->addLayout(row);
    return new DeskFinCard(l10n.deskCprTabAssessment(), card, new TlPill(l10n.deskCprNeverShown(), TlTone::amber));
}

// Replaces the reply editor by a new one that starts with m_replyHtml; run clears that value first
// to get an empty editor. The focus is noted before the change and given to the new editor once it
// has been placed, so the user can go on typing.
void DeskCpChangeRequestPage::makeReplyEditor() {
    // The editor made before can be the one whose own signal led here: it leaves on the next turn.
    DeskRichField* old = m_reply;
    const bool hadFocus = old && old->editor()->hasFocus();
    DeskRichField::Options options;
    options.initial = m_replyHtml;
    options.placeholder = tlCatalogue(this).deskCprReplyPlaceholder();
    options.maxHeight = 220;
    // The draft is kept in two forms: the HTML is what gets sent, the plain text tells whether
    // anything was written. The controls are refreshed because the send button depends on the
    // plain text.
    options.onChanged = [this](const std::optional<QString>& html, const QString& plain) {
        m_replyHtml = html;
        m_replyText = plain;
        if (m_shown) refreshControls(*m_shown);
    };
    m_reply = new DeskRichField(options);
    m_reply->setObjectName(QStringLiteral("reply-%1").arg(m_replyGeneration));
    placeReply();
    if (hadFocus) m_reply->editor()->setFocus();
    tlDiscard(old);
}

// Moves the one reply editor to the slot of the current tab, so a draft begun on the request tab
// goes on in the conversation. The conversation tab has its own slot; the other tabs leave the
// editor in the request slot. Adding a widget to a layout takes it away from its former parent,
// and the comparison skips this when it is already in place.
void DeskCpChangeRequestPage::placeReply() {
    QVBoxLayout* slot = m_tab == Tab::conversation ? m_replySlotConversation : m_replySlotRequest;
    if (m_reply->parentWidget() != slot->parentWidget()) slot->addWidget(m_reply);
}

// Works like makeReplyEditor, for the internal notes. sync calls it after it has put the stored
// notes into m_assessmentHtml, which becomes the new editor's starting text.
void DeskCpChangeRequestPage::makeAssessmentEditor() {
    DeskRichField* old = m_assessment;
    const bool hadFocus = old && old->editor()->hasFocus();
    DeskRichField::Options options;
    options.initial = m_assessmentHtml;
    options.placeholder = tlCatalogue(this).deskCprAssessmentPlaceholder();
    options.maxHeight = 220;
    options.onChanged = [this](const std::optional<QString>& html, const QString& plain) {
        m_assessmentHtml = html;
        m_assessmentText = plain;
        if (m_shown) refreshControls(*m_shown);
    };
    m_assessment = new DeskRichField(options);
    m_assessment->setObjectName(QStringLiteral("notes-%1").arg(m_assessmentGeneration));
    m_assessmentSlot->addWidget(m_assessment);
    if (hadFocus) m_assessment->editor()->setFocus();
    tlDiscard(old);
}

// Keeps three things in step: the visible tab widget, the mark in the bar and the place of the
// shared reply editor. m_tab has to be set first, because placeReply reads it.
void DeskCpChangeRequestPage::setTab(Tab tab) {
    m_tab = tab;
    for (int i = 0; i < m_tabs.size(); ++i) m_tabs[i]->setVisible(i == int(tab));
    m_tabBar->setCurrent(QVariant(int(tab)));
    if (m_reply) placeReply();
}

std::optional<double> DeskCpChangeRequestPage::parsed(const TlTextField* field) const {
    return parseLocaleNumber(field->text(), QLocale(tlCatalogue(this).localeName()));
}

// Tells an empty field from one with a text that is no number. Both parse to nothing, but an empty
// or blank field is a valid way to say "no estimate", while "abc" must block the save.
bool DeskCpChangeRequestPage::unreadable(const TlTextField* field) const {
    return !field->text().trimmed().isEmpty() && !parsed(field);
}

// Compares each field with the stored figure at the decimals the field works with. An unreadable
// text parses to nothing and would look like a cleared field, so callers check unreadable as well.
bool DeskCpChangeRequestPage::estimateDirty(const PortalChangeRequest& request) const {
    return !sameFieldNumber(parsed(m_hours), request.estimateHours, kHoursDecimals) ||
           !sameFieldNumber(parsed(m_cost), request.estimateCost, kCostDecimals);
}

ChangeRequestEstimate DeskCpChangeRequestPage::typedEstimate(const PortalChangeRequest& request) const {
    // A field left as it was keeps every stored digit, also those it does not show.
    return ChangeRequestEstimate{.cost = keptFieldNumber(parsed(m_cost), request.estimateCost, kCostDecimals),
                                 .hours = keptFieldNumber(parsed(m_hours), request.estimateHours, kHoursDecimals)};
}

void DeskCpChangeRequestPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

// Brings the edit fields in line with a newly loaded request without overwriting a draft. Nothing
// happens when the signature is unchanged, for instance when a rebuild was caused by the staff
// list.
void DeskCpChangeRequestPage::sync(const PortalChangeRequest& request) {
    const QString signature = signatureOf(request);
    if (m_lastSignature == signature) return;
    m_lastSignature = signature;
    // A field takes the stored value only while it still shows the value stored before, so an edit in
    // progress survives a reload caused by another change.
    const QLocale locale(tlCatalogue(this).localeName());
    const auto text = [&locale](const std::optional<double>& value, int decimals) {
        return value ? fieldNumberText(*value, decimals, locale) : QString();
    };
    const QString hours = text(request.estimateHours, kHoursDecimals);
    const QString cost = text(request.estimateCost, kCostDecimals);
    // Say the field showed "8" and the user typed "10" when a reload brings 9. "10" differs from
    // the remembered "8", so it stays, and "9" is remembered. Without the typing, the field would
    // still match "8" and would change to "9". Once 10 has been saved and reloaded, field and
    // memory agree again. The remembered texts are therefore updated only after both comparisons.
    if (m_hours->text() == m_storedHours) m_hours->setText(hours);
    if (m_cost->text() == m_storedCost) m_cost->setText(cost);
    m_storedHours = hours;
    m_storedCost = cost;
    m_hours->validate();
    m_cost->validate();
    const QString storedPlain = richToPlain(request.internalAssessment);
    // The same rule for the notes, judged by their plain text: they are replaced only while they
    // still equal the notes stored before. The editor is made again only when the text differs, so
    // a reload with the same notes keeps the cursor. Blank notes become no value, which lets the
    // editor start empty.
    if (m_assessmentText == m_storedAssessment) {
        const bool changed = storedPlain != m_assessmentText || !m_assessment;
        m_assessmentHtml = request.internalAssessment.trimmed().isEmpty() ? std::nullopt
                                                                          : std::optional<QString>(request.internalAssessment);
        m_assessmentText = storedPlain;
        if (changed) {
            ++m_assessmentGeneration;
            makeAssessmentEditor();
        }
    }
    m_storedAssessment = storedPlain;
}

// Both providers are watched before the first return, so a change in either brings this method
// back while the request is still loading. A missing staff list does not hold up the page: it
// counts as empty, and refreshControls adds the request's own assignee.
void DeskCpChangeRequestPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<PortalRef>> staff = m_watcher->watch(portalStaffProvider);
    m_staff = staff.valueOrNull() ? *staff.valueOrNull() : QList<PortalRef>{};
    const AsyncValue<PortalChangeRequest> value = m_watcher->watch(portalChangeRequestProvider(m_id));
    const PortalChangeRequest* request = value.valueOrNull();
    // A request that is present wins over an error; the error view appears only without one. Its
    // retry invalidates this request's provider and leaves the rest alone.
    if (!request) {
        if (value.hasError())
            m_body->showError(value.error(), [this] { m_container.invalidate(*portalChangeRequestProvider(m_id)); },
                              l10n.deskCprNotFound(), l10n.deskCpvNotFoundBody());
        else m_body->showLoading();
        return;
    }
    m_body->showContent();
    // Must come before refreshControls, which compares the fields with the request: fields still
    // holding the former stored figures would pass for edits and enable the save button.
    sync(*request);
    // The wish to convert is spent on the first loaded result, whatever its status. If the request
    // is still under review then, the dialog stays closed, and an approval later on does not make
    // it pop up.
    if (!m_seenLoaded) {
        m_seenLoaded = true;
        const bool pending = m_convertPending;
        m_convertPending = false;
        if (pending && request->status == ChangeRequestStatus::approved) {
            m_convertAfterPaint = true;
            update();
        }
    }
    // Equal data skips the refill, so a rebuild caused by the staff list leaves texts and buttons
    // alone. refreshControls below runs in either case, because the assignee menu may have new
    // names.
    if (!m_shown || !(*m_shown == *request)) {
        m_shown = *request;
        build(*request);
    }
    refreshControls(*request);
}

void DeskCpChangeRequestPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_convertAfterPaint) return;
    // Cleared before the timer is started, so further paints that come before the dialog opens do
    // not ask for a second one.
    m_convertAfterPaint = false;
    // Opened right after the frame that shows the request is drawn, and only while the page lives.
    QTimer::singleShot(0, this, [this] {
        if (m_shown) convert(*m_shown);
    });
}

// Refills the parts that depend on the request. The action buttons depend on the status alone and
// are made again only when it changes; their handlers fetch the current request at the click, so
// they stay right after other changes.
void DeskCpChangeRequestPage::build(const PortalChangeRequest& request) {
    fillStatic(request);
    if (m_actionsFor != request.status) {
        m_actionsFor = request.status;
        fillActions(request);
    }
    fillWork(request);
}

void DeskCpChangeRequestPage::fillStatic(const PortalChangeRequest& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QDateTime now = m_container.read(clockProvider)->now();
    m_number->setText(r.crNo);
    tlClearLayout(m_pills->layout());
    m_pills->layout()->addWidget(crStatusPill(l10n, r.status));
    m_pills->layout()->addWidget(priorityPill(l10n, r.priority));
    m_title->setText(r.title);
    m_title->setAccessibleName(r.title);
    m_line->setText(l10n.deskCprSubmittedLine(r.organizationName, r.projectName, r.requesterName,
                                              formatTableDay(r.submittedAt, locale)));
    const bool cancelled = r.status == ChangeRequestStatus::cancelled;
    static_cast<Banner*>(m_bannerBox)->set(cancelled ? l10n.deskCprCancelledBanner() : l10n.deskCprNoAutoTask(), cancelled);

    // The client's request and the messages are made again only when what they show changes: a reload keeps a
    // selection in their texts and the focus on an attachment.
    QStringList request{l10n.localeName(), r.description, r.notes};
    for (const ChangeRequestAttachment& file : r.attachments)
        request << file.name << QString::number(file.size) << file.fileId.value_or(QString());
    if (const QString key = request.join(QChar(0x1f)); key != m_clientRequestKey) {
        m_clientRequestKey = key;
        fillClientRequest(r);
    }
    m_waiting->setText(l10n.deskCprWaitingOn(r.requesterName));
    // The moment goes in as the text on show, not as the raw time. It is worked out from now, so
    // when its wording has changed since the last fill, the key differs and the messages are made
    // again.
    QStringList messages{l10n.localeName()};
    for (const ChangeRequestMessage& message : r.messages)
        messages << message.author << (message.fromClient ? QStringLiteral("client") : QString())
                 << (message.at ? deskCpMomentText(l10n, *message.at, now, locale) : QString()) << message.text;
    if (const QString key = messages.join(QChar(0x1f)); key != m_messagesKey) {
        m_messagesKey = key;
        fillMessages(r);
    }

    // The history has no key and is made again on each call, with the current time for its card.
    tlClearLayout(m_history);
    m_history->addWidget(cpHistoryCard(l10n, r.history, now));
}

// Called when the key in fillStatic has changed. Notes and attachments get their headings only
// when there is something below them, and notes made of blanks count as none. The file id is
// passed on even when it is missing, so the name and size are still listed.
void DeskCpChangeRequestPage::fillClientRequest(const PortalChangeRequest& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    tlClearLayout(m_clientRequest);
    m_clientRequest->addWidget(new DeskRichText(r.description));
    if (!r.notes.trimmed().isEmpty()) {
        auto* notes = new TlLabel(l10n.deskCprNotes() + u' ');
        notes->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        m_clientRequest->addWidget(notes);
        m_clientRequest->addWidget(new DeskRichText(r.notes));
    }
    if (!r.attachments.isEmpty()) {
        m_clientRequest->addWidget(requestMutedText(l10n.deskCprAttachments(), tlTextRoles().micro));
        for (const ChangeRequestAttachment& file : r.attachments)
            m_clientRequest->addWidget(new DeskPortalAttachment(m_container, file.name, file.size, file.fileId));
    }
}

// Writes the messages in the order they arrive in, each as a line with author, side and moment
// above its text. A message without a time just leaves the moment out; a request without messages
// shows one muted line.
void DeskCpChangeRequestPage::fillMessages(const PortalChangeRequest& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QDateTime now = m_container.read(clockProvider)->now();
    tlClearLayout(m_messages);
    if (r.messages.isEmpty()) {
        auto* none = requestMutedText(l10n.deskCprNoMessages(), tlTextRoles().caption);
        none->setContentsMargins(0, 12, 0, 12);
        m_messages->addWidget(none);
    }
    for (const ChangeRequestMessage& message : r.messages) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* author = new TlLabel(message.author);
        author->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text);
        line->addWidget(author);
        line->addWidget(new TlPill(message.fromClient ? l10n.deskColClient() : l10n.deskRqColTeam(),
                                   message.fromClient ? TlTone::violet : TlTone::blue));
        if (message.at) {
            auto* when = new TlLabel(deskCpMomentText(l10n, *message.at, now, locale));
            when->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            line->addWidget(when);
        }
        line->addStretch(1);
        auto* entry = new QVBoxLayout;
        entry->setSpacing(4);
        entry->addLayout(line);
        entry->addWidget(new DeskRichText(message.text));
        m_messages->addLayout(entry);
    }
}

// Offers the steps that the status allows: submitted leads to a review, a review to approval, a
// question or rejection, more info back to the review, approved to the conversion and in progress
// to completion. Other statuses add nothing of their own. Cancel follows for requests that are not
// closed.
void DeskCpChangeRequestPage::fillActions(const PortalChangeRequest& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    tlClearLayout(m_actionRow);
    m_actions.clear();
    // Ties a button to its step and lists it in m_actions, where refreshControls finds it to
    // disable it during a write. The busy check at the click covers the same rule once more, and
    // the step is given the request as it is then, not the one the button was made for.
    const auto add = [this](TlButton* b, std::function<void(const PortalChangeRequest&)> run) {
        connect(b, &TlButton::clicked, this, [this, run] {
            if (m_shown && !m_busy) run(*m_shown);
        });
        m_actions.append(b);
    };
    const QString crNo = r.crNo;
    switch (r.status) {
    case ChangeRequestStatus::submitted:
        add(cpButton(l10n.deskCprStartReview(), TlButtonVariant::primary), [this](const PortalChangeRequest& q) {
            act(q, ChangeRequestAction::startReview, tlCatalogue(this).deskCprReviewStarted());
        });
        break;
    case ChangeRequestStatus::underReview: {
        add(cpButton(l10n.deskCprApprove(), TlButtonVariant::primary), [this](const PortalChangeRequest& q) {
            // The first flag sends a changed estimate along with the approval. If 3 hours are
            // stored and the field says "4", one call carries the decision and the 4 hours, so no
            // separate save is needed first.
            act(q, ChangeRequestAction::approve, tlCatalogue(this).deskCprApproved(q.crNo), true);
        });
        add(cpButton(l10n.deskCprAskMoreInfo(), TlButtonVariant::outline), [this](const PortalChangeRequest& q) {
            // The two flags are estimate and reply: the estimate is not sent, but a written reply
            // is required, since the client has to learn what is being asked. Rejecting follows
            // the same rule.
            act(q, ChangeRequestAction::askMoreInfo, tlCatalogue(this).deskCprAskedInfo(q.crNo), false, true);
        });
        TlButton* reject = cpButton(l10n.deskCprReject(), TlButtonVariant::outline);
        reject->setForegroundRole(&TlColors::redText);
        add(reject, [this](const PortalChangeRequest& q) {
            act(q, ChangeRequestAction::reject, tlCatalogue(this).deskCprRejected(q.crNo), false, true);
        });
        break;
    }
    case ChangeRequestStatus::moreInfo:
        add(cpButton(l10n.deskCprReturnToReview(), TlButtonVariant::outline), [this](const PortalChangeRequest& q) {
            act(q, ChangeRequestAction::returnToReview, tlCatalogue(this).deskCprReturned());
        });
        break;
    case ChangeRequestStatus::approved:
        add(cpButton(l10n.cprActionsConvert(), TlButtonVariant::primary), [this](const PortalChangeRequest& q) { convert(q); });
        break;
    case ChangeRequestStatus::inProgress:
        add(cpButton(l10n.deskCprComplete(), TlButtonVariant::primary), [this](const PortalChangeRequest& q) {
            act(q, ChangeRequestAction::complete, tlCatalogue(this).deskCprCompleted(q.crNo));
        });
        break;
    default:
        break;
    }
    if (!cpRequestClosed(r.status))
        add(cpButton(l10n.deskCprCancelAction(), TlButtonVariant::outline), [this](const PortalChangeRequest& q) { cancel(q); });
    QList<QWidget*> widgets(m_actions.begin(), m_actions.end());
    // A status without any step leaves the row empty instead of adding a wrap row with nothing in
    // it.
    if (!widgets.isEmpty()) m_actionRow->addWidget(cpWrapRow(widgets));
}

void DeskCpChangeRequestPage::fillWork(const PortalChangeRequest& r) {
    // Made again only when what it shows changes: a new message or history line keeps its buttons and the
    // focus on one.
    QStringList shown{tlCatalogue(this).localeName(), QString::number(int(r.status)), r.id, r.projectId, r.crNo,
                      r.quotes.join(u','), r.invoices.join(u',')};
    if (r.linkedWork)
        shown << r.linkedWork->taskId << r.linkedWork->taskKey << (r.linkedWork->linked ? QStringLiteral("linked") : QString());
    const QString key = shown.join(QChar(0x1f));
    if (key == m_workKey) return;
    m_workKey = key;
    const AppLocalizations& l10n = tlCatalogue(this);
    tlClearLayout(m_work);
    m_workButtons.clear();
    QVBoxLayout* body = nullptr;
    QWidget* card = requestColumn(&body, 12);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    // Without a linked task the card says so, and an approved request also gets the convert
    // button. With one, it shows the task's key, whether the task was linked or created from the
    // request, and a way to open it.
    if (!r.linkedWork) {
        first->addWidget(requestMutedText(r.status == ChangeRequestStatus::approved ? l10n.deskCprNotConverted() : l10n.deskCprNoTask(), tlTextRoles().caption), 1);
        if (r.status == ChangeRequestStatus::approved) {
            TlButton* convertButton = cpButton(l10n.cprActionsConvert(), TlButtonVariant::primary);
            connect(convertButton, &TlButton::clicked, this, [this] {
                if (m_shown && !m_busy) convert(*m_shown);
            });
            m_workButtons.append(convertButton);
            first->addWidget(convertButton);
        }
    } else {
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* key = new TlLabel(r.linkedWork->taskKey);
        key->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        text->addWidget(key);
        text->addWidget(requestMutedText(r.linkedWork->linked ? l10n.deskCprLinkedTo(r.crNo) : l10n.deskCprCreatedFrom(r.crNo), tlTextRoles().caption));
        first->addLayout(text, 1);
        TlButton* view = cpButton(l10n.deskCpvMenuOpen(), TlButtonVariant::outline);
        const QString location = QStringLiteral("/projects/") + r.projectId + QStringLiteral("/tasks/") + r.linkedWork->taskId;
        // Both ids become parts of the path, so both must pass the check. If one fails, the button
        // is disabled and its handler does nothing either.
        const bool openable = PortalPaths::isOpenable(r.projectId) && PortalPaths::isOpenable(r.linkedWork->taskId);
        view->setEnabled(openable);
        connect(view, &TlButton::clicked, this, [this, location, openable] {
            if (openable) go(location);
        });
        m_workButtons.append(view);
        first->addWidget(view, 0, Qt::AlignVCenter);
    }
    body->addLayout(first);
    // Quotes and invoices can be started once the request is approved, and also while the work
    // runs or after it is completed; a request under review shows neither button. The id is copied
    // for the handlers, which outlive this call, and it enters the address only if it passes the
    // check.
    if (r.status == ChangeRequestStatus::approved || r.status == ChangeRequestStatus::inProgress || r.status == ChangeRequestStatus::completed) {
        TlButton* quote = cpButton(l10n.deskCptCreate(), TlButtonVariant::outline, cp_icon::quote);
        TlButton* invoice = cpButton(l10n.deskCpiCreate(), TlButtonVariant::outline, cp_icon::receipt);
        const bool openable = PortalPaths::isOpenable(r.id);
        const QString id = r.id;
        connect(quote, &TlButton::clicked, this, [this, id, openable] {
            if (openable) go(QStringLiteral("/client-portal/quotes/create?changeRequestId=") + id);
        });
        connect(invoice, &TlButton::clicked, this, [this, id, openable] {
            if (openable) go(QStringLiteral("/client-portal/invoices/create?changeRequestId=") + id);
        });
        m_workButtons.append(quote);
        m_workButtons.append(invoice);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(quote);
        row->addWidget(invoice);
        row->addStretch(1);
        body->addLayout(row);
    }
    if (!r.quotes.isEmpty() || !r.invoices.isEmpty()) {
        QList<QWidget*> pills;
        for (const QString& quote : r.quotes) pills.append(new TlPill(quote, TlTone::blue));
        for (const QString& invoice : r.invoices) pills.append(new TlPill(invoice, TlTone::green));
        QWidget* row = new QWidget;
        auto* wrap = new TlWrapLayout(row, 6, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (QWidget* pill : pills) wrap->addWidget(pill);
        body->addWidget(row);
    }
    m_work->addWidget(new DeskFinCard(l10n.deskCprTabWork(), card));
}

// Derives what is enabled, visible and selected from the request, the busy flag and the drafts. It
// runs after a rebuild, on edits and when the busy flag changes, and it creates no widgets, so it
// can be called at any time once the constructor has made the editors.
void DeskCpChangeRequestPage::refreshControls(const PortalChangeRequest& r) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool closed = cpRequestClosed(r.status);
    // The assignee menu offers the staff and, when the staff list lacks them, the request's own assignee by
    // name, so it shows what a conversion would send.
    QList<TlComboOption> options{{QString(), l10n.deskCprUnassigned()}};
    bool listed = false;
    for (const PortalRef& member : m_staff) {
        options.append({member.id, member.name});
        // If the request is assigned to someone the staff list does not have, listed stays false
        // and that person is added below as an extra choice. Without it, the field would have no
        // option matching the stored id.
        listed = listed || (r.assignee && member.id == r.assignee->id);
    }
    if (r.assignee && !listed && !r.assignee->id.isEmpty()) options.append({r.assignee->id, r.assignee->name});
    if (m_assignee->options() != options) m_assignee->setOptions(options);
    const QString current = r.assignee ? r.assignee->id : QString();
    if (m_assignee->current() != current) {
        // Without the block, setting the stored assignee could send changed, and assign would
        // write the same value back. This line also undoes a choice that was not saved: the menu
        // returns to the stored name until a reload brings a new one.
        const QSignalBlocker block(m_assignee);
        m_assignee->setCurrent(current);
    }
    m_assignee->setHint(r.assignee ? r.assignee->name : l10n.deskCprUnassigned());
    m_assignee->setEnabled(!closed && !m_busy);
    m_hours->setEnabled(!closed);
    m_cost->setEnabled(!closed);
    const bool readable = !unreadable(m_hours) && !unreadable(m_cost);
    // The button needs all of these at once: an open request, no write in progress, two readable
    // fields and a real difference from the stored figures. Readability is tested separately,
    // because to estimateDirty an unreadable text is the same as an empty field.
    m_saveEstimate->setEnabled(!closed && !m_busy && readable && estimateDirty(r));
    m_waiting->setVisible(r.status == ChangeRequestStatus::moreInfo);
    m_reply->setVisible(!closed);
    m_respondHint->setVisible(r.status == ChangeRequestStatus::underReview);
    m_closed->setVisible(closed);
    for (TlButton* action : m_actions) action->setEnabled(!m_busy);
    m_composer->setVisible(!closed);
    // A reply of blanks counts as none. The closed state is not tested here, as the composer that
    // holds this button is hidden then.
    m_sendResponse->setEnabled(!m_busy && !m_replyText.trimmed().isEmpty());
    // Compares plain text with plain text, the same form in which sync tells a draft from the
    // stored notes.
    m_saveNotes->setEnabled(!m_busy && m_assessmentText != richToPlain(r.internalAssessment));
}

// Callers check busy before they start the call they hand over.
void DeskCpChangeRequestPage::run(QCoro::Task<> action, const QString& message, bool clearReply) {
    runBusyWrite(
        this, std::move(action),
        [this](bool busy) {
            m_busy = busy;
            if (m_shown) refreshControls(*m_shown);
        },
        [this, message, clearReply] {
            m_container.invalidate(*portalChangeRequestProvider(m_id));
            m_container.invalidateFamily(&portalChangeRequestsProvider);
            if (clearReply) {
                // Both forms of the draft must be empty before the editor is made, since it starts
                // with m_replyHtml and the controls read m_replyText.
                m_replyHtml.reset();
                m_replyText.clear();
                ++m_replyGeneration;
                makeReplyEditor();
            }
            TlMessenger::of(this).success(message);
        });
}

// Sends one step of the workflow. The typed reply travels with whichever action is chosen, not
// just with the send button, and is cleared after success: text left in the editor when a review
// is started goes out with that step. The busy check comes first because calling the api already
// starts the write.
void DeskCpChangeRequestPage::act(const PortalChangeRequest& request, ChangeRequestAction action, const QString& message,
                                  bool estimate, bool needsReply) {
    if (m_busy) return;
    // Steps that need an explanation stop here with a message and before anything is sent. The
    // buttons stay enabled without a reply, so this is where the user learns why nothing happened.
    if (needsReply && m_replyText.trimmed().isEmpty()) {
        TlMessenger::of(this).show(tlCatalogue(this).deskCprNeedsResponse());
        return;
    }
    ChangeRequestActOptions options;
    options.response = m_replyHtml.value_or(QString());
    // An unreadable figure is never sent: the stored estimate stays as it is.
    const bool readable = !unreadable(m_hours) && !unreadable(m_cost);
    if (estimate && readable && estimateDirty(request))
        options.estimate = typedEstimate(request);
    const auto api = m_container.read(portalChangeRequestsApiProvider);
    const QString id = request.id;
    run(api->act(id, action, options), message, true);
}

// Saves both figures together. An unreadable field must stop it here: it parses to nothing and
// would be saved as an emptied one.
void DeskCpChangeRequestPage::saveEstimate(const PortalChangeRequest& request) {
    if (m_busy || unreadable(m_hours) || unreadable(m_cost)) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const ChangeRequestEstimate estimate = typedEstimate(request);
    // Removing the estimate has its own flag, apart from changing it. With hours empty and a cost
    // of 500, the estimate goes out with the cost alone; with both empty, clearEstimate is sent
    // and the message says that it was cleared.
    const bool cleared = !estimate.hours && !estimate.cost;
    ChangeRequestUpdate update;
    if (cleared) update.clearEstimate = true;
    else update.estimate = estimate;
    const auto api = m_container.read(portalChangeRequestsApiProvider);
    const QString id = request.id;
    run(api->update(id, update),
        cleared ? l10n.deskCprEstimateCleared() : l10n.deskCprEstimateSaved());
}

// Emptied notes are sent as an empty string, so the update still carries the field. After the
// reload the draft equals the stored text, and the button turns off again.
void DeskCpChangeRequestPage::saveNotes(const PortalChangeRequest& request) {
    if (m_busy) return;
    ChangeRequestUpdate update;
    update.internalAssessment = m_assessmentHtml.value_or(QString());
    const auto api = m_container.read(portalChangeRequestsApiProvider);
    const QString id = request.id;
    run(api->update(id, update), tlCatalogue(this).deskCprNotesSaved());
}

// An empty id is the "unassigned" option of the menu and goes out as clearAssignee, since an
// update without an assignee would not say that the old one is to go.
void DeskCpChangeRequestPage::assign(const PortalChangeRequest& request, const QString& assigneeId) {
    if (m_busy || cpRequestClosed(request.status)) return;
    ChangeRequestUpdate update;
    if (assigneeId.isEmpty()) update.clearAssignee = true;
    else update.assigneeId = assigneeId;
    const auto api = m_container.read(portalChangeRequestsApiProvider);
    const QString id = request.id;
    run(api->update(id, update),
        tlCatalogue(this).deskCprAssigneeSaved());
}

void DeskCpChangeRequestPage::cancel(const PortalChangeRequest& request) {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // A copy, because the request usually refers to m_shown, which a reload can replace while the
    // question is open. After a yes, act checks the busy flag again, as another write may have
    // started in the meantime.
    const PortalChangeRequest shown = request;
    runFor(this,
           showTlConfirm(this, l10n.deskCprCancelAction(), l10n.deskCprCancelTitle(),
                         {.message = l10n.deskCprCancelBody(), .destructive = true}),
           [this, shown](bool confirmed) {
               if (confirmed) act(shown, ChangeRequestAction::cancel, tlCatalogue(this).deskCprCancelled(shown.crNo));
           });
}

// Opens the dialog for the convert buttons and for the wish passed to the constructor. The dialog
// gets a callback for refreshing the data, so the result of showing it can be ignored here.
void DeskCpChangeRequestPage::convert(const PortalChangeRequest& request) {
    ++m_conversionsOpened;
    // The callback holds the container and the id instead of the page, so it can still refresh the
    // request and the lists when the page has been closed. This relies on the container living
    // longer than the pages that refer to it.
    Container* container = &m_container;
    const QString id = request.id;
    auto* dialog = new DeskCpConvertDialog(m_container, request, [container, id] {
        container->invalidate(*portalChangeRequestProvider(id));
        container->invalidateFamily(&portalChangeRequestsProvider);
    });
    runFor(this, showDeskDialog<bool>(this, dialog, {}), [](const std::optional<bool>&) {});
}

QList<TlButton*> DeskCpChangeRequestPage::workButtons() const {
    return m_workButtons;
}

// Collects the label texts of the current tab, without the header above the tabs. Visibility is
// asked relative to the tab, so a label hidden by refreshControls is left out, while the rest
// count even if the window itself is not on screen.
QStringList DeskCpChangeRequestPage::shownTexts() const {
    QStringList texts;
    QWidget* tab = m_tabs.value(int(m_tab));
    if (!tab) return texts;
    for (const TlLabel* label : tab->findChildren<TlLabel*>())
        if (label->isVisibleTo(tab) && !label->text().isEmpty()) texts.append(label->text());
    return texts;
}

}  // namespace tallowen

#include "moc_change_request_page.cpp"
