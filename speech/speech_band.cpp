// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_band.h"

#include <cmath>
#include <numbers>

namespace cuemender {

namespace {

constexpr double kLow = 300;    // Hz
constexpr double kHigh = 3400;  // Hz
constexpr double kQ = 0.7071;   // Butterworth

// Second-order sections after R. Bristow-Johnson's cookbook.
std::array<double, 5> Section(int rate, double frequency, bool high)
{
    // The frequency must stay below half the rate, so the 3400 Hz corner needs a rate above 6800.
    const double w = 2 * std::numbers::pi * frequency / rate;
    const double alpha = std::sin(w) / (2 * kQ);
    const double cw = std::cos(w);
    const double a0 = 1 + alpha;
    const double b1 = high ? -(1 + cw) : 1 - cw;
    const double b0 = high ? (1 + cw) / 2 : (1 - cw) / 2;
    // Dividing by a0 here lets Step run without it; b2 equals b0 in both shapes.
    return {b0 / a0, b1 / a0, b0 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

}  // namespace

double SpeechBandMeter::Biquad::Step(double x)
{
    // The output needs the old history, and each older slot must be filled before the newer one is
    // overwritten.
    const double y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

SpeechBandMeter::SpeechBandMeter(int sampleRate)
{
    highPass_.c = Section(sampleRate, kLow, true);
    lowPass_.c = Section(sampleRate, kHigh, false);
}

void SpeechBandMeter::Push(float sample)
{
    const double y = lowPass_.Step(highPass_.Step(sample));
    sum_ += y * y;
    ++count_;
}

// Only the sum and count restart; the filters keep their history, so a new step begins without a
// settling jolt.
float SpeechBandMeter::TakeLevel()
{
    const double power = count_ > 0 ? sum_ / count_ : 0;
    sum_ = 0;
    count_ = 0;
    // The added 1e-10 keeps the logarithm finite and sets the floor: 10 * log10(1e-10) = -100 dB.
    return static_cast<float>(10 * std::log10(power + 1e-10));
}

}  // namespace cuemender
