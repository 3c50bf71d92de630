// The portal Settings over the stand-in, on a scope of its own with a scripted file picker: what counts as
// unsaved (a switch or a text changed back does not, a picked logo does), the save's order (upload, settings
// map without the three withheld keys, v2) and its notices, the phone check (only with changes of the map),
// a failed map save sending no v2, discard, the logo's file rules and "Use organization logo", the brand
// colour field, a change made while a slowed save runs, an upload that names no stored picture, values changed
// back to how they were stored, and "Use organization logo" beside a save. In the
// whole application: every section, the save bar, the phone error and a picked logo in both previews, light
// and dark, English and German (PNG).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <nlohmann/json.hpp>

#include "core/state/state.h"
#include "core/utils/file_picker.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/client_portal/settings/settings_page.h"
#include "desktop/pages/client_portal/settings/nav_item.h"
#include "features/portal/data/portal_settings_api.h"
#include "features/portal/presentation/desk_cp_previews.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using S = DeskCpsSectionId;
using render::ScreenSession;

// The recorder's request paths are bytes, so the tests compare them with toUtf8(); a fault takes
// the same constants as QString. The upload path begins with the whole map path, so the two are
// told apart by comparing the full path, not its start.
const QString kLegacyPath = QStringLiteral("/api/v1/settings/client-portal");
const QString kUploadPath = QStringLiteral("/api/v1/settings/client-portal/upload-logo");
const QString kV2Path = QStringLiteral("/api/v1/clients/portal/v2/settings");

// Encodes a plain one-colour picture in memory. The bytes are PNG whatever file name a test gives
// them, which lets the tests see whether a logo's type comes from the name or from the content.
QByteArray pngBytes(int width = 40, int height = 20) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x13, 0xc2, 0xc2));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The path points nowhere on purpose: the content travels in `bytes`, and what matters of the path
// is its last part, the file name with its extension.
PickedFile memoryFile(const QString& name, const QByteArray& bytes) {
    return PickedFile{.path = QStringLiteral("/nowhere/") + name, .bytes = bytes};
}

// Exceptions are switched off, so a body that is not JSON gives a discarded value instead of
// throwing. On a const result, operator[] needs a key that exists; where a key may be absent the
// tests ask contains().
nlohmann::json jsonOf(const QByteArray& body) {
    return nlohmann::json::parse(body.toStdString(), nullptr, false);
}

class CpSettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = test::standinScope(*standin);
        // The scripted picker reads `picks` when it is asked, not when the scope is built, so a
        // test fills the list just before it calls pickLogo().
        options.overrides.push_back(desktopFilePickerProvider.overrideWithValue(
            DesktopFilePicker([this]() -> QCoro::Task<QList<PickedFile>> { co_return picks; })));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    // The page was built on a reference to the container, so the window showing it goes first.
    // This also runs after a skipped SetUp, when both pointers are still null and reset() does
    // nothing.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    // Builds the page and returns once the settings map has loaded. The wait uses EXPECT because
    // gtest's ASSERT macros need a function returning void, so after a timeout the test goes on
    // with a recorded failure.
    DeskCpSettingsPage* open() {
        page = new DeskCpSettingsPage(*container);
        window = std::make_unique<TlNoticeHost>(page);
        window->resize(1400, 1000);
        window->QWidget::show();
        EXPECT_TRUE(test::waitUntil([&] { return page->savedMap().has_value(); }, 10000));
        return page;
    }
    // Shows a v2 section and waits for its record.
    void showV2(S section) {
        // An ASSERT in here ends this helper, not the test that called it. The roles section needs
        // a second wait because its list of roles loads apart from the v2 record.
        page->selectSection(section);
        ASSERT_TRUE(test::waitUntil([&] { return page->shownV2().has_value(); }, 10000));
        if (section == S::roles) ASSERT_TRUE(test::waitUntil([&] { return page->roles().hasValue(); }, 10000));
    }
    // Types as a user would, key by key, so the page also sees each partial text on the way.
    // Selecting everything first makes the new text replace the old; for an empty text a Backspace
    // is needed, as typing no keys would leave the old value standing.
    void type(const QString& key, const QString& text) {
        TlTextField* field = page->existingField(key);
        ASSERT_NE(field, nullptr) << qPrintable(key);
        field->lineEdit()->selectAll();
        if (text.isEmpty()) QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        else QTest::keyClicks(field->lineEdit(), text);
    }
    QString notice() const {
        return window && window->hasNotice() ? window->noticeText() : QString();
    }
    // Returns at once when no save is running, so it has a meaning only after save() has started
    // one. It says that the save ended, not that it succeeded; the tests look at the notice or the
    // requests for that.
    bool waitSaved() {
        return test::waitUntil([&] { return !page->isSaving(); }, 10000);
    }
    // The record with `change` applied, as a section switch makes it.
    void flip(const std::function<PortalSettingsV2(const PortalSettingsV2&)>& change) {
        // The change is handed over as a function together with the record now shown as its base,
        // so the v2 record must have loaded before, which showV2() sees to.
        ASSERT_TRUE(page->shownV2().has_value());
        page->change(change, *page->shownV2());
    }
    // Collects everything but GET requests, in the order recorded. Earlier writes stay in the
    // list, so a test notes the size before it acts and looks at the entries from there on.
    QList<test::StandinRequest> writes() {
        QList<test::StandinRequest> out;
        for (const test::StandinRequest& r : standin->requests(QStringLiteral("/api/v1/**")))
            if (r.method != "GET") out.push_back(r);
        return out;
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    // Set by open() and null until then; the helpers above use it without a check.
    DeskCpSettingsPage* page = nullptr;
    QList<PickedFile> picks;
};

TEST_F(CpSettingsPage, ChangesMadeAndUndoneLeaveNothingToSaveWhileAPickedLogoCounts) {
    open();
    EXPECT_EQ(page->section(), S::company);
    EXPECT_TRUE(page->navItem(S::company)->isSelected());
    EXPECT_FALSE(page->saveBar()->isVisible());
    EXPECT_EQ(page->existingField("company_name")->text(), "Tallowen Demo Studio");

    type("company_name", "Acme");
    EXPECT_TRUE(page->isLegacyDirty());
    EXPECT_TRUE(page->saveBar()->isVisible());
    type("company_name", "Tallowen Demo Studio");
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveBar()->isVisible());

    // An e-mail switch on and off again: the record equals what was loaded.
    showV2(S::notifications);
    // The seed has this event off, so switching it on is a change and switching it off again
    // returns to the loaded record. with() replaces one entry and keeps the rest of the map.
    flip([](const PortalSettingsV2& r) { return r.copyWith({.clientEmail = r.clientEmail.with("comment_or_reply", true)}); });
    EXPECT_TRUE(page->isV2Dirty());
    EXPECT_TRUE(page->editedRecord()->clientEmail.value("file_shared"));  // the others keep their values
    flip([](const PortalSettingsV2& r) { return r.copyWith({.clientEmail = r.clientEmail.with("comment_or_reply", false)}); });
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveBar()->isVisible());

    // A picked logo is unsaved though the map is unchanged; switching sections keeps every edit.
    picks = {memoryFile("logo.png", pngBytes())};
    page->selectSection(S::branding);
    page->pickLogo();
    ASSERT_TRUE(test::waitUntil([&] { return page->pickedLogo().has_value(); }, 5000));
    // The picked file is kept beside the map and does not touch logo_url, so the page has to count
    // it as unsaved separately; comparing the maps alone would miss it.
    EXPECT_EQ(page->workingMap(), *page->savedMap());
    EXPECT_TRUE(page->isDirty());
    page->selectSection(S::sharing);
    EXPECT_TRUE(page->saveBar()->isVisible());
    EXPECT_TRUE(page->pickedLogo().has_value());
}

TEST_F(CpSettingsPage, ASaveUploadsTheLogoThenSendsTheMapThenTheV2RecordAndSaysSo) {
    open();
    // The seeded phone would stop this save. A valid number gets past the check and at the same
    // time makes the map differ, so all three calls are due.
    type("contact_phone", "+1 234 567 8900");
    picks = {memoryFile("Logo.JPG", pngBytes())};
    page->pickLogo();
    ASSERT_TRUE(test::waitUntil([&] { return page->pickedLogo().has_value(); }, 5000));
    // The extension decides: "Logo.JPG" holds PNG bytes, yet its type is "jpeg". The data URL
    // below shows both sides, since it is labelled image/jpeg while its base64 starts with iVBOR,
    // the beginning of any encoded PNG.
    EXPECT_EQ(page->pickedLogo()->type, "jpeg");
    showV2(S::roles);
    flip([](const PortalSettingsV2& r) { return r.copyWith({.adminsCanRemove = !r.adminsCanRemove}); });
    const qsizetype before = writes().size();

    page->save();
    ASSERT_TRUE(waitSaved());
    EXPECT_EQ(notice(), "Settings saved. Permission change recorded in the audit log.");
    const QList<test::StandinRequest> sent = writes().mid(before);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, kUploadPath.toUtf8());
    EXPECT_TRUE(jsonOf(sent[0].body)["logoData"].get<std::string>().starts_with("data:image/jpeg;base64,iVBOR"));
    EXPECT_EQ(sent[1].path, kLegacyPath.toUtf8());
    const nlohmann::json legacy = jsonOf(sent[1].body);
    for (const char* withheld : {"visible_invoices", "poc_can_add_users", "poc_can_remove_users"})
        EXPECT_FALSE(legacy.contains(withheld)) << withheld;
    EXPECT_EQ(legacy["custom_domain"], "portal.demo.tallowen.test");  // an unknown key travels back
    // This address comes from the answer to the upload, which is why the upload has to finish
    // before the map is sent.
    EXPECT_TRUE(legacy["logo_url"].get<std::string>().starts_with("http://"));
    EXPECT_EQ(legacy["contact_phone"], "+1 234 567 8900");
    EXPECT_EQ(sent[2].path, kV2Path.toUtf8());
    EXPECT_EQ(sent[2].method, "PUT");
    EXPECT_EQ(jsonOf(sent[2].body)["admins_can_remove_users"], true);

    // The end of the save does not yet mean that the v2 record is back, so the test waits for its
    // data before it asks whether anything is left unsaved.
    ASSERT_TRUE(test::waitUntil([&] { return page->v2Value().hasData(); }, 5000));
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->pickedLogo().has_value());
    EXPECT_FALSE(page->saveBar()->isVisible());
}

TEST_F(CpSettingsPage, ThePhoneIsCheckedOnlyWithChangesOfTheMapAndABadOneSendsNothing) {
    open();  // the stored phone "12345" fails the check
    // Here the v2 record alone changes, so the map is not sent and its bad phone does not stand in
    // the way.
    showV2(S::sharing);
    flip([](const PortalSettingsV2& r) { return r.copyWith({.allowClientUploads = !r.allowClientUploads}); });
    page->save();
    ASSERT_TRUE(waitSaved());
    EXPECT_EQ(notice(), "Settings saved");
    EXPECT_FALSE(page->hasPhoneError());

    page->selectSection(S::company);
    type("city", "Bath");
    flip([](const PortalSettingsV2& r) { return r.copyWith({.showInvoices = true}); });
    const qsizetype before = writes().size();
    page->save();
    // The refusal happens inside save() itself, so this is checked without waiting. Both the map
    // and the v2 record have changes by now, and the bad phone holds back both.
    EXPECT_FALSE(page->isSaving());
    EXPECT_TRUE(page->hasPhoneError());
    EXPECT_EQ(notice(), "Invalid phone number format. Use international format (e.g., +1-234-567-8900)");
    // Lets work already under way in the scope finish, so that an unchanged count below means
    // nothing was sent, not that a request is still to come.
    ASSERT_TRUE(test::settleScope(*container));
    EXPECT_EQ(writes().size(), before);
    EXPECT_TRUE(page->isDirty());
    // Typing in the phone field clears its error.
    type("contact_phone", "0049 30 1234567");
    EXPECT_FALSE(page->hasPhoneError());
}

TEST_F(CpSettingsPage, AFailedMapSaveSendsNoV2AndKeepsEveryEdit) {
    open();
    // An empty phone passes the check, and clearing the seeded one is itself a change of the map.
    // The save therefore gets as far as the map call, which is the one made to fail.
    type("contact_phone", "");
    showV2(S::sharing);
    flip([](const PortalSettingsV2& r) { return r.copyWith({.showInvoices = true}); });
    test::StandinFault fault;
    fault.method = "PUT";
    fault.path = kLegacyPath;
    fault.status = 500;
    // The id is asserted because without the fault the save would simply succeed and the test
    // would show nothing about a failure.
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    const qsizetype before = writes().size();
    page->save();
    ASSERT_TRUE(waitSaved());
    const QList<test::StandinRequest> sent = writes().mid(before);
    // One write means that the v2 call, which comes after the map, was left out, and also that the
    // failed call was not repeated.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, kLegacyPath.toUtf8());
    EXPECT_TRUE(page->isLegacyDirty());
    EXPECT_TRUE(page->isV2Dirty());
    EXPECT_NE(notice(), "Settings saved");
}

TEST_F(CpSettingsPage, DiscardRestoresWhatWasLoadedWithoutAsking) {
    open();
    type("company_name", "Acme");
    picks = {memoryFile("logo.webp", pngBytes())};
    page->pickLogo();
    ASSERT_TRUE(test::waitUntil([&] { return page->pickedLogo().has_value(); }, 5000));
    showV2(S::notifications);
    flip([](const PortalSettingsV2& r) { return r.copyWith({.teamEmail = r.teamEmail.with("client_file_upload", true)}); });
    ASSERT_TRUE(page->isDirty());
    // Discarding takes effect within the click, so the checks follow without a wait. The edited
    // record is dropped altogether rather than set equal to the loaded one.
    page->discardButton()->click();
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->pickedLogo().has_value());
    EXPECT_FALSE(page->editedRecord().has_value());
    EXPECT_EQ(page->existingField("company_name")->text(), "Tallowen Demo Studio");
    EXPECT_FALSE(page->saveBar()->isVisible());
}

TEST_F(CpSettingsPage, LogoFilesByTheirExtensionAndSizeAndATooLargeOneIsNeverRead) {
    open();
    page->selectSection(S::branding);
    struct Case {
        PickedFile file;
        std::optional<QString> type;  // none: refused
        QString notice;
    };
    const QString notImage = QStringLiteral("Please choose an image file.");
    const QString tooBig = QStringLiteral("The logo must be smaller than 2 MB.");
    // The limit is 2 * 1024 * 1024 = 2097152 bytes and lies outside what is allowed: a file of
    // exactly that length is refused, one of 2097151 is taken. Those files hold nothing but the
    // letter x and "fits.png" still passes, so the content is not checked as a picture here. The
    // cast to qint64 is needed because 8 << 30 does not fit in 32 bits.
    const Case cases[] = {
        {memoryFile("Logo.JPG", pngBytes()), QStringLiteral("jpeg"), {}},
        {memoryFile("brand.jpeg", pngBytes()), QStringLiteral("jpeg"), {}},
        {memoryFile("logo.PNG", pngBytes()), QStringLiteral("png"), {}},
        {memoryFile("logo.gif", pngBytes()), std::nullopt, notImage},
        {memoryFile("logo", pngBytes()), std::nullopt, notImage},
        {memoryFile("big.png", QByteArray(2097152, 'x')), std::nullopt, tooBig},
        {memoryFile("fits.png", QByteArray(2097151, 'x')), QStringLiteral("png"), {}},
        // A disk image: its length says it is too large, so it is never read (the path does not even exist).
        {PickedFile{.path = QStringLiteral("/nowhere/disk.png"), .knownLength = qint64(8) << 30}, std::nullopt, tooBig},
    };
    for (const Case& c : cases) {
        page->keepLogo();  // drops a logo picked before
        ASSERT_FALSE(page->pickedLogo().has_value());
        // Clears the notice of the case before, which could otherwise pass for the notice of this
        // one.
        window->dismiss();
        page->takeLogoFile(c.file);
        EXPECT_EQ(page->pickedLogo().has_value(), c.type.has_value()) << qPrintable(c.file.fileName());
        if (c.type) EXPECT_EQ(page->pickedLogo()->type, *c.type);
        if (!c.notice.isEmpty()) EXPECT_EQ(notice(), c.notice) << qPrintable(c.file.fileName());
    }
}

TEST_F(CpSettingsPage, UseOrganizationLogoSavesAtOnceWithoutTheOtherEdits) {
    open();
    type("contact_phone", "");
    picks = {memoryFile("logo.png", pngBytes())};
    page->pickLogo();
    ASSERT_TRUE(test::waitUntil([&] { return page->pickedLogo().has_value(); }, 5000));
    // The first save gives the portal a stored logo of its own; without one there would be nothing
    // for the organization's logo to replace.
    page->save();
    ASSERT_TRUE(waitSaved());
    ASSERT_FALSE(page->text("logo_url").isEmpty());

    page->selectSection(S::branding);
    type("portal_title", "Not sent yet");
    // Removing a logo only sets a mark on the page, and keepLogo() takes the mark back.
    page->removeLogo();
    EXPECT_TRUE(page->removesLogo());
    page->keepLogo();
    EXPECT_FALSE(page->removesLogo());
    const qsizetype before = writes().size();
    page->useOrganizationLogo();
    ASSERT_TRUE(test::waitUntil([&] { return writes().size() > before; }, 5000));
    ASSERT_TRUE(test::waitUntil([&] { return page->text("logo_url").isEmpty(); }, 5000));
    const nlohmann::json sent = jsonOf(writes().last().body);
    EXPECT_TRUE(sent["logo_url"].is_null());
    // The title sent is the stored one, not the text just typed: the body is the saved map with
    // logo_url set to null, so unsaved edits stay out of it.
    EXPECT_EQ(sent["portal_title"], "Demo Client Hub");
    EXPECT_TRUE(isJsonNull(page->savedMap()->value("logo_url")));
    EXPECT_TRUE(page->isLegacyDirty());  // the title is still to be saved
}

// A key typed (or switched) back to what is stored is no change, however the service stored it (null, left
// out, a number, a switch that reads as on when missing), and a save sends such a key as it came.
TEST_F(CpSettingsPage, AValueChangedBackCountsAsStoredAndIsSentAsItCame) {
    const auto api = container->read(portalSettingsApiProvider);
    // The odd values are written to the service before open(), because the page takes its map from
    // there when it loads.
    JsonMap stored = test::waitFor(api->legacy());
    stored.insert("state", jsonNull());
    stored.insert("zip_code", qint64(12345));
    stored.remove("address_line_2");
    stored.remove("invoice_show_logo");
    // An empty phone lets the save near the end pass the phone check without an edit of its own.
    stored.insert("contact_phone", QString());
    test::waitFor(api->saveLegacy(stored));
    open();
    ASSERT_TRUE(isJsonNull(page->savedMap()->value("state")));

    struct Case {
        const char* key;
        const char* typed;
        const char* back;
    };
    // In each row the first text is a change and the second is none. For zip_code the stored value
    // is the number 12345: "123456" differs from it, while the typed text "12345" counts as equal
    // to it. An empty text likewise equals a null state and a missing second address line.
    for (const Case& c : {Case{"state", "Avon", ""}, Case{"zip_code", "123456", "12345"}, Case{"address_line_2", "Unit 4", ""}}) {
        type(c.key, c.typed);
        EXPECT_TRUE(page->isLegacyDirty()) << c.key;
        type(c.key, c.back);
        EXPECT_FALSE(page->isDirty()) << c.key;
        EXPECT_FALSE(page->saveBar()->isVisible()) << c.key;
    }
    page->selectSection(S::invoice);
    page->set("invoice_show_logo", false);
    EXPECT_TRUE(page->isLegacyDirty());
    page->set("invoice_show_logo", true);
    EXPECT_FALSE(page->isDirty()) << "a missing switch reads as on";

    page->selectSection(S::company);
    type("city", "Bath");
    const qsizetype before = writes().size();
    page->save();
    ASSERT_TRUE(waitSaved());
    // A single write, because no v2 value was touched and no logo was picked.
    ASSERT_EQ(writes().size(), before + 1);
    const nlohmann::json sent = jsonOf(writes().last().body);
    EXPECT_EQ(sent["city"], "Bath");
    EXPECT_TRUE(sent["state"].is_null());
    // Compares with a number, so the text "12345" would fail here: the key goes back in the type
    // it was stored in.
    EXPECT_EQ(sent["zip_code"], 12345);
    EXPECT_FALSE(sent.contains("address_line_2"));
    EXPECT_FALSE(sent.contains("invoice_show_logo"));
}

// "Use organization logo" saves at once, and the page's save also sends the map: the two run one after
// another, in the order asked, so neither undoes the other at the service (a slowed first call shows it).
TEST_F(CpSettingsPage, UseOrganizationLogoAndASaveRunOneAfterTheOther) {
    open();
    const auto api = container->read(portalSettingsApiProvider);
    type("contact_phone", "");
    // Both orders are tried, since whichever call is asked second is the one that could write back
    // an old value.
    for (const bool organizationFirst : {true, false}) {
        // An own logo to give up.
        page->takeLogoFile(memoryFile("logo.png", pngBytes()));
        page->save();
        ASSERT_TRUE(waitSaved());
        ASSERT_FALSE(page->text("logo_url").isEmpty());

        // Each round needs its own name. With the same one twice, the second round would have no
        // change to save, and the value read back could stem from the first.
        const QString name = organizationFirst ? QStringLiteral("Acme One") : QStringLiteral("Acme Two");
        type("company_name", name);
        test::StandinFault slow;
        slow.method = "PUT";
        slow.path = kLegacyPath;
        slow.delayMs = 300;
        ASSERT_FALSE(standin->addFault(slow).isEmpty());
        const qsizetype before = writes().size();
        if (organizationFirst) {
            page->useOrganizationLogo();
            page->save();
        } else {
            page->save();
            page->useOrganizationLogo();
        }
        // Two writes are expected, one for the organization's logo and one for the save; the logo
        // was uploaded before `before` was taken, so no upload adds to them. The other conditions
        // wait until the page has handled both answers.
        ASSERT_TRUE(test::waitUntil([&] { return writes().size() == before + 2 && !page->isSaving() && page->text("logo_url").isEmpty(); }, 10000));
        ASSERT_TRUE(test::waitUntil([&] { return !page->isDirty(); }, 5000)) << organizationFirst;
        // Read from the service, not from the page. Had the later call sent a map put together
        // before the earlier one ended, either the old logo or the old name would be back here.
        const JsonMap kept = test::waitFor(api->legacy());
        EXPECT_TRUE(isJsonNull(kept.value("logo_url"))) << organizationFirst;
        EXPECT_EQ(kept.value("company_name").toString(), name) << organizationFirst;
    }
}

TEST_F(CpSettingsPage, TheBrandColourIsStoredInLowerCaseAndOnlyWhenItIsOne) {
    open();
    page->selectSection(S::branding);
    type("primary_color", "#ABCDEF");
    EXPECT_EQ(page->text("primary_color"), "#abcdef");
    EXPECT_FALSE(page->hasColorError());
    // The short form is refused although it is common in style sheets. The map keeps the last full
    // colour during typing, after an error and with an empty field, so a half-typed value cannot
    // reach a save.
    type("primary_color", "#abc");
    EXPECT_TRUE(page->hasColorError());
    EXPECT_EQ(page->existingField("primary_color")->errorText(), "Enter a colour like #1677ff");
    EXPECT_EQ(page->text("primary_color"), "#abcdef");
    type("primary_color", "");
    EXPECT_FALSE(page->hasColorError());
    EXPECT_EQ(page->text("primary_color"), "#abcdef");
    page->pickSwatch("#722ed1");
    EXPECT_EQ(page->existingField("primary_color")->text(), "#722ed1");
    EXPECT_EQ(page->text("primary_color"), "#722ed1");
}

TEST_F(CpSettingsPage, WhatChangesDuringASlowedSaveStaysUnsaved) {
    open();
    showV2(S::sharing);
    flip([](const PortalSettingsV2& r) { return r.copyWith({.showInvoices = true}); });
    test::StandinFault slow;
    slow.method = "PUT";
    slow.path = kV2Path;
    slow.delayMs = 1200;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    page->save();
    // save() marks the page as saving before it returns; waitSaved() depends on this.
    EXPECT_TRUE(page->isSaving());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Nothing is locked: a switch flipped and a logo picked meanwhile.
    flip([](const PortalSettingsV2& r) { return r.copyWith({.allowClientUploads = !r.allowClientUploads}); });
    page->takeLogoFile(memoryFile("logo.png", pngBytes()));
    ASSERT_TRUE(waitSaved());
    EXPECT_EQ(jsonOf(writes().last().body)["show_invoices"], true);
    // The new record has to be in place before the comparison. It then holds showInvoices from the
    // save, while the edited record still differs in allowClientUploads, the switch flipped during
    // the call.
    ASSERT_TRUE(test::waitUntil([&] { return page->v2Value().hasData(); }, 5000));
    EXPECT_TRUE(page->isV2Dirty());
    EXPECT_TRUE(page->savedV2()->showInvoices);
    EXPECT_NE(page->editedRecord()->allowClientUploads, page->savedV2()->allowClientUploads);
    EXPECT_TRUE(page->pickedLogo().has_value());
    EXPECT_TRUE(page->saveBar()->isVisible());
}

TEST_F(CpSettingsPage, AnUploadThatNamesNoPictureKeepsTheStoredLogoAndSendsNothing) {
    open();
    type("contact_phone", "");
    const QString stored = page->text("logo_url");
    page->takeLogoFile(memoryFile("logo.png", pngBytes()));
    test::StandinFault empty;
    empty.method = "POST";
    empty.path = kUploadPath;
    empty.status = 200;
    // The call succeeds by its status, but the answer holds no address for the picture. A success
    // status alone must therefore not count as a stored logo.
    empty.rawBody = R"({"done": true, "body": {}})";
    ASSERT_FALSE(standin->addFault(empty).isEmpty());
    const qsizetype before = writes().size();
    page->save();
    ASSERT_TRUE(waitSaved());
    const QList<test::StandinRequest> sent = writes().mid(before);
    // The cleared phone is an unsaved change of the map as well, yet the upload stays the one
    // request: when it fails, the save stops there.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, kUploadPath.toUtf8());
    EXPECT_EQ(notice(), "The logo could not be uploaded. Nothing was saved; please try again.");
    EXPECT_EQ(page->text("logo_url"), stored);
    EXPECT_TRUE(page->pickedLogo().has_value());
    EXPECT_TRUE(page->isDirty());
}

// The next control Tab reaches after `from`.
QWidget* nextTabStop(QWidget* from) {
    // Qt's focus chain is a ring through the window and includes widgets that Tab passes over, so
    // hidden, disabled and non-Tab ones are skipped. If no other widget qualifies, the walk comes
    // round and returns `from` itself.
    QWidget* next = from->nextInFocusChain();
    while (next && next != from && (!next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next;
}

TEST_F(CpSettingsPage, TheBrandColourAndAnEmailEventAreSetAndSavedByKeyboardAlone) {
    open();
    window->activateWindow();
    // Keyboard focus belongs to the active window, and without this focusWidget() below need not
    // name the item that was focused.
    QApplication::setActiveWindow(window.get());
    DeskCpsNavItem* company = page->navItem(S::company);
    company->setFocus(Qt::TabFocusReason);
    // Down selects the next section and moves the focus with it.
    QTest::keyClick(company, Qt::Key_Down);
    EXPECT_EQ(page->section(), S::branding);
    ASSERT_EQ(QApplication::focusWidget(), page->navItem(S::branding));
    EXPECT_TRUE(page->navItem(S::branding)->isSelected());

    // Tab goes from the column into the section; a swatch takes Space.
    QWidget* stop = nextTabStop(page->navItem(S::notifications));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(page->sectionBody(S::branding)->isAncestorOf(stop)) << stop->metaObject()->className();
    QWidget* swatch = nullptr;
    // The swatches are found by their accessible name, which is the colour itself.
    for (QWidget* w : page->sectionBody(S::branding)->findChildren<QWidget*>())
        if (w->accessibleName() == "#52c41a") swatch = w;
    ASSERT_NE(swatch, nullptr);
    swatch->setFocus(Qt::TabFocusReason);
    QTest::keyClick(swatch, Qt::Key_Space);
    EXPECT_EQ(page->text("primary_color"), "#52c41a");

    // An e-mail event: Notifications by arrows, its switch by Space.
    page->navItem(S::branding)->setFocus(Qt::TabFocusReason);
    // Four steps lead from branding over invoice, sharing and roles to notifications. Every key
    // goes to the widget that has the focus at that moment, because the focus moves on with the
    // selection.
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(page->section(), S::notifications);
    ASSERT_TRUE(test::waitUntil([&] { return page->shownV2().has_value(); }, 10000));
    TlSwitch* email = nullptr;
    for (TlSwitch* w : page->sectionBody(S::notifications)->findChildren<TlSwitch*>())
        if (w->accessibleName() == "Email: Milestone change") email = w;
    ASSERT_NE(email, nullptr);
    email->setFocus(Qt::TabFocusReason);
    QTest::keyClick(email, Qt::Key_Space);
    EXPECT_TRUE(page->editedRecord()->clientEmail.value("milestone_change"));

    // Save by Return; the stored phone fails the check, so it is cleared first.
    page->selectSection(S::company);
    type("contact_phone", "");
    ASSERT_TRUE(page->saveButton()->isVisible());
    page->saveButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->saveButton(), Qt::Key_Return);
    ASSERT_TRUE(waitSaved());
    EXPECT_EQ(notice(), "Settings saved");
    EXPECT_EQ(jsonOf(standin->requests(kLegacyPath, "PUT").last().body)["primary_color"], "#52c41a");
    EXPECT_EQ(jsonOf(standin->requests(kV2Path, "PUT").last().body)["client_email_events"]["milestone_change"], true);
}

// ---- In the whole application ----

class CpSettingsScreens : public render::StandinScreenTest {
protected:
    // Returns null when the window holds no settings page. Settling after the map has arrived lets
    // the page come to rest before anything is rendered.
    static DeskCpSettingsPage* loadedPage(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskCpSettingsPage*>();
        if (!page) return nullptr;
        waitRounds(session, [&] { return page->savedMap().has_value(); }, 500);
        session.settle();
        return page;
    }
    static void show(ScreenSession& session, DeskCpSettingsPage* page, S section) {
        page->selectSection(section);
        // These three sections show the v2 record, so a picture taken earlier would catch them
        // still loading; the others are drawn from the map.
        if (section == S::sharing || section == S::roles || section == S::notifications)
            waitRounds(session, [&] { return page->shownV2().has_value(); }, 500);
        if (section == S::roles) waitRounds(session, [&] { return page->roles().hasValue(); }, 500);
        session.settle();
    }
};

TEST_F(CpSettingsScreens, EverySectionTheSaveBarThePhoneErrorAndAPickedLogo) {
    const struct {
        S section;
        const char* name;
    } sections[] = {{S::company, "company"}, {S::branding, "branding"}, {S::invoice, "invoice"},
                    {S::sharing, "sharing"}, {S::roles, "roles"},       {S::notifications, "notifications"}};
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Every pairing of theme and language starts from the seeded data in a session of its
            // own. Each gives six section pictures and three more, so the four pairings make 36
            // files, such as cp-settings-roles-dark-de.png.
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = QStringLiteral("/client-portal/settings"), .theme = theme,
                                        .locale = locale, .size = QSize(1400, 1000)});
            DeskCpSettingsPage* page = loadedPage(*session);
            ASSERT_NE(page, nullptr);
            for (const auto& s : sections) {
                show(*session, page, s.section);
                EXPECT_TRUE(session->render().save(
                    screenFile(QStringLiteral("cp-settings-%1-%2-%3.png").arg(QLatin1String(s.name), theme, locale))));
            }
            // A change and a refused save: the bar and the phone's error.
            show(*session, page, S::company);
            // The phone is checked only if the map has changed, so another field is edited to make
            // the seeded phone fail. The save is refused before any request.
            page->set(QStringLiteral("city"), QStringLiteral("Bath"));
            page->save();
            session->settle();
            EXPECT_TRUE(page->hasPhoneError());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-settings-phone-%1-%2.png").arg(theme, locale))));
            // A picked logo in both previews, a brand colour and the dark portal.
            page->takeLogoFile(memoryFile("logo.png", pngBytes(120, 48)));
            page->pickSwatch(QStringLiteral("#722ed1"));
            page->set(QStringLiteral("portal_theme"), QStringLiteral("dark"));
            // The logo, colour and theme set above survive a change of section, so one set of
            // edits serves both the branding and the invoice picture.
            show(*session, page, S::branding);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-settings-logo-%1-%2.png").arg(theme, locale))));
            show(*session, page, S::invoice);
            EXPECT_TRUE(
                session->render().save(screenFile(QStringLiteral("cp-settings-logo-invoice-%1-%2.png").arg(theme, locale))));
        }
    }
}

}  // namespace
}  // namespace tallowen
