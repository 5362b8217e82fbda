// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line:
//   cuemender [options] [SUBTITLE] [VIDEO]                        the window, with the files open
//   cuemender --suggest SUBTITLE VIDEO [--output FILE] [--to FORMAT]  headless: suggest (and convert)
//   cuemender --first LINE:FRAME --last LINE:FRAME SUBTITLE [VIDEO] --output FILE [--to FORMAT]
//                                                                 headless: convert with given points
//   cuemender --point LINE:FRAME --point LINE:FRAME [--point ...] SUBTITLE [VIDEO] --output FILE [--to FORMAT]
//                                                                 headless: convert with many points

#include "subtitle/subtitle_format.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

enum class RunMode {
    Window,   // open the window with `files`
    Suggest,  // suggest the sync points of files[0] to the video files[1]
    Convert,  // convert files[0] with `first` and `last`, or with `points`; files[1], when given, is the video
};

// A sync point as a script gives it: the subtitle line counted from 1, and the video frame.
struct SyncPointArgument {
    int32_t line = 0;
    int32_t frame = 0;

    bool operator==(const SyncPointArgument&) const = default;
};

struct CommandLine {
    QStringList files;            // absolute paths, in the order given
    std::optional<int> exitCode;  // set: print `message` and exit with it instead of starting
    QString message;              // for standard output when the code is 0, else standard error
    RunMode mode = RunMode::Window;
    std::optional<SyncPointArgument> first, last;  // RunMode::Convert
    std::vector<SyncPointArgument> points;         // RunMode::Convert with --point: two or more, as given
    QString output;                                // absolute; empty when not given
    std::optional<cuemender::SubtitleFormat> to;   // --to: the format to write `output` in
};

// The exit code of a command line that cannot be followed (an unknown option, a missing value,
// files or points that do not fit the command).
inline constexpr int kUsageErrorExit = 2;

// Reads the arguments (the program's name first) as QCoreApplication gives them. --help and
// --version answer with exit code 0; an unknown option, a missing value or a headless command
// without what it needs gives a message, a hint at --help and exit code 2. The options Qt's
// window system takes (-platform, -style, ...) are accepted and left to it.
CommandLine ParseCommandLine(const QStringList& arguments);
