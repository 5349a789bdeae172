/*
 * Converts, compares, adds and subtracts times counted in units of their own scale, and writes and
 * reads their text form. Products and sums are formed in a 128-bit integer; conversions and sums
 * then clamp to 64 bits instead of wrapping, while the text reader rejects a value that doesn't
 * fit. Validity is checked before any calculation, because a scale of zero would end up as a
 * divisor.
 */
#include "MediaTime.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

qint64 saturated(Wide value)
{
    constexpr qint64 high = std::numeric_limits<qint64>::max();
    constexpr qint64 low = std::numeric_limits<qint64>::min();
    if (value > Wide(high))
        return high;
    if (value < Wide(low))
        return low;
    return qint64(value);
}

// numerator / denominator rounded to the nearest integer, halves away from zero; denominator > 0.
Wide roundedQuotient(Wide numerator, Wide denominator)
{
    // Adding half before the truncating division does the rounding: 5 / 2 gives (5 + 1) / 2 = 3.
    // Negative values go through their magnitude, so -5 / 2 gives -3.
    const Wide half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

qint32 sumScale(const MediaTime &a, const MediaTime &b)
{
    // Both times must be valid, since b's scale is a divisor here. Scales 600 and 30 give 600 in
    // either order; 600 and 1001 give 1001, and the value in 600 is rounded into it.
    if (a.timeScale % b.timeScale == 0)
        return a.timeScale;
    return qMax(a.timeScale, b.timeScale);
}

}  // namespace

MediaTime MediaTime::fromSeconds(double seconds, qint32 scale)
{
    if (scale <= 0 || std::isnan(seconds))
        return invalid();
    const double units = std::round(seconds * double(scale));
    // The bound sits just below 2^63, about 9.22e18, because converting a double outside the
    // qint64 range is undefined. Infinities end here too.
    if (units >= 9.2e18)
        return MediaTime(std::numeric_limits<qint64>::max(), scale);
    if (units <= -9.2e18)
        return MediaTime(std::numeric_limits<qint64>::min(), scale);
    return MediaTime(qint64(units), scale);
}

MediaTime MediaTime::fromMilliseconds(qint64 milliseconds, qint32 scale)
{
    if (scale <= 0)
        return invalid();
    // 1001 ms in the scale 600 is 600600 / 1000 = 600.6, so 601 units.
    return MediaTime(saturated(roundedQuotient(Wide(milliseconds) * scale, 1000)), scale);
}

MediaTime MediaTime::convertedToScale(qint32 scale) const
{
    if (!isValid() || scale <= 0)
        return invalid();
    if (scale == timeScale)
        return *this;
    return MediaTime(saturated(roundedQuotient(Wide(timeValue) * scale, timeScale)), scale);
}

int compareMediaTimes(const MediaTime &a, const MediaTime &b)
{
    // Two invalid times are equal whatever their values, which keeps the ordering consistent for
    // sorting.
    if (!a.isValid() || !b.isValid()) {
        if (a.isValid() == b.isValid())
            return 0;
        return a.isValid() ? 1 : -1;
    }
    // Cross-multiplying avoids a rounding division: 1/2 against 300/600 compares 600 with 600.
    // Both scales are positive here, so the direction of the comparison holds.
    const Wide left = Wide(a.timeValue) * b.timeScale;
    const Wide right = Wide(b.timeValue) * a.timeScale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

MediaTime operator+(const MediaTime &a, const MediaTime &b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    const qint32 scale = sumScale(a, b);
    return MediaTime(saturated(Wide(a.convertedToScale(scale).timeValue) + b.convertedToScale(scale).timeValue), scale);
}

MediaTime operator-(const MediaTime &a, const MediaTime &b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    const qint32 scale = sumScale(a, b);
    return MediaTime(saturated(Wide(a.convertedToScale(scale).timeValue) - b.convertedToScale(scale).timeValue), scale);
}

MediaTime minMediaTime(const MediaTime &a, const MediaTime &b)
{
    // On a tie a is returned, so its scale is kept. An invalid time counts as the smaller one.
    return b < a ? b : a;
}

MediaTime maxMediaTime(const MediaTime &a, const MediaTime &b)
{
    return a < b ? b : a;
}

QString mediaTimeText(const MediaTime &time)
{
    if (!time.isValid())
        return {};
    const bool negative = time.timeValue < 0;
    // Through the wide type, so the most negative value has a magnitude too.
    const Wide magnitude = negative ? -Wide(time.timeValue) : Wide(time.timeValue);
    // For -900 units in the scale 600 the magnitude 900 splits into 1 second and 300 units, giving
    // "-0:00:00:01.300/600".
    const qint64 wholeSeconds = qint64(magnitude / time.timeScale);
    const qint64 fraction = qint64(magnitude % time.timeScale);
    const qint64 days = wholeSeconds / 86400;
    const qint64 hours = wholeSeconds / 3600 % 24;
    const qint64 minutes = wholeSeconds / 60 % 60;
    const qint64 seconds = wholeSeconds % 60;
    return QString::asprintf("%s%lld:%02lld:%02lld:%02lld.%02lld/%d", negative ? "-" : "", days, hours, minutes,
                             seconds, fraction, time.timeScale);
}

MediaTime mediaTimeFromText(const QString &text)
{
    // The digit limits keep every captured number within qint64, so the conversions below can't
    // overflow.
    static const QRegularExpression form(QStringLiteral(
        "^(-?)(\\d{1,12}):(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{2,10})/(\\d{1,10})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return MediaTime::invalid();
    const qint64 scale = match.captured(7).toLongLong();
    const qint64 days = match.captured(2).toLongLong();
    const qint64 hours = match.captured(3).toLongLong();
    const qint64 minutes = match.captured(4).toLongLong();
    const qint64 seconds = match.captured(5).toLongLong();
    const qint64 fraction = match.captured(6).toLongLong();
    // Fields are refused rather than carried over: a fraction of 600 in the scale 600 would be
    // another whole second.
    if (scale <= 0 || scale > std::numeric_limits<qint32>::max() || hours > 23 || minutes > 59 || seconds > 59
        || fraction >= scale)
        return MediaTime::invalid();
    const Wide whole = ((Wide(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
    const bool negative = !match.captured(1).isEmpty();
    const Wide units = whole * scale + fraction;
    // A negative time reaches one unit further than a positive one.
    if (units > Wide(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0))
        return MediaTime::invalid();
    return MediaTime(qint64(negative ? -units : units), qint32(scale));
}
