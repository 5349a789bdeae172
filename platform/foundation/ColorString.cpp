/*
 * Turns a colour into a short text of decimal numbers and back. Writing formats each channel
 * through one helper; reading splits the text at blanks and hands the pieces to a strict parser,
 * where one bad piece makes the whole colour invalid. The two directions share no state.
 */
#include "ColorString.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QString component(double value)
{
    // Clamping also bounds the length of the text: the longest result is six characters, as in
    // "1.0000", which fits the buffer with its terminator.
    value = std::clamp(value, 0.0, 1.0);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);  // digits and a point, whatever the locale
    // "%.4f" follows the C library's locale; make sure the decimal separator is a point.
    for (char *p = buffer; *p; ++p)
        if (*p == ',')
            *p = '.';
    QString text = QString::fromLatin1(buffer);
    // The point stops this loop, so a zero before it survives: "0.5000" becomes "0.5", and
    // "0.0000" becomes "0." here and "0" below.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// A plain decimal number: digits with at most one point and four decimals, no sign, no exponent.
bool readComponent(const QString &text, double *value)
{
    if (text.isEmpty() || text.size() > 32)
        return false;
    bool seenPoint = false, seenDigit = false;
    int decimals = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            if (seenPoint && ++decimals > 4)
                return false;
        } else {
            return false;
        }
    }
    // A lone point gets through the loop without a digit.
    if (!seenDigit)
        return false;
    bool ok = false;
    const double number = QStringView(text).toDouble(&ok);  // QStringView parses in the C locale
    if (!ok || !std::isfinite(number) || number < 0.0 || number > 1.0)
        return false;
    *value = number;
    return true;
}

}  // namespace

QString veltraneStringRepresentation(const QColor &color)
{
    if (!color.isValid())
        return QString();
    const QColor rgb = color.spec() == QColor::Rgb ? color : color.toRgb();
    float r = 0, g = 0, b = 0, a = 0;
    rgb.getRgbF(&r, &g, &b, &a);
    return component(r) + QLatin1Char(' ') + component(g) + QLatin1Char(' ') + component(b) + QLatin1Char(' ')
           + component(a);
}

QColor colorFromVeltraneStringRepresentation(const QString &text)
{
    if (text.size() > 160)
        return QColor();
    // Empty pieces are kept, so a doubled blank is refused: "1  0 0" gives four pieces, and
    // readComponent rejects the empty second one.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 3 && parts.size() != 4)
        return QColor();
    double values[4] = {0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!readComponent(parts[i], &values[i]))
            return QColor();
    return QColor::fromRgbF(float(values[0]), float(values[1]), float(values[2]), float(values[3]));
}
