// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/media/video_fixtures.h"

#include "tests/media/matroska_rewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace cuemender::test {
namespace {

// Makes the media files tests play by running ffmpeg and mencoder, and reads back the picture
// number drawn into them. A video or changing-sound fixture gets a name built from its parameters;
// a file already there under that name is returned, otherwise the tools write a temporary file
// that is then renamed into place. For video, Run pipes the raw pictures of DrawPicture into the
// encoder, and ReadFrameIndex later decodes the number from a shown picture. Those two share kBits
// and the layout of the bands, so they must change together. Truncated copies and text files are
// not cached: they are rewritten at each call.
constexpr int kBits = 16;
// Part of the video file names, so a new value leaves older cached files unused. The
// changing-sound fixtures carry a "v1" of their own and do not follow it.
constexpr int kVersion = 2;  // bump when the pictures or encoder settings change

// The name goes into the cached file's name, so it must differ between kinds that share an
// extension. The gop is the default for options that leave it at 0.
struct KindInfo {
    const char* name;
    const char* ext;
    int gop;
};

KindInfo Info(VideoKind kind)
{
    switch (kind) {
    case VideoKind::Mpeg4Avi: return {"mpeg4-avi", "avi", 25};
    case VideoKind::XvidPackedAvi: return {"xvid-packed", "avi", 25};
    case VideoKind::Mpeg2Ps: return {"mpeg2-ps", "mpg", 12};
    case VideoKind::H264Mkv: return {"h264-mkv", "mkv", 250};
    case VideoKind::H264Mp4: return {"h264-mp4", "mp4", 250};
    case VideoKind::H264Ts: return {"h264-ts", "ts", 250};
    case VideoKind::HevcMkv: return {"hevc-mkv", "mkv", 50};
    case VideoKind::Mpeg1Es: return {"mpeg1-es", "mpg", 12};
    case VideoKind::Mpeg2Es: return {"mpeg2-es", "m2v", 12};
    case VideoKind::H264MkvPipe: return {"h264-mkv-pipe", "mkv", 250};
    case VideoKind::H264MkvJoined: return {"h264-mkv-joined", "mkv", 50};
    case VideoKind::H264MkvJoinedKeys: return {"h264-mkv-joined-keys", "mkv", 50};
    case VideoKind::SoundOnly: return {"sound", "wav", 0};
    }
    return {"?", "bin", 0};
}

// The luma plane of picture `n`: the index band on top, a moving pattern below.
void DrawPicture(std::vector<unsigned char>& y, int w, int h, int n)
{
    // At a height of 240 a band is 40 rows: 0 to 39 hold the bits, 40 to 79 their complement, and
    // the moving pattern starts at row 80.
    const int band = h / 6;
    for (int row = 0; row < h; ++row) {
        unsigned char* line = y.data() + static_cast<size_t>(row) * w;
        for (int x = 0; x < w; ++x) {
            if (row < 2 * band) {
                // At a width of 320 each bit is 20 pixels wide, so x = 45 shows bit 2. Only the
                // low 16 bits are drawn: picture 65536 would look like picture 0.
                const int bit = (n >> (x * kBits / w)) & 1;
                const bool on = row < band ? bit : !bit;
                // 235 and 16 are white and black in limited-range luma.
                line[x] = on ? 235 : 16;
            } else {
                // The box moves 3 pixels a picture and wraps at the right edge. The background
                // brightens by 4 a picture and the mask keeps it between 64 and 191.
                const int boxX = (n * 3) % w;
                const bool box = x >= boxX && x < boxX + w / 8 && row > h / 2 && row < h / 2 + h / 8;
                line[x] = box ? 220 : static_cast<unsigned char>(64 + ((x + row + 4 * n) & 127));
            }
        }
    }
}

// Runs a tool; with `frames` > 0 it gets that many raw YUV 4:2:0 pictures on its input, numbered
// from `first`. What it writes to its output goes to `output`.
void Run(const QString& program, const QStringList& args, int frames = 0, int w = 0, int h = 0, int first = 0,
         const QString& output = QProcess::nullDevice())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The redirection has to be set before the start to take effect. It also means that nobody has
    // to drain the tool's output while pictures are being written.
    p.setStandardOutputFile(output);
    p.start(program, args);
    if (!p.waitForStarted(-1))
        throw std::runtime_error("cannot start " + program.toStdString());
    if (frames > 0) {
        std::vector<unsigned char> y(static_cast<size_t>(w) * h);
        // Both chroma planes in one block, all at the neutral value, so the pictures are grey.
        // Written after the luma, it completes one yuv420p picture.
        const QByteArray chroma(2 * (w / 2) * (h / 2), char(128));
        for (int n = 0; n < frames; ++n) {
            DrawPicture(y, w, h, first + n);
            p.write(reinterpret_cast<const char*>(y.data()), static_cast<qint64>(y.size()));
            p.write(chroma);
            // QProcess queues writes in memory without blocking. Waiting above 8 MiB, about 73
            // pictures of 320x240, keeps a long fixture from piling up there.
            while (p.bytesToWrite() > 8 * 1024 * 1024)
                p.waitForBytesWritten(-1);
        }
    }
    // The end of input tells the encoder that no more pictures come. Without it the tool would go
    // on waiting, and so would the wait below, which has no time limit.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + args.join(' ').toStdString());
}

// Raw video has no header, so size, pixel format and rate must be given before the input they
// describe, and must match what Run writes.
QStringList RawInput(int w, int h, int fps)
{
    return {"-f", "rawvideo",           "-pix_fmt", "yuv420p", "-s", QString("%1x%2").arg(w).arg(h),
            "-r", QString::number(fps), "-i",       "-"};
}

QStringList ToneInput(double seconds)
{
    return {"-f", "lavfi", "-i", QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
}

}  // namespace

const char* KindName(VideoKind kind)
{
    return Info(kind).name;
}

std::string FixtureDir()
{
    QString dir = qEnvironmentVariable("CUEMENDER_FIXTURE_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath("cuemender-fixtures");
    QDir().mkpath(dir);
    return dir.toStdString();
}

std::string MakeVideoFixture(VideoKind kind, int frames, const FixtureOptions& o)
{
    const KindInfo info = Info(kind);
    const int gop = o.gop > 0 ? o.gop : info.gop;
    const QDir dir(QString::fromStdString(FixtureDir()));
    // The suffix appears only when there is a tone to shorten; without sound the option changes
    // nothing in the file.
    const QString shorter = o.sound && o.soundShorter > 0 ? QString("-short%1").arg(o.soundShorter) : QString();
    // 200 pictures of Mpeg4Avi with default options give "mpeg4-avi-200-320x240-25fps-g25-v2.avi".
    // An option that changes the content must show up here, or a cached file made with another
    // value would be returned.
    const QString name = QString("%1-%2-%3x%4-%5fps-g%6%7-v%8.%9")
                             .arg(info.name)
                             .arg(frames)
                             .arg(o.width)
                             .arg(o.height)
                             .arg(o.fps)
                             .arg(gop)
                             .arg((o.sound ? "-sound" : "") + shorter)
                             .arg(kVersion)
                             .arg(info.ext);
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path.toStdString();

    // Made under a temporary name and renamed, so that parallel test processes never see half a file.
    const QString tmp = dir.filePath(QString("tmp-%1-%2").arg(QCoreApplication::applicationPid()).arg(name));
    const double seconds = double(frames) / o.fps;
    const QStringList common = {"-y", "-hide_banner", "-loglevel", "error"};
    QStringList args = common + RawInput(o.width, o.height, o.fps);
    // The tone lasts at least half a second, even if it is to end earlier: 4 s of pictures
    // shortened by 1 give 3 s, shortened by 10 give 0.5 s.
    if (o.sound)
        args += ToneInput(std::max(0.5, seconds - o.soundShorter));
    const QString g = QString::number(gop);
    // Equal largest and smallest key frame distances and no scene-cut detection put key frames
    // exactly every g pictures. With b-adapt=0 the B-frames follow a fixed pattern too, whatever
    // the pictures show.
    const QStringList x264 = {"-c:v",          "libx264", "-preset",      "veryfast",  "-crf",        "16",
                              "-bf",           "3",       "-g",           g,           "-keyint_min", g,
                              "-sc_threshold", "0",       "-x264-params", "b-adapt=0", "-pix_fmt",    "yuv420p"};
    switch (kind) {
    case VideoKind::Mpeg4Avi:
        // The huge scene-change threshold keeps the encoder from adding key frames of its own
        // between the regular ones.
        args += {"-c:v", "mpeg4", "-vtag", "XVID", "-bf", "2", "-g", g, "-q:v", "2", "-sc_threshold", "1000000000"};
        if (o.sound)
            args += {"-c:a", "libmp3lame", "-b:a", "64k"};
        args += {"-f", "avi", tmp};
        Run("ffmpeg", args, frames, o.width, o.height);
        break;
    case VideoKind::XvidPackedAvi: {
        // Re-encoded from an AVI with B-frames, as such files usually were: mencoder then writes
        // an empty chunk for the picture its decoder holds back.
        FixtureOptions source = o;
        // The source needs no tone, as mencoder is told to drop sound, and takes its default GOP,
        // as the requested one applies to the second encoding. Packed fixtures that differ only in
        // GOP thus share one source.
        source.sound = false;
        source.gop = 0;
        // This call makes or finds the source by the same cached route. It comes back as a
        // finished file, so the run below pipes no pictures.
        const QString input = QString::fromStdString(MakeVideoFixture(VideoKind::Mpeg4Avi, frames, source));
        Run("mencoder",
            {"-really-quiet", input, "-nosound", "-ovc", "xvid", "-xvidencopts",
             QString("fixed_quant=2:max_bframes=2:packed:max_key_interval=%1").arg(gop), "-of", "avi", "-o", tmp});
        break;
    }
    case VideoKind::Mpeg2Ps:
        args += {"-c:v", "mpeg2video", "-bf", "2", "-g", g, "-q:v", "2", "-sc_threshold", "1000000000"};
        if (o.sound)
            args += {"-c:a", "mp2", "-b:a", "128k"};
        args += {"-f", "vob", tmp};
        Run("ffmpeg", args, frames, o.width, o.height);
        break;
    case VideoKind::H264Mkv:
    case VideoKind::H264Mp4:
    case VideoKind::H264Ts:
        args += x264;
        if (o.sound)
            args += {"-c:a", "aac", "-b:a", "64k"};
        args += {"-f", kind == VideoKind::H264Mkv ? "matroska" : kind == VideoKind::H264Mp4 ? "mp4" : "mpegts", tmp};
        Run("ffmpeg", args, frames, o.width, o.height);
        break;
    case VideoKind::HevcMkv:
        // x265 takes its GOP settings in one string of its own. Both %1 markers are filled by the
        // single arg call: 50 gives "keyint=50:min-keyint=50".
        args += {"-c:v",         "libx265",
                 "-preset",      "fast",
                 "-crf",         "18",
                 "-pix_fmt",     "yuv420p",
                 "-x265-params", QString("keyint=%1:min-keyint=%1:scenecut=0:bframes=3:log-level=error").arg(gop)};
        if (o.sound)
            args += {"-c:a", "aac", "-b:a", "64k"};
        args += {"-f", "matroska", tmp};
        Run("ffmpeg", args, frames, o.width, o.height);
        break;
    case VideoKind::Mpeg1Es:
    case VideoKind::Mpeg2Es: {
        // A raw video stream holds no sound, so -an drops the tone if one was asked for.
        const bool one = kind == VideoKind::Mpeg1Es;
        args += {"-c:v",
                 one ? "mpeg1video" : "mpeg2video",
                 "-bf",
                 "2",
                 "-g",
                 g,
                 "-q:v",
                 "2",
                 "-sc_threshold",
                 "1000000000",
                 "-an",
                 "-f",
                 one ? "mpeg1video" : "mpeg2video",
                 tmp};
        Run("ffmpeg", args, frames, o.width, o.height);
        break;
    }
    case VideoKind::H264MkvPipe:
        args += x264;
        if (o.sound)
            args += {"-c:a", "aac", "-b:a", "64k"};
        // Large limits: the muxer still starts a cluster at each key frame.
        args += {"-f", "matroska", "-cluster_size_limit", "1000000000", "-cluster_time_limit", "1000000000", "pipe:1"};
        // ffmpeg treats pipe:1 as an output it cannot seek in, so the muxer cannot go back to fill
        // in an index. Run sends that output to the temporary file.
        Run("ffmpeg", args, frames, o.width, o.height, 0, tmp);
        break;
    case VideoKind::H264MkvJoined:
    case VideoKind::H264MkvJoinedKeys: {
        // Two recordings of half the pictures each, the second going on where the first ended.
        std::vector<std::string> pieces;
        for (int piece = 0; piece < 2; ++piece) {
            // The second piece takes the odd picture and continues the numbering: 101 pictures
            // become 0 to 49 and 50 to 100.
            const int first = piece * (frames / 2);
            const int count = piece == 0 ? frames / 2 : frames - frames / 2;
            const QString part = tmp + QString(".part%1").arg(piece);
            // Each piece is a separate run of ffmpeg, which is why the timestamps of both start
            // afresh. No tone is added, whatever the options say.
            Run("ffmpeg", common + RawInput(o.width, o.height, o.fps) + x264 + QStringList{"-f", "matroska", "pipe:1"},
                count, o.width, o.height, first, part);
            pieces.push_back(part.toStdString());
        }
        JoinIntoOneCluster(pieces, tmp.toStdString(), kind == VideoKind::H264MkvJoinedKeys);
        for (const std::string& part : pieces)
            QFile::remove(QString::fromStdString(part));
        break;
    }
    // Here the picture count only sets the length: 100 at 25 fps make a tone of 4 s.
    case VideoKind::SoundOnly: Run("ffmpeg", common + ToneInput(seconds) + QStringList{"-f", "wav", tmp}); break;
    }
    // QFile::rename does not replace an existing file. If it fails but the target is there,
    // another process finished the same fixture first; that file is used and this one's temporary
    // copy is removed below.
    if (!QFile::rename(tmp, path) && !QFile::exists(path))
        throw std::runtime_error("cannot store fixture " + path.toStdString());
    QFile::remove(tmp);
    return path.toStdString();
}

const char* ChangeName(SoundChange change)
{
    switch (change) {
    case SoundChange::Channels: return "channels";
    case SoundChange::Rate: return "rate";
    case SoundChange::SampleFormat: return "sample-format";
    }
    return "?";
}

std::string MakeChangingSoundFixture(SoundChange change, SoundContainer container, double pieceSeconds)
{
    const bool ts = container == SoundContainer::TransportStream;
    if (change == SoundChange::SampleFormat && !ts)
        throw std::runtime_error("SMPTE 302M sound is carried in MPEG-TS only");
    const QDir dir(QString::fromStdString(FixtureDir()));
    // One-second pieces with a changed rate in a transport stream are named
    // "changing-rate-1s-v1.ts".
    const QString name =
        QString("changing-%1-%2s-v1.%3").arg(ChangeName(change)).arg(pieceSeconds).arg(ts ? "ts" : "mkv");
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path.toStdString();
    const QString tmp = dir.filePath(QString("tmp-%1-%2").arg(QCoreApplication::applicationPid()).arg(name));
    const QStringList common = {"-y", "-nostdin", "-hide_banner", "-loglevel", "error"};
    auto tone = [&](int rate) {
        return QStringList{"-f", "lavfi", "-i",
                           QString("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(pieceSeconds)};
    };
    // The two kinds of piece, each a file of its own.
    const QString first = tmp + "-a", second = tmp + "-b";
    QStringList joinArgs;
    if (change == SoundChange::SampleFormat) {
        // ffmpeg counts its s302m encoder as experimental and refuses it without -strict -2.
        const QStringList s302m = {"-c:a", "s302m", "-strict", "-2", "-f", "mpegts"};
        Run("ffmpeg",
            common + tone(48000) + QStringList{"-ac", "2", "-sample_fmt", "s32"} + s302m + QStringList{first});
        Run("ffmpeg",
            common + tone(48000) + QStringList{"-ac", "6", "-sample_fmt", "s16"} + s302m + QStringList{second});
        // The concat demuxer times each piece on from the end of the one before.
        const QString list = tmp + "-list";
        QFile out(list);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + list.toStdString());
        // The first file is listed twice, so two encoded files make the three pieces.
        out.write(QString("file '%1'\nfile '%2'\nfile '%1'\n").arg(first, second).toUtf8());
        // Closing flushes the list to disk; ffmpeg, a separate process, could otherwise read an
        // incomplete one.
        out.close();
        // The list holds full paths, which the concat demuxer rejects unless -safe is 0. Copying
        // instead of encoding keeps the change of format inside the track.
        Run("ffmpeg",
            common + QStringList{"-f", "concat", "-safe", "0", "-i", list, "-c", "copy", "-f", "mpegts", tmp});
        QFile::remove(list);
    } else {
        // AC-3 frames stand alone: the pieces are joined byte for byte, then put in the container.
        const QStringList ac3 = {"-c:a", "ac3", "-f", "ac3"};
        // The outer pieces are the same for both changes: six channels at 48 kHz. The middle one
        // then differs in a single property, either two channels or 44.1 kHz.
        Run("ffmpeg", common + tone(48000) + QStringList{"-ac", "6", "-b:a", "384k"} + ac3 + QStringList{first});
        if (change == SoundChange::Channels)
            Run("ffmpeg", common + tone(48000) + QStringList{"-ac", "2", "-b:a", "192k"} + ac3 + QStringList{second});
        else
            Run("ffmpeg", common + tone(44100) + QStringList{"-ac", "6", "-b:a", "384k"} + ac3 + QStringList{second});
        const QString joined = tmp + "-joined";
        QFile out(joined);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + joined.toStdString());
        for (const QString& piece : {first, second, first}) {
            QFile in(piece);
            if (!in.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + piece.toStdString());
            out.write(in.readAll());
        }
        out.close();
        // The joined file is bare AC-3, so its format is named. The frames are copied, since
        // encoding them anew would give the whole track one rate and channel count.
        Run("ffmpeg",
            common + QStringList{"-f", "ac3", "-i", joined, "-c", "copy", "-f", ts ? "mpegts" : "matroska", tmp});
        QFile::remove(joined);
    }
    QFile::remove(first);
    QFile::remove(second);
    // As for the videos, a failed rename is fine when another process has already stored the same
    // fixture.
    if (!QFile::rename(tmp, path) && !QFile::exists(path))
        throw std::runtime_error("cannot store fixture " + path.toStdString());
    QFile::remove(tmp);
    return path.toStdString();
}

std::string MakeTruncatedCopy(const std::string& source, long long bytes, const std::string& name)
{
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + source);
    const QString path = QDir(QString::fromStdString(FixtureDir())).filePath(QString::fromStdString(name));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // A source shorter than the requested size is copied whole. The target has a fixed name and is
    // written in place, so tests that run at the same time need different names.
    out.write(in.read(bytes));
    return path.toStdString();
}

std::string MakeTextFile(const std::string& name, const std::string& text)
{
    const QString path = QDir(QString::fromStdString(FixtureDir())).filePath(QString::fromStdString(name));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // The file is opened without the Text flag, so line ends are written exactly as given.
    out.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
}

int ExpectedLength(VideoKind kind, int frames)
{
    // For packed B-frames, 200 source pictures give a length of 199.
    return kind == VideoKind::XvidPackedAvi ? frames - 1 : frames;
}

int ExpectedIndexAt(VideoKind kind, int position)
{
    // For packed B-frames, positions 0 and 1 both expect picture 0, position 2 expects picture 1,
    // and so on one behind.
    return kind == VideoKind::XvidPackedAvi ? std::max(0, position - 1) : position;
}

// Samples the centre of each block in both bands at points given as fractions of the size, so
// scaled pictures work as well. A null image gives -1, like an unreadable one.
int ReadFrameIndex(const QImage& image)
{
    if (image.isNull())
        return -1;
    const QImage img = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = img.width(), h = img.height();
    // Mean of a small square around a point given in fractions of the picture size.
    auto sample = [&](double fx, double fy) {
        const int cx = static_cast<int>(fx * w), cy = static_cast<int>(fy * h);
        // The square stays well inside its block, away from edges blurred by coding or scaling. At
        // 320x240 the radius is 5, so 11 pixels across in a block of 20 by 40; very small pictures
        // fall back to a single pixel.
        const int r = std::max(0, std::min(w / (kBits * 4), h / 24));
        long sum = 0, count = 0;
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) {
                sum += img.constScanLine(y)[x];
                ++count;
            }
        return count ? sum / count : 0;
    };
    int value = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const double fx = (bit + 0.5) / kBits;
        // The bands are a sixth of the height each, so their middles lie at 1/12 and 3/12: rows 20
        // and 60 of 240. Bit 2 is sampled at x = 50, the middle of pixels 40 to 59.
        const long top = sample(fx, 1.0 / 12), bottom = sample(fx, 3.0 / 12);
        const bool one = top > 128;
        // The two rows must fall on opposite sides of 128 and lie at least 64 apart. A top of 140
        // over a bottom of 100 is opposite but too close, so the whole picture is rejected rather
        // than read as a wrong number.
        if (one == (bottom > 128) || std::abs(top - bottom) < 64)
            return -1;
        if (one)
            value |= 1 << bit;
    }
    return value;
}

}  // namespace cuemender::test
