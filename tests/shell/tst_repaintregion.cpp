// The rectangles the scene repaints for a frame's changed parts: in logical pixels at the window's
// scale, and joined where the gaps between them cost less than the extra rectangles.
#include <QTest>

#include <vector>

#include "repaintregion.h"

Q_DECLARE_METATYPE(std::vector<doppler::Rect>)

class TestRepaintRegion : public QObject {
    Q_OBJECT

private slots:
    void region_data()
    {
        // Changed parts in device pixels (left, top, right, bottom), the scale, the rectangles repainted.
        QTest::addColumn<std::vector<doppler::Rect>>("changed");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QList<QRect>>("repainted");
        QTest::newRow("nothing changed") << std::vector<doppler::Rect>{} << 1.0 << QList<QRect>{};
        QTest::newRow("one part at scale 1") << std::vector<doppler::Rect>{{10, 20, 30, 25}} << 1.0
                                             << QList<QRect>{QRect(10, 20, 20, 5)};
        // Device pixels 1 to 3 straddle logical pixels 0 to 2 at 1.25.
        QTest::newRow("a straddling part at 1.25 takes both logical pixels")
            << std::vector<doppler::Rect>{{1, 1, 3, 3}} << 1.25 << QList<QRect>{QRect(0, 0, 3, 3)};
        QTest::newRow("at 2, half the device pixels") << std::vector<doppler::Rect>{{10, 20, 31, 40}} << 2.0
                                                      << QList<QRect>{QRect(5, 10, 11, 10)};
        // Bands of rows one above the other, as the fronts' at 4K: the gaps are small.
        QTest::newRow("bands close together are one rectangle")
            << std::vector<doppler::Rect>{{100, 0, 900, 64}, {120, 64, 880, 128}, {100, 128, 900, 192}} << 1.0
            << QList<QRect>{QRect(100, 0, 800, 192)};
        // Two corners of a large scene: joined, they would copy nearly all of it.
        QTest::newRow("parts far apart stay apart")
            << std::vector<doppler::Rect>{{0, 0, 100, 100}, {3000, 2000, 3100, 2100}} << 1.0
            << QList<QRect>{QRect(0, 0, 100, 100), QRect(3000, 2000, 100, 100)};
        // Two pixels in a bounding box of 118 × 339 = 40 002: a gap of 40 000, what one rectangle costs.
        QTest::newRow("a gap of exactly one rectangle's cost is joined")
            << std::vector<doppler::Rect>{{0, 0, 1, 1}, {117, 338, 118, 339}} << 1.0 << QList<QRect>{QRect(0, 0, 118, 339)};
        // Three pixels in 73 × 548 = 40 004: a gap of 40 001.
        QTest::newRow("one pixel more is not")
            << std::vector<doppler::Rect>{{0, 0, 1, 1}, {72, 546, 73, 548}} << 1.0
            << QList<QRect>{QRect(0, 0, 1, 1), QRect(72, 546, 1, 2)};
    }

    void region()
    {
        QFETCH(std::vector<doppler::Rect>, changed);
        QFETCH(qreal, ratio);
        QFETCH(QList<QRect>, repainted);
        const QRegion region = repaintRegion(changed, ratio);
        QCOMPARE(QList<QRect>(region.begin(), region.end()), repainted);
    }
};

QTEST_MAIN(TestRepaintRegion)
#include "tst_repaintregion.moc"
