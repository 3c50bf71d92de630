// Test main for widget tests: a QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "leak_check.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tallowen::test::checkLeaksAndFinish(RUN_ALL_TESTS());
}
