// The page's frame copy: the bitmap's pixels as the canvas takes them (R, G, B, A bytes, opaque),
// converted only where the frame changed, and the parts the page puts on the canvas, all of it
// past 64 of them.
#include <QTest>

#include <cstring>
#include <vector>

#include "pageframe.h"
#include "rastersurface.h"

using doppler::Rect;

namespace {

// A bitmap of w × h pixels, each a colour of its own (its index in the red and blue bytes).
doppler::RasterSurface numbered(std::int32_t width, std::int32_t height, std::uint32_t alpha = 0xFF000000u)
{
    doppler::RasterSurface raster;
    raster.setSize(width, height);
    doppler::Picture picture{width, height, {}};
    for (std::uint32_t i = 0; i < std::uint32_t(width * height); ++i)
        picture.pixels.push_back(alpha | (i & 0xFFu) << 16 | 0x00A500u | ((255u - i) & 0xFFu));
    raster.copyPicture(0, 0, picture);
    return raster;
}

std::vector<std::int32_t> flat(std::span<const std::int32_t> parts)
{
    return {parts.begin(), parts.end()};
}

// The canvas's bytes of pixel i as the copy holds them.
std::array<std::uint8_t, 4> bytesAt(const PageFrame& frame, std::size_t i)
{
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), frame.pixels() + i, 4);
    return bytes;
}

} // namespace

class TestPageFrame : public QObject {
    Q_OBJECT
private slots:
    void pixelsAsTheCanvasTakesThem_data();
    void pixelsAsTheCanvasTakesThem();
    void partsToPutOnTheCanvas_data();
    void partsToPutOnTheCanvas();
    void onlyChangedPartsAreConverted();
};

void TestPageFrame::pixelsAsTheCanvasTakesThem_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint>("alpha");
    // Odd widths put rows at odd pixels, where the conversion starts and ends one pixel at a time.
    QTest::newRow("even width") << 4 << 3 << 0xFF000000u;
    QTest::newRow("odd width") << 5 << 3 << 0xFF000000u;
    QTest::newRow("one pixel") << 1 << 1 << 0xFF000000u;
    QTest::newRow("transparent pixels shown opaque") << 3 << 2 << 0x00000000u;
}

void TestPageFrame::pixelsAsTheCanvasTakesThem()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(uint, alpha);
    const doppler::RasterSurface raster = numbered(width, height, alpha);
    PageFrame frame;
    frame.present(raster, std::nullopt);
    QCOMPARE(frame.width(), width);
    QCOMPARE(frame.height(), height);
    for (std::size_t i = 0; i < std::size_t(width * height); ++i) {
        const std::uint32_t pixel = raster.pixels()[i];
        const std::array<std::uint8_t, 4> expected{std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel),
                                                   0xFF};
        QCOMPARE(bytesAt(frame, i), expected);
    }
}

void TestPageFrame::partsToPutOnTheCanvas_data()
{
    QTest::addColumn<int>("parts");             // small parts in one present after the first take
    QTest::addColumn<bool>("wholePart");        // and one part that is the whole frame
    QTest::addColumn<std::vector<std::int32_t>>("taken");
    QTest::newRow("nothing changed: nothing to put") << 0 << false << std::vector<std::int32_t>{};
    QTest::newRow("one part") << 1 << false << std::vector<std::int32_t>{0, 0, 1, 1};
    QTest::newRow("two parts, in order") << 2 << false << std::vector<std::int32_t>{0, 0, 1, 1, 1, 0, 2, 1};
    QTest::newRow("a part that is the whole frame: all of it") << 1 << true << std::vector<std::int32_t>{0, 0, 80, 40};
}

void TestPageFrame::partsToPutOnTheCanvas()
{
    QFETCH(int, parts);
    QFETCH(bool, wholePart);
    QFETCH(std::vector<std::int32_t>, taken);
    const doppler::RasterSurface raster = numbered(80, 40);
    PageFrame frame;
    frame.present(raster, std::nullopt);
    // The first frame, and a new size, put all of it; once only.
    QCOMPARE(flat(frame.takeParts()), (std::vector<std::int32_t>{0, 0, 80, 40}));
    QVERIFY(frame.takeParts().empty());
    std::vector<Rect> changed;
    for (int i = 0; i < parts; ++i)
        changed.push_back(Rect{i, 0, i + 1, 1});
    if (wholePart)
        changed.push_back(Rect{0, 0, 80, 40});
    frame.present(raster, changed);
    QCOMPARE(flat(frame.takeParts()), taken);
}

void TestPageFrame::onlyChangedPartsAreConverted()
{
    doppler::RasterSurface raster = numbered(80, 40);
    PageFrame frame;
    frame.present(raster, std::nullopt);
    frame.takeParts();
    const std::array<std::uint8_t, 4> before = bytesAt(frame, 80 * 10 + 10);
    // The bitmap changes in two places; only one is said to have changed.
    raster.fillRect(Rect{0, 0, 80, 40});
    const std::vector<Rect> changed{Rect{0, 0, 5, 2}};
    frame.present(raster, changed);
    QCOMPARE(bytesAt(frame, 0), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    QCOMPARE(bytesAt(frame, 80 * 10 + 10), before);
    // A part no pixel wide, starting at an odd pixel, converts nothing.
    const std::array<std::uint8_t, 4> odd = bytesAt(frame, 80 * 3 + 5);
    frame.present(raster, std::vector<Rect>{Rect{5, 3, 5, 4}});
    QCOMPARE(bytesAt(frame, 80 * 3 + 5), odd);
    QCOMPARE(frame.takeParts().size(), std::size_t{8});
    // Parts gather until the page takes them; past 64 of them, all of it.
    std::vector<Rect> many;
    for (std::int32_t i = 0; i < 64; ++i)
        many.push_back(Rect{i, 5, i + 1, 6});
    frame.present(raster, many);
    QCOMPARE(frame.takeParts().size(), std::size_t{4 * 64});
    many.push_back(Rect{63, 5, 64, 6});
    frame.present(raster, many);
    frame.present(raster, std::span<const Rect>(many.data(), 1));
    QCOMPARE(flat(frame.takeParts()), (std::vector<std::int32_t>{0, 0, 80, 40}));
    // A new size converts all of it again.
    doppler::RasterSurface smaller = numbered(7, 3);
    frame.present(smaller, std::span<const Rect>(changed));
    QCOMPARE(frame.width(), 7);
    QCOMPARE(bytesAt(frame, 20)[0], std::uint8_t(20));
    QCOMPARE(flat(frame.takeParts()), (std::vector<std::int32_t>{0, 0, 7, 3}));
}

QTEST_APPLESS_MAIN(TestPageFrame)
#include "tst_pageframe.moc"
