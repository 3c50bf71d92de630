// The spreadsheet import wizard's rules: offered fields, steps, status values and guesses, people and their
// e-mails, the lists of the ingest request and the review's counts; and reading a file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "features/imports/application/csv_import_rules.h"
#include "features/imports/application/csv_import_run.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// Entries go in through set, one by one, so the map keeps the order in which they are written.
// Tests that compare key lists rely on that.
CsvOrderedMap csvColumnsOf(std::initializer_list<std::pair<QString, QString>> entries) {
    CsvOrderedMap map;
    for (const auto& [key, value] : entries) map.set(key, value);
    return map;
}

// Of the 17 fields, "State" loses only "key", which "Title" holds, and is offered 16; its own
// "status" stays so that the current choice can still be shown. "Notes" has no field yet and loses
// both, leaving 15 with "description" first.
TEST(CsvImportFields, OfferedFieldsLeaveOutWhatOtherColumnsTookAndLabelsFollowTheCatalogue) {
    const CsvOrderedMap columns = csvColumnsOf({{"Title", "key"}, {"State", "status"}});
    const QStringList forState = csvOfferedFields(columns, QStringLiteral("State"));
    EXPECT_FALSE(forState.contains(QStringLiteral("key")));
    EXPECT_TRUE(forState.contains(QStringLiteral("status")));  // its own stays
    EXPECT_EQ(forState.size(), 16);
    const QStringList forOther = csvOfferedFields(columns, QStringLiteral("Notes"));
    EXPECT_EQ(forOther.size(), 15);
    EXPECT_EQ(forOther.first(), QStringLiteral("description"));
    EXPECT_EQ(csvImportFieldKeys().size(), 17);

    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(importFieldName(*en, QStringLiteral("key")), QStringLiteral("Task name"));
    EXPECT_EQ(importFieldName(*en, QStringLiteral("dueTime")), QStringLiteral("Due time"));
    // A field with no name in the catalogue is shown by its key.
    EXPECT_EQ(importFieldName(*en, QStringLiteral("story_points")), QStringLiteral("story_points"));
}

TEST(CsvImportFields, OrderedMapKeepsPlacesOnReplaceAndAppendsNewKeys) {
    CsvOrderedMap map = csvColumnsOf({{"a", "1"}, {"b", "2"}});
    // Replacing a value does not move its key: "a" stays in front, "c" goes to the end, and
    // removing "b" leaves a, c.
    map.set(QStringLiteral("a"), QStringLiteral("3"));
    map.set(QStringLiteral("c"), QStringLiteral("4"));
    map.remove(QStringLiteral("b"));
    EXPECT_EQ(map.keys(), (QStringList{"a", "c"}));
    EXPECT_EQ(map.value(QStringLiteral("a")), QStringLiteral("3"));
}

// The first flag adds step 1 for statuses and the second adds step 2 for people. Steps 0 and 3 are
// there in all four combinations, and the numbers do not shift when a step between them is left
// out.
TEST(CsvImportSteps, StatusesAndPeopleStepsOnlyWhenTheFileYieldsThem) {
    EXPECT_EQ(csvImportSteps(false, false), (QList<int>{0, 3}));
    EXPECT_EQ(csvImportSteps(true, false), (QList<int>{0, 1, 3}));
    EXPECT_EQ(csvImportSteps(false, true), (QList<int>{0, 2, 3}));
    EXPECT_EQ(csvImportSteps(true, true), (QList<int>{0, 1, 2, 3}));
}

TEST(CsvImportStatuses, ValuesAreTrimmedDistinctAndCaseSensitive) {
    // " Done" and "Done " become one value after trimming, "done" stays separate, and the empty
    // cell of row d gives none. The values keep the order in which they first appear.
    const CsvTable table = parseCsv(QStringLiteral("Title,State\na, Done\nb,Done \nc,done\nd,\ne,Open\n"));
    EXPECT_EQ(csvStatusValues(&table, csvColumnsOf({{"Title", "key"}, {"State", "status"}})),
              (QStringList{"Done", "done", "Open"}));
    // With no column mapped to "status" there is nothing to collect; a null table likewise gives
    // an empty list.
    EXPECT_TRUE(csvStatusValues(&table, csvColumnsOf({{"Title", "key"}})).isEmpty());
    EXPECT_TRUE(csvStatusValues(nullptr, csvColumnsOf({{"State", "status"}})).isEmpty());
}

// An empty guess means no suggestion. "in-progress" matches "In progress" because both normalize
// to "inprogress". "RESOLVED" equals no choice by name and reaches "Done" by its meaning. With the
// custom list that second way gives nothing: "Completed" gets no guess, even though "Complete" is
// offered.
TEST(CsvImportStatuses, GuessesFollowChoicesThenCategoryWords) {
    const QStringList defaults{"To Do", "Doing", "Done"};
    const QStringList custom{"Backlog", "In progress", "Complete"};
    struct Case {
        const char* value;
        // Points to one of the two lists above, so the rows share them without copies.
        const QStringList* choices;
        const char* guess;
    } cases[] = {
        {"In Progress", &defaults, "Doing"},  {"Not Started", &defaults, "To Do"}, {"todo", &defaults, "To Do"},
        {"RESOLVED", &defaults, "Done"},      {"Blocked", &defaults, ""},          {"to_do", &defaults, "To Do"},
        {"BACKLOG", &custom, "Backlog"},      {"in-progress", &custom, "In progress"},
        {"wip", &custom, ""},                 {"Completed", &custom, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guessCsvStatus(QString::fromUtf8(c.value), *c.choices), QString::fromUtf8(c.guess)) << c.value;
    }
    // Case, spaces, underscores and hyphens are dropped, inside the name as well as at its ends.
    EXPECT_EQ(normalizeStatusName(QStringLiteral("  In _- Progress ")), QStringLiteral("inprogress"));
}

TEST(CsvImportStatuses, RebuildKeepsEarlierChoicesIncludingLeaveAsIsAndDropsGoneValues) {
    // An empty value is a choice to leave the status as it is, which differs from a value with no
    // entry. "Done" must therefore stay empty although a guess would offer "Done".
    const CsvOrderedMap old = csvColumnsOf({{"Done", ""}, {"Gone", "Doing"}, {"Open", "__new__:Triage"}});
    const CsvOrderedMap rebuilt =
        rebuildStatusMapping(old, {"Open", "Done", "In Progress"}, {"To Do", "Doing", "Done"});
    // The order follows the new values and not the old map, and "Gone" disappears because the file
    // no longer holds it.
    EXPECT_EQ(rebuilt.keys(), (QStringList{"Open", "Done", "In Progress"}));
    // QString compares null and empty as equal, so it is the key list above that proves the entry
    // was kept.
    EXPECT_EQ(rebuilt.value(QStringLiteral("Done")), QString());
    EXPECT_EQ(rebuilt.value(QStringLiteral("Open")), QStringLiteral("__new__:Triage"));
    // This value had no earlier entry, so it alone gets a guess.
    EXPECT_EQ(rebuilt.value(QStringLiteral("In Progress")), QStringLiteral("Doing"));
}

// The "__new__:" prefix marks a status that is still to be created, and the created hash is keyed
// by the source value. "Open" maps directly and "Review" takes the name from its hash entry.
// "Later" is empty and "Odd" has no hash entry, so both are left out of the list.
TEST(CsvImportStatuses, StatusListAndStatusesToCreate) {
    const CsvOrderedMap mapping =
        csvColumnsOf({{"Open", "To Do"}, {"Later", ""}, {"Review", "__new__:In review"}, {"Odd", "__new__:Lost"}});
    const QHash<QString, CsvNewStatus> created{{QStringLiteral("Review"), {QStringLiteral("c2"), QStringLiteral("In review")}}};
    const QList<CsvStatusMapping> list = csvStatusList(mapping, created);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].sourceValue, QStringLiteral("Open"));
    EXPECT_EQ(list[0].targetStatusName, QStringLiteral("To Do"));
    EXPECT_EQ(list[1].sourceValue, QStringLiteral("Review"));
    EXPECT_EQ(list[1].targetStatusName, QStringLiteral("In review"));
    const auto toCreate = csvStatusesToCreate(mapping, created);
    // "Odd" is missing here too: a marked value counts only when the hash holds its new status.
    ASSERT_EQ(toCreate.size(), 1);
    EXPECT_EQ(toCreate[0].first, QStringLiteral("Review"));
    // The label shows the new status without its marker; an ordinary name is returned unchanged.
    EXPECT_EQ(csvStatusTargetLabel(QStringLiteral("__new__:In review"), {{QStringLiteral("Review"), created.value("Review")}}),
              QStringLiteral("In review"));
    EXPECT_EQ(csvStatusTargetLabel(QStringLiteral("Done"), {}), QStringLiteral("Done"));
}

// People are gathered row by row, with the mapped column first inside each row, which is why "Cid"
// from the second row comes last. A cell is split at semicolons and commas, so "Ann; Bob, Ann"
// gives Ann and Bob once each. "User story" and "Reporter email" are not mapped; their headers
// alone bring them in.
TEST(CsvImportPeople, MappedColumnsFirstThenNamedHeadersEachPersonOnce) {
    const CsvTable table = parseCsv(QStringLiteral(
        "Title,Owner,User story,Reporter email\n"
        "a,\"Ann; Bob, Ann\",ux,rae@x.io\n"
        "b,Cid,,\n"));
    const QStringList people = csvPeople(&table, csvColumnsOf({{"Title", "key"}, {"Owner", "assignees"}}));
    EXPECT_EQ(people, (QStringList{"Ann", "Bob", "ux", "rae@x.io", "Cid"}));
    EXPECT_TRUE(csvPeople(nullptr, {}).isEmpty());
}

TEST(CsvImportPeople, EmailsPrefillAndPersonRecords) {
    // A person written as an e-mail address is offered that address; a bare name starts with an
    // empty field.
    EXPECT_EQ(csvPrefilledEmail(QStringLiteral("rae@x.io")), QStringLiteral("rae@x.io"));
    EXPECT_EQ(csvPrefilledEmail(QStringLiteral("Ann")), QString());
    const QStringList people{"Ann", "rae@x.io"};
    const QHash<QString, QString> emails{{QStringLiteral("Ann"), QStringLiteral("  ")}, {QStringLiteral("rae@x.io"), QStringLiteral(" rae@x.io ")}};
    const QList<CsvPerson> on = csvPersonRecords(people, emails, true);
    ASSERT_EQ(on.size(), 2);
    // A blank entry becomes nullopt and not an empty string, and a person without an e-mail is not
    // included even with the switch on.
    EXPECT_EQ(on[0].email, std::nullopt);
    EXPECT_FALSE(on[0].include);
    EXPECT_EQ(on[1].email, QStringLiteral("rae@x.io"));
    EXPECT_TRUE(on[1].include);
    // Switching the import off clears include but keeps the trimmed address in the record.
    const QList<CsvPerson> off = csvPersonRecords(people, emails, false);
    EXPECT_FALSE(off[1].include);
    EXPECT_EQ(off[1].email, QStringLiteral("rae@x.io"));
    EXPECT_FALSE(csvImportMembers(false, people));
    EXPECT_TRUE(csvImportMembers(true, people));
    // The switch alone is not enough; there must be someone to import.
    EXPECT_FALSE(csvImportMembers(true, {}));
}

TEST(CsvImportReview, CountsLeaveAsIsOutAndCountAddedPeopleOnlyWhenSwitchedOn) {
    const CsvTable table = parseCsv(QStringLiteral("T,S\na,x\nb,y\nc,z\n"));
    const CsvOrderedMap mapping = csvColumnsOf({{"x", ""}, {"y", "Done"}, {"z", "__new__:Z"}});
    const QHash<QString, QString> emails{{QStringLiteral("p@q.r"), QStringLiteral("p@q.r")}};
    CsvReviewCounts counts = csvReviewCounts(&table, csvColumnsOf({{"T", "key"}, {"S", "status"}}), {"x", "y", "z"},
                                             mapping, {"p@q.r", "Ann"}, emails, true);
    // The value x is left as it is, so two of three statuses count as mapped, and z counts both
    // there and as new. "Ann" has no e-mail, so of the two people only one is added.
    EXPECT_EQ(counts, (CsvReviewCounts{.rows = 3, .fields = 2, .statusValues = 3, .mappedStatuses = 2,
                                       .newStatuses = 1, .people = 2, .peopleAdded = 1}));
    counts = csvReviewCounts(&table, {}, {}, {}, {"p@q.r"}, emails, false);
    // The same address counts for nothing once the switch, the last argument, is off.
    EXPECT_EQ(counts.peopleAdded, 0);
}

TEST(CsvImportFile, NamesEndingsAndProjectNames) {
    // The ending is compared without regard to case.
    EXPECT_TRUE(isCsvFileName(QStringLiteral("tasks.CSV")));
    EXPECT_TRUE(isCsvFileName(QStringLiteral("tasks.tsv")));
    EXPECT_FALSE(isCsvFileName(QStringLiteral("tasks.xlsx")));
    // Only the last ending is removed, so "a.b.csv" keeps its inner dot; a name with no dot stays
    // whole.
    EXPECT_EQ(csvProjectNameOf(QStringLiteral("a.b.csv")), QStringLiteral("a.b"));
    EXPECT_EQ(csvProjectNameOf(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(CsvImportFile, ReadsDecodesAndRefusesWrongEmptyAndOversizedFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QFile is closed when the lambda returns, so the bytes are on disk before the caller
    // reads the path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PickedFile{.path = dir.filePath(name)};
    };
    // The space after \xff matters: a hex escape takes in as many hex digits as follow, so a "b"
    // directly behind it would become part of the escape.
    const CsvFileRead good = readCsvFileNow(write(QStringLiteral("Plan.CSV"), QByteArray("Title,State\nWrite,Open\nbad \xff byte,Done\n")));
    EXPECT_EQ(good.outcome, CsvFileRead::Outcome::ok);
    EXPECT_EQ(good.fileName, QStringLiteral("Plan.CSV"));
    // The header line is not counted among the rows.
    EXPECT_EQ(good.table.rows.size(), 2);
    EXPECT_TRUE(good.text.contains(QChar(0xfffd)));  // malformed bytes replaced, not refused
    EXPECT_EQ(readCsvFileNow(write(QStringLiteral("a.xlsx"), "x")).outcome, CsvFileRead::Outcome::notCsv);
    // A header with no rows below it is reported the same way as a file of zero bytes.
    EXPECT_EQ(readCsvFileNow(write(QStringLiteral("h.csv"), "Title,State\n")).outcome, CsvFileRead::Outcome::empty);
    EXPECT_EQ(readCsvFileNow(write(QStringLiteral("e.csv"), "")).outcome, CsvFileRead::Outcome::empty);
    // A header of 1,000 columns is taken, one more is refused: its table is dropped.
    const auto wide = [](int columns) { return QByteArray(columns - 1, ',') + "\nTask,x\n"; };
    // One comma fewer than the number of columns separates them, so 1,000 columns need 999 commas.
    // The second write reuses the name, since opening with WriteOnly truncates the file.
    EXPECT_EQ(readCsvFileNow(write(QStringLiteral("w.csv"), wide(int(kCsvMaxColumns)))).outcome, CsvFileRead::Outcome::ok);
    const CsvFileRead tooWide = readCsvFileNow(write(QStringLiteral("w.csv"), wide(int(kCsvMaxColumns) + 1)));
    EXPECT_EQ(tooWide.outcome, CsvFileRead::Outcome::tooWide);
    EXPECT_TRUE(tooWide.table.headers.isEmpty());
    // The name passes the check of the ending, so the outcome comes from the failed open.
    EXPECT_EQ(readCsvFileNow(PickedFile{.path = dir.filePath(QStringLiteral("missing.csv"))}).outcome,
              CsvFileRead::Outcome::unreadable);

    // One byte over the limit is refused before it is read; exactly the limit is read.
    QFile big(dir.filePath(QStringLiteral("big.csv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Setting the size makes a file of the needed length without building its content in memory.
    ASSERT_TRUE(big.resize(kCsvImportMaxBytes + 1));
    big.close();
    EXPECT_EQ(readCsvFileNow(PickedFile{.path = big.fileName()}).outcome, CsvFileRead::Outcome::tooLarge);
    // The content can also come as bytes along with the name, and the same limit applies to it.
    EXPECT_EQ(readCsvFileNow(PickedFile{.path = QStringLiteral("m.csv"), .bytes = QByteArray(kCsvImportMaxBytes + 1, 'a')}).outcome,
              CsvFileRead::Outcome::tooLarge);
}

}  // namespace
}  // namespace tallowen
