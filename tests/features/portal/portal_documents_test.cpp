// Document lines and totals: every step in cents on floating values, the discount and the paid amount kept
// within 0 and the figure they come off, also when that figure is below 0.
#include "features/portal/data/portal_documents.h"

#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "features/portal/data/portal_invoices_api.h"

namespace tallowen {

// Failures print the four figures.
[[maybe_unused]] static void PrintTo(const DocumentTotals& t, std::ostream* out) {
    *out << "discount " << t.discountAmount << ", subtotal " << t.subtotal << ", tax " << t.taxAmount << ", total "
         << t.total;
}

namespace {

TEST(DocumentTotals, EachStepInCents) {
    using L = DocumentLine;
    const struct {
        const char* name;
        QList<DocumentLine> lines;
        DiscountType type;
        double discount;
        double tax;
        DocumentTotals totals;  // discount, subtotal, tax, total
    } cases[] = {
        {"99.999 rounds to 100, 7.125 away from zero", {L{"Design", 3, 33.333}}, DiscountType::fixed, 5, 7.5,
         {5.0, 100.0, 7.13, 102.13}},
        {"a percent discount of 10.999", {L{"a", 2, 49.995}, L{"b", 1, 10}}, DiscountType::percentage, 10, 20,
         {11.0, 109.99, 19.8, 118.79}},
        {"2998.5 cents exactly", {L{"a", 1.5, 19.99}}, DiscountType::percentage, 12.5, 8.25, {3.75, 29.99, 2.16, 28.4}},
        {"no lines", {}, DiscountType::fixed, 50, 20, {0, 0, 0, 0}},
        {"no lines, percent", {}, DiscountType::percentage, 10, -10, {0, 0, 0, 0}},
        {"a negative discount", {L{"a", 1, 100}}, DiscountType::fixed, -5, 0, {0, 100, 0, 100}},
        {"a fixed discount above the subtotal", {L{"a", 1, 100}}, DiscountType::fixed, 150, 20, {100, 100, 0, 0}},
        {"150 percent", {L{"a", 1, 100}}, DiscountType::percentage, 150, 20, {100, 100, 0, 0}},
        {"a negative tax rate", {L{"a", 1, 100}}, DiscountType::fixed, 0, -10, {0, 100, -10, 90}},
        // A document loaded with a negative line: no discount can be taken off, tax follows the subtotal.
        {"a negative subtotal, fixed", {L{"refund", -1, 50}}, DiscountType::fixed, 10, 20, {0, -50, -10, -60}},
        {"a negative subtotal, percent", {L{"refund", 1, -50}}, DiscountType::percentage, 10, 0, {0, -50, 0, -50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeTotals(c.lines, c.type, c.discount, c.tax), c.totals);
    }
    EXPECT_EQ(lineAmount({"", 3, 33.333}), 100.0);
    EXPECT_EQ(lineAmount({"", 1.5, 19.99}), 29.99);
    EXPECT_EQ(lineAmount({"", -1.5, 19.99}), -29.99);
}

TEST(DocumentTotals, DiscountTypeReadsFixedOnlyForItsExactText) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"a": "fixed", "b": "Fixed", "c": "percent", "d": null, "e": 1})"));
    EXPECT_EQ(parseDiscountType(doc.root()["a"]), DiscountType::fixed);
    for (const char* key : {"b", "c", "d", "e", "absent"}) {
        EXPECT_EQ(parseDiscountType(doc.root()[key]), DiscountType::percentage) << key;
    }
    EXPECT_EQ(wireText(DiscountType::fixed), "fixed");
    EXPECT_EQ(wireText(DiscountType::percentage), "percentage");
}

TEST(DocumentTotals, ThePaidAmountToRecord) {
    const struct {
        PaymentStatus status;
        double total;
        double typed;
        double paid;
    } cases[] = {
        {PaymentStatus::partiallyPaid, 100, 150, 100}, {PaymentStatus::partiallyPaid, 100, -20, 0},
        {PaymentStatus::partiallyPaid, 100, 40.5, 40.5}, {PaymentStatus::paid, 100, 0, 100},
        {PaymentStatus::unpaid, 100, 70, 0},
        // An invoice whose negative tax outweighs its lines: nothing can be recorded as partly paid.
        {PaymentStatus::partiallyPaid, -10, 5, 0}, {PaymentStatus::partiallyPaid, -10, -5, 0},
        {PaymentStatus::paid, -10, 5, -10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolvePaid(c.status, c.total, c.typed), c.paid) << wireText(c.status).toStdString() << " " << c.total
                                                                   << " " << c.typed;
    }
}

}  // namespace
}  // namespace tallowen
