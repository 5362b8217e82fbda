#pragma once
// The program's command line: cuemender [options] [SUBTITLE] [VIDEO].

#include <QString>
#include <QStringList>

#include <optional>

struct CommandLine {
    QStringList files;            // absolute paths, in the order given
    std::optional<int> exitCode;  // set: print `message` and exit with it instead of starting
    QString message;              // for standard output when the code is 0, else standard error
};

// Reads the arguments (the program's name first) as QCoreApplication gives them. --help and
// --version answer with exit code 0; an unknown option or a missing value gives Qt's usual
// message, a hint at --help and exit code 2.
CommandLine ParseCommandLine(const QStringList& arguments);
