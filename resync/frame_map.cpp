// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/frame_map.h"

#include "common/error.h"

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the frame map needs the 80-bit extended format (64-bit significand)");

namespace cuemender {

namespace {

// Differences and sums of frame numbers wrap in 32-bit two's complement.
int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The two divisions report what the floating-point unit would: x/0 is a division by zero,
// 0/0 an invalid operation.
long double Divide(long double dividend, long double divisor)
{
    if (divisor == 0.0L) {
        if (dividend == 0.0L || std::isnan(dividend))
            throw Error("Invalid floating point operation");
        throw Error("Floating point division by zero");
    }
    return dividend / divisor;
}

// Toward zero into 64 bits.
int64_t TruncateWide(long double x)
{
    constexpr long double limit = 9223372036854775808.0L;  // 2^63
    if (!(x > -limit - 1.0L && x < limit))
        throw Error("Invalid floating point operation");
    return static_cast<int64_t>(x);
}

// Toward zero into 64 bits, keeping the low 32 bits.
int32_t Truncate(long double x)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncateWide(x))));
}

bool Wraps(int64_t difference)
{
    return difference != static_cast<int32_t>(difference);
}

}  // namespace

FrameMap MakeFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2)
{
    const long double K = Divide(static_cast<long double>(WrapSub(W1, W2)), static_cast<long double>(WrapSub(S1, S2)));
    const long double P = static_cast<long double>(S1) * K;
    const long double D = static_cast<long double>(W1) - P;
    const long double Q = Divide(D, K);
    const int64_t wide = TruncateWide(Q);
    return FrameMap{K, Truncate(Q), wide, Wraps(int64_t{W1} - W2) || Wraps(int64_t{S1} - S2)};
}

int32_t MapFrame(const FrameMap& map, int32_t frame)
{
    return Truncate(static_cast<long double>(WrapAdd(frame, map.FrameOffset)) * map.FrameScale);
}

}  // namespace cuemender
