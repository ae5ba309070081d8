#include <QApplication>

#include <gtest/gtest.h>

#include "app/support/PrivateHome.h"

// The window tests run the real window on the offscreen platform, without a display, in a home
// folder of their own (the programs they start inherit it).
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateHome home;
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
