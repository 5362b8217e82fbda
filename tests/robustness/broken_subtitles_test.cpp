// SPDX-License-Identifier: GPL-3.0-or-later
// Broken subtitle files: each one loads, shows, converts where its lines allow and saves byte
// for byte (line ends written as CR LF), or shows a clear error; the window goes on either way.
#include "robustness.h"

#include "subtitle/microdvd.h"
#include "subtitle/subtitle_file.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using BrokenSubtitle = RobustnessTest;
using robustness::Bytes;
using robustness::NumberedLines;
namespace fs = std::filesystem;

namespace {

// A photo-like JPEG: all kinds of bytes, CR and LF among them, in no line structure.
std::string Jpeg()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG"));
    return bytes.toStdString();
}

QString Shown(std::string_view bytes, bool utf8)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    return utf8 ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
}

}  // namespace

TEST_F(BrokenSubtitle, LoadsShowsConvertsAndSavesByteExact)
{
    struct Case {
        std::string what;
        std::string bytes;      // the file
        bool utf8;              // shown as UTF-8 (otherwise one byte a character)
        std::string converted;  // the file after every frame grew by 10 and Save; "": conversion stops
    };
    const std::string megabyte(1 << 20, 'x');
    const std::string jpeg = Jpeg();
    const Case cases[] = {
        {"a 1 MB single line", "{5}{9}" + megabyte, true, "{15}{19}" + megabyte},
        {"1,000,000 short lines", NumberedLines(1'000'000, "L", "\n"), true, NumberedLines(1'000'000, "L", "\r\n", 10)},
        {"NUL bytes", Bytes("{1}{2}a\0b\r\n{3}{4}\0\0\r\n{5}{6}some text\r\n{7}{8}more of it\r\n"), true,
         Bytes("{11}{12}a\0b\r\n{13}{14}\0\0\r\n{15}{16}some text\r\n{17}{18}more of it\r\n")},
        {"invalid UTF-8", "{1}{2}caf\xe9\n{3}{4}\xc3\x28\xff\n", false, "{11}{12}caf\xe9\r\n{13}{14}\xc3\x28\xff\r\n"},
        {"lone CR line ends", "{1}{2}a\r{3}{4}b\r\r{5}{6}c", true, "{11}{12}a\r\n{13}{14}b\r\n\r\n{15}{16}c"},
        {"a JPEG picture", jpeg, false, ""},
    };
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string path = WriteFile("broken.sub", c.bytes);
        const cuemender::SubtitleText lines = cuemender::SplitSubtitleText(c.bytes);

        const QString fieldBefore = form->FirstSubFrame->text();
        const QString captionBefore = form->FirstSubtitle->text();
        OpenSubtitle(path);
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
        ASSERT_EQ(form->SubtitleEdit->Document(), lines);
        EXPECT_EQ(form->SubtitleEdit->Utf8(), c.utf8);
        // The caption follows the sub frame field: it changes only when the field's text does.
        const QString subFrame = Shown(cuemender::SubFrameText(lines.lines[0]), c.utf8);
        EXPECT_EQ(form->FirstSubFrame->text(), subFrame);
        EXPECT_EQ(form->FirstSubtitle->text(),
                  subFrame == fieldBefore ? captionBefore : Shown(cuemender::CaptionText(lines.lines[0]), c.utf8));
        form->SubtitleEdit->viewport()->grab();  // drawn without trouble

        ConvertWithShift(10);
        form->Save1->trigger();
        if (!c.converted.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
            EXPECT_TRUE(ReadFile(path) == c.converted);
        } else {
            // A file that is no text is neither converted nor written back; any other stops at the
            // first line that is not a subtitle line, before any line changes.
            ASSERT_EQ(errors.size(), c.utf8 ? 1u : 2u);
            const QRegularExpression message(
                "^('.*' is not a valid (MicroDVD subtitle line|integer value)\\.|Cannot convert the subtitle\\.\n.*)$",
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(message.match(errors[0]).hasMatch()) << errors[0].toStdString();
            EXPECT_EQ(form->SubtitleEdit->Document(), lines);
            EXPECT_TRUE(ReadFile(path) == (errors.size() == 2 ? c.bytes : cuemender::JoinSubtitleText(lines)));
        }
        EXPECT_EQ(robustness::FileNames(dir), std::vector<std::string>{"broken.sub"});
    }
}

TEST_F(BrokenSubtitle, WhatCannotBeReadShowsCannotOpenAndTheWindowGoesOn)
{
    const std::string good = WriteFile("good.sub", "{1}{2}good\r\n");
    const std::string locked = WriteFile("locked.sub", "{1}{2}secret\r\n");
    ::chmod(locked.c_str(), 0);
    const std::string fifo = (dir / "pipe.sub").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should opening the pipe ever wait for a writer, this one ends the wait after a while.
    std::promise<void> finished;
    std::jthread unblock([&fifo, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
            return;
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });

    struct Case {
        std::string what, path, reason;
    };
    const Case cases[] = {
        {"a folder", (dir / "folder").string(), "Is a directory"},
        {"a file without read permission", locked, "Permission denied"},
        {"a file that opens but cannot be read", "/proc/self/mem", "Input/output error"},
        {"a named pipe", fifo, "Not a regular file"},
        {"a device that never ends", "/dev/zero", "Not a regular file"},
        {"a file that is not there", (dir / "missing.sub").string(), "No such file or directory"},
    };
    fs::create_directory(dir / "folder");
    robustness::AsOrdinaryUser user;
    ASSERT_TRUE(user.Applies());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenSubtitle(good);
        errors.clear();
        OpenSubtitle(c.path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], QString::fromStdString("Cannot open file " + c.path + ".\n" + c.reason + "."));
        EXPECT_EQ(form->SubtitleEdit->LineText(0), "{1}{2}good");  // the document stays
        EXPECT_EQ(form->FirstSubtitle->text(), "good");
    }
    finished.set_value();
    unblock.join();

    // The window goes on: the next file opens as usual.
    errors.clear();
    OpenSubtitle(good);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->FirstSubtitle->text(), "good");
}
