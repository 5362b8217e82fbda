#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {
constexpr int kUsageError = 2;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Re-times a MicroDVD subtitle file to a video from two sync points.\n"
                       "Files are opened as by File > Open Subtitle and File > Open Video, in any order;\n"
                       "a file is taken for a video when it looks like one, else for a subtitle."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("subtitle"), QStringLiteral("MicroDVD subtitle file to open."),
                                 QStringLiteral("[subtitle]"));
    parser.addPositionalArgument(QStringLiteral("video"), QStringLiteral("Video file to open."),
                                 QStringLiteral("[video]"));

    CommandLine result;
    const QString name = QCoreApplication::applicationName();
    if (!parser.parse(arguments)) {
        const QString program = arguments.isEmpty() ? name : QFileInfo(arguments.first()).fileName();
        result.exitCode = kUsageError;
        result.message = name + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\nTry '") + program +
                         QStringLiteral(" --help' for more information.\n");
        return result;
    }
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
    return result;
}
