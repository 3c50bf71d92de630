// The quotes and invoices services: their readers against raw replies, and every call's request (method,
// path, ordered query, body bytes) against scripted replies, downloads and refusals included.
#include <gtest/gtest.h>

#include "core/network/http_types.h"
#include "core/utils/errors.h"
#include "features/portal/application/portal_quotes.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Parsed;

// Quotes and invoices are taken through three layers: readers that turn raw JSON into values,
// builders that turn queries and drafts into exact request text, and service calls that join both
// over a scripted transport. The two services share most rules, such as decoded entities, lenient
// numbers and fallbacks for unknown statuses, so their tests run in parallel and bring out the
// differences. Calls are awaited one at a time, and each needs its reply scripted beforehand. A
// reply with status 200 can still be a refusal, which has to surface as an exception.
const QString kQuotes = QStringLiteral("/api/v1/clients/portal/quotes");
const QString kInvoices = QStringLiteral("/api/v1/clients/portal/invoices");

TEST(PortalQuoteReader, FieldsFallbacksAndDecodedTexts) {
    // The first quote is complete, the second and third exercise the fallbacks, and the bare 3 is
    // no object and must vanish from the list.
    const Parsed reply(R"({"quotes": [
        {"id": 42, "quoteNumber": "Q-1 &amp; 2", "amount": "12.50", "currency": "EUR", "status": "sent",
         "projectName": "", "validUntil": "2026-03-05", "createdAt": "2026-01-02T10:00:00Z",
         "changeRequestNumber": "CR-1", "serviceName": "A &amp; B", "clientId": 7, "clientName": "Tom &amp; Jerry"},
        {"status": "Sent", "client": {"name": "Acme &amp; Co"}, "clientId": null, "amount": "lots"},
        {"status": "archived", "currency": null, "client": "Acme"},
        3
    ], "total": "12", "totals": {"totalQuoted": 10, "totalAccepted": "2.5", "totalPending": null}})");
    const QuotePage page = PortalQuotesApi::readPage(reply.root());
    ASSERT_EQ(page.items.size(), 3);
    const PortalQuote& q = page.items[0];
    EXPECT_EQ(q.id, "42");
    EXPECT_EQ(q.number, "Q-1 & 2");
    // Amounts may arrive as text: "12.50" gives 12.5. One that can't be read, like "lots" in the
    // second quote, gives 0 and does not fail the whole page.
    EXPECT_EQ(q.amount, 12.5);
    EXPECT_EQ(q.currency, "EUR");
    EXPECT_EQ(q.status, QuoteStatus::sent);
    // An empty project name counts as absent, not as an empty text.
    EXPECT_EQ(q.projectName, std::nullopt);
    // A date without a time means midnight in local time. The createdAt below ends in Z and is
    // therefore UTC, so the two expected values are built differently.
    EXPECT_EQ(q.validUntil, QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(q.createdAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(q.serviceName, QStringLiteral("A & B"));
    EXPECT_EQ(q.clientId, QStringLiteral("7"));
    EXPECT_EQ(q.clientName, "Tom & Jerry");
    // Status texts are matched exactly. "Sent" with a capital is as unknown as "archived", and
    // both fall back to draft.
    EXPECT_EQ(page.items[1].status, QuoteStatus::draft);
    // Without a clientName the name inside the client object is used. The third quote has a plain
    // text as its client, which offers no such name, so the result is empty.
    EXPECT_EQ(page.items[1].clientName, "Acme & Co");
    EXPECT_EQ(page.items[1].clientId, std::nullopt);
    EXPECT_EQ(page.items[1].amount, 0.0);
    // A missing currency and a null one, as in the third quote, both give the lowercase "usd".
    EXPECT_EQ(page.items[1].currency, "usd");
    EXPECT_EQ(page.items[2].status, QuoteStatus::draft);
    EXPECT_EQ(page.items[2].currency, "usd");
    EXPECT_EQ(page.items[2].clientName, "");
    EXPECT_EQ(page.total, 12) << "a count sent as a text is still the count";
    // Each sum is read leniently on its own: "2.5" is accepted as a number and null gives 0.
    EXPECT_EQ(page.totals, (QuoteTotals{10, 2.5, 0}));

    // A JSON number is rounded, so 12.5 gives 13, but a text has to be a whole number: "12.0"
    // gives 0. Blanks around the text and a hexadecimal prefix are accepted, so " 0x10 " gives 16.
    // Totals are present for any object, even an empty one, and absent for a list.
    const struct {
        const char* json;
        int total;
        bool totals;
    } pages[] = {
        {R"({"total": 12.5})", 13, false},     {R"({"total": "12.0", "totals": []})", 0, false},
        {R"({"total": " 0x10 "})", 16, false}, {R"({"total": null, "totals": {}})", 0, true},
    };
    for (const auto& p : pages) {
        const QuotePage read = PortalQuotesApi::readPage(Parsed(p.json).root());
        EXPECT_EQ(read.total, p.total) << p.json;
        EXPECT_EQ(read.totals.has_value(), p.totals) << p.json;
    }
}

TEST(PortalQuoteReader, DetailBlocksLinesAndStrictNothing) {
    // The quote's own fields lie at the top level, next to the blocks that only a detail has, so
    // one object feeds both the quote and the detail around it.
    const Parsed reply(R"({"id": "q1", "changeRequest": {"id": 5, "number": "CR-5", "title": "A &lt;b&gt;"},
        "client": {"address": "1 Road", "companyName": "Acme", "email": "a@b.c", "name": "Ann", "phone": "+1"},
        "createdBy": {"name": "Ada &amp; co"}, "notes": "<p>Hi &amp; bye</p>",
        "lineItems": [{"description": "Design &amp; build", "quantity": "2", "rate": 10, "amount": 20}, "x",
                      {"quantity": null}],
        "subtotal": 20, "taxRate": "7.5", "taxAmount": 1.5, "discountType": "fixed", "discountValue": 1,
        "discountAmount": "1"})");
    const QuoteDetail detail = PortalQuotesApi::readDetail(reply.root());
    EXPECT_EQ(detail.quote.id, "q1");
    EXPECT_EQ(detail.changeRequest, (DocumentChangeRequest{"5", "CR-5", "A <b>"}));
    EXPECT_EQ(detail.client, (DocumentClient{"1 Road", "Acme", "a@b.c", "Ann", "+1"}));
    EXPECT_EQ(detail.createdBy, QStringLiteral("Ada & co"));
    // The notes are HTML. Their entities are decoded but their tags are kept, so the value is
    // still markup and not plain text.
    EXPECT_EQ(detail.notes, "<p>Hi & bye</p>");
    // The values stand in the order amount, description, quantity, rate. The text "x" is dropped,
    // whereas an object without usable fields stays as a line of zeros, so a line is never lost
    // for having incomplete data.
    EXPECT_EQ(detail.lines, (QList<DocumentLineItem>{{20, "Design & build", 2, 10}, {0, "", 0, 0}}));
    EXPECT_EQ(detail.taxRate, 7.5);
    EXPECT_EQ(detail.discountType, DiscountType::fixed);
    EXPECT_EQ(detail.discountAmount, 1.0);

    // Texts stand where objects belong. The change request and the creator become absent, while
    // the client is not optional and becomes a default value with empty fields.
    const QuoteDetail bare = PortalQuotesApi::readDetail(Parsed(R"({"changeRequest": "CR-5", "createdBy": "Ada"})").root());
    EXPECT_EQ(bare.changeRequest, std::nullopt);
    EXPECT_EQ(bare.createdBy, std::nullopt);
    EXPECT_EQ(bare.client, DocumentClient());
    // A missing id reads as the text "null", so testing it for emptiness does not detect the gap.
    EXPECT_EQ(bare.quote.id, "null");
    // Percentage is the fallback when the reply names no discount type.
    EXPECT_EQ(bare.discountType, DiscountType::percentage);
}

TEST(PortalInvoiceReader, StatusesFlagsAndTheTextTotal) {
    // The status and the payment status are two independent fields, each with its own fallback.
    // The second invoice has an unknown value in both.
    const Parsed reply(R"({"invoices": [
        {"id": "i1", "invoiceNumber": "INV-1", "amount": 102.13, "status": "overdue", "paymentStatus": "partially_paid",
         "paidAmount": "40.5", "dueDate": "2026-02-01", "isOverdue": true, "client": {"name": "Acme"}},
        {"id": "i2", "status": "void", "paymentStatus": "partiallyPaid", "isOverdue": "true"},
        {"id": "i3", "status": "cancelled", "paymentStatus": "paid", "isOverdue": 1}
    ], "total": "12", "totals": {"totalInvoiced": 3, "totalPaid": 1, "totalOutstanding": "2"}})");
    const InvoicePage page = PortalInvoicesApi::readPage(reply.root());
    ASSERT_EQ(page.items.size(), 3);
    EXPECT_EQ(page.items[0].status, InvoiceStatus::overdue);
    EXPECT_EQ(page.items[0].payment, PaymentStatus::partiallyPaid);
    EXPECT_EQ(page.items[0].paidAmount, 40.5);
    EXPECT_EQ(page.items[0].clientName, "Acme");
    EXPECT_TRUE(page.items[0].isOverdue);
    // "void" is not a known status and falls back to draft, while the "cancelled" of the third
    // invoice is known.
    EXPECT_EQ(page.items[1].status, InvoiceStatus::draft);
    EXPECT_EQ(page.items[1].payment, PaymentStatus::unpaid) << "the name is no wire text";
    // Just a JSON true marks an invoice as overdue. The text "true" here and the number 1 in the
    // third invoice both read as false.
    EXPECT_FALSE(page.items[1].isOverdue);
    EXPECT_EQ(page.items[2].status, InvoiceStatus::cancelled);
    EXPECT_EQ(page.items[2].payment, PaymentStatus::paid);
    EXPECT_FALSE(page.items[2].isOverdue);
    EXPECT_EQ(page.total, 12);
    EXPECT_EQ(page.totals, (InvoiceTotals{3, 1, 2}));
    // The total follows the same rule as for quotes: a text with a decimal point gives 0, while a
    // fractional number is rounded.
    EXPECT_EQ(PortalInvoicesApi::readPage(Parsed(R"({"total": "12.0"})").root()).total, 0);
    EXPECT_EQ(PortalInvoicesApi::readPage(Parsed(R"({"total": 12.5})").root()).total, 13);

    // Line items are accepted under "data" here, whereas the quote detail above sends them as a
    // bare list.
    const InvoiceDetail detail = PortalInvoicesApi::readDetail(Parsed(R"({"id": 9, "sentAt": "2026-01-02T10:00:00Z",
        "paidAt": null, "updatedAt": "soon", "paymentProofUrl": "https://files/p.pdf?a=1&amp;b=2",
        "lineItems": {"data": [{"description": "x", "amount": 1}]}})").root());
    EXPECT_EQ(detail.invoice.id, "9");
    EXPECT_EQ(detail.sentAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(detail.paidAt, std::nullopt);
    // A text that is no date gives no value, the same result as the null in paidAt.
    EXPECT_EQ(detail.updatedAt, std::nullopt);
    // The link must be decoded too. Left as it came, its second parameter would be called "amp;b"
    // instead of "b".
    EXPECT_EQ(detail.paymentProofUrl, QStringLiteral("https://files/p.pdf?a=1&b=2"));
    EXPECT_EQ(detail.lines.size(), 1);
}

TEST(PortalDocumentQueries, KeysInOrderAndTheSortColumns) {
    // The sort key is the name used in the application and is translated to a column, here
    // validUntil to valid_until. The search is trimmed before it is sent.
    QuoteQuery quotes{.descending = true, .limit = 25, .page = 2, .search = "  web ", .sort = "validUntil",
                      .status = QStringLiteral("sent")};
    EXPECT_EQ(PortalQuotesApi::listQuery(quotes), HttpQuery({{"page", "2"}, {"limit", "25"}, {"search", "web"},
                                                             {"status", "sent"}, {"sortBy", "valid_until"},
                                                             {"sortOrder", "desc"}}));
    // A search of blanks is left out, and "project", which has no column of its own, sorts by
    // created_at. Page 1, limit 20 and ascending order are the defaults.
    quotes = QuoteQuery{.search = "   ", .sort = "project"};
    EXPECT_EQ(PortalQuotesApi::listQuery(quotes),
              HttpQuery({{"page", "1"}, {"limit", "20"}, {"sortBy", "created_at"}, {"sortOrder", "asc"}}));
    // With neither search nor status the query starts with page and limit, so index 2 is the sort
    // column. Another key placed ahead of sortBy would break this lookup. "due" is no quote column
    // and falls back to created_at.
    for (const auto& [key, field] : {std::pair{"quote", "quote_no"}, {"client", "client_name"}, {"amount", "amount"},
                                     {"issued", "created_at"}, {"due", "created_at"}}) {
        EXPECT_EQ(PortalQuotesApi::listQuery(QuoteQuery{.sort = key})[2].second, field) << key;
    }

    // The payment filter and the status are sent as wire texts, so partiallyPaid goes out as
    // partially_paid. The client id still has its blank at this stage, since the query holds raw
    // values. "payment" is no sort column and falls back.
    const InvoiceQuery invoices{.clientId = QStringLiteral("c 1"), .limit = 10, .page = 3, .payment = wireText(PaymentStatus::partiallyPaid),
                                .search = " x ", .sort = "payment", .status = wireText(InvoiceStatus::overdue)};
    EXPECT_EQ(PortalInvoicesApi::listQuery(invoices),
              HttpQuery({{"page", "3"}, {"limit", "10"}, {"search", "x"}, {"status", "overdue"},
                         {"paymentStatus", "partially_paid"}, {"clientId", "c 1"}, {"sortBy", "created_at"},
                         {"sortOrder", "asc"}}));
    // The same key can differ between the services: "due" has a column here, due_date, but not for
    // quotes.
    for (const auto& [key, field] : {std::pair{"invoice", "invoice_no"}, {"client", "client_name"},
                                     {"amount", "amount"}, {"issued", "created_at"}, {"due", "due_date"}}) {
        EXPECT_EQ(PortalInvoicesApi::listQuery(InvoiceQuery{.sort = key})[2].second, field) << key;
    }

    // Query records are keys: equal ones hash alike, any field makes another.
    EXPECT_EQ(qHash(QuoteQuery{.status = QString()}), qHash(QuoteQuery{.status = QString()}));
    // A status that is set to a null string differs from no status at all, because the optional
    // holds a value in one case and none in the other.
    EXPECT_NE(QuoteQuery{.status = QString()}, QuoteQuery{});
    // The same text in two different fields must not make the queries equal, or the two filters
    // would share one cached result.
    EXPECT_NE(InvoiceQuery{.payment = QStringLiteral("paid")}, InvoiceQuery{.status = QStringLiteral("paid")});
}

TEST(PortalDocumentBodies, QuoteAndInvoiceGolden) {
    QuoteDraft quote;
    quote.changeRequestId = QStringLiteral("cr1");
    quote.clientId = QStringLiteral("c1");
    quote.currency = QStringLiteral("EUR");
    quote.discountType = DiscountType::fixed;
    quote.discountValue = 5;
    // The description is trimmed when the body is built. The line amount is 3 x 33.333 = 99.999,
    // which rounds to 100.0 in the expected text, while the rate itself is sent unrounded.
    quote.lines = {{"  Design ", 3, 33.333}};
    quote.notes = QStringLiteral("<p>n</p>");
    quote.projectName = QStringLiteral("  Site ");
    quote.status = QuoteStatus::sent;
    quote.taxRate = 7.5;
    // A year below 1000 shows the padding: it must go out with four digits, as 0987-03-05.
    quote.validUntil = QDate(987, 3, 5);
    // The change request replaces the client: the draft has both, but clientId is not in the body.
    // Whole numbers are written with a decimal, such as 3.0 and 5.0, which a plain integer format
    // would not match.
    EXPECT_EQ(PortalQuotesApi::createBody(quote).toStdString(),
              R"({"changeRequestId":"cr1","projectName":"Site","currency":"EUR","validUntil":"0987-03-05",)"
              R"("notes":"<p>n</p>","status":"sent","lineItems":[{"description":"Design","quantity":3.0,)"
              R"("rate":33.333,"amount":100.0}],"taxRate":7.5,"discountType":"fixed","discountValue":5.0})");
    // Without a change request the client id takes its place at the front. The blank project name
    // leaves its key out, but a missing date is sent as null and an empty line list as [].
    quote.changeRequestId.reset();
    quote.projectName = QStringLiteral("  ");
    quote.validUntil.reset();
    quote.lines.clear();
    EXPECT_EQ(PortalQuotesApi::createBody(quote).toStdString(),
              R"({"clientId":"c1","currency":"EUR","validUntil":null,"notes":"<p>n</p>","status":"sent",)"
              R"("lineItems":[],"taxRate":7.5,"discountType":"fixed","discountValue":5.0})");
    // With neither a change request nor a client the key is left out altogether and not sent as
    // null.
    quote.clientId.reset();
    EXPECT_FALSE(PortalQuotesApi::createBody(quote).contains("clientId"));

    InvoiceDraft invoice;
    invoice.changeRequestId = QStringLiteral("cr1");
    invoice.clientId = QStringLiteral("c1");
    invoice.currency = QStringLiteral("usd");
    invoice.discountType = DiscountType::fixed;
    invoice.discountValue = 5;
    invoice.dueDate = QDate(2026, 2, 1);
    invoice.lines = {{" Design", 3, 33.333}};
    invoice.status = InvoiceStatus::sent;
    invoice.taxRate = 7.5;
    // The sums follow from one line: 3 x 33.333 rounds to a subtotal of 100.0, the fixed discount
    // takes off 5 and leaves 95, 7.5 percent tax on that is 7.125, sent as 7.13, and the amount is
    // 102.13. The tax is thus worked out after the discount. The closing brace is left off so that
    // the create body below can extend the same text.
    const std::string edit = R"({"amount":102.13,"currency":"usd","dueDate":"2026-02-01","notes":"",)"
                             R"("lineItems":[{"description":"Design","quantity":3.0,"rate":33.333,"amount":100.0}],)"
                             R"("taxRate":7.5,"taxAmount":7.13,"discountType":"fixed","discountValue":5.0,)"
                             R"("discountAmount":5.0,"subtotal":100.0)";
    EXPECT_EQ(PortalInvoicesApi::body(invoice).toStdString(), edit + "}") << "an edit keeps client, request and status";
    // Creating appends to the edit body. Again the change request wins, and the client id in the
    // draft is not sent.
    EXPECT_EQ(PortalInvoicesApi::createBody(invoice).toStdString(), edit + R"(,"changeRequestId":"cr1","status":"sent"})");
    // Without a change request the client id is sent just before the status, and the trimmed
    // project name moves to the very front, ahead of the amount.
    invoice.changeRequestId.reset();
    invoice.projectName = QStringLiteral(" Web ");
    EXPECT_TRUE(PortalInvoicesApi::createBody(invoice).startsWith(R"({"projectName":"Web","amount":102.13,)"));
    EXPECT_TRUE(PortalInvoicesApi::createBody(invoice).endsWith(R"("clientId":"c1","status":"sent"})"));

    // A payment without proof still sends the key, with null as its value.
    EXPECT_EQ(PortalInvoicesApi::paymentBody(PaymentStatus::partiallyPaid, 40.5, std::nullopt).toStdString(),
              R"({"paymentStatus":"partially_paid","paidAmount":40.5,"proof":null})");
    // The struct holds data, name and type in that order, while the body writes name, type and
    // data. The data goes out unchanged, including its data: prefix.
    const PaymentProof proof{"data:application/pdf;base64,JVBERg==", "proof.pdf", "application/pdf"};
    EXPECT_EQ(PortalInvoicesApi::paymentBody(PaymentStatus::paid, 100, proof).toStdString(),
              R"({"paymentStatus":"paid","paidAmount":100.0,"proof":{"fileName":"proof.pdf",)"
              R"("fileType":"application/pdf","fileData":"data:application/pdf;base64,JVBERg=="}})");
}

// The helpers get the services from the container, so the calls run with the same wiring as the
// providers and reach the scripted transport.
class PortalDocumentCalls : public test::PortalCalls {
protected:
    std::shared_ptr<PortalQuotesApi> quotes() { return container->read(portalQuotesApiProvider); }
    std::shared_ptr<PortalInvoicesApi> invoices() { return container->read(portalInvoicesApiProvider); }
};

TEST_F(PortalDocumentCalls, QuoteCallsPathsAndReplies) {
    answer("GET", kQuotes, R"({"quotes": [{"id": "q1"}], "total": 1})");
    const QuotePage page = test::waitFor(container->future(portalQuotesProvider(QuoteQuery{.page = 2})));
    EXPECT_EQ(page.items.size(), 1);
    // The page is the first query pair and goes out as text.
    EXPECT_EQ(sent("GET", kQuotes).query[0], std::pair(QStringLiteral("page"), QStringLiteral("2")));

    // The slash inside the id is escaped, so the id stays a single path segment.
    answer("GET", kQuotes + "/a%2Fb", R"({"id": "a/b", "quoteNumber": "Q-7"})");
    EXPECT_EQ(test::waitFor(container->future(portalQuoteProvider(QStringLiteral("a/b")))).quote.number, "Q-7");

    answer("POST", kQuotes, R"({"id": 17, "quoteNumber": "Q-17"})");
    EXPECT_EQ(test::waitFor(quotes()->create(QuoteDraft{})), (CreatedDocument{"17", "Q-17"}));

    answer("PUT", kQuotes + "/q%201/status");
    // A quote's status has its own path below the quote. An invoice's status, by contrast, is a
    // PUT on the invoice itself.
    test::waitFor(quotes()->setStatus("q 1", QuoteStatus::accepted));
    EXPECT_EQ(bodyOf("PUT", kQuotes + "/q%201/status"), R"({"status":"accepted"})");

    answer("DELETE", kQuotes + "/q1");
    test::waitFor(quotes()->remove("q1"));
    EXPECT_EQ(bodyOf("DELETE", kQuotes + "/q1"), "<none>");

    answer("POST", kQuotes + "/q1/duplicate", R"({"quoteNumber": "Q-2 &amp; copy"})");
    // Duplicating returns the number of the new document, with its entities decoded, and needs no
    // id in the reply.
    EXPECT_EQ(test::waitFor(quotes()->duplicate("q1")), "Q-2 & copy");
    EXPECT_EQ(bodyOf("POST", kQuotes + "/q1/duplicate"), "<none>");

    // A write the service refused fails.
    transport->on("PUT", kQuotes + "/q1/status", test::FakeReply::json(200, R"({"done": false, "message": "Locked"})"));
    // The HTTP status is 200, so the failure has to be recognised from "done": false in the body.
    EXPECT_THROW(test::waitFor(quotes()->setStatus("q1", QuoteStatus::sent)), RequestException);
}

TEST_F(PortalDocumentCalls, DownloadsAreBytesNeverCachedAndARefusalIsNoFile) {
    // The bytes above 0x7F are not valid UTF-8 here. They would be changed if the download passed
    // through a text conversion, so the comparison proves that it stays binary.
    const QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
    // Both services must behave alike, so the loop runs the same three replies through each and
    // picks the service by the start of the path.
    for (const QString& path : {kQuotes + "/q%2F1/download", kInvoices + "/q%2F1/download"}) {
        SCOPED_TRACE(path.toStdString());
        transport->on("GET", path, test::FakeReply::json(200, pdf));
        const QByteArray bytes = path.startsWith(kQuotes) ? test::waitFor(quotes()->download("q/1"))
                                                          : test::waitFor(invoices()->download("q/1"));
        EXPECT_EQ(bytes, pdf);
        EXPECT_TRUE(sent("GET", path).options.noCache);
        EXPECT_EQ(sent("GET", path).options.responseType, ResponseType::Bytes);
        // An empty body is a valid result of no bytes and does not throw.
        transport->on("GET", path, test::FakeReply::json(200, ""));
        const QByteArray none = path.startsWith(kQuotes) ? test::waitFor(quotes()->download("q/1"))
                                                         : test::waitFor(invoices()->download("q/1"));
        EXPECT_TRUE(none.isEmpty());
        // The refusal arrives as JSON with status 200 on a path that normally returns a file. It
        // must throw, or its text would be handed on as the content of the document.
        transport->on("GET", path, test::FakeReply::json(200, R"({"done": false, "message": "Not yours"})"));
        if (path.startsWith(kQuotes)) EXPECT_THROW(test::waitFor(quotes()->download("q/1")), RequestException);
        else EXPECT_THROW(test::waitFor(invoices()->download("q/1")), RequestException);
    }
}

TEST_F(PortalDocumentCalls, InvoiceCallsPathsAndBodies) {
    // The total comes from the reply and not from the length of the list, so an empty page can
    // still report 3.
    answer("GET", kInvoices, R"({"invoices": [], "total": "3"})");
    EXPECT_EQ(test::waitFor(container->future(portalInvoicesProvider(InvoiceQuery{}))).total, 3);
    answer("GET", kInvoices + "/i1", R"({"id": "i1", "paymentStatus": "paid"})");
    EXPECT_EQ(test::waitFor(container->future(portalInvoiceProvider(QStringLiteral("i1")))).invoice.payment,
              PaymentStatus::paid);

    answer("POST", kInvoices, R"({"id": "i9", "invoiceNumber": "INV-9"})");
    InvoiceDraft draft;
    draft.status = InvoiceStatus::sent;
    EXPECT_EQ(test::waitFor(invoices()->create(draft)), (CreatedDocument{"i9", "INV-9"}));
    // This one scripted reply serves both the update and the status change below, because both are
    // a PUT on the same path.
    answer("PUT", kInvoices + "/i1");
    test::waitFor(invoices()->update("i1", draft));
    // The draft carries the status sent, so this shows that an update leaves it out and an edit
    // can't change the status by accident.
    EXPECT_EQ(bodyOf("PUT", kInvoices + "/i1").find("status"), std::string::npos);
    test::waitFor(invoices()->setStatus("i1", InvoiceStatus::cancelled));
    // The status change sends that single field and none of the invoice's other values.
    EXPECT_EQ(bodyOf("PUT", kInvoices + "/i1"), R"({"status":"cancelled"})");

    answer("POST", kInvoices + "/i1/send");
    test::waitFor(invoices()->send("i1"));
    EXPECT_EQ(bodyOf("POST", kInvoices + "/i1/send"), "<none>");
    answer("PUT", kInvoices + "/i1/payment");
    // The proof argument is left out, which gives the same null in the body as passing no value.
    test::waitFor(invoices()->recordPayment("i1", PaymentStatus::paid, 102.13));
    EXPECT_EQ(bodyOf("PUT", kInvoices + "/i1/payment"), R"({"paymentStatus":"paid","paidAmount":102.13,"proof":null})");
    answer("DELETE", kInvoices + "/i1");
    test::waitFor(invoices()->remove("i1"));
    answer("POST", kInvoices + "/i1/duplicate", R"({"invoiceNumber": "INV-10"})");
    EXPECT_EQ(test::waitFor(invoices()->duplicate("i1")), "INV-10");

    // Replaces the reply scripted for the successful payment above, so the same call now meets a
    // refusal and must throw.
    transport->on("PUT", kInvoices + "/i1/payment", test::FakeReply::json(200, R"({"done": false, "message": "Closed"})"));
    EXPECT_THROW(test::waitFor(invoices()->recordPayment("i1", PaymentStatus::paid, 1)), RequestException);
}

}  // namespace
}  // namespace tallowen
