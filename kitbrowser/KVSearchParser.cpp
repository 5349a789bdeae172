/*
 * Splits the text in one pass, collecting characters in a piece that is filed as a word or a
 * colour at each separator and once more at the end. A quoted phrase returns before that pass, so
 * a colour name in quotes is searched for as a word.
 */
#include "KVSearchParser.h"

namespace KVSearchParser {

QString capitalized(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool startOfWord = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            startOfWord = true;
            result.append(c);
        } else {
            result.append(startOfWord ? c.toUpper() : c.toLower());
            startOfWord = false;
        }
    }
    return result;
}

Parsed parse(const QString &text, bool graphicsMode, const QStringList &colorNames, bool colorChosen)
{
    Parsed parsed;
    const QChar quote(QLatin1Char('"'));
    // A lone quote fails the length test and goes through the split below as an ordinary word.
    if (text.startsWith(quote) && text.size() > 1) {
        QString phrase = text.mid(1);
        if (phrase.endsWith(quote))
            phrase.chop(1);
        if (!phrase.isEmpty())
            parsed.words.append(phrase);
        return parsed;
    }
    QString piece;
    auto finish = [&] {
        if (piece.isEmpty())
            return;
        if (graphicsMode && colorNames.contains(capitalized(piece))) {
            if (!colorChosen && parsed.color.isEmpty())
                parsed.color = capitalized(piece);
        } else {
            parsed.words.append(piece);
        }
        piece.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char(','))
            finish();
        else
            piece.append(c);
    }
    finish();
    // Tested after the colours are taken out, so "red letter b" in a graphics mode gives the
    // colour Red and the one word "letter b".
    if (parsed.words.size() == 2 && parsed.words[0].compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0
        && parsed.words[1].size() == 1)
        parsed.words = QStringList{parsed.words[0] + QLatin1Char(' ') + parsed.words[1]};
    return parsed;
}

}  // namespace KVSearchParser
