/*
 * Makes a typed name usable as a path component by replacing separators, trimming blanks and
 * leading dots, and then cutting to a byte limit at a grapheme boundary.
 */
#include "FileNameCleaner.h"

#include <QTextBoundaryFinder>

namespace FileNameCleaner {

namespace {

// The longest prefix of text that is whole graphemes and at most maxBytes of UTF-8.
QString cutToBytes(const QString &text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        // Boundaries count UTF-16 units but the limit counts bytes, so each grapheme is encoded to
        // measure it: with maxBytes 3, "éé" at two bytes each keeps one.
        const qsizetype size = text.mid(start, end - start).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        kept = end;
        start = end;
    }
    return text.left(kept);
}

}  // namespace

QString cleanedName(const QString &name, int maxBytes)
{
    QString cleaned = name;
    cleaned.replace(QLatin1Char('/'), QLatin1Char('-'));
    cleaned.replace(QChar(u'\0'), QLatin1Char('-'));
    cleaned = cleaned.trimmed();
    qsizetype dots = 0;
    while (dots < cleaned.size() && cleaned.at(dots) == QLatin1Char('.'))
        ++dots;
    cleaned = cleaned.mid(dots).trimmed();
    // The cut can leave a blank at the end, hence another trim.
    cleaned = cutToBytes(cleaned, qMax(0, maxBytes)).trimmed();
    return cleaned;
}

}  // namespace FileNameCleaner
