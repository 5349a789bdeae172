/*
 * Pins down the text forms of numbers, flags and geometry, in both directions. The writers are
 * checked against exact texts, and the readers against loose input, where they take a leading
 * number, ignore what follows and fall back to 0. Round trips join the two sides: what a writer
 * gives must read back as the same finite value. Most tests walk a table and print the failing
 * entry. The tests at the end change the locale of the whole process, check that the forms stay
 * the same, and put the old locale back.
 */
#include "StringForms.h"

#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {
// A std::string compares directly with plain literals and is printed readably when a check fails.
std::string str(const QString &text) { return text.toStdString(); }
}  // namespace

TEST(StringForms, WritesGeometry)
{
    EXPECT_EQ(str(stringFromRect(QRectF(10, 20, 300, 400.5))), "{{10, 20}, {300, 400.5}}");
    // Geometry drops the sign of a negative zero, while stringFromDouble further down keeps it as
    // "-0".
    EXPECT_EQ(str(stringFromRect(QRectF(-0.0, 0.1, 1e20, -2.5e-7))), "{{0, 0.1}, {1e+20, -2.5e-07}}");
    EXPECT_EQ(str(stringFromRect(QRectF())), "{{0, 0}, {0, 0}}");
    EXPECT_EQ(str(stringFromRect(QRectF(-0.0, 0, -0.0, 0))), "{{0, 0}, {0, 0}}");
    // This is the smallest positive double. One digit is enough to read it back, so no more are
    // written.
    EXPECT_EQ(str(stringFromRect(QRectF(0, 0, 0, 5e-324))), "{{0, 0}, {0, 5e-324}}");
    EXPECT_EQ(str(stringFromRect(QRectF(-1.7976931348623157e308, 1.0 / 3, 2.2250738585072014e-308, -123456789.125))),
              "{{-1.7976931348623157e+308, 0.3333333333333333}, {2.2250738585072014e-308, -123456789.125}}");
    EXPECT_EQ(str(stringFromPoint(QPointF(1.0 / 3, -7))), "{0.3333333333333333, -7}");
    EXPECT_EQ(str(stringFromSize(QSizeF(864, 0))), "{864, 0}");
    EXPECT_EQ(str(stringFromRange(TextRange{3, 12})), "{3, 12}");
    EXPECT_EQ(str(stringFromRange(TextRange{std::numeric_limits<qint64>::min(), 0})), "{-9223372036854775808, 0}");
    EXPECT_EQ(str(stringFromDouble(0.1)), "0.1");
    EXPECT_EQ(str(stringFromDouble(1e20)), "1e+20");
    EXPECT_EQ(str(stringFromDouble(123456789012.0)), "123456789012");
    // Laid out as "%.17g" lays numbers out, with the fewest digits that read back.
    EXPECT_EQ(str(stringFromDouble(1e6)), "1000000");
    // The exponent form starts at 1e17, because "%.17g" has room for 17 digits before the point.
    EXPECT_EQ(str(stringFromDouble(1e16)), "10000000000000000");
    EXPECT_EQ(str(stringFromDouble(1e17)), "1e+17");
    // At the small end, 0.0001 is the last power of ten written plainly; 0.00001 turns into
    // "1e-05", with at least two exponent digits.
    EXPECT_EQ(str(stringFromDouble(0.0001)), "0.0001");
    EXPECT_EQ(str(stringFromDouble(0.00001)), "1e-05");
    EXPECT_EQ(str(stringFromDouble(-0.0)), "-0");
    // The digits are the fewest for a float. Widened to double first, the same value would need
    // 2.3499999046325684.
    EXPECT_EQ(str(stringFromFloat(2.35f)), "2.35");
    EXPECT_EQ(str(stringFromDouble(std::nan(""))), "nan");
}

// A NaN's sign bit is not part of its text: arithmetic such as 0 * -inf or -nan() sets it, and the
// C library would write "-nan", a form the readers and other programs do not take.
TEST(StringForms, WritesNonFiniteValuesWithoutTheSignOfNan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        double value;
        const char *written;
    };
    // copysign sets the sign bit of the NaN directly, so the test does not depend on how an
    // arithmetic result happens to be signed.
    const Case cases[] = {
        {"nan", nan, "nan"},
        {"negative nan", std::copysign(nan, -1.0), "nan"},
        {"infinity", inf, "inf"},
        {"negative infinity", -inf, "-inf"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(str(stringFromDouble(c.value)), c.written) << c.name;
        // The cast to float keeps NaN and infinity, so the same expected text serves for both
        // writers.
        EXPECT_EQ(str(stringFromFloat(float(c.value))), c.written) << c.name << " (float)";
    }
    EXPECT_EQ(str(stringFromPoint(QPointF(std::copysign(nan, -1.0), 1))), "{nan, 1}");
}

// Numbers are picked out in order, whatever stands between them. Missing ones are 0, and those
// after the fourth are ignored.
TEST(StringForms, ParsesRectanglesLeniently)
{
    struct Case {
        const char *text;
        QRectF expected;
    };
    // A sign can begin the next number without a separator, so "1-2-3-4" gives 1, -2, -3, -4. Lone
    // signs and points are passed over, and so is an "e" with no number before it: "{-, +, ., e5}"
    // gives 5 first. An exponent without digits is dropped, so "2e+" is 2.
    const Case cases[] = {
        {"{{1, 2}, {3, 4}}", QRectF(1, 2, 3, 4)},
        {"{{1.5,-2},{3e2,4}}", QRectF(1.5, -2, 300, 4)},
        {"  {{ -0.5 , +7 } , { .5 , 6. }}", QRectF(-0.5, 7, 0.5, 6)},
        {"x1y2z3w4", QRectF(1, 2, 3, 4)},
        {"{{1, 2}}", QRectF(1, 2, 0, 0)},
        {"{{1, 2}, {3, 4}, {5, 6}}", QRectF(1, 2, 3, 4)},
        {"{-, +, ., e5}", QRectF(5, 0, 0, 0)},
        {"1-2-3-4", QRectF(1, -2, -3, -4)},
        {"{{1e, 2e+}, {3E-1, 4}}", QRectF(1, 2, 0.3, 4)},
        {"garbage", QRectF()},
        {"", QRectF()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rectFromString(QString::fromUtf8(c.text)), c.expected) << c.text;

    EXPECT_EQ(pointFromString(QStringLiteral("{12.25, -3}")), QPointF(12.25, -3));
    EXPECT_EQ(pointFromString(QStringLiteral("{12.25}")), QPointF(12.25, 0));
    EXPECT_EQ(sizeFromString(QStringLiteral("{864, 648}")), QSizeF(864, 648));
    EXPECT_EQ(sizeFromString(QStringLiteral("nothing")), QSizeF(0, 0));
    // A number too large for a double becomes infinity, and one too small becomes 0; neither makes
    // the reader skip to the next number.
    EXPECT_TRUE(std::isinf(pointFromString(QStringLiteral("{1e999, 0}")).x()));
    EXPECT_EQ(pointFromString(QStringLiteral("{1e-999, 2}")), QPointF(0, 2));
}

TEST(StringForms, ParsesRanges)
{
    struct Case {
        const char *text;
        TextRange expected;
    };
    // A sign counts only right before a digit, so "{ - 5, 6}" starts at 5, not -5. Values beyond
    // 64 bits stop at the nearest limit instead of wrapping round, and a missing length is 0.
    const Case cases[] = {
        {"{3, 12}", {3, 12}},
        {"{-3, +4}", {-3, 4}},
        {"{7}", {7, 0}},
        {"{ - 5, 6}", {5, 6}},
        {"{99999999999999999999, 1}", {std::numeric_limits<qint64>::max(), 1}},
        {"{-99999999999999999999, 1}", {std::numeric_limits<qint64>::min(), 1}},
        {"none", {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rangeFromString(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(StringForms, GeometryRoundTripsExactly)
{
    // The smallest and largest normal doubles and the smallest denormal are among these, as a
    // writer that gives too few digits fails first on such values.
    const double values[] = {0, 1, -1, 0.1, 1.0 / 3, 2.35, 1e-300, 1e300, 123456.789, -98765.4321e-10,
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (double a : values) {
        // Using -a puts each value through with both signs. For 0 this makes -0.0, which is
        // written as "0" and still compares equal.
        for (double b : {0.5, -a}) {
            const QRectF rect(a, b, b, a);
            EXPECT_EQ(rectFromString(stringFromRect(rect)), rect) << str(stringFromRect(rect));
            // QRectF's own == allows a tolerance, so a lost last digit could slip past the check
            // above. The fields are therefore compared as plain doubles too.
            const QRectF back = rectFromString(stringFromRect(rect));
            EXPECT_EQ(back.x(), rect.x());  // exact, not fuzzy
            EXPECT_EQ(back.height(), rect.height());
            EXPECT_EQ(pointFromString(stringFromPoint(QPointF(a, b))), QPointF(a, b));
            EXPECT_EQ(doubleValue(stringFromDouble(a)), a) << str(stringFromDouble(a));
        }
    }
}

TEST(StringForms, IntegerReaders)
{
    struct Case {
        const char *text;
        int expected;
    };
    // Leading white space is skipped, then one sign may stand directly before the digits, and
    // reading stops at the first other character. So "1e3" is 1, "0x10" is 0 and "007" is a
    // decimal 7. Too large a value stops at the limit of int: 2147483648 reads as 2147483647.
    const Case cases[] = {
        {"300 dpi", 300},
        {"abc", 0},
        {"", 0},
        {"  \t\n-42x", -42},
        {"+7", 7},
        {"- 5", 0},
        {"007", 7},
        {"12.9", 12},
        {"1e3", 1},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-2147483649", std::numeric_limits<int>::min()},
        {"99999999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999999", std::numeric_limits<int>::min()},
        {"\xef\xbc\x93", 0},  // a full-width digit is not a digit here
    };
    for (const Case &c : cases)
        EXPECT_EQ(intValue(QString::fromUtf8(c.text)), c.expected) << c.text;

    // The 64-bit reader has the same rule at its own limits: each limit reads exactly, and one
    // step beyond it gives the limit again.
    EXPECT_EQ(longLongValue(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(longLongValue(QStringLiteral("9223372036854775808")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(longLongValue(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(longLongValue(QStringLiteral("-9223372036854775809")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(longLongValue(QStringLiteral(" 5301 ")), 5301);
}

TEST(StringForms, FloatingReaders)
{
    struct Case {
        const char *text;
        double expected;
    };
    // An exponent counts only when digits follow it, so "1e+" is 1, and a second point ends the
    // number. Words such as "nan" and "inf" read as 0. The long run of zeros requires that no
    // digits be cut off, however far behind the point they stand.
    const Case cases[] = {
        {"2.35", 2.35},
        {"  3.25cm", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"-.5e1", -5},
        {"+1.5E+2", 150},
        {"1e", 1},
        {"1e+", 1},
        {"1.5.5", 1.5},
        {"-1.5e-3", -0.0015},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"nan", 0},
        {"inf", 0},
        {"1e-999", 0},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         1e-200},
    };
    // EXPECT_EQ compares doubles exactly, so a reader that is off by the last bit fails here.
    for (const Case &c : cases)
        EXPECT_EQ(doubleValue(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Overflow gives infinity here, unlike the integer readers, which stop at the largest value.
    EXPECT_EQ(doubleValue(QStringLiteral("1e999")), HUGE_VAL);
    EXPECT_EQ(doubleValue(QStringLiteral("-1e999")), -HUGE_VAL);

    // Single precision, as stored numbers are read back: widening shows the float's own value.
    EXPECT_EQ(double(floatValue(QStringLiteral("2.35"))), 2.3499999046325684);
    EXPECT_EQ(floatValue(QStringLiteral("0.1")), 0.1f);
    // 1e39 fits a double but is above the largest float, about 3.4e38, so the float reader gives
    // infinity.
    EXPECT_EQ(floatValue(QStringLiteral("1e39")), std::numeric_limits<float>::infinity());
    EXPECT_EQ(floatValue(QStringLiteral("-1e39")), -std::numeric_limits<float>::infinity());
    // Below the smallest float denormal, about 1.4e-45, the result is 0.
    EXPECT_EQ(floatValue(QStringLiteral("1e-50")), 0.0f);
    EXPECT_EQ(floatValue(QStringLiteral("17 pt")), 17.0f);
}

TEST(StringForms, BooleanReader)
{
    struct Case {
        const char *text;
        bool expected;
    };
    // After spaces, a sign and leading zeros, the first character decides: Y, T in either case or
    // a digit from 1 to 9 means true. So "0009" is true, while "0.5" is false because the point
    // comes before the 5.
    const Case cases[] = {
        {"YES", true}, {"yes", true}, {"Y", true}, {"true", true}, {"T", true}, {"1", true},
        {"  -5", true}, {"0009", true}, {"Yellow", true},
        {"NO", false}, {"no", false}, {"false", false}, {"0", false}, {"0.5", false}, {"", false},
        {" ", false}, {"-0", false}, {"x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boolValue(QString::fromUtf8(c.text)), c.expected) << c.text;
    // flagValue is stricter than boolValue: "yes" in small letters is true there and false here.
    EXPECT_TRUE(flagValue(QStringLiteral("YES")));
    EXPECT_FALSE(flagValue(QStringLiteral("yes")));
    EXPECT_EQ(flagString(false), QStringLiteral("NO"));
}

TEST(StringForms, VariantReaders)
{
    EXPECT_EQ(intValue(QVariant(QStringLiteral("12 pt"))), 12);
    // Numbers held in a variant are cut towards zero, not rounded, hence 3 and -3.
    EXPECT_EQ(intValue(QVariant(3.9)), 3);
    EXPECT_EQ(intValue(QVariant(-3.9)), -3);
    EXPECT_EQ(intValue(QVariant(1e20)), std::numeric_limits<int>::max());
    EXPECT_EQ(intValue(QVariant(-1e20)), std::numeric_limits<int>::min());
    // NaN has no nearest integer and gives 0, whereas values that are merely too large stop at the
    // limits.
    EXPECT_EQ(intValue(QVariant(std::nan(""))), 0);
    // Keeping just the low 32 bits of 2^40 would give 0; the reader has to compare with the limits
    // before it narrows.
    EXPECT_EQ(intValue(QVariant(qint64(1) << 40)), std::numeric_limits<int>::max());
    // Passed through a signed 64-bit type, this value would turn into -1 and miss the upper limit.
    EXPECT_EQ(intValue(QVariant(std::numeric_limits<quint64>::max())), std::numeric_limits<int>::max());
    EXPECT_EQ(intValue(QVariant(true)), 1);
    // A byte array is not treated as text, so its "5" is not read.
    EXPECT_EQ(intValue(QVariant(QByteArray("5"))), 0);
    EXPECT_EQ(intValue(QVariant()), 0);
    EXPECT_EQ(double(floatValue(QVariant(2.35))), 2.3499999046325684);
    EXPECT_EQ(double(floatValue(QVariant(QStringLiteral("2.35")))), 2.3499999046325684);
    EXPECT_EQ(floatValue(QVariant(1e300)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(doubleValue(QVariant(QStringLiteral("2.5"))), 2.5);
    EXPECT_EQ(doubleValue(QVariant(7)), 7.0);
    // 18446744073709551615 has no exact double; the nearest is 2^64, one higher.
    EXPECT_EQ(doubleValue(QVariant(std::numeric_limits<quint64>::max())), 18446744073709551616.0);
    EXPECT_EQ(doubleValue(QVariant(QPointF(1, 1))), 0.0);
}

TEST(StringForms, FixedFormatsMatchPrintfInTheCLocale)
{
    // QApplication adopts the environment's locale; printf is the reference only in the C locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The previous name is held as a copy, since setlocale may reuse the storage behind the
    // pointer it returned.
    std::setlocale(LC_NUMERIC, "C");
    // The small whole numbers whose texts are made once, their edges and their neighbours among them.
    const double values[] = {0, -0.0, 1, 2, 9, 10, 11, -1, 9.5, 10.000001, 1.5, -1.5, 2.345, 2.355, 0.125, 0.005,
                             -0.001, 1e-7, 123456789.987654321, 1e22, -1e300, 0.1 + 0.2};
    // The values include 0.125, an exact tie at two decimals, and 2.345 and 0.005, which binary
    // cannot hold exactly and which round by their stored value. -0.001 must keep its sign as
    // "-0.00".
    for (double v : values) {
        // The longest text is "%f" of -1e300: a sign, 301 digits, the point and 6 decimals, 309
        // characters in all.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.2f", v);
        EXPECT_EQ(str(format2f(v)), std::string(expected)) << v;
        std::snprintf(expected, sizeof expected, "%f", v);
        EXPECT_EQ(str(format6f(v)), std::string(expected)) << v;
    }
    EXPECT_EQ(str(formatInt(-42)), "-42");
    EXPECT_EQ(str(formatInt(std::numeric_limits<qint64>::max())), "9223372036854775807");
    EXPECT_EQ(str(formatInt(std::numeric_limits<qint64>::min())), "-9223372036854775808");
    for (qint64 v : {-17, -16, -1, 0, 1, 9, 10, 254, 255, 256, 1000})
        EXPECT_EQ(str(formatInt(v)), std::to_string(v)) << v;
    // A failed EXPECT does not leave the function, so the old locale is put back in that case too.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// A German desktop must not write "1,50": neither Qt's default locale nor the C library's may leak in.
namespace {
// Run under each foreign locale in turn, so both tests hold the writers and readers to the same
// forms.
void expectCLocaleForms()
{
    EXPECT_EQ(str(format2f(1.5)), "1.50");
    EXPECT_EQ(str(format6f(1.5)), "1.500000");
    // German number style would group this as 1.234.567; no separators may appear.
    EXPECT_EQ(str(formatInt(1234567)), "1234567");
    EXPECT_EQ(str(stringFromRect(QRectF(1.5, 2.25, 1000000, 4))), "{{1.5, 2.25}, {1000000, 4}}");
    EXPECT_EQ(str(stringFromDouble(0.75)), "0.75");
    EXPECT_EQ(doubleValue(QStringLiteral("1.5")), 1.5);
    // The comma is not a decimal point here but the end of the number, even where the locale would
    // read 1.5.
    EXPECT_EQ(doubleValue(QStringLiteral("1,5")), 1.0);
    EXPECT_EQ(floatValue(QStringLiteral("2.5")), 2.5f);
    EXPECT_EQ(rectFromString(QStringLiteral("{{1.5, 2}, {3, 4}}")), QRectF(1.5, 2, 3, 4));
}
}  // namespace

TEST(StringForms, IgnoresQtDefaultLocale)
{
    // A default-constructed QLocale takes on the current default, so it must be made before the
    // change to be of use for restoring.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));  // the default really is German now
    expectCLocaleForms();
    QLocale::setDefault(previous);
}

TEST(StringForms, IgnoresCLibraryLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // When the locale is missing, setlocale returns null and changes nothing, so skipping here
    // leaves nothing to put back.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    EXPECT_STREQ(printed, "1,50");  // the C library really is German now
    expectCLocaleForms();
    std::setlocale(LC_ALL, previous.c_str());
}
