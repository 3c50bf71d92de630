#pragma once
// The lines of quotes and invoices and the one rule their totals follow: every step rounded to cents
// (`roundCents`: times 100, halves away from zero, divided by 100) on floating values, as the service and
// its documents compute them.
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

// One line as the editors hold it and the request bodies take it.
struct DocumentLine {
    QString description;  // sent trimmed
    double quantity = 0;
    double rate = 0;      // one unit, in the document's currency
    // The amount the service stored for a line loaded for editing, kept while its quantity and rate are
    // the stored ones: a stored amount may differ from quantity times rate, and a line nobody changed keeps
    // it. None for a new or changed line, whose amount is quantity times rate.
    std::optional<double> storedAmount;
    friend bool operator==(const DocumentLine&, const DocumentLine&) = default;
};

// One line of a stored quote or invoice, as the service returns it.
struct DocumentLineItem {
    double amount = 0;    // as the service stored it
    QString description;  // entities decoded
    double quantity = 0;
    double rate = 0;
    friend bool operator==(const DocumentLineItem&, const DocumentLineItem&) = default;
};

// What the discount value means: a percent of the subtotal (10 is 10 %) or an amount. Sent and read under
// "discountType" as the value's name.
enum class DiscountType { percentage, fixed };

QString wireText(DiscountType type);
// `fixed` only for exactly the text "fixed"; anything else (another case, another word, absent) is
// `percentage`.
DiscountType parseDiscountType(const JsonValue& value);

// The figures of a document, each in cents.
struct DocumentTotals {
    double discountAmount = 0;  // never below 0, never above the subtotal
    double subtotal = 0;        // the line amounts added
    double taxAmount = 0;       // on the subtotal after the discount
    double total = 0;           // subtotal - discount + tax
    friend bool operator==(const DocumentTotals&, const DocumentTotals&) = default;
};

// The stored amount of a line that has one, else quantity times rate; in cents.
double lineAmount(const DocumentLine& line);

// The subtotal is the sum of the rounded line amounts; the discount (percent of the subtotal, or the fixed
// value) is bounded to 0..subtotal, and to 0 when the subtotal is below 0 (lines loaded with negative
// quantities or rates), so a discount never adds to a document; tax is `taxRate` percent of what remains,
// negative for a negative rate.
DocumentTotals computeTotals(const QList<DocumentLine>& lines, DiscountType discountType, double discountValue,
                             double taxRate);

// `value` bounded to 0..max(0, limit): what a discount or a partial payment may be.
double boundedToZeroAnd(double value, double limit);

// The client block of a quote or invoice ("client": "address", "companyName", "email", "name", "phone").
struct DocumentClient {
    QString address;
    QString company;
    QString email;
    QString name;
    QString phone;
    friend bool operator==(const DocumentClient&, const DocumentClient&) = default;
};

// The change request a document was made from.
struct DocumentChangeRequest {
    QString id;
    QString number;
    QString title;
    friend bool operator==(const DocumentChangeRequest&, const DocumentChangeRequest&) = default;
};

// What the page of a quote or an invoice shows besides its list fields.
struct DocumentParts {
    std::optional<DocumentChangeRequest> changeRequest;  // only when "changeRequest" is a map
    DocumentClient client;
    std::optional<QString> createdBy;                    // "createdBy"."name"; none when no map
    QString notes;                                       // rich text, the portal's HTML form
    QList<DocumentLineItem> lines;                       // "lineItems"
    double subtotal = 0;
    double taxRate = 0;
    double taxAmount = 0;
    DiscountType discountType = DiscountType::percentage;
    double discountValue = 0;
    double discountAmount = 0;
    friend bool operator==(const DocumentParts&, const DocumentParts&) = default;
};

}  // namespace tallowen
