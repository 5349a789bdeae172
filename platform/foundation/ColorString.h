#pragma once
// The text form of a colour that kit files and the kit library store keep: four numbers, red, green,
// blue and alpha, each from 0 to 1, separated by single blanks and written in the C locale with at most
// four decimals and no trailing zeros: opaque red is "1 0 0 1", a half-transparent grey
// "0.5 0.5 0.5 0.5".
//
// Writing converts the colour to RGB first and clamps components outside 0 to 1 (extended RGB). An
// invalid colour has no text form: the answer is the empty text.
//
// Reading takes three or four plain decimal numbers (alpha 1 when there are three), each from 0 to 1
// with at most four decimals, separated by single blanks; anything else answers an invalid colour.
// So a text that reads reads back, after writing, to the same colour and the same text.
#include <QColor>
#include <QString>

QString veltraneStringRepresentation(const QColor &color);
QColor colorFromVeltraneStringRepresentation(const QString &text);
