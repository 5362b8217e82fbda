// SPDX-License-Identifier: GPL-3.0-or-later
// gtest entry for tests that need a QApplication. Tests run headless: without a platform
// chosen from outside, the offscreen one is used (also when ctest runs the binary to list tests).
// What the program remembers between runs goes to a configuration folder of each test's own,
// in a temporary folder: never the user's, and nothing one test stores is seen by the next.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FreshSettings : public ::testing::EmptyTestEventListener {
public:
    explicit FreshSettings(QString base) : base_(std::move(base)) {}

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const QString folder = base_ + QStringLiteral("/%1").arg(++count_);
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder);
        (void)test;
    }

private:
    QString base_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);  // the programs a test starts too
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(config.path()));
    return RUN_ALL_TESTS();
}
