// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char* const kDescription =
    "Re-times a MicroDVD subtitle file to a video from two sync points.\n"
    "Reads MicroDVD (.sub), SubRip (.srt), MPL2 and TMPlayer (.txt, .sub), WebVTT (.vtt),\n"
    "ASS (.ass) and SSA (.ssa) subtitles, whatever their name: the content decides.\n"
    "Files are opened as by File > Open Subtitle and File > Open Video, in any order;\n"
    "a file is taken for a video when it looks like one, else for a subtitle.\n"
    "\n"
    "Without a window (no display needed):\n"
    "  cuemender --suggest SUBTITLE VIDEO [--output FILE] [--to FORMAT]\n"
    "    finds the two sync points in the video's sound and prints them as\n"
    "    'first: line N at frame F' and 'last: line N at frame F' (lines counted from 1,\n"
    "    a cue or Dialogue line counting as one);\n"
    "    with --output, converts as ENTER, ENTER and Yes would and writes FILE.\n"
    "  cuemender --first LINE:FRAME --last LINE:FRAME SUBTITLE [VIDEO] --output FILE [--to FORMAT]\n"
    "    converts with the points given; the video gives the frame rate for a\n"
    "    frame-rate line ({1}{1}23.976) and may be left out.\n"
    "  FILE is written in the subtitle's own format, or in the one its name's ending\n"
    "  asks for (.srt, .vtt, .ass, .ssa); --to microdvd, subrip, mpl2, tmplayer,\n"
    "  webvtt, ass or ssa says which.\n"
    "  Exit codes: 0 done, 1 no fit can be trusted (nothing written), 2 usage error,\n"
    "  3 a file cannot be opened, read, converted or written.\n"
    "  Example: for s in subs/*.sub; do cuemender --suggest \"$s\" \"films/$(basename \"$s\" .sub).mkv\" \\\n"
    "             --output \"synced/$(basename \"$s\")\"; done";

// Options of Qt's window system, taken by QApplication itself: known here so that reading the
// command line before there is a window does not call them unknown.
const char* const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",
};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

std::optional<SyncPointArgument> ReadPoint(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+):(-?\\d+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool lineOk = false, frameOk = false;
    SyncPointArgument point{match.captured(1).toInt(&lineOk), match.captured(2).toInt(&frameOk)};
    if (!lineOk || !frameOk || point.line < 1)
        return std::nullopt;
    return point;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    // "-platform xcb" is one option with a value, as QApplication reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption suggest(QStringLiteral("suggest"),
                                     QStringLiteral("Suggest the sync points of SUBTITLE to VIDEO, without a window."));
    const QCommandLineOption first(QStringLiteral("first"),
                                   QStringLiteral("The first sync point: subtitle line (from 1) and video frame."),
                                   QStringLiteral("LINE:FRAME"));
    const QCommandLineOption last(QStringLiteral("last"), QStringLiteral("The last sync point, as --first."),
                                  QStringLiteral("LINE:FRAME"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Write the converted subtitle to FILE (--suggest, --first)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Write FILE as microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa "
                                               "(default: the subtitle's own format, or the one a name ending in "
                                               ".srt, .vtt, .ass or .ssa asks for)."),
                                QStringLiteral("FORMAT"));
    parser.addOptions({suggest, first, last, output, to});
    for (const char* name : kToolkitValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("subtitle"),
                                 QStringLiteral("Subtitle file to open (MicroDVD, SubRip, MPL2, TMPlayer, WebVTT, "
                                                "ASS or SSA)."),
                                 QStringLiteral("[subtitle]"));
    parser.addPositionalArgument(QStringLiteral("video"), QStringLiteral("Video file to open."),
                                 QStringLiteral("[video]"));

    CommandLine result;
    const QString name = QCoreApplication::applicationName();
    const auto usageError = [&](const QString& what) {
        const QString program = arguments.isEmpty() ? name : QFileInfo(arguments.first()).fileName();
        CommandLine error;
        error.exitCode = kUsageErrorExit;
        error.message = name + QStringLiteral(": ") + what + QStringLiteral("\nTry '") + program +
                        QStringLiteral(" --help' for more information.\n");
        return error;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        result.exitCode = 0;
        result.message = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitCode = 0;
        result.message = name + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    for (const QString& file : parser.positionalArguments())
        result.files.append(QFileInfo(file).absoluteFilePath());

    const bool points = parser.isSet(first) || parser.isSet(last);
    if (parser.isSet(suggest) && points)
        return usageError(QStringLiteral("--suggest finds the points itself: leave out --first and --last."));
    if (parser.isSet(suggest)) {
        if (result.files.size() != 2)
            return usageError(QStringLiteral("--suggest takes a subtitle file and a video file."));
        result.mode = RunMode::Suggest;
    } else if (points) {
        if (!parser.isSet(first) || !parser.isSet(last))
            return usageError(QStringLiteral("--first and --last go together."));
        result.first = ReadPoint(parser.value(first));
        result.last = ReadPoint(parser.value(last));
        if (!result.first || !result.last)
            return usageError(QStringLiteral("A sync point is LINE:FRAME, the line counted from 1: '") +
                              parser.value(result.first ? last : first) + QLatin1Char('\''));
        if (result.files.isEmpty() || result.files.size() > 2)
            return usageError(QStringLiteral("--first and --last take a subtitle file and, if wanted, a video file."));
        if (!parser.isSet(output))
            return usageError(QStringLiteral("--first and --last need --output FILE."));
        result.mode = RunMode::Convert;
    } else if (parser.isSet(output)) {
        return usageError(QStringLiteral("--output goes with --suggest or with --first and --last."));
    }
    if (parser.isSet(output)) {
        if (parser.value(output).isEmpty())
            return usageError(QStringLiteral("--output needs a file name."));
        result.output = QFileInfo(parser.value(output)).absoluteFilePath();
    }
    if (parser.isSet(to)) {
        if (!parser.isSet(output))
            return usageError(QStringLiteral("--to goes with --output."));
        result.to = cuemender::FormatNamed(parser.value(to).toStdString());
        if (!result.to)
            return usageError(QStringLiteral("--to takes microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa: '") +
                              parser.value(to) + QLatin1Char('\''));
    }
    return result;
}
