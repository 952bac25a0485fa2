// The cost of a frame cycle against the floor of touching a frame at all: clearing a buffer of the
// same size and copying it once. Prints step ÷ floor for each size and checks it against a budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "composersetup.h"
#include "framecomposer.h"
#include "rastersurface.h"

using namespace doppler;

namespace {

struct Size {
    int Width;
    int Height;
    double Budget; // step ÷ floor
};

const Size Sizes[] = {{490, 338, 2.0}, {1920, 1080, 0.0}, {3840, 2160, 1.1}};

// Stands in for the copy to the window.
class CopyingPresenter final : public Presenter {
public:
    explicit CopyingPresenter(const RasterSurface& surface) : Source(surface) {}
    void Present() override
    {
        const auto count = static_cast<std::size_t>(Source.Width()) * static_cast<std::size_t>(Source.Height());
        Screen.resize(count);
        std::memcpy(Screen.data(), Source.Pixels(), count * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(Screen.data());
    }

private:
    const RasterSurface& Source;
    std::vector<std::uint32_t> Screen;
};

struct Scene {
    RasterSurface Raster;
    FrameComposer Composer;
    CopyingPresenter Shown{Raster};

    Scene(int width, int height, int sliderPosition)
    {
        SetUpComposer(Composer, Raster, SolidPicture(38, 0xFF808080u), SolidPicture(39, 0xFF808080u), width, height);
        Composer.State().ApplySpeedSetting(sliderPosition, 20);
        Composer.ResizeCycle(width, height, Shown);
    }
};

void Floor(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0) * state.range(1));
    std::vector<std::uint32_t> frame(count);
    std::vector<std::uint32_t> screen(count);
    for (auto _ : state) {
        std::memset(frame.data(), 0xFF, count * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(frame.data());
        std::memcpy(screen.data(), frame.data(), count * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

// Steady state: frames 104 to 107 over and over, 26 wave fronts each.
void Step(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    std::int32_t frame = 0;
    for (auto _ : state) {
        scene.Composer.State().DrawCounter = 103 + (frame++ & 3);
        scene.Composer.StepCycle(scene.Shown);
        benchmark::ClobberMemory();
    }
}

void Reset(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 5);
    for (auto _ : state) {
        scene.Composer.ResetCycle(scene.Shown);
        benchmark::ClobberMemory();
    }
}

// Alternates between two sizes, as a window being dragged does.
void Resize(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    Scene scene(width, height, 5);
    scene.Composer.State().DrawCounter = 104;
    int i = 0;
    for (auto _ : state) {
        const int shrink = (i++ & 1);
        scene.Composer.ResizeCycle(width - shrink, height - shrink, scene.Shown);
        benchmark::ClobberMemory();
    }
}

void RegisterAll()
{
    for (const Size& size : Sizes) {
        benchmark::RegisterBenchmark("floor", Floor)->Args({size.Width, size.Height});
        for (int position : {2, 20}) // speed ratio 0.2 and 2
            benchmark::RegisterBenchmark("step", Step)->Args({size.Width, size.Height, position});
        benchmark::RegisterBenchmark("reset", Reset)->Args({size.Width, size.Height});
        benchmark::RegisterBenchmark("resize", Resize)->Args({size.Width, size.Height});
    }
}

// Keeps every result's time so the ratios can be printed after the run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                Nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool withinBudget = true;
    std::printf("\n%-12s %-6s %10s %10s %8s %8s\n", "size", "cycle", "ns", "floor ns", "ratio", "budget");
    for (const Size& size : Sizes) {
        const std::string dims = std::to_string(size.Width) + "/" + std::to_string(size.Height);
        const auto floor = reporter.Nanoseconds.find("floor/" + dims);
        if (floor == reporter.Nanoseconds.end())
            continue;
        const auto row = [&](const std::string& name, const std::string& label, double budget) {
            const auto found = reporter.Nanoseconds.find(name);
            if (found == reporter.Nanoseconds.end())
                return;
            const double ratio = found->second / floor->second;
            const bool ok = budget <= 0 || ratio <= budget;
            withinBudget = withinBudget && ok;
            std::printf("%-12s %-6s %10.0f %10.0f %8.2f %8s%s\n",
                        (std::to_string(size.Width) + "x" + std::to_string(size.Height)).c_str(), label.c_str(),
                        found->second, floor->second, ratio, budget > 0 ? std::to_string(budget).substr(0, 4).c_str() : "-",
                        ok ? "" : "  OVER BUDGET");
        };
        row("step/" + dims + "/2", "v0.2", size.Budget);
        row("step/" + dims + "/20", "v2", size.Budget);
        row("reset/" + dims, "reset", 0);
        row("resize/" + dims, "resize", 0);
    }
    benchmark::Shutdown();
    return withinBudget ? 0 : 1;
}
