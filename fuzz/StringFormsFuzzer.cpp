// The lenient geometry parses and the leading-number readers on arbitrary text. Properties: what a
// parse answers writes in a form that parses back exactly, and the readers agree with one another.
#include "FuzzSupport.h"
#include "StringForms.h"

#include <QString>

#include <climits>
#include <cmath>

namespace {
// One infinite or NaN part is enough to skip the whole rectangle, since NaN never equals itself
// and would fail the exact comparison.
bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so every input still gives
    // some text to parse.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QRectF rect = rectFromString(text);
    if (finite(rect)) {
        const QRectF back = rectFromString(stringFromRect(rect));
        // Exact comparison; -0 writes as "0" and compares equal to it.
        FUZZ_CHECK(back.x() == rect.x() && back.y() == rect.y() && back.width() == rect.width()
                       && back.height() == rect.height(),
                   "rectangle %s does not read back", qPrintable(stringFromRect(rect)));
    }
    const QPointF point = pointFromString(text);
    if (std::isfinite(point.x()) && std::isfinite(point.y()))
        FUZZ_CHECK(pointFromString(stringFromPoint(point)) == point, "point does not read back");
    // The name size is already taken by the byte count.
    const QSizeF size2 = sizeFromString(text);
    if (std::isfinite(size2.width()) && std::isfinite(size2.height()))
        FUZZ_CHECK(sizeFromString(stringFromSize(size2)) == size2, "size does not read back");
    // Unlike the geometry above, a range must read back whatever the text was; there is no case to
    // skip.
    const TextRange range = rangeFromString(text);
    FUZZ_CHECK(rangeFromString(stringFromRange(range)) == range, "range does not read back");

    const qint64 wide = longLongValue(text);
    const int narrow = intValue(text);
    // The narrow reader must clamp, not wrap: for 3000000000 it has to answer INT_MAX, 2147483647.
    // The cast to int is reached only once both bounds have been ruled out.
    FUZZ_CHECK(narrow == (wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : int(wide)), "intValue and longLongValue disagree");
    const double d = doubleValue(text);
    // Infinity is allowed here but NaN is not; only finite values go on to the round trip.
    FUZZ_CHECK(!std::isnan(d), "doubleValue answered NaN");
    if (std::isfinite(d)) {
        FUZZ_CHECK(doubleValue(stringFromDouble(d)) == d, "%s does not read back", qPrintable(stringFromDouble(d)));
        // The results are dropped: these two calls only have to survive every finite value.
        format2f(d);
        format6f(d);
    }
    const float f = floatValue(text);
    FUZZ_CHECK(!std::isnan(f), "floatValue answered NaN");
    if (std::isfinite(f))
        FUZZ_CHECK(floatValue(stringFromFloat(f)) == f, "%s does not read back", qPrintable(stringFromFloat(f)));
    boolValue(text);
    return 0;
}
