// Quoting the user's text: shortened at character boundaries, isolated with balanced isolates.
#include "quotedtext.h"

#include <QTextBoundaryFinder>

namespace {

// A longer text keeps this many UTF-16 units at each end: a line or two in any message box.
constexpr qsizetype KeptAtEachEnd = 32;
constexpr qsizetype LongestQuoted = 2 * KeptAtEachEnd + 16;

constexpr char16_t Ellipsis = u'\u2026';
constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t LeftToRightIsolate = u'\u2066';
constexpr char16_t RightToLeftIsolate = u'\u2067';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

// The end of the beginning that is kept: a grapheme boundary at or before `limit`, else a code
// point boundary (a single cluster may be longer than the whole quote).
qsizetype headEnd(const QString& text, qsizetype limit)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    const qsizetype boundary = graphemes.isAtBoundary() ? limit : graphemes.toPreviousBoundary();
    if (boundary > 0)
        return boundary;
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// The start of the end that is kept: a grapheme boundary at or after `limit`, else a code point
// boundary.
qsizetype tailStart(const QString& text, qsizetype limit)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    const qsizetype boundary = graphemes.isAtBoundary() ? limit : graphemes.toNextBoundary();
    if (boundary > 0 && boundary < text.size())
        return boundary;
    return text.at(limit).isLowSurrogate() ? limit + 1 : limit;
}

QString shortened(const QString& text)
{
    if (text.size() <= LongestQuoted)
        return text;
    const qsizetype head = headEnd(text, KeptAtEachEnd);
    const qsizetype tail = tailStart(text, text.size() - KeptAtEachEnd);
    return text.left(head) + QChar(Ellipsis) + text.mid(tail);
}

// What breaks a line in a message box shows as a space, as the one-line edit box showed it.
bool breaksLine(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c == u'\u0085' || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// The text inside one isolate: a pop that would close it early is dropped, and isolates the text
// opens and leaves open are closed before it ends.
QString isolated(const QString& text)
{
    QString isolated;
    isolated.reserve(text.size() + 2);
    isolated += QChar(FirstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        if (c == FirstStrongIsolate || c == LeftToRightIsolate || c == RightToLeftIsolate) {
            ++open;
        } else if (c == PopDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        isolated += breaksLine(c) ? QChar(u' ') : c;
    }
    isolated += QString(open, QChar(PopDirectionalIsolate));
    isolated += QChar(PopDirectionalIsolate);
    return isolated;
}

} // namespace

QString withTextQuoted(const QString& before, const QString& typed, const QString& after)
{
    return before + isolated(shortened(typed)) + after;
}
