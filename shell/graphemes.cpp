// Grapheme cluster boundaries as Qt finds them.
#include "graphemes.h"

#include <QString>
#include <QTextBoundaryFinder>

std::vector<std::size_t> Graphemes::graphemeBoundaries(std::u16string_view text) const
{
    // Borrows the caller's characters without copying, so this string must not outlive text.
    const QString string = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    std::vector<std::size_t> offsets;
    // Offsets count UTF-16 units and include both ends: e, U+0301, x gives 0, 2, 3. Past the end
    // the finder returns -1.
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        offsets.push_back(static_cast<std::size_t>(at));
    return offsets;
}
