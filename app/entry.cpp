// SPDX-License-Identifier: GPL-3.0-or-later
// Cuemender: re-times a MicroDVD subtitle file to a video from two sync points.
#include "app/window/about.h"
#include "app/command_line.h"
#include "app/features/file_opening.h"
#include "app/headless_sync.h"
#include "app/translations.h"
#include "app/window/main.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <iostream>

namespace {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Cuemender"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CUEMENDER_VERSION));
}

}  // namespace

int main(int argc, char** argv)
{
    // The command line is read before the window system is asked for anything: --help,
    // --version, a usage error and the headless commands work where there is no display.
    CommandLine commandLine;
    Translations translations;  // the user's language, for the command line and the window
    {
        QCoreApplication core(argc, argv);
        NameTheProgram();
        translations.Install();
        commandLine = ParseCommandLine(QCoreApplication::arguments());
        if (commandLine.exitCode) {
            std::fputs(commandLine.message.toLocal8Bit().constData(), *commandLine.exitCode == 0 ? stdout : stderr);
            return *commandLine.exitCode;
        }
        if (commandLine.mode != RunMode::Window)
            return RunHeadlessSync(commandLine, std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    NameTheProgram();
    translations.Install();
    QApplication::setDesktopFileName(QStringLiteral("io.github.cuemender.Cuemender"));

    TForm1 form;
    AboutBox = new TAboutBox(&form);
    form.show();
    form.Feature<cuemender::FileOpening>()->OpenFilesLater(commandLine.files);
    const int code = QApplication::exec();
    AboutBox = nullptr;
    return code;
}
