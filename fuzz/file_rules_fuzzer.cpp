// SPDX-License-Identifier: GPL-3.0-or-later
// The reading and writing rules on bytes: no byte but line ends is lost or added, lines hold no
// line end, and reading what was written gives the same lines.
#include "subtitle/subtitle_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cuemender;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string WithoutLineEnds(std::string_view bytes)
{
    std::string out;
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(out), [](char c) { return c != '\r' && c != '\n'; });
    return out;
}

// CR LF, a lone CR and a lone LF each end one line.
size_t LineEnds(std::string_view bytes)
{
    size_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++n;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SubtitleText text = SplitSubtitleText(bytes);

    std::string all;
    for (const std::string& line : text.lines) {
        Check(line.find_first_of("\r\n") == std::string::npos);
        all += line;
    }
    Check(all == WithoutLineEnds(bytes));

    const bool endsWithLineEnd = bytes.ends_with('\r') || bytes.ends_with('\n');
    Check(text.finalLineEnd == endsWithLineEnd);
    Check(text.lines.size() == LineEnds(bytes) + (endsWithLineEnd || bytes.empty() ? 0 : 1));

    const std::string written = JoinSubtitleText(text);
    Check(SplitSubtitleText(written) == text);
    Check(JoinSubtitleText(SplitSubtitleText(written)) == written);
    // Every line end is written as CR LF.
    Check(LineEnds(written) * 2 == written.size() - WithoutLineEnds(written).size());
    Check(written.size() == all.size() + 2 * LineEnds(bytes));
    return 0;
}
