/*
 * Edits a new quote, a new invoice or a stored invoice. The form is built once: at construction
 * for a new document, on the first successful load for a stored one. After that rebuild() only
 * renews the lists of organizations and change requests. Input handlers store their value in a
 * member and call refresh() or refreshTotals(), which write the members back to the widgets.
 * save() checks the input, packs the same members into a draft and sends it; success ends in
 * leave(), failure unlocks the buttons and keeps the input. A set m_totalsBox is the sign that the
 * form exists, which methods that may run earlier test.
 */
#include "desktop/pages/client_portal/documents/document_editor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/documents/document_page.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/documents/paper_preview.h"
#include "desktop/pages/client_portal/documents/quote_list_page.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// The bar under the form: a top border, the buttons at the end.
class FooterBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills only the topmost pixel row; the layout's top margin keeps the buttons clear of it. The
    // colour is looked up on each paint, so a repaint after a theme change takes the new one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), TlTheme::of(this).colors().border);
    }
};

// Null parts are skipped, so a caller can pass a widget it makes only in some cases, as
// makeClientCard() does with the client menu.
QWidget* vertical(const QList<QWidget*>& parts, int spacing) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* part : parts)
        if (part) column->addWidget(part);
    return box;
}

// A coroutine that takes its arguments by value: the API pointer and the draft live in its frame,
// so the request does not depend on the editor that started it. The two functions below do the
// same.
QCoro::Task<CreatedDocument> createQuote(std::shared_ptr<PortalQuotesApi> api, QuoteDraft draft) {
    co_return co_await api->create(std::move(draft));
}

QCoro::Task<CreatedDocument> createInvoice(std::shared_ptr<PortalInvoicesApi> api, InvoiceDraft draft) {
    co_return co_await api->create(std::move(draft));
}

QCoro::Task<> updateInvoice(std::shared_ptr<PortalInvoicesApi> api, QString id, InvoiceDraft draft) {
    co_await api->update(id, std::move(draft));
}

}  // namespace

DeskCpDocEditor::DeskCpDocEditor(Container& container, DeskCpDocEditorArgs args, QWidget* parent)
    : QWidget(parent), m_container(container), m_args(std::move(args)) {
    m_requestId = m_args.changeRequestId;
    m_clientId = m_args.clientId;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Page 0 is the frame for loading and errors, page 1 the form. buildForm() switches to page 1.
    m_stack = new QStackedWidget;
    m_frame = new DeskCpDocFrame;
    m_stack->addWidget(m_frame);
    m_formHolder = new QWidget;
    auto* formLayout = new QVBoxLayout(m_formHolder);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    m_stack->addWidget(m_formHolder);
    layout->addWidget(m_stack);
    // A new document needs nothing from the server to start, so its form is there at once. A
    // stored invoice waits until rebuild() has its figures.
    if (!isEdit()) buildForm(std::nullopt);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpDocEditor::rebuild() {
    // Once m_loaded is set the stored invoice is not read again, so a later refresh of it cannot
    // overwrite what has been typed.
    if (isEdit() && !m_loaded) {
        const AsyncValue<InvoiceDetail> stored = m_watcher->watch(portalInvoiceProvider(*m_args.id));
        if (const InvoiceDetail* detail = stored.valueOrNull()) {
            m_loaded = true;
            buildForm(*detail);
        } else if (stored.hasError()) {
            const QString id = *m_args.id;
            m_frame->showError(stored.error(), [this, id] { m_container.invalidate(*portalInvoiceProvider(id)); });
            return;
        } else {
            m_frame->showLoading();
            return;
        }
    }
    const AsyncValue<ClientOrganizationPage> organizations = m_watcher->watch(portalOrganizationsProvider(ClientListQuery::picker()));
    // Cleared first, so while the list loads or after it failed there are no names to choose from,
    // and organizationName() gives an empty text.
    m_organizations.clear();
    if (const ClientOrganizationPage* page = organizations.valueOrNull())
        for (const ClientOrganization& organization : page->items) m_organizations.append({organization.id, organization.name});
    m_billable.clear();
    if (!isEdit()) {
        const AsyncValue<QList<BillableChangeRequest>> billable =
            m_watcher->watch(portalBillableChangeRequestsProvider(m_args.clientId));
        if (const QList<BillableChangeRequest>* requests = billable.valueOrNull()) m_billable = *requests;
    }
    // Opened from a change request: its title becomes the project and the one line, once it is known.
    if (!m_requestApplied && m_args.changeRequestId) {
        for (const BillableChangeRequest& request : std::as_const(m_billable)) {
            if (request.id != *m_args.changeRequestId) continue;
            // Set before the queued call runs, so another rebuild() in between does not queue it
            // twice and later ones do not overwrite edits. While the request is not in the list
            // the flag stays false, and the next rebuild() looks again.
            m_requestApplied = true;
            const QString title = request.title;
            // Queued so that the widgets change after this rebuild() has finished. The title is
            // copied because m_billable may be replaced by then. With the editor as context, the
            // call is dropped if the editor is destroyed first.
            QMetaObject::invokeMethod(this, [this, title] { applyRequest(title); }, Qt::QueuedConnection);
            break;
        }
    }
    refresh();
}

// Null when no request is chosen, and also when the chosen id is not in the list, as before the
// list has loaded. The pointer leads into m_billable, which rebuild() clears and refills, so it
// must not be kept.
const BillableChangeRequest* DeskCpDocEditor::chosenRequest() const {
    if (!m_requestId) return nullptr;
    for (const BillableChangeRequest& request : m_billable)
        if (request.id == *m_requestId) return &request;
    return nullptr;
}

// A known request decides the client, whatever m_clientId holds. Until the request is in the list,
// m_clientId stands in.
std::optional<QString> DeskCpDocEditor::effectiveOrganization() const {
    if (const BillableChangeRequest* request = chosenRequest()) return request->organizationId;
    return m_clientId;
}

// An empty text means both no id and an id that is not in the list; callers put a dash or the
// loaded name in its place.
QString DeskCpDocEditor::organizationName(const std::optional<QString>& id) const {
    if (!id) return QString();
    for (const auto& [organizationId, name] : m_organizations)
        if (organizationId == *id) return name;
    return QString();
}

// Runs once. The stored figures go into the members before any card is made, because the cards
// read them: the currency for the lines and its menu, and the kind of discount for the decimals of
// its field.
void DeskCpDocEditor::buildForm(const std::optional<InvoiceDetail>& stored) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool invoice = m_args.invoice;
    QList<DocumentLine> initial;
    if (stored) {
        m_loadedClientName = stored->client.name.isEmpty() ? stored->invoice.clientName : stored->client.name;
        m_loadedNumber = stored->invoice.number;
        m_loadedStatus = stored->invoice.status;
        // Kept in lower case like the default in setCurrency(): "EUR" becomes "eur".
        m_currency = stored->invoice.currency.toLower();
        // The stored moment becomes a calendar day in local time: 23:30 UTC on the 1st is the 2nd
        // in a zone two hours ahead.
        if (stored->invoice.dueDate) m_date = stored->invoice.dueDate->toLocalTime().date();
        m_discountTypeValue = stored->discountType;
        // The discount and the tax rate are kept beside their fields, because a field shows a
        // limited number of decimals. typedFigure() needs the full figure to give it back
        // unchanged.
        m_storedDiscount = stored->discountValue;
        m_storedTax = stored->taxRate;
        m_notesHtml = stored->notes;
        initial = paperLines(stored->lines);
    }

    auto* previewButton = new TlButton(l10n.deskCpvPreview(), TlButtonVariant::outline);
    previewButton->setLeadingIcon(cp_icon::eye);
    previewButton->setCompact(true);
    connect(previewButton, &TlButton::clicked, this, [this] { preview(); });
    const QString title = !invoice ? l10n.deskCptCreate() : isEdit() ? l10n.deskCpiEditTitle() : l10n.deskCpiCreate();
    m_formHolder->layout()->addWidget(new DeskFinHeader(title, invoice ? l10n.deskCpiSubtitle() : l10n.deskCptSubtitle(), {previewButton}));

    auto* clientCard = makeClientCard(stored);

    m_lines = new DeskCpLineItems(m_currency, initial);
    // Read back from the widget, so that m_lineValues matches it before the first change is
    // reported.
    m_lineValues = m_lines->lines();
    connect(m_lines, &DeskCpLineItems::changed, this, [this](const QList<DocumentLine>& lines) {
        m_lineValues = lines;
        // Only the totals depend on the lines, so typing in a line does not refill the menus as
        // refresh() would.
        refreshTotals();
    });
    // An invoice's lines are its items, as its page titles them, not a quote's.
    auto* linesCard = new DeskFinCard(invoice ? l10n.deskCptItemsTitle() : l10n.deskCptItems(), m_lines, m_lines->addButton());
    m_notes = new DeskCpNotesEditor(m_notesHtml, false);  // one field among the page's, near its end
    connect(m_notes, &DeskCpNotesEditor::changed, this, [this](const QString& html) { m_notesHtml = html; });
    auto* notesCard = new DeskFinCard(l10n.deskCptNotes(), m_notes);
    QWidget* left = vertical({clientCard, linesCard, notesCard}, 16);

    QWidget* settingsCard = makeSettingsCard();
    QWidget* taxCard = makeTaxCard(stored);
    // Made after the cards on purpose: from here on refresh() no longer returns early, and it uses
    // m_clientName, m_dateButton and m_discountType without testing them.
    m_totalsBox = new DeskCpTotalsBox({}, m_currency, 0);
    QWidget* right = vertical({settingsCard, taxCard, m_totalsBox}, 16);
    right->setFixedWidth(320);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(24, 0, 24, 16);
    columns->setSpacing(16);
    columns->addWidget(left, 1, Qt::AlignTop);
    columns->addWidget(right, 0, Qt::AlignTop);
    tlSetScrollContent(scroll, content);
    m_formHolder->layout()->addWidget(scroll);

    QWidget* footer = makeFooter();
    m_formHolder->layout()->addWidget(footer);
    m_stack->setCurrentIndex(1);
    // Comes after the footer, whose buttons it enables, and fills the texts and choices that the
    // cards left empty.
    refresh();
}

// The client card: the request it starts from and the client (a new document), the client's name, the project.
QWidget* DeskCpDocEditor::makeClientCard(const std::optional<InvoiceDetail>& stored) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool invoice = m_args.invoice;
    QList<QWidget*> clientRows;
    // An edited invoice keeps its client, so neither menu is made. Both pointers stay null, and
    // refresh() tests them.
    if (!isEdit()) {
        // The empty id stands for no request. The real choices are added by refresh() once they
        // are loaded, so a request given at opening may not be in the menu yet.
        m_requestMenu = new TlComboField(QString(), {{QString(), l10n.deskCptNoRequest()}}, m_requestId.value_or(QString()));
        m_requestMenu->setAccessibleLabel(l10n.deskCptFromRequest());
        connect(m_requestMenu, &TlComboField::changed, this, [this](const QString& id) { chooseRequest(id); });
        auto* hint = new TlLabel(invoice ? l10n.deskCpiFromRequestHint() : l10n.deskCptFromRequestHint());
        hint->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
        hint->setWrapping(true);
        clientRows.append(new DeskCpFormRow(l10n.deskCptFromRequest(), vertical({m_requestMenu, hint}, 6)));
        m_clientMenu = new TlComboField(QString(), {}, m_clientId.value_or(QString()));
        m_clientMenu->setAccessibleLabel(l10n.deskColClient());
        m_clientMenu->setHint(l10n.deskCptSelectClient());
        connect(m_clientMenu, &TlComboField::changed, this, [this](const QString& id) { chooseClient(id); });
    }
    m_clientName = new TlLabel;
    m_clientName->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    // The menu and the name share one row, and refresh() shows one of them at a time.
    clientRows.append(new DeskCpFormRow(l10n.deskColClient(), vertical({m_clientMenu, m_clientName}, 0)));
    m_project = new TlTextField(QString());
    m_project->setHint(invoice ? l10n.deskCpiProjectHint() : l10n.deskCptProjectHint());
    m_project->lineEdit()->setMaxLength(255);
    m_project->lineEdit()->setAccessibleName(l10n.deskCptProject());
    if (stored) m_project->setText(stored->invoice.projectName.value_or(QString()));
    clientRows.append(new DeskCpFormRow(l10n.deskCptProject(), m_project));
    return new DeskFinCard(l10n.deskColClient(), vertical(clientRows, 0));
}

// The settings card: the currency and the due date (an invoice) or the date it is valid until (a quote).
QWidget* DeskCpDocEditor::makeSettingsCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool invoice = m_args.invoice;
    QList<TlComboOption> currencies;
    for (const PortalCurrency& currency : portalCurrencies())
        currencies.append({currency.code, currency.code.toUpper() + QStringLiteral(" - ") + currency.name});
    m_currencyMenu = new TlComboField(QString(), currencies, m_currency);
    m_currencyMenu->setAccessibleLabel(l10n.lptCurrency());
    connect(m_currencyMenu, &TlComboField::changed, this, [this](const QString& code) { setCurrency(code); });
    m_dateButton = new TlButton(QString(), TlButtonVariant::outline);
    m_dateButton->setLeadingIcon(TlIcons::calendarToday);
    m_dateButton->setExpand(true);
    m_dateButton->setFixedHeight(TlInputTheme().height);  // as high as the form's fields
    connect(m_dateButton, &TlButton::clicked, this, [this] { pickDate(); });
    m_clearDate = new TlIconButton(TlIcons::close, l10n.clear(), 36);
    m_clearDate->setIconSize(18);
    connect(m_clearDate, &TlIconButton::clicked, this, [this] { setDate(std::nullopt); });
    auto* dateRow = new QWidget;
    auto* dateLine = new QHBoxLayout(dateRow);
    dateLine->setContentsMargins(0, 0, 0, 0);
    dateLine->setSpacing(6);
    dateLine->addWidget(m_dateButton, 1);
    dateLine->addWidget(m_clearDate);
    const QString dateLabel = invoice ? l10n.deskCpiDueOptional() : l10n.deskCptValidUntilOptional();
    return new DeskFinCard(invoice ? l10n.deskCpiSettings() : l10n.deskCptSettings(),
                           vertical({new DeskCpFormRow(l10n.lptCurrency(), m_currencyMenu),
                                     new DeskCpFormRow(dateLabel, dateRow)}, 0));
}

// A field of a number with `decimals` digits after the mark, checked as it is typed; an edit updates the totals.
TlTextField* DeskCpDocEditor::makeNumberField(const QString& name, const QString& text, int decimals) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    auto* field = new TlTextField(QString());
    field->lineEdit()->setAccessibleName(name);
    tlNumberFilter(field->lineEdit(), locale, decimals);
    // The locale and the message are captured by value, since the validator runs long after this
    // method has returned.
    field->setValidator([locale, message = l10n.deskNumberInvalid()](const QString& value) -> std::optional<QString> {
        if (readsAsNumber(value, locale)) return std::nullopt;
        return message;
    });
    // Set before the edit handler is connected, so the first text cannot count as an edit.
    field->setText(text);
    connect(field, &TlTextField::edited, this, [this, field] {
        // Only a field that is already marked is checked again. A correction thus clears the error
        // at once, while this handler does not mark a number that is half typed.
        if (!field->errorText().isEmpty()) field->validate();
        refreshTotals();
    });
    return field;
}

// The tax and discount card: the discount with its kind, and the tax rate.
QWidget* DeskCpDocEditor::makeTaxCard(const std::optional<InvoiceDetail>& stored) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // discountDecimals() depends on the kind of discount, which buildForm() has taken from the
    // stored invoice by now. A new document starts with "0", which reads as a number, so an
    // untouched field passes the check in save().
    m_discount = makeNumberField(l10n.deskCptDiscount(),
                             stored ? docStoredNumberText(stored->discountValue, discountDecimals(), locale) : QStringLiteral("0"),
                             discountDecimals());
    m_tax = makeNumberField(l10n.deskCptTax(),
                        stored ? docStoredNumberText(stored->taxRate, fieldDecimals(NumberKind::percent), locale) : QStringLiteral("0"),
                        fieldDecimals(NumberKind::percent));
    // Made without label or entries; refresh() supplies both, because they show the symbol of the
    // current currency.
    m_discountType = new DeskMenuChip(QString(), TlIcon{}, false, {});
    m_discountType->setFixedHeight(TlInputTheme().height);
    auto* discountRow = new QWidget;
    auto* discountLine = new QHBoxLayout(discountRow);
    discountLine->setContentsMargins(0, 0, 0, 0);
    discountLine->setSpacing(8);
    discountLine->addWidget(m_discount, 1);
    discountLine->addWidget(m_discountType);
    return new DeskFinCard(l10n.deskCptTaxAndDiscount(), vertical({new DeskCpFormRow(l10n.deskCptDiscount(), discountRow),
                                                                 new DeskCpFormRow(l10n.deskCptTax(), m_tax)}, 0));
}

// The footer: Cancel, then Save (an edited document) or Save as draft and Create and download.
QWidget* DeskCpDocEditor::makeFooter() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* footer = new FooterBar;
    auto* footerLine = new QHBoxLayout(footer);
    footerLine->setContentsMargins(24, 12, 24, 12);
    footerLine->setSpacing(8);
    footerLine->addStretch(1);
    auto* cancelButton = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    connect(cancelButton, &TlButton::clicked, this, [this] { cancel(); });
    // The order is relied on: refresh() finds the button of the running save by its index. Cancel
    // is 0, saving is 1, and creating with a download is 2 (a new document only).
    m_footer = {cancelButton};
    if (isEdit()) {
        auto* saveButton = new TlButton(l10n.deskCpsSave(), TlButtonVariant::primary);
        connect(saveButton, &TlButton::clicked, this, [this] { save(false); });
        m_footer.append(saveButton);
    } else {
        auto* draftButton = new TlButton(l10n.deskCptSaveDraft(), TlButtonVariant::outline);
        connect(draftButton, &TlButton::clicked, this, [this] { save(false); });
        auto* sentButton = new TlButton(l10n.deskCptCreateDownload(), TlButtonVariant::primary);
        connect(sentButton, &TlButton::clicked, this, [this] { save(true); });
        m_footer.append({draftButton, sentButton});
    }
    for (TlButton* button : std::as_const(m_footer)) footerLine->addWidget(button);
    return footer;
}

// Writes the members into the widgets and can be called at any time; before the form exists it
// does nothing. An input handler therefore only has to store its value and call this.
void DeskCpDocEditor::refresh() {
    if (!m_totalsBox) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    if (m_requestMenu) {
        QList<TlComboOption> options{{QString(), l10n.deskCptNoRequest()}};
        for (const BillableChangeRequest& request : std::as_const(m_billable))
            options.append({request.id, request.refNo + QStringLiteral(" · ") + request.title});
        m_requestMenu->setOptions(options);
        // The choice is set after the options, so that it can refer to an entry that has just
        // arrived.
        m_requestMenu->setCurrent(m_requestId.value_or(QString()));
    }
    // The client can be chosen only for a new document without a request, since a request brings
    // its own client. Otherwise the name is shown instead of the menu.
    const bool menu = !isEdit() && !m_requestId;
    if (m_clientMenu) {
        QList<TlComboOption> options;
        for (const auto& [id, name] : std::as_const(m_organizations)) options.append({id, name});
        m_clientMenu->setOptions(options);
        m_clientMenu->setCurrent(m_clientId.value_or(QString()));
        m_clientMenu->setVisible(menu);
    }
    // An edited invoice shows the client name stored with it and does not need the list of
    // organizations.
    const QString shown = isEdit() ? m_loadedClientName : organizationName(effectiveOrganization());
    m_clientName->setText(shown.isEmpty() ? QStringLiteral("—") : shown);
    m_clientName->setVisible(!menu);
    m_dateButton->setText(m_date ? formatDateSkeleton(*m_date, "yMMMd", locale) : l10n.deskCptChooseDate());
    m_clearDate->setVisible(m_date.has_value());
    // The entries keep a guarded pointer, so a tap that arrives after the editor is gone does
    // nothing.
    const QPointer<DeskCpDocEditor> self(this);
    const QString symbol = currencySymbol(m_currency);
    m_discountType->setLabel(m_discountTypeValue == DiscountType::fixed ? symbol : QStringLiteral("%"));
    m_discountType->setChildren({{.label = QStringLiteral("%"), .selected = m_discountTypeValue == DiscountType::percentage,
                                  .onTap = [self] {
                                      if (!self) return;
                                      self->setDiscountType(DiscountType::percentage);
                                  }},
                                 {.label = symbol, .selected = m_discountTypeValue == DiscountType::fixed, .onTap = [self] {
                                      if (!self) return;
                                      self->setDiscountType(DiscountType::fixed);
                                  }}});
    // m_saving is an optional bool with three states: unset means no save is running, false a
    // plain save, true a creation with a download. The tests here ask whether it is set, not what
    // it holds. After save(true) on a new document all three buttons are disabled and button 2
    // shows progress; after save(false) it is button 1.
    for (int i = 0; i < m_footer.size(); ++i) {
        TlButton* button = m_footer.at(i);
        button->setEnabled(!m_saving);
        // The button of the running save shows it: Save changes, or Save draft / Create & download.
        const bool runs = m_saving && (isEdit() ? i == 1 : i == (*m_saving ? 2 : 1));
        button->setLoading(runs);
    }
    refreshTotals();
}

// The totals, the preview and the saved draft all take their lines from here, so they cannot
// disagree about which lines count.
QList<DocumentLine> DeskCpDocEditor::valid() const {
    return usableLines(m_lineValues);
}

int DeskCpDocEditor::discountDecimals() const {
    return m_discountTypeValue == DiscountType::fixed ? kDocAmountDecimals : fieldDecimals(NumberKind::percent);
}

// The figure in the field is not converted, only read differently: a 10 typed as percent then
// stands for an amount of 10. The number filter is set again because the two kinds need not allow
// the same decimals.
void DeskCpDocEditor::setDiscountType(DiscountType type) {
    m_discountTypeValue = type;
    if (m_discount)
        tlNumberFilter(m_discount->lineEdit(), QLocale(tlCatalogue(this).localeName()), discountDecimals());
    refresh();
}

// If a stored 8.876 is shown with two decimals as 8.88, an untouched field gives 8.876 back, so
// opening and saving does not round it; a typed 9 gives 9. `decimals` must be the number the field
// was filled with, or the comparison fails. A field that is not made yet counts as 0.
double DeskCpDocEditor::typedFigure(const TlTextField* field, const std::optional<double>& stored, int decimals) const {
    if (!field) return 0;
    const double typed = parseNumber(field->text(), QLocale(tlCatalogue(this).localeName()));
    // A field that still shows the stored figure stands for it, every stored digit kept.
    return keptFieldNumber(typed, stored, decimals).value_or(typed);
}

double DeskCpDocEditor::discountValue() const {
    return typedFigure(m_discount, m_storedDiscount, discountDecimals());
}

double DeskCpDocEditor::taxRate() const {
    return typedFigure(m_tax, m_storedTax, fieldDecimals(NumberKind::percent));
}

DocumentTotals DeskCpDocEditor::totals() const {
    // Only the lines worth saving are totalled, so what shows is what is saved.
    return computeTotals(valid(), m_discountTypeValue, discountValue(), taxRate());
}

void DeskCpDocEditor::refreshTotals() {
    if (!m_totalsBox) return;
    m_totalsBox->setTotals(totals(), m_currency, taxRate());
}

// Replaces whatever the project field and the lines held. It therefore runs only when a request is
// picked, and once for the request the editor was opened with.
void DeskCpDocEditor::applyRequest(const QString& title) {
    if (!m_project) return;
    m_project->setText(title);
    m_lines->reset(title);
}

void DeskCpDocEditor::chooseRequest(const QString& id) {
    if (id.isEmpty()) {
        // Only the request is dropped. m_clientId keeps the client it brought, so the client menu
        // returns with that client chosen, and the project and lines stay.
        m_requestId.reset();
        refresh();
        return;
    }
    for (const BillableChangeRequest& request : std::as_const(m_billable)) {
        if (request.id != id) continue;
        m_requestId = request.id;
        // Stored as well, although effectiveOrganization() would find it through the request, so
        // that the client outlasts the request.
        m_clientId = request.organizationId;
        applyRequest(request.title);
        break;
    }
    // An id that is not in the list changes nothing, and this puts the menu back on the current
    // choice.
    refresh();
}

void DeskCpDocEditor::chooseClient(const QString& id) {
    // The menu's empty id becomes no client at all, which is what save() tests for.
    m_clientId = id.isEmpty() ? std::nullopt : std::optional(id);
    refresh();
}

void DeskCpDocEditor::setCurrency(const QString& code) {
    // An empty code falls back to "usd", so the lines, the symbol and the draft have a currency to
    // work with.
    m_currency = code.isEmpty() ? QStringLiteral("usd") : code;
    m_lines->setCurrency(m_currency);
    refresh();
}

void DeskCpDocEditor::setDate(const std::optional<QDate>& date) {
    m_date = date;
    refresh();
}

void DeskCpDocEditor::pickDate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    const int year = localDate(now).year();
    // The range runs from the start of last year to the first day of the year ten years ahead: in
    // 2030, from 1 January 2029 to 1 January 2040.
    const DateSheetBounds bounds{QDate(year - 1, 1, 1), QDate(year + 10, 1, 1)};
    // Noon stands for the day, because a shift of an hour, as with summer time, cannot move it to
    // a neighbouring date.
    const std::optional<QDateTime> current = m_date ? std::optional(QDateTime(*m_date, QTime(12, 0))) : std::nullopt;
    runFor(this, showDateSheet(this, current, now, m_args.invoice ? l10n.deskCpiDueOptional() : l10n.deskCptValidUntilOptional(), bounds),
           [this](const std::optional<DateSheetResult>& result) {
               // No result means the sheet was closed without a choice, and the date stays. A
               // result without a date clears it.
               if (!result) return;
               setDate(result->date ? std::optional(result->date->toLocalTime().date()) : std::nullopt);
           });
}

// Built from the unsaved members through the same valid(), totals() and taxRate() that save() and
// the totals box use, so the paper shows the figures on the screen. Nothing is stored.
PaperDoc DeskCpDocEditor::paperDoc() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // Empty when no client is chosen or the name is not loaded; the name stored with an edited
    // invoice then takes its place.
    const QString shown = organizationName(effectiveOrganization());
    PaperDoc doc{.isInvoice = m_args.invoice,
                 .statusLabel = l10n.deskFiStDraft(),
                 .issuer = issuerName(m_container),
                 .clientName = shown.isEmpty() ? m_loadedClientName : shown,
                 .currency = m_currency,
                 .lines = valid(),
                 .totals = totals(),
                 .taxRate = taxRate(),
                 .issuedAt = m_container.read(clockProvider)->now(),
                 .dueAt = m_date ? std::optional(QDateTime(*m_date, QTime(12, 0))) : std::nullopt,
                 .projectName = m_project ? m_project->text() : QString(),
                 .notes = richToPlain(m_notesHtml)};
    // A stored invoice is previewed under its own number and state.
    if (isEdit()) {
        doc.number = m_loadedNumber;
        doc.statusLabel = invoiceStatusName(l10n, m_loadedStatus);
    }
    return doc;
}

void DeskCpDocEditor::preview() {
    if (!m_totalsBox) return;
    runFor(this, showPaperPreview(this, paperDoc()), [] {});
}

// Ignored while a save runs, since its result still has to be handled here. When no location can
// be made for the invoice, the list is the way out.
void DeskCpDocEditor::cancel() {
    if (m_saving) return;
    const std::optional<QString> location = isEdit() ? PortalPaths::invoice(*m_args.id) : std::nullopt;
    m_container.read(deskRouterProvider)->go(location.value_or(m_args.invoice ? QStringLiteral("/client-portal/invoices")
                                                                              : QStringLiteral("/client-portal/quotes")));
}

// The way out after a save. It looks at the request the editor was opened from, not at one picked
// in the form, so only someone who came from a change request goes back to it. If no location can
// be made for an id, the list is used.
void DeskCpDocEditor::leave() {
    std::optional<QString> location;
    if (isEdit()) location = PortalPaths::invoice(*m_args.id);
    else if (m_args.changeRequestId) location = PortalPaths::changeRequest(*m_args.changeRequestId);
    if (!location) location = m_args.invoice ? QStringLiteral("/client-portal/invoices") : QStringLiteral("/client-portal/quotes");
    m_container.read(deskRouterProvider)->go(*location);
}

// Checks in turn that no save is running, that there is a client, that a line is usable and that
// the figures read. m_saving is set only after all of them, so a refused save leaves the form open
// for input.
void DeskCpDocEditor::save(bool sent) {
    if (m_saving || !m_totalsBox) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    if (!isEdit() && !m_requestId && !m_clientId) {
        TlMessenger::of(this).show(l10n.deskCptNeedClient(), {.kind = TlNoticeKind::error});
        return;
    }
    const QList<DocumentLine> lines = valid();
    if (lines.isEmpty()) {
        TlMessenger::of(this).show(l10n.deskCptNeedItem(), {.kind = TlNoticeKind::error});
        return;
    }
    // A discount or tax that does not read is marked and nothing is saved.
    const bool discountReads = m_discount->validate();
    // Both fields are validated before either result is tested, so that both errors show at once;
    // joined in one condition, the second could be skipped.
    const bool taxReads = m_tax->validate();
    if (!discountReads || !taxReads) return;
    const double discount = discountValue();
    const double tax = taxRate();
    // Sets the optional even when `sent` is false, and so locks the footer through refresh().
    m_saving = sent;
    refresh();
    // The steps that invalidate the lists capture the container and not the editor, so they touch
    // nothing of this widget.
    Container* container = &m_container;
    // Shared by all the requests below. Clearing m_saving frees the buttons, and since no field is
    // touched the person can correct the input and save again.
    const auto failed = [this](const AppException& error) {
        TlMessenger::of(this).error(error);
        m_saving.reset();
        refresh();
    };
    if (!m_args.invoice) {
        // Carries a request or a client, not both: a chosen request settles the client.
        QuoteDraft draft{.changeRequestId = m_requestId,
                         .clientId = m_requestId ? std::nullopt : m_clientId,
                         .currency = m_currency,
                         .discountType = m_discountTypeValue,
                         .discountValue = discount,
                         .lines = lines,
                         .notes = m_notesHtml,
                         .projectName = m_project->text(),
                         .status = sent ? QuoteStatus::sent : QuoteStatus::draft,
                         .taxRate = tax,
                         .validUntil = m_date};
        runFor(this,
               followedBy(createQuote(m_container.read(portalQuotesApiProvider), std::move(draft)),
                          [container](const CreatedDocument&) { container->invalidateFamily(&portalQuotesProvider); }),
               [this, sent](const CreatedDocument& created) { finishCreate(sent, created); }, failed);
        return;
    }
    // Filled like the quote, except that the date is the day payment is due and not the last day
    // of validity.
    InvoiceDraft draft{.changeRequestId = m_requestId,
                       .clientId = m_requestId ? std::nullopt : m_clientId,
                       .currency = m_currency,
                       .discountType = m_discountTypeValue,
                       .discountValue = discount,
                       .dueDate = m_date,
                       .lines = lines,
                       .notes = m_notesHtml,
                       .projectName = m_project->text(),
                       .status = sent ? InvoiceStatus::sent : InvoiceStatus::draft,
                       .taxRate = tax};
    const auto api = m_container.read(portalInvoicesApiProvider);
    if (isEdit()) {
        // Copied, because the id is needed by the update and again afterwards to invalidate the
        // figures of this invoice.
        const QString id = *m_args.id;
        runFor(this,
               followedBy(updateInvoice(api, id, std::move(draft)), [container, id] { invalidateInvoiceFigures(*container, id); }),
               [this] {
                   TlMessenger::of(this).success(tlCatalogue(this).deskCpiUpdated());
                   m_saving.reset();
                   leave();
               },
               failed);
        return;
    }
    runFor(this,
           followedBy(createInvoice(api, std::move(draft)),
                      [container](const CreatedDocument&) { invalidateInvoiceFigures(*container); }),
           [this, sent](const CreatedDocument& created) { finishCreate(sent, created); }, failed);
}

void DeskCpDocEditor::finishCreate(bool sent, const CreatedDocument& created) {
    const AppLocalizations& l10n = tlCatalogue(this);
    TlMessenger::of(this).success(m_args.invoice ? l10n.deskCpiCreated(created.number) : l10n.deskCptCreated(created.number));
    // m_saving is still set here and is cleared only in this step. During a download the buttons
    // thus stay locked, and the document, which already exists, cannot be created a second time.
    const auto done = [this] {
        m_saving.reset();
        leave();
    };
    if (!sent) {
        done();
        return;
    }
    // The download reports its own outcome; the editor leaves either way.
    if (m_args.invoice) runFor(this, downloadInvoicePdf(this, m_container, created.id, created.number), done);
    else runFor(this, downloadQuotePdf(this, m_container, created.id, created.number), done);
}

}  // namespace tallowen

#include "moc_document_editor.cpp"
