// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one error type of the program: what() is the message the user sees.

#include <cstring>
#include <stdexcept>
#include <string>

namespace cuemender {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message in two parts: what failed, as a sentence, then on a line of its own why, as the
// system or the program tells it. "Cannot create file /a.sub" and "Permission denied" give
// "Cannot create file /a.sub.\nPermission denied". The sentence gets its period as the error box
// would give it (after a character above '.'), so that the first line reads as it did alone.
inline std::string WithReason(const std::string& what, const std::string& reason)
{
    std::string message = what;
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message + '\n' + reason;
}

// The system's words for an errno value ("Permission denied").
inline std::string SystemReason(int errnum)
{
    return std::strerror(errnum);
}

}  // namespace cuemender
