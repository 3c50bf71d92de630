// A portal project's files tab against the stand-in, opened on its own in a window: the list by category,
// row changes (one at a time, the same category sending nothing, every list reloading after a change),
// uploads of a file and of a version in their three steps with the dialog's progress, the size limit,
// a refused upload that keeps the dialog, downloads that open only web addresses, and the version history.
// The tab and both dialogs are rendered light and dark, in English and German.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/projects/files_tab.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/auth/application/social_sign_in.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

// Runs the files tab against a local service that records each request, so a test can check both
// what the widgets show and what was sent. open() builds a fresh window holding the tab alone and
// replaces the browser and the file picker with lambdas that work on the fixture's own fields. A
// test then takes lastSeq(), acts on a widget, waits with settleFor() and reads the later requests
// through sent(). The sequence number is the thread through the whole file: it separates one
// action's requests from earlier ones and proves their order. Faults added to the service make a
// request fail, to show what the tab and its dialogs keep.
const QString kV2 = QStringLiteral("/api/v1/clients/portal/v2/");
// Mobile App v2: a file of every category, one of an unknown category, two that download from no web page.
const QString kMobileApp = QStringLiteral("9e285574-7232-45b8-89ab-b4d6d29be0c1");
// Tallowen Launch: the approval that covers the current version of "Hero artwork.png".
const QString kLaunch = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
// Rows that kMobileApp lists with no filter set. The upload test expects one more, 12, after its
// new file is confirmed, so a change to the project's files has to change this number too.
constexpr int kMobileFiles = 11;

// Paints the page background under the tab, as the project page does.
class PageHost : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // handler returns. The colour is read from the theme at each paint, not kept from
    // construction.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TlTheme::of(this).colors().background); }
};

// Googletest builds a new fixture for each test, so the opened addresses, the picked files and the
// folder start empty every time. Calling open() again within one test replaces the session but
// leaves those fields as they are.
class CpProjectFiles : public render::StandinScreenTest {
protected:
    // Starts a session and puts the tab on top of it, returning once the list shows its content.
    // It has to stay a void method, because ASSERT_TRUE leaves through a plain return. Such a
    // failure ends open() itself, not the test that called it.
    void open(const QString& projectId = kMobileApp, const QString& theme = "light", const QString& locale = "en") {
        tab = nullptr;
        // The old window goes before the new one is started. The tab is a child of that window and
        // is destroyed with it, which is why the pointer is cleared first.
        session.reset();
        render::ScreenStart start{.theme = theme, .locale = locale, .size = QSize(1400, 1000)};
        // Each address is recorded before the answer is given, so a test can tell an address that
        // was held back (nothing in `opened`) from one the system was asked to open and did not
        // (one entry, answer false).
        start.overrides.push_back(browserOpenerProvider.overrideWithValue(BrowserOpener([this](const QUrl& url) {
            opened.append(url);
            return openerAnswers;
        })));
        // `picked` is read when the picker is called, not when the session starts. A test can
        // therefore choose once with an empty list, as if the user had cancelled, then fill it and
        // choose again in the same dialog.
        start.overrides.push_back(desktopFilePickerProvider.overrideWithValue(
            DesktopFilePicker([this]() -> QCoro::Task<QList<PickedFile>> { co_return picked; })));
        session = startScreen(start);
        PortalProject project;
        project.id = projectId;
        // Over the shell, under the window's overlays and notices, on the page background.
        auto* notices = session->window()->findChild<TlNoticeHost*>();
        // With a notice host in the window the page becomes its child, otherwise a child of the
        // window itself. The host's size is taken once below, so the page does not follow a later
        // resize.
        QWidget* parent = notices ? static_cast<QWidget*>(notices) : session->window();
        auto* host = new PageHost(parent);
        host->setGeometry(parent->rect());
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(24, 24, 24, 24);
        tab = new DeskCpProjectFiles(session->container(), project);
        column->addWidget(tab);
        host->show();
        host->raise();
        // The list is read asynchronously. Without this wait a test would look for rows that have
        // not arrived yet.
        ASSERT_TRUE(settleFor(*session, [this] { return tab->body()->form() == u"content"; }, 10000));
        session->settle();
    }
    // Returns a copy of the row's file, so it stays usable after the table reloads. A missing name
    // already fails the test and yields a default file. Inside a settleFor() condition this means
    // that the row has to be present at every poll, not just at the last one.
    PortalFile fileNamed(const QString& name) {
        for (const PortalFile& file : tab->table()->rows())
            if (file.name == name) return file;
        ADD_FAILURE() << "no file " << name.toStdString();
        return {};
    }
    // The number of the newest recorded request, or 0 when there is none. Take it directly before
    // an action and hand it to sent(), otherwise the reads made while opening the tab are counted
    // as well.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Note the order of arguments: method first here, pattern first in the service's own call.
    QList<test::StandinRequest> sent(const QByteArray& method, const QString& pattern, qint64 since) {
        return standin->requests(pattern, method, since);
    }
    // A body that is not valid JSON comes out as an empty object, so comparisons with a filled
    // object fail instead of crashing.
    static QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
    // An empty string stands both for no notice host and for a host that shows nothing, so tests
    // can compare the text without checking for a host first.
    QString notice() {
        auto* host = session->window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // Null when no upload dialog is on top. Tests use that in both directions, to wait for the
    // dialog to open and to wait for it to close after an upload.
    DeskCpUploadDialog* uploadDialog() { return inTop<DeskCpUploadDialog>(*session); }
    // The row control of type W named for the file (its drop-down or switch).
    static QString spokenName(TlComboField* field) { return field->accessibleNameText(); }
    // The overload for switches. Together the two let rowControl() ask either type for its spoken
    // name, although they keep it behind different methods.
    static QString spokenName(TlSwitch* control) { return control->accessibleName(); }
    // Finds a control by the end of its accessible name, which is a separator followed by the file
    // name. Returns null if no visible control matches. Ask for it again after a reload instead of
    // keeping the pointer, since the rows may have been built anew by then.
    template <class W>
    W* rowControl(const QString& name) {
        // The separator is part of the match: for "Glossary.pdf" a name ending in " ·
        // Glossary.pdf" fits, while one ending in " · Old Glossary.pdf" does not. Hidden controls
        // are passed over.
        for (W* control : tab->table()->findChildren<W*>())
            if (control->isVisible() && spokenName(control).endsWith(QStringLiteral(" · ") + name)) return control;
        return nullptr;
    }
    // A file of `size` bytes in the test's folder.
    PickedFile fileOnDisk(const QString& name, qint64 size) {
        // The upload tests send real bytes, so the file has to exist and no length is given with
        // it. Opening for writing empties a file of the same name: "build-2031.zip" is written
        // with 2048 bytes and later with 4096, and holds 4096 afterwards. The file is closed and
        // flushed when `out` goes out of scope, before the caller can use the path.
        const QString path = QDir(folder.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, 'x'));
        return PickedFile{.path = path};
    }

    // Owns the window and with it the tab and the open dialogs. Resetting it invalidates every
    // widget pointer a test still holds.
    std::unique_ptr<render::ScreenSession> session;
    // Not owned here: the layout in open() makes it a child of the page.
    DeskCpProjectFiles* tab = nullptr;
    // Addresses handed to the browser, in order. open() does not empty it, so tests clear it
    // before a step whose count matters.
    QList<QUrl> opened;
    // What the replaced browser reports back; false plays a system that could not open the
    // address.
    bool openerAnswers = true;
    QList<PickedFile> picked;
    // Removed together with its files when the fixture is destroyed, so uploads have to be over
    // before the test ends.
    QTemporaryDir folder;
};

// Checks the first read and the filter by their query strings, and the shown labels apart from the
// stored values.
TEST_F(CpProjectFiles, EveryCategoryListedAndAFilterAsksForItsCategoryAlone) {
    qint64 since = lastSeq();
    open();
    ASSERT_EQ(tab->table()->rowCount(), kMobileFiles);
    // `since` was taken before open(), so this covers the reads of the opening itself. Even an
    // empty "category=" would fail the check below, because it looks for the key and not for its
    // value.
    const auto reads = sent("GET", kV2 + "projects/" + kMobileApp + "/files", since);
    ASSERT_FALSE(reads.isEmpty());
    for (const auto& read : reads) EXPECT_FALSE(QUrlQuery(QString::fromUtf8(read.query)).hasQueryItem("category"));

    // A category the tab does not know reads "Other", in the row as in every label.
    EXPECT_EQ(fileNamed("Old contract.pdf").category, "Contract");
    // The file keeps "Contract" as its category and the drop-down alone turns it into "Other".
    // Were the stored value changed as well, the check above would fail.
    auto* unknown = rowControl<TlComboField>("Old contract.pdf");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->current(), "Other");
    EXPECT_EQ(unknown->lineEdit()->text(), "Other");
    auto* supporting = rowControl<TlComboField>("Glossary.pdf");
    ASSERT_NE(supporting, nullptr);
    EXPECT_EQ(supporting->lineEdit()->text(), "Supporting Document");

    since = lastSeq();
    const QList<TlComboOption>& options = tab->filterField()->options();
    // Eight categories and "All categories" in front, whose value is the empty string.
    ASSERT_EQ(options.size(), 9);
    EXPECT_EQ(options.first().value, "");
    // The leading "All categories" shifts the list by one: Proposal is 1, Requirements 2,
    // Agreement 3, Design 4 and Report 5. The drop-downs in the rows have no such entry, so there
    // Report is 4.
    tab->filterField()->choose(5);
    ASSERT_EQ(tab->filter(), std::optional<QString>("Report"));
    ASSERT_TRUE(settleFor(*session, [this] { return tab->table()->rowCount() == 3; }, 10000));
    const auto filtered = sent("GET", kV2 + "projects/" + kMobileApp + "/files", since);
    // Exactly one read: choosing a filter must not ask twice.
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(filtered.first().query)).queryItemValue("category"), "Report");
    // "All categories" is no category at all.
    tab->filterField()->choose(0);
    // The empty value of the first entry has to become no filter at all, not a filter on an empty
    // category.
    EXPECT_EQ(tab->filter(), std::nullopt);
    ASSERT_TRUE(settleFor(*session, [this] { return tab->table()->rowCount() == kMobileFiles; }, 10000));

    // Theme and language are fixed when a session starts, so each pass opens a new one. The
    // pictures are named after both, as in cp-project-files-dark-de.png.
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"},
                                        std::pair{"dark", "en"}}) {
        open(kMobileApp, theme, locale);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-files-%1-%2.png").arg(theme, locale))));
    }
}

// Follows one row change from the control to the write and on to the reloaded list, then does the
// same with a switch and with a refused write.
TEST_F(CpProjectFiles, ARowChangeSendsOneWriteAndEveryListReloads) {
    open();
    const PortalFile report = fileNamed("Monthly report.pdf");
    qint64 since = lastSeq();
    // The category the file has already, by the row's own drop-down as by a call, sends nothing.
    tab->chooseCategory(report, "Report");
    auto* field = rowControl<TlComboField>("Monthly report.pdf");
    ASSERT_NE(field, nullptr);
    // Index 4 is Report in a row's drop-down, counted from Proposal at 0. It is the category the
    // file already has.
    field->choose(4);
    session->settle();
    EXPECT_TRUE(sent("PUT", kV2 + "files/*", since).isEmpty());

    // Another category: one write while the row controls wait; a switch turned meanwhile sends nothing.
    field->choose(2);
    // Checked without settling first: the tab has to be busy before choose() returns, or a second
    // change could slip in before the event loop turns.
    EXPECT_TRUE(tab->isBusy());
    EXPECT_FALSE(rowControl<TlSwitch>("Glossary.pdf")->isEnabled());
    // Calling the tab directly goes around the disabled switch, so this tests the tab's own guard.
    // The single write counted below shows that the call was dropped.
    tab->setClientVisible(fileNamed("Glossary.pdf"), true);
    ASSERT_TRUE(settleFor(*session, [this] { return !tab->isBusy(); }, 10000));
    auto puts = sent("PUT", kV2 + "files/*", since);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(QString::fromUtf8(puts.first().path), kV2 + "files/" + report.id);
    // The whole object is compared, so a body that also carried the visibility would fail.
    EXPECT_EQ(json(puts.first().body), QJsonObject({{"category", "Agreement"}}));
    ASSERT_TRUE(settleFor(*session, [this] { return fileNamed("Monthly report.pdf").category == "Agreement"; }, 10000));
    // A read numbered after the write shows that the new category came from the service and was
    // not just patched into the row.
    EXPECT_FALSE(sent("GET", kV2 + "projects/" + kMobileApp + "/files", puts.first().seq).isEmpty());

    // The switch sends the visibility's wire text.
    since = lastSeq();
    // Looked up after the reload, when the row controls are enabled again.
    auto* toggle = rowControl<TlSwitch>("Glossary.pdf");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isEnabled());
    // The signal asks for a change. The new state is expected to show once the reloaded file
    // carries it, which is what the wait below looks for.
    emit toggle->changeRequested(true);
    ASSERT_TRUE(settleFor(*session, [this] { return fileNamed("Glossary.pdf").clientVisible; }, 10000));
    puts = sent("PUT", kV2 + "files/*", since);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(json(puts.first().body), QJsonObject({{"visibility", "client"}}));

    // A refused change says so and the row shows what the file still is.
    standin->addFault({.method = "PUT", .path = "/api/v1/clients/portal/v2/files/*", .status = 500, .message = "Storage is down"});
    toggle = rowControl<TlSwitch>("Launch kit.zip");
    ASSERT_NE(toggle, nullptr);
    emit toggle->changeRequested(true);
    // This wait is meaningful because the tab turns busy within the emit; otherwise it would
    // already be over before the write was answered.
    ASSERT_TRUE(settleFor(*session, [this] { return !tab->isBusy(); }, 10000));
    session->settle();
    EXPECT_FALSE(notice().isEmpty());
    EXPECT_FALSE(fileNamed("Launch kit.zip").clientVisible);
    // Fetched again, so that the check reads the switch now standing in the row.
    toggle = rowControl<TlSwitch>("Launch kit.zip");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->value());
}

// Walks through the dialog from an empty choice to the closed dialog, then checks the recorded
// requests for their order and their contents.
TEST_F(CpProjectFiles, ANewFileIsPresignedPutAndConfirmedWhileTheBarGoesFromZeroToOne) {
    open();
    // A picker that gives nothing changes nothing; the first of several picked files is taken.
    tab->upload();
    ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() != nullptr; }, 5000));
    DeskCpUploadDialog* dialog = uploadDialog();
    EXPECT_EQ(inTop<TlDialog>(*session)->titleLabel()->text(), "Upload file");
    EXPECT_EQ(dialog->category(), "Deliverable");
    EXPECT_FALSE(dialog->uploadButton()->isEnabled());
    // `picked` is still empty here, so the picker returns no file and the dialog has to stay as it
    // was.
    dialog->choose();
    session->settle();
    EXPECT_FALSE(dialog->chosen().has_value());
    EXPECT_EQ(dialog->chooseButton()->text(), "Choose a file");
    // 700 * 1024 gives 716800 bytes, the number expected from the dialog and again in the presign
    // body. The second file must be ignored.
    picked = {fileOnDisk("Release notes.pdf", 700 * 1024), fileOnDisk("second.pdf", 10)};
    dialog->choose();
    session->settle();
    ASSERT_TRUE(dialog->chosen().has_value());
    EXPECT_EQ(dialog->chosen()->fileName(), "Release notes.pdf");
    EXPECT_EQ(dialog->chosenSize(), 700 * 1024);
    EXPECT_TRUE(dialog->uploadButton()->isEnabled());
    dialog->categoryField()->choose(6);  // Supporting Document
    dialog->shareRow()->switchControl()->click();
    EXPECT_TRUE(dialog->shareNow());
    session->settle();

    QList<double> progress;
    // Connected before upload(), since the first report of 0.0 may come at once. The lambda writes
    // to a local list, which has to outlive the upload; the wait for the closed dialog sees to
    // that.
    QObject::connect(dialog, &DeskCpUploadDialog::progressed, [&progress](double f) { progress.append(f); });
    const qint64 since = lastSeq();
    dialog->upload();
    EXPECT_TRUE(dialog->isUploading());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    // A running upload keeps its dialog, so its end still reloads the list.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
    EXPECT_EQ(uploadDialog(), dialog);
    // From here on `dialog` must not be used any more, because the closed dialog may be gone.
    ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() == nullptr; }, 20000));
    EXPECT_EQ(notice(), "Release notes.pdf uploaded and shared. Client users are notified.");

    // How many steps lie between start and end is left open. They have to begin at 0, end at 1 and
    // not go backwards; equal neighbours are allowed.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    const auto presigns = sent("POST", kV2 + "projects/" + kMobileApp + "/files/presign", since);
    // The bytes go to the address handed out by the presign step, which lies outside the portal's
    // own paths.
    const auto blobs = sent("PUT", "/blob-sink/*", since);
    const auto confirms = sent("POST", kV2 + "projects/" + kMobileApp + "/files/confirm", since);
    // The counts are asserted first, because first() on an empty list is not allowed.
    ASSERT_EQ(presigns.size(), 1);
    ASSERT_EQ(blobs.size(), 1);
    ASSERT_EQ(confirms.size(), 1);
    // Numbers run across all requests, so comparing them proves the order: presign, then the
    // bytes, then the confirm.
    EXPECT_LT(presigns.first().seq, blobs.first().seq);
    EXPECT_LT(blobs.first().seq, confirms.first().seq);
    const QJsonObject asked = json(presigns.first().body);
    EXPECT_EQ(asked.value("filename").toString(), "Release notes.pdf");
    EXPECT_EQ(asked.value("category").toString(), "Supporting Document");
    EXPECT_EQ(asked.value("visibility").toString(), "client");
    EXPECT_EQ(asked.value("size").toInteger(), 700 * 1024);
    // The list has to grow from 11 to 12 by its own reload; the test does not ask for one.
    ASSERT_TRUE(settleFor(*session, [this] { return tab->table()->rowCount() == kMobileFiles + 1; }, 10000));
    EXPECT_TRUE(fileNamed("Release notes.pdf").clientVisible);
}

// Feeds the dialog made-up paths with a given length, so that a file of 250 MB need not exist on
// disk.
TEST_F(CpProjectFiles, TheSizeLimitIsTakenExactlyAndTheTypeIsCheckedFirst) {
    open();
    tab->upload();
    ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() != nullptr; }, 5000));
    DeskCpUploadDialog* dialog = uploadDialog();
    struct Case {
        const char* name;
        // Handed over as the known length, in bytes.
        qint64 size;
        const char* problem;  // empty: the file may go
    };
    // The limit is 250 * 1024 * 1024 = 262144000 bytes: that size passes and one byte more is
    // refused. "setup.exe" with 0 bytes breaks two rules and has to report its type, which fixes
    // the order of the checks. "deploy.SH" shows that case does not matter, "archive.tar.sh" that
    // the last suffix counts, and "Makefile" that a name without a suffix may go.
    const Case cases[] = {
        {"video.mp4", 262144000, ""},
        {"video.mp4", 262144001, "This file is larger than 250 MB."},
        {"setup.exe", 0, "This file type is not allowed."},
        {"notes.txt", 0, "This file is empty."},
        {"deploy.SH", 10, "This file type is not allowed."},
        {"archive.tar.sh", 10, "This file type is not allowed."},
        {"Makefile", 10, ""},
    };
    for (const Case& c : cases) {
        dialog->setChosen(PickedFile{.path = QStringLiteral("/nowhere/") + c.name, .knownLength = c.size});
        const QString expected = QString::fromUtf8(c.problem);
        // Visibility is asked relative to the dialog, so the answer depends on the label and not
        // on whether the window is on screen. A hidden label counts as no problem, whatever text
        // it still holds.
        EXPECT_EQ(dialog->problemLabel()->isVisibleTo(dialog) ? dialog->problemLabel()->text() : QString(), expected) << c.name;
        EXPECT_EQ(dialog->uploadButton()->isEnabled(), expected.isEmpty()) << c.name;
    }
    // The last case of the table was an accepted file, so the refused one is set again for the
    // picture.
    dialog->setChosen(PickedFile{.path = "/nowhere/video.mp4", .knownLength = 262144001});
    session->settle();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-files-upload-too-large-light-en.png"))));

    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"},
                                        std::pair{"dark", "en"}}) {
        open(kMobileApp, theme, locale);
        tab->upload();
        ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() != nullptr; }, 5000));
        // The long name shows how the dialog copes with text wider than its row.
        uploadDialog()->setChosen(PickedFile{.path = "/nowhere/A rather long name for the signed statement of work, final.pdf",
                                             .knownLength = 52000});
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-files-upload-%1-%2.png").arg(theme, locale))));
    }
}

// The pictures come first. A fresh English session then runs the refusal and the second try, so
// nothing carries over from the rendered dialogs.
TEST_F(CpProjectFiles, ANewVersionIsNamedByTheFileItReplacesAndARefusalKeepsTheDialog) {
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"},
                                        std::pair{"dark", "en"}}) {
        open(kMobileApp, theme, locale);
        tab->upload(fileNamed("Launch kit.zip"));
        ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() != nullptr; }, 5000));
        uploadDialog()->setChosen(fileOnDisk("build-2031.zip", 2048));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-files-version-%1-%2.png").arg(theme, locale))));
    }
    open();
    const PortalFile kit = fileNamed("Launch kit.zip");
    tab->upload(kit);
    ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() != nullptr; }, 5000));
    DeskCpUploadDialog* dialog = uploadDialog();
    EXPECT_EQ(inTop<TlDialog>(*session)->titleLabel()->text(), "Replace · Launch kit.zip");
    // A new version keeps the category and visibility of its file, so both fields are missing
    // altogether and callers have to expect null.
    EXPECT_EQ(dialog->categoryField(), nullptr);
    EXPECT_EQ(dialog->shareRow(), nullptr);
    EXPECT_EQ(dialog->uploadButton()->text(), "Upload new version");
    dialog->setChosen(fileOnDisk("build-2031.zip", 4096));

    // A refused confirm: the dialog stays with its file and can send again.
    const QString fault = standin->addFault(
        {.method = "POST", .path = "/api/v1/clients/portal/v2/files/*/versions/confirm", .status = 500});
    dialog->upload();
    // The condition reads the dialog directly, which works because a refusal must leave it open.
    ASSERT_TRUE(settleFor(*session, [dialog] { return !dialog->isUploading(); }, 20000));
    EXPECT_EQ(uploadDialog(), dialog);
    ASSERT_TRUE(dialog->chosen().has_value());
    EXPECT_EQ(dialog->chosen()->fileName(), "build-2031.zip");
    EXPECT_TRUE(dialog->uploadButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(notice().isEmpty());

    // Taken after the refused try, so the counts below cover the second one alone. That try starts
    // again with its own presign instead of repeating just the confirm.
    const qint64 since = lastSeq();
    // The fault answered one request and is then used up, so this try goes through without
    // removing it.
    dialog->upload();
    ASSERT_TRUE(settleFor(*session, [this] { return uploadDialog() == nullptr; }, 20000));
    // The file stood at version 2, so the upload makes it 3.
    EXPECT_EQ(notice(), "Launch kit.zip is now v3. Earlier versions are kept.");
    EXPECT_EQ(sent("POST", kV2 + "files/" + kit.id + "/versions/presign", since).size(), 1);
    EXPECT_EQ(sent("POST", kV2 + "files/" + kit.id + "/versions/confirm", since).size(), 1);
    ASSERT_TRUE(settleFor(*session, [this] { return fileNamed("Launch kit.zip").currentVersion == 3; }, 10000));
}

// Follows a download to the address handed to the browser, and the refused ones to their notice.
TEST_F(CpProjectFiles, DownloadsOpenOnlyWebAddressesAndAFailedOpeningSaysSo) {
    open();
    tab->download(fileNamed("Launch kit.zip").id);
    session->settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "http");
    // No version was asked for, so the address has to name the current one, which is 2 for this
    // file.
    EXPECT_EQ(QUrlQuery(opened.first()).queryItemValue("version"), "2");

    // "file:" and "javascript:" never reach the system; each is an error notice.
    for (const char* name : {"Local copy.pdf", "Scripted link.pdf"}) {
        opened.clear();
        tab->download(fileNamed(QString::fromUtf8(name)).id);
        session->settle();
        EXPECT_TRUE(opened.isEmpty()) << name;
        EXPECT_EQ(notice(), "This link is not valid.") << name;
        closeTopOverlay(*session);
    }
    // A web address the system does not open.
    opened.clear();
    openerAnswers = false;
    tab->download(fileNamed("Glossary.pdf").id);
    session->settle();
    // One entry here against none in the loop above: this address passed the check and was given
    // to the system, which then reported failure. The user reads the same notice either way.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(notice(), "This link is not valid.");
}

// The pairs have to end with an English one, because the checks after the loop read English text
// from the dialog that the last pass left open.
TEST_F(CpProjectFiles, TheHistoryListsEachVersionAndDownloadsTheOneAsked) {
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"},
                                        std::pair{"dark", "en"}}) {
        open(kLaunch, theme, locale);
        tab->showHistory(fileNamed("Hero artwork.png"));
        // The dialog opens before its versions are read. Two download buttons, one per version,
        // show that the list has arrived.
        ASSERT_TRUE(settleFor(*session, [this] {
            auto* dialog = inTop<DeskCpHistoryDialog>(*session);
            return dialog && dialog->downloadButtons().size() == 2;
        }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-files-history-%1-%2.png").arg(theme, locale))));
    }
    auto* dialog = inTop<DeskCpHistoryDialog>(*session);
    // The labels are joined into one text, so the check does not depend on which label carries the
    // approval, and a failure prints them all.
    const QList<TlLabel*> labels = dialog->findChildren<TlLabel*>();
    QStringList texts;
    for (TlLabel* label : labels) texts << label->text();
    EXPECT_TRUE(texts.join('|').contains("Covered by APR-001")) << texts.join('|').toStdString();

    opened.clear();
    // The newest version stands first, so the last button belongs to version 1.
    dialog->downloadButtons().last()->click();
    session->settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened.first()).queryItemValue("version"), "1");

    // A failed read offers a retry that reads that file's versions again.
    closeTopOverlay(*session);
    open();
    const PortalFile kit = fileNamed("Launch kit.zip");
    standin->addFault({.method = "GET", .path = "/api/v1/clients/portal/v2/files/*/versions", .status = 500});
    tab->showHistory(kit);
    ASSERT_TRUE(settleFor(*session, [this] {
        auto* shown = inTop<DeskCpHistoryDialog>(*session);
        return shown && shown->view()->form() == u"error";
    }, 10000));
    // Taken after the failed read, so the single read counted below is the one the retry sent.
    const qint64 since = lastSeq();
    auto* retry = inTop<TlErrorState>(*session);
    ASSERT_NE(retry, nullptr);
    emit retry->retry();
    ASSERT_TRUE(settleFor(*session, [this] {
        auto* shown = inTop<DeskCpHistoryDialog>(*session);
        return shown && shown->downloadButtons().size() == 2;
    }, 10000));
    EXPECT_EQ(sent("GET", kV2 + "files/" + kit.id + "/versions", since).size(), 1);
}

}  // namespace
}  // namespace tallowen
