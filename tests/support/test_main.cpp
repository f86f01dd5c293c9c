// Test entry point: widget tests run on Qt's offscreen platform with one application object.
#include <gtest/gtest.h>

#include <QApplication>

#include "application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    TApplication application;
    application.Initialize(argv[0]);
    return RUN_ALL_TESTS();
}
