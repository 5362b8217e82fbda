// SPDX-License-Identifier: GPL-3.0-or-later
// The command line without a window: the program itself is run with no display, its exit codes
// and output checked, and the file it writes compared byte for byte with what the window writes
// for the same points.
#include "window_fixture.h"

#include "output_format_cases.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"

#include "app/features/points_feature.h"
#include "real_speech_film.h"
#include "tests/media/video_fixtures.h"
#include "tests/speech/speech_fixture.h"
#include "toolkit/edit.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <span>
#include <string>
#include <vector>

using namespace cuemender;

namespace {

// The built program is run as a child process and what it writes is held against the window's own
// output. The fixture can do both: Program starts the executable and collects its exit code and
// two streams in this struct, while Key, Point and ConvertProposedAndSave work the form by keys
// and queued dialog answers. Lines, Cues and SubtitleFor make the input files. A test does the
// same job both ways and compares bytes. Exit code 1 stands for no trusted fit, 2 for wrong usage
// or unusable points and 3 for a file that cannot be used.
struct Outcome {
    int code = -1;
    std::string out, err;
};

class HeadlessSync : public WindowTest {
protected:
    // Runs the program with `arguments` where there is no display: DISPLAY, WAYLAND_DISPLAY and
    // QT_QPA_PLATFORM are all unset.
    Outcome Program(const std::vector<std::string>& arguments)
    {
        // Both streams go to files rather than pipes, so the program cannot block on a full pipe
        // while the test only waits for it to end.
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        const pid_t child = ::fork();
        if (child == 0) {
            // This happens in the child alone; the test's own window keeps its environment.
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                ::unsetenv(name);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // execv wants pointers to char that are not const, hence the casts. They point into
            // `arguments`, which lives through the call.
            std::vector<char*> argv{const_cast<char*>(CUEMENDER_PROGRAM)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            ::execv(CUEMENDER_PROGRAM, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Outcome run;
        // A child ended by a signal is reported as a shell does it, as 128 plus the signal's
        // number, so a crash by signal 11 gives 139 and cannot pass for one of the program's own
        // codes. 127 means that the program could not be started.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Read only after waitpid, when the child has ended and its output is complete.
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    void Key(Qt::Key key)
    {
        QTest::keyClick(form.get(), key);
        Settle();
    }
    // ENTER on each of the `points` proposed but the last (two: the first), ENTER (answered Yes)
    // on the last, then Save As into window.sub; its path.
    std::string ConvertProposedAndSave(size_t points = 2)
    {
        // Counting from 1 presses ENTER once less than there are points: for five points four
        // times here, and the fifth time below, with the answer ready.
        for (size_t i = 1; i < points; ++i)
            Key(Qt::Key_Return);  // each point but the last: kept, and the next one shown
        // The answer has to be queued before the key, because the question comes up while the key
        // is being handled. The file name for Save As is queued before its trigger for the same
        // reason.
        confirmAnswers.push_back(toolkit::Answer::Yes);
        Key(Qt::Key_Return);
        const std::string saved = (dir / "window.sub").string();
        saveAnswers.push_back(QString::fromStdString(saved));
        form->Saveas1->trigger();
        return saved;
    }
    // Puts the active point on line `line` (from 0) and frame `frame` as a user does: HOME and
    // DOWN for the line, the frame typed into the wanted-frame field.
    void Point(int line, int frame, toolkit::Edit* wanted)
    {
        Key(Qt::Key_Home);
        for (int i = 0; i < line; ++i)
            Key(Qt::Key_Down);
        wanted->setText(QString::number(frame));
        Settle();
    }
};

std::string Lines(int count, int step, const char* first = "")
{
    std::string bytes = first;
    for (int i = 0; i < count; ++i)
        bytes += "{" + std::to_string(100 + i * step) + "}{" + std::to_string(140 + i * step) + "}Line " +
                 std::to_string(i) + "|second row\r\n";
    return bytes;
}

// SubRip cues 0.2 s apart, each starting 16 ms into a frame of 25 a second.
std::string Cues(int count)
{
    std::string bytes = "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i) {
        // 216 ms are five frames of 40 ms and 16 ms more. The step of 200 ms is five whole frames,
        // so the remainder of 16 ms is the same for each cue.
        const int start = 216 + i * 200;
        bytes += std::to_string(i + 1) + "\r\n" + FormatSubRipTime(start) + " --> " + FormatSubRipTime(start + 150) +
                 "\r\nCue " + std::to_string(i) + "\r\n\r\n";
    }
    return bytes;
}

// The film's sentences, one line each, at 23.976 fps and 3 s late.
std::string SubtitleFor(const test::SpeechFilm& film)
{
    std::string text;
    int n = 0;
    // A sentence spoken at 10 s gets frame 312, which is 13 times 23.976, or 311.69, rounded to
    // the nearest.
    for (const test::Spoken& s : film.spoken)
        text += "{" + std::to_string(std::lround((s.start + 3) * 23.976)) + "}{" +
                std::to_string(std::lround((s.end + 3) * 23.976)) + "}Line " + std::to_string(++n) + "\r\n";
    return text;
}

}  // namespace

TEST_F(HeadlessSync, GivenPointsWriteWhatTheWindowWrites)
{
    const std::string video = test::MakeVideoFixture(test::VideoKind::H264Mkv, 200);
    struct Case {
        std::string what, text;
        int firstLine, firstFrame, lastLine, lastFrame;
        bool withVideo;
    };
    const Case cases[] = {
        {"a plain file", Lines(30, 5), 2, 30, 27, 170, true},
        {"a frame-rate line taking the video's rate", Lines(30, 5, "{1}{1}23.976\r\n"), 3, 40, 28, 190, true},
        {"a frame-rate line without a video", Lines(30, 5, "{1}{1}23.976\r\n"), 3, 40, 28, 190, false},
        {"the first point after the last", Lines(10, 7), 8, 150, 1, 20, true},
        {"a SubRip file (named .sub)", Cues(30), 2, 30, 27, 170, true},
        {"a SubRip file without a video", Cues(30), 2, 30, 27, 170, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before the new window is made, because the assignment alone would build the
        // second form while the first still exists.
        form.reset();  // a fresh window for each case
        form = std::make_unique<TForm1>();
        const std::string original = WriteFile("in.sub", c.text);
        const std::string fromWindow = (dir / "window.sub").string();
        const std::string fromProgram = (dir / "program.sub").string();
        OpenSubtitle(original);
        if (c.withVideo)
            OpenVideo(video);
        Point(c.firstLine, c.firstFrame, form->FirstWantFrame);
        // ENTER keeps the first point and moves on to the last, so the next frame is typed into
        // the other field.
        Key(Qt::Key_Return);
        Point(c.lastLine, c.lastFrame, form->LastWantFrame);
        // Only the last ENTER asks whether to convert, so one answer is queued, and just before
        // that key.
        confirmAnswers.push_back(toolkit::Answer::Yes);
        Key(Qt::Key_Return);
        saveAnswers.push_back(QString::fromStdString(fromWindow));
        form->Saveas1->trigger();
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();

        std::vector<std::string> arguments{
            "--first", std::to_string(c.firstLine + 1) + ":" + std::to_string(c.firstFrame), "--last",
            std::to_string(c.lastLine + 1) + ":" + std::to_string(c.lastFrame), original};
        if (c.withVideo)
            arguments.push_back(video);
        arguments.insert(arguments.end(), {"--output", fromProgram});
        const Outcome run = Program(arguments);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadFile(fromProgram), ReadFile(fromWindow));
        // Two files left unchanged would also equal each other, so the result must differ from the
        // input too.
        EXPECT_NE(ReadFile(fromProgram), c.text);
        EXPECT_EQ(ReadFile(original), c.text);  // the original untouched
        // Judged by content, since the input is named in.sub in every case.
        if (DetectSubtitleFormat(c.text) == SubtitleFormat::SubRip) {
            // Written as SubRip, each point's cue starting on its frame (25 a second) exactly.
            const std::vector<SubRipCue> cues = ReadSubRipCues(SplitKeepingLineEnds(ReadFile(fromProgram)));
            ASSERT_EQ(cues.size(), 30u);
            // Cue 2 began at 616 ms, 16 ms into frame 15. Picked at frame 30, it must start at
            // 1200 ms and not at 1216: the remainder is not carried along.
            EXPECT_EQ(cues[static_cast<size_t>(c.firstLine)].times.start, c.firstFrame * 40);
            EXPECT_EQ(cues[static_cast<size_t>(c.lastLine)].times.start, c.lastFrame * 40);
        }
    }
}

TEST_F(HeadlessSync, ManyPointsWriteWhatTheWindowWrites)
{
    // 100 frames cut out between lines 15 and 16 (counted from 1), 50 frames late before it.
    const std::string text = Lines(30, 5);
    struct Case {
        std::vector<std::pair<int, int>> points;         // line from 1, frame
        std::vector<std::pair<int, std::string>> lines;  // some lines as written, counted from 0
        std::string err;
    };
    const Case cases[] = {
        {{{3, 160}, {15, 220}, {16, 325}, {28, 385}},
         {{0, "{150}{190}Line 0|second row"},
          {14, "{220}{260}Line 14|second row"},
          {15, "{325}{365}Line 15|second row"},
          {29, "{395}{435}Line 29|second row"}},
         "Note: the lines from line 15 to line 16 go at speed x21.00000, unlike the others: a bad point, or a cut "
         "between them.\n"},
        {{{3, 160}, {15, 220}, {28, 287}}, {{2, "{160}{200}Line 2|second row"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        form.reset();
        form = std::make_unique<TForm1>();
        const std::string original = WriteFile("in.sub", text);
        const std::string fromWindow = (dir / "window.sub").string();
        const std::string fromProgram = (dir / "program.sub").string();
        // The window: Enter on the first, Ctrl+P on those between, Enter on the last.
        OpenSubtitle(original);
        Point(c.points.front().first - 1, c.points.front().second, form->FirstWantFrame);
        Key(Qt::Key_Return);
        // Goes over the inner points alone; the first has already been kept and the last is left
        // for the ENTER that converts.
        for (size_t i = 1; i + 1 < c.points.size(); ++i) {
            Point(c.points[i].first - 1, c.points[i].second, form->LastWantFrame);
            QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        }
        Point(c.points.back().first - 1, c.points.back().second, form->LastWantFrame);
        confirmAnswers.push_back(toolkit::Answer::Yes);
        Key(Qt::Key_Return);
        saveAnswers.push_back(QString::fromStdString(fromWindow));
        form->Saveas1->trigger();
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();

        std::vector<std::string> arguments;
        // The lines are already counted from 1 here, so they are passed as they stand; it is the
        // window's side above that takes one off.
        for (const auto& [line, frame] : c.points)
            arguments.insert(arguments.end(), {"--point", std::to_string(line) + ":" + std::to_string(frame)});
        arguments.insert(arguments.end(), {original, "--output", fromProgram});
        const Outcome run = Program(arguments);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so a note where none belongs fails as well. The
        // note does not change the exit code.
        EXPECT_EQ(run.err, c.err);
        const std::string written = ReadFile(fromProgram);
        EXPECT_EQ(written, ReadFile(fromWindow));
        EXPECT_EQ(ReadFile(original), text);
        const std::vector<std::string> lines = SplitKeepingLineEnds(written);
        // `at` throws if the written file is too short, which fails the test instead of reading
        // past the end.
        for (const auto& [index, line] : c.lines)
            EXPECT_EQ(lines.at(static_cast<size_t>(index)), line + "\r\n");
    }
}

TEST_F(HeadlessSync, SaveAsAndTheCommandLineWriteTheFormatOfOneRule)
{
    // Both files hold the same times at 25 frames a second: 4 s is frame 100, 5.6 s frame 140, 6 s
    // frame 150 and 8 s frame 200. The points 1:110 and 3:210 therefore mean a shift of ten frames
    // for either.
    const std::string files[] = {
        WriteFile("in.sub", Lines(3, 50)),
        WriteFile("in.srt",
                  "1\r\n00:00:04,000 --> 00:00:05,600\r\nOne\r\n\r\n2\r\n00:00:06,000 --> 00:00:07,600\r\n"
                  "Two\r\n\r\n3\r\n00:00:08,000 --> 00:00:09,600\r\nThree\r\n"),
    };
    int run = 0;
    for (const test::OutputFormatCase& c : test::kOutputFormatCases) {
        SCOPED_TRACE(c.what);
        const std::string& input = files[c.own == SubtitleFormat::SubRip ? 1 : 0];
        // A folder for each case, because output names may repeat in the table and a file left by
        // an earlier case could otherwise be taken for the new one.
        const std::filesystem::path folder = dir / std::to_string(++run);
        std::filesystem::create_directory(folder);
        const std::string output = (folder / c.name).string();
        if (test::IsOption(c.ask)) {
            // The command line, re-timing as it writes.
            const Outcome program = Program({"--first", "1:110", "--last", "3:210", input, "--output", output, "--to",
                                             c.ask == test::Ask::ToSubRip ? "subrip" : "microdvd"});
            ASSERT_EQ(program.code, 0) << program.err;
        } else if (test::IsFileType(c.ask)) {
            OpenSubtitle(input);
            saveAnswers.push_back(QString::fromStdString(output));
            // The file types of the dialog are numbered from 1 here: MicroDVD, SubRip, and 3 for
            // the remaining choice.
            saveFilterAnswers.push_back(c.ask == test::Ask::MicroDvdType ? 1 : c.ask == test::Ask::SubRipType ? 2 : 3);
            form->Saveas1->trigger();
            ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
        } else {
            // Asked nothing: both ways.
            const Outcome program = Program({"--first", "1:110", "--last", "3:210", input, "--output", output});
            ASSERT_EQ(program.code, 0) << program.err;
            EXPECT_EQ(DetectSubtitleFormat(ReadFile(output)), c.written);
            // Removed so that the window writes to a free name and the check after the branches
            // sees the window's file, not the program's.
            std::filesystem::remove(output);
            OpenSubtitle(input);
            saveAnswers.push_back(QString::fromStdString(output));
            form->Saveas1->trigger();
            ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
        }
        // For the two branches above this is the only check of the format; in the last one it
        // covers what Save As wrote.
        EXPECT_EQ(DetectSubtitleFormat(ReadFile(output)), c.written);
    }
}

TEST_F(HeadlessSync, SubRipFilesAsPeopleHaveThem)
{
    // Two parts of a film joined with cat, the second with its own byte-order mark and a cue that
    // lost its blank line and number; 25 frames a second without a video.
    const std::string part1 =
        "\xEF\xBB\xBF"
        "1\r\n00:02:03,987 --> 00:02:06,100\r\nWhere were you?\r\n\r\n"
        "2\r\n00:02:07,016 --> 00:02:09,000\r\n<i>Out.</i>\r\n\r\n";
    const std::string part2 =
        "\xEF\xBB\xBF"
        "1\r\n00:50:00,000 --> 00:50:02,000\r\nSecond part.\r\n"
        "00:55:10,515 --> 00:55:12,000\r\nThe end.\r\n";
    // Named .sub although it holds SubRip, so the format has to be found from the content, in
    // reading and again in writing.
    const std::string joined = WriteFile("film.sub", part1 + part2);
    const std::string out = (dir / "synced.sub").string();
    // The first cue starts in frame 3100 (124.000 s), the last in frame 82763: both picked 25
    // frames (a second) later.
    Outcome run = Program({"--first", "1:3125", "--last", "4:82788", joined, "--output", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string written = ReadFile(out);
    EXPECT_EQ(DetectSubtitleFormat(written), SubtitleFormat::SubRip);  // named .sub, still SubRip
    const std::vector<SubRipCue> cues = ReadSubRipCues(SplitKeepingLineEnds(written));
    ASSERT_EQ(cues.size(), 4u);
    // Each point's cue starts on its frame exactly: frame 3125 is 125.000 s, frame 82788 3311.520 s.
    EXPECT_EQ(cues[0].times.start, 125000);
    EXPECT_EQ(cues[3].times.start, 3311520);
    EXPECT_NE(written.find("\r\n"
                           "\xEF\xBB\xBF"
                           "1\r\n"),
              std::string::npos);  // the second mark kept
    EXPECT_EQ(ReadFile(joined), part1 + part2);

    // A time line that cannot be read is reported and nothing is written.
    const std::string broken = WriteFile("broken.srt", part1 + "00:50:00,000 --> 00:50:0\r\nSecond part.\r\n");
    const std::string none = (dir / "none.srt").string();
    run = Program({"--first", "1:3125", "--last", "2:3300", broken, "--output", none});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, "Cue at place 3: '00:50:00,000 --> 00:50:0' is not a valid SubRip time line\n");
    EXPECT_FALSE(std::filesystem::exists(none));

    // MicroDVD written as SubRip without a video: at the file's own rate, which is told.
    const std::string microDvd =
        WriteFile("film23.sub", "{1}{1}23.976\r\n{100}{150}First\r\n{86314}{86338}An hour in\r\n");
    const std::string srt = (dir / "film23.srt").string();
    run = Program({"--first", "2:100", "--last", "3:86314", microDvd, "--output", srt});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err,
              "Note: No video is open: the frames were turned into times at 23.976 frames a second, the "
              "rate of the file's frame-rate line.\n");
    // At 23.976 a second an hour is 86313.6 frames. Frame 86314 is 0.4 frames past that, 17 ms,
    // and frame 86338 is 24.4 past it, 1018 ms.
    EXPECT_NE(ReadFile(srt).find("\r\n01:00:00,017 --> 01:00:01,018\r\n"), std::string::npos) << ReadFile(srt);
}

TEST_F(HeadlessSync, SuggestPrintsThePointsAndWritesWhatTheWindowWrites)
{
    const test::SpeechFilm film = test::MakeSpeechFilm();
    const std::string sub = WriteFile("film.sub", SubtitleFor(film));
    const std::string fromProgram = (dir / "program.sub").string();
    // The program writes its file before the window is used, so the two searches run on the same
    // subtitle and film independently.
    const Outcome run = Program({"--suggest", sub, film.path, "--output", fromProgram});
    ASSERT_EQ(run.code, 0) << run.err;

    OpenSubtitle(sub);
    OpenVideo(film.path);
    form->SuggestSyncPoints1->trigger();
    Settle();
    ASSERT_EQ(messages.size(), 1u);
    // The expected text is put together from the window's message and the points it keeps. Its
    // lines count from 0, hence the added ones; the frames are printed as they are.
    const std::string expected =
        messages[0].toStdString() + "\nfirst: line " + std::to_string(form->FirstPointLine + 1) + " at frame " +
        std::to_string(form->FirstPointFrame) + "\nlast: line " + std::to_string(form->LastPointLine + 1) +
        " at frame " + std::to_string(form->LastPointFrame) + "\n";
    EXPECT_EQ(run.out, expected);
    const std::string fromWindow = ConvertProposedAndSave();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadFile(fromProgram), ReadFile(fromWindow));
    // Still the bytes it was written with, after the program and the window have both worked from
    // it.
    EXPECT_EQ(ReadFile(sub), SubtitleFor(film));

    // Without --output only the points are printed.
    const Outcome printOnly = Program({"--suggest", sub, film.path});
    EXPECT_EQ(printOnly.code, 0) << printOnly.err;
    EXPECT_EQ(printOnly.out, expected);
}

TEST_F(HeadlessSync, SuggestRepairsACutAndWritesWhatTheWindowWrites)
{
    // Sparse read speech, a music bed 14 dB under it, 45 s missing at 4:00 of the video; the
    // subtitle at 23.976 fps and 12 s late.
    test::RealFilmRecipe recipe;
    // The gaps and the cut are given in seconds, while cutAt is a share of the length: 240 of 420
    // seconds.
    recipe.seed = 3, recipe.gapLeast = 0.5, recipe.gapMost = 5, recipe.bedBelow = 14;
    recipe.length = 420, recipe.cut = 45, recipe.cutAt = 240.0 / 420, recipe.subtitleRate = 23.976;
    recipe.shift = 12;
    const test::RealFilm film = test::MakeRealFilm(recipe);
    const std::string video = (dir / "cut.mkv").string();
    test::WriteRealFilm(film, video);
    std::string text;
    for (const std::string& line : film.subtitle)
        text += line + "\r\n";
    const std::string sub = WriteFile("cut.sub", text);
    const std::string fromProgram = (dir / "program.sub").string();
    const Outcome run = Program({"--suggest", sub, video, "--output", fromProgram});
    ASSERT_EQ(run.code, 0) << run.err;
    // The text stops before the last digit, so any place from 0:04:00 to 0:04:09 is accepted.
    EXPECT_NE(run.out.find("The film has a cut: 45 s missing near 0:04:0"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(sub), text);

    // Every line the speech places within 3 frames of its speech in the written file.
    const std::vector<std::string> written = SplitKeepingLineEnds(ReadFile(fromProgram));
    // Needed before the loop, which finds a spoken sentence's line in the written file by its
    // number.
    ASSERT_EQ(written.size(), film.subtitle.size());
    size_t within = 0;
    for (const test::RealLine& line : film.spoken) {
        const std::string& got = written[static_cast<size_t>(line.line)];
        // Reading starts after the opening brace and stops at the closing one, so "{150}{190}"
        // gives 150, the start frame.
        const int frame = std::stoi(got.substr(1));
        within += std::abs(frame - static_cast<int>(std::floor(line.start * test::kRealFilmRate))) <= 3;
    }
    // Written with whole numbers to avoid a division: at least 95 in a hundred must fit, so 60
    // sentences allow three misses.
    EXPECT_GE(100 * within, 95 * film.spoken.size()) << within << " of " << film.spoken.size();

    // The window proposes the same points: the first and last as the two, the others added, and
    // ENTER on each of them in turn and Yes write the same file.
    std::vector<LinePoint> printed;
    // Each search begins one character after the last hit, so every printed point is met once and
    // in the order of printing. The line is brought back to counting from 0 for the comparison
    // with the window.
    for (size_t at = run.out.find("point: line "); at != std::string::npos; at = run.out.find("point: line ", at + 1)) {
        int line = 0, frame = 0;
        ASSERT_EQ(std::sscanf(run.out.c_str() + at, "point: line %d at frame %d", &line, &frame), 2);
        printed.push_back({line - 1, frame});
    }
    // Four points are the fewest that give two to each side of the cut. It also makes sure that
    // something lies between the first and the last, which the comparison of the added points
    // below takes apart by position.
    ASSERT_GE(printed.size(), 4u) << run.out;
    OpenSubtitle(sub);
    OpenVideo(video);
    form->SuggestSyncPoints1->trigger();
    Settle();
    ASSERT_EQ(messages.size(), 1u);
    // The first line the program prints is the window's message; the points follow on lines of
    // their own.
    EXPECT_EQ(messages[0].toStdString(), run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(form->FirstPointLine, printed.front().line);
    EXPECT_EQ(form->FirstPointFrame, printed.front().videoFrame);
    EXPECT_EQ(form->LastPointLine, printed.back().line);
    EXPECT_EQ(form->LastPointFrame, printed.back().videoFrame);
    const std::span<const LinePoint> added = form->Feature<PointsFeature>()->Added().Points();
    EXPECT_EQ(std::vector<LinePoint>(added.begin(), added.end()),
              std::vector<LinePoint>(printed.begin() + 1, printed.end() - 1));
    // The number of points sets how many times ENTER is pressed, so it has to match what the
    // window proposed, as checked above.
    const std::string fromWindow = ConvertProposedAndSave(printed.size());
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadFile(fromProgram), ReadFile(fromWindow));
}

TEST_F(HeadlessSync, NoTrustedFitExitsWithOneAndWritesNothing)
{
    const test::SpeechFilm music = test::MakeMusicFilm();
    const test::SpeechFilm film = test::MakeSpeechFilm();
    // The subtitle belongs to the speech film but is run against the music film, so its lines have
    // no speech there to be fitted to.
    const std::string sub = WriteFile("film.sub", SubtitleFor(film));
    const std::string output = (dir / "out.sub").string();
    const Outcome run = Program({"--suggest", sub, music.path, "--output", output});
    // A code of its own, so that a script can tell "nothing found" from wrong usage or a file that
    // cannot be read. The reason goes to standard error and standard output stays empty.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("No fit found that can be trusted: ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(HeadlessSync, ExitCodesOfUsageAndFileErrors)
{
    const std::string video = test::MakeVideoFixture(test::VideoKind::H264Mkv, 50);
    // Five lines, so 5 is the last a point may name; 6 and 9 are used below to go past it.
    const std::string sub = WriteFile("a.sub", Lines(5, 10));
    const std::string missing = (dir / "missing.sub").string();
    const std::string notVideo = WriteFile("not-a-video.mkv", "plain text\n");
    const std::string out = (dir / "out.sub").string();
    struct Case {
        std::string what;
        std::vector<std::string> arguments;
        int code;
        std::string errStart;  // what standard error begins with
    };
    // Code 2 also covers a line the file lacks, although that is known only once the file has been
    // read: the arguments are at fault, not the file. Code 3 is for a subtitle, a video or an
    // output that cannot be opened or made. The subtitle and video can both be sound and the run
    // still fail over the output's folder.
    const Case cases[] = {
        {"--suggest without a video",
         {"--suggest", sub},
         2,
         "Cuemender: --suggest takes a subtitle file and a video file."},
        {"--first without --last",
         {"--first", "1:10", sub, "--output", out},
         2,
         "Cuemender: --first and --last go together."},
        {"a point without a frame",
         {"--first", "1", "--last", "2:20", sub, "--output", out},
         2,
         "Cuemender: A sync point is LINE:FRAME"},
        {"line 0",
         {"--first", "0:5", "--last", "2:20", sub, "--output", out},
         2,
         "Cuemender: A sync point is LINE:FRAME"},
        {"no --output",
         {"--first", "1:5", "--last", "2:20", sub},
         2,
         "Cuemender: --first and --last need --output FILE."},
        {"--output alone", {sub, "--output", out}, 2, "Cuemender: --output goes with"},
        {"both ways at once",
         {"--suggest", "--first", "1:5", "--last", "2:20", sub, video},
         2,
         "Cuemender: --suggest finds"},
        {"a line the file lacks",
         {"--first", "1:5", "--last", "6:20", sub, "--output", out},
         2,
         "Line 6 is not in " + sub + ": it has 5 lines."},
        {"--point once", {"--point", "1:5", sub, "--output", out}, 2, "Cuemender: --point is given two times or more"},
        {"--point and --first",
         {"--point", "1:5", "--point", "2:9", "--first", "1:5", "--last", "2:20", sub, "--output", out},
         2,
         "Cuemender: --point and --first/--last are two ways to give the points"},
        {"--point and --suggest",
         {"--suggest", "--point", "1:5", "--point", "2:9", sub, video},
         2,
         "Cuemender: --suggest finds the points itself: leave out --point."},
        {"--point without --output", {"--point", "1:5", "--point", "2:9", sub}, 2, "Cuemender: --point needs --output"},
        {"a --point the file lacks",
         {"--point", "1:5", "--point", "3:9", "--point", "9:20", sub, "--output", out},
         2,
         "Line 9 is not in " + sub + ": it has 5 lines."},
        {"a missing subtitle",
         {"--first", "1:5", "--last", "2:20", missing, "--output", out},
         3,
         "Cannot open file " + missing + ".\nNo such file or directory\n"},
        {"a missing subtitle to suggest for", {"--suggest", missing, video}, 3, "Cannot open file " + missing + "."},
        {"a video that is none",
         {"--first", "1:5", "--last", "2:20", sub, notVideo, "--output", out},
         3,
         "Cannot open video file " + notVideo + ": "},
        {"an output folder that is missing",
         {"--first", "1:5", "--last", "2:20", sub, "--output", (dir / "no" / "o.sub").string()},
         3,
         "Cannot create file " + (dir / "no" / "o.sub").string() + ".\nNo such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = Program(c.arguments);
        EXPECT_EQ(run.code, c.code) << run.err;
        // rfind from position 0 can match only at the very start, so 0 means that the text begins
        // with errStart. What follows it is left open, as some messages go on with details.
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        // No case removes this file, so if one wrote it by mistake, the cases after it would fail
        // too; the first failure is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(HeadlessSync, PointsThatWouldBreakTheFileAreRefusedAndNothingIsWritten)
{
    const std::string text = Lines(30, 5);
    const std::string sub = WriteFile("a.sub", text);
    const std::string rated = WriteFile("rated.sub", Lines(10, 5, "{1}{1}23.976\r\n"));
    const std::string zip = std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + std::string(150, '\x01') + "\n" +
                            std::string(150, '\x02') + "\n";
    const std::string archive = WriteFile("archive.sub", zip);
    const std::string out = (dir / "out.sub").string();
    struct Case {
        std::string what;
        std::vector<std::string> arguments;
        int code;
        std::string errStart;
    };
    const Case cases[] = {
        {"frames below 0",
         {"--first", "2:-100", "--last", "14:400", sub},
         2,
         "Nothing was written.\nLine 1 would get negative frames"},
        {"points in reverse order",
         {"--first", "2:300", "--last", "14:100", sub},
         2,
         "Nothing was written.\nLine 1 would end before it starts"},
        {"frames past the 32-bit range",
         {"--first", "2:2147483647", "--last", "14:2147483646", sub},
         2,
         "Nothing was written.\nLine 1 would get a frame past the range of frame numbers"},
        {"the frame-rate line as a point",
         {"--first", "1:10", "--last", "5:100", rated},
         2,
         "Line 1 is the frame-rate line ({1}{1}23.976), not a subtitle"},
        {"both points on one line",
         {"--first", "3:10", "--last", "3:50", sub},
         2,
         "Both points are on line 3: choose two different lines."},
        {"--point frames that do not increase",
         {"--point", "2:300", "--point", "8:350", "--point", "14:100", sub},
         2,
         "The points are not in order.\nThe point on line 14 is at video frame 100, before the point on line 8 "
         "(frame 350)"},
        {"--point lines below frame 0",
         {"--point", "2:-100", "--point", "14:400", "--point", "20:500", sub},
         2,
         "Nothing was written.\nLine 1 would get negative frames"},
        {"--point on the frame-rate line",
         {"--point", "1:10", "--point", "5:100", "--point", "8:200", rated},
         2,
         "Nothing was converted.\nLine 1 is the frame-rate line ({1}{1}23.976), not a subtitle"},
        {"a file that is no subtitle",
         {"--first", "1:10", "--last", "2:50", archive},
         3,
         "Warning: " + archive + ": The file is not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.arguments;
        // Each case could write to the same file, so its absence afterwards shows that the refusal
        // came before the output was created.
        arguments.insert(arguments.end(), {"--output", out});
        const Outcome run = Program(arguments);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Here the output is the input itself. The refusal must come before the file is opened for
    // writing, or its content would be gone; the comparison at the end of the test checks that.
    const Outcome archiveRun = Program({"--first", "1:10", "--last", "2:50", archive, "--output", archive});
    EXPECT_NE(archiveRun.err.find("Cannot convert the subtitle."), std::string::npos) << archiveRun.err;
    EXPECT_EQ(ReadFile(sub), text);
    EXPECT_EQ(ReadFile(archive), zip);
}

TEST_F(HeadlessSync, HelpVersionAndUnknownOptionsNeedNoDisplay)
{
    const Outcome help = Program({"--help"});
    EXPECT_EQ(help.code, 0) << help.err;
    // The usage line shows the path by which the program was started, while the examples after it
    // use its plain name. The macro joins the text because it is a string literal.
    EXPECT_NE(help.out.find("Usage: " CUEMENDER_PROGRAM " [options] [subtitle] [video]"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("cuemender --suggest SUBTITLE VIDEO [--output FILE]"), std::string::npos);
    EXPECT_NE(help.out.find("cuemender --first LINE:FRAME --last LINE:FRAME SUBTITLE [VIDEO] --output FILE"),
              std::string::npos);
    EXPECT_NE(help.out.find("for s in subs/*.sub"), std::string::npos);
    EXPECT_NE(help.out.find("cuemender --point LINE:FRAME --point LINE:FRAME [--point ...] SUBTITLE [VIDEO] --output"),
              std::string::npos);
    EXPECT_EQ(Program({"--version"}).code, 0);
    // The answer is the same text that the parser's own test expects, which shows that it reaches
    // standard error unchanged and sets the exit code.
    const Outcome unknown = Program({"--bogus"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "Cuemender: Unknown option 'bogus'.\nTry 'cuemender --help' for more information.\n");
}

TEST_F(HeadlessSync, AWarningForAFileThatIsNoSubtitle)
{
    // The count is needed to get zero bytes into the string. There is not one line feed among
    // them, so the file has a single line.
    const std::string junk = WriteFile("junk.sub", std::string(200, '\0'));
    const Outcome run = Program({"--first", "1:5", "--last", "1:20", junk, "--output", (dir / "o.sub").string()});
    EXPECT_EQ(run.err.rfind("Warning: " + junk + ": The file is not a text file", 0), 0u) << run.err;
}

TEST_F(HeadlessSync, EveryFormatOfTimesIsReTimedAndConvertedByItsContent)
{
    struct Case {
        const char* name;  // telling nothing for MPL2 and TMPlayer
        std::string bytes;
        std::string shifted;  // both points a second (25 frames) later
    };
    const std::string assHead =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    const std::string ssaHead =
        "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
        "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    const Case cases[] = {
        {"film.txt", "[10][25]Hello\r\n[300][][Music]\r\n", "[20][35]Hello\r\n[310][][Music]\r\n"},
        {"film.sub", "00:00:01:Hello\r\n00:00:30:Bye|now\r\n", "00:00:02:Hello\r\n00:00:31:Bye|now\r\n"},
        {"film.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nHello\n\nend\n00:30.000 --> 00:31.000 align:end\nBye\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\nHello\n\nend\n00:31.000 --> 00:32.000 align:end\nBye\n"},
        {"film.ass",
         assHead + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\b1}Hello\r\n"
                   "Comment: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,note\r\n"
                   "Dialogue: 0,0:00:30.00,0:00:31.00,Default,,0,0,0,,Bye, now\r\n",
         assHead + "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,{\\b1}Hello\r\n"
                   "Comment: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,note\r\n"
                   "Dialogue: 0,0:00:31.00,0:00:32.00,Default,,0,0,0,,Bye, now\r\n"},
        {"film.ssa",
         ssaHead + "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n"
                   "Dialogue: Marked=0,0:00:30.00,0:00:31.00,Default,,0,0,0,,Bye\n",
         ssaHead + "Dialogue: Marked=0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Hello\n"
                   "Dialogue: Marked=0,0:00:31.00,0:00:32.00,Default,,0,0,0,,Bye\n"},
    };
    const char* const formats[] = {"microdvd", "subrip", "mpl2", "tmplayer", "webvtt", "ass", "ssa"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = WriteFile(c.name, c.bytes);
        const std::string out = (dir / ("synced-" + std::string(c.name))).string();
        // Lines counted from 1, a cue a line: the first starts in frame 25, the second in 750.
        Outcome run = Program({"--first", "1:50", "--last", "2:775", input, "--output", out});
        ASSERT_EQ(run.code, 0) << run.err;
        // The cues start at 1 s and 30 s, frames 25 and 750, and are picked at 50 and 775, so the
        // speed stays 1 and only the shift remains.
        EXPECT_EQ(ReadFile(out), c.shifted);
        // The list also holds the input's own format, so asking for the format a file already has
        // must work too.
        for (const char* format : formats) {
            SCOPED_TRACE(format);
            const std::string converted = (dir / ("converted." + std::string(format))).string();
            run = Program({"--first", "1:50", "--last", "2:775", input, "--output", converted, "--to", format});
            ASSERT_EQ(run.code, 0) << run.err;
            // The detection reads the content, so this shows that a real file of that format was
            // written and not just that the option was accepted.
            EXPECT_EQ(DetectSubtitleFormat(ReadFile(converted)), FormatNamed(format));
        }
        // Compared after all eight runs on this input, one plain and seven with --to.
        EXPECT_EQ(ReadFile(input), c.bytes);
    }
}
