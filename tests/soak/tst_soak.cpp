// Long runs of the frame cycles with random resizes, settings and resets, the model's invariants
// checked after every cycle: on a counting surface at small sizes, and on the real raster at fixed
// sizes from empty to 8000 × 8000. The live heap must be the same after a run as before it.
// DOPPLER_SOAK_STEPS and DOPPLER_SOAK_RASTER_STEPS override the step counts (script/soak --long).
#include <QTest>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "composersetup.h"
#include "framecomposer.h"
#include "optionsrule.h"
#include "rastersurface.h"
#include "wrapping.h"

#if defined(__SANITIZE_ADDRESS__)
#define DOPPLER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOPPLER_ASAN 1
#endif
#endif
#ifdef DOPPLER_ASAN
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace doppler;

namespace {

// Bytes in use on the heap now. AddressSanitizer keeps its own heap, which glibc's figures miss.
std::uint64_t LiveHeapBytes()
{
#ifdef DOPPLER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks, and the large ones that have their own mapping
#endif
}

std::uint64_t StepsFromEnvironment(const char* name, std::uint64_t fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const qulonglong steps = value.toULongLong(&ok);
    return ok && steps > 0 ? steps : fallback;
}

constexpr std::int32_t DuckWidth1 = 38; // DuckPic1, 38 × 38
constexpr std::int32_t DuckWidth2 = 39; // DuckPic2, 39 × 39
constexpr std::uint32_t Pose1 = 0xFF00A000u; // each pose one colour, to tell them apart in pixels
constexpr std::uint32_t Pose2 = 0xFF0000A0u;
// Source speed for each slider position at maximum 20.
constexpr std::int32_t SpeedTable[21] = {0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10};

// Writes down only how often it is asked to do what, and where the duck went; it refuses sizes of
// more than a million pixels, as a bitmap that cannot be had. With a target it also draws there.
class CountingSurface : public DrawingSurface, public Presenter {
public:
    DrawingSurface* Target = nullptr;
    int Arcs = 0;
    int Pictures = 0;
    int Presents = 0;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureX = 0;
    std::int32_t PictureY = 0;

    void Forget() { Arcs = Pictures = Presents = 0; }

    bool SetSize(std::int32_t width, std::int32_t height) override
    {
        if (Target != nullptr)
            return Target->SetSize(width, height);
        return std::int64_t{width} * height <= 1'000'000;
    }
    void FillRect(const Rect& rect) override
    {
        if (Target != nullptr)
            Target->FillRect(rect);
    }
    void CopyPicture(std::int32_t x, std::int32_t y, const Picture& picture) override
    {
        ++Pictures;
        PictureWidth = picture.Width;
        PictureX = x;
        PictureY = y;
        if (Target != nullptr)
            Target->CopyPicture(x, y, picture);
    }
    void Arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4) override
    {
        ++Arcs;
        if (Target != nullptr)
            Target->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    }
    void Present() override { ++Presents; }
};

using Failure = std::optional<std::string>;

// One run: the composer as the window holds it, the settings last accepted, and the checks.
class Soak {
public:
    explicit Soak(std::uint32_t seed, DrawingSurface* raster = nullptr)
        : Random(seed)
    {
        Surface.Target = raster;
        SetUpComposer(Composer, Surface, SolidPicture(DuckWidth1, Pose1), SolidPicture(DuckWidth2, Pose2));
    }

    FrameComposer Composer;
    CountingSurface Surface;
    std::mt19937 Random;
    std::optional<std::int32_t> Position; // the slider position last accepted

    std::int32_t Uniform(std::int32_t low, std::int32_t high)
    {
        return std::uniform_int_distribution<std::int32_t>(low, high)(Random);
    }

    // The operations of the window, each followed by the checks that hold after it.
    Failure Resize(std::int32_t width, std::int32_t height)
    {
        const std::int32_t counter = Composer.State().DrawCounter;
        Surface.Forget();
        Composer.ResizeCycle(width, height, Surface);
        const SimulationState& s = Composer.State();
        if (s.DrawCounter != counter)
            return "a resize changed the frame count";
        if (s.Xs0 != width / 5 || s.Ys0 != static_cast<std::int32_t>(std::int64_t{height} * 4 / 5))
            return "the source line is not one fifth across and four fifths down";
        if (Surface.Presents != 1)
            return "a resize did not present exactly once";
        return CheckComposition();
    }
    Failure Step()
    {
        const std::int32_t counter = Composer.State().DrawCounter;
        Surface.Forget();
        Composer.StepCycle(Surface);
        if (Composer.State().DrawCounter != Wrap32(std::int64_t{counter} + 1))
            return "a step did not count one frame on";
        if (Surface.Presents != 1)
            return "a step did not present exactly once";
        if (Failure failure = CheckSource())
            return failure;
        return CheckComposition();
    }
    Failure Reset()
    {
        Surface.Forget();
        Composer.ResetCycle(Surface);
        if (Composer.State().DrawCounter != 0)
            return "a reset did not go back to frame 0";
        if (Failure failure = CheckSource())
            return failure;
        return CheckComposition();
    }
    Failure Paint()
    {
        Surface.Forget();
        Composer.PaintCycle(Surface);
        if (Surface.Presents != 1 || Surface.Pictures != 0 || Surface.Arcs != 0)
            return "a paint did more than present";
        return std::nullopt;
    }
    // Options with a random position and a frame-rate text that is often no usable number.
    Failure Options()
    {
        const std::int32_t position = Uniform(0, 20);
        char text[16];
        char* end = text;
        switch (Uniform(0, 3)) {
        case 0:
            end = std::to_chars(text, text + sizeof text, Uniform(-5, 2100)).ptr;
            break;
        case 1:
            *end++ = '$';
            *end++ = "0123456789ABCDEF"[Uniform(0, 15)];
            break;
        case 2:
            *end++ = ' ';
            end = std::to_chars(end, text + sizeof text, Uniform(1, 20)).ptr;
            break;
        default:
            for (std::int32_t length = Uniform(0, 3); length > 0; --length)
                *end++ = static_cast<char>(Uniform(0, 255));
            break;
        }
        const OptionsOutcome outcome = ApplyOptionsRule(position, 20, std::string_view(text, static_cast<std::size_t>(end - text)));
        if (outcome.Accepted) {
            // As the window applies it: all of it or, on an error, nothing.
            ApplyAcceptedOptions(Composer.State(), *outcome.Accepted);
            Position = position;
        } else if (outcome.Error.empty()) {
            return "neither an outcome nor an error";
        }
        return CheckSettings();
    }
    // Jumps the clock, near the 32-bit limit more often than not, so that runs cross it.
    void Jump()
    {
        const std::int32_t most = std::numeric_limits<std::int32_t>::max();
        switch (Uniform(0, 2)) {
        case 0:
            Composer.State().DrawCounter = most - Uniform(0, 200);
            break;
        case 1:
            Composer.State().DrawCounter = Uniform(-8, 0);
            break;
        default:
            Composer.State().DrawCounter = Uniform(std::numeric_limits<std::int32_t>::min(), most);
            break;
        }
    }

    // Xs = Xs0 + DrawCounter × SourceSpeed, wrapped to 32 bits, after every step and reset.
    Failure CheckSource() const
    {
        const SimulationState& s = Composer.State();
        if (s.Xs != Wrap32(std::int64_t{s.Xs0} + std::int64_t{s.DrawCounter} * s.SourceSpeed))
            return "Xs is not Xs0 + DrawCounter × SourceSpeed";
        return std::nullopt;
    }
    // The speed is the table's for the last accepted position, or the creation value.
    Failure CheckSettings() const
    {
        const SimulationState& s = Composer.State();
        const double ratio = Position ? *Position / 10.0 : 0.2;
        const std::int32_t speed = Position ? SpeedTable[*Position] : 1;
        if (s.VelRatio != ratio || s.SourceSpeed != speed)
            return "the speed is not the table's";
        if (s.TimePeriod != 4 || s.WaveSpeed != 5 || s.MaxWaveFronts != 25)
            return "a constant of the model changed";
        return std::nullopt;
    }
    // What the last composition drew: one duck in the pose of the frame's parity, where the
    // source is, and min(c div 4, 25) + 1 wave fronts (none once c div 4 is negative).
    Failure CheckComposition() const
    {
        const SimulationState& s = Composer.State();
        const std::int32_t c = s.DrawCounter;
        if (Surface.Pictures != 1)
            return "not exactly one duck";
        if (Surface.PictureWidth != ((c & 1) != 0 ? DuckWidth1 : DuckWidth2))
            return "the duck's pose does not match the frame's parity";
        const std::int32_t sourceX = Wrap32(std::int64_t{s.Xs0} + std::int64_t{c} * s.SourceSpeed);
        if (Surface.PictureX != Wrap32(std::int64_t{sourceX} - DuckWidth1) ||
            Surface.PictureY != Wrap32(std::int64_t{s.Ys0} - DuckWidth1 / 2))
            return "the duck is not at the source";
        if (Surface.Arcs != s.WaveFrontCount() || Surface.Arcs > 26)
            return "the wrong number of wave fronts";
        return CheckSettings();
    }
};

QByteArray Where(const std::string& failure, std::uint64_t cycle, const SimulationState& s)
{
    return QByteArray::fromStdString(failure) + " at cycle " + QByteArray::number(cycle) + ", frame " +
           QByteArray::number(s.DrawCounter) + ", speed " + QByteArray::number(s.SourceSpeed);
}

// Random steps (most cycles), resets, resizes, options, paints and jumps of the clock.
void RunOnCountingSurface(std::uint64_t steps)
{
    Soak soak(20240611);
    Failure failure = soak.Resize(490, 338);
    std::uint64_t done = 0;
    for (std::uint64_t cycle = 0; done < steps && !failure; ++cycle) {
        const std::int32_t roll = soak.Uniform(0, 9999);
        if (roll < 9700) {
            failure = soak.Step();
            ++done;
        } else if (roll < 9800) {
            failure = soak.Reset();
        } else if (roll < 9900) {
            // Small sizes mostly, now and then one whose bitmap is refused.
            const std::int32_t most = soak.Uniform(0, 9) == 0 ? 5000 : 200;
            failure = soak.Resize(soak.Uniform(0, most), soak.Uniform(0, most));
        } else if (roll < 9950) {
            failure = soak.Options();
        } else if (roll < 9980) {
            failure = soak.Paint();
        } else {
            soak.Jump();
        }
        if (failure)
            QFAIL(Where(*failure, cycle, soak.Composer.State()).constData());
    }
    QCOMPARE(done, steps);
}

// Steps, resets and options on the real raster at fixed sizes, one after the other. At 8000 × 8000
// every step clears 256 MB: that size takes a small share of the steps.
void RunOnRaster(std::uint64_t steps)
{
    struct Size {
        std::int32_t Width;
        std::int32_t Height;
        std::uint64_t Share; // steps per 1000
    };
    const Size sizes[] = {{0, 0, 330}, {1, 1, 330}, {490, 338, 337}, {8000, 8000, 3}};
    RasterSurface raster;
    Soak soak(4711, &raster);
    std::uint64_t done = 0;
    std::uint64_t cycle = 0;
    for (const Size& size : sizes) {
        Failure failure = soak.Resize(size.Width, size.Height);
        const std::uint64_t share = std::max<std::uint64_t>(steps * size.Share / 1000, 2);
        for (std::uint64_t i = 0; i < share && !failure; ++i, ++cycle) {
            const std::int32_t roll = soak.Uniform(0, 99);
            if (roll < 96) {
                failure = soak.Step();
                ++done;
            } else if (roll < 98) {
                failure = soak.Reset();
            } else {
                failure = soak.Options();
            }
            if (failure)
                break;
            if (raster.Width() != size.Width || raster.Height() != size.Height) {
                failure = "the bitmap is not the client's size";
                break;
            }
            // Below the source's line only the duck is drawn: the colour of its pose, where the
            // last composition put it inside the bitmap.
            const std::int64_t x = std::int64_t{soak.Surface.PictureX} + DuckWidth1 / 2;
            const std::int64_t y = std::int64_t{soak.Surface.PictureY} + DuckWidth1 / 2 + 10;
            if (x >= 0 && y >= 0 && x < raster.Width() && y < raster.Height()) {
                const std::uint32_t pose = soak.Surface.PictureWidth == DuckWidth1 ? Pose1 : Pose2;
                if (raster.PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) != pose)
                    failure = "the bitmap does not show the duck's pose";
            }
        }
        if (failure)
            QFAIL(Where(*failure, cycle, soak.Composer.State()).constData());
    }
    QVERIFY(done >= steps * 9 / 10);
}

} // namespace

// Some memory is taken once for the life of the process: the C++ runtime keeps its unwinding caches
// from the first exception thrown (a rejected frame rate throws inside the options rule), and glibc
// counts some bookkeeping as in use when its heap first grows. A short run before the measured
// one, and one rejected text, take all of it.
void WarmUp()
{
    ApplyOptionsRule(5, 20, "not a number");
}

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void countingSurface();
    void counterWrapsWithoutUndefinedBehaviour();
    void rasterAtFixedSizes();
};

namespace {

// A short run to warm up, then the measured one: the live heap must be the same after it as before.
void RunKeepsTheHeap(void (*run)(std::uint64_t), std::uint64_t warmUpSteps, std::uint64_t steps)
{
    WarmUp();
    run(warmUpSteps);
    if (QTest::currentTestFailed())
        return;
    const std::uint64_t heapBefore = LiveHeapBytes();
    run(steps);
    if (QTest::currentTestFailed())
        return;
    const std::uint64_t heapAfter = LiveHeapBytes();
    qInfo("%llu steps; live heap %llu bytes before, %llu after", static_cast<unsigned long long>(steps),
          static_cast<unsigned long long>(heapBefore), static_cast<unsigned long long>(heapAfter));
    QCOMPARE(heapAfter, heapBefore);
}

} // namespace

void TestSoak::countingSurface()
{
    RunKeepsTheHeap(RunOnCountingSurface, 1000, StepsFromEnvironment("DOPPLER_SOAK_STEPS", 1'000'000));
}

void TestSoak::counterWrapsWithoutUndefinedBehaviour()
{
    // Across 2^31 - 1 at every speed; UndefinedBehaviorSanitizer stops the test at any overflow.
    RasterSurface raster;
    for (std::int32_t position = 0; position <= 20; ++position) {
        Soak soak(static_cast<std::uint32_t>(position), &raster);
        Failure failure = soak.Resize(490, 338);
        soak.Composer.State().ApplySpeedSetting(position, 20);
        soak.Position = position;
        soak.Composer.State().DrawCounter = std::numeric_limits<std::int32_t>::max() - 10;
        for (int i = 0; i < 20 && !failure; ++i)
            failure = soak.Step();
        if (failure)
            QFAIL(Where(*failure, 0, soak.Composer.State()).constData());
        QCOMPARE(soak.Composer.State().DrawCounter, std::numeric_limits<std::int32_t>::min() + 9);
        // The last frame, -2^31 + 9, is odd and negative: the first pose.
        QCOMPARE(soak.Surface.PictureWidth, DuckWidth1);
    }
}

void TestSoak::rasterAtFixedSizes()
{
    RunKeepsTheHeap(RunOnRaster, 100, StepsFromEnvironment("DOPPLER_SOAK_RASTER_STEPS", 10'000));
}

QTEST_APPLESS_MAIN(TestSoak)
#include "tst_soak.moc"
