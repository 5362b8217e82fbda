// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness of the speech band (300-3400 Hz) of a sound, per 10 ms: what a voice adds above a
// music bed shows there first, where the bass and the cymbals of the music do not reach.

#include <array>

namespace cuemender {

class SpeechBandMeter {
public:
    explicit SpeechBandMeter(int sampleRate);

    void Push(float sample);  // -1..1
    // Level in dB of full scale of the samples pushed since the last call (-100 for none).
    float TakeLevel();

private:
    struct Biquad {
        std::array<double, 5> c{};  // b0 b1 b2 a1 a2
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Step(double x);
    };
    Biquad highPass_;
    Biquad lowPass_;
    double sum_ = 0;
    int count_ = 0;
};

}  // namespace cuemender
