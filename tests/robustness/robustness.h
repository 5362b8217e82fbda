// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the robustness tests.

#include "window_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace robustness {

// While alive, the calling thread checks file permissions as an ordinary user would, also when
// the tests run as root (as in CI): the capabilities that bypass them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER) leave the thread's effective set and come back at the end.
// Capabilities belong to a thread, so nothing else in the process is affected.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False when permissions cannot be made to apply (root without the right to drop them).
    bool Applies() const { return applies_; }

private:
    bool dropped_ = false;
    bool applies_ = true;
};

// The names of the files in a folder (to see that no temporary file was left behind).
std::vector<std::string> FileNames(const std::filesystem::path& dir);

// `count` lines "{10i}{10i+5}text", each ended by `lineEnd`, every frame grown by `shift`.
std::string NumberedLines(int count, const std::string& text, const std::string& lineEnd, int shift = 0);

// A string literal with every byte, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

}  // namespace robustness

class RobustnessTest : public WindowTest {
protected:
    // Re-times every line as a user does: ENTER fixes the first point, the four frame fields are
    // set so that every frame grows by `shift`, ENTER and Yes convert; ESC returns to the first
    // point. Errors go to `errors`.
    void ConvertWithShift(int shift);
};
