// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The command line's words in the user's language.
struct CommandLineText {
    // Gives the struct a static tr() that looks texts up under the context "CommandLineText".
    // kDescription is marked with the same context name, so both are found in one place.
    Q_DECLARE_TR_FUNCTIONS(CommandLineText)
};

// The macro only marks the text for translation and leaves the English literal here.
// ParseCommandLine translates it when it runs, since this constant is set before any translator is
// installed.
const char* const kDescription = QT_TRANSLATE_NOOP(
    "CommandLineText",
    "Re-times a MicroDVD subtitle file to a video from two sync points or more.\n"
    "Reads MicroDVD (.sub), SubRip (.srt), MPL2 and TMPlayer (.txt, .sub), WebVTT (.vtt),\n"
    "ASS (.ass) and SSA (.ssa) subtitles, whatever their name: the content decides.\n"
    "Files are opened as by File > Open Subtitle and File > Open Video, in any order;\n"
    "a file is taken for a video when it looks like one, else for a subtitle.\n"
    "One subtitle and one video are opened; any more files are named in a message.\n"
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
    "  cuemender --point LINE:FRAME --point LINE:FRAME [--point ...] SUBTITLE [VIDEO] --output FILE\n"
    "    converts with two points or more, for a video with a scene cut out or added:\n"
    "    the lines between two neighbouring points (in line order) go through those two\n"
    "    points, the lines before the first and after the last through the nearest pair.\n"
    "    The frames must increase with the lines; a later --point on a line replaces an\n"
    "    earlier one. A stretch whose speed differs from the others is noted.\n"
    "  FILE is written in the subtitle's own format, or in the one its name's ending\n"
    "  asks for (.srt, .vtt, .ass, .ssa); --to microdvd, subrip, mpl2, tmplayer,\n"
    "  webvtt, ass or ssa says which.\n"
    "  Exit codes: 0 done, 1 no fit can be trusted (nothing written), 2 usage error,\n"
    "  3 a file cannot be opened, read, converted or written.\n"
    "  Example: for s in subs/*.sub; do cuemender --suggest \"$s\" \"films/$(basename \"$s\" .sub).mkv\" \\\n"
    "             --output \"synced/$(basename \"$s\")\"; done");

// Qt's words for --help and --help-all, which Qt's own translations may lack: translated here.
[[maybe_unused]] const char* const kQtHelpTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
};

// Options of Qt's window system, taken by QApplication itself: known here so that reading the
// command line before there is a window does not call them unknown.
const char* const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",
};
// These take no value, so they are kept apart from the list above: an option declared with a value
// takes the next argument, and "-sync film.sub" would then lose its file.
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

std::optional<SyncPointArgument> ReadPoint(const QString& text)
{
    // Anchored at both ends so that text around the numbers is refused, not skipped. Only the
    // frame may carry a minus sign.
    static const QRegularExpression form(QStringLiteral("^(\\d+):(-?\\d+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // toInt returns 0 on overflow, and 0 is a valid frame, so only the flags tell a number too
    // large for an int from a real zero.
    bool lineOk = false, frameOk = false;
    SyncPointArgument point{match.captured(1).toInt(&lineOk), match.captured(2).toInt(&frameOk)};
    if (!lineOk || !frameOk || point.line < 1)
        return std::nullopt;
    return point;
}

}  // namespace

// Declares the options, parses, answers --help and --version, then settles the mode and checks
// what that mode needs. The first problem found is the one reported. It uses parse(), not
// process(), which would print and end the program itself; here the caller gets the message and
// exit code and does both.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CommandLineText", kDescription));
    // "-platform xcb" is one option with a value, as QApplication reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption suggest(
        QStringLiteral("suggest"),
        CommandLineText::tr("Suggest the sync points of SUBTITLE to VIDEO, without a window."));
    const QCommandLineOption first(QStringLiteral("first"),
                                   CommandLineText::tr("The first sync point: subtitle line (from 1) and video frame."),
                                   QStringLiteral("LINE:FRAME"));
    const QCommandLineOption last(QStringLiteral("last"), CommandLineText::tr("The last sync point, as --first."),
                                  QStringLiteral("LINE:FRAME"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        CommandLineText::tr("Write the converted subtitle to FILE (--suggest, --first, --point)."),
        QStringLiteral("FILE"));
    const QCommandLineOption to(
        QStringLiteral("to"),
        CommandLineText::tr("Write FILE as microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa "
                            "(default: the subtitle's own format, or the one a name ending in "
                            ".srt, .vtt, .ass or .ssa asks for)."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption point(
        QStringLiteral("point"),
        CommandLineText::tr("A sync point: subtitle line (from 1) and video frame; given two or more times."),
        QStringLiteral("LINE:FRAME"));
    parser.addOptions({suggest, first, last, point, output, to});
    // The value name makes each of these take the argument after it, so "-platform xcb" does not
    // leave "xcb" among the positional arguments to be taken for a subtitle.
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
                                 CommandLineText::tr("Subtitle file to open (MicroDVD, SubRip, MPL2, TMPlayer, WebVTT, "
                                                     "ASS or SSA)."),
                                 QStringLiteral("[subtitle]"));
    parser.addPositionalArgument(QStringLiteral("video"), CommandLineText::tr("Video file to open."),
                                 QStringLiteral("[video]"));

    CommandLine result;
    const QString name = QCoreApplication::applicationName();
    // Answers with a fresh CommandLine, so files, points or a mode already put in `result` do not
    // go out with an error. The hint names the program as it was started, without its directory:
    // "/opt/bin/cue" gives "cue --help".
    const auto usageError = [&](const QString& what) {
        const QString program = arguments.isEmpty() ? name : QFileInfo(arguments.first()).fileName();
        CommandLine error;
        error.exitCode = kUsageErrorExit;
        error.message = name + QStringLiteral(": ") + what + QLatin1Char('\n') +
                        CommandLineText::tr("Try '%1 --help' for more information.").arg(program) + QLatin1Char('\n');
        return error;
    };
    // Comes before the help check, so an unknown option or a missing value is a usage error even
    // when --help is also given.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Answered before the checks on files and points, so "--suggest --help" works without naming
    // any file. With both --help and --version, help wins.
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
    // Relative names are resolved against the current directory at this moment. The files need not
    // exist: nothing here opens them.
    for (const QString& file : parser.positionalArguments())
        result.files.append(QFileInfo(file).absoluteFilePath());

    // One of the two is enough to set this, so a lone --first reaches the branch that asks for the
    // other instead of being passed over.
    const bool points = parser.isSet(first) || parser.isSet(last);
    const bool manyPoints = parser.isSet(point);
    // These three checks refuse every mix of --suggest, --first/--last and --point. The chain
    // below relies on that: it takes the first branch that fits and would silently ignore the
    // other options.
    if (parser.isSet(suggest) && points)
        return usageError(CommandLineText::tr("--suggest finds the points itself: leave out --first and --last."));
    if (parser.isSet(suggest) && manyPoints)
        return usageError(CommandLineText::tr("--suggest finds the points itself: leave out --point."));
    if (points && manyPoints)
        return usageError(
            CommandLineText::tr("--point and --first/--last are two ways to give the points: give every "
                                "point with --point, or the two with --first and --last."));
    if (parser.isSet(suggest)) {
        // The order counts: files[0] is used as the subtitle and files[1] as the video. Only their
        // number is checked here.
        if (result.files.size() != 2)
            return usageError(CommandLineText::tr("--suggest takes a subtitle file and a video file."));
        result.mode = RunMode::Suggest;
    } else if (points) {
        if (!parser.isSet(first) || !parser.isSet(last))
            return usageError(CommandLineText::tr("--first and --last go together."));
        // value() gives the last occurrence, so a repeated --first or --last replaces the earlier
        // one.
        result.first = ReadPoint(parser.value(first));
        result.last = ReadPoint(parser.value(last));
        // Quotes the first value that failed: if `first` was read, the fault must be in `last`.
        // "--first 3:x --last 9:y" quotes 3:x.
        if (!result.first || !result.last)
            return usageError(CommandLineText::tr("A sync point is LINE:FRAME, the line counted from 1: '%1'")
                                  .arg(parser.value(result.first ? last : first)));
        if (result.files.isEmpty() || result.files.size() > 2)
            return usageError(
                CommandLineText::tr("--first and --last take a subtitle file and, if wanted, a video file."));
        if (!parser.isSet(output))
            return usageError(CommandLineText::tr("--first and --last need --output FILE."));
        result.mode = RunMode::Convert;
    } else if (manyPoints) {
        for (const QString& value : parser.values(point)) {
            const std::optional<SyncPointArgument> read = ReadPoint(value);
            if (!read)
                return usageError(
                    CommandLineText::tr("A sync point is LINE:FRAME, the line counted from 1: '%1'").arg(value));
            result.points.push_back(*read);
        }
        // Counts the points as given, not the distinct lines they name.
        if (result.points.size() < 2)
            return usageError(CommandLineText::tr("--point is given two times or more: one point does not re-time."));
        if (result.files.isEmpty() || result.files.size() > 2)
            return usageError(CommandLineText::tr("--point takes a subtitle file and, if wanted, a video file."));
        if (!parser.isSet(output))
            return usageError(CommandLineText::tr("--point needs --output FILE."));
        // `first` and `last` stay empty in this form, and `points` stays empty in the form above,
        // which is how the two kinds of Convert can be told apart.
        result.mode = RunMode::Convert;
    } else if (parser.isSet(output)) {
        // Without a headless option the mode stays Window, where no conversion is run from the
        // command line, so --output is refused rather than ignored.
        return usageError(
            CommandLineText::tr("--output goes with --suggest, with --first and --last, or with --point."));
    }
    // Optional for --suggest, which then only prints the points; both Convert branches have
    // already made sure it is there.
    if (parser.isSet(output)) {
        // An empty `output` means "not given" to whoever reads the result, so an empty name must
        // not get through.
        if (parser.value(output).isEmpty())
            return usageError(CommandLineText::tr("--output needs a file name."));
        result.output = QFileInfo(parser.value(output)).absoluteFilePath();
    }
    if (parser.isSet(to)) {
        // --output was accepted only together with a headless command, so this check also keeps
        // --to out of the window mode.
        if (!parser.isSet(output))
            return usageError(CommandLineText::tr("--to goes with --output."));
        // `to` stays unset when the option is absent, which leaves the choice to the name's ending
        // or the subtitle's own format. An unknown name also leaves it unset, so it has to be
        // refused here.
        result.to = cuemender::FormatNamed(parser.value(to).toStdString());
        if (!result.to)
            return usageError(
                CommandLineText::tr("--to takes microdvd, subrip, mpl2, tmplayer, webvtt, ass or ssa: '%1'")
                    .arg(parser.value(to)));
    }
    // With no headless option, `mode` is still Window and the number of files is not limited here.
    return result;
}
