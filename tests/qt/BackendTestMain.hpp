// The main of a test of the Qt backend: Qt's test main, on the backend's own application, whose events go
// through the forms core's edge as the program's do.
#pragma once

#include "forms/qt/GuardedApplication.hpp"

#include <QTest>

#define GROMFPAD_QTEST_MAIN(TestObject)                                                                      \
    int main(int argc, char* argv[]) {                                                                       \
        forms::qt::GuardedApplication application(argc, argv);                                               \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                     \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
