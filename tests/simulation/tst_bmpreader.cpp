// The bitmap reader: the program's two duck pictures read as an image library reads them, and
// files that are cut short, lie about their sizes or use a format the program has no use for.
#include <QImage>
#include <QTest>

#include <cstring>
#include <vector>

#include "bmpreader.h"
#include "duckscene.h"

using namespace doppler;

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// A 3 × 2 bitmap of the given depth: pixel (x, y) has red 10x + y + 1, green 2, blue 3; with a
// palette, index 2x + y picks that colour and index 255 lies past the palette's 8 entries.
std::vector<std::uint8_t> smallBitmap(std::uint16_t bits, bool topDown = false)
{
    const std::size_t paletteSize = bits == 8 ? 8 * 4 : 0;
    const std::size_t stride = (3 * bits + 31) / 32 * 4;
    const std::size_t offset = 14 + 40 + paletteSize;
    std::vector<std::uint8_t> bytes(offset + stride * 2, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    put32(bytes, 10, static_cast<std::uint32_t>(offset));
    put32(bytes, 14, 40);
    put32(bytes, 18, 3);
    put32(bytes, 22, topDown ? static_cast<std::uint32_t>(-2) : 2u);
    put16(bytes, 26, 1);
    put16(bytes, 28, bits);
    put32(bytes, 46, bits == 8 ? 8 : 0);
    for (std::uint32_t x = 0; x < 3; ++x)
        for (std::uint32_t y = 0; y < 2; ++y) {
            const std::uint8_t red = static_cast<std::uint8_t>(10 * x + y + 1);
            const std::size_t row = topDown ? y : 1 - y;
            std::uint8_t* pixel = &bytes[offset + row * stride + x * (bits == 8 ? 1 : bits / 8u)];
            if (bits == 8) {
                const std::size_t index = 2 * x + y;
                *pixel = x == 2 && y == 1 ? 255 : static_cast<std::uint8_t>(index);
                if (index < 8) {
                    bytes[54 + index * 4] = 3;
                    bytes[54 + index * 4 + 1] = 2;
                    bytes[54 + index * 4 + 2] = red;
                }
            } else {
                pixel[0] = 3;
                pixel[1] = 2;
                pixel[2] = red;
            }
        }
    return bytes;
}

} // namespace

class TestBmpReader : public QObject {
    Q_OBJECT
private slots:
    void duckPicturesAsAnImageLibraryReadsThem();
    void depthsAndDirections_data();
    void depthsAndDirections();
    void paletteSizeLeftOut();
    void largestSide_data();
    void largestSide();
    void hostileFiles_data();
    void hostileFiles();
};

void TestBmpReader::duckPicturesAsAnImageLibraryReadsThem()
{
    for (const int pose : {1, 2}) {
        const Picture picture = duckPose(pose);
        const QImage image = QImage(QStringLiteral(DOPPLER_SOURCE_DIR "/resources/pictures/BITMAP_%1.bmp").arg(pose))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.width, 37 + pose);
        QCOMPARE(picture.height, 37 + pose);
        QCOMPARE(image.size(), QSize(picture.width, picture.height));
        for (int y = 0; y < image.height(); ++y)
            QVERIFY(std::memcmp(image.constScanLine(y), &picture.pixels[static_cast<std::size_t>(y * picture.width)],
                                static_cast<std::size_t>(picture.width) * 4) == 0);
        // White all round the bird, which covers columns 3 and beyond.
        QCOMPARE(picture.pixels.front(), 0xFFFFFFFFu);
    }
}

void TestBmpReader::depthsAndDirections_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("topDown");
    QTest::newRow("8 bits, bottom-up") << 8 << false;
    QTest::newRow("8 bits, top-down") << 8 << true;
    QTest::newRow("24 bits, rows padded") << 24 << false;
    QTest::newRow("32 bits, top-down") << 32 << true;
}

void TestBmpReader::depthsAndDirections()
{
    QFETCH(int, bits);
    QFETCH(bool, topDown);
    const std::vector<std::uint8_t> bytes = smallBitmap(static_cast<std::uint16_t>(bits), topDown);
    const Picture picture = readBmp(bytes.data(), bytes.size());
    QCOMPARE(picture.width, 3);
    QCOMPARE(picture.height, 2);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x) {
            const bool pastPalette = bits == 8 && x == 2 && y == 1;
            const std::uint32_t expected = pastPalette ? 0xFF000000u : 0xFF000203u | (10 * x + y + 1) << 16;
            QCOMPARE(picture.pixels[y * 3 + x], expected);
        }
}

// A palette of 8-bit pixels given as 0 entries has all 256.
void TestBmpReader::paletteSizeLeftOut()
{
    std::vector<std::uint8_t> bytes = smallBitmap(8);
    const std::size_t pixels = 14 + 40 + 8 * 4;
    // Room for 248 more entries between the palette and the pixels, black but for the last.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pixels), 248 * 4, 0);
    bytes.at(pixels + 247 * 4 + 2) = 0x77; // entry 255's red
    put32(bytes, 10, static_cast<std::uint32_t>(pixels + 248 * 4));
    put32(bytes, 46, 0);
    const Picture picture = readBmp(bytes.data(), bytes.size());
    QCOMPARE(picture.width, 3);
    QCOMPARE(picture.pixels[5], 0xFF770000u); // index 255, inside the palette now
    QCOMPARE(picture.pixels[0], 0xFF010203u);
}

void TestBmpReader::largestSide_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("read");
    QTest::newRow("16384 wide, the most") << 16384 << true;
    QTest::newRow("16385 wide") << 16385 << false;
}

void TestBmpReader::largestSide()
{
    QFETCH(int, width);
    QFETCH(bool, read);
    // One row of 24-bit pixels.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(54 + stride, 0x40);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, 1);
    put16(bytes, 26, 1);
    put16(bytes, 28, 24);
    put32(bytes, 30, 0);
    put32(bytes, 46, 0);
    const Picture picture = readBmp(bytes.data(), bytes.size());
    QCOMPARE(picture.width, read ? width : 0);
    QCOMPARE(picture.pixels.size(), read ? static_cast<std::size_t>(width) : std::size_t{0});
}

void TestBmpReader::hostileFiles_data()
{
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    const std::vector<std::uint8_t> good = smallBitmap(8);
    const auto with = [&good](std::size_t at, std::uint32_t value, bool sixteen = false) {
        std::vector<std::uint8_t> bytes = good;
        sixteen ? put16(bytes, at, static_cast<std::uint16_t>(value)) : put32(bytes, at, value);
        return bytes;
    };
    QTest::newRow("empty") << std::vector<std::uint8_t>();
    QTest::newRow("headers cut short") << std::vector<std::uint8_t>(good.begin(), good.begin() + 53);
    QTest::newRow("last row cut short") << std::vector<std::uint8_t>(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> notBm = good;
    notBm[1] = 'A';
    QTest::newRow("not BM") << notBm;
    QTest::newRow("compressed") << with(30, 1);
    QTest::newRow("16 bits a pixel") << with(28, 16, true);
    QTest::newRow("no width") << with(18, 0);
    QTest::newRow("negative width") << with(18, static_cast<std::uint32_t>(-3));
    QTest::newRow("no height") << with(22, 0);
    QTest::newRow("tallest negative height") << with(22, 0x80000000u);
    QTest::newRow("a billion pixels wide") << with(18, 1u << 30);
    QTest::newRow("pixels said to start past the end") << with(10, 0xFFFFFFF0u);
    QTest::newRow("pixels said to start inside the palette") << with(10, 60);
    QTest::newRow("header said to be huge") << with(14, 0xFFFFFFF0u);
    QTest::newRow("header said to be short") << with(14, 12);
    QTest::newRow("palette of 2^32 - 1 entries") << with(46, 0xFFFFFFFFu);
    QTest::newRow("palette past 256 entries") << with(46, 257);
}

void TestBmpReader::hostileFiles()
{
    QFETCH(std::vector<std::uint8_t>, bytes);
    const Picture picture = readBmp(bytes.data(), bytes.size());
    QVERIFY(picture.isEmpty());
    QVERIFY(picture.pixels.empty());
}

QTEST_APPLESS_MAIN(TestBmpReader)
#include "tst_bmpreader.moc"
