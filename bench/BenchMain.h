#pragma once

// Runs the benchmarks registered in this program, then prints the paired figures (see PairedRounds.h)
// and each other benchmark of ours beside its peer: the medians (or the single run) and their ratio. A peer is the
// benchmark of the same name with
// "_OpenSSL..." in place of "_Ours..." and the same argument, or one named in `extraPairs`.
#include <string>
#include <utility>
#include <vector>

int RunBenchmarks(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& extraPairs = {});
