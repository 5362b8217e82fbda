// Cuemender: re-times a MicroDVD subtitle file to a video from two sync points.
#include "app/about.h"
#include "app/main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuemender"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.1.1"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.cuemender.Cuemender"));

    TForm1 form;
    AboutBox = new TAboutBox(&form);
    form.show();
    const int code = QApplication::exec();
    AboutBox = nullptr;
    return code;
}
