// SPDX-License-Identifier: GPL-3.0-or-later
// ParseFrameNumber against a plain reference reading of the same rules, and FormatFrameNumber
// reading back as what it wrote.
#include "common/error.h"
#include "subtitle/microdvd.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsHex(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

bool IsDecimal(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Blanks, then "$", "x", "X", "0x" or "0X" and hex digits (a 32-bit pattern), or an optional
// sign and decimal digits (a 32-bit value).
std::optional<int32_t> Reference(std::string_view text)
{
    std::string_view s = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    size_t prefix = 0;
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X'))
        prefix = 1;
    else if (s.starts_with("0x") || s.starts_with("0X"))
        prefix = 2;
    if (prefix != 0) {
        const std::string_view hex = s.substr(prefix);
        if (!IsHex(hex))
            return std::nullopt;
        const std::string_view digits = hex.substr(std::min(hex.find_first_not_of('0'), hex.size()));
        if (digits.size() > 8)
            return std::nullopt;
        uint32_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        return static_cast<int32_t>(value);
    }
    const bool negative = s.starts_with('-');
    if (s.starts_with('+') || s.starts_with('-'))
        s.remove_prefix(1);
    if (!IsDecimal(s))
        return std::nullopt;
    uint64_t magnitude = 0;
    const std::string_view digits = s.substr(std::min(s.find_first_not_of('0'), s.size()));
    if (digits.size() > 10)
        return std::nullopt;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (magnitude > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> expected = Reference(text);

    std::optional<int32_t> got;
    try {
        got = cuemender::ParseFrameNumber(text);
    } catch (const cuemender::Error& e) {
        // The whole text is named, a NUL byte written as "\0" (the message is a C string).
        std::string quoted;
        for (char c : text)
            quoted += c == '\0' ? std::string("\\0") : std::string(1, c);
        if (std::string(e.what()) != "'" + quoted + "' is not a valid integer value")
            std::abort();
    }
    if (got != expected)
        std::abort();

    if (got) {
        const std::string written = cuemender::FormatFrameNumber(*got);
        const bool plain = IsDecimal(written) || (written.starts_with('-') && IsDecimal(written.substr(1)));
        if (!plain || (written.size() > 1 && written[written.starts_with('-') ? 1 : 0] == '0') || written == "-0")
            std::abort();
        if (cuemender::ParseFrameNumber(written) != *got)
            std::abort();
    }
    return 0;
}
