/*
 * Provides a Google Benchmark reporter that prints the usual console table and, as runs arrive,
 * keeps either the median time of each run name or the counters of a paired run. At Finalize it
 * prints the paired table and the ours-beside-peer table before the console's own finish. Pairs
 * are found by name only after every run has been seen, so the order in which benchmarks ran does
 * not matter. RunBenchmarks initialises the library, returns 1 on unrecognised arguments, and runs
 * everything through this reporter.
 */
#include "BenchMain.h"
#include "PairedRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

namespace {

// "BM_Ofb_OursPortable/4096" -> {"BM_Ofb_OursPortable", "/4096"}.
std::pair<std::string, std::string> SplitName(const std::string& name)
{
    // find returns npos when there is no slash, and min clamps that to the size. So
    // "BM_AesBlock_Ours" splits into {"BM_AesBlock_Ours", ""}.
    const std::size_t slash = std::min(name.find('/'), name.size());
    return {name.substr(0, slash), name.substr(slash)};
}

std::string FormatSeconds(double seconds)
{
    const char* units[] = {"s", "ms", "us", "ns"};
    int unit = 0;
    // Multiplies by 1000 until the value reaches 1 or the unit reaches ns. For example, 0.0042 s
    // becomes 4.2 ms, and 0.5 ns stays "0.5 ns".
    for (; unit < 3 && seconds < 1.0; ++unit)
        seconds *= 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %s", seconds, units[unit]);
    return text;
}

// The console table as usual, and the ratio table once everything has run.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit TRatioReporter(std::vector<std::pair<std::string, std::string>> extraPairs)
        : ConsoleReporter(OO_Tabular), FExtraPairs(std::move(extraPairs))
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            // The adjusted time is in the run's own time unit; dividing by that unit's multiplier
            // gives seconds.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            // A run with a "ratio" counter comes from paired rounds. It goes only to the paired
            // table and never into the medians, which are used for pairing.
            if (run.counters.count("ratio")) {
                FPaired[name] = {run.report_label, run.counters};
                continue;
            }
            // A median wins over single runs; single runs count only when no repetitions were asked for.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                FMedians[name] = seconds;
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                FMedians.try_emplace(name, seconds);
        }
    }

    void Finalize() override
    {
        // The extra tables come before the base Finalize, which ends the console output.
        PrintPaired();
        PrintPairs();
        ConsoleReporter::Finalize();
    }

private:
    struct TPaired
    {
        std::string Label;
        benchmark::UserCounters Counters;
    };

    // The paired figures: medians of the rounds' wall times and whole-process CPU times, and the median
    // of the rounds' ratios with their lowest and highest.
    void PrintPaired()
    {
        if (FPaired.empty())
            return;
        std::ostream& out = GetOutputStream();
        out << "\nPaired figures: medians of " << BenchRounds()
            << " rounds, ours and the other side in turns (wall ms, CPU ms of every thread)\n";
        char line[240];
        out << "(ours var: standard deviation / mean of ours' rounds; ours range: (max - min) / median)\n";
        std::snprintf(line, sizeof line, "%-50s %9s %9s %9s %9s %7s %15s %8s %10s\n", "figure", "ours", "other",
                      "ours CPU", "other CPU", "ratio", "spread", "ours var", "ours range");
        out << line;
        for (const auto& [name, row] : FPaired) {
            // at throws when a counter is missing, so every paired run must carry all nine
            // counters named below.
            const auto value = [&](const char* name) { return row.Counters.at(name).value; };
            std::snprintf(line, sizeof line, "%-50s %9.3f %9.3f %9.3f %9.3f %7.3f %7.3f-%-7.3f %7.1f%% %9.1f%%\n",
                          row.Label.c_str(), value("ours_ms"), value("peer_ms"), value("ours_cpu_ms"),
                          value("peer_cpu_ms"), value("ratio"), value("ratio_min"), value("ratio_max"),
                          100 * value("ours_cv"), 100 * value("ours_spread"));
            out << line;
        }
    }

    void PrintPairs()
    {
        const auto pairs = Pairs();
        if (pairs.empty())
            return;
        std::ostream& out = GetOutputStream();
        out << "\nOurs beside the peer: median real times, and ours / peer (below 1: ours is faster)\n";
        char line[240];
        std::snprintf(line, sizeof line, "%-42s %-42s %11s %11s %7s\n", "ours", "peer", "ours", "peer", "ratio");
        out << line;
        for (const auto& [ours, peer] : pairs) {
            // Both names come from FMedians, so at finds them. For example, ours 2 ms against peer
            // 4 ms prints a ratio of 0.50.
            const double a = FMedians.at(ours), b = FMedians.at(peer);
            std::snprintf(line, sizeof line, "%-42s %-42s %11s %11s %7.2f\n", ours.c_str(), peer.c_str(),
                          FormatSeconds(a).c_str(), FormatSeconds(b).c_str(), a / b);
            out << line;
        }
    }

    std::vector<std::pair<std::string, std::string>> Pairs() const
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [ours, oursSeconds] : FMedians) {
            const auto [base, argument] = SplitName(ours);
            // A name without "_Ours" leaves mark as npos, and the first inner loop then pairs
            // nothing for it.
            const std::size_t mark = base.find("_Ours");
            for (const auto& [peer, peerSeconds] : FMedians) {
                const auto [peerBase, peerArgument] = SplitName(peer);
                // rfind(..., 0) == 0 is a prefix test. For example, "BM_Ofb_OursPortable/4096" has
                // the prefix "BM_Ofb", so it pairs with "BM_Ofb_OpenSSL/4096", as
                // "BM_Ofb_Ours/4096" does. The argument must match exactly, so /64 never pairs
                // with /4096.
                if (mark != std::string::npos && peerArgument == argument &&
                    peerBase.rfind(base.substr(0, mark) + "_OpenSSL", 0) == 0)
                    pairs.emplace_back(ours, peer);
            }
            // An extra pair must match the whole base name. Its peer is looked up with ours'
            // argument appended and is skipped when no such run was recorded.
            for (const auto& [oursBase, peerBase] : FExtraPairs)
                if (base == oursBase && FMedians.count(peerBase + argument))
                    pairs.emplace_back(ours, peerBase + argument);
        }
        return pairs;
    }

    std::vector<std::pair<std::string, std::string>> FExtraPairs;
    // Seconds by full run name, argument included.
    std::map<std::string, double> FMedians;
    std::map<std::string, TPaired> FPaired; // by name: the same order whatever order they ran in
};

} // namespace

int RunBenchmarks(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& extraPairs)
{
    benchmark::Initialize(&argc, argv);
    // True when arguments remain that the library did not consume.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter(extraPairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
