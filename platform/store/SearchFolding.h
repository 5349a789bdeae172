#pragma once
// The folding behind "contains, ignoring case and diacritics": the text decomposed (Unicode NFD),
// without its non-spacing marks, then case-folded. "Élan" and "élan" fold to "elan", "Résumé" to
// "resume", "STRASSE" to "strasse"; letters without a decomposition ("ø", "ł") stay as they are.
// A text contains a word ignoring case and diacritics when the folded text contains the folded word.
// A null text folds to a null text.
#include <QString>

QString foldedForSearch(const QString &text);
