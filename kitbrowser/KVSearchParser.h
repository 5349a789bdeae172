#pragma once
// Turning a search field's text into the words the queries look for.
//
// - A text that begins with a double quote and is longer than one character is one phrase: the text
//   without that quote and without a closing quote at its end. An empty phrase is no word at all.
// - Otherwise the text is split at blanks (any white space) and commas. In the graphics modes a piece
//   whose capitalised form ("rEd" → "Red") is one of the 16 localised colour names is a colour, not a
//   word: it becomes the chosen colour when none is chosen yet (the navigation colour of mode 18
//   stays), and is dropped otherwise. Every other non-empty piece is a word, in order.
// - Exactly two words of which the first is "letter" (ignoring case) and the second one character
//   ("letter b") become one word, both joined by a blank: the alphabet letter as a phrase.
//
// The words go to the store as bound values: quotes, backslashes, "%" and "_" mean themselves.
#include <QString>
#include <QStringList>

namespace KVSearchParser {

struct Parsed {
    QStringList words;
    QString color;  // the colour this text chose; empty when it chose none
};

// colorNames: the localised colour names; colorChosen: a colour is already chosen.
Parsed parse(const QString &text, bool graphicsMode, const QStringList &colorNames, bool colorChosen);

// The platform's capitalised form: the first letter of every word upper case, the others lower.
QString capitalized(const QString &text);

}  // namespace KVSearchParser
