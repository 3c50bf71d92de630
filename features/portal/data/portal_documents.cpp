/*
 * Computes the money figures of a quote or invoice from its lines and converts the discount type
 * to and from its wire text. Each figure feeds the next: line amounts make the subtotal, the
 * subtotal bounds the discount, and tax is taken on what remains, so the order of the steps
 * matters.
 */
#include "features/portal/data/portal_documents.h"

#include <algorithm>

#include "core/json/json_reader.h"
#include "core/utils/money_texts.h"

namespace tallowen {

QString wireText(DiscountType type) {
    return type == DiscountType::fixed ? QStringLiteral("fixed") : QStringLiteral("percentage");
}

DiscountType parseDiscountType(const JsonValue& value) {
    return value.isString() && value.toString() == QLatin1String("fixed") ? DiscountType::fixed
                                                                           : DiscountType::percentage;
}

double lineAmount(const DocumentLine& line) {
    if (line.storedAmount) return roundCents(*line.storedAmount);
    return roundCents(line.quantity * line.rate);
}

double boundedToZeroAnd(double value, double limit) {
    // An upper bound below 0 would leave no range at all: nothing below 0 is allowed either way.
    return std::min(std::max(value, 0.0), std::max(limit, 0.0));
}

DocumentTotals computeTotals(const QList<DocumentLine>& lines, DiscountType discountType, double discountValue,
                             double taxRate) {
    double sum = 0.0;
    for (const DocumentLine& line : lines) sum += lineAmount(line);
    DocumentTotals totals;
    totals.subtotal = roundCents(sum);
    // For a subtotal of 80, 10 percent gives a discount of 8; with 20 percent tax the taxable 72
    // adds 14.40 and the total is 86.40. A fixed 100 is cut to 80, which leaves 0.
    const double raw = discountType == DiscountType::percentage ? discountValue * totals.subtotal / 100 : discountValue;
    totals.discountAmount = roundCents(boundedToZeroAnd(raw, totals.subtotal));
    const double taxable = totals.subtotal - totals.discountAmount;
    totals.taxAmount = roundCents(taxRate * taxable / 100);
    totals.total = roundCents(taxable + totals.taxAmount);
    return totals;
}

}  // namespace tallowen
