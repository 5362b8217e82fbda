// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read as the program reads it at start.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace {

// ParseCommandLine is given argument lists and its result checked field by field: an exit code
// with a message when the program should end at once, otherwise a run mode with files, points,
// output and format. The fixture fixes the application's name and version, because messages are
// built from them, and Parse puts the program's path in front. An unset exit code means that the
// program goes on, so the tests look at that first. No file is opened here; the names need not
// exist.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt keeps the name and the version once for the whole process, so they are saved here and
        // put back in TearDown; otherwise tests that run later would see these values.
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
        // The first entry stands for the program itself, as in argv, so the tests list only what a
        // user types after it.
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
    // Relative names are joined to the current folder and ".." is folded away, so "../v/film.mkv"
    // names the folder beside it. After "--" nothing is an option any more, which lets a file name
    // begin with a dash.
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
        // An unset exitCode does not equal 0, so this also fails if the option was passed over and
        // the program would have gone on.
        ASSERT_EQ(line.exitCode, 0) << option;
        EXPECT_TRUE(line.message.contains("[options] [subtitle] [video]")) << line.message.toStdString();
        EXPECT_TRUE(line.message.contains("--version")) << line.message.toStdString();
    }
    for (const char* option : {"--version", "-v"}) {
        // A file is named as well, to show that the answer wins: the list of files stays empty.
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
    // The message names the option without its dashes, whether it was long or short. The file
    // given before it is dropped too.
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

TEST_F(CommandLineTest, HeadlessCommandsAndTheirPoints)
{
    struct Case {
        QStringList arguments;
        RunMode mode;
        QStringList files;
        std::optional<SyncPointArgument> first, last;
        QString output;
    };
    const Case cases[] = {
        {{"--suggest", "/m/a.sub", "/m/a.mkv"}, RunMode::Suggest, {"/m/a.sub", "/m/a.mkv"}, {}, {}, {}},
        {{"--suggest", "/m/a.sub", "/m/a.mkv", "--output", "/o/b.sub"},
         RunMode::Suggest,
         {"/m/a.sub", "/m/a.mkv"},
         {},
         {},
         "/o/b.sub"},
        {{"--first", "1:0", "--last", "900:-3", "/m/a.sub", "--output=/o/b.sub"},
         RunMode::Convert,
         {"/m/a.sub"},
         SyncPointArgument{1, 0},
         SyncPointArgument{900, -3},
         "/o/b.sub"},
        {{"--last", "20:2000", "/m/a.sub", "/m/a.avi", "--first", "3:30", "--output", "b.sub"},
         RunMode::Convert,
         {"/m/a.sub", "/m/a.avi"},
         SyncPointArgument{3, 30},
         SyncPointArgument{20, 2000},
         QDir::currentPath() + "/b.sub"},
        // Options of the window system are left to it, their values not taken for files.
        {{"-platform", "offscreen", "/m/a.sub", "-style", "fusion", "-reverse"},
         RunMode::Window,
         {"/m/a.sub"},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_FALSE(line.exitCode.has_value()) << line.message.toStdString();
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.first, c.first);
        EXPECT_EQ(line.last, c.last);
        EXPECT_EQ(line.output, c.output);
    }
}

TEST_F(CommandLineTest, ToNamesTheFormatOfTheOutput)
{
    struct Case {
        QStringList arguments;
        std::optional<cuemender::SubtitleFormat> to;
    };
    // Without --to the format stays unset, even though the output is called b.sub; nothing is
    // concluded from the name here. Format names are taken in either case, as "SubRip" and
    // "WebVTT" show, and the output's name need not suit them.
    const Case cases[] = {
        {{"--first", "1:1", "--last", "2:2", "a.srt", "--output", "b.sub"}, std::nullopt},
        {{"--first", "1:1", "--last", "2:2", "a.srt", "--output", "b.txt", "--to", "microdvd"},
         cuemender::SubtitleFormat::MicroDvd},
        {{"--suggest", "a.sub", "a.mkv", "--to=SubRip", "--output", "b.sub"}, cuemender::SubtitleFormat::SubRip},
        {{"--suggest", "a.txt", "a.mkv", "--to", "mpl2", "--output", "b.txt"}, cuemender::SubtitleFormat::Mpl2},
        {{"--suggest", "a.txt", "a.mkv", "--to", "tmplayer", "--output", "b.txt"}, cuemender::SubtitleFormat::TmPlayer},
        {{"--suggest", "a.vtt", "a.mkv", "--to", "WebVTT", "--output", "b"}, cuemender::SubtitleFormat::WebVtt},
        {{"--suggest", "a.ass", "a.mkv", "--to", "ass", "--output", "b"}, cuemender::SubtitleFormat::Ass},
        {{"--suggest", "a.ssa", "a.mkv", "--to", "ssa", "--output", "b"}, cuemender::SubtitleFormat::Ssa},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_FALSE(line.exitCode.has_value()) << line.message.toStdString();
        EXPECT_EQ(line.to, c.to);
    }
}

TEST_F(CommandLineTest, PointsGivenTwoTimesOrMoreComeBackInTheirOrder)
{
    const CommandLine line = Parse(
        {"--point", "12:1734", "/m/a.sub", "--point=410:60210", "--point", "3:-5", "/m/a.mkv", "--output", "/o/b.sub"});
    ASSERT_FALSE(line.exitCode.has_value()) << line.message.toStdString();
    EXPECT_EQ(line.mode, RunMode::Convert);
    EXPECT_EQ(line.files, (QStringList{"/m/a.sub", "/m/a.mkv"}));
    // The points are neither sorted by line nor checked against each other: 3 stays after 410.
    // Both ways to write the value are mixed, and files may stand between the points.
    EXPECT_EQ(line.points, (std::vector<SyncPointArgument>{{12, 1734}, {410, 60210}, {3, -5}}));
    EXPECT_FALSE(line.first.has_value());
    EXPECT_EQ(line.output, "/o/b.sub");
}

TEST_F(CommandLineTest, HeadlessCommandsWithoutWhatTheyNeedAreUsageErrors)
{
    // --suggest needs exactly a subtitle and a video and takes no points. Points need a subtitle,
    // at most one video and an output that is not empty; --first and --last come as a pair,
    // --point at least twice, and the two ways are not mixed. Lines count from 1, so "0:1" is
    // refused, as are a missing frame and a line number of eleven digits. --to needs an output and
    // a known name: "subrip" is one, "srt" is not. --output with neither points nor --suggest is
    // refused as well.
    const QStringList cases[] = {
        {"--suggest"},
        {"--suggest", "a.sub"},
        {"--suggest", "a.sub", "a.mkv", "b.mkv"},
        {"--suggest", "a.sub", "a.mkv", "--first", "1:1", "--last", "2:2"},
        {"--first", "1:1", "a.sub", "--output", "b.sub"},
        {"--first", "1:1", "--last", "2:2", "a.sub"},
        {"--first", "1:1", "--last", "2:2", "--output", "b.sub"},
        {"--first", "1:1", "--last", "2:2", "a.sub", "a.mkv", "c.mkv", "--output", "b.sub"},
        {"--first", "x:1", "--last", "2:2", "a.sub", "--output", "b.sub"},
        {"--first", "1:1", "--last", "2:", "a.sub", "--output", "b.sub"},
        {"--first", "0:1", "--last", "2:2", "a.sub", "--output", "b.sub"},
        {"--first", "99999999999:1", "--last", "2:2", "a.sub", "--output", "b.sub"},
        {"--first", "1:1", "--last", "2:2", "a.sub", "--output", ""},
        {"a.sub", "--output", "b.sub"},
        {"--suggest", "a.sub", "a.mkv", "--output"},
        {"--first", "1:1", "--last", "2:2", "a.sub", "--to", "subrip"},
        {"--suggest", "a.sub", "a.mkv", "--to", "microdvd"},
        {"--first", "1:1", "--last", "2:2", "a.sub", "--output", "b.sub", "--to", "srt"},
        {"--first", "1:1", "--last", "2:2", "a.sub", "--output", "b.sub", "--to"},
        {"--point", "1:1", "a.sub", "--output", "b.sub"},
        {"--point", "1:1", "--point", "2:2", "a.sub"},
        {"--point", "1:1", "--point", "0:2", "a.sub", "--output", "b.sub"},
        {"--point", "1:1", "--point", "2:2", "--output", "b.sub"},
        {"--point", "1:1", "--point", "2:2", "--first", "1:1", "--last", "2:2", "a.sub", "--output", "b.sub"},
        {"--point", "1:1", "--point", "2:2", "--last", "2:2", "a.sub", "--output", "b.sub"},
        {"--suggest", "a.sub", "a.mkv", "--point", "1:1", "--point", "2:2"},
    };
    for (const QStringList& arguments : cases) {
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.exitCode, 2) << arguments.join(' ').toStdString();
        // Whatever the fault, the message has one frame: the program's name in front and the
        // pointer to --help as its last line.
        EXPECT_TRUE(line.message.startsWith("Cuemender: ")) << line.message.toStdString();
        EXPECT_TRUE(line.message.endsWith("\nTry 'cuemender --help' for more information.\n"));
    }
}
