/*
 * Checks the binary archive format from three sides: values must survive writing and reading with
 * their kinds intact, known values must give exact bytes, and damaged bytes must be refused with
 * an error. Most tests go through a few helpers: roundTrip writes and reads back, sameValue
 * compares strictly, and expectRefused demands an error and no value. The value built by
 * everything() feeds the round trip, the stored fixture and the damage loops, so a change to it
 * reaches all of them. The last test compares archiveColor with archive over repeated calls,
 * because archiveColor keeps state between them.
 */
#include "Archiver.h"

#include "AttributedString.h"
#include "PlistDictionary.h"
#include "TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPointF>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

// Adjacent literals join before the call, so the tests can split the digits by field without
// changing the bytes.
QByteArray hex(const char *digits) { return QByteArray::fromHex(QByteArray(digits)); }

// A file that cannot be opened answers an empty array, the same as an empty file, so a caller has
// to check for emptiness to tell a missing fixture from a format change.
QByteArray readFixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("archiver/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Equality that also demands the same kind at every level: QVariant's own == lets an integer equal a
// boolean or a double, which would hide a reader answering the wrong kind.
::testing::AssertionResult sameValue(const QVariant &actual, const QVariant &expected, const QString &path = {})
{
    // The kind is checked before anything is converted, since toList() or toMap() on the wrong
    // kind would quietly answer an empty container. A null QVariant has no type name, hence the
    // "none" fallback.
    if (actual.metaType() != expected.metaType())
        return ::testing::AssertionFailure()
            << "at '" << path.toStdString() << "': kind " << (actual.metaType().name() ? actual.metaType().name() : "none")
            << " instead of " << (expected.metaType().name() ? expected.metaType().name() : "none");
    const int id = expected.metaType().id();
    // Containers are walked by hand because QVariant's comparison of whole lists would apply its
    // loose equality to the elements. The path grows on the way down, so a failure deep inside
    // reads like "/nested/empty list" or "/flags[1]".
    if (id == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        if (a.size() != e.size())
            return ::testing::AssertionFailure() << "at '" << path.toStdString() << "': " << a.size() << " elements, not " << e.size();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (auto r = sameValue(a.at(i), e.at(i), path + QStringLiteral("[%1]").arg(i)); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (id == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // QVariantMap keeps its keys sorted, so comparing the key lists does not depend on
        // insertion order. Equal lists also ensure that value(key) below never answers a default
        // for a missing key.
        if (a.keys() != e.keys())
            return ::testing::AssertionFailure() << "at '" << path.toStdString() << "': keys "
                                                 << a.keys().join(',').toStdString() << " instead of "
                                                 << e.keys().join(',').toStdString();
        for (const QString &key : e.keys())
            if (auto r = sameValue(a.value(key), e.value(key), path + QLatin1Char('/') + key); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (expected.metaType() == QMetaType::fromType<AttributedString>()) {
        const AttributedString a = actual.value<AttributedString>(), e = expected.value<AttributedString>();
        // The run counts must match before the loop indexes both lists with the same i. Run
        // borders are part of the comparison: equal text with equal attributes, but split into
        // different runs, does not pass.
        if (a.string() != e.string() || a.runs().size() != e.runs().size())
            return ::testing::AssertionFailure() << "at '" << path.toStdString() << "': text or run count differs";
        for (qsizetype i = 0; i < e.runs().size(); ++i) {
            const auto &ra = a.runs().at(i), &re = e.runs().at(i);
            if (ra.location != re.location || ra.length != re.length)
                return ::testing::AssertionFailure() << "at '" << path.toStdString() << "': run " << i << " range differs";
            // Attributes are a map, so they take the map branch above and get the same strict
            // check of kinds, down to paragraph styles and merge fields.
            if (auto r = sameValue(ra.attributes, re.attributes, path + QStringLiteral("{run %1}").arg(i)); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Only kinds without a branch of their own get here, and both sides already have the same
    // type, so no conversion can make them equal.
    if (actual != expected)
        return ::testing::AssertionFailure() << "at '" << path.toStdString() << "': values differ";
    return ::testing::AssertionSuccess();
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so need
// a void function. A failed write therefore still goes on to the read and is reported there too.
QVariant roundTrip(const QVariant &value)
{
    QString error;
    const QByteArray data = Archiver::archive(value, &error);
    // Even a null value writes a header and a tag, so empty data can only mean failure.
    EXPECT_FALSE(data.isEmpty()) << error.toStdString();
    const QVariant back = Archiver::unarchive(data, &error);
    // The error has to be looked at, because a null value and a failed read both come back as an
    // invalid QVariant.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return back;
}

QFont font(const char *family, double points, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    QFont f{QString()};
    // The family goes in through setFamily, which takes it as one name, so the comma in "Foo, Bar"
    // does not split it in two.
    f.setFamily(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

// Styled text as the text boxes store it: several runs with fonts, colours, kerning, a paragraph style
// and a merge field. Integers are written as the archive answers them (qint64) so the strict
// comparison holds; int-valued attributes are covered where callers compare with ==.
AttributedString letter()
{
    const QString text = QStringLiteral("Dear {First Name},\nWelcome to the club \u2014 ça va?");
    const QVariantMap paragraph{
        {QStringLiteral("alignment"), qint64(2)},
        {QStringLiteral("lineSpacing"), 3.0},
        {QStringLiteral("paragraphSpacing"), 6.5},
        {QStringLiteral("firstLineHeadIndent"), 12.0},
        {QStringLiteral("baseWritingDirection"), qint64(-1)},
        {QStringLiteral("tabStops"), QVariantList{36.0, 72.0, 108.25}},
    };
    // The runs must touch and cover the whole text: "Dear " fills 0 to 5, "{First Name}" the 12
    // characters from 5 to 17, and the last run takes the rest. Anyone who edits the text has to
    // move these numbers along with it.
    QList<AttributedString::Run> runs{
        {0, 5,
         {{QStringLiteral("Font"), font("DejaVu Sans", 14, QFont::Bold)},
          {QStringLiteral("Color"), QColor::fromRgbF(0.2f, 0.4f, 0.6f)},
          {QStringLiteral("Kern"), 1.5},
          {QStringLiteral("ParagraphStyle"), paragraph}}},
        {5, 12,
         {{QStringLiteral("Font"), font("DejaVu Sans", 14, QFont::Bold)},
          {QStringLiteral("ASMergeField"),
           QVariantMap{{QStringLiteral("Field"), QStringLiteral("First Name")}, {QStringLiteral("Type"), qint64(1)}}},
          {QStringLiteral("Underline"), qint64(1)},
          {QStringLiteral("BackgroundColor"), QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.5f)}}},
        {17, text.size() - 17,
         {{QStringLiteral("Font"), font("Liberation Mono", 10, QFont::Normal, true)},
          {QStringLiteral("Superscript"), qint64(1)},
          {QStringLiteral("BaselineOffset"), -2.5},
          {QStringLiteral("Strikethrough"), qint64(1)},
          {QStringLiteral("ParagraphStyle"), paragraph}}},
    };
    AttributedString result;
    EXPECT_TRUE(AttributedString::fromRuns(text, runs, &result));
    return result;
}

// One value with every tag, nested: the reference for the pinned fixture and the corruption loops.
QVariant everything()
{
    // The map sorts its keys, so the bytes come out in a fixed order whatever the order here. Any
    // change to a key or value makes the stored fixture differ and calls for a new one. The two
    // colours cover both layouts, rgb and gray, each with its alpha, and the byte array needs its
    // explicit length because it starts with a zero byte.
    return QVariantMap{
        {QStringLiteral("null"), QVariant()},
        {QStringLiteral("flags"), QVariantList{true, false}},
        {QStringLiteral("integer"), qint64(-1234567890123)},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("string"), QStringLiteral("Fotoalbum \u00e9\u4e2d\U0001F600")},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("colours"), QVariantList{QColor::fromRgbF(1, 0, 0), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f)}},
        {QStringLiteral("font"), font("DejaVu Sans", 12.5, QFont::DemiBold, true)},
        {QStringLiteral("text"), QVariant::fromValue(letter())},
        {QStringLiteral("date"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123), Qt::UTC)},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("empty list"), QVariantList()},
                                               {QStringLiteral("empty map"), QVariantMap()}}},
    };
}

TEST(Archiver, RoundTripsEveryKind)
{
    // Built by hand because font() only sets point sizes; a pixel size goes through a separate
    // flag in the archive and must be a whole number.
    QFont pixelFont(QStringLiteral("Liberation Sans"));
    pixelFont.setPixelSize(17);
    pixelFont.setUnderline(true);
    pixelFont.setStrikeOut(true);

    struct Case {
        const char *name;
        QVariant value;
        // Optional rather than a plain QVariant, because a null QVariant is itself an expected
        // answer, for instance for an invalid colour or date.
        std::optional<QVariant> expected;  // none: the value itself
    };
    // Integers of every width come back as qint64 and floats as double, so those cases name their
    // expected value. 4000000000 does not fit a signed 32-bit integer and would turn negative if
    // it were narrowed. 1 << 62 still fits qint64, while the largest quint64 is refused in a later
    // test. 65504 is the largest finite half float, the limit for an extended colour component.
    const Case cases[] = {
        {"null", QVariant(), QVariant()},
        {"true", true, std::nullopt},
        {"false", false, std::nullopt},
        {"int answers int64", 42, qint64(42)},
        {"negative short", QVariant::fromValue(short(-7)), qint64(-7)},
        {"uint", 4000000000u, qint64(4000000000)},
        {"int64 extremes", QVariantList{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}, std::nullopt},
        {"unsigned 64-bit in range", QVariant::fromValue(quint64(1) << 62), qint64(1) << 62},
        {"double", 3.141592653589793, std::nullopt},
        {"negative zero", -0.0, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"float answers double", 0.1f, double(0.1f)},
        {"empty string", QString(""), std::nullopt},
        {"unicode string", QStringLiteral("\ufeffBOM first, emoji \U0001F4F7, NUL\u0000inside"), std::nullopt},
        {"data", QByteArray("\x00\x7f\x80\xff", 4), std::nullopt},
        {"empty data", QByteArray(), std::nullopt},
        {"string list answers strings", QStringList{"a", "b"}, QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {"ordered dictionary answers map",
         QVariant::fromValue(PlistDictionary{{"z", 1}, {"a", QStringLiteral("x")}}),
         QVariantMap{{"z", qint64(1)}, {"a", QStringLiteral("x")}}},
        {"hash answers map", QVariantHash{{"k", true}}, QVariantMap{{"k", true}}},
        {"rgb colour", QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f), std::nullopt},
        {"8-bit colour", QColor(12, 34, 56, 78), std::nullopt},
        {"gray colour", QColor::fromRgbF(0.25f, 0.25f, 0.25f), std::nullopt},
        {"extended colour", QColor::fromRgbF(1.5f, -0.25f, 0.5f), std::nullopt},
        {"largest extended colour", QColor::fromRgbF(65504.0f, 0, -65504.0f), std::nullopt},
        {"hsv colour becomes rgb", QColor::fromHsv(120, 255, 255), QColor::fromHsv(120, 255, 255).toRgb()},
        {"invalid colour is null", QColor(), QVariant()},
        {"point font", font("DejaVu Sans", 11.5, QFont::Bold, true), std::nullopt},
        {"pixel font with lines", pixelFont, std::nullopt},
        {"family name with a comma", font("Foo, Bar", 9), std::nullopt},
        {"utc date", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), std::nullopt},
        {"date before the epoch", QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC), std::nullopt},
        {"invalid date is null", QDateTime(), QVariant()},
        {"empty attributed string", QVariant::fromValue(AttributedString()), std::nullopt},
        {"attributed string", QVariant::fromValue(letter()), std::nullopt},
        {"attributed string inside attributes",
         QVariant::fromValue(AttributedString(QStringLiteral("outer"),
                                              {{QStringLiteral("inner"), QVariant::fromValue(letter())}})),
         std::nullopt},
        {"everything", everything(), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(sameValue(roundTrip(c.value), c.expected.value_or(c.value))) << c.name;
    }
}

TEST(Archiver, LocalTimeDatesKeepTheirInstant)
{
    const QDateTime local(QDate(2023, 7, 1), QTime(9, 30), Qt::LocalTime);
    // The archive holds only milliseconds since the epoch, so the zone is lost and the date
    // returns in UTC. Comparing instants keeps the test independent of the time zone of the
    // machine.
    const QDateTime back = roundTrip(local).toDateTime();
    EXPECT_EQ(back.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
}

TEST(Archiver, ArchivesOfIntegersReadWithToInt)
{
    // Callers store plain ints (layer visibility, indexes) and read them back with toInt().
    const QVariantList back = roundTrip(QVariantList{0, 1, -1, 300}).toList();
    // Stops here on a wrong size, because the at() calls below would index past the end.
    ASSERT_EQ(back.size(), 4);
    bool ok = false;
    EXPECT_EQ(back.at(3).toInt(&ok), 300);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.at(2).toInt(), -1);

    // Styled text built with int attributes still equals its unarchived copy, whose integers are qint64.
    AttributedString text(QStringLiteral("abc"), {{QStringLiteral("Underline"), 1}});
    text.addAttribute(QStringLiteral("ParagraphStyle"), QVariantMap{{QStringLiteral("alignment"), 2}}, 1, 2);
    // This comparison is deliberately the type's own ==, under which int 1 and qint64 1 are equal;
    // sameValue would fail on the kind.
    EXPECT_EQ(roundTrip(QVariant::fromValue(text)).value<AttributedString>(), text);
}

TEST(Archiver, TinyArchiveBytesArePinned)
{
    const QVariantMap value{{"a", 1}, {"b", QVariantList{QVariant(), QStringLiteral("hi"), 2.5}}};
    // Numbers are little-endian: counts and lengths take four bytes, integers and doubles eight.
    // Keys carry a length but no tag, since a key is always a string. For example 2.5 is
    // 0x4004000000000000 and is written as 0000000000000440.
    const QByteArray expected = hex("414c4241" "01"                     // magic, version
                                    "08" "02000000"                     // dictionary of two
                                    "01000000" "61" "03" "0100000000000000"  // "a" = 1
                                    "01000000" "62" "07" "03000000"     // "b" = array of three
                                    "00"                                // null
                                    "05" "02000000" "6869"              // "hi"
                                    "04" "0000000000000440");           // 2.5
    EXPECT_EQ(Archiver::archive(value).toHex().toStdString(), expected.toHex().toStdString());

    // Red, and white written as gray.
    EXPECT_EQ(Archiver::archiveColor(Qt::red).toHex().toStdString(),
              "414c42410109" "01" "000000000000f03f" "0000000000000000" "0000000000000000" "000000000000f03f");
    // Equal red, green and blue collapse to one component, so white takes two doubles after its
    // layout byte 02 where red takes four after 01. The last double is the alpha in both.
    EXPECT_EQ(Archiver::archiveColor(Qt::white).toHex().toStdString(),
              "414c42410109" "02" "000000000000f03f" "000000000000f03f");
    // A font: family, size, weight, flags (italic | underline).
    QFont f(QStringLiteral("A"));
    f.setPointSizeF(12);
    f.setWeight(QFont::Bold);
    f.setItalic(true);
    f.setUnderline(true);
    // 12 points is the double 0x4028000000000000, bold is 700 or 0x2bc and so bc020000, and the
    // flags are 1 for italic plus 2 for underline.
    EXPECT_EQ(Archiver::archive(f).toHex().toStdString(),
              "414c4241010a" "01000000" "41" "0000000000002840" "bc020000" "03");
    // An attributed string "ab" with one run carrying {"K": true}, and a date at the epoch plus 1 ms.
    EXPECT_EQ(Archiver::archive(QVariant::fromValue(AttributedString(QStringLiteral("ab"), {{"K", true}})))
                  .toHex().toStdString(),
              "414c4241010b" "02000000" "6162" "01000000" "0000000000000000" "0200000000000000"
              "01000000" "01000000" "4b" "02");
    EXPECT_EQ(Archiver::archive(QDateTime::fromMSecsSinceEpoch(1, Qt::UTC)).toHex().toStdString(),
              "414c4241010c" "0100000000000000");
}

TEST(Archiver, StoredFixtureStillReadsAndIsWrittenTheSame)
{
    // Written by an earlier build: the format must not drift, neither when reading nor when writing.
    const QByteArray stored = readFixture(QStringLiteral("everything.alba"));
    // Without this stop a missing file would show up as a format error further down.
    ASSERT_FALSE(stored.isEmpty());
    QString error;
    EXPECT_TRUE(sameValue(Archiver::unarchive(stored, &error), everything())) << error.toStdString();
    EXPECT_EQ(Archiver::archive(everything()), stored);
}

TEST(Archiver, WhatItReadsArchivesToTheSameBytes)
{
    // An extended colour whose out-of-range part rounds to -0 in QColor's half floats reads back as a
    // plain rgb colour; both must archive alike, or a stored colour would change each time it is saved.
    const QByteArray nearlyGreen = Archiver::archiveColor(QColor::fromRgbF(1.0f, -1e-27f, 0.3f));
    const QColor read = Archiver::unarchiveColor(nearlyGreen);
    ASSERT_TRUE(read.isValid());
    // Makes sure the colour really came back in the plain model; if it were still extended, the
    // next line would not compare the two models at all.
    EXPECT_EQ(read.spec(), QColor::Rgb);
    EXPECT_EQ(Archiver::archiveColor(read), nearlyGreen);

    const QByteArray stored = readFixture(QStringLiteral("everything.alba"));
    // Starts from the stored bytes rather than from everything(), so whatever the reader dropped
    // or altered would show up in the second writing.
    EXPECT_EQ(Archiver::archive(Archiver::unarchive(stored)), stored);
}

TEST(Archiver, ColourConveniences)
{
    const QColor colour = QColor::fromRgbF(0.3f, 0.6f, 0.9f, 0.75f);
    EXPECT_EQ(Archiver::unarchiveColor(Archiver::archiveColor(colour)), colour);
    // The two writers differ here: archiveColor answers no bytes for an invalid colour, while
    // archive() writes a null value that reads back without an error.
    EXPECT_TRUE(Archiver::archiveColor(QColor()).isEmpty());
    EXPECT_FALSE(Archiver::unarchiveColor(QByteArray()).isValid());
    EXPECT_FALSE(Archiver::unarchiveColor("garbage").isValid());
    // Data of another kind is not a colour.
    EXPECT_FALSE(Archiver::unarchiveColor(Archiver::archive(QStringLiteral("red"))).isValid());
}

// Wraps a string in the given number of one-element lists, so the string itself lies below that
// many containers; zero levels is the bare string.
QVariant nestedLists(int levels)
{
    QVariant value = QStringLiteral("core");
    for (int i = 0; i < levels; ++i)
        value = QVariantList{value};
    return value;
}

TEST(Archiver, NestingIsBoundedTheSameWayBothWays)
{
    QString error;
    const QByteArray deepest = Archiver::archive(nestedLists(Archiver::MaxDepth), &error);
    ASSERT_FALSE(deepest.isEmpty()) << error.toStdString();
    EXPECT_TRUE(sameValue(Archiver::unarchive(deepest, &error), nestedLists(Archiver::MaxDepth)));

    // Writer and reader must share the limit: a writer that went one level deeper would produce
    // archives that can never be opened again.
    EXPECT_TRUE(Archiver::archive(nestedLists(Archiver::MaxDepth + 1), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("nesting"))) << error.toStdString();

    // Attribute dictionaries count as one level below their attributed string.
    QVariant inAttributes = QVariant::fromValue(AttributedString(QStringLiteral("x"), {{"k", nestedLists(Archiver::MaxDepth - 2)}}));
    // The text uses one level and its attribute dictionary another, so MaxDepth - 2 lists just
    // fill the limit and one more list goes over it.
    EXPECT_FALSE(Archiver::archive(inAttributes, &error).isEmpty()) << error.toStdString();
    inAttributes = QVariant::fromValue(AttributedString(QStringLiteral("x"), {{"k", nestedLists(Archiver::MaxDepth - 1)}}));
    EXPECT_TRUE(Archiver::archive(inAttributes, &error).isEmpty());
}

TEST(Archiver, RefusesWhatItCannotWrite)
{
    struct Case {
        const char *name;
        QVariant value;
        const char *messagePart;
    };
    // One value that cannot be written fails the whole archive, however deep it sits, and no
    // partial bytes are answered. The message names the offending type, so a caller can find it.
    const Case cases[] = {
        {"point", QPointF(1, 2), "QPointF"},
        {"unsigned beyond int64", QVariant::fromValue(std::numeric_limits<quint64>::max()), "range"},
        {"unsupported inside a list", QVariantList{1, QPointF()}, "QPointF"},
        {"unsupported inside attributes",
         QVariant::fromValue(AttributedString(QStringLiteral("x"), {{"Where", QPointF()}})), "QPointF"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(Archiver::archive(c.value, &error).isEmpty()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.messagePart))) << c.name << ": " << error.toStdString();
    }
}

// Both checks are needed: a null archive also answers an invalid value, and only the error sets a
// refusal apart from it. Without a message part any error will do; the match ignores case.
void expectRefused(const QByteArray &data, const std::string &name, const char *messagePart = nullptr)
{
    QString error;
    const QVariant value = Archiver::unarchive(data, &error);
    EXPECT_FALSE(value.isValid()) << name;
    EXPECT_FALSE(error.isEmpty()) << name;
    if (messagePart) {
        EXPECT_TRUE(error.contains(QLatin1String(messagePart), Qt::CaseInsensitive))
            << name << ": " << error.toStdString();
    }
}

TEST(Archiver, EveryTruncationIsRefused)
{
    const QByteArray whole = Archiver::archive(everything());
    // Guards the loop: if archiving failed, whole would be empty and the test would pass without
    // trying a single prefix.
    ASSERT_GT(whole.size(), 100);
    for (qsizetype size = 0; size < whole.size(); ++size)
        expectRefused(whole.left(size), "prefix of " + std::to_string(size) + " bytes");
}

TEST(Archiver, DamagedBytesNeverCrashOrAnswerHalfAValue)
{
    // Not a fixed outcome per byte (some changes still make a valid archive), but every answer is
    // either a value with no error or no value with an error.
    const QByteArray whole = Archiver::archive(everything());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Zero and 0xff turn lengths and counts very small or very large, while flipping the
        // lowest bit makes a near miss, such as a neighbouring tag. A replacement may equal the
        // original byte, in which case the archive simply reads as before.
        for (const char replacement : {char(0x00), char(0xff), char(whole.at(i) ^ 0x01)}) {
            QByteArray damaged = whole;
            damaged[i] = replacement;
            QString error;
            const QVariant value = Archiver::unarchive(damaged, &error);
            // An invalid value without an error is let through, because that is how an archived
            // null reads.
            if (!error.isEmpty()) {
                EXPECT_FALSE(value.isValid()) << "byte " << i;
            }
        }
    }
}

// The huge counts claim 4294967295 entries with only a few bytes left. Each entry takes at least
// one byte, so the reader can refuse the count before it reserves memory for it.
TEST(Archiver, CorruptInputsAreRefusedWithAClearMessage)
{
    const QByteArray header = hex("414c424101");
    struct Case {
        const char *name;
        // Doubles are stored low byte first. The numeric cases lie past a limit: alpha 2.0,
        // component 65505 where 65504 is the largest allowed, size -12, and 14.5 with the pixel
        // flag 8, which needs a whole number.
        QByteArray data;
        const char *messagePart;
    };
    // The negative run case is built so that the ends still meet: the first run goes from 0 to -1
    // and the second from -1 by 3 to 2, the length of "ab". Checking only that runs join up and
    // reach the end would accept it. The depth bombs nest one-entry containers thousands of levels
    // deep, which would exhaust the stack if the reader recursed without a limit.
    const Case cases[] = {
        {"empty", QByteArray(), "not an archive"},
        {"wrong magic", hex("414c424301") + hex("00"), "not an archive"},
        {"future version", hex("414c424102") + hex("00"), "newer"},
        {"version zero", hex("414c424100") + hex("00"), "version 0"},
        {"no value", header, "ends"},
        {"unknown tag", header + hex("0d"), "unknown value tag 13"},
        {"trailing bytes", header + hex("0000"), "after the archived value"},
        {"huge string length", header + hex("05ffffffff") + "abc", "ends inside string"},
        {"huge data length", header + hex("06fffffff0") + "abc", "ends inside data"},
        {"huge array count", header + hex("07ffffffff") + hex("0000"), "does not fit"},
        {"huge dictionary count", header + hex("08ffffffff") + hex("00"), "does not fit"},
        {"huge run count", header + hex("0b0100000061ffffffff"), "does not fit"},
        {"depth bomb", header + QByteArray("\x07\x01\x00\x00\x00", 5).repeated(200000) + hex("00"), "nesting"},
        {"dictionary depth bomb", header + QByteArray("\x08\x01\x00\x00\x00\x00\x00\x00\x00", 9).repeated(20000) + hex("00"),
         "nesting"},
        {"invalid utf-8", header + hex("0502000000c328"), "UTF-8"},
        {"utf-8 surrogate", header + hex("0503000000eda080"), "UTF-8"},
        {"duplicate key", header + hex("0802000000" "010000006100" "010000006101"), "duplicate"},
        {"runs leave a gap", header + hex("0b020000006162" "01000000" "0000000000000000" "0100000000000000" "00000000"),
         "do not cover"},
        {"run with negative length",
         header + hex("0b020000006162" "02000000" "0000000000000000" "ffffffffffffffff" "00000000"
                      "ffffffffffffffff" "0300000000000000" "00000000"),
         "do not cover"},
        {"unknown colour space", header + hex("0903") + QByteArray(32, '\0'), "colour space"},
        {"colour alpha above one", header + hex("0902" "0000000000000000" "0000000000000040"), "alpha"},
        {"colour component NaN", header + hex("0902" "000000000000f87f" "000000000000f03f"), "out of range"},
        {"colour component beyond half floats", header + hex("0902" "0000000020fcef40" "000000000000f03f"), "out of range"},
        {"font weight zero", header + hex("0a00000000" "0000000000002840" "00000000" "00"), "weight"},
        {"font size negative", header + hex("0a00000000" "00000000000028c0" "90010000" "00"), "size"},
        {"font pixel size fraction", header + hex("0a00000000" "0000000000002d40" "90010000" "08"), "whole number"},
        {"unknown font flags", header + hex("0a00000000" "0000000000002840" "90010000" "10"), "flags"},
    };
    for (const Case &c : cases)
        expectRefused(c.data, c.name, c.messagePart);
}

TEST(Archiver, StoredCrashersAreRefused)
{
    // Inputs that once misbehaved (or were built to) stay here as files, so they keep being tried.
    const QDir folder(testDataPath(QStringLiteral("archiver/corrupt")));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // A missing or empty folder lists no names, and the loop would then pass without having tried
    // anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // No message part is asked for, so a new file can be dropped into the folder without
        // touching this test.
        expectRefused(file.readAll(), name.toStdString());
    }
}

TEST(Archiver, ErrorIsClearedOnSuccess)
{
    // Starts with old text on purpose: callers reuse one string for several calls, as roundTrip
    // does, and take a non-empty error for failure.
    QString error = QStringLiteral("stale");
    EXPECT_FALSE(Archiver::archive(1, &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    error = QStringLiteral("stale");
    // A null value answers an invalid QVariant even on success, which leaves the cleared error as
    // the only sign that the read worked.
    EXPECT_FALSE(Archiver::unarchive(Archiver::archive(QVariant()), &error).isValid());
    EXPECT_TRUE(error.isEmpty());
}

}  // namespace

// archiveColor keeps the last colours it archived: whatever it answers, from what it kept or not, is
// what archive() writes for the colour, through more colours than it keeps, again and in every colour model.
TEST(Archiver, ArchiveColorAnswersWhatArchiveWritesForEveryColourAgainAndAgain)
{
    std::vector<QColor> colours;
    // The factors keep each component within 0 to 255: at i = 11 they give 220, 35, 77 and 244.
    // From i = 13 on, 20 * i would leave that range.
    for (int i = 0; i < 12; ++i)
        colours.push_back(QColor::fromRgb(20 * i, 255 - 20 * i, 7 * i, 255 - i));
    // Alike in 8-bit components, apart in the 16 bits a colour holds; and the same in other specs.
    colours.push_back(QColor::fromRgba64(0x1001, 0x2002, 0x3003));
    // 0x1001 and 0x1000 both reduce to 0x10 in eight bits, so a lookup by 8-bit components would
    // answer the bytes of the wrong colour.
    colours.push_back(QColor::fromRgba64(0x1000, 0x2002, 0x3003));
    colours.push_back(QColor::fromHsv(120, 200, 100));
    colours.push_back(QColor::fromRgbF(1.5f, 0.25f, -0.5f));
    colours.push_back(QColor::fromCmyk(10, 20, 30, 40));
    colours.push_back(QColor(Qt::transparent));
    // The first round meets each colour for the first time; later rounds ask again after the other
    // 17 have passed through, so colours that were pushed out must be archived afresh with the
    // same result.
    for (int round = 0; round < 3; ++round)
        for (const QColor &colour : colours)
            EXPECT_EQ(Archiver::archiveColor(colour).toHex().toStdString(), Archiver::archive(colour).toHex().toStdString())
                << colour.name(QColor::HexArgb).toStdString() << " model " << colour.spec() << " round " << round;
    // Back and forth between two: each answer its own.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Archiver::archiveColor(colours[i % 2]), Archiver::archive(colours[i % 2])) << i;
}
