#pragma once
// A time on a movie's time line, as the platform's movie services count it: a whole number of units
// (the time value) in a scale of units per second (the time scale). 1.5 seconds in the scale 600 is
// the value 900. Values in different scales compare and add exactly, without going through doubles.
//
// The text form is the platform's "D:HH:MM:SS.ff/scale": days, then hours, minutes and whole seconds
// of two digits each, then after the point the units left over below a whole second (at least two
// digits) and the scale: 90.5 seconds in the scale 600 read "0:00:01:30.300/600". A negative time
// has a leading "-". The recorder's digits and readable times are taken from this form.
//
// A time whose scale is not positive is invalid: it compares below every valid time, arithmetic with
// it gives an invalid time, and its text is empty. The readers accept exactly the text form and answer
// an invalid time for anything else.
#include <QString>
#include <QtGlobal>

struct MediaTime {
    static constexpr qint32 DefaultTimeScale = 600;

    qint64 timeValue = 0;
    qint32 timeScale = DefaultTimeScale;

    constexpr MediaTime() = default;
    constexpr MediaTime(qint64 value, qint32 scale) : timeValue(value), timeScale(scale) {}

    static constexpr MediaTime zero(qint32 scale = DefaultTimeScale) { return MediaTime(0, scale); }
    static constexpr MediaTime invalid() { return MediaTime(0, 0); }
    // The nearest time in the scale; not-a-number and a scale that is not positive give invalid().
    static MediaTime fromSeconds(double seconds, qint32 scale = DefaultTimeScale);
    static MediaTime fromMilliseconds(qint64 milliseconds, qint32 scale = DefaultTimeScale);

    bool isValid() const { return timeScale > 0; }
    double seconds() const { return isValid() ? double(timeValue) / double(timeScale) : 0.0; }
    // The same time in another scale, rounded to the nearest unit (halves away from zero).
    MediaTime convertedToScale(qint32 scale) const;
};

// -1, 0 or 1 as a is before, equal to or after b, exactly across scales.
int compareMediaTimes(const MediaTime &a, const MediaTime &b);
inline bool operator==(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) == 0; }
inline bool operator!=(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) != 0; }
inline bool operator<(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) < 0; }
inline bool operator<=(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) <= 0; }
inline bool operator>(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) > 0; }
inline bool operator>=(const MediaTime &a, const MediaTime &b) { return compareMediaTimes(a, b) >= 0; }

// Sums and differences keep the scale of a when b's divides it evenly into whole units, and otherwise
// take the larger of the two scales (rounding b into it).
MediaTime operator+(const MediaTime &a, const MediaTime &b);
MediaTime operator-(const MediaTime &a, const MediaTime &b);
MediaTime minMediaTime(const MediaTime &a, const MediaTime &b);
MediaTime maxMediaTime(const MediaTime &a, const MediaTime &b);

// A stretch of a time line: where it starts and how long it lasts.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    MediaTime end() const { return start + duration; }
    bool isEmpty() const { return duration.timeValue <= 0; }
    bool operator==(const MediaTimeRange &) const = default;
};

QString mediaTimeText(const MediaTime &time);
MediaTime mediaTimeFromText(const QString &text);
