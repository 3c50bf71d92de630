// Test main for widget tests: a QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "leak_check.h"

int main(int argc, char** argv) {
    // Listing the cases (ctest's registration) runs no test: no application object, no leak check.
    if (tallowen::test::listsCases(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tallowen::test::checkLeaksAndFinish(RUN_ALL_TESTS());
}
