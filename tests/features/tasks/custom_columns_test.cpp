// Custom columns: their records, number texts, payloads, dependencies, keys, and the controller.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/utils/errors.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// A failure in parsing or in fromJson leaves here as an exception, which the loop over bad inputs
// below relies on.
CustomColumn read(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return CustomColumn::fromJson(doc.root());
}

// A null type is allowed: QString::fromLatin1 turns nullptr into a null QString, and the format
// table uses that for a column without a number type.
CustomColumnConfig numberConfig(const char* type, int decimals, std::optional<QString> label = std::nullopt,
                                std::optional<QString> position = std::nullopt) {
    return CustomColumnConfig({.fieldType = "number", .numberType = QString::fromLatin1(type), .decimals = decimals,
                               .label = label, .labelPosition = position});
}

// The key doubles as the name. A parent can be given by id, by key or not at all, so the
// dependency test can build each kind of link.
CustomColumn selection(const char* id, const char* key, std::optional<QString> parentId = std::nullopt,
                       std::optional<QString> parentKey = std::nullopt) {
    return CustomColumn({.id = id, .key = key, .name = key,
                         .config = CustomColumnConfig({.fieldType = "selection", .parentColumnId = parentId,
                                                       .parentColumnKey = parentKey})});
}

}  // namespace

TEST(CustomColumnTest, ReadsColumnsAndFailsOnBadRequiredValues) {
    // The width arrives as a text and is read as the number 150, and the null decimals become 0
    // when the column is written back.
    const CustomColumn full = read(R"({"id": "c1", "key": "area", "name": "Area", "pinned": false, "width": "150",
        "custom_column_obj": {"fieldType": "selection", "numberType": null, "decimals": null,
            "selectionsList": [{"selection_id": "o1", "selection_name": "Client", "selection_color": "#0ea5e9",
                                "parent_selection_id": null}], "parentColumnId": null, "parentColumnKey": "x"}})");
    // On the wire visibility is called "pinned".
    EXPECT_FALSE(full->isVisible);
    EXPECT_EQ(full->width, 150);
    EXPECT_EQ(full.type(), CustomFieldType::selection);
    ASSERT_EQ(full->config->selectionsList.size(), 1);
    EXPECT_EQ(full->config->selectionsList[0]->color, QStringLiteral("#0ea5e9"));
    EXPECT_EQ(full->config->parentColumnKey, QStringLiteral("x"));
    // Written back with the same keys in the service's order.
    EXPECT_EQ(full.toJson().toBytes(),
              QByteArray(R"({"id":"c1","key":"area","name":"Area","pinned":false,"width":150,"custom_column_obj":)"
                         R"({"fieldType":"selection","numberType":null,"decimals":0,"label":null,"labelPosition":null,)"
                         R"("selectionsList":[{"selection_id":"o1","selection_name":"Client","selection_color":"#0ea5e9",)"
                         R"("parent_selection_id":null}],"parentColumnId":null,"parentColumnKey":"x"}})"));

    // With only the required keys present, a column is visible, has width 0 and holds a default
    // configuration, whose missing field type reads as unsupported.
    const CustomColumn bare = read(R"({"id": "c2", "key": "k", "name": "Bare"})");
    EXPECT_TRUE(bare->isVisible);
    EXPECT_EQ(bare->width, 0);
    EXPECT_EQ(bare->config, CustomColumnConfig());
    EXPECT_EQ(bare.type(), CustomFieldType::unsupported);
    // A null "pinned" counts as a missing one, while a value of the wrong type, such as "yes"
    // below, is an error.
    EXPECT_TRUE(read(R"({"id": "c3", "key": "k", "name": "N", "pinned": null})")->isVisible);

    // Each input has its own flaw: no id, a number as name, a text as visibility, a number as
    // label, an option without a name. The last two lie inside the configuration, so they also
    // show that errors in nested records reach the caller.
    for (const char* bad : {R"({"key": "k", "name": "N"})", R"({"id": "c", "key": "k", "name": 5})",
                            R"({"id": "c", "key": "k", "name": "N", "pinned": "yes"})",
                            R"({"id": "c", "key": "k", "name": "N", "custom_column_obj": {"label": 3}})",
                            R"({"id": "c", "key": "k", "name": "N", "custom_column_obj": {"selectionsList": [{"selection_id": "o"}]}})"}) {
        EXPECT_THROW(read(bad), JsonError) << bad;
    }
    // withVisible returns a changed copy. Had it changed the shared record in place, both sides
    // would read the same and this would fail.
    EXPECT_FALSE(full.withVisible(true)->isVisible == full->isVisible);
}

TEST(CustomColumnTest, TypesAndNumberFormatsFromTheirWireTexts) {
    EXPECT_EQ(customFieldTypeFromWire(QStringLiteral("selection")), CustomFieldType::selection);
    // Wire texts match by exact case, and any text that is not known falls back to unsupported
    // instead of failing.
    EXPECT_EQ(customFieldTypeFromWire(QStringLiteral("Selection")), CustomFieldType::unsupported);
    EXPECT_EQ(customFieldTypeFromWire(QStringLiteral("unsupported")), CustomFieldType::unsupported);
    EXPECT_EQ(customFieldTypeFromWire(std::nullopt), CustomFieldType::unsupported);
    // The plain format has a wire text that differs from its own name, so the two directions are
    // checked apart, here and in the toWire line below.
    EXPECT_EQ(numberConfig("unformatted", 0).numberFormat(), CustomNumberFormat::plain);
    EXPECT_EQ(numberConfig("withLabel", 0).numberFormat(), CustomNumberFormat::withLabel);
    EXPECT_EQ(toWire(CustomNumberFormat::plain), QStringLiteral("unformatted"));
}

TEST(CustomColumnTest, FormatNumber) {
    struct Case {
        CustomColumnConfig config;
        double value;
        const char* text;
    };
    // The rows pin the rules at their edges. A percentage only gains a sign and is not multiplied
    // by 100. A label without a position goes to the right, and a missing label leaves no stray
    // space. Unformatted and missing types ignore the decimals, so 3.25 with 4 decimals stays
    // 3.25. Decimals are held between 0 and 10: 15 gives ten digits, and -1 rounds 2.6 to 3.
    const QList<Case> cases = {
        {numberConfig("formatted", 2), 3, "3.00"},
        {numberConfig("percentage", 2), 3, "3.00%"},
        {numberConfig("withLabel", 2, "kg", "right"), 3, "3.00 kg"},
        {numberConfig("withLabel", 2, "kg", std::nullopt), 3, "3.00 kg"},
        {numberConfig("withLabel", 2, "EUR", "left"), 3, "EUR 3.00"},
        {numberConfig("withLabel", 1, std::nullopt, "left"), 3, "3.0"},
        {numberConfig("unformatted", 2), 3.0, "3"},
        {numberConfig(nullptr, 4), 3.25, "3.25"},
        {numberConfig("formatted", 15), 1.5, "1.5000000000"},
        {numberConfig("formatted", -1), 2.6, "3"},
        // Halves away from zero as the value reads: 1.005 is stored just below it.
        {numberConfig("formatted", 2), 1.005, "1.01"},
        {numberConfig("percentage", 1), 12.45, "12.5%"},
    };
    const QLocale en(QStringLiteral("en"));
    for (const Case& c : cases) EXPECT_EQ(c.config.formatNumber(c.value, en), QString::fromUtf8(c.text)) << c.text;
    // In the interface language's decimal mark, never grouped.
    const QLocale de(QStringLiteral("de"));
    EXPECT_EQ(numberConfig("formatted", 2).formatNumber(1234.5, de), "1234,50");
    EXPECT_EQ(numberConfig("unformatted", 2).formatNumber(3.25, de), "3,25");
    // 2.25 is stored exactly, so it is a true half: rounding half to even would give 2,2, and
    // rounding away from zero gives 2,3.
    EXPECT_EQ(numberConfig("withLabel", 1, "kg", "right").formatNumber(2.25, de), "2,3 kg");
}

TEST(CustomColumnTest, TheConfigurationOfCreateAndUpdate) {
    CustomColumnForm form;
    form.type = CustomFieldType::selection;
    form.name = QStringLiteral("  Component ");
    form.parentColumnId = QStringLiteral("c-area");
    // Names are trimmed, and an option whose name is then empty is left out. The order counts only
    // the options kept, so o3 is written with selection_order 1, not 2.
    form.options = {CustomOption({.id = "o1", .name = " Board ", .color = "#111", .parentId = "a1"}),
                    CustomOption({.id = "o2", .name = "   "}),
                    CustomOption({.id = "o3", .name = "Sync", .parentId = "a2"})};
    // Comparing the bytes fixes the order of the keys as well as their values. The number keys are
    // present even for a selection column.
    EXPECT_EQ(toJsonBytes(customColumnConfiguration(form)),
              QByteArray(R"({"field_title":"Component","field_type":"selection","number_type":"unformatted",)"
                         R"("decimals":0,"label":"","label_position":null,"preview_value":100,"expression":"add",)"
                         R"("first_numeric_column_key":null,"second_numeric_column_key":null,)"
                         R"("parent_column_id":"c-area","selections_list":[)"
                         R"({"selection_id":"o1","selection_name":"Board","selection_color":"#111","selection_order":0,"parent_selection_id":"a1"},)"
                         R"({"selection_id":"o3","selection_name":"Sync","selection_color":null,"selection_order":1,"parent_selection_id":"a2"}],)"
                         R"("labels_list":[]})"));
    // Another type keeps the number keys, and drops the parent and the options chosen before.
    form.type = CustomFieldType::text;
    form.numberFormat = CustomNumberFormat::percentage;
    // The configuration sends 15 as entered; the bound of ten digits applies when a number is
    // formatted.
    form.decimals = 15;
    // The form still holds the parent and the options set above, so it is the chosen type that
    // keeps them out of the payload.
    const QByteArray text = toJsonBytes(customColumnConfiguration(form));
    EXPECT_TRUE(text.contains(R"("field_type":"text","number_type":"percentage","decimals":15)"));
    EXPECT_TRUE(text.contains(R"("parent_column_id":null,"selections_list":[],"labels_list":[])"));
}

TEST(CustomColumnTest, CreateSendsANewVisibleColumnAndUpdateKeepsTheColumnsWidthAndVisibility) {
    auto transport = std::make_shared<FakeTransport>();
    transport->on("*", QStringLiteral("/api/v1/custom-columns"), FakeReply::json(200, R"({"done": true})"));
    transport->on("*", QStringLiteral("/api/v1/custom-columns/c1"), FakeReply::json(200, R"({"done": true})"));
    Container container(scriptedScope(transport));
    const auto api = container.read(tasksApiProvider);
    CustomColumnForm form;
    form.name = QStringLiteral(" Notes ");
    // The form's type was not set, so this also shows that a new form stands for a text column.
    test::waitFor(api->createCustomColumn(QStringLiteral("p1"), form, QStringLiteral("key1")));
    // Only the start of the body is compared, up to the configuration, whose content the test
    // before this one covers.
    EXPECT_TRUE(transport->requests().last().body->startsWith(
        R"({"project_id":"p1","name":"Notes","key":"key1","field_type":"text","width":120,"is_visible":true,"configuration":{)"));

    // The form has no say over width and visibility here: both values differ from those of a new
    // column, so the body below shows they come from the column.
    const CustomColumn hidden({.id = "c1", .key = "notes", .name = "Notes", .isVisible = false, .width = 220});
    test::waitFor(api->updateCustomColumn(hidden, form));
    EXPECT_TRUE(transport->requests().last().body->startsWith(
        R"({"name":"Notes","field_type":"text","width":220,"is_visible":false,"configuration":{)"));
    // Width 0 is what a column read without a width holds. An update then sends 150, not the 120
    // that a new column gets.
    test::waitFor(api->updateCustomColumn(hidden.copyWith([](auto& f) { f.width = 0; }), form));
    EXPECT_TRUE(transport->requests().last().body->contains(R"("width":150)"));
    test::waitFor(api->deleteCustomColumn(QStringLiteral("c1")));
    EXPECT_EQ(transport->requests().last().method, QByteArray("DELETE"));
}

TEST(CustomColumnTest, DependenciesBetweenSelectionColumns) {
    const CustomColumn area = selection("c-area", "area");
    const CustomColumn component = selection("c-comp", "component", QStringLiteral("c-area"));
    // Linked by its parent's key alone, with no parent id, so the lookups below must follow both
    // kinds of link.
    const CustomColumn byKey = selection("c-team", "team", std::nullopt, QStringLiteral("area"));
    const CustomColumn other = selection("c-other", "other");
    const CustomColumn number({.id = "c-num", .key = "n", .name = "n", .config = numberConfig("formatted", 0)});
    const QList<CustomColumn> columns = {area, component, byKey, other, number};

    EXPECT_EQ(parentOf(columns, component), area);
    EXPECT_EQ(parentOf(columns, byKey), area);
    EXPECT_EQ(parentOf(columns, area), std::nullopt);
    EXPECT_EQ(dependentsOf(columns, area), QList<CustomColumn>({component, byKey}));
    // A column with dependents gets no parent; a new column may take any selection column without a parent.
    EXPECT_TRUE(eligibleParents(columns, QStringLiteral("c-area")).isEmpty());
    // Component and team drop out because they have a parent themselves, and the number column
    // because it is no selection.
    EXPECT_EQ(eligibleParents(columns, std::nullopt), QList<CustomColumn>({area, other}));
    // A column is never offered as its own parent, which leaves only area.
    EXPECT_EQ(eligibleParents(columns, QStringLiteral("c-other")), QList<CustomColumn>({area}));

    // The first option's id equals the second option's name, so looking up "Sync" could match
    // either one.
    const QList<CustomOption> options = {CustomOption({.id = "Sync", .name = "Board"}),
                                         CustomOption({.id = "o2", .name = "Sync"})};
    EXPECT_EQ(findCustomOption(options, QStringLiteral("Sync")), options[1]);  // by name before id
    EXPECT_EQ(findCustomOption(options, QStringLiteral("Board")), options[0]);
    EXPECT_EQ(findCustomOption(options, QStringLiteral("o2")), options[1]);
    EXPECT_EQ(findCustomOption(options, QString()), std::nullopt);
    // A value that is not a text matches no option and raises no error.
    EXPECT_EQ(findCustomOption(options, 3), std::nullopt);
}

TEST(CustomColumnTest, NewKeysAreTwentyOneUrlSafeCharacters) {
    // 21 characters from an alphabet of 64, all of which can stand in a URL without escaping.
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{21}$"));
    const QString a = CustomColumnsController::newKey();
    const QString b = CustomColumnsController::newKey();
    EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(CustomColumnTest, TheControllerTellsOthersReloadsAndTakesBackARefusedVisibility) {
    auto transport = std::make_shared<FakeTransport>();
    auto socket = std::make_shared<FakeTaskSocket>();
    // Counts the column requests the transport answers: one for the first load, and one more for
    // each reload.
    int columnLoads = 0;
    transport->on("GET", QStringLiteral("/api/v1/custom-columns/project/p1/columns"), [&](const HttpRequest&) {
        ++columnLoads;
        return FakeReply::json(200, R"({"done": true, "body": [{"id": "c1", "key": "a", "name": "A"},
                                                               {"id": "c2", "key": "b", "name": "B"}]})");
    });
    transport->on("POST", QStringLiteral("/api/v1/custom-columns"), FakeReply::json(200, R"({"done": true})"));
    Container::Options options = scriptedScope(transport);
    // The override has to be in the options before they are moved into the container, so that the
    // controller talks to the fake socket.
    options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
    Container container(std::move(options));
    const auto member = customColumnsProvider(QStringLiteral("p1"));
    Subscription watch = container.listen(member, [](const auto*, const auto&) {});
    const QList<CustomColumn> loaded = test::waitFor(container.future(member));
    auto& controller = container.notifier(member);

    // The fake socket now answers calls by itself, so create can finish without the test answering
    // its announcement by hand.
    socket->autoAnswer = true;
    CustomColumnForm form;
    form.name = QStringLiteral("C");
    test::waitFor(controller.create(form));
    EXPECT_EQ(socket->last()->command, QStringLiteral("announceCustomColumnsChanged"));
    EXPECT_EQ(columnLoads, 2);

    // Two visibility changes at once; the first is refused after the second was accepted.
    socket->autoAnswer = false;
    // Both calls are started without waiting for them, so they are under way together and the test
    // can choose the order of the answers.
    Running<void> hideA(controller.setVisible(loaded[0], false));
    Running<void> hideB(controller.setVisible(loaded[1], false));
    // The change shows at once, before the socket has answered either call.
    EXPECT_FALSE(controller.state().value()[0]->isVisible);
    // Calls are indexed in the order they were made, so [1] is hideB, which is accepted first.
    socket->callsOf(QStringLiteral("setCustomColumnVisible"))[1]->succeed();
    // Lets the acceptance be handled before the refusal arrives, which is the order under test.
    QCoreApplication::processEvents();
    socket->callsOf(QStringLiteral("setCustomColumnVisible"))[0]->fail(NetworkException());
    ASSERT_TRUE(waitUntil([&] { return hideA.done() && hideB.done(); }));
    EXPECT_TRUE(hideA.error());
    // Only the refused column goes back. Restoring the whole list as it was before hideA would
    // also undo the accepted change to the second column, which the next line rules out.
    EXPECT_TRUE(controller.state().value()[0]->isVisible);
    EXPECT_FALSE(controller.state().value()[1]->isVisible);
    EXPECT_EQ(columnLoads, 2);  // a visibility change reloads nothing
    socket->failOpen();
    // A few turns of the event loop let pending work finish while the container and the socket
    // still exist.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}
