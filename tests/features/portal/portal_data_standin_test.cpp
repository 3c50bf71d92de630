// The portal's documents, requests and audit log against the stand-in: what the calls send and what the
// seeded portal answers, the figures of an invoice as the service stores them, a payment with its proof,
// the PDFs, a refusal that must never be saved as a file, and an invoice's one issue day on finance, the
// portal and in its PDF.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimeZone>

#include "core/network/api_call.h"
#include "core/network/network_providers.h"
#include "core/utils/calendar.h"
#include "core/utils/errors.h"
#include "features/finance/data/finance_api.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/application/portal_requests.h"
#include "tests/support/async_wait.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class PortalDataStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // GTEST_SKIP returns from SetUp and the test body is not run, so the container that is
        // still null here is not used.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    std::shared_ptr<PortalQuotesApi> quotes() { return container->read(portalQuotesApiProvider); }
    std::shared_ptr<PortalInvoicesApi> invoices() { return container->read(portalInvoicesApiProvider); }
    std::shared_ptr<PortalChangeRequestsApi> requests() { return container->read(portalChangeRequestsApiProvider); }
    std::shared_ptr<PortalApprovalsApi> approvals() { return container->read(portalApprovalsApiProvider); }

    // Declared before the container and therefore destroyed after it, since members go in reverse
    // order.
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(PortalDataStandinTest, AnInvoiceFromOneLineIsStoredWithTheFiguresInCents) {
    const QuotePage page = test::waitFor(quotes()->list(QuoteQuery{.limit = 50}));
    ASSERT_FALSE(page.items.isEmpty());
    InvoiceDraft draft;
    // The quote is just a source for a client that exists; nothing else of it goes into the
    // invoice.
    draft.clientId = page.items.first().clientId;
    draft.currency = QStringLiteral("usd");
    draft.discountType = DiscountType::fixed;
    draft.discountValue = 5;
    // 3 x 33.333 is 99.999, rounded to 100.00. Less the fixed 5 that leaves 95.00, and 7.5 % of it
    // is 7.125, rounded to 7.13, which makes 102.13. The tax is taken after the discount; on the
    // full 100.00 it would be 7.50.
    draft.lines = {{QStringLiteral(" Design "), 3, 33.333}};
    draft.status = InvoiceStatus::sent;
    draft.taxRate = 7.5;
    const CreatedDocument created = test::waitFor(invoices()->create(draft));
    EXPECT_TRUE(created.number.startsWith("INV-"));

    const QList<test::StandinRequest> sent = standin->requests("/api/v1/clients/portal/invoices", "POST");
    // Exactly one request, so the invoice was not posted twice, and sent[0] below is the one to
    // look at.
    ASSERT_EQ(sent.size(), 1);
    // The figures are looked for in the raw body, which shows that the client sends them already
    // rounded. "amount" occurs twice, 100.0 for the line and 102.13 for the invoice. The opening
    // quote in the pattern keeps "taxAmount" and "discountAmount" from matching it.
    for (const char* figure : {R"("amount":100.0})", R"("discountAmount":5.0)", R"("taxAmount":7.13)", R"("amount":102.13)",
                               R"("subtotal":100.0)"}) {
        EXPECT_TRUE(sent[0].body.contains(figure)) << figure << " in " << sent[0].body.toStdString();
    }
    const InvoiceDetail detail = test::waitFor(invoices()->get(created.id));
    // An exact comparison of doubles, which holds because the figure is rounded to cents. The
    // unrounded 95 + 7.125 = 102.125 would fail.
    EXPECT_EQ(detail.invoice.amount, 102.13);
    EXPECT_EQ(detail.invoice.status, InvoiceStatus::sent);
    EXPECT_EQ(detail.taxAmount, 7.13);
    // The amount of the line is rounded, but its price stays 33.333, and the spaces around the
    // description are gone. The amount comes first here, while a draft line starts with the
    // description.
    EXPECT_EQ(detail.lines, (QList<DocumentLineItem>{{100.0, "Design", 3, 33.333}}));
    EXPECT_EQ(detail.client.name, page.items.first().clientName);
}

TEST_F(PortalDataStandinTest, APartialPaymentWithAProofIsRecordedAndTheProofServed) {
    const InvoicePage page = test::waitFor(invoices()->list(InvoiceQuery{.payment = wireText(PaymentStatus::unpaid)}));
    ASSERT_FALSE(page.items.isEmpty());
    const PortalInvoice invoice = page.items.first();
    // A partial payment is capped at the invoice amount: for an invoice of 102.13, an entry of
    // 1021.30 gives 102.13.
    const double paid = resolvePaid(PaymentStatus::partiallyPaid, invoice.amount, invoice.amount * 10);
    EXPECT_EQ(paid, invoice.amount);
    const QByteArray proofBytes("%PDF-1.4 receipt");
    // The proof travels inside the request as a base64 data URL, together with its file name and
    // type.
    const PaymentProof proof{"data:application/pdf;base64," + QString::fromLatin1(proofBytes.toBase64()), "receipt.pdf",
                             "application/pdf"};
    test::waitFor(invoices()->recordPayment(invoice.id, PaymentStatus::partiallyPaid, 40.5, proof));

    const InvoiceDetail detail = test::waitFor(invoices()->get(invoice.id));
    EXPECT_EQ(detail.invoice.payment, PaymentStatus::partiallyPaid);
    EXPECT_EQ(detail.invoice.paidAmount, 40.5);
    ASSERT_TRUE(detail.paymentProofUrl);
    // Asks for the raw bytes, so that what is served can be compared with what was uploaded.
    RequestOptions bytes;
    bytes.responseType = ResponseType::Bytes;
    // Just the path of the proof's address is used, and the request goes through the container's
    // own HTTP client, as the API calls do.
    const HttpResponse served = test::waitFor(
        apiCall(container->read(dioProvider), "GET", QUrl(*detail.paymentProofUrl).path(), {}, std::nullopt, bytes));
    EXPECT_EQ(served.bytes(), proofBytes);

    // A paid amount below 0 is refused, and the refusal fails the call.
    EXPECT_THROW(test::waitFor(invoices()->recordPayment(invoice.id, PaymentStatus::partiallyPaid, -1)), RequestException);
}

TEST_F(PortalDataStandinTest, AQuotePdfDownloadsAndARefusedDownloadGivesNoFile) {
    const QuotePage page = test::waitFor(quotes()->list(QuoteQuery{.search = "Q-2001"}));
    // The search must find this one quote, since items[0] is used for the rest of the test.
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.total, 1);
    ASSERT_TRUE(page.totals);
    const QuoteDetail detail = test::waitFor(quotes()->get(page.items[0].id));
    // The service's own figures of 3 x 33.333, 5 off and 7.5 % tax.
    EXPECT_EQ(detail.subtotal, 100.0);
    // The same numbers as in the invoice test, where the client worked them out. Both sides have
    // to round alike: 99.999 to 100.00, then 7.125 to 7.13.
    EXPECT_EQ(detail.taxAmount, 7.13);
    EXPECT_EQ(detail.quote.amount, 102.13);
    EXPECT_EQ(detail.lines.first().description, "Design & prototyping");

    // Downloads once without a fault, so the failure further down can be put down to the planted
    // answer.
    const QByteArray pdf = test::waitFor(quotes()->download(page.items[0].id));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));

    test::StandinFault refused;
    refused.method = "GET";
    refused.path = "/api/v1/clients/portal/quotes/*/download";
    // The refusal comes with status 200, so the status doesn't give it away. The download has to
    // recognise it from the body, or the JSON would be returned as the PDF.
    refused.status = 200;
    refused.rawBody = R"({"done": false, "message": "This quote is locked"})";
    // An empty result means that the fault was not planted. The download would then succeed and
    // the test would fail for the wrong reason.
    ASSERT_FALSE(standin->addFault(refused).isEmpty());
    try {
        test::waitFor(quotes()->download(page.items[0].id));
        // Reached when the download returns instead of throwing.
        ADD_FAILURE() << "a refusal was taken as the file";
    } catch (const RequestException& e) {
        // The text of the service's refusal must arrive unchanged in the exception.
        EXPECT_EQ(e.message(), QStringLiteral("This quote is locked"));
    }
}

TEST_F(PortalDataStandinTest, QuoteStatusDuplicateAndDelete) {
    const QuotePage drafts = test::waitFor(quotes()->list(QuoteQuery{.status = wireText(QuoteStatus::draft)}));
    ASSERT_FALSE(drafts.items.isEmpty());
    const QString id = drafts.items[0].id;
    test::waitFor(quotes()->setStatus(id, QuoteStatus::sent));
    EXPECT_EQ(test::waitFor(quotes()->get(id)).quote.status, QuoteStatus::sent);
    // The result is the number of the copy, not its id. The original has already been sent at this
    // point.
    const QString copy = test::waitFor(quotes()->duplicate(id));
    EXPECT_TRUE(copy.startsWith("Q-"));
    test::waitFor(quotes()->remove(id));
    // Reading a deleted quote gives the exception for something not found, not just a failed call.
    EXPECT_THROW(test::waitFor(quotes()->get(id)), NotFoundException);
}

TEST_F(PortalDataStandinTest, ChangeRequestsMoveThroughReviewAndBecomeTasks) {
    const ChangeRequestPage page = test::waitFor(requests()->list(
        ChangeRequestQuery{.limit = 50, .statuses = {wireText(ChangeRequestStatus::submitted)}}));
    ASSERT_FALSE(page.items.isEmpty());
    EXPECT_GT(page.stats.needsReview, 0);
    const QString id = page.items[0].id;
    test::waitFor(requests()->act(id, ChangeRequestAction::startReview));
    // Rejecting needs a reply: the service refuses and the call fails.
    EXPECT_THROW(test::waitFor(requests()->act(id, ChangeRequestAction::reject)), RequestException);
    // The refused rejection has left the request open, so it can still be approved. The second
    // figure of the estimate comes back as the hours.
    test::waitFor(requests()->act(id, ChangeRequestAction::approve,
                                  {.response = QStringLiteral("Go ahead"), .estimate = ChangeRequestEstimate{950, 10}}));
    const PortalChangeRequest approved = test::waitFor(requests()->get(id));
    EXPECT_EQ(approved.status, ChangeRequestStatus::approved);
    EXPECT_EQ(approved.estimateHours, 10.0);
    EXPECT_EQ(approved.response, "Go ahead");
    // The reply also ends the conversation as a message from the staff's side.
    EXPECT_FALSE(approved.messages.last().fromClient);

    const QList<PortalRef> staff = test::waitFor(requests()->staff());
    ASSERT_FALSE(staff.isEmpty());
    test::waitFor(requests()->update(id, {.assigneeId = staff[0].id, .internalAssessment = QStringLiteral("Small")}));
    // Compares the whole reference, so the name of the assignee has to agree with the staff list
    // as well as the id.
    EXPECT_EQ(test::waitFor(requests()->get(id)).assignee, staff[0]);

    const QList<LinkableTask> tasks = test::waitFor(requests()->linkableTasks(approved.projectId));
    ASSERT_FALSE(tasks.isEmpty());
    // The result is the key of the task, and the request must carry the same key when it is read
    // again.
    const QString key = test::waitFor(requests()->convert(id, staff[0].id, true, std::nullopt, QStringLiteral("Dark mode")));
    EXPECT_FALSE(key.isEmpty());
    const PortalChangeRequest converted = test::waitFor(requests()->get(id));
    EXPECT_EQ(converted.linkedWork->taskKey, key);
    EXPECT_FALSE(converted.linkedWork->linked);
    // Converting moves the request on from approved by itself; no act call is made for it.
    EXPECT_EQ(converted.status, ChangeRequestStatus::inProgress);

    // Goes through the provider for the client's organization instead of the API object. The
    // request has been approved, estimated and converted by now, and has to be among those that
    // can be billed.
    const auto billable = test::waitFor(container->future(portalBillableChangeRequestsProvider(converted.organizationId)));
    EXPECT_TRUE(std::any_of(billable.begin(), billable.end(), [&](const BillableChangeRequest& b) { return b.id == id; }));
}

TEST_F(PortalDataStandinTest, ApprovalsAreCreatedSentAndResubmittedAsTheNextRevision) {
    const ApprovalPage page = test::waitFor(approvals()->list(ApprovalQuery{.limit = 50}));
    ASSERT_FALSE(page.items.isEmpty());
    // The exact count holds for the seeded data, and is read before this test creates anything.
    EXPECT_EQ(page.stats.overdue, 2);
    const PortalApproval first = page.items[0];
    // The approvers and items offered depend on the project, so the new request below uses the
    // same one.
    const ApprovalOptions options = test::waitFor(approvals()->options(first.projectId));
    ASSERT_FALSE(options.approvers.isEmpty());
    ASSERT_FALSE(options.items.isEmpty());
    EXPECT_GT(options.hidden, 0);

    // Gives back the reference number and not the id, which is why the draft is then searched for
    // by that number.
    const QString refNo = test::waitFor(approvals()->create({options.approvers[0].id}, QDate(2026, 3, 5), "",
                                                            {.name = QStringLiteral("Launch copy")}, first.projectId, false,
                                                            QStringLiteral("Launch copy")));
    EXPECT_TRUE(refNo.startsWith("APR-"));
    const ApprovalPage drafts = test::waitFor(approvals()->list(ApprovalQuery{.search = refNo}));
    ASSERT_EQ(drafts.items.size(), 1);
    const PortalApproval draft = drafts.items[0];
    EXPECT_EQ(draft.status, ApprovalStatus::draft);
    // The linked item was given a name and no type, which makes it a freeform one.
    EXPECT_EQ(draft.linked.type, ApprovalLinkType::freeform);
    test::waitFor(approvals()->update(draft.id, {options.approvers[0].id}, std::nullopt, QStringLiteral("<p>v1</p>"),
                                      QStringLiteral("Launch copy v1"), std::nullopt, QStringLiteral("Launch copy")));
    test::waitFor(approvals()->send(draft.id));
    // Sending is what moves the draft to awaiting.
    EXPECT_EQ(test::waitFor(approvals()->get(draft.id)).status, ApprovalStatus::awaiting);
    // Only a decided request is resubmitted.
    EXPECT_THROW(test::waitFor(approvals()->resubmit(draft.id)), RequestException);
    test::waitFor(approvals()->cancel(draft.id));
    // Neither call returns anything to check; a refusal of the cancellation or the removal would
    // throw and fail the test.
    test::waitFor(approvals()->remove(draft.id));

    const ApprovalPage changes = test::waitFor(
        approvals()->list(ApprovalQuery{.statuses = {wireText(ApprovalStatus::changesRequested)}}));
    ASSERT_EQ(changes.items.size(), 1);
    // Kept as it was before the resubmission, to compare the revisions with below.
    const PortalApproval asked = changes.items[0];
    test::waitFor(approvals()->resubmit(asked.id, QStringLiteral("<p>Larger targets</p>")));
    const PortalApproval resubmitted = test::waitFor(approvals()->get(asked.id));
    EXPECT_EQ(resubmitted.status, ApprovalStatus::awaiting);
    // A request at revision 1 with no earlier ones would come back as revision 2 with one earlier
    // revision.
    EXPECT_EQ(resubmitted.revision, asked.revision + 1);
    EXPECT_EQ(resubmitted.earlierRevisions.size(), asked.earlierRevisions.size() + 1);
    // The text given with the resubmission becomes the description of the linked item, markup
    // included.
    EXPECT_EQ(resubmitted.linked.description, QStringLiteral("<p>Larger targets</p>"));
    EXPECT_TRUE(resubmitted.decision) << "the previous decision is kept";
}

TEST_F(PortalDataStandinTest, TheAuditLogFiltersAndExports) {
    const auto api = container->read(portalAuditApiProvider);
    const AuditPage all = test::waitFor(api->list(AuditQuery{.limit = 5}));
    EXPECT_EQ(all.items.size(), 5);
    EXPECT_GT(all.total, 5);
    const AuditPage files = test::waitFor(api->list(AuditQuery{.types = {"file"}}));
    ASSERT_FALSE(files.items.isEmpty());
    // The service filters by its own type name and the client derives the part from the entry.
    // Both have to agree on what a file entry is.
    for (const AuditEntry& entry : files.items) EXPECT_EQ(parseAuditTarget(entry).first().part, AuditPart::file);
    const AuditPage clients = test::waitFor(api->list(AuditQuery{.sides = {"client"}}));
    for (const AuditEntry& entry : clients.items) EXPECT_TRUE(entry.isClient);

    const QByteArray everything = test::waitFor(api->exportCsv());
    EXPECT_TRUE(everything.startsWith("When,Who,"));
    // One line for the header and one for each entry, the last one ended as well: 40 entries give
    // 41 line breaks. A line break inside a field would upset the count.
    EXPECT_EQ(everything.count('\n'), all.total + 1);
    // Page 9 is passed on purpose. If it were applied, the export would not hold all the client
    // entries counted above.
    const QByteArray some = test::waitFor(api->exportCsv(AuditQuery{.page = 9, .sides = {"client"}}));
    EXPECT_EQ(some.count('\n'), clients.total + 1) << "an export takes no page";
    // The last recorded export is the filtered one, and the page must be missing from the request
    // itself.
    EXPECT_FALSE(standin->requests("/api/v1/clients/portal/v2/audit/export").last().query.contains("page"));
}

// The lines of text of a PDF the stand-in wrote (uncompressed, each line one text array of hex strings).
QStringList pdfLines(const QByteArray& pdf) {
    QStringList lines;
    // TJ is the PDF operator that shows an array of strings, with numbers between them that shift
    // the position. The capture is what stands between the brackets.
    static const QRegularExpression array(QStringLiteral("\\[([^\\]]*)\\] TJ"));
    static const QRegularExpression hex(QStringLiteral("<([0-9a-fA-F]*)>"));
    // Latin-1 maps each byte to one character, so binary parts of the file can't break the
    // conversion.
    const QString text = QString::fromLatin1(pdf);
    for (auto it = array.globalMatch(text); it.hasNext();) {
        QString line;
        // Joins the hex strings of one array and passes over the numbers between them: [<4475> 10
        // <65>] TJ gives "Due".
        for (auto piece = hex.globalMatch(it.next().captured(1)); piece.hasNext();)
            line += QString::fromLatin1(QByteArray::fromHex(piece.next().captured(1).toLatin1()));
        lines << line;
    }
    return lines;
}

// An invoice made at 23:30 UTC on the 14th by a person in Berlin, whose computer and account both say it is the
// 15th, and sent two days later: its issue day is the day it was made, the 15th, on the finance list, the portal's
// list and page and in its PDF (once the finance list gave the day it was sent and the PDF the UTC day).
TEST_F(PortalDataStandinTest, AnInvoiceHasOneIssueDayOnFinanceThePortalAndItsPdf) {
    // Has to be in place before the first date is worked out, as the local day depends on it. In
    // January Berlin is an hour ahead of UTC, so 23:30 on the 14th is 00:30 on the 15th there.
    test::ScopedTimeZone zone("Europe/Berlin");
    ASSERT_TRUE(standin->setClock(QDateTime(QDate(2026, 1, 14), QTime(23, 30), QTimeZone::utc())));
    const QuotePage quotesPage = test::waitFor(quotes()->list(QuoteQuery{.limit = 50}));
    ASSERT_FALSE(quotesPage.items.isEmpty());
    InvoiceDraft draft;
    draft.clientId = quotesPage.items.first().clientId;
    draft.currency = QStringLiteral("eur");
    draft.dueDate = QDate(2026, 2, 14);
    draft.lines = {{QStringLiteral("Late work"), 1, 100}};
    const CreatedDocument created = test::waitFor(invoices()->create(draft));
    // Two days in milliseconds. The invoice is sent on the 17th in Berlin, so the three possible
    // days differ: 14 in UTC, 15 when made, 17 when sent.
    ASSERT_TRUE(standin->advanceClock(2 * 24 * 3600 * 1000));
    test::waitFor(invoices()->send(created.id));

    const QDate issued(2026, 1, 15);
    const InvoiceDetail detail = test::waitFor(invoices()->get(created.id));
    ASSERT_TRUE(detail.invoice.createdAt);
    // The creation time is a moment, and becomes a day through the local time zone.
    EXPECT_EQ(localDate(*detail.invoice.createdAt), issued);  // the invoice page's "Invoice date"
    ASSERT_TRUE(detail.invoice.dueDate);
    EXPECT_EQ(localDate(*detail.invoice.dueDate), QDate(2026, 2, 14));

    const InvoicePage portal = test::waitFor(invoices()->list(InvoiceQuery{.limit = 100, .search = created.number}));
    ASSERT_EQ(portal.items.size(), 1);
    ASSERT_TRUE(portal.items[0].createdAt);
    EXPECT_EQ(localDate(*portal.items[0].createdAt), issued);  // Clients > Invoices, "Issued"

    const FinanceInvoices finance = test::waitFor(container->read(financeApiProvider)->invoices(1, 100));
    // The finance list is not searched by number on the service, so the row is picked from its
    // first 100 invoices.
    const auto row = std::find_if(finance.rows.cbegin(), finance.rows.cend(),
                                  [&](const FinanceInvoiceRow& r) { return r->number == created.number; });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(row, finance.rows.cend());
    ASSERT_TRUE((*row)->issuedAt);
    // Finance takes the day straight from the value without localDate, and must still arrive at
    // the 15th.
    EXPECT_EQ((*row)->issuedAt->date(), issued);  // Finance > Invoices, "Issued"
    EXPECT_EQ((*row)->dueDate, QDate(2026, 2, 14));

    const QStringList pdf = pdfLines(test::waitFor(invoices()->download(created.id)));
    // contains on a string list matches a whole line, so the text has to be exactly this. On a
    // failure all the lines read are printed.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Date: 2026-01-15"))) << pdf.join(u'|').toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Due: 2026-02-14"))) << pdf.join(u'|').toStdString();
}

}  // namespace
}  // namespace tallowen
