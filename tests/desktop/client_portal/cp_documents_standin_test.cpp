// Quotes and invoices in the whole application over the stand-in: what a quote made from a change request
// sends and where the editor goes afterwards (also when the PDF fails), the saved PDF's name, an invoice
// edited (copied once, stored rates as typed texts, no status sent, its own number on the paper), the
// invoices list's queries (filters back to page 1, one client's list embedded), Unpaid at once, the payment
// dialog's proof (types, the size limit checked before reading) and the invoice page's buttons by status and
// payment. Renders both lists, a quote, invoices, both editors, both papers and the payment dialog, light and
// dark, English and German (PNG).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/documents/document_editor.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/documents/invoice_page.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/documents/paper_preview.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/pages/client_portal/documents/quote_page.h"
#include "desktop/pages/client_portal/documents/quote_list_page.h"
#include "desktop/utils/desk_export.h"
#include "features/portal/application/portal_quotes.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/keyboard.h"

namespace tallowen {
namespace documents_test {

using render::ScreenSession;

// Seeded ids (stand-in: the stable id of a kind and a number).
const QString kPartlyPaid = QStringLiteral("ece6a4e1-3706-4f53-be5f-8e56a2edcf01");  // INV-1001
// The partly paid invoice and these two cover the cases the invoice page tells apart: a draft can
// be deleted, sent and have a payment recorded, a partly paid one can just take a further payment,
// and a paid one allows none of these.
const QString kDraft = QStringLiteral("a27709d8-e8bd-4ca8-a190-5d0b56f24b20");       // INV-1002
const QString kPaid = QStringLiteral("80c8c485-70cc-4381-96c3-3bab27b3bf5a");        // INV-1004
const QString kQuote = QStringLiteral("6a800836-6fb0-4b5b-8ad2-0f272cafc199");       // Q-2002

// Parsing with exceptions off turns a malformed body into a discarded value. contains() is false
// on it, so a check that a key is absent passes too; pair it with one that reads a key that must
// be there.
nlohmann::json jsonOf(const QByteArray& body) {
    return nlohmann::json::parse(body.toStdString(), nullptr, false);
}

class CpDocuments : public render::StandinScreenTest {
protected:
    // The save dialog is replaced through a free function, so the replacement outlasts the test
    // that set it. The one set below captures a local string by reference, and a later call would
    // write to a dead variable.
    void TearDown() override { setDeskSaveDialog({}); }

    // Finds the shown page and lets the session settle before handing it out. The result can be
    // null, so check it before use. Fetch the page again after a go(): the earlier pointer belongs
    // to the page that was left.
    template <class Page>
    Page* page(ScreenSession& session) {
        Page* found = shownWidget<Page>(session);
        session.settle();
        return found;
    }
    static void type(TlTextField* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    static QString location(ScreenSession& session) {
        return session.container().read(deskRouterProvider)->location();
    }
    // The path may hold * in place of an id. The list covers the requests since the last
    // clearRequests, so tests clear it just before the step they count.
    QList<test::StandinRequest> sent(const char* method, const QString& path) {
        return standin->requests(path, method);
    }
    // Looks in the page's header alone, so a button of the same name in the body is not counted.
    // Without a header the list is empty.
    static QStringList buttonTexts(QWidget* root) {
        QStringList texts;
        if (auto* header = root->findChild<DeskFinHeader*>())
            for (TlButton* button : header->findChildren<TlButton*>()) texts.append(button->text());
        return texts;
    }
};

TEST_F(CpDocuments, AQuoteFromARequestSendsOnlyTheRequestAndUsableLinesAndLeavesAlsoWhenThePdfFails) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/quotes/create")});
    auto* first = page<DeskCpQuoteCreatePage>(*session);
    ASSERT_NE(first, nullptr);
    // The menu fills some time after the page is shown. Option 0 is passed over here, so there
    // must be a second one before at(1) may be read.
    ASSERT_TRUE(waitRounds(*session, [&] { return first->requestMenu()->options().size() > 1; }, 500));
    const TlComboOption request = first->requestMenu()->options().at(1);
    // The label is split at the first separator and all that follows is taken, so a title with a
    // separator of its own stays whole.
    const QString title = request.label.section(QStringLiteral(" · "), 1);

    session->go(QStringLiteral("/client-portal/quotes/create?changeRequestId=") + request.value);
    auto* editor = page<DeskCpQuoteCreatePage>(*session);
    ASSERT_NE(editor, nullptr);
    // The title in the project field is the sign that the request has loaded and filled the form.
    // The request also decides the client, which is why the client menu is hidden and the name
    // stands as text.
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->projectField()->text() == title; }, 500));
    ASSERT_EQ(editor->lineItems()->rows().size(), 1);
    EXPECT_EQ(editor->lineItems()->rows().first().description->text(), title);
    EXPECT_TRUE(editor->clientMenu()->isHidden());
    EXPECT_NE(editor->clientName()->text(), "—");

    type(editor->lineItems()->rows().first().rate, "0.125");
    editor->lineItems()->addRow();
    type(editor->lineItems()->rows().at(1).rate, "50");  // an amount without a description: neither shown nor sent
    session->settle();
    // 1 × 0.125 rounds to 0.13. Had the 50 without a description counted, the total would be
    // 50.13.
    EXPECT_EQ(editor->totals().total, 0.13);

    standin->clearRequests();
    // The fault hits the download that follows the POST, so the quote exists by then. The editor
    // must still leave: staying would invite a second save and with it a second quote.
    standin->addFault({.method = "GET", .path = "/api/v1/clients/portal/quotes/*/download", .status = 500});
    // save(true) creates the quote as sent and asks for its PDF; save(false), used for the
    // invoices below, stores a draft.
    editor->save(true);
    ASSERT_TRUE(waitRounds(*session, [&] { return location(*session).startsWith("/client-portal/change-requests/"); }, 500));
    EXPECT_EQ(location(*session), QStringLiteral("/client-portal/change-requests/") + request.value);
    const QList<test::StandinRequest> posts = sent("POST", QStringLiteral("/api/v1/clients/portal/quotes"));
    ASSERT_EQ(posts.size(), 1);
    const nlohmann::json body = jsonOf(posts.first().body);
    // The client is left out because the request stands for it. The line's amount goes out rounded
    // to 0.13, as the totals showed it, and not as the raw 0.125.
    EXPECT_FALSE(body.contains("clientId"));
    EXPECT_EQ(body["changeRequestId"], request.value.toStdString());
    EXPECT_EQ(body["status"], "sent");
    ASSERT_EQ(body["lineItems"].size(), 1u);
    EXPECT_EQ(body["lineItems"][0]["amount"], 0.13);
    EXPECT_EQ(body["lineItems"][0]["description"], title.toStdString());
    EXPECT_EQ(sent("GET", QStringLiteral("/api/v1/clients/portal/quotes/*/download")).size(), 1);

    // Again without the fault: the PDF is offered under the number and the day.
    QString offered;
    // Answers like a user who cancels: it notes the offered name and returns no path, so there is
    // nowhere to write a file.
    setDeskSaveDialog([&](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered = fileName;
        co_return std::nullopt;
    });
    session->go(QStringLiteral("/client-portal/quotes/create?changeRequestId=") + request.value);
    editor = page<DeskCpQuoteCreatePage>(*session);
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->projectField()->text() == title; }, 500));
    type(editor->lineItems()->rows().first().rate, "40");
    editor->save(true);
    ASSERT_TRUE(waitRounds(*session, [&] { return location(*session).startsWith("/client-portal/change-requests/"); }, 500));
    // The name is the quote's number, then year, month and day. The dialog must have been asked by
    // the time the editor has left.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Q-\\d+-\\d{4}-\\d{2}-\\d{2}\\.pdf$")).match(offered).hasMatch()) << qPrintable(offered);
}

// A quote made and a payment recorded with the keys alone: Tab reaches each field and button in turn,
// typing filters the client list and Return takes the client, arrows choose the payment's status, and Space
// on the buttons saves; the requests sent carry what was typed.
TEST_F(CpDocuments, AQuoteAndAPaymentByTheKeysAlone) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/quotes/create")});
    auto* editor = page<DeskCpQuoteCreatePage>(*session);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitRounds(*session, [&] { return !editor->clientMenu()->options().isEmpty(); }, 500));
    // Key presses go to the focus widget of the active window. Offscreen there is no user to
    // activate one, so it is done by hand.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    const TlComboOption client = editor->clientMenu()->options().first();
    standin->clearRequests();
    ASSERT_TRUE(test::tabTo(editor->clientMenu(), 80));
    // The first five letters narrow the list and Return takes the entry. The check then compares
    // the client's value, not the text shown for it.
    test::type(client.label.left(5));
    test::press(Qt::Key_Return);
    session->settle();
    EXPECT_EQ(editor->clientMenu()->current(), client.value);
    const DeskCpLineItems::Row line = editor->lineItems()->rows().first();
    ASSERT_TRUE(test::tabTo(line.description, 80));
    test::type(QStringLiteral("Design"));
    ASSERT_TRUE(test::tabTo(line.rate));
    test::type(QStringLiteral("120"));
    ASSERT_TRUE(test::tabTo(editor->footerButtons().at(1), 80));  // Save draft
    test::press(Qt::Key_Space);
    ASSERT_TRUE(waitRounds(*session, [&] { return !sent("POST", QStringLiteral("/api/v1/clients/portal/quotes")).isEmpty(); }, 500));
    const nlohmann::json quote = jsonOf(sent("POST", QStringLiteral("/api/v1/clients/portal/quotes")).first().body);
    EXPECT_EQ(quote["clientId"], client.value.toStdString());
    ASSERT_EQ(quote["lineItems"].size(), 1u);
    EXPECT_EQ(quote["lineItems"][0]["description"], "Design");
    // The quantity was not touched and stays at 1, so the amount is 1 × 120.
    EXPECT_EQ(quote["lineItems"][0]["amount"], 120);

    session->go(QStringLiteral("/client-portal/invoices/") + kDraft);
    auto* invoicePage = page<DeskCpInvoicePage>(*session);
    ASSERT_NE(invoicePage, nullptr);
    ASSERT_TRUE(waitRounds(*session, [&] { return invoicePage->shown().has_value(); }, 500));
    TlButton* record = nullptr;
    // The header's buttons are told apart by their text. If none matches, record stays null and
    // the ASSERT stops the test before any key is pressed on it.
    for (TlButton* button : invoicePage->findChild<DeskFinHeader*>()->findChildren<TlButton*>())
        if (button->text() == u"Record payment") record = button;
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(test::tabTo(record, 80));
    test::press(Qt::Key_Space);
    session->settle();
    auto* form = inTop<DeskCpPaymentForm>(*session);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget())) << "the dialog opens with the focus in it";
    ASSERT_TRUE(test::tabTo(form->findChild<TlSegmented*>(), 10));
    test::press(Qt::Key_Right);  // Partially paid
    EXPECT_EQ(form->status(), PaymentStatus::partiallyPaid);
    ASSERT_TRUE(test::tabTo(form->paidField(), 10));
    test::type(QStringLiteral("25"));
    ASSERT_TRUE(test::tabTo(form->actions().at(1), 10));
    test::press(Qt::Key_Space);
    ASSERT_TRUE(waitRounds(*session, [&] { return !sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/*/payment")).isEmpty(); }, 500));
    const nlohmann::json payment = jsonOf(sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/*/payment")).first().body);
    EXPECT_EQ(payment["paymentStatus"], "partially_paid");
    EXPECT_EQ(payment["paidAmount"], 25);
}

TEST_F(CpDocuments, SavingChecksTheClientTheLinesAndDiscountAndTaxTextsBeforeSendingAnything) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices/create")});
    auto* editor = page<DeskCpInvoiceEditPage>(*session);
    ASSERT_NE(editor, nullptr);
    // An invoice's lines are titled its items, not a quote's.
    QStringList titles;
    for (const TlLabel* label : editor->findChildren<TlLabel*>()) titles << label->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Items")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Quote items")));
    standin->clearRequests();
    // Three saves are tried, and each gets one check further: no client, a client without a usable
    // line, then a discount that does not read. All must stop before the POST, which is looked for
    // after the last.
    editor->save(false);  // no client
    ASSERT_TRUE(waitRounds(*session, [&] { return !editor->clientMenu()->options().isEmpty(); }, 500));
    editor->chooseClient(editor->clientMenu()->options().first().value);
    editor->save(false);  // no usable line
    type(editor->lineItems()->rows().first().description, "Design");
    type(editor->lineItems()->rows().first().rate, "100");
    editor->discountField()->setText("1.2.3");  // pasted: the filter lets it through, the reader does not
    editor->save(false);
    // Settling gives a request sent by mistake the time to arrive; without it the empty list
    // checked below would prove little.
    session->settle();
    EXPECT_FALSE(editor->discountField()->errorText().isEmpty());
    EXPECT_TRUE(sent("POST", QStringLiteral("/api/v1/clients/portal/invoices")).isEmpty());

    type(editor->discountField(), "10");
    type(editor->taxField(), "7,5");
    editor->save(false);
    ASSERT_TRUE(waitRounds(*session, [&] { return location(*session) == "/client-portal/invoices"; }, 500));
    const QList<test::StandinRequest> posts = sent("POST", QStringLiteral("/api/v1/clients/portal/invoices"));
    ASSERT_EQ(posts.size(), 1);
    const nlohmann::json body = jsonOf(posts.first().body);
    EXPECT_EQ(body["discountValue"], 10);
    // Typed as 7,5 and sent as a number: the marks of the language stay in the field.
    EXPECT_EQ(body["taxRate"], 7.5);
    EXPECT_EQ(body["status"], "draft");
    EXPECT_EQ(body["amount"], 96.75);  // 100 - 10 + 7.5 % of 90, as the box showed
}

TEST_F(CpDocuments, EditingCopiesTheInvoiceOncePreviewsItUnderItsNumberAndSendsNoStatus) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices/") + kDraft + QStringLiteral("/edit")});
    auto* editor = page<DeskCpInvoiceEditPage>(*session);
    ASSERT_NE(editor, nullptr);
    // The form is built once the invoice has loaded. Until then taxField() is null and its text
    // must not be read.
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->taxField() != nullptr; }, 500));
    EXPECT_EQ(editor->taxField()->text(), "10.0");
    EXPECT_EQ(editor->discountField()->text(), "43.64");
    EXPECT_EQ(editor->projectField()->text(), "Tallowen Launch");  // the client's project
    EXPECT_EQ(editor->clientName()->text(), "Northwind Traders");
    EXPECT_EQ(editor->footerButtons().size(), 2);
    const PaperDoc paper = editor->paperDoc();
    EXPECT_EQ(paper.number, QStringLiteral("INV-1002"));
    EXPECT_EQ(paper.statusLabel, "Draft");

    type(editor->projectField(), "Tallowen Launch, phase 2");
    // The project name was changed first, so a form filled again from the reloaded invoice would
    // give itself away by losing the added words.
    session->container().invalidate(*portalInvoiceProvider(kDraft));  // a reload does not touch the form
    session->settle();
    EXPECT_EQ(editor->projectField()->text(), "Tallowen Launch, phase 2");

    standin->clearRequests();
    editor->save(false);
    ASSERT_TRUE(waitRounds(*session, [&] { return location(*session) == QStringLiteral("/client-portal/invoices/") + kDraft; }, 500));
    const QList<test::StandinRequest> puts = sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/") + kDraft);
    ASSERT_EQ(puts.size(), 1);
    const nlohmann::json body = jsonOf(puts.first().body);
    // Leaving the status out keeps an edit from changing where the invoice stands, and the client
    // is not sent for a change either.
    EXPECT_FALSE(body.contains("status"));
    EXPECT_FALSE(body.contains("clientId"));
    EXPECT_EQ(body["projectName"], "Tallowen Launch, phase 2");
    EXPECT_EQ(body["taxRate"], 10);

    // A sent invoice is previewed under its own state.
    session->go(QStringLiteral("/client-portal/invoices/") + kPartlyPaid + QStringLiteral("/edit"));
    editor = page<DeskCpInvoiceEditPage>(*session);
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->taxField() != nullptr; }, 500));
    EXPECT_EQ(editor->paperDoc().statusLabel, "Sent");
    // A stored 0 is shown without a decimal, unlike the 10.0 of the draft.
    EXPECT_EQ(editor->taxField()->text(), "0");
}

TEST_F(CpDocuments, TotalsOverSeveralCurrenciesCarryNoOneSymbol) {
    // Picks the card by its caption and skips hidden ones. The text is empty when there is no such
    // card, which is not the same as the dash shown before the figures arrive.
    const auto figure = [](ScreenSession& session, const QString& caption) {
        for (DeskKpiCard* card : session.window()->findChildren<DeskKpiCard*>())
            if (card->caption() == caption && card->isVisible()) return card->value();
        return QString();
    };
    // The invoices of the demo clients, in euros, dollars and francs over more than one page, in German: no one sum
    // of the whole can be formed from the rows shown.
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices"), .locale = "de"});
    auto* list = page<DeskCpInvoicesPage>(*session);
    ASSERT_NE(list, nullptr);
    const QString invoiced = QString::fromUtf8("Insgesamt in Rechnung gestellt");
    // The dash stands until the list has loaded, so comparing at once could catch it in place of
    // the figure.
    ASSERT_TRUE(waitRounds(*session, [&] { return figure(*session, invoiced) != QString::fromUtf8("—"); }, 500));
    EXPECT_EQ(figure(*session, invoiced), QString::fromUtf8("Mehrere Währungen"));
    // Only euros: one figure with its symbol.
    list->setSearch("INV-1001");
    // With one currency among the rows the figure is back, and it keeps the comma and point of
    // English amounts although the page is German.
    ASSERT_TRUE(waitRounds(*session, [&] { return figure(*session, invoiced) == QString::fromUtf8("€1,250.50"); }, 500));

    session->go(QStringLiteral("/client-portal/quotes"));
    ASSERT_NE(page<DeskCpQuotesPage>(*session), nullptr);
    const QString quoted = QString::fromUtf8("Angeboten gesamt");
    ASSERT_TRUE(waitRounds(*session, [&] { return figure(*session, quoted) != QString::fromUtf8("—"); }, 500));
    // Three currencies still fit into one figure, each with its own sum. The invoices above got
    // the general words because their page did not hold all the rows.
    EXPECT_EQ(figure(*session, quoted), QString::fromUtf8("$4,015.33\u00A0· €147.19\u00A0· £850.00"));
}

TEST_F(CpDocuments, AnInvoiceSavedUntouchedInGermanKeepsEveryStoredLineAmount) {
    // INV-1001: 10 × 100 stored as 1,000 and 3 × 80 stored as 250.50; 1,250.50 in all.
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices/") + kPartlyPaid + QStringLiteral("/edit"),
                                .locale = "de"});
    auto* editor = page<DeskCpInvoiceEditPage>(*session);
    ASSERT_NE(editor, nullptr);
    // Asks for lineItems() itself first, as it can be null while the invoice loads, then waits for
    // both stored lines.
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->lineItems() && editor->lineItems()->rows().size() == 2; }, 500));
    const auto& rows = editor->lineItems()->rows();
    EXPECT_EQ(rows.at(1).quantity->text(), "3");
    EXPECT_EQ(rows.at(1).rate->text(), "80");
    // 3 × 80 is 240, but the line shows its stored 250.50: opening an invoice must not recompute
    // an amount that was stored apart from quantity and rate.
    EXPECT_EQ(rows.at(1).amount->text(), QString::fromUtf8("€250.50"));
    EXPECT_EQ(editor->totals().total, 1250.5);
    standin->clearRequests();
    editor->save(false);
    ASSERT_TRUE(waitRounds(*session, [&] { return !sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/") + kPartlyPaid).isEmpty(); }, 500));
    nlohmann::json body = jsonOf(sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/") + kPartlyPaid).last().body);
    // The amounts go back as stored, although the second does not multiply out. Recomputing it
    // would lower the invoice by 10.50 without the user having touched it.
    EXPECT_EQ(body["lineItems"][0]["amount"], 1000);
    EXPECT_EQ(body["lineItems"][1]["amount"], 250.5);
    EXPECT_EQ(body["lineItems"][1]["rate"], 80);
    EXPECT_EQ(body["amount"], 1250.5);
    EXPECT_EQ(body["subtotal"], 1250.5);

    // A line whose quantity changes is quantity × rate again; the other keeps its stored amount.
    session->go(QStringLiteral("/client-portal/invoices/") + kPartlyPaid + QStringLiteral("/edit"));
    editor = page<DeskCpInvoiceEditPage>(*session);
    ASSERT_TRUE(waitRounds(*session, [&] { return editor->lineItems() && editor->lineItems()->rows().size() == 2; }, 500));
    type(editor->lineItems()->rows().at(1).quantity, "3,5");
    EXPECT_EQ(editor->lineItems()->rows().at(1).amount->text(), QString::fromUtf8("€280.00"));
    type(editor->lineItems()->rows().at(1).quantity, "3");  // typed back: the stored figure again
    EXPECT_EQ(editor->lineItems()->rows().at(1).amount->text(), QString::fromUtf8("€240.00"));
    // Once the quantity has been edited the amount follows it: back at 3 the line is 3 × 80 = 240,
    // and with the untouched 1,000 the total is 1,240.
    EXPECT_EQ(editor->totals().total, 1240);
}

TEST_F(CpDocuments, TheInvoicesListGoesBackToPageOneAndOneClientsListIsAskedForThatClient) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices")});
    auto* list = page<DeskCpInvoicesPage>(*session);
    ASSERT_NE(list, nullptr);
    // The latest request carries the list's defaults: first page, ten rows, newest first, and no
    // client.
    const QUrlQuery first(QString::fromUtf8(sent("GET", QStringLiteral("/api/v1/clients/portal/invoices")).last().query));
    EXPECT_EQ(first.queryItemValue("page"), "1");
    EXPECT_EQ(first.queryItemValue("limit"), "10");
    EXPECT_EQ(first.queryItemValue("sortBy"), "created_at");
    EXPECT_EQ(first.queryItemValue("sortOrder"), "desc");
    EXPECT_FALSE(first.hasQueryItem("clientId"));
    list->setSearch("INV");
    // Page 3 is chosen before the filter so that the reset can be seen. A filtered list may be too
    // short to have a third page.
    list->setPage(3);
    list->setStatusFilter(InvoiceStatus::sent);
    EXPECT_EQ(list->query().page, 1);
    list->setPage(2);
    // A new page size moves rows between pages: page 2 holds rows 11 to 20 at ten a page, but 51
    // to 100 at fifty.
    list->setPageSize(50);
    EXPECT_EQ(list->query().page, 1);
    EXPECT_EQ(list->query().limit, 50);

    // Unpaid needs no dialog: it is sent at once with nothing paid.
    list->setStatusFilter(std::nullopt);
    list->setSearch(QString());
    session->settle();
    // A copy of the rows, not a reference: partly points into it and is read again further down,
    // after the payment has been sent.
    const auto rows = list->table()->rows();
    const auto partly = std::find_if(rows.begin(), rows.end(), [](const PortalInvoice& r) { return r.id == kPartlyPaid; });
    ASSERT_NE(partly, rows.end());
    standin->clearRequests();
    list->setPayment(*partly, PaymentStatus::unpaid);
    session->settle();
    const QList<test::StandinRequest> puts = sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/*/payment"));
    ASSERT_EQ(puts.size(), 1);
    // The whole body is compared, so an extra key would fail too. The 500 already paid goes to 0,
    // and the proof is sent as null, not left out.
    EXPECT_EQ(jsonOf(puts.first().body), nlohmann::json::parse(R"({"paymentStatus":"unpaid","paidAmount":0,"proof":null})"));

    // Embedded for one client: no Client column, every request names the client.
    const QString client = partly->clientId.value_or(QString());
    // The list stands in no layout here, so it needs its size and show() by hand. The client and
    // the true make it the embedded form.
    auto* embedded = new DeskCpInvoicesPage(session->container(), client, true, session->window());
    embedded->resize(1000, 600);
    embedded->show();
    session->settle();
    const QUrlQuery asked(QString::fromUtf8(sent("GET", QStringLiteral("/api/v1/clients/portal/invoices")).last().query));
    EXPECT_EQ(asked.queryItemValue("clientId"), client);
    QStringList keys;
    for (const TlColumnSpec& column : embedded->table()->columnSpecs()) keys.append(column.key);
    EXPECT_FALSE(keys.contains("client"));
    EXPECT_EQ(embedded->findChild<DeskFinHeader*>(), nullptr);
    // Deleted while the session is still alive, since it was given the session's container.
    delete embedded;
}

TEST_F(CpDocuments, TheProofIsTypedByItsNameAndATooLargeFileIsRefusedUnread) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices/") + kPartlyPaid});
    auto* invoicePage = page<DeskCpInvoicePage>(*session);
    ASSERT_NE(invoicePage, nullptr);
    // The form lives on the stack and is declared after the session, so it is destroyed first and
    // takes itself out of invoicePage's children. The page then does not delete it a second time.
    DeskCpPaymentForm form(session->container(), {.id = kPartlyPaid, .number = "INV-1001", .currency = "eur", .total = 1250.5,
                                                  .paid = 500, .status = PaymentStatus::partiallyPaid});
    form.setParent(invoicePage);
    EXPECT_EQ(form.paidField()->text(), "500.00");
    EXPECT_TRUE(form.paidField()->isEnabled());
    // Paid fills in the full total and locks the field. Going back to partly paid unlocks it but
    // does not bring back the 500.00: the field keeps 1,250.50.
    form.setStatus(PaymentStatus::paid);
    EXPECT_EQ(form.paidField()->text(), "1,250.50");
    EXPECT_FALSE(form.paidField()->isEnabled());
    form.setStatus(PaymentStatus::partiallyPaid);
    EXPECT_EQ(form.paidField()->text(), "1,250.50");

    // The proof is read and encoded on a worker thread; Record payment waits for it.
    const auto take = [&](const PickedFile& file) {
        form.takeProof(file);
        return waitRounds(*session, [&] { return !form.isReadingProof(); }, 500);
    };
    // Exactly kProofLimit bytes are still accepted. The bytes are given, so the path, which leads
    // to no file, serves for the name and the type alone.
    ASSERT_TRUE(take(PickedFile{.path = "/nowhere/Receipt.JPG", .bytes = QByteArray(kProofLimit, 'x')}));
    ASSERT_TRUE(form.proof().has_value());
    EXPECT_EQ(form.proof()->fileType, "image/jpeg");
    // One byte more: refused by its length, without reading a file that is not there.
    ASSERT_TRUE(take(PickedFile{.path = "/nowhere/scan", .knownLength = kProofLimit + 1}));
    EXPECT_EQ(form.proof()->fileName, "Receipt.JPG");
    // A file that cannot be read fails on the worker: an error notice, and the proof taken before stays.
    auto* host = session->window()->findChild<TlNoticeHost*>();
    ASSERT_NE(host, nullptr);
    // Clears a notice that may be up already, so that the one awaited below comes from the
    // unreadable file. The isLeaving check keeps an old notice on its way out from counting.
    host->dismiss();
    ASSERT_TRUE(take(PickedFile{.path = "/nowhere/lost-receipt.pdf"}));
    EXPECT_EQ(form.proof()->fileName, "Receipt.JPG");
    ASSERT_TRUE(waitRounds(*session, [&] { return host->hasNotice() && !host->isLeaving(); }, 500));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    // Neither the name nor a picker tells the type, and the content is not consulted: bytes that
    // begin like a PDF are still filed as plain bytes.
    ASSERT_TRUE(take(PickedFile{.path = "/nowhere/scan", .bytes = QByteArray("%PDF")}));
    EXPECT_EQ(form.proof()->fileType, "application/octet-stream");

    type(form.paidField(), "600");
    standin->clearRequests();
    form.save();
    ASSERT_TRUE(waitRounds(*session, [&] { return !form.isSaving(); }, 500));
    const QList<test::StandinRequest> puts = sent("PUT", QStringLiteral("/api/v1/clients/portal/invoices/*/payment"));
    ASSERT_EQ(puts.size(), 1);
    const nlohmann::json body = jsonOf(puts.first().body);
    EXPECT_EQ(body["paymentStatus"], "partially_paid");
    EXPECT_EQ(body["paidAmount"], 600);
    EXPECT_EQ(body["proof"]["fileName"], "scan");
    // The file travels inside the JSON as a data URL with the type found above; JVBERg== is the
    // four bytes %PDF in base64.
    EXPECT_EQ(body["proof"]["fileData"], "data:application/octet-stream;base64,JVBERg==");
}

TEST_F(CpDocuments, TheInvoicePageOffersTheActionsItsStatusAndPaymentAllow) {
    const struct {
        QString id;
        // Which buttons the header must show. Edit has no flag of its own and is checked against
        // record: here the invoices that can take a payment are the ones that can be edited.
        bool remove, record, send;
    } table[] = {{kDraft, true, true, true}, {kPartlyPaid, false, true, false}, {kPaid, false, false, false}};
    auto session = startScreen({.location = QStringLiteral("/client-portal/invoices")});
    for (const auto& row : table) {
        session->go(QStringLiteral("/client-portal/invoices/") + row.id);
        auto* invoicePage = page<DeskCpInvoicePage>(*session);
        ASSERT_NE(invoicePage, nullptr);
        ASSERT_TRUE(waitRounds(*session, [&] { return invoicePage->shown().has_value(); }, 500));
        const QStringList buttons = buttonTexts(invoicePage);
        SCOPED_TRACE(qPrintable(buttons.join(", ")));
        EXPECT_EQ(buttons.contains("Delete"), row.remove);
        EXPECT_EQ(buttons.contains("Record payment"), row.record);
        EXPECT_EQ(buttons.contains("Edit"), row.record);
        EXPECT_EQ(buttons.contains("Send invoice"), row.send);
        // Found by its object name, so the search does not depend on the language. The draft has
        // no such label; the partly paid and the paid invoice do.
        EXPECT_EQ(invoicePage->findChild<TlLabel*>("paidOf") != nullptr, row.id != kDraft);
    }
}

// The quote editor's controls are one height (the kit's field: the menus, the date button and the discount's
// unit were 32 and 48 beside 56), and the quotes list keeps every row's menu in view at 1280 px.
TEST_F(CpDocuments, TheEditorsControlsAreOneHeightAndTheQuotesRowMenuStaysInView) {
    auto session = startScreen({.location = QStringLiteral("/client-portal/quotes/create"), .size = QSize(1280, 800)});
    auto* editor = page<DeskCpQuoteCreatePage>(*session);
    ASSERT_NE(editor, nullptr);
    // Measures the box alone, since the field around it can also hold an error text and would then
    // be taller.
    const int height = editor->projectField()->fieldBox()->height();
    EXPECT_EQ(height, 56);
    for (QWidget* control : QList<QWidget*>{editor->requestMenu(), editor->clientMenu(), editor->currencyMenu(),
                                            editor->dateButton(), editor->discountTypeMenu(),
                                            editor->discountField()->fieldBox(), editor->taxField()->fieldBox()})
        EXPECT_EQ(control->height(), height) << control->metaObject()->className();
    // The menus stand in form rows that name them: no second label above their boxes.
    for (const TlLabel* label : editor->clientMenu()->findChildren<TlLabel*>())
        EXPECT_FALSE(label->isVisibleTo(editor->clientMenu()) && !label->text().isEmpty()) << label->text().toStdString();

    session->go(QStringLiteral("/client-portal/quotes"));
    session->settle();
    auto* list = page<DeskCpQuotesPage>(*session);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitRounds(*session, [&] { return list->table()->rowCount() > 0; }, 500));
    const QList<double> widths = list->table()->shownWidths();
    double total = 0;
    for (double w : widths) total += w;
    // Half a pixel is allowed for fractional widths. The scroll bar's maximum of 0 then confirms
    // that no column, the menu's at the end included, lies beyond the right edge.
    EXPECT_LE(total, list->table()->viewport()->width() + 0.5);
    EXPECT_EQ(list->table()->horizontalScrollBar()->maximum(), 0);
    EXPECT_DOUBLE_EQ(widths.last(), 56 + (list->table()->viewport()->width() - total));
    // The status keeps the room of its widest pill.
    ASSERT_EQ(list->table()->columnSpecs().at(4).key, QStringLiteral("status"));
    for (int row = 0; row < list->table()->rowCount(); ++row) {
        const TlTableRow* shown = list->table()->rowWidget(row);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->cellWidgetAt(4), nullptr);
        // sizeHint is the width the pill asks for, which has to fit into the column less 20 px.
        EXPECT_LE(shown->cellWidgetAt(4)->sizeHint().width(), widths.at(4) - 20 + 0.5) << row;
    }
}

TEST_F(CpDocuments, ListsPagesEditorsPapersAndThePaymentDialogRendered) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Puts the data back before each of the four rounds, so that the images differ by
            // theme and language and not by what an earlier round left.
            ASSERT_TRUE(standin->reset());
            const QString tail = QStringLiteral("-%1-%2.png").arg(theme, locale);
            auto session = startScreen({.location = QStringLiteral("/client-portal/quotes"), .theme = theme, .locale = locale});
            // Names run like cp-docs-quotes-light-en.png, ten images a round and forty in all. The
            // test checks that an image was saved, not how it looks; that is left to whoever opens
            // it.
            const auto shot = [&](const QString& location, const QString& name) {
                session->go(location);
                session->settle();
                EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-docs-") + name + tail)));
            };
            shot(QStringLiteral("/client-portal/quotes"), "quotes");
            shot(QStringLiteral("/client-portal/invoices"), "invoices");
            shot(QStringLiteral("/client-portal/quotes/") + kQuote, "quote");
            shot(QStringLiteral("/client-portal/invoices/") + kDraft, "invoice-draft");
            shot(QStringLiteral("/client-portal/invoices/") + kPartlyPaid, "invoice-partly-paid");
            shot(QStringLiteral("/client-portal/quotes/create"), "quote-editor");
            shot(QStringLiteral("/client-portal/invoices/") + kDraft + QStringLiteral("/edit"), "invoice-editor");

            session->go(QStringLiteral("/client-portal/invoices/") + kPartlyPaid);
            auto* invoicePage = page<DeskCpInvoicePage>(*session);
            ASSERT_NE(invoicePage, nullptr);
            invoicePage->preview();
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-docs-invoice-paper") + tail)));
            // Closed before the next dialog opens, so that the following image shows the payment
            // form without the paper.
            closeTopOverlay(*session);
            invoicePage->recordPayment();
            session->settle();
            EXPECT_NE(inTop<DeskCpPaymentForm>(*session), nullptr);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-docs-payment") + tail)));
            closeTopOverlay(*session);
            session->go(QStringLiteral("/client-portal/quotes/") + kQuote);
            auto* quotePage = page<DeskCpQuotePage>(*session);
            ASSERT_NE(quotePage, nullptr);
            quotePage->preview();
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-docs-quote-paper") + tail)));
            closeTopOverlay(*session);
        }
    }
}

}  // namespace documents_test
}  // namespace tallowen
