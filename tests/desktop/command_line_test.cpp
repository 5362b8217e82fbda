// The command line, read as the program reads it at start.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = QCoreApplication::applicationName();
        version_ = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationName(QStringLiteral("Cuemender"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationName(name_);
        QCoreApplication::setApplicationVersion(version_);
    }
    static CommandLine Parse(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("/usr/bin/cuemender"));
        return ParseCommandLine(arguments);
    }

private:
    QString name_, version_;
};

}  // namespace

TEST_F(CommandLineTest, FilesComeBackAbsoluteInTheirOrder)
{
    struct Case {
        QStringList arguments, files;
    };
    const QString here = QDir::currentPath();
    const Case cases[] = {
        {{}, {}},
        {{"/m/film.sub"}, {"/m/film.sub"}},
        {{"/m/film.avi", "/m/film.sub"}, {"/m/film.avi", "/m/film.sub"}},
        {{"film.sub", "../v/film.mkv"}, {here + "/film.sub", QDir::cleanPath(here + "/../v/film.mkv")}},
        {{"--", "-odd name.sub"}, {here + "/-odd name.sub"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_FALSE(line.exitCode.has_value()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.files, c.files) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLineTest, HelpAndVersionAnswerAndEndTheProgram)
{
    for (const char* option : {"--help", "-h"}) {
        const CommandLine line = Parse({option});
        ASSERT_EQ(line.exitCode, 0) << option;
        EXPECT_TRUE(line.message.contains("[options] [subtitle] [video]")) << line.message.toStdString();
        EXPECT_TRUE(line.message.contains("--version")) << line.message.toStdString();
    }
    for (const char* option : {"--version", "-v"}) {
        const CommandLine line = Parse({option, "film.sub"});
        EXPECT_EQ(line.exitCode, 0) << option;
        EXPECT_EQ(line.message, "Cuemender 1.2.3\n") << option;
        EXPECT_TRUE(line.files.isEmpty());
    }
}

TEST_F(CommandLineTest, UnknownOptionIsAUsageError)
{
    struct Case {
        const char* option;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "Cuemender: Unknown option 'bogus'.\nTry 'cuemender --help' for more information.\n"},
        {"-x", "Cuemender: Unknown option 'x'.\nTry 'cuemender --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse({"film.sub", c.option});
        EXPECT_EQ(line.exitCode, 2) << c.option;
        EXPECT_EQ(line.message, c.message);
        EXPECT_TRUE(line.files.isEmpty());
    }
}
