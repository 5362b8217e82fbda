// SPDX-License-Identifier: GPL-3.0-or-later
// Broken video files and files that vanish while open: each one either fails with a clear
// message or opens with what it really holds, nothing crashes or hangs, and the player (and the
// main window) goes on working. The broken files are made at test time from generated fixtures,
// by byte edits and the ffmpeg tool, in a folder of the test's own.
#include "common/error.h"
#include "tests/media/player_test_util.h"
#include "toolkit/edit.h"
#include "toolkit/track_bar.h"
#include "window_fixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

QByteArray ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return f.readAll();
}

std::string WriteAll(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path.toStdString();
}

QByteArray RandomBytes(qsizetype n, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

void RunFfmpeg(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start("ffmpeg", QStringList{"-y", "-hide_banner", "-loglevel", "error"} + args);
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + args.join(' ').toStdString());
}

uint32_t Le32(const QByteArray& d, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(d.constData() + at);
}
void SetLe32(QByteArray& d, qsizetype at, uint32_t v)
{
    qToLittleEndian(v, d.data() + at);
}

// Calls visit(id, data offset, data size) for each chunk of a RIFF (AVI) file, in file order,
// the chunks inside LIST chunks included.
void WalkRiff(const QByteArray& d, qsizetype from, qsizetype end,
              const std::function<void(QByteArrayView, qsizetype, qsizetype)>& visit)
{
    while (from + 8 <= end) {
        const QByteArrayView id(d.constData() + from, 4);
        const qsizetype size = std::min<qsizetype>(Le32(d, from + 4), end - from - 8);
        if (id == "RIFF" || id == "LIST")
            WalkRiff(d, from + 12, from + 8 + size, visit);
        else
            visit(id, from + 8, size);
        from += 8 + size + (size & 1);
    }
}

// An AVI whose headers give its pictures another size.
QByteArray WithPictureSize(QByteArray avi, uint32_t width, uint32_t height)
{
    avi.detach();  // edited in place while walked
    QByteArray streamType;
    WalkRiff(avi, 0, avi.size(), [&](QByteArrayView id, qsizetype at, qsizetype size) {
        if (id == "avih" && size >= 40) {
            SetLe32(avi, at + 32, width);
            SetLe32(avi, at + 36, height);
        } else if (id == "strh" && size >= 4) {
            streamType = QByteArray(avi.constData() + at, 4);
        } else if (id == "strf" && streamType == "vids" && size >= 12) {
            SetLe32(avi, at + 4, width);
            SetLe32(avi, at + 8, height);
        }
    });
    return avi;
}

// An AVI whose video chunks hold random bytes instead of pictures; the container stays valid.
QByteArray WithGarbagePictures(QByteArray avi)
{
    avi.detach();  // edited in place while walked
    std::mt19937 random(7);
    WalkRiff(avi, 0, avi.size(), [&](QByteArrayView id, qsizetype at, qsizetype size) {
        if (id.size() == 4 && (id.sliced(2) == "dc" || id.sliced(2) == "db"))
            for (qsizetype i = 0; i < size; ++i)
                avi[at + i] = static_cast<char>(random() & 0xff);
    });
    return avi;
}

// A small uncompressed AVI: its decoder takes the picture size from the headers alone.
std::string RawVideoAvi(const QDir& dir)
{
    const std::string path = dir.filePath("raw.avi").toStdString();
    if (!QFile::exists(QString::fromStdString(path)))
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=1", "-c:v", "rawvideo", "-pix_fmt",
                   "yuv420p", QString::fromStdString(path)});
    return path;
}

// Two seconds of sound in an AVI, without picture.
std::string SoundOnlyAvi(const QDir& dir)
{
    const QString path = dir.filePath("sound.avi");
    RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:a", "libmp3lame", path});
    return path.toStdString();
}

// The player works: a good video opens and shows its frames.
void ExpectUsable(MediaPlayer& player)
{
    OpenFixture(player, MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    EXPECT_EQ(player.Length(), 100);
    player.SetFrames(37);
    player.Step();
    EXPECT_EQ(ShownIndex(player), 37);
    player.Back();
    EXPECT_EQ(ShownIndex(player), 0);
}

// Files that cannot be shown, and the reason the message gives after "Cannot open video file NAME: ".
struct Unopenable {
    const char* what;
    std::function<std::string(const QDir&)> make;  // writes the file into the folder, returns its path
    const char* reason;
};

const std::vector<Unopenable>& UnopenableFiles()
{
    static const std::vector<Unopenable> files = {
        {"an empty file", [](const QDir& d) { return WriteAll(d, "empty.avi", {}); }, "the file is empty"},
        {"random bytes named .avi", [](const QDir& d) { return WriteAll(d, "random.avi", RandomBytes(256 << 10, 1)); },
         "Invalid data found when processing input"},
        {"an MP4 cut before its index (at the end)",
         [](const QDir& d) {
             const QByteArray full = ReadAll(MakeVideoFixture(VideoKind::H264Mp4, 100));
             return WriteAll(d, "cut.mp4", full.first(full.size() * 99 / 100));
         },
         "Invalid data found when processing input"},
        {"a picture of 0 x 0 (AVI headers, uncompressed)",
         [](const QDir& d) { return WriteAll(d, "zero.avi", WithPictureSize(ReadAll(RawVideoAvi(d)), 0, 0)); },
         "no picture can be decoded: its size is missing or not supported"},
        {"a picture of 16384 x 16384 (AVI headers, uncompressed)",
         [](const QDir& d) { return WriteAll(d, "huge.avi", WithPictureSize(ReadAll(RawVideoAvi(d)), 16384, 16384)); },
         "no picture can be decoded: its size is missing or not supported"},
        {"an AVI whose every picture is garbage",
         [](const QDir& d) {
             return WriteAll(d, "garbage.avi",
                             WithGarbagePictures(ReadAll(MakeVideoFixture(VideoKind::Mpeg4Avi, 100))));
         },
         "no picture can be decoded"},
    };
    return files;
}

TEST(BrokenVideos, UnopenableFilesFailWithAClearMessageAndThePlayerGoesOn)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    MediaPlayer player;
    int notified = 0;
    player.OnNotify = [&] { ++notified; };
    for (const Unopenable& file : UnopenableFiles()) {
        SCOPED_TRACE(file.what);
        const std::string path = file.make(dir);
        player.Close();  // the good video of the round before (a failed open would keep it)
        player.SetNotify(true);
        EXPECT_EQ(OpenError(player, path), "Cannot open video file " + path + ": " + file.reason);
        EXPECT_TRUE(player.Notify());  // the request waits for a command that reaches the device
        EXPECT_THROW(player.Step(), Error);
        EXPECT_THROW(player.Play(), Error);
        player.Close();
        ProcessEvents();
        EXPECT_EQ(notified, 0);
        player.SetNotify(false);
        ExpectUsable(player);
    }
}

// Byte positions of the video packets of a file, in the order they are read.
std::vector<int64_t> VideoPacketPositions(const std::string& path)
{
    std::vector<int64_t> positions;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                           : -1;
    AVPacket* packet = av_packet_alloc();
    while (stream >= 0 && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream)
            positions.push_back(packet->pos);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return positions;
}

// A video cut at a fraction of its size, as an interrupted download or copy leaves it.
struct Cut {
    VideoKind kind;
    bool indexFirst;  // MP4 only: its index moved to the front (it claims every frame)
    int percent;
};

std::string Describe(const Cut& cut)
{
    return std::string(KindName(cut.kind)) + (cut.indexFirst ? "-index-first" : "") + "-" +
           std::to_string(cut.percent) + "pc";
}

void PrintTo(const Cut& cut, std::ostream* out)
{
    *out << Describe(cut);
}

std::string CutName(const ::testing::TestParamInfo<Cut>& info)
{
    std::string name = Describe(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class TruncatedVideo : public ::testing::TestWithParam<Cut> {};

TEST_P(TruncatedVideo, HasTheFramesTheFileHoldsWhichStepAndPlay)
{
    constexpr int kFrames = 300;
    const Cut cut = GetParam();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    std::string full = MakeVideoFixture(cut.kind, kFrames);
    const QString ext = QFileInfo(QString::fromStdString(full)).suffix();
    if (cut.indexFirst) {
        const std::string moved = dir.filePath("index-first." + ext).toStdString();
        RunFfmpeg({"-i", QString::fromStdString(full), "-c", "copy", "-movflags", "+faststart",
                   QString::fromStdString(moved)});
        full = moved;
    }
    const QByteArray bytes = ReadAll(full);
    const qsizetype size = bytes.size() * cut.percent / 100;
    const std::string path = WriteAll(dir, "cut." + ext, bytes.first(size));

    // How many frames the cut file holds: at least those that end before the cut, at most those
    // that begin before it. (Where a frame's position is unknown, it lies between its neighbours'.)
    const std::vector<int64_t> positions = VideoPacketPositions(full);
    ASSERT_EQ(static_cast<int>(positions.size()), kFrames);
    std::vector<int64_t> earliest(kFrames), latest(kFrames);
    for (int k = 0; k < kFrames; ++k)
        earliest[k] = positions[k] >= 0 ? positions[k] : k > 0 ? earliest[k - 1] : 0;
    for (int k = kFrames - 1; k >= 0; --k)
        latest[k] = positions[k] >= 0 ? positions[k] : k + 1 < kFrames ? latest[k + 1] : bytes.size();
    int whole = 0, begun = 0;
    for (int k = 0; k < kFrames; ++k) {
        whole += (k + 1 < kFrames ? latest[k + 1] : bytes.size()) <= size;
        begun += earliest[k] < size;
    }

    MediaPlayer player;
    int notified = 0;
    player.OnNotify = [&] { ++notified; };
    if (whole == 0) {
        // Not even the first picture is there whole (an MP4's index at the front takes room).
        EXPECT_EQ(OpenError(player, path), "Cannot open video file " + path + ": no picture can be decoded");
        return;
    }
    OpenFixture(player, path);
    const int length = player.Length();
    EXPECT_GE(length, whole);
    EXPECT_LE(length, begun);

    // Every frame but the damaged last few shows itself, forwards and backwards.
    player.SetFrames(1);
    for (int p = 1; p <= length; ++p) {
        player.Step();
        ASSERT_EQ(player.Position(), p);
        if (p < length - 3) {
            ASSERT_EQ(ShownIndex(player), p);
        }
    }
    player.SetFrames(length / 2 + 1);
    player.Back();
    EXPECT_EQ(ShownIndex(player), length - length / 2 - 1);
    player.Previous();
    EXPECT_EQ(ShownIndex(player), 0);

    // Playback runs up to the cut and ends there.
    player.SetFrames(std::max(0, length - 5));
    player.Step();
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return notified == 1; }, 10000));
    EXPECT_EQ(player.Position(), length);
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
}

std::vector<Cut> Cuts()
{
    std::vector<Cut> cuts;
    for (int percent : {10, 50, 99}) {
        for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv, VideoKind::H264Ts})
            cuts.push_back({kind, false, percent});
        cuts.push_back({VideoKind::H264Mp4, true, percent});
    }
    return cuts;
}

INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedVideo, ::testing::ValuesIn(Cuts()), CutName);

// Headers that lie about the picture size, where the pictures themselves tell it.
TEST(BrokenVideos, PictureSizeInTheHeadersIsNotBelievedOverThePictures)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QByteArray avi = ReadAll(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    MediaPlayer player;
    for (const auto& [name, side] : {std::pair{"zero.avi", 0u}, std::pair{"huge.avi", 16384u}}) {
        SCOPED_TRACE(name);
        OpenFixture(player, WriteAll(dir, name, WithPictureSize(avi, side, side)));
        EXPECT_EQ(player.Length(), 100);
        EXPECT_EQ(player.DisplayRect(), QRect(0, 0, 320, 240));
        player.SetFrames(61);
        player.Step();
        EXPECT_EQ(ShownIndex(player), 61);
    }
}

// Sound in a video container, without picture.
TEST(BrokenVideos, SoundOnlyAviOpensWithoutPicture)
{
    QTemporaryDir tmp;
    MediaPlayer player;
    OpenFixture(player, SoundOnlyAvi(QDir(tmp.path())));
    EXPECT_FALSE(player.HasPicture());
    EXPECT_NEAR(player.Length(), 50, 2);
    player.SetFrames(10);
    player.Step();
    EXPECT_EQ(player.Position(), 0);
    EXPECT_TRUE(player.CurrentPicture().isNull());
}

// What happens to a video file while the player has it open.
enum class Vanish { Deleted, ReplacedByFolder, MadeUnreadable, Emptied, CutInHalf };

struct Vanishing {
    VideoKind kind;
    Vanish how;
};

std::string Describe(const Vanishing& v)
{
    static const char* const names[] = {"Deleted", "ReplacedByFolder", "MadeUnreadable", "Emptied", "CutInHalf"};
    return std::string(KindName(v.kind)) + "_" + names[static_cast<int>(v.how)];
}

void PrintTo(const Vanishing& v, std::ostream* out)
{
    *out << Describe(v);
}

std::string VanishingName(const ::testing::TestParamInfo<Vanishing>& info)
{
    std::string name = Describe(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class VanishingVideo : public ::testing::TestWithParam<Vanishing> {};

// The open file stays readable through the descriptor the player holds when it is deleted,
// replaced or has its permissions taken away; when its content goes, the frames already decoded
// still show and the others fail with a message. A file that must be opened again by its path
// to go back fails then with a message. Nothing hangs, and the player stays usable.
TEST_P(VanishingVideo, CommandsWorkOrFailWithAMessage)
{
    constexpr int kFrames = 100;
    const auto [kind, how] = GetParam();
    QTemporaryDir tmp;
    const QString path =
        QDir(tmp.path())
            .filePath("video." + QFileInfo(QString::fromStdString(MakeVideoFixture(kind, kFrames))).suffix());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MakeVideoFixture(kind, kFrames)), path));
    MediaPlayer player;
    int notified = 0;
    player.OnNotify = [&] { ++notified; };
    OpenFixture(player, path.toStdString());
    player.SetFrames(1);
    for (int i = 0; i < 5; ++i)
        player.Step();

    QFile file(path);
    switch (how) {
    case Vanish::Deleted: ASSERT_TRUE(file.remove()); break;
    case Vanish::ReplacedByFolder:
        ASSERT_TRUE(file.remove() && QDir(tmp.path()).mkdir(QFileInfo(path).fileName()));
        break;
    case Vanish::MadeUnreadable: ASSERT_TRUE(file.setPermissions({})); break;
    case Vanish::Emptied: ASSERT_TRUE(file.resize(0)); break;
    case Vanish::CutInHalf: ASSERT_TRUE(file.resize(file.size() / 2)); break;
    }
    const bool contentGone = how == Vanish::Emptied || how == Vanish::CutInHalf;
    const bool reopened = kind == VideoKind::H264MkvJoined || kind == VideoKind::H264MkvPipe;

    // Each command either shows its frame, or fails with a message and leaves the picture and
    // the position as they were.
    std::vector<std::string> failures;
    auto command = [&](const char* name, const std::function<void()>& run, int frames = 1) {
        SCOPED_TRACE(name);
        player.SetFrames(frames);
        try {
            run();
        } catch (const Error& e) {
            failures.push_back(e.what());
        }
        if (player.Position() < player.Length()) {
            EXPECT_EQ(ShownIndex(player), player.Position());
        }
    };
    QElapsedTimer clock;
    clock.start();
    command("step", [&] { player.Step(); });
    command(
        "jump forward", [&] { player.Step(); }, 60);
    command(
        "jump back", [&] { player.Back(); }, 30);
    command("step back", [&] { player.Back(); });
    command("previous", [&] { player.Previous(); });
    command("step", [&] { player.Step(); });
    command(
        "to the end", [&] { player.Step(); }, kFrames);
    command(
        "play",
        [&] {
            player.Previous();
            player.Step();
            player.Play();
            ASSERT_TRUE(WaitFor([&] { return player.Mode() == MediaMode::Stopped; }, 10000));
        },
        kFrames - 5);
    EXPECT_LT(clock.elapsed(), 20000);
    if (reopened) {
        // Going back to the beginning opens the file again by its path: that may fail, with a
        // message, and the commands after it go on.
        for (const std::string& failure : failures) {
            EXPECT_TRUE(failure.starts_with("Cannot open video file " + path.toStdString() + ": ") ||
                        failure.starts_with("Cannot read video file " + path.toStdString() + ": "))
                << failure;
        }
    } else if (contentGone) {
        EXPECT_FALSE(failures.empty());  // the jump at least needs frames that are gone
        for (const std::string& failure : failures)
            EXPECT_EQ(failure,
                      "Cannot read video file " + path.toStdString() + ": it has been cut short since it was opened");
    } else {
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
    player.Close();
    ExpectUsable(player);
}

std::vector<Vanishing> VanishingCases()
{
    std::vector<Vanishing> cases;
    // Joined recordings and a Matroska file without an index are read again from their
    // beginning by path; work ahead is running when the file goes.
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::H264Mkv, VideoKind::H264MkvJoined, VideoKind::H264MkvPipe})
        for (Vanish how :
             {Vanish::Deleted, Vanish::ReplacedByFolder, Vanish::MadeUnreadable, Vanish::Emptied, Vanish::CutInHalf})
            cases.push_back({kind, how});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WhileOpen, VanishingVideo, ::testing::ValuesIn(VanishingCases()), VanishingName);

// Every broken input opened and closed over and over, CUEMENDER_BROKEN_LOOPS times (2 by default):
// run it 100 times under LeakSanitizer or valgrind to see that nothing is left behind. Also the
// slowest open of each input, against a generous hang guard.
TEST(BrokenVideos, OpenCloseLoop)
{
    const int loops = std::max(2, qEnvironmentVariableIntValue("CUEMENDER_BROKEN_LOOPS"));
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    std::vector<std::pair<std::string, std::string>> inputs;  // what, path
    for (const Unopenable& file : UnopenableFiles())
        inputs.emplace_back(file.what, file.make(dir));
    const QByteArray avi = ReadAll(MakeVideoFixture(VideoKind::Mpeg4Avi, 300));
    const QByteArray mkv = ReadAll(MakeVideoFixture(VideoKind::H264Mkv, 300));
    for (int percent : {10, 50, 99}) {
        const QString cut = QString("cut at %1 %").arg(percent);
        inputs.emplace_back((cut + " (AVI)").toStdString(),
                            WriteAll(dir, QString("cut%1.avi").arg(percent), avi.first(avi.size() * percent / 100)));
        inputs.emplace_back((cut + " (MKV)").toStdString(),
                            WriteAll(dir, QString("cut%1.mkv").arg(percent), mkv.first(mkv.size() * percent / 100)));
    }
    inputs.emplace_back("sound only (AVI)", SoundOnlyAvi(dir));
    inputs.emplace_back("headers say 0 x 0 (MPEG-4 AVI)", WriteAll(dir, "zero-mpeg4.avi", WithPictureSize(avi, 0, 0)));
    inputs.emplace_back("headers say 16384 x 16384 (MPEG-4 AVI)",
                        WriteAll(dir, "huge-mpeg4.avi", WithPictureSize(avi, 16384, 16384)));
    const std::string original = MakeVideoFixture(VideoKind::H264Mkv, 100);
    const std::string vanishing = dir.filePath("vanishing.mkv").toStdString();

    std::vector<qint64> slowest(inputs.size() + 1, 0);
    QElapsedTimer clock;
    for (int loop = 0; loop < loops; ++loop) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            MediaPlayer player;
            clock.start();
            try {
                OpenFixture(player, inputs[i].second);
                player.SetFrames(7);
                player.Step();
                player.Back();
            } catch (const Error&) {
            }
            player.Close();
            slowest[i] = std::max(slowest[i], clock.elapsed());
        }
        // A file cut short while open, stepped into the part that is gone, played a moment.
        QFile::remove(QString::fromStdString(vanishing));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(original), QString::fromStdString(vanishing)));
        MediaPlayer player;
        int notified = 0;
        player.OnNotify = [&] { ++notified; };
        clock.start();
        OpenFixture(player, vanishing);
        player.SetFrames(3);
        player.Step();
        ASSERT_TRUE(QFile::resize(QString::fromStdString(vanishing), 0));
        player.SetFrames(player.Length() - 2);
        EXPECT_THROW(player.Step(), Error);
        player.Play();
        WaitFor([&] { return player.Position() >= 6; }, 1000);
        player.Stop();
        ASSERT_TRUE(WaitFor([&] { return notified == 1; }, 10000));
        player.Close();
        slowest.back() = std::max(slowest.back(), clock.elapsed());
    }
    inputs.emplace_back("cut short while open (MKV), stepped and played", vanishing);
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_LT(slowest[i], 10000) << inputs[i].first;
        if (qEnvironmentVariableIsSet("CUEMENDER_BROKEN_LOOPS"))
            std::cout << "slowest of " << loops << ": " << slowest[i] << " ms, " << inputs[i].first << "\n";
    }
}

// The main window: the user sees the player's message in an error box, and goes on working.
class BrokenVideoWindow : public WindowTest {
protected:
    int Shown() const { return ReadFrameIndex(form->VideoPlayer->CurrentPicture()); }
    void Press(Qt::Key key)
    {
        QTest::keyClick(form.get(), key);
        Settle();
    }
    // A good video opens and its frame keys work.
    void ExpectAGoodVideoWorks()
    {
        errors.clear();
        OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
        Press(Qt::Key_Right);
        Press(Qt::Key_Right);
        Press(Qt::Key_Left);
        EXPECT_EQ(form->VideoPlayer->Position(), 1);
        EXPECT_EQ(Shown(), 1);
        EXPECT_EQ(form->FirstWantFrame->text(), "1");
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
};

TEST_F(BrokenVideoWindow, AnUnopenableFileShowsItsMessageAndTheNextVideoOpens)
{
    form->show();
    const QDir folder(QString::fromStdString(dir.string()));
    bool goodOpen = false;
    for (const Unopenable& file : UnopenableFiles()) {
        SCOPED_TRACE(file.what);
        const std::string path = file.make(folder);
        errors.clear();
        const QString before = form->VideoPlayer->FileName();
        OpenVideo(path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].toStdString(), "Cannot open video file " + path + ": " + file.reason + ".");
        // The good video open before stays open, on the frame it showed; with none, nothing is open.
        EXPECT_EQ(form->VideoPlayer->Mode(), goodOpen ? MediaMode::Stopped : MediaMode::NotReady);
        if (goodOpen) {
            EXPECT_EQ(form->VideoPlayer->FileName(), before);
            EXPECT_EQ(form->VideoPlayer->Position(), 1);
            EXPECT_EQ(Shown(), 1);
        }
        ExpectAGoodVideoWorks();
        goodOpen = true;
    }
}

TEST_F(BrokenVideoWindow, AVideoCutShortWhileOpenShowsAMessageAndStaysOnTheFrameItShows)
{
    form->show();
    const QString path = QString::fromStdString((dir / "video.mkv").string());
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MakeVideoFixture(VideoKind::H264Mkv, 100)), path));
    OpenVideo(path.toStdString());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_TRUE(QFile::resize(path, 0));

    // Ctrl+Right, to the last frame: its picture is gone with the file's content.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::ControlModifier);
    Settle();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].toStdString(),
              "Cannot read video file " + path.toStdString() + ": it has been cut short since it was opened.");
    EXPECT_EQ(form->VideoPlayer->Position(), 2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(form->FirstWantFrame->text(), "2");
    EXPECT_EQ(form->VideoTrackBar->Position(), 2);

    // The frames that were decoded still show.
    errors.clear();
    Press(Qt::Key_Left);
    EXPECT_EQ(form->VideoPlayer->Position(), 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    ExpectAGoodVideoWorks();
}

}  // namespace
}  // namespace cuemender::test
