#pragma once
// Writing a quote or an invoice: the client (directly or through a billable change request), a project
// line, the lines, notes, currency, a date (valid until, or due), discount and tax, the running totals, the
// paper preview, and saving as a draft or as sent (then its PDF is saved at once). An invoice is also
// edited here after it was saved; a quote is not.
//
// "/client-portal/quotes/create" builds DeskCpQuoteCreatePage, "/client-portal/invoices/create" and
// "/client-portal/invoices/:id/edit" DeskCpInvoiceEditPage; "changeRequestId" and "clientId" come from the
// address.
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/data/portal_invoices_api.h"
#include "features/portal/data/portal_quotes_api.h"

class QStackedWidget;

namespace tallowen {

class Container;
class DeskCpDocFrame;
class DeskCpLineItems;
class DeskCpNotesEditor;
class DeskCpTotalsBox;
class DeskMenuChip;
class StateWatcher;
class TlButton;
class TlComboField;
class TlIconButton;
class TlLabel;
class TlTextField;
struct PaperDoc;

struct DeskCpDocEditorArgs {
    bool invoice = false;
    std::optional<QString> id;               // an invoice to edit
    std::optional<QString> changeRequestId;  // the request it was opened from
    std::optional<QString> clientId;
};

class DeskCpDocEditor : public QWidget {
    Q_OBJECT
public:
    DeskCpDocEditor(Container& container, DeskCpDocEditorArgs args, QWidget* parent = nullptr);

    bool isEdit() const { return m_args.id.has_value(); }
    // The totals shown: those of the lines worth saving.
    DocumentTotals totals() const;
    // The lines worth saving.
    QList<DocumentLine> valid() const;
    // The discount value and tax rate the form stands for: the stored ones while their fields show them.
    double discountValue() const;
    double taxRate() const;
    PaperDoc paperDoc() const;
    // Saves as a draft or as sent: quotes and new invoices are created, a stored invoice is updated.
    void save(bool sent);
    void cancel();
    void preview();
    void chooseRequest(const QString& id);
    void chooseClient(const QString& id);
    void setCurrency(const QString& code);
    void setDate(const std::optional<QDate>& date);
    void pickDate();

    DeskCpLineItems* lineItems() const { return m_lines; }
    DeskCpNotesEditor* notes() const { return m_notes; }
    DeskCpTotalsBox* totalsBox() const { return m_totalsBox; }
    TlComboField* requestMenu() const { return m_requestMenu; }
    TlComboField* clientMenu() const { return m_clientMenu; }
    TlLabel* clientName() const { return m_clientName; }
    TlTextField* projectField() const { return m_project; }
    TlTextField* discountField() const { return m_discount; }
    TlTextField* taxField() const { return m_tax; }
    DeskMenuChip* discountTypeMenu() const { return m_discountType; }
    TlComboField* currencyMenu() const { return m_currencyMenu; }
    TlButton* dateButton() const { return m_dateButton; }
    QList<TlButton*> footerButtons() const { return m_footer; }
    const std::optional<QDate>& date() const { return m_date; }
    const QString& currency() const { return m_currency; }
    bool isSaving() const { return m_saving.has_value(); }

private:
    void rebuild();
    void buildForm(const std::optional<InvoiceDetail>& stored);
    // The form's parts, each made once by buildForm.
    QWidget* makeClientCard(const std::optional<InvoiceDetail>& stored);
    QWidget* makeSettingsCard();
    TlTextField* makeNumberField(const QString& name, const QString& text, int decimals);
    QWidget* makeTaxCard(const std::optional<InvoiceDetail>& stored);
    QWidget* makeFooter();
    void refresh();
    void refreshTotals();
    // Decimals the discount field takes: a percent's, or an amount's for a fixed discount.
    int discountDecimals() const;
    void setDiscountType(DiscountType type);
    double typedFigure(const TlTextField* field, const std::optional<double>& stored, int decimals) const;
    void applyRequest(const QString& title);
    void finishCreate(bool sent, const CreatedDocument& created);
    void leave();
    QString organizationName(const std::optional<QString>& id) const;
    std::optional<QString> effectiveOrganization() const;
    const BillableChangeRequest* chosenRequest() const;

    Container& m_container;
    DeskCpDocEditorArgs m_args;
    StateWatcher* m_watcher;
    QStackedWidget* m_stack;
    DeskCpDocFrame* m_frame;
    QWidget* m_formHolder;

    std::optional<QString> m_requestId;
    std::optional<QString> m_clientId;
    QString m_loadedClientName;
    QString m_loadedNumber;
    InvoiceStatus m_loadedStatus = InvoiceStatus::draft;
    QString m_currency = QStringLiteral("usd");
    std::optional<QDate> m_date;
    DiscountType m_discountTypeValue = DiscountType::percentage;
    // The stored discount value and tax rate of an invoice being edited.
    std::optional<double> m_storedDiscount;
    std::optional<double> m_storedTax;
    QList<DocumentLine> m_lineValues;
    QString m_notesHtml;
    std::optional<bool> m_saving;  // sent or not, while a save runs
    bool m_requestApplied = false;
    bool m_loaded = false;
    QList<BillableChangeRequest> m_billable;
    QList<std::pair<QString, QString>> m_organizations;  // id, name

    TlComboField* m_requestMenu = nullptr;
    TlComboField* m_clientMenu = nullptr;
    TlLabel* m_clientName = nullptr;
    TlTextField* m_project = nullptr;
    DeskCpLineItems* m_lines = nullptr;
    DeskCpNotesEditor* m_notes = nullptr;
    TlComboField* m_currencyMenu = nullptr;
    TlButton* m_dateButton = nullptr;
    TlIconButton* m_clearDate = nullptr;
    TlTextField* m_discount = nullptr;
    DeskMenuChip* m_discountType = nullptr;
    TlTextField* m_tax = nullptr;
    DeskCpTotalsBox* m_totalsBox = nullptr;
    QList<TlButton*> m_footer;
};

// A new quote.
class DeskCpQuoteCreatePage : public DeskCpDocEditor {
    Q_OBJECT
public:
    DeskCpQuoteCreatePage(Container& container, std::optional<QString> changeRequestId, std::optional<QString> clientId,
                          QWidget* parent = nullptr)
        : DeskCpDocEditor(container, {false, std::nullopt, std::move(changeRequestId), std::move(clientId)}, parent) {}
};

// A new invoice (no id) or a stored one.
class DeskCpInvoiceEditPage : public DeskCpDocEditor {
    Q_OBJECT
public:
    DeskCpInvoiceEditPage(Container& container, std::optional<QString> id, std::optional<QString> changeRequestId,
                          std::optional<QString> clientId, QWidget* parent = nullptr)
        : DeskCpDocEditor(container, {true, std::move(id), std::move(changeRequestId), std::move(clientId)}, parent) {}
};

}  // namespace tallowen
