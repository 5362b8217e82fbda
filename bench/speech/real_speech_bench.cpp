// SPDX-License-Identifier: GPL-3.0-or-later
// The suggested sync points on films of real speech, per condition of the speech material's
// README: for every condition a handful of films (one per seed, each with its own frame-rate
// change and shift), and the share of them fitted and of their lines mapped within 2 frames of the
// speech. The negative conditions (a cut, another film's subtitle, music alone) count a fit as a
// failure; for a cut the table also says how often the message placed it within 2 s, and how
// often the cut lies in the stretch the message names (within 2 s of either end). The conditions
// "hand ..." have subtitles timed by a person (tests/speech/real_speech_film.h, HumanTiming): for
// them what counts is the share of lines within 4 frames of where the true map puts their own
// start ("lines<=4f"), and the films with 90% of their lines so ("90%4f").
//
// A second table re-times every film through all the points proposed (the two of a fit, or the
// points of every side of the cuts found), each line through the map of the two neighbouring
// points around it: the films whose every part got points ("whole") or some ("partly"), the
// speech lines within 2 and 3 frames over all films (a film given no points counts every line as
// off), the films with 95% of their lines within 3 frames, the cuts named within 3 s, the points
// proposed and the wrong ones (more than 3 frames from their line's speech, or on a line not in
// the video), and the slowest fit. The conditions "cut: ..." and "two cuts: ..." have sides of a
// minute or more.
//
//   real_speech_bench [tuned|held|all|N,N,...]   which seeds (default: held, 301-304, the ones no
//                                        setting was tuned on; tuned: 1-4, 101-104 and 201-204)
//   CUEMENDER_BENCH_ONLY=TEXT            only the conditions whose name contains TEXT
//   CUEMENDER_BENCH_SKIP=TEXT            not the conditions whose name contains TEXT
//   CUEMENDER_BENCH_VERBOSE=1            a line per film
//   CUEMENDER_BENCH_WRITE=DIR            writes every film (DIR/CONDITION-SEED.mkv and .sub)

#include "real_film_check.h"
#include "real_speech_film.h"

#include "speech/sync_suggestion.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cuemender;
using namespace cuemender::test;

struct Condition {
    const char* name;
    bool positive;  // a fit is expected
    std::function<void(RealFilmRecipe&)> set;
};

std::vector<Condition> Conditions()
{
    auto sparse = [](RealFilmRecipe& r) { r.gapLeast = 0.5, r.gapMost = 5; };
    auto dense = [](RealFilmRecipe& r) { r.gapLeast = 0.2, r.gapMost = 1.5; };
    // Timed by a person: a lead of 0-0.2 s (its own for every seed), the in-times spread around it,
    // with `gross` (one line in ten) off by 0.5-1 s more.
    auto hand = [](RealFilmRecipe& r, double spread, bool gross) {
        r.human.lead = 0.02 * static_cast<double>(r.seed * 7 % 11);
        r.human.spread = spread;
        r.human.grossShare = gross ? 0.1 : 0;
    };
    auto en = [=](double bed) { return [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = bed; }; };
    auto cs = [=](double bed) { return [=](RealFilmRecipe& r) { dense(r), r.language = "cs", r.bedBelow = bed; }; };
    return {
        {"en sparse, clean", true, [=](RealFilmRecipe& r) { sparse(r); }},
        {"en sparse, bed -25 dB", true, [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 25; }},
        {"en sparse, bed -20 dB", true, [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 20; }},
        {"en sparse, bed -15 dB", true, [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 15; }},
        {"en sparse, bed -10 dB", true, [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 10; }},
        {"en dense, bed -10 dB", true, [=](RealFilmRecipe& r) { dense(r), r.bedBelow = 10; }},
        {"cs dense, clean", true, [=](RealFilmRecipe& r) { dense(r), r.language = "cs"; }},
        {"cs dense, bed -15 dB", true, [=](RealFilmRecipe& r) { dense(r), r.language = "cs", r.bedBelow = 15; }},
        {"cs dense, bed -10 dB", true, [=](RealFilmRecipe& r) { dense(r), r.language = "cs", r.bedBelow = 10; }},
        {"cs sparse, bed -10 dB, 15 min", true,
         [=](RealFilmRecipe& r) { sparse(r), r.language = "cs", r.bedBelow = 10, r.length = 900; }},
        {"cs sparse, bed -12 dB, 60 min", true,
         [=](RealFilmRecipe& r) { sparse(r), r.language = "cs", r.bedBelow = 12, r.length = 3600; }},
        {"en sparse, bed -15, 15% signs", true,
         [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 15, r.signShare = 0.15; }},
        {"cs dense, bed -15, 10% signs", true,
         [=](RealFilmRecipe& r) { dense(r), r.language = "cs", r.bedBelow = 15, r.signShare = 0.1; }},
        {"NO: another film's subtitle", false,
         [=](RealFilmRecipe& r) { sparse(r), r.bedBelow = 15, r.subtitleOf = r.seed + 500; }},
        {"NO: cs, another film's subtitle", false,
         [=](RealFilmRecipe& r) { dense(r), r.language = "cs", r.bedBelow = 15, r.subtitleOf = r.seed + 500; }},
        {"NO: music alone", false, [=](RealFilmRecipe& r) { sparse(r), r.musicOnly = true; }},
        {"NO: cut, 20-60 s missing", false,
         [=](RealFilmRecipe& r) {
             sparse(r), r.bedBelow = 15, r.cut = 20 + (r.seed * 37 % 41), r.cutAt = 0.3 + (r.seed % 5) * 0.1;
         }},
        {"NO: cut, 20-60 s added", false,
         [=](RealFilmRecipe& r) {
             sparse(r), r.bedBelow = 15, r.cut = -(20.0 + (r.seed * 23 % 41)), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"NO: cs dense cut, missing", false,
         [=](RealFilmRecipe& r) {
             dense(r), r.language = "cs", r.bedBelow = 15, r.cut = 20 + (r.seed * 13 % 41);
             r.cutAt = 0.4 + (r.seed % 3) * 0.1;
         }},
        // Timed by hand.
        {"hand .05, en sparse -15", true, [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.05, false); }},
        {"hand .10, en sparse -15", true, [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.1, false); }},
        {"hand .10 gross, cs dense -15", true, [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.1, true); }},
        {"hand .25 gross, en sparse -15", true, [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.25, true); }},
        {"hand .25 gross, en sparse -10", true, [=](RealFilmRecipe& r) { en(10)(r), hand(r, 0.25, true); }},
        {"hand .25 gross, en dense -10", true,
         [=](RealFilmRecipe& r) { dense(r), r.bedBelow = 10, hand(r, 0.25, true); }},
        {"hand .25 gross, cs dense -15", true, [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.25, true); }},
        {"hand .25 gross, cs dense -10", true, [=](RealFilmRecipe& r) { cs(10)(r), hand(r, 0.25, true); }},
        {"hand .40 gross, en sparse -15", true, [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.4, true); }},
        {"hand .40 gross, cs dense -15", true, [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.4, true); }},
        {"hand merged, exact, en -15", true, [=](RealFilmRecipe& r) { en(15)(r), r.human.merge = true; }},
        {"hand merged, exact, cs -15", true, [=](RealFilmRecipe& r) { cs(15)(r), r.human.merge = true; }},
        {"hand merged .25 gross, en -15", true,
         [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.25, true), r.human.merge = true; }},
        {"hand merged .25 gross, cs -15", true,
         [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.25, true), r.human.merge = true; }},
        {"hand split .25 gross, en -15", true,
         [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.25, true), r.human.split = true; }},
        {"hand split .25 gross, cs -15", true,
         [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.25, true), r.human.split = true; }},
        {"hand .25 gross, cs sparse 15 min", true,
         [=](RealFilmRecipe& r) {
             sparse(r), r.language = "cs", r.bedBelow = 12, r.length = 900, hand(r, 0.25, true);
         }},
        {"hand .25 gross, cs sparse 2 h", true,
         [=](RealFilmRecipe& r) {
             sparse(r), r.language = "cs", r.bedBelow = 12, r.length = 7200, hand(r, 0.25, true);
         }},
        {"NO: hand .25, another film's", false,
         [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.25, true), r.subtitleOf = r.seed + 500; }},
        {"NO: hand .40, another film's", false,
         [=](RealFilmRecipe& r) { en(15)(r), hand(r, 0.4, true), r.subtitleOf = r.seed + 500; }},
        {"NO: hand .25, cs another film's", false,
         [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.25, true), r.subtitleOf = r.seed + 500; }},
        {"NO: hand merged .25, cs other", false,
         [=](RealFilmRecipe& r) { cs(15)(r), hand(r, 0.25, true), r.human.merge = true, r.subtitleOf = r.seed + 500; }},
        {"NO: hand .25, cut 20-60 s missing", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), hand(r, 0.25, true), r.cut = 20 + (r.seed * 37 % 41), r.cutAt = 0.3 + (r.seed % 5) * 0.1;
         }},
        {"NO: hand .25, cut 20-60 s added", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), hand(r, 0.25, true), r.cut = -(20.0 + (r.seed * 23 % 41)), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"NO: hand .25, cs dense cut", false,
         [=](RealFilmRecipe& r) {
             cs(15)(r), hand(r, 0.25, true), r.cut = 20 + (r.seed * 13 % 41), r.cutAt = 0.4 + (r.seed % 3) * 0.1;
         }},
        // Cuts whose sides are each at least a minute long, re-timed through the points of every
        // side ("repair" table).
        {"cut: en sparse -15, 10-90 s missing", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), r.length = 480, r.cut = 10 + (r.seed * 37 % 81), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"cut: en sparse -15, 10-90 s added", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), r.length = 480, r.cut = -(10.0 + (r.seed * 23 % 81)), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"cut: en sparse -14, 45 s missing at 4:00", false,
         [=](RealFilmRecipe& r) { en(14)(r), r.length = 420, r.cut = 45, r.cutAt = 240.0 / 420; }},
        {"cut: en sparse -10, 10-90 s missing", false,
         [=](RealFilmRecipe& r) {
             en(10)(r), r.length = 480, r.cut = 10 + (r.seed * 29 % 81), r.cutAt = 0.3 + (r.seed % 3) * 0.1;
         }},
        {"cut: cs dense -15, 10-90 s missing", false,
         [=](RealFilmRecipe& r) {
             cs(15)(r), r.length = 480, r.cut = 10 + (r.seed * 13 % 81), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"cut: cs dense -10, 10-90 s added", false,
         [=](RealFilmRecipe& r) {
             cs(10)(r), r.length = 480, r.cut = -(10.0 + (r.seed * 31 % 81)), r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"two cuts: en sparse -15, missing, added", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), r.length = 720, r.cut = 10 + (r.seed * 37 % 81), r.cutAt = 0.25 + (r.seed % 2) * 0.05;
             r.cut2 = -(10.0 + (r.seed * 23 % 81)), r.cut2At = 0.62 + (r.seed % 3) * 0.03;
         }},
        {"two cuts: cs dense -15, both missing", false,
         [=](RealFilmRecipe& r) {
             cs(15)(r), r.length = 720, r.cut = 10 + (r.seed * 13 % 81), r.cutAt = 0.25 + (r.seed % 2) * 0.05;
             r.cut2 = 10 + (r.seed * 19 % 81), r.cut2At = 0.62 + (r.seed % 3) * 0.03;
         }},
        {"cut: hand .25 gross, en -15, missing", false,
         [=](RealFilmRecipe& r) {
             en(15)(r), hand(r, 0.25, true), r.length = 480, r.cut = 10 + (r.seed * 37 % 81);
             r.cutAt = 0.3 + (r.seed % 4) * 0.1;
         }},
        {"two cuts: cs sparse -12, 2 h", false,
         [=](RealFilmRecipe& r) {
             sparse(r), r.language = "cs", r.bedBelow = 12, r.length = 7200, r.cut = 10 + (r.seed * 37 % 81);
             r.cutAt = 0.3, r.cut2 = -(10.0 + (r.seed * 23 % 81)), r.cut2At = 0.7;
         }},
        {"NO: repeated 95 s loop, a cut", false,
         [=](RealFilmRecipe& r) { en(15)(r), r.length = 400, r.loop = 95, r.cut = 30, r.cutAt = 0.5; }},
        {"NO: repeated 95 s loop", false, [=](RealFilmRecipe& r) { en(15)(r), r.length = 400, r.loop = 95; }},
    };
}

// What the suggestion proposes: its two points, or the points of the sides of its cuts.
std::vector<SuggestedPoint> Proposal(const SyncSuggestion& suggestion)
{
    if (suggestion.found)
        return {suggestion.first, suggestion.last};
    return suggestion.points;
}

// The cuts the suggestion names, where they lie in the video.
std::vector<double> NamedCuts(const SyncSuggestion& suggestion)
{
    std::vector<double> named;
    for (const SuggestedCut& cut : suggestion.cuts)
        named.push_back((cut.seconds + cut.untilSeconds) / 2);
    if (named.empty() && suggestion.cutSeconds)
        named.push_back(*suggestion.cutSeconds);
    return named;
}

// The frame-rate change and the shift of a seed's subtitle.
void Timing(RealFilmRecipe& recipe)
{
    static constexpr double kRates[] = {25, 23.976, 29.97, 24, 25, 30};
    recipe.subtitleRate = kRates[recipe.seed % 6];
    recipe.shift = std::fmod(recipe.seed * 47.3, 120.0) - 60;
}

}  // namespace

int main(int argc, char** argv)
{
    // Options meant for the other benchmarks (scripts/run-bench.sh passes some) are ignored.
    const std::string which = argc > 1 && std::strncmp(argv[1], "--", 2) != 0 ? argv[1] : "held";
    std::vector<uint32_t> seeds;
    if (std::isdigit(static_cast<unsigned char>(which[0]))) {
        // A list of seeds of one's own: 401,402,...
        for (size_t at = 0; at < which.size();) {
            size_t used = 0;
            seeds.push_back(static_cast<uint32_t>(std::stoul(which.substr(at), &used)));
            at += used + 1;
        }
    } else {
        if (which != "held")
            seeds.insert(seeds.end(), {1, 2, 3, 4, 101, 102, 103, 104, 201, 202, 203, 204});
        if (which != "tuned")
            seeds.insert(seeds.end(), {301, 302, 303, 304});
    }
    std::printf("seeds: %s\n%-34s %7s %7s %9s %9s %6s %8s %7s\n", which.c_str(), "condition", "speech", "fitted",
                "lines<=2f", "lines<=4f", "90%4f", "worst", "cut<=2s, in its stretch +-2s");
    double detectSeconds = 0, fitSeconds = 0, filmSeconds = 0;
    const char* only = std::getenv("CUEMENDER_BENCH_ONLY");  // conditions whose name contains it
    const char* skip = std::getenv("CUEMENDER_BENCH_SKIP");  // ... and not this
    std::vector<std::string> repairRows;
    int conditionNumber = 0;
    for (const Condition& condition : Conditions()) {
        ++conditionNumber;
        if (only && !std::strstr(condition.name, only))
            continue;
        if (skip && std::strstr(condition.name, skip))
            continue;
        int films = 0, fitted = 0, cutsPlaced = 0, cutsInStretch = 0, mostNear = 0;
        size_t lines = 0, within = 0, near = 0;
        int worst = 0;
        double speech = 0;
        int repaired = 0, partly = 0, mostWithin = 0, cutsNamed = 0, cutsThere = 0;
        size_t allLines = 0, within2 = 0, within3 = 0, wrongPoints = 0, points = 0;
        double slowest = 0;
        for (uint32_t seed : seeds) {
            if (const char* one = std::getenv("CUEMENDER_BENCH_SEED"); one && std::to_string(seed) != one)
                continue;
            RealFilmRecipe recipe;
            recipe.seed = seed;
            Timing(recipe);
            condition.set(recipe);
            const RealFilm film = MakeRealFilm(recipe);
            if (const char* dir = std::getenv("CUEMENDER_BENCH_WRITE")) {
                // The film and its subtitle as files, to open in the program.
                const std::string base =
                    std::string(dir) + "/" + std::to_string(conditionNumber) + "-" + std::to_string(seed);
                WriteRealFilm(film, base + ".mkv");
                std::ofstream subtitle(base + ".sub", std::ios::binary);
                for (const std::string& line : film.subtitle)
                    subtitle << line << "\r\n";
            }
            const auto t0 = std::chrono::steady_clock::now();
            const SpeechTrack track = DetectFilmSpeech(film);
            const auto t1 = std::chrono::steady_clock::now();
            const SyncSuggestion suggestion = SuggestSyncPoints(film.subtitle, track, RealFilmFrames(film.duration));
            const auto t2 = std::chrono::steady_clock::now();
            detectSeconds += std::chrono::duration<double>(t1 - t0).count();
            fitSeconds += std::chrono::duration<double>(t2 - t1).count();
            filmSeconds += film.duration;
            const FilmScore score = ScoreSuggestion(film, suggestion);
            slowest = std::max(slowest, std::chrono::duration<double>(t2 - t1).count());
            const ProposalScore proposal = ScoreProposal(film, Proposal(suggestion));
            allLines += proposal.lines;
            within2 += proposal.within2;
            within3 += proposal.within3;
            wrongPoints += proposal.wrongPoints;
            points += proposal.points;
            const bool every = suggestion.found || suggestion.repaired;
            repaired += every;
            partly += !every && proposal.points > 0;
            mostWithin += proposal.lines > 0 && 100 * proposal.within3 >= 95 * proposal.lines;
            for (const auto& [at, length] : film.cuts) {
                ++cutsThere;
                for (double named : NamedCuts(suggestion))
                    if (std::abs(named - at) <= 3) {
                        ++cutsNamed;
                        break;
                    }
            }
            ++films;
            fitted += score.found;
            speech += film.speechShare;
            if (score.found) {
                lines += score.lines;
                within += score.within;
                near += score.near;
                mostNear += 10 * score.near >= 9 * score.lines;
                worst = std::max(worst, score.worst);
            }
            if (film.cutVideoTime >= 0) {
                // Where the message says a cut is likely (it shows the time to the second).
                const bool said = DescribeSuggestion(suggestion).find("cut") != std::string::npos;
                cutsPlaced +=
                    said && suggestion.cutSeconds && std::abs(*suggestion.cutSeconds - film.cutVideoTime) <= 2;
                // The stretch the message names, when it names one.
                cutsInStretch += said && suggestion.cutSeconds && suggestion.cutUntilSeconds &&
                                 film.cutVideoTime >= *suggestion.cutSeconds - 2 &&
                                 film.cutVideoTime <= *suggestion.cutUntilSeconds + 2;
            }
            if (std::getenv("CUEMENDER_BENCH_VERBOSE") && proposal.points > 0) {
                std::printf("    seed %u proposal: %zu/%zu lines <=3f, worst %d, points", seed, proposal.within3,
                            proposal.lines, proposal.worst);
                for (const SuggestedPoint& p : Proposal(suggestion)) {
                    int truth = -1;
                    for (const RealLine& line : film.spoken)
                        if (line.line == p.line)
                            truth = static_cast<int>(std::floor(line.start * kRealFilmRate));
                    std::printf(" %d:%d(%+d)", p.line, p.frame, truth < 0 ? 99999 : p.frame - truth);
                }
                std::printf("\n");
            }
            if (std::getenv("CUEMENDER_BENCH_VERBOSE"))
                std::printf(
                    "    seed %u: %s | %zu/%zu lines (%zu <=4f), worst %d, bias %+.2f, lead %.2f, scale %+.1e%s\n",
                    seed, DescribeRepair(suggestion).c_str(), score.within, score.lines, score.near, score.worst,
                    score.bias, recipe.human.lead, suggestion.scale * recipe.subtitleRate / kRealFilmRate - 1,
                    film.cutVideoTime >= 0 ? (" | cut at " + std::to_string(film.cutVideoTime)).c_str() : "");
        }
        char row[200];
        const auto share = [&](size_t count) {
            return allLines ? 100.0 * static_cast<double>(count) / static_cast<double>(allLines) : 0.0;
        };
        std::snprintf(row, sizeof row, "%-42s %3d/%-3d %3d/%-3d %8.1f%% %8.1f%% %3d/%-3d %3d/%-3d %5zu %6zu %6.2f",
                      condition.name, repaired, films, partly, films, share(within2), share(within3), mostWithin, films,
                      cutsNamed, cutsThere, points, wrongPoints, slowest);
        repairRows.push_back(row);
        char cut[48] = "";
        if (std::strstr(condition.name, "cut"))
            std::snprintf(cut, sizeof cut, "%d/%d %d/%d", cutsPlaced, films, cutsInStretch, films);
        const auto percent = [&](size_t count) {
            return lines ? 100.0 * static_cast<double>(count) / static_cast<double>(lines) : 0.0;
        };
        std::printf("%-34s %6.0f%% %3d/%-3d %8.1f%% %8.1f%% %3d/%-3d %8d %7s\n", condition.name, 100 * speech / films,
                    fitted, films, percent(within), percent(near), mostNear, films, worst, cut);
        std::fflush(stdout);
    }
    std::printf(
        "\nre-timed through every proposed point (lines over all films, refused ones count as off):\n"
        "%-42s %7s %7s %9s %9s %7s %7s %5s %6s %6s\n",
        "condition", "whole", "partly", "lines<=2f", "lines<=3f", "95%3f", "cuts", "points", "wrong", "slowest s");
    for (const std::string& row : repairRows)
        std::printf("%s\n", row.c_str());
    std::printf("detection %.2f s, fit %.2f s for %.0f s of film\n", detectSeconds, fitSeconds, filmSeconds);
    return 0;
}
