/*
 * Turns a byte count into short text, spelling out counts below 1024 and dividing larger ones by
 * 1024 until a unit fits.
 */
#include "FileSizeFormatter.h"

#include <cmath>

QString fileSizeString(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 bytes");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Rounded the way it is shown, so 1023.96 KB reads as 1 MB rather than 1024 KB.
    while (unit < 5 && std::round(value * 10.0) / 10.0 >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    // Rounding to one decimal can itself reach ten: 9.96 becomes 10.0, has no fraction left and
    // prints as "10", while 1536 bytes give 1.5 and print as "1.5 KB".
    const double shown = value < 10.0 ? std::round(value * 10.0) / 10.0 : std::round(value);
    const QString number = (value < 10.0 && shown != std::floor(shown)) ? QString::asprintf("%.1f", shown)
                                                                        : QString::asprintf("%.0f", shown);
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}
