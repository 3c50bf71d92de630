// The project settings form: filled from the raw project object, compared, checked, and turned into the
// update body (against the golden file tests/fixtures/projects/update_body.json).
#include "features/projects/data/project_form.h"

#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "tests/features/projects/golden.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

// Takes project JSON into a form and back out as an update body. rawOf parses text into a map that
// keeps the order of its keys, fromRaw fills a form from it, copyWith returns an edited copy, and
// toBody builds the body. toBody takes the raw map as well as the form, since the order of the raw
// keys decides the order of the body. The tests share no state: each one builds its own maps and
// forms.
JsonMap rawOf(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return record_json::readJsonMap(doc.root());
}

JsonMap rawProject() {
    return rawOf(test::fixture("projects/raw_project.json"));
}

// Comparing text and not maps makes the order of the keys part of the check.
std::string bodyText(const ProjectForm& form, const JsonMap& raw) {
    return toJsonBytes(jsonOf(form.toBody(raw))).toStdString();
}

TEST(ProjectForm, FilledFromTheRawObject) {
    const ProjectForm form = ProjectForm::fromRaw(rawProject());
    // One comparison covers the whole form, so a new field whose value from the raw object differs
    // from its default has to be added here too.
    EXPECT_EQ(form, ProjectForm({.name = "Website Redesign",
                                 .colorCode = "#164c9b",
                                 .key = "web",
                                 .statusId = "s-2",
                                 .healthId = std::nullopt,
                                 .managerId = "7",
                                 .clientName = "",
                                 .startDate = QDate(2024, 5, 6),
                                 .endDate = QDate(2024, 5, 11),  // 23:30 at -02:00 is the next day in UTC
                                 .hoursPerDay = 8,
                                 .manDays = 13,
                                 .notes = "Keep it short.",
                                 .categoryId = "c1",
                                 .progress = ProjectProgress::weighted,
                                 .autoAssignTaskCreator = true}));
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(form->financeAccess, std::nullopt);  // the raw value is never read into the form
}

// Odd values fall back to a default and never fail the read. Of the progress flags the text "true"
// does not count, and manual wins over weighted. A time with an offset is moved to UTC first:
// 23:30 at -02:00 on 31 March is 01:30 on 1 April, while the same time without an offset keeps its
// day. Hours that are not a number become 0, and 2.5 man days round up to 3.
TEST(ProjectForm, RawValuesOfOtherShapes) {
    const struct {
        const char* raw;
        // Each row checks just the fields it is about; the rest of the form holds defaults.
        std::function<bool(const ProjectForm&)> check;
    } table[] = {
        {R"({"color_code": ""})", [](const ProjectForm& f) { return f->colorCode == "#1890ff"; }},
        {R"({"color_code": 5})", [](const ProjectForm& f) { return f->colorCode == "#1890ff"; }},
        {R"({"name": 5, "key": null})", [](const ProjectForm& f) { return f->name == "5" && f->key.isEmpty(); }},
        {R"({"use_manual_progress": "true"})", [](const ProjectForm& f) { return f->progress == ProjectProgress::tasks; }},
        {R"({"use_manual_progress": true, "use_weighted_progress": true})",
         [](const ProjectForm& f) { return f->progress == ProjectProgress::manual; }},
        {R"({"use_time_progress": true, "use_weighted_progress": 1})",
         [](const ProjectForm& f) { return f->progress == ProjectProgress::time; }},
        {R"({"project_manager": {"id": null}})", [](const ProjectForm& f) { return !f->managerId; }},
        {R"({"project_manager": "tm-1"})", [](const ProjectForm& f) { return !f->managerId; }},
        {R"({"start_date": "2024-03-31T23:30:00-02:00"})",
         [](const ProjectForm& f) { return f->startDate == QDate(2024, 4, 1); }},
        {R"({"start_date": "2024-03-31T23:30:00"})",
         [](const ProjectForm& f) { return f->startDate == QDate(2024, 3, 31); }},
        {R"({"start_date": "31/03/2024", "end_date": 20240331})",
         [](const ProjectForm& f) { return !f->startDate && !f->endDate; }},
        {R"({"hours_per_day": "abc", "man_days": 2.5})",
         [](const ProjectForm& f) { return f->hoursPerDay == 0 && f->manDays == 3; }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.raw);
        const ProjectForm form = ProjectForm::fromRaw(rawOf(row.raw));
        // A check answers only true or false, so the whole form is printed when one fails.
        EXPECT_TRUE(row.check(form)) << form.toString().toStdString();
    }
    // Name, key and status are all needed: an empty status fails, and so does a name made of a
    // space.
    EXPECT_FALSE(ProjectForm::fromRaw(rawOf(R"({"name": "A", "key": "K", "status_id": ""})")).isValid());
    EXPECT_TRUE(ProjectForm::fromRaw(rawOf(R"({"name": "A", "key": "K", "status_id": "s"})")).isValid());
    EXPECT_FALSE(ProjectForm::fromRaw(rawOf(R"({"name": " ", "key": "K", "status_id": "s"})")).isValid());
}

TEST(ProjectForm, EqualityFollowsEveryField) {
    const ProjectForm start = ProjectForm::fromRaw(rawProject());
    // Writing the same value again gives an equal form, so equality goes by content and not by
    // whether an edit took place.
    EXPECT_EQ(start, start.copyWith([](ProjectFormFields& f) { f.name = "Website Redesign"; }));
    const ProjectForm changed = start.copyWith([](ProjectFormFields& f) { f.hoursPerDay = 6; });
    EXPECT_NE(start, changed);
    EXPECT_EQ(start, changed.copyWith([](ProjectFormFields& f) { f.hoursPerDay = 8; }));
    // Equal forms must have equal hashes, or a hashed container would treat them as different
    // keys.
    EXPECT_EQ(qHash(start), qHash(changed.copyWith([](ProjectFormFields& f) { f.hoursPerDay = 8; })));
    EXPECT_NE(start, start.copyWith([](ProjectFormFields& f) { f.managerId = std::nullopt; }));
}

// Both end days count. Friday 29 March to Tuesday 2 April 2024 holds Friday, Monday and Tuesday,
// which makes 3. A single Saturday gives 0, a real answer, whereas a missing day or an end before
// the start gives no value.
TEST(ProjectForm, WorkingDaysCountMondayToFriday) {
    const struct {
        std::optional<QDate> start, end;
        std::optional<int> expected;
    } table[] = {
        {QDate(2024, 5, 6), QDate(2024, 5, 10), 5},
        {QDate(2024, 5, 11), QDate(2024, 5, 11), 0},
        {QDate(2024, 5, 6), QDate(2024, 5, 6), 1},
        {QDate(2024, 3, 29), QDate(2024, 4, 2), 3},  // over a month's end and the change to summer time
        {QDate(2024, 5, 10), QDate(2024, 5, 6), std::nullopt},
        {QDate(2024, 5, 6), std::nullopt, std::nullopt},
        {std::nullopt, QDate(2024, 5, 6), std::nullopt},
    };
    for (const auto& row : table) {
        const ProjectForm form({.startDate = row.start, .endDate = row.end});
        EXPECT_EQ(form.workingDays(), row.expected);
    }
}

TEST(ProjectForm, TheBodyHoldsTheEditedFieldsInTheServicesOrder) {
    const JsonMap raw = rawProject();
    const ProjectForm form = ProjectForm::fromRaw(raw);
    // The golden file is indented and the body is compact, so golden strips the white space
    // between tokens before the two are compared.
    EXPECT_EQ(bodyText(form, raw), test::golden("projects/update_body.json"));
}

TEST(ProjectForm, BodyValues) {
    const JsonMap raw = rawProject();
    const ProjectForm form = ProjectForm::fromRaw(raw);
    // Each call edits a fresh copy of the same form, so the edits of one check do not reach the
    // next.
    const auto body = [&](auto edit) { return form.copyWith(edit).toBody(raw); };

    const JsonMap noManager = body([](ProjectFormFields& f) { f.managerId = std::nullopt; });
    EXPECT_TRUE(isJsonNull(noManager.value("project_manager")));
    const JsonMap typed = body([](ProjectFormFields& f) {
        f.name = " Web ";
        f.key = " ab1 ";
        f.clientName = " Northwind ";
        f.financeAccess = false;
    });
    EXPECT_EQ(typed.value("name"), "Web");
    // The key is trimmed and also put in capitals: " ab1 " becomes "AB1".
    EXPECT_EQ(typed.value("key"), "AB1");
    EXPECT_EQ(typed.value("client_name"), "Northwind");
    // Set by the user, it goes where the service keeps it.
    EXPECT_EQ(typed.keys().indexOf("finance_access"), typed.keys().indexOf("restrict_tasks_to_assignee") + 1);
    EXPECT_EQ(typed.value("finance_access"), false);

    // Fields the form does not edit are not sent: a save never puts back a stale value.
    const JsonMap plain = form.toBody(raw);
    // finance_access is on this list because the form was never given a value for it; the check
    // above shows it being sent once it is set.
    for (const char* key : {"id", "budget", "tags", "finance_access"}) EXPECT_FALSE(plain.contains(key)) << key;
    // Without both days the form does not know the working days, and sends none.
    const JsonMap open = body([](ProjectFormFields& f) { f.endDate = std::nullopt; });
    // The two fields are treated differently: the unknown count is left out, while the cleared day
    // is sent as null.
    EXPECT_FALSE(open.contains("working_days"));
    EXPECT_TRUE(isJsonNull(open.value("end_date")));

    const QString notes600 = QString(600, u'n');
    // Notes are cut at 500 characters: 600 become 500, and exactly 500 stay whole.
    EXPECT_EQ(body([&](ProjectFormFields& f) { f.notes = notes600; }).value("notes").toString(), QString(500, u'n'));
    EXPECT_EQ(body([](ProjectFormFields& f) { f.notes = QString(500, u'n'); }).value("notes").toString().size(), 500);
    // A character outside the basic plane counts once and is never cut in two.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // The clef takes two UTF-16 units. 499 letters and one clef are 500 characters but 501 units,
    // so a cut by QString length would split the clef; the second clef is character 501 and is
    // dropped.
    const QString sent = body([&](ProjectFormFields& f) { f.notes = QString(499, u'n') + clef + clef; })
                             .value("notes")
                             .toString();
    EXPECT_EQ(sent, QString(499, u'n') + clef);

    // The progress mode as its three flags.
    const JsonMap manual = body([](ProjectFormFields& f) { f.progress = ProjectProgress::manual; });
    EXPECT_EQ(manual.value("use_manual_progress"), true);
    EXPECT_EQ(manual.value("use_weighted_progress"), false);
    // Progress by tasks has no flag of its own: it is the state in which all three are false.
    const JsonMap tasks = body([](ProjectFormFields& f) { f.progress = ProjectProgress::tasks; });
    EXPECT_EQ(tasks.value("use_manual_progress"), false);
    EXPECT_EQ(tasks.value("use_weighted_progress"), false);
    EXPECT_EQ(tasks.value("use_time_progress"), false);

    // A raw object that lacks keys gets them after its own, in the form's order.
    const JsonMap fresh = form.toBody(rawOf(R"({"notes": "x", "name": "y"})"));
    // The raw object's own keys come first in its order, notes before name, although the form's
    // order begins with the name; color_code is then the first key it lacked.
    EXPECT_EQ(fresh.keys().mid(0, 3), QStringList({"notes", "name", "color_code"}));
}

}  // namespace
}  // namespace tallowen
