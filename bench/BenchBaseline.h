#ifndef VELMORA_BENCH_BASELINE_H
#define VELMORA_BENCH_BASELINE_H

// A benchmark main that, besides the usual table, states how each measured
// path compares with its baseline in the same binary: for every pair
// (path, baseline) registered with compareWithBaseline, one line
// "path / baseline: <ratio>x" of their times per iteration.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmora
{
namespace bench
{

inline std::vector<std::pair<std::string, std::string>>& baselinePairs()
{
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

//! Registers a pair by benchmark name; returns true so it can run at static
//! initialisation.
inline bool compareWithBaseline(const char* path, const char* baseline)
{
    baselinePairs().emplace_back(path, baseline);
    return true;
}

//! The console table, remembering each run's real time per iteration.
class BaselineReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        for (const auto& pair : baselinePairs())
        {
            const auto path = Times.find(pair.first);
            const auto base = Times.find(pair.second);
            if (path == Times.end() || base == Times.end() || base->second <= 0.0)
                continue;
            std::printf("%s / %s: %.2fx\n", pair.first.c_str(), pair.second.c_str(), path->second / base->second);
        }
    }

private:
    std::map<std::string, double> Times;
};

inline int runWithBaselines(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BaselineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
} // namespace velmora

//! Defines main() for a benchmark program that compares with baselines.
#define VELMORA_BENCH_MAIN_WITH_BASELINES()                                                                 \
    int main(int argc, char** argv) { return velmora::bench::runWithBaselines(argc, argv); }

#endif
