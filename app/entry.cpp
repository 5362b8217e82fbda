// Cuemender: re-times a MicroDVD subtitle file to a video from two sync points.
#include "app/about.h"
#include "app/command_line.h"
#include "app/file_opening.h"
#include "app/main.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuemender"));
    QApplication::setApplicationVersion(QStringLiteral(CUEMENDER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.cuemender.Cuemender"));

    const CommandLine commandLine = ParseCommandLine(QApplication::arguments());
    if (commandLine.exitCode) {
        std::fputs(commandLine.message.toLocal8Bit().constData(), *commandLine.exitCode == 0 ? stdout : stderr);
        return *commandLine.exitCode;
    }

    TForm1 form;
    AboutBox = new TAboutBox(&form);
    form.show();
    form.Feature<cuemender::FileOpening>()->OpenFilesLater(commandLine.files);
    const int code = QApplication::exec();
    AboutBox = nullptr;
    return code;
}
