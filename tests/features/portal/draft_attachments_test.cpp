// Draft attachments: which picked files are accepted, uploads that end in any order, removal and reset
// while uploads run; with an upload step the test finishes by hand.
#include "features/portal/application/draft_attachments.h"

#include <QCoroTimer>
#include <QHash>
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/portal/data/portal_workspace_api.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// An upload step whose uploads wait until the test ends them; a cancelled one ends as cancelled.
class DraftFakeUploads {
public:
    // The suspended upload and the test share this record through the list: the test writes the
    // outcome, the upload polls for it.
    struct Pending {
        QString projectId;
        QString name;
        std::function<void(double)> progress;
        std::shared_ptr<UploadCancel> cancel;
        std::optional<QString> result;  // none: failure
        bool ended = false;
        bool confirmed = false;  // the step went past its transfer to the confirm
    };

    DraftUploadStep step() {
        return [this](QString projectId, PickedFile file, std::function<void(double)> progress,
                      std::shared_ptr<UploadCancel> cancel) -> QCoro::Task<QString> {
            auto pending = std::make_shared<Pending>(Pending{projectId, file.fileName(), progress, cancel});
            // The record is appended before the first wait. A QCoro task runs at the call up to
            // its first suspension, so a test finds the record right after add() returns, and its
            // index is the order in which the steps were started.
            uploads.append(pending);
            while (!pending->ended && !pending->cancel->isCancelled()) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // The transfer is over; like the real step, a cancelled upload never reaches the confirm.
            if (pending->cancel->isCancelled()) throw CancelledException();
            if (!pending->result) throw NetworkException();
            pending->confirmed = true;
            co_return *pending->result;
        };
    }
    // The result is written before the flag, and the upload sees both at its next poll about 1 ms
    // later. Nothing has changed in the draft when this returns; the test has to wait for the task
    // first. The index must belong to an upload already started.
    void finish(int index, std::optional<QString> fileId) {
        uploads[index]->result = std::move(fileId);
        uploads[index]->ended = true;
    }

    // Ended and cancelled uploads stay in the list, so their flags can be read later and indices
    // go on counting.
    QList<std::shared_ptr<Pending>> uploads;
};

// No file is created at this path; the size is stated through knownLength, so a 100 MiB case costs
// no disk space.
PickedFile draftFile(const QString& name, qint64 size) {
    return PickedFile{.path = "/tmp/picked/" + name, .knownLength = size};
}

class DraftAttachmentsTest : public ::testing::Test {
protected:
    // Returns the running task without waiting. The caller must keep it and wait for it after
    // ending the uploads, because the fake polls until then.
    QCoro::Task<> add(QList<PickedFile> files) { return draft.add("pp1", std::move(files), l10n); }
    QStringList names() const {
        QStringList out;
        for (const DraftAttachment& item : draft.attachments()) out.append(item.name);
        return out;
    }

    AppLocalizationsEn l10n;
    DraftFakeUploads uploads;
    QStringList reported;
    // Declared last so that it is built after the members its step and callback use, and destroyed
    // before them.
    DraftAttachments draft{uploads.step(), [this](const QString& text) { reported.append(text); }};
};

TEST_F(DraftAttachmentsTest, ChecksEachPickedFileInOrder) {
    // Blocked (extension in any case), empty, over 100 MiB; exactly 100 MiB and a name without a dot pass.
    auto running = add({draftFile("setup.EXE", 10), draftFile("empty.txt", 0), draftFile("huge.mov", 104'857'601),
                        draftFile("Report.PDF", 1000), draftFile("limit.bin", 104'857'600), draftFile("README", 5)});
    EXPECT_EQ(reported, QStringList({"setup.EXE: this file type is not allowed.", "empty.txt is empty.",
                                     "huge.mov is larger than 100 MB."}));
    EXPECT_EQ(names(), QStringList({"Report.PDF", "limit.bin", "README"}));
    ASSERT_EQ(uploads.uploads.size(), 3);
    EXPECT_EQ(uploads.uploads[0]->projectId, "pp1");
    EXPECT_TRUE(draft.isUploading());
    for (int i = 0; i < 3; ++i) uploads.finish(i, "f" + QString::number(i));
    test::waitFor(std::move(running));
}

TEST_F(DraftAttachmentsTest, TheSixthFileIsNotExamined) {
    QList<PickedFile> six;
    for (int i = 1; i <= 5; ++i) six.append(draftFile(QString("f%1.png").arg(i), 100));
    six.append(draftFile("f6.png", 100));
    six.append(draftFile("virus.exe", 0));
    // f1 to f5 fill the draft and f6 meets the limit. virus.exe is blocked and empty, so a second
    // message would show that the loop had gone on.
    auto running = add(six);
    EXPECT_EQ(reported, QStringList({"You can attach at most 5 files."})) << "the files after the sixth are not examined";
    EXPECT_EQ(draft.attachments().size(), 5);
    // A later call on a full draft refuses at once.
    reported.clear();
    // Files still uploading count towards the limit. Two refused files give one message, as the
    // check stops at the first.
    auto more = add({draftFile("late.png", 10), draftFile("later.png", 10)});
    EXPECT_EQ(reported, QStringList({"You can attach at most 5 files."}));
    for (int i = 0; i < 5; ++i) uploads.finish(i, "id");
    test::waitFor(std::move(running));
    test::waitFor(std::move(more));
}

TEST_F(DraftAttachmentsTest, ResultsArriveInAnyOrderAndFailuresStayMarked) {
    int changes = 0;
    QObject::connect(&draft, &DraftAttachments::changed, [&] { ++changes; });
    auto running = add({draftFile("a.png", 10), draftFile("b.png", 10), draftFile("c.png", 10)});
    EXPECT_EQ(changes, 1) << "accepted files are appended at once";
    uploads.uploads[1]->progress(0.5);
    EXPECT_DOUBLE_EQ(draft.attachments()[1].progress, 0.5);
    // The outcomes are set from the last file to the first; the ids must still come back in list
    // order, with the failed b.png left out.
    uploads.finish(2, "id-c");
    uploads.finish(1, std::nullopt);
    uploads.finish(0, "id-a");
    test::waitFor(std::move(running));
    EXPECT_EQ(draft.fileIds(), QList<QString>({"id-a", "id-c"}));
    EXPECT_EQ(draft.attachments()[1].state, DraftState::failed);
    // The test reported no progress for a.png, so the 1.0 comes from the upload's success.
    EXPECT_EQ(draft.attachments()[0].progress, 1.0);
    EXPECT_EQ(reported, QStringList({"b.png could not be uploaded."}));
    EXPECT_FALSE(draft.isUploading());
}

TEST_F(DraftAttachmentsTest, RemovingAFileWhileItUploadsStopsItBeforeTheConfirm) {
    auto running = add({draftFile("secret.pdf", 10), draftFile("keep.pdf", 10)});
    // The entry leaves the list at once, while its step is still suspended and learns of the
    // cancel at its next poll.
    draft.remove(draft.attachments()[0].localId);
    EXPECT_EQ(names(), QStringList({"keep.pdf"}));
    uploads.finish(1, "id-keep");
    test::waitFor(std::move(running));
    EXPECT_TRUE(uploads.uploads[0]->cancel->isCancelled());
    EXPECT_FALSE(uploads.uploads[0]->confirmed) << "a removed file is never stored, so never shared";
    EXPECT_EQ(draft.fileIds(), QList<QString>({"id-keep"}));
    EXPECT_TRUE(reported.isEmpty()) << "stopping it on purpose is not a failure";
}

TEST_F(DraftAttachmentsTest, AFileRemovedWhileItsConfirmRunsIsNeverSent) {
    // A step already past its stop point: it ends with the stored file's id although the file was removed.
    std::shared_ptr<UploadCancel> seen;
    bool confirmDone = false;
    // The step holds references to the locals above, so they are declared before this object and
    // outlive it.
    DraftAttachments late([&](QString, PickedFile, std::function<void(double)>,
                              std::shared_ptr<UploadCancel> cancel) -> QCoro::Task<QString> {
        seen = cancel;
        while (!confirmDone) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return QStringLiteral("id-kept-by-the-service");
    }, [this](const QString& text) { reported.append(text); });
    auto running = late.add("pp1", {draftFile("late.pdf", 5)}, l10n);
    late.remove(late.attachments()[0].localId);
    // Checked before the confirm is released, so the id is known to arrive after the removal.
    ASSERT_TRUE(seen && seen->isCancelled());
    confirmDone = true;
    test::waitFor(std::move(running));
    EXPECT_TRUE(late.attachments().isEmpty());
    EXPECT_TRUE(late.fileIds().isEmpty());
    EXPECT_FALSE(late.isUploading());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(DraftAttachmentsTest, AFailureThatCameBeforeTheRemovalIsStillReported) {
    // A step that fails on its own (it ignores the cancel): the failure is reported, nothing comes back.
    DraftAttachments failing([](QString, PickedFile, std::function<void(double)>,
                                std::shared_ptr<UploadCancel>) -> QCoro::Task<QString> {
        // The wait suspends the step so that the removal below comes before the throw. The
        // NetworkException, unlike a CancelledException, leads to a message even with the entry
        // gone.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw NetworkException();
    }, [this](const QString& text) { reported.append(text); });
    auto running = failing.add("pp1", {draftFile("x.png", 5)}, l10n);
    failing.remove(failing.attachments()[0].localId);
    test::waitFor(std::move(running));
    EXPECT_TRUE(failing.attachments().isEmpty());
    EXPECT_EQ(reported, QStringList({"x.png could not be uploaded."}));
}

TEST_F(DraftAttachmentsTest, ResetStopsRunningUploadsSilently) {
    auto running = add({draftFile("a.png", 10), draftFile("b.png", 10)});
    const int before = draft.generation();
    draft.reset();
    EXPECT_EQ(draft.generation(), before + 1);
    EXPECT_TRUE(draft.attachments().isEmpty());
    test::waitFor(std::move(running));
    EXPECT_TRUE(uploads.uploads[0]->cancel->isCancelled());
    EXPECT_FALSE(uploads.uploads[1]->confirmed);
    EXPECT_TRUE(reported.isEmpty());
    // Local ids keep counting across generations.
    auto next = add({draftFile("c.png", 10)});
    // a.png and b.png took 0 and 1 before the reset, so c.png gets 2.
    EXPECT_EQ(draft.attachments()[0].localId, 2);
    uploads.finish(2, "id-c");
    test::waitFor(std::move(next));
}

TEST_F(DraftAttachmentsTest, DisposeSilencesListeners) {
    int changes = 0;
    QObject::connect(&draft, &DraftAttachments::changed, [&] { ++changes; });
    auto running = add({draftFile("a.png", 10)});
    draft.dispose();
    // Read after dispose(), so a signal sent by dispose() itself would not count against the test.
    const int before = changes;
    uploads.finish(0, "id-a");
    test::waitFor(std::move(running));
    EXPECT_EQ(changes, before);
    EXPECT_EQ(draft.fileIds(), QList<QString>({"id-a"})) << "the record is still updated";
}

TEST(PortalFileSizeTest, WritesBytesKilobytesMegabytesGigabytes) {
    const std::pair<qint64, const char*> cases[] = {{0, "0 B"},          {1023, "1023 B"},          {1024, "1 KB"},
                                                    {1536, "2 KB"},      {1'572'864, "1.5 MB"},     {1'073'741'824, "1.0 GB"},
                                                    {1048575, "1024 KB"}};
    const QLocale en(QStringLiteral("en"));
    // The unit is chosen from the bytes before rounding: 1048575 is one byte short of 1 MB, so it
    // stays in KB and rounds up to 1024. KB have no decimals (1536 is 1.5, written 2), MB and GB
    // have one.
    for (const auto& [bytes, text] : cases) EXPECT_EQ(portalFileSize(bytes, en), text) << bytes;
    // A number on screen takes the interface language's decimal mark.
    EXPECT_EQ(portalFileSize(1'572'864, QLocale(QStringLiteral("de"))), "1,5 MB");
    EXPECT_EQ(portalFileSize(1'073'741'824, QLocale(QStringLiteral("sq"))), "1,0 GB");
}

TEST(PortalUploadProblemTest, BlockedEmptyAndTooLargeInThatOrder) {
    // The empty file still gives blockedType, so the extension is checked before the size.
    EXPECT_EQ(uploadProblem("run.Sh", 0), UploadProblem::blockedType);
    EXPECT_EQ(uploadProblem("archive.tar.gz", 0), UploadProblem::empty);
    // The limit here is 250 MiB (250 × 1024 × 1024 = 262144000), and a file of just that size
    // passes.
    EXPECT_EQ(uploadProblem("big.iso", 262'144'001), UploadProblem::tooLarge);
    EXPECT_EQ(uploadProblem("big.iso", 262'144'000), std::nullopt);
    EXPECT_EQ(uploadProblem("Makefile", 3), std::nullopt);
}

}  // namespace
}  // namespace tallowen

