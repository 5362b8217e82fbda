// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's work without a window: --suggest, and --first/--last or --point with --output. Runs
// under a QCoreApplication: no display is needed and no widget is made.

#include "app/command_line.h"

#include <ostream>

inline constexpr int kNoTrustedFitExit = 1;  // --suggest found no fit worth trusting
inline constexpr int kFileErrorExit = 3;     // a file cannot be opened, read, converted or written

// Runs a command line of mode Suggest or Convert: results on `out`, errors and warnings on
// `err`. Returns the exit code: 0 done, kNoTrustedFitExit, kUsageErrorExit (a sync point's line
// is not in the file), kFileErrorExit with the error's usual message.
int RunHeadlessSync(const CommandLine& commandLine, std::ostream& out, std::ostream& err);
