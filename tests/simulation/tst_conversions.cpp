#include <QTest>
#include "conversions.h"
class TestConversions : public QObject { Q_OBJECT private slots: void smoke() { QCOMPARE(doppler::FloatToStr(0.2), std::string("0.2")); } };
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
