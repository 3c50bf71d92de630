// Back and forward through the window's own history.
#include <gtest/gtest.h>

#include <QString>

#include "desktop/navigation/desk_history.h"

namespace tallowen {
namespace {

TEST(DeskHistory, BackForwardAndANewVisitDropsTheForwardPart) {
    DeskHistory h;
    EXPECT_EQ(h.back(), std::nullopt);
    EXPECT_EQ(h.forward(), std::nullopt);
    EXPECT_EQ(h.cursor(), -1);
    h.visit("A");
    h.visit("B");
    h.visit("C");
    EXPECT_EQ(h.back(), "B");
    h.visit("B");  // the shell records what the step returned: no change
    EXPECT_EQ(h.entries(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(h.cursor(), 1);
    EXPECT_EQ(h.back(), "A");
    EXPECT_EQ(h.back(), std::nullopt);
    EXPECT_EQ(h.cursor(), 0);
    EXPECT_EQ(h.forward(), "B");
    h.visit("D");
    EXPECT_EQ(h.forward(), std::nullopt);
    EXPECT_EQ(h.entries(), QStringList({"A", "B", "D"}));
    EXPECT_EQ(h.back(), "B");
}

TEST(DeskHistory, RepeatsAndReturns) {
    DeskHistory h;
    h.visit("A");
    h.visit("A");
    EXPECT_EQ(h.entries(), QStringList{"A"});
    h.visit("B");
    h.visit("A");
    EXPECT_EQ(h.entries(), QStringList({"A", "B", "A"}));
    EXPECT_EQ(h.cursor(), 2);
}

TEST(DeskHistory, BackFromAPushedPageReturnsToThePageAsItWasLastSeen) {
    DeskHistory h;
    h.visit("/projects/p1?tab=tasks-list");
    // Another tab of the same page takes its entry instead of adding one.
    h.visit("/projects/p1?tab=board");
    EXPECT_EQ(h.entries(), QStringList{"/projects/p1?tab=board"});
    h.visit("/projects/p1/settings");
    EXPECT_EQ(h.back(), "/projects/p1?tab=board");
    h.visit("/projects/p1?tab=board");
    EXPECT_EQ(h.cursor(), 0);
    EXPECT_EQ(h.forward(), "/projects/p1/settings");
}

// What a page keeps with its entry is found again by Back and Forward, and only there: a page made by a new
// navigation (made before its location is recorded) finds the entry it came from; a new visit drops what the
// dropped forward entries kept.
TEST(DeskHistory, WhatAPageKeptIsFoundOnlyWhenItIsReachedByBackOrForward) {
    DeskHistory h;
    EXPECT_EQ(h.kept<int>("/a"), nullptr);
    h.visit("/a");
    h.keep("/a", 1);
    h.keep("/b", 2);  // not the entry under the cursor: nothing
    ASSERT_NE(h.kept<int>("/a"), nullptr);
    EXPECT_EQ(*h.kept<int>("/a"), 1);
    EXPECT_EQ(h.kept<QString>("/a"), nullptr);  // another type
    EXPECT_EQ(h.kept<int>("/b"), nullptr);      // a page of /b made now (a new navigation) starts afresh
    h.visit("/b");
    EXPECT_EQ(h.kept<int>("/b"), nullptr);
    h.keep("/b", 2);
    h.visit("/b?tab=two");  // another state of the same page keeps the entry and what it kept
    EXPECT_EQ(*h.kept<int>("/b"), 2);
    EXPECT_EQ(h.back(), "/a");
    EXPECT_EQ(*h.kept<int>("/a"), 1);
    EXPECT_EQ(h.forward(), "/b?tab=two");
    EXPECT_EQ(*h.kept<int>("/b"), 2);
    h.back();
    h.visit("/c");  // drops /b and what it kept
    h.back();
    EXPECT_EQ(h.forward(), "/c");
    EXPECT_EQ(h.kept<int>("/c"), nullptr);
    EXPECT_EQ(h.kept<int>("/b"), nullptr);
}

TEST(DeskHistory, KeepsTheLastHundred) {
    DeskHistory h;
    for (int i = 0; i <= 100; ++i) h.visit(QString::number(i));
    ASSERT_EQ(h.entries().size(), 100);
    EXPECT_EQ(h.entries().first(), "1");
    EXPECT_EQ(h.entries().last(), "100");
    int steps = 0;
    while (h.back()) ++steps;
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(h.cursor(), 0);
}

}  // namespace
}  // namespace tallowen
