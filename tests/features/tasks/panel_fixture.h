/*
 * Runs task panel pieces in a plain window against a container whose network, socket, storage,
 * file picker and user are all replaced by fakes. SetUp registers the replies, collects the
 * overrides, then builds the container and the window. Tests change the reply fields or `picked`,
 * and call settle() to move pending work along. TearDown takes the window apart while the
 * container still exists, so closing pieces can finish their work.
 */
#pragma once
// A themed window over a scripted service for the task panel's pieces: the task "t1" of project "p1" (its
// record, comments, files and the project's members answered by scripted replies), realtime commands that
// wait for the test's answer, and a signed-in user "u1" (team member "m1").
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/network/blob_storage.h"
#include "core/utils/file_picker.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_detail_controller.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_blob_storage.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

// Shared by the whole test process and not reset in SetUp, so compare it with a value read earlier
// in the same test, not with a fixed number.
inline int panelHomeLoads = 0;
inline const FutureProvider<int> panelHomeTasks([](Ref) -> QCoro::Task<int> { co_return ++panelHomeLoads; });

class PanelPieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        // The lambda builds the reply on each request, so a test can change `description` and
        // reload to see the new text.
        transport->on("GET", "/api/v1/tasks/info", [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": {"task": {"id": "t1", "name": "Plan",
                "project_id": "p1", "parent_task_id": "par", "description": )" + description + "}}}");
        });
        transport->on("GET", "/api/v1/tasks/list/v3/p1", FakeReply::json(200, R"({"done": true, "body": {"groups": []}})"));
        transport->on("GET", "/api/v1/task-comments/t1", [this](const HttpRequest&) {
            return FakeReply::json(200, commentsReply);
        });
        transport->on("GET", "/api/v1/attachments/tasks/t1", [this](const HttpRequest&) {
            return FakeReply::json(200, filesReply);
        });
        // "Ann" is also the start of "Anna", which gives name matching an ambiguous case; m1 is
        // the signed-in user.
        transport->on("GET", "/api/v1/team-members/all", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "m1", "name": "Ann"}, {"id": "m2", "name": "Anna"}, {"id": "m3", "name": "Ben Okafor"},
            {"id": "m4", "name": "Cy"}, {"id": "m5", "name": "Dana"}, {"id": "m6", "name": "Eve"},
            {"id": "m7", "name": "Finn"}]})"));
        Container::Options options = scriptedScope(transport);
        // Overrides have to be added before the options are moved into the container below.
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&panelHomeTasks));
        options.overrides.push_back(storageDioProvider.overrideWithValue(storage));
        // The open panel answers with `picked` (set by a test).
        options.overrides.push_back(desktopFilePickerProvider.overrideWithValue(
            DesktopFilePicker([this]() -> QCoro::Task<QList<PickedFile>> { co_return picked; })));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = "u1", .name = "Ann", .teamId = "team1", .teamMemberId = "m1"})));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        window->resize(560, 900);
        theme = new TlTheme(window.get());
    }
    // The order matters: the window goes first, failOpen() then ends commands still waiting, and
    // the second settle() lets their callers resume before the container is destroyed.
    void TearDown() override {
        socket->autoAnswer = true;  // what pieces send as they close completes
        window.reset();
        settle();
        socket->failOpen();
        settle();
        container.reset();
    }
    // Events handled in one turn can queue work for the next, hence several turns. The count is
    // fixed and no condition is checked.
    void settle(int turns = 12) {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }

    // Pasted into the reply as raw JSON, so a text value needs its own quotes, as here; `null`
    // would also fit.
    QByteArray description = R"("<p>old</p>")";
    QByteArray commentsReply = R"({"done": true, "body": []})";
    QByteArray filesReply = R"({"done": true, "body": []})";
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::shared_ptr<FakeBlobStorage> storage = std::make_shared<FakeBlobStorage>();
    QList<PickedFile> picked;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    TlTheme* theme = nullptr;
};

}  // namespace tallowen::test
