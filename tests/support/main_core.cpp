// Test main for model tests: a QCoreApplication, so coroutines, timers and sockets have an event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "leak_check.h"

int main(int argc, char** argv) {
    // Listing the cases (ctest's registration) runs no test: no application object, no leak check.
    if (tallowen::test::listsCases(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tallowen::test::checkLeaksAndFinish(RUN_ALL_TESTS());
}
