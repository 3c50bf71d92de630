// The parts of quotes and invoices, offscreen: reading typed amounts and writing numbers back in the
// language's marks, the lines worth saving, the totals box and the paper's totals, the line editor's
// reports and filter, proof types, the inline paid field, and the list figures (service totals, sums over
// the page, mixed currencies).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/documents/paper_preview.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/pages/client_portal/documents/quote_list_page.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace doc_parts_test {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

const AppLocalizations& texts() {
    return tlCatalogue(nullptr);
}

// Zero alone does not tell an empty field from a refused one: "" and "abc" both parse to 0, and
// readsAsNumber separates them, true for the first and false for the second. A text with both
// marks, such as 1.234,5, is refused and not read as thousands.
TEST(DocNumbers, TypedAmountsReadInTheLanguagesMarksAndRefusedTextsReadAsZero) {
    const struct {
        const char* text;
        double english;
        bool reads;
    } table[] = {{" 12,50 ", 12.5, true}, {"2,5", 2.5, true}, {"-3", -3, true}, {"", 0, true},
                 {"abc", 0, false},       {"1.2.3", 0, false}, {"7.5%", 0, false}, {"1.234,5", 0, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(parseNumber(QString::fromUtf8(row.text), kEnglish), row.english);
        EXPECT_EQ(readsAsNumber(QString::fromUtf8(row.text), kEnglish), row.reads);
    }
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("2,5"), kGerman), 2.5);
}

// A whole value gains one decimal, 10 becoming 10.0, while 7.125 keeps its three digits, since
// rounding it would change a stored rate on the way through a form. Zero is the exception and
// stays a bare 0.
TEST(DocNumbers, StoredDiscountsAndTaxRatesKeepOneDecimalAndEveryStoredDigit) {
    EXPECT_EQ(docStoredNumberText(10, 4, kEnglish), "10.0");
    EXPECT_EQ(docStoredNumberText(10, 4, kGerman), "10,0");
    EXPECT_EQ(docStoredNumberText(7.5, 4, kEnglish), "7.5");
    EXPECT_EQ(docStoredNumberText(7.125, 4, kGerman), "7,125");
    EXPECT_EQ(docStoredNumberText(0, 4, kEnglish), "0");
}

// The refused lines have a blank description, a zero rate (2 × 0), a zero quantity (0 × 50) or a
// negative amount. 0.004 is above zero as given but 0.00 once rounded to cents, so it goes as
// well. The line that is kept comes back as typed, spaces included.
TEST(DocLines, OnlyADescriptionAndAnAmountAboveZeroMakeALineWorthSaving) {
    const QList<DocumentLine> lines{{"Design", 2, 0},  {"  ", 1, 100}, {"", 1, 100},       {"Build", 0, 50},
                                    {"Refund", 1, -5}, {" Kept ", 1, 0.125}, {"Tiny", 1, 0.004}};
    EXPECT_EQ(usableLines(lines), (QList<DocumentLine>{{" Kept ", 1, 0.125}}));
}

TEST(DocTotalsBox, RowsByAmountsAndTheRateWholeOrShortest) {
    using K = DeskCpTotalsLine::Kind;
    // The totals come in ready, so nothing here computes them. Their order is discount, subtotal,
    // tax, total: in the second row 100 - 10 leaves 90, 7.25 % of that is 6.525, rounded to 6.53,
    // and the total is 96.53.
    const struct {
        DocumentTotals totals;
        double rate;
        QList<DeskCpTotalsLine> expected;
    } table[] = {
        {{0, 100, 8, 108}, 8.0, {{K::subtotal, "Subtotal", "$100.00"}, {K::tax, "Tax (8%)", "$8.00"}, {K::total, "Total", "$108.00"}}},
        {{10, 100, 6.53, 96.53}, 7.25,
         {{K::subtotal, "Subtotal", "$100.00"}, {K::discount, "Discount", "-$10.00"}, {K::tax, "Tax (7.25%)", "$6.53"},
          {K::total, "Total", "$96.53"}}},
        // A rate with nothing to tax, and no discount: neither row.
        {{0, 0, 0, 0}, 10, {{K::subtotal, "Subtotal", "$0.00"}, {K::total, "Total", "$0.00"}}},
    };
    for (const auto& row : table) EXPECT_EQ(totalsBoxLines(texts(), row.totals, "usd", row.rate, kEnglish), row.expected);
    EXPECT_EQ(totalsBoxLines(texts(), {0, 100, 7.25, 107.25}, "eur", 7.25, kGerman).at(1).label, "Tax (7,25%)");
}

TEST(PaperTotals, TaxByTheRateDiscountByTheAmountAndABalanceNeverBelowZero) {
    const QChar minus(0x2212);
    PaperDoc quote{.currency = "usd", .totals = {0, 80, 5, 85}, .taxRate = 0, .paid = 50};
    EXPECT_EQ(paperTotalsLines(texts(), quote, kEnglish),
              (QList<PaperTotalsLine>{{"Subtotal", "$80.00"}, {"Total", "$85.00", true}}));
    // Here the rate is set and the tax is nothing, and the row stays as €0.00, where the totals
    // box drops it. With 150 paid of 90 the balance would be -60 and is shown as €0.00.
    PaperDoc invoice{.isInvoice = true, .currency = "eur", .totals = {10, 100, 0, 90}, .taxRate = 8, .paid = 150};
    EXPECT_EQ(paperTotalsLines(texts(), invoice, kEnglish),
              (QList<PaperTotalsLine>{{"Subtotal", "€100.00"},
                                      {"Discount", minus + QStringLiteral("€10.00")},
                                      {"Tax (8%)", "€0.00"},
                                      {"Total", "€90.00", true},
                                      {"Paid", minus + QStringLiteral("€150.00")},
                                      {"Balance", "€0.00", true}}));
    invoice.paid = 0;
    EXPECT_EQ(paperTotalsLines(texts(), invoice, kEnglish).size(), 4);
}

TEST(PaperSheet, UnsavedAndUnnamedDocumentsAndLinesAsGiven) {
    // Line amounts are worked out and rounded on the sheet: 2 × 10 gives $20.00, and 1.5 × 0.125 =
    // 0.1875 gives $0.19. Notes of blanks alone count as none, so their heading goes too.
    DeskCpPaperSheet sheet({.isInvoice = false, .statusLabel = "Draft", .currency = "usd",
                            .lines = {{"", 2, 10}, {"Design", 1.5, 0.125}}, .notes = "   "});
    const QStringList shown = sheet.texts();
    for (const char* text : {"Your Company", "QUOTE", "Not saved yet", "Draft", "—", "PREPARED FOR", "$20.00", "1.5", "$0.19"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(shown.contains("NOTES"));
}

class DocLineEditor : public ::testing::Test {
protected:
    static void type(TlTextField* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
};

TEST_F(DocLineEditor, ReportsAfterCreationEveryEditAndAReset) {
    DeskCpLineItems editor("usd");
    // The spy is attached after the constructor and still hears the first report, so the editor
    // sends it later, from the event loop. A page thus has time to connect to a new editor. The
    // ASSERT guards takeFirst, which must not run on an empty list.
    QSignalSpy spy(&editor, &DeskCpLineItems::changed);
    ASSERT_TRUE(spy.wait(test::scaledMs(1000)));
    EXPECT_EQ(spy.takeFirst().at(0).value<QList<DocumentLine>>(), (QList<DocumentLine>{{"", 1, 0}}));
    EXPECT_EQ(editor.rows().first().amount->text(), "$0.00");
    EXPECT_FALSE(editor.rows().first().remove->isEnabled());

    type(editor.rows().first().quantity, "2,5");
    type(editor.rows().first().rate, "10");
    EXPECT_EQ(editor.rows().first().amount->text(), "$25.00");
    EXPECT_EQ(spy.last().at(0).value<QList<DocumentLine>>(), (QList<DocumentLine>{{"", 2.5, 10}}));

    editor.addButton()->click();
    ASSERT_EQ(editor.rows().size(), 2);
    EXPECT_TRUE(editor.rows().first().remove->isEnabled());
    // Forgets the reports from typing and adding. The one that follows then shows that reset
    // replaces both rows with a single one and reports once, before it returns.
    spy.clear();
    editor.reset("New footer links");
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().at(0).value<QList<DocumentLine>>(), (QList<DocumentLine>{{"New footer links", 1, 0}}));
    EXPECT_EQ(editor.rows().first().rate->text(), "");
}

TEST_F(DocLineEditor, AmountsTakeOnlyDigitsAndMarksAndAnUnknownCurrencyShowsItsCode) {
    DeskCpLineItems editor("abc", {{"a", 1.0, 0}, {"b", 2.5, 19.99}});
    EXPECT_EQ(editor.rows().at(0).quantity->text(), "1");
    EXPECT_EQ(editor.rows().at(0).rate->text(), "");
    EXPECT_EQ(editor.rows().at(1).quantity->text(), "2.5");
    EXPECT_EQ(editor.rows().at(1).rate->text(), "19.99");
    // The filter drops a, -, b and % as they are typed, which leaves 12,5.
    type(editor.rows().at(0).rate, "1a2-b,5%");
    EXPECT_EQ(editor.rows().at(0).rate->text(), "12,5");
    EXPECT_EQ(editor.rows().at(0).prefix->text(), "ABC");
    EXPECT_EQ(editor.rows().at(0).amount->text(), "ABC12.50");
    editor.removeRow(0);
    EXPECT_EQ(editor.lines(), (QList<DocumentLine>{{"b", 2.5, 19.99}}));
    // The former second row moved up to index 0. Asked to remove its last row, the editor still
    // ends up with one.
    editor.removeRow(0);
    EXPECT_EQ(editor.rows().size(), 1);
}

// The order of preference: a known extension in any case wins, even over the picker's text/plain
// for bank.pdf; without one the picker's type is taken; an absent or empty picker type ends at
// plain bytes, as for notes.txt, whose extension is not a known one.
TEST(PaymentProof, TypesByExtensionElseThePickersElseBytes) {
    const struct {
        const char* name;
        std::optional<QString> picker;
        const char* expected;
    } table[] = {{"Receipt.JPG", std::nullopt, "image/jpeg"}, {"a.jpeg", std::nullopt, "image/jpeg"},
                 {"bank.pdf", QStringLiteral("text/plain"), "application/pdf"}, {"s.webp", std::nullopt, "image/webp"},
                 {"x.gif", std::nullopt, "image/gif"}, {"shot.png", std::nullopt, "image/png"},
                 {"scan", QStringLiteral("image/tiff"), "image/tiff"}, {"scan", std::nullopt, "application/octet-stream"},
                 {"notes.txt", QString(), "application/octet-stream"}};
    for (const auto& row : table) EXPECT_EQ(proofTypeOf(row.name, row.picker), row.expected) << row.name;
}

TEST(PaidInput, CommitsAChangedAmountOnceBoundedAndPutsBackWhatDoesNotRead) {
    PortalInvoice row;
    row.id = "i1";
    row.number = "INV-1";
    row.amount = 100;
    row.paidAmount = 30;
    // Declared before the input, whose callback holds a reference to it, so that it outlives the
    // callback.
    QList<double> sent;
    DeskCpPaidInput input(row, [&](double paid) { sent.append(paid); });
    EXPECT_EQ(input.lineEdit()->text(), "30.00");
    EXPECT_EQ(input.lineEdit()->accessibleName(), "Paid amount for INV-1");
    input.commit();
    EXPECT_TRUE(sent.isEmpty());  // unchanged
    // The steps build on each other, as a commit compares with the amount last committed: 1,5 is
    // sent, 1.50 is the same and is not, -5 is raised to 0 and sent, 1.2.3 does not read and falls
    // back to 0.00, and 150 is cut to the invoice's 100 and sent.
    const struct {
        const char* typed;
        const char* shown;
    } steps[] = {{"1,5", "1.50"}, {"1.50", "1.50"}, {"-5", "0.00"}, {"1.2.3", "0.00"}, {"150", "100.00"}};
    for (const auto& step : steps) {
        input.lineEdit()->setText(step.typed);
        input.commit();
        EXPECT_EQ(input.lineEdit()->text(), step.shown) << step.typed;
    }
    EXPECT_EQ(sent, (QList<double>{1.5, 0, 100}));
}

// The paid amount's editor reads at 4.5:1 or more on the dark rows: it takes the window's palette once it is in
// the window (it was made with no theme's colours, the light text on the dark row at 3.2:1), and follows a
// change of theme.
TEST(PaidInput, TakesTheColoursOfTheWindowsThemeAndFollowsItsChanges) {
    QWidget window;
    auto* theme = new TlTheme(&window);
    theme->setReduceMotion(true);
    // Dark is chosen before the input exists, so the input has to pick the colours up on entering
    // the window, not from a change of theme.
    theme->setMode(TlThemeMode::dark);
    auto* column = new QVBoxLayout(&window);
    PortalInvoice row;
    row.id = "i1";
    row.amount = 1250.5;
    row.paidAmount = 500;
    auto* input = new DeskCpPaidInput(row, {});
    column->addWidget(input);
    window.show();
    QCoreApplication::processEvents();
    const auto text = [input] { return input->lineEdit()->palette().color(QPalette::Active, QPalette::Text); };
    EXPECT_EQ(text(), TlColors::dark().text);
    EXPECT_GE(tlContrast(text(), TlColors::dark().surface), 4.5);
    theme->setMode(TlThemeMode::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), TlColors::light().text);
}

TEST(DocFigures, AFigureCarriesACurrencyOnlyOverRowsAllInIt) {
    const QString several = QStringLiteral("Several currencies");
    const auto figure = [&](QList<DocumentFigureRow> rows, std::optional<double> total, bool complete) {
        return documentFigureText(rows, total, complete, several);
    };
    // The invoices seen on the stand-in: euros, dollars and francs under one euro total.
    const QList<DocumentFigureRow> mixed{{"eur", 1250.5}, {"usd", 480}, {"EUR", 99.5}, {"eur", 300}, {"eur", 75}, {"chf", 640}};
    // The page holds all rows, so the total of 2845, which adds euros to dollars and francs, gives
    // way to a sum per currency in order of first appearance. eur and EUR count as one: 1250.5 +
    // 99.5 + 300 + 75 = 1,725. The no-break space keeps a dot with the figure before it.
    EXPECT_EQ(figure(mixed, 2845, true), QString::fromUtf8("€1,725.00\u00A0· $480.00\u00A0· CHF640.00"));
    EXPECT_EQ(figure(mixed, std::nullopt, true), QString::fromUtf8("€1,725.00\u00A0· $480.00\u00A0· CHF640.00"));
    // The service's figure over rows the page does not hold, some in another currency: no sum says it.
    EXPECT_EQ(figure(mixed, 2845, false), several);
    QList<DocumentFigureRow> four = mixed;
    four.append({"gbp", 1});
    EXPECT_EQ(figure(four, std::nullopt, true), several);
    // One currency, in any case: the service's figure, else the sum.
    EXPECT_EQ(figure({{"eur", 100}, {"EUR", 50}}, 500, true), QString::fromUtf8("€500.00"));
    EXPECT_EQ(figure({{"eur", 100}, {"EUR", 50.25}}, std::nullopt, true), QString::fromUtf8("€150.25"));
    // The page does not hold all rows, but those it holds agree on the currency, so the service's
    // 500 is shown with their symbol.
    EXPECT_EQ(figure({{"eur", 100}}, 500, false), QString::fromUtf8("€500.00"));
    // No rows means no currency to take, and the figure falls back to dollars.
    EXPECT_EQ(figure({}, std::nullopt, true), "$0.00");
}

TEST(DocFigures, InvoiceAndQuoteListsShareTheCheck) {
    const QString none = QStringLiteral("—");
    const QString several = QStringLiteral("Several currencies");
    EXPECT_EQ(invoiceFigureTexts(nullptr, several), (QStringList{none, none, none}));
    InvoicePage invoices;
    PortalInvoice a;
    a.currency = "eur";
    a.amount = 100;
    a.paidAmount = 30;
    PortalInvoice b = a;
    b.amount = 50;
    b.paidAmount = 0;
    invoices.items = {a, b};
    invoices.total = 2;
    // The figures are invoiced, paid and outstanding: 100 + 50, 30 + 0 and 150 - 30. total equals
    // the number of items, so the page is complete and its own sums count.
    EXPECT_EQ(invoiceFigureTexts(&invoices, several), (QStringList{"€150.00", "€30.00", "€120.00"}));
    invoices.items[1].currency = "usd";
    EXPECT_EQ(invoiceFigureTexts(&invoices, several),
              (QStringList{QString::fromUtf8("€100.00\u00A0· $50.00"), QString::fromUtf8("€30.00\u00A0· $0.00"),
                           QString::fromUtf8("€70.00\u00A0· $50.00")}));
    invoices.totals = InvoiceTotals{150, 30, 120};
    invoices.total = 12;  // the totals also cover ten invoices on other pages
    EXPECT_EQ(invoiceFigureTexts(&invoices, several), (QStringList{several, several, several}));
    // total is still 12, yet with one currency on the page the totals are shown as sent, not the
    // sums of the two rows.
    invoices.items[1].currency = "eur";
    invoices.totals = InvoiceTotals{500, 100, 400};
    EXPECT_EQ(invoiceFigureTexts(&invoices, several), (QStringList{"€500.00", "€100.00", "€400.00"}));
    const InvoicePage empty;
    EXPECT_EQ(invoiceFigureTexts(&empty, several).first(), "$0.00");

    QuotePage quotes;
    for (const auto& [amount, status] : {std::pair{100.0, QuoteStatus::draft}, {50.0, QuoteStatus::sent}, {200.0, QuoteStatus::accepted},
                                         {70.0, QuoteStatus::declined}}) {
        PortalQuote q;
        q.currency = "USD";
        q.amount = amount;
        q.status = status;
        quotes.items.append(q);
    }
    quotes.total = 4;
    quotes.items[3].currency = "usd";  // the same currency in another case
    // The figures are quoted, accepted and pending: all four quotes add up to 420, the accepted
    // one gives 200, draft and sent give 150. The declined quote counts in the first figure alone.
    EXPECT_EQ(quoteFigureTexts(&quotes, several), (QStringList{"$420.00", "$200.00", "$150.00"}));
    quotes.items[3].currency = "gbp";
    // Only the quoted figure covers the pound quote.
    EXPECT_EQ(quoteFigureTexts(&quotes, several), (QStringList{QString::fromUtf8("$350.00\u00A0· £70.00"), "$200.00", "$150.00"}));
    // The 420 now sent mixes pounds into dollars. Since the page holds all four quotes, that
    // figure keeps its split per currency, while the other two, whose rows are all in dollars,
    // show one amount.
    quotes.totals = QuoteTotals{420, 200, 150};
    EXPECT_EQ(quoteFigureTexts(&quotes, several), (QStringList{QString::fromUtf8("$350.00\u00A0· £70.00"), "$200.00", "$150.00"}));
}

}  // namespace doc_parts_test
}  // namespace tallowen
