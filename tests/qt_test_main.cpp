// SPDX-License-Identifier: GPL-3.0-or-later
// gtest entry for tests that need a QApplication. Tests run headless: without a platform
// chosen from outside, the offscreen one is used (also when ctest runs the binary to list tests).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
