/*
 * Times the two sides of a paired figure round by round and turns the rounds into Google Benchmark
 * counters. RunPairedRounds runs one round per benchmark iteration, handing each side to Measure
 * and swapping which side goes first every round. Measure averages wall and process CPU time over
 * `repeat` runs and times only Run, never Prepare or After. Each round's values collect in
 * parallel vectors; after the loop their medians, extremes and variation become counters, and
 * ours' wall time alone is fed back as the manual iteration time.
 */
#include "PairedRounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <vector>

namespace {

struct TTimes
{
    double Wall = 0; // seconds
    double Cpu = 0;  // seconds of every thread of the process
};

double ProcessCpuSeconds()
{
    timespec now{};
    // CLOCK_PROCESS_CPUTIME_ID sums the CPU time of every thread of the process, so work done on a
    // second thread during Run is counted too.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

TTimes Measure(const TSide& side, int repeat)
{
    TTimes times;
    for (int i = 0; i < repeat; ++i) {
        side.Prepare();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        side.Run();
        times.Cpu += ProcessCpuSeconds() - cpuStart;
        times.Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        side.After();
    }
    // These are per-run means, so `repeat` must be positive: with 0 both sums are 0 and 0 / 0
    // gives NaN.
    times.Wall /= repeat;
    times.Cpu /= repeat;
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives
    // 2.5, while {3, 1, 2} gives 2. An empty vector would index out of range, and RunPairedRounds
    // returns before that can happen.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Standard deviation (of a sample) / mean, as Google Benchmark reports the variation of repetitions.
double CoefficientOfVariation(const std::vector<double>& values)
{
    // The sample form divides by n - 1, so fewer than two values give 0. For {1, 3}: mean 2,
    // squares 2, sqrt(2 / 1) / 2 = 0.707.
    if (values.size() < 2)
        return 0;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    double squares = 0;
    for (const double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1)) / mean;
}

} // namespace

int BenchRounds()
{
    const char* text = std::getenv("TV_BENCH_ROUNDS");
    // atoi gives 0 for text that is not a number, so an unset, non-numeric, zero or negative value
    // all fall back to 11.
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 11;
}

void PairedFigure(benchmark::internal::Benchmark* benchmark)
{
    // A fixed iteration count makes each iteration one round, and manual time makes the reported
    // time the values passed to SetIterationTime.
    benchmark->Iterations(BenchRounds())
        ->Repetitions(1)
        ->UseManualTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
}

void RunPairedRounds(benchmark::State& state, const char* label, const TSide& ours, const TSide& peer, int repeat)
{
    std::vector<double> ratios, oursWall, peerWall, oursCpu, peerCpu;
    for (auto _ : state) {
        // The number of rounds so far is the round index: even rounds run ours first, odd rounds
        // the peer first.
        const bool oursFirst = ratios.size() % 2 == 0;
        const TTimes first = Measure(oursFirst ? ours : peer, repeat);
        const TTimes second = Measure(oursFirst ? peer : ours, repeat);
        // Whichever side ran first, a always holds ours' times and b the peer's, so a ratio above
        // 1 means ours was slower.
        const TTimes& a = oursFirst ? first : second;
        const TTimes& b = oursFirst ? second : first;
        ratios.push_back(a.Wall / b.Wall);
        oursWall.push_back(a.Wall);
        peerWall.push_back(b.Wall);
        oursCpu.push_back(a.Cpu);
        peerCpu.push_back(b.Cpu);
        state.SetIterationTime(a.Wall);
    }
    if (ratios.empty())
        return;
    const double oursMedian = Median(oursWall);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    std::vector<double> cpuRatios(oursCpu.size());
    // Each round's CPU times are divided pairwise, so cpu_ratio is the median of per-round ratios
    // and not the ratio of the two medians.
    std::transform(oursCpu.begin(), oursCpu.end(), peerCpu.begin(), cpuRatios.begin(), std::divides<>());
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["ours_ms"] = 1e3 * oursMedian;
    state.counters["peer_ms"] = 1e3 * Median(peerWall);
    state.counters["ours_cpu_ms"] = 1e3 * Median(oursCpu);
    state.counters["peer_cpu_ms"] = 1e3 * Median(peerCpu);
    // For ours' times 10, 11 and 12 ms the median is 11 and the spread is (12 - 10) / 11 = 0.18.
    state.counters["ours_spread"] =
        (*std::max_element(oursWall.begin(), oursWall.end()) - *std::min_element(oursWall.begin(), oursWall.end())) /
        oursMedian;
    state.counters["ours_cv"] = CoefficientOfVariation(oursWall);
    state.SetLabel(label);
}
