// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/line_fit.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace cuemender {

namespace {

// Scales tried around the best ratio: ten steps either way, each level a tenth of the one before,
// down to steps that move the far end of the subtitle by less than a frame.
constexpr double kFirstRefineStep = 4e-4;
constexpr int kRefineSteps = 10;
// The largest scale the buffers are sized for: 1.25 * 1.008 = 1.26. Refining moves a scale by at
// most 0.4 %, then 0.04 % and so on, about 0.45 % in all, so the 0.8 % allowed here covers it.
// Raise this along with the refine step or the step count.
constexpr double kLargestScale = 1.25 * (1 + 2 * kFirstRefineStep * kRefineSteps);

int64_t Round(double value)
{
    return static_cast<int64_t>(std::llround(value));
}

// Memory from fftw_malloc has to go back through fftw_free, not delete[].
struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
// FFTW's planner is not thread-safe: plans are made and destroyed under one lock (the
// analysis runs off the window's thread).
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

struct PlanDestroy {
    void operator()(fftw_plan_s* p) const
    {
        const std::lock_guard guard(PlannerLock());
        fftw_destroy_plan(p);
    }
};
using PlanPtr = std::unique_ptr<fftw_plan_s, PlanDestroy>;

// The elements come back uninitialised, so a buffer must be filled before it is read.
template <class T>
std::unique_ptr<T[], FftwFree> Allocate(size_t count)
{
    auto* p = static_cast<T*>(fftw_malloc(sizeof(T) * count));
    if (!p)
        throw std::bad_alloc();
    return std::unique_ptr<T[], FftwFree>(p);
}

// Correlates the speech with the lines laid out at a given scale.
class Correlator {
public:
    // A score still at minus infinity means that no offset was allowed; FitLinesAtScaleAwayFrom
    // relies on this.
    struct Peak {
        int64_t offset = 0;
        double score = -std::numeric_limits<double>::infinity();  // per frame of the lines
        double contrast = 0;
        double match = 0;
    };

    // Transforms the speech once and keeps its spectrum, so that a scale tried later costs two
    // transforms. Both spans must be non-empty: the first line is read and the speech is averaged.
    Correlator(std::span<const TimedLine> lines, std::span<const float> speech)
        : lines_(lines), speechFrames_(static_cast<int64_t>(speech.size()))
    {
        int32_t first = lines.front().start;
        int32_t last = lines.front().end;
        for (const TimedLine& line : lines) {
            first = std::min(first, line.start);
            last = std::max(last, line.end);
        }
        const auto longest = static_cast<int64_t>(std::ceil((static_cast<double>(last) - first) * kLargestScale)) + 4;
        // The correlation is circular, so the buffer must hold speech and lines end to end, or
        // shifts at one end would mix with those at the other. 1000 speech frames and a longest
        // layout of 1100 need 2100, which the doubling makes 4096.
        size_ = 1;
        while (size_ < static_cast<size_t>(speechFrames_ + longest))
            size_ *= 2;
        // The transform of real data is symmetric, so FFTW stores just the first half and the
        // middle bin.
        bins_ = size_ / 2 + 1;
        real_ = Allocate<double>(size_);
        spectrum_ = Allocate<fftw_complex>(bins_);
        speechSpectrum_ = Allocate<fftw_complex>(bins_);
        {
            const std::lock_guard guard(PlannerLock());
            // The plans are tied to these arrays, which must not be reallocated afterwards. The
            // pointers are still null here, so reset() does not run PlanDestroy, which would lock
            // the same mutex again.
            forward_.reset(fftw_plan_dft_r2c_1d(static_cast<int>(size_), real_.get(), spectrum_.get(), FFTW_ESTIMATE));
            backward_.reset(fftw_plan_dft_c2r_1d(static_cast<int>(size_), spectrum_.get(), real_.get(), FFTW_ESTIMATE));
        }
        if (!forward_ || !backward_)
            throw std::bad_alloc();

        // Speech as +(1 - p), silence and everything outside the video as -p, p the share of
        // speech: lines laid at random score zero on average.
        double voiced = 0;
        for (float value : speech)
            voiced += value;
        share_ = voiced / static_cast<double>(speech.size());
        for (size_t i = 0; i < size_; ++i)
            real_[i] = (i < speech.size() ? speech[i] : 0.0) - share_;
        fftw_execute(forward_.get());
        // Copied out because Best() reuses spectrum_ for the lines and for the product.
        for (size_t k = 0; k < bins_; ++k) {
            speechSpectrum_[k][0] = spectrum_[k][0];
            speechSpectrum_[k][1] = spectrum_[k][1];
        }
    }

    // The best peak at `scale`; with `awayFrom`, the best one whose offset lies further than
    // `distance` frames from it.
    Peak Best(double scale, std::optional<double> awayFrom = std::nullopt, double distance = 0)
    {
        // The lines as 1 over the frames they cover, the first one at index 0.
        std::fill(real_.get(), real_.get() + size_, 0.0);
        // The minimum is taken over all lines, so they need not be sorted here.
        int64_t base = std::numeric_limits<int64_t>::max();
        for (const TimedLine& line : lines_)
            base = std::min(base, Round(scale * line.start));
        int64_t covered = 0;
        int64_t length = 0;
        for (const TimedLine& line : lines_) {
            const int64_t begin = Round(scale * line.start) - base;
            // A line that rounds to no length still covers one frame.
            const int64_t end = std::max(begin + 1, Round(scale * line.end) - base);
            for (int64_t j = begin; j < end && j < static_cast<int64_t>(size_); ++j) {
                // Counted before the frame is set, so overlapping lines count once: 0..10 and
                // 5..15 cover 15 frames, not 20.
                covered += real_[j] == 0.0;
                real_[j] = 1.0;
            }
            length = std::max(length, end);
        }
        fftw_execute(forward_.get());
        for (size_t k = 0; k < bins_; ++k) {
            const std::complex<double> lines(spectrum_[k][0], spectrum_[k][1]);
            const std::complex<double> speech(speechSpectrum_[k][0], speechSpectrum_[k][1]);
            // With the lines conjugated, index d of the result sums lines[j] * speech[j + d];
            // conjugating the speech instead would reverse the sign of the shift.
            const std::complex<double> product = std::conj(lines) * speech;
            spectrum_[k][0] = product.real();
            spectrum_[k][1] = product.imag();
        }
        fftw_execute(backward_.get());

        // Shifts that keep some line over the video: -(length - 1) .. frames - 1. Line frame j + base
        // lies on video frame j + shift.
        const auto n = static_cast<int64_t>(size_);
        Peak peak;
        double sum = 0;
        double squares = 0;
        int64_t count = 0;
        for (int64_t shift = -(length - 1); shift < speechFrames_; ++shift) {
            // Negative shifts sit at the end of the buffer: with n = 4096, shift -3 is at 4093.
            // FFTW's inverse is not normalised, hence the division by n.
            const double value = real_[static_cast<size_t>((shift + n) % n)] / static_cast<double>(n);
            sum += value;
            squares += value * value;
            ++count;
            // Skipped after the sums are taken, so the contrast is measured against the same
            // shifts with or without `awayFrom`.
            if (awayFrom && std::abs(static_cast<double>(shift - base) - *awayFrom) <= distance)
                continue;
            if (value > peak.score) {
                peak.score = value;
                // If the first line starts at scaled frame 240 and fits best at shift 250, the
                // offset is 10.
                peak.offset = shift - base;
            }
        }
        const double mean = sum / static_cast<double>(count);
        // Rounding can take the variance slightly below zero.
        const double spread = std::sqrt(std::max(0.0, squares / static_cast<double>(count) - mean * mean));
        peak.contrast = spread > 0 ? (peak.score - mean) / spread : 0;
        // Done after the contrast, which needs the raw sum. Per covered frame, scores at different
        // scales can be compared.
        peak.score /= static_cast<double>(std::max<int64_t>(1, covered));
        // The highest possible score is 1 - share: with a share of 0.3, a score of 0.7 gives a
        // match of 1 and 0.35 gives 0.5.
        peak.match = share_ < 1 ? peak.score / (1 - share_) : 0;
        return peak;
    }

    double Span() const
    {
        int32_t first = lines_.front().start;
        int32_t last = lines_.front().end;
        for (const TimedLine& line : lines_) {
            first = std::min(first, line.start);
            last = std::max(last, line.end);
        }
        return static_cast<double>(last) - first;
    }

private:
    // A view, not a copy: the caller's lines must outlive the correlator.
    std::span<const TimedLine> lines_;
    int64_t speechFrames_;
    double share_ = 0;
    size_t size_ = 0;
    size_t bins_ = 0;
    std::unique_ptr<double[], FftwFree> real_;
    std::unique_ptr<fftw_complex[], FftwFree> spectrum_;
    std::unique_ptr<fftw_complex[], FftwFree> speechSpectrum_;
    PlanPtr forward_;
    PlanPtr backward_;
};

}  // namespace

// Tries the common ratios first, then searches around the best in ever finer levels, keeping the
// highest score per line frame.
LineFit FitLinesToSpeech(std::span<const TimedLine> lines, std::span<const float> speech,
                         const std::function<bool(double)>& progress)
{
    Correlator correlator(lines, speech);
    double bestScale = 1;
    Correlator::Peak best;
    int tried = 0;
    // An estimate that assumes four refine levels. The number really run depends on the subtitle's
    // length, so the fraction is capped at 1 and may end short of it.
    const int toTry = static_cast<int>(CommonRatePairs().size()) + 2 * kRefineSteps * 4;
    auto tryScale = [&](double scale) {
        if (progress && !progress(std::min(1.0, static_cast<double>(tried++) / toTry)))
            throw FitCancelled();
        const Correlator::Peak peak = correlator.Best(scale);
        if (peak.score > best.score) {
            best = peak;
            bestScale = scale;
        }
    };
    for (const RatePair& pair : CommonRatePairs())
        tryScale(pair.Scale());
    const double span = correlator.Span() * bestScale;
    for (double step = kFirstRefineStep;; step /= 10) {
        // Held fixed for the level, since tryScale moves bestScale while the loop runs.
        const double center = bestScale;
        for (int i = -kRefineSteps; i <= kRefineSteps; ++i)
            if (i != 0)
                tryScale(center * (1 + step * i));
        // Tested after the level has run, so at least one is done. A span of 100000 frames gives
        // 40, 4 and 0.4 frames per step and stops after the third.
        if (step * span < 1)
            break;
    }
    return {bestScale, static_cast<double>(best.offset), best.contrast, best.match};
}

LineFit FitLinesAtScale(std::span<const TimedLine> lines, std::span<const float> speech, double scale)
{
    Correlator correlator(lines, speech);
    const Correlator::Peak peak = correlator.Best(scale);
    return {scale, static_cast<double>(peak.offset), peak.contrast, peak.match};
}

std::optional<LineFit> FitLinesAtScaleAwayFrom(std::span<const TimedLine> lines, std::span<const float> speech,
                                               double scale, double offset, double distance)
{
    Correlator correlator(lines, speech);
    const Correlator::Peak peak = correlator.Best(scale, offset, distance);
    // The excluded zone took in all the shifts, so no peak was set.
    if (!std::isfinite(peak.score))
        return std::nullopt;
    return LineFit{scale, static_cast<double>(peak.offset), peak.contrast, peak.match};
}

}  // namespace cuemender
