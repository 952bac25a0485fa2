// The typed text as the error message quotes it: shortened at grapheme boundaries, else between
// code points, and kept inside its isolate; in UTF-16 and in UTF-8.
#include <QTest>

#include <string>
#include <vector>

#include "quotedtext.h"

using namespace doppler;

namespace {

std::u16string repeated(std::u16string_view piece, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Every offset a boundary: what a platform says of plain text.
std::vector<std::size_t> everyOffset(std::size_t size)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i <= size; ++i)
        offsets.push_back(i);
    return offsets;
}

// Every code point a cluster of its own.
std::vector<std::size_t> codePoints(std::u16string_view text)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (text[i] & 0xFC00) != 0xDC00)
            offsets.push_back(i);
    }
    return offsets;
}

QString shown(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

class TestQuotedText : public QObject {
    Q_OBJECT
private slots:
    void shortening_data();
    void shortening();
    void isolation_data();
    void isolation();
    void utf8RoundTrip();
};

void TestQuotedText::shortening_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("boundaries"); // empty: every offset
    QTest::addColumn<QString>("quoted");

    const QString a80 = QString(80, u'a');
    QTest::newRow("80 units: whole") << a80 << QList<int>{} << a80;
    const QString digits = QString(40, u'1') + QString(41, u'2');
    QTest::newRow("81 units: 32 at each end") << digits << QList<int>{}
                                              << QString(32, u'1') + u'\u2026' + QString(32, u'2');
    // A base letter with a combining mark at units 31-32: the beginning stops before it, the end
    // starts after the cluster that the limit falls in.
    QString combining = QString(31, u'x') + QStringLiteral("e\u0301") + QString(60, u'y');
    QList<int> clusters;
    for (int i = 0; i <= combining.size(); ++i) {
        if (i != 32)
            clusters << i;
    }
    QTest::newRow("a cluster across the cut stays whole")
        << combining << clusters << QString(31, u'x') + u'\u2026' + QString(32, u'y');
    // Surrogate pairs with no boundary given near the cut: cut between code points.
    const QString emoji = QString(31, u'x') + QStringLiteral("\U0001F986") + QString(30, u'y') + QStringLiteral("\U0001F986")
        + QString(31, u'z');
    QTest::newRow("no boundaries: never inside a pair")
        << emoji << QList<int>{0, int(emoji.size())} << QString(31, u'x') + u'\u2026' + QString(31, u'z');
}

void TestQuotedText::shortening()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, boundaries);
    QFETCH(QString, quoted);
    std::vector<std::size_t> offsets(boundaries.begin(), boundaries.end());
    if (offsets.empty())
        offsets = everyOffset(static_cast<std::size_t>(typed.size()));
    QCOMPARE(shown(quotedText(typed.toStdU16String(), offsets)), quoted);
}

void TestQuotedText::isolation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("line breaks show as spaces, tabs stay") << "a\nb\r\u2028c\u2029d\u0085e\tf" << "a b  c d e\tf";
    QTest::newRow("a pop that would close the quote is dropped") << "a\u2069b" << "ab";
    QTest::newRow("isolates left open are closed") << "\u2067abc\u2066d" << "\u2067abc\u2066d\u2069\u2069";
    QTest::newRow("balanced isolates stay") << "\u2068x\u2069\u2069" << "\u2068x\u2069";
    QTest::newRow("embeddings and marks are kept") << "\u202Eab\u200F" << "\u202Eab\u200F";
}

void TestQuotedText::isolation()
{
    QFETCH(QString, typed);
    QFETCH(QString, quoted);
    const std::u16string text = typed.toStdU16String();
    QCOMPARE(shown(quotedText(text, everyOffset(text.size()))), quoted);
}

void TestQuotedText::utf8RoundTrip()
{
    // Japanese, a pair and a long text cut in UTF-16 units, through the UTF-8 form the page uses.
    // The first and the last code points past the basic plane, and one in between.
    const std::u16string text = repeated(u"あ\U0001F986", 20) + u"\U00010000\U000E0041\U0010FFFD" + repeated(u"い", 30);
    const std::u16string expected = quotedText(text, codePoints(text));
    QVERIFY(expected.size() < text.size());
    QCOMPARE(QString::fromStdString(quotedText(QString::fromStdU16String(text).toStdString(), codePoints(text))),
             shown(expected));
    const std::u16string whole = u"\U00010000\U000E0041\U0010FFFD";
    QCOMPARE(QString::fromStdString(quotedText(QString::fromStdU16String(whole).toStdString(), codePoints(whole))),
             shown(whole));
    // Bytes that are no UTF-8 each stand for one replacement character.
    QCOMPARE(QString::fromStdString(quotedText(std::string("a\xFF\xC0\xAF" "b"), std::vector<std::size_t>{})),
             QStringLiteral("a\uFFFD\uFFFD\uFFFDb"));
    QCOMPARE(QString::fromStdString(quotedText(std::string("\xED\xA0\x80"), std::vector<std::size_t>{})),
             QStringLiteral("\uFFFD\uFFFD\uFFFD"));
}

QTEST_APPLESS_MAIN(TestQuotedText)
#include "tst_quotedtext.moc"
