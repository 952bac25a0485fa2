// The cost of a frame cycle against the floor of touching a frame at all: clearing a buffer of the
// same size and copying it once. Floor and cycles take turns in many short rounds, so that a change
// in what else runs on the machine falls on both alike; each cycle's ratio to the floor of its own
// round is kept, and the budget is checked on the median of those ratios. The program's step is
// held to two more: never dearer than the full-frame step, and close to the least change, each on
// the median of its ratio to that cycle in the same rounds.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cycles.h"
#include "windowdefinition.h"

using namespace doppler;

namespace {

struct Size {
    int width;
    int height;
    double fullFrameBudget; // the step that clears and copies the whole bitmap ÷ floor; 0 for none
};

const Size sizes[] = {{doppler::ui::MainWindow.box.width, doppler::ui::MainWindow.box.height, 2.0}, {1920, 1080, 0.0}, {3840, 2160, 1.1}};

// The program's step (through the change tracker) against the other steps of the same speed.
constexpr double ProgramToFullFrameBudget = 1.0;
constexpr double ProgramToLeastChangeBudget = 1.5;

constexpr int Rounds = 101;
// Each cycle is repeated in a round until the floor's share takes about this long: short enough
// that the rounds follow the load, long enough that the clock's own cost does not count.
constexpr std::chrono::nanoseconds RoundShare = std::chrono::microseconds(500);

struct Measured {
    std::string label;
    double budget = 0;
    std::vector<double> ratios; // one per round
    std::vector<double> nanoseconds;
};

// One cycle against another of the same rounds: the cycles' places in the table.
struct Comparison {
    std::size_t cycle;
    std::size_t against;
    double budget;
};

// The program's steps (3, 4) against the full-frame steps (1, 2) and the least change (5, 6).
const Comparison comparisons[] = {{3, 1, ProgramToFullFrameBudget},
                                  {4, 2, ProgramToFullFrameBudget},
                                  {3, 5, ProgramToLeastChangeBudget},
                                  {4, 6, ProgramToLeastChangeBudget}};

// Per size, in the order of the table: every cycle's ratios over the rounds.
std::map<std::string, std::vector<Measured>> results;

std::string sizeName(const Size& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// This thread's CPU time, not the wall clock: a round in which another process takes the core away
// would otherwise count that process's slice (milliseconds) to whichever cycle it fell on.
double threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double nanosecondsPerRun(bench::Cycle& cycle, int repeats)
{
    const double start = threadNanoseconds();
    for (int i = 0; i < repeats; ++i) {
        cycle.run();
        benchmark::ClobberMemory();
    }
    return (threadNanoseconds() - start) / repeats;
}

void interleaved(benchmark::State& state, Size size)
{
    const int width = size.width;
    const int height = size.height;
    bench::Floor floor(width, height);
    bench::FullFrameStep fullSlow(width, height, 2);  // speed ratio 0.2
    bench::FullFrameStep fullFast(width, height, 20); // speed ratio 2
    bench::ProgramStep programSlow(width, height, 2);
    bench::ProgramStep programFast(width, height, 20);
    bench::LeastChange leastSlow(width, height, 2);
    bench::LeastChange leastFast(width, height, 20);
    bench::FullFrameReset reset(width, height);
    bench::FullFrameResize resize(width, height);

    std::vector<bench::Cycle*> cycles{&floor, &fullSlow, &fullFast, &programSlow, &programFast, &leastSlow, &leastFast,
                                    &reset, &resize};
    std::vector<Measured> measured{{"floor", 0, {}, {}},
                                   {"step v0.2, full frame", size.fullFrameBudget, {}, {}},
                                   {"step v2, full frame", size.fullFrameBudget, {}, {}},
                                   {"step v0.2, program", 0, {}, {}},
                                   {"step v2, program", 0, {}, {}},
                                   {"least change v0.2", 0, {}, {}},
                                   {"least change v2", 0, {}, {}},
                                   {"reset, full frame", 0, {}, {}},
                                   {"resize, full frame", 0, {}, {}}};

    // Warm every buffer, then size the repeats on the floor.
    for (bench::Cycle* cycle : cycles)
        nanosecondsPerRun(*cycle, 3);
    const double floorNs = nanosecondsPerRun(floor, 5);
    const int repeats = std::max(1, static_cast<int>(static_cast<double>(RoundShare.count()) / floorNs));

    std::size_t round = 0;
    std::vector<double> spent(cycles.size());
    for (auto _ : state) {
        // Each round starts with another cycle, so none always follows the floor.
        for (std::size_t k = 0; k < cycles.size(); ++k) {
            const std::size_t i = (round + k) % cycles.size();
            spent[i] = nanosecondsPerRun(*cycles[i], repeats);
        }
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            measured[i].nanoseconds.push_back(spent[i]);
            measured[i].ratios.push_back(spent[i] / spent[0]);
        }
        state.SetIterationTime(spent[0] * 1e-9);
        ++round;
    }
    for (std::size_t i = 1; i < measured.size(); ++i)
        state.counters[measured[i].label] = quantile(measured[i].ratios, 0.5);
    state.counters["repeats"] = repeats;
    results[sizeName(size)] = std::move(measured);
}

void registerAll()
{
    for (const Size& size : sizes)
        benchmark::RegisterBenchmark(("rounds/" + sizeName(size)).c_str(), interleaved, size)
            ->Iterations(Rounds)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}

// The table: per size and cycle the median time, the median ratio to the floor of the same round,
// its spread (the middle half of the rounds, and the extremes) and the budget.
bool printTable()
{
    bool withinBudget = true;
    std::printf("\n%d rounds; ratio = cycle / floor of the same round; the budget holds on the median\n", Rounds);
    std::printf("%-10s %-22s %10s %7s %13s %13s %7s\n", "size", "cycle", "median ns", "ratio", "p25-p75",
                "min-max", "budget");
    for (const Size& size : sizes) {
        const auto found = results.find(sizeName(size));
        if (found == results.end())
            continue;
        for (const Measured& m : found->second) {
            const double median = quantile(m.ratios, 0.5);
            const bool ok = m.budget <= 0 || median <= m.budget;
            withinBudget = withinBudget && ok;
            char budget[16] = "-";
            if (m.budget > 0)
                std::snprintf(budget, sizeof budget, "%.2f", m.budget);
            std::printf("%-10s %-22s %10.0f %7.2f %6.2f-%-6.2f %6.2f-%-6.2f %7s%s\n", sizeName(size).c_str(),
                        m.label.c_str(), quantile(m.nanoseconds, 0.5), median, quantile(m.ratios, 0.25),
                        quantile(m.ratios, 0.75), quantile(m.ratios, 0), quantile(m.ratios, 1), budget,
                        ok ? "" : "  OVER BUDGET");
        }
    }
    std::printf("\nthe program's step against the other steps of the same rounds (median of the per-round ratios)\n");
    std::printf("%-10s %-44s %7s %13s %7s\n", "size", "cycles", "ratio", "p25-p75", "budget");
    for (const Size& size : sizes) {
        const auto found = results.find(sizeName(size));
        if (found == results.end())
            continue;
        const std::vector<Measured>& cycles = found->second;
        for (const Comparison& comparison : comparisons) {
            const Measured& cycle = cycles[comparison.cycle];
            const Measured& against = cycles[comparison.against];
            std::vector<double> ratios;
            for (std::size_t round = 0; round < cycle.nanoseconds.size(); ++round)
                ratios.push_back(cycle.nanoseconds[round] / against.nanoseconds[round]);
            const double median = quantile(ratios, 0.5);
            const bool ok = median <= comparison.budget;
            withinBudget = withinBudget && ok;
            std::printf("%-10s %-44s %7.2f %6.2f-%-6.2f %7.2f%s\n", sizeName(size).c_str(),
                        (cycle.label + " / " + against.label).c_str(), median, quantile(ratios, 0.25),
                        quantile(ratios, 0.75), comparison.budget, ok ? "" : "  OVER BUDGET");
        }
    }
    std::printf("%s\n", withinBudget ? "All budgets met." : "Some budget MISSED.");
    return withinBudget;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    const bool withinBudget = printTable();
    benchmark::Shutdown();
    return withinBudget ? 0 : 1;
}
