#pragma once

// Paired figures: ours and its peer (or its floor) measured in the same rounds, one after the other and in
// turns, so that a busy spell of the machine falls on both. Each iteration of a benchmark is one round;
// the figure is the median of the rounds' ratios ours / peer, with their lowest and highest beside it.
#include <benchmark/benchmark.h>

#include <functional>

// One side of a figure: Prepare and After run outside the timing, before and after each measured Run.
struct TSide
{
    std::function<void()> Run;
    std::function<void()> Prepare = [] {};
    std::function<void()> After = [] {};
};

// Rounds per figure: the TV_BENCH_ROUNDS environment variable, else 11.
int BenchRounds();

// Sets a benchmark up as a paired figure: BenchRounds() iterations, one repetition, times in ms, manual
// time (ours' wall time) and the CPU time of every thread of the process.
void PairedFigure(benchmark::internal::Benchmark* benchmark);

// Runs the rounds: ours and the peer `repeat` times each per round, the order turning from round to round.
// Reports the counters ratio, ratio_min, ratio_max, cpu_ratio (the median of the rounds' CPU-time ratios:
// on a busy machine it shows what preemption hides in the wall times), the medians ours_ms, peer_ms (wall) and
// ours_cpu_ms, peer_cpu_ms (CPU time of the whole process), ours_cv: the variation of ours' times (standard
// deviation / mean), and ours_spread: (max - min) / median of ours' times.
// `label` names the figure in the printed table.
void RunPairedRounds(benchmark::State& state, const char* label, const TSide& ours, const TSide& peer, int repeat = 1);
