// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default error display: every place where Qt calls into the program runs the program's code
// through Guard, which shows an escaping error in a box titled "Cuemender" and goes on.

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace toolkit {

// The message as shown: a "." is appended when the last character's code is greater than ".".
QString ErrorBoxText(const QString& message);

void ShowError(const std::exception& error);

template <class F>
void Guard(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        ShowError(e);
    } catch (...) {
        ShowError(std::runtime_error("Unknown error"));
    }
}

}  // namespace toolkit
