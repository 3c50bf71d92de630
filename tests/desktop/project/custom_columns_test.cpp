// The custom column dialog over a scripted service: the bodies it sends for a number column, a dependent
// selection column and a new parent column; option colours; what a parent switch does to the groups; the
// number preview; an edit that keeps a hidden, resized column as it was; the title check and the type-change
// question; and the settings section's rows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/data/task_socket.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Stage (selection) has a dependent, Area; Cost is a hidden number column 220 wide; Team is text; Odd has a
// type this client does not know.
const QByteArray kColumnsReply = R"({"done": true, "body": [
  {"id": "c1", "key": "stage", "name": "Stage", "pinned": true, "width": 150, "custom_column_obj": {"fieldType": "selection",
    "selectionsList": [{"selection_id": "o1", "selection_name": "Design", "selection_color": "#3b7ad4"},
                       {"selection_id": "o2", "selection_name": "Build", "selection_color": "#75c997"}]}},
  {"id": "c2", "key": "area", "name": "Area", "pinned": true, "width": 150, "custom_column_obj": {"fieldType": "selection",
    "parentColumnId": "c1",
    "selectionsList": [{"selection_id": "a1", "selection_name": "UI", "selection_color": "#3b7ad4", "parent_selection_id": "o1"},
                       {"selection_id": "a2", "selection_name": "API", "selection_color": "#75c997", "parent_selection_id": "o2"}]}},
  {"id": "c3", "key": "cost", "name": "Cost", "pinned": false, "width": 220, "custom_column_obj": {"fieldType": "number",
    "numberType": "formatted", "decimals": 8}},
  {"id": "c4", "key": "team", "name": "Team", "pinned": true, "width": 150, "custom_column_obj": {"fieldType": "text"}},
  {"id": "c5", "key": "odd", "name": "Odd", "pinned": true, "width": 150, "custom_column_obj": {"fieldType": "formula"}}]})";

// Each test gets its own scripted transport, socket and container, with a window for the dialogs
// to live in. Input goes through the dialog's methods and fields, and the result is read from the
// requests that the transport recorded.
class CustomColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/custom-columns/project/p1/columns"), FakeReply::json(200, kColumnsReply));
        transport->on("POST", QStringLiteral("/api/v1/custom-columns"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        // Updates are scripted for c3 and c4, the two columns that the tests save. A test that
        // saves another column needs its own reply here.
        transport->on("PUT", QStringLiteral("/api/v1/custom-columns/c3"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("PUT", QStringLiteral("/api/v1/custom-columns/c4"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"), FakeReply::json(200, R"({"done": true, "body": {"groups": []}})"));
        Container::Options options = scriptedScope(transport);
        // The override has to be in the options before the container is built, because the options
        // are moved into it on the next line.
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        container = std::make_unique<Container>(std::move(options));
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(900, 900);
        // The qualified name calls QWidget's own show, whatever TlNoticeHost declares under the
        // same name.
        window->QWidget::show();
    }
    void TearDown() override {
        // The socket's opening is made to fail first, and the settle after it lets whatever
        // follows from that run while the container still exists.
        socket->failOpen();
        settleColumns();
        // The window goes before the container: dialogs and the section are built with a reference
        // to the container and must not outlive it.
        window.reset();
        container.reset();
    }
    void settleColumns() {
        // Qt's events and the container's updates can each give the other new work, so the two
        // take turns. Ten rounds are a fixed allowance; anything that takes longer is waited for
        // with waitUntil around this method.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    // A dialog on the window, once the columns have loaded.
    CustomColumnDialog* dialogFor(std::optional<QString> columnId) {
        // An empty value opens the dialog in create mode. An id that is not in the reply leaves it
        // empty too, so a wrong id shows up as a create dialog.
        std::optional<CustomColumn> column;
        if (columnId) {
            const QList<CustomColumn> list = test::waitFor(container->future(customColumnsProvider(QStringLiteral("p1"))));
            for (const CustomColumn& c : list)
                if (c->id == *columnId) column = c;
        }
        // The dialog is a child of content, so a test can drop its pointer without deleting the
        // dialog, and can have several open in turn.
        auto* dialog = new CustomColumnDialog(*container, QStringLiteral("p1"), column, content);
        dialog->resize(580, 800);
        dialog->show();
        // In create mode nothing has waited for the columns yet, and the list of possible parents
        // depends on them. EXPECT is used since ASSERT needs a function that returns nothing.
        EXPECT_TRUE(waitUntil([&] {
            settleColumns();
            return container->read(customColumnsProvider(QStringLiteral("p1"))).hasValue();
        }, 5000));
        settleColumns();
        return dialog;
    }
    static void typeTitle(CustomColumnDialog* dialog, const QString& text) {
        // Selecting everything first makes the typed text replace a stored title. Without it,
        // editing Cost would give a mixture of both names.
        dialog->titleField()->lineEdit()->selectAll();
        QTest::keyClicks(dialog->titleField()->lineEdit(), text);
    }
    QJsonObject sentBody(const QByteArray& method, const QString& path) {
        // This returns at once if a matching request is already there, so it suits tests that send
        // one request per method and path, as those below do.
        EXPECT_TRUE(waitUntil([&] {
            settleColumns();
            return transport->count(method, path) > 0;
        }, 5000));
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        // With nothing sent, the result is an empty object, so the caller's comparisons fail with
        // a message instead of reading past the list.
        if (sent.isEmpty()) return {};
        return QJsonDocument::fromJson(sent.last().body.value_or(QByteArray())).object();
    }
    // Bodies are compared as parsed objects, so the order of keys and the line breaks in the
    // expected text make no difference.
    static QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

    // Shared with the container's scope, so a test can go on scripting replies and reading
    // requests while the code under test uses the same object.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    // Declared before the window: members are destroyed in reverse order, which takes the window
    // down first even without TearDown.
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    QWidget* content = nullptr;
};

TEST_F(CustomColumnsTest, ANumberColumnSendsItsSettingsAndPreviewsThem) {
    CustomColumnDialog* dialog = dialogFor(std::nullopt);
    // Create mode starts on Text, Formatted, 0 decimals, "LKR" on the left, without options.
    EXPECT_EQ(dialog->choice(), (CustomTypeChoice{std::nullopt, CustomFieldType::text}));
    // A column that is not stored yet has nothing to delete, so the button is absent here and not
    // merely disabled.
    EXPECT_EQ(dialog->deleteButton(), nullptr);
    EXPECT_EQ(dialog->primaryButton()->text(), "Create");
    EXPECT_FALSE(dialog->typeChanged());
    const CustomColumnForm start = dialog->draft();
    EXPECT_EQ(start.numberFormat, CustomNumberFormat::formatted);
    EXPECT_EQ(start.decimals, 0);
    EXPECT_EQ(start.label, "LKR");
    EXPECT_EQ(start.labelPosition, QStringLiteral("left"));

    dialog->pick({std::nullopt, CustomFieldType::number});
    // The preview of 100 for each format.
    struct Preview {
        CustomNumberFormat format;
        int decimals;
        const char* expected;
    };
    // The order of the entries matters. The last one leaves the dialog on the label format with 2
    // decimals, and the label steps and the sent body below build on that. The first shows that
    // the plain format ignores the decimals: 2 are set and 100 is shown.
    for (const Preview& p : {Preview{CustomNumberFormat::plain, 2, "Preview: 100"},
                             Preview{CustomNumberFormat::formatted, 2, "Preview: 100.00"},
                             Preview{CustomNumberFormat::percentage, 1, "Preview: 100.0%"},
                             Preview{CustomNumberFormat::withLabel, 2, "Preview: LKR 100.00"}}) {
        dialog->setFormat(p.format);
        dialog->setDecimals(p.decimals);
        EXPECT_EQ(dialog->previewText(), p.expected);
        // previewText gives the computed text and this label is what the user sees; checking both
        // catches a preview that is computed but not shown.
        auto* shown = dialog->findChild<TlLabel*>(QStringLiteral("customColumnPreview"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), p.expected);
    }
    dialog->setLabelPosition(QStringLiteral("right"));
    TlTextField* label = nullptr;
    // The label's field is recognised by its starting text, so it has to be found before anything
    // is typed into it.
    for (TlTextField* field : dialog->findChildren<TlTextField*>())
        if (field->text() == QStringLiteral("LKR")) label = field;
    ASSERT_NE(label, nullptr);
    settleColumns();
    // Visibility is asked relative to the dialog, so the answer does not depend on whether the
    // windows around it are on screen.
    ASSERT_TRUE(label->isVisibleTo(dialog));
    label->lineEdit()->selectAll();
    // The blanks around the text are deliberate: both the preview and the sent label have to come
    // out trimmed, as "100.00 USD" and "USD".
    QTest::keyClicks(label->lineEdit(), QStringLiteral(" USD "));
    EXPECT_EQ(dialog->findChild<TlLabel*>(QStringLiteral("customColumnPreview"))->text(), "Preview: 100.00 USD");

    typeTitle(dialog, QStringLiteral("Budget"));
    dialog->primaryButton()->click();
    QJsonObject body = sentBody("POST", QStringLiteral("/api/v1/custom-columns"));
    // The key is made anew for each column, so its value cannot be written down here. take checks
    // its length and removes it, which lets the rest be compared as a whole.
    EXPECT_EQ(body.take(QStringLiteral("key")).toString().size(), 21);
    // The whole body is compared, so settings that a number column does not use have to be sent as
    // well, as null or as empty lists. An extra or missing field fails too.
    EXPECT_EQ(body, json(R"({"project_id": "p1", "name": "Budget", "field_type": "number", "width": 120, "is_visible": true,
        "configuration": {"field_title": "Budget", "field_type": "number", "number_type": "withLabel", "decimals": 2,
          "label": "USD", "label_position": "right", "preview_value": 100, "expression": "add",
          "first_numeric_column_key": null, "second_numeric_column_key": null, "parent_column_id": null,
          "selections_list": [], "labels_list": []}})"));
}

TEST_F(CustomColumnsTest, DependentSelectionGroupsOptionsAndSendsTheirParents) {
    CustomColumnDialog* dialog = dialogFor(std::nullopt);
    // Create mode offers every type, the selection columns without a parent, and a new parent.
    QStringList texts;
    for (const auto& entry : dialog->typeEntries()) texts << entry.second;
    // Stage is offered as a parent and Area is not, because Area already depends on Stage.
    EXPECT_EQ(texts, QStringList({"People", "Date", "Number", "Text", "Selection", "Depends on: Stage",
                                  "+ Create new parent field"}));

    // Colours of new options: the palette in order, the 25th starts again; an option under a group takes its colour.
    dialog->pick({std::nullopt, CustomFieldType::selection});
    for (int i = 0; i < 25; ++i) dialog->addOption();
    EXPECT_EQ(dialog->options().at(3)->color, QStringLiteral("#7781ca"));
    EXPECT_EQ(dialog->options().at(24)->color, QStringLiteral("#154c9b"));
    // The first option is looked up again on each turn, as the list gets shorter. It ends empty,
    // so the three options below start at place 0.
    for (int i = 0; i < 25; ++i) dialog->removeOption(dialog->options().first()->id);

    dialog->pick({QStringLiteral("c1"), CustomFieldType::selection});
    // The groups are filled out of their order on purpose: options are listed as they were added,
    // so the one under o2 stays ahead of those under o1.
    dialog->addOption(QStringLiteral("o2"), QStringLiteral("#75c997"));
    dialog->addOption(QStringLiteral("o1"), QStringLiteral("#3b7ad4"));
    dialog->addOption();  // no group: unassigned
    ASSERT_EQ(dialog->options().size(), 3);
    dialog->setOptionName(dialog->options().at(0)->id, QStringLiteral("Mobile"));
    dialog->setOptionName(dialog->options().at(1)->id, QStringLiteral("Web"));
    dialog->setOptionName(dialog->options().at(2)->id, QStringLiteral("Desk"));
    // Moving an option under a group leaves its colour alone. Desk got its colour when it was
    // added without a group, and is sent with #70a6f3 and not with the #3b7ad4 of o1.
    dialog->setOptionParent(dialog->options().at(2)->id, QStringLiteral("o1"));
    // Option ids are created at run time, so they are collected here and put into the expected
    // body.
    const QStringList ids{dialog->options().at(0)->id, dialog->options().at(1)->id, dialog->options().at(2)->id};
    // Assistive technology: the type button says what it sets; each option's line, which takes the focus, has a name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->typeButton())->text(QAccessible::Description), "Type");
    settleColumns();
    int optionLines = 0;
    for (TlTextField* field : dialog->formArea()->findChildren<TlTextField*>()) {
        // findChildren returns hidden widgets too. A field that is hidden in the form takes no
        // focus, so it needs no name.
        if (field->isHidden()) continue;
        ++optionLines;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(field->lineEdit())->text(QAccessible::Name).isEmpty())
            << field->lineEdit()->text().toStdString();
    }
    // At least the three option lines must have been seen; with none found, the loop would have
    // checked nothing.
    EXPECT_GE(optionLines, 3);

    typeTitle(dialog, QStringLiteral("Platform"));
    dialog->primaryButton()->click();
    QJsonObject body = sentBody("POST", QStringLiteral("/api/v1/custom-columns"));
    body.remove(QStringLiteral("key"));
    // The three ids go in by a single arg call. selection_order counts through the whole list and
    // not within a group: Mobile under o2 has 0, then Web and Desk under o1 have 1 and 2.
    const QByteArray expected = QStringLiteral(R"({"project_id": "p1", "name": "Platform", "field_type": "selection", "width": 120,
        "is_visible": true, "configuration": {"field_title": "Platform", "field_type": "selection", "number_type": "formatted",
          "decimals": 0, "label": "LKR", "label_position": "left", "preview_value": 100, "expression": "add",
          "first_numeric_column_key": null, "second_numeric_column_key": null, "parent_column_id": "c1",
          "selections_list": [
            {"selection_id": "%1", "selection_name": "Mobile", "selection_color": "#75c997", "selection_order": 0, "parent_selection_id": "o2"},
            {"selection_id": "%2", "selection_name": "Web", "selection_color": "#3b7ad4", "selection_order": 1, "parent_selection_id": "o1"},
            {"selection_id": "%3", "selection_name": "Desk", "selection_color": "#70a6f3", "selection_order": 2, "parent_selection_id": "o1"}],
          "labels_list": []}})").arg(ids.at(0), ids.at(1), ids.at(2)).toUtf8();
    EXPECT_EQ(body, json(expected));
}

TEST_F(CustomColumnsTest, ANewParentIsAPlainSelectionAndAParentSwitchClearsTheGroups) {
    CustomColumnDialog* created = dialogFor(std::nullopt);
    // The new-parent entry stands in the place of a parent id but names no column, so it must not
    // reach the draft or the body as a parent.
    created->pick({kNewParentChoice, CustomFieldType::selection});
    created->addOption();
    created->setOptionName(created->options().at(0)->id, QStringLiteral("Alpha"));
    EXPECT_EQ(created->draft().parentColumnId, std::nullopt);
    typeTitle(created, QStringLiteral("Phase"));
    created->primaryButton()->click();
    const QJsonObject configuration = sentBody("POST", QStringLiteral("/api/v1/custom-columns")).value("configuration").toObject();
    // isNull is true for an explicit null and false for a missing key, so this also proves that
    // the key was sent.
    EXPECT_TRUE(configuration.value("parent_column_id").isNull());
    EXPECT_TRUE(configuration.value("selections_list").toArray().at(0).toObject().value("parent_selection_id").isNull());

    // Area depends on Stage: leaving its parent puts every option under no group; the type alone keeps them.
    CustomColumnDialog* area = dialogFor(QStringLiteral("c2"));
    EXPECT_EQ(area->choice(), (CustomTypeChoice{QStringLiteral("c1"), CustomFieldType::selection}));
    // Choosing a number column without a parent already leaves Stage. Coming back to a selection
    // without a parent then shows the two options still there but under no group.
    area->pick({std::nullopt, CustomFieldType::number});
    area->pick({std::nullopt, CustomFieldType::selection});
    ASSERT_EQ(area->options().size(), 2);
    for (const CustomOption& o : area->options()) EXPECT_EQ(o->parentId, std::nullopt) << o->name.toStdString();
    area->pick({QStringLiteral("c1"), CustomFieldType::selection});
    // a1 is put under o2, where the stored column had it under o1, so the second round starts from
    // an assignment made in the dialog and not from a loaded one.
    area->setOptionParent(QStringLiteral("a1"), QStringLiteral("o2"));
    area->pick({std::nullopt, CustomFieldType::number});
    area->pick({std::nullopt, CustomFieldType::selection});
    EXPECT_EQ(area->options().at(0)->parentId, std::nullopt);

    // Stage has a dependent: no type change, no deletion, no parents offered.
    CustomColumnDialog* stage = dialogFor(QStringLiteral("c1"));
    // Nothing in Stage's own data names Area; the link is Area's parentColumnId, which is c1.
    EXPECT_EQ(stage->dependentNames(), QStringList{"Area"});
    EXPECT_FALSE(stage->typeButton()->isEnabled());
    EXPECT_FALSE(stage->deleteButton()->isEnabled());
    EXPECT_EQ(stage->deleteButton()->toolTip(), "Can't delete this field because Area depends on it. Remove that dependency first.");
    // Five entries are the plain types. Create mode has seven, the two more being the dependency
    // on Stage and the new parent.
    EXPECT_EQ(stage->typeEntries().size(), 5);
}

TEST_F(CustomColumnsTest, EditingAHiddenResizedColumnKeepsItHiddenAndItsWidth) {
    CustomColumnDialog* dialog = dialogFor(QStringLiteral("c3"));
    EXPECT_EQ(dialog->primaryButton()->text(), "Update");
    EXPECT_FALSE(dialog->typeChanged());
    // A number field that wrote its shown 6 back into the draft would change the column on a save
    // that touched nothing but the title.
    EXPECT_EQ(dialog->draft().decimals, 8);  // shown as 6, sent unchanged
    typeTitle(dialog, QStringLiteral("Costs"));
    dialog->primaryButton()->click();
    const QJsonObject body = sentBody("PUT", QStringLiteral("/api/v1/custom-columns/c3"));
    // Comparing with QJsonValue(false) fails when the key is missing, while toBool would give
    // false for that as well.
    EXPECT_EQ(body.value("is_visible"), QJsonValue(false));
    // 220 is the stored width. A new column sends 120, so this would show a save that fell back to
    // the default.
    EXPECT_EQ(body.value("width"), QJsonValue(220));
    EXPECT_EQ(body.value("name"), QJsonValue("Costs"));
    EXPECT_EQ(body.value("configuration").toObject().value("decimals"), QJsonValue(8));
}

TEST_F(CustomColumnsTest, AnEmptyTitleOrARefusedTypeChangeSendsNothing) {
    CustomColumnDialog* dialog = dialogFor(std::nullopt);
    // Three blanks count as an empty title, so the check has to look at the trimmed text.
    typeTitle(dialog, QStringLiteral("   "));
    dialog->primaryButton()->click();
    settleColumns();
    EXPECT_EQ(dialog->titleField()->errorText(), "Field title is required");
    // One more typed character is enough to clear the error; it does not wait for the next attempt
    // to save.
    QTest::keyClicks(dialog->titleField()->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(dialog->titleField()->errorText().isEmpty());

    // An unknown stored type starts on Text and counts as a change: saving asks first.
    CustomColumnDialog* odd = dialogFor(QStringLiteral("c5"));
    EXPECT_EQ(odd->choice().type, CustomFieldType::text);
    // Text was never stored for this column, its reply says "formula", so the dialog differs from
    // the stored type before the user has picked anything.
    EXPECT_TRUE(odd->typeChanged());
    CustomColumnDialog* team = dialogFor(QStringLiteral("c4"));
    team->pick({std::nullopt, CustomFieldType::number});
    EXPECT_TRUE(team->typeChanged());
    team->primaryButton()->click();
    settleColumns();
    // The click has opened a question over the dialog and sent nothing yet. The question is the
    // top route of the overlay host found from the dialog.
    TlOverlayRoute* question = TlOverlayHost::find(team)->top();
    ASSERT_NE(question, nullptr);
    // A QPointer turns null when its object is destroyed, which lets the wait below watch for the
    // end of the route without touching a deleted object.
    const QPointer<TlOverlayRoute> asked(question);
    question->close(QVariant(false));
    // The first question has to be gone before the second click, since top() is used again below
    // and should find the new question.
    ASSERT_TRUE(test::waitUntil([&] { return !asked; }, 5000));  // its exit played and it is gone
    settleColumns();
    EXPECT_EQ(transport->count("PUT", QStringLiteral("/api/v1/custom-columns/c4")), 0);
    // After a refusal the dialog has to be free again, or the second click on the same button
    // could not ask once more.
    EXPECT_FALSE(team->isBusy());
    team->primaryButton()->click();
    settleColumns();
    // The same question answered with true lets the save go on, which shows that the missing
    // request above came from the answer and not from the form.
    TlOverlayHost::find(team)->top()->close(QVariant(true));
    EXPECT_EQ(sentBody("PUT", QStringLiteral("/api/v1/custom-columns/c4")).value("field_type"), QJsonValue("number"));

    dialog->deleteLater();
    odd->deleteLater();
}

TEST_F(CustomColumnsTest, TheSectionListsColumnsWithTypesParentsAndEditButtons) {
    // The third argument says whether the user may manage columns, and setMayManage changes it
    // later. The section starts with the right given, so the edit buttons can be seen to go away.
    auto* section = new DeskCustomColumnsSection(*container, QStringLiteral("p1"), true, content);
    section->resize(700, 600);
    section->show();
    ASSERT_TRUE(waitUntil([&] {
        settleColumns();
        return container->read(customColumnsProvider(QStringLiteral("p1"))).hasValue();
    }, 5000));
    settleColumns();
    QStringList texts;
    for (TlLabel* l : section->body()->findChildren<TlLabel*>()) texts << l->text();
    // Labels come in the order of the rows: the name, the parent if there is one, then the type.
    // Cost is listed although it is hidden in the task list, and Odd stays listed with a text for
    // its unknown type.
    EXPECT_EQ(texts, QStringList({"Stage", "Selection", "Area", "Depends on: Stage", "Selection", "Cost", "Number",
                                  "Team", "Text", "Odd", "Unsupported field type"}));
    // One icon button per column, the unknown type included.
    EXPECT_EQ(section->body()->findChildren<TlIconButton*>().size(), 5);
    EXPECT_TRUE(section->addButton()->isEnabled());
    section->setMayManage(false);
    settleColumns();
    EXPECT_FALSE(section->addButton()->isEnabled());
    // findChildren counts hidden widgets as well, so zero means that the edit buttons were taken
    // out of the rows, whereas the add button stays and is disabled.
    EXPECT_EQ(section->body()->findChildren<TlIconButton*>().size(), 0);
}

}  // namespace
