// Discussions and the client preview against the stand-in: the seeded threads, a new thread and a message
// with its notified names, a reaction toggled on and off, the thread options, and what one client user sees.
#include <gtest/gtest.h>

#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_discussions.h"
#include "tests/support/async_wait.h"
#include "tests/features/portal/portal_standin_fixture.h"

namespace tallowen {
namespace {

class PortalThreadsStandinTest : public test::PortalStandinTest {
protected:
    // The service is read at the time of the call, because the container does not exist until
    // SetUp has run.
    std::shared_ptr<PortalDiscussionsApi> threads() { return container->read(portalDiscussionsApiProvider); }
    std::shared_ptr<PortalPreviewApi> preview() { return container->read(portalPreviewApiProvider); }
};

TEST_F(PortalThreadsStandinTest, ThreadsMessagesAndReactions) {
    const ThreadPage page = test::waitFor(threads()->list(ThreadQuery{}));
    ASSERT_EQ(page.total, 21);
    const ThreadPage unread = test::waitFor(threads()->list(ThreadQuery{.unreadOnly = true}));
    EXPECT_EQ(unread.total, 2);
    const PortalThread first = test::waitFor(threads()->get(page.items[0].id));
    ASSERT_GE(first.messages.size(), 3);
    EXPECT_TRUE(first.messages[0].isClient);
    EXPECT_FALSE(first.messages[0].reactions.isEmpty());
    // One internal message anywhere in the thread is enough, so the check does not depend on its
    // position.
    bool internal = false;
    for (const ThreadMessage& m : first.messages) internal = internal || m.isInternal;
    EXPECT_TRUE(internal);

    // A reaction of the signed-in user, toggled on and off.
    const QString messageId = first.messages[1].id;
    // The call returns the message's whole reaction list. A count of 1 together with hasReacted
    // means that nobody else holds this emoji on the message.
    const QList<MessageReaction> on = test::waitFor(threads()->toggleReaction(messageId, QStringLiteral("❤️")));
    bool mine = false;
    for (const MessageReaction& r : on) mine = mine || (r.emoji == "❤️" && r.hasReacted && r.count == 1);
    EXPECT_TRUE(mine);
    // Repeating the same call takes the reaction back, and the list must then equal the one loaded
    // before the first toggle.
    const QList<MessageReaction> off = test::waitFor(threads()->toggleReaction(messageId, QStringLiteral("❤️")));
    EXPECT_EQ(off, first.messages[1].reactions);

    ASSERT_NE(first.projectId, "null");
    const ThreadOptions options = test::waitFor(threads()->options(first.projectId));
    ASSERT_FALSE(options.clients.isEmpty());
    EXPECT_FALSE(options.members.isEmpty());
    const QString id = test::waitFor(threads()->start(first.projectId, ThreadContextType::project, QStringLiteral("ignored"),
                                                      QStringLiteral("Kick-off notes"), {}, {options.clients[0].id}));
    EXPECT_EQ(test::waitFor(threads()->get(id)).contextType, ThreadContextType::project);
    // Posting to a client names who was notified. The internal note that follows, addressed to a
    // member, must report nobody.
    const PostedMessage sent = test::waitFor(threads()->post(id, {}, false, {options.clients[0].id}, QStringLiteral("Hi")));
    EXPECT_FALSE(sent.notified.isEmpty());
    EXPECT_TRUE(test::waitFor(threads()->post(id, {}, true, {options.members[0].id}, QStringLiteral("Note"))).notified.isEmpty());
    const PortalThread started = test::waitFor(threads()->get(id));
    // The opening message and the two posts make three, so index 2 is the internal note.
    ASSERT_EQ(started.messages.size(), 3);
    EXPECT_TRUE(started.messages[2].isInternal);
    // The 21 seeded threads plus the one started here.
    EXPECT_EQ(test::waitFor(threads()->list(ThreadQuery{})).total, 22);
}

TEST_F(PortalThreadsStandinTest, WhatOneClientUserSees) {
    const QList<PreviewUser> users = test::waitFor(preview()->users());
    ASSERT_FALSE(users.isEmpty());
    PreviewUser maya;
    for (const PreviewUser& u : users)
        if (u.name == "Maya Lind") maya = u;
    // Stops here unless the loop found an admin, since the id is needed for the calls below.
    ASSERT_EQ(maya.role, ClientRole::admin);
    const ClientPreview seen = test::waitFor(preview()->preview(maya.id));
    EXPECT_EQ(seen.userName, "Maya Lind");
    ASSERT_TRUE(seen.roleDefinition);
    EXPECT_TRUE(seen.roleDefinition->allows(QStringLiteral("approve")));
    EXPECT_TRUE(seen.manageUsersEnabled);
    ASSERT_TRUE(seen.layout);
    EXPECT_FALSE(seen.layout->isEmpty());
    ASSERT_FALSE(seen.projects.isEmpty());
    EXPECT_FALSE(seen.approvals.isEmpty());
    for (const PreviewThread& t : seen.threads)
        for (const PreviewMessage& m : t.messages) EXPECT_NE(m.text, "Check the budget first.") << "internal notes stay hidden";
    const PreviewProjectDetail detail = test::waitFor(preview()->project(maya.id, seen.projects[0].id));
    EXPECT_EQ(detail.project.id, seen.projects[0].id);
    EXPECT_FALSE(detail.milestones.isEmpty());

    // For viewers, layout and the unpaid figure must be absent altogether, which is different from
    // an empty list or a zero.
    for (const PreviewUser& u : users) {
        if (u.role != ClientRole::viewer) continue;
        const ClientPreview viewer = test::waitFor(preview()->preview(u.id));
        EXPECT_EQ(viewer.layout, std::nullopt);
        EXPECT_FALSE(viewer.manageUsersEnabled);
        EXPECT_EQ(viewer.dashboard.unpaid, std::nullopt);
    }
}

}  // namespace
}  // namespace tallowen
