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
std::uint64_t liveHeapBytes()
{
#ifdef DOPPLER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks, and the large ones that have their own mapping
#endif
}

std::uint64_t stepsFromEnvironment(const char* name, std::uint64_t fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const qulonglong steps = value.toULongLong(&ok);
    return ok && steps > 0 ? steps : fallback;
}

constexpr std::int32_t DuckWidth1 = 38; // the first pose, 38 × 38
constexpr std::int32_t DuckWidth2 = 39; // the second pose, 39 × 39
constexpr std::uint32_t Pose1 = 0xFF00A000u; // each pose one colour, to tell them apart in pixels
constexpr std::uint32_t Pose2 = 0xFF0000A0u;
// Source speed for each slider position at maximum 20.
constexpr std::int32_t SpeedTable[21] = {0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10};

// Writes down only how often it is asked to do what, and where the duck went; it refuses sizes of
// more than a million pixels, as a bitmap that cannot be had. With a target it also draws there.
class CountingSurface : public DrawingSurface, public Presenter {
public:
    explicit CountingSurface(DrawingSurface* drawnInto) : target(drawnInto) {}

    DrawingSurface* target;
    int arcs = 0;
    int pictures = 0;
    int presents = 0;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureX = 0;
    std::int32_t pictureY = 0;

    void forget() { arcs = pictures = presents = 0; }

    bool setSize(std::int32_t width, std::int32_t height) override
    {
        if (target != nullptr)
            return target->setSize(width, height);
        return std::int64_t{width} * height <= 1'000'000;
    }
    void fillRect(const Rect& rect) override
    {
        if (target != nullptr)
            target->fillRect(rect);
    }
    void copyPicture(std::int32_t x, std::int32_t y, const Picture& picture) override
    {
        ++pictures;
        pictureWidth = picture.width;
        pictureX = x;
        pictureY = y;
        if (target != nullptr)
            target->copyPicture(x, y, picture);
    }
    void halfCircle(std::int32_t x, std::int32_t y, std::int32_t r) override
    {
        ++arcs;
        if (target != nullptr)
            target->halfCircle(x, y, r);
    }
    void present() override { ++presents; }
};

using Failure = std::optional<std::string>;

// One run: the composer as the window holds it, the settings last accepted, and the checks.
class Soak {
public:
    explicit Soak(std::uint32_t seed, DrawingSurface* raster = nullptr)
        : surface(raster)
        , composer(surface, solidPicture(DuckWidth1, Pose1), solidPicture(DuckWidth2, Pose2), 490, 338)
        , random(seed)
    {
    }

    CountingSurface surface;
    FrameComposer composer;
    std::mt19937 random;
    std::optional<std::int32_t> position; // the slider position last accepted

    std::int32_t uniform(std::int32_t low, std::int32_t high)
    {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    }

    // The operations of the window, each followed by the checks that hold after it.
    Failure resize(std::int32_t width, std::int32_t height)
    {
        const std::int32_t counter = composer.state().frame;
        surface.forget();
        composer.resizeCycle(width, height, surface);
        const SimulationState& s = composer.state();
        if (s.frame != counter)
            return "a resize changed the frame count";
        if (s.startX != width / 5 || s.lineY != static_cast<std::int32_t>(std::int64_t{height} * 4 / 5))
            return "the source line is not one fifth across and four fifths down";
        if (surface.presents != 1)
            return "a resize did not present exactly once";
        return checkComposition();
    }
    Failure step()
    {
        const std::int32_t counter = composer.state().frame;
        surface.forget();
        composer.stepCycle(surface);
        if (composer.state().frame != wrap32(std::int64_t{counter} + 1))
            return "a step did not count one frame on";
        if (surface.presents != 1)
            return "a step did not present exactly once";
        if (Failure failure = checkSource())
            return failure;
        return checkComposition();
    }
    Failure reset()
    {
        surface.forget();
        composer.resetCycle(surface);
        if (composer.state().frame != 0)
            return "a reset did not go back to frame 0";
        if (Failure failure = checkSource())
            return failure;
        return checkComposition();
    }
    // Options with a random position and a frame-rate text that is often no usable number.
    Failure options()
    {
        const std::int32_t slider = uniform(0, 20);
        char text[16];
        char* end = text;
        switch (uniform(0, 3)) {
        case 0:
            end = std::to_chars(text, text + sizeof text, uniform(-5, 2100)).ptr;
            break;
        case 1:
            *end++ = '$';
            *end++ = "0123456789ABCDEF"[uniform(0, 15)];
            break;
        case 2:
            *end++ = ' ';
            end = std::to_chars(end, text + sizeof text, uniform(1, 20)).ptr;
            break;
        default:
            for (std::int32_t length = uniform(0, 3); length > 0; --length)
                *end++ = static_cast<char>(uniform(0, 255));
            break;
        }
        const OptionsOutcome outcome = applyOptionsRule(slider, 20, std::string_view(text, static_cast<std::size_t>(end - text)));
        if (outcome.accepted) {
            // As the window applies it: all of it or, on an error, nothing.
            applyAcceptedOptions(composer.state(), *outcome.accepted);
            position = slider;
        } else if (outcome.error.empty()) {
            return "neither an outcome nor an error";
        }
        return checkSettings();
    }
    // Jumps the clock, near the 32-bit limit more often than not, so that runs cross it.
    void jump()
    {
        const std::int32_t most = std::numeric_limits<std::int32_t>::max();
        switch (uniform(0, 2)) {
        case 0:
            composer.state().frame = most - uniform(0, 200);
            break;
        case 1:
            composer.state().frame = uniform(-8, 0);
            break;
        default:
            composer.state().frame = uniform(std::numeric_limits<std::int32_t>::min(), most);
            break;
        }
    }

    // sourceX = startX + frame × sourceSpeed, wrapped to 32 bits, after every step and reset.
    Failure checkSource() const
    {
        const SimulationState& s = composer.state();
        if (s.sourceX != wrap32(std::int64_t{s.startX} + std::int64_t{s.frame} * s.sourceSpeed))
            return "sourceX is not startX + frame × sourceSpeed";
        return std::nullopt;
    }
    // The speed is the table's for the last accepted position, or the creation value.
    Failure checkSettings() const
    {
        const SimulationState& s = composer.state();
        const double ratio = position ? *position / 10.0 : 0.2;
        const std::int32_t speed = position ? SpeedTable[*position] : 1;
        if (s.speedRatio != ratio || s.sourceSpeed != speed)
            return "the speed is not the table's";
        if (s.emissionPeriod != 4 || s.waveSpeed != 5 || s.lastWaveFront != 25)
            return "a constant of the model changed";
        return std::nullopt;
    }
    // What the last composition drew: one duck in the pose of the frame's parity, where the
    // source is, and min(c div 4, 25) + 1 wave fronts (none once c div 4 is negative).
    Failure checkComposition() const
    {
        const SimulationState& s = composer.state();
        const std::int32_t c = s.frame;
        if (surface.pictures != 1)
            return "not exactly one duck";
        if (surface.pictureWidth != ((c & 1) != 0 ? DuckWidth1 : DuckWidth2))
            return "the duck's pose does not match the frame's parity";
        const std::int32_t sourceX = wrap32(std::int64_t{s.startX} + std::int64_t{c} * s.sourceSpeed);
        if (surface.pictureX != wrap32(std::int64_t{sourceX} - DuckWidth1) ||
            surface.pictureY != wrap32(std::int64_t{s.lineY} - DuckWidth1 / 2))
            return "the duck is not at the source";
        if (surface.arcs != s.waveFrontCount() || surface.arcs > 26)
            return "the wrong number of wave fronts";
        return checkSettings();
    }
};

QByteArray where(const std::string& failure, std::uint64_t cycle, const SimulationState& s)
{
    return QByteArray::fromStdString(failure) + " at cycle " + QByteArray::number(cycle) + ", frame " +
           QByteArray::number(s.frame) + ", speed " + QByteArray::number(s.sourceSpeed);
}

// Random steps (most cycles), resets, resizes, options and jumps of the clock.
void runOnCountingSurface(std::uint64_t steps)
{
    Soak soak(20240611);
    Failure failure = soak.resize(490, 338);
    std::uint64_t done = 0;
    for (std::uint64_t cycle = 0; done < steps && !failure; ++cycle) {
        const std::int32_t roll = soak.uniform(0, 9999);
        if (roll < 9700) {
            failure = soak.step();
            ++done;
        } else if (roll < 9800) {
            failure = soak.reset();
        } else if (roll < 9900) {
            // Small sizes mostly, now and then one whose bitmap is refused.
            const std::int32_t most = soak.uniform(0, 9) == 0 ? 5000 : 200;
            failure = soak.resize(soak.uniform(0, most), soak.uniform(0, most));
        } else if (roll < 9970) {
            failure = soak.options();
        } else {
            soak.jump();
        }
        if (failure)
            QFAIL(where(*failure, cycle, soak.composer.state()).constData());
    }
    QCOMPARE(done, steps);
}

// Steps, resets and options on the real raster at fixed sizes, one after the other. At 8000 × 8000
// every step clears 256 MB: that size takes a small share of the steps.
void runOnRaster(std::uint64_t steps)
{
    struct Size {
        std::int32_t width;
        std::int32_t height;
        std::uint64_t share; // steps per 1000
    };
    const Size sizes[] = {{0, 0, 330}, {1, 1, 330}, {490, 338, 337}, {8000, 8000, 3}};
    RasterSurface raster;
    Soak soak(4711, &raster);
    std::uint64_t done = 0;
    std::uint64_t cycle = 0;
    for (const Size& size : sizes) {
        Failure failure = soak.resize(size.width, size.height);
        const std::uint64_t share = std::max<std::uint64_t>(steps * size.share / 1000, 2);
        for (std::uint64_t i = 0; i < share && !failure; ++i, ++cycle) {
            const std::int32_t roll = soak.uniform(0, 99);
            if (roll < 96) {
                failure = soak.step();
                ++done;
            } else if (roll < 98) {
                failure = soak.reset();
            } else {
                failure = soak.options();
            }
            if (failure)
                break;
            if (raster.width() != size.width || raster.height() != size.height) {
                failure = "the bitmap is not the client's size";
                break;
            }
            // Below the source's line only the duck is drawn: the colour of its pose, where the
            // last composition put it inside the bitmap.
            const std::int64_t x = std::int64_t{soak.surface.pictureX} + DuckWidth1 / 2;
            const std::int64_t y = std::int64_t{soak.surface.pictureY} + DuckWidth1 / 2 + 10;
            if (x >= 0 && y >= 0 && x < raster.width() && y < raster.height()) {
                const std::uint32_t pose = soak.surface.pictureWidth == DuckWidth1 ? Pose1 : Pose2;
                if (raster.pixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) != pose)
                    failure = "the bitmap does not show the duck's pose";
            }
        }
        if (failure)
            QFAIL(where(*failure, cycle, soak.composer.state()).constData());
    }
    QVERIFY(done >= steps * 9 / 10);
}

} // namespace

// Some memory is taken once for the life of the process: the C++ runtime keeps its unwinding caches
// from the first exception thrown (a rejected frame rate throws inside the options rule), and glibc
// counts some bookkeeping as in use when its heap first grows. A short run before the measured
// one, and a text of each kind the rule rejects, take all of it.
void warmUp()
{
    for (const char* rejected : {"not a number", "0", "-5"})
        applyOptionsRule(5, 20, rejected);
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
void runKeepsTheHeap(void (*run)(std::uint64_t), std::uint64_t warmUpSteps, std::uint64_t steps)
{
    warmUp();
    run(warmUpSteps);
    if (QTest::currentTestFailed())
        return;
    const std::uint64_t heapBefore = liveHeapBytes();
    run(steps);
    if (QTest::currentTestFailed())
        return;
    const std::uint64_t heapAfter = liveHeapBytes();
    qInfo("%llu steps; live heap %llu bytes before, %llu after", static_cast<unsigned long long>(steps),
          static_cast<unsigned long long>(heapBefore), static_cast<unsigned long long>(heapAfter));
    QCOMPARE(heapAfter, heapBefore);
}

} // namespace

void TestSoak::countingSurface()
{
    runKeepsTheHeap(runOnCountingSurface, 1000, stepsFromEnvironment("DOPPLER_SOAK_STEPS", 1'000'000));
}

void TestSoak::counterWrapsWithoutUndefinedBehaviour()
{
    // Across 2^31 - 1 at every speed; UndefinedBehaviorSanitizer stops the test at any overflow.
    RasterSurface raster;
    for (std::int32_t position = 0; position <= 20; ++position) {
        Soak soak(static_cast<std::uint32_t>(position), &raster);
        Failure failure = soak.resize(490, 338);
        setSliderSpeed(soak.composer.state(), position);
        soak.position = position;
        soak.composer.state().frame = std::numeric_limits<std::int32_t>::max() - 10;
        for (int i = 0; i < 20 && !failure; ++i)
            failure = soak.step();
        if (failure)
            QFAIL(where(*failure, 0, soak.composer.state()).constData());
        QCOMPARE(soak.composer.state().frame, std::numeric_limits<std::int32_t>::min() + 9);
        // The last frame, -2^31 + 9, is odd and negative: the first pose.
        QCOMPARE(soak.surface.pictureWidth, DuckWidth1);
    }
}

void TestSoak::rasterAtFixedSizes()
{
    runKeepsTheHeap(runOnRaster, 100, stepsFromEnvironment("DOPPLER_SOAK_RASTER_STEPS", 10'000));
}

QTEST_APPLESS_MAIN(TestSoak)
#include "tst_soak.moc"
